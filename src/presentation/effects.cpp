// Particle effects and small screen helpers of the floating feedback: fire, explosion, halo,
// money and paper, hearts; shot paths, a looping bob, the white fade, UI placement over 3D.
#include "battle/com.h"
#include "platform/render/camera.h"
#include "platform/render/canvas_fit.h"
#include "platform/render/particle_system.h"
#include "platform/tween/shortcuts.h"

namespace qv {

namespace {
// The handle is looked up again when the shrink ends, so an object that has gone by then is
// skipped. A null object is accepted, which lets callers pass on a failed AddChild.
void ShrinkAndDestroy(GameObject* o, float sec) {
  if (!o) return;
  Ref<GameObject> ref(o);
  DOScale(&o->transform(), 0.0f, sec).OnComplete([ref] {
    if (GameObject* g = ref.get()) g->Destroy();
  });
}
// Shows a held looping effect at full density at once.
void Prime(GameObject* o, float seconds) {
  if (!o) return;
  if (auto* ps = o->GetComponent<ParticleSystem>()) {
    // Runs the simulation forward before playing, so the player doesn't see the effect build up
    // from its first particles.
    ps->Simulate(seconds);
    ps->Play();
  }
}
}  // namespace

// The timer is set whether or not the fire could be created, so callBack runs after `time` seconds
// even without a visible effect.
void Com::EffectGensui(Action callBack, float scale, bool isBlue, float time) {
  GameObject* fx = AddChild(isBlue ? "Effect/CFX4 Fire Blue" : "Effect/CFX4 Fire", nullptr, {}, {});
  // Multiplies the scale the prefab came with instead of replacing it: a prefab scale of 2 with
  // scale 1.5 gives 3.
  if (fx && scale != 1) fx->transform().SetLocalScale(fx->transform().LocalScale() * scale);
  Ref<GameObject> ref(fx);
  SetTimeout(
      [ref, callBack] {
        // The callback comes first, while the fire is still at full size and can cover whatever
        // the callback changes; the fire then shrinks away over 0.5 s.
        if (callBack) callBack();
        ShrinkAndDestroy(ref.get(), 0.5f);
      },
      time);
}

void Com::EffectBom(float scale) {
  SE_bom();
  GameObject* fx = AddChild("Effect/EffectBom", nullptr, {}, {});
  if (fx && scale != 1) fx->transform().SetLocalScale(fx->transform().LocalScale() * scale);
}

void Com::ShowEffectGokou() {
  // Ends a halo that is still showing, so a repeated call replaces it and the field's handle is
  // not lost.
  EndEffectGokou();
  _EffectGokou = AddChild("Effect/EffectGokou", nullptr, {0, -2, 18.1f}, {});
  Prime(_EffectGokou.get(), 1.5f);
}

void Com::ShowEffectMoney() {
  _EffectMoney = AddChild("Effect/EffectMoney", nullptr, {0.3858254f, 10, 36}, {-90, 0, 0});
  Prime(_EffectMoney.get(), 1.5f);
}

// Not primed, unlike the halo and the money: the paper starts from the beginning of its effect.
void Com::ShowEffectPaper() {
  _EffectPaper = AddChild("Effect/EffectPaper", nullptr, {0.3858254f, 10, 36}, {-90, 0, 0});
}

// Can be called when nothing is showing: the lookup then gives null and only the handle is
// cleared. The money and paper versions work the same way.
void Com::EndEffectGokou() {
  if (GameObject* g = _EffectGokou.get()) g->Destroy();
  _EffectGokou.reset();
}
void Com::EndEffectMoney() {
  if (GameObject* g = _EffectMoney.get()) g->Destroy();
  _EffectMoney.reset();
}
void Com::EndEffectPaper() {
  if (GameObject* g = _EffectPaper.get()) g->Destroy();
  _EffectPaper.reset();
}

void Com::ShowEffect_Heart(Transform* t) {
  GameObject* fx = AddChild("Effect/Heart", nullptr, {}, {});
  if (!fx || !t) return;
  Transform& ft = fx->transform();
  ft.SetPosition(t->Position());
  ft.SetRotation(t->Rotation());
  // The offset is turned by the rotation set just before, so it is 0.35 sideways and 1.1 up along
  // the target's own axes. For a target turned 180 degrees about y, the sideways part becomes
  // -0.35. Moving this step above SetRotation would offset along the wrong axes.
  ft.SetPosition(ft.Position() + ft.TransformDirection({0.35f, 1.1f, 0}));
}

void Com::EffectSukiSuki(Transform* /*t0*/) {
  if (GameObject* fx = AddChild("Effect/EffectLove", nullptr, {1, 1, 1}, {}))
    fx->transform().SetLocalScale({0.4f, 0.4f, 0.4f});
}

// isCritical matters only for taps; every other shot gets the same prefab path.
std::string_view Com::GetShellStr(bool isCritical, bool isTap) {
  if (isTap) return isCritical ? _Prefab_BallBullet_y_str : _Prefab_BallBullet_str;
  return _Prefab_BallBullet_y2_str;
}

TweenRef Com::DOLoopY(Transform* t, float startY, float goalY) {
  if (!t) return {};
  t->SetLocalPosition({0, startY, 0});
  return DOLocalMoveY(t, goalY, 0.5f).SetLoops(-1, LoopType::Yoyo);
}

// Runs callBack at full white, 0.5 s in, so a scene change made there is hidden, then clears over
// another 0.5 s. If the canvas or its image is missing, callBack runs at once, so the caller's
// flow goes on without the fade.
void Com::FadeOutIn(Action callBack) {
  GameObject* white = _CanvasWhite.get();
  if (!white) {
    if (callBack) callBack();
    return;
  }
  white->SetActive(true);
  Transform* imgT = white->transform().Find("Image");
  Image* img = imgT ? imgT->gameObject()->GetComponent<Image>() : nullptr;
  if (!img) {
    if (callBack) callBack();
    white->SetActive(false);
    return;
  }
  // Only alpha is reset, so the fade starts from clear whatever an earlier run left behind.
  img->color.a = 0;
  Ref<Image> ref(img);
  Ref<GameObject> whiteRef(white);
  DOFade(img, 1, 0.5f).SetEase(Ease::Linear).OnComplete([ref, whiteRef, callBack] {
    if (callBack) callBack();
    if (Image* i = ref.get())
      DOFade(i, 0, 0.5f).SetEase(Ease::Linear).OnComplete([whiteRef] {
        if (GameObject* w = whiteRef.get()) w->SetActive(false);
      });
  });
}

void Com::Txt(Transform* t0, std::string_view s, std::string_view path) {
  if (!t0) return;
  Transform* c = t0->Find(path);
  if (!c) return;
  if (Text* t = c->gameObject()->GetComponent<Text>()) t->text = std::string(s);
}

// The position is converted once, at creation; the element does not follow the 3D point if the
// camera moves later.
GameObject* Com::AddUI(std::string_view path, Vec3 pos3D) {
  Transform* parent = _CanvasUIAnimeTxt_t.get();
  GameObject* o = AddChild(path, parent);
  if (o) Change3DTo2DPos(o, pos3D);
  return o;
}

// A relative move that also flattens z: (10, 20, 5) moved by 3 and -4 ends at (13, 16, 0).
void Com::MoveUI(GameObject* m, int tx, int ty) {
  if (!m) return;
  Vec3 p = m->transform().LocalPosition();
  m->transform().SetLocalPosition({p.x + static_cast<float>(tx), p.y + static_cast<float>(ty), 0});
}

void Com::Change3DTo2DPos(GameObject* target2D, Vec3 pos3D) {
  Camera* cam = _camera3D.get();
  if (!target2D || !cam) return;
  Vec3 screen = cam->WorldToScreenPoint(pos3D);
  // The camera gives screen pixels, while UI positions are in canvas units, so the point goes
  // through the canvas fit. Depth is dropped.
  Vec2 canvas = CanvasFit::OfScreen().ToCanvas({screen.x, screen.y});
  target2D->transform().SetPosition({canvas.x, canvas.y, 0});
}

Vec2 Com::UiToWorld(Transform* rectTransform) {
  Camera* cam = _camera3D.get();
  if (!rectTransform || !cam) return {};
  // The rect's canvas point back to screen pixels, then onto the rect's own plane (its z in
  // front of the camera).
  Vec3 p = rectTransform->Position();
  Vec2 s = CanvasFit::OfScreen().ToScreen({p.x, p.y});
  // The depth is the camera's distance from the plane z = 0, so a camera at z = -10 gives 10. The
  // floor of 0.5 keeps the point in front of a camera that is at or beyond that plane.
  Vec3 screen{s.x, s.y, std::max(0.5f, -cam->transform().Position().z)};
  Vec3 w = cam->ScreenToWorldPoint(screen);
  return {w.x, w.y};
}

// Wraps AnimeCountTxt for one label. Without `update` the label shows plain digits with no commas.
// If the label goes away during the count, the ticks do nothing, but callBack is still handed on.
void Com::AnimeCount(Text* txt, int32_t start, int32_t goal, float sec, Action callBack,
                     std::function<void(Text*, int32_t)> update) {
  Ref<Text> ref(txt);
  AnimeCountTxt(
      start, goal, sec,
      [ref, update](int64_t v) {
        Text* t = ref.get();
        if (!t) return;
        if (update) update(t, static_cast<int32_t>(v));
        else t->text = std::to_string(v);
      },
      callBack);
}

}  // namespace qv
