// MakeWindowBackend for programs linked with the window backend (tests, benchmarks).
#include "app/window_backend.h"

namespace qv {

std::unique_ptr<Backend> MakeWindowBackend(const std::string& title, int width, int height, std::string* why) {
  return OpenSdlWindowBackend(title, width, height, why);
}

void ShowErrorDialog(const std::string& title, const std::string& text) { SdlErrorDialog(title, text); }

}  // namespace qv
