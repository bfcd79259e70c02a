/*
 * Builds the start-up screen in one pass: a camera for the background colour, then a canvas
 * holding backdrop, logo, titles, message card and progress texts. No pointers are handed back, so
 * later code has to find these objects by name.
 */
#include "content/boot_scene.h"

#include "content/ui_kit.h"
#include "platform/render/camera.h"
#include "platform/render/canvas_fit.h"
#include "platform/scene/scene.h"

namespace qv {

void BuildBootScene(Scene& s) {
  GameObject* camObj = GameObject::Create(s, "Main Camera");
  auto* cam = camObj->AddComponent<Camera>();
  // With no layer in its mask the camera adds just its background colour, which equals the Bg
  // image's; change the two together.
  cam->cullingMask = 0;
  cam->backgroundColor = {0.98f, 0.86f, 0.55f, 1};

  GameObject* canvasObj = GameObject::Create(s, "Canvas");
  canvasObj->AddComponent<Canvas>();
  Transform& cv = canvasObj->transform();
  cv.MakeRect();
  cv.Rect().sizeDelta = kReferenceCanvas;
  cv.SetLocalPosition({kReferenceCanvas.x / 2, kReferenceCanvas.y / 2, 0});
  ui::AddImage(ui::Fill(s, &cv, "Bg"), {0.98f, 0.86f, 0.55f, 1});
  // The logo: a gold coin in a soft glow, a gem beside it, the title under them.
  ui::AddImage(ui::Box(s, &cv, "LogoGlow", {0.5f, 0.5f}, {0, 470}, {350, 350}), {1, 1, 1, 0.7f}, "particle/soft");
  ui::AddImage(ui::Box(s, &cv, "LogoCoin", {0.5f, 0.5f}, {-30, 440}, {220, 220}), Color::White(), "icon/coin");
  ui::AddImage(ui::Box(s, &cv, "LogoGem", {0.5f, 0.5f}, {95, 365}, {120, 120}), Color::White(), "icon/gem");
  const Color ink{0.3f, 0.15f, 0.05f, 1};
  // Both titles share one box and start empty, so filling both would print one over the other.
  for (const char* title : {"TitleJp", "TitleEn"}) {
    Text* t = ui::MakeLabel(s, &cv, title, {0.5f, 0.5f}, {0, 230}, {700, 130}, "", 80, ink);
    t->bestFit = true;
    t->shadowColor = {1, 1, 1, 0.8f};
    t->shadowOffset = {3, -3};
  }
  // Where the player stands, on a card.
  ui::AddImage(ui::Box(s, &cv, "MessageCard", {0.5f, 0.5f}, {0, -80}, {600, 380}), {1, 1, 1, 0.55f},
               ui::kRoundedSprite);
  ui::MakeLabel(s, &cv, "MessageTxt", {0.5f, 0.5f}, {0, -80}, {540, 340}, "", 40, {0.2f, 0.1f, 0.05f, 1})->bestFit =
      true;
  // Measured from the bottom edge, this label spans 190 to 250 and PerTxt 135 to 185.
  ui::MakeLabel(s, &cv, "LoadingTxt", {0.5f, 0}, {0, 220}, {400, 60}, "Loading", 34, {0.2f, 0.1f, 0.05f, 1});
  ui::MakeLabel(s, &cv, "PerTxt", {0.5f, 0}, {0, 160}, {400, 50}, "", 28, {0.2f, 0.1f, 0.05f, 1});
}

}  // namespace qv
