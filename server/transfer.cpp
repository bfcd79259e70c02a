#include "server/transfer.h"

#include <sodium.h>

#include <condition_variable>
#include <memory>
#include <mutex>

#include "server/fields.h"
#include "server/rate_limit.h"
#include "server/server.h"

namespace qv::server {

namespace proto = qv::protocol;

namespace {

// Password hashes at once: each takes crypto_pwhash's interactive memory (64 MiB).
constexpr int kMaxHashes = 2;

class HashGate {
 public:
  // Waits for a free place; returns how many hashes run with this one's (itself included).
  int Enter(bool* waited) {
    std::unique_lock lock(m_mutex);
    *waited = m_running >= kMaxHashes;
    m_free.wait(lock, [this] { return m_running < kMaxHashes; });
    return ++m_running;
  }
  void Leave() {
    {
      std::lock_guard lock(m_mutex);
      --m_running;
    }
    m_free.notify_one();
  }

 private:
  std::mutex m_mutex;
  std::condition_variable m_free;
  int m_running = 0;
};

HashGate g_hashing;

// One hash's place for the scope. The request's log line tells how many ran at once when it
// began and whether it had to wait for a place.
class HashSlot {
 public:
  explicit HashSlot(Response& res) {
    bool waited = false;
    const int running = g_hashing.Enter(&waited);
    res.note = "pwhash: " + std::to_string(running) + " at once" + (waited ? " after a wait" : "");
  }
  ~HashSlot() { g_hashing.Leave(); }
  HashSlot(const HashSlot&) = delete;
  HashSlot& operator=(const HashSlot&) = delete;
};

bool IsLowerHex(std::string_view s) {
  return s.size() == proto::kTransferHexLength && s.find_first_not_of("0123456789abcdef") == std::string_view::npos;
}

bool IsBase64(std::string_view s) {
  return !s.empty() && s.size() <= proto::kMaxTransferData &&
         s.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/=") ==
             std::string_view::npos;
}

struct Asked {
  std::string id, auth, data;
};

// The form's id and auth (and data when `withData`); false with a 400 answered.
bool ReadForm(const Request& req, Response& res, bool withData, Asked* a) {
  auto form = FormBody(req, res);
  if (!form) return false;
  a->id = proto::FormValue(*form, "id").value_or("");
  a->auth = proto::FormValue(*form, "auth").value_or("");
  if (!IsLowerHex(a->id) || !IsLowerHex(a->auth)) {
    res.Text(400, "bad id or auth");
    return false;
  }
  if (withData) {
    a->data = proto::FormValue(*form, "data").value_or("");
    if (!IsBase64(a->data)) {
      res.Text(400, "bad data");
      return false;
    }
  }
  return true;
}

void Issue(Service& sv, RateLimiter& limit, const Request& req, Response& res) {
  if (!limit.Allow(req.remoteAddr)) return res.Text(429, "too many requests");
  Asked a;
  if (!ReadForm(req, res, true, &a)) return;
  char verifier[crypto_pwhash_STRBYTES];
  {
    HashSlot slot(res);
    if (crypto_pwhash_str(verifier, a.auth.data(), a.auth.size(), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                          crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0) {
      res.note = "pwhash: out of memory";
      return res.Text(503, "busy");
    }
  }
  const int64_t now = NowSeconds();
  auto taken = std::make_shared<bool>(false);
  std::string v = verifier;
  if (!sv.Write(res, [a, v, now, taken](Store& s, RankDeltas&) {
        s.Run(Stmt::kPurgeTransfers, {now});
        *taken = s.Run(Stmt::kInsertTransfer, {a.id, v, a.data, now, now + proto::kTransferLifeSeconds}).empty();
      }))
    return;
  if (*taken) return res.Text(409, "code in use");
  res.Text(200, "ok");
}

void Restore(Service& sv, RateLimiter& limit, const Request& req, Response& res) {
  if (!limit.Allow(req.remoteAddr)) return res.Text(429, "too many requests");
  Asked a;
  if (!ReadForm(req, res, false, &a)) return;
  const int64_t now = NowSeconds();
  // One attempt is taken before the password is checked, so that no number of requests at once
  // checks more than five passwords of one code.
  auto verifier = std::make_shared<std::string>();
  auto state = std::make_shared<std::vector<Row>>();
  if (!sv.Write(res, [a, now, verifier, state](Store& s, RankDeltas&) {
        auto rows = s.Run(Stmt::kTryTransfer, {a.id, now, int64_t{proto::kTransferMaxWrongPasswords}});
        if (!rows.empty()) *verifier = rows[0].Text(0);
        else *state = s.Run(Stmt::kGetTransfer, {a.id});
      }))
    return;
  if (verifier->empty()) {
    if (state->empty()) return res.Text(404, "unknown code");
    const Row& r = (*state)[0];
    if (r.Int(0) != 0) return res.Text(410, "code already used");
    if (r.Int(1) <= now) return res.Text(410, "code expired");
    return res.Text(403, "too many wrong passwords");
  }
  bool right = false;
  {
    HashSlot slot(res);
    right = crypto_pwhash_str_verify(verifier->c_str(), a.auth.data(), a.auth.size()) == 0;
  }
  if (!right) return res.Text(403, "wrong password");
  auto data = std::make_shared<std::string>();
  if (!sv.Write(res, [a, data](Store& s, RankDeltas&) {
        auto rows = s.Run(Stmt::kUseTransfer, {a.id});
        if (!rows.empty()) *data = rows[0].Text(0);
      }))
    return;
  if (data->empty()) return res.Text(410, "code already used");
  res.Text(200, *data);
}

}  // namespace

void AddTransferRoutes(Router& router, Service& sv) {
  if (sodium_init() < 0) throw std::runtime_error("libsodium cannot start");
  // Per address, besides the server's general limit: a password check is dear.
  auto limit = std::make_shared<RateLimiter>(1.0 / 3, 30);
  router.Post(proto::kTransferIssuePath, [&sv, limit](const Request& q, Response& r) { Issue(sv, *limit, q, r); });
  router.Post(proto::kTransferRestorePath, [&sv, limit](const Request& q, Response& r) { Restore(sv, *limit, q, r); });
}

}  // namespace qv::server
