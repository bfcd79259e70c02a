/*
 * Builds the tweens that move, turn, scale, punch, shake and recolour scene objects. A DO function
 * picks a tween class and its values, finds the engine through the target's scene and adds the
 * tween to engine.tweens; a target without an engine gives an empty TweenRef. The tween classes
 * read the start value in Begin, not in the constructor, so Begin has to run before Apply, which
 * writes the value for the given progress. Punches and shakes compute their whole path up front
 * and share one class to play it.
 */
#include "platform/tween/shortcuts.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>
#include <vector>

#include "platform/engine.h"
#include "platform/scene/game_object.h"
#include "platform/scene/transform.h"
#include "platform/ui/graphic.h"

namespace qv {
namespace {

// Accepts a GameObject or a Component, whose owner is then used. A null o fails both casts, so
// null, an unowned component and an object outside a scene all end in nullptr.
Engine* EngineOf(const Object* o) {
  const auto* go = dynamic_cast<const GameObject*>(o);
  if (!go)
    if (const auto* c = dynamic_cast<const Component*>(o)) go = c->gameObject();
  if (!go || !go->GetScene()) return nullptr;
  return &go->GetScene()->GetEngine();
}

// T must fit the target's real type: the hooks of the tween classes static_cast their object to
// Transform or Graphic unchecked.
template <class T, class... Args>
TweenRef Make(Component* target, float duration, Args&&... args) {
  Engine* e = EngineOf(target);
  if (!e) return {};
  return e->tweens.Add(std::make_shared<T>(std::forward<Args>(args)...), duration, target);
}

// The Vec3 properties of a Transform that tweens write.
enum class Prop : uint8_t { Position, LocalPosition, LocalScale, Euler, LocalEuler };

// Read and Write must cover the same properties. A Prop missing here would start from a default
// vector, and one missing in Write would silently change nothing.
Vec3 Read(const Transform& t, Prop p) {
  switch (p) {
    case Prop::Position: return t.Position();
    case Prop::LocalPosition: return t.LocalPosition();
    case Prop::LocalScale: return t.LocalScale();
    case Prop::Euler: return t.EulerAngles();
    case Prop::LocalEuler: return t.LocalEulerAngles();
  }
  return {};
}

void Write(Transform& t, Prop p, Vec3 v) {
  switch (p) {
    case Prop::Position: t.SetPosition(v); break;
    case Prop::LocalPosition: t.SetLocalPosition(v); break;
    case Prop::LocalScale: t.SetLocalScale(v); break;
    case Prop::Euler: t.SetEulerAngles(v); break;
    case Prop::LocalEuler: t.SetLocalEulerAngles(v); break;
  }
}

// Bits of an axis mask; kXYZ is their sum and lets VecTween skip reading the current value.
constexpr uint8_t kX = 1, kY = 2, kZ = 4, kXYZ = 7;

// Brings an angle difference into -180..180. fmod keeps the sign and stays under one turn, so a
// single correction is enough: 350 becomes -10, -190 becomes 170, and 180 stays 180.
float Wrap180(float deg) {
  float r = std::fmod(deg, 360.0f);
  if (r > 180) r -= 360;
  if (r < -180) r += 360;
  return r;
}

// Start -> end on some axes of one property; the other axes are left as they are.
class VecTween final : public Tween {
 public:
  VecTween(Prop prop, Vec3 to, uint8_t axes, bool shortestAngles)
      : m_prop(prop), m_to(to), m_axes(axes), m_shortest(shortestAngles) {}

 protected:
  void Begin(Object* o) override {
    m_start = Read(*static_cast<Transform*>(o), m_prop);
    m_end = Relative() ? m_start + m_to : m_to;
    // Moves the end to within half a turn of the start on each axis. From 350 to 10 the difference
    // -340 wraps to 20, so the end becomes 370 and the object turns 20 degrees forward, not 340
    // back.
    if (m_shortest) {
      m_end = m_start + Vec3{Wrap180(m_end.x - m_start.x), Wrap180(m_end.y - m_start.y), Wrap180(m_end.z - m_start.z)};
    }
  }
  void Apply(Object* o, float p) override {
    auto& t = *static_cast<Transform*>(o);
    const float e = Eased(p);
    // The exact tests avoid rounding at both ends, as s + (d - s) need not equal d in floats.
    // Other values are not clamped, so overshooting curves go past the end.
    auto at = [e](float s, float d) { return e == 1 ? d : e == 0 ? s : s + (d - s) * e; };
    // With a partial mask the current value is read again on each call, so the unmasked axes keep
    // what other tweens or game code wrote meanwhile.
    Vec3 v = m_axes == kXYZ ? Vec3{} : Read(t, m_prop);
    if (m_axes & kX) v.x = at(m_start.x, m_end.x);
    if (m_axes & kY) v.y = at(m_start.y, m_end.y);
    if (m_axes & kZ) v.z = at(m_start.z, m_end.z);
    Write(t, m_prop, v);
  }

 private:
  Prop m_prop;
  Vec3 m_to, m_start, m_end;
  uint8_t m_axes;
  bool m_shortest;
};

// Turns a Transform along the slerp between two rotations, in world or local space, avoiding the
// per-axis Euler path of VecTween.
class QuatTween final : public Tween {
 public:
  QuatTween(bool world, Quat to) : m_world(world), m_to(to.Normalized()) {}

 protected:
  void Begin(Object* o) override {
    auto& t = *static_cast<Transform*>(o);
    m_start = m_world ? t.Rotation() : t.LocalRotation();
    // A relative rotation is composed with the start by multiplication, start on the left; adding
    // components would not give a rotation.
    m_end = Relative() ? m_start * m_to : m_to;
  }
  void Apply(Object* o, float p) override {
    auto& t = *static_cast<Transform*>(o);
    const float e = Eased(p);
    // The exact end is used at e = 1, and other results are normalized again so that rounding in
    // the slerp does not reach the Transform.
    const Quat q = e == 1 ? m_end : Quat::Slerp(m_start, m_end, e).Normalized();
    if (m_world) t.SetRotation(q);
    else t.SetLocalRotation(q);
  }

 private:
  bool m_world;
  Quat m_to, m_start, m_end;
};

// Blends a Graphic's colour field in place, or its alpha alone.
class ColorTween final : public Tween {
 public:
  ColorTween(Color to, bool alphaOnly) : m_to(to), m_alphaOnly(alphaOnly) {}

 protected:
  void Begin(Object* o) override {
    m_start = static_cast<Graphic*>(o)->color;
    m_end = m_to;
    // Adds channel by channel without clamping: alpha 0.25 with a relative 0.5 ends at 0.75, and
    // sums above 1 are kept.
    if (Relative()) m_end = {m_start.r + m_to.r, m_start.g + m_to.g, m_start.b + m_to.b, m_start.a + m_to.a};
  }
  void Apply(Object* o, float p) override {
    Color& c = static_cast<Graphic*>(o)->color;
    const float e = Eased(p);
    const Color v = e == 1 ? m_end : Color::Lerp(m_start, m_end, e);
    // Writing alpha alone leaves r, g and b free for another tween or game code while a fade runs.
    if (m_alphaOnly) c.a = v.a;
    else c = v;
  }

 private:
  Color m_to, m_start, m_end;
  bool m_alphaOnly;
};

// Punch and shake: the property moves through offsets from its start value, one leg per offset
// in equal time, each leg shaped by the ease; the last offset is zero, so it ends on the start.
class OffsetPathTween final : public Tween {
 public:
  // The offsets must not be empty: Apply uses back() and legs - 1. LegCount guarantees at least
  // two.
  OffsetPathTween(Prop prop, std::vector<Vec3> offsets) : m_prop(prop), m_offsets(std::move(offsets)) {}

 protected:
  void Begin(Object* o) override { m_start = Read(*static_cast<Transform*>(o), m_prop); }
  void Apply(Object* o, float p) override {
    auto& t = *static_cast<Transform*>(o);
    const size_t legs = m_offsets.size();
    // The end is written directly, so the property lands on the start value plus the last offset
    // whatever the ease returns at 1.
    if (p >= 1) {
      Write(t, m_prop, m_start + m_offsets.back());
      return;
    }
    // Splits progress into a leg and the progress within it. With 4 legs, p = 0.6 gives s = 2.4:
    // leg 2, from offset 1 to offset 2, eased at 0.4. Leg 0 departs from the start itself.
    const float s = p * static_cast<float>(legs);
    const size_t i = std::min(static_cast<size_t>(s), legs - 1);
    const Vec3 from = i == 0 ? Vec3{} : m_offsets[i - 1];
    Write(t, m_prop, m_start + Vec3::Lerp(from, m_offsets[i], Eased(s - static_cast<float>(i))));
  }

 private:
  Prop m_prop;
  std::vector<Vec3> m_offsets;
  Vec3 m_start;
};

// Vibrato counts legs per second: 10 over 0.5 s gives 5. The minimum of 2 keeps the divisions by
// legs - 1 valid and also catches NaN, which fails the comparison; the cap is applied before the
// cast, so huge products cannot overflow int.
int LegCount(int vibrato, float duration) {
  const float n = static_cast<float>(vibrato) * duration;
  return n >= 2 ? static_cast<int>(std::min(n, 10000.0f)) : 2;
}

// Out by the full punch, then alternately back past the start (scaled by elasticity) and out
// again, the strength falling linearly to zero on the last leg.
std::vector<Vec3> PunchOffsets(Vec3 punch, float duration, int vibrato, float elasticity) {
  const int legs = LegCount(vibrato, duration);
  // The finite check is needed because clamp would pass NaN through.
  const float back = std::isfinite(elasticity) ? std::clamp(elasticity, 0.0f, 1.0f) : 1.0f;
  std::vector<Vec3> out(static_cast<size_t>(legs));
  for (int i = 0; i < legs - 1; ++i) {
    // A punch of 10 with 5 legs and elasticity 0.5 has strengths 1, 0.75, 0.5, 0.25 and so offsets
    // 10, -3.75, 5, -1.25, 0.
    const float strength = 1 - static_cast<float>(i) / static_cast<float>(legs - 1);
    out[static_cast<size_t>(i)] = punch * (strength * (i % 2 == 0 ? 1.0f : -back));
  }
  return out;  // last offset stays zero
}

// A uniform height and a uniform angle give directions spread evenly over the sphere. The two
// draws are separate statements, which fixes their order and keeps seeded runs repeatable; the max
// guards the root against a slightly negative argument.
Vec3 RandomUnit(Random& r) {
  const float z = r.Range(-1.0f, 1.0f);
  const float a = r.Range(0.0f, 2 * kPi);
  const float s = std::sqrt(std::max(0.0f, 1 - z * z));
  return {s * std::cos(a), s * std::sin(a), z};
}

// Each new direction is the previous one reversed, turned by up to `randomness` degrees about a
// random axis across it.
std::vector<Vec3> ShakeOffsets(Random& r, Vec3 strength, float duration, int vibrato, float randomness, bool fadeOut) {
  const int legs = LegCount(vibrato, duration);
  const float spread = std::isfinite(randomness) ? std::clamp(randomness, 0.0f, 180.0f) : 90.0f;
  std::vector<Vec3> out(static_cast<size_t>(legs));
  Vec3 dir = RandomUnit(r);
  for (int i = 0; i < legs - 1; ++i) {
    if (i > 0) {
      Vec3 axis = Vec3::Cross(dir, RandomUnit(r));
      // A random vector almost parallel to dir leaves a cross product too short to serve as an
      // axis. The replacement crosses dir with x, or with y when dir already lies close to x.
      if (axis.Length() < 1e-4f) axis = Vec3::Cross(dir, std::fabs(dir.x) < 0.9f ? Vec3{1, 0, 0} : Vec3{0, 1, 0});
      // A spread of 0 shakes back and forth along one line, while 180 allows any turn. Normalizing
      // stops rounding from building up, since each direction derives from the one before.
      dir = Quat::AngleAxis(r.Range(-spread, spread), axis).Rotate(-dir).Normalized();
    }
    // Without fading, the offsets keep full strength and the last leg alone brings the property
    // back.
    const float k = fadeOut ? 1 - static_cast<float>(i) / static_cast<float>(legs - 1) : 1.0f;
    out[static_cast<size_t>(i)] = dir.Scale(strength) * k;
  }
  return out;
}

TweenRef Vec(Transform* t, Prop prop, Vec3 to, uint8_t axes, float duration, bool shortest = false) {
  return Make<VecTween>(t, duration, prop, to, axes, shortest);
}

TweenRef Punch(Transform* t, Prop prop, Vec3 punch, float duration, int vibrato, float elast) {
  if (!t) return {};
  return Make<OffsetPathTween>(t, duration, prop, PunchOffsets(punch, duration, vibrato, elast));
}

// Looks up the engine itself instead of using Make, because the path needs its random generator.
// The draws happen at creation, so creating a shake shifts later results of e->random; with no
// engine nothing is drawn.
TweenRef Shake(Transform* t, Prop prop, float duration, Vec3 strength, int vibrato, float randomness, bool fadeOut) {
  Engine* e = EngineOf(t);
  if (!e) return {};
  return e->tweens.Add(std::make_shared<OffsetPathTween>(
                           prop, ShakeOffsets(e->random, strength, duration, vibrato, randomness, fadeOut)),
                       duration, t);
}

}  // namespace

TweenRef DOMove(Transform* t, Vec3 to, float d) { return Vec(t, Prop::Position, to, kXYZ, d); }
// In the single-axis forms the zeros are placeholders: the mask keeps them from being written.
TweenRef DOMoveX(Transform* t, float x, float d) { return Vec(t, Prop::Position, {x, 0, 0}, kX, d); }
TweenRef DOMoveY(Transform* t, float y, float d) { return Vec(t, Prop::Position, {0, y, 0}, kY, d); }
TweenRef DOMoveZ(Transform* t, float z, float d) { return Vec(t, Prop::Position, {0, 0, z}, kZ, d); }

TweenRef DOLocalMove(Transform* t, Vec3 to, float d) { return Vec(t, Prop::LocalPosition, to, kXYZ, d); }
TweenRef DOLocalMoveX(Transform* t, float x, float d) { return Vec(t, Prop::LocalPosition, {x, 0, 0}, kX, d); }
TweenRef DOLocalMoveY(Transform* t, float y, float d) { return Vec(t, Prop::LocalPosition, {0, y, 0}, kY, d); }
TweenRef DOLocalMoveZ(Transform* t, float z, float d) { return Vec(t, Prop::LocalPosition, {0, 0, z}, kZ, d); }

TweenRef DORotate(Transform* t, Vec3 euler, float d, RotateMode mode) {
  // Fast takes the short way round on each axis; other modes keep the angles as given. From 0 to
  // 720 is two full turns without Fast and no movement with it.
  return Vec(t, Prop::Euler, euler, kXYZ, d, mode == RotateMode::Fast);
}
TweenRef DOLocalRotate(Transform* t, Vec3 euler, float d, RotateMode mode) {
  return Vec(t, Prop::LocalEuler, euler, kXYZ, d, mode == RotateMode::Fast);
}
TweenRef DORotate(Transform* t, Quat to, float d) { return Make<QuatTween>(t, d, true, to); }
TweenRef DOLocalRotate(Transform* t, Quat to, float d) { return Make<QuatTween>(t, d, false, to); }

TweenRef DOScale(Transform* t, Vec3 to, float d) { return Vec(t, Prop::LocalScale, to, kXYZ, d); }
TweenRef DOScale(Transform* t, float s, float d) { return Vec(t, Prop::LocalScale, {s, s, s}, kXYZ, d); }
TweenRef DOScaleX(Transform* t, float x, float d) { return Vec(t, Prop::LocalScale, {x, 0, 0}, kX, d); }
TweenRef DOScaleY(Transform* t, float y, float d) { return Vec(t, Prop::LocalScale, {0, y, 0}, kY, d); }
TweenRef DOScaleZ(Transform* t, float z, float d) { return Vec(t, Prop::LocalScale, {0, 0, z}, kZ, d); }

TweenRef DOPunchPosition(Transform* t, Vec3 punch, float d, int vibrato, float elasticity) {
  return Punch(t, Prop::LocalPosition, punch, d, vibrato, elasticity);
}
// The punch is in Euler degrees, added to the local angles read at the start.
TweenRef DOPunchRotation(Transform* t, Vec3 punch, float d, int vibrato, float elasticity) {
  return Punch(t, Prop::LocalEuler, punch, d, vibrato, elasticity);
}
TweenRef DOPunchScale(Transform* t, Vec3 punch, float d, int vibrato, float elasticity) {
  return Punch(t, Prop::LocalScale, punch, d, vibrato, elasticity);
}

TweenRef DOShakePosition(Transform* t, float d, Vec3 s, int vibrato, float rnd, bool fade) {
  return Shake(t, Prop::LocalPosition, d, s, vibrato, rnd, fade);
}
// The scalar overloads use the same strength on all three axes.
TweenRef DOShakePosition(Transform* t, float d, float s, int vibrato, float rnd, bool fade) {
  return Shake(t, Prop::LocalPosition, d, {s, s, s}, vibrato, rnd, fade);
}
TweenRef DOShakeRotation(Transform* t, float d, Vec3 s, int vibrato, float rnd, bool fade) {
  return Shake(t, Prop::LocalEuler, d, s, vibrato, rnd, fade);
}
TweenRef DOShakeRotation(Transform* t, float d, float s, int vibrato, float rnd, bool fade) {
  return Shake(t, Prop::LocalEuler, d, {s, s, s}, vibrato, rnd, fade);
}
TweenRef DOShakeScale(Transform* t, float d, Vec3 s, int vibrato, float rnd, bool fade) {
  return Shake(t, Prop::LocalScale, d, s, vibrato, rnd, fade);
}
TweenRef DOShakeScale(Transform* t, float d, float s, int vibrato, float rnd, bool fade) {
  return Shake(t, Prop::LocalScale, d, {s, s, s}, vibrato, rnd, fade);
}

TweenRef DOColor(Graphic* g, Color to, float d) { return Make<ColorTween>(g, d, to, false); }
// The zero r, g and b are not written, because the alpha-only flag limits Apply to alpha.
TweenRef DOFade(Graphic* g, float alpha, float d) { return Make<ColorTween>(g, d, Color{0, 0, 0, alpha}, true); }

// Passes target itself to Kill, which matches the component that Make and Shake hand to Add. A
// target without an engine has nothing to look up and gives 0.
int DOKill(Object* target, bool complete) {
  Engine* e = EngineOf(target);
  return e ? e->tweens.Kill(target, complete) : 0;
}

}  // namespace qv
