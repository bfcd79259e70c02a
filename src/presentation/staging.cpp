// Staging the enemy for the battle camera: each composed figure is sized so that, standing where
// its entrance ends, all of it (weapons, mount and vehicle included) fits the 3D area with room
// for its motions; a boss stands larger, within the same limit, on a glowing ring.
#include <algorithm>
#include <array>

#include "battle/chara.h"
#include "battle/com.h"
#include "platform/render/bounds.h"
#include "platform/render/camera.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"
#include "platform/tween/tween.h"
#include "presentation/stage_set.h"

namespace qv {

namespace {

// Share of the 3D area a standing figure may take: its motions reach further than its rest pose
// (raised arms, kicks, jumps), and the hit-point bar hangs over the top edge.
constexpr float kTopRoom = 0.14f, kBottomRoom = 0.03f, kSideRoom = 0.05f;
// An ordinary enemy stands a little under its own size and a boss a little over it, so that a
// boss reads larger even where an ordinary figure already takes most of the view.
constexpr float kOrdinarySize = 0.9f, kBossSize = 1.12f;
constexpr float kSmallest = 0.25f;

}  // namespace

float Com::StageFigure(bool isBoss) {
  Chara* e = _nowEnemy.get();
  if (GameObject* stage = gameObject()->GetScene()->Find("Stage"))
    if (auto* set = stage->GetComponent<StageSet>()) set->_boss = isBoss;
  Camera* cam = _camera3D.get();
  GameObject* m = e ? e->_m.get() : nullptr;
  Box3 world;
  if (!m || !cam || !RenderedBounds(*m, &world)) return 1;
  Transform& anchor = e->transform();
  Transform& mt = m->transform();
  // The figure's corners relative to its own origin, in the anchor's frame (scale 1).
  std::array<Vec3, 8> corners;
  Vec3 origin = anchor.InverseTransformPoint(mt.Position());
  Vec3 as = anchor.LossyScale();
  for (int k = 0; k < 8; ++k) {
    Vec3 p{k & 1 ? world.hi.x : world.lo.x, k & 2 ? world.hi.y : world.lo.y, k & 4 ? world.hi.z : world.lo.z};
    Vec3 l = anchor.InverseTransformPoint(p) - origin;
    corners[static_cast<size_t>(k)] = {l.x * as.x, l.y * as.y, l.z * as.z};
  }
  // Where it will stand: the anchor at the end of its entrance (turned to the camera), the
  // model where the reset puts it.
  const Vec3 standAnchor{0, -1, e->_posHosei_z + 0.5f}, restModel{0, -1.05f, 0.2f};
  Vec2 screen = Camera::ScreenSize();
  Rect clip = cam->viewportClip;
  Rect area{screen.x * (clip.x + clip.w * kSideRoom), screen.y * (clip.y + clip.h * kBottomRoom),
            screen.x * clip.w * (1 - 2 * kSideRoom), screen.y * clip.h * (1 - kTopRoom - kBottomRoom)};
  auto fits = [&](float s) {
    Box3 b;
    for (int k = 0; k < 8; ++k) {
      Vec3 l = restModel + corners[static_cast<size_t>(k)] * s;
      Vec3 p = standAnchor + Vec3{-l.x, l.y, -l.z};  // turned half round
      if (k == 0) b.lo = b.hi = p;
      b.lo = {std::min(b.lo.x, p.x), std::min(b.lo.y, p.y), std::min(b.lo.z, p.z)};
      b.hi = {std::max(b.hi.x, p.x), std::max(b.hi.y, p.y), std::max(b.hi.z, p.z)};
    }
    Rect r;
    return ScreenRect(*cam, b, &r) && r.x >= area.x && r.y >= area.y && r.x + r.w <= area.x + area.w &&
           r.y + r.h <= area.y + area.h;
  };
  float s = isBoss ? kBossSize : kOrdinarySize;
  while (s > kSmallest && !fits(s)) s = s > kOrdinarySize && s * 0.96f < kOrdinarySize ? kOrdinarySize : s * 0.96f;
  s = std::max(s, kSmallest);
  if (s != 1) mt.SetLocalScale(mt.LocalScale() * s);
  return s;
}

void Com::PushInOnBoss() {
  Camera* cam = _camera3D.get();
  if (!cam) return;
  _fovTween.Kill();
  if (_fovHome <= 0) _fovHome = cam->fieldOfView;
  cam->fieldOfView = _fovHome;
  Ref<Camera> ref(cam);
  auto fov = [ref] { return ref ? ref->fieldOfView : 0.0f; };
  auto setFov = [ref](float v) {
    if (Camera* c = ref.get()) c->fieldOfView = v;
  };
  const float home = _fovHome;
  // In as the boss lands at the end of its run, held a moment, then back.
  _fovTween = engine().tweens.To(fov, setFov, home * 0.9f, 0.3f).SetDelay(0.65f).SetEase(Ease::OutQuad).SetTarget(cam);
  _fovTween.OnComplete([this, fov, setFov, home, cam] {
    _fovTween = engine().tweens.To(fov, setFov, home, 0.6f).SetDelay(0.35f).SetEase(Ease::InOutQuad).SetTarget(cam);
  });
}

}  // namespace qv
