// Driver commands for sound and the settings' sliders:
//   slider PATH         prints a slider's value (two decimals)
//   slider PATH VALUE   moves a slider as a drag would: the pointer goes to VALUE's place on the
//                       slider's track and the slider's change listeners run
//   audio device        prints the sound output: "silent" or "OpenAL: <device>"
//   audio music         prints the music source's clip, "playing"/"stopped" and its position
//   audio listener      prints the listener (master) gain
//   audio play TRACK    switches the music to the track named TRACK from its start, as a
//                       screen's music change does (for listening to every track)
// and the real-time pacing of --realtime.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "app/driver.h"
#include "app/driver_commands.h"
#include "battle/com.h"
#include "content/sound/sound_bank.h"
#include "content/sound/tracks.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_device.h"
#include "platform/ui/event_system.h"
#include "platform/ui/widgets.h"

namespace qv {

namespace {

std::string Fixed(float v, int decimals) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.*f", decimals, static_cast<double>(v));
  return buf;
}

DriverResult Fail(DriverLine& l, const std::string& why) {
  *l.why = why;
  return DriverResult::Failed;
}

}  // namespace

DriverResult DriverSoundCommands(DriverLine& l) {
  const auto& w = l.w;
  if (w[0] == "slider" && w.size() == 2) {  // slider PATH: prints its value
    GameObject* o = l.driver.Resolve(w[1]);
    Slider* s = o ? o->GetComponent<Slider>() : nullptr;
    if (!s) return Fail(l, w[1] + " has no slider");
    DriverPrint(l, Fixed(s->Value(), 2));
    return DriverResult::Ok;
  }
  if (w[0] == "slider") {
    if (w.size() != 3) return Fail(l, "slider PATH [VALUE]");
    char* end = nullptr;
    double v = std::strtod(w[2].c_str(), &end);
    if (!end || *end != '\0') return Fail(l, "bad slider value " + w[2]);
    GameObject* o = l.driver.Resolve(w[1]);
    if (!o) return Fail(l, w[1] + " is missing");
    Slider* s = o->GetComponent<Slider>();
    if (!s) return Fail(l, w[1] + " has no slider");
    if (!o->ActiveInHierarchy() || !s->interactable) return Fail(l, w[1] + " cannot be dragged now");
    // The point of the track that stands for the value, as the player's finger would touch it.
    qv::Rect r = o->transform().WorldRect();
    float range = s->maxValue - s->minValue;
    float k = range != 0 ? (static_cast<float>(v) - s->minValue) / range : 0;
    EventSystem::DragSlider(*s, {r.x + r.w * k, r.y + r.h / 2});
    return DriverResult::Ok;
  }
  if (w[0] == "audio" && w.size() >= 3 && w[1] == "play") {
    Com* c = l.app.Controller();
    const auto& tracks = sound::MusicTracks();
    const bool isTrack =
        std::any_of(tracks.begin(), tracks.end(), [&](const sound::Track& t) { return t.name == l.w[2]; });
    const AudioClip* clip = isTrack ? sound::SoundBank::Shared().Clip(l.w[2]) : nullptr;
    if (!c || !clip) return Fail(l, "no music track " + l.w[2]);
    c->SetBGM(clip, false);
    return DriverResult::Ok;
  }
  if (w[0] == "audio" && w.size() == 2 && w[1] == "ready") {
    // Renders every cue and track now (or reads them from the cache) and waits for the end,
    // in wall-clock time: a script that records sound first makes sure nothing it plays is
    // still being rendered.
    sound::SoundBank& bank = sound::SoundBank::Shared();
    bank.WarmUp();
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(300);
    while (!bank.Ready()) {
      if (std::chrono::steady_clock::now() > limit) return Fail(l, "the sound is not ready after 300 s");
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    DriverPrint(l, "sound ready");
    return DriverResult::Ok;
  }
  if (w[0] == "audio") {
    if (w.size() != 2) return Fail(l, "audio device|music|listener|ready|play TRACK");
    AudioDevice* a = l.engine.audio;
    if (w[1] == "device") {
      DriverPrint(l, a ? a->Name() : "none");
      return DriverResult::Ok;
    }
    if (w[1] == "listener") {
      DriverPrint(l, a ? Fixed(a->ListenerGain(), 2) : "none");
      return DriverResult::Ok;
    }
    if (w[1] == "music") {
      Com* c = l.app.Controller();
      AudioSource* s = c ? c->_audio_BGM.get() : nullptr;
      if (!s) return Fail(l, "there is no music source");
      std::string name = s->clip() ? s->clip()->name() : "null";
      DriverPrint(l, name + " " + (s->isPlaying() ? "playing" : "stopped") + " " + Fixed(s->time(), 1));
      return DriverResult::Ok;
    }
    return Fail(l, "audio device|music|listener|ready");
  }
  return DriverResult::NotMine;
}

void DriverPaceFrame(float frameSeconds) {
  using Clock = std::chrono::steady_clock;
  static Clock::time_point next{};
  auto now = Clock::now();
  auto step = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<float>(frameSeconds));
  // Far behind (a slow start, a stall): start over from now instead of rushing to catch up.
  if (next == Clock::time_point{} || now - next > std::chrono::milliseconds(250)) next = now;
  next += step;
  std::this_thread::sleep_until(next);
}

}  // namespace qv
