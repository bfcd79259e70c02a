// Tweens: timed changes of a value with easing, delay, loops and callbacks, run by the engine's
// TweenManager once per frame (after components). This header is the core: the tween state,
// weak handles (TweenRef), the manager, value tweens with per-step setters and delayed calls.
// Scene targets (move, rotate, scale, punch, shake, colour, fade, kill by target) are in
// platform/tween/shortcuts.h. There are no sequences: chains are built from completions.
//
// Rules every tween follows:
// - A new tween waits for the next Update; a tween made inside a tween callback therefore runs
//   from the Update after the current one. Nothing fires synchronously at creation.
// - The start ("from") value is read when the tween starts, after its delay.
// - A tween with a target holds a generation-checked Ref to it and dies silently (no callback)
//   once the target is gone or being destroyed.
// - Loops: n > 0 plays n times, -1 forever. A yoyo counts each direction as one loop and plays
//   the same curve backwards on its return legs. OnComplete fires once, after the last loop;
//   a tween that loops forever never completes.
// - Callbacks may kill, complete or create tweens and destroy targets; the manager only marks
//   tweens dead while it runs and frees them once the pass is over.
// Main thread only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/scene/object.h"
#include "platform/tween/ease.h"

namespace qv {

enum class LoopType : uint8_t { Restart, Yoyo };

// State of one tween. Kinds that change a value derive from it (value tweens here, scene targets
// in shortcuts.cpp); the base alone is a wait that ends with OnComplete (a delayed call).
class Tween {
 public:
  Tween() = default;
  Tween(const Tween&) = delete;
  Tween& operator=(const Tween&) = delete;
  virtual ~Tween() = default;

 protected:
  // Reads the start value; called once when the tween starts. `target` is live (or null for
  // tweens without one).
  virtual void Begin(Object* target) { (void)target; }
  // Writes the value for linear progress p (0..1) of the current loop; p runs backwards on the
  // return legs of a yoyo, and is 1 exactly at the end of a forward loop.
  virtual void Apply(Object* target, float p) {
    (void)target;
    (void)p;
  }
  float Eased(float p) const { return EaseValue(m_ease, p, m_amplitude, m_period); }
  bool Relative() const { return m_relative; }

 private:
  friend class TweenManager;
  friend class TweenRef;

  // Not killed or finished, and its target (when it has one) is there and not being destroyed.
  bool Alive() const;
  // Marks it started, reads the start value, fires OnStart. False when that killed it.
  bool Start();
  // Moves it on by dt seconds of its own clock, or straight to its end (`toEnd`), then writes the
  // value and fires OnUpdate and, at the end, OnComplete.
  void Advance(float dt, bool toEnd);
  // Sends it to its end with callbacks; no effect on tweens that loop forever.
  void Complete();

  float m_duration = 0;  // seconds per loop
  float m_delay = 0;     // seconds before the start, once
  float m_delayElapsed = 0;
  float m_position = 0;   // seconds into the current loop
  float m_timeScale = 1;  // this tween's own factor, applied on top of the clock it follows
  float m_amplitude = kDefaultOvershoot;
  float m_period = 0;
  int m_loops = 1;      // -1: forever
  int m_loopsDone = 0;  // finished loops (only its parity is kept for endless tweens)
  LoopType m_loopType = LoopType::Restart;
  Ease m_ease = Ease::OutQuad;
  bool m_ignoreTimeScale = false;
  bool m_relative = false;
  bool m_started = false;
  bool m_paused = false;
  bool m_dead = false;
  bool m_hasTarget = false;
  Ref<Object> m_target;
  std::function<void()> m_onStart, m_onUpdate, m_onComplete;
};

// Weak handle to a tween. Every call on a handle whose tween has ended is a harmless no-op, and
// the setters return the handle so that they chain: DOMove(t, p, 1).SetEase(Ease::OutBack).
class TweenRef {
 public:
  TweenRef() = default;
  explicit TweenRef(std::weak_ptr<Tween> t) : m_t(std::move(t)) {}

  // Not killed, not finished and its target still there.
  bool IsActive() const;
  // Active and not paused (a tween waiting out its delay is playing).
  bool IsPlaying() const;
  // Ends it; with `complete`, first sends it to its end with callbacks (see Complete).
  void Kill(bool complete = false);
  // Jumps to the end value, fires OnStart (if it had not started), OnUpdate and OnComplete,
  // and ends it. No effect on tweens that loop forever.
  void Complete();
  void Pause();
  void Play();

  TweenRef& SetEase(Ease ease, float overshootOrAmplitude = kDefaultOvershoot, float period = 0);
  // Seconds before the start; only before the tween has started.
  TweenRef& SetDelay(float seconds);
  // loops > 0 plays that many times, -1 forever (0 counts as 1).
  TweenRef& SetLoops(int loops, LoopType type = LoopType::Restart);
  // true: real time (the frame's unscaled delta); false: game time (scaled by the time scale).
  TweenRef& SetUpdate(bool ignoreTimeScale);
  // The end value counts from the start value; only before the tween has started.
  TweenRef& SetRelative(bool relative = true);
  // This tween's own speed factor (delay included); negative counts as 0. Any time.
  TweenRef& SetTimeScale(float scale);
  float TimeScale() const;
  // Ties a tween to an object: it dies with it, and killing the object's tweens ends it. For
  // value tweens and delayed calls; shortcut tweens already have their target.
  TweenRef& SetTarget(Object* target);
  TweenRef& OnStart(std::function<void()> f);
  TweenRef& OnUpdate(std::function<void()> f);
  TweenRef& OnComplete(std::function<void()> f);

 private:
  std::weak_ptr<Tween> m_t;
};

class TweenManager {
 public:
  TweenManager() = default;
  TweenManager(const TweenManager&) = delete;
  TweenManager& operator=(const TweenManager&) = delete;
  ~TweenManager() { KillAll(); }

  // Calls f once after `delay` seconds; real time when ignoreTimeScale (the default). A delay of
  // 0 fires on the next Update. f is the tween's OnComplete (Complete() calls it at once).
  TweenRef DelayedCall(float delay, std::function<void()> f, bool ignoreTimeScale = true);
  // Value tween: reads the start with `getter` when it starts and hands every step's value to
  // `setter`.
  TweenRef To(std::function<float()> getter, std::function<void(float)> setter, float end, float duration);
  // 64-bit integer value tween. Each step is start + (end - start) * eased progress computed in
  // long double (exact for every int64 where long double has a 64-bit mantissa; elsewhere
  // intermediate steps above 2^53 round to the nearest double), rounded half to even, and
  // saturated to the int64 range when a curve overshoots. The first and last steps are exactly
  // start and end.
  TweenRef ToInt64(std::function<int64_t()> getter, std::function<void(int64_t)> setter, int64_t end, float duration);

  // Kills every tween whose target is `target`; for a GameObject also those whose target is one
  // of its components. With `complete`, each is first sent to its end. Returns how many ended.
  int Kill(const Object* target, bool complete = false);
  void KillAll();

  // Advances every tween by the frame's game-time or real-time delta (each by the one it
  // follows, times its own scale), in creation order.
  void Update(float scaledDt, float unscaledDt);
  // Tweens alive (running, waiting for their delay or created for the next Update).
  size_t ActiveCount() const;

  // Registers a tween of a kind defined elsewhere; it starts on the next Update. A negative or
  // NaN duration counts as 0.
  TweenRef Add(std::shared_ptr<Tween> tween, float duration, Object* target);

 private:
  std::vector<std::shared_ptr<Tween>> m_active;
  std::vector<std::shared_ptr<Tween>> m_added;  // created since the last Update began
  std::vector<std::shared_ptr<Tween>> m_dead;   // scratch: freed after the active list is tidy
  bool m_updating = false;
};

}  // namespace qv
