// The show's MIDI controls at work: decoded MIDI events go through the
// mappings of data/controls.txt to LiveControl as actions, with soft takeover
// for knobs and faders; MIDI clock goes to the tempo sources; MIDI learn makes
// a mapping from the next control moved and writes the file whole. Headless:
// the tweak window draws its states and the learn's choices; reading MIDI is
// platform/midi's.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/scene_types.h"
#include "live/controls_file.h"
#include "live/soft_takeover.h"
#include "live/tempo_sources.h"
#include "performance/live_control.h"
#include "platform/midi/control_pairs.h"
#include "platform/midi/midi_message.h"
#include "platform/system/file_stamp.h"

namespace rv3 {

// How a controller learned is read: its position, or the steps of an
// endless encoder in one of the two forms.
enum class LearnForm { Absolute, RelativeTwos, RelativeOffset64 };

// One mapping as the tweak window lists it.
struct MappingState {
  std::string Source;    // "cc 7 ch 1"
  std::string Target;    // "base byte clear colour red"
  std::string Takeover;  // "", "held", "turn to 200 (at 13)"
};

class MidiControls {
 public:
  // `borders` outlive this; `file` is the show's mappings file.
  MidiControls(LiveControl& live, TempoSources& tempo, const TScene1ParamBorders& borders,
               std::string file = kControlsFile);

  // Reads the mappings file (again); on an error the mappings stay as they
  // were and the error (file, line and text) is returned and kept as Notice().
  std::string Load();
  // Once a second from the main loop, with SteadySeconds(): reads the file
  // again when someone else changed it, and ends a learn's wait for the low
  // half of a 14-bit pair.
  void Keep(double steadySeconds);

  // One decoded event, at `runningMs` of the show's running time.
  void Handle(const midi::MidiEvent& event, double runningMs);

  // The next control moved is mapped to `target` (read as `form`) instead of
  // doing what it did.
  void Learn(const ControlTarget& target, LearnForm form);
  void CancelLearn();
  bool Learning() const { return learning_.has_value(); }

  const std::vector<ControlMapping>& Mappings() const { return mappings_; }
  std::vector<MappingState> States() const;
  // The last thing to tell: a learn's outcome, a file's error.
  const std::string& Notice() const { return notice_; }

 private:
  struct PendingLearn {
    ControlTarget Target;
    LearnForm Form;
    std::optional<midi::MidiEvent> HighHalf;  // a controller 0-31 moved: waiting to see its low half
  };

  void Apply(size_t index, const midi::MidiEvent& e, std::optional<int> pairValue);
  void FollowValue(size_t index, const midi::MidiEvent& e, std::optional<int> pairValue);
  void Fire(size_t index, const midi::MidiEvent& e, std::optional<int> pairValue);
  bool LearnFrom(const midi::MidiEvent& e);
  void Learned(const MidiSource& source);
  void RememberStamp();

  LiveControl& live_;
  TempoSources& tempo_;
  const TScene1ParamBorders& borders_;
  std::string file_;
  std::vector<ControlMapping> mappings_;
  std::vector<SoftTakeover> takeovers_;  // one per mapping
  std::vector<int> lastValues_;          // one per mapping: the control's last raw value, -1 before any
  std::vector<int> rests_;               // one per mapping: the raw value where it took its parameter over
  midi::ControlPairs pairs_;
  std::optional<PendingLearn> learning_;
  std::string notice_;
  FileStamp stamp_;
  bool fileThere_ = false;
};

}  // namespace rv3
