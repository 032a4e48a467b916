// Reading and writing OSC packets with liblo.
#include "platform/osc/osc_packet.h"

#include <lo/lo.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace rv3 {

namespace {

struct MessageFree {
  void operator()(lo_message m) const { lo_message_free(m); }
};
using Message = std::unique_ptr<std::remove_pointer_t<lo_message>, MessageFree>;

std::vector<unsigned char> Serialised(lo_message m, const std::string& path) {
  std::size_t size = 0;
  void* data = lo_message_serialise(m, path.c_str(), nullptr, &size);
  std::vector<unsigned char> bytes(static_cast<unsigned char*>(data),
                                   static_cast<unsigned char*>(data) + size);
  std::free(data);
  return bytes;
}

}  // namespace

bool ReadOscPacket(const unsigned char* bytes, std::size_t size, OscMessage& message, std::string& why) {
  if (size >= 8 && std::string(reinterpret_cast<const char*>(bytes), 8) == std::string("#bundle\0", 8)) {
    why = "a bundle (send plain messages)";
    return false;
  }
  // liblo reads from a buffer it may not write; it takes a non-const pointer.
  std::vector<unsigned char> copy(bytes, bytes + size);
  int result = 0;
  Message m(lo_message_deserialise(copy.data(), copy.size(), &result));
  // The path is the packet's first string; liblo checked it ends inside.
  if (!m || result != 0) {
    why = "not an OSC message";
    return false;
  }
  message.Path = reinterpret_cast<const char*>(copy.data());
  message.Types = lo_message_get_types(m.get());
  message.Numbers.assign(message.Types.size(), 0.0);
  lo_arg** args = lo_message_get_argv(m.get());
  // liblo's arguments lie on 4-byte boundaries, short of its union's 8: each
  // is copied out rather than read through the union.
  const auto read = [&](std::size_t i, auto value) {
    std::memcpy(&value, args[i], sizeof value);
    return static_cast<double>(value);
  };
  for (std::size_t i = 0; i < message.Types.size(); ++i) {
    switch (message.Types[i]) {
      case LO_INT32:
        message.Numbers[i] = read(i, int32_t{});
        break;
      case LO_INT64:
        message.Numbers[i] = read(i, int64_t{});
        break;
      case LO_FLOAT:
        message.Numbers[i] = read(i, float{});
        break;
      case LO_DOUBLE:
        message.Numbers[i] = read(i, double{});
        break;
      default:
        break;
    }
  }
  return true;
}

std::vector<unsigned char> OscPacket(const std::string& path, const std::vector<double>& numbers) {
  Message m(lo_message_new());
  for (double n : numbers) lo_message_add_float(m.get(), static_cast<float>(n));
  return Serialised(m.get(), path);
}

std::vector<unsigned char> OscTextPacket(const std::string& path, const std::string& text) {
  Message m(lo_message_new());
  lo_message_add_string(m.get(), text.c_str());
  return Serialised(m.get(), path);
}

}  // namespace rv3
