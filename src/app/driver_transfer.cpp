// Driver commands of the transfer code, pressing what a player presses and printing what the
// player is shown:
//   transfer issue PASSWORD          the code (ABCDE-FGHJK), or the refusal shown
//   transfer restore CODE PASSWORD   the summary of the save found, or the refusal shown
//   transfer confirm                 the confirmation's OK: the save is replaced, the game starts again
// A password is the rest of the line, spaces included. The commands run frames until the game
// has an answer (real requests to a real server: at most 30 s of real time).
#include <chrono>
#include <sstream>

#include "app/driver.h"
#include "app/driver_commands.h"
#include "battle/com.h"

namespace qv {

namespace {

// The line after its first `words` words.
std::string Rest(const std::string& line, size_t words) {
  size_t i = 0;
  for (size_t w = 0; w < words; ++w) {
    i = line.find_first_not_of(" \t", i);
    i = i == std::string::npos ? i : line.find_first_of(" \t", i);
    if (i == std::string::npos) return {};
  }
  return line.substr(i + 1);
}

}  // namespace

DriverResult DriverTransferCommands(DriverLine& l) {
  if (l.w[0] != "transfer") return DriverResult::NotMine;
  Com* com = Com::_this;
  const std::string what = l.w.size() > 1 ? l.w[1] : "";
  if (!com) {
    *l.why = "the game scene is not running";
    return DriverResult::Failed;
  }
  if (what == "confirm") {
    std::ostringstream ignored;
    std::string v;
    return l.driver.Exec("click Dialog2/BtnOK", ignored, &v, l.why) ? DriverResult::Ok : DriverResult::Failed;
  }
  auto answered = std::make_shared<std::optional<std::string>>();
  auto done = [answered](bool, const std::string& shown) { *answered = shown; };
  if (what == "issue" && l.w.size() >= 3) {
    com->TransferIssue(Rest(l.line, 2), done);
  } else if (what == "restore" && l.w.size() >= 4) {
    com->TransferRestore(l.w[2], Rest(l.line, 3), done);
  } else {
    *l.why = "transfer issue PASSWORD | transfer restore CODE PASSWORD | transfer confirm";
    return DriverResult::Failed;
  }
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  std::ostringstream ignored;
  std::string v;
  while (!*answered && std::chrono::steady_clock::now() < end)
    if (!l.driver.Exec("frames 3", ignored, &v, l.why)) return DriverResult::Failed;
  if (!*answered) {
    *l.why = "the game had no answer within 30 s";
    return DriverResult::Failed;
  }
  DriverPrint(l, **answered);
  return DriverResult::Ok;
}

}  // namespace qv
