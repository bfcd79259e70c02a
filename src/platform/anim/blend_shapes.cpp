/*
 * Sums weighted vertex offsets over a base mesh and hands the result to the object's MeshRenderer.
 * Setters only mark the state dirty; the next Update does the work once, however many weights
 * changed.
 */
#include "platform/anim/blend_shapes.h"

#include "platform/render/mesh.h"
#include "platform/render/mesh_renderer.h"
#include "platform/scene/game_object.h"

namespace qv {

// Starts dirty and without a morphed mesh, so the copy's first Update builds its own.
BlendShapes::BlendShapes(const BlendShapes& o)
    : ComponentOf<BlendShapes>(o), m_base(o.m_base), m_shapes(o.m_shapes), m_weights(o.m_weights), m_dirty(true) {}

void BlendShapes::SetBase(std::shared_ptr<const Mesh> base) {
  m_base = std::move(base);
  m_morphed.reset();
  m_dirty = true;
}

void BlendShapes::AddShape(int index, std::vector<Vec3> offsets) {
  m_shapes[index] = std::move(offsets);
  m_dirty = true;
}

void BlendShapes::SetBlendShapeWeight(int index, float weight) {
  if (!HasShape(index)) return;
  float& w = m_weights[index];
  if (w == weight) return;
  w = weight;
  m_dirty = true;
}

float BlendShapes::GetBlendShapeWeight(int index) const {
  auto it = m_weights.find(index);
  return it == m_weights.end() ? 0 : it->second;
}

void BlendShapes::Update() {
  if (!m_dirty || !m_base) return;
  m_dirty = false;
  auto* mr = gameObject()->GetComponent<MeshRenderer>();
  if (!mr) return;
  if (!m_morphed) m_morphed = std::make_shared<Mesh>(*m_base);
  // Restarts from the base positions, or offsets would pile up from one rebuild to the next.
  m_morphed->positions = m_base->positions;
  for (auto& [index, w] : m_weights) {
    if (w == 0) continue;
    const std::vector<Vec3>& d = m_shapes[index];
    // At weight 50, k is 0.5 and an offset of 2 moves the vertex by 1.
    float k = w / 100.0f;
    for (size_t i = 0; i < d.size() && i < m_morphed->positions.size(); ++i) m_morphed->positions[i] += d[i] * k;
  }
  m_morphed->Touch();
  mr->mesh = m_morphed;
}

}  // namespace qv
