// The queue between the MIDI thread and the main loop, and the choice of a
// port by --midi's PORT.
#include "platform/midi/midi_queue.h"

#include <gtest/gtest.h>

#include <thread>

#include "platform/midi/midi_port_choice.h"

namespace rv3::midi {
namespace {

// Builds a three-byte message whose Time is n and whose data bytes hold n's low and high 7-bit
// parts, so n=200 gives 72 and 1; the tests check order through Time.
MidiMessage Numbered(int n) {
  MidiMessage m;
  m.Bytes = {0xB0, uint8_t(n % 128), uint8_t(n / 128 % 128)};
  m.Size = 3;
  m.Time = n;
  return m;
}

TEST(MidiQueue, HandsOverInOrderAndCountsWhatDidNotFit) {
  MidiQueue queue(3);
  // With room for 3, messages 0, 1 and 2 are kept, while 3 and 4 are refused and counted by
  // Dropped.
  for (int n = 0; n < 5; ++n) queue.Push(Numbered(n));
  std::vector<MidiMessage> taken;
  queue.TakeAll(taken);
  ASSERT_EQ(taken.size(), 3u);
  for (int n = 0; n < 3; ++n) EXPECT_EQ(taken[size_t(n)].Time, n);
  EXPECT_EQ(queue.Dropped(), 2u);
  EXPECT_TRUE(queue.Push(Numbered(9))) << "room again once taken";
  queue.TakeAll(taken);
  ASSERT_EQ(taken.size(), 1u);
  // TakeAll replaces the vector's contents instead of appending, so the leftover message from the
  // last take is gone.
  queue.TakeAll(taken);
  EXPECT_TRUE(taken.empty()) << "a second take finds nothing";
}

TEST(MidiQueue, NothingLostBetweenTwoThreadsWithinItsCapacity) {
  MidiQueue queue(100000);
  std::thread sender([&] {
    for (int n = 0; n < 50000; ++n) queue.Push(Numbered(n));
  });
  std::vector<MidiMessage> all, batch;
  // The capacity of 100000 exceeds the 50000 pushes, so no push can be refused and each Time must
  // equal its index.
  while (all.size() < 50000) {
    queue.TakeAll(batch);
    all.insert(all.end(), batch.begin(), batch.end());
  }
  sender.join();
  for (size_t n = 0; n < all.size(); ++n) ASSERT_EQ(all[n].Time, double(n));
  EXPECT_EQ(queue.Dropped(), 0u);
}

TEST(ChooseMidiPort, FirstByNumberByNameOrPartNeverItsOwn) {
  const std::vector<std::string> ports = {"rv3:midi in", "Midi Through:Midi Through Port-0 14:0",
                                          "nanoKONTROL2:nanoKONTROL2 MIDI 1 20:0", "system:midi_capture_1"};
  struct {
    const char* wanted;
    std::optional<size_t> port;
  } cases[] = {
      {"", 1},  // the first that is not rv3's own
      {"2", 2},
      {"0", std::nullopt},  // rv3's own
      {"9", std::nullopt},
      {"system:midi_capture_1", 3},
      {"nanoKONTROL2", 2},  // part of a name: ALSA's numbers change
      {"Launchpad", std::nullopt},
  };
  // Indices point into ports; index 0 belongs to the "rv3" client and is never chosen, even by
  // number.
  for (const auto& c : cases) EXPECT_EQ(ChooseMidiPort(ports, c.wanted, "rv3"), c.port) << c.wanted;
  EXPECT_EQ(ChooseMidiPort({}, "", "rv3"), std::nullopt);
}

}  // namespace
}  // namespace rv3::midi
