// Staging the enemy for the battle camera: each composed figure is sized so that, standing where
// its entrance ends, all of it (weapons, mount and vehicle included) fits the 3D area below the
// battle's top labels with room for its motions; a boss stands larger, within the same limit
// (also while the camera pushes in on it), on a glowing ring. Also where the enemy's head is on
// screen, which labels keep off.
#include <algorithm>
#include <array>
#include <string_view>
#include <vector>

#include "battle/chara.h"
#include "battle/com.h"
#include "content/components/prefab_data.h"
#include "platform/render/bounds.h"
#include "platform/render/camera.h"
#include "platform/render/canvas_fit.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"
#include "platform/tween/tween.h"
#include "presentation/stage_set.h"

namespace qv {

namespace {

// Share of the 3D area a standing figure may take: its motions reach further than its rest pose
// (raised arms, kicks, jumps), and the hit-point bar hangs over the top edge.
constexpr float kTopRoom = 0.14f, kBottomRoom = 0.03f, kSideRoom = 0.05f;
// Room above the rest pose's top, below the lowest top label, as a share of the figure's height
// on screen: arms raised over the head and jumps reach about this far.
constexpr float kMotionRoom = 0.12f;
// The push-in's field of view, as a share of the camera's own.
constexpr float kPushIn = 0.9f;
// Share of a figure's height taken as its head when it has no head bone.
constexpr float kHeadShare = 0.22f;
// An ordinary enemy stands a little under its own size and a boss a little over it; where the
// view limits a figure, an ordinary enemy takes only this share of the largest size that fits, so
// that a boss still reads larger.
constexpr float kOrdinarySize = 0.9f, kBossSize = 1.12f, kOrdinaryShare = 0.87f;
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
  // The labels over the top of the view (a boss's time limit among them, so that a figure's size
  // does not depend on whether it is a boss): the figure's top stays under the lowest of them.
  float labelLine = area.y + area.h;
  for (const Rect& l : BattleTopLabels(true)) labelLine = std::min(labelLine, l.y);
  const float home = _fovHome > 0 ? _fovHome : cam->fieldOfView;
  auto fitsAt = [&](float s, float fov, float motionRoom) {
    Box3 b;
    for (int k = 0; k < 8; ++k) {
      Vec3 l = restModel + corners[static_cast<size_t>(k)] * s;
      Vec3 p = standAnchor + Vec3{-l.x, l.y, -l.z};  // turned half round
      if (k == 0) b.lo = b.hi = p;
      b.lo = {std::min(b.lo.x, p.x), std::min(b.lo.y, p.y), std::min(b.lo.z, p.z)};
      b.hi = {std::max(b.hi.x, p.x), std::max(b.hi.y, p.y), std::max(b.hi.z, p.z)};
    }
    const float was = cam->fieldOfView;
    cam->fieldOfView = fov;
    Rect r;
    bool projected = ScreenRect(*cam, b, &r);
    cam->fieldOfView = was;
    float top = std::min(area.y + area.h, labelLine - motionRoom * r.h);
    return projected && r.x >= area.x && r.y >= area.y && r.x + r.w <= area.x + area.w && r.y + r.h <= top;
  };
  // A boss lands in its run pose as the camera pushes in: that moment needs no motion room.
  auto fits = [&](float s) { return fitsAt(s, home, kMotionRoom) && fitsAt(s, home * kPushIn, 0); };
  // The largest size that fits, to within 2 %.
  float limit = kBossSize;
  while (limit > kSmallest && !fits(limit)) limit *= 0.98f;
  float s = std::max(kSmallest, isBoss ? limit : std::min(kOrdinarySize, limit * kOrdinaryShare));
  if (s != 1) mt.SetLocalScale(mt.LocalScale() * s);
  return s;
}

bool Com::EnemyHeadRect(Rect* out) {
  Chara* e = _nowEnemy.get();
  GameObject* m = e ? e->_m.get() : nullptr;
  Camera* cam = _camera3D.get();
  if (!m || !cam || !m->ActiveInHierarchy()) return false;
  Transform* head = nullptr;
  if (auto* marker = m->GetComponent<PrefabData>()) head = marker->_head();
  if (!head) head = GetChildTransform(&m->transform(), "Head");
  Box3 box;
  if (head && RenderedBounds(*head->gameObject(), &box) && ScreenRect(*cam, box, out)) return true;
  // No head bone: a face-sized piece of the top middle.
  Rect whole;
  if (!RenderedBounds(*m, &box) || !ScreenRect(*cam, box, &whole)) return false;
  float w = std::min(whole.w, whole.h * kHeadShare * 1.4f);
  *out = {whole.x + (whole.w - w) / 2, whole.y + whole.h * (1 - kHeadShare), w, whole.h * kHeadShare};
  return true;
}

std::vector<Rect> Com::BattleTopLabels(bool isBoss) {
  std::vector<Rect> out;
  Scene* s = gameObject()->GetScene();
  CanvasFit fit = CanvasFit::OfScreen();
  for (const char* path :
       {"Canvas/GameUI/StageName", "Canvas/GameUI/HpGauge", "Canvas/GameUI/TxtHpHosei", "Canvas/GameUI/LimitTimeTxt"}) {
    if (!isBoss && path == std::string_view("Canvas/GameUI/LimitTimeTxt")) continue;
    if (GameObject* o = s ? s->Find(path) : nullptr; o && o->transform().IsRect())
      out.push_back(fit.RectToScreen(o->transform().WorldRect()));
  }
  return out;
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
  _fovTween =
      engine().tweens.To(fov, setFov, home * kPushIn, 0.3f).SetDelay(0.65f).SetEase(Ease::OutQuad).SetTarget(cam);
  _fovTween.OnComplete([this, fov, setFov, home, cam] {
    _fovTween = engine().tweens.To(fov, setFov, home, 0.6f).SetDelay(0.35f).SetEase(Ease::InOutQuad).SetTarget(cam);
  });
}

}  // namespace qv
