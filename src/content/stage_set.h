// The battle stage: a floor, a backdrop for every background picture of the battle (classroom,
// corridor, gym, schoolyard, rooftop, library, music room, science lab, and the three boss
// halls), and a soft contact shadow, all on the battle layer behind and under the enemy. The
// StageSet component (presentation/stage_set.h) shows the backdrop of the picture in use,
// tints it with the picture's colour and keeps the shadow under the enemy.
#pragma once

namespace qv {

class GameObject;
class Scene;

// The floor's height: the enemy's feet stand on it.
inline constexpr float kStageFloorY = -2.05f;

GameObject* BuildStageSet(Scene& s);

}  // namespace qv
