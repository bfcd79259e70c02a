// Fields of the controller that belong to the resource toolbox: the templates and textures found
// by path. Data only; the operations are in presentation/toolbox_ops.inc.
#pragma once

#include <map>
#include <string>

#include "platform/scene/game_object.h"
#include "platform/scene/object.h"

namespace qv {

struct ToolboxState {
  std::map<std::string, GameObject*, std::less<>> _resourcesMap;  // path -> template (null: missing)
  std::map<std::string, std::string, std::less<>> _imgMap;        // path -> texture name
  Ref<GameObject> _coin2D_prefab;                                 // stands for "Sprite Assets/coin"
};

}  // namespace qv
