// `quorvane --export FILE` and `quorvane --import FILE [--yes]`: the save of a data folder written
// to a save file, or replaced by one, without starting the game. Import shows what the file holds
// and what it replaces, asks on the terminal unless --yes was given, keeps the current save aside
// as a save file in the data folder and then writes the new one through the save store.
//
// Exit status: 0 when done; 2 with the reason on `err` when refused (no save to export, a
// damaged, foreign or newer file, the question answered no, a store that cannot be opened or
// written). The game must not be running on the same folder meanwhile.
#pragma once

#include <iosfwd>

#include "app/app.h"

namespace qv {

int RunSaveCommand(const AppOptions& options, std::istream& in, std::ostream& out, std::ostream& err);

}  // namespace qv
