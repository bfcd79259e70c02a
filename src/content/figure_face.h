// Faces: eyes, brows and mouth as one mesh on the front of a head, with blend shapes for the
// expressions the motion code asks for: 0 angry, 1 fun, 2 joy, 3 sad, 4 surprise, 20 and 40 the
// "><" eyes and wavy mouth. The object is named "Face"; its material "mat_face_" (the face
// material the game looks for).
#pragma once

#include "platform/math.h"

namespace qv {

class GameObject;
class Scene;
class Transform;

namespace fig {

struct FaceLook {
  Color eyes{0.13f, 0.1f, 0.16f, 1};
  Color brows{0.2f, 0.14f, 0.12f, 1};
  Color mouth{0.62f, 0.16f, 0.22f, 1};
  float eyeSize = 1;  // 1: a girl's large eyes; smaller for boys and animals
  bool brow = true;
};

// A face `width` metres wide facing +Z at `pos` under `head`.
GameObject* BuildFace(Scene& s, Transform* head, Vec3 pos, float width, const FaceLook& look);

}  // namespace fig
}  // namespace qv
