// Driver commands of the web pages, sharing and the system's opener, on the headless twins:
//   page             the page shown: its address (or the base address of its HTML), then its title
//   pagemsg MSG      the page navigates to zamvi:MSG (MSG as the address would carry it)
//   pagefail [WHY]   the page shown fails to load
//   pagehtml FILE    writes the HTML loaded last
//   clipboard        the text the game last put on the clipboard
//   opened           the address last handed to the system (browser, mail), or "none"
// Page events reach the game on the next frame; pagemsg and pagefail run that frame.
#include <fstream>

#include "app/driver.h"
#include "app/driver_commands.h"
#include "platform/engine.h"
#include "platform/share/headless_share.h"
#include "platform/share/share_service.h"
#include "platform/web/headless_web_view.h"

namespace qv {

namespace {

// The rest of the line after the command word, inner spaces kept.
std::string Argument(const DriverLine& l) {
  size_t i = l.line.find(l.w[0]);
  i = l.line.find_first_not_of(" \t", i + l.w[0].size());
  return i == std::string::npos ? std::string() : l.line.substr(i);
}

HeadlessWebView* Twin(DriverLine& l) {
  auto* twin = dynamic_cast<HeadlessWebView*>(l.engine.web);
  if (!twin) *l.why = l.w[0] + " needs the headless web view (this run shows real pages)";
  return twin;
}

}  // namespace

DriverResult DriverWebCommands(DriverLine& l) {
  const std::string& cmd = l.w[0];
  if (cmd == "page") {
    HeadlessWebView* twin = Twin(l);
    if (!twin) return DriverResult::Failed;
    DriverPrint(l, twin->Current().address + "\n" + twin->Current().title);
    return DriverResult::Ok;
  }
  if (cmd == "pagemsg" || cmd == "pagefail") {
    HeadlessWebView* twin = Twin(l);
    if (!twin) return DriverResult::Failed;
    std::string arg = Argument(l);
    if (cmd == "pagemsg") {
      if (arg.empty()) return *l.why = "pagemsg MSG", DriverResult::Failed;
      twin->Navigate("zamvi:" + arg);
    } else {
      twin->FailLoad(arg.empty() ? "Could not connect" : arg);
    }
    l.driver.Step();
    return DriverResult::Ok;
  }
  if (cmd == "pagehtml") {
    HeadlessWebView* twin = Twin(l);
    if (!twin) return DriverResult::Failed;
    std::string path = Argument(l);
    if (path.empty()) return *l.why = "pagehtml FILE", DriverResult::Failed;
    std::ofstream f(path, std::ios::binary);
    f << twin->LastHtml();
    if (!f) return *l.why = "cannot write " + path, DriverResult::Failed;
    return DriverResult::Ok;
  }
  if (cmd == "clipboard") {
    if (!l.engine.share) return *l.why = "there is no share service", DriverResult::Failed;
    DriverPrint(l, l.engine.share->ClipboardText());
    return DriverResult::Ok;
  }
  if (cmd == "opened") {
    auto* twin = dynamic_cast<HeadlessShare*>(l.engine.share);
    if (!twin) return *l.why = "opened needs the headless share service", DriverResult::Failed;
    DriverPrint(l, twin->Opened().empty() ? "none" : twin->Opened().back());
    return DriverResult::Ok;
  }
  return DriverResult::NotMine;
}

}  // namespace qv
