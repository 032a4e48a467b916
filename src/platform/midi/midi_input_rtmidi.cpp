// MIDI input through RtMidi on JACK or the ALSA sequencer. A JACK server is
// looked for first with a short-lived client of JACK's own library (which
// also says when the server stops); RtMidi's thread only stamps a message
// and queues it.
#include <jack/jack.h>
#include <rtmidi/RtMidi.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <mutex>

#include "platform/midi/midi_input.h"
#include "platform/midi/midi_port_choice.h"
#include "platform/midi/midi_queue.h"

namespace rv3::midi {
namespace {

constexpr const char* kClientName = "rv3";
constexpr const char* kPortName = "midi in";
constexpr const char* kAlsaSequencer = "/dev/snd/seq";
constexpr size_t kQueueCapacity = 4096;  // over a second of a busy controller
constexpr double kLookEvery = 1.0;       // seconds between looks at the ports
// A stamp from RtMidi's deltas further than this from the arrival is not believed.
constexpr double kMostStampDrift = 0.1;

void Quiet(const char*) {}

}  // namespace

// A client of the JACK server that stays open while rv3 reads MIDI from
// JACK, so that the server's stop is seen.
struct JackWatch {
  jack_client_t* client = nullptr;
  std::atomic<bool> stopped{false};

  static void OnShutdown(void* self) { static_cast<JackWatch*>(self)->stopped = true; }

  // True when a JACK server answers.
  bool Open() {
    jack_set_error_function(Quiet);
    jack_set_info_function(Quiet);
    jack_status_t status{};
    client = jack_client_open("rv3-watch", jack_options_t(JackNoStartServer | JackUseExactName), &status);
    if (!client) return false;
    stopped = false;
    jack_on_shutdown(client, OnShutdown, this);
    if (jack_activate(client) != 0) {
      Close();
      return false;
    }
    return true;
  }
  void Close() {
    if (client) jack_client_close(client);
    client = nullptr;
  }
  ~JackWatch() { Close(); }
};

bool MidiBuilt() { return true; }

double SteadySeconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

struct MidiInput::Backend {
  std::string wanted;
  std::string opened;  // the port's name while open, else the one that went away
  bool open = false;
  std::unique_ptr<RtMidiIn> in;
  JackWatch jack;
  bool onJack = false;
  bool serverStopped = false;  // until a MIDI system answers again
  double nextLook = 0.0;
  std::string state = "MIDI: starting";
  MidiQueue queue{kQueueCapacity};
  double lastStamp = 0.0;  // RtMidi's thread only
  std::mutex errorLock;
  std::string error;  // RtMidi's last complaint, from any thread

  // RtMidi's thread stops before the queue it fills goes.
  ~Backend() { in.reset(); }

  static void Received(double delta, std::vector<unsigned char>* bytes, void* self) {
    static_cast<Backend*>(self)->Stamp(delta, *bytes);
  }
  static void Complained(RtMidiError::Type, const std::string& text, void* self) {
    Backend& b = *static_cast<Backend*>(self);
    std::lock_guard hold(b.errorLock);
    b.error = text;
  }

  // RtMidi gives the time since the previous message, from the MIDI system's
  // own stamps where it has them; the first message, or a stamp that drifted,
  // takes the arrival time.
  void Stamp(double delta, const std::vector<unsigned char>& bytes) {
    const double now = SteadySeconds();
    double t = lastStamp + delta;
    if (t > now || t < now - kMostStampDrift) t = now;
    lastStamp = t;
    MidiMessage m;
    m.Size = uint32_t(bytes.size());
    for (size_t i = 0; i < bytes.size() && i < m.Bytes.size(); ++i) m.Bytes[i] = bytes[i];
    m.Time = t;
    queue.Push(m);
  }

  std::string System() const { return onJack ? "JACK" : "ALSA"; }

  void Drop() {
    in.reset();
    jack.Close();
    open = false;
  }

  // A client on JACK when a server answers, else on the ALSA sequencer
  // (where its device is: ALSA's library would complain on standard error
  // at every look).
  bool Connect() {
    onJack = jack.Open();
    if (!onJack && !std::filesystem::exists(kAlsaSequencer)) return false;
    try {
      in = std::make_unique<RtMidiIn>(onJack ? RtMidi::UNIX_JACK : RtMidi::LINUX_ALSA, kClientName,
                                      unsigned(kQueueCapacity));
    } catch (const RtMidiError&) {
      Drop();
      return false;
    }
    in->setErrorCallback(Complained, this);
    in->ignoreTypes(true, false, true);  // clock in; system exclusive and active sensing out
    in->setCallback(Received, this);
    return true;
  }

  std::vector<std::string> Ports() {
    std::vector<std::string> names;
    const unsigned count = in->getPortCount();
    for (unsigned i = 0; i < count; ++i) names.push_back(in->getPortName(i));
    return names;
  }

  void Look() {
    if (onJack && jack.stopped) {
      Drop();
      serverStopped = true;
    }
    if (!in && !Connect()) {
      state = serverStopped ? "MIDI: the JACK server stopped; " + Waiting()
                            : "MIDI: no JACK server and no ALSA sequencer; looking again every second";
      return;
    }
    serverStopped = false;
    const std::vector<std::string> ports = Ports();
    if (open) {
      for (const std::string& p : ports)
        if (p == opened) return;
      in->closePort();
      open = false;
      state = "MIDI: " + opened + " is gone; waiting for it to come back";
    }
    const std::optional<size_t> port = ChooseMidiPort(ports, opened.empty() ? wanted : opened, kClientName);
    if (!port) {
      if (opened.empty()) state = "MIDI: " + Waiting();
      return;
    }
    {
      std::lock_guard hold(errorLock);
      error.clear();
    }
    in->openPort(unsigned(*port), kPortName);
    std::lock_guard hold(errorLock);
    if (!error.empty() || !in->isPortOpen()) {
      state = "MIDI: cannot open " + ports[*port] + ": " + error;
      return;
    }
    open = true;
    opened = ports[*port];
    state = "MIDI: in from " + opened + " (" + System() + ")";
  }

  std::string Waiting() const {
    if (!opened.empty()) return "waiting for " + opened + " to come back";
    return wanted.empty() ? "waiting for a MIDI port" : "waiting for a MIDI port \"" + wanted + "\"";
  }
};

MidiInput::MidiInput(std::string wanted) : backend_(std::make_unique<Backend>()) {
  backend_->wanted = std::move(wanted);
}
MidiInput::~MidiInput() = default;

void MidiInput::Keep(double now) {
  Backend& b = *backend_;
  if (now < b.nextLook) return;
  b.nextLook = now + kLookEvery;
  b.Look();
}

void MidiInput::Take(std::vector<MidiMessage>& out) { backend_->queue.TakeAll(out); }
bool MidiInput::Connected() const { return backend_->open; }
const std::string& MidiInput::StateLine() const { return backend_->state; }
size_t MidiInput::Dropped() const { return backend_->queue.Dropped(); }

}  // namespace rv3::midi
