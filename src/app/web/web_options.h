// The page address's choices: ?seq=N&loop=1&music=0&bits=16&stats=1&live=0 as
// the command line's --seq, --loop, --music, --bits, --stats and --live off
// (the show without its recording); t=MS the running time to start at;
// still=1 to draw the frame at t and hold it; show=PATH another show folder
// beside the page.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "app/program/command_line.h"

namespace rv3 {

struct WebOptions {
  StartOptions Start;
  uint32_t StartTime = 0;
  bool Still = false;
  std::string ShowFolder = "show";
  std::string Error;  // not empty: the address is not understood
};

// `query` is the address's search part, with or without its '?'. Names the
// player does not know are left to the page.
WebOptions ParseWebOptions(std::string_view query);

// A held frame is silent: no music, whatever the address or the page's
// music switch says.
inline bool MusicMayPlay(const WebOptions& o) { return !o.Still; }

}  // namespace rv3
