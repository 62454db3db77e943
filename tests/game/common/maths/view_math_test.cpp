// The camera's view set-up, the horizon, the GTE loaders, the view copy into
// PolyWork, the far colour and the small record set-ups. Camera values come
// from the model's goldens (gen_math_vectors.py) and from hand-worked cases.
#include "game/common/maths/view_work.h"
#include "view_math_test.routines.h"
#include "runtime/gte.h"
#include "tests/game/common/maths/math_kit.h"

namespace golden {
#include "tests/game/common/maths/math_vectors.inc"
}

namespace {

using ViewMathTest = LibTest;

constexpr uint32_t kCam = 0x80120000;

// Nine halfwords go down in a row from the start of the record, so the argument order is the
// record's own layout. Only these 18 bytes of input are written; the results further on keep their
// old contents until a set-up routine runs.
void put_camera(uint32_t at, int x0, int y0, int x1, int y1, int cx, int cy, int h, int mx,
                int my) {
  put_s16(at, {x0, y0, x1, y1, cx, cy, h, mx, my});
}

// Only the inputs of a golden case are planted; its expected results stay in c for expect_view.
void put_camera(uint32_t at, const golden::CameraCase& c) {
  put_camera(at, c.x0, c.y0, c.x1, c.y1, c.cx, c.cy, c.h, c.mx, c.my);
}

void expect_view(uint32_t at, const golden::CameraCase& c, const char* what) {
  SCOPED_TRACE(what);
  EXPECT_EQ(s16_at(at + kCamWidth), c.width);
  EXPECT_EQ(s16_at(at + kCamHeight), c.height);
  EXPECT_EQ(s32_at(at + kCamRatio), c.q);
  EXPECT_EQ(s32_at(at + kCamRatioSq), c.q2);
  EXPECT_EQ(s32_at(at + kCamRatioBit), c.bit);
  EXPECT_EQ(s16_at(at + kCamSlopeLeft), c.slopes[0]);
  EXPECT_EQ(s16_at(at + kCamSlopeTop), c.slopes[1]);
  EXPECT_EQ(s16_at(at + kCamSlopeRight), c.slopes[2]);
  EXPECT_EQ(s16_at(at + kCamSlopeBottom), c.slopes[3]);
  EXPECT_EQ(s16_at(at + kCamNear), c.near);
  // The far limit is the same for all cameras, so the goldens carry no value for it.
  EXPECT_EQ(s16_at(at + kCamFar), 0x7FFF);
  for (uint32_t i = 0; i < 9; ++i) {
    EXPECT_EQ(s16_at(at + kCamHorizClip + 2 * i), c.hclip[i]) << "horizontal " << i;
    EXPECT_EQ(s16_at(at + kCamVertClip + 2 * i), c.vclip[i]) << "vertical " << i;
  }
  // The corners are x, y pairs in the order top left, top right, bottom left, bottom right.
  const int corners[8] = {c.x0, c.y0, c.x1, c.y0, c.x0, c.y1, c.x1, c.y1};
  for (uint32_t i = 0; i < 8; ++i) EXPECT_EQ(s16_at(at + kCamCorners + 2 * i), corners[i]);
  // The view set-up fixes one half of each horizon point: x on the left and right edges, y on the
  // top and bottom ones. The other halves are the horizon routine's results and are checked by its
  // own tests.
  EXPECT_EQ(s16_at(at + kCamHorizonLeft), c.x0);
  EXPECT_EQ(s16_at(at + kCamHorizonTop + 2), c.y0);
  EXPECT_EQ(s16_at(at + kCamHorizonRight), c.x1);
  EXPECT_EQ(s16_at(at + kCamHorizonBottom + 2), c.y1);
}

TEST_F(ViewMathTest, RaceCameraGetsItsViewValues) {
  const golden::CameraCase& race = golden::kCameraCases[0];
  // Guards the comparison with case 0 at the end of this block: if the goldens are reordered, the
  // test stops here instead of failing on unrelated numbers.
  ASSERT_EQ(race.x1, 320);
  put_camera(kCam, 0, 0, 320, 240, 160, 104, 164, 48, 32);
  guest_call(tamain_8006b3c0, {kCam});
  EXPECT_EQ(s16_at(kCam + kCamWidth), 320);
  EXPECT_EQ(s16_at(kCam + kCamHeight), 240);
  // 4096 stands for 1.0 and quotients lose their fraction: 164 x 4096 / 160 = 4198.4 gives 4198,
  // and its square, 4198 x 4198 / 4096, gives 4302. The slopes turn the division round: -160 x
  // 4096 / 164 gives -3996, and 104 lines above the centre give 2597.
  EXPECT_EQ(s32_at(kCam + kCamRatio), 4198);
  EXPECT_EQ(s32_at(kCam + kCamRatioSq), 4302);
  EXPECT_EQ(s32_at(kCam + kCamRatioBit), 12);
  EXPECT_EQ(s16_at(kCam + kCamSlopeLeft), -3996);
  EXPECT_EQ(s16_at(kCam + kCamSlopeTop), 2597);
  EXPECT_EQ(s16_at(kCam + kCamSlopeRight), 3996);
  EXPECT_EQ(s16_at(kCam + kCamSlopeBottom), -3396);
  EXPECT_EQ(s16_at(kCam + kCamNear), 83);
  expect_view(kCam, race, "race camera");

  put_camera(kCam, 0, 0, 320, 120, 160, 52, 164, 48, 32);  // two-player half screen
  guest_call(tamain_8006b3c0, {kCam});
  // 52 lines above the centre and 68 below: 52 x 4096 / 164 gives 1298, -68 x 4096 / 164 gives
  // -1698.
  EXPECT_EQ(s16_at(kCam + kCamSlopeTop), 1298);
  EXPECT_EQ(s16_at(kCam + kCamSlopeBottom), -1698);
}

TEST_F(ViewMathTest, ViewSetUpAndHorizonMatchTheModel) {
  for (const auto& c : golden::kCameraCases) {
    put_camera(kCam, c);
    guest_call(tamain_8006b3c0, {kCam});
    expect_view(kCam, c, "view");
    // The halves the horizon routine must fill are spoiled first, so a result left by the previous
    // case cannot pass.
    put_s16(kCam + kCamHorizonLeft + 2, {0x7777, 0x7777});  // left y, top x
    sh(kCam + kCamHorizonRight + 2, 0x7777);
    sh(kCam + kCamHorizonBottom, 0x7777);
    put_s16(0x80100000, {c.line[0], c.line[1], c.line[2]});
    EXPECT_EQ(guest_call(tamain_8006a368, {kCam, 0x80100000}).v0, c.corners);
    EXPECT_EQ(s16_at(kCam + kCamHorizonLeft + 2), c.horizon[0]);
    EXPECT_EQ(s16_at(kCam + kCamHorizonTop), c.horizon[1]);
    EXPECT_EQ(s16_at(kCam + kCamHorizonRight + 2), c.horizon[2]);
    EXPECT_EQ(s16_at(kCam + kCamHorizonBottom), c.horizon[3]);
    // Stops at the first failing case, or one wrong formula would report every later golden as
    // well.
    if (HasFailure()) break;
  }
}

TEST_F(ViewMathTest, ArcadeAndCareerCopiesGiveTheSameView) {
  const golden::CameraCase& c = golden::kCameraCases[5];
  make_resident(taos_sig);
  put_camera(kCam, c);
  guest_call(taos_8002ce60, {kCam});
  expect_view(kCam, c, "taos");
  make_resident(tamenu_sig);
  // A second address, so that the results taos left at kCam cannot pass for tamenu's.
  put_camera(kCam + 0x200, c);
  guest_call(tamenu_80032f04, {kCam + 0x200});
  expect_view(kCam + 0x200, c, "tamenu");
}

TEST_F(ViewMathTest, LevelHorizonCrossesTheSideEdges) {
  put_camera(kCam, 0, 0, 320, 240, 160, 104, 164, 48, 32);
  guest_call(tamain_8006b3c0, {kCam});
  // An edge's y is the centre y plus (c x 164 + a x (x - 160)) / b. With c = 1000 that is 104 + 40
  // = 144 on both sides; with a = 1000 it is 104 - 39.06, rounded down to 64, on the left and 143
  // on the right. Turning the sign of b keeps the line but swaps the corner mask from 3 to 12.
  const struct {
    int a, b, c;
    uint32_t corners, flags_unused;
    int left, right;
  } cases[] = {
      {0, 4096, 0, 3, 0x53, 104, 104},
      {0, 4096, 1000, 3, 0x53, 144, 144},
      {1000, 4096, 0, 3, 0x53, 64, 143},
      {0, -4096, 0, 12, 0, 104, 104},
  };
  for (const auto& k : cases) {
    put_s16(0x80100000, {k.a, k.b, k.c});
    EXPECT_EQ(guest_call(tamain_8006a368, {kCam, 0x80100000}).v0, k.corners);
    EXPECT_EQ(s16_at(kCam + kCamHorizonLeft + 2), k.left);
    EXPECT_EQ(s16_at(kCam + kCamHorizonRight + 2), k.right);
  }
}

TEST_F(ViewMathTest, ZeroWidthOrDistanceGivesTheProcessorsQuotientAndABreakLine) {
  // Both x edges are 10, so the ratio's divisor is zero. The MIPS divide does not trap: it leaves
  // -1 for a dividend that is not negative and +1 for a negative one. The run time logs the break
  // and carries on, so the quotient is still stored.
  put_camera(kCam, 10, 0, 10, 240, 10, 104, 164, 0, 0);
  guest_call(tamain_80071f84, {kCam});
  EXPECT_EQ(s32_at(kCam + kCamRatio), -1);
  EXPECT_EQ(last_log_line(), "break at 80071f84 (ignored)");

  // With a distance of 0 the slopes divide by zero: the left edge has the dividend's sign of 0 -
  // 160, the right edge that of 320 - 160.
  put_camera(kCam, 0, 0, 320, 240, 160, 104, 0, 0, 0);
  guest_call(tamain_8007206c, {kCam});
  EXPECT_EQ(s16_at(kCam + kCamSlopeLeft), 1);    // negative dividend: +1
  EXPECT_EQ(s16_at(kCam + kCamSlopeRight), -1);  // positive: -1
  EXPECT_EQ(last_log_line(), "break at 8007206c (ignored)");
}

// The GTE packs two elements to a control word, so the middle row straddles words 1 and 2. Each
// half must be negated alone: negating the whole word 0x00000001 would give 0xFFFFFFFF, where
// 0x0000FFFF is right. -32768 has no positive counterpart in 16 bits and stays as it is.
TEST_F(ViewMathTest, RotationLoaderNegatesTheMiddleRowHalfByHalf) {
  const struct {
    Mat m;
    uint32_t c1, c2;
  } cases[] = {
      {{1, 2, 3, 4, 1, 0, 7, 8, 9}, 0xFFFC0003, 0x0000FFFF},  // m11 = 1, m12 = 0
      {{1, 2, 3, 0, 0, 5, 7, 8, 9}, 0x00000003, 0xFFFB0000},  // zero low half: no carry
      {{0, 0, -1, -32768, -32768, -32768, 0, 0, 0}, 0x8000FFFF, 0x80008000},
  };
  for (const auto& c : cases) {
    put_mat(0x80100000, c.m);
    // Spoils the halfword just after the nine elements; the last control word is therefore
    // compared in its low 16 bits only.
    sh(0x80100012, 0xBEEF);
    for (NativeFn fn : {tamain_8006eaec, tamain_800706ec}) {
      guest_call(fn, {0x80100000});
      EXPECT_EQ(gte_cfc2(&g_cpu, 0), lw(0x80100000));
      EXPECT_EQ(gte_cfc2(&g_cpu, 1), c.c1);
      EXPECT_EQ(gte_cfc2(&g_cpu, 2), c.c2);
      EXPECT_EQ(gte_cfc2(&g_cpu, 3), lw(0x8010000c));
      EXPECT_EQ(gte_cfc2(&g_cpu, 4) & 0xFFFF, uint32_t(uint16_t(c.m[8])));
    }
  }
  guest_call(tamain_8006a62c, {kPolyWork, 0x80100000});  // keeps what the GTE holds
  for (int i = 0; i < 5; ++i)
    EXPECT_EQ(lw(kPolyWork + kPwRotCopy + 4 * uint32_t(i)), gte_cfc2(&g_cpu, i));
  // Control word 2 of the last case above, as a fixed number: the copy holds the negated row, not
  // the matrix in memory.
  EXPECT_EQ(lw(kPolyWork + kPwRotCopy + 8), 0x80008000u);
}

TEST_F(ViewMathTest, TranslationLoaderClearsForANullVector) {
  // 70000 does not fit in 16 bits, so a loader that cut the components short would show. These
  // values also have to be gone after the null call below.
  put_s32(0x80100000, {-5, 70000, 0x7FFFFFFF});
  guest_call(tamain_8006a5dc, {kPolyWork, 0x80100000});
  EXPECT_EQ(gte_cfc2(&g_cpu, GTE_TRY), 70000u);
  EXPECT_EQ(s32_at(kPolyWork + kPwTrCopy), -5);
  EXPECT_EQ(s32_at(kPolyWork + kPwTrCopy + 8), 0x7FFFFFFF);
  guest_call(tamain_8006a5dc, {kPolyWork, 0});
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(gte_cfc2(&g_cpu, GTE_TRX + i), 0u);
    EXPECT_EQ(lw(kPolyWork + kPwTrCopy + 4 * uint32_t(i)), 0u);
  }
}

TEST_F(ViewMathTest, ViewSetUpCopiesTheCameraIntoPolyWork) {
  put_camera(kCam, 0, 0, 320, 240, -16, 104, 164, 48, 32);
  // Must run before the copy, since it works out the sizes, limits and clip values that the copy
  // takes over.
  guest_call(tamain_8006b3c0, {kCam});
  put_s32(kCam + kCamPos, {111, -222, 333});
  put_mat(kCam + kCamViewRot, {1, 2, 3, 4, 5, 6, 7, 8, -9});
  guest_call(tamain_80070428, {kPolyWork, kCam});
  EXPECT_EQ(lw(kPolyWork + kPwCamera), kCam);
  EXPECT_EQ(s16_at(kPolyWork + kPwWidth), 320);
  EXPECT_EQ(s16_at(kPolyWork + kPwHeight), 240);
  EXPECT_EQ(s16_at(kPolyWork + kPwNear), 83);
  EXPECT_EQ(s16_at(kPolyWork + kPwFar), 0x7FFF);
  EXPECT_EQ(lw(kPolyWork + kPwCentreX), 0xFFF00000u);  // centre x -16 in 16.16
  EXPECT_EQ(lw(kPolyWork + kPwCentreY), 104u << 16);
  EXPECT_EQ(s16_at(kPolyWork + kPwH), 164);
  // Nine halfwords are moved as five words, so the two bytes after each table or matrix travel
  // along.
  for (uint32_t i = 0; i < 5; ++i) {
    EXPECT_EQ(lw(kPolyWork + kPwHorizClip + 4 * i), lw(kCam + kCamHorizClip + 4 * i));
    EXPECT_EQ(lw(kPolyWork + kPwVertClip + 4 * i), lw(kCam + kCamVertClip + 4 * i));
    EXPECT_EQ(lw(kPolyWork + kPwViewRot + 4 * i), lw(kCam + kCamViewRot + 4 * i));
  }
  EXPECT_EQ(s32_at(kPolyWork + kPwEye + 4), -222);
  EXPECT_EQ(s32_at(kPolyWork + kPwEye + 8), 333);
}

TEST_F(ViewMathTest, FarColourGoesToTheGteAndPolyWork) {
  // Red is the lowest byte and each colour is scaled by 16: 0x40 gives 1024, 0x80 gives 2048, 0xFF
  // gives 4080. The top byte 0x77 must not leak into blue, and 0x12345 is kept in PolyWork as 16
  // bits.
  guest_call(tamain_8007049c, {kPolyWork, 0x77FF8040, 0x12345, 0xFFFFFF00});
  EXPECT_EQ(gte_cfc2(&g_cpu, GTE_RFC), 1024u);
  EXPECT_EQ(gte_cfc2(&g_cpu, GTE_GFC), 2048u);
  EXPECT_EQ(gte_cfc2(&g_cpu, GTE_BFC), 4080u);
  EXPECT_EQ(gte_cfc2(&g_cpu, GTE_DQB), 0xFFFFFF00u);
  EXPECT_EQ(lw(kPolyWork + kPwFarColour), 1024u);
  EXPECT_EQ(lw(kPolyWork + kPwFarColour + 4), 2048u);
  EXPECT_EQ(lw(kPolyWork + kPwFarColour + 8), 4080u);
  EXPECT_EQ(lhu(kPolyWork + kPwDqa), 0x2345u);
  EXPECT_EQ(lw(kPolyWork + kPwDqb), 0xFFFFFF00u);
}

TEST_F(ViewMathTest, SpriteSetUpFromAVramRectangle) {
  constexpr uint32_t kSprite = 0x80100100;
  sw(kSprite + kSpriteModes, 0xFFFFABCD);  // page bits set, palette 0xABCD
  // The odd width 17 is stored as 16, which makes 64 texels at four to a VRAM halfword.
  put_s16(0x80100000, {640, 256, 17, 32});
  guest_call(tamain_80070fbc, {kSprite, 0x80100000});
  EXPECT_EQ(lhu(kSprite + kSpriteVramX), 640u);
  EXPECT_EQ(lhu(kSprite + kSpriteVramY), 256u);
  EXPECT_EQ(lhu(kSprite + kSpriteVramW), 16u);
  EXPECT_EQ(lhu(kSprite + kSpriteVramH), 32u);
  EXPECT_EQ(lhu(kSprite + kSpriteTexW), 64u);
  EXPECT_EQ(lhu(kSprite + kSpriteTexH), 32u);
  EXPECT_EQ(s16_at(kSprite + kSpriteHalfW), 8);
  // Only bits 16 to 20 are replaced: 640 / 64 = 10 is the page column and 256 / 256 = 1 the page
  // row. The bits above them and the palette survive.
  EXPECT_EQ(lw(kSprite + kSpriteModes), 0xFFE0ABCDu | (10u << 16) | (1u << 20));
  EXPECT_EQ(lw(kSprite + kSpriteUv), 0u);
}

TEST_F(ViewMathTest, RecordResetsFillThroughTheCLibrary) {
  constexpr uint32_t kRec = 0x80100100;
  // Starting from 0xFF shows each byte that a reset leaves out, and also one written too far.
  std::vector<uint8_t> ff(64, 0xFF);
  put_bytes(kRec, ff.data(), ff.size());
  guest_call(tamain_80071248, {kRec});
  for (uint32_t i = 0; i < 20; i += 4) EXPECT_EQ(lw(kRec + i), 0u);
  EXPECT_EQ(get_mat(kRec + kPlacementRot), kIdentity);
  EXPECT_EQ(lhu(kRec + 38), 0u);
  EXPECT_EQ(lw(kRec + 40), 0xFFFFFFFFu);  // nothing beyond the 40 bytes

  // Installed only now, because the first reset needs the real fill to clear memory. From here
  // nothing is cleared, so the call's arguments are checked instead, and the two values below are
  // the routine's own stores.
  StandIn fill(TA_SLOT(tamain_8007bc90));
  guest_call(tamain_80070f7c, {kRec});
  ASSERT_EQ(fill.calls().size(), 1u);
  EXPECT_EQ(fill.calls()[0][0], kRec);
  EXPECT_EQ(fill.calls()[0][1], 0u);
  EXPECT_EQ(fill.calls()[0][2], 48u);
  EXPECT_EQ(lw(kRec + kSpriteColour), 0x00808080u);
  EXPECT_EQ(lw(kRec + kSpriteMenuValue), 15u);
}

TEST_F(ViewMathTest, VectorSumMayLandOnASource) {
  put_s32(0x80100000, {1, -2, 0x7FFFFFFF});
  put_s32(0x80100010, {10, 20, 1});
  // The destination is also the second source, so each component has to be read before its sum is
  // stored: 10 + 1 = 11, 20 - 2 = 18.
  EXPECT_EQ(guest_call(tamain_800703f0, {0x80100010, 0x80100000, 0x80100010}).v0, 0x80100010u);
  EXPECT_EQ(s32_at(0x80100010), 11);
  EXPECT_EQ(s32_at(0x80100014), 18);
  EXPECT_EQ(lw(0x80100018), 0x80000000u);  // wraps
}

}  // namespace
