// SceneLookup: finds the objects of a built scene by path for binding fields to them, the links
// an editor would have stored. A missing object, or one without the component asked for, is
// logged and reads as null.
#pragma once

#include <string>
#include <string_view>

#include "platform/log.h"
#include "platform/scene/scene.h"

namespace qv {

class SceneLookup {
 public:
  explicit SceneLookup(Scene& scene) : m_scene(scene) {}
  GameObject* Obj(std::string_view path) const {
    GameObject* o = m_scene.Find(path);
    if (!o) LogLine("scene binding: no object at " + std::string(path));
    return o;
  }
  template <class T>
  T* Get(std::string_view path) const {
    GameObject* o = Obj(path);
    T* c = o ? o->GetComponent<T>() : nullptr;
    if (o && !c) LogLine("scene binding: the object at " + std::string(path) + " lacks the component asked for");
    return c;
  }
  Transform* Tr(std::string_view path) const {
    GameObject* o = Obj(path);
    return o ? &o->transform() : nullptr;
  }

 private:
  Scene& m_scene;
};

}  // namespace qv
