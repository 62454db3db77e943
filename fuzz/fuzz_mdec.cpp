// Fuzzing the motion decoder at the end of a movie's way from the disc: the
// input is the words the movie code hands it over DMA (commands, tables and
// run-level streams), little-endian. Each decode command must give whole
// macroblocks of its depth, no more than its parameter words can code (a
// block takes at least its DC halfword), and a reset must empty the output.
// (The game's assembly of frames from the disc's sectors is translated code,
// which the fuzz build does not instrument.)
#include "fuzz/fuzz_kit.h"
#include "runtime/mdec.h"

#include <vector>

namespace {

constexpr uint32_t kBusy = 1u << 29;  // status: parameter words awaited

// Output words of one macroblock by depth: mono 8 x 8 at 4 and 8 bits,
// colour 16 x 16 at 24 and 15 bits.
constexpr uint32_t kMacroblockWords[4] = {8, 16, 192, 128};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::begin();
  mdec_init();
  uint32_t decode = 0, params = 0;
  std::vector<uint32_t> drained;
  auto settle = [&] {
    if (decode == 0 || (mdec_read(4) & kBusy)) return;
    uint32_t depth = decode >> 27 & 3, out = mdec_out_words();
    uint32_t blocks_per_macroblock = depth >= 2 ? 6 : 1;
    FUZZ_CHECK(out % kMacroblockWords[depth] == 0);
    FUZZ_CHECK(out / kMacroblockWords[depth] <= 2 * params / blocks_per_macroblock);
    drained.resize(out);
    mdec_dma_out_block(drained.data(), out);
    FUZZ_CHECK(mdec_out_words() == 0 && (mdec_read(4) & (1u << 31)));
    decode = 0;
  };
  for (size_t at = 0; at + 4 <= size; at += 4) {
    uint32_t word = uint32_t(data[at]) | uint32_t(data[at + 1]) << 8 | uint32_t(data[at + 2]) << 16 |
                    uint32_t(data[at + 3]) << 24;
    bool command = !(mdec_read(4) & kBusy);
    if (command && (word >> 29) == 7) {
      // A word no command begins with stands for the control port's reset here.
      mdec_write(4, 1u << 31);
      FUZZ_CHECK(mdec_out_words() == 0 && !(mdec_read(4) & kBusy));
      continue;
    }
    mdec_write(0, word);
    if (command && (word >> 29) == 1) {
      decode = word;
      params = word & 0xFFFF;
    }
    settle();
  }
  mdec_write(4, 1u << 31);
  FUZZ_CHECK(mdec_out_words() == 0);
  return 0;
}
