// Snapshot and log uploads: a copy of the player's progress and play statistics for the server,
// with the play-time total kept on the device; and named log events. The server's answers are
// only logged.
#include "battle/com.h"
#include "online/protocol.h"
#include "platform/log.h"

namespace qv {

namespace {
constexpr int64_t kSnapshotSpacing = 10;  // seconds between two snapshot uploads at least

std::string Brief(const std::string& answer) {
  constexpr size_t kMax = 200;
  return answer.size() <= kMax ? answer : answer.substr(0, kMax) + "...";
}
}  // namespace

// A call less than 10 s after the last upload returns at once, without running callBack. The time
// is noted before sending, so a failed upload holds back the next one too.
void Com::SaveUserData(Action callBack) {
  const int64_t now = GetUnixTime();
  if (now - _lastSaveUserDataTime < kSnapshotSpacing) return;
  _lastSaveUserDataTime = now;
  // A device clock set back would make the stretch negative; play time never shrinks.
  const int64_t nowPlayTime = std::max<int64_t>(0, now - _appStartTime);
  // The next upload then adds just the stretch since this one: from a start at 1000, uploads at
  // 1060 and 1100 add 60 and 40. The total is stored before the request, so a failed upload loses
  // no play time.
  _appStartTime = now;
  const int64_t totalPlayTime = AddLocal(_totalPlayTime_str, nowPlayTime);

  const std::string url = ServerURL(protocol::kSaveUserDataPath) +
                          "?p=" + protocol::UrlEncode(_settings.Get(protocol::kUserQueryTokenSetting));
  std::vector<std::string> form = {
      "p",
      _settings.Get(protocol::kUserFormTokenSetting),
      "userName",
      LoadLocal(_userName_str),
      "uid",
      LoadLocal(_uid_str),
      "startDate",
      LoadLocal(_firstBootDate_str),
      "totalPlayTime",
      std::to_string(totalPlayTime),
      "tapLv",
      std::to_string(LoadLocalInt(Key(_skillLv_str, 0), 1)),
      "coin",
      std::to_string(LoadCoin()),
      "gem",
      std::to_string(LoadGem()),
      "lang",
      Application_systemLanguage(),
      "ver",
      GetAppVersion(),
      "dev",
      GetDeviceInfo(),
      "rewardRequest",
      std::to_string(LoadLocalInt(_rewardRequest_str, 0)),
      "rewardGet",
      std::to_string(LoadLocalInt(_rewardGet_str, 0)),
      "isIOS",
      IsIOS() ? "1" : "",
      "nowPlayTime",
      std::to_string(nowPlayTime),
      "stageNo",
      std::to_string(LoadLocalInt(_stageNo_str, 0)),
      "otherData",
      getSaveData(),
  };
  // Both lambdas need the one action, so they share it. LoadServer runs at most one of them, and
  // neither when its checks run out without an answer.
  auto then = std::make_shared<Action>(std::move(callBack));
  LoadServer(
      url, form,
      [then](const std::string& answer) {
        LogLine("SaveUserData: " + Brief(answer));
        if (*then) (*then)();
      },
      [then] {
        if (*then) (*then)();
      });
}

// Five lines of text; in the first four a comma follows each number, the last one included, as in
// "3,0,". What has nothing stored is written as 0, so the position still tells which entry a
// number belongs to.
std::string Com::getSaveData() {
  // The fourth line reads its counts under the _shopData keys, so these must be filled in first;
  // an empty first key is the sign that they are not.
  if (_shopData[0]._key.empty()) UpdateShopTxts();
  std::string s;
  for (int k = 0; k < kSkillLen; ++k) s += std::to_string(LoadLocalInt(Key(_skillLv_str, k), 0)) + ",";
  s += "\n";
  for (int i = 0; i < _teamLen; ++i) s += std::to_string(LoadLocalInt(Key(_charaLv_str, i), 0)) + ",";
  s += "\n";
  for (int j = 0; j < kShopLen; ++j) s += std::to_string(LoadLocalInt(Key(_shopBuy_str, j), 0)) + ",";
  s += "\n";
  for (int j = 0; j < kShopLen; ++j) s += std::to_string(LoadLocalInt(_shopData[j]._key, 0)) + ",";
  s += "\n";
  s += std::to_string(LoadLocalInt(_boostItem1_str, 0));
  return s;
}

void Com::SaveLog(std::string_view type) {
  LoadServer(ServerURL(protocol::kSaveLogPath), {std::string(_uid_str), LoadLocal(_uid_str), "type", std::string(type)},
             [](const std::string& answer) { LogLine("SaveLog: " + Brief(answer)); });
}

}  // namespace qv
