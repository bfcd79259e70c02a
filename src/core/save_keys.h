// The catalogue of save keys: every key the game stores, as a named constant (the key's name
// with a leading underscore and "_str" appended), plus the prefixes of composed keys
// (prefix + decimal index without leading zeros, or "unlock_" + another key).
// Types and defaults are the readers' business; each key has exactly one kind.
#pragma once

#include <string>
#include <string_view>

namespace qv {

struct SaveKeys {
  // Progress and battle.
  static constexpr std::string_view _stageNo_str = "stageNo";
  static constexpr std::string_view _maxClearStage_str = "maxClearStage";
  static constexpr std::string_view _defeatedEnemy_str = "defeatedEnemy";
  static constexpr std::string_view _SkipClass_str = "SkipClass";
  static constexpr std::string_view _realBossStage_str = "realBossStage";
  static constexpr std::string_view _allClearBossStage_str = "allClearBossStage";
  static constexpr std::string_view _enemyBossKaihiLv_str = "enemyBossKaihiLv";
  static constexpr std::string_view _waitBossStage_str = "waitBossStage";
  static constexpr std::string_view _rewardStage = "rewardStage";  // + goal stage
  static constexpr std::string_view _tapCount_str = "tapCount";
  static constexpr std::string_view _hint_status_str = "hint_status";
  static constexpr std::string_view _hint_hitRate_str = "hint_hitRate";
  static constexpr std::string_view _continueCount_str = "continueCount";
  static constexpr std::string_view _totalTakaraCount_str = "totalTakaraCount";
  static constexpr std::string_view _boostItem1_str = "boostItem1";

  // Currencies and growth.
  static constexpr std::string_view _coin_str = "coin";
  static constexpr std::string_view _maxCoin_str = "maxCoin";
  static constexpr std::string_view _gem_str = "gem";
  static constexpr std::string_view _gem2_str = "gem2";
  static constexpr std::string_view _drink_str = "drink";
  static constexpr std::string_view _skillLv_str = "skillLv";              // + skill 0..6
  static constexpr std::string_view _skillLastTime_str = "skillLastTime";  // + skill 0..6
  static constexpr std::string_view _charaLv_str = "charaLv";              // + member 0..5
  static constexpr std::string_view _tapPowRate_str = "tapPowRate";
  static constexpr std::string_view _teamPowRate_str = "teamPowRate";
  static constexpr std::string_view _winCoinRate_str = "winCoinRate";
  static constexpr std::string_view _resumeCoinRate_str = "resumeCoinRate";
  static constexpr std::string_view _skillDmgRate_str = "skillDmgRate";
  static constexpr std::string_view _criticalDmgRate_str = "criticalDmgRate";
  static constexpr std::string_view _criticalRate_str = "criticalRate";
  static constexpr std::string_view _bossDmgRate_str = "bossDmgRate";
  static constexpr std::string_view _warpDmgRate_str = "warpDmgRate";
  static constexpr std::string_view _continueSpDmgRate_str = "continueSpDmgRate";
  static constexpr std::string_view _bossTimeAdd_str = "bossTimeAdd";
  static constexpr std::string_view _bossGensui_str = "bossGensui";
  static constexpr std::string_view _hitRate_str = "hitRate";
  static constexpr std::string_view _tensei_str = "tensei";
  static constexpr std::string_view _shopBuy_str = "shopBuy";  // + shop item index
  static constexpr std::string_view _buyCount_str = "buyCount";
  static constexpr std::string_view _unlock_str = "unlock_";  // + the item's count key
  static constexpr std::string_view _isUnlockMugen_str = "isUnlockMugen";
  static constexpr std::string_view _mugenInputStage_str = "mugenInputStage";
  static constexpr std::string_view _Dialog_MugenOpen_str = "Dialog_MugenOpen";
  static constexpr std::string_view _Dialog_HinShop_str = "Dialog_HinShop";
  static constexpr std::string_view _StartMugen_str = "StartMugen";
  static constexpr std::string_view _Skill_str = "Skill";  // "Skill" + i + "Lv"; never written
  static constexpr std::string_view _Lv_str = "Lv";

  // Identity, time and online services.
  static constexpr std::string_view _bootCount_str = "bootCount";
  static constexpr std::string_view _firstBootDate_str = "firstBootDate";
  static constexpr std::string_view _uid_str = "uid";
  static constexpr std::string_view _userName_str = "userName";
  static constexpr std::string_view _lang_str = "lang";
  static constexpr std::string_view _totalPlayTime_str = "totalPlayTime";
  static constexpr std::string_view _suspendStartSec_str = "suspendStartSec";
  static constexpr std::string_view _isResumeBonuseEnd_str = "isResumeBonuseEnd";
  // The latest device time the game has seen (Unix s): no suspend stamp is ever earlier.
  static constexpr std::string_view _latestDeviceSec_str = "latestDeviceSec";
  // The clocks read when "suspendStartSec" was stamped: the device time (Unix s, as it was, not
  // as guarded), the time since boot (s) and which boot ("": none read).
  static constexpr std::string_view _suspendDeviceSec_str = "suspendDeviceSec";
  static constexpr std::string_view _suspendSinceBootSec_str = "suspendSinceBootSec";
  static constexpr std::string_view _suspendBoot_str = "suspendBoot";
  static constexpr std::string_view _playDayCount_str = "playDayCount";
  static constexpr std::string_view _playDayCountDate_str = "playDayCountDate";
  static constexpr std::string_view _todaysProgressDate_str = "todaysProgressDate";
  static constexpr std::string_view _todayStart_str = "todayStart";
  static constexpr std::string_view _todaysProgress_str = "todaysProgress";
  static constexpr std::string_view _stageRanking_str = "stageRanking";
  static constexpr std::string_view _noticeOff_str = "noticeOff";
  static constexpr std::string_view _volBGM_str = "volBGM";
  static constexpr std::string_view _volSE_str = "volSE";
  static constexpr std::string_view _rewardRequest_str = "rewardRequest";
  static constexpr std::string_view _rewardGet_str = "rewardGet";
  static constexpr std::string_view _ShowRanking_str = "ShowRanking";
  static constexpr std::string_view _ShowStatus_str = "ShowStatus";
  // Booleans, read and written directly through the platform store.
  static constexpr std::string_view _isEndAndroidRequestStoreReview_str = "isEndAndroidRequestStoreReview";
  static constexpr std::string_view _isShowIosRequestStoreReview_str = "isShowIosRequestStoreReview";
  static constexpr std::string_view _isSuccessIosRequestStoreReview_str = "isSuccessIosRequestStoreReview";
  // The Android store page address is itself a key; its value is a build setting.

  // prefix + decimal number, no separator, no leading zeros ("skillLv" + 3 = "skillLv3").
  static std::string Key(std::string_view prefix, long long n) {
    std::string k(prefix);
    k += std::to_string(n);
    return k;
  }
  static std::string Key(std::string_view prefix, std::string_view rest) {
    std::string k(prefix);
    k += rest;
    return k;
  }
};

}  // namespace qv
