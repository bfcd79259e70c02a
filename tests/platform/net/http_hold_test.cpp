// The start hold of HttpClient: requests made during it wait, in their order and with their
// contents, and go out at the first poll after it; meanwhile they are neither in transit nor
// answered, and the transport is not touched at all.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/net/http_client.h"
#include "platform/time/clock.h"

namespace qv {
namespace {

// A transport that records what it is asked to begin and answers each transfer at the next
// pump with 200 and the request's own body.
class RecordingClient final : public HttpClient {
 public:
  explicit RecordingClient(const FrameTime& time) : HttpClient(time) {}
  ~RecordingClient() override { EndAll(); }
  std::vector<std::string> begun;  // "url body", in order
  int pumps = 0;

 private:
  void Begin(Transfer& t, const std::string& url, const std::string& formBody) override {
    begun.push_back(url + " " + formBody);
    t.handle = &t;
    t.result.text = formBody;
  }
  void Pump(std::vector<std::unique_ptr<Transfer>>& transfers) override {
    ++pumps;
    for (auto& t : transfers)
      if (t->handle && !t->finished) t->finished = true, t->result.status = 200;
  }
  void End(Transfer& t) override { t.handle = nullptr; }
  bool PlatformReachable() const override { return true; }
};

struct Clocked {
  FrameTime time;
  RecordingClient http{time};
  void Frame() {
    time.Advance(1.0f / 60);
    http.Poll();
  }
};

TEST(HttpStartHold, RequestsWaitInOrderAndGoOutAtTheFirstPollAfterIt) {
  Clocked r;
  r.http.SetStartHold(0.5);
  HttpRequestRef first = r.http.Post("http://a/1", "x=1");
  r.Frame();
  HttpRequestRef second = r.http.Post("http://a/2", "y=2");
  int framesHeld = 0;
  while (r.time.unscaledTime < 0.5 - 1e-9) {
    EXPECT_TRUE(r.http.begun.empty());
    EXPECT_EQ(r.http.Held(), 2u);
    EXPECT_EQ(r.http.InTransit(), 0u) << "a held request does not hold the driver's frames";
    EXPECT_FALSE(first->isDone);
    r.Frame();
    ++framesHeld;
  }
  EXPECT_GE(framesHeld, 28);
  EXPECT_EQ(r.http.begun, (std::vector<std::string>{"http://a/1 x=1", "http://a/2 y=2"}));
  EXPECT_EQ(r.http.Held(), 0u);
  ASSERT_TRUE(first->isDone && second->isDone);
  EXPECT_EQ(first->text, "x=1");
  EXPECT_EQ(second->status, 200);
  EXPECT_TRUE(first->error.empty());
  // After the hold a request begins at once.
  r.http.Post("http://a/3", "z=3");
  EXPECT_EQ(r.http.begun.size(), 3u);
}

TEST(HttpStartHold, ARequestWaitingWhenTheNetworkGoesOffFailsAsOneMadeThen) {
  Clocked r;
  r.http.SetStartHold(0.2);
  HttpRequestRef held = r.http.Post("http://a/1", "x=1");
  r.http.SetReachableOverride(false);
  while (!held->isDone && r.time.unscaledTime < 1) r.Frame();
  ASSERT_TRUE(held->isDone);
  EXPECT_EQ(held->error, "no network");
  EXPECT_TRUE(r.http.begun.empty());
}

TEST(HttpStartHold, WithoutAHoldRequestsBeginWhenMade) {
  Clocked r;
  r.http.Post("http://a/1", "x=1");
  EXPECT_EQ(r.http.begun.size(), 1u);
  EXPECT_EQ(r.http.InTransit(), 1u);
}

}  // namespace
}  // namespace qv
