// The race's end on synthetic cells, boxes and texts (named so): the finish
// and end countdowns, the end-of-race composers, the banner and backdrop,
// the two-item choice's boxes and pulse, the start's choice line and its
// step. Elements and text routines stand in and log their calls; the
// filled rectangle and the outline are the game's own.
#include "tests/game/common/lib_kit.h"

#include "end_of_race_test.routines.h"
#include "game/common/cars/race_entry.h"
#include "game/tamain/race_cells.h"
#include "runtime/guest.h"
#include "runtime/hooks.h"
#include "tests/game/tamain/scene/hud_spans.h"
#include "tests/game/common/models/render_kit.h"
#include "tests/game/tamain/scene/call_log.h"

#include <string>
#include <vector>

namespace {

using call_log::Lines;
using call_log::num;

constexpr uint32_t kHud = 0x80120010;
// kWrite is the cell that holds the address for the next packet, and kPackets is the buffer it is
// pointed at. A test that draws more than once sets it back.
constexpr uint32_t kPackets = 0x80160000, kWrite = 0x800bfe7c;
// Both are single bytes, read with lbu; the routines under test change them and the tests set them
// beforehand.
constexpr uint32_t kEndCode = 0x800b63f0, kChoiceFlag = 0x800b63f2;
// Two neighbouring halfwords: the chosen item, which may be negative, and the frame counter that
// drives the pulse.
constexpr uint32_t kCursor = 0x80091324, kFrames = 0x80091326;
constexpr uint32_t kMode = 0x800cb824;

// The list head as the call log prints it, for building expected lines.
const std::string H = num(kHud);

// Gives a test an empty HUD list, a fresh packet buffer and the game mode set to 1, and puts the
// mode back afterwards.
class EndOfRaceTest : public LibTest {
 protected:
  void SetUp() override {
    LibTest::SetUp();
    // The mode is a global that outlives the test, so TearDown must restore it.
    saved_ = g_original_game;
    g_original_game = 1;
    ta_hud_reset();
    // Composers are called without arguments and find the list head through this cell, which is
    // why their logged lines begin with H.
    sw(kHudWord, kHud);
    // The low 24 bits of a tag link to the next packet and 0xFFFFFF ends the chain, so this head
    // is an empty list.
    sw(kHud, 0x00FFFFFF);
    sw(kWrite, kPackets);
  }
  void TearDown() override {
    g_original_game = saved_;
    LibTest::TearDown();
  }
  // Stand-ins for what the composers call.
  void elements() {
    // The number after the name is how many arguments are logged: big_word with 4 gives the head,
    // 68, the colour and 1.
    log.add(TA_SLOT(tamain_800300e4), "big_word", 4);
    log.add(TA_SLOT(tamain_800214c8), "finish_order", 3);
    log.add(TA_SLOT(tamain_80030898), "bars", 3);
    log.add(TA_SLOT(tamain_80030aac), "backdrop", 1);
    log.add(TA_SLOT(tamain_800306b0), "title", 4);
    log.add(TA_SLOT(tamain_80030160), "timing", 1);
    log.add(TA_SLOT(tamain_8002e2f4), "popup", 0);
    log.add(TA_SLOT(tamain_8002e330), "split", 0);
    log.add(TA_SLOT(tamain_800307f0), "count", 3);
    log.add(TA_SLOT(tamain_800303ec), "panel", 1);
  }
  call_log::Log log;
  int saved_ = 0;
};

// ---------------------------------------------------------------------------
// The finish countdown: three seconds of frames in state 6 or 7, end code 3.

TEST_F(EndOfRaceTest, FinishCountdownStartsThreeSecondsOfFrames) {
  // The two starts differ in the state they set; timer and return value are the same.
  const struct {
    NativeFn fn;
    uint32_t state;
  } starts[] = {{tamain_80023444, 6}, {tamain_80023470, 7}};
  for (const auto& s : starts)
    for (uint32_t rate : {60u, 30u}) {
      // State and timer are zeroed so values left by the previous pass can't satisfy the checks.
      sh(kRaceState, 0);
      sh(kRaceStateTimer, 0);
      sw(kStepRate, rate);
      EXPECT_EQ(guest_call(s.fn).v0, 3 * rate);
      EXPECT_EQ(lh(kRaceState), int32_t(s.state));
      EXPECT_EQ(lhu(kRaceStateTimer), 3 * rate);
    }
}

// 180 frames at 60: the 181st step sets code 3; at 30 the 91st. Later steps
// count on (0xFFFE ...) without setting it again.
TEST_F(EndOfRaceTest, FinishCountdownEndsTheRaceOnTheStepAfterZero) {
  for (uint32_t rate : {60u, 30u})
    for (NativeFn start : {tamain_80023444, tamain_80023470}) {
      sw(kStepRate, rate);
      sb(kEndCode, 0);
      guest_call(start);
      // The loop includes step 3 * rate, which brings the timer to 0 with the code still clear.
      // The step that finds 0 sets the code and wraps the halfword to 0xFFFF.
      for (uint32_t n = 1; n <= 3 * rate; ++n) {
        guest_call(tamain_800234cc);
        ASSERT_EQ(lbu(kEndCode), 0u) << rate << " step " << n;
      }
      EXPECT_EQ(lhu(kRaceStateTimer), 0u);
      guest_call(tamain_800234cc);
      EXPECT_EQ(lbu(kEndCode), 3u) << rate;
      EXPECT_EQ(lhu(kRaceStateTimer), 0xFFFFu);
      // Clearing the code by hand shows whether a further step would set it again.
      sb(kEndCode, 0);
      guest_call(tamain_800234cc);
      EXPECT_EQ(lhu(kRaceStateTimer), 0xFFFEu);
      EXPECT_EQ(lbu(kEndCode), 0u);
    }
}

TEST_F(EndOfRaceTest, FinishCountdownStepOutsideStates6And7ChangesNothing) {
  // 0x106 has 6 in its low byte, so a check of that byte alone would wrongly accept it. The timer
  // is 0 because a step that acted would then set code 3 at once.
  for (int state : {0, 5, 8, 9, -1, 0x106}) {
    sh(kRaceState, uint32_t(state));
    sh(kRaceStateTimer, 0);
    sb(kEndCode, 0);
    guest_call(tamain_800234cc);
    EXPECT_EQ(lhu(kRaceStateTimer), 0u) << state;
    EXPECT_EQ(lbu(kEndCode), 0u) << state;
  }
}

// Only variant 2 starts the countdown in state 7.
TEST_F(EndOfRaceTest, VariantEndActionStartsTheCountdownForVariant2Only) {
  sw(kStepRate, 60);
  for (uint32_t variant : {0u, 1u, 3u, 255u}) {
    sb(kRaceVariant, variant);
    // State 5 and timer 77 differ from what the start writes, 7 and 180, so an unwanted start
    // would show.
    sh(kRaceState, 5);
    sh(kRaceStateTimer, 77);
    guest_call(tamain_8002349c);
    EXPECT_EQ(lh(kRaceState), 5) << variant;
    EXPECT_EQ(lhu(kRaceStateTimer), 77u) << variant;
  }
  sb(kRaceVariant, 2);
  guest_call(tamain_8002349c);
  EXPECT_EQ(lh(kRaceState), 7);
  EXPECT_EQ(lhu(kRaceStateTimer), 180u);
}

// ---------------------------------------------------------------------------
// The end countdown: eight seconds in state 6, end code 2; both twins.

TEST_F(EndOfRaceTest, EndCountdownEndsWithCode2OnTheFrameItReachesZero) {
  // A start is paired with its own step; both pairs must behave alike.
  const struct {
    NativeFn start, step;
  } twins[] = {{tamain_8002630c, tamain_80026334}, {tamain_800264a0, tamain_800264c8}};
  for (const auto& t : twins)
    for (uint32_t rate : {60u, 30u}) {
      sw(kStepRate, rate);
      sb(kEndCode, 0);
      sh(kRaceState, 0);
      guest_call(t.start);
      EXPECT_EQ(lh(kRaceState), 6);
      EXPECT_EQ(lhu(kRaceStateTimer), 8 * rate);  // 480 or 240
      // Stops one step short, with the timer at 1. The next step reaches 0 and sets the code in
      // that same call, unlike the finish countdown, which needs one step more.
      for (uint32_t n = 1; n < 8 * rate; ++n) {
        guest_call(t.step);
        ASSERT_EQ(lbu(kEndCode), 0u) << rate << " step " << n;
      }
      guest_call(t.step);
      EXPECT_EQ(lbu(kEndCode), 2u) << rate;
      EXPECT_EQ(lhu(kRaceStateTimer), 0u);
    }
}

TEST_F(EndOfRaceTest, EndCountdownStepOutsideState6ChangesNothing) {
  for (NativeFn step : {tamain_80026334, tamain_800264c8})
    for (int state : {0, 5, 7, 8, -1}) {
      sh(kRaceState, uint32_t(state));
      // With the timer at 1, a step that wrongly acted would set code 2 straight away.
      sh(kRaceStateTimer, 1);
      sb(kEndCode, 0);
      guest_call(step);
      EXPECT_EQ(lhu(kRaceStateTimer), 1u) << state;
      EXPECT_EQ(lbu(kEndCode), 0u) << state;
    }
}

// ---------------------------------------------------------------------------
// The end-of-race composers.

Lines running_a(uint32_t variant) {
  // The lines logged while the race runs, in call order; the variant is passed on to the title.
  return {"title " + H + ",68," + num(variant) + ",0", "timing " + H, "popup", "panel " + H};
}

TEST_F(EndOfRaceTest, ComposerAShowsTheBigWordThenTheResultsByState) {
  elements();
  sb(kRaceVariant, 3);
  const std::string big = "big_word " + H + ",68," + num(0x808080) + ",1";
  Lines over = {big};
  for (const auto& l : running_a(3)) over.push_back(l);
  // In states 8 and 9 the last finish_order argument is the timer over 8: 7 gives 0, 8 gives 1, 48
  // gives 6. The timer is read as signed, so -8 gives -1. State 10 falls back to the running HUD.
  const struct {
    int state, timer;
    Lines want;
  } cases[] = {
      {0, 0, running_a(3)},
      {5, 0, running_a(3)},
      {6, 100, over},
      {7, 100, over},
      {8, 7, {"finish_order " + H + ",68,0", "bars " + H + ",15,112", "backdrop " + H}},
      {8, 8, {"finish_order " + H + ",68,1", "bars " + H + ",15,112", "backdrop " + H}},
      {9, 48, {"finish_order " + H + ",68,6", "bars " + H + ",15,112", "backdrop " + H}},
      {9, -8, {"finish_order " + H + ",68,-1", "bars " + H + ",15,112", "backdrop " + H}},
      {10, 48, running_a(3)},
  };
  for (const auto& c : cases) {
    log.lines.clear();
    sh(kRaceState, uint32_t(c.state));
    sh(kRaceStateTimer, uint32_t(c.timer));
    guest_call(tamain_80025f9c);
    EXPECT_EQ(log.lines, c.want) << c.state << " " << c.timer;
  }
}

TEST_F(EndOfRaceTest, ComposerBKeepsTheRunningHudUnderTheBigWord) {
  elements();
  const std::string big = "big_word " + H + ",68," + num(0x808080) + ",1";
  // The last count argument is 8 in mode 1 and 9 in the other modes tried. The big word is added
  // in front in states 6 and 9, and the running elements stay.
  const struct {
    int state;
    uint32_t mode;
    Lines want;
  } cases[] = {
      {0, 1, {"count " + H + ",68,8", "timing " + H, "popup", "split", "panel " + H}},
      {0, 2, {"count " + H + ",68,9", "timing " + H, "popup", "split", "panel " + H}},
      {0, 0, {"count " + H + ",68,9", "timing " + H, "popup", "split", "panel " + H}},
      {6, 1, {big, "count " + H + ",68,8", "timing " + H, "popup", "split", "panel " + H}},
      {9, 3, {big, "count " + H + ",68,9", "timing " + H, "popup", "split", "panel " + H}},
  };
  for (const auto& c : cases) {
    log.lines.clear();
    sh(kRaceState, uint32_t(c.state));
    sb(kMode, c.mode);
    guest_call(tamain_80026374);
    EXPECT_EQ(log.lines, c.want) << c.state << " " << c.mode;
  }
}

// ---------------------------------------------------------------------------
// The banner, the backdrop and the boxes.

// Synthetic boxes at the executable's places.
void plant_box(uint32_t at, int x0, int y0, int x1, int y1) {
  // A box is four halfwords, x0, y0, x1, y1, eight bytes in all.
  sh(at, uint32_t(x0));
  sh(at + 2, uint32_t(y0));
  sh(at + 4, uint32_t(x1));
  sh(at + 6, uint32_t(y1));
}

// A filled rectangle's words after the tag: command and colour, the four
// corners with the far edges one out.
std::vector<uint32_t> fill_words(uint32_t colour, int x0, int y0, int x1, int y1) {
  // The y goes in the high half and the x in the low; the mask keeps a negative x from spilling
  // into y.
  auto pt = [](int x, int y) { return uint32_t(y) << 16 | (uint32_t(x) & 0xFFFF); };
  // The box's last column and row are inclusive, so 0,30 to 319,40 has its far corner at 320,41.
  // The colour leaves the top byte clear, so the XOR merely joins it to the command.
  return {0x29000000 ^ colour, pt(x0, y0), pt(x1 + 1, y0), pt(x0, y1 + 1), pt(x1 + 1, y1 + 1)};
}

// The black bar is drawn first, the coloured bar over it, the word on top.
TEST_F(EndOfRaceTest, BannerIsTheWordOverTheColouredBarOverTheBlackBar) {
  plant_box(0x80091314, 0, 30, 319, 40);
  plant_box(0x8009131c, 0, 42, 319, 44);
  StandIn word(TA_SLOT(tamain_800300e4));
  for (int mode : {1, 0}) {
    g_original_game = mode;
    // Head and write pointer are reset for the second mode, or its bars would join those of the
    // first.
    sw(kHud, 0x00FFFFFF);
    sw(kWrite, kPackets);
    HudSpanCheck spans;
    guest_call(tamain_80030898, {kHud, 15, 0x70});
    const rk::Table t = rk::read_table(kHud, 1);
    ASSERT_EQ(t.count(0), 1u);
    ASSERT_EQ(t.at(0).size(), 2u);
    EXPECT_EQ(t.at(0)[0].words, fill_words(0, 0, 42, 319, 44));
    EXPECT_EQ(t.at(0)[1].words, fill_words(0x70, 0, 30, 319, 40));
    // Spans are expected in mode 0 but not in mode 1.
    spans.expect(mode != 1);
  }
  // Two calls, one per mode. The banner's second argument, 15, reaches the word as its fourth,
  // while 0x70 colours the bar.
  ASSERT_EQ(word.calls().size(), 2u);
  const auto& c = word.calls()[0];
  EXPECT_EQ((std::vector<uint32_t>{c[0], c[1], c[2], c[3]}), (std::vector<uint32_t>{kHud, 12, 0x808080, 15}));
}

TEST_F(EndOfRaceTest, BackdropIsOneBlackRectangle) {
  plant_box(0x80091338, 8, 60, 312, 180);
  guest_call(tamain_80030aac, {kHud});
  const rk::Table t = rk::read_table(kHud, 1);
  ASSERT_EQ(t.at(0).size(), 1u);
  EXPECT_EQ(t.at(0)[0].words, fill_words(0, 8, 60, 312, 180));
}

// The pulse: phase 0..7..0 over 16 frames, red and green 32 a phase.
TEST_F(EndOfRaceTest, PulseRunsFromBlackToYellowAndBack) {
  // Within 16 frames the phase is n up to 7 and 15 - n after, so 7 and 8 share the peak. Frame 9
  // gives phase 6, 6 * 32 = 0xC0 in both low bytes; frame 23 wraps to 7.
  const struct {
    uint32_t frames, colour;
  } cases[] = {{0, 0}, {1, 0x2020}, {7, 0xE0E0}, {8, 0xE0E0}, {9, 0xC0C0}, {15, 0}, {16, 0}, {23, 0xE0E0}};
  for (const auto& c : cases) {
    sh(kFrames, c.frames);
    EXPECT_EQ(guest_call(tamain_80030900, {0}).v0, c.colour) << c.frames;
    // The argument becomes the top byte above the colour, which makes the result a ready command
    // word.
    EXPECT_EQ(guest_call(tamain_80030900, {0x2A}).v0, 0x2A000000 | c.colour) << c.frames;
  }
}

// The start's choice line and the results' choice: the chosen box pulses,
// any choice but 0 is the second.
TEST_F(EndOfRaceTest, ChoiceBoxesPulseTheChosenOne) {
  put_str(0x800bd85b, "AUTO");
  put_str(0x800bd989, "MANUAL");
  put_str(0x80150000, "REPLAY");
  put_str(0x80150010, "EXIT");
  call_log::Log boxes;
  // The final 4 is a bit mask of arguments logged as strings: bit 2 is the third, so AUTO appears
  // in place of its address.
  boxes.add(TA_SLOT(tamain_8003093c), "box", 5, 4);
  const struct {
    uint32_t frames;
    int choice;
    uint32_t first, second;
  } cases[] = {{0, 0, 0, 0},  {15, 0, 0, 0},      {7, 0, 0xE0E0, 0}, {8, 0, 0xE0E0, 0},
               {7, 1, 0, 0xE0E0}, {7, 2, 0, 0xE0E0}, {7, -1, 0, 0xE0E0}, {3, 0, 0x6060, 0}};
  for (const auto& c : cases) {
    sh(kFrames, c.frames);
    sh(kCursor, uint32_t(c.choice));
    boxes.lines.clear();
    guest_call(tamain_80030c68);
    EXPECT_EQ(boxes.lines, (Lines{"box " + H + "," + num(c.first) + ",AUTO," + num(0x80091340) + ",64",
                                  "box " + H + "," + num(c.second) + ",MANUAL," + num(0x80091348) + ",160"}))
        << c.frames << " " << c.choice;
    boxes.lines.clear();
    // This routine takes its list head and texts as arguments; kHud + 4 shows that it uses the
    // head it is given and not the one in the cell. Cursor and frame counter are the same cells as
    // for the choice line.
    guest_call(tamain_80030a04, {kHud + 4, 0x80150000, 0x80150010});
    EXPECT_EQ(boxes.lines, (Lines{"box " + num(kHud + 4) + "," + num(c.first) + ",REPLAY," + num(0x80091328) + ",64",
                                  "box " + num(kHud + 4) + "," + num(c.second) + ",EXIT," + num(0x80091330) + ",160"}))
        << c.frames << " " << c.choice;
  }
}

// A box: its text centred from the text area's left by (x1 - x0 - w) / 2,
// truncated, four down; the walk draws the fill, the outline, the text.
TEST_F(EndOfRaceTest, ChoiceBoxCentresItsTextOverTheOutlineOverTheFill) {
  call_log::Log texts;
  texts.add(TA_SLOT(tamain_8006c770), "size", 1);
  texts.add(TA_SLOT(tamain_8006c854), "colour", 1);
  uint32_t width = 0;
  texts.add(TA_SLOT(tamain_8006c8e0), "width", 2, 2, [&width](CPU* cpu) { cpu->r[R_V0] = width; });
  // The text links a one-word marker packet of its x and y.
  texts.add(TA_SLOT(tamain_8006c9f0), "text", 4, 8, [](CPU* cpu) {
    const uint32_t p = lw(kWrite);
    // The new packet takes over the old link and becomes the head, so what is linked last is
    // walked first. The 1 in the top byte is its length in words after the tag.
    sw(p, (lw(cpu->a0()) & 0xFFFFFF) | 1u << 24);
    sw(p + 4, 0x02000000 | cpu->a2() << 12 | (cpu->a1() & 0xFFF));
    sw(cpu->a0(), p & 0xFFFFFF);
    // Eight bytes on: the tag and one word. Without this the next packet would overwrite the
    // marker.
    sw(kWrite, p + 8);
  });
  put_str(0x80150000, "GO");
  const uint32_t box = 0x80150020;
  plant_box(box, 40, 100, 135, 120);  // 95 wide
  // The text area starts at 64, not at the box's own left of 40. Width 40 gives 55 / 2 = 27. Width
  // 96 gives -1 / 2 = 0, where an arithmetic shift would give -1, and 101 gives -6 / 2 = -3. The y
  // is 100 + 4.
  const struct {
    uint32_t w;
    int x;
  } cases[] = {{40, 64 + 27}, {41, 64 + 27}, {95, 64}, {96, 64}, {100, 64 - 2}, {101, 64 - 3}};
  for (const auto& c : cases) {
    texts.lines.clear();
    width = c.w;
    sw(kHud, 0x00FFFFFF);
    sw(kWrite, kPackets);
    guest_call(tamain_8003093c, {kHud, 0x6060, 0x80150000, box, 64});
    EXPECT_EQ(texts.lines, (Lines{"size 1", "colour " + num(0x808080), "width 1,GO",
                                  "text " + H + "," + num(uint32_t(c.x)) + ",104,GO"}))
        << c.w;
    const rk::Table t = rk::read_table(kHud, 1);
    ASSERT_EQ(t.at(0).size(), 6u);  // fill, four outline lines, text
    EXPECT_EQ(t.at(0)[0].words, fill_words(0x6060, 40, 100, 135, 120));
    // Command 0x40, a one-colour line, with the grey 0x404040 below it.
    for (int k = 1; k <= 4; ++k) EXPECT_EQ(t.at(0)[size_t(k)].words[0], 0x41404040u) << k;
    EXPECT_EQ(t.at(0)[5].words, std::vector<uint32_t>{0x02000000 | 104 << 12 | (uint32_t(c.x) & 0xFFF)});
  }
}

// ---------------------------------------------------------------------------
// The start's choice line's step.

TEST_F(EndOfRaceTest, ChoiceStepClosesOnAConfirmOrTheGo) {
  int answer = 0;
  StandIn input(TA_SLOT(tamain_80030ae8), [&answer](CPU* cpu) { cpu->r[R_V0] = uint32_t(answer); });
  StandIn sound(TA_SLOT(tamain_8003136c));
  StandIn option(TA_SLOT(tamain_800204ec));
  // An answer of 0 or more closes the choice with the sound; a negative one leaves it open unless
  // the count is exactly 0, which closes it silently. A count of -1 does not close it. The applied
  // value is 1 for a nonzero cursor, so -1 and 2 both apply 1.
  const struct {
    int v, count, cursor;
    bool closed, effect;
    uint32_t applied;
  } cases[] = {
      {0, 3, 0, true, true, 0},   {1, 3, 1, true, true, 1},    {-1, 3, 1, false, false, 1},
      {-2, 3, 0, false, false, 0}, {-2, 0, 0, true, false, 0}, {-1, 0, 1, true, false, 1},
      {1, 0, -1, true, true, 1},   {-2, -1, 2, false, false, 1},
  };
  for (const auto& c : cases) {
    answer = c.v;
    // A closing case clears the flag, so it is raised again here.
    sb(kChoiceFlag, 1);
    sh(kStartCount, uint32_t(c.count));
    sh(kCursor, uint32_t(c.cursor));
    const size_t sounds = sound.calls().size(), options = option.calls().size();
    guest_call(tamain_80030bec);
    EXPECT_EQ(lbu(kChoiceFlag), c.closed ? 0u : 1u) << c.v << " " << c.count;
    ASSERT_EQ(sound.calls().size(), sounds + (c.effect ? 1 : 0)) << c.v;
    if (c.effect) { EXPECT_EQ(sound.calls().back()[0], 4u); }
    // The option is applied on each step, even while the choice stays open.
    ASSERT_EQ(option.calls().size(), options + 1);
    EXPECT_EQ(option.calls().back()[0], c.applied) << c.v << " " << c.cursor;
  }
}

}  // namespace
