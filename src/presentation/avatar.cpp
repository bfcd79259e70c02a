// Enemy avatar composition: the enemy record becomes a figure with weapons, head and body items,
// colours, orbiters and a spin.
#include <cmath>
#include <string>

#include "battle/chara.h"
#include "battle/com.h"
#include "content/components/prefab_data.h"
#include "content/components/tween_components.h"
#include "platform/log.h"
#include "platform/render/camera.h"
#include "platform/render/mesh_renderer.h"
#include "platform/scene/game_object.h"
#include "presentation/ragdoll.h"

namespace qv {

namespace {

bool Contains(std::string_view s, std::string_view k) { return s.find(k) != std::string_view::npos; }

// One row of placement for a body item's first child. Where the A and B ends of a scale, y or z
// pair are equal the value is fixed and no random number is drawn; otherwise it is drawn between
// them. The yaw kind decides how yawA and yawB are read.
struct BodyAdjust {
  const char* name;
  float scaleA, scaleB;  // uniform scale U(a, b); a < 0: unchanged
  float x, yA, yB, zA, zB;
  enum class Yaw { None, Fixed, IntRange, RealRange, IntInclusive } yaw;
  float yawA, yawB;
};

using Y = BodyAdjust::Yaw;
// Any negative scaleA leaves the child's scale as loaded, and scaleB is then not read.
constexpr float kKeep = -1;
// The adjustment of a ridden or worn body item, by exact name. Random values are drawn in the
// order scale, position (y, then z), yaw.
constexpr BodyAdjust kBodyAdjust[] = {
    {"animal_rabbit_gray", 0.7f, 0.7f, 0, -0.27f, -0.27f, 0, 0, Y::Fixed, 0, 0},
    {"Box_turtle", 0.5f, 1, 0, -0.27f, 0.87f, 0, 0, Y::IntRange, -30, 30},
    {"Camel", 0.5f, 1, 0, -1, 0, 0, 0, Y::IntRange, -30, 30},
    {"Brown_bear", 0.5f, 1, 0, -1, 0, 0, 0, Y::IntRange, -30, 30},
    {"Cape_buffalo", 0.9f, 0.9f, 0, -0.38f, 1, 0, 0, Y::IntRange, -30, 30},
    {"Cattle_male_prefab", 0.5f, 1, 0, -1.1f, 0.22f, 0, 0, Y::IntRange, -30, 30},
    {"Chick_v1", 1, 5, -0.06f, -0.8f, 0.68f, 0.05f, 0.05f, Y::IntRange, -30, 30},
    {"Chicken_prefab", 1, 2.5f, 0, -0.6f, 0, 0, 0, Y::IntRange, -30, 30},
    {"Chicken_v3_prefab", 1, 2.5f, 0, -0.6f, 0, 0, 0, Y::IntRange, -30, 30},
    {"Comodo_dragon", 1, 2.5f, 0, -0.6f, 0, 0, 0, Y::IntRange, -30, 30},
    {"Crocodile_prefab", 0.5f, 1, 0, -0.69f, 0.45f, 0, 0, Y::IntRange, -30, 30},
    {"Deer_male_prefab", 0.75f, 1, 0, -0.74f, 0, 0, 0, Y::IntRange, -30, 30},
    {"Domestic_pig", kKeep, 0, 0, -0.68f, 0.18f, 0, 0, Y::IntRange, 0, 360},
    {"Domestic_sheep", kKeep, 0, 0, -1, 0, 0, 0, Y::IntRange, -45, 45},
    {"Giraffe", 0.5f, 1, 0, -0.51f, 0, 0, 0.29f, Y::IntInclusive, -89, 90},
    {"goat_prefab", kKeep, 0, 0, -1, 0, 0, 0, Y::IntRange, 0, 360},
    {"Great_white_shark_prefab", 0.3f, 0.7f, 0, -0.36f, 0.65f, 0, 0, Y::IntRange, 0, 360},
    {"Helicopter", kKeep, 0, 0, -0.9f, 0, 0, 0, Y::None, 0, 0},
    {"HippopotamusLowPoly", 1, 1, 0, -1, -1, 0, 0, Y::RealRange, -20, 20},
    {"Horse_v6", 0.8f, 0.8f, 0, -1.27f, 0.12f, -0.28f, -0.28f, Y::RealRange, -20, 20},
    {"Ibex_prefab", kKeep, 0, 0, -1, 0, 0, 0, Y::RealRange, -20, 20},
    {"Interceptor", 0.5f, 0.7f, 0, -0.26f, -0.26f, 0.79f, 0.79f, Y::None, 0, 0},
    {"Scottland_cattle", 0.9f, 1, 0, -1.15f, 0, 0, 0, Y::RealRange, -30, 30},
    {"Orca", 0.5f, 1, 0, -1, 0, 0.5f, 0.5f, Y::RealRange, -30, 30},
    {"panzyandoramu", 0.5f, 1, 0, -1, 0.86f, 0, 0, Y::RealRange, -30, 30},
    {"Penguin", kKeep, 0, 0, -1, 0.86f, 0, 0, Y::RealRange, -30, 30},
    {"Pug", 1, 2, 0, -0.74f, 0.57f, 0, 0, Y::RealRange, -30, 30},
    {"Rat_prefab", 0.5f, 1, 0, -0.46f, 0.86f, 0, 0, Y::RealRange, -30, 30},
    {"Rhinoceros", 0.7f, 0.9f, 0, -1.11f, -0.23f, -0.5f, -0.5f, Y::RealRange, -30, 30},
    {"schoolbus", 0.7f, 0.7f, 0, -0.45f, -0.45f, 0.42f, 0.42f, Y::RealRange, -30, 30},
    {"Snapping_turtle", 1, 1.5f, 0, -0.39f, 0.96f, 0, 0, Y::RealRange, -30, 30},
    {"Swan_goose_prefab", 2, 4, 0, -0.85f, 0.58f, 0, 0, Y::RealRange, -30, 30},
    {"Tiger", 0.8f, 1, 0, -0.74f, -0.74f, 0, 0, Y::RealRange, -30, 30},
    {"Tucano_bird_v1", 0.5f, 1, 0, -0.9f, 0, 0, 0, Y::RealRange, -30, 30},
    {"Wild_boar_prefab", 0.8f, 1.5f, 0, -0.5f, 0.36f, 0, 0, Y::RealRange, -30, 30},
    {"Wolf_prefab", 0.8f, 1.1f, 0, -0.87f, 0.63f, 0, 0, Y::RealRange, -30, 30},
    {"Zebra", 0.5f, 1, 0, -1.35f, 0.35f, 0, 0, Y::RealRange, -30, 30},
};

// Turns its object every frame to face the battle camera (3D icons above figures).
class FaceCamera final : public ComponentOf<FaceCamera> {
 public:
  // Set by Add3DIcon right after the component is added; while it is empty, Update leaves the
  // rotation alone.
  Ref<Camera> camera;
  void Update() override {
    Camera* c = camera.get();
    if (!c) return;
    Vec3 d = c->transform().Position() - transform().Position();
    float len = d.Length();
    // With the camera practically at the icon there is no direction to face, and dividing by this
    // length would blow up.
    if (len < 1e-5f) return;
    d = d / len;
    // Yaw and pitch that point the object's z axis at the camera, without roll. A camera straight
    // along +x gives d = (1, 0, 0), so yaw 90 and pitch 0; one straight above gives pitch -90.
    transform().SetEulerAngles({-std::asin(d.y) * kRad2Deg, std::atan2(d.x, d.z) * kRad2Deg, 0});
  }
  bool WantsUpdate() const override { return true; }
};

}  // namespace

// Places the icon one unit above p in p's local space and lets FaceCamera turn it towards
// _camera3D each frame. Returns null when AddChild yields no object.
GameObject* Com::Add3DIcon(Transform* p, std::string_view path) {
  GameObject* icon = AddChild(path, p, {0, 1, 0});
  if (!icon) return nullptr;
  icon->transform().SetLocalPosition({0, 1, 0});
  SetLayer3D(&icon->transform());
  icon->AddComponent<FaceCamera>()->camera = _camera3D;
  return icon;
}

// Picks the stage number and composes its enemy: _mugenStageNo wins when it is 1 or more,
// otherwise the locally saved number is used, with 0 as the default.
void Com::ChangeEnemyAvatar() {
  // 2. - 3.
  int64_t n = _mugenStageNo >= 1 ? _mugenStageNo : LoadLocalInt(_stageNo_str, 0);
  ComposeEnemyAvatar(GetNowStageEnemy(n), n);
}

// Builds the enemy in a fixed order: Chara::Init makes the figure, then colours, weapons, head
// item, body item, hair, spin and orbiters are applied to it. The boot count rises before any
// early return, which also cancels a spin still pending for the previous enemy. The record needs
// at least one motion, since step 13 reads the first one.
void Com::ComposeEnemyAvatar(std::shared_ptr<StageData> record, int64_t n) {
  // 1.
  ++_nowBootEnemyCount;
  // Stored before anything is attached because AddWepon reads the motion from _stageData; the
  // member also keeps the record alive for the reference sd.
  _stageData = std::move(record);
  Chara* enemy = _nowEnemy.get();
  if (!enemy || !_stageData) return;
  enemy->_nowState.clear();
  StageData& sd = *_stageData;
  const std::string name = sd._path;
  // 4.
  const std::string& body = sd._body_path;
  // Big body items lift the whole figure by one unit, and the far ones below push it 0.8 back in
  // z. "Brown_bear" is both, so Init gets y = 1 - 1.05 = -0.05 and z = 0.8 + 0.2 = 1; with no body
  // item it gets y = -1.05 and z = 0.2.
  bool big = false;
  for (const char* k : {"Cattle", "bear", "Elephant", "Giraffe", "HippopotamusLowPoly", "Zebra"})
    big = big || (!body.empty() && Contains(body, k));
  bool far = Contains(body, "Cattle");
  for (const char* k : {"Brown_bear", "Elephant", "Giraffe", "HippopotamusLowPoly", "Shark", "Zebra"})
    far = far || body == k;
  enemy->_posHosei_z = !body.empty() && far ? 0.8f : 0.0f;
  // 5.
  std::string path = (Contains(name, "gem_") ? "Gem/" : "Avatar/") + name;
  if (!enemy->Init(path, {0, (big ? 1.0f : 0.0f) - 1.05f, enemy->_posHosei_z + 0.2f}, {0, 180, 0}, false, false)) {
    LogLine("ChangeEnemyAvatar: no template " + path + ", the composition stops here");
    return;
  }
  GameObject* m = enemy->_m.get();
  Transform* t = enemy->_t.get();
  // 6.
  if (n > 100 && RadInt(0, 5) == 1 && name == "animal_chicken") {
    static const Color tints[] = {
        {1, 0.5f, 0.5f, 1}, {0.5f, 0.5f, 1, 1}, {1, 0.5f, 1, 1}, {1, 1, 0.5f, 1}, Color::Black()};
    // Only the first material of the first renderer is tinted, and its texture is kept; a figure
    // without renderers or materials stays as it is.
    if (!enemy->_smra.empty())
      if (MeshRenderer* r = enemy->_smra.front().get(); r && !r->materials.empty())
        r->materials.front().color = tints[RadInt(0, 5)];
  }
  // 7.
  if (!sd._siruetoCol.empty()) SetShiruetto(m, GetColor16(sd._siruetoCol), &enemy->_smra);
  // 8.
  if (Contains(name, "gem_") && t->ChildCount() > 0) SetGemColor(t->GetChild(0)->gameObject());
  // 9.
  if (!sd._hand_r_wepons.empty()) AddWepon("Wepon/" + RadArray(sd._hand_r_wepons), t, false);
  // Drawn separately from the right hand, so the two weapons can differ. An empty name in the list
  // arrives as plain "Wepon/", which AddWepon replaces with a pick from _weponArray.
  if (!sd._hand_l_wepons.empty()) AddWepon("Wepon/" + RadArray(sd._hand_l_wepons), t, true);
  // 10.
  if (sd._isTakara || !sd._head_path.empty()) {
    // The head item's parent: the prefab's own marker first, then a "Head" transform, then a
    // "Neck". If none is found the figure gets no head item, not even the chest.
    Transform* anchor = nullptr;
    if (auto* marker = m->GetComponent<PrefabData>()) anchor = marker->_head();
    if (!anchor) anchor = GetChildTransform(t, "Head", true);
    if (!anchor) anchor = GetChildTransform(t, "Neck", true);
    if (anchor) {
      // Shrinks the anchor to a tenth, and with it whatever hangs under it. For "Tempura" this is
      // skipped when Rad(0, 2) cut to an int is 1, that is for draws from 1 up to 2, about half of
      // them.
      if (!(sd._head_path == "Tempura" && static_cast<int>(Rad(0, 2)) == 1)) anchor->SetLocalScale({0.1f, 0.1f, 0.1f});
      // The treasure flag overrides the record's head item, and the chest loads from "Takara/"
      // instead of "Head/".
      std::string item = sd._isTakara ? "Chest_0003" : sd._head_path;
      GameObject* h = AddChild((item == "Chest_0003" ? "Takara/" : "Head/") + item, anchor, {0, 0, 0}, {0, 0, 0});
      if (h) {
        h->transform().SetLocalRotation(Quat::Identity());
        SetLayer3D(&h->transform());
        if (sd._isJuel) h->transform().SetLocalScale({0.4f, 0.4f, 0.4f});
      }
    }
  }
  // 11.
  if (!body.empty()) {
    // Hung on the hip where the figure has one, so that the item follows its movement; otherwise
    // on the root.
    Transform* parent = enemy->_hip_t ? enemy->_hip_t.get() : t;
    if (GameObject* b = AddChild("Body/" + body, parent, {0, 0, 0}, {0, 0, 0})) {
      SetLayer3D(&b->transform());
      b->transform().SetLocalRotation(Quat::Identity());
      b->transform().SetLocalPosition({0, (big ? 1.0f : 0.0f) * -0.015f, 0});
      // The table adjusts the first child, not the item's root, so the root keeps the identity
      // rotation and small offset set above. Items without a row keep their child's pose as
      // loaded.
      if (b->transform().ChildCount() > 0) {
        Transform* first = b->transform().GetChild(0);
        for (const BodyAdjust& a : kBodyAdjust) {
          if (body != a.name) continue;
          if (a.scaleA >= 0)
            first->SetLocalScale(Vec3::One() * (a.scaleA == a.scaleB ? a.scaleA : Rad(a.scaleA, a.scaleB)));
          // These draws must stay in the order scale, y, z, yaw, or the same random sequence would
          // give another pose. For "Camel", scale falls between 0.5 and 1, y between -1 and 0, z
          // is 0 without a draw, and yaw is a whole degree from -30.
          float y = a.yA == a.yB ? a.yA : Rad(a.yA, a.yB);
          float z = a.zA == a.zB ? a.zA : Rad(a.zA, a.zB);
          first->SetLocalPosition({a.x, y, z});
          switch (a.yaw) {
            // Keeps the rotation the child was loaded with, unlike Fixed with 0, which resets it.
            case Y::None: break;
            case Y::Fixed: first->SetLocalEulerAngles({0, a.yawA, 0}); break;
            case Y::IntRange: first->SetLocalEulerAngles({0, static_cast<float>(RadInt(a.yawA, a.yawB)), 0}); break;
            // One is added so that the upper end can be drawn too: "Giraffe" asks RadInt for -89
            // to 91 to reach 90.
            case Y::IntInclusive:
              first->SetLocalEulerAngles({0, static_cast<float>(RadInt(a.yawA, a.yawB + 1)), 0});
              break;
            case Y::RealRange: first->SetLocalEulerAngles({0, Rad(a.yawA, a.yawB), 0}); break;
          }
          // Leaves the loop over the table, not the switch: a body name uses one row.
          break;
        }
      }
    }
  }
  // 12.
  if (!sd._hairCol.empty()) ChangeHairColor(m, GetColor16(sd._hairCol), false, sd._isJuel);
  else if (_isChangeEnemyHairColor) ChangeHairColor(m, _enemyHairColor, false, sd._isJuel);
  // 13.
  sd._rotYSpeed = sd._motions.front() == "motionsaboten" || sd._motions.front() == "motionkabuki" ? 60 : 0;
  if (sd._rotYSpeed != 0 && !sd._isPanzyan) {
    // Set at once, although the rotation itself starts only when the timeout below runs.
    sd._isDmgYureOff = true;
    // The timeout may run after this enemy has been replaced, so it takes the boot count, a weak
    // handle on the figure and its own share of the record instead of reading the members later.
    int32_t boot = _nowBootEnemyCount;
    Ref<GameObject> mref(m);
    std::shared_ptr<StageData> rec = _stageData;
    SetTimeout(
        [this, boot, mref, rec] {
          GameObject* mm = mref.get();
          // If the count was 7 when the timeout was set and another enemy has since made it 8, the
          // spin is dropped, even if the old figure still exists.
          if (!mm || _nowBootEnemyCount != boot) return;
          auto* r = mm->AddComponent<Rotate_the_object>();
          // The sign is drawn at random, so a speed of 60 turns the figure either way.
          r->Rotation_Y =
              RadInt(0, 2) == 1 ? static_cast<float>(rec->_rotYSpeed) : -static_cast<float>(rec->_rotYSpeed);
        },
        1.3f);
  }
  // 14.
  if (Contains(name, "HumanBike_satomi")) sd._isDmgYureOff = true;
  // 15.
  if (sd._fanneruCount >= 1) AddFanneru(m, sd._fanneruPath, sd._fanneruCount);
  // Runs last, when the parts added above are in place.
  StageFigure(_isBoss);
}

// Attaches a weapon to one hand: settles the path, searches for the hand under several skeleton
// naming schemes, cancels the hand's scale and sets the pose. Later poses overwrite earlier ones,
// so the order is general, per weapon, then per motion.
void Com::AddWepon(std::string path, Transform* tp, bool isLeft, float /*scale*/) {
  if (!tp) return;
  // 1.
  if (path.empty() || path == "Wepon/") {
    // No name given and nothing to pick from: the hand stays empty.
    if (_weponArray.empty()) return;
    path = "Wepon/" + RadArray(_weponArray);
  }
  // 2.
  const std::string S = isLeft ? "Left" : "Right", L = isLeft ? "L" : "R";
  // 3.
  Transform* hand = tp->Find("PelvisRoot/Hips/Spine/Spine1/Spine2/Spine3/" + S + "Shoulder/" + S + "Arm/" + S +
                             "ArmRoll/" + S + "ForeArm/" + S + "ForeArmRoll/" + S + "Hand/" + S + "Handitem_Null");
  // Each lookup runs only if those before it failed, from the exact bone path to looser names;
  // changing the order can move weapons on figures that match several schemes.
  if (!hand) hand = GetChildTransform(tp, S + "Hand", false);
  if (!hand) hand = GetChildTransform(tp, "Hand_Container_" + L, false);
  if (!hand) hand = GetChildTransform(tp, "J_Bip_" + L + "_Hand", false);
  if (!hand)
    hand = tp->Find("Armature/Hips/Spine/Chest/" + S + " shoulder/" + S + " arm/" + S + " elbow/" + S +
                    " wrist/Thumb0_" + L);
  if (!hand) hand = GetChildTransform(tp, "Hand", true);
  // Last resort, the first child or the root itself, so hand is non-null from here on.
  if (!hand) hand = tp->ChildCount() == 0 ? tp : tp->GetChild(0);
  // 4.
  GameObject* w = AddChild(path, hand, {0, 0, 0}, {0, 0, 0});
  if (!w) return;
  SetLayer3D(&w->transform());
  Transform& wt = w->transform();
  wt.SetLocalEulerAngles(isLeft ? Vec3{-20.592f, -94.785f, -4.919f} : Vec3{180, -90, 0});
  // Undoes the hand's own scale, judged by x alone: a hand scaled to 0.1 gives the weapon 10, for
  // a product of 1. Scales further up still apply, and a zero scale falls back to 1 to avoid the
  // division.
  float s = hand->LocalScale().x;
  wt.SetLocalScale(Vec3::One() * (s != 0 ? 1 / s : 1));
  // 5.
  auto adjust = [&](const char* child, Vec3 pos, Vec3 rot) {
    // Moves the model inside the weapon, leaving the weapon root's pose alone; without a child of
    // that name nothing changes.
    if (Transform* c = GetChild(&wt, child)) {
      c->SetLocalPosition(pos);
      c->SetLocalEulerAngles(rot);
    }
  };
  if (path == "Wepon/Negi_long") {
    // The left hand mirrors the right by flipping x and the first angle; the other values are
    // shared.
    wt.SetLocalPosition({isLeft ? -0.086f : 0.086f, -0.047f, 0.108f});
    wt.SetLocalEulerAngles({isLeft ? -222.377f : 222.377f, -87.383f, -56.81f});
  } else if (path == "Wepon/SchoolChair") {
    adjust("school_chair_body", {-0.206f, 0.289f, -0.044f}, {-29.498f, -24.03f, -107.219f});
  } else if (Contains(path, "Wepon/SchoolDesk")) {
    // Matches by substring, so longer names such as "Wepon/SchoolDesk2" get this pose too, while
    // the chair above needs its exact path.
    adjust("school_desk_body", {0.285f, -0.212f, -0.119f}, {80.26f, -41.198f, -47.267f});
  } else if (Contains(path, "Wepon/Tempura_wepon")) {
    adjust("Tempura_body", {0.32f, 0.049f, 0.006f}, {14.829f, -10.297f, 15.153f});
  }
  // 6.
  if (_stageData && _stageData->_motions.front() == "AQ_02_kimetu_zenitu") {
    // This motion needs its own grip, which replaces the root pose of whatever weapon was chosen,
    // for either hand alike.
    wt.SetLocalPosition({-0.117f, 0.028f, 0.033f});
    wt.SetLocalEulerAngles({-69.523f, -8.232f, -168.763f});
  }
}

// Adds the orbiter component and passes it path and count. An empty path is replaced by a pick
// from _fanneruArray, if that has entries.
void Com::AddFanneru(GameObject* m, std::string fanneruPath, int count) {
  if (!m) return;
  auto* f = m->AddComponent<Anime_fanneru>();
  if (fanneruPath.empty() && !_fanneruArray.empty()) fanneruPath = RadArray(_fanneruArray);
  f->_path = "Fanneru/" + fanneruPath;
  f->_countAutoCalc = count;
}

// Recolours at most one material per renderer: the first whose name contains "hair", or with
// isJuel simply the first. Renderers without a match are left untouched.
void Com::ChangeHairColor(GameObject* m, Color col, bool isRad, bool isJuel) {
  if (!m) return;
  std::vector<MeshRenderer*> rs;
  m->GetComponentsInChildren<MeshRenderer>(rs, true);
  for (MeshRenderer* r : rs) {
    Material* target = nullptr;
    if (isJuel) {
      if (!r->materials.empty()) target = &r->materials.front();
    } else {
      for (Material& mat : r->materials)
        if (Contains(mat.name, "hair")) {
          target = &mat;
          break;
        }
    }
    if (!target) continue;
    // The texture goes as well, so the new colour stands alone instead of tinting the old hair
    // image.
    target->texture.clear();
    // With isRad the colour is drawn anew for each renderer, so hair split over several may come
    // out in several colours.
    target->color = isRad ? RadColor(1) : col;
  }
}

// Paints every material one flat colour without texture. A given renderer list takes precedence
// over searching m, and entries whose renderer is gone are skipped; with neither, nothing happens.
void Com::SetShiruetto(GameObject* m, Color col, const std::vector<Ref<MeshRenderer>>* smra0) {
  std::vector<MeshRenderer*> rs;
  if (smra0) {
    for (const Ref<MeshRenderer>& r : *smra0)
      if (MeshRenderer* p = r.get()) rs.push_back(p);
  } else if (m) {
    m->GetComponentsInChildren<MeshRenderer>(rs, true);
  }
  for (MeshRenderer* r : rs)
    for (Material& mat : r->materials) {
      mat.texture.clear();
      mat.color = col;
    }
}

void Com::SetGemColor(GameObject* gemM) {
  if (!gemM) return;
  MeshRenderer* r = gemM->GetComponentInChildren<MeshRenderer>(true);
  if (!r || r->materials.empty()) return;
  // Entries 1 to 5 are white, so 5 of the 16 picks look like the default; entry 0 goes beyond 1
  // per channel.
  static const Color kGemColors[16] = {{2, 2, 2, 1},
                                       Color::White(),
                                       Color::White(),
                                       Color::White(),
                                       Color::White(),
                                       Color::White(),
                                       {1, 0.2971698f, 0.2971698f, 1},
                                       {0.2028302f, 0.3609402f, 1, 1},
                                       {0, 0.816f, 0.04920498f, 1},
                                       {0.9150943f, 0.8738643f, 0.1597099f, 1},
                                       {1, 0.3537736f, 0.5858688f, 1},
                                       {0.116812f, 0.8873881f, 0.990566f, 1},
                                       {0.8653636f, 0.2688679f, 1, 1},
                                       {0.9622642f, 0.4635735f, 0, 1},
                                       {1, 0.5690116f, 0.003921568f, 1},
                                       {0.5660378f, 0.5660378f, 0.5660378f, 1}};
  Color c = Color::White();
  // Colours start at saved stage number 1000; up to 999 the gem is white. The min keeps the index
  // inside the table should Rad return 16 itself.
  if (LoadLocalInt(_stageNo_str, 0) > 999) c = kGemColors[std::min(15, static_cast<int>(Rad(0, 16)))];
  r->materials.front().color = c;
}

// Puts an item into the right hand, trying two skeleton layouts; if neither matches, the item
// stays where it was and a warning is logged.
void Com::SetHand(Transform* t, Transform* item) {
  if (!t || !item) return;
  Transform* hand = t->Find(
      "Root/J_Bip_C_Hips/J_Bip_C_Spine/J_Bip_C_Chest/J_Bip_C_UpperChest/J_Bip_R_Shoulder/J_Bip_R_UpperArm/"
      "J_Bip_R_LowerArm/J_Bip_R_Hand");
  if (!hand)
    hand = t->Find(
        "PelvisRoot/Hips/Spine/Spine1/Spine2/Spine3/RightShoulder/RightArm/RightArmRoll/RightForeArm/RightForeArmRoll/"
        "RightHand");
  if (!hand) {
    Log("WARNING:hand_t=");
    return;
  }
  // Parented first, because the local position and angles below are relative to the hand.
  item->SetParent(hand, true);
  if (Contains(item->gameObject()->Name(), "Maguro")) {
    item->SetLocalPosition({-0.7231038f, -0.2290805f, 0.06400934f});
    item->SetLocalEulerAngles({182.709f, 157.824f, 113.995f});
  } else {
    item->SetLocalPosition({0.214f, 0.033f, -0.425f});
    item->SetLocalEulerAngles({74.796f, -140, -99.06f});
  }
}

// Gives each hand a knife with the same rotation and a mirrored x offset. A missing hand skips
// only its own side.
void Com::EquipDoubleSward() {
  Chara* e = _nowEnemy.get();
  Transform* t = e ? e->_fbx_t.get() : nullptr;
  if (!t) return;
  for (int side = 0; side < 2; ++side) {
    Transform* hand = GetChild(t, side ? "RightHand" : "LeftHand");
    if (!hand) continue;
    if (GameObject* k = AddChild("Prefab/CutterKnife", hand)) {
      k->transform().SetLocalEulerAngles({-90, 180, 90});
      k->transform().SetLocalPosition({side ? 0.085f : -0.085f, -0.028f, 0.228f});
    }
  }
}

// Colours all materials of one renderer and keeps their textures, unlike ChangeHairColor.
void Com::ChangeBodyColor(GameObject* fbx, Color col) {
  if (!fbx) return;
  if (MeshRenderer* r = fbx->GetComponentInChildren<MeshRenderer>(true))
    for (Material& mat : r->materials) mat.color = col;
}

// Each test draws a new number, so the chances multiply. With uniform draws, 5% turn black, 9.5%
// (0.95 x 0.1) keep their hair, about 1.7% (0.855 x 0.02) get the over-bright white, and the
// remaining 84% or so a random colour.
void Com::SetHairColorRad(GameObject* m) {
  if (Rad(0, 1) < 0.05f) {
    ChangeHairColor(m, Color::Black(), false, false);
    return;
  }
  if (Rad(0, 1) >= 0.9f) return;
  if (Rad(0, 1) < 0.02f) {
    ChangeHairColor(m, {2, 2, 2, 1}, false, false);
    return;
  }
  ChangeHairColor(m, RadColor(1), false, false);
}

}  // namespace qv
