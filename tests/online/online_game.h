// A fixture for the online tests: a scripted server on loopback and a fresh install started
// headless against it, brought to the battle. Requests a test starts itself are watched by the
// game's own timers, so the test steps game time with Wait() (frames follow the wall clock only
// while an answer is on its way).
#pragma once

#include <memory>
#include <string>

#include "online/scripted_server.h"
#include "platform/net/http_client.h"
#include "support/in_game.h"

namespace qv::test {

class OnlineGame : public InGame {
 protected:
  void SetUp() override { BootOnline("ja"); }
  // The game goes first: its open connections would hold the server's stop.
  void TearDown() override { game.reset(); }

  void BootOnline(const std::string& lang) {
    game = std::make_unique<GameRun>(dir.Path(), lang, 7, kClock);
    game->SetSetting("server", server.Url());
    Start();
  }

  // Runs driver lines (fails the test on a failing line); returns what they printed.
  std::string Do(const std::string& script) { return game->Run(script); }
  double GameTime() const { return com->engine().time.unscaledTime; }
  int64_t DeviceTime() const { return com->GetUnixTime(); }
  std::string Url(const std::string& path) const { return server.Url() + path; }

  ScriptedServer server;
};

}  // namespace qv::test
