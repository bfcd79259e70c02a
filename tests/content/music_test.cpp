// The music as a player hears it: every track rendered through the SoundFont and mastered,
// then played at its playback factor through the master bus, and measured. Named with the
// recording tests (the sanitizer pass skips them: FluidSynth under the sanitizers is slow).
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

#include "content/sound/sound_bank.h"
#include "content/sound/track_names.h"
#include "content/sound/tracks.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/master_bus.h"
#include "support/sound_measure.h"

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
  double normal = -1e9, boss = 1e9;
  for (const sound::Track& t : tracks) {
    const AudioClip* c = Bank().Clip(t.name);
    ASSERT_NE(c, nullptr) << t.name;
    ASSERT_EQ(c->channels(), 2) << t.name;
    EXPECT_GE(c->length(), 60.0f) << t.name;
    Stereo x = AsHeard(*c);
    float a = 0, b = 0;
    const double lufs = Lufs(x);
    const float corr = LeftRightCorrelation(x), dc = DcDb(x), high = HighShareDb(x), rep = RepeatWithin(x, 60, &a, &b);
    std::printf(
        "%-28s %5.1f s  %6.1f LUFS  peak %5.1f dBFS  L/R %.2f  DC %6.1f dB  >4 kHz %5.1f dB  repeat %.2f (%.0f s ~ "
        "%.0f s)\n",
        t.name.c_str(), c->length(), lufs, PeakDb(x), corr, dc, high, rep, a, b);
    EXPECT_NEAR(lufs, sound::kMusicLufs + t.lift, 1.0) << t.name;
    EXPECT_LT(corr, 0.95f) << t.name << " is stereo";
    EXPECT_LT(dc, -60.0f) << t.name;
    EXPECT_LT(PeakDb(x), -0.3f) << t.name;
    EXPECT_GT(high, -22.0f) << t.name << ": energy above 4 kHz within 12 dB of a typical mix's -10 dB";
    EXPECT_LT(rep, 0.6f) << t.name << ": " << a << " s comes back at " << b << " s";
    if (t.name.rfind("BGM_continue", 0) == 0 || t.name == sound::kBgmPopBounce4 || t.name == "BGM_boss_iron")
      boss = std::min(boss, lufs);
    else if (t.name == sound::kBgmClubTeaRoom || t.name == sound::kBgmPopBounce1 || t.name == "BGM_zako_march")
      normal = std::max(normal, lufs);
  }
  EXPECT_GE(boss, normal) << "the boss and continue tracks are not quieter than the normal ones";
}

}  // namespace
}  // namespace qv::test
