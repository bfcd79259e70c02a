/*
 * Gathers the rigid bodies and the clip player below an object once, then switches them between
 * clip-driven and physical. SetRagdoll collects for itself, so it works before Start, but Start
 * then switches everything off.
 */
#include "presentation/ragdoll.h"

#include <string>

#include "platform/anim/animation.h"
#include "platform/physics/rigidbody.h"
#include "platform/scene/game_object.h"

namespace qv {

void RagdollController::Collect() {
  // Bodies added after the first call are not picked up.
  if (m_collected) return;
  m_collected = true;
  animator = Ref<Animation>(gameObject()->GetComponentInChildren<Animation>(true));
  std::vector<Rigidbody*> bodies;
  gameObject()->GetComponentsInChildren<Rigidbody>(bodies, true);
  for (Rigidbody* b : bodies) ragdollRigidbodies.emplace_back(b);
}

void RagdollController::Start() {
  Collect();
  SetRagdoll(false, false);
}

void RagdollController::SetRagdoll(bool isEnabled, bool isFutobi) {
  Collect();
  _isEnabled = isEnabled;
  for (const Ref<Rigidbody>& r : ragdollRigidbodies) {
    Rigidbody* b = r.get();
    // Skips bodies that were destroyed or have no parent.
    if (!b || !b->transform().Parent()) continue;
    const std::string& n = b->gameObject()->Name();
    bool hip = n.find("Hips") != std::string::npos || n.find("Base HumanPelvis") != std::string::npos;
    if (isFutobi || !hip) b->isKinematic = !isEnabled;
    else b->isKinematic = true;
    // The last body decides, as each one switches the clip player to match itself.
    if (Animation* a = animator.get()) a->SetEnabled(b->isKinematic);
  }
}

}  // namespace qv
