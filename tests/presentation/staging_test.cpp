// Staging for the battle camera: every row of the boss table and every catalogue avatar,
// composed as in battle and standing where its entrance ends, shows whole inside the 3D area,
// head and feet, vehicles and mounts included, below the labels at the top of the view, and no
// battle label covers its head; a boss stands larger than the same figure would as an ordinary
// enemy, unless that would not fit; a floating battle text rises beside the face, not over it.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "battle/chara.h"
#include "battle/com.h"
#include "battle/stage_data.h"
#include "content/figure_catalogue.h"
#include "data/boss_looks.h"
#include "platform/render/bounds.h"
#include "platform/render/canvas_fit.h"
#include "presentation/floating_layout.h"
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
    bool inside = r->x >= area.x && r->y >= area.y && r->x + r->w <= area.x + area.w && r->y + r->h <= area.y + area.h;
    for (const Rect& l : com->BattleTopLabels(boss))
      if (r->y + r->h > l.y) {
        ADD_FAILURE() << "the figure's top " << r->y + r->h << " reaches the label above it at " << l.y;
        inside = false;
      }
    Rect head;
    if (!com->EnemyHeadRect(&head)) {
      ADD_FAILURE() << "no head found";
      return false;
    }
    for (const auto& [path, l] : GameUiRects())
      if (Meet(head, l) > 0) {
        ADD_FAILURE() << path << " covers the head";
        inside = false;
      }
    return inside;
  }
  // The share of the smaller rectangle that two screen rectangles have in common.
  static float Meet(const Rect& a, const Rect& b) {
    float ox = std::min(a.x + a.w, b.x + b.w) - std::max(a.x, b.x);
    float oy = std::min(a.y + a.h, b.y + b.h) - std::max(a.y, b.y);
    float smaller = std::min(a.w * a.h, b.w * b.h);
    return ox > 0 && oy > 0 && smaller > 0 ? ox * oy / smaller : 0;
  }
  // Every active label and button of the battle interface, on screen.
  std::vector<std::pair<std::string, Rect>> GameUiRects() {
    std::vector<std::pair<std::string, Rect>> out;
    Transform* ui = T("Canvas/GameUI");
    CanvasFit fit = CanvasFit::OfScreen();
    for (int i = 0; ui && i < ui->ChildCount(); ++i) {
      Transform* t = ui->GetChild(i);
      GameObject* o = t->gameObject();
      if (!o->ActiveInHierarchy() || !t->IsRect() || o->Name() == "Skills") continue;
      if (o->GetComponentInChildren<Text>() || o->GetComponent<Button>() || o->Name() == "HpGauge")
        out.emplace_back(o->Name(), fit.RectToScreen(t->WorldRect()));
    }
    return out;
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

// The hit-point multiplier note starts under the face and rises 180 over it; it takes a path
// beside the head instead, for an ordinary figure and for tall bosses.
TEST_F(Staging, TheMultiplierNoteRisesBesideTheFace) {
  Frames(60);  // the first enemy's entrance done
  for (int row : {0, 1, 17, 47}) {
    SCOPED_TRACE(row ? "boss row " + std::to_string(row) : std::string("the first enemy"));
    if (row) {
      const BossLook& b = kBossLooks[static_cast<size_t>(row - 1)];
      auto sd = std::make_shared<StageData>(b.path, b.motion_path, b.head_path, b.hand_r_wepons, b.hand_l_wepons,
                                            b.body_path, b.hairCol, b.fanneruCount, b.fanneruPath, b.siruetoCol);
      sd->Init();
      Rect r;
      float size;
      StandsInside(sd, true, &r, &size);
      Frames(2);
    }
    GameObject* note = com->AddAnimeMoveTxt("<size=14><color=#FFF>HP</color><color=#FF0>x1.2</size></size>", 0, 100,
                                            180, 3, 0, nullptr, true);
    ASSERT_NE(note, nullptr);
    Ref<GameObject> ref(note);
    auto* path = note->GetComponent<FloatingTextPath>();
    ASSERT_NE(path, nullptr);
    Vec2 half = path->path.half;
    CanvasFit fit = CanvasFit::OfScreen();
    float worst = 0;
    for (int f = 0; f < 170 && ref; f += 10) {
      Rect head;
      ASSERT_TRUE(com->EnemyHeadRect(&head));
      Vec3 c = ref->transform().Position();
      Rect ink = fit.RectToScreen({c.x - half.x, c.y - half.y, 2 * half.x, 2 * half.y});
      worst = std::max(worst, Meet(ink, head));
      Frames(10);
    }
    EXPECT_LE(worst, 0.12f) << "share of the smaller of the note and the head they have in common";
    if (GameObject* g = ref.get()) g->Destroy();
    Frames(1);
  }
}

}  // namespace
}  // namespace qv::test
