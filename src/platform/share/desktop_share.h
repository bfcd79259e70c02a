// Sharing on the desktop: the screenshot is kept as a copy in the player's pictures folder
// (XDG_PICTURES_DIR, else ~/Pictures) and the message goes to the clipboard, ready to paste
// wherever the player shares. Addresses open with the system's opener. The system's clipboard
// and opener are handed in (the window layer's), so this file needs no window library.
#pragma once

#include <functional>
#include <string>

#include "platform/share/share_service.h"

namespace qv {

class Engine;

struct DesktopHooks {
  std::function<bool(const std::string&)> setClipboard;
  std::function<std::string()> getClipboard;
  std::function<bool(const std::string&)> openUrl;
};

class DesktopShare final : public ShareService {
 public:
  // `picturesDir`: where kept pictures go (see PicturesDir()).
  DesktopShare(Engine& engine, std::string picturesDir, DesktopHooks hooks);
  void ShareScreenshot(const ShareRequest& request, std::function<void(const ShareResult&)> done) override;
  bool OpenAddress(const std::string& url) override;
  std::string ClipboardText() const override;

 private:
  Engine& m_engine;
  std::string m_picturesDir;
  DesktopHooks m_hooks;
};

// The pictures folder from the XDG user-dirs file text (`userDirs`, may be empty) and the home
// folder: XDG_PICTURES_DIR with $HOME expanded, else HOME/Pictures.
std::string PicturesDirFrom(const std::string& userDirs, const std::string& home);
// The same for this user ($XDG_CONFIG_HOME/user-dirs.dirs or ~/.config/user-dirs.dirs).
std::string PicturesDir();
// A file name in `dir` for `stem` + ".png" that does not exist yet (" (2)", " (3)", ... added).
std::string FreePicturePath(const std::string& dir, const std::string& stem);

}  // namespace qv
