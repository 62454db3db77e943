// The front-end screens of taos, tamain, tamenu and taend: title, menus, car
// screens, parts and settings pages, card screens, tamenu's pages and pictures,
// the championship and the credits.

#include "bench/game_kit.h"
#include "bench/synthetic_frame.h"

#include "game/common/cards/card_work.h"
#include "game/common/text/glyph.h"
#include "game/common/menus/menu_work.h"
#include "game/common/movies/movie_lib.h"
#include "game/common/engine/prim_buffer.h"
#include "game/common/engine/text_state.h"
#include "game/taend/credit_line.h"
#include "game/taend/movie.h"
#include "game/tamain/course/course_maths.h"
#include "game/tamain/settings/chart_scale.h"
#include "game/tamain/settings/parts_menu_state.h"
#include "game/tamain/settings/parts_table.h"
#include "game/tamain/settings/slider_record.h"

#include "tests/game/common/format_engine_tables.h"

#include "tests/game/tamain/cards/card_manager_kit.h"
#include "bench_game_screens.routines.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <string>

namespace {

using namespace game_kit;

// --- Title (taos): one emulated frame of the title screen, its input (the
// controller module's update and port 1's decode into the pad record) and
// its draw (the four item pictures uploaded to VRAM, each transfer waited
// for), on taos's own interrupt, graphics and controller copies with
// synthetic register cells and tables; against the 16.7 ms of a frame.
void start_taos_title() {
  start_taos_pad_library();
  dma_init();
  add_module_once({"handlers", 0x80002000, 0x80003000, 0, nullptr, 0, kHandlers, 2});
  dispatch_select();
  g_event_handlers[EV_VBLANK] = blank_only;
  static NoDrawing nothing;
  g_renderer = &nothing;
  // The interrupt manager's table and register cells.
  const uint32_t intr[][2] = {{0x800756bc, 0x80100000}, {0x80100008, 0x8004a1d4}, {0x8010000c, 0x80049f2c},
                              {0x80100010, 0x8004a31c}, {0x800756c0, 0x1F801070}, {0x800756c4, 0x1F801074},
                              {0x800756c8, 0x1F8010F0}, {0x8007573c, 0x1F8010F4}, {0x80075760, 0x1F801080},
                              {0x800756e4, 0x1F801814}, {0x800756e8, 0x1F801110}, {0x80075730, 0x1F801114}};
  for (const auto& c : intr) sw(c[0], c[1]);
  // The graphics driver table of taos's own routines, its print a routine
  // that does nothing, the VRAM limits and the register cells.
  const uint32_t slots[][2] = {{2, 0x800483f4},  {3, 0x80047bf4}, {4, 0x800482e0}, {6, 0x80048358},
                               {7, 0x80048060},  {8, 0x80047e24}, {11, 0x80047b14}, {13, 0x80048904},
                               {15, 0x80048a54}};
  for (const auto& s : slots) sw(0x80104000 + 4 * s[0], s[1]);
  sw(0x80074334, 0x80104000);
  sw(0x80074338, 0x80002000);
  for (uint32_t t = 0; t < 3; ++t) sw(0x800743bc + 4 * t, 1024), sw(0x800743c8 + 4 * t, 512);
  const uint32_t gpu[][2] = {{0x80074410, 0x1F801810}, {0x80074414, 0x1F801814}, {0x80074418, 0x1F8010A0},
                             {0x8007441c, 0x1F8010A4}, {0x80074420, 0x1F8010A8}, {0x80074424, 0x1F8010E0},
                             {0x80074428, 0x1F8010E4}, {0x8007442c, 0x1F8010E8}, {0x80074430, 0x1F8010F0},
                             {0x800743e8, 0x00FFFFFF}};
  for (const auto& c : gpu) sw(c[0], c[1]);
  sw(0x800737c4, 0x00000a1e);  // the default repeat entry: delay 30, period 10
  // The four item rectangles, 336 x 40 VRAM units (224 pixels) each, beside the background.
  for (uint32_t i = 0; i < 4; ++i) {
    sh(0x8004daa8 + 8 * i, 600), sh(0x8004daaa + 8 * i, 40 * i);
    sh(0x8004daac + 8 * i, 336), sh(0x8004daae + 8 * i, 40);
  }
  g_cpu.sr = 0x401;
  g_cpu.sp() = 0x801FFE00;
  run(taos_80049d98, 0, 0, 0);  // interrupt manager start
  run(taos_800462c8, 5, 0, 0);  // graphics reset without the diagnostic
  run(taos_800105a8, 0, 0, 0);  // the title's pad record
  const uint8_t copy[4] = {0x00, 0x41, 0xFF, 0xFF};  // a digital pad, as the driver receives it
  std::memcpy(g_ram + (0x8007ab40 & 0x1FFFFF), copy, 4);
  sw(0x8004dacc, 1);  // cursor, blink and idle count as the title starts
  sw(0x8004dac8, 0);
}

void BM_TaosTitleFrame(benchmark::State& state) {
  start_taos_title();
  const double started = thread_seconds();
  for (auto _ : state) {
    sw(0x8004dad0, 1800);  // no time-out
    run(taos_800114dc, 0, 0, 0);
    run(taos_80011494, 0, 0, 0);
    benchmark::DoNotOptimize(lhu(0x80075790 + 2));
  }
  frame_share(state, thread_seconds() - started);
}
BENCHMARK(BM_TaosTitleFrame)->Unit(benchmark::kMicrosecond);

// --- Menus (taos): one frame of a menu screen's host work, against the
// 16.7 ms frame: the logic step (both ports read and decoded through the
// controller module, which finds no pad; the top screen's input handler,
// the empty one; no stack action) and a 10-row GenMenu of 20 labels drawn, its cursor
// moving every eighth frame so that the window glides now and then. The
// drawer's primitives go to recorders that count them (text, sprites,
// rectangles, arrows, draw modes); the colours are the menu's own. taos's
// data is synthetic: the action table (every result does nothing), the kind
// table (every kind a size-2 label), the palette and pulse tables.
constexpr uint32_t kBenchMenu = 0x80150000, kBenchItems = 0x80150100;
constexpr uint32_t kBenchScreen = 0x80150300, kBenchLabels = 0x80150400, kBenchOt = 0x80151000;
int g_menu_prims = 0;

void menu_prim(CPU* cpu) {
  ++g_menu_prims;
  cpu->v0() = 0;
}
void menu_text_width(CPU* cpu) { cpu->v0() = 60; }

struct MenuSlot {
  NativeFn* slot;
  NativeFn saved;
};

// Puts the counting recorder in each slot, keeping what was there, and
// puts that back.
template <size_t N>
void record_menu_prims(MenuSlot (&slots)[N]) {
  for (MenuSlot& m : slots) {
    m.saved = *m.slot;
    *m.slot = menu_prim;
  }
  g_menu_prims = 0;
}
template <size_t N>
void restore_menu_slots(MenuSlot (&slots)[N]) {
  for (MenuSlot& m : slots) *m.slot = m.saved;
}

void start_taos_menu() {
  g_cpu = CPU{};
  mem_init();
  sched_init();
  bios_reset_state();
  std::memcpy(g_ram + 0x11000, taos_sig, 16);
  dispatch_select();
  sw(0x80078638, 0x80078640);               // the current MenuWork
  sw(0x80078640 + 192, kBenchScreen);       // alone on its stack
  sw(kBenchScreen + 8, 0x800146ac);         // input: the empty handler
  for (uint32_t k = 0; k < 8; ++k) sw(0x8004ba3c + 4 * k, 0x80014690);  // nothing
  sw(0x8004dd2c, 0x0F0F0F0F);               // blink pattern
  for (uint32_t i = 0; i < 3 * 17; ++i) sb(0x8004dce8 + i, 128 + 7 * (i / 3));  // pulse
  for (uint32_t i = 0; i < 3 * 8; ++i) sb(0x8004dc68 + i, 32 * (i % 8));       // palette
  g_ram[0x7ab40] = g_ram[0x7ab80] = 0xFF;  // both receive buffers: no pad
  for (uint32_t k = 0; k < 15; ++k) sw(0x8004c61c + 4 * k, 0x800231f4);
  sb(kBenchMenu + 0, 20);                   // count
  sb(kBenchMenu + 2, 10);                   // rows
  sw(kBenchMenu + 4, kBenchItems);
  sb(kBenchMenu + 8, 0);                    // centred
  sb(kBenchMenu + 9, 16);
  sb(kBenchMenu + 10, 4);
  for (uint32_t i = 0; i < 20; ++i) {
    sb(kBenchItems + 8 * i, 0);
    sw(kBenchItems + 8 * i + 4, kBenchLabels + 16 * i);
    std::memcpy(g_ram + ((kBenchLabels + 16 * i) & 0x1FFFFF), "MENU ROW", 9);
  }
}

void BM_TaosMenuFrame(benchmark::State& state) {
  start_taos_menu();
  MenuSlot slots[] = {
      {&TA_SLOT(taos_8002b484), nullptr}, {&TA_SLOT(taos_8002b5f4), nullptr},
      {&TA_SLOT(taos_8002b704), nullptr}, {&TA_SLOT(taos_8001e500), nullptr},
      {&TA_SLOT(taos_8001e578), nullptr}, {&TA_SLOT(taos_8002a074), nullptr},
      {&TA_SLOT(taos_8001ed70), nullptr}, {&TA_SLOT(taos_8001edb8), nullptr},
      {&TA_SLOT(taos_8002a030), nullptr},
  };
  record_menu_prims(slots);
  TA_SLOT(taos_8002b5f4) = menu_text_width;
  uint32_t frame = 0;
  for (auto _ : state) {
    run(taos_80014414, 0, 0, 0);
    // The list input's part: the previous cursor, a step every eighth frame.
    sb(kBenchMenu + 12, lbu(kBenchMenu + 1));
    if (++frame % 8 == 0) sb(kBenchMenu + 1, (lbu(kBenchMenu + 1) + 1) % 20);
    g_cpu.a3() = 40;
    sw(0x801FFE00 + 20, 255);               // brightness
    sw(0x801FFE00 + 24, 0);                 // no row list
    run(taos_80022bcc, kBenchOt, kBenchMenu, 160);
  }
  restore_menu_slots(slots);
  state.counters["prims"] = benchmark::Counter(g_menu_prims, benchmark::Counter::kAvgIterations);
  state.counters["frame_budget_ms"] = 16.7;
}
BENCHMARK(BM_TaosMenuFrame)->Unit(benchmark::kMicrosecond);

// --- Time text (taos): the race executable's body on texts found in taos's
// image by their shape. A call on texts already found (the course cards and
// the recordings list draw a few a frame), and the search itself, once a
// start of taos, over an image of synthetic code bytes.

constexpr uint32_t kTaosImage = 0x80010000, kTaosImageEnd = 0x80075778;
constexpr uint32_t kTimeBuffer = 0x80180000;

// Synthetic code bytes over taos's image (its RAM kept, to be put back) but
// for its signature, the format engine's tables and the three texts at `at`.
std::vector<uint8_t> taos_image_for_time_texts() {
  const uint32_t from = kTaosImage & 0x1FFFFF, to = kTaosImageEnd & 0x1FFFFF;
  std::vector<uint8_t> kept(g_ram + from, g_ram + to);
  uint32_t x = 12345;
  for (uint32_t i = from; i < to; ++i) g_ram[i] = uint8_t((x = x * 1103515245 + 12345) >> 24);
  // taos resident, so that the body's library calls reach taos's copies.
  std::memcpy(g_ram + 0x11000, taos_sig, 16);
  dispatch_select();
  plant_format_tables(0x80041960, 0x8004c400, 0x8004c400 + 0x236F0);  // taos's format engine
  return kept;
}
void put_time_texts(uint32_t at, bool present) {
  const char run[] = "no time\0%u:%02u.%03u\0\0\0\0%u:%02u:%02u.%u";
  std::memset(g_ram + ((at - 4) & 0x1FFFFF), 0, sizeof run + 8);
  if (present) std::memcpy(g_ram + (at & 0x1FFFFF), run, sizeof run);
}
void put_back_taos_image(const std::vector<uint8_t>& kept) {
  std::memcpy(g_ram + (kTaosImage & 0x1FFFFF), kept.data(), kept.size());
}

void BM_TaosTimeText(benchmark::State& state) {
  const std::vector<uint8_t> kept = taos_image_for_time_texts();
  put_time_texts(0x80060000, true);
  for (auto _ : state) {
    run(taos_8002c9d8, kTimeBuffer, 83456, 0);
    benchmark::DoNotOptimize(lw(kTimeBuffer));
  }
  if (std::strcmp(reinterpret_cast<const char*>(g_ram + (kTimeBuffer & 0x1FFFFF)), "1:23.456") != 0)
    state.SkipWithError("the time text is not 1:23.456");
  put_back_taos_image(kept);
}
BENCHMARK(BM_TaosTimeText)->Unit(benchmark::kMicrosecond);

// Each turn moves the texts, so that the one found no longer holds and the
// whole image is searched again; the no-time text alone is copied.
void BM_TaosTimeTextSearch(benchmark::State& state) {
  const std::vector<uint8_t> kept = taos_image_for_time_texts();
  uint32_t at = 0x80060000;
  for (auto _ : state) {
    state.PauseTiming();
    put_time_texts(at, false);
    at = at == 0x80060000 ? 0x80030000 : 0x80060000;
    put_time_texts(at, true);
    state.ResumeTiming();
    run(taos_8002c9d8, kTimeBuffer, 0, 0);
    benchmark::DoNotOptimize(lw(kTimeBuffer));
  }
  if (std::strcmp(reinterpret_cast<const char*>(g_ram + (kTimeBuffer & 0x1FFFFF)), "no time") != 0)
    state.SkipWithError("the time text is not \"no time\"");
  put_back_taos_image(kept);
}
BENCHMARK(BM_TaosTimeTextSearch)->Unit(benchmark::kMillisecond);

// --- Menus (tamain): one frame of the race executable's menu framework,
// against the 16.7 ms frame: the logic step (the frame counters, both ports
// read and decoded through tamain's controller module, which finds no pad,
// the top screen's input handler, the empty one, acting on nothing), then
// the framed screen standing still in the bottom-bar style: its big-text
// title, underline and bar, its own draw routine (the empty one), the
// button guide's extra sprite and row, the bottom line and the frame's
// drawing areas. The text, big-text, rectangle, sprite, drawing-area and
// draw-mode routines under the drawer are recorders that count; the tables (actions, drawing and guide cases), palette, pulse
// table and guide sprites are synthetic.
constexpr uint32_t kTamainMW = 0x800bdd40, kTamainScreen = 0x80150300, kTamainTitle = 0x80150400;
constexpr uint32_t kTamainEmpty = 0x8003a374, kTamainOt = 0x80151000;

void start_tamain_menu() {
  g_cpu = CPU{};
  mem_init();
  sched_init();
  bios_reset_state();
  std::memcpy(g_ram + 0x11000, tamain_sig, 16);
  dispatch_select();
  sw(0x800bdd38, kTamainMW);  // the current MenuWork
  sw(kTamainMW + kMenuStack, kTamainScreen);
  sw(kTamainMW + kMenuLayerDrawn, kTamainOt);
  sw(kTamainScreen + kScreenTitle, kTamainTitle);
  sw(kTamainScreen + kScreenInput, kTamainEmpty);
  sw(kTamainScreen + kScreenDraw, kTamainEmpty);
  sb(kTamainScreen + kScreenColour, 2);
  std::memcpy(g_ram + (kTamainTitle & 0x1FFFFF), "PIT SETTINGS", 13);
  for (uint32_t k = 0; k < 8; ++k) sw(0x8008cc34 + 4 * k, 0x80035d34);  // every result: nothing
  const uint32_t draw_cases[5] = {0x80035830, 0x800358b4, 0x800358f0, 0x80035880, 0x80035844};
  for (uint32_t k = 0; k < 5; ++k) sw(0x8008cc0c + 4 * k, draw_cases[k]);
  const uint32_t guide_cases[5] = {0x8003b3c8, 0x8003b384, 0x8003b3a4, 0x8003b3c8, 0x8003b3c8};
  for (uint32_t k = 0; k < 5; ++k) sw(0x8008cdf8 + 4 * k, guide_cases[k]);
  for (uint32_t i = 0; i < 3 * 16; ++i) sb(0x80091abc + i, 16 * (i % 16));       // palette
  for (uint32_t i = 0; i < 3 * 17; ++i) sb(0x80091b3c + i, 128 + 7 * (i / 3));  // pulse
  sw(0x80091b80, 0x0F0F0F0F);                                                   // blink pattern
  for (uint32_t k = 0; k < 5; ++k) {                                            // guide rows, extra sprite
    sw(0x80092378 + 16 * k + 8, 0x00100040 + k);
    sw(0x80092378 + 16 * k + 12, 0x00200000 + 0x101 * k);
  }
  g_ram[0xc0b20] = g_ram[0xc0b60] = 0xFF;  // both receive buffers: no pad
}

void BM_TamainMenuFrame(benchmark::State& state) {
  start_tamain_menu();
  MenuSlot slots[] = {
      {&TA_SLOT(tamain_8003a8bc), nullptr}, {&TA_SLOT(tamain_8003a874), nullptr},
      {&TA_SLOT(tamain_8006c770), nullptr}, {&TA_SLOT(tamain_8006c840), nullptr},
      {&TA_SLOT(tamain_8006c854), nullptr}, {&TA_SLOT(tamain_8006f4d0), nullptr},
      {&TA_SLOT(tamain_8006f478), nullptr}, {&TA_SLOT(tamain_8007069c), nullptr},
      {&TA_SLOT(tamain_8006f570), nullptr},
  };
  record_menu_prims(slots);
  TA_SLOT(tamain_8003a8bc) = menu_text_width;
  for (auto _ : state) {
    run(tamain_80035ab8, 0, 0, 0);
    sb(kTamainMW + kMenuFrameStyle, 0x11);  // what a screen with a guide asks for: row 1, the extra sprite
    run(tamain_800357d8, 0, 0, 0);
  }
  restore_menu_slots(slots);
  state.counters["prims"] = benchmark::Counter(g_menu_prims, benchmark::Counter::kAvgIterations);
  state.counters["frame_budget_ms"] = 16.7;
}
BENCHMARK(BM_TamainMenuFrame)->Unit(benchmark::kMicrosecond);

// taos's car screen: a frame of its input handler (input waiting, as while
// the screen slides) whose car display step expands the shown car's texture
// file, 49,152 bytes of literals (the packer's worst case), into the slot's
// buffer; and a steady frame with the car shown and the maker loaded. The
// stage table and the archive are synthetic; the colour cycle stands in.
constexpr uint32_t kShowPacked = 0x80100000, kShowMenuWork = 0x80078640;

void car_screen_frame_setup(uint32_t state) {
  for (NativeFn* slot : {&TA_SLOT(taos_80012718), &TA_SLOT(taos_80023da4)}) *slot = empty_routine;
  sw(0x80078638, kShowMenuWork);
  sb(kShowMenuWork, 0);                           // input waiting
  sb(0x80078883, 0);                              // maker 0, car 0
  sb(0x8004e4cd, 0);
  sb(0x8004e38c, 0);                              // its table index 0
  sb(0x80076392, 2);                              // maker loaded
  sw(0x800788a0, kShowPacked);                    // entry 0: texture file and size
  sw(0x800788a4, 49152);
  sb(0x800788b0, 1);                              // present
  sw(0x8004c154 + 4 * 3, 0x80018364);             // state 3 expands the texture
  sb(0x8004dd30, 0);                              // slot 0's frame
  uint32_t at = kShowPacked;
  for (uint32_t group = 0; group < 49152 / 8; ++group) {
    sb(at++, 0);
    for (uint32_t i = 0; i < 8; ++i) sb(at++, (group * 8 + i) * 37);
  }
  sb(0x80076386, state);
}

void BM_CarScreenTextureFrame(benchmark::State& state) {
  car_screen_frame_setup(3);
  for (auto _ : state) {
    sb(0x80076386, 3);
    run(taos_8001a304, 0, 0, 0);
    benchmark::DoNotOptimize(lbu(0x8014702c + 49151));
  }
  state.counters["frame_budget_ms"] = 16.7;
  state.SetBytesProcessed(int64_t(state.iterations()) * 49152);
}
BENCHMARK(BM_CarScreenTextureFrame)->Unit(benchmark::kMicrosecond);

void BM_CarScreenSteadyFrame(benchmark::State& state) {
  car_screen_frame_setup(8);
  for (auto _ : state) {
    run(taos_8001a304, 0, 0, 0);
    benchmark::DoNotOptimize(g_cpu.v0());
  }
  state.counters["frame_budget_ms"] = 16.7;
}
BENCHMARK(BM_CarScreenSteadyFrame)->Unit(benchmark::kMicrosecond);

// --- Menus (tamain): the generic menu and the name keyboard as the race
// executable's screens draw them each frame, against the 16.7 ms frame: a
// 10-row GenMenu of 20 size-2 labels (its cursor moving every eighth call,
// so that the window glides now and then), and the name keyboard's 95
// grid characters, three boxes, cursor and end item, both through the real
// text drawing into glyph packets (the synthetic font of the text block
// above; the bodies alone, no capture hook). The kind table (every kind a
// size-2 label), the palette, pulse table, end label and names are
// synthetic.
constexpr uint32_t kGmMenu = 0x80170400, kGmItems = 0x80170500, kGmLabels = 0x80170600;
constexpr uint32_t kGmKeyboard = 0x800919b0, kGmName = 0x80170800;

int32_t start_tamain_menu_text() {
  const int32_t mode = start_text();
  for (uint32_t k = 0; k < 15; ++k) sw(0x8008ce10 + 4 * k, 0x8003c020);
  for (uint32_t i = 0; i < 3 * 17; ++i) sb(0x80091b3c + i, 128 + 7 * (i / 3));  // pulse
  for (uint32_t i = 0; i < 3 * 8; ++i) sb(0x80091abc + i, 32 * (i % 8));       // palette
  sw(0x80091b80, 0x0F0F0F0F);                                                   // blink pattern
  sb(kGmMenu + 0, 20);
  sb(kGmMenu + 2, 10);
  sw(kGmMenu + 4, kGmItems);
  sb(kGmMenu + 8, 0);  // centred
  sb(kGmMenu + 9, 16);
  sb(kGmMenu + 10, 4);
  for (uint32_t i = 0; i < 20; ++i) {
    sb(kGmItems + 8 * i, 0);
    sw(kGmItems + 8 * i + 4, kGmLabels + 16 * i);
    std::memcpy(g_ram + ((kGmLabels + 16 * i) & 0x1FFFFF), "MENU ROW", 9);
  }
  std::memcpy(g_ram + (0x800bc992 & 0x1FFFFF), "END", 4);
  return mode;
}

void BM_TamainGenMenu10Rows(benchmark::State& state) {
  const int32_t mode = start_tamain_menu_text();
  uint32_t frame = 0;
  for (auto _ : state) {
    text_frame_start();
    sw(kTxEntry + 4, 0x00FFFFFF);
    sb(kGmMenu + 12, lbu(kGmMenu + 1));  // the list input's previous cursor
    if (++frame % 8 == 0) sb(kGmMenu + 1, (lbu(kGmMenu + 1) + 1) % 20);
    g_cpu.a3() = 40;
    sw(0x801FFE00 + 20, 255);  // brightness
    sw(0x801FFE00 + 24, 0);    // no row layout
    run(tamain_8003b9f8_orig, kTxEntry, kGmMenu, 160);
    benchmark::DoNotOptimize(lw(0x800bfe7c));
  }
  state.counters["frame_budget_ms"] = 16.7;
  g_original_game = mode;
}
BENCHMARK(BM_TamainGenMenu10Rows)->Unit(benchmark::kMicrosecond);

void BM_TamainKeyboardDraw(benchmark::State& state) {
  const int32_t mode = start_tamain_menu_text();
  g_cpu.a3() = kGmName;
  run(tamain_8003c2dc, kGmKeyboard, 3, 0);
  std::memcpy(g_ram + (kGmName & 0x1FFFFF), "AB", 3);
  sb(kGmKeyboard + 0, 2);
  sb(kGmKeyboard + 1, 2);
  for (auto _ : state) {
    text_frame_start();
    g_cpu.a3() = 48;
    sw(0x801FFE00 + 16, 255);  // brightness
    run(tamain_8003c958_orig, kTxEntry, kGmKeyboard, 32);
    benchmark::DoNotOptimize(lw(0x800bfe7c));
  }
  state.counters["frame_budget_ms"] = 16.7;
  g_original_game = mode;
}
BENCHMARK(BM_TamainKeyboardDraw)->Unit(benchmark::kMicrosecond);

// ---------------------------------------------------------------------------
// Parts table: one 16-row table of every kind (the sub-line rows with 8
// lines) with its frame, highlight and background, through the game's text,
// colour and packet routines; the figure drawer does nothing here. Texts of
// six letters in an empty font (no glyph sprites), synthetic.

void no_figure(CPU*) {}

void BM_PartsTable16Rows(benchmark::State& state) {
  start_tamain_menu();
  constexpr uint32_t kTable = 0x80120000, kRows = 0x80120100, kData = 0x80120200, kText = 0x80121000;
  constexpr uint32_t kOt = 0x80140000, kPackets = 0x80160000, kWrite = 0x800bfe7c;
  std::memcpy(g_ram + (kText & 0x1FFFFF), "ENGINE", 7);
  sb(kTable + kPartsTableRows, 16);
  sb(kTable + kPartsTableCursor, 5);
  sw(kTable + kPartsTableRowArray, kRows);
  for (uint32_t t : {kPartsTableTitle, kPartsTableHeader1, kPartsTableHeader2}) sw(kTable + t, kText);
  for (uint32_t i = 0; i < 16; ++i) {
    const uint32_t d = kData + 64 * i;
    sb(kRows + 8 * i, i % 4);
    sw(kRows + 8 * i + 4, d);
    sw(d + kRowLabel, kText);
    if (i % 4 == kRowSubLines) {
      sb(d + kRowSubCount, kRowSubLinesMost);
      for (uint32_t j = 0; j < kRowSubLinesMost; ++j) sw(d + kRowSubTexts + 4 * j, kText);
    } else if (i % 4 == kRowText) {
      sw(d + kRowValueText, kText);
    }
  }
  NativeFn figure = TA_SLOT(tamain_80043c78);
  TA_SLOT(tamain_80043c78) = no_figure;
  g_original_game = 1;
  for (auto _ : state) {
    sw(kWrite, kPackets);
    sw(kOt, 0x00FFFFFF);
    sw(kOt + 4, 0x00FFFFFF);
    g_cpu.sp() = 0x801FFE00;
    g_cpu.deadline = ~uint64_t{0};
    sw(g_cpu.sp() + 20, 255);
    sw(g_cpu.sp() + 24, 1);
    ta_call(&g_cpu, tamain_8004bd78, kCallRa, kOt, kTable, 40, 60);
  }
  g_original_game = 0;
  TA_SLOT(tamain_80043c78) = figure;
  state.counters["packet_bytes"] = double(lw(kWrite) - kPackets);
  state.counters["frame_budget_ms"] = 16.7;
}
BENCHMARK(BM_PartsTable16Rows)->Unit(benchmark::kMicrosecond);
// Part chooser: one input frame that tries a choice for the chart: the
// car record saved, the choice's part fitted in section 35, the section's
// install, the recompute (an empty assembly table), the performance
// computation with the maxima, the record put back and the second
// recompute; the gate closed, so no list input. The parameter block is a
// plausible five-gear car, the car data synthetic; the debug prints do
// nothing here.
// The player car's parameter block for the settings benchmarks: a plausible
// five-gear car with a torque curve of eight points, 1,200 kg; and the
// 64-bit division's bit-length table (synthetic).
void plant_settings_car() {
  constexpr uint32_t kBlock = 0x800bb880;
  const uint16_t ratios[8] = {0, 3500, 2100, 1450, 1100, 900, 0, 0};
  for (uint32_t i = 0; i < 8; ++i) sh(kBlock + kCarParamGearRatios + 2 * i, ratios[i]);
  sh(kBlock + kCarParamFinalDrive, 4100);
  sb(kBlock + kCarParamGearCount, 5);
  sb(kBlock + kCarParamRatioPercent, 100);
  sb(kBlock + kCarParamCurveCount, 8);
  for (uint32_t i = 0; i < 8; ++i) {
    sb(kBlock + kCarParamCurveSpeeds + i, 10 + 10 * i);
    sh(kBlock + kCarParamCurveTorques + 2 * i, 1500 + 200 * i - (i > 5 ? 600 : 0));
  }
  sb(kBlock + kCarParamRevLimit, 80);
  sb(kBlock + kCarParamShiftUp, 75);
  sb(kBlock + kCarParamShiftDown, 30);
  sb(kBlock + kCarParamTorqueScale, 100);
  sb(kBlock + kCarParamEngineFigure, 100);
  sb(kBlock + kCarParamLowEngineSpeed, 80);
  sb(kBlock + kCarParamDriveValue, 50);
  sb(kBlock + kCarParamAxles, 40);
  sb(kBlock + kCarParamAxles + 1, 40);
  sh(kBlock + kCarParamWeight, 300);
  for (uint32_t a = 0; a < 2; ++a) {
    sb(kBlock + kCarParamRims + a, 16);
    sb(kBlock + kCarParamTyreWidths + a, 20);
    sb(kBlock + kCarParamTyreAspects + a, 10);
  }
  for (uint32_t i = 0; i < 256; ++i) {
    uint32_t bits = 0;
    while ((i >> bits) != 0) ++bits;
    sb(0x8008eae8 + i, bits);  // the division's bit-length table
  }
}

void no_print(CPU*) {}

void BM_PartChooserTrialFrame(benchmark::State& state) {
  start_tamain_menu();
  constexpr uint32_t kW = 0x801d300c, kCarCopy = 0x800bb7c0, kData = 0x800d700c;
  sb(kTamainMW + kMenuInputLive, 0);
  ta_call(&g_cpu, tamain_80043938, kCallRa);  // the settings cells on the player car
  sb(0x800b53b4, 35);                         // the chosen section
  sb(0x80094201 + 35, 24);                    // its fitted-part field, and section 27's
  sb(0x80094201 + 27, 26);
  sh(0x800b5354 + 8 * 0, 1);                  // choice 0 fits record 1
  sh(0x80092948, 35);                         // the part section table: section 35's install
  sw(0x80092948 + 8, 0x80042804);
  sh(0x80092948 + 12, 0xFFFF);
  sw(kData + 0x10 + 12 * 35, 0x1000);         // section 35's records at the block + 0x1018
  sh(kData + 0x18 + 0x1000 + 14 - 10, 4);
  for (uint32_t k = 0; k < 5; ++k) sw(0x8008dfe8 + 4 * k, 0x800583d8), sw(0x8008e000 + 4 * k, 0x800586a8);
  plant_settings_car();
  sh(kW + 2, 1);  // one choice, flagged
  sb(kW + 4, 1);
  NativeFn print = TA_SLOT(tamain_8008b840);
  TA_SLOT(tamain_8008b840) = no_print;
  const std::vector<uint8_t> before(g_ram + (kCarCopy & 0x1FFFFF), g_ram + (kCarCopy & 0x1FFFFF) + 96);
  for (auto _ : state) {
    sh(kW, 0);
    g_cpu.sp() = 0x801FFE00;
    g_cpu.deadline = ~uint64_t{0};
    ta_call(&g_cpu, tamain_800458d8, kCallRa);
  }
  TA_SLOT(tamain_8008b840) = print;
  const std::vector<uint8_t> after(g_ram + (kCarCopy & 0x1FFFFF), g_ram + (kCarCopy & 0x1FFFFF) + 96);
  state.counters["car_kept"] = before == after ? 1 : 0;
  state.counters["chart_max"] = double(lw(kW + 12));
  state.counters["frame_budget_ms"] = 16.7;
}
BENCHMARK(BM_PartChooserTrialFrame)->Unit(benchmark::kMicrosecond);
// Car-settings page: one drawing of a graph page (section 30's two sliders)
// as the page makes it each frame: the first slider at its top and the
// store with its recompute, the scales reset, the performance computation
// and the maxima, the slider back and the store and computation again, the
// graph with its grid, curves and figures, the car record put back and
// recomputed, the hint sprite, the slider list and the caption. The big
// text, the cells text and the sprites do nothing here (their own sections
// measure them); the car is the chooser's.
void BM_SettingsPageGraphDraw(benchmark::State& state) {
  start_tamain_menu();
  constexpr uint32_t kCarCopy = 0x800bb7c0, kSliders30 = 0x80092af8, kCaption = 0x80130000;
  constexpr uint32_t kEntry = 0x80131000;
  ta_call(&g_cpu, tamain_80043938, kCallRa);  // the settings cells on the player car
  plant_settings_car();
  for (uint32_t k = 0; k < 5; ++k) sw(0x8008dfe8 + 4 * k, 0x800583d8), sw(0x8008e000 + 4 * k, 0x800586a8);
  sb(kSettingsCategory, 1);
  sb(kChosenSettingsRow, 3);
  sw(kSliderTable1 + kSliderEntrySize * 3 + kSliderStore, 0x80043808);  // section 30's store
  for (uint32_t i = 0; i < 2; ++i) {
    const uint32_t s = kSliders30 + kSliderSize * i;
    sw(s + kSliderLabel, kCaption);
    sh(s + kSliderLow, 0);
    sh(s + kSliderHigh, 100);
    sh(s + kSliderCurrent, 40 + 20 * i);
  }
  sb(kSliderList + kSliderListCount, 2);
  sw(kSliderList + kSliderListRecords, kSliders30);
  sb(kSliderList + kSliderListShown, 2);
  sb(kPartsIcon, 0x40);
  sw(kSettingsRowTexts, kCaption);
  std::memcpy(g_ram + (kCaption & 0x1FFFFF), "BRAKE BALANCE", 14);
  for (uint32_t k = 0; k < 6; ++k) sw(0x8008d91c + 4 * k, 0x80043b5c);  // the value drawer: no units
  sh(0x8008decc + kChartXMul, 95), sh(0x8008decc + kChartYMul, 100);    // the graph's scale template
  sw(kEntry, 0x00FFFFFF);
  sw(kEntry + 4, 0x00FFFFFF);
  std::pair<NativeFn*, NativeFn> slots[] = {{&TA_SLOT(tamain_8003a874), empty_routine},
                                            {&TA_SLOT(tamain_8003a924), empty_routine},
                                            {&TA_SLOT(tamain_8003a8bc), empty_routine},
                                            {&TA_SLOT(tamain_80046324), empty_routine},
                                            {&TA_SLOT(tamain_8008b840), no_print}};
  for (auto& [slot, fn] : slots) std::swap(*slot, fn);
  const std::vector<uint8_t> before(g_ram + (kCarCopy & 0x1FFFFF), g_ram + (kCarCopy & 0x1FFFFF) + 96);
  uint32_t packet_bytes = 0;
  for (auto _ : state) {
    sw(0x800bfe7c, 0x80140000);
    g_cpu.sp() = 0x801FFE00;
    g_cpu.deadline = ~uint64_t{0};
    sw(g_cpu.sp() + 16, 255);
    ta_call(&g_cpu, tamain_8004636c, kCallRa, kEntry, 0, 0, 240);
    packet_bytes = lw(0x800bfe7c) - 0x80140000;
  }
  for (auto& [slot, fn] : slots) std::swap(*slot, fn);
  const std::vector<uint8_t> after(g_ram + (kCarCopy & 0x1FFFFF), g_ram + (kCarCopy & 0x1FFFFF) + 96);
  state.counters["car_kept"] = before == after ? 1 : 0;
  state.counters["packet_bytes"] = packet_bytes;
  state.counters["frame_budget_ms"] = 16.7;
}
BENCHMARK(BM_SettingsPageGraphDraw)->Unit(benchmark::kMicrosecond);
// Card screen widgets: one frame of the file list of recordings as the card
// dialog draws it (three entry rows with their kind, course, car, time and
// units, the help line of the cursor row, the save hint and the card gauge)
// through the real text and packet routines into the primitive buffer, on
// the synthetic font of the text rows above and a synthetic index of five
// entries. The car and course names stand in as fixed texts.
constexpr uint32_t kCwRecord = 0x80180000, kCwNames = 0x801a0000;
void cw_car_name(CPU* cpu) { cpu->r[R_V0] = kCwNames; }

// The file list's set-up, as its frame and the card screen's share it.
void card_file_list_setup() {
  std::memcpy(g_ram + (kCwNames & 0x1FFFFF), "Coupe Sport GT-R Special Edition", 33);
  // The generic menu: kind 8 draws nothing but lays the rows out; rows of
  // 30 pixels, 10 apart.
  for (uint32_t k = 0; k < 15; ++k) sw(0x8008ce10 + 4 * k, 0x8003be10);
  sb(0x80092f00 + 9, 30);
  sb(0x80092f00 + 10, 10);
  const uint32_t tails[5] = {0x800494d8, 0x80049530, 0x80049530, 0x80049578, 0x80049578};
  for (uint32_t k = 0; k < 5; ++k) sw(0x8008dcdc + 4 * k, tails[k]);
  const uint32_t rows[6] = {0x80048cc8, 0x80048cc8, 0x80048c88, 0x80048c88, 0x80048c98, 0x80048c78};
  for (uint32_t k = 0; k < 6; ++k) sw(0x8008dc84 + 4 * k, rows[k]);
  for (uint32_t v = 0; v < 6; ++v)
    for (uint32_t c = 0; c < 5; ++c) sw(0x80092f10 + 20 * v + 4 * c, kTxStrings);
  std::memcpy(g_ram + (kTxStrings & 0x1FFFFF), "Overwrite this recording", 25);
  for (uint32_t at : {0x800bd68cu, 0x800bd6abu})
    std::memcpy(g_ram + (at & 0x1FFFFF), "Choose where to save", 21);
  std::memcpy(g_ram + (0x800bd6c7 & 0x1FFFFF), "%d units", 9);
  std::memcpy(g_ram + (0x800bd6e1 & 0x1FFFFF), "%d files, %d of %d free", 24);
  std::memcpy(g_ram + (0x8008dc7c & 0x1FFFFF), "%d", 3);
  std::memcpy(g_ram + (0x8008dc78 & 0x1FFFFF), "..", 3);
  std::memcpy(g_ram + (0x800bd50a & 0x1FFFFF), "Event", 6);
  std::memcpy(g_ram + (0x800bd4d9 & 0x1FFFFF), "Cup", 4);
  sw(0x800bdd38, 0x800bdd40);
  sw(0x800bdd40 + 152, kCwNames + 64);
  const uint32_t body = kCwRecord + 512;
  sb(body, 5);
  sh(body + 2, 300);
  sh(body + 4, 465);
  for (uint32_t i = 0; i < 5; ++i) {
    const uint32_t e = body + 8 + 52 * i;
    std::memcpy(g_ram + (e & 0x1FFFFF), "Morning run on the coast", 25);
    sh(e + 34, 60);
    sb(e + 40, 5);
    sw(e + 44, 83456 + 1000 * i);
  }
  run(tamain_800492b4, kCwRecord, 7000, 0);
  sb(0x80092f01, 1);
}

void BM_CardFileListFrame(benchmark::State& state) {
  const int32_t mode = start_text();
  NativeFn& car = TA_SLOT(tamain_8006c1ac);
  NativeFn& course = TA_SLOT(tamain_8006ea9c);
  const NativeFn saved[2] = {car, course};
  car = course = cw_car_name;
  card_file_list_setup();
  uint32_t packets = 0;
  const double started = thread_seconds();
  for (auto _ : state) {
    text_frame_start();
    sw(kTxEntry + 4, 0x00FFFFFF);
    g_cpu.sp() = 0x801FFE00;
    g_cpu.deadline = ~uint64_t{0};
    ta_set_args(&g_cpu, kTxEntry, 0, 0, 0, 255, 0, 1);
    tamain_80049624(&g_cpu);
  }
  for (uint32_t at = kTxPackets; at < lw(0x800bfe7c); at += 4 * (lw(at) >> 24) + 4) ++packets;
  state.counters["packets"] = packets;
  frame_share(state, thread_seconds() - started);
  car = saved[0], course = saved[1];
  g_original_game = mode;
}
BENCHMARK(BM_CardFileListFrame)->Unit(benchmark::kMicrosecond);

// The card screen's frame while the player chooses where to save a
// recording: the card manager's step (the card library's status poll while
// a check waits, the save list's input without a button) and the card
// dialog with the file list above and its gauge, the title, the requester's
// empty picture and the background panel, on the file list's data above and
// the manager's synthetic tables of the tests.
void BM_CardScreenFrame(benchmark::State& state) {
  const int32_t mode = start_text();
  NativeFn& car = TA_SLOT(tamain_8006c1ac);
  NativeFn& course = TA_SLOT(tamain_8006ea9c);
  const NativeFn saved[2] = {car, course};
  car = course = cw_car_name;
  card_file_list_setup();
  cardmgr::plant_tables();
  const uint32_t step_cases[11] = {0x8007abe4, 0x8007abd0, 0x8007abd0, 0x8007abd0, 0x8007abe4, 0x8007abe4,
                                   0x8007abc8, 0x8007abe4, 0x8007abc8, 0x8007abd0, 0x8007abd0};
  for (uint32_t k = 0; k < 11; ++k) sw(0x8008e3a8 + 4 * k, step_cases[k]);
  constexpr uint32_t kWork = 0x801f200c;
  sw(kWork + kCardWorkBuffer, kCwRecord);
  sb(kWork + kCardWorkKind, 1);
  sh(kWork + kWorkValue, 7000);
  sw(kWork + kWorkDrawing, 0x80035d50);  // the empty drawing
  sb(kWork + kWorkState, 38);
  sb(kWork + kWorkStatus, 1);
  sb(0x800bdd40 + kMenuInputLive, 1);
  std::memcpy(g_ram + (0x800bc3dc & 0x1FFFFF), "MEMORY CARD SLOT 1", 19);
  uint32_t packets = 0, result = 0;
  const double started = thread_seconds();
  for (auto _ : state) {
    sh(0x800b1ad6, 1);  // the card library waits on a check's answer
    g_cpu.sp() = 0x801FFE00;
    g_cpu.deadline = ~uint64_t{0};
    tamain_8003e0a0(&g_cpu);
    result = g_cpu.v0();
    text_frame_start();
    sw(kTxEntry + 4, 0x00FFFFFF);
    g_cpu.sp() = 0x801FFE00;
    ta_set_args(&g_cpu, kTxEntry, 0, 0, 0, 255);
    tamain_8003f66c(&g_cpu);
  }
  for (uint32_t at = kTxPackets; at < lw(0x800bfe7c); at += 4 * (lw(at) >> 24) + 4) ++packets;
  state.counters["packets"] = packets;
  state.counters["state"] = lbu(kWork + kWorkState);
  state.counters["result"] = result;
  frame_share(state, thread_seconds() - started);
  car = saved[0], course = saved[1];
  g_original_game = mode;
}
BENCHMARK(BM_CardScreenFrame)->Unit(benchmark::kMicrosecond);
// tamenu's page pictures and glyphs: the run-length decoder on a synthetic
// 320 x 240 coded picture (300 colour macroblocks, each block a DC value,
// eight table codes, two escapes and its end), against the 16.7 ms frame;
// and a glyph placed in the cache and expanded into its 16 x 16 cell, per
// glyph, 64 of them filling a 256 x 64 area.

void BM_TamenuCodedPicture320x240(benchmark::State& state) {
  constexpr uint32_t kTables = 0x800748e0, kStream = 0x80120000, kOut = 0x80160000;
  for (uint32_t z = 0; z < 33; ++z)
    for (uint32_t k = 0; k < 64; ++k)
      sw(kTables + 256 * z + 4 * k, (z < 9 ? z + 7 : z - 2) << 26 | (z * 64 + k));
  std::vector<uint8_t> bits;
  auto put = [&](uint32_t v, int n) {
    for (int i = n - 1; i >= 0; --i) bits.push_back(uint8_t((v >> i) & 1));
  };
  constexpr uint32_t kBlocks = 300 * 6;
  for (uint32_t b = 0; b < kBlocks; ++b) {
    put(b & 0x1FF, 10);
    for (uint32_t c = 0; c < 8; ++c) put(0x40 | ((b + c) & 0x3F), 8);  // 01 and six bits
    for (uint32_t c = 0; c < 2; ++c) {
      put(0x01, 6);
      put(b * 31 + c, 16);
    }
    put(2, 2);
  }
  put(0x1FF, 10);
  while (bits.size() % 16 != 0) bits.push_back(0);
  const uint32_t words = kBlocks * 12 / 2;  // decoder words, two a word
  sh(kStream, words);
  sh(kStream + 2, 0x3800);
  sh(kStream + 4, 1);
  sh(kStream + 6, 2);
  for (size_t w = 0; w * 16 < bits.size(); ++w) {
    uint32_t v = 0;
    for (size_t i = 0; i < 16; ++i) v = v << 1 | bits[16 * w + i];
    sh(kStream + 8 + 2 * uint32_t(w), v);
  }
  for (uint32_t i = 0; i < 16; ++i) sh(kStream + 8 + uint32_t(bits.size() / 8) + 2 * i, 0);
  for (auto _ : state) {
    run(tamenu_80035170, kStream, kOut, 0);
    benchmark::DoNotOptimize(lhu(kOut + 4));
  }
  state.counters["frame_budget_ms"] = 16.7;
}
BENCHMARK(BM_TamenuCodedPicture320x240)->Unit(benchmark::kMillisecond);

void BM_TamenuGlyphCacheAndExpand(benchmark::State& state) {
  constexpr uint32_t kCache = 0x80120000, kImage = 0x80121000, kNodes = 0x80130000;
  constexpr uint32_t kGlyph = 0x80131000, kOut = 0x80131100, kMasks = 0x80073ea0;
  constexpr uint32_t kGlyphs = 64;
  for (uint32_t p = 0; p < 16; ++p) {
    uint32_t m = 0;
    for (uint32_t b = 0; b < 4; ++b)
      if (p & (1u << b)) m |= 0xFu << (4 * b);
    sh(kMasks + 2 * p, m);
  }
  for (uint32_t r = 0; r < 15; ++r) sh(kGlyph + 2 * r, 0x1234 * (r + 3));
  for (auto _ : state) {
    for (uint32_t i = 0; i < 48; i += 4) sw(kCache + i, 0);
    sw(kCache, kImage);
    sw(kCache + 12, kNodes);
    sh(kCache + 32, 256);
    sh(kCache + 34, 64);
    sh(kCache + 44, 32);
    for (uint32_t g = 0; g < kGlyphs; ++g) {
      g_cpu.a3() = kOut + 4;
      run(tamenu_80035448, kCache, 0x8140 + g * 37, kOut);
      g_cpu.a3() = 32;
      run(tamenu_800355ac, g_cpu.v0(), kGlyph, 0x000F0001);
    }
  }
  state.SetItemsProcessed(int64_t(state.iterations()) * kGlyphs);
}
BENCHMARK(BM_TamenuGlyphCacheAndExpand);
// --- Page change (tamenu): the page interpreter's work when a screen opens
// a page, against the 16.7 ms of a frame: the page before released (its 60
// elements with their nodes and texts), the page context reset, the page's
// 1 KB entry unpacked from the page archive (a literal-only stream), and its
// 60 records run (20 texts of 45 characters, 20 characters, 20 line breaks)
// through the engine's own makers on the heap, released by the engine's own
// element release. The two closing frames and the link list's routines do
// nothing. The opcode table is synthetic.

void BM_TamenuPageChange(benchmark::State& state) {
  constexpr uint32_t kHeap = 0x80120000, kArchive = 0x80110000, kNames = 0x8010f000, kName = 0x8010fe00;
  g_cpu = CPU{};
  mem_init();
  sched_init();
  bios_reset_state();
  std::memcpy(g_ram + 0x11000, tamenu_sig, 16);
  dispatch_select();
  run(tamenu_8004522c, kHeap, 0x40000, 0);
  for (uint32_t op = 1; op <= 73; ++op) sw(0x80053df4 + 4 * (op - 1), 0x8001c034);  // characters
  sw(0x80053df4 + 4 * 22, 0x8001c008);                                              // 23: text
  sw(0x80053df4 + 4 * 2, 0x8001beb4);                                               // 3: break
  std::vector<uint8_t> page = {'@', '(', '#', ')', 'T', 'A', 'H', 'T', 'M', 'L', 0, 0, 0, 0, 0, 0};
  for (int i = 0; i < 20; ++i) {
    page.push_back(23);
    page.push_back(45);
    for (int c = 0; c < 45; ++c) page.push_back(uint8_t('a' + (i + c) % 26));
    page.push_back(uint8_t(0x4a + i));
    page.push_back(3);
    page.push_back(0);
  }
  page.push_back(0);
  std::vector<uint8_t> packed;  // a flag byte of literals before every eight bytes
  for (size_t i = 0; i < page.size(); ++i) {
    if (i % 8 == 0) packed.push_back(0);
    packed.push_back(page[i]);
  }
  const uint32_t entry[3] = {28, uint32_t(packed.size()), uint32_t(page.size())};
  for (uint32_t w = 0; w < 3; ++w) sw(kArchive + 16 + 4 * w, entry[w]);
  std::memcpy(g_ram + ((kArchive + 28) & 0x1FFFFF), packed.data(), packed.size());
  sw(0x80099484, kArchive);
  std::memcpy(g_ram + (kNames & 0x1FFFFF), "BENCH\n", 7);
  std::memcpy(g_ram + (kName & 0x1FFFFF), "BENCH", 6);
  run(tamenu_800230d0, 0x8009948c, kNames, 0);
  const uint16_t area[4] = {10, 630, 42, 470};
  for (uint32_t i = 0; i < 4; ++i) sh(0x800a7628 + 2 * i, area[i]);
  sh(0x800a7854, 7);  // the car trade page: no car lists
  std::pair<NativeFn*, NativeFn> slots[] = {
      {&TA_SLOT(tamenu_8001bcfc), empty_routine}, {&TA_SLOT(tamenu_80018300), empty_routine},
      {&TA_SLOT(tamenu_80018278), empty_routine}};
  for (auto& [slot, fn] : slots) std::swap(*slot, fn);
  run(tamenu_8001bd48, kName, 0, 0);  // the first page, so that each pass releases one
  for (auto _ : state) run(tamenu_8001bd48, kName, 0, 0);
  for (auto& [slot, fn] : slots) std::swap(*slot, fn);
  uint32_t elements = 0;
  for (uint32_t n = lw(lw(0x800a7a60)); n != 0; n = lw(n + 4)) ++elements;
  state.counters["elements"] = elements;
  state.counters["page_bytes"] = double(page.size());
  state.counters["frame_budget_ms"] = 16.7;
}
BENCHMARK(BM_TamenuPageChange)->Unit(benchmark::kMicrosecond);

// --- Page frame (tamenu): a page already laid out, walked each frame as
// the element dispatcher walks it (a walk by kind stands in), against the 16.7 ms of a frame: 200 elements (50 rules, 150 inline
// records, every one drawn once already, so each renderer only tests its
// drawn bit), then 40 characters of page text drawn from the glyph cache
// (each cached on the first frame). The cache and its font are synthetic.
void BM_TamenuPageFrame(benchmark::State& state) {
  constexpr uint32_t kHeap = 0x80120000, kPrims = 0x80180000, kEntry = 0x8017fff0;
  constexpr uint32_t kFont = 0x8008f2b4, kImage = 0x80160000, kNodes = 0x80170000;
  constexpr uint32_t kElements = 200, kGlyphs = 40;
  g_cpu = CPU{};
  mem_init();
  sched_init();
  bios_reset_state();
  std::memcpy(g_ram + 0x11000, tamenu_sig, 16);
  dispatch_select();
  run(tamenu_8004522c, kHeap, 0x40000, 0);
  sh(0x800a7ab4, 10);  // margins, character size and gap
  sh(0x800a7ab6, 630);
  sh(0x800a7aac, 16);
  sh(0x800a7aae, 16);
  sh(0x800a7ab0, 3);
  const uint32_t list = 0x80110000;
  for (uint32_t i = 0; i < kElements; ++i) {
    if (i % 4 == 0) {
      g_cpu.a3() = 300;  // the width
      run(tamenu_8002a76c, list, 0, 2);
    } else {
      run(tamenu_8002643c, list, (i % 8 == 1) ? 14 : 16, 0);
    }
  }
  for (uint32_t i = 0; i < 48; i += 4) sw(kFont + i, 0);
  sw(kFont, kImage);
  sw(kFont + 12, kNodes);
  sh(kFont + 32, 256);
  sh(kFont + 34, 256);
  sh(kFont + 44, 32);
  sw(kFont + 24, 0x00707C40);
  TA_SLOT(tamenu_8002b41c) = empty_routine;
  auto frame = [&]() {
    sw(0x800a84c4, kPrims);
    sw(kEntry, 0x00FFFFFF);
    sh(0x800a7a64, 10);
    sh(0x800a7a66, 42);
    sw(0x800a7acc, 0);
    for (uint32_t n = lw(list); n != 0; n = lw(n + 4)) {
      const uint32_t e = lw(n);
      if (lw(e) == 0x8005)
        run(tamenu_80029c28, kEntry, e, 0);
      else
        run(tamenu_80029d74, e, 0, 0);
      sw(0x800a7acc, e);
    }
    for (uint32_t g = 0; g < kGlyphs; ++g) {
      g_cpu.a3() = 16 | 16 << 16;
      sw(0x801FFE00 + 16, 0);
      run(tamenu_8002c96c, 0x8140 + g, kEntry, (40 + 16 * g) | 300 << 16);
    }
  };
  frame();  // lays the page out and fills the cache
  for (auto _ : state) {
    frame();
    benchmark::DoNotOptimize(lw(0x800a84c4));
  }
  state.counters["elements"] = kElements;
  state.counters["glyphs"] = kGlyphs;
  state.counters["frame_budget_ms"] = 16.7;
}
BENCHMARK(BM_TamenuPageFrame)->Unit(benchmark::kMicrosecond);
// --- Car list frame (tamenu): a page's list window of nine car rows drawn
// by the list step through the standard renderer, against the 16.7 ms of a
// frame: the band, the scroll, each row's two catalogue texts looked up in
// the text list and joined in its line buffer, its price, its separator,
// the pulsing bar behind the cursor row and the two drawing areas. The text
// layer and the money numbers do nothing, so that the figure is the list's
// own; the catalogue and its texts are synthetic.
void BM_TamenuCarListFrame(benchmark::State& state) {
  constexpr uint32_t kBlock = 0x80140000, kNodes = 0x80150000, kWindow = 0x80150800;
  constexpr uint32_t kPrims = 0x80180000, kEntry = 0x8017fff0, kCarList = 0x8007dae0;
  constexpr uint32_t kRows = 9;
  g_cpu = CPU{};
  mem_init();
  sched_init();
  bios_reset_state();
  std::memcpy(g_ram + 0x11000, tamenu_sig, 16);
  dispatch_select();
  // The car data block: section 13's records and its text list (group 0:
  // each car's name and second text, "Maker Car n" and "Type R n").
  const uint32_t section = kBlock + 0x1000, records = section + 24, texts = records + kRows * 424;
  sw(kBlock + 16 + 12 * 13, 0x1000);
  sw(section + 16, texts);
  sw(0x800805f8, kBlock);
  const uint32_t list = texts + 0x100;
  sw(texts + 4, list);
  uint32_t at = list + 2;
  for (uint32_t i = 0; i < 2 * kRows; ++i) {
    const std::string t = (i % 2 == 0 ? "Maker Car " : "Type R ") + std::to_string(i / 2);
    sb(at, uint32_t(t.size()));
    std::memcpy(g_ram + ((at + 1) & 0x1FFFFF), t.c_str(), t.size() + 1);
    at += uint32_t(t.size()) + 2;
  }
  for (uint32_t i = 0; i < kRows; ++i) {
    const uint32_t r = records + 424 * i, n = kNodes + 32 * i;
    sw(r + 388, 1000000 * (i + 1));
    sw(r + 392, 2 * i), sw(r + 396, 2 * i + 1);
    for (uint32_t k = 0; k < 24; k += 4) sw(n + k, 0);
    sw(n + 4, i + 1 < kRows ? n + 32 : 0);
    sw(n + 12, r);
  }
  sw(kCarList, kNodes), sw(kCarList + 8, kRows);
  std::memcpy(g_ram + (0x80053dec & 0x1FFFFF), " ", 2);
  sw(kWindow, 3), sh(kWindow + 4, 100), sh(kWindow + 6, 60), sh(kWindow + 8, 400), sh(kWindow + 10, 270);
  sw(kWindow + 12, 0), sw(kWindow + 16, kCarList), sh(kWindow + 20, 4), sh(kWindow + 22, 60);
  sb(0x800584e8, 1), sb(0x800584e9, 1), sb(0x80058d18, 0);
  sw(0x80058d24, 1), sw(0x80058d28, 0);
  std::pair<NativeFn*, NativeFn> slots[] = {
      {&TA_SLOT(tamenu_8001b280), empty_routine}, {&TA_SLOT(tamenu_8001b4ec), empty_routine},
      {&TA_SLOT(tamenu_8001ad54), empty_routine}, {&TA_SLOT(tamenu_8001ac3c), empty_routine},
      {&TA_SLOT(tamenu_8001b074), empty_routine}};
  for (auto& [slot, fn] : slots) std::swap(*slot, fn);
  for (auto _ : state) {
    sw(0x800a84c4, kPrims);
    sw(kEntry, 0x00FFFFFF);
    run(tamenu_8001a7c8, kEntry, kWindow, 0);
    benchmark::DoNotOptimize(lw(0x800a84c4));
  }
  for (auto& [slot, fn] : slots) std::swap(*slot, fn);
  state.counters["rows"] = kRows;
  state.counters["packet_bytes"] = double(lw(0x800a84c4) - kPrims);
  state.counters["frame_budget_ms"] = 16.7;
}
BENCHMARK(BM_TamenuCarListFrame)->Unit(benchmark::kMicrosecond);
// --- Specification sheet frame (tamenu): the car information screen's
// content page 0 against the 16.7 ms of a frame: the name-table look-up,
// the grid's eighteen outlines as line packets and the sixteen labels and
// figures, each figure formatted by the game's own print into its row
// buffer, in imperial units (every conversion taken). The text layer's
// drawing does nothing (it is measured with the page frames); the
// catalogue record, the parameter block, the texts and tables are
// synthetic.
void BM_TamenuSpecSheetFrame(benchmark::State& state) {
  constexpr uint32_t kBlock = 0x80140000, kCar = 0x80150000, kParams = 0x80150100, kTexts = 0x80150400;
  constexpr uint32_t kPrims = 0x80180000, kEntry = 0x8017fff0;
  g_cpu = CPU{};
  mem_init();
  sched_init();
  bios_reset_state();
  std::memcpy(g_ram + 0x11000, tamenu_sig, 16);
  dispatch_select();
  const uint32_t section = kBlock + 0x1000, record = section + 24;
  sw(kBlock + 16 + 12 * 13, 0x1000);
  sw(0x800805f8, kBlock);
  std::memcpy(g_ram + (record & 0x1FFFFF), "snrar", 6);
  sh(record + 404, 4400), sh(record + 406, 2568), sh(record + 408, 280), sh(record + 410, 6800);
  sh(record + 412, 3530), sh(record + 414, 4400), sh(record + 90, 1260);
  sh(kCar, 1);
  for (uint32_t i = 0; i < 128; i += 2) sh(kParams + i, 1000 + i);
  sb(kParams + 104, 20), sb(kParams + 106, 11), sb(kParams + 102, 16);
  sb(kParams + 105, 22), sb(kParams + 107, 9), sb(kParams + 103, 17);
  uint32_t at = kTexts;
  auto text = [&](const char* t) {
    uint32_t here = at;
    std::memcpy(g_ram + (at & 0x1FFFFF), t, std::strlen(t) + 1);
    at += (uint32_t(std::strlen(t)) + 4) & ~3u;
    return here;
  };
  for (uint32_t cell : {0x800586ccu, 0x800586d0u, 0x800586b0u, 0x800586b4u, 0x800586c0u, 0x800586c8u,
                        0x800586b8u, 0x800586bcu})
    sw(cell, text("unit"));
  std::memcpy(g_ram + (0x800a75e6 & 0x1FFFFF), "PS", 3);
  const std::pair<uint32_t, const char*> formats[] = {
      {0x8005427c, "%d %s"}, {0x80054284, "%d%s/%d"}, {0x80054290, "%d%s@%d"}, {0x800542a0, "%s"},
      {0x800542a4, "%d/%dR%d"}, {0x800542b0, "%d%s*%d"}, {0x800542bc, "%s,%s"}};
  for (auto [a, f] : formats) std::memcpy(g_ram + (a & 0x1FFFFF), f, std::strlen(f) + 1);
  for (uint32_t i = 0; i < 4; ++i)
    for (uint32_t table : {0x80058548u, 0x80058538u, 0x80058518u, 0x8005850cu}) sw(table + 4 * i, text("table text"));
  sw(0x800586f8, text("abcd")), sw(0x800586fc, 1), sw(0x80058700, text("efgh")), sw(0x80058704, 2);
  sw(0x80058708, 0);
  sw(0x800586f0, kParams), sw(0x800586f4, kParams + 0x80), sb(0x800586ea, 0);
  sb(0x8009b8ed, 0);
  sw(0x8008245c, kEntry);
  plant_format_tables(0x800467c8, 0x80055f2c, 0x80056800);  // tamenu's format engine and its flag table
  std::pair<NativeFn*, NativeFn> slots[] = {{&TA_SLOT(tamenu_8001b280), empty_routine},
                                            {&TA_SLOT(tamenu_8001ad54), empty_routine},
                                            {&TA_SLOT(tamenu_8001ac3c), empty_routine}};
  for (auto& [slot, fn] : slots) std::swap(*slot, fn);
  for (auto _ : state) {
    sw(0x800a84c4, kPrims);
    sw(kEntry, 0x00FFFFFF);
    run(tamenu_8001eb08, kCar, record, 0);
    benchmark::DoNotOptimize(lw(0x800a84c4));
  }
  for (auto& [slot, fn] : slots) std::swap(*slot, fn);
  state.counters["rows"] = 16;
  state.counters["packet_bytes"] = double(lw(0x800a84c4) - kPrims);
  state.counters["frame_budget_ms"] = 16.7;
}
BENCHMARK(BM_TamenuSpecSheetFrame)->Unit(benchmark::kMicrosecond);
// taend's credits text: a string of n glyphs drawn by the ending's string
// draw into one ordering-table entry, on synthetic glyph records (every code
// an 8 x 12 glyph, no kerning). A credits frame holds up to 509 glyphs; two
// vertical blanks, the ending's frame period, are 33.4 ms.
void BM_TaendStringDraw(benchmark::State& state) {
  constexpr uint32_t kText = 0x8006a000, kPrim = 0x80069f08, kGlyphs = 0x80100000;
  constexpr uint32_t kRows = 0x80100800, kRow = 0x80100c00, kString = 0x80101000;
  constexpr uint32_t kEntry = 0x80102000, kPackets = 0x80110000;
  std::memcpy(g_ram + 0x11000, taend_sig, 16);
  dispatch_select();
  const uint32_t n = uint32_t(state.range(0));
  for (uint32_t c = 0; c < 256; ++c) {
    uint32_t g = kGlyphs + kGlyphBytes * c;
    sb(g + kGlyphUv, uint8_t(c * 8));
    sb(g + kGlyphUv + 1, uint8_t((c >> 5) * 12));
    sb(g + kGlyphWidth, 8);
    sb(g + kGlyphHeight, 12);
    sb(g + kGlyphAdvance, 8);
    sw(kRows + 4 * c, kRow);
  }
  for (uint32_t i = 0; i < 8; ++i) sw(kRow + 4 * i, 0);
  for (uint32_t i = 0; i < n; ++i) sb(kString + i, uint8_t('A' + i % 26));
  sb(kString + n, 0);
  sw(kText + kTextGlyphs, kGlyphs);
  sw(kText + kTextKerning, kRows);
  sw(kText + kTextColour, 0x64808080);
  for (auto _ : state) {
    sw(kPrim + kPrimWrite, kPackets);
    sw(kEntry, 0x00FFFFFF);
    g_cpu.sp() = 0x801FFE00;
    g_cpu.deadline = ~uint64_t{0};
    g_cpu.a0() = kEntry;
    g_cpu.a1() = 16;
    g_cpu.a2() = 200;
    g_cpu.a3() = kString;
    taend_800135b0(&g_cpu);
    benchmark::DoNotOptimize(lw(kPrim + kPrimWrite));
  }
  state.SetItemsProcessed(int64_t(state.iterations()) * n);
  state.counters["ns_per_glyph"] =
      benchmark::Counter(double(n), benchmark::Counter::kIsIterationInvariantRate |
                                        benchmark::Counter::kInvert);
}
BENCHMARK(BM_TaendStringDraw)->Arg(40)->Arg(509)->Unit(benchmark::kMicrosecond);

// --- Page drawing (tamenu): against the 16.7 ms of a frame, the pointer
// layer of a frame after the first (the 17 lines of the shown field
// restored and saved, the pointer sprite, the page links' actions doing
// nothing) and a page's first frame through the frame step: 20 text runs of
// 40 two-byte characters each laid out with five glyph copies a character
// (the glyph routine doing nothing), the pointer targets of one map of 40
// areas built and the pointer snapped. Synthetic page.
void page_bench_start() {
  g_cpu = CPU{};
  mem_init();
  sched_init();
  bios_reset_state();
  std::memcpy(g_ram + 0x11000, tamenu_sig, 16);
  dispatch_select();
  const uint32_t labels[6] = {0x80024b64, 0x80024b88, 0x80024bec, 0x80024ba4, 0x80024bb4, 0x80024bd8};
  for (uint32_t i = 0; i < 6; ++i) sw(0x80054fac + 4 * i, labels[i]);
  const uint16_t area[4] = {10, 630, 42, 470};
  for (uint32_t i = 0; i < 4; ++i) sh(0x800a7628 + 2 * i, area[i]);
  for (uint32_t i = 0; i < 4; ++i) sh(0x800a7a60 + 0x54 + 2 * i, area[i]);
  sh(0x800a7a60 + 0x4c, 16);
  sh(0x800a7a60 + 0x4e, 16);
  sh(0x800a7a60 + 0x50, 3);
  sh(0x800a7854, 1);
  sb(0x800a7c18, 1);
  sb(0x800a7c19, 1);
  sw(0x80130000, 0x00ffffff);
}

void BM_TamenuPointerLayerFrame(benchmark::State& state) {
  page_bench_start();
  std::pair<NativeFn*, NativeFn> slots[] = {{&TA_SLOT(tamenu_80017e78), empty_routine},
                                            {&TA_SLOT(tamenu_8001a8a8), empty_routine}};
  for (auto& [slot, fn] : slots) std::swap(*slot, fn);
  for (auto _ : state) {
    sw(0x800a84c4, 0x80140000);
    sw(0x80130000, 0x00ffffff);
    g_cpu.sp() = 0x801FFE00;
    sw(g_cpu.sp() + 16, 1);
    g_cpu.a3() = 1;
    run(tamenu_80028d40, 0x80130000, 300, 200);
  }
  for (auto& [slot, fn] : slots) std::swap(*slot, fn);
  state.counters["prim_bytes"] = double(lw(0x800a84c4) - 0x80140000);
  state.counters["frame_budget_ms"] = 16.7;
}
BENCHMARK(BM_TamenuPointerLayerFrame)->Unit(benchmark::kMicrosecond);

void BM_TamenuPageFirstFrame(benchmark::State& state) {
  page_bench_start();
  constexpr uint32_t kPage = 0x80150000, kList = 0x80150000;
  uint32_t at = kPage + 8, last = 0;
  std::vector<uint32_t> elements;
  for (int r = 0; r < 20; ++r) {
    uint32_t e = at, node = at + 20, text = at + 28;
    at += 28 + 84;
    sw(e, 0x8000);
    sw(e + 12, text);
    sw(e + 16, 80);
    for (uint32_t c = 0; c < 40; ++c) {
      sb(text + 2 * c, 0xa4);
      sb(text + 2 * c + 1, uint32_t(0xa2 + (c + uint32_t(r)) % 80));
    }
    sb(text + 80, 0);
    sw(node, e);
    sw(node + 4, 0);
    if (last)
      sw(last + 4, node);
    else
      sw(kList, node);
    last = node;
    elements.push_back(e);
  }
  sw(kList + 4, last);
  sw(0x800a7a60, kList);
  uint32_t map = at;
  at += 48;
  for (uint32_t i = 0; i < 48; i += 4) sw(map + i, 0);
  uint32_t prev = 0;
  for (uint32_t k = 0; k < 40; ++k, at += 48) {
    for (uint32_t i = 0; i < 48; i += 4) sw(at + i, 0);
    sw(at + 36, 1);
    sh(at + 40, 16 * k), sh(at + 42, 100), sh(at + 44, 16 * k + 12), sh(at + 46, 120);
    if (prev)
      sw(prev, at);
    else
      sw(map + 40, at);
    prev = at;
  }
  sw(map + 44, prev);
  sw(0x800a7a60 + 0x40, map);
  sw(0x800a7a60 + 0x44, map);
  std::pair<NativeFn*, NativeFn> slots[] = {{&TA_SLOT(tamenu_8002c96c), empty_routine},
                                            {&TA_SLOT(tamenu_80024854), empty_routine}};
  for (auto& [slot, fn] : slots) std::swap(*slot, fn);
  for (auto _ : state) {
    for (uint32_t e : elements) sw(e + 4, 0);
    sw(0x800a7a60 + 0x48, 0);
    sw(0x800a7a60 + 0x0c, 0);
    sw(0x800a84c4, 0x80140000);
    run(tamenu_8001b93c_orig, 0x80130000, 0, 0);
  }
  for (auto& [slot, fn] : slots) std::swap(*slot, fn);
  state.counters["items"] = double(lw(0x800a75f4));
  state.counters["frame_budget_ms"] = 16.7;
}
BENCHMARK(BM_TamenuPageFirstFrame)->Unit(benchmark::kMicrosecond);

// The championship screen's frame against the 16.7 ms: its input step (the
// trophy stepped, the timer run) and its drawing (two sliding lines and the
// prompt in the synthetic font of the text rows above, the trophy through
// the model view and the car-model driver on the 1,000-primitive part of
// the car-model section, the gradient backdrop), the trophy flying in and
// then turning. Synthetic texts, palette and model; the bodies alone. The
// counter says how many packets the frame filed; the car-model section
// measures a drawn body on its own.
void BM_ChampionshipFrame(benchmark::State& state) {
  const int32_t mode = start_text();
  const EmptySlots stand_ins = car_body_view();
  const uint32_t trophy_file = 0x8018500c;
  for (uint32_t k = 56; k < 72; k += 4) sw(trophy_file + k, lw(kCModel + k));
  std::memcpy(g_ram + (0x800bcbbc & 0x1FFFFF), "CHAMPION", 9);
  std::memcpy(g_ram + (0x800bcbca & 0x1FFFFF), "OF THE YEAR", 12);
  std::memcpy(g_ram + (0x800bcc3c & 0x1FFFFF), "PRESS START", 12);
  sw(0x800bdd38, 0x800bdd40);
  sb(0x800bdd40, 1);
  run(tamain_80034ed0, 0, 0, 0);
  uint32_t packets = 0;
  const double started = thread_seconds();
  for (auto _ : state) {
    text_frame_start();
    sw(kTxEntry + 16000, 0x00FFFFFF);
    sh(0x801d3034, 100);  // the timer past the prompt
    run(tamain_80034b60, 0, 0, 0);
    g_cpu.sp() = 0x801FFE00;
    ta_set_args(&g_cpu, kTxEntry, 0, 0, 0, 255);
    tamain_80034c98_orig(&g_cpu);
    if (packets == 0)
      for (uint32_t at = kTxPackets; at < lw(0x800bfe7c); at += 4 * (lw(at) >> 24) + 4) ++packets;
  }
  state.counters["packets"] = packets;
  frame_share(state, thread_seconds() - started);
  g_original_game = mode;
}
BENCHMARK(BM_ChampionshipFrame)->Unit(benchmark::kMicrosecond);

// A credits frame of taend: the draw slot with 24 lines of 20 characters
// on screen (a full screen), the filler, the erase boxes and the movie quad,
// on synthetic fonts planted in taend's data as the disc holds them (every
// code an 8 x 12 glyph, no kerning); and one movie frame's 16 column
// uploads, each from its 5,120-byte slot of the decoder's output buffer
// into the area being decoded, through taend's graphics library on the run
// time's GPU (the library's cells synthetic, as taend's data would hold
// them, the loop's empty drained-queue routine set), ending in the
// frame-done callback. The decoder's transfer of the next column is the
// device's work and stands empty. Two vertical blanks, the ending's frame
// period, are 33.4 ms.
void BM_TaendCreditsFrame(benchmark::State& state) {
  // The texts clear of the interrupt manager's table at 0x80100000.
  constexpr uint32_t kFonts = 0x80030000, kTexts = 0x80108000, kEntry = 0x80102000;
  constexpr uint32_t kPrim = 0x80069f08, kPackets = 0x80110000, kLayer = 0x80043438;
  constexpr uint32_t kOutput = 0x80140000, kPart = kTaendStream + kMsDecoder;
  constexpr uint32_t kGpuCells = 0x8004116c;
  start_taend_interrupt_layer();
  dma_init();
  // Counts the pictures the GPU writes into VRAM: the columns that arrived.
  struct CountingWrites : NoDrawing {
    void vram_write(int, int, int, int, const uint16_t*, bool, bool) override { ++writes; }
    uint64_t writes = 0;
  };
  static CountingWrites vram;
  vram.writes = 0;
  g_renderer = &vram;
  const uint32_t slots[][2] = {{2, 0x8001c0d8},  {3, 0x8001b8d8}, {4, 0x8001bfc4},
                               {6, 0x8001c03c},  {7, 0x8001bd44}, {8, 0x8001bb08},
                               {11, 0x8001b7f8}, {13, 0x8001c5e8}, {15, 0x8001c738}};
  for (const auto& s : slots) sw(kGpuTable + 4 * s[0], s[1]);
  sw(kGpuCells, kGpuTable);
  sw(kGpuCells + 4, 0x80002000);  // the print: a routine that does nothing
  for (uint32_t t = 0; t < 3; ++t) sw(kGpuCells + 0x88 + 4 * t, 1024), sw(kGpuCells + 0x94 + 4 * t, 512);
  sw(kGpuCells + 0xb4, 0x00ffffff);
  const uint32_t regs[][2] = {{0xdc, 0x1F801810}, {0xe0, 0x1F801814}, {0xe4, 0x1F8010A0},
                              {0xe8, 0x1F8010A4}, {0xec, 0x1F8010A8}, {0xf0, 0x1F8010E0},
                              {0xf4, 0x1F8010E4}, {0xf8, 0x1F8010E8}, {0xfc, 0x1F8010F0}};
  for (const auto& r : regs) sw(kGpuCells + r[0], r[1]);
  run(taend_80019fac, 5, 0, 0);  // graphics reset without the diagnostic
  // The loop's empty drained-queue routine, as the credits run with it: every
  // draw and upload waits in the graphics queue and runs from its entry.
  run(taend_8001a230, 0x80010c14, 0, 0);
  const EmptySlots transfer({&TA_SLOT(taend_8001ecd8)});
  for (uint32_t i = 0; i < 16 * 5120; i += 4) sw(kOutput + i, 0x3DEF0000u + i);
  sw(kTaendOutputBuffer, kOutput);
  sw(0x80069f00, kTaendStream);
  uint32_t g = kFonts;
  for (uint32_t f = 0; f < 4; ++f) {
    for (uint32_t c = 0; c < 256; ++c) {
      uint32_t r = g + kGlyphBytes * c;
      sb(r + kGlyphUv, uint8_t(c * 8));
      sb(r + kGlyphWidth, 8);
      sb(r + kGlyphHeight, 12);
      sb(r + kGlyphAdvance, 8);
    }
    const uint32_t row = g + 2048, k = row + 128;
    for (uint32_t i = 0; i < 32; ++i) sw(row + 4 * i, 0);
    for (uint32_t c = 0; c < 256; ++c) sw(k + 4 * c, row);
    g = k + 1024;
  }
  constexpr uint32_t kLines = 24;
  for (uint32_t n = 0; n < kLines; ++n) {
    const uint32_t l = kCreditLines + kLineBytes * n, t = kTexts + 32 * n;
    for (uint32_t i = 0; i < 20; ++i) sb(t + i, uint8_t('A' + (i + n) % 26));
    sb(t + 20, 0);
    sw(l + kLineKind, n % 8);
    sw(l + kLineX, 200);
    sw(l + kLineY, 20 * n);
    sw(l + kLineWidth, 180);
    sw(l + kLineBox, 26);
    sw(l + kLineChars, 20);
    sw(l + kLineSize, 3);
    sw(l + kLineText, t);
  }
  for (uint32_t k = 0; k < 10; ++k) sw(0x80024fa8 + 4 * k, 0x8001177c + 16 * (k % 6));
  const char* filler = "..........";
  for (uint32_t i = 0; i <= 10; ++i) sb(0x80024fd0 + i, i < 10 ? uint8_t(filler[i]) : 0);
  sw(kCreditLineCount, kLines);
  sw(kCreditHeight, 20 * kLines + 1000);
  sw(kLayer + 24, kEntry);
  sb(kTaendMovieActive, 1);
  sb(kTaendMovieReady, 1);
  sw(kTaendMovieFrames, 20);
  for (auto _ : state) {
    sw(kPrim + kPrimWrite, kPackets);
    sw(kEntry, 0x00FFFFFF);
    sw(kCreditScroll, 20 * kLines);
    sw(kCreditFirst, 0);
    g_cpu.sp() = 0x801FFE00;
    g_cpu.deadline = ~uint64_t{0};
    g_cpu.a0() = 0;
    taend_800107bc(&g_cpu);
    benchmark::DoNotOptimize(lw(kPrim + kPrimWrite));
    // The movie frame: 16 columns of 160 lines into area 1 at (640, 256).
    sh(kPart + kMdX, 640);
    sh(kPart + kMdY, 256);
    sh(kPart + kMdSliceW, 16);
    sh(kPart + kMdSliceH, 160);
    sb(kPart + kMdState, kMdDecoding);
    sh(kPart + kMdWords, 1280);
    sh(kPart + kMdSlices, 16);
    sh(kPart + kMdLeft, 16);
    sw(kPart + kMdDone, 0x800103ac);
    for (uint32_t c = 0; c < 16; ++c) run(taend_80011064, kPart, kTaendStream, 0);
  }
  state.counters["columns_per_frame"] = double(vram.writes) / double(state.iterations());
  state.counters["frame_budget_ms"] = 33.4;
}
BENCHMARK(BM_TaendCreditsFrame)->Unit(benchmark::kMicrosecond);

// --- The career's turning car view (tamenu): one frame of the car screens'
// view, the real view set-up, matrices and GTE, the floor disc's 64
// triangles and draw mode; the model drivers (measured apart above) stand
// in, and so does the vector angle the orientation reads its angles back
// with (3 x + 5 y: tamenu's own finds its tables in tamenu's image, which
// the bench does not plant). The sine table (a parabola a half turn)
// and the model are synthetic.
void vector_angle_stand_in(CPU* cpu) {
  cpu->v0() = uint32_t(int32_t(int16_t(3 * uint32_t(int16_t(cpu->a0())) + 5 * uint32_t(int16_t(cpu->a1())))));
}
void BM_TamenuTurningCarFrame(benchmark::State& state) {
  constexpr uint32_t kModel = 0x801a0000, kOt = 0x801a1000, kPrims = 0x801a4000;
  g_cpu = CPU{};
  mem_init();
  sched_init();
  bios_reset_state();
  gte_reset();
  std::memcpy(g_ram + 0x11000, tamenu_sig, 16);
  dispatch_select();
  for (uint32_t i = 0; i < 5120; ++i) {
    uint32_t a = i & 4095, x = a & 2047;
    int32_t v = int32_t(x * (2048 - x) / 256);
    sh(0x80071274 + 2 * i, uint32_t(a & 2048 ? -v : v));
  }
  for (uint32_t i = 0; i < 40; i += 4) sw(0x80071260 + i, 0);
  sh(kModel + 18, 5);
  sh(kModel + 50, 25);
  sw(kModel + 56, kModel + 0x800);
  sw(0x8008e4d4, kModel);
  sw(0x80082478, kOt);
  sb(0x800586e0, 1);
  sh(0x800586de, 900);
  sh(0x8008e98c, 150), sh(0x8008e98e, 55), sh(0x8008e990, 458), sh(0x8008e992, 242);
  TA_SLOT(tamenu_800332b0) = empty_routine;
  TA_SLOT(tamenu_80033860) = empty_routine;
  TA_SLOT(tamenu_800339e4) = empty_routine;
  NativeFn angle = TA_SLOT(tamenu_8003efe4);
  TA_SLOT(tamenu_8003efe4) = vector_angle_stand_in;
  for (auto _ : state) {
    sw(0x800a84c4, kPrims);
    sw(kOt + 512, 0x00FFFFFF);
    run(tamenu_8001db44, 24, 0, 0);
    run(tamenu_8001dd40, 0, 0, 0);
    benchmark::DoNotOptimize(lw(0x800a84c4));
  }
  TA_SLOT(tamenu_800332b0) = tamenu_800332b0;
  TA_SLOT(tamenu_80033860) = tamenu_80033860;
  TA_SLOT(tamenu_800339e4) = tamenu_800339e4;
  TA_SLOT(tamenu_8003efe4) = angle;
  state.counters["triangles"] = 64;
  state.counters["frame_budget_ms"] = 16.7;
}
BENCHMARK(BM_TamenuTurningCarFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
