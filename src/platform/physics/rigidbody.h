// Rigidbody: a simple rigid body for thrown figures. Linear and angular velocity, gravity,
// drag, forces as accelerations or impulses, a kinematic switch. Integrated with semi-implicit
// Euler in the component pass using the frame's delta time. No collisions between bodies; a
// body may be kept inside a box (a room's floor and walls) that it bounces off.
#pragma once

#include "platform/math.h"
#include "platform/scene/component.h"

namespace qv {

class Rigidbody final : public ComponentOf<Rigidbody> {
 public:
  enum class ForceMode { Force, Acceleration, Impulse, VelocityChange };
  bool isKinematic = false;
  bool useGravity = true;
  float mass = 1;
  float drag = 0;  // linear damping per second
  float angularDrag = 0.05f;
  Vec3 velocity{};         // units per second, world
  Vec3 angularVelocity{};  // degrees per second, world axes
  // Held at a joint (CharacterJoint on the same object): the body never translates and the
  // joint turns it; its velocities only seed the joint's swing.
  bool jointed = false;
  static constexpr Vec3 kGravity{0, -9.81f, 0};
  float gravityScale = 1;  // this body's share of kGravity
  // When set, the body's position stays inside [boundsMin, boundsMax]: at a side it stops,
  // bounces back with `bounciness` of its speed into that side, and loses `friction` of its
  // speed along it and of its turn.
  bool bounded = false;
  Vec3 boundsMin{}, boundsMax{};
  float bounciness = 0.1f, friction = 0.4f;

  // Force and Acceleration act over the next step (as a physics step of 1/50 s would);
  // Impulse and VelocityChange change the velocity at once.
  void AddForce(Vec3 f, ForceMode mode = ForceMode::Force);
  // Torque about the body's own axes, degrees per second squared for the next step.
  void AddRelativeTorque(Vec3 torque, ForceMode mode = ForceMode::Force);

  void Update() override;
  bool WantsUpdate() const override { return true; }

 private:
  Vec3 m_pendingAccel{};
  Vec3 m_pendingAngularAccel{};
};

}  // namespace qv
