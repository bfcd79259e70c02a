// Coin reminders while away: 19 local notifications scheduled on every suspend, each telling
// the coins that would wait at its moment (the return-reward formula), with a rotating second
// line from 3 hours on; all cancelled at start, on return and when one arrives while playing.
// When the game goes away (suspend, quit) the schedule is handed to the desktop, so that it comes
// also after the game has closed (platform/notify/reminder_handoff.h).
#include "absence/offline_math.h"
#include "battle/com.h"
#include "platform/notify/notifier.h"

namespace qv {

std::string NotificationSecondPart(int counter, bool isE, const std::string& stageStr, const std::string& goalStr) {
  switch (counter % 3) {
    case 0: return isE ? " Skill charged!" : " スキルがたまりました！";
    case 1: return (isE ? " Next goal " : " 次のゴール ") + goalStr;
    default: return isE ? " Awesome! Reach " + stageStr + " stages!" : " すごい！" + stageStr + "ステージ到達！";
  }
}

void Com::InitNotification() {
  RemoveAllNotifications();
  _notification_channel_id = engine().facts.identifier;
  Notifier* n = engine().notify;
  if (!n) return;
  std::string title = _settings.Get(_isE ? "title_en" : "title_jp", "Quorvane");
  n->RegisterChannel({_notification_channel_id, title, title, 4});
  n->SetReceivedListener([this](const LocalNotification& got) {
    // 4.
    if (_isSuspended) return;
    if (engine().time.time - _lastCheckLoguboTime < 3) return;
    std::string msg = "Notification received : " + std::to_string(got.id) + "\n";
    msg += "\n Notification received: ";
    msg += "\n .Title: " + got.title;
    msg += "\n .Body: " + got.text;
    msg += "\n .Channel: " + got.channel;
    ShowDialog(msg, nullptr, "");
    CheckStartServer(nullptr);
    RemoveAllNotifications();
  });
  if (!_isNotifyPollerAdded) {
    _isNotifyPollerAdded = true;
    engine().AddPoller(this, [this] {
      if (Notifier* p = engine().notify) p->Poll(engine().clock.Now(), _isSuspended);
    });
  }
}

void Com::setAllNotifications() {
  // 1.
  int64_t stage = LoadLocalInt(_stageNo_str, 0);
  std::string stageStr = AddComma(stage);
  std::string goalStr = AddComma(checkClearRewardStage(stage, false)[1], false, false, !_isE);
  std::string title = _settings.Get(_isE ? "title_en" : "title_jp", "Quorvane");
  int64_t stageCoin = GetNowStageCoin(false, stage);
  // 2. - 4.
  int counter = 0;
  for (int32_t sec : _notificationSecArray) {
    std::string text = AddComma(ResumeBonusCoin(sec, stageCoin)) + std::string(_isE ? _notice_en_str : _notice_jp_str);
    if (sec >= 10800) text += NotificationSecondPart(counter++, _isE, stageStr, goalStr);
    addNotification(sec, title, text);
  }
}

void Com::addNotification(int64_t sec, const std::string& title, const std::string& msg) {
  if (LoadLocalInt(_noticeOff_str, 0) == 1) return;
  Notifier* n = engine().notify;
  if (!n) return;
  LocalNotification note;
  note.channel = _notification_channel_id;
  note.title = title;
  note.text = msg;
  note.smallIcon = "icon_1";
  note.largeIcon = "icon_0";
  note.accent = 0xFF8800;
  note.fireAt = engine().clock.Now() + static_cast<double>(sec);
  n->Schedule(std::move(note));
}

void Com::HandOverNotifications() {
  if (Notifier* n = engine().notify) n->HandOver(engine().clock.Now());
}

void Com::RemoveAllNotifications() {
  if (Notifier* n = engine().notify) n->CancelAll();
}

}  // namespace qv
