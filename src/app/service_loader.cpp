// The platform providers of the game executable that live in modules, each opened at the
// service's first use: sound output (OpenAL) with the score renderer (FluidSynth), the network transport (libcurl with
// its TLS stack) and desktop notifications (libnotify with GLib). Programs linked with the platform libraries (tests,
// benchmarks) get the same functions directly.
#include "app/modules.h"
#include "platform/audio/audio_device.h"
#include "platform/audio/score.h"
#include "platform/net/http_transport.h"
#include "platform/notify/desktop_notifier.h"

namespace qv {

// The module's entry point returns a raw pointer and the unique_ptr takes ownership of it here.
// The result is null when the entry is not found or when the device itself does not open; `why` is
// passed to both steps.
std::unique_ptr<AudioDevice> OpenOpenAlDevice(std::string* why) {
  using Open = AudioDevice* (*)(std::string*);
  // The cast is unchecked: the alias must match the signature of the module's function exactly, so
  // change both together. The same holds for each lookup below.
  auto open = reinterpret_cast<Open>(ModuleEntry("quorvane-sound.so", "QvOpenOpenAlDevice", why));
  return std::unique_ptr<AudioDevice>(open ? open(why) : nullptr);
}

// The path crosses by address, because the entry point takes pointers instead of C++ references.
// The string only has to live for the call.
std::unique_ptr<AudioDevice> OpenOpenAlFileDevice(const std::string& path, std::string* why) {
  using Open = AudioDevice* (*)(const std::string*, std::string*);
  auto open = reinterpret_cast<Open>(ModuleEntry("quorvane-sound.so", "QvOpenOpenAlFileDevice", why));
  return std::unique_ptr<AudioDevice>(open ? open(&path, why) : nullptr);
}

// The module fills a vector owned by this side. If the entry is not found, nothing is rendered and
// the result is empty.
std::vector<float> RenderScore(const Score& score, int rate, std::string* why) {
  using Render = void (*)(const Score*, int, std::vector<float>*, std::string*);
  auto render = reinterpret_cast<Render>(ModuleEntry("quorvane-sound.so", "QvRenderScore", why));
  std::vector<float> out;
  if (render) render(&score, rate, &out, why);
  return out;
}

// An empty result also covers a missing module; the reason goes to a local string and is dropped.
std::string ScoreSoundFont() {
  using Name = void (*)(std::string*);
  std::string why, out;
  if (auto name = reinterpret_cast<Name>(ModuleEntry("quorvane-sound.so", "QvScoreSoundFont", &why))) name(&out);
  return out;
}

// Returns -70 when the entry is not found, so a caller cannot tell that case from a measured -70.
double IntegratedLoudness(const float* stereo, size_t frames, int rate) {
  using Measure = double (*)(const float*, size_t, int);
  std::string why;
  auto measure = reinterpret_cast<Measure>(ModuleEntry("quorvane-sound.so", "QvIntegratedLoudness", &why));
  return measure ? measure(stereo, frames, rate) : -70;
}

// Uses the same -70 fallback as IntegratedLoudness, and likewise drops the reason.
double MaxMomentaryLoudness(const float* stereo, size_t frames, int rate) {
  using Measure = double (*)(const float*, size_t, int);
  std::string why;
  auto measure = reinterpret_cast<Measure>(ModuleEntry("quorvane-sound.so", "QvMaxMomentaryLoudness", &why));
  return measure ? measure(stereo, frames, rate) : -70;
}

// Ownership and null results work as for the sound device, but the entry comes from the network
// module, so sound and network load independently.
std::unique_ptr<HttpTransport> OpenCurlTransport(long timeoutSeconds, std::string* why) {
  using Open = HttpTransport* (*)(long, std::string*);
  auto open = reinterpret_cast<Open>(ModuleEntry("quorvane-net.so", "QvOpenCurlTransport", why));
  return std::unique_ptr<HttpTransport>(open ? open(timeoutSeconds, why) : nullptr);
}

// A null result means there are no desktop notifications, either because the entry was not found
// or because opening them failed.
std::unique_ptr<DesktopNotifications> OpenDesktopNotifications(const std::string& appName, std::string* why) {
  using Open = DesktopNotifications* (*)(const std::string*, std::string*);
  auto open = reinterpret_cast<Open>(ModuleEntry("quorvane-notify.so", "QvOpenDesktopNotifications", why));
  return std::unique_ptr<DesktopNotifications>(open ? open(&appName, why) : nullptr);
}

}  // namespace qv
