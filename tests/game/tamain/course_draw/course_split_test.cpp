// The subdivision of large textured course polygons worked out by hand:
// the area thresholds of the polygons and of their pieces, the level limit,
// the fillers and the order of a chain, its link, the midpoints' rounding,
// which packet positions carry the geometry correction's precise records,
// and where the renderers park their loops. Identity rotation, translation
// (0, 0, 256) and projection distance 256: a vertex (x, y, 0) lands at
// (160 + x, 120 + y), so screen areas are the model's.
#include "course_split_test.routines.h"
#include "game/common/maths/view_work.h"
#include "runtime/pgxp.h"
#include "tests/game/tamain/course_draw/course_draw_kit.h"

#include <string>

namespace {

using namespace cdk;

using CourseSplitTest = CourseDrawTest;

uint32_t xy(int x, int y) { return uint32_t(160 + x) | uint32_t(120 + y) << 16; }

// Texture words whose u,v are each corner's position, (0, 0) .. (72, 64).
uint32_t uv(int u, int v) { return uint32_t(u) | uint32_t(v) << 8; }
constexpr uint32_t kPalette = 0x7FC0, kPage = 0x0015;

// One textured triangle (kind 5) or quad (kind 6) of either family on the
// corners `at`, its u,v its corners' coordinates.
Scene textured(Family f, std::vector<std::pair<int, int>> at) {
  Scene s;
  s.family = f;
  for (auto [x, y] : at) s.verts.push_back({x, y, 0});
  const bool quad = at.size() == 4;
  auto t = [&](size_t i) { return uv(at[i].first & 0xFF, at[i].second & 0xFF); };
  const uint32_t tex[3] = {t(0) | kPalette << 16, t(1) | kPage << 16,
                           t(2) | (quad ? t(3) << 16 : 0)};
  s.textures = {{0, {tex[0], tex[1], tex[2]}, {0, 0, 0}}};
  if (f == Family::kSection) {
    s.polys = {section_poly(quad ? 6 : 5, sec_w0(0, 1, 2), sec_w1(quad ? 3 : 0))};
  } else {
    s.polys = {object_poly(quad ? 6 : 5, obj_w0(0, 1, 2), obj_w1(quad ? 3 : 0))};
    for (int i = 0; i < 3; ++i) s.polys[0].words[size_t(3 + i)] = tex[i];
  }
  return s;
}

// The chain of the scene's one entry, in drawing order.
std::vector<Packet> chain(const Table& t) {
  EXPECT_EQ(t.size(), 1u);
  return t.empty() ? std::vector<Packet>{} : t.begin()->second;
}

// Twice the signed screen area of a triangle packet's three positions.
int32_t packet_area(const Packet& p) {
  auto x = [&](int i) { return int32_t(int16_t(p.words[size_t(1 + 2 * i)])); };
  auto y = [&](int i) { return int32_t(int16_t(p.words[size_t(1 + 2 * i)] >> 16)); };
  return (x(1) - x(0)) * (y(2) - y(0)) - (x(2) - x(0)) * (y(1) - y(0));
}

TEST_F(CourseSplitTest, PolygonThresholds) {
  struct Case {
    std::vector<std::pair<int, int>> at;
    const char* what;
    size_t packets, words;
  };
  const Case cases[] = {
      {{{0, 0}, {17, 0}, {0, 47}}, "triangle of 799: one packet", 1, 7},
      {{{0, 0}, {20, 0}, {0, 40}}, "triangle of 800: four pieces", 4, 7},
      {{{0, 0}, {30, 0}, {29, 30}, {0, 23}}, "quad of 900 + 667: one packet", 1, 9},
      {{{0, 0}, {28, 0}, {28, 28}, {0, 28}}, "quad of 1,568: six packets", 6, 9},
      {{{0, 0}, {45, 0}, {30, 45}, {0, 37}}, "quad of 2,025 + 1,110: six packets", 6, 9},
      {{{0, 0}, {56, 0}, {56, 28}, {0, 28}}, "quad of 3,136: four quarters of 784", 4, 9},
  };
  for (Family f : {Family::kSection, Family::kObject})
    for (const Case& c : cases) {
      SCOPED_TRACE(c.what);
      Scene s = textured(f, c.at);
      std::vector<Packet> got = chain(run_and_compare(s));
      ASSERT_EQ(got.size(), c.packets);
      for (const Packet& p : got) EXPECT_EQ(p.words.size(), c.words);
      EXPECT_EQ(packet_end(s), kPackets + (4 + 4 * c.words) * c.packets);
    }
}

TEST_F(CourseSplitTest, PieceThresholds) {
  struct Case {
    std::vector<std::pair<int, int>> at;
    const char* what;
    size_t packets;
  };
  const Case cases[] = {
      {{{0, 0}, {70, 8}, {2, 66}}, "triangle pieces of 1,151: written", 4},
      {{{0, 0}, {72, 0}, {0, 64}}, "triangle pieces of 1,152: split again", 16},
      {{{0, 0}, {84, 8}, {48, 86}, {56, 14}}, "quad pieces of 699, 829, 2,047, 519: written", 4},
      {{{0, 0}, {64, 0}, {64, 64}, {0, 64}}, "quad pieces of 2,048: split again", 16},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Scene s = textured(Family::kObject, c.at);
    EXPECT_EQ(chain(run_and_compare(s)).size(), c.packets);
  }
}

TEST_F(CourseSplitTest, PiecesOfTheFifthLevelAreWrittenWhateverTheirSize) {
  // Corner a near the eye (screen depth 130, magnified almost twice), b and
  // c far off (4,096, a sixteenth): the pieces at a shrink far more slowly
  // on screen than in the model, and at the fifth level the one at a still
  // spans about 62 x 62 pixels.
  Scene s = textured(Family::kObject, {{0, 0}, {2000, 0}, {0, 2000}});
  s.verts[0].z = 130 - 256;
  s.verts[1].z = s.verts[2].z = 4096 - 256;
  std::vector<Packet> got = chain(run_and_compare(s));
  int32_t largest = 0;
  for (const Packet& p : got) largest = std::max(largest, std::abs(packet_area(p)));
  EXPECT_GE(largest, 1152);  // only a fifth-level piece is written so large
}

TEST_F(CourseSplitTest, DeepestPolygonsOfTheBenchmark) {
  // Side 2,000 at depth 256: the screen positions saturate at the GTE's
  // limits, and the pieces are split to the last level.
  for (Family f : {Family::kSection, Family::kObject})
    for (bool quad : {false, true}) {
      SCOPED_TRACE(quad ? "quad" : "triangle");
      std::vector<std::pair<int, int>> at = {{-1000, -1000}, {1000, -1000}, {1000, 1000}};
      if (quad) at.push_back({-1000, 1000});
      if (!quad) at[2] = {-1000, 1000};
      Scene s = textured(f, at);
      EXPECT_EQ(chain(run_and_compare(s)).size(), quad ? 3766u : 5091u);
    }
}

TEST_F(CourseSplitTest, FillerOfNoAreaLeavesItsSlotToTheNextPiece) {
  // Of the three split edges only b-c's midpoint (30, 20) leaves its edge
  // (x / 61 + y / 40 < 1): one filler, then the centre piece and the pieces
  // at c, b and a, each 32 bytes after the one before.
  for (Family f : {Family::kSection, Family::kObject}) {
    Scene s = textured(f, {{0, 0}, {61, 0}, {0, 40}});
    std::vector<Packet> got = chain(run_and_compare(s));
    ASSERT_EQ(got.size(), 5u);
    const uint32_t col = 0x00102030 | command_of(5) << 24;
    auto piece = [&](int x0, int y0, int x1, int y1, int x2, int y2) {
      return std::vector<uint32_t>{
          col,        xy(x0, y0), uv(x0, y0) | kPalette << 16, xy(x1, y1), uv(x1, y1) | kPage << 16,
          xy(x2, y2), uv(x2, y2)};
    };
    const std::vector<uint32_t> want[5] = {
        piece(0, 40, 30, 20, 61, 0),  // filler c, M1, b
        piece(30, 20, 30, 0, 0, 20),  // M1, M0, M2
        piece(0, 20, 0, 40, 30, 20),  // M2, c, M1
        piece(30, 20, 61, 0, 30, 0),  // M1, b, M0
        piece(30, 0, 0, 0, 0, 20),    // M0, a, M2
    };
    for (size_t i = 0; i < 5; ++i) {
      got[i].words[6] &= 0xFFFF;  // the high half of the last u,v is not the piece's
      EXPECT_EQ(got[i].words, want[i]) << i;
      EXPECT_EQ(lw(kPackets + 32 * uint32_t(i)) >> 24, 7u);
    }
    for (uint32_t i = 0; i < 4; ++i)
      EXPECT_EQ(lw(kPackets + 32 * i) & 0x00FFFFFF, (kPackets + 32 * (i + 1)) & 0x00FFFFFF);
  }
}

TEST_F(CourseSplitTest, DeeperLevelsTakeThePlaceOfTheirPiece) {
  // 72 x 64: every level-0 piece (1,152) is split again into four of 288.
  Scene s = textured(Family::kSection, {{0, 0}, {72, 0}, {0, 64}});
  std::vector<Packet> got = chain(run_and_compare(s));
  ASSERT_EQ(got.size(), 16u);
  auto at = [&](const Packet& p, int i) { return p.words[size_t(1 + 2 * i)]; };
  // The centre piece's own pieces first: its corners are (M0, M1, M2) =
  // (36, 0), (36, 32), (0, 32), whose centre piece is (18, 32), (36, 16), (18, 16).
  EXPECT_EQ(at(got[0], 0), xy(18, 32));
  EXPECT_EQ(at(got[0], 1), xy(36, 16));
  EXPECT_EQ(at(got[0], 2), xy(18, 16));
  // ... then its piece at M2: (18, 16), (0, 32), (18, 32).
  EXPECT_EQ(at(got[1], 0), xy(18, 16));
  EXPECT_EQ(at(got[1], 1), xy(0, 32));
  // Then the level-0 piece at c, (M2, c, M1), split with the corners
  // (c, M2, M1) = (0, 64), (0, 32), (36, 32): its centre piece is
  // (18, 32), (0, 48), (18, 48).
  EXPECT_EQ(at(got[4], 0), xy(18, 32));
  EXPECT_EQ(at(got[4], 1), xy(0, 48));
  EXPECT_EQ(at(got[4], 2), xy(18, 48));
  // The last split was of level 0's last piece: level 0 resumes after it at -1.
  EXPECT_EQ(lbu(kPw + kPwSplitPiece), 0xFFu);
}

TEST_F(CourseSplitTest, ChainGoesInFrontOfTheEntrysList) {
  for (bool quad : {false, true}) {
    Scene s = quad ? textured(Family::kObject, {{0, 0}, {28, 0}, {28, 28}, {0, 28}})
                   : textured(Family::kObject, {{0, 0}, {20, 0}, {0, 40}});
    plant(s);
    const uint32_t entry = kOt + 4 * 0, old = 0x80150000;
    sw(old, 0x00FFFFFF);
    sw(entry, 0xA7000000 | (old & 0x00FFFFFF));
    draw(s);
    const uint32_t bytes = quad ? 40 : 32, n = quad ? 6 : 4;
    EXPECT_EQ(lw(entry), 0xA7000000 | (kPackets & 0x00FFFFFF));
    const uint32_t last = kPackets + bytes * (n - 1);
    EXPECT_EQ(lw(last), (bytes / 4 - 1) << 24 | (old & 0x00FFFFFF));
    EXPECT_EQ(packet_end(s), kPackets + bytes * n);
  }
}

TEST_F(CourseSplitTest, MidpointsRoundDown) {
  // a = (-3, 0), b = (0, 60): M0's x is (-3 + 0) >> 1 = -2, not -1; the
  // texels 255 and 0 give 127
  Scene s = textured(Family::kObject, {{-3, 0}, {0, 60}, {40, 0}});
  s.polys[0].words[3] = 255 | kPalette << 16;
  run_and_compare(s);
  const uint32_t m0 = kPw + kPwSplitTriNew;
  EXPECT_EQ(int16_t(lhu(m0 + kSpX)), -2);
  EXPECT_EQ(int16_t(lhu(m0 + kSpY)), 30);
  EXPECT_EQ(lbu(m0 + kSpU), 127u);
}

// Whether the position word at `at` carries its precise record there.
bool precise_at(uint32_t at) {
  PgxpVert v;
  return pgxp_addr_lookup(at, lw(at), &v);
}

TEST_F(CourseSplitTest, PositionsComeFromTheGteBarTheNamedCopies) {
  // Every packet of every kind: each position stored from the GTE.
  const std::vector<uint32_t> fields[8] = {{8, 12, 16},     {8, 12, 16, 20}, {8, 16, 24},
                                           {8, 16, 24, 32}, {8, 16, 24},     {8, 16, 24, 32},
                                           {8, 20, 32},     {8, 20, 32, 44}};
  for (Family f : {Family::kSection, Family::kObject})
    for (int kind = 1; kind <= 8; ++kind) {
      Scene s = textured(
          f, kind % 2 ? std::vector<std::pair<int, int>>{{0, 0}, {20, 0}, {0, 20}}
                      : std::vector<std::pair<int, int>>{{0, 0}, {20, 0}, {20, 20}, {0, 20}});
      s.verts[1].z = 30;  // not all exact
      s.polys[0].kind = kind;
      s.polys[0].words.resize(9, 0x5A000000);
      plant(s);
      draw(s);
      for (uint32_t at : fields[kind - 1])
        EXPECT_TRUE(precise_at(kPackets + at)) << kind << " +" << at;
    }
  // Triangle pieces and fillers: all three positions.
  Scene tri = textured(Family::kObject, {{0, 0}, {61, 0}, {0, 40}});
  plant(tri);
  draw(tri);
  for (uint32_t p = kPackets; p < packet_end(tri); p += 32)
    for (uint32_t at : {8u, 16u, 24u}) EXPECT_TRUE(precise_at(p + at)) << std::hex << p + at;
  // The six packets: the corners copied as the point records hold them.
  Scene six = textured(Family::kSection, {{0, 0}, {28, 0}, {28, 28}, {0, 28}});
  plant(six);
  draw(six);
  const bool corner[6][4] = {{1, 0, 1, 0}, {1, 0, 0, 0}, {1, 0, 1, 0},
                             {1, 0, 1, 0}, {1, 0, 0, 0}, {1, 0, 1, 0}};
  for (uint32_t i = 0; i < 6; ++i)
    for (uint32_t k = 0; k < 4; ++k)
      EXPECT_EQ(precise_at(kPackets + 40 * i + 8 + 8 * k), !corner[i][k]) << i << " " << k;
  // Recursive quad pieces: the first position copied, the others stored.
  // (The first piece's slot held the fillers of no area, the last of which
  // stored its first position, the same word, there: the record stands.)
  Scene quad = textured(Family::kObject, {{0, 0}, {56, 0}, {56, 28}, {0, 28}});
  plant(quad);
  draw(quad);
  ASSERT_EQ(packet_end(quad), kPackets + 160);
  for (uint32_t p = kPackets; p < packet_end(quad); p += 40) {
    if (p > kPackets) {
      EXPECT_FALSE(precise_at(p + 8));
    }
    for (uint32_t at : {16u, 24u, 32u}) EXPECT_TRUE(precise_at(p + at)) << std::hex << p + at;
  }
}

TEST_F(CourseSplitTest, RenderersParkTheirLoopsWhereTheGameDoes) {
  // A subdivided polygon, then a small one on corners 4, 5, 6 (and 7).
  for (Family f : {Family::kSection, Family::kObject})
    for (bool quad : {false, true}) {
      Scene s = quad ? textured(f, {{0, 0}, {28, 0}, {28, 28}, {0, 28}})
                     : textured(f, {{0, 0}, {20, 0}, {0, 40}});
      for (int i = 0; i < 4; ++i) s.verts.push_back({i, i * i, 0});
      Poly next = s.polys[0];
      next.words[0] = f == Family::kSection ? sec_w0(4, 5, 6) : obj_w0(4, 5, 6);
      next.words[1] = f == Family::kSection ? sec_w1(7) : obj_w1(7);
      s.polys.push_back(next);
      run_and_compare(s);
      if (f == Family::kObject) {
        EXPECT_EQ(lw(kPw + kPwObjNextWord), next.words[0]);
        if (!quad) {
          EXPECT_EQ(lw(kPw + kPwObjLeft), 1u);
        }
      } else if (quad) {
        EXPECT_EQ(lw(kPw + kPwSecNextWord), next.words[0]);
        EXPECT_EQ(lw(kPw + kPwSecNextCorners), kPool + 8 * 4);
      } else {
        for (uint32_t i = 0; i < 3; ++i)
          EXPECT_EQ(lw(kPw + kPwSecNextCorners + 4 * i), kPool + 8 * (4 + i));
        EXPECT_EQ(lw(kPw + kPwSecLeft), 1u);
      }
    }
}

}  // namespace
