// Local notifications on a Linux desktop: freedesktop notifications over the session D-Bus
// (libnotify, loaded when the first notification is shown). Without a session bus (CI, a bare console) the first
// failure is logged once and the schedule is still kept, so the game behaves the same; nothing is shown then.
#pragma once

#include <memory>
#include <string>

#include "platform/notify/notifier.h"

namespace qv {

// The desktop's notification service over the session D-Bus (libnotify): what the
// DesktopNotifier shows its notifications with. Opened at the first notification shown.
class DesktopNotifications {
 public:
  virtual ~DesktopNotifications() = default;
  // `iconPath` empty for none. False with the reason when the service refused it.
  virtual bool Show(const std::string& title, const std::string& text, const std::string& iconPath,
                    std::string* why) = 0;
  // Takes every notification shown by this object off the desktop.
  virtual void WithdrawAll() = 0;
};
// Null with the reason when the service cannot be reached. In the game executable this opens
// the notification module first (libnotify is not linked into the executable).
std::unique_ptr<DesktopNotifications> OpenDesktopNotifications(const std::string& appName, std::string* why);

class DesktopNotifier final : public Notifier {
 public:
  // `appName` names the sender on the desktop; `iconDir` holds the icon files named by the
  // notifications ("icon_0.png", ...), or is empty.
  DesktopNotifier(std::string appName, std::string iconDir);
  ~DesktopNotifier() override;

 protected:
  void Display(const LocalNotification& n) override;
  void WithdrawAll() override;

 private:
  struct Impl;
  bool Ready();
  void Fail(const std::string& why);
  std::unique_ptr<Impl> m;
};

}  // namespace qv
