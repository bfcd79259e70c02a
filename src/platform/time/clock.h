// Frame time and the device clock.
//
// FrameTime is what game code reads as "game time": seconds since start scaled by the time
// scale, the same value for the whole frame; unscaled time ignores the scale. The device clock
// is the wall clock in Unix seconds; the headless backend replaces it with a virtual clock that
// the driver can move. Nothing in game code reads a clock except through these.
#pragma once

#include <cstdint>

namespace qv {

struct FrameTime {
  double time = 0;          // scaled seconds since start
  double unscaledTime = 0;  // real seconds since start
  float deltaTime = 0;      // scaled seconds of this frame
  float unscaledDeltaTime = 0;
  float timeScale = 1;
  int64_t frameCount = 0;
  int targetFrameRate = 60;

  // Advances by one frame of `unscaledDt` real seconds.
  void Advance(float unscaledDt) {
    unscaledDeltaTime = unscaledDt;
    deltaTime = unscaledDt * timeScale;
    unscaledTime += unscaledDt;
    time += deltaTime;
    ++frameCount;
  }
};

class DeviceClock {
 public:
  virtual ~DeviceClock() = default;
  // Seconds since 1970-01-01 00:00:00 UTC, with fractions.
  virtual double Now() const = 0;
};

// The machine's wall clock.
class SystemClock final : public DeviceClock {
 public:
  double Now() const override;
};

// A clock that only moves when told to: by frames (Advance) and by the driver (Set/Shift).
class VirtualClock final : public DeviceClock {
 public:
  explicit VirtualClock(double start) : m_now(start) {}
  double Now() const override { return m_now; }
  void Advance(double seconds) { m_now += seconds; }
  void Set(double t) { m_now = t; }

 private:
  double m_now;
};

}  // namespace qv
