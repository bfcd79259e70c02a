// Pointer hit testing and click routing over the UI of a scene.
//
// Hit order: canvases by sort order (higher on top), inside a canvas later-drawn (later in
// depth-first order) on top. Only active, enabled graphics with raycastTarget count; masks clip
// their descendants; a CanvasGroup with blocksRaycasts false hides its subtree from hits.
// A click goes to the nearest Button at or above the hit graphic; a non-interactable button
// (or one under a non-interactable CanvasGroup) swallows the click without firing.
// Each pointer event hit tests the UI once; a tap (press and release within one frame) once for
// both. Only graphics inside an enabled Canvas count, as only those are drawn.
// Coordinates are canvas units, y up, origin lower-left.
#pragma once

#include "platform/math.h"
#include "platform/scene/object.h"
#include "platform/ui/widgets.h"

namespace qv {

class Button;
class Input;
class InputField;
class GameObject;
class Scene;

class EventSystem {
 public:
  // Topmost graphic under p, or null.
  static GameObject* HitTest(const Scene& scene, Vec2 p);
  // The button that a click at p would reach (interactable or not), or null.
  static Button* ButtonAt(const Scene& scene, Vec2 p);
  // The button a click on `hit` goes to: the nearest enabled one at or above it.
  static Button* ButtonOf(GameObject* hit);
  // True when the button can be pressed now: active in hierarchy, enabled, interactable and
  // not under a non-interactable CanvasGroup.
  static bool IsPressable(const Button& b);

  // Pointer press/release: a click fires when press and release reach the same button.
  void PointerDown(const Scene& scene, Vec2 p);
  // Returns true when a button fired.
  bool PointerUp(const Scene& scene, Vec2 p);
  // Press and release at the same point in one frame; true when a button fired.
  bool PointerTap(const Scene& scene, Vec2 p);
  // True while a press that began over a UI graphic is held (scroll views use it).
  bool PressBeganOverUi() const { return m_overUi; }
  // The input field that receives typed text: the last one pressed, until another press.
  InputField* Focused() const { return m_focused.get(); }
  // Hands this frame's typed text and editing keys to the focused field.
  void DeliverText(const Input& input);
  // A held press that began on a slider drags it: its value follows the pointer's x across the
  // slider's rect (change listeners run on every change).
  void PointerMove(Vec2 p);
  static void DragSlider(Slider& s, Vec2 p);

 private:
  void Press(GameObject* hit, Vec2 p);
  bool Release(GameObject* hit, Vec2 p);

  Ref<Button> m_pressed;
  Ref<InputField> m_focused;
  Ref<Slider> m_dragged;
  bool m_overUi = false;
};

}  // namespace qv
