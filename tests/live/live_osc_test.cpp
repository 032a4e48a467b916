// OSC over loopback, with liblo's client: every address reaches the tweak
// session, /rv3/get/... answers the sender, applied changes are echoed to the
// control surface, and every kind of bad input is refused without effect,
// counted and logged once with its sender.
#include "live/live_osc.h"

#include <gtest/gtest.h>
#include <lo/lo.h>

#include <chrono>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <thread>
#include <vector>

#include "live/session_control.h"
#include "support/recording_sink.h"
#include "support/tweak_fixture.h"
#include "support/tweak_session_parts.h"

namespace rv3::testing {
namespace {

// What the control surface received: address and numbers.
struct Received {
  std::string Path;
  std::vector<double> Numbers;
};

class LiveOscTest : public TweakTest {
 protected:
  LiveOscTest() {
    beats.Grid = {120, 0, true};
    form1.Show.ParamBorders[0].Label = "byte clear colour red";
    for (auto& preset : form1.Show.ScenePresets) preset[0].Label = "byte clear colour red";
    form1.Show.ScenePreset = form1.Show.ScenePresets[0];
    session = MakeTweakSession(form1, tweakHost, beats);
    control = std::make_unique<SessionControl>(*session);
    std::string error;
    endpoint = OscEndpoint::Open("127.0.0.1", 0, error);
    EXPECT_TRUE(endpoint) << error;
    surface = lo_server_new_with_proto(nullptr, LO_UDP, nullptr);
    lo_server_add_method(surface, nullptr, nullptr, &LiveOscTest::Collect, this);
    live = std::make_unique<LiveOsc>(*endpoint, *control, form1.Show, form1.Clock, log,
                                     OscTarget{"127.0.0.1", lo_server_get_port(surface)});
    rv3 = lo_address_new("127.0.0.1", std::to_string(endpoint->Port()).c_str());
  }
  ~LiveOscTest() override {
    lo_address_free(rv3);
    lo_server_free(surface);
  }
  static int Collect(const char* path, const char* types, lo_arg** argv, int argc, lo_message, void* self) {
    Received r{path, {}};
    // liblo's arguments lie on 4-byte boundaries, short of its union's
    // alignment: the float is copied out, not read through the union.
    for (int i = 0; i < argc; ++i) {
      float f = 0.0f;
      if (types[i] == 'f') std::memcpy(&f, argv[i], sizeof f);
      r.Numbers.push_back(f);
    }
    static_cast<LiveOscTest*>(self)->received.push_back(r);
    return 0;
  }
  // Sends a message from the surface's own port (so replies come back to it).
  void Send(lo_message m, const char* path) {
    lo_send_message_from(rv3, surface, path, m);
    lo_message_free(m);
  }
  void SendFloats(const char* path, std::vector<float> values) {
    lo_message m = lo_message_new();
    for (float v : values) lo_message_add_float(m, v);
    Send(m, path);
  }
  uint64_t Handled() const {
    uint64_t n = live->Applied();
    for (uint64_t r : live->Refusals()) n += r;
    return n;
  }
  // Turns of the main loop until `count` more messages were handled (or two
  // seconds went by), then what the surface received.
  void Turns(uint64_t count) {
    const uint64_t target = Handled() + count;
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    while (Handled() < target && std::chrono::steady_clock::now() < give_up) {
      live->Poll();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_EQ(Handled(), target);
    while (lo_server_recv_noblock(surface, 50) > 0) {
    }
  }
  TScene1ParamIArray& Working() { return form1.Show.ScenePreset; }

  TimelineBeats beats;
  RecordingSink log;
  std::unique_ptr<TweakSession> session;
  std::unique_ptr<SessionControl> control;
  std::unique_ptr<OscEndpoint> endpoint;
  std::unique_ptr<LiveOsc> live;
  lo_server surface = nullptr;
  lo_address rv3 = nullptr;
  std::vector<Received> received;
};

TEST_F(LiveOscTest, EveryAddressReachesTheSessionAndIsEchoed) {
  SendFloats("/rv3/param/clear_colour_red", {300});  // clamped to 255
  Turns(1);
  EXPECT_EQ(Working()[0].BaseVal, 255);
  lo_message byIndex = lo_message_new();
  lo_message_add_int32(byIndex, 5);
  lo_message_add_float(byIndex, 2.5f);
  Send(byIndex, "/rv3/param");
  SendFloats("/rv3/osc/size", {1.5f, -2});
  Turns(2);
  EXPECT_EQ(Working()[5].BaseVal, 2.5f);
  EXPECT_EQ(Working()[5].Osc1, 1.5f);
  EXPECT_EQ(Working()[5].Osc2, -2.0f);

  lo_message preset = lo_message_new();
  lo_message_add_int32(preset, 2);
  Send(preset, "/rv3/preset");
  Turns(1);
  EXPECT_TRUE(SamePreset(Working(), form1.Show.ScenePresets[2]));

  form1.Clock.runningTime = 1250;
  lo_message morph = lo_message_new();
  lo_message_add_int32(morph, 1);
  lo_message_add_float(morph, 4);
  Send(morph, "/rv3/morph");
  Turns(1);
  ASSERT_TRUE(control->Morph());
  EXPECT_EQ(control->Morph()->StartMs, 1500);

  SendFloats("/rv3/time", {4000});
  lo_message pause = lo_message_new();
  lo_message_add_int32(pause, 1);
  Send(pause, "/rv3/pause");
  SendFloats("/rv3/loop", {2000, 6000});
  SendFloats("/rv3/tempo", {128});
  Turns(4);
  EXPECT_EQ(session->Form().TimeScale.Position, 4000);
  EXPECT_TRUE(form1.View.Paused);
  EXPECT_EQ(form1.View.LoopStart, 2000u);
  EXPECT_EQ(form1.View.LoopEnd, 6000u);
  EXPECT_EQ(session->Music().Beats().Grid.bpm, 128);

  // Each applied change was echoed; a parameter with the value it took.
  ASSERT_GE(received.size(), 8u);
  EXPECT_EQ(received[0].Path, "/rv3/param/clear_colour_red");
  EXPECT_EQ(received[0].Numbers, std::vector<double>{255});
  EXPECT_EQ(received[1].Path, "/rv3/param/size");
  EXPECT_EQ(received[2].Path, "/rv3/osc/size");
  EXPECT_EQ(received.back().Path, "/rv3/tempo");
  EXPECT_EQ(live->Applied(), 9u);
}

TEST_F(LiveOscTest, GetAnswersTheSender) {
  Working()[0].BaseVal = 42;
  form1.Clock.runningTime = 777;
  Send(lo_message_new(), "/rv3/get/clear_colour_red");
  Send(lo_message_new(), "/rv3/get/time");
  const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(2);
  while (received.size() < 2 && std::chrono::steady_clock::now() < give_up) {
    live->Poll();
    lo_server_recv_noblock(surface, 5);
  }
  ASSERT_EQ(received.size(), 2u);
  EXPECT_EQ(received[0].Path, "/rv3/param/clear_colour_red");
  EXPECT_EQ(received[0].Numbers, std::vector<double>{42});
  EXPECT_EQ(received[1].Path, "/rv3/time");
  EXPECT_EQ(received[1].Numbers, std::vector<double>{777});
}

TEST_F(LiveOscTest, BadInputIsRefusedCountedAndLoggedOncePerKindWithItsSender) {
  const auto before = Working();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  SendFloats("/rv3/param/clear_colour_red", {nan});  // not finite
  SendFloats("/rv3/param/clear_colour_red", {std::numeric_limits<float>::infinity()});
  SendFloats("/rv3/param/no_such_thing", {1});  // no such parameter
  SendFloats("/rv3/param", {94, 1});            // no such parameter by index
  SendFloats("/rv3/nothing", {1});              // unknown address
  lo_message text = lo_message_new();
  lo_message_add_string(text, "red");
  Send(text, "/rv3/param/clear_colour_red");          // wrong type
  SendFloats("/rv3/param/clear_colour_red", {1, 2});  // wrong count
  SendFloats("/rv3/preset", {9});                     // no such preset: not applied
  // A packet that is no OSC message, from a socket of its own.
  std::string error;
  auto raw = UdpSocket::Open("127.0.0.1", 0, error);
  ASSERT_TRUE(raw) << error;
  const std::string garbage = "garbage\x01\x02";
  raw->SendTo("127.0.0.1", endpoint->Port(), garbage.data(), garbage.size());
  Turns(9);
  EXPECT_TRUE(SamePreset(Working(), before));
  EXPECT_FALSE(session->Form().History().CanUndo());
  const auto& counts = live->Refusals();
  EXPECT_EQ(counts[int(OscRefusal::NotFinite)], 2u);
  EXPECT_EQ(counts[int(OscRefusal::NoSuchParameter)], 2u);
  EXPECT_EQ(counts[int(OscRefusal::UnknownAddress)], 1u);
  EXPECT_EQ(counts[int(OscRefusal::WrongType)], 2u);
  EXPECT_EQ(counts[int(OscRefusal::NotApplied)], 1u);
  EXPECT_EQ(counts[int(OscRefusal::Malformed)], 1u);
  EXPECT_EQ(live->Applied(), 0u);
  // One log line per kind, naming the sender; nothing echoed.
  const std::string sender = "127.0.0.1:" + std::to_string(lo_server_get_port(surface));
  const auto lines = log.Starting("OSC: refused");
  EXPECT_EQ(lines.size(), 6u);
  for (const std::string& line : lines)
    if (line.find("malformed") == std::string::npos) {
      EXPECT_NE(line.find(sender), std::string::npos) << line;
    }
  EXPECT_EQ(log.Starting("OSC: refused from 127.0.0.1:" + std::to_string(raw->Port()) + ", malformed").size(),
            1u);
  EXPECT_TRUE(received.empty());
}

TEST_F(LiveOscTest, AFloodBeyondTheQueueIsDroppedAndCounted) {
  std::string error;
  auto small = OscEndpoint::Open("127.0.0.1", 0, error, 8);
  ASSERT_TRUE(small) << error;
  LiveOsc floodLive(*small, *control, form1.Show, form1.Clock, log);
  lo_address to = lo_address_new("127.0.0.1", std::to_string(small->Port()).c_str());
  for (int n = 0; n < 40; ++n) lo_send(to, "/rv3/param/clear_colour_red", "f", float(n));
  lo_address_free(to);
  std::this_thread::sleep_for(std::chrono::milliseconds(200));  // the reader drains the socket into the queue
  floodLive.Poll();
  EXPECT_EQ(floodLive.Applied(), 8u);
  EXPECT_EQ(floodLive.Refusals()[int(OscRefusal::Flood)], 32u);
}

TEST(OscTarget, HostAndPortRead) {
  EXPECT_EQ(ReadOscTarget("127.0.0.1:9001")->Port, 9001);
  EXPECT_EQ(ReadOscTarget("localhost:9")->Host, "localhost");
  for (const char* bad : {"9001", ":9001", "host:", "host:0", "host:65536", "host:12x"})
    EXPECT_FALSE(ReadOscTarget(bad)) << bad;
}

}  // namespace
}  // namespace rv3::testing
