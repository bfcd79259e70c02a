// PrefabData: the marker some avatar templates carry to name their head and neck anchors (the
// head item goes on `_head`). The anchors are kept as paths below the marker's object, so a
// copy of the template finds its own bones, never the template's.
#pragma once

#include <string>

#include "platform/scene/component.h"
#include "platform/scene/game_object.h"

namespace qv {

class PrefabData final : public ComponentOf<PrefabData> {
 public:
  std::string _headPath;  // "Root/J_Bip_C_Hips/…/J_Bip_C_Head"
  std::string _neckPath;
  Transform* _head() const { return _headPath.empty() ? nullptr : transform().Find(_headPath); }
  Transform* _neck() const { return _neckPath.empty() ? nullptr : transform().Find(_neckPath); }
};

}  // namespace qv
