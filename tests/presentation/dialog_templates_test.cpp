// The dialog templates carry every child the dialog kit and its callers look up by name.
#include <gtest/gtest.h>

#include "data/shop_table.h"
#include "support/in_game.h"

namespace qv::test {
namespace {

using DialogTemplates = InGame;

TEST_F(DialogTemplates, EveryNamedChildExists) {
  struct Case {
    const char* path;
    std::vector<std::string> children;
  } cases[] = {
      {"Dialog",
       {"Imgs",
        "ImgTakaraInfo",
        "Stars",
        "Stars/Star1",
        "Stars/Star2",
        "Stars/Star3",
        "Stars/Star4",
        "Stars/Star5",
        "Txt",
        "BtnOK",
        "BtnOK/BtnImg_OK",
        "BtnOK/BtnImg_GET",
        "BtnAllOK",
        "Imgs/Img_gem",
        "Imgs/Img_mugen",
        "Imgs/Img_goldenEgg",
        "Imgs/Img_flag",
        "Imgs/Img_pien",
        "Imgs/Img_status",
        "Imgs/Img_hitRate",
        "Imgs/Img_goldResume",
        "Imgs/Img_resumeCoinRate",
        "Imgs/Img_question",
        "Imgs/Img_ranking",
        "Imgs/Img_takara1",
        "Imgs/Img_takara2",
        "Imgs/Img_takara3",
        "Imgs/Img_takara4",
        "Imgs/Img_takara5"}},
      {"Dialog2",
       {"Imgs", "Imgs/ImgPien", "Imgs/ImgCoin", "Imgs/ImgTakara", "Imgs/Img_lock", "Imgs/Img_shop", "Imgs/Star5", "Txt",
        "Txt2", "BtnOK", "BtnMovie", "BtnMovie/Txt_jp", "BtnMovie/Txt_en", "BtnCancel"}},
      {"DialogPanelInput", {"Txt", "inputField", "BtnOK", "BtnCancel"}},
  };
  for (const Case& c : cases) {
    // Each template is instantiated without a parent, and the child paths are then resolved from
    // its own root.
    GameObject* t = com->AddChild(c.path, nullptr);
    // Stops the test here, since the child lookups dereference t.
    ASSERT_NE(t, nullptr) << c.path;
    for (const std::string& child : c.children)
      EXPECT_NE(t->transform().Find(child), nullptr) << c.path << "/" << child;
    t->Destroy();
  }
  // The force-front dialog has the message dialog's layout and draws above it.
  GameObject* a = com->AddChild("Dialog", nullptr);
  GameObject* b = com->AddChild("DialogForceFront", nullptr);
  EXPECT_GT(b->GetComponent<Canvas>()->sortingOrder, a->GetComponent<Canvas>()->sortingOrder);
  std::vector<Transform*> ta, tb;
  // The true argument includes inactive children. Without it, parts that start hidden would drop
  // out of the comparison.
  a->GetComponentsInChildren<Transform>(ta, true);
  b->GetComponentsInChildren<Transform>(tb, true);
  // The sizes must match before the loop, which indexes tb by the length of ta.
  ASSERT_EQ(ta.size(), tb.size());
  // Index 0 is the dialog root itself, whose name differs between the two, so the comparison
  // starts at 1. The names must also come in the same order.
  for (size_t i = 1; i < ta.size(); ++i) EXPECT_EQ(ta[i]->gameObject()->Name(), tb[i]->gameObject()->Name());
  // This finds the instance made above as a, which has not been destroyed.
  EXPECT_NE(Find("Dialog/BtnOK")->GetComponent<Button>(), nullptr);
}

// The picture name is built from the row key as Img_ plus key, so a new row in kShopRows needs a
// child of that name in the Dialog template.
TEST_F(DialogTemplates, EveryShopItemHasItsResultPicture) {
  GameObject* d = com->AddChild("Dialog", nullptr);
  for (const ShopRow& row : kShopRows)
    EXPECT_NE(d->transform().Find(std::string("Imgs/Img_") + row.key), nullptr) << row.key;
}

}  // namespace
}  // namespace qv::test
