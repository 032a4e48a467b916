// The exceptions that carry the engine's three ways out of an operation.
#pragma once

#include <stdexcept>
#include <string>

namespace rv3 {

// Thrown by FatalStop once the program has been shut down: nothing after the
// failed step runs; the application's loop catches it and ends.
struct FatalStopped : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// A value out of its range while a frame is evaluated or drawn: the main loop
// abandons the frame and goes on with the next one.
struct RangeError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// A data-file line that is not what its place asks for. what() names the file,
// the line number and the offending text.
struct ConversionError : std::runtime_error {
  ConversionError(std::string file, int line, std::string text, const std::string& problem)
      : std::runtime_error(file + ", line " + std::to_string(line) + ": '" + text + "' " + problem),
        File(std::move(file)),
        Line(line),
        Text(std::move(text)) {}
  std::string File;
  int Line;
  std::string Text;
};

}  // namespace rv3
