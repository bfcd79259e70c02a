// The drink button: one drink makes every skill ready at once, but only while some skill is
// still cooling down; otherwise (or with no drink) nothing is used and a message says why.
#include <string>

#include "battle/com.h"
#include "platform/tween/shortcuts.h"

namespace qv {

namespace {

constexpr int kSkillButtons = 6;

// The drink picture dims and shrinks, then comes back: the press that did nothing.
void GreyPress(Transform* pic, Graphic* img) {
  if (img) {
    DOColor(img, {0.7f, 0.7f, 0.7f, 1}, 0.1f);
    DOColor(img, Color::White(), 0.2f).SetDelay(0.1f);
  }
  if (pic) {
    DOScale(pic, 0.7f, 0.1f).SetEase(Ease::OutExpo);
    DOScale(pic, 1, 0.4f).SetDelay(0.1f).SetEase(Ease::OutBounce);
  }
}

}  // namespace

void Com::UpdateDrinkBtn() {
  if (Text* t = _BtnDrink_txt.get()) t->text = std::string(_x_str) + std::to_string(LoadLocalInt(_drink_str, 0));
}

void Com::OnBtnDrink() {
  Transform* pic = _BtnDrinkImg_t.get();
  Graphic* img = _BtnDrinkImg_img.get();
  // Messages rise from the drink picture, in the coordinates of the UI text layer they go on.
  Transform* layer = _CanvasUIAnimeTxt_t.get();
  Vec3 at{};
  if (pic) at = layer ? layer->InverseTransformPoint(pic->Position()) : pic->LocalPosition();
  const int px = static_cast<int>(at.x), py = static_cast<int>(at.y);
  auto message = [&](const std::string& msg, int x, int y, int ty, float sec) {
    AddAnimeMoveTxt(msg, {.x = x, .y = y, .ty = ty, .sec = sec, .lineSpacing = -10, .parent = layer});
  };

  // 1.
  if (LoadLocalInt(_drink_str, 0) <= 0) {
    SE_btn_cancel();
    message(std::string("<align=\"left\"><size=") + (_isE ? "12" : "11") + "><color=#FFFFFF><line-height=90%>" +
                (_isE ? "NoDrink" : "ドリンクが\nありません") + "</color></size></align>",
            px + 210, py + 80, 60, 2.5f);
    GreyPress(pic, img);
    return;
  }
  bool isCooling = false;
  for (int b = 0; b < kSkillButtons; ++b) isCooling = isCooling || !isSkillTimeOk(b);
  // 3.
  if (!isCooling) {
    SE_btn_cancel();
    message(std::string("<align=\"left\"><size=11><color=#FFFFFF>") +
                (_isE ? "No skills\ncan be\nrecovered" : "スキルは回復\nしています") + "</color></size></align>",
            px + (_isE ? 170 : 160), py + 80, 60, 3);
    GreyPress(pic, img);
    return;
  }
  // 2.
  SE_drink();
  message(std::string("<align=\"left\"><size=15><color=#FF0>") + (_isE ? "Skill\nrecovered!" : "スキル回復！") +
              "</color></size></align>",
          px, py + 140, 70, 3);
  {
    SaveBatch batch(*this);  // the drink and the skill times it resets
    AddLocal(_drink_str, -1);
    HealSkill();
  }
  if (pic) {
    DOScale(pic, 2, 0.2f).SetEase(Ease::OutExpo);
    DOScale(pic, 1, 0.3f).SetDelay(0.2f).SetEase(Ease::OutBounce);
  }
  UpdateDrinkBtn();
  if (Image* overlay = _ImgDrinkAnime.get()) {
    GameObject* o = overlay->gameObject();
    Transform* t = &o->transform();
    DOKill(o);
    o->SetActive(true);
    t->SetLocalScale({});
    t->SetLocalEulerAngles({0, 0, 180});
    DOLocalRotate(t, {0, 0, 0}, 0.4f).SetEase(Ease::OutBack);
    Ref<Transform> ref(t);
    DOScale(t, 1, 0.4f).SetEase(Ease::OutBack).OnComplete([ref] {
      if (Transform* tt = ref.get())
        DOScale(tt, 0, 0.4f).SetDelay(0.25f).SetEase(Ease::InBack).OnComplete([ref] {
          if (Transform* done = ref.get()) done->gameObject()->SetActive(false);
        });
    });
  }
}

}  // namespace qv
