// Tap attack and damage: the touch poll, every hit on the enemy (tap, team, skills, boss decay,
// continue strike), tap power, evasion, and the hit-point display.
#include "battle/battle_math.h"
#include "battle/chara.h"
#include "battle/com.h"
#include "platform/render/camera.h"
#include "platform/tween/shortcuts.h"

namespace qv {

void Com::InitTap() {
  if (_tapPoll) return;  // one poll for the life of the scene
  // SetUpdate returns null while the host object is absent, in which case a later call tries
  // again. Only the first touch is examined, and only in its Began phase, so a held finger gives
  // one hit.
  _tapPoll = SetUpdate([this] {
    const auto& touches = engine().input.Touches();
    if (touches.empty()) return;
    const Touch& t = touches.front();
    if (t.phase != TouchPhase::Began) return;
    _mousePos = {t.position.x, t.position.y, 0};
    DamageEnemy(0, Hit{});
  });
}

int64_t Com::GetTapEvoPer() { return LoadLocalInt(_tapPowRate_str, 0); }

int64_t Com::GetTapPow(bool isOkBuff, int64_t lv0, bool isTeam) {
  // The level passed on counts from zero, and a negative lv0 means the stored one: a missing key
  // reads as 1 and gives 0.
  if (lv0 < 0) lv0 = LoadLocalInt(Key(_skillLv_str, 0), 1) - 1;
  return rules::GetTapPow(lv0, isTeam, isOkBuff ? GetTapEvoPer() : 0);
}

// For lv and tapPow, -1 means the current value. Unlike in GetTapPow, the stored level is used
// without subtracting one, and a missing key counts as 0.
int64_t Com::GetDmgSuperAtk(int64_t lv, int64_t tapPow, bool isHosei) {
  if (lv == -1) lv = LoadLocalInt(Key(_skillLv_str, 1), 0);
  if (tapPow == -1) tapPow = GetTapPow(true, -1, false);
  return rules::GetDmgSuperAtk(lv, tapPow, isHosei ? LoadLocalInt(_skillDmgRate_str, 0) : 0);
}

int64_t Com::GetAutoTapCount(int64_t lv) {
  return rules::GetAutoTapCount(lv == -1 ? LoadLocalInt(Key(_skillLv_str, 2), 0) : lv);
}

// Outside a boss battle the rate is 0 and _lastBossKaihiRate keeps its old value.
float Com::GetKaihiRate() {
  if (!_isBoss) return 0;
  int64_t s = _isMugen ? _mugenStageNo : LoadLocalInt(_stageNo_str, 0);
  float r =
      rules::GetKaihiRate(true, s, _isMugen, LoadLocalInt(_enemyBossKaihiLv_str, 0), LoadLocalInt(_hitRate_str, 0));
  _lastBossKaihiRate = r;
  return r;
}

// The argument is ignored. The answer refers to the last rate GetKaihiRate worked out for a boss,
// so that method has to run first.
bool Com::isMaxKaihiRate(int64_t /*stageNo0*/) { return rules::isMaxKaihiRate(_lastBossKaihiRate); }

// The counter is zeroed after it is added to the save, so a repeated call does not count the same
// taps twice.
void Com::SaveTapCount() {
  AddLocal(_tapCount_str, _nowTapCount);
  _nowTapCount = 0;
}

void Com::SetGauge(Slider* s, float v) {
  if (!s) return;
  s->SetValue(v);
  // Copies the value back from the slider instead of using v, so the fill matches what the slider
  // accepted.
  if (auto* img = s->gameObject()->GetComponent<Image>()) img->fillAmount = s->Value();
}

void Com::UpdateHpTxt(int64_t hp) {
  if (Text* t = _EnemyHpTxt.get()) t->text = AddComma(hp, false, false, false);
}

void Com::Update_TxtHpHosei(std::string_view s) {
  if (Text* t = _TxtHpHosei.get()) t->text = std::string(s);
}

// A dmg0 of 0 means a hit worked out from tap power; another value is a given amount, as with the
// continue strike. Auto hits land at once, the others half a second later, and for those the state
// is checked both at launch and at landing.
void Com::DamageEnemy(int64_t dmg0, bool /*isCritical0*/, bool isAuto, bool isSuper, bool isGensui, bool isHicyuu,
                      float /*lastShootTime0*/) {
  Chara* enemy = _nowEnemy.get();
  // 1.
  if (_isPauseGame || _isDead || !enemy || enemy->_hp < 1 || enemy->_isDead) {
    _nowTapCount += 1;
    return;
  }
  // 2.
  Vec3 goal = enemy->transform().Position() + Vec3{0, 0.9f, 0};
  // 3., 5. - 9.
  HitRequest req{dmg0, isAuto, isSuper, isGensui, isHicyuu};
  HitModifiers mod;
  mod.tapPow = dmg0 == 0 ? GetTapPow(true, -1, false) : 1;
  mod.criticalRate = _criticalRate;
  mod.criticalAddRate = _criticalAddRate;
  mod.shopCriticalRate = LoadLocalInt(_criticalRate_str, 0);
  mod.criticalDmgRate = LoadLocalInt(_criticalDmgRate_str, 0);
  mod.atkRate = _atkRate;
  mod.isBoss = _isBoss;
  mod.isMugen = _isMugen;
  mod.warpDmgRate = LoadLocalInt(_warpDmgRate_str, 0);
  mod.bossDmgRate = LoadLocalInt(_bossDmgRate_str, 0);
  mod.kaihiRate = _nowEnemyKaihiRate;
  // The outcome is settled at launch and captured by value, so boosts that change during the
  // flight do not affect it, and the text and the hit points use the same number.
  HitResult hit = ComputeHit(engine().random, req, mod);
  // 4.
  Ref<GameObject> shot;
  if (!isAuto) {
    _nowTapCount += 1;
    SE_shoot(false);
    double now = engine().time.time;
    // Limits bullets to about one per frame at 60 frames a second. A hit that comes sooner has no
    // bullet but still does its damage.
    if (now - _lastTapShootTime > 0.0166) {
      _lastTapShootTime = now;
      Camera* cam = _camera3D.get();
      Vec3 from = cam ? cam->ScreenToWorldPoint({_mousePos.x, _mousePos.y, 1}) : goal;
      GameObject* o = AddChild(hit.isCritical ? _Prefab_BallBullet_y_str : _Prefab_BallBullet_str, nullptr, from, {});
      if (o) {
        o->transform().SetLocalScale({0.1f, 0.1f, 0.1f});
        SetLayer3D(&o->transform());
        shot = o;
      }
    }
  }
  Ref<Chara> enemyRef(enemy);
  // Where the hit is seen to land: under the player's finger for a tap, else where the shot flies.
  bool tapped = !isAuto && dmg0 == 0;
  // The order decides: a critical hit counts as critical whatever sent it, and a non-auto hit with
  // a given amount counts as a skill, not a tap.
  HitSource source = hit.outcome == HitOutcome::Critical                         ? HitSource::Critical
                     : isSuper || isGensui || isHicyuu || (!isAuto && dmg0 != 0) ? HitSource::Skill
                     : isAuto                                                    ? HitSource::Team
                                                                                 : HitSource::Tap;
  Vec3 sparkAt = tapped ? TapPointAt(_mousePos, goal) : goal;
  // The bullet is removed even when the hit is then dropped. The Chara object is reused from enemy
  // to enemy, so a live reference alone does not prove that the target can still be hit; the flags
  // are tested too.
  auto apply = [this, enemyRef, shot, goal, hit, source, sparkAt] {
    // 1.
    if (GameObject* s = shot.get()) s->Destroy();
    Chara* e = enemyRef.get();
    // 2.
    if (!e || e->_isDead || _isDead || _isOpEnemy) return;
    // 3.
    SE_hit(false);
    if (GameObject* fx = AddChild("Effect/CFX4 Magic Hit", nullptr, goal, {})) {
      SetLayer3D(&fx->transform());
      fx->transform().SetLocalScale(fx->transform().LocalScale() * 0.2f);
      // The array is a ring of ten slots: after slot 9 comes slot 0, and each new effect destroys
      // the one created ten effects earlier.
      if (GameObject* old = _effectHitArray[static_cast<size_t>(_effectExistCount)].get()) old->Destroy();
      _effectHitArray[static_cast<size_t>(_effectExistCount)] = fx;
      _effectExistCount = (_effectExistCount + 1) % 10;
    }
    // 4.
    std::string n = AddComma(hit.damage, false, false, false);
    GameObject* text = nullptr;
    switch (hit.outcome) {
      case HitOutcome::Normal:
        text = AddAnimeMoveTxt("<size=14><color=#FFF>" + n + "<color=#DDD><size=12>DMG</size></color></color></size>",
                               {.y = -50, .ty = 80, .sec = 0.7f, .isGameAnimeTxt = true, .isRemoveTarget = true});
        break;
      case HitOutcome::Critical:
        text =
            AddAnimeMoveTxt("<size=16>" + n + " DMG\n<color=#FF0><size=14>CRITICAL!</size></color></size>",
                            {.ty = 100, .sec = 1, .lineSpacing = -45, .isGameAnimeTxt = true, .isRemoveTarget = true});
        break;
      case HitOutcome::Super:
        text = AddAnimeMoveTxt("<size=24><color=#FF0>" + n + " DMG</color></size>",
                               {.ty = 100, .sec = 1, .isGameAnimeTxt = true});
        break;
      case HitOutcome::Evaded:
        AddAnimeMoveTxt(
            "<size=13><color=#00FFFF><color=#FF0>" + std::to_string(GetKaihiPercent(_nowEnemyKaihiRate)) + "%</color>" +
                (_isE ? "Parry!" : "回避!") + "</color></size>",
            {.y = 50, .ty = 100, .sec = 1, .isGameAnimeTxt = true, .isRemoveTarget = true, .type = _kaihi_str});
        break;
    }
    if (hit.outcome != HitOutcome::Evaded) ShowHitFeel(e->_m.get(), sparkAt, source, text);
    // 5.
    UpdateEnemyHpGauge(-hit.damage);
    // 6.
    Transform* et = &e->transform();
    // Stops the reaction tweens of earlier hits before new ones start; under rapid hits they would
    // otherwise pull on the same position, angle and scale.
    DOKill(et);
    // 7.
    if (e->_hp <= 0) {
      // A killing hit ends here, with no reaction motion and no hit coins.
      EnemyDead(false);
      return;
    }
    // 8.
    if (e->_isNoDmgMotion) return;
    // 9.
    if (e->_hp_max > 0 && static_cast<float>(e->_hp) / static_cast<float>(e->_hp_max) < 0.6f && !e->_isNextMotion &&
        e->_stateName != "zombie_attack") {
      // Happens once until the flag is reset: at 59 of 100 hit points it triggers, at 60 it does
      // not. During "zombie_attack" the flag stays false, so a later hit can still trigger the
      // change.
      e->_isNextMotion = true;
      ResetRandomMotion(true, true, nullptr, -1, false);
    }
    // 10.
    if (!_stageData || !_stageData->_isDmgYureOff) {
      // The angle, and below it the scale, is set back to its base before each punch, because the
      // stopped tween may have left it halfway.
      et->SetEulerAngles({Rad(-2, 0), 180, 0});
      DOPunchRotation(et, {Rad(-2, 2), Rad(-2, 2), Rad(-2, 2)}, 0.5f, 10, 1);
    }
    // 11.
    et->SetLocalScale(Vec3::One() * e->_scale);
    DOPunchScale(et, {-0.05f, -0.05f, -0.05f}, 0.2f, 10, 1);
    // 12.
    DOMoveZ(et, e->_defo_z + 0.5f, 0.2f);
    // Pushes back by 0.5 and returns after 0.2 seconds. Both targets are measured from the resting
    // z, so repeated hits do not move the enemy further and further.
    DOMoveZ(et, e->_defo_z, 0.2f).SetDelay(0.2f);
    // 13.
    if (_coinAtkRate > 0) {
      int64_t add = GetHitCoin(_coinAtkRate, GetNowStageCoin(false, -1));
      AddCoin(add, false);
      // One thinned coin per hit; its arrival writes the new total into the header (no counter:
      // rapid hits would run several at once over the same text).
      if (_state == "game") AnimeCoinZakuzaku2D(1, true, 0.8f, nullptr, -1, false, nullptr, -1, 0, true);
    }
  };
  // 10.
  if (isAuto) {
    apply();
  } else {
    // The delay equals the bullet's flight time, so the damage falls as it arrives; change the two
    // together.
    SetTimeout(apply, 0.5f);
    if (GameObject* s = shot.get()) DOMove(&s->transform(), goal, 0.5f).SetEase(Ease::OutQuad);
  }
}

// Damage comes in as a negative add. The hit points change at once; the number and the red bar
// catch up later.
void Com::UpdateEnemyHpGauge(int64_t add) {
  Chara* e = _nowEnemy.get();
  // 1.
  if (!e || e->_isDead || _isOpEnemy || _isBootEnemy) return;
  // 2. - 3.
  int64_t old = e->_hp;
  e->_hp = ApplyHpChange(old, add);
  float ratio = e->_hp_max > 0 ? static_cast<float>(e->_hp) / static_cast<float>(e->_hp_max) : 0.0f;
  SetGauge(_EnemyHpGauge.get(), ratio);
  // 4. - 5.
  int32_t g = ++_hpGaugeAnimeCount;
  // Rapid hits leave several counts running over the same text. Each one remembers its serial
  // number, and only the newest may write: after 1000 to 900 and then 900 to 750, the first falls
  // silent.
  AnimeCountTxt(old, e->_hp, 0.7f, [this, g](int64_t v) {
    if (_hpGaugeAnimeCount == g && !_isBootEnemy && !_isOpEnemy) UpdateHpTxt(v);
  });
  // 6.
  if (Slider* red = _EnemyHpGauge_red.get()) {
    Ref<Slider> redRef(red);
    // The red bar waits 0.4 seconds and then slides to the new ratio in another 0.4, so the part
    // just lost stays visible for a moment.
    engine()
        .tweens
        .To([redRef] { return redRef ? redRef->Value() : 0.0f; },
            [this, redRef](float v) {
              if (_isBootEnemy || _isOpEnemy) return;
              SetGauge(redRef.get(), v);
            },
            ratio, 0.4f)
        .SetDelay(0.4f)
        .SetEase(Ease::Linear)
        .SetTarget(red);
  }
  // 7.
  if (add == 0) {
    // With no change there is nothing to animate, so a call with 0 serves as a refresh and sets
    // the red bar and the number immediately.
    SetGauge(_EnemyHpGauge_red.get(), ratio);
    UpdateHpTxt(e->_hp);
  }
}

}  // namespace qv
