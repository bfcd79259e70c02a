/*
 * Keeps the table that turns a slot and generation into a live object or null. Construction takes
 * a freed slot if there is one, else grows the table; destruction clears the pointer and raises
 * the generation, so a handle holding generation 1 fails once the slot is at 2.
 */
#include "platform/scene/object.h"

#include <vector>

namespace qv {
namespace {

struct SlotEntry {
  Object* ptr = nullptr;
  uint32_t gen = 1;
};

struct Table {
  std::vector<SlotEntry> slots{SlotEntry{}};  // slot 0 is never handed out
  std::vector<uint32_t> free;
  size_t live = 0;
};

Table& T() {
  static Table t;
  return t;
}

}  // namespace

Object::Object() {
  Table& t = T();
  if (!t.free.empty()) {
    m_slot = t.free.back();
    t.free.pop_back();
  } else {
    m_slot = static_cast<uint32_t>(t.slots.size());
    t.slots.push_back(SlotEntry{});
  }
  t.slots[m_slot].ptr = this;
  ++t.live;
}

Object::~Object() {
  Table& t = T();
  SlotEntry& s = t.slots[m_slot];
  s.ptr = nullptr;
  // Zero is skipped on wrap-around because an empty Ref uses it.
  if (++s.gen == 0) s.gen = 1;
  t.free.push_back(m_slot);
  --t.live;
}

uint32_t Object::Generation() const { return T().slots[m_slot].gen; }

Object* Object::Resolve(uint32_t slot, uint32_t generation) {
  Table& t = T();
  if (slot >= t.slots.size()) return nullptr;
  const SlotEntry& s = t.slots[slot];
  return s.gen == generation ? s.ptr : nullptr;
}

size_t Object::LiveCount() { return T().live; }

}  // namespace qv
