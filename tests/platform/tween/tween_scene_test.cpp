// Tweens on scene targets, run through the engine's frame: transforms, graphics, punch and
// shake, killing by target, and targets that are destroyed while their tweens run.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/engine.h"
#include "platform/scene/game_object.h"
#include "platform/tween/shortcuts.h"
#include "platform/ui/graphic.h"

namespace qv {
namespace {

void ExpectNear(Vec3 a, Vec3 b, float eps = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

// Same rotation (q and -q are the same).
void ExpectSameRotation(Quat a, Quat b) {
  // For unit quaternions the dot product is the cosine of half the angle between them, and fabs
  // folds q and -q together. The tolerance of 1e-4 lets about 1.6 degrees of difference pass.
  float d = std::fabs(a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w);
  EXPECT_NEAR(d, 1, 1e-4f);
}

// googletest builds a new fixture for each test, so every test gets its own clock, engine and
// loaded scene. Tests create objects, start tweens, advance whole frames and then read the
// targets.
class TweenSceneTest : public ::testing::Test {
 protected:
  TweenSceneTest() : engine(clock, 7) {
    // The scene's builder is empty, so the tests place the objects they need themselves. Loading
    // has to come first, because Make dereferences the active scene.
    engine.scenes.Register("Game", [](Scene&) {});
    engine.scenes.Load("Game");
  }
  GameObject* Make(std::string name, Transform* parent = nullptr) {
    return GameObject::Create(*engine.scenes.Active(), std::move(name), parent);
  }
  // Frames of 0.125 s (exact in binary).
  void Frames(int n) {
    // Since the steps add up exactly, a tween of 0.5 s ends on the fourth frame and not one frame
    // later.
    for (int i = 0; i < n; ++i) engine.Frame(0.125f);
  }

  // Must stay declared before the engine: members are constructed in declaration order and
  // destroyed in reverse, and the engine's constructor is handed this clock.
  VirtualClock clock{0};
  Engine engine;
};

TEST_F(TweenSceneTest, TransformTweensReachTheirEnd) {
  Transform* parent = &Make("parent")->transform();
  // The offset makes world and local positions differ, so a world move to x = 11 has to land on
  // local x = 1.
  parent->SetPosition({10, 0, 0});
  Transform& t = Make("t", parent)->transform();
  DOMove(&t, {11, 2, 3}, 0.5f);
  DOScale(&t, 2, 0.5f);
  DOLocalRotate(&t, {0, 90, 0}, 0.5f);
  Frames(4);
  ExpectNear(t.Position(), {11, 2, 3});
  ExpectNear(t.LocalPosition(), {1, 2, 3});
  ExpectNear(t.LocalScale(), {2, 2, 2});
  ExpectSameRotation(t.LocalRotation(), Quat::FromEuler({0, 90, 0}));

  DOLocalMove(&t, {0, 0, 0}, 0.5f).SetEase(Ease::Linear);
  Frames(2);
  // Two of four frames on a linear ease is half-way from (1, 2, 3) to the origin.
  ExpectNear(t.LocalPosition(), {0.5f, 1, 1.5f});
  // Only the new move is left; the three earlier tweens were removed when they finished.
  EXPECT_EQ(engine.tweens.ActiveCount(), 1u);
  Frames(2);
  EXPECT_EQ(engine.tweens.ActiveCount(), 0u);
}

TEST_F(TweenSceneTest, SingleAxisTweensCombineAndLeaveOtherAxesAlone) {
  Transform& t = Make("t")->transform();
  t.SetLocalPosition({1, 1, 1});
  DOLocalMoveX(&t, 5, 1).SetEase(Ease::Linear);
  DOLocalMoveY(&t, -3, 0.5f).SetEase(Ease::Linear);
  DOScaleZ(&t, 4, 0.5f);
  Frames(4);
  // After 0.5 s x is half-way from 1 to 5, y has reached its end and z was never touched. Had
  // either tween written the whole vector, it would have undone the other's axis.
  ExpectNear(t.LocalPosition(), {3, -3, 1});
  ExpectNear(t.LocalScale(), {1, 1, 4});
  DOMoveZ(&t, 7, 0.25f).SetRelative();  // z from 1 to 8 while x keeps moving
  Frames(4);
  ExpectNear(t.LocalPosition(), {5, -3, 8});
}

TEST_F(TweenSceneTest, StartIsCapturedAfterTheDelay) {
  Transform& t = Make("t")->transform();
  DOLocalMoveY(&t, 2, 0.5f).SetDelay(0.25f).SetRelative();
  // One frame uses up half of the delay, so the tween has not read its start yet.
  Frames(1);
  t.SetLocalPosition({0, 10, 0});  // moved while the tween waits
  Frames(5);
  // The relative end counts from the y of 10 found when the delay ran out, giving 10 + 2. A start
  // taken at creation would have ended on 2.
  ExpectNear(t.LocalPosition(), {0, 12, 0});
}

TEST_F(TweenSceneTest, RotateModes) {
  struct Case {
    RotateMode mode;
    float startYaw, endYaw, halfwayYaw;  // linear, sampled at half time
  };
  // From 10 to 350 the short way is -20 degrees, so half-way is 0. From 0 to -90 half-way is -45,
  // the same rotation as 315.
  const Case cases[] = {
      {RotateMode::FastBeyond360, 0, 540, 270},  // one and a half turns
      {RotateMode::Fast, 0, 540, 90},            // the short way to 180
      {RotateMode::Fast, 10, 350, 0},            // through 0, not through 180
      {RotateMode::Fast, 0, -90, 315},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.startYaw << " -> " << c.endYaw);
    // A new object for each row keeps one row's tween and angles out of the next.
    Transform& t = Make("t")->transform();
    t.SetLocalEulerAngles({0, c.startYaw, 0});
    DOLocalRotate(&t, {0, c.endYaw, 0}, 1, c.mode).SetEase(Ease::Linear);
    Frames(4);
    ExpectSameRotation(t.LocalRotation(), Quat::FromEuler({0, c.halfwayYaw, 0}));
    Frames(4);
    // Compared as rotations, so an end of 540 matches 180 in both modes; only the half-way sample
    // tells the modes apart.
    ExpectSameRotation(t.LocalRotation(), Quat::FromEuler({0, c.endYaw, 0}));
  }
}

TEST_F(TweenSceneTest, QuaternionAndWorldRotation) {
  Transform* parent = &Make("parent")->transform();
  parent->SetLocalEulerAngles({0, 90, 0});
  Transform& t = Make("t", parent)->transform();
  const Quat goal = Quat::FromEuler({30, 45, 0});
  DORotate(&t, goal, 0.5f);
  Frames(4);
  ExpectSameRotation(t.Rotation(), goal);
  DORotate(&t, Vec3{0, 180, 0}, 0.25f);
  Frames(2);
  ExpectSameRotation(t.Rotation(), Quat::FromEuler({0, 180, 0}));
  // A world yaw of 180 under a parent turned by 90 leaves 90 for the local rotation.
  ExpectSameRotation(t.LocalRotation(), Quat::FromEuler({0, 90, 0}));
}

TEST_F(TweenSceneTest, ColorAndFade) {
  auto* img = Make("img")->AddComponent<Image>();
  img->color = {1, 1, 1, 1};
  DOColor(img, {0, 0.5f, 1, 0.5f}, 0.5f).SetEase(Ease::Linear);
  Frames(2);
  EXPECT_NEAR(img->color.r, 0.5f, 1e-6f);
  EXPECT_NEAR(img->color.a, 0.75f, 1e-6f);
  Frames(2);
  // An exact comparison: the last update has to land on the end colour itself, not merely near it.
  EXPECT_EQ(img->color, (Color{0, 0.5f, 1, 0.5f}));

  auto* txt = Make("txt")->AddComponent<Text>();
  txt->color = {1, 0, 0, 1};
  DOFade(txt, 0, 0.5f);
  Frames(2);
  // Written in the middle of the fade. If the fade stored a whole colour, its next update would
  // put green back to 0.
  txt->color.g = 1;  // the fade owns the alpha only
  Frames(2);
  EXPECT_EQ(txt->color, (Color{1, 1, 0, 0}));
}

TEST_F(TweenSceneTest, PunchSwingsAndSettlesExactlyOnTheStart) {
  struct Case {
    const char* name;
    // Default arguments are lost through a function pointer, so the call below spells out all
    // five.
    TweenRef (*punch)(Transform*, Vec3, float, int, float);
    Vec3 (Transform::*read)() const;
    Vec3 amount;
  };
  const Case cases[] = {
      {"position", DOPunchPosition, &Transform::LocalPosition, {0, 1, 0}},
      {"scale", DOPunchScale, &Transform::LocalScale, {-0.05f, -0.05f, -0.05f}},
      {"rotation", DOPunchRotation, &Transform::LocalEulerAngles, {2, -2, 1.5f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Transform& t = Make(c.name)->transform();
    t.SetLocalPosition({1, 2, 3});
    t.SetLocalScale({1.5f, 1.5f, 1.5f});
    t.SetLocalEulerAngles({5, 180, 20});  // away from 0, where Euler angles wrap to 360
    // Read back through the getter instead of reusing the numbers set above, so start and later
    // samples have the same form.
    const Vec3 start = (t.*c.read)();
    int completes = 0;
    c.punch(&t, c.amount, 0.5f, 10, 1).OnComplete([&] { ++completes; });
    float furthest = 0, pastStart = 0;
    const Vec3 dir = c.amount.Normalized();
    for (int i = 0; i < 32; ++i) {
      engine.Frame(1.0f / 64);
      // Projecting the offset on the punch direction gives one signed distance for all three
      // kinds: positive on the way out, negative once it swings past the start.
      const float along = Vec3::Dot((t.*c.read)() - start, dir);
      furthest = std::max(furthest, along);
      pastStart = std::min(pastStart, along);
    }
    // The tolerance scales with the punch. The scale punch is only about 0.087 long, so a fixed
    // 0.01 would allow an error of more than a tenth.
    EXPECT_NEAR(furthest, c.amount.Length(), 0.01f * c.amount.Length());  // out by the punch
    EXPECT_LT(pastStart, -0.3f * c.amount.Length());                      // and back beyond the start
    ExpectNear((t.*c.read)(), start, 1e-3f);
    EXPECT_EQ(completes, 1);
  }
}

TEST_F(TweenSceneTest, ShakeStaysWithinItsStrengthAndEndsOnTheStart) {
  Transform& t = Make("t")->transform();
  t.SetLocalPosition({4, 5, 6});
  // A strength of 0 on z must leave that axis exactly still, which is why z is compared without a
  // tolerance below.
  const Vec3 strength{1, 0.5f, 0};
  DOShakePosition(&t, 1, strength, 20, 180);
  float moved = 0;
  for (int i = 0; i < 60; ++i) {
    engine.Frame(1.0f / 60);
    const Vec3 d = t.LocalPosition() - Vec3{4, 5, 6};
    EXPECT_LE(std::fabs(d.x), strength.x + 1e-5f);
    EXPECT_LE(std::fabs(d.y), strength.y + 1e-5f);
    EXPECT_EQ(d.z, 0);
    moved = std::max(moved, d.Length());
  }
  // Sixty steps of 1/60 need not add up to exactly 1 in floating point; the extra frame makes sure
  // that the shake has ended.
  Frames(1);
  // A target that never moved would satisfy all the upper bounds, so this demands real movement.
  EXPECT_GT(moved, 0.2f);
  ExpectNear(t.LocalPosition(), {4, 5, 6}, 1e-5f);
  EXPECT_EQ(engine.tweens.ActiveCount(), 0u);

  Transform& r = Make("r")->transform();
  DOShakeRotation(&r, 0.2f, 90, 10, 90);
  DOShakeScale(&r, 0.2f, 0.5f);
  // 0.25 s, just past the 0.2 s of both shakes.
  Frames(2);
  ExpectSameRotation(r.LocalRotation(), Quat::Identity());
  ExpectNear(r.LocalScale(), {1, 1, 1}, 1e-5f);
}

TEST_F(TweenSceneTest, GameTimeScaleAndRealTimeTweens) {
  Transform& a = Make("a")->transform();
  Transform& b = Make("b")->transform();
  engine.time.timeScale = 0.5f;
  DOLocalMoveX(&a, 1, 0.5f);
  DOLocalMoveX(&b, 1, 0.5f).SetUpdate(true);
  int fired = 0;
  engine.tweens.DelayedCall(0.5f, [&] { ++fired; });
  Frames(4);
  // Four frames are 0.5 s of real time but 0.25 s of game time, half of the duration, where
  // out-quad gives 1 - 0.5 * 0.5 = 0.75.
  EXPECT_NEAR(a.LocalPosition().x, 0.75f, 1e-6f);  // half-way in game time, out-quad
  EXPECT_EQ(b.LocalPosition().x, 1);
  EXPECT_EQ(fired, 1);
  engine.time.timeScale = 0;
  Frames(8);
  EXPECT_NEAR(a.LocalPosition().x, 0.75f, 1e-6f);
}

TEST_F(TweenSceneTest, DOKillByTransformGraphicOrObject) {
  GameObject* go = Make("go");
  auto* img = go->AddComponent<Image>();
  Transform& t = go->transform();
  Transform& other = Make("other")->transform();
  int completes = 0;
  auto count = [&] { ++completes; };
  TweenRef move = DOLocalMoveX(&t, 1, 1).OnComplete(count);
  TweenRef fade = DOFade(img, 0, 1).OnComplete(count);
  // The explicit target ties this call to the object, so that killing by object finds it.
  TweenRef linked = engine.tweens.DelayedCall(1, count).SetTarget(go);
  TweenRef elsewhere = DOLocalMoveX(&other, 1, 1);

  // Killing by transform reaches the move alone, although the fade's image sits on the same
  // object. It is not completed, so the counter stays at 0.
  EXPECT_EQ(DOKill(&t), 1);
  EXPECT_FALSE(move.IsActive());
  EXPECT_TRUE(fade.IsActive());
  EXPECT_EQ(DOKill(go, /*complete=*/true), 2);  // the object's own tweens and its components'
  EXPECT_EQ(completes, 2);
  // Killing with completion puts the fade on its end value before dropping it.
  EXPECT_EQ(img->color.a, 0);
  EXPECT_FALSE(linked.IsActive());
  EXPECT_TRUE(elsewhere.IsActive());
  EXPECT_EQ(DOKill(go), 0);
  EXPECT_EQ(DOKill(nullptr), 0);
}

TEST_F(TweenSceneTest, NullTargetsGiveInactiveHandles) {
  // Chained setters have to work on an inactive handle too, so callers need no null check in
  // between.
  TweenRef r = DOMove(nullptr, {1, 1, 1}, 1).SetEase(Ease::OutBack).OnComplete([] {});
  EXPECT_FALSE(r.IsActive());
  EXPECT_FALSE(DOShakePosition(nullptr, 1).IsActive());
  EXPECT_FALSE(DOPunchScale(nullptr, {1, 1, 1}, 1).IsActive());
  EXPECT_FALSE(DOColor(nullptr, Color::White(), 1).IsActive());
  Frames(1);
}

// A destroyed target ends its tweens without callbacks, however the destruction comes.
TEST_F(TweenSceneTest, DestroyedTargetStopsItsTweensSilently) {
  enum class When { BeforeFrame, ByParent, InEarlierCallback, InOwnUpdate, AfterFree };
  for (When when : {When::BeforeFrame, When::ByParent, When::InEarlierCallback, When::InOwnUpdate, When::AfterFree}) {
    SCOPED_TRACE(static_cast<int>(when));
    GameObject* parent = Make("parent");
    GameObject* go = Make("go", &parent->transform());
    // Turns empty once the object is gone. The raw pointer must not be used after the frames
    // below, so later checks go through this handle.
    Ref<GameObject> handle(go);
    int calls = 0;
    // Created before the move tween and due at the same 0.25 s, so it destroys the target earlier
    // in the very update that would have completed the move.
    if (when == When::InEarlierCallback)
      engine.tweens.DelayedCall(0.25f, [handle] {
        if (handle) handle->Destroy();
      });
    TweenRef r = DOLocalMoveX(&go->transform(), 5, 0.25f);
    r.OnComplete([&] { ++calls; });
    // The first update comes at 0.125 s, half-way through, so the object dies from inside its own
    // tween's callback.
    if (when == When::InOwnUpdate)
      r.OnUpdate([handle] {
        if (handle) handle->Destroy();
      });
    TweenRef fade = DOFade(go->AddComponent<Image>(), 0, 0.25f).OnComplete([&] { ++calls; });
    if (when == When::AfterFree) Frames(1);
    if (when == When::BeforeFrame || when == When::AfterFree) go->Destroy();
    if (when == When::ByParent) parent->Destroy();
    // In the two callback cases the destruction has not happened yet, so the handle is rightly
    // still active here and is checked after the frames instead.
    if (when != When::InEarlierCallback && when != When::InOwnUpdate) {
      EXPECT_FALSE(r.IsActive());  // at once, while the object is only being destroyed
    }
    Frames(4);
    EXPECT_FALSE(handle);
    EXPECT_FALSE(r.IsActive());
    EXPECT_FALSE(fade.IsActive());
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(engine.tweens.ActiveCount(), 0u);
    // In the ByParent case the parent was destroyed before those frames, so its raw pointer must
    // not be used again.
    if (when != When::ByParent) parent->Destroy();
    Frames(1);
  }
}

TEST_F(TweenSceneTest, CallbacksMayDestroyTargetsAndStartNewTweens) {
  // The usual chain: each completion starts the next leg; the last destroys the object.
  GameObject* go = Make("go");
  Ref<GameObject> handle(go);
  Transform* t = &go->transform();
  int legs = 0;
  DOLocalMoveY(t, 1, 0.25f).OnComplete([&, t] {
    ++legs;
    // The pointer is captured by value again: a reference would point into the outer callback's
    // own copy, which need not outlive that callback.
    DOLocalMoveY(t, 0, 0.25f).OnComplete([&, t] {
      ++legs;
      t->gameObject()->Destroy();
      DOScale(t, 3, 1);  // made on a dying target: never runs
    });
  });
  // Each leg takes two frames, which leaves the tween made on the dying object time to show itself
  // if it did run.
  Frames(8);
  EXPECT_EQ(legs, 2);
  EXPECT_FALSE(handle);
  EXPECT_EQ(engine.tweens.ActiveCount(), 0u);
}

}  // namespace
}  // namespace qv
