// Reminders that outlive the game: when the game goes away (suspend or quit) the notifications it
// has scheduled are handed to the desktop, which shows each at its moment even after the game has
// closed, and takes them all back when the game comes back or reminders are switched off.
//
// The hand-over is a private file in the data folder ("reminders.json": a random token, the device
// clock at hand-over, the notifications) plus one detached process of the game's own
// (`quorvane --reminders DIR --token T`), started so that the game never waits for it. That
// process either hands each reminder to the user's systemd as a transient timer (when a user
// manager runs; each timer starts `quorvane --reminders DIR --token T --post N`) and ends, or sleeps until each
// reminder itself and ends after the last. Every post first reads the file again: a reminder is shown only while the
// file still holds the token it was handed over with, so taking the file away (Cancel) withdraws every reminder at
// once, whichever scheduler holds it; Cancel also stops the timers and ends the processes.
//
// The reminder process's clock is the device clock of the hand-over moved on by the real time
// since; a test sets it with the environment variable QUORVANE_REMINDER_CLOCK naming a file that
// holds the device time in seconds (re-read at every poll).
//
// Each reminder shown notes the id the desktop gave it, with the run of the notification service
// that gave it ("reminders.shown"), so that the cancel of the game's return closes those still
// on the desktop, whichever process showed them. It does not show anything while the game runs
// (the Notifier does).
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "platform/notify/notifier.h"

namespace qv {

enum class ReminderScheduler { Auto, Process, Systemd };

struct ReminderHandoffConfig {
  std::filesystem::path dataDir;
  std::string appName;     // the sender on the desktop
  std::string executable;  // the game's own program; empty: nothing is handed over
  ReminderScheduler scheduler = ReminderScheduler::Auto;
};

class ReminderHandoff {
 public:
  explicit ReminderHandoff(ReminderHandoffConfig config);
  // Replaces whatever was handed over before with `notes` (device clock `now`) and starts the
  // reminder process. An empty list only takes the earlier one back (what the desktop shows
  // stays there). False with the reason (logged) when the file could not be written or the
  // process not started.
  bool HandOver(const std::vector<LocalNotification>& notes, double now);
  // Takes every handed-over reminder back, ends the processes that hold them and withdraws
  // those the desktop still shows (as a phone clears them when the game comes back). Cheap when
  // nothing was handed over.
  void Cancel();

 private:
  // Cancel without the withdrawal: a new hand-over leaves what is on the desktop.
  void TakeBack();
  ReminderHandoffConfig m_config;
};

// "process" or "systemd" by the build setting `reminders` ("auto", "process", "systemd").
ReminderScheduler ReminderSchedulerFrom(const std::string& setting);
// True when the user's systemd manager can take transient timers (its private socket is there
// and systemd-run is installed).
bool UserSystemdRuns();

// The reminder process of the hand-over `token`: `post` < 0 schedules or sleeps as the file says;
// `post` >= 0 shows that one reminder (a systemd timer's job). Nothing once the file holds another
// token or none. Returns the exit status.
int RunReminderProcess(const std::filesystem::path& dataDir, const std::string& token, int post);

}  // namespace qv
