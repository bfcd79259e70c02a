#include "platform/physics/joint.h"

#include <algorithm>
#include <cmath>

#include "platform/engine.h"
#include "platform/physics/rigidbody.h"
#include "platform/scene/game_object.h"

namespace qv {

namespace {
// Wraps an angle into [-180, 180) so it can be compared with the limits: 350 becomes 170 after the
// fmod, then -10.
float Signed(float deg) {
  deg = std::fmod(deg + 180.0f, 360.0f);
  if (deg < 0) deg += 360.0f;
  return deg - 180.0f;
}
}  // namespace

void CharacterJoint::Awake() {
  if (!m_hasRest) {
    m_rest = transform().LocalRotation();
    m_hasRest = true;
  }
}

void CharacterJoint::Update() {
  // The first Rigidbody stays the first while it lives (components are only ever appended); a
  // copy made from a template holds the template's until it looks for its own.
  Rigidbody* rb = m_body.get();
  if (!rb || rb->IsDestroying() || rb->gameObject() != gameObject())
    m_body = rb = gameObject()->GetComponent<Rigidbody>();
  if (!rb || rb->isKinematic) {
    m_active = false;
    return;
  }
  float dt = engine().time.deltaTime;
  if (dt <= 0) return;
  if (!m_active) {
    m_active = true;
    m_w = rb->angularVelocity * kDeg2Rad;
  }
  Transform& t = transform();
  Transform* p = t.Parent();
  Quat parentRot = p ? p->Rotation() : Quat::Identity();
  Quat world = p ? parentRot * t.LocalRotation() : t.LocalRotation();  // t.Rotation(), without a second walk
  Vec3 along = world.Rotate(hangAxis);
  m_w += Vec3::Cross(along, Vec3{0, -1, 0}) * (gravityGain * dt);
  m_w *= std::max(0.0f, 1.0f - damping * dt);
  float speed = m_w.Length();
  if (speed > 1e-5f) world = Quat::AngleAxis(speed * dt * kRad2Deg, m_w / speed) * world;
  Quat local = parentRot.Inverse() * world;
  Vec3 e = (m_rest.Inverse() * local).ToEuler();
  Vec3 c{std::clamp(Signed(e.x), lowLimit.x, highLimit.x), std::clamp(Signed(e.y), lowLimit.y, highLimit.y),
         std::clamp(Signed(e.z), lowLimit.z, highLimit.z)};
  if (!(c == Vec3{Signed(e.x), Signed(e.y), Signed(e.z)})) m_w *= 0.5f;  // a limit soaks up the swing
  t.SetLocalRotation(m_rest * Quat::FromEuler(c));
}

}  // namespace qv
