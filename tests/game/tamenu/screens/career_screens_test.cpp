// The career's page navigation: the page openers on a synthetic page table
// and code table, the page switch's music and special screens, the initial
// screen handler with its title time-out, the link-name hub on synthetic
// special names, the first page chosen through a synthetic first-page table,
// the status line and the small routines. tamenu's string compares, the
// career state's queries and the name-list item look-up are the real ones;
// the screens, sound, interpreter and drawing stand in.
#include "career_screens_test.routines.h"
#include "game/tamenu/tamenu_data.h"
#include "tests/game/common/slot_log.h"
#include "tests/game/tamenu/tamenu_kit.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

namespace {

using Names = std::vector<std::string>;
using Call = SlotLog::Call;
using Calls = std::vector<Call>;

// The page cells.
constexpr uint32_t kPrev = 0x800a7850, kMaker = 0x800a7852, kId = 0x800a7854, kCode = 0x800a7856;
// The handler cell is a word holding the address of the routine that takes the messages; the idle
// cell is a halfword counting frames on the title. Tests that look for a change of handler first
// put 0x8001fda4 here, the initial handler's own address.
constexpr uint32_t kHandler = 0x800a7844, kIdle = 0x800a7842;
// The page switch and the first-page routine both write 0 or 1 to the first cell. On page 19 the
// second decides which: a value of 1 gives 0, the other values tried give 1.
constexpr uint32_t kFlagB = 0x80058225, kFlagByte3 = 0x8009f95f;
constexpr uint32_t kDay = 0x8009b8f8, kMoney = 0x8009b8f4, kCar = 0x8009b908, kCount = 0x8009b90a;
// Garage records lie 96 bytes apart from here, so slot 2 starts at base + 192. The halfword at
// kCount says how many of them are valid.
constexpr uint32_t kGarage = 0x8009ba9c;
constexpr uint32_t kChosen = 0x800a7aec, kResult = 0x800a249c, kExit = 0x80056cf8;
constexpr uint32_t kBackName = 0x8009ac0c, kBackSet = 0x80058d2c;
// The list pick's cells: the handler it replaced, a byte set to 1 when it opens, and its mode.
// They are checked together, because a pick that opened without the old handler's address would
// have nothing to go back to.
constexpr uint32_t kPickReturn = 0x8008201c, kPickActive = 0x800584e9, kPickMode = 0x800584ea;

// The synthetic page table and where the tests keep its names.
constexpr uint32_t kTable = 0x80056d9c, kCodeTable = 0x8005371c, kFirstTable = 0x80054e0c;
// Names of the synthetic page table go here, one every 32 bytes, apart from the table that points
// to them.
constexpr uint32_t kTexts = 0x80109000;
// The message block handed to a handler: the kind at +0, a word at +4 and the buttons at +12.
constexpr uint32_t kInput = 0x80108000;

class CareerScreensTest : public TamenuCareerTest {
 protected:
  bool watches_taos_cells() const override { return false; }
  void SetUp() override {
    TamenuCareerTest::SetUp();
    sw(kTable + 4, 0xFFFF0000);  // an empty table: the end marker first
    sw(kTable, 0);
  }
  // The page table's entries: name, id, code, maker; the end marker after.
  struct Page {
    // The id is signed because -1 (0xFFFF in the cell) closes the table; no real entry may use it.
    // Code and maker are single bytes, so they must stay within 0 to 255.
    std::string name;
    int16_t id;
    uint8_t code, maker;
  };
  // Lays out 8 bytes per page: name address at +0, id at +4, code at +6, maker at +7. Names are
  // limited to 31 characters, since the next one starts 32 bytes on. A second call replaces the
  // first: entries beyond the new list may still hold old data, but they lie behind the new end
  // marker.
  void put_pages(const std::vector<Page>& pages) {
    uint32_t text = kTexts;
    for (size_t i = 0; i < pages.size(); ++i) {
      uint32_t at = kTable + 8 * uint32_t(i);
      put_str(text, pages[i].name);
      sw(at, text);
      sh(at + 4, uint16_t(pages[i].id));
      sb(at + 6, pages[i].code);
      sb(at + 7, pages[i].maker);
      text += 32;
    }
    // The marker takes the slot after the last page; with an empty list it lands on entry 0 and so
    // hides a table planted earlier.
    uint32_t end = kTable + 8 * uint32_t(pages.size());
    sw(end, 0);
    sh(end + 4, 0xFFFF);
  }
  // Gives the address of a name and not its text, because the look-ups return the table's own
  // pointer. Entry 3 is at 0x80109000 + 96 = 0x80109060.
  uint32_t page_name(size_t i) const { return kTexts + 32 * uint32_t(i); }
  // The order of the arguments is the order of the cells in memory, four halfwords from 0x800a7850
  // on; cells() reads them back in the same order, so a whole set can be compared at once.
  void page_cells(uint16_t prev, uint16_t maker, uint16_t id, uint16_t code) {
    sh(kPrev, prev), sh(kMaker, maker), sh(kId, id), sh(kCode, code);
  }
  std::array<uint32_t, 4> cells() const { return {lhu(kPrev), lhu(kMaker), lhu(kId), lhu(kCode)}; }
  SlotLog calls_;
};

// --- The page openers

constexpr uint32_t kNamedPages[] = {0x80053470, 0x80053484, 0x80053498, 0x800534ac,
                                    0x800534bc, 0x800534cc, 0x800534dc, 0x800534ec,
                                    0x80053500, 0x80053514, 0x8005352c, 0x80053540};

// Plants the fixed names the opener compares against and a table with an entry for each edge: N4
// is also a fixed name, ZERO has id 0 with bytes of its own, and FAR's id 111 is past the range of
// the code table.
class CareerOpenersTest : public CareerScreensTest {
 protected:
  void SetUp() override {
    CareerScreensTest::SetUp();
    put_str(0x80053454, "TITLE");
    put_str(0x80053460, "IDLE");
    put_str(0x800a7794, "SAVED");
    // The closest two of these addresses are 16 bytes apart, so a replacement text must keep to 15
    // characters or it runs into the next name.
    for (size_t i = 0; i < std::size(kNamedPages); ++i)
      put_str(kNamedPages[i], "N" + std::to_string(i));
    put_pages({{"SHOP", 25, 25, 3},
               {"N4", 77, 9, 9},
               {"ZERO", 0, 41, 42},
               {"GARAGE", 49, 57, 1},
               {"FAR", 111, 2, 7}});
  }
  // Copies the name to an address that neither the table nor the fixed names use, so that a match
  // can come from the text alone and not from equal pointers.
  uint32_t id_of(const std::string& name) {
    put_str(0x8010a000, name);
    return guest_call(tamenu_80015ba8, {0x8010a000}).v0;
  }
};

// A null name address returns before any cell is written; the four values 1 to 4 would show which
// one had been touched.
TEST_F(CareerOpenersTest, NoNameGives664AndChangesNoCell) {
  page_cells(1, 2, 3, 4);
  EXPECT_EQ(guest_call(tamenu_80015ba8, {0}).v0, 664u);
  EXPECT_EQ(cells(), (std::array<uint32_t, 4>{1, 2, 3, 4}));
}

// The old id moves to the previous cell before the new one is stored: from id 12 the cells become
// previous 12, maker 1, id 49, code 57. Opening GARAGE again then gives previous 49 as well, so a
// repeated page does lose the page before it.
TEST_F(CareerOpenersTest, ANameBecomesTheCurrentPageWithItsCodeAndMaker) {
  page_cells(7, 0, 12, 0);
  EXPECT_EQ(id_of("GARAGE"), 49u);
  EXPECT_EQ(cells(), (std::array<uint32_t, 4>{12, 1, 49, 57}));
  // the notice takes the old id also when the new one equals it
  EXPECT_EQ(id_of("GARAGE"), 49u);
  EXPECT_EQ(lhu(kPrev), 49u);
}

// The fixed names are tried first: N4 stands in the table with id 77 and still gives 658. Code and
// maker are then looked up by the resulting id, so N4's table code 9 does not show up either.
TEST_F(CareerOpenersTest, TheFixedNamesComeBeforeTheTable) {
  struct Case {
    std::string name;
    uint32_t id;
  } cases[] = {{"TITLE", 655}, {"IDLE", 656}, {"SAVED", 657},
               {"N0", 658},    {"N4", 658},   {"N11", 658}};
  for (const Case& c : cases) {
    // Put back for each case, because the call before it left its own result here and the previous
    // cell is checked against 5.
    sh(kId, 5);
    EXPECT_EQ(id_of(c.name), c.id) << c.name;
    EXPECT_EQ(lhu(kPrev), 5u);
    EXPECT_EQ(lhu(kId), c.id);
    EXPECT_EQ(lhu(kCode), 0u) << c.name;  // none of them is in the table
  }
}

TEST_F(CareerOpenersTest, EveryOneOfTheTwelveNamesIs658EvenWhenTheTableHasIt) {
  // The page table lists all twelve under ids of their own (100 + i).
  std::vector<Page> pages;
  // Codes and makers run from 1 to 12, none of them 0. A 0 in the cells therefore shows that the
  // bytes were looked up by id 658, and not taken from the entry with the matching name.
  for (size_t i = 0; i < std::size(kNamedPages); ++i)
    pages.push_back({"N" + std::to_string(i), int16_t(100 + i), uint8_t(i + 1), uint8_t(i + 1)});
  put_pages(pages);
  for (size_t i = 0; i < std::size(kNamedPages); ++i) {
    sh(kId, 5);
    EXPECT_EQ(id_of("N" + std::to_string(i)), 658u) << i;
    EXPECT_EQ(lhu(kPrev), 5u) << i;
    EXPECT_EQ(lhu(kCode), 0u) << i;  // id 658 is not in the table
    EXPECT_EQ(lhu(kMaker), 0u) << i;
  }
  // A name the table has that is not one of the twelve keeps its own id.
  put_str(0x80053540, "OTHER");
  // With its fixed text replaced, N11 is an ordinary table name: entry 11 gives id 100 + 11 = 111
  // and code 11 + 1 = 12.
  EXPECT_EQ(id_of("N11"), 111u);
  EXPECT_EQ(lhu(kCode), 12u);
}

// A failed search still changes the current page. The id becomes 0, and 0 is then looked up like
// another id: ZERO's entry supplies code 41 and maker 42, while with an empty table both the id
// and the code are 0.
TEST_F(CareerOpenersTest, AnUnknownNameGivesIdZeroWithIdZerosBytes) {
  sh(kId, 25);
  EXPECT_EQ(id_of("NOWHERE"), 0u);
  EXPECT_EQ(cells(), (std::array<uint32_t, 4>{25, 42, 0, 41}));
  put_pages({});
  EXPECT_EQ(id_of("SHOP"), 0u);
  EXPECT_EQ(lhu(kCode), 0u);
}

TEST_F(CareerOpenersTest, AnIdsNameCodeAndMakerFromTheTable) {
  EXPECT_EQ(guest_call(tamenu_80015ac0, {111}).v0, page_name(4));
  EXPECT_EQ(guest_call(tamenu_80015ac0, {112}).v0, 0u);
  // As a halfword this id equals the end marker's, so the search has to stop at the marker before
  // comparing; otherwise it would report the marker as a page.
  EXPECT_EQ(guest_call(tamenu_80015ac0, {0xFFFFFFFF}).v0, 0u);
  EXPECT_EQ(guest_call(tamenu_80015b30, {25}).v0, 25u);
  EXPECT_EQ(guest_call(tamenu_80015b6c, {111}).v0, 7u);
  EXPECT_EQ(guest_call(tamenu_80015b30, {1000}).v0, 0u);
  put_pages({});
  // The marker's name is null as well, so a miss and the marker cannot be told apart by the
  // result; what counts here is that id 0 finds nothing in an empty table.
  EXPECT_EQ(guest_call(tamenu_80015ac0, {0}).v0, 0u);
}

// The code table has 61 entries for the codes 50 to 110, indexed by code - 50. Each entry is the
// address of a case: two of them open a fixed name, and the one at 0x80015fec uses the code as a
// page id and opens that page's table name.
TEST_F(CareerOpenersTest, AScreenCodeOpensTheNameItsCaseNames) {
  calls_.add(TA_SLOT(tamenu_8001bd48), "interpret");
  for (uint32_t c = 0; c < 61; ++c) sw(kCodeTable + 4 * c, 0x80015fec);  // by id
  sw(kCodeTable + 4 * (60 - 50), 0x80015e78);
  sw(kCodeTable + 4 * (61 - 50), 0x80015e78);
  sw(kCodeTable + 4 * (110 - 50), 0x80015fe0);
  page_cells(1, 2, 3, 4);
  // 60, 61 and 110 take their named cases. 49 and 111 lie just outside the table and are used as
  // ids, giving GARAGE and FAR. 50 goes by id too, but no page has it, so the interpreter receives
  // a null name. 0 finds the page ZERO.
  for (uint32_t code : {60u, 61u, 110u, 49u, 111u, 50u, 0u}) guest_call(tamenu_80015e48, {code});
  EXPECT_EQ(calls_.a0s, (std::vector<uint32_t>{0x80053554, 0x80053554, 0x80053704, page_name(3),
                                               page_name(4), 0, page_name(2)}));
  EXPECT_EQ(cells(), (std::array<uint32_t, 4>{1, 2, 3, 4}));
}

// A table entry that is none of the known cases must still be jumped to, with the code left in a0,
// and the opener must not go on to interpret a page by itself afterwards.
TEST_F(CareerOpenersTest, AnUnknownCaseGoesToTheJumpDispatch) {
  static uint32_t reached;
  reached = 0;
  // The planted routine has to return as guest code would, by setting the pc to ra. It captures
  // nothing, so it reports through a static, which is cleared first in case the test is repeated
  // in one process.
  plant(0x80015000, [](CPU* cpu) {
    reached = cpu->a0();
    cpu->pc = cpu->ra();
  });
  sw(kCodeTable + 4 * (70 - 50), 0x80015000);
  calls_.add(TA_SLOT(tamenu_8001bd48), "interpret");
  guest_call(tamenu_80015e48, {70});
  EXPECT_EQ(reached, 70u);
  EXPECT_EQ(calls_.log, Names{});
}

// --- The page switch

class CareerPageSwitchTest : public CareerScreensTest {
 protected:
  void SetUp() override {
    CareerScreensTest::SetUp();
    calls_.add(TA_SLOT(tamenu_80015ba8), "id", 0, [](CPU* cpu) {
      cpu->v0() = id_;
      flag_at_id_ = lbu(kFlagB);
      sh(kId, id_);
    });
    // Samples the flag at the moment the music starts; a check after the run could not tell
    // whether the flag had been set before or after the music call.
    calls_.add(TA_SLOT(tamenu_80012504), "music", 0, [](CPU*) { flag_after_ = lbu(kFlagB); });
    calls_.add(TA_SLOT(tamenu_8001cb74), "offer");
    calls_.add(TA_SLOT(tamenu_8001c1e4), "shop view");
    calls_.add(TA_SLOT(tamenu_8002712c), "car wash");
    calls_.add(TA_SLOT(tamenu_80026a2c), "garage");
    calls_.add(TA_SLOT(tamenu_80012224), "fade");
    calls_.add(TA_SLOT(tamenu_8004f860), "print");
  }
  // Runs the switch for one id from a cleared flag and an empty log. It checks that the opener
  // came first with the name's address and that its id is the return value, then drops that call,
  // so the expected lists hold just what the id caused.
  Calls run(uint32_t id) {
    id_ = id;
    sb(kFlagB, 0);
    // The four lists belong together, one entry per call at the same index, so a test that reads
    // several of them clears them together. They are static, so clearing them here also empties
    // what calls_ shows.
    SlotLog::log.clear(), SlotLog::args.clear(), SlotLog::a0s.clear(), SlotLog::stack.clear();
    EXPECT_EQ(guest_call(tamenu_80021ed8, {0x8010a000}).v0, id) << id;
    EXPECT_EQ(SlotLog::args[0][0], 0x8010a000u);
    Calls c = SlotLog::calls();
    c.erase(c.begin());
    return c;
  }
  static inline uint32_t id_ = 0, flag_at_id_ = 0, flag_after_ = 0;
};

// The ranges are tried on both sides of their edges: 165 to 654 give the offer and the shop view,
// with 164 and 655 outside; 100 to 109 give the garage, with 99 and 110 outside. Page 49 has music
// and a screen of its own, in that order. An id without an entry, such as 87 or 0, leaves the
// music as it is.
TEST_F(CareerPageSwitchTest, MusicAndSpecialScreensByPageId) {
  struct Case {
    uint32_t id;
    Calls calls;
  } cases[] = {
      {164, {}},
      {655, {}},
      {165, {{"offer", 165, 0}, {"shop view", 165, 0}}},
      {654, {{"offer", 654, 0}, {"shop view", 654, 0}}},
      {99, {}},
      {110, {}},
      {100, {{"garage", 100, 0}}},
      {109, {{"garage", 109, 0}}},
      {49, {{"music", 2, 0}, {"car wash", 0, 0}}},
      {1, {{"music", 1, 0}}},
      {2, {{"music", 0, 0}}},
      {3, {{"music", 0, 0}}},
      {8, {{"music", 3, 0}}},
      {12, {{"music", 3, 0}}},
      {40, {{"music", 3, 0}}},
      {50, {{"music", 11, 0}}},
      {54, {{"music", 13, 0}}},
      {58, {{"music", 9, 0}}},
      {62, {{"music", 8, 0}}},
      {66, {{"music", 10, 0}}},
      {70, {{"music", 6, 0}}},
      {74, {{"music", 4, 0}}},
      {78, {{"music", 7, 0}}},
      {82, {{"music", 5, 0}}},
      {86, {{"music", 12, 0}}},
      {87, {}},
      {0, {}},
      {656, {{"fade", 0, 0}}},
  };
  for (const Case& c : cases) {
    Calls got = run(c.id);
    // The second argument is not part of this table, so it is blanked on both sides of the
    // comparison. The same goes for the first argument of the fade and of page 49's car wash, just
    // below.
    for (Call& k : got) k.a1 = 0;
    if (!c.calls.empty() && c.calls[0].name == "fade") got[0].a0 = 0;
    if (c.id == 49) got[1].a0 = 0;
    EXPECT_EQ(got, c.calls) << c.id;
    EXPECT_EQ(lbu(kFlagB), 1u) << c.id;
  }
  run(49);
  EXPECT_EQ(flag_after_, 1u);  // the flag is set before the music
}

// No music call may appear for page 19: the one call logged is the print, which gets the career
// byte as its second argument. Bytes 0 and 2 are tried around 1 to show that the test is for
// equality and not for non-zero.
TEST_F(CareerPageSwitchTest, Page19KeepsTheMusicAndClearsTheFlagOnlyForCareerByte3Equal1) {
  for (uint32_t byte : {0u, 1u, 2u}) {
    sb(kFlagByte3, byte);
    Calls got = run(19);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].name, "print");
    EXPECT_EQ(got[0].a0, 0x80054cacu);
    EXPECT_EQ(got[0].a1, byte);
    EXPECT_EQ(lbu(kFlagB), byte == 1 ? 0u : 1u) << byte;
  }
}

// --- The initial screen handler

class InitialHandlerTest : public CareerScreensTest {
 protected:
  void SetUp() override {
    CareerScreensTest::SetUp();
    calls_.add(TA_SLOT(tamenu_800123bc), "sound");
    calls_.add(TA_SLOT(tamenu_80021ed8), "switch");
    calls_.add(TA_SLOT(tamenu_8001bd48), "interpret");
    calls_.add(TA_SLOT(tamenu_8002219c), "hub");
    calls_.add(TA_SLOT(tamenu_8001a8c4), "has item", 0, [](CPU* cpu) { cpu->v0() = has_item_; });
    calls_.add(TA_SLOT(tamenu_8001b93c), "frame step");
    sw(kHandler, 0x8001fda4);
    // The variable is static and keeps what the last test left in it; without this reset the
    // result would depend on the order of the tests.
    has_item_ = 1;
  }
  // Sends message kind 24, the key press, straight to the initial handler. It bypasses the handler
  // cell, so presses still reach this routine after the list pick has replaced the handler.
  void press(uint32_t buttons) {
    sw(kInput, 24);
    sw(kInput + 4, 0);
    sw(kInput + 12, buttons);
    guest_call(tamenu_8001fda4, {kInput});
  }
  // Sends message kind 3, one frame. The word at +4 is what the handler passes on to the frame
  // step as its first argument, so a recognisable value is used.
  void frame() {
    sw(kInput, 3);
    sw(kInput + 4, 0x80123450);
    guest_call(tamenu_8001fda4, {kInput});
  }
  static inline uint32_t has_item_ = 1;
};

// Both back buttons, 0x1000 and 0x8000, are covered, one in each half. With a back page set, the
// sound comes first, then the switch makes it current, then it is interpreted; without one, sound
// 6 is the whole answer.
TEST_F(InitialHandlerTest, BackGoesToTheBackPageOrRefuses) {
  sb(kBackSet, 1);
  press(0x1000);
  EXPECT_EQ(SlotLog::calls(),
            (Calls{{"sound", 3, 0}, {"switch", kBackName, 0}, {"interpret", kBackName, 0}}));
  SlotLog::log.clear(), SlotLog::args.clear();
  sb(kBackSet, 0);
  press(0x8000);
  EXPECT_EQ(SlotLog::calls(), (Calls{{"sound", 6, 0}}));
}

TEST_F(InitialHandlerTest, BackWithConfirmOnlyGoesBack) {
  sb(kBackSet, 0);
  // Both back bits and both confirm bits together, 0xF000. Back is decided first and ends the
  // handling even when it is refused, so there is one sound and no call to the hub.
  press(0x9000 | 0x6000);
  EXPECT_EQ(calls_.log, (Names{"sound"}));
  EXPECT_EQ(calls_.a0s[0], 6u);
  // With a back page the back action runs whole, and still no hub.
  SlotLog::log.clear(), SlotLog::args.clear();
  sb(kBackSet, 1);
  press(0x1000 | 0x4000);
  EXPECT_EQ(SlotLog::calls(),
            (Calls{{"sound", 3, 0}, {"switch", kBackName, 0}, {"interpret", kBackName, 0}}));
}

TEST_F(InitialHandlerTest, ConfirmGoesToTheHubWithTheInput) {
  press(0x2000);
  EXPECT_EQ(SlotLog::calls(), (Calls{{"hub", kInput, 0}}));
}

// Two conditions must hold: the page code is 57 and the list has a first item. Each is failed
// alone here, and a failed press must leave the handler and all three pick cells as they were.
TEST_F(InitialHandlerTest, RightOpensTheListPickOnlyOnPageCode57WithAFirstItem) {
  struct Case {
    uint32_t code, item;
    bool opens;
  } cases[] = {{57, 1, true}, {57, 0, false}, {56, 1, false}, {0, 1, false}};
  for (const Case& c : cases) {
    sh(kCode, c.code);
    has_item_ = c.item;
    // The first case opens the pick and so replaces the handler; it is put back so that the later
    // cases can show that they did not.
    sw(kHandler, 0x8001fda4);
    sw(kPickReturn, 0), sb(kPickActive, 0), sb(kPickMode, 0);
    press(0x20);
    EXPECT_EQ(lw(kHandler), c.opens ? 0x8001a488u : 0x8001fda4u) << c.code << " " << c.item;
    EXPECT_EQ(lw(kPickReturn), c.opens ? 0x8001fda4u : 0u);
    EXPECT_EQ(lbu(kPickActive), c.opens ? 1u : 0u);
    EXPECT_EQ(lbu(kPickMode), c.opens ? 2u : 0u);
  }
}

// The count goes up by one per frame, and the page turns when it reaches 900: after 899 frames the
// title is still current, and the next one moves 655 to the previous cell and interprets the name
// at 0x800a771c.
TEST_F(InitialHandlerTest, TheTitleTurnsToPage656OnThe900thFrame) {
  put_str(0x800a771c, "idle page");
  sh(kId, 655);
  sh(kIdle, 0);
  for (int i = 0; i < 899; ++i) frame();
  EXPECT_EQ(calls_.log, Names(899, "frame step"));
  EXPECT_EQ(calls_.a0s[0], 0x80123450u);
  EXPECT_EQ(lhu(kId), 655u);
  frame();
  EXPECT_EQ(calls_.log.back(), "interpret");
  EXPECT_EQ(calls_.a0s.back(), 0x800a771cu);
  EXPECT_EQ(lhu(kId), 656u);
  EXPECT_EQ(lhu(kPrev), 655u);
  EXPECT_EQ(lhu(kIdle), 900u);
}

TEST_F(InitialHandlerTest, OtherPagesNeverCount) {
  sh(kId, 654);
  // One below the limit, so that a single wrongly counted frame would turn the page at once.
  sh(kIdle, 899);
  for (int i = 0; i < 1000; ++i) frame();
  EXPECT_EQ(calls_.log, Names(1000, "frame step"));
  EXPECT_EQ(lhu(kIdle), 899u);
  EXPECT_EQ(guest_call(tamenu_80026538).v0, 0u);
}

// All the button bits are set, so a handler that looked at the buttons before the kind would make
// a sound or call the hub.
TEST_F(InitialHandlerTest, OtherKindsDoNothing) {
  for (uint32_t kind : {0u, 25u, 26u, 27u}) {
    sw(kInput, kind);
    sw(kInput + 12, 0xFFFF);
    guest_call(tamenu_8001fda4, {kInput});
  }
  EXPECT_EQ(calls_.log, Names{});
}

// --- The link-name hub

struct HubName {
  // Where the hub expects the name. The test writes its own text there, so the texts in the list
  // below are free to choose.
  uint32_t at;
  const char* text;
};
// The space up to the next address limits each text: CD and LS have 4 bytes, so 3 characters and
// the closing zero. A longer one would be cut by, or spill into, its neighbour.
constexpr HubName kHubNames[] = {
    {0x80054cc8, "LIST"}, {0x80054cd4, "GLIST"}, {0x80054ce0, "CD"},  {0x80054ce4, "SHOPCAR"},
    {0x80054cf8, "LS"},   {0x80054cfc, "TP0"},   {0x80054d04, "TP1"}, {0x80054d0c, "ENTRY"},
    {0x80054d18, "AMT"},  {0x80054d24, "EXIT"}};

class LinkHubTest : public CareerScreensTest {
 protected:
  // The defaults let a name pass through to the hub's own comparisons: the further name actions
  // and the car links both answer 0, which means not taken, and the garage holds one car.
  void SetUp() override {
    CareerScreensTest::SetUp();
    for (const HubName& n : kHubNames) put_str(n.at, n.text);
    put_str(0x80054d30, "link %s\n");
    calls_.add(TA_SLOT(tamenu_800123bc), "sound");
    calls_.add(TA_SLOT(tamenu_80021778), "names", 0, [](CPU* cpu) { cpu->v0() = names_; });
    calls_.add(TA_SLOT(tamenu_8001a8c4), "has item", 1);
    calls_.add(TA_SLOT(tamenu_80020f24), "car links", 0, [](CPU* cpu) { cpu->v0() = car_links_; });
    calls_.add(TA_SLOT(tamenu_80020e58), "entries");
    calls_.add(TA_SLOT(tamenu_8001ca90), "cards");
    calls_.add(TA_SLOT(tamenu_8001c198), "shop car");
    calls_.add(TA_SLOT(tamenu_80019c84), "list screen");
    calls_.add(TA_SLOT(tamenu_80028270), "two players");
    calls_.add(TA_SLOT(tamenu_80014acc), "race entry");
    calls_.add(TA_SLOT(tamenu_80028a4c), "amounts");
    calls_.add(TA_SLOT(tamenu_80012224), "fade");
    calls_.add(TA_SLOT(tamenu_80021ed8), "switch");
    calls_.add(TA_SLOT(tamenu_8001bd48), "interpret");
    calls_.add(TA_SLOT(tamenu_8004f860), "print");
    names_ = 0, car_links_ = 0;
    sw(kHandler, 0x8001fda4);
    sh(kCount, 1);
  }
  // The hub on a link named `name` (copied, so that only its text matches).
  uint32_t hub(const std::string& name) {
    // Logs are emptied here, so after each call they describe this link alone, and a loop can call
    // hub() again without clearing up.
    SlotLog::log.clear(), SlotLog::args.clear(), SlotLog::a0s.clear(), SlotLog::stack.clear();
    put_str(0x8010a000, name);
    sw(kChosen, 0x8010a000);
    return guest_call(tamenu_8002219c).v0;
  }
  // The calls after the name actions were tried.
  Calls actions() const {
    // The three routines that try the name before the hub's own comparisons are logged for nearly
    // every link. They are taken out here so that the expected lists show the action alone; tests
    // about that order use the full log.
    Calls c = SlotLog::calls();
    std::erase_if(c, [](const Call& k) {
      return k.name == "names" || k.name == "car links" || k.name == "entries";
    });
    return c;
  }
  static inline uint32_t names_ = 0, car_links_ = 0;
};

// Here the chosen link's address is null. The hub answers with sound 6 and 0 before any name
// routine sees it, so these need not cope with a null name.
TEST_F(LinkHubTest, NoLinkRefuses) {
  sw(kChosen, 0);
  EXPECT_EQ(guest_call(tamenu_8002219c).v0, 0u);
  EXPECT_EQ(SlotLog::calls(), (Calls{{"sound", 6, 0}}));
}

// These actions come first, and a result other than 0 ends the hub: -1 makes it return 0, and 2
// makes it return 1. Even the end name is not looked at once they have answered.
TEST_F(LinkHubTest, TheFurtherNameActionsEndTheHub) {
  names_ = 0xFFFFFFFF;
  EXPECT_EQ(hub("EXIT"), 0u);
  EXPECT_EQ(calls_.log, Names{"names"});
  EXPECT_EQ(calls_.a0s[0], 0x8010a000u);
  names_ = 2;
  EXPECT_EQ(hub("nowhere"), 1u);
  EXPECT_EQ(calls_.log, Names{"names"});
}

TEST_F(LinkHubTest, TheSpecialNamesRunTheirActions) {
  // SHOPCAR is a special name on page code 25; on 26 it is opened as a page instead. The id 321 is
  // planted because AMT passes the current page's id to its screen.
  sh(kCode, 25);
  sh(kId, 321);
  struct Case {
    const char* name;
    Calls calls;
    uint32_t v0;
  } cases[] = {
      {"CD", {{"cards", 0, 0}}, 0},
      {"SHOPCAR", {{"sound", 5, 0}, {"shop car", 0, 0}}, 0},
      {"LS", {{"sound", 5, 0}, {"list screen", 0, 0}}, 0},
      {"TP0", {{"sound", 5, 0}, {"two players", 0, 0}}, 0},
      {"TP1", {{"sound", 5, 0}, {"two players", 1, 0}}, 0},
      {"ENTRY", {{"sound", 5, 0}, {"race entry", 0, 0}}, 0},
      {"AMT", {{"sound", 5, 0}, {"amounts", 321, 0}}, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(hub(c.name), c.v0) << c.name;
    Calls got = actions();
    for (Call& k : got) {
      // Arguments that these cases do not specify are blanked. The first argument stays for the
      // sound number, for the 0 or 1 that tells TP0 from TP1, and for the page id of the amounts.
      k.a1 = 0;
      if (k.name != "sound" && k.name != "two players" && k.name != "amounts") k.a0 = 0;
    }
    EXPECT_EQ(got, c.calls) << c.name;
  }
}

// The two names ask different questions before opening the same pick: LIST asks whether the list
// has an item, GLIST reads the garage count. An empty garage gives the refusing sound 6 and keeps
// the handler; otherwise it is sound 5.
TEST_F(LinkHubTest, TheListNamesOpenTheListPickWhenThereIsSomethingToPick) {
  EXPECT_EQ(hub("LIST"), 0u);
  EXPECT_EQ(lw(kHandler), 0x8001a488u);
  EXPECT_EQ(lw(kPickReturn), 0x8001fda4u);
  EXPECT_EQ(lbu(kPickMode), 2u);
  EXPECT_EQ(lbu(kPickActive), 1u);
  // The second arguments are copied from the log itself, so they compare equal by construction;
  // the names, their order and the first arguments are what is checked. The set-up tests below use
  // the same device.
  EXPECT_EQ(actions(), (Calls{{"has item", 0, actions()[0].a1}, {"sound", 5, actions()[1].a1}}));

  // The pick opened by LIST has replaced the handler, which must be back before GLIST can show
  // that it leaves it alone.
  sw(kHandler, 0x8001fda4);
  sh(kCount, 0);
  EXPECT_EQ(hub("GLIST"), 0u);
  EXPECT_EQ(lw(kHandler), 0x8001fda4u);  // an empty garage keeps the handler
  ASSERT_EQ(actions().size(), 1u);
  EXPECT_EQ(actions()[0].a0, 6u);
  sh(kCount, 2);
  EXPECT_EQ(hub("GLIST"), 0u);
  EXPECT_EQ(lw(kHandler), 0x8001a488u);
  EXPECT_EQ(actions()[0].a0, 5u);
}

// A name that matches no action is a page: sound, switch, interpret, then the log line. Switch and
// interpreter both get the link's own address, and the hub returns 1.
TEST_F(LinkHubTest, TheShopCarNameOnAnotherPageCodeOpensAPage) {
  sh(kCode, 26);
  EXPECT_EQ(hub("SHOPCAR"), 1u);
  EXPECT_EQ(calls_.log,
            (Names{"names", "car links", "entries", "sound", "switch", "interpret", "print"}));
  EXPECT_EQ(calls_.a0s[4], 0x8010a000u);
  EXPECT_EQ(calls_.a0s[5], 0x8010a000u);
  EXPECT_EQ(calls_.args[6][0], 0x80054d30u);
}

// The car links come second, after the further name actions. Their 1 ends the hub with 0, so
// neither the entries nor the end name are reached.
TEST_F(LinkHubTest, ANameTheCarLinksTakeGoesNoFurther) {
  car_links_ = 1;
  EXPECT_EQ(hub("EXIT"), 0u);
  EXPECT_EQ(calls_.log, (Names{"names", "car links"}));
}

TEST_F(LinkHubTest, TheEndNameEndsTheRunOfScreens) {
  // A bit that is already set shows that the exit flags are added to and not overwritten: 0x10
  // becomes 0x80000011.
  sw(kExit, 0x10);
  sh(kResult, 0);
  EXPECT_EQ(hub("EXIT"), 1u);
  EXPECT_EQ(lhu(kResult), 4u);
  EXPECT_EQ(lw(kExit), 0x80000011u);
  EXPECT_EQ(calls_.log, (Names{"names", "car links", "entries", "sound", "fade", "print"}));
  EXPECT_EQ(calls_.args[5][0], 0x80054d30u);
}

TEST_F(LinkHubTest, OnlyTheEndAndThePageNamesLog) {
  // Needed for SHOPCAR: on another page code it would be opened as a page and would therefore log
  // a line.
  sh(kCode, 25);
  for (const HubName& n : kHubNames) {
    hub(n.text);
    bool printed = std::find(calls_.log.begin(), calls_.log.end(), "print") != calls_.log.end();
    EXPECT_EQ(printed, std::string(n.text) == "EXIT") << n.text;
  }
  hub("a page");
  EXPECT_EQ(calls_.log.back(), "print");
}

// --- The first page

class CareerFirstPageTest : public CareerScreensTest {
 protected:
  void SetUp() override {
    CareerScreensTest::SetUp();
    calls_.add(TA_SLOT(tamenu_80012504), "music");
    calls_.add(TA_SLOT(tamenu_8001bd48), "interpret", 0, [](CPU*) { flag_ = lbu(kFlagB); });
    // The table's 16 entries serve the codes 3 to 18, indexed by code - 3. Since there are 14
    // blocks, the last two entries start over: code 17 has index 14 and takes block 0, the same as
    // code 3.
    for (uint32_t i = 0; i < 16; ++i) sw(kFirstTable + 4 * i, kBlocks[i % 14]);
  }
  static constexpr uint32_t kBlocks[14] = {
      0x80023550, 0x80023580, 0x800235b0, 0x800235e0, 0x80023610, 0x80023648, 0x80023678,
      0x800236cc, 0x800236fc, 0x8002372c, 0x8002375c, 0x8002378c, 0x800237bc, 0x800237ec};
  static inline uint32_t flag_ = 0;
};

// Codes 0 and 2 lie below the table and 19 above it; they go to the title, the same block that
// code 16 reaches through its entry. The title is the one case here without music. Each block also
// moves the old id, 77, to the previous cell.
TEST_F(CareerFirstPageTest, EachBlockSetsItsPageMusicAndName) {
  struct Case {
    uint32_t code, page;
    Calls calls;
  } cases[] = {
      {3, 9, {{"music", 3, 0}, {"interpret", 0x80054d44, 0}}},
      {4, 10, {{"music", 3, 0}, {"interpret", 0x80054d54, 0}}},
      {8, 18, {{"music", 3, 0}, {"interpret", 0x80054d8c, 0}}},
      {10, 39, {{"music", 3, 0}, {"interpret", 0x80054db0, 0}}},
      {13, 1, {{"music", 1, 0}, {"interpret", 0x80054ddc, 0}}},
      {14, 12, {{"music", 3, 0}, {"interpret", 0x80054de4, 0}}},
      {15, 3, {{"music", 0, 0}, {"interpret", 0x80054dec, 0}}},
      {16, 655, {{"interpret", 0x80054dfc, 0}}},  // the table names the default block
      {17, 9, {{"music", 3, 0}, {"interpret", 0x80054d44, 0}}},
      {0, 655, {{"interpret", 0x80054dfc, 0}}},
      {2, 655, {{"interpret", 0x80054dfc, 0}}},
      {19, 655, {{"interpret", 0x80054dfc, 0}}},
  };
  for (const Case& c : cases) {
    SlotLog::log.clear(), SlotLog::args.clear();
    sh(kId, 77);
    guest_call(tamenu_80023520, {c.code});
    Calls got = SlotLog::calls();
    for (Call& k : got) k.a1 = 0;
    EXPECT_EQ(got, c.calls) << c.code;
    EXPECT_EQ(lhu(kId), c.page) << c.code;
    EXPECT_EQ(lhu(kPrev), 77u) << c.code;
  }
}

// The day is advanced by the block itself, so each run through code 7 (index 4) adds one, even
// when page 44 is already the current page.
TEST_F(CareerFirstPageTest, Page44AddsOneDayEachTime) {
  sw(kDay, 41);
  guest_call(tamenu_80023520, {7});
  EXPECT_EQ(lhu(kId), 44u);
  EXPECT_EQ(lw(kDay), 42u);
  guest_call(tamenu_80023520, {7});
  EXPECT_EQ(lw(kDay), 43u);
}

TEST_F(CareerFirstPageTest, Page19LeavesTheFlagAt1UnlessCareerByte3Is1) {
  for (uint32_t byte : {0u, 1u, 2u}) {
    sb(kFlagByte3, byte);
    // Neither 0 nor 1, so both results have to be written by the routine and cannot be left over.
    sb(kFlagB, 7);
    guest_call(tamenu_80023520, {9});
    EXPECT_EQ(lhu(kId), 19u);
    EXPECT_EQ(lbu(kFlagB), byte == 1 ? 0u : 1u) << byte;
    EXPECT_EQ(flag_, lbu(kFlagB));
  }
}

TEST_F(CareerFirstPageTest, AnUnknownBlockGoesToTheJumpDispatch) {
  static uint32_t reached;
  reached = 0;
  plant(0x80023900, [](CPU* cpu) {
    reached = 1;
    cpu->pc = cpu->ra();
  });
  // The second entry serves code 4. The jump alone may happen: with an address that is no known
  // block, the page id stays 5 and neither music nor interpreter is called.
  sw(kFirstTable + 4, 0x80023900);
  sh(kId, 5);
  guest_call(tamenu_80023520, {4});
  EXPECT_EQ(reached, 1u);
  EXPECT_EQ(lhu(kId), 5u);
  EXPECT_EQ(calls_.log, Names{});
}

// --- Small routines

using CareerSmallRoutinesTest = CareerScreensTest;

// The results fit the distance of the input's low 9 bits from 255: 100 gives 155, 256 gives 1, and
// 511 gives 256, one more than the start. 512 wraps round to 0 and gives 255 again; 0xFFFFFFFF has
// low bits 511 and gives 256.
TEST_F(CareerSmallRoutinesTest, TheTriangleWave) {
  struct Case {
    uint32_t in, out;
  } cases[] = {{0, 255}, {255, 0}, {256, 1}, {511, 256}, {512, 255}, {100, 155}, {0xFFFFFFFF, 256}};
  for (const Case& c : cases) EXPECT_EQ(guest_call(tamenu_800186bc, {c.in}).v0, c.out) << c.in;
}

TEST_F(CareerSmallRoutinesTest, TheBackPageNameAndTheHalfwordCallback) {
  sb(kBackSet, 0);
  EXPECT_EQ(guest_call(tamenu_80024ab8).v0, 0u);
  sb(kBackSet, 1);
  EXPECT_EQ(guest_call(tamenu_80024ab8).v0, kBackName);
  sw(0x8010a000, 0x11112222);
  sw(0x8010a004, 0x33334444);
  // The callback keeps the low half of the word and clears the high one, so 0x11112222 becomes
  // 0x00002222. The word after it is planted to show that nothing beyond is written.
  guest_call(tamenu_8001ba14, {0x8010a000});
  EXPECT_EQ(lw(0x8010a000), 0x00002222u);
  EXPECT_EQ(lw(0x8010a004), 0x33334444u);
}

// Turns a record's address back into its slot: (address - base) / 96, accepted if the address is
// exactly at a record and the slot is below the count. With 3 cars slot 2 is the last; slot 3, an
// address 4 bytes into a record and an empty garage all give -1.
TEST_F(CareerSmallRoutinesTest, TheGarageSlotOfARecord) {
  sh(kCount, 3);
  EXPECT_EQ(guest_call(tamenu_800265e4, {kGarage}).v0, 0u);
  EXPECT_EQ(guest_call(tamenu_800265e4, {kGarage + 96 * 2}).v0, 2u);
  EXPECT_EQ(guest_call(tamenu_800265e4, {kGarage + 96 * 3}).v0, 0xFFFFFFFFu);  // past the count
  EXPECT_EQ(guest_call(tamenu_800265e4, {kGarage + 4}).v0, 0xFFFFFFFFu);
  sh(kCount, 0);
  EXPECT_EQ(guest_call(tamenu_800265e4, {kGarage}).v0, 0xFFFFFFFFu);
}

uint32_t handle_ = 0;

// The name is the second argument; the first one has no effect on the result here. A handle of 3
// means the file opened, so it must be closed again before 1 is returned. A handle of -1 means
// there is nothing to close.
TEST_F(CareerSmallRoutinesTest, TheCardTestClosesTheFileItOpened) {
  calls_.add(TA_SLOT(tamenu_80040b20), "open", 0, [](CPU* cpu) { cpu->v0() = handle_; });
  calls_.add(TA_SLOT(tamenu_80040b64), "close");
  handle_ = 3;
  EXPECT_EQ(guest_call(tamenu_8001bab0, {0xDEAD, 0x8010a000}).v0, 1u);
  EXPECT_EQ(SlotLog::calls(), (Calls{{"open", 0x8010a000, 0x8001},
                                     {"close", SlotLog::args[1][0], SlotLog::args[1][1]}}));
  SlotLog::log.clear(), SlotLog::args.clear();
  handle_ = 0xFFFFFFFF;
  EXPECT_EQ(guest_call(tamenu_8001bab0, {0, 0x8010a000}).v0, 0u);
  EXPECT_EQ(calls_.log, Names{"open"});
}

// An entry's byte offset is turned into whole sectors of 2048 and added to the archive's first
// sector, 1000: 4096 gives 1002, 4095 gives 1001 and 2047 gives 1000. The fraction is dropped, so
// an entry is expected to begin on a sector.
TEST_F(CareerSmallRoutinesTest, TheDataArchiveTakesItsEntrysSector) {
  constexpr uint32_t kDir = 0x8010b000, kInner = 0x8010c000, kNames = 0x8010d000;
  sw(kDir + 16 + 12 * 3, 4096);
  sw(kDir + 16 + 12 * 4, 4095);
  sw(kDir + 16 + 12 * 5, 2047);
  sw(0x800a7b44, kNames);
  sw(kNames + 28, 0x140);
  // Stands in for both reads. The one by name also stores the archive's first sector through a1;
  // the second has no name and takes its sector from the cell computed in between, which is why
  // the order matters.
  calls_.add(TA_SLOT(tamenu_80031010), "read", 0, [](CPU* cpu) {
    if (cpu->a0() != 0) {
      sw(cpu->a1(), 1000);
      cpu->v0() = kDir;
    } else {
      cpu->v0() = kInner;
    }
  });
  calls_.add(TA_SLOT(tamenu_800230d0), "directory");
  struct Case {
    uint32_t k, sector;
  } cases[] = {{3, 1002}, {4, 1001}, {5, 1000}};
  for (const Case& c : cases) {
    SlotLog::log.clear(), SlotLog::args.clear();
    guest_call(tamenu_800174e8, {c.k});
    EXPECT_EQ(lw(0x80080ca4), c.sector) << c.k;
    EXPECT_EQ(lw(0x80081f70), kDir);
    EXPECT_EQ(lw(0x80080ca0), kInner);
    Calls got = SlotLog::calls();
    ASSERT_EQ(got.size(), 3u);
    EXPECT_EQ(got[0].a0, 0x800538d8u);
    EXPECT_EQ((Call{got[1].name, got[1].a0, got[1].a1}), (Call{"read", 0, 0x80080ca4}));
    // The names come from entry 1 of the archive already in memory: its offset is at 16 + 12 = 28
    // and counts from the archive's start.
    EXPECT_EQ(got[2], (Call{"directory", 0x80080ca8, kNames + 0x140}));
  }
}

// --- The status line

class CareerStatusLineTest : public CareerScreensTest {
 protected:
  // Font, colour and the drawing calls are logged, so each test can check that the font and the
  // colour are chosen before anything is drawn.
  void SetUp() override {
    CareerScreensTest::SetUp();
    calls_.add(TA_SLOT(tamenu_8001ac3c), "font");
    calls_.add(TA_SLOT(tamenu_8001ad54), "colour");
    calls_.add(TA_SLOT(tamenu_8001b4ec), "amount");
    calls_.add(TA_SLOT(tamenu_8001b280), "text", 0,
               [](CPU* cpu) { text_ = get_str(cpu->a3(), 64); });
  }
  static inline std::string text_;
};

// The amount is the money times 100 as a 64-bit value, passed on the stack as a low and a high
// word. The last case does not fit in 32 bits, and the negative one needs its sign carried into
// the high word, or -500 would turn into a large positive sum.
TEST_F(CareerStatusLineTest, TheMoneyInHundredthsRightAlignedRedBelowZero) {
  struct Case {
    int32_t money;
    uint32_t colour, low, high;
  } cases[] = {{-5, 0x000080, 0xFFFFFE0C, 0xFFFFFFFF},  // -500
               {0, 0x008080, 0, 0},
               {50000000, 0x008080, 705032704, 1}};  // 5,000,000,000 = 2^32 + 705,032,704
  for (const Case& c : cases) {
    SlotLog::log.clear(), SlotLog::args.clear(), SlotLog::stack.clear();
    sw(kMoney, uint32_t(c.money));
    guest_call(tamenu_80022a6c, {0x80123450});
    EXPECT_EQ(calls_.log, (Names{"font", "colour", "amount"}));
    EXPECT_EQ(SlotLog::args[0][0], 0u);
    EXPECT_EQ(SlotLog::args[1][0], c.colour) << c.money;
    EXPECT_EQ(SlotLog::args[2], (std::array<uint32_t, 4>{0x80123450, 310, 416, 1}));
    EXPECT_EQ(SlotLog::stack[2][0], c.low) << c.money;
    EXPECT_EQ(SlotLog::stack[2][1], c.high) << c.money;
  }
}

TEST_F(CareerStatusLineTest, TheDayInGrey) {
  put_str(0x800a6d20, "DAY %d");
  sw(kDay, 123);
  guest_call(tamenu_80022bdc, {0x80123450});
  EXPECT_EQ(calls_.log, (Names{"font", "colour", "text"}));
  EXPECT_EQ(SlotLog::args[1][0], 0x808080u);
  EXPECT_EQ(SlotLog::args[2][0], 0x80123450u);
  EXPECT_EQ(SlotLog::args[2][1], 24u);
  EXPECT_EQ(SlotLog::args[2][2], 416u);
  EXPECT_EQ(text_, "DAY 123");
}

TEST_F(CareerStatusLineTest, TheCurrentCarsFirstNameOrNothing) {
  // No current car: the routine stops after choosing the font and does not look at the garage or
  // the catalogue.
  sh(kCar, 0xFFFF);
  guest_call(tamenu_80022afc, {0x80123450});
  EXPECT_EQ(calls_.log, Names{"font"});

  // A synthetic catalogue section: car 2's record names item 1 of list 1.
  constexpr uint32_t kSection = 0x8010e000, kLists = 0x8010f000, kList = 0x8010f100;
  calls_.add(TA_SLOT(tamenu_80012a04), "section", kSection);
  // The chain followed here: the section's word at 16 points to the lists, and the word at 4 + 4 *
  // 1 in them points to list 1.
  sw(kSection + 16, kLists);
  sw(kLists + 4 + 4 * 1, kList);
  // A list has two bytes of head, then items made of a length, the text and a zero. Item 0 takes 1
  // + 3 + 1 = 5 bytes, so item 1 starts at 2 + 5 = 7 and its text at 8, the address expected
  // below.
  const uint8_t list[] = {0, 0, 3, 'a', 'b', 'c', 0, 4, 'Z', 'e', 't', 'a', 0};
  put_bytes(kList, list, sizeof list);
  // Car records are 424 bytes long and start at 24; the word at 392 in the record carries the list
  // number in one half and the item number in the other, both 1 here.
  sw(kSection + 24 + 424 * 2 + 392, 0x00010001);
  // This is a garage slot and not a car number. Slot 1 is the record at kGarage + 96, whose first
  // halfword gives car 2; the colour in its upper bits must be masked off before the catalogue is
  // indexed.
  sh(kCar, 1);
  sh(kCount, 2);
  sh(kGarage + 96, 0x3002);  // car 2, colour 3
  SlotLog::log.clear(), SlotLog::args.clear();
  guest_call(tamenu_80022afc, {0x80123450});
  EXPECT_EQ(calls_.log, (Names{"font", "colour", "section", "text"}));
  EXPECT_EQ(SlotLog::args[1][0], 0x808080u);
  EXPECT_EQ(SlotLog::args[2][0], 13u);
  EXPECT_EQ(SlotLog::args[3], (std::array<uint32_t, 4>{0x80123450, 400, 416, kList + 7 + 1}));
  EXPECT_EQ(text_, "Zeta");
}

}  // namespace

// --- The screen system's set-up

namespace setup {

constexpr uint32_t kConfig = 0x800a7610;

// What the stand-ins saw.
uint32_t archive_seen_ = 0, cells_seen_ = 0;
std::vector<uint8_t> rect_;
std::vector<std::pair<uint32_t, uint32_t>> layers_;

class CareerSetupTest : public CareerScreensTest {};

// The record is 532 bytes: 148 bytes of numbers and 16 name slots of 24 bytes each (148 + 384).
// Slots 0 and 1 come from the settings, 2 to 15 from fixed texts. The 0xEE filling shows which
// bytes the routine leaves alone.
TEST_F(CareerSetupTest, ThePageConfigurationAndItsNameSlots) {
  for (uint32_t i = 0; i < 532; ++i) sb(kConfig + i, 0xEE);
  put_str(0x80054e4c, "KEY0");
  put_str(0x80054e58, "KEY1");
  const uint32_t texts[14] = {0x80054e68, 0x80054e70, 0x80054e78, 0x80054e84, 0x80054e70,
                              0x80054e94, 0x80054ea0, 0x80054eac, 0x80054eb4, 0x80054ec4,
                              0x80054ecc, 0x80054ed4, 0x80054ee0, 0x80054eec};
  // Slot k takes texts[k - 2]. Slots 3 and 6 share one address, so the s6 written there replaces
  // s3 for both.
  for (uint32_t i = 0; i < 14; ++i) put_str(texts[i], "s" + std::to_string(i + 2));
  put_str(0x80054e84, "TITLE.IDLE");  // slot 5
  put_str(0x8010a000, "VALUE-ZERO");
  calls_.add(TA_SLOT(tamenu_8004592c), "setting", 0x8010a000);
  guest_call(tamenu_80023d48);
  EXPECT_EQ(SlotLog::a0s, (std::vector<uint32_t>{0x80054e4c, 0x80054e58}));
  EXPECT_EQ(lw(kConfig), 2u);
  EXPECT_EQ(lhu(kConfig + 4), 2049u);
  EXPECT_EQ(lw(kConfig + 8), 16384u);
  const std::vector<std::pair<uint32_t, uint32_t>> halves = {
      {16, 640},  {18, 480},  {20, 640},  {22, 56},  {24, 10},   {26, 630},  {28, 42},   {30, 470},
      {32, 16},   {34, 16},   {36, 3},    {38, 5},   {40, 32},   {42, 32},   {44, 28},   {46, 28},
      {48, 24},   {50, 24},   {52, 20},   {54, 20},  {56, 18},   {58, 18},   {60, 4},    {62, 2},
      {64, 2},    {66, 2},    {68, 624},  {70, 448}, {72, 984},  {74, 384},  {76, 640},  {78, 480},
      {80, 672},  {82, 480},  {104, 640}, {106, 0},  {108, 640}, {110, 481}, {124, 832}, {126, 256},
      {128, 640}, {130, 511}, {140, 0},   {142, 50}, {144, 400}, {146, 240}};
  for (auto [at, v] : halves) EXPECT_EQ(lhu(kConfig + at), v) << at;
  for (uint32_t at : {6u, 7u, 12u, 13u, 14u, 15u, 84u, 103u, 112u, 123u, 132u, 139u})
    EXPECT_EQ(lbu(kConfig + at), 0xEEu) << at;  // not written
  EXPECT_EQ(get_str(kConfig + 148), "VALUE-ZERO");
  EXPECT_EQ(get_str(kConfig + 148 + 24), "VALUE-ZERO");
  for (uint32_t k = 2; k < 16; ++k) {
    std::string want = k == 5 ? "TITLE.IDLE" : "s" + std::to_string(k);
    if (k == 3) want = "s6";  // slots 3 and 6 copy the same text, written last for slot 6
    EXPECT_EQ(get_str(kConfig + 148 + 24 * k, 24), want) << k;
  }
  // The slot's address is 0x800a7610 + 148 + 5 * 24 = 0x800a771c, the very name that the initial
  // handler opens when the title's idle time is over. Moving a slot would break that page change.
  EXPECT_EQ(get_str(0x800a771c), "TITLE.IDLE");  // slot 5
}

TEST_F(CareerSetupTest, ALongSettingIsCutToItsSlotAndAMissingOneLeavesItEmpty) {
  // The filling goes 16 bytes past the record, so that a write beyond the last slot would be seen.
  for (uint32_t i = 0; i < 532 + 16; ++i) sb(kConfig + i, 0xEE);
  std::string forty(40, 'x');
  put_str(0x8010a000, forty);
  sw(0, 0x41414141);  // what a copy from address 0 would take
  // One key has a setting and the other has none. A null result must not be copied from: the slot
  // is left as an empty string, a line is logged, and the marker at address 0 must not turn up in
  // it.
  calls_.add(TA_SLOT(tamenu_8004592c), "setting", 0,
             [](CPU* cpu) { cpu->v0() = cpu->a0() == 0x80054e4c ? 0x8010a000 : 0; });
  guest_call(tamenu_80023d48);
  // A slot takes 23 characters and the closing zero. Without the cut, the 40 characters would run
  // on into the next slot.
  EXPECT_EQ(get_str(kConfig + 148, 24), std::string(23, 'x'));
  EXPECT_EQ(lbu(kConfig + 148 + 23), 0u);
  EXPECT_EQ(lbu(kConfig + 148 + 24), 0u);  // slot 1 empty
  EXPECT_EQ(lbu(kConfig + 532), 0xEEu);    // nothing past the record
  EXPECT_EQ(lw(0), 0x41414141u);
  EXPECT_NE(last_log_line().find("no setting"), std::string::npos);
}

// The order carries meaning: the archive must be read and its address stored at 0x800a7b44 before
// the page, music and data archive steps, which find their entries through that cell.
TEST_F(CareerSetupTest, TheDataSetUpInOrder) {
  constexpr uint32_t kArchive = 0x8010b000;
  sb(0x8009b8ed, 1);
  sw(0x800805f8, 5), sw(0x800805fc, 6);
  calls_.add(TA_SLOT(tamenu_80023d48), "config");
  calls_.add(TA_SLOT(tamenu_80030aec), "read", kArchive);
  calls_.add(TA_SLOT(tamenu_8002404c), "pages", 0, [](CPU*) { archive_seen_ = lw(0x800a7b44); });
  calls_.add(TA_SLOT(tamenu_800176b0), "music");
  calls_.add(TA_SLOT(tamenu_800174e8), "data archive");
  calls_.add(TA_SLOT(tamenu_80012080), "bank");
  calls_.add(TA_SLOT(tamenu_80011fdc), "tick");
  calls_.add(TA_SLOT(tamenu_800129ac), "car data", 0,
             [](CPU*) { cells_seen_ = lw(0x800805f8) | lw(0x800805fc); });
  calls_.add(TA_SLOT(tamenu_8004ec50), "vblank");
  calls_.add(TA_SLOT(tamenu_80032430), "display");
  calls_.add(TA_SLOT(tamenu_800240a0), "images");
  calls_.add(TA_SLOT(tamenu_8001fa08), "picture cells");
  guest_call(tamenu_80018618);
  EXPECT_EQ(SlotLog::calls(),
            (Calls{{"config", SlotLog::args[0][0], SlotLog::args[0][1]},
                   {"read", 0x80053ae4, 0},
                   {"pages", SlotLog::args[2][0], SlotLog::args[2][1]},
                   {"music", SlotLog::args[3][0], SlotLog::args[3][1]},
                   {"data archive", 1, SlotLog::args[4][1]},
                   {"bank", 0x80053af4, SlotLog::args[5][1]},
                   {"tick", SlotLog::args[6][0], SlotLog::args[6][1]},
                   {"car data", SlotLog::args[7][0], SlotLog::args[7][1]},
                   {"vblank", 0, SlotLog::args[8][1]},
                   {"display", 0, SlotLog::args[9][1]},
                   {"images", SlotLog::args[10][0], SlotLog::args[10][1]},
                   {"picture cells", SlotLog::args[11][0], SlotLog::args[11][1]}}));
  EXPECT_EQ(SlotLog::args[1], (std::array<uint32_t, 4>{0x80053ae4, 0, 0, 0}));
  EXPECT_EQ(archive_seen_, kArchive);
  EXPECT_EQ(cells_seen_, 0u);
}

TEST_F(CareerSetupTest, AnUnreadableNameListArchiveEndsTheProgramNamingIt) {
  put_str(0x80053ae4, "\\MENU\\NAMES.ARC;1");
  calls_.add(TA_SLOT(tamenu_80023d48), "config");
  calls_.add(TA_SLOT(tamenu_80030aec), "read", 0);
  calls_.add(TA_SLOT(tamenu_8002404c), "pages");
  // The death test runs the call in a child process, so the exit does not end the test program;
  // exit code 1 and the archive's name in the error output are what is checked.
  EXPECT_EXIT(guest_call(tamenu_80018618), ::testing::ExitedWithCode(1), "NAMES.ARC");
}

// Each entry's offset counts from the archive's start and sits at 16 + 12 * k. Entries 0 and 2 are
// handed on as directories, while 3 and 5 are stored as plain addresses, such as 0x8010b000 +
// 0x600 for entry 5.
TEST_F(CareerSetupTest, TheNameListArchivesDirectories) {
  constexpr uint32_t kArchive = 0x8010b000;
  sw(0x800a7b44, kArchive);
  sw(kArchive + 16, 0x100);           // entry 0
  sw(kArchive + 16 + 12 * 2, 0x300);  // entry 2
  sw(kArchive + 16 + 12 * 3, 0x400);  // entry 3
  sw(kArchive + 16 + 12 * 5, 0x600);  // entry 5
  calls_.add(TA_SLOT(tamenu_800230d0), "directory");
  guest_call(tamenu_8002404c);
  guest_call(tamenu_800176b0);
  EXPECT_EQ(SlotLog::calls(), (Calls{{"directory", 0x8009948c, kArchive + 0x100},
                                     {"directory", 0x80081f80, kArchive + 0x300}}));
  EXPECT_EQ(lw(0x80099484), kArchive + 0x600);
  EXPECT_EQ(lw(0x80081f78), kArchive + 0x400);
}

// Sizes come from the configuration record, so the record must be set up before this routine runs.
// The two counts are in words: 2049 gives 8196 bytes and 16384 gives 65536 bytes, each allocated
// twice.
TEST_F(CareerSetupTest, TheGraphicsSetUpBuffersLayersAndFonts) {
  sh(kConfig + 4, 2049);
  sw(kConfig + 8, 16384);
  static uint32_t next;
  next = 0x80140000;
  calls_.add(TA_SLOT(tamenu_8004ada4), "display on");
  calls_.add(TA_SLOT(tamenu_80034934), "mode");
  calls_.add(TA_SLOT(tamenu_80034b4c), "gpu reset");
  calls_.add(TA_SLOT(tamenu_8004ae3c), "sync");
  calls_.add(TA_SLOT(tamenu_8004afc0), "fill", 0,
             [](CPU* cpu) { rect_ = get_bytes(cpu->a0(), 8); });
  // Hands out consecutive blocks, so the expected addresses follow from the order of the requests:
  // both tables first, then both primitive areas from 0x80140000 + 2 * 8196.
  calls_.add(TA_SLOT(tamenu_80045398), "alloc", 0, [](CPU* cpu) {
    cpu->v0() = next;
    next += cpu->a0();
  });
  calls_.add(TA_SLOT(tamenu_80032890), "tables");
  calls_.add(TA_SLOT(tamenu_800328b8), "prims");
  calls_.add(TA_SLOT(tamenu_800328d8), "layer", 0, [](CPU* cpu) {
    layers_.push_back({lw(cpu->a0() + 8), lw(cpu->a0() + 12)});
  });
  calls_.add(TA_SLOT(tamenu_8001bca4), "picture");
  calls_.add(TA_SLOT(tamenu_80032690), "font");
  calls_.add(TA_SLOT(tamenu_8001ac3c), "font kind");
  calls_.add(TA_SLOT(tamenu_8002247c), "marks cell");
  // Non-zero on purpose, so the zeros found at the end must have been written by the set-up.
  sb(0x800a8537, 9), sb(0x800a8593, 9);
  sw(0x80082020, 0x12345678);
  layers_.clear();
  guest_call(tamenu_800231ac);
  EXPECT_EQ(calls_.log,
            (Names{"display on", "mode",      "gpu reset", "sync",    "fill",  "sync",
                   "alloc",      "alloc",     "tables",    "alloc",   "alloc", "prims",
                   "layer",      "layer",     "layer",     "picture", "font",  "font kind",
                   "font",       "font kind", "marks cell"}));
  EXPECT_EQ(SlotLog::a0s[0], 0u);
  EXPECT_EQ(SlotLog::a0s[1], 14u);
  EXPECT_EQ(rect_, (std::vector<uint8_t>{0, 0, 0, 0, 0x80, 2, 0xE0, 1}));  // 0, 0, 640 x 480
  EXPECT_EQ(SlotLog::args[4][1] | SlotLog::args[4][2] | SlotLog::args[4][3], 0u);  // black
  EXPECT_EQ(SlotLog::a0s[6], 2049u * 4);
  EXPECT_EQ(SlotLog::args[8],
            (std::array<uint32_t, 4>{0x80140000, 0x80140000 + 8196, 2049, SlotLog::args[8][3]}));
  EXPECT_EQ(SlotLog::a0s[9], 16384u * 4);
  uint32_t prims = 0x80140000 + 2 * 8196;
  EXPECT_EQ(SlotLog::args[11],
            (std::array<uint32_t, 4>{prims, prims + 65536, 16384, SlotLog::args[11][3]}));
  EXPECT_EQ(lw(0x80082498), 2049u);
  EXPECT_EQ(lw(0x8008249c), 0x80140000u);
  EXPECT_EQ(lw(0x800824a0), 0x80140000u + 8196);
  EXPECT_EQ(lw(0x800824a4), 16384u);
  EXPECT_EQ(lw(0x800824a8), prims);
  EXPECT_EQ(lw(0x800824ac), prims + 65536);
  EXPECT_EQ(layers_, (std::vector<std::pair<uint32_t, uint32_t>>{{0, 1}, {1, 1024}, {2, 128}}));
  EXPECT_EQ((std::vector<uint32_t>{SlotLog::a0s[12], SlotLog::a0s[13], SlotLog::a0s[14]}),
            (std::vector<uint32_t>{0x80082444, 0x80082460, 0x8008247c}));
  EXPECT_EQ(SlotLog::args[16],
            (std::array<uint32_t, 4>{0x800a7b70, 14, 0x800648b0, SlotLog::args[16][3]}));
  EXPECT_EQ(SlotLog::a0s[17], 0u);
  EXPECT_EQ(SlotLog::args[18],
            (std::array<uint32_t, 4>{0x800a7b50, 15, 0x8006c8fc, SlotLog::args[18][3]}));
  EXPECT_EQ(SlotLog::a0s[19], 2u);
  EXPECT_EQ(lbu(0x800a8537) | lbu(0x800a8593), 0u);
  EXPECT_EQ(lw(0x80082020), 0u);
}

// The pointer's area is the configured 624 by 448 less 32 each way, so 592 by 416. Its limits are
// the last positions inside, 591 and 415, with 0 as the lowest. The second rectangle takes the
// configured 640 by 56 unchanged.
TEST_F(CareerSetupTest, ThePointerStartsAt320By154WithinItsArea) {
  sh(kConfig + 68, 624), sh(kConfig + 70, 448);
  sh(kConfig + 20, 640), sh(kConfig + 22, 56);
  calls_.add(TA_SLOT(tamenu_80041198), "pad");
  calls_.add(TA_SLOT(tamenu_800411f8), "repeat");
  guest_call(tamenu_8002325c);
  EXPECT_EQ(SlotLog::calls(), (Calls{{"pad", 0x8009ab6c, SlotLog::args[0][1]},
                                     {"pad", 0x8009abbc, SlotLog::args[1][1]},
                                     {"repeat", 0x800a7c1c, SlotLog::args[2][1]}}));
  constexpr uint32_t r = 0x800a7c1c;
  EXPECT_EQ((std::array<uint32_t, 6>{lhu(r + 8), lhu(r + 10), lhu(r + 20), lhu(r + 22), lhu(r + 24),
                                     lhu(r + 26)}),
            (std::array<uint32_t, 6>{320, 154, 0, 0, 591, 415}));
  std::vector<uint32_t> rects;
  for (uint32_t i = 0; i < 8; ++i) rects.push_back(lhu(0x800a7830 + 2 * i));
  EXPECT_EQ(rects, (std::vector<uint32_t>{0, 0, 592, 416, 0, 0, 640, 56}));
}

TEST_F(CareerSetupTest, ThePageContextResetTakesTheConfigurationsSizes) {
  // Fills the whole stretch up to and including the word at 0x800a7b40, so each zero checked below
  // has to come from the reset.
  for (uint32_t i = 0; i < 228; ++i) sb(0x800a7a60 + i, 0xEE);
  sh(kConfig + 32, 16), sh(kConfig + 34, 17), sh(kConfig + 36, 3), sh(kConfig + 38, 0xFFFB);
  sw(0x800a75f4, 1), sw(0x800a7600, 2);
  guest_call(tamenu_800178ec);
  EXPECT_EQ(lhu(0x800a7aac), 16u);
  EXPECT_EQ(lhu(0x800a7aae), 17u);
  EXPECT_EQ(lhu(0x800a7ab0), 3u);
  // The halfword is widened without its sign: 0xFFFB becomes 65531 and not -5.
  EXPECT_EQ(lw(0x800a7abc), 0xFFFBu);  // read unsigned
  EXPECT_EQ(lw(0x800a75f4) | lw(0x800a7600) | lw(0x800a7aa8) | lw(0x800a7a60) | lw(0x800a7b40), 0u);
}

// The images lie one after another without an index, so each start depends on the lengths before
// it. The colour blocks grow by 4 bytes per image so that a fixed step from image to image would
// go wrong at once.
TEST_F(CareerSetupTest, TheMenuImagesEachWithItsColourTable) {
  // 27 synthetic images: colour block of 12 + 4 i bytes, pixel block of 20 bytes.
  constexpr uint32_t kFile = 0x80150000;
  std::vector<uint32_t> starts;
  uint32_t p = kFile;
  for (uint32_t i = 0; i < 27; ++i) {
    starts.push_back(p);
    sw(p + 8, 12 + 4 * i);
    // Past the 8-byte head and the colour block, whose length includes its own length word, to the
    // pixel block. Image 0 takes 8 + 12 + 20 = 40 bytes and image 1 takes 44, so image 2 starts at
    // 84.
    p += 8 + 12 + 4 * i;
    sw(p, 20);
    p += 20;
  }
  // Two tables of 26 pairs, 52 halfwords each, directly behind one another. The pair written next
  // sits right after them, at 0x80058bcc + 208.
  for (uint32_t i = 0; i < 104; ++i) sh(0x80058bcc + 2 * i, 100 + i);  // both tables, one run
  sh(0x80058c9c, 900), sh(0x80058c9e, 901);
  calls_.add(TA_SLOT(tamenu_80017590), "load", kFile);
  calls_.add(TA_SLOT(tamenu_8003225c), "upload");
  calls_.add(TA_SLOT(tamenu_8004530c), "free");
  guest_call(tamenu_800240a0);
  ASSERT_EQ(calls_.log.size(), 29u);
  EXPECT_EQ(SlotLog::a0s[0], 0x80054ef8u);
  for (uint32_t i = 0; i < 27; ++i) {
    // Image i takes pair i of the first table for its place and pair i of the second for its
    // colours, packed with x in the low half. Image 26 is one past both: its place falls on the
    // second table's first pair, 152 and 153, and its colours come from the separate pair 900 and
    // 901.
    uint32_t x = 100 + 2 * i, cx = 100 + 52 + 2 * i;
    uint32_t place = x | (x + 1) << 16;
    uint32_t palette = i == 26 ? 900 | 901u << 16 : cx | (cx + 1) << 16;
    EXPECT_EQ(SlotLog::args[1 + i],
              (std::array<uint32_t, 4>{starts[i], place, 0xFFFFFFFF, palette}))
        << i;
    EXPECT_EQ(SlotLog::stack[1 + i][0], 0xFFFFFFFFu);
    EXPECT_EQ(SlotLog::stack[1 + i][1], 0u);
  }
  EXPECT_EQ(SlotLog::args[1 + 26][1],
            152u | 153u << 16);  // the 27th: the colour table's first entry
  // The file is freed once, after the last upload, because the uploads read from it.
  EXPECT_EQ(calls_.log.back(), "free");
  EXPECT_EQ(SlotLog::a0s.back(), kFile);
}

// A load that gives null ends the routine before the upload and the free, neither of which has
// anything to work on. The log names the file; the single-image routine skips in the same way.
TEST_F(CareerSetupTest, AMissingImageFileIsLoggedAndSkipped) {
  put_str(0x80054ef8, "MENUIMG");
  calls_.add(TA_SLOT(tamenu_80017590), "load", 0);
  calls_.add(TA_SLOT(tamenu_8003225c), "upload");
  calls_.add(TA_SLOT(tamenu_8004530c), "free");
  guest_call(tamenu_800240a0);
  EXPECT_EQ(calls_.log, Names{"load"});
  EXPECT_NE(last_log_line().find("MENUIMG"), std::string::npos);
  SlotLog::log.clear();
  guest_call(tamenu_800175e4, {0x80054ef8, 1, 2, 3, 4, 5});
  EXPECT_EQ(calls_.log, Names{"load"});
}

TEST_F(CareerSetupTest, OneImageFileUploadedAndFreed) {
  calls_.add(TA_SLOT(tamenu_80017590), "load", 0x80150000);
  calls_.add(TA_SLOT(tamenu_8003225c), "upload");
  calls_.add(TA_SLOT(tamenu_8004530c), "free");
  // The five values after the name go to the upload unchanged: the first three follow the image
  // address in registers, the last two go on the stack.
  guest_call(tamenu_800175e4, {0x80054ef8, 0x11, 0x22, 0x33, 0x44, 0x55});
  EXPECT_EQ(calls_.log, (Names{"load", "upload", "free"}));
  EXPECT_EQ(SlotLog::args[1], (std::array<uint32_t, 4>{0x80150000, 0x11, 0x22, 0x33}));
  EXPECT_EQ(SlotLog::stack[1][0], 0x44u);
  EXPECT_EQ(SlotLog::stack[1][1], 0x55u);
  EXPECT_EQ(SlotLog::a0s[2], 0x80150000u);
}

TEST_F(CareerSetupTest, TheSmallSetUpSteps) {
  calls_.add(TA_SLOT(tamenu_800454ec), "copy");
  sb(0x80058ba4, 1);
  guest_call(tamenu_80023484);
  EXPECT_EQ(SlotLog::args[0], (std::array<uint32_t, 4>{0x8008ea34, 0, 2176, SlotLog::args[0][3]}));
  EXPECT_EQ(lbu(0x80058ba4), 0u);
  for (uint32_t i = 0; i < 8; ++i) sb(0x8008e9a0 + i, 0x55);
  // The ninth byte guards the end: the routine clears eight bytes and must leave this one.
  sb(0x8008e9a8, 0x66);
  guest_call(tamenu_8001fa08);
  EXPECT_EQ(get_bytes(0x8008e9a0, 9), (std::vector<uint8_t>{0, 0, 0, 0, 0, 0, 0, 0, 0x66}));
  EXPECT_EQ(lw(0x80058970), 0xFFFFFFFFu);
  // Values above 255 show that just the low byte is stored: 0x107 gives 7 and 0x203 gives 3. The
  // second cell is the flag that the page switch sets, directly behind the first, so a wider store
  // to the first would overwrite it.
  guest_call(tamenu_80018600, {0x107});
  guest_call(tamenu_8001860c, {0x203});
  EXPECT_EQ(lbu(0x80058224), 7u);
  EXPECT_EQ(lbu(0x80058225), 3u);
}

}  // namespace setup
