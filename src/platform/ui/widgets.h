// UI model, no drawing: the interactive widgets. Button (click listeners that accumulate,
// interactable), Slider (value with change listeners), InputField (one line of text with
// change and end listeners), ScrollRect (a content rect moved inside a viewport).
// Clicks reach them through the EventSystem's hit testing.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/math.h"
#include "platform/scene/component.h"
#include "platform/scene/object.h"

namespace qv {

class Text;
class Transform;

// Listener list with the accumulate-and-invoke semantics of the engine's UI events.
template <class... Args>
class UiEvent {
 public:
  void AddListener(std::function<void(Args...)> f) { m_listeners.push_back(std::move(f)); }
  void RemoveAllListeners() { m_listeners.clear(); }
  size_t ListenerCount() const { return m_listeners.size(); }
  void Invoke(Args... args) const {
    // Copy first: a listener may add or remove listeners, or destroy the widget.
    auto copy = m_listeners;
    for (auto& f : copy)
      if (f) f(args...);
  }

 private:
  std::vector<std::function<void(Args...)>> m_listeners;
};

class Button final : public ComponentOf<Button> {
 public:
  UiEvent<> onClick;
  bool interactable = true;
  // The button's own click: what the event system calls for a pointer click or a driver press.
  void Press() const {
    if (interactable) onClick.Invoke();
  }
};

class Slider final : public ComponentOf<Slider> {
 public:
  UiEvent<float> onValueChanged;
  float minValue = 0, maxValue = 1;
  bool interactable = true;
  float Value() const { return m_value; }
  // Clamps to the range and notifies listeners when the value changes.
  void SetValue(float v);
  void SetValueWithoutNotify(float v);

 private:
  float m_value = 0;
};

class InputField final : public ComponentOf<InputField> {
 public:
  // Password: any text, shown as one dot per character.
  enum class ContentType { Standard, IntegerNumber, DecimalNumber, Name, Password };
  UiEvent<const std::string&> onValueChanged;
  UiEvent<const std::string&> onEndEdit;
  ContentType contentType = ContentType::Standard;
  int characterLimit = 0;  // 0: no limit; counted in code points
  bool interactable = true;
  bool focused = false;
  // The label that shows the text (a child "Text" found at start when not set).
  Ref<Text> textComponent;
  const std::string& GetText() const { return m_text; }
  // Replaces the text (filtered by content type and limit) and notifies on change.
  void SetText(const std::string& text);
  // Text typed at the caret (IME commits arrive here).
  void Append(const std::string& utf8);
  void Backspace();
  void EndEdit() {
    focused = false;
    onEndEdit.Invoke(m_text);
  }
  void Start() override;

 private:
  std::string Filter(const std::string& text) const;
  void ShowText();
  std::string m_text;
};

class ScrollRect final : public ComponentOf<ScrollRect> {
 public:
  Ref<Transform> content;
  bool horizontal = false, vertical = true;
  // 0 = bottom / left, 1 = top / right, as the engine's scroll views count.
  Vec2 NormalizedPosition() const;
  void SetNormalizedPosition(Vec2 p);
  void SetVerticalNormalizedPosition(float y) { SetNormalizedPosition({NormalizedPosition().x, y}); }
  // Moves the content by a drag of `delta` canvas units, clamped to its extent.
  void ScrollBy(Vec2 delta);
};

}  // namespace qv
