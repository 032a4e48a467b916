// rv3 --dump-frame N T: loads data/ from the working folder (textures are
// only counted), and prints every entry of sequence N as the main loop
// evaluates it at running time T ms: "entry E drawn" (or "entry E not drawn
// (its window is A to B ms)" for an entry outside its window at T), then
// "Name value" per field of the frame record in record order. Warnings about
// numbers that point at nothing go to standard error. Meant for authors
// checking presets.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

namespace rv3 {

// `args` are N and T, optionally preceded by "--dump-frame". Returns 0 after
// printing, 1 on a data error or a time past the show's end (its message on
// `err`), 2 on bad arguments.
// A range error prints "entry E range error" and ends the listing, as it
// ends the frame.
int RunDumpFrame(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
int RunDumpFrame(const std::vector<std::string>& args);

// The message for a running time past the end of show `seq`, which lasts
// `length` ms; the show's last frame is at `length` itself.
std::string PastTheEndText(int seq, uint32_t time, uint32_t length);

}  // namespace rv3
