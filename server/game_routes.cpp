/*
 * Answers the game's requests. A handler decodes the query or body, compares tokens where the
 * endpoint has them, reads the fields through a FieldReader and checks its error before any value
 * reaches the store. Storing and reading go through the Service, which runs the lambda or ranking
 * write it is handed; when that fails, the handler returns without writing its normal answer.
 */
#include "server/game_routes.h"

#include <memory>
#include <random>

#include "online/page_style.h"
#include "server/database.h"
#include "server/fields.h"
#include "server/pages.h"
#include "server/server.h"

namespace qv::server {

namespace proto = qv::protocol;

namespace {

void Refuse(Response& res, const Refusal& r) { res.Text(r.status, r.text); }

// Each thread has its own generator, seeded once, so no lock is needed. 16 divides the generator's
// 2^32 values evenly, which makes the digits equally likely.
std::string RandomPrefix() {
  static constexpr char kChars[] = "0123456789abcdef";
  thread_local std::mt19937 rng(std::random_device{}());
  std::string s(proto::kScramblePrefixLength, '0');
  for (char& c : s) c = kChars[rng() % 16];
  return s;
}

// A malformed query or a missing lang gives false, so a policy page is still shown.
bool English(const Request& req) {
  auto q = QueryOf(req.target);
  return q && proto::FormValue(*q, "lang").value_or("") == "en";
}

// The token is compared before the body is parsed. The uid is optional and its value is not used,
// but a malformed one still refuses the request.
void Time(Service& sv, const Request& req, Response& res) {
  auto q = FormQuery(req, res);
  if (!q) return;
  if (!SameToken(proto::FormValue(*q, "r").value_or(""), sv.secrets.timeToken)) return res.Text(403, "forbidden");
  auto form = FormBody(req, res);
  if (!form) return;
  FieldReader f(*form);
  if (proto::FormValue(*form, "uid")) f.Uid("uid");
  if (f.Error()) return Refuse(res, *f.Error());
  res.Text(200, proto::EncodeTimeAnswer(RandomPrefix(), NowSeconds(), sv.secrets.timeKey));
}

// One token comes in the query and the other in the body, so the body has to be decoded before the
// 403 can be decided.
void SaveUserData(Service& sv, const Request& req, Response& res) {
  auto q = FormQuery(req, res);
  if (!q) return;
  auto form = FormBody(req, res);
  if (!form) return;
  if (!SameToken(proto::FormValue(*q, "p").value_or(""), sv.secrets.userQueryToken) ||
      !SameToken(proto::FormValue(*form, "p").value_or(""), sv.secrets.userFormToken))
    return res.Text(403, "forbidden");
  FieldReader f(*form);
  SnapshotUpload up;
  up.uid = f.Uid("uid");
  up.userName = f.Name("userName");
  up.startDate = f.Text("startDate", kMaxDate);
  up.totalPlayTime = f.Number("totalPlayTime");
  up.tapLv = f.Number("tapLv");
  up.coin = f.Number("coin");
  up.gem = f.Number("gem");
  up.lang = f.Text("lang", kMaxLang);
  up.ver = f.Text("ver", kMaxVer);
  up.dev = f.Text("dev", kMaxDev);
  up.rewardRequest = f.Number("rewardRequest");
  up.rewardGet = f.Number("rewardGet");
  // Just "1" counts as 1; other text that passes the check, or a missing field, is stored as 0.
  std::string ios = f.Text("isIOS", kMaxShort);
  up.isIOS = ios == "1" ? 1 : 0;
  up.nowPlayTime = f.Number("nowPlayTime");
  up.stageNo = f.Number("stageNo");
  up.otherData = f.Text("otherData", kMaxOtherData);
  if (f.Error()) return Refuse(res, *f.Error());
  // The time is taken here, before the write is handed over, so waiting for the store does not
  // shift it. The lambda holds copies of up and now and does not depend on this function's locals.
  int64_t now = NowSeconds();
  if (sv.Write(
          res, [up, now](Store& s, RankDeltas&) { SaveSnapshot(s, up, now); }, up.uid))
    res.Text(200, "ok");
}

void SaveLogEvent(Service& sv, const Request& req, Response& res) {
  auto form = FormBody(req, res);
  if (!form) return;
  FieldReader f(*form);
  std::string uid = f.Uid("uid");
  std::string type = f.Text("type", kMaxType, true);
  if (f.Error()) return Refuse(res, *f.Error());
  int64_t now = NowSeconds();
  if (sv.Write(res, [uid, type, now](Store& s, RankDeltas&) { SaveLog(s, uid, type, now); })) res.Text(200, "ok");
}

// The three scores are required and arrive scrambled. An upload that the score check flags gets
// the same answer as any other; the reason goes into the response's note.
void SaveRankingUpload(Service& sv, const Request& req, Response& res) {
  auto form = FormBody(req, res);
  if (!form) return;
  FieldReader f(*form);
  RankingUpload up;
  up.isEnglish = f.Text("isEnglish", kMaxShort) == "true";
  up.maxCoin = f.Score("maxCoin", sv.secrets.scoreSuffix);
  up.dayProgress = f.Score("dayProgressStage", sv.secrets.scoreSuffix);
  up.maxClearStage = f.Score("maxClearStage", sv.secrets.scoreSuffix);
  // save, playCount and localTime are read for their checks alone: the values are dropped, but a
  // bad one refuses the upload.
  f.Text("save", kMaxShort);
  up.uid = f.Uid("userHash");
  up.userName = f.Name("userName");
  up.dev = f.Text("dev", kMaxDev);
  f.Text("playCount", kMaxShort);
  f.Number("localTime");
  up.ver = f.Text("ver", kMaxVer);
  if (f.Error()) return Refuse(res, *f.Error());
  int64_t now = NowSeconds();
  // Shared with the write path, which fills in the verdict; it is read below once WriteRanking has
  // returned true. up is moved from here and must not be used afterwards.
  auto write = std::make_shared<RankingWrite>(RankingWrite{std::move(up), now, {}});
  if (!sv.WriteRanking(res, write)) return;
  if (write->verdict.flagged) res.note = "flagged: " + write->verdict.reason;
  // The game only logs the answer; a flagged upload is not announced to its sender.
  res.Text(200, "ok");
}

// Builds the page from two parts: the top rows, which may come from the cache, and the asking
// player's own row.
void ShowRanking(Service& sv, const Request& req, Response& res) {
  auto q = FormQuery(req, res);
  if (!q) return;
  FieldReader f(*q);
  std::string lang = f.Text("lang", kMaxShort);
  std::string isE = f.Text("isE", kMaxShort);
  std::string type = f.Text("type", kMaxShort);
  std::string myID;
  // An empty myID counts as absent; passed to Uid it would refuse the page.
  if (auto id = proto::FormValue(*q, "myID"); id && !id->empty()) myID = f.Uid("myID");
  f.Text("ver", kMaxVer);
  f.Text("isIOS", kMaxShort);
  f.Text("t", kMaxShort);
  if (f.Error()) return Refuse(res, *f.Error());
  RankingPageInput in;
  in.board = BoardOfType(type);
  // isE decides when it is given, and lang counts when isE is empty: isE=false with lang=en is not
  // English.
  in.english = isE == "true" || (isE.empty() && lang == "en");
  in.knownPlayer = !myID.empty();
  in.day = DayOf(NowSeconds());
  // The all-time boards are stored under day 0; using the calendar day for them would find no
  // rows.
  int64_t day = in.board == Board::kToday ? in.day : 0;
  // Taken before the rows are read. If a write moves the generation on during the read, the rows
  // are cached under the older number and not passed off as newer than they are.
  uint64_t generation = sv.WriteGeneration();
  auto readAt = TopRowsCache::Clock::now();
  BoardView view;
  std::optional<std::vector<BoardRow>> top = sv.topRows.Get(in.board, day, generation, readAt);
  // The own row depends on the player, so it is read even when the cache supplied the top rows.
  if (!sv.Read(res, [&](Store& s) {
        if (!top) {
          top = ReadTop(s, in.board, day);
          sv.topRows.Put(in.board, day, generation, readAt, *top);
        }
        view.own = ReadOwn(s, in.board, day, myID, view.ownFlagged);
      }))
    return;
  view.top = std::move(*top);
  // The page input points at the local view, so the page has to be built before this function
  // returns.
  in.view = &view;
  res.Html(RankingPage(in));
}

}  // namespace

// The handlers keep a reference to the service, which therefore has to outlive the router.
void AddGameRoutes(Router& router, Service& sv) {
  router.Post(proto::kTimePath, [&sv](const Request& q, Response& r) { Time(sv, q, r); });
  router.Post(proto::kSaveUserDataPath, [&sv](const Request& q, Response& r) { SaveUserData(sv, q, r); });
  router.Post(proto::kSaveLogPath, [&sv](const Request& q, Response& r) { SaveLogEvent(sv, q, r); });
  router.Post(proto::kSaveRankingPath, [&sv](const Request& q, Response& r) { SaveRankingUpload(sv, q, r); });
  router.Get(proto::kShowRankingPath, [&sv](const Request& q, Response& r) { ShowRanking(sv, q, r); });
  router.Get(proto::kPrivacyPolicyPath, [](const Request& q, Response& r) { r.Html(PrivacyPolicyPage(English(q))); });
  router.Get(proto::kKiyakuPath, [](const Request& q, Response& r) { r.Html(KiyakuPage(English(q))); });
  // The pages' style sheet, the same text the game embeds in its own pages; it changes only
  // with a new server, so the web view keeps it for a day.
  router.Get(proto::kPageStylePath, [](const Request&, Response& r) {
    r.contentType = "text/css; charset=UTF-8";
    r.SetHeader("Cache-Control", "public, max-age=86400");
    r.body = PageStyleSheet();
  });
  // For load balancers and `./play`: answers without touching the store.
  auto health = [](const Request&, Response& r) { r.Text(200, "ok"); };
  router.Get("/quorvane/health", health);
  router.Post("/quorvane/health", health);
}

}  // namespace qv::server
