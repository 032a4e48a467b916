// OSC packets read into OscMessage and written from a path and numbers, on
// liblo's own (de)serialiser; liblo's headers stay in this folder. Sockets
// and threads are left to osc_endpoint.h.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "platform/osc/osc_message.h"

namespace rv3 {

// Reads one message from a packet; false with `why` set ("not an OSC
// message", "a bundle", ...) when the packet is malformed or not read.
bool ReadOscPacket(const unsigned char* bytes, std::size_t size, OscMessage& message, std::string& why);

// A packet of one message: `path` with the numbers as 32-bit floats ("f"
// each), or with a string argument when `text` is given.
std::vector<unsigned char> OscPacket(const std::string& path, const std::vector<double>& numbers);
std::vector<unsigned char> OscTextPacket(const std::string& path, const std::string& text);

}  // namespace rv3
