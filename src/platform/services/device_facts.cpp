/*
 * Turns what a Linux system tells about itself into a host name, a model and an operating system
 * text. Two pure functions shape the raw strings and one reader feeds them from system files and
 * calls. Each value passes through the same cleaning step, so it stays on one line without '|',
 * and a fixed word stands in when a source yields nothing.
 */
#include "platform/services/device_facts.h"

#include <sys/utsname.h>
#include <unistd.h>

#include <sstream>

#include "platform/read_file.h"

namespace qv {

namespace {

// One line of plain text: separators and control characters become spaces, ends trimmed.
std::string Clean(std::string s) {
  for (char& c : s)
    if (c == '|' || static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = ' ';
  // A string of blanks gives npos for both, so a is tested before b - a is used.
  size_t a = s.find_first_not_of(' '), b = s.find_last_not_of(' ');
  return a == std::string::npos ? std::string{} : s.substr(a, b - a + 1);
}

// Firmware tables often hold placeholders instead of a model.
bool IsPlaceholder(const std::string& s) {
  return s.empty() || s == "To Be Filled By O.E.M." || s == "System Product Name" || s == "Default string" ||
         s == "System manufacturer";
}

}  // namespace

std::string DeviceModelFromDmi(const std::string& vendor0, const std::string& product0) {
  std::string vendor = Clean(vendor0), product = Clean(product0);
  // Compared after cleaning, so a placeholder with a trailing newline still matches.
  if (IsPlaceholder(product)) product.clear();
  if (IsPlaceholder(vendor)) vendor.clear();
  if (product.empty()) return vendor.empty() ? "unknown" : vendor;
  // Product "Foo X1" from vendor "Foo" stays as it is, while product "X1" becomes "Foo X1".
  if (vendor.empty() || product.find(vendor) != std::string::npos) return product;
  return vendor + " " + product;
}

std::string OsFromRelease(const std::string& osRelease, const std::string& kernel) {
  std::string pretty, name, version;
  std::istringstream in(osRelease);
  for (std::string line; std::getline(in, line);) {
    size_t eq = line.find('=');
    if (eq == std::string::npos) continue;
    std::string key = line.substr(0, eq), v = line.substr(eq + 1);
    // The size test keeps a lone quote from counting as both ends.
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
      v = v.substr(1, v.size() - 2);
    if (key == "PRETTY_NAME") pretty = v;
    else if (key == "NAME") name = v;
    else if (key == "VERSION") version = v;
  }
  // With all three keys absent this cleans a single space, which leaves os empty for the fallback
  // below.
  std::string os = Clean(!pretty.empty() ? pretty : (name + " " + version));
  if (os.empty()) os = "Linux";
  std::string k = Clean(kernel);
  return k.empty() ? os : os + ", Linux " + k;
}

DeviceFacts ReadDeviceFacts() {
  DeviceFacts f;
  char host[256] = {};
  // The zeroed last byte is withheld from the call, so a name cut to fit still ends in a null.
  if (gethostname(host, sizeof host - 1) == 0) f.name = Clean(host);
  if (f.name.empty()) f.name = "unknown";
  f.model = DeviceModelFromDmi(ReadSystemFile("/sys/class/dmi/id/sys_vendor"),
                               ReadSystemFile("/sys/class/dmi/id/product_name"));
  std::string release = ReadSystemFile("/etc/os-release");
  if (release.empty()) release = ReadSystemFile("/usr/lib/os-release");
  utsname u{};
  f.os = OsFromRelease(release, uname(&u) == 0 ? u.release : "");
  return f;
}

}  // namespace qv
