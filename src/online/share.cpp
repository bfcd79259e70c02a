// Sharing a screenshot with the player's progress, and handing addresses to the system.
#include <cstdio>
#include <cstdlib>

#include "battle/com.h"
#include "platform/log.h"
#include "platform/share/share_service.h"

namespace qv {

void Com::Share() {
  std::string title = _isE ? _settings.Get("title_en") : _settings.Get("title_jp");
  if (_isE) std::erase(title, ' ');  // a hashtag has no spaces
  // The saved stage is the one still to be cleared, hence the minus one: 101 gives 100 stages, and
  // a missing value gives 0.
  std::string msg = AddComma(LoadLocalInt(_stageNo_str, 1) - 1) +
                    (_isE ? " stages clear！ Awesome!" : " ステージクリア！ すごい！") + "\n\n" + "#" + title + "\n\n" +
                    "iPhone\n" + _settings.Get("store_ios") + "\n\n" + "Android\n" + _settings.Get("store_android");
  TakeScreenshotAndShare(std::move(msg));
}

// Returns after starting the share; the outcome arrives in the callback, which builds the notice.
// Without a share service nothing is shown and only the log tells.
void Com::TakeScreenshotAndShare(std::string msg) {
  ShareService* share = engine().share;
  if (!share) {
    LogLine("Share: no share service on this device");
    return;
  }
  LocalDateTime t = UnixTimeStampToDateTime(static_cast<double>(GetUnixTime()));
  char when[32];
  // Zero padding keeps the names in time order when sorted as text. A four-digit year needs 19
  // characters and the terminator, within the 32 of the buffer.
  std::snprintf(when, sizeof when, "%04d-%02d-%02d %02d.%02d.%02d", t.year, t.month, t.day, t.hour, t.minute, t.second);
  ShareRequest r;
  r.imagePath = engine().facts.tempDir + "/shared img.png";
  r.subject = _isE ? _settings.Get("title_en") : _settings.Get("title_jp");
  r.text = std::move(msg);
  r.pictureName = _settings.Get("title_en", "Quorvane") + " " + when;
  // The callback may run after the scene has ended, so it tests this reference before it touches
  // any member through this.
  Ref<GameObject> self(gameObject());
  share->ShareScreenshot(r, [this, self](const ShareResult& res) {
    if (!self) return;  // the scene is gone
    std::string where = res.keptPicture;
    // Shortens the path for the notice only; the log keeps it whole. With HOME as /home/a,
    // /home/a/x.png becomes ~/x.png. An empty HOME is ruled out because it would match at the
    // start of every path.
    if (const char* home = std::getenv("HOME"); home && *home && where.rfind(home, 0) == 0)
      where = "~" + where.substr(std::string(home).size());
    std::string notice;
    if (res.ok) notice = _isE ? "Picture saved: " + where : "画像を保存しました：" + where;
    else notice = _isE ? "The picture could not be saved." : "画像を保存できませんでした。";
    if (res.textOnClipboard) notice += _isE ? "\nThe message is on the clipboard." : "\nメッセージをコピーしました。";
    LogLine("Share: " + (res.ok ? "picture " + res.keptPicture : "failed: " + res.error) +
            (res.textOnClipboard ? ", message on the clipboard" : ""));
    _lastShareNotice = notice;
    AddAnimeMoveTxtInfo("<size=26>" + notice + "</size>", 0, -200, 60, 3.5f);
  });
}

bool Com::OpenAddress(const std::string& url) {
  ShareService* share = engine().share;
  // A missing service counts as a failure, the same false as an address the service could not
  // open.
  bool ok = share && share->OpenAddress(url);
  LogLine((ok ? "opened " : "could not open ") + url);
  return ok;
}

}  // namespace qv
