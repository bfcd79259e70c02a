// Sound cues: the ordinary and battle-screen cues, and the rapid ones with their pitch ramps
// (tap shot, coin, level-up) and throttles (shot, hit, coin). The rapid ones stand where on
// screen they come from: a shot and its hit where the finger tapped, a level-up and a tab click
// where the finger pressed (the coin players are spread once, in initSEAudioParent).
#include <algorithm>

#include "battle/com.h"
#include "platform/audio/audio_clip.h"
#include "platform/render/camera.h"

namespace qv {

namespace {
float Now(Engine& e) { return static_cast<float>(e.time.time); }

// Shares of the full left-right swing for a sound at the screen's edge: the shot follows the
// finger most, its hit lands near the enemy in the middle.
constexpr float kShotSpread = 0.9f, kHitSpread = 0.5f, kPressSpread = 0.5f;

// The pan of a sound at screen x (pixels): -spread at the left edge, +spread at the right.
float PanAtX(float x, float spread) {
  const float w = Camera::ScreenSize().x;
  if (w <= 0) return 0;
  return std::clamp(2 * x / w - 1, -1.0f, 1.0f) * spread;
}

// Where the finger that pressed something this frame is, as a pan; the middle without one.
float PanOfPress(Engine& e, float spread) {
  const auto& touches = e.input.Touches();
  return touches.empty() ? 0 : PanAtX(touches.front().position.x, spread);
}
}  // namespace

void Com::SndSE(const AudioClip* clip) {
  if (AudioSource* s = _audio_SE.get(); s && clip) s->PlayOneShot(clip);
}

// The count goes up even when the clip or the source is missing, since SndSE then returns without
// a sound.
#define QV_DEFINE_SE(op, clip) \
  void Com::op(bool) {         \
    SndSE(clip);               \
    ++_seCounts[#op];          \
  }
QV_SE_ORDINARY(QV_DEFINE_SE)
#undef QV_DEFINE_SE

#define QV_DEFINE_SE(op, clip)    \
  void Com::op(bool) {            \
    if (_state != "game") return; \
    SndSE(clip);                  \
    ++_seCounts[#op];             \
  }
QV_SE_BATTLE(QV_DEFINE_SE)
#undef QV_DEFINE_SE

void Com::stopSE() {
  if (AudioSource* s = _audio_SE.get()) s->Stop();
}

void Com::StopAllSnd() {}

void Com::SE_hit(bool) {
  if (_state != "game" || !_GamePanel || !_GamePanel->ActiveInHierarchy()) return;
  float now = Now(engine());
  if (now - _lastHitSE_sec < 0.0333f) return;
  _lastHitSE_sec = now;
  int n = std::min<int>(_SE_atk_array_len, static_cast<int>(_SE_atk_array.size()));
  if (n <= 0) return;
  const AudioClip* hit = _SE_atk_array[static_cast<size_t>(_soundRandom.Range(0, n))];
  if (AudioSource* s = _audio_SE.get(); s && hit) {
    // The hit alone stands off the middle; the ordinary cues after it are in the middle again.
    s->SetPanStereo(PanAtX(_mousePos.x, kHitSpread));
    s->PlayOneShot(hit);
    s->SetPanStereo(0);
  }
  ++_seCounts["SE_hit"];
}

void Com::SE_shoot(bool isFever) {
  // 1. - 3.
  if (_isDead || _state2 != "game") return;
  if (_mousePos.y < _bottom_SE_shoot || _mousePos.y > _top_SE_shoot) return;
  float now = Now(engine());
  if (now - _lastShootSE_sec < 0.03f) return;
  _lastShootSE_sec = now;
  // 4.
  if (AudioSource* tap = _audioSourceTap.get()) {
    tap->SetPitch(_tapPitch);
    tap->SetPanStereo(PanAtX(_mousePos.x, kShotSpread));
    tap->PlayOneShot(_SE_shoot);
  }
  ++_seCounts["SE_shoot"];
  // 5. A shot inside the window of the previous one climbs (or falls, once reversed).
  if (_tapSndTween.IsActive()) {
    _tapPitch += _is_tapPitch_rev ? -_tapPitch_speed : _tapPitch_speed;
    _tapSndTween.Kill();
  }
  // 6.
  if (_tapPitch > 9) {
    _tapPitch = _tapPitch_defo;
    if (!isFever) _is_tapPitch_rev = true;
  } else if (_tapPitch < 0.2f) {
    _tapPitch = 0.1f;
    _is_tapPitch_rev = false;
  }
  // 7.
  _tapSndTween = SetTimeout(
      [this] {
        _is_tapPitch_rev = false;
        _tapSndTween = {};
        _tapPitch = _tapPitch_defo;
      },
      0.4f);
}

void Com::SE_tab(bool) {
  if (AudioSource* tap = _audioSourceTap.get()) {
    tap->SetPitch(1);
    tap->SetPanStereo(PanOfPress(engine(), kPressSpread));
    tap->PlayOneShot(_SE_shoot);
  }
  ++_seCounts["SE_tab"];
}

void Com::SE_coin(bool) {
  // 1.
  if (_isDead || _isBossYoin) return;
  float now = Now(engine());
  if (now - _lastCoinSE_sec < 0.0333f) return;
  _lastCoinSE_sec = now;
  // 2. Ten coins in one series use up the pool: all are cut before the eleventh.
  if (_audioCoin_SEs_i >= _audioCoin_SEs_len) {
    // The index wraps only here; the pitch timer does not reset it.
    _audioCoin_SEs_i = 0;
    StopAllCoinSE();
  }
  // With the pool not yet made, the index is out of range and _audioSourceCoin stays as it was.
  if (static_cast<size_t>(_audioCoin_SEs_i) < _audioCoin_SEs.size())
    _audioSourceCoin = _audioCoin_SEs[static_cast<size_t>(_audioCoin_SEs_i)];
  ++_audioCoin_SEs_i;
  // 3.
  if (AudioSource* c = _audioSourceCoin.get()) {
    c->SetPitch(_coinPitch);
    c->PlayOneShot(_SE_coin);
  }
  ++_seCounts["SE_coin"];
  // 4.
  if (_coinPitch > _coinPitchMax) _coinPitch = _coinPitch_defo;
  // The limit is tested before the step: 0.82 is played once, falls back to 0.3 and is stepped at
  // once, so the next coin in the run sounds at 0.34.
  if (_coinSndTween.IsActive()) {
    _coinPitch += _coinPitch_speed;
    _coinSndTween.Kill();
  }
  // 5.
  _coinSndTween = SetTimeout(
      [this] {
        _coinSndTween = {};
        _coinPitch = _coinPitch_defo;
      },
      1.3f);
}

void Com::SE_lvUP(bool) {
  if (AudioSource* lv = _audioSourceLv.get()) {
    lv->SetPitch(_lvPitch);
    lv->SetPanStereo(PanOfPress(engine(), kPressSpread));
    lv->PlayOneShot(_SE_lvUP);
  }
  ++_seCounts["SE_lvUP"];
  if (_lvPitch > _lvPitchMax) _lvPitch = _lvPitch_defo;
  if (_lvSndTween.IsActive()) {
    _lvPitch += _lvPitch_speed;
    _lvSndTween.Kill();
  }
  _lvSndTween = SetTimeout([this] { _lvPitch = _lvPitch_defo; }, 0.5f);
}

void Com::StopAllCoinSE() {
  for (auto& c : _audioCoin_SEs)
    if (AudioSource* s = c.get()) s->Stop();
}

}  // namespace qv
