// The player's named folders on the desktop (pictures, documents) from the XDG user-dirs file,
// as the desktop's file manager shows them. It does not create them.
#pragma once

#include <string>

namespace qv {

// XDG_<name>_DIR from the user-dirs file text (`userDirs`, may be empty) with $HOME expanded,
// when it is an absolute folder other than the home folder itself; else home + "/" + fallback.
std::string UserDirFrom(const std::string& userDirs, const std::string& home, const std::string& name,
                        const std::string& fallback);
// The same for this user ($XDG_CONFIG_HOME/user-dirs.dirs or ~/.config/user-dirs.dirs).
std::string UserDir(const std::string& name, const std::string& fallback);

}  // namespace qv
