/*
 * Looks up a named user folder by scanning the text of the XDG user-dirs file for its key, and
 * falls back to a folder under home when no usable entry turns up.
 */
#include "platform/services/user_dirs.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace qv {

std::string UserDirFrom(const std::string& userDirs, const std::string& home, const std::string& name,
                        const std::string& fallback) {
  const std::string key = "XDG_" + name + "_DIR=";
  std::istringstream in(userDirs);
  for (std::string line; std::getline(in, line);) {
    size_t start = line.find_first_not_of(" \t");
    if (start == std::string::npos || line[start] == '#') continue;
    if (line.compare(start, key.size(), key) != 0) continue;
    std::string v = line.substr(start + key.size());
    if (v.size() >= 2 && v.front() == '"' && v.back() == '"') v = v.substr(1, v.size() - 2);
    // $HOME/Pics with home /home/u becomes /home/u/Pics.
    if (v.rfind("$HOME", 0) == 0) v = home + v.substr(5);
    // Only absolute folders other than the home folder itself (which means "not set").
    auto trimmed = [](std::string p) {
      while (p.size() > 1 && p.back() == '/') p.pop_back();
      return p;
    };
    // A rejected value does not end the scan, so a later line with the same key can still win.
    if (!v.empty() && v[0] == '/' && trimmed(v) != trimmed(home)) return v;
  }
  return home + "/" + fallback;
}

std::string UserDir(const std::string& name, const std::string& fallback) {
  const char* h = std::getenv("HOME");
  std::string home = h && *h ? h : ".";
  const char* x = std::getenv("XDG_CONFIG_HOME");
  std::string config = x && *x ? std::string(x) : home + "/.config";
  std::ifstream f(config + "/user-dirs.dirs");
  std::stringstream text;
  // A file that cannot be opened leaves the text empty, which leads to the fallback.
  if (f) text << f.rdbuf();
  return UserDirFrom(text.str(), home, name, fallback);
}

}  // namespace qv
