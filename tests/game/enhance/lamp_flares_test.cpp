// Lamp flares as discs: the game's own lamp routine on a planted lamp, then
// synthetic stars written by a recording body for the rewrite's edge cases,
// the records word by word against the disc's rules, the refusals, and the
// GPU's lookups of the recorded ranges.
#include "lamp_flares_test.routines.h"
#include "game/hooks/course_objects.h"
#include "enhance/exec_state.h"
#include "enhance/hud_packets.h"
#include "game/common/maths/view_work.h"
#include "game/tamain/scene/course_objects.h"
#include "runtime/pgxp.h"
#include "tests/game/tamain/scene/object_kit.h"

#include <cmath>
#include <numbers>
#include <vector>

namespace {

using namespace object_kit;

constexpr uint32_t kBuf = 0x80180000;

// A star as the game writes one, in plain numbers: the tags, the lamp's
// colour at the centre, half of it on the spikes' sides, the spikes' tips
// `size` away from the centre (exactly, at size 10).
void put_star(uint32_t r, uint32_t colour, int cx, int cy, double size) {
  static constexpr int kTips[6][2] = {{0, 10}, {8, 6}, {8, -6}, {0, -10}, {-6, -8}, {-10, 0}};
  const uint32_t side = (colour >> 1) & 0x7F7F7F;
  sw(r, 0x01000000 | ((r + 8) & 0xFFFFFF));
  sw(r + 4, kStarModeWord);
  for (uint32_t q = 0; q < 6; ++q) {
    const uint32_t p = r + 8 + 36 * q;
    sw(p, 0x08000000 | ((p + 36) & 0xFFFFFF));
    const int tx = cx + int(std::lround(kTips[q][0] * size / 10)), ty = cy + int(std::lround(kTips[q][1] * size / 10));
    const uint32_t words[8] = {colour | 0x3B000000, uint32_t(uint16_t(cx)) | uint32_t(cy) << 16,
                               side, 0, side, 0, 0, uint32_t(uint16_t(tx)) | uint32_t(ty) << 16};
    for (uint32_t w = 0; w < 8; ++w) sw(p + 4 + 4 * w, words[w]);
  }
  for (uint32_t t = 0; t < 6; ++t) {
    const uint32_t p = r + 224 + 28 * t;
    sw(p, 0x06000000 | (t < 5 ? (p + 28) & 0xFFFFFF : 0xFFFFFF));
    for (uint32_t w = 1; w < 7; ++w) sw(p + 4 * w, w == 1 ? side | 0x33000000 : 0);
  }
}

uint32_t g_stars = 0;       // how many stars the body writes
uint32_t g_extra_bytes = 0;  // and bytes after them
uint32_t g_colour = 0x804020;
double g_size = 10;
void star_body(CPU* cpu) {
  const uint32_t pk = lw(cpu->a0() + kPwSecPacket);
  for (uint32_t i = 0; i < g_stars; ++i) put_star(pk + kStarBytes * i, g_colour, 100 + 20 * int(i), 50, g_size);
  sw(cpu->a0() + kPwSecPacket, pk + kStarBytes * g_stars + g_extra_bytes);
}

class LampFlaresTest : public ObjectTest {
 protected:
  void SetUp() override {
    ObjectTest::SetUp();
    clear_ranges();
    pgxp_set_ws_scale(0.75);
    pgxp_set_ws_active(true);
    g_stars = 1, g_extra_bytes = 0, g_colour = 0x804020, g_size = 10;
    sw(kPw + kPwSecPacket, kBuf);
  }
  void TearDown() override {
    clear_ranges();
    pgxp_set_ws_scale(1.0);
    pgxp_set_ws_active(false);
    ObjectTest::TearDown();
  }
  static void clear_ranges() {
    ta_lamps_commit();
    ta_lamps_commit();
  }
  static void run() {
    g_cpu.a0() = kPw;
    hook_lamp_flares(&g_cpu, star_body);
  }
  static std::vector<uint32_t> words(uint32_t at, uint32_t n) {
    std::vector<uint32_t> w(n);
    for (uint32_t i = 0; i < n; ++i) w[i] = lw(at + 4 * i);
    return w;
  }
  static uint32_t xy(int x, int y) { return uint32_t(uint16_t(x)) | uint32_t(uint16_t(y)) << 16; }
};

// The disc, word by word: rim point k at angle k x 20 degrees, radius 6
// down and 4.5 across (a star of 10 at the widescreen scale 0.75), halves
// away from zero; the colour 3/4 of the lamp's: red 64, green 255, blue
// 128 give 48, 191, 96.
TEST_F(LampFlaresTest, AStarBecomesAShadedDisc) {
  g_colour = 0x80FF40;
  g_stars = 2;
  run();
  for (uint32_t s = 0; s < 2; ++s) {
    SCOPED_TRACE(s);
    const uint32_t r = kBuf + kStarBytes * s;
    const int cx = 100 + 20 * int(s), cy = 50;
    auto rim = [&](int k) {
      const double a = k * 2 * std::numbers::pi / 18;
      return xy(int(std::round(cx + 4.5 * std::cos(a))), int(std::round(cy + 6 * std::sin(a))));
    };
    const uint32_t d = 0x60BF30, centre = xy(cx, cy);
    EXPECT_EQ(lw(r), 0x01000000 | ((r + 8) & 0xFFFFFF));
    EXPECT_EQ(lw(r + 4), kStarModeWord);
    for (int q = 0; q < 6; ++q) {
      const uint32_t p = r + 8 + 36 * uint32_t(q);
      EXPECT_EQ(words(p, 9), (std::vector<uint32_t>{0x08000000 | ((p + 36) & 0xFFFFFF), 0x3a000000,
                                                    rim(2 * q), d, centre, 0, rim(2 * q + 1), 0, rim(2 * q + 2)}))
          << "quad " << q;
    }
    for (int t = 0; t < 6; ++t) {
      const uint32_t p = r + 224 + 28 * uint32_t(t);
      EXPECT_EQ(words(p, 7), (std::vector<uint32_t>{0x06000000 | (t < 5 ? (p + 28) & 0xFFFFFF : 0xFFFFFF),
                                                    d | 0x32000000, centre, 0, rim(12 + t), 0, rim(13 + t)}))
          << "triangle " << t;
    }
  }
  // Rim point 0 (4.5 right: 104.5 away from zero, 105), 18 the same.
  EXPECT_EQ(lw(kBuf + 8 + 4 + 4), xy(105, 50));
}

TEST_F(LampFlaresTest, BlackOrTinyStarsAreRecordedButKept) {
  struct Case {
    uint32_t colour;
    double size;
  } cases[] = {{0x000000, 10}, {0x804020, 0.4}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.size);
    clear_ranges();
    g_colour = c.colour;
    g_size = c.size;
    sw(kPw + kPwSecPacket, kBuf);
    // All 24 vertices black; or tips 0.4 pixels out, on the centre's pixel.
    run();
    const std::vector<uint32_t> after = words(kBuf, kStarBytes / 4);
    put_star(kBuf, c.colour, 100, 50, c.size);
    EXPECT_EQ(after, words(kBuf, kStarBytes / 4));
    EXPECT_EQ(ta_lamp_packet(kBuf + 8), 1u);
  }
}

TEST_F(LampFlaresTest, PartialOrTooManyRecordsAreLeftAndNotRecorded) {
  struct Case {
    uint32_t stars, extra;
    bool taken;
  } cases[] = {{64, 0, true}, {65, 0, false}, {1, 4, false}, {0, 0, false}, {2, 391, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stars);
    clear_ranges();
    g_stars = c.stars, g_extra_bytes = c.extra;
    sw(kPw + kPwSecPacket, kBuf);
    run();
    EXPECT_EQ(lw(kBuf + 8 + 4), c.taken ? 0x3a000000u : c.stars ? 0x3B804020u : 0u);
    EXPECT_EQ(ta_lamp_packet(kBuf + 8), c.taken ? 1u : 0xFFFFFFFFu);
    for (uint32_t a = kBuf; a < kBuf + 70 * kStarBytes; a += 4) sw(a, 0);
  }
  // A pointer that went backwards.
  clear_ranges();
  g_stars = 0, g_extra_bytes = 0u - kStarBytes;
  sw(kPw + kPwSecPacket, kBuf + kStarBytes);
  run();
  EXPECT_EQ(ta_lamp_packet(kBuf + 8), 0xFFFFFFFFu);
}

// The GPU's question for each polygon: the centre is vertex 1 of the six
// quads (the first 216 bytes of a range), vertex 0 of the triangles; the
// shown frame's ranges first, then the frame being built.
TEST_F(LampFlaresTest, LookupsByRangeShownFirst) {
  run();  // a range from kBuf + 8 to kBuf + 392
  const uint32_t at = kBuf + 8;
  EXPECT_EQ(ta_lamp_packet(at), 1u);
  EXPECT_EQ(ta_lamp_packet(at + 215), 1u);
  EXPECT_EQ(ta_lamp_packet(at + 216), 0u);
  EXPECT_EQ(ta_lamp_packet(at + 383), 0u);
  EXPECT_EQ(ta_lamp_packet(at + 384), 0xFFFFFFFFu);
  EXPECT_EQ(ta_lamp_packet(at - 1), 0xFFFFFFFFu);
  EXPECT_EQ(ta_lamp_packet(0x80000000 | at), 1u);  // 24 bits of the address
  // Committed, it is shown; a later star 100 bytes on is being built.
  ta_lamps_commit();
  sw(kPw + kPwSecPacket, kBuf + 100);
  run();
  EXPECT_EQ(ta_lamp_packet(at + 250), 0u);  // the shown range's triangle, not the new one's quad
  EXPECT_EQ(ta_lamp_packet(at + 400), 0u);  // only in the new one, among its triangles
  EXPECT_EQ(ta_lamp_packet(at + 484), 0xFFFFFFFFu);
  // Two commits later neither is known.
  clear_ranges();
  EXPECT_EQ(ta_lamp_packet(at), 0xFFFFFFFFu);
}

// The game's lamp routine on a lamp facing the camera: its star rewritten
// into a disc about the star's own centre, sized from its spikes.
TEST_F(LampFlaresTest, TheGamesFlareBecomesADiscAboutItsCentre) {
  ObjectScene s;
  plant_scene(s);
  guest_call(tamain_8002f6b4_orig, {kPw, 0});
  put_s16(kMeshLists, {0, 0, 5000 - 4096, 400, 0, 0, -4096, 0});
  sw(kMeshLists + kLightColour, 0x445566);
  sh(kPw + kPwSecZShift, 0);
  sh(kPw + kPwSecScale, 0);
  sw(kPw + kPwSecOt, kOt);
  sw(kPw + kPwSecPacket, kPackets);
  // The star as the game draws it, for its centre and size.
  guest_call(tamain_800267b4_orig, {kPw, kMeshLists, 1});
  const uint32_t centre = lw(kPackets + 8 + 8);
  double size = 0;
  for (uint32_t q = 0; q < 6; ++q) {
    const uint32_t tip = lw(kPackets + 8 + 36 * q + 32);
    size += std::hypot(int16_t(tip) - int16_t(centre), int16_t(tip >> 16) - int16_t(centre >> 16));
  }
  size /= 6;
  ASSERT_GT(size, 1.0);
  sw(kPw + kPwSecPacket, kPackets);
  g_cpu.a0() = kPw, g_cpu.a1() = kMeshLists, g_cpu.a2() = 1;
  hook_lamp_flares(&g_cpu, tamain_800267b4_orig);
  EXPECT_EQ(lw(kPw + kPwSecPacket), kPackets + kStarBytes);
  for (uint32_t q = 0; q < 6; ++q) EXPECT_EQ(lw(kPackets + 8 + 36 * q + 16), centre) << q;
  for (uint32_t t = 0; t < 6; ++t) EXPECT_EQ(lw(kPackets + 224 + 28 * t + 8), centre) << t;
  // Rim point 3 (60 degrees): straight from the centre by 0.6 x size.
  const uint32_t p3 = lw(kPackets + 8 + 36 + 24);
  const double a = std::numbers::pi / 3;
  EXPECT_EQ(int16_t(p3), int16_t(std::round(int16_t(centre) + std::cos(a) * 0.6 * size * 0.75)));
  EXPECT_EQ(int16_t(p3 >> 16), int16_t(std::round(int16_t(centre >> 16) + std::sin(a) * 0.6 * size)));
  EXPECT_EQ(lw(kPackets + 8 + 36 + 12), 0x333F4Cu);  // 0x445566 x 3/4: 0x33, 0x3F, 0x4C
  EXPECT_EQ(ta_lamp_packet(kPackets + 8), 1u);
}

}  // namespace
