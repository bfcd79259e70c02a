// The loading panel: an overlay that, while it is still the newest one after its time limit,
// closes itself and runs its continuation; its text shows the next goal or a hint.
#include "battle/com.h"

namespace qv {

namespace {
struct Hint {
  const char *en, *jp;
};
constexpr Hint kHints[] = {
    {"You can fight the boss every 10 stages!", "10ステージごとにボスと戦えるよ！"},
    {"Let's level up your team!", "チームをレベルアップしよう！"},
    {"Let's level up the tap power!", "タップ力をレベルアップしよう！"},
    {"Great damage to the boss with the skill bomb!", "スキルのボムでボスに大ダメージ！"},
    {"Let's use your skills to defeat the boss!", "スキルを駆使してボスを倒そう！"},
    {"Power up at the shop for strong enemies!", "どうしても強い敵にはショップでパワーアップ！"},
    {"Challenge the ranking in the skipping class!", "飛び級でランキングに挑戦！"},
    {"There is also a skill to earn <sprite=1>!", "<sprite=1>が稼げるスキルもあるよ！"},
    {"Chance to rank in depending on what you buy at the shop and what rare rate you get!",
     "ショップで何を買い、どのレア率になるかでランクインのチャンス！"},
    {"For bosses with a high parry rate and cannot be hit, raise the hit rate at the shop and challenge!",
     "回避率が高くて、攻撃が当たらないボスには、ショップで回避率を上げていどもう！"},
    {"You can see various statuses from the setting of the upper right gear.\n\nCheck your goals from time to time!",
     "右上歯車の設定から色んなステータスを見れるよ。\n\n自分なりの目標をときどき確認しよう！"},
    {"Hint：If you defeat the treasure chest or the jewel enemy, you will get a <color=#FF0>golden egg</color> that "
     "<sprite=0><color=#FF0>x2 in the video!</color>",
     "ヒント：宝箱や宝石キャラを倒すと、<color=#FF0>動画で<sprite=0>が2倍</color>になる<color=#FF0>金の卵</"
     "color>をゲット！"},
};
// Zero-based position of the golden-egg hint, the last of the twelve entries. Adding or moving
// entries in kHints means updating this number too.
constexpr int kGoldenEgg = 11;
}  // namespace

// A negative stage number selects the saved stage; 0 is used as given.
std::string Com::GetGoalLoadingStr(int64_t stageNo) {
  if (stageNo < 0) stageNo = LoadLocalInt(_stageNo_str, 0);
  // Element 1 of the result is the next goal. Passing false keeps this a plain lookup, so drawing
  // the panel never marks a goal as cleared.
  int64_t next = checkClearRewardStage(stageNo, false)[1];
  if (_isE)
    return "NextGoal\nStage <color=#FFF>" + AddComma(next, false, false, false) +
           "</color>\n\nNow\nStage <color=#FFF>" + AddComma(stageNo, false, false, false) + "</color>";
  return "次のゴール\nステージ <color=#FFF>" + AddComma(next, false, false, true) +
         "</color>\n\n現在\nステージ <color=#FFF>" + AddComma(stageNo, false, false, true) + "</color>";
}

void Com::SetLoadingTxt() {
  std::string goal = GetGoalLoadingStr(LoadLocalInt(_stageNo_str, 0));
  // The table size is passed as an exclusive upper bound, so the index stays within the table when
  // hints are added.
  const Hint& h = kHints[engine().random.Range(0, static_cast<int32_t>(std::size(kHints)))];
  // The golden-egg hint carries its own prefix: drawn here it must not read "Hint：Hint：".
  const std::string prefix = _isE ? "Hint：" : "ヒント：";
  const std::string drawn = _isE ? h.en : h.jp;
  std::string hint = drawn.rfind(prefix, 0) == 0 ? drawn : prefix + drawn;
  const Hint& egg = kHints[kGoldenEgg];
  std::string eggHint = _isE ? egg.en : egg.jp;  // carries its own "Hint：" prefix
  int64_t d = LoadLocalInt(_playDayCount_str, 0);
  auto& rng = engine().random;
  std::string choice;
  // From play day 11 both draws must succeed for a hint, 2/7 times 2/4, which makes 1/7. The goal
  // is shown the other 6/7 of the time.
  if (d >= 11) {
    bool a = rng.Range(0, 7) < 2;
    bool b = rng.Range(0, 4) < 2;
    choice = a && b ? hint : goal;
  } else if (d >= 6) {
    choice = rng.Range(0, 4) < 2 ? hint : goal;
  } else if (d >= 4) {
    // Days 4 and 5 show the goal one time in three, the hint otherwise.
    choice = rng.Range(0, 3) == 1 ? goal : hint;
  } else {
    // Before day 4 the goal has a 1/16 chance. The second draw happens only when the first fails,
    // so the golden-egg hint gets 15/16 times 1/16, about 6%, and an ordinary hint the remaining
    // 88% or so.
    if (rng.Range(0, 16) == 1) choice = goal;
    else choice = rng.Range(0, 16) == 1 ? eggHint : hint;
  }
  if (Text* t = _loading_txt.get()) t->text = "\n<size=32>Loading..</size>\n\n<size=16>" + choice + "</size>\n\n";
}

// With endSec at 0 or below no timer is made: the panel stays until EndLoading is called, and
// callBack is not used.
void Com::ShowLoading(float endSec, Action callBack) {
  // Each showing takes a new number, and its timer acts only while that number is current. A later
  // ShowLoading therefore disarms the timers of earlier ones, even though their handle is
  // overwritten.
  int32_t g = ++_showLoadingCount;
  SetActive(_Loading, true);
  SetLoadingTxt();
  if (endSec > 0) {
    _ShowLoading_tween = SetTimeout(
        [this, g, callBack] {
          if (g != _showLoadingCount) return;
          ++_loadSkipCount;
          // The panel closes before the continuation runs, so a continuation that calls
          // ShowLoading again keeps its new panel.
          EndLoading();
          if (callBack) callBack();
        },
        endSec);
  }
}

void Com::EndLoading() {
  SetActive(_Loading, false);
  // Closing early kills the pending timer, and its continuation is dropped with it. The check on
  // the cancel overlay below also runs only in this case.
  if (_ShowLoading_tween.IsActive()) {
    _ShowLoading_tween.Kill();
    _ShowLoading_tween = {};
    // Return-reward characters on screen with neither of their dialogs open: the video-cancel
    // overlay stays reachable.
    bool dialogOpen = gameObject()->GetScene()->FindByName("DialogLoginBonuse") ||
                      gameObject()->GetScene()->FindByName("DialogLoginBonuseComp");
    if (_Celebration && _Celebration->ActiveInHierarchy() && !dialogOpen) SetActive(_CanvasCancel, true);
  }
}

}  // namespace qv
