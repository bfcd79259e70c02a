// Sound in the running game (the silent twin, so positions and states move as a device's
// would): the pitch ramps of the shot, coin and level-up cues with their windows, the throttles,
// the tap band, the coin pool, the battle-only cues, music per screen with its resume positions
// and loudness, the start-up volumes, and the mute.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_device.h"
#include "platform/render/camera.h"
#include "platform/render/canvas_fit.h"
#include "support/in_game.h"

namespace qv::test {
namespace {

class Sound : public InGame {
 protected:
  // A tap inside the band where shots are heard.
  void AimInsideBand() { com->_mousePos = {375, (com->_top_SE_shoot + com->_bottom_SE_shoot) / 2, 0}; }
  float GameTime() const { return static_cast<float>(com->engine().time.time); }
};

TEST_F(Sound, ShotPitchClimbsInsideItsWindowReversesPastNineAndFallsBackAfterAPause) {
  AimInsideBand();
  // Each shot 0.1 s after the last: played at 0.5, 0.5, 0.9, ... 8.9, then 0.5 (reversing), 0.1.
  std::vector<float> played;
  for (int i = 0; i < 27; ++i) {
    played.push_back(com->_tapPitch);
    com->SE_shoot(false);
    Frames(6);
  }
  std::vector<float> want = {0.5f, 0.5f};
  for (float p = 0.9f; p < 9.0f; p += 0.4f) want.push_back(p);
  want.push_back(0.5f);  // the shot at 8.9 lifted the value past 9: back to the start, reversed
  want.push_back(0.1f);  // 0.5 - 0.4 is below 0.2: held at 0.1, the reversal cleared
  want.push_back(0.5f);  // the climb starts over from 0.1
  want.push_back(0.9f);
  ASSERT_LE(want.size(), played.size());
  for (size_t i = 0; i < want.size(); ++i) EXPECT_NEAR(played[i], want[i], 1e-3f) << "shot " << i;
  EXPECT_FALSE(com->_is_tapPitch_rev);
  // A pause of 0.4 s returns it to 0.5.
  Wait(0.45);
  EXPECT_FLOAT_EQ(com->_tapPitch, 0.5f);
  EXPECT_FLOAT_EQ(com->_audioSourceTap->pitch(), played.back()) << "the tap source plays at the value it had";
}

// The shot stands where the finger tapped (its pitch ramp untouched); the coin players stand
// spread over both sides, consecutive ones on opposite sides.
TEST_F(Sound, ShotsFollowTheFingerAndCoinsScatter) {
  AimInsideBand();
  const float w = Camera::ScreenSize().x;
  struct Case {
    float x, low, high;
  } cases[] = {{0, -1, -0.8f}, {w * 0.25f, -0.6f, -0.3f}, {w * 0.5f, -0.01f, 0.01f}, {w, 0.8f, 1}};
  for (const Case& c : cases) {
    com->_mousePos.x = c.x;
    com->SE_shoot(false);
    EXPECT_GE(com->_audioSourceTap->panStereo(), c.low) << c.x;
    EXPECT_LE(com->_audioSourceTap->panStereo(), c.high) << c.x;
    Frames(3);
  }
  float sum = 0;
  for (size_t i = 0; i < com->_audioCoin_SEs.size(); ++i) {
    const float pan = com->_audioCoin_SEs[i]->panStereo();
    sum += pan;
    EXPECT_LE(std::fabs(pan), 0.5f);
    if (i > 0) {
      EXPECT_GT(std::fabs(pan - com->_audioCoin_SEs[i - 1]->panStereo()), 0.1f) << i;
    }
  }
  EXPECT_NEAR(sum, 0, 1e-4f) << "the burst is centred";
}

TEST_F(Sound, ShotsAreThrottledAndSilentOutsideTheBandOrWhileDeadOrAwayFromTheBattle) {
  AimInsideBand();
  const int before = Se("SE_shoot");
  com->SE_shoot(false);
  Frames(1);  // 0.017 s later: inside the 0.03 s throttle
  com->SE_shoot(false);
  EXPECT_EQ(Se("SE_shoot"), before + 1);
  Frames(2);
  com->SE_shoot(false);
  EXPECT_EQ(Se("SE_shoot"), before + 2);
  struct Case {
    const char* what;
    float y;
    bool dead;
    const char* state2;
  };
  const Case cases[] = {{"below the band (the skill buttons)", com->_bottom_SE_shoot - 1, false, "game"},
                        {"above the band (the BOSS row)", com->_top_SE_shoot + 1, false, "game"},
                        {"during the continue offer", (com->_top_SE_shoot + com->_bottom_SE_shoot) / 2, true, "game"},
                        {"on another screen", (com->_top_SE_shoot + com->_bottom_SE_shoot) / 2, false, "skill"}};
  for (const Case& c : cases) {
    Frames(3);
    com->_mousePos.y = c.y;
    com->_isDead = c.dead;
    com->_state2 = c.state2;
    const int n = Se("SE_shoot");
    com->SE_shoot(false);
    EXPECT_EQ(Se("SE_shoot"), n) << c.what;
  }
  com->_isDead = false;
  com->_state2 = "game";
  EXPECT_GT(com->_top_SE_shoot, com->_bottom_SE_shoot) << "the band lies between the BOSS row and the skill buttons";
}

TEST_F(Sound, CoinPitchRampAndThePoolOfTen) {
  com->_isBossYoin = false;
  Wait(1.4);  // any coin series of the first enemy is over
  std::vector<float> played;
  for (int i = 0; i < 14; ++i) {
    played.push_back(com->_coinPitch);
    com->SE_coin(false);
    Frames(3);  // 0.05 s apart: past the 0.0333 s throttle
  }
  // 0.3, 0.3, 0.34, ... up to the first value above 0.8, then 0.34 again.
  std::vector<float> want = {0.3f, 0.3f};
  for (float p = 0.34f; want.size() < played.size(); p += 0.04f) {
    if (want.back() > 0.8f) p = 0.34f;
    want.push_back(want.back() > 0.8f ? 0.34f : p);
  }
  for (size_t i = 0; i < played.size(); ++i) EXPECT_NEAR(played[i], want[i], 1e-3f) << "coin " << i;
  // The eleventh coin of a series cut the ten pool players and started over at the first.
  ASSERT_EQ(com->_audioCoin_SEs.size(), 10u);
  EXPECT_EQ(com->_audioCoin_SEs_i, 4);
  EXPECT_EQ(com->_audioSourceCoin.get(), com->_audioCoin_SEs[3].get());
  Wait(1.35);
  EXPECT_FLOAT_EQ(com->_coinPitch, 0.3f);

  // Silent during the pause after a boss falls and while the continue offer is up.
  for (bool* flag : {&com->_isBossYoin, &com->_isDead}) {
    *flag = true;
    const int n = Se("SE_coin");
    com->SE_coin(false);
    EXPECT_EQ(Se("SE_coin"), n);
    *flag = false;
  }
}

TEST_F(Sound, LevelUpPitchRampHasNoThrottle) {
  std::vector<float> played;
  for (int i = 0; i < 16; ++i) {
    played.push_back(com->_lvPitch);
    com->SE_lvUP(false);  // all in one frame
  }
  // 0.5, 0.5, 0.55, 0.6, ... while they keep coming; once past 1 it starts over, one step up.
  for (size_t i = 0; i < 10; ++i)
    EXPECT_NEAR(played[i], i == 0 ? 0.5f : 0.5f + 0.05f * static_cast<float>(i - 1), 1e-4f) << "level-up " << i;
  size_t over = 0;
  while (over < played.size() && played[over] <= 1.0f) ++over;
  ASSERT_LT(over + 1, played.size()) << "the ramp never passed 1";
  EXPECT_LT(played[over], 1.051f) << "the first value past 1 is at most one step past";
  EXPECT_NEAR(played[over + 1], 0.55f, 1e-3f);
  EXPECT_FLOAT_EQ(com->_audioSourceLv->pitch(), played.back());
  Wait(0.55);
  EXPECT_FLOAT_EQ(com->_lvPitch, 0.5f);
}

TEST_F(Sound, BattleCuesOnlyOnTheBattleScreenOrdinaryCuesAlways) {
  for (const char* state : {"shop", "ranking", "game"}) {
    com->_state = state;
    const int ko = Se("SE_KO"), btn = Se("SE_btn");
    com->SE_KO();
    com->SE_btn();
    EXPECT_EQ(Se("SE_KO"), ko + (std::string(state) == "game")) << state;
    EXPECT_EQ(Se("SE_btn"), btn + 1) << state;
  }
}

TEST_F(Sound, NormalTrackFollowsClearedBossesAndResumesWhereItWasLeft) {
  ASSERT_FALSE(com->_isBoss);
  game->Run("set allClearBossStage int 4");
  com->_LoadLocalLongMap.erase("allClearBossStage");
  com->StopBGM();
  com->BGM_zako();
  ASSERT_EQ(com->_prebBgm, com->_BGM_gameArray[1]) << "4 cleared bosses: track 4 mod 3";
  EXPECT_FLOAT_EQ(com->_audio_BGM->time(), 0) << "never played before: from its beginning";
  Wait(3);
  const float left = com->_audio_BGM->time();
  EXPECT_NEAR(left, 3, 0.1);
  com->BGM_shop();
  EXPECT_EQ(com->_prebBgm, com->_BGM_shop);
  EXPECT_NEAR(com->_bgmTimeDic[com->_BGM_gameArray[1]->name()], left, 0.02);
  Wait(1);
  com->BGM_zako();
  EXPECT_EQ(com->_prebBgm, com->_BGM_gameArray[1]);
  EXPECT_NEAR(com->_audio_BGM->time(), left, 0.02) << "back from the shop: where it was";
  EXPECT_TRUE(com->_audio_BGM->isPlaying());

  // Boss music always starts from the beginning.
  com->_isBoss = true;
  com->BGM_game(false);
  const AudioClip* boss = com->_prebBgm;
  ASSERT_EQ(boss, com->_BGM_bossArray[0]);
  Wait(2);
  com->BGM_shop();
  com->BGM_boss();
  EXPECT_FLOAT_EQ(com->_audio_BGM->time(), 0);
  com->_isBoss = false;

  // Stopped and started again: from the position recorded at the last switch away.
  com->BGM_zako();
  Wait(1);
  const float recorded = com->_bgmTimeDic[com->_BGM_gameArray[1]->name()];
  com->StopBGM();
  EXPECT_EQ(com->_prebBgm, nullptr);
  EXPECT_FALSE(com->_audio_BGM->isPlaying());
  com->BGM_zako();
  EXPECT_NEAR(com->_audio_BGM->time(), recorded, 0.02);

  // The same clip again changes nothing, not even its volume.
  com->_audio_BGM->SetVolume(0.123f);
  const float t = com->_audio_BGM->time();
  com->BGM_zako();
  EXPECT_FLOAT_EQ(com->_audio_BGM->volume(), 0.123f);
  EXPECT_FLOAT_EQ(com->_audio_BGM->time(), t);

  // The one-shot override picks the index once.
  com->_BGM_zako_force_i = 2;
  com->BGM_shop();
  com->BGM_zako();
  EXPECT_EQ(com->_prebBgm, com->_BGM_gameArray[2]);
  EXPECT_EQ(com->_BGM_zako_force_i, -1);
}

TEST_F(Sound, TrackLoudnessByName) {
  game->Run("set volBGM float 0.5");
  com->_LoadLocalLongMap.clear();
  struct Case {
    const AudioClip* clip;
    float factor;
  };
  ASSERT_EQ(com->_BGM_gameArray.size(), 3u);
  ASSERT_EQ(com->_BGM_bossArray.size(), 2u);
  const Case cases[] = {{com->_BGM_gameArray[0], 1.2f},
                        {com->_BGM_gameArray[1], 0.7f},
                        {com->_BGM_bossArray[0], 0.7f},
                        {com->_BGM_bossArray[1], 1.0f},
                        {com->_BGM_shop, 1.0f}};
  for (const Case& c : cases) {
    com->StopBGM();
    com->SetBGM(c.clip, false);
    EXPECT_FLOAT_EQ(com->_audio_BGM->volume(), 0.5f * c.factor) << c.clip->name();
  }
  EXPECT_EQ(com->_BGM_gameArray[0]->name(), "BGM_zako22_wav_クラフ\u3099茶室_1");
}

TEST_F(Sound, EveryTrackIsADistinctLoopOfAtLeastThirtySeconds) {
  std::vector<const AudioClip*> all(com->_BGM_gameArray.begin(), com->_BGM_gameArray.end());
  all.insert(all.end(), com->_BGM_bossArray.begin(), com->_BGM_bossArray.end());
  all.insert(all.end(), com->_BGM_continueArray.begin(), com->_BGM_continueArray.end());
  for (const AudioClip* c : {com->_BGM_ranking, com->_BGM_mugen, com->_BGM_shop, com->_BGM_gacha}) all.push_back(c);
  ASSERT_EQ(all.size(), 12u);
  for (size_t i = 0; i < all.size(); ++i) {
    ASSERT_NE(all[i], nullptr);
    EXPECT_GE(all[i]->length(), 30.0f) << all[i]->name();
    for (size_t j = 0; j < i; ++j) EXPECT_NE(all[i]->name(), all[j]->name());
  }
  EXPECT_TRUE(com->_audio_BGM->loop());
}

TEST_F(Sound, StartUpVolumesAndEffectsVolume) {
  EXPECT_EQ(Stored("volSE"), "0.5");
  EXPECT_EQ(Stored("volBGM"), "0.6");
  EXPECT_FLOAT_EQ(com->_audio_SE->volume(), 0.5f);
  EXPECT_FLOAT_EQ(com->_audioSourceTap->volume(), 0.35f);
  EXPECT_FLOAT_EQ(com->_audioSourceLv->volume(), 0.5f);
  com->resetSEAudioVol(0.8f);
  EXPECT_FLOAT_EQ(com->_audioSourceTap->volume(), 0.7f * 0.8f);
  EXPECT_FLOAT_EQ(com->_audio_SE->volume(), 0.8f);
  // The coin source, once it is a pool player, takes the plain volume that comes last.
  for (auto& c : com->_audioCoin_SEs) EXPECT_FLOAT_EQ(c->volume(), 0.8f);
}

TEST_F(Sound, MuteSetsTheListenerGain) {
  AudioDevice* a = com->engine().audio;
  ASSERT_NE(a, nullptr);
  com->SetMute(true);
  EXPECT_EQ(a->ListenerGain(), 0.0f);
  com->SetMute(false);
  EXPECT_EQ(a->ListenerGain(), 1.0f);
}

}  // namespace
}  // namespace qv::test
