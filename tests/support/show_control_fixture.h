// A show run on the recording device with its live control: the fixture of
// the show run's live tests (ShowControl directly, and over OSC).
#pragma once

#include <string>
#include <vector>

#include "live/show_control.h"
#include "support/recording_sink.h"
#include "support/show_fixture.h"

namespace rv3::testing {

class ShowControlTest : public ShowTest {
 protected:
  static constexpr int kClearRed = 0;  // "byte param 0", borders 0 to 10

  ShowControlTest() {
    WriteShow(dir, 10000);
    Create();
    Start();
    start = form.Clock.startTime;
    FrameAt(0);  // the first frame also builds the geometry
  }
  ControlOutcome Do(ControlVerb verb, int parameter = -1, double value = 0, double value2 = 0) {
    return control.Apply({verb, parameter, value, value2});
  }
  // The main loop's frame at tick start + `ms`; its device calls.
  std::string FrameAt(uint32_t ms) {
    recorder->ClearCalls();
    host.ticks = start + ms;
    form.MainLoopIdle();
    return recorder->Text();
  }
  // The red of each entry's clear colour in the frame at `ms`.
  std::vector<int> RedsAt(uint32_t ms) {
    FrameAt(ms);
    std::vector<int> reds;
    const auto clears = recorder->CallsNamed("Clear");
    for (size_t i = 1; i < clears.size(); ++i)
      reds.push_back((static_cast<uint32_t>(clears[i].args[2]) >> 16) & 0xFF);
    return reds;
  }

  RecordingSink log;
  ShowControl control{form, log};
  uint32_t start = 0;
};

}  // namespace rv3::testing
