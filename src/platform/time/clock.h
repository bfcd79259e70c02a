// Frame time and the device clock.
//
// FrameTime is what game code reads as "game time": seconds since start scaled by the time
// scale, the same value for the whole frame; unscaled time ignores the scale. The device clock
// is the wall clock in Unix seconds, which the player may set to anything; beside it the clock
// knows the time since the device booted (counting sleep), which nobody can set, and which boot
// that was. The headless backend replaces both with a virtual clock that the driver moves.
// Nothing in game code reads a clock except through these.
#pragma once

#include <cstdint>
#include <string>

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
  // Seconds since the device booted, sleep included; only readings of one boot compare.
  virtual double SinceBoot() const = 0;
  // Names the boot SinceBoot counts from; empty when the device does not tell.
  virtual std::string BootId() const = 0;
};

// The machine's wall clock.
class SystemClock final : public DeviceClock {
 public:
  double Now() const override;
  double SinceBoot() const override;
  std::string BootId() const override;
};

// A clock that only moves when told to: time passes (Advance: frames, a device asleep), the
// player sets the wall clock (Set, Shift: the time since boot stays), the device reboots.
class VirtualClock final : public DeviceClock {
 public:
  explicit VirtualClock(double start) : m_now(start) {}
  double Now() const override { return m_now; }
  double SinceBoot() const override { return m_sinceBoot; }
  std::string BootId() const override { return "virtual-boot-" + std::to_string(m_boot); }
  void Advance(double seconds) {
    m_now += seconds;
    m_sinceBoot += seconds;
  }
  void Set(double t) { m_now = t; }
  void Shift(double seconds) { m_now += seconds; }
  // A new boot: the time since boot starts again (a device takes a while to boot).
  void Reboot() {
    ++m_boot;
    m_sinceBoot = kBootSec;
  }

 private:
  static constexpr double kBootSec = 30;
  double m_now;
  double m_sinceBoot = kBootSec;
  int m_boot = 1;
};

}  // namespace qv
