// One real frame through SDL's offscreen driver and the GLES renderer, read back and checked
// at sample points (no golden pictures): the camera's background where nothing is, a box on
// the camera's layer and none from another layer, a UI image in its corner, a label, a second
// camera that only clears depth, and the window backend's screenshot.
#include <gtest/gtest.h>
#include <stb/stb_image.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "app/backend.h"
#include "platform/engine.h"
#include "platform/render/camera.h"
#include "platform/render/gl/renderer.h"
#include "platform/render/mesh_renderer.h"
#include "platform/scene/scene.h"
#include "platform/sdl/sdl_window.h"
#include "platform/ui/graphic.h"

namespace qv {
namespace {

// Only a requested size: the checks work from the window's or the picture's own width and height.
constexpr int kW = 360, kH = 640;
const Color kSky{0.2f, 0.5f, 0.8f, 1};
const Color kGreen{0.1f, 0.9f, 0.2f, 1};

// Must run before SDL starts its video, which is when the driver variable is read. The change is
// process-wide and stays for later tests.
void UseOffscreenVideo() {
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  unsetenv("DISPLAY");
  unsetenv("WAYLAND_DISPLAY");
}

struct Frame {
  int w = 0, h = 0;
  std::string rgba;  // top row first
  // The pixel at (x, y) with y counted from the bottom, as the screen's points are.
  Color At(int x, int y) const {
    // Rows are stored top first, so y is flipped: with h = 640, y = 0 reads row 639. There is no
    // range check; x and y must lie inside the frame. The unsigned cast keeps bytes above 127 from
    // turning negative.
    const unsigned char* p = reinterpret_cast<const unsigned char*>(rgba.data()) + ((h - 1 - y) * w + x) * 4;
    return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
  }
};

// Alpha is ignored. The default tolerance is about 7 steps of 255, enough for rounding to 8 bits.
bool Near(Color a, Color b, float tol = 0.03f) {
  return std::abs(a.r - b.r) <= tol && std::abs(a.g - b.g) <= tol && std::abs(a.b - b.b) <= tol;
}

struct TestScene {
  // Declared before the engine, which is built from it and so must be destroyed first.
  VirtualClock clock{0};
  Engine engine{clock, 1};
  Scene* scene = nullptr;
  Camera* camera = nullptr;
  TestScene() {
    engine.scenes.Register("Test", [](Scene&) {});
    engine.scenes.Load("Test");
    scene = engine.scenes.Active();
    GameObject* camObj = GameObject::Create(*scene, "Camera");
    camera = camObj->AddComponent<Camera>();
    camera->cullingMask = 1u << 10;
    camera->backgroundColor = kSky;
    camObj->transform().SetPosition({0, 0, -6});
    Solid("Box", {0, 0, 0}, 10, 2, {0.9f, 0.15f, 0.1f, 1});
    // The big box's corners reach at most 1.73 from its centre, so it cannot cover this box's
    // centre at height 2.6, where the tests sample.
    Solid("OtherLayer", {0, 2.6f, 0}, 3, 0.8f, {1, 1, 0, 1});

    GameObject* canvas = GameObject::Create(*scene, "Canvas");
    canvas->AddComponent<Canvas>();
    Transform& cv = canvas->transform();
    cv.MakeRect();
    cv.Rect().sizeDelta = {750, 1334};
    cv.SetLocalPosition({375, 667, 0});
    GameObject* img = Rect(canvas, "Corner", {0, 0}, {150, 150});
    img->AddComponent<Image>()->color = kGreen;
    // Spans x 175 to 575 and y 1134 to 1254 in canvas units, the area the ink count scans; change
    // both together.
    GameObject* label = Rect(canvas, "Label", {175, 1134}, {400, 120});
    auto* t = label->AddComponent<Text>();
    t->text = "Stage 12";
    t->fontSize = 80;
  }
  void Solid(const char* name, Vec3 at, int layer, float size, Color c) {
    GameObject* o = GameObject::Create(*scene, name);
    o->SetLayer(layer);
    o->transform().SetPosition(at);
    o->transform().SetEulerAngles({20, 30, 0});
    auto* r = o->AddComponent<MeshRenderer>();
    r->mesh = Mesh::Box({size, size, size});
    r->AddMaterial(name, c);
  }
  // Anchors and pivot all sit at the lower left, so "at" is the offset between the lower left
  // corners of parent and child.
  GameObject* Rect(GameObject* parent, const char* name, Vec2 at, Vec2 size) {
    GameObject* o = GameObject::Create(*scene, name, &parent->transform());
    Transform& t = o->transform();
    t.MakeRect();
    t.Rect().anchorMin = t.Rect().anchorMax = t.Rect().pivot = {0, 0};
    t.Rect().anchoredPosition = at;
    t.Rect().sizeDelta = size;
    return o;
  }
};

class RenderWindow : public ::testing::Test {
 protected:
  // A skip here also keeps the test body from running, so the tests use the window without a null
  // check.
  void SetUp() override {
    UseOffscreenVideo();
    std::string why;
    window = SdlWindow::Open("render test", kW, kH, &why);
    if (!window) GTEST_SKIP() << "no GL context: " << why;
  }
  Frame Draw(const Scene* s) {
    Frame f;
    window->Draw(s);
    // EXPECT, because gtest's fatal assertions need a function that returns void.
    EXPECT_TRUE(window->ReadPixels(&f.w, &f.h, &f.rgba));
    return f;
  }
  std::unique_ptr<SdlWindow> window;
};

TEST_F(RenderWindow, DrawsTheCamerasLayersThenTheUi) {
  TestScene ts;
  EXPECT_EQ(Camera::ScreenSize(), (Vec2{float(window->Width()), float(window->Height())}));
  Frame f = Draw(ts.scene);
  ASSERT_EQ(f.w, window->Width());
  ASSERT_EQ(f.h, window->Height());
  const int w = f.w, h = f.h;
  // The smaller ratio wins: at 360 by 640 it is min(0.48, 0.4798), so canvas point 75 falls on
  // pixel 35.
  const float s = std::min(w / 750.0f, h / 1334.0f);  // canvas units to pixels

  EXPECT_TRUE(Near(f.At(w * 9 / 10, h / 4), kSky)) << "background where nothing is drawn";
  Vec3 box = ts.camera->WorldToScreenPoint({0, 0, 0});
  Color mid = f.At(int(box.x), int(box.y));
  EXPECT_FALSE(Near(mid, kSky)) << "the box covers the middle";
  // Compares channels instead of an exact colour, since lighting changes the brightness.
  EXPECT_GT(mid.r, mid.g + 0.3f) << "and it is red, lit";
  Vec3 other = ts.camera->WorldToScreenPoint({0, 2.6f, 0});
  EXPECT_TRUE(Near(f.At(int(other.x), int(other.y)), kSky)) << "layer 3 is not in the camera's mask";
  EXPECT_TRUE(Near(f.At(int(75 * s), int(75 * s)), kGreen)) << "the corner image";
  // The image ends at canvas 150, about pixel 72, and this samples pixel 76, so an image drawn
  // slightly too large fails.
  EXPECT_TRUE(Near(f.At(int(160 * s), int(75 * s)), kSky)) << "right of the corner image";

  // Some of the label's pixels differ from the sky when text can be drawn.
  if (window->GetRenderer().LastFrame().text) {
    int inked = 0;
    for (int y = int(1134 * s); y < int(1254 * s); ++y)
      for (int x = int(175 * s); x < int(575 * s); ++x) inked += !Near(f.At(x, y), kSky, 0.1f);
    EXPECT_GT(inked, 50);
  }
  const Renderer::Stats& st = window->GetRenderer().LastFrame();
  // Two boxes exist but one is in the mask, so the other must be dropped before drawing, not just
  // end up unseen.
  EXPECT_EQ(st.meshDraws, 1);
  EXPECT_LE(st.uiBatches, 2) << "the image and the label share batches";
}

TEST_F(RenderWindow, ALaterCameraThatClearsOnlyDepthDrawsOverTheFirst) {
  TestScene ts;
  GameObject* o = GameObject::Create(*ts.scene, "Overlay camera");
  auto* cam2 = o->AddComponent<Camera>();
  cam2->cullingMask = 1u << 3;
  cam2->clearColor = false;
  cam2->depth = 1;
  // Same place as the first camera, so the first camera's WorldToScreenPoint also finds the box
  // this one draws.
  o->transform().SetPosition({0, 0, -6});
  Frame f = Draw(ts.scene);
  Vec3 other = ts.camera->WorldToScreenPoint({0, 2.6f, 0});
  Color c = f.At(int(other.x), int(other.y));
  EXPECT_GT(c.r, 0.5f);
  EXPECT_GT(c.g, 0.5f);
  EXPECT_LT(c.b, 0.3f) << "the yellow box of layer 3";
  EXPECT_TRUE(Near(f.At(f.w * 9 / 10, f.h / 4), kSky)) << "the first camera's background stays";
}

TEST_F(RenderWindow, ANullSceneIsBlack) {
  Frame f = Draw(nullptr);
  EXPECT_TRUE(Near(f.At(f.w / 2, f.h / 2), Color::Black()));
}

// The window backend draws the active scene and writes a PNG; after the scene's engine is gone
// (a driver restart) a screenshot still works and shows no scene.
TEST(WindowBackend, ScreenshotsReadTheSceneAsItStands) {
  UseOffscreenVideo();
  std::string why;
  std::unique_ptr<Backend> backend = MakeWindowBackend("shot", kW, kH, &why);
  if (!backend) GTEST_SKIP() << "no GL context: " << why;
  const std::string path = (std::filesystem::temp_directory_path() / "qv_render_shot.png").string();
  // Asks for four channels whatever the file holds, to fit the stride in Frame::At. A failed load
  // gives an empty string, which the callers assert on.
  auto load = [&](int* w, int* h) {
    int n = 0;
    unsigned char* px = stbi_load(path.c_str(), w, h, &n, 4);
    std::string out;
    if (px) out.assign(reinterpret_cast<char*>(px), size_t(*w) * *h * 4);
    stbi_image_free(px);
    return out;
  };
  {
    // On the heap in its own block, so scene and engine are destroyed at the closing brace while
    // the backend lives on.
    auto ts = std::make_unique<TestScene>();
    backend->BeginFrame(ts->engine);
    ts->engine.Frame(1.0f / 60);
    backend->EndFrame(ts->engine);
    ASSERT_TRUE(backend->Screenshot(path, &why)) << why;
    Frame f;
    f.rgba = load(&f.w, &f.h);
    ASSERT_FALSE(f.rgba.empty());
    EXPECT_TRUE(Near(f.At(f.w * 9 / 10, f.h / 4), kSky));
    EXPECT_EQ(f.At(0, 0).a, 1.0f);
  }
  ASSERT_TRUE(backend->Screenshot(path, &why)) << why;
  Frame f;
  f.rgba = load(&f.w, &f.h);
  ASSERT_FALSE(f.rgba.empty());
  // The first shot had the red box here, so black also proves that the file was written anew.
  EXPECT_TRUE(Near(f.At(f.w / 2, f.h / 2), Color::Black()));
  std::filesystem::remove(path);
}

}  // namespace
}  // namespace qv
