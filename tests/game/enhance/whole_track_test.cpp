// The whole track on synthetic courses: the section list the hook hands the
// draw-sections driver against an independent model of its rules (integer
// dot products, exact squares, a stable sort), its edge cases and refusals,
// what the body sees and is charged, the primitive buffers and the
// course-object rescue. The bodies are recorders unless a test says the
// game's own.
#include "whole_track_test.routines.h"
#include "game/hooks/course_draw.h"
#include "game/hooks/course_objects.h"
#include "enhance/exec_state.h"
#include "enhance/hook_frame.h"
#include "enhance/hud_packets.h"
#include "game/common/engine/prim_buffer.h"
#include "game/common/maths/view_work.h"
#include "game/tamain/course/course_data.h"
#include "game/tamain/course_draw/draw_sections.h"
#include "game/tamain/scene/scene_cells.h"
#include "settings/config.h"
#include "runtime/gte.h"
#include "runtime/mem.h"
#include "runtime/pgxp.h"
#include "runtime/sched.h"
#include "tests/game/enhance/enhance_kit.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <random>
#include <vector>

namespace {

constexpr uint32_t kPw = 0x1F800000;
constexpr uint32_t kTable = 0x80140000;
constexpr uint32_t kSections = 0x80150000;  // 0xB0 bytes each: up to 1,025 sections
constexpr uint32_t kList = 0x80148000;      // the camera section's list
constexpr uint32_t kNoSection = 0xFFFFFFFF;

uint32_t section(uint32_t i) { return kSections + 0xB0 * i; }

// A bounding block: four plan points and the two heights.
struct Block {
  int32_t x[4], z[4], low, high;
};
Block rect(int32_t x0, int32_t z0, int32_t x1, int32_t z1, int32_t low, int32_t high) {
  return {{x0, x1, x1, x0}, {z0, z0, z1, z1}, low, high};
}
void put_block(uint32_t at, const Block& b) {
  for (uint32_t k = 0; k < 4; ++k) {
    sw(at + 8 * k, uint32_t(b.x[k]));
    sw(at + 8 * k + 4, uint32_t(b.z[k]));
  }
  sw(at + 32, uint32_t(b.low));
  sw(at + 36, uint32_t(b.high));
}

struct ViewRec {
  int32_t x, y, z;
  int16_t d[3];
};

// The rules of the list, worked out on exact integers: the game's first
// 256 entries (mode 3 made mode 2), then each unlisted section with a corner
// in front, unless it is partly behind, wholly below the eye and within
// 2^22 on the ground; nearest plan corner first, ties by index.
std::vector<uint16_t> model_list(const std::vector<Block>& blocks, const std::vector<uint16_t>& game,
                                 const ViewRec& v) {
  const size_t c = blocks.size();
  std::vector<bool> listed(c);
  std::vector<uint16_t> out;
  for (size_t i = 0; i < game.size() && i < 256; ++i) {
    uint16_t e = game[i];
    if ((e & 0x3FFF) < c) listed[e & 0x3FFF] = true;
    if ((e >> 14) == 3) e = uint16_t(e - 0x4000);
    out.push_back(e);
  }
  struct Cand {
    long double key;
    uint16_t j;
  };
  std::vector<Cand> cands;
  for (size_t j = 0; j < c; ++j) {
    if (listed[j]) continue;
    const Block& b = blocks[j];
    int behind = 0;
    for (int k = 0; k < 8; ++k) {
      const int64_t y = k < 4 ? b.low : b.high;
      const int64_t dot = (int64_t(b.x[k & 3]) - v.x) * v.d[0] + (y - v.y) * v.d[1] +
                          (int64_t(b.z[k & 3]) - v.z) * v.d[2];
      behind += dot <= 0;
    }
    if (behind == 8) continue;
    if (behind > 0 && b.high < v.y) {
      auto gap = [](const int32_t* p, int32_t at) -> __int128 {
        const int64_t lo = *std::min_element(p, p + 4), hi = *std::max_element(p, p + 4);
        return std::max<int64_t>({0, lo - at, at - hi});
      };
      const __int128 gx = gap(b.x, v.x), gz = gap(b.z, v.z);
      if (gx * gx + gz * gz < (__int128(1) << 44)) continue;
    }
    long double key = 1e300L;
    for (int k = 0; k < 4; ++k) {
      const long double dx = (long double)b.x[k] - v.x, dz = (long double)b.z[k] - v.z;
      key = std::min(key, std::sqrt(dx * dx + dz * dz));
    }
    cands.push_back({key, uint16_t(j)});
  }
  std::stable_sort(cands.begin(), cands.end(), [](const Cand& a, const Cand& b) { return a.key < b.key; });
  for (const Cand& k : cands) out.push_back(k.j);
  return out;
}

// What the recording body saw.
struct Seen {
  int runs = 0;
  uint32_t list = 0;  // the camera section's list pointer
  bool far = false;
  uint64_t deadline = 0;
  int32_t freeze = 0;
};
Seen g_seen;
uint64_t g_spend = 0;  // cycles each body run takes

void recording_body(CPU* cpu) {
  ++g_seen.runs;
  g_seen.list = lw(lw(lw(kSectionTableCell) + kStSections + 4 * lw(kCameraSectionCell)) + kSecVisible);
  g_seen.far = g_gte_far;
  g_seen.deadline = cpu->deadline;
  g_seen.freeze = g_freeze;
  cpu->cycles += g_spend;
}

class WholeTrackTest : public EnhanceTest {
 protected:
  void SetUp() override {
    EnhanceTest::SetUp();
    g_cfg.full_track = 1;
    g_seen = {};
    g_spend = 0;
    g_cpu.cycles = 1000 * kFrameCycles;
    // The view: eye at (0, 1000, 0) looking along +z.
    view({0, 1000, 0, {0, 0, 4096}});
  }

  void view(const ViewRec& v) {
    view_ = v;
    sw(kPw + kPwEye, uint32_t(v.x));
    sw(kPw + kPwEye + 4, uint32_t(v.y));
    sw(kPw + kPwEye + 8, uint32_t(v.z));
    for (uint32_t i = 0; i < 3; ++i) sh(kPw + kPwViewRot + 12 + 2 * i, uint32_t(v.d[i]));
  }
  // A course of these blocks (the mirror's block the same unless given),
  // the camera in section `current`, whose list holds `game`.
  void course(const std::vector<Block>& blocks, const std::vector<uint16_t>& game, uint32_t current = 0,
              const std::vector<Block>* mirror = nullptr) {
    blocks_ = blocks;
    game_ = game;
    sw(kSectionTableCell, kTable);
    sh(kTable + kStCount, uint32_t(blocks.size()));
    for (uint32_t i = 0; i < blocks.size(); ++i) {
      sw(kTable + kStSections + 4 * i, section(i));
      put_block(section(i) + kSecBoxA, blocks[i]);
      put_block(section(i) + kSecBoxB, mirror ? (*mirror)[i] : blocks[i]);
      sw(section(i) + kSecVisible, 0x80147000);  // another list for every other section
    }
    sw(kCameraSectionCell, current);
    if (current < blocks.size()) sw(section(current) + kSecVisible, kList);
    put_list(kList, game);
  }
  static void put_list(uint32_t at, const std::vector<uint16_t>& e) {
    sh(at, uint32_t(e.size()));
    for (uint32_t i = 0; i < e.size(); ++i) sh(at + 2 + 2 * i, e[i]);
  }
  void run(uint32_t pass = 0) {
    g_cpu.a0() = kPw;
    g_cpu.a2() = pass;
    hook_draw_sections(&g_cpu, recording_body);
  }
  static std::vector<uint16_t> written() {
    std::vector<uint16_t> out(lhu(kWholeTrackList));
    for (uint32_t i = 0; i < out.size(); ++i) out[i] = uint16_t(lhu(kWholeTrackList + 2 + 2 * i));
    return out;
  }
  // The game's own list drawn: no freeze, no far plane, its pointer.
  void expect_body_alone() {
    EXPECT_EQ(g_seen.runs, 1);
    EXPECT_FALSE(g_seen.far);
    EXPECT_EQ(g_seen.freeze, 0);
    EXPECT_EQ(lhu(kWholeTrackList), 0xBEEFu);  // the extension list untouched
  }

  ViewRec view_{};
  std::vector<Block> blocks_;
  std::vector<uint16_t> game_;
};

// Random courses about the view, both passes: the written list is the
// model's, and the body drew it with the far plane and events frozen.
TEST_F(WholeTrackTest, ListsOfRandomCoursesFollowTheRules) {
  std::mt19937 rng(135);
  auto any = [&](int32_t lo, int32_t hi) { return std::uniform_int_distribution<int32_t>(lo, hi)(rng); };
  for (int round = 0; round < 40; ++round) {
    SCOPED_TRACE(round);
    const uint32_t pass = round & 1;
    ViewRec v{any(-50000, 50000), any(-2000, 2000), any(-50000, 50000),
              {int16_t(any(-4096, 4096)), int16_t(any(-600, 600)), int16_t(any(-4096, 4096))}};
    view(v);
    const int c = any(1, 400);
    std::vector<Block> ahead(static_cast<size_t>(c)), mirror(static_cast<size_t>(c));
    for (auto* set : {&ahead, &mirror})
      for (Block& b : *set) {
        // Some sections huge and far (beyond 2^22), most near.
        const int32_t span = any(0, 9) == 0 ? 20000000 : 200000;
        const int32_t x = v.x + any(-span, span), z = v.z + any(-span, span);
        const int32_t w = any(0, 5000), h = any(0, 5000), low = any(-4000, 3000);
        b = rect(x, z, x + w, z + h, low, low + any(0, 3000));
      }
    std::vector<uint16_t> game;
    const int n = any(0, 300);
    for (int i = 0; i < n; ++i) game.push_back(uint16_t(any(0, c + 20) | any(0, 3) << 14));
    course(ahead, game, uint32_t(any(0, c - 1)), &mirror);
    run(pass);
    EXPECT_EQ(written(), model_list(pass ? mirror : ahead, game, v));
    EXPECT_EQ(g_seen.list, kWholeTrackList);
    EXPECT_TRUE(g_seen.far);
    EXPECT_EQ(g_seen.deadline, kIdle);
    EXPECT_FALSE(g_gte_far);
    EXPECT_EQ(lw(section(lw(kCameraSectionCell)) + kSecVisible), kList);
  }
}

TEST_F(WholeTrackTest, GameEntriesKeepTheirModesButLampsOnlyAndMarkInRange) {
  // 1,000 sections, all in front: the game's list names 5 three ways and
  // 0x405 (1,029, beyond the course), which marks nothing.
  std::vector<Block> blocks(1000, rect(-10, 5000, 10, 5020, 0, 10));
  course(blocks, {0xc005, 0x4005, 0x0405, 0x8007});
  run();
  const std::vector<uint16_t> w = written();
  ASSERT_EQ(w.size(), 4u + 998u);  // every section but 5 and 7 added
  EXPECT_EQ(std::vector<uint16_t>(w.begin(), w.begin() + 4), (std::vector<uint16_t>{0x8005, 0x4005, 0x0405, 0x8007}));
  EXPECT_EQ(w[4], 0);  // equal keys: by index
  EXPECT_EQ(w[9], 6);
  EXPECT_EQ(w[10], 8);
}

TEST_F(WholeTrackTest, WhatIsLeftOutAndInWhatOrder) {
  // Along +z from (0, 1000, 0): 0 the camera's; 1 wholly behind (its far
  // corners on the plane z = 0, dot 0); 2 and 3 at the same distance; 4
  // nearer than both; 5 across the eye's plane, below the eye and nearer
  // than 2^22 on the ground: left out; 6 the same but its top above the eye;
  // 7 across the plane below the eye at exactly 2^22 on the ground.
  constexpr int32_t kFar = 4194304;
  course({rect(-10, 100, 10, 120, 0, 10), rect(-50, -100, 50, 0, 0, 10), rect(-300, 900, -200, 950, 0, 10),
          rect(200, 900, 300, 950, 0, 10), rect(-10, 400, 10, 450, 0, 10),
          rect(-kFar + 1, -100, -kFar + 5, 100, 0, 999), rect(-kFar + 1, -100, -kFar + 5, 100, 0, 1000),
          rect(-kFar - 5, -100, -kFar, 100, 0, 10)},
         {0});
  run();
  EXPECT_EQ(written(), (std::vector<uint16_t>{0, 4, 2, 3, 6, 7}));
}

TEST_F(WholeTrackTest, TheMirrorTakesItsOwnBlocks) {
  const std::vector<Block> main = {rect(-10, 100, 10, 120, 0, 10), rect(-10, -500, 10, -400, 0, 10)};
  const std::vector<Block> mirror = {main[0], rect(-10, 400, 10, 500, 0, 10)};
  course(main, {0}, 0, &mirror);
  run(0);
  EXPECT_EQ(written(), (std::vector<uint16_t>{0}));
  run(1);
  EXPECT_EQ(written(), (std::vector<uint16_t>{0, 1}));
}

// The charge is the body's spending at the rate of the game's own list,
// its whole count also beyond the 256 entries read.
TEST_F(WholeTrackTest, TheBodyIsChargedAtTheGameListsRate) {
  struct Case {
    uint32_t game, added;
    uint64_t spent, charged;
  } cases[] = {
      {10, 190, 20000, 1000},    // 20,000 x 10 / 200
      {300, 100, 35600, 30000},  // 256 entries read, all 300 charged: 35,600 x 300 / 356
      {0, 7, 7000, 0},           // nothing of the game's own (its section 0 added too)
      {3, 0, 999, 999},          // nothing added
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.game);
    std::vector<Block> blocks(c.added + 1, rect(-10, 100, 10, 120, 0, 10));
    std::vector<uint16_t> game(c.game, 0);
    course(blocks, game);
    g_spend = c.spent;
    const uint64_t start = g_cpu.cycles;
    run();
    EXPECT_EQ(g_cpu.cycles - start, c.charged);
  }
}

TEST_F(WholeTrackTest, EventsDueMeanwhileComeAtTheThaw) {
  course({rect(-10, 100, 10, 120, 0, 10), rect(-10, 200, 10, 220, 0, 10)}, {0});
  sched_at(EV_TIMERS, g_cpu.cycles + 10);
  const uint64_t due = g_cpu.cycles + 10;
  g_spend = 5000;
  run();
  EXPECT_EQ(g_seen.deadline, kIdle);
  EXPECT_EQ(g_freeze, 0);
  EXPECT_LE(g_cpu.deadline, due);
}

// Course data the hook cannot trust, or the whole track off: the game's
// own drawing; the frame stamp is taken all the same.
TEST_F(WholeTrackTest, RefusalsDrawTheGamesListAndStillStamp) {
  struct Case {
    const char* what;
    void (*spoil)();
  } cases[] = {
      {"1,025 sections", [] { sh(kTable + kStCount, 1025); }},
      {"no sections", [] { sh(kTable + kStCount, 0); }},
      {"table below the executable", [] { sw(kSectionTableCell, 0x8000fffc); }},
      {"table in the extension RAM", [] { sw(kSectionTableCell, 0x80800000); }},
      {"a section pointer of all ones", [] { sw(kTable + kStSections + 4 * 7, kNoSection); }},
      {"the camera's index at the count", [] { sw(kCameraSectionCell, 1024); }},
      {"the camera's list outside RAM", [] { sw(section(0) + kSecVisible, 0x1F800000); }},
      {"the whole track off", [] { g_cfg.full_track = 0; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<Block> blocks(1025, rect(-10, 100, 10, 120, 0, 10));
    course(blocks, {1, 2});
    sh(kTable + kStCount, 1024);
    c.spoil();
    const uint32_t list = lw(section(0) + kSecVisible);
    sh(kWholeTrackList, 0xBEEF);
    g_seen = {};
    g_cpu.cycles += 3 * kFrameCycles;
    g_spend = 777;
    const uint64_t start = g_cpu.cycles;
    run();
    expect_body_alone();
    EXPECT_EQ(g_cpu.cycles - start, 777u);
    EXPECT_EQ(ta_track_last_vblank(), int64_t(start / kFrameCycles));
    EXPECT_EQ(lw(section(0) + kSecVisible), list);
  }
}

TEST_F(WholeTrackTest, AListAtTheTopOfRamReadsOnWrapped) {
  course({rect(-10, 100, 10, 120, 0, 10), rect(-10, 200, 10, 220, 0, 10), rect(-10, 300, 10, 320, 0, 10)}, {});
  sw(section(0) + kSecVisible, 0x801ffffe);
  sh(0x801ffffe, 2);
  sh(0x80000000, 0x8002);  // the entries from the start of RAM
  sh(0x80000002, 0x0001);
  run();
  EXPECT_EQ(written(), (std::vector<uint16_t>{0x8002, 1, 0}));
  EXPECT_EQ(lw(section(0) + kSecVisible), 0x801ffffeu);
}

TEST_F(WholeTrackTest, NothingIsStoredToMainRamWhileTheCacheIsIsolated) {
  course({rect(-10, 100, 10, 120, 0, 10), rect(-10, 200, 10, 220, 0, 10)}, {0});
  const std::vector<uint8_t> before(g_ram, g_ram + kRamSize);
  g_isolate_cache = 1;
  run();
  g_isolate_cache = 0;
  EXPECT_EQ(g_seen.list, kList);  // the pointer's store dropped
  EXPECT_TRUE(std::memcmp(before.data(), g_ram, kRamSize) == 0);
}

// ---------------------------------------------------------------------------
// The primitive buffers, on the game's own switch.

class PrimBufferTest : public WholeTrackTest {
 protected:
  void SetUp() override {
    WholeTrackTest::SetUp();
    sw(kPrimBuffer + kPrimSize, 0x10000);
    sw(kPrimBuffer + kPrimStarts, 0x80180000);
    sw(kPrimBuffer + kPrimStarts + 4, 0x80190000);
  }
  void expect_buffer(uint32_t index, uint32_t write, uint32_t end) {
    EXPECT_EQ(lw(kPrimBuffer + kPrimIndex), index);
    EXPECT_EQ(lw(kPrimBuffer + kPrimWrite), write);
    EXPECT_EQ(lw(kPrimBuffer + kPrimEnd), end);
    EXPECT_EQ(lw(kPrimBuffer + kPrimSize), 0x10000u);
    EXPECT_EQ(lw(kPrimBuffer + kPrimStarts), 0x80180000u);
    EXPECT_EQ(lw(kPrimBuffer + kPrimStarts + 4), 0x80190000u);
  }
};

TEST_F(PrimBufferTest, TheWholeTrackMovesTheFrameToTheExtensionRam) {
  guest_call(tamain_8007029c, {0});
  expect_buffer(0, 0x80a00000, 0x80b00000);
  guest_call(tamain_8007029c, {1});
  expect_buffer(1, 0x80b00000, 0x80c00000);
  g_cfg.full_track = 0;
  guest_call(tamain_8007029c, {1});
  expect_buffer(1, 0x80190000, 0x801a0000);
  g_cfg.full_track = 1;
  const int32_t saved = g_original_game;
  g_original_game = 1;
  guest_call(tamain_8007029c, {0});
  g_original_game = saved;
  expect_buffer(0, 0x80180000, 0x80190000);
}

TEST_F(PrimBufferTest, NoStoresWhileTheCacheIsIsolated) {
  guest_call(tamain_8007029c, {0});
  g_isolate_cache = 1;
  guest_call(tamain_8007029c, {1});
  g_isolate_cache = 0;
  expect_buffer(0, 0x80a00000, 0x80b00000);
}

// ---------------------------------------------------------------------------
// The course objects' rescue: a recording driver whose objects' level
// choices come back from the detail hook.

struct ObjectStep {
  int32_t level;    // what the game's choice answers
  uint16_t levels;  // the model's level count
  uint64_t before;  // the driver's cycles before the choice
  uint64_t draw;    // and after it, drawing at the level (when one is drawn)
};
std::vector<ObjectStep> g_objects;
std::vector<int32_t> g_drawn;
int32_t g_choice = 0;

void lod_body(CPU* cpu) {
  cpu->cycles += 10;
  cpu->v0() = uint32_t(g_choice);
}

constexpr uint32_t kModels = 0x801c0000;

void object_driver(CPU* cpu) {
  for (size_t i = 0; i < g_objects.size(); ++i) {
    const ObjectStep& o = g_objects[i];
    cpu->cycles += o.before;
    const uint32_t model = kModels + 16 * uint32_t(i);
    sh(model + kLodCount, o.levels);
    g_choice = o.level;
    cpu->a0() = model;
    cpu->ra() = 0x8002f388;
    hook_model_lod(cpu, lod_body);
    g_drawn.push_back(int32_t(cpu->v0()));
    if (int32_t(cpu->v0()) >= 0) cpu->cycles += o.draw;
  }
  cpu->cycles += 5;
}

TEST_F(WholeTrackTest, DroppedObjectsAreDrawnCoarsestAndTheirCyclesGivenBack) {
  g_objects = {
      {1, 3, 100, 1000},   // drawn by the game at 1
      {-1, 3, 100, 2000},  // dropped: level 2, its 10 + 2,000 + 100 given back up to the next choice
      {-1, 0, 100, 500},   // dropped, no levels: stays dropped
      {-1, 4, 100, 300},   // dropped: level 3, up to the end of the pass
  };
  struct Case {
    uint8_t full_track;
    std::vector<int32_t> drawn;
    uint64_t charged;
  } cases[] = {
      // All the driver's cycles: 4 x (100 + 10) + 1,000 + 2,000 + 300 + 5 = 3,745,
      // less 2,000 + 100 + 10 (object 2 to object 3's choice) and 300 + 5.
      {1, {1, 2, -1, 3}, 3745 - 2110 - 305},
      {0, {1, -1, -1, -1}, 440 + 1000 + 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.full_track));
    g_cfg.full_track = c.full_track;
    g_drawn.clear();
    const uint64_t start = g_cpu.cycles;
    hook_course_objects(&g_cpu, object_driver);
    EXPECT_EQ(g_drawn, c.drawn);
    EXPECT_EQ(g_cpu.cycles - start, c.charged);
    EXPECT_EQ(g_freeze, 0);
  }
  // Outside an object pass the choice is the game's.
  g_cfg.full_track = 1;
  g_drawn.clear();
  object_driver(&g_cpu);
  EXPECT_EQ(g_drawn, (std::vector<int32_t>{1, -1, -1, -1}));
}

}  // namespace
