// Which MIDI port `--midi [PORT]` means among the ports on offer: pure, so
// that the choice is tested without a MIDI system.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace rv3::midi {

// An empty `wanted` takes the first port; a number takes the port of that
// index; a name takes the port of exactly that name, else the first whose
// name contains it (ALSA appends client and port numbers that change from
// one plugging to the next). Ports of rv3's own client are never taken.
std::optional<size_t> ChooseMidiPort(const std::vector<std::string>& ports, const std::string& wanted,
                                     const std::string& ownClient);

}  // namespace rv3::midi
