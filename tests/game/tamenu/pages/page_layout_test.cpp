// The page renderers: text runs against page_layout_model.py's layouts and
// hand-worked cases (centring, links of three lines, the two-byte codes),
// pictures (centring, the right float, the colour fill, the coded
// picture's least height, a TIM's attribute word), tables against the
// model's sizes (the border, the caption, more columns than the sizes hold)
// and the background picture (its descriptor, six tiles, the timed count,
// a missing file, an oversize part). Files, tables and glyphs are synthetic.
#include "game/tamenu/pages/link_box.h"
#include "game/tamenu/pages/page_background.h"
#include "game/tamenu/pages/page_elements.h"
#include "game/tamenu/pages/page_layout.h"
#include "game/tamenu/pages/page_links.h"
#include "game/tamenu/pages/pointer_layer.h"
#include "page_layout_test.routines.h"
#include "runtime/log.h"
#include "tests/game/common/engine/files_kit.h"
#include "tests/game/tamenu/page_draw_kit.h"

#include <array>
#include <string>
#include <utility>
#include <vector>

namespace {

#include "tests/game/tamenu/pages/page_layout_vectors.inc"

// Start of the area take() hands out. Other tests use fixed addresses above it, beginning with
// file contents at 0x801c0000, so one test has 64 KB of records before it runs into them.
constexpr uint32_t kRecords = 0x801b0000;

// Builds guest records by moving next_ upwards; nothing is given back within a test, and SetUp
// rewinds the cursor for the next one.
class PageLayoutTest : public PageDrawTest {
 public:
  // Lets the free function table() reach take(), which is protected.
  uint32_t take_public(uint32_t n) { return take(n); }

 protected:
  void SetUp() override {
    PageDrawTest::SetUp();
    next_ = kRecords;
  }
  // Clears the record in words and moves the cursor on by a multiple of 8, so 36 bytes are cleared
  // but 40 used. Callers set only the fields they need and count on the rest being 0, such as the
  // next link of a table's last cell.
  uint32_t take(uint32_t n) {
    uint32_t at = next_;
    for (uint32_t i = 0; i < n; i += 4) sw(at + i, 0);
    next_ += (n + 7) & ~7u;
    return at;
  }
  // A node holding a text element of the bytes (a zero added).
  uint32_t text_node(const std::vector<uint8_t>& bytes) {
    // The text gets four bytes more than its length to leave room for the closing zero, which
    // kTextLength does not count.
    uint32_t e = take(kElemTextBytes), node = take(8), t = take(uint32_t(bytes.size()) + 4);
    for (size_t i = 0; i < bytes.size(); ++i) sb(t + uint32_t(i), bytes[i]);
    sb(t + uint32_t(bytes.size()), 0);
    sw(e + kElemKind, kElemText);
    sw(e + kTextAddress, t);
    sw(e + kTextLength, uint32_t(bytes.size()));
    sw(node, e);
    return node;
  }
  // The node's first word points to the element, as in text_node; the target name lies inside the
  // 80-byte element itself.
  uint32_t link_node(const std::string& target) {
    uint32_t e = take(80), node = take(8);
    sw(e + kElemKind, kElemNamed);
    put_str(e + kNamedTarget, target);
    sw(node, e);
    return node;
  }
  // Packs x into the low half and y into the high half, the order the guest uses for positions, so
  // a pen compares directly with y << 16 | x.
  static uint32_t pen() { return lhu(kPageContext + kPcPenX) | lhu(kPageContext + kPcPenY) << 16; }
  static void set_pen(uint32_t x, uint32_t y) {
    sh(kPageContext + kPcPenX, x);
    sh(kPageContext + kPcPenY, y);
  }
  uint32_t next_ = 0;
};

// The page elements' link-box allocation and append, as their rules say.
struct Boxes {
  uint32_t next = 0x801d0000;
  // A box comes back cleared, so its kBoxNext is 0 and ends the walk in list() until append links
  // another. The handler holds this, so a Boxes must stay where it was built; the same goes for
  // Glyphs, FileStandIn and TableStandIns.
  StandIn alloc{TA_SLOT(tamenu_8002cb58), [this](CPU* cpu) {
                  for (uint32_t i = 0; i < kBoxBytes; i += 4) sw(next + i, 0);
                  cpu->v0() = next;
                  next += kBoxBytes;
                }};
  // Keeps a first and a last pointer in the page context: an empty list (last is 0) sets both, a
  // later box is hung on the old last one. Both words must be 0 before the first append.
  StandIn append{TA_SLOT(tamenu_8002cb94), [](CPU* cpu) {
                   uint32_t last = lw(kPageContext + kPcBoxLast);
                   if (last)
                     sw(last + kBoxNext, cpu->a0());
                   else
                     sw(kPageContext + kPcBoxFirst, cpu->a0());
                   sw(kPageContext + kPcBoxLast, cpu->a0());
                 }};
  // Reads x, y, width and height as signed halves in list order, so a box left of or above the
  // screen shows as negative.
  static std::vector<std::array<int32_t, 4>> list() {
    std::vector<std::array<int32_t, 4>> v;
    for (uint32_t b = lw(kPageContext + kPcBoxFirst); b; b = lw(b + kBoxNext))
      v.push_back({int16_t(lhu(b + kBoxRect)), int16_t(lhu(b + (kBoxRect + 2))), int16_t(lhu(b + kBoxSize)),
                   int16_t(lhu(b + (kBoxSize + 2)))});
    return v;
  }
};

// The glyph copies drawn: code, position, mode.
struct Glyphs {
  struct G {
    uint32_t code;
    int32_t x, y;
    uint32_t mode;
  };
  std::vector<G> all;
  // a2 carries x low and y high. The mode is the fifth argument, which the MIPS calling convention
  // puts on the stack at sp + 16, after the space kept for the four register arguments.
  StandIn s{TA_SLOT(tamenu_8002c96c), [this](CPU* cpu) {
              all.push_back({cpu->a0(), int16_t(cpu->a2()), int16_t(cpu->a2() >> 16), lw(cpu->sp() + 16)});
            }};
  // A character is drawn as five copies with the centre one first, so every fifth entry gives one
  // position per character.
  std::vector<std::pair<int32_t, int32_t>> centres() const {
    std::vector<std::pair<int32_t, int32_t>> v;
    for (size_t i = 0; i < all.size(); i += 5) v.push_back({all[i].x, all[i].y});
    return v;
  }
};

TEST_F(PageLayoutTest, TextRunsMatchTheModel) {
  for (const RunCase& c : kRunCases) {
    // The whole table of cases runs inside one test, so SetUp does not run between them. Without
    // this the link boxes and flags of one case would carry into the next.
    for (uint32_t i = 0; i < kPageContextBytes; i += 4) sw(kPageContext + i, 0);
    // Empties the draw list and, with the next line, rewinds the primitive buffer, so packets()
    // returns this case's primitives alone.
    sw(kDrawEntry, kEndOfList);
    sw(kTamenuPrimBuffer + 4, kDrawPrims);
    next_ = kRecords;
    Boxes boxes;
    Glyphs glyphs;
    // Drops the last element of the case's text, since text_node adds a zero of its own.
    std::vector<uint8_t> bytes(c.text.begin(), c.text.end() - 1);
    uint32_t node = text_node(bytes);
    sh(kPageContext + kPcLeft, uint16_t(c.left));
    sh(kPageContext + kPcRight, uint16_t(c.right));
    sh(kPageContext + kPcBottom, uint16_t(c.bottom));
    sh(kPageContext + kPcAdvance, uint16_t(c.adv));
    sh(kPageContext + kPcCharHeight, uint16_t(c.height));
    sh(kPageContext + kPcLineGap, uint16_t(c.gap));
    set_pen(uint32_t(c.pen_x), uint32_t(c.pen_y));
    // kPageLineStart is what makes the run centred, and kPageLinkOpen what makes it record boxes.
    // The link node is set either way, so the flag alone decides.
    uint32_t flags = (c.centred ? kPageLineStart : 0) | (c.link ? kPageLinkOpen : 0);
    sw(kPageContext + kPcFlags, flags);
    sw(kPageContext + kPcLinkNode, link_node("goal"));
    guest_call(tamenu_80028fec, {kDrawEntry, node});
    EXPECT_EQ(glyphs.centres(), c.glyphs);
    EXPECT_EQ(Boxes::list(), c.boxes);
    // Each line's underline: the bar at y + h - 3, w wide.
    std::vector<Packet> p = packets();
    // Four numbers are used only to share the array type of the boxes; the last is always 0.
    std::vector<std::array<int32_t, 4>> bars;
    for (const Packet& q : p)
      if (q.command() == 0x62)
        bars.push_back({int16_t(q.words[1]), int16_t(q.words[1] >> 16), int16_t(q.words[2]), 0});
    std::vector<std::array<int32_t, 4>> want;
    // New primitives are linked at the head of the list, so the bars come out with the last line
    // first and the wanted ones are built in reverse.
    for (auto it = c.lines.rbegin(); it != c.lines.rend(); ++it)
      want.push_back({(*it)[0], (*it)[1] + (*it)[3] - 3, (*it)[2], 0});
    EXPECT_EQ(bars, want);
    // end_x is cut to 16 bits before the halves are joined; a negative value would otherwise set
    // the bits of y as well.
    EXPECT_EQ(pen(), uint32_t(uint16_t(c.end_x)) | uint32_t(c.end_y) << 16);
  }
}

TEST_F(PageLayoutTest, AThreeLineLinkHasThreeBoxesAndEveryLineUnderlined) {
  Boxes boxes;
  Glyphs glyphs;
  // 100 wide at 16 a character: a line breaks when x + 16 reaches 110.
  sh(kPageContext + kPcLeft, 10);
  sh(kPageContext + kPcRight, 110);
  // The boxes start one above the pen: y 42 gives 41, and the next two follow 19 apart at 60 and
  // 79.
  set_pen(10, 42);
  sw(kPageContext + kPcFlags, kPageLinkOpen);
  sw(kPageContext + kPcLinkNode, link_node("next page"));
  sw(kPageContext + kPcLinkColour, 0x00ff8000);
  // A colour different from the link's, so that the check at the end can tell whether the run
  // restores it.
  sw(kPageContext + kPcCurrentColour, 0x00123456);
  std::vector<uint8_t> t;
  // 14 characters of two bytes each, which break into lines of 6, 6 and 2.
  for (int i = 0; i < 14; ++i) t.insert(t.end(), {0xa4, 0xa2});
  guest_call(tamenu_80028fec, {kDrawEntry, text_node(t)});
  // Lines of 6 characters (the pen at 106 after the sixth: 106 + 16 >= 110),
  // step 19: (10, 42, 96, 19), (10, 61, 96, 19), then 2 (10, 80, 32, 19).
  EXPECT_EQ(Boxes::list(), (std::vector<std::array<int32_t, 4>>{{10, 41, 96, 19}, {10, 60, 96, 19}, {10, 79, 32, 19}}));
  uint32_t b = lw(kPageContext + kPcBoxFirst);
  EXPECT_EQ(get_str(b + kBoxName), "next page");
  std::vector<Packet> p = packets();
  int bars = 0, lines = 0;
  for (const Packet& q : p) {
    // The top byte of the first word is the GPU command: 0x62 is a half-transparent rectangle,
    // 0x40 a plain line. The colour fills the lower 24 bits.
    if (q.command() == 0x62) {
      ++bars;
      EXPECT_EQ(q.words[0], 0x62ff8000u);  // the link colour
    }
    if (q.command() == 0x40) ++lines;
  }
  EXPECT_EQ(bars, 3);
  EXPECT_EQ(lines, 3);
  // The last line: the line from (11, 80 + 17) to (40, 97), over the bar at y 96.
  EXPECT_EQ(p[1].words, (std::vector<uint32_t>{0x40ff8000, 97u << 16 | 11, 97u << 16 | 40}));
  // The newest packet comes first, so this is the third line's bar: y = 80 + 19 - 3 = 96, 3 high
  // and 32 wide for two characters of 16.
  EXPECT_EQ(p[0].words, (std::vector<uint32_t>{0x62ff8000, 96u << 16 | 10, 3u << 16 | 32}));
  EXPECT_EQ(lw(kPageContext + kPcCurrentColour), 0x00123456u);  // put back
  EXPECT_EQ(glyphs.all.size(), 14u * 5);
}

TEST_F(PageLayoutTest, ACentredRunWiderThanTheAreaStartsAtTheLeftMarginAndCentresTheRest) {
  Glyphs glyphs;
  sh(kPageContext + kPcLeft, 10);
  sh(kPageContext + kPcRight, 110);
  sw(kPageContext + kPcFlags, kPageLineStart);
  set_pen(50, 42);
  std::vector<uint8_t> t;
  for (int i = 0; i < 7; ++i) t.insert(t.end(), {0xa4, 0xa2});
  guest_call(tamenu_80028fec, {kDrawEntry, text_node(t)});
  // Run width 14 x 16 / 2 = 112, not below 100: the left margin. After 6
  // characters (12 bytes) 112 - 192 = -80 is left: (10 + 110 + 80) / 2 = 100.
  std::vector<std::pair<int32_t, int32_t>> c = glyphs.centres();
  ASSERT_EQ(c.size(), 7u);
  // The centre copy lies one right of and one below the pen, so (10, 42) gives (11, 43). The sixth
  // character is 5 x 16 further, at 91, and the seventh a line step of 19 lower, at 62.
  EXPECT_EQ(c[0], std::make_pair(11, 43));
  EXPECT_EQ(c[5], std::make_pair(91, 43));
  EXPECT_EQ(c[6], std::make_pair(101, 62));
}

TEST_F(PageLayoutTest, ALinkBoxWithoutHeapRoomIsLeftOut) {
  // The allocation answers 0: nothing is written at guest address 0.
  StandIn alloc(TA_SLOT(tamenu_8002cb58), 0u), append(TA_SLOT(tamenu_8002cb94));
  // 0x80000000 is the console's cached view of address 0, so a box written through a zero pointer
  // would show up in these bytes.
  std::vector<uint8_t> low = get_bytes(0x80000000, 64);
  guest_call(tamenu_8002b57c, {42u << 16 | 10, 19u << 16 | 80, link_node("x")});
  EXPECT_EQ(get_bytes(0x80000000, 64), low);
  EXPECT_TRUE(append.calls().empty());
  EXPECT_NE(last_log_line().find("no heap room for a link box"), std::string::npos);
}

// 0xa4a2 follows the usual step from EUC-JP to Shift-JIS: without the top bits it is 0x24, 0x22,
// which gives 0x82 and 0x22 + 0x7e = 0xa0. The other pair ends in 0xff, outside EUC-JP's range of
// 0xa1 to 0xfe for second bytes.
TEST_F(PageLayoutTest, TwoByteCodesBecomeShiftJis) {
  Glyphs glyphs;
  guest_call(tamenu_80028fec, {kDrawEntry, text_node({0xad, 0xff, 0xa4, 0xa2})});
  ASSERT_EQ(glyphs.all.size(), 10u);
  EXPECT_EQ(glyphs.all[0].code, 0x877fu);
  EXPECT_EQ(glyphs.all[5].code, 0x82a0u);
  // The centre copy opaque, the four edge copies half-transparent around it.
  EXPECT_EQ(glyphs.all[0].mode, 0u);
  for (int k = 1; k < 5; ++k) EXPECT_EQ(glyphs.all[size_t(k)].mode, 1u);
  // The edge copies lie one pixel from the centre; copy 1 is above it and copy 4 to its right.
  EXPECT_EQ(glyphs.all[1].y, glyphs.all[0].y - 1);
  EXPECT_EQ(glyphs.all[4].x, glyphs.all[0].x + 1);
}

TEST_F(PageLayoutTest, ATextRunIsDrawnOnce) {
  Glyphs glyphs;
  uint32_t node = text_node({0xa4, 0xa2});
  guest_call(tamenu_80028fec, {kDrawEntry, node});
  guest_call(tamenu_80028fec, {kDrawEntry, node});
  // One character makes five copies; a second drawing would make ten.
  EXPECT_EQ(glyphs.all.size(), 5u);
}

// --- Pictures

struct FileStandIn {
  std::vector<std::pair<std::string, std::vector<uint8_t>>> files;
  uint32_t next = 0x801c0000;
  int loads = 0;
  // Copies the named file into guest memory and answers its address, or 0 when no name matches.
  // Each load gets fresh space, rounded up to 16 bytes, so two loads never share an address.
  StandIn load{TA_SLOT(tamenu_80017590), [this](CPU* cpu) {
                 ++loads;
                 std::string name = get_str(cpu->a0(), 64);
                 cpu->v0() = 0;
                 for (const auto& [n, bytes] : files)
                   if (n == name) {
                     put_bytes(next, bytes.data(), bytes.size());
                     cpu->v0() = next;
                     next += (uint32_t(bytes.size()) + 15) & ~15u;
                   }
               }};
  // Only records the call; the tests count these to see that a loaded file is handed back.
  StandIn release{TA_SLOT(tamenu_8004530c)};
  // The image-block upload (its own rules are tested with it): v0 the position asked for.
  StandIn upload{TA_SLOT(tamenu_80034ca8), [](CPU* cpu) { cpu->v0() = cpu->a1(); }};
  // Answers the list head that packets() walks, so whatever the renderer links there can be read
  // back.
  StandIn entry{TA_SLOT(tamenu_8001d93c), kDrawEntry};
};

// A TIM file: flags, optional colour table of 16 entries, pixel block.
std::vector<uint8_t> tim(uint32_t flags, uint16_t bw, uint16_t bh) {
  std::vector<uint8_t> v;
  // TIM fields are little-endian, so the bytes go out lowest first.
  auto word = [&](uint32_t w) {
    for (int i = 0; i < 4; ++i) v.push_back(uint8_t(w >> (8 * i)));
  };
  auto half = [&](uint16_t h) {
    v.push_back(uint8_t(h));
    v.push_back(uint8_t(h >> 8));
  };
  word(0x10);
  word(flags);
  // Bit 3 of the flags says that a colour table comes before the pixels. Its length counts its own
  // 12-byte header and the 16 colours of two bytes: 12 + 32 = 44.
  if (flags & 8) {
    word(12 + 32);
    half(0), half(0), half(16), half(1);
    for (int i = 0; i < 16; ++i) half(uint16_t(i * 0x0421));
  }
  // bw counts 16-bit units, not pixels: tim(8, 8, 16) has 12 + 2 x 8 x 16 = 268 bytes here and is
  // 32 pixels wide at 4 bits each.
  word(12 + 2u * bw * bh);
  half(0), half(0), half(bw), half(bh);
  for (uint32_t i = 0; i < uint32_t(bw) * bh; ++i) half(uint16_t(0x1111 * (i & 15)));
  return v;
}

uint32_t picture(PageLayoutTest* t, uint32_t flags, const std::string& name) {
  (void)t;
  // This cursor is static and SetUp does not rewind it, so it rises through all tests run in one
  // process. At 80 bytes an element, 819 fit before 0x801f0000, where tests keep their results.
  static uint32_t at = 0x801e0000;
  uint32_t e = at;
  at += 80;
  for (uint32_t i = 0; i < 80; i += 4) sw(e + i, 0);
  sw(e + kElemKind, kElemPicture);
  sw(e + kElemFlags, flags);
  put_str(e + kPictureName, name);
  return e;
}

// 620 is the width at which the placing changes. One pixel less is centred in 620 counted from 0,
// not from the margin, so the picture jumps from x 10 to x 0.
TEST_F(PageLayoutTest, ATimAsWideAsTheAreaSitsAtTheLeftMarginAndOneNarrowerIsCentredFromZero) {
  FileStandIn files;
  // Flag value 2 means 16-bit pixels, where one unit is one pixel, so the widths given here are
  // the widths drawn.
  files.files = {{"wide", tim(2, 620, 2)}, {"narrow", tim(2, 619, 2)}};
  sw(0x8008245c, kDrawEntry);
  sw(0x800a7680, 0);  // pixels at (0, 0)
  set_pen(10, 42);
  guest_call(tamenu_800294f8, {kDrawEntry, picture(this, kClassFullScreen, "wide")});
  EXPECT_EQ(lhu(kPageContext + kPcPenX), 10u + 620);  // left margin 10, then past the picture
  std::vector<Packet> p = packets();
  // A picture makes two packets: a draw mode, then the sprite that uses it.
  ASSERT_EQ(p.size(), 2u);
  EXPECT_EQ(p[1].words[1], 42u << 16 | 10);
  set_pen(10, 42);
  // Without emptying the list, the second reading would also contain the packets of the wide
  // picture.
  sw(kDrawEntry, kEndOfList);
  guest_call(tamenu_800294f8, {kDrawEntry, picture(this, kClassFullScreen, "narrow")});
  p = packets();
  EXPECT_EQ(p[1].words[1], 42u << 16 | 0);  // (620 - 619) / 2 = 0
}

TEST_F(PageLayoutTest, ARightFloatOf120IsDrawnAt520AndNarrowsTheMargin) {
  FileStandIn files;
  files.files = {{"float", tim(2, 120, 4)}};
  sw(0x8008245c, kDrawEntry);
  sh(kPageContext + kPcLeft, 0);
  sh(kPageContext + kPcRight, 640);
  set_pen(0, 42);
  uint32_t e = picture(this, kClassFullScreen | kPictureFloatRight, "float");
  guest_call(tamenu_800294f8, {kDrawEntry, e});
  std::vector<Packet> p = packets();
  ASSERT_EQ(p.size(), 2u);
  EXPECT_EQ(p[0].words[0] >> 24, 0xe1u);  // the draw mode runs first
  // 0x64 is a textured rectangle of free size, and 0x80 in each colour byte leaves the picture's
  // own colours unchanged.
  EXPECT_EQ(p[1].words[0], 0x64808080u);
  EXPECT_EQ(p[1].words[1], 42u << 16 | 520);
  EXPECT_EQ(p[1].words[3], 4u << 16 | 120);
  // 640 - 120 = 520 is both the picture's x and the new right margin. The old margin is kept in
  // kPcPictureRight, and the picture's bottom is 42 + 4 = 46.
  EXPECT_EQ(lhu(kPageContext + kPcRight), 520u);
  EXPECT_EQ(lhu(kPageContext + kPcPictureRight), 640u);
  EXPECT_EQ(lhu(kPageContext + kPcPictureBottom), 46u);
  EXPECT_EQ(lw(kPageContext + kPcFlags) & 0xffff, kPictureFloatRight);
  EXPECT_EQ(lhu(e + kPictureWidth), 120u);
}

TEST_F(PageLayoutTest, AFourBitTimsAttributeWord) {
  FileStandIn files;
  files.files = {{"four", tim(8 | 0, 8, 16)}};  // 4-bit: 8 units = 32 pixels wide
  uint32_t e = picture(this, kClassFullScreen, "four"), result = 0x801f0000;
  // The two positions are packed with y high: the colour table goes to (320, 480) and the pixels
  // to (704, 256).
  guest_call(tamenu_8002b970, {result, e, 480u << 16 | 320, 256u << 16 | 704});
  EXPECT_EQ(lw(result), 16u << 16 | 32);
  // colour table (320 / 16 = 20, y 480 << 6), page x 704 / 64 = 11, page y
  // 1, blend 1, depth 0
  EXPECT_EQ(lw(kPageContext + kPcSpriteAttr), 20u | 480u << 6 | 11u << 16 | 1u << 20 | 1u << 21);
  EXPECT_EQ(lhu(kPageContext + kPcSpriteU), 0u);   // (704 & 63) << 2
  EXPECT_EQ(lhu(kPageContext + kPcSpriteV), 0u);   // 256 & 255
  EXPECT_EQ(files.release.calls().size(), 1u);
}

TEST_F(PageLayoutTest, AMissingTimIsZeroWide) {
  FileStandIn files;
  uint32_t e = picture(this, kClassFullScreen, "none"), result = 0x801f0000;
  // A value other than 0, so that the 0 expected below must have been written by the routine.
  sw(result, 0xdeadbeef);
  guest_call(tamenu_8002b970, {result, e, 0, 0});
  EXPECT_EQ(lw(result), 0u);
}

TEST_F(PageLayoutTest, ATimClaimingMoreThanVideoMemoryIsNotUploaded) {
  FileStandIn files;
  files.files = {{"huge", tim(2, 600, 2)}};
  StandIn& upload = files.upload;
  uint32_t e = picture(this, kClassFullScreen, "huge"), result = 0x801f0000;
  guest_call(tamenu_8002b970, {result, e, 0, 0u << 16 | 600});  // 600 + 600 > 1024
  EXPECT_TRUE(upload.calls().empty());
  EXPECT_EQ(lw(result), 0u);
  // The file is released once even though its pixels were refused.
  EXPECT_EQ(files.release.calls().size(), 1u);
  EXPECT_NE(last_log_line().find("runs past video memory"), std::string::npos);
}

TEST_F(PageLayoutTest, AColourFillStartsAtZeroOnTheTitlePageAndAtTheTopCellElsewhere) {
  // These halves come back in the expected packet: width 640, height 480, and 42 as the top of the
  // fill on an ordinary page.
  sh(0x800a7620, 640);
  sh(0x800a7622, 480);
  sh(0x800a7626, 42);
  for (uint32_t page : {655u, 12u}) {
    sw(kDrawEntry, kEndOfList);
    sh(kPageId, page);
    uint32_t e = picture(this, kPicturePage | kPictureColourFill, "");
    sw(e + kPictureColour, 0x00203040);
    guest_call(tamenu_800294f8, {kDrawEntry, e});
    std::vector<Packet> p = packets();
    ASSERT_EQ(p.size(), 1u);
    // The fill always ends at 480, so its height shrinks with its start: 480 lines on page 655,
    // 438 on page 12.
    uint32_t y = page == 655 ? 0 : 42;
    EXPECT_EQ(p[0].words, (std::vector<uint32_t>{0x60203040, y << 16, (480 - y) << 16 | 640})) << page;
  }
}

TEST_F(PageLayoutTest, ACodedPictureOf200LinesIsDecodedAndUploadedAs256) {
  FileStandIn files;
  files.files = {{"coded", {0x10, 0, 0, 0}}};
  StandIn words(TA_SLOT(tamenu_80046f08), 16), expand(TA_SLOT(tamenu_80035170));
  StandIn reset(TA_SLOT(tamenu_80047070)), decode(TA_SLOT(tamenu_80046f14)), callback(TA_SLOT(tamenu_80047028));
  StandIn out(TA_SLOT(tamenu_80046f90)), wait(TA_SLOT(tamenu_80046fec));
  std::vector<std::array<uint32_t, 5>> uploads;
  // Copies the rectangle out during the call, because the recorded arguments hold only its address
  // and the memory behind it may have changed by the time of the checks.
  StandIn upload(TA_SLOT(tamenu_8004b0e8), [&](CPU* cpu) {
    uint32_t r = cpu->a0();
    uploads.push_back({lhu(r), lhu(r + 2), lhu(r + 4), lhu(r + 6), cpu->a1()});
  });
  StandIn sync(TA_SLOT(tamenu_8004ae3c));
  uint32_t rect = 0x801f0000;
  put_str(0x801f0100, "coded");
  sh(rect, 64), sh(rect + 2, 100), sh(rect + 4, 32), sh(rect + 6, 200);
  EXPECT_EQ(guest_call(tamenu_8002b69c, {0x801f0100, rect}).v0, 0u);
  // The raised height is written back into the caller's own rectangle.
  EXPECT_EQ(lhu(rect + 6), 256u);
  ASSERT_EQ(uploads.size(), 2u);
  // The picture goes up in strips 16 pixels wide: 32 pixels make two, at x 64 and 80.
  EXPECT_EQ(uploads[0][0], 64u);
  EXPECT_EQ(uploads[1][0], 80u);
  EXPECT_EQ(uploads[0][3], 256u);
  // One strip of 16 x 256 pixels at two bytes each is 8,192 bytes, which is how far apart the two
  // sources lie.
  EXPECT_EQ(uploads[1][4] - uploads[0][4], 32u * 256);
  ASSERT_EQ(out.calls().size(), 1u);
  // The decoder's output is asked for in words: 32 x 256 pixels of two bytes are 16,384 bytes, or
  // 4,096 words.
  EXPECT_EQ(out.calls()[0][1], 32u * 256 / 2);
  EXPECT_EQ(callback.calls()[0][0], 0x8002b674u);
  EXPECT_EQ(reset.calls()[0][0], 1u);
  EXPECT_EQ(decode.calls()[0][1], 0u);
  // The completion routine is there to be called, and does nothing.
  guest_call_at(0x8002b674);
}

TEST_F(PageLayoutTest, ACodedPictureWithoutItsFileOrRoomFails) {
  FileStandIn files;
  uint32_t rect = 0x801f0000;
  sh(rect, 0), sh(rect + 2, 0), sh(rect + 4, 640), sh(rect + 6, 480);
  // The answers tell the failures apart: 1 for a missing file, 2 for no room for the input, 3 for
  // no room for the pixels.
  EXPECT_EQ(guest_call(tamenu_8002b69c, {0x801f0100, rect}).v0, 1u);
  files.files = {{"", {0, 0, 0, 0}}};
  put_str(0x801f0100, "");
  // The largest stream the header can name (65,535 words) needs more than
  // the tests' 256 KB heap.
  StandIn words(TA_SLOT(tamenu_80046f08), 0xffff);
  EXPECT_EQ(guest_call(tamenu_8002b69c, {0x801f0100, rect}).v0, 2u);
  // The file had been loaded when the input buffer could not be had, so it must be released on
  // that way out too.
  EXPECT_EQ(files.release.calls().size(), 1u);
  // Room for the input but not for 640 x 480 pixels (614,400 bytes).
  words.result = 16;
  EXPECT_EQ(guest_call(tamenu_8002b69c, {0x801f0100, rect}).v0, 3u);
}

// --- Tables

struct TableStandIns {
  std::vector<std::pair<uint16_t, uint16_t>> sizes;
  size_t k = 0;
  // Stands in for measuring a cell's content: answers the listed sizes in call order, width low
  // and height high, and 0 by 0 after the last. k counts the calls, which also shows how many
  // cells were measured.
  StandIn content{TA_SLOT(tamenu_8002cbdc), [this](CPU* cpu) {
                    auto s = k < sizes.size() ? sizes[k] : std::make_pair<uint16_t, uint16_t>(0, 0);
                    ++k;
                    sw(cpu->a0(), uint32_t(s.second) << 16 | s.first);
                    cpu->v0() = cpu->a0();
                  }};
};

uint32_t table(PageLayoutTest* t, int16_t columns, int16_t rows, int16_t border, int16_t pad, int16_t space,
               uint32_t cells, uint32_t* first_cell = nullptr) {
  // The column widths and row heights share an array of pairs from offset 32, four bytes a pair;
  // 20 pairs end at 112, within the 120 bytes.
  uint32_t e = t->take_public(120), node = t->take_public(8);
  sw(node, e);
  sw(e + kElemKind, kElemTable);
  sh(e + kTableFrame, uint16_t(border));
  sh(e + kTableInset, uint16_t(pad));
  sh(e + kTableBar, uint16_t(space));
  sh(e + kTableMostCells, uint16_t(columns));
  sh(e + kTableRows, uint16_t(rows));
  uint32_t last = 0;
  // Links the cells in one chain with no row marks; the column count alone decides where a row
  // ends.
  for (uint32_t i = 0; i < cells; ++i) {
    uint32_t c = t->take_public(36);
    if (last)
      sw(last + kCellNext, c);
    else
      sw(e + kTableCellFirst, c);
    last = c;
    if (first_cell && i == 0) *first_cell = c;
  }
  sw(e + kTableCellLast, last);
  return node;
}

TEST_F(PageLayoutTest, TableSizesMatchTheModel) {
  for (const TableCase& c : kTableCases) {
    TableStandIns s;
    s.sizes = c.contents;
    uint32_t node = table(this, c.columns, c.rows, c.border, c.pad, c.space, uint32_t(c.contents.size()));
    guest_call(tamenu_8002c180, {node});
    uint32_t e = lw(node);
    std::vector<uint16_t> w, h;
    // Column i's width is at 32 + 4i and row i's height two bytes after it, in the same pair.
    for (int i = 0; i < c.columns; ++i) w.push_back(uint16_t(lhu(e + 32 + 4 * uint32_t(i))));
    for (int i = 0; i < c.rows; ++i) h.push_back(uint16_t(lhu(e + 34 + 4 * uint32_t(i))));
    EXPECT_EQ(w, c.widths);
    EXPECT_EQ(h, c.heights);
    EXPECT_EQ(int16_t(lhu(e + kTableWidth)), c.width);
    EXPECT_EQ(int16_t(lhu(e + kTableHeight)), c.height);
  }
}

TEST_F(PageLayoutTest, TwoColumnsOfFortyAndSixtyMake119) {
  TableStandIns s;
  s.sizes = {{40, 10}, {60, 12}};
  // The arguments are 2 columns, 1 row, border 1, padding 2, spacing 3 and 2 cells. A column is
  // its content plus padding on both sides, 40 + 4 = 44, and the taller content makes the row 12 +
  // 4 = 16.
  uint32_t node = table(this, 2, 1, 1, 2, 3, 2);
  guest_call(tamenu_8002c180, {node});
  uint32_t e = lw(node);
  EXPECT_EQ(lhu(e + 32), 44u);
  EXPECT_EQ(lhu(e + 36), 64u);
  EXPECT_EQ(lhu(e + kTableWidth), 119u);  // 3 x 3 + 2 + 108
  EXPECT_EQ(lhu(e + kTableHeight), 6u + 2 + 16);
}

TEST_F(PageLayoutTest, ACaptionOfTenUnitsOverATable200WideStarts60Right) {
  TableStandIns s;
  Glyphs glyphs;
  uint32_t node = table(this, 1, 1, 0, 0, 0, 1);
  uint32_t e = lw(node);
  s.sizes = {{200, 20}};
  uint32_t cap = take(16);
  // Five characters of two bytes make the caption's ten units, each 8 pixels wide.
  for (int i = 0; i < 5; ++i) sb(cap + 2 * uint32_t(i), 0xa4), sb(cap + 2 * uint32_t(i) + 1, 0xa2);
  sw(e + kTableCaption, cap);
  sh(e + kTableCaptionLength, 10);
  // Keeps the cell's content from being drawn, so the glyphs recorded are the caption's alone.
  StandIn dispatch(TA_SLOT(tamenu_80024ae8));
  set_pen(10, 42);
  guest_call(tamenu_80029810, {kDrawEntry, node});
  ASSERT_FALSE(glyphs.all.empty());
  EXPECT_EQ(glyphs.all[0].x, 10 + 60 + 1);  // (200 - 8 x 10) / 2 = 60
  EXPECT_EQ(glyphs.all[0].y, 43);
  EXPECT_NE(lw(kPageContext + kPcFlags) & kPageTableOpen, 0u);
  EXPECT_EQ(lhu(kPageContext + kPcLeft), 10u);
}

TEST_F(PageLayoutTest, CellsAreDrawnInRowsWithHeaderFlagsAndBackgrounds) {
  TableStandIns s;
  s.sizes = {{40, 10}, {60, 20}, {30, 20}, {20, 20}};
  uint32_t first = 0;
  uint32_t node = table(this, 2, 2, 1, 2, 3, 4, &first);
  // Only the first cell is a header with a colour, so the others show that neither carries over.
  sw(first + kCellFlags, kCellHeader | kCellHasColour);
  sw(first + kCellColour, 0x00445566);
  struct Seen {
    uint32_t pen, left, header;
  };
  std::vector<Seen> seen;
  // Takes the pen, margin and style at the moment a cell's content would be drawn, since the
  // renderer changes them from cell to cell.
  StandIn dispatch(TA_SLOT(tamenu_80024ae8), [&](CPU*) {
    seen.push_back({pen(), lhu(kPageContext + kPcLeft), lw(kPageContext + kPcFlags) & kPageStyleA});
  });
  set_pen(10, 42);
  guest_call(tamenu_80029810, {kDrawEntry, node});
  // Columns 44, 64; rows 24, 24. The first row at (10 + 6, 42 + 6); the
  // first cell (content 10 high in a row of 24) 7 lower, its content 2 in.
  ASSERT_EQ(seen.size(), 4u);
  // Content is centred in its row: (24 - 10) / 2 = 7 here, and (24 - 20) / 2 = 2 for the cells 20
  // high.
  EXPECT_EQ(seen[0].pen, (48u + 7) << 16 | 18);
  EXPECT_EQ(seen[0].left, 18u);
  EXPECT_EQ(seen[0].header, kPageStyleA);
  EXPECT_EQ(seen[1].pen, (48u + 2) << 16 | (16 + 44 + 3 + 2));
  EXPECT_EQ(seen[1].header, 0u);
  EXPECT_EQ(seen[2].pen, (48u + 24 + 3 + 2) << 16 | 18);
  std::vector<Packet> p = packets();
  ASSERT_EQ(p.size(), 1u);
  // The background covers the whole cell of 44 x 24, padding included, not just the content.
  EXPECT_EQ(p[0].words, (std::vector<uint32_t>{0x60445566, 48u << 16 | 16, 24u << 16 | 44}));
  EXPECT_EQ(lhu(kPageContext + kPcLeft), 10u);
  // The pen ends below the table: two rows of 24, each with a spacing of 3, bring it from 48 to
  // 102.
  EXPECT_EQ(pen(), (48u + 2 * 27) << 16 | 16);
}

TEST_F(PageLayoutTest, TwentyOneColumnsAreBoundedToTheSizesRoom) {
  TableStandIns s;
  for (int i = 0; i < 21; ++i) s.sizes.push_back({10, 10});
  uint32_t node = table(this, 21, 1, 0, 0, 0, 21);
  uint32_t e = lw(node);
  // Read before drawing, to show afterwards that the sizes did not spill over the cell pointers.
  uint32_t cells = lw(e + kTableCellFirst), last = lw(e + kTableCellLast);
  StandIn dispatch(TA_SLOT(tamenu_80024ae8));
  guest_call(tamenu_80029810, {kDrawEntry, node});
  EXPECT_EQ(lw(e + kTableCellFirst), cells);  // the cell list is kept
  EXPECT_EQ(lw(e + kTableCellLast), last);
  // The 21st cell is neither measured nor drawn, and the width counts 20 columns of 10.
  EXPECT_EQ(dispatch.calls().size(), 20u);
  EXPECT_EQ(s.k, 20u);
  EXPECT_EQ(lhu(e + kTableWidth), 200u);
  EXPECT_NE(last_log_line().find("21 columns"), std::string::npos);
}

TEST_F(PageLayoutTest, ALinkStartOpensTheLinkOnce) {
  uint32_t node = link_node("x");
  guest_call(tamenu_800297d0, {node});
  EXPECT_EQ(lw(kPageContext + kPcLinkNode), node);
  EXPECT_NE(lw(kPageContext + kPcFlags) & kPageLinkOpen, 0u);
  // With the flags cleared, a second call that opened the link again would set the bit and be
  // seen.
  sw(kPageContext + kPcFlags, 0);
  guest_call(tamenu_800297d0, {node});
  EXPECT_EQ(lw(kPageContext + kPcFlags), 0u);
}

// --- The background picture

std::vector<uint8_t> background_file(uint32_t part_bytes, int parts = 7) {
  std::vector<files_test::ArcEntry> entries;
  std::vector<uint8_t> data;
  // Offsets count from the start of the archive, past a 16-byte header and 12 bytes for each part:
  // 100 for seven parts. archive_header must come out at just this length for them to hold.
  uint32_t offset = uint32_t(16 + 12 * parts);
  for (int i = 0; i < parts; ++i) {
    // Part 0 is the palette, 16 colours of two bytes; the others are picture tiles, each filled
    // with its own byte value.
    std::vector<uint8_t> raw(i == 0 ? 32 : part_bytes, uint8_t(0x10 + i));
    std::vector<uint8_t> packed = files_test::lz_pack(raw);
    entries.push_back({offset + uint32_t(data.size()), uint32_t(packed.size()), uint32_t(raw.size())});
    data.insert(data.end(), packed.begin(), packed.end());
    while (data.size() % 4) data.push_back(0);
  }
  std::vector<uint8_t> a = files_test::archive_header(0, entries);
  a.insert(a.end(), data.begin(), data.end());
  return a;
}

class PageBackgroundTest : public PageLayoutTest {
 protected:
  void SetUp() override {
    PageLayoutTest::SetUp();
    // Offsets and sizes are in video memory units of four pixels, so the tiles are 256, 256 and
    // 128 pixels wide and 256 and 224 high, which together cover 640 x 480.
    const int16_t offsets[6][2] = {{0, 0}, {64, 0}, {128, 0}, {0, 256}, {64, 256}, {128, 256}};
    const int16_t sizes[6][2] = {{64, 256}, {64, 256}, {32, 256}, {64, 224}, {64, 224}, {32, 224}};
    for (uint32_t i = 0; i < 6; ++i) {
      sh(kBackgroundOffsets + 4 * i, uint16_t(offsets[i][0]));
      sh(kBackgroundOffsets + 4 * i + 2, uint16_t(offsets[i][1]));
      sh(kBackgroundSizes + 4 * i, uint16_t(sizes[i][0]));
      sh(kBackgroundSizes + 4 * i + 2, uint16_t(sizes[i][1]));
    }
  }
};

TEST_F(PageBackgroundTest, TheLoadFillsTheDescriptor) {
  FileStandIn files;
  files.files = {{"bg", background_file(64)}};
  std::vector<std::array<uint32_t, 4>> uploads;
  StandIn upload(TA_SLOT(tamenu_8004b0e8), [&](CPU* cpu) {
    uploads.push_back({lhu(cpu->a0()), lhu(cpu->a0() + 2), lhu(cpu->a0() + 4), lhu(cpu->a0() + 6)});
  });
  StandIn sync(TA_SLOT(tamenu_8004ae3c));
  // Fills the descriptor with ones, so a field found at 0, 1 or 2 below must have been written by
  // the load.
  for (uint32_t i = 0; i < 20; i += 4) sw(kBackground + i, 0xffffffff);
  put_str(0x801f0000, "bg");
  guest_call(tamenu_80025054, {0x801f0000, 480u << 16 | 0, 0u << 16 | 640});
  // The palette position (0, 480) packs as 480 << 6 | 0 / 16 = 0x7800. The page word is 640 / 64 =
  // 10 with the blend bit 0x20, which makes 0x2a.
  EXPECT_EQ(lhu(kBackground + kBgPalette), 0x7800u);
  EXPECT_EQ(lhu(kBackground + kBgPage), 0x002au);
  EXPECT_EQ(lw(kBackground + kBgMode), 8u);
  EXPECT_EQ(lw(kBackground + 8), 0u);
  EXPECT_EQ(lbu(kBackground + kBgTimed), 0u);
  EXPECT_EQ(lbu(kBackground + kBgShown), 1u);
  EXPECT_EQ(lhu(kBackground + kBgFramesLeft), 2u);
  ASSERT_EQ(uploads.size(), 7u);
  EXPECT_EQ(uploads[0], (std::array<uint32_t, 4>{0, 480, 16, 1}));
  EXPECT_EQ(uploads[1], (std::array<uint32_t, 4>{640, 0, 64, 256}));
  // The last tile lies at its offset (128, 256) from the picture's corner: 640 + 128 = 768.
  EXPECT_EQ(uploads[6], (std::array<uint32_t, 4>{768, 256, 32, 224}));
  EXPECT_EQ(files.release.calls().size(), 1u);
}

TEST_F(PageBackgroundTest, AMissingFileStaysHidden) {
  FileStandIn files;
  StandIn unpack(TA_SLOT(tamenu_80034c68));
  put_str(0x801f0000, "gone");
  // Cleared first, so a load that marked the picture as shown without its file would be noticed.
  sb(kBackground + kBgShown, 0);
  guest_call(tamenu_80025054, {0x801f0000, 0, 0});
  EXPECT_TRUE(unpack.calls().empty());
  EXPECT_EQ(lbu(kBackground + kBgShown), 0u);
  EXPECT_NE(last_log_line().find("not found"), std::string::npos);
}

TEST_F(PageBackgroundTest, APartOverTheBufferIsNotUnpacked) {
  // One byte more than a tile of 64 x 256 units of two bytes, which is 32,768. Two parts are
  // enough, as part 1 is the one asked for.
  std::vector<uint8_t> file = background_file(32769, 2);
  put_bytes(0x801c0000, file.data(), file.size());
  StandIn upload(TA_SLOT(tamenu_8004b0e8));
  guest_call(tamenu_80024fb4, {0x801c0000, 1, 0, 0, 64, 256});
  EXPECT_TRUE(upload.calls().empty());
  EXPECT_NE(last_log_line().find("more than its buffer"), std::string::npos);
}

TEST_F(PageBackgroundTest, SixTilesCoverThePageOnPagesTenToTwelve) {
  sw(kBackgroundEntry, kDrawEntry);
  sh(kBackground + kBgPalette, 0x7800);
  sh(kBackground + kBgPage, 0x002a);
  guest_call(tamenu_800252d0, {0, 0});
  std::vector<Packet> p = packets();
  ASSERT_EQ(p.size(), 12u);
  // A texture page is 64 units wide, so the tiles of a row use consecutive pages; the lower row
  // starts at y 256, which adds 16.
  const uint32_t pages[6] = {10, 11, 12, 26, 27, 28};
  const uint32_t pos[6] = {0, 256, 512, 256u << 16, 256u << 16 | 256, 256u << 16 | 512};
  const uint32_t size[6] = {256u << 16 | 256, 256u << 16 | 256, 256u << 16 | 128,
                            224u << 16 | 256, 224u << 16 | 256, 224u << 16 | 128};
  // Last tile linked first: its draw mode, then its rectangle.
  for (int i = 0; i < 6; ++i) {
    // Each tile puts two packets at the head of the list, so tile i is found at 2 x (5 - i): tile
    // 5 at 0 and 1, tile 0 at 10 and 11.
    const Packet& mode = p[size_t(2 * (5 - i))];
    const Packet& rect = p[size_t(2 * (5 - i) + 1)];
    EXPECT_EQ(mode.words, (std::vector<uint32_t>{0xe1000020 | pages[i]})) << i;
    EXPECT_EQ(rect.words, (std::vector<uint32_t>{0x647f7f7f, pos[i], 0x78000000, size[i]})) << i;
  }
}

// The count of 2 is used up by drawing: the first call leaves the picture shown, the second hides
// it.
TEST_F(PageBackgroundTest, ATimedPictureIsDrawnTwoFramesMore) {
  sw(kBackgroundEntry, kDrawEntry);
  sb(kBackground + kBgTimed, 1);
  sb(kBackground + kBgShown, 1);
  sh(kBackground + kBgFramesLeft, 2);
  guest_call(tamenu_800252d0, {0, 0});
  EXPECT_EQ(lbu(kBackground + kBgShown), 1u);
  guest_call(tamenu_800252d0, {0, 0});
  EXPECT_EQ(lbu(kBackground + kBgShown), 0u);
}

}  // namespace
