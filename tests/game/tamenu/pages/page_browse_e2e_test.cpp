// A page drawn and browsed end to end through the real run time: tamenu's
// graphics library on the software renderer, the screen step with the real
// pad decode of scripted port data, the map input, the pointer layer, and a
// screen handler of the test module that draws the page through the frame
// step. The page: a title, a link of two lines, a right-floating TIM with an
// image map of two items, a 2 x 2 table with a header cell and a cell
// background, and a background colour. The glyph routine, the content
// measure, the link lookups and actions and the link-box list stand in (the
// page elements and links are built apart); files and tables are synthetic.
#include "frontend/ta_dealer_frame.h"
#include "frontend/ta_race_pages.h"
#include "frontend/ta_screens_state.h"
#include "game/common/sdk/gpu/gpu_lib.h"
#include "game/tamenu/pages/link_box.h"
#include "game/tamenu/pages/page_background.h"
#include "game/tamenu/pages/page_elements.h"
#include "game/tamenu/pages/page_layout.h"
#include "game/tamenu/pages/page_links.h"
#include "game/tamenu/pages/page_pointer.h"
#include "game/tamenu/pages/pointer_layer.h"
#include "game/tamenu/screens/navigation.h"
#include "page_browse_e2e_test.routines.h"
#include "runtime/renderer.h"
#include "tests/kit/ta_page_kit.h"
#include "tests/fakes/fakes.h"
#include "tests/game/tamenu/tamenu_kit.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

namespace {

constexpr uint32_t kCells = 0x8007be8c;
constexpr uint32_t kDriverTable = 0x801e0000;
constexpr uint32_t kPrintAt = 0x80002300;
constexpr uint32_t kDrawSetup = 0x801e0100;
constexpr uint32_t kTable = 0x801ea000;
constexpr uint32_t kPrims = 0x801a0000;
constexpr uint32_t kHeap = 0x80120000, kHeapBytes = 0x40000;
constexpr uint32_t kRecords = 0x80170000;
constexpr uint32_t kHandler = 0x80003000;
constexpr uint32_t kTimFile = 0x80180000;

constexpr uint32_t kBgColour = 0x00204080, kCellFill = 0x000000f8;
constexpr uint32_t kTimX = 640;

struct Seen {
  std::vector<std::array<uint32_t, 4>> pad;  // kind, slot, buttons, current item
  int frames = 0;
  int glyphs = 0;
  std::vector<std::array<int32_t, 2>> first_frame_glyphs;
};
Seen g_seen;

// The screen handler of the page: the page frame step in every frame
// message's drawing slot; each pad message noted with the current item.
void handler(CPU* cpu) {
  uint32_t m = cpu->a0();
  if (lw(m + kInputKind) == kInputFrame) {
    ++g_seen.frames;
    CALL_RA(tamenu_8001b93c, kCallRa, lw(m + kInputSlot));
  } else {
    g_seen.pad.push_back({lw(m + kInputKind), lw(m + kInputSlot), lw(m + kPadButtons), lw(kPointerCurrent)});
  }
}

void print_nothing(CPU*) {}

uint16_t rgb15(uint32_t c) {
  return uint16_t(((c & 0xff) >> 3) | (((c >> 8) & 0xff) >> 3) << 5 | (((c >> 16) & 0xff) >> 3) << 10);
}

class PageBrowseE2e : public TamenuMainTest {
 protected:
  void SetUp() override {
    TamenuMainTest::SetUp();
    g_seen = {};
    g_cpu.sr = 0x401;
    plant(kPrintAt, print_nothing);
    const uint32_t slots[][2] = {{2, 0x8004cbec}, {3, 0x8004c3ec}, {4, 0x8004cad8}, {6, 0x8004cb50},
                                 {7, 0x8004c858}, {8, 0x8004c61c}, {11, 0x8004c30c}, {13, 0x8004d0fc},
                                 {15, 0x8004d24c}};
    for (const auto& s : slots) sw(kDriverTable + 4 * s[0], s[1]);
    sw(kCells + kCellDriverTable, kDriverTable);
    sw(kCells + kCellPrint, kPrintAt);
    for (uint32_t t = 0; t < 3; ++t) {
      sw(kCells + kCellVramWidths + 4 * t, 1024);
      sw(kCells + kCellVramHeights + 4 * t, 512);
    }
    const uint32_t regs[][2] = {{kCellDataPort, 0x1F801810},    {kCellControlPort, 0x1F801814},
                                {kCellDma2Address, 0x1F8010A0}, {kCellDma2Block, 0x1F8010A4},
                                {kCellDma2Control, 0x1F8010A8}, {kCellDma6Address, 0x1F8010E0},
                                {kCellDma6Block, 0x1F8010E4},   {kCellDma6Control, 0x1F8010E8},
                                {kCellDmaEnable, 0x1F8010F0}};
    for (const auto& r : regs) sw(kCells + r[0], r[1]);
    sw(kCells + kCellOtTail, 0x00FFFFFF);
    ASSERT_EQ(guest_call(tamenu_8004aac0, {0}).v0, 1u);
    guest_call(tamenu_8004e2d0, {kDrawSetup, 0, 0, 640, 480});
    guest_call(tamenu_8004b4a0, {kDrawSetup});
    guest_call(tamenu_8004522c, {kHeap, kHeapBytes});
    plant(kHandler, handler);
    next_ = kRecords;
  }

  uint32_t take(uint32_t n) {
    uint32_t at = next_;
    for (uint32_t i = 0; i < n; i += 4) sw(at + i, 0);
    next_ += (n + 7) & ~7u;
    return at;
  }
  uint32_t add(uint32_t list, uint32_t kind, uint32_t n) {
    uint32_t e = take(n), node = take(8);
    sw(e + kElemKind, kind);
    sw(node, e);
    uint32_t last = lw(list + kListLast);
    if (last)
      sw(last + kNodeNext, node);
    else
      sw(list + kListFirst, node);
    sw(list + kListLast, node);
    return e;
  }
  uint32_t text(uint32_t list, uint32_t chars) {
    uint32_t e = add(list, kElemText, kElemTextBytes), t = take(2 * chars + 4);
    for (uint32_t c = 0; c < chars; ++c) sb(t + 2 * c, 0xa4), sb(t + 2 * c + 1, 0xa2 + c % 80);
    sw(e + kTextAddress, t);
    sw(e + kTextLength, 2 * chars);
    return e;
  }
  uint32_t next_ = 0;
};

// The TIM: 16-bit, 32 x 16, no colour table; every texel non-zero.
uint16_t texel(uint32_t x, uint32_t y) { return uint16_t(0x0421 * ((x + y) % 31 + 1)); }

TEST_F(PageBrowseE2e, APageIsDrawnOnceAndBrowsedWithThePad) {
  // The layout settings and the page context as the reset leaves them.
  const uint16_t area[4] = {10, 630, 42, 470};
  for (uint32_t i = 0; i < 4; ++i) sh(kLayoutTextArea + 2 * i, area[i]);
  for (uint32_t i = 0; i < kPageContextBytes; i += 4) sw(kPageContext + i, 0);
  for (uint32_t i = 0; i < 4; ++i) sh(kPageContext + kPcLeft + 2 * i, area[i]);
  sh(kPageContext + kPcAdvance, 16);
  sh(kPageContext + kPcCharHeight, 16);
  sh(kPageContext + kPcLineGap, 3);
  sw(kPageContext + kPcLinkColour, 0x00ffffff);
  sh(0x800a7620, 640), sh(0x800a7622, 480), sh(0x800a7626, 42);  // the frame and the fill's top
  sw(0x800a7680, kTimX);  // TIM pixels at (640, 0)
  sh(kSaveAreaX, 960), sh(kSaveAreaX + 2, 992), sh(kSaveAreaY, 0), sh(kSaveAreaY + 2, 0);
  // The dispatcher's case table, the direction tables and the pointer's
  // sprite entry (of no size: it leaves the page's pixels as they are).
  const uint32_t labels[6] = {0x80024b64, 0x80024b88, 0x80024bec, 0x80024ba4, 0x80024bb4, 0x80024bd8};
  for (uint32_t i = 0; i < 6; ++i) sw(0x80054fac + 4 * i, labels[i]);
  for (uint32_t n = 0; n < 16; ++n) sb(kDirectionCodesA + n, 0), sb(kDirectionCodesB + n, 0);
  sb(kDirectionCodesA + 8, 2);
  sw(kDirectionVectors + 8, 4096);  // code 2: right
  sh(kPointerWidth, 0), sh(kPointerHeight, 0);
  sw(kPulseLevel, 0), sw(kPulseDirection, 1);

  // The page.
  uint32_t list = take(8);
  sw(kPageContext + kPcElements, list);
  text(list, 4);                                   // the title
  add(list, kElemChar + 14, kCharBytes);           // a line break
  uint32_t link = add(list, kElemNamed, 80);
  put_str(link + kNamedTarget, "next");
  text(list, 50);                                  // 38 characters, then 12 on the next line
  add(list, kElemChar + 15, kCharBytes);           // the link's end
  add(list, kElemChar + 14, kCharBytes);
  uint32_t pic = add(list, kElemPicture, 80);
  sw(pic + kElemFlags, kClassFullScreen | kPictureFloatRight);
  put_str(pic + kPictureName, "pic");
  put_str(pic + kPictureMap, "nav");
  uint32_t map = take(kMapBytes);
  put_str(map + kMapName, "nav");
  sw(kPageContext + kPcMapFirst, map);
  sw(kPageContext + kPcMapLast, map);
  uint32_t left = take(48), right = take(48);
  sw(map + kMapAreaFirst, left);
  sw(map + kMapAreaLast, right);
  sw(left + kAreaNext, right);
  sw(left + kAreaShape, kShapeRect), sw(right + kAreaShape, kShapeRect);
  sw(left + kAreaValues, 0), sw(left + kAreaValues + 4, 16 | 16 << 16);
  sw(right + kAreaValues, 16), sw(right + kAreaValues + 4, 32 | 16 << 16);
  uint32_t table = add(list, kElemTable, 120);
  sh(table + kTableInset, 2), sh(table + kTableBar, 2);
  sh(table + kTableMostCells, 2), sh(table + kTableRows, 2);
  uint32_t last = 0;
  for (uint32_t i = 0; i < 4; ++i) {
    uint32_t cell = take(36);
    if (i == 0) sw(cell + kCellFlags, kCellHeader);
    if (i == 3) sw(cell + kCellFlags, kCellHasColour), sw(cell + kCellColour, kCellFill);
    text(cell + kCellElements, 2);
    if (last)
      sw(last + kCellNext, cell);
    else
      sw(table + kTableCellFirst, cell);
    last = cell;
  }
  sw(table + kTableCellLast, last);
  uint32_t bg = add(list, kElemPicture, 80);
  sw(bg + kElemFlags, kPicturePage | kPictureColourFill);
  sw(bg + kPictureColour, kBgColour);

  std::vector<uint8_t> tim = {0x10, 0, 0, 0, 2, 0, 0, 0};
  auto word = [&](uint32_t w) {
    for (int i = 0; i < 4; ++i) tim.push_back(uint8_t(w >> (8 * i)));
  };
  word(12 + 2 * 32 * 16);
  word(0), word(32 | 16 << 16);
  for (uint32_t y = 0; y < 16; ++y)
    for (uint32_t x = 0; x < 32; ++x) tim.push_back(uint8_t(texel(x, y))), tim.push_back(uint8_t(texel(x, y) >> 8));

  // The stand-ins of the routines built apart.
  StandIn load(TA_SLOT(tamenu_80017590), [&](CPU* cpu) {
    std::string name = get_str(cpu->a0());
    uint32_t b = CALL_RA(tamenu_80045398, kCallRa, uint32_t(tim.size()));
    put_bytes(b, tim.data(), tim.size());
    cpu->v0() = name == "pic" ? b : 0;
  });
  StandIn glyph(TA_SLOT(tamenu_8002c96c), [](CPU* cpu) {
    // Five copies a character, the centre one first.
    if (g_seen.glyphs++ % 5 == 0 && g_seen.frames == 1)
      g_seen.first_frame_glyphs.push_back({int16_t(cpu->a2()), int16_t(cpu->a2() >> 16)});
  });
  StandIn chars(TA_SLOT(tamenu_80029d74), [](CPU* cpu) {
    uint32_t code = lw(cpu->a0()) - kElemChar, flags = lw(cpu->a0() + kElemFlags);
    if (flags & kElemDrawn) return;
    sw(cpu->a0() + kElemFlags, flags | kElemDrawn);
    if (code == 14) {
      sh(kPageContext + kPcPenX, lhu(kPageContext + kPcLeft));
      sh(kPageContext + kPcPenY, lhu(kPageContext + kPcPenY) + 19);
    } else if (code == 15) {
      sw(kPageContext + kPcFlags, lw(kPageContext + kPcFlags) & ~kPageLinkOpen);
    }
  });
  StandIn measure(TA_SLOT(tamenu_8002cbdc), [](CPU* cpu) {
    sw(cpu->a0(), 32 | 16 << 16);
    cpu->v0() = cpu->a0();
  });
  StandIn box_alloc(TA_SLOT(tamenu_8002cb58), [](CPU* cpu) {
    uint32_t b = CALL_RA(tamenu_80045398, kCallRa, kBoxBytes);
    for (uint32_t i = 0; i < kBoxBytes; i += 4) sw(b + i, 0);
    cpu->v0() = b;
  });
  StandIn box_append(TA_SLOT(tamenu_8002cb94), [](CPU* cpu) {
    uint32_t lastb = lw(kPageContext + kPcBoxLast);
    if (lastb)
      sw(lastb + kBoxNext, cpu->a0());
    else
      sw(kPageContext + kPcBoxFirst, cpu->a0());
    sw(kPageContext + kPcBoxLast, cpu->a0());
  });
  StandIn rect_test(TA_SLOT(tamenu_8002c7fc)), area_test(TA_SLOT(tamenu_8002c860));
  StandIn drawing_area(TA_SLOT(tamenu_80024854)), lookup(TA_SLOT(tamenu_800184fc)), actions(TA_SLOT(tamenu_80017e78));
  StandIn list_choice(TA_SLOT(tamenu_8001a8a8)), sound(TA_SLOT(tamenu_800123bc));
  StandIn entry(TA_SLOT(tamenu_8001d93c), [](CPU* cpu) { cpu->v0() = lw(kDrawSlot); });

  // The screen step's cells: the first record reset, input from the first
  // frame on, the layer byte set, the page's records run.
  sw(kScreenRecord + kScreenHandler, kHandler);
  sw(kPadReset1, 1), sw(kPadReset2, 4), sw(kInputHoldOff, 0), sb(kSecondInput, 0);
  sb(kPageTimerOn, 1), sh(kScreenRecord + kScreenTimer, 0), sw(kPageTimerCounting, 0);
  sb(kPageTimerFired, 0), sb(kPageTimerFired2, 1);
  sb(kMapLockOut, 0), sb(kListActive, 0), sw(kPointerGlide, 0);
  sw(kPointerItemCount, 0), sw(kPointerItems, 0);
  sw(0x8007b600, 0x00000514);  // the repeat state's default: delay 20, interval 5
  sh(kPageId, 12);
  sb(kBackground + kBgShown, 0);
  sw(kDrawSlot, kTable);

  const uint16_t buttons[4] = {0, 0, 0x20, 0};  // right pressed in the third frame
  std::vector<size_t> packets_per_frame;
  ta_screens_reset();
  ta_race::reset();
  int dealer_steps = 0;
  ta_page_test::plant_script(ta_page_test::script("NOTADEALER.HTM"));  // a page of no dealer's
  for (int frame = 0; frame < 4; ++frame) {
    put_pad(buttons[frame]);
    sw(kTable, 0x00ffffff);
    sw(0x800a84c4, kPrims);
    ta_dealer::g_nav_page = "NISMO";  // forgotten by the dealer pages' share on another page
    guest_call(tamenu_80024488);
    if (ta_dealer::g_nav_page.empty()) ++dealer_steps;
    size_t n = 0;
    for (uint32_t l = lw(kTable) & 0xffffff; l != 0xffffff && n < 10000; l = lw(0x80000000 | l) & 0xffffff) ++n;
    packets_per_frame.push_back(n);
    guest_call(tamenu_8004b430, {kTable});
    EXPECT_EQ(guest_call(tamenu_8004ae3c, {0}).v0, 0u);
  }
  ta_dealer::nav_reset();
  EXPECT_EQ(g_seen.frames, 4);
  // The HD pages' step followed each of the four: the dealer pages' share
  // each time (the race pages' read the page), the page stamped at the last.
  EXPECT_EQ(dealer_steps, 4);
  EXPECT_NE(ta_race::g_page_at, ~uint64_t(0));
  EXPECT_EQ(g_page_id, 12u);
  EXPECT_EQ(g_page_frame, ta_now());

  // The first frame's layout: the title at the text area's top left, the
  // link's lines of 38 and 12 characters, the table's cells from (14, 103)
  // with columns 36 and rows 20 wide, 2 apart: their text 2 in and centred
  // in the row ((20 - 16) / 2 = 2).
  const std::vector<std::array<int32_t, 2>>& g = g_seen.first_frame_glyphs;
  ASSERT_EQ(g.size(), 4u + 50 + 4 * 2);
  EXPECT_EQ(g[0], (std::array<int32_t, 2>{11, 43}));
  EXPECT_EQ(g[4], (std::array<int32_t, 2>{11, 62}));
  EXPECT_EQ(g[4 + 37], (std::array<int32_t, 2>{11 + 16 * 37, 62}));
  EXPECT_EQ(g[4 + 38], (std::array<int32_t, 2>{11, 81}));
  EXPECT_EQ(g[54], (std::array<int32_t, 2>{14 + 2 + 1, 103 + 2 + 1}));
  EXPECT_EQ(g[56], (std::array<int32_t, 2>{52 + 2 + 1, 103 + 2 + 1}));
  EXPECT_EQ(g[58], (std::array<int32_t, 2>{14 + 2 + 1, 125 + 2 + 1}));
  int glyphs_after_first = g_seen.glyphs;
  EXPECT_EQ(glyphs_after_first, 5 * 62);
  // Two link boxes, one a line.
  uint32_t b1 = lw(kPageContext + kPcBoxFirst), b2 = lw(b1 + kBoxNext);
  ASSERT_NE(b2, 0u);
  EXPECT_EQ(lw(b2 + kBoxNext), 0u);
  EXPECT_EQ(lhu(b1 + (kBoxRect + 2)), 60u);
  EXPECT_EQ(lhu(b1 + kBoxSize), 16u * 38);
  EXPECT_EQ(lhu(b2 + (kBoxRect + 2)), 79u);
  EXPECT_EQ(lhu(b2 + kBoxSize), 16u * 12);

  // Later frames: only the pointer layer (17 lines restored, 17 saved, the
  // sprite and its draw mode), no element again.
  EXPECT_EQ(g_seen.glyphs, glyphs_after_first);
  for (int f = 1; f < 4; ++f) EXPECT_EQ(packets_per_frame[size_t(f)], 17u + 17 + 2) << f;

  // The right press moved the pointer to the right-hand item before the
  // handler got it; the release came a frame later.
  ASSERT_EQ(g_seen.pad.size(), 2u);
  EXPECT_EQ(g_seen.pad[0], (std::array<uint32_t, 4>{kInputPressed, 0, 0x20, 1}));
  EXPECT_EQ(g_seen.pad[1][0], kInputReleased);
  ASSERT_EQ(load.calls().size(), 1u) << last_log_line();
  EXPECT_EQ(lhu(pic + kPictureWidth), 32u) << last_log_line();
  EXPECT_EQ(lw(map + kMapOrigin), 99u << 16 | 598);
  EXPECT_EQ(lw(kPointerTargetX), 598u + 16 + 8);

  // The picture: the background colour from y 42, the TIM at (598, 99), the
  // cell's background at (52, 125), 36 x 20; the link's underlines
  // (rows 77-79 and 96-98) left out of the comparison.
  const uint16_t* vram = g_renderer->vram();
  for (uint32_t y = 0; y < 480; ++y) {
    if ((y >= 77 && y <= 79) || (y >= 96 && y <= 98)) continue;
    for (uint32_t x = 0; x < 640; ++x) {
      uint16_t want = 0;
      if (y >= 42) want = rgb15(kBgColour);
      if (x >= 52 && x < 88 && y >= 125 && y < 145) want = rgb15(kCellFill);
      if (x >= 598 && x < 630 && y >= 99 && y < 115) want = texel(x - 598, y - 99);
      ASSERT_EQ(vram[y * 1024 + x] & 0x7fff, want) << x << "," << y;
    }
  }
  for (uint32_t y = 0; y < 16; ++y)
    for (uint32_t x = 0; x < 32; ++x) ASSERT_EQ(vram[y * 1024 + kTimX + x] & 0x7fff, texel(x, y));
}

}  // namespace
