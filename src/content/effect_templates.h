// The particle effects of the game as templates: hits, fire (boss decay), explosion (bomb),
// golden halo, falling money and paper, hearts. One-shot effects end themselves; the held ones
// (halo, money, paper) loop until the game destroys them.
#pragma once

namespace qv {
class Resources;
void RegisterEffectTemplates(Resources& resources);
}  // namespace qv
