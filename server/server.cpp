/*
 * Answers the game's HTTP requests, turning each one into a checked job on the write queue or a
 * read on a pooled connection. Start resolves the store address, opens the stores, registers
 * routes and hooks, then binds; Run serves on that port until Stop. A request passes the rate
 * limiter first, then its handler parses query and form, checks tokens where the path has them,
 * reads the fields, and only then touches the store. Handlers run on several threads at once, so
 * what they share is the write queue, the read pool, the limiter and the secrets, while the note
 * for the log line is kept per thread.
 */
#include "server/server.h"

#include <httplib.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <filesystem>
#include <mutex>
#include <random>
#include <thread>

#include "core/settings.h"
#include "online/protocol.h"
#include "server/database.h"
#include "server/fields.h"
#include "server/pages.h"
#include "server/rate_limit.h"
#include "server/store_pool.h"
#include "server/write_queue.h"

namespace qv::server {

namespace proto = qv::protocol;

namespace {

// What the log line of the current request adds after the status (a store failure's reason).
thread_local std::string t_note;

// Longest a request thread waits for its commit. Giving up does not withdraw the job, so an upload
// answered 503 may still be stored afterwards.
constexpr auto kWriteWait = std::chrono::seconds(15);

void Answer(httplib::Response& res, int status, std::string text) {
  res.status = status;
  res.set_content(std::move(text), "text/plain; charset=UTF-8");
}

void Refuse(httplib::Response& res, const Refusal& r) { Answer(res, r.status, r.text); }

void Html(httplib::Response& res, std::string html) {
  res.status = 200;
  res.set_header("Cache-Control", "no-store");
  res.set_content(std::move(html), "text/html; charset=UTF-8");
}

// Each thread seeds its own generator once, so concurrent requests need no lock here. The modulo
// is even, because 16 divides the generator's 32-bit range.
std::string RandomPrefix() {
  static constexpr char kChars[] = "0123456789abcdef";
  thread_local std::mt19937 rng(std::random_device{}());
  std::string s(proto::kScramblePrefixLength, '0');
  for (char& c : s) c = kChars[rng() % 16];
  return s;
}

}  // namespace

int64_t NowSeconds() {
  return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
}

// The braces fill SharedSecrets by position, so the calls must stay in the order of its fields:
// swapping two would compile and mix up the secrets. They also run left to right, so the first bad
// setting in that order is the one reported.
SharedSecrets LoadSharedSecrets(const std::string& settingsFile) {
  Settings s = Settings::Load(settingsFile);
  if (!s.Problems().empty()) throw std::runtime_error(s.Problems().front());
  auto get = [&](std::string_view key, size_t len) {
    if (!s.Has(key)) throw std::runtime_error("setting " + std::string(key) + " missing in " + settingsFile);
    std::string v = s.Get(key);
    if (v.size() != len)
      throw std::runtime_error("setting " + std::string(key) + " must be " + std::to_string(len) + " characters");
    return v;
  };
  return {get(proto::kTimeTokenSetting, proto::kTimeTokenLength),
          get(proto::kUserQueryTokenSetting, proto::kUserQueryTokenLength),
          get(proto::kUserFormTokenSetting, proto::kUserFormTokenLength),
          get(proto::kTimeKeySetting, proto::kTimeKeyLength),
          get(proto::kScoreSuffixSetting, proto::kScoreSuffixLength)};
}

// Members are initialised in the order they are declared, and limiter reads its rate and burst
// from config, so config has to stay above it.
struct GameServer::Impl {
  ServerConfig config;
  SharedSecrets secrets;
  StoreAddress address;
  std::unique_ptr<WriteQueue> writes;
  std::unique_ptr<StorePool> reads;
  RateLimiter limiter;
  httplib::Server http;
  // SQLite only: checkpoints off the writer's thread, twice a second.
  std::unique_ptr<Store> checkpointStore;
  // Started only for SQLite; otherwise it stays unjoinable, which the destructor checks. It uses
  // checkpointStore, so it must be joined before that store is destroyed.
  std::thread checkpointer;
  std::mutex checkpointMutex;
  std::condition_variable checkpointWake;
  bool stopping = false;

  // The flag is set under the mutex so the checkpoint thread cannot miss it between testing the
  // flag and going to sleep. The join comes in the destructor's body, before any member goes away;
  // destroying a thread that is still joinable would end the process.
  ~Impl() {
    {
      std::lock_guard lock(checkpointMutex);
      stopping = true;
    }
    checkpointWake.notify_all();
    if (checkpointer.joinable()) checkpointer.join();
  }

  // The thread gets a connection of its own, since SQLite connections are opened without a mutex
  // here and must not be used by two threads at once. Opening it before the thread starts lets a
  // failure reach the caller of Start as an exception.
  void StartCheckpoints() {
    checkpointStore = OpenStore(address);
    checkpointer = std::thread([this] {
      std::unique_lock lock(checkpointMutex);
      // The wait tests the flag before sleeping, so a stop set while a checkpoint was running ends
      // the loop at once instead of after another 500 ms. The lock is dropped during the
      // checkpoint so the destructor can set the flag meanwhile.
      while (!checkpointWake.wait_for(lock, std::chrono::milliseconds(500), [this] { return stopping; })) {
        lock.unlock();
        checkpointStore->Checkpoint();
        lock.lock();
      }
    });
  }

  Impl(ServerConfig c, SharedSecrets s)
      : config(std::move(c)), secrets(std::move(s)), limiter(config.ratePerSecond, config.rateBurst) {}

  // Runs a write on the queue and waits for its commit. False (and the answer set) on failure.
  bool Write(httplib::Response& res, WriteQueue::Job job) {
    // After a timeout the job can run when the handler has already returned, so jobs must own or
    // share what they use and never refer to the handler's locals.
    auto f = writes->Submit(std::move(job));
    if (f.wait_for(kWriteWait) != std::future_status::ready) {
      t_note = "store: write timed out";
      Answer(res, 503, "busy, try again later");
      return false;
    }
    try {
      // Rethrows here whatever the job failed with. The reason goes to the log note only, and the
      // client gets the same text as on a timeout.
      f.get();
      return true;
    } catch (const std::exception& e) {
      t_note = std::string("store: ") + e.what();
      Answer(res, 503, "busy, try again later");
      return false;
    }
  }

  // An empty result means the 400 answer is already written, so the caller just returns. Query
  // below works the same way.
  static std::optional<proto::Form> Body(const httplib::Request& req, httplib::Response& res) {
    auto form = proto::ParseForm(req.body);
    if (!form) Answer(res, 400, "malformed form");
    return form;
  }

  static std::optional<proto::Form> Query(const httplib::Request& req, httplib::Response& res) {
    auto q = QueryOf(req.target);
    if (!q) Answer(res, 400, "malformed query");
    return q;
  }

  // The token is checked before the form is parsed. A uid is optional, but one that is sent must
  // be valid.
  void Time(const httplib::Request& req, httplib::Response& res) {
    auto q = Query(req, res);
    if (!q) return;
    if (!SameToken(proto::FormValue(*q, "r").value_or(""), secrets.timeToken)) return Answer(res, 403, "forbidden");
    auto form = Body(req, res);
    if (!form) return;
    FieldReader f(*form);
    if (proto::FormValue(*form, "uid")) f.Uid("uid");
    if (f.Error()) return Refuse(res, *f.Error());
    Answer(res, 200, proto::EncodeTimeAnswer(RandomPrefix(), NowSeconds(), secrets.timeKey));
  }

  // Two different tokens share the name p, one in the query and one in the form. Both parts are
  // therefore parsed first, and a malformed form gets 400 even when the query token is wrong.
  void SaveUserData(const httplib::Request& req, httplib::Response& res) {
    auto q = Query(req, res);
    if (!q) return;
    auto form = Body(req, res);
    if (!form) return;
    if (!SameToken(proto::FormValue(*q, "p").value_or(""), secrets.userQueryToken) ||
        !SameToken(proto::FormValue(*form, "p").value_or(""), secrets.userFormToken))
      return Answer(res, 403, "forbidden");
    FieldReader f(*form);
    // The reader gathers errors while the fields are read, so nothing in this struct may be used
    // before f.Error() has been tested below.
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
    std::string ios = f.Text("isIOS", kMaxShort);
    // Exactly "1" counts as iOS; anything else, "true" included, is stored as 0.
    up.isIOS = ios == "1" ? 1 : 0;
    up.nowPlayTime = f.Number("nowPlayTime");
    up.stageNo = f.Number("stageNo");
    up.otherData = f.Text("otherData", kMaxOtherData);
    if (f.Error()) return Refuse(res, *f.Error());
    // Taken before queueing, so the stored time is that of the request and not of a commit that
    // may come seconds later.
    int64_t now = NowSeconds();
    if (Write(res, [up, now](Store& s, RankDeltas&) { qv::server::SaveSnapshot(s, up, now); })) Answer(res, 200, "ok");
  }

  void SaveLog(const httplib::Request& req, httplib::Response& res) {
    auto form = Body(req, res);
    if (!form) return;
    FieldReader f(*form);
    std::string uid = f.Uid("uid");
    std::string type = f.Text("type", kMaxType, true);
    if (f.Error()) return Refuse(res, *f.Error());
    int64_t now = NowSeconds();
    // The qualified name is needed: inside this class a plain SaveLog finds the member function,
    // not the one that writes to the store. SaveRanking below has the same need.
    if (Write(res, [uid, type, now](Store& s, RankDeltas&) { qv::server::SaveLog(s, uid, type, now); }))
      Answer(res, 200, "ok");
  }

  void SaveRanking(const httplib::Request& req, httplib::Response& res) {
    auto form = Body(req, res);
    if (!form) return;
    FieldReader f(*form);
    RankingUpload up;
    up.isEnglish = f.Text("isEnglish", kMaxShort) == "true";
    up.maxCoin = f.Score("maxCoin", secrets.scoreSuffix);
    up.dayProgress = f.Score("dayProgressStage", secrets.scoreSuffix);
    up.maxClearStage = f.Score("maxClearStage", secrets.scoreSuffix);
    // Read for the length check alone; the value is dropped. The same goes for playCount and
    // localTime below.
    f.Text("save", kMaxShort);
    up.uid = f.Uid("userHash");
    up.userName = f.Name("userName");
    up.dev = f.Text("dev", kMaxDev);
    f.Text("playCount", kMaxShort);
    f.Number("localTime");
    up.ver = f.Text("ver", kMaxVer);
    if (f.Error()) return Refuse(res, *f.Error());
    int64_t now = NowSeconds();
    // Shared between handler and job, because the job may still write its verdict after a timeout
    // has ended this function. The handler reads it only when Write returned true, that is, once
    // the job has finished.
    auto verdict = std::make_shared<Verdict>();
    if (!Write(res, [up, now, verdict](Store& s, RankDeltas& d) { *verdict = qv::server::SaveRanking(s, up, now, d); }))
      return;
    if (verdict->flagged) t_note = "flagged: " + verdict->reason;
    // The game only logs the answer; a flagged upload is not announced to its sender.
    Answer(res, 200, "ok");
  }

  void ShowRanking(const httplib::Request& req, httplib::Response& res) {
    auto q = Query(req, res);
    if (!q) return;
    FieldReader f(*q);
    std::string lang = f.Text("lang", kMaxShort);
    std::string isE = f.Text("isE", kMaxShort);
    std::string type = f.Text("type", kMaxShort);
    std::string myID;
    // A missing or empty myID is a visitor without a row of their own; any other value must pass
    // the uid check.
    if (auto id = proto::FormValue(*q, "myID"); id && !id->empty()) myID = f.Uid("myID");
    f.Text("ver", kMaxVer);
    f.Text("isIOS", kMaxShort);
    f.Text("t", kMaxShort);
    if (f.Error()) return Refuse(res, *f.Error());
    RankingPageInput in;
    in.board = BoardOfType(type);
    // lang matters only when isE is empty: isE=false with lang=en gives the page that is not
    // English.
    in.english = isE == "true" || (isE.empty() && lang == "en");
    in.knownPlayer = !myID.empty();
    int64_t now = NowSeconds();
    in.day = DayOf(now);
    BoardView view;
    try {
      auto lease = reads->Acquire();
      try {
        // Today's board is stored under its date, the other boards under day 0, so passing the
        // date for those would find no rows.
        view = ReadBoard(*lease, in.board, in.board == Board::kToday ? in.day : 0, myID);
      } catch (...) {
        // Has to happen before the exception leaves this block and the lease is given back, so the
        // pool learns that the connection failed.
        lease.MarkBroken();
        throw;
      }
    } catch (const std::exception& e) {
      t_note = std::string("store: ") + e.what();
      return Answer(res, 503, "busy, try again later");
    }
    // The input only points at view, so the page must be built while view is still in scope.
    in.view = &view;
    Html(res, RankingPage(in));
  }

  // A malformed query is no error here: it selects the page that is not English.
  static bool English(const httplib::Request& req) {
    auto q = QueryOf(req.target);
    return q && proto::FormValue(*q, "lang").value_or("") == "en";
  }

  // The handlers keep a pointer to this object. It lives on the heap behind GameServer's
  // unique_ptr, so its address stays the same.
  void Routes() {
    using Req = const httplib::Request&;
    using Res = httplib::Response&;
    http.Post(std::string(proto::kTimePath), [this](Req q, Res r) { Time(q, r); });
    http.Post(std::string(proto::kSaveUserDataPath), [this](Req q, Res r) { SaveUserData(q, r); });
    http.Post(std::string(proto::kSaveLogPath), [this](Req q, Res r) { SaveLog(q, r); });
    http.Post(std::string(proto::kSaveRankingPath), [this](Req q, Res r) { SaveRanking(q, r); });
    http.Get(std::string(proto::kShowRankingPath), [this](Req q, Res r) { ShowRanking(q, r); });
    http.Get(std::string(proto::kPrivacyPolicyPath), [](Req q, Res r) { Html(r, PrivacyPolicyPage(English(q))); });
    http.Get(std::string(proto::kKiyakuPath), [](Req q, Res r) { Html(r, KiyakuPage(English(q))); });
    // For load balancers and `./play`: answers without touching the store.
    auto health = [](Req, Res r) { Answer(r, 200, "ok"); };
    http.Get("/quorvane/health", health);
    http.Post("/quorvane/health", health);
  }

  // Called before the port is bound, since the library uses these settings when it creates the
  // socket and starts its threads.
  void Hooks() {
    http.set_tcp_nodelay(true);
    http.set_payload_max_length(kMaxBody);
    http.set_keep_alive_max_count(1000);
    // Zero or a negative count falls back to 8 threads.
    int threads = config.threads > 0 ? config.threads : 8;
    // The library takes ownership of the pool returned here and deletes it when serving ends.
    http.new_task_queue = [threads] { return new httplib::ThreadPool(static_cast<size_t>(threads)); };
    // Runs for every request before routing, health checks included. The note is cleared first
    // because threads are reused, and an old reason would otherwise show up in the log line of a
    // refused request.
    http.set_pre_routing_handler([this](const httplib::Request& req, httplib::Response& res) {
      t_note.clear();
      if (!limiter.Allow(req.remote_addr)) {
        Answer(res, 429, "too many requests");
        return httplib::Server::HandlerResponse::Handled;
      }
      return httplib::Server::HandlerResponse::Unhandled;
    });
    // The library calls this for every status from 400 up, also for answers the handlers wrote
    // themselves. Testing for an empty body keeps those: a handler's 403 "forbidden" stays, while
    // an unknown path arrives with an empty 404 and gets "not found".
    http.set_error_handler([](const httplib::Request&, httplib::Response& res) {
      // Bodies over the limit are a bad request of the client like any other oversize field.
      if (res.status == 413) return Answer(res, 400, "body too large");
      if (res.body.empty()) {
        if (res.status == 404) return Answer(res, 404, "not found");
        if (res.status == 405) return Answer(res, 405, "method not allowed");
        if (res.status == 400) return Answer(res, 400, "bad request");
        if (res.status >= 500) return Answer(res, res.status, "server error");
      }
    });
    // Catches what a handler let escape. The message goes to the log only; the client sees a
    // general text.
    http.set_exception_handler([](const httplib::Request&, httplib::Response& res, std::exception_ptr ep) {
      try {
        if (ep) std::rethrow_exception(ep);
      } catch (const std::exception& e) {
        t_note = std::string("error: ") + e.what();
      } catch (...) {
        t_note = "error";
      }
      Answer(res, 500, "server error");
    });
    if (!config.quiet)
      http.set_logger([](const httplib::Request& req, const httplib::Response& res) {
        // Runs on the thread that handled the request, which is why t_note still belongs to it.
        std::fprintf(stdout, "%s %s %s %d%s%s\n", req.remote_addr.c_str(), req.method.c_str(), req.path.c_str(),
                     res.status, t_note.empty() ? "" : " ", t_note.c_str());
        std::fflush(stdout);
      });
  }
};

GameServer::GameServer(ServerConfig config, SharedSecrets secrets)
    : m(std::make_unique<Impl>(std::move(config), std::move(secrets))) {}

// Defined here because Impl is incomplete in the header and unique_ptr needs the full type to
// delete it.
GameServer::~GameServer() = default;

// Call once, before Run. The stores are opened before the port is bound, so no request is accepted
// until they are ready.
int GameServer::Start() {
  m->address = ParseStoreAddress(m->config.db, m->config.dataDir);
  if (!m->address.postgres) {
    // Empty when the path is a bare file name; there is no folder to create then. A folder that
    // already exists keeps its permissions.
    std::filesystem::path dir = std::filesystem::path(m->address.target).parent_path();
    // A folder the server makes holds only its database: private to the server's user.
    if (!dir.empty() && !std::filesystem::exists(dir)) {
      std::filesystem::create_directories(dir);
      std::filesystem::permissions(dir, std::filesystem::perms::owner_all, std::filesystem::perm_options::replace);
    }
  }
  // Must be set before the copy below and before any store is opened, since each connection picks
  // its checkpoint mode on opening. With it on, commits do not checkpoint by themselves and the
  // thread has to do it.
  m->address.backgroundCheckpoint = !m->address.postgres;
  StoreAddress address = m->address;
  if (!address.postgres) m->StartCheckpoints();
  m->writes = std::make_unique<WriteQueue>(OpenStore(address));
  m->reads = std::make_unique<StorePool>([address] { return OpenStore(address); });
  m->Routes();
  m->Hooks();
  // Both ways of binding end in one number: with port 8086 free this is 8086, with it taken -1,
  // which throws below.
  int port = m->config.port == 0 ? m->http.bind_to_any_port(m->config.host)
                                 : (m->http.bind_to_port(m->config.host, m->config.port) ? m->config.port : -1);
  if (port <= 0) throw std::runtime_error("cannot listen on " + m->config.host + ":" + std::to_string(m->config.port));
  return port;
}

// Needs the port bound by Start and blocks the calling thread while serving.
bool GameServer::Run() { return m->http.listen_after_bind(); }

void GameServer::Stop() { m->http.stop(); }

}  // namespace qv::server
