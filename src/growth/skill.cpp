// Skills on the game screen: prices and strengths over the stored levels, the six buttons with
// their cool-down and run captions, the one-second tick, every answer to a press, the bomb and
// the five 30-second boosts with their end actions, and the drink's heal.
#include <algorithm>
#include <limits>

#include "battle/chara.h"
#include "battle/com.h"
#include "growth/skill_math.h"
#include "platform/tween/shortcuts.h"

namespace qv {

namespace {

// Offsets of the press messages from their button, by button.
constexpr std::array<int, kSkillButtonLen> kMsgDx = {20, 10, 5, -5, -10, -20};

// The run counter of timed button b (1..5); null for the bomb.
int* RunCounter(SkillState& s, int b) {
  // Returns a pointer so that the tick can lower the counter in place. Counter values from 0 up
  // mean the skill is running, and -1 means it is not.
  switch (b) {
    case 1: return &s._limit_autoTap;
    case 2: return &s._limit_powUp;
    case 3: return &s._limit_critical;
    case 4: return &s._limit_autoSpeedUp;
    case 5: return &s._limit_coin;
    default: return nullptr;
  }
}

// Limits the 64-bit difference before narrowing it; a clock that was changed could otherwise give
// a count that wraps.
int32_t ClampSec(int64_t sec) {
  return static_cast<int32_t>(std::clamp<int64_t>(sec, 0, std::numeric_limits<int32_t>::max()));
}

}  // namespace

int64_t Com::GetSkillPrice(int i, int64_t lv0) {
  // Here a level of 0 asks for the stored one, while the strength getters below use -1 for that
  // and accept 0 as a real level.
  return rules::GetSkillPrice(i, lv0 != 0 ? lv0 : LoadLocalInt(Key(_skillLv_str, i), 0));
}

std::string Com::GetSkillNames(int i) { return rules::GetSkillNames(i, _isE); }

float Com::GetPowUpSkill(int64_t lv) {
  // Save keys count skills from 1 and buttons from 0, so key 3 belongs to button 2.
  return rules::GetPowUpSkill(lv == -1 ? LoadLocalInt(Key(_skillLv_str, 3), 0) : lv);
}
int64_t Com::GetCriticalUpSkill(int64_t lv) {
  return rules::GetCriticalUpSkill(lv == -1 ? LoadLocalInt(Key(_skillLv_str, 4), 0) : lv);
}
float Com::GetAutoSpeedUpSkill(int64_t lv) {
  return rules::GetAutoSpeedUpSkill(lv == -1 ? LoadLocalInt(Key(_skillLv_str, 5), 0) : lv);
}
float Com::GetCoinAtkRate(int64_t lv) {
  return rules::GetCoinAtkRate(lv == -1 ? LoadLocalInt(Key(_skillLv_str, 6), 0) : lv);
}

bool Com::isSkillTimeOk(int i) {
  return rules::isSkillTimeOk(i, LoadLocalInt(Key(_skillLastTime_str, i + 1), 0), GetUnixTime());
}

// The end action of button 1 doubles as the running flag: firing the skill fills the slot and
// UpdateSkillBtns empties it when the run is over.
bool Com::IsAutoTapRunning() const { return static_cast<bool>(_autoSkillEndCallBacks[1]); }

void Com::DrawSkillBtnGet(int b, const char* caption) {
  if (b < 0 || b >= kSkillButtonLen) return;
  const auto k = static_cast<size_t>(b);
  if (GameObject* btn = _BtnSkills[k].get()) {
    if (Transform* icon = btn->transform().Find("Icon")) icon->gameObject()->SetActive(true);
    if (Transform* q = btn->transform().Find("Question")) q->gameObject()->SetActive(false);
  }
  if (Text* t = _BtnSkillTxts[k].get()) t->text = caption;
}

// Can run more than once: the handlers are bound only the first time, while the button faces are
// redrawn from the stored levels and the tick is restarted.
void Com::InitSkill() {
  _atkRate = 1;
  _coinAtkRate = 0;
  _criticalAddRate = 0;
  if (!_isInitSkill) {
    _isInitSkill = true;
    for (int b = 0; b < kSkillButtonLen; ++b)
      Btn(_BtnSkillBtns[static_cast<size_t>(b)].get(), [this, b] { OnBtnSkill(b); });
  }
  for (int b = 0; b < kSkillButtonLen; ++b) {
    const auto k = static_cast<size_t>(b);
    const bool isGet = LoadLocalInt(Key(_skillLv_str, b + 1), 0) > 0;
    if (isGet) {
      DrawSkillBtnGet(b, "OK!");
    } else if (GameObject* btn = _BtnSkills[k].get()) {
      if (Transform* icon = btn->transform().Find("Icon")) icon->gameObject()->SetActive(false);
      if (Transform* q = btn->transform().Find("Question")) q->gameObject()->SetActive(true);
      if (Text* t = _BtnSkillTxts[k].get()) t->text.clear();
    }
    SetActive(_gameSkillBtn_bgs[k], isGet);
  }
  UpdateSkillBtns(true);
  // The old tick must end first, or two of them would each take a second off the counters.
  EndInterval(_skillInterval);
  _skillInterval = SetInterval([this] { UpdateSkillBtns(true); }, 1);
}

// Draws the captions and ends the runs that are over. With isInterval set it first takes one
// second off each run counter, and b0 from 0 up limits the drawing to that button. A counter of 30
// reaches 0 on the 30th tick, still counts as running, and drops to -1 on the next, which fires
// the end action.
void Com::UpdateSkillBtns(bool isInterval, int b0) {
  // 1.
  if (isInterval && !_isDead)
    for (int b = 1; b < kSkillButtonLen; ++b) {
      int* c = RunCounter(*this, b);
      *c = std::max(*c - 1, -1);
    }
  // Copies the counters so the loop below can read them by button. Entry 0 is left alone, as the
  // bomb has no run time.
  for (int b = 1; b < kSkillButtonLen; ++b) nowDoLimitArray[static_cast<size_t>(b)] = *RunCounter(*this, b);
  // 2.
  const int64_t now = GetUnixTime();
  for (int b = 0; b < kSkillButtonLen; ++b) {
    if (b0 >= 0 && b != b0) continue;
    // Skips a skill without a level, which keeps the empty caption set by InitSkill.
    if (LoadLocalInt(Key(_skillLv_str, b + 1), 0) <= 0) continue;
    const auto k = static_cast<size_t>(b);
    const int64_t sec = GetSkillCoolDownSec(b, LoadLocalInt(Key(_skillLastTime_str, b + 1), 0), now);
    SetActive(_gameSkillBtn_bgs[k], sec <= 0);
    const int run = nowDoLimitArray[k];
    std::string caption = sec <= 0 ? "<color=#FF0>GO!</color>" : GetSecToHMS(ClampSec(sec));
    // A running boost shows its remaining time in green instead of its cool-down.
    if (b >= 1 && run >= 0) caption = "<color=#8F8>" + GetSecToHMS(run) + "</color>";
    if (Text* t = _BtnSkillTxts[k].get()) t->text = caption;
    if (run < 0 && _autoSkillEndCallBacks[k]) {
      // The action is moved out and its slot emptied before the call, so it runs once and
      // IsAutoTapRunning is already false while it works.
      auto end = std::move(_autoSkillEndCallBacks[k]);
      _autoSkillEndCallBacks[k] = nullptr;
      end();
    }
  }
}

// Answers a press with either a refusal, which changes no skill state, or the skill itself. Level
// and time are stored under key b + 1.
void Com::OnBtnSkill(int b) {
  if (b < 0 || b >= kSkillButtonLen) return;
  const auto k = static_cast<size_t>(b);
  const int64_t lv = LoadLocalInt(Key(_skillLv_str, b + 1), 0);
  Transform* bt = _BtnSkillBtns_t[k].get();
  // The message lives on another layer, so the button's world position is converted to that
  // layer's own space. Without the layer the button's local position is used.
  auto message = [&](const std::string& msg) {
    Vec3 p{};
    if (bt) {
      Transform* layer = _CanvasUIAnimeTxt_t.get();
      p = layer ? layer->InverseTransformPoint(bt->Position()) : bt->LocalPosition();
    }
    AddAnimeMoveTxt(msg, static_cast<int>(p.x) + kMsgDx[k], static_cast<int>(p.y) + 120, 77, 3);
  };

  // 1. - 4. Refusals.
  const char* refusal = nullptr;
  const Chara* enemy = _nowEnemy.get();
  const int* counter = RunCounter(*this, b);
  // The first reason that fits wins, so a boost that is both running and charging says "Doing".
  // Only the bomb needs an enemy that can be hit; the boosts can start without one.
  if (lv < 1) refusal = _isE ? "NoSkill" : "スキル無し";
  else if (counter && *counter >= 0) refusal = _isE ? "Doing" : "発動中..";
  else if (!isSkillTimeOk(b)) refusal = _isE ? "Charging" : "チャージ中";
  else if (b == 0 && (_isWarning || _isOpEnemy || !enemy || enemy->_hp < 1 || enemy->_isNoDmgMotion || enemy->_isDead))
    refusal = _isE ? "WaitEnemy" : "敵待ち";
  if (refusal) {
    message(std::string("<size=12><color=#FFFFFF>") + refusal + "</color></font>");
    if (GameObject* btn = _BtnSkills[k].get())
      if (Transform* cover = btn->transform().Find("CoverGray")) {
        cover->gameObject()->SetActive(true);
        if (Image* img = cover->gameObject()->GetComponent<Image>()) {
          // Stops a fade still going from an earlier press, which would otherwise fight with the
          // new one over the colour.
          DOKill(img);
          img->color = {0, 0, 0, 0.7f};
          DOColor(img, Color::Clear(), 0.4f).SetEase(Ease::Linear);
        }
      }
    SE_btn_cancel();
    return;
  }

  // 5. The skill fires.
  message(std::string("<size=12>") + (_isE ? "Skill activation" : "スキル発動") + "</font>");
  if (bt) {
    DOKill(bt);
    bt->SetLocalScale(Vec3::One() * 1.5f);
    DOScale(bt, 1, 0.3f);
  }
  if (b >= 1) SE_skillSpeed();
  // A 30-second skill: its counter, its banner and its end action.
  auto run = [&](int* limit, Action end) {
    *limit = kSkillRunSec;
    AddAnimeMoveTxt(
        std::string("<size=20><color=#FF0>") + (_isE ? kSkillFireNamesEn[k] : kSkillFireNamesJp[k]) + "</color></size>",
        0, 0, 100, 2, 0, nullptr, true);
    _autoSkillEndCallBacks[k] = [this, k, end = std::move(end)] {
      end();
      SetActive(_gameSkillBtn_bgs[k], false);
    };
  };
  switch (b) {
    case 0:
      // The bomb hits at once and sets no counter or end action, so only its cool-down follows.
      DamageEnemy(GetDmgSuperAtk(-1, -1, true), {.isAuto = true, .isSuper = true, .lastShootTime = -1});
      EffectBom();
      SetActive(_gameSkillBtn_bgs[k], false);
      break;
    case 1: {
      // Turns the number of taps and the tap power into damage per step and the time between
      // steps. Both are fixed at the press, so a later change in tap power does not affect this
      // run.
      const AutoTapStep step = GetAutoTapStep(GetAutoTapCount(lv), GetTapPow(true, -1, false));
      if (GameObject* f = _SkillFinger.get()) {
        Transform* ft = &f->transform();
        DOKill(ft);
        ft->SetLocalScale({0.6f, 1, 0});
        ft->SetLocalPosition({-333, 100, 0});
        DOLocalMoveX(ft, 333, 0.1f).SetEase(Ease::InOutQuad).SetLoops(-1, LoopType::Yoyo);
        f->SetActive(true);
      }
      // Ends any earlier finger timer before its handle is overwritten, as it could not be stopped
      // afterwards.
      EndInterval(_skillFingerUpdate);
      const int64_t pow = step.pow;
      _skillFingerUpdate = SetInterval(
          [this, pow] {
            // Brings the finger back if something hid it during the run, though not while the
            // player is dead.
            if (GameObject* f = _SkillFinger.get(); f && !f->ActiveSelf() && !_isDead) f->SetActive(true);
            DamageEnemy(pow, {.lastShootTime = -1});
          },
          step.interval);
      SE_skillSpeed2();
      run(&_limit_autoTap, [this] {
        if (GameObject* f = _SkillFinger.get()) {
          DOKill(&f->transform());
          f->SetActive(false);
        }
        EndInterval(_skillFingerUpdate);
      });
      break;
    }
    case 2:
      _atkRate = GetPowUpSkill(-1);
      run(&_limit_powUp, [this] { _atkRate = 0; });
      break;
    case 3:
      // Turns percent into a fraction: 25 becomes 0.25.
      _criticalAddRate = static_cast<float>(GetCriticalUpSkill(lv)) / 100.0f;
      run(&_limit_critical, [this] { _criticalAddRate = 0; });
      break;
    case 4:
      SE_skillSpeed2();
      _autoSpeedRate = GetAutoSpeedUpSkill(lv);
      UpdateTeamKasoku();
      run(&_limit_autoSpeedUp, [this] { _autoSpeedRate = 1; });
      break;
    case 5:
      SE_zakuzakuStart();
      _coinAtkRate = GetCoinAtkRate(lv);
      run(&_limit_coin, [this] { _coinAtkRate = 0; });
      break;
  }
  // 6.
  if (b >= 1)
    if (Text* t = _BtnSkillTxts[k].get()) t->text = "30";
  // Saved before the redraw below, which reads this time back to work out the cool-down.
  SaveLocalInt(Key(_skillLastTime_str, b + 1), GetSkillFireLastTime(b, GetUnixTime()));
  // Passing false redraws the button without taking a second off the counter just set to 30.
  UpdateSkillBtns(false, b);
}

// Makes each learned skill ready by moving its last use into the past. Run counters are not
// touched, so boosts that are running carry on.
void Com::HealSkill() {
  const int64_t now = GetUnixTime();
  for (int b = 0; b < kSkillButtonLen; ++b) {
    if (LoadLocalInt(Key(_skillLv_str, b + 1), 0) <= 0) continue;
    SaveLocalInt(Key(_skillLastTime_str, b + 1), now - kSkillReadyBackSec);
    // The animation starts later, so it holds a Ref and checks it again before shrinking the
    // button.
    Ref<Transform> t = _BtnSkillBtns_t[static_cast<size_t>(b)];
    if (!t) continue;
    DOScale(t.get(), 1.8f, 0.11f)
        .SetEase(Ease::OutQuad)
        .SetDelay(0.07f * static_cast<float>(b))
        .OnStart([this, b] {
          const auto k = static_cast<size_t>(b);
          if (Text* c = _BtnSkillTxts[k].get()) c->text = "<color=#FF0>GO!</color>";
          SetActive(_gameSkillBtn_bgs[k], true);
        })
        .OnComplete([t] {
          if (Transform* p = t.get()) DOScale(p, 1, 0.3f).SetEase(Ease::OutQuad);
        });
  }
}

void Com::UpdateSkillGameLang() {
  // Expects _isE to hold the new language already, so the text to replace is that of the other
  // one.
  const std::string from = _isE ? "未取得" : "NotYet", to = _isE ? "NotYet" : "未取得";
  for (auto& r : _BtnSkillTxts)
    if (Text* t = r.get())
      for (size_t at = t->text.find(from); at != std::string::npos; at = t->text.find(from, at + to.size()))
        t->text.replace(at, from.size(), to);
}

}  // namespace qv
