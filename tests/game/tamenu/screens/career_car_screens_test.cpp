// The career's car screens around the turning car view: the catalogue car
// screen's set-up, special codes, picture and purchase; the car view's
// panel, money numbers and banner; the car view screen's handler and its
// links; the car wash. Synthetic car data (career_cars_kit.h) with
// tamenu's own garage, money, string, format and division copies; the
// drawing primitives, the page engine and the sub-page openers stand in.
#include "career_car_screens_test.routines.h"
#include "tests/game/tamain/physics/physics_kit.h"
#include "tests/game/common/slot_log.h"
#include "tests/game/tamenu/car_view_kit.h"
#include "tests/game/tamenu/career_cars_kit.h"
#include "tests/game/tamenu/tamenu_kit.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <string>
#include <vector>

namespace {

using namespace car_view_test;
using namespace career_cars_test;
using Names = std::vector<std::string>;
using Bytes = std::vector<uint8_t>;

// The career state's cells.
constexpr uint32_t kMoney = 0x8009b8f4, kCar = 0x8009b908, kCount = 0x8009b90a, kGarage = 0x8009ba9c;
// The panel tests read this byte as the weight unit: 0 gives pounds and 1 gives kilograms. The
// picture test reads it too, as an "H" or "h" code takes the second picture set at 0 but the first
// set at 1 and 3.
constexpr uint32_t kModeByte = 0x8009b8ed;
// Garage records lie 96 bytes apart, so slot 1 starts at 0x8009ba9c + 0x60 = 0x8009bafc.
uint32_t slot(uint32_t i) { return kGarage + 96 * i; }

// The screens' cells.
constexpr uint32_t kPageId = 0x800a7854, kPagePrev = 0x800a7850, kHandler = 0x800a7844;
// Holds a pointer to the chosen link's name, not an index; 0 means that no link is chosen.
constexpr uint32_t kChosen = 0x800a7aec;
// kShown is the node itself and kNodeCell holds its address, so a test that plants a node by hand
// must set both.
constexpr uint32_t kShown = 0x80080788, kNodeCell = 0x80058204, kScreenCode = 0x80058200;
// A kPageKind of 1 adds the shade over the car area. kOpen is 1 while the car view is up and drops
// to 0 when it closes. kMode, 0 to 3, picks what the panel draws and which spec sheet the link
// asks for.
constexpr uint32_t kPageKind = 0x800581fc, kOpen = 0x800581fd, kMode = 0x800581fe;
// These areas touch: 128 bytes from kDealerArea end at kNames, 16 names of 64 bytes end at
// kRecord, and the record's 96 bytes end at kViewA. A write that runs past one of them lands in
// the next.
constexpr uint32_t kDealerArea = 0x800807b8, kNames = 0x80080838, kRecord = 0x80080c38;
// kViewA and kViewB hold one rectangle packed as four halfwords. kStep is a signed halfword added
// to the car's turn on each drawn frame.
constexpr uint32_t kViewA = 0x80080c98, kViewB = 0x80080c9c, kStep = 0x80058208;

// Gives the derived fixtures the same start: the synthetic cars planted, no money, an empty garage
// and no car in use. A derived SetUp must call this one first, because it then overwrites parts of
// what is planted here.
class CareerCarScreensTest : public TamenuCareerTest {
 protected:
  bool watches_taos_cells() const override { return false; }  // the executable's tables lie over them
  void SetUp() override {
    TamenuCareerTest::SetUp();
    plant_car_world();
    sw(kMoney, 0);
    sh(kCount, 0);
    // 0xFFFF stands for no car in use; 0 would mean garage slot 0.
    sh(kCar, 0xFFFF);
  }
  // The catalogue car screen's node for car i, with a price of its own.
  void show(uint32_t car, uint32_t own_price = 0, uint32_t no_price = 0) {
    // Clears the node's 24 bytes first, so that an earlier show() in the same test leaves nothing
    // behind in the fields that are not written below.
    for (uint32_t i = 0; i < 24; i += 4) sw(kShown + i, 0);
    sh(kShown + 10, car);
    sw(kShown + 12, catalogue_record(car));
    // An own price of 0 means that the node has none, and the catalogue record's price at +388
    // counts instead.
    sw(kShown + 16, own_price);
    sb(kShown + 21, no_price);
    sw(kNodeCell, kShown);
  }
  SlotLog calls_;
};

// --- The catalogue car screen

class CatalogueSetupTest : public CareerCarScreensTest {
 protected:
  void SetUp() override {
    CareerCarScreensTest::SetUp();
    calls_.add(TA_SLOT(tamenu_8003186c), "assemble");
    calls_.add(TA_SLOT(tamenu_8002d9cc), "performance");
    // The cells are read while the open routine runs, which proves that the page ids and the
    // handler are already in place when it is called. Reading them after the guest call would not
    // show the order.
    calls_.add(TA_SLOT(tamenu_80015e48), "open", 0, [](CPU*) {
      ids_ = {lhu(kPagePrev), lhu(kPageId)};
      handler_ = lw(kHandler);
    });
    calls_.add(TA_SLOT(tamenu_8001dcc8), "car view");
    calls_.add(TA_SLOT(tamenu_8001fa40), "picture");
    sw(kViewA, 0x11112222);
    sw(kViewB, 0x33334444);
    sw(kHandler, 0x80019000);
    sh(kPageId, 57);
    // A non-zero fill, so that the later check for zeros can only pass if the set-up really clears
    // the area.
    for (uint32_t i = 0; i < 128; ++i) sb(kDealerArea + i, 0xEE);
    for (uint32_t i = 0; i < 96; ++i) sb(kRecord + i, 0xEE);
    sw(kShade, 0x1234);
  }
  static inline std::vector<uint32_t> ids_;
  static inline uint32_t handler_ = 0;
};

TEST_F(CatalogueSetupTest, TheScreensCellsPageAndView) {
  // The low 12 bits of the first argument are the car and the top 4 bits its colour: 0x1001 is car
  // 1 in colour 1. The second argument is the screen code that ends up in kScreenCode.
  guest_call(tamenu_80016c44, {0x1001, 60});  // car 1 ("snbcn", price 0) in colour 1
  EXPECT_EQ(calls_.log, (Names{"assemble", "performance", "open", "car view", "picture"}));
  EXPECT_EQ(lbu(kShown + 8), 0u);
  EXPECT_EQ(lhu(kShown + 10), 0x1001u);
  EXPECT_EQ(lw(kShown + 12), catalogue_record(1));
  EXPECT_EQ(lbu(kShown + 21), 1u);  // the catalogue price is 0
  EXPECT_EQ(lw(kNodeCell), kShown);
  EXPECT_EQ(lhu(kScreenCode), 60u);
  EXPECT_EQ(get_bytes(kDealerArea, 128), Bytes(128, 0));
  EXPECT_EQ(lbu(kOpen), 1u);
  EXPECT_EQ(lbu(kMode), 0u);
  EXPECT_EQ(lbu(kPageKind), 0u);
  Bytes stock(96, 0);
  stock[0] = 2;  // car 1 in the garage's one-higher form, colour 0
  EXPECT_EQ(get_bytes(kRecord, 96), stock);
  for (uint32_t c = 0; c < 3; ++c) EXPECT_EQ(get_str(kNames + 64 * c, 64), colour_name(1, c)) << c;
  EXPECT_EQ(lhu(kColour), 1u);
  // The fourth value is compared with itself, which leaves that register unchecked; the call
  // defines only the first three here. The same pattern is used in later tests.
  EXPECT_EQ(calls_.args[0], (std::array<uint32_t, 4>{0x800a78d0, kRecord, kBlock, calls_.args[0][3]}));
  EXPECT_EQ(calls_.args[1][0], 0x800a78d0u);
  EXPECT_EQ(calls_.args[1][2], 0x800a7860u);
  // The page being left, 57, has moved to the previous cell, and 661 is the car view's own page.
  EXPECT_EQ(ids_, (std::vector<uint32_t>{57, 661}));
  EXPECT_EQ(handler_, 0x800167dcu);
  EXPECT_EQ(calls_.a0s[2], 60u);
  // The two view words planted in SetUp are handed over unchanged as the second and third
  // arguments, after the node's address.
  EXPECT_EQ(calls_.args[3], (std::array<uint32_t, 4>{kShown, 0x11112222, 0x33334444, 0}));
  EXPECT_EQ(calls_.stack[3][0], 0u);
  EXPECT_EQ(lw(kShade), 0u);
  EXPECT_EQ(calls_.a0s[4], catalogue_record(1));
  // The second call checks that the no-price flag is written both ways: it is still 1 from car 1
  // and has to return to 0.
  guest_call(tamenu_80016c44, {0x0000, 60});  // car 0 has a price
  EXPECT_EQ(lbu(kShown + 21), 0u);
}

TEST_F(CatalogueSetupTest, ACarCodeMissingFromTheNameTableGetsNoColourNames) {
  // Replaces car 2's code with one that the name table lacks, so the lookup fails while the rest
  // of the record stays valid.
  put_str(catalogue_record(2), "zzzzz");
  for (uint32_t i = 0; i < 1024; ++i) sb(kNames + i, 0xEE);
  const int logged = log_lines_with("no colour names");
  guest_call(tamenu_80016c44, {2, 60});
  EXPECT_EQ(log_lines_with("no colour names"), logged + 1);
  // On a failed lookup the names area keeps its old bytes, and the failure is logged once; the
  // page still opens.
  EXPECT_EQ(get_bytes(kNames, 1024), Bytes(1024, 0xEE));
  EXPECT_EQ(lhu(kPageId), 661u);
}

TEST_F(CareerCarScreensTest, SpecialCodesAndThePagesThatShowThemPlainly) {
  struct Case {
    const char* code;
    // The helper answers 1 for a plain code and 0 for a special one. In these cases a code is
    // special when its fifth letter is "r" or its second is "-"; an "r" elsewhere does not count,
    // as "snrab" and "rrrrn" show.
    uint32_t plain;
  } codes[] = {{"snabn", 1}, {"snabr", 0}, {"s-abn", 0}, {"snrab", 1}, {"rrrrn", 1}, {"r-rrr", 0}};
  for (const Case& c : codes) {
    put_str(0x80102000, c.code);
    EXPECT_EQ(guest_call(tamenu_80020194, {0x80102000}).v0, c.plain) << c.code;
    for (uint32_t page : {50u, 51u, 54u, 70u, 71u, 661u}) {
      sh(kPageId, page);
      bool dealer = page == 50 || page == 54 || page == 70;
      // The second routine has the opposite sense: 1 means treat as special. It needs both a
      // special code and a page other than 50, 54 and 70, so "snabr" gives 1 on page 51 and 0 on
      // page 50.
      EXPECT_EQ(guest_call(tamenu_800169ac, {0x80102000}).v0, c.plain == 0 && !dealer ? 1u : 0u)
          << c.code << " on page " << page;
    }
  }
}

TEST_F(CareerCarScreensTest, TheNextRectangleIsCopied) {
  // Each word packs x in its low half and y in its high half: 0x00370096 is (150, 55) and
  // 0x00f201ca is (458, 242), the same corners that the car area draws with in the next test.
  sw(0x80102000, 0x00370096);
  sw(0x80102004, 0x00f201ca);
  guest_call(tamenu_800168b8, {0x80102000});
  EXPECT_EQ(lw(kViewA), 0x00370096u);
  EXPECT_EQ(lw(kViewB), 0x00f201cau);
}

TEST_F(CareerCarScreensTest, TheCarAreaDrawsThePanelTheViewAndASpecialCarsShade) {
  std::vector<uint32_t> rect, box;
  calls_.add(TA_SLOT(tamenu_80016010), "panel");
  calls_.add(TA_SLOT(tamenu_8001dd40), "draw");
  calls_.add(TA_SLOT(tamenu_8001b810), "shade", 0, [&](CPU* cpu) {
    for (uint32_t i = 0; i < 4; ++i) box.push_back(lhu(cpu->a1() + 2 * i));
  });
  sh(kTurn, 77);
  for (uint32_t special : {0u, 1u}) {
    sb(kPageKind, special);
    SlotLog::log.clear(), SlotLog::args.clear();
    guest_call(tamenu_800168e8, {0x80123450});
    rect = {lhu(kRect), lhu(kRect + 2), lhu(kRect + 4), lhu(kRect + 6)};
    EXPECT_EQ(rect, (std::vector<uint32_t>{150, 55, 458, 242}));
    EXPECT_EQ(lhu(kTurn), 77u);  // the handler turns the car, not the area
    if (special == 0) {
      EXPECT_EQ(calls_.log, (Names{"panel", "draw"}));
    } else {
      EXPECT_EQ(calls_.log, (Names{"panel", "draw", "shade"}));
      EXPECT_EQ(calls_.args[2][0], 0x80123450u);
      EXPECT_EQ(calls_.args[2][2], 96u);
      EXPECT_EQ(box, (std::vector<uint32_t>{448, 322, 517, 391}));
    }
    EXPECT_EQ(calls_.a0s[0], 0x80123450u);
  }
}

// The picture load: the upload and print stand in, the character case is
// the host's.
class CataloguePictureTest : public CareerCarScreensTest {
 protected:
  void SetUp() override {
    CareerCarScreensTest::SetUp();
    calls_.add(TA_SLOT(tamenu_8004f860), "print");
    // Masks to one byte before the host's tolower, which is defined only for values that fit an
    // unsigned char and for EOF.
    calls_.add(TA_SLOT(tamenu_8004f870), "lower", 0, [](CPU* cpu) { cpu->v0() = uint32_t(std::tolower(int(cpu->a0() & 0xFF))); });
    calls_.add(TA_SLOT(tamenu_800175e4), "upload", 0, [](CPU* cpu) { name_ = get_str(cpu->a0(), 64); });
    put_str(0x800544d8, "B.PIC");
    put_str(0x800544e0, "A.PIC");
    put_str(0x8008e9a0, "");
    // The sets' tables: "hnab" at entry 2 of the second, "snab" at 1 of the first.
    put_str(0x80102000, "xxxx"), put_str(0x80102008, "snab"), put_str(0x80102010, "hnab"), put_str(0x80102018, "Hnab");
    // Each table is a list of 8-byte entries that starts with a pointer to a four-letter code and
    // ends at a null pointer.
    const uint32_t first[] = {0x80102000, 0x80102008, 0};
    // "Hnab" and "hnab" are separate entries: the set is picked without regard to case, but the
    // entry is matched by exact letters, so "Hnabn" finds index 1 and "hnabn" index 2.
    const uint32_t second[] = {0x80102000, 0x80102018, 0x80102010, 0};
    for (uint32_t i = 0; i < 3; ++i) sw(0x80058758 + 8 * i, first[i]);
    // Only the pointer word of each entry is written. The halfwords at +4 and +6 belong to the
    // badge, which the banner test fills in.
    for (uint32_t i = 0; i < 4; ++i) sw(0x80058918 + 8 * i, second[i]);
  }
  uint32_t load(const char* code) {
    put_str(0x80103000, code);
    return guest_call(tamenu_8001fa40, {0x80103000}).v0;
  }
  static inline std::string name_;
};

// The result is traced in two steps. The first letter and the mode byte pick the set, and so the
// file suffix; then the first four letters are searched in that set's table. "hnabc" in mode 3
// goes to the first set, which has no "hnab", so its index is -1.
TEST_F(CataloguePictureTest, TheSetByTheFirstLetterAndTheModeAndTheTablesEntry) {
  struct Case {
    const char* code;
    uint32_t mode;
    uint32_t second;
    std::string file;
    int32_t index;
  } cases[] = {{"snabn", 0, 0, "snabnA.PIC", 1}, {"Hnabn", 0, 1, "HnabnB.PIC", 1}, {"hnabn", 0, 1, "hnabnB.PIC", 2},
               {"hnabc", 3, 0, "hnabcA.PIC", -1}, {"Hnabz", 1, 0, "HnabzA.PIC", -1}, {"tnaan", 0, 0, "tnaanA.PIC", -1}};
  for (const Case& c : cases) {
    sb(kModeByte, c.mode);
    SlotLog::log.clear(), SlotLog::args.clear(), SlotLog::stack.clear();
    // A code without a table entry still loads its picture and returns 1; the -1 index only means
    // that there is no badge to draw.
    EXPECT_EQ(load(c.code), 1u) << c.code;
    EXPECT_EQ(lbu(0x80058978), c.second) << c.code;
    EXPECT_EQ(name_, c.file) << c.code;
    EXPECT_EQ(int32_t(lw(0x80058970)), c.index) << c.code;
    EXPECT_EQ(get_str(0x8008e9a0, 16), c.code);
    std::array<uint32_t, 4> upload = calls_.first("upload");
    EXPECT_EQ(upload[1], 0x01E60280u);
    EXPECT_EQ(upload[2], 0xFFFFFFFFu);
    EXPECT_EQ(upload[3], 0x01D003C0u);
    EXPECT_EQ(calls_.first_stack("upload")[0], 0xFFFFFFFFu);
    EXPECT_EQ(calls_.first_stack("upload")[1], 0u);
    EXPECT_EQ(calls_.first("print")[0], 0x800544e8u);
  }
  SlotLog::log.clear();
  // The last code loaded is remembered, so asking for it again returns 0 before any upload, print
  // or case call is made.
  EXPECT_EQ(load("tnaan"), 0u);  // the same car again
  EXPECT_EQ(calls_.log, Names{});
}

// The purchase, on tamenu's own garage add, money and division.
TEST_F(CareerCarScreensTest, PurchaseOnMoneyTimesAHundred) {
  // Money is held in whole credits and prices in hundredths, so the purchase multiplies the money
  // by 100, compares, subtracts and divides back. 30,000,000 credits become 3,000,000,000, which
  // does not fit a signed 32-bit word.
  struct Case {
    int32_t money;
    // Both are raw words that are read differently: the own price is signed, so 0xFFFFFDA8 is
    // -600, while the catalogue price is unsigned, so 0x80000000 is 2,147,483,648.
    uint32_t car, own_price, catalogue_price;
    // 0 is a purchase, 1 a purchase that is also the first car, 2 too little money and 3 a full
    // garage; the next test covers 1 and 3.
    uint32_t result;
    int32_t left;
  } cases[] = {
      {1000, 0, 0, 100000, 0, 0},              // 1,000 credits buy 100,000 hundredths exactly
      {1000, 0, 0, 100001, 2, 1000},           // one hundredth short
      {10, 0, 0, 150, 0, 8},                   // (1,000 - 150) / 100, the remainder lost
      {1000, 0, 50000, 250000000, 0, 500},     // the node's own price wins
      {10, 0, 0, 0x80000000, 2, 10},           // the catalogue price is unsigned: 21,474,836.48 credits
      {30000000, 0, 0, 0x80000000, 0, 8525163},  // (3,000,000,000 - 2,147,483,648) / 100
      {-5, 0, 0xFFFFFDA8, 0, 0, 1},            // an own price of -600: (-500 + 600) / 100
  };
  for (const Case& c : cases) {
    // One car is already owned and in use; with an empty garage a successful purchase would return
    // 1 instead of 0.
    sh(kCount, 1);
    sh(kCar, 0);
    sh(slot(0), 3);
    sw(catalogue_record(c.car) + 388, c.catalogue_price);
    sw(kMoney, uint32_t(c.money));
    show(c.car, c.own_price);
    sh(kColour, 2);
    EXPECT_EQ(guest_call(tamenu_800170f8).v0, c.result) << c.money << " " << c.catalogue_price;
    EXPECT_EQ(int32_t(lw(kMoney)), c.left) << c.money << " " << c.catalogue_price;
    // A refused purchase must leave the count alone, so it stays 1 for result 2 and grows to 2
    // otherwise.
    EXPECT_EQ(lhu(kCount), c.result == 2 ? 1u : 2u);
    if (c.result == 0) { EXPECT_EQ(lhu(slot(1)) >> 12, 2u); }  // in the view's colour
    EXPECT_EQ(lhu(kCar), 0u);
  }
}

TEST_F(CareerCarScreensTest, AFullGarageKeepsTheMoneyAndTheFirstCarBecomesTheCarInUse) {
  // 100 cars is the garage's limit. The money would be enough, since 3,000,000 credits are
  // 300,000,000 hundredths against a price of 250,000,000, so the refusal can only come from the
  // count.
  sh(kCount, 100);
  sh(kCar, 5);
  sw(kMoney, 3000000);
  show(0);
  EXPECT_EQ(guest_call(tamenu_800170f8).v0, 3u);
  EXPECT_EQ(lw(kMoney), 3000000u);
  EXPECT_EQ(lhu(kCount), 100u);
  // The node is still the one shown above; only the garage is emptied, and the same purchase now
  // succeeds and puts slot 0 in use.
  sh(kCount, 0);
  sh(kCar, 0xFFFF);
  EXPECT_EQ(guest_call(tamenu_800170f8).v0, 1u);
  EXPECT_EQ(lhu(kCar), 0u);
  EXPECT_EQ(lhu(kCount), 1u);
  EXPECT_EQ(lw(kMoney), 500000u);  // less 250,000,000 hundredths
}

// --- The panel, the money number and the banner

class CarPanelTest : public CareerCarScreensTest {
 protected:
  void SetUp() override {
    CareerCarScreensTest::SetUp();
    calls_.add(TA_SLOT(tamenu_8001ad54), "colour");
    calls_.add(TA_SLOT(tamenu_8001ac3c), "font");
    calls_.add(TA_SLOT(tamenu_8001b280), "text", 0, [](CPU* cpu) {
      texts_.push_back({cpu->a1(), cpu->a2(), get_str(cpu->a3(), 64)});
    });
    calls_.add(TA_SLOT(tamenu_8001b810), "shade", 0, [](CPU* cpu) { boxes_.push_back(box(cpu, cpu->a2())); });
    // Both box routines feed one list, and the added 1000 tells a pulsing box from a shaded one.
    calls_.add(TA_SLOT(tamenu_8001b85c), "pulse", 0, [](CPU* cpu) { boxes_.push_back(box(cpu, 1000 + cpu->a2())); });
    // A fixed label width of 40 makes the price's position checkable: it is drawn at 124 + 40 =
    // 164.
    calls_.add(TA_SLOT(tamenu_8001b074), "width", 40);
    calls_.add(TA_SLOT(tamenu_8001b4ec), "amount");
    calls_.add(TA_SLOT(tamenu_8001fc3c), "banner");
    texts_.clear(), boxes_.clear();
    // The drawing pointer is read from this cell; 0x80123450 is only a value to recognise in the
    // arguments.
    sw(0x8008245c, 0x80123450);
    put_str(0x800a6f47, "PRICE");
    put_str(0x800a6f4f, "DRIVE");
    put_str(0x800a75e6, "PS");
    put_str(0x80053830, "%s %s");
    put_str(0x80053838, "%d%s");
    put_str(0x80053840, "%d%s");
    put_str(0x80102000, "FR"), put_str(0x80102004, "FF"), put_str(0x80102008, "4WD");
    // The three drive texts sit 4 bytes apart, which "4WD" and its end byte fill exactly. The
    // pointers follow the order of the record's drive byte, so 2 gives "4WD".
    for (uint32_t i = 0; i < 3; ++i) sw(0x8005820c + 4 * i, 0x80102000 + 4 * i);
    put_str(0x80102010, "kg"), put_str(0x80102014, "lb");
    sw(0x800586b0, 0x80102010);
    sw(0x800586b4, 0x80102014);
    for (uint32_t c = 0; c < 16; ++c) put_str(kNames + 64 * c, "colour " + std::to_string(c));
    sw(kModelIndex, 4);  // car 1's code: three colours
    // 0 at +34 marks the stock body, the only case in these tests in which the colour name is
    // drawn.
    sh(kRecord + 34, 0);
    // The blink counter persists between frames, so it is reset here to give the label a known
    // colour.
    sw(0x80058220, 0);
  }
  struct Text {
    uint32_t x, y;
    std::string s;
    bool operator==(const Text&) const = default;
  };
  static std::vector<uint32_t> box(CPU* cpu, uint32_t level) {
    return {lhu(cpu->a1()), lhu(cpu->a1() + 2), lhu(cpu->a1() + 4), lhu(cpu->a1() + 6), level};
  }
  void panel() {
    texts_.clear(), boxes_.clear();
    SlotLog::log.clear(), SlotLog::args.clear(), SlotLog::stack.clear(), SlotLog::a0s.clear();
    // 0x5555 is deliberately unlike the planted pointer: the amount and banner checks expect
    // 0x80123450, which shows that the panel draws with the cell's pointer and not with its
    // argument.
    guest_call(tamenu_80016010, {0x5555});
  }
  static inline std::vector<Text> texts_;
  static inline std::vector<std::vector<uint32_t>> boxes_;
};

TEST_F(CarPanelTest, TheColourNamePriceFiguresAndBoxesOfACatalogueCar) {
  show(1, 0);
  sw(catalogue_record(1) + 388, 0x80000000);  // bit 31: a large positive price
  // The power is converted before it is printed: 1014 becomes 1000.
  sh(catalogue_record(1) + 408, 1014);          // power
  sh(catalogue_record(1) + 90, 1000);           // weight
  sb(catalogue_record(1) + 138, 2);
  sh(kColour, 2);
  sb(kMode, 0);
  sb(kModeByte, 0);
  panel();
  EXPECT_EQ(texts_, (std::vector<Text>{{128, 98, "colour 2"}, {108, 276, "PRICE"}, {108, 306, "DRIVE 4WD"},
                                       {108, 336, "1000PS"}, {108, 366, "2204lb"}}));
  std::array<uint32_t, 4> amount = calls_.first("amount");
  EXPECT_EQ(amount, (std::array<uint32_t, 4>{0x80123450, 124 + 40, 276, 0}));
  // The price travels as 64 bits in two stack words, low word first. A high word of 0 shows that
  // bit 31 was not taken as a sign.
  EXPECT_EQ(calls_.first_stack("amount")[0], 0x80000000u);
  EXPECT_EQ(calls_.first_stack("amount")[1], 0u);
  EXPECT_EQ(boxes_, (std::vector<std::vector<uint32_t>>{{98, 219, 185, 266, 1000}}));  // three colours: pulse
  EXPECT_EQ(calls_.first("banner"), (std::array<uint32_t, 4>{0x80123450, 352, 240, calls_.first("banner")[3]}));
  EXPECT_EQ(calls_.first("colour")[0], 0x808080u);
  EXPECT_EQ(SlotLog::args[3][0], 0x80u);  // the label red at count 0
  sb(kModeByte, 1);
  panel();
  EXPECT_EQ(texts_.back(), (Text{108, 366, "1000kg"}));
}

TEST_F(CarPanelTest, TheModesFiguresAndBoxes) {
  show(0, 12345);
  // This is the block that the performance routine receives as its third argument in the set-up
  // test. 2028 goes through the same conversion as the catalogue power and prints as 2000.
  sh(0x800a7860, 2028);  // computed power: 2,000
  // The assembled car starts at 0x800a78d0, so this is its weight at +90, the same offset as in a
  // catalogue record.
  sh(0x800a792a, 500);
  sb(kModeByte, 1);
  sh(kColour, 0);
  sb(kMode, 2);  // a garage car: computed figures, no price, the page box shaded
  panel();
  EXPECT_EQ(texts_, (std::vector<Text>{{128, 98, "colour 0"}, {108, 306, "DRIVE FR"}, {108, 336, "2000PS"},
                                       {108, 366, "500kg"}}));
  EXPECT_EQ(boxes_, (std::vector<std::vector<uint32_t>>{{480, 60, 613, 91, 255}}));
  // Modes 1 and 2 share the page box; they differ in where the figures come from and in whether
  // the price is drawn.
  sb(kMode, 1);  // a dealer's car: the catalogue's figures, the price, the page box
  sh(catalogue_record(0) + 408, 1014);
  panel();
  EXPECT_EQ(texts_[2], (Text{108, 306, "DRIVE FR"}));
  EXPECT_EQ(texts_[3], (Text{108, 336, "1000PS"}));
  EXPECT_EQ(calls_.first_stack("amount")[0], 12345u);
  EXPECT_EQ(boxes_, (std::vector<std::vector<uint32_t>>{{480, 60, 613, 91, 255}}));
  sb(kMode, 3);
  panel();
  EXPECT_EQ(boxes_, (std::vector<std::vector<uint32_t>>{}));
  sb(kMode, 0);
  sw(kModelIndex, 0);
  // With a single colour there is nothing to cycle, so the colour box turns from pulsing to a
  // level 96 shade.
  sb(kColourLists, 1);  // one colour: the colour box shaded
  panel();
  EXPECT_EQ(boxes_, (std::vector<std::vector<uint32_t>>{{98, 219, 185, 266, 96}}));
}

TEST_F(CarPanelTest, ACarWithoutAPriceShadesItAndTheColourNameWaitsForAStockBody) {
  show(1, 0, 1);
  sh(kRecord + 34, 1);
  // Mode 3 has no box of its own, so the box seen below can only be the shade over the missing
  // price.
  sb(kMode, 3);
  panel();
  EXPECT_EQ(boxes_, (std::vector<std::vector<uint32_t>>{{521, 298, 612, 389, 96}}));
  EXPECT_EQ(calls_.log.end() - std::find(calls_.log.begin(), calls_.log.end(), "amount"), 0);
  EXPECT_EQ(texts_.size(), 3u);  // the figures only
  sh(kRecord + 34, 0);
  // Only 16 names exist. Name 17 would start at kNames + 64 * 17 = 0x80080c78, inside kRecord, so
  // the panel has to skip the name and log it rather than print record bytes.
  sh(kColour, 17);  // no such name
  const int logged = log_lines_with("has no name");
  panel();
  EXPECT_EQ(texts_.size(), 3u);
  EXPECT_EQ(log_lines_with("has no name"), logged + 1);
}

TEST_F(CarPanelTest, TheBlinkCounterRunsOnEvenWithoutThePrice) {
  show(0);
  sb(kMode, 0);
  std::vector<uint32_t> colours;
  // 26 and 27 lie on either side of the colour change, and 55 is the last count before the wrap to
  // 0, which makes a full blink 56 frames long.
  for (uint32_t start : {26u, 27u, 55u}) {
    sw(0x80058220, start);
    panel();
    colours.push_back(SlotLog::args[3][0]);
    EXPECT_EQ(lw(0x80058220), start == 55 ? 0u : start + 1);
  }
  EXPECT_EQ(colours, (std::vector<uint32_t>{0x80, 0x8080, 0x8080}));
  // Mode 2 draws no price label, yet the counter must still step, so that the blink does not
  // depend on which mode was shown before.
  sb(kMode, 2);
  sw(0x80058220, 55);
  panel();
  EXPECT_EQ(lw(0x80058220), 0u);
}

// The money number: tamenu's own format and division; the grouping, width
// and glyph routines stand in, the grouping by its rule, the width 10 a
// character and 4 a comma.
class CareerMoneyNumberTest : public CareerCarScreensTest {
 protected:
  void SetUp() override {
    CareerCarScreensTest::SetUp();
    put_str(0x80053df0, "%d");
    calls_.add(TA_SLOT(tamenu_8001b6b4), "group", 0, [](CPU* cpu) {
      std::string d = get_str(cpu->a1(), 40), out;
      // The minus sign is kept out of the digit count. Counted as a digit, "-123" would have four
      // characters and come out as "-,123".
      size_t lead = !d.empty() && d[0] == '-', n = d.size() - lead;
      out = d.substr(0, lead);
      for (size_t i = 0; i < n; ++i) {
        // A comma goes in wherever the digits still to come are a multiple of 3: in "1234", three
        // remain at i = 1, which gives "1,234".
        if (i > 0 && (n - i) % 3 == 0) out += ',';
        out += d[lead + i];
      }
      put_str(cpu->a0(), out);
    });
    calls_.add(TA_SLOT(tamenu_8001aee0), "width", 0, [](CPU* cpu) {
      std::string s = get_str(cpu->a1(), 40);
      uint32_t w = 0;
      for (char ch : s) w += ch == ',' ? 4 : 10;
      cpu->v0() = w;
      size_ = cpu->a0();
    });
    calls_.add(TA_SLOT(tamenu_8001ab1c), "glyph", 0, [](CPU* cpu) {
      glyphs_ += char(cpu->a0());
      offsets_.push_back(int16_t(lhu(0x800a7b70 + 28)));
      pen_ = {lhu(0x800a7b70 + 16), lhu(0x800a7b70 + 18), lw(0x800a7b70 + 20)};
    });
    sh(0x800a7b70 + 26, 2);
  }
  // The value follows the four register arguments as two words, low then high. It is made unsigned
  // before the shift, so a negative number keeps its exact two's complement bits.
  void number(int64_t value, uint32_t x, uint32_t align) {
    glyphs_.clear(), offsets_.clear();
    guest_call(tamenu_8001b4ec, {0x80123450, x, 276, align, uint32_t(uint64_t(value)), uint32_t(uint64_t(value) >> 32)});
  }
  static inline std::string glyphs_;
  static inline std::vector<int32_t> offsets_;
  static inline std::array<uint32_t, 3> pen_;
  static inline uint32_t size_ = 0;
};

TEST_F(CareerMoneyNumberTest, HundredthsAsCreditsWithSeparators) {
  number(123456, 300, 0);
  EXPECT_EQ(glyphs_, "1,234");
  EXPECT_EQ(offsets_, (std::vector<int32_t>{0, -6, -6, -6, -6}));  // tucked before the comma
  EXPECT_EQ(pen_, (std::array<uint32_t, 3>{300, 276, 0x80123450}));
  number(-123456, 300, 0);
  EXPECT_EQ(glyphs_, "-1,234");  // toward 0; the sign is not a digit
  // 99 hundredths are less than one credit; the division gives 0, and one digit is still drawn.
  number(99, 300, 0);
  EXPECT_EQ(glyphs_, "0");
  number(int64_t(0x80000000u), 300, 0);  // a price word with bit 31, unsigned
  EXPECT_EQ(glyphs_, "21,474,836");
}

TEST_F(CareerMoneyNumberTest, RightAlignmentEndsAtXAndCentringHalvesTheWidth) {
  number(123456, 300, 1);  // "1,234": 4 digits x 10 + a comma's 4 = 44
  EXPECT_EQ(pen_[0], 256u);
  // The size planted at +26 in SetUp is passed to the width routine, so the alignment is measured
  // at the size that is drawn.
  EXPECT_EQ(size_, 2u);
  number(123456, 300, 2);
  EXPECT_EQ(pen_[0], 278u);
  number(-100, 300, 1);  // "-1": 20
  EXPECT_EQ(pen_[0], 280u);
  // The odd x shows which part is halved: the width of 20, not the sum, so 301 - 10 = 291.
  number(-100, 301, 2);  // 301 - 10
  EXPECT_EQ(pen_[0], 291u);
}

TEST_F(CareerCarScreensTest, TheUnitConversions) {
  EXPECT_EQ(guest_call(tamenu_8001f868, {1014}).v0, 1000u);
  EXPECT_EQ(guest_call(tamenu_8001f868, {1013}).v0, 999u);
  EXPECT_EQ(int32_t(guest_call(tamenu_8001f868, {uint32_t(-1014)}).v0), -1000);
  EXPECT_EQ(int32_t(guest_call(tamenu_8001f868, {uint32_t(-1013)}).v0), -999);  // toward 0
  sb(kModeByte, 0);
  EXPECT_EQ(guest_call(tamenu_8001f900, {1000}).v0, 2204u);  // 22,046,000 / 10,000
  EXPECT_EQ(int32_t(guest_call(tamenu_8001f900, {uint32_t(-1000)}).v0), -2204);
  sb(kModeByte, 1);
  EXPECT_EQ(guest_call(tamenu_8001f900, {1000}).v0, 1000u);
  sw(0x8008245c, 0x80123450);
  EXPECT_EQ(guest_call(tamenu_8001d93c).v0, 0x80123450u);
}

TEST_F(CareerCarScreensTest, TheBannerAtItsBrightnessAndTheCarsBadge) {
  calls_.add(TA_SLOT(tamenu_80034798), "sprite");
  calls_.add(TA_SLOT(tamenu_800327b0), "mode");
  calls_.add(TA_SLOT(tamenu_800241a4), "stamp");
  // The value is a percentage of 1,280, and its low byte goes into each of the three colour
  // channels: 128 is 0x80, which gives 0x808080.
  sw(0x80058974, 10);  // 10 x 1,280 / 100 = 128
  sw(0x80058970, 1);
  sw(0x80058978, 1);
  // Entry 1 of the second set, 8 bytes in: the badge number is at +4 and a signed x shift at +6,
  // so the stamp is drawn at 352 - 10 = 342.
  sh(0x80058918 + 8 + 4, 7);
  sh(0x80058918 + 8 + 6, 0xFFF6);  // -10
  guest_call(tamenu_8001fc3c, {0x80123450, 352, 240});
  EXPECT_EQ(calls_.log, (Names{"sprite", "mode", "stamp"}));
  EXPECT_EQ(calls_.args[0], (std::array<uint32_t, 4>{0x80123450, 352 | 240 << 16, 0x79A8D000, 0x00300100}));
  EXPECT_EQ(calls_.stack[0][0], 0x01808080u);
  EXPECT_EQ(calls_.args[1][1], 0x25Fu);
  EXPECT_EQ(calls_.args[2], (std::array<uint32_t, 4>{0x80123450, 342, 240, 7}));
  SlotLog::log.clear(), SlotLog::args.clear(), SlotLog::stack.clear();
  // 30 x 1,280 / 100 is 384, and only its low byte, 128, is used. The colour word is therefore the
  // same as for 10.
  sw(0x80058974, 30);  // 384 & 0xFF
  // An index of -1, as the picture load leaves for an unlisted code, draws the banner without a
  // badge.
  sw(0x80058970, 0xFFFFFFFF);
  guest_call(tamenu_8001fc3c, {0x80123450, 352, 240});
  EXPECT_EQ(calls_.log, (Names{"sprite", "mode"}));
  EXPECT_EQ(calls_.stack[0][0], 0x01808080u);
}

// --- The car view screen

constexpr uint32_t kLinkNames[] = {0x80053848, 0x8005385c, 0x8005386c, 0x8005387c,
                                   0x8005388c, 0x8005389c, 0x800538ac, 0x800538b8};
// In the same order as kLinkNames. The texts are the tests' own and only have to differ from each
// other, because the links are matched by their letters.
const char* const kLinkTexts[] = {"colour", "two", "three", "back", "car", "spec", "notice", "use"};

class CarViewScreenTest : public CareerCarScreensTest {
 protected:
  void SetUp() override {
    CareerCarScreensTest::SetUp();
    for (uint32_t i = 0; i < 8; ++i) put_str(kLinkNames[i], kLinkTexts[i]);
    calls_.add(TA_SLOT(tamenu_800123bc), "sound");
    calls_.add(TA_SLOT(tamenu_80015ac0), "page name", 0x80104000);
    calls_.add(TA_SLOT(tamenu_8001bd48), "interpret");
    calls_.add(TA_SLOT(tamenu_800201c0), "car page");
    calls_.add(TA_SLOT(tamenu_8001f7b0), "spec sheet");
    calls_.add(TA_SLOT(tamenu_80020d4c), "notice");
    calls_.add(TA_SLOT(tamenu_8002219c), "hub", 1);
    calls_.add(TA_SLOT(tamenu_8001550c), "recompute");
    // The screen code doubles as the page to return to: the back link asks for the name of page
    // 57.
    sh(kScreenCode, 57);
    sh(kPageId, 661);
    sw(kHandler, 0x800167dc);
    sb(kOpen, 1);
    show(1);
    sh(kRecord, 0x0002);
    sw(kModelIndex, 4);  // car 1's code: three colours
    sh(kColour, 0);
  }
  uint32_t confirm(const char* name) {
    clear();
    if (name == nullptr) {
      sw(kChosen, 0);
    } else {
      put_str(0x80105000, name);  // a text of its own: compared by its letters
      sw(kChosen, 0x80105000);
    }
    return guest_call(tamenu_80016510).v0;
  }
  // Builds the handler's event: the first word is its kind, 24 for a press, and the buttons are at
  // +12. A frame event is kind 3, with the drawing pointer at +4.
  void press(uint32_t buttons) {
    clear();
    sw(0x80106000, 24);
    sw(0x80106000 + 12, buttons);
    guest_call(tamenu_800167dc, {0x80106000});
  }
  static void clear() { SlotLog::log.clear(), SlotLog::args.clear(), SlotLog::stack.clear(), SlotLog::a0s.clear(); }
};

TEST_F(CarViewScreenTest, OneColourRefusesAndThreeColoursCycleWithThePreviousIndexInTheBits) {
  std::vector<std::pair<uint32_t, uint32_t>> seen;  // index, record colour bits
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(confirm("colour"), 1u);
    EXPECT_EQ(calls_.log, Names{"sound"});
    EXPECT_EQ(calls_.a0s[0], 5u);
    seen.push_back({lhu(kColour), lhu(kRecord) >> 12});
    EXPECT_EQ(lhu(kRecord) & 0xFFF, 2u);
  }
  // The record's top 4 bits receive the index from before the step, so they trail kColour by one:
  // index 1 with bits 0, 2 with 1, then back to 0 with 2.
  EXPECT_EQ(seen, (std::vector<std::pair<uint32_t, uint32_t>>{{1, 0}, {2, 1}, {0, 2}}));
  sw(kModelIndex, 0);
  sb(kColourLists, 1);  // code index 0 with one colour
  // Colour bits of 3 are planted so that a refused link that still wrote to the record would show
  // up.
  sh(kRecord, 0x3002);
  EXPECT_EQ(confirm("colour"), 0u);
  EXPECT_EQ(calls_.a0s[0], 6u);
  EXPECT_EQ(lhu(kColour), 0u);
  EXPECT_EQ(lhu(kRecord), 0x3002u);
}

TEST_F(CarViewScreenTest, BackWinsOverConfirmAndGoesBackOnly) {
  sw(kChosen, 0x80105000);
  put_str(0x80105000, "colour");
  // Back answers to the 0x9000 bits and confirm to the 0x6000 bits. All four are set while the
  // colour link is chosen, so running confirm as well would move kColour.
  press(0x9000 | 0x6000);
  EXPECT_EQ(calls_.log, (Names{"sound", "page name", "interpret"}));
  EXPECT_EQ(calls_.a0s[0], 3u);
  EXPECT_EQ(calls_.a0s[1], 57u);
  EXPECT_EQ(calls_.a0s[2], 0x80104000u);
  EXPECT_EQ(lw(kHandler), 0x8001fda4u);
  EXPECT_EQ(lbu(kOpen), 0u);
  EXPECT_EQ(lhu(kPageId), 57u);
  EXPECT_EQ(lhu(kPagePrev), 661u);
  EXPECT_EQ(lhu(kColour), 0u);  // the colour link was not run
  // The handler is called directly, so it still answers although the press before has closed the
  // screen.
  press(0x4000);  // confirm alone
  EXPECT_EQ(calls_.log, Names{"sound"});
  EXPECT_EQ(lhu(kColour), 1u);
}

TEST_F(CarViewScreenTest, TheLinkRules) {
  EXPECT_EQ(confirm(nullptr), 0u);
  EXPECT_EQ(calls_.log, Names{});
  // "two" and "three" are known names that do nothing: they return 0 without a sound and, unlike
  // an unknown name, never reach the hub.
  EXPECT_EQ(confirm("two"), 0u);
  EXPECT_EQ(calls_.log, Names{});
  EXPECT_EQ(confirm("three"), 0u);
  EXPECT_EQ(calls_.log, Names{});

  EXPECT_EQ(confirm("back"), 1u);
  EXPECT_EQ(calls_.log, (Names{"sound", "page name", "interpret"}));
  EXPECT_EQ(calls_.a0s[0], 5u);

  EXPECT_EQ(confirm("car"), 1u);
  EXPECT_EQ(calls_.log, (Names{"sound", "car page"}));
  EXPECT_EQ(calls_.args[1], (std::array<uint32_t, 4>{kRecord, 57, 0, calls_.args[1][3]}));

  // The sheet argument depends on the mode alone: 0 for modes 0 and 1, and 2 for modes 2 and 3.
  for (auto [mode, sheet] : {std::pair{0u, 0u}, {1u, 0u}, {2u, 2u}, {3u, 2u}}) {
    sb(kMode, mode);
    EXPECT_EQ(confirm("spec"), 1u);
    EXPECT_EQ(calls_.log, (Names{"sound", "spec sheet"}));
    EXPECT_EQ(calls_.args[1], (std::array<uint32_t, 4>{kRecord, 0x800a78d0, 0x800a7860, 57}));
    EXPECT_EQ(calls_.stack[1][0], sheet) << mode;
  }

  show(1, 0, 1);
  EXPECT_EQ(confirm("notice"), 1u);  // refused, still taken
  EXPECT_EQ(calls_.log, Names{"sound"});
  EXPECT_EQ(calls_.a0s[0], 6u);
  show(1, 0, 0);
  EXPECT_EQ(confirm("notice"), 1u);
  EXPECT_EQ(calls_.log, (Names{"sound", "notice"}));
  EXPECT_EQ(calls_.a0s[0], 5u);
  EXPECT_EQ(calls_.args[1], (std::array<uint32_t, 4>{0, kDealerArea, 57, 0}));

  // For the "use" link the node's halfword at +10 is a garage slot, not a catalogue car.
  sh(kShown + 10, 1);  // garage slot 1
  sh(kCount, 2);
  sh(slot(1), 1);  // car 1: listed
  // The list holds catalogue record pointers and ends at a null one. Car 1 is placed second, so
  // the search has to go past the first entry.
  sw(0x80058618, catalogue_record(4)), sw(0x8005861c, catalogue_record(1)), sw(0x80058620, 0);
  EXPECT_EQ(confirm("use"), 1u);
  EXPECT_EQ(calls_.log, (Names{"sound", "recompute", "notice"}));
  EXPECT_EQ(lhu(kCar), 1u);
  EXPECT_EQ(calls_.a0s[1], slot(1));
  EXPECT_EQ(calls_.args[2], (std::array<uint32_t, 4>{3, kDealerArea, 57, 0}));
  sh(slot(1), 2);  // car 2: not listed
  EXPECT_EQ(confirm("use"), 1u);
  // An unlisted car skips the recompute but still opens the notice, and the link still counts as
  // taken.
  EXPECT_EQ(calls_.log, (Names{"sound", "notice"}));

  // The "back" link above has already closed the screen, so it is opened again; otherwise the
  // checks below would pass without the hub doing anything.
  sw(kHandler, 0x800167dc);
  sb(kOpen, 1);
  EXPECT_EQ(confirm("somewhere"), 1u);
  EXPECT_EQ(calls_.log, Names{"hub"});
  EXPECT_EQ(lw(kHandler), 0x8001fda4u);
  EXPECT_EQ(lbu(kOpen), 0u);
  // Overrides the hub's earlier answer of 1: when the hub does not know the name either, confirm
  // returns 0.
  StandIn hub(TA_SLOT(tamenu_8002219c), 0);
  EXPECT_EQ(confirm("somewhere"), 0u);
}

TEST_F(CarViewScreenTest, TheFrameTurnsTheCarBeforeDrawing) {
  std::vector<uint32_t> turn_at_draw;
  // Samples the turn when the car area is drawn. A value that already includes the step shows that
  // the turn is advanced first.
  calls_.add(TA_SLOT(tamenu_800168e8), "area", 0, [&](CPU*) { turn_at_draw.push_back(lhu(kTurn)); });
  calls_.add(TA_SLOT(tamenu_80022afc), "car");
  calls_.add(TA_SLOT(tamenu_80022a6c), "money");
  calls_.add(TA_SLOT(tamenu_80022bdc), "day");
  calls_.add(TA_SLOT(tamenu_8001b93c), "page");
  sh(kStep, 0xFFF9);  // -7
  sh(kTurn, 3);
  sw(0x80106000, 3);
  sw(0x80106004, 0x80123450);
  clear();
  guest_call(tamenu_800167dc, {0x80106000});
  EXPECT_EQ(calls_.log, (Names{"area", "car", "money", "day", "page"}));
  for (uint32_t a : calls_.a0s) EXPECT_EQ(a, 0x80123450u);
  EXPECT_EQ(turn_at_draw, std::vector<uint32_t>{65532});  // 3 - 7 wraps
  sw(0x80106000, 25);  // a release does nothing
  clear();
  guest_call(tamenu_800167dc, {0x80106000});
  EXPECT_EQ(calls_.log, Names{});
}

// --- The car wash

class CarWashTest : public CareerCarScreensTest {
 protected:
  void SetUp() override {
    CareerCarScreensTest::SetUp();
    put_str(0x80055000, "wash");
    put_str(0x80054ff8, "exit");
    calls_.add(TA_SLOT(tamenu_800123bc), "sound");
    calls_.add(TA_SLOT(tamenu_80020d4c), "notice");
    calls_.add(TA_SLOT(tamenu_8001bd48), "interpret");
    calls_.add(TA_SLOT(tamenu_80012224), "fade");
    calls_.add(TA_SLOT(tamenu_80012150), "track");
    calls_.add(TA_SLOT(tamenu_800121e4), "start");
    calls_.add(TA_SLOT(tamenu_8001dd40), "car", 0, [](CPU*) { rect_ = {lhu(kRect), lhu(kRect + 2), lhu(kRect + 4), lhu(kRect + 6)}; });
    calls_.add(TA_SLOT(tamenu_8001b810), "shade", 0, [](CPU* cpu) { level_ = cpu->a2(); box_ = corners(cpu); });
    calls_.add(TA_SLOT(tamenu_8001b85c), "pulse", 0, [](CPU* cpu) { level_ = 1000 + cpu->a2(); box_ = corners(cpu); });
    calls_.add(TA_SLOT(tamenu_8001b93c), "page");
    calls_.add(TA_SLOT(tamenu_8001e3b8), "shade word", 0, [](CPU* cpu) { shades_.push_back(cpu->a0()); });
    sh(kPageId, 49);
    // The handler in place before the wash opens; the opening saves it, and leaving the wash puts
    // it back.
    sw(kHandler, 0x8001fda4);
    shades_.clear();
  }
  // Puts one car into slot 0 and in use, with its dirt in the halfword at +90 of its garage
  // record.
  void dirty_car(uint16_t dirt) {
    sh(kCount, 1);
    sh(kCar, 0);
    sh(slot(0), 1);
    sh(slot(0) + 90, dirt);
  }
  static std::vector<uint32_t> corners(CPU* cpu) {
    return {lhu(cpu->a1()), lhu(cpu->a1() + 2), lhu(cpu->a1() + 4), lhu(cpu->a1() + 6)};
  }
  uint32_t confirm(const char* name) {
    clear();
    put_str(0x80105000, name);
    sw(kChosen, 0x80105000);
    return guest_call(tamenu_80026d4c).v0;
  }
  void frame() {
    sw(0x80106000, 3);
    sw(0x80106004, 0x80123450);
    guest_call(tamenu_80026fb0, {0x80106000});
  }
  void press(uint32_t buttons) {
    sw(0x80106000, 24);
    sw(0x80106000 + 12, buttons);
    guest_call(tamenu_80026fb0, {0x80106000});
  }
  // Pairs each logged name with its first argument by index, which works only while log and a0s
  // are cleared together, as clear() does.
  std::vector<uint32_t> sounds() const {
    std::vector<uint32_t> out;
    for (size_t i = 0; i < SlotLog::log.size(); ++i)
      if (SlotLog::log[i] == "sound") out.push_back(SlotLog::a0s[i]);
    return out;
  }
  static void clear() { SlotLog::log.clear(), SlotLog::args.clear(), SlotLog::stack.clear(), SlotLog::a0s.clear(); }
  static inline std::vector<uint32_t> rect_, box_, shades_;
  static inline uint32_t level_ = 0;
};

TEST_F(CarWashTest, OpeningTakesTheCarsDirtAndInstallsTheHandler) {
  dirty_car(1000);
  guest_call(tamenu_8002712c);
  EXPECT_EQ(lbu(0x8007094c), 1u);
  EXPECT_EQ(lhu(0x80070944), 5u);
  EXPECT_EQ(lhu(0x80070946), 0u);
  EXPECT_EQ(lhu(0x80070948), 1000u);
  // The dirt is spread over the show's 225 frames as a whole-number step, so 1,000 gives 4 and
  // leaves 100 over.
  EXPECT_EQ(lhu(0x8007094a), 4u);  // 1,000 / 225
  EXPECT_EQ(shades_, std::vector<uint32_t>{1000});
  EXPECT_EQ(lw(0x8009accc), 0x8001fda4u);
  EXPECT_EQ(lw(kHandler), 0x80026fb0u);
  sh(kCar, 0xFFFF);
  // Stale values from an earlier car; opening without a car must reset them rather than keep them.
  sh(0x80070948, 77), sh(0x8007094a, 77);
  guest_call(tamenu_8002712c);
  EXPECT_EQ(lbu(0x8007094c), 0u);
  EXPECT_EQ(lhu(0x80070948), 0u);  // no car: dirt 0 and step 0
  EXPECT_EQ(lhu(0x8007094a), 0u);
}

TEST_F(CarWashTest, FiftyCreditsWashFortyNineOpenTheNoticeACleanCarIsRefused) {
  dirty_car(1000);
  guest_call(tamenu_8002712c);
  sw(kMoney, 49);
  EXPECT_EQ(confirm("wash"), 0u);
  EXPECT_EQ(calls_.log, (Names{"sound", "notice"}));
  EXPECT_EQ(calls_.a0s[0], 6u);
  EXPECT_EQ(calls_.args[1], (std::array<uint32_t, 4>{15, 0, 49, 2}));
  EXPECT_EQ(lw(kMoney), 49u);
  EXPECT_EQ(lhu(slot(0) + 90), 1000u);
  sw(kMoney, 50);
  EXPECT_EQ(confirm("wash"), 1u);
  EXPECT_EQ(sounds(), std::vector<uint32_t>{7});
  EXPECT_EQ(lw(kMoney), 0u);
  // The record is cleaned as soon as the wash is paid for. The frames that follow only fade a
  // separate copy of the dirt at 0x80070948.
  EXPECT_EQ(lhu(slot(0) + 90), 0u);
  // The show turns the car by 400 a frame instead of the idle 5 and counts down from 225 frames.
  EXPECT_EQ(lhu(0x80070944), 400u);
  EXPECT_EQ(lhu(0x80070946), 225u);
  // There is enough money, so the refusal comes from the dirt check, and nothing is charged.
  sw(kMoney, 500);
  EXPECT_EQ(confirm("wash"), 0u);  // clean now
  EXPECT_EQ(sounds(), std::vector<uint32_t>{6});
  EXPECT_EQ(lw(kMoney), 500u);
  sh(kCar, 0xFFFF);
  EXPECT_EQ(confirm("wash"), 0u);  // no car
  EXPECT_EQ(sounds(), std::vector<uint32_t>{6});
  EXPECT_EQ(confirm("elsewhere"), 0u);
  EXPECT_EQ(calls_.log, Names{});
}

TEST_F(CarWashTest, TheShowSoundsEveryTwentyTwoFramesAndEndsAtTheRemainder) {
  dirty_car(1000);
  guest_call(tamenu_8002712c);
  sw(kMoney, 100);
  sh(kTurn, 0);
  confirm("wash");
  clear();
  shades_.clear();
  std::vector<uint32_t> sounded_at;
  for (int f = 0; f < 225; ++f) {
    // Read before the frame, because the frame itself counts the cell down. The sounds fall where
    // this value is a multiple of 22, from 220 to 22.
    uint32_t left = lhu(0x80070946);
    size_t before = sounds().size();
    frame();
    if (sounds().size() > before) sounded_at.push_back(left);
  }
  EXPECT_EQ(sounded_at, (std::vector<uint32_t>{220, 198, 176, 154, 132, 110, 88, 66, 44, 22}));
  EXPECT_EQ(lhu(0x80070948), 100u);  // 1,000 - 225 x 4 = 1,000 mod 225
  ASSERT_EQ(shades_.size(), 225u);
  // The step is taken off before the shade is sent: the first frame shows 1,000 - 4 = 996.
  EXPECT_EQ(shades_[0], 996u);
  EXPECT_EQ(shades_.back(), 100u);
  // 225 x 400 = 90,000 does not fit the halfword and wraps to 24,464.
  EXPECT_EQ(lhu(kTurn), uint32_t(225 * 400) & 0xFFFF);
  EXPECT_EQ(lhu(0x80070946), 0u);
  frame();  // idle again
  EXPECT_EQ(lhu(0x80070944), 5u);
  EXPECT_EQ(lhu(kTurn), uint32_t(225 * 400 + 400) & 0xFFFF);  // the step is read before it is reset
  frame();
  EXPECT_EQ(lhu(kTurn), uint32_t(225 * 400 + 405) & 0xFFFF);
  // Idle frames send no new shade, so the remainder of 100 stays on the car view.
  EXPECT_EQ(shades_.size(), 225u);
}

TEST_F(CarWashTest, TheDrawingAndCancelDuringTheShow) {
  dirty_car(450);
  guest_call(tamenu_8002712c);
  clear();
  frame();
  EXPECT_EQ(rect_, (std::vector<uint32_t>{50, 70, 421, 366}));
  EXPECT_EQ(box_, (std::vector<uint32_t>{486, 226, 616, 356}));
  EXPECT_EQ(level_, 1000u);  // pulsing: there is dirt
  EXPECT_EQ(calls_.log, (Names{"car", "pulse", "page"}));
  sw(kMoney, 50);
  confirm("wash");
  clear();
  frame();
  // The box goes by the car's record, which the payment has already cleaned, so it is shaded while
  // the show is still running.
  EXPECT_EQ(level_, 96u);  // clean: shaded
  clear();
  press(0x1000);
  EXPECT_EQ(calls_.log, (Names{"sound", "fade", "track", "start", "interpret"}));
  EXPECT_EQ(calls_.a0s[0], 3u);
  EXPECT_EQ(calls_.a0s[2], 1u);
  EXPECT_EQ(calls_.a0s[4], 0x80054ff8u);
  EXPECT_EQ(lhu(kPageId), 1u);
  EXPECT_EQ(lhu(kPagePrev), 49u);
  EXPECT_EQ(lw(kHandler), 0x8001fda4u);
  EXPECT_EQ(lbu(0x8007094c), 0u);
  EXPECT_EQ(lhu(0x80070946), 224u);  // the show's cells are kept
  // With the show's count still at 224, a frame without a car goes on sending the shade word but
  // leaves out the car view.
  sh(kCar, 0xFFFF);
  sw(kHandler, 0x80026fb0);
  sh(kPageId, 49);
  clear();
  frame();
  EXPECT_EQ(calls_.log, (Names{"shade word", "shade", "page"}));  // no car: no view
  clear();
  // The exit link closes the wash through the same calls as the cancel button; only the sound
  // differs, 5 instead of 3.
  EXPECT_EQ(confirm("exit"), 1u);
  EXPECT_EQ(calls_.log, (Names{"sound", "fade", "track", "start", "interpret"}));
  EXPECT_EQ(calls_.a0s[0], 5u);
}

}  // namespace
