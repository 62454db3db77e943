// The race HUD's frame, its main and composers, the timing read-outs, the
// lap pop-up, the split display and the replay label, on synthetic tables,
// texts and cells (named so). The elements and the text routines stand in
// and log what they are asked to draw; the drawing area's packet and the C
// library's sprintf are the game's own.
#include "tests/game/common/lib_kit.h"

#include "hud_composers_test.routines.h"
#include "game/common/cars/race_entry.h"
#include "game/common/maths/view_work.h"
#include "game/tamain/scene/hud_words.h"
#include "game/tamain/race_cells.h"
#include "runtime/guest.h"
#include "runtime/hooks.h"
#include "tests/game/tamain/scene/hud_spans.h"
#include "tests/game/common/format_tables.h"
#include "tests/game/common/models/render_kit.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr uint32_t kHud = 0x80120010;       // the HUD word's entry (two entries)
constexpr uint32_t kPackets = 0x80160000;   // the prim buffer's packets
constexpr uint32_t kWrite = 0x800bfe7c;     // its write pointer
constexpr uint32_t kDrawn = 0x800bff98;     // the buffer being drawn
constexpr uint32_t kCar = kCars;
constexpr uint32_t kCar2 = kCars + kCarSize;
constexpr uint32_t kHudMain = 0x8008c858, kResultActions = 0x8008bb60;
constexpr uint32_t kChoice = 0x800b63f2, kEvent = 0x800cb828;

// A number as the log shows it: small ones signed, the rest in hex.
std::string num(uint32_t v) {
  char b[16];
  if (int32_t(v) > -4096 && int32_t(v) < 4096)
    std::snprintf(b, sizeof b, "%d", int32_t(v));
  else
    std::snprintf(b, sizeof b, "%x", v);
  return b;
}

// One routine's stand-in: its calls as "name a0,a1,..." with `n` arguments,
// the arguments at `strings` shown as the strings they point at.
struct Element {
  NativeFn& slot;
  const char* name;
  int n;
  uint32_t strings = 0;  // bit k: argument k is a string
  StandIn::Action then = {};  // what the stand-in does after logging
};

class Log {
 public:
  void add(const Element& e) {
    ins_.push_back(std::make_unique<StandIn>(e.slot, [this, e](CPU* cpu) {
      std::string line = e.name;
      for (int k = 0; k < e.n; ++k) {
        const uint32_t v = k < 4 ? cpu->r[R_A0 + k] : lw(cpu->sp() + 4 * uint32_t(k));
        line += (k == 0 ? " " : ",") + ((e.strings >> k & 1) ? get_str(v) : num(v));
      }
      lines.push_back(line);
      if (e.then) e.then(cpu);
    }));
  }
  StandIn& last() { return *ins_.back(); }
  std::vector<std::string> lines;

 private:
  std::vector<std::unique_ptr<StandIn>> ins_;
};

using Lines = std::vector<std::string>;

class HudComposersTest : public LibTest {
 protected:
  void SetUp() override {
    LibTest::SetUp();
    saved_ = g_original_game;
    g_original_game = 1;
    ta_hud_reset();
    sw(kHudWord, kHud);
    sw(kWrite, kPackets);
    sw(kHud, 0x00FFFFFF);
    sw(kHud + 4, 0x00FFFFFF);
  }
  void TearDown() override {
    g_original_game = saved_;
    LibTest::TearDown();
  }
  // Stand-ins for every element a composer calls, and for the composers.
  void elements() {
    const Element all[] = {
        {TA_SLOT(tamain_80030470), "replay_title", 1},   {TA_SLOT(tamain_80030510), "main", 0},
        {TA_SLOT(tamain_8002d198), "pause", 0},          {TA_SLOT(tamain_8002ff10), "label", 0},
        {TA_SLOT(tamain_80030c68), "buttons", 0},        {TA_SLOT(tamain_80025f9c), "end_a", 0},
        {TA_SLOT(tamain_80026374), "end_b", 0},          {TA_SLOT(tamain_800232fc), "race", 0},
        {TA_SLOT(tamain_8002a2c8), "licence", 0},        {TA_SLOT(tamain_80023524), "centred", 0},
        {TA_SLOT(tamain_8002e330), "split", 0},          {TA_SLOT(tamain_800305e4), "count", 2},
        {TA_SLOT(tamain_800300e4), "big_word", 4},       {TA_SLOT(tamain_80023250), "results", 3},
        {TA_SLOT(tamain_800306b0), "title", 4},          {TA_SLOT(tamain_80030160), "timing", 1},
        {TA_SLOT(tamain_8002e2f4), "popup", 0},          {TA_SLOT(tamain_800303ec), "panel", 1},
        {TA_SLOT(tamain_8002c95c), "tyres", 4},          {TA_SLOT(tamain_8002c2e0), "tach", 4},
        {TA_SLOT(tamain_8002fa68), "message", 3},        {TA_SLOT(tamain_8002fc9c), "lap", 4},
        {TA_SLOT(tamain_8002fb70), "position", 5},       {TA_SLOT(tamain_8002fc3c), "place", 2},
        {TA_SLOT(tamain_800301bc), "map", 3},            {TA_SLOT(tamain_800307f0), "caption_count", 3},
        {TA_SLOT(tamain_8002d8c0), "total", 3},          {TA_SLOT(tamain_8002d9f8), "laps", 3},
        {TA_SLOT(tamain_8002dbac), "record", 3},         {TA_SLOT(tamain_8002dcc0), "fastest", 3},
        {TA_SLOT(tamain_8002a04c), "panel1", 0},         {TA_SLOT(tamain_8002a09c), "panel2", 0},
        {TA_SLOT(tamain_8002a124), "result_panel", 0},   {TA_SLOT(tamain_8002a238), "licence_hud", 0},
        {TA_SLOT(tamain_8002fd94), "popup_text", 2, 2},  {TA_SLOT(tamain_8002fde8), "split_text", 1, 1},
    };
    for (const Element& e : all) log.add(e);
  }
  // Stand-ins for the text routines; the time text writes "t<ms>".
  void texts() {
    log.add({TA_SLOT(tamain_8006c770), "size", 1});
    log.add({TA_SLOT(tamain_8006c854), "colour", 1});
    log.add({TA_SLOT(tamain_8006c9f0), "text", 4, 8});
    log.add({TA_SLOT(tamain_8006c700), "fixed", 4, 8});
    log.add({TA_SLOT(tamain_8006c6a8), "print", 5, 8});
    log.add({TA_SLOT(tamain_8006c8e0), "width", 2, 2});
    width_ = &log.last();
    log.add({TA_SLOT(tamain_8006ca30), "time", 2, 0,
             [](CPU* cpu) { put_str(cpu->a0(), "t" + std::to_string(cpu->a1())); }});
  }
  std::string e(uint32_t v) { return num(v); }
  Log log;
  StandIn* width_ = nullptr;
  int saved_ = 0;
};

const std::string H = num(kHud), H4 = num(kHud + 4), C = num(kCar);

// ---------------------------------------------------------------------------
// The HUD frame.

// A view whose camera shows the replay whole gets the replay title (a0 the
// view) and not the main; the pause menu always.
TEST_F(HudComposersTest, FrameDrawsTheReplayTitleInsteadOfTheMainForAFullView) {
  elements();
  const struct {
    uint32_t view, flag0, flag1;
    Lines want;
  } cases[] = {
      {0, 1, 0, {"replay_title 0", "pause"}}, {0, 0, 1, {"main", "pause"}},
      {1, 0, 1, {"replay_title 1", "pause"}}, {1, 1, 0, {"main", "pause"}},
      {0, 0, 0, {"main", "pause"}},
  };
  for (const auto& c : cases) {
    log.lines.clear();
    sh(kCamera0 + kCamFullView, c.flag0);
    sh(kCamera1 + kCamFullView, c.flag1);
    guest_call(tamain_8002b5e8, {c.view});
    EXPECT_EQ(log.lines, c.want) << c.view << " " << c.flag0 << c.flag1;
  }
}

// The drawing area of the half being drawn: view 0 the buffer's own, view 1
// the other; written last, it is the first packet of the entry's walk.
TEST_F(HudComposersTest, FrameSetsTheDrawingAreaOfTheHalfFirstInTheWalk) {
  elements();
  StandIn main(TA_SLOT(tamain_80030510), [](CPU*) {
    // a packet of the HUD: one word, linked at the entry's head
    const uint32_t p = lw(kWrite);
    sw(p, (lw(kHud) & 0xFFFFFF) | 1u << 24);
    sw(p + 4, 0x02ABCDEF);
    sw(kHud, p & 0xFFFFFF);
    sw(kWrite, p + 8);
  });
  const struct {
    uint32_t view, buffer, top;
  } cases[] = {{0, 0, 0}, {0, 1, 240}, {1, 0, 240}, {1, 1, 0}};
  for (const auto& c : cases) {
    sw(kHud, 0x00FFFFFF);
    sw(kWrite, kPackets);
    sw(kDrawn, c.buffer);
    guest_call(tamain_8002b5e8, {c.view});
    const rk::Table t = rk::read_table(kHud, 1);
    ASSERT_EQ(t.count(0), 1u);
    ASSERT_EQ(t.at(0).size(), 2u);
    const std::vector<uint32_t> area = {0xE3000000 | c.top << 10, 0xE4000000 | (c.top + 239) << 10 | 319,
                                        0xE5000000 | c.top << 11};
    EXPECT_EQ(t.at(0)[0].words, area) << c.view << " " << c.buffer;
    EXPECT_EQ(t.at(0)[1].words, std::vector<uint32_t>{0x02ABCDEF});
  }
}

// ---------------------------------------------------------------------------
// The HUD main.

// The replay label first, the buttons while offered, then the kind's
// composer from the table (planted: the call blocks in kind order, the last
// block for kind 2); kind 6 only the label and the buttons.
TEST_F(HudComposersTest, MainRunsTheComposerTheTableGivesTheRaceKind) {
  elements();
  const uint32_t blocks[6] = {0x8003056c, 0x8003057c, 0x800305bc, 0x8003059c, 0x800305ac, 0x8003058c};
  for (uint32_t k = 0; k < 6; ++k) sw(kHudMain + 4 * k, blocks[k]);
  const Lines want[] = {{"end_a"}, {"end_b"}, {"split", "count " + H + ",110"}, {"licence"}, {"centred"}, {"race"}};
  sb(kChoice, 0);
  for (uint32_t k = 0; k < 6; ++k) {
    log.lines.clear();
    sb(kRaceKind, k);
    guest_call(tamain_80030510);
    Lines w = {"label"};
    w.insert(w.end(), want[k].begin(), want[k].end());
    EXPECT_EQ(log.lines, w) << k;
  }
  sb(kChoice, 0xFF);  // signed: set
  for (uint32_t k : {6u, 7u, 255u}) {
    log.lines.clear();
    sb(kRaceKind, k);
    guest_call(tamain_80030510);
    EXPECT_EQ(log.lines, (Lines{"label", "buttons"})) << k;
  }
}

// A word that is no call block (inside one, or past the last) is jumped to.
TEST_F(HudComposersTest, MainJumpsToATargetThatIsNoCallBlock) {
  elements();
  for (uint32_t target : {0x80030570u, 0x800305ccu}) {
    log.lines.clear();
    StandIn there(target);
    sb(kRaceKind, 1);
    sw(kHudMain + 4, target);
    guest_call(tamain_80030510);
    EXPECT_EQ(there.calls().size(), 1u) << std::hex << target;
    EXPECT_EQ(log.lines, Lines{"label"});
  }
}

// ---------------------------------------------------------------------------
// The race composer and the car panel.

Lines running(uint32_t variant, bool tyres) {
  Lines l = {"title " + H + ",68," + num(variant) + "," + (variant == 2 ? "1" : "0"), "timing " + H, "popup",
             "panel " + H};
  if (tyres) l.push_back("tyres " + H + ",216,192," + C);
  return l;
}

// States 6..13 take the planted table's action; below and above the range
// the running HUD.
TEST_F(HudComposersTest, RaceComposerActsOnTheRaceStateByTheTable) {
  elements();
  const uint32_t actions[8] = {0x80023348, 0x80023368, 0x80023374, 0x80023384,
                               0x80023394, 0x800233a4, 0x80023348, 0x80023374};
  for (uint32_t k = 0; k < 8; ++k) sw(kResultActions + 4 * k, actions[k]);
  sb(kRaceVariant, 1);
  sb(kEvent, 0);
  const std::string big = "big_word " + H + ",68," + num(0x808080) + ",1";
  Lines bw = {big};
  for (const auto& l : running(1, false)) bw.push_back(l);
  const struct {
    int state;
    Lines want;
  } cases[] = {
      {5, running(1, false)},
      {6, bw},
      {7, {"results " + H + ",0,1"}},
      {8, {"results " + H + ",0,0"}},
      {9, {"results " + H + ",1,0"}},
      {10, {"results " + H + ",2,0"}},
      {11, {"results " + H + ",2,1"}},
      {12, bw},
      {13, {"results " + H + ",0,0"}},
      {14, running(1, false)},
      {0, running(1, false)},
      {-1, running(1, false)},
  };
  for (const auto& c : cases) {
    log.lines.clear();
    sh(kRaceState, uint32_t(c.state));
    guest_call(tamain_800232fc);
    EXPECT_EQ(log.lines, c.want) << c.state;
  }
  // An action that is none of the six is jumped to.
  StandIn there(0x80023358);
  sw(kResultActions + 4 * 7, 0x80023358);
  sh(kRaceState, 13);
  log.lines.clear();
  guest_call(tamain_800232fc);
  EXPECT_EQ(there.calls().size(), 1u);
  EXPECT_TRUE(log.lines.empty());
}

// The tyres only for events 19-21; the title's second line for variant 2.
TEST_F(HudComposersTest, RaceComposerShowsTheTyresForEvents19To21) {
  elements();
  sh(kRaceState, 0);
  for (uint32_t variant : {0u, 2u})
    for (uint32_t event : {18u, 19u, 20u, 21u, 22u}) {
      log.lines.clear();
      sb(kRaceVariant, variant);
      sb(kEvent, event);
      guest_call(tamain_800232fc);
      EXPECT_EQ(log.lines, running(variant, event >= 19 && event <= 21)) << event;
    }
}

TEST_F(HudComposersTest, CarPanelDrawsThePlayerCarsElements) {
  elements();
  guest_call(tamain_800303ec, {kHud + 4});
  EXPECT_EQ(log.lines, (Lines{"tach " + H4 + ",238,150," + C, "message " + H4 + ",68," + C,
                              "lap " + H4 + ",16,16," + C, "place " + H4 + "," + C, "map " + H4 + ",16,144"}));
}

// ---------------------------------------------------------------------------
// The licence composer.

TEST_F(HudComposersTest, LicenceComposerShowsItsPanelsInStates1_2And4) {
  elements();
  const struct {
    int state;
    const char* want;
  } cases[] = {{1, "panel1"}, {2, "panel2"}, {4, "result_panel"}, {0, "licence_hud"},
               {3, "licence_hud"}, {5, "licence_hud"}, {-1, "licence_hud"}, {257, "licence_hud"}};
  for (const auto& c : cases) {
    log.lines.clear();
    sh(kRaceState, uint32_t(c.state));
    guest_call(tamain_8002a2c8);
    EXPECT_EQ(log.lines, Lines{c.want}) << c.state;
  }
  log.lines.clear();
  guest_call(tamain_8002a238);
  EXPECT_EQ(log.lines, (Lines{"caption_count " + H + ",68,-1", "total " + H + ",16,16", "laps " + H + ",16,38",
                              "popup", "tach " + H + ",238,150," + C, "message " + H + ",68," + C}));
}

// ---------------------------------------------------------------------------
// The centred-text composer.

class CentredTest : public HudComposersTest {
 protected:
  void SetUp() override {
    HudComposersTest::SetUp();
    elements();
    texts();
    plant_format_tables();
    // synthetic texts of the executable's data
    put_str(0x8008bb80, "%s %s");
    put_str(0x8008bb88, "%d %s");
    put_str(0x800bd934, "BEST");
    put_str(0x8008bb94, "KM");
    put_str(0x8008bb9c, "MPH");
    sw(kLapTimes, 83456);
    sh(0x800bdb70, uint32_t(-12));
    sb(0x800cb793, 0);
  }
};

TEST_F(CentredTest, Variant3AndAboveDrawNothing) {
  for (uint32_t v : {3u, 4u, 255u}) {
    log.lines.clear();
    sb(kRaceVariant, v);
    sh(kRaceState, 6);
    guest_call(tamain_80023524);
    EXPECT_TRUE(log.lines.empty()) << v;
  }
}

// The line is centred by its size-3 width, (320 - w) >> 1 (321 wide: x -1);
// it and its time text lie in the composer's frame, the line's 64 bytes
// first.
TEST_F(CentredTest, Variants0And1CentreTheTimeLineOverTheirLayout) {
  width_->result = 321;
  for (uint32_t v : {0u, 1u}) {
    log.lines.clear();
    const size_t before = width_->calls().size();
    sb(kRaceVariant, v);
    sh(kRaceState, 6);
    guest_call(tamain_80023524);
    const Lines want = {"size 3",  "colour " + num(0x004080), "time " + e(0) + ",83456", "width 3,BEST t83456",
                        "text " + H + ",-1,68,BEST t83456", "caption_count " + H + ",68," + (v ? "11" : "10"),
                        "tach " + H + ",238,150," + C, "popup", "message " + H + ",68," + C,
                        "time " + e(0) + ",83456", "size 2", "colour 128", "fixed " + H + ",16,200,t83456",
                        "record " + H + ",224,16"};
    ASSERT_EQ(log.lines.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) {
      if (want[i].rfind("time ", 0) != 0) {
        EXPECT_EQ(log.lines[i], want[i]) << v << " " << i;
      }
    }
    // the buffers: the line at the frame's sp + 16, the time text 64 bytes on
    const auto& w = width_->calls()[before];
    EXPECT_EQ(w[1], w.sp + 16);
  }
  // The time buffer lies past the line's 64 bytes: a 63-character line
  // leaves the time text whole.
  width_->result = 100;
  put_str(0x800bd934, std::string(56, 'x'));  // 56 + " " + "t83456" = 63
  log.lines.clear();
  sb(kRaceVariant, 0);
  guest_call(tamain_80023524);
  EXPECT_EQ(log.lines[4], "text " + H + ",110,68," + std::string(56, 'x') + " t83456");
}

TEST_F(CentredTest, StateSevenCentresTheNumberLineAndOtherStatesNone) {
  width_->result = 100;
  sb(kRaceVariant, 2);
  sh(kRaceState, 7);
  sb(0x800cb793, 1);
  guest_call(tamain_80023524);
  EXPECT_EQ(log.lines, (Lines{"size 3", "colour " + num(0x004080), "width 3,-12 MPH", "text " + H + ",110,68,-12 MPH",
                              "caption_count " + H + ",68,12", "tach " + H + ",238,150," + C,
                              "message " + H + ",68," + C, "size 2", "colour 128",
                              "print " + H + ",16,200,%d %s,-12"}));
  // The print's fifth word is the text the byte picks.
  log.lines.clear();
  sh(kRaceState, 0);
  sb(0x800cb793, 0);
  StandIn print(TA_SLOT(tamain_8006c6a8));
  guest_call(tamain_80023524);
  ASSERT_EQ(print.calls().size(), 1u);
  EXPECT_EQ(get_str(print.calls()[0][5]), "KM");
  EXPECT_EQ(log.lines[0], "size 3");
  EXPECT_EQ(log.lines[2], "caption_count " + H + ",68,12");  // no line in state 0
}

// ---------------------------------------------------------------------------
// The split screen's own HUD.

// Upper half (view 1) 12 lines lower than the lower one (view 0), each with
// its own box; all into the entry after the HUD word's.
TEST_F(HudComposersTest, InRaceHudPlacesEachHalfsElements) {
  elements();
  const struct {
    uint32_t view;
    int d;
    uint32_t box;
  } cases[] = {{1, 12, kPlaceBoxUpper}, {0, 0, kPlaceBoxLower}};
  const std::string car = num(kCar2);
  for (const auto& c : cases) {
    log.lines.clear();
    guest_call(tamain_8002ff7c, {c.view, kCar2});
    auto y = [&](int base) { return std::to_string(base + c.d); };
    EXPECT_EQ(log.lines, (Lines{"message " + H4 + "," + y(8) + "," + car, "lap " + H4 + ",16," + y(4) + "," + car,
                                "position " + H4 + ",64," + y(4) + "," + num(c.box) + "," + car,
                                "tach " + H4 + ",238," + y(30) + "," + car, "tyres " + H4 + ",16," + y(72) + "," + car}))
        << c.view;
  }
}

// ---------------------------------------------------------------------------
// The timing read-outs.

TEST_F(HudComposersTest, TimingComposerPlacesTheFourReadOuts) {
  elements();
  guest_call(tamain_80030160, {kHud});
  EXPECT_EQ(log.lines, (Lines{"total " + H + ",16,48", "laps " + H + ",16,70", "record " + H + ",224,16",
                              "fastest " + H + ",224,38"}));
}

// Size 1, orange, the caption at (x, y) and its time text 10 lines below.
TEST_F(HudComposersTest, TimeReadOutsDrawTheirCaptionAndTimeText) {
  texts();
  const struct {
    NativeFn body;
    uint32_t caption, text;
  } cases[] = {{tamain_8002d8c0_orig, 0x800bdafb, kTotalTimeText},
               {tamain_8002dbac_orig, 0x800bdaed, kRaceBestText},
               {tamain_8002dcc0_orig, 0x800bd895, kLapBestText}};
  int i = 0;
  for (const auto& c : cases) {
    put_str(c.caption, "CAP" + std::to_string(i));
    put_str(c.text, "TIME" + std::to_string(i));
    log.lines.clear();
    guest_call(c.body, {kHud, 30, 40});
    EXPECT_EQ(log.lines, (Lines{"size 1", "colour " + num(0x004080), "text " + H + ",30,40,CAP" + std::to_string(i),
                                "fixed " + H + ",30,50,TIME" + std::to_string(i)}));
    ++i;
  }
}

// The first entry shown and the lines by the laps and the count.
TEST_F(HudComposersTest, LapTimesShowUpToThreeEntriesEndingAtTheCount) {
  texts();
  put_str(0x800bd945, "LAPS");
  for (uint32_t k = 0; k < 100; ++k) sw(kLapTimes + 4 * k, 1000 + k);
  const struct {
    int laps, count;
    std::vector<int> entries;
  } cases[] = {
      {3, 0, {0, 1, 2}}, {5, 5, {2, 3, 4}}, {0, 7, {5, 6, 7}}, {1, 0, {0}}, {2, 1, {0, 1}},
      {3, 3, {0, 1, 2}}, {5, 3, {1, 2, 3}}, {0, 100, {97, 98, 99}},
  };
  for (const auto& c : cases) {
    sh(kRaceLaps, uint32_t(c.laps));
    sb(kLapTimeCount, uint32_t(c.count));
    log.lines.clear();
    guest_call(tamain_8002d9f8_orig, {kHud, 16, 70});
    Lines want = {"size 1", "colour " + num(0x004080), "text " + H + ",16,70,LAPS"};
    int y = 70;
    for (int k : c.entries) {
      y += 10;
      want.push_back("time " + num(0) + "," + std::to_string(1000 + k));
      want.push_back("fixed " + H + ",16," + std::to_string(y) + ",t" + std::to_string(1000 + k));
    }
    ASSERT_EQ(log.lines.size(), want.size()) << c.laps << "/" << c.count;
    for (size_t i = 0; i < want.size(); ++i) {
      if (want[i].rfind("time ", 0) != 0) {
        EXPECT_EQ(log.lines[i], want[i]) << c.laps << "/" << c.count;
      } else {
        EXPECT_EQ(log.lines[i].substr(log.lines[i].find(',')), want[i].substr(want[i].find(',')));
      }
    }
  }
}

// ---------------------------------------------------------------------------
// The lap pop-up, the split display and the replay label.

TEST_F(HudComposersTest, PopUpShowsWhileItsTimerRuns) {
  elements();
  texts();
  put_str(kPopupText, "1'02\"345");
  sh(kPopupValue, uint32_t(-5));
  for (int timer : {0, 1, 180, -1}) {
    log.lines.clear();
    sh(kPopupTimer, uint32_t(timer));
    guest_call(tamain_8002e2f4);
    if (timer == 0) {
      EXPECT_TRUE(log.lines.empty());
    } else {
      EXPECT_EQ(log.lines, Lines{"popup_text -5,1'02\"345"}) << timer;
    }
  }
  // The text in red, size 2, at (120, 66), printed with itself as the format.
  log.lines.clear();
  guest_call(tamain_8002fd94_orig, {0, kPopupText});
  ASSERT_EQ(log.lines.size(), 3u);
  EXPECT_EQ(log.lines[0], "colour 128");
  EXPECT_EQ(log.lines[1], "size 2");
  EXPECT_EQ(log.lines[2].rfind("print " + H + ",120,66,1'02\"345,", 0), 0u) << log.lines[2];
}

TEST_F(HudComposersTest, SplitShowsWhileItsTimerRuns) {
  elements();
  put_str(kGapText, "+1\"234");
  for (int timer : {0, 1, 90}) {
    log.lines.clear();
    sh(kSplitTimer, uint32_t(timer));
    guest_call(tamain_8002e330);
    if (timer == 0) {
      EXPECT_TRUE(log.lines.empty());
    } else {
      EXPECT_EQ(log.lines, Lines{"split_text +1\"234"});
    }
  }
}

// Yellow behind, green ahead; the second view's line with the sign turned
// and the text put back; one view at y 82, after the race at 106.
TEST_F(HudComposersTest, SplitTextColoursItsLinesBySign) {
  texts();
  const std::string y = num(0x008080), g = num(0x008000), n = num(0x808080);
  const struct {
    char sign;
    int layout, state;
    Lines want;
  } cases[] = {
      {'+', 1, 0, {"size 1", "colour " + y, "fixed " + H + ",120,82,+0'01", "colour " + g, "fixed " + H + ",120,190,-0'01"}},
      {'-', 1, 0, {"size 1", "colour " + g, "fixed " + H + ",120,82,-0'01", "colour " + y, "fixed " + H + ",120,190,+0'01"}},
      {' ', 2, 0, {"size 1", "colour " + n, "fixed " + H + ",120,82, 0'01", "colour " + n, "fixed " + H + ",120,190, 0'01"}},
      {'+', 0, 0, {"size 1", "colour " + y, "fixed " + H + ",120,82,+0'01"}},
      {'-', 0, 8, {"size 1", "colour " + g, "fixed " + H + ",120,106,-0'01"}},
      {'x', 0, 0, {"size 1", "colour " + n, "fixed " + H + ",120,82,x0'01"}},
  };
  for (const auto& c : cases) {
    put_str(kGapText, std::string(1, c.sign) + "0'01");
    sb(kViewLayout, uint32_t(c.layout));
    sh(kRaceState, uint32_t(c.state));
    log.lines.clear();
    guest_call(tamain_8002fde8_orig, {kGapText});
    EXPECT_EQ(log.lines, c.want) << c.sign << c.layout;
    EXPECT_EQ(get_str(kGapText), std::string(1, c.sign) + "0'01");
  }
}

TEST_F(HudComposersTest, ReplayLabelBlinksDuringAReplay) {
  texts();
  put_str(0x800bda1d, "REPLAY");
  const struct {
    uint32_t replay;
    int blink;
    bool shown;
  } cases[] = {{1, 0, true}, {1, 6, true}, {1, -1, false}, {1, -3, false}, {0, 0, false}, {2, 0, false}};
  for (const auto& c : cases) {
    sw(kReplay, c.replay);
    sb(kBlinkPhase, uint32_t(c.blink));
    log.lines.clear();
    guest_call(tamain_8002ff10);
    if (c.shown) {
      EXPECT_EQ(log.lines, (Lines{"size 1", "colour " + num(0x808080), "text " + H + ",16,216,REPLAY"}));
    } else {
      EXPECT_TRUE(log.lines.empty()) << c.replay << " " << c.blink;
    }
  }
}

// ---------------------------------------------------------------------------
// The entries: the hook at 0 and 2, the body alone at 1, the body once.

TEST_F(HudComposersTest, ElementStubsCallTheirHooksButInPreservation) {
  texts();
  put_str(kPopupText, "P");
  put_str(kGapText, "+G");
  const struct {
    NativeFn stub;
    std::initializer_list<uint32_t> args;
    const char* hook;
    const char* drawn;  // the body's drawing call
  } cases[] = {
      {tamain_8002d8c0, {kHud, 16, 48}, "hook_hud_total", "fixed"},
      {tamain_8002d9f8, {kHud, 16, 70}, "hook_hud_laptime", "text"},
      {tamain_8002dbac, {kHud, 224, 16}, "hook_hud_record", "fixed"},
      {tamain_8002dcc0, {kHud, 224, 38}, "hook_hud_fastest", "fixed"},
      {tamain_8002fd94, {0, kPopupText}, "hook_hud_lap_popup", "print"},
      {tamain_8002fde8, {kGapText}, "hook_hud_split", "fixed"},
  };
  sb(kViewLayout, 0);
  for (int mode : {0, 1, 2})
    for (const auto& c : cases) {
      g_original_game = mode;
      SCOPED_TRACE(std::string(c.hook) + " mode " + std::to_string(mode));
      log.lines.clear();
      HudSpanCheck spans;
      guest_call(c.stub, c.args);
      spans.expect(mode != 1);
      EXPECT_LE(ta_hud::building.ranges.size(), 1u);  // nothing nested
      EXPECT_EQ(std::count_if(log.lines.begin(), log.lines.end(),
                              [&](const std::string& l) { return l.rfind(c.drawn, 0) == 0; }),
                1)
          << c.hook << " mode " << mode;
    }
}

}  // namespace
