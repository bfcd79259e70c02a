// Com: the game controller. One instance per main scene (reachable as Com::_this) owns all game
// state and runs every subsystem. This header is the index: each subsystem's fields live in its
// own state struct, and each group of operations below names the file that defines it.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "battle/battle_state.h"
#include "core/core_state.h"
#include "core/save_keys.h"
#include "core/settings.h"
#include "core/timers.h"
#include "platform/engine.h"
#include "platform/math.h"
#include "platform/scene/component.h"

namespace qv {

class AddUpdate;
class PrefsStore;

using Action = std::function<void()>;

class Com final : public Component, public SaveKeys, public CoreState, public BattleState {
 public:
  static inline Com* _this = nullptr;

  explicit Com(const Settings& settings) : _settings(settings) {}
  ~Com() override;
  std::unique_ptr<Component> Clone() const override { return nullptr; }  // never a template
  void Start() override;  // the main scene's start-up sequence (battle/startup.cpp)
  void OnDestroy() override;

  const Settings& _settings;  // build settings (titles, server, tokens, addresses)

  // --- Save store layer (core/save_store.cpp) -------------------------------------------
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

  // --- Formatting, clocks, random picks, flags (core/com_format.cpp) -------------------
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

  // --- Frame timers (core/com_timers.cpp) ------------------------------------------------
  AddUpdate* SetUpdate(Action callBack);
  AddUpdate* SetInterval(Action callBack, float delaySec);
  void EndInterval(Ref<AddUpdate> tAddUpdate);  // gone or empty: ignored
  TweenRef SetTimeout(Action callback, float delaySec);

  // --- Start-up and screens (battle/startup.cpp) ------------------------------------------
  void InitFirstBoot();
  void InitApp();
  void InitInterval60();
  void InitGame();
  void showFirstGame();
  void ShowGame();
  void HideGame();
  void ShowIfGame();
  void Set3DCamera(bool isOn);
  void UpdateGameUILang();

  // --- Play days (absence/play_days.cpp) --------------------------------------------------
  void ChechPlayDayCount();

  // --- Loading panel (battle/loading.cpp) -------------------------------------------------
  void ShowLoading(float endSec, Action callBack);
  void EndLoading();

  // --- Operations whose subsystems come later, minimal until then (battle/pending_ops.cpp) ---
  void HideAllTutorialCursors();
  void ClearTutorialCallbacks();
  void InitVolume();
  void BGM_game(bool isForce);
  void InitAds(bool isFirstBoot);
  void ResetAdFlags();
  void InitTab();
  void InitLocalNotifications();
  void SaveUserData(Action callBack);
  void CheckMugenLock(bool isForce);
  void SetLastReturnRewardCheckTime();
  void ShowResumeBonuse(Action callBack);
  void ResetLastInterstitialTime();
  void SE_firstBoot();
  void SE_oo_girl();
  void StopSE();
  void SetBGM_shop();
  void showNameSettingWebView(Action onClose);
  void ShowFirstHelp(Action onClose);
  void ShowInterstitialNoInterval();
  void UpdateStageNo(int64_t add, int64_t stageNo0, bool isSkip);
  void InitSkill();
  void UpdateCoinTxt();
  void InitAutoCharas();
  void InitBtn();
  void NextEnemy(Action callBack0, int64_t stageNo0, bool isMugen);
  void InitTap();
  void SetGameBg();
  void UpdateTakaraBtn();
  void Update_BtnRetireBoss();
  void ResetTab();
  void SetContinueRenderModeInBattle();
  std::string _nowBGM;  // name of the music track playing (minimal sound layer)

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

  // --- Driver access (app/driver.cpp reads fields by their names) ---------------------------
  struct FieldRef {
    enum class Kind { Bool, Int32, Int64, Float, String, Object, TextRef } kind;
    void* p;
  };
  // Fields by name, for the driver's `field` and PATH lookups.
  const std::map<std::string, FieldRef, std::less<>>& Fields();
  GameObject* FieldObject(std::string_view name);

 private:
  std::map<std::string, FieldRef, std::less<>> m_fields;
};

}  // namespace qv
