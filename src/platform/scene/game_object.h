// GameObject: a named node of a scene with a render layer, an active flag, an ordered list of
// children it owns, and components (the Transform always first).
//
// Objects are created in a Scene (as roots) or under a parent, destroyed with Destroy() at the
// end of the frame (children and components go with them), and copied with Clone() — the way
// resource templates become scene objects. Main thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/scene/component.h"
#include "platform/scene/transform.h"

namespace qv {

class Scene;

class GameObject final : public Object {
 public:
  ~GameObject() override;

  const std::string& Name() const { return m_name; }
  void SetName(std::string name) { m_name = std::move(name); }
  int Layer() const { return m_layer; }
  void SetLayer(int layer) { m_layer = layer; }
  Transform& transform() const { return *m_transform; }
  Scene* GetScene() const { return m_scene; }

  bool ActiveSelf() const { return m_active; }
  bool ActiveInHierarchy() const;
  void SetActive(bool on) {
    if (m_active != on) ++s_hierarchyChanges;
    m_active = on;
  }
  // Moves on whenever an object's activity or parent changes: while it stands still, an
  // ActiveInHierarchy() answer already had still holds.
  static uint64_t HierarchyChanges() { return s_hierarchyChanges; }

  // Creates a new empty object under parent (or as a root of scene when parent is null).
  static GameObject* Create(Scene& scene, std::string name, Transform* parent = nullptr);
  // Deep copy (components, children, active flags); placed under parent, or as a root of scene.
  GameObject* Clone(Scene& scene, Transform* parent) const;
  // Marks this object and its descendants for destruction at the end of the frame.
  void Destroy();

  template <class T, class... Args>
  T* AddComponent(Args&&... args) {
    auto c = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = c.get();
    Attach(std::move(c));
    return raw;
  }
  template <class T>
  T* GetComponent() const {
    for (auto& c : m_components)
      if (auto* p = c->template As<T>(); p && !p->IsDestroying()) return p;
    return nullptr;
  }
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !ActiveInHierarchy()) return nullptr;
    if (auto* p = GetComponent<T>()) return p;
    for (auto& ch : m_children)
      if (auto* p = ch->GetComponentInChildren<T>(includeInactive)) return p;
    return nullptr;
  }
  template <class T>
  void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
    if (!includeInactive && !ActiveInHierarchy()) return;
    for (auto& c : m_components)
      if (auto* p = c->template As<T>(); p && !p->IsDestroying()) out.push_back(p);
    for (auto& ch : m_children) ch->GetComponentsInChildren<T>(out, includeInactive);
  }
  template <class T>
  void GetComponentsInParent(std::vector<T*>& out) const {
    for (const GameObject* o = this; o; o = o->m_parent)
      for (auto& c : o->m_components)
        if (auto* p = c->template As<T>(); p && !p->IsDestroying()) out.push_back(p);
  }
  // Removes one component at the end of the frame.
  void DestroyComponent(Component* c);

  const std::vector<std::unique_ptr<Component>>& Components() const { return m_components; }
  const std::vector<std::unique_ptr<GameObject>>& Children() const { return m_children; }
  GameObject* ParentObject() const { return m_parent; }

 private:
  friend class Transform;
  friend class Scene;
  GameObject();
  void Attach(std::unique_ptr<Component> c);
  // Detaches from the current parent (or root list) and returns ownership.
  std::unique_ptr<GameObject> Detach();
  void AdoptAt(std::unique_ptr<GameObject> child, int index);
  void SetSceneRecursive(Scene* scene);
  void MarkDestroying();
  // Moves the pass count of this object and every ancestor by `n`.
  void AddToPass(int n);

  std::string m_name;
  int m_layer = 0;
  bool m_active = true;
  Scene* m_scene = nullptr;
  GameObject* m_parent = nullptr;
  Transform* m_transform = nullptr;
  // Components at or below this object that the scene's component pass has to visit: those not
  // started yet and those that update every frame. A subtree at 0 is not entered; the count
  // leaves out activity and enabling, which the pass checks itself.
  int m_inPass = 0;
  static inline uint64_t s_hierarchyChanges = 0;
  std::vector<std::unique_ptr<Component>> m_components;
  std::vector<std::unique_ptr<GameObject>> m_children;
};

// Shows or hides the object behind a pointer or handle; a missing or gone object is ignored.
inline void SetActive(GameObject* o, bool on) {
  if (o) o->SetActive(on);
}
inline void SetActive(Transform* t, bool on) {
  if (t) t->gameObject()->SetActive(on);
}
template <class T>
void SetActive(const Ref<T>& r, bool on) {
  if (T* p = r.get()) {
    if constexpr (std::is_same_v<T, GameObject>) p->SetActive(on);
    else p->gameObject()->SetActive(on);
  }
}

}  // namespace qv
