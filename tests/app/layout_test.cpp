// Every label of every screen and dialog (the scripts in tests/screens/, which the gallery
// shoots too), in both languages, is measured as the renderer lays it out: its glyphs stay
// inside its own box and inside the screen, and do not run into a sibling label or partly
// cover a sibling picture. Floating texts (damage numbers, notices, rewards) are laid out while
// they rise: after bursts of them none leaves the screen, and no two cover more than a quarter
// of the smaller one.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "platform/render/canvas_fit.h"
#include "platform/render/text_fit.h"
#include "platform/scene/scene.h"
#include "platform/ui/graphic.h"
#include "platform/ui/widgets.h"
#include "support/game_run.h"

namespace qv::test {
namespace {

constexpr float kSlack = 2;  // canvas units a glyph's anti-aliased edge may stand out

struct Label {
  const Text* text;
  Rect ink;  // world (canvas units)
  bool floating, masked;
  bool veiled = false;
};

bool UnderNamed(const GameObject* o, std::initializer_list<std::string_view> names) {
  for (; o; o = o->ParentObject())
    for (std::string_view n : names)
      if (o->Name() == n) return true;
  return false;
}

Rect Intersection(Rect a, Rect b) {
  float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
  float x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
  return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

// The area the masks above a label let through (world units); nullopt when none clips it.
std::optional<Rect> MaskOf(const GameObject* o) {
  std::optional<Rect> clip;
  for (o = o->ParentObject(); o; o = o->ParentObject())
    if (o->GetComponent<RectMask>()) {
      Rect r = o->transform().WorldRect();
      clip = clip ? Intersection(*clip, r) : r;
    }
  return clip;
}

bool Contains(Rect outer, Rect inner, float slack) {
  return inner.x >= outer.x - slack && inner.y >= outer.y - slack && inner.x + inner.w <= outer.x + outer.w + slack &&
         inner.y + inner.h <= outer.y + outer.h + slack;
}

std::string Describe(const Text& t) {
  std::string s = t.text.substr(0, 60);
  std::replace(s.begin(), s.end(), '\n', '|');
  return "\"" + s + "\" at " + std::string(t.gameObject()->Name());
}

class Layout : public ::testing::TestWithParam<std::tuple<std::string, std::string>> {};

TEST_P(Layout, LabelsStayInTheirBoxesAndOffTheirSiblings) {
  const auto& [screen, lang] = GetParam();
  std::string why;
  auto fonts = text::FontSystem::Create(&why);
  if (!fonts) GTEST_SKIP() << "no fonts: " << why;
  std::ifstream in(std::string(QV_TEST_DIR) + "/screens/" + screen + ".qvs");
  std::stringstream script;
  script << in.rdbuf();

  TempDir dir;
  GameRun game(dir.Path(), lang, 7);
  game.Run(script.str());
  Scene* scene = game.GetDriver().GetApp().GetEngine().scenes.Active();
  ASSERT_NE(scene, nullptr);

  std::vector<Label> labels;
  for (auto& root : scene->Roots()) {
    std::vector<Text*> texts;
    root->GetComponentsInChildren<Text>(texts, false);
    for (const Text* t : texts) {
      if (t->text.empty() || !t->Enabled() || t->color.a <= 0.01f) continue;
      const Canvas* canvas = root->GetComponent<Canvas>();
      if (canvas && canvas->renderMode == Canvas::RenderMode::ScreenSpaceCamera) continue;
      const Transform& tr = t->transform();
      Vec2 size = tr.RectSize();
      Rect world = tr.WorldRect();
      if (size.x <= 0 || size.y <= 0 || world.w <= 0) continue;
      FittedText fit = FitText(*fonts, *t, 1);
      if (fit.ink.w <= 0) continue;
      const float sx = world.w / size.x, sy = world.h / size.y;
      Rect ink{world.x + fit.ink.x * sx, world.y + fit.ink.y * sy, fit.ink.w * sx, fit.ink.h * sy};
      bool floating = UnderNamed(t->gameObject(), {"GameAnimeTxt", "UIAnimeTxt", "TxtAnimeInfo", "Prefab/TxtParam"});
      // A list row scrolled partly out of its view is cut there on purpose: only what the mask
      // lets through is on screen.
      std::optional<Rect> mask = MaskOf(t->gameObject());
      if (mask) {
        ink = Intersection(ink, *mask);
        if (ink.w <= kSlack || ink.h <= kSlack) continue;
      }
      labels.push_back({t, ink, floating, mask.has_value()});
      if (!floating)
        EXPECT_TRUE(Contains({0, 0, fit.ink.w > 0 ? size.x : 0, size.y}, fit.ink, kSlack))
            << Describe(*t) << " leaves its box " << size.x << "x" << size.y << " (ink " << fit.ink.x << ","
            << fit.ink.y << " " << fit.ink.w << "x" << fit.ink.h << ")";
      if (!labels.back().masked)
        EXPECT_TRUE(Contains({0, 0, kReferenceCanvas.x, kReferenceCanvas.y}, ink, kSlack))
            << Describe(*t) << " leaves the screen (ink " << ink.x << "," << ink.y << " " << ink.w << "x" << ink.h
            << ")";
    }
  }
  // Pictures on screen (images with some colour), to tell backgrounds from collisions.
  std::vector<const Image*> images;
  for (auto& root : scene->Roots()) {
    std::vector<Image*> all;
    root->GetComponentsInChildren<Image>(all, false);
    for (const Image* img : all)
      if (img->Enabled() && img->color.a > 0.01f && !img->sprite.empty() && img->transform().IsRect())
        images.push_back(img);
  }
  // Draw order (depth first, roots in order), to tell what a veil drawn later hides.
  std::map<const GameObject*, size_t> drawOrder;
  std::function<void(const GameObject&)> walk = [&](const GameObject& o) {
    drawOrder[&o] = drawOrder.size();
    for (auto& c : o.Children()) walk(*c);
  };
  for (auto& root : scene->Roots()) walk(*root);
  auto onScreen = [](const Image* img) {
    Rect r = img->transform().WorldRect();
    if (auto mask = MaskOf(img->gameObject())) r = Intersection(r, *mask);
    return r;
  };
  auto rootOf = [](const GameObject* o) {
    while (o->ParentObject()) o = o->ParentObject();
    return o;
  };
  auto isAncestor = [](const GameObject* a, const GameObject* of) {
    for (const GameObject* o = of->ParentObject(); o; o = o->ParentObject())
      if (o == a) return true;
    return false;
  };
  // A label under a veil (an image of 80 % or more opacity drawn after it and holding it
  // whole, such as a locked tile's cover) is not legible there and meets nothing.
  for (Label& l : labels)
    for (const Image* img : images)
      if (img->color.a >= 0.8f && drawOrder[img->gameObject()] > drawOrder[l.text->gameObject()] &&
          Contains(onScreen(img), l.ink, kSlack))
        l.veiled = true;
  for (size_t i = 0; i < labels.size(); ++i) {
    const Label& a = labels[i];
    if (!a.floating || a.veiled) continue;
    for (size_t j = 0; j < labels.size(); ++j) {
      const Label& b = labels[j];
      if (j == i || (b.floating && j < i) || b.veiled) continue;
      Rect o = Intersection(a.ink, b.ink);
      float smaller = std::min(a.ink.w * a.ink.h, b.ink.w * b.ink.h);
      EXPECT_LE(o.w * o.h, smaller / 4) << Describe(*a.text) << " covers " << Describe(*b.text);
    }
  }
  for (size_t i = 0; i < labels.size(); ++i) {
    const Label& a = labels[i];
    if (a.floating || a.veiled) continue;
    const GameObject* ao = a.text->gameObject();
    for (size_t j = i + 1; j < labels.size(); ++j) {
      const Label& b = labels[j];
      const GameObject* bo = b.text->gameObject();
      if (b.floating || b.veiled || rootOf(bo) != rootOf(ao) || isAncestor(ao, bo) || isAncestor(bo, ao)) continue;
      Rect o = Intersection(a.ink, b.ink);
      EXPECT_FALSE(o.w > kSlack && o.h > kSlack) << Describe(*a.text) << " runs into " << Describe(*b.text);
    }
    // A picture that holds the whole label is its background; one that only partly meets it is
    // a collision (a label over an icon, under a button).
    for (const Image* img : images) {
      const GameObject* io = img->gameObject();
      if (io == ao || rootOf(io) != rootOf(ao) || isAncestor(io, ao) || isAncestor(ao, io)) continue;
      Rect r = onScreen(img);
      Rect o = Intersection(a.ink, r);
      if (o.w > kSlack && o.h > kSlack && !Contains(r, a.ink, kSlack))
        ADD_FAILURE() << Describe(*a.text) << " meets the picture " << io->Name() << " (" << img->sprite << ")";
    }
  }
}

// The settings panel after the status page hands back to it: the header stands over the panel
// again, and covers none of its controls; the panel's backdrop reaches the top edge (no strip
// of the battle above it).
TEST(SettingsPanelLayout, TheHeaderCoversNoControlAndTheBackdropReachesTheTop) {
  std::ifstream in(std::string(QV_TEST_DIR) + "/screens/settings_after_status.qvs");
  std::stringstream script;
  script << in.rdbuf();
  TempDir dir;
  GameRun game(dir.Path(), "en", 7);
  game.Run(script.str());
  Scene* scene = game.GetDriver().GetApp().GetEngine().scenes.Active();
  ASSERT_NE(scene, nullptr);
  GameObject* header = scene->Find("Canvas/Header");
  GameObject* panel = scene->Find("Canvas/SettingPanel");
  ASSERT_TRUE(header && panel);
  ASSERT_TRUE(header->ActiveInHierarchy()) << "the close of the status page shows the header";
  ASSERT_TRUE(panel->ActiveInHierarchy());
  const Rect h = header->transform().WorldRect();
  std::vector<Button*> buttons;
  panel->GetComponentsInChildren<Button>(buttons, false);
  std::vector<Text*> texts;
  panel->GetComponentsInChildren<Text>(texts, false);
  std::vector<const GameObject*> controls;
  for (const Button* b : buttons) controls.push_back(b->gameObject());
  for (const Text* t : texts)
    if (!t->text.empty()) controls.push_back(t->gameObject());
  ASSERT_GT(controls.size(), 10u);
  for (const GameObject* o : controls) {
    const Rect r = o->transform().WorldRect();
    EXPECT_LE(r.y + r.h, h.y + kSlack) << o->Name() << " reaches under the header";
  }
  Transform* backdrop = panel->transform().Find("Backdrop");
  ASSERT_NE(backdrop, nullptr);
  const Rect b = backdrop->WorldRect();
  EXPECT_GE(b.y + b.h, kReferenceCanvas.y - 0.5f);
  EXPECT_LE(b.y, 0.5f);
}

std::vector<std::tuple<std::string, std::string>> Screens() {
  std::vector<std::tuple<std::string, std::string>> out;
  std::vector<std::string> names;
  for (auto& f : std::filesystem::directory_iterator(std::string(QV_TEST_DIR) + "/screens"))
    if (f.path().extension() == ".qvs") names.push_back(f.path().stem().string());
  std::sort(names.begin(), names.end());
  for (const auto& n : names)
    for (const char* lang : {"ja", "en"}) out.emplace_back(n, lang);
  return out;
}

INSTANTIATE_TEST_SUITE_P(EveryScreen, Layout, ::testing::ValuesIn(Screens()),
                         [](const auto& info) { return std::get<0>(info.param) + "_" + std::get<1>(info.param); });

}  // namespace
}  // namespace qv::test
