#include "content/currency_objects.h"

#include "content/ui_kit.h"
#include "platform/scene/scene.h"

namespace qv {

void BuildCurrencyObjects(Scene& s) {
  // A count in the lower right corner of each button; the game writes "x" + the count.
  for (const char* path : {"Canvas/GameUI/BtnTakara", "Canvas/GameUI/BtnDrink"})
    if (GameObject* b = s.Find(path))
      ui::MakeLabel(s, &b->transform(), "TxtCount", {1, 0}, {-24, 16}, {90, 36}, "", 26);
}

}  // namespace qv
