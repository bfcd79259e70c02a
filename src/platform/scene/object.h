// Generation-checked handles for everything that lives in a scene (game objects and components).
//
// Every Object takes a slot in one handle table when it is constructed. Ref<T> stores the slot and
// the generation seen at that time; when the object is freed the slot's generation moves on, so
// every Ref to it reads as null from then on, never as a dangling pointer. Destroy() is deferred
// to the end of the frame (the scene frees the object there); IsDestroying() tells the meantime.
// Main thread only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <vector>

namespace qv {

class Object;

namespace handles {
struct Slot {
  Object* ptr = nullptr;
  uint32_t gen = 1;
};
struct Table {
  std::vector<Slot> slots{Slot{}};  // slot 0 is never handed out
  std::vector<uint32_t> free;
  size_t live = 0;
};
// In the header so that resolving a handle, done for every component of every frame's pass,
// compiles to a few loads where it is used.
inline Table& Get() {
  static Table t;
  return t;
}
}  // namespace handles

class Object {
 public:
  Object();
  virtual ~Object();
  // A copy is a new object with its own slot (used when templates are cloned).
  Object(const Object&) : Object() {}
  Object& operator=(const Object&) = delete;

  uint32_t Slot() const { return m_slot; }
  uint32_t Generation() const { return handles::Get().slots[m_slot].gen; }
  bool IsDestroying() const { return m_destroying; }

  // Resolves a slot/generation pair; null when that object is gone.
  static Object* Resolve(uint32_t slot, uint32_t generation) {
    const handles::Table& t = handles::Get();
    if (slot >= t.slots.size()) return nullptr;
    const handles::Slot& s = t.slots[slot];
    return s.gen == generation ? s.ptr : nullptr;
  }
  // Objects currently alive (tests and leak checks).
  static size_t LiveCount();

 protected:
  bool m_destroying = false;

 private:
  uint32_t m_slot;
};

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* p) {  // NOLINT: implicit on purpose, a pointer converts to its handle
    if (p) {
      m_slot = p->Slot();
      m_gen = p->Generation();
    }
  }
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Ref(const Ref<U>& o) : Ref(static_cast<T*>(o.get())) {}

  T* get() const {
    if (m_gen == 0) return nullptr;
    return static_cast<T*>(Object::Resolve(m_slot, m_gen));
  }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  bool operator==(const Ref& o) const { return get() == o.get(); }
  bool operator==(std::nullptr_t) const { return get() == nullptr; }
  void reset() {
    m_slot = 0;
    m_gen = 0;
  }

 private:
  uint32_t m_slot = 0;
  uint32_t m_gen = 0;  // 0 never names a live object
};

}  // namespace qv
