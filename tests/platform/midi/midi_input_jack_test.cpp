// MIDI input end to end on a JACK server of the test's own (JACK's dummy
// driver): a test client sends controls, notes and clock into rv3's input
// port; the sender unplugged and the server stopped are reported, and both
// come back.
#include <gtest/gtest.h>
#include <rtmidi/RtMidi.h>

#include <chrono>
#include <memory>
#include <thread>

#include "platform/midi/midi_decode.h"
#include "platform/midi/midi_input.h"
#include "support/jack_server.h"

namespace rv3::midi {
namespace {

using testing::JackServer;

constexpr const char* kSender = "rv3-test-sender";

class MidiInputOnJack : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(server_.Start()) << "jackd did not start (package jackd2)"; }

  void Plug() {
    sender_ = std::make_unique<RtMidiOut>(RtMidi::UNIX_JACK, kSender);
    sender_->openVirtualPort("out");
  }

  // The device unplugged. RtMidi's JACK output frees its buffers before it
  // closes its client, so the client's process callback may still read them:
  // its port goes first, and a few periods pass before the rest.
  void Unplug() {
    if (!sender_) return;
    sender_->closePort();
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    sender_.reset();
  }
  void TearDown() override { Unplug(); }

  // Keeps the input until `done`; the clock handed to Keep runs a second a
  // turn so that every turn looks at the ports. False after 10 s.
  bool KeepUntil(MidiInput& input, const std::function<bool()>& done) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < until) {
      input.Keep(clock_ += 1.0);
      if (done()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
  }

  // Sends `message` every turn until one arrives: the first may leave before
  // JACK has joined the ports again.
  MidiEvent ResendUntilReceived(MidiInput& input, std::vector<unsigned char> message) {
    MidiEvent received;
    std::vector<MidiMessage> batch;
    KeepUntil(input, [&] {
      sender_->sendMessage(&message);
      input.Take(batch);
      if (batch.empty()) return false;
      received = DecodeMidi(batch.front()).Event;
      return true;
    });
    return received;
  }

  // JACK joins the ports some periods after the input has connected, more
  // under load: a probe (a control the tests do not look at) is sent until
  // one arrives, then the probes still on their way are let through.
  void WaitForTheJoin(MidiInput& input) {
    ResendUntilReceived(input, {0xBF, 119, 0});
    std::vector<MidiMessage> batch;
    int turns = 0;
    KeepUntil(input, [&] {
      input.Take(batch);
      return ++turns >= 10;
    });
  }

  // Sends `messages` and collects as many decoded events.
  std::vector<MidiEvent> SendAndReceive(MidiInput& input,
                                        const std::vector<std::vector<unsigned char>>& messages) {
    for (auto m : messages) sender_->sendMessage(&m);
    std::vector<MidiEvent> events;
    std::vector<MidiMessage> batch;
    KeepUntil(input, [&] {
      input.Take(batch);
      for (const MidiMessage& m : batch) {
        const DecodedMidi d = DecodeMidi(m);
        EXPECT_EQ(d.Error, "") << MidiBytesText(m);
        events.push_back(d.Event);
      }
      return events.size() >= messages.size();
    });
    return events;
  }

  JackServer server_{"rv3-midi-test"};
  std::unique_ptr<RtMidiOut> sender_;
  double clock_ = 0.0;
};

TEST_F(MidiInputOnJack, ReceivesControlsNotesAndClockInOrder) {
  Plug();
  MidiInput input(kSender);
  ASSERT_TRUE(KeepUntil(input, [&] { return input.Connected(); })) << input.StateLine();
  EXPECT_EQ(input.StateLine(), std::string("MIDI: in from ") + kSender + ":out (JACK)");
  WaitForTheJoin(input);
  std::vector<std::vector<unsigned char>> messages = {
      {0xFA}, {0xB0, 7, 100}, {0xB1, 1, 64}, {0xB1, 33, 5}, {0x90, 60, 99}, {0x80, 60, 0}, {0xC2, 4}};
  for (int i = 0; i < 24; ++i) messages.push_back({0xF8});
  messages.push_back({0xFC});
  const double before = SteadySeconds();
  const std::vector<MidiEvent> events = SendAndReceive(input, messages);
  ASSERT_EQ(events.size(), messages.size());
  EXPECT_EQ(events[0].Kind, MidiKind::Start);
  EXPECT_EQ(MidiEventText(events[1]), "cc 7 ch 1 value 100");
  EXPECT_EQ(MidiEventText(events[3]), "cc 33 ch 2 value 5");
  EXPECT_EQ(MidiEventText(events[4]), "note 60 ch 1 velocity 99");
  EXPECT_EQ(events[5].Kind, MidiKind::NoteOff);
  EXPECT_EQ(MidiEventText(events[6]), "program 4 ch 3");
  for (size_t i = 7; i < 31; ++i) EXPECT_EQ(events[i].Kind, MidiKind::Clock);
  EXPECT_EQ(events.back().Kind, MidiKind::Stop);
  for (size_t i = 1; i < events.size(); ++i) EXPECT_GE(events[i].Time, events[i - 1].Time) << i;
  EXPECT_GE(events.front().Time, before - 0.1) << "stamped on SteadySeconds' clock";
  EXPECT_LE(events.back().Time, SteadySeconds());
  EXPECT_EQ(input.Dropped(), 0u);
}

TEST_F(MidiInputOnJack, WaitsForItsPortAndFollowsItsUnplugging) {
  MidiInput input(kSender);
  input.Keep(clock_ += 1.0);
  EXPECT_FALSE(input.Connected());
  EXPECT_EQ(input.StateLine(), std::string("MIDI: waiting for a MIDI port \"") + kSender + "\"");
  Plug();
  ASSERT_TRUE(KeepUntil(input, [&] { return input.Connected(); })) << input.StateLine();
  Unplug();
  ASSERT_TRUE(KeepUntil(input, [&] { return !input.Connected(); }));
  EXPECT_EQ(input.StateLine(), std::string("MIDI: ") + kSender + ":out is gone; waiting for it to come back");
  Plug();
  ASSERT_TRUE(KeepUntil(input, [&] { return input.Connected(); })) << input.StateLine();
  EXPECT_EQ(MidiEventText(ResendUntilReceived(input, {0xB0, 10, 20})), "cc 10 ch 1 value 20");
}

TEST_F(MidiInputOnJack, ServerStoppedIsReportedAndItsReturnReconnects) {
  Plug();
  MidiInput input(kSender);
  ASSERT_TRUE(KeepUntil(input, [&] { return input.Connected(); })) << input.StateLine();
  Unplug();
  server_.Stop();
  ASSERT_TRUE(KeepUntil(input, [&] { return !input.Connected(); }));
  EXPECT_EQ(input.StateLine(),
            std::string("MIDI: the JACK server stopped; waiting for ") + kSender + ":out to come back");
  EXPECT_NE(input.StateLine().find("the JACK server stopped"), std::string::npos) << input.StateLine();
  ASSERT_TRUE(server_.Start());
  Plug();
  ASSERT_TRUE(KeepUntil(input, [&] { return input.Connected(); })) << input.StateLine();
  EXPECT_EQ(MidiEventText(ResendUntilReceived(input, {0x91, 62, 30})), "note 62 ch 2 velocity 30");
}

}  // namespace
}  // namespace rv3::midi
