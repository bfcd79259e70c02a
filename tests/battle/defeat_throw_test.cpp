// The defeat throw as the battle camera shows it: the figure tumbles and stays in the 3D area,
// in front of the backdrop's wall (which would hide it), for at least 0.6 s before it leaves or
// lands, for people, riders, vehicles and bosses alike.
#include <gtest/gtest.h>

#include <cmath>

#include "battle/chara.h"
#include "battle/com.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/bounds.h"
#include "support/in_game.h"

namespace qv::test {
namespace {

TEST(DefeatThrow, TheFigureTumblesInFrameForMoreThanHalfASecond) {
  // Stage 1 and 51: people; 20 and 100: the road roller and other boss rows; 7: whatever
  // the draw gives.
  for (int stage : {1, 7, 20, 51, 100}) {
    SCOPED_TRACE(stage);
    PlayerGame g;
    g.Boot("en", "wait 1\nset charaLv0 int 0\nset stageNo int " + std::to_string(stage) + "\nrestart", 3);
    Com* com = g.com;
    ASSERT_NE(com, nullptr);
    g.game->Run("wait 2.5");  // a boss's warning and entrance
    Chara* e = com->_nowEnemy.get();
    ASSERT_TRUE(e && e->_m);
    // Handles: the figure is destroyed once it has gone, and a pointer would outlive it.
    const Ref<GameObject> figure = e->_m;
    com->DamageEnemy(com->_nowEnemy->_hp + 1, {.isAuto = true});
    ASSERT_TRUE(e->_isDead);
    Camera& cam = *com->_camera3D;
    Vec2 screen = Camera::ScreenSize();
    Rect clip = cam.viewportClip;
    Rect area{screen.x * clip.x, screen.y * clip.y, screen.x * clip.w, screen.y * clip.h};
    // A ragdoll tumbles by its hips, a figure thrown whole by its root.
    const Ref<Transform> spun = e->_hip_t && e->_hip_t->gameObject()->GetComponent<Rigidbody>()
                                    ? e->_hip_t
                                    : Ref<Transform>(&figure->transform());
    Quat start = spun->Rotation();
    // The front face of the wall of the backdrop shown.
    float wall = 1e9f;
    for (int i = 0; i < g.T("Stage")->ChildCount(); ++i) {
      GameObject* b = g.T("Stage")->GetChild(i)->gameObject();
      Box3 wb;
      if (Transform* w = b->ActiveSelf() ? b->transform().Find("Wall") : nullptr;
          w && RenderedBounds(*w->gameObject(), &wb))
        wall = wb.lo.z;
    }
    int inFrame = 0;
    float turned = 0;
    for (int f = 0; f < 180; ++f) {
      g.game->Run("frames 1");
      Box3 box;
      Rect r;
      if (!figure || !spun || !RenderedBounds(*figure, &box) || !ScreenRect(cam, box, &r)) break;
      bool seen = r.x < area.x + area.w && r.x + r.w > area.x && r.y < area.y + area.h && r.y + r.h > area.y &&
                  r.h > area.h * 0.02f;
      // Mostly behind the wall is out of sight too.
      seen = seen && box.Centre().z < wall;
      if (!seen) break;
      ++inFrame;
      Quat q = spun->Rotation();
      float dot = std::fabs(q.x * start.x + q.y * start.y + q.z * start.z + q.w * start.w);
      turned = std::max(turned, 2 * std::acos(std::min(1.0f, dot)) * 57.2958f);
    }
    EXPECT_GE(inFrame, 36) << "frames in the 3D area";
    EXPECT_GE(turned, 90) << "degrees it tumbled while in sight";
  }
}

}  // namespace
}  // namespace qv::test
