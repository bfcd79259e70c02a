// Free play without a script: the window loop, or headless in real time with a status line
// (stage, coins, state, and what the game waits for from the player) every few seconds, both
// paced to 60 frames a second and sleeping between frames. Both end on quit or SIGINT.
#pragma once

#include "app/app.h"
#include "app/backend.h"

#include <string>

namespace qv {
// "stage 12  coins 340  state game", then "  waits for the player: WHAT" when the game cannot
// go on by itself (a notice, an offer, a question, a web page).
std::string StatusLine(App& app);
int RunPlay(const AppOptions& options, const Settings& settings, Backend& backend);
}  // namespace qv
