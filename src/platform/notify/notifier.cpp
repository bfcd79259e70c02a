/*
 * Keeps the schedule of local notifications and delivers each when its time comes. Poll takes the
 * due ones out and, by where the game is, displays them or passes them to the received callback.
 * HandOver offers the schedule to a handoff, and once that succeeds Poll no longer displays, until
 * CancelAll or another HandOver changes it.
 */
#include "platform/notify/notifier.h"

#include <algorithm>

#include "platform/notify/reminder_handoff.h"

namespace qv {

Notifier::Notifier() = default;
Notifier::~Notifier() = default;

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
  // Also what an earlier run handed over: the game cancels at every start.
  if (m_handoff) m_handoff->Cancel();
  m_handedOver = false;
}

void Notifier::SetHandoff(std::unique_ptr<ReminderHandoff> handoff) { m_handoff = std::move(handoff); }

void Notifier::HandOver(double now) {
  if (!m_handoff) return;
  // An empty schedule is still passed on, but does not count as handed over.
  m_handedOver = m_handoff->HandOver(Pending(), now) && !m_pending.empty();
}

std::vector<LocalNotification> Notifier::Pending() const {
  std::vector<LocalNotification> out = m_pending;
  std::stable_sort(out.begin(), out.end(),
                   [](const LocalNotification& a, const LocalNotification& b) { return a.fireAt < b.fireAt; });
  return out;
}

void Notifier::Poll(double now, bool inBackground) {
  std::vector<LocalNotification> due;
  // Due entries leave m_pending before any is delivered, so a callback may schedule or cancel
  // without disturbing this loop. A fireAt equal to now is due.
  std::erase_if(m_pending, [&](const LocalNotification& n) {
    if (n.fireAt > now) return false;
    due.push_back(n);
    return true;
  });
  std::stable_sort(due.begin(), due.end(),
                   [](const LocalNotification& a, const LocalNotification& b) { return a.fireAt < b.fireAt; });
  for (const LocalNotification& n : due) {
    if (inBackground) {
      if (!m_handedOver) Display(n);
    } else if (m_received) m_received(n);
  }
}

}  // namespace qv
