/*
 * Sets up tamain's graphics library for the GPU tests and records what it runs. Planted executors
 * add a letter to the shared trace and an entry to the call list, so a test can check both order
 * and arguments. The log helpers count printed text from a remembered offset.
 */
#include "tests/game/common/sdk/gpu/gpu_kit.h"

#include "gpu_kit.routines.h"

namespace {

// Outlives a single test, so plant_gpu_library empties it.
std::vector<ExecCall> g_exec_calls;

// N picks the letter: exec<2>, planted at exec_at(2), records 'C'.
template <int N>
void exec(CPU* cpu) {
  g_trace += char('A' + N);
  g_exec_calls.push_back({char('A' + N), cpu->a0(), cpu->a1()});
}
void done(CPU*) { g_trace += '!'; }

const FuncEntry kRoutines[] = {{exec_at(0), exec<0>}, {exec_at(1), exec<1>}, {exec_at(2), exec<2>},
                               {exec_at(3), exec<3>}, {kDoneAt, done}};

}  // namespace

std::vector<ExecCall>& exec_calls() { return g_exec_calls; }

void GpuLibTest::SetUp() {
  IntrTest::SetUp();
  plant_gpu_library();
  print_.emplace(kPrintAt);
}

void plant_gpu_library() {
  g_exec_calls.clear();
  for (const FuncEntry& e : kRoutines) plant(e.addr, e.fn);
  const uint32_t slots[][2] = {{2, 0x8008890c},  {3, 0x8008810c}, {4, 0x800887f8},
                               {6, 0x80088870},  {7, 0x80088578}, {8, 0x8008833c},
                               {11, 0x8008802c}, {13, 0x80088e1c}, {15, 0x80088f6c}};
  for (const auto& s : slots) sw(kDriverTable + 4 * s[0], s[1]);
  sw(kGpuCells, kDriverTable);
  sw(kGpuCells + 4, kPrintAt);
  // Sizes differ by type here, so a test can tell which entry the reset took.
  for (uint32_t t = 0; t < 3; ++t) {
    sw(0x800b2578 + 4 * t, kVramWidths[t]);
    sw(0x800b2584 + 4 * t, kVramHeights[t]);
  }
  const uint32_t cells[][2] = {{kGpuDataCell, kGp0},        {kGpuControlCell, kGp1},
                               {0x800b25d4, kDma2Address},  {0x800b25d8, kDma2Block},
                               {kDma2ControlCell, kDma2Control}, {0x800b25e0, 0x1F8010E0},
                               {0x800b25e4, 0x1F8010E4},    {0x800b25e8, 0x1F8010E8},
                               {0x800b25ec, kDpcr}};
  for (const auto& c : cells) sw(c[0], c[1]);
  // The fixed packets a cleared table ends in: four empty command words, then the end.
  sw(kOtTail, 0x00ffffff);
  put_str(kTextReset, "gpu library %s at %x");
  put_str(0x800b24b0, "gpu-lib-1");
  put_str(kTextTimeout, "gpu timeout: queued %d stat %08x chcr %08x madr %08x");
}

void GpuLibTest::TearDown() {
  control_tap_.reset();
  print_.reset();
  IntrTest::TearDown();
}

// A failed assertion leaves this helper only; the calling test runs on.
void GpuLibTest::reset_library() { ASSERT_EQ(guest_call(tamain_800867e0, {0}).v0, 1u); }

void GpuLibTest::tap_control() {
  control_tap_.emplace(kControlTapAt, [](CPU* cpu) { tamain_800887f8(cpu); });
  sw(kDriverTable + 16, kControlTapAt);
}

// Needs tap_control first: there is no tap to read otherwise.
std::vector<uint32_t> GpuLibTest::control_words() const {
  std::vector<uint32_t> words;
  for (const StandIn::Call& c : control_tap_->calls()) words.push_back(c[0]);
  return words;
}

size_t log_size() { return read_file("tarecomp.log").size(); }

// Counts occurrences of `what` from byte `from` on, so two on one line give 2.
int log_lines_since(size_t from, const std::string& what) {
  std::string text = read_file("tarecomp.log");
  int n = 0;
  for (size_t at = text.find(what, from); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}
