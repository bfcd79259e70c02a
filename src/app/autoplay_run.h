// Runs the game with the autoplayer at the controls (--autoplay POLICY), through the driver:
// - with --days N, N days of device time as fast as the machine allows, the network off (no
//   frame waits for an answer), the CSVs written at the end (--csv FILE; the boss table beside
//   it as FILE with "_bosses" before ".csv");
// - without, in real time with a status line every few seconds (headless) or in the window,
//   until quit or SIGINT;
// - with --script, the script runs and the autoplayer plays in every frame it steps.
#pragma once

#include <string>

#include "app/app.h"
#include "app/backend.h"

namespace qv {

int RunAutoplay(const AppOptions& options, const Settings& settings, Backend& backend, const std::string& script);

// The boss table's file beside a CSV: "run.csv" → "run_bosses.csv".
std::string BossCsvPath(const std::string& csv);

}  // namespace qv
