// Exact names first, then numbers, then parts of names.
#include "platform/midi/midi_port_choice.h"

#include <charconv>

namespace rv3::midi {

std::optional<size_t> ChooseMidiPort(const std::vector<std::string>& ports, const std::string& wanted,
                                     const std::string& ownClient) {
  // Own ports begin with ownClient and a colon; an empty ownClient marks none.
  auto own = [&](const std::string& port) {
    return !ownClient.empty() && port.rfind(ownClient + ":", 0) == 0;
  };
  for (size_t i = 0; i < ports.size(); ++i)
    if (!own(ports[i]) && (wanted.empty() || ports[i] == wanted)) return i;
  size_t index = 0;
  // Only a string that parses whole as a number is an index: "2x" or one too large for size_t goes
  // on to the name search, and an own port at that index gives no port rather than another.
  auto [end, ec] = std::from_chars(wanted.data(), wanted.data() + wanted.size(), index);
  if (!wanted.empty() && ec == std::errc() && end == wanted.data() + wanted.size())
    return index < ports.size() && !own(ports[index]) ? std::optional(index) : std::nullopt;
  for (size_t i = 0; i < ports.size(); ++i)
    if (!own(ports[i]) && ports[i].find(wanted) != std::string::npos) return i;
  return std::nullopt;
}

}  // namespace rv3::midi
