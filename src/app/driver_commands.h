// Driver commands that steer one subsystem (ads, network, web pages, notifications, sound, …)
// live beside the driver in a file of their own (driver_<subsystem>.cpp), each exporting one
// function of the `DriverCommands` shape. Driver::Exec offers a line to every set in
// kDriverCommandSets (driver.cpp) before reporting an unknown command.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace qv {

class App;
class Driver;
class Engine;

struct DriverLine {
  Driver& driver;
  App& app;
  Engine& engine;
  const std::string& line;            // the whole command line
  const std::vector<std::string>& w;  // its words; w[0] is the command
  std::ostream& out;                  // printing commands write their value and a line break
  std::string* value;                 // what a printing command read (for `expect`)
  std::string* why;                   // the reason when the command fails
};

enum class DriverResult { NotMine, Ok, Failed };

using DriverCommands = DriverResult (*)(DriverLine&);

// The command sets (src/app/driver_<subsystem>.cpp).
DriverResult DriverNetCommands(DriverLine& l);
DriverResult DriverFiguresCommands(DriverLine& l);
DriverResult DriverAdsCommands(DriverLine& l);
DriverResult DriverNotifyCommands(DriverLine& l);
DriverResult DriverWebCommands(DriverLine& l);

// Prints `v` as the command's value (sets *value and writes the line to `out`).
void DriverPrint(DriverLine& l, const std::string& v);

// The command sets.
DriverResult DriverSoundCommands(DriverLine& l);     // driver_sound.cpp
DriverResult DriverTransferCommands(DriverLine& l);  // driver_transfer.cpp
DriverResult DriverFilmCommands(DriverLine& l);      // driver_film.cpp

// With --realtime: waits until `frameSeconds` of real time have passed since the last frame, so
// that what the game plays (a recording of its sound) lines up with game time.
void DriverPaceFrame(float frameSeconds);

}  // namespace qv
