// taos's memory-card screens on synthetic data (plausible, not the disc's):
// the start-up card check and the start menu, the small card routines, the
// settings-slot lists, the card dialog, the recordings list and its screen,
// the launch screen and the second-branch menu. Card calls and drawing
// routines stand in; the tables of case addresses are planted in a
// plausible order and said so where they are.
#include "card_screens_taos_test.routines.h"
#include "game/common/cards/card_code.h"
#include "game/common/cards/card_index.h"
#include "game/common/cards/card_title.h"
#include "game/common/cards/card_work.h"
#include "game/common/menus/gen_menu.h"
#include "game/common/menus/menu_work.h"
#include "game/common/cards/settings_file.h"
#include "tests/game/common/sdk/gpu/gpu_kit.h"
#include "tests/game/taos/taos_kit.h"
#include "tests/game/common/text/time_text_kit.h"

#include <optional>
#include <string>
#include <vector>

namespace {

// The card work lies directly behind the card buffer: 0x8018902c + 0x1F000 = 0x801a802c, and
// 0x1F000 bytes are 992 units of 128. A copy into the buffer that ran past unit 991 would
// overwrite the request's own cells, which is what BadRecordingsStayInsideTheCardBuffer watches
// for.
constexpr uint32_t kWork = 0x801a802c;
constexpr uint32_t kBuffer = 0x8018902c;
constexpr uint32_t kMw = kTaosMenuWork;
constexpr uint32_t kEntry = 0x80120000;  // an ordering-table entry

// The check's cells.
constexpr uint32_t kWait = 0x80076090, kCode = 0x80076091, kState = 0x80076092, kShown = 0x80076093;
constexpr uint32_t kStartChoice = 0x8004dad8, kStartArg = 0x8004dad9;
constexpr uint32_t kHandoverMode = 0x8007ac50 + 61;
constexpr uint32_t kCareer = 0x8007ac90;

// Takes argument n of each recorded call, in call order. Comparing the result with a full list
// pins the number of calls as well as their values, since an extra or a missing call changes the
// length.
std::vector<uint32_t> column(const StandIn& s, size_t n) {
  std::vector<uint32_t> v;
  for (const auto& c : s.calls()) v.push_back(c[n]);
  return v;
}

class CardScreensTaosTest : public TaosLibTest {
 protected:
  // Points the current-menu cell at taos's menu work and marks its input as live. The screens
  // tested here hold back their step on a frame without live input, so a test of that case clears
  // the byte itself. Derived fixtures call this before they plant their own cells.
  void SetUp() override {
    TaosLibTest::SetUp();
    sw(kCurrentMenuWork, kMw);
    sb(kMw + kMenuInputLive, 1);
  }
};

// Each request taos sets up leaves a kind short of the settings file's (2):
// the recordings index's watch and save (1) and the start-up check's save
// file (0). Only a settings request builds the settings lists (whose slot
// check is pending in taos) or shows a settings title (not known in taos),
// so taos never reaches them.
TEST_F(CardScreensTaosTest, NoRequestOfTaosIsASettingsRequest) {
  // The start-up check's set-up calls this routine for the title frame. Replacing it keeps the
  // icon and title work out of a test that looks at the kind byte alone.
  StandIn frame(TA_SLOT(taos_80014c74));
  // The byte is filled with 0x5A before the request runs. That value is none of the kinds compared
  // below, so a request that left the byte unwritten would fail instead of passing on what an
  // earlier request stored.
  const auto kind_after = [](auto request) {
    sb(kWork + kCardWorkKind, 0x5A);
    request();
    return lbu(kWork + kCardWorkKind);
  };
  // The requests share the one kind byte, so each kind has to be read before the next request
  // runs. A braced list is evaluated from left to right, and kind_after returns the byte by value,
  // so the three results do not overwrite one another.
  const struct {
    const char* name;
    uint32_t kind, want;
  } requests[] = {
      {"watch", kind_after([] { guest_call(taos_800178c0, {0x80001000, 0x80001100}); }), 1},
      {"save", kind_after([] { guest_call(taos_80017974, {4096, 1, 3, 2, 1, 0, 0, 83456, 0x80001000, 0x80001100}); }), 1},
      {"start-up check", kind_after([] { guest_call(taos_80011ed4); }), 0},
  };
  for (const auto& r : requests) {
    EXPECT_EQ(r.kind, r.want) << r.name;
    EXPECT_NE(r.kind, uint32_t(kCardKindSettings)) << r.name;
  }
  EXPECT_EQ(kTaosCardCode.title_settings_load, 0u);
  EXPECT_EQ(kTaosCardCode.title_settings_save, 0u);
  EXPECT_EQ(kTaosCardCode.title_settings_delete, 0u);
}

// ---------------------------------------------------------------------------
// The start-up card check.

class CardCheckTest : public CardScreensTaosTest {
 protected:
  // The card as the test sets it: the status each poll leaves, the files
  // the directory lists (name, size), whether a read succeeds and whether
  // the record checks.
  int status = 1;
  std::vector<std::pair<std::string, uint32_t>> files;
  uint32_t read_ok = 1, record_ok = 1;
  // The replacements below are installed when the fixture is built, and their lambdas read the
  // fields above at the time of the call. A test can therefore change the status, the files or a
  // result between two runs without installing anything again.
  StandIn select_{TA_SLOT(taos_8003ae88)};
  StandIn status_check_{TA_SLOT(taos_8003b0f4)};
  StandIn poll_{TA_SLOT(taos_80011b58), [this](CPU*) { sb(kWork + 1191, uint32_t(status)); }};
  // Writes the directory the way the check reads it: entries of 40 bytes, the name at the start
  // and the size in bytes at +24, with the number of entries returned in v0. The second file's
  // size, for example, lands at a0 + 64.
  StandIn list_{TA_SLOT(taos_8003b454), [this](CPU* cpu) {
                  for (size_t i = 0; i < files.size(); ++i) {
                    put_str(cpu->a0() + 40 * uint32_t(i), files[i].first);
                    sw(cpu->a0() + 40 * uint32_t(i) + 24, files[i].second);
                  }
                  cpu->v0() = uint32_t(files.size());
                }};
  StandIn clear_{TA_SLOT(taos_80014c44)};
  StandIn read_{TA_SLOT(taos_8003b4c4), [this](CPU* cpu) { cpu->v0() = read_ok; }};
  StandIn verify_{TA_SLOT(taos_80010ccc), [this](CPU* cpu) { cpu->v0() = record_ok; }};
  StandIn volumes_{TA_SLOT(taos_8001017c)};
  StandIn frame_{TA_SLOT(taos_80014c74)};
  StandIn print_note_{TA_SLOT(taos_8004b328)};
  StandIn push_{TA_SLOT(taos_80013c00)};

  void SetUp() override {
    CardScreensTaosTest::SetUp();
    // This is the name the check looks for in the directory, and the set-up puts its address in
    // the request at +12. It must be in place before the first step, or no listed file could
    // match.
    put_str(0x8004b62c, "BESLUS-00000TORVI");
  }
  // Codes of n check steps.
  std::vector<uint32_t> steps(int n) {
    // One call is one frame of the check, and its v0 is the code to show. The calls carry on from
    // the state the previous ones left, so a fresh run needs the preparation, taos_80011ed4,
    // first.
    std::vector<uint32_t> v;
    for (int i = 0; i < n; ++i) v.push_back(guest_call(taos_80011bb0).v0);
    return v;
  }
};

TEST_F(CardCheckTest, PreparationAsksForTheSaveFileLoad) {
  // The cells start with values other than the expected ones, so that the zeros below show the
  // preparation cleared them. A wait or state left from an earlier run would make the check resume
  // in the middle. The 5 at +4 is the block count asked for until the directory gives the file's
  // real size.
  sw(0x8007aadc, 0x80017c1c);
  sb(kState, 3);
  sb(kWait, 9);
  EXPECT_EQ(guest_call(taos_80011ed4).v0, 0u);
  EXPECT_EQ(lw(kWork), kBuffer);
  EXPECT_EQ(lw(kWork + 4), 5u);
  EXPECT_EQ(lbu(kWork + 8), 0u);
  EXPECT_EQ(lbu(kWork + 9), 1u);
  EXPECT_EQ(lw(kWork + 12), 0x8004b62cu);
  EXPECT_EQ(lbu(kState), 0u);
  EXPECT_EQ(lbu(kWait), 0u);
  EXPECT_EQ(lw(0x8007aadc), 0u);
  EXPECT_EQ(frame_.calls().size(), 1u);
}

TEST_F(CardCheckTest, NoFilesEndsAtOnceWithDone) {
  guest_call(taos_80011ed4);
  // The first step starts the check and shows code 1. The second finds nothing in the directory
  // and gives 4, done, without the 60-frame message that a loaded file or an error brings. Further
  // steps stay on 4, so calling the finished check again does no harm to its result.
  EXPECT_EQ(steps(3), (std::vector<uint32_t>{1, 4, 4}));
  EXPECT_EQ(lh(kWork + 704), 0);
  EXPECT_EQ(select_.calls().at(0)[0], 0u);
  EXPECT_EQ(read_.calls().size(), 0u);
  // a card without the game's file ends the same way
  files = {{"BESLUS-00000OTHER", 8192}};
  guest_call(taos_80011ed4);
  EXPECT_EQ(steps(2), (std::vector<uint32_t>{1, 4}));
}

TEST_F(CardCheckTest, TheBlockCountRoundsTheSizeUp) {
  // (40,960 + 8,191) / 8,192 = 5.99 -> 5; (40,961 + 8,191) / 8,192 = 6.0 -> 6
  for (auto [size, blocks] : {std::pair{40960u, 5u}, {40961u, 6u}, {8192u, 1u}}) {
    // The wanted file comes second, after one with another name and size, so a check that took the
    // first entry would get the block count from the 100-byte file and fail.
    files = {{"OTHER", 100}, {"BESLUS-00000TORVI", size}};
    guest_call(taos_80011ed4);
    EXPECT_EQ(steps(2), (std::vector<uint32_t>{1, 2})) << size;
    EXPECT_EQ(lw(kWork + 4), blocks) << size;
    EXPECT_EQ(lbu(kState), 2u);
  }
}

TEST_F(CardCheckTest, ASaveIsReadVerifiedAndItsVolumesApplied) {
  files = {{"BESLUS-00000TORVI", 40960}};
  sw(kWork + 4, 0);
  guest_call(taos_80011ed4);
  // start, found, two frames of "found", loaded, 60 frames of "loaded", done
  std::vector<uint32_t> want = {1, 2, 2, 2, 3};
  want.insert(want.end(), 60, 3);
  want.push_back(4);
  EXPECT_EQ(steps(int(want.size())), want);
  ASSERT_EQ(read_.calls().size(), 1u);
  EXPECT_EQ(read_.calls()[0][0], 0u);
  EXPECT_EQ(read_.calls()[0][1], 0x8004b62cu);
  EXPECT_EQ(read_.calls()[0][2], kBuffer);
  EXPECT_EQ(read_.calls()[0][3], 5u);
  // The record to verify starts 512 bytes into the buffer. The first 512 bytes belong to the title
  // frame, whose icon data is written from +96 for 416 bytes and so ends exactly there.
  EXPECT_EQ(verify_.calls().at(0)[0], kBuffer + 512);
  EXPECT_EQ(clear_.calls().size(), 1u);
  EXPECT_EQ(volumes_.calls().size(), 1u);
}

TEST_F(CardCheckTest, CardErrorsShowTheCheckingMessageForSixtyFrames) {
  // An error gives code 1, the same as checking, so the screen shows no separate error text. The
  // run is 2 + 60 + 1 = 63 frames, after which the check reports done and the start-up can go on
  // without a card.
  for (int error : {2, 3, 5}) {
    status = error;
    guest_call(taos_80011ed4);
    std::vector<uint32_t> want = {1, 1};  // start, then the error's finish
    want.insert(want.end(), 60, 1);
    want.push_back(4);
    EXPECT_EQ(steps(int(want.size())), want) << error;
  }
  // busy and statuses the check does not know keep it checking
  for (int other : {0, -1, 4, 6}) {
    status = other;
    guest_call(taos_80011ed4);
    EXPECT_EQ(steps(4), (std::vector<uint32_t>{1, 1, 1, 1})) << other;
    EXPECT_EQ(lbu(kState), 1u);
  }
}

TEST_F(CardCheckTest, AMismatchShowsTheFailureAndLeavesTheRecord) {
  files = {{"BESLUS-00000TORVI", 40960}};
  record_ok = 0;
  // A marker in the live record. The file is read into the card buffer and verified there, so a
  // mismatch must leave this word as it was; applying the data before verifying it would change
  // the marker.
  sw(kCareer, 0x12345678);
  guest_call(taos_80011ed4);
  std::vector<uint32_t> want = {1, 2, 2, 2, 5};
  want.insert(want.end(), 60, 5);
  want.push_back(4);
  EXPECT_EQ(steps(int(want.size())), want);
  EXPECT_EQ(volumes_.calls().size(), 0u);
  EXPECT_EQ(lw(kCareer), 0x12345678u);
  // a failed read fails the same way, without a verification
  record_ok = 1;
  read_ok = 0;
  guest_call(taos_80011ed4);
  // The fifth step is the one after the read, and it shows the failure, 5. The recorded calls add
  // up over both runs of this test, so the single verification counted next is the one from the
  // first run.
  EXPECT_EQ(steps(5).back(), 5u);
  EXPECT_EQ(verify_.calls().size(), 1u);
}

TEST_F(CardCheckTest, TheScreenPushesTheCloseOrTheStartMenuWhenDone) {
  // Opens the screen, which then runs one check step a frame. The fixture lists no files, so the
  // first frame shows code 1 and the second reaches 4. The later calls find the check already
  // finished, and each of them pushes again, which lets the test try several arguments on one run.
  guest_call(taos_80012164);
  EXPECT_EQ(guest_call(taos_80011f4c).v0, 0u);
  EXPECT_EQ(lbu(kShown), 1u);
  // argument 0: the start menu, on the mode byte, or on 1 when it is 0
  sb(kStartArg, 0);
  // The byte becomes the start menu's first choice: 3 gives choice 3, while 0 gives 1. The menu's
  // choices run from 1 to 5, so a 0 passed straight through would start it on a row that does not
  // exist.
  sb(kHandoverMode, 3);
  EXPECT_EQ(guest_call(taos_80011f4c).v0, 3u);
  EXPECT_EQ(lbu(kShown), 4u);
  EXPECT_EQ(push_.calls().back()[0], 0x8004db10u);
  EXPECT_EQ(lbu(kStartChoice), 3u);
  sb(kHandoverMode, 0);
  EXPECT_EQ(guest_call(taos_80011f4c).v0, 3u);
  EXPECT_EQ(lbu(kStartChoice), 1u);
  sb(kStartArg, 1);
  EXPECT_EQ(guest_call(taos_80011f4c).v0, 3u);
  EXPECT_EQ(push_.calls().back()[0], 0x8004ddfcu);
  // no check step without live input
  sb(kMw + kMenuInputLive, 0);
  const size_t polls = list_.calls().size();
  EXPECT_EQ(guest_call(taos_80011f4c).v0, 0u);
  EXPECT_EQ(list_.calls().size(), polls);
}

TEST_F(CardCheckTest, TheMessageLinesFollowTheCode) {
  StandIn colour(TA_SLOT(taos_80013cbc), 0x00112233);
  StandIn set_colour(TA_SLOT(taos_8002b568));
  StandIn size(TA_SLOT(taos_8002b484));
  StandIn command(TA_SLOT(taos_8002b554));
  StandIn width(TA_SLOT(taos_8002b5f4), 40);
  StandIn text(TA_SLOT(taos_8002b704));
  // Corners are packed with y in the upper half and x in the lower. With the offset (5, 7) the
  // rectangle runs from (5, 7) to (5 + 319, 7 + 239) = (324, 246), so it covers 320 by 240 pixels
  // and moves with the screen.
  StandIn rect(TA_SLOT(taos_8002a074), [](CPU* cpu) {
    EXPECT_EQ(lw(cpu->a1()), (uint32_t(7) << 16) | 5u);
    EXPECT_EQ(lw(cpu->a1() + 4), (uint32_t(246) << 16) | 324u);
  });
  const struct { uint32_t code, second; } cases[] = {
      {1, 0x8007702c + 143}, {2, 0x8007702c + 910}, {3, 0x8007702c + 933}, {5, 0x8007702c + 754}};
  for (const auto& c : cases) {
    sb(kShown, c.code);
    guest_call(taos_80011ffc, {kEntry, 5, 7, 0, 200});
    ASSERT_EQ(text.calls().size(), 2u);
    // The text goes 32 bytes, or eight ordering-table entries of four bytes, before the entry
    // handed in. The first line is the same for each code; the code selects the second one.
    EXPECT_EQ(text.calls()[0][0], kEntry - 32);
    EXPECT_EQ(text.calls()[0][3], 0x8007702cu);
    EXPECT_EQ(text.calls()[1][3], c.second);
    // centred on 160 + 5: 165 - 20; lines at 110 + 7 and 134 + 7
    EXPECT_EQ(text.calls()[0][1], 145u);
    EXPECT_EQ(text.calls()[0][2], 117u);
    EXPECT_EQ(text.calls()[1][2], 141u);
    EXPECT_EQ(colour.calls().back()[0], 6u);
    // The colour is fetched at level 100, half of the 200 passed in.
    EXPECT_EQ(colour.calls().back()[1], 100u);
    EXPECT_EQ(rect.calls().back()[2], 0u);
    // The recorded calls are emptied so that indices 0 and 1 mean this code's two lines on the
    // next turn. calls() hands out a const reference, which is why the cast is needed.
    const_cast<std::vector<StandIn::Call>&>(text.calls()).clear();
  }
  // Code 4 is the finished check. Both lines then take one and the same text, in place of the
  // "checking" heading that the other codes keep.
  sb(kShown, 4);
  guest_call(taos_80011ffc, {kEntry, 5, 7, 0, 200});
  EXPECT_EQ(column(text, 3), (std::vector<uint32_t>{0x8004b4b4, 0x8004b4b4}));
}

// ---------------------------------------------------------------------------
// The start menu.

class StartMenuTest : public CardScreensTaosTest {
 protected:
  StandIn keep_{TA_SLOT(taos_80017c1c)};
  StandIn fx_{TA_SLOT(taos_8001409c)};
  StandIn push_{TA_SLOT(taos_80013c00)};
  // Plants the two button words the menu reads, the newly pressed buttons at +4 and the repeating
  // ones at +8, and runs one step. Both words are written each time, so a button from an earlier
  // call does not linger. In these tests 0x0010 moves up, 0x0040 down and 0x4000 confirms.
  uint32_t press(uint32_t fresh, uint32_t repeat = 0) {
    sh(kMw + kMenuPad1 + 4, fresh);
    sh(kMw + kMenuPad1 + 8, repeat);
    return guest_call(taos_80012190).v0;
  }
};

TEST_F(StartMenuTest, TheChoiceWrapsBothWays) {
  // The choice runs from 1 to 5 with no 0: up from 1 gives 5 and down from 5 gives 1. Each move
  // plays sound 0. The routine behind keep_ is called on each of the three steps, whether or not
  // the choice wrapped.
  sb(kStartChoice, 1);
  EXPECT_EQ(press(0x0010), 0u);
  EXPECT_EQ(lbu(kStartChoice), 5u);
  EXPECT_EQ(press(0, 0x0040), 0u);  // a held direction repeats
  EXPECT_EQ(lbu(kStartChoice), 1u);
  sb(kStartChoice, 5);
  press(0x0040);
  EXPECT_EQ(lbu(kStartChoice), 1u);
  EXPECT_EQ(column(fx_, 0), (std::vector<uint32_t>{0, 0, 0}));
  EXPECT_EQ(keep_.calls().size(), 3u);
}

TEST_F(StartMenuTest, UpAndDownTogetherKeepTheChoiceWithTwoSounds) {
  // Both directions are applied in the same step rather than one shutting out the other. From 1
  // the choice passes through a neighbour, 5 or 2, and comes back to 1. The two sounds are the
  // visible sign that both moves took place; the ends 1 and 5 are included because they wrap.
  for (uint32_t c : {1u, 3u, 5u}) {
    sb(kStartChoice, c);
    const size_t before = fx_.calls().size();
    EXPECT_EQ(press(0x0050), 0u);
    EXPECT_EQ(lbu(kStartChoice), c);
    EXPECT_EQ(fx_.calls().size(), before + 2);
  }
}

TEST_F(StartMenuTest, ConfirmComesFirst) {
  sb(kStartChoice, 2);
  // 0x4050 is confirm together with up and down. The choice stays 2 and the one sound is 4, so the
  // confirm returns before the directions are looked at. Otherwise a player holding a direction
  // could start a row other than the highlighted one.
  EXPECT_EQ(press(0x4050), 3u);
  EXPECT_EQ(lbu(kStartChoice), 2u);
  EXPECT_EQ(column(fx_, 0), (std::vector<uint32_t>{4}));
  EXPECT_EQ(push_.calls().at(0)[0], 0x8004ddfcu);
  sb(kMw + kMenuInputLive, 0);
  EXPECT_EQ(press(0x4000), 0u);
  EXPECT_EQ(push_.calls().size(), 1u);
}

TEST_F(StartMenuTest, TheHighlightBoxSitsOnTheChoice) {
  StandIn music(TA_SLOT(taos_80017b94));
  EXPECT_EQ(guest_call(taos_800123b4).v0, 0u);
  // Each table word holds a corner with y above x, indexed directly by the choice. As choices
  // start at 1, entry 0 is not used for a row. Choice 2 gives (80, 60), and with the offset (3, 4)
  // the box starts at (81, 62).
  EXPECT_EQ(music.calls().at(0)[0], 6u);
  // a plausible highlight table: choice c at (40 c, 30 c)
  for (uint32_t c = 0; c <= 5; ++c) sw(0x8004dadc + 4 * c, ((30 * c) << 16) | (40 * c));
  sb(kStartChoice, 2);
  StandIn rect(TA_SLOT(taos_8002a074), [](CPU* cpu) {
    // (80 - 2 + 3, 60 - 2 + 4) to (80 + 105 + 3, 60 + 24 + 4)
    EXPECT_EQ(lw(cpu->a1()), (62u << 16) | 81u);
    EXPECT_EQ(lw(cpu->a1() + 4), (88u << 16) | 188u);
  });
  StandIn mode(TA_SLOT(taos_8002a030));
  StandIn backdrop(TA_SLOT(taos_80018080));
  guest_call(taos_80012298, {kEntry, 3, 4, 0, 200});
  ASSERT_EQ(rect.calls().size(), 1u);
  EXPECT_EQ(rect.calls()[0][0], kEntry - 32);
  // 200 / 8 = 25, 200 / 4 = 50
  EXPECT_EQ(rect.calls()[0][2], 0x02000000u | 25u | 50u << 8 | 25u << 16);
  EXPECT_EQ(mode.calls().at(0)[0], kEntry);
  EXPECT_EQ(mode.calls().at(0)[1], 0x220u);
  EXPECT_EQ(backdrop.calls().at(0)[0], kEntry - 32);
  EXPECT_EQ(backdrop.calls().at(0)[3], 100u);
  EXPECT_EQ(backdrop.calls().at(0)[5], 100u);
}

// ---------------------------------------------------------------------------
// Small routines.

TEST_F(CardScreensTaosTest, TheSlotCopyKeepsToTheNameField) {
  const uint32_t record = 0x80110000;
  // The area is filled with 0xAA so that each byte the copy touches can be told from the rest.
  // Slot 1 lies at 520 + 52, and the 40-letter name is longer than the field: 31 letters and the
  // closing zero make exactly 32 bytes.
  for (uint32_t i = 0; i < 200; ++i) sb(record + 520 + 52 + i, 0xAA);
  put_str(0x80118000, std::string(40, 'N'));
  const uint32_t v0 = guest_call(taos_80013564, {record, 1, 0x80118000}).v0;
  EXPECT_EQ(v0, record + 520 + 52);
  EXPECT_EQ(get_str(record + 520 + 52), std::string(31, 'N'));
  // the name field ends at +32: the first unit and all after it unchanged
  for (uint32_t i = 32; i < 200; ++i) ASSERT_EQ(lbu(record + 520 + 52 + i), 0xAAu) << i;
  // the swapped copy (string, then slot) and a short name
  put_str(0x80118000, "RACE");
  guest_call(taos_80013aa8, {record, 0x80118000, 1});
  EXPECT_EQ(get_str(record + 520 + 52), "RACE");
  // "RACE" and its closing zero take bytes 0 to 4. Byte 5 still holds an N of the long name, so
  // the copy stops at the end of the string and does not clear the rest of the field. Code that
  // compares or saves whole fields has to allow for such leftovers.
  EXPECT_EQ(lbu(record + 520 + 52 + 5), 'N');
}

TEST_F(CardScreensTaosTest, TheSlotBoundAndTheNameBuffer) {
  // The bound is compared as a signed number against 120, so -1 passes and 119 is the last real
  // slot. A caller that uses -1 for "no slot" cannot rely on this routine to turn it away.
  EXPECT_EQ(guest_call(taos_8001f8c4, {0xFFFFFFFF}).v0, 1u);
  EXPECT_EQ(guest_call(taos_8001f8c4, {119}).v0, 1u);
  EXPECT_EQ(guest_call(taos_8001f8c4, {120}).v0, 0u);
  EXPECT_EQ(guest_call(taos_80020cbc).v0, 0x80079380u);
  // 0x801a802c + 101 is 0x801a8091, the cell read afterwards. The first routine clears it and the
  // second sets it. The cell at 0x800763d4, cleared last, is the flag that gives the recordings
  // list its extra row in mode 3.
  sb(0x801a802c + 101, 1);
  guest_call(taos_80014db4);
  EXPECT_EQ(lbu(0x801a8091), 0u);
  guest_call(taos_80014dc0);
  EXPECT_EQ(lbu(0x801a8091), 1u);
  sb(0x800763d4, 1);
  guest_call(taos_800224fc);
  EXPECT_EQ(lbu(0x800763d4), 0u);
}

// ---------------------------------------------------------------------------
// The settings-slot lists.

constexpr uint32_t kListMenu = 0x8004e8f8;

class SettingsListTest : public CardScreensTaosTest {
 protected:
  // Does the part of the reset these tests depend on: the cursor at +1 and the cells at +12 and
  // +13 go to 0. The cursor values of 120 or 3 expected later must therefore have been written by
  // the list code after the reset.
  StandIn reset_{TA_SLOT(taos_80022a18), [](CPU* cpu) {
                   sb(cpu->a0() + 1, 0);
                   sb(cpu->a0() + 12, 0);
                   sb(cpu->a0() + 13, 0);
                 }};
  std::vector<int32_t> checks;  // the slot check's answers, in turn
  // Answers are handed out one for each call, in slot order, and 0 follows once they run out. A
  // test that does not fill the queue thus gets rows that can all be loaded.
  StandIn check_{TA_SLOT(taos_80028668), [this](CPU* cpu) {
                   cpu->v0() = checks.empty() ? 0u : uint32_t(checks.front());
                   if (!checks.empty()) checks.erase(checks.begin());
                 }};
  // A slot takes 116 bytes from +512 in the file, and the halfword at +114 marks it as used. The
  // lists go by this mark and not by the name, so the tests need no names to fill a slot.
  void use(uint32_t slot, bool used = true) { sh(kBuffer + 512 + 116 * slot + 114, used ? 1 : 0); }
  // Rows are 8 bytes each from +16384, with the value at +4: the slot number, or -2 for the leave
  // row. The status bytes start at 17376, which leaves room for (17376 - 16384) / 8 = 124 rows.
  // The longest list tested, 120 slots and the leave row, needs 121.
  uint32_t value(uint32_t row) { return lw(kBuffer + 16384 + 8 * row + 4); }
  int32_t status(uint32_t row) { return int8_t(lbu(kBuffer + 17376 + row)); }
};

TEST_F(SettingsListTest, AnEmptyFile) {
  // The delete mode and the slide countdown are set beforehand to show that building a list clears
  // both. If they survived, a newly opened list would start in delete mode with its cursor row
  // sliding away.
  sb(0x800763ad, 1);
  sb(0x800763ae, 5);
  guest_call(taos_8001ff44, {kBuffer});
  EXPECT_EQ(lbu(kListMenu), 1u);
  EXPECT_EQ(lbu(kListMenu + 2), 1u);
  EXPECT_EQ(lw(kListMenu + 4), kBuffer + 16384);
  EXPECT_EQ(value(0), 0xFFFFFFFEu);
  EXPECT_EQ(status(0), 2);
  EXPECT_EQ(lbu(kBuffer + 16384), 8u);
  EXPECT_EQ(lw(0x800763a0), kBuffer + 512);
  EXPECT_EQ(lw(0x800763a4), kBuffer + 16384);
  EXPECT_EQ(lw(0x800763a8), kBuffer + 17376);
  EXPECT_EQ(lbu(0x800763ad) | lbu(0x800763ae), 0u);
  EXPECT_EQ(reset_.calls().at(0)[0], kListMenu);
  // The saving list also has a row for the first empty slot, here slot 0 with status 3, ahead of
  // the leave row. The cell at 0x8007639c holds that row's index and the flag at 0x800763ac says
  // that there is one. The cursor starts on it.
  guest_call(taos_80020404, {kBuffer});
  EXPECT_EQ(lbu(kListMenu), 2u);
  EXPECT_EQ(value(0), 0u);
  EXPECT_EQ(status(0), 3);
  EXPECT_EQ(lh(0x8007639c), 0);
  EXPECT_EQ(lbu(0x800763ac), 1u);
  EXPECT_EQ(lbu(kListMenu + 1), 0u);
}

TEST_F(SettingsListTest, AFullFile) {
  for (uint32_t s = 0; s < 120; ++s) use(s);
  // With all 120 slots used there is no empty slot to offer, so the row index is -1 and the flag
  // 0. The list is then 120 slots and the leave row, 121 in all, and the cursor starts on row 120,
  // the leave row.
  guest_call(taos_80020404, {kBuffer});
  EXPECT_EQ(lbu(kListMenu), 121u);
  EXPECT_EQ(lbu(kListMenu + 2), 4u);
  EXPECT_EQ(lh(0x8007639c), -1);
  EXPECT_EQ(lbu(0x800763ac), 0u);
  EXPECT_EQ(lbu(kListMenu + 1), 120u);
  EXPECT_EQ(lbu(kListMenu + 12), 120u);
  EXPECT_EQ(value(119), 119u);
  EXPECT_EQ(status(119), 1);
  EXPECT_EQ(value(120), 0xFFFFFFFEu);
}

TEST_F(SettingsListTest, TheEmptySlotRowFollowsTheUsedRows) {
  for (uint32_t s : {0u, 1u, 3u}) use(s);
  guest_call(taos_80020404, {kBuffer});
  // rows 0-2 the used slots 0, 1, 3; the empty-slot row is row 3 (their
  // number), standing for slot 2; then leave
  EXPECT_EQ(lbu(kListMenu), 5u);
  EXPECT_EQ(lbu(kListMenu + 2), 4u);
  EXPECT_EQ(value(2), 3u);
  EXPECT_EQ(lh(0x8007639c), 3);
  EXPECT_EQ(value(3), 2u);
  EXPECT_EQ(status(3), 3);
  EXPECT_EQ(lbu(kListMenu + 1), 3u);
}

TEST_F(SettingsListTest, LoadRowsTakeTheSlotChecksStatus) {
  for (uint32_t s : {2u, 4u, 6u, 8u}) use(s);
  // The last answer, -3, is stored as -2: the status line has texts for -2 and -1 but none below,
  // so a lower answer must be brought into range. The check receives the car data at +18 of each
  // used slot, and empty slots are not asked about.
  checks = {0, -1, -2, -3};
  guest_call(taos_8001ff44, {kBuffer});
  EXPECT_EQ((std::vector<int32_t>{status(0), status(1), status(2), status(3), status(4)}),
            (std::vector<int32_t>{0, -1, -2, -2, 2}));
  EXPECT_EQ(column(check_, 0), (std::vector<uint32_t>{kBuffer + 512 + 116 * 2 + 18, kBuffer + 512 + 116 * 4 + 18,
                                                       kBuffer + 512 + 116 * 6 + 18, kBuffer + 512 + 116 * 8 + 18}));
  // five rows show four, three rows three
  EXPECT_EQ(lbu(kListMenu), 5u);
  EXPECT_EQ(lbu(kListMenu + 2), 4u);
  // Freeing slots 4 and 6 leaves 2 and 8, so the rebuilt list has two slots and the leave row. The
  // number of rows shown then follows the list's length, 3, where the longer list was held to 4.
  use(4, false);
  use(6, false);
  guest_call(taos_8001ff44, {kBuffer});
  EXPECT_EQ(lbu(kListMenu + 2), 3u);
}

class SettingsRowTest : public CardScreensTaosTest {
 protected:
  StandIn pulse_{TA_SLOT(taos_80013f2c), 64};
  StandIn width_{TA_SLOT(taos_8002b5f4), 60};
  StandIn colour_{TA_SLOT(taos_8002b568)};
  StandIn size_{TA_SLOT(taos_8002b484)};
  StandIn text_{TA_SLOT(taos_8002b704)};
  StandIn format_{TA_SLOT(taos_80040ea8)};
  std::vector<std::pair<uint32_t, uint32_t>> outlines, boxes;  // first corner, colour
  StandIn outline_{TA_SLOT(taos_8002cb24), [this](CPU* cpu) { outlines.push_back({lw(cpu->a1()), cpu->a2()}); }};
  StandIn fill_{TA_SLOT(taos_8002a074), [this](CPU* cpu) { boxes.push_back({lw(cpu->a1()), cpu->a2()}); }};
  StandIn mode_{TA_SLOT(taos_8002a030)};
  void SetUp() override {
    CardScreensTaosTest::SetUp();
    // The row drawer finds the slots through this pointer, which building a list would normally
    // set. No list is built in these tests, so it is planted here; slot 7 is the one they draw.
    sw(0x800763a0, kBuffer + 512);
    put_str(kBuffer + 512 + 116 * 7, "MY SETUP");
    put_str(0x8004c348, "second line");
  }
};

TEST_F(SettingsRowTest, ASlotRowWithItsNumberAndTheCursorFrame) {
  // The arguments after the entry are x, y, the level, the row's value, its status and whether the
  // cursor is on it. Slot 7 is printed as number 8, since slots count from 0 and the player's
  // numbers from 1.
  guest_call(taos_8001fb38, {kEntry, 160, 50, 200, 7, 1, 1, 1});
  ASSERT_EQ(text_.calls().size(), 2u);  // no second caption for a slot
  EXPECT_EQ(text_.calls()[0][1], 24u);  // x - 136
  EXPECT_EQ(text_.calls()[0][2], 50u);
  EXPECT_EQ(text_.calls()[0][3], kBuffer + 512 + 116 * 7);
  EXPECT_EQ(text_.calls()[1][1], 28u);
  EXPECT_EQ(text_.calls()[1][2], 68u);
  EXPECT_EQ(format_.calls().at(0)[1], 0x80078360u);
  EXPECT_EQ(format_.calls().at(0)[2], 8u);
  // pulse 64 of level 200: red (64 * 63 >> 7) + 127 = 158, others 190
  ASSERT_EQ(outlines.size(), 1u);
  EXPECT_EQ(outlines[0].first, (49u << 16) | 16u);
  EXPECT_EQ(outlines[0].second, 0x02000000u | 158u | 190u << 8 | 190u << 16);
  // warm box: (200 * 79) >> 7 = 123, (200 * 94) >> 8 = 73
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].second, 0x02000000u | 123u | 73u << 8);
  EXPECT_EQ(colour_.calls().at(0)[0], 200u * 0x010101u);
  // The second text's colour is built from the level by halving: 200, 100 and 50. The refused row
  // uses the same steps from half the level and in the opposite order, which turns the warm colour
  // into a cold one.
  EXPECT_EQ(colour_.calls().at(1)[0], 200u | 100u << 8 | 50u << 16);
}

TEST_F(SettingsRowTest, ARefusedLoadRowIsDimmedInColdColours) {
  guest_call(taos_8001fb38, {kEntry, 160, 50, 200, 7, uint32_t(-2), 0, 0});
  EXPECT_TRUE(outlines.empty());
  // L = 100, L2 = 50: cold box green (50 * 158) >> 8 = 30, blue (50 * 190) >> 8 = 37
  EXPECT_EQ(boxes.at(0).second, 0x02000000u | 30u << 8 | 37u << 16);
  EXPECT_EQ(colour_.calls().at(0)[0], 100u * 0x010101u);
  EXPECT_EQ(colour_.calls().at(1)[0], 25u | 50u << 8 | 100u << 16);
}

TEST_F(SettingsRowTest, CaptionRowsAndTheDeleteSlide) {
  // A value of -1 is the empty-slot row, which has no name to show. Its caption is centred by the
  // measured width, and two further texts follow. -2 is the leave row with a caption of its own.
  guest_call(taos_8001fb38, {kEntry, 160, 50, 200, uint32_t(-1), 1, 0, 1});
  ASSERT_EQ(text_.calls().size(), 3u);
  EXPECT_EQ(text_.calls()[0][3], 0x800780edu);
  EXPECT_EQ(text_.calls()[0][1], 130u);  // 160 - 60 / 2
  EXPECT_EQ(text_.calls()[0][2], 54u);
  EXPECT_EQ(get_str(text_.calls()[1][3]), "second line");
  EXPECT_EQ(text_.calls()[2][3], 0x8004e9b0u);
  EXPECT_EQ(text_.calls()[2][1], 182u);  // left + 52
  const_cast<std::vector<StandIn::Call>&>(text_.calls()).clear();
  guest_call(taos_8001fb38, {kEntry, 160, 50, 200, uint32_t(-2), 2, 0, 1});
  EXPECT_EQ(text_.calls().at(0)[3], 0x80078101u);
  // countdown k = 1 on the cursor row: (16 - 1) x 16 = 240 to the right,
  // level 128 - 128 x 15 / 16 = 8
  const_cast<std::vector<StandIn::Call>&>(text_.calls()).clear();
  // The countdown runs down while the row moves out, so 1 is nearly its end: the text sits 15 x 16
  // = 240 pixels to the right and the level has dropped from 128 to 8. The colours 8, 4 and 2 come
  // from this reduced level.
  sb(0x800763ae, 1);
  guest_call(taos_8001fb38, {kEntry, 160, 50, 128, 7, 1, 1, 1});
  EXPECT_EQ(text_.calls().at(0)[1], 160u + 240 - 136);
  EXPECT_EQ(colour_.calls().back()[0], 8u | 4u << 8 | 2u << 16);
  EXPECT_EQ(pulse_.calls().back()[1], 8u);
  // other rows do not move
  const_cast<std::vector<StandIn::Call>&>(text_.calls()).clear();
  // The countdown is still 1 here, and the only change is the cursor argument. The text returns to
  // 160 - 136 = 24, so the slide depends on both the countdown and the cursor.
  guest_call(taos_8001fb38, {kEntry, 160, 50, 128, 7, 1, 0, 1});
  EXPECT_EQ(text_.calls().at(0)[1], 24u);
}

// ---------------------------------------------------------------------------
// The card dialog.

constexpr uint32_t kStepTable = 0x8004bddc;

class TaosCardDialogTest : public CardScreensTaosTest {
 protected:
  StandIn line_{TA_SLOT(taos_80014b34)};
  StandIn pair_{TA_SLOT(taos_80014ba4)};
  StandIn choice_{TA_SLOT(taos_8001f320)};
  StandIn pulse_{TA_SLOT(taos_80013f2c), 0x80};
  StandIn width_{TA_SLOT(taos_800148a0), 100};
  StandIn big_{TA_SLOT(taos_80014764)};
  StandIn fill_{TA_SLOT(taos_8002a074)};
  StandIn mode_{TA_SLOT(taos_8002a030)};
  StandIn call_{TA_SLOT(taos_80014ac0)};
  StandIn panel_{TA_SLOT(taos_8001ef3c)};
  StandIn size_{TA_SLOT(taos_8002b484)};
  StandIn command_{TA_SLOT(taos_8002b554)};
  StandIn colour_{TA_SLOT(taos_8002b568)};
  void SetUp() override {
    CardScreensTaosTest::SetUp();
    // a plausible step table: step s names body s in the card screen's order
    const uint32_t bodies[] = {0x80016904, 0x80016970, 0x800169b0, 0x80016f20, 0x80016c74};
    for (uint32_t s = 0; s < 5; ++s) sw(kStepTable + 4 * s, bodies[s]);
    // The word at +1192 points to a pair of text addresses, one for each side of a choice; side 0
    // takes the first and side 1 the second. The word at +1196 is the routine the dialog calls
    // while drawing its common part.
    sw(kWork + 1192, 0x80110000);
    sw(0x80110000, 0x80110100);
    sw(0x80110004, 0x80110200);
    sw(kWork + 1196, 0x80001234);
  }
  void draw(uint32_t step) {
    sb(kWork + 1188, step);
    guest_call(taos_80016870, {kEntry, 10, 20, 0x55, 200});
  }
};

TEST_F(TaosCardDialogTest, StepsPastTheTableDrawOnlyTheCommonPart) {
  // Steps 51 and 200 have no entry in the table, and the dialog must not jump through whatever
  // lies behind it. The common part is still drawn: the title, the request's own routine and the
  // panel. The choice is set here to show that it has no effect on such a step.
  sb(0x8004dd70 + 12, 1);
  sb(kWork + 9, 1);
  draw(51);
  EXPECT_TRUE(line_.calls().empty());
  EXPECT_TRUE(pair_.calls().empty());
  EXPECT_TRUE(choice_.calls().empty());
  EXPECT_TRUE(fill_.calls().empty());  // no description
  ASSERT_EQ(big_.calls().size(), 1u);  // the title at (10 + 160 - 50, 20 + 74)
  EXPECT_EQ(big_.calls()[0][3], 0x8007702cu);
  EXPECT_EQ(big_.calls()[0][1], 120u);
  EXPECT_EQ(big_.calls()[0][2], 94u);
  ASSERT_EQ(call_.calls().size(), 1u);
  EXPECT_EQ(call_.calls()[0][0], 0x80001234u);
  EXPECT_EQ(call_.calls()[0][1], kEntry + 16);
  ASSERT_EQ(panel_.calls().size(), 1u);
  EXPECT_EQ(panel_.calls()[0][0], kEntry + 16000);
  // blue for a load, (0, 36, 95)
  EXPECT_EQ((std::vector<uint32_t>{panel_.calls()[0][9], panel_.calls()[0][10], panel_.calls()[0][11]}),
            (std::vector<uint32_t>{0, 36, 95}));
  // The byte at +9 tells a load, 1, from a save, 0. It selects both the title text and the panel's
  // colour, which become the second title and (63, 12, 0).
  sb(kWork + 9, 0);
  sb(kWork + 1190, 4);
  draw(200);
  EXPECT_EQ(big_.calls().back()[3], 0x80077041u);
  EXPECT_EQ((std::vector<uint32_t>{panel_.calls()[1][9], panel_.calls()[1][10], panel_.calls()[1][11]}),
            (std::vector<uint32_t>{63, 12, 0}));
}

TEST_F(TaosCardDialogTest, AQuestionStepDrawsItsChoiceAndDescription) {
  // The byte at +12 of a choice menu is the side it stands on. Side 1 selects the second
  // description, 0x80110200, and is passed on to the routine that draws the choice. The later step
  // has its own menu, set to side 0, and so shows the first description.
  sb(0x8004dd58 + 12, 1);
  draw(0);
  EXPECT_EQ(line_.calls().at(0)[3], 0x80077056u);
  ASSERT_EQ(choice_.calls().size(), 1u);
  EXPECT_EQ(choice_.calls()[0][1], 0x8004dd58u);
  EXPECT_EQ(choice_.calls()[0][2], 170u);
  EXPECT_EQ(choice_.calls()[0][3], 210u);
  EXPECT_EQ(choice_.calls()[0][5], 1u);
  // no title on this body: the only big text is side 1's description
  ASSERT_EQ(big_.calls().size(), 1u);
  EXPECT_EQ(big_.calls()[0][3], 0x80110200u);
  EXPECT_EQ(big_.calls()[0][2], 191u);
  // its bar in pulsing blue, 0x80 << 16, at (120, 195)-(219, 207)
  ASSERT_EQ(fill_.calls().size(), 1u);
  EXPECT_EQ(fill_.calls()[0][2], 0x02000000u | 0x80u << 16);
  EXPECT_EQ(mode_.calls().at(0)[1], 0x200u);
  // a red question: a two-part message, the title and a red bar
  sb(0x8004ddb8 + 12, 0);
  draw(4);
  EXPECT_EQ(pair_.calls().at(0)[3], 0x80077110u);
  EXPECT_EQ(pair_.calls().at(0)[4], 0x80077135u);
  EXPECT_EQ(choice_.calls().back()[1], 0x8004ddb8u);
  EXPECT_EQ(choice_.calls().back()[5], 0u);
  EXPECT_EQ(fill_.calls().back()[2], 0x02000000u | 0x80u);
  EXPECT_EQ(big_.calls().at(1)[3], 0x8007702cu);
  EXPECT_EQ(big_.calls().at(2)[3], 0x80110100u);
}

TEST_F(TaosCardDialogTest, TheDelayStepDrawsFromTheFrameAfterZero) {
  // The counter is lowered once for each drawn frame, and the message waits until a frame finds it
  // at 0 already. From 2 that gives two empty frames and then one line on each frame. It stays at
  // 0 afterwards; stepping on to -1 would hide the message again.
  sb(kWork + 1189, 2);
  std::vector<size_t> lines;
  for (int frame = 0; frame < 4; ++frame) {
    draw(1);
    lines.push_back(line_.calls().size());
  }
  // 2 -> 1, 1 -> 0, then drawn
  EXPECT_EQ(lines, (std::vector<size_t>{0, 0, 1, 2}));
  EXPECT_EQ(line_.calls().at(0)[3], 0x800770bbu);
  EXPECT_EQ(int8_t(lbu(kWork + 1189)), 0);
  EXPECT_TRUE(fill_.calls().empty());  // no choice, no description
}

TEST_F(TaosCardDialogTest, TheCountIsShownFromOne) {
  StandIn format(TA_SLOT(taos_80040ea8), [](CPU* cpu) { put_str(cpu->a0(), std::to_string(cpu->a2())); });
  StandIn spaced(TA_SLOT(taos_8001f1c0), 8);
  StandIn text(TA_SLOT(taos_8001f178));
  // The halfword is signed, and 0xFFFF is -1, which means there is no count to show. A count of 0
  // is printed as "1". Its text is centred with half the spaced width: 10 + 160 - 8 / 2 = 166.
  sh(kWork + 84, 0xFFFF);
  sb(kWork + 88, 0);
  draw(3);
  EXPECT_EQ(pair_.calls().at(0)[3], 0x8007722fu);
  EXPECT_EQ(pair_.calls().at(0)[4], 0x80077428u);
  EXPECT_TRUE(text.calls().empty());
  sh(kWork + 84, 0);
  draw(3);
  ASSERT_EQ(text.calls().size(), 1u);
  EXPECT_EQ(format.calls().at(0)[1], 0x8004bdc8u);
  EXPECT_EQ(get_str(text.calls()[0][3]), "1");
  EXPECT_EQ(text.calls()[0][1], 10u + 160 - 4);
  EXPECT_EQ(text.calls()[0][2], 20u + 194);
  // list modes 1 and 2 have texts of their own and no count
  sb(kWork + 88, 2);
  draw(3);
  EXPECT_EQ(pair_.calls().back()[3], 0x800775a5u);
  EXPECT_EQ(text.calls().size(), 1u);
}

TEST_F(TaosCardDialogTest, AnUnknownBodyGoesThroughTheRunTime) {
  bool ran = false;
  // The address is none of the known step bodies, so the dialog has to call it as guest code. The
  // planted routine reports by writing a guest byte, because its lambda captures nothing and
  // cannot reach the local variable.
  plant(0x80016000, [](CPU* cpu) { sb(0x80110300, 1); (void)cpu; });
  sw(kStepTable + 4 * 7, 0x80016000);
  draw(7);
  ran = lbu(0x80110300) == 1;
  EXPECT_TRUE(ran);
}

TEST_F(CardScreensTaosTest, TheKeyboardGridAndPages) {
  // The grid has 16 columns and 6 rows, numbered from 32: column 15 of row 5 gives 32 + 5 x 16 +
  // 15 = 127. Row 6 lies below the characters and gives -1 in each column tried, so callers must
  // test for it before using the value as a character.
  EXPECT_EQ(guest_call(taos_80028c64, {0, 0}).v0, 32u);
  EXPECT_EQ(guest_call(taos_80028c64, {15, 5}).v0, 127u);
  for (uint32_t c : {0u, 7u, 15u}) EXPECT_EQ(guest_call(taos_80028c64, {c, 6}).v0, 0xFFFFFFFFu) << c;
  StandIn keyboard(TA_SLOT(taos_80029278));
  guest_call(taos_80020c24, {kEntry, 10, 20, 0, 150});
  guest_call(taos_80022924, {kEntry, 10, 20, 0, 150});
  ASSERT_EQ(keyboard.calls().size(), 2u);
  EXPECT_EQ(keyboard.calls()[0][1], 0x8004e908u);
  EXPECT_EQ(keyboard.calls()[1][1], 0x8004e9a0u);
  EXPECT_EQ(keyboard.calls()[0][2], 42u);
  EXPECT_EQ(keyboard.calls()[0][3], 68u);
  EXPECT_EQ(keyboard.calls()[0][4], 150u);
}

TEST_F(CardScreensTaosTest, EachFileKindsTitleFrameTakesItsOwnIcon) {
  // The main save's icon is given; the index's and the settings file's
  // follow it as the race executable's three do (0x150 and 0x288 on).
  StandIn expand(TA_SLOT(taos_8002c00c));
  StandIn jis(TA_SLOT(taos_8002bfb4));
  StandIn seal(TA_SLOT(taos_80010d1c));
  // Kinds 3 and 0xFF have no icon of their own and fall back to the main save's. 0x8004f784 +
  // 0x150 is 0x8004f8d4 and + 0x288 is 0x8004fa0c. The 416 bytes written from +96 end at 512,
  // where a file's own data begins.
  const std::pair<uint32_t, uint32_t> kinds[] = {
      {0, 0x8004f784}, {1, 0x8004f8d4}, {2, 0x8004fa0c}, {3, 0x8004f784}, {0xFF, 0x8004f784}};
  for (const auto& k : kinds) {
    sw(kWork, kBuffer);
    sb(kWork + 8, k.first);
    sb(kWork + 9, 0);
    sb(kWork + 16, 0);
    guest_call(taos_80014c74);
    ASSERT_FALSE(expand.calls().empty());
    EXPECT_EQ(expand.calls().back()[0], kBuffer + 96) << k.first;
    EXPECT_EQ(expand.calls().back()[1], k.second) << k.first;
    EXPECT_EQ(expand.calls().back()[2], 416u) << k.first;
  }
  EXPECT_EQ(expand.calls().size(), 5u);
}

// ---------------------------------------------------------------------------
// The recordings list.

constexpr uint32_t kIndex = 0x80130000;
constexpr uint32_t kFileMenu = 0x8004e918;
constexpr uint32_t kFinishTable = 0x8004c5e8, kLayoutTable = 0x8004c590;

class RecordingsListTest : public CardScreensTaosTest {
 protected:
  StandIn reset_{TA_SLOT(taos_80022a18)};
  void SetUp() override {
    CardScreensTaosTest::SetUp();
    // plausible tables: modes 0 and 4 add the new row, 1 and 2 start on
    // row 0, 3 adds the extra row; states 0, 1 recordings, 2, 3 the new
    // row's caption, 4 leave's, 5 the extra row's
    const uint32_t finish[5] = {0x80021c74, 0x80021d14, 0x80021d14, 0x80021ccc, 0x80021c74};
    for (uint32_t m = 0; m < 5; ++m) sw(kFinishTable + 4 * m, finish[m]);
    const uint32_t layouts[6] = {0x80021464, 0x80021464, 0x80021424, 0x80021424, 0x80021434, 0x80021414};
    for (uint32_t s = 0; s < 6; ++s) sw(kLayoutTable + 4 * s, layouts[s]);
  }
  // Fills the index as the list reads it: the number of recordings at +512, the units in use at
  // +514, the capacity at +516 and a length in units for each entry. The units in use are given
  // separately and not summed, so a test can set the free space on its own.
  void recordings(std::initializer_list<uint32_t> lengths, uint32_t in_use, uint32_t capacity) {
    sb(kIndex + 512, uint32_t(lengths.size()));
    sh(kIndex + 514, in_use);
    sh(kIndex + 516, capacity);
    uint32_t r = 0;
    for (uint32_t n : lengths) sh(index_entry(kIndex, r++) + kEntryUnits, n);
  }
  uint32_t state(uint32_t row) { return lbu(kIndex + 0x1E000 + 8 * row + 1); }
  // Reads as many rows as the list's own count byte says, so a comparison covers the length of the
  // list too. State 0 is a recording that can be chosen and 1 one that cannot; 2 and 3 are the new
  // row with and without room, 4 is leave and 5 the extra row.
  std::vector<uint32_t> states() {
    std::vector<uint32_t> v;
    for (uint32_t i = 0; i < lbu(kFileMenu); ++i) v.push_back(state(i));
    return v;
  }
};

TEST_F(RecordingsListTest, SavingMarksTheRecordingsTooShortToMakeRoom) {
  // F = 40 - 36 = 4; needed = (1,200 + 127) / 128 = 10: lengths of 6 or more free enough
  recordings({5, 6, 3, 20}, 36, 40);
  // These five cells include the delete mode at 0x800763d5, the warning at 0x800763d6 and the
  // slide countdown at 0x800763d9. They are set first to show that opening the list clears them.
  for (uint32_t a = 0x800763d5; a <= 0x800763d9; ++a) sb(a, 1);
  guest_call(taos_80021a50, {kIndex, 1200, 0, 0, 0, 0});
  EXPECT_EQ(lh(0x800763d0), 10);
  // Replacing a recording frees its units on top of the 4 already free. Length 5 gives 9, one
  // short of the 10 needed, and is marked 1; length 6 gives exactly 10 and can be chosen. The new
  // row has the free 4 units alone and so gets state 3.
  EXPECT_EQ(states(), (std::vector<uint32_t>{1, 0, 1, 0, 3, 4}));
  EXPECT_EQ(lbu(kFileMenu + 1), 4u);  // on the new-recording row
  EXPECT_EQ(lbu(kFileMenu + 12), 4u);
  EXPECT_EQ(lbu(kFileMenu + 2), 3u);
  for (uint32_t a = 0x800763d5; a <= 0x800763d9; ++a) EXPECT_EQ(lbu(a), 0u) << std::hex << a;
  EXPECT_EQ(lw(0x80079370), kIndex);
  EXPECT_EQ(lw(0x80079374), kIndex + 512);
  EXPECT_EQ(lw(0x800763cc), kIndex + 0x1E000);
  EXPECT_EQ(lw(kFileMenu + 4), kIndex + 0x1E000);
  EXPECT_EQ(lbu(kIndex + 0x1E000), 8u);
  // with room the new row can be chosen
  recordings({5}, 0, 40);
  guest_call(taos_80021a50, {kIndex, 1200, 0, 0, 0, 0});
  EXPECT_EQ(states(), (std::vector<uint32_t>{0, 2, 4}));
}

TEST_F(RecordingsListTest, MatchingNeedsAllThreeBytes) {
  recordings({1, 1, 1, 1}, 4, 40);
  // Each of the last three recordings differs from (7, 8, 9) in a single byte, a different one
  // each time. Leaving out any one of the three comparisons would therefore let one wrong
  // recording through.
  const uint32_t bytes[4][3] = {{7, 8, 9}, {7, 8, 1}, {7, 1, 9}, {1, 8, 9}};  // key, detail, kind
  for (uint32_t r = 0; r < 4; ++r) {
    const uint32_t e = index_entry(kIndex, r);
    sb(e + kEntryMode, bytes[r][0]);
    sb(e + kEntryCourse, bytes[r][1]);
    sb(e + kEntryKind, bytes[r][2]);
  }
  guest_call(taos_80021a50, {kIndex, 0, 4, 7, 8, 9});
  EXPECT_EQ(states(), (std::vector<uint32_t>{0, 1, 1, 1, 2, 4}));
}

TEST_F(RecordingsListTest, TheOtherModesAndTheirCursors) {
  recordings({1, 2}, 3, 40);
  guest_call(taos_80021a50, {kIndex, 0, 1, 0, 0, 0});
  EXPECT_EQ(states(), (std::vector<uint32_t>{0, 0, 4}));
  EXPECT_EQ(lbu(kFileMenu + 1), 0u);
  EXPECT_EQ(lbu(kFileMenu + 2), 3u);
  // In mode 3 this flag adds the extra row before the leave row, and the cursor moves on with the
  // leave row from 2 to 3. Mode 5 lies past the finish table: its recordings cannot be chosen, it
  // adds no new row, and the cursor starts on 0.
  sb(0x800763d4, 1);
  guest_call(taos_80021a50, {kIndex, 0, 3, 0, 0, 0});
  EXPECT_EQ(states(), (std::vector<uint32_t>{0, 0, 5, 4}));
  EXPECT_EQ(lbu(kFileMenu + 1), 3u);  // the leave row
  sb(0x800763d4, 0);
  guest_call(taos_80021a50, {kIndex, 0, 3, 0, 0, 0});
  EXPECT_EQ(states(), (std::vector<uint32_t>{0, 0, 4}));
  EXPECT_EQ(lbu(kFileMenu + 1), 2u);
  guest_call(taos_80021a50, {kIndex, 0, 5, 0, 0, 0});
  EXPECT_EQ(states(), (std::vector<uint32_t>{1, 1, 4}));
  EXPECT_EQ(lbu(kFileMenu + 1), 0u);
  // one recording: two rows, both shown
  recordings({1}, 1, 40);
  guest_call(taos_80021a50, {kIndex, 0, 1, 0, 0, 0});
  EXPECT_EQ(lbu(kFileMenu), 2u);
  EXPECT_EQ(lbu(kFileMenu + 2), 2u);
}

TEST_F(RecordingsListTest, ACountOf255ListsSixtyFourAndWritesNoFurther) {
  recordings({}, 0, 900);
  sb(kIndex + 512, 255);
  // The list may use rows 0 to 65 at most: 64 recordings, a new row and leave. Following the
  // stored count of 255 would write rows up to 254 and beyond, which falls inside this marked
  // stretch from row 66 to row 299.
  for (uint32_t a = kIndex + 0x1E000 + 8 * 66; a < kIndex + 0x1E000 + 8 * 300; a += 4) sw(a, 0x5A5A5A5A);
  guest_call(taos_80021a50, {kIndex, 0, 0, 0, 0, 0});
  EXPECT_EQ(lbu(kFileMenu), 65u);  // 64 recordings, no new row, leave
  EXPECT_EQ(state(64), 4u);
  EXPECT_EQ(lbu(kFileMenu + 1), 63u);
  for (uint32_t a = kIndex + 0x1E000 + 8 * 66; a < kIndex + 0x1E000 + 8 * 300; a += 4)
    ASSERT_EQ(lw(a), 0x5A5A5A5Au) << std::hex << a;
}

class RecordingRowTest : public RecordingsListTest {
 protected:
  StandIn pulse_{TA_SLOT(taos_80013f2c), 64};
  StandIn width_{TA_SLOT(taos_8002b5f4), 60};
  StandIn colour_{TA_SLOT(taos_8002b568)};
  StandIn palette_{TA_SLOT(taos_80013cbc), 0x00445566};
  StandIn size_{TA_SLOT(taos_8002b484)};
  StandIn command_{TA_SLOT(taos_8002b554)};
  StandIn text_{TA_SLOT(taos_8002b704)};
  StandIn small_{TA_SLOT(taos_8001f178)};
  StandIn time_text_{TA_SLOT(taos_8001e338)};
  // The time and format replacements are optional so that a test can remove them with reset() and
  // let taos's own routines run. The format replacement returns the format text and the value
  // joined by a colon, so one comparison shows which format was used and with what number.
  std::optional<StandIn> time_{std::in_place, TA_SLOT(taos_8002c9d8),
                               [](CPU* cpu) { put_str(cpu->a0(), "1'23\"456"); }};
  std::optional<StandIn> format_{std::in_place, TA_SLOT(taos_80040ea8), [](CPU* cpu) {
                                   put_str(cpu->a0(), get_str(cpu->a1()) + ":" + std::to_string(cpu->a2()));
                                 }};
  StandIn car_{TA_SLOT(taos_8002bc34), 0x80140000};
  StandIn course_{TA_SLOT(taos_8002e7f4), 0x80140100};
  StandIn prefix_{TA_SLOT(taos_80013bc0), [](CPU* cpu) { cpu->v0() = cpu->a0(); }};
  StandIn shorten_{TA_SLOT(taos_8002125c)};
  StandIn spaced_{TA_SLOT(taos_8001f1c0), 20};
  std::vector<std::pair<uint32_t, uint32_t>> outlines, boxes;
  StandIn outline_{TA_SLOT(taos_8002cb24), [this](CPU* cpu) { outlines.push_back({lw(cpu->a1()), cpu->a2()}); }};
  StandIn fill_{TA_SLOT(taos_8002a074), [this](CPU* cpu) { boxes.push_back({lw(cpu->a1()), cpu->a2()}); }};
  StandIn mode_{TA_SLOT(taos_8002a030)};
  void SetUp() override {
    RecordingsListTest::SetUp();
    put_str(0x80140000, "CAR NAME");
    put_str(0x80140100, "COURSE");
    put_str(0x80078176, "A%d");
    put_str(0x80078184, "B%d");
    put_str(0x80078192, "C%d");
    recordings({3}, 3, 40);
    put_str(index_entry(kIndex, 0) + kEntryName, "MY RACE");
    // Builds the list before a row is drawn, because the drawer takes the index, the rows and
    // their states from cells that the list set-up writes. Mode 1 with one recording gives row 0,
    // the recording, and row 1, leave.
    guest_call(taos_80021a50, {kIndex, 0, 1, 0, 0, 0});
  }
  void draw(uint32_t row, uint32_t cursor, uint32_t mode, uint32_t sized, uint32_t b = 200) {
    guest_call(taos_800212f8, {kEntry, 160, 50, b, row, cursor, mode, sized});
  }
};

TEST_F(RecordingRowTest, ARecordingWithItsLines) {
  const uint32_t e = index_entry(kIndex, 0);
  sb(e + kEntryKind, 4);
  // The detail byte carries two things: its upper half selects the format and its lower half,
  // counted from 0, gives the number. 0x12 therefore takes the second format and shows 2 + 1 = 3.
  sb(e + kEntryDetail, 0x12);
  sw(e + kEntryTime, 83456);
  draw(0, 1, 1, 1);
  ASSERT_EQ(text_.calls().size(), 1u);
  EXPECT_EQ(text_.calls()[0][3], e + kEntryName);
  EXPECT_EQ(text_.calls()[0][1], 24u);
  // sub-kind 0x12: the second format with (0x12 & 15) + 1 = 3
  ASSERT_GE(small_.calls().size(), 5u);
  EXPECT_EQ(small_.calls()[0][3] != 0, true);
  EXPECT_EQ(get_str(small_.calls()[1][3]), "B%d:3");
  EXPECT_EQ(small_.calls()[1][1], 24u + 144);
  EXPECT_EQ(get_str(small_.calls()[2][3]), "CAR NAME");
  EXPECT_EQ(small_.calls()[2][2], 78u);
  // the time cut after five characters at X + 170
  EXPECT_EQ(get_str(time_text_.calls().at(0)[3]), "1'23\"");
  EXPECT_EQ(time_text_.calls()[0][1], 194u);
  // the size ends at X + 234 (w = 20), the unit at X + 236
  EXPECT_EQ(format_->calls().back()[1], 0x8004c588u);
  EXPECT_EQ(format_->calls().back()[2], 3u);
  // The size is set flush right: the text is 20 wide and has to end at 24 + 234 = 258, so it
  // starts at 238. The unit behind it has a fixed place, which keeps sizes of different widths in
  // line.
  EXPECT_EQ(small_.calls()[3][1], 24u + 234 - 20);
  EXPECT_EQ(small_.calls()[4][3], 0x80078358u);
  // the cursor frame: 127 + 64 x 63 / 128 = 158, 127 + 64 x 127 / 128 = 190
  ASSERT_EQ(outlines.size(), 1u);
  EXPECT_EQ(outlines[0].second, 0x02000000u | 158u | 190u << 8 | 190u << 16);
  // the warm box of mode 1: 200 x 63 / 128 = 98, 200 x 62 / 256 = 48
  EXPECT_EQ(boxes.at(0).second, 0x02000000u | 98u | 48u << 8);
}

// The time through taos's own time text and sprintf, on texts found in its
// image (texts and tables synthetic): cut after five characters.
TEST_F(RecordingRowTest, ARecordingsTimeIsTheTimeTextsForm) {
  // Destroying the two replacements puts the real routines back, so this has to come before the
  // drawing. 83,456 ms is 1 minute 23.456 seconds, and the five characters that are kept end with
  // the point.
  time_.reset();
  format_.reset();
  // The engine's tables clear of the cells the card code reads.
  plant_taos_format_tables(kTaosFormatFlags + 0x1000, kTaosFormatFlags + 0x1000 + 0x236F0);
  time_text_kit::put_run(0x80060000);
  const uint32_t e = index_entry(kIndex, 0);
  sb(e + kEntryKind, 4);
  sb(e + kEntryDetail, 0x12);
  sw(e + kEntryTime, 83456);
  draw(0, 1, 1, 1);
  EXPECT_EQ(get_str(time_text_.calls().at(0)[3]), "1:23.");
}

TEST_F(RecordingRowTest, TheDeleteSlideMovesTheCursorRow) {
  // countdown c: k = 16 - c, x + 16 k, b - b k / 16
  for (uint32_t c = 16; c >= 1; --c) {
    sb(0x800763d9, c);
    const_cast<std::vector<StandIn::Call>&>(text_.calls()).clear();
    const_cast<std::vector<StandIn::Call>&>(colour_.calls()).clear();
    boxes.clear();
    draw(0, 1, 3, 0, 160);
    const uint32_t k = 16 - c;
    EXPECT_EQ(text_.calls().at(0)[1], 24u + 16 * k) << c;
    const uint32_t b = 160 - 160 * k / 16;
    EXPECT_EQ(colour_.calls().at(0)[0], b * 0x010101u) << c;  // the title's grey
    // no frame while sliding; blue-green box of mode 3
    EXPECT_TRUE(outlines.empty()) << c;
    EXPECT_EQ(boxes.at(0).second, 0x02000000u | (b * 126 / 256) << 8 | (b * 158 / 256) << 16) << c;
  }
}

TEST_F(RecordingRowTest, CaptionRowsAndTheWarningFrame) {
  draw(1, 1, 1, 0);  // the leave row of this list
  EXPECT_EQ(text_.calls().at(0)[3], 0x80078101u);
  EXPECT_EQ(text_.calls().at(0)[1], 130u);
  EXPECT_EQ(text_.calls().at(0)[2], 59u);
  EXPECT_TRUE(small_.calls().empty());
  // The warning changes the cursor frame alone: red goes on pulsing at 158, while green and blue
  // are held at 0x2F instead of following the pulse. The frame turns red without a change to the
  // row's text.
  sb(0x800763d6, 1);
  draw(1, 1, 1, 0);
  EXPECT_EQ(outlines.back().second, 0x02000000u | 158u | 0x2Fu << 8 | 0x2Fu << 16);
}

TEST_F(RecordingsListTest, TheDrawerLaysOutRowsAndLines) {
  recordings({1, 1}, 2, 40);
  guest_call(taos_80021a50, {kIndex, 0, 0, 0, 0, 0});
  // Stands for the layout step, which fills a block of parallel arrays: row numbers from +2,
  // levels from +26, x from +50 and y from +98. The first two arrays hold bytes and the other two
  // halfwords. The 0xFF at +5 follows the third row number and ends the list there.
  StandIn menu(TA_SLOT(taos_80022bcc), [](CPU* cpu) {
    const uint32_t layout = arg<7>(cpu);
    for (uint32_t k = 0; k < 3; ++k) {
      sb(layout + 2 + k, k);
      sb(layout + 26 + k, 100 + k);
      sh(layout + 50 + 2 * k, 160);
      sh(layout + 98 + 2 * k, 60 + 40 * k);
    }
    sb(layout + 5, 0xFF);
  });
  StandIn row(TA_SLOT(taos_800212f8));
  StandIn help(TA_SLOT(taos_80021998));
  StandIn bar(TA_SLOT(taos_80020dc4));
  StandIn small(TA_SLOT(taos_8001f178));
  StandIn pulse(TA_SLOT(taos_80013f2c), 90);
  StandIn colour(TA_SLOT(taos_8002b568));
  StandIn size(TA_SLOT(taos_8002b484));
  StandIn command(TA_SLOT(taos_8002b554));
  const uint32_t buffer = 0x80150000;
  sw(kMw + kMenuBuffer1, buffer);
  sb(buffer + 1, 0x20);
  guest_call(taos_80021dc0, {kEntry, 0, 0, 0x77, 200, 0, 1});
  EXPECT_EQ(menu.calls().at(0)[1], kFileMenu);
  EXPECT_EQ(menu.calls().at(0)[2], 160u);
  EXPECT_EQ(menu.calls().at(0)[3], 62u);
  ASSERT_EQ(row.calls().size(), 3u);
  EXPECT_EQ(row.calls()[2][0], kEntry + 4);
  EXPECT_EQ(row.calls()[2][2], 140u);
  EXPECT_EQ(row.calls()[2][5], 1u);  // the cursor, on the new row 2
  EXPECT_EQ(row.calls()[0][5], 0u);
  EXPECT_EQ(help.calls().at(0)[3], 2u);
  EXPECT_EQ(small.calls().at(0)[3], 0x800782fbu);
  EXPECT_EQ(bar.calls().at(0)[5], 1u);
  // delete mode: no instruction line; mode 3 without the flag: no bar
  sb(0x800763d5, 1);
  guest_call(taos_80021dc0, {kEntry, 0, 0, 0x77, 200, 0, 1});
  EXPECT_EQ(small.calls().size(), 1u);
  EXPECT_EQ(bar.calls().back()[5], 0u);
  guest_call(taos_80021dc0, {kEntry, 0, 0, 0x77, 200, 3, 0});
  EXPECT_EQ(bar.calls().size(), 2u);
  EXPECT_EQ(small.calls().size(), 1u);
}

// ---------------------------------------------------------------------------
// The second branch's recordings screen and the launch screen.

constexpr uint32_t kFile = 0x8009e82c;

class RecordingsScreenTest : public CardScreensTaosTest {
 protected:
  // The list's answer for the next step: -1 is no choice, -2 is back, 0 to 63 are recordings, and
  // a larger number is one of the other rows.
  int32_t chosen = -1;
  StandIn keep_{TA_SLOT(taos_80017c1c)};
  StandIn fx_{TA_SLOT(taos_8001409c)};
  StandIn list_{TA_SLOT(taos_80022738), [this](CPU* cpu) { cpu->v0() = uint32_t(chosen); }};
  StandIn unpack_{TA_SLOT(taos_80010e78)};
  StandIn push_{TA_SLOT(taos_80013c00)};
  uint32_t check = 0;
  StandIn sum_{TA_SLOT(taos_8003ae00), [this](CPU* cpu) {
                 // a plain sum of the bytes stands in for the check value
                 uint32_t s = 0;
                 for (uint32_t i = 0; i < cpu->a1(); ++i) s += lbu(cpu->a0() + i);
                 cpu->v0() = s;
               }};
  // Recording 1 of the file: `length` units, its chain through the units
  // of `chain` (the last links to -1 unless `cycle`), each unit's bytes
  // its number.
  void recording(uint32_t length, std::vector<uint32_t> chain, bool cycle = false) {
    const uint32_t e = index_entry(kFile, 1);
    sh(e + kEntryUnits, length);
    sh(e + kEntryFirst, chain[0]);
    for (size_t i = 0; i < chain.size(); ++i) {
      const uint32_t next = i + 1 < chain.size() ? chain[i + 1] : cycle ? chain[0] : 0xFFFF;
      sh(index_link(kFile, chain[i]), next);
      for (uint32_t b = 0; b < 128; ++b) sb(kFile + 6016 + 128 * chain[i] + b, chain[i]);
    }
  }
  uint32_t sum(uint32_t units) {
    uint32_t s = 0;
    for (uint32_t i = 0; i < 128 * units; ++i) s += lbu(kBuffer + i);
    return s;
  }
};

TEST_F(RecordingsScreenTest, BackAndTheOtherRowsReturnWithTheirSounds) {
  EXPECT_EQ(guest_call(taos_80028094).v0, 0u);
  EXPECT_EQ(lbu(0x8004dd29), 1u);
  EXPECT_EQ(list_.calls().at(0)[0], kMw + 2);
  chosen = -2;
  EXPECT_EQ(guest_call(taos_80028094).v0, 1u);
  chosen = 64;
  EXPECT_EQ(guest_call(taos_80028094).v0, 1u);
  EXPECT_EQ(column(fx_, 0), (std::vector<uint32_t>{2, 4}));
  // With input not live the screen leaves its shown flag alone and does not ask the list, whose
  // count stays at 3. The routine behind keep_ still runs, which makes its count 4, so it must
  // stay outside the test for live input.
  sb(0x8004dd29, 0);
  sb(kMw + kMenuInputLive, 0);
  EXPECT_EQ(guest_call(taos_80028094).v0, 0u);
  EXPECT_EQ(lbu(0x8004dd29), 0u);
  EXPECT_EQ(list_.calls().size(), 3u);
  EXPECT_EQ(keep_.calls().size(), 4u);
}

TEST_F(RecordingsScreenTest, AChosenRecordingIsGatheredCheckedAndWatched) {
  recording(3, {9, 4, 7});
  // Unit 9 comes first in the chain but is filled with zeros, so the stored check value is 128 x
  // (0 + 4 + 7) = 1,408. Units 4 and 7 must then appear at +128 and +256 of the buffer, in chain
  // order and not in the order of their numbers.
  for (uint32_t b = 0; b < 128; ++b) sb(kFile + 6016 + 128 * 9 + b, 0);
  sw(index_entry(kFile, 1) + kEntryCheck, 128 * (0 + 4 + 7));
  chosen = 1;
  EXPECT_EQ(guest_call(taos_80028094).v0, 3u);
  EXPECT_EQ(lbu(kBuffer + 128), 4u);
  EXPECT_EQ(lbu(kBuffer + 256 + 127), 7u);
  EXPECT_EQ(sum_.calls().at(0)[1], 384u);
  EXPECT_EQ(unpack_.calls().at(0)[0], kBuffer);
  EXPECT_EQ(unpack_.calls().at(0)[1], 384u);
  EXPECT_EQ(push_.calls().at(0)[0], 0x8004ea1cu);
  EXPECT_EQ(fx_.calls().at(0)[0], 5u);
}

TEST_F(RecordingsScreenTest, AMismatchStaysOnTheList) {
  recording(2, {3, 5});
  // The gathered bytes add up to 128 x (3 + 5) = 1,024, not 1. The result 0 keeps the player on
  // the list, and nothing is unpacked: the comparison has to come before the unpacking, which
  // would otherwise work on damaged data.
  sw(index_entry(kFile, 1) + kEntryCheck, 1);
  chosen = 1;
  EXPECT_EQ(guest_call(taos_80028094).v0, 0u);
  EXPECT_TRUE(unpack_.calls().empty());
  EXPECT_TRUE(push_.calls().empty());
}

TEST_F(RecordingsScreenTest, TheGatherStopsAtTheLength) {
  // a chain of five units under a length of two: two units copied
  for (uint32_t i = 0; i < 128 * 3; ++i) sb(kBuffer + i, 0xEE);
  recording(2, {3, 5, 6, 8, 10});
  chosen = 1;
  sw(index_entry(kFile, 1) + kEntryCheck, 128 * (3 + 5));
  EXPECT_EQ(guest_call(taos_80028094).v0, 3u);
  EXPECT_EQ(lbu(kBuffer + 255), 5u);
  EXPECT_EQ(lbu(kBuffer + 256), 0xEEu);
}

TEST_F(RecordingsScreenTest, BadRecordingsStayInsideTheCardBuffer) {
  // a cyclic chain under a length past the buffer's 992 units
  for (uint32_t a = kBuffer + 0x1F000; a < kBuffer + 0x1F000 + 0x1000; a += 4) sw(a, 0xA5A5A5A5);
  recording(2000, {3, 5, 6}, true);
  chosen = 1;
  StandIn chain(TA_SLOT(taos_80013a40), [](CPU* cpu) {
    // the real walk of the link table, bounded by the kit at 4,096 steps
    uint32_t u = lhu(index_entry(cpu->a0(), cpu->a1()) + kEntryFirst);
    for (uint32_t n = 0; n < cpu->a2() && n < 4096; ++n) u = lhu(index_link(cpu->a0(), u));
    cpu->v0() = uint32_t(int32_t(int16_t(u)));
  });
  EXPECT_EQ(guest_call(taos_80028094).v0, 0u);
  // The copy looks up one unit for each 128 bytes it writes, so 992 lookups mean it stopped
  // exactly at the end of the buffer. The recording is then given up without being unpacked.
  EXPECT_EQ(chain.calls().size(), 992u);
  EXPECT_TRUE(unpack_.calls().empty());
  for (uint32_t a = kBuffer + 0x1F000; a < kBuffer + 0x1F000 + 0x1000; a += 4)
    ASSERT_EQ(lw(a), 0xA5A5A5A5u) << std::hex << a;
  // a cyclic chain under a fitting length copies the length and checks it
  recording(7, {3, 5, 6}, true);
  // Seven units from a circle of three are 3, 5, 6, 3, 5, 6, 3, whose sum is 31, and 128 x 31 =
  // 3,968. The circle in itself is no reason to refuse: the length bounds the copy and the check
  // value decides.
  sw(index_entry(kFile, 1) + kEntryCheck, 128 * (3 + 5 + 6 + 3 + 5 + 6 + 3));
  EXPECT_EQ(guest_call(taos_80028094).v0, 3u);
}

TEST_F(CardScreensTaosTest, TheLaunchScreenEndsTheRunOnItsTwentyFourthFrame) {
  sb(0x80079368, 0);
  EXPECT_EQ(guest_call(taos_800229f8).v0, 0u);
  EXPECT_EQ(lbu(0x80079368), 1u);
  std::vector<uint32_t> results;
  for (int i = 0; i < 26; ++i) results.push_back(guest_call(taos_800229c4).v0);
  // Opening the screen starts its countdown. The first 23 frames return 0 and the 24th returns 7,
  // which ends the run; the frames after it go on returning 7. With the cell at 0x800763dc put to
  // 0 the result is 7 as well, so the countdown does not wrap round and start the wait again.
  std::vector<uint32_t> want(23, 0);
  want.insert(want.end(), 3, 7);
  EXPECT_EQ(results, want);
  sh(0x800763dc, 0);
  EXPECT_EQ(guest_call(taos_800229c4).v0, 7u);
  EXPECT_EQ(guest_call(taos_800229f0).v0, 0u);
}

// ---------------------------------------------------------------------------
// The second-branch menu.

constexpr uint32_t kMenu = 0x8004e884, kCases = 0x8004c2a8;

class SecondMenuTest : public CardScreensTaosTest {
 protected:
  int32_t result = -1;
  StandIn keep_{TA_SLOT(taos_80017c1c)};
  StandIn fx_{TA_SLOT(taos_8001409c)};
  StandIn push_{TA_SLOT(taos_80013c00)};
  StandIn list_{TA_SLOT(taos_80022af0), [this](CPU* cpu) { cpu->v0() = uint32_t(result); }};
  void SetUp() override {
    CardScreensTaosTest::SetUp();
    // a plausible case table: back, nothing, then items 0-4
    const uint32_t cases[7] = {0x8001de90, 0x8001dfb8, 0x8001dea0, 0x8001decc, 0x8001df20, 0x8001df74, 0x8001dfb8};
    for (uint32_t k = 0; k < 7; ++k) sw(kCases + 4 * k, cases[k]);
  }
};

TEST_F(SecondMenuTest, ItemsOfFiveOrMoreClose) {
  // 5 is the first answer past the table and 127 a far one. Both must close the menu through the
  // pushed screen and not read a case address from whatever follows the table.
  for (int32_t item : {5, 6, 40, 127}) {
    result = item;
    EXPECT_EQ(guest_call(taos_8001de24).v0, 3u) << item;
    EXPECT_EQ(push_.calls().back()[0], 0x8004ddfcu);
    EXPECT_EQ(fx_.calls().back()[0], 4u);
  }
  result = -2;
  EXPECT_EQ(guest_call(taos_8001de24).v0, 1u);
  EXPECT_EQ(fx_.calls().back()[0], 2u);
  result = -1;
  const size_t sounds = fx_.calls().size();
  EXPECT_EQ(guest_call(taos_8001de24).v0, 0u);
  EXPECT_EQ(fx_.calls().size(), sounds);
  EXPECT_EQ(list_.calls().at(0)[0], kMenu);
  EXPECT_EQ(list_.calls().at(0)[1], kMw + 2);
  EXPECT_EQ(lbu(0x8004dd29), 1u);
  sb(0x8004dd29, 0);
  sb(kMw + kMenuInputLive, 0);
  EXPECT_EQ(guest_call(taos_8001de24).v0, 0u);
  EXPECT_EQ(lbu(0x8004dd29), 0u);
}

TEST_F(SecondMenuTest, BothRequestFormsFillTheCardWork) {
  // the real set-ups on taos's CardWork
  for (uint32_t i = 0; i < 29; ++i) sb(0x8004bfe4 + i, 0x41 + i);
  result = 0;
  EXPECT_EQ(guest_call(taos_8001de24).v0, 3u);
  EXPECT_EQ(push_.calls().back()[0], 0x8004dd3cu);
  EXPECT_EQ(lw(kWork), kBuffer);
  EXPECT_EQ(lw(kWork + 4), 0u);
  EXPECT_EQ(lbu(kWork + 8), 1u);
  EXPECT_EQ(lbu(kWork + 9), 1u);
  EXPECT_EQ(lw(kWork + 12), 0x8004bfd4u);
  EXPECT_EQ(lbu(kWork + 16), 0x41u);
  EXPECT_EQ(int8_t(lbu(kWork + 88)), 3);
  EXPECT_EQ(lw(0x8007aadc), 0x80017c1cu);
  EXPECT_EQ(lw(kWork + 1196), 0x8001ddf0u);
  for (auto [item, mode] : {std::pair{1, 2u}, {2, 1u}}) {
    // The flag and the halfword get values that neither form writes, so that the zeros expected
    // below show the second form stored them. Without this the flag would still hold the 1 of item
    // 0's form and the halfword might be 0 by chance.
    sb(kWork + 9, 7);
    sh(kWork + 82, 0x1234);
    result = item;
    EXPECT_EQ(guest_call(taos_8001de24).v0, 3u);
    EXPECT_EQ(push_.calls().back()[0], 0x8004dd3cu);
    EXPECT_EQ(lw(kWork + 4), 1u) << item;
    EXPECT_EQ(lbu(kWork + 8), 1u);
    EXPECT_EQ(lbu(kWork + 9), 0u);
    EXPECT_EQ(lbu(kWork + 88), mode);
    EXPECT_EQ(lh(kWork + 82), 0);
    EXPECT_EQ(lw(kWork + 96), 0u);
    EXPECT_EQ(lw(0x8007aadc), 0x80017c1cu);
    EXPECT_EQ(lw(kWork + 1196), 0x8001ddf0u);
  }
  // item 3: the first form, then the recordings screen
  result = 3;
  EXPECT_EQ(guest_call(taos_8001de24).v0, 3u);
  EXPECT_EQ(push_.calls().back()[0], 0x8004ee4cu);
  EXPECT_EQ(lbu(kWork + 9), 1u);
  EXPECT_EQ(column(fx_, 0), (std::vector<uint32_t>{4, 4, 4, 4}));
}

TEST_F(SecondMenuTest, TheDrawingCentresTheListAndTheHelpLine) {
  StandIn height(TA_SLOT(taos_80022ac4), 90);
  StandIn menu(TA_SLOT(taos_80022bcc));
  StandIn width(TA_SLOT(taos_800148a0), 50);
  StandIn text(TA_SLOT(taos_80014764));
  StandIn backdrop(TA_SLOT(taos_80018080));
  StandIn command(TA_SLOT(taos_8002b554));
  StandIn size(TA_SLOT(taos_8002b484));
  StandIn colour(TA_SLOT(taos_8002b568));
  // The help text is found through a table of addresses indexed by the cursor: row 2 is the word
  // at +8. It is centred with half of its measured width, 4 + 160 - 25 = 139, and the list with
  // half of its height, 6 + 120 - 45 = 81.
  sw(0x8004e848 + 8, 0x80110000);
  sb(kMenu + 1, 2);
  EXPECT_EQ(guest_call(taos_8001dfd0, {kEntry, 4, 6, 0x99, 200}).v0, 0u);
  EXPECT_EQ(menu.calls().at(0)[2], 80u);
  EXPECT_EQ(menu.calls().at(0)[3], 6u + 120 - 45);
  EXPECT_EQ(text.calls().at(0)[3], 0x80110000u);
  EXPECT_EQ(text.calls().at(0)[1], 4u + 160 - 25);
  EXPECT_EQ(text.calls().at(0)[2], 214u);
  EXPECT_EQ(backdrop.calls().at(0)[0], kEntry + 8000);
  EXPECT_EQ(backdrop.calls().at(0)[3], 100u);
  StandIn reset(TA_SLOT(taos_80022a18));
  StandIn music(TA_SLOT(taos_80017b94));
  EXPECT_EQ(guest_call(taos_8001e0e8).v0, 0u);
  EXPECT_EQ(reset.calls().at(0)[0], kMenu);
  EXPECT_EQ(music.calls().at(0)[0], 6u);
}

// ---------------------------------------------------------------------------
// The settings slots, the status line and the recordings' space bar on
// taos's cells.

constexpr uint32_t kCurrentCarCell = 0x800793a4, kSlotNameBuffer = 0x800763b4;
constexpr uint32_t kCar = 0x80110000;

TEST_F(CardScreensTaosTest, ASlotStoresTheCurrentCarAndLoadsItBack) {
  std::vector<uint8_t> car(96);
  // Multiplying by 3 keeps all 96 byte values different even where they pass 255 and wrap, so a
  // copy that is shifted or has two bytes exchanged cannot compare equal.
  for (size_t i = 0; i < car.size(); ++i) car[i] = uint8_t(i * 3 + 1);
  put_bytes(kCar, car.data(), car.size());
  sw(kCurrentCarCell, kCar);
  put_str(kSlotNameBuffer, "RALLY");
  // slot 3 at 512 + 116 x 3: the name, the car from +18, used at +114
  guest_call(taos_8001f7b8, {kBuffer, 3});
  const uint32_t slot = kBuffer + 512 + 116 * 3;
  EXPECT_EQ(get_str(slot), "RALLY");
  EXPECT_EQ(get_bytes(slot + 18, 96), car);
  // The car fills +18 to +113, so the used mark at +114 follows it directly, and the slot ends at
  // 116. One byte too many in the car copy would spoil the mark, and a wrong slot size would show
  // in the neighbour checked next.
  EXPECT_EQ(lhu(slot + 114), 1u);
  EXPECT_EQ(lhu(slot - 116 + 114), 0u);  // slot 2 untouched

  // The current car is overwritten before loading. Otherwise the comparison would hold even if the
  // load copied nothing, because the car would still have its first contents.
  const std::vector<uint8_t> other(96, 0x5A);
  put_bytes(kCar, other.data(), other.size());
  EXPECT_EQ(guest_call(taos_8001f8cc, {kBuffer, 3}).v0, 1u);
  EXPECT_EQ(get_bytes(kCar, 96), car);
  // a slot past the last (119) copies nothing
  put_bytes(kCar, other.data(), other.size());
  EXPECT_EQ(guest_call(taos_8001f8cc, {kBuffer, 120}).v0, 0u);
  EXPECT_EQ(get_bytes(kCar, 96), other);
}

// The status line's case blocks, in the order of its texts, and its texts
// in the message block.
constexpr uint32_t kStatusAt[6] = {0x8001fa78, 0x8001fa88, 0x8001fa98, 0x8001faa8, 0x8001fac8, 0x8001fad8};
constexpr uint32_t kStatusText[6] = {0x800781c6, 0x800781a1, 0x800781e2, 0x800781f6, 0x80078205, 0x8007820d};
constexpr uint32_t kDeletingText = 0x8007822b, kNewSlotCaption = 0x8004e9b0;

class StatusLineTest : public CardScreensTaosTest {
 protected:
  StandIn width_{TA_SLOT(taos_800148a0), 40};
  StandIn text_{TA_SLOT(taos_80014764)};
  void SetUp() override {
    CardScreensTaosTest::SetUp();
    // A case table of a plausible order (statuses -2 to 3), where the
    // settings code's data puts it (synthetic).
    const uint32_t order[6] = {1, 0, 2, 3, 4, 5};
    for (uint32_t k = 0; k < 6; ++k) sw(0x8004c330 + 4 * k, kStatusAt[order[k]]);
  }
  uint32_t shown(int32_t status) {
    guest_call(taos_8001fa2c, {kEntry, 160, 100, uint32_t(status)});
    return text_.calls().back()[3];
  }
};

TEST_F(StatusLineTest, EachStatusShowsItsTextAndDeleteModeTheOthers) {
  EXPECT_EQ(shown(-2), kStatusText[1]);
  EXPECT_EQ(shown(-1), kStatusText[0]);
  EXPECT_EQ(shown(0), kStatusText[2]);
  EXPECT_EQ(shown(1), kStatusText[3]);
  EXPECT_EQ(shown(3), kStatusText[5]);
  EXPECT_EQ(shown(7), kStatusText[5]);  // past the table: the last case
  // centred on x (width 40), two pixels above y
  EXPECT_EQ(text_.calls().back()[1], 140u);
  EXPECT_EQ(text_.calls().back()[2], 98u);
  // In delete mode a used slot, status 1, shows the deleting text and the empty slot, status 3,
  // the new-slot caption. Status 2, the leave row, keeps the text its table entry gives.
  sb(0x800763ad, 1);  // delete mode
  EXPECT_EQ(shown(1), kDeletingText);
  EXPECT_EQ(shown(3), kNewSlotCaption);
  EXPECT_EQ(shown(2), kStatusText[4]);
}

TEST_F(StatusLineTest, WithoutItsCaseTableInTheDataTheProgramStops) {
  for (uint32_t k = 0; k < 6; ++k) sw(0x8004c330 + 4 * k, 0);
  // The drawer searches the data for the case table and goes by the addresses in it. With none
  // found it cannot tell which text belongs to a status, so it stops instead of showing a wrong
  // one. EXPECT_EXIT runs the drawing in a child process, so the test itself goes on.
  EXPECT_EXIT(shown(0), ::testing::ExitedWithCode(1), "status line's case table: 0 tables");
  // two tables: which one is meant is not known either
  for (uint32_t k = 0; k < 6; ++k) sw(0x8004c100 + 4 * k, kStatusAt[k]), sw(0x8004c200 + 4 * k, kStatusAt[5 - k]);
  EXPECT_EXIT(shown(0), ::testing::ExitedWithCode(1), "2 tables");
}

class TaosGaugeTest : public CardScreensTaosTest {
 protected:
  std::vector<std::pair<std::string, std::pair<uint32_t, uint32_t>>> drawn_;
  std::vector<uint32_t> formats_;
  StandIn format_{TA_SLOT(taos_80040ea8), [this](CPU* cpu) {
                    formats_.push_back(cpu->a1());
                    put_str(cpu->a0(), std::to_string(cpu->a2()));
                  }};
  StandIn width_{TA_SLOT(taos_8002b5f4), 64};
  StandIn draw_{TA_SLOT(taos_8002b704), [this](CPU* cpu) {
                  drawn_.push_back({get_str(cpu->a3()), {cpu->a1(), cpu->a2()}});
                }};
  StandIn size_{TA_SLOT(taos_8002b484)};
  StandIn command_{TA_SLOT(taos_8002b554)};
  StandIn colour_{TA_SLOT(taos_8002b568)};
  StandIn palette_{TA_SLOT(taos_80013cbc)};
  void SetUp() override {
    CardScreensTaosTest::SetUp();
    // 0x00FFFFFF is the end mark of a GPU packet list, so the entry starts as an empty list. The
    // next word gives the place where the bar's packets are built. The box and list routines are
    // not replaced here, so both must point at usable memory.
    sw(kEntry, 0x00FFFFFF);
    sw(0x8007a0d4, 0x80140000);  // the packets
    // a listed index of two entries of 20 and 30 units, of 145
    const uint32_t record = 0x80130000;
    sw(0x80079374, record + kIndexBody);
    sb(record + kIndexBody + kIndexCount, 2);
    sh(record + kIndexBody + kIndexInUse, 50);
    sh(record + kIndexBody + kIndexCapacity, 145);
    sh(index_entry(record, 0) + kEntryUnits, 20);
    sh(index_entry(record, 1) + kEntryUnits, 30);
    sh(0x800763d0, 7);  // the units needed
  }
};

TEST_F(TaosGaugeTest, TheCaptionsTakeTheirFormatsFromTheMessageBlock) {
  guest_call(taos_80020dc4, {kEntry, 160, 100, 200, 2, 1});
  EXPECT_EQ(formats_, (std::vector<uint32_t>{0x80078317, 0x80078331}));
  ASSERT_EQ(drawn_.size(), 2u);
  EXPECT_EQ(drawn_[0].first, "7");
  EXPECT_EQ(drawn_[0].second, std::make_pair(160u + 136 - 64, 100u));  // ending at x + 136
  EXPECT_EQ(drawn_[1].first, "2");                                     // the entries, then free and total
  EXPECT_EQ(drawn_[1].second, std::make_pair(160u - 32, 109u));        // centred under it
  // A capacity of 0 traps at taos's own routine and goes on.
  sh(0x80130000 + kIndexBody + kIndexCapacity, 0);
  const size_t log = log_size();
  guest_call(taos_80020dc4, {kEntry, 160, 100, 200, 3, 0});
  EXPECT_GE(log_lines_since(log, "break at 80020dc4"), 1);
}

TEST_F(CardScreensTaosTest, TheBlockPageShowsItsLinesTheCountAndItsArrows) {
  StandIn pair(TA_SLOT(taos_80014ba4));
  StandIn width(TA_SLOT(taos_8002b5f4), 16);
  std::vector<std::string> counts;
  StandIn draw(TA_SLOT(taos_8002b704), [&](CPU* cpu) { counts.push_back(get_str(cpu->a3())); });
  StandIn size(TA_SLOT(taos_8002b484));
  StandIn command(TA_SLOT(taos_8002b554));
  StandIn colour(TA_SLOT(taos_8002b568));
  StandIn palette(TA_SLOT(taos_80013cbc), 0x123456);
  StandIn left(TA_SLOT(taos_8001ee48));
  StandIn right(TA_SLOT(taos_8001ee00));
  // the digit buffer's first bytes as the data would hold them (synthetic)
  const uint8_t digits[4] = {'0', 0, 0, 0};
  put_bytes(0x8004c5fc, digits, 4);
  sb(0x800763d3, 14);  // the most blocks
  sb(0x8004dd31, 1);   // the blink on
  // Sets the number of blocks and draws the page once. The three numbers cover both ends and the
  // middle: 2 has only the right arrow, 14, the most, only the left one, and 12 has both, which
  // makes two calls for each arrow.
  auto page = [&](uint32_t n) {
    sb(0x800763d2, n);
    guest_call(taos_80022124, {kEntry, 10, 20, 0, 200});
  };
  for (uint32_t n : {2u, 12u, 14u}) {
    page(n);
    // the count centred under the lines: width 16, at x + 160 - 8, y + 150
    EXPECT_EQ(draw.calls().back()[1], 10u + 160 - 8);
    EXPECT_EQ(draw.calls().back()[2], 20u + 150);
  }
  EXPECT_EQ(counts, (std::vector<std::string>{"2", "12", "14"}));
  ASSERT_EQ(pair.calls().size(), 3u);
  EXPECT_EQ(pair.calls()[0][3], 0x8007829fu);
  EXPECT_EQ(pair.calls()[0][4], 0x800782bau);
  // arrows: the left from 3 blocks, the right below the most
  EXPECT_EQ(left.calls().size(), 2u);   // 12 and 14
  EXPECT_EQ(right.calls().size(), 2u);  // 2 and 12
  EXPECT_EQ(right.calls()[0][1], 10u + 182);
  EXPECT_EQ(right.calls()[0][3], 0x123456u);
}

}  // namespace
