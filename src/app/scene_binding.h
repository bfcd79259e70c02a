// Binds the controller's scene-object fields to the objects of the built main scene, by path —
// the links the engine's editor would have stored.
#pragma once

namespace qv {
class Com;
class Scene;
void BindGameScene(Com& com, Scene& scene);
}  // namespace qv
