#include "battle/splash.h"

#include "battle/battle_math.h"
#include "battle/com.h"
#include "content/sound/sound_bank.h"
#include "core/save_ranges.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_device.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/prefs/prefs_store.h"

namespace qv {

void Splash::Start() {
  Engine& e = engine();
  PrefsStore& store = *e.prefs;
  // 1.
  e.time.targetFrameRate = 60;
  // 2.
  Com::_isE = e.facts.systemLanguage != "Japanese";
  if (store.GetString("lang") == "en") Com::_isE = true;
  if (GameObject* t = _titleJp.get()) {
    t->SetActive(!Com::_isE);
    if (auto* txt = t->GetComponent<Text>()) txt->text = m_settings->Get("title_jp", "Quorvane");
  }
  if (GameObject* t = _titleEn.get()) {
    t->SetActive(Com::_isE);
    if (auto* txt = t->GetComponent<Text>()) txt->text = m_settings->Get("title_en", "Quorvane");
  }
  // 3.
  _isFirstBoot = !store.HasKey("volSE");
  _bootSoundVolume = _isFirstBoot ? 0.5f : store.GetFloat("volSE");
  PlayBootJingle();
  // 4. The load starts at once; the switch waits until the boot scene has been on screen for
  // kShownSeconds (from this, its first frame), so that its title and stage card are seen; a
  // headless run shows nothing and hands over at once.
  float delay = e.facts.isEditor ? 1.0f : 0.017f;
  const double shownUntil = e.time.unscaledTime + (e.facts.headless ? 0 : kShownSeconds);
  e.tweens.DelayedCall(delay, [&e, shownUntil] { e.scenes.LoadAsync("Game", shownUntil); });
  // 5. Advertising set-up: no ad layer yet.
  // 6. The stage and the next goal (a search without saving, from the first goal).
  int64_t stageNo = StoredIntInRange("stageNo", store.GetInt("stageNo", 1));
  int32_t searchStart = 0;
  int64_t next = rules::checkClearRewardStage(stageNo, false, searchStart, nullptr, nullptr)[1];
  bool en = Com::_isE;
  std::string msg;
  msg += en ? "Now" : "現在";
  msg += "\n";
  msg += en ? "Stage " : "ステージ ";
  msg += rules::AddComma(stageNo, false, false, true, en);
  msg += "\n\n";
  msg += en ? "NextGoal " : "次の目標";
  msg += "\n";
  msg += en ? "Stage " : "ステージ ";
  msg += rules::AddComma(next, false, false, true, en);
  if (Text* t = _messageTxt.get()) t->text = msg;
  // 7. Analytics: there is no analytics service on this platform; the app-open event is logged.
  LogLine("analytics: app_open");
}

// The boot scene is replaced within a frame, so the jingle plays on a sound player of its own
// on the device rather than on a scene object, and rings on over the main scene's start. It is
// rendered here (a few milliseconds) so that the first thing heard is the jingle itself.
void Splash::PlayBootJingle() {
  AudioDevice* a = engine().audio;
  const AudioClip* jingle = sound::SoundBank::Shared().Clip("SE_bootJingle");
  if (!a || !jingle) return;
  if (!a->IsSilent()) jingle->Samples();
  static AudioDevice* device = nullptr;  // a restarted app may bring another device
  static AudioDevice::SourceId player = 0;
  if (device != a) {
    device = a;
    player = a->CreateSource();
  }
  a->SetGain(player, _bootSoundVolume);
  a->PlayOneShot(player, jingle);
}

void Splash::Update() {
  int before = _frameCount++;
  const char* text = nullptr;
  if (before == 24) text = "Loading.";
  if (before == 49) text = "Loading..";
  if (before == 74) text = "Loading...";
  if (before == 99) {
    text = "Loading";
    _frameCount = 0;
  }
  if (text)
    if (Text* t = _loadingTxt.get()) t->text = text;
  if (Text* t = _perTxt.get()) t->text.clear();
}

}  // namespace qv
