// Music: one looping track at a time, chosen per screen and stage kind; a track that was
// replaced remembers its position so that it can resume there.
#include "battle/com.h"
#include "platform/audio/audio_clip.h"

namespace qv {

void Com::SetBGM(const AudioClip* bgm, bool isContinue) {
  AudioSource* src = _audio_BGM.get();
  // 1. The same clip goes on without a restart (and without a volume change).
  if (!src || !bgm || bgm == _prebBgm) return;
  // 2.
  if (_prebBgm) _bgmTimeDic[_prebBgm->name()] = src->time();
  // 3.
  src->SetClip(bgm);
  float start = 0;
  if (isContinue)
    if (auto it = _bgmTimeDic.find(bgm->name()); it != _bgmTimeDic.end()) start = it->second;
  src->SetTime(start);
  // 4.
  // 1.2 x for _BGM1_str, 0.7 x for _BGM2_str and _BGM3_str, 1 x otherwise.
  src->SetVolume(LoadLocalFloat(_volBGM_str, 0.6f) * sound::PlaybackFactor(bgm->name()));
  // 5.
  src->Play();
  _prebBgm = bgm;
}

void Com::StopBGM() {
  if (AudioSource* src = _audio_BGM.get()) src->Stop();
  // Without this, SetBGM would take the same clip for still playing and leave it silent. The
  // position is not stored on a stop.
  _prebBgm = nullptr;
}

void Com::BGM_zako(bool) {
  // The boss test comes before the state test, so boss music can start from here outside "game"
  // too.
  if (_isBoss) {
    BGM_boss();
    return;
  }
  if (_state != "game" || _isBossYoin || _BGM_gameArray.empty()) return;
  int n = static_cast<int>(_BGM_gameArray.size()), i;
  // An override serves one call and is then cleared. A value past the end of the list falls to
  // track 0 below.
  if (_BGM_zako_force_i >= 0) {
    i = _BGM_zako_force_i;
    _BGM_zako_force_i = -1;
  } else {
    // With three tracks loaded, a counter of 7 gives 7 % 3 = 1, the second track.
    i = static_cast<int>(LoadLocalInt(_allClearBossStage_str, 0) % n);
  }
  if (i < 0 || i >= n) i = 0;  // a damaged counter still picks a track
  SetBGM(_BGM_gameArray[static_cast<size_t>(i)], true);
}

void Com::BGM_boss(bool) {
  if (_BGM_bossArray.empty()) return;
  int n = static_cast<int>(_BGM_bossArray.size()), i;
  if (_BGM_boss_force_i >= 0) {
    i = _BGM_boss_force_i;
    _BGM_boss_force_i = -1;
  } else {
    i = static_cast<int>(LoadLocalInt(_allClearBossStage_str, 0) % n);
  }
  if (i < 0 || i >= n) i = 0;
  SetBGM(_BGM_bossArray[static_cast<size_t>(i)], false);
}

void Com::BGM_continue(bool) {
  if (_BGM_continueArray.empty()) return;
  int n = static_cast<int>(_BGM_continueArray.size());
  SetBGM(_BGM_continueArray[static_cast<size_t>(_soundRandom.Range(0, n))], false);
}

void Com::BGM_ranking(bool) { SetBGM(_BGM_ranking, false); }
void Com::BGM_mugen(bool) { SetBGM(_BGM_mugen, false); }
void Com::BGM_shop(bool) { SetBGM(_BGM_shop, false); }
void Com::BGM_gacha(bool isForce) {
  if (isForce || _state == "shop") SetBGM(_BGM_gacha, false);
}

void Com::BGM_game(bool isForce) {
  // isForce lifts only this state test. BGM_zako has its own, so outside "game" a forced call
  // reaches just the continue and boss tracks.
  if (_isBossYoin || (!isForce && _state != "game")) return;
  if (_CanvasContinue && _CanvasContinue->ActiveSelf()) BGM_continue();
  else if (_isBoss) BGM_boss();
  else BGM_zako();
}

// In a state not named here the current music goes on.
void Com::BGM_AI(bool) {
  if (_state == "game") BGM_game(false);
  else if (_state == "ranking") BGM_ranking();
  else if (_state == "shop") BGM_shop();
  else if (_state == "mugen") BGM_mugen();
}

}  // namespace qv
