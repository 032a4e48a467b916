// rv3 --export N OUT [...]: the show rendered headless at a steady clock,
// frame i at running time from + i * 1000 / fps (rounded to the millisecond),
// each frame drawn by the main loop as live; the frames and the show's music
// written to OUT by an encoder thread beside the renderer.
#pragma once

#include <string>
#include <vector>

#include "app/program/command_line.h"

namespace rv3 {

// The running time of frame `index` of an export starting at `from`.
uint32_t ExportFrameTime(uint32_t from, int fps, long long index);
// How many frames an export from `from` to `to` has: those before `to`.
long long ExportFrameCount(uint32_t from, uint32_t to, int fps);

// 0 when OUT is complete; 1 after an error (one message on standard error,
// nothing left behind); 130 when stopped by Ctrl+C (nothing left behind).
int RunExport(const std::vector<std::string>& args, const ExportRequest& request);

}  // namespace rv3
