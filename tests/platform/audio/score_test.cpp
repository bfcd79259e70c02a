// The score renderer gives a score the same samples whatever was rendered before it on the
// thread (the render cache, keyed by the score, relies on it): no reverb or chorus tail, no
// modulation phase and no voice still ringing from an earlier piece.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/audio/score.h"

namespace qv {
namespace {

Score Piece(int program, int key, double seconds) {
  Score s;
  s.seconds = seconds;
  s.tail = 0.5;
  s.parts = {{0, program, 30, 100, 90, 90}};
  for (double t = 0; t < seconds; t += 0.25) s.notes.push_back({t, 0.4, 0, key + static_cast<int>(t * 4) % 5, 100});
  return s;
}

TEST(Score, TheSameScoreRendersToTheSameSamplesWhateverCameBefore) {
  std::string why;
  const Score a = Piece(48, 60, 1.0), b = Piece(89, 48, 1.5);
  const std::vector<float> first = RenderScore(a, 32000, &why);
  if (first.empty()) GTEST_SKIP() << why;
  ASSERT_FALSE(RenderScore(b, 32000, &why).empty()) << why;  // a long, reverberant pad in between
  EXPECT_TRUE(RenderScore(a, 32000, &why) == first) << "the second rendering differs";
}

}  // namespace
}  // namespace qv
