// Component: per-object behaviour attached to a GameObject.
//
// Lifecycle: Awake when attached, Start before its first frame (on the first component pass
// after it was attached while its object is active), Update every frame while enabled and
// active in the hierarchy (only when WantsUpdate()), OnDestroy when its object is freed.
// Components are copied when a template is cloned: derive from ComponentOf<Derived> to get
// Clone() from the copy constructor.
#pragma once

#include <memory>

#include "platform/scene/object.h"

namespace qv {

class Engine;
class GameObject;
class Transform;

class Component : public Object {
 public:
  Component() = default;
  Component(const Component& o) : Object(o), m_enabled(o.m_enabled) {}
  ~Component() override = default;

  GameObject* gameObject() const { return m_owner; }
  Transform& transform() const;
  Engine& engine() const;  // the engine of the owner's scene

  bool Enabled() const { return m_enabled; }
  void SetEnabled(bool on) { m_enabled = on; }
  // Enabled, not being destroyed, and its object active in the hierarchy.
  bool IsActiveAndEnabled() const;

  virtual void Awake() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void OnDestroy() {}
  virtual bool WantsUpdate() const { return false; }
  virtual std::unique_ptr<Component> Clone() const = 0;

 private:
  friend class GameObject;
  friend class Scene;
  GameObject* m_owner = nullptr;
  bool m_enabled = true;
  bool m_started = false;
};

template <class Derived, class Base = Component>
class ComponentOf : public Base {
 public:
  using Base::Base;
  std::unique_ptr<Component> Clone() const override {
    return std::make_unique<Derived>(static_cast<const Derived&>(*this));
  }
};

}  // namespace qv
