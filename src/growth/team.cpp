// The team in battle: power, DPS and prices over the stored levels, the members' views in the
// 3D scene, their attack cycle (rest, attack motion, heart shot, automatic damage) at the speed
// of _autoSpeedRate, and the team falling and standing up around the continue offer.
#include <algorithm>

#include "battle/com.h"
#include "growth/team_math.h"
#include "platform/render/camera.h"
#include "platform/render/canvas_fit.h"
#include "platform/tween/shortcuts.h"

namespace qv {

namespace {

constexpr float kTeamScale = 0.25f;
constexpr float kCarScale = 0.178965f;
constexpr float kMinShotGap = 0.034f;  // seconds between two projectiles of one member
constexpr float kShotFlight = 0.4f;    // seconds from the shot to the hit, at speed 1
constexpr float kMinShotFlight = 0.0668f;

bool IsCarPath(const std::string& path3d) { return path3d.find("Interceptor") != std::string::npos; }

}  // namespace

int64_t Com::GetCharaPow(int i, bool isOkBuff, int64_t lv0) {
  int64_t lv = lv0 >= 0 ? lv0 : LoadLocalInt(Key(_charaLv_str, i), 0);
  return rules::GetCharaPow(i, lv, isOkBuff ? LoadLocalInt(_teamPowRate_str, 0) : 0);
}

int64_t Com::GetCharaDPS(int i, bool isOkBuff, int64_t lv0) {
  int64_t lv = lv0 >= 0 ? lv0 : LoadLocalInt(Key(_charaLv_str, i), 0);
  return rules::GetCharaDPS(i, lv, isOkBuff ? LoadLocalInt(_teamPowRate_str, 0) : 0);
}

int64_t Com::GetTotalTeamDPS(bool isBufOn) {
  std::array<int64_t, _teamLen> levels{};
  for (int i = 0; i < _teamLen; ++i) levels[static_cast<size_t>(i)] = LoadLocalInt(Key(_charaLv_str, i), 0);
  return rules::GetTotalTeamDPS(levels, isBufOn, LoadLocalInt(_teamPowRate_str, 0));
}

int64_t Com::GetTeamPrice(int i, int64_t lv0) {
  return rules::GetTeamPrice(i, lv0 != 0 ? lv0 : LoadLocalInt(Key(_charaLv_str, i), 0));
}

void Com::InitAutoCharas() {
  for (int i = 0; i < _teamLen; ++i)
    if (LoadLocalInt(Key(_charaLv_str, i), 0) > 0)
      InitAutoChara(i, 0.1f * static_cast<float>(i), _teamIntervalArray[static_cast<size_t>(i)]);
}

void Com::InitAutoChara(int i0, float delay, float interval) {
  if (i0 < 0 || i0 >= _teamLen) return;
  const auto i = static_cast<size_t>(i0);
  // 1.
  if (_init_charas[i]) return;
  CharaData& d = _charaMaster[i];
  d._type = GetCharaType(i0);
  // 2. The figure sits at the scene root like the enemy (the battle camera draws layer 10).
  GameObject* m = AddChild(d.path3d, nullptr);
  if (!m) {
    // No figure for this path yet: the member still exists and attacks, without a look.
    Log("InitAutoChara: no template " + d.path3d + ", member " + std::to_string(i0) + " has no figure");
    m = GameObject::Create(*gameObject()->GetScene(), d.path3d);
  }
  Transform* t = &m->transform();
  SetLayer3D(t);
  const bool isCar = IsCarPath(d.path3d);
  t->SetLocalScale(Vec3::One() * (isCar ? kCarScale : kTeamScale));
  // 3. The buttons' centres, seen by the battle camera on the enemy's plane (z = 0).
  if (!_isInited_InitAutoChara) {
    Camera* cam = _camera3D.get();
    CanvasFit fit = CanvasFit::OfScreen();
    for (size_t b = 0; b < _BtnSkills.size(); ++b) {
      GameObject* btn = _BtnSkills[b].get();
      if (!btn || !cam) continue;
      Vec3 c = btn->transform().Position();
      Vec2 screen = fit.ToScreen(Vec2{c.x, c.y});
      float depth = Vec3::Dot(Vec3{0, 0, 0} - cam->transform().Position(), cam->transform().Forward());
      _BtnSkillBtns_2d_x[b] = cam->ScreenToWorldPoint({screen.x, screen.y, depth}).x;
    }
  }
  // 4.
  float z = d._type == "bear" ? 1.05f : isCar ? 1.0f : 0.5f;
  // On the stage floor beside the enemy: the enemy's model hangs 1.05 below its anchor at -1.
  t->SetPosition({_BtnSkillBtns_2d_x[i] * 1.17f - 0.02f, -1 - 1.05f, z});
  t->SetLocalEulerAngles({-0.5f, -1, 0});
  m->SetName("Auto" + std::to_string(i0));
  // 5.
  TeamClips* anime = m->GetComponentInChildren<TeamClips>(true);
  if (d._type == "human") {
    anime = m->AddComponent<TeamClips>();
    AddHumanTeamClips(*anime);
  } else if (d._type == "bear" && !anime) {
    // The bear plays the animal clips its figure brings, with their lengths.
    anime = m->AddComponent<TeamClips>();
    if (const Animation* own = m->GetComponentInChildren<Animation>(true)) AddOwnTeamClips(*anime, *own);
  }
  if (anime && d._type != "car") anime->CrossFade("idle", 0);
  // 6.
  d.anime = anime;
  d.m = m;
  _team_auto_anime_Array[i] = anime;
  _team_auto_t_Array[i] = t;
  _team_defoLocalPos_Array[i] = t->LocalPosition();
  _team_delay_Array[i] = delay;
  _team_interval_Array[i] = interval;
  resetTeamAutoAtk(i0, interval, delay);
  _init_charas[i] = true;
  _isInited_InitAutoChara = true;
}

TweenRef Com::StartTeamTimer(int i, float sec, Action next) {
  TweenRef t = engine().tweens.DelayedCall(sec, std::move(next), /*ignoreTimeScale=*/false);
  t.SetTimeScale(_autoSpeedRate);
  if (Transform* m = _team_auto_t_Array[static_cast<size_t>(i)].get()) t.SetTarget(m->gameObject());
  _team_tween_Array[static_cast<size_t>(i)] = t;
  return t;
}

// 1.
void Com::resetTeamAutoAtk(int i0, float interval, float delay) {
  if (i0 < 0 || i0 >= _teamLen) return;
  _team_interval_Array[static_cast<size_t>(i0)] = interval;
  StartTeamTimer(i0, delay, [this, i0] { TeamRest(i0); });
}

// 2.
void Com::TeamRest(int i) {
  StartTeamTimer(i, _team_interval_Array[static_cast<size_t>(i)], [this, i] { TeamAttack(i); });
}

// 3.
void Com::TeamAttack(int i) {
  const auto k = static_cast<size_t>(i);
  if (_isDead) {
    TeamRest(i);
    return;
  }
  StartTeamTimer(i, 0.1f, [this, i] { TeamShot(i); });
  const float s = _autoSpeedRate;
  Transform* t = _team_auto_t_Array[k].get();
  if (_charaMaster[k]._type == "car") {
    if (t) {
      Vec3 p = _team_defoLocalPos_Array[k];
      DOLocalMoveZ(t, p.z + 0.2f, 0.16f).SetEase(Ease::OutExpo);
      DOLocalMoveZ(t, p.z, 0.16f).SetDelay(0.16f);
      DOLocalMoveX(t, p.x - 0.1f, 0.16f).SetEase(Ease::OutExpo);
      DOLocalMoveX(t, p.x, 0.16f).SetDelay(0.16f);
    }
    TeamRest(i);
    return;
  }
  TeamClips* anime = _team_auto_anime_Array[k].get();
  const char* label = i == 2 ? "atk2" : "atk";
  if (!anime || !anime->CrossFade(label, 0.1f)) {
    TeamRest(i);  // nothing to play: the next rest starts now
    return;
  }
  anime->speed = s;
  Ref<TeamClips> ref(anime);
  SetTimeout(
      [this, i, ref] {
        if (TeamClips* a = ref.get()) a->CrossFade("idle", 0.1f);
        TeamRest(i);
      },
      anime->Length(label) / s)
      .SetTarget(anime->gameObject());
}

// 4. and 5.
void Com::TeamShot(int i) {
  const auto k = static_cast<size_t>(i);
  Transform* t = _team_auto_t_Array[k].get();
  if (!t) return;
  const float s = _autoSpeedRate;
  SetTimeout(
      [this, i, k] {
        DamageEnemy(GetCharaPow(i, true, -1),
                    {.isAuto = true, .lastShootTime = static_cast<float>(_team_lastShootTime_Array[k])});
      },
      kShotFlight / s)
      .SetTarget(t->gameObject());
  const double now = engine().time.time;
  if (now - _team_lastShootTime_Array[k] <= kMinShotGap) return;
  _team_lastShootTime_Array[k] = now;
  GameObject* shot = AddChild(_Prefab_BallBullet_y2_str, nullptr, t->Position());
  if (!shot) return;
  shot->transform().SetLocalScale(Vec3::One() * (_isPauseGame ? 0.0f : 0.1f));
  SetLayer3D(&shot->transform());
  Ref<GameObject> ref(shot);
  DOMove(&shot->transform(), {0, 0, 0}, std::max(kShotFlight / s, kMinShotFlight))
      .SetEase(Ease::OutQuad)
      .OnComplete([ref] {
        if (GameObject* o = ref.get()) o->Destroy();
      });
}

void Com::UpdateTeamKasoku() {
  for (TweenRef& t : _team_tween_Array) t.SetTimeScale(_autoSpeedRate);
}

void Com::DefeatTeam() {
  // The car tips over.
  if (Transform* car = _team_auto_t_Array[5].get()) DOLocalRotate(car, {0, 0, 238}, 0.2f).SetEase(Ease::OutElastic);
  for (auto& r : _team_auto_anime_Array)
    if (TeamClips* a = r.get()) {
      a->_isNoMotion = false;
      a->CrossFade("dead", 0.1f);
      a->_isNoMotion = true;
    }
}

void Com::ClearTeamMotionlessMarks() {
  for (auto& r : _team_auto_anime_Array)
    if (TeamClips* a = r.get()) {
      a->_isNoMotion = false;
      a->CrossFade("idle", 0.1f);
    }
}

}  // namespace qv
