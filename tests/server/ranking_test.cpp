// The ranking boards end to end: uploads through saveRanking, pages from showRanking.
#include <gtest/gtest.h>

#include <random>
#include <regex>

#include "server/database.h"
#include "server_fixture.h"

namespace qv::server::test {
namespace {

// The rows of a ranking page's table as "rank|name|score" (own row marked with a leading '*').
std::vector<std::string> TableRows(const std::string& page) {
  std::vector<std::string> rows;
  const std::string open = "<tr";
  for (size_t at = page.find(open); at != std::string::npos; at = page.find(open, at + 1)) {
    size_t end = page.find("</tr>", at);
    std::string tr = page.substr(at, end - at);
    if (tr.find("class='head'") != std::string::npos || tr.find("colspan") != std::string::npos) continue;
    bool own = tr.find("id='me'") != std::string::npos;
    std::vector<std::string> cells;
    for (size_t td = tr.find("<td"); td != std::string::npos; td = tr.find("<td", td + 1)) {
      size_t from = tr.find('>', td) + 1;
      cells.push_back(tr.substr(from, tr.find("</td>", from) - from));
    }
    std::string name = cells.size() > 1 ? cells[1].substr(0, cells[1].find("<br>")) : "";
    rows.push_back(std::string(own ? "*" : "") + cells.at(0) + "|" + name + "|" + cells.at(2));
  }
  return rows;
}

TEST_P(ServerTest, BoardOrderTiesOwnRankAndEscaping) {
  UploadRanking("a000000001", "Aoi", 500, 10, 5);
  UploadRanking("a000000002", "Ben", 300, 40, 5);
  UploadRanking("a000000003", "Chika", 300, 30, 5);  // same stage as Ben, later: after him
  UploadRanking("a000000004", "<script>alert(1)</script>", 100, 20, 5);
  UploadRanking("a000000005", "Eri", 50, 50, 5);

  std::string page = RankingPage("event", "a000000004");
  EXPECT_EQ(TableRows(page),
            (std::vector<std::string>{"1|Aoi|500 stages", "2|Ben|300 stages", "2|Chika|300 stages",
                                      "*4|&lt;script&gt;alert(1)&lt;/script&gt;|100 stages", "5|Eri|50 stages"}));
  EXPECT_EQ(page.find("<script>"), std::string::npos);
  EXPECT_NE(page.find("Your rank: <b>4th</b>"), std::string::npos);
  // The page talks back to the game only through its messages.
  for (const char* link : {"zamvi:close_ranking", "zamvi:link_coin", "zamvi:link_today", "zamvi:nameSetting"})
    EXPECT_NE(page.find(link), std::string::npos) << link;

  // The coin board orders by coins; a player's rising upload moves the row.
  UploadRanking("a000000001", "Aoi", 500, 60, 5);
  EXPECT_EQ(TableRows(RankingPage("coin", "a000000003")),
            (std::vector<std::string>{"1|Aoi|60 coins", "2|Eri|50 coins", "3|Ben|40 coins", "*4|Chika|30 coins",
                                      "5|&lt;script&gt;alert(1)&lt;/script&gt;|20 coins"}));
  // A lower upload does not lower the board's row: the game sends its maxima.
  UploadRanking("a000000005", "Eri", 50, 1, 5);
  EXPECT_EQ(TableRows(RankingPage("coin", "")).at(1), "2|Eri|50 coins");
}

TEST_P(ServerTest, BoardInJapaneseAndForAFreshPlayer) {
  UploadRanking("b000000001", "たろう", 12, 100, 11);
  std::string page = RankingPage("today", "b000000001", false);
  EXPECT_NE(page.find("ランキング"), std::string::npos);
  EXPECT_NE(page.find("今日の進行"), std::string::npos);
  EXPECT_NE(page.find("あなたの順位: <b>1位</b>"), std::string::npos);
  EXPECT_EQ(TableRows(page), (std::vector<std::string>{"*1|たろう|11ステージ"}));
  EXPECT_EQ(page.find("Ranking"), std::string::npos);
  // A player with a stage-0 first upload still sees the own row.
  UploadRanking("b000000002", "new", 0, 0, 0);
  EXPECT_EQ(TableRows(RankingPage("event", "b000000002")).back(), "*2|new|0 stages");
  // A fresh player known only from the snapshot at the game's start stands at 0.
  protocol::Form snap{{"p", m_settings.Get("user_form_token")}, {"uid", "b000000003"}, {"userName", "fresh"}};
  auto r = PostForm(std::string(protocol::kSaveUserDataPath) + "?p=" + m_settings.Get("user_query_token"), snap);
  ASSERT_TRUE(r);
  ASSERT_EQ(r->status, 200) << r->body;
  EXPECT_EQ(TableRows(RankingPage("event", "b000000003")),
            (std::vector<std::string>{"1|たろう|12 stages", "2|new|0 stages", "*2|fresh|0 stages"}));
  // A player the server has not heard of sees the board and a note.
  std::string unknown = RankingPage("event", "b00000000f");
  EXPECT_NE(unknown.find("no record on this board yet"), std::string::npos);
  auto bad = Client().Get((std::string(protocol::kShowRankingPath) + "?type=event&myID=%3Cb%3E").c_str());
  ASSERT_TRUE(bad);
  EXPECT_EQ(bad->status, 400);
}

TEST_P(ServerTest, TopHundredAndTheOwnRowBelowIt) {
  for (int i = 1; i <= 104; ++i) {
    char uid[16];
    std::snprintf(uid, sizeof uid, "c%09d", i);
    UploadRanking(uid, "p" + std::to_string(i), i * 10, i, 1);
  }
  auto rows = TableRows(RankingPage("event", "c000000001"));
  ASSERT_EQ(rows.size(), 101u);
  EXPECT_EQ(rows.front(), "1|p104|1,040 stages");
  EXPECT_EQ(rows[99], "100|p5|50 stages");
  EXPECT_EQ(rows.back(), "*104|p1|10 stages");
  // Inside the top 100 the own row is highlighted in place, not repeated.
  rows = TableRows(RankingPage("event", "c000000050"));
  ASSERT_EQ(rows.size(), 100u);
  EXPECT_EQ(rows[54], "*55|p50|500 stages");
}

TEST_P(ServerTest, ImplausibleScoresAreStoredFlaggedAndHidden) {
  UploadRanking("d000000001", "honest", 100, 1000, 20);
  // Far beyond what one stage jump can bring in the same second.
  UploadRanking("d000000002", "cheat", 9'000'000'000'000, 10, 5);
  // Today's progress above the highest stage cleared cannot happen in the game.
  UploadRanking("d000000003", "odd", 10, 10, 500);
  // More coins than the payouts of stage 11 could bring in a second, however raised.
  UploadRanking("d000000004", "rich", 10, 9'000'000'000'000'000, 5);

  auto rows = TableRows(RankingPage("event", "d000000001"));
  EXPECT_EQ(rows, (std::vector<std::string>{"*1|honest|100 stages"}));
  EXPECT_EQ(TableRows(RankingPage("coin", "")).size(), 1u);
  std::string own = RankingPage("event", "d000000002");
  EXPECT_NE(own.find("not shown on the public board"), std::string::npos);
  // The player still sees the own row, unranked; nobody else does.
  EXPECT_EQ(TableRows(own), (std::vector<std::string>{"1|honest|100 stages", "*-|cheat|9,000,000,000,000 stages"}));
  EXPECT_EQ(CountRows("flagged_uploads", "d000000002"), 1);
  EXPECT_EQ(CountRows("flagged_uploads", "d000000003"), 1);
  EXPECT_EQ(CountRows("flagged_uploads", "d000000004"), 1);
  EXPECT_EQ(CountRows("scores", "d000000002"), 3);  // stored, only hidden

  // The score check measures from the last accepted upload, not from a flagged one: a jump
  // within one gem jump of 100 is accepted at once and takes the place of the flagged row.
  UploadRanking("d000000002", "cheat", 100 + 2'000'000'000, 10, 5);
  rows = TableRows(RankingPage("event", "d000000002"));
  EXPECT_EQ(rows.front(), "*1|cheat|2,000,000,100 stages");
  EXPECT_EQ(CountRows("flagged_uploads", "d000000002"), 1);
}

TEST_P(ServerTest, FirstUploadIsBoundedByTheServersOwnClock) {
  // A snapshot claiming the longest play time widens nothing: the server counts from its own
  // first sight of the player, which is this very second.
  auto r = PostForm(
      std::string(protocol::kSaveUserDataPath) + "?p=" + m_settings.Get("user_query_token"),
      {{"p", m_settings.Get("user_form_token")}, {"uid", "e000000001"}, {"totalPlayTime", "9223372036854775807"}});
  ASSERT_TRUE(r);
  ASSERT_EQ(r->status, 200) << r->body;
  UploadRanking("e000000001", "boast", 9'223'372'036'854'775'807, 10, 5);
  UploadRanking("e000000002", "fresh", 3'000'000'000, 10, 5);  // more than one gem jump at once
  UploadRanking("e000000003", "honest", 120, 10, 5);
  EXPECT_EQ(CountRows("flagged_uploads", "e000000001"), 1);
  EXPECT_EQ(CountRows("flagged_uploads", "e000000002"), 1);
  EXPECT_EQ(TableRows(RankingPage("event", "")), (std::vector<std::string>{"1|honest|120 stages"}));
}

// Exact ranks from the rank counts, against counting by hand, over scores that share and
// differ in every byte of their bits, with rises, repeats and flagged rows mixed in.
TEST_P(ServerTest, RanksMatchCountingOnTheStore) {
  auto db = OpenDb();
  std::mt19937_64 rng(7);
  std::map<std::string, int64_t> best;
  std::set<std::string> hidden;
  int64_t now = 1'766'500'000;
  const int64_t bases[] = {0, 255, 256, 65'535, 1LL << 40, (1LL << 56) - 1, 1LL << 56, INT64_MAX / 2};
  RankDeltas deltas;
  db->Begin();
  for (int i = 0; i < 600; ++i) {
    std::string uid = "r" + std::to_string(rng() % 150);
    int64_t score = bases[rng() % 8] + static_cast<int64_t>(rng() % 300);
    RankingUpload up{uid, uid, "", "", false, 0, 0, score};
    Verdict v = SaveRanking(*db, up, now, deltas);
    if (i % 7 == 0) FlushRankDeltas(*db, deltas);  // batches of several uploads, as the write queue makes
    if (v.flagged) {
      hidden.insert(uid);
      best[uid] = score;
    } else {
      if (hidden.erase(uid) || !best.count(uid)) best[uid] = score;
      else best[uid] = std::max(best[uid], score);
    }
    now += 1'000'000;  // time enough for any rise
  }
  FlushRankDeltas(*db, deltas);
  db->Commit();
  for (const auto& [uid, score] : best) {
    if (hidden.count(uid)) continue;
    int64_t above = 0;
    for (const auto& [u2, s2] : best) above += !hidden.count(u2) && s2 > score;
    auto view = ReadBoard(*db, Board::kStage, 0, uid, 3);
    ASSERT_TRUE(view.own) << uid;
    EXPECT_EQ(view.own->score, score) << uid;
    EXPECT_EQ(view.own->rank, above + 1) << uid << " " << score;
  }
}

// A write batch's ranking uploads saved together give what saving them one by one gives: the
// same verdicts, rows, names and exact ranks, with a player several times in one batch, flagged
// rises, scores at the ends of the range and names the row encoding must carry unchanged.
TEST_P(ServerTest, BatchedRankingUploadsMatchOneByOne) {
  auto db = OpenDb();
  std::mt19937_64 rng(11);
  const char* names[] = {"plain",     "quo\"te", "back\\slash",     "\u540d\u524d", "tab\there",
                         "[1,\"x\"]", "",        "\xf0\x9f\x8e\xae"};
  const int64_t scores[] = {0, 1, 255, 1LL << 40, INT64_MAX - 1, INT64_MAX};
  int64_t now = 1'766'500'000;
  std::vector<std::string> uids;
  db->Begin();
  for (int batch = 0; batch < 40; ++batch) {
    std::vector<RankingWrite> writes;
    for (int n = 1 + static_cast<int>(rng() % 12); n > 0; --n) {
      std::string id = std::to_string(rng() % 30);
      RankingUpload up{id,
                       names[rng() % 8],
                       "dev",
                       "1.0",
                       rng() % 2 == 0,
                       scores[rng() % 6],
                       static_cast<int64_t>(rng() % 500),
                       scores[rng() % 6] / (1 + static_cast<int64_t>(rng() % 3))};
      now += rng() % 3 == 0 ? 1 : 10'000'000;  // some rises far too fast: flagged
      writes.push_back({up, now, {}});
    }
    RankDeltas alone, together;
    std::vector<RankingWrite*> batched;
    for (RankingWrite& w : writes) {
      RankingUpload one = w.up;
      one.uid = "a" + w.up.uid;
      Verdict v = SaveRanking(*db, one, w.now, alone);
      w.up.uid = "b" + w.up.uid;
      w.verdict = v;  // what the batch must give again
      batched.push_back(&w);
      uids.push_back(one.uid);
    }
    std::vector<Verdict> expected;
    for (RankingWrite* w : batched) expected.push_back(w->verdict);
    SaveRankings(*db, batched, together);
    for (size_t i = 0; i < writes.size(); ++i) {
      EXPECT_EQ(writes[i].verdict.flagged, expected[i].flagged) << writes[i].up.uid;
      EXPECT_EQ(writes[i].verdict.reason, expected[i].reason) << writes[i].up.uid;
    }
    FlushRankDeltas(*db, alone);
    FlushRankDeltas(*db, together);
  }
  db->Commit();
  for (Board board : {Board::kStage, Board::kCoin, Board::kToday}) {
    int64_t day = board == Board::kToday ? DayOf(now) : 0;
    std::map<std::string, BoardView> views;
    for (const std::string& a : uids)
      for (const std::string& uid : {a, "b" + a.substr(1)}) views[uid] = ReadBoard(*db, board, day, uid, 0);
    for (const auto& [uid, view] : views) {
      if (uid[0] != 'a') continue;
      const BoardView& twin = views.at("b" + uid.substr(1));
      ASSERT_EQ(view.own.has_value(), twin.own.has_value()) << uid;
      if (!view.own) continue;
      EXPECT_EQ(twin.own->score, view.own->score) << uid;
      EXPECT_EQ(twin.own->name, view.own->name) << uid;
      EXPECT_EQ(twin.ownFlagged, view.ownFlagged) << uid;
      EXPECT_EQ(CountRows("flagged_uploads", "b" + uid.substr(1)), CountRows("flagged_uploads", uid)) << uid;
      if (view.ownFlagged) continue;
      int64_t above = 0;
      for (const auto& [u2, v2] : views) above += v2.own && !v2.ownFlagged && v2.own->score > view.own->score;
      EXPECT_EQ(view.own->rank, above + 1) << uid;
      EXPECT_EQ(twin.own->rank, above + 1) << uid;
    }
  }
}

}  // namespace
}  // namespace qv::server::test

namespace qv::server::test {
namespace {

// The benchmarks' bulk seeding (many rows per statement, then the counts rebuilt from the rows)
// gives the same ranks as counting; a partial last batch included.
TEST_P(ServerTest, SeededBoardRanksMatchCounting) {
  auto db = OpenDb();
  std::mt19937_64 rng(3);
  std::vector<SeedRow> rows;
  for (int i = 0; i < 2 * kSeedBatch + 17; ++i)
    rows.push_back(
        {"s" + std::to_string(i), "n" + std::to_string(i), static_cast<int64_t>(rng() % 400) << (rng() % 50)});
  db->Begin();
  SeedBoard(*db, Board::kCoin, 0, rows, 1'766'500'000);
  RebuildRankCounts(*db, Board::kCoin, 0);
  db->Commit();
  for (size_t i = 0; i < rows.size(); i += 13) {
    int64_t above = 0;
    for (const auto& r : rows) above += r.score > rows[i].score;
    auto view = ReadBoard(*db, Board::kCoin, 0, rows[i].uid, 100);
    ASSERT_TRUE(view.own);
    EXPECT_EQ(view.own->rank, above + 1) << rows[i].score;
    ASSERT_EQ(view.top.size(), 100u);
  }
}

// Boards the database generates itself (the large benchmark boards): every player of the range
// exists once with its name, and ranks from the rebuilt counts match counting the stored scores.
TEST_P(ServerTest, GeneratedBoardHasEveryPlayerAndExactRanks) {
  auto db = OpenDb();
  db->Begin();
  SeedSeries(*db, Board::kToday, 20260101, 1, 300, 97, 1'766'500'000);
  SeedSeries(*db, Board::kToday, 20260101, 301, 700, 97, 1'766'500'000);
  RebuildRankCounts(*db, Board::kToday, 20260101);
  db->Commit();
  std::map<std::string, int64_t> scores;
  for (int i = 1; i <= 700; ++i) {
    auto view = ReadBoard(*db, Board::kToday, 20260101, "g" + std::to_string(i), 0);
    ASSERT_TRUE(view.own) << i;
    EXPECT_EQ(view.own->name, "player " + std::to_string(i));
    EXPECT_EQ(view.own->score, i * 2654435761LL % 97) << i;
    scores[view.own->uid] = view.own->score;
  }
  for (int i = 1; i <= 700; i += 7) {
    std::string uid = "g" + std::to_string(i);
    int64_t above = 0;
    for (const auto& [u, sc] : scores) above += sc > scores[uid];
    EXPECT_EQ(ReadBoard(*db, Board::kToday, 20260101, uid, 0).own->rank, above + 1) << uid;
  }
  EXPECT_FALSE(ReadBoard(*db, Board::kToday, 20260101, "g701", 0).own);
}

}  // namespace
}  // namespace qv::server::test
