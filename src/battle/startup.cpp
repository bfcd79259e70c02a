// The main scene's start-up sequence, first-boot initialisation, InitGame and the switching of
// the main game screen.
#include "battle/chara.h"
#include "battle/com.h"
#include "core/numbers.h"
#include "data/name_emoji.h"
#include "platform/prefs/prefs_store.h"
#include "platform/render/camera.h"
#include "platform/render/canvas_fit.h"

namespace qv {

Com::~Com() {
  if (_this == this) _this = nullptr;
}

void Com::OnDestroy() {
  // Quitting is a suspend that is never resumed: the time away from now on is paid at the next
  // start (an unclaimed offer keeps its own stamp).
  if (_isInit && !_isSuspended) StampSuspendOnQuit();
  // The reminders of the time away go to the desktop, which shows them after the game closed.
  if (_isInit && !engine().restartRequested) {
    if (!_isSuspended) setAllNotifications();
    HandOverNotifications();
  }
  if (_this == this) _this = nullptr;
  _isInit = false;
}

void Com::Start() {
  Engine& e = engine();
  // 1.
  e.time.targetFrameRate = 60;
  _appStartTime = GetUnixTime();
  // 2.
  hideAllCursor();
  _isWarning = false;
  // 3. A new scene sees the store fresh.
  _clearRewardStageArray_i = 0;
  _LoadLocalLongMap = {};
  WatchSaveStore();
  // 4.
  SetActive(_DrinkAnimeImg, false);
  ClearTutorialCallbacks();
  // 5.
  InitVolume();
  BGM_game(false);
  // 6.
  _script = GameObject::Create(*gameObject()->GetScene(), "_script");
  // 7.
  _isPauseGame = false;
  _state = _state2 = "game";
  // 8.
  ResetAdFlags();
  _isInit = true;
  _this = this;
  // 9.
  _criticalRate = 0.015625f;
  // 10.
  _isBoss = LoadLocalInt(_stageNo_str, 0) % 10 == 0;
  // 11.
  InitAds(false);
  InitInterstital();
  // Going to the background and coming back (minimise and restore on desktop).
  engine().AddPauseListener(this, [this](bool paused) {
    if (paused) OnSuspend();
    else OnResume();
  });
  // 12. Initial visibility.
  for (auto* o : {&_skillPanel, &_logoDefeat, &_DebugConsole, &_CanvasContinue, &_CanvasCancel, &_Celebration,
                  &_ShopPanel, &_Loading, &_Setting, &_Ranking, &_NameSetting, &_Mugen, &_teamPanel, &_BossWarning})
    SetActive(*o, false);
  SetActive(_CanvasTab, true);
  SetActive(_UI, true);
  SetActive(_BtnBoss, LoadLocalInt(_waitBossStage_str, 0) > 0);
  // 13. - 17.
  InitFirstBoot();
  InitApp();
  InitNotification();
  SaveUserData(nullptr);
  CheckMugenLock(false);
  ShowStartNotices();
}

// A damaged save that was set aside is told to the player once, in front of everything.
void Com::ShowStartNotices() {
  auto& notices = engine().facts.startNotices;
  for (const Bilingual& n : notices) ShowDialog("<size=30>" + n.In(_isE) + "</size>", nullptr, "", 0.4f, -1, true);
  notices.clear();
}

void Com::InitFirstBoot() {
  const int64_t n = LoadLocalInt(_bootCount_str, 0);
  // A later boot is recognised from the first-boot keys too: a lost or damaged "bootCount"
  // must never run first boot over a save.
  const bool isLaterBoot = n != 0 || HasFirstBootKeys();
  // One transaction: a start killed half-way leaves all of these writes or none of them.
  Store().Begin();
  SaveLocalInt(_bootCount_str, SaturatingAdd(n, 1));
  WriteFirstBootKeys(isLaterBoot);
  Store().Commit();
  if (isLaterBoot) {
    std::string lang = LoadLocal(_lang_str);
    _isE = (lang.empty() ? std::string("jp") : lang) == "en";
    // The server check: whichever of the loading time-out and the offline-earnings check
    // finishes first starts the game; InitGame ignores the second call.
    SetLastReturnRewardCheckTime();
    ShowLoading(5, [this] { InitGame(); });
    ShowResumeBonuse([this] { InitGame(); });
  } else {
    _isFirstBootSession = true;
    showFirstGame();
  }
  FlushSave();
}

namespace {
// Every key the first boot writes besides "bootCount"; nothing else writes them before it.
constexpr std::string_view kFirstBootKeys[] = {"realBossStage", "charaLv0",     "skillLv0",       "lang",
                                               "uid",           "userName",     "firstBootDate",  "totalPlayTime",
                                               "stageNo",       "stageRanking", "suspendStartSec"};
}  // namespace

bool Com::HasFirstBootKeys() {
  for (std::string_view k : kFirstBootKeys)
    if (IsExistSave(k)) return true;
  return false;
}

// The first-boot values. With onlyMissing (a later boot) only the keys the store lacks are
// written — a start that an older version lost half-way is completed, and progress is never
// overwritten.
void Com::WriteFirstBootKeys(bool onlyMissing) {
  auto write = [&](std::string_view key) { return !onlyMissing || !IsExistSave(key); };
  if (write(_realBossStage_str)) SaveLocalInt(_realBossStage_str, 1);
  if (write(Key(_charaLv_str, 0))) SaveLocalInt(Key(_charaLv_str, 0), 1);
  if (write(Key(_skillLv_str, 0))) SaveLocalInt(Key(_skillLv_str, 0), 1);
  if (write(_lang_str)) {
    SaveLocal(_lang_str, IsJpDevice() ? "jp" : "en");
    _isE = LoadLocal(_lang_str) == "en";
  }
  if (write(_uid_str)) SaveLocal(_uid_str, GetUID(10));
  if (write(_userName_str)) {
    const auto& emoji = kNameEmoji;
    std::string name(emoji[static_cast<size_t>(engine().random.Range(0, static_cast<int32_t>(emoji.size())))]);
    name += "Student";
    name += std::to_string(engine().random.Range(1, 10000));
    SaveLocal(_userName_str, name);
  }
  if (write(_firstBootDate_str)) SaveLocal(_firstBootDate_str, FormatFirstBootDate(GetUnixTime()));
  if (write(_totalPlayTime_str)) SaveLocalInt(_totalPlayTime_str, 1);
  if (write(_stageNo_str)) SaveLocalInt(_stageNo_str, 1);
  if (write(_stageRanking_str)) SaveLocal(_stageRanking_str, GetYMD(true) + "\t0");
  if (write(_suspendStartSec_str)) StampSuspendStart(GetUnixTime());
}

void Com::InitApp() {
  InitTab();
  ChechPlayDayCount();
  InitInterval60();
}

void Com::InitInterval60() {
  _interval60 = SetInterval([this] { ChechPlayDayCount(); }, 60);
}

void Com::showFirstGame() {
  ResetLastInterstitialTime();
  SE_firstBoot();
  SetActive(_CanvasTab, false);
  showNameSettingWebView([this] {
    stopSE();
    SE_oo_girl();
    SetBGM_shop();
    ShowFirstHelp([this] {
      ShowInterstitialNoInterval();
      SetActive(_CanvasTab, true);
      stopSE();
      InitGame();
    });
  });
}

void Com::InitGame() {
  if (_isInitGame) return;
  _isInitGame = true;
  // The tap sound's band in screen pixels: from the BOSS button's y - 50 down to the first
  // skill button's y + 60 (canvas units, mapped to the screen).
  if (_BtnBoss && _BtnSkills[0]) {
    CanvasFit fit = CanvasFit::OfScreen();
    _top_SE_shoot = fit.ToScreen({0, _BtnBoss->transform().Position().y - 50}).y;
    _bottom_SE_shoot = fit.ToScreen({0, _BtnSkills[0]->transform().Position().y + 60}).y;
  }
  _nowBootEnemyCount = 0;
  UpdateStageNo(0, -1, false);
  InitSkill();
  SetTimeout([this] { UpdateCoinTxt(); }, 0.01f);
  SetActive(_CanvasContinue, false);
  if (Text* t = _LimitTimeTxt_txt.get()) t->gameObject()->SetActive(false);
  InitAutoCharas();
  InitBtn();
  GameObject* enemy = GameObject::Create(*gameObject()->GetScene(), "Enemy");
  enemy->SetLayer(10);
  enemy->transform().SetEulerAngles({0, 180, 0});  // the enemy faces the battle camera
  _nowEnemy = enemy->AddComponent<Chara>();
  InitFigureContent();
  UpdateGameUILang();
  NextEnemy([this] { InitTap(); }, -1, false);
  SetGameBg();
  UpdateTakaraBtn();
  UpdateCoinTxt();
}

void Com::ShowGame() {
  _state = _state2 = "game";
  SetActive(_UI, true);
  SetActive(_CanvasTab, true);
  SetActive(_GamePanel, true);
  Set3DCamera(true);
  SetActive(_Celebration, false);
  SetActive(_CanvasCancel, false);
  ResetTab();
  SetActive(_Ranking, false);
  SetContinueRenderModeInBattle();
  BGM_game(false);
  UpdateCoinTxt();
}

void Com::HideGame() {
  SetActive(_UI, false);
  SetActive(_CanvasTab, false);
  Set3DCamera(false);
}

void Com::Set3DCamera(bool isOn) {
  if (Camera* cam = _camera3D.get()) cam->SetEnabled(isOn);
  SetActive(_Header, isOn);
  SetActive(_UI, isOn);
  if (isOn) SetContinueRenderModeInBattle();
}

void Com::ShowIfGame() {
  if (_state == "game") ShowGame();
}

// In battle the continue screen is a screen overlay; other screens draw it through the camera.
void Com::SetContinueRenderModeInBattle() {
  if (GameObject* c = _CanvasContinue.get()) SetRenderMode(c, false);
}

void Com::UpdateGameUILang() {
  Update_BtnRetireBoss();
  SetActive(_BtnMugen_jp, !_isE);
  SetActive(_BtnMugen_en, _isE);
}

}  // namespace qv
