/*
 * Takes the picture at the end of a frame and stores it as PNG. The capture queues a callback with
 * the engine, which reads the pixels, hands them to the writer and calls done exactly once on each
 * of its paths.
 */
#include "platform/share/screen_capture.h"

#include <stb/stb_image_write.h>

#include <filesystem>
#include <system_error>

#include "platform/engine.h"

namespace qv {

bool WriteRgbPng(const std::string& path, int w, int h, const std::string& rgba) {
  // Longer input is accepted and its tail ignored; 2 x 2 pixels need 16 bytes.
  if (w <= 0 || h <= 0 || rgba.size() < static_cast<size_t>(w) * h * 4) return false;
  std::string rgb(static_cast<size_t>(w) * h * 3, '\0');
  for (size_t i = 0, n = static_cast<size_t>(w) * h; i < n; ++i) {
    rgb[i * 3] = rgba[i * 4];
    rgb[i * 3 + 1] = rgba[i * 4 + 1];
    rgb[i * 3 + 2] = rgba[i * 4 + 2];
  }
  std::error_code ec;
  std::filesystem::path p(path);
  if (p.has_parent_path()) std::filesystem::create_directories(p.parent_path(), ec);
  // Written beside and renamed, so an older picture is replaced whole or not at all.
  std::string tmp = path + ".part";
  if (!stbi_write_png(tmp.c_str(), w, h, 3, rgb.data(), w * 3)) return false;
  // The temporary file sits in the same folder, so the rename stays within one file system.
  std::filesystem::rename(tmp, path, ec);
  if (ec) {
    std::filesystem::remove(tmp, ec);
    return false;
  }
  return true;
}

void CaptureScreenToPng(Engine& engine, const std::string& path, std::function<void(bool, const std::string&)> done) {
  // Path and done are copied because the caller's references may be gone by then.
  engine.AtEndOfFrame([path, done](const Engine::FrameReader& read) {
    int w = 0, h = 0;
    std::string rgba;
    if (!read || !read(&w, &h, &rgba)) {
      done(false, "there is no screen to capture");
      return;
    }
    if (!WriteRgbPng(path, w, h, rgba)) {
      done(false, "cannot write " + path);
      return;
    }
    done(true, {});
  });
}

}  // namespace qv
