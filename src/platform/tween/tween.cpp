/*
 * Runs timed value changes and delayed calls for TweenManager, which holds tweens by shared_ptr
 * while handles hold weak ones. Add queues a tween in m_added; the next Update moves it to
 * m_active, counts off its delay, calls Start once and from then on Advance, which turns time into
 * progress for Apply. Killing or finishing a tween only sets m_dead, and Update later drops it
 * from the list. Callbacks can re-enter this code, so m_started and m_dead are set before user
 * code runs and liveness is checked again after it.
 */
#include "platform/tween/tween.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/scene/game_object.h"

namespace qv {
namespace {

// Durations, delays, scales and deltas: finite and non-negative (NaN, negatives -> 0).
float Clean(float v) { return std::isfinite(v) && v > 0 ? v : 0.0f; }
// An infinite duration keeps the progress at 0, and an infinite delay keeps the tween from
// starting.
float NonNegative(float v) { return v > 0 ? v : 0.0f; }  // keeps +inf (never ends)

// Runs a one-shot callback from a local copy, so that the slot may be refilled or the tween
// freed while it runs.
void FireOnce(std::function<void()>& slot) {
  if (!slot) return;
  auto f = std::move(slot);
  // A moved-from std::function may still hold a target, so the slot is emptied explicitly; a
  // nested call then finds nothing to fire.
  slot = nullptr;
  f();
}

class FloatTween final : public Tween {
 public:
  FloatTween(std::function<float()> get, std::function<void(float)> set, float end)
      : m_get(std::move(get)), m_set(std::move(set)), m_end(end) {}

 protected:
  void Begin(Object*) override {
    m_start = m_get ? m_get() : 0.0f;
    if (Relative()) m_end += m_start;
  }
  void Apply(Object*, float p) override {
    if (!m_set) return;
    const float e = Eased(p);
    // The ends are written as stored because the formula can miss them in float: from 1e8 to 1,
    // end - start rounds to -1e8 and the sum at e = 1 would be 0.
    m_set(e == 1 ? m_end : e == 0 ? m_start : m_start + (m_end - m_start) * e);
  }

 private:
  std::function<float()> m_get;
  std::function<void(float)> m_set;
  float m_start = 0, m_end;
};

int64_t Interpolate(int64_t a, int64_t b, float e) {
  if (e == 0) return a;
  if (e == 1) return b;
  using LD = long double;
  // Widening before the subtraction keeps b - a from overflowing int64. In the default rounding
  // mode 0 -> 5 at e = 0.5 gives 2.5 and so 2, while 0 -> 7 gives 3.5 and so 4.
  const LD v = std::nearbyint(static_cast<LD>(a) + (static_cast<LD>(b) - static_cast<LD>(a)) * e);
  constexpr LD kLimit = 9223372036854775808.0L;  // 2^63
  // NaN would pass both range checks below and reach the cast, which is undefined for it.
  if (std::isnan(v)) return a;
  if (v >= kLimit) return std::numeric_limits<int64_t>::max();
  if (v < -kLimit) return std::numeric_limits<int64_t>::min();
  return static_cast<int64_t>(v);
}

class Int64Tween final : public Tween {
 public:
  Int64Tween(std::function<int64_t()> get, std::function<void(int64_t)> set, int64_t end)
      : m_get(std::move(get)), m_set(std::move(set)), m_end(end) {}

 protected:
  void Begin(Object*) override {
    m_start = m_get ? m_get() : 0;
    // A sum can overflow only when both terms have the same sign, so the sign of the start tells
    // which limit to saturate to.
    if (Relative() && __builtin_add_overflow(m_start, m_end, &m_end))
      m_end = m_start < 0 ? std::numeric_limits<int64_t>::min() : std::numeric_limits<int64_t>::max();
  }
  void Apply(Object*, float p) override {
    if (m_set) m_set(Interpolate(m_start, m_end, Eased(p)));
  }

 private:
  std::function<int64_t()> m_get;
  std::function<void(int64_t)> m_set;
  int64_t m_start = 0, m_end;
};

}  // namespace

// ---- Tween ----------------------------------------------------------------------------------

bool Tween::Alive() const {
  if (m_dead) return false;
  // m_hasTarget tells a tween that never had a target from one whose target is gone; m_target
  // reads null for both.
  if (!m_hasTarget) return true;
  const Object* o = m_target.get();
  return o && !o->IsDestroying();
}

bool Tween::Start() {
  m_started = true;
  Begin(m_target.get());
  FireOnce(m_onStart);
  // OnStart may have killed or completed this tween or destroyed its target; the caller must then
  // not advance it.
  if (!Alive()) {
    m_dead = true;
    return false;
  }
  return true;
}

void Tween::Advance(float dt, bool toEnd) {
  const bool forever = m_loops < 0;
  bool finished = toEnd;
  if (!finished) {
    // Without a duration there are no loops to count: a finite tween ends on its first step
    // whatever its loop count, and an endless one writes its value on every step.
    if (m_duration <= 0) {
      finished = !forever;
    } else {
      m_position += dt;
      if (m_position >= m_duration) {
        // One long frame can cross several loops. With duration 1, 3 loops and none done, position
        // 2.5 gives whole = 2, so two loops are counted and 0.5 is left; position 3.2 gives 3 and
        // finishes.
        const double whole = std::floor(static_cast<double>(m_position) / m_duration);
        if (!forever && whole >= static_cast<double>(m_loops - m_loopsDone)) {
          finished = true;
        } else {
          // The cap keeps the cast to int64 defined when a tiny duration makes the quotient huge.
          const auto n = static_cast<int64_t>(std::min(whole, 1e15));
          m_loopsDone = forever ? static_cast<int>((m_loopsDone + n) & 1) : m_loopsDone + static_cast<int>(n);
          m_position = static_cast<float>(m_position - whole * m_duration);
          // Rounding in the division can leave the remainder slightly outside the loop, and
          // progress must stay within 0..1.
          m_position = std::clamp(m_position, 0.0f, m_duration);
        }
      }
    }
  }
  if (finished) {
    m_loopsDone = m_loops;
    m_position = m_duration;
  }
  // At the end the last loop played decides the direction: a yoyo of 2 loops ends on loop 1, so p
  // becomes 0 and the value returns to its start.
  const int loop = finished ? m_loops - 1 : m_loopsDone;
  float p = (finished || m_duration <= 0) ? 1.0f : m_position / m_duration;
  if (m_loopType == LoopType::Yoyo && (loop & 1)) p = 1 - p;
  Apply(m_target.get(), p);
  if (m_onUpdate) {
    // Run from a local so that the callback may replace itself; no copy, so no allocation.
    auto f = std::move(m_onUpdate);
    f();
    if (!m_onUpdate) m_onUpdate = std::move(f);
  }
  // m_dead is set here if OnUpdate killed the tween, or completed it through a handle; in that
  // case the nested Advance has dealt with OnComplete already.
  if (!finished || m_dead) return;
  const bool targetOk = Alive();  // a target destroyed by OnUpdate ends it silently
  m_dead = true;
  if (targetOk) FireOnce(m_onComplete);
}

void Tween::Complete() {
  if (m_dead) return;
  if (!Alive()) {
    m_dead = true;
    return;
  }
  if (m_loops < 0) return;
  // Completing during the delay skips the rest of the wait but still reads the start value and
  // fires OnStart.
  if (!m_started && !Start()) return;
  Advance(0, true);
}

// ---- TweenRef -------------------------------------------------------------------------------

bool TweenRef::IsActive() const {
  auto t = m_t.lock();
  return t && t->Alive();
}

bool TweenRef::IsPlaying() const {
  auto t = m_t.lock();
  return t && t->Alive() && !t->m_paused;
}

void TweenRef::Kill(bool complete) {
  if (auto t = m_t.lock()) {  // the lock keeps it alive through its callbacks
    if (complete) t->Complete();
    // Needed even after Complete, which leaves an endless tween running. The manager keeps the
    // object and its captures until its next cleanup.
    t->m_dead = true;
  }
}

void TweenRef::Complete() {
  if (auto t = m_t.lock()) t->Complete();
}

void TweenRef::Pause() {
  // Update skips a paused tween before counting its delay, so the wait stands still too. Complete
  // ignores the flag.
  if (auto t = m_t.lock()) t->m_paused = true;
}

void TweenRef::Play() {
  if (auto t = m_t.lock()) t->m_paused = false;
}

TweenRef& TweenRef::SetEase(Ease ease, float overshootOrAmplitude, float period) {
  if (auto t = m_t.lock()) {
    t->m_ease = ease;
    t->m_amplitude = overshootOrAmplitude;
    t->m_period = period;
  }
  return *this;
}

TweenRef& TweenRef::SetDelay(float seconds) {
  if (auto t = m_t.lock(); t && !t->m_started) t->m_delay = NonNegative(seconds);
  return *this;
}

TweenRef& TweenRef::SetLoops(int loops, LoopType type) {
  if (auto t = m_t.lock()) {
    t->m_loops = loops < 0 ? -1 : std::max(1, loops);
    t->m_loopType = type;
  }
  return *this;
}

TweenRef& TweenRef::SetUpdate(bool ignoreTimeScale) {
  if (auto t = m_t.lock()) t->m_ignoreTimeScale = ignoreTimeScale;
  return *this;
}

TweenRef& TweenRef::SetRelative(bool relative) {
  if (auto t = m_t.lock(); t && !t->m_started) t->m_relative = relative;
  return *this;
}

TweenRef& TweenRef::SetTimeScale(float scale) {
  if (auto t = m_t.lock()) t->m_timeScale = Clean(scale);
  return *this;
}

float TweenRef::TimeScale() const {
  auto t = m_t.lock();
  return t ? t->m_timeScale : 1.0f;
}

TweenRef& TweenRef::SetTarget(Object* target) {
  if (auto t = m_t.lock(); t && !t->m_dead) {
    t->m_hasTarget = target != nullptr;
    t->m_target = Ref<Object>(target);
  }
  return *this;
}

TweenRef& TweenRef::OnStart(std::function<void()> f) {
  if (auto t = m_t.lock(); t && !t->m_dead) t->m_onStart = std::move(f);
  return *this;
}

TweenRef& TweenRef::OnUpdate(std::function<void()> f) {
  if (auto t = m_t.lock(); t && !t->m_dead) t->m_onUpdate = std::move(f);
  return *this;
}

TweenRef& TweenRef::OnComplete(std::function<void()> f) {
  if (auto t = m_t.lock(); t && !t->m_dead) t->m_onComplete = std::move(f);
  return *this;
}

// ---- TweenManager ---------------------------------------------------------------------------

TweenRef TweenManager::Add(std::shared_ptr<Tween> tween, float duration, Object* target) {
  tween->m_duration = NonNegative(duration);
  if (target) {
    tween->m_hasTarget = true;
    tween->m_target = Ref<Object>(target);
  }
  TweenRef ref{std::weak_ptr<Tween>(tween)};
  m_added.push_back(std::move(tween));
  return ref;
}

TweenRef TweenManager::DelayedCall(float delay, std::function<void()> f, bool ignoreTimeScale) {
  auto t = std::make_shared<Tween>();
  t->m_ignoreTimeScale = ignoreTimeScale;
  t->m_onComplete = std::move(f);
  // The wait is the tween's duration, not its m_delay, so a later SetDelay adds to it: 2 seconds
  // here and SetDelay(1) fire after 3.
  return Add(std::move(t), delay, nullptr);
}

TweenRef TweenManager::To(std::function<float()> getter, std::function<void(float)> setter, float end, float duration) {
  return Add(std::make_shared<FloatTween>(std::move(getter), std::move(setter), end), duration, nullptr);
}

TweenRef TweenManager::ToInt64(std::function<int64_t()> getter, std::function<void(int64_t)> setter, int64_t end,
                               float duration) {
  return Add(std::make_shared<Int64Tween>(std::move(getter), std::move(setter), end), duration, nullptr);
}

void TweenManager::Update(float scaledDt, float unscaledDt) {
  m_updating = true;
  for (auto& t : m_added) m_active.push_back(std::move(t));
  m_added.clear();
  // Tweens created by callbacks below go to m_added, so this pass neither sees them nor has its
  // list reallocated under it.
  const size_t n = m_active.size();
  for (size_t i = 0; i < n; ++i) {
    Tween& t = *m_active[i];
    if (!t.Alive()) {
      t.m_dead = true;
      continue;
    }
    if (t.m_paused) continue;
    // A product that is negative, NaN or infinite becomes 0, so time stands still for that frame
    // and never runs backwards.
    const float dt = Clean((t.m_ignoreTimeScale ? unscaledDt : scaledDt) * t.m_timeScale);
    if (t.m_started) {
      t.Advance(dt, false);
      continue;
    }
    t.m_delayElapsed += dt;
    if (t.m_delayElapsed < t.m_delay) continue;
    // Time beyond the delay goes into the first step: with a delay of 0.5 and frames of 0.2, the
    // third frame starts the tween about 0.1 in.
    const float rest = t.m_delayElapsed - t.m_delay;
    if (t.Start()) t.Advance(rest, false);
  }
  // Drop the dead: first make the list consistent, then free them (their captures' destructors
  // may call back into the manager).
  size_t w = 0;
  for (size_t r = 0; r < m_active.size(); ++r) {
    if (m_active[r]->m_dead) {
      m_dead.push_back(std::move(m_active[r]));
    } else {
      if (w != r) m_active[w] = std::move(m_active[r]);
      ++w;
    }
  }
  m_active.resize(w);
  m_dead.clear();
  // Reset only after the dead are freed, so a KillAll from a capture's destructor just marks
  // tweens and leaves the lists alone.
  m_updating = false;
}

int TweenManager::Kill(const Object* target, bool complete) {
  if (!target) return 0;
  const auto* go = dynamic_cast<const GameObject*>(target);
  auto matches = [&](const Tween& t) {
    if (!t.m_hasTarget || !t.Alive()) return false;
    const Object* o = t.m_target.get();
    if (o == target) return true;
    const auto* c = go ? dynamic_cast<const Component*>(o) : nullptr;
    return c && c->gameObject() == go;
  };
  // Collect first: completing runs callbacks, which may add or kill tweens.
  std::vector<std::shared_ptr<Tween>> hits;
  for (auto& t : m_active)
    if (matches(*t)) hits.push_back(t);
  for (auto& t : m_added)
    if (matches(*t)) hits.push_back(t);
  int killed = 0;
  for (auto& t : hits) {
    // An earlier hit's callback may have ended this one already; it is then not counted.
    if (t->m_dead) continue;
    if (complete) t->Complete();
    t->m_dead = true;
    ++killed;
  }
  return killed;
}

void TweenManager::KillAll() {
  for (auto& t : m_active) t->m_dead = true;
  for (auto& t : m_added) t->m_dead = true;
  if (m_updating) return;  // the running Update frees them
  // Emptying the members first means that destructors calling back into the manager find valid
  // lists, not ones being destroyed.
  auto active = std::move(m_active);
  auto added = std::move(m_added);
  m_active.clear();
  m_added.clear();
  active.clear();
  added.clear();
}

size_t TweenManager::ActiveCount() const {
  // Tweens marked dead stay listed until the next cleanup, so the list sizes alone would count too
  // many.
  auto alive = [](const std::shared_ptr<Tween>& t) { return t->Alive(); };
  return static_cast<size_t>(std::count_if(m_active.begin(), m_active.end(), alive) +
                             std::count_if(m_added.begin(), m_added.end(), alive));
}

}  // namespace qv
