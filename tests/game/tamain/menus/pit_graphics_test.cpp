// The pit settings on synthetic memory: the graphics loader's VRAM places,
// colour-table rows and texture words for a synthetic sprite table, the
// guide entries moved by the hand-over mode, a file that does not load, an
// archive shorter than its entries and a wild mode byte; and the entry
// stub in each preservation setting with the body's order of calls. The
// file load, unpack and upload, and the body's callees, are stand-ins.
#include "enhance/exec_state.h"
#include "enhance/ta_restart.h"
#include "game/common/menus/menu_sprite_entry.h"
#include "pit_graphics_test.routines.h"
#include "runtime/services.h"
#include "tests/game/common/sdk/gpu/gpu_kit.h"
#include "tests/game/tamain/tamain_screen_kit.h"

#include <string>
#include <vector>

namespace {

// At 16 bytes an entry the four tables lie back to back: the 17 entries from kMain take 0x110
// bytes and end at k17, whose 11 end at k18, whose 10 end at k22. An index one too high therefore
// lands in the next table's first entry.
constexpr uint32_t kMain = 0x80092378, k17 = 0x80092488, k18 = 0x80092538, k22 = 0x800925d8;
constexpr uint32_t kKey = 0x8008cd14, kName = 0x80123000, kFile = 0x801bb73c, kUnpacked = 0x8019100c;
constexpr uint32_t kHandoverMode = 0x800c4c6d, kModeCoords = 0x8009216c, kModeData = 0x800bde60;

// The synthetic table of pictures 0 to 16: selector, page, x, y. Pictures 2,
// 7 and 12 have selector 0; picture 5 lies on page 20 (the lower half);
// picture 9 has a negative x within its page.
struct Pic {
  int sel, page, x, y;
};
const Pic kPics[17] = {{1, 5, 0, 0},    {1, 5, 64, 0},   {0, 5, 128, 0},  {2, 6, 0, 16},  {1, 6, 40, 16},
                       {3, 20, 8, 100}, {1, 7, 0, 0},    {0, 7, 4, 8},    {1, 7, 12, 8},  {1, 8, -6, 30},
                       {1, 8, 200, 2},  {4, 9, 0, 0},    {0, 9, 16, 16},  {1, 10, 0, 0},  {1, 10, 9, 9},
                       {1, 11, 0, 200}, {1, 11, 255, 255}};

// One recorded upload call, its six arguments in order and then its return address. The clut and
// pixels words hold a VRAM place as y in the high half and x in the low half, so 30 << 16 | 511 is
// x 511, y 30.
struct Upload {
  uint32_t image, clut, clut_size, pixels, pixel_size, order, ra;
};

class PitGraphicsTest : public TamainScreenTest {
 protected:
  void SetUp() override {
    TamainScreenTest::SetUp();
    for (uint32_t k = 0; k < 17; ++k) entry(kMain, k, kPics[k].sel, kPics[k].page, kPics[k].x, kPics[k].y);
    for (uint32_t k = 0; k < 11; ++k) entry(k17, k, 0, 8, int(10 * k), int(k + 1));
    for (uint32_t k = 0; k < 10; ++k) entry(k18, k, 0, 8, int(20 + k), 64);
    for (uint32_t k = 0; k < 30; ++k) entry(k22, k, int(k % 6), 9, int(3 * k), int(128 + k));
    // Each mode has five pairs of bytes, u then v, so mode 2 starts at 0xC0, mode 3 at 0xCA and
    // mode 4 at 0xD4. The rising values make a wrong offset show up as a wrong coordinate.
    for (uint32_t i = 0; i < 30; ++i) sb(kModeCoords + i, 0xC0 + i);  // modes 2, 3, 4
    put_str(kKey, "PITGFX");
    put_str(kName, "\\PIT.ARC");
    sb(kHandoverMode, 1);
    // The count is in memory before any load, so when read_ writes the same value again it does
    // not count as a change in the tests that compare RAM before and after.
    sh(kFile + 14, archive_count_);
  }
  static void entry(uint32_t table, uint32_t k, int sel, int page, int x, int y) {
    uint32_t e = table + kMenuSpriteBytes * k;
    sb(e + kMenuSpriteSelector, uint32_t(sel));
    sb(e + kMenuSpritePage, uint32_t(page));
    sh(e + kMenuSpriteX, uint32_t(x));
    sh(e + kMenuSpriteY, uint32_t(y));
    sw(e + kMenuSpriteSize, 0x00100010);
    // A filler no expected texture word equals, so an entry the loader passes over fails its
    // comparison.
    sw(e + kMenuSpriteTexture, 0xDEADBEEF);
  }
  static uint32_t texture(uint32_t table, uint32_t k) { return lw(table + kMenuSpriteBytes * k + kMenuSpriteTexture); }
  void load() { guest_call(tamain_80039c70); }
  // The recorder is not emptied between loads, so in a test that loads more than once the list
  // holds the earlier loads' uploads first.
  std::vector<Upload> uploads() const {
    std::vector<Upload> u;
    for (const StandIn::Call& c : upload_.calls()) u.push_back({c[0], c[1], c[2], c[3], c[4], c[5], c.ra});
    return u;
  }

  uint32_t archive_count_ = 28;  // entries 24 + mode for modes 0 to 3
  StandIn speed_{TA_SLOT(tamain_80070170)};
  StandIn key_{TA_SLOT(tamain_8007bbec), kName};
  // The count is read from the member at the time of the call, so a test can shorten the archive
  // between two loads by setting archive_count_.
  StandIn read_{TA_SLOT(tamain_8006a1e4), [this](CPU* cpu) {
                  sh(kFile + 14, archive_count_);
                  cpu->v0() = kFile;
                }};
  StandIn unpack_{TA_SLOT(tamain_800711b0)};
  StandIn upload_{TA_SLOT(tamain_800705d4)};
};

TEST_F(PitGraphicsTest, PicturesGoToTheirPagesWithRowsFollowingTheNonZeroSelectors) {
  load();
  ASSERT_EQ(speed_.calls().size(), 1u);
  EXPECT_EQ(speed_.calls()[0][0], 0x80u);
  EXPECT_EQ(speed_.calls()[0].ra, 0x80039ca8u);
  EXPECT_EQ(key_.calls()[0][0], kKey);
  EXPECT_EQ(key_.calls()[0].ra, 0x80039cb8u);
  ASSERT_EQ(read_.calls().size(), 1u);
  EXPECT_EQ(read_.calls()[0][0], kName);
  EXPECT_EQ(read_.calls()[0][1], kFile);
  EXPECT_EQ(read_.calls()[0][2], 0u);
  EXPECT_EQ(read_.calls()[0][3], 0u);
  EXPECT_EQ(read_.calls()[0].ra, 0x80039cd0u);

  std::vector<Upload> u = uploads();
  // The uploads are 17 pictures from the main table, then pictures 17 and 18, then the four at
  // fixed places. The one extra unpack is the mode's own entry.
  ASSERT_EQ(u.size(), 23u);
  ASSERT_EQ(unpack_.calls().size(), 24u);
  uint32_t row = 0;
  // Picture 5 as an example: page 20 starts at x 64 * 4 = 256, y 256, so its pixels go to x 256 +
  // 8 / 4 = 258, y 356. Pictures 0, 1, 3 and 4 took rows 0 to 3, so it gets row 4 and the id 64 *
  // 4 + 32 = 288.
  for (uint32_t k = 0; k < 17; ++k) {
    const Pic& p = kPics[k];
    uint32_t page_x = p.page < 16 ? 64 * uint32_t(p.page) : 64 * uint32_t(p.page - 16);
    uint32_t page_y = p.page < 16 ? 0 : 256;
    // The division by four rounds toward zero, which matters for picture 9: -6 / 4 is -1, where an
    // arithmetic shift would give -2 and a place one unit further left. The unsigned sum wraps
    // back to 511.
    uint32_t x = page_x + uint32_t(p.x / 4), y = page_y + uint32_t(p.y);
    // Selector 0 does not use up a row, so the next picture with a selector carries on without a
    // gap. Such a picture's table is uploaded to row 23, while its texture word holds the id 32,
    // that of row 0.
    uint32_t clut_row = p.sel != 0 ? row++ : 23;
    // A colour-table id is 64 times its row plus its x divided by 16; the tables start at x 512,
    // which gives the 32.
    uint32_t id = p.sel != 0 ? 64 * clut_row + 32 : 32;
    EXPECT_EQ(u[k].image, kUnpacked);
    EXPECT_EQ(u[k].clut, clut_row << 16 | 512) << k;
    EXPECT_EQ(u[k].clut_size, 0xFFFFFFFFu);
    EXPECT_EQ(u[k].pixels, y << 16 | x) << k;
    EXPECT_EQ(u[k].pixel_size, 0xFFFFFFFFu);
    EXPECT_EQ(u[k].order, 0u);
    EXPECT_EQ(u[k].ra, 0x80039db4u);
    EXPECT_EQ(texture(kMain, k), id << 16 | (uint32_t(p.y) & 0xFF) << 8 | (uint32_t(p.x) & 0xFF)) << k;
    EXPECT_EQ(unpack_.calls()[k][1], k);
    // The 17 pictures are all unpacked to this one buffer, so each must be uploaded before the
    // next one overwrites it.
    EXPECT_EQ(unpack_.calls()[k][2], kUnpacked);
    EXPECT_EQ(unpack_.calls()[k].ra, 0x80039d8cu);
  }
  ASSERT_EQ(row, 14u);  // fourteen pictures with a selector
  // picture 9: x -6 within page 8 is 512 - 1, u the low byte of -6
  EXPECT_EQ(u[9].pixels, 30u << 16 | 511);
  // picture 17 takes row 14, picture 18 rows 15 to 20
  EXPECT_EQ(u[17].clut, 14u << 16 | 512);
  EXPECT_EQ(u[17].pixels, 532u);
  EXPECT_EQ(u[17].ra, 0x80039e04u);
  EXPECT_EQ(unpack_.calls()[17].ra, 0x80039de4u);
  // All eleven entries share picture 17's row, hence the one id 64 * 14 + 32 = 928; only u and v
  // differ, up to u 100 and v 11 for the last.
  for (uint32_t k = 0; k < 11; ++k) EXPECT_EQ(texture(k17, k), (64u * 14 + 32) << 16 | (k + 1) << 8 | 10 * k);
  EXPECT_EQ(u[18].clut, 15u << 16 | 512);
  EXPECT_EQ(u[18].clut_size, 0x00070010u);
  EXPECT_EQ(u[18].pixels, 56u << 16 | 536);
  EXPECT_EQ(u[18].ra, 0x80039e88u);
  // The even entries step through rows 15 to 19 while the odd ones all use row 20: entry 4 has the
  // id 64 * 17 + 32 = 1120, entry 5 has 64 * 20 + 32 = 1312.
  for (uint32_t i = 0; i < 5; ++i) {
    EXPECT_EQ(texture(k18, 2 * i) >> 16, 64 * (15 + i) + 32) << i;
    EXPECT_EQ(texture(k18, 2 * i + 1) >> 16, 64u * 20 + 32) << i;
    EXPECT_EQ(texture(k18, 2 * i) & 0xFFFF, 64u << 8 | (20 + 2 * i));
  }
  const Upload fixed[4] = {{kUnpacked, 496u << 16 | 448, ~0u, 256u << 16 | 448, ~0u, 0, 0x80039f4c},
                           {kUnpacked, 496u << 16 | 512, ~0u, 256u << 16 | 512, ~0u, 0, 0x80039f88},
                           {kUnpacked, 256u << 16 | 576, ~0u, 256u << 16 | 576, ~0u, 0, 0x80039fc4},
                           {kUnpacked, 240u << 16 | 576, ~0u, 576u, ~0u, 0, 0x8003a05c}};
  // Only the two places and the return address are compared; the other fields just fill out the
  // struct.
  for (uint32_t i = 0; i < 4; ++i) {
    EXPECT_EQ(u[19 + i].clut, fixed[i].clut) << i;
    EXPECT_EQ(u[19 + i].pixels, fixed[i].pixels) << i;
    EXPECT_EQ(u[19 + i].ra, fixed[i].ra) << i;
  }
  const uint32_t unpack_ras[4] = {0x80039f24, 0x80039f64, 0x80039fa0, 0x8003a038};
  for (uint32_t i = 0; i < 4; ++i) EXPECT_EQ(unpack_.calls()[19 + i].ra, unpack_ras[i]);
  // Here the selector counts rows upward from 511, the last line of VRAM, and the 36 is x 576 /
  // 16. Entry 7 has selector 1, so row 510 and the id 64 * 510 + 36 = 32676, with u 21 and v 135.
  for (uint32_t k = 0; k < 30; ++k)
    EXPECT_EQ(texture(k22, k), (64 * (511 - k % 6) + 36) << 16 | (128 + k) << 8 | 3 * k) << k;
  // entry 24 + mode 1, unpacked to its place and not uploaded
  EXPECT_EQ(unpack_.calls()[23][1], 25u);
  EXPECT_EQ(unpack_.calls()[23][2], kModeData);
  EXPECT_EQ(unpack_.calls()[23].ra, 0x8003a138u);
  for (const StandIn::Call& c : unpack_.calls()) EXPECT_EQ(c[0], kFile);
}

TEST_F(PitGraphicsTest, FromModeTwoTheGuideEntriesMoveToPageNineAtTheModesCoordinates) {
  for (uint32_t mode : {0u, 1u, 2u, 3u}) {
    SCOPED_TRACE(mode);
    // A load from mode 2 on rewrites page, x and y in the table itself, so the entries are put
    // back each time; otherwise mode 3 would start from what mode 2 left on page 9.
    for (uint32_t k = 0; k < 17; ++k) entry(kMain, k, kPics[k].sel, kPics[k].page, kPics[k].x, kPics[k].y);
    sb(kHandoverMode, mode);
    load();
    for (uint32_t i = 0; i < 5; ++i) {
      uint32_t e = kMain + kMenuSpriteBytes * i;
      // The ids of the five entries are 32, 96, 32, 160 and 224 in each mode: moving an entry
      // changes its page and coordinates but not its colour-table row.
      uint32_t id = kPics[i].sel != 0 ? 64 * (i < 2 ? i : i - 1) + 32 : 32;  // picture 2 has no row
      if (mode < 2) {
        EXPECT_EQ(lb(e + kMenuSpritePage), uint32_t(kPics[i].page));
        EXPECT_EQ(texture(kMain, i), id << 16 | uint32_t(kPics[i].y) << 8 | uint32_t(kPics[i].x & 0xFF));
      } else {
        // For mode 3 and entry 4 this is 0xC0 + 10 + 8 = 210, with v 211.
        uint32_t u = 0xC0 + 10 * (mode - 2) + 2 * i, v = u + 1;
        EXPECT_EQ(lbu(e + kMenuSpritePage), 9u);
        EXPECT_EQ(lhu(e + kMenuSpriteX), u);
        EXPECT_EQ(lhu(e + kMenuSpriteY), v);
        EXPECT_EQ(texture(kMain, i), id << 16 | v << 8 | u);
      }
    }
    EXPECT_EQ(lbu(kMain + kMenuSpriteBytes * 5 + kMenuSpritePage), 20u);  // the sixth stays
    EXPECT_EQ(unpack_.calls().back()[1], 24 + mode);
  }
}

// Guest RAM outside the sprite tables and the call's stack.
std::vector<uint8_t> ram_outside_tables() {
  std::vector<uint8_t> ram = get_bytes(0x80000000, 0x200000);
  // The mask turns a guest address into an offset within the 2 MB copy. What the loader may change
  // is zeroed in both snapshots, so any difference left is a stray write.
  auto blank = [&](uint32_t from, uint32_t bytes) {
    std::fill(ram.begin() + (from & 0x1FFFFF), ram.begin() + (from & 0x1FFFFF) + bytes, 0);
  };
  blank(kMain, 17 * 16);
  blank(k17, 11 * 16);
  blank(k18, 10 * 16);
  blank(k22, 30 * 16);
  blank(kKitSp - 0x400, 0x400);
  return ram;
}

TEST_F(PitGraphicsTest, AFileThatDoesNotLoadIsLoggedAndOnlyTheTextureWordsAreWritten) {
  read_.act = [](CPU* cpu) { cpu->v0() = 0; };
  std::vector<uint8_t> before = ram_outside_tables();
  size_t log_from = log_size();
  load();
  EXPECT_EQ(log_lines_since(log_from, "\\PIT.ARC"), 1);
  EXPECT_TRUE(unpack_.calls().empty());
  EXPECT_TRUE(upload_.calls().empty());
  EXPECT_EQ(texture(kMain, 0), 32u << 16);
  // The row numbering does not depend on the file: picture 17 still comes out at row 14 although
  // nothing was unpacked.
  EXPECT_EQ(texture(k17, 1), (64u * 14 + 32) << 16 | 2u << 8 | 10);
  EXPECT_EQ(texture(k22, 7), (64u * (511 - 1) + 36) << 16 | 135u << 8 | 21);
  EXPECT_TRUE(ram_outside_tables() == before);

  // a game data file without the setting reads nothing at all
  key_.result = 0;
  // The calls of the first load are still recorded, so the test checks that the count does not
  // grow rather than that it is zero.
  size_t reads = read_.calls().size();
  log_from = log_size();
  load();
  EXPECT_EQ(read_.calls().size(), reads);
  EXPECT_EQ(log_lines_since(log_from, "PITGFX"), 1);
  EXPECT_TRUE(upload_.calls().empty());
}

TEST_F(PitGraphicsTest, EntriesTheArchiveDoesNotHoldAreNotUnpackedAsAWildModeByteNames) {
  // The mode byte counts as unsigned: 24 + 255 = 279, past the 28 entries. Read as signed it would
  // name entry 23, which the archive does hold. The mode is set before the snapshot so that it is
  // not seen as a change.
  sb(kHandoverMode, 0xFF);
  std::vector<uint8_t> before = ram_outside_tables();
  size_t log_from = log_size();
  load();
  EXPECT_EQ(log_lines_since(log_from, "not entry 279"), 1);
  ASSERT_EQ(unpack_.calls().size(), 23u);
  EXPECT_EQ(upload_.calls().size(), 23u);
  EXPECT_TRUE(ram_outside_tables() == before);

  // an archive of 20 entries: pictures 20 to 22 are neither unpacked nor uploaded
  sb(kHandoverMode, 1);
  archive_count_ = 20;
  log_from = log_size();
  load();
  EXPECT_EQ(log_lines_since(log_from, "the menu graphics have 20 entries"), 4);  // 20, 21, 22 and 25
  // The first load's 23 calls plus entries 0 to 19 of this one.
  EXPECT_EQ(unpack_.calls().size(), 23u + 20);
  EXPECT_EQ(upload_.calls().size(), 23u + 20);
}

class PitSettingsTest : public TamainScreenTest {
 protected:
  void TearDown() override {
    g_original_game = 0;
    TamainScreenTest::TearDown();
  }
  std::string order_;
  StandIn print_{TA_SLOT(tamain_8008b840), [this](CPU*) { order_ += 'p'; }};
  StandIn start_{TA_SLOT(tamain_8003a66c), [this](CPU*) { order_ += 's'; }};
  StandIn load_{TA_SLOT(tamain_80039c70), [this](CPU*) { order_ += 'g'; }};
  StandIn music_{TA_SLOT(tamain_8006efbc), [this](CPU*) { order_ += 'm'; }};
  StandIn stop_{TA_SLOT(tamain_800701c4), [this](CPU*) { order_ += 'x'; }};
  // Plays the screen: it first notes the result byte as the body left it, which shows the mode was
  // stored there beforehand, then overwrites it with leave_, which the body has to read back
  // afterwards as its return value.
  StandIn run_{TA_SLOT(tamain_8003a6e8), [this](CPU*) {
                 order_ += 'r';
                 seen_result_ = lb(0x800bea54);
                 sb(0x800bea54, leave_);
               }};
  uint32_t seen_result_ = 0;
  uint32_t leave_ = 5;
};

TEST_F(PitSettingsTest, TheBodyRunsTheFixedMenuOnTheLauncherAndReturnsTheScreensResult) {
  EXPECT_EQ(guest_call(tamain_8003a168_orig, {2}).v0, 5u);
  // The music is started before the first stop call, the screen runs between the two stop calls,
  // and the closing print comes last because it is given the screen's result.
  EXPECT_EQ(order_, "psgmxrxp");
  EXPECT_EQ(seen_result_, 2u);
  EXPECT_EQ(lw(0x800b5334), 0x80092cdcu);
  ASSERT_EQ(start_.calls().size(), 1u);
  EXPECT_EQ(start_.calls()[0][0], 0x800bdd40u);
  EXPECT_EQ(start_.calls()[0][1], 0x80092198u);
  EXPECT_EQ(start_.calls()[0].ra, 0x8003a1ccu);
  EXPECT_EQ(load_.calls()[0].ra, 0x8003a1d4u);
  EXPECT_EQ(music_.calls()[0].ra, 0x8003a1dcu);
  EXPECT_EQ(run_.calls()[0].ra, 0x8003a1ecu);
  ASSERT_EQ(stop_.calls().size(), 2u);
  EXPECT_EQ(stop_.calls()[0][0], 1u);
  EXPECT_EQ(stop_.calls()[0].ra, 0x8003a1e4u);
  EXPECT_EQ(stop_.calls()[1].ra, 0x8003a1f4u);
  ASSERT_EQ(print_.calls().size(), 2u);
  EXPECT_EQ(print_.calls()[0][0], 0x8008cd24u);
  EXPECT_EQ(print_.calls()[0].ra, 0x8003a188u);
  EXPECT_EQ(print_.calls()[1][0], 0x8008cd34u);
  EXPECT_EQ(print_.calls()[1][1], 5u);
  EXPECT_EQ(print_.calls()[1].ra, 0x8003a20cu);

  // any other mode, negative ones too, opens the first screen; the result
  // comes back sign-extended
  leave_ = 0xFE;
  for (uint32_t mode : {0u, 1u, 3u, 0xFFFFFFFFu}) {
    // Cleared each time so that the address found afterwards was written by this call and not left
    // by the one before.
    sw(0x800b5334, 0);
    EXPECT_EQ(guest_call(tamain_8003a168_orig, {mode}).v0, 0xFFFFFFFEu) << mode;
    EXPECT_EQ(lw(0x800b5334), 0x80092c90u) << mode;
    // The mode passes through a signed byte, so 0xFFFFFFFF is stored as 0xFF and seen as -1.
    EXPECT_EQ(seen_result_, uint32_t(int32_t(int8_t(mode)))) << mode;
  }
}

// After a restart from the pause menu the entry skips the screen once,
// answering 0, but only with the enhancements on; the preservation modes
// run the screen every time.
TEST_F(PitSettingsTest, AfterARestartTheScreenIsSkippedOnceWithTheEnhancementsOn) {
  for (int original : {0, 1, 2}) {
    SCOPED_TRACE(original);
    g_original_game = original;
    ta_restart::restart_pending = true;
    ta_restart::restart_full = ta_restart::kIdle;
    const size_t runs = run_.calls().size();
    const bool skips = original == 0;
    EXPECT_EQ(guest_call(tamain_8003a168, {2}).v0, skips ? 0u : 5u);
    EXPECT_EQ(run_.calls().size(), runs + (skips ? 0 : 1));
    EXPECT_EQ(ta_restart::restart_full, skips ? ta_restart::kSkipped : ta_restart::kIdle);
    // The skip uses up the pending flag; when the screen runs instead, the flag is left set.
    EXPECT_EQ(ta_restart::restart_pending, !skips);
    // Clears what the preservation modes left set, so the second visit starts from the same state
    // in all three settings.
    ta_restart::restart_pending = false;
    EXPECT_EQ(guest_call(tamain_8003a168, {2}).v0, 5u);  // the next visit shows it
    EXPECT_EQ(run_.calls().size(), runs + (skips ? 1 : 2));
  }
  ta_restart_exec();
  g_original_game = 0;
}

}  // namespace
