// The course renderers' polygons worked out by hand: packet layouts of
// every kind in both families, facing, depth and ordering-table index,
// depth cue, texture sets, links, the section renderer's steps around its
// lists and the object renderer's result. Identity rotation, translation
// (0, 0, H) and screen offset (160, 120): a vertex (x, y, 0) lands at
// (160 + x, 120 + y) with screen depth H = 256.
#include "course_poly_test.routines.h"
#include "game/common/maths/view_work.h"
#include "game/tamain/course/course_data.h"
#include "runtime/gte.h"
#include "tests/game/tamain/course_draw/course_draw_kit.h"

#include <map>
#include <sstream>
#include <string>

namespace {

using namespace cdk;

using CoursePolyTest = CourseDrawTest;

uint32_t xy(int x, int y) { return uint32_t(160 + x) | uint32_t(120 + y) << 16; }

// The record colours: the first with its kind's command, the others with a
// byte of their own that must not reach the packet.
constexpr uint32_t kColours[4] = {0x00112233, 0x00445566, 0x00778899, 0x00AABBCC};
constexpr uint32_t kOwnByte = 0x5A000000;
// Texture words: u,v with the palette, with the page, c's and d's u,v.
constexpr uint32_t kTex[3] = {0x7FC01410, 0x00152A0D, 0x46323C21};

// A record of kind 1..8 with words 0 and 1, the colours above and, for
// objects, the texture words.
Poly record(Family f, int kind, uint32_t w0, uint32_t w1) {
  const bool shaded = kind == 3 || kind == 4 || kind >= 7, textured = kind >= 5;
  const int corners = kind % 2 ? 3 : 4;
  Poly p{kind, {w0, w1, kColours[0] | command_of(kind) << 24}};
  if (f == Family::kObject && textured) p.words.insert(p.words.end(), kTex, kTex + 3);
  if (shaded)
    for (int c = 1; c < corners; ++c) p.words.push_back(kColours[c] | kOwnByte);
  return p;
}

// A scene of one polygon of kind 1..8 on the corners `at` (x, y; z = 0)
// with a descriptor 1 whose near set is kTex (sections).
Scene one(Family f, int kind, std::initializer_list<std::pair<int, int>> at,
          bool one_sided = false) {
  Scene s;
  s.family = f;
  for (auto [x, y] : at) s.verts.push_back({x, y, 0});
  s.textures = {{0, {0, 0, 0}, {0, 0, 0}}, {0, {kTex[0], kTex[1], kTex[2]}, {1, 2, 3}}};
  const bool quad = kind % 2 == 0;
  s.polys = {f == Family::kSection
                 ? record(f, kind, sec_w0(0, 1, 2, 0, one_sided), sec_w1(quad ? 3 : 0, 1))
                 : record(f, kind, obj_w0(0, 1, 2, false, one_sided), obj_w1(quad ? 3 : 0))};
  return s;
}

constexpr std::initializer_list<std::pair<int, int>> kTri = {{0, 0}, {20, 0}, {0, 20}};
constexpr std::initializer_list<std::pair<int, int>> kSquare = {{0, 0}, {20, 0}, {20, 20}, {0, 20}};

// The drawn packet of a one-polygon scene, its tag's length and its words.
std::vector<uint32_t> only_packet(const Table& t, uint32_t* entry = nullptr) {
  EXPECT_EQ(rk::count(t), 1u);
  if (t.empty()) return {};
  if (entry) *entry = t.begin()->first;
  return t.begin()->second.front().words;
}

TEST_F(CoursePolyTest, PacketsOfEveryKindInTheGpusWordOrder) {
  // Quads go out as a, b, d, c; C is a corner's colour with the first's
  // command byte, X its position, T the texture words (TD: d's u,v, the
  // high half of the third word).
  const std::map<int, std::string> layouts = {
      {1, "C0 XA XB XC"},
      {2, "C0 XA XB XD XC"},
      {3, "C0 XA C1 XB C2 XC"},
      {4, "C0 XA C1 XB C3 XD C2 XC"},
      {5, "C0 XA T0 XB T1 XC T2"},
      {6, "C0 XA T0 XB T1 XD TD XC T2"},
      {7, "C0 XA T0 C1 XB T1 C2 XC T2"},
      {8, "C0 XA T0 C1 XB T1 C3 XD TD C2 XC T2"},
  };
  const uint32_t pos[4] = {xy(0, 0), xy(20, 0), xy(20, 20), xy(0, 20)};
  for (Family f : {Family::kSection, Family::kObject}) {
    for (const auto& [kind, layout] : layouts) {
      SCOPED_TRACE(std::to_string(kind) + (f == Family::kSection ? " section" : " object"));
      Scene s = one(f, kind, kind % 2 ? kTri : kSquare);
      const uint32_t tri_c = xy(0, 20);
      std::vector<uint32_t> want;
      std::istringstream in(layout);
      for (std::string tok; in >> tok;) {
        const int i = tok[1] - '0';
        if (tok[0] == 'C') want.push_back(kColours[i] | command_of(kind) << 24);
        if (tok[0] == 'X') want.push_back(kind % 2 && tok[1] == 'C' ? tri_c : pos[tok[1] - 'A']);
        if (tok == "TD")
          want.push_back(kTex[2] >> 16);
        else if (tok[0] == 'T')
          want.push_back(kTex[i]);
      }
      plant(s);
      draw(s);
      EXPECT_EQ(only_packet(read_table()), want);
      EXPECT_EQ(lw(kPackets) >> 24, want.size());
      EXPECT_EQ(packet_end(s), kPackets + 4 + 4 * want.size());
    }
  }
}

TEST_F(CoursePolyTest, UvOfDLeavesTheHighHalfOfItsWord) {
  for (Family f : {Family::kSection, Family::kObject})
    for (auto [kind, at] : {std::pair{6, 28u}, std::pair{8, 36u}}) {
      Scene s = one(f, kind, kSquare);
      plant(s);
      sw(kPackets + at, 0xDEAD0000);
      draw(s);
      EXPECT_EQ(lw(kPackets + at), 0xDEAD0000 | kTex[2] >> 16) << kind;
    }
}

TEST_F(CoursePolyTest, OneSidedPolygonsFacingAway) {
  struct Case {
    int kind;
    std::initializer_list<std::pair<int, int>> at;
    bool one_sided, drawn;
  };
  const Case cases[] = {
      {1, {{0, 0}, {20, 0}, {0, 20}}, true, false},            // turned away
      {1, {{0, 0}, {20, 0}, {0, 20}}, false, true},            // two-sided
      {1, {{0, 0}, {0, 20}, {20, 0}}, true, true},             // facing
      {1, {{0, 0}, {10, 10}, {20, 20}}, true, true},           // NCLIP 0
      {2, {{0, 0}, {20, 0}, {20, 20}, {0, 20}}, true, false},  // both halves away
      {2, {{0, 0}, {20, 0}, {20, 20}, {0, 20}}, false, true},
      {2, {{0, 0}, {0, 20}, {20, 20}, {20, 0}}, true, true},  // facing
      {2, {{0, 0}, {20, 0}, {0, 20}, {20, 20}}, true, true},  // a bow-tie: one half each way
      {2, {{0, 0}, {0, 20}, {20, 0}, {20, 20}}, true, true},  // the other bow-tie
  };
  for (Family f : {Family::kSection, Family::kObject})
    for (const Case& c : cases) {
      Scene s = one(f, c.kind, c.at, c.one_sided);
      plant(s);
      draw(s);
      EXPECT_EQ(rk::count(read_table()), c.drawn ? 1u : 0u);
      EXPECT_EQ(packet_end(s), c.drawn ? kPackets + (c.kind == 1 ? 20 : 24) : kPackets);
    }
}

// A scene whose depth-cue factor is 4,096 (all the way to the red far
// colour) at table entry `marked` and 0 elsewhere.
void mark_cue(Scene& s, uint32_t marked) {
  s.far[0] = 0xFF0;
  s.cue[marked] = 4096;
}
constexpr uint32_t kRed = 0x000000FF;

TEST_F(CoursePolyTest, SectionDepthIsTheFarthestCornerCappedBeforeTheBias) {
  struct Case {
    int z[3], shift, bias;
    uint32_t depth;
  };
  const Case cases[] = {
      {{0, 0, 0}, 0, 0, 256},      // screen depth 256
      {{0, 100, 50}, 0, 2, 356},   // the farthest corner
      {{0, 100, 50}, 2, 1, 89},    // 356 >> 2
      {{0, 100, 50}, 33, 0, 178},  // the shift's low five bits
      {{5000, 0, 0}, 0, 3, 4095},  // 5,256 capped
  };
  for (const Case& c : cases) {
    Scene s = one(Family::kSection, 1, kTri);
    for (int i = 0; i < 3; ++i) s.verts[size_t(i)].z = c.z[i];
    s.view.shift = c.shift;
    s.polys[0].words[0] = sec_w0(0, 1, 2, c.bias);
    mark_cue(s, c.depth);
    plant(s);
    draw(s);
    uint32_t entry = 0;
    std::vector<uint32_t> p = only_packet(read_table(), &entry);
    EXPECT_EQ(entry, 16 + c.depth + 16 * uint32_t(c.bias)) << c.depth;  // from the table base + 64
    ASSERT_FALSE(p.empty());
    EXPECT_EQ(p[0], kRed | command_of(1) << 24) << "the factor of depth " << c.depth;
  }
}

TEST_F(CoursePolyTest, ObjectDepthIsTheNearestOrFarthestCornerScaled) {
  struct Case {
    int tz, z[3], shift;
    bool far;
    uint32_t depth;
  };
  const Case cases[] = {
      {256, {0, 100, 50}, 8, false, 8},                                         // 256 << 8 >> 13
      {256, {0, 100, 50}, 8, true, 11},                                         // 356 << 8 >> 13
      {65535, {0, 0, 0}, 9, false, 4095},                                       // 0x1FFFE00 >> 13
      {65535, {0, 0, 0}, 9, true, 4095},  {65535, {0, 0, 0}, 10, false, 4095},  // 0x3FFFC00: capped
      {256, {0, 0, 0}, 24, false, 4095},  // 2^32, beyond 32 bits: capped, not 0
      {256, {0, 0, 0}, 0, false, 0},
  };
  for (const Case& c : cases) {
    Scene s = one(Family::kObject, 1, kTri);
    s.view.tz = c.tz;
    for (int i = 0; i < 3; ++i) s.verts[size_t(i)].z = c.z[i];
    s.view.shift = c.shift;
    s.polys[0].words[0] = obj_w0(0, 1, 2, c.far);
    mark_cue(s, c.depth);
    plant(s);
    draw(s);
    uint32_t entry = 0;
    std::vector<uint32_t> p = only_packet(read_table(), &entry);
    EXPECT_EQ(entry, c.depth + (c.far ? 96 : 0)) << c.tz << " " << c.shift;
    ASSERT_FALSE(p.empty());
    EXPECT_EQ(p[0], kRed | command_of(1) << 24) << "the factor of depth " << c.depth;
  }
}

TEST_F(CoursePolyTest, NoCueKeepsTheColoursAndTheCode) {
  for (Family f : {Family::kSection, Family::kObject})
    for (bool flag : {false, true}) {
      Scene s = one(f, 3, kTri);
      std::fill(s.cue.begin(), s.cue.end(), 4096);
      s.far[0] = 0xFF0, s.far[1] = 0x800, s.far[2] = 0x100;
      s.polys[0].words[1] |= f == Family::kSection ? (flag ? 0x08000000u : 0) : (flag ? 0x400u : 0);
      plant(s);
      draw(s);
      const uint32_t code = command_of(3) << 24;
      std::vector<uint32_t> p = only_packet(read_table());
      ASSERT_EQ(p.size(), 6u);
      for (int c = 0; c < 3; ++c)
        EXPECT_EQ(p[size_t(2 * c)], (flag ? kColours[c] : 0x001080FF) | code);
    }
}

TEST_F(CoursePolyTest, DescriptorSetByTheArea) {
  // the triangle's doubled area is 400, the square's two halves 800
  struct Case {
    int kind;
    uint16_t threshold;
    bool near;
  };
  const Case cases[] = {{5, 0, true},   {5, 399, true},  {5, 400, false}, {5, 401, false},
                        {6, 799, true}, {6, 800, false}, {7, 0, true},    {8, 800, false}};
  for (const Case& c : cases) {
    Scene s = one(Family::kSection, c.kind, c.kind % 2 ? kTri : kSquare);
    s.textures[1].threshold = c.threshold;
    plant(s);
    draw(s);
    std::vector<uint32_t> p = only_packet(read_table());
    ASSERT_GE(p.size(), 3u);
    const size_t t0 = c.kind >= 7 ? 2 : 2;  // a's texture word follows a's position
    EXPECT_EQ(p[t0], c.near ? kTex[0] : 1u) << c.kind << " " << c.threshold;
  }
  // a polygon of no area takes the far set even below a threshold of 0
  Scene s = one(Family::kSection, 5, {{0, 0}, {10, 10}, {20, 20}});
  plant(s);
  draw(s);
  EXPECT_EQ(only_packet(read_table())[2], 1u);
}

TEST_F(CoursePolyTest, LinksKeepBothTopBytesAndDrawTheLastFirst) {
  for (Family f : {Family::kSection, Family::kObject}) {
    Scene s = one(f, 1, kTri);
    s.polys.push_back(s.polys[0]);
    s.polys[1].words[2] ^= 0x00010000;  // told apart by their colours
    plant(s);
    const uint32_t entry = kOt + 4 * (f == Family::kSection ? 16 + 256 : 0);
    const uint32_t old = 0x80150000;  // a packet already in the entry
    sw(old, 0x00FFFFFF);
    sw(entry, 0x5C000000 | (old & 0x00FFFFFF));
    draw(s);
    EXPECT_EQ(lw(entry), 0x5C000000u | ((kPackets + 20) & 0x00FFFFFF));  // the second
    EXPECT_EQ(lw(kPackets + 20), 4u << 24 | (kPackets & 0x00FFFFFF));    // then the first
    EXPECT_EQ(lw(kPackets), 4u << 24 | (old & 0x00FFFFFF));              // then the old list
  }
}

TEST_F(CoursePolyTest, SectionWithNoPolygonsDrawsItsBillboardsAndLamps) {
  for (int billboards : {0, 1}) {
    Scene s;
    s.verts = {{0, 0, 0}};
    s.textures = {{0, {0, 0, 0}, {0, 0, 0}}};
    if (billboards) s.billboards = {{0, 0, 0, 0, 20, 20, 0x2C808080}};
    s.lamps = 3;
    plant(s);
    draw(s);
    EXPECT_EQ(lw(kPw + kPwSecRecord), kRecords);  // the model's first record
    EXPECT_EQ(lw(kPw + kPwSecPacket), kPackets + 40u * uint32_t(billboards));
    EXPECT_EQ(lw(kPw + kPwSecSection), kSection);
    EXPECT_EQ(lw(kPw + kPwSecModel), kSection + kSecMesh);
    EXPECT_EQ(lw(kPw + kPwSecVertices), kPool);
    EXPECT_EQ(rk::count(read_table()), size_t(billboards));
    ASSERT_EQ(transform().calls().size(), size_t(1 + billboards));
    EXPECT_EQ(transform().calls().back()[0], kPw);
    EXPECT_EQ(transform().calls().back()[1], kSection);
    ASSERT_EQ(lamps().calls().size(), size_t(1 + billboards));
    EXPECT_EQ(lamps().calls().back()[0], kPw);
    EXPECT_EQ(lamps().calls().back()[1],
              kRecords + 16u * uint32_t(billboards));  // after the billboards
    EXPECT_EQ(lamps().calls().back()[2], 3u);
  }
}

TEST_F(CoursePolyTest, ListsRunOnFromRecordToRecordAndTheLampsGetTheBillboardsEnd) {
  Scene s = one(Family::kSection, 6, kSquare);
  s.polys.push_back(section_poly(1, sec_w0(0, 1, 2), 0));
  s.polys.push_back(section_poly(8, sec_w0(0, 1, 2), sec_w1(3, 1)));
  s.billboards = {{0, 0, 0, 1, 20, 20, 0x2C808080}, {5, 0, 0, 1, 20, 20, 0x2C808080}};
  s.lamps = 2;
  run_and_compare(s);
  const uint32_t end = kRecords + 12 + 12 + 24;  // kinds 1, 6 and 8
  EXPECT_EQ(lw(kPw + kPwSecRecord), end);
  ASSERT_EQ(lamps().calls().size(), 1u);
  EXPECT_EQ(lamps().calls()[0][1], end + 32);
  EXPECT_EQ(lamps().calls()[0][2], 2u);
}

TEST_F(CoursePolyTest, TransformSeesTheSectionAndItsPool) {
  Scene s = one(Family::kSection, 1, kTri);
  s.pass = 1;
  uint32_t seen_section = 0, seen_pool = 0;
  StandIn look(TA_SLOT(tamain_80026e78), [&](CPU*) {
    seen_section = lw(kPw + kPwSecSection);
    seen_pool = lw(kPw + kPwSecVertices);
    gte_ctc2(nullptr, GTE_TRZ, 256);
  });
  plant(s);
  draw(s);
  EXPECT_EQ(seen_section, kSection);
  EXPECT_EQ(seen_pool, kPool);
}

TEST_F(CoursePolyTest, TheMirrorPassDrawsTheSecondModel) {
  for (int pass : {0, 1}) {
    Scene s = one(Family::kSection, 2, kSquare);
    s.pass = pass;
    Table t = run_and_compare(s);
    EXPECT_EQ(rk::count(t), 1u);
    EXPECT_EQ(lw(kPw + kPwSecModel), pass ? kMirrorModel : kSection + kSecMesh);
  }
}

TEST_F(CoursePolyTest, ObjectRendererGivesTheModelOfTheViewRecord) {
  Scene s = one(Family::kObject, 1, kTri);
  s.polys.push_back(object_poly(2, obj_w0(0, 1, 2), obj_w1(0)));
  // Nothing drawn: v0 is a1 whatever +912 holds.
  Scene empty = s;
  empty.polys.clear();
  plant(empty);
  sw(kPw + kPwObjModel, 0x8010CA00);
  EXPECT_EQ(draw(empty).v0, kObjectModel);
  EXPECT_EQ(lw(kPw + kPwObjPacket), kPackets);
  EXPECT_EQ(lw(kPw + kPwObjRecord), kRecords);
  // After a list the counts come through +912: a model there with no quads
  // stops the second list.
  plant(s);
  sw(kPw + kPwObjModel, 0x8010CA00);
  for (uint32_t a = 0; a < 88; a += 4) sw(0x8010CA00 + a, 0);
  EXPECT_EQ(draw(s).v0, 0x8010CA00u);
  EXPECT_EQ(rk::count(read_table()), 1u);
  EXPECT_EQ(lw(kPw + kPwObjRecord), kRecords + 12);
  EXPECT_EQ(lw(kPw + kPwObjPacket), kPackets + 20);
}

TEST_F(CoursePolyTest, ObjectTextureWordsGoToTheirPlaces) {
  Scene s = one(Family::kObject, 6, kSquare);
  plant(s);
  draw(s);
  EXPECT_EQ(lw(kPackets + 12), kTex[0]);
  EXPECT_EQ(lw(kPackets + 20), kTex[1]);
  EXPECT_EQ(lhu(kPackets + 28), kTex[2] >> 16);  // d's u,v
  EXPECT_EQ(lw(kPackets + 36), kTex[2]);         // c's u,v in the low half
}

TEST_F(CoursePolyTest, EquivalentSectionAndObjectRecordsGiveEqualPackets) {
  // corners at screen depths 256, 306 and 356
  for (int kind = 1; kind <= 8; ++kind) {
    SCOPED_TRACE(kind);
    Scene sec = one(Family::kSection, kind, kind % 2 ? kTri : kSquare);
    for (size_t i = 0; i < sec.verts.size(); ++i) sec.verts[i].z = 50 * int(i);
    Scene obj = sec;
    obj.family = Family::kObject;
    obj.view.shift = 13;
    const int d = kind % 2 ? 0 : 3;
    sec.polys = {record(Family::kSection, kind, sec_w0(0, 1, 2, 2), sec_w1(d, 1))};
    obj.polys = {record(Family::kObject, kind, obj_w0(0, 1, 2, true), obj_w1(d))};
    plant(sec);
    draw(sec);
    Table ts = read_table();
    plant(obj);
    draw(obj);
    Table to = read_table();
    const uint32_t far = kind % 2 ? 356 : 406;
    ASSERT_EQ(ts.count(16 + far + 32), 1u);  // the farthest, 16 entries per bias step
    ASSERT_EQ(to.count(far + 96), 1u);       // the farthest (far-sorted), 96 further
    EXPECT_EQ(ts[16 + far + 32][0].words, to[far + 96][0].words);
  }
}

}  // namespace
