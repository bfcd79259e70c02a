// Local notifications on a Linux desktop: freedesktop notifications over the session D-Bus
// (libnotify, loaded when the first notification is shown). Without a session bus (CI, a bare console) the first
// failure is logged once and the schedule is still kept, so the game behaves the same; nothing is shown then.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/notify/notifier.h"

namespace qv {

// The desktop's notification service over the session D-Bus (libnotify): what the
// DesktopNotifier shows its notifications with. Opened at the first notification shown.
class DesktopNotifications {
 public:
  virtual ~DesktopNotifications() = default;
  // `iconPath` empty for none. *id (when given) gets the id the service gave the notification.
  // False with the reason when the service refused it.
  virtual bool Show(const std::string& title, const std::string& text, const std::string& iconPath, uint32_t* id,
                    std::string* why) = 0;
  // Takes every notification shown by this object off the desktop.
  virtual void WithdrawAll() = 0;
  // Takes the notification of service id `id` off the desktop, whichever process showed it
  // (the service's CloseNotification; an id no longer shown is no error).
  virtual bool Close(uint32_t id, std::string* why) = 0;
  // Names the service's run on its bus (the bus's own id and the service's connection on it):
  // an id given by another run, or on another bus (a session since ended), is another
  // notification, perhaps another program's. Empty when it cannot be told.
  virtual std::string Instance() = 0;
};
// Whether a session bus is there to ask (libnotify would try to start one of its own without
// an address; a game must not).
bool SessionBusThere();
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
