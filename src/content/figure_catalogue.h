// The catalogue of figure names: every name the game can ask for under each resource folder
// (avatars of the enemy lists, the boss table and the team; gem statues; head and body items;
// both weapon lists; the orbiting objects), and the registration of their builders.
#pragma once

#include <string>
#include <vector>

namespace qv {

class Resources;

struct FigureCatalogue {
  std::vector<std::string> avatars, gems, heads, bodies, weapons, orbiters;
};
// Names without their folder prefix, each once, in list order.
const FigureCatalogue& Figures();

}  // namespace qv
