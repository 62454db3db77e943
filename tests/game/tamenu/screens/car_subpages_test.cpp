// The car sub-pages: the openers of the car page, the information screen
// and the notice page; the information screen with its fitted-parts page
// and specification sheet; the car description page; the car links by
// name; the garage car screen and the car sale. On the car world of
// career_cars_kit.h with tamenu's real string routines, formatted print,
// name-list look-up, 64-bit division and career state; the texts, tables
// and formats of the executable's data are the tests' own (synthetic). The
// text layer, the sound, the page engine and the car view stand in.
#include "car_subpages_test.routines.h"
#include "game/tamenu/program/screens.h"
#include "game/tamenu/screens/car_info_screen.h"
#include "game/tamenu/screens/car_page_state.h"
#include "game/tamenu/screens/garage_car_screen.h"
#include "game/tamenu/screens/notice_state.h"
#include "game/tamenu/tamenu_data.h"
#include "tests/game/common/slot_log.h"
#include "tests/game/tamenu/career_cars_kit.h"
#include "tests/game/tamenu/tamenu_kit.h"

#include <string>
#include <tuple>
#include <vector>

namespace {

using namespace career_cars_test;
using Names = std::vector<std::string>;

// Cells shared by the screens: the current handler, the previous and current page numbers and a
// 16-bit code. The fixture plants a distinct value in each, so a cell that was written can be told
// from one left alone.
constexpr uint32_t kHandler = 0x800a7844, kPrev = 0x800a7850, kId = 0x800a7854, kCode = 0x800a7856;
constexpr uint32_t kMake = 0x800a7852;
constexpr uint32_t kChosen = 0x800a7aec, kDrawSlotCell = 0x8008245c;
constexpr uint32_t kOldHandler = 0x80012340;
constexpr uint32_t kTilt = 0x800586dc, kTurn = 0x800586da, kFlagA = 0x80058224;
constexpr uint32_t kUnits = 0x8009b8ed;
// Guest memory for the tests' own data. Texts grow upward from kTexts and have 0x1100 (4,352)
// bytes before they would reach the input event at kInput.
constexpr uint32_t kTexts = 0x8010a000, kInput = 0x8010b100, kCarRecord = 0x8010b200;
constexpr uint32_t kParams = 0x8010b400, kResults = 0x8010b600;
constexpr uint32_t kOt = 0x8010b800;
constexpr uint32_t kCareer = kTamenuCareer;

// One call of the text routine. The string is copied at the call, since a caller may reuse its
// buffer for the next row, and the comparison lets a test check position and text together.
struct Drawn {
  int32_t x, y;
  std::string text;
  bool operator==(const Drawn&) const = default;
};

class CarSubpagesTest : public TamenuCareerTest {
 protected:
  bool watches_taos_cells() const override { return false; }  // tamenu's tables lie there
  void SetUp() override {
    TamenuCareerTest::SetUp();
    guest_call(tamenu_8004522c, {kHeap, kHeapBytes});
    plant_car_world();
    sw(kHandler, kOldHandler);
    sh(kId, 77), sh(kPrev, 5), sh(kCode, 31);
    sw(kDrawSlotCell, kOt);
    sb(kUnits, 1);
    calls_.add(TA_SLOT(tamenu_800123bc), "sound");
    calls_.add(TA_SLOT(tamenu_8001bd48), "page");
    calls_.add(TA_SLOT(tamenu_80015e48), "reopen");
    calls_.add(TA_SLOT(tamenu_8001b93c), "frame");
    calls_.add(TA_SLOT(tamenu_8001ad54), "colour");
    calls_.add(TA_SLOT(tamenu_8001ac3c), "font");
    calls_.add(TA_SLOT(tamenu_8001b280), "text", 0, [this](CPU* cpu) {
      drawn_.push_back({int32_t(cpu->a1()), int32_t(cpu->a2()), get_str(cpu->a3(), 256)});
    });
  }
  // Places a string at the next free spot and moves on by its length with the terminator, rounded
  // up to four: "snr" takes 4 bytes and "SPEC" takes 8. Addresses stay word-aligned and earlier
  // texts stay whole.
  uint32_t text(const std::string& s) {
    uint32_t at = kTexts + next_text_;
    put_str(at, s);
    next_text_ += uint32_t(s.size() + 4) & ~3u;
    return at;
  }
  // The garage record at kCarRecord for catalogue car `car` (number + 1).
  void car_record(uint32_t car) {
    // All 96 bytes are cleared first, so no part slot set for an earlier car is left when a test
    // calls this again.
    for (uint32_t i = 0; i < 96; i += 4) sw(kCarRecord + i, 0);
    sh(kCarRecord, car + 1);
  }
  // The buttons go into the event's fourth word, controller 1 in the low half and controller 2 in
  // the high half. In these tests 0x9000 stands for back and 0x6000 for confirm.
  void press(uint32_t buttons) {
    sw(kInput, kInputPressed), sw(kInput + 12, buttons);
  }
  void frame() { sw(kInput, kInputFrame), sw(kInput + 4, kOt); }
  // Gives the sound numbers in the order played. The log and the argument list run in parallel, so
  // a test that starts over has to clear both.
  std::vector<uint32_t> sounds() const {
    std::vector<uint32_t> s;
    for (size_t i = 0; i < calls_.log.size(); ++i)
      if (calls_.log[i] == "sound") s.push_back(calls_.args[i][0]);
    return s;
  }
  size_t count(const std::string& name) const {
    return size_t(std::count(calls_.log.begin(), calls_.log.end(), name));
  }
  std::vector<std::string> pages() const {
    std::vector<std::string> p;
    for (size_t i = 0; i < calls_.log.size(); ++i)
      if (calls_.log[i] == "page") p.push_back(get_str(calls_.args[i][0]));
    return p;
  }
  SlotLog calls_;
  std::vector<Drawn> drawn_;
  uint32_t next_text_ = 0;
};

// --- Openers

TEST_F(CarSubpagesTest, CarPageOpenerRefusedCarChangesNothing) {
  // The answer 0 refuses the car. The opener has to ask before it writes anything, because the
  // handler, both page numbers, the tilt and the word at 0x80058980 must all be as planted
  // afterwards.
  calls_.add(TA_SLOT(tamenu_80020194), "has page", 0);
  car_record(2);
  sh(kTilt, 7);
  sw(0x80058980, 0x1234);
  guest_call(tamenu_800201c0, {kCarRecord, 33, 2});
  EXPECT_EQ(calls_.first("has page")[0], catalogue_record(2));  // record number - 1
  EXPECT_EQ(lw(kHandler), kOldHandler);
  EXPECT_EQ(lhu(kId), 77u);
  EXPECT_EQ(lhu(kPrev), 5u);
  EXPECT_EQ(lhu(kTilt), 7u);
  EXPECT_EQ(lw(0x80058980), 0x1234u);
  EXPECT_EQ(count("page"), 0u);
}

// Each name is prefix, car name, suffix and ending: "cp/" + "snrar" + "_2" + ".pg", with no suffix
// in the main one. The current page 77 becomes the previous page and the old handler is kept for
// the way back.
TEST_F(CarSubpagesTest, CarPageOpenerBuildsThreeNamesAndEntersPage48) {
  calls_.add(TA_SLOT(tamenu_80020194), "has page", 1);
  // The four texts lie only 4 bytes apart, so "cp/" with its terminator fills its place exactly
  // and a longer prefix runs into the suffixes.
  put_str(0x80054504, "cp/"), put_str(0x80054508, "_2"), put_str(0x8005450c, "_3"), put_str(0x80054510, ".pg");
  car_record(2);  // "snrar"
  guest_call(tamenu_800201c0, {kCarRecord, 33, 0x102});
  EXPECT_EQ(get_str(kCarPageMain), "cp/snrar.pg");
  EXPECT_EQ(get_str(kCarPageSecond), "cp/snrar_2.pg");
  EXPECT_EQ(get_str(kCarPageThird), "cp/snrar_3.pg");
  EXPECT_EQ(int16_t(lhu(kTilt)), -10);
  EXPECT_EQ(lhu(kId), 48u);
  EXPECT_EQ(lhu(kPrev), 77u);
  EXPECT_EQ(lw(kHandler), kCarPageHandler);
  EXPECT_EQ(lw(kCarPageSaved), kOldHandler);
  EXPECT_EQ(lhu(kCarPageReturn), 33u);
  EXPECT_EQ(lbu(kCarPageMode), 2u);  // the low byte
  EXPECT_EQ(lw(kCarPageRecord), kCarRecord);
  EXPECT_EQ(calls_.first("page")[0], kCarPageMain);
}

TEST_F(CarSubpagesTest, CarPageNamesFromOverLongDiscTextsAreCut) {
  calls_.add(TA_SLOT(tamenu_80020194), "has page", 1);
  // A prefix of 100 characters overlapping the later texts' places: the
  // names stay in their 64 bytes and the notice page's saved handler after
  // the third survives.
  std::string longtext(100, 'x');
  // The run of x covers the places of the other three texts too, 4, 8 and 12 bytes further on, so
  // these read as 96, 92 and 88 characters. Every piece of the name is then too long by itself.
  put_str(0x80054504, longtext);
  sw(kNoticeSaved, 0xCAFEF00D);
  car_record(0);
  guest_call(tamenu_800201c0, {kCarRecord, 1, 0});
  EXPECT_EQ(get_str(kCarPageMain).size(), 63u);
  EXPECT_EQ(get_str(kCarPageThird).size(), 63u);
  EXPECT_EQ(lw(kNoticeSaved), 0xCAFEF00Du);
}

TEST_F(CarSubpagesTest, InfoOpenerTakesModeFromTheStackAndSetsFlag) {
  // The mode is the fifth argument and only its low byte counts: 0x302 acts as 2 and clears the
  // flag, while 0 and 1 set it. The content byte is planted as 1 to show that the screen opens on
  // content 0, the specification sheet.
  for (uint32_t mode : {0u, 1u, 2u, 0x302u}) {
    sw(kHandler, kOldHandler), sh(kId, 77);
    sb(kInfoContent, 1);
    guest_call(tamenu_8001f7b0, {kCarRecord, kParams, kResults, 12, mode});
    EXPECT_EQ(lbu(kFlagA), (mode & 0xFF) == 2 ? 0u : 1u) << mode;
    EXPECT_EQ(lbu(kInfoMode), mode & 0xFF);
    EXPECT_EQ(lbu(kInfoContent), 0u);
    EXPECT_EQ(lhu(kInfoReturn), 12u);
    EXPECT_EQ(lw(kInfoCar), kCarRecord);
    EXPECT_EQ(lw(kInfoParameters), kParams);
    EXPECT_EQ(lw(kInfoResults), kResults);
    EXPECT_EQ(lw(kInfoSaved), kOldHandler);
    EXPECT_EQ(lw(kHandler), kInfoHandler);
    EXPECT_EQ(lhu(kId), 660u);
    EXPECT_EQ(lhu(kPrev), 77u);
  }
  EXPECT_EQ(calls_.first("page")[0], 0x800542d4u);
}

TEST_F(CarSubpagesTest, NoticeOpenerPagesByCode) {
  calls_.add(TA_SLOT(tamenu_8001fbc8), "prepare");
  // Each table entry names its own index, so the page that is opened tells which entry was read.
  for (uint32_t k = 0; k < 16; ++k) sw(kNoticeNames + 4 * k, text("notice" + std::to_string(k)));
  // Of these three codes only 9 runs the prepare step, and it does so before the page is opened.
  // Code 14 gets page 659 and counts as reached from 658, not from the planted 77.
  for (uint32_t k : {2u, 9u, 14u}) {
    calls_.log.clear(), calls_.args.clear();
    sw(kHandler, kOldHandler), sh(kId, 77), sh(kCode, 31), sb(kNoticeStep, 5);
    guest_call(tamenu_80020d4c, {k, 0x8009ac4c, 0x1064, 0x1FF});
    EXPECT_EQ(lhu(kId), k == 14 ? 659u : 658u) << k;
    EXPECT_EQ(lhu(kPrev), k == 14 ? 658u : 77u) << k;
    EXPECT_EQ(lw(kNoticeRecord), 0x8009ac4cu);
    EXPECT_EQ(lw(kNoticeActive), 1u);
    EXPECT_EQ(lhu(kNoticeReturn), 0x1064u);
    EXPECT_EQ(lbu(kNoticeByte), 0xFFu);
    EXPECT_EQ(lbu(kNoticeKind), k);
    EXPECT_EQ(lbu(kNoticeStep), 0u);
    // The code moves from its cell into kNoticeCode and the cell is then zeroed. The copy has to
    // come first, or 0 would be kept in place of 31.
    EXPECT_EQ(lhu(kCode), 0u);
    EXPECT_EQ(lhu(kNoticeCode), 31u);
    EXPECT_EQ(lw(kNoticeSaved), kOldHandler);
    EXPECT_EQ(lw(kHandler), kNoticeHandler);
    Names want = k == 9 ? Names{"prepare", "page"} : Names{"page"};
    EXPECT_EQ(calls_.log, want) << k;
    EXPECT_EQ(get_str(calls_.first("page")[0]), "notice" + std::to_string(k));
  }
}

// --- Information screen

class InfoScreenTest : public CarSubpagesTest {
 protected:
  // Plants the cells that the opener would fill, so each test starts with the screen already open.
  // The return code is negative to show later whether it is widened with its sign.
  void SetUp() override {
    CarSubpagesTest::SetUp();
    put_str(0x800542c4, " / ");
    put_str(0x800542c8, "SPEC"), put_str(0x800542e4, "PARTS"), put_str(0x80054300, "LEAVE");
    put_str(0x800542d4, "spec.pg"), put_str(0x800542f0, "part.pg");
    car_record(3);
    sw(kInfoCar, kCarRecord), sw(kInfoParameters, kParams), sw(kInfoResults, kResults);
    sh(kInfoReturn, 0xFFF0);  // -16
    sw(kInfoSaved, 0x80016000);
    sw(kHandler, kInfoHandler);
  }
  // Puts a link's name in the chosen-link cell and runs the confirm step. The result is 1 for a
  // link that was handled and 0 for one that was refused.
  uint32_t confirm(const std::string& name) {
    sw(kChosen, text(name));
    return guest_call(tamenu_8001f5f0).v0;
  }
};

// In mode 2 the two links change the content byte and the page while the screen stays open. In
// mode 1 the same "PARTS" goes to the hub and the content stays 0. The two sounds 5 belong to the
// mode 2 switches; the hub's link adds none.
TEST_F(InfoScreenTest, PageLinksSwitchOnlyInMode2) {
  calls_.add(TA_SLOT(tamenu_8002219c), "hub", 1);
  sb(kInfoMode, 2);
  EXPECT_EQ(confirm("PARTS"), 1u);
  EXPECT_EQ(lbu(kInfoContent), 1u);
  EXPECT_EQ(confirm("SPEC"), 1u);
  EXPECT_EQ(lbu(kInfoContent), 0u);
  EXPECT_EQ(pages(), (Names{"part.pg", "spec.pg"}));
  EXPECT_EQ(count("hub"), 0u);
  EXPECT_EQ(lw(kHandler), kInfoHandler);
  sb(kInfoMode, 1);
  EXPECT_EQ(confirm("PARTS"), 1u);
  EXPECT_EQ(lbu(kInfoContent), 0u);
  EXPECT_EQ(count("hub"), 1u);
  // Once the hub answers 1 the handler becomes kFirstHandler. In the next test it answers 0, and
  // the screen keeps its own handler.
  EXPECT_EQ(lw(kHandler), kFirstHandler);  // the hub acted
  EXPECT_EQ(sounds(), (std::vector<uint32_t>{5, 5}));
}

// "LEAVE" is the screen's own link: it puts the saved handler back and reopens the page under the
// return code. 0xFFF0 must arrive as -16, not as 65,520.
TEST_F(InfoScreenTest, LeaveLinkAndHubRefusal) {
  calls_.add(TA_SLOT(tamenu_8002219c), "hub", 0);
  sb(kInfoMode, 2);
  EXPECT_EQ(confirm("OTHER"), 0u);
  EXPECT_EQ(sounds(), (std::vector<uint32_t>{6}));
  EXPECT_EQ(lw(kHandler), kInfoHandler);
  EXPECT_EQ(confirm("LEAVE"), 1u);
  EXPECT_EQ(lw(kHandler), 0x80016000u);
  EXPECT_EQ(int32_t(calls_.first("reopen")[0]), -16);  // the saved code, sign-extended
}

// Both button groups are down at once, 0xF000 in the low half. Back is tested first, so its sound
// 3 is played and the confirm link never reaches the hub.
TEST_F(InfoScreenTest, BackWinsOverConfirmAndSecondPadIsIgnored) {
  calls_.add(TA_SLOT(tamenu_8002219c), "hub", 1);
  press(0x9000 | 0x6000);
  guest_call(tamenu_8001f70c, {kInput});
  EXPECT_EQ(sounds(), (std::vector<uint32_t>{3}));
  EXPECT_EQ(count("reopen"), 1u);
  EXPECT_EQ(count("hub"), 0u);
  // Back has just restored the saved handler, so the screen's own is planted again before the
  // second controller's buttons are tried.
  sw(kHandler, kInfoHandler);
  press(0x60000000 | 0x90000000);  // controller 2's half
  guest_call(tamenu_8001f70c, {kInput});
  EXPECT_EQ(count("reopen"), 1u);
  EXPECT_EQ(count("hub"), 0u);
  sw(kInput, kInputRepeat);
  guest_call(tamenu_8001f70c, {kInput});
  EXPECT_EQ(count("frame"), 0u);
}

class PartsPageTest : public InfoScreenTest {
 protected:
  void SetUp() override {
    InfoScreenTest::SetUp();
    calls_.add(TA_SLOT(tamenu_80014dc0), "part name", 0, [this](CPU* cpu) {
      uint32_t item = cpu->a0();
      EXPECT_EQ(cpu->a1(), 1u);
      cpu->v0() = text("k" + std::to_string(lbu(item + 9)) + "i" + std::to_string(lhu(item + 10)));
    });
  }
};

TEST_F(PartsPageTest, NoSlotsNoParts) {
  guest_call(tamenu_8001e4ac, {kCarRecord});
  EXPECT_TRUE(drawn_.empty());
  EXPECT_EQ(count("part name"), 0u);
}

// Rows follow the page's fixed order of kinds, not the order of the slots: 26 comes first, then
// 16. The check for a new column stands at one place in that order, after kind 33, so only kinds
// listed later, such as 31, can land at x 328.
TEST_F(PartsPageTest, ElevenRowsStayTwelveMoveOn) {
  // Kind 26 and the ten listed before 33 (16, 17, 20, 28, 15, 27, 21, 23,
  // 18, 22): eleven rows, y after them 100 + 11 x 20 = 320, not past 320.
  const uint32_t first[] = {16, 17, 20, 28, 15, 27, 21, 23, 18, 22};
  // The slot of kind k lies at offset 2k - 26: kind 16 at 6, kind 26 at 26, kind 31 at 36. A slot
  // value v is drawn as index v - 1, so the 16 in kind 16's slot shows as "i15", and 0 means no
  // part.
  for (uint32_t k : first) sh(kCarRecord + 2 * k - 26, k);
  sh(kCarRecord + 26, 3);
  sh(kCarRecord + 2 * 31 - 26, 1);  // after the check
  guest_call(tamenu_8001e4ac, {kCarRecord});
  ASSERT_EQ(drawn_.size(), 12u);
  EXPECT_EQ(drawn_[0], (Drawn{100, 100, "k26i2"}));
  EXPECT_EQ(drawn_[1], (Drawn{100, 120, "k16i15"}));
  EXPECT_EQ(drawn_[10], (Drawn{100, 300, "k22i21"}));
  EXPECT_EQ(drawn_[11], (Drawn{100, 320, "k31i0"}));  // stays in the first column
  // Twelve: kind 29 too; y reaches 340 at the check after 33.
  drawn_.clear();
  sh(kCarRecord + 2 * 29 - 26, 4);
  guest_call(tamenu_8001e4ac, {kCarRecord});
  ASSERT_EQ(drawn_.size(), 13u);
  EXPECT_EQ(drawn_[11], (Drawn{100, 320, "k29i3"}));
  EXPECT_EQ(drawn_[12], (Drawn{328, 100, "k31i0"}));
  // Kinds 19 and 30 are never listed.
  drawn_.clear();
  for (uint32_t i = 0; i < 96; i += 2) sh(kCarRecord + i, 0);
  // Offsets 12 and 34 are the slots of kinds 19 and 30: 2 x 19 - 26 = 12 and 2 x 30 - 26 = 34.
  // Both are filled, yet no row may appear.
  sh(kCarRecord + 12, 1), sh(kCarRecord + 34, 1);
  guest_call(tamenu_8001e4ac, {kCarRecord});
  EXPECT_TRUE(drawn_.empty());
}

// Content 0 draws the sheet, 1 the parts and 2 neither, while the title appears each time. The
// mode is 2 only together with content 1, so the "pulse" box is expected there and the "shade" box
// in the other two rounds.
TEST_F(InfoScreenTest, DrawStepTitleBoxAndContentPage) {
  calls_.add(TA_SLOT(tamenu_8001b85c), "pulse");
  calls_.add(TA_SLOT(tamenu_8001b810), "shade");
  calls_.add(TA_SLOT(tamenu_8001eb08), "sheet");
  calls_.add(TA_SLOT(tamenu_8001e4ac), "parts");
  uint32_t box_words[2] = {};
  for (uint32_t content : {0u, 1u, 2u}) {
    calls_.log.clear(), calls_.args.clear(), drawn_.clear();
    sb(kInfoContent, content), sb(kInfoMode, content == 1 ? 2 : 0);
    guest_call(tamenu_8001f450);
    ASSERT_EQ(drawn_.size(), 1u);
    EXPECT_EQ(drawn_[0], (Drawn{32, 32, "Car3 / Type S"}));
    const char* box = content == 1 ? "pulse" : "shade";
    auto a = calls_.first(box);
    // Corners are packed two to a word with y in the upper half, so the box runs from x 546, y 58
    // to x 615, y 93.
    box_words[0] = lw(a[1]), box_words[1] = lw(a[1] + 4);
    EXPECT_EQ(box_words[0], 58u << 16 | 546u);
    EXPECT_EQ(box_words[1], 93u << 16 | 615u);
    EXPECT_EQ(a[2], content == 1 ? 0u : 255u);
    EXPECT_EQ(count("sheet"), content == 0 ? 1u : 0u);
    EXPECT_EQ(count("parts"), content == 1 ? 1u : 0u);
    if (content == 0) {
      EXPECT_EQ(calls_.first("sheet")[0], kCarRecord);
      EXPECT_EQ(calls_.first("sheet")[1], catalogue_record(3));
    }
  }
}

// --- Specification sheet

class SheetTest : public InfoScreenTest {
 protected:
  void SetUp() override {
    InfoScreenTest::SetUp();
    // The two corner words are copied during the call, because the next box may be built in the
    // same storage.
    calls_.add(TA_SLOT(tamenu_80032458), "outline", 0, [this](CPU* cpu) {
      outlines_.push_back({lw(cpu->a1()), lw(cpu->a1() + 4), cpu->a2()});
    });
    // Units: metric "mm", "kg", "Nm", "cc"; imperial "in", "lb", "ft", "ci".
    const std::pair<uint32_t, const char*> units[] = {
        {0x800586cc, "mm"}, {0x800586d0, "in"}, {0x800586b0, "kg"}, {0x800586b4, "lb"},
        {0x800586c0, "Nm"}, {0x800586c8, "ft"}, {0x800586b8, "cc"}, {0x800586bc, "ci"}};
    for (auto [cell, t] : units) sw(cell, text(t));
    put_str(0x800a75e6, "PS");
    const uint32_t labels[16] = {0x800a6e4a, 0x800a6e54, 0x800a6e5e, 0x800a6e66, 0x800a6e75, 0x800a6e86,
                                 0x800a6e92, 0x800a6e9e, 0x800a6ea8, 0x800a6eb6, 0x800a6ec7, 0x800a6ed8,
                                 0x800a6ee6, 0x800a6ef4, 0x800a6f01, 0x800a6f0f};
    for (uint32_t i = 0; i < 16; ++i) put_str(labels[i], "L" + std::to_string(i + 1));
    // Formats (each within the 4 to 12 bytes the addresses leave).
    put_str(0x8005427c, "%d %s"), put_str(0x80054284, "%d%s/%d"), put_str(0x80054290, "%d%s@%d");
    put_str(0x800542a0, "%s"), put_str(0x800542a4, "%d/%dR%d"), put_str(0x800542b0, "%d%s*%d+%d");
    put_str(0x800542bc, "%s,%s");
    // The texts carry their index, so a drawn "dr2" or "lay1" tells which table was read and at
    // which position.
    for (uint32_t i = 0; i < 4; ++i) {
      sw(0x80058548 + 4 * i, text("lay" + std::to_string(i)));
      sw(0x80058538 + 4 * i, text("dr" + std::to_string(i)));
      sw(0x80058518 + 4 * i, text("db" + std::to_string(i)));
      sw(0x8005850c + 4 * i, text("en" + std::to_string(i)));
    }
    // A zero first word ends the table at once, so the displacement comes from the catalogue
    // record unless a test fills the table.
    sw(0x800586f8, 0);  // an empty name table
    uint32_t t = catalogue_record(3);
    sh(t + 404, 1000), sh(t + 406, 2000), sh(t + 408, 280), sh(t + 410, 6500);
    sh(t + 412, 353), sh(t + 414, 4000), sh(t + 90, 1000);
    sb(t + 419, 1), sb(t + 420, 2), sb(t + 421, 3), sb(t + 422, 0), sb(t + 423, 1);
    // The lengths try the division by 254: -254 and 2540 come out whole as -10 and 100 inches, and
    // 100 gives 3.9, which is cut to 3.
    sh(kParams + 12, uint16_t(-254)), sh(kParams + 14, 2540), sh(kParams + 20, 100), sh(kParams + 22, 0);
    sh(kParams + 16, 1270), sh(kParams + 90, 1200);
    sb(kParams + 104, 20), sb(kParams + 106, 11), sb(kParams + 102, 16);
    // The second tyre: 22 x 10 + 5 = 225, 9 x 5 = 45 and 17 as it is, drawn as "225/45R17".
    sb(kParams + 105, 22), sb(kParams + 107, 9), sb(kParams + 103, 17);
    sh(kResults + 0, 300), sh(kResults + 2, 7000), sh(kResults + 4, 400), sh(kResults + 6, 5000);
  }
  // Draws the whole sheet but returns only the texts at x 270, the value column, so the labels
  // drop out. The list is cleared afterwards so that a test can change a setting and draw again.
  std::vector<std::string> values() {
    guest_call(tamenu_8001eb08, {kCarRecord, catalogue_record(3)});
    std::vector<std::string> v;
    for (const Drawn& d : drawn_)
      if (d.x == 270) v.push_back(d.text);
    drawn_.clear();
    return v;
  }
  std::vector<std::array<uint32_t, 3>> outlines_;
};

TEST_F(SheetTest, CatalogueFiguresInBothUnits) {
  sb(kInfoMode, 0);
  // Imperial: 1000 x 10 / 254 = 39; -254 -> -10; 2540 -> 100; 100 -> 3;
  // 1270 -> 50; weight 1000 x 22046 / 10000 = 2204; power 280 x 1000 / 1014
  // = 276; torque 353 / 10 = 35, 35 x 72329 / 10000 = 253; volume 2000 x 61
  // / 1000 = 122; tyres 20 x 10 + 5 = 205, 11 x 5 = 55, 16.
  sb(kUnits, 0);
  EXPECT_EQ(values(), (Names{"39 in", "-10 in", "100 in", "3 in", "0 in", "50 in", "2204 lb", "276PS/6500",
                             "253ft@4000", "lay0", "lay1", "205/55R16", "225/45R17", "122 ci", "dr2,db3", "en1"}));
  // Metric leaves lengths, weight and volume as stored. The catalogue torque is still divided by
  // ten, 353 to 35, and the power is scaled by 1000 / 1014 here too, so "276PS" appears in both
  // units.
  sb(kUnits, 1);
  EXPECT_EQ(values(), (Names{"1000 mm", "-254 mm", "2540 mm", "100 mm", "0 mm", "1270 mm", "1000 kg",
                             "276PS/6500", "35Nm@4000", "lay0", "lay1", "205/55R16", "225/45R17", "2000 cc",
                             "dr2,db3", "en1"}));
}

// In mode 2 the weight, power and torque come from the parameter block and the results. The
// catalogue's 1000, 280 and 353 would show as 1000 kg, 276PS and 35Nm.
TEST_F(SheetTest, OwnFiguresInMode2) {
  sb(kInfoMode, 2), sb(kUnits, 1);
  auto v = values();
  ASSERT_EQ(v.size(), 16u);
  EXPECT_EQ(v[6], "1200 kg");     // the parameter block's weight
  EXPECT_EQ(v[7], "295PS/7000");  // 300 x 1000 / 1014 = 295.8
  EXPECT_EQ(v[8], "400Nm@5000");  // the results' torque as it is
}

// The table holds pairs of a name's address and a value, ended by a zero address. A car found in
// it shows 654 x 120 plus its value in place of the catalogue volume.
TEST_F(SheetTest, ListedCarShowsFixedDisplacement) {
  sb(kInfoMode, 0);
  // Two entries equal to "snrb", the first one's value wins; "snr" does not match.
  sw(0x800586f8, text("snr")), sw(0x800586fc, 5);
  sw(0x80058700, text("snrb")), sw(0x80058704, 77);
  sw(0x80058708, text("snrb")), sw(0x8005870c, 88);
  sw(0x80058710, 0);
  sb(kUnits, 1);
  EXPECT_EQ(values()[13], "654cc*120+77");
  // The fixed 654 goes through the volume conversion as well: 654 x 61 / 1000 = 39.
  sb(kUnits, 0);
  EXPECT_EQ(values()[13], "39ci*120+77");
  // The look-up gives 0 for a zero record address, for a name that is not listed and for an empty
  // table alike.
  EXPECT_EQ(guest_call(tamenu_8001e414, {0}).v0, 0u);
  EXPECT_EQ(guest_call(tamenu_8001e414, {catalogue_record(0)}).v0, 0u);  // "snab"
  sw(0x800586f8, 0);
  EXPECT_EQ(guest_call(tamenu_8001e414, {catalogue_record(3)}).v0, 0u);  // table ends at once
}

// The order of the 18 outlines is checked too: the frame, a second one a pixel larger on each
// side, the line between labels and values at x 265, then 15 row lines. These start at 58 + 20 =
// 78 and end at 58 + 300 = 358, which leaves room for 16 rows.
TEST_F(SheetTest, Grid) {
  values();
  std::vector<std::array<uint32_t, 3>> want;
  auto box = [&](uint32_t x0, uint32_t y0, uint32_t x1, uint32_t y1) {
    want.push_back({y0 << 16 | x0, y1 << 16 | x1, 0x008080});
  };
  box(96, 58, 495, 379), box(95, 57, 496, 380), box(265, 57, 266, 380);
  for (uint32_t k = 1; k <= 15; ++k) box(96, 58 + 20 * k, 495, 59 + 20 * k);
  EXPECT_EQ(outlines_, want);
}

// Results are cut toward zero, also below zero: -254 x 61 / 1000 = -15.494 gives -15, and -254 x
// 72329 / 10000 gives -1837. With the units byte at 1 the input comes back unchanged.
TEST_F(SheetTest, Conversions) {
  struct Case {
    uint8_t units;
    int32_t in, length, torque, volume;
  } cases[] = {
      {0, 1000, 39, 7232, 61}, {0, -254, -10, -1837, -15}, {1, 1000, 1000, 1000, 1000},
      // 100,000 x 72329 wraps at 32 bits: 7,232,900,000 - 2^32 = 2,937,932,704,
      // read signed -1,357,034,592, / 10000 toward zero = -135,703.
      {0, 100000, 3937, -135703, 6100},
  };
  for (const Case& c : cases) {
    sb(kUnits, c.units);
    EXPECT_EQ(int32_t(guest_call(tamenu_8001f96c, {uint32_t(c.in)}).v0), c.length) << c.in;
    EXPECT_EQ(int32_t(guest_call(tamenu_8001f89c, {uint32_t(c.in)}).v0), c.torque) << c.in;
    EXPECT_EQ(int32_t(guest_call(tamenu_8001f9bc, {uint32_t(c.in)}).v0), c.volume) << c.in;
  }
}

// Row 10 shows the first of the two layout texts. When that text is too long only its own row is
// dropped, and the other fifteen values are still drawn.
TEST_F(SheetTest, OverLongRowIsLeftOut) {
  sb(kInfoMode, 0), sb(kUnits, 1);
  sw(0x80058548, text(std::string(200, 'q')));
  auto v = values();
  EXPECT_EQ(v.size(), 15u);  // row 10 left out, nothing written past its buffer
}

// --- Car description page

class CarPageTest : public CarSubpagesTest {
 protected:
  void SetUp() override {
    CarSubpagesTest::SetUp();
    calls_.add(TA_SLOT(tamenu_8001fc3c), "stamp");
    calls_.add(TA_SLOT(tamenu_8001db60), "view", 0, [this](CPU* cpu) {
      for (uint32_t i = 0; i < 4; ++i) view_.push_back(int16_t(lhu(cpu->a0() + 2 * i)));
    });
    calls_.add(TA_SLOT(tamenu_8001dd40), "view draw");
    put_str(0x800544f8, "BACK");
    put_str(kCarPageMain, "cp/a"), put_str(kCarPageSecond, "cp/b"), put_str(kCarPageThird, "cp/c");
    sw(kCarPageSaved, 0x80016000);
    // 0xFFFE is -2, a code that shows whether its sign is kept when it becomes the page number and
    // the reopen argument.
    sh(kCarPageReturn, 0xFFFE);
    sw(kHandler, kCarPageHandler);
    sh(kId, 48);
  }
  std::vector<int32_t> view_;
};

// The turn starts at -2, stored as 65,534. Adding 5 gives 65,539, of which the 16-bit cell keeps
// 3.
TEST_F(CarPageTest, FrameTurnsTheCarBy5AndWraps) {
  sh(kTurn, 0xFFFE);
  frame();
  guest_call(tamenu_800200e4, {kInput});
  EXPECT_EQ(lhu(kTurn), 3u);
  EXPECT_EQ(calls_.log, (Names{"stamp", "view", "view draw", "frame"}));
  // The fourth value is copied from the call itself, so only the first three arguments are really
  // compared.
  EXPECT_EQ(calls_.first("stamp"), (std::array<uint32_t, 4>{kOt, 80, 48, calls_.first("stamp")[3]}));
  EXPECT_EQ(view_, (std::vector<int32_t>{50, 32, 589, 190}));
  EXPECT_EQ(calls_.first("view draw")[0], 0u);
  EXPECT_EQ(calls_.first("frame")[0], kOt);
}

// The back button and the "BACK" link both put the saved handler back and differ in their sound, 3
// against 5. Page 48 becomes the previous page and the saved code -2 the current one.
TEST_F(CarPageTest, BackAndReturnLinkLeave) {
  press(0x9000 | 0x6000);
  guest_call(tamenu_800200e4, {kInput});
  EXPECT_EQ(sounds(), (std::vector<uint32_t>{3}));
  EXPECT_EQ(lw(kHandler), 0x80016000u);
  EXPECT_EQ(int16_t(lhu(kTilt)), -96);
  EXPECT_EQ(lhu(kPrev), 48u);
  EXPECT_EQ(int16_t(lhu(kId)), -2);
  EXPECT_EQ(int32_t(calls_.first("reopen")[0]), -2);
  calls_.log.clear(), calls_.args.clear();
  // The back press has already restored the saved handler, so the page's own is planted again to
  // show that the link restores it by itself.
  sw(kHandler, kCarPageHandler);
  sw(kChosen, text("BACK"));
  EXPECT_EQ(guest_call(tamenu_8001ff18).v0, 1u);
  EXPECT_EQ(sounds(), (std::vector<uint32_t>{5}));
  EXPECT_EQ(lw(kHandler), 0x80016000u);
}

// A result of 0 does not mean that nothing happened: each of the four names opens its page with
// sound 5 and still returns 0, while the screen keeps its handler. Only the null name is refused,
// with sound 6 and no page.
TEST_F(CarPageTest, OtherLinksKeepTheHandlerNullLinkRefused) {
  for (const char* n : {"cp/a", "cp/b", "cp/c", "elsewhere"}) {
    sw(kChosen, text(n));
    EXPECT_EQ(guest_call(tamenu_8001ff18).v0, 0u);
  }
  EXPECT_EQ(pages(), (Names{"cp/a", "cp/b", "cp/c", "elsewhere"}));
  sw(kChosen, 0);
  EXPECT_EQ(guest_call(tamenu_8001ff18).v0, 0u);
  EXPECT_EQ(sounds(), (std::vector<uint32_t>{5, 5, 5, 5, 6}));
  EXPECT_EQ(lw(kHandler), kCarPageHandler);
  EXPECT_EQ(count("reopen"), 0u);
}

// --- Car links by name

class CarLinksTest : public CarSubpagesTest {
 protected:
  void SetUp() override {
    CarSubpagesTest::SetUp();
    // Every code is found as 3 except "zzzzz", which gets all ones for not found. The code is
    // copied here, so a test can see how it was spelled when it was looked up.
    calls_.add(TA_SLOT(tamenu_80031398), "name lookup", 0, [this](CPU* cpu) {
      looked_up_.push_back(get_str(cpu->a0(), 64));
      cpu->v0() = looked_up_.back() == "zzzzz" ? 0xFFFFFFFFu : 3;
    });
    // The result is wider than 16 bits on purpose: the car view must receive 0x2345, the low half
    // of 0x12345.
    calls_.add(TA_SLOT(tamenu_80012a58), "catalogue search", 0x12345);
    calls_.add(TA_SLOT(tamenu_80016c44), "car view");
  }
  std::vector<std::string> looked_up_;
};

// A code link starts with two capital Cs, and up to five characters after them are lowered. The
// current page number goes to the car view with its sign, 0xFF9C as -100.
TEST_F(CarLinksTest, CodeLinks) {
  sh(kId, 0xFF9C);  // -100
  EXPECT_EQ(guest_call(tamenu_80020f24, {text("CCABCDE")}).v0, 1u);
  EXPECT_EQ(looked_up_, Names{"abcde"});
  EXPECT_EQ(calls_.first("car view")[0], 0x2345u);
  EXPECT_EQ(int32_t(calls_.first("car view")[1]), -100);
  EXPECT_EQ(get_str(calls_.first("catalogue search")[0]), "abcde");
  // Seven characters, the last two as they are.
  EXPECT_EQ(guest_call(tamenu_80020f24, {text("CCABCDEFG")}).v0, 1u);
  EXPECT_EQ(looked_up_.back(), "abcdeFG");
  // Names without the exact "CC" return 0 and play no sound, so a caller can go on to try them as
  // other kinds of link.
  for (const char* n : {"CcABCDE", "cCABCDE", "ccabcde", "C"})
    EXPECT_EQ(guest_call(tamenu_80020f24, {text(n)}).v0, 0u) << n;
  EXPECT_EQ(sounds(), (std::vector<uint32_t>{5, 5}));
  // An unknown code: refused, handled.
  EXPECT_EQ(guest_call(tamenu_80020f24, {text("CCZZZZZ")}).v0, 1u);
  // A refused code still returns 1. The refusal shows only in sound 6 and in the car view count,
  // which stays at 2.
  EXPECT_EQ(sounds().back(), 6u);
  EXPECT_EQ(count("car view"), 2u);
}

TEST_F(CarLinksTest, OverLongAndShortCodes) {
  // 20 characters after "CC": refused with sound 6, handled; the caller's
  // frame above the routine's untouched.
  uint32_t caller = kKitSp;  // the caller's words from here on
  std::vector<uint32_t> before;
  for (uint32_t i = 0; i < 32; i += 4) before.push_back(lw(caller + i));
  EXPECT_EQ(guest_call(tamenu_80020f24, {text("CC" + std::string(20, 'Q'))}).v0, 1u);
  EXPECT_EQ(sounds(), (std::vector<uint32_t>{6}));
  // The length is judged before the look-up, so an over-long code never gets that far.
  EXPECT_TRUE(looked_up_.empty());
  for (uint32_t i = 0; i < 32; i += 4) EXPECT_EQ(lw(caller + i), before[i / 4]);
  // A short code: lowered up to its end only, so its terminator stays.
  EXPECT_EQ(guest_call(tamenu_80020f24, {text("CCAB")}).v0, 1u);
  EXPECT_EQ(looked_up_, Names{"ab"});
}

// Each entry is two words, the link's name and the car's code. Of the two entries named "DUP" the
// first wins, and "L5" shows that the last entry is reached. "NONE" is not listed and returns 0
// silently, while "MISSING" is listed with an unknown code and so returns 1 with sound 6.
TEST_F(CarLinksTest, TableLinks) {
  const char* names[6] = {"L0", "L1", "DUP", "DUP", "MISSING", "L5"};
  const char* codes[6] = {"c0", "c1", "first", "second", "zzzzz", "c5"};
  for (uint32_t i = 0; i < 6; ++i) sw(0x80058b70 + 8 * i, text(names[i])), sw(0x80058b74 + 8 * i, text(codes[i]));
  EXPECT_EQ(guest_call(tamenu_80020e58, {text("DUP")}).v0, 1u);
  EXPECT_EQ(looked_up_, Names{"first"});
  EXPECT_EQ(guest_call(tamenu_80020e58, {text("L5")}).v0, 1u);
  EXPECT_EQ(guest_call(tamenu_80020e58, {text("NONE")}).v0, 0u);
  EXPECT_EQ(guest_call(tamenu_80020e58, {text("MISSING")}).v0, 1u);
  EXPECT_EQ(sounds(), (std::vector<uint32_t>{5, 5, 6}));
  EXPECT_EQ(count("car view"), 2u);
}

// --- Garage car screen and the sale

class DealerTest : public CarSubpagesTest {
 protected:
  void SetUp() override {
    CarSubpagesTest::SetUp();
    calls_.add(TA_SLOT(tamenu_80013954), "make", 0, [this](CPU* cpu) { cpu->v0() = own_make_ ? 1 : 0; });
    calls_.add(TA_SLOT(tamenu_8001b6b4), "group", 0, [](CPU* cpu) {
      put_str(cpu->a0(), "<" + get_str(cpu->a1()) + ">");
    });
    put_str(0x80054fdc, "NO!"), put_str(0x80054fe0, "%d"), put_str(0x80054fe4, "SELL");
    put_str(0x80054ff0, "%s %s");
    // Three cars: catalogue cars 0, 3, 5 (the garage's working form, the
    // car number the catalogue index).
    put_cars({0, 3, 5}, kCareer);
    // The neighbours' values 111 and 333 make a wrong index visible. The current car is the middle
    // one of three, so a removal has a car on either side.
    sw(kCareer + kCareerPurchases, 111), sw(kCareer + kCareerPurchases + 4, 1000000);
    sw(kCareer + kCareerPurchases + 8, 333);
    sh(kCareer + kCareerCar, 1);
    sw(kCareer + kCareerMoney, 1000);
    sh(kMake, 2);
    sh(kDealerMake, 2);
  }
  // Draws the amount and returns its text, with "?" for anything other than exactly one text. The
  // entry stays in drawn_, where a test can still check its position.
  std::string amount() {
    drawn_.clear();
    guest_call(tamenu_80026660, {kOt});
    return drawn_.size() == 1 ? drawn_[0].text : "?";
  }
  bool own_make_ = false;
};

// Values are in hundredths of a credit. The offer is half the value, plus a tenth of it when the
// make check answers 1. A value of 15 gives 7 + 1 = 8 hundredths, which is drawn as 0 credits.
TEST_F(DealerTest, AmountByMake) {
  EXPECT_EQ(amount(), "<5000>");  // 1,000,000 / 2 / 100
  own_make_ = true;
  EXPECT_EQ(amount(), "<6000>");  // (500,000 + 100,000) / 100
  EXPECT_EQ(drawn_[0].x, 420);
  EXPECT_EQ(drawn_[0].y, 346);
  sw(kCareer + kCareerPurchases + 4, 15);
  EXPECT_EQ(amount(), "<0>");
  own_make_ = false;
  EXPECT_EQ(amount(), "<0>");
  EXPECT_EQ(calls_.first("make")[1], 2u);
}

TEST_F(DealerTest, OpeningNamesAndNoCar) {
  sw(kDealerCarView, 0);
  guest_call(tamenu_80026a2c, {104});
  EXPECT_EQ(get_str(kDealerNames), "Car3 Type S");
  EXPECT_EQ(lw(kDealerCarView), 1u);
  EXPECT_EQ(lw(kDealerPage), 104u);
  EXPECT_EQ(lw(kHandler), kDealerHandler);
  // 0xFFFF is -1, no current car. The screen still opens, but the car view stays off and the names
  // buffer is not touched, so "old" remains. The amount, the sale link and the frame below must
  // all cope with this state.
  sh(kCareer + kCareerCar, 0xFFFF);
  put_str(kDealerNames, "old");
  guest_call(tamenu_80026a2c, {105});
  EXPECT_EQ(lw(kDealerCarView), 0u);
  EXPECT_EQ(get_str(kDealerNames), "old");
  EXPECT_EQ(amount(), "NO!");
  // The sale link refused.
  calls_.add(TA_SLOT(tamenu_80020d4c), "notice");
  sw(kChosen, text("SELL"));
  EXPECT_EQ(guest_call(tamenu_800267b4).v0, 0u);
  EXPECT_EQ(sounds(), (std::vector<uint32_t>{6}));
  // No 3D car, no picture.
  calls_.add(TA_SLOT(tamenu_8001fc3c), "stamp");
  calls_.add(TA_SLOT(tamenu_8001dd40), "view draw");
  frame();
  guest_call(tamenu_80026874, {kInput});
  EXPECT_EQ(count("stamp") + count("view draw") + count("notice"), 0u);
}

// The working form's number indexes the catalogue directly. Taking one off, as for a saved number,
// would name car 2 here and would reach before the first record for car 0.
TEST_F(DealerTest, NamesTheCatalogueCarOfTheGarageCarsNumberAsTheStatusLineDoes) {
  // Garage car 1 is car number 3 while the screens run: catalogue record 3,
  // "Car3" and "Type S"; the status line's first name is the same car's.
  guest_call(tamenu_80026a2c, {104});
  EXPECT_EQ(get_str(kDealerNames), "Car3 Type S");
  drawn_.clear();
  guest_call(tamenu_80022afc, {kOt});
  ASSERT_EQ(drawn_.size(), 1u);
  EXPECT_EQ(drawn_[0], (Drawn{400, 416, "Car3"}));
  // Car number 0 is catalogue record 0, not the record before it.
  sh(kCareer + kCareerGarage + 96, 0);
  guest_call(tamenu_80026a2c, {104});
  EXPECT_EQ(get_str(kDealerNames), "Car0 GT");
}

// The 140 characters do not fit the 128-byte buffer, and the result is an empty string. This
// differs from the car page's names, which are cut to 63 characters and kept.
TEST_F(DealerTest, OverLongNamesFormatIsRefused) {
  // An over-long format: no names, nothing past the 128 bytes written.
  uint32_t past = kDealerNames + 128;
  sw(past, 0x5A5A5A5A);
  put_str(0x80054ff0, std::string(140, 'F'));  // an over-long format
  guest_call(tamenu_80026a2c, {104});
  EXPECT_EQ(lw(past), 0x5A5A5A5Au);
  EXPECT_EQ(get_str(kDealerNames), "");
}

// The sale itself does not happen here. The link opens notice 2 with the names as its record, the
// current page 103 as the place to return to and 0 as the last byte.
TEST_F(DealerTest, SaleLinkOpensTheNotice) {
  calls_.add(TA_SLOT(tamenu_80020d4c), "notice");
  sh(kId, 103);
  sw(kChosen, text("SELL"));
  EXPECT_EQ(guest_call(tamenu_800267b4).v0, 1u);
  EXPECT_EQ(calls_.first("notice"), (std::array<uint32_t, 4>{2, kDealerNames, 103, 0}));
  // Value 0: refused.
  sw(kCareer + kCareerPurchases + 4, 0);
  EXPECT_EQ(guest_call(tamenu_800267b4).v0, 0u);
  EXPECT_EQ(sounds(), (std::vector<uint32_t>{5, 6}));
  // Another link goes to the hub.
  calls_.add(TA_SLOT(tamenu_8002219c), "hub", 1);
  // The flag is set to show that leaving through the hub switches the car view off, which happens
  // here with the hub answering 1.
  sw(kDealerCarView, 1);
  sw(kChosen, text("OTHER"));
  EXPECT_EQ(guest_call(tamenu_800267b4).v0, 1u);
  EXPECT_EQ(lw(kDealerCarView), 0u);
  EXPECT_EQ(lw(kHandler), kFirstHandler);
}

// With three colours the highest index is 2, so 7 and 5 both come down to 2. The clamp runs after
// a frame, an unrelated press and an ignored event alike, as long as kDealerCarView is set.
TEST_F(DealerTest, ColourClampedAfterEveryCallWhileShown) {
  uint32_t index = 7;
  calls_.add(TA_SLOT(tamenu_8001dbb0), "colours", 3);
  calls_.add(TA_SLOT(tamenu_8001db94), "colour", 0, [&](CPU* cpu) { cpu->v0() = index; });
  calls_.add(TA_SLOT(tamenu_8001dba4), "set colour", 0, [&](CPU* cpu) { index = cpu->a1(); });
  calls_.add(TA_SLOT(tamenu_8001db44), "turn");
  calls_.add(TA_SLOT(tamenu_8001db60), "view");
  calls_.add(TA_SLOT(tamenu_8001dd40), "view draw");
  calls_.add(TA_SLOT(tamenu_8001fc3c), "stamp");
  calls_.add(TA_SLOT(tamenu_80024ab8), "back page", 0);
  sw(kDealerCarView, 1);
  // The step is stored as a halfword and must reach the turn routine as -12, not as 65,524.
  sh(kDealerTurnStep, uint16_t(-12));
  frame();
  guest_call(tamenu_80026874, {kInput});
  EXPECT_EQ(index, 2u);
  EXPECT_EQ(int32_t(calls_.first("turn")[0]), -12);
  EXPECT_EQ(calls_.first("stamp")[1], 192u);
  index = 5;
  press(0x0010);  // a press of neither kind
  guest_call(tamenu_80026874, {kInput});
  EXPECT_EQ(index, 2u);
  index = 5;
  sw(kInput, kInputRepeat);  // kind 26: ignored, but the clamp runs
  guest_call(tamenu_80026874, {kInput});
  EXPECT_EQ(index, 2u);
  EXPECT_EQ(count("sound"), 0u);
  // Not shown: no clamp.
  sw(kDealerCarView, 0);
  index = 9;
  frame();
  guest_call(tamenu_80026874, {kInput});
  EXPECT_EQ(index, 9u);
  // Back without a back page does nothing.
  sw(kDealerCarView, 1);
  press(0x9000);
  guest_call(tamenu_80026874, {kInput});
  EXPECT_EQ(count("sound"), 0u);
  EXPECT_EQ(lw(kHandler), kOldHandler);
}

// The sale takes the middle car out of 0, 3, 5: the last car and its purchase value move down one
// place, the count becomes 2 and no car is current. The value moves with its car, or later offers
// would use the wrong price.
TEST_F(DealerTest, SaleCreditsCapsAndRemoves) {
  own_make_ = true;
  sw(kCareer + kCareerPurchases + 4, 15);
  sw(kCareer + kCareerMoney, 10);
  sw(kDealerCarView, 1);
  // 15: 7 + 1 = 8 hundredths; 1,000 + 8 = 1,008 hundredths -> 10 credits.
  EXPECT_EQ(guest_call(tamenu_80026b80).v0, 1u);
  EXPECT_EQ(lw(kCareer + kCareerMoney), 10u);
  EXPECT_EQ(int16_t(lhu(kCareer + kCareerCar)), -1);
  EXPECT_EQ(lw(kDealerCarView), 0u);
  EXPECT_EQ(car_words(2, kCareer), (std::vector<uint16_t>{0, 5}));
  EXPECT_EQ(int16_t(lhu(kCareer + kCareerCarCount)), 2);
  EXPECT_EQ(lw(kCareer + kCareerPurchases + 4), 333u);  // later cars' values move down too
  // The cap: 1,999,999,000 + 5,000 credits -> 2,000,000,000.
  own_make_ = false;
  // The first sale left no current car, so place 1 is chosen again. It now holds the car that was
  // third.
  sh(kCareer + kCareerCar, 1);
  sw(kCareer + kCareerPurchases + 4, 1000000);
  // The sum is 2,000,004,000 credits, which is 200,000,400,000 in hundredths and more than 32 bits
  // can hold.
  sw(kCareer + kCareerMoney, 1999999000);
  EXPECT_EQ(guest_call(tamenu_80026b80).v0, 1u);
  EXPECT_EQ(lw(kCareer + kCareerMoney), 2000000000u);
}

// Each refusal must come before the first write. The money stays at 1,000 and the count at 3
// whether there is no car, no value or no slot.
TEST_F(DealerTest, SaleRefusals) {
  sh(kCareer + kCareerCar, 0xFFFF);
  EXPECT_EQ(guest_call(tamenu_80026b80).v0, 0u);
  sh(kCareer + kCareerCar, 1);
  sw(kCareer + kCareerPurchases + 4, 0);
  EXPECT_EQ(guest_call(tamenu_80026b80).v0, 0u);
  EXPECT_EQ(lw(kCareer + kCareerMoney), 1000u);
  EXPECT_EQ(int16_t(lhu(kCareer + kCareerCarCount)), 3);
  // A current car in no garage slot: nothing credited, nothing moved.
  sw(kCareer + kCareerPurchases + 4, 1000000);
  // The slot look-up now answers -1 although a car is current and has a value, so neither of the
  // two earlier refusals can be what stops the sale.
  calls_.add(TA_SLOT(tamenu_800265e4), "slot", 0xFFFFFFFFu);
  std::vector<uint32_t> before;
  // The copy starts 128 bytes before the garage and covers the three 96-byte records, 416 bytes in
  // all. A removal at slot -1 would begin 96 bytes before the first record, which lies inside this
  // range.
  for (uint32_t i = 0; i < 96 * 3 + 128; i += 4) before.push_back(lw(kCareer + kCareerGarage - 128 + i));
  EXPECT_EQ(guest_call(tamenu_80026b80).v0, 0u);
  EXPECT_EQ(lw(kCareer + kCareerMoney), 1000u);
  EXPECT_EQ(int16_t(lhu(kCareer + kCareerCar)), 1);
  for (uint32_t i = 0; i < 96 * 3 + 128; i += 4) EXPECT_EQ(lw(kCareer + kCareerGarage - 128 + i), before[i / 4]);
}

}  // namespace
