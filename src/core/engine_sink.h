// Where the subsystems report: a line for the log, and the fatal stop that
// shows a message, shuts the program down and never returns.
#pragma once

#include <string>

namespace rv3 {

class EngineSink {
 public:
  virtual void LogLine(const std::string& text) = 0;
  // Logs, shows the message, shuts down, then throws FatalStopped.
  [[noreturn]] virtual void FatalStop(const std::string& message) = 0;

 protected:
  ~EngineSink() = default;
};

}  // namespace rv3
