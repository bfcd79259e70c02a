// Operations of later subsystems that the endless dungeon calls, each doing the least that keeps
// the flow honest until its subsystem lands and replaces it here (and in mugen_ops.inc).
#include "battle/com.h"

namespace qv {

// Ads: there is no ad layer yet, so no banner is shown or hidden.
void Com::ShowBanner() {}
void Com::HideBanner() {}

}  // namespace qv
