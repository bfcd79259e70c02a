// Operations of later subsystems that the dialog kit calls, each doing the least that keeps
// the flow honest until its subsystem lands and replaces it here (and in dialog_ops.inc).
#include "battle/com.h"

namespace qv {

// Shop and gacha: there is no shop panel yet, so the notices' OK buttons open nothing.
void Com::ShowShop() { Log("ShowShop: there is no shop yet"); }

}  // namespace qv
