// Driver commands of the network: the device's reachability and a latency on game time.
//   net            prints "on" or "off": whether the game sees the internet as reachable
//   net off        the device has no network: reachability false, new requests fail
//   net on         reachable, whatever the machine's routes say
//   net auto       reachability from the machine again
//   net latency S  answers reach the game no earlier than S game seconds after sending
#include <cmath>
#include <cstdlib>

#include "app/driver_commands.h"
#include "platform/engine.h"
#include "platform/net/http_client.h"

namespace qv {

DriverResult DriverNetCommands(DriverLine& l) {
  if (l.w[0] != "net") return DriverResult::NotMine;
  HttpClient* http = l.engine.http;
  if (!http) {
    *l.why = "the game has no HTTP client";
    return DriverResult::Failed;
  }
  if (l.w.size() == 1) {
    DriverPrint(l, http->InternetReachable() ? "on" : "off");
    return DriverResult::Ok;
  }
  const std::string& a = l.w[1];
  if (a == "off" || a == "on") {
    http->SetReachableOverride(a == "on");
    return DriverResult::Ok;
  }
  if (a == "auto") {
    http->SetReachableOverride(std::nullopt);
    return DriverResult::Ok;
  }
  if (a == "latency" && l.w.size() == 3) {
    char* end = nullptr;
    double s = std::strtod(l.w[2].c_str(), &end);
    if (end && *end == '\0' && std::isfinite(s) && s >= 0) {
      http->SetLatency(s);
      return DriverResult::Ok;
    }
  }
  *l.why = "net [on|off|auto|latency SECONDS]";
  return DriverResult::Failed;
}

}  // namespace qv
