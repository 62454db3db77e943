// The draw-sections driver worked out by hand, on the real view set-up and
// bounding test with the three section renderers on recording stand-ins:
// a camera 256 units above the ground looking straight down (projection
// distance 256, screen 320 x 240), so that a ground point (x, 0, z) lands
// at (160 + x, 120 - z). A synthetic section table with one section per
// test prism, each with its own object-group bit.
#include "draw_sections_test.routines.h"
#include "game/common/cars/race_entry.h"
#include "game/common/maths/view_work.h"
#include "game/tamain/course/course_data.h"
#include "game/tamain/course/racing_line.h"
#include "game/tamain/course_draw/draw_sections.h"
#include "enhance/exec_state.h"
#include "settings/config.h"
#include "runtime/sched.h"
#include "game/tamain/tamain_data.h"
#include "runtime/services.h"
#include "tests/fakes/fakes.h"
#include "tests/game/common/lib_kit.h"
#include "tests/game/tamain/course_draw/course_draw_kit.h"

#include <memory>
#include <vector>

namespace {

constexpr uint32_t kPw = 0x1F800000;
constexpr uint32_t kCam = cdk::kCourseCamera;
constexpr uint32_t kTable = 0x80140000;
constexpr uint32_t kSections = 0x80150000;  // 0x100 bytes each
constexpr uint32_t kTextures = 0x80148000;
constexpr uint32_t kOtBase = 0x80160000;
constexpr uint32_t kPrim = 0x80170000;
constexpr uint32_t kExtList = 0x80800000;
constexpr int kHeight = 256;  // the camera's

uint32_t section(int i) { return kSections + 0x100 * uint32_t(i); }

// A prism: the plan rectangle x0..x1 by z0..z1 and the heights.
struct Prism {
  int x0, z0, x1, z1, low, high;
};
constexpr Prism kInside = {-10, -10, 10, 10, 0, 20};
constexpr Prism kCrossing = {-10, -10, 10, 10, 0, 400};  // the upper corners above the eye
constexpr Prism kBeyondLeft = {-1000, -10, -900, 10, 0, 20};

void put_prism(uint32_t at, const Prism& p) {
  const int xs[4] = {p.x0, p.x1, p.x1, p.x0}, zs[4] = {p.z0, p.z0, p.z1, p.z1};
  for (uint32_t i = 0; i < 4; ++i) {
    sw(at + 8 * i, uint32_t(xs[i]));
    sw(at + 8 * i + 4, uint32_t(zs[i]));
  }
  sw(at + kPrismLow, uint32_t(p.low));
  sw(at + kPrismHigh, uint32_t(p.high));
}

class DrawSectionsTest : public LibTest {
 protected:
  void SetUp() override {
    LibTest::SetUp();
    guest_reset(KitReset::kAsMain);
    make_resident(tamain_sig);
    // A synthetic sine table: entry i is i - 3,001 (odd and negative near
    // the start), the cosine entries 1,024 on.
    for (uint32_t i = 0; i < 5120; ++i) sh(kSineTable + 2 * i, i - 3001);
    // The camera: looking straight down from (0, 256, 0), heading 1.
    cdk::overhead_view(kHeight, 0, 0);
    sh(kCam + kCamHeading, 1);
    // The course: the camera in section 0, whose list the tests fill.
    sw(kSectionTableCell, kTable);
    sw(kTable + kStTextures, kTextures);
    for (int i = 0; i < 80; ++i) {
      sw(kTable + kStSections + 4 * uint32_t(i), section(i));
      sw(section(i) + kSecGroupMask, i < 32 ? 1u << i : 0x80000000u);
      put_prism(section(i) + kSecBoxA, kInside);
      put_prism(section(i) + kSecBoxB, kInside);
    }
    sw(kCameraSectionCell, 0);
    sw(kPrimWritePtr, kPrim);
    sw(kReplay, 0);
    sb(kSectionCounts, 0);
    // Each renderer draws 16 bytes at the pointer it is lent.
    auto draws = [this](std::vector<uint32_t>* seen) {
      return [seen](CPU* cpu) {
        seen->push_back(lw(cpu->a0() + kPwSecPacket));
        sw(cpu->a0() + kPwSecPacket, lw(cpu->a0() + kPwSecPacket) + 16);
      };
    };
    crossing_ = std::make_unique<StandIn>(TA_SLOT(tamain_80011da0), draws(&pointers_));
    inside_ = std::make_unique<StandIn>(TA_SLOT(tamain_80010154), draws(&pointers_));
    lamps_ = std::make_unique<StandIn>(TA_SLOT(tamain_8002720c), draws(&pointers_));
  }
  void TearDown() override {
    crossing_.reset();
    inside_.reset();
    lamps_.reset();
    LibTest::TearDown();
  }

  // The camera's section lists these entries (index | mode << 14), at `at`.
  void list(std::vector<uint32_t> entries, uint32_t at = 0x80145000) {
    sw(section(0) + kSecVisible, at);
    sh(at, uint32_t(entries.size()));
    for (size_t i = 0; i < entries.size(); ++i) sh(at + 2 + 2 * uint32_t(i), entries[i]);
  }
  uint32_t run(uint32_t pass = 0) { return guest_call(tamain_80025098, {kPw, kOtBase, pass}).v0; }

  // The sections a stand-in was called with, and the passes.
  static std::vector<uint32_t> sections(const StandIn& s) {
    std::vector<uint32_t> out;
    for (const auto& c : s.calls()) out.push_back(c[1]);
    return out;
  }
  std::unique_ptr<StandIn> crossing_, inside_, lamps_;
  std::vector<uint32_t> pointers_;
};

TEST_F(DrawSectionsTest, EmptyListDrawsNothing) {
  list({});
  EXPECT_EQ(run(), 0u);
  EXPECT_TRUE(crossing_->calls().empty());
  EXPECT_TRUE(inside_->calls().empty());
  EXPECT_TRUE(lamps_->calls().empty());
  EXPECT_EQ(lw(kPrimWritePtr), kPrim);
  EXPECT_EQ(lw(kPw + kPwSecPacket), kPrim);
}

TEST_F(DrawSectionsTest, SortsBySectionAndModeAndDrawsCrossingInsideLamps) {
  put_prism(section(1) + kSecBoxA, kCrossing);
  put_prism(section(3) + kSecBoxA, kBeyondLeft);
  put_prism(section(5) + kSecBoxA, kCrossing);
  put_prism(section(6) + kSecBoxA, kBeyondLeft);
  put_prism(section(7) + kSecBoxA, kCrossing);
  // Sections 0, 2 inside; 1, 7 crossing; 3 beyond a side; 4, 5 lamps only
  // (inside and crossing); 6 lamps only but beyond a side. Modes 1 and 2
  // as 0.
  list({2 | 2 << 14, 7, 1 | 1 << 14, 0, 3, 4 | 3 << 14, 6 | 3 << 14, 5 | 3 << 14});
  EXPECT_EQ(run(), 0xFFu);  // every listed section's groups, drawn or not
  EXPECT_EQ(sections(*crossing_), (std::vector<uint32_t>{section(7), section(1)}));
  EXPECT_EQ(sections(*inside_), (std::vector<uint32_t>{section(2), section(0)}));
  EXPECT_EQ(sections(*lamps_), (std::vector<uint32_t>{section(4), section(5)}));
  for (const auto& c : crossing_->calls()) EXPECT_EQ(c[2], 0u);
  for (const auto& c : inside_->calls()) EXPECT_EQ(c[2], 0u);
  // The primitive pointer lent from section to section and given back.
  EXPECT_EQ(pointers_, (std::vector<uint32_t>{kPrim, kPrim + 16, kPrim + 32, kPrim + 48,
                                              kPrim + 64, kPrim + 80}));
  EXPECT_EQ(lw(kPrimWritePtr), kPrim + 96);
}

TEST_F(DrawSectionsTest, MirrorPassTestsItsOwnPrismsAndDrawsNoLamps) {
  // The main prisms say beyond a side, the mirror's inside and crossing.
  for (int i = 1; i <= 3; ++i) put_prism(section(i) + kSecBoxA, kBeyondLeft);
  put_prism(section(2) + kSecBoxB, kCrossing);
  list({1, 2, 3 | 3 << 14});
  EXPECT_EQ(run(1), 0xEu);
  EXPECT_EQ(sections(*inside_), (std::vector<uint32_t>{section(1)}));
  EXPECT_EQ(sections(*crossing_), (std::vector<uint32_t>{section(2)}));
  EXPECT_TRUE(lamps_->calls().empty());
  EXPECT_EQ(inside_->calls()[0][2], 1u);
  EXPECT_EQ(crossing_->calls()[0][2], 1u);
  EXPECT_EQ(lw(kPw + kPwSecPass), 1u);
}

TEST_F(DrawSectionsTest, ZoomedReplayDrawsLampSectionsWhole) {
  struct Case {
    uint32_t replay, h;
    bool whole;
  };
  for (const Case& c : {Case{1, 386, false}, Case{1, 387, true}, Case{0, 387, false}}) {
    SCOPED_TRACE(c.h);
    inside_.reset();
    lamps_.reset();
    inside_ = std::make_unique<StandIn>(TA_SLOT(tamain_80010154));
    lamps_ = std::make_unique<StandIn>(TA_SLOT(tamain_8002720c));
    sw(kReplay, c.replay);
    sh(kPw + kPwH, c.h);
    list({4 | 3 << 14});
    run();
    EXPECT_EQ(inside_->calls().size(), c.whole ? 1u : 0u);
    EXPECT_EQ(lamps_->calls().size(), c.whole ? 0u : 1u);
    if (c.whole) {
      EXPECT_EQ(inside_->calls()[0][2], 0u);
    }
  }
}

TEST_F(DrawSectionsTest, ASixtyFifthSectionOfAListIsDropped) {
  std::vector<uint32_t> entries;
  for (uint32_t i = 1; i <= 66; ++i) entries.push_back(i);
  list(entries);
  EXPECT_EQ(run(), 0xFFFFFFFEu);  // sections 65 and 66 count in the mask all the same
  ASSERT_EQ(inside_->calls().size(), 64u);
  EXPECT_EQ(sections(*inside_).back(), section(64));
}

TEST_F(DrawSectionsTest, PerDrawCells) {
  list({});
  const int16_t m[9] = {100, 200, 300, 400, 500, 600, 700, 800, 900};
  for (uint32_t i = 0; i < 9; ++i) sh(kPw + kPwViewRot + 2 * i, uint32_t(m[i]));
  const uint32_t eye[3] = {0x12345678, 0x00ABCDEF, 0xFFEFFFFF};
  for (uint32_t i = 0; i < 3; ++i) sw(kPw + kPwEye + 4 * i, eye[i]);
  sh(kCam + kCamHeading, 3);  // sine entry -2,998, cosine entry 1,024 + 3 - 3,001 = -1,974
  sw(kPw + kPwTrCopy, 7);
  run();
  const int16_t want[9] = {100, 300, 200, -400, -600, -500, 700, 900, 800};
  for (uint32_t i = 0; i < 9; ++i) EXPECT_EQ(int16_t(lhu(kPw + kPwSecMatrix + 2 * i)), want[i]) << i;
  EXPECT_EQ(lw(kPw + kPwEyeHigh), 0x12300000u);
  EXPECT_EQ(lw(kPw + kPwEyeHigh + 4), 0x00A00000u);
  EXPECT_EQ(lw(kPw + kPwEyeHigh + 8), 0xFFE00000u);
  // The rest >> 8: 0x456 = 1,110, 0xBCD = 3,021, 0xFFF = 4,095; times the
  // rows, >> 12: 1,943,700 / 4,096 = 474.5, 4,411,500 / 4,096 = 1,077.0,
  // 6,879,300 / 4,096 = 1,679.5, rounded down.
  EXPECT_EQ(lw(kPw + kPwEyeLow), 474u);
  EXPECT_EQ(lw(kPw + kPwEyeLow + 4), 1077u);
  EXPECT_EQ(lw(kPw + kPwEyeLow + 8), 1679u);
  EXPECT_EQ(int16_t(lhu(kPw + kPwHalfSin)), -1499);  // -2,998 / 2
  EXPECT_EQ(int16_t(lhu(kPw + kPwHalfCos)), -987);   // -1,974 / 2
  EXPECT_EQ(lw(kPw + kPwSecPass), 0u);
  EXPECT_EQ(lw(kPw + kPwSecCue), kFogTable);
  EXPECT_EQ(lw(kPw + kPwSecTextures), kTextures);
  EXPECT_EQ(lw(kPw + kPwSecOt), kOtBase + 64);
  EXPECT_EQ(lw(kPw + kPwSecPacket), kPrim);
  EXPECT_EQ(lw(kPw + kPwTrCopy), 0u);  // the translation cleared
}

TEST_F(DrawSectionsTest, HalvedSineAndCosineRoundTowardZero) {
  list({});
  sh(kCam + kCamHeading, 0x1000);  // only the low 12 bits: entry 0, -3,001
  run();
  EXPECT_EQ(int16_t(lhu(kPw + kPwHalfSin)), -1500);
  EXPECT_EQ(int16_t(lhu(kPw + kPwHalfCos)), (1024 - 3001) / 2);
}

TEST_F(DrawSectionsTest, PrismCornersScaledWithOneShiftEach) {
  // Corner 0 is (-1,000,000, 0, 3) from a camera at (0, 256, 0): its largest
  // part has 12 leading zeros, so all three shift right by 7 (arithmetic);
  // corner 6 (10, 20, 5) less the camera has its largest part 236 (24
  // leading zeros): shifted left by 5.
  put_prism(section(1) + kSecBoxA, {-1000000, 3, 10, 5, 0, 20});
  list({1});
  run();
  auto corner = [](uint32_t i, uint32_t c) { return int16_t(lhu(kPw + kPwPrismCorners + 8 * i + 2 * c)); };
  EXPECT_EQ(corner(0, 0), -7813);  // -1,000,000 >> 7
  EXPECT_EQ(corner(0, 1), -2);     // -256 >> 7
  EXPECT_EQ(corner(0, 2), 0);      // 3 >> 7
  EXPECT_EQ(corner(6, 0), 10 << 5);
  EXPECT_EQ(corner(6, 1), -236 << 5);
  EXPECT_EQ(corner(6, 2), 5 << 5);
}

// The stub by what the whole-track hook leaves: the frame's stamp and, the
// course's count known, the unlisted sections drawn after the list's (the
// same key for all: by index), their groups in the result.
TEST_F(DrawSectionsTest, StubRunsTheHookOutsidePreservation) {
  put_prism(section(1) + kSecBoxA, kCrossing);
  list({1, 2});
  sh(kTable + kStCount, 4);
  const Config saved_cfg = g_cfg;
  g_cfg.full_track = 1;
  const int32_t saved = g_original_game;
  for (int32_t mode : {0, 1, 2}) {
    SCOPED_TRACE(mode);
    g_original_game = mode;
    ta_track_vblank_reset();
    g_cpu.cycles = 100 * kFrameCycles;
    const size_t before = inside_->calls().size();
    EXPECT_EQ(run(), mode == 1 ? 6u : 0xFu);
    EXPECT_EQ(ta_track_last_vblank(), mode == 1 ? -1 : 100);
    const std::vector<uint32_t> inside = sections(*inside_);
    const std::vector<uint32_t> want = mode == 1 ? std::vector<uint32_t>{section(2)}
                                                 : std::vector<uint32_t>{section(2), section(0), section(3)};
    EXPECT_EQ(std::vector<uint32_t>(inside.begin() + long(before), inside.end()), want);
  }
  g_original_game = saved;
  g_cfg = saved_cfg;
  EXPECT_EQ(crossing_->calls().size(), 3u);
  EXPECT_EQ(lw(section(0) + kSecVisible), 0x80145000u);  // the game's list again
}

TEST_F(DrawSectionsTest, ListInExtensionRam) {
  list({1, 2 | 3 << 14, 3}, kExtList);
  EXPECT_EQ(run(), 0xEu);
  EXPECT_EQ(sections(*inside_), (std::vector<uint32_t>{section(1), section(3)}));
  EXPECT_EQ(sections(*lamps_), (std::vector<uint32_t>{section(2)}));
}

TEST_F(DrawSectionsTest, DebugSwitchPrintsTheCounts) {
  StandIn font(TA_SLOT(tamain_8006c770));
  StandIn print(TA_SLOT(tamain_8006c6a8));
  for (uint32_t box : {kSecBoxA, kSecBoxB}) {
    put_prism(section(2) + box, kCrossing);
    put_prism(section(3) + box, kBeyondLeft);
  }
  sw(kHudWord, 0x801A0000);
  list({1, 2, 3, 4 | 3 << 14, 5});
  run();
  EXPECT_TRUE(print.calls().empty());
  sb(kSectionCounts, 0xFF);  // any non-zero byte
  for (uint32_t pass : {0u, 1u}) {
    SCOPED_TRACE(pass);
    const size_t n = print.calls().size();
    run(pass);
    ASSERT_EQ(print.calls().size(), n + 1);
    EXPECT_EQ(font.calls().back()[0], 0u);
    const auto& c = print.calls().back();
    // Inside 2 (sections 1, 5), crossing 1, lamps 1 (counted in the mirror
    // too), five entries, the mask of all five.
    const uint32_t want[9] = {0x801A0000, 16, pass ? 16u : 8u, kSectionCountsText, 2, 1, 1, 5,
                              0x3E};
    for (size_t i = 0; i < 9; ++i) EXPECT_EQ(c[i], want[i]) << i;
  }
}

TEST_F(DrawSectionsTest, LampsOnlyDrawingTransformsAndDrawsTheLamps) {
  lamps_.reset();  // the routine itself
  std::vector<uint32_t> seen;
  StandIn transform(TA_SLOT(tamain_80026e78), [&seen](CPU* cpu) {
    seen.push_back(lw(cpu->a0() + kPwSecSection));
    seen.push_back(lw(cpu->a0() + kPwSecVertices));
  });
  StandIn flares(TA_SLOT(tamain_800267b4));
  const uint32_t s = section(9);
  sw(s + kSecMesh + kPmVertices, 0x80123450);
  sw(s + kSecMesh + kPmLamps, 0x80123460);
  sh(s + kSecMesh + kPmLampCount, 7);
  guest_call(tamain_8002720c, {kPw, s});
  ASSERT_EQ(transform.calls().size(), 1u);
  EXPECT_EQ(transform.calls()[0][0], kPw);
  EXPECT_EQ(transform.calls()[0][1], s);
  EXPECT_EQ(seen, (std::vector<uint32_t>{s, 0x80123450}));
  ASSERT_EQ(flares.calls().size(), 1u);
  EXPECT_EQ(flares.calls()[0][0], kPw);
  EXPECT_EQ(flares.calls()[0][1], 0x80123460u);
  EXPECT_EQ(flares.calls()[0][2], 7u);
}

}  // namespace
