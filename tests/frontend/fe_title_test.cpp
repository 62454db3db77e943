// The HD title: the pad filter's focus states and what the game sees, the
// cursor sound's hook, the builder's menu, news panel, article view and
// reader, wrapping, and feeds of bad data. News items here are synthetic.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "frontend/fe_screen.h"
#include "frontend/fe_title.h"
#include "frontend/pad_filters.h"
#include "game/hooks/title.h"
#include "host/host_frame.h"
#include "host/runtime_links.h"
#include "launcher/news_env.h"
#include "runtime/guest.h"
#include "runtime/mem.h"
#include "settings/config.h"
#include "tests/frontend/resident_kit.h"
#include "tests/kit/guest_kit.h"

namespace {

using namespace fe_kit;

constexpr uint32_t kCursor = 0x8004dacc, kIdle = 0x8004dad0;
constexpr uint16_t kUp = 0x0010, kDown = 0x0040, kL1 = 0x0400, kR1 = 0x0800;
constexpr uint16_t kTriangle = 0x1000, kCircle = 0x2000, kCross = 0x4000;

// The program's news state, steered: started (nothing is read or fetched),
// the given items in the product's feed and pictures of the given sizes.
void set_news(const std::vector<NewsItem>& items, const std::vector<std::pair<std::string, std::pair<int, int>>>& pics = {}) {
  NewsState& s = news_state();
  s.started = true;
  std::lock_guard<std::mutex> lock(s.mu);
  s.feed[0].clear();
  s.feed[1] = items;
  s.pics.clear();
  for (const auto& p : pics) {
    Pic& pic = s.pics[p.first];
    pic.width = p.second.first, pic.height = p.second.second, pic.ready = true;
  }
}

NewsItem item(const std::string& id, const std::string& title, const std::string& date = "2020-01-01") {
  NewsItem it;
  it.id = id, it.title = title, it.date = date;
  return it;
}

class TitleTest : public GuestTest {
 protected:
  void SetUp() override {
    GuestTest::SetUp();
    g_fe_host = host_frontend_services();  // the launcher's news and the host's quit, as in the program
    config_reset_for_tests();
    forget_screens();
    fe_title_reset();
    set_news({});
    g_host.quit = false;
    at(1000);
  }
  void TearDown() override {
    fe_title_reset();
    set_news({});
    g_host.quit = false;
    g_isolate_cache = 0;
    forget_screens();
    config_reset_for_tests();
    g_fe_host = fe_default_host_services();
  }
  // Frame `f` with the title up (screen 8).
  void at(uint64_t f) {
    g_cpu.cycles = f * kFrameCycles;
    make_resident("taos", taos_sig);
    g_title_items_vblank = int64_t(f);
    ASSERT_EQ(fe_screen(), 8);
  }

  struct Seen {
    bool taken;
    uint16_t game;  // the buttons the game sees (active high)
  };
  // One pad report with `held` down.
  Seen pad(uint16_t held) {
    uint8_t lo = uint8_t(~held & 0xff), hi = uint8_t(~held >> 8);
    const bool taken = fe_title_pad(lo, hi);
    return {taken, uint16_t(~(hi << 8 | lo))};
  }

  std::vector<FeOp> build(uint64_t frame, int w = 1920, int h = 1080) {
    g_cpu.cycles = frame * kFrameCycles;
    std::vector<FeOp> ops;
    FeCanvas c(ops, w, h);
    title_screen(c);
    return ops;
  }
};

std::vector<const UiItem*> texts(const std::vector<FeOp>& ops) {
  std::vector<const UiItem*> r;
  for (const FeOp& o : ops)
    for (const UiItem& it : o.items)
      if (it.kind == UiItem::kText) r.push_back(&it);
  return r;
}
const UiItem* text(const std::vector<FeOp>& ops, const std::string& s) {
  for (const UiItem* t : texts(ops))
    if (t->text == s) return t;
  return nullptr;
}
size_t count_kind(const std::vector<FeOp>& ops, UiItem::Kind k, uint32_t colour) {
  size_t n = 0;
  for (const FeOp& o : ops)
    for (const UiItem& it : o.items) n += it.kind == k && it.colour == colour;
  return n;
}

// --- The pad filter ---------------------------------------------------------

TEST_F(TitleTest, ScriptedReportsInTheMenuPanelAndQuitStates) {
  struct Step {
    const char* what;
    bool shown;
    uint8_t cursor;
    uint16_t held;
    bool taken;
    uint16_t game;  // what the game sees
    bool focus, quit, se;
  } script[] = {
      {"up on the top row without news reaches the game", false, 0, kUp, false, kUp, false, false, false},
      {"released", false, 0, 0, false, 0, false, false, false},
      {"l1 without news reaches the game", false, 0, kL1, false, kL1, false, false, false},
      {"released", true, 0, 0, false, 0, false, false, false},
      {"l1 and r1 with news never do", true, 0, kL1 | kR1, false, 0, false, false, false},
      {"released", true, 0, 0, false, 0, false, false, false},
      {"up on the top row with news focuses the panel", true, 0, kUp, true, 0, true, false, false},
      {"the panel hides everything", true, 0, kCross & 0, true, 0, true, false, false},
      {"down gives the focus back", true, 0, kDown, true, 0, false, false, false},
      {"the down stays hidden while held", true, 0, kDown, false, 0, false, false, false},
      {"released", true, 0, 0, false, 0, false, false, false},
      {"down on the top row reaches the game", true, 1, kDown, false, kDown, false, false, false},
      {"released", true, 2, 0, false, 0, false, false, false},
      {"down on the bottom row chooses Quit with the sound", true, 2, kDown, true, 0, false, true, true},
      {"released", true, 2, 0, true, 0, false, true, true},
      {"up leaves Quit, unseen", true, 2, kUp, true, 0, false, false, true},
      {"still held: still unseen", true, 2, kUp, false, 0, false, false, true},
      {"released", true, 2, 0, false, 0, false, false, true},
      {"a new up is the game's", true, 2, kUp, false, kUp, false, false, true},
  };
  for (const Step& s : script) {
    SCOPED_TRACE(s.what);
    news_ui::shown = s.shown;
    sb(kCursor, s.cursor);
    const Seen seen = pad(s.held);
    EXPECT_EQ(seen.taken, s.taken);
    EXPECT_EQ(seen.game, s.game) << std::hex << seen.game;
    EXPECT_EQ(news_ui::focus.load(), s.focus);
    EXPECT_EQ(g_title_quit, s.quit);
    EXPECT_EQ(g_title_se.load(), s.se);
  }
  EXPECT_EQ(news_ui::step.load(), 0);  // l1 then r1 in one report
  EXPECT_FALSE(g_host.quit);
}

TEST_F(TitleTest, ShouldersStepTheArticleInEveryState) {
  news_ui::shown = true;
  pad(kL1);
  EXPECT_EQ(news_ui::step.load(), -1);
  pad(kL1);  // held, not pressed
  EXPECT_EQ(news_ui::step.load(), -1);
  pad(kR1);
  pad(0);
  pad(kR1);
  EXPECT_EQ(news_ui::step.load(), 1);
  news_ui::focus = true, news_ui::reading = true;
  EXPECT_EQ(pad(kL1).game, 0);
  EXPECT_EQ(news_ui::step.load(), 0);
}

TEST_F(TitleTest, CrossOrCircleOnQuitRequestsTheQuit) {
  for (uint16_t b : {kCross, kCircle}) {
    g_host.quit = false;
    fe_title_reset();
    sb(kCursor, 3);
    pad(kDown);
    ASSERT_TRUE(g_title_quit);
    pad(0);
    const Seen s = pad(b);
    EXPECT_TRUE(s.taken);
    EXPECT_EQ(s.game, 0);
    EXPECT_TRUE(g_host.quit) << b;  // the program ends at the next blank, not here
  }
}

TEST_F(TitleTest, AnyOtherScreenOrAPreservationModeClearsTheFlagsAndPassesTheBytes) {
  for (int mode : {0, 1, 2}) {
    SCOPED_TRACE(mode);
    config_reset_for_tests();
    at(1000 + 10 * uint64_t(mode));
    news_ui::shown = true, news_ui::focus = true, news_ui::reading = true;
    g_title_quit = true, g_title_swallow = kUp;
    if (mode)
      config_original_game(mode);
    else
      make_resident("tamenu", tamenu_sig);  // the title is gone
    next_frame();
    uint8_t lo = 0xaf, hi = 0xf3;  // up, l1 and r1 among them
    EXPECT_FALSE(fe_title_pad(lo, hi));
    EXPECT_EQ(lo, 0xaf);
    EXPECT_EQ(hi, 0xf3);
    EXPECT_FALSE(g_title_quit);
    EXPECT_EQ(g_title_swallow, 0);
    EXPECT_FALSE(news_ui::focus.load());
    EXPECT_FALSE(news_ui::reading.load());
  }
}

TEST_F(TitleTest, HeldDownScrollsTheReaderOnCallsZeroTwentyTwentyFourAndTwentyEight) {
  news_ui::shown = true, news_ui::focus = true, news_ui::reading = true;
  std::vector<int> scrolled;
  for (int call = 0; call <= 30; ++call) {
    const int before = news_ui::scroll.load();
    EXPECT_EQ(pad(kDown).game, 0);
    if (news_ui::scroll.load() != before) scrolled.push_back(call);
  }
  EXPECT_EQ(scrolled, (std::vector<int>{0, 20, 24, 28}));
  EXPECT_EQ(news_ui::scroll.load(), 4);
  // Released, the count starts again; up scrolls back, and up with down goes down.
  pad(0);
  pad(kUp);
  EXPECT_EQ(news_ui::scroll.load(), 3);
  pad(0);
  pad(kUp | kDown);
  EXPECT_EQ(news_ui::scroll.load(), 4);
  // Triangle closes the reader; the panel keeps the focus.
  pad(0);
  pad(kTriangle);
  EXPECT_FALSE(news_ui::reading.load());
  EXPECT_TRUE(news_ui::focus.load());
}

TEST_F(TitleTest, TheIdleCountdownIsHeldUpWhileThePanelHasTheFocus) {
  struct Case {
    bool focus, reading;
    uint32_t isolate;
    uint16_t before, after;
  } cases[] = {
      {true, true, 0, 100, 1800}, {true, false, 0, 100, 1800}, {true, true, 0, 2000, 2000},
      {false, false, 0, 100, 100},  // the menu leaves the game its demo
      {true, true, 1, 100, 100},    // the cache isolated: no store
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.before + 10 * c.focus + c.reading + 1000 * c.isolate);
    fe_title_reset();
    g_isolate_cache = 0;
    sh(kIdle, c.before);
    news_ui::shown = true, news_ui::focus = c.focus, news_ui::reading = c.reading;
    g_isolate_cache = c.isolate;
    pad(0);
    g_isolate_cache = 0;
    EXPECT_EQ(lhu(kIdle), c.after);
  }
  // Without news the focus falls back to the menu and nothing is raised.
  fe_title_reset();
  sh(kIdle, 100);
  news_ui::focus = true, news_ui::reading = true;
  EXPECT_FALSE(pad(kUp).taken);
  EXPECT_FALSE(news_ui::focus.load());
  EXPECT_EQ(lhu(kIdle), 100u);
}

// --- The cursor sound's hook ---------------------------------------------------

uint32_t g_body_a0 = 0;
int g_bodies = 0;
void body(CPU* cpu) {
  g_body_a0 = cpu->a0();
  ++g_bodies;
}

// taos's front-end sound: notes its effect, clobbers every register and costs 100 cycles.
uint32_t g_sound = 0xffffffff;
int g_sounds = 0;
void sound(CPU* cpu) {
  g_sound = cpu->a0();
  ++g_sounds;
  for (uint32_t& r : cpu->r) r = 0xdead;
  cpu->hi = cpu->lo = 0xbeef;
  cpu->cycles += 100;
}

TEST_F(TitleTest, TheHookPlaysTheDueCursorSoundThenRunsTheBodyWithTheRegistersAsTheyCame) {
  static const FuncEntry taos[] = {{0x80010000, body}, {0x80010fd8, sound}};
  dispatch_install("taos", taos, 2);
  dispatch_select();
  for (bool due : {false, true}) {
    SCOPED_TRACE(due);
    g_bodies = 0, g_sounds = 0, g_sound = 0xffffffff;
    for (uint32_t i = 1; i < 32; ++i) g_cpu.r[i] = 0x100 + i;
    g_cpu.hi = 7, g_cpu.lo = 8;
    const uint64_t before = g_cpu.cycles;
    g_title_se = due;
    hook_title_input(&g_cpu, body);
    EXPECT_FALSE(g_title_se.load());
    EXPECT_EQ(g_sounds, due ? 1 : 0);
    if (due) {
      EXPECT_EQ(g_sound, 0u);  // effect 0, the cursor's move
    }
    EXPECT_EQ(g_bodies, 1);
    EXPECT_EQ(g_body_a0, 0x104u);
    for (uint32_t i = 1; i < 32; ++i) EXPECT_EQ(g_cpu.r[i], 0x100 + i) << i;
    EXPECT_EQ(g_cpu.hi, 7u);
    EXPECT_EQ(g_cpu.lo, 8u);
    EXPECT_GE(g_cpu.cycles, before + (due ? 100 : 0));  // the sound's cost is kept
  }
}

// --- wrap_lines: no renderer, so 0.6 x size a character ------------------------

TEST_F(TitleTest, WrapLinesCutsTooWideWordsAndEndsATruncatedTextWithDots) {
  struct Case {
    const char* text;
    float size, width;
    int max_lines;
    std::vector<std::string> lines;
  } cases[] = {
      // Size 10: 6 pixels a character, 60 wide: 10 characters.
      {"abcdefghijklmnop", 10, 60, 3, {"abcdefg..."}},          // cut until it fits
      {"abcdefghijklmnop", 10, 10, 3, {"a..."}},                // or is 4 characters long
      {"abcde", 10, 10, 3, {"a..."}},
      {"abcd", 10, 10, 3, {"abcd"}},                            // 4 characters stay
      {"one two three four five six", 10, 60, 2, {"one two", "three..."}},
      {"one two three four five six", 10, 60, 9, {"one two", "three four", "five six"}},
      {"one  two   three", 10, 60, 3, {"one two", "three"}},    // runs of blanks are one break
      {"", 10, 60, 3, {}},
      {"   ", 10, 60, 3, {}},
      // Cut to fit, then cut back by characters until it fits with the dots.
      {"aaaaaaaaaaaaaaaa bb", 10, 60, 1, {"aaaaaaa..."}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(wrap_lines(c.text, c.size, 0, c.width, c.max_lines), c.lines);
  }
}

// --- The builder ----------------------------------------------------------------

TEST_F(TitleTest, TheMenuHighlightsTheGamesCursorOrQuit) {
  sb(kCursor, 2);
  std::vector<FeOp> ops = build(1000);
  const UiItem* lit = text(ops, "Simulation Mode");
  ASSERT_NE(lit, nullptr);
  EXPECT_EQ(lit->colour, 0xffffffffu);
  EXPECT_FLOAT_EQ(lit->x0, 440 + 110);
  EXPECT_FLOAT_EQ(lit->y0, 835);
  const UiItem* quit = text(ops, "Quit Game");
  ASSERT_NE(quit, nullptr);
  EXPECT_EQ(quit->colour, 0xe1e8dcd6u);
  EXPECT_FLOAT_EQ(quit->y0, 920);
  g_title_quit = true;
  ops = build(1001);
  EXPECT_EQ(text(ops, "Quit Game")->colour, 0xffffffffu);
  EXPECT_EQ(text(ops, "Simulation Mode")->colour, 0xe1e8dcd6u);
  // The panel's focus lights no entry.
  g_title_quit = false;
  news_ui::focus = true;
  ops = build(1002);
  for (const char* s : {"Arcade Mode", "Replay Theater", "Simulation Mode", "Options", "Quit Game"})
    EXPECT_EQ(text(ops, s)->colour, 0xe1e8dcd6u) << s;
  ASSERT_NE(text(ops, "TORVI ANCALA ENHANCED"), nullptr);
  EXPECT_FALSE(news_ui::shown.load());  // no feeds: no panel
  EXPECT_EQ(text(ops, "NEWS & ANNOUNCEMENTS"), nullptr);
}

TEST_F(TitleTest, OneItemHasNoTabsNoProgressAndNoAdvance) {
  set_news({item("a", "Only one")});
  std::vector<FeOp> ops = build(1000);
  EXPECT_TRUE(news_ui::shown.load());
  ASSERT_NE(text(ops, "Only one"), nullptr);
  EXPECT_EQ(text(ops, "R1"), nullptr);
  EXPECT_EQ(count_kind(ops, UiItem::kGradientRect, 0xff0a40d6u), 0u);  // no progress bar
  for (uint64_t f = 1001; f <= 1000 + 600; ++f) ops = build(f);
  EXPECT_NE(text(ops, "Only one"), nullptr);
  EXPECT_EQ(text(ops, "Only one")->colour >> 24, 255u);  // no fade-out either
}

TEST_F(TitleTest, TwoItemsAdvanceEvery480FramesAndShouldersStepAndWrap) {
  set_news({item("a", "First story", "2020-02-02"), item("b", "Second story", "2020-01-01")});
  g_cfg.prompts = 1;  // the Xbox style's shoulder names
  std::vector<FeOp> ops = build(999);
  EXPECT_NE(text(ops, "RB"), nullptr);
  EXPECT_NE(text(ops, "LB"), nullptr);
  g_cfg.prompts = 2;
  fe_title_reset();  // the article view starts afresh
  ops = build(1000);
  ASSERT_NE(text(ops, "First story"), nullptr);
  EXPECT_NE(text(ops, "R1"), nullptr);
  EXPECT_NE(text(ops, "L1"), nullptr);
  EXPECT_EQ(count_kind(ops, UiItem::kDisc, 0xffffffffu), 1u);  // the current article's dot
  EXPECT_EQ(count_kind(ops, UiItem::kDisc, 0xff766660u), 1u);
  EXPECT_EQ(text(ops, "First story")->colour >> 24, 0u);         // fading in
  for (uint64_t f = 1001; f < 1480; ++f) ops = build(f);
  ASSERT_NE(text(ops, "First story"), nullptr);
  ops = build(1480);
  ASSERT_NE(text(ops, "Second story"), nullptr);
  // l1 from the second: the first; again: wraps to the last (the second).
  news_ui::step = -1;
  ops = build(1481);
  ASSERT_NE(text(ops, "First story"), nullptr);
  news_ui::step = -1;
  ops = build(1482);
  ASSERT_NE(text(ops, "Second story"), nullptr);
  // More than 30 frames away from the title starts at the first again.
  ops = build(1513);
  ASSERT_NE(text(ops, "First story"), nullptr);
}

TEST_F(TitleTest, ANinthItemIsNeverShown) {
  std::vector<NewsItem> nine;
  for (int i = 0; i < 9; ++i) nine.push_back(item(std::to_string(i), "Story " + std::to_string(i), "2020-01-0" + std::to_string(9 - i)));
  set_news(nine);
  std::vector<FeOp> ops = build(1000);
  EXPECT_EQ(count_kind(ops, UiItem::kDisc, 0xff766660u), 7u);  // 8 dots in all
  news_ui::step = 8;
  ops = build(1001);
  EXPECT_NE(text(ops, "Story 0"), nullptr);  // 8 steps from the first come back to it
  news_ui::step = -1;
  ops = build(1002);
  EXPECT_NE(text(ops, "Story 7"), nullptr);
}

TEST_F(TitleTest, TheReaderScrollsWithinItsRows) {
  NewsItem a = item("a", "Long read");
  for (int i = 0; i < 40; ++i) a.body.push_back({NewsBlock::Paragraph, "Paragraph " + std::to_string(i)});
  set_news({a});
  news_ui::focus = true, news_ui::reading = true;
  std::vector<FeOp> ops = build(1000);
  ASSERT_NE(text(ops, "Long read"), nullptr);
  EXPECT_EQ(text(ops, "Paragraph 39"), nullptr);
  EXPECT_NE(text(ops, "SCROLL"), nullptr);
  news_ui::scroll = -3;  // clamped at the top
  ops = build(1001);
  EXPECT_NE(text(ops, "Long read"), nullptr);
  news_ui::scroll = 1000;  // clamped where the last row meets the bottom
  ops = build(1002);
  const UiItem* last = text(ops, "Paragraph 39");
  ASSERT_NE(last, nullptr);
  EXPECT_LE(last->y0 + 37 / 2.0f, 946.5f);
  EXPECT_GT(last->y0 + 37 / 2.0f, 946 - 57);  // no room for one more row below it
  news_ui::scroll = -1;
  ops = build(1003);
  EXPECT_EQ(text(ops, "Paragraph 39"), nullptr);
  // A short article has no scroll bar and no SCROLL prompt.
  set_news({item("b", "Short")});
  ops = build(1004);
  EXPECT_EQ(text(ops, "SCROLL"), nullptr);
  EXPECT_NE(text(ops, "BACK"), nullptr);
  EXPECT_EQ(text(ops, "ARTICLE"), nullptr);
}

// An article is wrapped to 600 lines at most: the title's one and 599
// paragraphs of one line each; the blocks after them are left out.
TEST_F(TitleTest, TheReaderKeepsSixHundredLinesOfAnArticle) {
  NewsItem a = item("a", "Very long read");
  for (int i = 0; i < 2000; ++i) a.body.push_back({NewsBlock::Paragraph, "Paragraph " + std::to_string(i)});
  a.body.push_back({NewsBlock::Picture, "https://news.example/late.png"});
  set_news({a}, {{"https://news.example/late.png", {640, 360}}});
  news_ui::focus = true, news_ui::reading = true;
  news_ui::scroll = 100000;  // to the end
  std::vector<FeOp> ops = build(1000);
  EXPECT_NE(text(ops, "Paragraph 598"), nullptr);
  EXPECT_EQ(text(ops, "Paragraph 599"), nullptr);
  EXPECT_EQ(text(ops, "Paragraph 1999"), nullptr);
  for (const FeOp& o : ops) EXPECT_NE(o.name, "news:https://news.example/late.png");
  // The same article the next frame: the same rows.
  news_ui::scroll = 100000;
  ops = build(1001);
  EXPECT_NE(text(ops, "Paragraph 598"), nullptr);
  EXPECT_EQ(text(ops, "Paragraph 599"), nullptr);
}

TEST_F(TitleTest, ATallPictureIsCroppedAroundItsMiddle) {
  NewsItem a = item("a", "Picture");
  a.image = "https://news.example/tall.png";
  set_news({a}, {{a.image, {468, 468}}});
  std::vector<FeOp> ops;
  for (uint64_t f = 1000; f <= 1030; ++f) ops = build(f);
  const FeOp* pic = nullptr;
  for (const FeOp& o : ops)
    if (o.kind == FeOp::kImage && o.name == "news:" + a.image) pic = &o;
  ASSERT_NE(pic, nullptr);
  // 468 x 468 at 468 wide is 468 high: cropped to 118 around the middle.
  EXPECT_FLOAT_EQ(pic->x0, 1920 - 580 + 26);
  EXPECT_FLOAT_EQ(pic->y0, 124);
  EXPECT_FLOAT_EQ(pic->y1, 124 + 118);
  EXPECT_NEAR(pic->sv0, 0.5f - 118.0f / 468 / 2, 1e-6f);
  EXPECT_NEAR(pic->sv1, 0.5f + 118.0f / 468 / 2, 1e-6f);
  EXPECT_EQ(pic->tint, 0xffffffffu);
  // The chips sit under it: 158 + 118.
  EXPECT_NE(text(ops, "NEWS"), nullptr);
  EXPECT_FLOAT_EQ(text(ops, "NEWS")->y0, 276);
}

TEST_F(TitleTest, BadFeedsDrawABoundedLayout) {
  NewsItem huge = item("a", std::string(10000, 'W'));
  huge.summary = std::string(5000, 'x') + " y";
  huge.image = "https://news.example/thin.png";
  for (int i = 0; i < 500; ++i)
    huge.body.push_back({NewsBlock::Kind(i % 4), i % 4 == 3 ? huge.image : std::string(300, char('a' + i % 26))});
  NewsItem words = item("b", "");
  for (int i = 0; i < 2000; ++i) words.title += "word ";
  set_news({huge, words}, {{huge.image, {1, 20000}}});
  for (bool reading : {false, true}) {
    news_ui::focus = reading, news_ui::reading = reading;
    for (int k = 0; k < 2; ++k) {
      SCOPED_TRACE(std::to_string(reading) + " " + std::to_string(k));
      news_ui::step = k;
      news_ui::scroll = 5;
      const std::vector<FeOp> ops = build(1000 + uint64_t(k) + 10 * reading);
      size_t items = 0;
      for (const FeOp& o : ops) {
        items += o.items.size();
        if (o.kind == FeOp::kImage) {
          EXPECT_GE(o.y0, -1.0f);
          EXPECT_LE(o.y1, 1081.0f);
        }
        for (const UiItem& it : o.items) {
          if (it.kind != UiItem::kText) continue;
          EXPECT_LE(it.text.size(), 200u);
          EXPECT_GE(it.y0, 0.0f);
          EXPECT_LE(it.y0, 1080.0f);
        }
      }
      EXPECT_LT(items, 2000u);
    }
  }
  // An empty feed: the menu alone.
  set_news({});
  const std::vector<FeOp> ops = build(1100);
  EXPECT_FALSE(news_ui::shown.load());
  EXPECT_NE(text(ops, "Options"), nullptr);
}

}  // namespace
