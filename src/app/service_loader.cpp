// The platform providers of the game executable that live in modules, each opened at the
// service's first use: sound output (OpenAL), the network transport (libcurl with its TLS
// stack) and desktop notifications (libnotify with GLib). Programs linked with the platform
// libraries (tests, benchmarks) get the same functions directly.
#include "app/modules.h"
#include "platform/audio/audio_device.h"
#include "platform/net/http_transport.h"
#include "platform/notify/desktop_notifier.h"

namespace qv {

std::unique_ptr<AudioDevice> OpenOpenAlDevice(std::string* why) {
  using Open = AudioDevice* (*)(std::string*);
  auto open = reinterpret_cast<Open>(ModuleEntry("quorvane-sound.so", "QvOpenOpenAlDevice", why));
  return std::unique_ptr<AudioDevice>(open ? open(why) : nullptr);
}

std::unique_ptr<HttpTransport> OpenCurlTransport(long timeoutSeconds, std::string* why) {
  using Open = HttpTransport* (*)(long, std::string*);
  auto open = reinterpret_cast<Open>(ModuleEntry("quorvane-net.so", "QvOpenCurlTransport", why));
  return std::unique_ptr<HttpTransport>(open ? open(timeoutSeconds, why) : nullptr);
}

std::unique_ptr<DesktopNotifications> OpenDesktopNotifications(const std::string& appName, std::string* why) {
  using Open = DesktopNotifications* (*)(const std::string*, std::string*);
  auto open = reinterpret_cast<Open>(ModuleEntry("quorvane-notify.so", "QvOpenDesktopNotifications", why));
  return std::unique_ptr<DesktopNotifications>(open ? open(&appName, why) : nullptr);
}

}  // namespace qv
