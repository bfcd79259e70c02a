// The goals every music track meets as heard, checked on a stretch of it (recorded or rendered)
// as test expectations, with its figures printed in one line: integrated loudness within 1 LU
// of its target, stereo, no DC, its share of energy above 4 kHz, no repeat in its first minute.
// And the loudness order of the track kinds: the boss and continue tracks are never the quieter.
#pragma once

#include <string>

#include "support/sound_measure.h"

namespace qv::test {

// Returns the stretch's integrated loudness.
double ExpectTrackGoals(const std::string& name, const Stereo& x, double targetLufs);

class BossNotQuieter {
 public:
  void Add(const std::string& name, double lufs);
  void Expect() const;

 private:
  double m_normal = -1e9, m_boss = 1e9;
};

}  // namespace qv::test
