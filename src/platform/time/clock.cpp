/*
 * Converts the system clock's ticks to seconds without dropping the fraction.
 */
#include "platform/time/clock.h"

#include <chrono>

namespace qv {

double SystemClock::Now() const {
  using namespace std::chrono;
  return duration<double>(system_clock::now().time_since_epoch()).count();
}

}  // namespace qv
