/*
 * Computes the local and world placement of scene objects from their stored local values and the
 * tree held by GameObject. World values build from the root down: WorldPlacement recurses to the
 * topmost ancestor, then Placement applies one level at a time. The world setters go the other
 * way, converting into the parent's space before storing. A rect object's local x and y are
 * derived from its anchors and its parent's size, so they follow the parent.
 */
#include "platform/scene/transform.h"

#include <algorithm>

#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"

namespace qv {

Transform* Transform::Parent() const {
  GameObject* p = gameObject()->ParentObject();
  return p ? &p->transform() : nullptr;
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
  GameObject* self = gameObject();
  if (parent == Parent()) return;
  for (Transform* t = parent; t; t = t->Parent())
    if (t == this) return;  // would make a cycle
  // Read before Detach, because world values come from walking the parents and would change once
  // the old one is gone.
  Vec3 pos = Position();
  Quat rot = Rotation();
  Vec3 scale = LossyScale();
  Scene* scene = self->GetScene();
  std::unique_ptr<GameObject> owned = self->Detach();
  if (parent) {
    parent->gameObject()->AdoptAt(std::move(owned), -1);
  } else {
    self->SetSceneRecursive(scene);
    scene->m_roots.push_back(std::move(owned));
  }
  if (worldPositionStays) {
    // The setters convert through Parent(), so the new parent must already be in place.
    SetPosition(pos);
    SetRotation(rot);
    Vec3 ps = parent ? parent->LossyScale() : Vec3::One();
    // World scale 2 under a parent scale of 4 gives 0.5; where the parent's scale is 0 the world
    // figure is stored as it is.
    auto div = [](float a, float b) { return b != 0 ? a / b : a; };
    m_localScale = {div(scale.x, ps.x), div(scale.y, ps.y), div(scale.z, ps.z)};
  }
}

int Transform::ChildCount() const { return static_cast<int>(gameObject()->Children().size()); }

Transform* Transform::GetChild(int index) const {
  auto& ch = gameObject()->Children();
  if (index < 0 || index >= static_cast<int>(ch.size())) return nullptr;
  return &ch[index]->transform();
}

int Transform::GetSiblingIndex() const {
  GameObject* self = gameObject();
  GameObject* p = self->ParentObject();
  auto& list = p ? p->Children() : self->GetScene()->Roots();
  for (size_t i = 0; i < list.size(); ++i)
    if (list[i].get() == self) return static_cast<int>(i);
  return -1;
}

void Transform::SetSiblingIndex(int index) {
  GameObject* self = gameObject();
  GameObject* p = self->ParentObject();
  if (!p) return;  // roots keep creation order
  auto& list = p->m_children;
  int cur = GetSiblingIndex();
  // SetAsLastSibling relies on this clamp to turn its huge index into the last slot.
  index = std::clamp(index, 0, static_cast<int>(list.size()) - 1);
  if (cur == index) return;
  // Moved out first so that erase drops an empty pointer, not the object. Moving A to 2 in A B C D
  // leaves B C D, then gives B C A D.
  std::unique_ptr<GameObject> owned = std::move(list[cur]);
  list.erase(list.begin() + cur);
  list.insert(list.begin() + index, std::move(owned));
}

void Transform::SetAsLastSibling() { SetSiblingIndex(1 << 30); }
void Transform::SetAsFirstSibling() { SetSiblingIndex(0); }

// An empty path returns this transform. The search takes the first match and never backtracks:
// with two children named a, a/b looks only under the first.
Transform* Transform::Find(std::string_view path) const {
  const Transform* cur = this;
  while (!path.empty()) {
    size_t slash = path.find('/');
    std::string_view name = path.substr(0, slash);
    const Transform* next = nullptr;
    for (auto& ch : cur->gameObject()->Children())
      if (ch->Name() == name && !ch->IsDestroying()) {
        next = &ch->transform();
        break;
      }
    if (!next) return nullptr;
    cur = next;
    if (slash == std::string_view::npos) break;
    path.remove_prefix(slash + 1);
  }
  return const_cast<Transform*>(cur);
}

Transform* Transform::Root() const {
  const Transform* t = this;
  while (Transform* p = t->Parent()) t = p;
  return const_cast<Transform*>(t);
}

bool Transform::IsChildOf(const Transform* ancestor) const {
  // Starts at this transform, so it counts as its own child; null gives false.
  for (const Transform* t = this; t; t = t->Parent())
    if (t == ancestor) return true;
  return false;
}

Vec2 Transform::RectSize() const {
  Transform* p = Parent();
  // Without a rect parent only sizeDelta counts. Anchors 0 to 1 under a width of 750 with
  // sizeDelta -50 give 700.
  Vec2 parentSize = (p && p->m_isRect) ? p->RectSize() : Vec2{};
  return (m_rect.anchorMax - m_rect.anchorMin) * parentSize + m_rect.sizeDelta;
}

Vec2 Transform::AnchorReference() const {
  Transform* p = Parent();
  if (!p || !p->m_isRect) return {};
  Vec2 ps = p->RectSize();
  // Local space starts at the parent's pivot: width 200 with pivot 0.5 puts the left edge at -100,
  // and an anchor at 1 then lands on 100, the right edge.
  Vec2 parentMin = ps * p->m_rect.pivot * -1.0f;
  Vec2 anchorPoint = m_rect.anchorMin + (m_rect.anchorMax - m_rect.anchorMin) * m_rect.pivot;
  return parentMin + anchorPoint * ps;
}

Vec3 Transform::LocalPosition() const {
  if (!m_isRect) return m_localPos;
  Vec2 xy = AnchorReference() + m_rect.anchoredPosition;
  return {xy.x, xy.y, m_localPos.z};
}

void Transform::SetLocalPosition(Vec3 p) {
  if (!m_isRect) {
    m_localPos = p;
    return;
  }
  m_rect.anchoredPosition = Vec2{p.x, p.y} - AnchorReference();
  m_localPos.z = p.z;
}

// Position, TransformPoint, InverseTransformPoint and WorldRect take their world values from one
// walk up the parents (WorldPlacement), the same formulas as the accessors step by step: a deep
// object costs one step per ancestor instead of a walk per ancestor.
Vec3 Transform::Position() const { return WorldPlacement().position; }

void Transform::SetPosition(Vec3 world) {
  Transform* p = Parent();
  SetLocalPosition(p ? p->InverseTransformPoint(world) : world);
}

Quat Transform::Rotation() const {
  Transform* p = Parent();
  return p ? p->Rotation() * m_localRot : m_localRot;
}

void Transform::SetRotation(Quat q) {
  Transform* p = Parent();
  // Rotation() multiplies by the parent on the left, so its inverse goes there too.
  m_localRot = (p ? p->Rotation().Inverse() * q : q).Normalized();
}

Vec3 Transform::LossyScale() const {
  Transform* p = Parent();
  return p ? p->LossyScale().Scale(m_localScale) : m_localScale;
}

Vec3 Transform::TransformPoint(Vec3 local) const { return WorldPlacement().Point(local); }

Vec3 Transform::InverseTransformPoint(Vec3 world) const {
  const World w = WorldPlacement();
  // Undoes Point in reverse: position, rotation, scale. An axis scaled to 0 has no inverse and
  // yields 0.
  Vec3 v = w.rotation.Inverse().Rotate(world - w.position);
  auto div = [](float a, float b) { return b != 0 ? a / b : 0.0f; };
  return {div(v.x, w.scale.x), div(v.y, w.scale.y), div(v.z, w.scale.z)};
}

qv::Rect Transform::WorldRect() const { return WorldPlacement().RectArea(); }

// Each line is the formula of the accessor named beside it, on the parent's values.
Transform::World Transform::Placement(const World* parent) const {
  // RectSize, AnchorReference, LocalPosition, Rotation and LossyScale repeat these formulas, so
  // change both together or results will differ.
  World w;
  const bool parentRect = parent && parent->isRect;
  const Vec2 ps = parentRect ? parent->rectSize : Vec2{};
  w.rectSize = (m_rect.anchorMax - m_rect.anchorMin) * ps + m_rect.sizeDelta;  // RectSize
  Vec3 local = m_localPos;                                                     // LocalPosition
  if (m_isRect) {
    Vec2 ref{};  // AnchorReference
    if (parentRect) {
      Vec2 parentMin = ps * parent->pivot * -1.0f;
      Vec2 anchorPoint = m_rect.anchorMin + (m_rect.anchorMax - m_rect.anchorMin) * m_rect.pivot;
      ref = parentMin + anchorPoint * ps;
    }
    Vec2 xy = ref + m_rect.anchoredPosition;
    local = {xy.x, xy.y, m_localPos.z};
  }
  if (parent) {
    w.position = parent->position + parent->rotation.Rotate(parent->scale.Scale(local));  // Position
    w.rotation = parent->rotation * m_localRot;                                           // Rotation
    w.scale = parent->scale.Scale(m_localScale);                                          // LossyScale
  } else {
    w.position = local;
    w.rotation = m_localRot;
    w.scale = m_localScale;
  }
  w.pivot = m_rect.pivot;
  w.isRect = m_isRect;
  return w;
}

Transform::World Transform::WorldPlacement() const {
  const Transform* p = Parent();
  if (!p) return Placement(nullptr);
  const World up = p->WorldPlacement();
  return Placement(&up);
}

qv::Rect Transform::World::RectArea() const {
  // The position is the pivot point: width 100, scale 2, pivot 0.5 and x 300 span 200 to 400. The
  // absolute value keeps a mirroring scale from flipping the sign of the size.
  Vec2 size = rectSize * Vec2{std::fabs(scale.x), std::fabs(scale.y)};
  Vec2 min = Vec2{position.x, position.y} - size * pivot;
  return {min.x, min.y, size.x, size.y};
}

void Transform::StretchToParent() {
  m_isRect = true;
  m_rect.anchorMin = {0, 0};
  m_rect.anchorMax = {1, 1};
  m_rect.pivot = {0.5f, 0.5f};
  m_rect.anchoredPosition = {};
  m_rect.sizeDelta = {};
}

}  // namespace qv
