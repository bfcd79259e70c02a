#include "platform/scene/scene.h"

#include "platform/engine.h"

#include <algorithm>

namespace qv {

Scene::Scene(Engine& engine, std::string name) : m_engine(engine), m_name(std::move(name)) {}

Scene::~Scene() {
  // Free in reverse creation order so that later objects (which may refer to earlier ones
  // through handles) go first.
  while (!m_roots.empty()) m_roots.pop_back();
}

static GameObject* FindIn(const std::vector<std::unique_ptr<GameObject>>& list, std::string_view name) {
  for (auto& o : list)
    if (o->Name() == name && !o->IsDestroying()) return o.get();
  return nullptr;
}

GameObject* Scene::Find(std::string_view path) const {
  size_t slash = path.find('/');
  GameObject* root = FindIn(m_roots, path.substr(0, slash));
  if (!root || slash == std::string_view::npos) return root;
  Transform* t = root->transform().Find(path.substr(slash + 1));
  return t ? t->gameObject() : nullptr;
}

static GameObject* FindDeep(const std::vector<std::unique_ptr<GameObject>>& list, std::string_view name) {
  for (auto& o : list) {
    if (o->IsDestroying()) continue;
    if (o->Name() == name) return o.get();
    if (GameObject* r = FindDeep(o->Children(), name)) return r;
  }
  return nullptr;
}

GameObject* Scene::FindByName(std::string_view name) const { return FindDeep(m_roots, name); }

void Scene::UpdateComponents() {
  // A pass holds only what has something to do in it: components that have not started and
  // those that update. Most components (transforms, images, texts, renderers) do neither once
  // started, and a handle and a hierarchy check for each of them every frame were most of
  // the pass's cost; a subtree with nothing of either kind (its pass count at 0) is not entered.
  struct Pass {
    static void Collect(const GameObject& o, std::vector<Ref<Component>>& out) {
      if (o.m_inPass == 0 || !o.ActiveSelf() || o.IsDestroying()) return;
      for (auto& c : o.Components())
        if (c->Enabled() && !c->IsDestroying() && (!c->m_started || c->WantsUpdate())) out.emplace_back(c.get());
      for (auto& ch : o.Children()) Collect(*ch, out);
    }
  };
  m_pass.clear();
  for (auto& r : m_roots) Pass::Collect(*r, m_pass);
  // Every collected component's object was active in the hierarchy; until some object's
  // activity or parent changes it still is, and only the component's own flags need a look.
  const uint64_t hierarchy = GameObject::HierarchyChanges();
  auto live = [hierarchy](const Component* c) {
    return GameObject::HierarchyChanges() == hierarchy ? c->Enabled() && !c->IsDestroying() : c->IsActiveAndEnabled();
  };
  for (auto& ref : m_pass) {
    Component* c = ref.get();
    if (!c || !live(c)) continue;
    if (!c->m_started) {
      c->m_started = true;
      if (!c->WantsUpdate()) c->gameObject()->AddToPass(-1);
      c->Start();
      if (!ref.get() || !live(c)) continue;
    }
    if (c->WantsUpdate()) c->Update();
  }
  m_pass.clear();
}

void Scene::FlushDestroyed() {
  // Destruction can queue more destruction (OnDestroy handlers); loop until quiet.
  while (!m_destroyQueue.empty()) {
    std::vector<Ref<Object>> queue;
    queue.swap(m_destroyQueue);
    for (auto& ref : queue) {
      Object* o = ref.get();
      if (!o) continue;
      if (auto* go = dynamic_cast<GameObject*>(o)) {
        std::unique_ptr<GameObject> owned = go->Detach();
        owned.reset();
      } else if (auto* c = dynamic_cast<Component*>(o)) {
        GameObject* owner = c->gameObject();
        auto& list = owner->m_components;
        auto it = std::find_if(list.begin(), list.end(), [c](auto& p) { return p.get() == c; });
        if (it != list.end()) {
          std::unique_ptr<Component> owned = std::move(*it);
          list.erase(it);
          if (!owned->m_started || owned->WantsUpdate()) owner->AddToPass(-1);
          owned->OnDestroy();
        }
      }
    }
  }
}

SceneManager::SceneManager(Engine& engine)
    : m_engine(engine), m_holder(std::make_unique<Scene>(engine, "(resources)")) {}

SceneManager::~SceneManager() {
  m_active.reset();
  m_holder.reset();
}

void SceneManager::Register(std::string name, Builder builder) { m_builders[std::move(name)] = std::move(builder); }

bool SceneManager::Load(std::string_view name) {
  auto it = m_builders.find(name);
  if (it == m_builders.end()) return false;
  m_active.reset();
  m_active = std::make_unique<Scene>(m_engine, std::string(name));
  it->second(*m_active);
  return true;
}

bool SceneManager::LoadAsync(std::string_view name, double notBefore) {
  if (m_builders.find(name) == m_builders.end()) return false;
  m_pending = std::string(name);
  m_pendingFrames = 1;  // the switch happens one whole frame later
  m_pendingNotBefore = notBefore;
  return true;
}

void SceneManager::BeginFrame() {
  if (m_pending.empty()) return;
  if (m_pendingFrames > 0) {
    --m_pendingFrames;
    return;
  }
  if (m_engine.time.unscaledTime < m_pendingNotBefore) return;
  std::string name;
  name.swap(m_pending);
  Load(name);
}

bool SceneManager::IsHeldBack() const { return !m_pending.empty() && m_engine.time.unscaledTime < m_pendingNotBefore; }

void SceneManager::UnloadAll() { m_active.reset(); }

}  // namespace qv
