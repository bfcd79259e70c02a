// Figures: every template under "Avatar/", "Gem/", "Body/", "Head/", "Takara/", "Wepon/",
// "Fanneru/" and "Prefab/CutterKnife", built by code from the name's own structure (character ×
// outfit × rarity × colour word for the students, kind for animals and vehicles, family and
// colour word for weapons), so a new name is one table row in figure_catalogue.cpp.
//
// Humanoids carry the bone chain the game searches for ("Root/J_Bip_C_Hips/J_Bip_C_Spine/
// J_Bip_C_Chest/J_Bip_C_UpperChest/…", hands "J_Bip_L_Hand"/"J_Bip_R_Hand", "J_Bip_C_Neck",
// "J_Bip_C_Head"), a "Face" with expression blend shapes, a PrefabData head anchor, rigid
// bodies with joint limits for the ragdoll (kinematic until it is switched on), hair
// materials named "hair", and the motion clips of the motion catalogue.
#pragma once

#include <string_view>

#include "platform/math.h"

namespace qv {

class GameObject;
class Resources;
class Scene;
class Transform;

namespace fig {

// How a student or other humanoid looks; decoded from its avatar name.
struct HumanLook {
  enum class Hair { Long, Bob, TwinTails, Ponytail, SidePony, Short, Buzz };
  enum class Outfit {
    Blazer,
    Sailor,
    Gakuran,
    Cardigan,
    Uniform,
    Swim,
    BathTowel,
    Casual,
    Jersey,
    Gym,
    Suit,
    BearSuit
  };
  enum class HeadKind { Human, Tomato, Bear, Deer, None };
  bool girl = true;
  float height = 1, build = 1;
  Color skin{1.0f, 0.86f, 0.76f, 1}, hair{0.2f, 0.14f, 0.12f, 1}, top{0.2f, 0.25f, 0.45f, 1},
      bottom{0.18f, 0.2f, 0.35f, 1}, accent{0.85f, 0.15f, 0.2f, 1}, shoes{0.25f, 0.16f, 0.12f, 1};
  Hair hairStyle = Hair::Long;
  Outfit outfit = Outfit::Blazer;
  HeadKind head = HeadKind::Human;
  int rarity = 0;  // 0 none, 1 R, 2 SR, 3 SSR, 4 UR
  bool sunglasses = false;
  bool parasite = false;  // a little creature clinging to the shoulder
};

HumanLook DecodeHumanName(std::string_view name);
// A humanoid with the bones, face, ragdoll and clips under `parent` (its "Root" first child).
void BuildHumanoid(Scene& s, Transform* parent, const HumanLook& look);
// The complete avatar template for one humanoid name.
GameObject* BuildHumanAvatar(Scene& s, std::string_view path, const HumanLook& look);

}  // namespace fig

void RegisterFigureTemplates(Resources& resources);

}  // namespace qv
