// An engine sink for tests: it keeps the log lines and the fatal stops; a
// fatal stop throws FatalStopped as the engine's does, so nothing after the
// failed step runs. What the engine writes is left to the code under test.
#pragma once

#include <string>
#include <vector>

#include "core/engine_sink.h"
#include "core/errors.h"

namespace rv3::testing {

class RecordingSink final : public EngineSink {
 public:
  void LogLine(const std::string& text) override { lines.push_back(text); }
  [[noreturn]] void FatalStop(const std::string& message) override {
    stops.push_back(message);
    throw FatalStopped(message);
  }

  // The lines that start with `prefix`.
  std::vector<std::string> Starting(const std::string& prefix) const {
    std::vector<std::string> out;
    for (const std::string& l : lines)
      if (l.rfind(prefix, 0) == 0) out.push_back(l);
    return out;
  }

  std::vector<std::string> lines;
  std::vector<std::string> stops;  // the fatal-stop messages, in order
};

}  // namespace rv3::testing
