// A scene to put render components in, for the render tests.
#pragma once

#include "platform/engine.h"
#include "platform/scene/scene.h"

namespace qv::testing {

struct RenderScene {
  VirtualClock clock{0};
  Engine engine{clock, 1};
  Scene* scene = nullptr;
  RenderScene() {
    engine.scenes.Register("Test", [](Scene&) {});
    engine.scenes.Load("Test");
    scene = engine.scenes.Active();
  }
  GameObject* Make(const char* name, Transform* parent = nullptr) { return GameObject::Create(*scene, name, parent); }
};

}  // namespace qv::testing
