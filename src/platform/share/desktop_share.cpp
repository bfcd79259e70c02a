/*
 * Shares a screenshot by capturing it to a file, copying that into the pictures folder and putting
 * the message on the clipboard, then reports through a callback.
 */
#include "platform/share/desktop_share.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

#include "platform/log.h"
#include "platform/services/user_dirs.h"
#include "platform/share/screen_capture.h"

namespace qv {

namespace fs = std::filesystem;

std::string PicturesDirFrom(const std::string& userDirs, const std::string& home) {
  return UserDirFrom(userDirs, home, "PICTURES", "Pictures");
}

std::string PicturesDir() { return UserDir("PICTURES", "Pictures"); }

std::string FreePicturePath(const std::string& dir, const std::string& stem) {
  std::string p = (fs::path(dir) / (stem + ".png")).string();
  // Tries shot.png, then shot (2).png and so on. If the names up to 999 are taken, the last is
  // returned although it exists, and copy_file reports an error.
  for (int i = 2; fs::exists(p) && i < 1000; ++i)
    p = (fs::path(dir) / (stem + " (" + std::to_string(i) + ").png")).string();
  return p;
}

DesktopShare::DesktopShare(Engine& engine, std::string picturesDir, DesktopHooks hooks)
    : m_engine(engine), m_picturesDir(std::move(picturesDir)), m_hooks(std::move(hooks)) {}

void DesktopShare::ShareScreenshot(const ShareRequest& r, std::function<void(const ShareResult&)> done) {
  // Request and callback are captured by value so they stay valid whenever the capture finishes;
  // this object must still exist then.
  CaptureScreenToPng(m_engine, r.imagePath, [this, r, done](bool ok, const std::string& why) {
    ShareResult res;
    // Done before the check, so the message goes to the clipboard even when the capture failed.
    res.textOnClipboard = m_hooks.setClipboard && m_hooks.setClipboard(r.text);
    if (!ok) {
      res.error = why;
    } else {
      std::error_code ec;
      // copy_file sets ec anew, so a folder that could not be made shows up as its error.
      fs::create_directories(m_picturesDir, ec);
      std::string kept = FreePicturePath(m_picturesDir, r.pictureName.empty() ? "screenshot" : r.pictureName);
      fs::copy_file(r.imagePath, kept, fs::copy_options::none, ec);
      if (ec) {
        res.error = "cannot copy the picture to " + m_picturesDir + ": " + ec.message();
      } else {
        res.keptPicture = kept;
        res.ok = true;
      }
    }
    if (done) done(res);
  });
}

bool DesktopShare::OpenAddress(const std::string& url) {
  if (!m_hooks.openUrl) return false;
  return m_hooks.openUrl(url);
}

std::string DesktopShare::ClipboardText() const {
  return m_hooks.getClipboard ? m_hooks.getClipboard() : std::string();
}

}  // namespace qv
