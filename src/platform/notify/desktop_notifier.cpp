/*
 * Shows notifications through a desktop service that is opened at the first Display. Ready makes
 * the single attempt to open it and remembers the outcome, so a failed opening is not retried.
 * Failures of opening and of showing both end in Fail, which logs the first one and drops the
 * rest.
 */
#include "platform/notify/desktop_notifier.h"

#include <cstdlib>
#include <filesystem>

#include "platform/log.h"

namespace qv {

struct DesktopNotifier::Impl {
  std::string appName, iconDir;
  bool tried = false, reported = false;
  std::unique_ptr<DesktopNotifications> service;
};

bool SessionBusThere() {
  const char* bus = std::getenv("DBUS_SESSION_BUS_ADDRESS");
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  std::error_code ec;
  // An empty variable counts as unset, and the error_code overload makes a failed lookup false
  // instead of an exception.
  return (bus && *bus) || (runtime && *runtime && std::filesystem::exists(std::string(runtime) + "/bus", ec));
}

DesktopNotifier::DesktopNotifier(std::string appName, std::string iconDir) : m(std::make_unique<Impl>()) {
  m->appName = std::move(appName);
  m->iconDir = std::move(iconDir);
}

DesktopNotifier::~DesktopNotifier() = default;

void DesktopNotifier::Fail(const std::string& why) {
  if (m->reported) return;
  m->reported = true;
  LogLine("notifications: " + why + "; the schedule is kept but nothing is shown on the desktop");
}

bool DesktopNotifier::Ready() {
  if (m->tried) return m->service != nullptr;
  m->tried = true;
  if (!SessionBusThere()) {
    Fail("no session bus");
    return false;
  }
  std::string why;
  m->service = OpenDesktopNotifications(m->appName, &why);
  if (!m->service) Fail(why.empty() ? "the notification service could not be reached" : why);
  return m->service != nullptr;
}

void DesktopNotifier::Display(const LocalNotification& n) {
  if (!Ready()) return;
  std::string icon;
  if (!m->iconDir.empty() && !n.largeIcon.empty()) {
    // For largeIcon "icon_0" this looks for icon_0.png; if the file is missing, icon stays empty
    // and the notification appears without one.
    std::filesystem::path p = std::filesystem::path(m->iconDir) / (n.largeIcon + ".png");
    if (std::filesystem::exists(p)) icon = p.string();
  }
  std::string why;
  if (!m->service->Show(n.title, n.text, icon, nullptr, &why)) Fail("showing failed (" + why + ")");
}

void DesktopNotifier::WithdrawAll() {
  // Does not go through Ready, so cancelling never opens the service.
  if (m->service) m->service->WithdrawAll();
}

}  // namespace qv
