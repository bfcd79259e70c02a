// Driver commands of film strips (a window run; see app/film_strip.h):
//   film start OUT EVERY [SCALE]   from the next frame, keep every EVERY-th frame, SCALE times
//                                  smaller (2 unless given); the commands after it play as usual
//                                  (EVERY 0: only the frames `film frame` asks for, a sheet)
//   film frame                     runs one frame and keeps it
//   film end                       joins the frames kept into one PNG at OUT
#include <charconv>
#include <memory>
#include <string>

#include "app/driver.h"
#include "app/driver_commands.h"
#include "app/film_strip.h"

namespace qv {

namespace {

bool WholeIn(const std::string& s, int lo, int hi, int* v) {
  auto r = std::from_chars(s.data(), s.data() + s.size(), *v);
  return r.ec == std::errc() && r.ptr == s.data() + s.size() && *v >= lo && *v <= hi;
}

}  // namespace

DriverResult DriverFilmCommands(DriverLine& l) {
  if (l.w[0] != "film") return DriverResult::NotMine;
  std::unique_ptr<FilmStrip>& film = l.driver.Film();
  auto fail = [&](std::string why) {
    *l.why = std::move(why);
    return DriverResult::Failed;
  };
  if (l.w.size() >= 4 && l.w[1] == "start") {
    if (film) return fail("a film is already running into " + film->Path());
    int every = 0, scale = 2;
    if (!WholeIn(l.w[3], 0, 600, &every)) return fail("film start OUT EVERY [SCALE]: EVERY is 0 to 600 frames");
    if (l.w.size() >= 5 && !WholeIn(l.w[4], 1, 8, &scale)) return fail("film: SCALE is 1 to 8");
    film = std::make_unique<FilmStrip>(l.w[2], every, scale);
    return DriverResult::Ok;
  }
  if (l.w.size() == 2 && l.w[1] == "frame") {
    if (!film) return fail("film frame without film start");
    film->KeepNext();
    l.driver.Step();
    return DriverResult::Ok;
  }
  if (l.w.size() == 2 && l.w[1] == "end") {
    if (!film) return fail("film end without film start");
    std::unique_ptr<FilmStrip> done = std::move(film);
    return done->Write(l.why) ? DriverResult::Ok : DriverResult::Failed;
  }
  return fail("film start OUT EVERY [SCALE] | film frame | film end");
}

}  // namespace qv
