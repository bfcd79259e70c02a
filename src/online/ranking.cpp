// Ranking: score uploads with their 10 s throttle, the address of the server's ranking pages,
// the local day-by-day record with its own page, and the one-time hint that points to the
// ranking tab. Showing the pages is the web view's.
#include <cctype>

#include "battle/com.h"
#include "online/local_ranking.h"
#include "online/protocol.h"
#include "platform/log.h"

namespace qv {

namespace {
constexpr float kSendSpacing = 10;  // engine seconds between two unforced sends at least
}

void Com::SendRanking(bool isForceSend) {
  // 1.
  if (Application_isEditor()) return;
  // 2.
  const float now = static_cast<float>(engine().time.time);
  _SendRanking_timeout.Kill();
  _SendRanking_timeout = {};
  // 3.
  if (!isForceSend && now - _lastSendTime < kSendSpacing) {
    _SendRanking_timeout = SetTimeout(
        [this] {
          _SendRanking_timeout = {};
          SendRanking(false);
        },
        kSendSpacing);
    return;
  }
  // 4. - 5.
  _lastSendTime = now;
  const int64_t maxClearStage = LoadLocalInt(_maxClearStage_str, 0);
  const int64_t maxCoin = LoadLocalInt(_maxCoin_str, 0);
  const int64_t todaysProgress = LoadLocalInt(_todaysProgress_str, 0);
  // 6.
  if (!isForceSend && maxClearStage == _lastSendScore && todaysProgress == _lastSendProgress) return;
  // 7.
  std::vector<std::string> form = {
      "isEnglish",
      _isE ? "true" : "false",
      "maxCoin",
      Encrypt(std::to_string(maxCoin)),
      "dayProgressStage",
      Encrypt(std::to_string(todaysProgress)),
      "maxClearStage",
      Encrypt(std::to_string(maxClearStage)),
      "save",
      "1",
      "userHash",
      LoadLocal(_uid_str),
      "userName",
      LoadLocal(_userName_str),
      "dev",
      GetDeviceInfo(),
      "playCount",
      "2",
      "localTime",
      std::to_string(GetUnixTime()),
      "ver",
      GetAppVersion(),
  };
  // 8. Only an answer advances what counts as sent; after an error the next call sends again.
  LoadServer(ServerURL(protocol::kSaveRankingPath), form,
             [this, maxClearStage, todaysProgress](const std::string& answer) {
               _lastSendScore = maxClearStage;
               _lastSendProgress = todaysProgress;
               LogLine("SendRanking: " + answer.substr(0, 200));
             });
}

std::string Com::getRankingURL(std::string_view type) {
  std::string lowerType(type);
  for (char& c : lowerType) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  const std::string lang = LoadLocal(_lang_str);
  // Every value is escaped: the type can come from a page's link message.
  using protocol::UrlEncode;
  return ServerURL(protocol::kShowRankingPath) + "?t=" + std::to_string(GetUnixTime()) + "&lang=" + UrlEncode(lang) +
         "&type=" + UrlEncode(lowerType) + "&myID=" + UrlEncode(LoadLocal(_uid_str)) +
         "&isE=" + (lang == "en" ? "true" : "false") + "&ver=" + UrlEncode(GetAppVersion()) +
         "&isIOS=" + (IsIOS() ? "1" : "");
}

void Com::SaveLocalRanking(std::string_view nowDate, int64_t progressStage) {
  SaveLocal(_stageRanking_str, UpdateLocalRecord(LoadLocal(_stageRanking_str), nowDate, progressStage));
}

std::string Com::GetLocalRanking() { return LocalRankingPage(LoadLocal(_stageRanking_str), GetYMD(true)); }

void Com::showDialog_Notice_Ranking() {
  const char* msg =
      _isE ? "The ranking is also very exciting!\n\nLet's see the ranking from the tab at the bottom right!"
           : "ランキングも常時更新中！\n\n右下のタブからランキングを見てみよう！";
  ShowDialog(std::string("<size=50>") + msg + "</size>", nullptr, "Img_ranking", 0.4f, -1, /*isForceFront=*/true);
}

}  // namespace qv
