// CharacterJoint: holds a limb's rigid body at its joint with the parent bone. While the body
// is physical the limb keeps turning with its own angular velocity (so it lags behind a body
// that is jerked or spun, and droops under gravity), and its rotation relative to the rest pose
// stays inside the joint's limits. While the body is kinematic the joint does nothing and the
// limb follows its clips. The body itself never translates (`Rigidbody::jointed`).
#pragma once

#include "platform/math.h"
#include "platform/scene/component.h"

namespace qv {

class Rigidbody;

class CharacterJoint final : public ComponentOf<CharacterJoint> {
 public:
  Vec3 lowLimit{-40, -40, -40};  // degrees per local axis, relative to the rest pose
  Vec3 highLimit{40, 40, 40};
  Vec3 hangAxis{0, -1, 0};  // local direction from the joint along the limb
  float gravityGain = 18;   // 1/s^2: how hard the limb droops towards world down
  float damping = 2.5f;     // 1/s: angular velocity lost per second

  void Awake() override;
  void Update() override;
  bool WantsUpdate() const override { return true; }
  bool Active() const { return m_active; }

 private:
  Quat m_rest{};
  bool m_hasRest = false;
  bool m_active = false;
  Vec3 m_w{};             // world angular velocity, radians per second
  Ref<Rigidbody> m_body;  // GetComponent<Rigidbody>() of the owner, looked up once
};

}  // namespace qv
