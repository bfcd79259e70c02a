// Preparing the next enemy: hit points, look, the boss warning, the entrance and the boss decay;
// the stage counter and label; today's progress.
#include "battle/battle_math.h"
#include "battle/chara.h"
#include "battle/com.h"
#include "core/numbers.h"
#include "platform/render/camera.h"
#include "platform/tween/shortcuts.h"

namespace qv {

// Brings the next enemy on and keeps the stored stage, its label and the day's progress in step.
// NextEnemy picks the stage, marks multiples of ten as bosses and has the figure built; OpAnime
// then runs it in, at once for ordinary enemies and after a warning for bosses. When the run ends,
// a callback makes the enemy killable again and applies the boss decay. The timers compare
// _nowBootEnemyCount or hold a Ref, so a late one does not act on the wrong enemy. UpdateStageNo
// must store the stage before AddedTodayProgress reads it.
void Com::NextEnemy(Action callBack0, int64_t stageNo0, bool isMugen) {
  Chara* enemy = _nowEnemy.get();
  if (!enemy) return;
  // 1.
  Update_TxtHpHosei("");
  _isMugen = isMugen;
  ++_ResetRandomMotionCount;
  if (GameObject* b = _BtnRetireBoss.get()) b->SetActive(false);
  // 2.
  if (stageNo0 > 0) SaveLocalInt(_stageNo_str, stageNo0);
  // 3.
  int64_t base = _mugenStageNo > 0 ? _mugenStageNo : LoadLocalInt(_stageNo_str, 0);
  bool wasBoss = _isBoss;
  _isBoss = base % 10 == 0;
  if (GameObject* b = _BtnMugenDungeon.get()) b->SetActive(!_isBoss);
  // 4.
  if (wasBoss || _isBoss) SetGameBg();
  // 5.
  enemy->_lv = base;
  enemy->_hp_max = GetEnemyBaseHp(base, _isBoss);
  if (_isBoss) {
    ++_hpGaugeAnimeCount;
    SetGauge(_EnemyHpGauge.get(), 0);
    SetGauge(_EnemyHpGauge_red.get(), 0);
  }
  // Cleared for every enemy, because the step after the entrance tests only this value and would
  // otherwise apply a former boss's decay to an ordinary enemy.
  _gensuiHp = 0;
  // Keeps the base hit points; the difficulty factor below is applied to this number, not to an
  // already scaled one.
  int64_t H = enemy->_hp_max;
  // 6.
  ChangeEnemyAvatar();
  CharaReset(enemy);
  _isBootEnemy = true;
  // 7. The start step; the after-entrance step runs the boss decay and then callBack0.
  Ref<Chara> enemyRef(enemy);
  auto afterEntrance = [this, enemyRef, callBack0] {
    Chara* e = enemyRef.get();
    if (!e) return;
    e->_isNoDmgMotion = false;
    // Until this point EnemyDead returns early for an enemy that follows a defeated one, so it
    // cannot be beaten while still running in.
    e->_isDead = false;
    if (_isBoss) {
      int64_t p = LoadLocalInt(_bossGensui_str, 0);
      if (p > 0) _gensuiHp = GetGensuiHp(p, e->_hp_max);
    }
    if (_gensuiHp > 0) {
      if (_state == "game" && _UI && _UI->ActiveInHierarchy()) {
        // The percentage in the text stops at 50: a stored 70 is shown as 50%. The damage itself
        // was computed from the stored value.
        int64_t p = std::min<int64_t>(LoadLocalInt(_bossGensui_str, 0), 50);
        std::string ps = std::to_string(p);
        AddAnimeMoveTxt(_isE ? "<color=#F80>HP decay damage " + ps + "%!</color>"
                             : "<color=#F80>減衰ダメージ" + ps + "%!\n" + AddComma(_gensuiHp) + "DMG</color>",
                        0, 0, 50, 3);
        DamageEnemy(_gensuiHp, {.isGensui = true});
        SE_gensui();
        EffectGensui(nullptr, 0.8f, false, 1.2f);
      }
      // Dropped even when the game screen was not showing, so the decay is not held over for
      // later.
      _gensuiHp = 0;
    }
    if (callBack0) callBack0();
  };
  auto start = [this, afterEntrance] {
    _isBootEnemy = false;
    OpAnime(afterEntrance);
  };
  // 8.
  if (_isBoss) {
    if (Camera* cam = _camera3D.get()) cam->backgroundColor = GetColor16("#FFE551");
    if (GameObject* b = _BtnBoss.get()) b->SetActive(false);
    if (GameObject* b = _BtnRetireBoss.get()) b->SetActive(true);
    // The boss stays hidden during the warning; the timer below shows it again just before its
    // entrance starts.
    enemy->gameObject()->SetActive(false);
    SE_boss_start();
    if (GameObject* w = _BossWarning.get()) {
      Transform* wt = &w->transform();
      w->SetActive(true);
      DOKill(wt);
      Vec3 sc = wt->LocalScale();
      // The banner starts flat and keeps its width. It unfolds by 0.3 s and folds away from 0.9 to
      // 1.4 s, so it is still visible when the boss starts to enter at 0.8 s.
      wt->SetLocalScale({sc.x, 0, sc.z});
      DOScaleY(wt, 1, 0.3f).SetEase(Ease::OutExpo);
      if (Transform* img = wt->Find("ImgBoss")) {
        DOKill(img);
        img->SetLocalScale({0, 0, 0});
        DOScale(img, 1.0f, 0.8f).SetEase(Ease::OutElastic).SetDelay(0.2f);
      }
      DOScaleY(wt, 0, 0.5f).SetEase(Ease::OutExpo).SetDelay(0.9f);
    }
    SE_horagai();
    if (_state == "game") StopBGM();
    _isWarning = true;
    int32_t c = _nowBootEnemyCount;
    SetTimeout(
        [this, c, enemyRef, start] {
          // Skips the entrance if the fight has changed during the warning. The inner timer starts
          // the time limit and the music another 0.8 s later, 1.6 s after the warning began.
          if (!_isBoss || _nowBootEnemyCount != c) return;
          if (Chara* e = enemyRef.get()) e->gameObject()->SetActive(true);
          start();
          PushInOnBoss();
          SetTimeout(
              [this] {
                if (!_isBoss) return;
                _isWarning = false;
                StartBossLimit(false);
                if (_state == "game") BGM_game(false);
              },
              0.8f);
        },
        0.8f);
  } else {
    _isWarning = false;
    if (_state == "game") BGM_game(false);
    if (Camera* cam = _camera3D.get()) cam->backgroundColor = GetColor16("#2AE1FF");
    if (Text* t = _LimitTimeTxt_txt.get()) t->gameObject()->SetActive(false);
    ClearCountDown();
    start();
  }
  // 9.
  _nowEnemyKaihiRate = GetKaihiRate();
  // 10.
  float f = DrawEnemyDifficultyFactor(engine().random, base, _isBoss, _isMugen, _stageData && _stageData->_isJuel,
                                      _stageData && _stageData->_isTakara);
  EnemyHp hp = ApplyEnemyDifficulty(H, f);
  enemy->_hp = enemy->_hp_max = hp.hpMax;
  _enemyDifficulty = hp.enemyDifficulty;
  // 11.
  _HPx_tw0.Kill();
  _HPx_tw.Kill();
  if (_enemyDifficulty > 1) {
    bool boss = _isBoss;
    std::string factor = AddZeroSyousuu(_enemyDifficulty, 1);
    auto show = [this, boss, factor] {
      _HPx_tw = SetTimeout([this, factor] { Update_TxtHpHosei("HPx" + factor); }, boss ? 0.0f : 0.3f);
      AddAnimeMoveTxt("<size=14><color=#FFF>HP</color><color=#FF0>x" + factor + "</size></size>", 0, 100, 180,
                      boss ? 3.5f : 3.0f, 0, nullptr, true);
    };
    if (boss) _HPx_tw0 = SetTimeout(show, 1.0f);
    else show();
  }
}

void Com::OpAnime(Action callBack) {
  Chara* enemy = _nowEnemy.get();
  if (!enemy) return;
  // 1.
  _isOpEnemy = true;
  if (Text* t = _EnemyHpTxt.get()) t->text.clear();
  // 2.
  float goal = enemy->_hp_max > 0 ? static_cast<float>(enemy->_hp) / static_cast<float>(enemy->_hp_max) : 0.0f;
  Ref<Chara> enemyRef(enemy);
  auto value = std::make_shared<float>(0.0f);
  engine()
      .tweens
      .To([value] { return *value; },
          [this, value, goal, enemyRef](float v) {
            *value = v;
            SetGauge(_EnemyHpGauge.get(), v);
            SetGauge(_EnemyHpGauge_red.get(), v);
            // The number stays blank while the gauge moves and is written once, when the tween
            // delivers its end value.
            if (v == goal)
              if (Chara* e = enemyRef.get()) UpdateHpTxt(CastLong(static_cast<float>(e->_hp) * v));
          },
          goal, 0.8f)
      .SetTarget(enemy);
  // 3.
  PlayEnemyMotion("idle", 0.3f);
  Transform* et = &enemy->transform();
  DOKill(et);
  et->SetLocalScale(Vec3::One());
  et->SetPosition({0, -1, 10.4f});
  // The stopping place follows the figure's offset: 0.5 for most figures, 1.3 for those with an
  // offset of 0.8. The run takes 0.7 s after a 0.1 s delay and so ends together with the 0.8 s
  // gauge.
  enemy->_defo_z = enemy->_posHosei_z + 0.5f;
  // 4.
  DOMoveZ(et, enemy->_defo_z, 0.7f)
      .SetDelay(0.1f)
      .SetEase(Ease::InQuad)
      .OnStart([this] { PlayEnemyMotion("run", 0.1f); })
      .OnComplete([this, callBack] {
        ResetRandomMotion(true, true, nullptr, -1, false);
        _isOpEnemy = false;
        if (callBack) callBack();
      });
}

void Com::UpdateStageNo(int64_t addProgress, int64_t forceSaveStage, bool isDead) {
  // 1.
  if (forceSaveStage <= 0) SaveLocalInt(_stageNo_str, SaturatingAdd(LoadLocalInt(_stageNo_str, 0), addProgress));
  else SaveLocalInt(_stageNo_str, forceSaveStage);
  // 2.
  AddedTodayProgress();
  SendRanking(false);
  // 3.
  int64_t n = _mugenStageNo > 0 ? _mugenStageNo : LoadLocalInt(_stageNo_str, 0);
  // The text is built now and only its display waits a second after a defeat, so later changes to
  // the stage do not alter it.
  std::string label = std::string(_isE ? _STAGE_en : _STAGE_jp) + AddComma(n);
  auto set = [this, label] {
    if (Text* t = _stageName_txt.get()) t->text = label;
  };
  if (isDead) SetTimeout(set, 1.0f);
  else set();
}

void Com::UpdateStageNoLang() {
  Text* t = _stageName_txt.get();
  if (!t) return;
  // _isE must already hold the new language, since the other prefix is the one searched for. Only
  // the prefix is exchanged; the number stays.
  std::string_view from = _isE ? _STAGE_jp : _STAGE_en, to = _isE ? _STAGE_en : _STAGE_jp;
  for (size_t at = t->text.find(from); at != std::string::npos; at = t->text.find(from, at + to.size()))
    t->text.replace(at, from.size(), to);
}

void Com::AddedTodayProgress() {
  SaveBatch batch(*this);  // the date, its start, the progress and the day's ranking line
  std::string today = GetYMD(true);
  int64_t progress = 0;
  // The first call of a day makes the current stage the starting point with progress 0. If that
  // was 121, a later call at stage 125 stores 4.
  if (today != LoadLocal(_todaysProgressDate_str)) {
    SaveLocal(_todaysProgressDate_str, today);
    SaveLocalInt(_todayStart_str, LoadLocalInt(_stageNo_str, 0));
  } else {
    progress = SaturatingSub(LoadLocalInt(_stageNo_str, 0), LoadLocalInt(_todayStart_str, 0));
  }
  SaveLocalInt(_todaysProgress_str, progress);
  SaveLocalRanking(today, progress);
}

}  // namespace qv
