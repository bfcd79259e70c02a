/*
 * Creates the scene objects that figures are put together from, all on the kit's layer and, below
 * the root, placed in the parent's space. Solid stretches a shared unit mesh through the object's
 * scale, while Limb leaves the scale alone and takes a mesh cut to its own size, so that the ends
 * stay round. Glow runs Solid first and then changes the material it added. The meshes are kept in
 * function statics and handed out as shared pointers.
 */
#include "content/figure_kit.h"

#include <cmath>
#include <map>
#include <memory>
#include <utility>

#include "platform/render/mesh.h"
#include "platform/render/mesh_renderer.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"

namespace qv::fig {

namespace {

// Unit solids (extent 1 on every axis), few segments for the faceted look; shared by all figures.
std::shared_ptr<const Mesh> UnitMesh(Shape shape) {
  static const std::shared_ptr<const Mesh> box = Mesh::Box();
  static const std::shared_ptr<const Mesh> ball = Mesh::Sphere(0.5f, 12, 8);
  static const std::shared_ptr<const Mesh> capsule = Mesh::Capsule(0.5f, 2, 10, 3);
  static const std::shared_ptr<const Mesh> cylinder = Mesh::Cylinder(0.5f, 1, 12);
  static const std::shared_ptr<const Mesh> cone = Mesh::Cone(0.5f, 1, 10);
  static const std::shared_ptr<const Mesh> disc = Mesh::Cylinder(0.5f, 1, 20);
  switch (shape) {
    case Shape::Box: return box;
    case Shape::Ball: return ball;
    case Shape::Capsule: return capsule;
    case Shape::Cylinder: return cylinder;
    case Shape::Cone: return cone;
    case Shape::Disc: return disc;
  }
  return box;
}

// The capsule mesh is two units long; the others one.
Vec3 MeshScale(Shape shape, Vec3 size) { return shape == Shape::Capsule ? Vec3{size.x, size.y * 0.5f, size.z} : size; }

// A capsule of its own proportions (round ends stay round), shared by every limb of that size;
// sizes are kept to the tenth of a millimetre so near-equal limbs share one mesh.
std::shared_ptr<const Mesh> LimbMesh(float radius, float length) {
  static std::map<std::pair<int, int>, std::shared_ptr<const Mesh>> cache;
  std::pair<int, int> key{static_cast<int>(std::lround(radius * 1e4f)), static_cast<int>(std::lround(length * 1e4f))};
  auto it = cache.find(key);
  if (it != cache.end()) return it->second;
  // The capsule's full height includes both caps, so two radii are added to put the cap centres on
  // the joints: radius 0.05 and length 0.3 give a mesh 0.4 long with centres 0.15 either side of
  // its middle.
  return cache.emplace(key, Mesh::Capsule(radius, length + 2 * radius, 10, 3)).first->second;
}

}  // namespace

// FNV-1a over the bytes, in unsigned arithmetic that wraps at 32 bits. The cast keeps characters
// above 127 from being sign-extended, so the result is the same whether char is signed or not.
uint32_t NameHash(std::string_view s) {
  uint32_t h = 2166136261u;
  for (char c : s) h = (h ^ static_cast<uint8_t>(c)) * 16777619u;
  return h;
}

GameObject* Root(Scene& s, std::string_view path) {
  GameObject* o = GameObject::Create(s, std::string(path));
  o->SetLayer(kLayer);
  return o;
}

Transform* Node(Scene& s, Transform* parent, std::string name, Vec3 pos, Vec3 euler) {
  GameObject* o = GameObject::Create(s, std::move(name), parent);
  o->SetLayer(kLayer);
  o->transform().SetLocalPosition(pos);
  o->transform().SetLocalEulerAngles(euler);
  return &o->transform();
}

GameObject* Solid(Scene& s, Transform* parent, std::string name, Shape shape, Vec3 pos, Vec3 size, std::string material,
                  Color color, Vec3 euler) {
  GameObject* o = GameObject::Create(s, std::move(name), parent);
  o->SetLayer(kLayer);
  o->transform().SetLocalPosition(pos);
  o->transform().SetLocalEulerAngles(euler);
  o->transform().SetLocalScale(MeshScale(shape, size));
  auto* mr = o->AddComponent<MeshRenderer>();
  mr->mesh = UnitMesh(shape);
  mr->AddMaterial(std::move(material), color);
  return o;
}

GameObject* Limb(Scene& s, Transform* parent, std::string name, Vec3 to, float radius, std::string material,
                 Color color) {
  float length = to.Length();
  GameObject* o = GameObject::Create(s, std::move(name), parent);
  o->SetLayer(kLayer);
  o->transform().SetLocalPosition(to * 0.5f);
  // The capsule stands along +Y; turn it onto the bone.
  Vec3 dir = length > 1e-6f ? to * (1 / length) : Vec3{0, 1, 0};
  // The cross product gives the turning axis, and its length the sine. For a bone along +X the
  // axis is -Z, the sine 1 and the cosine 0: a turn of 90 degrees.
  Vec3 axis = Vec3::Cross({0, 1, 0}, dir);
  float sinA = axis.Length(), cosA = Vec3::Dot({0, 1, 0}, dir);
  // Near the vertical the axis is too short to divide by. A bone pointing up, or one of no length,
  // needs no turn; one pointing down takes a half turn about X.
  if (sinA > 1e-6f)
    o->transform().SetLocalRotation(Quat::AngleAxis(std::atan2(sinA, cosA) * 57.29578f, axis * (1 / sinA)));
  else if (cosA < 0) o->transform().SetLocalRotation(Quat::AngleAxis(180, {1, 0, 0}));
  auto* mr = o->AddComponent<MeshRenderer>();
  mr->mesh = LimbMesh(radius, length);
  mr->AddMaterial(std::move(material), color);
  return o;
}

GameObject* Glow(Scene& s, Transform* parent, std::string name, Shape shape, Vec3 pos, Vec3 size, Color color,
                 Vec3 euler) {
  GameObject* o = Solid(s, parent, std::move(name), shape, pos, size, "glow", color, euler);
  o->GetComponent<MeshRenderer>()->materials.back().shading = Material::Shading::Unlit;
  return o;
}

}  // namespace qv::fig
