// A plain TCP connection to the server under test, for what an HTTP client library would not
// send: partial headers, endless chunked bodies, pipelined requests, raw bytes in a path.
#pragma once

#include <chrono>
#include <string>
#include <string_view>
#include <vector>

namespace qv::server::harness {

class RawConnection {
 public:
  explicit RawConnection(int port);  // connected, or !Ok()
  ~RawConnection();
  RawConnection(const RawConnection&) = delete;
  RawConnection& operator=(const RawConnection&) = delete;

  bool Ok() const { return m_fd >= 0; }
  // False once the server has closed or reset the connection.
  bool Send(std::string_view bytes);
  // Reads until `count` whole answers (by Content-Length) arrived, the server closed, or the
  // time ran out; returns the answers' status lines' codes and bodies. `headFirst`: the first
  // answer is that of a HEAD request (its Content-Length announces a body it does not carry).
  struct Answer {
    int status = 0;
    std::string head, body;
  };
  std::vector<Answer> Read(size_t count, std::chrono::milliseconds timeout = std::chrono::seconds(5),
                           bool headFirst = false);
  // True when the server closes the connection within the time.
  bool ClosedWithin(std::chrono::milliseconds timeout);

 private:
  int m_fd = -1;
  std::string m_in;
};

// Resident memory of a process in KiB (VmRSS), 0 when unknown.
long ResidentKiB(int pid);

}  // namespace qv::server::harness
