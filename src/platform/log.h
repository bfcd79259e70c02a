// The debug log: one line per call, no levels, no behaviour attached.
// Lines go to stderr by default; a test or the driver may install a sink to capture them.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace qv {

void LogLine(std::string_view line);

// Replaces where lines go; an empty function restores stderr. Returns the previous sink.
using LogSink = std::function<void(std::string_view)>;
LogSink SetLogSink(LogSink sink);

}  // namespace qv
