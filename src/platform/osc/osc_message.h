// One OSC message as rv3 reads it: its address, its type tags and each
// argument's number, who sent it and when it arrived. Read from a packet by
// osc_packet.h; what the address means is left to src/live.
#pragma once

#include <chrono>
#include <string>
#include <vector>

namespace rv3 {

struct OscMessage {
  std::string Path;             // "/rv3/param/clear_colour_red"
  std::string Types;            // one tag per argument: "f", "if", ...
  std::vector<double> Numbers;  // each argument's number (i, h, f, d; 0 for others)
  std::string SenderHost;       // numeric address, "127.0.0.1"
  int SenderPort = 0;
  std::chrono::steady_clock::time_point Arrival{};
};

}  // namespace rv3
