// Flushing written files through to the disk, so that a save survives a power
// cut: the file's bytes before it is renamed over the old one, and the
// folder's entry after the rename.
#pragma once

#include <cstdio>
#include <string>

namespace rv3 {

// Flushes `file`'s buffer and the file itself to the disk. Returns 0, or the
// error code (errno) of the failed step.
int FlushFileToDisk(std::FILE* file);

// Flushes the folder that holds `path` to the disk, so that a name just
// renamed there keeps pointing at the new file. Returns 0 or the error code.
int FlushFolderToDisk(const std::string& path);

}  // namespace rv3
