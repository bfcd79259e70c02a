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

void Walk(const GameObject& o, int sortingOrder, bool clipped, qv::Rect clip, Vec2 p,
          std::vector<Candidate>& out, size_t& order) {
  if (!o.ActiveSelf() || o.IsDestroying()) return;
  if (auto* g = o.GetComponent<CanvasGroup>(); g && !g->blocksRaycasts) return;
  if (auto* c = o.GetComponent<Canvas>()) {
    if (!c->Enabled()) return;  // a disabled canvas draws nothing and catches nothing
    if (c->overrideSorting || !o.ParentObject()) sortingOrder = c->sortingOrder;
    if (!o.ParentObject() && c->renderMode == Canvas::RenderMode::ScreenSpaceCamera) {
      // Drawn by its camera before every overlay canvas: it ranks below them all, and with the
      // camera off it is not on screen at all. Without a camera it overlays like the others.
      if (const Camera* cam = c->worldCamera.get()) {
        if (!cam->Enabled() || !cam->gameObject()->ActiveInHierarchy()) return;
        sortingOrder -= kCameraCanvasRank;
      }
    }
  }
  if (o.GetComponent<RectMask>() && o.transform().IsRect()) {
    qv::Rect r = o.transform().WorldRect();
    if (clipped) {
      float x0 = std::max(r.x, clip.x), y0 = std::max(r.y, clip.y);
      float x1 = std::min(r.x + r.w, clip.x + clip.w), y1 = std::min(r.y + r.h, clip.y + clip.h);
      r = {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
    }
    clip = r;
    clipped = true;
  }
  ++order;
  if (o.transform().IsRect() && (!clipped || clip.Contains(p))) {
    for (auto& comp : o.Components()) {
      auto* g = dynamic_cast<Graphic*>(comp.get());
      if (g && g->Enabled() && g->raycastTarget && o.transform().WorldRect().Contains(p)) {
        out.push_back({sortingOrder, order, const_cast<GameObject*>(&o)});
        break;
      }
    }
  }
  for (auto& ch : o.Children()) Walk(*ch, sortingOrder, clipped, clip, p, out, order);
}

}  // namespace

GameObject* EventSystem::HitTest(const Scene& scene, Vec2 p) {
  std::vector<Candidate> hits;
  size_t order = 0;
  for (auto& root : scene.Roots()) {
    if (!root->GetComponentInChildren<Canvas>(false)) continue;
    Walk(*root, 0, false, {}, p, hits, order);
  }
  if (hits.empty()) return nullptr;
  auto top = std::max_element(hits.begin(), hits.end(), [](const Candidate& a, const Candidate& b) {
    return a.sortingOrder != b.sortingOrder ? a.sortingOrder < b.sortingOrder : a.order < b.order;
  });
  return top->object;
}

Button* EventSystem::ButtonAt(const Scene& scene, Vec2 p) {
  for (GameObject* o = HitTest(scene, p); o; o = o->ParentObject())
    if (auto* b = o->GetComponent<Button>(); b && b->Enabled()) return b;
  return nullptr;
}

bool EventSystem::IsPressable(const Button& b) {
  if (!b.IsActiveAndEnabled() || !b.interactable) return false;
  for (GameObject* o = b.gameObject(); o; o = o->ParentObject())
    if (auto* g = o->GetComponent<CanvasGroup>(); g && !g->interactable) return false;
  return true;
}

void EventSystem::PointerDown(const Scene& scene, Vec2 p) {
  GameObject* hit = HitTest(scene, p);
  m_overUi = hit != nullptr;
  m_pressed = ButtonAt(scene, p);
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

bool EventSystem::PointerUp(const Scene& scene, Vec2 p) {
  if (m_dragged.get()) {
    PointerMove(p);
    m_dragged.reset();
  }
  Button* pressed = m_pressed.get();
  m_pressed.reset();
  m_overUi = false;
  if (!pressed || ButtonAt(scene, p) != pressed || !IsPressable(*pressed)) return false;
  pressed->Press();
  return true;
}

}  // namespace qv
