// Com: the game controller. One instance per main scene (reachable as Com::_this) owns all game
// state and runs every subsystem. This header is the index: each subsystem's fields live in its
// own state struct, and each group of operations below names the file that defines it.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "absence/absence_state.h"
#include "ads/ads_state.h"
#include "battle/battle_state.h"
#include "battle/core_state.h"
#include "battle/save_state.h"
#include "core/save_keys.h"
#include "core/settings.h"
#include "core/timers.h"
#include "growth/currency_state.h"
#include "growth/mugen_state.h"
#include "growth/shop_state.h"
#include "growth/skill_state.h"
#include "growth/team_state.h"
#include "online/online_state.h"
#include "online/web_state.h"
#include "presentation/dialog_state.h"
#include "presentation/feedback_state.h"
#include "presentation/figure_state.h"
#include "presentation/sound_cue_list.h"
#include "presentation/sound_state.h"
#include "presentation/setting_state.h"
#include "presentation/tab_state.h"
#include "presentation/tutorial_state.h"
#include "platform/engine.h"
#include "platform/math.h"
#include "platform/scene/component.h"

namespace qv {

class AddUpdate;
class Animation;
class MeshRenderer;
class PrefsStore;
struct AnimClip;

using Action = std::function<void()>;

class Com final : public Component,
                  public SaveKeys,
                  public CoreState,
                  public SaveState,
                  public BattleState,
                  public DialogState,
                  public CurrencyState,
                  public ShopState,
                  public MugenState,
                  public TeamState,
                  public SkillState,
                  public FeedbackState,
                  public FigureState,
                  public TabState,
                  public AbsenceState,
                  public AdsState,
                  public OnlineState,
                  public WebState,
                  public SoundState,
                  public SettingState,
                  public TutorialState {
 public:
  static inline Com* _this = nullptr;

  explicit Com(const Settings& settings) : _settings(settings) {}
  ~Com() override;
  std::unique_ptr<Component> Clone() const override { return nullptr; }  // never a template
  void Start() override;  // the main scene's start-up sequence (battle/startup.cpp)
  void OnDestroy() override;

  const Settings& _settings;  // build settings (titles, server, tokens, addresses)

  // --- Save store layer (battle/save_store.cpp) -------------------------------------------
  std::string LoadLocal(std::string_view key);
  int64_t LoadLocalInt(std::string_view key, int64_t defValue);
  int64_t LoadLocalLong(std::string_view key, int64_t defValue) { return LoadLocalInt(key, defValue); }
  float LoadLocalFloat(std::string_view key, float defValue = 0);
  void SaveLocal(std::string_view key, std::string_view val);
  int64_t SaveLocalInt(std::string_view key, int64_t n);
  int64_t SaveLocalLong(std::string_view key, int64_t n) { return SaveLocalInt(key, n); }
  float SaveLocalFloat(std::string_view key, float n);
  int64_t AddLocal(std::string_view key, int64_t add);
  bool IsExistSave(std::string_view key);
  void DeleteKey(std::string_view key);
  bool LoadLocalBool(std::string_view key);  // the four boolean keys, straight to the store
  void SaveLocalBool(std::string_view key, bool v);
  void FlushSave();
  PrefsStore& Store() const;
#include "battle/save_store_ops.inc"

  // --- Formatting, clocks, random picks, flags (battle/com_format.cpp) -------------------
  static std::string AddComma(int64_t num, bool isCoin = false, bool isGem = false, bool isRemZero = false);
  static std::string AddComma_OkuMan(int64_t n, bool isRemZero);
  static std::string AddZeroSyousuu(float n, int keta);
  static int64_t AddPer(int64_t num, int64_t per);
  static int64_t CastLong(float f);
  static bool IsInt(std::string_view s);
  static std::string GetSecToHMS(int32_t sec);
  std::string GetYMD(bool isY) const;
  int64_t GetUnixTime() const;
  int64_t GetUnixTime(const Action& ignored) const { (void)ignored; return GetUnixTime(); }
  LocalDateTime UnixTimeStampToDateTime(double unixTimeStamp) const;
  float Rad(float start, float goal);
  int32_t RadInt(float start, float goal);
  template <class T>
  const T& RadArray(const std::vector<T>& a) {
    return a[static_cast<size_t>(engine().random.Range(0, static_cast<int32_t>(a.size())))];
  }
  Color RadColor(float max);
  static Color GetColor16(std::string_view colorStr_ExistSharp);
  static bool IsNullOrEmpty(std::string_view s);
  static bool ContainArray(const std::vector<std::string>& a, std::string_view name);
  bool IsJpDevice();
  std::string Application_systemLanguage();
  bool IsIOS();
  bool Application_isEditor();
  std::string GetAppVersion() const;
  static void Log(std::string_view s);
  std::string GetUID(int n);

  // --- Frame timers (battle/com_timers.cpp) ------------------------------------------------
  AddUpdate* SetUpdate(Action callBack);
  AddUpdate* SetInterval(Action callBack, float delaySec);
  void EndInterval(Ref<AddUpdate> tAddUpdate);  // gone or empty: ignored
  TweenRef SetTimeout(Action callback, float delaySec);

  // --- Start-up and screens (battle/startup.cpp) ------------------------------------------
  void InitFirstBoot();
  bool HasFirstBootKeys();
  void WriteFirstBootKeys(bool onlyMissing);
  void InitApp();
  void InitInterval60();
  void InitGame();
  void showFirstGame();
  void ShowGame();
  void HideGame();
  void ShowIfGame();
  void Set3DCamera(bool isOn);
  void SetContinueRenderModeInBattle();
  void UpdateGameUILang();
  void ShowStartNotices();

  // --- Play days (absence/play_days.cpp) --------------------------------------------------
  void ChechPlayDayCount();

  // --- Loading panel (battle/loading.cpp) -------------------------------------------------
  void ShowLoading(float endSec, Action callBack);
  void EndLoading();

  // --- Stages and enemies (battle/stage.cpp) -----------------------------------------------
  std::shared_ptr<StageData> GetNowStageEnemy(int64_t stageNo);
  int64_t GetSelectStageCoin(int64_t stageNo, bool isBoss);
  int64_t GetNowStageCoin(bool isBoss, int64_t stageNo0 = -1);
  std::array<int64_t, 2> checkClearRewardStage(int64_t stageNo, bool isSave);
  bool IsWaitBoss();
  void SetGameBg();
  static constexpr Color _boss_bgGameImg_color{0.7264151f, 0.4482804f, 0.373487f, 1};

  // --- Tap attack and damage (battle/damage.cpp) -------------------------------------------
  void InitTap();
  void DamageEnemy(int64_t dmg0, bool isCritical0 = false, bool isAuto = false, bool isSuper = false,
                   bool isGensui = false, bool isHicyuu = false, float lastShootTime0 = 0);
  // The same with the flags named: DamageEnemy(pow, {.isAuto = true, .isSuper = true}).
  struct Hit {
    bool isCritical = false, isAuto = false, isSuper = false, isGensui = false, isHicyuu = false;
    float lastShootTime = 0;
  };
  void DamageEnemy(int64_t dmg0, const Hit& hit) {
    DamageEnemy(dmg0, hit.isCritical, hit.isAuto, hit.isSuper, hit.isGensui, hit.isHicyuu, hit.lastShootTime);
  }
  int64_t GetTapPow(bool isOkBuff, int64_t lv0 = -1, bool isTeam = false);
  int64_t GetTapEvoPer();
  int64_t GetDmgSuperAtk(int64_t lv, int64_t tapPow, bool isHosei);
  int64_t GetAutoTapCount(int64_t lv);
  float GetKaihiRate();
  bool isMaxKaihiRate(int64_t stageNo0);
  void UpdateEnemyHpGauge(int64_t add);
  void UpdateHpTxt(int64_t hp);
  void Update_TxtHpHosei(std::string_view s);
  void SaveTapCount();
  void SetGauge(Slider* s, float v);

  // --- Enemy defeat and stage advance (battle/defeat.cpp, battle/next_enemy.cpp) ------------
  void EnemyDead(bool isRemoveOnly);
  void NextEnemy(Action callBack0, int64_t stageNo0, bool isMugen);
  void OpAnime(Action callBack);
  void UpdateStageNo(int64_t addProgress, int64_t forceSaveStage, bool isDead);
  void UpdateStageNoLang();
  void AddedTodayProgress();
  std::string GetGoalLoadingStr(int64_t stageNo);
  void SetLoadingTxt();
  bool isSameSkipCount() const { return _loadSkipCount == _loadSkipCount_start; }

  // --- Boss battle (battle/boss.cpp) -------------------------------------------------------
  void InitBtn();
  void StartBossLimit(bool isContinue);
  void StartCountDown(Text* txt, Action callBack0, float limit, std::function<void(const std::string&, float)> update,
                      std::string_view syousuu);
  void SetLimitCount(float limit, double startTime, Text* txt, Action callBack,
                     const std::function<void(const std::string&, float)>& update, std::string_view syousuu);
  void ClearCountDown(std::string_view debug0 = {});
  void ShowContinue();
  void DoContinue();
  void CancelContinue();
  void ShowGameOver();
  void BodyAttackEnemy(Transform* t, float goalZ, float t0);
  void RetireBoss();
  void RetryBoss();
  void GotoBossCancelStage();
  void DefeatBoss();
  void Update_BtnRetireBoss();
  void OnBtnOKContinue();
  void OnBtnCancelContinue();

  // --- Tabs, panels and main buttons (presentation/tabs.cpp; InitBtn in battle/boss.cpp) -----
  void InitTab();
  void ResetTab(std::string_view name = {});
  void UpdateTabBtn();
  void BindTab(std::string_view name, Ref<GameObject> panel, Action action);
  void OnTabClose(bool isClose);
  void ShowStatus();

  // --- Floating texts and counters (presentation/floating_text.cpp) ------------------------
  GameObject* AddAnimeMoveTxt(std::string_view msg, int x = 0, int y = 0, int ty = 50, float sec = 3,
                              float lineSpacing = 0, Transform* p0 = nullptr, bool isGameAnimeTxt = false,
                              bool isRemoveTarget = false, std::string_view type = {});
  GameObject* AddAnimeMoveTxtInfo(std::string_view msg, int x = 0, int y = 0, int ty = 50, float sec = 3,
                                  float lineSpacing = 0);
  // The same with the settings named: AddAnimeMoveTxt(msg, {.y = 120, .ty = 77, .parent = layer}).
  struct MoveTxt {
    int x = 0, y = 0, ty = 50;  // start and rise, in the layer's units
    float sec = 3, lineSpacing = 0;
    Transform* parent = nullptr;  // null: the game or the UI text layer
    bool isGameAnimeTxt = false, isRemoveTarget = false;
    std::string_view type;
  };
  GameObject* AddAnimeMoveTxt(std::string_view msg, const MoveTxt& m) {
    return AddAnimeMoveTxt(msg, m.x, m.y, m.ty, m.sec, m.lineSpacing, m.parent, m.isGameAnimeTxt, m.isRemoveTarget,
                           m.type);
  }
  void RemoveAllTxtAnime();
  void AnimeCoin(bool isBoss, int64_t stageNo0 = -1, Action callBack = nullptr);
  void AnimeCountTxt(int64_t start, int64_t goal, float sec, std::function<void(int64_t)> update,
                     Action callBack = nullptr);
  void AnimeCoinZakuzaku2D(int coinCount = 18, bool isGotoHeader = false, float startSc = 1, GameObject* p = nullptr,
                           int64_t goalCoin = -1, bool isGacha = false, Action callBack = nullptr,
                           int64_t startCoin = -1, float endDelay = 0, bool isRemoveOld = false);
  void AnimeCoinTxt(int64_t startCoin, int64_t goalCoin);
  void AnimeCount(Text* txt, int32_t start, int32_t goal, float sec = 0.5f, Action callBack = nullptr,
                  std::function<void(Text*, int32_t)> update = nullptr);

  // --- Effects and screen helpers (presentation/effects.cpp) -------------------------------
  void EffectGensui(Action callBack = nullptr, float scale = 0.8f, bool isBlue = false, float time = 1.2f);
  void EffectBom(float scale = 1);
  void ShowEffectGokou();
  void EndEffectGokou();
  void ShowEffectMoney();
  void ShowEffectPaper();
  void EndEffectMoney();
  void EndEffectPaper();
  void ShowEffect_Heart(Transform* t);
  void EffectSukiSuki(Transform* t0);
  std::string_view GetShellStr(bool isCritical, bool isTap);
  TweenRef DOLoopY(Transform* t, float startY, float goalY);
  void FadeOutIn(Action callBack = nullptr);
  void Txt(Transform* t0, std::string_view s, std::string_view path = "Txt");
  GameObject* AddUI(std::string_view path, Vec3 pos3D);
  void MoveUI(GameObject* m, int tx, int ty = 0);
  void Change3DTo2DPos(GameObject* target2D, Vec3 pos3D);
  Vec2 UiToWorld(Transform* rectTransform);

  // --- Sound cues and music (presentation/sound_*.cpp) ------------------------------------
#include "presentation/sound_ops.inc"

  // --- Tutorial cursors and the first help (presentation/tutorial.cpp) --------------------
#include "presentation/tutorial_ops.inc"

  // --- Settings panel (presentation/setting*.cpp) -----------------------------------------
#include "presentation/setting_ops.inc"

  // --- Resource toolbox (presentation/toolbox.cpp) -----------------------------------------
  std::map<std::string, GameObject*, std::less<>> _resourcesMap;  // path -> template (null: missing)
  std::map<std::string, std::string, std::less<>> _imgMap;        // path -> texture name
  Ref<GameObject> _coin2D_prefab;                                 // stands for "Sprite Assets/coin"
  GameObject* AddChild(std::string_view path, Transform* p, Vec3 pos = {}, Vec3 rot = {}, Vec3 sc = Vec3::One());
  Transform* GetChild(Transform* pt, std::string_view searchName);
  Transform* GetChildTransform(Transform* p, std::string_view name, bool isContain = false,
                               std::string_view name2 = {});
  void SetLayer3D(Transform* t);
  Image* SetTexture(GameObject* m, std::string_view path, Image* img0 = nullptr, const std::string* sp0 = nullptr);
  GameObject* AddImg(std::string_view path, Transform* t0);
  static std::string GetPath(GameObject* m);
  static void SetHighestDepth(Transform* rect);

  // --- Dialogs and text input (presentation/dialogs.cpp) -----------------------------------
#include "presentation/dialog_ops.inc"

  // --- Figures and motion (presentation/avatar.cpp, presentation/motion.cpp) ---------------
#include "presentation/figure_ops.inc"

  // --- Coins, gems and boost items (growth/currency*.cpp) ----------------------------------
#include "growth/currency_ops.inc"

  // --- Shop and gacha (growth/shop*.cpp) ----------------------------------------------------
#include "growth/shop_ops.inc"

  // --- Endless dungeon and scrolling lists (growth/mugen*.cpp, growth/scroll_panel.cpp) -----
#include "growth/mugen_ops.inc"

  // --- Offline earnings, play days' neighbours and notifications (absence/*.cpp) ----------
#include "absence/absence_ops.inc"

  // --- Advertising (ads/*.cpp) -------------------------------------------------------------
#include "ads/ads_ops.inc"

  // --- Team (growth/team*.cpp) and skills (growth/skill*.cpp) -----------------------------
#include "growth/team_ops.inc"
#include "growth/skill_ops.inc"

  // --- Requests, uploads and ranking (online/*.cpp) ----------------------------------------
#include "online/online_ops.inc"

  // --- Web pages and the ranking screen (online/web_*.cpp, online/ranking_screen.cpp) --------
#include "online/web_ops.inc"

  // --- Sharing, rating and the bug mail (online/share.cpp, rating.cpp, contact.cpp) --------
#include "online/share_ops.inc"

  // --- Driver access (app/driver.cpp reads fields by their names) ---------------------------
  struct FieldRef {
    // Object: Ref<GameObject>; TextRef: Ref<Text>; TransformRef: Ref<Transform>; ComponentRef:
    // Ref<Component> (any component kind); ObjectList: `element(i)` gives element i or null.
    enum class Kind { Bool, Int32, Int64, Float, String, Object, TextRef, TransformRef, ComponentRef, ObjectList, Clip } kind;
    void* p;
    std::function<GameObject*(size_t)> element = {};
  };
  // Fields by name, for the driver's `field` and PATH lookups.
  const std::map<std::string, FieldRef, std::less<>>& Fields();
  // The scene object a field names: "name", "name[i]" for list fields, "name/child/path" below it.
  GameObject* FieldObject(std::string_view name);
  // Registers a list of scene objects for the driver (`name[i]`).
  template <class T, size_t N>
  void AddListField(const char* name, std::array<Ref<T>, N>& a) {
    m_fields.emplace(name, FieldRef{FieldRef::Kind::ObjectList, &a, [&a](size_t i) -> GameObject* {
                                      if (i >= N) return nullptr;
                                      T* p = a[i].get();
                                      return p ? ObjectOf(p) : nullptr;
                                    }});
  }
  template <class T>
  void AddListField(const char* name, std::vector<Ref<T>>& a) {
    m_fields.emplace(name, FieldRef{FieldRef::Kind::ObjectList, &a, [&a](size_t i) -> GameObject* {
                                      if (i >= a.size()) return nullptr;
                                      T* p = a[i].get();
                                      return p ? ObjectOf(p) : nullptr;
                                    }});
  }
  static GameObject* ObjectOf(GameObject* o) { return o; }
  static GameObject* ObjectOf(Component* c) { return c->gameObject(); }

 private:
  std::map<std::string, FieldRef, std::less<>> m_fields;
};

}  // namespace qv
