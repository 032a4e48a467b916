// Where an author command (--dump-frame, --render-frame, --export) keeps its
// log: never in debug.txt, which a show or tweak session on the same folder
// may be writing, but in a file of its own beside it. Runs of one command at
// the same time (an export in pieces) each hold a different file.
#pragma once

#include <filesystem>
#include <string>

namespace rv3 {

// The name of the log of `command` ("render-frame") beside `sessionLog`; `n`
// counts from 1: debug-render-frame.txt, debug-render-frame-2.txt ...
std::filesystem::path AuthorLogName(const std::filesystem::path& sessionLog, const std::string& command,
                                    int n);

// Claims the first of those files that no running process holds, and holds
// it until this process ends; the path, or an empty one when none can be
// opened (the command then runs without a log).
std::filesystem::path ClaimAuthorLog(const std::filesystem::path& sessionLog, const std::string& command);

enum class FileHold { kHeld, kHeldElsewhere, kCannotOpen };
// Opens `file` (creating it, keeping what it holds) and marks it as held by
// this process until the process ends, unless another process holds it.
FileHold HoldFileForProcess(const std::filesystem::path& file);

}  // namespace rv3
