// Requests to the game's server and what rides on them: the polled form POST, the server
// clock, reachability and its error dialog, the score and clock-answer texts, and the device
// description sent with uploads.
#include <memory>

#include "battle/com.h"
#include "online/protocol.h"
#include "platform/log.h"
#include "platform/net/http_client.h"

namespace qv {

namespace {

constexpr float kCheckInterval = 0.25f;          // seconds between completion checks
constexpr int kMaxChecks = 20;                   // the 20th check (5 s after sending) is the last
constexpr int64_t kBogusTimeLimit = 1632550010;  // answers at or before this are not trusted

// One request being watched by LoadServer's checks.
struct ServerCall {
  HttpRequestRef request;
  std::string path;  // for the log (the query may hold tokens, so never the whole address)
  std::function<void(const std::string&)> callBack;
  Action callBackError;
  int checks = 0;
  bool held = false;  // the last check found it waiting out the start hold
};

std::string PathOf(const std::string& url) {
  size_t scheme = url.find("://");
  size_t slash = url.find('/', scheme == std::string::npos ? 0 : scheme + 3);
  std::string p = slash == std::string::npos ? "/" : url.substr(slash);
  return p.substr(0, p.find('?'));
}

void Check(Com* com, const std::shared_ptr<ServerCall>& call) {
  const HttpRequest* r = call->request.get();
  // The 20 checks run from the moment the request is sent: one made while the start hold
  // keeps requests back gets its whole 5 s once it goes out. The first check that sees it
  // sent stands for the sending, so the 20th comes 5.0 to 5.25 s after it.
  const bool sentSinceLastCheck = call->held && r && !r->held;
  call->held = r && r->held;
  if (call->held || (sentSinceLastCheck && !r->isDone)) {
    com->SetTimeout([com, call] { Check(com, call); }, kCheckInterval);
    return;
  }
  ++call->checks;
  if (!r || (r->isDone && !r->error.empty())) {
    LogLine("server " + call->path + ": " + (r ? r->error : std::string("no HTTP transport")));
    if (call->callBackError) call->callBackError();
    return;
  }
  if (r->isDone) {
    if (call->callBack) call->callBack(r->text);
    return;
  }
  if (call->checks < kMaxChecks) {
    com->SetTimeout([com, call] { Check(com, call); }, kCheckInterval);
    return;
  }
  // Abandoned: nobody hears of it again; the transfer itself runs to its end.
  LogLine("server " + call->path + ": no answer within 5 s");
}

}  // namespace

std::string Com::ServerURL(std::string_view path) const {
  std::string base = _settings.Get(protocol::kServerSetting);
  while (!base.empty() && base.back() == '/') base.pop_back();
  return base + std::string(path);
}

void Com::LoadServer(const std::string& url, const std::vector<std::string>& formArray,
                     std::function<void(const std::string&)> callBack, Action callBackError) {
  protocol::Form form;
  for (size_t i = 0; i + 1 < formArray.size(); i += 2) form.emplace_back(formArray[i], formArray[i + 1]);
  if (formArray.size() % 2) LogLine("LoadServer: a form name without a value was left out: " + formArray.back());
  auto call = std::make_shared<ServerCall>();
  call->path = PathOf(url);
  call->callBack = std::move(callBack);
  call->callBackError = std::move(callBackError);
  // Without a transport the first check reports the failure, as a refused connection would.
  if (HttpClient* http = engine().http) call->request = http->Post(url, protocol::EncodeForm(form));
  SetTimeout([this, call] { Check(this, call); }, kCheckInterval);
}

void Com::LoadServerTime(std::function<void(int64_t)> callBack) {
  if (!callBack) return;
  AskServerTime([this, callBack](std::optional<int64_t> t) { callBack(t ? *t : GetUnixTime()); });
}

void Com::AskServerTime(std::function<void(std::optional<int64_t>)> callBack) {
  if (!IsNetOk()) {
    callBack(std::nullopt);
    return;
  }
  using protocol::UrlEncode;
  std::string url = ServerURL(protocol::kTimePath) + "?r=" + UrlEncode(_settings.Get(protocol::kTimeTokenSetting)) +
                    "&t=" + std::to_string(GetUnixTime()) + "&v=" + UrlEncode(GetAppVersion()) +
                    "&lang=" + UrlEncode(Application_systemLanguage()) + "&isIOS=" + (IsIOS() ? "True" : "False");
  LoadServer(
      url, {std::string(_uid_str), LoadLocal(_uid_str)},
      [this, callBack](const std::string& s) {
        if (s.find("<html>") != std::string::npos || s.find("<!DOCTYPE html ") != std::string::npos) {
          LogLine("LoadServerTime: the server answered a web page; using the device clock");
          callBack(std::nullopt);
          return;
        }
        std::optional<int64_t> t = protocol::ParseDecimal(Decrypt(s));
        if (!t) {
          LogLine("LoadServerTime: the answer is not a time; ignored");
          return;
        }
        callBack(*t <= kBogusTimeLimit ? std::nullopt : t);
      },
      [callBack] { callBack(std::nullopt); });
}

bool Com::IsNetOk() {
  HttpClient* http = engine().http;
  return http && http->InternetReachable();
}

void Com::ShowNetWorkError() {
  SE_error();
  SetActive(_CanvasTab, false);
  ShowDialog(
      _isE ? "You are not connected to the internet. Please try again in a place with a good signal."
           : "インターネットにつながっていないようです。。電波の良い場所でアクセスしてください。",
      [this] {
        SetActive(_CanvasTab, true);
        if (_state == "game") ShowGame();
        SE_btn_cancel();
      },
      "", 0.4f, -1, /*isForceFront=*/true);
}

std::string Com::Encrypt(std::string_view s) {
  return protocol::ScrambleScore(GetUID(static_cast<int>(protocol::kScramblePrefixLength)), s,
                                 _settings.Get(protocol::kScoreSuffixSetting));
}

std::string Com::Decrypt(std::string_view s) {
  std::optional<std::string> d = protocol::DecryptTimeAnswer(s, _settings.Get(protocol::kTimeKeySetting));
  return d ? *d : std::string{};
}

std::string Com::GetDeviceInfo() {
  const DeviceFacts& d = engine().facts.device;
  return d.type + "|" + d.name + "|" + d.model + "|" + d.os;
}

}  // namespace qv
