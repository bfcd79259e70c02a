/*
 * Keeps the values behind the slider, the one-line text field and the scroll view within their
 * limits and tells listeners about real changes. Typed text and backspaces both build a whole new
 * string and pass it to SetText, which filters, stores, refreshes the label and then notifies, so
 * listeners find label and text in step. The scroll functions convert between the content's
 * anchored position and a 0..1 position, using how far the content outgrows the view.
 */
#include "platform/ui/widgets.h"

#include <algorithm>

#include "platform/scene/game_object.h"
#include "platform/scene/transform.h"
#include "platform/ui/graphic.h"

namespace qv {

void Slider::SetValue(float v) {
  float old = m_value;
  SetValueWithoutNotify(v);
  // Compares what was stored, not what was asked for: with a range of 0 to 1 and a value of 1,
  // SetValue(5) clamps back to 1 and no listener runs.
  if (m_value != old) onValueChanged.Invoke(m_value);
}

void Slider::SetValueWithoutNotify(float v) {
  // Sorted because std::clamp is undefined when its low bound exceeds the high one; minValue 10
  // with maxValue 0 still works.
  float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
  m_value = std::clamp(v, lo, hi);
}

// Byte length of the UTF-8 sequence starting with lead byte c (1 for stray bytes).
static size_t Utf8Len(unsigned char c) {
  if (c < 0x80) return 1;
  if ((c >> 5) == 0x6) return 2;
  if ((c >> 4) == 0xE) return 3;
  if ((c >> 3) == 0x1E) return 4;
  return 1;
}

std::string InputField::Filter(const std::string& text) const {
  std::string out;
  int count = 0;
  for (size_t i = 0; i < text.size();) {
    size_t n = std::min(Utf8Len(static_cast<unsigned char>(text[i])), text.size() - i);
    char c = text[i];
    bool ok = true;
    if (c == '\n' || c == '\r') ok = false;  // one line only
    if (contentType == ContentType::IntegerNumber)
      ok = ok && n == 1 && ((c >= '0' && c <= '9') || (c == '-' && out.empty()));
    if (contentType == ContentType::DecimalNumber)
      ok = ok && n == 1 && ((c >= '0' && c <= '9') || c == '.' || (c == '-' && out.empty()));
    if (ok) {
      // Checked after the content rules, so refused characters use up none of the limit.
      if (characterLimit > 0 && count >= characterLimit) break;
      out.append(text, i, n);
      ++count;
    }
    i += n;
  }
  return out;
}

void InputField::SetText(const std::string& text) {
  std::string filtered = Filter(text);
  if (filtered == m_text) return;
  m_text = std::move(filtered);
  ShowText();
  onValueChanged.Invoke(m_text);
}

void InputField::Start() {
  if (!textComponent)
    if (Transform* t = transform().Find("Text")) textComponent = t->gameObject()->GetComponent<Text>();
  ShowText();
}

void InputField::ShowText() {
  if (Text* t = textComponent.get()) {
    // The label is rich text; what the player typed is shown as typed, never as markup.
    std::string shown;
    if (contentType == ContentType::Password) {
      for (char c : m_text)
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) shown += "●";
    } else {
      for (char c : m_text) shown += c == '<' ? std::string("＜") : std::string(1, c);
    }
    t->text = shown;
  }
}

void InputField::Append(const std::string& utf8) { SetText(m_text + utf8); }

void InputField::Backspace() {
  if (m_text.empty()) return;
  // Steps back over continuation bytes (10xxxxxx) to the lead byte, so a three-byte character goes
  // in one press.
  size_t i = m_text.size() - 1;
  while (i > 0 && (static_cast<unsigned char>(m_text[i]) & 0xC0) == 0x80) --i;
  SetText(m_text.substr(0, i));
}

Vec2 ScrollRect::NormalizedPosition() const {
  Transform* c = content.get();
  if (!c) return {0, 1};
  Vec2 view = transform().RectSize();
  Vec2 size = c->RectSize();
  Vec2 extent = size - view;
  Vec2 p = c->AnchoredPosition();
  float x = extent.x > 0 ? std::clamp(-p.x / extent.x, 0.0f, 1.0f) : 0.0f;
  // The vertical axis is flipped: with 200 units of overflow, p.y 0 is the top (1) and p.y 50
  // gives 0.75. Content that fits the view counts as top.
  float y = extent.y > 0 ? std::clamp(1.0f - p.y / extent.y, 0.0f, 1.0f) : 1.0f;
  return {x, y};
}

void ScrollRect::SetNormalizedPosition(Vec2 n) {
  Transform* c = content.get();
  if (!c) return;
  Vec2 extent = c->RectSize() - transform().RectSize();
  Vec2 p = c->AnchoredPosition();
  if (horizontal) p.x = extent.x > 0 ? -std::clamp(n.x, 0.0f, 1.0f) * extent.x : 0;
  if (vertical) p.y = extent.y > 0 ? (1.0f - std::clamp(n.y, 0.0f, 1.0f)) * extent.y : 0;
  c->SetAnchoredPosition(p);
}

void ScrollRect::ScrollBy(Vec2 delta) {
  Transform* c = content.get();
  if (!c) return;
  Vec2 extent = c->RectSize() - transform().RectSize();
  Vec2 p = c->AnchoredPosition();
  if (horizontal) p.x = std::clamp(p.x + delta.x, -std::max(0.0f, extent.x), 0.0f);
  if (vertical) p.y = std::clamp(p.y + delta.y, 0.0f, std::max(0.0f, extent.y));
  c->SetAnchoredPosition(p);
}

}  // namespace qv
