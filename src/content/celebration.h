// The cheering figures of the return reward: three paper-doll pupils under the "Celebration"
// overlay ("Celebration/YorokobiGumi/Kid1..3"), each with a clip player and bones named as the
// figures' ("J_Bip_C_Spine", "J_Bip_L_UpperArm", ...), and their dance "AZ_19_bugiwugi".
#pragma once

#include <memory>

namespace qv {

class Scene;
class Transform;
struct AnimClip;

void BuildCelebration(Scene& s, Transform* overlay);
// The dance, shared by every player that adds it.
std::shared_ptr<const AnimClip> CheerDanceClip();

}  // namespace qv
