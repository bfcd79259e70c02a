// Touches and pointer state of the current frame, filled by the backend before the frame runs
// (SDL events, or the driver's injected taps). Positions are screen pixels, y up, origin
// lower-left — the convention of the camera conversions.
#pragma once

#include <string>
#include <vector>

#include "platform/math.h"

namespace qv {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
  int fingerId = 0;
  Vec2 position;
  TouchPhase phase = TouchPhase::Began;
  bool released = false;  // began and ended within this frame
};

class Input {
 public:
  const std::vector<Touch>& Touches() const { return m_touches; }
  int TouchCount() const { return static_cast<int>(m_touches.size()); }
  // Text typed this frame (IME commits included), for the focused input field.
  const std::string& TypedText() const { return m_typed; }

  // Backend side. BeginFrame ages last frame's touches (Began -> Stationary, Ended removed).
  void BeginFrame();
  void TouchDown(int fingerId, Vec2 p);
  void TouchMove(int fingerId, Vec2 p);
  void TouchUp(int fingerId, Vec2 p);
  void AddText(const std::string& utf8) { m_typed += utf8; }
  // Editing keys of this frame, for the focused input field.
  void AddBackspace() { ++m_backspaces; }
  void AddSubmit() { m_submit = true; }
  int Backspaces() const { return m_backspaces; }
  bool Submit() const { return m_submit; }

 private:
  std::vector<Touch> m_touches;
  std::string m_typed;
  int m_backspaces = 0;
  bool m_submit = false;
};

}  // namespace qv
