// The page engine: name directories and the page load, the operand
// readers, the interpreter and its targets, the record routines, the links
// and maps, the releases and the teardown; pages written by page_model.py
// interpreted and listed as the model lists them. The opcode table, the
// link codes and the area names are synthetic (page_kit.h); the link list
// stands in, on the real heap.
#include "game/tamenu/pages/page_context.h"
#include "game/tamenu/pages/page_elements.h"
#include "game/tamenu/pages/page_links.h"
#include "game/tamenu/pages/page_script.h"
#include "game/tamenu/program/screens.h"
#include "page_engine_test.routines.h"
#include "tests/game/common/slot_log.h"
#include "tests/game/tamenu/page_kit.h"
#include "tests/game/tamenu/page_vectors.inc"

#include <string>
#include <vector>

namespace {

using Lines = std::vector<std::string>;
using Bytes = std::vector<uint8_t>;

constexpr uint32_t kText = 0x80108000, kDir = 0x80109000, kName = 0x8010a000;
constexpr uint32_t kRec = 0x8010b000, kCell16 = 0x8010bff0, kBuf = 0x8010c000;

// A page of the given records, with its magic and terminating zero.
Bytes script(const Bytes& records) {
  // The header is 16 bytes, ten of magic and six zeros, so records start at offset 16 and a page
  // is 17 bytes longer than its records: 2000 record bytes make a page of 2017.
  Bytes b = {'@', '(', '#', ')', 'T', 'A', 'H', 'T', 'M', 'L', 0, 0, 0, 0, 0, 0};
  b.insert(b.end(), records.begin(), records.end());
  b.push_back(0);
  return b;
}

// Finds the opcode byte of a record kind by searching the model's opcode table for the kind's
// target address. Entry 0 belongs to opcode 1, hence the i + 1. The first match wins. A kind with
// no entry fails the test without stopping it and yields 0, the byte that ends a script.
uint8_t op(const char* kind) {
  static const std::pair<const char*, uint32_t> kTargets[] = {
      {"namepair", 0x8001be68}, {"link", 0x8001be7c}, {"caption", 0x8001bec8}, {"break", 0x8001beb4},
      {"table", 0x8001bf94},    {"cell", 0x8001bfa8}, {"header", 0x8001bfb8},  {"row", 0x8001bfc8},
      {"map", 0x8001bff8},      {"text", 0x8001c008}, {"rule", 0x8001bf38},    {"picture", 0x8001bf4c},
      {"settings", 0x8001bea0}};
  for (const auto& [k, t] : kTargets)
    if (std::string(k) == kind)
      for (uint32_t i = 0; i < 73; ++i)
        if (kModelOpcodeTable[i] == t) return uint8_t(i + 1);
  ADD_FAILURE() << kind;
  return 0;
}

// The closing form of a record kind.
uint8_t end(const char* kind) { return uint8_t(op(kind) | 0x80); }

// Writes the one-byte length form, so s must stay under 128 characters: a first byte with bit 7
// set is read as the high half of a two-byte length.
Bytes str(const std::string& s) {
  Bytes b = {uint8_t(s.size())};
  b.insert(b.end(), s.begin(), s.end());
  return b;
}

Bytes cat(std::initializer_list<Bytes> parts) {
  Bytes out;
  for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

// --- Name directories and the page load

using PageDirectoryTest = PageTest;

// A line counts only once its newline is found, so "A\nB" gives just A, and a leading newline
// gives no names at all. The directory is read back as a count at offset 0 and name addresses from
// offset 8.
TEST_F(PageDirectoryTest, NamesAreTheLinesBeforeTheFirstEmptyOneOrTheTextsEnd) {
  const struct {
    const char* text;
    Lines names;
  } cases[] = {{"A\nB\n\nC\n", {"A", "B"}},
               {"A\nB", {"A"}},
               {"", {}},
               {"\nA\n", {}},
               {"PAGE_1\nlong name here\n", {"PAGE_1", "long name here"}}};
  for (const auto& c : cases) {
    put_str(kText, c.text);
    guest_call(tamenu_800230d0, {kDir, kText});
    ASSERT_EQ(lw(kDir), c.names.size()) << c.text;
    for (uint32_t i = 0; i < c.names.size(); ++i) EXPECT_EQ(get_str(lw(kDir + 8 + 4 * i)), c.names[i]);
  }
}

TEST_F(PageDirectoryTest, TheLookupGivesTheFirstEqualNameAndNeverAPrefix) {
  put_str(kText, "AB\nX\nAB\nABC\n");
  guest_call(tamenu_800230d0, {kDir, kText});
  const struct {
    const char* name;
    uint32_t index;
  } cases[] = {{"AB", 0}, {"X", 1}, {"ABC", 3}, {"A", 0xFFFFFFFF}, {"ABCD", 0xFFFFFFFF}, {"", 0xFFFFFFFF}};
  for (const auto& c : cases) {
    put_str(kName, c.name);
    EXPECT_EQ(guest_call(tamenu_80023134, {kDir, kName}).v0, c.index) << c.name;
  }
  sw(kDir, 0);
  EXPECT_EQ(guest_call(tamenu_80023134, {kDir, kName}).v0, 0xFFFFFFFFu);
  // The count has to be compared as signed: -1 means no names, not four billion of them.
  sw(kDir, 0xFFFFFFFF);  // a negative count
  EXPECT_EQ(guest_call(tamenu_80023134, {kDir, kName}).v0, 0xFFFFFFFFu);
}

// The directory takes 8 bytes plus 4 for each name, so 30 names fill 8 + 4 x 30 = 128 bytes. The
// text offers 40. The marker in the link list's first word shows whether a 31st address was
// written.
TEST_F(PageDirectoryTest, ADirectoryHoldsOnlyTheNamesThatFitBeforeTheNextCell) {
  // The third directory has room for 30 names before the page link list.
  std::string text;
  for (int i = 0; i < 40; ++i) text += "N" + std::to_string(i) + "\n";
  put_str(kText, text);
  sw(kLinkFirst, 0x11111111);
  guest_call(tamenu_800230d0, {0x80081f80, kText});
  EXPECT_EQ(lw(0x80081f80), 30u);
  EXPECT_EQ(get_str(lw(0x80081f80 + 8 + 4 * 29)), "N29");
  EXPECT_EQ(lw(kLinkFirst), 0x11111111u);
  EXPECT_NE(last_log_line().find("name directory 80081f80"), std::string::npos) << last_log_line();
}

// The second page is asked for, so an index stuck at 0 would unpack the wrong bytes and fail the
// comparison.
TEST_F(PageDirectoryTest, APageIsUnpackedIntoThePageBufferByItsNamesIndex) {
  Bytes a = script(cat({{op("text")}, str("first")})), b = script(cat({{op("text")}, str("second")}));
  plant_pages({{"ONE", a}, {"TWO", b}});
  put_str(kName, "TWO");
  EXPECT_EQ(guest_call(tamenu_80023fc0, {kName}).v0, kPageBuffer);
  EXPECT_EQ(lw(kPageIndex), 1u);
  EXPECT_EQ(get_bytes(kPageBuffer, b.size()), b);
}

// Both refusals still return the page buffer, so callers can interpret the result without a check.
// The index differs: all ones for a name that was not found, the entry's own number for one that
// was found but is too big.
TEST_F(PageDirectoryTest, AnUnknownNameOrAnOversizedEntryGivesAnEmptyPageAndALogLine) {
  std::vector<uint8_t> big(2000, 0x41);
  Bytes small = script(cat({{op("text")}, str("x")}));
  plant_pages({{"SMALL", small}, {"BIG", script(big)}});
  std::vector<uint8_t> pads = get_bytes(0x8009ab6c, 160);
  // A good page is loaded first so that the buffer holds a record at offset 16. The zero expected
  // there later therefore proves that the refusal emptied the page, not that the buffer had never
  // been used.
  put_str(kName, "SMALL");
  guest_call(tamenu_80023fc0, {kName});
  const struct {
    const char* name;
    uint32_t index;
    const char* log;
  } cases[] = {{"NOPE", 0xFFFFFFFF, "page \"NOPE\" is not in the page directory"},
               {"BIG", 1, "page \"BIG\" is 2017 bytes, more than the page buffer's 1048"}};
  for (const auto& c : cases) {
    put_str(kName, c.name);
    EXPECT_EQ(guest_call(tamenu_80023fc0, {kName}).v0, kPageBuffer);
    EXPECT_EQ(lw(kPageIndex), c.index);
    EXPECT_EQ(lbu(kPageBuffer + 16), 0u) << "no records";
    EXPECT_EQ(last_log_line().rfind(c.log, 0), 0u) << last_log_line();
    EXPECT_EQ(get_bytes(0x8009ab6c, 160), pads) << "the pad records after the buffer";
  }
}

// --- Operand readers

using PageOperandTest = PageTest;

// Bit 7 of the first byte selects the two-byte form, and its other seven bits are the high part:
// 0x81 0x02 is 1 x 256 + 2 = 258. The largest length is 0x7FFF, and 0x80 0x00 is a zero that still
// takes two bytes.
TEST_F(PageOperandTest, ALengthIsOneByteOrTwoHighByteFirst) {
  const struct {
    Bytes bytes;
    uint32_t length, used;
  } cases[] = {{{0x05}, 5, 1}, {{0x7f}, 127, 1}, {{0x81, 0x02}, 258, 2}, {{0x80, 0x00}, 0, 2}, {{0xff, 0xff}, 32767, 2}};
  for (const auto& c : cases) {
    put_bytes(kRec, c.bytes.data(), c.bytes.size());
    EXPECT_EQ(guest_call(tamenu_8002ad10, {kRec, kCell16}).v0, kRec + c.used);
    EXPECT_EQ(lhu(kCell16), c.length);
  }
}

// The embedded zero shortens only what a C string reader sees. The reported length stays 258 and
// the returned address is past all 258 bytes, otherwise the next operand would be read from the
// middle of this string.
TEST_F(PageOperandTest, AStringStopsAtItsFirstZeroAndReadingGoesOnAfterItsBytes) {
  Bytes s = {0x81, 0x02};  // 258 bytes
  for (int i = 0; i < 258; ++i) s.push_back(uint8_t('a' + i % 26));
  s[2 + 3] = 0;
  put_bytes(kRec, s.data(), s.size());
  EXPECT_EQ(guest_call(tamenu_800262c4, {kRec, kBuf, kCell16}).v0, kRec + 2 + 258);
  EXPECT_EQ(get_str(kBuf), "abc");
  EXPECT_EQ(lhu(kCell16), 258u);
  EXPECT_EQ(lbu(kBuf + 258), 0u);
}

// The length bytes 0x90 0x00 give 0x10 x 256 = 4096. The buffer keeps 4095 characters and a zero,
// and the reported length is the cut one, yet the returned address skips the full 4096 so that the
// records after it stay aligned.
TEST_F(PageOperandTest, ATextLongerThanItsBufferIsCutAndLogged) {
  Bytes s = {0x90, 0x00};  // 4,096 bytes: one more than the buffer keeps
  s.resize(2 + 4096, 'z');
  put_bytes(kRec, s.data(), s.size());
  sw(kBuf + 4096, 0x5A5A5A5A);
  EXPECT_EQ(guest_call(tamenu_800262c4, {kRec, kBuf, kCell16}).v0, kRec + 2 + 4096);
  EXPECT_EQ(lhu(kCell16), 4095u);
  EXPECT_EQ(lbu(kBuf + 4095), 0u);
  EXPECT_EQ(lw(kBuf + 4096), 0x5A5A5A5Au) << "nothing after the buffer";
  EXPECT_NE(last_log_line().find("4096 bytes cut to its buffer's 4095"), std::string::npos) << last_log_line();
}

// Each routine returns the address of the next record, which is how the interpreter steps through
// a page; a wrong length would make it take operand bytes for opcodes. The lambdas give routines
// with and without a list argument one signature. Opcodes with bit 7 set, 0x86 and 0x88, are
// closing forms and take one byte whatever follows them.
TEST_F(PageOperandTest, RecordLengthsFollowTheirOperands) {
  const struct {
    uint32_t (*fn)(uint32_t, uint32_t);
    Bytes bytes;
    uint32_t length;
  } cases[] = {
      // value lists: counts 1 and 0 read one word16 made of the second count and the byte after it
      {[](uint32_t l, uint32_t r) { return guest_call(tamenu_80025aa0, {l, r}).v0; }, {9, 1, 0, 0xEE}, 4},
      {[](uint32_t l, uint32_t r) { return guest_call(tamenu_80025aa0, {l, r}).v0; }, {9, 0xFF, 0xFE}, 2},
      {[](uint32_t l, uint32_t r) { return guest_call(tamenu_80025aa0, {l, r}).v0; }, {9, 2, 3}, 12},
      {[](uint32_t, uint32_t r) { return guest_call(tamenu_8002573c, {r}).v0; }, {2, 1, 2}, 3},
      {[](uint32_t l, uint32_t r) { return guest_call(tamenu_80025a0c, {l, r}).v0; }, {7, 1, 2}, 3},
      {[](uint32_t, uint32_t r) { return guest_call(tamenu_800259ec, {r}).v0; }, {6, 1}, 2},
      {[](uint32_t, uint32_t r) { return guest_call(tamenu_800259ec, {r}).v0; }, {0x86}, 1},
      {[](uint32_t, uint32_t r) { return guest_call(tamenu_80025984, {r}).v0; }, {13, 3, 9, 2, 'a', 'b'}, 6},
      {[](uint32_t l, uint32_t r) { return guest_call(tamenu_80025a30, {l, r}).v0; }, {8, 3, 1, 'q', 5}, 5},
      {[](uint32_t l, uint32_t r) { return guest_call(tamenu_80025a30, {l, r}).v0; }, {0x88, 3, 1}, 1},
      {[](uint32_t, uint32_t r) { return guest_call(tamenu_80025eac, {r}).v0; }, {12, 7, 1, 2, 1, 'x', 3, 4}, 8},
      {[](uint32_t, uint32_t r) { return guest_call(tamenu_80025f20, {r}).v0; }, {14, 1}, 2},
      {[](uint32_t, uint32_t r) { return guest_call(tamenu_80026220, {r}).v0; }, {20, 1}, 2},
      {[](uint32_t, uint32_t r) { return guest_call(tamenu_80026230, {r}).v0; }, {21, 1}, 2},
  };
  // The routines that take a list get it from the page context, so a list has to be made before
  // the cases run.
  sw(kPageContext + kPcElements, guest_call(tamenu_80025470).v0);
  for (const auto& c : cases) {
    put_bytes(kRec, c.bytes.data(), c.bytes.size());
    EXPECT_EQ(c.fn(lw(kPageContext), kRec), kRec + c.length) << int(c.bytes[0]);
  }
}

// Replaces the routine that makes the rule element with a log, so the tests see the flags, size
// and width that the record routine worked out, before an element is built from them.
class PageRuleTest : public PageTest {
 protected:
  void SetUp() override {
    PageTest::SetUp();
    calls_.add(TA_SLOT(tamenu_8002a76c), "rule");
  }
  // The rule's flags, size and width for the record's operands in a text area of `area`.
  std::array<uint32_t, 3> rule(const Bytes& operands, int16_t area, uint32_t* length = nullptr) {
    // The left edge is 20, not 0, so a width taken from the right edge alone would come out 20 too
    // large.
    sh(kPageContext + kPcLeft, 20);
    sh(kPageContext + kPcRight, uint32_t(20 + area));
    Bytes r = {10};
    r.insert(r.end(), operands.begin(), operands.end());
    put_bytes(kRec, r.data(), r.size());
    uint32_t next = guest_call(tamenu_80025b28, {0x80100800, kRec}).v0;
    if (length) *length = next - kRec;
    auto a = calls_.args.back();
    EXPECT_EQ(a[0], 0x80100800u);
    return {a[1], a[2], a[3]};
  }
  SlotLog calls_;
};

// In the operand byte, bit 0 sets the 0x1000000 flag, bit 1 announces a pixel width, bit 2 a
// percentage and bit 3 a size. Percentages use whole-number division before the multiplication, so
// 80 percent of 50 gives 0 and not 40, and values over 100 are not limited.
TEST_F(PageRuleTest, TheWidthIsTheAreaAPixelCountOrAPercentOfTheArea) {
  uint32_t length = 0;
  EXPECT_EQ(rule({0}, 600, &length), (std::array<uint32_t, 3>{0, 2, 600}));  // full width, default size
  EXPECT_EQ(length, 2u);
  EXPECT_EQ(rule({4, 50, 0}, 600)[2], 300u);  // 50 x (600 / 100)
  EXPECT_EQ(rule({4, 80, 0}, 50)[2], 0u);     // (80 / 100) x 50
  EXPECT_EQ(rule({4, 0xf4, 0x01}, 600)[2], 3000u);  // 500: (500 / 100) x 600
  EXPECT_EQ(rule({2, 77, 0}, 600)[2], 77u);
  EXPECT_EQ(rule({1}, 600)[0], 0x1000000u);
  EXPECT_EQ(rule({9, 7, 0}, 600), (std::array<uint32_t, 3>{0x1000000, 7, 600}));
  // Bits 1 and 2: one word16, the pixels.
  EXPECT_EQ(rule({6, 33, 0, 0xAA}, 600, &length)[2], 33u);
  EXPECT_EQ(length, 4u);
  EXPECT_EQ(rule({2, 0xff, 0xff}, 600)[2], 0xFFFFFFFFu) << "int16 -1, sign-extended";
}

// --- The interpreter

using PageInterpreterTest = PageTest;

// The pages are shown one after another without a reset, so each listing also shows that nothing
// of the page before is left in the lists.
TEST_F(PageInterpreterTest, ModelPagesAreListedAsTheModelListsThem) {
  std::vector<std::pair<std::string, Bytes>> all;
  for (const ModelPage& p : kModelPages) all.push_back({p.name, Bytes(p.bytes, p.bytes + p.size)});
  plant_pages(all);
  for (const ModelPage& p : kModelPages) {
    show(p.name);
    EXPECT_EQ(listing(), Lines(p.listing, p.listing + p.lines)) << p.name;
  }
}

// The character is the record byte plus 8 with 0x8000 set: 0x4a gives 0x8052 and 0x7f gives
// 0x8087. Bit 7 does not mark a closing form here, as 0x80 and 0xce show. Only the first four
// lines are compared because the colours line follows them.
TEST_F(PageInterpreterTest, CharacterRecordsAreTheirOwnByte) {
  plant_pages({{"P", script({0x80, 0xce, 0x4a, 0x7f})}});
  show("P");
  Lines l = listing();
  EXPECT_EQ(Lines(l.begin(), l.begin() + 4), (Lines{"char 0x8088", "char 0x80d6", "char 0x8052", "char 0x8087"}));
}

// The cells are first given values that differ from the expected ones, so each check proves a
// write. The one line left in the listing is the colours line.
TEST_F(PageInterpreterTest, AnEmptyScriptStillRunsThePostPasses) {
  plant_pages({{"E", script({})}});
  SlotLog calls;
  calls.add(TA_SLOT(tamenu_80018300), "links resolved");
  sb(kPageTimerOn, 1);
  sh(kPageTimerStart, 90);
  sb(kPageTimerFired, 1);
  sb(kPageTimerFired2, 1);
  sh(kPageId, kTitlePageId);
  sh(kScreenRecord + kScreenIdleFrames, 500);
  sw(kInputHoldOff, 0);
  show("E");
  EXPECT_EQ(listing().size(), 1u) << "no elements, links or maps";
  EXPECT_EQ(calls.log, (Lines{"links resolved"}));
  EXPECT_EQ(lbu(kPageTimerFired), 0u);
  EXPECT_EQ(lbu(kPageTimerFired2), 0u);
  EXPECT_EQ(lhu(kScreenRecord + kScreenTimer), 90u);
  EXPECT_EQ(lhu(kScreenRecord + kScreenIdleFrames), 0u);
  EXPECT_EQ(lw(kInputHoldOff), 4u);
  EXPECT_EQ(lbu(kBackgroundTimed), 1u);
  EXPECT_EQ(g_page_stand_ins.closing_frames, 1);
}

// Neither the page context nor the input hold-off may change: without a name the routine returns
// after the closing frames, before a list is made.
TEST_F(PageInterpreterTest, AZeroNameOnlyWaitsTheTwoFrames) {
  sw(kInputHoldOff, 0);
  guest_call(tamenu_8001bd48, {0});
  EXPECT_EQ(g_page_stand_ins.closing_frames, 1);
  EXPECT_EQ(lw(kPageContext), 0u);
  EXPECT_EQ(lw(kInputHoldOff), 0u);
}

// Page 7 is the case that frees nothing. From page 53 on, the table is indexed by page minus 53,
// so its four words serve pages 53 to 56. Page 1 lies below that range and 111 far above it; both
// free the lists and make none.
TEST_F(PageInterpreterTest, TheCarTradePageKeepsTheCarListsAndDealerPagesMakeTheirs) {
  plant_pages({{"E", script({})}});
  // A synthetic dealer-page table: 53 maker t kind 1, 54 maker c kind 3, 55 the used cars, 56 nothing.
  sw(kDealerTable, 0x80011dc4);
  sw(kDealerTable + 4, 0x80011e68);
  sw(kDealerTable + 8, 0x80011e7c);
  sw(kDealerTable + 12, 0x80011e88);
  const struct {
    uint16_t page;
    int frees;
    std::vector<std::pair<uint32_t, uint32_t>> lists;
  } cases[] = {{7, 0, {}}, {1, 1, {}}, {53, 1, {{'t', 1}}}, {54, 1, {{'c', 3}}}, {55, 1, {{'g', 2}}},
               {56, 1, {}}, {111, 1, {}}};
  for (const auto& c : cases) {
    g_page_stand_ins.car_list_frees = 0;
    g_page_stand_ins.dealer_lists.clear();
    sh(kPageId, c.page);
    show("E");
    EXPECT_EQ(g_page_stand_ins.car_list_frees, c.frees) << c.page;
    EXPECT_EQ(g_page_stand_ins.dealer_lists, c.lists) << c.page;
  }
}

// The first caption's text goes into the table record. The second caption is never closed, but the
// end of the table is enough for the next text to become an element again. The 0x400 in the page
// flags is what remains of the open caption.
TEST_F(PageInterpreterTest, TextsInAnOpenCaptionMakeNoElement) {
  plant_pages({{"P", script(cat({{op("table"), 0, op("caption"), 1, op("text")}, str("in"),
                                  {end("caption"), op("caption"), 1, end("table"), op("text")},
                                  str("only 0x400")}))}});
  show("P");
  EXPECT_EQ(listing(), (Lines{"table 0x0 1 4 2 0 most 0 rows 0 caption \"in\"", "text 10 \"only 0x400\"",
                              "colours 0x800000 0x808080 0x0 0x0 0x80 0x800080 flags 0x400"}));
}

TEST_F(PageInterpreterTest, TextsKeepTheirOwnCopiesOnceTheInterpreterReturns) {
  plant_pages({{"P", script(cat({{op("text")}, str("AB"), {op("text")}, str("C")}))}});
  show("P");
  // Overwrites the stack area the interpreter has just used. A text element that still pointed at
  // the interpreter's own string buffer would now list 0xEE bytes instead of its letters.
  for (uint32_t a = kKitSp - 0x2000; a < kKitSp; a += 4) sw(a, 0xEEEEEEEE);  // the dead stack
  Lines l = listing();
  EXPECT_EQ(Lines(l.begin(), l.begin() + 2), (Lines{"text 2 \"AB\"", "text 1 \"C\""}));
  uint32_t text = lw(lw(lw(kPageContext)));  // the first node's element
  EXPECT_EQ(lw(text + kTextAddress), text + kElemTextBytes) << "the text follows its element";
}

// Opcode 5 uses table entry 4, which is why the changed word is at 4 * 4. The exit check runs in a
// child process, so the stop does not end the other tests.
TEST_F(PageInterpreterTest, AnUnknownTableWordStopsNamingIt) {
  plant_pages({{"P", script({5})}});
  sw(kOpcodeTable + 4 * 4, 0x8001beee);
  EXPECT_EXIT(show("P"), ::testing::ExitedWithCode(1), "8001beee");
}

// Page 53 takes the first table word. It is 4 above a known target, so a near match must not be
// accepted.
TEST_F(PageInterpreterTest, AnUnknownDealerTableWordStopsNamingIt) {
  sw(kDealerTable, 0x80011dc8);
  EXPECT_EXIT(guest_call(tamenu_80011d94, {53}), ::testing::ExitedWithCode(1), "80011dc8");
}

// Only the low byte counts, and it is sign-extended: 0x1ff becomes 0xff, which is -1, and 0x80
// becomes -128. 0x74 has bit 7 clear and passes unchanged.
TEST_F(PageInterpreterTest, TheDealerListRoutineCutsItsArgumentsToSignedBytes) {
  guest_call(tamenu_800173ac, {0x1ff, 0x80});
  guest_call(tamenu_80017298, {0x74, 3});
  EXPECT_EQ(g_page_stand_ins.dealer_lists,
            (std::vector<std::pair<uint32_t, uint32_t>>{{0xFFFFFFFF, 0xFFFFFF80}, {0x74, 3}}));
}

// --- Record routines

class PageRecordTest : public PageTest {
 protected:
  // Shows a one-page archive made of the records and returns its listing without the final colours
  // line, so tests compare elements only.
  Lines page(const Bytes& records) {
    plant_pages({{"P", script(records)}});
    show("P");
    Lines l = listing();
    l.pop_back();  // the colours
    return l;
  }
};

// Operand bits 0 and 1 supply the 5 and the 7; the third value keeps its default of 2. The cells
// before the first row record form row one and the two row records open two more, so there are 3
// rows, the last one empty. The widest row has 2 cells.
TEST_F(PageRecordTest, TablesCellsHeaderCellsAndRows) {
  EXPECT_EQ(page(cat({{op("table"), 3, 5, 0, 7, 0, op("header"), 0, op("text")}, str("h"),
                      {end("header"), op("cell"), 0, end("cell"), op("row"), 0, op("cell"), 0,
                       end("cell"), op("row"), 3, 1, 2, end("table")}})),
            (Lines{"table 0x800 5 7 2 0 most 2 rows 3 caption \"\"", "  cell 0x8000 0 0 0 0x0", "    text 1 \"h\"",
                   "  cell 0x0 0 0 0 0x0", "  cell 0x0 0 0 0 0x0"}));
}

// The three tables give bit 0 with a zero, no bit 0, and bit 0 with a 1. Only the last gets flag
// 0x800. The middle one shows the default of 9 as its value and still has no border flag.
TEST_F(PageRecordTest, OnlyANonZeroBitZeroValueGivesTheBorder) {
  sh(kDefaultTableValues, 9);  // a default of its own never does
  EXPECT_EQ(page({op("table"), 1, 0, 0, end("table"), op("table"), 0, end("table"), op("table"), 1,
                  1, 0, end("table")}),
            (Lines{"table 0x0 0 4 2 0 most 0 rows 0 caption \"\"", "table 0x0 9 4 2 0 most 0 rows 0 caption \"\"",
                   "table 0x800 1 4 2 0 most 0 rows 0 caption \"\""}));
}

TEST_F(PageRecordTest, CaptionSixIsBelowTheTable) {
  EXPECT_EQ(page({op("table"), 0, op("caption"), 6, end("caption"), end("table"), op("table"), 0,
                  op("caption"), 5, end("caption"), end("table")}),
            (Lines{"table 0x20 1 4 2 0 most 0 rows 0 caption \"\"", "table 0x0 1 4 2 0 most 0 rows 0 caption \"\""}));
}

// The code is the byte after the picture's name. Codes 0 and 6 give the same flag, 0x20, and codes
// 1 and 2 share 0x8, so seven codes lead to five different flags.
TEST_F(PageRecordTest, AlignmentCodesOfPictures) {
  Bytes records;
  for (uint8_t code = 0; code <= 6; ++code) records = cat({records, {op("picture"), 2, 0}, str("P"), {code}});
  EXPECT_EQ(page(records),
            (Lines{"picture 0x20 \"P\" \"\" 0x0", "picture 0x8 \"P\" \"\" 0x0", "picture 0x8 \"P\" \"\" 0x0",
                   "picture 0x80 \"P\" \"\" 0x0", "picture 0x10 \"P\" \"\" 0x0", "picture 0x40 \"P\" \"\" 0x0",
                   "picture 0x20 \"P\" \"\" 0x0"}));
}

// The values 1 and 0xff are still read as operands but leave no element, so the listing holds a
// single character.
TEST_F(PageRecordTest, OnlyABreakOfZeroMakesTheLineBreakCharacter) {
  EXPECT_EQ(page({op("break"), 0, op("break"), 1, op("break"), 0xff}), (Lines{"char 0x8016"}));
}

TEST_F(PageRecordTest, RecordsNeedingATableOnAPageWithoutOneAreSkippedAndLogged) {
  // The page before leaves its table and cell current; this page must not reach them.
  plant_pages({{"T", script({op("table"), 0, op("cell"), 0})},
               {"P", script({op("row"), 0, end("cell"), op("caption"), 6, end("table")})}});
  show("T");
  show("P");
  // A lone colours line shows that none of the four records made an element. The row and the
  // closing records would otherwise have changed the table left by page T.
  EXPECT_EQ(listing(), (Lines{"colours 0x800000 0x808080 0x0 0x0 0x80 0x800080 flags 0x0"}));
  EXPECT_NE(last_log_line().find("without a table, skipped"), std::string::npos) << last_log_line();
}

// --- Links and maps

using PageLinkTest = PageTest;

// The first three characters of the link's text are dropped and the rest becomes the back page's
// name. The coordinates are read to get past them, but neither a link nor a map area is made.
TEST_F(PageLinkTest, ABackPageLinkNamesThePageAndMakesNoNode) {
  plant_pages({{"P", script(cat({{op("map")}, str("M"), {op("link"), 1, 4, 0, 1, 0, 2, 0, 3, 0, 4, 0},
                                  str("BPxSHOP_FRONT")}))}});
  show("P");
  EXPECT_EQ(get_str(kBackPageName), "SHOP_FRONT");
  EXPECT_EQ(lbu(kBackPageSet), 1u);
  EXPECT_EQ(lw(kLinkFirst), 0u);
  EXPECT_EQ(lw(lw(kPageContext + kPcMapFirst) + kMapAreaFirst), 0u);
}

// Links hold a corner and a size, areas keep the record's geometry. The rectangle 10,20 to 110,60
// is a link of 100 x 40. The circle at 100,80 with radius 20 is a link at 80,60 of 40 x 40, while
// its area lists the radius and then the centre. Areas join the map opened last, and PLACE makes
// an area but no link.
TEST_F(PageLinkTest, RectanglesCirclesAndAreaOnlyLinks) {
  plant_pages({{"P", script(cat({{op("map")}, str("M1"), {op("link"), 1, 3, 0, 10, 0, 20, 0, 110, 0, 60, 0},
                                  str("NEXT"), {op("link"), 2, 3, 0, 100, 0, 80, 0, 20, 0}, str("CAR"),
                                  {op("map")}, str("M2"), {op("link"), 1, 3, 0, 1, 0, 2, 0, 3, 0, 4, 0},
                                  str("PLACE"), {op("link"), 3, 3, 0}, str("BUY")}))}});
  for (uint32_t a = kKitSp - 0x3000; a < kKitSp - 0x100; a += 4) sw(a, 0xEEEEEEEE);  // no slot takes these
  show("P");
  Lines l = listing();
  l.pop_back();
  EXPECT_EQ(l, (Lines{"link 3 10 20 100 40", "link 11 80 60 40 40", "link 14 0 0 0 0", "map \"M1\"",
                      "  area \"area_a\" 1 10 20 110 60", "  area \"area_b\" 2 20 0 100 80", "map \"M2\"",
                      "  area \"PLACE\" 1 1 2 3 4", "  area \"area_a\" 3 0 0 0 0"}));
}

// The link node is still made, with the size 5 - 1 = 4 each way; only the area is left out, and
// the log says so.
TEST_F(PageLinkTest, ALinkNeedingAnAreaOnAPageWithoutAMapMakesNone) {
  plant_pages({{"P", script(cat({{op("link"), 1, 3, 0, 1, 0, 1, 0, 5, 0, 5, 0}, str("NEXT")}))}});
  show("P");
  EXPECT_EQ(listing()[0], "link 3 1 1 4 4");
  EXPECT_NE(last_log_line().find("has no map"), std::string::npos) << last_log_line();
}

// The field holds 31 characters and a zero. The map's empty area list and its place as the last
// map show that the long name did not disturb the rest of the record.
TEST_F(PageLinkTest, AMapNameIsCutToItsField) {
  std::string name(40, 'm');
  guest_call(tamenu_80025470);
  put_str(kName, name);
  guest_call(tamenu_8002acb8, {kName});
  uint32_t map = lw(kPageContext + kPcMapFirst);
  EXPECT_EQ(get_str(map + kMapName), std::string(31, 'm'));
  EXPECT_EQ(lw(map + kMapAreaFirst), 0u);
  EXPECT_EQ(lw(kPageContext + kPcMapLast), map);
}

// --- Releases and the teardown

using PageReleaseTest = PageTest;

// The last and current pointers are given stale values while the lists themselves are empty. The
// releases must clear them without passing anything to the free routine, or the next page would
// append to a node that does not exist.
TEST_F(PageReleaseTest, EmptyListsAreOnlyReset) {
  sw(kPageContext + kPcBoxLast, 0x80100000);
  sw(kPageContext + kPcMapLast, 0x80100000);
  sw(kLinkCurrent, 0x80100000);
  SlotLog calls;
  calls.add(TA_SLOT(tamenu_8004530c), "free");
  guest_call(tamenu_800239d0);
  guest_call(tamenu_80025410);
  guest_call(tamenu_80018450);
  guest_call(tamenu_80023974);  // no element list at all
  EXPECT_TRUE(calls.log.empty());
  EXPECT_EQ(lw(kPageContext + kPcBoxLast), 0u);
  EXPECT_EQ(lw(kPageContext + kPcMapLast), 0u);
  EXPECT_EQ(lw(kLinkCurrent), 0u);
}

// Three links cover the cases: no record, a record beginning with 4, and one beginning with 3.
// Only the last record is released, and before its link, since the link holds the record's
// address.
TEST_F(PageReleaseTest, ALinksOwnRecordGoesWithItOnlyWhenItBeginsWithThree) {
  const uint32_t l1 = 0x80100000, l2 = 0x80100020, l3 = 0x80100040, r3 = 0x80100080, r4 = 0x801000a0;
  sw(r3, 3);
  sw(r4, 4);
  sw(l1 + kLinkValue, 0), sw(l1 + kLinkNext, l2);
  sw(l2 + kLinkValue, r4), sw(l2 + kLinkNext, l3);
  sw(l3 + kLinkValue, r3), sw(l3 + kLinkNext, 0);
  sw(kLinkFirst, l1), sw(kLinkLast, l3);
  SlotLog calls;
  calls.add(TA_SLOT(tamenu_8004530c), "free");
  calls.add(TA_SLOT(tamenu_8001a888), "record");
  guest_call(tamenu_80018450);
  EXPECT_EQ(SlotLog::calls(), (std::vector<SlotLog::Call>{{"free", l1, 0}, {"free", l2, 0}, {"record", r3, 0},
                                                           {"free", l3, 0}}));
  EXPECT_EQ(lw(kLinkFirst), 0u);
}

// Repeated page changes would add up even a small leak. One block that is free means every
// allocation was returned and the neighbouring free blocks were joined again.
TEST_F(PageReleaseTest, PageChangesAndTheTeardownLeaveTheHeapOneFreeBlock) {
  std::vector<std::pair<std::string, Bytes>> all;
  for (const ModelPage& p : kModelPages)
    if (std::string(p.name) != "FLOWBAD")  // its cell of no table is never released, as the game's
      all.push_back({p.name, Bytes(p.bytes, p.bytes + p.size)});
  plant_pages(all);
  for (int round = 0; round < 3; ++round)
    for (const auto& p : all) show(p.first);
  show("EVERY");
  // Makes sure the page really held allocations, so that the single free block afterwards means
  // something.
  EXPECT_GT(heap_blocks().first, 10);
  guest_call(tamenu_80017958);
  guest_call(tamenu_80018450);
  EXPECT_EQ(heap_blocks(), (std::pair<int, int>{1, 1}));
}

TEST_F(PageReleaseTest, TheTeardownWithNothingOnThePageFreesOnlyTheListRecord) {
  uint32_t list = guest_call(tamenu_80025470).v0;
  sw(kPageContext, list);
  SlotLog calls;
  calls.add(TA_SLOT(tamenu_8004530c), "free");
  guest_call(tamenu_80017958);
  EXPECT_EQ(SlotLog::calls(), (std::vector<SlotLog::Call>{{"free", list, 0}}));
  EXPECT_EQ(lw(kPageContext), list) << "the context keeps the address";
  // The teardown leaves the freed list's address in the context, so it is zeroed here to stand for
  // a page never made. The log must not grow beyond its one entry.
  sw(kPageContext, 0);
  guest_call(tamenu_80017958);  // no page ever made: nothing to free
  EXPECT_EQ(calls.log.size(), 1u);
}

TEST_F(PageReleaseTest, TheSmallRoutines) {
  sw(kPageContextStarted, 7);
  guest_call(tamenu_80017b40);
  EXPECT_EQ(lw(kPageContextStarted), 0u);
  sb(kBackPageSet, 1);
  guest_call(tamenu_80024adc);
  EXPECT_EQ(lbu(kBackPageSet), 0u);
  EXPECT_EQ(guest_call(tamenu_800185f0).v0, 0u);
  EXPECT_EQ(guest_call(tamenu_800185f8).v0, 0u);
  sb(kBackgroundShown, 1);
  // The argument is stored as a byte, so 0x1ff reads back as 0xff, and the shown flag is cleared
  // with it.
  guest_call(tamenu_80024fa0, {0x1ff});
  EXPECT_EQ(lbu(kBackgroundShown), 0u);
  EXPECT_EQ(lbu(kBackgroundTimed), 0xffu);
  SlotLog calls;
  calls.add(TA_SLOT(tamenu_80012150), "music");
  guest_call(tamenu_80012504, {12});
  EXPECT_EQ(SlotLog::calls(), (std::vector<SlotLog::Call>{{"music", 12, 0}}));
}

// The flags and row cells start as all ones so that clearing them is visible. Each position is a
// pair of halfwords read as one word: left 10 in the low half and right 630 in the high half. The
// pen pair must keep its 5 and 7.
TEST_F(PageReleaseTest, TheDefaultsLeaveThePenAndSetTheTextAreaAndColours) {
  sw(kPageContext + kPcPenX, 0x00070005);
  sw(kPageContext + kPcFlags, 0xffffffff);
  sw(kPageContext + kPcRowCells, 0xffffffff);
  guest_call(tamenu_80024c70);
  EXPECT_EQ(lw(kPageContext + kPcPenX), 0x00070005u);
  EXPECT_EQ(lw(kPageContext + kPcFlags), 0u);
  EXPECT_EQ(lw(kPageContext + kPcRowCells), 0u);
  EXPECT_EQ(lw(kPageContext + kPcLeft), 10u | 630u << 16);
  EXPECT_EQ(lw(kPageContext + kPcTop), 42u | 470u << 16);
  EXPECT_EQ(lw(kPageContext + kPcBackColour), 0x808080u);
  EXPECT_EQ(lw(kPageContext + kPcLinkColour), 0x800000u);
}

// --- Bad data

class PageBadDataTest : public PageTest {
 protected:
  // Guest memory changed outside the heap, the page cells and the stack.
  std::vector<uint32_t> changed_outside(const std::vector<uint8_t>& before) const {
    std::vector<uint32_t> out;
    for (uint32_t a = 0; a < 0x200000; ++a) {
      uint32_t k = 0x80000000 | a;
      bool allowed = (k >= kPageHeap && k < kPageHeap + kPageHeapBytes) ||
                     (k >= kPageContext && k < kPageContext + kPageContextBytes) ||
                     (k >= kPageBuffer && k < kPageBuffer + kPageBufferBytes) || (k >= kKitSp - 0x4000 && k < kKitSp) ||
                     (k >= kLinkFirst && k < kLinkFirst + 12) || k == kPageIndex || k == kPageIndex + 1 ||
                     k == kPageIndex + 2 || k == kPageIndex + 3 || k == kBackgroundTimed || k == kBackgroundShown ||
                     k == kPageTimerFired || (k >= kInputHoldOff && k < kInputHoldOff + 4) || k == kBackPageSet ||
                     (k >= 0x8010f000 && k < 0x8010f100);
      if (!allowed && g_ram[a] != before[a]) out.push_back(k);
    }
    return out;
  }
};

TEST_F(PageBadDataTest, AnOversizedPageAndALongStringAreRefusedOrCutAndLogged) {
  // The name is cut twice: the reader keeps 63 of its 100 characters and the element's field 31 of
  // those. The second string, "ok", follows directly and still reads correctly only if the reader
  // skipped all 100 bytes.
  Bytes long_name = {op("namepair"), 3, 100};
  long_name.resize(3 + 100, 'n');
  long_name.push_back(2), long_name.push_back('o'), long_name.push_back('k');
  plant_pages({{"BIG", script(Bytes(2000, 0x4b))}, {"LONG", script(long_name)}});
  // Taken after the pages are planted, so that the archive and directory writes do not count as
  // changes.
  std::vector<uint8_t> before(g_ram, g_ram + 0x200000);
  show("BIG");
  EXPECT_NE(read_file("tarecomp.log").find("page \"BIG\" is 2017 bytes"), std::string::npos);
  EXPECT_EQ(listing().size(), 1u) << "nothing but the colours";
  show("LONG");
  EXPECT_NE(read_file("tarecomp.log").find("a string of 100 bytes cut to its buffer's 63"), std::string::npos);
  EXPECT_EQ(listing()[0], "named \"ok\" \"" + std::string(31, 'n') + "\" 0");
  EXPECT_EQ(changed_outside(before), std::vector<uint32_t>{});
}

// Fifty texts of 16 characters need more than the 0x800-byte heap. The listing must hold the
// elements made before the room ran out, more than 3 lines but fewer than 50, and still be
// readable to its end.
TEST_F(PageBadDataTest, AFailedAllocationEndsThePagesRecords) {
  Bytes records;
  for (int i = 0; i < 50; ++i) records = cat({records, {op("text")}, str("0123456789abcdef")});
  plant_pages({{"P", script(records)}});
  // A heap too small for the page: its block is all there is.
  guest_call(tamenu_8004522c, {kPageHeap, 0x800});
  std::vector<uint8_t> before(g_ram, g_ram + 0x200000);
  show("P");
  EXPECT_NE(read_file("tarecomp.log").find("page: no heap room for"), std::string::npos);
  size_t n = listing().size();
  EXPECT_GT(n, 3u);
  EXPECT_LT(n, 50u);
  EXPECT_EQ(changed_outside(before), std::vector<uint32_t>{});
  // With no room for even the element list, no record runs.
  guest_call(tamenu_8004522c, {kPageHeap, 0x10});
  // The heap has just been made anew over the old page's blocks, so the old list address is
  // dropped; otherwise the next page change would release blocks that are no longer there. It must
  // still be zero afterwards.
  sw(kPageContext, 0);
  before.assign(g_ram, g_ram + 0x200000);
  show("P");
  EXPECT_EQ(lw(kPageContext), 0u);
  EXPECT_EQ(changed_outside(before), std::vector<uint32_t>{});
}

}  // namespace
