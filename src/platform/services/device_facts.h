// What the desktop says about itself for the game's device description: the kind of device,
// the machine's host name, its model from DMI (firmware tables) and the operating system from
// os-release. Read once at start; values never contain '|' or control characters (the game
// joins them with '|').
#pragma once

#include <string>

namespace qv {

struct DeviceFacts {
  std::string type = "Desktop";
  std::string name;   // host name
  std::string model;  // "Vendor Product" from DMI, "unknown" where unreadable
  std::string os;     // os-release's PRETTY_NAME and the kernel release
};

DeviceFacts ReadDeviceFacts();

// The pieces, with their sources as parameters for tests: DMI vendor and product texts (empty
// when unreadable), os-release's text and the kernel release.
std::string DeviceModelFromDmi(const std::string& vendor, const std::string& product);
std::string OsFromRelease(const std::string& osRelease, const std::string& kernel);

}  // namespace qv
