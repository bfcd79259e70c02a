// Free play without a script: the window loop, or headless in real time with a status line
// (stage, coins, state) every few seconds, both paced to 60 frames a second and sleeping
// between frames. Both end on quit or SIGINT.
#pragma once

#include "app/app.h"
#include "app/backend.h"

namespace qv {
int RunPlay(const AppOptions& options, const Settings& settings, Backend& backend);
}  // namespace qv
