// The driver's `notifications`: the scheduled local notifications, one line each in the order
// they fire: seconds from now, title and text separated by " | "; "none" when nothing is
// scheduled.
#include <cmath>
#include <string>

#include "app/driver_commands.h"
#include "platform/engine.h"
#include "platform/notify/notifier.h"

namespace qv {

DriverResult DriverNotifyCommands(DriverLine& l) {
  if (l.w[0] != "notifications") return DriverResult::NotMine;
  Notifier* n = l.engine.notify;
  if (!n) {
    *l.why = "this run has no notification service";
    return DriverResult::Failed;
  }
  std::string out;
  double now = l.engine.clock.Now();
  for (const LocalNotification& note : n->Pending()) {
    if (!out.empty()) out += "\n";
    out += std::to_string(static_cast<long long>(std::ceil(note.fireAt - now - 1e-6))) + " | " + note.title + " | " +
           note.text;
  }
  DriverPrint(l, out.empty() ? "none" : out);
  return DriverResult::Ok;
}

}  // namespace qv
