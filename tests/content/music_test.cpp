// The music as a player hears it: every track rendered through the SoundFont and mastered,
// then played at its playback factor through the master bus, and measured. Named with the
// recording tests (the sanitizer pass skips them: FluidSynth under the sanitizers is slow).
#include <gtest/gtest.h>

#include <filesystem>

#include "content/sound/sound_bank.h"
#include "content/sound/track_names.h"
#include "content/sound/tracks.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/master_bus.h"
#include "support/sound_measure.h"
#include "support/track_goals.h"

namespace qv::test {
namespace {

// The bank with a cache folder of this build's, so the tracks render once per build.
sound::SoundBank& Bank() {
  static sound::SoundBank bank(
      (std::filesystem::path(QV_GAME_BIN).parent_path() / "sound-cache" / "quorvane").string());
  return bank;
}

// The track as heard at music volume 1: its playback factor, then the master bus.
Stereo AsHeard(const AudioClip& c) {
  Stereo x = FromPcm16(c.Samples(), c.sampleRate());
  const float f = sound::PlaybackFactor(c.name());
  for (float& v : x.s) v *= f;
  MasterBus bus(c.sampleRate());
  bus.Process(x.s.data(), x.Frames());
  return x;
}

TEST(SoundRecording, EveryTrackIsStereoLoudnessMatchedWithoutDcAndDoesNotRepeatInItsFirstMinute) {
  const auto& tracks = sound::MusicTracks();
  ASSERT_EQ(tracks.size(), 12u);
  BossNotQuieter kinds;
  for (const sound::Track& t : tracks) {
    const AudioClip* c = Bank().Clip(t.name);
    ASSERT_NE(c, nullptr) << t.name;
    ASSERT_EQ(c->channels(), 2) << t.name;
    EXPECT_GE(c->length(), 60.0f) << t.name;
    kinds.Add(t.name, ExpectTrackGoals(t.name, AsHeard(*c), sound::kMusicLufs + t.lift));
  }
  kinds.Expect();
}

}  // namespace
}  // namespace qv::test
