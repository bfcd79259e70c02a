// The feel of a hit on top of the punch every hit gets: the damage number's look by where the
// hit came from, a short white flash of the figure, a spark where the hit landed, a small camera
// kick on a critical hit, and the hit-stop of a boss defeat. Presentation only: no rule, timer
// or number of the battle depends on any of it.
#pragma once

#include <utility>
#include <vector>

#include "platform/math.h"
#include "platform/scene/component.h"
#include "platform/scene/object.h"

namespace qv {

class GameObject;
class MeshRenderer;

enum class HitSource { Tap, Critical, Team, Skill };

// Outline colour by source (the rich text's own colours stay); a critical hit's number, which
// its text leaves uncoloured, turns orange.
void StyleHitText(GameObject* text, HitSource source);

// Brightens every material of the figure it sits on towards white and back, over `seconds`.
// A flash during a flash restarts from the figure's own colours, which it keeps until the end.
class HitFlash final : public ComponentOf<HitFlash> {
 public:
  void Flash(float seconds, float strength);
  void Update() override;
  bool WantsUpdate() const override { return true; }

 private:
  void Restore();
  std::vector<std::pair<Ref<MeshRenderer>, std::vector<Color>>> m_base;
  float m_left = 0, m_length = 0, m_strength = 0;
};

// Stops every body and joint below `figure` for `seconds` of game time (what is drawn of it
// stands still; pending forces act when it goes on).
void HoldFigure(GameObject& figure, float seconds);

}  // namespace qv
