// The boot scene's objects: the Japanese and English titles, the stage message, the loading
// and percentage texts, under "Canvas". The Splash component is added by the app.
#pragma once

namespace qv {
class Scene;
void BuildBootScene(Scene& scene);
}  // namespace qv
