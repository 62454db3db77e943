// The page's element makers on tamenu's real heap: pictures by the class of
// their names, the colour background, flow elements and the open table's
// cell, the cell record's operands, the table, maps, areas and link boxes,
// the release of a page's element with tables inside tables; names cut to
// their fields, failed allocations and areas of shape 3. The class strings
// and the page name are synthetic (page_element_kit.h).
#include "game/tamenu/pages/link_box.h"
#include "game/tamenu/pages/page_context.h"
#include "game/tamenu/pages/page_elements.h"
#include "game/tamenu/pages/page_links.h"
#include "page_builders_test.routines.h"
#include "tests/game/tamenu/pages/page_element_kit.h"

#include <string>
#include <vector>

namespace {

using PageBuilders = PageElementTest;

// The address of the list node that waits, not of its element: the tests read the element through
// kNodeElement. Zero means nothing waits.
uint32_t deferred() { return lw(kPageContext + kPcDeferred); }

// One maker takes three routes by the name's class: into the given list at once, to the
// full-screen loader with no element kept, or into the waiting cell. The loader is stood in so
// that its calls and arguments can be read.
TEST_F(PageBuilders, APagePictureGoesByTheClassOfItsName) {
  sh(kPagePictureSize, 320);
  sh(kPagePictureSize + 2, 200);
  sw(kFullPicturePalette, 0x01F00000);
  sw(kFullPicturePlace, 0x00000280);
  StandIn loader(TA_SLOT(tamenu_80025054));
  const uint32_t junk = 0x80117000;

  // FULL: in the list at once, 480 high, nothing waiting.
  sw(kPageContext + kPcDeferred, junk);
  // The waiting cell holds junk before this call, so the zero read below shows that the maker
  // clears the cell itself and does not just leave it alone.
  guest_call(tamenu_8002a5c0, {kElList, name(0, "bg_FULL_1")});
  std::vector<uint32_t> e = elements(kElList);
  ASSERT_EQ(e.size(), 1u);
  EXPECT_EQ(lw(e[0] + kElemKind), kElemPicture);
  // The low bit is the class tamenu_8002c6b4 gives a FULL name; 0x1000000 is also on the picture
  // that waits further down, which has no class.
  EXPECT_EQ(lw(e[0] + kElemFlags), 0x1000000u | 0x100000u);
  EXPECT_EQ(lh(e[0] + kPictureWidth), 320u);
  // The width comes from the planted 320 x 200, but the height does not: a FULL picture gets 480
  // in place of 200.
  EXPECT_EQ(lh(e[0] + kPictureHeight), 480u);
  EXPECT_EQ(get_str(e[0] + kPictureName), "bg_FULL_1");
  EXPECT_EQ(deferred(), 0u);
  EXPECT_TRUE(loader.calls().empty());

  // SCRN alone: no element at all, the full-screen loader with the two words.
  sw(kElList, 0);
  // The list is emptied together with the heap's restart on the next line, since its node lives in
  // that heap. Without the restart the FULL picture's blocks would still count in the heap check
  // below.
  sw(kElList + 4, 0);
  guest_call(tamenu_8004522c, {kElHeap, kElHeapBytes});
  sw(kPageContext + kPcDeferred, junk);
  const uint32_t scr = name(1, "SCRN_title");
  guest_call(tamenu_8002a5c0, {kElList, scr});
  EXPECT_TRUE(elements(kElList).empty());
  EXPECT_EQ(deferred(), 0u);
  ASSERT_EQ(loader.calls().size(), 1u);
  // The loader is handed the caller's own name address, then the palette and place words as
  // planted above.
  EXPECT_EQ(loader.calls()[0][0], scr);
  EXPECT_EQ(loader.calls()[0][1], 0x01F00000u);
  EXPECT_EQ(loader.calls()[0][2], 0x00000280u);
  // The pair is the number of heap blocks and how many of them are free, so 1 and 1 is a heap that
  // is one free block again, with nothing left allocated.
  EXPECT_EQ(heap_blocks(), std::make_pair(1, 1));  // node and element given back

  // Any other: waits for the page's last record.
  guest_call(tamenu_8002a5c0, {kElList, name(2, "harbour")});
  EXPECT_TRUE(elements(kElList).empty());
  ASSERT_NE(deferred(), 0u);
  const uint32_t w = lw(deferred() + kNodeElement);
  EXPECT_EQ(lw(deferred() + kNodeNext), 0u);
  EXPECT_EQ(lw(w + kElemFlags), 0x1000000u);
  EXPECT_EQ(lh(w + kPictureWidth), 320u);
  // Without the FULL class the planted height of 200 is kept.
  EXPECT_EQ(lh(w + kPictureHeight), 200u);
}

TEST_F(PageBuilders, NoPictureGivesThePlainColourBackground) {
  // The maker gets a colour and no list, so its element can only be found through the waiting
  // cell. Its flags are the page picture's 0x1000000 with 0x2000000 added, and its name is empty.
  guest_call(tamenu_8002a6f8, {0x00204080});
  ASSERT_NE(deferred(), 0u);
  const uint32_t e = lw(deferred() + kNodeElement);
  EXPECT_EQ(lw(e + kElemKind), kElemPicture);
  EXPECT_EQ(lw(e + kElemFlags), 0x3000000u);
  EXPECT_EQ(lw(e + kPictureColour), 0x00204080u);
  EXPECT_EQ(lbu(e + kPictureName), 0u);
  EXPECT_TRUE(elements(kElList).empty());
}

// The order of the checks decides, not the place in the name: SCRN_FULL is FULL's 0x100000 and
// TINY_WIDE is WIDE's 0x200000, though the other string stands first in both. MOVE counts only
// together with SCRN, in either order, and alone gives 0.
TEST_F(PageBuilders, TheFirstClassStringFoundDecidesReadAtEachCall) {
  const struct {
    const char* name;
    uint32_t cls;
  } cases[] = {{"aFULLb", 0x100000}, {"WIDE", 0x200000},  {"xTALL", 0x400000},     {"TINYz", 0x800000},
               {"SCRNMOVE", 0x40000}, {"MOVE_SCRN", 0x40000}, {"SCRN", 0x10000}, {"MOVE", 0},
               {"plain", 0},          {"SCRN_FULL", 0x100000}, {"TINY_WIDE", 0x200000}};
  for (const auto& c : cases)
    EXPECT_EQ(guest_call(tamenu_8002c6b4, {name(0, c.name)}).v0, c.cls) << c.name;
  // The string at this address is the one that gives class 0x100000. With "plain" written over it,
  // the name that gave 0 in the loop above now gets that class, so no copy of the string is kept
  // between calls.
  put_str(0x80055644, "plain");  // the executable's data changed: read again
  EXPECT_EQ(guest_call(tamenu_8002c6b4, {name(0, "plain")}).v0, 0x100000u);
}

TEST_F(PageBuilders, NamedStartsAndValuesGoToTheCurrentCellWhileATableIsOpen) {
  // Two things steer a flow element into a cell: the cell made current in the context and the
  // table-open flag. Both are set by hand here, with no table built.
  const uint32_t cell = guest_call(tamenu_8002aaac).v0;
  ASSERT_NE(cell, 0u);
  sw(kPageContext + kPcCell, cell);
  sw(kPageContext + kPcFlags, kPageTableOpen);
  // All four makers are given the same list, so where each element ends up is the maker's own
  // choice: the named start and the value go to the cell, the rule and the picture to the list.
  guest_call(tamenu_8002a408, {kElList, 7, name(0, "shop_7"), name(1, "Buy")});
  guest_call(tamenu_8002a8b4, {kElList, 0xFFFFFFFE});
  guest_call(tamenu_8002a76c, {kElList, 0, 2, 300});
  guest_call(tamenu_8002a800, {kElList, 0x10, name(2, "car"), name(3, "carmap")});
  const std::vector<uint32_t> in_cell = elements(cell + kCellElements);
  ASSERT_EQ(in_cell.size(), 2u);
  EXPECT_EQ(lw(in_cell[0] + kElemKind), kElemNamed);
  EXPECT_EQ(get_str(in_cell[0] + kNamedTarget), "shop_7");
  EXPECT_EQ(get_str(in_cell[0] + kNamedLabel), "Buy");
  EXPECT_EQ(lw(in_cell[0] + kNamedValue), 7u);
  EXPECT_EQ(lw(in_cell[1] + kElemKind), 0x803Du);
  // The value is kept in the element's flags word, all 32 bits of it, so code that reads flags
  // must look at the kind first.
  EXPECT_EQ(lw(in_cell[1] + kElemFlags), 0xFFFFFFFEu);
  // rules and pictures go to the list they are given
  const std::vector<uint32_t> page = elements(kElList);
  ASSERT_EQ(page.size(), 2u);
  EXPECT_EQ(lw(page[0] + kElemKind), kElemRule);
  EXPECT_EQ(lh(page[0] + kRuleWidth), 300u);
  EXPECT_EQ(lh(page[0] + kRuleSize), 2u);
  EXPECT_EQ(lw(page[1] + kElemKind), kElemPicture);
  EXPECT_EQ(lw(page[1] + kElemFlags), 0x10u);
  // Read as a word, this covers the 16-bit width and the halfword after it; this maker leaves both
  // at zero.
  EXPECT_EQ(lw(page[1] + kPictureWidth), 0u);
  EXPECT_EQ(get_str(page[1] + kPictureMap), "carmap");
  // the table closed: the page list again
  sw(kPageContext + kPcFlags, 0);
  // The context still names the cell here; clearing the flag alone sends the value to the page
  // list, which grows from 2 to 3 while the cell stays at 2.
  guest_call(tamenu_8002a8b4, {kElList, 3});
  EXPECT_EQ(elements(kElList).size(), 3u);
  EXPECT_EQ(elements(cell + kCellElements).size(), 2u);
}

TEST_F(PageBuilders, AFlowElementOfAnOpenTableWithoutACellIsDropped) {
  sw(kPageContext + kPcFlags, kPageTableOpen);
  // Guest address zero is seen here at 0x80000000. An element linked through a null cell would
  // change these bytes, so they are compared after the calls.
  const std::vector<uint8_t> low = get_bytes(0x80000000, 64);
  guest_call(tamenu_8002a408, {kElList, 0, name(0, "a"), name(1, "b")});
  guest_call(tamenu_8002a8b4, {kElList, 1});
  EXPECT_TRUE(elements(kElList).empty());
  EXPECT_EQ(get_bytes(0x80000000, 64), low);
  // The dropped elements and their nodes must not stay allocated.
  EXPECT_EQ(heap_blocks(), std::make_pair(1, 1));
  EXPECT_NE(last_log_line().find("garage_top"), std::string::npos);
}

// The first code gives one of the bits 1, 2 and 4, the second one of 8, 0x10 and 0x20; a code
// outside the known ones adds no bit. Codes 3 and 4, for example, give 0x2 and 0x8. The bits 0x100
// and 0x10000 come with every record of this loop.
TEST_F(PageBuilders, ACellRecordSetsTheBitsOfItsKnownValuesOnly) {
  const struct {
    int h, t;
    uint32_t bits;
  } codes[] = {{0, 0, 0x2 | 0x20}, {1, 2, 0x1 | 0x20}, {3, 4, 0x2 | 0x8}, {5, 6, 0x4 | 0x10},
               {7, 5, 0},          {2, 1, 0},          {255, 3, 0}};
  for (const auto& c : codes) {
    // A new cell for each pair, so that no bit set by an earlier pair can show up in this one's
    // flags.
    const uint32_t cell = guest_call(tamenu_8002aaac).v0;
    // Put back for each pair, because each call moves the count of cells in the row from 4 to 5
    // and the row count from 0 to 1.
    sh(kPageContext + kPcRowCells, 4);
    sh(kPageContext + kPcRows, 0);
    // A leading byte that tells which operands follow, then the first code, two 16-bit values, the
    // second code, a third 16-bit value and three colour bytes: 12 bytes in all. The low byte
    // comes first, so 0x34, 0x12 reads as 0x1234.
    const uint8_t rec[] = {0x7F, uint8_t(c.h), 0x34, 0x12, 0x78, 0x56, uint8_t(c.t), 0xCD, 0xAB, 0x11, 0x22, 0x33};
    put_bytes(kElScratch, rec, sizeof rec);
    // The return value is the address just past the record, which is where a caller goes on
    // reading.
    EXPECT_EQ(guest_call(tamenu_8002aaf0, {kElScratch, cell}).v0, kElScratch + sizeof rec);
    EXPECT_EQ(lw(cell + kCellFlags), c.bits | 0x100 | 0x10000) << c.h << " " << c.t;
    EXPECT_EQ(lhu(cell + kCellValueA), 0x1234u);
    EXPECT_EQ(lhu(cell + kCellValueB), 0x5678u);
    EXPECT_EQ(lhu(cell + kCellValueC), 0xABCDu);
    EXPECT_EQ(lw(cell + kCellColour), 0x332211u);
    EXPECT_EQ(lw(kPageContext + kPcCell), cell);
    EXPECT_EQ(lhu(kPageContext + kPcRowCells), 5u);
    EXPECT_EQ(lhu(kPageContext + kPcRows), 1u);
  }
  // no operands: only the cell made current; the row count stays
  const uint32_t cell = guest_call(tamenu_8002aaac).v0;
  // A flag set beforehand must come through unchanged, as a record whose first byte is 0 has no
  // operands to set flags from and is one byte long.
  sw(cell + kCellFlags, 0x8000);
  sh(kPageContext + kPcRows, 3);
  sb(kElScratch, 0);
  EXPECT_EQ(guest_call(tamenu_8002aaf0, {kElScratch, cell}).v0, kElScratch + 1);
  EXPECT_EQ(lw(cell + kCellFlags), 0x8000u);
  EXPECT_EQ(lhu(kPageContext + kPcRows), 3u);
}

TEST_F(PageBuilders, OperandReadersTakeLittleEndianBytes) {
  const uint8_t b[] = {0x34, 0x12, 0x56, 0x9A, 0xBC};
  put_bytes(kElScratch, b, sizeof b);
  EXPECT_EQ(guest_call(tamenu_8002a4dc, {kElScratch, kElScratch + 0x100}).v0, kElScratch + 2);
  EXPECT_EQ(lhu(kElScratch + 0x100), 0x1234u);
  // Filled with ones so that the check sees the top byte: the three-byte reader must write a whole
  // word with zero above the colour, not just three bytes.
  sw(kElScratch + 0x104, 0xFFFFFFFF);
  EXPECT_EQ(guest_call(tamenu_8002a584, {kElScratch + 2, kElScratch + 0x104}).v0, kElScratch + 5);
  EXPECT_EQ(lw(kElScratch + 0x104), 0xBC9A56u);
}

TEST_F(PageBuilders, ATableTakesTheBorderAskedForAndWaitsForItsEnd) {
  // The border request is used up by the next table: it becomes that table's own flag and leaves
  // the context, while the table-open flag beside it stays.
  sw(kPageContext + kPcFlags, kPageNextBorder | kPageTableOpen);
  guest_call(tamenu_8002a944, {3, 2, 1, 9});
  // The context holds the table's list node, so the table itself is one read further.
  const uint32_t node = lw(kPageContext + kPcTable);
  ASSERT_NE(node, 0u);
  const uint32_t t = lw(node + kNodeElement);
  EXPECT_EQ(lw(t + kElemKind), kElemTable);
  EXPECT_EQ(lw(t + kElemFlags), kTableBorder);
  EXPECT_EQ(lw(kPageContext + kPcFlags), kPageTableOpen);
  EXPECT_EQ(lhu(t + kTableFrame), 3u);
  EXPECT_EQ(lhu(t + kTableInset), 2u);
  EXPECT_EQ(lhu(t + kTableBar), 1u);
  EXPECT_EQ(lhu(t + 24), 9u);
  for (uint32_t i = 32; i < kTableBytes; i += 4) ASSERT_EQ(lw(t + i), 0u) << i;
  EXPECT_TRUE(elements(kElList).empty());
  // This second table takes the first one's place in the context. Its flags are 0 because the
  // border request went to the first.
  guest_call(tamenu_8002a944, {0, 0, 0, 0});
  EXPECT_EQ(lw(lw(lw(kPageContext + kPcTable)) + kElemFlags), 0u);
  // cells go to the table being built, in order
  const uint32_t c1 = guest_call(tamenu_8002aaac).v0, c2 = guest_call(tamenu_8002aaac).v0;
  // The cell is the only argument; the table it joins is the one the context names, here the
  // second.
  guest_call(tamenu_8002aa48, {c1});
  guest_call(tamenu_8002aa48, {c2});
  const uint32_t t2 = lw(lw(kPageContext + kPcTable));
  EXPECT_EQ(lw(t2 + kTableCellFirst), c1);
  EXPECT_EQ(lw(t2 + kTableCellLast), c2);
  EXPECT_EQ(lw(c1 + kCellNext), c2);
}

// Maps, a map's areas and link boxes each keep a first and a last pointer, and a new record is
// linked behind the last. The order of the calls is therefore the order of the list.
TEST_F(PageBuilders, MapsAreasAndLinkBoxesAreListedInOrder) {
  const uint32_t m1 = 0x80112000, m2 = 0x80112100;
  guest_call(tamenu_8002c7b4, {m1});
  guest_call(tamenu_8002c7b4, {m2});
  EXPECT_EQ(lw(kPageContext + kPcMapFirst), m1);
  EXPECT_EQ(lw(kPageContext + kPcMapLast), m2);
  EXPECT_EQ(lw(m1 + kMapNext), m2);
  const uint32_t geometry = kElScratch;
  // Each word packs two 16-bit values, the first in the low half: 10 and 20 here, 50 and 60 in the
  // next.
  sw(geometry, 10 | 20 << 16);
  sw(geometry + 4, 50 | 60 << 16);
  // No map is passed: an area joins the map added last, m2, which is why m1 must still have no
  // area at the end.
  guest_call(tamenu_8002a504, {name(0, "dealer_a"), 1, geometry});
  guest_call(tamenu_8002a504, {name(1, "dealer_b"), 2, geometry});
  const uint32_t a1 = lw(m2 + kMapAreaFirst), a2 = lw(m2 + kMapAreaLast);
  ASSERT_NE(a1, 0u);
  EXPECT_EQ(lw(a1 + kAreaNext), a2);
  EXPECT_EQ(lw(a2 + kAreaNext), 0u);
  EXPECT_EQ(get_str(a1 + kAreaName), "dealer_a");
  EXPECT_EQ(lw(a1 + kAreaShape), 1u);
  EXPECT_EQ(lw(a1 + kAreaValues), 10u | 20u << 16);
  EXPECT_EQ(lw(a1 + kAreaValues + 4), 50u | 60u << 16);
  EXPECT_EQ(lw(a2 + kAreaShape), 2u);
  EXPECT_EQ(lw(m1 + kMapAreaFirst), 0u);

  const uint32_t b1 = guest_call(tamenu_8002cb58).v0, b2 = guest_call(tamenu_8002cb58).v0;
  // A new box must be all zero, since its next pointer ends the list once the box is appended.
  for (uint32_t i = 0; i < kBoxBytes; i += 4) ASSERT_EQ(lw(b1 + i), 0u);
  guest_call(tamenu_8002cb94, {b1});
  guest_call(tamenu_8002cb94, {b2});
  EXPECT_EQ(lw(kPageContext + kPcBoxFirst), b1);
  EXPECT_EQ(lw(kPageContext + kPcBoxLast), b2);
  EXPECT_EQ(lw(b1 + kBoxNext), b2);
}

// A name keeps 31 characters at most and still ends in a zero, as reading it back shows. The log
// line gives the full length, 40 here, and the rest of the record is built as usual.
TEST_F(PageBuilders, NamesStopAt31CharactersWithALogLine) {
  const std::string long_name(40, 'q');
  guest_call(tamenu_8002a800, {kElList, 0x20, name(0, long_name), name(1, "m")});
  const uint32_t e = elements(kElList).at(0);
  EXPECT_EQ(get_str(e + kPictureName), std::string(31, 'q'));
  EXPECT_EQ(get_str(e + kPictureMap), "m");
  EXPECT_NE(last_log_line().find("garage_top"), std::string::npos);
  EXPECT_NE(last_log_line().find("40"), std::string::npos);

  sw(kPageContext + kPcMapLast, 0x80112000);
  // The map is planted by hand, so its area list has to be made empty before an area is added to
  // it.
  sw(0x80112000 + kMapAreaFirst, 0);
  sw(0x80112000 + kMapAreaLast, 0);
  sw(kElScratch, 0x11111111);
  sw(kElScratch + 4, 0x22222222);
  guest_call(tamenu_8002a504, {name(2, long_name + "zz"), 1, kElScratch});
  const uint32_t a = lw(0x80112000 + kMapAreaFirst);
  EXPECT_EQ(get_str(a + kAreaName), std::string(31, 'q'));
  // The name passed was 42 characters long; shape and values read back whole show that the cut
  // name did not run over them.
  EXPECT_EQ(lw(a + kAreaShape), 1u);
  EXPECT_EQ(lw(a + kAreaValues), 0x11111111u);

  // a name of exactly 31 characters fits without a word
  const std::string fits(31, 'f');
  const std::string before = last_log_line();
  guest_call(tamenu_8002a408, {kElList, 0, name(3, fits), name(4, "")});
  // The last element is the one to read, as the long-named picture is still first in the list.
  EXPECT_EQ(get_str(elements(kElList).back() + kNamedTarget), fits);
  EXPECT_EQ(last_log_line(), before);
}

TEST_F(PageBuilders, AFailedAllocationBuildsNothingAndWritesNothingAtZero) {
  // As in the test of the missing cell, a copy of the bytes at guest address zero, where writes
  // through a failed allocation's null pointer would land.
  const std::vector<uint8_t> low = get_bytes(0x80000000, 256);
  small_heap(48);  // one block of 32 bytes: a node fits, an element does not
  // The map lies outside the small heap, so the area maker has a list to add to and what fails is
  // its allocation.
  sw(kPageContext + kPcMapLast, 0x80112000);
  sw(0x80112000 + kMapAreaFirst, 0);
  sw(0x80112000 + kMapAreaLast, 0);
  sw(kElScratch, 1);
  sw(kElScratch + 4, 2);
  // FULL is the class that is linked at once, so this call tries the direct route and the colour
  // background after it the waiting one.
  guest_call(tamenu_8002a5c0, {kElList, name(0, "FULL")});
  guest_call(tamenu_8002a6f8, {0x123456});
  guest_call(tamenu_8002a408, {kElList, 0, name(1, "a"), name(2, "b")});
  guest_call(tamenu_8002a76c, {kElList, 0, 2, 100});
  guest_call(tamenu_8002a800, {kElList, 0x20, name(3, "p"), name(4, "")});
  guest_call(tamenu_8002a944, {1, 2, 3, 4});
  guest_call(tamenu_8002a504, {name(5, "area"), 1, kElScratch});
  // These two makers report the failure by returning 0, so their callers have to test the result
  // before they write to it.
  EXPECT_EQ(guest_call(tamenu_8002aaac).v0, 0u);
  EXPECT_EQ(guest_call(tamenu_8002cb58).v0, 0u);
  EXPECT_TRUE(elements(kElList).empty());
  EXPECT_EQ(deferred(), 0u);
  EXPECT_EQ(lw(kPageContext + kPcTable), 0u);
  EXPECT_EQ(lw(0x80112000 + kMapAreaFirst), 0u);
  EXPECT_EQ(get_bytes(0x80000000, 256), low);
  // A node that was allocated before its element failed must be given back: a single one kept
  // would use up the only block and show here.
  EXPECT_EQ(heap_blocks(), std::make_pair(1, 1));
  EXPECT_NE(last_log_line().find("no heap room"), std::string::npos);
}

TEST_F(PageBuilders, OnlyAShapeThreeAreaThatOwnsABlockFreesIt) {
  const uint32_t map = guest_call(tamenu_8002ad80, {kMapBytes}).v0;
  for (uint32_t i = 0; i < kMapBytes; i += 4) sw(map + i, 0);
  sw(kPageContext + kPcMapLast, map);
  // Nothing but the second area's last word will hold this block's address, so it comes back only
  // if the area's release frees it.
  const uint32_t owned = guest_call(tamenu_8002ad80, {64}).v0;
  // The first pair goes to an area of shape 1, the others to shape 3. Only the second ends in the
  // address of an allocated block; the third ends in two packed numbers, 50 and 100, and the
  // fourth in an address no allocation here returned. Freeing either of those would damage the
  // heap.
  const uint32_t words[][2] = {{5 | 5 << 16, 9 | 9 << 16}, {0, owned}, {30, 0x00640032}, {0, kElHeap + 0x30000}};
  for (uint32_t i = 0; i < 4; ++i) {
    sw(kElScratch, words[i][0]);
    sw(kElScratch + 4, words[i][1]);
    guest_call(tamenu_8002a504, {name(int(i), "x"), i == 0 ? 1u : 3u, kElScratch});
  }
  // This releases the areas and leaves the map itself, which is freed on the next line. The areas
  // go first because the map holds the start of their list.
  guest_call(tamenu_8002a39c, {map});
  guest_call(tamenu_8004530c, {map});
  EXPECT_EQ(heap_blocks(), std::make_pair(1, 1));  // the areas and the owned block, nothing else
  EXPECT_NE(last_log_line().find("shape 3"), std::string::npos);
}

// --- Release

TEST_F(PageBuilders, ATableInACellOfATableIsReleasedWhole) {
  // outer table: cell 1 holds a named start and the inner table, cell 2 is empty
  guest_call(tamenu_8002a944, {1, 0, 0, 0});
  // Kept because the next table made replaces it in the context.
  const uint32_t outer = lw(kPageContext + kPcTable);
  const uint32_t c1 = guest_call(tamenu_8002aaac).v0, c2 = guest_call(tamenu_8002aaac).v0;
  guest_call(tamenu_8002aa48, {c1});
  guest_call(tamenu_8002aa48, {c2});
  sw(kPageContext + kPcFlags, kPageTableOpen);
  sw(kPageContext + kPcCell, c1);
  guest_call(tamenu_8002a408, {kElList, 0, name(0, "a"), name(1, "b")});
  guest_call(tamenu_8002a944, {1, 0, 0, 0});
  const uint32_t inner = lw(kPageContext + kPcTable);
  // Making a table does not put it in any list; this call links the inner table's node into the
  // first cell, from where the outer release can reach it.
  guest_call(tamenu_800264d4, {c1 + kCellElements, inner});
  // inner table: one cell with a value and a rule, one empty, and a caption
  const uint32_t c3 = guest_call(tamenu_8002aaac).v0, c4 = guest_call(tamenu_8002aaac).v0;
  // The context now names the inner table, so these two cells join it and not the outer one.
  guest_call(tamenu_8002aa48, {c3});
  guest_call(tamenu_8002aa48, {c4});
  sw(kPageContext + kPcCell, c3);
  // Lands in the inner cell although the page list is passed, because the table-open flag is still
  // set; the rule on the next line goes where it is told, so it is given the cell's list.
  guest_call(tamenu_8002a8b4, {kElList, 5});
  guest_call(tamenu_8002a76c, {c3 + kCellElements, 0, 2, 40});
  // A plain block stands for the caption, so the release also has to free what the table's caption
  // field points to.
  sw(lw(inner + kNodeElement) + kTableCaption, guest_call(tamenu_8002ad80, {24}).v0);
  // a table with no cells beside them
  guest_call(tamenu_8002a944, {0, 0, 0, 0});
  const uint32_t bare = lw(kPageContext + kPcTable);
  // Makes sure the nest was really built. With nodes and elements counted apart the calls above
  // take 17 blocks, so an empty heap at the end means something.
  EXPECT_GT(heap_blocks().first, 12);

  guest_call(tamenu_80028ac4, {bare});
  // Only the outer node is passed: the inner table, its cells and its caption must be freed
  // through it, and releasing the inner one separately would free it twice.
  guest_call(tamenu_80028ac4, {outer});
  EXPECT_EQ(heap_blocks(), std::make_pair(1, 1));
}

// A rule owns no further blocks, so its node and its element are all there is to free; the release
// takes the node and finds the element from it.
TEST_F(PageBuilders, AnyOtherElementIsFreedWithItsNode) {
  guest_call(tamenu_8002a76c, {kElList, 0, 2, 40});
  const uint32_t node = lw(kElList + kListFirst);
  guest_call(tamenu_80028ac4, {node});
  EXPECT_EQ(heap_blocks(), std::make_pair(1, 1));
}

}  // namespace
