// The game's command line: every argument is checked before anything starts, and a wrong one
// is refused with a one-line reason (exit status 2 in main). Also the caps on the files the
// command line names (settings, scripts), read with ReadSmallFile, so that a file that never
// ends (a device, a pipe) or a huge one cannot stall or exhaust the start.
#pragma once

#include <cstddef>
#include <string>

#include "app/app.h"

namespace qv {

// Largest settings file and driver script read, in bytes.
inline constexpr size_t kMaxSettingsBytes = 1 << 20;
inline constexpr size_t kMaxScriptBytes = 16 << 20;

enum class ArgsResult { Run, Help, Refused };

// Fills *o from argv; on Refused *why holds the reason (one line, no trailing newline).
ArgsResult ParseArgs(int argc, char** argv, AppOptions* o, std::string* why);

}  // namespace qv
