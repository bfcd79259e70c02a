// The desktop's facts for the device description and its internet reachability, from the
// texts the system gives.
#include <gtest/gtest.h>

#include "platform/net/http_client.h"
#include "platform/services/device_facts.h"

namespace qv {
namespace {

// Route tables and system texts written out by hand go through the same functions the game uses,
// so these results do not depend on the machine running the tests. Only the last part of the
// device test reads the real machine, and it checks just what must hold anywhere.
constexpr const char* kV4Header =
    "Iface\tDestination\tGateway \tFlags\tRefCnt\tUse\tMetric\tMask\t\tMTU\tWindow\tIRTT\n";

TEST(Reachability, ADefaultRouteOutsideLoopback) {
  const std::string v6Default =
      "00000000000000000000000000000000 00 00000000000000000000000000000000 00 fd000000000000000000000000000001 "
      "00000400 00000002 00000000 00000003     eth0\n";
  // A destination of all zeros with prefix length 00 looks like a default route, but this one
  // rejects traffic and sits on lo, so it must not count.
  const std::string v6LoopbackReject =
      "00000000000000000000000000000000 00 00000000000000000000000000000000 00 00000000000000000000000000000000 "
      "ffffffff 00000001 00000000 00200200       lo\n";
  // The prefix length is hexadecimal: 40 means 64 bits, a local network and not a default route.
  const std::string v6Link =
      "fe800000000000000000000000000000 40 00000000000000000000000000000000 00 00000000000000000000000000000000 "
      "00000100 00000002 00000000 00000001     eth0\n";
  // In the IPv4 flags, 1 means the route is up and 2 that it uses a gateway. A default route with
  // 0003 counts, but one with 0002 is down and does not.
  struct Case {
    const char* name;
    std::string v4, v6;
    bool reachable;
  } cases[] = {
      {"IPv4 default via eth0", std::string(kV4Header) + "eth0\t00000000\t010200C0\t0003\t0\t0\t0\t00000000\t0\t0\t0\n",
       "", true},
      {"IPv4 local network only",
       std::string(kV4Header) + "eth0\t000200C0\t00000000\t0001\t0\t0\t0\t00FFFFFF\t0\t0\t0\n", v6Link, false},
      {"IPv4 default route down",
       std::string(kV4Header) + "wlan0\t00000000\t0101A8C0\t0002\t0\t0\t0\t00000000\t0\t0\t0\n", "", false},
      {"IPv6 default only", kV4Header, v6Default + v6Link, true},
      {"loopback reject route only", kV4Header, v6LoopbackReject, false},
      {"nothing readable", "", "", false},
  };
  for (const Case& c : cases) EXPECT_EQ(HasDefaultRoute(c.v4, c.v6), c.reachable) << c.name;
}

TEST(DeviceFacts, ModelAndSystemTexts) {
  EXPECT_EQ(DeviceModelFromDmi("LENOVO\n", "20XW0026GE\n"), "LENOVO 20XW0026GE");
  // The maker is not repeated when the product name already starts with it.
  EXPECT_EQ(DeviceModelFromDmi("Dell Inc.\n", "Dell Inc. XPS 13\n"), "Dell Inc. XPS 13");
  EXPECT_EQ(DeviceModelFromDmi("", ""), "unknown");
  EXPECT_EQ(DeviceModelFromDmi("System manufacturer", "System Product Name"), "unknown");
  EXPECT_EQ(DeviceModelFromDmi("QEMU", "Standard PC | i440FX"), "QEMU Standard PC   i440FX") << "no separator inside";

  const std::string release =
      "NAME=\"Debian GNU/Linux\"\nVERSION=\"12 (bookworm)\"\n"
      "PRETTY_NAME=\"Debian GNU/Linux 12 (bookworm)\"\nID=debian\n";
  EXPECT_EQ(OsFromRelease(release, "6.1.0-18-amd64"), "Debian GNU/Linux 12 (bookworm), Linux 6.1.0-18-amd64");
  // Without a PRETTY_NAME the name and version are joined, and an empty kernel text adds nothing.
  EXPECT_EQ(OsFromRelease("NAME=Arch\nVERSION=rolling\n", ""), "Arch rolling");
  EXPECT_EQ(OsFromRelease("", "6.8"), "Linux, Linux 6.8");

  DeviceFacts here = ReadDeviceFacts();
  EXPECT_EQ(here.type, "Desktop");
  for (const std::string* s : {&here.name, &here.model, &here.os}) {
    EXPECT_FALSE(s->empty());
    EXPECT_EQ(s->find('|'), std::string::npos);
  }
}

}  // namespace
}  // namespace qv
