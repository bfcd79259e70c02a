// The screenshot of a share: waits for the end of the frame being drawn, reads the whole
// screen, and writes it as a 24-bit RGB PNG. Reports once, after that frame.
#pragma once

#include <functional>
#include <string>

namespace qv {

class Engine;

// `done(ok, why)`: ok when the file was written; why says what failed otherwise.
void CaptureScreenToPng(Engine& engine, const std::string& path,
                        std::function<void(bool ok, const std::string& why)> done);

// RGBA rows (top row first) to RGB PNG bytes written to `path`; false when it cannot be written.
bool WriteRgbPng(const std::string& path, int w, int h, const std::string& rgba);

}  // namespace qv
