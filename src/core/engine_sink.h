// Where the subsystems report: a line for the log, and the fatal stop that
// shows a message, shuts the program down and never returns.
#pragma once

#include <cstdlib>
#include <string>

namespace rv3 {

class EngineSink {
 public:
  virtual void LogLine(const std::string& text) = 0;
  // A line the author should see even without reading the log: a warning
  // about the data, or the cause of a stop. Logged like any other line; a
  // sink may also show it elsewhere.
  virtual void LogNotice(const std::string& text) { LogLine(text); }
  // Logs, shows the message, shuts down, then throws FatalStopped.
  [[noreturn]] virtual void FatalStop(const std::string& message) = 0;
  // The same for a stop whose cause is known (the file, line and what was
  // wrong there): the cause is logged before the stop and shown with its
  // message. An empty cause is a plain FatalStop.
  [[noreturn]] virtual void FatalStopFor(const std::string& cause, const std::string& message) {
    if (!cause.empty()) LogNotice(cause);
    FatalStop(message);
    std::abort();  // FatalStop never returns; the compiler cannot see that through the virtual call
  }

 protected:
  ~EngineSink() = default;
};

}  // namespace rv3
