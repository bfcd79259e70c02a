// The dialog kit: the one-button message dialog, the two-button confirmation, the click
// binders, the panel close button and the canvas render mode. Dialogs are made from their
// templates at the scene root and destroy themselves when answered; each dialog's state lives
// in the closures of its buttons, which hold handles (never raw pointers) to its objects.
#include <memory>
#include <string>

#include "battle/com.h"
#include "content/dialog_templates.h"
#include "platform/render/camera.h"
#include "platform/tween/shortcuts.h"

namespace qv {

namespace {

// A missing transform or Text is skipped silently, so callers can pass lookup results unchecked.
void SetText(Transform* t, std::string_view text) {
  if (Text* label = t ? t->gameObject()->GetComponent<Text>() : nullptr) label->text = std::string(text);
}

// Scales a picture in from 0 to `scale` (0.3 s, out-back), activating it when the tween starts.
void PopInPicture(Transform* t, float scale) {
  // Zeroed at once, before the tween begins, so the picture cannot show at full size for a moment.
  t->SetLocalScale({});
  Ref<GameObject> o(t->gameObject());
  DOScale(t, scale, 0.3f).SetEase(Ease::OutBack).OnStart([o] {
    if (GameObject* g = o.get()) g->SetActive(true);
  });
}

// Does nothing once the handle is empty, so an object that has already gone is no problem.
void Destroy(const Ref<GameObject>& o) {
  if (GameObject* g = o.get()) g->Destroy();
}

}  // namespace

// Returns null if the template cannot be added, and callBack then never runs. Otherwise the caller
// gets the open dialog, which its OK button later destroys.
GameObject* Com::ShowDialog(std::string_view msg, Action callBack, std::string_view imgName, float d_btn, int rare,
                            bool isForceFront, bool isFuwaFuwa, bool isImgTakaraInfo, bool isGetBtn) {
  // 1.
  if (_isSE_Donpahu) {
    SE_dialogInfo_donpahu();
    // Cleared before the dialog is created, so the request is used up even if creation fails.
    _isSE_Donpahu = false;
  }
  // 2.
  GameObject* dialog = AddChild(isForceFront ? "DialogForceFront" : "Dialog", nullptr, kDialogCanvasPos);
  if (!dialog) return nullptr;
  Transform* root = &dialog->transform();
  if (auto* canvas = dialog->GetComponent<Canvas>()) canvas->worldCamera = _camera3D;
  const Transform* imgsT = GetChildTransform(root, "Imgs");
  // The picture counts only if a name was given and Imgs has a child at that path; an unknown name
  // is passed on as no picture.
  StackMessageDialog(root, !imgName.empty() && imgsT && imgsT->Find(std::string(imgName)), rare != -1);
  // 3.
  SetActive(GetChildTransform(root, "ImgTakaraInfo"), false);
  // 4. - 5.
  if (Transform* imgs = GetChildTransform(root, "Imgs")) {
    // The offset is relative: Imgs at y 100 swings between 100 and 40, 0.7 s each way, until the
    // tween ends with the dialog or is stopped.
    if (isFuwaFuwa)
      DOLocalMoveY(imgs, imgs->LocalPosition().y - 60, 0.7f).SetEase(Ease::InOutQuad).SetLoops(-1, LoopType::Yoyo);
    for (int i = 0; i < imgs->ChildCount(); ++i) {
      Transform* pic = imgs->GetChild(i);
      // Pictures other than the named one are hidden, so an empty or unknown name leaves none
      // showing.
      if (pic->gameObject()->Name() == imgName) PopInPicture(pic, 0.8f);
      else SetActive(pic, false);
    }
  }
  // 6.
  if (Transform* stars = GetChildTransform(root, "Stars")) {
    // -1 means no rarity. Otherwise just the one child whose number equals rare is active: 3 shows
    // Star3 alone, while 0 or 6 shows the row with none of the five.
    SetActive(stars, rare != -1);
    if (rare != -1) {
      stars->SetLocalScale({});
      DOScale(stars, 0.7f, 0.32f).SetDelay(0.2f).SetEase(Ease::OutBack);
      for (int n = 1; n <= 5; ++n) SetActive(stars->Find("Star" + std::to_string(n)), n == rare);
    }
  }
  // 7.
  SetText(GetChildTransform(root, "Txt"), msg);
  // 8.
  Transform* okT = GetChildTransform(root, "BtnOK");
  if (okT) {
    SetActive(okT->Find("BtnImg_GET"), isGetBtn);
    SetActive(okT->Find("BtnImg_OK"), !isGetBtn);
  }
  SetActive(GetChildTransform(root, "BtnAllOK"), false);
  // 9. The button is not pressable until it has fully popped in.
  Button* ok = okT ? okT->gameObject()->GetComponent<Button>() : nullptr;
  if (!ok) {
    Log("ShowDialog: the dialog has no OK button");
    // Nothing has been bound at this point, so callBack will not run for this dialog.
    return dialog;
  }
  // The template's scale has to be read before it is zeroed, as it is the tween's target.
  const float sx = okT->LocalScale().x;
  okT->SetLocalScale({});
  ok->interactable = false;
  Ref<Button> okRef(ok);
  // The delay adds to the pop: with d_btn 0.4 the button becomes pressable after about 0.7 s.
  DOScale(okT, sx, 0.3f).SetDelay(d_btn).SetEase(Ease::OutBack).OnComplete([okRef] {
    if (Button* b = okRef.get()) b->interactable = true;
  });
  // 10. The answer runs once, however often OK is pressed before the dialog is gone.
  auto isEnd = std::make_shared<bool>(false);
  Ref<GameObject> dialogRef(dialog);
  Btn(ok, [this, isEnd, dialogRef, callBack = std::move(callBack), isImgTakaraInfo] {
    if (*isEnd) return;
    *isEnd = true;
    // The dialog is told to go before callBack runs, the reverse of ShowDialog2.
    Destroy(dialogRef);
    if (callBack) callBack();
    if (isImgTakaraInfo) SE_gachaOpen();
    else SE_btn();
  });
  return dialog;
}

// Shows either BtnMovie or BtnOK beside BtnCancel. Returns null if the template cannot be added,
// and then no callback runs.
GameObject* Com::ShowDialog2(std::string_view msg, Action callBack_ok, Action callBack_cancel, bool isMovie,
                             std::string_view img0, Action callBack_movie, bool isGokou, bool isCamera,
                             std::optional<std::string> txt2Str, bool isLogubo) {
  // 1. Leaving the app for the video counts as a suspend that starts now.
  if (isMovie && !isLogubo) {
    // The batch lasts to the end of this block, so both writes below fall inside it.
    SaveBatch batch(*this);
    SaveLocalInt(_isResumeBonuseEnd_str, 0);
    StampSuspendStart(GetUnixTime());
  }
  // 2.
  GameObject* dialog = AddChild("Dialog2", nullptr, kDialogCanvasPos);
  if (!dialog) return nullptr;
  if (isGokou || isCamera) SetRenderMode(dialog, true);
  Transform* root = &dialog->transform();
  // 3.
  Transform* imgs = GetChildTransform(root, "Imgs");
  Transform* pic = nullptr;
  if (imgs) {
    // All pictures are hidden first, so an empty or unknown img0 shows none and leaves pic null.
    for (int i = 0; i < imgs->ChildCount(); ++i) SetActive(imgs->GetChild(i), false);
    if (!img0.empty() && (pic = imgs->Find(img0))) SetActive(pic, true);
  }
  // 4.
  if (img0 != "ImgPien") {
    // The picture is already active here, but PopInPicture zeroes its scale straight away, so it
    // still grows from nothing.
    if (pic) PopInPicture(pic, 1.2f);
  } else {
    // 420 is an absolute local height, not an offset as in ShowDialog. ImgPien itself keeps its
    // template scale and moves with Imgs.
    if (imgs) DOLocalMoveY(imgs, 420, 0.7f).SetEase(Ease::InOutQuad).SetLoops(-1, LoopType::Yoyo);
    SetActive(root->Find(_isE ? "BtnMovie/Txt_en" : "BtnMovie/Txt_jp"), true);
  }
  // 5.
  SetText(GetChildTransform(root, "Txt"), msg);
  Transform* movie = root->Find("BtnMovie");
  Transform* ok = root->Find("BtnOK");
  SetActive(movie, isMovie);
  SetActive(ok, !isMovie);
  if (txt2Str) SetText(GetChildTransform(root, "Txt2"), *txt2Str);
  // 6. - 7. Either button answers the dialog once: a second press (or the other button) before
  // the dialog is gone does nothing, so no callback or reward runs twice.
  auto answered = std::make_shared<bool>(false);
  Ref<GameObject> dialogRef(dialog);
  // Only the visible button is bound. callBack_ok runs for the video button too, before ShowReward
  // receives callBack_movie; the dialog is destroyed last.
  Btn(isMovie ? movie : ok, [this, answered, dialogRef, callBack_ok = std::move(callBack_ok), isMovie,
                             callBack_movie = std::move(callBack_movie)] {
    if (*answered) return;
    *answered = true;
    SE_btn();
    if (callBack_ok) callBack_ok();
    if (isMovie) ShowReward(callBack_movie);
    Destroy(dialogRef);
  });
  // Shares the answered flag with the other button, so whichever is pressed first shuts out both.
  Btn(root->Find("BtnCancel"), [this, answered, dialogRef, callBack_cancel = std::move(callBack_cancel)] {
    if (*answered) return;
    *answered = true;
    SE_btn_cancel();
    if (callBack_cancel) callBack_cancel();
    Destroy(dialogRef);
  });
  return dialog;
}

// Adds a listener and keeps those already there: binding the same button twice runs both callbacks
// on one press.
void Com::Btn(Button* btn, Action callback) {
  if (!btn) {
    Log("Btn: no button to bind");
    return;
  }
  btn->onClick.AddListener(std::move(callback));
}

// A null transform is passed on as a null object, which the next overload logs.
void Com::Btn(Transform* t, Action callback) { Btn(t ? t->gameObject() : nullptr, std::move(callback)); }

// The return value tells only whether there was an object: m comes back even when it has no Button
// and nothing was bound.
GameObject* Com::Btn(GameObject* m, Action callback) {
  if (!m) {
    Log("Btn: no object to bind");
    return nullptr;
  }
  if (Button* b = m->GetComponent<Button>()) b->onClick.AddListener(std::move(callback));
  else Log("Btn: no button on " + GetPath(m));
  return m;
}

// Null means that the name was not found; otherwise the result is the object, with or without a
// Button.
GameObject* Com::Btn(std::string_view name, Action callback) {
  GameObject* m = gameObject()->GetScene()->FindByName(name);
  if (!m) {
    Log("Btn: no object named " + std::string(name));
    return nullptr;
  }
  return Btn(m, std::move(callback));
}

// The panel is hidden, not destroyed, so it can be opened and closed again. There is no once-only
// guard: callBack runs on each press.
void Com::BtnClose(Transform* btnT, GameObject* p, Action callBack) {
  Ref<Transform> btnRef(btnT);
  Ref<GameObject> panel(p);
  // Remembered separately because a handle to a destroyed panel reads empty too. Without it, such
  // a panel would be taken for "none given" and the button's parent would be hidden instead.
  const bool hasPanel = p != nullptr;
  Btn(btnT, [this, btnRef, panel, hasPanel, callBack = std::move(callBack)] {
    Set3DCamera(true);
    GameObject* hide = panel.get();
    if (!hasPanel)
      if (Transform* t = btnRef.get(); t && t->Parent()) hide = t->Parent()->gameObject();
    if (hide) hide->SetActive(false);
    if (callBack) callBack();
  });
}

void Com::SetRenderMode(GameObject* p, bool isCamera) {
  Canvas* canvas = p ? p->GetComponent<Canvas>() : nullptr;
  if (!canvas) {
    Log("SetRenderMode: no canvas on " + GetPath(p));
    return;
  }
  if (isCamera) {
    canvas->renderMode = Canvas::RenderMode::ScreenSpaceCamera;
    // Camera mode draws through this camera, so the two are set together. Switching to overlay
    // leaves worldCamera as it was.
    canvas->worldCamera = _camera3D;
  } else {
    canvas->renderMode = Canvas::RenderMode::ScreenSpaceOverlay;
  }
}

}  // namespace qv
