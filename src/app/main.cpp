// quorvane: the game. A window by default; --headless runs without window or sound on a
// virtual clock. With --script the driver plays the script as fast as the machine allows.
#include <cstdio>
#include <cstring>
#include <iostream>
#include <string>

#include "app/app.h"
#include "app/backend.h"
#include "app/driver.h"
#include "app/play_loop.h"

namespace {

void Usage() {
  std::fprintf(stderr,
               "usage: quorvane [--headless] [--data-dir DIR] [--seed N] [--lang ja|en] [--clock UNIX]\n"
               "                [--server URL] [--settings FILE] [--size WxH] [--script FILE]\n");
}

bool ParseArgs(int argc, char** argv, qv::AppOptions* o) {
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    auto next = [&](std::string* v) {
      if (i + 1 >= argc) return false;
      *v = argv[++i];
      return true;
    };
    std::string v;
    try {
      if (a == "--headless") o->headless = true;
      else if (a == "--data-dir" && next(&v)) o->dataDir = v;
      else if (a == "--seed" && next(&v)) o->seed = std::stoull(v);
      else if (a == "--lang" && next(&v) && (v == "ja" || v == "en")) o->lang = v;
      else if (a == "--clock" && next(&v)) o->clock = std::stod(v);
      else if (a == "--server" && next(&v)) o->server = v;
      else if (a == "--settings" && next(&v)) o->settingsFile = v;
      else if (a == "--script" && next(&v)) o->script = v;
      else if (a == "--realtime") o->realtime = true;
      else if (a == "--size" && next(&v) && std::sscanf(v.c_str(), "%dx%d", &o->width, &o->height) == 2) {}
      else return false;
    } catch (...) {
      return false;
    }
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  qv::AppOptions options;
  if (!ParseArgs(argc, argv, &options)) {
    Usage();
    return 2;
  }
  if (options.dataDir.empty()) options.dataDir = qv::DefaultDataDir();
  if (options.settingsFile.empty()) options.settingsFile = QV_SETTINGS_FILE;
  qv::Settings settings = qv::Settings::Load(options.settingsFile);
  if (!options.server.empty()) settings.Set("server", options.server);

  std::unique_ptr<qv::Backend> backend;
  if (!options.headless) {
    std::string why;
    backend = qv::MakeWindowBackend(settings.Get("title_en", "Quorvane"), options.width, options.height, &why);
    if (!backend) {
      std::fprintf(stderr, "No display available (%s): running the game headless.\n", why.c_str());
      options.headless = true;
    }
  }
  if (!backend) backend = qv::MakeHeadlessBackend();

  if (!options.script.empty()) {
    qv::Driver driver(options, settings, *backend);
    return driver.RunFile(options.script, std::cout, std::cerr);
  }
  return qv::RunPlay(options, settings, *backend);
}
