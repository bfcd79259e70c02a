// The settings panel: opening and closing it, its labels in the language, the volume sliders,
// notifications, the language switch, the links and pages it opens, and the staff roll.
#include "battle/com.h"
#include "content/dialog_templates.h"
#include "platform/ui/widgets.h"

namespace qv {

namespace {

// Gives null when the panel, the path below it or the Text component is absent, so a caller needs
// just one check. The path is relative to the panel, as in "BtnStatus/Txt".
Text* LabelOf(GameObject* panel, std::string_view path) {
  Transform* t = panel ? panel->transform().Find(path) : nullptr;
  return t ? t->gameObject()->GetComponent<Text>() : nullptr;
}

// The match is exact and case-sensitive: "on" counts, while "On", "TRUE" or an empty value reads
// as off.
bool IsOn(std::string_view v) { return v == "1" || v == "on" || v == "true" || v == "yes"; }

}  // namespace

// Controls are bound and the sliders filled on the first opening only; the captions are written
// again on each opening, as the language may have changed since.
void Com::ShowSetting() {
  // 1.
  _state = _state2 = "setting";
  SaveTapCount();
  SetActive(_CanvasTab, false);
  if (GameObject* c = _CanvasContinue.get()) SetRenderMode(c, true);
  Set3DCamera(false);
  SetActive(_Setting, true);
  ShowBanner();
  // 2.
  if (!_isInitSetting) {
    // A second run of InitSetting would add another listener to each slider, so this flag keeps it
    // to one call.
    _isInitSetting = true;
    InitSetting();
    GameObject* panel = _Setting.get();
    Transform* bgm = panel ? GetChildTransform(&panel->transform(), "SliderBGM") : nullptr;
    Transform* se = panel ? GetChildTransform(&panel->transform(), "SliderSE") : nullptr;
    // The fallbacks, 0.6 for music and 0.5 for effects, are the same ones InitVolume stores on a
    // save without volumes. Keep the two places in step, or the slider and the sound would
    // disagree.
    if (Slider* s = bgm ? bgm->gameObject()->GetComponent<Slider>() : nullptr)
      s->SetValue(LoadLocalFloat(_volBGM_str, 0.6f));
    if (Slider* s = se ? se->gameObject()->GetComponent<Slider>() : nullptr)
      s->SetValue(LoadLocalFloat(_volSE_str, 0.5f));
    if (Text* v = LabelOf(panel, "TxtVersion")) v->text = "Ver " + GetAppVersion();
  }
  // 3.
  UpdateSetting();
}

// Rewrites all text that depends on _isE. It runs on opening and again from the language button,
// so a new caption belongs here and not in InitSetting, which would leave it in the old language
// after a switch.
void Com::UpdateSetting() {
  GameObject* panel = _Setting.get();
  if (!panel) return;
  if (Transform* t = panel->transform().Find("Title/jp")) t->gameObject()->SetActive(!_isE);
  if (Transform* t = panel->transform().Find("Title/en")) t->gameObject()->SetActive(_isE);
  struct Caption {
    const char *path, *en, *jp;
  };
  // A row whose label isn't found in the panel is skipped without an error, so a mistyped path
  // shows up only as a caption that never changes.
  static constexpr Caption kCaptions[] = {
      {"BtnStatus/Txt", "Status", "ステータス"},
      {"BtnBugReport/Txt", "BugReport", "バグ報告"},
      {"BtnRate/Txt", "Rate ★★★★★", "評価 ★★★★★"},
      {"BtnLang/Txt", "Lang 言語", "Lang 言語"},
      {"BtnHoten/Txt", "Compensation", "補てん"},
      {"BtnNameSetting/Txt", "Name", "名前"},
      {"BtnPrivacyPolicy/Txt", "PrivacyPolicy", "プライバシーポリシー"},
      {"BtnStaffRoll/Txt", "StaffRoll", "スタッフロール"},
      {"BtnExport/Txt", "Export save", "セーブを書き出す"},
      {"BtnImport/Txt", "Import save", "セーブを読み込む"},
      {"BtnTransfer/Txt", "Transfer to another device", "機種変更コードを発行"},
      {"BtnRestore/Txt", "Restore from a code", "コードで引き継ぐ"},
  };
  for (const Caption& c : kCaptions)
    if (Text* t = LabelOf(panel, c.path)) t->text = _isE ? c.en : c.jp;
  UpdateBtnNotice();
}

// The stored value is inverted: 1 means notifications are off. A save without the key reads 0 and
// therefore shows ON.
void Com::UpdateBtnNotice() {
  if (Text* t = LabelOf(_Setting.get(), "BtnNotice/Txt"))
    t->text = std::string(_isE ? "Notice " : "通知 ") + (LoadLocalInt(_noticeOff_str, 0) == 1 ? "OFF" : "ON");
}

void Com::EndSetting() {
  SetActive(_CanvasTab, true);
  SE_btn_cancel();
  // Must come before BGM_game(false), which returns at once in any state but "game" when not
  // forced; with "setting" still in place, no music would be chosen.
  _state = _state2 = "game";
  Set3DCamera(true);
  SetActive(_Setting, false);
  // Picks the continue, boss or ordinary track for the current battle. SetBGM ignores a clip that
  // is already the current one, so a track that is chosen again plays on without a restart.
  BGM_game(false);
}

// Binds the panel's controls once. The handlers read _isE and the saved values when pressed, not
// when bound, so neither a language switch nor a changed setting calls for binding them again.
void Com::InitSetting() {
  GameObject* panel = _Setting.get();
  if (!panel) return;
  Transform* p = &panel->transform();
  auto at = [this, p](std::string_view name) { return GetChildTransform(p, name); };
  Btn(at("BtnClose"), [this] {
    EndSetting();
    ShowInterstital(120, false);
  });
  Btn(at("BtnStaffRoll"), [this] {
    SE_btn();
    ShowStaffRoll();
  });
  Btn(at("BtnStatus"), [this] {
    SE_btn();
    ShowStatus();
  });
  Btn(at("BtnRate"), [this] {
    SE_btn();
    GetURLRate();
  });
  if (Transform* t = at("SliderBGM"))
    if (Slider* s = t->gameObject()->GetComponent<Slider>())
      s->onValueChanged.AddListener([this](float n) {
        if (AudioSource* bgm = _audio_BGM.get()) bgm->SetVolume(n);
        SaveLocalFloat(_volBGM_str, n);
      });
  if (Transform* t = at("SliderSE"))
    if (Slider* s = t->gameObject()->GetComponent<Slider>())
      s->onValueChanged.AddListener([this](float n) {
        // Effects are spread over several sources with their own scales, so the slider goes
        // through resetSEAudioVol: at 0.8 the tap source gets 0.7 x 0.8 = 0.56 and the general
        // effects source 0.8.
        resetSEAudioVol(n);
        SaveLocalFloat(_volSE_str, n);
      });
  Btn(at("BtnNotice"), [this] {
    // Turning notifications off also calls RemoveAllNotifications, since the flag by itself
    // doesn't touch those already set up. Turning them on clears only the flag; nothing is
    // scheduled here.
    if (LoadLocalInt(_noticeOff_str, 0) == 1) {
      SaveLocalInt(_noticeOff_str, 0);
      SE_btn_cancel();
    } else {
      SaveLocalInt(_noticeOff_str, 1);
      RemoveAllNotifications();
      SE_btn();
    }
    UpdateBtnNotice();
  });
  Btn(at("BtnNameSetting"), [this] {
    showNameSettingWebView([] {});
    SE_btn();
  });
  Btn(at("BtnLang"), [this] {
    SE_btn();
    // Flipped before the updates below, because UpdateSetting picks its texts by _isE; called
    // earlier, it would write the old language again.
    _isE = !_isE;
    SaveLocal(_lang_str, _isE ? "en" : "jp");
    UpdateSetting();
    UpdateTabBtn();
    UpdateStageNoLang();
    UpdateGameUILang();
    UpdateSkillGameLang();
    UpdateShopTxts();
    UpdateHeaderCoin();
    _lastRankingTime = 0;
  });
  Btn(at("BtnHoten"), [this] {
    SE_btn();
    ShowDialog(_isE ? "There is currently no supplementary data." : "現在ほてんデータはありません。");
  });
  Btn(at("BtnPrivacyPolicy"), [this] {
    SE_btn();
    ShowPrivacyPolicy();
  });
  Btn(at("BtnBugReport"), [this] {
    SE_btn();
    MailTo();
  });
  // The maker's pages on each service, from the build settings.
  const std::pair<const char*, const char*> social[] = {{"BtnYouTube", "social_video"},
                                                        {"BtnTwitter", "social_x"},
                                                        {"BtnInsta", "social_insta"},
                                                        {"BtnLine", "social_line"}};
  for (auto [name, key] : social) {
    // Read at binding and copied into the handler: the loop's variables are gone by the time the
    // button is pressed.
    std::string url = _settings.Get(key);
    Btn(at(name), [this, url] {
      SE_btn();
      GetURL(url);
    });
  }
  Btn(at("BtnExport"), [this] { ExportSaveToDocuments(); });
  Btn(at("BtnImport"), [this] { ImportSaveFromDocuments(); });
  Btn(at("BtnTransfer"), [this] { ShowTransferIssue(); });
  Btn(at("BtnRestore"), [this] { ShowTransferRestore(); });
  InitSettingDebugButtons();
  // Whether the developer buttons show is the build's choice.
  if (Transform* dev = at("DevButtons")) dev->gameObject()->SetActive(IsOn(_settings.Get("developer_buttons", "off")));
}

void Com::ShowStaffRoll() {
  std::string title = _settings.Get(_isE ? "title_en" : "title_jp", "Quorvane");
  std::string s = "<size=36>" + title + "</size>\n\n";
  s += _isE ? "<size=30>Planning and development</size>\n" : "<size=30>企画・開発</size>\n";
  s += _settings.Get("staff_maker", "Quorvane team") + "\n\n";
  s += _isE ? "<size=30>Special thanks</size>\n" : "<size=30>スペシャルサンクス</size>\n";
  // One credit a line, "|" between them in the build setting.
  std::string credits = _settings.Get("staff_thanks", "");
  // Empty parts are dropped. "A||B" gives A from 0 to 1, nothing at 2, then B from 3 to the end at
  // 4; i becomes 5 and the loop stops. An empty setting makes one pass and adds nothing.
  for (size_t i = 0; i <= credits.size();) {
    size_t j = credits.find('|', i);
    if (j == std::string::npos) j = credits.size();
    if (j > i) s += credits.substr(i, j - i) + "\n";
    i = j + 1;
  }
  s += "\n\n\n\n";
  ShowDialog(s, nullptr, "", 0.4f, -1, true);
}

}  // namespace qv
