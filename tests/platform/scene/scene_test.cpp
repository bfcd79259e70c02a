// Scene graph: handles, deferred destruction, hierarchy and placement, UI rects.
#include <gtest/gtest.h>

#include "platform/engine.h"
#include "platform/scene/scene.h"
#include "platform/ui/graphic.h"
#include "platform/ui/widgets.h"

namespace qv {
namespace {

// Runs the scene graph inside a real engine on a virtual clock. Each test makes its own World,
// which registers and loads an empty "Game" scene, and creates objects straight into that scene.
// Structural changes such as reparenting are checked at once, while Start, Update and the end of a
// destruction need a call to Frame. The scene pointer belongs to the engine, and the clock is
// declared before the engine because the engine's constructor takes it.
struct World {
  VirtualClock clock{0};
  Engine engine{clock, 1};
  Scene* scene;
  World() {
    engine.scenes.Register("Game", [](Scene&) {});
    engine.scenes.Load("Game");
    scene = engine.scenes.Active();
  }
  void Frame() { engine.Frame(1.0f / 60); }
};

// Counts its lifecycle calls through pointers to the test's own ints, so the totals can still be
// read once the component is gone. The pointers start null and are dereferenced unchecked, so they
// must be set before the first frame.
class Counter final : public ComponentOf<Counter> {
 public:
  int* starts = nullptr;
  int* updates = nullptr;
  int* destroyed = nullptr;
  void Start() override { ++*starts; }
  void Update() override { ++*updates; }
  void OnDestroy() override { ++*destroyed; }
  bool WantsUpdate() const override { return true; }
};

TEST(Scene, ComponentLookupByTypeTagFindsClassesAndTheirBases) {
  World w;
  GameObject* o = GameObject::Create(*w.scene, "o");
  Text* text = o->AddComponent<Text>();
  Button* button = o->AddComponent<Button>();
  EXPECT_EQ(o->GetComponent<Graphic>(), text);  // an abstract base finds its derived class
  EXPECT_EQ(o->GetComponent<Text>(), text);
  EXPECT_EQ(o->GetComponent<Image>(), nullptr);  // a sibling class is not a match
  EXPECT_EQ(o->GetComponent<Button>(), button);
  EXPECT_EQ(o->GetComponent<Transform>(), &o->transform());
  EXPECT_EQ(o->GetComponent<Component>(), &o->transform());  // the Transform comes first
  const Component* c = text;
  EXPECT_TRUE(c->Is<Graphic>());
  EXPECT_FALSE(c->Is<Button>());
  EXPECT_EQ(c->As<Text>(), text);
  // Templated searches use the same tags; a component being destroyed is skipped.
  GameObject* child = GameObject::Create(*w.scene, "child", &o->transform());
  Image* image = child->AddComponent<Image>();
  std::vector<Graphic*> graphics;
  o->GetComponentsInChildren<Graphic>(graphics);
  EXPECT_EQ(graphics, (std::vector<Graphic*>{text, image}));
  // No frame runs after this call, so the lookups below show that a component is skipped as soon
  // as it is marked. The search in children then moves on from the text to the child's image.
  o->DestroyComponent(text);
  EXPECT_EQ(o->GetComponent<Graphic>(), nullptr);
  EXPECT_EQ(o->GetComponentInChildren<Graphic>(), image);
}

TEST(Scene, HandleReadsNullOnlyAfterTheFrameEnds) {
  World w;
  GameObject* parent = GameObject::Create(*w.scene, "parent");
  GameObject* child = GameObject::Create(*w.scene, "child", &parent->transform());
  Ref<GameObject> p(parent), c(child);
  // Destroying the parent marks its child as well, though only the parent is named here.
  parent->Destroy();
  // Destruction is deferred: the objects are still there, marked, for the rest of the frame.
  EXPECT_TRUE(p);
  EXPECT_TRUE(child->IsDestroying());
  // The end of this frame completes the destruction, and from then on both handles read null.
  w.Frame();
  EXPECT_FALSE(p);
  EXPECT_FALSE(c);
  // A slot reused by a new object does not revive the old handle.
  GameObject* fresh = GameObject::Create(*w.scene, "fresh");
  EXPECT_FALSE(p);
  EXPECT_EQ(Ref<GameObject>(fresh).get(), fresh);
}

// Five frames in turn: two that update, one with the object inactive, one with the object active
// but the component disabled, and one that completes the destruction. Updates therefore stay at 2
// after the second frame, and neither switch causes a second Start.
TEST(Scene, ComponentsStartOnceUpdateWhileActiveAndAreToldOfDestruction) {
  World w;
  int starts = 0, updates = 0, destroyed = 0;
  GameObject* o = GameObject::Create(*w.scene, "o");
  auto* c = o->AddComponent<Counter>();
  c->starts = &starts, c->updates = &updates, c->destroyed = &destroyed;
  w.Frame();
  w.Frame();
  EXPECT_EQ(starts, 1);
  EXPECT_EQ(updates, 2);
  o->SetActive(false);
  w.Frame();
  EXPECT_EQ(updates, 2);
  o->SetActive(true);
  c->SetEnabled(false);
  w.Frame();
  EXPECT_EQ(updates, 2);
  o->Destroy();
  w.Frame();
  EXPECT_EQ(destroyed, 1);
}

// The pass skips subtrees where every component has started and none updates; work that
// arrives there later by any route (a component added deep down, a subtree moved in, a clone)
// is still started and updated, and what stays keeps updating when a neighbour goes.
TEST(Scene, WorkArrivingUnderQuietSubtreesIsStartedAndUpdated) {
  struct Tally {
    int starts = 0, updates = 0, destroyed = 0;
  };
  Tally added, moved, kept, gone;  // outlive the scene, whose end tells every counter
  World w;
  auto counter = [](GameObject* o, Tally& t) {
    auto* c = o->AddComponent<Counter>();
    c->starts = &t.starts, c->updates = &t.updates, c->destroyed = &t.destroyed;
    return c;
  };
  GameObject* a = GameObject::Create(*w.scene, "a");
  GameObject* deep =
      GameObject::Create(*w.scene, "deep", &GameObject::Create(*w.scene, "mid", &a->transform())->transform());
  deep->AddComponent<Image>();
  GameObject* b = GameObject::Create(*w.scene, "b");
  GameObject* mover = GameObject::Create(*w.scene, "mover", &b->transform());
  counter(mover, moved);
  w.Frame();  // everything under a has started: a is quiet now
  counter(deep, added);
  mover->transform().SetParent(&deep->transform());
  mover->Clone(*w.scene, &deep->transform());  // the copy counts into the same tally
  counter(deep, kept);
  Counter* leaving = counter(deep, gone);
  w.Frame();
  deep->DestroyComponent(leaving);
  w.Frame();
  w.Frame();
  EXPECT_EQ(added.starts, 1);
  EXPECT_EQ(added.updates, 3);
  EXPECT_EQ(moved.starts, 2);
  EXPECT_EQ(moved.updates, 1 + 3 + 3);  // one frame under b, then three under a, and the copy's three
  EXPECT_EQ(kept.updates, 3);
  EXPECT_EQ(gone.updates, 1);
  EXPECT_EQ(gone.destroyed, 1);
}

TEST(Scene, FindByPathAndActivityInHierarchy) {
  World w;
  GameObject* a = GameObject::Create(*w.scene, "a");
  GameObject* b = GameObject::Create(*w.scene, "b", &a->transform());
  GameObject* c = GameObject::Create(*w.scene, "c", &b->transform());
  EXPECT_EQ(w.scene->Find("a/b/c"), c);
  EXPECT_EQ(w.scene->Find("a/x"), nullptr);
  // Switching b off leaves c's own flag alone; c is inactive in the hierarchy only through its
  // parent.
  b->SetActive(false);
  EXPECT_TRUE(c->ActiveSelf());
  EXPECT_FALSE(c->ActiveInHierarchy());
  EXPECT_EQ(w.scene->Find("a/b/c"), c);  // paths find inactive objects too
}

TEST(Scene, ReparentingKeepsWorldPlacement) {
  World w;
  GameObject* a = GameObject::Create(*w.scene, "a");
  a->transform().SetPosition({1, 2, 3});
  a->transform().SetLocalScale({2, 2, 2});
  a->transform().SetEulerAngles({0, 90, 0});
  GameObject* b = GameObject::Create(*w.scene, "b");
  b->transform().SetPosition({5, 0, 0});
  // Passing true keeps the world placement, so the local values are worked out anew: under a
  // parent scaled by 2, b needs a local scale of 0.5 to keep its world scale of 1.
  b->transform().SetParent(&a->transform(), true);
  Vec3 p = b->transform().Position();
  EXPECT_NEAR(p.x, 5, 1e-4);
  EXPECT_NEAR(p.y, 0, 1e-4);
  EXPECT_NEAR(p.z, 0, 1e-4);
  EXPECT_NEAR(b->transform().LossyScale().x, 1, 1e-5);
  // Local placement counts in the parent's rotated, scaled frame.
  b->transform().SetLocalPosition({0, 0, 1});
  // The parent's scale makes (0, 0, 1) into (0, 0, 2), its 90 degree turn about y swings that to
  // (2, 0, 0), and adding its position (1, 2, 3) gives (3, 2, 3).
  p = b->transform().Position();
  EXPECT_NEAR(p.x, 3, 1e-4);
  EXPECT_NEAR(p.z, 3, 1e-4);
  // A parent cannot become its own descendant's child.
  a->transform().SetParent(&b->transform(), true);
  // The refused call leaves a as it was, a root.
  EXPECT_EQ(a->transform().Parent(), nullptr);
}

TEST(Scene, SiblingOrderMovesToTheEnd) {
  World w;
  GameObject* p = GameObject::Create(*w.scene, "p");
  GameObject* x = GameObject::Create(*w.scene, "x", &p->transform());
  GameObject::Create(*w.scene, "y", &p->transform());
  // x starts at index 0 and y at 1; moving x to the end shifts y down to 0.
  x->transform().SetAsLastSibling();
  EXPECT_EQ(p->transform().GetChild(1)->gameObject(), x);
  EXPECT_EQ(x->transform().GetSiblingIndex(), 1);
}

TEST(Scene, RectAnchorsPlaceChildrenInCanvasSpace) {
  World w;
  GameObject* canvas = GameObject::Create(*w.scene, "Canvas");
  canvas->transform().MakeRect();
  canvas->transform().Rect().sizeDelta = {750, 1334};
  // Half of 750 by 1334, which puts the canvas's lower left corner at the origin.
  canvas->transform().SetLocalPosition({375, 667, 0});
  GameObject* header = GameObject::Create(*w.scene, "Header", &canvas->transform());
  Transform& h = header->transform();
  h.MakeRect();
  // Both anchors at one point, the middle of the parent's top edge, here (375, 1334). The offset
  // of -55 puts the header's centre at y 1279, and half its height of 110 takes its lower edge to
  // 1224.
  h.Rect().anchorMin = h.Rect().anchorMax = {0.5f, 1};
  h.Rect().anchoredPosition = {0, -55};
  h.Rect().sizeDelta = {750, 110};
  qv::Rect r = h.WorldRect();
  EXPECT_NEAR(r.x, 0, 1e-3);
  EXPECT_NEAR(r.y, 1334 - 110, 1e-3);
  EXPECT_NEAR(r.w, 750, 1e-3);
  // Local position and anchored position are two views of one placement.
  h.SetLocalPosition({10, 600, 0});
  EXPECT_NEAR(h.AnchoredPosition().x, 10, 1e-3);
  // Local position counts from the parent's centre and the anchor lies 667 above it, so a local y
  // of 600 is 67 below the anchor.
  EXPECT_NEAR(h.AnchoredPosition().y, 600 - 667, 1e-3);
  // Stretched rects follow their parent's size.
  GameObject* fill = GameObject::Create(*w.scene, "Fill", &h);
  fill->transform().StretchToParent();
  EXPECT_NEAR(fill->transform().RectSize().x, 750, 1e-3);
  EXPECT_NEAR(fill->transform().RectSize().y, 110, 1e-3);
}

TEST(Scene, CloneCopiesComponentsChildrenAndActivity) {
  World w;
  GameObject* t = GameObject::Create(*w.scene, "tmpl");
  t->AddComponent<Image>()->sprite = "icon";
  GameObject* ch = GameObject::Create(*w.scene, "child", &t->transform());
  ch->SetActive(false);
  // A null parent makes the copy a root of the scene.
  GameObject* copy = t->Clone(*w.scene, nullptr);
  ASSERT_NE(copy, t);
  EXPECT_EQ(copy->GetComponent<Image>()->sprite, "icon");
  ASSERT_NE(copy->transform().Find("child"), nullptr);
  EXPECT_FALSE(copy->transform().Find("child")->gameObject()->ActiveSelf());
  // The copy must own a separate Image, or editing one object would change the other.
  EXPECT_NE(copy->GetComponent<Image>(), t->GetComponent<Image>());
}

}  // namespace
}  // namespace qv

namespace qv {
namespace {

// A load may wait for a time: the scene on show stays whole until then (the boot scene's least
// time on screen), and the switch comes on the first frame at or after it.
TEST(SceneManager, AnAsyncLoadSwitchesOneFrameLaterAndNotBeforeItsTime) {
  struct Case {
    double notBefore;
    int framesShown;  // frames the old scene still starts with after the request
  };
  for (const Case& c : {Case{0, 1}, Case{0.5, 30}}) {
    SCOPED_TRACE(c.notBefore);
    World w;
    w.engine.scenes.Register("Next", [](Scene& s) { GameObject::Create(s, "NextRoot"); });
    ASSERT_TRUE(w.engine.scenes.LoadAsync("Next", w.engine.time.unscaledTime + c.notBefore));
    int frames = 0;
    while (!w.engine.scenes.Active()->Find("NextRoot") && frames < 100) {
      w.Frame();
      ++frames;
    }
    EXPECT_NEAR(frames, c.framesShown + 1, 1);
  }
  World w;
  EXPECT_FALSE(w.engine.scenes.LoadAsync("NoSuchScene", 0));
}

}  // namespace
}  // namespace qv
