// Golden eggs and the gem reward of a video: using an egg for double gems, the gem-reward
// dialog, the treasure chest button and the caption of the shop's video button.
#include <string>
#include <utility>

#include "battle/battle_math.h"
#include "battle/com.h"
#include "core/numbers.h"
#include "platform/tween/shortcuts.h"

namespace qv {

namespace {

// An unset or destroyed object is skipped, so callers need no check of their own.
void PlaceAt(const Ref<GameObject>& o, Vec3 world) {
  if (GameObject* g = o.get()) g->transform().SetPosition(world);
}

// Calls a one-shot hook and clears it (cleared first: the hook may set a new one).
void RunOnce(std::function<void()>& hook) {
  if (auto f = std::exchange(hook, nullptr)) f();
}

}  // namespace

// Spends at most one egg and returns the gems added. Gems are granted even with no egg held; only
// the spending and the two button refreshes are skipped then.
int64_t Com::ConsumeBoostItem() {
  const int64_t eggs = LoadLocalInt(_boostItem1_str, 0);
  // Worked out from the count before the spend, so the last egg still counts towards its own
  // reward.
  const int64_t gems = GetBoostItemGems(eggs);
  if (eggs > 0) {
    SaveLocalInt(_boostItem1_str, eggs - 1);
    // Both refreshes read the egg count back from the store, so they must follow the save.
    UpdateMovieBtn();
    UpdateTakaraBtn();
  }
  AddGem(gems, 0);
  return gems;
}

// Grants the gems as the dialog opens, not when it is closed; closing only restores the screen and
// runs the end hook, then callBack.
GameObject* Com::ShowDialogGemAdd(Action callBack) {
  // 1.
  PlaceAt(_yorokobi_gumi, {9999, 9999, 9999});
  SE_btn_gem();
  BGM_gacha(false);
  RunOnce(_callBack_rewardGet_start);
  // 2.
  const int64_t eggs = LoadLocalInt(_boostItem1_str, 0);
  // Read before the grant, because the dialog shows old → new: with 5 gems and a gain of 2 it
  // reads 5 → 7.
  const int64_t before = LoadGem();
  const int64_t gained = ConsumeBoostItem();
  // 3.
  SetActive(_CanvasTab, false);
  ShowEffectGokou();
  // 4.
  std::string text = "\n<line-height=130%><size=60><size=10></size><size=120>x<color=#FF0>" + std::to_string(gained) +
                     "</color></size><line-height=140%>\n<line-height=130%>" + (_isE ? "Get!" : "ゲットしました！") +
                     "</size> <line-height=240%>\n</size><size=50><size=40><sprite=0></size>" + std::to_string(before) +
                     " → <color=#FF0>" + std::to_string(SaturatingAdd(before, gained)) +
                     "</color></size><line-height=140%>\n";
  // Tests the count taken before the spend; after using the last egg the store already holds 0.
  if (eggs > 0)
    text += _isE ? "<size=30><sprite=3>You got double the consumption of <sprite=3></size>"
                 : "<size=30><sprite=3>消費で2倍ゲットしました！</size>";
  // 5. - 6.
  GameObject* dialog = ShowDialog(
      text,
      [this, callBack = std::move(callBack)] {
        SE_btn();
        _isPauseGame = false;
        // The game views come back only in the "game" state and with no login bonus dialog set;
        // otherwise they stay as they are.
        if (_state == "game" && !_dialogLoginBonuse && !_dialogLoginBonuseComp) {
          SetActive(_UI, true);
          SetActive(_GamePanel, true);
          Set3DCamera(true);
        }
        EndEffectGokou();
        SetActive(_CanvasTab, true);
        RunOnce(_callBack_rewardGet_end);
        PlaceAt(_yorokobi_gumi, {0, 1.74f, 0});
        BGM_AI(false);
        if (callBack) callBack();
      },
      "Img_gem", 0.4f);
  if (dialog)
    if (Transform* txt = GetChildTransform(&dialog->transform(), "Txt")) {
      // Starts at zero size, so the text stays invisible through the 0.2 s delay and then pops in.
      txt->SetLocalScale({});
      DOScale(txt, 1, 0.4f).SetDelay(0.2f).SetEase(Ease::OutBack);
    }
  // A negative amount makes the refresh load the stored coin balance.
  UpdateCoinTxt(-1);
  return dialog;
}

void Com::UpdateTakaraBtn() {
  const int64_t eggs = LoadLocalInt(_boostItem1_str, 0);
  SetActive(_BtnTakara_m, eggs > 0);
  if (Text* t = _TxtTakara.get()) t->text = std::string(_x_str) + std::to_string(eggs);
}

void Com::UpdateMovieBtn() {
  // The caption is bound by the shop, yet spending an egg elsewhere also comes here, so it may be
  // unset.
  Text* caption = _BtnMovie_txt.get();
  if (!caption) return;
  const int64_t eggs = LoadLocalInt(_boostItem1_str, 0);
  std::string s = _isE ? "<size=18>Get <size=20><sprite=0></size> from a movie!" : "動画で<sprite=0>Get!";
  if (eggs > 0) {
    // The space before "Now" / "現在" is one ideographic space (U+3000).
    s += _isE ? "<size=15>\nIf you consume <sprite=3>,\nYou'll get x2!</font>\u3000Now<sprite=3>x"
              : "\n<size=15><sprite=3>で2倍!\u3000現在<sprite=3>x";
    s += std::to_string(eggs);
  }
  s += "</size>";
  caption->text = s;
  // The egg lines make the caption taller, so it sits higher: y -2.2 instead of -13.3.
  caption->transform().SetLocalPosition(eggs > 0 ? Vec3{38.9f, -2.2f, 0} : Vec3{41, -13.3f, 0});
}

void Com::OnBtnTakara() {
  // 1.
  SE_takaraOpen();
  // 2.
  const std::string eggs = std::to_string(LoadLocalInt(_boostItem1_str, 0));
  const std::string text = "\n<size=65>" + std::string(_isE ? "Contents of the Treasure Chest" : "宝箱の中身") +
                           "</size>\n\n<size=70><sprite=3><color=#FF0>x" + eggs + "</color></size>" +
                           (_isE ? "\n\nConsume 1 and get <sprite=0><color=#FF0>x2</color>?"
                                 : "\n\n<size=50>１つ消費して\n<sprite=0>を<color=#FF0>2倍</color>ゲットする？</size>");
  // 3. The reward of the video.
  ShowDialog2(text, nullptr, nullptr, true, "ImgTakara", [this] {
    // Released by the close handler of the gem dialog opened below.
    _isPauseGame = true;
    SetActive(_UI, false);
    Set3DCamera(false);
    ShowDialogGemAdd();
  });
}

}  // namespace qv
