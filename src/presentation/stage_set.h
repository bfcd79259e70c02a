// StageSet: keeps the battle stage in step with the battle. It shows the backdrop named after
// the background picture in use ("Backdrop bg/gym"), tints walls and floor by the picture's
// colour (so a boss's darkened picture darkens the room), keeps the contact shadow under the
// enemy (smaller and fainter as the figure leaves the floor), and clips the battle camera to
// the band between the stage title and the tab bar, so a thrown figure never draws over them.
// While `_boss` is set, a glowing ring pulses under the enemy.
#pragma once

#include <string>

#include "platform/math.h"
#include "platform/scene/component.h"
#include "platform/scene/object.h"

namespace qv {

class Camera;
class Chara;
class Image;
class Transform;

class StageSet final : public ComponentOf<StageSet> {
 public:
  Ref<Image> _bg;                        // the battle background picture
  Ref<Transform> _follow;                // the enemy's view
  Ref<Camera> _camera;                   // the battle camera
  Ref<Transform> _clipTop, _clipBottom;  // the 3D view ends below the first and above the second
  Ref<Chara> _enemy;                     // the enemy view
  bool _boss = false;                    // the enemy is a boss: its ring shows until it falls
  void Update() override;
  bool WantsUpdate() const override { return true; }
  const std::string& Shown() const { return m_shown; }

 private:
  std::string m_shown;
  Color m_tint{1, 1, 1, 1};
};

}  // namespace qv
