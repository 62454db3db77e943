#include "runtime/audio_out.h"
#include "tests/kit/guest_kit.h"

#include <chrono>
#include <cstdio>
#include <thread>
#include <vector>

namespace {

// Under wine there may or may not be a wave device: either way the run goes
// on, and what each way promises holds.
TEST(AudioOutWin32, WaveOutputOpensOrFailsCleanly) {
  std::vector<int16_t> f(736 * 2, 0);
  host_audio_push(f.data(), 736);  // opens the device, which may take its time
  auto t0 = std::chrono::steady_clock::now();
  for (int i = 0; i < 59; ++i) host_audio_push(f.data(), 736);
  auto spent = std::chrono::steady_clock::now() - t0;
  std::printf("wave output %s\n", host_audio_ok() ? "open" : "unavailable: playing silently");
  // Nothing waits for the device: 59 frames (almost a second of sound) go in
  // at once, long before a push that waited for playback could have returned,
  // with room to spare on a loaded machine.
  EXPECT_LT(spent, std::chrono::milliseconds(500));
  if (!host_audio_ok()) {
    EXPECT_NE(read_file("tarecomp.log").find("audio: no wave output"), std::string::npos);
    EXPECT_EQ(host_audio_queued(), 0);
    host_audio_push(f.data(), 736);  // silent from then on, without a second try
    EXPECT_FALSE(host_audio_ok());
    return;
  }
  // Open: the frames the device was behind for were dropped, the rest queued,
  // and the device plays them out in about their length.
  int queued = host_audio_queued();
  EXPECT_GE(queued, 1);
  EXPECT_LE(queued, kAudioMaxQueued);
  for (int i = 0; i < 300 && host_audio_queued() > 0; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_EQ(host_audio_queued(), 0);
}

}  // namespace
