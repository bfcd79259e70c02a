// The one way tests boot the running game in-process: a fresh install started headless and
// brought to the battle as a player would (the first start's help closed, the first
// interstitial's loading waited out), with short ways to reach objects, step frames and press
// buttons as the driver does (only pressable buttons can be clicked).
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "battle/com.h"
#include "platform/ads/house_ads.h"
#include "platform/audio/audio_clip.h"
#include "platform/render/camera.h"
#include "platform/ui/event_system.h"
#include "support/game_run.h"

namespace qv::test {

// The game as a player starts it, with the short ways in; usable on its own (several games in
// one test, one per case) or as the fixture InGame.
class PlayerGame {
 public:
  static constexpr double kClock = 1767225600;  // 2026-01-01 00:00:00 UTC

  // Starts the game (language of the device) and waits until the battle runs. The ads that
  // start-up asks for find no fill (a fresh install's first interstitial would cover the
  // battle); later ads are filled, and WatchVideo plays a requested video to its end. `before`
  // runs first (settings to store, a restart to read them); `seed` feeds the game's draws.
  void Boot(const std::string& lang, const std::string& before = {}, uint64_t seed = 7) {
    game = std::make_unique<GameRun>(dir.Path(), lang, seed, kClock);
    Start(before);
  }
  // The start itself, on a `game` already made (and given its settings): a first start's help
  // is closed with its OK, which starts the battle; the interstitial that asks for finds no
  // fill, and its loading overlay stands until its 5 s limit.
  void Start(const std::string& before = {}) {
    game->Run("ads nofill\n" + before + "\nwait 1.5");
    com = Com::_this;
    ASSERT_NE(com, nullptr);
    scene = com->gameObject()->GetScene();
    if (Active("DialogForceFront")) Click("DialogForceFront/BtnOK");
    game->Run("repeat 60 wait 0.1 until active Canvas/Loading = 0\nwait 2\nads fill");
  }

  GameObject* Find(const std::string& path) const { return scene->Find(path); }
  Transform* T(const std::string& path) const {
    GameObject* o = Find(path);
    return o ? &o->transform() : nullptr;
  }
  bool Active(const std::string& path) const {
    GameObject* o = Find(path);
    return o && o->ActiveInHierarchy();
  }
  std::string TextOf(const std::string& path) const {
    GameObject* o = Find(path);
    Text* t = o ? o->GetComponent<Text>() : nullptr;
    return t ? t->text : "<no text at " + path + ">";
  }
  Button* ButtonOf(const std::string& path) const {
    GameObject* o = Find(path);
    return o ? o->GetComponent<Button>() : nullptr;
  }
  bool Pressable(const std::string& path) const {
    Button* b = ButtonOf(path);
    return b && EventSystem::IsPressable(*b);
  }
  // Waits for the requested video to come on screen, plays it to its end and lets the reward
  // be handed over (a few frames).
  void WatchVideo() {
    auto* ads = dynamic_cast<HouseAds*>(com->engine().ads);
    ASSERT_NE(ads, nullptr);
    for (int i = 0; i < 600 && !ads->ShownAd(); ++i) Frames(1);
    ASSERT_TRUE(ads->ShownAd().has_value()) << "no video came on screen";
    game->Run("ads finish");
    Frames(4);
  }
  // Presses like the driver's click; fails the test when the button cannot be pressed.
  void Click(const std::string& path) { game->Run("click " + path); }
  void Frames(int n) { game->Run("frames " + std::to_string(n)); }
  void Wait(double seconds) { game->Run("wait " + std::to_string(seconds)); }
  int Se(const std::string& cue) const { return com->_seCounts.count(cue) ? com->_seCounts.at(cue) : 0; }
  // The music clip playing now, or "" when none.
  std::string Music() const { return com->_prebBgm ? com->_prebBgm->name() : std::string(); }
  std::string Stored(const char* key) { return game->Keys({key})[key]; }
  // Number of root objects of that name (open dialogs of one template).
  int Roots(const std::string& name) const {
    int n = 0;
    for (auto& r : scene->Roots()) n += r->Name() == name && !r->IsDestroying();
    return n;
  }
  // True when some active label on screen contains the text (floating texts included).
  bool OnScreen(const std::string& needle) const {
    for (auto& r : scene->Roots()) {
      std::vector<Text*> texts;
      r->GetComponentsInChildren<Text>(texts, false);
      for (Text* t : texts)
        if (t->text.find(needle) != std::string::npos) return true;
    }
    return false;
  }

  TempDir dir;
  std::unique_ptr<GameRun> game;
  Com* com = nullptr;
  Scene* scene = nullptr;
};

class InGame : public ::testing::Test, public PlayerGame {
 protected:
  void SetUp() override { Boot("ja"); }
};

}  // namespace qv::test
