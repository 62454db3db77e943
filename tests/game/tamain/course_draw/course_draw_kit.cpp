// The course renderers' test scene and their independent packet model (see
// the header).
#include "tests/game/tamain/course_draw/course_draw_kit.h"

#include "course_draw_kit.routines.h"
#include "game/common/view_work.h"
#include "game/tamain/course/course_data.h"
#include "runtime/gte.h"
#include "runtime/pgxp.h"

#include <algorithm>
#include <string>

namespace cdk {

namespace {

constexpr int kCorners[9] = {0, 3, 4, 3, 4, 3, 4, 3, 4};
constexpr uint32_t kSecBytes[9] = {0, 12, 12, 20, 24, 12, 12, 20, 24};
constexpr uint32_t kObjBytes[9] = {0, 12, 12, 20, 24, 24, 24, 32, 36};
constexpr uint32_t kCommands[9] = {0, 0x20, 0x28, 0x30, 0x38, 0x24, 0x2C, 0x34, 0x3C};

bool shaded(int kind) { return kind == 3 || kind == 4 || kind == 7 || kind == 8; }
bool textured(int kind) { return kind >= 5; }

// The scene the transform stand-in loads.
View g_view;

void load_transform() {
  const uint32_t rot[5] = {4096, 0, 4096, 0, 4096};
  for (int i = 0; i < 5; ++i) gte_ctc2(nullptr, GTE_RT + i, rot[i]);
  gte_ctc2(nullptr, GTE_TRX, 0);
  gte_ctc2(nullptr, GTE_TRY, 0);
  gte_ctc2(nullptr, GTE_TRZ, uint32_t(g_view.tz));
  sh(kPw + kPwDepthShift, uint32_t(g_view.shift));
}

uint32_t colour(int n) { return 0x00102030u + 0x00070503u * uint32_t(n); }

Poly make(int kind, uint32_t w0, uint32_t w1, bool object) {
  Poly p{kind, {w0, w1, colour(0) | kCommands[kind] << 24}};
  auto more_colours = [&] {
    for (int n = 1; n < kCorners[kind]; ++n) p.words.push_back(colour(n) | 0x5A000000u);
  };
  if (!object || !textured(kind)) {
    if (shaded(kind)) more_colours();
  } else {
    p.words.push_back(0x7FC00000u | 10u | 20u << 8);  // u,v of a, palette
    p.words.push_back(0x00150000u | 13u | 40u << 8);  // u,v of b, page
    p.words.push_back(33u | 60u << 8 |
                      (kCorners[kind] == 4 ? (50u | 70u << 8) << 16 : 0xBEEF0000u));
    if (shaded(kind)) more_colours();
  }
  return p;
}

uint32_t mag(int32_t v) { return v < 0 ? uint32_t(-int64_t(v)) : uint32_t(v); }

Packet packet(std::vector<uint32_t> words, std::vector<uint32_t> half = {}) {
  Packet p;
  p.words = std::move(words);
  p.mask.assign(p.words.size(), 0xFFFFFFFFu);
  for (uint32_t i : half) p.mask[i] = 0xFFFF;
  return p;
}

void link_unit(Table& t, uint32_t entry, const std::vector<Packet>& unit) {
  auto& list = t[entry];
  list.insert(list.begin(), unit.begin(), unit.end());
}

V3 vertex(const Scene& s, uint32_t i) { return i < s.verts.size() ? s.verts[i] : V3{0, 0, 0}; }
Descriptor descriptor(const Scene& s, int32_t i) {
  return i >= 0 && size_t(i) < s.textures.size() ? s.textures[size_t(i)] : Descriptor{};
}

rk::SplitCorner split_corner(V3 p, uint32_t uv) {
  return {p.x, p.y, p.z, int(uv & 0xFF), int((uv >> 8) & 0xFF)};
}

// A mid-sized quad split once: six quad packets over the four quarters,
// each with a filler along one edge.
std::vector<Packet> six_packets(const View& v, uint32_t col, uint32_t palette, uint32_t page,
                                const rk::SplitCorner* c) {
  auto mid = [](const rk::SplitCorner& p, const rk::SplitCorner& q) {
    return rk::SplitCorner{(p.x + q.x) >> 1, (p.y + q.y) >> 1, (p.z + q.z) >> 1, (p.u + q.u) >> 1,
                           (p.v + q.v) >> 1};
  };
  const rk::SplitCorner &A = c[0], &B = c[1], &C = c[2], &D = c[3];
  rk::SplitCorner ctr{(A.x + B.x + C.x + D.x) >> 2, (A.y + B.y + C.y + D.y) >> 2,
                      (A.z + B.z + C.z + D.z) >> 2, (A.u + B.u + C.u + D.u) >> 2,
                      (A.v + B.v + C.v + D.v) >> 2};
  rk::SplitCorner mAB = mid(A, B), mBC = mid(B, C), mCD = mid(C, D), mDA = mid(D, A);
  const rk::SplitCorner* fields[6][4] = {{&B, &mAB, &A, &mDA},   {&B, &mAB, &ctr, &mDA},
                                         {&C, &mBC, &B, &ctr},   {&D, &mCD, &C, &mBC},
                                         {&D, &mCD, &ctr, &mBC}, {&A, &mDA, &D, &ctr}};
  std::vector<Packet> out;
  for (auto& f : fields) {
    std::vector<uint32_t> w = {col};
    for (int i = 0; i < 4; ++i) {
      w.push_back(rk::xy(rk::project(v, {f[i]->x, f[i]->y, f[i]->z})));
      uint32_t uv = uint32_t(f[i]->u) | uint32_t(f[i]->v) << 8;
      w.push_back(i == 0 ? uv | palette << 16 : i == 1 ? uv | page << 16 : uv);
    }
    out.push_back(packet(w, {6, 8}));
  }
  return out;
}

void polygon(const Scene& s, const Poly& p, Table& t) {
  const bool sec = s.family == Family::kSection;
  const View& v = s.view;
  const uint32_t* w = p.words.data();
  const int n = kCorners[p.kind];
  const uint32_t bits = sec ? 9 : 10, mask = sec ? 0x1FF : 0x3FF;
  const uint32_t idx[4] = {w[0] & mask, (w[0] >> bits) & mask, (w[0] >> 2 * bits) & mask,
                           w[1] & mask};
  V3 P[4];
  rk::Screen S[4];
  for (int c = 0; c < n; ++c) P[c] = vertex(s, idx[c]), S[c] = rk::project(v, P[c]);
  const bool one_sided = w[0] & 0x80000000u;
  uint32_t area;
  auto nclip = [&](int i, int j, int k) { return rk::gte_nclip(v, P[i], P[j], P[k]); };
  if (n == 3) {
    int32_t N = sec ? nclip(1, 0, 2) : nclip(2, 1, 0);
    if (one_sided && N < 0) return;
    area = mag(N);
  } else {
    int32_t n1 = nclip(1, 2, 0), n2 = nclip(2, 0, 3);
    if (one_sided && n1 > 0 && n2 < 0) return;
    area = mag(n1) + mag(n2);
  }
  uint32_t zmax = 0, zmin = 0xFFFFFFFF;
  for (int c = 0; c < n; ++c) zmax = std::max(zmax, S[c].z), zmin = std::min(zmin, S[c].z);
  uint32_t depth, entry;
  bool no_cue;
  if (sec) {
    depth = std::min(4095u, zmax >> (v.shift & 31));
    entry = 16 + depth + 16 * ((w[0] >> 27) & 3);
    no_cue = w[1] & 0x08000000u;
  } else {
    const bool far = w[0] & 0x40000000u;
    const uint64_t scaled = uint64_t(far ? zmax : zmin) << (v.shift & 31);
    depth = scaled > 0x1FFFFFF ? 4095 : uint32_t(scaled >> 13);
    entry = depth + (far ? 96 : 0);
    no_cue = w[1] & 0x400u;
  }
  const int32_t factor = no_cue ? 0 : int16_t(s.cue[depth]);
  // The record's colours by corner, depth-cued with the first one's code.
  uint32_t col[4];
  const uint32_t code = w[2] >> 24;
  for (int c = 0; c < 4; ++c) {
    uint32_t word = w[2];
    if (shaded(p.kind) && c > 0 && c < n) word = w[(sec || !textured(p.kind) ? 2 : 5) + c];
    col[c] = cue_colour(word, code, factor, s.far);
  }
  uint32_t tex[3] = {0, 0, 0};
  if (textured(p.kind)) {
    if (sec) {
      Descriptor d = descriptor(s, int32_t((w[1] >> 9) & 0x3FFF));
      const uint32_t* set = d.threshold < area ? d.near : d.far;
      std::copy(set, set + 3, tex);
    } else {
      std::copy(w + 3, w + 6, tex);
    }
  }
  if (p.kind == 5 || p.kind == 6) {
    const uint32_t uvs[4] = {tex[0], tex[1], tex[2], tex[2] >> 16};
    rk::SplitCorner sc[4];
    for (int c = 0; c < n; ++c) sc[c] = split_corner(P[c], uvs[c]);
    if (n == 3 && area >= 800) {
      link_unit(t, entry,
                rk::split_model(v, false, col[0], tex[0] >> 16, tex[1] >> 16, sc, 3, true));
      return;
    }
    if (n == 4 && area >= 1568) {
      link_unit(t, entry,
                area < 3136
                    ? six_packets(v, col[0], tex[0] >> 16, tex[1] >> 16, sc)
                    : rk::split_model(v, false, col[0], tex[0] >> 16, tex[1] >> 16, sc, 4, true));
      return;
    }
  }
  // The base packet: quads as a, b, d, c.
  std::vector<uint32_t> words;
  std::vector<uint32_t> half;
  for (int pos = 0; pos < n; ++pos) {
    const int c = n == 4 ? (pos == 2 ? 3 : pos == 3 ? 2 : pos) : pos;
    if (pos == 0 || shaded(p.kind)) words.push_back(col[c]);
    words.push_back(rk::xy(S[c]));
    if (textured(p.kind)) {
      if (c == 3) half.push_back(uint32_t(words.size()));
      words.push_back(c < 3 ? tex[c] : tex[2] >> 16);
    }
  }
  link_unit(t, entry, {packet(words, half)});
}

void billboard(const Scene& s, const Billboard& b, Table& t) {
  const View& v = s.view;
  const int32_t dx =
      int32_t(std::clamp<int64_t>((int64_t(b.width) * s.half_cos) >> 12, -32768, 32767));
  const int32_t dz =
      int32_t(std::clamp<int64_t>((int64_t(b.width) * s.half_sin) >> 12, -32768, 32767));
  auto s16 = [](int32_t x) { return int(int16_t(x)); };
  const V3 P[4] = {{s16(b.x - dx), s16(b.z + dz), s16(b.y + b.height)},
                   {s16(b.x + dx), s16(b.z - dz), s16(b.y + b.height)},
                   {s16(b.x - dx), s16(b.z + dz), s16(b.y)},
                   {s16(b.x + dx), s16(b.z - dz), s16(b.y)}};
  rk::Screen S[4];
  uint32_t zsum = 0;
  bool all_left = true, all_above = true;
  for (int c = 0; c < 4; ++c) {
    S[c] = rk::project(v, P[c]);
    if (S[c].error) return;
    zsum += S[c].z;
    all_left &= S[c].x < 0;
    all_above &= S[c].y < 0;
  }
  if (all_left || all_above) return;
  const uint32_t depth = std::min(4095u, (zsum >> 2) >> (v.shift & 31));
  const Descriptor d = descriptor(s, int16_t(b.texture));
  const uint32_t col = cue_colour(b.colour, b.colour >> 24, int16_t(s.cue[depth]), s.far);
  link_unit(t, 16 + depth,
            {packet({col, rk::xy(S[0]), d.near[0], rk::xy(S[1]), d.near[1], rk::xy(S[2]), d.near[2],
                     rk::xy(S[3]), d.near[2] >> 16},
                    {8})});
}

}  // namespace

uint32_t sec_w0(int a, int b, int c, int bias, bool one_sided) {
  return uint32_t(a) | uint32_t(b) << 9 | uint32_t(c) << 18 | uint32_t(bias) << 27 |
         (one_sided ? 0x80000000u : 0);
}
uint32_t sec_w1(int d, int texture, bool no_cue) {
  return uint32_t(d) | uint32_t(texture) << 9 | (no_cue ? 0x08000000u : 0);
}
uint32_t obj_w0(int a, int b, int c, bool far, bool one_sided) {
  return uint32_t(a) | uint32_t(b) << 10 | uint32_t(c) << 20 | (far ? 0x40000000u : 0) |
         (one_sided ? 0x80000000u : 0);
}
uint32_t obj_w1(int d, bool no_fog) { return uint32_t(d) | (no_fog ? 0x400u : 0); }
Poly section_poly(int kind, uint32_t w0, uint32_t w1) { return make(kind, w0, w1, false); }
Poly object_poly(int kind, uint32_t w0, uint32_t w1) { return make(kind, w0, w1, true); }
uint32_t command_of(int kind) { return kCommands[kind]; }

uint32_t cue_colour(uint32_t colour, uint32_t code, int32_t factor, const int* far) {
  uint32_t out = code << 24;
  for (int i = 0; i < 3; ++i) {
    const int64_t base = int64_t((colour >> (8 * i)) & 0xFF) << 16;
    const int64_t towards =
        std::clamp<int64_t>(((int64_t(far[i]) << 12) - base) >> 12, -32768, 32767);
    const int64_t c = std::clamp<int64_t>(((base + factor * towards) >> 12) >> 4, 0, 255);
    out |= uint32_t(c) << (8 * i);
  }
  return out;
}

void plant(const Scene& s) {
  const bool sec = s.family == Family::kSection;
  g_view = s.view;
  pgxp_reset();  // no precise position of an earlier scene answers for this one's
  pgxp_set_ws_active(false);
  for (uint32_t k = 0; k < kOtEntries; ++k) sw(kOt + 4 * k, kEnd);
  const std::vector<uint8_t> zeros(kPacketsEnd - kTextures, 0);
  put_bytes(kTextures, zeros.data(), zeros.size());  // the descriptors and the packets
  for (uint32_t a = kPool; a < kPool + 8 * 1024; a += 4) sw(a, 0);
  for (size_t i = 0; i < s.verts.size() && i < 1024; ++i)
    put_s16(kPool + 8 * uint32_t(i), {s.verts[i].x, s.verts[i].y, s.verts[i].z, 0});
  for (uint32_t a = kSection; a < kObjectModel + 0x100; a += 4) sw(a, 0);

  uint32_t at = kRecords;
  uint16_t counts[8] = {};
  for (int k = 1; k <= 8; ++k)
    for (const Poly& p : s.polys) {
      if (p.kind != k) continue;
      const uint32_t bytes = sec ? kSecBytes[k] : kObjBytes[k];
      for (uint32_t i = 0; i < bytes / 4; ++i) sw(at + 4 * i, i < p.words.size() ? p.words[i] : 0);
      at += bytes;
      ++counts[k - 1];
    }
  for (const Billboard& b : s.billboards) {
    put_s16(at, {b.x, b.z, b.y, b.texture, b.width, b.height});
    sw(at + 12, b.colour);
    at += 16;
  }
  const uint32_t lamps = at;
  for (int i = 0; i < s.lamps; ++i, at += 20)
    for (uint32_t w = 0; w < 20; w += 4) sw(at + w, 0);

  const uint32_t main_model = kSection + kSecMesh;
  const uint32_t model = sec ? (s.pass == 0 ? main_model : kMirrorModel) : kObjectModel;
  sw(kSection + kSecMesh2, kMirrorModel);
  for (uint32_t m : {main_model, kMirrorModel, kObjectModel}) {
    sw(m + kPmVertices, kPool);
    sw(m + kPmPolygons, kRecords);
  }
  for (int k = 0; k < 8; ++k) sh(model + kPmCounts + 2 * uint32_t(k), counts[k]);
  sw(model + kPmLamps, lamps);
  if (sec) {
    sh(model + kPmBillboards, uint32_t(s.billboards.size()));
    sh(model + kPmLampCount, uint32_t(s.lamps));
  }
  for (size_t i = 0; i < s.cue.size() && i < 4096; ++i) sh(kCue + 2 * uint32_t(i), s.cue[i]);
  for (size_t i = 0; i < s.textures.size(); ++i) {
    const Descriptor& d = s.textures[i];
    const uint32_t a = kTextures + kTdBytes * uint32_t(i);
    sh(a + kTdThreshold, d.threshold);
    for (uint32_t j = 0; j < 3; ++j) {
      sw(a + kTdNear + 4 * j, d.near[j]);
      sw(a + kTdFar + 4 * j, d.far[j]);
    }
  }

  for (uint32_t a = 0; a < 1024; a += 4) sw(kPw + a, 0);
  sh(kPw + kPwWidth, uint32_t(s.view.width));
  sh(kPw + kPwHeight, uint32_t(s.view.height));
  sh(kPw + kPwH, uint32_t(s.view.h));
  sh(kPw + kPwDepthShift, uint32_t(s.view.shift));
  if (sec) {
    sh(kPw + kPwHalfSin, uint32_t(s.half_sin));
    sh(kPw + kPwHalfCos, uint32_t(s.half_cos));
    sw(kPw + kPwSecCue, kCue);
    sw(kPw + kPwSecTextures, kTextures);
    sw(kPw + kPwSecOt, kOt + 64);
    sw(kPw + kPwSecPacket, kPackets);
  } else {
    sw(kPw + kPwObjModel, model);
    sw(kPw + kPwObjVertices, kPool);
    sw(kPw + kPwObjCue, kCue);
    sw(kPw + kPwObjOt, kOt);
    sw(kPw + kPwObjPacket, kPackets);
    sw(kPw + kPwObjRecord, kRecords);
  }
  load_transform();
  gte_ctc2(nullptr, GTE_OFX, uint32_t(s.view.ofx) << 16);
  gte_ctc2(nullptr, GTE_OFY, uint32_t(s.view.ofy) << 16);
  gte_ctc2(nullptr, GTE_H, uint32_t(s.view.h));
  for (int i = 0; i < 3; ++i) gte_ctc2(nullptr, GTE_RFC + i, uint32_t(s.far[i]));
}

CallResult draw(const Scene& s) {
  if (s.family == Family::kSection)
    return guest_call(tamain_80010154, {kPw, kSection, uint32_t(s.pass)});
  return guest_call(tamain_800150a4, {kPw, kObjectModel});
}

Table read_table() { return rk::read_table(kOt, kOtEntries); }

uint32_t packet_end(const Scene& s) {
  return lw(kPw + (s.family == Family::kSection ? kPwSecPacket : kPwObjPacket));
}

Table model(const Scene& s) {
  Table t;
  for (int k = 1; k <= 8; ++k)
    for (const Poly& p : s.polys)
      if (p.kind == k) polygon(s, p, t);
  if (s.family == Family::kSection)
    for (const Billboard& b : s.billboards) billboard(s, b, t);
  return t;
}

void CourseDrawTest::SetUp() {
  LibTest::SetUp();
  guest_reset(KitReset::kAsMain);
  make_resident(tamain_sig);  // the reset cleared it
  transform_ = std::make_unique<StandIn>(TA_SLOT(tamain_80026e78), [](CPU*) { load_transform(); });
  lamps_ = std::make_unique<StandIn>(TA_SLOT(tamain_800267b4));
}

void CourseDrawTest::TearDown() {
  transform_.reset();
  lamps_.reset();
  LibTest::TearDown();
}

Table CourseDrawTest::run_and_compare(const Scene& s) {
  plant(s);
  draw(s);
  Table t = read_table();
  std::string why;
  EXPECT_TRUE(rk::same(t, model(s), &why)) << why;
  return t;
}

}  // namespace cdk
