// Registers every resource template of the game (the content made by code) with the engine's
// resource registry. Each content module adds its own registration function here.
#pragma once

namespace qv {
class Resources;
void RegisterGameContent(Resources& resources);
}  // namespace qv
