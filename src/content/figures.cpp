#include "content/figures.h"

#include <cstdint>
#include <memory>
#include <string>

#include "platform/anim/animation.h"
#include "platform/render/mesh_renderer.h"
#include "platform/resources/resources.h"
#include "platform/scene/scene.h"

namespace qv {

namespace {

constexpr int kLayer = 10;

uint32_t Hash(std::string_view s) {
  uint32_t h = 2166136261u;
  for (char c : s) h = (h ^ static_cast<uint8_t>(c)) * 16777619u;
  return h;
}

bool Has(std::string_view s, std::string_view k) { return s.find(k) != std::string_view::npos; }

struct Palette {
  Color body, legs, hair, skin{1.0f, 0.86f, 0.74f, 1};
};

Palette PaletteFor(std::string_view name) {
  uint32_t h = Hash(name);
  static const Color kHair[] = {{0.15f, 0.1f, 0.08f, 1}, {0.45f, 0.28f, 0.15f, 1}, {0.9f, 0.75f, 0.35f, 1},
                                {0.6f, 0.2f, 0.15f, 1},  {0.2f, 0.2f, 0.25f, 1},   {0.95f, 0.6f, 0.7f, 1}};
  static const Color kCloth[] = {{0.2f, 0.25f, 0.45f, 1}, {0.85f, 0.3f, 0.3f, 1}, {0.25f, 0.55f, 0.35f, 1},
                                 {0.95f, 0.95f, 0.95f, 1}, {0.55f, 0.35f, 0.7f, 1}, {0.95f, 0.7f, 0.2f, 1}};
  Palette p{kCloth[h % 6], kCloth[(h / 7) % 6], kHair[(h / 49) % 6]};
  if (Has(name, "blazer")) p.body = {0.18f, 0.22f, 0.4f, 1};
  if (Has(name, "Sailor") || Has(name, "uniform")) p.body = {0.95f, 0.95f, 0.97f, 1};
  if (Has(name, "jersey") || Has(name, "gym")) p.body = {0.2f, 0.4f, 0.85f, 1};
  if (Has(name, "red")) p.body = {0.9f, 0.2f, 0.2f, 1};
  if (Has(name, "blue")) p.body = {0.25f, 0.45f, 0.95f, 1};
  if (Has(name, "black")) p.body = {0.12f, 0.12f, 0.14f, 1};
  if (Has(name, "white")) p.body = {0.97f, 0.97f, 0.97f, 1};
  if (Has(name, "gem_")) {  // statues: one crystal colour all over
    Color c{0.55f, 0.85f, 1.0f, 1};
    p = {c, c, c, c};
  }
  if (Has(name, "animal_") || Has(name, "bear") || Has(name, "deer") || Has(name, "Bear")) {
    p.skin = p.hair = Has(name, "chicken") ? Color{1, 1, 1, 1} : Color{0.55f, 0.38f, 0.25f, 1};
  }
  return p;
}

std::shared_ptr<Mesh> SharedMesh(int kind) {
  static std::shared_ptr<Mesh> box = Mesh::Box();
  static std::shared_ptr<Mesh> sphere = Mesh::Sphere(0.5f, 16, 12);
  static std::shared_ptr<Mesh> capsule = Mesh::Capsule(0.5f, 2, 12, 6);
  switch (kind) {
    case 0: return box;
    case 1: return sphere;
    default: return capsule;
  }
}

Transform* Bone(Scene& s, const char* name, Transform* parent, Vec3 local) {
  GameObject* o = GameObject::Create(s, name, parent);
  o->SetLayer(kLayer);
  o->transform().SetLocalPosition(local);
  return &o->transform();
}

// A solid of `kind` (0 box, 1 sphere, 2 capsule) sized `scale`, hanging from its bone.
void Part(Scene& s, Transform* bone, const char* name, int kind, Vec3 local, Vec3 scale, const char* material,
          Color color) {
  GameObject* o = GameObject::Create(s, name, bone);
  o->SetLayer(kLayer);
  o->transform().SetLocalPosition(local);
  o->transform().SetLocalScale(scale);
  auto* mr = o->AddComponent<MeshRenderer>();
  mr->mesh = SharedMesh(kind);
  mr->AddMaterial(material, color);
}

std::shared_ptr<const AnimClip> Clip(const char* name, float length, bool loop, std::vector<BoneTrack> tracks,
                                     std::vector<AnimKey> root = {}) {
  auto c = std::make_shared<AnimClip>();
  c->name = name;
  c->length = length;
  c->loop = loop;
  c->tracks = std::move(tracks);
  c->rootOffset = std::move(root);
  return c;
}

const std::vector<std::shared_ptr<const AnimClip>>& Clips() {
  static const std::vector<std::shared_ptr<const AnimClip>> clips = {
      Clip("idle", 1.6f, true,
           {{"J_Bip_C_Spine", {{0, {0, 0, 0}}, {0.8f, {4, 0, 0}}, {1.6f, {0, 0, 0}}}},
            {"J_Bip_L_UpperArm", {{0, {0, 0, 8}}, {0.8f, {0, 0, 14}}, {1.6f, {0, 0, 8}}}},
            {"J_Bip_R_UpperArm", {{0, {0, 0, -8}}, {0.8f, {0, 0, -14}}, {1.6f, {0, 0, -8}}}}},
           {{0, {0, 0, 0}}, {0.8f, {0, -0.02f, 0}}, {1.6f, {0, 0, 0}}}),
      Clip("run", 0.5f, true,
           {{"J_Bip_L_UpperLeg", {{0, {-35, 0, 0}}, {0.25f, {35, 0, 0}}, {0.5f, {-35, 0, 0}}}},
            {"J_Bip_R_UpperLeg", {{0, {35, 0, 0}}, {0.25f, {-35, 0, 0}}, {0.5f, {35, 0, 0}}}},
            {"J_Bip_L_UpperArm", {{0, {40, 0, 10}}, {0.25f, {-40, 0, 10}}, {0.5f, {40, 0, 10}}}},
            {"J_Bip_R_UpperArm", {{0, {-40, 0, -10}}, {0.25f, {40, 0, -10}}, {0.5f, {-40, 0, -10}}}},
            {"J_Bip_C_Spine", {{0, {10, 0, 0}}, {0.5f, {10, 0, 0}}}}},
           {{0, {0, 0, 0}}, {0.125f, {0, 0.05f, 0}}, {0.25f, {0, 0, 0}}, {0.375f, {0, 0.05f, 0}}, {0.5f, {0, 0, 0}}}),
      Clip("atk", 0.6f, true,
           {{"J_Bip_R_UpperArm", {{0, {0, 0, -10}}, {0.2f, {-150, 0, -10}}, {0.35f, {-40, 0, -10}}, {0.6f, {0, 0, -10}}}},
            {"J_Bip_C_Spine", {{0, {0, 0, 0}}, {0.2f, {-8, 15, 0}}, {0.35f, {12, -10, 0}}, {0.6f, {0, 0, 0}}}}}),
      Clip("atk2", 0.7f, true,
           {{"J_Bip_L_UpperArm", {{0, {0, 0, 10}}, {0.25f, {-160, 0, 10}}, {0.4f, {-30, 0, 10}}, {0.7f, {0, 0, 10}}}},
            {"J_Bip_R_UpperLeg", {{0, {0, 0, 0}}, {0.3f, {-70, 0, 0}}, {0.7f, {0, 0, 0}}}}}),
      Clip("dead", 0.8f, false,
           {{"J_Bip_C_Spine", {{0, {0, 0, 0}}, {0.8f, {60, 0, 0}}}},
            {"J_Bip_L_UpperArm", {{0, {0, 0, 10}}, {0.8f, {0, 0, 80}}}},
            {"J_Bip_R_UpperArm", {{0, {0, 0, -10}}, {0.8f, {0, 0, -80}}}}}),
  };
  return clips;
}

}  // namespace

GameObject* BuildFigure(Scene& s, std::string_view path) {
  std::string_view name = path.substr(path.find('/') == std::string_view::npos ? 0 : path.find('/') + 1);
  Palette p = PaletteFor(name);
  GameObject* fig = GameObject::Create(s, std::string(path));
  fig->SetLayer(kLayer);
  Transform* root = Bone(s, "Root", &fig->transform(), {0, 0, 0});
  // Heights in metres, feet at 0; the figure looks along local +Z.
  Transform* hips = Bone(s, "J_Bip_C_Hips", root, {0, 0.9f, 0});
  Transform* spine = Bone(s, "J_Bip_C_Spine", hips, {0, 0.1f, 0});
  Transform* chest = Bone(s, "J_Bip_C_Chest", spine, {0, 0.22f, 0});
  Transform* neck = Bone(s, "J_Bip_C_Neck", chest, {0, 0.2f, 0});
  Transform* head = Bone(s, "J_Bip_C_Head", neck, {0, 0.08f, 0});
  Part(s, hips, "Pelvis", 0, {0, 0, 0}, {0.3f, 0.16f, 0.2f}, "legs", p.legs);
  Part(s, spine, "Belly", 2, {0, 0.1f, 0}, {0.27f, 0.13f, 0.18f}, "body", p.body);
  Part(s, chest, "Torso", 2, {0, 0.05f, 0}, {0.32f, 0.14f, 0.2f}, "body", p.body);
  Part(s, neck, "NeckPart", 2, {0, 0.03f, 0}, {0.08f, 0.05f, 0.08f}, "skin", p.skin);
  Part(s, head, "HeadPart", 1, {0, 0.14f, 0}, {0.3f, 0.32f, 0.3f}, "skin", p.skin);
  Part(s, head, "Hair", 1, {0, 0.22f, -0.04f}, {0.33f, 0.24f, 0.32f}, "hair", p.hair);
  Part(s, head, "Face", 1, {0, 0.12f, 0.11f}, {0.22f, 0.2f, 0.1f}, "_face_", p.skin);
  for (float ex : {-0.055f, 0.055f})
    Part(s, head, "Eye", 1, {ex, 0.15f, 0.15f}, {0.045f, 0.06f, 0.03f}, "eye", {0.1f, 0.08f, 0.1f, 1});
  Part(s, head, "Mouth", 0, {0, 0.07f, 0.155f}, {0.06f, 0.015f, 0.01f}, "mouth", {0.8f, 0.3f, 0.35f, 1});
  for (int side = 0; side < 2; ++side) {
    bool left = side == 0;
    float x = left ? -1.0f : 1.0f;
    const char* arm = left ? "J_Bip_L_UpperArm" : "J_Bip_R_UpperArm";
    const char* fore = left ? "J_Bip_L_LowerArm" : "J_Bip_R_LowerArm";
    const char* hand = left ? "J_Bip_L_Hand" : "J_Bip_R_Hand";
    const char* leg = left ? "J_Bip_L_UpperLeg" : "J_Bip_R_UpperLeg";
    const char* shin = left ? "J_Bip_L_LowerLeg" : "J_Bip_R_LowerLeg";
    const char* foot = left ? "J_Bip_L_Foot" : "J_Bip_R_Foot";
    Transform* ua = Bone(s, arm, chest, {x * 0.2f, 0.12f, 0});
    Part(s, ua, "UpperArmPart", 2, {0, -0.13f, 0}, {0.09f, 0.13f, 0.09f}, "body", p.body);
    Transform* la = Bone(s, fore, ua, {0, -0.27f, 0});
    Part(s, la, "LowerArmPart", 2, {0, -0.12f, 0}, {0.08f, 0.12f, 0.08f}, "skin", p.skin);
    Transform* h = Bone(s, hand, la, {0, -0.25f, 0});
    Part(s, h, "HandPart", 1, {0, -0.03f, 0}, {0.09f, 0.1f, 0.09f}, "skin", p.skin);
    Transform* ul = Bone(s, leg, hips, {x * 0.09f, -0.05f, 0});
    Part(s, ul, "UpperLegPart", 2, {0, -0.2f, 0}, {0.13f, 0.2f, 0.13f}, "legs", p.legs);
    Transform* ll = Bone(s, shin, ul, {0, -0.4f, 0});
    Part(s, ll, "LowerLegPart", 2, {0, -0.2f, 0}, {0.1f, 0.2f, 0.1f}, "skin", p.skin);
    Transform* f = Bone(s, foot, ll, {0, -0.42f, 0.03f});
    Part(s, f, "FootPart", 0, {0, 0, 0.04f}, {0.1f, 0.07f, 0.2f}, "legs", {0.2f, 0.15f, 0.12f, 1});
  }
  auto* anim = fig->AddComponent<Animation>();
  for (auto& c : Clips()) anim->AddClip(c);
  anim->Play("idle");
  return fig;
}

void RegisterFigureTemplates(Resources& r) {
  r.RegisterFolder("Avatar/", BuildFigure);
  r.RegisterFolder("Gem/", BuildFigure);
  // Mounts and costumes (the team's bear and car too) stand in as figures of their own colours
  // until the avatar builder gives them their shapes.
  r.RegisterFolder("Body/", BuildFigure);
}

}  // namespace qv
