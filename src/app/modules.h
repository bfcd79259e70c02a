// The game executable's modules: shared objects beside the executable that carry what a run
// may not need (the window and renderer, sound output, the network transport, desktop
// notifications), opened at their first use so that a start does not load their libraries.
// A module resolves the engine and the game against the executable, which exports them.
#pragma once

#include <string>

namespace qv {

// The module's entry point `symbol` from the file `file` beside the executable, opening the
// module once for the rest of the process (from any thread); null with the reason when either is missing.
// `bindAll`: every symbol of the module and of the libraries it brings is bound at once, so a
// mismatch shows at load; otherwise functions bind at their first call, which spares binding
// the thousands that a large library stack (libcurl's TLS and protocol libraries) never calls.
void* ModuleEntry(const char* file, const char* symbol, std::string* why, bool bindAll = false);

}  // namespace qv
