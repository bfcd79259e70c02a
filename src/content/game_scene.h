// The main scene "Game" as the engine's editor would have laid it out: the battle camera, the
// screen-overlay canvas with the header, the battle interface, the tab bar, the panels and
// overlays, each under the object names the game looks up. No controller here; the app adds it
// and binds its fields to these objects.
#pragma once

namespace qv {

class Scene;

// Object paths of the built scene (root "Canvas" unless noted).
namespace game_paths {
inline constexpr const char* kCamera = "Main Camera";
inline constexpr const char* kCanvas = "Canvas";
}  // namespace game_paths

void BuildGameScene(Scene& scene);

}  // namespace qv
