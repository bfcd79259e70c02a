#include "platform/ui/event_system.h"

#include <algorithm>
#include <vector>

#include "platform/input/input.h"
#include "platform/render/camera.h"
#include "platform/scene/scene.h"
#include "platform/ui/graphic.h"
#include "platform/ui/widgets.h"

namespace qv {
namespace {

// Camera-drawn canvases rank below every overlay canvas, whatever their sorting orders.
constexpr int kCameraCanvasRank = 1 << 20;

struct Candidate {
  int sortingOrder;
  size_t order;  // depth-first draw order
  GameObject* object;
};

Rect Intersect(Rect a, Rect b) {
  float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
  float x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
  return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

// The world values of the objects on the path from a root to the one being walked, worked out
// only when a rect is needed (a hittable graphic, a mask) and then once per object: a hit test
// of a deep UI costs one step per object instead of a walk up the parents per graphic.
struct Placed {
  const Transform& t;
  const Placed* parent;
  mutable Transform::World world = {};
  mutable bool known = false;
  const Transform::World& Get() const {
    if (!known) {
      world = t.Placement(parent ? &parent->Get() : nullptr);
      known = true;
    }
    return world;
  }
};

// One pass over the components of each object; a subtree whose mask leaves p outside is not
// entered, since masks only shrink on the way down.
void Walk(const GameObject& o, const Placed* parent, bool inCanvas, int sortingOrder, bool clipped, Rect clip, Vec2 p,
          std::vector<Candidate>& out, size_t& order) {
  if (!o.ActiveSelf() || o.IsDestroying()) return;
  // One type tag per component, compared with the tags of the kinds that matter here.
  static const ComponentType* const kGroup = CanvasGroup::StaticTag();
  static const ComponentType* const kCanvas = Canvas::StaticTag();
  static const ComponentType* const kMask = RectMask::StaticTag();
  static const ComponentType* const kTransform = Transform::StaticTag();
  const Canvas* canvas = nullptr;
  const CanvasGroup* group = nullptr;
  bool masks = false, hittable = false;
  for (auto& comp : o.Components()) {
    const Component& c = *comp;
    const ComponentType* tag = c.TypeTag();
    if (tag == kTransform || c.IsDestroying()) continue;
    if (tag == kGroup) {
      if (!group) group = static_cast<const CanvasGroup*>(&c);
    } else if (tag == kCanvas) {
      if (!canvas) canvas = static_cast<const Canvas*>(&c);
    } else if (tag == kMask) {
      masks = true;
    } else if (!hittable) {
      if (auto* gr = c.As<Graphic>()) hittable = gr->Enabled() && gr->raycastTarget;
    }
  }
  if (group && !group->blocksRaycasts) return;
  if (canvas) {
    if (!canvas->Enabled()) return;  // a disabled canvas draws nothing and catches nothing
    inCanvas = true;
    if (canvas->overrideSorting || !o.ParentObject()) sortingOrder = canvas->sortingOrder;
    if (!o.ParentObject() && canvas->renderMode == Canvas::RenderMode::ScreenSpaceCamera) {
      // Drawn by its camera before every overlay canvas: it ranks below them all, and with the
      // camera off it is not on screen at all. Without a camera it overlays like the others.
      if (const Camera* cam = canvas->worldCamera.get()) {
        if (!cam->Enabled() || !cam->gameObject()->ActiveInHierarchy()) return;
        sortingOrder -= kCameraCanvasRank;
      }
    }
  }
  const Transform& t = o.transform();
  const Placed here{t, parent};
  if (masks && t.IsRect()) {
    Rect r = here.Get().RectArea();
    clip = clipped ? Intersect(r, clip) : r;
    clipped = true;
  }
  if (clipped && !clip.Contains(p)) return;
  ++order;
  if (inCanvas && hittable && t.IsRect() && here.Get().RectArea().Contains(p))
    out.push_back({sortingOrder, order, const_cast<GameObject*>(&o)});
  for (auto& ch : o.Children()) Walk(*ch, &here, inCanvas, sortingOrder, clipped, clip, p, out, order);
}

}  // namespace

GameObject* EventSystem::HitTest(const Scene& scene, Vec2 p) {
  thread_local std::vector<Candidate> hits;  // reused: a hit test allocates nothing
  hits.clear();
  size_t order = 0;
  for (auto& root : scene.Roots()) Walk(*root, nullptr, false, 0, false, {}, p, hits, order);
  if (hits.empty()) return nullptr;
  auto top = std::max_element(hits.begin(), hits.end(), [](const Candidate& a, const Candidate& b) {
    return a.sortingOrder != b.sortingOrder ? a.sortingOrder < b.sortingOrder : a.order < b.order;
  });
  return top->object;
}

Button* EventSystem::ButtonOf(GameObject* hit) {
  for (GameObject* o = hit; o; o = o->ParentObject())
    if (auto* b = o->GetComponent<Button>(); b && b->Enabled()) return b;
  return nullptr;
}

Button* EventSystem::ButtonAt(const Scene& scene, Vec2 p) { return ButtonOf(HitTest(scene, p)); }

bool EventSystem::IsPressable(const Button& b) {
  if (!b.IsActiveAndEnabled() || !b.interactable) return false;
  for (GameObject* o = b.gameObject(); o; o = o->ParentObject())
    if (auto* g = o->GetComponent<CanvasGroup>(); g && !g->interactable) return false;
  return true;
}

void EventSystem::PointerDown(const Scene& scene, Vec2 p) { Press(HitTest(scene, p), p); }

bool EventSystem::PointerUp(const Scene& scene, Vec2 p) { return Release(HitTest(scene, p), p); }

bool EventSystem::PointerTap(const Scene& scene, Vec2 p) {
  // Pressing only records the button and the focus (no game code runs), so the object hit
  // is still the one the release reaches.
  GameObject* hit = HitTest(scene, p);
  Press(hit, p);
  return Release(hit, p);
}

void EventSystem::Press(GameObject* hit, Vec2 p) {
  m_overUi = hit != nullptr;
  m_pressed = ButtonOf(hit);
  // A press focuses the input field under it (or above the hit graphic), and leaves any other.
  InputField* field = nullptr;
  for (GameObject* o = hit; o && !field; o = o->ParentObject())
    if (auto* f = o->GetComponent<InputField>(); f && f->interactable) field = f;
  // A press on a slider (or inside it: its track, fill or handle) starts dragging it.
  m_dragged.reset();
  for (GameObject* o = hit; o && !m_dragged; o = o->ParentObject())
    if (auto* s = o->GetComponent<Slider>(); s && s->interactable && s->IsActiveAndEnabled()) m_dragged = s;
  if (Slider* s = m_dragged.get()) DragSlider(*s, p);
  if (InputField* old = m_focused.get(); old && old != field) old->focused = false;
  m_focused = field;
  if (field) field->focused = true;
}

bool EventSystem::Release(GameObject* hit, Vec2 p) {
  // A drag ends where the pointer lets go.
  if (m_dragged.get()) {
    PointerMove(p);
    m_dragged.reset();
  }
  Button* pressed = m_pressed.get();
  m_pressed.reset();
  m_overUi = false;
  if (!pressed || ButtonOf(hit) != pressed || !IsPressable(*pressed)) return false;
  pressed->Press();
  return true;
}

void EventSystem::DeliverText(const Input& input) {
  InputField* f = m_focused.get();
  if (!f || !f->focused || !f->IsActiveAndEnabled()) return;
  for (int i = 0; i < input.Backspaces(); ++i) f->Backspace();
  if (!input.TypedText().empty()) f->Append(input.TypedText());
  if (input.Submit()) {
    f->EndEdit();
    m_focused.reset();
  }
}

void EventSystem::PointerMove(Vec2 p) {
  if (Slider* s = m_dragged.get(); s && s->interactable && s->IsActiveAndEnabled()) DragSlider(*s, p);
}

void EventSystem::DragSlider(Slider& s, Vec2 p) {
  Transform& t = s.transform();
  if (!t.IsRect()) return;
  qv::Rect r = t.WorldRect();
  float k = r.w > 0 ? std::clamp((p.x - r.x) / r.w, 0.0f, 1.0f) : 0.0f;
  s.SetValue(s.minValue + (s.maxValue - s.minValue) * k);
}

}  // namespace qv
