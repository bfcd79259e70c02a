// The dungeon's jumps: a row's try button (coins for rows 2..6, the gem jump's number input for
// row 1) and the jump itself into the boss fight of the target stage.
#include <charconv>
#include <string>

#include "battle/com.h"
#include "core/numbers.h"
#include "growth/mugen_math.h"

namespace qv {

namespace {

// An accepted gem-jump entry: a 32-bit integer above 0, digits only (no "." or sign).
bool ParseJump(const std::string& s, int64_t* n) {
  if (!Com::IsInt(s) || s.find('.') != std::string::npos) return false;
  int32_t v = 0;
  std::from_chars(s.data(), s.data() + s.size(), v);
  *n = v;
  return v > 0;
}

}  // namespace

void Com::OnBtnMugenTry(int id) {
  if (id >= 2 && id <= kMugenRowLen) {
    const int64_t price = GetMugenPrice(id);
    const int64_t coins = LoadCoin();
    if (coins < price) {
      showNotEnoughCoin(price, coins);
      return;
    }
    SaveBatch batch(*this);  // the price and the jump's start
    AddCoin(-price, true);
    UpdateCoinTxt(-1);
    showDialogMugenStart(id, false,
                         SaturatingAdd(LoadLocalInt(_stageNo_str, 0), _mugenStages[static_cast<size_t>(id - 1)]));
    return;
  }
  if (id != 1) return;
  if (LoadGem() < 1) {
    SE_btn_cancel();
    ShowDialogGemNotEnough(nullptr, [this] { ShowDialogGemAdd(); });
    return;
  }
  SE_btn();
  InitInputField(
      std::to_string(LoadLocalInt(_mugenInputStage_str, 1000)),
      [this](const std::string& s) {
        int64_t n;
        if (!ParseJump(s, &n)) return false;
        SaveLocalInt(_mugenInputStage_str, n);
        return true;
      },
      [this](const std::string& s) {
        int64_t n;
        if (!ParseJump(s, &n)) return;  // the input dialog only passes what the predicate took
        // Exact ceiling: single precision would misjudge counts above 2^24.
        const int64_t gems = GetMugenGemCost(n);
        if (LoadGem() < gems) {  // the dialog's limit came from the balance when it opened
          ShowDialogGemNotEnough(nullptr, [this] { ShowDialogGemAdd(); });
          return;
        }
        SaveBatch batch(*this);  // the price and the jump's start
        AddGem(-gems, 0);
        UpdateCoinTxt(-1);
        showDialogMugenStart(1, true, SaturatingAdd(LoadLocalInt(_stageNo_str, 0), n));
      });
}

void Com::showDialogMugenStart(int /*i*/, bool /*isGem*/, int64_t stageNo) { tryMugen(stageNo); }

void Com::tryMugen(int64_t tryStageNo) {
  SaveBatch batch(*this);
  // 1.
  if (GameObject* panel = _Mugen.get()) panel->SetActive(false);
  _state = _state2 = "game";
  ShowGame();
  ClearCountDown();
  if (Text* t = _LimitTimeTxt_txt.get()) t->gameObject()->SetActive(false);
  CancelContinue();
  AddLocal(_StartMugen_str, 1);
  ResetTab();
  EnemyDead(true);
  // 2. - 3.
  _mugenStageNo = GetMugenTargetStage(tryStageNo, 0);
  NextEnemy(nullptr, -1, true);
  UpdateStageNo(0, -1, false);
}

}  // namespace qv
