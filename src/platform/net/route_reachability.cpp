// The platform's reachability on Linux, from the kernel's routing tables.
#include <cstdlib>
#include <sstream>

#include "platform/net/http_client.h"
#include "platform/read_file.h"

namespace qv {

bool HasDefaultRoute(const std::string& ipv4Routes, const std::string& ipv6Routes) {
  constexpr unsigned long kUp = 0x1, kReject = 0x200;
  {
    // Iface Destination Gateway Flags RefCnt Use Metric Mask ... (hexadecimal), after a header.
    std::istringstream in(ipv4Routes);
    std::string line;
    std::getline(in, line);
    while (std::getline(in, line)) {
      std::istringstream f(line);
      std::string iface, dest, gateway, flags, refcnt, use, metric, mask;
      if (!(f >> iface >> dest >> gateway >> flags >> refcnt >> use >> metric >> mask)) continue;
      unsigned long fl = std::strtoul(flags.c_str(), nullptr, 16);
      if (iface != "lo" && dest == "00000000" && mask == "00000000" && (fl & kUp) && !(fl & kReject)) return true;
    }
  }
  // dest dest_len src src_len next_hop metric refcnt use flags iface, no header.
  std::istringstream in(ipv6Routes);
  for (std::string line; std::getline(in, line);) {
    std::istringstream f(line);
    std::string dest, destLen, src, srcLen, hop, metric, refcnt, use, flags, iface;
    if (!(f >> dest >> destLen >> src >> srcLen >> hop >> metric >> refcnt >> use >> flags >> iface)) continue;
    unsigned long fl = std::strtoul(flags.c_str(), nullptr, 16);
    if (iface != "lo" && destLen == "00" && dest == std::string(32, '0') && (fl & kUp) && !(fl & kReject)) return true;
  }
  return false;
}

bool DesktopInternetReachable() {
  return HasDefaultRoute(ReadSystemFile("/proc/net/route"), ReadSystemFile("/proc/net/ipv6_route"));
}

}  // namespace qv
