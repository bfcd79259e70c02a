/*
 * Answers a component's questions through its owner; transform() and engine() need that owner set,
 * while IsActiveAndEnabled() returns false without one.
 */
#include "platform/scene/component.h"

#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"

namespace qv {

Transform& Component::transform() const { return m_owner->transform(); }

Engine& Component::engine() const { return m_owner->GetScene()->GetEngine(); }

bool Component::IsActiveAndEnabled() const {
  return m_enabled && !IsDestroying() && m_owner && m_owner->ActiveInHierarchy();
}

}  // namespace qv
