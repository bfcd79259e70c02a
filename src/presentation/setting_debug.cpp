// The settings panel's developer buttons: reading and deleting saved keys, the log console, a
// due return reward, a golden egg, and setting the stage, coins and gems; plus their one-line
// input dialog ("DialogPanelInput": "inputField", "BtnOK", "BtnCancel").
#include <charconv>

#include "battle/com.h"
#include "content/dialog_templates.h"
#include "platform/prefs/prefs_store.h"
#include "platform/tween/shortcuts.h"
#include "platform/ui/widgets.h"

namespace qv {

namespace {

// Decimal integers only, as typed (an optional minus, digits, nothing else).
bool ParseInt64(const std::string& s, int64_t* out) {
  // from_chars accepts neither leading spaces nor a plus sign, and reports a number beyond 64 bits
  // as an error. The end check refuses "12a", where parsing stops after two characters; *out
  // already holds 12 by then, so callers must use it only on true.
  if (s.empty()) return false;
  auto r = std::from_chars(s.data(), s.data() + s.size(), *out);
  return r.ec == std::errc() && r.ptr == s.data() + s.size();
}

}  // namespace

// Opens the dialog and returns at once; the answer comes later through onOk, with the text exactly
// as typed, even when empty. Checking it is the caller's task. Cancel closes the dialog without
// calling onOk.
void Com::ShowSettingInput(std::string_view preset, std::function<void(const std::string&)> onOk,
                           std::string_view prompt, bool isPassword) {
  GameObject* dialog = AddChild("DialogPanelInput", nullptr, kDialogCanvasPos);
  if (!dialog) return;
  Transform* root = &dialog->transform();
  // The handlers outlive this call, so they hold references and ask them before use instead of
  // keeping the raw pointer.
  Ref<GameObject> ref(dialog);
  Ref<InputField> field;
  if (Transform* f = GetChildTransform(root, "inputField")) field = f->gameObject()->GetComponent<InputField>();
  if (InputField* f = field.get()) {
    if (isPassword) f->contentType = InputField::ContentType::Password;
    f->SetText(std::string(preset));
  }
  if (Transform* t = root->Find("Txt"))
    if (Text* label = t->gameObject()->GetComponent<Text>()) label->text = std::string(prompt);
  Btn(GetChildTransform(root, "BtnCancel"), [ref] {
    if (GameObject* d = ref.get()) d->Destroy();
  });
  Btn(GetChildTransform(root, "BtnOK"), [ref, field, onOk] {
    // The text is taken before Destroy because the field belongs to the dialog. onOk runs last, so
    // it can open another dialog or close the settings with this one already dismissed.
    std::string text = field ? field->GetText() : std::string();
    if (GameObject* d = ref.get()) d->Destroy();
    if (onOk) onOk(text);
  });
}

// Called from InitSetting, so these are bound once per run as well. The handlers write to the
// player's real save, not to a copy.
void Com::InitSettingDebugButtons() {
  GameObject* panel = _Setting.get();
  if (!panel) return;
  Transform* p = &panel->transform();
  auto at = [this, p](std::string_view name) { return GetChildTransform(p, name); };
  // The type of a typed key isn't known, so it is read in all three ways. The numbers fall back to
  // 0, so a 0 here may also mean that the key doesn't exist.
  Btn(at("BtnDebugSeeKey"), [this] {
    ShowSettingInput(_teamPowRate_str, [this](const std::string& key) {
      if (key.empty()) return;
      ShowDialog(key + "の\nLong値は:" + std::to_string(Store().GetInt(key, 0)) + "\nfloat値は:" +
                 std::to_string(Store().GetFloat(key, 0)) + "\nString値は:" + Store().GetString(key) + "\nです！");
    });
  });
  Btn(at("BtnDebugLog"), [this] { SetActive(_Console, true); });
  Btn(at("BtnDebugTime"), [this] {
    // An hour ago by the device clock alone: no reading of the clocks confirms a stretch.
    SaveBatch batch(*this);
    // Moves the saved start 3600 seconds back, so one hour appears to have passed.
    SaveLocalInt(_suspendStartSec_str, GetUnixTime() - 3600);
    SaveLocal(_suspendBoot_str, "");
    ShowDialog("ログボタイムを1時間ぶん設定しました！");
  });
  Btn(at("BtnDebugTakara"), [this] {
    AddAnimeMoveTxt("宝追加！", 0, 0, 50, 3);
    AddLocal(_boostItem1_str, 1);
    SetActive(_BtnTakara_m, true);
    if (Transform* t = _BtnTakara_t.get()) DOPunchScale(t, Vec3::One(), 0.7f, 10, 1);
    AddAnimeMoveTxt("<color=#FFFF00><sprite=3>+1</color>", 320);
  });
  Btn(at("BtnDebugStageNo"), [this] {
    ShowSettingInput(_stageNo_str, [this](const std::string& s) {
      // Set only by a successful parse. Text that is refused returns before anything is saved and
      // leaves the stage and the panel as they were.
      int64_t n;
      if (!ParseInt64(s, &n)) return;
      SaveLocalInt(_stageNo_str, n);
      EnemyDead(false);
      // Comes last: it puts _state back to "game" and chooses the music after the new stage number
      // is stored and EnemyDead has run.
      EndSetting();
    });
  });
  Btn(at("BtnDebugCoin"), [this] {
    ShowSettingInput(_coin_str, [this](const std::string& s) {
      int64_t n;
      if (!ParseInt64(s, &n)) return;
      SaveLocalInt(_coin_str, n);
      // Storing the number doesn't redraw the header, so that is asked for here.
      UpdateHeaderCoin();
    });
  });
  Btn(at("BtnDebugGem"), [this] {
    ShowSettingInput(_gem_str, [this](const std::string& s) {
      int64_t n;
      if (ParseInt64(s, &n)) SaveLocalInt(_gem_str, n);
    });
  });
  // Needs no controller, as the prefab name is shared by all of them. The choice isn't saved, and
  // any name other than the first one switches to the first.
  Btn(at("BtnDebugShellType"), [] {
    _Prefab_BallBullet_str =
        _Prefab_BallBullet_str == "Prefab/heart_2022_04" ? "Prefab/heart_2022_04_real" : "Prefab/heart_2022_04";
  });
  Btn(at("BtnDebugRemKey"), [this] {
    ShowSettingInput(_teamPowRate_str, [this](const std::string& key) {
      if (key.empty()) return;
      // Deletes at once, without asking again; the empty key is turned away before this.
      DeleteKey(key);
      ShowDialog(key + "\nを削除しました！");
    });
  });
}

}  // namespace qv
