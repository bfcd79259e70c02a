// What a figure covers: the world box of every mesh drawn below an object, and that box as it
// lands on the screen through a camera. Used to aim at, frame and lay out around figures.
#pragma once

#include "platform/math.h"

namespace qv {

class Camera;
class GameObject;

struct Box3 {
  Vec3 lo, hi;
  Vec3 Centre() const { return (lo + hi) * 0.5f; }
  Vec3 Size() const { return hi - lo; }
};

// The world box around the mesh bounds of every active, enabled renderer at or below `o`
// (each mesh's eight corners through its object's transform). False when nothing there draws.
bool RenderedBounds(const GameObject& o, Box3* out);

// The screen rectangle (pixels, y up, origin lower-left) around the eight corners of `box`.
// False when a corner lies behind the camera, where the projection has no meaning.
bool ScreenRect(const Camera& cam, const Box3& box, Rect* out);

}  // namespace qv
