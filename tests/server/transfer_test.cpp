// Saves on their way to another device, against the real server on SQLite and PostgreSQL: the
// sealed save comes back once and exactly with the right password key; a wrong key, a used, an
// expired or an unknown code, a sixth wrong password and malformed forms are refused.
#include <sodium.h>

#include <latch>
#include <sstream>
#include <thread>

#include "server/fields.h"
#include "server/server.h"
#include "tests/server/server_fixture.h"

namespace qv::server::test {
namespace {

namespace proto = qv::protocol;

std::string Hex(char c) { return std::string(proto::kTransferHexLength, c); }

struct Reply {
  int status = 0;
  std::string body;
};

// The two requests of a transfer, through the fixture's form post.
class Transfers {
 public:
  using Post = std::function<httplib::Result(const std::string&, const proto::Form&)>;
  explicit Transfers(Post post) : m_post(std::move(post)) {}
  Reply Issue(const std::string& id, const std::string& auth, const std::string& data) const {
    return Do(proto::kTransferIssuePath, {{"id", id}, {"auth", auth}, {"data", data}});
  }
  Reply Restore(const std::string& id, const std::string& auth) const {
    return Do(proto::kTransferRestorePath, {{"id", id}, {"auth", auth}});
  }

 private:
  Reply Do(std::string_view path, const proto::Form& form) const {
    auto r = m_post(std::string(path), form);
    return r ? Reply{r->status, r->body} : Reply{};
  }
  Post m_post;
};

TEST_P(ServerTest, ATransferComesBackOnceWithTheRightKey) {
  Transfers t([this](const std::string& p, const proto::Form& f) { return PostForm(p, f); });
  const std::string data = "c2VhbGVkIHNhdmU+Pz8/" + std::string(1000, 'A') + "==";
  EXPECT_EQ(t.Issue(Hex('a'), Hex('1'), data).status, 200);
  EXPECT_EQ(t.Issue(Hex('a'), Hex('2'), "QUFB").status, 409) << "a code in use is not replaced";
  const Reply wrong = t.Restore(Hex('a'), Hex('2'));
  EXPECT_EQ(wrong.status, 403);
  EXPECT_EQ(wrong.body, "wrong password");
  const Reply right = t.Restore(Hex('a'), Hex('1'));
  EXPECT_EQ(right.status, 200);
  EXPECT_EQ(right.body, data) << "exactly what went up";
  const Reply again = t.Restore(Hex('a'), Hex('1'));
  EXPECT_EQ(again.status, 410);
  EXPECT_EQ(again.body, "code already used");
  EXPECT_EQ(t.Restore(Hex('b'), Hex('1')).body, "unknown code");
}

TEST_P(ServerTest, FiveWrongPasswordsLockTheCodeEvenForTheRightOne) {
  Transfers t([this](const std::string& p, const proto::Form& f) { return PostForm(p, f); });
  ASSERT_EQ(t.Issue(Hex('c'), Hex('1'), "QUFB").status, 200);
  for (int i = 0; i < proto::kTransferMaxWrongPasswords; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(t.Restore(Hex('c'), Hex('9')).body, "wrong password");
  }
  const Reply locked = t.Restore(Hex('c'), Hex('1'));
  EXPECT_EQ(locked.status, 403);
  EXPECT_EQ(locked.body, "too many wrong passwords");
}

TEST_P(ServerTest, AnExpiredTransferIsRefusedAndPurged) {
  Transfers t([this](const std::string& p, const proto::Form& f) { return PostForm(p, f); });
  // A row written a week and a second ago, with a real verifier of the key.
  char verifier[crypto_pwhash_STRBYTES];
  const std::string auth = Hex('1');
  ASSERT_EQ(crypto_pwhash_str(verifier, auth.data(), auth.size(), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                              crypto_pwhash_MEMLIMIT_INTERACTIVE),
            0);
  const int64_t now = NowSeconds();
  auto db = OpenDb();
  db->Begin();
  db->Run(Stmt::kInsertTransfer,
          {Hex('d'), std::string(verifier), std::string("QUFB"), now - proto::kTransferLifeSeconds - 1, now - 1});
  db->Commit();
  const Reply r = t.Restore(Hex('d'), auth);
  EXPECT_EQ(r.status, 410);
  EXPECT_EQ(r.body, "code expired");
  // The next issue clears expired rows away.
  ASSERT_EQ(t.Issue(Hex('e'), Hex('1'), "QUFB").status, 200);
  EXPECT_EQ(t.Restore(Hex('d'), auth).body, "unknown code");
}

TEST_P(ServerTest, TransferFormsAreChecked) {
  Transfers t([this](const std::string& p, const proto::Form& f) { return PostForm(p, f); });
  struct Case {
    const char* name;
    std::string id, auth, data;
  } cases[] = {
      {"id too short", Hex('a').substr(1), Hex('1'), "QUFB"},
      {"id in capitals", Hex('A'), Hex('1'), "QUFB"},
      {"auth not hex", Hex('a'), Hex('z'), "QUFB"},
      {"no data", Hex('a'), Hex('1'), ""},
      {"data not Base64", Hex('a'), Hex('1'), "not base64!"},
      {"data too large", Hex('a'), Hex('1'), std::string(proto::kMaxTransferData + 1, 'A')},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(t.Issue(c.id, c.auth, c.data).status, 400);
  }
  EXPECT_EQ(t.Restore(Hex('a'), "").status, 400);
  EXPECT_EQ(t.Restore(Hex('a'), Hex('1')).body, "unknown code") << "nothing of the refused issues was kept";
}

// Eight issues and restores at once: at most two password hashes run together (each takes
// 64 MiB), the rest wait for a place, and every request is still answered. The server's log
// line of each request says how many hashes ran when its own began.
TEST_P(ServerTest, AtMostTwoPasswordHashesRunAtOnce) {
  Transfers t([this](const std::string& p, const proto::Form& f) { return PostForm(p, f); });
  constexpr int kIssues = 8;
  std::vector<Reply> issued(kIssues), restored(kIssues);
  {
    std::latch start(kIssues);
    std::vector<std::jthread> clients;
    for (int i = 0; i < kIssues; ++i)
      clients.emplace_back([&, i] {
        const std::string id = Hex("0123456789abcdef"[i]);
        start.arrive_and_wait();
        issued[i] = t.Issue(id, Hex('1'), "QUFB");
        restored[i] = t.Restore(id, Hex('1'));
      });
  }
  for (int i = 0; i < kIssues; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(issued[i].status, 200) << issued[i].body;
    EXPECT_EQ(restored[i].body, "QUFB");
  }
  ASSERT_EQ(Server().Stop(), 0);
  const std::string out = Server().Output();
  int hashes = 0, most = 0, waited = 0;
  std::istringstream lines(out);
  for (std::string line; std::getline(lines, line);) {
    const size_t at = line.find(" pwhash: ");
    if (at == std::string::npos) continue;
    ++hashes;
    most = std::max(most, std::stoi(line.substr(at + 9)));
    waited += line.find("after a wait") != std::string::npos;
  }
  EXPECT_EQ(hashes, 2 * kIssues) << out;
  EXPECT_LE(most, 2) << out;
  EXPECT_EQ(most, 2) << "two ran together: the limit is two, not one";
  EXPECT_GT(waited, 0) << "more than two were asked for at once, so some waited: " << out;
}

TEST_P(ServerTest, TransferRequestsAreLimitedPerAddress) {
  Transfers t([this](const std::string& p, const proto::Form& f) { return PostForm(p, f); });
  int limited = 0;
  for (int i = 0; i < 40 && !limited; ++i) limited += t.Restore(Hex('f'), Hex('1')).status == 429;
  EXPECT_EQ(limited, 1) << "a client asking for codes over and over is held back";
}

}  // namespace
}  // namespace qv::server::test
