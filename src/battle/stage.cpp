// Stages and enemies on the controller: the look of a stage's enemy, coin values, goal stages,
// the waiting boss and the battle background. The arithmetic is in battle/battle_math.h.
#include "battle/battle_math.h"
#include "battle/com.h"
#include "battle/stage_enemy.h"

namespace qv {

// Draws the look for a stage from the current boss and mode flags, so _isBoss and _isMugen must be
// set before the call.
std::shared_ptr<StageData> Com::GetNowStageEnemy(int64_t stageNo) {
  bool showed = false;
  auto look = rules::GetNowStageEnemy(stageNo, _isBoss, _isMugen, LoadLocalInt(_realBossStage_str, 0),
                                      LoadLocalInt(_boostItem1_str, 0), _bossDataArray, engine().random, &showed);
  // The flag is only ever raised here; a draw that shows no boss leaves an earlier true in place.
  if (showed) _isShowedBoss = true;
  return look;
}

int64_t Com::GetSelectStageCoin(int64_t stageNo, bool isBoss) {
  return rules::GetSelectStageCoin(stageNo, isBoss, LoadLocalInt(_winCoinRate_str, 0));
}

// A stage of 0 or less stands for the saved stage.
int64_t Com::GetNowStageCoin(bool isBoss, int64_t stageNo0) {
  return GetSelectStageCoin(stageNo0 <= 0 ? LoadLocalInt(_stageNo_str, 0) : stageNo0, isBoss);
}

// Each goal has its own save key, where 1 means cleared. The rules code reaches the store only
// through these two callbacks.
std::array<int64_t, 2> Com::checkClearRewardStage(int64_t stageNo, bool isSave) {
  return rules::checkClearRewardStage(
      stageNo, isSave, _clearRewardStageArray_i,
      [this](int64_t g) { return LoadLocalLong(Key(_rewardStage, g), 0) == 1; },
      [this](int64_t g) { SaveLocalLong(Key(_rewardStage, g), 1); });
}

bool Com::IsWaitBoss() { return LoadLocalInt(_waitBossStage_str, 0) > 0; }

void Com::SetGameBg() {
  Image* bg = _bgGameImg.get();
  if (!bg) return;
  // Removes the tint a previous boss stage may have left.
  bg->color = Color::White();
  int64_t n = _mugenStageNo >= 1 ? _mugenStageNo : LoadLocalInt(_stageNo_str, 0);
  const std::vector<std::string>* pictures = &_bgGameSpriteArray;
  if (_isBoss) {
    int64_t k = LoadLocalInt(_allClearBossStage_str, 0);
    // Above stage 300 an odd count selects the boss pictures, tinted only when it also leaves 1 on
    // division by 5: 1, 11 and 21 are tinted, 3 is not. Other bosses get the ordinary pictures
    // with the tint.
    if (n > 300 && k % 2 == 1) {
      pictures = &_bgGameSpriteArray_boss;
      if (k % 5 == 1) bg->color = _boss_bgGameImg_color;
    } else {
      bg->color = _boss_bgGameImg_color;
    }
  }
  // Also prevents a division by zero in the index below.
  if (pictures->empty()) return;
  int64_t count = static_cast<int64_t>(pictures->size());
  // The picture changes every ten stages and then repeats: with 5 pictures, stages 120 to 129 give
  // 12 % 5, index 2.
  int64_t index = ((n / 10) % count + count) % count;  // a negative stage never indexes outside
  bg->sprite = (*pictures)[static_cast<size_t>(index)];
}

}  // namespace qv
