// CharaData: the record of one team member — master facts copied from the fixed table plus the
// two scene handles the team view fills in when the member is created. No behaviour here.
#pragma once

#include <array>
#include <string>

#include "data/team_table.h"
#include "platform/scene/object.h"

namespace qv {

class Component;
class GameObject;

struct CharaData {
  int id = 0;
  std::string name;
  std::string path;      // icon resource
  std::string path3d;    // avatar resource
  std::string _type;     // "human", "bear" or "car"; reset by index when the view is created
  Ref<Component> anime;  // the member's clip-playing component; null in the master
  Ref<GameObject> m;     // the member's scene object; null in the master
};

// The six master records in member order, handles unset.
inline std::array<CharaData, _teamLen> MakeCharaMaster() {
  std::array<CharaData, _teamLen> out;
  for (int i = 0; i < _teamLen; ++i) {
    const CharaMasterRow& r = kCharaMasterRows[i];
    out[i] = CharaData{r.id, r.name, r.path, r.path3d, r.type, {}, {}};
  }
  return out;
}

// Kind of member i's view: 4 is the bear, 5 the car, every other index a human.
inline const char* GetCharaType(int i) { return i == 4 ? "bear" : i == 5 ? "car" : "human"; }

}  // namespace qv
