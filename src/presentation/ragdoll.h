// RagdollController: the switch between a figure moved by its clips and a figure that falls by
// its rigid bodies (the jointed limbs of content/figures.h). Off, every body is kinematic and
// the clip player runs; on, the bodies are physical — the hips only when thrown (`isFutobi`),
// since without a throw they hold the figure up.
#pragma once

#include <vector>

#include "platform/scene/component.h"
#include "platform/scene/object.h"

namespace qv {

class Animation;
class Rigidbody;

class RagdollController final : public ComponentOf<RagdollController> {
 public:
  Ref<Animation> animator;
  std::vector<Ref<Rigidbody>> ragdollRigidbodies;
  bool _isEnabled = false;

  void Start() override;
  void SetRagdoll(bool isEnabled, bool isFutobi);

 private:
  void Collect();
  bool m_collected = false;
};

}  // namespace qv
