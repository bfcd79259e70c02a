// The driver: runs the game frame by frame from a script of commands (one a line, '#' starts a
// comment) — waiting, tapping, pressing buttons by object path or controller field, reading and
// writing save keys, reading texts and fields, moving the device clock, suspending, restarting.
// It prints what the printing commands read and stops at the first failing line.
#pragma once

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <memory>
#include <string>

#include "app/app.h"
#include "app/backend.h"
#include "platform/time/clock.h"

namespace qv {

class FilmStrip;

class Driver {
 public:
  Driver(const AppOptions& options, const Settings& settings, Backend& backend);
  ~Driver();

  // Runs the script file; 0 when every line passed, 1 with the failing line on stderr.
  int RunFile(const std::string& path, std::ostream& out, std::ostream& err);
  // The same for script text (`name` labels error lines); boots the app first if needed.
  int RunText(const std::string& script, const std::string& name, std::ostream& out, std::ostream& err);
  // Starts the app (the boot scene) on the data folder; false when it cannot.
  bool Boot();
  // Runs one command; false with a reason on failure. Printing commands put their value in
  // *value and their line on `out`.
  bool Exec(const std::string& line, std::ostream& out, std::string* value, std::string* why);

  // One frame of 1/60 s: the frame hook, backend events, injected taps, the engine's frame, the
  // device clock.
  void Step();
  // Runs before every frame (the autoplayer's turn); empty: none.
  void SetFrameHook(std::function<void()> hook) { m_frameHook = std::move(hook); }
  // A tap at the enemy (the middle of the battle view without one), seen by the next frame.
  // With reaimAfter > 0 the point found last is used again for that many game seconds while the
  // same enemy stands (a player's aim, not a measurement of the figure at every tap).
  void QueueTapAtEnemy(double reaimAfter = 0);
  // How frames wait for requests in transit. WallClock (the default): game time advances no
  // faster than the wall clock while one is on its way, as a device would see a real server.
  // Settled: a frame starts only once every transfer in transit has finished (at most
  // kSettleLimitSec of real time), so an answer or a refusal reaches the game at the next frame
  // whatever the transport's real time: simulated days stay fast and replay exactly.
  enum class RequestTiming { WallClock, Settled };
  void SetRequestTiming(RequestTiming t) { m_requestTiming = t; }
  static constexpr double kSettleLimitSec = 10;
  // The device clock (Unix seconds), moved by `clock`.
  double DeviceNow() const { return m_clock.Now(); }
  App& GetApp() { return *m_app; }
  // The object a script path names: "_field..." through the controller, else a scene path.
  GameObject* Resolve(const std::string& path) const;
  // The film strip being recorded (`film start` … `film end`), null when none.
  std::unique_ptr<FilmStrip>& Film() { return m_film; }

 private:
  // A new app on the same data, clock and network state (`restart`, or the game asking for it).
  bool Restart(std::string* why);
  void WaitOutBootHold();
  void PaceForRequests(Engine& e);
  bool PrintField(const std::string& name, std::string* value, std::string* why);

  const AppOptions& m_options;
  const Settings& m_settings;
  Backend& m_backend;
  VirtualClock m_clock;
  std::unique_ptr<App> m_app;
  int m_depth = 0;  // repeat / expect nesting of the command being run
  RequestTiming m_requestTiming = RequestTiming::WallClock;
  bool m_pacing = false;        // requests in transit: frames follow the wall clock
  int64_t m_paceRealStart = 0;  // steady-clock ticks when the wait began
  double m_paceGameStart = 0;   // unscaled game seconds then
  std::function<void()> m_frameHook;
  bool m_tapPending = false;
  const void* m_aimEnemy = nullptr;  // the enemy the last aim was taken at
  double m_aimTime = -1;             // unscaled game seconds of that aim
  float m_aimX = 0, m_aimY = 0;
  float m_tapX = 0, m_tapY = 0;  // screen pixels, y up
  std::unique_ptr<FilmStrip> m_film;
};

}  // namespace qv
