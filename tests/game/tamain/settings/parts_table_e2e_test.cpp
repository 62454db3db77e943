// The parts table from its record to the screen: the table drawer, its row
// drawers and the game's text, colour-cycle and packet routines append into
// two ordering-table entries, which the GPU draws from the real graphics
// library's state onto the software renderer. Two text rows with empty
// texts, the cursor on the second, level 255: the picture is the table's
// rectangles and outlines as its rules place them, composed in the GPU's order (the
// second entry first, each entry's packets from the last linked). Table,
// colour cycle and texts are synthetic.
#include "frontend/fe_build.h"
#include "frontend/fe_screen.h"
#include "frontend/ta_prerace.h"
#include "frontend/ta_screens.h"
#include "game/tamain/settings/parts_table.h"
#include "parts_table_e2e_test.routines.h"
#include "runtime/gpu.h"
#include "runtime/renderer.h"
#include "runtime/sched.h"
#include "settings/config.h"
#include "tests/game/common/sdk/gpu/gpu_kit.h"
#include "tests/game/common/ram_compare_kit.h"

#include <cstring>
#include <string>
#include <vector>

// The table drawer's body, as its stub runs it alone.
void tamain_8004bd78_orig(CPU* cpu);

namespace {

constexpr uint32_t kOt = 0x80140000, kPackets = 0x80160000, kWrite = 0x800bfe7c;
constexpr uint32_t kTable = 0x80120000, kRowArray = 0x80120100, kData = 0x80120200, kEmpty = 0x80121000;
constexpr uint32_t kPulseTable = 0x80091b3c;  // 17 colours of the cycle, 3 bytes each
constexpr uint8_t kPulse[3] = {200, 64, 0};
constexpr uint8_t kColour[3] = {200, 100, 50};  // the table's
constexpr uint16_t kBackground = 0x2529;
constexpr int kX = 40, kY = 60;

uint16_t rgb15(uint32_t r, uint32_t g, uint32_t b) { return uint16_t(r >> 3 | (g >> 3) << 5 | (b >> 3) << 10); }

struct Picture {
  std::vector<uint16_t> px = std::vector<uint16_t>(320 * 240, kBackground);
  void rect(int x0, int y0, int x1, int y1, uint16_t c) {
    for (int y = y0; y <= y1; ++y)
      for (int x = x0; x <= x1; ++x) px[size_t(y * 320 + x)] = c;
  }
  void outline(int x0, int y0, int x1, int y1, uint16_t c) {
    rect(x0, y0, x1, y0, c);
    rect(x0, y1, x1, y1, c);
    rect(x0, y0, x0, y1, c);
    rect(x1, y0, x1, y1, c);
  }
};

class PartsTableE2eTest : public GpuLibTest {
 protected:
  void SetUp() override {
    GpuLibTest::SetUp();
    ASSERT_NE(g_renderer, nullptr);
    reset_library();
    put_str(kEmpty, "");
    sb(kTable + kPartsTableRows, 2);
    sb(kTable + kPartsTableCursor, 1);
    sw(kTable + kPartsTableRowArray, kRowArray);
    for (uint32_t t : {kPartsTableTitle, kPartsTableHeader1, kPartsTableHeader2}) sw(kTable + t, kEmpty);
    put_bytes(kTable + kPartsTableRed, kColour, 3);
    for (uint32_t i = 0; i < 2; ++i) {
      sb(kRowArray + 8 * i, kRowText);
      sw(kRowArray + 8 * i + 4, kData + 16 * i);
      sw(kData + 16 * i + kRowLabel, kEmpty);
      sw(kData + 16 * i + kRowValueText, kEmpty);
    }
    for (uint32_t k = 0; k < 17; ++k) put_bytes(kPulseTable + 3 * k, kPulse, 3);
  }
};

// The command bytes of an entry's list as the GPU walks it: 'F' a filled
// rectangle, 'L' a line, 'E' a draw-mode or drawing-area command, with
// each packet's address.
std::string walk(uint32_t entry, std::vector<uint32_t>* at) {
  std::string s;
  for (uint32_t a = lw(entry) & 0xFFFFFF; a != 0xFFFFFF && (a | 0x80000000) != kOt; a = lw(0x80000000 | a) & 0xFFFFFF) {
    const uint32_t code = lw((0x80000000 | a) + 4) >> 24;
    s += (code & 0xFC) == 0x28 ? 'F' : (code & 0xFC) == 0x40 ? 'L' : (code & 0xF0) == 0xE0 ? 'E' : '?';
    at->push_back(0x80000000 | a);
  }
  return s;
}

TEST_F(PartsTableE2eTest, TwoTextRowsWithTheCursorOnTheSecondMatchTheComposedPicture) {
  sw(kWrite, kPackets);
  // The second entry is drawn first and links on to the first.
  sw(kOt, 0x00FFFFFF);
  sw(kOt + 4, kOt & 0xFFFFFF);
  guest_call(tamain_8004bd78, {kOt, kTable, kX, kY, 0, 255, 1});
  // The drawing area, the first packet the GPU meets.
  guest_call(tamain_8006f478, {kOt + 4, 0, 0, 319u | 239u << 10});

  // Packets sit in the reverse of the order they were made: each entry's
  // walk goes down the buffer, a rectangle's outline being four lines made
  // one after another.
  std::vector<uint32_t> first, second;
  EXPECT_EQ(walk(kOt, &first), "FFFFFF" "E" "F" "LLLLLLLL" "E" "LLLLLLLL" "E" "F" "EE");
  EXPECT_EQ(walk(kOt + 4, &second), "EEFEE");
  for (const std::vector<uint32_t>* at : {&first, &second}) {
    uint32_t prev = 0xFFFFFFFF;
    for (size_t i = 0; i < at->size(); ++i) {
      if (i > 0 && (*at)[i] == (*at)[i - 1] + 16) continue;  // the next line of one outline
      EXPECT_LT((*at)[i], prev) << i;
      prev = (*at)[i];
    }
  }

  std::vector<uint16_t> bg(320 * 240, kBackground);
  g_renderer->vram_write(0, 0, 320, 240, bg.data(), false, false);
  gpu_dma_list((kOt + 4) & 0x1FFFFF);

  Picture want;
  const uint16_t dim = rgb15(63, 63, 63);
  const int o = 8 + 17 + 17;
  want.rect(kX, kY + 8, kX + 239, kY + o - 1, rgb15(15, 15, 15));  // background, entry a0 + 4
  // Entry a0 from its last packet: the frame, the highlight, row 1's cells,
  // row 0's cells, the header band.
  want.rect(kX + 109, kY - 3, kX + 111, kY + 7, dim);
  want.rect(kX + 109, kY - 3, kX + 242, kY - 1, dim);
  want.rect(kX - 3, kY + 5, kX + 111, kY + 7, dim);
  want.rect(kX + 240, kY - 3, kX + 242, kY + o + 2, dim);
  want.rect(kX - 3, kY + 5, kX - 1, kY + o + 2, dim);
  want.rect(kX - 3, kY + o, kX + 242, kY + o + 2, dim);
  const uint32_t c = 127u * kPulse[0] / 255;  // the cycle's red at half the level
  want.rect(kX, kY + 25, kX + 111, kY + 25 + 16,
            rgb15((kColour[0] * c) >> 8, (kColour[1] * c) >> 8, (kColour[2] * c) >> 8));
  want.outline(kX, kY + 25, kX + 112, kY + 42, dim);
  want.outline(kX + 112, kY + 25, kX + 239, kY + 42, dim);
  want.outline(kX, kY + 8, kX + 112, kY + 25, dim);
  want.outline(kX + 112, kY + 8, kX + 239, kY + 25, dim);
  want.rect(kX + 112, kY, kX + 239, kY + 7, dim);

  const uint16_t* vram = g_renderer->vram();
  int bad = 0;
  for (int y = 0; y < 240; ++y)
    for (int x = 0; x < 320; ++x) {
      const uint16_t got = vram[y * kVramW + x], w = want.px[size_t(y * 320 + x)];
      if (got != w && bad++ < 8) ADD_FAILURE() << "(" << x << ", " << y << "): " << got << ", expected " << w;
    }
  EXPECT_EQ(bad, 0);
}

// The PARTS SETTINGS table through the real stub and hook, drawn from its
// screen's call site: in each mode guest memory and the picture end as the
// game's body alone leaves them; the enhanced game captures the table as
// its record holds it, the preservation modes nothing.
TEST_F(PartsTableE2eTest, TheHookLeavesMemoryAndPictureAsTheBodyAloneAndCapturesOnlyWhenEnhanced) {
  constexpr uint32_t kHeading = 0x80121010, kFront = 0x80121020, kRear = 0x80121030, kLabel = 0x80121040;
  constexpr uint32_t kValue = 0x80121050, kSettingsTableCall = 0x80045210;
  put_str(kHeading, "TYRES");
  put_str(kFront, "FRONT");
  put_str(kRear, "REAR");
  put_str(kLabel, "GRIP");
  put_str(kValue, "SPORTS");
  sw(kTable + kPartsTableTitle, kHeading);
  sw(kTable + kPartsTableHeader1, kFront);
  sw(kTable + kPartsTableHeader2, kRear);
  sw(kData + 16 + kRowLabel, kLabel);
  sw(kData + 16 + kRowValueText, kValue);
  sw(kWrite, kPackets);
  sw(kOt, 0x00FFFFFF);
  sw(kOt + 4, kOt & 0xFFFFFF);
  const std::vector<uint8_t> start = main_ram();
  const int32_t saved_level = g_original_game;
  const std::vector<uint16_t> bg(320 * 240, kBackground);
  auto draw = [&](NativeFn fn) {
    std::memcpy(g_ram, start.data(), start.size());
    g_renderer->vram_write(0, 0, 320, 240, bg.data(), false, false);
    g_cpu.sp() = kKitSp;
    ta_call(&g_cpu, fn, kSettingsTableCall, kOt, kTable, kX, kY, 0, 255, 1);
    guest_call(tamain_8006f478, {kOt + 4, 0, 0, 319u | 239u << 10});
    gpu_dma_list((kOt + 4) & 0x1FFFFF);
    return std::vector<uint16_t>(g_renderer->vram(), g_renderer->vram() + kVramW * 240);
  };
  for (int32_t level : {0, 1, 2}) {
    SCOPED_TRACE(level);
    g_original_game = level;
    ta_prerace::reset();
    const std::vector<uint16_t> alone = draw(tamain_8004bd78_orig);
    const std::vector<uint8_t> memory = main_ram();
    EXPECT_EQ(ta_prerace::g_table_seen, kNever);
    const std::vector<uint16_t> hooked = draw(tamain_8004bd78);
    EXPECT_EQ(ram_differences(memory), 0u);
    EXPECT_TRUE(hooked == alone);
    const ta_prerace::PTable& t = ta_prerace::g_table_pending;
    if (level != 0) {
      EXPECT_EQ(ta_prerace::g_table_seen, kNever);
      EXPECT_TRUE(t.heading.empty());
      EXPECT_FALSE(ta_prerace_active());
      continue;
    }
    EXPECT_NE(ta_prerace::g_table_seen, kNever);
    EXPECT_EQ(t.which, 0);
    EXPECT_EQ(t.heading, "TYRES");
    EXPECT_EQ(t.column_a, "FRONT");
    EXPECT_EQ(t.column_b, "REAR");
    EXPECT_EQ(t.cursor, 1);
    ASSERT_EQ(t.rows.size(), 2u);
    EXPECT_EQ(t.rows[0].mode, 3);
    EXPECT_EQ(t.rows[0].label, "");
    EXPECT_EQ(t.rows[1].label, "GRIP");
    EXPECT_EQ(t.rows[1].text, "SPORTS");
    EXPECT_TRUE(ta_prerace_active());
  }
  g_original_game = saved_level;
  ta_prerace::reset();
}

// The same table drawn through the hook with the HD front end on, the rows
// in the game's focus: at the next frame the front end shows the HD table
// page, PARTS SETTINGS, with the game's cursor row (the second, its top at
// 332 + 72) lit and its texts in the lit card's ink; with either
// preservation mode no page is drawn and the frame stays the game's.
TEST_F(PartsTableE2eTest, TheHdTablePageLightsTheGamesCursorRow) {
  constexpr uint32_t kHeading = 0x80121010, kLabel = 0x80121040, kValue = 0x80121050, kFocus = 0x800b5344;
  constexpr uint32_t kSettingsTableCall = 0x80045210;
  put_str(kHeading, "TYRES");
  put_str(kLabel, "GRIP");
  put_str(kValue, "SPORTS");
  sw(kTable + kPartsTableTitle, kHeading);
  sw(kData + 16 + kRowLabel, kLabel);
  sw(kData + 16 + kRowValueText, kValue);
  sb(kFocus, 1);
  sw(kWrite, kPackets);
  sw(kOt, 0x00FFFFFF);
  sw(kOt + 4, kOt & 0xFFFFFF);
  const int32_t saved_level = g_original_game;
  for (int32_t level : {0, 1, 2}) {
    SCOPED_TRACE(level);
    config_reset_for_tests();
    g_original_game = level;
    fe_screen_reset();
    fe_build_reset();
    ta_prerace::reset();
    g_cpu.cycles = 100 * kFrameCycles;
    g_cpu.sp() = kKitSp;
    ta_call(&g_cpu, tamain_8004bd78, kSettingsTableCall, kOt, kTable, kX, kY, 0, 255, 1);
    g_cpu.cycles += kFrameCycles;  // the next frame: the table drawn is the one shown
    ta_prerace::parts_frame();
    std::vector<FeOp> ops;
    const bool built = fe_build(ops, 1920, 1080);
    if (level != 0) {
      EXPECT_NE(fe_screen(), 24);
      EXPECT_FALSE(built);
      continue;
    }
    ASSERT_EQ(fe_screen(), 24);
    ASSERT_TRUE(built);
    std::vector<float> lit_tops;
    const UiItem *title = nullptr, *grip = nullptr, *sports = nullptr;
    for (const FeOp& o : ops)
      for (const UiItem& it : o.items) {
        if (it.kind == UiItem::kQuad && it.colour == 0x3C1C70FFu) lit_tops.push_back(it.points[1] + 6);
        if (it.kind != UiItem::kText) continue;
        if (it.text == "PARTS SETTINGS") title = &it;
        if (it.text == "GRIP") grip = &it;
        if (it.text == "SPORTS") sports = &it;
      }
    EXPECT_NE(title, nullptr);
    EXPECT_EQ(lit_tops, std::vector<float>{404});
    ASSERT_NE(grip, nullptr);
    ASSERT_NE(sports, nullptr);
    EXPECT_EQ(grip->colour, 0xff181210u);
    EXPECT_EQ(sports->colour, 0xff181210u);
    EXPECT_FLOAT_EQ(grip->y0, 435);
  }
  g_original_game = saved_level;
  config_reset_for_tests();
  fe_screen_reset();
  fe_build_reset();
  ta_prerace::reset();
}

}  // namespace
