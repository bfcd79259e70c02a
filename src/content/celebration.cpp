#include "content/celebration.h"

#include "content/dialog_templates.h"
#include "content/ui_kit.h"
#include "platform/anim/animation.h"
#include "platform/scene/scene.h"

namespace qv {

using namespace ui;

namespace {

struct Look {
  const char* name;
  Vec2 pos;
  Color shirt, trousers;
  const char* face;  // icon sprites
  const char* prop;  // held up in the right hand
};

constexpr Color kSkin{1.0f, 0.86f, 0.72f, 1};
// The kids are drawn at this scale: from their feet to their raised props (about 500 units)
// they fit between the screen's bottom edge and the bottom of a dialog window.
constexpr float kKidScale = 0.33f;
constexpr Look kKids[] = {
    {"Kid1", {-245, 0}, {0.95f, 0.35f, 0.35f, 1}, {0.2f, 0.24f, 0.4f, 1}, "icon/happy", "icon/star"},
    {"Kid2", {0, 6}, {0.3f, 0.6f, 0.95f, 1}, {0.25f, 0.25f, 0.3f, 1}, "icon/cool", "icon/coin"},
    {"Kid3", {245, 0}, {0.35f, 0.8f, 0.4f, 1}, {0.3f, 0.22f, 0.18f, 1}, "icon/happy", "icon/gift"},
};

// A bone: an empty rect whose pivot is its joint, so the clip's rotations swing what hangs below.
Transform* Joint(Scene& s, Transform* parent, const char* name, Vec2 pos) {
  GameObject* o = Box(s, parent, name, {0.5f, 0.5f}, pos, {1, 1});
  return &o->transform();
}

// A limb or body part hanging from its joint: the part's top edge sits on the joint.
void Limb(Scene& s, Transform* joint, const char* name, Vec2 size, Color c) {
  GameObject* o = Box(s, joint, name, {0.5f, 0.5f}, {0, -size.y * 0.5f}, size);
  AddImage(o, c)->raycastTarget = false;
}

void BuildKid(Scene& s, Transform* group, const Look& k) {
  GameObject* kid = Box(s, group, k.name, {0.5f, 0.5f}, k.pos, {200, 360});
  kid->transform().SetLocalScale(Vec3::One() * kKidScale);
  Transform* root = Joint(s, &kid->transform(), "Root", {0, 0});
  Transform* hips = Joint(s, root, "J_Bip_C_Hips", {0, -20});
  for (auto [name, x] : {std::pair{"J_Bip_L_UpperLeg", -22.0f}, std::pair{"J_Bip_R_UpperLeg", 22.0f}}) {
    Transform* leg = Joint(s, hips, name, {x, 0});
    Limb(s, leg, "Leg", {30, 120}, k.trousers);
  }
  Transform* spine = Joint(s, hips, "J_Bip_C_Spine", {0, 0});
  // The body grows upward from the hips.
  GameObject* body = Box(s, spine, "Body", {0.5f, 0.5f}, {0, 60}, {96, 130});
  AddImage(body, k.shirt)->raycastTarget = false;
  Transform* neck = Joint(s, spine, "J_Bip_C_Neck", {0, 125});
  Transform* head = Joint(s, neck, "J_Bip_C_Head", {0, 0});
  GameObject* face = Box(s, head, "Face", {0.5f, 0.5f}, {0, 45}, {110, 110});
  AddImage(face, Color::White(), k.face)->raycastTarget = false;
  for (auto [name, x] : {std::pair{"J_Bip_L_UpperArm", -56.0f}, std::pair{"J_Bip_R_UpperArm", 56.0f}}) {
    Transform* arm = Joint(s, spine, name, {x, 118});
    Limb(s, arm, "Sleeve", {26, 58}, k.shirt);
    GameObject* hand = Box(s, arm, "Hand", {0.5f, 0.5f}, {0, -96}, {26, 40});
    AddImage(hand, kSkin)->raycastTarget = false;
    if (x > 0) {
      GameObject* prop = Box(s, arm, "Prop", {0.5f, 0.5f}, {0, -128}, {72, 72});
      AddImage(prop, Color::White(), k.prop)->raycastTarget = false;
    }
  }
  kid->AddComponent<Animation>();
}

AnimKey K(float t, float z) { return {t, {0, 0, z}}; }

}  // namespace

void BuildCelebration(Scene& s, Transform* overlay) {
  // The kids cheer under the offer and its result: standing on the screen's bottom edge, below
  // the dialog's window, and drawn over the dialog's dimming backdrop (a canvas of their own
  // sorted above the dialogs) so that they show in their own colours, not as shadows behind it.
  auto* canvas = overlay->gameObject()->AddComponent<Canvas>();
  canvas->overrideSorting = true;
  canvas->sortingOrder = kDialogForceFrontSortingOrder + 10;
  // Feet (180 units under a kid's centre) 6 units above the bottom edge.
  GameObject* group = Box(s, overlay, "YorokobiGumi", {0.5f, 0}, {0, 6 + 180 * kKidScale}, {750, 200});
  for (const Look& k : kKids) BuildKid(s, &group->transform(), k);
  group->SetActive(false);
}

std::shared_ptr<const AnimClip> CheerDanceClip() {
  static const std::shared_ptr<const AnimClip> clip = [] {
    auto c = std::make_shared<AnimClip>();
    c->name = "AZ_19_bugiwugi";
    c->length = 0.8f;
    c->loop = true;
    // Arms up and waving, hips swaying against the spine, knees bouncing on the beat. Angles
    // are degrees about the screen's axis (positive: counter-clockwise).
    c->tracks = {
        {"J_Bip_L_UpperArm", {K(0, -150), K(0.2f, -135), K(0.4f, -165), K(0.6f, -135), K(0.8f, -150)}},
        {"J_Bip_R_UpperArm", {K(0, 150), K(0.2f, 165), K(0.4f, 135), K(0.6f, 165), K(0.8f, 150)}},
        {"J_Bip_C_Spine", {K(0, 5), K(0.4f, -5), K(0.8f, 5)}},
        {"J_Bip_C_Head", {K(0, -10), K(0.4f, 10), K(0.8f, -10)}},
        {"J_Bip_L_UpperLeg", {K(0, 0), K(0.2f, -12), K(0.4f, 0), K(0.6f, 6), K(0.8f, 0)}},
        {"J_Bip_R_UpperLeg", {K(0, -6), K(0.2f, 0), K(0.4f, 12), K(0.6f, 0), K(0.8f, -6)}},
    };
    c->rootOffset = {{0, {0, 0, 0}}, {0.2f, {0, 18, 0}}, {0.4f, {0, 0, 0}}, {0.6f, {0, 18, 0}}, {0.8f, {0, 0, 0}}};
    return c;
  }();
  return clip;
}

}  // namespace qv
