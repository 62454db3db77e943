// The licence brief on synthetic captures (no renderer: a text of size z
// measures 0.6 z a character): the once-a-frame turnover of the brief's
// texts, the result panel's time and verdict, the back button's way out of
// an undecided briefing, and the HD brief page's class, facts, description
// and gearbox cards. Texts, cells and buttons are synthetic.
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "frontend/career_text.h"
#include "frontend/fe_canvas.h"
#include "frontend/ta_screens.h"
#include "frontend/ta_screens_state.h"
#include "game/hooks/licence.h"
#include "game/tamain/race/control_record.h"
#include "game/tamain/race_cells.h"
#include "runtime/mem.h"
#include "runtime/sched.h"
#include "tests/kit/guest_kit.h"

namespace {

constexpr uint32_t kTitle = 0x80029560, kHeading = 0x800291a4, kWord = 0x800292c0;

int bodies = 0;
uint32_t answer = 0;
void input_body(CPU* cpu) {
  ++bodies;
  cpu->v0() = answer;
}

std::vector<UiItem> texts_of(const std::vector<FeOp>& ops) {
  std::vector<UiItem> out;
  for (const FeOp& o : ops)
    for (const UiItem& it : o.items)
      if (it.kind == UiItem::kText) out.push_back(it);
  return out;
}
const UiItem* find(const std::vector<UiItem>& t, const std::string& s) {
  for (const UiItem& it : t)
    if (it.text == s) return &it;
  return nullptr;
}

class CareerBriefTest : public GuestTest {
 protected:
  void SetUp() override {
    GuestTest::SetUp();
    ta_screens_reset();
    bodies = 0, answer = 0;
    at(1000);
  }
  void TearDown() override { g_isolate_cache = 0; }
  static void at(uint64_t frame) { g_cpu.cycles = frame * kFrameCycles + 3; }

  // One frame of a brief, drawn word by word as the game draws it, then the
  // next frame's first capture turns it over.
  static void brief(const std::string& title, const std::string& heading, const std::vector<BriefWord>& words,
                    uint64_t frame = 1000) {
    at(frame);
    ta_brief_text(kTitle, 20, 10, title.c_str());
    ta_brief_text(kHeading, 20, 24, heading.c_str());
    for (const BriefWord& w : words) ta_brief_text(kWord, w.x, w.y, w.text.c_str());
    at(frame + 1);
    ta_brief_text(0x80031000, 0, 0, "");  // any string of the next frame
  }
  // The words of a text, left to right on lines of four.
  static std::vector<BriefWord> words(const std::string& text) {
    std::vector<BriefWord> out;
    size_t at_ = 0;
    int n = 0;
    while (at_ < text.size()) {
      size_t end = text.find(' ', at_);
      if (end == std::string::npos) end = text.size();
      out.push_back({20 + 50 * (n % 4), 40 + 12 * (n / 4), text.substr(at_, end - at_)});
      ++n;
      at_ = end + 1;
    }
    return out;
  }
  std::vector<UiItem> build() {
    ops.clear();
    FeCanvas c(ops, 1920, 1080);
    ta_brief_build(c);
    EXPECT_STREQ(c.title, "TORVI ANCALA  SIMULATION");
    return texts_of(ops);
  }
  std::vector<FeOp> ops;
};

TEST_F(CareerBriefTest, TheWordsReadInLinesLeftToRight) {
  brief("B-1", "Starting and stopping 1", {{200, 40, "B"}, {100, 40, "A"}, {50, 60, "C."}});
  EXPECT_EQ(g_brief_shown.words.size(), 3u);
  const std::vector<UiItem> t = build();
  ASSERT_NE(find(t, "A B C."), nullptr);  // the description
  EXPECT_EQ(find(t, "TEST CAR"), nullptr);
}

TEST_F(CareerBriefTest, TheBriefsFactsAndDescription) {
  brief("LICENSE/IA-3", "Grand Valley time trial",
        words("The test car is a Demio. The time limit is 1'00.000. Stop in the box!"));
  const std::vector<UiItem> t = build();
  // Class 2 from the code after the '/': its full name in the header, the code on the panel.
  EXPECT_NE(find(t, "INTERNATIONAL A-CLASS LICENSE"), nullptr);
  ASSERT_NE(find(t, "IA-3"), nullptr);
  EXPECT_FLOAT_EQ(find(t, "IA-3")->size, 92);
  EXPECT_FLOAT_EQ(find(t, "IA-3")->x0, 96 + 235);
  ASSERT_NE(find(t, "Demio"), nullptr);
  EXPECT_FLOAT_EQ(find(t, "Demio")->y0, 750);
  ASSERT_NE(find(t, "1'00.000"), nullptr);  // the dot inside the time ends no sentence
  EXPECT_FLOAT_EQ(find(t, "1'00.000")->y0, 820);
  ASSERT_NE(find(t, "Stop in the box!"), nullptr);
  EXPECT_FLOAT_EQ(find(t, "Stop in the box!")->x0, 606 + 52);
  EXPECT_FLOAT_EQ(find(t, "Stop in the box!")->y0, 236 + 150);
  ASSERT_NE(find(t, "Grand Valley time trial"), nullptr);
  EXPECT_FLOAT_EQ(find(t, "Grand Valley time trial")->size, 50);  // 23 x 30 fits 1824 - 606 - 100
  // The blue band of class 0, the red of the others.
  auto band = [&] {
    for (const FeOp& o : ops)
      for (const UiItem& it : o.items)
        if (it.kind == UiItem::kGradientRect && it.y0 == 236 && it.y1 == 242) return it.colour;
    return 0u;
  };
  EXPECT_EQ(band(), 0xff2824dcu);
  brief("B-1", "Starting and stopping 1", words("The test car is an Ford. Go."), 1100);
  const std::vector<UiItem> b = build();
  EXPECT_NE(find(b, "B-CLASS LICENSE"), nullptr);
  EXPECT_NE(find(b, "Ford"), nullptr);  // the article is never the value
  EXPECT_NE(find(b, "Go."), nullptr);
  EXPECT_EQ(band(), 0xffd65c1cu);
}

TEST_F(CareerBriefTest, AnEmptyBriefDrawsNoFacts) {
  brief("A-2", "Practical cornering 2", {});
  const std::vector<UiItem> t = build();
  EXPECT_NE(find(t, "A-2"), nullptr);
  EXPECT_EQ(find(t, "TEST CAR"), nullptr);
  EXPECT_EQ(find(t, "TIME LIMIT"), nullptr);
  // The long heading shrinks to the panel.
  brief("A-2", std::string(80, 'H'), {}, 1200);
  const std::vector<UiItem> h = build();
  ASSERT_NE(find(h, std::string(80, 'H')), nullptr);
  EXPECT_NEAR(find(h, std::string(80, 'H'))->size, 50 * (1824.0f - 606 - 100) / (80 * 30), 1e-3);
}

TEST_F(CareerBriefTest, AFrameWithoutATitleKeepsTheShownBrief) {
  brief("B-3", "Basics of cornering 1", words("Turn left."));
  at(1002);
  ta_brief_text(kWord, 10, 10, "stray");
  at(1003);
  ta_brief_text(kWord, 10, 10, "more");
  EXPECT_EQ(g_brief_shown.title, "B-3");
  ASSERT_EQ(g_brief_shown.words.size(), 2u);
  EXPECT_EQ(g_brief_pending.words.size(), 1u);
  EXPECT_EQ(g_brief_seen, 1000u);
  // 400 words a frame at most.
  at(1010);
  for (int i = 0; i < 450; ++i) ta_brief_text(kWord, i, 0, "w");
  EXPECT_EQ(g_brief_pending.words.size(), 400u);
  ta_brief_text(kWord, 0, 0, nullptr);  // a string the hook could not read
  EXPECT_EQ(g_brief_pending.words.size(), 400u);
}

TEST_F(CareerBriefTest, TheResultPanelsTimeAndVerdict) {
  struct Case {
    const char* verdict;
    bool pass;
  };
  for (const Case& c : {Case{"Pass", true}, Case{"Passed", false}, Case{"pass", false}, Case{"Fail", false}}) {
    SCOPED_TRACE(c.verdict);
    g_result_pass = !c.pass;
    ta_brief_text(0x8002a198, 0, 0, "LICENSE TEST");
    EXPECT_EQ(g_result_seen, 1000u);
    EXPECT_EQ(g_result_time, "");
    ta_brief_text(0x8002a1e4, 0, 0, "1:23:456");
    ta_brief_text(0x8002a21c, 0, 0, c.verdict);
    EXPECT_EQ(g_result_time, "1:23:456");
    EXPECT_EQ(g_result_pass, c.pass);
  }
}

TEST_F(CareerBriefTest, BackWhileUndecidedEndsTheSessionAndHoldsTheBrief) {
  brief("B-1", "Starting and stopping 1", words("Stop."));
  struct Case {
    uint32_t buttons, choice;
    bool isolated, held;
    uint32_t session;
  };
  const Case cases[] = {
      {0x1000, 0, false, true, 4},  // back, undecided
      {0x1000, 1, false, false, 0}, // back on the frame the player chose
      {0x0040, 0, false, false, 0}, // another button
      {0x1040, 0, true, true, 0},   // the cache isolated: held, nothing written
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << std::hex << c.buttons << " choice " << c.choice);
    ta_screens_reset();
    sb(kSessionResult, 0);
    sh(kControlA + kCrPressed, c.buttons);
    answer = c.choice;
    g_isolate_cache = c.isolated ? 1 : 0;
    hook_brief_input(&g_cpu, input_body);
    g_isolate_cache = 0;
    EXPECT_EQ(g_cpu.v0(), c.choice);
    EXPECT_EQ(ta_brief_holding(), c.held);
    EXPECT_EQ(lbu(kSessionResult), c.session);
  }
  EXPECT_EQ(bodies, 4);
  // While held nothing of the way out is captured.
  brief("B-1", "Starting and stopping 1", words("Stop."), 2000);
  sh(kControlA + kCrPressed, 0x1000);
  answer = 0;
  hook_brief_input(&g_cpu, input_body);
  const BriefShot kept = g_brief_shown;
  at(2005);
  ta_brief_text(kTitle, 0, 0, "MENU");
  ta_brief_text(kWord, 0, 0, "Exit");
  at(2006);
  ta_brief_text(kTitle, 0, 0, "MENU");
  EXPECT_EQ(g_brief_shown.title, kept.title);
  EXPECT_EQ(g_brief_shown.words.size(), kept.words.size());
  EXPECT_TRUE(g_brief_pending.words.empty());
}

TEST_F(CareerBriefTest, TheGearboxCardFollowsTheGamesChoice) {
  brief("B-1", "Starting and stopping 1", {});
  auto selected_code = [&]() -> std::string {
    const std::vector<UiItem> t = build();
    for (const UiItem& it : t)
      if ((it.text == "AT" || it.text == "MT") && it.colour == 0xff181210u) return it.text;
    return "";
  };
  sb(kBriefCursor, 0);
  EXPECT_EQ(selected_code(), "AT");
  sb(kBriefCursor, 1);
  EXPECT_EQ(selected_code(), "MT");
  sb(kBriefCursor, 0xff);
  EXPECT_EQ(selected_code(), "MT");  // any non-zero byte is the manual gearbox
  // The second card at u' + h + 30: h = (1824 - 606 - 30) / 2 = 594.
  const std::vector<UiItem> t = build();
  ASSERT_NE(find(t, "MANUAL"), nullptr);
  EXPECT_FLOAT_EQ(find(t, "MANUAL")->x0, 606 + 594 + 30 + 190);
  EXPECT_NE(find(t, "Start the test"), nullptr);
}

}  // namespace
