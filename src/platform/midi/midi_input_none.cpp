// The MIDI input of a build without MIDI (Windows, the browser): nothing is
// ever opened, and --midi is answered with kMidiNotBuilt before this is made.
#include <chrono>

#include "platform/midi/midi_input.h"

namespace rv3::midi {

struct MidiInput::Backend {
  std::string state = "MIDI: not in this build";
};

bool MidiBuilt() { return false; }

double SteadySeconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

MidiInput::MidiInput(std::string) : backend_(std::make_unique<Backend>()) {}
MidiInput::~MidiInput() = default;
void MidiInput::Keep(double) {}
void MidiInput::Take(std::vector<MidiMessage>& out) { out.clear(); }
bool MidiInput::Connected() const { return false; }
const std::string& MidiInput::StateLine() const { return backend_->state; }
size_t MidiInput::Dropped() const { return 0; }

}  // namespace rv3::midi
