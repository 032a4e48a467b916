// The endpoint's reading thread and its queue.
#include "platform/osc/osc_endpoint.h"

#include <chrono>
#include <utility>

#include "platform/osc/osc_packet.h"

namespace rv3 {

namespace {

// How often the reader looks at its stop flag while no packet comes.
constexpr int kStopCheckMs = 20;

}  // namespace

std::unique_ptr<OscEndpoint> OscEndpoint::Open(const std::string& address, int port, std::string& error,
                                               std::size_t capacity) {
  auto socket = UdpSocket::Open(address, port, error);
  if (!socket) return nullptr;
  // The constructor is private, so the endpoint is built with new rather than make_unique.
  return std::unique_ptr<OscEndpoint>(new OscEndpoint(std::move(socket), capacity));
}

// reader_ is declared last, so the thread starts only once the socket, queue and stop flag it
// reads have been built.
OscEndpoint::OscEndpoint(std::unique_ptr<UdpSocket> socket, std::size_t capacity)
    : socket_(std::move(socket)), capacity_(capacity), reader_([this] { Read(); }) {}

OscEndpoint::~OscEndpoint() {
  stop_ = true;
  // Joining here, before the members are destroyed, keeps the reader from using a socket or queue
  // that is gone.
  reader_.join();
}

void OscEndpoint::Read() {
  while (!stop_) {
    auto datagram = socket_->Receive(kStopCheckMs);
    if (!datagram) continue;
    OscArrival arrival;
    arrival.Message.Arrival = std::chrono::steady_clock::now();
    // ReadOscPacket may fail without a reason; the generic one ensures that every refused arrival
    // has a non-empty Refusal.
    if (!ReadOscPacket(datagram->Bytes.data(), datagram->Bytes.size(), arrival.Message, arrival.Refusal) &&
        arrival.Refusal.empty())
      arrival.Refusal = "not an OSC message";
    // The sender is copied even for refusals, so that a refused packet can still be traced or
    // answered.
    arrival.Message.SenderHost = datagram->SenderHost;
    arrival.Message.SenderPort = datagram->SenderPort;
    std::lock_guard lock(mutex_);
    // A full queue drops the new arrival and keeps the older ones, remembering only the count and
    // the last sender.
    if (queue_.size() >= capacity_) {
      ++overflow_.Dropped;
      overflow_.LastSenderHost = datagram->SenderHost;
      overflow_.LastSenderPort = datagram->SenderPort;
      continue;
    }
    queue_.push_back(std::move(arrival));
  }
}

std::vector<OscArrival> OscEndpoint::Take(OscOverflow& overflow) {
  std::lock_guard lock(mutex_);
  std::vector<OscArrival> taken(std::make_move_iterator(queue_.begin()),
                                std::make_move_iterator(queue_.end()));
  queue_.clear();
  // Taking the overflow also resets it, so each report counts only the drops since the previous
  // Take.
  overflow = std::exchange(overflow_, {});
  return taken;
}

bool OscEndpoint::Send(const std::string& host, int port, const std::vector<unsigned char>& packet) {
  return socket_->SendTo(host, port, packet.data(), packet.size());
}

}  // namespace rv3
