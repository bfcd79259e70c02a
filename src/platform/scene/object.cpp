/*
 * Gives each Object a handle slot for its lifetime, reusing the most recently freed one first.
 */
#include "platform/scene/object.h"

namespace qv {

Object::Object() {
  handles::Table& t = handles::Get();
  if (!t.free.empty()) {
    m_slot = t.free.back();
    t.free.pop_back();
  } else {
    m_slot = static_cast<uint32_t>(t.slots.size());
    t.slots.push_back(handles::Slot{});
  }
  t.slots[m_slot].ptr = this;
  ++t.live;
}

Object::~Object() {
  handles::Table& t = handles::Get();
  handles::Slot& s = t.slots[m_slot];
  s.ptr = nullptr;
  // On wrap-around the generation skips 0, which a Ref reads as null.
  if (++s.gen == 0) s.gen = 1;
  t.free.push_back(m_slot);
  --t.live;
}

size_t Object::LiveCount() { return handles::Get().live; }

}  // namespace qv
