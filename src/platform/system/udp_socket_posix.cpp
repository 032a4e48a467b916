// The UDP socket on POSIX sockets.
#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>

#include "platform/system/udp_socket.h"

namespace rv3 {

// Checks the port range and the address before any socket exists, so a bad argument leaves no
// descriptor open; the object then owns the descriptor and its destructor closes it.
std::unique_ptr<UdpSocket> UdpSocket::Open(const std::string& address, int port, std::string& error) {
  sockaddr_in where{};
  where.sin_family = AF_INET;
  where.sin_port = htons(static_cast<uint16_t>(port));
  // inet_pton returns 1 only for a numeric IPv4 address, so a host name such as "localhost" is
  // rejected here.
  if (port < 0 || port > 65535 || inet_pton(AF_INET, address.c_str(), &where.sin_addr) != 1) {
    error = "'" + address + ":" + std::to_string(port) + "' is no IPv4 address and port";
    return nullptr;
  }
  const int fd = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
  if (fd < 0 || bind(fd, reinterpret_cast<sockaddr*>(&where), sizeof where) != 0) {
    // The message reads errno before close below, which could change it.
    error = "cannot listen on " + address + ":" + std::to_string(port) + ": " + std::strerror(errno);
    if (fd >= 0) close(fd);
    return nullptr;
  }
  // With port 0 the system picks a free port; getsockname reads back the one it chose, which
  // Port() reports.
  socklen_t length = sizeof where;
  getsockname(fd, reinterpret_cast<sockaddr*>(&where), &length);
  return std::unique_ptr<UdpSocket>(new UdpSocket(fd, ntohs(where.sin_port)));
}

UdpSocket::~UdpSocket() { close(fd_); }

std::optional<Datagram> UdpSocket::Receive(int timeoutMs) {
  pollfd waiting{fd_, POLLIN, 0};
  // A timeout and a poll error both give nothing.
  if (poll(&waiting, 1, timeoutMs) <= 0) return std::nullopt;
  Datagram d;
  // 65536 bytes hold any UDP payload, so nothing is cut off; the buffer shrinks to the received
  // length afterwards.
  d.Bytes.resize(65536);
  sockaddr_in from{};
  socklen_t length = sizeof from;
  const ssize_t n =
      recvfrom(fd_, d.Bytes.data(), d.Bytes.size(), 0, reinterpret_cast<sockaddr*>(&from), &length);
  if (n < 0) return std::nullopt;
  d.Bytes.resize(static_cast<std::size_t>(n));
  char host[INET_ADDRSTRLEN] = {};
  inet_ntop(AF_INET, &from.sin_addr, host, sizeof host);
  d.SenderHost = host;
  d.SenderPort = ntohs(from.sin_port);
  return d;
}

bool UdpSocket::SendTo(const std::string& host, int port, const void* bytes, std::size_t size) {
  addrinfo hints{};
  hints.ai_family = AF_INET;
  hints.ai_socktype = SOCK_DGRAM;
  addrinfo* found = nullptr;
  // Unlike Open, host names are resolved here; only the first IPv4 result is used.
  if (getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &found) != 0 || !found) return false;
  const ssize_t sent = sendto(fd_, bytes, size, 0, found->ai_addr, found->ai_addrlen);
  freeaddrinfo(found);
  // A partial send counts as failure.
  return sent == static_cast<ssize_t>(size);
}

}  // namespace rv3
