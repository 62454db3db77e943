// taos's title with the HD front end on, end to end: the whole start-up of
// the landed title run (tests/game/taos/taos_title_run_kit.h) from taos's entry
// to the switch to the race executable, through the real run time, the GPU
// renderer on a recording device (1920 x 1080) and the host's services, the
// pad filters among them; the pad is the run time's, answering a script of
// reports by the title's frame. The title's item uploads (336 x 40 units)
// stamp the HD title, its frames are checked as pictures against the one
// the title's rules give, and the hold screen covers the way out to the
// simulation. In either preservation mode every frame is the game's picture
// and every press reaches the game.
#include "frontend/fe_build.h"
#include "frontend/fe_screen.h"
#include "frontend/fe_title.h"
#include "game/common/sdk/pad/pad_input.h"
#include "host/runtime_links.h"
#include "launcher/news_env.h"
#include "runtime/gpu.h"
#include "tests/game/frontend/gpu_run_kit.h"
#include "tests/game/common/sdk/pad/pad_run.h"
#include "tests/game/taos/taos_title_run_kit.h"
#include "tests/render/fe_title_picture.h"
#include "title_e2e_test.routines.h"

#include <utility>
#include <vector>

namespace {

using namespace taos_title_run;

constexpr uint16_t kUp = 0x0010, kDown = 0x0040, kR1 = 0x0800, kCircle = 0x2000, kCross = 0x4000;
constexpr uint32_t kTitleIdle = 0x8004dad0;  // the title's idle countdown
constexpr uint32_t kEffectTable = 0x80075874, kEffectBytes = 20;  // the front end's sound effects
constexpr uint32_t kEffectCall = 0x80010ff8;  // the front-end sound's call of the sound driver

// One composed frame: its number, the screen chosen, what the HD title
// reads (the game's cursor, the quit entry), and what was drawn.
struct Frame {
  uint64_t n;
  int screen;
  uint32_t cursor;
  bool quit;
  size_t pictures, overlays;
  bool hold_texts;  // the front end's list holds the hold screen's three texts
  size_t fe_ops;    // the front end's list
  bool focus, reading;  // the news panel has the focus; the reader is open
  int article;          // the reader's article by its title: 1 or 2, 0 none
  bool game_picture;  // a picture of the game's 24-bit display, 640 x 480 from the origin
};

// A frame drawn over the output, kept to be looked at as a picture.
struct Kept {
  uint64_t n = 0;
  std::vector<RecordingDevice::OverlayDraw> draws;
};

// The script: at the title's pad read r (from 1), the report holds `buttons`.
// The controller poll of that frame came before the read, so the next
// frame's poll is the first to see it (through the pad filter) and read
// r + 1 the first to decode it.
struct Press {
  int read;
  uint16_t buttons;
};
const std::vector<Press> kMenuScript = {
    {60, kDown}, {62, 0},    // Arcade Mode to Simulation Mode
    {140, kDown}, {142, 0},  // down on the bottom row
    {220, kUp}, {222, 0},    // up again
    {300, kCross},           // choose
};

// The news reader's starts, and the frame of the first.
int g_news_starts = 0;
uint64_t g_first_news_start = 0;

class TitleE2e : public TaosTitleRun {
 protected:
  void SetUp() override {
    TaosTitleRun::SetUp();
    g_fe_host = host_frontend_services();  // the launcher's news, the host's prompts and quit, as in the program
    count_news_starts();
    config_reset_for_tests();
    fe_screen_reset();
    fe_build_reset();
    fe_title_reset();
    // The news has been looked for and there is none: no panel, no fetch.
    NewsState& s = news_state();
    s.started = true;
    std::lock_guard<std::mutex> lock(s.mu);
    s.feed[0].clear(), s.feed[1].clear();
  }
  void TearDown() override {
    run_.stop();
    g_fe_host = fe_default_host_services();
    {
      NewsState& s = news_state();
      std::lock_guard<std::mutex> lock(s.mu);
      s.feed[1].clear();
      s.pics.clear();
    }
    g_original_game = 0;
    config_reset_for_tests();
    fe_screen_reset();
    fe_build_reset();
    fe_title_reset();
    TaosTitleRun::TearDown();
  }

  // The news is already started (no fetch); its start is counted. Again
  // after the GPU run fills the services records in as the program does.
  static void count_news_starts() {
    g_news_starts = 0, g_first_news_start = 0;
    g_fe_host.news_start = [] {
      if (g_news_starts++ == 0) g_first_news_start = g_cpu.cycles / kFrameCycles;
    };
  }

  // The GPU renderer on the recording device, each frame noted.
  void use_gpu_renderer() {
    run_.start(1920, 1080);
    count_news_starts();
    run_.dev->on_begin = [this] {
      run_.forget_frame();
      frames_.push_back({g_cpu.cycles / kFrameCycles, 0, lw(kTitleItem) & 3, g_title_quit, 0, 0, false, 0,
                         news_ui::focus, news_ui::reading, 0, false});
    };
    run_.dev->on_present = [this] { frame_done(); };
  }

  void frame_done() {
    Frame& f = frames_.back();
    f.screen = fe_screen();
    f.pictures = run_.dev->pictures.size(), f.overlays = run_.dev->overlay_draws.size();
    f.fe_ops = run_.gpu->fe->ops.size();
    if (first_upload_ == 0 && g_title_items_vblank != -1) first_upload_ = uint64_t(g_title_items_vblank);
    for (const RecordingDevice::Picture& p : run_.dev->pictures)
      f.game_picture |= p.p.scale[2] == 1.0f && p.p.disp[0] == 0 && p.p.disp[1] == 0 && p.p.disp[2] == 640 &&
                        p.p.disp[3] == 480;
    if (f.reading) f.article = run_.ops_hold({"Spring update"}) ? 1 : run_.ops_hold({"Second story"}) ? 2 : 0;
    if (f.screen == 10) f.hold_texts = run_.ops_hold({"TORVI ANCALA", "Simulation Mode", "Opening the garage doors"});
    // The title's frame one second after its first, and the first frame lit
    // on Simulation Mode and on the quit entry.
    if (f.screen == 8 && title_first_ == 0) title_first_ = f.n;
    if (f.screen == 8 && f.n == title_first_ + 60) news_pic_ = {f.n, run_.dev->overlay_draws};
    if (f.screen == 8) {
      const bool quit = f.quit, sim = !quit && f.cursor == 2;
      Kept& k = quit ? quit_pic_ : sim_pic_;
      if ((quit || sim) && k.draws.empty()) k = {f.n, run_.dev->overlay_draws};
    }
  }

  // The run: taos from its entry with the script on the title's pad reads;
  // what the game saw pressed at each read, and the front-end sounds played.
  void run() {
    park(1);
    StandIn pad(TA_SLOT(taos_800105d0), [&](CPU* cpu) {
      ++reads_;
      for (const Press& p : script_)
        if (p.read == reads_) pad_report({0x00, 0x41, uint8_t(~p.buttons), uint8_t(~p.buttons >> 8)});
      taos_800105d0(cpu);
      pressed_.push_back(lhu(cpu->v0() + kPadPressed));
      idle_.push_back(lw(kTitleIdle));
    });
    StandIn driver(TA_SLOT(taos_8002af68), [&](CPU* cpu) {
      if (cpu->ra() == kEffectCall) effects_.push_back(int((cpu->a0() - lw(kEffectTable)) / kEffectBytes));
      taos_8002af68(cpu);
    });
    pad_report({0x00, 0x41, 0xFF, 0xFF});
    ASSERT_TRUE(run_to_switch()) << "taos came back";
    EXPECT_EQ(lw(kTitleItem), 2u);  // Simulation Mode
    ASSERT_FALSE(frames_.empty());
    last_taos_frame_ = frames_.back().n;
  }

  // The simulation executable resident after the switch, and its first
  // `n` vertical blanks as the run time presents them.
  void simulation_frames(int n) {
    make_resident(tamenu_sig);
    g_rt_services.exec_switched("tamenu");
    for (uint64_t f = last_taos_frame_ + 1; f <= last_taos_frame_ + uint64_t(n); ++f) {
      g_cpu.cycles = f * kFrameCycles;
      gpu_vblank();
      g_rt_services.vblank();
    }
  }

  // Two synthetic news items, the first with a picture of known size.
  static void plant_news() {
    NewsState& s = news_state();
    std::lock_guard<std::mutex> lock(s.mu);
    NewsItem a, b;
    a.id = "a", a.title = "Spring update", a.summary = "New liveries and fixes.", a.date = "2020-01-02";
    a.image = "https://news.example/spring.png";
    a.body = {{NewsBlock::Paragraph, "The spring update is out."}};
    b.id = "b", b.title = "Second story", b.date = "2020-01-01";
    b.body = {{NewsBlock::Paragraph, "More to come."}};
    s.feed[1] = {a, b};
    s.pics[a.image] = Pic{936, 118, {}, true};  // its size known, its pixels not here
  }

  // The reads at which the game saw `bits` newly pressed.
  std::vector<int> reads_pressing(uint16_t bits) const {
    std::vector<int> at;
    for (size_t i = 0; i < pressed_.size(); ++i)
      if (pressed_[i] & bits) at.push_back(int(i) + 1);
    return at;
  }
  // The first and last frames shown as `screen`, 0 when none.
  std::pair<uint64_t, uint64_t> span(int screen) const {
    std::pair<uint64_t, uint64_t> s{0, 0};
    for (const Frame& f : frames_)
      if (f.screen == screen) s = {s.first ? s.first : f.n, f.n};
    return s;
  }

  GpuRun run_;
  std::vector<Frame> frames_;
  Kept sim_pic_, quit_pic_, news_pic_;
  uint64_t title_first_ = 0;  // the HD title's first frame
  uint64_t last_taos_frame_ = 0;  // the last frame composed before the switch
  uint64_t first_upload_ = 0;  // the frame of the title's first item upload
  int reads_ = 0;
  std::vector<Press> script_ = kMenuScript;
  std::vector<uint16_t> pressed_;
  std::vector<uint32_t> idle_;  // the game's idle countdown as each read found it
  std::vector<int> effects_;
};

// The front end on: the HD title from its first item upload until the title
// ends, the game's cursor under the HD highlight; down on the bottom row
// lights Quit Game and never reaches the game, nor does the up that leaves
// it; the cross on Simulation Mode starts the hold, whose screen is built
// until the switch. Every press sounds once: the game's own, or the title
// hook's for the two the game does not see.
TEST_F(TitleE2e, TheHdTitleFollowsTheGamesMenuHidesQuitAndHoldsTheWayToTheSimulation) {
  use_gpu_renderer();
  run();
  simulation_frames(420);
  ASSERT_FALSE(frames_.empty());

  // What the game saw: the first down, and the cross; nothing else.
  EXPECT_EQ(reads_pressing(kDown), (std::vector<int>{61}));
  EXPECT_TRUE(reads_pressing(kUp).empty());
  EXPECT_EQ(reads_pressing(kCross), (std::vector<int>{301}));
  EXPECT_EQ(effects_, (std::vector<int>{0, 0, 0, 4}));

  // Screen 8 from the frame after the title's first item upload up to the switch, which comes
  // within 8 frames of the title's last upload; then the hold screen (g_hold
  // 1), its three texts built, over the simulation's first 400 frames.
  const auto [title_from, title_to] = span(8);
  const auto [hold_from, hold_to] = span(10);
  ASSERT_NE(title_from, 0u);
  ASSERT_NE(hold_from, 0u) << "no hold screen";
  EXPECT_EQ(title_from, first_upload_ + 1);
  EXPECT_EQ(title_to, last_taos_frame_);
  EXPECT_EQ(hold_from, last_taos_frame_ + 1);
  EXPECT_EQ(hold_to, last_taos_frame_ + 400);
  EXPECT_EQ(g_hold, 0);
  for (const Frame& f : frames_) {
    SCOPED_TRACE(testing::Message() << "frame " << f.n << " screen " << f.screen);
    if (f.n >= title_from && f.n <= title_to) {
      EXPECT_EQ(f.screen, 8);
    }
    if (f.n >= hold_from && f.n <= hold_to) {
      EXPECT_EQ(f.screen, 10);
    }
    if (f.n > hold_to) {
      EXPECT_EQ(f.screen, 0);
    }
    if (f.screen == 8 || f.screen == 10) {
      EXPECT_EQ(f.pictures, 0u);  // the game's own picture hidden
      EXPECT_GT(f.overlays, 0u);
    }
    if (f.screen == 10) {
      EXPECT_TRUE(f.hold_texts);
    }
  }
  EXPECT_GT(title_to - title_from, 240u);
  // The HD title starts the news reader, from its first frame on.
  EXPECT_GT(g_news_starts, 0);
  EXPECT_EQ(g_first_news_start, title_from);

  // The quit entry lit from the frame after the filter took the hidden down
  // to the frame the filter took the up, the game's cursor on Simulation
  // Mode throughout.
  int quit_frames = 0;
  for (const Frame& f : frames_)
    if (f.quit) {
      ++quit_frames;
      EXPECT_EQ(f.cursor, 2u) << f.n;
    }
  EXPECT_EQ(quit_frames, 220 - 140);

  // The two pictures: Simulation Mode lit, then Quit Game lit.
  ASSERT_FALSE(sim_pic_.draws.empty());
  ASSERT_FALSE(quit_pic_.draws.empty());
  fe_title_picture_check(run_.raster(sim_pic_.draws, 1920, 1080), 1, "fe_title_run_simulation", {2, sim_pic_.n, false});
  fe_title_picture_check(run_.raster(quit_pic_.draws, 1920, 1080), 1, "fe_title_run_quit", {4, quit_pic_.n, false});
}

// With news: up on the top row gives the panel the focus, cross opens the
// reader, r1 turns to the second article, circle closes the reader and down
// gives the focus back to the menu; none of these reaches the game, whose
// idle countdown is kept from running down meanwhile. Then the game's own
// down and cross choose Simulation Mode, the only sounds the game plays.
TEST_F(TitleE2e, TheNewsPanelAndItsReaderTakeTheirButtonsFromTheGame) {
  plant_news();
  g_cfg.prompts = 2;  // the console's button names on the panel's tabs
  script_ = {
      {100, kUp},     {102, 0},  // the panel
      {120, kCross},  {122, 0},  // the reader
      {140, kR1},     {142, 0},  // the second article
      {160, kCircle}, {162, 0},  // the reader closed, the panel kept
      {180, kDown},   {190, 0},  // the menu again, down held ten reads
      {240, kDown},   {242, 0},  // Simulation Mode
      {300, kCross},             // choose
  };
  use_gpu_renderer();
  run();

  EXPECT_EQ(reads_pressing(kDown), (std::vector<int>{241}));
  EXPECT_EQ(reads_pressing(kCross), (std::vector<int>{301}));
  EXPECT_TRUE(reads_pressing(uint16_t(kUp | kR1 | kCircle)).empty());
  EXPECT_EQ(effects_, (std::vector<int>{0, 4}));
  // While the panel had the focus (from the filter's poll before read 101
  // to the one before read 181) each poll of the pad raised the countdown to
  // 1800 and each frame ran it down by one: no read found it below 1799.
  // Without the focus it runs down a frame at a time.
  ASSERT_GE(idle_.size(), 240u);
  for (int r = 102; r <= 181; ++r) {
    EXPECT_GE(idle_[size_t(r - 1)], 1799u) << "read " << r;
    EXPECT_LE(idle_[size_t(r - 1)], 1800u) << "read " << r;
  }
  EXPECT_EQ(idle_[200 - 1] - idle_[239 - 1], 39u);
  // Its frames: the panel focused, then the reader on the first article,
  // then on the second, then the panel again, then the menu.
  std::vector<std::pair<int, int>> states;  // (focus + reading, article)
  for (const Frame& f : frames_) {
    if (f.screen != 8) continue;
    const std::pair<int, int> st{int(f.focus) + int(f.reading), f.article};
    if (states.empty() || states.back() != st) states.push_back(st);
  }
  EXPECT_EQ(states, (std::vector<std::pair<int, int>>{{0, 0}, {1, 0}, {2, 1}, {2, 2}, {1, 0}, {0, 0}}));
  // One second into the HD title, the panel on its first article and the
  // menu on Arcade Mode.
  ASSERT_FALSE(news_pic_.draws.empty());
  fe_title_picture_check(run_.raster(news_pic_.draws, 1920, 1080), 1, "fe_title_run_news", {0, news_pic_.n, true});
}

// Either preservation mode: every frame from the title's first is the
// game's 24-bit picture and nothing of ours; every press reaches the game
// (down on the bottom row goes back up the grid, and up down it again), so
// the same script chooses Simulation Mode with the game's own sounds; no
// hold follows.
TEST_F(TitleE2e, InBothPreservationModesEveryFrameIsTheGamesPictureAndEveryPressTheGames) {
  for (int mode : {1, 2}) {
    SCOPED_TRACE(mode);
    if (mode == 2) {
      TearDown();
      SetUp();
      frames_.clear(), pressed_.clear(), effects_.clear();
      reads_ = 0, first_upload_ = 0, title_first_ = 0;
    }
    use_gpu_renderer();
    config_original_game(mode);
    run();
    simulation_frames(60);
    EXPECT_EQ(reads_pressing(kDown), (std::vector<int>{61, 141}));
    EXPECT_EQ(reads_pressing(kUp), (std::vector<int>{221}));
    EXPECT_EQ(reads_pressing(kCross), (std::vector<int>{301}));
    EXPECT_EQ(effects_, (std::vector<int>{0, 0, 0, 4}));
    EXPECT_EQ(g_hold, 0);
    // The host's own notices may show over the game (the preservation
    // panel's hint); the front end draws nothing.
    int shown = 0;
    for (const Frame& f : frames_) {
      EXPECT_EQ(f.screen, 0) << f.n;
      EXPECT_EQ(f.fe_ops, 0u) << f.n;
      if (f.n > first_upload_) {
        EXPECT_TRUE(f.game_picture) << f.n;
      }
      shown += f.game_picture;
    }
    EXPECT_NE(first_upload_, 0u);
    EXPECT_GE(shown, 300);
    EXPECT_FALSE(g_title_quit);
    EXPECT_EQ(g_news_starts, 0);  // no HD title: the news is never started
  }
}

}  // namespace
