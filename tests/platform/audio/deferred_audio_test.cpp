// The sound output opened at the first sound: nothing is opened while sources are only made
// and set up, what they were given carries over to the device opened at the first Play, and
// without a device the run goes on silent with the reason logged.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_device.h"
#include "platform/log.h"

namespace qv {
namespace {

int g_opens = 0;
bool g_deviceOpens = true;

std::unique_ptr<AudioDevice> FakeOpen(std::string* why) {
  ++g_opens;
  if (!g_deviceOpens) {
    *why = "no audio device opens";
    return nullptr;
  }
  return MakeSilentAudioDevice();  // stands for the real output; its state is what the game sees
}

AudioClip TwoSeconds() {
  return AudioClip("two", 1000, 2000, [] { return std::vector<int16_t>(2000, 0); });
}

TEST(DeferredAudio, OpensAtTheFirstSoundAndHandsOverTheSourcesSetUpBefore) {
  g_opens = 0;
  g_deviceOpens = true;
  int opened = 0;
  auto a = OpenAudioDevice(FakeOpen, [&] { ++opened; });
  AudioClip clip = TwoSeconds();
  auto id = a->CreateSource();
  a->SetClip(id, &clip);
  a->SetLoop(id, true);
  a->SetTime(id, 0.5f);
  a->SetListenerGain(0.25f);
  a->Update(1);
  EXPECT_EQ(g_opens, 0) << "setting up sources opens nothing";
  EXPECT_FALSE(a->IsPlaying(id));
  EXPECT_FLOAT_EQ(a->Time(id), 0.5f);

  a->Play(id);
  EXPECT_EQ(g_opens, 1);
  EXPECT_EQ(opened, 1);
  EXPECT_TRUE(a->IsPlaying(id));
  EXPECT_FLOAT_EQ(a->ListenerGain(), 0.25f);
  a->Update(1.75f);  // loops: 0.5 + 1.75 = 2.25 -> 0.25
  EXPECT_NEAR(a->Time(id), 0.25f, 1e-4f);
  EXPECT_TRUE(a->IsPlaying(id));

  auto later = a->CreateSource();  // made on the open device
  a->SetClip(later, &clip);
  a->PlayOneShot(later, &clip);
  EXPECT_TRUE(a->IsPlaying(later));
  a->DestroySource(id);
  EXPECT_FALSE(a->IsPlaying(id));
  EXPECT_EQ(g_opens, 1) << "opened once";
}

TEST(DeferredAudio, WithoutADeviceRunsSilentAndSaysWhyOnce) {
  g_opens = 0;
  g_deviceOpens = false;
  std::vector<std::string> lines;
  LogSink old = SetLogSink([&](std::string_view l) { lines.emplace_back(l); });
  int opened = 0;
  auto a = OpenAudioDevice(FakeOpen, [&] { ++opened; });
  AudioClip clip = TwoSeconds();
  auto id = a->CreateSource();
  a->SetClip(id, &clip);
  EXPECT_EQ(a->Name(), "silent") << "asking the name decides";
  EXPECT_TRUE(a->IsSilent());
  a->Play(id);
  a->Update(0.5f);
  EXPECT_NEAR(a->Time(id), 0.5f, 1e-4f) << "the silent twin still moves the sources";
  SetLogSink(old);
  EXPECT_EQ(g_opens, 1);
  EXPECT_EQ(opened, 0);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("no audio device opens; sound runs silent"), std::string::npos);
}

}  // namespace
}  // namespace qv
