// quorvane: the game. A window by default; --headless runs without window or sound on a
// virtual clock. With --script the driver plays the script as fast as the machine allows.
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <string>

#include "app/app.h"
#include "app/args.h"
#include "app/autoplay_run.h"
#include "app/backend.h"
#include "app/driver.h"
#include "app/play_loop.h"
#include "app/save_commands.h"
#include "content/sound/sound_bank.h"
#include "platform/notify/reminder_handoff.h"
#include "platform/read_file.h"

namespace {

void Usage(std::FILE* to) {
  std::fprintf(to,
               "usage: quorvane [--headless] [--data-dir DIR] [--seed N] [--lang ja|en] [--clock UNIX]\n"
               "                [--server URL] [--settings FILE] [--size WxH] [--script FILE]\n"
               "                [--keep-name | --name-page] [--realtime | --sound-file FILE]\n"
               "                [--autoplay active|casual|idle [--days N] [--csv FILE] | --no-autoplay]\n"
               "       quorvane [--data-dir DIR] --export FILE\n"
               "       quorvane [--data-dir DIR] --import FILE [--yes]\n"
               "Headless without a script, the casual autoplayer plays in real time unless\n"
               "--no-autoplay is given; with --days the autoplayer plays N days as fast as it can.\n"
               "--sound-file records what a headless run plays into a wave file, on game time.\n");
}

}  // namespace

int main(int argc, char** argv) {
  // Sound rendering runs on threads of its own until main returns, never into exit's
  // destruction of static objects.
  struct StopSoundAtReturn {
    ~StopSoundAtReturn() { qv::sound::SoundBank::StopShared(); }
  } stopSound;
  qv::AppOptions options;
  std::string why;
  switch (qv::ParseArgs(argc, argv, &options, &why)) {
    case qv::ArgsResult::Help: Usage(stdout); return 0;
    case qv::ArgsResult::Refused: std::fprintf(stderr, "quorvane: %s\n", why.c_str()); return 2;
    case qv::ArgsResult::Run: break;
  }
  // The detached reminder process the game starts when it goes away (see reminder_handoff.h).
  if (!options.remindersDir.empty())
    return qv::RunReminderProcess(options.remindersDir, options.reminderToken, options.postReminder);
  {
    std::error_code ec;
    options.gameExecutable = std::filesystem::read_symlink("/proc/self/exe", ec).string();
  }
  if (options.dataDir.empty()) options.dataDir = qv::DefaultDataDir();
  if (!options.exportFile.empty() || !options.importFile.empty())
    return qv::RunSaveCommand(options, std::cin, std::cout, std::cerr);
  qv::Settings settings;
  if (options.settingsFile.empty()) {
    // The built-in file: a missing one is reported in the game's notices, not refused.
    options.settingsFile = QV_SETTINGS_FILE;
    settings = qv::Settings::Load(options.settingsFile);
  } else {
    std::string text;
    if (!qv::ReadSmallFile(options.settingsFile, qv::kMaxSettingsBytes, &text, &why)) {
      std::fprintf(stderr, "quorvane: --settings: %s\n", why.c_str());
      return 2;
    }
    settings = qv::Settings::FromText(text);
  }
  std::string script;
  if (!options.script.empty() && !qv::ReadSmallFile(options.script, qv::kMaxScriptBytes, &script, &why)) {
    std::fprintf(stderr, "quorvane: --script: %s\n", why.c_str());
    return 2;
  }
  if (!options.server.empty()) settings.Set("server", options.server);

  std::unique_ptr<qv::Backend> backend;
  if (!options.headless) {
    backend = qv::MakeWindowBackend(settings.Get("title_en", "Quorvane"), options.width, options.height, &why);
    if (!backend) {
      std::fprintf(stderr, "No display available (%s): running the game headless.\n", why.c_str());
      options.headless = true;
    }
  }
  if (!backend) backend = qv::MakeHeadlessBackend();

  // Headless free play has no one at the screen: the casual player plays unless told not to.
  if (options.headless && options.script.empty() && options.autoplay.empty() && !options.noAutoplay)
    options.autoplay = "casual";
  if (!options.autoplay.empty()) {
    options.keepName = true;  // the player keeps the name the name page offers
    return qv::RunAutoplay(options, settings, *backend, script);
  }

  if (!options.script.empty()) {
    qv::Driver driver(options, settings, *backend);
    return driver.RunText(script, options.script, std::cout, std::cerr);
  }
  return qv::RunPlay(options, settings, *backend);
}
