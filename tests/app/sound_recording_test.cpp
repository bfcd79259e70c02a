// What the game really plays, recorded: the game runs headless on OpenAL's wave-file output
// with its frames paced to real time, and the recording is measured: the boss brings its own
// music, and music and effects at volume 0 from the sliders are silence. And a sound output that
// does not open is the game's one line, not the sound libraries' own.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "support/game_process.h"

namespace qv::test {
namespace {

struct Recording {
  int rate = 0;
  std::vector<float> mono;  // channels averaged
  float Seconds() const { return rate ? static_cast<float>(mono.size()) / static_cast<float>(rate) : 0; }
};

template <class T>
T Read(const std::string& d, size_t at) {
  T v{};
  if (at + sizeof(T) <= d.size()) std::memcpy(&v, d.data() + at, sizeof(T));
  return v;
}

// 16-bit integer or 32-bit float PCM (plain or extensible header), any channel count.
bool LoadWav(const std::string& path, Recording* r, std::string* why) {
  const std::string d = ReadFile(path);
  if (d.size() < 12 || d.compare(0, 4, "RIFF") != 0 || d.compare(8, 4, "WAVE") != 0)
    return *why = "not a wave file", false;
  int channels = 0, bits = 0, format = 0;
  for (size_t i = 12; i + 8 <= d.size();) {
    std::string id = d.substr(i, 4);
    uint32_t size = Read<uint32_t>(d, i + 4);
    size_t body = i + 8;
    if (id == "fmt ") {
      format = Read<uint16_t>(d, body);
      channels = Read<uint16_t>(d, body + 2);
      r->rate = static_cast<int>(Read<uint32_t>(d, body + 4));
      bits = Read<uint16_t>(d, body + 14);
      if (format == 0xFFFE) format = Read<uint16_t>(d, body + 24);
    } else if (id == "data") {
      if (channels <= 0 || (bits != 16 && bits != 32)) return *why = "unsupported sample format", false;
      size_t frame = static_cast<size_t>(channels) * static_cast<size_t>(bits / 8);
      size_t n = std::min<size_t>(size, d.size() - body) / frame;
      r->mono.resize(n);
      for (size_t k = 0; k < n; ++k) {
        float sum = 0;
        for (int c = 0; c < channels; ++c) {
          size_t at = body + k * frame + static_cast<size_t>(c) * static_cast<size_t>(bits / 8);
          sum += bits == 16
                     ? static_cast<float>(Read<int16_t>(d, at)) / 32768.0f
                     : (format == 3 ? Read<float>(d, at) : static_cast<float>(Read<int32_t>(d, at)) / 2147483648.0f);
        }
        r->mono[k] = sum / static_cast<float>(channels);
      }
      return true;
    }
    i = body + size + (size & 1);
  }
  return *why = "no data chunk", false;
}

float Rms(const Recording& r, float from, float to) {
  size_t a = static_cast<size_t>(std::max(0.0f, from) * static_cast<float>(r.rate));
  size_t b = std::min(r.mono.size(), static_cast<size_t>(to * static_cast<float>(r.rate)));
  double s = 0;
  for (size_t i = a; i < b; ++i) s += static_cast<double>(r.mono[i]) * r.mono[i];
  return b > a ? static_cast<float>(std::sqrt(s / static_cast<double>(b - a))) : 0;
}

// Runs the script on a fresh install with the sound written to a wave file; the script's
// printed lines come back in *out.
bool Record(const std::string& script, Recording* rec, std::string* out, std::string* why) {
  TempDir dir;
  std::string wav = (dir.Path() / "out.wav").string(), conf = (dir.Path() / "al.conf").string();
  std::ofstream(conf) << "[general]\ndrivers = wave\n[wave]\nfile = " << wav << "\n";
  GameProcess run = RunGame(dir, script, {"--headless", "--keep-name", "--realtime", "--lang", "en", "--seed", "7"},
                            {"ALSOFT_CONF=" + conf});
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
  Recording rec;
  std::string out, why;
  ASSERT_TRUE(Record(s, &rec, &out, &why)) << why;
  EXPECT_NE(out.find("BGM_zako22_wav_クラフ\u3099茶室_1 playing"), std::string::npos) << out;
  EXPECT_NE(out.find("PPAP風４_vol_down2 playing"), std::string::npos) << out;
  EXPECT_GT(Rms(rec, 2.2f, 3.0f), 0.01f) << "the boss track is heard";
  EXPECT_LT(Rms(rec, 4.4f, 5.8f), 1e-4f) << "volume 0 from the sliders is silence";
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
