/*
 * Forces and torques either change velocity at once or add to pending accelerations, which the
 * next running Update turns into velocity and then into position and rotation. Kinematic and
 * jointed bodies drop what is pending and are not moved here.
 */
#include "platform/physics/rigidbody.h"

#include <cmath>

#include "platform/engine.h"
#include "platform/scene/transform.h"

namespace qv {

namespace {
// A pending force acts for one step of this length, as the original engine's fixed step does.
constexpr float kForceStep = 0.02f;
}  // namespace

void Rigidbody::AddForce(Vec3 f, ForceMode mode) {
  float m = mass > 0 ? mass : 1;
  switch (mode) {
    case ForceMode::Force: m_pendingAccel += f / m; break;
    case ForceMode::Acceleration: m_pendingAccel += f; break;
    case ForceMode::Impulse: velocity += f / m; break;
    case ForceMode::VelocityChange: velocity += f; break;
  }
}

void Rigidbody::AddRelativeTorque(Vec3 torque, ForceMode mode) {
  // Resolved to world axes now, so turning later does not redirect a pending torque.
  Vec3 world = transform().Rotation().Rotate(torque);
  float m = mass > 0 ? mass : 1;
  if (mode == ForceMode::Impulse || mode == ForceMode::VelocityChange)
    angularVelocity += mode == ForceMode::Impulse ? world / m : world;
  else m_pendingAngularAccel += mode == ForceMode::Force ? world / m : world;
}

void Rigidbody::Update() {
  if (isKinematic) {
    m_pendingAccel = m_pendingAngularAccel = {};
    return;
  }
  float dt = engine().time.deltaTime;
  // With time stopped, pending sums are kept and act once it runs again.
  if (dt <= 0) return;
  if (jointed) {
    m_pendingAccel = m_pendingAngularAccel = {};
    return;
  }
  // The fixed step makes a push independent of frame rate: Force 100 on mass 2 adds 50 * 0.02 = 1.
  velocity += m_pendingAccel * kForceStep;
  angularVelocity += m_pendingAngularAccel * kForceStep;
  m_pendingAccel = m_pendingAngularAccel = {};
  if (useGravity) velocity += kGravity * (gravityScale * dt);
  if (drag > 0) velocity *= std::max(0.0f, 1.0f - drag * dt);
  if (angularDrag > 0) angularVelocity *= std::max(0.0f, 1.0f - angularDrag * dt);
  Transform& t = transform();
  Vec3 p = t.Position() + velocity * dt;
  if (bounded) {
    float* pos[3] = {&p.x, &p.y, &p.z};
    float* vel[3] = {&velocity.x, &velocity.y, &velocity.z};
    const float lo[3] = {boundsMin.x, boundsMin.y, boundsMin.z}, hi[3] = {boundsMax.x, boundsMax.y, boundsMax.z};
    for (int a = 0; a < 3; ++a) {
      const bool below = *pos[a]<lo[a], above = *pos[a]> hi[a];
      if (!below && !above) continue;
      *pos[a] = below ? lo[a] : hi[a];
      // Only speed into the side is reversed: at a lower side with bounciness 0.1, -10 becomes 1
      // but 3 stays 3.
      if (below ? *vel[a] < 0 : *vel[a] > 0) *vel[a] = -*vel[a] * bounciness;
      for (int b = 0; b < 3; ++b)
        if (b != a) *vel[b] *= 1 - friction;
      // Repeats per side crossed: two sides at friction 0.4 leave 0.36 of the turn.
      angularVelocity *= 1 - friction;
    }
  }
  t.SetPosition(p);
  float speed = angularVelocity.Length();
  if (speed > 1e-4f) t.SetRotation(Quat::AngleAxis(speed * dt, angularVelocity / speed) * t.Rotation());
}

}  // namespace qv
