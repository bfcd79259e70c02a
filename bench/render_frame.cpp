// Frame draw time of a busy game screen at 1080 x 1920 through SDL's offscreen driver (llvmpipe
// on machines without a GPU): ~200 UI images, ~40 labels (four of them counting every frame),
// 10 meshes and ~300 particles, glFinish included. Each iteration draws the frame with its UI
// and, interleaved, the same frame with the UI canvas switched off; the counters give medians
// and 99th percentiles of both and their ratio (UI cost relative to the 3D-only frame).
#include <benchmark/benchmark.h>

#include <GLES3/gl3.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/engine.h"
#include "platform/render/camera.h"
#include "platform/render/gl/renderer.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_system.h"
#include "platform/scene/scene.h"
#include "platform/sdl/sdl_window.h"
#include "platform/ui/graphic.h"

namespace qv {
namespace {

// Both anchors and the pivot sit at the same corner, so "at" is a plain offset from the parent's
// corner and "size" is the full size, independent of the parent's.
GameObject* Rect(Scene& s, Transform* parent, Vec2 at, Vec2 size) {
  GameObject* o = GameObject::Create(s, "r", parent);
  Transform& t = o->transform();
  t.MakeRect();
  t.Rect().anchorMin = t.Rect().anchorMax = t.Rect().pivot = {0, 0};
  t.Rect().anchoredPosition = at;
  t.Rect().sizeDelta = size;
  return o;
}

// Hands back the canvas, which the benchmark switches on and off, and the labels whose text it
// changes every frame.
void BuildScene(Scene& s, GameObject** canvasOut, std::vector<Text*>* counters) {
  auto* cam = GameObject::Create(s, "Camera")->AddComponent<Camera>();
  // Only bit 10 is set, so the meshes and particle objects below must be on layer 10 for this
  // camera to draw them.
  cam->cullingMask = 1u << 10;
  cam->fieldOfView = 40;
  cam->transform().SetPosition({0, 1, -4.2f});
  cam->transform().SetEulerAngles({6, 0, 0});
  std::shared_ptr<Mesh> shapes[] = {Mesh::Box({0.5f, 0.5f, 0.5f}), Mesh::Sphere(0.3f), Mesh::Capsule(0.15f, 0.7f),
                                    Mesh::Cylinder(0.2f, 0.5f), Mesh::Cone(0.25f, 0.5f)};
  for (int i = 0; i < 10; ++i) {
    GameObject* o = GameObject::Create(s, "Mesh");
    o->SetLayer(10);
    // Five columns and two rows, by remainder and integer division: mesh 7 is in column 2 of row
    // 1, at x = 0, y = 1.3, z = 0.5. Meshes i and i + 5 share one shape.
    o->transform().SetPosition({-0.8f + 0.4f * (i % 5), 0.4f + 0.9f * (i / 5), 0.5f * (i % 3)});
    o->transform().SetEulerAngles({15.0f * i, 30.0f * i, 0});
    auto* r = o->AddComponent<MeshRenderer>();
    r->mesh = shapes[i % 5];
    // Only the last mesh is half transparent, so the frame has both opaque and blended meshes.
    r->AddMaterial("m", {0.3f + 0.07f * i, 0.8f - 0.05f * i, 0.5f, i == 9 ? 0.5f : 1}).transparent = i == 9;
  }
  for (int i = 0; i < 2; ++i) {
    GameObject* o = GameObject::Create(s, "Fx");
    o->SetLayer(10);
    o->transform().SetPosition({i ? 0.6f : -0.6f, 0.3f, 0});
    o->transform().SetEulerAngles({-90, 0, 0});
    auto* ps = o->AddComponent<ParticleSystem>();
    // 100 particles a second living 1.5 s make about 150 alive in each system, 300 in the two.
    ps->rateOverTime = 100;
    ps->startLifetime = {1.5f, 1.5f};
    ps->startSpeed = {0.5f, 1.2f};
    ps->startSize = {0.08f, 0.2f};
    ps->additive = i == 0;
    ps->sprite = i ? "shape/star" : "particle/soft";
    ps->colorOverLifetime = {{0, {1, 1, 1, 1}}, {1, {1, 1, 1, 0}}};
    // Two seconds is longer than a particle lives, so the count is already steady at the first
    // measured frame.
    ps->Simulate(2);
  }

  GameObject* canvas = GameObject::Create(s, "Canvas");
  canvas->AddComponent<Canvas>();
  Transform& cv = canvas->transform();
  cv.MakeRect();
  cv.Rect().sizeDelta = {750, 1334};
  cv.SetLocalPosition({375, 667, 0});
  const char* sprites[] = {"", "ui/rounded", "sprite/coin", "sprite/gem", "icon/drink", "shape/star"};
  for (int i = 0; i < 200; ++i) {
    // Ten columns and twenty rows. The last image ends at 9 * 74 + 4 + 70 = 740 across and 19 * 62
    // + 40 + 58 = 1276 up the other axis, inside the 750 x 1334 canvas.
    GameObject* o = Rect(s, &cv, {float(i % 10) * 74 + 4, float(i / 10) * 62 + 40}, {70, 58});
    auto* img = o->AddComponent<Image>();
    img->sprite = sprites[i % 6];
    img->type = i % 6 == 1 ? Image::Type::Sliced : Image::Type::Simple;
    img->color = {1, 1, 1, 0.85f};
  }
  for (int i = 0; i < 40; ++i) {
    GameObject* o = Rect(s, &cv, {float(i % 4) * 185 + 5, float(i / 4) * 120 + 60}, {180, 60});
    auto* t = o->AddComponent<Text>();
    // Every third label mixes Japanese and Latin text; the others put an inline sprite before a
    // number, such as 5007 for i = 5.
    t->text = i % 3 ? "<sprite=1>" + std::to_string(1000 * i + 7) : "ステージ " + std::to_string(i) + " Lv.3";
    t->fontSize = 30;
    if (i < 4) counters->push_back(t);
  }
  *canvasOut = canvas;
}

// Sorts its own copy, so the caller can ask for several percentiles of one series. It rounds to
// the nearest rank: of 600 samples, 0.99 takes index 593. The vector must not be empty, or size()
// - 1 wraps around.
double Percentile(std::vector<double> v, double p) {
  std::sort(v.begin(), v.end());
  return v[std::min(v.size() - 1, static_cast<size_t>(p * (v.size() - 1) + 0.5))];
}

void BM_RenderFrame(benchmark::State& state) {
  // SDL chooses its video driver when video starts, so the environment has to be set before the
  // window opens.
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  unsetenv("DISPLAY");
  std::string why;
  auto window = SdlWindow::Open("bench", 1080, 1920, &why);
  if (!window) {
    state.SkipWithError(("no GL context: " + why).c_str());
    return;
  }
  VirtualClock clock{0};
  Engine engine{clock, 1};
  GameObject* canvas = nullptr;
  std::vector<Text*> counters;
  // The builder fills canvas and counters by reference, so they can be used only once the scene
  // has been built.
  engine.scenes.Register("Bench", [&](Scene& s) { BuildScene(s, &canvas, &counters); });
  engine.scenes.Load("Bench");
  Scene* scene = engine.scenes.Active();
  // Without glFinish the clock would stop once the commands were issued, possibly before they were
  // drawn.
  auto drawTimed = [&] {
    auto t0 = std::chrono::steady_clock::now();
    window->Draw(scene);
    glFinish();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
  };
  for (int i = 0; i < 10; ++i) drawTimed();  // warm caches: glyphs, sprites, meshes
  std::vector<double> withUi, without;
  int frame = 0;
  for (auto _ : state) {
    // The game advances once per iteration, outside the timed parts, so both draws show the same
    // moment.
    engine.Frame(1.0f / 60);
    ++frame;
    // The numbers change every frame, so these labels never repeat their previous text: frame 10
    // gives 370 to 373.
    for (size_t i = 0; i < counters.size(); ++i) counters[i]->text = "<sprite=1>" + std::to_string(frame * 37 + i);
    canvas->SetActive(true);
    withUi.push_back(drawTimed());
    // Alternating the two draws spreads slow changes in machine speed over both series.
    canvas->SetActive(false);
    without.push_back(drawTimed());
  }
  // The last draw in the loop had no UI. The canvas comes back on so that the draw call and batch
  // counts below describe the full frame.
  canvas->SetActive(true);
  state.counters["ui_median_ms"] = Percentile(withUi, 0.5);
  state.counters["ui_p99_ms"] = Percentile(withUi, 0.99);
  state.counters["noui_median_ms"] = Percentile(without, 0.5);
  state.counters["noui_p99_ms"] = Percentile(without, 0.99);
  state.counters["ui_over_noui"] = Percentile(withUi, 0.5) / Percentile(without, 0.5);
  window->Draw(scene);
  state.counters["draw_calls"] = window->GetRenderer().LastFrame().drawCalls;
  state.counters["ui_batches"] = window->GetRenderer().LastFrame().uiBatches;
}
// The fixed count gives each series 600 samples. The library's own time covers both draws and the
// game step, so the counters are the figures to compare.
BENCHMARK(BM_RenderFrame)->Iterations(600)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace qv

BENCHMARK_MAIN();
