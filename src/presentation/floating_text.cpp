// Floating texts, counters and the coin reward of a defeat: texts that rise and vanish, the
// live-text register and the replace ring, value counters, and coin bursts into the header.
#include <algorithm>
#include <cmath>
#include <vector>

#include "battle/com.h"
#include "core/numbers.h"
#include "platform/render/camera.h"
#include "platform/render/canvas_fit.h"
#include "platform/tween/shortcuts.h"
#include "presentation/floating_layout.h"

namespace qv {

namespace {
// How much larger than the enemy's head the space battle texts keep clear is: the hit's punch
// and the idle motion move it about.
constexpr float kHeadRoom = 1.25f;
// Steps a battle text shrinks by to pass beside a large head, at most kFaceShrinks times.
constexpr float kFaceShrink = 0.85f;
constexpr int kFaceShrinks = 4;
}  // namespace

GameObject* Com::AddAnimeMoveTxt(std::string_view msg, int x, int y, int ty, float sec, float lineSpacing,
                                 Transform* p0, bool isGameAnimeTxt, bool isRemoveTarget, std::string_view type) {
  // 1.
  if (isGameAnimeTxt && (!_camera3D || !_camera3D->Enabled())) return nullptr;
  // 2.
  Transform* parent = p0 ? p0 : (isGameAnimeTxt ? _CanvasGameAnimeTxt_t.get() : _CanvasUIAnimeTxt_t.get());
  GameObject* o = AddChild(_Prefab_TxtParam, parent);
  if (!o) return nullptr;
  // 3.
  if (isRemoveTarget) {
    auto& slot = _txtExistArray[static_cast<size_t>(_txtExistCount)];
    if (GameObject* old = slot.get()) old->Destroy();
    slot = o;
    _txtExistCount = (_txtExistCount + 1) % static_cast<int>(_txtExistArray.size());
    double now = engine().time.time;
    if (type == _kaihi_str && now - _lastKaihiSeTime > 0.05) {
      SE_parry();
      _lastKaihiSeTime = now;
    }
  }
  // 4.
  if (Text* t = o->GetComponent<Text>()) {
    t->lineSpacing = lineSpacing;
    t->text = std::string(msg);
  }
  Transform* tt = &o->transform();
  tt->SetLocalPosition({static_cast<float>(x), static_cast<float>(y), 0});
  tt->SetLocalScale(tt->LocalScale() * 4.0f);
  float placedY = static_cast<float>(y);
  if (Text* t = o->GetComponent<Text>(); t && tt->IsRect())
    placedY = PlaceFloatingText(*t, parent, &ty, sec, isRemoveTarget);
  // 5.
  if (_txtAnimeArray_i >= _txtAnimeArray_len) _txtAnimeArray_i = 0;
  int slot = _txtAnimeArray_i++;
  _txtAnimeArray[static_cast<size_t>(slot)] = o;
  // 6.
  Ref<GameObject> ref(o);
  auto end = [this, ref, slot] {
    if (GameObject* g = ref.get()) g->Destroy();
    if (_txtAnimeArray[static_cast<size_t>(slot)] == ref) _txtAnimeArray[static_cast<size_t>(slot)].reset();
  };
  // A text whose layer or panel is closed while it shows ends there instead of coming back with it.
  DOLocalMoveY(tt, placedY + static_cast<float>(ty), sec)
      .OnUpdate([ref, end, shown = o->ActiveInHierarchy()] {
        if (GameObject* g = ref.get(); g && shown && !g->ActiveInHierarchy()) end();
      })
      .OnComplete(end);
  // Battle texts pop in; every text fades over the last part of its rise.
  if (isGameAnimeTxt) {
    Vec3 full = tt->LocalScale();
    tt->SetLocalScale(full * 0.6f);
    DOScale(tt, full, 0.15f).SetEase(Ease::OutBack);
  }
  if (Text* t = o->GetComponent<Text>()) DOFade(t, 0, sec * 0.3f).SetDelay(sec * 0.7f).SetEase(Ease::InQuad);
  return o;
}

float Com::PlaceFloatingText(Text& t, Transform* parent, int* ty, float sec, bool isRemoveTarget) {
  Transform* tt = &t.transform();
  const float margin = 6;
  Rect bounds{margin, margin, kReferenceCanvas.x - 2 * margin, kReferenceCanvas.y - 2 * margin};
  // A layer may name the area its texts rise in; a text given a parent smaller than the screen
  // (a list row) stays inside it.
  if (Transform* area = parent ? parent->Find("TextArea") : nullptr; area && area->IsRect()) {
    bounds = area->WorldRect();
  } else if (parent && parent->IsRect()) {
    Rect r = parent->WorldRect();
    if (r.w > 0 && r.h > 0 && (r.w < kReferenceCanvas.x - 1 || r.h < kReferenceCanvas.y - 1))
      bounds = {r.x + 2, r.y + 2, r.w - 4, r.h - 4};
  }
  Vec3 s = tt->LossyScale();
  InkEstimate ink = EstimateInk(t.text, t.fontSize, t.lineSpacing, t.align == Text::Align::Left);
  if (t.align == Text::Align::Right) ink.side = 1;
  FloatingPath path;
  path.half = {ink.size.x * std::fabs(s.x) / 2, ink.size.y * std::fabs(s.y) / 2};
  float parentSy = parent ? parent->LossyScale().y : 1.0f;
  path.rise = static_cast<float>(*ty) * parentSy;
  path.sec = sec;
  path.t0 = engine().time.time;
  // Too wide or too tall for its bounds: shrink to fit; then the rise ends inside them.
  float fit = 1;
  if (path.half.x > 0) fit = std::min(fit, bounds.w / (2 * path.half.x));
  if (path.half.y > 0) fit = std::min(fit, bounds.h * 0.8f / (2 * path.half.y));
  if (fit < 1) {
    tt->SetLocalScale(tt->LocalScale() * fit);
    path.half = path.half * fit;
  }
  float maxRise = std::max(0.0f, bounds.h - 2 * path.half.y);
  if (std::fabs(path.rise) > maxRise && parentSy != 0) {
    path.rise = std::copysign(maxRise, path.rise);
    *ty = static_cast<int>(path.rise / parentSy);
    path.rise = static_cast<float>(*ty) * parentSy;
  }
  // The ink keeps to its side of the box; the box's centre is the transform's position.
  Vec3 c = tt->Position();
  float inkDx = static_cast<float>(ink.side) * std::max(0.0f, tt->WorldRect().w / 2 - path.half.x);
  path.c0 = {c.x + inkDx, c.y};
  std::vector<FloatingPath> live;
  std::vector<GameObject*> liveObjects;
  for (const Ref<GameObject>& slot : _txtAnimeArray)
    if (GameObject* g = slot.get(); g && !g->IsDestroying() && g->ActiveInHierarchy() && g != t.gameObject())
      if (auto* f = g->GetComponent<FloatingTextPath>()) {
        live.push_back(f->path);
        liveObjects.push_back(g);
      }
  const bool battle = parent == _CanvasGameAnimeTxt_t.get();
  // Battle texts keep off the enemy's face: its head, a little enlarged for the hit's punch,
  // stands in the way for the whole rise.
  FloatingPath face;
  Rect head;
  const bool keepOffFace = battle && EnemyHeadRect(&head);
  if (keepOffFace) {
    CanvasFit fit = CanvasFit::OfScreen();
    Vec2 lo = fit.ToCanvas(head.Min()), hi = fit.ToCanvas(head.Min() + head.Size());
    face.c0 = (lo + hi) * 0.5f;
    face.half = (hi - lo) * (0.5f * kHeadRoom);
    face.rise = 0;
    face.sec = sec;
    face.t0 = path.t0;
    live.push_back(face);
  }
  Vec2 off = PlaceFloating(path, live, bounds, battle);
  // Beside a large head there may be no room at full size: the text shrinks until it passes by.
  for (int k = 0; keepOffFace && k < kFaceShrinks; ++k) {
    FloatingPath placed = path;
    placed.c0 = path.c0 + off;
    if (PathsMeet(placed, face) <= kFloatingFreeShare / 2) break;
    tt->SetLocalScale(tt->LocalScale() * kFaceShrink);
    path.half = path.half * kFaceShrink;
    off = PlaceFloating(path, live, bounds, battle);
  }
  // A notice with no free place left takes it from the damage numbers there: they are the ring's
  // to drop early anyway.
  if (!isRemoveTarget) {
    FloatingPath placed = path;
    placed.c0 = placed.c0 + off;
    for (size_t i = 0; i < liveObjects.size(); ++i)
      if (PathsMeet(placed, live[i]) > 0.12f)
        for (const Ref<GameObject>& ring : _txtExistArray)
          if (ring.get() == liveObjects[i]) liveObjects[i]->Destroy();
  }
  Vec3 local = tt->LocalPosition();
  float parentSx = parent ? parent->LossyScale().x : 1.0f;
  if (parentSx != 0 && parentSy != 0) local = local + Vec3{off.x / parentSx, off.y / parentSy, 0};
  tt->SetLocalPosition(local);
  path.c0 = path.c0 + off;
  t.gameObject()->AddComponent<FloatingTextPath>()->path = path;
  return local.y;
}

GameObject* Com::AddAnimeMoveTxtInfo(std::string_view msg, int x, int y, int ty, float sec, float lineSpacing) {
  // Without the information canvas the null parent makes AddAnimeMoveTxt fall back to the general
  // UI canvas. These texts stay out of the replace ring but are still registered for
  // RemoveAllTxtAnime.
  Transform* p = _CanvasTxtAnimeInfo ? &_CanvasTxtAnimeInfo->transform() : nullptr;
  return AddAnimeMoveTxt(msg, x, y, ty, sec, lineSpacing, p, false, false);
}

void Com::RemoveAllTxtAnime() {
  for (auto& slot : _txtAnimeArray) {
    if (GameObject* g = slot.get()) g->Destroy();
    slot.reset();
  }
}

void Com::AnimeCountTxt(int64_t start, int64_t goal, float sec, std::function<void(int64_t)> update, Action callBack) {
  // The counter lives on the heap, shared by the tween's getter and setter, because the tween goes
  // on after this function has returned.
  auto value = std::make_shared<int64_t>(start);
  TweenRef t = engine().tweens.ToInt64([value] { return *value; },
                                       [value, update](int64_t v) {
                                         *value = v;
                                         if (update) update(v);
                                       },
                                       goal, sec);
  t.SetTarget(gameObject());
  if (callBack) t.OnComplete(callBack);
}

void Com::AnimeCoin(bool isBoss, int64_t stageNo0, Action callBack) {
  // 1. - 3.
  int64_t startCoin = LoadCoin();
  int64_t add = GetNowStageCoin(isBoss, stageNo0);
  // The bonus builds on the ordinary stage reward, even for a boss. With difficulty 0.5 and an
  // ordinary reward of 100 it adds 50, or 100 while _isBoss is set.
  if (_enemyDifficulty > 0)
    add = SaturatingAdd(add, CastLong(_enemyDifficulty * static_cast<float>(GetNowStageCoin(false, stageNo0)) *
                                      (_isBoss ? 2.0f : 1.0f)));
  // The balance changes here, before any animation; the burst only displays it, so cutting the
  // burst short loses no coins.
  int64_t goalCoin = AddCoin(add, false);
  // 4.
  if (_state == "game")
    AddAnimeMoveTxt("<size=15><sprite=1>+" + AddComma(add) + "</size>", 0, _isBoss ? 150 : 100, 90, 2.7f, 0);
  // 5.
  SetTimeout(
      [this, isBoss, goalCoin, callBack, startCoin] {
        if (_state != "game") {
          // No burst: the header still has to show the new total.
          if (callBack) callBack();
          UpdateHeaderCoin();
          return;
        }
        AnimeCoinZakuzaku2D(isBoss ? 20 : 3, true, 0.8f, nullptr, goalCoin, false, callBack, startCoin,
                            isBoss ? 1.5f : 0.0f, false);
      },
      0.3f);
}

// Each coin has two separate tracks: a timer for the sound, header pulse and callback, and an
// image that flies. The timers don't wait for the images, so callBack arrives even if no image
// could be made. coinCount must be at least 1, because the last coin's timer is what runs
// callBack.
void Com::AnimeCoinZakuzaku2D(int coinCount, bool isGotoHeader, float startSc, GameObject* p, int64_t goalCoin,
                              bool isGacha, Action callBack, int64_t startCoin, float endDelay, bool isRemoveOld) {
  // 1.
  GameObject* parent = p ? p : _effect2DPanel.get();
  if (!parent) {
    if (callBack) callBack();
    UpdateHeaderCoin();
    return;
  }
  parent->SetActive(true);
  float headerY = 0;
  if (_Header && _headerCoinTxt)
    headerY = _Header->transform().LocalPosition().y + _headerCoinTxt->transform().LocalPosition().y;
  // Aims further left the longer the total is, 15 units per character including commas: "1,234"
  // gives x = -75.
  Vec3 headerGoal{-15.0f * static_cast<float>(AddComma(LoadCoin()).size()), headerY, 0};
  // 2.
  for (int i = 0; i < coinCount; ++i) {
    bool last = i == coinCount - 1;
    SetTimeout(
        [this, last, callBack] {
          SE_coin(false);
          if (last) {
            if (callBack) callBack();
            UpdateHeaderCoin();
          }
          if (Text* t = _headerCoinTxt.get()) {
            Transform* ht = &t->transform();
            // Coins arrive 0.1 s apart but a pulse lasts 0.3 s, so the previous pulse must be
            // stopped before the scale drops to 0.7 again.
            DOKill(ht);
            ht->SetLocalScale({0.7f, 0.7f, 0.7f});
            DOScale(ht, 1.0f, 0.3f).SetEase(Ease::OutExpo);
          }
        },
        1.4f + endDelay + 0.1f * static_cast<float>(i));
    // The 1.4 s above is the flight time: 0.3 up, 0.7 down and 0.4 to the header. The twentieth
    // coin with an endDelay of 1.5 therefore sounds at 1.4 + 1.5 + 1.9 = 4.8 s.
    double now = engine().time.time;
    // Thins the images when bursts pile up. The timer is already set at this point, so a skipped
    // coin still sounds and can still finish the burst.
    if (isRemoveOld && now - _lastCoinZakuTime < 0.0166) continue;
    _lastCoinZakuTime = now;
    GameObject* coin = AddImg("Sprite Assets/coin", &parent->transform());
    if (!coin) continue;
    Transform* ct = &coin->transform();
    // Invisible until its turn: OnStart sets the real size once the coin's delay is over.
    ct->SetLocalScale({0, 0, 0});
    ct->SetLocalPosition({0, -350, 0});
    Vec3 goal{Rad(-350, 350), isGacha ? -600.0f : -350.0f, 0};
    Ref<Transform> ref(ct);
    bool first = i == 0;
    // Rises to y = 250 at half the sideways distance, then falls to the goal: a landing x of 200
    // passes through x = 100.
    DOLocalMove(ct, {goal.x * 0.5f, -350 + 600, 0}, 0.3f)
        .SetDelay(0.1f * static_cast<float>(i))
        .SetEase(Ease::OutQuad)
        .OnStart([this, ref, startSc] {
          if (Transform* t = ref.get()) t->SetLocalScale(Vec3::One() * startSc);
          SE_coin(false);
        })
        .OnComplete([this, ref, goal, isGotoHeader, headerGoal, endDelay, first, startCoin, goalCoin] {
          Transform* t = ref.get();
          if (!t) return;
          DOLocalMove(t, goal, 0.7f)
              .SetEase(Ease::OutBounce)
              .OnComplete([this, ref, isGotoHeader, headerGoal, endDelay, first, startCoin, goalCoin] {
                Transform* t2 = ref.get();
                if (!t2) return;
                // Shared by both endings. The coin is looked up again at each stage, as it may be
                // destroyed while a tween or timer is pending.
                auto vanish = [ref] {
                  if (Transform* t3 = ref.get())
                    DOScale(t3, 0.0f, 0.3f).SetEase(Ease::InBack).OnComplete([ref] {
                      if (Transform* t4 = ref.get()) t4->gameObject()->Destroy();
                    });
                };
                if (isGotoHeader) {
                  DOScale(t2, 0.5f, 0.4f);
                  DOLocalMove(t2, headerGoal, 0.4f)
                      .SetDelay(endDelay)
                      .SetEase(Ease::OutQuad)
                      .OnComplete([this, first, startCoin, goalCoin, vanish] {
                        // Only the first coin starts the header count, so a burst doesn't launch
                        // one per coin. A start or goal total of 0 skips the count.
                        if (first && startCoin > 0 && goalCoin > 0) AnimeCoinTxt(startCoin, goalCoin);
                        vanish();
                      });
                } else {
                  SetTimeout(vanish, 1.8f);
                }
              });
        });
  }
}

void Com::AnimeCoinTxt(int64_t startCoin, int64_t goalCoin) {
  AnimeCountTxt(
      startCoin, goalCoin, 1.0f,
      [this](int64_t v) {
        if (Text* t = _headerCoinTxt.get()) t->text = "<sprite=1>" + AddComma(v);
      },
      [this] { UpdateCoinTxt(); });
}

}  // namespace qv
