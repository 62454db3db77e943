#include "runtime/audio_out.h"
#include "tests/kit/guest_kit.h"

#include <cstdio>
#include <vector>

namespace {

// Under wine there may or may not be a wave device: either way the run goes on.
TEST(AudioOutWin32, WaveOutputOpensOrFailsCleanly) {
  std::vector<int16_t> f(736 * 2, 0);
  for (int i = 0; i < 10; ++i) host_audio_push(f.data(), 736);
  std::printf("wave output %s\n", host_audio_ok() ? "open" : "unavailable: playing silently");
  if (!host_audio_ok()) {
    EXPECT_NE(read_file("tarecomp.log").find("audio: no wave output"), std::string::npos);
  }
}

}  // namespace
