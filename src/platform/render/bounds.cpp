/*
 * Carries boxes between spaces by their eight corners: mesh bounds into one world box, then a
 * world box through a camera into a screen rectangle.
 */
#include "platform/render/bounds.h"

#include <algorithm>
#include <vector>

#include "platform/render/camera.h"
#include "platform/render/mesh_renderer.h"
#include "platform/scene/game_object.h"

namespace qv {

namespace {

// The first point overwrites whatever *b held, so callers need not initialise it.
void Grow(Box3* b, Vec3 p, bool* any) {
  if (!*any) b->lo = b->hi = p;
  b->lo = {std::min(b->lo.x, p.x), std::min(b->lo.y, p.y), std::min(b->lo.z, p.z)};
  b->hi = {std::max(b->hi.x, p.x), std::max(b->hi.y, p.y), std::max(b->hi.z, p.z)};
  *any = true;
}

// Bits 0, 1 and 2 of k pick hi for x, y and z: k = 5 gives hi.x, lo.y, hi.z.
Vec3 Corner(const Box3& b, int k) {
  return {k & 1 ? b.hi.x : b.lo.x, k & 2 ? b.hi.y : b.lo.y, k & 4 ? b.hi.z : b.lo.z};
}

}  // namespace

bool RenderedBounds(const GameObject& o, Box3* out) {
  std::vector<MeshRenderer*> rs;
  o.GetComponentsInChildren<MeshRenderer>(rs, false);
  bool any = false;
  for (MeshRenderer* r : rs) {
    if (!r->mesh || r->materials.empty() || !r->Enabled()) continue;
    Box3 local;
    r->mesh->Bounds(&local.lo, &local.hi);
    const Transform::World world = r->transform().WorldPlacement();
    for (int k = 0; k < 8; ++k) Grow(out, world.Point(Corner(local, k)), &any);
  }
  return any;
}

bool ScreenRect(const Camera& cam, const Box3& box, Rect* out) {
  float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  for (int k = 0; k < 8; ++k) {
    Vec3 p = cam.WorldToScreenPoint(Corner(box, k));
    // A single such corner rejects the whole box, leaving *out unchanged.
    if (p.z <= 0) return false;
    // Without this seed the initial zeros would stretch the rectangle to the origin.
    if (k == 0) {
      x0 = x1 = p.x;
      y0 = y1 = p.y;
    }
    x0 = std::min(x0, p.x), x1 = std::max(x1, p.x);
    y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
  }
  *out = {x0, y0, x1 - x0, y1 - y0};
  return true;
}

}  // namespace qv
