/*
 * Keeps the touches and typed input of the current frame. TouchDown adds a touch, TouchMove and
 * TouchUp change unfinished ones with the same finger id, and BeginFrame drops finished touches
 * and makes the others stationary. New events must arrive after BeginFrame, or their Began phase
 * is lost before it is read.
 */
#include "platform/input/input.h"

#include <algorithm>

namespace qv {

void Input::BeginFrame() {
  m_typed.clear();
  m_backspaces = 0;
  m_submit = false;
  std::erase_if(m_touches, [](const Touch& t) {
    return t.released || t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
  });
  for (auto& t : m_touches)
    if (t.phase == TouchPhase::Began || t.phase == TouchPhase::Moved) t.phase = TouchPhase::Stationary;
}

void Input::TouchDown(int fingerId, Vec2 p) { m_touches.push_back({fingerId, p, TouchPhase::Began, false}); }

void Input::TouchMove(int fingerId, Vec2 p) {
  for (auto& t : m_touches)
    if (t.fingerId == fingerId && !t.released && t.phase != TouchPhase::Ended) {
      t.position = p;
      // A press that moves in its first frame stays Began, with the newer position.
      if (t.phase != TouchPhase::Began) t.phase = TouchPhase::Moved;
    }
}

void Input::TouchUp(int fingerId, Vec2 p) {
  for (auto& t : m_touches)
    if (t.fingerId == fingerId && !t.released && t.phase != TouchPhase::Ended) {
      t.position = p;
      // A touch keeps Began for its first frame even when it already ended in it.
      if (t.phase == TouchPhase::Began) t.released = true;
      else t.phase = TouchPhase::Ended;
    }
}

}  // namespace qv
