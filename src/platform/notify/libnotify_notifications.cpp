// DesktopNotifications on libnotify. Built into the notification module of the game executable
// and linked directly into tests.
#include <gio/gio.h>
#include <libnotify/notify.h>

#include <vector>

#include "platform/notify/desktop_notifier.h"

namespace qv {

namespace {

// Holds one reference to every notification it has shown, because libnotify closes a notification
// through its object. Those references end in WithdrawAll or in the destructor.
class LibnotifyNotifications final : public DesktopNotifications {
 public:
  explicit LibnotifyNotifications(std::string appName) : m_appName(std::move(appName)) {}
  ~LibnotifyNotifications() override {
    // Only drops the references, without closing: what is still on the desktop is not withdrawn
    // when this object goes. The objects are released before libnotify itself is shut down.
    for (NotifyNotification* n : m_shown) g_object_unref(n);
    notify_uninit();
  }

  bool Show(const std::string& title, const std::string& text, const std::string& iconPath, uint32_t* id,
            std::string* why) override {
    NotifyNotification* note =
        notify_notification_new(title.c_str(), text.c_str(), iconPath.empty() ? nullptr : iconPath.c_str());
    notify_notification_set_urgency(note, NOTIFY_URGENCY_NORMAL);
    notify_notification_set_app_name(note, m_appName.c_str());
    GError* err = nullptr;
    if (!notify_notification_show(note, &err)) {
      *why = err ? err->message : "no reason given";
      if (err) g_error_free(err);
      // A refused notification never enters m_shown, so its only reference is dropped here.
      g_object_unref(note);
      return false;
    }
    if (id) {
      gint given = 0;
      // The service assigns the id while showing, so it can be read only after the show succeeded.
      g_object_get(note, "id", &given, nullptr);
      *id = static_cast<uint32_t>(given);
    }
    // The reference from notify_notification_new passes to the list, hence no unref on this path.
    m_shown.push_back(note);
    return true;
  }

  bool Close(uint32_t id, std::string* why) override {
    // A notification object that only carries the id: closing it asks the service to close
    // that id, as the object that showed it would.
    NotifyNotification* note = notify_notification_new("", nullptr, nullptr);
    g_object_set(note, "id", static_cast<gint>(id), nullptr);
    GError* err = nullptr;
    const bool ok = notify_notification_close(note, &err);
    if (!ok) {
      *why = err ? err->message : "no reason given";
      if (err) g_error_free(err);
    }
    // This object is temporary and not in m_shown, so it is released whether or not the close
    // worked.
    g_object_unref(note);
    return ok;
  }

  std::string Instance() override {
    // Returns a new reference to the shared session connection, or null when there is no bus; the
    // unref below gives back just that reference.
    GDBusConnection* bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr);
    if (!bus) return {};
    std::string out;
    // Asks the bus which connection currently owns the notification name. The call blocks for at
    // most 2000 ms, and on failure owner is null and the result stays empty.
    GVariant* owner =
        g_dbus_connection_call_sync(bus, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                                    "GetNameOwner", g_variant_new("(s)", "org.freedesktop.Notifications"),
                                    G_VARIANT_TYPE("(s)"), G_DBUS_CALL_FLAGS_NONE, 2000, nullptr, nullptr);
    if (owner) {
      const char* name = nullptr;
      // The "&s" format borrows the string from owner instead of copying it, so out must be built
      // before owner is released.
      g_variant_get(owner, "(&s)", &name);
      const char* guid = g_dbus_connection_get_guid(bus);
      // Joins bus id and connection name with a slash, for example "<guid>/:1.42". A restarted
      // service gets a new connection name, so the text changes.
      out = std::string(guid ? guid : "") + "/" + (name ? name : "");
      g_variant_unref(owner);
    }
    g_object_unref(bus);
    return out;
  }

  void WithdrawAll() override {
    for (NotifyNotification* n : m_shown) {
      // Errors are ignored: a notification the user has already dismissed needs no more than its
      // reference dropped.
      notify_notification_close(n, nullptr);
      g_object_unref(n);
    }
    m_shown.clear();
  }

 private:
  std::string m_appName;
  std::vector<NotifyNotification*> m_shown;  // ours, withdrawn by WithdrawAll
};

std::unique_ptr<DesktopNotifications> Open(const std::string& appName, std::string* why) {
  if (!notify_init(appName.c_str())) {
    *why = "the notification service could not be reached";
    return nullptr;
  }
  return std::make_unique<LibnotifyNotifications>(appName);
}

}  // namespace

std::unique_ptr<DesktopNotifications> OpenDesktopNotifications(const std::string& appName, std::string* why) {
  return Open(appName, why);
}

}  // namespace qv

// The notification module's entry (quorvane-notify.so), opened by the game executable at the
// first notification shown.
extern "C" qv::DesktopNotifications* QvOpenDesktopNotifications(const std::string* appName, std::string* why) {
  // Ownership passes to the caller as a raw pointer, null on failure, because the C entry point
  // hands over no unique_ptr.
  return qv::Open(*appName, why).release();
}
