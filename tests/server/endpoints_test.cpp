// Every endpoint of the server, its happy path and each refusal, against a real server process.
#include <gtest/gtest.h>

#include <filesystem>

#include "online/page_style.h"
#include "server_fixture.h"

namespace qv::server::test {
namespace {

using protocol::Form;

// Drives the server over HTTP and then looks into its database to see what a request left behind.
// Small builders make one valid query or form, and With and Without turn it into requests with a
// single fault, so a refusal can be traced to that fault. ExpectRefused checks the answer's status
// and text, while CountRows shows whether anything was stored. Each case runs once on SQLite and
// once on PostgreSQL.
std::string TimeQuery(const std::string& token) {
  return std::string(protocol::kTimePath) + "?r=" + token + "&t=1766500000&v=0.1.0&lang=Japanese&isIOS=False";
}

std::string UserQuery(const std::string& token) { return std::string(protocol::kSaveUserDataPath) + "?p=" + token; }

// A complete upload that the server accepts. The token in "p" is the form's own and differs in
// purpose from the one UserQuery puts in the URL; both must be right. Cases pass different uids so
// that their row counts stay apart.
Form Snapshot(const Settings& s, const std::string& uid) {
  return {{"p", s.Get("user_form_token")},
          {"userName", "たろう"},
          {"uid", uid},
          {"startDate", "26/12/23 20:00"},
          {"totalPlayTime", "3600"},
          {"tapLv", "12"},
          {"coin", "123456"},
          {"gem", "7"},
          {"lang", "Japanese"},
          {"ver", "0.1.0"},
          {"dev", "Desktop|host|model|Debian GNU/Linux 12"},
          {"rewardRequest", "3"},
          {"rewardGet", "2"},
          {"isIOS", ""},
          {"nowPlayTime", "60"},
          {"stageNo", "57"},
          {"otherData", "1,2,3,\n1,0,0,0,0,0,\n0,\n0,\n4"}};
}

// Takes the form by value, so the caller's valid form stays usable for the next case. The first
// field of that name is replaced in place; if there is none, the pair is appended.
Form With(Form f, const std::string& name, const std::string& value) {
  for (auto& [n, v] : f)
    if (n == name) {
      v = value;
      return f;
    }
  f.emplace_back(name, value);
  return f;
}

// Removes the field altogether, which is a different fault from sending it empty.
Form Without(Form f, const std::string& name) {
  std::erase_if(f, [&](const auto& p) { return p.first == name; });
  return f;
}

// Refusals carry a short plain text, never a trace, SQL or a 5xx.
void ExpectRefused(const httplib::Result& r, int status, const std::string& what) {
  // A failed ASSERT here returns from this helper only, so a caller's loop still goes on to its
  // next case; hence the label in each message.
  ASSERT_TRUE(r) << what;
  EXPECT_EQ(r->status, status) << what << ": " << r->body;
  EXPECT_LT(r->body.size(), 80u) << what;
  for (const char* leak : {"SELECT", "INSERT", "sqlite", "postgres", "exception", "what()"})
    EXPECT_EQ(r->body.find(leak), std::string::npos) << what << ": " << r->body;
}

TEST_P(ServerTest, TimeAnswersTheServerClockEncoded) {
  const std::string key = m_settings.Get("time_key");
  // The clock is read on both sides of the request, so the answer must fall between the two
  // readings however long the request takes.
  int64_t before = std::time(nullptr);
  auto r = PostForm(TimeQuery(m_settings.Get("time_token")), {{"uid", "0a1b2c3d4e"}});
  int64_t after = std::time(nullptr);
  ASSERT_TRUE(r);
  ASSERT_EQ(r->status, 200);
  auto plain = protocol::DecryptTimeAnswer(r->body, key);
  ASSERT_TRUE(plain) << r->body;
  auto t = protocol::ParseDecimal(*plain);
  ASSERT_TRUE(t) << *plain;
  EXPECT_GE(*t, before);
  EXPECT_LE(*t, after);
  // Two answers for the same second still differ (random leading characters).
  auto r2 = PostForm(TimeQuery(m_settings.Get("time_token")), {{"uid", "0a1b2c3d4e"}});
  ASSERT_TRUE(r2);
  EXPECT_NE(r2->body, r->body);

  // A wrong or absent token gives 403. The last request has the right token, so it gets as far as
  // the uid and is refused with 400.
  ExpectRefused(PostForm(TimeQuery("qvT1me09"), {{"uid", "0a1b2c3d4e"}}), 403, "wrong token");
  ExpectRefused(PostForm(std::string(protocol::kTimePath) + "?t=1", {{"uid", "0a1b2c3d4e"}}), 403, "no token");
  ExpectRefused(PostForm(TimeQuery(m_settings.Get("time_token")), {{"uid", "<b>"}}), 400, "bad uid");
}

TEST_P(ServerTest, SnapshotIsStoredWithItsHistoryBounded) {
  const std::string q = UserQuery(m_settings.Get("user_query_token"));
  // Play times run from 3600 to 3622, so each upload can be told apart. Of the 23, only 20 may
  // remain as history, while the player keeps a single row.
  for (int i = 0; i < 23; ++i) {
    auto r = PostForm(q, With(Snapshot(m_settings, "5a5a5a5a5a"), "totalPlayTime", std::to_string(3600 + i)));
    ASSERT_TRUE(r);
    ASSERT_EQ(r->status, 200) << r->body;
    EXPECT_EQ(r->body, "ok");
  }
  EXPECT_EQ(CountRows("snapshots", "5a5a5a5a5a"), 20);
  EXPECT_EQ(CountRows("players", "5a5a5a5a5a"), 1);
  // The newest is kept: the player's play time is that of the last upload.
  auto db = OpenDb();
  auto rows = db->Run(Stmt::kGetPlayer, {std::string("5a5a5a5a5a")});
  ASSERT_EQ(rows.size(), 1u);
  // Column 2 of this statement's row is the total play time.
  EXPECT_EQ(rows[0].Int(2), 3600 + 22);
}

TEST_P(ServerTest, SnapshotRefusals) {
  const std::string q = UserQuery(m_settings.Get("user_query_token"));
  const Form ok = Snapshot(m_settings, "6b6b6b6b6b");
  struct Case {
    const char* what;
    std::string query;
    Form form;
    int status;
  } cases[] = {
      {"wrong query token", UserQuery("qvSnap00X"), ok, 403},
      {"no query token", std::string(protocol::kSaveUserDataPath), ok, 403},
      {"wrong form token", q, With(ok, "p", "qvForm0X"), 403},
      {"no form token", q, Without(ok, "p"), 403},
      {"query token in the form only", UserQuery(m_settings.Get("user_form_token")), ok, 403},
      {"missing uid", q, Without(ok, "uid"), 400},
      {"uid with markup", q, With(ok, "uid", "<script>"), 400},
      {"name of 31 characters", q, With(ok, "userName", std::string(31, 'a')), 400},
      {"name not UTF-8", q, With(ok, "userName", "\xff\xfe"), 400},
      {"play time not a number", q, With(ok, "totalPlayTime", "12a"), 400},
      {"coin beyond int64", q, With(ok, "coin", "99999999999999999999"), 400},
      {"device text too long", q, With(ok, "dev", std::string(600, 'd')), 400},
      {"other data too long", q, With(ok, "otherData", std::string(20000, '1')), 400},
      {"NUL in the name", q, With(ok, "userName", std::string("a\0b", 3)), 400},
      {"escape sequence in the device", q, With(ok, "dev", "Desktop\x1b[2J"), 400},
      {"DEL in the start date", q, With(ok, "startDate", "26/12/23\x7f"), 400},
      {"C1 control in other data", q, With(ok, "otherData", "1,\xc2\x85"), 400},
  };
  for (const Case& c : cases) ExpectRefused(PostForm(c.query, c.form), c.status, c.what);
  EXPECT_EQ(CountRows("snapshots", "6b6b6b6b6b"), 0);
  // A name of exactly 30 characters, Japanese ones included, is fine.
  std::string thirty;
  for (int i = 0; i < 30; ++i) thirty += "名";
  auto r = PostForm(q, With(ok, "userName", thirty));
  ASSERT_TRUE(r);
  EXPECT_EQ(r->status, 200) << r->body;
}

TEST_P(ServerTest, LogEventIsStored) {
  auto r = PostForm(std::string(protocol::kSaveLogPath), {{"uid", "7c7c7c7c7c"}, {"type", "tutorial_end"}});
  ASSERT_TRUE(r);
  EXPECT_EQ(r->status, 200);
  EXPECT_EQ(CountRows("logs", "7c7c7c7c7c"), 1);
  ExpectRefused(PostForm(std::string(protocol::kSaveLogPath), {{"uid", "7c7c7c7c7c"}}), 400, "no type");
  ExpectRefused(PostForm(std::string(protocol::kSaveLogPath), {{"type", "x"}}), 400, "no uid");
  ExpectRefused(PostForm(std::string(protocol::kSaveLogPath), {{"uid", "7c7c7c7c7c"}, {"type", std::string(65, 't')}}),
                400, "type too long");
}

TEST_P(ServerTest, RankingUploadRefusals) {
  const std::string path(protocol::kSaveRankingPath);
  const Form ok = RankingForm("8d8d8d8d8d", "hana", 120, 5000, 30);
  const std::string suffix = m_settings.Get("score_suffix");
  struct Case {
    const char* what;
    std::string body;
  } cases[] = {
      {"score not Base64", protocol::EncodeForm(With(ok, "maxClearStage", "!!not-base64!!"))},
      {"negative score", protocol::EncodeForm(With(ok, "maxCoin", protocol::ScrambleScore("abc1234", "-5", suffix)))},
      {"score with a wrong suffix",
       protocol::EncodeForm(With(ok, "dayProgressStage", protocol::ScrambleScore("abc1234", "5", "~another.suffix")))},
      {"score not decimal",
       protocol::EncodeForm(With(ok, "maxClearStage", protocol::ScrambleScore("abc1234", "1e9", suffix)))},
      {"score beyond int64",
       protocol::EncodeForm(
           With(ok, "maxClearStage", protocol::ScrambleScore("abc1234", "9223372036854775808", suffix)))},
      {"missing score", protocol::EncodeForm(Without(ok, "maxClearStage"))},
      {"missing player id", protocol::EncodeForm(Without(ok, "userHash"))},
      {"name too long", protocol::EncodeForm(With(ok, "userName", std::string(121, 'n')))},
      {"broken form escape", "isEnglish=true&maxCoin=%zz"},
      {"NUL in the name", protocol::EncodeForm(With(ok, "userName", std::string("a\0b", 3)))},
      {"bell in the version", protocol::EncodeForm(With(ok, "ver", "0.1\a"))},
  };
  for (const Case& c : cases) ExpectRefused(PostRaw(path, c.body), 400, c.what);
  ExpectRefused(PostRaw(path, protocol::EncodeForm(With(ok, "dev", std::string(70 * 1024, 'x')))), 413,
                "body over 64 KiB");
  EXPECT_EQ(CountRows("players", "8d8d8d8d8d"), 0);
  EXPECT_EQ(CountRows("scores", "8d8d8d8d8d"), 0);
  UploadRanking("8d8d8d8d8d", "hana", 120, 5000, 30);
  EXPECT_EQ(CountRows("scores", "8d8d8d8d8d"), 3);  // stage, coins, today
}

// The quote that ends each expected closing message matters: without it "zamvi:close" would also
// match inside "zamvi:close_kiyaku", and a page with the wrong message would pass.
TEST_P(ServerTest, PolicyPagesInBothLanguagesCloseThemselves) {
  struct Case {
    std::string path;
    const char* close;
    const char* en;
    const char* jp;
  } cases[] = {
      {std::string(protocol::kPrivacyPolicyPath), "zamvi:close'", "Privacy policy", "プライバシーポリシー"},
      {std::string(protocol::kKiyakuPath), "zamvi:close_kiyaku'", "Terms of use", "利用規約"},
  };
  for (const Case& c : cases) {
    for (bool en : {true, false}) {
      auto r = Client().Get((c.path + "?lang=" + (en ? "en" : "jp")).c_str());
      ASSERT_TRUE(r);
      EXPECT_EQ(r->status, 200);
      EXPECT_NE(r->get_header_value("Content-Type").find("text/html"), std::string::npos);
      EXPECT_NE(r->body.find(en ? c.en : c.jp), std::string::npos) << c.path << " " << en;
      // The other language's title must be absent, so a page that shows both languages fails.
      EXPECT_EQ(r->body.find(en ? c.jp : c.en), std::string::npos) << c.path << " " << en;
      EXPECT_NE(r->body.find(c.close), std::string::npos) << c.path;
    }
  }
}

TEST_P(ServerTest, PagesLinkTheOneStyleSheetTheServerServes) {
  const std::string link = "<link rel='stylesheet' href='" + std::string(protocol::kPageStylePath) + "'>";
  for (std::string path :
       {std::string(protocol::kPrivacyPolicyPath) + "?lang=en", std::string(protocol::kKiyakuPath) + "?lang=jp"}) {
    auto r = Client().Get(path.c_str());
    ASSERT_TRUE(r);
    EXPECT_NE(r->body.find(link), std::string::npos) << path;
  }
  EXPECT_NE(RankingPage("event", "").find(link), std::string::npos);
  auto css = Client().Get(std::string(protocol::kPageStylePath).c_str());
  ASSERT_TRUE(css);
  EXPECT_EQ(css->status, 200);
  EXPECT_EQ(css->get_header_value("Content-Type"), "text/css; charset=UTF-8");
  EXPECT_EQ(css->body, PageStyleSheet()) << "the sheet the game embeds in its own pages";
}

TEST_P(ServerTest, UnknownPathsAndMethods) {
  auto r = Client().Get("/quorvane/api/nothing.php");
  ASSERT_TRUE(r);
  EXPECT_EQ(r->status, 404);
  EXPECT_EQ(r->body, "not found");
  // The upload path exists but is asked for with GET; any 4xx will do, while a 5xx would mean the
  // server failed.
  auto g = Client().Get(std::string(protocol::kSaveRankingPath).c_str());
  ASSERT_TRUE(g);
  EXPECT_GE(g->status, 400);
  EXPECT_LT(g->status, 500);
}

TEST_P(ServerTest, ClientsOverTheirRateAreRefused) {
  // Starts the server with its own limits: one token per second and room for three, low enough for
  // six quick requests to exceed.
  StartServer({"--rate-limit", "1", "--rate-burst", "3"});
  int ok = 0, limited = 0;
  for (int i = 0; i < 6; ++i) {
    auto r = Client().Get("/quorvane/health");
    ASSERT_TRUE(r);
    (r->status == 200 ? ok : limited)++;
    if (r->status == 429) {
      EXPECT_EQ(r->body, "too many requests");
    }
  }
  // The burst of three passes at once; at most one more token refills while the loop runs.
  EXPECT_GE(ok, 3);
  EXPECT_LE(ok, 4);
  EXPECT_EQ(ok + limited, 6);
}

TEST_P(ServerTest, StopsCleanlyAndLogsOneLinePerRequestWithoutTokens) {
  for (int i = 0; i < 3; ++i) {
    auto r = PostForm(TimeQuery(m_settings.Get("time_token")), {{"uid", "9e9e9e9e9e"}});
    ASSERT_TRUE(r);
  }
  UploadRanking("9e9e9e9e9e", "kai", 10, 10, 1);
  // The server has to stop before its output is read, so that the closing line is included.
  EXPECT_EQ(Server().Stop(), 0);  // SIGTERM
  std::string out = Server().Output();
  size_t lines = 0;
  for (char c : out) lines += c == '\n';
  EXPECT_EQ(lines, 4u + 1u) << out;  // four requests and the "stopped" line
  EXPECT_NE(out.find("stopped"), std::string::npos) << out;
  // The token was part of each time request's URL, so logging the full URL would show up here.
  EXPECT_EQ(out.find(m_settings.Get("time_token")), std::string::npos) << out;
  // What was answered is in the database after the stop.
  EXPECT_EQ(CountRows("scores", "9e9e9e9e9e"), 3);
}

TEST_P(ServerTest, DatabaseFilesArePrivate) {
  if (Postgres()) GTEST_SKIP() << "PostgreSQL keeps its own files";
  UploadRanking("9f9f9f9f9f", "mio", 10, 10, 1);
  namespace fs = std::filesystem;
  for (const std::string& f : {m_address.target, m_address.target + "-wal"}) {
    ASSERT_TRUE(fs::exists(f)) << f;
    EXPECT_EQ(fs::status(f).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write) << f;
  }
}

// Runs the ServerTest cases on SQLite, under names such as Sqlite/ServerTest.LogEventIsStored/0;
// the next line does the same for PostgreSQL.
INSTANTIATE_TEST_SUITE_P(Sqlite, ServerTest, ::testing::Values("sqlite"));
INSTANTIATE_TEST_SUITE_P(Postgres, ServerTest, ::testing::Values("postgresql"));

}  // namespace
}  // namespace qv::server::test
