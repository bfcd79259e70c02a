// Staging for the battle camera: every row of the boss table and every catalogue avatar,
// composed as in battle and standing where its entrance ends, shows whole inside the 3D area,
// head and feet, vehicles and mounts included; a boss stands larger than the same figure would
// as an ordinary enemy, unless that would not fit.
#include <gtest/gtest.h>

#include "battle/chara.h"
#include "battle/com.h"
#include "battle/stage_data.h"
#include "content/figure_catalogue.h"
#include "data/boss_looks.h"
#include "platform/render/bounds.h"
#include "support/in_game.h"

namespace qv::test {
namespace {

class Staging : public InGame {
 protected:
  // Composes `record`, resets the view and stands it where the entrance ends; the screen
  // rectangle of all it draws, and whether that lies in the 3D area.
  bool StandsInside(std::shared_ptr<StageData> record, bool boss, Rect* r, float* size) {
    com->_isBoss = boss;
    com->ComposeEnemyAvatar(std::move(record), 500);
    Chara* e = com->_nowEnemy.get();
    com->CharaReset(e);
    e->transform().SetPosition({0, -1, e->_posHosei_z + 0.5f});
    e->transform().SetEulerAngles({0, 180, 0});
    e->transform().SetLocalScale(Vec3::One());
    Box3 box;
    if (!e->_m || !RenderedBounds(*e->_m, &box) || !ScreenRect(*com->_camera3D, box, r)) return false;
    *size = e->_m->transform().LocalScale().x / e->_scale;  // the staging's factor
    Vec2 screen = Camera::ScreenSize();
    Rect c = com->_camera3D->viewportClip;
    Rect area{screen.x * c.x, screen.y * c.y, screen.x * c.w, screen.y * c.h};
    return r->x >= area.x && r->y >= area.y && r->x + r->w <= area.x + area.w && r->y + r->h <= area.y + area.h;
  }
};

TEST_F(Staging, EveryBossRowStandsWholeInTheBattleView) {
  for (size_t i = 0; i < kBossLooks.size(); ++i) {
    const BossLook& b = kBossLooks[i];
    auto sd = std::make_shared<StageData>(b.path, b.motion_path, b.head_path, b.hand_r_wepons, b.hand_l_wepons,
                                          b.body_path, b.hairCol, b.fanneruCount, b.fanneruPath, b.siruetoCol);
    sd->Init();
    Rect r;
    float size = 0;
    EXPECT_TRUE(StandsInside(sd, true, &r, &size))
        << "row " << i + 1 << " " << b.path << " at " << r.x << "," << r.y << " " << r.w << "x" << r.h;
  }
}

TEST_F(Staging, EveryCatalogueAvatarStandsWholeAndBossesStandLarger) {
  int larger = 0;
  for (const std::string& name : Figures().avatars) {
    SCOPED_TRACE(name);
    auto sd = std::make_shared<StageData>(name, "", "", "", "", "", "", 0, "", "");
    sd->Init();
    Rect r, rb;
    float size = 0, bossSize = 0;
    EXPECT_TRUE(StandsInside(sd, false, &r, &size)) << r.x << "," << r.y << " " << r.w << "x" << r.h;
    EXPECT_TRUE(StandsInside(sd, true, &rb, &bossSize)) << rb.x << "," << rb.y << " " << rb.w << "x" << rb.h;
    EXPECT_LE(size, 1.0f) << "an ordinary enemy is never enlarged";
    EXPECT_GE(bossSize, size * 0.999f);
    larger += bossSize > size * 1.1f;
  }
  EXPECT_GT(larger, static_cast<int>(Figures().avatars.size()) / 2) << "most bosses stand larger";
}

}  // namespace
}  // namespace qv::test
