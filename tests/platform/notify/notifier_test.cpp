// The schedule of local notifications: due ones go to the desktop while in the background and
// to the running game while in front, in the order of their moments; cancelling withdraws all.
#include <gtest/gtest.h>

#include <vector>

#include <cstdlib>
#include <string>

#include "platform/log.h"
#include "platform/notify/desktop_notifier.h"
#include "platform/notify/notifier.h"

namespace qv {
namespace {

LocalNotification At(double t, const char* text) {
  LocalNotification n;
  n.channel = "app";
  n.title = "T";
  n.text = text;
  n.fireAt = t;
  return n;
}

TEST(Notifier, DueNotificationsGoWhereTheGameIs) {
  RecordingNotifier n;
  std::vector<std::string> received;
  n.SetReceivedListener([&](const LocalNotification& got) { received.push_back(got.text); });
  n.Schedule(At(300, "c"));
  n.Schedule(At(100, "a"));
  n.Schedule(At(200, "b"));
  ASSERT_EQ(n.Pending().size(), 3u);
  EXPECT_EQ(n.Pending()[0].text, "a");
  n.Poll(99, true);
  EXPECT_TRUE(n.Shown().empty());
  n.Poll(250, true);  // in the background: shown on the desktop
  ASSERT_EQ(n.Shown().size(), 2u);
  EXPECT_EQ(n.Shown()[0].text, "a");
  EXPECT_EQ(n.Shown()[1].text, "b");
  EXPECT_TRUE(received.empty());
  n.Poll(300, false);  // in front: handed to the game, not shown
  EXPECT_EQ(received, std::vector<std::string>{"c"});
  EXPECT_EQ(n.Shown().size(), 2u);
  EXPECT_TRUE(n.Pending().empty());
}

TEST(Notifier, CancelAllEmptiesTheScheduleAndTheDesktop) {
  RecordingNotifier n;
  n.Schedule(At(10, "shown"));
  n.Schedule(At(1000, "later"));
  n.Poll(20, true);
  EXPECT_EQ(n.Shown().size(), 1u);
  n.CancelAll();
  EXPECT_TRUE(n.Pending().empty());
  EXPECT_TRUE(n.Shown().empty());
  n.Poll(2000, true);
  EXPECT_TRUE(n.Shown().empty());
}

TEST(Notifier, ChannelsAreKeptOncePerId) {
  RecordingNotifier n;
  n.RegisterChannel({"app", "Old", "Old", 4});
  n.RegisterChannel({"app", "New", "New", 4});
  ASSERT_EQ(n.Channels().size(), 1u);
  EXPECT_EQ(n.Channels()[0].name, "New");
}

// With no session bus (CI, a console) the desktop provider says so once and keeps its schedule.
TEST(Notifier, DesktopWithoutASessionBusLogsOnceAndKeepsTheSchedule) {
  std::string bus = std::getenv("DBUS_SESSION_BUS_ADDRESS") ? std::getenv("DBUS_SESSION_BUS_ADDRESS") : "";
  std::string runtime = std::getenv("XDG_RUNTIME_DIR") ? std::getenv("XDG_RUNTIME_DIR") : "";
  unsetenv("DBUS_SESSION_BUS_ADDRESS");
  setenv("XDG_RUNTIME_DIR", "/nonexistent-runtime-dir", 1);
  std::vector<std::string> lines;
  LogSink old = SetLogSink([&](std::string_view l) { lines.emplace_back(l); });
  {
    DesktopNotifier n("Quorvane", "");
    n.Schedule(At(10, "one"));
    n.Schedule(At(20, "two"));
    n.Schedule(At(30, "three"));
    n.Poll(15, true);
    n.Poll(25, true);
    EXPECT_EQ(n.Pending().size(), 1u);
    n.CancelAll();
  }
  SetLogSink(old);
  if (!bus.empty()) setenv("DBUS_SESSION_BUS_ADDRESS", bus.c_str(), 1);
  if (runtime.empty()) unsetenv("XDG_RUNTIME_DIR");
  else setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("no session bus"), std::string::npos);
}

}  // namespace
}  // namespace qv
