// Operations of later subsystems that the endless dungeon calls, each doing the least that keeps
// the flow honest until its subsystem lands and replaces it here (and in mugen_ops.inc).
#include "battle/com.h"

namespace qv {

// Tutorial: there are no cursors yet, so none points at the dungeon button.
void Com::showCursorMugen() {}

}  // namespace qv
