/*
 * Sends each line to the installed sink, or to stderr with a newline added while the sink is an
 * empty function.
 */
#include "platform/log.h"

#include <cstdio>

namespace qv {
namespace {
LogSink& Sink() {
  static LogSink sink;
  return sink;
}
}  // namespace

void LogLine(std::string_view line) {
  if (auto& s = Sink()) {
    s(line);
    return;
  }
  std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
}

LogSink SetLogSink(LogSink sink) {
  LogSink old = std::move(Sink());
  Sink() = std::move(sink);
  return old;
}

}  // namespace qv
