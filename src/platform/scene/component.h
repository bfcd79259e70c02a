// Component: per-object behaviour attached to a GameObject.
//
// Lifecycle: Awake when attached, Start before its first frame (on the first component pass
// after it was attached while its object is active), Update every frame while enabled and
// active in the hierarchy (only when WantsUpdate()), OnDestroy when its object is freed.
// Components are copied when a template is cloned: derive from ComponentOf<Derived> to get
// Clone() from the copy constructor.
//
// Type tags: every component class has one ComponentType naming the type it derives from, so
// "is this component a T" is a walk up a chain of a few pointers (one compare for a final
// class) instead of a dynamic_cast, which compares type names. ComponentOf gives a class its
// tag; an abstract base between Component and its concrete classes declares its own with
// QV_COMPONENT_TAG. Is<T>/As<T> refuse to compile for a class without a tag of its own.
#pragma once

#include <memory>
#include <type_traits>

#include "platform/scene/object.h"

namespace qv {

class Engine;
class GameObject;
class Transform;

struct ComponentType {
  const ComponentType* base;  // null for Component itself
};

class Component : public Object {
 public:
  using Tagged = Component;
  static const ComponentType* StaticTag() {
    static const ComponentType tag{nullptr};
    return &tag;
  }
  virtual const ComponentType* TypeTag() const { return StaticTag(); }

  // True when this component is a T (T or a class derived from it).
  template <class T>
  bool Is() const {
    using U = std::remove_cv_t<T>;
    static_assert(std::is_same_v<typename U::Tagged, U>, "component class without a type tag of its own");
    const ComponentType* want = U::StaticTag();
    const ComponentType* t = TypeTag();
    if constexpr (std::is_final_v<U>) {
      return t == want;
    } else {
      for (; t; t = t->base)
        if (t == want) return true;
      return false;
    }
  }
  // This component as a T, or null. No virtual bases anywhere, so the static cast is exact.
  template <class T>
  T* As() {
    return Is<T>() ? static_cast<T*>(this) : nullptr;
  }
  template <class T>
  const T* As() const {
    return Is<T>() ? static_cast<const T*>(this) : nullptr;
  }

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
  // A property of the class, the same over a component's whole life (the scene counts on it).
  virtual bool WantsUpdate() const { return false; }
  virtual std::unique_ptr<Component> Clone() const = 0;

 private:
  friend class GameObject;
  friend class Scene;
  GameObject* m_owner = nullptr;
  bool m_enabled = true;
  bool m_started = false;
};

// The tag members of an abstract component base `Self` deriving from `Base`.
#define QV_COMPONENT_TAG(Self, Base)                         \
 public:                                                     \
  using Tagged = Self;                                       \
  static const ::qv::ComponentType* StaticTag() {            \
    static const ::qv::ComponentType tag{Base::StaticTag()}; \
    return &tag;                                             \
  }                                                          \
  const ::qv::ComponentType* TypeTag() const override { return StaticTag(); }

template <class Derived, class Base = Component>
class ComponentOf : public Base {
 public:
  using Base::Base;
  using Tagged = Derived;
  static const ComponentType* StaticTag() {
    static const ComponentType tag{Base::StaticTag()};
    return &tag;
  }
  const ComponentType* TypeTag() const override { return StaticTag(); }
  std::unique_ptr<Component> Clone() const override {
    return std::make_unique<Derived>(static_cast<const Derived&>(*this));
  }
};

}  // namespace qv
