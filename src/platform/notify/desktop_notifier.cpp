#include "platform/notify/desktop_notifier.h"

#include <libnotify/notify.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "platform/log.h"

namespace qv {

struct DesktopNotifier::Impl {
  std::string appName, iconDir;
  bool tried = false, ok = false, reported = false;
  std::vector<NotifyNotification*> shown;  // ours, withdrawn by CancelAll
};

DesktopNotifier::DesktopNotifier(std::string appName, std::string iconDir) : m(std::make_unique<Impl>()) {
  m->appName = std::move(appName);
  m->iconDir = std::move(iconDir);
}

DesktopNotifier::~DesktopNotifier() {
  for (NotifyNotification* n : m->shown) g_object_unref(n);
  if (m->ok) notify_uninit();
}

void DesktopNotifier::Fail(const std::string& why) {
  if (m->reported) return;
  m->reported = true;
  LogLine("notifications: " + why + "; the schedule is kept but nothing is shown on the desktop");
}

bool DesktopNotifier::Ready() {
  if (m->tried) return m->ok;
  m->tried = true;
  // libnotify would try to start a bus of its own without an address; a game must not.
  const char* bus = std::getenv("DBUS_SESSION_BUS_ADDRESS");
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  bool hasBus = (bus && *bus) || (runtime && *runtime && std::filesystem::exists(std::string(runtime) + "/bus"));
  if (!hasBus) {
    Fail("no session bus");
    return false;
  }
  m->ok = notify_init(m->appName.c_str());
  if (!m->ok) Fail("the notification service could not be reached");
  return m->ok;
}

void DesktopNotifier::Display(const LocalNotification& n) {
  if (!Ready()) return;
  std::string icon;
  if (!m->iconDir.empty() && !n.largeIcon.empty()) {
    std::filesystem::path p = std::filesystem::path(m->iconDir) / (n.largeIcon + ".png");
    if (std::filesystem::exists(p)) icon = p.string();
  }
  NotifyNotification* note =
      notify_notification_new(n.title.c_str(), n.text.c_str(), icon.empty() ? nullptr : icon.c_str());
  notify_notification_set_urgency(note, NOTIFY_URGENCY_NORMAL);
  notify_notification_set_app_name(note, m->appName.c_str());
  GError* err = nullptr;
  if (!notify_notification_show(note, &err)) {
    Fail(std::string("showing failed (") + (err ? err->message : "no reason given") + ")");
    if (err) g_error_free(err);
    g_object_unref(note);
    return;
  }
  m->shown.push_back(note);
}

void DesktopNotifier::WithdrawAll() {
  for (NotifyNotification* n : m->shown) {
    if (m->ok) notify_notification_close(n, nullptr);
    g_object_unref(n);
  }
  m->shown.clear();
}

}  // namespace qv
