// The course objects worked out by hand: the driver's choices (groups, levels,
// culling, which renderer), the billboards', glows', particles' and flares'
// edge cases, the section transform's scale steps, the stubs' gates, and a
// course block whose counts and indices run past its data.
#include "game/common/cars/race_entry.h"
#include "game/common/maths/view_work.h"
#include "game/tamain/course/course_data.h"
#include "game/tamain/scene/course_objects.h"
#include "enhance/exec_state.h"
#include "enhance/hud_packets.h"
#include "settings/config.h"
#include "course_objects_test.routines.h"
#include "runtime/gte.h"
#include "runtime/services.h"
#include "tests/fakes/fakes.h"
#include "tests/game/tamain/scene/object_kit.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

using namespace object_kit;

constexpr uint32_t kTexWords[3] = {0x7FC00000, 0x00150040, 0x40004040};

Bb face_on_billboard(int flags = 1) {
  return {0, 0, 0, flags, 1600, 1200, 0x2D808080, {kTexWords[0], kTexWords[1], kTexWords[2]}};
}

class CourseObjectsTest : public ObjectTest {
 protected:
  void SetUp() override {
    ObjectTest::SetUp();
    plain_ = std::make_unique<StandIn>(TA_SLOT(tamain_800150a4), [](CPU* cpu) {
      sw(kPw + kPwObjRecord, lw(kPw + kPwObjRecord));  // no polygons: the lists start at the billboards
      cpu->r[R_V0] = cpu->a1();
    });
    clip_ = std::make_unique<StandIn>(TA_SLOT(tamain_80016bcc), [](CPU* cpu) { cpu->r[R_V0] = cpu->a1(); });
  }
  void TearDown() override {
    plain_.reset();
    clip_.reset();
    ObjectTest::TearDown();
  }
  void draw(uint32_t mask = 0) { guest_call(tamain_8002f6b4_orig, {kPw, mask}); }
  std::unique_ptr<StandIn> plain_, clip_;
};

TEST_F(CourseObjectsTest, MaskZeroDrawsTheEveryFrameGroupOnly) {
  ObjectScene s;
  s.billboards = {face_on_billboard()};
  plant_scene(s);
  StandIn driver(TA_SLOT(tamain_8002f254));
  draw(0);
  ASSERT_EQ(driver.calls().size(), 1u);
  EXPECT_EQ(driver.calls()[0][1], kGroup);
  draw(1u << 5 | 1u << 31);
  ASSERT_EQ(driver.calls().size(), 4u);
  EXPECT_EQ(driver.calls()[1][1], kMaskedGroup);
  EXPECT_EQ(driver.calls()[2][1], kEmptyGroup);  // group 31
  EXPECT_EQ(driver.calls()[3][1], kGroup);
}

TEST_F(CourseObjectsTest, DriverSetsUpThePassAndHandsThePointerBack) {
  ObjectScene s;
  s.billboards = {face_on_billboard()};
  plant_scene(s);
  sh(kCamera + kCamHeading, 1024 + 4096);  // a quarter turn, high bits dropped
  draw();
  EXPECT_EQ(lw(kPw + kPwObjCue), kFogTable);
  EXPECT_EQ(lw(kPw + kPwObjOt), kOt);
  EXPECT_EQ(int16_t(lhu(kPw + kPwObjHalfSin)), 2048);  // sin 1,024 / 2
  EXPECT_EQ(int16_t(lhu(kPw + kPwObjHalfCos)), 0);
  EXPECT_EQ(lw(kPrimWritePtr), kPackets + 40);  // one billboard
  ASSERT_EQ(plain_->calls().size(), 1u);
  EXPECT_EQ(plain_->calls()[0][1], kMesh);
  EXPECT_EQ(lw(kPw + kPwObjModel), kMesh);
  EXPECT_EQ(lw(kPw + kPwObjVertices), kMesh + kObjHeaderBytes);
}

TEST_F(CourseObjectsTest, CountsOfZeroOrLessDrawNothing) {
  for (int32_t count : {0, -1, int32_t(0x80000000)}) {
    ObjectScene s;
    s.count = count;
    s.billboards = {face_on_billboard()};
    plant_scene(s);
    StandIn lod(TA_SLOT(tamain_80070810));
    draw();
    EXPECT_TRUE(lod.calls().empty()) << count;
    EXPECT_EQ(lw(kPrimWritePtr), kPackets);
  }
}

TEST_F(CourseObjectsTest, LevelStubSeesItsReturnAddressAndMinusOneSkips) {
  ObjectScene s;
  s.billboards = {face_on_billboard()};
  s.size = 300;
  plant_scene(s);
  {
    StandIn lod(TA_SLOT(tamain_80070810), 0xFFFFFFFFu);
    draw();
    ASSERT_EQ(lod.calls().size(), 1u);
    EXPECT_EQ(lod.calls()[0].ra, 0x8002f388u);
    EXPECT_EQ(lod.calls()[0][0], kModel);
    EXPECT_EQ(lod.calls()[0][1], kPw + kPwObjOffset);
    // camera +28 x 4,800, bits 12..43 and 44..63
    const int64_t q = int32_t(lw(kCamera + kCamRatioSq)), p = q * 4800;
    EXPECT_EQ(lod.calls()[0][2], uint32_t(p >> 12));
    EXPECT_EQ(lod.calls()[0][3], uint32_t(p >> 44));
    EXPECT_TRUE(plain_->calls().empty());
    EXPECT_EQ(lw(kPrimWritePtr), kPackets);
  }
  // The last level's limit reached, or no levels: the body's -1.
  for (auto [levels, limit] : {std::pair{1, 0}, std::pair{0, 0x7FFFFFFF}}) {
    s.levels = levels;
    s.limit = limit;
    plant_scene(s);
    draw();
    EXPECT_TRUE(plain_->calls().empty());
  }
}

// Box tests against the view: wholly off one side skips the placement with
// its billboards; across an edge goes to the clipping renderer.
TEST_F(CourseObjectsTest, BoxDecidesSkipOrRenderer) {
  struct Case {
    std::array<int32_t, 3> offset;
    bool drawn, clipped;
  } cases[] = {
      {{0, 0, 4096}, true, false},        // inside
      {{-60000, 0, 4096}, false, false},  // all left of the view
      {{60000, 0, 4096}, false, false},   // all right
      {{0, 0, -8000}, false, false},      // behind
      {{-2400, 0, 4096}, true, true},     // one side across the left edge
  };
  for (const Case& c : cases) {
    ObjectScene s;
    s.offset = c.offset;
    s.billboards = {face_on_billboard()};
    s.glows = {{0, 600, 0, 100, 0, 0, -4096, 0x204080}};
    plant_scene(s);
    StandIn glows(TA_SLOT(tamain_8002eb6c));
    draw();
    const size_t plain = plain_->calls().size(), clip = clip_->calls().size();
    EXPECT_EQ(plain + clip, c.drawn ? 1u : 0u) << c.offset[0];
    EXPECT_EQ(clip, c.clipped ? 1u : 0u) << c.offset[0];
    EXPECT_EQ(glows.calls().size(), c.drawn ? 1u : 0u);
    if (!c.drawn) { EXPECT_EQ(lw(kPrimWritePtr), kPackets); }
    // The old stand-ins leave first: a new one made while the old holds the
    // slot would put the old one's trampoline back when it goes, and a
    // later test calling the routine would find no stand-in behind it.
    plain_.reset();
    clip_.reset();
    plain_ = std::make_unique<StandIn>(TA_SLOT(tamain_800150a4), [](CPU* cpu) { cpu->r[R_V0] = cpu->a1(); });
    clip_ = std::make_unique<StandIn>(TA_SLOT(tamain_80016bcc), [](CPU* cpu) { cpu->r[R_V0] = cpu->a1(); });
  }
}

// The object transform's exponents of a near object: S = 4,096 (e 12),
// b 16 (a 12), m 12: u 12, s1 0, t 0, 20 - u = 8.
TEST_F(CourseObjectsTest, NearObjectExponents) {
  ObjectScene s;
  plant_scene(s);
  draw();
  EXPECT_EQ(lhu(kPw + kPwDepthShift), 0u);
  EXPECT_EQ(lhu(kPw + kPwMatrixShift), 0u);
  EXPECT_EQ(lhu(kPw + kPwObjGlowShift), 8u);
  // b 28: a 24 > m 12: s1 0, t 12, 20 - u = -4
  s.mesh_scale = 28;
  plant_scene(s);
  draw();
  EXPECT_EQ(lhu(kPw + kPwDepthShift), 12u);
  EXPECT_EQ(lhu(kPw + kPwMatrixShift), 0u);
  EXPECT_EQ(int16_t(lhu(kPw + kPwObjGlowShift)), -4);
}

// ---------------------------------------------------------------------------
// Billboards, with the GTE as the driver leaves it for the near object:
// model point (x, y, z) at screen (160 + x / 16, 120 - y / 16), depth 4,096 + z.

class ObjectBillboardTest : public CourseObjectsTest {
 protected:
  // Plants the scene and sets the GTE up by drawing it with no lists.
  void prepare(const std::vector<Bb>& b) {
    ObjectScene s;
    plant_scene(s);
    draw();
    uint32_t at = kMeshLists;
    for (const Bb& r : b) {
      put_s16(at, {r.x, r.y, r.z, r.flags, r.width, r.height});
      sw(at + kObBbColour, r.colour);
      for (uint32_t i = 0; i < 3; ++i) sw(at + kObBbTexture + 4 * i, r.tex[i]);
      at += kObBbBytes;
    }
    sw(kPw + kPwObjPacket, kPackets);
  }
  CallResult run(uint32_t n) { return guest_call(tamain_8002e91c, {kPw, kMeshLists, n}); }
};

TEST_F(ObjectBillboardTest, FaceOnPacket) {
  prepare({face_on_billboard(1)});
  gte_ctc2(nullptr, GTE_RFC, 4095);  // no cue: the far colour is not reached
  EXPECT_EQ(run(1).v0, kMeshLists + 28);
  EXPECT_EQ(lw(kPackets), 9u << 24 | kEnd);
  EXPECT_EQ(lw(kPackets + 4), 0x2D808080u);
  EXPECT_EQ(lw(kPackets + 8), 110u | 45u << 16);
  EXPECT_EQ(lw(kPackets + 16), 210u | 45u << 16);
  EXPECT_EQ(lw(kPackets + 24), 110u | 120u << 16);
  EXPECT_EQ(lw(kPackets + 32), 210u | 120u << 16);
  EXPECT_EQ(lw(kPackets + 12), kTexWords[0]);
  EXPECT_EQ(lw(kPackets + 20), kTexWords[1]);
  EXPECT_EQ(lw(kPackets + 28), kTexWords[2]);
  EXPECT_EQ(lhu(kPackets + 36), kTexWords[2] >> 16);
  EXPECT_EQ(lw(kOt), kPackets & 0x00FFFFFF);  // depth 4,096 >> 13: entry 0
  EXPECT_EQ(lw(kPw + kPwObjPacket), kPackets + 40);
}

TEST_F(ObjectBillboardTest, HighHalfOfTheLastWordIsLeft) {
  prepare({face_on_billboard(1)});
  sw(kPackets + 36, 0xABCD0000);
  run(1);
  EXPECT_EQ(lw(kPackets + 36), 0xABCD0000u | (kTexWords[2] >> 16));
}

TEST_F(ObjectBillboardTest, CueFadesTowardTheFarColourUnlessFlagged) {
  Bb b = face_on_billboard(0);
  b.colour = 0x2C000000;  // black, modulated
  b.z = 20000;            // depth 24,096: entry 2, factor 3
  prepare({b});
  gte_ctc2(nullptr, GTE_RFC, 255 << 4);
  gte_ctc2(nullptr, GTE_GFC, 0);
  gte_ctc2(nullptr, GTE_BFC, 0);
  sw(kFogTable + 4, 2048);  // entry 2: half way
  run(1);
  EXPECT_EQ(lw(kPackets + 4) & 0xFF, 127u);
  EXPECT_EQ(lw(kOt + 8), kPackets & 0x00FFFFFF);
  b.flags = 1;
  prepare({b});
  run(1);
  EXPECT_EQ(lw(kPackets + 4), 0x2C000000u);
}

TEST_F(ObjectBillboardTest, WhollyLeftOrAboveDropsThePacket) {
  Bb left = face_on_billboard(1), above = left, right = left, wide0 = left;
  left.x = -4000;   // x 160 - 300 .. 160 - 200: all negative
  above.y = 2500;   // top 120 - 231, bottom 120 - 156
  right.x = 3000;   // off the right: still sent
  wide0.width = 0;  // degenerate: still sent
  prepare({left, above, right, wide0});
  run(4);
  EXPECT_EQ(lw(kPw + kPwObjPacket), kPackets + 80);
  EXPECT_EQ(lw(kPackets + 8), 297u | 45u << 16);  // the right one overwrote the dropped ones
  EXPECT_EQ(lw(kPackets + 48), 160u | 45u << 16);
  EXPECT_EQ(lw(kPackets + 56), 160u | 45u << 16);
}

TEST_F(ObjectBillboardTest, EntrySaturatesAt4095) {
  Bb far = face_on_billboard(1);
  far.z = 30000;
  prepare({far});
  sh(kPw + kPwDepthShift, 12);  // 34,096 << 12 beyond 0x1ffffff
  run(1);
  EXPECT_EQ(lw(kOt + 4 * 4095), kPackets & 0x00FFFFFF);
}

TEST_F(ObjectBillboardTest, NoRecordsTouchNothing) {
  prepare({});
  EXPECT_EQ(run(0).v0, kMeshLists);
  EXPECT_EQ(lw(kPackets), 0u);
}

// ---------------------------------------------------------------------------
// Glows: one facing the camera (at the origin, model z -4,096 from the
// object) squarely.

class ObjectGlowTest : public CourseObjectsTest {
 protected:
  void prepare(const std::vector<Light>& l) {
    ObjectScene s;
    plant_scene(s);
    draw();
    uint32_t at = kMeshLists;
    for (const Light& r : l) {
      put_s16(at, {r.x, r.y, r.z, r.size, r.nx, r.ny, r.nz, 0});
      sw(at + kLightColour, r.colour);
      at += kLightBytes;
    }
    sw(kPw + kPwObjPacket, kPackets);
  }
  CallResult run(uint32_t n) { return guest_call(tamain_8002eb6c, {kPw, kMeshLists, n}); }
};

TEST_F(ObjectGlowTest, FacingAwayOrLevelDrawsNothing) {
  prepare({{0, 0, 0, 400, 0, 0, 4096, 0x204080}, {0, 0, 0, 400, 4096, 0, 0, 0x204080}});
  EXPECT_EQ(run(2).v0, kMeshLists + 40);
  EXPECT_EQ(lw(kPw + kPwObjPacket), kPackets);
  EXPECT_EQ(lw(kOt), kEnd);
}

TEST_F(ObjectGlowTest, ProjectionErrorDrawsNothing) {
  prepare({{0, 0, -5000, 400, 0, 0, -4096, 0x204080}});  // behind the camera
  run(1);
  EXPECT_EQ(lw(kPw + kPwObjPacket), kPackets);
}

TEST_F(ObjectGlowTest, FaceOnRadiusIsTheProjectedSize) {
  // depth 4,096: the depth cue's IR0 = (DQB + DQA x (H / SZ in 16.16)) >>
  // 12 = 2,048 x 4,096 >> 12 = 2,048; exponent 1: r = (2,048 << 1) x (25 <<
  // 1) / 4,096 = 50; face on R = r
  prepare({{0, 0, 0, 25, 0, 0, -4096, 0x204080}});
  sh(kPw + kPwObjGlowShift, 1);
  run(1);
  EXPECT_EQ(lw(kPw + kPwObjPacket), kPackets + kStarBytes);
  EXPECT_EQ(lw(kPackets + kStarSpikes + 8), 160u | 120u << 16);  // the centre
  // spike 0's tip, outer point 0 = (0, R) turned by c = 4,096, s = 0
  EXPECT_EQ(lw(kPackets + kStarSpikes + 32), 160u | (120u + 50u) << 16);
  EXPECT_EQ(lw(kPackets + kStarSpikes + 4), 0x3B204080u);
  EXPECT_EQ(lw(kPackets), 1u << 24 | ((kPackets + 8) & 0x00FFFFFF));
  EXPECT_EQ(lw(kPackets + 4), kStarModeWord);
  EXPECT_EQ(lw(kOt), kPackets & 0x00FFFFFF);
  EXPECT_EQ(lw(kPackets + kStarLastTag), 6u << 24 | kEnd);
  EXPECT_EQ(gte_cfc2(nullptr, GTE_DQA), 2048u);
}

TEST_F(ObjectGlowTest, SmallStarKeepsItsInnerHexagonAtOnePixel) {
  prepare({{0, 0, 0, 100, 0, 0, -4096, 0x204080}});  // r = 2,048 x 100 / 4,096 = 50
  run(1);
  EXPECT_EQ(lh(kPw + kPwStarInner + 8), 1);   // R' = 1
  EXPECT_EQ(lh(kPw + kPwStarInner + 2), 1);   // Qc = 1
  EXPECT_EQ(lh(kPw + kPwStarInner + 0), 0);   // Qs = 0
  EXPECT_EQ(lw(kPw + kPwObjPacket), kPackets + kStarBytes);
}

// A glow and a flare with the same centre, radius, facing and colours write
// the same chain: both on the near object's GTE, the flare at k = 0 reading
// its depth as z >> 5 (entry 128), the glow at t = 8, (z << 8) >> 13, the
// same entry.
TEST_F(ObjectGlowTest, GlowAndFlareWriteTheSameChain) {
  const Light l{100, -200, 0, 400, 0, 0, -4096, 0x306090};
  prepare({l});
  sh(kPw + kPwObjGlowShift, 0);
  sh(kPw + kPwDepthShift, 0);
  sh(kPw + kPwMatrixShift, 0);
  for (uint32_t i = 0; i < 5; ++i) sw(kPw + 700 + 4 * i, gte_cfc2(nullptr, GTE_RT + int(i)));
  for (uint32_t i = 0; i < 3; ++i) sw(kPw + 720 + 4 * i, gte_cfc2(nullptr, GTE_TRX + int(i)));
  run(1);
  std::vector<uint32_t> glow(kStarBytes / 4);
  for (uint32_t i = 0; i < glow.size(); ++i) glow[i] = lw(kPackets + 4 * i);

  for (uint32_t i = 0; i < 5; ++i) gte_ctc2(nullptr, GTE_RT + int(i), lw(kPw + 700 + 4 * i));
  for (uint32_t i = 0; i < 3; ++i) gte_ctc2(nullptr, GTE_TRX + int(i), lw(kPw + 720 + 4 * i));
  for (uint32_t a = kPackets; a < kPackets + 0x1000; a += 4) sw(a, 0);
  sw(kOt, kEnd);
  sh(kPw + kPwSecZShift, 13);  // z >> 13: entry 0, as the glow's
  sh(kPw + kPwSecScale, 0);
  sw(kPw + kPwSecOt, kOt);
  sw(kPw + kPwSecPacket, kPackets);
  guest_call(tamain_800267b4_orig, {kPw, kMeshLists, 1});
  for (uint32_t i = 0; i < glow.size(); ++i) EXPECT_EQ(lw(kPackets + 4 * i), glow[i]) << "word " << i;
  EXPECT_EQ(lw(kPw + kPwSecPacket), kPackets + kStarBytes);
}

// ---------------------------------------------------------------------------
// Flares.

TEST_F(ObjectGlowTest, FlaresOfNoLampsTouchNothing) {
  prepare({});
  sw(kPw + kPwSecPacket, kPackets);
  const uint32_t before = lw(kPw + kPwStarSavedH), rt = gte_cfc2(nullptr, GTE_RT);
  gte_ctc2(nullptr, GTE_DQA, 77);
  guest_call(tamain_800267b4_orig, {kPw, kMeshLists, 0});
  EXPECT_EQ(lw(kPw + kPwStarSavedH), before);
  EXPECT_EQ(gte_cfc2(nullptr, GTE_RT), rt);
  EXPECT_EQ(gte_cfc2(nullptr, GTE_DQA), 77u);
  EXPECT_EQ(lw(kPw + kPwSecPacket), kPackets);
}

TEST_F(ObjectGlowTest, FlareFacingAwayIsSkippedAndTheNextReadOn) {
  prepare({{0, 0, 0, 400, 0, 0, 4096, 0x112233}, {0, 0, 5000 - 4096, 400, 0, 0, -4096, 0x445566}});
  sh(kPw + kPwSecZShift, 0);  // depth 5,000 >> 0: entry 4,095
  sh(kPw + kPwSecScale, 0);
  sw(kPw + kPwSecOt, kOt);
  sw(kPw + kPwSecPacket, kPackets);
  guest_call(tamain_800267b4_orig, {kPw, kMeshLists, 2});
  EXPECT_EQ(lw(kPw + kPwSecPacket), kPackets + kStarBytes);
  EXPECT_EQ(lw(kPackets + kStarSpikes + 4), 0x3B445566u);
  EXPECT_EQ(lw(kOt + 4 * 4095), kPackets & 0x00FFFFFF);
  EXPECT_EQ(gte_cfc2(nullptr, GTE_DQA), 2048u);
  EXPECT_EQ(gte_cfc2(nullptr, GTE_DQB), 0u);
}

TEST_F(ObjectGlowTest, FlareStubRecordsItsRangeWhenEnhancedOnly) {
  const int saved = g_original_game;
  for (int mode = 0; mode < 3; ++mode) {
    SCOPED_TRACE(mode);
    g_original_game = mode;
    prepare({{0, 0, 5000 - 4096, 400, 0, 0, -4096, 0x445566}});
    sh(kPw + kPwSecZShift, 0);
    sh(kPw + kPwSecScale, 0);
    sw(kPw + kPwSecOt, kOt);
    sw(kPw + kPwSecPacket, kPackets);
    ta_lamps_commit();
    ta_lamps_commit();  // no ranges of earlier frames
    guest_call(tamain_800267b4, {kPw, kMeshLists, 1});
    EXPECT_EQ(lw(kPw + kPwSecPacket), kPackets + kStarBytes);
    EXPECT_EQ(ta_lamp_packet(kPackets + kStarSpikes), mode == 0 ? 1u : 0xFFFFFFFFu);
  }
  g_original_game = saved;
  ta_lamps_commit();
  ta_lamps_commit();
}

// ---------------------------------------------------------------------------
// Particles: the camera at the origin looking along +z.

class ParticleTest : public CourseObjectsTest {
 protected:
  void prepare() {
    ObjectScene s;
    plant_scene(s);
    for (uint32_t i = 0; i < 4; ++i) sw(0x800b3a04 + 4 * i, 0);
  }
  void add(uint32_t i, int32_t x, int32_t y, int32_t z, int size, int brightness) {
    sw(0x800b3a04 + 4 * (i >> 5), lw(0x800b3a04 + 4 * (i >> 5)) | 1u << (i & 31));
    const uint32_t p = 0x800b3a14 + 32 * i;
    put_s32(p, {0x7fc00080, 0x0026008f, 0x0f8f0f80, x, y, z});
    put_s16(p + 24, {size, 17, 137, brightness});
  }
};

TEST_F(ParticleTest, NearParticlePacket) {
  prepare();
  add(37, 0, 0, 65536, 16, 2048);
  guest_call(tamain_8002e658);
  // z 65,536: shift 4, SZ 4,096, H / SZ 4,096 in 16.16; MAC0 = 16 x 4,096
  // >> (4 + 8): h = 16; depth (4,096 << 4) >> 13: entry 8
  EXPECT_EQ(lw(kPrimWritePtr), kPackets + 40);
  EXPECT_EQ(lw(kPackets), 9u << 24 | kEnd);
  EXPECT_EQ(lw(kPackets + 4), 0x2E101010u);
  EXPECT_EQ(lw(kPackets + 8), 144u | 104u << 16);
  EXPECT_EQ(lw(kPackets + 32), 176u | 136u << 16);
  EXPECT_EQ(lw(kPackets + 12), 0x7fc00080u);
  EXPECT_EQ(lhu(kPackets + 36), 0x0f8fu);
  EXPECT_EQ(lw(kOt + 4 * 8), kPackets & 0x00FFFFFF);
}

TEST_F(ParticleTest, AtTheCameraFarOrTooBigNothing) {
  prepare();
  add(0, 0, 0, 0, 256, 2048);            // at the camera
  add(1, 0, 0, 0x400000, 256, 2048);     // the distance measure reaches 0x400000
  add(2, 0, 0, 65536, 256, 2048);        // half side 256
  add(3, 0, 0, 65536, 255, 2048);        // 255: drawn
  guest_call(tamain_8002e658);
  EXPECT_EQ(lw(kPrimWritePtr), kPackets + 40);
  EXPECT_EQ(lw(kPackets + 8), (uint32_t(160 - 255) & 0xFFFF) | uint32_t(120 - 255) << 16);
}

TEST_F(ParticleTest, IndexOrder) {
  prepare();
  add(100, 0, 0, 131072, 16, 2048);
  add(3, 0, 0, 65536, 16, 2048);
  guest_call(tamain_8002e658);
  EXPECT_EQ(lw(kPrimWritePtr), kPackets + 80);
  EXPECT_EQ(lw(kPackets + 8), 144u | 104u << 16);   // particle 3 first
  EXPECT_EQ(lw(kPackets + 48), 152u | 112u << 16);  // then 100, half as large
}

// ---------------------------------------------------------------------------
// Section transform, by hand.

class SectionTransformTest : public ObjectTest {};

TEST_F(SectionTransformTest, ScaleStepsAndViewerOrder) {
  constexpr uint32_t kSec = 0x80150000;
  for (uint32_t a = kPw; a < kPw + 1024; a += 4) sw(a, 0);
  put_mat(kPw + kPwSecMatrix, {4096, 0, 0, 0, -4096, 0, 0, 0, 2048});
  struct Case {
    int64_t extent2;  // the section's squared extent: the rest of S zero
    uint32_t k;
  } cases[] = {{1ll << 46, 0}, {(1ll << 46) + 1, 1}, {(1ll << 48), 1}, {(1ll << 48) + 4, 2}};
  for (const Case& c : cases) {
    // S = extent^2 with the section at the viewer: the extent's square is
    // not a whole square for the +1 cases, so put the rest in dx.
    int64_t e = int64_t(std::sqrt(double(c.extent2)));
    while (e * e > c.extent2) --e;
    const int64_t rest = c.extent2 - e * e;  // 0 or a small count: dx^2 = rest for 1, 4
    const int32_t dx = rest == 0 ? 0 : int32_t(std::sqrt(double(rest)));
    ASSERT_EQ(int64_t(dx) * dx + e * e, c.extent2);
    put_s32(kPw + kPwEye, {0x00300000, 0x00400000, 0x00500000});
    put_s32(kSec + 44, {e, 0x00300000 + dx, 0x00400000, 0x00500000});
    guest_call(tamain_80026e78_orig, {kPw, kSec});
    EXPECT_EQ(lhu(kPw + kPwSecScale), c.k) << c.extent2;
    EXPECT_EQ(int16_t(lhu(kPw + kPwSecZShift)), int16_t(5 - c.k));
    EXPECT_EQ(int16_t(lhu(kPw + kPwRotCopy)), int16_t(4096 >> c.k));
    EXPECT_EQ(int16_t(lhu(kPw + kPwRotCopy + 16)), int16_t(2048 >> c.k));
    EXPECT_EQ(gte_cfc2(nullptr, GTE_LLM), lw(kPw + kPwSecMatrix));
  }
  // The viewer's place from the section's coarse corner in X, Z, Y order.
  put_s32(kPw + kPwEye, {0x00312345, 0x00423456, 0x00534567});
  put_s32(kSec + 44, {0, 0x00300000, 0x00400000, 0x00500000});
  guest_call(tamain_80026e78_orig, {kPw, kSec});
  EXPECT_EQ(lhu(kPw + kPwEyeModel), 0x123u);
  EXPECT_EQ(lhu(kPw + kPwEyeModel + 2), 0x345u);
  EXPECT_EQ(lhu(kPw + kPwEyeModel + 4), 0x234u);
}

// ---------------------------------------------------------------------------
// Stubs and bad data.

// The stubs by what their hooks leave: with the whole track an object the
// game drops by distance is drawn at its coarsest level (levels 0 and 2);
// a flare's record is known to the GPU as a lamp (level 0 only).
TEST_F(CourseObjectsTest, StubsByPreservationLevel) {
  ObjectScene s;
  s.limit = 0;  // the one level's limit reached: dropped
  const Config saved_cfg = g_cfg;
  g_cfg.full_track = 1;
  const int saved = g_original_game;
  for (int mode = 0; mode < 3; ++mode) {
    SCOPED_TRACE(mode);
    g_original_game = mode;
    plant_scene(s);
    const size_t drawn = plain_->calls().size() + clip_->calls().size();
    guest_call(tamain_8002f6b4, {kPw, 0});
    EXPECT_EQ(plain_->calls().size() + clip_->calls().size() - drawn, mode == 1 ? 0u : 1u);
  }
  g_original_game = saved;
  g_cfg = saved_cfg;
}

TEST_F(CourseObjectsTest, CountAndIndicesPastTheFileStayInGuestMemory) {
  ObjectScene s;
  plant_scene(s);
  // 0x7FFF placements, most of their words whatever lies beyond the group;
  // model numbers far past the table.
  sw(kGroup, 0x7FFF);
  for (uint32_t i = 1; i < 64; ++i) sh(kGroup + kOgPlacements + kPlacementBytes * i + kOpModel, 0x7000 + i);
  sw(kModelTable + kCdModelAt + 4 * 0x7001, 0xFFFFFFF0);  // a model address at the top of the map
  draw();
  SUCCEED();
}

}  // namespace
