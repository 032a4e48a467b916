// Which log a run writes: a show or tweak session writes debug.txt, an
// author command (--dump-frame, --render-frame, --export) a file of its own
// beside it (debug-export.txt), so that it never touches a session's log.
// Runs at the same time on one folder each hold a different file: the
// second session takes debug-2.txt, the second export debug-export-2.txt.
#pragma once

#include <filesystem>
#include <string>

namespace rv3 {

// The name of the log of `command` ("render-frame"; empty for the session's
// own) beside `sessionLog`; `n` counts from 1: debug.txt, debug-2.txt ... or
// debug-render-frame.txt, debug-render-frame-2.txt ...
std::filesystem::path LogFileName(const std::filesystem::path& sessionLog, const std::string& command, int n);

// Claims the first of those files that no running process holds, and holds
// it until this process ends; the path, or an empty one when none can be
// opened (the run then goes on without a log).
std::filesystem::path ClaimLogFile(const std::filesystem::path& sessionLog, const std::string& command);

}  // namespace rv3
