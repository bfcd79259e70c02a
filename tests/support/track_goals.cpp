/*
 * Holds one track's measured figures against fixed limits, and collects loudness over several
 * tracks to compare two groups of them. Add every track first, then call Expect once.
 */
#include "support/track_goals.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>

#include "content/sound/track_names.h"

namespace qv::test {

double ExpectTrackGoals(const std::string& name, const Stereo& x, double targetLufs) {
  float a = 0, b = 0;
  const double lufs = Lufs(x);
  // a and b stay 0 when no repeat is found.
  const float corr = LeftRightCorrelation(x), dc = DcDb(x), high = HighShareDb(x), rep = RepeatWithin(x, 60, &a, &b);
  std::printf(
      "%-28s %5.1f s  %6.1f LUFS  peak %5.1f dBFS  L/R %.2f  DC %6.1f dB  centroid %4.0f Hz  >4 kHz %5.1f dB  repeat "
      "%.2f (%.0f s ~ %.0f s)\n",
      name.c_str(), x.Seconds(), lufs, PeakDb(x), corr, dc, CentroidHz(x), high, rep, a, b);
  // These expectations do not stop the function, so one run shows every missed goal and the
  // loudness is still returned.
  EXPECT_NEAR(lufs, targetLufs, 1.0) << name;
  EXPECT_LT(corr, 0.95f) << name << " is stereo";
  EXPECT_LT(dc, -60.0f) << name;
  EXPECT_LT(PeakDb(x), -0.3f) << name;
  EXPECT_GT(high, -22.0f) << name << ": energy above 4 kHz within 12 dB of a typical mix's -10 dB";
  EXPECT_LT(rep, 0.6f) << name << ": " << a << " s comes back at " << b << " s";
  return lufs;
}

// Keeps the quietest of one group and the loudest of the other; names in neither are ignored.
void BossNotQuieter::Add(const std::string& name, double lufs) {
  if (name.rfind("BGM_continue", 0) == 0 || name == sound::kBgmPopBounce4 || name == "BGM_boss_iron")
    m_boss = std::min(m_boss, lufs);
  else if (name == sound::kBgmClubTeaRoom || name == sound::kBgmPopBounce1 || name == "BGM_zako_march")
    m_normal = std::max(m_normal, lufs);
}

void BossNotQuieter::Expect() const {
  EXPECT_GE(m_boss, m_normal) << "the boss and continue tracks are not quieter than the normal ones";
}

}  // namespace qv::test
