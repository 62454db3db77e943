// The host frame: its order of work, the pacing against a driven clock, the
// preservation panel's hold, the title, and the car's trigger effects.
#include "host/host_frame.h"
#include "settings/config.h"

#include "host/input.h"
#include "runtime/host.h"
#include "runtime/pgxp.h"
#include "host/host_headless.h"
#include "tests/kit/guest_kit.h"

#include <string>
#include <vector>

namespace {

// A clock the test drives: sleeping advances it by the milliseconds asked
// (plus an overshoot), one spin by `spin_ticks`, and the frame's own work by
// `work_ticks` (charged in the per-frame hook).
struct TestClock {
  // Ticks per second. At 1,000,000 one tick is a microsecond, so the expected tick counts in the
  // tests read directly as microseconds.
  int64_t qpf = 1000000;
  int64_t t = 0;
  int64_t overshoot = 0;
  // One spin is 0.1 ms here. The expected spin counts depend on it: 1,710 ticks left to wait take
  // 18 spins and end 90 ticks past the due time.
  int64_t spin_ticks = 100;
  int64_t work_ticks = 0;
  std::vector<int> sleeps;
  int spins = 0;
} clk;

int64_t t_now() { return clk.t; }
void t_sleep(int ms) {
  clk.sleeps.push_back(ms);
  // Multiplying before dividing keeps the conversion exact: 15 ms at 1,000,000 ticks a second is
  // 15,000 ticks. The overshoot is added once per sleep, however long the sleep is.
  clk.t += int64_t(ms) * clk.qpf / 1000 + clk.overshoot;
}
void t_spin() {
  ++clk.spins;
  clk.t += clk.spin_ticks;
}
HostClock test_clock() { return {t_now, t_sleep, t_spin}; }

// Every call of the frame, in order, with the panels scripted.
struct Script {
  std::vector<std::string> calls;
  // Frames count from 1, so the -1 defaults match no frame and the panel stays closed unless a
  // test sets a range. Both ends of the range are included.
  int custom_open_from = -1, custom_open_to = -1;  // frames (1-based) with the custom race panel open
  int panel_opens_at = -1;  // frame whose original_panel_update opens the preservation panel
  int panel_passes = 0;     // passes of the hold loop before it closes
  int quit_at_pass = -1;    // pass in which the window is closed
  MenuInput menu{};         // what input_menu_state reports
  std::vector<MenuInput> panel_inputs;
  std::vector<uint64_t> panel_cycles;
  struct Rumble {
    float low, high;
    TriggerFx left, right;
    uint32_t light;
  };
  std::vector<Rumble> rumbles;
  std::vector<WheelFfb> ffbs;
  std::vector<MenuInput> custom_inputs;
  CarTelemetry car{};
  std::string title;
  // Counts the calls of original_panel_open. A value above 0 also tells s_panel_update that it is
  // being called from inside the hold.
  int pass = 0;
  int frame = 0;
} sc;

void rec(const char* name) { sc.calls.push_back(name); }

// Counts the frame before anything else is recorded, so the later stubs of the same frame compare
// against the new number. The emulated work is charged here, ahead of the pacing, which then has
// that much less to wait.
void s_per_frame() {
  ++sc.frame;
  clk.t += clk.work_ticks;
  rec("per_frame");
}
void s_pump() { rec("pump"); }
void s_title(const char* text) {
  sc.title = text;
  rec("title");
}
void s_input_poll() { rec("input_poll"); }
void s_menu(MenuInput& out) {
  out = sc.menu;
  rec("input_menu_state");
}
bool s_custom_open() {
  rec("custom_race_panel_open");
  return sc.frame >= sc.custom_open_from && sc.frame <= sc.custom_open_to;
}
void s_custom_update(const MenuInput& in) {
  sc.custom_inputs.push_back(in);
  rec("custom_race_panel_update");
}
void s_custom_build() { rec("custom_race_panel_build"); }
void s_suppress() { rec("input_suppress_until_release"); }
void s_options() { rec("options_pages_frame"); }
// Plays two parts. In the frame named by panel_opens_at it reports that the panel has just opened;
// once the hold has begun it stands for a pass with the panel still open. Otherwise it reports a
// closed panel.
bool s_panel_update(const MenuInput& in) {
  rec("original_panel_update");
  if (sc.pass > 0 || sc.frame == sc.panel_opens_at) {
    // The opening call leaves no entry here but does record its cycle count. A hold of three
    // passes therefore gives three inputs and four cycle counts.
    if (sc.pass > 0) sc.panel_inputs.push_back(in);
    sc.panel_cycles.push_back(g_cpu.cycles);
    return true;
  }
  return false;
}
bool s_panel_open() {
  rec("original_panel_open");
  // The quit request is raised while the panel still answers open, so the hold has to notice the
  // request itself and cannot rely on the panel closing.
  if (sc.pass == sc.quit_at_pass) host_request_quit();
  // The comparison uses the value before the increment. With panel_passes at 3 the answers are
  // true, true, true, false, and pass ends at 4. It is not put back afterwards, so a test that
  // wants a second opening must clear it first.
  return sc.pass++ < sc.panel_passes;
}
void s_rumble(float low, float high, const TriggerFx& l, const TriggerFx& r, uint32_t light) {
  sc.rumbles.push_back({low, high, l, r, light});
  rec("input_set_rumble");
}
void s_ffb(const WheelFfb& w) {
  sc.ffbs.push_back(w);
  rec("wheel_ffb");
}
CarTelemetry s_car() {
  rec("car_telemetry");
  return sc.car;
}
void s_toast() { rec("ui_toast_tick"); }
void s_overlay() { rec("ui_overlay_build"); }
void s_redraw() { rec("ui_redraw"); }

class HostFrameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    clk = TestClock{};
    sc = Script{};
    g_host = HostState{};
    // The list is positional: each stub has to stand at the place of its field in the services
    // structure. Swapping two stubs of the same signature would still compile and only show up as
    // a wrong call order.
    g_host_services = {s_per_frame,   s_input_poll, s_menu,     s_custom_open,   s_custom_update,
                       s_custom_build, s_suppress,  s_options,  s_panel_update,  s_panel_open,
                       s_rumble,       s_ffb,       s_car,      s_toast,         s_overlay,
                       s_redraw};
    // The tick rate is passed along with the clock, because tick counts mean nothing without it.
    // It has to come after clk is reset, so the default rate is the one handed over.
    headless_set_ops({test_clock(), s_pump, s_title}, clk.qpf);
    // The motor levels are globals outside HostState, so resetting g_host does not clear them.
    // They would otherwise carry over from one test into the next one's rumble values.
    g_motor_strong = g_motor_weak = 0;
  }
  // Puts back the default services, window operations and clock. Without this, later tests in the
  // same process would keep calling the recording stubs.
  void TearDown() override {
    g_host = HostState{};
    g_host_services = host_default_services();
    headless_set_ops(headless_default_ops(), kHeadlessQpf);
    headless_virtual_clock() = 0;
    g_motor_strong = g_motor_weak = 0;
  }
  // The calls of the frame's services and window, in order (the clock's are counted apart).
  static std::vector<std::string> calls() { return sc.calls; }
};

TEST_F(HostFrameTest, OneFrameDoesItsWorkInOrder) {
  // Both panels are closed and less than a second has passed, so the list below has no panel
  // update for the custom race, no input suppression, no redraw and no title.
  host_frame(true);
  std::vector<std::string> want = {
      "per_frame",           "pump",          "input_poll",       "input_menu_state",
      "custom_race_panel_open", "options_pages_frame", "original_panel_update", "car_telemetry",
      "input_set_rumble",    "wheel_ffb",     "ui_toast_tick",    "ui_overlay_build",
      "custom_race_panel_build"};
  EXPECT_EQ(calls(), want);
  EXPECT_EQ(g_host.frames, 1u);
  // The pacing came after the work: the frame ends when it is due.
  EXPECT_GE(clk.t, 16710);
}

TEST_F(HostFrameTest, GeometryCorrectionFollowsTheSettingFromTheNextRunTimeFrame) {
  const int saved = g_cfg.pgxp;
  // Off, on and off again checks the change in both directions, not only the first switch from the
  // starting state.
  for (int on : {0, 1, 0}) {
    g_cfg.pgxp = on;
    host_frame(true);
    // The setting is looked at only after this call, which begins the next run-time frame;
    // host_frame alone is not expected to change the current one.
    pgxp_new_frame();
    EXPECT_EQ(pgxp_precise(), on != 0) << "setting " << on;
  }
  g_cfg.pgxp = saved;
  // Restoring the setting is not enough, since it takes effect through a frame. One more round
  // carries the saved value into the run-time state before the next test.
  host_frame(true);
  pgxp_new_frame();
}

TEST_F(HostFrameTest, TheTitleFollowsThePacingOnceASecond) {
  // 59 periods of 16,710 ticks make 985,890, still below the 1,000,000 of one second. The 60th
  // brings the schedule to 1,002,600 and makes the title due.
  for (int i = 0; i < 59; ++i) host_frame(true);
  EXPECT_TRUE(sc.title.empty()) << "59 frames are less than a second";
  sc.calls.clear();
  host_frame(true);
  ASSERT_EQ(sc.calls.back(), "title");
  EXPECT_EQ(sc.calls[sc.calls.size() - 2], "custom_race_panel_build");
  // 60 frames in just over one second of 59.84 frames.
  EXPECT_EQ(sc.title, "Torvi Ancala Enhanced - 59.8 fps");
  EXPECT_EQ(g_host.last_frames, 60u);
}

TEST(HostTitle, TextRateAndFastForwardMark) {
  HostState s;
  s.qpf = 1000;
  s.frames = 30;
  char out[128];
  // The rate is measured over more than one second: 30 frames over 1,001 ticks is 29.97, printed
  // as 30.0 below.
  EXPECT_FALSE(host_title_due(s, 1000, out)) << "exactly one second is not more than one";
  ASSERT_TRUE(host_title_due(s, 1001, out));
  EXPECT_STREQ(out, "Torvi Ancala Enhanced - 30.0 fps");
  EXPECT_EQ(s.last_title, 1001);
  EXPECT_EQ(s.last_frames, 30u);
  // The frame count is a running total, so the rate comes from the difference to the last title:
  // 240 frames over 2002 - 1001 ticks gives 239.8, not 270 frames' worth.
  s.frames = 30 + 240;
  s.fast_forward = true;
  ASSERT_TRUE(host_title_due(s, 2002, out));
  EXPECT_STREQ(out, "Torvi Ancala Enhanced - 239.8 fps [>>]");
}

TEST(HostPacing, PeriodIsOneConsoleFrame) {
  // 565,976 / 33,868,800 s, truncated to whole counter ticks.
  EXPECT_EQ(host_frame_ticks(1000000), 16710);
  EXPECT_EQ(host_frame_ticks(10000000), 167108);
  EXPECT_EQ(host_frame_ticks(3579545), 59817);
  // The exact value is about 16.7 ticks. Expecting 16 rather than 17 shows that the result is cut
  // off and not rounded.
  EXPECT_EQ(host_frame_ticks(1000), 16);
}

struct PaceCase {
  const char* what;
  int64_t next_before, now;    // schedule and clock before the frame's wait
  std::vector<int> sleeps;     // the sleeps asked for, in ms
  int spins;                   // turns of the busy wait
  int64_t next_after;          // the schedule afterwards
};

// With 16,710 ticks to go, the sleep is 16 whole milliseconds less one, and the 1,710 left are
// spun away. Below 3 ms there is no sleep at all: 2,999 ticks take 30 spins. A late frame keeps
// its place in the schedule up to 100,000 ticks behind; one tick more moves the schedule to the
// current clock.
TEST(HostPacing, SleepsOneMillisecondShortThenSpins) {
  const PaceCase cases[] = {
      {"a whole frame ahead", 0, 0, {15}, 18, 16710},
      {"exactly 3 ms to wait", 0, 13710, {2}, 10, 16710},
      {"just under 3 ms: spin only", 0, 13711, {}, 30, 16710},
      {"1 ms late: no wait", 0, 17710, {}, 0, 16710},
      {"exactly 100 ms behind: kept", 0, 116710, {}, 0, 16710},
      {"more than 100 ms behind: reset to now", 0, 116711, {}, 0, 116711},
      {"far behind: reset to now", 1000, 5000000, {}, 0, 5000000},
  };
  for (const PaceCase& c : cases) {
    // A fresh clock for each case, so the sleeps and spins counted belong to that case alone.
    clk = TestClock{};
    clk.t = c.now;
    HostState s;
    s.qpf = 1000000;
    s.next_frame = c.next_before;
    host_pace(s, test_clock());
    EXPECT_EQ(clk.sleeps, c.sleeps) << c.what;
    EXPECT_EQ(clk.spins, c.spins) << c.what;
    EXPECT_EQ(s.next_frame, c.next_after) << c.what;
    EXPECT_GE(clk.t, s.next_frame) << c.what << ": returned before the frame was due";
  }
}

TEST_F(HostFrameTest, TheScheduleKeepsTheConsoleRateWhateverTheSleepsOvershoot) {
  // The millisecond held back from each sleep absorbs this. In the first frame 12,710 ticks remain
  // after the work; a sleep of 11 ms wakes at 15,900 and 9 spins reach 16,800, just past the due
  // time of 16,710.
  clk.overshoot = 900;  // each sleep wakes 0.9 ms late
  clk.work_ticks = 4000;
  for (int i = 0; i < 600; ++i) host_frame(true);
  // Each due time is the previous one plus a period, not the wake-up time plus a period. Small
  // lateness therefore does not add up over the 600 frames.
  EXPECT_EQ(g_host.next_frame, 600 * 16710);
  EXPECT_LT(clk.t - g_host.next_frame, 1000);
}

TEST_F(HostFrameTest, FastForwardSkipsPacingAndTheScheduleResetsAfterIt) {
  clk.work_ticks = 2000;  // 2 ms of emulation per frame
  host_frame(true);
  int64_t due = g_host.next_frame;
  g_host.fast_forward = true;  // Tab held
  for (int i = 0; i < 600; ++i) host_frame(true);  // 1.2 s unpaced
  EXPECT_EQ(g_host.next_frame, due) << "no pacing while Tab is held";
  // The single sleep belongs to the paced frame before fast forward began.
  EXPECT_EQ(clk.sleeps.size(), 1u);
  // The 108 frames that follow this title add only 0.216 s, so no newer title replaces it before
  // the check.
  EXPECT_NE(sc.title.find(" [>>]"), std::string::npos) << sc.title;
  // The first frame ended at 16.8 ms; 492 unpaced frames of 2 ms later the
  // clock passed one second: 493 frames in 1.0008 s.
  EXPECT_EQ(sc.title, "Torvi Ancala Enhanced - 492.6 fps [>>]");
  g_host.fast_forward = false;  // released: far behind, so the schedule restarts now
  clk.sleeps.clear();
  host_frame(true);
  EXPECT_TRUE(clk.sleeps.empty()) << "the backlog is not caught up";
  int64_t restart = g_host.next_frame;
  // The schedule lags by about 1.2 s, far over the 100 ms limit, so it is set to the clock as it
  // stands after this frame's work and the frame ends without a wait.
  EXPECT_EQ(restart, clk.t);
  host_frame(true);
  EXPECT_EQ(g_host.next_frame, restart + 16710);
  EXPECT_EQ(clk.sleeps, std::vector<int>{13}) << "a whole frame less the 2 ms of work";
}

TEST_F(HostFrameTest, CustomRacePanelSuppressesTheOpeningPressOnce) {
  sc.custom_open_from = 2;
  sc.custom_open_to = 3;
  sc.menu.accept = 1;
  for (int i = 0; i < 4; ++i) {
    sc.calls.clear();
    host_frame(true);
    auto has = [](const char* n) {
      int k = 0;
      for (auto& c : sc.calls) k += c == n;
      return k;
    };
    // The loop index is one less than the frame number: i == 1 is frame 2, the first with the
    // panel open. Frame 3 still updates the panel but must not suppress again, or held buttons
    // would stay blocked while it is open.
    EXPECT_EQ(has("input_suppress_until_release"), i == 1 ? 1 : 0) << "frame " << i + 1;
    EXPECT_EQ(has("custom_race_panel_update"), (i == 1 || i == 2) ? 1 : 0) << "frame " << i + 1;
    if (i == 1) {
      auto at = [&](const char* n) {
        for (size_t k = 0; k < sc.calls.size(); ++k)
          if (sc.calls[k] == n) return k;
        // A name that was not called gets the position after the last entry, so a missing call on
        // the left side of a comparison makes it fail.
        return sc.calls.size();
      };
      EXPECT_LT(at("input_suppress_until_release"), at("custom_race_panel_update"));
      EXPECT_LT(at("custom_race_panel_update"), at("options_pages_frame"));
    }
  }
  ASSERT_EQ(sc.custom_inputs.size(), 2u);
  EXPECT_EQ(sc.custom_inputs[0].accept, 1) << "the panel gets the frame's menu input";
}

TEST_F(HostFrameTest, PreservationPanelHoldsTheEmulation) {
  guest_reset();
  sc.panel_opens_at = 2;
  sc.panel_passes = 3;
  sc.menu.accept = 1;  // still held from the press that opened the panel
  g_motor_strong = 0.5f;
  // An ordinary first frame, run so that the cycle count and the clock noted next are those of a
  // settled schedule just before the panel opens.
  run_vblanks(1);
  uint64_t cycles_before = g_cpu.cycles;
  int64_t t_open = clk.t;
  sc.calls.clear();
  sc.rumbles.clear();
  sc.ffbs.clear();
  clk.sleeps.clear();
  run_vblanks(1);

  // Every pass of the hold ran at the same emulated time, within one frame.
  ASSERT_EQ(sc.panel_cycles.size(), 4u);
  for (uint64_t c : sc.panel_cycles) EXPECT_EQ(c, sc.panel_cycles[0]);
  // The panel opens exactly one frame of emulated time after the previous frame, and the passes
  // add none to it.
  EXPECT_EQ(sc.panel_cycles[0], cycles_before + kFrameCycles);
  EXPECT_EQ(sc.frame, 2) << "the per-frame hook ran once for the held frame";

  std::vector<std::string> hold = {
      "input_set_rumble", "wheel_ffb", "input_suppress_until_release",
      "original_panel_open", "pump", "input_poll", "input_menu_state", "original_panel_update",
      "ui_overlay_build", "ui_redraw",
      "original_panel_open", "pump", "input_poll", "input_menu_state", "original_panel_update",
      "ui_overlay_build", "ui_redraw",
      "original_panel_open", "pump", "input_poll", "input_menu_state", "original_panel_update",
      "ui_overlay_build", "ui_redraw",
      "original_panel_open", "input_suppress_until_release", "ui_overlay_build",
      "car_telemetry", "input_set_rumble"};
  // The first original_panel_update is the call that opens the panel. The comparison starts just
  // after it and is cut to the length of the expected list, so the rest of the frame is left out.
  auto from = std::find(sc.calls.begin(), sc.calls.end(), "original_panel_update");
  ASSERT_NE(from, sc.calls.end());
  std::vector<std::string> got(from + 1, std::min(from + 1 + hold.size(), sc.calls.end()));
  EXPECT_EQ(got, hold);

  // Motors and force feedback off, light orange; then the game's levels in blue.
  ASSERT_EQ(sc.rumbles.size(), 2u);
  EXPECT_EQ(sc.rumbles[0].low, 0.0f);
  EXPECT_EQ(sc.rumbles[0].left.kind, 0);
  EXPECT_EQ(sc.rumbles[0].left.strength, 1);
  // Red sits in the lowest byte and blue in the third: 0x0060FF is full red with some green,
  // 0xC00000 is blue only.
  EXPECT_EQ(sc.rumbles[0].light, 0x0060FFu);
  EXPECT_EQ(sc.rumbles[1].low, 0.5f);
  EXPECT_EQ(sc.rumbles[1].light, 0xC00000u);
  ASSERT_FALSE(sc.ffbs.empty());
  // The wheel gets an inactive record with its motors at 0 although the game's strong motor still
  // stands at 0.5. That level must come back unchanged once the panel closes.
  EXPECT_EQ(sc.ffbs[0].active, 0);
  EXPECT_EQ(sc.ffbs[0].motor_strong, 0.0f);

  // The first pass sees no input; later passes see the menu's.
  ASSERT_EQ(sc.panel_inputs.size(), 3u);
  // The button that opened the panel is still down here. Passing it on in the first pass would
  // accept the selected row at once.
  EXPECT_EQ(sc.panel_inputs[0].accept, 0);
  EXPECT_EQ(sc.panel_inputs[1].accept, 1);

  // 45 ms held, then one whole frame from the panel's close: the paused time
  // is not caught up.
  EXPECT_EQ((std::vector<int>(clk.sleeps.begin(), clk.sleeps.begin() + 3)), (std::vector<int>{15, 15, 15}));
  // The hold's 45 ms are below the 100 ms limit, so ordinary pacing would keep the backlog and
  // rush the next frames. The schedule has to be restarted from the clock when the panel closes.
  EXPECT_EQ(g_host.next_frame, t_open + 45000 + 16710);
}

TEST_F(HostFrameTest, ClosingTheWindowDuringThePanelEndsTheHoldAndTheProgram) {
  sc.panel_opens_at = 1;
  sc.panel_passes = 100;
  // Pass 0 runs in full and leaves the one recorded input. The request comes with the second
  // question whether the panel is open, and the loop stops there although 100 passes were
  // scripted.
  sc.quit_at_pass = 1;
  host_frame(true);
  EXPECT_TRUE(host_quit_requested());
  EXPECT_EQ(sc.panel_inputs.size(), 1u) << "the hold ended at the first test after the close";
  // Called directly, host_frame returns after a quit request. The flag is cleared so the second
  // half starts without one.
  g_host.quit = false;

  // The block runs in a child process, so ending the program does not end the test run. Exit code
  // 7 would mean that run_vblanks had returned; only code 0 shows that the quit happened inside
  // it.
  EXPECT_EXIT(
      {
        guest_reset();
        sc.frame = 0;
        sc.pass = 0;
        run_vblanks(1);
        std::exit(7);
      },
      ::testing::ExitedWithCode(0), "");
}

TEST(HostCarFeedback, TriggerEffectsFollowTheCar) {
  struct Case {
    const char* what;
    CarTelemetry t;
    TriggerFx left, right;
  };
  auto car = [](float speed, uint32_t gear, float rpm, float limit, float throttle) {
    CarTelemetry t{};
    t.valid = true;
    t.speed = speed;
    t.gear = gear;
    t.rpm = rpm;
    t.rpm_shift = limit;
    t.throttle = throttle;
    return t;
  };
  // The left strength is 3 plus up to 5 for speed, full at 160: at 50 the share is 1.56, rounded
  // to 2, giving 5. The right trigger changes to kind 2 only with a gear in, a known limit, the
  // engine at or above it and the throttle above one half; failing one of these gives the ordinary
  // effect of the gear.
  const Case cases[] = {
      {"no car", CarTelemetry{}, {0, 0, 1, 0}, {0, 0, 1, 0}},
      {"standing, no gear", car(0, 0, 900, 7000, 0), {1, 2, 3, 0}, {1, 2, 1, 0}},
      {"80: half of 5 rounds to 3", car(80, 3, 4000, 7000, 1), {1, 2, 6, 0}, {1, 1, 2, 0}},
      {"faster than 160 stays at 8", car(400, 5, 4000, 7000, 1), {1, 2, 8, 0}, {1, 1, 2, 0}},
      {"reversing counts as 0", car(-30, 1, 1000, 7000, 0), {1, 2, 3, 0}, {1, 1, 2, 0}},
      {"on the limiter, throttle down", car(50, 2, 7000, 7000, 0.6f), {1, 2, 5, 0}, {2, 3, 4, 30}},
      {"on the limiter, throttle at half", car(50, 2, 7200, 7000, 0.5f), {1, 2, 5, 0}, {1, 1, 2, 0}},
      {"no limit known", car(50, 2, 7200, 0, 1), {1, 2, 5, 0}, {1, 1, 2, 0}},
      {"limiter in neutral", car(50, 0, 7200, 7000, 1), {1, 2, 5, 0}, {1, 2, 1, 0}},
  };
  for (const Case& c : cases) {
    TriggerFx l, r;
    host_trigger_effects(c.t, l, r);
    // Comparing the four values as one list makes a failure print the whole effect instead of a
    // single field.
    EXPECT_EQ((std::vector<int>{l.kind, l.start, l.strength, l.frequency}),
              (std::vector<int>{c.left.kind, c.left.start, c.left.strength, c.left.frequency}))
        << c.what << " (left)";
    EXPECT_EQ((std::vector<int>{r.kind, r.start, r.strength, r.frequency}),
              (std::vector<int>{c.right.kind, c.right.start, c.right.strength, c.right.frequency}))
        << c.what << " (right)";
  }
}

TEST_F(HostFrameTest, ForceFeedbackCarriesTheMotionValuesAndTheGamesMotors) {
  CarTelemetry& t = sc.car;
  t.valid = true;
  // The record's own speed field is expected to hold 1, the value of along. The 99 would show up
  // there if the car's plain speed were passed on instead.
  t.speed = 99;  // not a motion value
  // Ten different values, in the order the wheel record is read below, so two swapped fields
  // cannot cancel out.
  t.along = 1, t.across = 2, t.yaw_rate = 3, t.accel_along = 4, t.accel_across = 5;
  t.vert_accel = 6, t.steer_feel = 7, t.hit_count = 8, t.hit_size = 9, t.hit_side = 10;
  g_motor_strong = 0.25f;
  g_motor_weak = 1.0f;
  host_frame(true);
  ASSERT_EQ(sc.ffbs.size(), 1u);
  const WheelFfb& w = sc.ffbs[0];
  EXPECT_EQ(w.active, 1);
  EXPECT_EQ((std::vector<float>{w.speed, w.lateral, w.yaw, w.load, w.lat_load, w.roughness,
                                w.front_angle, float(w.impact_count), w.impact, w.impact_side}),
            (std::vector<float>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
  EXPECT_EQ(w.motor_strong, 0.25f);
  EXPECT_EQ(w.motor_weak, 1.0f);
  ASSERT_EQ(sc.rumbles.size(), 1u);
  // The strong motor goes to the low channel and the weak one to the high channel. The different
  // levels would expose a swap.
  EXPECT_EQ(sc.rumbles[0].low, 0.25f);
  EXPECT_EQ(sc.rumbles[0].high, 1.0f);

  // Without a car the record still goes out, inactive.
  sc = Script{};
  host_frame(true);
  ASSERT_EQ(sc.ffbs.size(), 1u);
  EXPECT_EQ(sc.ffbs[0].active, 0);
  EXPECT_EQ(sc.ffbs[0].motor_weak, 1.0f);
}

}  // namespace
