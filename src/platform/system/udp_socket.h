// A UDP socket bound to one numeric IPv4 address (127.0.0.1 unless the user
// chose another), for the OSC input: datagrams in with their sender, and
// datagrams out. POSIX only (udp_socket_posix.cpp); what the datagrams hold
// is left to platform/osc.
#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace rv3 {

struct Datagram {
  std::vector<unsigned char> Bytes;
  std::string SenderHost;  // numeric, "127.0.0.1"
  int SenderPort = 0;
};

class UdpSocket {
 public:
  // Bound to `address` and `port` (0: a free port); null with `error` set
  // when the address is no numeric IPv4 address or cannot be bound.
  static std::unique_ptr<UdpSocket> Open(const std::string& address, int port, std::string& error);
  ~UdpSocket();
  UdpSocket(const UdpSocket&) = delete;
  UdpSocket& operator=(const UdpSocket&) = delete;

  int Port() const { return port_; }
  // The next datagram, waiting at most `timeoutMs`; nothing on timeout.
  std::optional<Datagram> Receive(int timeoutMs);
  // Sends to a numeric IPv4 host or a host name; false when it could not.
  bool SendTo(const std::string& host, int port, const void* bytes, std::size_t size);

 private:
  UdpSocket(int fd, int port) : fd_(fd), port_(port) {}
  int fd_;
  int port_;
};

}  // namespace rv3
