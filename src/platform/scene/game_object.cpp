/*
 * Builds, copies, re-parents and tears down the nodes of a scene tree. Ownership moves as
 * unique_ptr: Create and Clone hand a new node to a parent through AdoptAt or to the scene's root
 * list, and Detach takes it back out. Destroy only marks the subtree and queues its top node,
 * which the scene later detaches and frees. Attach, AdoptAt and Detach also keep m_inPass right up
 * the ancestor chain, because the component pass skips a subtree whose count is 0.
 */
#include "platform/scene/game_object.h"

#include <algorithm>

#include "platform/scene/scene.h"

namespace qv {

GameObject::GameObject() {
  auto t = std::make_unique<Transform>();
  m_transform = t.get();
  t->m_owner = this;
  m_components.push_back(std::move(t));
  // The Transform counts because it has not started yet.
  m_inPass = 1;
}

GameObject::~GameObject() {
  // Children first, then own components in reverse order, each told before it goes.
  m_children.clear();
  // OnDestroy runs in list order while all sibling components still exist; only the freeing below
  // goes backwards.
  for (auto& c : m_components) c->OnDestroy();
  while (!m_components.empty()) m_components.pop_back();
}

bool GameObject::ActiveInHierarchy() const {
  for (const GameObject* o = this; o; o = o->m_parent)
    if (!o->m_active) return false;
  return true;
}

GameObject* GameObject::Create(Scene& scene, std::string name, Transform* parent) {
  std::unique_ptr<GameObject> o(new GameObject());
  o->m_name = std::move(name);
  GameObject* raw = o.get();
  if (parent) {
    GameObject* p = parent->gameObject();
    raw->SetSceneRecursive(p->m_scene);
    p->AdoptAt(std::move(o), -1);
  } else {
    raw->SetSceneRecursive(&scene);
    scene.m_roots.push_back(std::move(o));
  }
  return raw;
}

GameObject* GameObject::Clone(Scene& scene, Transform* parent) const {
  std::unique_ptr<GameObject> o(new GameObject());
  o->m_name = m_name;
  o->m_layer = m_layer;
  o->m_active = m_active;
  // Replace the fresh transform by a copy of ours (keeps rect data and local placement).
  o->m_components.clear();
  // The constructor counted the Transform just dropped; the loop counts each copy from zero, as
  // none has started.
  o->m_inPass = 0;
  for (auto& c : m_components) {
    if (c->IsDestroying()) continue;
    auto copy = c->Clone();
    if (!copy) continue;  // components that are never copied (the controller)
    copy->m_owner = o.get();
    copy->m_started = false;
    if (auto* t = copy->As<Transform>()) o->m_transform = t;
    o->m_components.push_back(std::move(copy));
    ++o->m_inPass;
  }
  GameObject* raw = o.get();
  Scene* target = parent ? parent->gameObject()->m_scene : &scene;
  // Set before the children are cloned, since AdoptAt passes this scene on to them.
  raw->m_scene = target;
  for (auto& ch : m_children) {
    if (ch->IsDestroying()) continue;
    ch->Clone(*target, raw->m_transform);
  }
  if (parent) parent->gameObject()->AdoptAt(std::move(o), -1);
  else scene.m_roots.push_back(std::move(o));
  // Awake waits until the copy hangs below its parent; the children woke earlier, inside their own
  // Clone, while this node was still unattached.
  for (auto& c : raw->m_components)
    if (!c->Is<Transform>()) c->Awake();
  return raw;
}

void GameObject::MarkDestroying() {
  m_destroying = true;
  for (auto& c : m_components) c->m_destroying = true;
  for (auto& ch : m_children) ch->MarkDestroying();
}

void GameObject::Destroy() {
  if (m_destroying) return;
  MarkDestroying();
  if (m_scene) m_scene->QueueDestroy(this);
}

void GameObject::DestroyComponent(Component* c) {
  // The Transform cannot be removed alone, as transform() dereferences it unchecked.
  if (!c || c->m_owner != this || c == m_transform || c->IsDestroying()) return;
  c->m_destroying = true;
  if (m_scene) m_scene->QueueDestroy(c);
}

void GameObject::Attach(std::unique_ptr<Component> c) {
  c->m_owner = this;
  Component* raw = c.get();
  m_components.push_back(std::move(c));
  AddToPass(1);
  raw->Awake();
}

std::unique_ptr<GameObject> GameObject::Detach() {
  auto& list = m_parent ? m_parent->m_children : m_scene->m_roots;
  auto it = std::find_if(list.begin(), list.end(), [this](auto& p) { return p.get() == this; });
  std::unique_ptr<GameObject> self = std::move(*it);
  list.erase(it);
  // Must come before m_parent is cleared: a subtree counting 3 takes 3 off each former ancestor.
  if (m_parent) m_parent->AddToPass(-m_inPass);
  m_parent = nullptr;
  ++s_hierarchyChanges;
  return self;
}

void GameObject::AdoptAt(std::unique_ptr<GameObject> child, int index) {
  child->m_parent = this;
  child->SetSceneRecursive(m_scene);
  AddToPass(child->m_inPass);
  ++s_hierarchyChanges;
  if (index < 0 || index >= static_cast<int>(m_children.size())) m_children.push_back(std::move(child));
  else m_children.insert(m_children.begin() + index, std::move(child));
}

void GameObject::AddToPass(int n) {
  for (GameObject* o = this; o; o = o->m_parent) o->m_inPass += n;
}

void GameObject::SetSceneRecursive(Scene* scene) {
  m_scene = scene;
  for (auto& ch : m_children) ch->SetSceneRecursive(scene);
}

}  // namespace qv
