// OSC over loopback driving a show run on the recording device: a parameter
// message overrides the value every drawn entry shows, /rv3/clear gives back
// the frame as specified byte for byte, and an address that edits a working
// preset is refused without effect.
#include <gtest/gtest.h>
#include <lo/lo.h>

#include <chrono>
#include <string>
#include <thread>

#include "live/live_osc.h"
#include "support/show_control_fixture.h"

namespace rv3::testing {
namespace {

class ShowOscTest : public ShowControlTest {
 protected:
  ShowOscTest() {
    std::string error;
    endpoint = OscEndpoint::Open("127.0.0.1", 0, error);
    EXPECT_TRUE(endpoint) << error;
    live = std::make_unique<LiveOsc>(*endpoint, control, form.Show, form.Clock, log);
    rv3 = lo_address_new("127.0.0.1", std::to_string(endpoint->Port()).c_str());
  }
  ~ShowOscTest() override { lo_address_free(rv3); }
  uint64_t Handled() const {
    uint64_t n = live->Applied();
    for (uint64_t r : live->Refusals()) n += r;
    return n;
  }
  // Sends one message and turns the main loop until it was handled.
  void SendAndTurn(const char* path, lo_message m) {
    const uint64_t target = Handled() + 1;
    lo_send_message(rv3, path, m);
    lo_message_free(m);
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    while (Handled() < target && std::chrono::steady_clock::now() < giveUp) {
      live->Poll();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_EQ(Handled(), target) << path;
  }
  static lo_message Float(float value) {
    lo_message m = lo_message_new();
    lo_message_add_float(m, value);
    return m;
  }

  std::unique_ptr<OscEndpoint> endpoint;
  std::unique_ptr<LiveOsc> live;
  lo_address rv3 = nullptr;
};

TEST_F(ShowOscTest, AParameterMessageOverridesEveryDrawnEntryUntilCleared) {
  const std::string specified = FrameAt(500);
  SendAndTurn("/rv3/param/param_0", Float(6));
  EXPECT_EQ(RedsAt(500), std::vector<int>(2, 6));
  EXPECT_EQ(RedsAt(700), std::vector<int>(2, 6));

  lo_message preset = lo_message_new();
  lo_message_add_int32(preset, 1);
  SendAndTurn("/rv3/preset", preset);
  EXPECT_EQ(live->Refusals()[int(OscRefusal::NotApplied)], 1u);
  EXPECT_EQ(RedsAt(700), std::vector<int>(2, 6));

  SendAndTurn("/rv3/clear", lo_message_new());
  EXPECT_FALSE(form.Overrides.Any());
  EXPECT_EQ(FrameAt(500), specified);
}

}  // namespace
}  // namespace rv3::testing
