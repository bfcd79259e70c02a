// The game's mix: the master bus keeps every sample under its ceiling and takes DC out without
// touching what is quiet; the mixer's voices follow pitch, loop, stop and crossfade, and a clip
// that is not rendered yet never makes the mix wait (stand-in, or music running on silently).
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/audio/master_bus.h"
#include "platform/audio/mixer.h"

namespace qv {
namespace {

constexpr int kRate = 44100;
constexpr float kPi = 3.14159265f;

float PeakOf(const std::vector<float>& v) {
  float m = 0;
  for (float x : v) m = std::max(m, std::fabs(x));
  return m;
}

std::vector<float> Sine(float hz, float amp, float seconds, float dc = 0) {
  std::vector<float> v(2 * static_cast<size_t>(seconds * kRate));
  for (size_t i = 0; i < v.size() / 2; ++i)
    v[2 * i] = v[2 * i + 1] = dc + amp * std::sin(2 * kPi * hz * static_cast<float>(i) / kRate);
  return v;
}

TEST(MasterBus, NoSampleReachesTheCeilingHoweverMuchIsStacked) {
  const float ceiling = MasterBus::kCeiling;  // -1 dBFS, so nothing comes near -0.3 dBFS
  struct Case {
    float amp;
    float hz;
  } cases[] = {{0.95f, 440}, {4.0f, 60}, {20.0f, 3000}, {12.0f, 11000}};
  for (const Case& c : cases) {
    MasterBus bus(kRate);
    std::vector<float> v = Sine(c.hz, c.amp, 0.5f);
    // A sudden burst on top of it: the look-ahead must catch a step from silence too.
    for (size_t i = 0; i < 2000; ++i) v[i] = 0;
    bus.Process(v.data(), v.size() / 2);
    EXPECT_LT(PeakOf(v), ceiling + 1e-6f) << c.amp << " x sine " << c.hz << " Hz";
    EXPECT_LT(PeakOf(v), std::pow(10.0f, -0.3f / 20)) << c.amp;
  }
}

TEST(MasterBus, QuietSoundPassesUnchangedAndDcIsTakenOut) {
  MasterBus bus(kRate);
  std::vector<float> in = Sine(440, 0.5f, 1.0f), out = in;
  bus.Process(out.data(), out.size() / 2);
  EXPECT_FLOAT_EQ(bus.Gain(), 1.0f) << "no reduction below the ceiling";
  // Delayed by the look-ahead and high-passed at 12 Hz (a phase shift of 0.03 rad at 440 Hz).
  size_t look = static_cast<size_t>(0.003f * kRate);
  float worst = 0;
  for (size_t i = kRate / 2; i < in.size() / 2; ++i)
    worst = std::max(worst, std::fabs(out[2 * i] - in[2 * (i - look)]));
  EXPECT_LT(worst, 0.02f);

  MasterBus dc(kRate);
  std::vector<float> off = Sine(220, 0.2f, 2.0f, 0.3f);
  dc.Process(off.data(), off.size() / 2);
  double mean = 0;
  for (size_t i = kRate; i < off.size() / 2; ++i) mean += off[2 * i];
  mean /= static_cast<double>(off.size() / 2 - kRate);
  EXPECT_LT(std::fabs(mean), 1e-3) << "an offset of 0.3 is gone after a second";
}

TEST(MasterBus, VolumeZeroIsDigitalSilence) {
  MasterBus bus(kRate);
  std::vector<float> v = Sine(300, 0.8f, 0.5f);
  bus.SetVolume(0);
  bus.Process(v.data(), v.size() / 2);
  for (size_t i = kRate / 10 * 2; i < v.size(); ++i) ASSERT_EQ(v[i], 0.0f) << i;
}

// A mono clip of one level (a 1 kHz square wave, so the bus's high-pass keeps it), rendered on demand.
std::unique_ptr<AudioClip> Level(const char* name, float seconds, int16_t level) {
  size_t n = static_cast<size_t>(seconds * kRate);
  return std::make_unique<AudioClip>(name, kRate, n, [n, level] {
    std::vector<int16_t> v(n);
    for (size_t i = 0; i < n; ++i) v[i] = (i / 22) % 2 ? level : static_cast<int16_t>(-level);
    return v;
  });
}

// Mean absolute level of the left channel over `seconds` of mix.
float Listen(Mixer& m, float seconds) {
  std::vector<float> v(2 * static_cast<size_t>(seconds * kRate));
  m.Mix(v.data(), v.size() / 2);
  double s = 0;
  for (size_t i = 0; i < v.size(); i += 2) s += std::fabs(v[i]);
  return static_cast<float>(s / static_cast<double>(v.size() / 2));
}

TEST(Mixer, PitchLoopAndStop) {
  Mixer m(kRate);
  auto clip = Level("c", 0.2f, 8000);
  clip->Samples();
  Mixer::Id a = m.CreateSource();
  m.SetClip(a, clip.get());
  m.SetPitch(a, 2);
  m.Play(a);
  EXPECT_GT(Listen(m, 0.05f), 0.1f);
  Listen(m, 0.06f);  // 0.11 s at pitch 2 is past the clip's 0.2 s
  EXPECT_FALSE(m.IsPlaying(a)) << "a one-time clip at pitch 2 ends in half its length";
  EXPECT_FLOAT_EQ(m.Time(a), 0) << "and rewinds";

  m.SetPitch(a, 1);
  m.SetLoop(a, true);
  m.Play(a);
  Listen(m, 0.5f);
  EXPECT_TRUE(m.IsPlaying(a));
  EXPECT_NEAR(m.Time(a), 0.1f, 0.01f) << "0.5 s into a 0.2 s loop";
  m.Stop(a);
  Listen(m, 0.02f);
  EXPECT_LT(Listen(m, 0.05f), 1e-4f) << "stopped, after its de-click fade";
}

// Pan at equal loudness: left^2 + right^2 stays what the middle has; a one-shot keeps the pan it
// started with when the source moves on.
TEST(Mixer, PanKeepsLoudnessAndOneShotsKeepTheirPan) {
  auto clip = Level("c", 0.3f, 8000);
  clip->Samples();
  auto sides = [&](float pan, float* l, float* r) {
    Mixer m(kRate);
    Mixer::Id a = m.CreateSource();
    m.SetPan(a, pan);
    m.PlayOneShot(a, clip.get());
    m.SetPan(a, -pan);  // too late for the shot already playing
    std::vector<float> v(2 * 4410);
    m.Mix(v.data(), 4410);
    double sl = 0, sr = 0;
    for (size_t i = 2000; i < 4410; ++i) {
      sl += v[2 * i] * v[2 * i];
      sr += v[2 * i + 1] * v[2 * i + 1];
    }
    *l = static_cast<float>(sl);
    *r = static_cast<float>(sr);
  };
  float l0, r0;
  sides(0, &l0, &r0);
  EXPECT_NEAR(l0, r0, l0 * 1e-3f);
  for (float pan : {-1.0f, -0.4f, 0.5f, 1.0f}) {
    float l, r;
    sides(pan, &l, &r);
    EXPECT_NEAR(l + r, l0 + r0, (l0 + r0) * 0.01f) << pan;
    EXPECT_GT(pan < 0 ? l - r : r - l, 0) << pan;
    if (std::fabs(pan) == 1) {
      EXPECT_LT(std::min(l, r), l0 * 1e-4f) << "all on one side at " << pan;
    }
  }
}

TEST(Mixer, AClipNotRenderedNeverWaitsAndIsHeardWhenItArrives) {
  Mixer m(kRate);
  auto cue = Level("cue", 0.3f, 8000), standIn = Level("stand-in", 0.1f, 4000);
  standIn->Samples();
  cue->SetStandIn(standIn.get());
  Mixer::Id se = m.CreateSource();
  m.PlayOneShot(se, cue.get());
  EXPECT_GT(Listen(m, 0.02f), 0.05f) << "the stand-in sounds in the cue's place";
  EXPECT_TRUE(cue->Wanted()) << "and the cue is asked for";
  EXPECT_FALSE(cue->IsRendered()) << "but never rendered by the mixer";

  auto track = Level("track", 2.0f, 8000);
  Mixer::Id bgm = m.CreateSource();
  m.SetLoop(bgm, true);
  m.SetClip(bgm, track.get());
  m.Play(bgm);
  Listen(m, 0.5f);
  EXPECT_NEAR(m.Time(bgm), 0.5f, 0.01f) << "the music runs on while it is rendered";
  track->Samples();
  Listen(m, 0.2f);  // its late fade-in
  EXPECT_GT(Listen(m, 0.1f), 0.2f);
}

// A one-shot with a held tail (the gacha draw's suspense) goes on in its tail past its end,
// however long, until it is stopped; one that nobody stops lets go after kMaxSustain seconds.
// A one-shot without one just ends.
TEST(Mixer, AHeldTailLastsUntilStoppedOrLetsGo) {
  constexpr int kLow = 4000;  // a low output rate keeps the minute of mix cheap
  auto held = std::make_unique<AudioClip>("held", kLow, kLow, [] {
    std::vector<int16_t> v(kLow);
    for (size_t i = 0; i < v.size(); ++i) v[i] = (i / 4) % 2 ? 8000 : -8000;
    return v;
  });
  held->SetSustainFrom(kLow / 2);
  held->Samples();
  auto plain = Level("plain", 0.2f, 8000);
  plain->Samples();
  Mixer m(kLow);
  auto listen = [&m](float seconds) {
    std::vector<float> v(2 * static_cast<size_t>(seconds * kLow));
    m.Mix(v.data(), v.size() / 2);
    double s = 0;
    for (size_t i = 0; i < v.size(); i += 2) s += std::fabs(v[i]);
    return static_cast<float>(s / static_cast<double>(v.size() / 2));
  };
  Mixer::Id se = m.CreateSource();
  m.PlayOneShot(se, plain.get());
  listen(0.3f);
  EXPECT_FALSE(m.IsPlaying(se)) << "a clip without a held tail ends";

  m.PlayOneShot(se, held.get());
  listen(5);
  EXPECT_TRUE(m.IsPlaying(se));
  EXPECT_GT(listen(0.5f), 0.1f) << "4 s past the end of a 1 s clip, its tail still sounds";
  m.Stop(se);
  listen(0.05f);
  EXPECT_LT(listen(0.1f), 1e-3f) << "stopped";
  EXPECT_FALSE(m.IsPlaying(se));

  // Its 1 s, then the tail held for its limit (less a little), then a fade of 1 s.
  m.PlayOneShot(se, held.get());
  listen(AudioClip::kMaxSustain + 0.8f);
  EXPECT_GT(listen(0.1f), 0.1f) << "held to its limit";
  listen(1.5f);
  EXPECT_LT(listen(0.1f), 1e-3f) << "then it fades away by itself";
  EXPECT_FALSE(m.IsPlaying(se));
}

// A track switched away from (or stopped) before it was rendered must not come back when its
// samples arrive: the cut copy of a silent voice once faded in and played on for good, out of
// reach of every control (two tracks at once, and music at music volume 0). With a crossfade
// the cut track had come in after one that was heard.
TEST(Mixer, MusicCutWhileStillRenderingStaysCut) {
  for (bool crossfade : {false, true}) {
    Mixer m(kRate);
    auto opening = Level("opening", 2.0f, 8000), first = Level("first", 2.0f, 8000), second = Level("second", 2.0f, 0);
    opening->Samples();
    second->Samples();
    Mixer::Id bgm = m.CreateSource();
    m.SetLoop(bgm, true);
    m.SetCrossfade(bgm, crossfade ? 0.2f : 0);
    for (AudioClip* c : {crossfade ? opening.get() : nullptr, first.get(), second.get()}) {
      if (!c) continue;
      m.SetClip(bgm, c);
      m.Play(bgm);
      Listen(m, 0.1f);
    }
    first->Samples();
    Listen(m, 0.3f);
    EXPECT_LT(Listen(m, 0.2f), 1e-4f) << "crossfade " << crossfade << ": only the silent second track plays";
    m.Stop(bgm);
  }
}

}  // namespace
}  // namespace qv
