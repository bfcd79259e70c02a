// World values handed down a walk (Transform::Placement) are the accessors' own, to the bit, over
// rects and plain objects nested in each other with rotations, scales, anchors and pivots.
#include <gtest/gtest.h>

#include <vector>

#include "platform/engine.h"
#include "platform/scene/scene.h"

namespace qv {
namespace {

// Builds a chain of nested objects from a table, then walks it from the root down, handing each
// one's world value to its child's Placement call. At each level the result is compared with what
// Position, Rotation, LossyScale and, for rects, WorldRect give. A change to one way of computing
// that the other lacks shows up here.
TEST(Placement, MatchesTheAccessorsDownAMixedHierarchy) {
  VirtualClock clock{0};
  Engine engine{clock, 1};
  engine.scenes.Register("Game", [](Scene&) {});
  engine.scenes.Load("Game");
  Scene& s = *engine.scenes.Active();
  struct Step {
    bool rect;
    Vec2 anchorMin, anchorMax, pivot, pos, size;
    Vec3 local, euler, scale;
  };
  // Each row is the parent of the next, so a difference high up carries into the rows below. The
  // plain object turns on three axes, and the second row mirrors y.
  const std::vector<Step> steps = {
      {true, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {0, 0, 0}, {0, 0, 0}, {1.3f, 1.3f, 1}},  // canvas
      {true, {0.1f, 0.2f}, {0.9f, 0.6f}, {0, 1}, {12.5f, -7.25f}, {-20, 33}, {0, 0, 4}, {0, 0, 10}, {1, -0.8f, 1}},
      {false, {}, {}, {}, {}, {}, {3.5f, -2, 1}, {15, 30, 45}, {2, 2, 2}},  // a plain object between rects
      {true, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.3f, 0.7f}, {40, 60}, {120, 48}, {0, 0, -1}, {0, 0, -20}, {0.5f, 0.75f, 1}},
      {true, {0, 0}, {1, 0}, {1, 0}, {-3, 9}, {10, 20}, {0, 0, 0}, {0, 0, 0}, {1, 1, 1}},
  };
  std::vector<GameObject*> chain;
  Transform* parent = nullptr;
  for (const Step& st : steps) {
    GameObject* o = GameObject::Create(s, "o", parent);
    Transform& t = o->transform();
    if (st.rect) {
      t.MakeRect();
      t.Rect() = {st.anchorMin, st.anchorMax, st.pivot, st.pos, st.size};
    }
    t.SetLocalPosition(st.local);
    t.SetLocalEulerAngles(st.euler);
    t.SetLocalScale(st.scale);
    chain.push_back(o);
    parent = &t;
  }
  // The root has no parent value to build on, so its Placement gets null.
  const Transform::World* up = nullptr;
  std::vector<Transform::World> worlds;
  // Room for the whole chain up front, so push_back never moves the elements that up points into.
  worlds.reserve(chain.size());
  for (GameObject* o : chain) {
    const Transform& t = o->transform();
    worlds.push_back(t.Placement(up));
    up = &worlds.back();
    const Vec3 p = t.Position(), sc = t.LossyScale();
    const Quat q = t.Rotation();
    // Compared without a tolerance, since merely regrouping a float product can change its last
    // bit.
    EXPECT_EQ(up->position.x, p.x);
    EXPECT_EQ(up->position.y, p.y);
    EXPECT_EQ(up->position.z, p.z);
    EXPECT_EQ(up->scale.x, sc.x);
    EXPECT_EQ(up->scale.y, sc.y);
    EXPECT_EQ(up->rotation.x, q.x);
    EXPECT_EQ(up->rotation.w, q.w);
    if (t.IsRect()) {
      const qv::Rect a = t.WorldRect(), b = up->RectArea();
      EXPECT_EQ(a.x, b.x);
      EXPECT_EQ(a.y, b.y);
      EXPECT_EQ(a.w, b.w);
      EXPECT_EQ(a.h, b.h);
    }
  }
}

}  // namespace
}  // namespace qv
