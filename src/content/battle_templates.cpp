#include "content/battle_templates.h"

#include <string>

#include "content/auto_destroy.h"
#include "content/ui_kit.h"
#include "platform/resources/resources.h"
#include "platform/scene/scene.h"

namespace qv {

namespace {

GameObject* FloatingText(Scene& holder, std::string_view path) {
  GameObject* o = ui::Box(holder, nullptr, std::string(path), {0.5f, 0.5f}, {0, 0}, {180, 60});
  auto* t = ui::AddText(o, "", 9);
  t->wrap = false;
  return o;
}

GameObject* Shot(Scene& holder, std::string_view path) {
  GameObject* o = GameObject::Create(holder, std::string(path));
  o->SetLayer(10);
  o->AddComponent<AutoDestroy>()->seconds = 3;  // a shot that never lands still goes away
  return o;
}

GameObject* Effect(Scene& holder, std::string_view path, float seconds) {
  GameObject* o = GameObject::Create(holder, std::string(path));
  o->AddComponent<AutoDestroy>()->seconds = seconds;
  return o;
}

GameObject* Figure(Scene& holder, std::string_view path) {
  // The figure's bones, so that searches by name find them; meshes come with the figure builder.
  GameObject* o = GameObject::Create(holder, std::string(path));
  Transform* root = &GameObject::Create(holder, "Root", &o->transform())->transform();
  Transform* hips = &GameObject::Create(holder, "J_Bip_C_Hips", root)->transform();
  Transform* spine = &GameObject::Create(holder, "J_Bip_C_Spine", hips)->transform();
  Transform* neck = &GameObject::Create(holder, "J_Bip_C_Neck", spine)->transform();
  GameObject::Create(holder, "J_Bip_C_Head", neck);
  GameObject::Create(holder, "J_Bip_R_Hand", spine);
  GameObject::Create(holder, "J_Bip_L_Hand", spine);
  return o;
}

}  // namespace

void RegisterBattleTemplates(Resources& r) {
  r.Register("Prefab/TxtParam", FloatingText);
  for (const char* p : {"Prefab/heart_2022_04", "Prefab/heart_2022_04_gold", "Prefab/heart_2022_04_yellow"})
    r.Register(p, Shot);
  r.Register("Effect/CFX4 Magic Hit", [](Scene& h, std::string_view p) { return Effect(h, p, 1.0f); });
  r.Register("Effect/CFX2_PickupHeart", [](Scene& h, std::string_view p) { return Effect(h, p, 1.5f); });
  r.RegisterFolder("Avatar/", Figure);
  r.RegisterFolder("Gem/", Figure);
}

}  // namespace qv
