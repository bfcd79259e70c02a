// Held and worn things: every weapon ("Wepon/…"), head item ("Head/…"), the treasure chest
// ("Takara/Chest_0003"), the orbiting objects ("Fanneru/…", a weapon or animal of the name
// before "_fanneru") and "Prefab/CutterKnife". A weapon's grip is at its origin and it
// extends along +Z, its flat side across Y; a head item sits on its anchor with the head's
// centre at y 0.17. Named children the composition adjusts: "school_chair_body",
// "school_desk_body", "Tempura_body".
#pragma once

#include <string_view>

namespace qv {

class GameObject;
class Scene;

namespace fig {

GameObject* BuildWeapon(Scene& s, std::string_view path, std::string_view name);
GameObject* BuildHeadItem(Scene& s, std::string_view path, std::string_view name);
GameObject* BuildChest(Scene& s, std::string_view path);
GameObject* BuildOrbiter(Scene& s, std::string_view path, std::string_view name);

}  // namespace fig
}  // namespace qv
