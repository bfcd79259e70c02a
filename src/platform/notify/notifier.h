// Local notifications: channels, notifications scheduled for a moment of the device clock,
// cancelling everything, and hearing a notification that comes due while the game is in front.
// The schedule is kept here and delivered by Poll: a notification whose moment passes while the
// game is in the background is shown by the provider (Display); one that comes due while the
// game is in front goes to the received listener instead, as phones do. With a hand-over (a
// ReminderHandoff, the desktop game's), HandOver gives the schedule to the desktop when the game
// goes away, so that reminders come also after the game has closed; until CancelAll, Poll then
// leaves showing them to the desktop.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace qv {

class ReminderHandoff;

struct NotificationChannel {
  std::string id;
  std::string name;
  std::string description;
  int importance = 4;  // 4 = high
};

struct LocalNotification {
  int id = 0;  // given by Schedule
  std::string channel;
  std::string title;
  std::string text;
  std::string smallIcon;
  std::string largeIcon;
  uint32_t accent = 0;  // 0xRRGGBB
  double fireAt = 0;    // device clock, Unix seconds
};

class Notifier {
 public:
  using ReceivedListener = std::function<void(const LocalNotification&)>;
  Notifier();
  virtual ~Notifier();

  void RegisterChannel(const NotificationChannel& c);
  const std::vector<NotificationChannel>& Channels() const { return m_channels; }
  void SetReceivedListener(ReceivedListener f) { m_received = std::move(f); }
  // Returns the notification's id. A notification on an unregistered channel is still kept (a
  // phone would drop it silently; keeping it shows the mistake in `notifications`).
  int Schedule(LocalNotification n);
  // Cancels every scheduled notification and withdraws those on screen.
  void CancelAll();
  // Scheduled and not yet delivered, in the order of their moments.
  std::vector<LocalNotification> Pending() const;
  // Delivers what has come due by `now` (device clock). `inBackground`: the game is minimised.
  void Poll(double now, bool inBackground);
  // Gives the desktop what is scheduled (device clock `now`), replacing an earlier hand-over;
  // nothing without a hand-over. CancelAll takes it back.
  void HandOver(double now);
  void SetHandoff(std::unique_ptr<ReminderHandoff> handoff);
  bool HandedOver() const { return m_handedOver; }

 protected:
  // Puts a notification on the desktop; the provider reports its own failures.
  virtual void Display(const LocalNotification& n) = 0;
  virtual void WithdrawAll() = 0;

 private:
  std::vector<NotificationChannel> m_channels;
  std::vector<LocalNotification> m_pending;
  ReceivedListener m_received;
  int m_next = 1;
  std::unique_ptr<ReminderHandoff> m_handoff;
  bool m_handedOver = false;  // the desktop shows what comes due
};

// The twin of headless runs: a delivered notification is only recorded.
class RecordingNotifier final : public Notifier {
 public:
  const std::vector<LocalNotification>& Shown() const { return m_shown; }

 protected:
  void Display(const LocalNotification& n) override { m_shown.push_back(n); }
  void WithdrawAll() override { m_shown.clear(); }

 private:
  std::vector<LocalNotification> m_shown;
};

}  // namespace qv
