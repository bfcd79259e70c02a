/*
 * Builds a flat face mesh in the plane z = 0 from a few shape numbers and turns each expression
 * into a blend shape over it. BuildFace runs Geometry once with a default Expr and topology for
 * the resting face; Offsets then reruns it per expression and subtracts the resting positions.
 * That subtraction relies on Geometry emitting the same vertices in the same order whatever the
 * Expr holds: eyes, brows, mouth. Everything is laid out in face widths and multiplied by the
 * width in metres last.
 */
#include "content/figure_face.h"

#include <cmath>
#include <memory>
#include <vector>

#include "content/figure_kit.h"
#include "platform/anim/blend_shapes.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_renderer.h"
#include "platform/scene/game_object.h"

namespace qv::fig {

namespace {

// One expression as shape parameters; the mesh keeps its topology across all of them, so each
// blend shape is simply the difference of two sets of positions. Units: face widths.
struct Expr {
  float eyeOpen = 1, eyeArch = 0, eyeScale = 1, eyeChevron = 0, eyeDroop = 0;
  float browY = 0, browTilt = 0;  // tilt > 0: inner ends down (angry)
  float mouthW = 0.24f, mouthCurve = 0.03f, mouthOpen = 0.0f, mouthWave = 0, mouthY = 0;
};

constexpr int kEyeRing = 12;
constexpr int kMouthCols = 9;
constexpr float kEyeX = 0.2f, kEyeY = 0.06f, kEyeRx = 0.085f, kEyeRy = 0.12f;

struct Layout {
  std::vector<Vec3> pos;
  std::vector<Color> col;
  std::vector<uint32_t> idx;
};

void Tri(Layout& l, uint32_t a, uint32_t b, uint32_t c) {
  // Both windings: a morph may turn a triangle over, and it must stay visible.
  l.idx.insert(l.idx.end(), {a, b, c, a, c, b});
}

// Only pos is cleared; col and idx are appended to, so pass a fresh Layout. The vertex count, 2 *
// 13 + 2 * 4 + 2 * 9 = 52, must not come to depend on e or look.
void Geometry(const Expr& e, const FaceLook& look, Layout& out, bool withTopology) {
  out.pos.clear();
  for (int side = -1; side <= 1; side += 2) {  // eyes: a centre and a ring each
    float cx = side * kEyeX, cy = kEyeY, rx = kEyeRx * look.eyeSize * e.eyeScale,
          ry = kEyeRy * look.eyeSize * e.eyeScale;
    uint32_t centre = static_cast<uint32_t>(out.pos.size());
    out.pos.push_back({cx + side * e.eyeChevron * rx * 0.6f, cy + ry * e.eyeArch * 0.4f, 0});
    for (int k = 0; k < kEyeRing; ++k) {
      float a = 2 * kPi * static_cast<float>(k) / kEyeRing, u = std::cos(a), v = std::sin(a);
      // Arch lifts the middle of the ring and leaves the corners (u = ±1) in place. With joy's
      // eyeOpen 0.15 and eyeArch 1.1 the top sits at 0.70 ry and the bottom at 0.40 ry above the
      // corners, giving an upturned crescent.
      float x = cx + rx * u, y = cy + ry * v * e.eyeOpen + ry * e.eyeArch * (1 - u * u) * 0.5f;
      // Multiplying by side mirrors the slant: the outer corner sinks and the inner one rises on
      // both eyes, by 0.4 ry for sad's 0.8.
      y -= ry * e.eyeDroop * u * static_cast<float>(side) * 0.5f;
      if (e.eyeChevron > 0) {  // ">" and "<": the tip points to the nose
        // At v = 0 the point moves rx towards the nose, at v = ±1 rx away from it; the small u
        // term keeps the two halves of the ring apart, giving the stroke its thickness.
        x = cx + static_cast<float>(-side) * rx * (1 - 2 * std::fabs(v)) * e.eyeChevron + 0.18f * rx * u;
        y = cy + ry * v * 0.9f;
      }
      out.pos.push_back({x, y, 0});
    }
    if (withTopology)
      for (int k = 0; k < kEyeRing; ++k)
        Tri(out, centre, centre + 1 + static_cast<uint32_t>(k), centre + 1 + static_cast<uint32_t>((k + 1) % kEyeRing));
    for (int k = 0; k <= kEyeRing; ++k) out.col.push_back(look.eyes);
  }
  for (int side = -1; side <= 1; side += 2) {  // brows: one quad each
    uint32_t b = static_cast<uint32_t>(out.pos.size());
    float y = kEyeY + kEyeRy * 1.45f + e.browY, inner = side * 0.09f, outer = side * 0.3f;
    float drop = e.browTilt * 0.06f;
    // A face without brows gets quads of zero height instead of no quads, which keeps the vertex
    // count and the indices of the mouth unchanged.
    float visible = look.brow ? 0.035f : 0.0f;
    out.pos.push_back({inner, y - drop, 0});
    out.pos.push_back({outer, y + drop, 0});
    out.pos.push_back({outer, y + drop - visible, 0});
    out.pos.push_back({inner, y - drop - visible, 0});
    if (withTopology) {
      Tri(out, b, b + 1, b + 2);
      Tri(out, b, b + 2, b + 3);
    }
    for (int k = 0; k < 4; ++k) out.col.push_back(look.brows);
  }
  uint32_t m = static_cast<uint32_t>(out.pos.size());  // mouth: a strip of upper and lower lip
  // The minimum keeps a closed mouth visible as a thin line.
  float open = std::max(e.mouthOpen, 0.045f);
  for (int i = 0; i < kMouthCols; ++i) {
    float s = 2 * static_cast<float>(i) / (kMouthCols - 1) - 1;  // -1 .. 1 across the mouth
    float x = s * e.mouthW * 0.5f;
    // A positive curve raises the corners into a smile, a negative one lowers them. As s spans -1
    // to 1, the sine makes two full waves.
    float mid = -0.24f + e.mouthY + e.mouthCurve * s * s + e.mouthWave * 0.03f * std::sin(s * kPi * 2);
    float half = open * 0.5f * (1 - 0.7f * s * s);
    out.pos.push_back({x, mid + half, 0});
    // An open smile also bulges downwards: for joy the lower lip's middle lies 0.08 + 0.09 = 0.17
    // below mid, while the corners get no extra drop.
    out.pos.push_back({x, mid - half - (e.mouthOpen > 0.05f ? e.mouthCurve * (1 - s * s) : 0), 0});
  }
  if (withTopology)
    for (uint32_t i = 0; i + 1 < kMouthCols; ++i) {
      uint32_t t0 = m + 2 * i, b0 = t0 + 1, t1 = t0 + 2, b1 = t0 + 3;
      Tri(out, t0, t1, b0);
      Tri(out, t1, b1, b0);
    }
  for (int i = 0; i < 2 * kMouthCols; ++i) out.col.push_back(look.mouth);
}

std::vector<Vec3> Offsets(const Expr& e, const FaceLook& look, const Layout& base, float width) {
  Layout l;
  Geometry(e, look, l, false);
  std::vector<Vec3> d(base.pos.size());
  // Scaled by the same width as the base positions, so offsets and mesh share one unit.
  for (size_t i = 0; i < d.size(); ++i) d[i] = (l.pos[i] - base.pos[i]) * width;
  return d;
}

}  // namespace

GameObject* BuildFace(Scene& s, Transform* head, Vec3 pos, float width, const FaceLook& look) {
  Layout base;
  Geometry(Expr{}, look, base, true);
  auto mesh = std::make_shared<Mesh>();
  for (Vec3 p : base.pos) mesh->positions.push_back(p * width);
  mesh->colors = base.col;
  mesh->indices = base.idx;
  mesh->normals.assign(mesh->positions.size(), Vec3{0, 0, 1});
  mesh->uvs.assign(mesh->positions.size(), Vec2{0.5f, 0.5f});
  GameObject* face = GameObject::Create(s, "Face", head);
  face->SetLayer(kLayer);
  face->transform().SetLocalPosition(pos);
  auto* mr = face->AddComponent<MeshRenderer>();
  mr->mesh = mesh;
  mr->AddMaterial("mat_face_", Color::White(), Material::Shading::Unlit);
  auto* bs = face->AddComponent<BlendShapes>();
  bs->SetBase(mesh);
  // Fields left out keep their resting values, so the parts they shape get zero offsets:
  // chevronEyes leaves the mouth alone and wavyMouth the eyes and brows.
  Expr angry{.eyeOpen = 0.7f, .browY = -0.02f, .browTilt = 1, .mouthW = 0.2f, .mouthCurve = -0.05f, .mouthOpen = 0.06f};
  Expr fun{.eyeOpen = 0.35f, .eyeArch = 0.5f, .mouthW = 0.3f, .mouthCurve = 0.07f, .mouthOpen = 0.1f};
  Expr joy{.eyeOpen = 0.15f, .eyeArch = 1.1f, .browY = 0.03f, .mouthW = 0.34f, .mouthCurve = 0.09f, .mouthOpen = 0.16f};
  Expr sad{.eyeOpen = 0.6f, .eyeDroop = 0.8f, .browY = 0.01f, .browTilt = -1, .mouthW = 0.2f, .mouthCurve = -0.07f};
  Expr surprise{.eyeScale = 1.25f, .browY = 0.06f, .mouthW = 0.12f, .mouthCurve = 0, .mouthOpen = 0.15f};
  Expr chevronEyes{.eyeChevron = 1, .browY = 0.03f};
  Expr wavyMouth{.mouthW = 0.3f, .mouthCurve = 0, .mouthOpen = 0.05f, .mouthWave = 1};
  const std::pair<int, const Expr*> shapes[] = {{0, &angry},    {1, &fun},          {2, &joy},       {3, &sad},
                                                {4, &surprise}, {20, &chevronEyes}, {40, &wavyMouth}};
  for (auto [index, e] : shapes) bs->AddShape(index, Offsets(*e, look, base, width));
  return face;
}

}  // namespace qv::fig
