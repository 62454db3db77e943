// taos's title screen: the cursor on the two-by-two grid, the confirm, the
// idle count, the blink, the item uploads, the load of the pictures by entry
// mode, the title's pass with its time-out, and the hooked input entry. The
// picture archive, its tables and the pad record's words are synthetic; the
// libraries below the title are stand-ins.
#include "game/common/engine/handover.h"
#include "game/common/sdk/pad/pad_input.h"
#include "game/common/engine/scene_record.h"
#include "game/taos/taos_data.h"
#include "taos_title_test.routines.h"
#include "runtime/services.h"
#include "tests/game/taos/taos_kit.h"

#include <string>
#include <vector>

namespace {

constexpr uint32_t kBlink = 0x8004dac8, kCursor = 0x8004dacc, kIdle = 0x8004dad0, kDone = 0x8004dad4;
// These tables lie end to end: an item has 12 bytes, six alternate entries and then six normal
// ones, so kNormal is kAlt + 6 and four items end at kRects. Four 8-byte rectangles then end at
// kBlink, so a write past a table changes its neighbour.
constexpr uint32_t kRects = 0x8004daa8, kAlt = 0x8004da78, kNormal = 0x8004da7e;
// Eight slots, this many bytes apart: 0 to 3 hold the items' alternate pictures, 4 to 7 their
// normal ones. A picture takes 336 x 40 units of 2 bytes, 26,880 bytes, so it fits its slot.
constexpr uint32_t kBuffers = kTaosLoadBuffer, kItemBytes = 27840;
constexpr uint32_t kArchive = 0x800cd02c, kArchiveName = 0x8004b448;
constexpr uint32_t kPad = 0x80075790;

constexpr uint32_t kUp = 0x10, kRight = 0x20, kDown = 0x40, kLeft = 0x80;
constexpr uint32_t kStart = 0x0008, kCircle = 0x2000, kCross = 0x4000, kL1 = 0x0400;

class TaosTitleTest : public TaosLibTest {
 protected:
  void SetUp() override {
    TaosLibTest::SetUp();
    sw(kCursor, 0);
    sw(kBlink, 0);
    sw(kIdle, 1800);
    sw(kDone, 0);
  }
  void TearDown() override {
    // The input entry's test leaves this at 2; it is cleared so that the mode does not carry into
    // later tests.
    g_original_game = 0;
    TaosLibTest::TearDown();
  }
  // One frame of the title's input with `pressed` newly pressed.
  void input(uint32_t pressed) {
    // Only the newly pressed buttons are written. The body finds them because read_ returns kPad
    // as the record's address.
    sh(kPad + kPadPressed, pressed);
    guest_call(taos_800114dc_orig);
  }
  // The effect number of each sound so far: 0 goes with a cursor move, 4 with a confirm.
  std::vector<uint32_t> effects() const {
    std::vector<uint32_t> v;
    for (const auto& c : effect_.calls()) v.push_back(c[0]);
    return v;
  }
  // The item mask of each upload so far: a set bit n shows item n in its normal picture, a clear
  // one in its alternate.
  std::vector<uint32_t> uploads() const {
    std::vector<uint32_t> v;
    for (const auto& c : upload_.calls()) v.push_back(c[0]);
    return v;
  }

  StandIn poll_{TA_SLOT(taos_8003acc8)};
  StandIn read_{TA_SLOT(taos_800105d0), kPad};
  StandIn effect_{TA_SLOT(taos_80010fd8)};
  StandIn upload_{TA_SLOT(taos_800113f8)};
};

// Bit 0 of the cursor is the column and bit 1 the row, and a move wraps: right from 1 gives 0,
// down from 2 gives 0. Two directions at once move nothing and make no sound, and a cross pressed
// with them does not confirm.
TEST_F(TaosTitleTest, OneDirectionMovesTheCursorAcrossOrDownTheGrid) {
  const struct {
    const char* what;
    uint32_t from;
    std::vector<uint32_t> presses;
    uint32_t to;
    size_t sounds;
  } cases[] = {
      {"right, right from item 0", 0, {kRight, kRight}, 0, 2},
      {"right from item 0", 0, {kRight}, 1, 1},
      {"left from item 1", 1, {kLeft}, 0, 1},
      {"down from item 1", 1, {kDown}, 3, 1},
      {"up from item 3", 3, {kUp}, 1, 1},
      {"down from item 2", 2, {kDown}, 0, 1},
      {"up and right at once", 0, {kUp | kRight}, 0, 0},
      {"left and right at once", 1, {kLeft | kRight | kCross}, 1, 0},
      {"a button that is neither", 2, {kL1}, 2, 0},
  };
  for (const auto& c : cases) {
    sw(kCursor, c.from);
    size_t before = effect_.calls().size();
    for (uint32_t p : c.presses) input(p);
    EXPECT_EQ(lw(kCursor), c.to) << c.what;
    EXPECT_EQ(effect_.calls().size() - before, c.sounds) << c.what;
    EXPECT_EQ(lw(kDone), 0u) << c.what;
  }
  for (uint32_t e : effects()) EXPECT_EQ(e, 0u);
  EXPECT_TRUE(upload_.calls().empty());
  EXPECT_EQ(poll_.calls().size(), read_.calls().size());
}

TEST_F(TaosTitleTest, AConfirmAloneChoosesTheCursorItem) {
  for (uint32_t button : {kStart, kCircle, kCross}) {
    sw(kDone, 0);
    sw(kCursor, 2);
    input(button);
    EXPECT_EQ(lw(kDone), 1u) << button;
    EXPECT_EQ(lw(kCursor), 2u) << button;
    EXPECT_EQ(effects().back(), 4u) << button;
    EXPECT_EQ(uploads().back(), 1u << 2) << button;  // the chosen item in its normal picture
  }
}

TEST_F(TaosTitleTest, AConfirmWithADirectionIsLost) {
  // The direction wins and the cross is dropped. As the record reports a press in one frame only,
  // the next frame has nothing to confirm with; the player must release the button and press it
  // again.
  input(kRight | kCross);
  EXPECT_EQ(lw(kCursor), 1u);
  EXPECT_EQ(lw(kDone), 0u);
  input(0);  // the button still held is not new
  EXPECT_EQ(lw(kDone), 0u);
  EXPECT_EQ(effects(), (std::vector<uint32_t>{0}));
  EXPECT_TRUE(upload_.calls().empty());
}

TEST_F(TaosTitleTest, EighteenHundredIdleFramesEndTheTitle) {
  int frames = 0;
  // The cap of 5,000 frames makes a count that never ends fail the test instead of hanging it.
  while (lw(kDone) == 0 && frames < 5000) {
    input(0);
    ++frames;
  }
  EXPECT_EQ(frames, 1800);
  EXPECT_EQ(lw(kIdle), 0u);
  EXPECT_EQ(uploads(), (std::vector<uint32_t>{0}));  // every item in its alternate picture

  // A press in frame 1,799 starts the count again: 1,799 frames more.
  sw(kIdle, 1800);
  sw(kDone, 0);
  // 1,798 idle frames take the count from 1,800 to 2.
  for (int i = 1; i < 1799; ++i) input(0);
  EXPECT_EQ(lw(kIdle), 2u);
  // A button that neither moves nor confirms still restarts the count. The same frame then counts
  // down once, which leaves 1,799 and not 1,800.
  input(kL1);
  EXPECT_EQ(lw(kIdle), 1799u);
  frames = 1799;
  while (lw(kDone) == 0 && frames < 5000) {
    input(0);
    ++frames;
  }
  EXPECT_EQ(frames, 1799 + 1799);
}

TEST_F(TaosTitleTest, TheCursorItemBlinksFiveAlternateFramesInTwelve) {
  StandIn unused(TA_SLOT(taos_80046644));
  upload_.result = 0;
  sw(kCursor, 1);
  std::vector<uint32_t> blinks;
  for (int i = 0; i < 24; ++i) {
    // Input advances the blink count and the draw reads it, so the first draw sees 1 and the
    // twelfth sees 0. An idle input uploads nothing here, so upload i belongs to frame i.
    input(0);
    blinks.push_back(lw(kBlink));
    guest_call(taos_80011494);
  }
  EXPECT_EQ(blinks, (std::vector<uint32_t>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 0,
                                          1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 0}));
  int alternate = 0;
  for (size_t i = 0; i < 12; ++i) {
    uint32_t mask = upload_.calls()[i][0];
    EXPECT_EQ(mask & 0xD, 0xDu) << "the other items stay normal";
    // Bit 1 is the cursor's item; when it is clear, the item shows its alternate picture. That
    // happens in the draws with blink 1, 2, 3, 4 and 0, five in all.
    if ((mask & 2) == 0) ++alternate;
  }
  EXPECT_EQ(alternate, 5);
  // blink 4 alternate, 5 normal
  for (uint32_t b : {4u, 5u}) {
    sw(kBlink, b);
    guest_call(taos_80011494);
    EXPECT_EQ(uploads().back(), b == 4 ? 0xDu : 0xFu) << b;
  }
}

TEST_F(TaosTitleTest, ItemUploadsTakeTheNormalOrAlternateBufferAndWaitEach) {
  std::vector<std::string> log;
  StandIn put(TA_SLOT(taos_800468f0), [&](CPU* cpu) {
    // The addresses are turned back into an item number and a buffer slot. With mask 5, items 0
    // and 2 come from slots 4 and 6 (item + 4), items 1 and 3 from slots 1 and 3.
    log.push_back("put " + std::to_string((cpu->a0() - kRects) / 8) + " " +
                  std::to_string((cpu->a1() - kBuffers) / kItemBytes));
  });
  StandIn sync(TA_SLOT(taos_80046644), [&](CPU* cpu) { log.push_back("sync " + std::to_string(cpu->a0())); });
  guest_call(taos_800113f8, {0x5});  // items 0 and 2 normal
  EXPECT_EQ(log, (std::vector<std::string>{"put 0 4", "sync 0", "put 1 1", "sync 0", "put 2 6",
                                           "sync 0", "put 3 3", "sync 0"}));
}

TEST_F(TaosTitleTest, ExitTestGivesTheDoneFlag) {
  sw(kDone, 0);
  EXPECT_EQ(guest_call(taos_80011634).v0, 0u);
  sw(kDone, 1);
  EXPECT_EQ(guest_call(taos_80011634).v0, 1u);
}

TEST_F(TaosTitleTest, InputEntryRunsTheBodyOnceInEveryMode) {
  for (int mode : {0, 1, 2}) {
    g_original_game = mode;
    StandIn body(TA_SLOT(taos_800114dc_orig));
    guest_call(taos_800114dc);
    EXPECT_EQ(body.calls().size(), 1u) << "mode " << mode;
  }
}

// The title's load on a synthetic archive of 64 entries; entry n's picture at
// +0x1000 + 0x100 n. Item i's alternate picture for entry mode m is entry
// 12 + i + 4 m, its normal one 40 + i + 4 m.
class TaosTitleLoadTest : public TaosLibTest {
 protected:
  void SetUp() override {
    TaosLibTest::SetUp();
    // The archive's table starts at +16 with 12 bytes an entry, the picture's offset in the first
    // word. The even spacing of 0x100 lets decode_ work the entry number back out of an address.
    for (uint32_t n = 0; n < 64; ++n) sw(kArchive + 16 + 12 * n, 0x1000 + 0x100 * n);
    for (uint32_t i = 0; i < 4; ++i) {
      for (uint32_t m = 0; m < 6; ++m) {
        // Each item and mode gets its own entry, so a wrong row or column shows in the log: item 1
        // in mode 2 has alternate 21 and normal 49. The highest, 40 + 3 + 20 = 63, is the last
        // entry of the archive.
        sb(kAlt + 12 * i + m, 12 + i + 4 * m);
        sb(kNormal + 12 * i + m, 40 + i + 4 * m);
      }
      sh(kRects + 8 * i, 100 + 400 * (i & 1));
      sh(kRects + 8 * i + 2, 300 + 60 * (i >> 1));
      sh(kRects + 8 * i + 4, 336);  // 224 pixels of 24-bit colour
      sh(kRects + 8 * i + 6, 40);
    }
    put_str(kArchiveName, "TITLE.ARC");
  }
  std::vector<std::string> log_;
  // The result is the loaded archive's address; zero stands for an archive that could not be
  // loaded.
  StandIn load_{TA_SLOT(taos_80029de0), kArchive};
  StandIn decode_{TA_SLOT(taos_800110d4), [this](CPU* cpu) {
                    uint32_t r = cpu->a1();
                    log_.push_back("decode " + std::to_string((cpu->a0() - kArchive - 0x1000) / 0x100) + " at " +
                                   std::to_string(lh(r)) + "," + std::to_string(lh(r + 2)) + " " +
                                   std::to_string(lh(r + 4)) + "x" + std::to_string(lh(r + 6)));
                  }};
  StandIn keep_{TA_SLOT(taos_80046950), [this](CPU* cpu) {
                  log_.push_back("keep " + std::to_string((cpu->a0() - kRects) / 8) + " in " +
                                 std::to_string((cpu->a1() - kBuffers) / kItemBytes));
                }};
  StandIn sync_{TA_SLOT(taos_80046644), [this](CPU* cpu) { log_.push_back("sync " + std::to_string(cpu->a0())); }};
};

TEST_F(TaosTitleLoadTest, TilesThenEachItemsPicturesOfTheEntryModesColumn) {
  sb(kTaosHandover + kHandoverEntryMode, 2);
  guest_call(taos_800111c4);
  ASSERT_EQ(load_.calls().size(), 1u);
  EXPECT_EQ(load_.calls()[0][0], kArchiveName);
  EXPECT_EQ(load_.calls()[0][1], kArchive);
  EXPECT_EQ(load_.calls()[0][2], 0u);
  EXPECT_EQ(load_.calls()[0][3], 0u);
  std::vector<std::string> want;
  // Tile 5, for example, goes to x 240, y 160. The twelve tiles cover 960 units by 480 lines, a
  // picture of 640 x 480 pixels.
  for (int k = 0; k < 12; ++k)  // 240 VRAM units a 160-pixel tile, four a row
    want.push_back("decode " + std::to_string(k) + " at " + std::to_string((k & 3) * 240) + "," +
                   std::to_string((k >> 2) * 160) + " 160x160");
  // Both pictures of an item are decoded into the same rectangle, so the normal one must be kept,
  // and the sync made, before the alternate one overwrites it. The table holds the width as 336
  // units, but the decoder is given pixels: 336 x 2 / 3 = 224.
  for (int i = 0; i < 4; ++i) {
    std::string at = " at " + std::to_string(100 + 400 * (i & 1)) + "," + std::to_string(300 + 60 * (i >> 1)) +
                     " 224x40";
    want.push_back("decode " + std::to_string(40 + i + 8) + at);  // normal, column 3
    want.push_back("keep " + std::to_string(i) + " in " + std::to_string(i + 4));
    want.push_back("sync 0");
    want.push_back("decode " + std::to_string(12 + i + 8) + at);  // alternate
    want.push_back("keep " + std::to_string(i) + " in " + std::to_string(i));
    want.push_back("sync 0");
  }
  EXPECT_EQ(log_, want);
}

TEST_F(TaosTitleLoadTest, AMissingArchiveEndsTheProgramNamingIt) {
  load_.result = 0;
  EXPECT_EXIT(guest_call(taos_800111c4), ::testing::ExitedWithCode(1), "TITLE.ARC");
  EXPECT_TRUE(log_.empty());
}

// One title pass after another, the runner a stand-in that ends each run
// with a choice or a time-out.
class TaosTitlePassTest : public TaosLibTest {
 protected:
  std::vector<std::string> log_;
  StandIn::Action note(const std::string& what) {
    // The text is captured by value because the action runs long after note has returned.
    return [this, what](CPU*) { log_.push_back(what); };
  }
};

TEST_F(TaosTitlePassTest, ATimeOutTriesADemoAndTheMovieThenShowsTheTitleAgain) {
  StandIn reset(TA_SLOT(taos_8002a114), note("reset")), mode(TA_SLOT(taos_8002a15c), note("mode")),
      fill(TA_SLOT(taos_80040ed8),
           [&](CPU* cpu) {
             log_.push_back("clear");
             for (uint32_t i = 0; i < cpu->a2(); ++i) sb(cpu->a0() + i, cpu->a1());
           }),
      layer(TA_SLOT(taos_8002a3d0), note("layer")),
      wait(TA_SLOT(taos_8004a458), note("wait")), off(TA_SLOT(taos_8002a728), note("off")),
      load(TA_SLOT(taos_800111c4), note("load")), pad(TA_SLOT(taos_800105a8), note("pad")),
      demo(TA_SLOT(taos_800104c0), note("demo")), movie(TA_SLOT(taos_800109a0), note("movie"));
  std::vector<std::vector<uint32_t>> scenes;
  int runs = 0;
  StandIn run(TA_SLOT(taos_8002a4f0), [&](CPU* cpu) {
    log_.push_back("run");
    std::vector<uint32_t> s;
    for (uint32_t i = 0; i < kSceneSize; i += 4) s.push_back(lw(cpu->a0() + i));
    scenes.push_back(s);
    // These checks matter most in the second run: the first leaves cursor 3, idle 0 and done 1, so
    // each pass must set the cells again before it starts the runner.
    EXPECT_EQ(lw(kCursor), 0u);
    EXPECT_EQ(lw(kBlink), 0u);
    EXPECT_EQ(lw(kIdle), 1800u);
    EXPECT_EQ(lw(kDone), 0u);
    EXPECT_EQ(lbu(kTaosHandover + kHandoverArcadeMode), 0u);
    EXPECT_EQ(lbu(0x800737c4), 30u);
    EXPECT_EQ(lbu(0x800737c5), 10u);
    EXPECT_EQ(lw(0x8007a1f4), 1u);
    // the first run times out; the second ends with item 3 chosen
    sw(kIdle, ++runs == 1 ? 0 : 1234);
    sw(kCursor, 3);
    sw(kDone, 1);
  });
  // Values other than those the pass writes, so that the checks inside the runner prove the writes
  // were made.
  sb(kTaosHandover + kHandoverArcadeMode, 2);
  sb(0x800737c4, 1), sb(0x800737c5, 1);
  guest_call(taos_80011644);
  const std::vector<std::string> pass = {"reset", "mode", "clear", "layer", "wait", "off", "load", "pad", "run"};
  // The time-out of the first pass leads to the demo, the movie and a complete second pass, load
  // included. The choice in the second returns at once, with neither demo nor movie.
  std::vector<std::string> want = pass;
  want.push_back("demo");
  want.push_back("movie");
  want.insert(want.end(), pass.begin(), pass.end());
  EXPECT_EQ(log_, want);
  EXPECT_EQ(lw(kCursor), 3u);  // the choice, for the mode loop

  // The areas follow one another: 5,120 words are 0x5000 bytes, so the first ends at 0x8016402c,
  // where the second begins, and the second ends at 0x8016902c, the first address checked below.
  // The next address is 0x10000 bytes further on.
  EXPECT_EQ(reset.calls()[0][0], 0x8015f02cu);
  EXPECT_EQ(reset.calls()[0][1], 0x8016402cu);
  EXPECT_EQ(reset.calls()[0][2], 5120u);
  EXPECT_EQ(lw(0x8007a0e0), 0x8016902cu);
  EXPECT_EQ(lw(0x8007a0e4), 0x8017902cu);
  EXPECT_EQ(lw(0x8007a0d0), 0x10000u);
  EXPECT_EQ(mode.calls()[0][0], 22u);
  EXPECT_EQ(fill.calls()[0][1], 0u);
  EXPECT_EQ(fill.calls()[0][2], 40u);
  // The record that was cleared is the very one handed to the runner.
  EXPECT_EQ(fill.calls()[0][0], run.calls()[0][0]);
  EXPECT_EQ(layer.calls()[0][0], 0x80076070u);
  EXPECT_EQ(lw(0x80076070 + 8), 0u);
  EXPECT_EQ(lw(0x80076070 + 12), 32u);
  EXPECT_EQ(wait.calls()[0][0], 0u);
  EXPECT_EQ(off.calls()[0][0], 0u);
  ASSERT_EQ(scenes.size(), 2u);
  // logic, exit test and draw; every other slot and flag 0
  EXPECT_EQ(scenes[0], (std::vector<uint32_t>{0, 0, 0x800114dc, 0x80011634, 0x80011494, 0, 0, 0, 0, 0}));
  EXPECT_EQ(scenes[1], scenes[0]);
}

// The first pad's record through taos's own controller module: the start,
// then a read per frame of port 1's copy (synthetic: a digital pad).
using TaosFirstPadTest = TaosLibTest;

TEST_F(TaosFirstPadTest, ReadsPortOneIntoTheRecordAndReportsOnlyNewPresses) {
  constexpr uint32_t kCopy = 0x8007abc0;
  // Read as bytes from the lowest address, the word gives 0x1e = 30 and then 0x0a = 10. The start
  // copies the pair to all 16 buttons.
  sw(0x800737c4, 0x00000a1e);  // the default repeat entry: delay 30, period 10
  guest_call(taos_800105a8);
  for (uint32_t i = 0; i < 16; ++i) {
    EXPECT_EQ(lbu(kPad + kPadRepeats + 4 * i + kRepeatDelay), 30u) << i;
    EXPECT_EQ(lbu(kPad + kPadRepeats + 4 * i + kRepeatPeriod), 10u) << i;
  }
  // One frame: puts the raw report in port 1's copy, lets taos read it and returns the newly
  // pressed buttons. A set bit in `held` is a button down, so cross, 0x4000, is stored as 0xBFFF.
  auto frame = [&](uint32_t held) {
    sb(kCopy + 0, 0);     // status: good
    sb(kCopy + 1, 0x41);  // a digital pad
    sh(kCopy + 2, ~held & 0xFFFF);  // buttons arrive inverted
    uint32_t rec = guest_call(taos_800105d0).v0;
    EXPECT_EQ(rec, kPad);
    return lhu(kPad + kPadPressed);
  };
  // A button already down at the first read counts as held but not as pressed, so one held since
  // before the title cannot confirm. It has to be released and pressed again, as the later frames
  // do.
  EXPECT_EQ(frame(kCross), 0u);  // the first read after the start knows no earlier state
  EXPECT_EQ(lhu(kPad + kPadHeld), kCross);
  EXPECT_EQ(frame(kCross), 0u);
  EXPECT_EQ(frame(0), 0u);
  EXPECT_EQ(frame(kCross | kRight), kCross | kRight);
  EXPECT_EQ(frame(kCross | kRight), 0u);
}

}  // namespace
