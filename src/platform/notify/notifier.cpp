/*
 * Keeps a list of pending notifications that Poll empties as their moments pass, handing each due
 * one to the provider or the listener according to where the game is.
 */
#include "platform/notify/notifier.h"

#include <algorithm>

namespace qv {

void Notifier::RegisterChannel(const NotificationChannel& c) {
  for (auto& old : m_channels)
    if (old.id == c.id) {
      old = c;
      return;
    }
  m_channels.push_back(c);
}

int Notifier::Schedule(LocalNotification n) {
  n.id = m_next++;
  m_pending.push_back(std::move(n));
  return m_pending.back().id;
}

void Notifier::CancelAll() {
  m_pending.clear();
  WithdrawAll();
}

std::vector<LocalNotification> Notifier::Pending() const {
  std::vector<LocalNotification> out = m_pending;
  std::stable_sort(out.begin(), out.end(),
                   [](const LocalNotification& a, const LocalNotification& b) { return a.fireAt < b.fireAt; });
  return out;
}

void Notifier::Poll(double now, bool inBackground) {
  std::vector<LocalNotification> due;
  // Due entries leave m_pending before the first is delivered, so a listener may call Schedule or
  // CancelAll without disturbing this pass.
  std::erase_if(m_pending, [&](const LocalNotification& n) {
    if (n.fireAt > now) return false;
    due.push_back(n);
    return true;
  });
  std::stable_sort(due.begin(), due.end(),
                   [](const LocalNotification& a, const LocalNotification& b) { return a.fireAt < b.fireAt; });
  for (const LocalNotification& n : due) {
    // With no listener set, one that comes due in front is dropped.
    if (inBackground) Display(n);
    else if (m_received) m_received(n);
  }
}

}  // namespace qv
