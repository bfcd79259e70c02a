// Every cue renders at the level its row of the mix table gives (its highest momentary
// loudness) with its peaks under -1 dBFS, the wide ones are stereo, and no cue lacks a row.
#include <gtest/gtest.h>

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

}  // namespace
}  // namespace qv::test
