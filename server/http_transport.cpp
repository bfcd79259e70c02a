/*
 * Moves HTTP requests between sockets and the Serve callback. Accept turns each accepted socket
 * into a Session on its own strand; the Session reads one request, hands it to the worker pool and
 * writes the answer back on the strand before it reads the next. Sessions share the Impl: its
 * limits, its connection count, its stopping flag and the busy count that Stop waits on. Listen
 * must come before Run, which lends the calling thread to the I/O loop until Stop ends it.
 */
#include "server/http_transport.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <boost/asio.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <thread>
#include <vector>

namespace qv::server {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using tcp = asio::ip::tcp;

namespace {

// Headers, a body at the limit and a few pipelined requests fit; nothing a client sends can
// grow a connection's buffer past it.
constexpr size_t kMaxBuffered = 256 * 1024;
// After a refusal the rest of what the client sends is read and dropped for a moment, so that
// the client sees the answer instead of a reset.
constexpr auto kLingerTime = std::chrono::seconds(1);
constexpr size_t kLingerBytes = 1024 * 1024;
// Bounds how long Stop waits for busy to fall to zero; a handler slower than this loses its
// answer.
constexpr auto kStopGrace = std::chrono::seconds(20);

// "/top?lang=en" gives "/top"; without '?' or '#' the search yields npos and the whole target is
// kept.
std::string PathOf(std::string_view target) { return std::string(target.substr(0, target.find_first_of("?#"))); }

// True when the client sent something malformed and still deserves a 400. Beast's HTTP errors
// share one category, which bad_target is used to fetch. The two exceptions only mean that the
// peer closed, between requests or within one; timeouts and socket errors belong to other
// categories, so these all lead to a plain Close.
bool IsParseError(const beast::error_code& ec) {
  return ec.category() == http::make_error_code(http::error::bad_target).category() &&
         ec != http::error::end_of_stream && ec != http::error::partial_message;
}

}  // namespace

// Member order matters: destroying ioc drops pending handlers and with them the last Sessions,
// whose destructors still decrement connections, so the counters must be declared before ioc.
struct HttpTransport::Impl {
  TransportLimits limits;
  Serve serve;
  Log log;
  std::atomic<bool> stopping{false};
  std::atomic<int> busy{0};  // requests read whose answer is not yet written
  std::atomic<size_t> connections{0};
  std::once_flag stopOnce;
  asio::io_context ioc;
  tcp::acceptor acceptor{ioc};
  asio::steady_timer acceptRetry{ioc};
  asio::thread_pool workers;

  Impl(TransportLimits l, Serve s, Log g)
      : limits(l),
        serve(std::move(s)),
        log(std::move(g)),
        ioc(std::max(1, l.ioThreads)),
        workers(static_cast<size_t>(std::max(1, l.workers))) {}

  void Accept();
};

namespace {

// One connection. Each pending handler holds a shared_ptr to the Session, so it lives exactly as
// long as something is outstanding; a path that starts no new operation ends it. Only one read or
// write runs at a time, which lets the members go without a lock.
class Session : public std::enable_shared_from_this<Session> {
 public:
  Session(HttpTransport::Impl& t, tcp::socket socket, std::string remote)
      : m_t(t), m_stream(std::move(socket)), m_buffer(kMaxBuffered), m_remote(std::move(remote)) {
    ++m_t.connections;
  }
  ~Session() { --m_t.connections; }

  // Not part of the constructor, because shared_from_this needs an owning shared_ptr to exist
  // already.
  void Start() {
    asio::dispatch(m_stream.get_executor(), [self = shared_from_this()] { self->ReadHeader(); });
  }

 private:
  void ReadHeader() {
    if (m_t.stopping) return Close();
    // A parser serves a single message, so each request gets a new one. Bytes of a pipelined next
    // request stay in m_buffer and are parsed first.
    m_parser.emplace();
    m_parser->header_limit(static_cast<std::uint32_t>(m_t.limits.maxHeaderBytes));
    m_parser->body_limit(m_t.limits.maxBody);
    // Also the longest a kept-alive connection may wait for its next request.
    m_stream.expires_after(m_t.limits.headerTimeout);
    http::async_read_header(m_stream, m_buffer, *m_parser,
                            [self = shared_from_this()](beast::error_code ec, size_t) { self->OnHeader(ec); });
  }

  void OnHeader(beast::error_code ec) {
    if (ec == http::error::header_limit || ec == http::error::buffer_overflow)
      return Refuse(431, "request headers too large");
    // A Content-Length over the limit is refused before any of the body is read.
    if (ec == http::error::body_limit) return Refuse(413, "body too large");
    if (ec) return IsParseError(ec) ? Refuse(400, "bad request") : Close();
    const auto& h = m_parser->get();
    // With the default limit 100 fields pass and 101 are refused.
    if (static_cast<size_t>(std::distance(h.begin(), h.end())) > m_t.limits.maxHeaderFields)
      return Refuse(431, "request headers too large");
    auto expect = h.find(http::field::expect);
    // Such a client holds its body back until it gets this interim answer. The lambda captures
    // cont because async_write only refers to the message, which must outlive the write.
    if (expect != h.end() && beast::iequals(expect->value(), "100-continue")) {
      auto cont = std::make_shared<http::response<http::empty_body>>(http::status::continue_, h.version());
      m_stream.expires_after(m_t.limits.writeTimeout);
      return http::async_write(m_stream, *cont, [self = shared_from_this(), cont](beast::error_code e, size_t) {
        if (e) return self->Close();
        self->ReadBody();
      });
    }
    ReadBody();
  }

  void ReadBody() {
    m_stream.expires_after(m_t.limits.bodyTimeout);
    http::async_read(m_stream, m_buffer, *m_parser,
                     [self = shared_from_this()](beast::error_code ec, size_t) { self->OnBody(ec); });
  }

  void OnBody(beast::error_code ec) {
    if (ec == http::error::body_limit) return Refuse(413, "body too large");
    if (ec) return IsParseError(ec) ? Refuse(400, "bad request") : Close();
    // Stop may already have found busy at zero, so no new work is handed over from here on.
    if (m_t.stopping) return Close();
    auto msg = m_parser->release();
    auto req = std::make_shared<Request>();
    req->method = std::string(msg.method_string());
    req->target = std::string(msg.target());
    req->path = PathOf(req->target);
    req->remoteAddr = m_remote;
    for (const auto& f : msg) req->headers.emplace_back(std::string(f.name_string()), std::string(f.value()));
    req->body = std::move(msg.body());
    // Write needs these three after msg is gone.
    m_version = msg.version();
    m_keepAlive = msg.keep_alive();
    m_head = msg.method() == http::verb::head;
    // Counted before the post, so that Stop also waits for requests still queued for a worker.
    // Write's completion takes it back.
    ++m_t.busy;
    asio::post(m_t.workers, [self = shared_from_this(), req] {
      auto res = std::make_shared<Response>();
      // Whatever the handler had filled in is discarded; the reason goes to the log through note,
      // and the client sees only the fixed text.
      try {
        self->m_t.serve(*req, *res);
      } catch (const std::exception& e) {
        *res = Response{};
        res->note = std::string("error: ") + e.what();
        res->Text(500, "server error");
      }
      self->m_t.log(*req, *res);
      // Back to the strand: the worker itself must not touch the stream or the session's write
      // state.
      asio::post(self->m_stream.get_executor(), [self, res] { self->Write(*res, self->m_keepAlive, true); });
    });
  }

  // An answer of the transport's own: the request cannot be read on, so the connection closes.
  void Refuse(int status, std::string text) {
    Request req;
    req.remoteAddr = m_remote;
    // Once the header is complete the parsed values serve the log; before that only the raw bytes
    // are there, and m_version keeps the previous request's value or 1.1.
    if (m_parser && m_parser->is_header_done()) {
      req.method = std::string(m_parser->get().method_string());
      req.target = std::string(m_parser->get().target());
      req.path = PathOf(req.target);
      m_version = m_parser->get().version();
    } else {
      RequestLineOf(req);
    }
    Response res;
    res.Text(status, std::move(text));
    m_t.log(req, res);
    // m_head may be left from an earlier request on this connection and would strip the refusal's
    // text.
    m_head = false;
    // Not counted, since busy was never raised for this request.
    Write(res, false, false);
  }

  // For the log of a request Beast refused: method and path from the raw request line, as far as
  // it got.
  void RequestLineOf(Request& req) const {
    auto data = m_buffer.cdata();
    std::string_view raw(static_cast<const char*>(data.data()), std::min<size_t>(data.size(), 4096));
    raw = raw.substr(0, raw.find("\r\n"));
    size_t sp = raw.find(' ');
    // "GET /a?b=1 HTTP/1.1" logs method GET and path /a; without a space the whole line becomes
    // the method.
    req.method = std::string(raw.substr(0, sp));
    if (sp == std::string_view::npos) return;
    std::string_view target = raw.substr(sp + 1);
    req.path = PathOf(target.substr(0, target.find(' ')));
  }

  // Consumes r: its body is moved into m_res, a member because the asynchronous write refers to it
  // until it completes. `counted` says whether this answer holds a place in busy.
  void Write(Response& r, bool keepAlive, bool counted) {
    m_res = {};
    m_res.version(m_version);
    m_res.result(static_cast<unsigned>(r.status));
    m_res.set(http::field::content_type, r.contentType);
    // set replaces, so a name given twice keeps its last value.
    for (auto& [name, value] : r.headers) m_res.set(name, value);
    m_res.body() = std::move(r.body);
    m_res.keep_alive(keepAlive && !m_t.stopping);
    m_res.prepare_payload();
    if (m_head) m_res.body().clear();  // Content-Length stays that of the GET answer
    m_stream.expires_after(m_t.limits.writeTimeout);
    http::async_write(m_stream, m_res, [self = shared_from_this(), counted](beast::error_code ec, size_t) {
      // Also after a failed write, or Stop would wait out its whole grace period.
      if (counted) --self->m_t.busy;
      if (ec) return self->Close();
      // A counted request was read to its end, so closing is enough; after a refusal the client
      // may still be sending.
      if (!self->m_res.keep_alive()) return counted ? self->Close() : self->Linger();
      self->ReadHeader();
    });
  }

  void Close() {
    beast::error_code ec;
    m_stream.socket().shutdown(tcp::socket::shutdown_send, ec);
    m_stream.close();
  }

  void Linger() {
    beast::error_code ec;
    m_stream.socket().shutdown(tcp::socket::shutdown_send, ec);
    // One deadline for the whole drain. Drain does not renew it, so a client trickling bytes
    // cannot stretch it.
    m_stream.expires_after(kLingerTime);
    Drain();
  }

  void Drain() {
    m_stream.async_read_some(asio::buffer(m_drain), [self = shared_from_this()](beast::error_code ec, size_t n) {
      self->m_drained += n;
      if (ec || self->m_drained > kLingerBytes) return self->m_stream.close();
      self->Drain();
    });
  }

  HttpTransport::Impl& m_t;
  beast::tcp_stream m_stream;
  beast::flat_buffer m_buffer;
  std::string m_remote;
  std::optional<http::request_parser<http::string_body>> m_parser;
  http::response<http::string_body> m_res;
  unsigned m_version = 11;
  bool m_keepAlive = false, m_head = false;
  std::array<char, 4096> m_drain{};
  size_t m_drained = 0;
};

}  // namespace

// Keeps one accept outstanding and starts the next from its own handler; returning without doing
// so ends accepting. The new strand becomes the socket's executor, so a Session's handlers never
// overlap even with several I/O threads.
void HttpTransport::Impl::Accept() {
  acceptor.async_accept(asio::make_strand(ioc), [this](beast::error_code ec, tcp::socket socket) {
    if (stopping || ec == asio::error::operation_aborted) return;
    if (ec) {
      // Out of descriptors or a connection reset before it was accepted: try again shortly
      // instead of giving up on accepting.
      acceptRetry.expires_after(std::chrono::milliseconds(50));
      acceptRetry.async_wait([this](beast::error_code e) {
        if (!e) Accept();
      });
      return;
    }
    beast::error_code e;
    auto remote = socket.remote_endpoint(e);
    // Over the limit, or with the peer already gone, the socket is closed as it leaves this
    // handler.
    if (!e && connections < limits.maxConnections) {
      socket.set_option(tcp::no_delay(true), e);
      std::make_shared<Session>(*this, std::move(socket), remote.address().to_string())->Start();
    }
    Accept();
  });
}

HttpTransport::HttpTransport(TransportLimits limits, Serve serve, Log log)
    : m(std::make_unique<Impl>(limits, std::move(serve), std::move(log))) {}

// The join keeps the Impl alive until no handler uses it.
HttpTransport::~HttpTransport() {
  Stop();
  m->workers.join();
}

// Only the first resolved address is bound. With port 0 the system picks one, so the result is
// read back from the socket.
int HttpTransport::Listen(const std::string& host, int port) {
  try {
    tcp::resolver resolver(m->ioc);
    auto results = resolver.resolve(host, std::to_string(port), tcp::resolver::passive);
    if (results.empty()) throw std::runtime_error("no address");
    tcp::endpoint ep = *results.begin();
    m->acceptor.open(ep.protocol());
    m->acceptor.set_option(asio::socket_base::reuse_address(true));
    m->acceptor.bind(ep);
    m->acceptor.listen(m->limits.backlog);
    return m->acceptor.local_endpoint().port();
  } catch (const std::exception& e) {
    throw std::runtime_error("cannot listen on " + host + ":" + std::to_string(port) + ": " + e.what());
  }
}

void HttpTransport::Run() {
  asio::post(m->ioc, [this] { m->Accept(); });
  std::vector<std::thread> io;
  // Starts at 1 because the calling thread is an I/O thread too: ioThreads = 2 adds one.
  for (int i = 1; i < m->limits.ioThreads; ++i) io.emplace_back([this] { m->ioc.run(); });
  m->ioc.run();
  for (auto& t : io) t.join();
  m->workers.join();
}

void HttpTransport::Stop() {
  // Later calls do nothing, and concurrent ones return when the first has finished.
  std::call_once(m->stopOnce, [this] {
    // Set before the wait, so that sessions take no further requests and answers go out without
    // keep-alive.
    m->stopping = true;
    asio::post(m->ioc, [this] {
      beast::error_code ec;
      m->acceptor.close(ec);
      m->acceptRetry.cancel();
    });
    // A request whose body was just read may still be on its way to a worker.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    auto until = std::chrono::steady_clock::now() + kStopGrace;
    while (m->busy > 0 && std::chrono::steady_clock::now() < until)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    // Ends the loops even with idle connections open; answers not written by now are dropped.
    m->ioc.stop();
  });
}

}  // namespace qv::server
