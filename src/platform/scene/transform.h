// Transform: placement of a GameObject relative to its parent (position, rotation as a unit
// quaternion with Euler-degree accessors, scale), and for UI objects the rect data (anchors,
// pivot, anchored position, size) from which their local position is derived.
//
// The hierarchy itself (parent, ordered children) is owned by GameObject; Transform offers the
// usual navigation over it. World values are computed on demand by walking the parents, once
// per call (nothing is cached, so a placement set anywhere above is seen at once).
// UI objects live in canvas space: reference units (750 x 1334 for the game), y up, origin at
// the canvas's lower-left corner.
#pragma once

#include <string_view>

#include "platform/math.h"
#include "platform/scene/component.h"

namespace qv {

struct RectData {
  Vec2 anchorMin{0.5f, 0.5f};
  Vec2 anchorMax{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};
  Vec2 anchoredPosition{};
  Vec2 sizeDelta{100, 100};
};

class Transform final : public ComponentOf<Transform> {
 public:
  // Hierarchy (forwarded to the owning GameObject).
  Transform* Parent() const;
  // Re-parents; with worldPositionStays the world position, rotation and scale are kept.
  void SetParent(Transform* parent, bool worldPositionStays = true);
  int ChildCount() const;
  Transform* GetChild(int index) const;
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsLastSibling();
  void SetAsFirstSibling();
  // Descendant by "a/b/c" (names of children, inactive ones included); null when missing.
  Transform* Find(std::string_view path) const;
  Transform* Root() const;
  bool IsChildOf(const Transform* ancestor) const;

  // Local placement.
  Vec3 LocalPosition() const;
  void SetLocalPosition(Vec3 p);
  Quat LocalRotation() const { return m_localRot; }
  void SetLocalRotation(Quat q) { m_localRot = q.Normalized(); }
  Vec3 LocalEulerAngles() const { return m_localRot.ToEuler(); }
  void SetLocalEulerAngles(Vec3 deg) { m_localRot = Quat::FromEuler(deg); }
  Vec3 LocalScale() const { return m_localScale; }
  void SetLocalScale(Vec3 s) { m_localScale = s; }

  // World placement.
  Vec3 Position() const;
  void SetPosition(Vec3 p);
  Quat Rotation() const;
  void SetRotation(Quat q);
  Vec3 EulerAngles() const { return Rotation().ToEuler(); }
  void SetEulerAngles(Vec3 deg) { SetRotation(Quat::FromEuler(deg)); }
  Vec3 LossyScale() const;
  Vec3 TransformPoint(Vec3 local) const;
  Vec3 InverseTransformPoint(Vec3 world) const;
  Vec3 TransformDirection(Vec3 local) const { return Rotation().Rotate(local); }
  Vec3 Forward() const { return TransformDirection({0, 0, 1}); }
  Vec3 Up() const { return TransformDirection({0, 1, 0}); }
  Vec3 Right() const { return TransformDirection({1, 0, 0}); }

  // UI rect data. An object becomes a rect object once MakeRect() was called.
  bool IsRect() const { return m_isRect; }
  void MakeRect() { m_isRect = true; }
  RectData& Rect() { return m_rect; }
  const RectData& Rect() const { return m_rect; }
  Vec2 AnchoredPosition() const { return m_rect.anchoredPosition; }
  void SetAnchoredPosition(Vec2 p) { m_rect.anchoredPosition = p; }
  Vec2 SizeDelta() const { return m_rect.sizeDelta; }
  void SetSizeDelta(Vec2 s) { m_rect.sizeDelta = s; }
  // Size of the rect in its own units: the anchors' span of the parent rect plus sizeDelta.
  Vec2 RectSize() const;
  // The rect in canvas space (scale applied, rotation ignored), for hit testing and drawing.
  qv::Rect WorldRect() const;
  // Stretches the rect over its parent (anchors 0..1, no size delta, centred pivot).
  void StretchToParent();

  // World values of one transform, for walks down the hierarchy: Placement(parent's) gives the
  // same values as Position(), Rotation(), LossyScale(), RectSize() and WorldRect(), to the
  // bit, in constant time instead of walking up the parents for each.
  struct World {
    Vec3 position{};
    Quat rotation{};
    Vec3 scale{1, 1, 1};
    Vec2 rectSize{};
    Vec2 pivot{};
    bool isRect = false;
    qv::Rect RectArea() const;                                                               // WorldRect()
    Vec3 Point(Vec3 local) const { return position + rotation.Rotate(scale.Scale(local)); }  // TransformPoint
  };
  // `parent`: the World of Parent(), null for a root.
  World Placement(const World* parent) const;
  // This transform's World, one step per ancestor: for several world values or points at once.
  World WorldPlacement() const;

 private:
  // Point of the parent's local space from which anchoredPosition counts.
  Vec2 AnchorReference() const;

  Vec3 m_localPos{};  // for rect objects only z is used; x and y live in anchoredPosition
  Quat m_localRot{};
  Vec3 m_localScale{1, 1, 1};
  bool m_isRect = false;
  RectData m_rect{};
};

}  // namespace qv
