// Placing floating texts: rapid texts stagger off each other's whole rise, every path stays in
// its bounds, and the ink estimate holds the text it stands for.
#include "presentation/floating_layout.h"

#include <gtest/gtest.h>

#include <vector>

namespace qv {
namespace {

constexpr Rect kArea{165, 333, 420, 680};  // the battle texts' area, canvas units

FloatingPath DamageNumber(double t0) {
  FloatingPath p;
  p.c0 = {375, 617};
  p.half = {68, 34};
  p.rise = 80;
  p.sec = 0.7f;
  p.t0 = t0;
  return p;
}

bool Inside(const FloatingPath& p, Rect b) {
  for (double t : {p.t0, p.t0 + p.sec}) {
    Vec2 c = p.CentreAt(t);
    if (c.x - p.half.x < b.x - 0.01f || c.x + p.half.x > b.x + b.w + 0.01f || c.y - p.half.y < b.y - 0.01f ||
        c.y + p.half.y > b.y + b.h + 0.01f)
      return false;
  }
  return true;
}

TEST(FloatingLayout, RapidNumbersNeverCoverEachOther) {
  // A tap every frame, every third frame and every tenth of a second: each new number at the
  // same spot, placed against the ones still rising.
  for (double gap : {1 / 60.0, 3 / 60.0, 0.1}) {
    SCOPED_TRACE(gap);
    std::vector<FloatingPath> live;
    for (int i = 0; i < 10; ++i) {
      FloatingPath p = DamageNumber(i * gap);
      std::vector<FloatingPath> still;
      for (const FloatingPath& o : live)
        if (o.LiveAt(p.t0)) still.push_back(o);
      p.c0 = p.c0 + PlaceFloating(p, still, kArea);
      EXPECT_TRUE(Inside(p, kArea));
      for (const FloatingPath& o : still) EXPECT_LE(PathsMeet(p, o), 0.25f) << "number " << i;
      live.push_back(p);
    }
  }
}

TEST(FloatingLayout, PathsKeepToTheirBounds) {
  struct Case {
    const char* what;
    Vec2 c0, half;
    float rise;
  } cases[] = {
      {"beside the left edge", {20, 600}, {60, 30}, 50},
      {"rising past the top", {375, 1000}, {100, 30}, 150},
      {"sinking past the bottom", {375, 350}, {100, 30}, -100},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FloatingPath p;
    p.c0 = c.c0;
    p.half = c.half;
    p.rise = c.rise;
    p.c0 = p.c0 + PlaceFloating(p, {}, kArea);
    EXPECT_TRUE(Inside(p, kArea));
  }
  // Wider than its bounds: centred on that axis (the caller shrinks it first).
  FloatingPath wide;
  wide.c0 = {100, 600};
  wide.half = {300, 30};
  EXPECT_FLOAT_EQ((wide.c0 + PlaceFloating(wide, {}, kArea)).x, kArea.x + kArea.w / 2);
}

TEST(FloatingLayout, InkCoversTheTextsItStandsFor) {
  struct Case {
    const char* rich;
    float minW, maxW, minH, maxH;  // in ems of size 10
  } cases[] = {
      {"<size=10>1234</size>", 2.2f, 3.2f, 1, 1.4f},
      {"<size=10>LvUP!</size>\n<size=10>1→2</size>", 2.8f, 4, 2, 2.8f},
      {"<size=10>復活しました！</size>", 6.5f, 8, 1, 1.4f},
      {"<size=10><sprite=1>+26</size>", 2.2f, 3.5f, 1, 1.4f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rich);
    Vec2 ink = EstimateInk(c.rich, 9, 0).size;
    EXPECT_GE(ink.x, c.minW * 10);
    EXPECT_LE(ink.x, c.maxW * 10);
    EXPECT_GE(ink.y, c.minH * 10);
    EXPECT_LE(ink.y, c.maxH * 10);
  }
  // Line spacing (hundredths of the size) brings the lines closer.
  EXPECT_LT(EstimateInk("a\nb", 10, -45).size.y, EstimateInk("a\nb", 10, 0).size.y);
  EXPECT_EQ(EstimateInk("", 10, 0).size.x, 0);
  EXPECT_EQ(EstimateInk("<align=\"left\">a</align>", 10, 0).side, -1);
  EXPECT_EQ(EstimateInk("a", 10, 0).side, 0);
}

}  // namespace
}  // namespace qv
