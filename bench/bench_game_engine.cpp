// The frame engine and the disc files: the executable hand-over, LZ expansion,
// a streamed sector and a held directory's look-up, the frame loop and its
// bookkeeping, and taos's movie frames.

#include "bench/game_kit.h"
#include "runtime/mdec.h"
#include "bench_game_engine.routines.h"

#include <benchmark/benchmark.h>

#include <cstring>

namespace {

using namespace game_kit;

// The SPU library on tamain's cells, started on the interrupt layer above.
void BM_HandoverWriteAndRead(benchmark::State& state) {
  start_spu_library();
  for (uint32_t i = 0; i < 46016; ++i) sb(0x800c4c30 + i, uint8_t(i * 13));
  for (auto _ : state) {
    run(tamain_8006a118_orig, 0x800c4c30, 0, 0);
    run(tamain_80069f1c_orig, 0x800c4c30, 0, 0);
  }
  state.counters["tag_kept"] = lw(0x800c4c30) == 0x54416F73;
}
BENCHMARK(BM_HandoverWriteAndRead)->Unit(benchmark::kMillisecond);

// The disc file layer: LZ expansion in RAM (references at distance 2, copied
// byte by byte, and at distance 64, four bytes at a time), one sector through
// the read machine's ready callback into the sector ring (a double-speed
// drive gives one every 13.3 ms), and a look-up whose directory is held.
std::vector<uint8_t> lz_repeats(size_t out, uint32_t distance) {
  std::vector<uint8_t> s = {0};
  for (uint32_t i = 0; i < 8; ++i) s.push_back(uint8_t('a' + i * 3));
  for (size_t made = 8; made < out; made += 8 * 258) {
    s.push_back(0xFF);
    for (int i = 0; i < 8; ++i) {
      s.push_back(255);
      s.push_back(uint8_t(distance - 1));
    }
  }
  return s;
}

void BM_LzExpand(benchmark::State& state) {
  start_interrupt_layer();
  constexpr uint32_t kOut = 256 * 1024;
  std::vector<uint8_t> s = lz_repeats(kOut, uint32_t(state.range(0)));
  std::memcpy(g_ram + 0x100000, s.data(), s.size());
  for (auto _ : state) run(tamain_80071678, 0x80140000, 0x80100000, kOut);
  state.SetBytesProcessed(int64_t(state.iterations()) * kOut);
  state.counters["repeats"] = g_ram[0x140000 + kOut - 1] == g_ram[0x140000 + kOut - 1 - state.range(0)];
}
BENCHMARK(BM_LzExpand)->Arg(2)->Arg(64);

void BM_StreamedSector(benchmark::State& state) {
  start_cd_library();
  const uint32_t cases[8] = {0x80079d08, 0x80079d18, 0x80079d28, 0x80079d48,
                             0x80079d6c, 0x80079d90, 0x80079d74, 0x80079d84};
  for (uint32_t i = 0; i < 8; ++i) sw(0x8008e378 + 4 * i, cases[i]);
  sw(0x800b2074, 0x80079da8);  // the read machine's ready callback
  sb(0x80099506, 6);           // reading
  sb(0x80099503, 0);
  sw(0x800ad9e8, 0x80071b3c);  // the ring's data callback
  constexpr uint32_t kRing = 0x800b55e0, kList = 0x80100000, kSlots = 0x80101000;
  for (uint32_t i = 0; i < 16; ++i) sw(kList + 4 * i, kSlots + 2048 * i);
  sw(kRing, kList);
  // The sector's first twelve bytes as the drive hands them over here carry
  // the position the machine expects.
  std::vector<uint8_t> sector(2352);
  for (size_t i = 0; i < sector.size(); ++i) sector[i] = uint8_t(i * 7);
  uint32_t target = 1000, filed = 0;
  for (auto _ : state) {
    sw(0x800c0a80, target);
    sw(kRing + 4, kSlots);
    sw(kRing + 8, 0);
    sw(kRing + 12, 0);
    sw(kRing + 16, 100);
    uint32_t lba = target + 150;
    sector[24] = cdrom_bcd(lba / 4500);
    sector[25] = cdrom_bcd(lba / 75 % 60);
    sector[26] = cdrom_bcd(lba % 75);
    cdrom_queue(1, {0x22}, 0, sector);
    g_cpu.deadline = g_cpu.cycles;
    rt_event(&g_cpu);
    filed += lw(kRing + 12);
  }
  state.counters["filed"] = double(filed) / double(state.iterations());
  state.counters["double_speed_sector_us"] = 1e6 / 75;
}
BENCHMARK(BM_StreamedSector)->Unit(benchmark::kMicrosecond);

void BM_LookupHit(benchmark::State& state) {
  start_interrupt_layer();
  sb(0x80099507, 0);  // identified
  sb(0x80099508, 2);
  sb(0x80099506, 0);
  sb(0x800ad9e4, 0);
  sw(0x800ad9d4, 22);
  const char dir[] = "A/B", cwd[] = "/", name[] = "/A/B/F.BIN";
  std::memcpy(g_ram + 0x0c0a00, dir, sizeof dir);
  std::memcpy(g_ram + 0x0b1b98, cwd, sizeof cwd);
  std::memcpy(g_ram + 0x160000, name, sizeof name);
  std::memset(g_ram + 0x0c0200, 0, 2048);
  uint8_t* rec = g_ram + 0x0c0200;
  for (int r = 0; r < 3; ++r, rec += 40) {  // two others first, then the file
    rec[0] = 40;
    rec[2] = uint8_t(40 + r);
    rec[10] = 100;
    const char* n = r == 2 ? "F.BIN;1" : r == 1 ? "E.BIN;1" : "D.BIN;1";
    rec[32] = 7;
    std::memcpy(rec + 33, n, 7);
  }
  uint32_t found = 0;
  for (auto _ : state) {
    run(tamain_8007194c, 0x80160000, 0x80160100, 0);
    found += g_cpu.v0() == 0;
  }
  state.counters["found"] = double(found) / double(state.iterations());
}
BENCHMARK(BM_LookupHit);

// The frame engine on tamain's records, on the graphics library above: a
// runner whose scene has only an exit test (ending the run after 600
// frames), each frame paced by the vertical blank and the swap's wait of
// every second frame; and the bookkeeping of a frame without its waits (the
// work buffer's preparation and prim-buffer switch, a swap that does not
// wait, the start of the drawing and its sync) on two 32-entry tables.
constexpr uint32_t kRunFrames = 600;

void BM_FrameLoopEmptyScene(benchmark::State& state) {
  start_frame_engine();
  for (auto _ : state) {
    g_frames_left = kRunFrames;
    g_cpu.sp() = 0x801FFE00;
    g_cpu.a0() = kSceneAt;
    tamain_8006f154(&g_cpu);
    benchmark::DoNotOptimize(g_cpu.v0());
  }
  // Emulated frames per host second, against the console's 60.
  state.SetItemsProcessed(int64_t(state.iterations()) * kRunFrames);
  state.counters["x_realtime"] = benchmark::Counter(double(state.iterations()) * kRunFrames / 59.84,
                                                    benchmark::Counter::kIsRate);
}
BENCHMARK(BM_FrameLoopEmptyScene)->Unit(benchmark::kMillisecond);

void BM_FrameBookkeeping(benchmark::State& state) {
  start_frame_engine();
  for (auto _ : state) {
    run(tamain_8006f8e0, 0, 0, 0);
    run(tamain_80078ab8, 3, 0, 0);
    run(tamain_80078b40, 1, 0, 0);
    run(tamain_80086b5c, 0, 0, 0);
    benchmark::DoNotOptimize(g_cpu.v0());
  }
}
BENCHMARK(BM_FrameBookkeeping);

// --- Movies (taos): a 320 x 240 frame's run-level stream built from its
// packed picture, and the frame through the motion decoder, its command in
// and its 20 slices out (the uploads not included), each against the 33 ms
// of the two vertical blanks a movie frame may take.
void start_motion_decoder() {
  g_cpu = CPU{};
  mem_init();
  sched_init();
  bios_reset_state();
  dma_init();
  mdec_init();
  gte_reset();
  std::memcpy(g_ram + 0x11000, taos_sig, 16);
  dispatch_select();
  const uint32_t cells[][2] = {{0x80073dac, 0x1F801080}, {0x80073db0, 0x1F801084}, {0x80073db4, 0x1F801088},
                               {0x80073db8, 0x1F801090}, {0x80073dbc, 0x1F801094}, {0x80073dc0, 0x1F801098},
                               {0x80073ddc, 0x1F801820}, {0x80073de0, 0x1F801824}, {0x80073de4, 0x1F8010F0}};
  for (const auto& c : cells) sw(c[0], c[1]);
}

// A synthetic packed picture: per block its DC value and `coefficients`
// codes of run 0 (level +1, level -1 and an escape in turn), the DC table
// packed as LZ literals, the length rounded up to whole 32-word blocks.
std::vector<uint8_t> movie_frame(int w, int h, int coefficients) {
  int n = (w + 15) / 16 * ((h + 15) / 16) * 6;
  std::vector<uint8_t> dc(size_t(2 * n));
  for (int k = 0; k < n; ++k) dc[size_t(k)] = uint8_t(k * 7), dc[size_t(n + k)] = uint8_t(k * 13);
  std::vector<bool> bits;
  auto put = [&](uint32_t v, int count) {
    for (int i = count - 1; i >= 0; --i) bits.push_back((v >> i) & 1);
  };
  for (int k = 0; k < n; ++k) {
    for (int c = 0; c < coefficients; ++c) {
      if (c % 3 == 0) put(6, 3);
      else if (c % 3 == 1) put(7, 3);
      else put(1, 6), put(0x0402, 16);
    }
    put(2, 2);
  }
  uint32_t words = (uint32_t(n * (2 + coefficients)) + 1) / 2;
  words = (words + 31) / 32 * 32;
  std::vector<uint8_t> packed;
  for (size_t i = 0; i < dc.size(); i += 8) {
    packed.push_back(0);
    for (size_t j = i; j < i + 8 && j < dc.size(); ++j) packed.push_back(dc[j]);
  }
  if (packed.size() & 1) packed.push_back(0);
  std::vector<uint8_t> p;
  auto half = [&](uint32_t v) { p.push_back(uint8_t(v)), p.push_back(uint8_t(v >> 8)); };
  half(words), half(0x3000), half(uint32_t(w)), half(uint32_t(h)), half(uint32_t(packed.size()));
  p.insert(p.end(), packed.begin(), packed.end());
  std::vector<uint16_t> hw((bits.size() + 15) / 16 + 2, 0);
  for (size_t i = 0; i < bits.size(); ++i)
    if (bits[i]) hw[i / 16] |= uint16_t(0x8000u >> (i % 16));
  for (uint16_t v : hw) half(v);
  return p;
}

constexpr uint32_t kMoviePic = 0x800a502c, kMovieCmd = 0x8008d02c, kMovieSlice = 0x80170000;

void BM_MovieFrameStream(benchmark::State& state) {
  start_motion_decoder();
  std::vector<uint8_t> pic = movie_frame(320, 240, int(state.range(0)));
  std::memcpy(g_ram + (kMoviePic & 0x1FFFFF), pic.data(), pic.size());
  for (auto _ : state) run(taos_8002afc0, kMoviePic, kMovieCmd, 0);
  state.counters["frame_budget_ms"] = 33.4;
  state.counters["stream_words"] = double(lhu(kMovieCmd));
}
BENCHMARK(BM_MovieFrameStream)->Arg(4)->Arg(12)->Unit(benchmark::kMillisecond);

void BM_MovieFrameDecode(benchmark::State& state) {
  start_motion_decoder();
  std::vector<uint8_t> pic = movie_frame(320, 240, int(state.range(0)));
  std::memcpy(g_ram + (kMoviePic & 0x1FFFFF), pic.data(), pic.size());
  run(taos_8002afc0, kMoviePic, kMovieCmd, 0);
  uint32_t moved = 0;
  for (auto _ : state) {
    run(taos_800425b8, 1, 0, 0);
    run(taos_8004271c, kMovieCmd, 1, 0);
    for (int slice = 0; slice < 20; ++slice) run(taos_800429f8, kMovieSlice, 12 * 240, 0);
    moved += lw(kMovieSlice + 4 * (12 * 240 - 1)) != 0;
  }
  state.counters["frame_budget_ms"] = 33.4;
  benchmark::DoNotOptimize(moved);
}
BENCHMARK(BM_MovieFrameDecode)->Arg(4)->Arg(12)->Unit(benchmark::kMillisecond);

}  // namespace
