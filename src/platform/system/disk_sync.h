// Flushing written files through to the disk, so that a save survives a power
// cut: the file's bytes before it is renamed over the old one, and the
// folder's entry after the rename; and the replacement of a file by a new
// text that leaves either the old file or the new one. The flushes and the
// rename have one source file per system (disk_sync_posix.cpp,
// disk_sync_windows.cpp).
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

namespace rv3 {

// Flushes `file`'s buffer and the file itself to the disk. Returns 0, or the
// error code (errno) of the failed step.
int FlushFileToDisk(std::FILE* file);

// Renames `from` over `to`, replacing the file that was there in one step.
// Returns 0 or the error code.
int RenameOver(const std::string& from, const std::string& to);

// Flushes the folder that holds `path` to the disk, so that a name just
// renamed there keeps pointing at the new file. Returns 0 or the error code.
int FlushFolderToDisk(const std::string& path);

// Writes `text` to `path` whole or not at all: into a file beside it first
// (flushed to the disk), renamed over `path`, then the folder flushed. A
// failure leaves the old file as it was. Returns 0 or the error code.
int ReplaceFileWhole(const std::string& path, std::string_view text);

}  // namespace rv3
