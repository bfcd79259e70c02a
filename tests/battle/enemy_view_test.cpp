// The enemy view as a player meets it: a bare driver tap lands where a player taps (on the
// figure, inside the shot area), and the reset before an entrance puts the model back on its
// feet facing the camera, also after a throw and on a big mount.
#include <gtest/gtest.h>

#include "battle/chara.h"
#include "battle/com.h"
#include "battle/stage_data.h"
#include "platform/render/bounds.h"
#include "support/in_game.h"

namespace qv::test {
namespace {

// Stage 1 and 51 stand the figure where the old aim (0.9 above the anchor) was above the head.
TEST(EnemyView, BareTapHitsTheFigureInsideTheShotArea) {
  for (int stage : {1, 51, 7}) {
    SCOPED_TRACE(stage);
    PlayerGame g;
    g.Boot("en", "wait 1\nset charaLv0 int 0\nset stageNo int " + std::to_string(stage) + "\nrestart", 3);
    Com* com = g.com;
    ASSERT_NE(com, nullptr);
    Chara* e = com->_nowEnemy.get();
    ASSERT_TRUE(e && e->_m);
    Box3 box;
    Rect r;
    ASSERT_TRUE(RenderedBounds(*e->_m, &box));
    ASSERT_TRUE(ScreenRect(*com->_camera3D, box, &r));
    EXPECT_EQ(com->LoadLocalInt("stageNo", 0), stage);
    g.game->Run("tap");
    Vec3 p = com->_mousePos;
    EXPECT_GT(p.x, r.x);
    EXPECT_LT(p.x, r.x + r.w);
    EXPECT_GT(p.y, r.y);
    EXPECT_LT(p.y, r.y + r.h);
    EXPECT_GE(p.y, com->_bottom_SE_shoot);
    EXPECT_LE(p.y, com->_top_SE_shoot) << "above the shot area the tap plays no sound";
  }
}

class EnemyViewReset : public InGame {};

TEST_F(EnemyViewReset, StandsTheModelAtItsPlaceFacingTheCamera) {
  Chara* e = com->_nowEnemy.get();
  ASSERT_NE(e, nullptr);
  // A rider on a big mount is composed one unit up; the reset takes that lift away.
  auto rider = std::make_shared<StageData>("human_Satomi", "", "", "", "", "Brown_bear", "", 0, "", "");
  rider->Init();
  com->ComposeEnemyAvatar(rider, 5);
  ASSERT_TRUE(e->_t);
  EXPECT_NEAR(e->_t->LocalPosition().y, -0.05f, 1e-4f);
  // A hit leaves the anchor tilted and a throw turns the model; neither outlives the reset.
  e->transform().SetEulerAngles({-1.5f, 180, 0});
  e->_t->SetLocalEulerAngles({40, 70, -20});
  e->_t->SetLocalPosition({0.3f, 2, 5});
  e->_isDead = true;
  com->CharaReset(e);
  EXPECT_FALSE(e->_isDead);
  EXPECT_EQ(e->_hp, e->_hp_max);
  Vec3 pos = e->_t->LocalPosition();
  EXPECT_NEAR(pos.x, 0, 1e-4f);
  EXPECT_NEAR(pos.y, -1.05f, 1e-4f);
  EXPECT_NEAR(pos.z, 0.2f, 1e-4f);
  Vec3 fwd = e->_t->Forward();  // (0, 180, 0): the figure looks down -z, at the camera
  EXPECT_NEAR(fwd.x, 0, 1e-4f);
  EXPECT_NEAR(fwd.y, 0, 1e-4f);
  EXPECT_NEAR(fwd.z, -1, 1e-4f);
  EXPECT_NEAR(e->_t->Up().y, 1, 1e-4f);
}

}  // namespace
}  // namespace qv::test
