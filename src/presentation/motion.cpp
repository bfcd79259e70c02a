// The enemy's endless motion loop with its generation counter, spins, the motion name tests,
// motion speed, the team car's tip-over, and the ragdoll switches.
#include <memory>

#include "battle/chara.h"
#include "battle/com.h"
#include "content/components/tween_components.h"
#include "content/figure_catalogue.h"
#include "content/motion_clips.h"
#include "data/enemy_names.h"
#include "data/motion_names.h"
#include "platform/anim/animation.h"
#include "platform/physics/rigidbody.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"
#include "platform/tween/shortcuts.h"
#include "presentation/ragdoll.h"
#include "presentation/stage_set.h"

namespace qv {

namespace {
bool Contains(std::string_view s, std::string_view k) { return s.find(k) != std::string_view::npos; }
}  // namespace

void Com::CharaReset(Chara* c) {
  if (c) c->Reset();
}

// Does not touch the loop's counter itself, so a step of ResetRandomMotion already scheduled can
// still replace this motion.
void Com::PlayEnemyMotion(std::string_view name, float fade) {
  if (Chara* c = _nowEnemy.get()) c->SetMotion(name, false, false, fade);
}

// Plays one motion on the current enemy, then schedules itself for when that motion ends, so a
// single first call keeps the figure moving. clip0 is the clip to repeat and count0 the plays
// left; a null clip0 has a new one chosen. Every early return schedules nothing, so the loop stops
// there until another call.
void Com::ResetRandomMotion(bool /*isNextRandom*/, bool isFirst, std::shared_ptr<const AnimClip> clip0, int count0,
                            bool /*isWait*/) {
  Chara* e = _nowEnemy.get();
  if (!e || !_stageData) return;
  // 1.
  if (e->_Anime_random || e->_isDead) return;
  // 2.
  if (isFirst) ++_ResetRandomMotionCount;
  // 3.
  Animation* anim = e->_anime.get();
  // A first call that ends here has already raised the counter, so an older loop stops too.
  if (!anim || !anim->IsActiveAndEnabled()) return;
  // All the loop's clips play under one state name. The old clip goes first, so that the length
  // and speed read for the timer belong to the new one.
  if (anim->HasState(_nowAnime_str)) anim->RemoveClip(_nowAnime_str);
  StageData& sd = *_stageData;
  // 4.
  if (!clip0 && !sd._motions.empty() && !sd._motions.front().empty()) {
    // Reached only if the stage's list has a first name that is not empty. In _isRenban mode names
    // come in turn, with the position kept in the stage data: three motions give 0, 1, 2, then 3
    // wraps to 0.
    std::string name;
    if (sd._isRenban) {
      if (sd._motion_i >= static_cast<int32_t>(sd._motions.size())) sd._motion_i = 0;
      name = sd._motions[static_cast<size_t>(sd._motion_i++)];
    } else {
      name = RadArray(sd._motions);
    }
    // A name in neither library gives null, and step 6 then draws from _animeArray.
    clip0 = GetAnimationFromPath(name);
  }
  // 5.
  if (_isDead && !sd._win_motions.empty()) {
    // Once Com's own _isDead is set, a win motion replaces even a clip passed in for repeating.
    std::string name;
    if (sd._isRenbanWin) {
      if (sd._motion_win_i >= static_cast<int32_t>(sd._win_motions.size())) sd._motion_win_i = 0;
      name = sd._win_motions[static_cast<size_t>(sd._motion_win_i++)];
    } else {
      name = RadArray(sd._win_motions);
    }
    clip0 = GetAnimationFromPath(name);
  }
  // 6.
  std::shared_ptr<const AnimClip> clip = clip0;
  // clip0 stays null for a clip drawn here, so it gets no extra wait and is not handed on for
  // repeating.
  if (!clip && !_animeArray.empty()) clip = RadArray(_animeArray);
  if (!clip) return;
  anim->AddClip(clip, _nowAnime_str);
  e->SetMotion(_nowAnime_str, false, false, 0.1f);
  // 7.
  float wait = 0;
  // Extra seconds added after the clip's own length before the next step starts.
  if (clip0) {
    const std::string& n = clip0->name;
    if (n == "AY_18_ultra_specium" || n == "AY_17_ultra_yatuzaki" || n == "AY_19_ultra_iceRager") wait = 1.5f;
    else if (n == "AY_13_sexy_figure") wait = 0.4f;
  }
  // 8.
  if (!Contains(sd._path, "PanzyanTamanori")) SetRotMotion(clip->name);
  // 9.
  int count = count0;
  if (clip->name == "motionspiningbird" || clip->name == "motionforwardroll") count = static_cast<int>(Rad(10, 100));
  // This call uses up one play: an ordinary clip passed with a count of 3 plays at 3, 2 and 1, and
  // then a new motion is chosen.
  count0 = count - 1;
  // 10.
  int32_t generation = _ResetRandomMotionCount;
  // A clip of 2 seconds at speed 0.5 runs for 4; with an extra wait of 1.5 the next step comes
  // after 5.5. The floor of 0.01 keeps a zero speed from dividing by zero.
  SetTimeout(
      [this, generation, clip0, count0] {
        // Each first call raises the counter. A loop that began at 4 finds 5 here and ends, so two
        // loops never drive the same figure.
        if (_ResetRandomMotionCount != generation) return;
        if (count0 >= 1) ResetRandomMotion(false, false, clip0, count0);
        else ResetRandomMotion(true, false, nullptr, count0);
      },
      wait + anim->StateLength(_nowAnime_str) / std::max(0.01f, anim->Speed(_nowAnime_str)));
}

// Decides whether the enemy turns during the motion called `name`. A turn has two parts: the
// stage's _rotYSpeed at once, and a spinner component on the figure a second later.
void Com::SetRotMotion(std::string_view name) {
  if (!_stageData) return;
  StageData& sd = *_stageData;
  // 1.
  if (sd._isPanzyan) return;
  // Matched anywhere in the path. These stages return early, so _rotYSpeed keeps its value and is
  // not set to 0.
  for (const char* k : {"animal_rabbit_gray", "anzyan", "animal_", "RoadRoller", "PanzyanTamanori", "HumanBike_satomi",
                        "HeriAoi", "girlHeadBear", "bikex2_boss", "BikeHuman2", "BearGirl", "AoiRideChicken"})
    if (Contains(sd._path, k)) return;
  // 2.
  static const char* const kAlways[] = {"motionsaboten",    "motionkabuki",    "MotionShee",      "motiongrico",
                                        "ybalance",         "motionidlepose1", "motionpunchup",   "motionmacho",
                                        "motionporunarehu", "MotionOtage",     "MotionGenbaneko", "motionburiko",
                                        "motionkira",       "motionspeciumu",  "kancyo",          "MotionFever"};
  bool spin = false;
  for (const char* k : kAlways) spin = spin || name == k;
  if (!spin) {
    // Both draws are made for every name that reaches this point, so moving them behind the name
    // tests would shift the random sequence for whatever draws next.
    if (Rad(0, 1) < 0.3f && name == "motionforwardroll") spin = true;
    // With an even draw, motionkosihuri turns about 7 times in 10, handstand 8 and motionjurassic
    // 4.
    int u = static_cast<int>(Rad(0, 10));
    if (name == "motionkosihuri" && u < 7) spin = true;
    if (name == "handstand" && u > 1) spin = true;
    if (name == "motionjurassic" && u <= 3) spin = true;
  }
  // 3.
  if (!spin) {
    sd._rotYSpeed = 0;
    return;
  }
  sd._rotYSpeed = 80;
  sd._isDmgYureOff = true;
  int32_t boot = _nowBootEnemyCount;
  bool fan = name == "motionspeciumu";
  SetTimeout(
      [this, boot, fan] {
        Chara* e = _nowEnemy.get();
        // In that second the enemy may have died or been replaced; the boot count tells a new
        // enemy from the one this was meant for.
        if (!e || e->_isDead || _nowBootEnemyCount != boot) return;
        GameObject* m = e->_m.get();
        if (!m) return;
        if (fan) {
          if (!m->GetComponent<Rotate_ougi>()) m->AddComponent<Rotate_ougi>();
        } else if (!m->GetComponent<Rotate_the_object>()) {
          // The direction is drawn only when the spinner is added, so later turning motions keep
          // it and do not stack a second one.
          m->AddComponent<Rotate_the_object>()->Rotation_Y = RadInt(0, 2) == 1 ? 80.0f : -80.0f;
        }
      },
      1);
}

// Matches the clip's own name exactly. The ordinary library is searched first, so it wins over a
// win clip of the same name.
std::shared_ptr<const AnimClip> Com::GetAnimationFromPath(std::string_view clipName) {
  for (const auto& c : _animeArray)
    if (c->name == clipName) return c;
  for (const auto& c : _animeArray_win)
    if (c->name == clipName) return c;
  return nullptr;
}

// If the label cannot be started, nothing is scheduled and callBack never runs. Otherwise a clip
// of 1.5 seconds at speedRate 2 calls back after 0.75.
void Com::MotionCallBack(Animation* anime, std::string_view label, Action callBack, float speedRate) {
  if (!anime || !anime->CrossFade(label, 0.1f)) return;
  anime->SetSpeed(label, speedRate);
  float wait = anime->StateLength(label) / std::max(0.01f, speedRate) + (label == "AY_18_ultra_specium" ? 1.0f : 0.0f);
  Ref<Animation> ref(anime);
  SetTimeout(
      [ref, callBack] {
        // Runs even if the animation has gone by then. The ref is read afterwards, so the callback
        // may destroy the figure; a motion it starts on the same animation is faded to idle at
        // once.
        if (callBack) callBack();
        if (Animation* a = ref.get()) a->CrossFade("idle", 0.1f);
      },
      wait);
}

bool Com::IsAttackMotion(std::string_view motionName) { return rules::IsAttackMotion(motionName); }
bool Com::IsBossMotion(std::string_view name) { return rules::IsBossMotion(name); }
// Draws from the engine's shared random source, so each call moves its sequence on.
std::string Com::GetRandomSwordMotion() { return std::string(rules::GetRandomSwordMotion(engine().random)); }
std::string Com::GetRandomAttackMotion() { return std::string(rules::GetRandomAttackMotion(engine().random)); }

// Applies to the state playing at the moment of the call.
void Com::SetMotionSpeed(Animation* anime, float speed) {
  if (anime) anime->SetSpeed(anime->CurrentState(), speed);
}
void Com::ResetMotionSpeed(Animation* anime) { SetMotionSpeed(anime, 1); }
// Returns 20 even when there is no enemy to speed up.
float Com::SetEnemyMotionSpeed() {
  if (Chara* e = _nowEnemy.get()) SetMotionSpeed(e->_anime.get(), 20);
  return 20;
}

// The car member tips over when the team is down, and rights itself on a continue.
void Com::DeadCarMotion() {
  if (Transform* car = _team_auto_t_Array[5].get()) DOLocalRotate(car, Vec3{0, 0, 238}, 0.2f).SetEase(Ease::OutElastic);
}
void Com::ContinueCarMotion() {
  // Turns back to zero angles, not to a saved pose, so the car's resting turn has to be zero.
  if (Transform* car = _team_auto_t_Array[5].get()) DOLocalRotate(car, Vec3{0, 0, 0}, 0.3f).SetEase(Ease::OutElastic);
}

namespace {
// The flustered head shake: a linear turn to `yaw`, then to -yaw, while the enemy stands.
void OwaTurn(Ref<Transform> neck, Ref<Chara> enemy, float yaw) {
  // Each finished turn starts the opposite one: -20, 20, -20, at 0.4 seconds each. The chain has
  // no counter and ends when the neck or the enemy is gone or the enemy is dead, hence refs and
  // not plain pointers.
  Transform* n = neck.get();
  Chara* c = enemy.get();
  if (!n || !c || c->_isDead) return;
  DOLocalRotate(n, Vec3{-34, yaw, 0}, 0.4f).SetEase(Ease::Linear).OnComplete([=] { OwaTurn(neck, enemy, -yaw); });
}
}  // namespace

void Com::SetOwaOwa(Chara* /*o*/) {
  Chara* e = _nowEnemy.get();
  if (!e || !e->_fbx_t) return;
  e->SetFace("><");
  Transform* neck = e->_fbx_t->Find("Root/J_Bip_C_Hips/J_Bip_C_Spine/J_Bip_C_Chest/J_Bip_C_UpperChest/J_Bip_C_Neck");
  // A figure without this bone path gets the face but no head shake.
  if (!neck) return;
  // Sets the tilt that OwaTurn holds, so the first turn changes the yaw alone.
  neck->SetLocalEulerAngles({-34, 0, 0});
  OwaTurn(Ref<Transform>(neck), Ref<Chara>(e), -20);
}

void Com::SetRagdoll(GameObject* m, bool /*isEnabled*/) {
  if (!m) return;
  m->AddComponent<RagdollController>();
  Log("L640 RagdollController=RagdollController");
}

// A kinematic body ignores forces and gravity, so true holds the parts still and false hands them
// to physics. Inactive children are included.
void Com::RigidBodyOff(Transform* t, bool isOff) {
  if (!t) return;
  std::vector<Rigidbody*> bodies;
  t->gameObject()->GetComponentsInChildren<Rigidbody>(bodies, true);
  for (Rigidbody* b : bodies) b->isKinematic = isOff;
}

// For the charging and flying movers, disabling the component is not enough: a tween already
// running would go on moving its transform, so it is killed as well.
void Com::StopEnemyMovers() {
  Chara* e = _nowEnemy.get();
  GameObject* m = e ? e->_m.get() : nullptr;
  if (!m) return;
  // Only the figure's own spinner stops; wheels and rotors of its parts keep turning as it falls.
  if (auto* r = m->GetComponent<Rotate_the_object>()) r->SetEnabled(false);
  if (auto* r = m->GetComponent<Rotate_ougi>()) r->SetEnabled(false);
  if (auto* r = m->GetComponent<RagdollController>()) r->SetEnabled(false);
  std::vector<Anime_taiatari*> charges;
  m->GetComponentsInChildren<Anime_taiatari>(charges, true);
  for (auto* c : charges) {
    c->SetEnabled(false);
    // The charge's tween is looked for on the transform that _t names below it, not on the
    // component's own.
    if (Transform* t = FindBelow(c->transform(), c->_t)) engine().tweens.Kill(t);
  }
  std::vector<Anime_move_heri*> heli;
  m->GetComponentsInChildren<Anime_move_heri>(heli, true);
  for (auto* h : heli) {
    h->SetEnabled(false);
    engine().tweens.Kill(&h->transform());
  }
  std::vector<Anime_fanneru*> orbits;
  m->GetComponentsInChildren<Anime_fanneru>(orbits, true);
  for (auto* f : orbits) f->End(&m->transform());
}

}  // namespace qv

namespace qv {

// Fills the clip libraries, without which GetAnimationFromPath finds nothing and the motion loop
// has no fallback, then hands the stage its references.
void Com::InitFigureContent() {
  _animeArray = MotionLibrary();
  _animeArray_win = WinMotionLibrary();
  _weponArray.assign(_weponZakoArray.begin(), _weponZakoArray.end());
  _fanneruArray = Figures().orbiters;
  if (GameObject* stage = gameObject()->GetScene()->Find("Stage")) {
    auto* set = stage->GetComponent<StageSet>();
    // An existing StageSet is reused, so a second call refreshes its references instead of adding
    // another.
    if (!set) set = stage->AddComponent<StageSet>();
    set->_bg = _bgGameImg;
    // Without an enemy at this moment, _follow and _enemy keep what they had.
    if (Chara* e = _nowEnemy.get()) {
      set->_follow = Ref<Transform>(&e->transform());
      set->_enemy = Ref<Chara>(e);
    }
    set->_camera = _camera3D;
    if (Text* t = _stageName_txt.get()) set->_clipTop = Ref<Transform>(&t->transform());
    if (GameObject* tab = _CanvasTab.get()) set->_clipBottom = Ref<Transform>(&tab->transform());
  }
}

}  // namespace qv
