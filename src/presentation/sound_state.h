// Fields of the controller that belong to sound: the audio sources, the clips, the music state,
// the pitch ramps and throttles of the rapid cues, and the tap band where shots are heard.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "content/sound/track_names.h"
#include "platform/audio/audio_source.h"
#include "platform/scene/object.h"
#include "platform/time/random.h"
#include "platform/tween/tween.h"
#include "presentation/sound_cue_list.h"

namespace qv {

class AudioClip;

struct SoundState {
  // Players (set up in the scene; the coin pool is made by initSEAudioParent).
  Ref<AudioSource> _audio_BGM;       // the music, looping
  Ref<AudioSource> _audio_SE;        // ordinary cues
  Ref<AudioSource> _audioSourceTap;  // the tap shot and the tab click
  Ref<AudioSource> _audioSourceLv;   // the level-up cue
  static constexpr int _audioCoin_SEs_len = 10;
  std::vector<Ref<AudioSource>> _audioCoin_SEs;  // the coin pool, on the camera's object
  Ref<AudioSource> _audioSourceCoin;             // the coin player used last
  int _audioCoin_SEs_i = 0;                      // next pool index

  // Clips (supplied by the scene binding).
#define QV_SOUND_CLIP_FIELD(op, clip) const AudioClip* clip = nullptr;
  QV_SE_ORDINARY(QV_SOUND_CLIP_FIELD)
  QV_SE_BATTLE(QV_SOUND_CLIP_FIELD)
#undef QV_SOUND_CLIP_FIELD
  const AudioClip* _SE_shoot = nullptr;
  const AudioClip* _SE_coin = nullptr;
  const AudioClip* _SE_lvUP = nullptr;
  std::vector<const AudioClip*> _SE_atk_array;  // the hit sounds
  int _SE_atk_array_len = 0;                    // how many of them are drawn from
  std::vector<const AudioClip*> _BGM_gameArray, _BGM_bossArray, _BGM_continueArray;
  const AudioClip* _BGM_ranking = nullptr;
  const AudioClip* _BGM_mugen = nullptr;
  const AudioClip* _BGM_shop = nullptr;
  const AudioClip* _BGM_gacha = nullptr;

  // Music.
  const AudioClip* _prebBgm = nullptr;                                   // the clip playing, or none
  std::map<std::string, float, std::less<>> _bgmTimeDic;                 // clip name -> seconds when last replaced
  int _BGM_zako_force_i = -1, _BGM_boss_force_i = -1;                    // one-shot track index overrides
  static constexpr std::string_view _BGM1_str = sound::kBgmClubTeaRoom;  // played at 1.2 x
  static constexpr std::string_view _BGM2_str = sound::kBgmPopBounce1;   // played at 0.7 x
  static constexpr std::string_view _BGM3_str = sound::kBgmPopBounce4;   // played at 0.7 x

  // Pitch ramps: the current values, their start values, steps and limits.
  float _tapPitch = 0.5f;
  static constexpr float _tapPitch_defo = 0.5f, _tapPitch_speed = 0.4f;
  bool _is_tapPitch_rev = false;
  TweenRef _tapSndTween;  // the pending reset, 0.4 s after a shot
  float _coinPitch = 0.3f;
  static constexpr float _coinPitch_defo = 0.3f, _coinPitch_speed = 0.04f, _coinPitchMax = 0.8f;
  TweenRef _coinSndTween;  // 1.3 s
  float _lvPitch = 0.5f;
  static constexpr float _lvPitch_defo = 0.5f, _lvPitch_speed = 0.05f, _lvPitchMax = 1.0f;
  TweenRef _lvSndTween;  // 0.5 s

  // Throttles: game seconds of the last play.
  float _lastShootSE_sec = -1, _lastHitSE_sec = -1, _lastCoinSE_sec = -1;
  // The screen-y band (pixels, y up) where tap shots are heard; set when the game starts.
  float _top_SE_shoot = 0, _bottom_SE_shoot = 0;

  // Which hit sound or continue track: drawn from a generator of their own, so that the
  // sound heard never shifts the game's seeded draws (stages, gacha, criticals).
  Random _soundRandom{0x51ED5EEDull};

  static constexpr float _coinSE_Boost = 1.3f;
  bool _isInitSnd = false;  // the sources have been set up

  // Cues that sounded (after their silence rules), by operation name, for the driver and tests.
  std::map<std::string, int, std::less<>> _seCounts;
};

}  // namespace qv
