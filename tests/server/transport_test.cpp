// The HTTP transport under hostile clients: idle and slow sockets, endless bodies and headers,
// pipelining, Expect: 100-continue, and what reaches the log. The store plays no part, so these
// run on SQLite only.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <thread>

#include "server/harness/raw_connection.h"
#include "server_fixture.h"

namespace qv::server::test {
namespace {

using namespace std::chrono_literals;

using harness::RawConnection;
using harness::ResidentKiB;

// A suite of its own, so that the instantiation at the end can give these tests SQLite alone,
// apart from the backends chosen for ServerTest.
class TransportTest : public ServerTest {};

// A complete GET, ending in the blank line. Without `close` the connection stays open, so more
// requests can follow on it.
std::string Get(const std::string& path, bool close = false) {
  return "GET " + path + " HTTP/1.1\r\nHost: t\r\n" + (close ? "Connection: close\r\n" : "") + "\r\n";
}

TEST_P(TransportTest, IdleAndSlowSocketsDelayNoOtherClient) {
  // Header time is cut to 1.5 s so that the closing of the held sockets can be awaited at the end
  // of the test.
  StartServer({"--rate-limit", "0", "--header-timeout-ms", "1500"});
  std::vector<std::unique_ptr<RawConnection>> held;
  // These 64 connect and send nothing; the 300 after them stop in the middle of a header field.
  // All 364 stay open while the health requests are timed.
  for (int i = 0; i < 64; ++i) held.push_back(std::make_unique<RawConnection>(Server().port()));
  for (int i = 0; i < 300; ++i) {
    held.push_back(std::make_unique<RawConnection>(Server().port()));
    held.back()->Send("POST /quorvane/health HTTP/1.1\r\nHost: t\r\nX-Slow: ");  // never finished
  }
  for (auto& c : held) ASSERT_TRUE(c->Ok());
  std::chrono::milliseconds worst{0};
  for (int i = 0; i < 20; ++i) {
    // The clock starts before the connection is made, so a delay in accepting it counts too. The
    // slowest of the 20 rounds is the one judged.
    auto t0 = std::chrono::steady_clock::now();
    RawConnection c(Server().port());
    ASSERT_TRUE(c.Send(Get("/quorvane/health", true)));
    auto a = c.Read(1);
    worst =
        std::max(worst, std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - t0));
    ASSERT_EQ(a.size(), 1u);
    EXPECT_EQ(a[0].status, 200);
  }
  // A loose bound for a loaded machine; a server that holds a thread per socket takes seconds.
  EXPECT_LT(worst.count(), 1000);
  // Headers not finished within their time close the connection.
  EXPECT_TRUE(held.back()->ClosedWithin(5s));
  // The front socket never sent a byte, the back one sent half a header: the time limit has to
  // cover both.
  EXPECT_TRUE(held.front()->ClosedWithin(5s));
  EXPECT_EQ(Server().Stop(), 0);
}

TEST_P(TransportTest, OversizeBodiesAre413AndNotReadWhole) {
  const std::string path(protocol::kSaveRankingPath);
  {
    // Announced too large: refused before a byte of the body is sent.
    RawConnection c(Server().port());
    // Announces 1 GiB and sends none of it. A server that waited for the body would give Read
    // nothing to return.
    c.Send("POST " + path + " HTTP/1.1\r\nHost: t\r\nContent-Length: 1073741824\r\n\r\n");
    auto a = c.Read(1);
    ASSERT_EQ(a.size(), 1u);
    EXPECT_EQ(a[0].status, 413);
    EXPECT_EQ(a[0].body, "body too large");
  }
  // Measured after the first refusal, so the difference below covers the chunked upload.
  long before = ResidentKiB(Server().pid());
  ASSERT_GT(before, 0);
  RawConnection c(Server().port());
  ASSERT_TRUE(c.Send("POST " + path + " HTTP/1.1\r\nHost: t\r\nTransfer-Encoding: chunked\r\n\r\n"));
  // Up to 256 MiB of chunks, for as long as the server reads them.
  std::string chunk = "10000\r\n" + std::string(0x10000, 'a') + "\r\n";
  // Sending has its own thread because the refusal may arrive while chunks are still going out.
  // 4096 chunks of 65536 bytes make 256 MiB; the loop ends early once Send fails.
  std::thread sender([&] {
    for (int i = 0; i < 4096 && c.Send(chunk); ++i) {}
  });
  auto a = c.Read(1, 20s);
  // Join before the first ASSERT: a failed ASSERT returns from the test, and destroying a thread
  // that is still joinable ends the whole process.
  sender.join();
  ASSERT_EQ(a.size(), 1u);
  EXPECT_EQ(a[0].status, 413);
  long after = ResidentKiB(Server().pid());
  // The bound is 20 MiB in KiB, far below the 256 MiB on offer, so a server that stored the whole
  // body would exceed it.
  EXPECT_LT(after - before, 20 * 1024) << before << " KiB before, " << after << " KiB after";
  // The server still serves.
  RawConnection next(Server().port());
  next.Send(Get("/quorvane/health", true));
  auto b = next.Read(1);
  ASSERT_EQ(b.size(), 1u);
  EXPECT_EQ(b[0].status, 200);
}

// The Host field counts as well: 99 lines make 100 fields and pass, 101 lines make 102 and are
// refused. The other rows exceed the limit by the size of one field and by sheer number.
TEST_P(TransportTest, HeadersOverTheLimitAre431) {
  struct Case {
    const char* what;
    int lines;
    size_t lineBytes;
    int status;
  } cases[] = {
      {"a hundred short fields", 99, 8, 200},
      {"too many fields", 101, 8, 431},
      {"one field of 20 KiB", 1, 20 * 1024, 431},
      {"a million lines", 1'000'000, 8, 431},
  };
  for (const Case& c : cases) {
    long before = ResidentKiB(Server().pid());
    RawConnection conn(Server().port());
    conn.Send("GET /quorvane/health HTTP/1.1\r\nHost: t\r\n");
    std::string line = "X-A: " + std::string(c.lineBytes, 'b') + "\r\n";
    std::string block;
    // At most 1000 lines are built and sent again and again, so a million lines need 1000 sends of
    // one block. A short line is 15 bytes; for 101 lines the single send is cut to 1515 bytes.
    for (int i = 0; i < std::min(c.lines, 1000); ++i) block += line;
    bool open = true;
    for (int sent = 0; open && sent < c.lines; sent += 1000)
      open = conn.Send(c.lines - sent >= 1000
                           ? std::string_view(block)
                           : std::string_view(block).substr(0, line.size() * static_cast<size_t>(c.lines - sent)));
    // The blank line that ends the headers goes out only if the server still takes data. After a
    // failed send the refusal is read all the same.
    if (open) conn.Send("\r\n");
    auto a = conn.Read(1);
    ASSERT_EQ(a.size(), 1u) << c.what;
    EXPECT_EQ(a[0].status, c.status) << c.what;
    EXPECT_LT(ResidentKiB(Server().pid()) - before, 20 * 1024) << c.what;
  }
}

TEST_P(TransportTest, FormBodiesUpTo64KiBAreRead) {
  // A snapshot with an otherData of 16 KiB, the most a field may hold, in a form well over 8 KiB.
  protocol::Form form = {{"p", m_settings.Get("user_form_token")},
                         {"uid", "0f0f0f0f0f"},
                         {"userName", "a"},
                         {"otherData", std::string(16 * 1024, '1')},
                         {"dev", std::string(500, 'd')}};
  std::string body = protocol::EncodeForm(form);
  // Makes sure the encoded form really is larger than 16 KiB, or the request would prove little.
  ASSERT_GT(body.size(), 16u * 1024);
  auto r = PostRaw(std::string(protocol::kSaveUserDataPath) + "?p=" + m_settings.Get("user_query_token"), body);
  ASSERT_TRUE(r);
  EXPECT_EQ(r->status, 200) << r->body;
  // The stored row shows that the body was read and parsed to the end, beyond what the status
  // says.
  EXPECT_EQ(CountRows("snapshots", "0f0f0f0f0f"), 1);
}

TEST_P(TransportTest, PipelinedRequestsAreAnsweredInOrder) {
  std::string time = std::string(protocol::kTimePath) + "?r=" + m_settings.Get("time_token");
  std::string form = "uid=0a1b2c3d4e";
  RawConnection c(Server().port());
  // Four requests leave in one write. The POST body is 14 bytes, and the server must consume
  // exactly those, or the third request would begin at the wrong byte. Only the last asks for the
  // connection to close, so the 404 before it must leave the connection open.
  ASSERT_TRUE(c.Send(Get("/quorvane/health") + "POST " + time +
                     " HTTP/1.1\r\nHost: t\r\nContent-Length: " + std::to_string(form.size()) + "\r\n\r\n" + form +
                     Get("/quorvane/nothing") + Get(std::string(protocol::kKiyakuPath) + "?lang=en", true)));
  auto a = c.Read(4);
  ASSERT_EQ(a.size(), 4u);
  EXPECT_EQ(a[0].status, 200);
  EXPECT_EQ(a[0].body, "ok");
  EXPECT_EQ(a[1].status, 200);
  // The time answer is encrypted, so the check is that it decrypts with the configured key.
  EXPECT_TRUE(protocol::DecryptTimeAnswer(a[1].body, m_settings.Get("time_key"))) << a[1].body;
  EXPECT_EQ(a[2].status, 404);
  EXPECT_EQ(a[3].status, 200);
  EXPECT_NE(a[3].body.find("Terms of use"), std::string::npos);
}

TEST_P(TransportTest, ExpectContinueAndHead) {
  std::string form = "uid=0a1b2c3d4e&type=start";
  RawConnection c(Server().port());
  c.Send("POST " + std::string(protocol::kSaveLogPath) + " HTTP/1.1\r\nHost: t\r\nExpect: 100-continue\r\n" +
         "Content-Length: " + std::to_string(form.size()) + "\r\n\r\n");
  auto interim = c.Read(1, 500ms);  // the 100 is read and dropped; no final answer yet
  EXPECT_TRUE(interim.empty());
  // The held-back body follows on the same connection, and only now may the final answer come.
  c.Send(form);
  auto a = c.Read(1);
  ASSERT_EQ(a.size(), 1u);
  EXPECT_EQ(a[0].status, 200);
  EXPECT_EQ(CountRows("logs", "0a1b2c3d4e"), 1);

  c.Send("HEAD " + std::string(protocol::kPrivacyPolicyPath) + " HTTP/1.1\r\nHost: t\r\n\r\n" +
         Get("/quorvane/health", true));
  // The HEAD answer has the page's length but no body: the next answer follows right after it.
  auto h = c.Read(2, 5s, true);
  ASSERT_EQ(h.size(), 2u);
  EXPECT_EQ(h[0].status, 200);
  // The "\r" ties the search to a length of exactly 0, the value a server would give if it
  // measured the missing body.
  EXPECT_EQ(h[0].head.find("Content-Length: 0\r"), std::string::npos) << h[0].head;
  EXPECT_EQ(h[1].status, 200);
  EXPECT_EQ(h[1].body, "ok");
}

TEST_P(TransportTest, LogWritesThePathAsReceivedEscaped) {
  StartServer({"--rate-limit", "0"});
  // The first path holds an encoded newline, which would start a forged log line if it were
  // decoded. The others hold a raw escape byte, raw UTF-8 bytes and a backslash.
  const std::string paths[] = {"/quorvane/%0a1.2.3.4%20GET%20/forged", "/quorvane/\x1b[31mred",
                               "/quorvane/\xe3\x81\x82", "/quorvane/back\\slash"};
  for (const std::string& p : paths) {
    RawConnection c(Server().port());
    c.Send(Get(p, true));
    // Waiting for each answer makes sure the request was handled before the server is stopped.
    ASSERT_EQ(c.Read(1).size(), 1u) << p;
  }
  ASSERT_EQ(Server().Stop(), 0);
  std::string out = Server().Output();
  EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 4 + 1) << out;  // one line each, and "stopped"
  EXPECT_NE(out.find("/quorvane/%0a1.2.3.4%20GET%20/forged 404"), std::string::npos) << out;
  EXPECT_NE(out.find("/quorvane/\\x1b[31mred"), std::string::npos) << out;
  EXPECT_NE(out.find("/quorvane/\\xe3\\x81\\x82"), std::string::npos) << out;
  // The backslash is escaped too, so a typed "\x1b" in a path cannot be mistaken in the log for a
  // real escape byte.
  EXPECT_NE(out.find("/quorvane/back\\x5cslash"), std::string::npos) << out;
  EXPECT_EQ(out.find('\x1b'), std::string::npos) << out;
  EXPECT_EQ(out.find('\xe3'), std::string::npos) << out;
}

// The parameter is what Postgres() compares, so it is false throughout this suite.
INSTANTIATE_TEST_SUITE_P(Sqlite, TransportTest, ::testing::Values("sqlite"));

}  // namespace
}  // namespace qv::server::test
