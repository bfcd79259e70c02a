// Fields of the controller shared by the battle: screen state, the enemy, boss and timing state,
// and the scene objects of the main screen that start-up shows and hides. Data only, defaults as
// the game starts; the operations are declared in battle/com.h.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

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

  std::string _state = "game";   // screen in front: game, shop, mugen, ranking, setting
  std::string _state2 = "game";  // as _state, plus "skill" and "team"
  bool _isPauseGame = false;     // taps ignored (some dialogs, Parts of growth and absence)
  bool _isDead = false;          // the player lost a boss fight; the continue screen is up
  Ref<Chara> _nowEnemy;          // the one enemy, reused for every stage (InitGame)
  std::shared_ptr<StageData> _stageData;  // look of the current enemy
  bool _isBoss = false;          // current enemy is a boss ("stageNo" % 10 == 0)
  bool _isMugen = false;         // reached through the endless dungeon
  int64_t _mugenStageNo = -1;    // target of a dungeon jump; > 0 only until the next defeat
  bool _isOpEnemy = false;       // entrance running; damage dropped
  bool _isBootEnemy = false;     // next enemy being prepared; hp display ignores updates
  int32_t _nowBootEnemyCount = 0;  // generation of enemy preparation
  bool _isWarning = false;       // boss warning banner up
  bool _isBossYoin = false;      // between a boss defeat and the next enemy
  bool _isShowedBoss = false;    // current look came from the boss table
  float _enemyDifficulty = 0;    // hp multiplier over the base
  float _nowEnemyKaihiRate = 0;  // evasion rate of the current enemy
  int64_t _gensuiHp = 0;         // boss hp removed by the shop's decay bonus
  int32_t _bossTime = 15;        // base boss time limit, seconds
  int32_t _continueTime = 20;    // seconds the continue offer stays open
  int64_t _nowTapCount = 0;      // taps not yet added to "tapCount"
  float _atkRate = 1;            // tap damage multiplier from timed skills
  float _criticalRate = 0.015625f;
  float _criticalAddRate = 0;
  float _coinAtkRate = 0;
  float _autoSpeedRate = 1;
  int64_t _appStartTime = 0;     // Unix seconds of the last play-time accounting

  // Start-up bookkeeping.
  bool _isInitGame = false;      // InitGame has run in this scene
  bool _isFirstBootSession = false;  // this scene start was the first boot
  Ref<AddUpdate> _interval60;         // the play-day minute timer
  TweenRef _ShowLoading_tween;    // pending time-out of the loading panel
  int32_t _showLoadingCount = 0;  // generation of the loading panel
  int32_t _loadSkipCount = 0;     // loading panels closed by their time-out
  static inline int32_t _clearRewardStageArray_i = 0;  // goal search start, reset at start-up

  // Scene objects of the main screen (bound by the scene builder).
  Ref<Camera> _camera3D;              // the battle camera, draws layer 10
  Ref<GameObject> _Canvas;            // the screen-overlay UI root
  Ref<GameObject> _Header;            // coins, gems, settings gear, share
  Ref<GameObject> _GameUI;            // the battle interface
  Ref<GameObject> _GamePanel;         // the battle view's frame under the header
  Ref<GameObject> _TabBar;
  Ref<GameObject> _SkillPanel;
  Ref<GameObject> _TeamPanel;
  Ref<GameObject> _ShopPanel;
  Ref<GameObject> _MugenPanel;
  Ref<GameObject> _SettingPanel;
  Ref<GameObject> _RankingPanel;
  Ref<GameObject> _NameSettingPanel;
  Ref<GameObject> _DefeatLogo;
  Ref<GameObject> _DebugConsole;
  Ref<GameObject> _CanvasContinue;
  Ref<GameObject> _CanvasCancel;
  Ref<GameObject> _Celebration;
  Ref<GameObject> _Loading;
  Ref<Text> _LoadingTxt;
  Ref<GameObject> _BossWarning;
  Ref<GameObject> _BtnBoss;
  Ref<GameObject> _BtnRetireBoss;
  Ref<Text> _LimitTimeTxt_txt;
  Ref<GameObject> _BtnMugen;
  Ref<GameObject> _BtnMugen_jp;       // caption of the dungeon button in each language
  Ref<GameObject> _BtnMugen_en;
  Ref<GameObject> _DrinkAnimeImg;
  Ref<Text> _stageName_txt;
  Ref<Text> _headerCoinTxt;
  Ref<Text> _headerGemTxt;
  Ref<GameObject> _BtnSkill0;         // first skill button (tap band of the tap sound)
  float _tapBandTop = 0, _tapBandBottom = 0;  // screen y band of the tap sound
};

}  // namespace qv
