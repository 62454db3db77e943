// tamain's card widgets on synthetic guest memory: the two-way choice, the
// settings lists' pages, the file list of recordings with its builder,
// inputs, rows and gauge, and the recordings screens. The tables of the
// executable's data (case tables, texts, formats) are planted here as
// plausible synthetic stand-ins, not the disc's; drawing is recorded by
// stand-ins in the text and primitive routines' slots.
#include "card_widgets_tamain_test.routines.h"
#include "frontend/ta_screens_state.h"
#include "game/common/cards/card_code.h"
#include "game/common/cards/card_index.h"
#include "game/common/menus/gen_menu.h"
#include "game/common/sdk/pad/pad_input.h"
#include "game/common/cards/settings_file.h"
#include "runtime/services.h"
#include "tests/fakes/fakes.h"
#include "tests/game/common/sdk/gpu/gpu_kit.h"
#include "tests/game/tamain/cards/card_widgets_kit.h"

#include <map>
#include <string>
#include <vector>

namespace {

using cardw::Drawing;
using cardw::palette_answer;

// tamain's cells.
constexpr uint32_t kWork = 0x801f200c, kBuffer = 0x801d300c;
constexpr uint32_t kMenuCell = 0x800bdd38, kMenuWork = 0x800bdd40, kBlinkBit = 0x80091b85;
constexpr uint32_t kListMenu = 0x80092ee0, kListSlots = 0x800b53c0, kListItems = 0x800b53c4;
constexpr uint32_t kListStatus = 0x800b53c8, kNewRow = 0x800b53bc, kHasNew = 0x800b53cc;
constexpr uint32_t kDeleteHeld = 0x800b53cd, kCountdown = 0x800b53ce;
constexpr uint32_t kBlocks = 0x800b53f2, kBlockLimit = 0x800b53f3;
constexpr uint32_t kFileMenu = 0x80092f00, kFileHelp = 0x80092f10, kFileItems = 0x800b53ec;
constexpr uint32_t kNeeded = 0x800b53f0, kChanged = 0x800b53f4, kEdit = 0x800b53f5, kWarning = 0x800b53f6;
constexpr uint32_t kDimming = 0x800b53f8, kSlide = 0x800b53f9, kChosen = 0x800b53fa;
// The builder leaves the listed record's address in the first cell and the address of its body,
// 512 bytes on, in the second.
constexpr uint32_t kListed = 0x800bea60, kListedBody = 0x800bea64;
// The recordings list tests lay out a CardIndexRecord here; its units of 128 bytes start 6016
// bytes in.
constexpr uint32_t kImage = 0x800e880c;

// The executable's data the widgets read, planted: case tables and texts.
constexpr uint32_t kStatusCases = 0x8008da24, kTailTable = 0x8008dcdc, kValueTable = 0x8008dc84;
constexpr uint32_t kActionTable = 0x8008ded4;

// The test's own places.
constexpr uint32_t kChoice = 0x80100000, kPad = 0x80100100, kPadBuffer = 0x80100180;
constexpr uint32_t kSettings = 0x80110000;  // a car-settings file with its list room
constexpr uint32_t kRecord = 0x80130000;    // a CardIndexRecord; its items 0x1E000 on
constexpr uint32_t kEntry = 0x80001000;     // an ordering-table entry

constexpr uint32_t kConfirm = 0x4000, kBackBtn = 0x1000, kLeft = 0x80, kRight = 0x20;

class CardWidgetsTest : public TamainCardTest {
 protected:
  void SetUp() override {
    TamainCardTest::SetUp();
    // With 1 the screens' hooks capture nothing while the guest bodies still run, so the tests see
    // the guest routines' own work. TearDown puts 0 back before the base class finishes.
    g_original_game = 1;
    // MenuWork with a controller of the first kind in port 1.
    sw(kMenuCell, kMenuWork);
    sw(kMenuWork + 152, kPadBuffer);
    sb(kPadBuffer + 1, 0x41);
    // The gate byte of the recordings inputs: at 0 they return 0 without reading their list.
    sb(kMenuWork, 1);
    plant_format_tables();
    plant_texts();
  }
  void TearDown() override {
    g_original_game = 0;
    TamainCardTest::TearDown();
  }

  // Plausible texts of the executable's data at the addresses the widgets
  // name.
  void plant_texts() {
    const std::map<uint32_t, std::string> texts = {
        {0x800bd68c, "Choose a place"}, {0x800bd6ab, "Choose a place!"}, {0x800bcfaf, "%d of %d"},
        {0x800bd4b1, "Leave"},          {0x800bd49d, "New file"},        {0x800bd4bd, "Keep"},
        {0x80092218, ""},               {0x800bd710, "No.%d"},           {0x800bd576, "Other car"},
        {0x800bd551, "Parts differ"},   {0x800bd592, "Can load"},        {0x800bd5a6, "In use"},
        {0x800bd5db, "Delete it"},      {0x800bd5b5, "Empty"},     {0x800bd5bd, "Back"},
        {0x800bd64f, "How many"},       {0x800bd66a, "blocks?"},         {0x800bd6c7, "%d needed"},
        {0x800bd6e1, "%d %d/%d"},       {0x8008dc7c, "%d"},              {0x8008dc78, ".."},
        {0x800bd708, "u"},              {0x800bd51d, "Licence"},         {0x800bd526, "A-%d"},
        {0x800bd534, "B-%d"},           {0x800bd542, "C-%d"},            {0x800bd4d9, "Ev0"},
        {0x800bd4df, "Ev1"},            {0x800bd4e6, "Ev2"},             {0x800bd50a, "Event"},
        {0x800bd4c5, "Arcade"},         {0x8008def8, "bad %d\n"},        {0x8008dd00, "r %d\n"},
        {0x8008dcf4, "c %d\n"},         {0x8008dc9c, "m %d %d\n"},       {0x8008dcb0, "c %d %d\n"},
        {0x8008dcc4, "k %d %d\n"}};
    for (const auto& [at, s] : texts) put_str(at, s);
    std::vector<uint8_t> spaces(32, ' ');
    spaces[31] = 0;
    put_bytes(0x8008da3c, spaces.data(), spaces.size());
    // The literal holds two blanks, the written zero and its own closing zero, which makes the
    // four bytes copied.
    put_bytes(0x8008dcf0, "  \0", 4);
    // The status line's cases: -2 parts differ, -1 other car, 0 can load,
    // 1 in use, 2 back, 3 empty place.
    const uint32_t status[6] = {0x800472ec, 0x800472dc, 0x800472fc, 0x8004730c, 0x8004733c, 0x8004732c};
    // Word k serves status k - 2, so status 1 (in use) takes word 3, 0x8004730c. A status outside
    // -2 to 3 has no word here and is answered without the table, as the status line test shows
    // with 7 and 100.
    for (uint32_t k = 0; k < 6; ++k) sw(kStatusCases + 4 * k, status[k]);
    // The builder's tails: new file, keep changes twice, cursor 0 twice.
    const uint32_t tails[5] = {0x800494d8, 0x80049530, 0x80049530, 0x80049578, 0x80049578};
    // Word k serves list mode k. Mode 0 ends with a new-file item, modes 1 and 2 gain the
    // keep-changes item once the list has changed, and modes 3 and 4 add neither. The leave item
    // closes the list in each of them.
    for (uint32_t k = 0; k < 5; ++k) sw(kTailTable + 4 * k, tails[k]);
    // The rows' values: entries, entries, new file twice, leave, keep.
    const uint32_t rows[6] = {0x80048cc8, 0x80048cc8, 0x80048c88, 0x80048c88, 0x80048c98, 0x80048c78};
    // Word v serves item value v, the numbering used throughout these tests: 0 an entry that can
    // be chosen, 1 a dimmed entry, 2 a new file, 3 a new file for which there is no room, 4 leave,
    // 5 keep the changes.
    for (uint32_t k = 0; k < 6; ++k) sw(kValueTable + 4 * k, rows[k]);
    // The help texts: value v column c reads "h<v><c>".
    for (uint32_t v = 0; v < 6; ++v)
      for (uint32_t c = 0; c < 5; ++c) {
        // Value 2, column 1 has its text at 0x80101000 + 8 x 11 = 0x80101058 and its pointer at
        // kFileHelp + 44. Three characters and a zero fit the 8 bytes set aside for a text.
        const uint32_t at = 0x80101000 + 8 * (5 * v + c);
        put_str(at, "h" + std::to_string(v) + std::to_string(c));
        sw(kFileHelp + 20 * v + 4 * c, at);
      }
  }

  // Writes all three words every time, so a repeat or held button from an earlier call does not
  // linger: pad(kConfirm) also clears the other two.
  void pad(uint32_t pressed, uint32_t repeat = 0, uint32_t held = 0) {
    sh(kPad + kPadHeld, held);
    sh(kPad + kPadPressed, pressed);
    sh(kPad + kPadRepeat, repeat);
  }

  // A CardIndexRecord at kRecord: `units` of each entry, total units.
  void index(const std::vector<uint16_t>& units, uint16_t total, uint32_t record = kRecord) {
    const uint32_t body = record + kIndexBody;
    sb(body + kIndexCount, units.size());
    uint32_t used = 0;
    // Only the name and the unit count of an entry are written. Mode, course, kind, first unit and
    // check value keep what memory held, so a test that depends on them sets them after this call.
    for (size_t i = 0; i < units.size(); ++i) {
      const uint32_t e = index_entry(record, uint32_t(i));
      put_str(e + kEntryName, "Run " + std::to_string(i));
      sh(e + kEntryUnits, units[i]);
      used += units[i];
    }
    // The units in use are the sum of the entries, so {20, 30} stores 50 and a capacity of 145
    // leaves 95 free.
    sh(body + kIndexInUse, used);
    sh(body + kIndexCapacity, total);
  }
  // Runs the guest's list builder. The size is in bytes and is turned into units of 128, rounded
  // up; the three want arguments matter to mode 4, which compares them with an entry's mode,
  // course and kind.
  void build(uint32_t size, uint32_t mode, uint32_t want_mode = 0, uint32_t want_course = 0,
             uint32_t want_kind = 0, uint32_t record = kRecord) {
    guest_call(tamain_800492b4, {record, size, mode, want_mode, want_course, want_kind});
  }
  uint32_t items() const { return lbu(kFileMenu + kGenCount); }
  // Items are 8 bytes each with the value in byte 1, reached through the pointer the builder
  // stored; call build() first, or the pointer is stale.
  uint32_t value(uint32_t i) const { return lbu(lw(kFileItems) + 8 * i + 1); }
  // Read as a signed byte, so a cursor of 0xFF would show as -1 and not as 255.
  int cursor() const { return int8_t(lbu(kFileMenu + kGenCursor)); }
  std::vector<uint32_t> values() const {
    std::vector<uint32_t> v;
    for (uint32_t i = 0; i < items(); ++i) v.push_back(value(i));
    return v;
  }

  // The effect numbers asked for since the test began, in call order. Nothing empties the list, so
  // an expected vector has to name earlier effects too.
  std::vector<uint32_t> effects() const {
    std::vector<uint32_t> v;
    for (const auto& c : effect_.calls()) v.push_back(c[0]);
    return v;
  }

  StandIn effect_{TA_SLOT(tamain_80035740)};
  StandIn player_{TA_SLOT(tamain_80031338)};
  StandIn note_{TA_SLOT(tamain_8008b840)};
};

// ---------------------------------------------------------------------------
// The two-way choice.

class CardChoiceTest : public CardWidgetsTest {
 protected:
  void SetUp() override {
    CardWidgetsTest::SetUp();
    put_str(0x80100200, "Save now?");
    put_str(0x80100220, "Yes");
    put_str(0x80100230, "No way");
    sw(kChoice + kChoiceTitle, 0x80100200);
    sw(kChoice + kChoiceLabel0, 0x80100220);
    sw(kChoice + kChoiceLabel1, 0x80100230);
    // The opening routine leaves the counter at 12 and the left side chosen, which the tests below
    // start from: one drawing later the counter reads 11.
    guest_call(tamain_80046a8c, {kChoice});
  }
  // The drawer at centre 160, top 100, brightness 200, red, from the right,
  // heading above.
  void draw(uint32_t kind = 0, uint32_t from_left = 0, uint32_t below = 0) {
    guest_call(tamain_80046b84, {kEntry, kChoice, 160, 100, 200, kind, from_left, below});
  }
  Drawing d;
};

// The drawer does the counting, so each input call is paired with a drawing. Eleven drawings bring
// the counter from 12 to 1 and the input still answers nothing with confirm pressed; the twelfth
// brings it to 0, and the same press then returns 0, the left side. The player stays silent
// because the side never moved.
TEST_F(CardChoiceTest, NothingIsDecidedUntilTheTwelfthDrawing) {
  pad(kConfirm);
  for (int i = 0; i < 11; ++i) {
    EXPECT_EQ(guest_call(tamain_80046abc, {kChoice, kPad}).v0, kListNothing) << i;
    draw();
  }
  EXPECT_EQ(lbu(kChoice + kChoiceCounter), 1u);
  EXPECT_EQ(guest_call(tamain_80046abc, {kChoice, kPad}).v0, kListNothing);
  draw();
  EXPECT_EQ(guest_call(tamain_80046abc, {kChoice, kPad}).v0, 0u);
  EXPECT_TRUE(player_.calls().empty());
}

TEST_F(CardChoiceTest, LeftAndRightTogetherEndOnTheRightWithTwoSounds) {
  sb(kChoice + kChoiceCounter, 0);
  // One button is in the pressed word and the other in the repeat word, and both count. Left is
  // handled first and right second, which is why side 1 stands at the end. The left press makes
  // its sound although the left side was already chosen.
  pad(kLeft, kRight);
  EXPECT_EQ(guest_call(tamain_80046abc, {kChoice, kPad}).v0, kListNothing);
  EXPECT_EQ(lbu(kChoice + kChoiceSide), 1u);
  ASSERT_EQ(player_.calls().size(), 2u);
  for (const auto& c : player_.calls()) {
    EXPECT_EQ(c[0], 0u);
    EXPECT_EQ(c[1], 0x4000u);
    EXPECT_EQ(c[2], 0x40u);
  }
}

// The card question wraps the plain choice and takes its two arguments the other way round. With
// confirm and back pressed together the plain choice answers back; the wrapper passes that on only
// when the byte at kWork + 101 is set, and otherwise turns it into nothing.
TEST_F(CardChoiceTest, TheCardQuestionLetsBackThroughOnlyWhileItMayCancel) {
  sb(kChoice + kChoiceCounter, 0);
  pad(kConfirm | kBackBtn);
  EXPECT_EQ(guest_call(tamain_80046abc, {kChoice, kPad}).v0, kListBack);
  sb(kWork + 101, 0);
  EXPECT_EQ(guest_call(tamain_8003dbcc, {kPad, kChoice}).v0, kListNothing);
  sb(kWork + 101, 1);
  EXPECT_EQ(guest_call(tamain_8003dbcc, {kPad, kChoice}).v0, kListBack);
  // A side confirmed comes through unchanged.
  sb(kWork + 101, 0);
  sb(kChoice + kChoiceSide, 1);
  pad(kConfirm);
  EXPECT_EQ(guest_call(tamain_8003dbcc, {kPad, kChoice}).v0, 1u);
}

TEST_F(CardChoiceTest, TheFirstDrawingIsFarAsideAndDimTheTwelfthCentredWithTheHighlight) {
  draw();
  // c = 11: 11 x 160 / 12 = 146 to the right; level (200 >> 1) x 1 / 12 = 8.
  EXPECT_EQ(lbu(kChoice + kChoiceCounter), 11u);
  const cardw::Text* heading = d.find("Save now?");
  ASSERT_NE(heading, nullptr);
  EXPECT_EQ(heading->x, 306 - 36);  // x' - (72 >> 1)
  EXPECT_EQ(heading->y, 88);
  EXPECT_EQ(heading->colour, 0x080808u);
  EXPECT_EQ(heading->size, 1u);
  // The left box spans 210 to 305, so its middle is 306 - 48 = 258; "Yes" is 24 wide and starts 12
  // before that, at 246. "No way", 48 wide, is centred on the right box the same way and starts at
  // 330.
  EXPECT_EQ(d.find("Yes")->x, 306 - (24 + 96) / 2);
  EXPECT_EQ(d.find("No way")->x, 306 + (96 - 48) / 2);
  EXPECT_EQ(d.find("No way")->y, 103);
  // The drawer's own call sites, which the text capture keys on.
  EXPECT_EQ(heading->ra, 0x80046cf4u);
  EXPECT_EQ(d.find("Yes")->ra, 0x80046d44u);
  EXPECT_EQ(d.find("No way")->ra, 0x80046d74u);
  // The order is fixed: both outlines, then the highlight if the choice has settled, then the
  // backing. The highlight therefore takes index 2 once it appears and pushes the backing to index
  // 3.
  ASSERT_EQ(d.rects.size(), 3u);  // two outlines and the backing, no highlight
  EXPECT_EQ(d.rects[0].kind, 'o');
  EXPECT_EQ(d.rects[0].x0, 210);
  EXPECT_EQ(d.rects[0].x1, 305);
  EXPECT_EQ(d.rects[0].colour, 0x030303u);  // (8 x 51) >> 7
  EXPECT_EQ(d.rects[1].x0, 306);
  EXPECT_EQ(d.rects[1].x1, 401);
  EXPECT_EQ(d.rects[2].kind, 'f');
  EXPECT_EQ(d.rects[2].colour, 0x02000000u);
  EXPECT_EQ(d.rects[2].y1, 115);
  EXPECT_EQ(d.modes, std::vector<uint32_t>{0x200});

  for (int i = 0; i < 11; ++i) {
    // Clearing before each drawing leaves only the twelfth one's records for the checks below. By
    // then the offset is 0 and the level is 100 x 12 / 12 = 100, or 0x64.
    d.clear();
    draw(1);
  }
  EXPECT_EQ(lbu(kChoice + kChoiceCounter), 0u);
  EXPECT_EQ(d.find("Save now?")->x, 160 - 36);
  EXPECT_EQ(d.find("Save now?")->colour, 0x646464u);  // 100
  ASSERT_EQ(d.rects.size(), 4u);
  EXPECT_EQ(d.rects[2].kind, 'f');  // the highlight on the left box, blue
  EXPECT_EQ(d.rects[2].x0, 64);
  EXPECT_EQ(d.rects[2].x1, 159);
  EXPECT_EQ(d.rects[2].colour, 0x800000u);
  EXPECT_EQ(d.pulse_scales, std::vector<uint32_t>{200});
}

// A counter of 1 lets a single drawing settle the choice, so the highlight can be checked without
// twelve calls. The heading goes 20 below the top when asked for below, against 12 above it
// otherwise.
TEST_F(CardChoiceTest, FromTheLeftTheHeadingBelowAndARedHighlightOnTheRight) {
  sb(kChoice + kChoiceCounter, 1);
  sb(kChoice + kChoiceSide, 1);
  draw(0, 1, 1);
  EXPECT_EQ(d.find("Save now?")->y, 120);
  EXPECT_EQ(d.rects[2].x0, 160);
  EXPECT_EQ(d.rects[2].x1, 255);
  EXPECT_EQ(d.rects[2].colour, 0x80u);
  d.clear();
  sb(kChoice + kChoiceCounter, 6);
  draw(0, 1, 0);
  // The drawing takes the counter from 6 to 5 before it works out the offset. The left box then
  // begins at 160 - 66 - 96 = -2, so the corner has to be read as a signed half.
  EXPECT_EQ(d.rects[0].x0, 160 - 66 - 96);  // 5 x 160 / 12 = 66 to the left
}

// ---------------------------------------------------------------------------
// The settings lists' pages.

class CardPagesTest : public CardWidgetsTest {
 protected:
  void SetUp() override {
    CardWidgetsTest::SetUp();
    sw(kListSlots, kSettings + kSettingsSlots);
    sw(kListItems, kSettings + kSettingsListItems);
    sw(kListStatus, kSettings + kSettingsListStatus);
  }
  // Rows laid out by the generic menu stand-in: items `rows`, level 100,
  // x 170, y 60 + 30 r.
  void menu_rows(std::vector<int> rows) { rows_ = rows; }
  // Plays the generic menu: it fills the row record passed as the eighth argument from rows_, so a
  // test decides which items are visible. Each row gets its own level, 100 + r, which lets a check
  // tell whose level reached the row drawer.
  StandIn menu_{TA_SLOT(tamain_8003b9f8), [this](CPU* cpu) {
                  const uint32_t rec = arg<7>(cpu);
                  for (size_t r = 0; r < rows_.size(); ++r) {
                    sb(rec + kRowsIndex + r, uint32_t(rows_[r]));
                    sb(rec + kRowsGrey + r, 100 + uint32_t(r));
                    sh(rec + kRowsX + 2 * r, 170);
                    sh(rec + kRowsY + 2 * r, 60 + 30 * uint32_t(r));
                  }
                  // The end mark follows the last row. With no rows it goes in slot 0, which keeps
                  // the page from reading what the record's memory held before.
                  sb(rec + kRowsIndex + rows_.size(), 0xFF);
                }};
  StandIn row_{TA_SLOT(tamain_8004739c)};
  StandIn status_{TA_SLOT(tamain_80047290)};
  std::vector<int> rows_;
  Drawing d;
};

// The number shown is the count of free slots: 120 used slots read "0 of 120" and none used "120
// of 120". The text is set against the right edge, so its 8 characters of 8 pixels start 64 before
// 10 + 304 = 314, at 250.
TEST_F(CardPagesTest, TheSaveListCountsTheFreeSlots) {
  for (uint32_t s = 0; s < 120; ++s) sh(settings_slot(kSettings, s) + kSlotUsed, 1);
  menu_rows({});
  guest_call(tamain_800480fc, {kSettings, kEntry, 10, 20, 7, 200});
  const cardw::Text* count = d.find("0 of 120");
  ASSERT_NE(count, nullptr);
  EXPECT_EQ(count->x, 10 + 304 - 64);
  EXPECT_EQ(count->y, 200);
  EXPECT_EQ(count->colour, palette_answer(6, 100));
  for (uint32_t s = 0; s < 120; ++s) sh(settings_slot(kSettings, s) + kSlotUsed, 0);
  d.clear();
  guest_call(tamain_800480fc, {kSettings, kEntry, 10, 20, 7, 200});
  EXPECT_NE(d.find("120 of 120"), nullptr);
  // The prompt as big text, and the menu with the row record asked for.
  ASSERT_NE(d.find("Choose a place"), nullptr);
  EXPECT_EQ(d.find("Choose a place")->ra, 0x80048250u);
  ASSERT_EQ(menu_.calls().size(), 2u);
  const auto& m = menu_.calls()[1];
  EXPECT_EQ(m.ra, 0x80048284u);
  EXPECT_EQ(m[1], kListMenu);
  EXPECT_EQ(m[2], 170u);
  EXPECT_EQ(m[3], 79u);
  EXPECT_EQ(m[4], 7u);
  EXPECT_EQ(m[6], 1u);
}

TEST_F(CardPagesTest, DeleteModeHidesThePromptAndHalvesTheNewSlotRow) {
  // Rows 0 and 1 used slots 4 and 9, row 2 the new slot, row 3 closing.
  const int slots[4] = {4, 9, 11, -2};
  const int status[4] = {1, 1, 3, 2};
  for (uint32_t i = 0; i < 4; ++i) {
    // A list item is 8 bytes with its slot number in the second word; -2 marks the closing row.
    // The statuses lie in an array of their own, one byte an item.
    sw(kSettings + kSettingsListItems + 8 * i + 4, uint32_t(slots[i]));
    sb(kSettings + kSettingsListStatus + i, uint32_t(status[i]));
  }
  sh(kNewRow, 2);
  sb(kHasNew, 1);
  sb(kListMenu + kGenCursor, 1);
  menu_rows({0, 1, 2, 3});
  sb(kDeleteHeld, 1);
  guest_call(tamain_800480fc, {kSettings, kEntry, 10, 20, 7, 200});
  EXPECT_EQ(d.find("Choose a place"), nullptr);
  ASSERT_EQ(row_.calls().size(), 4u);
  const auto& r2 = row_.calls()[2];
  // Row 2 is the new-slot row and its level was 100 + 2 = 102, so delete mode hands on 51. It is
  // also given slot -1 and status 1 in place of its own slot 11 and status 3.
  EXPECT_EQ(r2[3], 102u / 2);
  EXPECT_EQ(int32_t(r2[4]), -1);
  EXPECT_EQ(r2[5], 1u);
  EXPECT_EQ(row_.calls()[1][4], 9u);
  EXPECT_EQ(row_.calls()[1][6], 1u);  // the cursor row
  EXPECT_EQ(row_.calls()[0][6], 0u);
  EXPECT_EQ(row_.calls()[3][7], 1u);  // save style
  ASSERT_EQ(status_.calls().size(), 1u);
  EXPECT_EQ(status_.calls()[0][1], 170u);
  EXPECT_EQ(status_.calls()[0][2], 212u);
  EXPECT_EQ(status_.calls()[0][3], 1u);
  // Out of delete mode the new-slot row keeps its level; the load list shows
  // the item's own slot and status in its style.
  sb(kDeleteHeld, 0);
  guest_call(tamain_800480fc, {kSettings, kEntry, 10, 20, 7, 200});
  // Calls pile up over the test, four rows a page: 0 to 3 are the delete-mode page, 4 to 7 this
  // one and 8 to 11 the load list. Row 2 is therefore call 6 here and call 10 further down.
  EXPECT_EQ(row_.calls()[6][3], 102u);
  EXPECT_NE(d.find("Choose a place"), nullptr);
  guest_call(tamain_80047aec, {kEntry, 10, 20, 7, 200});
  EXPECT_EQ(row_.calls()[10][4], 11u);
  EXPECT_EQ(row_.calls()[10][5], 3u);
  EXPECT_EQ(row_.calls()[10][7], 0u);
  EXPECT_EQ(menu_.calls().back().ra, 0x80047b54u);
}

TEST_F(CardWidgetsTest, ASlotRowDimsANegativeStatusAndSlidesWhileDeleting) {
  Drawing d;
  StandIn car_name(TA_SLOT(tamain_8001eb3c), 0x80100300);
  put_str(0x80100300, "Speedster");
  sw(kListSlots, kSettings + kSettingsSlots);
  const uint32_t slot = settings_slot(kSettings, 5);
  put_str(slot, "Wet setup");
  // Only the low bits name the car: 0x7123 is looked up as 0x123.
  sh(slot + kSlotCar, 0x7123);
  guest_call(tamain_8004739c, {kEntry, 160, 50, 200, 5, 0xFFFFFFFF, 0, 1});
  EXPECT_EQ(car_name.calls().at(0)[0], 0x123u);
  EXPECT_EQ(d.find("Wet setup")->colour, 0x646464u);  // 200 >> 1
  EXPECT_EQ(d.find("Wet setup")->x, 24);
  // Slot numbers count from 0 and are shown from 1, so slot 5 reads "No.6".
  EXPECT_EQ(d.find("No.6")->x, 28);
  // Colour words keep red in the low byte: 0x64 is red 100, 0x32 green 50, 0x19 blue 25. That is
  // the save style at half brightness; the load style further down leans to blue, with 50, 100 and
  // 200 at full brightness.
  EXPECT_EQ(d.find("Speedster")->colour, 0x193264u);  // 100, 50, 25
  ASSERT_EQ(d.rects.size(), 1u);
  EXPECT_EQ(d.rects[0].colour, 0x02000000u | (94 * 50 >> 8) << 8 | (79 * 50 >> 7));  // backing 200 >> 2
  d.clear();
  // A fitting status in the load style, highlighted.
  guest_call(tamain_8004739c, {kEntry, 160, 50, 200, 5, 0, 1, 0});
  EXPECT_EQ(d.find("Speedster")->colour, 0xc86432u);
  ASSERT_EQ(d.rects.size(), 2u);
  const uint32_t v = 0x80;
  // With the pulse at 0x80, blue and green come to (127 x 128 >> 7) + 127 = 254 and red to 63 +
  // 127 = 190, so the word is 0x02FEFEBE. The factor 0x10100 copies one value into both the blue
  // and the green byte.
  EXPECT_EQ(d.rects[0].colour, 0x02000000u | ((127 * v >> 7) + 127) * 0x10100 | ((63 * v >> 7) + 127));
  EXPECT_EQ(d.rects[0].y1, 78);
  EXPECT_EQ(d.rects[1].colour, 0x02000000u | (190 * 200 >> 8) << 16 | (158 * 200 >> 8) << 8);
  // The delete countdown moves the highlighted row: 1 is 240 right, 16 in place.
  const struct {
    int n, dx;
    uint32_t grey;
  } slides[] = {{1, 240, 200 - 200 * 15 / 16}, {16, 0, 200}, {8, 128, 100}};
  // A count n stands 16 - n steps from its place. Each step is 16 pixels to the right and a
  // sixteenth of the brightness: n = 8 gives 8 x 16 = 128 and 200 - 100 = 100, while n = 1 gives
  // 240 and 200 - 187 = 13.
  for (const auto& c : slides) {
    d.clear();
    sb(kCountdown, uint32_t(c.n));
    guest_call(tamain_8004739c, {kEntry, 160, 50, 200, 5, 0, 1, 0});
    EXPECT_EQ(d.find("Wet setup")->x, 24 + c.dx) << c.n;
    EXPECT_EQ(d.find("Wet setup")->colour, c.grey * 0x010101u) << c.n;
  }
  // A row not highlighted does not slide.
  d.clear();
  guest_call(tamain_8004739c, {kEntry, 160, 50, 200, 5, 0, 0, 0});
  EXPECT_EQ(d.find("Wet setup")->x, 24);
  // The closing row's text is centred.
  d.clear();
  sb(kCountdown, 0);
  guest_call(tamain_8004739c, {kEntry, 160, 50, 200, 0xFFFFFFFE, 2, 0, 0});
  // "Leave" is 5 x 8 = 40 wide, so centring moves it 20 left of 160.
  EXPECT_EQ(d.find("Leave")->x, 160 - 20);
  EXPECT_EQ(d.find("Leave")->y, 54);
}

// Delete mode has a text for status 1 only; 2 and -3 come out as an empty string, which is still
// drawn and so still counts as one text. Outside delete mode, statuses beyond the table read
// "Back", like status 2.
TEST_F(CardWidgetsTest, TheStatusLineFollowsTheCaseTableAndTheDeleteMode) {
  Drawing d;
  const struct {
    int status, del;
    const char* text;
  } cases[] = {{-2, 0, "Parts differ"}, {-1, 0, "Other car"}, {0, 0, "Can load"}, {1, 0, "In use"},
               {1, 1, "Delete it"},     {2, 0, "Back"},      {2, 1, ""},         {3, 0, "Empty"},
               {7, 0, "Back"},          {-3, 1, ""},         {100, 0, "Back"}};
  for (const auto& c : cases) {
    d.clear();
    sb(kDeleteHeld, uint32_t(c.del));
    guest_call(tamain_80047290, {kEntry, 160, 200, uint32_t(c.status)});
    ASSERT_EQ(d.texts.size(), 1u) << c.status;
    EXPECT_EQ(d.texts[0].s, c.text) << c.status;
    EXPECT_EQ(d.texts[0].x, 160 - int(8 * std::string(c.text).size()) / 2) << c.status;
    EXPECT_EQ(d.texts[0].y, 198);
  }
}

// The number keeps a width of two characters, so "2 " carries a blank and starts at the same x as
// "12". An arrow shows where a step is possible: left above 2, right below the limit of 12. At 2
// only the right one appears, at 12 only the left one.
TEST_F(CardWidgetsTest, TheBlockPageShowsTheCountWithArrowsWhereItCanMove) {
  Drawing d;
  StandIn lines(*kTamainCardCode.message_pair);
  sb(kBlinkBit, 1);
  sb(kBlockLimit, 12);
  const struct {
    int n;
    const char* text;
    bool left, right;
  } cases[] = {{2, "2 ", false, true}, {3, "3 ", true, true}, {12, "12", true, false}, {10, "10", true, true}};
  for (const auto& c : cases) {
    d.clear();
    sb(kBlocks, uint32_t(c.n));
    guest_call(tamain_80049988, {kEntry, 10, 20, 0, 200});
    ASSERT_EQ(d.texts.size(), 1u);
    EXPECT_EQ(d.texts[0].s, c.text) << c.n;
    EXPECT_EQ(d.texts[0].x, 10 + 160 - 8);
    EXPECT_EQ(d.texts[0].y, 170);
    EXPECT_EQ(d.texts[0].colour, 0x646464u);
    bool left = false, right = false;
    for (const auto& a : d.arrows) {
      (a.side == 'L' ? left : right) = true;
      EXPECT_EQ(a.colour, palette_answer(0, 200));
      EXPECT_EQ(a.x, a.side == 'L' ? 148 : 192);
      EXPECT_EQ(a.y, 178);
    }
    EXPECT_EQ(left, c.left) << c.n;
    EXPECT_EQ(right, c.right) << c.n;
  }
  // One pair of message lines for each of the four counts drawn above.
  ASSERT_EQ(lines.calls().size(), 4u);
  EXPECT_EQ(get_str(lines.calls()[0][3]), "How many");
  EXPECT_EQ(get_str(lines.calls()[0][4]), "blocks?");
  EXPECT_EQ(lines.calls()[0][5], 200u);
  // The blink off: no arrows.
  d.clear();
  sb(kBlinkBit, 0);
  guest_call(tamain_80049988, {kEntry, 10, 20, 0, 200});
  EXPECT_TRUE(d.arrows.empty());
}

// ---------------------------------------------------------------------------
// The file list's builder.

TEST_F(CardWidgetsTest, TheBuilderListsAnEmptyDirectoryByMode) {
  index({}, 145);
  build(1000, 0);
  // 1000 bytes make 8 units, which fit in 145, so the new file has value 2 and the leave item
  // follows. In mode 0 the cursor starts on the item before leave: 2 items give 0.
  EXPECT_EQ(values(), (std::vector<uint32_t>{2, 4}));
  EXPECT_EQ(cursor(), 0);
  EXPECT_EQ(lbu(kFileMenu + kGenPrevCursor), 0u);
  EXPECT_EQ(lbu(kFileMenu + kGenRows), 2u);
  EXPECT_EQ(lw(kFileMenu + kGenItems), kRecord + 0x1E000);
  EXPECT_EQ(lbu(lw(kFileItems)), 8u);
  EXPECT_EQ(lw(kListed), kRecord);
  EXPECT_EQ(lw(kListedBody), kRecord + 512);
  build(0, 3);
  EXPECT_EQ(values(), (std::vector<uint32_t>{4}));
  EXPECT_EQ(cursor(), 0);
  EXPECT_EQ(lbu(kFileMenu + kGenRows), 1u);
}

// 913 units is the capacity of 15 blocks by the chooser's rule, 15 x 64 - 47, so space is no
// obstacle. With 64 entries the new-file item is left out, and with 63 it takes place 63; both
// lists have 65 items, and the cursor starts at 63, on the last entry in one and on the new file
// in the other.
TEST_F(CardWidgetsTest, TheBuilderStopsAddingNewFilesAtSixtyFourEntries) {
  index(std::vector<uint16_t>(64, 1), 913);
  build(100, 0);
  EXPECT_EQ(items(), 65u);
  EXPECT_EQ(value(64), 4u);
  EXPECT_EQ(cursor(), 63);
  EXPECT_EQ(lbu(kFileMenu + kGenRows), 3u);
  index(std::vector<uint16_t>(63, 1), 913);
  build(100, 0);
  EXPECT_EQ(items(), 65u);
  EXPECT_EQ(value(63), 2u);
  EXPECT_EQ(cursor(), 63);
}

// Sizes round up to whole units: 128 bytes need 1, 129 need 2, and 0 needs none.
TEST_F(CardWidgetsTest, TheBuilderCountsWholeUnitsAndWhatAnOverwriteFrees) {
  const struct {
    uint32_t size;
    int units;
  } sizes[] = {{1, 1}, {128, 1}, {129, 2}, {0, 0}};
  for (const auto& c : sizes) {
    index({}, 145);
    build(c.size, 0);
    EXPECT_EQ(int16_t(lhu(kNeeded)), c.units) << c.size;
  }
  // 140 of 145 in use: 5 free; a recording of 10 units fits over an entry of
  // 5 units (5 + 5 = 10), not over one of 4; no room for a new file.
  index({5, 4, 131}, 145);
  build(10 * 128, 0);
  // Entry 2 of 131 units fits the recording easily and entry 1 falls one short, 5 + 4 = 9 against
  // 10. The new file becomes value 3, yet the cursor still starts on it.
  EXPECT_EQ(values(), (std::vector<uint32_t>{0, 1, 0, 3, 4}));
  EXPECT_EQ(cursor(), 3);
  build(5 * 128, 0);
  // Five units into five free ones: an exact fit counts as room, so the new file has value 2.
  EXPECT_EQ(value(3), 2u);
}

// Entry 0 matches the request and each of the others differs from it in one field, so one dimmed
// entry stands for each comparison: mode 1 against 2, course 6 against 7, kind 4 against 3.
TEST_F(CardWidgetsTest, TheBuilderDimsEntriesThatDoNotMatchTheRequest) {
  index({1, 1, 1, 1}, 145);
  const uint8_t fields[4][3] = {{2, 7, 3}, {1, 7, 3}, {2, 6, 3}, {2, 7, 4}};  // mode, course, kind
  for (uint32_t i = 0; i < 4; ++i) {
    const uint32_t e = index_entry(kRecord, i);
    sb(e + kEntryMode, fields[i][0]);
    sb(e + kEntryCourse, fields[i][1]);
    sb(e + kEntryKind, fields[i][2]);
  }
  build(0, 4, 2, 7, 3);
  EXPECT_EQ(values(), (std::vector<uint32_t>{0, 1, 1, 1, 4}));
  EXPECT_EQ(cursor(), 0);
  // Counted before the builds below, which would add notes of their own.
  EXPECT_EQ(note_.calls().size(), 12u);  // three notes an entry
  // Above mode 4 every entry is dimmed and the cursor starts at 0.
  build(0, 9);
  EXPECT_EQ(values(), (std::vector<uint32_t>{1, 1, 1, 1, 4}));
  // Deleting and renaming list the keep-changes item once the list changed.
  sb(kChanged, 1);
  build(0, 1);
  EXPECT_EQ(values(), (std::vector<uint32_t>{0, 0, 0, 0, 5, 4}));
  // The list ends in keep changes and then leave, and modes 1 and 2 start the cursor on leave, the
  // last item: 5 here, 4 without the keep-changes item.
  EXPECT_EQ(cursor(), 5);
  sb(kChanged, 0);
  build(0, 2);
  EXPECT_EQ(values(), (std::vector<uint32_t>{0, 0, 0, 0, 4}));
  EXPECT_EQ(cursor(), 4);
}

TEST_F(CardWidgetsTest, TheBuilderClearsTheEditStateAndListsAtMostSixtyFourEntries) {
  sb(kEdit, 1);
  sb(kWarning, 1);
  sb(kDimming, 1);
  sb(kSlide, 9);
  index(std::vector<uint16_t>(3, 1), 145);
  // The count byte claims 200 while only three entries were written. The builder takes 64 of them,
  // whatever their memory holds, and adds the leave item, which makes 65.
  sb(kRecord + kIndexBody + kIndexCount, 200);
  // The item array ends 66 items on; what follows stays.
  const uint32_t after = kRecord + 0x1E000 + 8 * 66;
  // A guard pattern in the 64 bytes behind the array; a 67th item would change it.
  for (uint32_t a = after; a < after + 64; ++a) sb(a, 0xC3);
  build(0, 3);
  EXPECT_EQ(items(), 65u);
  EXPECT_EQ(value(64), 4u);
  EXPECT_EQ(lbu(kEdit) | lbu(kWarning) | lbu(kDimming) | lbu(kSlide), 0u);
  for (uint32_t a = after; a < after + 64; ++a) ASSERT_EQ(lbu(a), 0xC3u);
}

// ---------------------------------------------------------------------------
// The list inputs.

class CardInputsTest : public CardWidgetsTest {
 protected:
  // A list whose item 0 has value `v`, with items of every value beside it
  // (the list input stand-in answers `pick_`).
  void list_with(uint32_t v) {
    index({1, 1, 1, 1, 1, 1}, 145);
    // Mode 3 lists the six entries and leave. Overwriting the value byte of item 0 then lets a
    // test meet any value at a known index without arranging an index that would produce it.
    build(0, 3);
    sb(lw(kFileItems) + 1, v);
  }
  // Runs one input routine with the list's answer fixed. The real list input would have moved the
  // cursor to the picked item, so the cursor is set to match; negative answers such as back pick
  // no item and leave it where it was.
  uint32_t run(NativeFn fn, uint32_t pick, uint32_t a1 = kRecord, uint32_t a2 = 0) {
    list_.result = pick;
    if (int32_t(pick) >= 0) sb(kFileMenu + kGenCursor, pick);
    return guest_call(fn, {kPad, a1, a2}).v0;
  }
  StandIn list_{TA_SLOT(tamain_8003b91c)};
};

TEST_F(CardInputsTest, EachModeTurnsEachItemValueIntoItsResult) {
  const uint32_t m3 = kListMoved, none = kListNothing;
  struct Row {
    NativeFn fn;
    uint32_t results[6];
    uint32_t refusals;  // item values refused with effect 6 (bits)
    uint32_t edit, warning, dimming;
  };
  // Each line gives an input's answers to item values 0 to 5. 64 stands for leaving and 65 for
  // leaving with the changes kept, and a 0 accepts the item. Bit v of the refusal mask marks value
  // v as refused: 0b101110 covers 1, 2, 3 and 5.
  const Row rows[] = {
      {tamain_8004a04c, {0, none, none, none, 64, none}, 0b101110, 0, 0, 0},
      {tamain_80049f9c, {0, 0, 64, 64, 64, 64}, 0, 0, 0, 1},
      {tamain_80049ed4, {0, 0, 64, 64, 64, 65}, 0, 1, 1, 1},
      {tamain_80049d70, {m3, m3, 64, 64, 64, 65}, 0, 1, 1, 1},
      {tamain_80049b04, {0, none, 0, none, 64, none}, 0b101010, 0, 0, 0},
  };
  for (const Row& row : rows) {
    for (uint32_t v = 0; v < 6; ++v) {
      list_with(v);
      sb(kChanged, 0);
      sh(kChosen, 0x7777);
      effect_.calls();
      const size_t fx = effect_.calls().size();
      pad(kConfirm);
      EXPECT_EQ(run(row.fn, 0), row.results[v]) << v;
      const bool refused = (row.refusals >> v) & 1;
      // The size has to have grown as well, because an effect 6 from an earlier round would still
      // be the last call on record.
      EXPECT_EQ(effect_.calls().size() > fx && effect_.calls().back()[0] == 6, refused) << v;
      EXPECT_EQ(lbu(kEdit), row.edit);
      EXPECT_EQ(lbu(kWarning), row.warning);
      EXPECT_EQ(lbu(kDimming), row.dimming);
      // Back and nothing.
      sb(kSlide, 0);
      EXPECT_EQ(run(row.fn, kListBack), kListBack);
      EXPECT_EQ(run(row.fn, kListNothing), row.fn == tamain_80049d70 ? m3 : none);
    }
  }
  // The save input keeps the entry, or -1 for the new file, as the chosen index.
  list_with(0);
  run(tamain_80049b04, 0);
  EXPECT_EQ(lhu(kChosen), 0u);
  // Value 2 is the new file, which has no entry; its chosen index of -1 is stored as the halfword
  // 0xFFFF.
  list_with(2);
  run(tamain_80049b04, 0);
  EXPECT_EQ(lhu(kChosen), 0xFFFFu);
  list_with(1);
  run(tamain_80049ed4, 0);
  EXPECT_EQ(lhu(kChosen), 0u);
  for (const auto& c : list_.calls()) EXPECT_EQ(c[0], kFileMenu);
}

TEST_F(CardInputsTest, ANewFileWithoutRoomIsRefused) {
  index({}, 145);
  // 200 units against a capacity of 145 turn the only file item into value 3, and confirming it
  // brings the refusal effect and no result.
  build(200 * 128, 0);
  ASSERT_EQ(value(0), 3u);
  EXPECT_EQ(run(tamain_80049b04, 0), kListNothing);
  EXPECT_EQ(effects(), std::vector<uint32_t>{6});
}

TEST_F(CardInputsTest, DeletingSlidesSixteenFramesThenRemovesAndListsTheChanges) {
  index({3, 4, 5}, 145);
  build(0, 1);
  sb(kFileMenu + kGenCursor, 1);
  list_.result = 1;
  // This first call only starts the slide: counter 16, effect 1 and the changed flag. The entry
  // stays in the index until the slide has run out.
  EXPECT_EQ(guest_call(tamain_80049d70, {kPad, kRecord}).v0, kListMoved);
  EXPECT_EQ(lbu(kSlide), 16u);
  EXPECT_EQ(lbu(kChanged), 1u);
  EXPECT_EQ(effects(), std::vector<uint32_t>{1});
  for (int frame = 1; frame <= 16; ++frame) {
    // The count is read before the call, so it is still 3 on the sixteenth pass, and it is that
    // pass's call that removes the entry.
    EXPECT_EQ(lbu(kRecord + kIndexBody + kIndexCount), 3u) << frame;
    EXPECT_EQ(guest_call(tamain_80049d70, {kPad, kRecord}).v0, kListMoved) << frame;
  }
  // The list was asked once, on the first call; none of the sixteen sliding calls read it.
  EXPECT_EQ(list_.calls().size(), 1u);
  EXPECT_EQ(lbu(kRecord + kIndexBody + kIndexCount), 2u);
  // Entry 1, of 4 units, is gone, and the entry of 5 units has moved down into its place. The
  // rebuilt list gains the keep-changes item because the changed flag outlives the rebuild.
  EXPECT_EQ(lhu(index_entry(kRecord, 1) + kEntryUnits), 5u);
  EXPECT_EQ(values(), (std::vector<uint32_t>{0, 0, 5, 4}));
  EXPECT_EQ(cursor(), 3);
  EXPECT_EQ(lbu(kSlide), 0u);
}

TEST_F(CardInputsTest, TheSaveListDeletesWithThePairHeld) {
  index({3, 4}, 145);
  build(3 * 128, 0);
  sb(kFileMenu + kGenCursor, 0);
  // The held word needs both bits of 0x0C00. Then confirm deletes the entry where it would
  // otherwise have chosen it for saving.
  pad(kConfirm, 0, 0x0C00);
  list_.result = 0;
  EXPECT_EQ(guest_call(tamain_80049b04, {kPad, kRecord, 3 * 128}).v0, kListMoved);
  // The three flags are ANDed, so the result is 1 only if each of them is set.
  EXPECT_EQ(lbu(kEdit) & lbu(kWarning) & lbu(kDimming), 1u);
  EXPECT_EQ(lbu(kSlide), 16u);
  // Unlike the delete list, deleting from the save list does not raise the changed flag.
  EXPECT_EQ(lbu(kChanged), 0u);
  // The new-file item refused in the delete state; nothing gives -3.
  list_.result = 2;
  sb(kSlide, 0);
  EXPECT_EQ(guest_call(tamain_80049b04, {kPad, kRecord, 3 * 128}).v0, kListMoved);
  EXPECT_EQ(effects(), (std::vector<uint32_t>{1, 6}));
  list_.result = kListNothing;
  EXPECT_EQ(guest_call(tamain_80049b04, {kPad, kRecord, 3 * 128}).v0, kListMoved);
  // One held alone is the normal state.
  pad(0, 0, 0x0400);
  EXPECT_EQ(guest_call(tamain_80049b04, {kPad, kRecord, 3 * 128}).v0, kListNothing);
  EXPECT_EQ(lbu(kEdit), 0u);
  // The slide goes on without the pair and ends in a rebuild of mode 0 with
  // the delete flags set again.
  sb(kSlide, 1);
  EXPECT_EQ(guest_call(tamain_80049b04, {kPad, kRecord, 3 * 128}).v0, kListMoved);
  // The cursor still stood on entry 0, so the entry of 3 units was removed and the one of 4
  // remains. The list is then entry, new file and leave, with the cursor on the new file at 1.
  EXPECT_EQ(lbu(kRecord + kIndexBody + kIndexCount), 1u);
  EXPECT_EQ(values(), (std::vector<uint32_t>{0, 2, 4}));
  EXPECT_EQ(cursor(), 1);
  EXPECT_EQ(lbu(kEdit) & lbu(kWarning) & lbu(kDimming), 1u);
}

// The steps are 2 at the lower stop, then 3, 4 and 5 on one press and two repeats. Both directions
// at once go down first and then up, 5 to 4 to 5; the other order would be held at the limit and
// end on 4. Two presses of left then bring it to 3.
TEST_F(CardInputsTest, TheBlockChooserMovesBetweenTwoAndTheLimitAndConfirmsOnRepeat) {
  index({}, 145);
  build(0, 3);
  sb(kBlocks, 2);
  sb(kBlockLimit, 5);
  pad(kLeft);
  EXPECT_EQ(run(tamain_800498bc, 0), kListNothing);
  EXPECT_EQ(lbu(kBlocks), 2u);
  pad(kRight);
  run(tamain_800498bc, 0);
  pad(0, kRight);
  run(tamain_800498bc, 0);
  pad(0, kRight);
  run(tamain_800498bc, 0);
  EXPECT_EQ(lbu(kBlocks), 5u);
  pad(kLeft, kRight);  // both: down then up
  run(tamain_800498bc, 0);
  EXPECT_EQ(lbu(kBlocks), 5u);
  pad(kLeft);
  run(tamain_800498bc, 0);
  EXPECT_EQ(lbu(kBlocks), 4u);
  pad(kLeft);
  run(tamain_800498bc, 0);
  // A held confirm (the repeat word) confirms: 3 blocks of 3 x 64 - 47 units.
  pad(0, kConfirm);
  EXPECT_EQ(run(tamain_800498bc, 0), 3u);
  // Confirming writes the size into the index as well as returning it: 3 blocks and 3 x 64 - 47 =
  // 145 units.
  EXPECT_EQ(lbu(kRecord + kIndexBody + kIndexBlocks), 3u);
  EXPECT_EQ(lhu(kRecord + kIndexBody + kIndexCapacity), 145u);
  pad(kConfirm | kBackBtn);
  // Back wins when confirm is pressed with it.
  EXPECT_EQ(run(tamain_800498bc, 0), kListBack);
}

// Only a result of 0 from the key input marks the list changed. A result of 5 is neither back nor
// done, so it becomes nothing and leaves the flag at 0.
TEST_F(CardInputsTest, TheNameInputMarksTheListChanged) {
  StandIn keys(TA_SLOT(tamain_8003c378));
  const struct {
    uint32_t r, result, changed;
  } cases[] = {{kListBack, kListBack, 0}, {0, 0, 1}, {5, kListNothing, 0}, {kListNothing, kListNothing, 0}};
  for (const auto& c : cases) {
    sb(kChanged, 0);
    keys.result = c.r;
    EXPECT_EQ(guest_call(tamain_8004a1c0, {kPad}).v0, c.result);
    EXPECT_EQ(lbu(kChanged), c.changed);
  }
  EXPECT_EQ(keys.calls()[0][0], 0x80092f88u);
  EXPECT_EQ(keys.calls()[0][1], kPad);
}

TEST_F(CardInputsTest, TheChangedFlagSurvivesARebuildUntilItIsCleared) {
  index({1}, 145);
  sb(kChanged, 1);
  build(0, 1);
  EXPECT_EQ(values(), (std::vector<uint32_t>{0, 5, 4}));
  // A rebuild clears the edit, warning, dimming and slide bytes but leaves the changed flag; this
  // call is what takes it back to 0, and the keep-changes item goes with it.
  guest_call(tamain_80049d60);
  EXPECT_EQ(lbu(kChanged), 0u);
  build(0, 1);
  EXPECT_EQ(values(), (std::vector<uint32_t>{0, 4}));
}

// ---------------------------------------------------------------------------
// The file list, its rows and the gauge.

class CardFileListTest : public CardWidgetsTest {
 protected:
  // The row record is filled as for the settings pages, with levels from 90 and rows 40 apart from
  // y 82, so a level of 91 can only have come from row 1.
  StandIn menu_{TA_SLOT(tamain_8003b9f8), [this](CPU* cpu) {
                  const uint32_t rec = arg<7>(cpu);
                  for (size_t r = 0; r < rows_.size(); ++r) {
                    sb(rec + kRowsIndex + r, uint32_t(rows_[r]));
                    sb(rec + kRowsGrey + r, 90 + uint32_t(r));
                    sh(rec + kRowsX + 2 * r, 170);
                    sh(rec + kRowsY + 2 * r, 82 + 40 * uint32_t(r));
                  }
                  sb(rec + kRowsIndex + rows_.size(), 0xFF);
                }};
  std::vector<int> rows_;
};

TEST_F(CardFileListTest, TheListDrawsEachVisibleRowOnceWithItsHelpHintAndGauge) {
  Drawing d;
  StandIn row(TA_SLOT(tamain_80048b5c));
  StandIn gauge(TA_SLOT(tamain_80048628));
  index({3, 4, 5}, 145);
  build(128, 0);
  // With three entries, item 3 is the new file and 4 is leave. Rows 1 to 3 are visible and the
  // cursor is on item 2, which is row 1 on the screen; the row's cursor argument must follow the
  // item and not the row number.
  sb(kFileMenu + kGenCursor, 2);
  rows_ = {1, 2, 3};
  guest_call(tamain_80049624, {kEntry, 10, 20, 5, 200, 0, 1});
  ASSERT_EQ(row.calls().size(), 3u);
  for (uint32_t r = 0; r < 3; ++r) {
    const auto& c = row.calls()[r];
    EXPECT_EQ(c.ra, 0x80049768u);
    // Rows are linked one ordering-table word after the entry the list was given.
    EXPECT_EQ(c[0], kEntry + 4);
    EXPECT_EQ(c[2], 82 + 40 * r);
    EXPECT_EQ(c[3], 90 + r);
    EXPECT_EQ(c[4], r + 1);  // the item index at sp + 16
    EXPECT_EQ(c[5], r == 1 ? 1u : 0u);
    EXPECT_EQ(c[6], 0u);
    EXPECT_EQ(c[7], 1u);
  }
  EXPECT_EQ(menu_.calls()[0].ra, 0x800496b8u);
  EXPECT_EQ(menu_.calls()[0][2], 170u);
  EXPECT_EQ(menu_.calls()[0][3], 82u);
  const cardw::Text* help = d.find("h00");  // item 2 is an entry, value 0, column 0
  ASSERT_NE(help, nullptr);
  EXPECT_EQ(help->x, 170 - 12);
  EXPECT_EQ(help->y, 230);
  EXPECT_EQ(help->colour, 0x646464u);
  const cardw::Text* hint = d.find("Choose a place");
  ASSERT_NE(hint, nullptr);
  EXPECT_EQ(hint->x, 34);
  EXPECT_EQ(hint->y, 64);
  ASSERT_EQ(gauge.calls().size(), 1u);
  EXPECT_EQ(gauge.calls()[0][1], 170u);
  EXPECT_EQ(gauge.calls()[0][2], 210u);
  EXPECT_EQ(gauge.calls()[0][4], 2u);
  EXPECT_EQ(gauge.calls()[0][5], 1u);
  // Editing: column 1 of the help, no hint; watching: no gauge.
  d.clear();
  sb(kEdit, 1);
  sb(kPadBuffer + 1, 0x21);
  guest_call(tamain_80049624, {kEntry, 10, 20, 5, 200, 0, 1});
  EXPECT_NE(d.find("h01"), nullptr);
  EXPECT_EQ(d.find("Choose a place"), nullptr);
  EXPECT_EQ(gauge.calls()[1][5], 0u);
  sb(kEdit, 0);
  d.clear();
  guest_call(tamain_80049624, {kEntry, 10, 20, 5, 200, 0, 0});
  EXPECT_NE(d.find("Choose a place!"), nullptr);
  guest_call(tamain_80049624, {kEntry, 10, 20, 5, 200, 3, 0});
  // Still two: neither call whose last argument is 0 reached the gauge.
  EXPECT_EQ(gauge.calls().size(), 2u);
}

class CardRowTest : public CardFileListTest {
 protected:
  void SetUp() override {
    CardFileListTest::SetUp();
    index({7, 2}, 145);
    // Mode 3 gives items 0 and 1 for the entries and item 2 for leave, which the label tests draw.
    build(128, 3);
    const uint32_t e = index_entry(kRecord, 0);
    put_str(e + kEntryName, "Morning run");
    sh(e + kEntryCar, 12);
    sb(e + kEntryKind, 4);
    sb(e + kEntryDetail, 0x12);
    sw(e + kEntryTime, 83456);
    put_str(0x80100400, "Coupe");
  }
  void draw(uint32_t item, uint32_t on_cursor = 0, uint32_t mode = 3, uint32_t gauge = 1) {
    guest_call(tamain_80048b5c, {kEntry, 160, 50, 200, item, on_cursor, mode, gauge});
  }
  StandIn car_{TA_SLOT(tamain_8006c1ac), 0x80100400};
  // Writes the finished text into the caller's buffer and ignores the time value; the tests check
  // how the row places the text, not how it is converted.
  StandIn time_{TA_SLOT(tamain_8006ca30), [](CPU* cpu) { put_str(cpu->a0(), "1:23.456"); }};
  StandIn course_{TA_SLOT(tamain_8006ea9c), 0x80100500};
  Drawing d;
};

TEST_F(CardRowTest, AnEntryRowShowsItsKindDetailCarTimeAndUnits) {
  // Answers with the format itself and the first value behind it, so a recorded text shows which
  // format was chosen and with what: "B-%d/3" is the second format with 3.
  StandIn sprintf(TA_SLOT(tamain_8007bf4c), [](CPU* cpu) {
    put_str(cpu->a0(), get_str(cpu->a1()) + "/" + std::to_string(cpu->a2()));
  });
  draw(0);
  EXPECT_EQ(car_.calls().at(0)[0], 12u);
  ASSERT_GE(sprintf.calls().size(), 1u);
  // The high four bits of the detail byte pick the format and the low four the number, which is
  // shown from 1.
  EXPECT_EQ(sprintf.calls()[0][1], 0x800bd534u);  // detail 0x12: the second format
  EXPECT_EQ(sprintf.calls()[0][2], 3u);           // (0x12 & 15) + 1
  EXPECT_EQ(d.find("Morning run")->x, 24);
  EXPECT_EQ(d.find("Morning run")->colour, 0xc8c8c8u);
  EXPECT_EQ(d.find("Licence")->x, 40);
  EXPECT_EQ(d.find("Licence")->y, 68);
  EXPECT_EQ(d.find("Licence")->colour, palette_answer(7, 200));
  EXPECT_NE(d.find("B-%d/3"), nullptr);
  EXPECT_EQ(d.find("Coupe")->y, 78);
  const cardw::Text* time = d.find("1:23.");  // five characters
  ASSERT_NE(time, nullptr);
  EXPECT_EQ(time->how, 'k');
  EXPECT_EQ(time->x, 194);
  EXPECT_EQ(time->colour, palette_answer(6, 200));
  const cardw::Text* units = d.find("%d/7");
  ASSERT_NE(units, nullptr);
  // The unit text "%d/7" has 4 characters of 6 pixels, so it starts 24 before 258, and the unit
  // mark follows at 260.
  EXPECT_EQ(units->x, 160 + 98 - 6 * 4);
  EXPECT_EQ(d.find("u")->x, 260);
  // The watch mode's blue box; no outline off the cursor.
  ASSERT_EQ(d.rects.size(), 1u);
  // The box of mode 3 in numbers: blue 79 x 200 >> 7 = 123 and green 126 x 200 >> 8 = 98, with no
  // red.
  EXPECT_EQ(d.rects[0].colour, 0x02000000u | (79 * 200 >> 7 & 0xFF) << 16 | (126 * 200 >> 8) << 8);
  EXPECT_EQ(d.rects[0].y1, 87);
  EXPECT_EQ(d.modes.back(), 0x220u);
  // Without the gauge flag no unit counts.
  d.clear();
  draw(0, 0, 3, 0);
  EXPECT_EQ(d.find("u"), nullptr);
}

TEST_F(CardRowTest, TextsTooWideAreCutAndMarkedOnesThatFitAreNot) {
  // 6 pixels a character: the car name of 30 characters (180) is cut to 23
  // (138 < 140) and marked; "Coupe" fits.
  put_str(0x80100400, std::string(30, 'W'));
  draw(0);
  // The mark is added after the cut and is not measured: 23 characters make 138, and with the two
  // dots the text is 150 wide, past the limit of 140.
  EXPECT_NE(d.find(std::string(23, 'W') + ".."), nullptr);
  d.clear();
  put_str(0x80100400, "Coupe");
  draw(0);
  EXPECT_NE(d.find("Coupe"), nullptr);
  // Shortening itself: cut until narrower than the limit.
  put_str(0x80100600, "abcdef");
  // "abcdef" is 36 wide and must be narrower than the limit, so 36 cuts one character while 37
  // leaves it whole.
  guest_call(tamain_80048ac0, {0x80100600, 36});
  EXPECT_EQ(get_str(0x80100600), "abcde..");
  put_str(0x80100600, "abcdef");
  guest_call(tamain_80048ac0, {0x80100600, 37});
  EXPECT_EQ(get_str(0x80100600), "abcdef");
  put_str(0x80100600, "ab");
  // No text is narrower than 0, so the cut goes on to the empty string, ends there and leaves the
  // mark alone.
  guest_call(tamain_80048ac0, {0x80100600, 0});
  EXPECT_EQ(get_str(0x80100600), "..");
}

TEST_F(CardRowTest, LabelRowsTheCursorOutlineAndTheDimmedRows) {
  draw(2, 1, 0);  // the leave item, on the cursor, saving
  const cardw::Text* leave = d.find("Leave");
  ASSERT_NE(leave, nullptr);
  EXPECT_EQ(leave->x, 160 - 20);
  EXPECT_EQ(leave->y, 59);
  ASSERT_EQ(d.rects.size(), 2u);
  const uint32_t p = 0x80;
  EXPECT_EQ(d.rects[0].kind, 'o');
  // The cursor outline uses the settings row's pulse formula, 0x02FEFEBE at pulse 0x80. It lies
  // one pixel outside the box, from 49 to 88 around 50 to 87.
  EXPECT_EQ(d.rects[0].colour, 0x02000000u | (127 + (127 * p >> 7)) * 0x10100u | (127 + (63 * p >> 7)));
  EXPECT_EQ(d.rects[0].y0, 49);
  EXPECT_EQ(d.rects[0].y1, 88);
  EXPECT_EQ(d.rects[1].colour, 0x02000000u | (62 * 200 >> 8) << 8 | (63 * 200 >> 7 & 0xFF));
  // The warning outline; a new file dimmed when the dimming flag is set.
  d.clear();
  sb(kWarning, 1);
  draw(2, 1, 1);
  // The mask leaves the red byte out of the check; the warning shows in green and blue falling
  // from 254 to 0x2F.
  EXPECT_EQ(d.rects[0].colour & 0xFFFF00u, 0x2F2F00u);
  // Turns the leave item into a new file, so the same row can show the dimmed look: the text at
  // half brightness, 100, and the box at a quarter, 50.
  sb(lw(kFileItems) + 8 * 2 + 1, 2);
  sb(kDimming, 1);
  d.clear();
  draw(2, 0, 0);
  EXPECT_EQ(d.find("New file")->colour, 0x646464u);
  EXPECT_EQ(d.rects[0].colour, 0x02000000u | (62 * 50 >> 8) << 8 | (63 * 50 >> 7));
  // A sliding cursor row: 240 right at counter 1, no outline.
  d.clear();
  sb(kSlide, 1);
  draw(2, 1);
  EXPECT_EQ(d.find("New file")->x, 160 + 240 - 32);
  // Only the row's own box is left; the cursor outline is not drawn while the row slides.
  EXPECT_EQ(d.rects.size(), 1u);
}

TEST_F(CardRowTest, KindsPickTheirLabelsAndSecondTexts) {
  const uint32_t e = index_entry(kRecord, 0);
  put_str(0x80100500, "Harbour Loop");
  put_str(0x80100520, "GT Class");
  put_str(0x80100540, "Time Trial");
  // Kind 3 takes its label from this table by detail, here word 2. Kinds 1 and 6 take theirs from
  // the other table by kind, except that kind 1 with mode 1 reads "Arcade". Kind 5 has fixed
  // labels by detail, with 9 giving the same one as the third.
  sw(0x8009221c + 4 * 2, 0x80100520);
  sw(0x800999a8 + 4 * 6, 0x80100540);
  sw(0x800999a8 + 4 * 1, 0x80100540);
  const struct {
    uint8_t kind, detail, mode;
    const char *label, *second;
  } cases[] = {{3, 2, 0, "GT Class", "Harbour Loop"}, {5, 0, 0, "Ev0", "Event"},  {5, 1, 0, "Ev1", "Event"},
               {5, 9, 0, "Ev2", "Event"},             {1, 0, 1, "Arcade", "Harbour Loop"},
               {1, 0, 0, "Time Trial", "Harbour Loop"}, {6, 0, 0, "Time Trial", "Harbour Loop"}};
  for (const auto& c : cases) {
    d.clear();
    sb(e + kEntryKind, c.kind);
    sb(e + kEntryDetail, c.detail);
    sb(e + kEntryMode, c.mode);
    draw(0);
    EXPECT_NE(d.find(c.label), nullptr) << int(c.kind);
    ASSERT_NE(d.find(c.second), nullptr) << int(c.kind);
    // The second text is the course name, or "Event" for kind 5, and starts at the same x in each
    // case.
    EXPECT_EQ(d.find(c.second)->x, 168);
  }
}

TEST_F(CardRowTest, ACraftedKindByteCannotOverrunTheRowsBuffers) {
  // Kind 0xFF reads its label from the table's word 255: a text far longer
  // than any buffer; so is the car's.
  std::string endless(3000, 'Z');
  put_str(0x80140000, endless);
  // Word 255 is 1020 bytes into the table, where the label pointer for kind 0xFF is read.
  sw(0x800999a8 + 4 * 255, 0x80140000);
  put_str(0x80100400, endless);
  sb(index_entry(kRecord, 0) + kEntryKind, 0xFF);
  // Guard bytes above the caller's argument words, where a copy running past
  // the row's buffers would go.
  const uint32_t from = kKitSp + 64, to = 0x801fff00;
  // Filled before the drawing, so a changed byte afterwards can be laid to the row drawer.
  for (uint32_t a = from; a < to; ++a) sb(a, 0x3C);
  draw(0);
  for (const auto& t : d.texts) EXPECT_LT(t.s.size(), 64u);
  for (uint32_t a = from; a < to; ++a) ASSERT_EQ(lbu(a), 0x3Cu) << std::hex << a;
  // The long text is whole after the drawing: the row shortened a copy and did not cut the source
  // in place.
  EXPECT_EQ(get_str(0x80140000, 4000), endless);
}

class CardGaugeTest : public CardWidgetsTest {
 protected:
  void SetUp() override {
    CardWidgetsTest::SetUp();
    index({20, 30}, 145);
    // Seven units in mode 0 give items 0 and 1 for the entries, 2 for the new file and 3 for
    // leave, the cursor values the tests pass to draw().
    build(7 * 128, 0);
  }
  void draw(int cursor, uint32_t flag) {
    guest_call(tamain_80048628, {kEntry, 160, 100, 200, uint32_t(cursor), flag});
  }
  Drawing d;
};

TEST_F(CardGaugeTest, TheBarShowsTheUsedUnitsAndWhereANewSaveGoes) {
  draw(2, 1);  // the cursor on the new file
  EXPECT_EQ(d.find("7 needed")->x, 160 + 136 - 64);
  EXPECT_EQ(d.find("7 needed")->y, 100);
  EXPECT_EQ(d.find("7 needed")->colour, palette_answer(6, 100 - 25));
  // Two entries, and 145 - 50 = 95 units free.
  EXPECT_EQ(d.find("2 95/145")->x, 160 - 32);
  EXPECT_EQ(d.find("2 95/145")->y, 109);
  // used 50 of 145: 14,400 / 145 = 99; the new save 57 x 288 / 145 = 113.
  ASSERT_EQ(d.rects.size(), 4u);
  // The bar is 288 wide and begins at 16. The used part covers 99 pixels, 16 to 114, and the new
  // save the next 113 - 99 = 14, from 115 to 128. The new save is drawn first, then the used part,
  // the outline and the filling.
  EXPECT_EQ(d.rects[0].x0, 160 - 45);
  EXPECT_EQ(d.rects[0].x1, 160 - 32);
  EXPECT_EQ(d.rects[0].y0, 119);
  EXPECT_EQ(d.rects[0].y1, 120);
  EXPECT_EQ(d.rects[0].colour, 0x02000000u | 200u << 16 | 100u << 8);
  EXPECT_EQ(d.rects[1].x0, 160 - 144);
  EXPECT_EQ(d.rects[1].x1, 160 - 46);
  EXPECT_EQ(d.rects[1].colour, palette_answer(4, 200));
  EXPECT_EQ(d.rects[2].kind, 'o');
  EXPECT_EQ(d.rects[2].colour, 0x323232u);
  EXPECT_EQ(d.rects[3].colour, 0x010101u);
  EXPECT_EQ(d.rects[3].x0, 15);
  EXPECT_EQ(d.rects[3].y1, 121);
  EXPECT_EQ(d.modes, (std::vector<uint32_t>{0x220, 0x220}));
}

TEST_F(CardGaugeTest, TheCursorOnAnEntryGivesItsUnitsBackAndOnLeaveShowsNoNewSave) {
  draw(1, 1);  // entry 1 of 30 units: base 20, new save 20..27
  ASSERT_EQ(d.rects.size(), 5u);
  // Saving over entry 1 gives its 30 units back, so the new save starts at 20: 20 x 288 / 145 = 39
  // and 27 x 288 / 145 = 53, which is x 55 to 68.
  EXPECT_EQ(d.rects[0].x0, 16 + 20 * 288 / 145);
  EXPECT_EQ(d.rects[0].x1, 15 + 27 * 288 / 145);
  // The entry's own part runs from 55 to the old end of the used units at 114, in black with the
  // 0x200 draw mode, so that what would be given back looks different from what stays.
  EXPECT_EQ(d.rects[1].colour, 0x02000000u);  // the entry's own part
  EXPECT_EQ(d.rects[1].x0, 16 + 20 * 288 / 145);
  EXPECT_EQ(d.rects[1].x1, 15 + 99);
  EXPECT_EQ(d.modes, (std::vector<uint32_t>{0x220, 0x200, 0x220}));
  d.clear();
  draw(3, 1);  // the leave item
  EXPECT_EQ(d.rects.size(), 3u);
  EXPECT_EQ(d.rects[0].colour, palette_answer(4, 200));
  // Without the flag, no needed units and no new save.
  d.clear();
  draw(2, 0);
  EXPECT_EQ(d.find("7 needed"), nullptr);
  EXPECT_EQ(d.rects.size(), 3u);
  // Nothing in use: no used part.
  d.clear();
  index({}, 145);
  draw(0, 0);
  // Only the outline and the filling remain when the used width is 0.
  EXPECT_EQ(d.rects.size(), 2u);
}

TEST_F(CardGaugeTest, ATotalOfZeroTrapsAndGoesOnWithTheConsolesQuotient) {
  // Set after the fixture's build, so only the gauge meets the zero capacity. The division is
  // logged as a break and yields -1, the quotient the console's processor gives for a positive
  // number over zero.
  sh(kRecord + kIndexBody + kIndexCapacity, 0);
  const size_t log = log_size();
  draw(3, 0);
  EXPECT_GE(log_lines_since(log, "break at 80048628"), 1);
  // The quotient -1 leaves no used part; the frame is drawn.
  ASSERT_EQ(d.rects.size(), 2u);
  EXPECT_EQ(d.rects[0].kind, 'o');
}

// ---------------------------------------------------------------------------
// The recordings screens.

class CardRecordingsTest : public CardWidgetsTest {
 protected:
  void SetUp() override {
    CardWidgetsTest::SetUp();
    sb(kMenuWork, 1);
    // Results -2 leave, -1 nothing, 0 watch, 1 rename, 2 delete, 3 the
    // recordings screen, 4 leave.
    const uint32_t acts[7] = {0x8004e0e4, 0x8004e20c, 0x8004e0f4, 0x8004e120, 0x8004e174, 0x8004e1c8, 0x8004e0e4};
    // Word k serves result k - 2. Results outside -2 to 4, here 5 and -3, do not use the table and
    // lead to the screen at 0x800921b4 with effect 4.
    for (uint32_t k = 0; k < 7; ++k) sw(kActionTable + 4 * k, acts[k]);
  }
  StandIn keep_{TA_SLOT(tamain_8003a2cc)};
  StandIn enable_{TA_SLOT(tamain_80035f6c)};
  StandIn list_{TA_SLOT(tamain_8003b91c)};
  StandIn push_{TA_SLOT(tamain_800352a4)};
  StandIn watch_request_{TA_SLOT(tamain_800406bc)};
  StandIn edit_request_{TA_SLOT(tamain_80040770)};
};

TEST_F(CardRecordingsTest, TheMenuRunsTheActionOfEachResult) {
  const struct {
    int r;
    uint32_t result, effect, pushed, request;
  } cases[] = {{-2, 1, 2, 0, 0},          {-1, 0, 0, 0, 0},          {0, 3, 5, 0x800922b4, 'w'},
               {1, 3, 15, 0x800922b4, 'r'}, {2, 3, 15, 0x800922b4, 'd'}, {3, 3, 5, 0x80093c30, 'w'},
               {5, 3, 4, 0x800921b4, 0},    {-3, 3, 4, 0x800921b4, 0}};
  for (const auto& c : cases) {
    const size_t fx = effect_.calls().size(), pushes = push_.calls().size();
    const size_t watches = watch_request_.calls().size(), edits = edit_request_.calls().size();
    list_.result = uint32_t(c.r);
    EXPECT_EQ(guest_call(tamain_8004e078).v0, c.result) << c.r;
    EXPECT_EQ(effect_.calls().size(), fx + (c.effect ? 1 : 0)) << c.r;
    if (c.effect) { EXPECT_EQ(effect_.calls().back()[0], c.effect) << c.r; }
    EXPECT_EQ(push_.calls().size(), pushes + (c.pushed ? 1 : 0)) << c.r;
    if (c.pushed) { EXPECT_EQ(push_.calls().back()[0], c.pushed) << c.r; }
    EXPECT_EQ(watch_request_.calls().size(), watches + (c.request == 'w')) << c.r;
    EXPECT_EQ(edit_request_.calls().size(), edits + (c.request == 'r' || c.request == 'd')) << c.r;
    if (c.request == 'w') {
      EXPECT_EQ(watch_request_.calls().back()[0], 0x8003a2ccu);
      EXPECT_EQ(watch_request_.calls().back()[1], 0x8004e044u);
    }
    if (c.request == 'r' || c.request == 'd') {
      const auto& q = edit_request_.calls().back();
      EXPECT_EQ(q[0], 0u);
      // The numbers match the builder's list modes: 2 for renaming, 1 for deleting.
      EXPECT_EQ(q[1], c.request == 'r' ? 2u : 1u);
      EXPECT_EQ(q[8], 0x8003a2ccu);
      EXPECT_EQ(q[9], 0x8004e044u);
    }
  }
  EXPECT_EQ(list_.calls()[0][0], 0x80093694u);
  EXPECT_EQ(list_.calls()[0][1], kMenuWork + 2);
  // Called once for each of the eight cases, whatever the list answered; the next test shows that
  // it is called with the gate shut too.
  EXPECT_EQ(keep_.calls().size(), 8u);
}

TEST_F(CardRecordingsTest, NeitherInputActsWhileTheGateIsShut) {
  sb(kMenuWork, 0);
  EXPECT_EQ(guest_call(tamain_8004e078).v0, 0u);
  EXPECT_EQ(guest_call(tamain_8004e424).v0, 0u);
  EXPECT_EQ(keep_.calls().size(), 2u);
  EXPECT_TRUE(list_.calls().empty());
  EXPECT_TRUE(enable_.calls().empty());
}

class CardRecordingsListTest : public CardRecordingsTest {
 protected:
  void SetUp() override {
    CardRecordingsTest::SetUp();
    // Entry 0 of 3 units chained 5 -> 2 -> 9; entry 1 of 1 unit (unit 0).
    index({3, 1}, 145, kImage);
    sh(index_entry(kImage, 0) + kEntryFirst, 5);
    sh(index_link(kImage, 5), 2);
    sh(index_link(kImage, 2), 9);
    sh(index_link(kImage, 9), 0xFFFF);
    sh(index_entry(kImage, 1) + kEntryFirst, 0);
    sh(index_link(kImage, 0), 0xFFFF);
    // The high half of each byte names its unit, so unit 5 begins with 0x50 and the gathered data
    // shows where it came from. Sixteen units are the most this pattern can tell apart.
    for (uint32_t u = 0; u < 16; ++u)
      for (uint32_t i = 0; i < 128; ++i) sb(kImage + 6016 + 128 * u + i, u * 16 + (i & 15));
    guest_call(tamain_8004e6c0);
  }
  uint32_t check_of(uint32_t at, uint32_t n) { return guest_call(tamain_8007aa0c, {at, n}).v0; }
  StandIn mode3_{TA_SLOT(tamain_80049f9c)};
  StandIn unpack_{TA_SLOT(tamain_8002cbf4)};
};

TEST_F(CardRecordingsListTest, AGoodEntryIsGatheredCheckedUnpackedAndOpened) {
  EXPECT_EQ(values(), (std::vector<uint32_t>{0, 0, 4}));
  // The check value of the units 5, 2 and 9 in chain order.
  std::vector<uint8_t> chain;
  for (uint32_t u : {5u, 2u, 9u})
    for (uint32_t i = 0; i < 128; ++i) chain.push_back(uint8_t(u * 16 + (i & 15)));
  put_bytes(0x80150000, chain.data(), chain.size());
  // The guest's own check routine works out the value over a copy of the three units laid end to
  // end, 3 x 128 = 384 bytes, so the entry agrees with its data.
  sw(index_entry(kImage, 0) + kEntryCheck, check_of(0x80150000, 384));
  mode3_.result = 0;
  EXPECT_EQ(guest_call(tamain_8004e424).v0, 3u);
  EXPECT_EQ(get_bytes(kBuffer, 384), chain);
  ASSERT_EQ(unpack_.calls().size(), 1u);
  EXPECT_EQ(unpack_.calls()[0][0], kBuffer);
  EXPECT_EQ(unpack_.calls()[0][1], 384u);
  EXPECT_EQ(push_.calls().back()[0], 0x80092f98u);
  EXPECT_EQ(effects(), std::vector<uint32_t>{5});
  EXPECT_EQ(mode3_.calls()[0][0], kMenuWork + 2);
}

TEST_F(CardRecordingsListTest, ABadCheckKeepsTheListAndTheChoiceOpen) {
  sw(index_entry(kImage, 1) + kEntryCheck, 0x12345678);
  mode3_.result = 1;
  EXPECT_EQ(guest_call(tamain_8004e424).v0, 0u);
  EXPECT_TRUE(unpack_.calls().empty());
  EXPECT_TRUE(push_.calls().empty());
  // The bad entry is reported through the note routine; the answer 0 keeps the list open for
  // another choice.
  EXPECT_EQ(note_.calls().back()[0], 0x8008def8u);
  // Back, leave and nothing.
  const struct {
    uint32_t r, result, effect;
  } cases[] = {{kListBack, 1, 2}, {64, 1, 4}, {kListNothing, 0, 0}};
  // Back and leave both answer 1 and differ in their effect, 2 against 4; nothing answers 0 with
  // no effect at all.
  for (const auto& c : cases) {
    effect_.calls();
    const size_t fx = effect_.calls().size();
    mode3_.result = c.r;
    EXPECT_EQ(guest_call(tamain_8004e424).v0, c.result);
    if (c.effect) EXPECT_EQ(effect_.calls().back()[0], c.effect);
    else EXPECT_EQ(effect_.calls().size(), fx);
  }
}

TEST_F(CardRecordingsListTest, ACyclicChainStopsAtTheWorkBuffersEnd) {
  sh(index_link(kImage, 9), 5);  // 5 -> 2 -> 9 -> 5 ...
  sw(index_entry(kImage, 0) + kEntryCheck, 0);
  // The work buffer runs from 0x801d300c to here: 0x1F000 bytes, or 992 units of 128. The 256
  // bytes beyond it are saved to show that the endless chain stops at the end.
  const uint32_t after = 0x801f200c;
  std::vector<uint8_t> work = get_bytes(after, 256);
  mode3_.result = 0;
  EXPECT_EQ(guest_call(tamain_8004e424).v0, 0u);
  EXPECT_TRUE(unpack_.calls().empty());
  EXPECT_EQ(get_bytes(after, 256), work);
  // The last unit gathered (the 992nd, unit 2 after 330 rounds and 5) filled the buffer's end.
  EXPECT_EQ(lbu(after - 128), 2u * 16);
}

TEST_F(CardRecordingsTest, TheMenuAndListDrawWithTheBackdrop) {
  Drawing d;
  StandIn menu(TA_SLOT(tamain_8003b9f8));
  StandIn files(TA_SLOT(tamain_80049624));
  StandIn sprite(TA_SLOT(tamain_8007069c));
  StandIn grey(TA_SLOT(tamain_80035420), 0x00646464);
  sb(0x80093694 + kGenRows, 4);
  sb(0x80093694 + kGenRowHeight, 16);
  sb(0x80093694 + kGenRowGap, 4);
  sb(0x80093694 + kGenCursor, 1);
  put_str(0x80100700, "Watch a run");
  sw(0x80093658 + 4, 0x80100700);
  sw(0x800c00ac, 0x12abcdef);
  guest_call(tamain_8004e224, {kEntry, 10, 20, 9, 200});
  EXPECT_EQ(menu.calls()[0].ra, 0x8004e294u);
  EXPECT_EQ(menu.calls()[0][2], 86u);
  EXPECT_EQ(menu.calls()[0][3], uint32_t(20 + 120 - 76 / 2));
  // Four rows of 16 with three gaps of 4 make 76, and half of that is taken off the middle of the
  // 240-line screen.
  EXPECT_EQ(d.find("Watch a run")->x, 170 - 44);
  EXPECT_EQ(d.find("Watch a run")->y, 228);
  EXPECT_EQ(lw(0x800c00ac), 0x64646464u);
  // A texture coordinate has 8 bits, so one sprite covers at most 256 pixels; the 320-wide
  // backdrop takes a second one of 64 at x 10 + 256 = 266.
  ASSERT_EQ(sprite.calls().size(), 2u);
  EXPECT_EQ(sprite.calls()[0][0], kEntry + 8000);
  EXPECT_EQ(sprite.calls()[0][1], 20u << 16 | 10);
  EXPECT_EQ(sprite.calls()[0][2], 0x3ff00000u);
  EXPECT_EQ(sprite.calls()[0][3], 240u << 16 | 256);
  EXPECT_EQ(sprite.calls()[0][4], 0x01646464u);
  EXPECT_EQ(sprite.calls()[1][1], 20u << 16 | 266);
  EXPECT_EQ(sprite.calls()[1][3], 240u << 16 | 64);
  // One draw mode for each sprite. The second texture page lies two page columns on, since 256
  // pixels of 8 bits fill two columns of 64 halfwords.
  EXPECT_EQ(d.modes, (std::vector<uint32_t>{0x2ac, 0x2ae}));
  guest_call(tamain_8004e644, {kEntry, 10, 20, 9, 200});
  ASSERT_EQ(files.calls().size(), 1u);
  EXPECT_EQ(files.calls()[0].ra, 0x8004e680u);
  EXPECT_EQ(files.calls()[0][3], 9u);
  EXPECT_EQ(files.calls()[0][4], 200u);
  EXPECT_EQ(files.calls()[0][5], 3u);
  EXPECT_EQ(files.calls()[0][6], 0u);
  EXPECT_EQ(sprite.calls().size(), 4u);
  // The backdrop in its own colours.
  guest_call(tamain_8004e368, {kEntry, 0xFFFF0000u | 65535u, 4, 0x110, 0x22, 0x33});
  // Each colour argument keeps its low byte: 0x110 becomes 0x10 in red, below 0x22 in green and
  // 0x33 in blue.
  EXPECT_EQ(sprite.calls()[4][4], 0x01332210u);
  // An x of -1 is cut to 0xFFFF before it is joined with y, so the upper half still reads 4.
  EXPECT_EQ(sprite.calls()[4][1], 4u << 16 | 0xFFFF);
}

// ---------------------------------------------------------------------------
// The hooked entries.

TEST_F(CardWidgetsTest, EachStubRunsItsHookOnlyOutsideThePreservationModes) {
  Drawing d;
  // Reports no visible rows, so the list itself draws none and the row drawn afterwards is clearly
  // outside it.
  StandIn menu(TA_SLOT(tamain_8003b9f8), [](CPU* cpu) { sb(arg<7>(cpu) + kRowsIndex, kRowsEnd); });
  StandIn gauge(TA_SLOT(tamain_80048628));
  index({1}, 145);
  build(0, 3);
  sb(kChoice + kChoiceCounter, 0);
  for (uint32_t mode : {0u, 1u, 2u}) {
    g_original_game = mode;
    // Clears what mode 0 captured, which modes 1 and 2 would otherwise appear to have captured
    // themselves.
    ta_screens_reset();
    d.clear();
    guest_call(tamain_80046b84, {kEntry, kChoice, 160, 100, 200, 0, 0, 0});
    guest_call(tamain_80049624, {kEntry, 0, 0, 0, 200, 3, 0});
    guest_call(tamain_80048b5c, {kEntry, 160, 50, 200, 1, 0, 3, 0});
    // The hooks' captures: the choice's side, the list's stamp; a row drawn
    // outside the list is no row of it.
    EXPECT_EQ(g_card_pending.cursor, mode == 0 ? int32_t(int8_t(lbu(kChoice + kChoiceSide))) : -1) << mode;
    EXPECT_EQ(g_files_seen, mode == 0 ? ta_now() : kNever) << mode;
    EXPECT_EQ(g_files_pending.row_count, 0) << mode;
    // The bodies ran every time: the choice's boxes and the row's.
    EXPECT_EQ(d.rects.size(), 5u) << mode;
  }
}

}  // namespace

namespace {

// The arcade executable's copies on its own cells: the watch input clears
// its spare flag too, and the race executable's cells stay as they were.
TEST_F(CardWidgetsTest, TheArcadeCopiesWorkOnTheArcadeCells) {
  make_resident(taos_sig);
  StandIn list(TA_SLOT(taos_80022af0), 1);
  StandIn shifted(TA_SLOT(taos_80014764));
  StandIn width(TA_SLOT(taos_800148a0), 40);
  const uint32_t items = 0x80104000;
  sw(0x800763cc, items);
  sb(items + 8 + 1, 3);
  for (uint32_t a = 0x800763d5; a <= 0x800763d7; ++a) sb(a, 1);
  sb(0x800763d8, 0);
  // A marker in the race executable's edit cell; a write that went to the wrong set of cells would
  // replace it.
  sb(kEdit, 0x77);
  EXPECT_EQ(guest_call(taos_80022738, {kPad}).v0, 64u);
  EXPECT_EQ(list.calls().at(0)[0], 0x8004e918u);
  // The three bytes set to 1 above are cleared and the fourth, the dimming flag, is raised.
  EXPECT_EQ(lbu(0x800763d5) | lbu(0x800763d6) | lbu(0x800763d7), 0u);
  EXPECT_EQ(lbu(0x800763d8), 1u);
  EXPECT_EQ(lbu(kEdit), 0x77u);
  // The help line from the arcade's table, column 1 while editing.
  put_str(0x80104100, "help");
  // The table has 20 bytes to a value and 4 to a column, so this is value 3, column 1, matching
  // item 1 with the edit flag on.
  sw(0x8004e928 + 20 * 3 + 4, 0x80104100);
  sb(0x800763d5, 1);
  guest_call(taos_80021998, {kEntry, 160, 200, 1, 0});
  ASSERT_EQ(shifted.calls().size(), 1u);
  EXPECT_EQ(shifted.calls()[0][3], 0x80104100u);
  EXPECT_EQ(shifted.calls()[0][1], 140u);
}

}  // namespace
