// The race HUD capture's frame: which packets the GPU is told are HUD
// packets, the commit's hand-over and the results' start frames, the reset,
// the shared walk, edge shift and unlinking on synthetic packets, and the
// licence targets each commit publishes from a synthetic test record.
#include "hud_capture_test.routines.h"
#include "enhance/exec_state.h"
#include "enhance/hud_packets.h"
#include "enhance/ta_hud_capture.h"
#include "game/common/cars/race_entry.h"
#include "game/tamain/race/licence.h"
#include "render/render_d3d11.h"
#include "runtime/pgxp.h"
#include "tests/game/common/lib_kit.h"

#include <vector>

namespace {

using ta_hud::building;
using ta_hud::shown;

// The capture keeps its records in globals, so each test starts and ends with fresh(). The edge
// flag, the projection and the cache isolation are put back separately, since one left on would
// change the tests that follow.
class HudCaptureTest : public LibTest {
 protected:
  void SetUp() override {
    LibTest::SetUp();
    guest_reset(KitReset::kAsMain);
    fresh();
  }
  void TearDown() override {
    fresh();
    g_ta_hud_edges = false;
    pgxp_set_ws_active(false);
    pgxp_set_ws_scale(1.0);
    g_isolate_cache = false;
    LibTest::TearDown();
  }
  // A reset alone is not enough between tests: it keeps the start frames and the font size, so
  // they are set here by hand. The value ~0 in a start frame means that the results or the choice
  // have not been seen yet.
  static void fresh() {
    ta_hud_reset();
    g_results_from = g_bar_from = ~uint64_t(0);
    g_results_last = g_bar_last = 0;
    ta_hud::font_size = 1;
  }
  // One glyph with the results role is enough for the next commit to count the results as on
  // screen.
  static void results_text() { building.glyphs.push_back({'1', ta_hud::Role::kResults, 1, 0, 0, 8, 8, 0x808080}); }
};

TEST_F(HudCaptureTest, ASpansFirstAddressIsAHudPacketItsEndIsNot) {
  // The span is held without segment bits and its end is exclusive: the word at 0x0f00fc is
  // inside, 0x0f0100 is the first one outside.
  building.ranges.push_back({0x0f0000, 0x0f0100});
  const struct {
    uint32_t packet;
    bool hud;
  } rows[] = {{0x800f0000, true},  {0x800f00fc, true}, {0x800f0100, false},
              {0x800effff, false}, {0x000f0080, true}, {0xa00f0080, true}};  // any segment
  // Already while the frame is being drawn, then through the frame shown.
  for (int committed = 0; committed < 2; ++committed) {
    for (const auto& r : rows) EXPECT_EQ(ta_hud_screen_packet(r.packet), r.hud) << std::hex << r.packet;
    // The first commit moves the span from building to shown, where the second pass still finds
    // it. The second commit replaces shown with an empty record, which is why the last check fails
    // to find it.
    ta_hud_commit(10);
  }
  // Two commits on, the span has gone.
  EXPECT_FALSE(ta_hud_screen_packet(0x800f0000));
}

TEST_F(HudCaptureTest, BothRecordsAnswerAndAnExecutableSwitchForgetsThem) {
  // After the commit this span sits in shown while the next one goes into building, so the two
  // queries below need both records searched.
  building.ranges.push_back({0x100000, 0x100010});
  ta_hud_commit(1);
  building.ranges.push_back({0x200000, 0x200010});
  EXPECT_TRUE(ta_hud_screen_packet(0x80100008));
  EXPECT_TRUE(ta_hud_screen_packet(0x80200008));
  ta_track_vblank_reset();
  EXPECT_FALSE(ta_hud_screen_packet(0x80100008));
  EXPECT_FALSE(ta_hud_screen_packet(0x80200008));
}

TEST_F(HudCaptureTest, TheCommitHandsTheListsOverWithoutCopying) {
  for (int i = 0; i < 50; ++i) building.glyphs.push_back({'A', 1, 1, 0, 0, 8, 8, 0});
  building.ranges.push_back({0x1000, 0x1020});
  // A short string may keep its characters inside the object, and its data pointer would then
  // change even on a move. A long one keeps them on the heap, so an unchanged pointer proves the
  // hand-over.
  building.choice_left = "a label long enough to live outside the string";
  building.tach.rpm_per_mark = 250;
  building.drawn = true;
  const ta_hud::Glyph* glyphs = building.glyphs.data();
  const ta_hud::Span* ranges = building.ranges.data();
  const char* label = building.choice_left.data();
  ta_hud_commit(77);
  EXPECT_EQ(g_hud_vblank, 77u);
  EXPECT_EQ(shown.glyphs.data(), glyphs);
  EXPECT_EQ(shown.ranges.data(), ranges);
  EXPECT_EQ(shown.choice_left.data(), label);
  EXPECT_EQ(shown.glyphs.size(), 50u);
  EXPECT_EQ(shown.tach.rpm_per_mark, 250.0f);
  EXPECT_TRUE(shown.drawn);
  // A fresh record to draw into.
  EXPECT_TRUE(building.glyphs.empty());
  EXPECT_TRUE(building.ranges.empty());
  EXPECT_TRUE(building.choice_left.empty());
  // The default is 1, not 0, so a new record has to be constructed afresh and not just zeroed.
  EXPECT_EQ(building.tach.rpm_per_mark, 1.0f);
  EXPECT_FALSE(building.drawn);
}

// The results (and the result choice) start anew when they come back after
// more than 20 frames away.
TEST_F(HudCaptureTest, TheResultsStartFrameSurvivesGapsOfUpTo20Frames) {
  const struct {
    uint64_t back_at;
    uint64_t from;
  } rows[] = {{131, 131}, {130, 100}};  // gaps of 21 and 20 frames after 110
  for (const auto& r : rows) {
    SCOPED_TRACE(r.back_at);
    // The previous row leaves its own start frames behind, and they would decide this row's
    // result.
    fresh();
    for (uint64_t f = 100; f <= 110; ++f) {
      results_text();
      building.choice_shown = true;
      ta_hud_commit(f);
    }
    EXPECT_EQ(g_results_from, 100u);
    EXPECT_EQ(g_bar_from, 100u);
    // These commits carry no results and must not move the last-seen frame from 110. If they did,
    // the gap on return would be 1 frame and the row coming back at 131 would keep 100 as its
    // start.
    for (uint64_t f = 111; f < r.back_at; ++f) ta_hud_commit(f);  // away
    EXPECT_EQ(g_results_from, 100u);
    results_text();
    building.choice_shown = true;
    ta_hud_commit(r.back_at);
    EXPECT_EQ(g_results_from, r.from);
    EXPECT_EQ(g_results_last, r.back_at);
    EXPECT_EQ(g_bar_from, r.from);
    EXPECT_EQ(g_bar_last, r.back_at);
  }
}

TEST_F(HudCaptureTest, OnlyResultsTextMarksTheResults) {
  // A glyph of another role, with no choice shown, leaves both start frames unset. The bar follows
  // choice_shown alone, so the results text committed next does not start it either.
  building.glyphs.push_back({'1', ta_hud::Role::kPosition, 1, 0, 0, 8, 8, 0});
  ta_hud_commit(5);
  EXPECT_EQ(g_results_from, ~uint64_t(0));
  EXPECT_EQ(g_bar_from, ~uint64_t(0));
  results_text();
  ta_hud_commit(6);
  EXPECT_EQ(g_results_from, 6u);
  EXPECT_EQ(g_bar_from, ~uint64_t(0));
}

TEST_F(HudCaptureTest, AResetClearsTheRecordsButKeepsTimesTargetsAndFontSize) {
  results_text();
  ta_hud_commit(40);
  // Drawn again after the commit, so that building and shown both hold a glyph when the reset
  // comes.
  results_text();
  building.ranges.push_back({0x1000, 0x1010});
  ta_hud::role = ta_hud::Role::kLap;
  ta_hud::font_size = 3;
  ta_hud::glyph_pkts.push_back({0x1000, 0x1014});
  ta_hud::path.table = 0x80123400;
  ta_hud::path.points = {1, 2, 3, 4, 5, 6};
  ta_hud::path.closed = true;
  // Planted after the commit, because a commit publishes the targets anew and would overwrite it.
  ta_hud::lic_targets[2] = 65300;
  ta_hud_reset();
  EXPECT_TRUE(building.glyphs.empty() && building.ranges.empty() && shown.glyphs.empty());
  EXPECT_EQ(ta_hud::role, 0);
  EXPECT_TRUE(ta_hud::glyph_pkts.empty());
  EXPECT_EQ(ta_hud::path.table, 0u);
  EXPECT_TRUE(ta_hud::path.points.empty());
  EXPECT_FALSE(ta_hud::path.closed);
  EXPECT_EQ(ta_hud::font_size, 3);
  EXPECT_EQ(ta_hud::lic_targets[2], 65300u);
  EXPECT_EQ(g_hud_vblank, 40u);
  EXPECT_EQ(g_results_from, 40u);
  EXPECT_EQ(g_results_last, 40u);
}

// Packets of the lengths given at `at`, one after the other.
uint32_t plant_packets(uint32_t at, const std::vector<uint32_t>& lengths) {
  for (uint32_t n : lengths) {
    sw(at, n << 24 | 0xffffff);
    at += 4 * (n + 1);
  }
  return at;
}

TEST_F(HudCaptureTest, TheWalkStepsByEachPacketsLengthWithinItsLimit) {
  constexpr uint32_t kAt = 0x80150000;
  const uint32_t end = plant_packets(kAt, {3, 4, 0, 8});  // 16, 20, 4 and 36 bytes
  std::vector<uint32_t> seen;
  auto note = [&](uint32_t a, uint32_t) {
    seen.push_back(a - kAt);
    return true;
  };
  // The four packets add up to 16 + 20 + 4 + 36 = 76 bytes, so a limit of 76 just admits the span,
  // and one of 75 refuses it whole without visiting its first packet.
  hud_walk_span(kAt, end, 76, note);
  EXPECT_EQ(seen, (std::vector<uint32_t>{0, 16, 36, 40}));
  seen.clear();
  hud_walk_span(kAt, end, 75, note);  // a span over the limit
  hud_walk_span(end, kAt, 1 << 20, note);  // pointers reversed
  hud_walk_span(kAt, kAt, 1 << 20, note);  // nothing written
  EXPECT_TRUE(seen.empty());
  // A visitor that returns false ends the walk: the second packet is still seen, the third is not.
  hud_walk_span(kAt, end, 76, [&](uint32_t a, uint32_t) {
    seen.push_back(a - kAt);
    return seen.size() < 2;
  });
  EXPECT_EQ(seen, (std::vector<uint32_t>{0, 16}));
}

TEST_F(HudCaptureTest, TheEdgeShiftPullsElementsOutwardsByTheAddedWidth) {
  const struct {
    bool edges, active;
    double scale;
    // The shift is made in place in register a1, with 160 as the centre that already counts as
    // right. A result left of zero is compared as its 32-bit pattern: 20 - 53 gives uint32_t(-33).
    uint32_t a1, shifted;
  } rows[] = {
      {true, true, 0.75, 159, 106},  // 160 / 0.75 - 160 = 53.3 -> 53, to the left
      {true, true, 0.75, 160, 213},  // to the right
      {true, true, 0.75, 20, uint32_t(-33)},
      {true, true, 0.5, 300, 460},   // 160 more
      {true, true, 1.0, 20, 20},     // 4:3
      {true, true, 0.1, 20, 20},     // out of range
      {true, false, 0.75, 20, 20},   // projection off
      {false, true, 0.75, 20, 20},   // the HUD not at the edges
  };
  for (const auto& r : rows) {
    g_ta_hud_edges = r.edges;
    pgxp_set_ws_active(r.active);
    pgxp_set_ws_scale(r.scale);
    g_cpu.a1() = r.a1;
    hud_edge_shift(&g_cpu);
    EXPECT_EQ(g_cpu.a1(), r.shifted) << r.scale << " " << r.a1;
  }
}

// An ordering-table entry holding length byte 0x5a, with packets 1 to 6 at
// `kPk` + 0x40 n linked newest first: entry -> 6 -> 5 -> ... -> 1 -> before.
class HudUnlinkTest : public HudCaptureTest {
 protected:
  static constexpr uint32_t kEntry = 0x80160000, kPk = 0x80160100, kBefore = 0x00170000;
  static uint32_t packet(uint32_t n) { return kPk + 0x40 * n; }
  void SetUp() override {
    HudCaptureTest::SetUp();
    sw(kEntry, 0x5a000000 | (packet(6) & 0xffffff));
    // Each packet has its own length byte, n + 1, so a length lost or mixed up while relinking
    // would show.
    for (uint32_t n = 1; n <= 6; ++n) sw(packet(n), (n + 1) << 24 | ((n == 1 ? kBefore : packet(n - 1)) & 0xffffff));
    sw(kBefore | 0x80000000, 0x00ffffff);
  }
  static std::vector<uint32_t> chain() {
    std::vector<uint32_t> out;
    // Turns the links back into packet numbers, newest first. The cap of 10 keeps a broken list
    // from hanging the test.
    for (uint32_t a = lw(kEntry) & 0xffffff; a != kBefore && out.size() < 10; a = lw(a | 0x80000000) & 0xffffff)
      out.push_back((a - (kPk & 0xffffff)) / 0x40);
    return out;
  }
};

TEST_F(HudUnlinkTest, RemovedPacketsLeaveTheChainAndLengthsStay) {
  std::vector<uint32_t> asked;
  hud_unlink(kEntry, kBefore, [&](uint32_t p) {
    asked.push_back((p - kPk) / 0x40);
    // Packet 6 is the head, so its removal rewrites the entry's link while the entry keeps its
    // 0x5a. Packet 3 lies in the middle, so packet 4 must then link to 2 and keep its length of 5.
    return p == packet(6) || p == packet(3);
  });
  EXPECT_EQ(asked, (std::vector<uint32_t>{6, 5, 4, 3, 2, 1}));  // each of the routine's packets once
  EXPECT_EQ(chain(), (std::vector<uint32_t>{5, 4, 2, 1}));
  EXPECT_EQ(lw(kEntry) >> 24, 0x5au);
  EXPECT_EQ(lw(packet(4)) >> 24, 5u);
  // What was linked before stays: the walk stops at the old link.
  EXPECT_EQ(lw(packet(1)) & 0xffffff, kBefore);
}

TEST_F(HudUnlinkTest, ALoopedChainStopsAfter20000Links) {
  sw(packet(1), 2u << 24 | (packet(6) & 0xffffff));  // 1 links back to 6
  uint32_t asked = 0;
  // Refuses each packet, so the list stays as it is and the count is purely the number of links
  // followed.
  hud_unlink(kEntry, kBefore, [&](uint32_t) { return ++asked, false; });
  EXPECT_EQ(asked, 20000u);
}

TEST_F(HudUnlinkTest, NothingIsWrittenWhileTheCacheIsIsolated) {
  g_isolate_cache = true;
  // The predicate accepts each packet, so a store that got through would shorten the chain.
  hud_unlink(kEntry, kBefore, [](uint32_t) { return true; });
  g_isolate_cache = false;
  EXPECT_EQ(chain(), (std::vector<uint32_t>{6, 5, 4, 3, 2, 1}));
}

// A licence test of class 1, test 5: its synthetic record and ranking.
class HudTargetsTest : public HudCaptureTest {
 protected:
  static constexpr uint32_t kClass = 1, kTest = 5, kRecords = 0x80112000;
  // Rankings are laid out by class, then by test. An entry is 28 bytes, a name of up to 12
  // characters followed by the time in milliseconds.
  static constexpr uint32_t kBlock = kLicenceRankings + kRankingClassBytes * kClass + kRankingTestBytes * kTest;
  void SetUp() override {
    HudCaptureTest::SetUp();
    plant();
  }
  // Lays a consistent test, with the first time 60000, the second 62000 and the limit 65000, from
  // which the cases below each depart.
  static void plant() {
    sb(kRaceKind, 4);
    sb(kLicenceClass, kClass);
    sb(kLicenceTest, kTest);
    sw(kLicenceTests + 4 * kClass, kRecords);
    limit(65000);
    entry(0, "T.A.", 60000);
    entry(1, "T.A.", 62000);
  }
  static void limit(uint32_t ms) { sw(kRecords + kLicenceTestBytes * kTest + kLtrLimit, ms); }
  static void entry(uint32_t n, const char* name, uint32_t ms) {
    // The name is cleared first, or writing "T.A" over "T.A." would leave the old final dot and
    // still read as the preset name.
    for (uint32_t i = 0; i < 12; ++i) sb(kBlock + 28 * n + i, 0);
    for (uint32_t i = 0; name[i]; ++i) sb(kBlock + 28 * n + i, uint8_t(name[i]));
    sw(kBlock + 28 * n + 12, ms);
  }
  static std::vector<uint32_t> targets() {
    // The targets are worked out in the commit from guest memory as it stands, so each change
    // needs a commit before it is read.
    ta_hud_commit(1);
    return {ta_hud::lic_targets[0], ta_hud::lic_targets[1], ta_hud::lic_targets[2]};
  }
};

TEST_F(HudTargetsTest, TheTargetsCarryTheToleranceOfThePresetTimesOnly) {
  // Preset times and the limit gain 300 ms: 60000 becomes 60300 and 65000 becomes 65300. A time
  // under another name is published as it is, like the 59000 below.
  EXPECT_EQ(targets(), (std::vector<uint32_t>{60300, 62300, 65300}));
  entry(0, "KAI", 59000);  // a time the player set
  EXPECT_EQ(targets(), (std::vector<uint32_t>{59000, 62300, 65300}));
  entry(0, "T.A", 59000);  // three characters are not the preset's name
  EXPECT_EQ(targets(), (std::vector<uint32_t>{59000, 62300, 65300}));
  entry(0, "T.A.", 60000);
  entry(1, "T.A.", 0);  // empty: the limit's
  EXPECT_EQ(targets(), (std::vector<uint32_t>{60300, 65300, 65300}));
  entry(0, "T.A.", 0);
  EXPECT_EQ(targets(), (std::vector<uint32_t>{65300, 65300, 65300}));
  // The words themselves never move.
  EXPECT_EQ(lw(kRecords + kLicenceTestBytes * kTest + kLtrLimit), 65000u);
  EXPECT_EQ(lw(kBlock + 28 + 12), 0u);
}

TEST_F(HudTargetsTest, NoTargetsOutsideATestOrWhenInconsistent) {
  const std::vector<uint32_t> none = {0, 0, 0};
  const struct {
    const char* why;
    uint32_t cell, value, bytes;
  } rows[] = {
      {"a race", kRaceKind, 1, 1},
      {"class byte 3", kLicenceClass, 3, 1},
      {"test byte 8", kLicenceTest, 8, 1},
      {"records outside main RAM", kLicenceTests + 4 * kClass, 0x80200000, 4},
      {"no limit", kRecords + kLicenceTestBytes * kTest + kLtrLimit, 0, 4},
      {"a limit over an hour", kRecords + kLicenceTestBytes * kTest + kLtrLimit, 3600000, 4},
      {"the second slower than the limit", kBlock + 28 + 12, 65001, 4},
      {"the first slower than the limit", kBlock + 12, 65001, 4},
  };
  for (const auto& r : rows) {
    // Undoes the previous row's change, so that each row has a single fault.
    plant();
    r.bytes == 1 ? sb(r.cell, r.value) : sw(r.cell, r.value);
    EXPECT_EQ(targets(), none) << r.why;
  }
  // An hour less 300 ms is still a limit.
  plant();
  limit(3600000 - 300);
  // The bound applies with the tolerance added: 3599700 + 300 is exactly 3600000 and still passes.
  EXPECT_EQ(targets(), (std::vector<uint32_t>{60300, 62300, 3600000}));
}

}  // namespace
