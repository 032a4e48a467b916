// rv3 --render-frame N T FILE.png [--size WxH] [--bits 16|32] [--from MS
// [--fps F]]: the frame that the show of sequence N draws at running time T,
// rendered in a hidden window and written as a PNG picture of the whole back
// buffer.
#pragma once

#include <string>
#include <vector>

#include "app/program/command_line.h"

namespace rv3 {

// 0 when the picture was written; 1 after a data, device or file error (its
// message on standard error); 130 when Ctrl+C stopped it (no file written).
int RunRenderFrame(const std::vector<std::string>& args, const RenderFrameRequest& request);

}  // namespace rv3
