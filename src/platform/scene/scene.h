// Scene: the root objects of one loaded scene, the per-frame component pass and the deferred
// destruction queue. SceneManager keeps the active scene, loads a named scene asynchronously
// (the new scene is built on a later frame, then the old one is freed) and owns a hidden holder
// scene for resource templates, which is never updated.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/game_object.h"

namespace qv {

class Engine;

class Scene {
 public:
  Scene(Engine& engine, std::string name);
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  const std::string& Name() const { return m_name; }
  Engine& GetEngine() const { return m_engine; }
  const std::vector<std::unique_ptr<GameObject>>& Roots() const { return m_roots; }

  // Object at "root/child/grandchild" (inactive ones included); null when missing.
  GameObject* Find(std::string_view path) const;
  // First object of that name anywhere in the scene, depth-first (inactive included).
  GameObject* FindByName(std::string_view name) const;

  // Start, then Update, for every enabled component of every active object, in hierarchy
  // order. Components added during the pass wait for the next frame.
  void UpdateComponents();
  // Frees everything marked with Destroy() during the frame.
  void FlushDestroyed();

 private:
  friend class GameObject;
  friend class Transform;
  void QueueDestroy(Object* o) { m_destroyQueue.push_back(Ref<Object>(o)); }

  Engine& m_engine;
  std::string m_name;
  std::vector<std::unique_ptr<GameObject>> m_roots;
  std::vector<Ref<Object>> m_destroyQueue;
  std::vector<Ref<Component>> m_pass;  // scratch of UpdateComponents
};

class SceneManager {
 public:
  using Builder = std::function<void(Scene&)>;
  explicit SceneManager(Engine& engine);
  ~SceneManager();

  void Register(std::string name, Builder builder);
  Scene* Active() const { return m_active.get(); }
  Scene& Holder() { return *m_holder; }  // resource templates live here, inactive

  // Loads the named scene immediately, replacing the active one (the first scene of a run).
  bool Load(std::string_view name);
  // Starts loading; the switch happens at the start of a later frame, and not before the
  // engine's unscaled time reaches `notBefore` (seconds; a scene still on show stays whole
  // until then). False for unknown names.
  bool LoadAsync(std::string_view name, double notBefore = 0);
  bool IsLoading() const { return !m_pending.empty(); }
  // A pending load that only waits for its `notBefore` (a scene held on show).
  bool IsHeldBack() const;
  // Called by the engine at the start of each frame: completes a pending load.
  void BeginFrame();
  // Frees the active scene (end of the app); the holder stays until destruction.
  void UnloadAll();

 private:
  Engine& m_engine;
  std::map<std::string, Builder, std::less<>> m_builders;
  std::unique_ptr<Scene> m_active;
  std::unique_ptr<Scene> m_holder;
  std::string m_pending;
  int m_pendingFrames = 0;
  double m_pendingNotBefore = 0;
};

}  // namespace qv
