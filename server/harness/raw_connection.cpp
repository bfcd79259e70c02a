/*
 * Talks to a server on the loopback address with hand-made bytes and splits what comes back into
 * answers. Bytes past the last answer taken stay in m_in, so pipelined answers can be fetched over
 * several Read calls. ClosedWithin reads from the same socket but discards what it gets, so
 * answers still wanted must be read first.
 */
#include "server/harness/raw_connection.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <strings.h>

#include <cstdlib>
#include <fstream>

namespace qv::server::harness {

RawConnection::RawConnection(int port) {
  m_fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_port = htons(static_cast<uint16_t>(port));
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (m_fd >= 0 && connect(m_fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
    close(m_fd);
    m_fd = -1;
  }
  // Without Nagle's delay, small pieces such as half a header go out when they are sent.
  int one = 1;
  if (m_fd >= 0) setsockopt(m_fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
}

RawConnection::~RawConnection() {
  if (m_fd >= 0) close(m_fd);
}

// send may take part of the bytes, hence the loop. MSG_NOSIGNAL turns a closed connection into an
// error; otherwise SIGPIPE would end the test process.
bool RawConnection::Send(std::string_view bytes) {
  while (!bytes.empty()) {
    ssize_t n = send(m_fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
    if (n <= 0) return false;
    bytes.remove_prefix(static_cast<size_t>(n));
  }
  return true;
}

// Each turn tries to cut one whole answer from m_in and waits for more bytes when it cannot. On a
// timeout or close the result holds fewer than count answers.
std::vector<RawConnection::Answer> RawConnection::Read(size_t count, std::chrono::milliseconds timeout,
                                                       bool headFirst) {
  std::vector<Answer> out;
  auto until = std::chrono::steady_clock::now() + timeout;
  bool closed = false;
  while (out.size() < count) {
    // Whole answers already buffered.
    size_t end = m_in.find("\r\n\r\n");
    if (end != std::string::npos) {
      std::string head = m_in.substr(0, end);
      size_t length = 0;
      // Starting at the first CRLF skips the status line. The last header line has no CRLF after
      // it in head, so substr is given a huge length and takes the rest.
      for (size_t p = head.find("\r\n"); p != std::string::npos; p = head.find("\r\n", p + 2)) {
        std::string line = head.substr(p + 2, head.find("\r\n", p + 2) - p - 2);
        if (line.size() > 15 && strncasecmp(line.c_str(), "Content-Length:", 15) == 0)
          length = std::strtoul(line.c_str() + 15, nullptr, 10);
      }
      if (headFirst && out.empty()) length = 0;
      if (m_in.size() >= end + 4 + length) {
        Answer a;
        a.head = head;
        // "HTTP/1.1 " is 9 characters long, so the code starts at index 9.
        a.status = head.size() > 12 ? std::atoi(head.c_str() + 9) : 0;
        a.body = m_in.substr(end + 4, length);
        m_in.erase(0, end + 4 + length);
        // An interim 100 Continue is removed from the buffer but does not count as an answer.
        if (a.status != 100) out.push_back(std::move(a));
        continue;
      }
    }
    if (closed) break;
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
    if (left.count() <= 0) break;
    pollfd p{m_fd, POLLIN, 0};
    if (poll(&p, 1, static_cast<int>(left.count())) <= 0) break;
    char buf[65536];
    ssize_t n = recv(m_fd, buf, sizeof buf, 0);
    if (n <= 0) closed = true;
    else m_in.append(buf, static_cast<size_t>(n));
  }
  return out;
}

// Both an orderly end (0) and a reset (-1) count as closed.
bool RawConnection::ClosedWithin(std::chrono::milliseconds timeout) {
  auto until = std::chrono::steady_clock::now() + timeout;
  for (;;) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
    if (left.count() <= 0) return false;
    pollfd p{m_fd, POLLIN, 0};
    if (poll(&p, 1, static_cast<int>(left.count())) <= 0) return false;
    char buf[4096];
    ssize_t n = recv(m_fd, buf, sizeof buf, 0);
    if (n <= 0) return true;
  }
}

long ResidentKiB(int pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(in, line))
    if (line.rfind("VmRSS:", 0) == 0) return std::strtol(line.c_str() + 6, nullptr, 10);
  return 0;
}

}  // namespace qv::server::harness
