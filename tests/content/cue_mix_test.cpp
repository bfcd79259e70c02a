// Every cue renders at the level its row of the mix table gives (its highest momentary
// loudness) with its peaks under -1 dBFS, the wide ones are stereo, and no cue lacks a row.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "content/sound/cue_mix.h"
#include "content/sound/recipes.h"
#include "content/sound/sound_bank.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/score.h"
#include "support/sound_measure.h"

namespace qv::test {
namespace {

TEST(CueMix, EveryCueAtItsLevelAndTheBigOnesWide) {
  sound::SoundBank bank("");
  for (const sound::Recipe& r : sound::CueRecipes()) {
    EXPECT_TRUE(sound::HasCueMix(r.name)) << r.name << " has no row in the mix table";
    const sound::CueMix mix = sound::CueMixOf(r.name);
    const AudioClip* c = bank.Clip(r.name);
    ASSERT_NE(c, nullptr) << r.name;
    ASSERT_EQ(c->channels(), mix.width > 0 ? 2 : 1) << r.name;
    Stereo x = FromPcm16(c->Samples(), c->sampleRate());
    if (c->channels() == 1) {
      Stereo both;
      both.rate = x.rate;
      for (float v : x.s) both.s.insert(both.s.end(), {v, v});
      x = both;
    }
    const double lufs = MaxMomentaryLoudness(x.s.data(), x.Frames(), x.rate);
    EXPECT_NEAR(lufs, mix.lufs, 0.5) << r.name;
    EXPECT_LT(PeakDb(x), -0.9f) << r.name;
    if (mix.width >= 0.3f) {
      EXPECT_LT(LeftRightCorrelation(x), 0.95f) << r.name << " is wide";
    }
  }
}

// A held tail repeats without a click: the step from its last frame back to its first is no
// bigger than the steps inside it. The gacha draw's suspense is the cue that holds.
TEST(CueMix, AHeldTailJoinsItselfWithoutAClick) {
  sound::SoundBank bank("");
  int holding = 0;
  for (const sound::Recipe& r : sound::CueRecipes()) {
    const AudioClip* c = bank.Clip(r.name);
    ASSERT_NE(c, nullptr) << r.name;
    if (c->sustainFrom() == AudioClip::kNoSustain) continue;
    ++holding;
    const std::vector<int16_t>& pcm = c->Samples();
    const size_t ch = static_cast<size_t>(c->channels()), from = c->sustainFrom(), end = c->frames();
    ASSERT_LT(from + 1, end) << r.name;
    for (size_t k = 0; k < ch; ++k) {
      auto at = [&](size_t f) { return static_cast<int>(pcm[f * ch + k]); };
      int inside = 0;
      for (size_t f = from; f + 1 < end; ++f) inside = std::max(inside, std::abs(at(f + 1) - at(f)));
      EXPECT_GT(inside, 0) << r.name << " holds a sound, not silence";
      EXPECT_LE(std::abs(at(from) - at(end - 1)), inside) << r.name << " clicks where its tail repeats";
    }
  }
  EXPECT_GE(holding, 1);
}

}  // namespace
}  // namespace qv::test
