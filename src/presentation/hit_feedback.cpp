#include "presentation/hit_feedback.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "battle/chara.h"
#include "battle/com.h"
#include "content/stage_set.h"
#include "platform/engine.h"
#include "platform/physics/joint.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/bounds.h"
#include "platform/render/camera.h"
#include "platform/render/mesh_renderer.h"
#include "platform/scene/game_object.h"
#include "platform/tween/shortcuts.h"
#include "platform/tween/tween.h"
#include "platform/ui/graphic.h"

namespace qv {

namespace {
// The pull on a thrown figure, units per second squared.
constexpr float kThrowGravity = 40;
}  // namespace

void StyleHitText(GameObject* text, HitSource source) {
  Text* t = text ? text->GetComponent<Text>() : nullptr;
  if (!t) return;
  switch (source) {
    case HitSource::Tap: t->shadowColor = {0.22f, 0.04f, 0.32f, 0.9f}; break;
    case HitSource::Critical:
      t->shadowColor = {0.55f, 0.04f, 0.0f, 0.95f};
      t->color = {1, 0.6f, 0.15f, 1};
      break;
    case HitSource::Team: t->shadowColor = {0.0f, 0.18f, 0.6f, 0.9f}; break;
    case HitSource::Skill: t->shadowColor = {0.6f, 0.22f, 0.0f, 0.95f}; break;
  }
}

void HitFlash::Flash(float seconds, float strength) {
  Restore();
  std::vector<MeshRenderer*> rs;
  gameObject()->GetComponentsInChildren<MeshRenderer>(rs, false);
  for (MeshRenderer* r : rs) {
    std::vector<Color> colours;
    for (const Material& m : r->materials) colours.push_back(m.color);
    m_base.emplace_back(Ref<MeshRenderer>(r), std::move(colours));
  }
  m_left = m_length = std::max(seconds, 1e-3f);
  m_strength = strength;
  Update();
}

void HitFlash::Update() {
  if (m_base.empty()) return;
  if (m_left <= 0) {
    Restore();
    return;
  }
  // Full at once, easing back to the figure's own colours.
  float k = m_left / m_length;
  k *= k;
  for (auto& [ref, colours] : m_base)
    if (MeshRenderer* r = ref.get())
      for (size_t i = 0; i < r->materials.size() && i < colours.size(); ++i) {
        const Color& c = colours[i];
        r->materials[i].color = {c.r + (m_strength - c.r) * k, c.g + (m_strength - c.g) * k,
                                 c.b + (m_strength - c.b) * k, c.a};
      }
  m_left -= engine().time.deltaTime;
}

void HitFlash::Restore() {
  for (auto& [ref, colours] : m_base)
    if (MeshRenderer* r = ref.get())
      for (size_t i = 0; i < r->materials.size() && i < colours.size(); ++i) r->materials[i].color = colours[i];
  m_base.clear();
  m_left = 0;
}

void HoldFigure(GameObject& figure, float seconds) {
  std::vector<Component*> held;
  std::vector<Rigidbody*> bodies;
  figure.GetComponentsInChildren<Rigidbody>(bodies, false);
  for (Rigidbody* b : bodies)
    if (b->Enabled()) held.push_back(b);
  std::vector<CharacterJoint*> joints;
  figure.GetComponentsInChildren<CharacterJoint>(joints, false);
  for (CharacterJoint* j : joints)
    if (j->Enabled()) held.push_back(j);
  std::vector<Ref<Component>> refs;
  for (Component* c : held) {
    c->SetEnabled(false);
    refs.emplace_back(c);
  }
  figure.transform()
      .engine()
      .tweens
      .DelayedCall(
          seconds,
          [refs] {
            for (const Ref<Component>& r : refs)
              if (Component* c = r.get()) c->SetEnabled(true);
          },
          false)
      .SetTarget(&figure);
}

void Com::ShowHitFeel(GameObject* figure, Vec3 at, HitSource source, GameObject* text) {
  StyleHitText(text, source);
  if (figure) {
    auto* flash = figure->GetComponent<HitFlash>();
    if (!flash) flash = figure->AddComponent<HitFlash>();
    flash->Flash(source == HitSource::Critical ? 0.14f : 0.09f, source == HitSource::Critical ? 2.2f : 1.6f);
  }
  if (GameObject* spark =
          AddChild(source == HitSource::Critical ? "Effect/HitSparkCritical" : "Effect/HitSpark", nullptr, at, {})) {
    SetLayer3D(&spark->transform());
    // Towards the camera, so that the figure never hides it.
    if (Camera* cam = _camera3D.get()) {
      Vec3 toCam = cam->transform().Position() - at;
      float len = toCam.Length();
      if (len > 1e-4f) spark->transform().SetPosition(at + toCam * (0.35f / len));
    }
  }
  if (source != HitSource::Critical) return;
  Transform* cam = _camera_t.get();
  if (!cam) return;
  // A kick already running goes back to the camera's own turn first, so kicks never add up.
  if (_hitKick.IsActive()) {
    _hitKick.Kill();
    cam->SetLocalEulerAngles(_hitKickHome);
  } else {
    _hitKickHome = cam->LocalEulerAngles();
  }
  // A damped wobble of fixed shape: no draw of the battle's random numbers for a look.
  Ref<Transform> ref(cam);
  Vec3 home = _hitKickHome;
  auto p = std::make_shared<float>(0.0f);
  _hitKick = engine()
                 .tweens
                 .To([p] { return *p; },
                     [p, ref, home](float v) {
                       *p = v;
                       Transform* t = ref.get();
                       if (!t) return;
                       float a = (1 - v) * (1 - v);
                       t->SetLocalEulerAngles(home + Vec3{1.4f * a * std::sin(v * 38), 1.2f * a * std::sin(v * 29 + 1),
                                                          0.8f * a * std::sin(v * 23 + 2)});
                     },
                     1, 0.22f)
                 .SetEase(Ease::Linear)
                 .SetTarget(cam);
}

void Com::HitStop(GameObject* figure) {
  if (figure) HoldFigure(*figure, 0.08f);
}

Vec3 Com::TapPointAt(Vec3 screen, Vec3 onto) {
  Camera* cam = _camera3D.get();
  if (!cam) return onto;
  float depth = Vec3::Dot(onto - cam->transform().Position(), cam->transform().Forward());
  if (depth <= cam->nearClip) return onto;
  return cam->ScreenToWorldPoint({screen.x, screen.y, depth});
}

void Com::KeepInRoom(Rigidbody& body, GameObject& figure, bool whole) {
  // The thrown figure's world pulls harder than the battle's own physics would: flung up at the
  // throw's speed it peaks inside the view and comes down within a second.
  body.gravityScale = kThrowGravity / -Rigidbody::kGravity.y;
  // The back wall of the backdrop in use (its front face), or the back of what it shows.
  float wall = 1e9f;
  if (GameObject* stage = gameObject()->GetScene()->Find("Stage"))
    for (int i = 0; i < stage->transform().ChildCount(); ++i) {
      GameObject* b = stage->transform().GetChild(i)->gameObject();
      if (!b->ActiveSelf() || b->Name().rfind("Backdrop ", 0) != 0) continue;
      Box3 box;
      if (Transform* w = b->transform().Find("Wall"); w && RenderedBounds(*w->gameObject(), &box)) wall = box.lo.z;
      else if (RenderedBounds(*b, &box)) wall = box.hi.z - 0.5f;
    }
  // The body's own point is the hips (a ragdoll) or the root at the feet (a figure thrown whole):
  // how far the figure reaches behind and below it.
  Vec3 at = body.transform().Position();
  float back = 0.45f, under = 0.25f;
  if (Box3 box; whole && RenderedBounds(figure, &box)) back = std::max(0.3f, box.hi.z - at.z), under = 0;
  body.bounded = true;
  body.boundsMin = {-1e9f, kStageFloorY + under, -1e9f};
  body.boundsMax = {1e9f, 1e9f, std::max(at.z, wall - back)};
  body.bounciness = 0.1f;
  body.friction = 0.4f;
}

void Com::ThrowInSight(GameObject* figure) {
  if (!figure) return;
  const bool whole = figure->GetComponent<Rigidbody>() != nullptr;
  // The camera pulls back while the figure flies up close to it, then settles again; a figure
  // thrown whole (a vehicle, a statue) is large and needs more room.
  if (Camera* cam = _camera3D.get()) {
    _fovTween.Kill();
    if (_fovHome <= 0) _fovHome = cam->fieldOfView;
    Ref<Camera> ref(cam);
    auto fov = [ref] { return ref ? ref->fieldOfView : 0.0f; };
    auto setFov = [ref](float v) {
      if (Camera* c = ref.get()) c->fieldOfView = v;
    };
    float home = _fovHome, wide = home * (whole ? 1.8f : 1.7f);
    _fovTween = engine().tweens.To(fov, setFov, wide, 0.2f).SetEase(Ease::OutQuad).SetTarget(cam);
    _fovTween.OnComplete([this, fov, setFov, home, cam] {
      _fovTween = engine().tweens.To(fov, setFov, home, 0.8f).SetDelay(0.9f).SetEase(Ease::InOutQuad).SetTarget(cam);
    });
  }
  Chara* e = _nowEnemy.get();
  Transform* hip = e ? e->_hip_t.get() : nullptr;
  auto* hb = hip ? hip->gameObject()->GetComponent<Rigidbody>() : nullptr;
  // A rider thrown with its vehicle may have hips of its own that fly on with it.
  if (whole) KeepInRoom(*figure->GetComponent<Rigidbody>(), *figure, true);
  if (!hb || hb->isKinematic) return;
  KeepInRoom(*hb, *figure, false);
  if (whole) return;
  // A ragdoll's hips get a turn of their own, the same for the same enemy (no draw of the
  // battle's random numbers).
  uint32_t h = static_cast<uint32_t>(_nowBootEnemyCount) * 2654435761u;
  auto unit = [&h] {
    h ^= h << 13, h ^= h >> 17, h ^= h << 5;
    return static_cast<float>(h % 2001) / 1000.0f - 1;  // -1 .. 1
  };
  Vec3 spin{420 + 240 * unit(), 300 * unit(), 360 * unit()};  // degrees per second
  hb->AddRelativeTorque(spin, Rigidbody::ForceMode::VelocityChange);
}

}  // namespace qv
