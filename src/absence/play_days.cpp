// The play-day counter: distinct calendar days on which a day check ran.
#include "battle/com.h"

namespace qv {

void Com::ChechPlayDayCount() {
  std::string today = GetYMD(true);
  if (today != LoadLocal(_playDayCountDate_str)) {
    SaveLocal(_playDayCountDate_str, today);
    AddLocal(_playDayCount_str, 1);
  }
}

}  // namespace qv
