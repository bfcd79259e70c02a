// The SDL window backend itself (window_backend.cpp). Callers use MakeWindowBackend
// (backend.h), which reaches this either directly or through the loadable window module.
#pragma once

#include <memory>
#include <string>

#include "app/backend.h"

namespace qv {

std::unique_ptr<Backend> OpenSdlWindowBackend(const std::string& title, int width, int height, std::string* why);

}  // namespace qv

extern "C" qv::Backend* QvOpenWindowBackend(const std::string* title, int width, int height, std::string* why);
