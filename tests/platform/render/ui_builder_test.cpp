// The UI as quads: the canvas fitted to the screen (and the same mapping for taps), draw order
// equal to hit order, masks, group alpha, image types, batching, which camera draws a canvas,
// and labels through the font system (when fonts are installed).
#include "platform/render/ui_builder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "platform/render/camera.h"
#include "platform/text/font_system.h"
#include "platform/ui/event_system.h"
#include "platform/ui/graphic.h"
#include "platform/ui/widgets.h"
#include "render_scene.h"

namespace qv {
namespace {

// One drawn quad reduced to what the tests compare: its box on screen, its premultiplied colour
// and the kind of texture its batch uses.
struct QuadInfo {
  Rect bounds;  // screen pixels
  uint8_t rgba[4];
  bool glyph;
  bool flat;  // samples no texture
};

// Unpacks a draw list in drawing order, so an index in the result is also the paint order. Each
// quad owns four consecutive vertices: a batch with firstQuad 2 and quadCount 3 covers vertices 8
// to 19. The colour is read from the first corner only, which suffices for quads of one colour.
std::vector<QuadInfo> Quads(const DrawList& list) {
  std::vector<QuadInfo> out;
  const auto& v = list.Vertices();
  for (const DrawBatch& batch : list.Batches())
    for (size_t q = batch.firstQuad * 4; q < (batch.firstQuad + batch.quadCount) * 4; q += 4) {
      // The limits start inside out so that the first corner replaces them. A rotated quad is
      // reported as its axis-aligned bounding box.
      float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
      for (size_t i = q; i < q + 4; ++i) {
        x0 = std::min(x0, v[i].x), x1 = std::max(x1, v[i].x);
        y0 = std::min(y0, v[i].y), y1 = std::max(y1, v[i].y);
      }
      out.push_back({{x0, y0, x1 - x0, y1 - y0},
                     {v[q].color[0], v[q].color[1], v[q].color[2], v[q].color[3]},
                     batch.tex.source == TexRef::Source::Glyph,
                     batch.tex.source == TexRef::Source::None});
    }
  return out;
}

void ExpectRect(Rect got, Rect want, float tol = 0.01f) {
  EXPECT_NEAR(got.x, want.x, tol);
  EXPECT_NEAR(got.y, want.y, tol);
  EXPECT_NEAR(got.w, want.w, tol);
  EXPECT_NEAR(got.h, want.h, tol);
}

// Members are destroyed in reverse order, so the builder goes before the sprite source and fonts
// it was given, and the source before the registry. Keep the declarations in this order.
struct Ui : testing::RenderScene {
  SpriteRegistry registry;
  std::unique_ptr<text::FontSystem> fonts;
  std::unique_ptr<SpriteSource> sprites;
  std::unique_ptr<UiBuilder> builder;
  GameObject* canvas;

  explicit Ui(bool withFonts = false) {
    std::string why;
    // The pointer stays null when fonts are not requested and also when none can be created. Tests
    // that need glyphs therefore check it and skip.
    if (withFonts) fonts = text::FontSystem::Create(&why);
    sprites = std::make_unique<SpriteSource>(registry, fonts.get());
    builder = std::make_unique<UiBuilder>(*sprites, fonts.get());
    canvas = MakeCanvas("Canvas", 0);
  }
  GameObject* MakeCanvas(const char* name, int order) {
    GameObject* c = Make(name);
    c->AddComponent<Canvas>()->sortingOrder = order;
    c->transform().MakeRect();
    c->transform().Rect().sizeDelta = {750, 1334};
    // Half of 750 x 1334, which puts the lower-left corner of a canvas with a centred pivot at the
    // origin.
    c->transform().SetLocalPosition({375, 667, 0});
    return c;
  }
  // A rect of `size` whose lower-left corner is at canvas point `at` (parent's lower-left).
  GameObject* Box(GameObject* parent, const char* name, Vec2 at, Vec2 size) {
    GameObject* o = Make(name, &parent->transform());
    Transform& t = o->transform();
    t.MakeRect();
    // With both anchors and the pivot at the lower left, anchoredPosition is plainly the offset
    // between the two lower-left corners. A box at {50, 50} in a parent at {100, 200} starts at
    // canvas point {150, 250}.
    t.Rect().anchorMin = t.Rect().anchorMax = {0, 0};
    t.Rect().pivot = {0, 0};
    t.Rect().anchoredPosition = at;
    t.Rect().sizeDelta = size;
    return o;
  }
  Image* Img(GameObject* parent, const char* name, Vec2 at, Vec2 size, Color c, std::string sprite = {}) {
    auto* img = Box(parent, name, at, size)->AddComponent<Image>();
    img->color = c;
    img->sprite = std::move(sprite);
    return img;
  }
  // Collect reads the scene afresh on each call, so changes made between two draws show up; Emit
  // then writes the canvases of the given camera, or the overlay ones for null. The default screen
  // has the canvas's own size, so pixels equal canvas units.
  DrawList Draw(Vec2 screen = {750, 1334}, const Camera* camera = nullptr) {
    DrawList out;
    builder->Collect(*scene);
    builder->Emit(camera, screen, out);
    return out;
  }
};

TEST(UiBuilder, TheCanvasFillsThePortraitScreenAndIsLetterboxedOtherwise) {
  struct Case {
    Vec2 screen;
    Rect area;  // where the 750 x 1334 canvas lands
  };
  // The scale is the smaller of width / 750 and height / 1334. On a 1080 x 1080 screen the height
  // decides: 0.81, so the canvas is about 607 pixels wide with bars of about 236 on both sides.
  const float s = 1080.0f / 1334;
  const Case cases[] = {
      {{750, 1334}, {0, 0, 750, 1334}},
      {{1500, 2668}, {0, 0, 1500, 2668}},
      {{1080, 1080}, {(1080 - 750 * s) / 2, 0, 750 * s, 1080}},  // bars left and right
      {{750, 2000}, {0, (2000 - 1334.0f) / 2, 750, 1334}},       // bars above and below
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.screen.x);
    Ui ui;
    GameObject* bg = ui.Make("Bg", &ui.canvas->transform());
    // An image stretched over the whole canvas makes its single quad show where the canvas lands.
    bg->transform().StretchToParent();
    bg->AddComponent<Image>();
    DrawList list = ui.Draw(c.screen);
    auto quads = Quads(list);
    ASSERT_EQ(quads.size(), 1u);
    ExpectRect(quads[0].bounds, c.area, 0.05f);
    const ClipRect& clip = list.Batches()[0].clip;  // content never spills into the bars
    // Clip rectangles are whole pixels while the area may be fractional, hence the tolerance of
    // one pixel.
    ExpectRect({float(clip.x), float(clip.y), float(clip.w), float(clip.h)}, c.area, 1);
  }
}

TEST(UiBuilder, TapsLandOnWhatIsDrawnThereOnLetterboxedScreens) {
  Ui ui;
  int clicks = 0;
  GameObject* o = ui.Box(ui.canvas, "Btn", {20, 30}, {100, 60});
  o->AddComponent<Image>();
  o->AddComponent<Button>()->onClick.AddListener([&] { ++clicks; });
  // One screen with bars at the sides, one with bars above and below, and one of almost the
  // canvas's shape. At 600 x 1600 the scale is 0.8, so the button is 80 x 48 pixels at about {16,
  // 290}.
  for (Vec2 screen : {Vec2{1080, 1080}, Vec2{600, 1600}, Vec2{1080, 1920}}) {
    SCOPED_TRACE(screen.x);
    clicks = 0;
    // Hit testing takes its screen size from this static setting and drawing takes it from the
    // argument, so both must be given the same size.
    Camera::SetScreenSize(static_cast<int>(screen.x), static_cast<int>(screen.y));
    auto quads = Quads(ui.Draw(screen));
    ASSERT_EQ(quads.size(), 1u);
    const Rect& r = quads[0].bounds;
    // The finger goes down and up between BeginFrame and Frame, so one engine frame sees a
    // complete tap.
    auto tap = [&](Vec2 p) {
      ui.engine.input.BeginFrame();
      ui.engine.input.TouchDown(0, p);
      ui.engine.input.TouchUp(0, p);
      ui.engine.Frame(1.0f / 60);
    };
    tap({r.x + 2, r.y + 2});  // inside the drawn button, near its corner
    tap({r.x + r.w - 2, r.y + r.h - 2});
    EXPECT_EQ(clicks, 2);
    // The hits above are 2 pixels inside the drawn edge and these misses 3 pixels outside, so a
    // mapping that differs from the drawing by more than a few pixels fails.
    tap({r.x - 3, r.y + r.h * 0.5f});        // just left of it
    tap({r.x + r.w * 0.5f, r.y + r.h + 3});  // just above it
    EXPECT_EQ(clicks, 2);
  }
  // The screen size is static and outlives this test; later hit tests expect the canvas's own
  // size.
  Camera::SetScreenSize(750, 1334);
}

TEST(UiBuilder, DrawOrderIsHitOrder) {
  Ui ui;
  GameObject* dialog = ui.MakeCanvas("Dialog", 5);  // later sort order: on top though built first
  GameObject* hud = ui.MakeCanvas("Hud", 0);
  const Color red{1, 0, 0, 1}, green{0, 1, 0, 1}, blue{0, 0, 1, 1}, white{1, 1, 1, 1};
  ui.Img(dialog, "Top", {100, 100}, {100, 100}, red);
  ui.Img(hud, "Under", {100, 100}, {100, 100}, green);
  ui.Img(hud, "Over", {100, 100}, {100, 100}, blue);
  GameObject* nested = ui.Box(hud, "Nested", {100, 100}, {10, 10});
  auto* nc = nested->AddComponent<Canvas>();
  // With its own sorting, the nested canvas leaves its parent's order of 0 and is drawn at 9,
  // above the dialog at 5.
  nc->overrideSorting = true;
  nc->sortingOrder = 9;
  ui.Img(nested, "Badge", {0, 0}, {5, 5}, white);
  auto quads = Quads(ui.Draw());
  ASSERT_EQ(quads.size(), 4u);
  // Only 0 and 255 occur in these colours, so the division gives exactly 0 or 1 and the colours
  // can be compared for equality.
  auto colour = [](const QuadInfo& q) { return Color{q.rgba[0] / 255.0f, q.rgba[1] / 255.0f, q.rgba[2] / 255.0f, 1}; };
  EXPECT_EQ(colour(quads[0]), green);
  EXPECT_EQ(colour(quads[1]), blue);
  EXPECT_EQ(colour(quads[2]), red);
  EXPECT_EQ(colour(quads[3]), white);
  // Top, Over and Under all cover {150, 150}, and the one painted last must win. Badge covers only
  // 100 to 105 on both axes, so it takes {102, 102} but not this point.
  EXPECT_EQ(EventSystem::HitTest(*ui.scene, {150, 150})->Name(), "Top");
  EXPECT_EQ(EventSystem::HitTest(*ui.scene, {102, 102})->Name(), "Badge");
}

TEST(UiBuilder, MasksClipDescendantsAndGroupsFadeThem) {
  Ui ui;
  GameObject* view = ui.Box(ui.canvas, "View", {100, 200}, {300, 400});
  view->AddComponent<RectMask>();
  GameObject* inner = ui.Box(view, "Inner", {50, 50}, {100, 100});
  inner->AddComponent<RectMask>();
  // The image spans x 70 to 270 and y 310 to 410, so it sticks out of the inner mask on three
  // sides. Its quad keeps its full size and the cutting is left to the batch's clip.
  ui.Img(inner, "Clipped", {-80, 60}, {200, 100}, {1, 1, 1, 1});
  ui.Img(view, "Outside", {500, 0}, {50, 50}, {1, 1, 1, 1});  // wholly outside its mask: culled
  GameObject* group = ui.Box(ui.canvas, "Group", {0, 0}, {750, 1334});
  group->AddComponent<CanvasGroup>()->alpha = 0.5f;
  ui.Img(group, "Faded", {0, 0}, {10, 10}, {1, 0.5f, 0, 0.8f});
  GameObject* hidden = ui.Box(ui.canvas, "Hidden", {0, 0}, {10, 10});
  // A group with alpha 0 produces no quads at all, so only Clipped and Faded are left to count.
  hidden->AddComponent<CanvasGroup>()->alpha = 0;
  ui.Img(hidden, "Invisible", {0, 0}, {10, 10}, {1, 1, 1, 1});

  DrawList list = ui.Draw({1500, 2668});  // scale 2
  auto quads = Quads(list);
  ASSERT_EQ(quads.size(), 2u);
  ASSERT_EQ(list.Batches().size(), 2u);
  const ClipRect& clip = list.Batches()[0].clip;  // the two masks' overlap, in pixels
  // View covers {100, 200} to {400, 600} and Inner {150, 250} to {250, 350}. Their overlap is
  // Inner itself, which at scale 2 starts at {300, 500} and is 200 pixels wide and high.
  EXPECT_EQ(clip, (ClipRect{300, 500, 200, 200}));
  const uint8_t* c = quads[1].rgba;  // 0.8 * 0.5 alpha, premultiplied
  // 0.8 * 0.5 * 255 = 102. Red is 1 and stays at 102, green is 0.5 and becomes 51.
  EXPECT_EQ(c[3], 102);
  EXPECT_EQ(c[0], 102);
  EXPECT_EQ(c[1], 51);
  EXPECT_EQ(c[2], 0);
}

TEST(UiBuilder, ImageTypesShapeTheirQuads) {
  struct Case {
    const char* name;
    std::string sprite;
    Image::Type type;
    Vec2 size;
    float fill;
    bool preserveAspect;
    size_t quads;
    Rect first;  // bounds of the first quad, relative to the rect's lower-left corner
  };
  // The square star fitted into 200 x 100 is 100 wide and centred, so it starts at x 50. A slice
  // border is normally 20. In 30 x 16, two borders would need 40 each way, so they shrink by the
  // tighter ratio, 16 / 40 = 0.4, to 8. That uses up the height: the middle row vanishes and 3
  // columns x 2 rows leave 6 quads. Filled images cut their width to fillAmount, capped at 1, and
  // an empty one emits nothing.
  const Case cases[] = {
      {"plain", "", Image::Type::Simple, {200, 100}, 1, false, 1, {0, 0, 200, 100}},
      {"unknown sprite draws plain", "no/such/sprite", Image::Type::Simple, {200, 100}, 1, false, 1, {0, 0, 200, 100}},
      {"fitted picture", "shape/star", Image::Type::Simple, {200, 100}, 1, true, 1, {50, 0, 100, 100}},
      {"nine-slice", "ui/rounded", Image::Type::Sliced, {200, 100}, 1, false, 9, {0, 0, 20, 20}},
      {"nine-slice smaller than its borders", "ui/rounded", Image::Type::Sliced, {30, 16}, 1, false, 6, {0, 0, 8, 8}},
      {"sliced without borders stretches",
       "shape/star",
       Image::Type::Sliced,
       {200, 100},
       1,
       false,
       1,
       {0, 0, 200, 100}},
      {"filled a quarter", "", Image::Type::Filled, {200, 100}, 0.25f, false, 1, {0, 0, 50, 100}},
      {"filled past the end", "", Image::Type::Filled, {200, 100}, 3, false, 1, {0, 0, 200, 100}},
      {"filled nothing", "", Image::Type::Filled, {200, 100}, 0, false, 0, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Ui ui;
    Image* img = ui.Img(ui.canvas, "Img", {100, 100}, c.size, {1, 1, 1, 1}, c.sprite);
    img->type = c.type;
    img->fillAmount = c.fill;
    img->preserveAspect = c.preserveAspect;
    auto quads = Quads(ui.Draw());
    ASSERT_EQ(quads.size(), c.quads);
    // The expected bounds are relative to the image, which stands at {100, 100}. For slices, the
    // first quad is the lower-left corner.
    if (c.quads) ExpectRect(quads[0].bounds, {100 + c.first.x, 100 + c.first.y, c.first.w, c.first.h});
  }
}

TEST(UiBuilder, RotatedAndScaledImagesTurnTheirCorners) {
  Ui ui;
  Image* img = ui.Img(ui.canvas, "Img", {375, 667}, {200, 100}, {1, 1, 1, 1});
  // Moving the pivot to the centre makes {375, 667} the middle of the image, and rotation and
  // scale work around that point.
  img->transform().Rect().pivot = {0.5f, 0.5f};
  img->transform().SetLocalEulerAngles({0, 0, 90});
  img->transform().SetLocalScale({2, 1, 1});
  auto quads = Quads(ui.Draw());
  ASSERT_EQ(quads.size(), 1u);
  // Scale applies before rotation: 200 x 100 becomes 400 x 100, and the quarter turn makes it 100
  // wide and 400 high. In the reverse order it would be 200 x 200.
  ExpectRect(quads[0].bounds, {375 - 50, 667 - 200, 100, 400}, 0.05f);
}

TEST(UiBuilder, ImagesShareOneBatchUntilTheClipChanges) {
  Ui ui;
  for (int i = 0; i < 60; ++i)
    ui.Img(ui.canvas, "Img", {float(i * 10), 0}, {8, 8}, {1, 1, 1, 1}, i % 3 ? "ui/rounded" : "");
  // Every third image is plain and the rest are pictures, yet small plain ones sample the atlas as
  // well, so switching between them does not break the batch.
  EXPECT_EQ(ui.Draw().Batches().size(), 1u);
  GameObject* masked = ui.Box(ui.canvas, "Masked", {0, 500}, {300, 300});
  masked->AddComponent<RectMask>();
  ui.Img(masked, "In", {0, 0}, {50, 50}, {1, 1, 1, 1}, "shape/star");
  ui.Img(ui.canvas, "After", {0, 0}, {8, 8}, {1, 1, 1, 1}, "ui/rounded");
  // The run before the mask, the masked image and the image after it. The last has the same clip
  // as the first run but cannot join it without being drawn too early.
  EXPECT_EQ(ui.Draw().Batches().size(), 3u);
}

TEST(UiBuilder, LargeAreasOfOneColourAreDrawnFlatAndSmallOnesBatchWithPictures) {
  Ui ui;
  // A large plain rectangle: no texture, its colour premultiplied, opaque.
  ui.Img(ui.canvas, "Backdrop", {0, 0}, {750, 1334}, {0.2f, 0.4f, 0.6f, 1});
  // A large panel: the inside of its nine-slice is one colour, its borders are picture.
  ui.Img(ui.canvas, "Panel", {50, 50}, {600, 600}, {1, 0.5f, 1, 0.5f}, "ui/rounded")->type = Image::Type::Sliced;
  // Small plain rectangles and pictures share a batch on the atlas.
  ui.Img(ui.canvas, "Dot", {10, 10}, {20, 20}, {1, 1, 1, 1});
  ui.Img(ui.canvas, "Star", {40, 10}, {20, 20}, {1, 1, 1, 1}, "shape/star");
  DrawList list = ui.Draw({750, 1334});
  auto quads = Quads(list);
  // One backdrop, nine slices, the dot and the star, at indices 0, 1 to 9, 10 and 11.
  ASSERT_EQ(quads.size(), 12u);
  EXPECT_TRUE(quads[0].flat);
  // 0.2 * 255 = 51 and 0.6 * 255 = 153, unchanged by the alpha of 1.
  EXPECT_EQ(quads[0].rgba[0], 51);
  EXPECT_EQ(quads[0].rgba[2], 153);
  EXPECT_EQ(quads[0].rgba[3], 255);
  // Slices are emitted so that the centre is the fifth of nine; it alone holds no border detail
  // and can do without the texture.
  for (int i = 1; i <= 9; ++i) EXPECT_EQ(quads[i].flat, i == 5) << "slice " << i - 1;
  // The centre keeps the panel's colour times the sprite's fill (white), at half alpha.
  EXPECT_EQ(quads[5].rgba[3], 128);
  // Green 0.5 times alpha 0.5 is 0.25, and 0.25 * 255 = 63.75 rounds to 64.
  EXPECT_EQ(quads[5].rgba[1], 64);
  EXPECT_FALSE(quads[10].flat);
  EXPECT_FALSE(quads[11].flat);
  const auto& b = list.Batches();
  // backdrop | four borders | centre | four borders with the dot and the star (one atlas page)
  ASSERT_EQ(b.size(), 4u);
  EXPECT_TRUE(b[0].opaque);
  EXPECT_FALSE(b[2].opaque);  // half alpha: blended
  // Four slices follow the centre, and the dot and the star join them because they use the same
  // atlas page and clip.
  EXPECT_EQ(b[3].quadCount, 6u);
}

TEST(UiBuilder, EachCanvasIsDrawnByItsCameraOrAsOverlay) {
  Ui ui;
  auto* cam = ui.Make("Camera")->AddComponent<Camera>();
  ui.canvas->GetComponent<Canvas>()->renderMode = Canvas::RenderMode::ScreenSpaceCamera;
  ui.canvas->GetComponent<Canvas>()->worldCamera = cam;
  ui.Img(ui.canvas, "CameraSpace", {0, 0}, {10, 10}, {1, 1, 1, 1});
  GameObject* loose = ui.MakeCanvas("NoCamera", 0);
  // Set to camera space but given no camera, this canvas is drawn with the overlays and is not
  // lost.
  loose->GetComponent<Canvas>()->renderMode = Canvas::RenderMode::ScreenSpaceCamera;
  ui.Img(loose, "Overlay1", {0, 0}, {10, 10}, {1, 1, 1, 1});
  GameObject* off = ui.MakeCanvas("Disabled", 0);
  off->GetComponent<Canvas>()->SetEnabled(false);
  ui.Img(off, "Hidden1", {0, 0}, {10, 10}, {1, 1, 1, 1});
  GameObject* plain = ui.MakeCanvas("Overlay", 0);
  ui.Img(plain, "Overlay2", {0, 0}, {10, 10}, {1, 1, 1, 1});
  ui.Img(plain, "Hidden2", {0, 0}, {10, 10}, {1, 1, 1, 1})->SetEnabled(false);
  ui.Img(plain, "Hidden3", {0, 0}, {10, 10}, {1, 1, 1, 1})->gameObject()->SetActive(false);
  ui.Make("NotUi")->AddComponent<Image>();  // no canvas above it
  // With a camera given, only the canvas assigned to it is emitted; overlays are left for the null
  // pass.
  EXPECT_EQ(ui.Draw({750, 1334}, cam).QuadCount(), 1u);
  // Overlay1 and Overlay2. A disabled canvas, a disabled image, an inactive object and an image
  // without a canvas each contribute nothing.
  EXPECT_EQ(ui.Draw({750, 1334}, nullptr).QuadCount(), 2u);
}

TEST(UiBuilder, LabelsAreLaidOutInTheirRectWithIconsFromTheAtlas) {
  Ui ui(true);
  if (!ui.fonts) GTEST_SKIP() << "no fonts installed";
  GameObject* group = ui.Box(ui.canvas, "Group", {0, 0}, {750, 1334});
  group->AddComponent<CanvasGroup>()->alpha = 0.5f;
  GameObject* o = ui.Box(group, "Label", {100, 300}, {400, 80});
  auto* t = o->AddComponent<Text>();
  // The tag becomes one icon quad, the coin registered for number 1, and Hello becomes five glyph
  // quads.
  t->text = "<sprite=1>Hello";
  t->fontSize = 40;
  t->color = {1, 1, 0, 1};
  auto quads = Quads(ui.Draw());
  int glyphs = 0, icons = 0;
  for (const QuadInfo& q : quads) {
    // The label spans 100 to 500 across and 300 to 380 up. One pixel of slack is allowed sideways
    // but 20 vertically, since glyph and icon quads may reach past the line.
    EXPECT_GE(q.bounds.x, 100 - 1);
    EXPECT_LE(q.bounds.x + q.bounds.w, 500 + 1);
    EXPECT_GE(q.bounds.y, 300 - 20);
    EXPECT_LE(q.bounds.y + q.bounds.h, 380 + 20);
    // 0.5 * 255 = 127.5 rounds to 128, for the icon as well as for the glyphs.
    EXPECT_EQ(q.rgba[3], 128);  // the group's alpha reaches every quad
    (q.glyph ? glyphs : icons)++;
  }
  EXPECT_EQ(glyphs, 5);
  EXPECT_EQ(icons, 1);  // the coin, a picture of the sprite atlas
}

TEST(UiBuilder, LogoWordsFitTheirRect) {
  Ui ui(true);
  if (!ui.fonts) GTEST_SKIP() << "no fonts installed";
  // The rect is only 120 wide, so all six letters have to fit between x 100 and 220.
  ui.Img(ui.canvas, "Logo", {100, 100}, {120, 100}, {1, 1, 1, 1}, "logo/defeat");
  auto quads = Quads(ui.Draw());
  ASSERT_EQ(quads.size(), 6u);  // D E F E A T
  for (const QuadInfo& q : quads) {
    EXPECT_TRUE(q.glyph);
    EXPECT_GE(q.bounds.x, 100 - 1);
    EXPECT_LE(q.bounds.x + q.bounds.w, 220 + 1);
  }
}

TEST(UiBuilder, BestFitShrinksAnOverflowingLabelIntoItsRect) {
  Ui ui(true);
  if (!ui.fonts) GTEST_SKIP() << "no fonts installed";
  auto* t = ui.Box(ui.canvas, "Label", {100, 100}, {200, 50})->AddComponent<Text>();
  t->text = "<size=40>Unlock Play 8 Days or <sprite=0>1</size>";
  // Without wrapping, the text stays on one line and has to overflow sideways, which is the case
  // best fit must solve.
  t->wrap = false;
  // Draws again on each call and returns the leftmost and rightmost edge over all quads, icon
  // included, so it measures the label as it is currently set.
  auto overflow = [&] {
    float x0 = 1e9f, x1 = -1e9f;
    for (const QuadInfo& q : Quads(ui.Draw()))
      x0 = std::min(x0, q.bounds.x), x1 = std::max(x1, q.bounds.x + q.bounds.w);
    return std::pair{x0, x1};
  };
  auto [a0, a1] = overflow();
  // The rect spans 100 to 300, with one pixel of slack. Either side may overflow, so the check
  // does not depend on the alignment.
  EXPECT_TRUE(a0 < 99 || a1 > 301);  // too wide as it stands
  t->bestFit = true;
  auto [b0, b1] = overflow();
  // The size tag asks for 40, so best fit has to shrink explicitly sized text as well.
  EXPECT_GE(b0, 99);
  EXPECT_LE(b1, 301);
  EXPECT_GT(b1 - b0, 150);  // shrunk to the rect, not to nothing
}

}  // namespace
}  // namespace qv
