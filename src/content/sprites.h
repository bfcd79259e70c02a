// The game's own sprite definitions on top of the renderer's catalogue: the battle backgrounds
// (one flat colour per picture, with barely rounded corners) and the logos of the boss warning
// and the defeat banner.
#pragma once

namespace qv {
class SpriteRegistry;
void RegisterGameSprites(SpriteRegistry& sprites);
}  // namespace qv
