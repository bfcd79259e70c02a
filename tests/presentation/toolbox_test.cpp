// The resource toolbox: templates by path (built once), searches by name, the battle layer.
#include <gtest/gtest.h>

#include "battle/com.h"
#include "platform/log.h"
#include "support/in_game.h"

namespace qv::test {
namespace {

class Toolbox : public InGame {
 protected:
  GameObject* Make(const char* name, GameObject* parent = nullptr) {
    return GameObject::Create(*scene, name, parent ? &parent->transform() : nullptr);
  }
};

TEST_F(Toolbox, GetChildTransformPrefersExactThenLastContainingMatch) {
  // Search order: fig, HeadBand, Head (exact) — the exact one wins.
  GameObject* fig = Make("fig");
  Make("HeadBand", fig);
  GameObject* exact = Make("Head", fig);
  EXPECT_EQ(com->GetChildTransform(&fig->transform(), "Head", true), &exact->transform());

  // Two objects that only contain the name: the later one; descendants of a match are skipped.
  GameObject* fig2 = Make("fig2");
  GameObject* first = Make("HeadTop", fig2);
  GameObject* nested = Make("Head", first);  // below a containing match: not searched
  GameObject* second = Make("BigHead", fig2);
  EXPECT_EQ(com->GetChildTransform(&fig2->transform(), "Head", true), &second->transform());
  // Without isContain nothing stops the descent, and the nested exact match is found.
  EXPECT_EQ(com->GetChildTransform(&fig2->transform(), "Head", false), &nested->transform());

  // name2 fills the fallback only when there is none yet.
  GameObject* fig3 = Make("fig3");
  GameObject* neck = Make("NeckJoint", fig3);
  EXPECT_EQ(com->GetChildTransform(&fig3->transform(), "Head", true, "Neck"), &neck->transform());

  // Inactive objects are searched too.
  GameObject* fig4 = Make("fig4");
  GameObject* hidden = Make("Head", fig4);
  hidden->SetActive(false);
  EXPECT_EQ(com->GetChildTransform(&fig4->transform(), "Head"), &hidden->transform());
  EXPECT_EQ(com->GetChild(&fig4->transform(), "Head"), nullptr);  // GetChild skips inactive ones
}

TEST_F(Toolbox, AddChildBuildsEachTemplateOncePlacesAndNamesTheCopy) {
  int before = com->engine().resources.BuildCount();
  GameObject* parent = Make("parent");
  parent->transform().SetPosition({10, 0, 0});
  GameObject* a = com->AddChild("Effect/EffectLove", &parent->transform(), {1, 2, 3}, {0, 90, 0});
  GameObject* b = com->AddChild("Effect/EffectLove", nullptr);
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(com->engine().resources.BuildCount(), before + 1);
  EXPECT_EQ(a->Name(), "Effect/EffectLove");
  EXPECT_EQ(a->transform().Parent(), &parent->transform());
  EXPECT_NEAR(a->transform().Position().x, 11, 1e-4);
  EXPECT_NEAR(a->transform().EulerAngles().y, 90, 1e-3);
}

TEST_F(Toolbox, MissingPathLogsOnceCachedAndFails) {
  std::vector<std::string> lines;
  LogSink old = SetLogSink([&lines](std::string_view l) { lines.emplace_back(l); });
  EXPECT_EQ(com->AddChild("Effect/NoSuchThing", nullptr), nullptr);
  EXPECT_EQ(com->AddChild("Effect/NoSuchThing", nullptr), nullptr);
  SetLogSink(std::move(old));
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], "L63 AddChildがnullぽい path=Effect/NoSuchThing");
  EXPECT_EQ(com->_resourcesMap.count("Effect/NoSuchThing"), 1u);
}

TEST_F(Toolbox, LayerPathDepthAndCoinImage) {
  GameObject* root = Make("root");
  GameObject* child = Make("child", root);
  GameObject* deep = Make("deep", child);
  com->SetLayer3D(&root->transform());
  EXPECT_EQ(root->Layer(), 10);
  EXPECT_EQ(child->Layer(), 10);
  EXPECT_EQ(deep->Layer(), 0);  // only direct children
  EXPECT_EQ(Com::GetPath(deep), "root/child/deep");
  Make("sibling", root);
  Com::SetHighestDepth(&child->transform());
  EXPECT_EQ(root->transform().GetChild(1)->gameObject(), child);
  GameObject* coin = com->AddImg("Sprite Assets/coin", &root->transform());
  ASSERT_NE(coin, nullptr);
  EXPECT_EQ(coin->Name(), com->_coin2D_prefab->Name());
  EXPECT_TRUE(coin->ActiveSelf());
}

}  // namespace
}  // namespace qv::test
