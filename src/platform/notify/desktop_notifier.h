// Local notifications on a Linux desktop: freedesktop notifications over the session D-Bus
// (libnotify). Without a session bus (CI, a bare console) the first failure is logged once and
// the schedule is still kept, so the game behaves the same; nothing is shown then.
#pragma once

#include <memory>
#include <string>

#include "platform/notify/notifier.h"

namespace qv {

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
