// Fields of the controller shared by the battle: screen state, the enemy, boss and timing state,
// and the scene objects of the main screen that start-up shows and hides. Data only, defaults as
// the game starts; the operations are declared in battle/com.h.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "battle/stage_data.h"
#include "battle/stage_enemy.h"
#include "platform/math.h"
#include "platform/scene/game_object.h"
#include "platform/scene/object.h"
#include "platform/tween/tween.h"
#include "platform/ui/graphic.h"
#include "platform/ui/widgets.h"

namespace qv {

class Camera;
class Chara;
class StageData;
class AddUpdate;

struct BattleState {
  static inline bool _isInit = false;  // the controller has started (set in start-up)

  std::string _state = "game";            // screen in front: game, shop, mugen, ranking, setting
  std::string _state2 = "game";           // as _state, plus "skill" and "team"
  bool _isPauseGame = false;              // taps ignored (some dialogs, Parts of growth and absence)
  bool _isDead = false;                   // the player lost a boss fight; the continue screen is up
  Ref<Chara> _nowEnemy;                   // the one enemy, reused for every stage (InitGame)
  std::shared_ptr<StageData> _stageData;  // look of the current enemy
  bool _isBoss = false;                   // current enemy is a boss ("stageNo" % 10 == 0)
  bool _isMugen = false;                  // reached through the endless dungeon
  int64_t _mugenStageNo = -1;             // target of a dungeon jump; > 0 only until the next defeat
  bool _isOpEnemy = false;                // entrance running; damage dropped
  bool _isBootEnemy = false;              // next enemy being prepared; hp display ignores updates
  int32_t _nowBootEnemyCount = 0;         // generation of enemy preparation
  bool _isWarning = false;                // boss warning banner up
  bool _isBossYoin = false;               // between a boss defeat and the next enemy
  bool _isShowedBoss = false;             // current look came from the boss table
  float _enemyDifficulty = 0;             // hp multiplier over the base
  float _nowEnemyKaihiRate = 0;           // evasion rate of the current enemy
  int64_t _gensuiHp = 0;                  // boss hp removed by the shop's decay bonus
  int32_t _bossTime = 15;                 // base boss time limit, seconds
  int32_t _continueTime = 20;             // seconds the continue offer stays open
  int64_t _nowTapCount = 0;               // taps not yet added to "tapCount"
  float _atkRate = 1;                     // tap damage multiplier from timed skills
  float _criticalRate = 0.015625f;
  float _criticalAddRate = 0;
  float _coinAtkRate = 0;
  float _autoSpeedRate = 1;
  int64_t _appStartTime = 0;  // Unix seconds of the last play-time accounting

  // Taps and damage.
  Vec3 _mousePos{};               // screen position of the last tap (z = 0)
  double _lastTapShootTime = -1;  // game time the last tap projectile was made
  float _lastBossKaihiRate = 0;   // evasion rate last computed for a boss
  static constexpr float _MAX_KAIHI_RATE = 0.8f;
  std::array<Ref<GameObject>, 10> _effectHitArray;  // ring of the last hit effects
  int32_t _effectExistCount = 0;
  int32_t _hpGaugeAnimeCount = 0;  // generation of the hit-point animations
  Ref<Slider> _EnemyHpGauge;       // front bar 0..1
  Ref<Slider> _EnemyHpGauge_red;   // delayed back bar 0..1
  Ref<Text> _EnemyHpTxt;
  Ref<Text> _TxtHpHosei;    // "HPx" + factor under the gauge
  Ref<AddUpdate> _tapPoll;  // the per-frame touch poll (InitTap)

  // Defeat and advance.
  int32_t _ResetRandomMotionCount = 0;
  TweenRef _HPx_tw0, _HPx_tw;  // pending hit-point multiplier display
  static constexpr std::string_view _STAGE_jp = "ステージ";
  static constexpr std::string_view _STAGE_en = "Stage ";
  static inline int32_t _loadSkipCount_start = 0;
  Ref<Transform> _camera_t;  // the battle camera, shaken on a boss defeat
  BossTable _bossDataArray;  // the 63 hand-made boss looks, shared for the run
  Ref<Image> _bgGameImg;     // the battle background picture
  // Background pictures by stage (set in the scene): ordinary stages and odd bosses past 300.
  std::vector<std::string> _bgGameSpriteArray{"bg/classroom", "bg/corridor", "bg/gym",        "bg/schoolyard",
                                              "bg/rooftop",   "bg/library",  "bg/music_room", "bg/science_lab"};
  std::vector<std::string> _bgGameSpriteArray_boss{"bg/boss_hall", "bg/boss_stage", "bg/boss_night"};

  // Boss battle.
  int64_t _retireCount = 0;             // retires and declines since the last shop notice
  Ref<AddUpdate> _countDownIntervalID;  // the running countdown (one at a time)
  bool _isInitContinue = false;
  Ref<GameObject> _BtnOKContinue, _BtnCancelContinue;
  Ref<Text> _ContinueLimitTxt;
  Ref<GameObject> _ContinueInfo_jp, _ContinueInfo_en;
  Ref<Text> _BtnRetireBossTxt;
  Ref<GameObject> _logoDefeat, _logoDefeat_jp, _logoDefeat_en;
  std::array<Ref<GameObject>, 6> _BtnSkills;  // the six skill buttons
  Ref<GameObject> _SkillFinger;               // the automatic-tap finger
  std::string _lastContinueSec;               // whole seconds last shown by the continue countdown

  // Start-up bookkeeping.
  bool _isInitGame = false;                            // InitGame has run in this scene
  bool _isFirstBootSession = false;                    // this scene start was the first boot
  Ref<AddUpdate> _interval60;                          // the play-day minute timer
  TweenRef _ShowLoading_tween;                         // pending time-out of the loading panel
  int32_t _showLoadingCount = 0;                       // generation of the loading panel
  int32_t _loadSkipCount = 0;                          // loading panels closed by their time-out
  static inline int32_t _clearRewardStageArray_i = 0;  // goal search start, reset at start-up

  // Scene objects of the main screen (bound by the scene builder).
  Ref<Camera> _camera3D;       // the battle camera, draws layer 10
  Ref<GameObject> _Canvas;     // the screen-overlay UI root
  Ref<GameObject> _Header;     // coins, gems, settings gear, share
  Ref<GameObject> _UI;         // the battle interface
  Ref<GameObject> _GamePanel;  // the battle view's frame under the header
  Ref<GameObject> _skillPanel;
  Ref<GameObject> _teamPanel;
  Ref<GameObject> _ShopPanel;
  Ref<GameObject> _Setting;
  Ref<GameObject> _Ranking;
  Ref<GameObject> _NameSetting;
  Ref<GameObject> _DebugConsole;
  Ref<GameObject> _CanvasContinue;
  Ref<GameObject> _CanvasCancel;
  Ref<GameObject> _Celebration;
  Ref<GameObject> _Loading;
  Ref<Text> _loading_txt;
  Ref<GameObject> _BossWarning;
  Ref<GameObject> _BtnBoss;
  Ref<GameObject> _BtnRetireBoss;
  Ref<Text> _LimitTimeTxt_txt;
  Ref<GameObject> _BtnMugen_jp;  // caption of the dungeon button in each language
  Ref<GameObject> _BtnMugen_en;
  Ref<GameObject> _DrinkAnimeImg;
  Ref<Text> _stageName_txt;
  Ref<Text> _headerCoinTxt;
  Ref<Text> _headerGemTxt;
  Ref<GameObject> _BtnTakara;     // treasure chest button
  Ref<GameObject> _TakaraMarker;  // the treasure button's "new" marker
};

}  // namespace qv
