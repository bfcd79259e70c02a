// Animals, vehicles, statues and the special figures of the boss table. Each body item
// ("Body/…") has its model under one first child "Model" (the composition adjusts that child);
// animals standing alone have their feet at the origin and look along +Z.
#pragma once

#include <string_view>

namespace qv {

class GameObject;
class Scene;

namespace fig {

// Null when the name is not an animal, vehicle, statue or special figure.
GameObject* BuildCreature(Scene& s, std::string_view path, std::string_view name);
bool IsCreatureName(std::string_view name);

}  // namespace fig
}  // namespace qv
