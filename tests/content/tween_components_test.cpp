// The small movement components on objects of the running game: the spinner and its pause, the
// fan swing's turning points, the afterimage jitter's quickening steps, the helicopter drift's
// bounds, and the self-animating figure's random states.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "content/components/tween_components.h"
#include "platform/anim/animation.h"
#include "platform/scene/scene.h"
#include "support/in_game.h"

namespace qv::test {
namespace {

class TweenComponents : public InGame {
 protected:
  GameObject* Make(const char* name) { return GameObject::Create(*scene, name); }
};

TEST_F(TweenComponents, SpinnerTurnsAtItsRateUnlessPaused) {
  for (bool paused : {false, true}) {
    GameObject* o = Make("Spinner");
    auto* r = o->AddComponent<Rotate_the_object>();
    r->Rotation_Y = 90;
    // Set before any frame runs, so the paused spinner must stay at 0. The running one turns 90
    // degrees a second for 0.5 s, which makes 45; the 2 degree tolerance is about 0.02 s of
    // turning.
    r->_isPause = paused;
    Wait(0.5);
    float yaw = o->transform().LocalEulerAngles().y;
    if (paused) EXPECT_NEAR(yaw, 0, 1e-3f);
    else EXPECT_NEAR(yaw, 45, 2.0f);
    o->Destroy();
  }
}

TEST_F(TweenComponents, FanSwingReachesBothSidesOfItsStart) {
  GameObject* o = Make("Fan");
  o->AddComponent<Rotate_ougi>();  // 30 degrees, 1.5 s half time
  Frames(1);
  Wait(1.5);
  EXPECT_NEAR(o->transform().LocalEulerAngles().y, 30, 1.0f);
  // Two more half times carry the fan from +30 back through its start to -30, which the Euler
  // angle reads as 330.
  Wait(3.0);
  EXPECT_NEAR(o->transform().LocalEulerAngles().y, 330, 1.0f);  // start - 30
}

TEST_F(TweenComponents, AfterimageStepsQuickenToEveryTwoFrames) {
  GameObject* o = Make("Ghost");
  auto* z = o->AddComponent<Anime_zanzoou>();
  z->_intervalFrame = 5;
  z->_zanzouCount = 100;  // no wrap in this window
  std::vector<int> gaps;
  int last = z->Counter(), since = 0;
  // since counts frames up to and including the one that changed the counter. The six expected
  // gaps add up to 18 frames, so the limit of 40 only matters when the counter stalls, and the
  // short list then fails the comparison.
  for (int f = 0; f < 40 && gaps.size() < 6; ++f) {
    Frames(1);
    ++since;
    if (z->Counter() != last) {
      gaps.push_back(since);
      since = 0;
      last = z->Counter();
    }
  }
  EXPECT_EQ(gaps, (std::vector<int>{5, 4, 3, 2, 2, 2}));
}

TEST_F(TweenComponents, HelicopterDriftStaysInItsBox) {
  GameObject* o = Make("Heli");
  // The start lies away from the origin to show that the drift is centred on the object's own
  // place: around 0, x would be about 1 off, beyond the 0.5 allowed.
  o->transform().SetLocalPosition({1, 2, 3});
  auto* h = o->AddComponent<Anime_move_heri>();
  h->_tx = 0.5f;
  h->_ty = 0.25f;
  float maxX = 0, maxY = 0;
  bool moved = false;
  for (int i = 0; i < 120; ++i) {
    Frames(2);
    Vec3 p = o->transform().LocalPosition();
    maxX = std::max(maxX, std::fabs(p.x - 1));
    maxY = std::max(maxY, std::fabs(p.y - 2));
    EXPECT_FLOAT_EQ(p.z, 3);
    // Without this, a component that never moves would pass both bounds.
    moved = moved || maxX > 0.01f;
  }
  EXPECT_TRUE(moved);
  EXPECT_LE(maxX, 0.5f + 1e-4f);
  EXPECT_LE(maxY, 0.25f + 1e-4f);
}

TEST_F(TweenComponents, SelfAnimatedFigurePlaysItsOwnStates) {
  GameObject* chicken = com->AddChild("Avatar/animal_chicken", nullptr);
  ASSERT_NE(chicken, nullptr);
  Animation* a = chicken->GetComponentInChildren<Animation>(true);
  ASSERT_NE(a, nullptr);
  std::set<std::string> seen;
  // Forty samples half a second apart cover 20 s. The states come at random, so three of the four
  // are enough.
  for (int i = 0; i < 40; ++i) {
    Wait(0.5);
    seen.insert(a->CurrentState());
  }
  EXPECT_GE(seen.size(), 3u);
  for (const std::string& s : seen) EXPECT_TRUE(s == "idle" || s == "walk" || s == "run" || s == "atk") << s;
}

}  // namespace
}  // namespace qv::test
