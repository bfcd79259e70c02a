// Requests to the game's server through the real HTTP client: what reaches the server, how
// answers, errors and silence reach the callbacks, the 5 s abandon on game time, the server
// clock with its fallbacks, the network switch and its error dialog.
#include <set>

#include "online/online_game.h"
#include "online/protocol.h"

namespace qv::test {
namespace {

using Requests = OnlineGame;

constexpr const char* kEcho = "/quorvane/api/echo.php";

struct Heard {
  int answers = 0, errors = 0;
  std::string body;
  double at = -1;  // game time of the first callback
};

void Send(Com* com, const std::string& url, std::vector<std::string> form, Heard* h) {
  com->LoadServer(
      url, form,
      [com, h](const std::string& s) {
        ++h->answers;
        h->body = s;
        if (h->at < 0) h->at = com->engine().time.unscaledTime;
      },
      [com, h] {
        ++h->errors;
        if (h->at < 0) h->at = com->engine().time.unscaledTime;
      });
}

TEST_F(Requests, AnswersAndErrorStatusesReachTheirCallbackOnce) {
  struct Case {
    const char* name;
    int status;
    std::string body;
    bool isError;
  } cases[] = {
      {"plain 200", 200, "saved", false},
      {"200 with a web page", 200, "<html><body>maintenance</body></html>", false},
      {"500 error page", 500, "<html><body>Internal Server Error</body></html>", true},
      {"404", 404, "not here", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    server.Answer(kEcho, {c.status, c.body});
    Heard h;
    Send(com, Url(kEcho), {"a", "1", "name", "x y&z=ü"}, &h);
    Wait(1);
    EXPECT_EQ(h.answers, c.isError ? 0 : 1);
    EXPECT_EQ(h.errors, c.isError ? 1 : 0);
    if (!c.isError) {
      EXPECT_EQ(h.body, c.body);
    }
    Wait(5);
    EXPECT_EQ(h.answers + h.errors, 1) << "one callback, ever";
  }
  // The form arrives as sent: pairs in order, values intact.
  auto got = server.Requests(kEcho);
  ASSERT_EQ(got.size(), std::size(cases));
  EXPECT_EQ(got[0].body, "a=1&name=x%20y%26z%3D%C3%BC");
  EXPECT_EQ(got[0].Field("name"), "x y&z=ü");
}

TEST_F(Requests, ARefusedConnectionIsAnError) {
  Heard h;
  Send(com, "http://127.0.0.1:1/quorvane/api/time.php", {}, &h);
  Wait(1);
  EXPECT_EQ(h.errors, 1);
  EXPECT_EQ(h.answers, 0);
}

// The answer is handed to the game 4.9 s or 5.1 s of game time after sending, however fast the
// server was: the checks at 0.25 s steps hear it at the 20th (5.0 s) or never.
TEST_F(Requests, AnAnswerAtFourPointNineSecondsIsHeardAtFivePointOneNeverAgain) {
  struct Case {
    double latency;
    bool heard;
  } cases[] = {{4.9, true}, {5.1, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.latency);
    server.Clear();
    Do("net latency " + std::to_string(c.latency));
    Heard h;
    const double sent = GameTime();
    Send(com, Url(kEcho), {"k", "v"}, &h);
    Wait(4.8);
    EXPECT_EQ(h.answers, 0) << "nothing before the answer is in";
    Wait(10);
    EXPECT_EQ(server.Requests(kEcho).size(), 1u) << "the request went out";
    EXPECT_EQ(h.answers, c.heard ? 1 : 0);
    EXPECT_EQ(h.errors, 0);
    if (c.heard) {
      EXPECT_NEAR(h.at - sent, 5.0, 0.02) << "heard at the 20th check";
    }
  }
  Do("net latency 0");
  // An abandoned request is not cancelled: it ran to its end and nothing waits for it.
  EXPECT_EQ(com->engine().http->InTransit(), 0u);
}

// A request made while the start hold keeps requests back (a run's first second) gets its 20
// checks from when it goes out, so an answer 4.9 s after sending is heard as at any other time.
TEST_F(Requests, ARequestMadeDuringTheStartHoldHasItsWholeFiveSeconds) {
  server.Clear();
  Do("net latency 4.9");
  HttpClient* http = com->engine().http;
  const double made = GameTime();
  http->SetStartHold(made + 1.0);
  Heard h;
  Send(com, Url(kEcho), {"k", "v"}, &h);
  EXPECT_EQ(http->Held(), 1u);
  Wait(12);
  Do("net latency 0");
  EXPECT_EQ(server.Requests(kEcho).size(), 1u);
  ASSERT_EQ(h.answers, 1) << "abandoned before its 5 s were up";
  EXPECT_GE(h.at - made, 1.0 + 4.9);
  EXPECT_LE(h.at - made, 1.0 + 5.25 + 0.02);
}

// Headless frames run far faster than the wall clock; while an answer is on its way they are
// held to it, so a server that takes 0.6 s of real time is heard instead of abandoned.
TEST_F(Requests, ASlowRealServerIsHeardWhileGameTimeRunsAhead) {
  server.Answer(kEcho, {200, "late but here", 0.6});
  Heard h;
  const double sent = GameTime();
  Send(com, Url(kEcho), {}, &h);
  Wait(6);
  EXPECT_EQ(h.answers, 1);
  EXPECT_EQ(h.body, "late but here");
  EXPECT_GE(h.at - sent, 0.6);
  EXPECT_LT(h.at - sent, 5.0);
}

TEST_F(Requests, WithoutNetworkNothingLeavesAndTheErrorCallbackRuns) {
  EXPECT_TRUE(com->IsNetOk()) << "a headless device is online by default";
  Do("net off");
  EXPECT_FALSE(com->IsNetOk());
  EXPECT_EQ(game->Run("net"), "off\n");
  server.Clear();
  Heard h;
  Send(com, Url(kEcho), {"a", "1"}, &h);
  Wait(1);
  EXPECT_EQ(h.errors, 1);
  EXPECT_EQ(h.answers, 0);
  EXPECT_TRUE(server.Requests(kEcho).empty());

  // The switch outlives a restart, as the device's state would.
  Do("restart\nwait 2");
  com = Com::_this;
  EXPECT_FALSE(com->IsNetOk());
  Do("net auto");
  EXPECT_EQ(com->IsNetOk(), DesktopInternetReachable()) << "the machine's own routes";
  Do("net on");
  EXPECT_TRUE(com->IsNetOk());
  Send(com, Url(kEcho), {"a", "2"}, &h);
  Wait(1);
  EXPECT_EQ(h.answers, 1);
}

// The server clock: device time whenever the answer cannot be trusted, nothing when it does
// not decode.
TEST_F(Requests, ServerTimeAndEveryFallback) {
  const std::string key = com->_settings.Get(protocol::kTimeKeySetting);
  constexpr int64_t kDevice = -1, kNone = -2;
  struct Case {
    const char* name;
    int status;
    std::string body;
    int64_t want;  // a Unix time, kDevice or kNone
  } cases[] = {
      {"just after the limit", 200, protocol::EncodeTimeAnswer("7chars!", 1632550011, key), 1632550011},
      {"at the limit", 200, protocol::EncodeTimeAnswer("abcdefg", 1632550010, key), kDevice},
      {"long before", 200, protocol::EncodeTimeAnswer("abcdefg", 86400, key), kDevice},
      {"white space around", 200, protocol::Base64Encode("1234567 1800000000\n" + key), 1800000000},
      {"a web page", 200, "<html><body>hello</body></html>", kDevice},
      {"a doctype page", 200, "<!DOCTYPE html ><p>hi</p>", kDevice},
      {"HTTP 500", 500, "oops", kDevice},
      {"not Base64", 200, "%%not base64%%", kNone},
      {"Base64 of no number", 200, protocol::Base64Encode("1234567no time" + key), kNone},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    server.Clear();
    server.Answer(std::string(protocol::kTimePath), {c.status, c.body});
    std::vector<int64_t> got;
    const int64_t before = DeviceTime();
    com->LoadServerTime([&got](int64_t t) { got.push_back(t); });
    EXPECT_TRUE(got.empty()) << "asked the server first";
    Wait(6);
    if (c.want == kNone) {
      EXPECT_TRUE(got.empty());
      continue;
    }
    ASSERT_EQ(got.size(), 1u);
    if (c.want == kDevice) {
      EXPECT_GE(got[0], before);
      EXPECT_LE(got[0], DeviceTime());
    } else {
      EXPECT_EQ(got[0], c.want);
    }
  }
  // The request: the query pairs in their order, the player's id in the form.
  auto sent = server.Requests(std::string(protocol::kTimePath));
  ASSERT_EQ(sent.size(), 1u);
  protocol::Form q = sent[0].Query();
  ASSERT_EQ(q.size(), 5u);
  EXPECT_EQ(q[0], (std::pair<std::string, std::string>{"r", com->_settings.Get(protocol::kTimeTokenSetting)}));
  EXPECT_EQ(q[1].first, "t");
  EXPECT_GE(std::stoll(q[1].second), static_cast<long long>(kClock));
  EXPECT_EQ(q[2], (std::pair<std::string, std::string>{"v", com->GetAppVersion()}));
  EXPECT_EQ(q[3], (std::pair<std::string, std::string>{"lang", "Japanese"}));
  EXPECT_EQ(q[4], (std::pair<std::string, std::string>{"isIOS", "False"}));
  EXPECT_EQ(sent[0].Names(), std::vector<std::string>{"uid"});
  EXPECT_EQ(sent[0].Field("uid"), Stored("uid"));
}

TEST_F(Requests, ServerTimeWithoutNetworkIsTheDeviceClockAtOnce) {
  Do("net off");
  server.Clear();
  std::vector<int64_t> got;
  com->LoadServerTime([&got](int64_t t) { got.push_back(t); });
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0], DeviceTime());
  Wait(6);
  EXPECT_EQ(got.size(), 1u);
  EXPECT_TRUE(server.Requests(std::string(protocol::kTimePath)).empty());
}

TEST_F(Requests, NetworkErrorDialogHidesTheTabBarUntilItsButton) {
  for (bool isE : {false, true}) {
    Com::_isE = isE;
    const int error = Se("SE_error"), cancel = Se("SE_btn_cancel");
    com->ShowNetWorkError();
    Frames(1);
    EXPECT_EQ(Se("SE_error"), error + 1);
    EXPECT_FALSE(Active("Canvas/TabBar"));
    EXPECT_EQ(Roots("DialogForceFront"), 1);
    EXPECT_EQ(TextOf("DialogForceFront/Txt"),
              isE ? "You are not connected to the internet. Please try again in a place with a good signal."
                  : "インターネットにつながっていないようです。。電波の良い場所でアクセスしてください。");
    Wait(1.2);
    Click("DialogForceFront/BtnOK");
    Frames(2);
    EXPECT_TRUE(Active("Canvas/TabBar"));
    EXPECT_EQ(Se("SE_btn_cancel"), cancel + 1);
    EXPECT_EQ(Roots("DialogForceFront"), 0);
    EXPECT_EQ(com->_state, "game");
  }
}

TEST_F(Requests, EncryptHidesEqualValuesBehindDifferentTextsOfOneLength) {
  const std::string suffix = com->_settings.Get(protocol::kScoreSuffixSetting);
  std::set<std::string> seen;
  for (int i = 0; i < 3; ++i) {
    std::string e = com->Encrypt("12345");
    EXPECT_EQ(e.size(), com->Encrypt("12345").size());
    EXPECT_EQ(protocol::UnscrambleScore(e, suffix), 12345);
    seen.insert(e);
  }
  EXPECT_EQ(seen.size(), 3u);
  for (int n : {7, 10}) {
    std::string id = com->GetUID(n);
    EXPECT_EQ(id.size(), static_cast<size_t>(n));
    EXPECT_EQ(id.find_first_not_of("0123456789abcdef"), std::string::npos) << id;
  }
}

TEST_F(Requests, DeviceDescriptionHasFourPartsFromTheDesktop) {
  std::string d = com->GetDeviceInfo();
  std::vector<std::string> parts;
  for (size_t a = 0;;) {
    size_t b = d.find('|', a);
    parts.push_back(d.substr(a, b == std::string::npos ? b : b - a));
    if (b == std::string::npos) break;
    a = b + 1;
  }
  ASSERT_EQ(parts.size(), 4u) << d;
  EXPECT_EQ(parts[0], "Desktop");
  for (auto& p : parts) EXPECT_FALSE(p.empty()) << d;
}

}  // namespace
}  // namespace qv::test
