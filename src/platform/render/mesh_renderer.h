// MeshRenderer: draws a shared Mesh on its object's layer with one Material per submesh.
// Materials belong to the renderer (a cloned figure gets its own copies), so recolouring one
// figure's hair never touches another's. No GL here; the renderer reads these fields.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/math.h"
#include "platform/render/mesh.h"
#include "platform/scene/component.h"

namespace qv {

struct Material {
  enum class Shading {
    Toon,     // two soft bands of the directional light over the ambient
    Lambert,  // smooth diffuse light over the ambient
    Unlit     // colour (and texture) as they are
  };
  std::string name;              // game code finds materials by name ("…hair…", "…_face_…")
  Color color = Color::White();  // components above 1 brighten; alpha counts when transparent
  // A sprite name (SpriteRegistry), mapped over the mesh's 0..1 uvs; empty: colour only. On an
  // opaque material the picture lies over the colour (a face over skin); on a transparent one
  // its alpha cuts the surface too.
  std::string texture;
  Shading shading = Shading::Toon;
  bool transparent = false;  // drawn after opaque objects, back to front, without depth writes
};

class MeshRenderer final : public ComponentOf<MeshRenderer> {
 public:
  std::shared_ptr<const Mesh> mesh;
  // Material i draws submesh i; submeshes beyond the list use the last material, materials
  // beyond the submeshes are unused. A renderer without a mesh or materials draws nothing.
  std::vector<Material> materials;

  Material& AddMaterial(std::string name, Color color, Material::Shading shading = Material::Shading::Toon) {
    materials.push_back({std::move(name), color, {}, shading, false});
    return materials.back();
  }
};

}  // namespace qv
