// BlendShapes: morph targets of one mesh renderer's mesh (a face). Each shape, by index, is a
// list of vertex offsets over the base mesh; a weight of 100 applies the offsets fully. The
// morphed mesh is rebuilt in the component pass only when a weight changed, into a mesh of
// this renderer's own (copies made from a template morph independently).
#pragma once

#include <map>
#include <memory>
#include <vector>

#include "platform/math.h"
#include "platform/scene/component.h"

namespace qv {

class Mesh;

class BlendShapes final : public ComponentOf<BlendShapes> {
 public:
  BlendShapes() = default;
  BlendShapes(const BlendShapes& o);

  // The unmorphed mesh; shapes give one offset per vertex of it.
  void SetBase(std::shared_ptr<const Mesh> base);
  void AddShape(int index, std::vector<Vec3> offsets);
  bool HasShape(int index) const { return m_shapes.count(index) > 0; }
  // Weights are percentages (0 = base, 100 = full shape); unknown indices are ignored.
  void SetBlendShapeWeight(int index, float weight);
  float GetBlendShapeWeight(int index) const;

  void Update() override;
  bool WantsUpdate() const override { return true; }

 private:
  std::shared_ptr<const Mesh> m_base;
  std::map<int, std::vector<Vec3>> m_shapes;
  std::map<int, float> m_weights;
  std::shared_ptr<Mesh> m_morphed;  // this renderer's own mesh; never shared with a copy
  bool m_dirty = false;
};

}  // namespace qv
