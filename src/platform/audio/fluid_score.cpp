// The sound module's score renderer (FluidSynth) and loudness meter (libebur128). Every piece is
// rendered by a synthesiser of its own, so the same score always gives the same samples. Linked directly into tests;
// the game opens it through the module.
#include <ebur128.h>
#include <fluidsynth.h>
#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "platform/audio/score.h"

namespace qv {

namespace {

// The game's SoundFont first (MuseScore General Lite), then whatever General MIDI set the
// system names as its default.
const char* const kSoundFonts[] = {"/usr/share/sounds/sf3/MuseScore_General_Lite.sf3",
                                   "/usr/share/sounds/sf3/default-GM.sf3", "/usr/share/sounds/sf2/default-GM.sf2",
                                   "/usr/share/sounds/sf2/FluidR3_GM.sf2", "/usr/share/sounds/sf2/TimGM6mb.sf2"};

std::string FindSoundFont() {
  struct stat st {};
  for (const char* p : kSoundFonts)
    if (stat(p, &st) == 0 && S_ISREG(st.st_mode)) return p;
  return "";
}

// One synthesiser per piece: its reverb and chorus keep the tail and modulation phase of
// whatever they last played, and released voices ring on, so a synthesiser shared between
// pieces would make a piece's sound depend on what was rendered before it on that thread (the
// render cache, keyed by the score, relies on the same score giving the same samples).
struct Synth {
  fluid_settings_t* settings = nullptr;
  fluid_synth_t* synth = nullptr;
  int sfont = -1;
  ~Synth() {
    if (synth) delete_fluid_synth(synth);
    if (settings) delete_fluid_settings(settings);
  }
};

void QuietFluid() {
  static const bool once = [] {
    for (int level : {FLUID_PANIC, FLUID_ERR, FLUID_WARN, FLUID_INFO, FLUID_DBG})
      fluid_set_log_function(level, nullptr, nullptr);
    return true;
  }();
  (void)once;
}

std::unique_ptr<Synth> NewSynth(int rate, std::string* why) {
  QuietFluid();
  std::string path = FindSoundFont();
  if (path.empty()) return *why = "no General MIDI SoundFont is installed", nullptr;
  auto s = std::make_unique<Synth>();
  s->settings = new_fluid_settings();
  fluid_settings_setnum(s->settings, "synth.sample-rate", rate);
  fluid_settings_setint(s->settings, "synth.threadsafe-api", 0);
  fluid_settings_setint(s->settings, "synth.polyphony", 256);
  fluid_settings_setnum(s->settings, "synth.gain", 0.4);
  fluid_settings_setint(s->settings, "synth.reverb.active", 1);
  fluid_settings_setint(s->settings, "synth.chorus.active", 1);
  fluid_settings_setnum(s->settings, "synth.reverb.room-size", 0.6);
  fluid_settings_setnum(s->settings, "synth.reverb.width", 1.0);
  fluid_settings_setnum(s->settings, "synth.reverb.level", 0.7);
  s->synth = new_fluid_synth(s->settings);
  if (!s->synth) return *why = "the synthesiser does not start", nullptr;
  s->sfont = fluid_synth_sfload(s->synth, path.c_str(), 1);
  if (s->sfont < 0) return *why = "the SoundFont " + path + " does not load", nullptr;
  return s;
}

struct Event {
  size_t frame;
  int on;  // 1 note on, 0 note off (offs first at the same frame, so a repeated key restarts)
  int channel, key, velocity;
};

std::vector<float> Render(const Score& score, int rate, std::string* why) {
  std::unique_ptr<Synth> s = NewSynth(rate, why);
  if (!s) return {};
  fluid_synth_t* fs = s->synth;
  for (const ScorePart& p : score.parts) {
    int ch = std::clamp(p.channel, 0, 15);
    if (ch == 9) fluid_synth_program_select(fs, ch, s->sfont, 128, std::clamp(p.program, 0, 127));
    else fluid_synth_program_select(fs, ch, s->sfont, 0, std::clamp(p.program, 0, 127));
    fluid_synth_cc(fs, ch, 7, std::clamp(p.volume, 0, 127));
    fluid_synth_cc(fs, ch, 10, std::clamp(p.pan, 0, 127));
    fluid_synth_cc(fs, ch, 91, std::clamp(p.reverb, 0, 127));
    fluid_synth_cc(fs, ch, 93, std::clamp(p.chorus, 0, 127));
  }
  auto frameOf = [rate](double t) { return static_cast<size_t>(std::max(0.0, t) * rate + 0.5); };
  std::vector<Event> ev;
  ev.reserve(score.notes.size() * 2);
  for (const ScoreNote& n : score.notes) {
    int key = std::clamp(n.key, 0, 127), vel = std::clamp(n.velocity, 1, 127), ch = std::clamp(n.channel, 0, 15);
    ev.push_back({frameOf(n.time), 1, ch, key, vel});
    ev.push_back({frameOf(n.time + std::max(0.01, n.duration)), 0, ch, key, 0});
  }
  std::stable_sort(ev.begin(), ev.end(),
                   [](const Event& a, const Event& b) { return a.frame != b.frame ? a.frame < b.frame : a.on < b.on; });
  const size_t total = frameOf(score.seconds + score.tail);
  std::vector<float> out(2 * total, 0.0f);
  size_t at = 0, k = 0;
  while (at < total) {
    for (; k < ev.size() && ev[k].frame <= at; ++k) {
      if (ev[k].on) fluid_synth_noteon(fs, ev[k].channel, ev[k].key, ev[k].velocity);
      else fluid_synth_noteoff(fs, ev[k].channel, ev[k].key);
    }
    size_t until = k < ev.size() ? std::min(total, ev[k].frame) : total;
    until = std::min(until, at + 4096);
    if (until <= at) until = at + 1;
    int n = static_cast<int>(until - at);
    fluid_synth_write_float(fs, n, out.data(), static_cast<int>(2 * at), 2, out.data(), static_cast<int>(2 * at + 1),
                            2);
    at = until;
  }
  return out;
}

double Loudness(const float* stereo, size_t frames, int rate) {
  ebur128_state* st = ebur128_init(2, static_cast<unsigned long>(rate), EBUR128_MODE_I);
  if (!st) return -70;
  ebur128_add_frames_float(st, stereo, frames);
  double lufs = -70;
  if (ebur128_loudness_global(st, &lufs) != EBUR128_SUCCESS || !std::isfinite(lufs)) lufs = -70;
  ebur128_destroy(&st);
  return std::max(-70.0, lufs);
}

// The highest momentary loudness (400 ms windows, every 10 ms), with the sound followed by
// 400 ms of silence so that a cue shorter than a window is measured whole.
double MaxMomentary(const float* stereo, size_t frames, int rate) {
  ebur128_state* st = ebur128_init(2, static_cast<unsigned long>(rate), EBUR128_MODE_M);
  if (!st) return -70;
  const size_t hop = static_cast<size_t>(rate / 100);
  const std::vector<float> silence(2 * static_cast<size_t>(rate) * 2 / 5, 0.0f);
  double best = -70;
  auto add = [&](const float* p, size_t n) {
    for (size_t at = 0; at < n; at += hop) {
      ebur128_add_frames_float(st, p + 2 * at, std::min(hop, n - at));
      double m = -70;
      if (ebur128_loudness_momentary(st, &m) == EBUR128_SUCCESS && std::isfinite(m)) best = std::max(best, m);
    }
  };
  add(stereo, frames);
  add(silence.data(), silence.size() / 2);
  ebur128_destroy(&st);
  return best;
}

}  // namespace

// The module's entries below call the functions above, never these: in the game these names
// are the executable's own, which open the module.
std::vector<float> RenderScore(const Score& score, int rate, std::string* why) { return Render(score, rate, why); }
std::string ScoreSoundFont() { return FindSoundFont(); }
double IntegratedLoudness(const float* stereo, size_t frames, int rate) { return Loudness(stereo, frames, rate); }
double MaxMomentaryLoudness(const float* stereo, size_t frames, int rate) { return MaxMomentary(stereo, frames, rate); }

}  // namespace qv

// The sound module's entries for the game executable.
extern "C" void QvRenderScore(const qv::Score* score, int rate, std::vector<float>* out, std::string* why) {
  *out = qv::Render(*score, rate, why);
}
extern "C" void QvScoreSoundFont(std::string* out) { *out = qv::FindSoundFont(); }
extern "C" double QvIntegratedLoudness(const float* stereo, size_t frames, int rate) {
  return qv::Loudness(stereo, frames, rate);
}
extern "C" double QvMaxMomentaryLoudness(const float* stereo, size_t frames, int rate) {
  return qv::MaxMomentary(stereo, frames, rate);
}
