// The feel of a hit: the figure flashes and gets back exactly its own colours, the spark shows
// where the tap landed, a critical hit's camera kick always returns the camera to its own turn,
// and the boss's hit-stop holds the thrown figure only for a moment.
#include <gtest/gtest.h>

#include <vector>

#include "battle/chara.h"
#include "battle/com.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/mesh_renderer.h"
#include "support/in_game.h"

namespace qv::test {
namespace {

class HitFeel : public InGame {
 protected:
  // Without the first team member nothing but these hits touches the enemy.
  void SetUp() override { Boot("en", "wait 1\nset charaLv0 int 0\nrestart", 3); }
  std::vector<Color> Colours() {
    std::vector<Color> out;
    std::vector<MeshRenderer*> rs;
    com->_nowEnemy->_m->GetComponentsInChildren<MeshRenderer>(rs, false);
    for (MeshRenderer* r : rs)
      for (const Material& m : r->materials) out.push_back(m.color);
    return out;
  }
  static float Brightness(const std::vector<Color>& cs) {
    float s = 0;
    for (const Color& c : cs) s += c.r + c.g + c.b;
    return s;
  }
  GameObject* Root(const std::string& name) {
    for (auto& r : scene->Roots())
      if (r->Name() == name && !r->IsDestroying()) return r.get();
    return nullptr;
  }
};

TEST_F(HitFeel, AHitFlashesTheFigureAndItsColoursComeBack) {
  std::vector<Color> own = Colours();
  ASSERT_FALSE(own.empty());
  com->DamageEnemy(1, {.isAuto = true});
  EXPECT_GT(Brightness(Colours()), Brightness(own) * 1.2f);
  com->DamageEnemy(1, {.isAuto = true});  // a flash during a flash
  game->Run("wait 0.3");
  std::vector<Color> after = Colours();
  ASSERT_EQ(after.size(), own.size());
  for (size_t i = 0; i < own.size(); ++i) {
    EXPECT_FLOAT_EQ(after[i].r, own[i].r);
    EXPECT_FLOAT_EQ(after[i].g, own[i].g);
    EXPECT_FLOAT_EQ(after[i].b, own[i].b);
  }
}

TEST_F(HitFeel, TheSparkShowsWhereTheTapLanded) {
  com->_criticalRate = 0;
  game->Run("tap 300 560\nwait 0.5");
  GameObject* spark = Root("Effect/HitSpark");
  ASSERT_NE(spark, nullptr);
  Vec3 p = com->_camera3D->WorldToScreenPoint(spark->transform().Position());
  EXPECT_NEAR(p.x, com->_mousePos.x, 4);
  EXPECT_NEAR(p.y, com->_mousePos.y, 4);
}

TEST_F(HitFeel, CriticalKicksNeverLeaveTheCameraTurned) {
  Transform* cam = com->_camera_t.get();
  Vec3 home = cam->LocalEulerAngles();
  com->_criticalRate = 1;
  for (int i = 0; i < 4; ++i) game->Run("tap\nframes 4");
  game->Run("wait 0.45");
  EXPECT_NE(Root("Effect/HitSparkCritical"), nullptr);
  game->Run("wait 1");
  Vec3 now = cam->LocalEulerAngles();
  EXPECT_NEAR(now.x, home.x, 1e-3f);
  EXPECT_NEAR(now.y, home.y, 1e-3f);
  EXPECT_NEAR(now.z, home.z, 1e-3f);
}

TEST_F(HitFeel, HitStopHoldsTheThrownFigureAMoment) {
  GameObject* m = com->_nowEnemy->_m.get();
  auto* rb = m->AddComponent<Rigidbody>();
  rb->useGravity = false;
  rb->velocity = {0, 0, 10};
  Vec3 start = m->transform().Position();
  com->HitStop(m);
  game->Run("frames 3");
  EXPECT_NEAR((m->transform().Position() - start).Length(), 0, 1e-4f) << "held";
  game->Run("wait 0.2");
  EXPECT_GT(m->transform().Position().z, start.z + 1) << "and then on its way";
}

}  // namespace
}  // namespace qv::test
