// Splash: the boot scene's behaviour. Chooses the language, shows the title and the player's
// stage and next goal, animates the loading text, and loads the main scene "Game".
// It runs before the controller exists, so it reads the save store directly.
#pragma once

#include <cstdint>
#include <string>

#include "core/settings.h"
#include "platform/scene/component.h"
#include "platform/scene/object.h"
#include "platform/ui/graphic.h"

namespace qv {

class Splash final : public ComponentOf<Splash> {
 public:
  explicit Splash(const Settings* settings) : m_settings(settings) {}

  // The boot scene stays on screen at least this long (unscaled seconds from its first frame).
  static constexpr double kShownSeconds = 1.0;

  Ref<GameObject> _titleJp, _titleEn;
  Ref<Text> _messageTxt, _loadingTxt, _perTxt;
  bool _isFirstBoot = false;
  float _bootSoundVolume = 0.5f;  // the boot jingle's volume
  int _frameCount = 0;

  void Start() override;
  void Update() override;
  bool WantsUpdate() const override { return true; }

 private:
  void PlayBootJingle();
  const Settings* m_settings;
};

}  // namespace qv
