// Setting sound up: the scene's players and clips, the start-up volumes, the coin pool, the
// effects volume and the master mute.
#include "battle/com.h"
#include "content/sound/sound_bank.h"
#include "platform/audio/audio_device.h"
#include "platform/log.h"
#include "platform/render/camera.h"
#include "platform/scene/scene_lookup.h"

namespace qv {

// Run this before InitVolume, which skips sources that are still null and would leave them at
// their own volume.
void Com::BindSoundScene(Scene& scene) {
  SceneLookup b(scene);
  _audio_BGM = b.Get<AudioSource>("Audio/BGM");
  _audio_SE = b.Get<AudioSource>("Audio/SE");
  _audioSourceTap = b.Get<AudioSource>("Audio/Tap");
  _audioSourceLv = b.Get<AudioSource>("Audio/Lv");
  const sound::SoundBank& bank = sound::SoundBank::Shared();
  // A missing clip is logged and stays null, which the players accept: SndSE plays nothing and
  // SetBGM keeps the current track.
  auto clip = [&bank](std::string_view name) {
    const AudioClip* c = bank.Clip(name);
    if (!c) LogLine("sound: no clip " + std::string(name));
    return c;
  };
// The clip name is the field name without its leading underscore: _SE_btn loads "SE_btn". It
// doesn't follow the operation, so SE_gacha_zone loads "SE_gacya_zone".
#define QV_TAKE_CLIP(op, field) field = clip(std::string_view(#field).substr(1));
  QV_SE_ORDINARY(QV_TAKE_CLIP)
  QV_SE_BATTLE(QV_TAKE_CLIP)
#undef QV_TAKE_CLIP
  _SE_shoot = clip("SE_shoot");
  _SE_coin = clip("SE_coin");
  _SE_lvUP = clip("SE_lvUP");
  _SE_atk_array = {clip("SE_atk1"), clip("SE_atk2"), clip("SE_atk3"), clip("SE_atk4")};
  _SE_atk_array_len = static_cast<int>(_SE_atk_array.size());
  // The order matters: BGM_zako takes the all-clear count modulo the list's size, so with three
  // tracks a count of 4 picks index 1.
  _BGM_gameArray = {clip(_BGM1_str), clip(_BGM2_str), clip("BGM_zako_march")};
  _BGM_bossArray = {clip(_BGM3_str), clip("BGM_boss_iron")};
  _BGM_continueArray = {clip("BGM_continue_hurry"), clip("BGM_continue_clock"), clip("BGM_continue_plea")};
  _BGM_ranking = clip("BGM_ranking");
  _BGM_mugen = clip("BGM_mugen");
  _BGM_shop = clip("BGM_shop");
  _BGM_gacha = clip("BGM_gacha");
  // Missing tracks are removed so that the modulo and random picks land on real clips. The hit
  // sounds aren't in this list; SE_hit checks its drawn clip itself.
  for (auto* list : {&_BGM_gameArray, &_BGM_bossArray, &_BGM_continueArray}) std::erase(*list, nullptr);
}

void Com::InitVolume() {
  // The effects key stands for both volumes: without it, both defaults are written.
  if (!IsExistSave(_volSE_str)) {
    SaveLocalFloat(_volSE_str, 0.5f);
    SaveLocalFloat(_volBGM_str, 0.6f);
  }
  float se = LoadLocalFloat(_volSE_str, 0.5f);
  if (AudioSource* bgm = _audio_BGM.get()) bgm->SetVolume(LoadLocalFloat(_volBGM_str, 0.6f));
  // Guards the coin pool: another initSEAudioParent would add a further set of players to the
  // host. Later calls only apply the volumes again.
  if (!_isInitSnd) {
    initSEAudioParent();
    if (AudioSource* s = _audioSourceTap.get()) s->SetVolume(0.7f * se);
    if (AudioSource* s = _audioSourceCoin.get()) s->SetVolume(_coinSE_Boost * se);
    if (AudioSource* s = _audioSourceLv.get()) s->SetVolume(se);
  }
  resetSEAudioVol(se);
  _isInitSnd = true;
}

void Com::initSEAudioParent() {
  Camera* cam = _camera3D.get();
  GameObject* host = cam ? cam->gameObject() : gameObject();
  _audioCoin_SEs.clear();
  // With ten players, i = 0, 1, 2 take slots 0, 7, 4 and so pans of -0.45, 0.25 and -0.05. The pan
  // divides by the length less one, so the pool needs at least two players.
  for (int i = 0; i < _audioCoin_SEs_len; ++i) {
    AudioSource* s = host->AddComponent<AudioSource>();
    // A coin burst scatters over the screen: the players stand spread over the middle, in an
    // order that takes consecutive coins to alternate sides (-0.45 to 0.45).
    s->SetPanStereo((static_cast<float>((i * 7) % _audioCoin_SEs_len) / (_audioCoin_SEs_len - 1) * 2 - 1) * 0.45f);
    _audioCoin_SEs.emplace_back(s);
  }
}

void Com::resetSEAudioVol(float seVol) {
  if (AudioSource* s = _audioSourceTap.get()) s->SetVolume(0.7f * seVol);
  if (AudioSource* s = _audioSourceCoin.get()) s->SetVolume(_coinSE_Boost * seVol);
  if (AudioSource* s = _audioSourceLv.get()) s->SetVolume(seVol);
  if (AudioSource* s = _audio_SE.get()) s->SetVolume(seVol);
  for (auto& c : _audioCoin_SEs)
    if (AudioSource* s = c.get()) s->SetVolume(seVol);
}

// Works on the listener's gain and leaves source volumes and saved settings alone, so unmuting
// brings back the former levels. Repeated calls with the same value change nothing.
void Com::SetMute(bool isMute) {
  AudioDevice* a = engine().audio;
  if (!a) return;
  float want = isMute ? 0.0f : 1.0f;
  if (a->ListenerGain() != want) a->SetListenerGain(want);
}

}  // namespace qv
