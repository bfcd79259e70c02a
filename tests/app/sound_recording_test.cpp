// What the game really plays, recorded: the game runs headless on OpenAL's wave-file output
// with its frames paced to real time, and the recording is measured: the boss brings its own
// music, and music and effects at volume 0 from the sliders are silence, the limiter holds at
// both sliders 1. A minute of every track is recorded on game time instead (--sound-file:
// OpenAL's loopback output stepped by the frames), which a real-time recording could not afford.
// And a sound output that does not open is the game's one line, not the sound libraries' own.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "content/sound/sound_bank.h"
#include "content/sound/tracks.h"
#include "support/game_process.h"
#include "support/sound_measure.h"
#include "support/track_goals.h"

namespace qv::test {
namespace {

// Mean square level of both channels between two times, as an amplitude.
float Rms(const Stereo& r, float from, float to) {
  Stereo x = r.Slice(from, to);
  return x.Frames() ? std::pow(10.0f, RmsDb(x) / 20) : 0;
}

// This build's render cache, shared by the runs and the music tests.
std::string CacheHome() { return (std::filesystem::path(QV_GAME_BIN).parent_path() / "sound-cache").string(); }

// Runs the script on a fresh install with the sound written to a wave file; the script's
// printed lines come back in *out.
// The music renders into a cache folder of this build's, shared by the runs (and the music
// tests). On a fresh build that takes seconds of FluidSynth on a loaded machine: a run of its
// own ("audio ready") fills the cache before the first recording, so that no recording starts
// with a track that is still rendering and plays silent.
bool Record(const std::string& script, Stereo* rec, std::string* out, std::string* why) {
  const std::string cache = CacheHome();
  auto play = [&cache](const TempDir& dir, const std::string& s) {
    const std::string conf = (dir.Path() / "al.conf").string();
    std::ofstream(conf) << "[general]\ndrivers = wave\n[wave]\nfile = " << (dir.Path() / "out.wav").string() << "\n";
    return RunGame(dir, s, {"--headless", "--keep-name", "--realtime", "--lang", "en", "--seed", "7"},
                   {"ALSOFT_CONF=" + conf, "XDG_CACHE_HOME=" + cache});
  };
  static const bool warm = [&play] {
    TempDir dir;
    GameProcess w = play(dir, "audio ready\n");
    return w.Ok() && w.log.find("sound ready") != std::string::npos;
  }();
  if (!warm) return *why = "the sound did not get ready", false;
  TempDir dir;
  GameProcess run = play(dir, script);
  *out = run.log;
  if (!run.Ok()) return *why = "the game failed:\n" + *out, false;
  return LoadWav((dir.Path() / "out.wav").string(), rec, why);
}

TEST(SoundRecording, BossMusicAndSilenceAtVolumeZero) {
  // A restart opens the sound output again, and the recording starts over from there.
  std::string s =
      "set volSE float 0.5\nset volBGM float 0.6\nwait 1.5\nclick DialogForceFront/BtnOK\nwait 2\n"
      "audio music\nset stageNo int 10\nrestart\n"
      // The boss of stage 10 brings its own track after its warning.
      "wait 3\naudio music\nwait 1\n"
      // 4 s: both sliders at 0; the boss music and its countdown go on, unheard.
      "click _BtnSetting\nslider _Setting/BtnBGM/SliderBGM 0\nslider _Setting/BtnSE/SliderSE 0\n"
      "click _Setting/BtnClose\nwait 2\n";
  Stereo rec;
  std::string out, why;
  ASSERT_TRUE(Record(s, &rec, &out, &why)) << why;
  EXPECT_NE(out.find("BGM_zako22_wav_クラフ\u3099茶室_1 playing"), std::string::npos) << out;
  EXPECT_NE(out.find("PPAP風４_vol_down2 playing"), std::string::npos) << out;
  EXPECT_GT(Rms(rec, 2.2f, 3.0f), 0.01f) << "the boss track is heard";
  EXPECT_LT(Rms(rec, 4.4f, 5.8f), 1e-4f) << "volume 0 from the sliders is silence";
}

// Both sliders at 1, tapping at 20 a second (shots, hits and coins on top of the music), then
// a burst of level-ups: the master bus's limiter keeps every sample under -0.3 dBFS. The mix
// is stereo and carries no DC.
TEST(SoundRecording, SlidersAtOneTapsAndALevelUpBurstNeverClip) {
  std::string s =
      "set volSE float 1\nset volBGM float 1\nset coin int 100000000\nwait 1.5\nclick DialogForceFront/BtnOK\n"
      "wait 1.5\n";
  for (int i = 0; i < 60; ++i) s += "tap\nwait 0.05\n";
  s += "click _tab_skill_btn\n";
  for (int i = 0; i < 12; ++i) s += "click Canvas/SkillPanel/Row0/BtnLv\nwait 0.06\n";
  s += "wait 0.6\n";
  Stereo rec;
  std::string out, why;
  ASSERT_TRUE(Record(s, &rec, &out, &why)) << why;
  ASSERT_GT(rec.Seconds(), 5.0f) << out;
  Stereo play = rec.Slice(1.5f, rec.Seconds());
  EXPECT_GT(Rms(play, 0, play.Seconds()), 0.02f) << "the session is heard";
  EXPECT_EQ(FramesAtOrAbove(play, -0.3f), 0u) << "peak " << PeakDb(play) << " dBFS";
  // The cues sound in the middle; the music under them keeps the mix stereo.
  EXPECT_LT(LeftRightCorrelation(play), 0.99f) << "stereo";
  EXPECT_LT(DcDb(play), -60.0f);
}

// Music alone (effects at 0) on a normal stage and on a boss stage, as a player hears them at
// the default music volume: the boss track, played at its 0.7 x, is not buried under the
// normal one at its 1.2 x. Both recordings start in their tracks' intros; a stretch of a few
// seconds is not a whole track, so this allows a little under the normal one.
TEST(SoundRecording, BossMusicIsNotQuieterThanNormalMusicAsHeard) {
  auto lufs = [](const std::string& stage, float from, float to, std::string* why) {
    // The first start's help first; the restart opens the sound output (and the recording) anew.
    std::string s =
        "wait 1.5\nclick DialogForceFront/BtnOK\nwait 0.5\nset volSE float 0\nset volBGM float 0.6\n"
        "set stageNo int " +
        stage + "\nrestart\nwait " + std::to_string(to) + "\n";
    Stereo rec;
    std::string out;
    if (!Record(s, &rec, &out, why)) return -100.0;
    Stereo music = rec.Slice(from, to);
    EXPECT_LT(LeftRightCorrelation(music), 0.95f) << "the stage " << stage << " music is stereo";
    EXPECT_LT(DcDb(music), -60.0f);
    return Lufs(music);
  };
  std::string why;
  const double normal = lufs("9", 2.0f, 6.0f, &why);
  ASSERT_GT(normal, -40) << why;
  const double boss = lufs("10", 3.0f, 7.0f, &why);
  ASSERT_GT(boss, -40) << why;
  std::printf("as heard at music volume 0.6: normal %.1f LUFS, boss %.1f LUFS\n", normal, boss);
  EXPECT_GE(boss, normal - 1.5);
}

// Every track as the game plays it, a minute each after its switch (the music at 1 and the
// effects at 0 on the settings panel, where no screen change takes the music away), recorded on
// game time: each as heard is stereo, carries no DC, is within 1 LU of its loudness target,
// keeps its share of energy above 4 kHz, and does not repeat itself within its first minute;
// the boss and continue tracks are not quieter than the normal ones.
TEST(SoundRecording, EveryTrackAsPlayedForAMinute) {
  constexpr float kEach = 61;      // seconds of game time per track
  constexpr float kSettle = 0.3f;  // the switch's crossfade and the output's queue
  const auto& tracks = sound::MusicTracks();
  std::string s =
      "audio ready\nwait 1.5\nclick DialogForceFront/BtnOK\nwait 0.5\nset volBGM float 1\nclick _BtnSetting\n"
      "slider _Setting/BtnSE/SliderSE 0\nslider _Setting/BtnBGM/SliderBGM 1\n"
      // Away from the battle's track first, so that every track is switched to (its volume and
      // factor set) and starts from its beginning.
      "audio play BGM_gacha\nwait 1\n";
  for (const sound::Track& t : tracks)
    s += "audio play " + t.name + "\nwait " + std::to_string(kEach) + "\naudio music\n";
  TempDir dir;
  const std::string wav = (dir.Path() / "out.wav").string();
  GameProcess run = RunGame(dir, s, {"--headless", "--keep-name", "--lang", "en", "--seed", "7", "--sound-file", wav},
                            {"XDG_CACHE_HOME=" + CacheHome()});
  ASSERT_TRUE(run.Ok()) << run.log;
  Stereo whole;
  std::string why;
  ASSERT_TRUE(LoadWav(wav, &whole, &why, 0, 0)) << why;  // the header only: the rate
  const float total =
      static_cast<float>(std::filesystem::file_size(wav) - 44) / (8.0f * static_cast<float>(whole.rate));
  ASSERT_GT(total, kEach * static_cast<float>(tracks.size())) << run.log;
  BossNotQuieter kinds;
  for (size_t k = 0; k < tracks.size(); ++k) {
    const sound::Track& t = tracks[k];
    EXPECT_NE(run.log.find(t.name + " playing"), std::string::npos) << t.name << " did not stay on:\n" << run.log;
    // The tracks are the file's last minutes, one after the other.
    const float at = total - kEach * static_cast<float>(tracks.size() - k) + kSettle;
    Stereo x;
    ASSERT_TRUE(LoadWav(wav, &x, &why, at, at + 60)) << why;
    kinds.Add(t.name, ExpectTrackGoals(t.name, x, sound::kMusicLufs + t.lift));
  }
  kinds.Expect();
}

// Runs the script on a fresh install with the sound recorded on game time into *rec.
bool RecordOnGameTime(const std::string& script, Stereo* rec, std::string* out, std::string* why) {
  TempDir dir;
  const std::string wav = (dir.Path() / "out.wav").string();
  GameProcess run =
      RunGame(dir, script, {"--headless", "--keep-name", "--lang", "en", "--seed", "7", "--sound-file", wav},
              {"XDG_CACHE_HOME=" + CacheHome()});
  *out = run.log;
  if (!run.Ok()) return *why = "the game failed:\n" + run.log, false;
  return LoadWav(wav, rec, why);
}

// A gacha draw whose result the player takes 6 s to open: the music stops at the draw, and
// the draw's own suspense (the roll, then its held tail) fills the whole wait; no 100 ms from
// the press to the result is digital silence (below -70 dBFS).
TEST(SoundRecording, AGachaDrawHasNoDeadAirUntilItsResult) {
  constexpr float kWait = 6, kAfter = 1;
  const std::string s =
      "audio ready\nwait 1.5\nclick DialogForceFront/BtnOK\nwait 1.5\nset gem int 1\n"
      "set playDayCount int 3\nclick _tab_shop_btn\nwait 1\n"
      "click _shopContent_t/BtnItemKyoukaTap\nwait " +
      std::to_string(kWait) + "\nclick Dialog/BtnOK\nwait " + std::to_string(kAfter) + "\n";
  Stereo rec;
  std::string out, why;
  ASSERT_TRUE(RecordOnGameTime(s, &rec, &out, &why)) << why;
  ASSERT_GT(rec.Seconds(), kWait + kAfter + 2) << out;
  // The press and the result are the recording's last seconds (the run ends with the script).
  const float press = rec.Seconds() - kAfter - kWait, result = rec.Seconds() - kAfter;
  float quietest = 1000, when = 0;
  for (float t = press + 0.05f; t + 0.1f <= result - 0.05f; t += 0.05f) {
    const float db = RmsDb(rec.Slice(t, t + 0.1f));
    if (db < quietest) quietest = db, when = t - press;
  }
  std::printf("gacha draw: quietest 100 ms between the press and the result %.1f dBFS, %.2f s after the press\n",
              quietest, when);
  EXPECT_GT(quietest, -70.0f) << "dead air " << when << " s after the press";
}

// A boss fight at the first start's volumes (effects 0.5, music 0.6) with tapping at 20 a
// second, recorded three times: as played, the music alone and the effects alone. The taps do
// not bury the boss track, and the session is stereo (the shots follow the finger, the coins
// scatter).
TEST(SoundRecording, TapsDoNotBuryTheBossTrack) {
  auto fight = [](float se, float bgm, Stereo* taps, std::string* why) {
    std::string s = "audio ready\nwait 1.5\nclick DialogForceFront/BtnOK\nwait 0.5\nset volSE float " +
                    std::to_string(se) + "\nset volBGM float " + std::to_string(bgm) +
                    "\nset stageNo int 10\nrestart\nwait 3.5\naudio music\n";
    // Taps over the whole battle view, left to right and back, as a thumb and a finger would.
    for (int i = 0; i < 160; ++i) s += "tap " + std::to_string(150 + (i * 37) % 450) + " 620\nwait 0.05\n";
    Stereo rec;
    std::string out;
    if (!RecordOnGameTime(s, &rec, &out, why)) return false;
    if (out.find("PPAP風４_vol_down2 playing") == std::string::npos) return *why = "no boss track:\n" + out, false;
    *taps = rec.Slice(rec.Seconds() - 8, rec.Seconds());
    return true;
  };
  Stereo both, music, effects;
  std::string why;
  ASSERT_TRUE(fight(0.5f, 0.6f, &both, &why)) << why;
  ASSERT_TRUE(fight(0, 0.6f, &music, &why)) << why;
  ASSERT_TRUE(fight(0.5f, 0, &effects, &why)) << why;
  std::printf(
      "boss fight at 20 taps/s, first start's volumes: music %.1f LUFS, effects %.1f LUFS, both %.1f LUFS; "
      "L/R %.2f (effects alone %.2f), peak %.1f dBFS\n",
      Lufs(music), Lufs(effects), Lufs(both), LeftRightCorrelation(both), LeftRightCorrelation(effects), PeakDb(both));
  // Twenty shots and hits a second overlap six deep: the stream is kept within 3 LU of the
  // music (a single shot sits 8 LU under it), so the track is heard through it.
  EXPECT_LE(Lufs(effects), Lufs(music) + 3) << "the taps bury the boss track";
  EXPECT_GT(Lufs(effects), Lufs(music) - 10) << "the taps are heard";
  EXPECT_LT(LeftRightCorrelation(both), 0.95f) << "the session is stereo";
  EXPECT_LT(LeftRightCorrelation(effects), 0.95f) << "the effects stand where they come from";
}

// ALSA on a card that is not there (as on a machine without sound): the libraries' own error
// lines stay quiet and the game says it once.
TEST(SoundOutput, ADeviceThatDoesNotOpenIsOneLineOfTheGames) {
  TempDir dir;
  GameProcess run = RunGame(dir, "wait 1.5\nclick DialogForceFront/BtnOK\nwait 0.5\ntap\nwait 0.3\n",
                            {"--headless", "--keep-name", "--realtime", "--lang", "en"},
                            {"ALSOFT_DRIVERS=alsa", "ALSA_CARD=QvNoSuchCard", "ALSOFT_CONF=/dev/null"});
  ASSERT_TRUE(run.Ok()) << run.log;
  EXPECT_NE(run.log.find("audio: no audio device opens; sound runs silent\n"), std::string::npos) << run.log;
  EXPECT_EQ(run.log.find("ALSA lib"), std::string::npos) << run.log;
  EXPECT_EQ(run.log.find("AL lib:"), std::string::npos) << run.log;
}

}  // namespace
}  // namespace qv::test
