// The settled two-way choice and the card gauge from the game's drawing
// routines to the screen: both are drawn into one ordering-table entry
// through the real packet routines, a drawing area is linked in front, and
// the GPU draws the entry's list on the software renderer. The texts go to a
// recording stand-in; the expected picture is built from the boxes, lines
// and colours the widgets' rules give, in the order the GPU meets them (the
// packet linked last first), with the semi-transparency mode each draw-mode
// packet sets. Menu palette, pulse table, index and texts are synthetic.
#include "card_widgets_e2e_test.routines.h"
#include "game/common/cards/card_index.h"
#include "game/common/menus/gen_menu.h"
#include "runtime/gpu.h"
#include "runtime/renderer.h"
#include "runtime/services.h"
#include "tests/game/common/format_tables.h"
#include "tests/game/common/sdk/gpu/gpu_kit.h"

#include <string>
#include <vector>

namespace {

constexpr uint32_t kEntry = 0x80140000, kPackets = 0x80160000, kWrite = 0x800bfe7c;
constexpr uint32_t kChoice = 0x80170000, kRecord = 0x80180000;
constexpr uint32_t kPalette = 0x80091abc, kPulseTable = 0x80091b3c, kPulseStep = 0x80091b7c;
constexpr int kW = 320, kH = 240;

uint16_t rgb(int r, int g, int b) { return uint16_t(r | g << 5 | b << 10); }
const uint16_t kBackground = rgb(20, 12, 6);

struct Picture {
  std::vector<uint16_t> px = std::vector<uint16_t>(kW * kH, kBackground);
  uint16_t& at(int x, int y) { return px[size_t(y * kW + x)]; }
  void fill(int x0, int y0, int x1, int y1, uint16_t c) {
    for (int y = y0; y <= y1; ++y)
      for (int x = x0; x <= x1; ++x) at(x, y) = c;
  }
  // Blended over what is there: mode 0 halves the sum, mode 1 adds.
  void blend(int x0, int y0, int x1, int y1, uint16_t c, int mode) {
    for (int y = y0; y <= y1; ++y)
      for (int x = x0; x <= x1; ++x) {
        uint16_t b = at(x, y), out = 0;
        for (int sh = 0; sh < 15; sh += 5) {
          int bc = (b >> sh) & 31, fc = (c >> sh) & 31;
          out |= uint16_t((mode == 0 ? (bc + fc) >> 1 : std::min(31, bc + fc)) << sh);
        }
        at(x, y) = out;
      }
  }
  void outline(int x0, int y0, int x1, int y1, uint16_t c) {
    fill(x0, y0, x1, y0, c);
    fill(x0, y1, x1, y1, c);
    fill(x0, y0, x0, y1, c);
    fill(x1, y0, x1, y1, c);
  }
};

class CardWidgetsE2eTest : public GpuLibTest {
 protected:
  void SetUp() override {
    GpuLibTest::SetUp();
    ASSERT_NE(g_renderer, nullptr);
    reset_library();
    plant_format_tables();
    g_original_game = 1;
  }
  void TearDown() override {
    g_original_game = 0;
    GpuLibTest::TearDown();
  }
  StandIn text_{TA_SLOT(tamain_8006c9f0)};
  StandIn width_{TA_SLOT(tamain_8006c8e0), 40};
};

TEST_F(CardWidgetsE2eTest, TheSettledChoiceAndTheGaugeOnScreen) {
  // The menu colours: the pulse's first step, blue full; palette entry 4.
  sb(kPulseStep, 0);
  const uint8_t pulse[3] = {0x40, 0x40, 0xFF};
  put_bytes(kPulseTable, pulse, 3);
  const uint8_t used[3] = {0xF8, 0x80, 0x10};
  put_bytes(kPalette + 3 * 4, used, 3);
  // A choice one drawing from settled, on its left side.
  put_str(kChoice + 0x20, "Overwrite?");
  sw(kChoice + kChoiceTitle, kChoice + 0x20);
  sw(kChoice + kChoiceLabel0, kChoice + 0x20);
  sw(kChoice + kChoiceLabel1, kChoice + 0x20);
  sb(kChoice + kChoiceSide, 0);
  sb(kChoice + kChoiceCounter, 1);
  // An index of two entries of 20 and 30 units in 145; a save of 7 units.
  const uint32_t body = kRecord + kIndexBody;
  sb(body + kIndexCount, 2);
  sh(body + kIndexInUse, 50);
  sh(body + kIndexCapacity, 145);
  sh(index_entry(kRecord, 0) + kEntryUnits, 20);
  sh(index_entry(kRecord, 1) + kEntryUnits, 30);
  sw(0x800bea64, body);
  sh(0x800b53f0, 7);
  put_str(0x800bd6c7, "%d");
  put_str(0x800bd6e1, "%d %d %d");

  sw(kWrite, kPackets);
  sw(kEntry, 0x00FFFFFF);
  guest_call(tamain_80046b84, {kEntry, kChoice, 160, 100, 200, 0, 0, 0});
  guest_call(tamain_80048628, {kEntry, 160, 150, 255, 2, 1});
  guest_call(tamain_8006f478, {kEntry, 0, 0, 319u | 239u << 10});
  EXPECT_EQ(lbu(kChoice + kChoiceCounter), 0u);
  EXPECT_EQ(text_.calls().size(), 5u);  // heading, two labels, two gauge lines

  std::vector<uint16_t> bg(kW * kH, kBackground);
  g_renderer->vram_write(0, 0, kW, kH, bg.data(), false, false);
  gpu_dma_list(kEntry & 0x1FFFFF);

  Picture want;
  // The gauge, linked last, first: the frame's black filling, its grey
  // outline (255 >> 2), the used part (50 x 288 / 145 = 99 pixels), then in
  // adding mode the new save's part (57 x 288 / 145 = 113) in blue 255,
  // green 127.
  want.fill(15, 168, 304, 171, rgb(0, 0, 0));
  want.outline(15, 168, 304, 171, rgb(63 >> 3, 63 >> 3, 63 >> 3));
  want.fill(16, 169, 114, 170, rgb(0xF8 >> 3, 0x80 >> 3, 0x10 >> 3));
  want.blend(115, 169, 128, 170, rgb(0, 127 >> 3, 31), 1);
  // The choice, halving mode: the backing halves what is under both boxes,
  // the chosen left box in red 255 x 200 / 255, both outlines in grey
  // (100 x 51) >> 7 = 39.
  want.blend(64, 100, 255, 115, 0, 0);
  want.fill(64, 100, 159, 115, rgb(200 >> 3, 0, 0));
  want.outline(160, 100, 255, 115, rgb(39 >> 3, 39 >> 3, 39 >> 3));
  want.outline(64, 100, 159, 115, rgb(39 >> 3, 39 >> 3, 39 >> 3));

  const uint16_t* vram = g_renderer->vram();
  int bad = 0;
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      const uint16_t got = vram[y * kVramW + x] & 0x7FFF, w = want.at(x, y);
      if (got != w && bad++ < 8) ADD_FAILURE() << "(" << x << ", " << y << "): " << got << ", expected " << w;
    }
  EXPECT_EQ(bad, 0);
}

}  // namespace
