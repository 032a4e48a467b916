// The OSC endpoint: a socket on one address (127.0.0.1 by default) read on
// a thread of its own into a bounded queue, which the main loop empties on
// its turn; and the packets sent back (replies, echoes). What the messages
// mean and what is done with them is left to src/live.
#pragma once

#include <atomic>
#include <cstddef>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/osc/osc_message.h"
#include "platform/system/udp_socket.h"

namespace rv3 {

// One arrival: a message, or a packet that was no message (Refusal says why).
struct OscArrival {
  OscMessage Message;  // its sender and arrival are set either way
  std::string Refusal;
};

// What the queue dropped since the last Take, when it was full.
struct OscOverflow {
  std::size_t Dropped = 0;
  std::string LastSenderHost;
  int LastSenderPort = 0;
};

class OscEndpoint {
 public:
  // Listens on `address`:`port` (port 0: a free one) and starts reading;
  // null with `error` set when it cannot. At most `capacity` arrivals wait.
  static std::unique_ptr<OscEndpoint> Open(const std::string& address, int port, std::string& error,
                                           std::size_t capacity = 4096);
  ~OscEndpoint();
  OscEndpoint(const OscEndpoint&) = delete;
  OscEndpoint& operator=(const OscEndpoint&) = delete;

  int Port() const { return socket_->Port(); }
  // Everything that arrived since the last call, oldest first (never waits
  // on the network), and what was dropped for want of room.
  std::vector<OscArrival> Take(OscOverflow& overflow);
  // Sends a packet; false when it could not be sent.
  bool Send(const std::string& host, int port, const std::vector<unsigned char>& packet);

 private:
  OscEndpoint(std::unique_ptr<UdpSocket> socket, std::size_t capacity);
  void Read();

  std::unique_ptr<UdpSocket> socket_;
  std::size_t capacity_;
  std::mutex mutex_;
  std::deque<OscArrival> queue_;
  OscOverflow overflow_;
  std::atomic<bool> stop_{false};
  std::thread reader_;
};

}  // namespace rv3
