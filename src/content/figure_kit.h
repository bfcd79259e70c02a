// The figure kit: the few solids every figure, weapon and item is assembled from (low-poly
// box, ball, capsule, cylinder, cone), placed on named nodes, each with one toon material
// named by its role ("body", "skin", "hair", "metal", …) so the game's colour operations find
// them. Sizes are full extents in metres; the figure looks along local +Z, feet at y = 0.
// Everything is put on the battle layer (10).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/math.h"

namespace qv {

class GameObject;
class Scene;
class Transform;

namespace fig {

inline constexpr int kLayer = 10;

enum class Shape { Box, Ball, Capsule, Cylinder, Cone, Disc };

// 0xRRGGBB as a colour; `k` scales brightness (above 1 glows).
constexpr Color Rgb(uint32_t rgb, float k = 1) {
  return {static_cast<float>((rgb >> 16) & 0xFF) / 255.0f * k, static_cast<float>((rgb >> 8) & 0xFF) / 255.0f * k,
          static_cast<float>(rgb & 0xFF) / 255.0f * k, 1};
}
constexpr Color Mul(Color c, float k) { return {c.r * k, c.g * k, c.b * k, c.a}; }

// The template root, named with its full path.
GameObject* Root(Scene& s, std::string_view path);
// An empty node (a bone, an anchor) at a local position and rotation.
Transform* Node(Scene& s, Transform* parent, std::string name, Vec3 pos = {}, Vec3 euler = {});
// A solid under `parent`; `size` is its full extent per axis (a capsule or cylinder stands along Y).
GameObject* Solid(Scene& s, Transform* parent, std::string name, Shape shape, Vec3 pos, Vec3 size, std::string material,
                  Color color, Vec3 euler = {});
// A limb from `parent`'s origin (its joint) to `to` (the next joint, in `parent`'s space): a
// capsule of `radius` whose round ends are centred on both joints, so the part turns about them
// without opening a gap whatever the pose (the next part's own end fills the same ball).
GameObject* Limb(Scene& s, Transform* parent, std::string name, Vec3 to, float radius, std::string material,
                 Color color);
// The same, unlit and brighter than white where `color` exceeds 1: glowing parts (lava, neon).
GameObject* Glow(Scene& s, Transform* parent, std::string name, Shape shape, Vec3 pos, Vec3 size, Color color,
                 Vec3 euler = {});

// Stable small numbers from a name: variants that need not be listed (a tie colour, a pose).
uint32_t NameHash(std::string_view s);
inline bool Has(std::string_view s, std::string_view k) { return s.find(k) != std::string_view::npos; }

}  // namespace fig
}  // namespace qv
