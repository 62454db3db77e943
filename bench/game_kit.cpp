/*
 * Builds small emulated machine states in which single routines of tamain, taos and taend can be
 * called and timed without booting a game. A set-up routine resets the CPU and memory, plants the
 * signature, tables and pointers the routines read, and selects the resident code; a per-frame
 * routine then loads the argument registers and calls the native function. The states share g_cpu,
 * emulated RAM, the module list and g_renderer, so starting one replaces much of another. Larger
 * set-ups build on smaller ones: the graphics, CD and SPU libraries on the interrupt layer, the
 * frame engine on graphics, the car scenes on render_view.
 */
#include "bench/game_kit.h"

#include "tests/game/common/format_tables.h"
#include "game_kit.routines.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <cstring>

// The model's oval (tests/game/tamain/course/gen_course.py) and the tables it needs.
namespace course_bench {
#include "tests/game/tamain/course/course_vectors.inc"
}  // namespace course_bench

namespace game_kit {

// Processor time of the calling thread, so time spent waiting or preempted is not counted. Its
// zero point means nothing here: take the difference of two calls made on the same thread.
double thread_seconds() {
  timespec t;
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return double(t.tv_sec) + 1e-9 * double(t.tv_nsec);
}

// Labels a row with its share of one frame's time, given the total seconds over the whole run. 100
// iterations taking 0.16710837 s together are 0.0016710837 s each, which prints as "frame 10.0%".
// The max keeps the division defined when no iteration ran.
void frame_share(benchmark::State& state, double seconds) {
  const double n = double(std::max<int64_t>(1, int64_t(state.iterations())));
  char text[40];
  std::snprintf(text, sizeof text, "frame %.1f%%", 100.0 * seconds / n / 0.016710837);
  state.SetLabel(text);
}

// Calls a routine with up to three arguments on a fresh stack and with the deadline at the largest
// cycle count. a3 is left as the caller set it, and a fifth argument must already lie at
// 0x801FFE00 + 16, because sp is put back to that address here.
void run(NativeFn fn, uint32_t a0, uint32_t a1, uint32_t a2) {
  g_cpu.sp() = 0x801FFE00;
  g_cpu.deadline = ~uint64_t{0};
  g_cpu.a0() = a0;
  g_cpu.a1() = a1;
  g_cpu.a2() = a2;
  fn(&g_cpu);
}

void no_work(CPU*) {}

// The two addresses are the ones the interrupt set-ups hand to the emulated code as handlers.
// Change one here and the handler records and the taend slot loop must follow.
const FuncEntry kHandlers[] = {{0x80002000, no_work}, {0x80002010, no_work}};

// The module list outlives a set-up, so a module whose function table is already listed is skipped
// and set-ups can be repeated without filling the list. The new entry takes part after the
// dispatch_select that callers make next.
void add_module_once(const Module& m) {
  for (int i = 0; i < g_module_count; ++i)
    if (g_modules[i].funcs == m.funcs) return;
  g_modules[g_module_count++] = m;
}

// Rearms from the time the blank was due, not from the current cycle, so a blank served late does
// not shift the ones after it.
void blank_only(uint64_t due) {
  sched_at(EV_VBLANK, due + kFrameCycles);
  irq_raise(IRQ_VBLANK);
}

// The base of the tamain library states. Memory is initialised before anything is planted, the
// signature and the handlers module are in place before dispatch_select, and the register pointers
// and manager's table are written before the manager's own code runs.
void start_interrupt_layer() {
  g_cpu = CPU{};
  mem_init();
  sched_init();
  bios_reset_state();
  std::memcpy(g_ram + 0x11000, tamain_sig, 16);
  add_module_once({"handlers", 0x80002000, 0x80003000, 0, nullptr, 0, kHandlers, 2});
  dispatch_select();  // tamain resident, the handlers beside it
  g_event_handlers[EV_VBLANK] = blank_only;
  sw(0x800b3878, 0x80100000);  // the manager's table
  // Offsets 8 and 12 of the table that the word above points to; start_spu_library adds the entry
  // at offset 4 when it needs the DMA channel setter.
  sw(0x80100008, 0x8008a6ec);
  sw(0x8010000c, 0x8008a444);
  // Pairs of a RAM address and the I/O address to store there: the library reaches the hardware
  // through these pointers, so they must be set before its first call.
  const uint32_t cells[][2] = {{0x800b387c, 0x1F801070}, {0x800b3880, 0x1F801074}, {0x800b3884, 0x1F8010F0},
                               {0x800b38f8, 0x1F8010F4}, {0x800b391c, 0x1F801080}, {0x800b38a0, 0x1F801814},
                               {0x800b38a4, 0x1F801110}, {0x800b38ec, 0x1F801114}};
  for (const auto& c : cells) sw(c[0], c[1]);
  g_cpu.sr = 0x401;
  g_cpu.sp() = 0x801FFE00;
  tamain_8008a2b0(&g_cpu);     // start the manager
  g_cpu.a0() = 0x8007b588;
  tamain_8008a340(&g_cpu);     // the list's walker in slot 4
  sw(0x800b1a64, 0x80110000);  // two handler records
  // A doubly linked list of 16-byte records: word 0 points back, word 1 forward, and 0 ends either
  // direction. Word 2 is the handler's address, which must be one listed in kHandlers.
  const uint32_t recs[][4] = {{0, 0x80110010, 0x80002000, 0}, {0x80110000, 0, 0x80002010, 1}};
  for (uint32_t r = 0; r < 2; ++r)
    for (uint32_t w = 0; w < 4; ++w) sw(0x80110000 + 16 * r + 4 * w, recs[r][w]);
  // Armed last and counted from the cycles the set-up has used, so the first blank comes a whole
  // frame after the state is ready.
  sched_at(EV_VBLANK, g_cpu.cycles + kFrameCycles);
}

void start_graphics_library() {
  start_interrupt_layer();
  // Static because g_renderer keeps pointing at it after this function returns.
  static NoDrawing nothing;
  g_renderer = &nothing;
  const uint32_t slots[][2] = {{2, 0x8008890c}, {3, 0x8008810c}, {4, 0x800887f8}, {6, 0x80088870},
                               {7, 0x80088578}, {8, 0x8008833c}, {11, 0x8008802c}, {13, 0x80088e1c},
                               {15, 0x80088f6c}};
  // Each pair is a table index and a routine address: index 11 is written at kGpuTable + 44. The
  // first of the cells below then points the library at this table.
  for (const auto& s : slots) sw(kGpuTable + 4 * s[0], s[1]);
  const uint32_t cells[][2] = {{0x800b24f0, kGpuTable}, {0x800b2578 + 4, 1024}, {0x800b2584 + 4, 512},
                               {0x800b25cc, 0x1F801810}, {0x800b25d0, 0x1F801814}, {0x800b25d4, 0x1F8010A0},
                               {0x800b25d8, 0x1F8010A4}, {0x800b25dc, 0x1F8010A8}, {0x800b25e0, 0x1F8010E0},
                               {0x800b25e4, 0x1F8010E4}, {0x800b25e8, 0x1F8010E8}, {0x800b25ec, 0x1F8010F0},
                               {0x800b25a4, 0x00FFFFFF}};
  for (const auto& c : cells) sw(c[0], c[1]);
  run(tamain_800867e0, 0, 0, 0);  // reset, mode 0
  g_cpu.sp() = 0x801FFE00;
  // By the MIPS calling convention the fifth argument lies at sp + 16. sp is set first so that
  // this word lands where run() will leave the stack, and a3 is set by hand before each call since
  // run() does not load it.
  sw(g_cpu.sp() + 16, 240);       // the defaults' height
  g_cpu.a3() = 320;
  run(tamain_800898e0, kDrawSetup, 0, 0);
  g_cpu.a3() = 320;
  run(tamain_80089994, kDisplaySetup, 0, 0);
  for (uint32_t i = 0; i < 1000; ++i) {  // flat triangles, chained, the last ending the list
    // A primitive is five words, 20 bytes: a tag with the count 4 in its top byte and the next
    // primitive's 24-bit address below, then colour and three corners. For i = 305, x starts at
    // 305 % 300 = 5, giving corners (5, 10), (13, 10) and (5, 18).
    uint32_t p = kPrims + 20 * i;
    uint32_t next = i + 1 < 1000 ? (p + 20) & 0xFFFFFF : 0xFFFFFF;
    const uint32_t words[] = {0x04000000 | next, 0x20000000 | i, (i % 300) | 10 << 16, (i % 300 + 8) | 10 << 16,
                              (i % 300) | 18 << 16};
    for (uint32_t w = 0; w < 5; ++w) sw(p + 4 * w, words[w]);
  }
}

// Reached through the emulated address 0x80003000, which start_cd_library stores as the ready
// callback. It replaces whatever arguments it was called with by its own destination and size.
void move_sector(CPU* cpu) {
  cpu->a0() = kSectorDest;
  cpu->a1() = 512;
  tamain_800837e8(cpu);
}

const FuncEntry kCdCallbacks[] = {{0x80003000, move_sector}};

void start_cd_library() {
  start_interrupt_layer();
  add_module_once({"cd callbacks", 0x80003000, 0x80003100, 0, nullptr, 0, kCdCallbacks, 1});
  // Selected again because the interrupt layer made its selection before the callback module was
  // added.
  dispatch_select();
  cdrom_init();
  const uint32_t cells[][2] = {{0x800b2338, 0x1F801800}, {0x800b233c, 0x1F801801}, {0x800b2340, 0x1F801802},
                               {0x800b2344, 0x1F801803}, {0x800b2348, 0x1F801020}, {0x800b236c, 0x1F801018},
                               {0x800b2370, 0x1F8010F0}, {0x800b2374, 0x1F8010B0}, {0x800b2378, 0x1F8010B4},
                               {0x800b237c, 0x1F8010B8}};
  for (const auto& c : cells) sw(c[0], c[1]);
  g_cpu.sp() = 0x801FFE00;
  tamain_8008529c(&g_cpu);     // the library's interrupt callback on source 2
  sw(0x800b2074, 0x80003000);  // the ready callback
}

void start_spu_library() {
  start_interrupt_layer();
  spu_init();
  sw(0x80100004, 0x8008ae9c);  // the DMA channel setter in the manager's table
  const uint32_t cells[][2] = {{0x800b2388, 0x1F801C00}, {0x800b238c, 0x1F8010C0}, {0x800b2390, 0x1F8010C4},
                               {0x800b2394, 0x1F8010C8}, {0x800b2398, 0x1F8010F0}, {0x800b239c, 0x1F801014}};
  for (const auto& c : cells) sw(c[0], c[1]);
  g_cpu.a0() = 0;
  tamain_800865b0(&g_cpu);
}

// Resets neither the CPU nor main memory, so a state with memory initialised must exist before
// this runs.
void start_sound_driver() {
  spu_init();
  // The 968 bytes are an 8-byte head and the 24 voice records of 40 bytes from 0x800b5614.
  // busy_slots_and_voices fills those records, so it must come after this clearing.
  for (uint32_t i = 0; i < 968; ++i) sb(0x800b560c + i, 0);
  sb(0x800b560c, 23);
  sh(0x800b5612, 256);
  sw(0x800b1c28, 1);
  sw(0x800b1c38, 1);
  // Synthetic tables that rise evenly: this one runs from 4096 to 5628 and ends at 0x8008e8c8,
  // exactly where the second of the two below begins.
  for (uint32_t i = 0; i < 384; ++i) sh(0x8008e5c8 + 2 * i, 0x1000 + 4 * i);
  for (uint32_t i = 0; i < 128; ++i) {
    sh(0x8008e9c8 + 2 * i, 128 * i);
    sh(0x8008e8c8 + 2 * i, 128 * i);
  }
}

// Links slots and voices both ways: byte 27 of a slot holds its voice number, and word 20 of a
// voice points back to that byte. There are 25 slots for 24 voices, so slot 24 names voice 0
// again, while voice 0 points to slot 0.
void busy_slots_and_voices(uint32_t seq, uint32_t voices, uint32_t player, uint32_t bank) {
  for (uint32_t i = 0; i < 25; ++i) {
    uint32_t slot = seq + 24 + 28 * i;
    sw(slot + 0, player);
    sw(slot + 4, player + 40 + 40 * (i % 16));
    sw(slot + 8, bank + 0x90);
    sw(slot + 12, bank + 0x40);
    sw(slot + 16, 0x7FFFFFFF);
    sb(slot + 27, i % 24);
  }
  for (uint32_t v = 0; v < 24; ++v) {
    uint32_t e = voices + 40 * v;
    sb(e + 0, 1);
    sb(e + 1, 1);
    sb(e + 2, 1);
    sw(e + 20, seq + 24 + 28 * v + 27);
  }
}

void sound_ticks_view() {
  start_sound_driver();
  // 680 bytes are a 40-byte head and 16 channel records of 40 bytes, the same records the slots
  // point to and sound_ticks writes.
  for (uint32_t i = 0; i < 680; i += 4) sw(kTickPlayer + i, 0);
  sw(kTickPlayer + 8, 1);
  sw(kTickPlayer + 24, kTickBank);
  sw(kTickBank + 28, kTickBank + 0x40);
  sw(kTickBank + 36, kTickBank + 0x80);
  sw(kTickBank + 0x80, kTickBank + 0x90);
  sw(0x800b59dc, kTickPlayer);
  busy_slots_and_voices(0x800b59dc, 0x800b5614, kTickPlayer, kTickBank);
}

// One tick of the driver, after sound_ticks_view. The voice fields are written again on each call
// so that a tick starts from busy voices whatever the last one did to them. The caller keeps *pan,
// starting at 0 or 1; it flips, so the channel byte alternates between 64 and 65 and differs from
// the tick before.
void sound_ticks(uint32_t* pan) {
  for (uint32_t v = 0; v < 24; ++v) {
    sb(0x800b5614 + 40 * v + 5, 7);
    sh(0x1F801C00 + 16 * v + 12, 0x100);  // still sounding
  }
  *pan ^= 1;
  for (uint32_t c = 0; c < 16; ++c) sb(kTickPlayer + 40 + 40 * c + 16, 64 + *pan);
  run(tamain_8007dd50, 0, 0, 0);
  run(tamain_8007e620, 0, 0, 0);
}

void render_view() {
  g_cpu = CPU{};
  mem_init();
  gte_reset();
  g_cpu.sp() = 0x801FFE00;
  g_cpu.deadline = ~uint64_t{0};
  // 0x00FFFFFF is the end-of-list mark, so each of the 4096 entries starts as an empty list.
  for (uint32_t k = 0; k < 4096; ++k) sw(kROt + 4 * k, 0x00FFFFFF);
  // The GTE packs two 16-bit matrix elements in a word, and 4096 stands for 1.0. The low halves of
  // words 0, 2 and 4 are the diagonal, so this is the identity. Rotation and depth go both to the
  // GTE and to the copy at kRPw, and the two must agree.
  const uint32_t rot[5] = {4096, 0, 4096, 0, 4096};
  for (int i = 0; i < 5; ++i) {
    gte_ctc2(&g_cpu, GTE_RT + i, rot[i]);
    sw(kRPw + 96 + 4 * uint32_t(i), rot[i]);
  }
  gte_ctc2(&g_cpu, GTE_TRZ, 512);
  sw(kRPw + 92, 512);
  // The screen offsets are 16.16 fixed point, hence the shifts. With depth 512 and plane distance
  // 256, a vertex at x = 42, z = 0 lands at 160 + 42 * 256 / 512 = 181.
  gte_ctc2(&g_cpu, GTE_OFX, 160u << 16);
  gte_ctc2(&g_cpu, GTE_OFY, 120u << 16);
  gte_ctc2(&g_cpu, GTE_H, 256);
  // Two planes of three halfwords share each group of words, low half first: 4096, then 2048 with
  // 0xF000 (-4096) above it, then 2048 in a high half.
  const uint32_t planes[10] = {4096, 2048 | 0xF000u << 16, 0x0800u << 16, 0, 0,
                               0x1000u << 16, 2048, 0xF000u | 0x0800u << 16, 0, 0};
  for (uint32_t i = 0; i < 5; ++i) {
    sw(kRPw + 116 + 4 * i, planes[i]);  // left (4096, 0, 2048), right (-4096, 0, 2048)
    sw(kRPw + 136 + 4 * i, planes[5 + i]);  // top (0, 4096, 2048), bottom (0, -4096, 2048)
  }
  sh(kRPw + 4, 320);
  sh(kRPw + 6, 240);
  sh(kRPw + 8, 129);
  sh(kRPw + 32, 256);
  sw(kRPw + 928, kROt);
  sw(kRPw + 936, kRPart);
  sw(kRPw + 940, kRVerts);
  sw(kRPw + 944, kRVerts);
}

void render_part() {
  render_view();
  for (uint32_t i = 0; i < 512; ++i) {  // a 16 x 32 grid, 6 units apart
    sh(kRVerts + 8 * i, (i % 16) * 6 - 48);
    sh(kRVerts + 8 * i + 2, (i / 16) * 6 - 96);
    sh(kRVerts + 8 * i + 4, (i * 7) % 64);
  }
  uint32_t at = kRPrims;
  for (uint32_t kind = 0; kind < 8; ++kind) {
    for (uint32_t n = 0; n < 125; ++n) {
      // The modulus keeps v at 479 or less, so the farthest corner, v + 17, is at most 496 and
      // stays within the 512 vertices. Kind 1, n = 2 gives v = 67 and corners 67, 68, 84 and 83.
      // Each index fits the nine-bit fields packed below.
      uint32_t v = (n * 3 + kind * 61) % 480;  // corners v, v + 1, v + 17, v + 16
      sw(at, v | (v + 1) << 9 | (v + 17) << 18);
      sw(at + 4, (v + 16) | n << 9);
      sw(at + 8, n);
      // Record length depends on the kind, so the rest is filled up to that length and the next
      // record follows at once. The count of 125 stored per kind must match what was written,
      // 1,000 primitives in all.
      for (uint32_t w = 3; w < kRRecordWords[kind]; ++w) sw(at + 4 * w, 0x20808080u + w);
      at += 4 * kRRecordWords[kind];
    }
    sh(kRPart + 44 + 2 * kind, 125);
  }
  sw(kRPart + 8, kRPrims);
}

void empty_routine(CPU* cpu) { cpu->v0() = 0; }

// Extends render_part with the camera, matrices, bounds and a one-part model. The eight routine
// slots go into the EmptySlots object that is returned, and nodiscard warns a caller who drops it.
[[nodiscard]] EmptySlots car_body_view() {
  render_part();
  for (uint32_t i = 0; i < 256; ++i) {  // the 64-bit division's bit lengths (synthetic)
    // The number of bits needed to write i: 0 gives 0, 5 gives 3 and 255 gives 8.
    uint32_t bits = 0;
    while ((i >> bits) != 0) ++bits;
    sb(0x8008eae8 + i, bits);
  }
  sw(kRPw + 0, kCCam);
  sw(kCCam + 24, 4096);
  sw(kCCam + 28, 4096);
  for (uint32_t i = 0; i < 3; ++i) sw(kRPw + 44 + 4 * i, 0);
  const int16_t identity[10] = {4096, 0, 0, 0, 4096, 0, 0, 0, 4096, 0};
  for (uint32_t i = 0; i < 10; ++i) {
    sh(kRPw + 64 + 2 * i, uint32_t(identity[i]));
    sh(kRPw + 884 + 2 * i, uint32_t(identity[i]));
  }
  // The box must hold render_part's grid, whose x runs from -48 to 42, y from -96 to 90 and z from
  // 0 to 63. The zero in fourth place is padding between the two corners.
  const int16_t box[9] = {-48, -96, 0, 0, 48, 96, 64, 0, 12};  // min, max, scale exponent
  for (uint32_t i = 0; i < 9; ++i) sh(kRPart + 60 + 2 * i, uint32_t(box[i]));
  sw(kRPart + 0, kRVerts);
  sw(kRPart + 4, kRVerts);
  sw(kCModel + 56, 0);
  sh(kCModel + 60, 1);
  sw(kCModel + 64, 1u << 30);
  sw(kCModel + 68, kRPart);
  sh(kRPw + 910, 6);
  sw(kRPw + 912, 0x10000000);
  sw(kRPw + 916, 0x00267FD3);
  return EmptySlots({&TA_SLOT(tamain_8006d12c), &TA_SLOT(tamain_8006d1c0), &TA_SLOT(tamain_8006d22c),
                     &TA_SLOT(tamain_8006d2a4), &TA_SLOT(tamain_8006d668), &TA_SLOT(tamain_8001e39c),
                     &TA_SLOT(tamain_8001e410), &TA_SLOT(tamain_8001e468)});
}

// Six car records, 3380 bytes apart, sharing one model. Each has an identity rotation and a place
// of its own: x goes from -60 to 60 in steps of 24 and z from 512 to 832 in steps of 64.
[[nodiscard]] EmptySlots six_car_view() {
  EmptySlots stand_ins = car_body_view();
  sw(0x800b6668, kCCam);
  sw(0x800b6368, kROt);
  sh(0x800bc1d6, 6);
  for (uint32_t n = 0; n < 6; ++n) {
    uint32_t car = 0x800b6880 + 3380 * n;
    sw(car + 12, 1);
    sh(car + 16, uint32_t(n));
    sh(car + 26, 1);
    sw(car + 2008, 100000 * n);
    for (uint32_t i = 0; i < 10; ++i) sh(car + 2248 + 2 * i, uint32_t(i % 4 == 0 ? 4096 : 0));
    sw(car + 2228, 24 * n - 60);
    sw(car + 2232, 0);
    sw(car + 2236, 512 + 64 * n);
    sw(car + 2336, kCModel);
  }
  return stand_ins;
}

void car_view() {
  render_view();
  // 4096 entries make a full turn; the further 1024 repeat the first quarter, so the cosine of any
  // angle k can be read at k + 1024 without wrapping.
  for (uint32_t i = 0; i < 5120; ++i)
    sh(kWSine + 2 * i, uint16_t(int16_t(std::lround(4096 * std::sin(6.283185307179586 * i / 4096)))));
  const uint16_t view[9] = {4096, 0, 0, 0, 0xF000, 0, 0, 0, 4096};  // loads as the identity
  const uint16_t ident[9] = {4096, 0, 0, 0, 4096, 0, 0, 0, 4096};
  for (uint32_t i = 0; i < 9; ++i) {
    sh(kRPw + 64 + 2 * i, view[i]);
    sh(kRPw + 884 + 2 * i, ident[i]);
  }
  for (uint32_t i = 0; i < 3; ++i) sw(kRPw + 44 + 4 * i, 0);
  sw(kRPw + 864, 0), sw(kRPw + 868, 0), sw(kRPw + 872, 3000);
  // The wheel: radius 64, width 48.
  auto ring = [](int j, int r, uint32_t at, int x) {
    // Twelve steps make a turn, so j = 12 falls back on j = 0 and closes the wheel. Coordinates
    // are truncated to whole units: j = 1 at radius 64 gives y = 55.
    double a = 6.283185307179586 * j / 12;
    sh(at, uint16_t(x)), sh(at + 2, uint16_t(int(r * std::cos(a)))), sh(at + 4, uint16_t(int(r * std::sin(a))));
    sh(at + 6, uint16_t(j * 16 | 0x4000));
  };
  sw(kWModel, 24);
  for (int j = 0; j < 12; ++j) {
    // Each face is four 8-byte vertices, 32 bytes. The 12 tread faces come first and the 12 side
    // faces follow, which together make the count of 24 in the model's first word.
    const uint32_t tread = kWModel + 4 + 32 * uint32_t(j), side = tread + 32 * 12;
    ring(j, 64, tread, -24), ring(j, 64, tread + 8, 24), ring(j + 1, 64, tread + 16, 24), ring(j + 1, 64, tread + 24, -24);
    ring(j, 64, side, 24), ring(j, 32, side + 8, 24), ring(j + 1, 32, side + 16, 24), ring(j + 1, 64, side + 24, 24);
  }
  for (uint32_t l = 0; l < 5; ++l) sw(kWTable + 4 * l, kWModel);
  const int16_t offsets[4][3] = {{-90, 40, 140}, {90, 40, 140}, {-90, 40, -130}, {90, 40, -130}};
  for (uint32_t i = 0; i < 4; ++i)
    for (uint32_t c = 0; c < 3; ++c) sh(kWSet + 16 + 8 * i + 2 * c, uint16_t(offsets[i][c]));
  sh(kWSet + 48, 48), sh(kWSet + 50, 64), sh(kWSet + 52, 56), sh(kWSet + 54, 68);
  // The flat model: a 10 x 10 grid under the body, 40 of its cells as triangles.
  sh(kWFlat, 40), sh(kWFlat + 2, 60), sh(kWFlat + 4, 12);
  const int16_t box[8] = {-200, 20, -400, 0, 200, 21, 400, 0};
  for (uint32_t i = 0; i < 8; ++i) sh(kWFlat + 8 + 2 * i, uint16_t(box[i]));
  sw(kWFlat + 24, kWFlat + 0x100);
  uint32_t at = kWFlat + 0x100;
  auto point = [&](int gx, int gz) {
    sh(at, uint16_t(gx * 40 - 200)), sh(at + 2, 20), sh(at + 4, uint16_t(gz * 80 - 400));
    at += 8;
  };
  // The first 40 cells are written as triangles of three points and the other 60 as quads of four,
  // matching the counts and their order in the model's head. gx and gz reach 10, so x spans -200
  // to 200 and z -400 to 400, as in the box.
  for (int n = 0; n < 100; ++n) {
    const int gx = n % 10, gz = n / 10;
    point(gx, gz), point(gx + 1, gz), point(gx + 1, gz + 1);
    if (n >= 40) point(gx, gz + 1);
  }
}

// Needs car_view first, which also sets the deadline, as this calls the routine directly and not
// through run(). The stack and arguments are loaded anew on each call, since the routine may
// change them.
void car_wheels() {
  g_cpu.sp() = 0x801FFE00;
  sw(g_cpu.sp() + 16, 40);  // camber
  g_cpu.a0() = kRPw, g_cpu.a1() = kWSet, g_cpu.a2() = 300, g_cpu.a3() = 100;
  tamain_8007144c(&g_cpu);
}

void car_second_pass() {
  g_cpu.sp() = 0x801FFE00;
  g_cpu.a0() = kRPw, g_cpu.a1() = kWFlat;
  tamain_8006d668(&g_cpu);
}

// Shared by tamain and taos: the signature chooses the resident program, and the cells are the
// address and value pairs of its pad library. They are written after mem_init and before start
// reads them. The two pad buffers are 64 bytes apart.
void start_pad_library_of(const uint8_t* sig, std::initializer_list<std::array<uint32_t, 2>> cells,
                          NativeFn start, uint32_t buffers) {
  g_cpu = CPU{};
  mem_init();
  sched_init();
  timers_init();
  sio_init();
  bios_reset_state();
  std::memcpy(g_ram + 0x11000, sig, 16);
  dispatch_select();
  for (const auto& c : cells) sw(c[0], c[1]);
  run(start, buffers, buffers + 64, 0);
  const uint8_t report[4] = {0x00, 0x41, 0xFF, 0xFF};
  headless_set_pad(0, report, 4);
}

void start_pad_library() {
  start_pad_library_of(tamain_sig,
                       {{0x800b1ee8, 0x1F801040}, {0x800b1f50, 0}, {0x800b1f54, 1},
                        {0x800b1f58, 0xFFFFFFFF}, {0x800b1f5c, 0xFFFFFFFF}, {0x800b1f60, 0x1F801070},
                        {0x800b1f64, 0x1F801040}, {0x800b1f7c, 0x1F801040}, {0x800b1f84, 0x80081fc0},
                        {0x800b1f88, 0x80082008}, {0x800b1f8c, 0x800820e0}, {0x800b1f90, 0x800821a0},
                        {0x800b1f94, 0x8008222c}},
                       tamain_8007f900, 0x800c0b20);
}

// Not called through run(), which would push the deadline out to the largest cycle count.
void pad_blank(NativeFn driver) {
  g_cpu.sp() = 0x801FFE00;
  g_cpu.deadline = g_cpu.cycles;  // the next poll takes the scheduler's deadline
  driver(&g_cpu);
}

void pad_blank() { pad_blank(tamain_800805bc); }

// The same cells as for tamain, at the same distances from one another, but at taos's addresses
// and with taos's own routines.
void start_taos_pad_library() {
  start_pad_library_of(taos_sig,
                       {{0x80073aac, 0x1F801040}, {0x80073b14, 0}, {0x80073b18, 1},
                        {0x80073b1c, 0xFFFFFFFF}, {0x80073b20, 0xFFFFFFFF}, {0x80073b24, 0x1F801070},
                        {0x80073b28, 0x1F801040}, {0x80073b40, 0x1F801040}, {0x80073b48, 0x8004025c},
                        {0x80073b4c, 0x800402a4}, {0x80073b50, 0x8004037c}, {0x80073b54, 0x8004043c},
                        {0x80073b58, 0x800404c8}},
                       taos_8003db9c, 0x8007ab40);
}

uint32_t g_frames_left = 0;

// Returns 1 on the last frame and 0 before it: g_frames_left = 3 gives 0, 0, 1. Set the counter to
// at least 1 before entering the loop, as it is decremented before the test and 0 would wrap.
void exit_after(CPU* cpu) { ret(cpu, --g_frames_left == 0 ? 1 : 0); }

const FuncEntry kScene[] = {{kExitAt, exit_after}};

void start_frame_engine() {
  start_graphics_library();
  add_module_once({"scene", 0x80004000, 0x80005000, 0, nullptr, 0, kScene, 1});
  dispatch_select();
  const uint32_t mode[] = {0, 320, 240, 0, 240};  // entry 0: 320 x 240, buffer 1 below buffer 0
  for (uint32_t i = 0; i < 5; ++i) sh(0x800ad8dc + 2 * i, mode[i]);
  run(tamain_8006ed7c, 0, 0, 0);
  run(tamain_8006f058, kTables, kTables + 128, 32);
  run(tamain_8006f080, kFramePrims, kFramePrims + 0x2000, 0x2000);
  // The scene record is cleared first, then given its one routine, the exit check that kScene maps
  // to exit_after.
  for (uint32_t i = 0; i < 40; i += 4) sw(kSceneAt + i, 0);
  sw(kSceneAt + 12, kExitAt);
  sched_at(EV_VBLANK, g_cpu.cycles + kFrameCycles);  // the set-up's calls ran without events
}

void start_course_queries() {
  using namespace course_bench;
  g_cpu = CPU{};
  mem_init();
  sched_init();
  bios_reset_state();
  gte_reset();
  std::memcpy(g_ram + 0x11000, tamain_sig, 16);
  dispatch_select();
  for (uint32_t i = 0; i < 256; ++i) {
    uint32_t bits = 0;
    while ((i >> bits) != 0) ++bits;
    sb(0x8008eae8 + i, bits);  // the division's bit-length table
  }
  for (uint32_t k = 0; k < 8; ++k) {
    sb(0x8008f764 + k, kMeshSizes[k]);
    sw(0x800911b4 + 4 * k, kModelSizes[k]);
  }
  for (uint32_t i = 0; i < 14; ++i) sw(0x8008bbfc + 4 * i, kPairCases[i]);
  // The course file goes into emulated memory, where the loader called below is given its address.
  // The tables above are planted before that call.
  for (uint32_t i = 0; i < sizeof kOvalCourseFile; ++i) sb(0x800d700c + i, kOvalCourseFile[i]);
  run(tamain_80024b14, 0x800d700c, 0, 0);
}

// Forces g_original_game to 1 and returns the value it had, so that the caller can put it back
// when the text rows are done.
int32_t start_text() {
  const int32_t mode = g_original_game;
  g_cpu = CPU{};
  mem_init();
  std::memcpy(g_ram + 0x11000, tamain_sig, 16);
  dispatch_select();
  g_original_game = 1;
  plant_format_tables();
  const uint32_t glyphs[4] = {0x800999dc, 0x8009be5c, 0x800a1d5c, 0x800a765c};
  const uint32_t rows[4] = {0x8009ba5c, 0x800a195c, 0x800a725c, 0x800ad4dc};
  for (uint32_t i = 0; i < 128; i += 4) sw(kTxRows + i, 0);
  for (uint32_t s = 0; s < 4; ++s)
    for (uint32_t c = 0; c < 256; ++c) {
      // All the entries of the four sets share one block of 128 zero bytes.
      sw(rows[s] + 4 * c, kTxRows);
      bool shown = c > 32 && c < 127;
      // Packs u, v, width and height, a byte each. 'A' (65) gives u = 8 * 1 = 8, v = 10 * 2 = 20,
      // width 8 and height 10. Codes outside 33 to 126 get an empty cell, yet still advance by 8.
      sw(glyphs[s] + 8 * c, shown ? (8u * (c & 31)) | (10u * (c >> 5)) << 8 | 8u << 16 | 10u << 24 : 0);
      sw(glyphs[s] + 8 * c + 4, 4u << 8 | 8u << 16);  // top 4, advance 8
    }
  sh(0x800c00a0 + 8, 20);
  sh(0x800c00a0 + 10, 0x25);
  sw(0x800c00a0 + 12, 0x64808080);
  run(tamain_8006c770, 1, 0, 0);
  return mode;
}

// Rewinds the packet pointer and empties the list entry, so each frame's text is built from the
// same place instead of after the last frame's packets.
void text_frame_start() {
  sw(0x800bfe7c, kTxPackets);
  sw(kTxEntry, 0x00FFFFFF);
}

void taend_move_sector(CPU* cpu) {
  cpu->a0() = kSectorDest;
  cpu->a1() = 512;
  taend_8001f810(cpu);
}

// Placed at 0x80003100, just past the range of tamain's CD callbacks, because modules are not
// removed and both sets can be listed at once.
const FuncEntry kTaendCdCallbacks[] = {{0x80003100, taend_move_sector}};

void start_taend_interrupt_layer() {
  g_cpu = CPU{};
  mem_init();
  sched_init();
  bios_reset_state();
  std::memcpy(g_ram + 0x11000, taend_sig, 16);
  add_module_once({"handlers", 0x80002000, 0x80003000, 0, nullptr, 0, kHandlers, 2});
  add_module_once({"taend cd callbacks", 0x80003100, 0x80003200, 0, nullptr, 0, kTaendCdCallbacks, 1});
  dispatch_select();  // taend resident, the handlers beside it
  g_event_handlers[EV_VBLANK] = blank_only;
  sw(0x80042b00, 0x80100000);  // the manager's table: source setter, start
  sw(0x80100008, 0x80022db4);
  sw(0x8010000c, 0x80022b0c);
  const uint32_t cells[][2] = {{0x80042b04, 0x1F801070}, {0x80042b08, 0x1F801074}, {0x80042b0c, 0x1F8010F0},
                               {0x80042b80, 0x1F8010F4}, {0x80042ba4, 0x1F801080}, {0x80042b28, 0x1F801814},
                               {0x80042b2c, 0x1F801110}, {0x80042b74, 0x1F801114}};
  for (const auto& c : cells) sw(c[0], c[1]);
  g_cpu.sr = 0x401;
  g_cpu.sp() = 0x801FFE00;
  taend_80022978(&g_cpu);  // start the manager
  // The handlers are registered by taend's own routine, not planted as records: slot 0 gets
  // 0x80002000 and slot 1 gets 0x80002010. This follows the manager's start, and the blank is
  // armed after it.
  for (uint32_t slot = 0; slot < 2; ++slot) run(taend_8002333c, slot, 0x80002000 + 16 * slot, 0);
  sched_at(EV_VBLANK, g_cpu.cycles + kFrameCycles);
}

}  // namespace game_kit

// The program: every area's file registers its own benchmarks.
BENCHMARK_MAIN();
