// The SDL window backend itself (window_backend.cpp). Callers use MakeWindowBackend
// (backend.h), which reaches this either directly or through the loadable window module.
#pragma once

#include <memory>
#include <string>

#include "app/backend.h"

namespace qv {

std::unique_ptr<Backend> OpenSdlWindowBackend(const std::string& title, int width, int height, std::string* why);
void SdlErrorDialog(const std::string& title, const std::string& text);

}  // namespace qv

extern "C" qv::Backend* QvOpenWindowBackend(const std::string* title, int width, int height, std::string* why);
extern "C" void QvErrorDialog(const std::string* title, const std::string* text);
