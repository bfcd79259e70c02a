#include "content/battle_templates.h"

#include <string>

#include "content/auto_destroy.h"
#include "content/ui_kit.h"
#include "platform/render/mesh_renderer.h"
#include "platform/resources/resources.h"
#include "platform/scene/scene.h"

namespace qv {

namespace {

GameObject* FloatingText(Scene& holder, std::string_view path) {
  // Drawn at 4x (the game scales every floating text up): 300 x 240 on screen. Notices placed
  // beside a button are left-aligned from this box's left edge, which then lies just right of
  // the button; a wider box would start them off the screen's left edge.
  GameObject* o = ui::Box(holder, nullptr, std::string(path), {0.5f, 0.5f}, {0, 0}, {75, 60});
  auto* t = ui::AddText(o, "", 9);
  t->wrap = false;
  t->shadowColor = {0.1f, 0.05f, 0.15f, 0.85f};  // white damage numbers stay legible on light rooms
  t->shadowOffset = {0.6f, -0.6f};
  return o;
}

// A glowing ball: pink for taps, gold for critical taps, yellow for the team.
GameObject* Shot(Scene& holder, std::string_view path) {
  GameObject* o = GameObject::Create(holder, std::string(path));
  o->SetLayer(10);
  auto* mr = o->AddComponent<MeshRenderer>();
  static const std::shared_ptr<Mesh> ball = Mesh::Sphere(0.5f, 16, 12);
  mr->mesh = ball;
  Color c = path.ends_with("_gold")     ? Color{1, 0.8f, 0.1f, 1}
            : path.ends_with("_yellow") ? Color{1, 1, 0.3f, 1}
                                        : Color{1, 0.35f, 0.6f, 1};
  // A see-through glow round a bright core: it starts at the finger, close to the camera, where
  // an opaque ball would hide the enemy's face until it lands.
  Material& glow = mr->AddMaterial("shot", {c.r, c.g, c.b, 0.35f}, Material::Shading::Unlit);
  glow.transparent = true;
  GameObject* core = GameObject::Create(holder, "Core", &o->transform());
  core->SetLayer(10);
  core->transform().SetLocalScale({0.4f, 0.4f, 0.4f});
  auto* cr = core->AddComponent<MeshRenderer>();
  cr->mesh = ball;
  cr->AddMaterial("core", {0.5f + 0.5f * c.r, 0.5f + 0.5f * c.g, 0.5f + 0.5f * c.b, 1}, Material::Shading::Unlit);
  o->AddComponent<AutoDestroy>()->seconds = 3;  // a shot that never lands still goes away
  return o;
}

}  // namespace

void RegisterBattleTemplates(Resources& r) {
  r.Register("Prefab/TxtParam", FloatingText);
  for (const char* p : {"Prefab/heart_2022_04", "Prefab/heart_2022_04_gold", "Prefab/heart_2022_04_yellow",
                        "Prefab/heart_2022_04_real"})
    r.Register(p, Shot);
}

}  // namespace qv
