#include "content/currency_objects.h"

#include "content/ui_kit.h"
#include "platform/scene/scene.h"

namespace qv {

void BuildCurrencyObjects(Scene& s) {
  // A count just under each button, clear of its picture; the game writes "x" + the count.
  for (const char* path : {"Canvas/GameUI/BtnTakara", "Canvas/GameUI/BtnDrink"})
    if (GameObject* b = s.Find(path))
      ui::MakeLabel(s, &b->transform(), "TxtCount", {0.5f, 0}, {0, -22}, {110, 36}, "", 26)->shadowColor = {0, 0, 0,
                                                                                                            0.6f};
}

}  // namespace qv
