// The play-day counter: distinct calendar days on which a day check ran.
#include "battle/com.h"

namespace qv {

void Com::ChechPlayDayCount() {
  std::string today = GetYMD(true);
  if (today != LoadLocal(_playDayCountDate_str)) {
    SaveBatch batch(*this);  // the date and the count it adds
    SaveLocal(_playDayCountDate_str, today);
    AddLocal(_playDayCount_str, 1);
  }
}

}  // namespace qv
