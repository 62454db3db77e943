// The HD sky's records of the game's sky draws, on the sky kit's synthetic
// sky drawn by the real sky routine: the sky name formed from the course
// name, the view recorded for the sky's entries and how long and for which
// packets it answers, the mirror's whole sky at no cost to the game, and the
// executable switch.
#include "enhance/exec_state.h"
#include "enhance/race_overlays.h"
#include "enhance/ta_race_view.h"
#include "game/common/maths/view_work.h"
#include "game/hooks/race_view.h"
#include "game/tamain/scene/scene_cells.h"
#include "runtime/gte.h"
#include "runtime/guest.h"
#include "runtime/sched.h"
#include "settings/config.h"
#include "sky_views_test.routines.h"
#include "tests/fakes/fakes.h"
#include "tests/game/common/lib_kit.h"
#include "tests/game/tamain/scene/sky_kit.h"
#include "tests/kit/course_names_kit.h"

#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr uint32_t kView = 0x80130000;  // the view record (SceneView)
constexpr uint32_t kSky = 0x80140000;
constexpr uint32_t kOt = 0x80120000;     // the main view's sky entries
constexpr uint32_t kLayer = 0x80160000;  // the mirror's layer: entries 4,192 and 4,193
constexpr uint32_t kMirrorEntry = kLayer + 4 * 4192;
constexpr uint32_t kPackets = 0x80180000;
constexpr uint32_t kEnd = 0x00FFFFFF;
constexpr uint32_t kMirrorRa = 0x8002b7fc;

// A view turned about y and tilted (4.12, as the view set-up leaves it), and
// the projection the scene loads into the GTE.
constexpr int16_t kRot[9] = {3547, 0, -2048, 512, 4064, 887, 2032, -1024, 3519};
constexpr uint16_t kH = 256;
constexpr int32_t kOfx = -(37 << 16) - 0x8000, kOfy = 104 << 16;  // -37.5, 104

// On screen with the unturned view at depth 256: linked into entry + 4.
constexpr int16_t kTriangle[3][3] = {{10, -10, 256}, {40, -10, 256}, {10, -40, 256}};

// The packets linked from `entry` up to the list's end or `stop`.
std::vector<uint32_t> chain(uint32_t entry, uint32_t stop = kEnd) {
  std::vector<uint32_t> v;
  for (uint32_t a = lw(entry) & kEnd; a != kEnd && a != (stop & kEnd) && v.size() < 64; a = lw(0x80000000 | a) & kEnd)
    v.push_back(0x80000000 | a);
  return v;
}

// The view looking straight along z, in which the kit's triangle is seen.
void unturned() {
  const int16_t rot[9] = {4096, 0, 0, 0, 4096, 0, 0, 0, 4096};
  for (uint32_t i = 0; i < 9; ++i) sh(kView + kPwViewRot + 2 * i, uint32_t(rot[i]));
}

class SkyViewsTest : public LibTest {
 protected:
  void SetUp() override {
    LibTest::SetUp();
    saved_ = g_cfg;
    g_original_game = 0;
    g_cfg.full_mirror = 1;
    ta_sky_exec();
    plant_race_course("arcade_Alps");
    at_frame(500);
    plant_fill_cases();
    packet = plant_triangle_sky(kSky, kTriangle, 1);
    sw(kDrawnBuffer, 1);
    sw(kPrimBuffer + 4, kPackets);
    sw(kOt, kEnd);
    sw(kOt + 4, kOt & kEnd);
    sw(kLayer + 4 * 4193, kEnd);
    sw(kView + kPwCamera, 0x80150000);
    for (uint32_t i = 0; i < 9; ++i) sh(kView + kPwViewRot + 2 * i, uint32_t(kRot[i]));
    gte_ctc2(&g_cpu, GTE_H, kH);
    gte_ctc2(&g_cpu, GTE_OFX, uint32_t(kOfx));
    gte_ctc2(&g_cpu, GTE_OFY, uint32_t(kOfy));
  }
  void TearDown() override {
    g_cfg = saved_;
    g_original_game = 0;
    ta_sky_exec();
    plant_race_course("");
    LibTest::TearDown();
  }
  static void at_frame(uint64_t f) { g_cpu.cycles = f * kFrameCycles + 1000; }
  // The main view's sky into entries `entry` and `entry` + 4, through the
  // sky routine's stub.
  static void draw_sky(uint32_t entry = kOt) {
    StandIn horizon(TA_SLOT(tamain_8006a368), 15);
    guest_call(tamain_8001c108, {kView, entry, 0});
  }
  // The mirror pass's horizon fill, as the pass calls it.
  static void mirror_fill() {
    StandIn horizon(TA_SLOT(tamain_8006a368), 15);
    sw(kView + kPwSkyEntry, kMirrorEntry);
    g_cpu.a0() = kView;
    g_cpu.ra() = kMirrorRa;
    hook_sky_fill(&g_cpu, tamain_8001a0e0_orig);
  }
  static bool matches(uint32_t address) {
    TaSkyView v;
    return ta_sky_view(address, &v);
  }
  static std::string stem() {
    const char* s = ta_sky_course_stem();
    return s ? s : "(none)";
  }

  Config saved_;
  uint32_t packet = 0;
};

TEST_F(SkyViewsTest, TheSkyNameIsTheCoursesStemInLowerCase) {
  struct Case {
    std::string course, sky;
  } cases[] = {
      {"arcade_rev_TMt_lisence", "sky_mountain"},
      {"2p_rogotest", "sky_mini"},
      {"hifi_GV2_License", "sky_gv2_license"},  // the table matches the game's spelling only
      {"HSR_lisence", "sky_testline"},
      {"DF_lisence", "sky_test_in2"},
      {"DF_lisence_2", "sky_test_in2"},
      {"DF_lisence_3", "sky_test_in2"},
      {"TMt_lisence", "sky_mountain"},
      {"autumn_license", "sky_autumn"},
      {"gv1_license", "sky_circuit"},
      {"gv2_license", "sky_circuit"},
      {"gv3_license", "sky_circuit"},
      {"gv4_license", "sky_circuit"},
      {"rogotest", "sky_mini"},
      {"arcade_2p_hifi_rev_rev_Alps", "sky_alps"},  // each prefix once in order, rev_ once more
      {"rev_arcade_Alps", "sky_arcade_alps"},       // arcade_ is looked for before rev_
      {"rev_rev_rev_Alps", "sky_rev_alps"},
      {"2p_DF_lisence_4", "sky_df_lisence_4"},
      {std::string(100, 'Q'), "sky_" + std::string(59, 'q')},  // 63 characters and the end
      {std::string(254, 'Z'), "sky_" + std::string(59, 'z')},  // the longest name the list holds
      {"", "(none)"},
      {"arcade_", "(none)"},  // reduces to nothing
  };
  for (const Case& c : cases) {
    plant_race_course(c.course);
    EXPECT_EQ(stem(), c.sky) << c.course;
    if (c.sky == "(none)") continue;
    draw_sky();
    TaSkyView v;
    ASSERT_TRUE(ta_sky_view(kOt, &v)) << c.course;
    EXPECT_EQ(v.name, c.sky) << c.course;
  }
}

TEST_F(SkyViewsTest, TheStemIsOnlyTheRaceExecutables) {
  EXPECT_EQ(stem(), "sky_alps");
  make_resident(tamenu_sig);
  EXPECT_EQ(stem(), "(none)");
  make_resident(taos_sig);
  EXPECT_EQ(stem(), "(none)");
  make_resident(tamain_sig);
  EXPECT_EQ(stem(), "sky_alps");
}

TEST_F(SkyViewsTest, TheRecordedViewIsTheOneTheSkyWasTurnedWith) {
  draw_sky();
  TaSkyView v;
  ASSERT_TRUE(ta_sky_view(kOt + 4, &v));
  EXPECT_EQ(v.name, "sky_alps");
  const float r0[3] = {3547 / 4096.0f, 0, -2048 / 4096.0f};
  const float r1[3] = {-512 / 4096.0f, -4064 / 4096.0f, -887 / 4096.0f};  // negated
  const float r2[3] = {2032 / 4096.0f, -1024 / 4096.0f, 3519 / 4096.0f};
  for (int j = 0; j < 3; ++j) {
    EXPECT_FLOAT_EQ(v.r0[j], r0[j]) << j;
    EXPECT_FLOAT_EQ(v.r1[j], r1[j]) << j;
    EXPECT_FLOAT_EQ(v.r2[j], r2[j]) << j;
  }
  EXPECT_EQ(v.h, 256.0f);
  EXPECT_EQ(v.ofx, -37.5f);
  EXPECT_EQ(v.ofy, 104.0f);
}

TEST_F(SkyViewsTest, AViewAnswersForItsTwoEntriesForEightFrames) {
  draw_sky();
  struct Case {
    uint32_t address;
    uint64_t frames_on;
    bool match;
  } cases[] = {
      {kOt, 0, true},
      {kOt + 4, 0, true},
      {kOt + 8, 0, false},
      {kOt - 4, 0, false},
      {kOt & 0x1fffff, 0, true},                // any segment's name of the entry
      {(kOt + 4) | 0xa0000000, 0, true},
      {kOt, 8, true},
      {kOt + 4, 8, true},
      {kOt, 9, false},
  };
  for (const Case& c : cases) {
    at_frame(500 + c.frames_on);
    EXPECT_EQ(matches(c.address), c.match) << std::hex << c.address << std::dec << " " << c.frames_on;
  }
  // A clock gone backwards (another run's view) does not match either.
  at_frame(499);
  EXPECT_FALSE(matches(kOt));
}

TEST_F(SkyViewsTest, AViewWithoutAProjectionNeverAnswers) {
  gte_ctc2(&g_cpu, GTE_H, 0);
  draw_sky();
  EXPECT_FALSE(matches(kOt));
  EXPECT_FALSE(matches(kOt + 4));
  gte_ctc2(&g_cpu, GTE_H, 1);
  draw_sky();
  EXPECT_TRUE(matches(kOt));
}

TEST_F(SkyViewsTest, TheLastTwoDrawsOfTheMainViewAnswer) {
  const uint32_t a = 0x80121000, b = 0x80122000, c = 0x80123000;
  for (uint32_t e : {a, b, c}) sw(e + 4, kEnd);
  draw_sky(a);
  draw_sky(b);
  EXPECT_TRUE(matches(a));
  EXPECT_TRUE(matches(b));
  draw_sky(c);
  EXPECT_FALSE(matches(a));
  EXPECT_TRUE(matches(b));
  EXPECT_TRUE(matches(c));
}

TEST_F(SkyViewsTest, AfterASwitchNothingAnswersUntilTheSkyIsDrawnAgain) {
  draw_sky();
  mirror_fill();
  ASSERT_TRUE(matches(kOt));
  ASSERT_TRUE(matches(kMirrorEntry));
  ta_sky_exec();
  EXPECT_FALSE(matches(kOt));
  EXPECT_FALSE(matches(kMirrorEntry));
  EXPECT_FALSE(matches(kOt + 4));
  // The course name is formed afresh, the same course included.
  EXPECT_EQ(stem(), "sky_alps");
  draw_sky();
  EXPECT_TRUE(matches(kOt));
}

// What the fill's body was entered with.
CPU g_body_cpu;
int g_body_runs = 0;
void note_body(CPU* cpu) {
  g_body_cpu = *cpu;
  ++g_body_runs;
}

uint64_t g_timer_due = 0;
int g_timer_runs = 0;
void note_timer(uint64_t due) {
  g_timer_due = due;
  ++g_timer_runs;
}

TEST_F(SkyViewsTest, TheMirrorsWholeSkyCostsTheGameNothing) {
  // A sky the renderer writes and links, a timer falling due one cycle on:
  // the draw takes no event, and the fill's body gets every register, hi,
  // lo and the clock as the mirror pass left them.
  unturned();
  const EventHandler saved = g_event_handlers[EV_TIMERS];
  g_event_handlers[EV_TIMERS] = note_timer;
  g_timer_runs = 0;
  sw(kView + kPwSkyEntry, kMirrorEntry);
  g_cpu.a0() = kView, g_cpu.ra() = kMirrorRa;
  g_cpu.a1() = 0x80177777, g_cpu.s(3) = 0x80191234, g_cpu.t(5) = 77, g_cpu.v0() = 5;
  g_cpu.hi = 0x1111, g_cpu.lo = 0x2222;
  sched_at(EV_TIMERS, g_cpu.cycles + 1);
  const CPU before = g_cpu;
  g_body_runs = 0;
  hook_sky_fill(&g_cpu, note_body);
  EXPECT_EQ(g_timer_runs, 0);
  EXPECT_EQ(g_freeze, 0);
  EXPECT_EQ(g_cpu.deadline, before.cycles + 1);  // what fell due is taken after the thaw
  ASSERT_EQ(g_body_runs, 1);
  EXPECT_EQ(std::memcmp(g_body_cpu.r, before.r, sizeof before.r), 0);
  EXPECT_EQ(g_body_cpu.hi, before.hi);
  EXPECT_EQ(g_body_cpu.lo, before.lo);
  EXPECT_EQ(g_body_cpu.cycles, before.cycles);
  // The sky was drawn, once: list 1 by the drawn buffer's index.
  EXPECT_EQ(chain(kLayer + 4 * 4193), std::vector<uint32_t>{packet});
  EXPECT_TRUE(matches(kMirrorEntry));
  EXPECT_TRUE(matches(kMirrorEntry + 4));
  EXPECT_FALSE(matches(kOt));
  sched_cancel(EV_TIMERS);
  g_event_handlers[EV_TIMERS] = saved;
}

TEST_F(SkyViewsTest, TheMirrorGetsTheWholeSkyUnderItsFill) {
  // The drawn buffer's list into the mirror's entry 4,193, then the fill's
  // one packet for code 15 linked over it.
  unturned();
  mirror_fill();
  EXPECT_EQ(chain(kLayer + 4 * 4193), (std::vector<uint32_t>{kPackets, packet}));
  sw(kDrawnBuffer, 0);
  const uint32_t list0 = plant_triangle_sky(kSky, kTriangle, 0);
  sw(kPrimBuffer + 4, kPackets);
  sw(kLayer + 4 * 4193, kEnd);
  mirror_fill();
  EXPECT_EQ(chain(kLayer + 4 * 4193), (std::vector<uint32_t>{kPackets, list0}));
  EXPECT_EQ(chain(kOt + 4, kOt), std::vector<uint32_t>{});
  TaSkyView v;
  ASSERT_TRUE(ta_sky_view(kMirrorEntry + 4, &v));
  EXPECT_EQ(v.name, "sky_alps");
  EXPECT_FLOAT_EQ(v.r1[1], -1.0f);
  // The main view's own sky goes into its entries under its fill.
  draw_sky();
  const std::vector<uint32_t> main = chain(kOt + 4, kOt);
  ASSERT_EQ(main.size(), 2u);
  EXPECT_EQ(main[1], list0);
  // The main view's draws and the mirror's keep slots of their own.
  draw_sky(kOt);
  EXPECT_TRUE(matches(kMirrorEntry));
  EXPECT_TRUE(matches(kOt));
}

TEST_F(SkyViewsTest, WithoutTheFullMirrorOrFromElsewhereTheFillRunsAlone) {
  struct Case {
    uint8_t full_mirror;
    uint32_t ra;
  } cases[] = {{0, kMirrorRa}, {1, 0x8001c13c}, {2, kMirrorRa}};
  for (const Case& c : cases) {
    ta_sky_exec();
    sw(kPrimBuffer + 4, kPackets);
    sw(kLayer + 4 * 4193, kEnd);
    g_cfg.full_mirror = c.full_mirror;
    StandIn horizon(TA_SLOT(tamain_8006a368), 15);
    sw(kView + kPwSkyEntry, kMirrorEntry);
    g_cpu.a0() = kView, g_cpu.ra() = c.ra;
    hook_sky_fill(&g_cpu, tamain_8001a0e0_orig);
    EXPECT_EQ(chain(kLayer + 4 * 4193), std::vector<uint32_t>{kPackets}) << int(c.full_mirror);
    EXPECT_FALSE(matches(kMirrorEntry)) << int(c.full_mirror);
  }
}

}  // namespace
