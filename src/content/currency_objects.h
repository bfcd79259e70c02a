// Scene objects of coins, gems and boost items that the main scene adds to its buttons: the
// golden-egg count on the treasure chest button and the drink count on the drink button.
#pragma once

namespace qv {
class Scene;
void BuildCurrencyObjects(Scene& scene);
}  // namespace qv
