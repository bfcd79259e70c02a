// Pointer hit testing and click routing: order, activity, interactability, groups and masks.
#include <gtest/gtest.h>

#include "platform/engine.h"
#include "platform/render/camera.h"
#include "platform/scene/scene.h"
#include "platform/ui/event_system.h"
#include "platform/ui/graphic.h"
#include "platform/ui/widgets.h"

namespace qv {
namespace {

// Holds what a test needs to send pointer events: an engine with one empty loaded scene and a
// canvas at sorting order 0. The clock is declared before the engine because the engine is
// constructed from it, and members are built in declaration order.
struct Ui {
  VirtualClock clock{0};
  Engine engine{clock, 1};
  Scene* scene;
  GameObject* canvas;
  Ui() {
    engine.scenes.Register("Game", [](Scene&) {});
    engine.scenes.Load("Game");
    // Read straight after Load with no frame in between, so the fixture relies on the scene being
    // active as soon as Load returns.
    scene = engine.scenes.Active();
    canvas = MakeCanvas("Canvas", 0);
  }
  GameObject* MakeCanvas(const char* name, int order) {
    GameObject* c = GameObject::Create(*scene, name);
    c->AddComponent<Canvas>()->sortingOrder = order;
    c->transform().MakeRect();
    c->transform().Rect().sizeDelta = {750, 1334};
    // Centring a 750 x 1334 rect at (375, 667) makes it span 0..750 and 0..1334, so pointer
    // positions and canvas points are the same numbers.
    c->transform().SetLocalPosition({375, 667, 0});
    return c;
  }
  // A button of `size` centred at canvas point `at`; clicks counted in *clicks.
  Button* MakeButton(GameObject* parent, const char* name, Vec2 at, Vec2 size, int* clicks) {
    GameObject* o = GameObject::Create(*scene, name, &parent->transform());
    Transform& t = o->transform();
    t.MakeRect();
    // Both anchors sit on the parent's lower-left corner, so anchoredPosition is measured from
    // there. A button at (100, 100) of size 100 x 100 covers 50..150 on both axes.
    t.Rect().anchorMin = t.Rect().anchorMax = {0, 0};
    t.Rect().anchoredPosition = at;
    t.Rect().sizeDelta = size;
    // The Image is the part the pointer hits; with its raycastTarget cleared, a click passes
    // through although the Button is still there.
    o->AddComponent<Image>();
    auto* b = o->AddComponent<Button>();
    // The listener keeps the pointer and not the count, so the caller's int must outlive the last
    // press.
    b->onClick.AddListener([clicks] { ++*clicks; });
    return b;
  }
  // Presses and releases at one point and returns the answer of PointerUp, which is true when a
  // button was clicked. Tests that release elsewhere call the two steps themselves.
  bool Click(Vec2 p) {
    engine.events.PointerDown(*scene, p);
    return engine.events.PointerUp(*scene, p);
  }
};

TEST(EventSystem, LaterSiblingsAndHigherCanvasesAreOnTop) {
  Ui ui;
  int under = 0, over = 0, front = 0;
  ui.MakeButton(ui.canvas, "under", {100, 100}, {100, 100}, &under);
  ui.MakeButton(ui.canvas, "over", {100, 100}, {100, 100}, &over);
  EXPECT_TRUE(ui.Click({100, 100}));
  EXPECT_EQ(under, 0);
  EXPECT_EQ(over, 1);
  GameObject* dialog = ui.MakeCanvas("Dialog", 10);
  // This button covers only 80..120, while "over" covers 50..150, so (140, 140) misses the first
  // and still hits the second.
  ui.MakeButton(dialog, "front", {100, 100}, {40, 40}, &front);
  ui.Click({100, 100});
  EXPECT_EQ(front, 1);
  // Still 1: the click on the dialog's button was not passed on to the one below it.
  EXPECT_EQ(over, 1);
  ui.Click({140, 140});  // outside the small front button: reaches the one below
  EXPECT_EQ(over, 2);
}

TEST(EventSystem, InactiveDisabledAndBlockedObjectsLetClicksThrough) {
  struct Case {
    const char* name;
    void (*block)(Button* top);
    // Expected counts after one click. 0 and 1 mean that it passed through to the bottom button; 0
    // and 0 mean that the top one swallowed it without firing. Only both counters together tell
    // these apart.
    int topClicks, bottomClicks;
  };
  const Case cases[] = {
      {"inactive", [](Button* b) { b->gameObject()->SetActive(false); }, 0, 1},
      {"no raycast", [](Button* b) { b->gameObject()->GetComponent<Image>()->raycastTarget = false; }, 0, 1},
      // A non-interactable button still catches the click; nothing fires.
      {"not interactable", [](Button* b) { b->interactable = false; }, 0, 0},
      {"group not interactable", [](Button* b) { b->gameObject()->AddComponent<CanvasGroup>()->interactable = false; },
       0, 0},
      {"group not blocking", [](Button* b) { b->gameObject()->AddComponent<CanvasGroup>()->blocksRaycasts = false; }, 0,
       1},
  };
  for (const Case& c : cases) {
    // A new Ui for each case, so a block applied in one cannot affect the next.
    Ui ui;
    int top = 0, bottom = 0;
    ui.MakeButton(ui.canvas, "bottom", {100, 100}, {100, 100}, &bottom);
    // Created second with the same rect, so it hides the bottom button completely until the case's
    // block is applied.
    Button* b = ui.MakeButton(ui.canvas, "top", {100, 100}, {100, 100}, &top);
    c.block(b);
    ui.Click({100, 100});
    EXPECT_EQ(top, c.topClicks) << c.name;
    EXPECT_EQ(bottom, c.bottomClicks) << c.name;
  }
}

TEST(EventSystem, PressAndReleaseMustReachTheSameButtonAndMasksClip) {
  Ui ui;
  int a = 0, b = 0;
  ui.MakeButton(ui.canvas, "a", {100, 100}, {100, 100}, &a);
  ui.MakeButton(ui.canvas, "b", {300, 100}, {100, 100}, &b);
  ui.engine.events.PointerDown(*ui.scene, {100, 100});
  EXPECT_FALSE(ui.engine.events.PointerUp(*ui.scene, {300, 100}));
  EXPECT_EQ(a + b, 0);

  // A button half outside a mask is only hit inside it.
  GameObject* view = GameObject::Create(*ui.scene, "view", &ui.canvas->transform());
  view->transform().MakeRect();
  view->transform().Rect().anchorMin = view->transform().Rect().anchorMax = {0, 0};
  view->transform().Rect().anchoredPosition = {500, 500};
  // Centred at (500, 500), the mask covers 450..550 on both axes.
  view->transform().Rect().sizeDelta = {100, 100};
  view->AddComponent<RectMask>();
  int inside = 0;
  Button* clipped = ui.MakeButton(view, "item", {0, 0}, {100, 100}, &inside);
  // MakeButton anchored the item to the mask's lower-left corner. Moving the anchors to the centre
  // makes the offset of 50 count from x = 500, which puts the item's centre at x = 550.
  clipped->transform().Rect().anchorMin = clipped->transform().Rect().anchorMax = {0.5f, 0.5f};
  clipped->transform().Rect().anchoredPosition = {50, 0};  // spans x 500..600, mask 450..550
  // x = 580 lies within the item but beyond the mask's edge at 550; x = 520 below lies within
  // both.
  ui.Click({580, 500});
  EXPECT_EQ(inside, 0);
  ui.Click({520, 500});
  EXPECT_EQ(inside, 1);
}

TEST(EventSystem, ATapWithinOneFrameClicksAndUiOutsideACanvasCatchesNothing) {
  Ui ui;
  int onCanvas = 0, loose = 0;
  ui.MakeButton(ui.canvas, "onCanvas", {100, 100}, {100, 100}, &onCanvas);
  // A rect with a graphic but no Canvas above it is not drawn, so it is not hit either.
  GameObject* root = GameObject::Create(*ui.scene, "NoCanvas");
  root->transform().MakeRect();
  root->transform().Rect().sizeDelta = {750, 1334};
  root->transform().SetLocalPosition({375, 667, 0});
  // Covers the same area as "onCanvas", so if it could be hit it would compete for this very tap.
  ui.MakeButton(root, "loose", {100, 100}, {100, 100}, &loose);
  // Press and release in the same frame, through the engine's pointer routing (screen pixels
  // equal canvas units at the reference size).
  Camera::SetScreenSize(750, 1334);
  ui.engine.input.BeginFrame();
  // Down and up are both queued before Frame runs, so the routing has to handle a whole tap in one
  // step and not just the final released state.
  ui.engine.input.TouchDown(0, {100, 100});
  ui.engine.input.TouchUp(0, {100, 100});
  ui.engine.Frame(1.0f / 60);
  EXPECT_EQ(onCanvas, 1);
  EXPECT_EQ(loose, 0);
  EXPECT_FALSE(ui.engine.events.PressBeganOverUi());  // the tap is over
  EXPECT_EQ(EventSystem::HitTest(*ui.scene, {100, 100})->Name(), "onCanvas");
}

TEST(EventSystem, ListenersAccumulateAndMayRemoveThemselves) {
  Ui ui;
  int n = 0;
  Button* b = ui.MakeButton(ui.canvas, "b", {100, 100}, {100, 100}, &n);
  b->onClick.AddListener([&n] { n += 10; });
  // Runs last and empties the list while the button is still going through it, so removal during a
  // press has to be tolerated.
  b->onClick.AddListener([b] { b->onClick.RemoveAllListeners(); });
  b->Press();
  // 1 from MakeButton's listener plus 10 from the second one. The next press finds no listeners
  // and leaves 11.
  EXPECT_EQ(n, 11);
  b->Press();
  EXPECT_EQ(n, 11);
}

}  // namespace
}  // namespace qv

namespace qv {
namespace {

TEST(EventSystem, PressingAnInputFieldFocusesItForTypedText) {
  Ui ui;
  int clicks = 0;
  Button* b = ui.MakeButton(ui.canvas, "field", {100, 100}, {200, 60}, &clicks);
  // The field shares its object with the Button, so the click that hits the button's Image also
  // gives the field focus.
  auto* field = b->gameObject()->AddComponent<InputField>();
  field->contentType = InputField::ContentType::IntegerNumber;
  std::string ended;
  field->onEndEdit.AddListener([&ended](const std::string& s) { ended = s; });
  ui.Click({100, 100});
  ASSERT_TRUE(field->focused);
  ui.engine.input.BeginFrame();
  ui.engine.input.AddText("12a3");  // letters are filtered out by the content type
  ui.engine.events.DeliverText(ui.engine.input);
  EXPECT_EQ(field->GetText(), "123");
  // Starts a new input frame so that "12a3" is not delivered a second time along with the
  // backspace and submit.
  ui.engine.input.BeginFrame();
  ui.engine.input.AddBackspace();
  // The backspace takes effect before the submit: "123" becomes "12", which is what onEndEdit
  // reports as focus is dropped.
  ui.engine.input.AddSubmit();
  ui.engine.events.DeliverText(ui.engine.input);
  EXPECT_EQ(ended, "12");
  EXPECT_FALSE(field->focused);
  ui.Click({600, 600});  // elsewhere: nothing focused, typing goes nowhere
  ui.engine.input.BeginFrame();
  ui.engine.input.AddText("9");
  ui.engine.events.DeliverText(ui.engine.input);
  EXPECT_EQ(field->GetText(), "12");
}

}  // namespace
}  // namespace qv
