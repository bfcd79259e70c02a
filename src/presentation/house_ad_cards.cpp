/*
 * Draws what HouseAds reports as showing, on three canvases of its own: a dark backdrop, the cards
 * and the banner strip. The first Update with a provider builds all the widgets once, hidden; from
 * then on Sync copies the provider's state into them every frame. No time is kept here: elapsed,
 * length and closable come from the provider, and the close buttons just call PressClose, so a
 * card goes away when ShownAd comes back empty. The three roots stand outside this component's
 * object, which is why OnDestroy removes them itself.
 */
#include "presentation/house_ad_cards.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "battle/com.h"
#include "content/palette.h"
#include "content/ui_kit.h"
#include "platform/ads/house_ads.h"
#include "platform/engine.h"
#include "platform/render/camera.h"
#include "platform/render/canvas_fit.h"
#include "platform/scene/scene.h"

namespace qv {

using namespace ui;

namespace {

// The backdrop takes this minus one and the banner this plus one, so from back to front they sort
// 999, 1000, 1001.
constexpr int kCardsOrder = 1000;  // above every dialog (they sort below 100)

GameObject* Root(Scene& s, const char* name, int order, Vec2 reference) {
  GameObject* root = GameObject::Create(s, name);
  auto* canvas = root->AddComponent<Canvas>();
  canvas->sortingOrder = order;
  canvas->referenceSize = reference;
  root->transform().MakeRect();
  root->transform().Rect().sizeDelta = reference;
  // A root canvas is centred on the canvas it fills (as the dialogs are).
  root->transform().SetPosition({reference.x * 0.5f, reference.y * 0.5f, 0});
  return root;
}

// A tag in the corner that says what the card is.
void AdTag(Scene& s, Transform* p, Vec2 pos) {
  // Anchored to the parent's top-left corner, so a positive x and a negative y move the tag
  // inwards, as in {60, -34}.
  GameObject* tag = Box(s, p, "AdTag", {0, 1}, pos, {84, 40});
  AddImage(tag, palette::kGold, kRoundedSprite);
  AddText(Fill(s, &tag->transform(), "Txt"), "AD", 24, palette::kAdInk);
}

}  // namespace

// The roots are not children of this object and would outlive it. Before the first Build the refs
// are empty and there is nothing to destroy.
void HouseAdCards::OnDestroy() {
  for (Ref<GameObject>* r : {&m_bannerRoot, &m_fullBackdrop, &m_cardRoot})
    if (GameObject* o = r->get()) o->Destroy();
}

// Leaves the strip, the dark backdrop and the card root inactive, so nothing shows until Sync
// switches it on.
void HouseAdCards::Build() {
  Scene& s = *gameObject()->GetScene();
  // The banner's canvas is the whole screen, so the strip can sit in the band below the
  // game's canvas; it takes no touches.
  GameObject* br = Root(s, "HouseAdBanner", kCardsOrder + 1, kReferenceCanvas);
  m_bannerRoot = br;
  // Behind a full-screen ad the whole screen is dark, the bands beside the game's canvas too.
  GameObject* fullDark = Root(s, "HouseAdBackdrop", kCardsOrder - 1, kReferenceCanvas);
  AddImage(Fill(s, &fullDark->transform(), "Image"), palette::kAdBackdrop)->raycastTarget = false;
  m_fullBackdrop = fullDark;
  fullDark->SetActive(false);
  // Half its height above the bottom edge: 90 high and centred at 45, the strip rests on the edge.
  // Sync keeps the same relation when it changes the height.
  GameObject* strip = Box(s, &br->transform(), "Banner", {0.5f, 0}, {0, 45}, {750, 90});
  m_banner = strip;
  AddImage(strip, palette::kAdBackdrop)->raycastTarget = false;
  GameObject* accent = Box(s, &strip->transform(), "Accent", {0, 0.5f}, {8, 0}, {16, 90});
  AddImage(accent, palette::kAction)->raycastTarget = false;
  Text* bt = AddText(Box(s, &strip->transform(), "Txt", {0.5f, 0.5f}, {20, 0}, {640, 80}), "", 26);
  bt->raycastTarget = false;
  bt->bestFit = true;
  m_bannerTxt = bt;
  GameObject* tag = Box(s, &strip->transform(), "AdTag", {1, 0.5f}, {-40, 0}, {56, 30});
  AddImage(tag, palette::kGold, kRoundedSprite)->raycastTarget = false;
  Text* tt = AddText(Fill(s, &tag->transform(), "Txt"), "AD", 18, palette::kAdInk);
  tt->raycastTarget = false;
  strip->SetActive(false);

  GameObject* cr = Root(s, kRootName, kCardsOrder, kReferenceCanvas);
  m_cardRoot = cr;
  Transform* ct = &cr->transform();
  AddImage(Fill(s, ct, "Backdrop"), palette::kAdBackdrop);  // takes every touch behind the card

  // Interstitial: a poster of the game's own.
  GameObject* in = Fill(s, ct, "Interstitial");
  m_interstitial = in;
  Transform* it = &in->transform();
  GameObject* poster = Box(s, it, "Poster", {0.5f, 0.5f}, {0, -20}, {640, 980});
  AddImage(poster, palette::kAdCard, kRoundedSprite)->type = Image::Type::Sliced;
  AdTag(s, &poster->transform(), {60, -34});
  GameObject* fig = Box(s, &poster->transform(), "Figure", {0.5f, 0.5f}, {0, 170}, {360, 360});
  AddImage(fig, Color::White(), "icon/school")->raycastTarget = false;
  m_interstitialFigure = &fig->transform();
  MakeLabel(s, &poster->transform(), "Title", {0.5f, 0.5f}, {0, -90}, {600, 90}, "Quorvane", 64, palette::kAdInk);
  Text* pitch =
      MakeLabel(s, &poster->transform(), "Pitch", {0.5f, 0.5f}, {0, -220}, {580, 160}, "", 34, palette::kAdInk);
  // Sync finds this label by the path Interstitial/Poster/Pitch, so its name and its place under
  // Poster must stay as they are.
  pitch->gameObject()->SetName("Pitch");
  Button* close = MakeButton(s, it, "BtnClose", {1, 1}, {-70, -70}, {90, 90}, palette::kCancel, "3", 40);
  m_interstitialBtn = close;
  m_interstitialClose = close->gameObject()->GetComponentInChildren<Text>(true);
  // The listeners capture this pointer by value and not the component, so the HouseAds object must
  // outlive both buttons.
  HouseAds* ads = m_ads;
  close->onClick.AddListener([ads] {
    if (ads) ads->PressClose();
  });

  // Rewarded video: a looping little show with its countdown.
  GameObject* vid = Fill(s, ct, "RewardedVideo");
  m_video = vid;
  Transform* vt = &vid->transform();
  GameObject* screen = Box(s, vt, "Screen", {0.5f, 0.5f}, {0, 80}, {700, 820});
  AddImage(screen, {0.2f, 0.45f, 0.85f, 1}, kRoundedSprite)->type = Image::Type::Sliced;
  AdTag(s, &screen->transform(), {60, -34});
  GameObject* vfig = Box(s, &screen->transform(), "Figure", {0.5f, 0.5f}, {0, 60}, {400, 400});
  AddImage(vfig, Color::White(), "icon/coin")->raycastTarget = false;
  m_videoFigure = &vfig->transform();
  m_videoTitle = MakeLabel(s, &screen->transform(), "Title", {0.5f, 0}, {0, 120}, {640, 120}, "", 38);
  m_videoCountdown = MakeLabel(s, vt, "Countdown", {0.5f, 0.5f}, {0, -420}, {700, 90}, "", 42);
  GameObject* barBg = Box(s, vt, "Bar", {0.5f, 0.5f}, {0, -490}, {600, 22});
  AddImage(barBg, {1, 1, 1, 0.25f}, kRoundedSprite);
  // As wide as the bar behind it and centred on it. The width stays at 600; progress comes from
  // fillAmount, so 0.25 shows a quarter.
  GameObject* bar = Box(s, &barBg->transform(), "Fill", {0, 0.5f}, {300, 0}, {600, 22});
  Image* bi = AddImage(bar, palette::kAction);
  bi->type = Image::Type::Filled;
  bi->fillAmount = 0;
  m_videoBar = bi;
  m_videoHint = MakeLabel(s, vt, "Hint", {0.5f, 0.5f}, {0, -560}, {700, 60}, "", 26, {1, 1, 1, 0.8f});
  // No ref is kept to this button: unlike the interstitial's, its label and state stay the same
  // for the whole video.
  Button* vclose = MakeButton(s, vt, "BtnClose", {1, 1}, {-70, -70}, {90, 90}, palette::kCancel, "×", 48);
  vclose->onClick.AddListener([ads] {
    if (ads) ads->PressClose();
  });
  cr->SetActive(false);
}

// m_cardRoot stands for the whole build: once it is set, Build is not run again.
void HouseAdCards::Update() {
  if (!m_ads) return;
  if (!m_cardRoot) Build();
  Sync();
}

// Texts are chosen by Com::_isE on each pass, so a change of language shows on the next frame.
void HouseAdCards::Sync() {
  // The banner's band: what the screen has below the game's canvas, at least a strip the
  // height of a phone banner.
  Vec2 screen = Camera::ScreenSize();
  // Only screens at least twice as high as wide get the strip: 1080 by 2400 (0.45) does, 1080 by
  // 1920 (0.5625) does not. Testing the height first avoids a division by zero.
  bool banner = m_ads->BannerShown() && screen.y > 0 && screen.x / screen.y <= 0.5f;
  if (GameObject* b = m_banner.get()) {
    b->SetActive(banner);
    if (banner) {
      {
        // The screen's height in canvas units at the reference width; half of what exceeds the
        // reference height is the band below the game. For a reference of 750 by 1334, a 1080 by
        // 2400 screen is about 1667 units high and the band about 166.
        Vec2 ref{kReferenceCanvas.x, kReferenceCanvas.x * screen.y / screen.x};
        float band = (ref.y - kReferenceCanvas.y) * 0.5f;
        float h = std::fmax(band, 70.0f);
        b->transform().Rect().sizeDelta = {750, h};
        b->transform().Rect().anchoredPosition = {0, h * 0.5f};
      }
      if (Text* t = m_bannerTxt.get())
        t->text = !Com::_isE ? "<color=#FF0>飛び級</color>でランキングに挑戦しよう！ <size=20>クオーヴェイン</size>"
                             : "Skip class and <color=#FF0>top the ranking</color>! <size=20>Quorvane</size>";
    }
  }

  // Read once per pass, so the backdrop, the card and its texts all agree on one state.
  std::optional<HouseAds::Shown> shown = m_ads->ShownAd();
  SetActive(m_fullBackdrop, shown.has_value());
  // Canvases that cover the whole screen follow its shape (they take no touches, so their
  // units need not match the game's).
  for (GameObject* full : {m_bannerRoot.get(), m_fullBackdrop.get()})
    if (auto* c = full ? full->GetComponent<Canvas>() : nullptr; c && screen.x > 0 && screen.y > 0) {
      // One side keeps its reference length and the other grows, so the canvas is never smaller
      // than the reference. For 750 by 1334, a 1920 by 1080 screen gives about 2372 by 1334.
      Vec2 ref = screen.x / screen.y < kReferenceCanvas.x / kReferenceCanvas.y
                     ? Vec2{kReferenceCanvas.x, kReferenceCanvas.x * screen.y / screen.x}
                     : Vec2{kReferenceCanvas.y * screen.x / screen.y, kReferenceCanvas.y};
      c->referenceSize = ref;
      full->transform().Rect().sizeDelta = ref;
      full->transform().SetPosition({ref.x * 0.5f, ref.y * 0.5f, 0});
    }
  GameObject* root = m_cardRoot.get();
  if (!root) return;
  root->SetActive(shown.has_value());
  // The hidden card keeps its last contents; they are written again when the next ad shows.
  if (!shown) {
    return;
  }
  // Any kind other than Rewarded is drawn as the poster.
  bool isVideo = shown->kind == AdKind::Rewarded;
  SetActive(m_interstitial, !isVideo);
  SetActive(m_video, isVideo);
  float t = static_cast<float>(shown->elapsed);
  if (!isVideo) {
    // Swells and shrinks by 5%, once in about 1.6 seconds.
    if (Transform* f = m_interstitialFigure.get()) f->SetLocalScale(Vec3::One() * (1 + 0.05f * std::sin(t * 4)));
    if (Transform* p = root->transform().Find("Interstitial/Poster/Pitch"))
      if (Text* pt = p->gameObject()->GetComponent<Text>())
        pt->text = !Com::_isE ? "タップで敵を倒して、\n<color=#E60>どこまでも</color>ステージを進もう！"
                              : "Tap, defeat, advance:\nhow far can <color=#E60>your class</color> go?";
    if (Text* c = m_interstitialClose.get()) {
      // Rounded up: at 1.2 seconds the label reads 2. It holds at 1 until the provider says
      // closable, which alone brings the cross and enables the button.
      int left = static_cast<int>(std::ceil(3.0 - shown->elapsed));
      c->text = shown->closable ? "×" : std::to_string(left < 1 ? 1 : left);
    }
    if (Button* b = m_interstitialBtn.get()) b->interactable = shown->closable;
  } else {
    double left = shown->length - shown->elapsed;
    // Rounded up and held at 0 once elapsed passes the length: with 0.8 seconds left it still
    // reads 1.
    int sec = static_cast<int>(std::ceil(left < 0 ? 0 : left));
    if (Transform* f = m_videoFigure.get()) {
      // The absolute sine makes a bounce between 60, the height Build gave the figure, and 100,
      // landing about once a second.
      f->SetLocalPosition({0, 60 + 40 * std::fabs(std::sin(t * 3.2f)), 0});
      f->SetLocalEulerAngles({0, 0, 12 * std::sin(t * 1.6f)});
    }
    if (Text* c = m_videoCountdown.get())
      c->text = !Com::_isE ? "報酬まで <color=#FF0>" + std::to_string(sec) + "</color> 秒"
                           : "Reward in <color=#FF0>" + std::to_string(sec) + "</color> s";
    // A video of no length shows a full bar instead of dividing by zero.
    if (Image* b = m_videoBar.get())
      b->fillAmount = shown->length > 0 ? static_cast<float>(shown->elapsed / shown->length) : 1;
    if (Text* tt = m_videoTitle.get())
      tt->text = !Com::_isE ? "タップでコインがザクザク！\n<size=28>クオーヴェイン</size>"
                            : "Coins pour in with every tap!\n<size=28>Quorvane</size>";
    if (Text* h = m_videoHint.get())
      h->text = !Com::_isE ? "最後まで見ると報酬ゲット（×で閉じると報酬なし）"
                           : "Watch to the end for the reward (× closes without it)";
  }
}

}  // namespace qv
