// The settings panel's contents inside "Canvas/SettingPanel", with exactly the child names the
// panel's code looks up: the title in both languages, the close button, the BGM and SE sliders
// ("BtnBGM/SliderBGM", "BtnSE/SliderSE"), the labelled buttons (each with a "Txt" label), the
// social links, "TxtVersion" and the developer buttons (in "DevButtons", hidden unless the
// build turns them on). Also SliderView, which draws a slider's fill and handle at its value.
#pragma once

#include "platform/scene/component.h"
#include "platform/scene/object.h"

namespace qv {

class Scene;
class Image;
class Transform;

void BuildSettingPanel(Scene& s);

// Keeps a slider's "Fill" image filled to its value and its "Handle" at that point of the track.
class SliderView final : public ComponentOf<SliderView> {
 public:
  bool WantsUpdate() const override { return true; }
  void Update() override;
};

}  // namespace qv
