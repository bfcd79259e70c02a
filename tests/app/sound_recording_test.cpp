// What the game really plays, recorded: the game runs headless on OpenAL's wave-file output
// with its frames paced to real time, and the recording is measured: the boss brings its own
// music, and music and effects at volume 0 from the sliders are silence. And a sound output that
// does not open is the game's one line, not the sound libraries' own.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/game_process.h"
#include "support/sound_measure.h"

namespace qv::test {
namespace {

// Mean square level of both channels between two times, as an amplitude.
float Rms(const Stereo& r, float from, float to) {
  Stereo x = r.Slice(from, to);
  return x.Frames() ? std::pow(10.0f, RmsDb(x) / 20) : 0;
}

// Runs the script on a fresh install with the sound written to a wave file; the script's
// printed lines come back in *out.
// The music renders into a cache folder of this build's, shared by the runs (and the music
// tests), so only the first run of a build waits for FluidSynth.
bool Record(const std::string& script, Stereo* rec, std::string* out, std::string* why) {
  TempDir dir;
  std::string wav = (dir.Path() / "out.wav").string(), conf = (dir.Path() / "al.conf").string();
  std::ofstream(conf) << "[general]\ndrivers = wave\n[wave]\nfile = " << wav << "\n";
  const std::string cache = (std::filesystem::path(QV_GAME_BIN).parent_path() / "sound-cache").string();
  GameProcess run = RunGame(dir, script, {"--headless", "--keep-name", "--realtime", "--lang", "en", "--seed", "7"},
                            {"ALSOFT_CONF=" + conf, "XDG_CACHE_HOME=" + cache});
  *out = run.log;
  if (!run.Ok()) return *why = "the game failed:\n" + *out, false;
  return LoadWav(wav, rec, why);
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
