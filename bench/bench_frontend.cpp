// The front end's per-frame list building: a screen of about 200 items on
// its canvas (backdrop, header, twelve cards with their texts and meters,
// spec rows, a wrapped description, a footer), and its placement in the band of a 4:3 window. The
// frame's budget is 16.7 ms; both stay far below 0.1 ms of it. And the
// frame's screen choice with the end of its capture: 512 glyph sprites read
// back into text on the text screen, below 0.2 ms. The career home with its
// sixteen places and the current car read from the car data block, below
// 0.2 ms too. The title screen with eight news items and the reader open on
// a long article, and the loading card, each below 0.3 ms. The custom race's
// work once per race set-up: reading the 343-car table file and choosing the
// opponents from it; each well below 1 ms. Its pad driver and its panel's
// car page, each once a frame, below 0.2 ms. And one frame of the career HD
// screens' capture, under 0.05 ms. The largest HD trophy (about 8,000
// quads and lines) with the career page chrome around it, under 0.2 ms.
// One frame of a licence brief's 400 words captured, and one of a card
// dialog and a file list of 16 rows, each under 0.05 ms; the brief's HD page
// built from those words. A course map after its first smoothing,
// below 0.2 ms; the preview player handing over a due 640 x 360 frame, below
// 0.5 ms. The arcade car screen with its figures and ratings, and
// the text screen laying out 256 captured strings of 48 characters, each
// below 0.2 ms. The dealer pages' reading of a career
// page a frame (the page and its model's cached classification of a
// 41-link, 32-item page) under 0.05 ms, and carinfo.txt of 200 entries read
// in well under its 5 ms; a frame of the car description page on the largest
// carinfo.txt read, under 1 ms. The garage's share of such a frame, the test
// drive's watch included, under 0.02 ms. The race pages' reading of a page, the lines of a
// frame's 256 text runs and the page's cells, under 0.05 ms; the collection
// browser's list of the whole car table, under 0.1 ms. The garage list's
// pad filter a poll (the frame's first reads the garage's 100 cars) and the
// garage page of 100 cars under 0.3 ms. The dealers' line-up
// of eight cars and a car information page, each from 256 captured runs,
// below 0.3 ms; the dealer page build of a 16-car used list and of the part
// fitted dialog's search of four units, each below 0.3 ms. The dealer
// cursor's share of a page step and one d-pad question on a part page of
// six version chips, under 0.02 ms; that part page's build from a frame of
// 256 captured runs, under 0.3 ms. The extra arcade courses' work once per course screen: the
// list's set-up with its four badges, and the first making of a drawn
// course map; each below 1 ms. The memory-card pages: the file list of 16
// captured rows and the name keyboard, each below 0.2 ms. One pre-race
// frame's captures (a menu, a parts table of 16 rows, 8 sliders and 600
// letters), under 0.05 ms. The pre-race page choice with the menu page of 16
// items and the game's question over it, under 0.2 ms. The entry list of 8
// entrants over 600 letters and the race result of 32 lines a column, each
// under 0.3 ms.
#include <benchmark/benchmark.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <thread>
#include <vector>

#include <cstdio>
#include <cstring>
#include <string>

#include "enhance/autosave.h"
#include "frontend/arcade_courses.h"
#include "frontend/fe_loading.h"
#include "frontend/fe_title.h"
#include "game/hooks/cards.h"
#include "game/hooks/career.h"
#include "game/hooks/courses.h"
#include "game/hooks/front_menus.h"
#include "game/hooks/licence.h"
#include "game/hooks/menus.h"
#include "game/hooks/prerace.h"
#include "game/hooks/race_entry.h"
#include "game/hooks/results.h"
#include "frontend/career_text.h"
#include "frontend/course_map.h"
#include "frontend/custom_race.h"
#include "frontend/custom_race_cars.h"
#include "frontend/custom_race_panel.h"
#include "frontend/pad_filters.h"
#include "frontend/fe_arcade.h"
#include "frontend/fe_band.h"
#include "frontend/fe_canvas.h"
#include "frontend/fe_cars.h"
#include "frontend/fe_course.h"
#include "frontend/fe_home.h"
#include "frontend/fe_notes.h"
#include "frontend/fe_screen.h"
#include "frontend/fe_text_screen.h"
#include "render/preview_video.h"
#include "render/preview_video_io.h"
#include "frontend/ta_prerace.h"
#include "frontend/ta_prerace_pages.h"
#include "frontend/ta_car_text.h"
#include "render/draw_device.h"
#include "frontend/ta_dealer.h"
#include "frontend/ta_dealer_build.h"
#include "frontend/ta_dealer_frame.h"
#include "frontend/ta_dealer_model.h"
#include "frontend/ta_dealer_pages.h"
#include "frontend/ta_dealer_shop.h"
#include "frontend/ta_garage.h"
#include "frontend/ta_garage_list.h"
#include "frontend/ta_page.h"
#include "frontend/ta_race_build.h"
#include "frontend/ta_race_pages.h"
#include "frontend/ta_screens.h"
#include "frontend/ta_screens_kit.h"
#include "frontend/ta_screens_state.h"
#include "runtime/renderer.h"
#include "game/common/cars/garage_car.h"
#include "game/common/engine/game_data_file.h"
#include "game/common/menus/menu_work.h"
#include "game/tamain/menus/licence_work.h"
#include "game/tamain/menus/new_car_record.h"
#include "game/tamain/menus/result_screen_work.h"
#include "game/tamain/tamain_data.h"
#include "game/tamenu/pages/page_pointer.h"
#include "game/tamenu/pages/page_script.h"
#include "game/tamenu/program/screens.h"
#include "game/tamenu/cars/car_lists.h"
#include "game/tamenu/cars/spec_page.h"
#include "game/tamenu/tamenu_data.h"
#include "launcher/news_env.h"
#include "runtime/cpu.h"
#include "runtime/guest.h"
#include "runtime/log.h"
#include "runtime/mem.h"
#include "runtime/sched.h"
#include "settings/config.h"
#include "tests/frontend/home_kit.h"
#include "tests/kit/ta_page_kit.h"

namespace {

// The benchmark's loop over a page built a frame at w x h by `draw` (with
// whatever else the frame does first); the last frame's items as a counter.
template <class Draw>
void build_frames(benchmark::State& state, int w, int h, Draw draw) {
  std::vector<FeOp> ops;
  for (auto _ : state) {
    ops.clear();
    FeCanvas c(ops, w, h);
    draw(c);
    benchmark::DoNotOptimize(ops.data());
  }
  size_t items = 0;
  for (const FeOp& o : ops) items += o.items.size();
  state.counters["items"] = double(items);
}

const char* const kNames[12] = {"ALPINE RIDGE", "HARBOUR LOOP", "DESERT RUN", "NIGHT CITY",
                                "COAST ROAD",   "FOREST PASS",  "OLD TOWN",   "MOUNTAIN STAGE",
                                "AIRFIELD",     "CANYON",       "LAKESIDE",   "TEST TRACK"};

// Returns the number of items built.
size_t build_screen(std::vector<FeOp>& ops, int w, int h) {
  ops.clear();
  FeCanvas c(ops, w, h);
  const float s = c.scale, L = c.left;
  c.backdrop("fe_course", 0.3f);
  c.header("ARCADE", "COURSE SELECT", "12 COURSES");
  for (int i = 0; i < 12; ++i) {
    const float x = L + float(120 + (i % 2) * 560) * s, y = float(240 + (i / 2) * 110) * s;
    c.card(x, y, x + 520 * s, y + 90 * s, i == 3, i > 9, 0xFF1C70FFu);
    c.text(kNames[i], x + 60 * s, y + 34 * s, 30 * s, 0xFFFFFFFFu, 0xFFEADAD2u, kFeLeft, 0, 0, 2 * s);
    c.text("3.2 km", x + 60 * s, y + 66 * s, 20 * s, 0xFFE8DCD6u, 0xFFE8DCD6u, kFeLeft, 1);
    c.meter(x + 300 * s, y + 56 * s, x + 500 * s, y + 72 * s, 0.6f, 5, 0xFF1C70FFu);
  }
  const char* about = "A fast coastal circuit with two long straights, a tight hairpin at the harbour "
                      "and a flowing section through the old town before the finish.";
  float y = 580 * s;
  for (const std::string& line : fe_wrap(about, 22 * s, 480 * s)) {
    c.text(line, L + 1300 * s, y, 22 * s, 0xFFE8DCD6u, 0xFFE8DCD6u, kFeLeft, 1);
    y += 34 * s;
  }
  for (int i = 0; i < 8; ++i)
    c.stat(L + 1300 * s, L + 1780 * s, float(240 + 40 * i) * s, "LENGTH", "3,214 m", 26 * s);
  c.arrows(L + 1540 * s, 620 * s, 140 * s, 16 * s, true);
  c.footer({{2, "COURSE"}, {0, "SELECT"}, {1, "BACK"}, {6, "PAGE"}});
  size_t items = 0;
  for (const FeOp& o : ops) items += o.items.size();
  return items;
}

void BM_FeCanvasScreen(benchmark::State& state) {
  config_reset_for_tests();
  std::vector<FeOp> ops;
  size_t items = 0;
  for (auto _ : state) {
    items = build_screen(ops, 1920, 1440);
    benchmark::DoNotOptimize(ops.data());
  }
  state.counters["items"] = double(items);
}
BENCHMARK(BM_FeCanvasScreen);

void BM_FePlaceBand(benchmark::State& state) {
  config_reset_for_tests();
  std::vector<FeOp> ops;
  const size_t items = build_screen(ops, 1920, 1440);
  std::vector<FeOp> unused;
  FeCanvas c(unused, 1920, 1440);
  c.ops = &ops;
  // Each run moves the list 180 further down; the work is the same every time.
  for (auto _ : state) benchmark::DoNotOptimize(fe_place_band(c));
  state.counters["items"] = double(items);
}
BENCHMARK(BM_FePlaceBand);

// The screen choice's eleven questions.
bool (*const kPredicates[])() = {ta_prize_active,   ta_new_car_active, ta_champion_active, ta_race_prize_active,
                                 ta_result_active,  ta_brief_active,   ta_keyboard_active, ta_files_active,
                                 ta_card_active,    ta_records_active, ta_post_active};

// The game's bodies, empty: the hooks' own work is what is timed.
void empty_body(CPU*) {}
void put_text(uint32_t at, const char* text) {
  for (uint32_t i = 0;; ++i) {
    sb(at + i, uint8_t(text[i]));
    if (text[i] == 0) break;
  }
}

// An upper bound of one frame's capture: every after-race screen's hook
// (where a frame shows one screen), the career page step on the car wash
// with a dirty car, and the eleven screen predicates. Synthetic work
// records: the gold award's text, eight records of a test, a prize being
// paid in, a new-car record and the prize car's code.
void BM_TaScreensFrame(benchmark::State& state) {
  ta_screens_reset();
  constexpr uint32_t kText = 0x80120000, kTable = 0x80120100, kCode = 0x80120400, kStack = 0x801ffe00;
  put_text(kText, "YOU WON THE GOLDEN CUP");
  sw(kLicenceWork + kLwAwardText, kText);
  sb(kLicenceWork + kLwAward, 3);
  for (uint32_t i = 0; i < 8; ++i) {
    put_text(kTable + 28 * i, "RECORDS");
    sw(kTable + 28 * i + 12, 61000 + i);
  }
  sw(kStack + 16, 2);
  sw(kStack + 24, kTable);
  sw(kResultWork + kRsPrize, 1200);
  sw(kResultWork + kRsCredits, 50000);
  sw(kNewCarCell, kResultWork + kRsNewCar);
  put_text(kCode, "KESTREL");
  sh(kPageId, kCarWash);
  sw(kPointerItemCount, 2);
  sw(kPointerItems, 0x80120800);
  sh(kTamenuCareer + kCareerCarCount, 3);
  sh(kTamenuCareer + kCareerGarage + kGarageCarSize * 0 + kGarageDirtLevel, 700);
  CPU& cpu = g_cpu;
  uint64_t frame = 1000;
  int up = 0;
  for (auto _ : state) {
    cpu.cycles = ++frame * kFrameCycles;
    cpu.sp() = kStack;
    hook_prize(&cpu, empty_body);
    hook_post_test(&cpu, empty_body);
    hook_records(&cpu, empty_body);
    hook_race_prize(&cpu, empty_body);
    hook_champion(&cpu, empty_body);
    hook_new_car(&cpu, empty_body);
    cpu.a0() = kCode;
    cpu.ra() = kPrizeAwardReturn;
    cpu.v0() = 1;
    hook_prize_car_add(&cpu, empty_body);
    hook_ta_page(&cpu, empty_body);
    up = 0;
    for (bool (*up_now)() : kPredicates) up += up_now();
    benchmark::DoNotOptimize(up);
  }
  state.counters["screens_up"] = double(up);
  ta_screens_reset();
}
BENCHMARK(BM_TaScreensFrame)->Unit(benchmark::kMicrosecond);

// A brief of 400 words of one to nine letters on lines of eight, then the
// next frame's first string that turns it over.
void BM_BriefFrame(benchmark::State& state) {
  ta_screens_reset();
  std::vector<std::string> words;
  for (int i = 0; i < 400; ++i) words.push_back(std::string(size_t(1 + i % 9), char('a' + i % 26)));
  uint64_t frame = 1000;
  for (auto _ : state) {
    g_cpu.cycles = ++frame * kFrameCycles;
    ta_brief_text(0x80029560, 40, 30, "LICENSE/B-5");
    ta_brief_text(0x800291a4, 40, 50, "Basics of cornering 3");
    for (int i = 0; i < 400; ++i) ta_brief_text(0x800292c0, 40 + 30 * (i % 8), 80 + 12 * (i / 8), words[size_t(i)].c_str());
    g_cpu.cycles = ++frame * kFrameCycles;
    ta_brief_text(0x80031000, 0, 0, "");
    benchmark::DoNotOptimize(g_brief_shown.words.data());
  }
}
BENCHMARK(BM_BriefFrame)->Unit(benchmark::kMicrosecond);

void BM_BriefPage(benchmark::State& state) {
  config_reset_for_tests();
  build_frames(state, 2560, 1440, [](FeCanvas& c) { ta_brief_build(c); });
}
BENCHMARK(BM_BriefPage)->Unit(benchmark::kMicrosecond);

// A card dialog (title, note, eight lines through the big text, a two-way
// choice) and a file list of 16 rows of two texts each, one frame of each.
constexpr uint32_t kBenchText = 0x80126000, kBenchChoice = 0x80126100;
void dialog_draws(CPU* cpu) {
  const uint32_t ra = cpu->ra();
  cpu->a3() = kBenchText;
  for (uint32_t call : {0x8003ffc0u, 0x8004002cu, 0x8003f800u, 0x8003f800u, 0x8003f800u, 0x8003f800u, 0x8003f800u,
                        0x8003f800u, 0x8003f800u, 0x8003f800u}) {
    cpu->ra() = call;
    hook_big_text(cpu, empty_body);
  }
  cpu->a1() = kBenchChoice;
  hook_card_choices(cpu, empty_body);
  cpu->ra() = ra;
}
void list_draws(CPU* cpu) {
  for (uint32_t r = 0; r < 16; ++r) {
    sw(cpu->sp() + 16, r);
    hook_card_file_row(cpu, [](CPU*) {
      ta_card_string(0x80048c00, 30, 0, "TORVI ANCALA");
      ta_card_string(0x80048c00, 200, 0, "1 BLOCK");
    });
  }
}
void BM_CardFrame(benchmark::State& state) {
  ta_screens_reset();
  put_text(kBenchText, "Saving. Do not remove the memory card.");
  sw(kBenchChoice + 4, kBenchText), sw(kBenchChoice + 8, kBenchText);
  uint64_t frame = 1000;
  CPU& cpu = g_cpu;
  for (auto _ : state) {
    cpu.cycles = ++frame * kFrameCycles;
    cpu.sp() = 0x801ffe00;
    hook_card_dialog(&cpu, dialog_draws);
    hook_card_files(&cpu, list_draws);
    benchmark::DoNotOptimize(g_card_shown.texts.data());
  }
}
BENCHMARK(BM_CardFrame)->Unit(benchmark::kMicrosecond);

// One pre-race frame as the car settings draw it, with tamain resident: the
// page title, an eight-item menu, a PARTS SETTINGS table of 16 rows (every
// fourth an option list of 8), 8 sliders and 600 single letters.
void prerace_bench_routine(CPU*) {}
void BM_PreraceFrame(benchmark::State& state) {
  static const FuncEntry one[] = {{0x80010000, &prerace_bench_routine}};
  std::memcpy(g_ram + 0x11000, tamain_sig, 16);
  dispatch_install("tamain", one, 1);
  dispatch_select();
  constexpr uint32_t kMenu = 0x80120000, kItems = 0x80120100, kLabel = 0x80121000;
  constexpr uint32_t kTable = 0x80122000, kRows = 0x80122100, kRowData = 0x80122200, kSlider = 0x80124000;
  put_text(kLabel, "SUSPENSION");
  sb(kMenu, 8), sb(kMenu + 1, 2), sw(kMenu + 4, kItems);
  for (uint32_t i = 0; i < 8; ++i) sb(kItems + 8 * i, 1), sw(kItems + 8 * i + 4, kLabel);
  sb(kTable, 16), sb(kTable + 1, 3), sw(kTable + 4, kRows);
  for (uint32_t t : {8u, 12u, 16u}) sw(kTable + t, kLabel);
  for (uint32_t i = 0; i < 16; ++i) {
    const uint32_t r = kRowData + 64 * i;
    sb(kRows + 8 * i, i % 4), sw(kRows + 8 * i + 4, r);
    sw(r, kLabel);
    sb(r + 4, i % 4 == 2 ? 8 : 0);
    if (i % 4 == 3) sw(r + 4, kLabel);
    for (uint32_t j = 0; j < 8; ++j) sw(r + 8 + 4 * j, kLabel);
  }
  for (uint32_t i = 0; i < 8; ++i) {  // eight slider records, 16 bytes apart
    const uint32_t r = kSlider + 16 * i;
    sw(r, kLabel), sh(r + 4, 0), sh(r + 6, 100), sh(r + 8, 40);
  }
  ta_prerace::reset();
  uint64_t frame = 1000;
  CPU& cpu = g_cpu;
  for (auto _ : state) {
    cpu.cycles = ++frame * kFrameCycles;
    cpu.sp() = 0x801ffe00;
    ta_prerace_big(0x8003b0fc, 0, 1, "PARTS SETTINGS");
    ta_prerace_menu(0x80044ca4, kMenu);
    cpu.ra() = 0x80045210, cpu.a1() = kTable;
    hook_parts_table(&cpu, empty_body);
    for (uint32_t i = 0; i < 8; ++i) {
      cpu.a1() = kSlider + 16 * i;
      hook_parts_slider(&cpu, empty_body);
    }
    for (int i = 0; i < 600; ++i) ta_prerace_text(0x8003a9a8, i % 40 * 8, i / 40 * 12, "A");
    benchmark::DoNotOptimize(ta_prerace::g_shown.letters.data());
  }
  state.counters["rows"] = double(ta_prerace::g_table.rows.size());
  state.counters["sliders"] = double(ta_prerace::g_sliders.sliders.size());
  state.counters["letters"] = double(ta_prerace::g_shown.letters.size());
  ta_prerace::reset();
  dispatch_install("tamain", nullptr, 0);
  std::memset(g_ram + 0x11000, 0, 16);
  dispatch_select();
}
BENCHMARK(BM_PreraceFrame)->Unit(benchmark::kMicrosecond);

// The pre-race page the capture shows, built once a frame at 1920 x 1080;
// the capture is reset afterwards.
void prerace_pages(benchmark::State& state) {
  build_frames(state, 1920, 1080, [](FeCanvas& c) { ta_prerace_build(c); });
  ta_prerace::reset();
}

// The pre-race page choice and the menu page: 16 items of 40 characters, the
// course and car panel with its map, the question's dialog; a page per frame.
void BM_PreraceMenuPage(benchmark::State& state) {
  using namespace ta_prerace;
  reset();
  constexpr uint64_t kAt = 1000;
  g_cpu.cycles = kAt * kFrameCycles;
  g_shown.menu_caller = 0x800443a8;
  for (int i = 0; i < 16; ++i) {
    Item it;
    it.kind = i % 5 == 4 ? 13 : 12;
    it.value = i;
    it.text = "Setting number " + std::to_string(i) + " of the race menu ...";
    g_shown.items.push_back(it);
  }
  g_shown.cursor = 3;
  g_shown.title = "Sunday Cup/Round 2";
  g_shown.course = "Trial Mountain";
  g_shown.car = "Skyline'97";
  g_shown.question = "Race now?";
  g_shown.choice_a = "Yes", g_shown.choice_b = "No";
  g_shown.choice = 0;
  g_menu_seen = g_choice_seen = kAt;
  prerace_pages(state);
}
BENCHMARK(BM_PreraceMenuPage)->Unit(benchmark::kMicrosecond);

// The entry list and the race result pages at their captures' limits, a
// page per frame: 8 entrants with 600 letters of figures under them (the
// letters regrouped into lines and words for every entrant), and the result
// with 32 lines in each column and 400 time characters.
void BM_PreraceListPages(benchmark::State& state) {
  using namespace ta_prerace;
  reset();
  constexpr uint64_t kAt = 1000;
  g_cpu.cycles = kAt * kFrameCycles;
  Pre& p = g_shown;
  p.course = "Trial Mountain";
  p.car = "Skyline'97";
  const bool entries = state.range(0) == 0;
  if (entries) {
    for (int i = 0; i < 8; ++i) p.entries.push_back({20 + 26 * i, i == 3 ? "Skyline'97" : "Car number " + std::to_string(i)});
    // Per entrant its number line and its figures line, 75 letters in all.
    for (int i = 0; i < 8; ++i)
      for (int k = 0; k < 75; ++k)
        p.letters.push_back({k < 2 ? 10 + 8 * k : 80 + 8 * k + (k % 6 == 0 ? 20 : 0), 20 + 26 * i + (k < 2 ? 5 : 16),
                             char(k < 2 ? '1' + k : "FR280HP2998lb"[k % 13])});
    g_entry_seen = kAt;
  } else {
    p.menu_caller = kResultMenu;
    p.event = "Sunday Cup";
    for (int i = 0; i < 32; ++i) {
      p.rows_a.push_back({10 + 6 * i, i == 20 ? "Total Time" : std::to_string(i + 1) + "th"});
      p.rows_b.push_back({12 + 7 * i, "New"});
      p.rows_c.push_back({30 + 6 * i, std::to_string(i + 1)});
    }
    for (int i = 0; i < 400; ++i) p.times.push_back({100 + 8 * (i % 12), 30 + 6 * (i / 12), char('0' + i % 10)});
    p.items.resize(1);
    g_menu_seen = kAt;
  }
  prerace_pages(state);
}
BENCHMARK(BM_PreraceListPages)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
// A page script of `links` in the page buffer, link i's rectangle from x
// 10 + 14 i; one selectable item on each link from `first` on, the cursor on
// the item `cursor`.
void plant_dealer_page(const std::string& file, const std::vector<std::string>& links, uint32_t first,
                       uint32_t cursor) {
  constexpr uint32_t kItems = 0x80120000;
  std::vector<uint8_t> b = {'@', '(', '#', ')', 'T', 'A', 'H', 'T', 'M', 'L', 0, 0, 0, 0, 0, 0, 13, 2};
  b.push_back(uint8_t(file.size()));
  b.insert(b.end(), file.begin(), file.end());
  for (uint32_t i = 0; i < links.size(); ++i) {
    b.insert(b.end(), {5, 1, 4, 0});
    for (uint32_t v : {10 + 14 * i, 40u, 20 + 14 * i, 60u}) b.push_back(uint8_t(v)), b.push_back(uint8_t(v >> 8));
    b.push_back(uint8_t(links[i].size()));
    b.insert(b.end(), links[i].begin(), links[i].end());
  }
  b.insert(b.end(), {0xaf, 0x8d});
  for (uint32_t i = 0; i < b.size(); ++i) sb(kPageBuffer + i, b[i]);
  const uint32_t n = uint32_t(links.size()) - first;
  for (uint32_t i = 0; i < n; ++i) {
    sh(kItems + kItemBytes * i + kItemX, 10 + 14 * (i + first));
    sh(kItems + kItemBytes * i + kItemY, 40);
  }
  sw(kPointerItemCount, n);
  sw(kPointerItems, kItems);
  sw(kPointerCurrent, cursor);
}

// A part page of 41 links (the scan's most) and 32 items (the list's most),
// synthetic: the page read and matched, then the model's classification for
// the frame, as the front end and the race pages ask each frame.
void plant_part_page() {
  std::vector<std::string> links;
  for (int i = 0; i < 41; ++i) links.push_back("NISMO-LINK" + std::to_string(i) + ".HTM");
  // The items on the last links, the rail's on the page's last five.
  plant_dealer_page("NISMO-TURBO21.HTM", links, 9, 31);
}

void BM_DealerPageFrame(benchmark::State& state) {
  ta_dealer::reset();
  plant_part_page();
  uint64_t frame = 1000;
  FeTaPage page;
  bool shop = false;
  for (auto _ : state) {
    g_cpu.cycles = ++frame * kFrameCycles;
    benchmark::DoNotOptimize(fe_ta_page(page));
    shop = ta_dealer_parts_shop();
    benchmark::DoNotOptimize(shop);
  }
  state.counters["links"] = double(page.links.size());
  state.counters["items"] = double(page.order.size());
  state.counters["parts_shop"] = double(shop);
  ta_dealer::reset();
}
BENCHMARK(BM_DealerPageFrame)->Unit(benchmark::kMicrosecond);

void nothing_at_all(CPU*) {}

// The garage's share of a career page frame on that page, tamenu resident
// and its career in the working form with three cars: the page path
// followed and the car in use looked at (state 0), and the watch for the
// return from a test drive reading the page (state 3, its tenth frame never
// reached, so the once-a-trip restore stays out). Under 0.02 ms together.
void BM_GarageFrame(benchmark::State& state) {
  config_reset_for_tests();
  ta_garage::reset();
  autosave_reset_for_tests();
  static const FuncEntry one[] = {{0x80010000, &nothing_at_all}};
  std::memcpy(g_ram + 0x11000, tamenu_sig, 16);
  dispatch_install("tamenu", one, 1);
  dispatch_select();
  hook_garage_in(&g_cpu, nothing_at_all);
  plant_part_page();
  sh(kPageId, 60);
  sh(kTamenuCareer + kCareerCarCount, 3);
  sh(kTamenuCareer + kCareerCar, 1);
  sh(kTamenuCareer + kCareerGarage + kGarageCarSize, 0x2005);
  const std::filesystem::path saves = std::filesystem::temp_directory_path() / "bench_garage_saves";
  std::filesystem::create_directories(saves);
  g_cfg.save_dir = saves.string();
  ta_garage_frame();  // the car in use written to the recent list once
  uint64_t frame = 1000;
  for (auto _ : state) {
    g_cpu.cycles = ++frame * kFrameCycles;
    ta_garage::g_td.state = 0;
    ta_garage_frame();
    ta_garage::g_td.state = 3;
    ta_garage::g_td.left = true;
    ta_garage::g_td.back_since = frame;
    ta_garage_vblank();
  }
  state.counters["recent"] = double(ta_garage::g_recent.size());
  ta_garage::reset();
  autosave_reset_for_tests();
  std::memset(g_ram + 0x11000, 0, 16);
  dispatch_select();
  std::filesystem::remove_all(saves);
}
BENCHMARK(BM_GarageFrame)->Unit(benchmark::kMicrosecond);

// 256 captured text runs (the capture's most) of the game's information
// page, synthetic: label and figure runs over the page's rows.
void capture_page_runs() {
  for (int i = 0; i < 256; ++i) {
    const int y = 80 + (i % 32) * 10, x = 90 + (i / 32) * 60;
    fe_note_string(i % 3 ? "1,234 lb" : "PRICE:", x, y, x + 48, y + 8, 8, 0x808080);
  }
  fe_frame_done();
}

// The 8-car line-up (two columns, one car found, the paging link hot) at
// 2560 x 1440, with a full frame's capture behind it.
void BM_DealerLineup(benchmark::State& state) {
  config_reset_for_tests();
  home_kit::plant_home();
  capture_page_runs();
  ta_dealer::View v;
  v.maker = &ta_dealer::kMakers[1];
  v.sub = 1;
  for (const char* n : {"CCNSKYN", "CCNAAAA", "CCNBBBB", "CCNCCCC", "CCNDDDD", "CCNEEEE", "CCNFFFF", "CCNGGGG",
                        "NISSAN-NEW2.HTM", "EXIT", "MAP", "RACE", "HOME", "HELP"})
    v.page.links.push_back({false, 10, 20, 90, 80, n});
  for (int i = 0; i < 14; ++i) v.order.push_back(i);
  v.rail = 9;
  v.current = 0;
  build_frames(state, 2560, 1440, [&v](FeCanvas& c) { ta_dealer::lineup(c, v); });
}
BENCHMARK(BM_DealerLineup)->Unit(benchmark::kMicrosecond);

// A car's information page reading its figures from 256 captured runs.
void BM_DealerCarInfo(benchmark::State& state) {
  config_reset_for_tests();
  home_kit::plant_home();
  capture_page_runs();
  sh(kShownCar + kCarNodeCar, 3);
  ta_dealer::View v;
  v.kind = ta_dealer::CarInfo;
  v.maker = &ta_dealer::kMakers[1];
  for (const char* n : {"CAR_SELECT", "CARINFO_PREV", "CARINFO_NEXT", "CARINFO_COLOR_NEXT", "CARINFO_SPEC",
                        "CARINFO_MORE", "CARINFO_BUY", "EXIT", "MAP", "RACE", "HOME", "HELP"})
    v.page.links.push_back({false, 10, 20, 90, 80, n});
  for (int i = 0; i < 12; ++i) v.order.push_back(i);
  v.rail = 7;
  v.current = 0;
  build_frames(state, 2560, 1440, [&v](FeCanvas& c) { ta_dealer::car_info(c, v); });
  state.counters["price"] = double(ta_dealer::g_info_price);
}
BENCHMARK(BM_DealerCarInfo)->Unit(benchmark::kMicrosecond);

// The dealer page build of the planted page at 2560 x 1440, each iteration.
void build_dealer_pages(benchmark::State& state) {
  bool drawn = false;
  build_frames(state, 2560, 1440, [&drawn](FeCanvas& c) { drawn = ta_dealer_build(c); });
  state.counters["drawn"] = double(drawn);
  ta_dealer::reset();
}

// The dealer page build of a used-car list of 16 cars (the most drawn)
// under the game's highlight bar, with the rest of a full frame's capture.
void BM_DealerBuildUsedList(benchmark::State& state) {
  config_reset_for_tests();
  home_kit::plant_home();
  ta_dealer::reset();
  plant_dealer_page("NISSAN-USED-BUY.HTM", {"CARLIST", "EXIT", "MAP", "RACE", "HOME", "HELP"}, 0, 0);
  for (int i = 0; i < 16; ++i) {
    const int y = 40 + 20 * i;
    fe_note_string("USED SKYLINE GT-R V-SPEC", 60, y, 300, y + 10, 10, 0x808080);
    fe_note_string("1,234,567 Cr", 460, y, 580, y + 10, 10, 0x808080);
  }
  for (int i = 32; i < 256; ++i) fe_note_string("x", 600, 400 + i % 40, 610, 410 + i % 40, 10, 0x808080);
  for (int i = 0; i < 64; ++i) fe_note_box(20, float(40 + 5 * i), 420, float(52 + 5 * i), 0x804020u, false);
  fe_frame_done();
  build_dealer_pages(state);
}
BENCHMARK(BM_DealerBuildUsedList)->Unit(benchmark::kMicrosecond);

// The part fitted dialog searching 256 captured runs for each of its four
// units in turn (only the last, lb, is printed).
void BM_DealerBuildPartFigures(benchmark::State& state) {
  config_reset_for_tests();
  home_kit::plant_home();
  ta_dealer::reset();
  ta_dealer::g_part_flow = true;
  ta_dealer::g_part_shop = "TRD";
  ta_dealer::g_part_id = "TURBO21";
  plant_dealer_page("PUTON.HTM", {"OK"}, 0, 0);
  capture_page_runs();
  build_dealer_pages(state);
}
BENCHMARK(BM_DealerBuildPartFigures)->Unit(benchmark::kMicrosecond);

// A stabilizers' part page of the tests' own: six version chips in two
// rows, BUY and the rail, the cursor on the first chip.
void plant_chip_page() {
  std::vector<std::string> links;
  for (int i = 1; i <= 6; ++i) links.push_back("NISMO-SUSPENSION2" + std::to_string(i) + ".HTM");
  for (const char* l : {"BUY", "EXIT", "MAP", "RACE", "HOME", "HELP"}) links.push_back(l);
  plant_dealer_page("NISMO-SUSPENSION22.HTM", links, 0, 0);
}

// One page step's placement (the player staying on the page) and one
// d-pad press's answer, as the two hooks ask them each frame.
void BM_DealerCursorFrame(benchmark::State& state) {
  config_reset_for_tests();
  ta_dealer::reset();
  ta_dealer::nav_reset();
  plant_chip_page();
  uint64_t frame = 1000;
  int item = -1;
  for (auto _ : state) {
    g_cpu.cycles = ++frame * kFrameCycles;
    ta_dealer_frame();
    item = ta_dealer_nav(int(frame % 4));
    benchmark::DoNotOptimize(item);
  }
  state.counters["nav_page"] = double(ta_dealer::g_nav_page.size());
  ta_dealer::reset();
  ta_dealer::nav_reset();
}
BENCHMARK(BM_DealerCursorFrame)->Unit(benchmark::kMicrosecond);

// The stabilizers' part page built from the price and power rows among
// 256 captured runs.
void BM_DealerBuildPartPage(benchmark::State& state) {
  config_reset_for_tests();
  home_kit::plant_home();
  ta_dealer::reset();
  plant_chip_page();
  fe_note_string("12,000 Cr.", 440, 280, 520, 290, 10, 0x808080);
  fe_note_string("280HP", 440, 300, 480, 310, 10, 0x808080);
  fe_note_string("310 HP", 440, 320, 488, 330, 10, 0x808080);
  for (int i = 3; i < 256; ++i) fe_note_string("x", 20 + i % 300, 20 + i % 200, 30 + i % 300, 30 + i % 200, 10, 0x808080);
  fe_frame_done();
  build_dealer_pages(state);
  state.counters["price"] = double(ta_dealer::g_part_price);
}
BENCHMARK(BM_DealerBuildPartPage)->Unit(benchmark::kMicrosecond);

// carinfo.txt of 200 car sections (title, two sub-lines, three paragraphs
// of about 400 bytes), read whole as the first lookup of a run reads it.
void BM_CarTextLoad(benchmark::State& state) {
  const char* path = "bench_carinfo.txt";
  std::FILE* f = std::fopen(path, "wb");
  const std::string para(400, 'x');
  for (int n = 0; n < 200; ++n)
    std::fprintf(f, "[CICAR%03d]\r\ntitle=CAR %d\r\nsub=Maker, 1998\r\nsub=Coupe\r\np=%s\r\np=%s\r\np=%s\r\n\r\n",
                 n, n, para.c_str(), para.c_str(), para.c_str());
  std::fclose(f);
  size_t entries = 0;
  for (auto _ : state) {
    ta_dealer::CarTexts texts;
    ta_dealer::read_car_texts(path, texts);
    entries = texts.size();
    benchmark::DoNotOptimize(texts);
  }
  state.counters["entries"] = double(entries);
  std::remove(path);
}
BENCHMARK(BM_CarTextLoad)->Unit(benchmark::kMillisecond);

// A frame of the car description page on the largest carinfo.txt read: all
// but the last 16 KiB of its first MiB, its page's section of 16 paragraphs
// of 1,024 bytes (about 200 lines at the smallest size, two columns of them
// shown) and sections of 16 such paragraphs after it. The file is read and
// the text laid out at the first frame.
void BM_CarDescFrame(benchmark::State& state) {
  config_reset_for_tests();
  home_kit::plant_home();
  sh(kShownCar + kCarNodeCar, 3);
  const std::string path = ta_dealer::car_text_path(render_module_dir());
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  std::string para;
  while (para.size() + 5 <= 1024) para += para.empty() ? "word" : " word";
  std::string file = "[CIMOST]\ntitle=Most\n";
  for (int k = 0; k < 16; ++k) file += "p=" + para + "\n";
  for (int n = 0; file.size() + 16100 < (1u << 20); ++n) {
    file += "[CIOTHER" + std::to_string(n) + "]\n";
    for (int k = 0; k < 16; ++k) file += "p=" + std::string(1000, 'x') + "\n";
  }
  std::ofstream(path, std::ios::binary) << file;
  ta_dealer::View v;
  v.kind = ta_dealer::InfoText;
  v.maker = &ta_dealer::kMakers[1];
  v.page.name = "CIMOST";
  v.page.links.push_back({false, 10, 20, 90, 80, "INFO_BACK"});
  v.order.push_back(0);
  build_frames(state, 2560, 1440, [&v](FeCanvas& c) { ta_dealer::car_desc(c, v); });
  state.counters["file_bytes"] = double(file.size());
  std::filesystem::remove(path);
}
BENCHMARK(BM_CarDescFrame)->Unit(benchmark::kMicrosecond);

// The race pages' reading of a time-trial page (17 items) with tamenu
// resident, then a full frame of text (256 runs, in 32 lines of eight
// words, captured bottom line first) joined into lines, and the page's
// items laid out as cells.
void race_bench_routine(CPU*) {}
void BM_RaceRowsAndCells(benchmark::State& state) {
  static const FuncEntry one[] = {{0x80010000, &race_bench_routine}};
  std::memcpy(g_ram + 0x11000, tamenu_sig, 16);
  dispatch_install("tamenu", one, 1);
  dispatch_select();
  constexpr uint32_t kItems = 0x80120000;
  const std::string file = "TAF-TT.HTM";
  std::vector<uint8_t> b = {'@', '(', '#', ')', 'T', 'A', 'H', 'T', 'M', 'L', 0, 0, 0, 0, 0, 0, 13, 2};
  b.push_back(uint8_t(file.size()));
  b.insert(b.end(), file.begin(), file.end());
  for (uint32_t i = 0; i < 17; ++i) {
    const std::string name = "TAF-TT-COURSE" + std::to_string(i) + ".HTM";
    const uint32_t x = 60 + 70 * (i % 6), y = 100 + 60 * (i / 6);
    b.insert(b.end(), {5, 1, 4, 0});
    for (uint32_t v : {x, y, x + 50, y + 30}) b.push_back(uint8_t(v)), b.push_back(uint8_t(v >> 8));
    b.push_back(uint8_t(name.size()));
    b.insert(b.end(), name.begin(), name.end());
    sh(kItems + kItemBytes * i + kItemX, x);
    sh(kItems + kItemBytes * i + kItemY, y);
  }
  b.insert(b.end(), {0xaf, 0x8d});
  for (uint32_t i = 0; i < b.size(); ++i) sb(kPageBuffer + i, b[i]);
  sw(kPointerItemCount, 17);
  sw(kPointerItems, kItems);
  sw(kPointerCurrent, 3);
  for (int line = 31; line >= 0; --line)
    for (int word = 0; word < 8; ++word) {
      const int x = 20 + 70 * word, y = 10 + 12 * line;
      fe_note_string(word % 3 ? "WORD" : ".", x, y, x + 40, y + 8, 8, 0xffffff);
    }
  fe_frame_done();
  ta_race::reset();
  uint64_t frame = 1000;
  size_t lines = 0, cells = 0;
  for (auto _ : state) {
    g_cpu.cycles = ++frame * kFrameCycles;
    ta_race::refresh();
    lines = ta_race::rows().size();
    cells = ta_race::place(ta_race::g_page, 300, 200, 1800, 950, 240, 120).size();
    benchmark::DoNotOptimize(lines);
  }
  state.counters["kind"] = double(ta_race::g_kind);
  state.counters["runs"] = double(fe_strings().size());
  state.counters["lines"] = double(lines);
  state.counters["cells"] = double(cells);
  ta_race::reset();
  dispatch_install("tamenu", nullptr, 0);
  std::memset(g_ram + 0x11000, 0, 16);
  dispatch_select();
}
BENCHMARK(BM_RaceRowsAndCells)->Unit(benchmark::kMicrosecond);

// A table of every car: names of a few makers' models, figures spread out.
std::vector<CarInfo> full_table() {
  std::vector<CarInfo> t(kCarRows);
  for (int n = 1; n < kCarRows; ++n)
    t[n] = {"Model " + std::to_string(n % 200) + " Type " + std::to_string(n), 80 + (n * 37) % 500,
            800 + (n * 53) % 900, 6000 + (n % 30) * 100, n % 11 == 0, n % 3 != 0};
  mark_offered(t, false);
  return t;
}

// The course menu of taos, synthetic: eight items whose sixth and eighth
// badges are 4-bit sprites in VRAM, and the second list's map records.
void plant_course_menu() {
  if (!g_renderer) g_renderer = make_soft_renderer();
  g_cfg.arcade_extra_courses = 1;
  sb(0x8004e2c4, 8);
  sw(0x8004e2cc, 0x8004e264);
  for (uint32_t i = 0; i < 8; ++i) {
    sw(0x8004e264 + 12 * i, 0x100 * i);
    sw(0x8004e264 + 12 * i + 4, 0x80078a00 + 16 * i);
    sw(0x80078a00 + 16 * i, 6 | 1 << 4);
    sb(0x80078a00 + 16 * i + 4, 16 * i);
  }
  for (uint32_t j = 0; j < 3; ++j) {
    sw(0x800787a0 + 16 * j, 8 + j);
    sb(0x800787a4 + 16 * j, 0);
  }
}

void BM_CourseMenuSetUp(benchmark::State& state) {
  plant_course_menu();
  for (auto _ : state) {
    // Fresh cells each time, so every badge is made and written.
    std::vector<uint16_t> zero(8 * 32);
    g_renderer->vram_write(440, 464, 8, 32, zero.data(), false, false);
    sw(0x8004e2cc, 0x8004e264);
    hook_course_menu_setup(&g_cpu, empty_body);
  }
}
BENCHMARK(BM_CourseMenuSetUp)->Unit(benchmark::kMicrosecond);

void BM_CourseMapArtFirst(benchmark::State& state) {
  plant_course_menu();
  hook_course_menu_setup(&g_cpu, empty_body);
  for (auto _ : state) {
    arcade_courses_reset();
    g_cpu.r[R_A0] = 0x80078890;  // entry 9's map: "mini" made and drawn
    hook_menu_sprite(&g_cpu, empty_body);
  }
}
BENCHMARK(BM_CourseMapArtFirst)->Unit(benchmark::kMicrosecond);

void BM_CarTableLoad(benchmark::State& state) {
  g_cfg.save_dir = ".";
  const std::string text = car_table_text(full_table());
  std::FILE* f = std::fopen(car_table_path().c_str(), "wb");
  std::fwrite(text.data(), 1, text.size(), f);
  std::fclose(f);
  for (auto _ : state) {
    car_table_reset();
    benchmark::DoNotOptimize(load_table());
  }
  state.counters["cars"] = double(offered_cars().size());
  car_table_reset();
  std::remove(car_table_path().c_str());
}
BENCHMARK(BM_CarTableLoad);

void BM_PickOpponents(benchmark::State& state) {
  rt_log_to("bench_frontend.log");  // the choice's log line, once a run
  g_cars = full_table();
  g_phase = Phase::Racing;
  g_set.car = 5;
  g_cpu.a1() = 5;
  for (auto _ : state) {
    hook_pick_opponents(&g_cpu, [](CPU*) {});
    g_cpu.a1() = 5;
  }
  g_phase = Phase::Idle;
  car_table_reset();
}
BENCHMARK(BM_PickOpponents);

// The custom race's pad driver on the maker screen, and its panel's car page
// with the whole table's makers and a nine-row list, each once a frame.
void BM_CustomRacePad(benchmark::State& state) {
  static const FuncEntry one[] = {{0x80010000, [](CPU*) {}}};
  std::memcpy(g_ram + 0x11000, taos_sig, 16);
  dispatch_install("taos", one, 1);
  dispatch_select();
  sw(kCurrentMenuWork, 0x80100000);
  sb(0x80100000 + kMenuTop, 1);
  sw(0x80100000 + kMenuStack + 4, 0x8004e42c);  // the maker screen on top
  custom_race_reset();
  g_phase = Phase::PanelOpen;
  g_nav = Nav::NavToShowroom;
  g_enter_sent = true;
  uint64_t frame = 0;
  for (auto _ : state) {
    g_cpu.cycles = ++frame * kFrameCycles;
    uint16_t word = 0;
    benchmark::DoNotOptimize(custom_race_pad(word));
    g_nav = Nav::NavToShowroom;
  }
  custom_race_reset();
  dispatch_install("taos", nullptr, 0);
  dispatch_select();
}
BENCHMARK(BM_CustomRacePad);

void BM_CustomRaceCarPage(benchmark::State& state) {
  custom_race_reset();
  custom_race_panel_reset();
  g_cars = full_table();
  g_phase = Phase::PanelOpen;
  g_set.car = offered_cars().front();
  g_panel_page = 1;
  open_list();
  build_frames(state, 1920, 1080, [](FeCanvas& c) { benchmark::DoNotOptimize(custom_race_fe_build(c)); });
  custom_race_reset();
  car_table_reset();
}
BENCHMARK(BM_CustomRaceCarPage)->Unit(benchmark::kMicrosecond);

void nothing_routine(CPU*) {}

// taos resident (its signature and a one-routine table) on its options text
// screen, with a synthetic font of 94 glyphs 6 x 10 texels, 2 texels apart
// on two rows.
void text_screen_up() {
  static const FuncEntry one[] = {{0x80010000, &nothing_routine}};
  std::memcpy(g_ram + 0x11000, taos_sig, 16);
  dispatch_install("taos", one, 1);
  dispatch_select();
  sw(kCurrentMenuWork, 0x80100000);
  sb(0x80100000 + kMenuTop, 1);
  sw(0x80100000 + kMenuStack + 4, 0x8004dd3c);
  for (int c = 33; c <= 126; ++c) sw(0x8005b704 + 8 * uint32_t(c), uint32_t(2 * ((c - 32) % 64)) | uint32_t(16 * ((c - 32) / 64)) << 8 | 6u << 16 | 10u << 24);
}

void BM_FeScreenAndCapture(benchmark::State& state) {
  config_reset_for_tests();
  text_screen_up();
  size_t runs = 0;
  for (auto _ : state) {
    g_cpu.cycles += kFrameCycles;
    benchmark::DoNotOptimize(fe_screen());
    fe_note_string("OPTIONS", 10, 10, 80, 20, 8, 0x808080);
    // 16 lines of 32 glyphs, a blank every 8.
    for (int i = 0; i < 512; ++i) {
      const float x = float(20 + (i % 32) * 8 + (i % 32) / 8 * 4), y = float(30 + (i / 32) * 12);
      const int c = 33 + (i * 7) % 94;
      fe_note_sprite("g", x, y, x + 6, y + 10, 2 * ((c - 32) % 64), 16 * ((c - 32) / 64), 6, 10, 0x808080);
    }
    fe_frame_done();
    runs = fe_strings().size();
  }
  state.counters["runs"] = double(runs);
  dispatch_install("taos", nullptr, 0);
  dispatch_select();
}
BENCHMARK(BM_FeScreenAndCapture);

// The car screen in its colour choice, a car the car table has no weight for.
void BM_CarScreen(benchmark::State& state) {
  config_reset_for_tests();
  g_cars.assign(kCarRows, CarInfo{});
  sb(0x80078883, 6);       // TOYOTA
  sb(0x8004e4cc, 4);       // four cars
  sb(0x8004e4cd, 2);
  sb(0x80079360, 1);       // car and colour choice
  sb(0x80079328, 5);
  build_frames(state, 2560, 1440, [](FeCanvas& c) {
    g_cpu.cycles += kFrameCycles;
    car_screen(c);
  });
  car_table_reset();
}
BENCHMARK(BM_CarScreen);

// The card text screen over a full capture: 256 strings of 48 characters.
void BM_TextScreen256Strings(benchmark::State& state) {
  config_reset_for_tests();
  text_screen_up();
  g_cpu.cycles += kFrameCycles;
  benchmark::DoNotOptimize(fe_screen());
  const std::string row(48, 'W');
  for (int i = 0; i < 256; ++i)
    fe_note_string(row.c_str(), 10 + i % 8, 10 + (i * 7) % 220, 300, 18 + (i * 7) % 220, 8, 0x00408000u + uint32_t(i));
  fe_frame_done();
  build_frames(state, 2560, 1440, [](FeCanvas& c) { text_screen(c); });
  state.counters["strings"] = double(fe_strings().size());
  dispatch_install("taos", nullptr, 0);
  dispatch_select();
}
BENCHMARK(BM_TextScreen256Strings);

// The home page on the planted career state of the home picture test.
void BM_TaHome(benchmark::State& state) {
  config_reset_for_tests();
  home_kit::plant_home();
  build_frames(state, 2560, 1440, [](FeCanvas& c) { ta_home(c); });
}
BENCHMARK(BM_TaHome);

void BM_FeTaCurrentCar(benchmark::State& state) {
  home_kit::plant_home();
  for (auto _ : state) {
    FeTaCar car = fe_ta_current_car();
    benchmark::DoNotOptimize(car);
  }
}
BENCHMARK(BM_FeTaCurrentCar);

// The capped trophy (128 slices, 14 foot rings, 48 handle segments) on a
// career page's frame and full rail, at 2560 x 1440.
void BM_TrophyAndChrome(benchmark::State& state) {
  config_reset_for_tests();
  home_kit::plant_home();
  build_frames(state, 2560, 1440, [](FeCanvas& c) {
    ta_frame(c, "fe_licence", 0.3f, "LICENSE CENTER", "B-CLASS LICENSE");
    ta_rail(c, 0, true);
    ta_fe_trophy(c, 3, 1280, 760, 1000);
    ta_rail_flush(c);
  });
}
BENCHMARK(BM_TrophyAndChrome)->Unit(benchmark::kMicrosecond);

// The race executable's after-race pages at 2560 x 1440, against the 16.7
// ms frame (target under 0.3 ms): 0 the championship at its full picture
// (glow, 18 rays, the gold cup of 360, both lines, Continue); 1 the new car
// at its full picture, the prize code the last of the table's 344, so the
// name walk steps over 343 names of 40 characters.
void BM_RacePages(benchmark::State& state) {
  config_reset_for_tests();
  ta_screens_reset();
  g_cpu.cycles = 1000 * kFrameCycles;
  constexpr uint32_t kCodes = 0x80140000, kNames = 0x80150000;
  sw(kTamainGameData + kGdCarCodes, kCodes);
  sw(kTamainGameData + kGdCarNames, kNames);
  for (uint32_t i = 0; i < 344; ++i) {
    const char code[6] = {char('a' + i % 26), char('a' + i / 26 % 26), 'x', 'y', 'z', 0};
    put_text(kCodes + 32 + 6 * i, code);
    sb(kNames + 41 * i, 40);
    for (uint32_t k = 1; k <= 40; ++k) sb(kNames + 41 * i + k, 'A' + k % 26);
  }
  const bool car = state.range(0) == 1;
  g_champ_timer = 100;
  g_newcar_timer = 60, g_newcar_kind = 0;
  g_prize_car = {char('a' + 343 % 26), char('a' + 343 / 26 % 26), 'x', 'y', 'z'};
  build_frames(state, 2560, 1440, [car](FeCanvas& c) {
    if (car) {
      ta_new_car_build(c);
    } else {
      ta_champion_build(c);
    }
  });
  ta_screens_reset();
}
BENCHMARK(BM_RacePages)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
// home_kit.h's career with a full car table (178 named cars of the ten
// makers) and a garage of 100.
void plant_full_table() {
  home_kit::plant_home();
  const uint32_t t = home_kit::kBlock + 0x400;
  for (uint32_t i = 0; i < 178; ++i) {
    const uint32_t r = t + kCarSectionRecords + i * kCatalogueSize;
    const char code[6] = {"tnhmaslvcd"[i % 10], 'c', 'a', 'r', char('a' + i % 26), 0};
    for (uint32_t k = 0; k < 5; ++k) sb(r + kCatalogueCode + k, uint8_t(code[k]));
    sw(r + kCatalogueName, 1);
  }
  sh(home_kit::kCareer + 26, 100);
  for (uint32_t k = 0; k < 100; ++k) sh(home_kit::kCareer + 428 + kGarageCarSize * k, (k * 7) % 178);
}

// The full table with a name and a line of its own for every car, as a
// disc's table has them: car i's are texts 2i + 1 and 2i + 2 of the one text
// group, so a reader finds them by walking the lengths of the texts before.
void plant_named_table() {
  plant_full_table();
  const uint32_t t = home_kit::kBlock + 0x400, group = t + 24 + 178 * kCatalogueSize + 8;
  static const char* const kNames[] = {"SKYLINE GT-R", "SILVIA K's", "FAIRLADY Z Version S", "RX-7 Type RS",
                                       "LANCER Evolution V GSR", "IMPREZA WRX STi Version IV"};
  uint32_t at = group + 2;
  home_kit::put_text(at, "");
  at += 2;
  for (uint32_t i = 0; i < 178; ++i) {
    const uint32_t r = t + kCarSectionRecords + i * kCatalogueSize;
    const std::string name = kNames[i % 6], line = "'9" + std::to_string(i % 10) + " model";
    sw(r + kCatalogueName, 2 * i + 1);
    sw(r + kCatalogueSubtitle, 2 * i + 2);
    home_kit::put_text(at, name);
    at += uint32_t(name.size()) + 2;
    home_kit::put_text(at, line);
    at += uint32_t(line.size()) + 2;
  }
  sh(group, 2 * 178 + 1);
}
// The full table again, every line reference as plant_home leaves it, for the benchmarks after.
void unplant_named_table() {
  const uint32_t t = home_kit::kBlock + 0x400;
  for (uint32_t i = 0; i < 178; ++i) sw(t + kCarSectionRecords + i * kCatalogueSize + kCatalogueSubtitle, 0);
  plant_full_table();
}

// The collection browser's list of a full car table and a garage of 100,
// rebuilt as on the first use of a frame.
void BM_CollectionList(benchmark::State& state) {
  plant_full_table();
  ta_race::reset();
  uint64_t frame = 1000;
  size_t cars = 0;
  for (auto _ : state) {
    g_cpu.cycles = ++frame * kFrameCycles;
    cars = ta_race::coll_list().size();
    benchmark::DoNotOptimize(cars);
  }
  state.counters["cars"] = double(cars);
  ta_race::reset();
}
BENCHMARK(BM_CollectionList)->Unit(benchmark::kMicrosecond);

// tamenu resident on the full table's career, for the race pages' builders; and none again.
void race_pages_start() {
  static const FuncEntry one[] = {{0x80010000, &race_bench_routine}};
  std::memcpy(g_ram + 0x11000, tamenu_sig, 16);
  dispatch_install("tamenu", one, 1);
  dispatch_select();
  config_reset_for_tests();
  plant_full_table();
}
void race_pages_end() {
  ta_race::reset();
  dispatch_install("tamenu", nullptr, 0);
  std::memset(g_ram + 0x11000, 0, 16);
  dispatch_select();
}

// The race builder's MY HOME (0) and its collection view (1) over a full
// car table and a garage of 100, each frame
// a new one: the page read, the list rebuilt and the page drawn.
void BM_RacePageBuild(benchmark::State& state) {
  race_pages_start();
  ta_page_test::plant_home(ta_page_test::kHomeTrade);
  ta_race::reset();
  ta_race::g_coll.open = state.range(0) == 1;
  ta_race::g_coll.cursor = 100;
  uint64_t frame = 1000;
  bool drawn = false;
  build_frames(state, 1920, 1080, [&](FeCanvas& c) {
    g_cpu.cycles = ++frame * kFrameCycles;
    drawn = ta_race_build(c);
    ta_rail_flush(c);
  });
  state.counters["drawn"] = drawn;
  race_pages_end();
}
BENCHMARK(BM_RacePageBuild)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// The garage list's pad filter on the garage page of a full garage, down
// held, against 0.01 ms a poll: 0 each poll a new frame whose garage (100
// cars) and page the poll reads, then sorts by power; 2 each poll a new
// frame whose readings the frame's drawing made first (untimed), so the
// poll sorts and steps; 1 a further poll in the frame (all kept, the step
// alone); 3 as 0 on the named table. And the garage page built over the
// same 100 cars, each frame a new one, against 0.3 ms.
void BM_GaragePad(benchmark::State& state) {
  race_pages_start();
  if (state.range(0) == 3) plant_named_table();
  ta_garage::reset();
  sw(kPageId, kCarWash);  // the career page screen
  ta_page_test::plant_page("GARAGE.HTM", {"EXIT.HTM", "LIST_GARAGE", "MAP.HTM", "RACE.HTM", "HOME.HTM", "B.HTM"}, 1);
  ta_garage::g_sort = 4;
  // Frames no earlier run of this benchmark saw: the readings of the front
  // end's per-frame caches are this run's.
  static uint64_t frame = 1000;
  frame += 1000000;
  g_cpu.cycles = frame * kFrameCycles;
  bool took = false;
  const bool same_frame = state.range(0) == 1, read_first = state.range(0) == 2;
  for (auto _ : state) {
    if (!same_frame) g_cpu.cycles = ++frame * kFrameCycles;
    if (read_first) {
      state.PauseTiming();
      benchmark::DoNotOptimize(ta_garage::garage().size());
      benchmark::DoNotOptimize(ta_garage::page().links.size());
      state.ResumeTiming();
    }
    uint8_t lo = 0xbf, hi = 0xff;  // down
    took = ta_garage_pad(lo, hi);
    benchmark::DoNotOptimize(lo);
  }
  // The poll did the garage list's work: the list's bits released, the HD cursor moved.
  state.counters["screen"] = fe_screen();
  state.counters["cursor"] = ta_garage::g_glist.cur;
  state.counters["pick"] = ta_garage::g_glist_pick;
  state.counters["took"] = took;
  ta_garage::reset();
  if (state.range(0) == 3) unplant_named_table();
  race_pages_end();
}
BENCHMARK(BM_GaragePad)->Arg(0)->Arg(1)->Arg(2)->Arg(3)->Unit(benchmark::kMicrosecond);

// The frame's reading of a full garage alone (100 catalogue cars), each
// time a new frame: what the first of the pad filter and the drawing pays;
// 0 on the full table, 1 on the named one.
void BM_GarageRead(benchmark::State& state) {
  race_pages_start();
  if (state.range(0) == 1) plant_named_table();
  ta_garage::reset();
  static uint64_t frame = 1000;
  frame += 1000000;
  for (auto _ : state) {
    g_cpu.cycles = ++frame * kFrameCycles;
    benchmark::DoNotOptimize(ta_garage::garage().data());
  }
  state.counters["cars"] = double(ta_garage::garage().size());
  ta_garage::reset();
  if (state.range(0) == 1) unplant_named_table();
  race_pages_end();
}
BENCHMARK(BM_GarageRead)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_GarageBuild(benchmark::State& state) {
  race_pages_start();
  ta_garage::reset();
  ta_garage::g_sort = 6;
  ta_garage::g_glist.cur = 60;
  uint64_t frame = 1000;
  build_frames(state, 1920, 1080, [&frame](FeCanvas& c) {
    g_cpu.cycles = ++frame * kFrameCycles;
    ta_garage_build(c, true);
  });
  state.counters["cars"] = double(ta_garage::garage().size());
  ta_garage::reset();
  race_pages_end();
}
BENCHMARK(BM_GarageBuild)->Unit(benchmark::kMicrosecond);

// The race side's busiest pages against the 16.7 ms frame, each frame a new
// one: 0 the first special-events list (twelve events and the next-page
// card), 1 race information sorting 256 captured runs
// (a five-race series' courses, headings, places and amounts), 2 the same
// with 64 courses, of which the page draws 8 with their maps.
void BM_RaceListPages(benchmark::State& state) {
  race_pages_start();
  ta_race::reset();
  FeTaPage page;
  const bool info = state.range(0) >= 1;
  page.name = info ? "RACE-INFO" : "TAF-SPECIAL";
  const char* events[] = {"FF", "FR", "4", "L", "JA", "JB", "BA", "MEGA", "300K", "11", "N", "T"};
  for (int i = 0; i < 12; ++i) {
    const float x = 160 + 110 * float(i % 4), y = 100 + 70 * float(i / 4);
    page.links.push_back({false, x, y, x + 90, y + 50, std::string("TAF-SPECIAL-") + events[i] + ".HTM"});
  }
  page.links.push_back({false, 520, 40, 600, 60, "TAF-SPECIAL2.HTM"});
  page.links.push_back({true, 20, 80, 60, 120, "EXIT.HTM"});
  for (int i = 0; i < int(page.links.size()); ++i) page.order.push_back(i);
  page.current = 3;
  if (info) {
    uint32_t seed = 5;
    auto next = [&seed] { return seed = seed * 1103515245u + 12345u, seed >> 16; };
    const char* heads[] = {"P.P. BONUS", "CHAMPION BONUS", "RACE BONUS"};
    for (int i = 0; i < 256; ++i) {
      const bool course = i % 4 == 0 && (state.range(0) == 2 || i < 20);
      const int y = 120 + (i % 35) * 8, x = course ? 40 : 330 + int(next() % 250);
      std::string t = course ? std::to_string(i % 9 + 1) + " TRIAL MOUNTAIN II"
                      : i % 7 == 0 ? heads[i % 3]
                      : i % 5 == 0 ? std::to_string(i % 9 + 1) + "th"
                                   : std::to_string(next() % 100000) + " Cr.";
      fe_note_string(t.c_str(), x, y, x + 12 * int(t.size()), y + 7, 7, 0xffffff);
    }
    fe_frame_done();
  }
  uint64_t frame = 1000;
  build_frames(state, 1920, 1080, [&](FeCanvas& c) {
    g_cpu.cycles = ++frame * kFrameCycles;
    if (info)
      ta_race::race_info(c, page);
    else
      ta_race::event_list(c, page, 6);
    ta_rail_flush(c);
  });
  state.counters["runs"] = double(fe_strings().size());
  fe_frame_done();
  race_pages_end();
}
BENCHMARK(BM_RaceListPages)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

// The career pages drawn here, against the 16.7 ms frame: 0 the licence
// centre, 1 the B list with 256 captured strings over its nine synthetic
// items, 2 the car wash just after a wash, its 46 bubbles up.
void BM_TaScreenBuild(benchmark::State& state) {
  config_reset_for_tests();
  home_kit::plant_home();
  ta_screens_reset();
  g_cpu.cycles = 1000 * kFrameCycles;
  constexpr uint32_t kList = 0x80120000;
  for (uint32_t k = 0; k < 9; ++k) {
    sh(kList + kItemBytes * k + kItemX, 60);
    sh(kList + kItemBytes * k + kItemY, 40 + 40 * k);
    sh(kList + kItemBytes * k + kItemW, 500);
    sh(kList + kItemBytes * k + kItemH, 30);
  }
  const int page = int(state.range(0));
  sw(kPageId, page == 0 ? 8 : page == 1 ? 9 : 49);
  sw(kPointerCurrent, 0);
  if (page == 1) {
    sw(kPointerItems, kList);
    sw(kPointerItemCount, 9);
    for (int i = 0; i < 256; ++i) fe_note_string("1:02:345", 450, 2 * i, 520, 2 * i + 10, 10, 0);
    fe_frame_done();
  }
  std::vector<FeOp> ops;
  if (page == 2) {
    // A dirty car seen, then clean: the wash's show starts.
    const uint32_t dirt = home_kit::kCareer + 428 + kGarageDirtLevel;
    sh(dirt, 900);
    FeCanvas first(ops, 1920, 1080);
    ta_screen_build(first);
    sh(dirt, 0);
  }
  build_frames(state, 1920, 1080, [](FeCanvas& c) {
    ta_screen_build(c);
    ta_rail_flush(c);
  });
  if (page == 1) fe_frame_done();
  ta_screens_reset();
}
BENCHMARK(BM_TaScreenBuild)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

void BM_TitleScreenReading(benchmark::State& state) {
  config_reset_for_tests();
  // Eight synthetic items, the first with a picture and a body of 60 blocks.
  NewsState& news = news_state();
  news.started = true;
  {
    std::lock_guard<std::mutex> lock(news.mu);
    news.feed[1].clear();
    for (int i = 0; i < 8; ++i) {
      NewsItem it;
      it.id = std::to_string(i);
      it.title = "Spring update " + std::to_string(i) + ": new liveries, a faster loading screen and fixes";
      it.summary = "Eight new liveries for the arcade cars, shorter loading and a handful of fixes to the replay theater.";
      it.date = "2024-03-0" + std::to_string(i + 1);
      it.pinned = i == 0;
      if (i == 0) it.image = "https://news.example/spring.png";
      for (int b = 0; b < 60; ++b)
        it.body.push_back({NewsBlock::Kind(b % 4 == 3 ? 0 : b % 3),
                           "The arcade cars get eight new liveries, and the loading card now shows a tip while the course loads."});
      news.feed[1].push_back(it);
    }
    news.pics["https://news.example/spring.png"] = Pic{1280, 720, {}, true};
  }
  fe_title_reset();
  news_ui::focus = true, news_ui::reading = true;
  build_frames(state, 1920, 1080, [](FeCanvas& c) {
    g_cpu.cycles += kFrameCycles;
    title_screen(c);
  });
  fe_title_reset();
}
BENCHMARK(BM_TitleScreenReading);

void BM_LoadingCard(benchmark::State& state) {
  config_reset_for_tests();
  build_frames(state, 1920, 1080, [](FeCanvas& c) {
    g_cpu.cycles += kFrameCycles;
    fe_loading_screen(c, "CUSTOM RACE", "High Ridge (East)-Loop", "Racer   /   3 laps");
  });
}
BENCHMARK(BM_LoadingCard);

void BM_CourseMap(benchmark::State& state) {
  uint64_t frame = 0;
  build_frames(state, 1920, 1080, [&frame](FeCanvas& c) {
    g_cpu.cycles = ++frame * kFrameCycles;
    benchmark::DoNotOptimize(fe_course_map(c, "circuit", 200, 420, 840, 790, false));
  });
}
BENCHMARK(BM_CourseMap);

// The course screen with the planted course menu and its captured texts; the
// build's stand-in names no course file, so the map it would draw is added.
void BM_CourseScreen(benchmark::State& state) {
  config_reset_for_tests();
  constexpr uint32_t kRecord = 0x8004e2c4, kEntries = 0x80102000, kText = 0x80103000;
  sb(kRecord, 8), sb(kRecord + 1, 2), sw(kRecord + 8, kEntries);
  for (uint32_t i = 0; i < 8; ++i) sw(kEntries + 12 * i, 0), sw(kEntries + 12 * i + 8, kText);
  std::memcpy(g_ram + (kText & 0x1fffff), "Short", 6);
  fe_note_text(0, 0, 0, "Seaside Short");
  fe_note_text(0, 0, 0, "2.1mi");
  fe_note_text(2, 100, 180, "1'23\"456");
  fe_note_text(1, 200, 180, "ACE");
  fe_note_text(2, 100, 200, "0'41\"002");
  fe_frame_done();
  build_frames(state, 1920, 1080, [](FeCanvas& c) {
    g_cpu.cycles += kFrameCycles;
    course_screen(c);
    fe_course_map(c, "short", 200, 420, 840, 790, false);
  });
}
BENCHMARK(BM_CourseScreen);

// A clip of endless 640 x 360 frames, 1/30 s apart, decoded as fast as asked.
std::atomic<int64_t> g_bench_decoded{0};
int64_t g_bench_now = 0;

class BenchDecoder : public PreviewDecoder {
 public:
  BenchDecoder() : bytes_(size_t(640) * 360 * 4, 0x40) {}
  bool ready() override { return true; }
  bool open(const std::string&, PreviewClip& clip) override {
    clip = {640, 360, 640 * 4};
    return true;
  }
  PreviewRead read(PreviewSample& s) override {
    s.time = 333'333 * g_bench_decoded.load();
    s.data = bytes_.data(), s.length = bytes_.size();
    return PreviewRead::kSample;
  }
  void done() override { ++g_bench_decoded; }
  bool rewind() override { return true; }
  void close() override {}

 private:
  std::vector<uint8_t> bytes_;
};

void BM_PreviewDueFrame(benchmark::State& state) {
  const std::string root = (std::filesystem::temp_directory_path() / "bench_preview").string();
  std::filesystem::create_directories(root);
  std::ofstream(root + "/preview_bench.mp4");
  preview_video_clock_for_tests([] { return g_bench_now; });
  preview_video_io_for_tests([] { return std::unique_ptr<PreviewDecoder>(new BenchDecoder); }, nullptr);
  g_bench_decoded = 0;
  g_bench_now = 1'000'000'000;
  {
    PreviewVideo v;
    v.init(nullptr, nullptr, root);
    v.frame("bench");  // the request starts the decoder
    int64_t shown = 0;
    for (auto _ : state) {
      // Untimed: the decoder has the next frame queued.
      state.PauseTiming();
      while (g_bench_decoded.load() <= shown) std::this_thread::yield();
      state.ResumeTiming();
      benchmark::DoNotOptimize(v.frame("bench"));
      ++shown;
      g_bench_now += 33'333'334;
    }
  }
  preview_video_clock_for_tests(nullptr);
  preview_video_io_for_tests(nullptr, nullptr);
  std::filesystem::remove_all(root);
}
BENCHMARK(BM_PreviewDueFrame)->Unit(benchmark::kMicrosecond);

// One page built a frame at 2560 x 1440 from the captures planted.
void page_frames(benchmark::State& state, void (*build)(FeCanvas&)) {
  build_frames(state, 2560, 1440, build);
  ta_screens_reset();
}

// The licence after-race pages, one frame each on a 2560 x 1440 canvas
// (target under 0.2 ms of the 16.7 ms frame): 0 the result with its time,
// 1 the gold prize at its counter's 90 with the trophy and its 18 rays,
// 2 the post-test page of eight tests and eight items, 3 eight records.
void BM_LicencePages(benchmark::State& state) {
  config_reset_for_tests();
  ta_screens_reset();
  g_brief_shown.title = "LICENSE/A-4";
  g_result_time = "1:23:456";
  g_result_pass = true;
  g_prize_award = 3;
  g_prize_timer = 90;
  sb(0x800cb828, 1);  // the A licence, its test 4 just driven, a session from test 2
  sb(0x800cb829, 3);
  sb(kLicenceWork + kLwTests, 8);
  sb(kLicenceWork + kLwChosen, 1);
  static const char* const kLabels[8] = {"Try Again", "Replay ...", "Save Replay", "Records ...", "", "Next", "Save", "Exit"};
  g_post.items.clear();
  for (int i = 0; i < 8; ++i) g_post.items.push_back({i == 4 ? 8 : 12, 0, i == 5, kLabels[i]});
  g_post.cursor = 4;
  for (int i = 0; i < 8; ++i) g_records[size_t(i)] = {"DRIVER", 83456u + 1000u * uint32_t(i)};
  g_records_session = 3;
  void (*const builders[4])(FeCanvas&) = {ta_result_build, ta_prize_build, ta_post_build, ta_records_build};
  page_frames(state, builders[state.range(0)]);
}
BENCHMARK(BM_LicencePages)->DenseRange(0, 3)->Unit(benchmark::kMicrosecond);

// The memory-card pages: the file list of 16 captured rows of three texts
// (six shown) with its heading, message and two free-space meters, and the
// name keyboard's 95 keys; each a frame's list at 2560 x 1440, under 0.2 ms.
void BM_CardFilesPage(benchmark::State& state) {
  config_reset_for_tests();
  ta_screens_reset();
  for (size_t i = 0; i < 16; ++i) {
    g_files_shown.rows[i] = {{40, "Replay " + std::to_string(i)}, {200, "B-5"}, {260, "2 blocks"}};
    g_files_shown.row_entry[i] = int32_t(i);
  }
  g_files_shown.row_count = 16;
  g_files_shown.entries = 16;
  g_files_shown.cursor = 3;
  g_files_shown.texts = {{20, "Choose a file"}, {120, "Free blocks 9/15"}, {140, "Used 6/15"}, {220, "Saving."}};
  page_frames(state, ta_files_build);
}
BENCHMARK(BM_CardFilesPage)->Unit(benchmark::kMicrosecond);

void BM_KeyboardPage(benchmark::State& state) {
  config_reset_for_tests();
  ta_screens_reset();
  g_kb.text = "TORVI ANCALA";
  g_kb.caret = 5;
  g_kb.column = 7, g_kb.row = 3;
  page_frames(state, ta_keyboard_build);
}
BENCHMARK(BM_KeyboardPage)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
