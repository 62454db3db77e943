// The career page reader on page scripts and item lists of the tests' own
// making (tests/kit/ta_page_kit.h: synthetic, in the page format): the
// header, the file name, the link records met by the scan and its ends, and
// the game's selectable items matched to the links.
#include "frontend/ta_page.h"
#include "game/tamenu/pages/page_pointer.h"
#include "game/tamenu/pages/page_script.h"
#include "tests/kit/guest_kit.h"
#include "tests/kit/ta_page_kit.h"

#include <random>
#include <string>
#include <vector>

namespace {

using namespace ta_page_test;
using ta_dealer::Page;

// The page a test starts from, which a read that fails must leave alone.
FeTaPage previous() {
  // No field has its default value, so a read that clears or replaces one of them shows.
  FeTaPage p;
  p.name = "BEFORE";
  p.links.push_back({true, 1, 2, 3, 4, "OLD"});
  p.order = {0, 0};
  p.current = 0;
  return p;
}

void expect_previous(const FeTaPage& p) {
  EXPECT_EQ(p.name, "BEFORE");
  // In a helper this assertion returns to the calling test, which goes on; it is here to protect
  // the access to links[0] below.
  ASSERT_EQ(p.links.size(), 1u);
  EXPECT_EQ(p.links[0].name, "OLD");
  EXPECT_EQ(p.order, (std::vector<int>{0, 0}));
  EXPECT_EQ(p.current, 0);
}

std::vector<std::string> names(const std::vector<FeTaLink>& links) {
  std::vector<std::string> out;
  for (const FeTaLink& l : links) out.push_back(l.name);
  return out;
}

using PageReaderTest = GuestTest;

TEST_F(PageReaderTest, AHeaderThatDoesNotMatchIsNoPageAndKeepsThePageBefore) {
  // Each case spoils one byte of a valid script. The script has a link and an item on it, so
  // nothing but the header can be the cause of the refusal.
  const struct {
    const char* what;
    size_t at;
    uint8_t value;
  } cases[] = {{"magic's first byte", 0, '!'}, {"magic's tenth byte", 9, 'l'}, {"+16 not 13", 16, 12},
               {"+17 not 2", 17, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Bytes b = script("NISSAN.HTM", rect(10, 10, 50, 30, "A"));
    b[c.at] = c.value;
    plant_script(b);
    plant_items({{10, 10}}, 0);
    FeTaPage p = previous();
    EXPECT_FALSE(fe_ta_page(p));
    expect_previous(p);
    // read_page is also called directly: it must leave its page alone by itself, and not just
    // through the copy fe_ta_page may keep.
    Page q{"KEPT", {}};
    EXPECT_FALSE(ta_dealer::read_page(q));
    EXPECT_EQ(q.name, "KEPT");
  }
}

TEST_F(PageReaderTest, ThePageNameIsTheFileNameUpToItsFirstDot) {
  const struct {
    std::string file, want;
  } cases[] = {{"GARAGE.HTM", "GARAGE"}, {"NISSAN", "NISSAN"}, {"A.B.C", "A"}, {"BUY-CONFIRM.HTM", "BUY-CONFIRM"}};
  for (const auto& c : cases) {
    // Items are not needed here, since read_page stops at the name and the links; matching them is
    // left to fe_ta_page.
    plant_script(script(c.file, rect(1, 2, 3, 4, "L")));
    Page p;
    EXPECT_TRUE(ta_dealer::read_page(p)) << c.file;
    EXPECT_EQ(p.name, c.want);
    EXPECT_EQ(names(p.links), (std::vector<std::string>{"L"})) << c.file;
  }
}

TEST_F(PageReaderTest, ALongNameIsCutToFortyBytesAndTheRecordsFollowItsFullLength) {
  // 40 letters, then five bytes that would read as a link record's head if
  // the scan began after the 40 kept; the '.' at 44 lies past the cut.
  std::string file(40, 'N');
  // The explicit length keeps the zero byte inside the string. Read as a head, 05 01 03 00 would
  // announce a rectangle of three values and swallow the start of the real record.
  file += std::string("\x05\x01\x03\x00.", 5);
  plant_script(script(file, rect(7, 8, 9, 10, "ONLY")));
  Page p;
  EXPECT_TRUE(ta_dealer::read_page(p));
  EXPECT_EQ(p.name, std::string(40, 'N'));
  ASSERT_EQ(names(p.links), (std::vector<std::string>{"ONLY"}));
  EXPECT_EQ(p.links[0].x0, 7.0f);
}

TEST_F(PageReaderTest, ANameBeginningWithADotFailsYetReplacesNameAndLinks) {
  plant_script(script(".HTM", rect(1, 2, 3, 4, "NEW")));
  // Two old links against one new: the list must be replaced, not added to.
  Page p{"OLD", {{false, 0, 0, 0, 0, "X"}, {false, 0, 0, 0, 0, "Y"}}};
  EXPECT_FALSE(ta_dealer::read_page(p));
  EXPECT_EQ(p.name, "");
  EXPECT_EQ(names(p.links), (std::vector<std::string>{"NEW"}));
  plant_items({{1, 2}}, 0);
  // The same script through fe_ta_page, which passes nothing on when read_page fails, so the
  // caller's page survives.
  FeTaPage q = previous();
  EXPECT_FALSE(fe_ta_page(q));
  expect_previous(q);
}

TEST_F(PageReaderTest, TheWorkedRecordIsARectangleAndItsItemsLieWithinTwoPixels) {
  // A record byte by byte: 05, the shape (1 is a rectangle), a two-byte count of 4, four
  // little-endian values 16, 32, 48 and 64, the name's length 10, then the name.
  Bytes body = {5, 1, 4, 0, 0x10, 0, 0x20, 0, 0x30, 0, 0x40, 0, 10, 'G', 'A', 'R', 'A', 'G', 'E', '.', 'H', 'T', 'M'};
  ASSERT_EQ(body.size(), 23u);  // 5 + 2 x 4 + 10
  body += rect(200, 100, 240, 120, "NEXT");  // found 23 bytes on
  plant_script(script("HOME.HTM", body));
  // The corner is (16, 32) and a difference of 2 on either axis is still on the link: (14, 30) and
  // (16, 34) match, (16, 35) and (13, 32) are off by 3.
  const struct {
    uint16_t x, y;
    bool on;
  } items[] = {{17, 31, true}, {19, 32, false}, {14, 30, true}, {16, 34, true}, {16, 35, false}, {13, 32, false}};
  for (const auto& it : items) {
    SCOPED_TRACE(testing::Message() << it.x << ", " << it.y);
    // The first item lies on NEXT in all the cases, so a miss by the second leaves order at {1}
    // and the cursor, which is on the second, without a link.
    plant_items({{200, 100}, {it.x, it.y}}, 1);
    FeTaPage p;
    EXPECT_EQ(fe_ta_page(p), it.on);
    // A link's name keeps its extension, unlike the page's own name, which is cut at the dot.
    ASSERT_EQ(names(p.links), (std::vector<std::string>{"GARAGE.HTM", "NEXT"}));
    const FeTaLink& g = p.links[0];
    EXPECT_FALSE(g.circle);
    EXPECT_EQ((std::vector<float>{g.x0, g.y0, g.x1, g.y1}), (std::vector<float>{16, 32, 48, 64}));
    EXPECT_EQ(p.order, (it.on ? std::vector<int>{1, 0} : std::vector<int>{1}));
    EXPECT_EQ(p.current, it.on ? 0 : -1);
  }
}

TEST_F(PageReaderTest, ShapesAndValueCounts) {
  // A circle is stored as centre and radius and becomes its bounding square: (100, 50) with 10
  // gives 90, 40 to 110, 60. The corner may be negative, so the subtraction must not be unsigned,
  // while the values themselves are unsigned up to 65535. A rectangle's missing fourth value is 0.
  const struct {
    const char* what;
    Bytes record;
    bool circle;
    float x0, y0, x1, y1;
  } cases[] = {
      {"circle of 3", link(2, {100, 50, 10}, "C"), true, 90, 40, 110, 60},
      {"circle of 4, the fourth ignored", link(2, {100, 50, 10, 999}, "C"), true, 90, 40, 110, 60},
      {"circle past the corner", link(2, {5, 8, 10}, "C"), true, -5, -2, 15, 18},
      {"rectangle of 3", link(1, {11, 12, 13}, "R"), false, 11, 12, 13, 0},
      {"rectangle of 4", link(1, {11, 12, 13, 65535}, "R"), false, 11, 12, 13, 65535},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Bytes body = c.record;
    // The record behind is found only if the scan moved on by the right number of values, three or
    // four.
    body += rect(1, 1, 2, 2, "AFTER");
    plant_script(script("P", body));
    Page p;
    ASSERT_TRUE(ta_dealer::read_page(p));
    ASSERT_EQ(p.links.size(), 2u);
    const FeTaLink& l = p.links[0];
    EXPECT_EQ(l.circle, c.circle);
    EXPECT_EQ((std::vector<float>{l.x0, l.y0, l.x1, l.y1}), (std::vector<float>{c.x0, c.y0, c.x1, c.y1}));
    EXPECT_EQ(p.links[1].name, "AFTER");
  }
}

TEST_F(PageReaderTest, HeadsThatDoNotFitAreOrdinaryBytes) {
  // Each false head is followed, one byte on, by bytes a real record's scan
  // would swallow; the real record after them is found.
  for (const Bytes& bad : {Bytes{5, 3, 4, 0}, Bytes{5, 0, 4, 0}, Bytes{5, 1, 5, 0}, Bytes{5, 1, 2, 0},
                           Bytes{5, 1, 4, 1}, Bytes{6, 1, 4, 0}}) {
    // A head is 05, a shape of 1 or 2, a count of 3 or 4 and a zero high byte; each case breaks
    // one of these. The scan may then move on by one byte alone, or it would miss the real record
    // that starts four bytes later.
    Bytes body = bad;
    body += rect(3, 4, 5, 6, "REAL");
    plant_script(script("P", body));
    Page p;
    ASSERT_TRUE(ta_dealer::read_page(p));
    EXPECT_EQ(names(p.links), (std::vector<std::string>{"REAL"})) << int(bad[1]) << " " << int(bad[2]);
  }
}

TEST_F(PageReaderTest, BackPageRecordsAreSkippedAndTheNextRecordIsStillFound) {
  // Only the full prefix "BP_" at the start of a name marks a record to skip. "BP" and "B" are too
  // short, "XBP_" has it in the wrong place, and an empty name is a valid link.
  Bytes body = rect(1, 1, 2, 2, "BP_");
  body += rect(1, 1, 2, 2, "BP_HOME.HTM");
  body += rect(1, 1, 2, 2, "BP");
  body += rect(1, 1, 2, 2, "B");
  body += rect(1, 1, 2, 2, "XBP_");
  body += rect(1, 1, 2, 2, "");
  plant_script(script("P", body));
  Page p;
  ASSERT_TRUE(ta_dealer::read_page(p));
  EXPECT_EQ(names(p.links), (std::vector<std::string>{"BP", "B", "XBP_", ""}));
}

TEST_F(PageReaderTest, FiftyRecordsGiveFortyOneLinks) {
  Bytes body;
  for (int i = 0; i < 50; ++i) body += rect(uint16_t(i), 0, 0, 0, "L" + std::to_string(i));
  plant_script(script("MANY", body));
  Page p;
  ASSERT_TRUE(ta_dealer::read_page(p));
  ASSERT_EQ(p.links.size(), 41u);
  EXPECT_EQ(p.links[40].name, "L40");
  // Skipped records do not count.
  body = rect(0, 0, 0, 0, "BP_A");
  for (int i = 0; i < 50; ++i) body += rect(uint16_t(i), 0, 0, 0, "L" + std::to_string(i));
  plant_script(script("MANY", body));
  ASSERT_TRUE(ta_dealer::read_page(p));
  ASSERT_EQ(p.links.size(), 41u);
  EXPECT_EQ(p.links[0].name, "L0");
}

TEST_F(PageReaderTest, TheEndMarkEndsTheScanOnlyBetweenRecords) {
  // AF 8D in a record's values and in its name: the record is skipped whole.
  Bytes body = rect(0x8daf, 0x8daf, 0, 0, std::string("\xaf\x8d", 2));
  // After this lone AF comes the next record's 05, so the scan must step past it by one byte and
  // still see the head.
  body += Bytes{0xaf, 0x00, 0xaf};  // AF not followed by 8D is any byte
  body += rect(1, 2, 3, 4, "SECOND");
  body += Bytes{0xaf, 0x8d};
  body += rect(5, 6, 7, 8, "AFTER_THE_END");
  plant_script(script("P", body));
  Page p;
  ASSERT_TRUE(ta_dealer::read_page(p));
  EXPECT_EQ(names(p.links), (std::vector<std::string>{std::string("\xaf\x8d", 2), "SECOND"}));
  EXPECT_EQ(p.links[0].x0, float(0x8daf));
}

TEST_F(PageReaderTest, TheScanRunsBelowOffset4096) {
  // The offset is where the record begins, counted from the start of the script. At 4095 the head
  // is still found although the rest of the record lies beyond 4096; one byte later it is not
  // looked at.
  for (const auto& [at, found] : {std::pair{4095u, true}, {4090u, true}, {4096u, false}}) {
    Bytes b = script("P");
    // Zero filling forms neither a head nor an end mark, so the scan passes over it up to the
    // record.
    b.resize(at, 0);
    b += rect(1, 2, 3, 4, "EDGE");
    plant_script(b);
    Page p;
    ASSERT_TRUE(ta_dealer::read_page(p));
    EXPECT_EQ(p.links.size(), found ? 1u : 0u) << at;
  }
}

TEST_F(PageReaderTest, AnItemListThatIsNotUsableGivesFalseWithTheNewNameAndLinks) {
  const struct {
    const char* what;
    uint32_t count, list;
  } cases[] = {{"count 0", 0, kItemList},          {"count 33", 33, kItemList},
               {"count 0x7fffffff", 0x7fffffff, kItemList}, {"list 0", 1, 0},
               {"list 0x7fffffff", 1, 0x7fffffff},  {"list 0x81000000", 1, 0x81000000},
               {"list 0xffffffff", 1, 0xffffffff}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // A complete, valid page is planted first and then one pointer field is spoiled, which leaves
    // the item list as the sole reason to fail.
    plant_page("NISSAN.HTM", {"A", "B"});
    sw(kPointerItemCount, c.count);
    sw(kPointerItems, c.list);
    FeTaPage p = previous();
    EXPECT_FALSE(fe_ta_page(p));
    // Unlike a bad header, this failure comes after the script was read: name and links are new,
    // while order and current are reset rather than left over.
    EXPECT_EQ(p.name, "NISSAN");
    EXPECT_EQ(names(p.links), (std::vector<std::string>{"A", "B"}));
    EXPECT_TRUE(p.order.empty());
    EXPECT_EQ(p.current, -1);
  }
}

TEST_F(PageReaderTest, ThirtyTwoItemsAndAListInExtensionRam) {
  std::vector<std::string> links;
  for (int i = 0; i < 32; ++i) links.push_back("L" + std::to_string(i));
  // 32 is the largest count accepted, with the cursor on the last item.
  plant_page("BIG", links, 31);
  FeTaPage p;
  EXPECT_TRUE(fe_ta_page(p));
  EXPECT_EQ(p.order.size(), 32u);
  EXPECT_EQ(p.current, 31);
  // Extension RAM holds no items here: its first item (0, 0) lies on no link.
  sw(kPointerItems, 0x80800000);
  EXPECT_FALSE(fe_ta_page(p));
  EXPECT_TRUE(p.order.empty());
}

TEST_F(PageReaderTest, EachItemTakesTheFirstLinkAtItsCorner) {
  Bytes body = rect(10, 10, 50, 30, "FIRST");
  body += rect(10, 10, 90, 90, "SAME_CORNER");
  body += rect(60, 10, 90, 30, "OTHER");
  body += link(2, {120, 40, 20}, "ROUND");  // square from (100, 20)
  plant_script(script("P", body));
  // (11, 9) and (10, 10) both take FIRST, so a link may appear twice in order and SAME_CORNER not
  // at all. The cursor's item 2 is (10, 10), hence current 0.
  plant_items({{60, 10}, {11, 9}, {10, 10}, {101, 21}}, 2);
  FeTaPage p;
  EXPECT_TRUE(fe_ta_page(p));
  EXPECT_EQ(p.order, (std::vector<int>{2, 0, 0, 3}));
  EXPECT_EQ(p.current, 0);
}

TEST_F(PageReaderTest, AnUnmatchedItemStopsTheMatchWithTheItemsBeforeIt) {
  plant_page("P", {"A", "B", "C"}, 0);
  // The third item lies on no link. The fourth would match C but is not reached, and current stays
  // -1 although the cursor's item 0 was matched.
  plant_items({{100, 90}, {100, 60}, {300, 300}, {100, 120}}, 0);
  FeTaPage p = previous();
  EXPECT_FALSE(fe_ta_page(p));
  EXPECT_EQ(p.order, (std::vector<int>{1, 0}));
  EXPECT_EQ(p.current, -1);
}

TEST_F(PageReaderTest, TheCurrentLinkIsTheItemUnderTheCursor) {
  // The cursor indexes the items, and order turns that into a link: item 0 is at (100, 120), which
  // is link 2. A cursor past the three items gives -1 yet the read still succeeds; 0x80000000 must
  // not pass as a negative index.
  const struct {
    uint32_t cursor;
    int want;
  } cases[] = {{0, 2}, {1, 0}, {2, 1}, {3, -1}, {4, -1}, {0xffffffff, -1}, {0x80000000, -1}};
  for (const auto& c : cases) {
    plant_page("P", {"A", "B", "C"});
    plant_items({{100, 120}, {100, 60}, {100, 90}}, c.cursor);
    FeTaPage p = previous();
    EXPECT_TRUE(fe_ta_page(p)) << c.cursor;
    EXPECT_EQ(p.order, (std::vector<int>{2, 0, 1}));
    EXPECT_EQ(p.current, c.want) << c.cursor;
  }
}

// Random bytes behind a valid header, and a script cut short at the scan's
// end, never read outside guest memory nor give more than 41 links.
TEST_F(PageReaderTest, RandomAndTruncatedScriptsAreReadWithinBounds) {
  // A fixed seed makes the 200 rounds repeatable.
  std::mt19937 rng(161);
  for (int round = 0; round < 200; ++round) {
    // Longer than the 4096 bytes scanned, so the scan ends by its own limit unless an end mark
    // comes first.
    Bytes body(4200);
    for (uint8_t& b : body) {
      const uint32_t r = rng();
      // Mostly the record bytes, so that heads and end marks are common.
      const uint8_t pick[] = {5, 1, 2, 3, 4, 0, 0xaf, 0x8d};
      b = r % 3 ? pick[(r >> 8) % 8] : uint8_t(r >> 16);
    }
    // Names of 1 to 60 letters fall on both sides of the 40-byte cut.
    Bytes b = script(std::string(1 + rng() % 60, 'Q'), body);
    plant_script(b);
    plant_items({{uint16_t(rng()), uint16_t(rng())}}, rng() % 3);
    FeTaPage p;
    // The result may be true or false with such input; just the sizes are checked.
    fe_ta_page(p);
    ASSERT_LE(p.links.size(), 41u);
    ASSERT_LE(p.order.size(), 1u);
  }
  // A link head at the last offset scanned, its values and name beyond it.
  Bytes b = script("CUT");
  b.resize(4095, 0);
  b += Bytes{5, 1, 4, 0};
  plant_script(b);
  // Filled with ff, the eight value bytes run from 4099 to 4106 and the length at 4107 reads 255,
  // the longest name a record can have. The 300 bytes reach past that name's end.
  for (uint32_t i = 0; i < 300; ++i) sb(kPageBuffer + 4099 + i, 0xff);
  Page p;
  ASSERT_TRUE(ta_dealer::read_page(p));
  ASSERT_EQ(p.links.size(), 1u);
  EXPECT_EQ(p.links[0].name.size(), 255u);
}

}  // namespace
