#include "content/sound/cue_mix.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "content/sound/mastering.h"
#include "platform/audio/score.h"

namespace qv::sound {

namespace {

// Levels by role (LUFS as rendered; as heard at the first start's volumes: the effects volume
// 0.5 takes 6 dB off, the tap player another 3 dB, the coin player adds 2.3 dB; the music sits
// at -24.4 LUFS):
constexpr float kTap = -24;     // the shot: heard about -33 alone, and 20 a second stay under the music
constexpr float kHit = -26;     // hits land with every shot: heard about -32
constexpr float kCoin = -22;    // coins come in bursts of ten: heard about -26 each
constexpr float kClick = -18;   // buttons and small notices: heard about -24, level with the music
constexpr float kEvent = -16;   // a level-up, a skill, a pick-up: heard about -22
constexpr float kMoment = -13;  // a boss, a defeat, a reveal: heard about -19, over the music

struct Row {
  std::string_view name;
  CueMix mix;
};

constexpr std::array kRows{
    // Interface.
    Row{"SE_btn", {kClick, 0}},
    Row{"SE_btn_cancel", {kClick, 0}},
    Row{"SE_btn_gem", {kClick, 0.2f}},
    Row{"SE_btn_gacha", {kClick, 0.2f}},
    Row{"SE_btn_movie", {kClick, 0}},
    Row{"SE_btnAll", {kClick, 0.2f}},
    Row{"SE_error", {kClick, 0}},
    Row{"SE_countDown", {kClick, 0}},
    Row{"SE_drink", {kClick, 0.2f}},
    Row{"SE_coin_gacya", {kClick, 0.2f}},
    // The rapid battle cues.
    Row{"SE_shoot", {kTap, 0}},
    Row{"SE_atk1", {kHit, 0}},
    Row{"SE_atk2", {kHit, 0}},
    Row{"SE_atk3", {kHit, 0}},
    Row{"SE_atk4", {kHit, 0}},
    Row{"SE_coin", {kCoin, 0}},
    // Events.
    Row{"SE_lvUP", {kEvent, 0.3f}},
    Row{"SE_parry", {kEvent, 0.2f}},
    Row{"SE_zakoDead", {kEvent, 0.3f}},
    Row{"SE_defeat1", {kEvent, 0.3f}},
    Row{"SE_bom", {kEvent, 0.4f}},
    Row{"SE_hiyoko", {kEvent, 0.2f}},
    Row{"SE_gensui", {kEvent, 0.3f}},
    Row{"SE_itemGet", {kEvent, 0.4f}},
    Row{"SE_skillSpeed", {kEvent, 0.3f}},
    Row{"SE_skillSpeed2", {kEvent, 0.3f}},
    Row{"SE_continueOn", {kEvent, 0.3f}},
    Row{"SE_continueOff", {kEvent, 0.2f}},
    Row{"SE_teen", {kEvent, 0.4f}},
    Row{"SE_kirakira", {kEvent, 0.5f}},
    Row{"SE_syarara", {kEvent, 0.5f}},
    Row{"SE_VO_go", {kEvent, 0.1f}},
    // Moments.
    Row{"SE_KO", {kMoment, 0.5f}},
    Row{"SE_deadBoss", {kMoment, 0.5f}},
    Row{"SE_bossStart", {kMoment, 0.5f}},
    Row{"SE_boss_start", {kMoment, 0.5f}},
    Row{"SE_horagai", {kMoment, 0.4f}},
    Row{"SE_kyoukai", {kMoment, 0.5f}},
    Row{"SE_bossDefeat", {kMoment, 0.5f}},
    Row{"SE_continue", {kMoment, 0.4f}},
    Row{"SE_retire", {kMoment, 0.3f}},
    Row{"SE_gameOver", {kMoment, 0.4f}},
    Row{"SE_gameoveraRapa", {kMoment, 0.4f}},
    Row{"SE_gachaOpen", {kMoment, 0.5f}},
    Row{"SE_takaraOpen", {kMoment, 0.5f}},
    Row{"SE_gachaStart", {kMoment, 0.5f}},
    Row{"SE_logubo", {kMoment, 0.5f}},
    Row{"SE_gacha_pre", {kMoment, 0.5f}},
    Row{"SE_gacya_zone", {kMoment, 0.5f}},
    Row{"SE_zakuzakuStart", {kMoment, 0.5f}},
    Row{"SE_dialogInfo_donpahu", {kMoment, 0.4f}},
    Row{"SE_firstBoot", {kMoment, 0.5f}},
    Row{"SE_bootJingle", {kMoment, 0.5f}},
    Row{"SE_firstGet_girl_oh", {kMoment, 0.1f}},
    Row{"SE_oo_girl", {kMoment, 0.1f}},
    Row{"SE_loguboVO", {kMoment, 0.1f}},
};

const Row* Find(std::string_view name) {
  for (const Row& r : kRows)
    if (r.name == name) return &r;
  return nullptr;
}

}  // namespace

CueMix CueMixOf(std::string_view name) {
  const Row* r = Find(name);
  return r ? r->mix : CueMix{kClick, 0};
}

bool HasCueMix(std::string_view name) { return Find(name) != nullptr; }

std::vector<int16_t> MixCue(const std::vector<int16_t>& mono, int rate, CueMix mix) {
  const size_t n = mono.size();
  const bool wide = mix.width > 0;
  std::vector<float> st(2 * n);
  const size_t delay = static_cast<size_t>(0.011 * rate);
  const float hp = 1 - 2 * 3.14159265f * 300.0f / static_cast<float>(rate);
  float x1 = 0, y1 = 0;
  for (size_t i = 0; i < n; ++i) {
    const float m = static_cast<float>(mono[i]) / 32768.0f;
    float side = 0;
    if (wide) {
      const float d = i >= delay ? static_cast<float>(mono[i - delay]) / 32768.0f : 0.0f;
      y1 = d - x1 + hp * y1;
      x1 = d;
      side = mix.width * y1;
    }
    st[2 * i] = m + side;
    st[2 * i + 1] = m - side;
  }
  const double now = MaxMomentaryLoudness(st.data(), n, rate);
  if (now > -70) {
    const float g = static_cast<float>(std::pow(10.0, (mix.lufs - now) / 20));
    for (float& v : st) v *= g;
  }
  LimitPeaks(st, rate, kTrackCeiling);
  std::vector<int16_t> out(wide ? 2 * n : n);
  for (size_t i = 0; i < n; ++i) {
    auto q = [](float v) { return static_cast<int16_t>(std::lround(std::clamp(v, -1.0f, 1.0f) * 32767.0f)); };
    if (wide) {
      out[2 * i] = q(st[2 * i]);
      out[2 * i + 1] = q(st[2 * i + 1]);
    } else {
      out[i] = q(st[2 * i]);
    }
  }
  return out;
}

}  // namespace qv::sound
