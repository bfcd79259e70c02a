// Figures in the running game: every catalogue name has a template, compositions from enemy
// records put the right pieces under the right anchors, the motion loop and its generation
// counter, expressions, the reset before an entrance, and the defeat that switches the movers
// off and throws the ragdoll.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <functional>
#include <limits>
#include <set>
#include <span>

#include "battle/chara.h"
#include "content/components/tween_components.h"
#include "content/figure_catalogue.h"
#include "content/motion_clips.h"
#include "core/format.h"
#include "data/boss_looks.h"
#include "data/enemy_names.h"
#include "data/motion_names.h"
#include "platform/anim/animation.h"
#include "platform/anim/blend_shapes.h"
#include "platform/engine.h"
#include "platform/physics/joint.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/mesh_renderer.h"
#include "platform/resources/resources.h"
#include "presentation/ragdoll.h"
#include "support/in_game.h"

namespace qv::test {
namespace {

// A figure recipe in which everything but the path has a default, so a test names only the pieces
// it is about. Designated initializers must follow the declaration order, so reordering these
// fields breaks the callers.
struct Look {
  const char *path, *motions = "", *head = "", *right = "", *left = "", *body = "", *hair = "";
  int fanneru = 0;
  const char *fanneruPath = "", *silhouette = "";
};

class Figures : public InGame {
 protected:
  // Composes a record on the enemy as the next enemy would get it, and lets a frame pass.
  Chara* Compose(const Look& l, bool takara = false, int64_t stage = 50) {
    // The arguments are positional and most are strings, so swapping two of them would still
    // compile and put a piece in the wrong place.
    auto sd = std::make_shared<StageData>(l.path, l.motions, l.head, l.right, l.left, l.body, l.hair, l.fanneru,
                                          l.fanneruPath, l.silhouette);
    sd->Init();
    // The treasure flag is not a constructor argument, so it is set by hand, before the avatar is
    // composed from the record.
    sd->_isTakara = takara;
    ++com->_ResetRandomMotionCount;  // as the next enemy does: the running motion loop ends
    com->ComposeEnemyAvatar(sd, stage);
    com->CharaReset(com->_nowEnemy.get());
    Frames(2);
    return com->_nowEnemy.get();
  }
  // Reads the current model on every call. A pointer kept from before a Compose may belong to the
  // previous figure.
  Transform* Model() { return com->_nowEnemy->_t.get(); }
  Transform* Bone(const std::string& name) { return com->GetChild(Model(), name); }
  // Looks at direct children only, so a piece hanging from the wrong bone is not found. Objects
  // already marked for destruction are skipped, since they can linger under the bone for a while.
  static bool HasChild(Transform* t, const std::string& name) {
    // A missing bone counts as not having the child, so the test fails with a message instead of
    // crashing.
    if (!t) return false;
    for (int i = 0; i < t->ChildCount(); ++i)
      if (t->GetChild(i)->gameObject()->Name() == name && !t->GetChild(i)->gameObject()->IsDestroying()) return true;
    return false;
  }
  // Collects the colours of materials whose name contains the given text. An empty text matches
  // every material, which the silhouette check uses.
  std::vector<Color> MaterialColours(const char* containing) {
    std::vector<MeshRenderer*> rs;
    Model()->gameObject()->GetComponentsInChildren<MeshRenderer>(rs, true);
    std::vector<Color> out;
    for (MeshRenderer* r : rs)
      for (Material& m : r->materials)
        if (m.name.find(containing) != std::string::npos) out.push_back(m.color);
    return out;
  }
};

TEST_F(Figures, EveryCatalogueNameHasATemplate) {
  const FigureCatalogue& f = qv::Figures();
  struct List {
    const char* folder;
    const std::vector<std::string>* names;
  };
  const List lists[] = {{"Avatar/", &f.avatars}, {"Gem/", &f.gems},      {"Head/", &f.heads},
                        {"Body/", &f.bodies},    {"Wepon/", &f.weapons}, {"Fanneru/", &f.orbiters}};
  Resources& res = com->engine().resources;
  size_t total = 0;
  for (const List& l : lists) {
    EXPECT_FALSE(l.names->empty()) << l.folder;
    for (const std::string& n : *l.names) {
      GameObject* t = res.Load(l.folder + n);
      EXPECT_NE(t, nullptr) << "no template for " << l.folder << n;
      // Goes on to the next name, so one run reports every missing template.
      if (!t) continue;
      std::vector<MeshRenderer*> rs;
      t->GetComponentsInChildren<MeshRenderer>(rs, true);
      EXPECT_GE(rs.size(), 2u) << l.folder << n << " draws almost nothing";
      ++total;
    }
  }
  for (const char* p : {"Takara/Chest_0003", "Prefab/CutterKnife"}) EXPECT_NE(res.Load(p), nullptr) << p;
  // Every weapon of both lists and every boss-table name is in the catalogue.
  for (auto n : _weponBossArray) EXPECT_NE(std::find(f.weapons.begin(), f.weapons.end(), n), f.weapons.end()) << n;
  for (auto n : _weponZakoArray) EXPECT_NE(std::find(f.weapons.begin(), f.weapons.end(), n), f.weapons.end()) << n;
  for (auto n : _zakoPathArray) EXPECT_NE(std::find(f.avatars.begin(), f.avatars.end(), n), f.avatars.end()) << n;
  // A lower bound on the templates that really loaded, so a catalogue that lost most of its names
  // cannot pass.
  EXPECT_GT(total, 200u);
}

TEST_F(Figures, TheNamedPiecesThePartsSearchForAreThere) {
  Resources& res = com->engine().resources;
  struct Case {
    const char *path, *child;
  };
  const Case cases[] = {{"Wepon/SchoolChair", "school_chair_body"},       {"Wepon/SchoolDesk", "school_desk_body"},
                        {"Wepon/SchoolDesk_gold", "school_desk_body"},    {"Wepon/Tempura_wepon", "Tempura_body"},
                        {"Avatar/human_Satomi", "J_Bip_R_Hand"},          {"Avatar/human_Satomi", "J_Bip_L_Hand"},
                        {"Avatar/human_Satomi", "J_Bip_C_Neck"},          {"Avatar/human_Satomi", "Face"},
                        {"Avatar/human_m01_blazer_000_l", "J_Bip_C_Head"}};
  // GetChild is given a bare name and must find it at any depth, for a held object's body as well
  // as for a bone.
  for (const Case& c : cases) {
    GameObject* t = res.Load(c.path);
    ASSERT_NE(t, nullptr) << c.path;
    EXPECT_NE(com->GetChild(&t->transform(), c.child), nullptr) << c.path << " has no " << c.child;
  }
  GameObject* satomi = res.Load("Avatar/human_Satomi");
  // Unlike the name search above, Find takes a path from the root. Every bone on the way must
  // exist and be nested in exactly this order.
  EXPECT_NE(
      satomi->transform().Find("Root/J_Bip_C_Hips/J_Bip_C_Spine/J_Bip_C_Chest/J_Bip_C_UpperChest/J_Bip_R_Shoulder/"
                               "J_Bip_R_UpperArm/J_Bip_R_LowerArm/J_Bip_R_Hand"),
      nullptr);
}

// Every motion name the battle can ask for, once each.
std::set<std::string> AllMotionNames() {
  std::set<std::string> names;
  for (auto list :
       {std::span<const std::string_view>(_zakoMotions), std::span<const std::string_view>(_bossMotions),
        std::span<const std::string_view>(_bossWinMotions), std::span<const std::string_view>(_swordMotions),
        std::span<const std::string_view>(_attackMotions)})
    for (auto n : list) names.emplace(n);
  return names;
}

TEST_F(Figures, EveryMotionNamePlaysAClipOfItsOwn) {
  const std::set<std::string> names = AllMotionNames();
  GameObject* satomi = com->engine().resources.Load("Avatar/human_Satomi");
  std::map<std::string, std::string> byShape;  // the keyframes as text -> the first name that had them
  for (const std::string& n : names) {
    auto c = MotionClip(n);
    ASSERT_NE(c, nullptr) << n;
    EXPECT_EQ(c->name, n);
    EXPECT_GT(c->length, 0.2f) << n;
    EXPECT_GE(c->tracks.size(), 2u) << n << " moves hardly anything";
    std::string shape;
    for (const BoneTrack& t : c->tracks) {
      EXPECT_NE(com->GetChild(&satomi->transform(), t.bone), nullptr) << n << " moves a bone figures lack: " << t.bone;
      shape += t.bone;
      for (const AnimKey& k : t.keys)
        shape += std::to_string(k.t) + std::to_string(k.euler.x + 3 * k.euler.y + 7 * k.euler.z);
    }
    for (const AnimKey& k : c->rootOffset) shape += std::to_string(k.euler.y);
    auto [it, fresh] = byShape.emplace(shape, n);
    EXPECT_TRUE(fresh) << n << " plays the same clip as " << it->second;
  }
  // The loop's library and the victory dances hold every name once.
  EXPECT_EQ(com->_animeArray.size() + 0, MotionLibrary().size());
  EXPECT_NE(com->GetAnimationFromPath("motionballet"), nullptr);
  EXPECT_NE(com->GetAnimationFromPath("AZ_19_bugiwugi"), nullptr);  // a victory dance only
  EXPECT_EQ(com->GetAnimationFromPath("no_such_motion"), nullptr);
}

// Motion names that mean one move, each exported from a second rig or spelt twice; they may
// look alike.
const std::pair<const char*, const char*> kSameMove[] = {{"jojo", "MotionJojo"},
                                                         {"motionyogafly", "MotionYogaFly"},
                                                         {"f02_guard_20", "f02@f02_guard_20"},
                                                         {"f02_jump_20", "f02@f02_jump_20"},
                                                         {"f02_kamae_20", "f02@f02_kamae_20"},
                                                         {"Z_Attack", "Zombie@Z_Attack"},
                                                         {"mummy", "WalkMammy"},
                                                         {"1H-RH@Attack01", "RightHand@Attack01"}};

// A motion sampled for comparing: at 32 even moments of its cycle (each clip by its own length),
// the rotation of every bone of the rig, as played and mirrored (a move done with the other hand
// is the same move), and which bones it moves.
struct Sampled {
  static constexpr int kSamples = 32;
  std::vector<std::array<Quat, kSamples>> played, mirrored;  // per bone of `bones`
  std::vector<bool> moves;
};

std::string OtherSide(std::string bone) {
  if (size_t at = bone.find("_L_"); at != std::string::npos) bone[at + 1] = 'R';
  else if (size_t at2 = bone.find("_R_"); at2 != std::string::npos) bone[at2 + 1] = 'L';
  return bone;
}

Sampled Sample(const AnimClip& c, const std::vector<std::string>& bones) {
  Sampled out;
  auto at = [&](const std::string& bone, int i, bool mirror) {
    for (const BoneTrack& t : c.tracks)
      if (t.bone == bone) {
        Vec3 e = Animation::Sample(t.keys, (static_cast<float>(i) + 0.5f) / Sampled::kSamples * c.length);
        return Quat::FromEuler(mirror ? Vec3{e.x, -e.y, -e.z} : e);
      }
    return Quat::Identity();
  };
  for (const std::string& bone : bones) {
    std::array<Quat, Sampled::kSamples> p{}, m{};
    for (int i = 0; i < Sampled::kSamples; ++i) p[i] = at(bone, i, false), m[i] = at(OtherSide(bone), i, true);
    out.played.push_back(p);
    out.mirrored.push_back(m);
    bool moved = false;
    for (const BoneTrack& t : c.tracks) moved = moved || t.bone == bone || t.bone == OtherSide(bone);
    out.moves.push_back(moved);
  }
  return out;
}

// How far apart two motions look: the mean angle between their poses over the bones either
// moves and over their cycles; the smaller of that and the same against the other's mirror image.
float MotionDistance(const Sampled& a, const Sampled& b) {
  float best = 1e9f;
  for (bool mirror : {false, true}) {
    double sum = 0;
    int n = 0;
    for (size_t k = 0; k < a.played.size(); ++k) {
      if (!a.moves[k] && !b.moves[k]) continue;
      const auto& qb = mirror ? b.mirrored[k] : b.played[k];
      for (int i = 0; i < Sampled::kSamples; ++i) {
        Quat p = a.played[k][i], q = qb[i];
        float dot = std::fabs(p.x * q.x + p.y * q.y + p.z * q.z + p.w * q.w);
        sum += 2 * std::acos(std::min(1.0f, dot)) * 57.29578f;
        ++n;
      }
    }
    best = std::min(best, static_cast<float>(sum / std::max(n, 1)));
  }
  return best;
}

TEST_F(Figures, AnyTwoMotionNamesAreDifferentMovesUnlessTheyMeanTheSame) {
  const std::set<std::string> names = AllMotionNames();
  std::vector<std::shared_ptr<const AnimClip>> clips;
  std::set<std::string> boneSet;
  for (const std::string& n : names) {
    clips.push_back(MotionClip(n));
    for (const BoneTrack& t : clips.back()->tracks) boneSet.insert(t.bone), boneSet.insert(OtherSide(t.bone));
  }
  const std::vector<std::string> bones(boneSet.begin(), boneSet.end());
  std::vector<Sampled> sampled;
  for (const auto& c : clips) sampled.push_back(Sample(*c, bones));
  auto same = [](const std::string& a, const std::string& b) {
    for (auto [x, y] : kSameMove)
      if ((a == x && b == y) || (a == y && b == x)) return true;
    return false;
  };
  int close = 0;
  for (size_t i = 0; i < clips.size(); ++i)
    for (size_t j = i + 1; j < clips.size(); ++j) {
      if (same(clips[i]->name, clips[j]->name)) continue;
      float d = MotionDistance(sampled[i], sampled[j]);
      if (d < 15) ++close;
      EXPECT_GE(d, 15) << clips[i]->name << " and " << clips[j]->name << " look like one move";
    }
  EXPECT_EQ(close, 0);
}

TEST_F(Figures, CompositionPutsEachPieceUnderItsAnchor) {
  Compose(
      {.path = "human_Satomi", .head = "Syobon", .right = "Katana", .left = "Negi", .body = "Tiger", .hair = "FF0000"});
  EXPECT_EQ(Model()->gameObject()->Name(), "Avatar/human_Satomi");
  // An attached piece keeps its resource path as its object name. The slash is part of that one
  // name, which is why names are compared here instead of walking a path.
  EXPECT_TRUE(HasChild(Bone("J_Bip_R_Hand"), "Wepon/Katana"));
  EXPECT_TRUE(HasChild(Bone("J_Bip_L_Hand"), "Wepon/Negi"));
  Transform* head = Bone("J_Bip_C_Head");
  EXPECT_TRUE(HasChild(head, "Head/Syobon"));
  EXPECT_FLOAT_EQ(head->LocalScale().x, 0.1f);  // the own head all but vanishes under the item
  Transform* hips = Bone("J_Bip_C_Hips");
  ASSERT_TRUE(HasChild(hips, "Body/Tiger"));
  Transform* tiger = com->GetChild(hips, "Body/Tiger");
  // The scale and the offset sit on the piece's first child, not on the piece itself. The scale is
  // checked as a range from 0.8 to 1.0, the offset as a fixed value.
  float s = tiger->GetChild(0)->LocalScale().x;
  EXPECT_GE(s, 0.8f);
  EXPECT_LE(s, 1.0f);
  EXPECT_FLOAT_EQ(tiger->GetChild(0)->LocalPosition().y, -0.74f);
  for (Color c : MaterialColours("hair")) EXPECT_EQ(c, (Color{1, 0, 0, 1}));
  // The loop above would pass without checking anything if no hair material existed, so the list
  // must also be non-empty.
  EXPECT_FALSE(MaterialColours("hair").empty());
  // The hair colour must not spill over to the skin.
  EXPECT_NE(MaterialColours("skin").front(), (Color{1, 0, 0, 1}));
  // The chair's own body takes the held pose.
  Compose({.path = "human_Honoka", .right = "SchoolChair"});
  Transform* chair = com->GetChild(Bone("J_Bip_R_Hand"), "school_chair_body");
  ASSERT_NE(chair, nullptr);
  EXPECT_NEAR(chair->LocalPosition().x, -0.206f, 1e-5f);
}

TEST_F(Figures, TreasureGemAndSilhouetteLooks) {
  // A head item is given on purpose: on a treasure enemy the chest takes its place, so the two
  // never share the head.
  Compose({.path = "human_Aoi_SR", .head = "Syobon"}, /*takara=*/true);
  Transform* head = Bone("J_Bip_C_Head");
  EXPECT_TRUE(HasChild(head, "Takara/Chest_0003"));
  EXPECT_FALSE(HasChild(head, "Head/Syobon"));
  Compose({.path = "human_Aoi_SR", .silhouette = "#00FF00"});
  // The empty text selects all materials, so the silhouette colour has to cover skin, hair and
  // clothes alike.
  for (Color c : MaterialColours("")) EXPECT_EQ(c, (Color{0, 1, 0, 1}));
  Compose({.path = "gem_bear"});
  // A path starting with gem_ is loaded from the Gem folder, not from Avatar.
  EXPECT_EQ(Model()->gameObject()->Name(), "Gem/gem_bear");
  std::vector<MeshRenderer*> rs;
  Model()->GetChild(0)->gameObject()->GetComponentsInChildren<MeshRenderer>(rs, true);
  EXPECT_EQ(rs.front()->materials.front().color, Color::White());  // white up to stage 999
}

TEST_F(Figures, OrbitersAreCappedAtFourAndSitByTheirCount) {
  struct Case {
    int count, expect;
  };
  // A request for 6 gives 4 orbiters, while 1, 2 and 3 are kept as they are.
  for (Case c : {Case{6, 4}, Case{2, 2}, Case{3, 3}, Case{1, 1}}) {
    Compose({.path = "human_Satomi", .fanneru = c.count, .fanneruPath = "Axe1H_Basic_fanneru"});
    // The orbiter component sits on the model root and holds its pieces in _ta.
    auto* f = Model()->gameObject()->GetComponent<Anime_fanneru>();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->_path, "Fanneru/Axe1H_Basic_fanneru");
    ASSERT_EQ(static_cast<int>(f->_ta.size()), c.expect) << c.count;
    std::vector<Vec3> at;
    for (auto& t : f->_ta) {
      ASSERT_NE(t.get(), nullptr);
      at.push_back(t->LocalPosition());
      // Each orbiter hangs from a turning parent, so its local position is its place relative to
      // that parent.
      EXPECT_EQ(t->Parent()->gameObject()->Name(), "rotateParent");
    }
    if (c.expect == 2) {
      EXPECT_FLOAT_EQ(at[0].x, -at[1].x);  // left and right
    }
    if (c.expect == 3) {
      EXPECT_FLOAT_EQ(at[1].z, at[2].z);  // a triangle
    }
  }
  // An empty path draws one of the folder's templates.
  Compose({.path = "human_Satomi", .fanneru = 1});
  // rfind with start position 0 is a prefix test: it returns 0 only if the path begins with the
  // folder name.
  EXPECT_EQ(Model()->gameObject()->GetComponent<Anime_fanneru>()->_path.rfind("Fanneru/", 0), 0u);
}

TEST_F(Figures, KabukiSpinsAndLosesItsShakeUnlessItIsAPanjandrum) {
  Compose({.path = "human_Satomi", .motions = "motionkabuki"});
  EXPECT_EQ(com->_stageData->_rotYSpeed, 60);
  EXPECT_TRUE(com->_stageData->_isDmgYureOff);
  // The speed is stored at once, but the spinning component arrives later, so it must be absent
  // here and present after 1.4 s.
  EXPECT_EQ(Model()->gameObject()->GetComponent<Rotate_the_object>(), nullptr);
  Wait(1.4);
  auto* r = Model()->gameObject()->GetComponent<Rotate_the_object>();
  ASSERT_NE(r, nullptr);
  // The absolute value is compared because the figure may turn either way.
  EXPECT_FLOAT_EQ(std::fabs(r->Rotation_Y), 60);
  // A pending spin never lands on the next enemy.
  Compose({.path = "human_Satomi", .motions = "motionkabuki"});
  // The second figure replaces the first while its spin is still pending. The 1.4 s wait then
  // outlasts that delay, so a spin that ignored the change would show up here.
  Compose({.path = "human_Honoka"});
  Wait(1.4);
  EXPECT_EQ(Model()->gameObject()->GetComponent<Rotate_the_object>(), nullptr);
  // The same motion on this figure keeps the damage shake and never adds the spin, even after the
  // delay.
  Compose({.path = "PanzyanTamanori", .motions = "motionkabuki"});
  EXPECT_FALSE(com->_stageData->_isDmgYureOff);
  Wait(1.4);
  EXPECT_EQ(Model()->gameObject()->GetComponent<Rotate_the_object>(), nullptr);
}

TEST_F(Figures, ResetRestoresHitPointsAndLife) {
  Chara* e = com->_nowEnemy.get();
  // Puts the enemy into the defeated state by hand, without running the defeat itself.
  e->_hp = 0;
  e->_isDead = true;
  com->CharaReset(e);
  EXPECT_EQ(e->_hp, e->_hp_max);
  EXPECT_FALSE(e->_isDead);
  EXPECT_EQ(Model()->LocalPosition().z, 0.2f);
}

TEST_F(Figures, AfterADefeatTheNextEnemyShowsItsHitPointsAndATapLateInTheEntranceLands) {
  game->Run("set charaLv0 int 0\nrestart\nwait 3");
  // The script restarts the game, so com is taken again; the pointer from before the restart must
  // not be used.
  com = Com::_this;
  // This pointer is used again after the next enemy has entered, so the test relies on the same
  // Chara object serving both enemies.
  Chara* e = com->_nowEnemy.get();
  com->EnemyDead(false);
  // Waits frame by frame, for at most 200 frames, because the entrance begins some time after the
  // defeat. The ASSERT below tells a real entrance from a loop that ran out.
  for (int i = 0; i < 200 && !com->_isOpEnemy; ++i) Frames(1);  // the next enemy comes on stage
  ASSERT_TRUE(com->_isOpEnemy);
  Wait(0.6);  // its entrance runs 0.8 s
  game->Run("tap");
  // The tap came at about 0.6 s and its hit lands about 0.5 s later. Checking at about 1.2 s is
  // therefore past both the entrance and the hit.
  Wait(0.6);
  EXPECT_FALSE(com->_isOpEnemy);
  EXPECT_LT(e->_hp, e->_hp_max);  // the hit applied half a second later, after the entrance
  // One tap must hurt the new enemy without defeating it, or the hit point text would have nothing
  // useful to show.
  EXPECT_GT(e->_hp, 0);
  ASSERT_NE(com->_EnemyHpTxt.get(), nullptr);
  Wait(1.0);  // the number counts down to the new value
  EXPECT_EQ(com->_EnemyHpTxt->text, Com::AddComma(e->_hp, false, false, false));
}

TEST_F(Figures, ANewLoopEndsTheOldOneAtItsNextStep) {
  Compose({.path = "human_Satomi", .motions = "KarateKata"});
  Animation* a = com->_nowEnemy->_anime.get();
  ASSERT_NE(a, nullptr);
  // The counter is the loop's generation. Each new loop raises it by one, and a pending step from
  // an older generation has to give up.
  int g = com->_ResetRandomMotionCount;
  com->ResetRandomMotion(true, true);
  EXPECT_EQ(com->_ResetRandomMotionCount, g + 1);
  EXPECT_EQ(com->_nowEnemy->_stateName, "nowAnime");
  float len = a->StateLength("nowAnime");
  Wait(1.0);
  com->ResetRandomMotion(true, true);  // a newer loop; the first one's step is still pending
  EXPECT_EQ(com->_ResetRandomMotionCount, g + 2);
  // This brings the time since the first loop began to len + 0.2, just past its due step, while
  // the second loop has run for only len - 0.8.
  Wait(len - 1.0 + 0.2);
  // With a 3 s clip the state time is about 2.2 s if the old step gave up, but only about 0.2 s if
  // it restarted the motion.
  EXPECT_GT(a->StateTime(), 0.8f) << "the old loop restarted the motion";
  Wait(1.0);
  // Now the second loop is len + 0.2 old. Its own step has restarted the motion, so the state time
  // is small again.
  EXPECT_LT(a->StateTime(), 0.5f) << "the new loop did not go on";
  // Chained steps keep the generation.
  EXPECT_EQ(com->_ResetRandomMotionCount, g + 2);
}

TEST_F(Figures, ForwardRollKeepsRollingAndSelfAnimatedFiguresAreLeftAlone) {
  Compose({.path = "human_Satomi", .motions = "motionforwardroll"});
  com->ResetRandomMotion(true, true);
  Animation* a = com->_nowEnemy->_anime.get();
  for (int i = 0; i < 4; ++i) {
    // Each wait lasts one full clip, so the loop gets to choose a motion again, and it must keep
    // choosing the forward roll.
    Wait(a->StateLength("nowAnime"));
    EXPECT_EQ(a->StateClip("nowAnime")->name, "motionforwardroll");
  }
  Compose({.path = "animal_chicken"});
  ASSERT_TRUE(com->_nowEnemy->_Anime_random);
  com->ResetRandomMotion(true, true);
  // For a figure with _Anime_random set, the call must return without adding the loop's state to
  // its animation.
  EXPECT_FALSE(com->_nowEnemy->_anime->HasState("nowAnime"));
}

TEST_F(Figures, ExpressionsMoveTheFaceBlendShapes) {
  Compose({.path = "human_Satomi"});
  Chara* e = com->_nowEnemy.get();
  BlendShapes* face = e->_smr_face.get();
  ASSERT_NE(face, nullptr);
  e->SetFace("哀");
  // This expression is blended in over time, so its weight is read only after the wait.
  Wait(0.6);
  EXPECT_EQ(face->GetBlendShapeWeight(3), 77);
  e->SetFace("並");
  EXPECT_EQ(face->GetBlendShapeWeight(3), 0);  // at once
  Wait(0.6);
  // Checked a second time so that a leftover blend from the earlier expression cannot bring the
  // weight back.
  EXPECT_EQ(face->GetBlendShapeWeight(3), 0);
  e->SetFace("><");
  // This expression sets both shapes without a blend, so no wait is needed.
  EXPECT_EQ(face->GetBlendShapeWeight(20), 100);
  EXPECT_EQ(face->GetBlendShapeWeight(40), 100);
  ASSERT_NE(e->FaceMaterial(), nullptr);
}

TEST_F(Figures, DefeatSwitchesTheMoversOffAndThrowsTheRagdoll) {
  Compose({.path = "human_Satomi", .motions = "motionkabuki", .fanneru = 2, .fanneruPath = "Chicken_fanneru"});
  // Gives the delayed spin time to arrive, so there is a running mover to switch off.
  Wait(1.4);
  GameObject* m = Model()->gameObject();
  auto* spin = m->GetComponent<Rotate_the_object>();
  auto* orbit = m->GetComponent<Anime_fanneru>();
  ASSERT_NE(spin, nullptr);
  ASSERT_NE(orbit, nullptr);
  Transform* hips = com->_nowEnemy->_hip_t.get();
  ASSERT_NE(hips, nullptr);
  // The height is stored before the defeat, since the throw moves the hips.
  float hipY = hips->Position().y;
  com->EnemyDead(false);
  EXPECT_FALSE(spin->Enabled());
  EXPECT_TRUE(orbit->Ended());
  for (auto& t : orbit->_ta) {
    ASSERT_TRUE(t);
    EXPECT_EQ(t->Parent(), &m->transform());  // released from their turning parents
  }
  // While kinematic, a body ignores forces and gravity, so the orbiters can only fall once this is
  // cleared.
  for (auto& rb : orbit->_rigidbodyArray) EXPECT_FALSE(rb->isKinematic);
  // An animation still running would keep writing the bone poses and fight the physics.
  EXPECT_FALSE(com->_nowEnemy->_anime->Enabled());
  auto* hipBody = hips->gameObject()->GetComponent<Rigidbody>();
  ASSERT_NE(hipBody, nullptr);
  EXPECT_FALSE(hipBody->isKinematic);
  std::vector<CharacterJoint*> joints;
  m->GetComponentsInChildren<CharacterJoint>(joints, true);
  // The ragdoll needs joints between its bodies, or the limbs would fly apart. At least nine are
  // expected.
  EXPECT_GE(joints.size(), 9u);
  Wait(0.3);
  EXPECT_GT(hips->Position().y, hipY + 1);  // flung up and away
  EXPECT_TRUE(joints.front()->Active());
}

TEST_F(Figures, VehiclesAreThrownWhole) {
  Compose({.path = "RoadRoller"});
  GameObject* m = Model()->gameObject();
  float y = m->transform().Position().y;
  com->EnemyDead(false);
  // A vehicle gets its body on the model root, so it flies as one piece instead of limb by limb.
  auto* rb = m->GetComponent<Rigidbody>();
  ASSERT_NE(rb, nullptr);
  EXPECT_FALSE(rb->isKinematic);
  EXPECT_EQ(m->GetComponentInChildren<Anime_taiatari>(true)->Enabled(), false);
  Wait(0.3);
  EXPECT_GT(m->transform().Position().y, y + 1);
}

}  // namespace
}  // namespace qv::test

namespace qv::test {
namespace {

TEST_F(Figures, MotionsMoveTheBonesTheyName) {
  // A separate figure is used instead of the enemy, so the motion loop cannot replace the clip in
  // the middle of the test.
  GameObject* o = com->AddChild("Avatar/human_Satomi", nullptr);
  ASSERT_NE(o, nullptr);
  Animation* a = o->GetComponentInChildren<Animation>(true);
  // The clip has to be added before Play can find it by name.
  a->AddClip(MotionClip("handstand"));
  a->Play("handstand");
  Wait(0.9);  // in the middle of the handstand
  Transform* hips = com->GetChild(&o->transform(), "J_Bip_C_Hips");
  Transform* arm = com->GetChild(&o->transform(), "J_Bip_L_UpperArm");
  Transform* hand = com->GetChild(&o->transform(), "J_Bip_L_Hand");
  // Upside down: the head below the hips, the hands below the shoulders, near the floor.
  EXPECT_LT(com->GetChild(&o->transform(), "J_Bip_C_Head")->Position().y, hips->Position().y);
  // The 0.3 margin rules out an arm that merely hangs slightly lower. The message prints the state
  // and its time, which shows whether the clip was playing at all.
  EXPECT_LT(hand->Position().y, arm->Position().y - 0.3f) << a->CurrentState() << " at " << a->StateTime();
}

// A weapon name with its colour words taken out: two names that differ only there are colour
// variants of one weapon ("Sword9_Red", "Sword9_Blue"; "SchoolDesk", "SchoolDesk_gold").
std::string WithoutColourWords(std::string n) {
  static const char* kWords[] = {"_Purple", "_Bronze", "_Orange", "_Yellow", "_Green", "_White",
                                 "_Black",  "_Frost",  "_Lava",   "_Gold",   "_gold",  "_kira",
                                 "_Blue",   "_Red",    "_wh",     "_w",      "_k"};
  for (const char* w : kWords)
    for (size_t at; (at = n.find(w)) != std::string::npos;) {
      size_t end = at + std::string(w).size();
      if (end != n.size() && n[end] != '_' && !std::isdigit(static_cast<unsigned char>(n[end]))) break;
      n.erase(at, end - at);
    }
  return n;
}

// No two weapons are one: any two names differ in shape, unless the names say they are colour
// variants, and then they differ in colour.
TEST_F(Figures, AnyTwoWeaponsDifferInShapeOrAreNamedColourVariants) {
  Resources& res = com->engine().resources;
  struct Look {
    std::string name, shape, colour;
  };
  std::vector<Look> looks;
  auto q = [](float v) { return std::to_string(static_cast<int>(std::lround(v * 1000))) + ","; };
  for (const std::string& n : qv::Figures().weapons) {
    GameObject* t = res.Load("Wepon/" + n);
    ASSERT_NE(t, nullptr) << n;
    std::vector<MeshRenderer*> rs;
    t->GetComponentsInChildren<MeshRenderer>(rs, true);
    Look l{n, "", ""};
    for (MeshRenderer* r : rs) {
      const Transform& tr = r->gameObject()->transform();
      Vec3 p = t->transform().InverseTransformPoint(tr.Position());
      Vec3 e = tr.LocalEulerAngles();
      Vec3 sc = tr.LossyScale();
      l.shape += std::to_string(r->mesh ? r->mesh->positions.size() : 0) + ":" + q(p.x) + q(p.y) + q(p.z) + q(sc.x) +
                 q(sc.y) + q(sc.z) + q(e.x) + q(e.y) + q(e.z) + ";";
      for (const Material& m : r->materials) l.colour += q(m.color.r) + q(m.color.g) + q(m.color.b) + ";";
    }
    looks.push_back(std::move(l));
  }
  for (size_t i = 0; i < looks.size(); ++i)
    for (size_t j = i + 1; j < looks.size(); ++j) {
      const Look &a = looks[i], &b = looks[j];
      if (a.shape != b.shape) continue;
      EXPECT_EQ(WithoutColourWords(a.name), WithoutColourWords(b.name))
          << a.name << " is " << b.name << "'s shape in " << (a.colour == b.colour ? "the same" : "another")
          << " colour";
      EXPECT_NE(a.colour, b.colour) << a.name << " and " << b.name << " are the same weapon";
    }
}

// A convex part as its faces' planes in world space: how deep a point lies inside it (negative
// outside).
struct ConvexPart {
  std::vector<std::pair<Vec3, Vec3>> planes;  // a point on the face, the outward normal
  Vec3 centre;
  explicit ConvexPart(MeshRenderer& r) {
    const Transform& t = r.gameObject()->transform();
    std::vector<Vec3> w;
    for (Vec3 p : r.mesh->positions) w.push_back(t.TransformPoint(p));
    for (Vec3 p : w) centre += p * (1.0f / static_cast<float>(w.size()));
    for (size_t i = 0; i + 2 < r.mesh->indices.size(); i += 3) {
      Vec3 a = w[r.mesh->indices[i]], b = w[r.mesh->indices[i + 1]], c = w[r.mesh->indices[i + 2]];
      Vec3 n = Vec3::Cross(b - a, c - a);
      if (n.Length() < 1e-9f) continue;
      n = n * (1 / n.Length());
      if (Vec3::Dot(n, a - centre) < 0) n = n * -1;
      planes.push_back({a, n});
    }
  }
  float Depth(Vec3 p) const {
    float d = std::numeric_limits<float>::max();
    for (auto& [a, n] : planes) d = std::min(d, -Vec3::Dot(n, p - a));
    return d;
  }
};

// No pose opens a joint: at every joint of every humanoid, one side ends in a ball about the
// pivot (which any turn of the joint leaves where it is) and the other side reaches into that
// ball. Checked on the figure at rest, since a turn about the pivot moves neither ball nor reach.
TEST_F(Figures, EveryJointOfEveryHumanoidHoldsTogetherInAnyPose) {
  const float kBall = 0.015f, kReach = 0.005f;  // metres
  auto partsOn = [](Transform* bone) {
    std::vector<ConvexPart> out;
    for (int i = 0; i < bone->ChildCount(); ++i)
      if (auto* r = bone->GetChild(i)->gameObject()->GetComponent<MeshRenderer>(); r && r->mesh)
        if (r->gameObject()->Name() != "Face") out.emplace_back(*r);
    return out;
  };
  int checked = 0;
  for (const std::string& name : qv::Figures().avatars) {
    GameObject* o = com->AddChild("Avatar/" + name, nullptr);
    ASSERT_NE(o, nullptr) << name;
    if (!com->GetChild(&o->transform(), "J_Bip_L_LowerLeg")) {
      o->Destroy();
      continue;
    }
    for (const char* joint : {"J_Bip_L_UpperArm", "J_Bip_R_UpperArm", "J_Bip_L_LowerArm", "J_Bip_R_LowerArm",
                              "J_Bip_L_Hand", "J_Bip_R_Hand", "J_Bip_L_UpperLeg", "J_Bip_R_UpperLeg",
                              "J_Bip_L_LowerLeg", "J_Bip_R_LowerLeg", "J_Bip_L_Foot", "J_Bip_R_Foot", "J_Bip_C_Head"}) {
      Transform* bone = com->GetChild(&o->transform(), joint);
      ASSERT_NE(bone, nullptr) << name << " " << joint;
      Vec3 pivot = bone->Position();
      std::vector<ConvexPart> below = partsOn(bone), above;
      for (Transform* up = bone->Parent(); up && above.size() < 12 && up != &o->transform(); up = up->Parent()) {
        auto more = partsOn(up);
        above.insert(above.end(), more.begin(), more.end());
        if (above.size() >= 1 && up != bone->Parent()->Parent()) break;  // the limb before, or the trunk
      }
      auto ball = [&](const std::vector<ConvexPart>& side) {
        float r = 0;
        for (const ConvexPart& p : side) r = std::max(r, p.Depth(pivot));
        return r;
      };
      // How deep the other side gets into the ball, looking from the pivot towards each part.
      auto reach = [&](const std::vector<ConvexPart>& side, float r) {
        float best = -1;
        for (const ConvexPart& p : side) {
          Vec3 toward = p.centre - pivot;
          float len = toward.Length();
          for (float d = 0; d <= r - kReach; d += 0.0025f) {
            Vec3 q = len > 1e-6f ? pivot + toward * (d / len) : pivot;
            best = std::max(best, p.Depth(q));
          }
        }
        return best;
      };
      float rBelow = ball(below), rAbove = ball(above);
      bool roundBelow = rBelow >= rAbove;
      float r = std::max(rBelow, rAbove);
      EXPECT_GE(r, kBall) << name << ": neither side of " << joint << " is round about its pivot";
      EXPECT_GE(reach(roundBelow ? above : below, r), kReach)
          << name << ": the " << (roundBelow ? "part before " : "part on ") << joint << " does not reach into the ball";
      ++checked;
    }
    o->Destroy();
  }
  EXPECT_GT(checked, 13 * 50);
}

// Every boss row composes whole: each piece its columns name is on the figure, and every
// material of it has a colour of its own (a colour text that does not parse would leave a part
// transparent black) or, on a silhouette row, the silhouette's.
TEST_F(Figures, EveryBossRowComposesWithEveryPieceAndMaterial) {
  for (size_t i = 0; i < kBossLooks.size(); ++i) {
    const BossLook& b = kBossLooks[i];
    const std::string row = "row " + std::to_string(i + 1) + " " + std::string(b.path);
    auto sd = std::make_shared<StageData>(b.path, b.motion_path, b.head_path, b.hand_r_wepons, b.hand_l_wepons,
                                          b.body_path, b.hairCol, b.fanneruCount, b.fanneruPath, b.siruetoCol);
    sd->Init();
    ++com->_ResetRandomMotionCount;
    com->ComposeEnemyAvatar(sd, 500);
    Frames(2);
    GameObject* m = com->_nowEnemy->_m.get();
    ASSERT_NE(m, nullptr) << row;
    std::vector<std::string> names;
    std::function<void(const GameObject&)> collect = [&](const GameObject& o) {
      for (auto& ch : o.Children())
        if (!ch->IsDestroying()) names.push_back(ch->Name()), collect(*ch);
    };
    collect(*m);
    auto has = [&](const std::string& piece) { return std::find(names.begin(), names.end(), piece) != names.end(); };
    if (!sd->_hand_r_wepons.empty() || !sd->_hand_l_wepons.empty()) {
      EXPECT_TRUE(
          std::any_of(names.begin(), names.end(), [](const std::string& n) { return n.rfind("Wepon/", 0) == 0; }))
          << row << " holds no weapon";
    }
    if (!sd->_head_path.empty()) {
      EXPECT_TRUE(has("Head/" + sd->_head_path)) << row;
    }
    if (!sd->_body_path.empty()) {
      EXPECT_TRUE(has("Body/" + sd->_body_path)) << row;
    }
    std::vector<MeshRenderer*> rs;
    m->GetComponentsInChildren<MeshRenderer>(rs, true);
    ASSERT_GE(rs.size(), 5u) << row;
    const bool silhouette = !sd->_siruetoCol.empty();
    const Color shadow = silhouette ? rules::GetColor16(sd->_siruetoCol) : Color{};
    if (silhouette) {
      EXPECT_EQ(shadow.a, 1) << row << ": its silhouette colour does not parse";
    }
    for (MeshRenderer* r : rs) {
      ASSERT_FALSE(r->materials.empty()) << row << ": " << r->gameObject()->Name() << " has no material";
      for (const Material& mat : r->materials) {
        EXPECT_FALSE(mat.name.empty()) << row << ": " << r->gameObject()->Name();
        EXPECT_FALSE(mat.color == Color::Clear())
            << row << ": " << r->gameObject()->Name() << " " << mat.name << " fell back to transparent black";
      }
    }
    // The silhouette is the figure's own: what the figure brought is all in its colour.
    if (silhouette) {
      for (const Ref<MeshRenderer>& r : com->_nowEnemy->_smra) {
        if (!r.get()) continue;
        for (const Material& mat : r->materials) EXPECT_EQ(mat.color, shadow) << row;
      }
    }
  }
}

}  // namespace
}  // namespace qv::test
