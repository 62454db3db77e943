// The course renderers' test scene and their independent packet model (see
// the header).
#include "tests/game/tamain/course_draw/course_draw_kit.h"

#include "course_draw_kit.routines.h"
#include "game/common/maths/view_work.h"
#include "game/common/cars/race_entry.h"
#include "game/tamain/course/course_data.h"
#include "game/tamain/course_draw/draw_sections.h"
#include "runtime/gte.h"
#include "runtime/pgxp.h"

#include <algorithm>
#include <array>
#include <sstream>
#include <string>

namespace cdk {

namespace {

// All four tables are indexed by polygon kind 1 to 8, with slot 0 a placeholder. Odd kinds are
// triangles and even ones quads; 3, 4, 7 and 8 have a colour per corner, and 5 to 8 are textured.
constexpr int kCorners[9] = {0, 3, 4, 3, 4, 3, 4, 3, 4};
constexpr uint32_t kSecBytes[9] = {0, 12, 12, 20, 24, 12, 12, 20, 24};
// Textured object records are twelve bytes longer than section ones, for their three inline
// texture words. A section record names its texture by an index in its second word instead, so
// kind 5 takes 12 bytes there and 24 here.
constexpr uint32_t kObjBytes[9] = {0, 12, 12, 20, 24, 24, 24, 32, 36};
constexpr uint32_t kCommands[9] = {0, 0x20, 0x28, 0x30, 0x38, 0x24, 0x2C, 0x34, 0x3C};

bool shaded(int kind) { return kind == 3 || kind == 4 || kind == 7 || kind == 8; }
bool textured(int kind) { return kind >= 5; }

// The scene the transform stand-in loads.
View g_view;
// What the kernel stand-ins were handed since the last plant().
std::vector<Handoff> g_handoffs;

// The transform as the object transform leaves it: the GTE's rotation and
// translation with their copies in the view record, the depth shift and
// the eye in model coordinates.
void load_transform() {
  // Five words hold the nine 16-bit matrix elements two to a word, with 4096 as 1.0, so this is
  // the identity.
  const uint32_t rot[5] = {4096, 0, 4096, 0, 4096};
  const uint32_t tr[3] = {0, 0, uint32_t(g_view.tz)};
  for (uint32_t i = 0; i < 5; ++i) {
    gte_ctc2(nullptr, GTE_RT + int(i), rot[i]);
    sw(kPw + kPwRotCopy + 4 * i, rot[i]);
  }
  for (uint32_t i = 0; i < 3; ++i) {
    gte_ctc2(nullptr, GTE_TRX + int(i), tr[i]);
    sw(kPw + kPwTrCopy + 4 * i, tr[i]);
  }
  sh(kPw + kPwDepthShift, uint32_t(g_view.shift));
  // The eye is the model point the transform takes to the origin: with the identity and a
  // translation of (0, 0, tz) that is (0, 0, -tz), the same eye polygon() uses for its triple
  // product.
  put_s16(kPw + kPwEyeModel, {0, 0, -g_view.tz});
}

// A clip kernel's stand-in: records the hand-off, links the polygon's
// marker at the packet address into its entry, leaves the GTE state the
// view record keeps and scribbles over the rest of it and over the work
// area but the write pointer, which it moves past the marker.
void kernel_standin(CPU* cpu, int kernel) {
  const uint32_t pw = cpu->a0();
  Handoff h;
  h.kernel = kernel;
  h.count = lhu(pw + kPwClipCount);
  h.colour = lw(pw + kPwCmd);
  h.modes = lw(pw + kPwPalette);
  h.entry = lw(pw + kPwEntry);
  h.packet = lw(pw + kPwChainFirst);
  for (uint32_t c = 0; c < 4; ++c) {
    const uint32_t slot = pw + kPwClipSlots + kCsSize * c;
    h.pos[c][0] = lw(slot + kCsPos);
    h.pos[c][1] = lw(slot + kCsPos + 4);
    h.colours[c] = lw(slot + kCsColour);
    h.uv[c] = lw(slot + kCsU);
  }
  g_handoffs.push_back(h);
  // The tag's top byte is the packet's length, one word here; the low 24 bits are filled below
  // with the entry's old link, which puts this packet at the head of its list.
  sw(h.packet, 1u << 24);
  sw(h.packet + 4, kernel_marker(kernel, h.count));
  const uint32_t e = lw(h.entry);
  sw(h.packet, lw(h.packet) | (e & 0x00FFFFFF));
  sw(h.entry, (e & 0xFF000000u) | (h.packet & 0x00FFFFFF));
  // Three data registers are skipped because writing them is no plain store: SXYP pushes the
  // screen FIFO, IRGB spreads into IR1 to IR3, and LZCR is a read-only result. A renderer that
  // expects any other data register to survive a kernel call gets a wrong picture.
  for (int n = 0; n < 32; ++n)
    if (n != GTE_SXYP && n != GTE_IRGB && n != GTE_LZCR) gte_mtc2(cpu, n, 0x5A5A1234u + uint32_t(n));
  for (int n = 0; n < 31; ++n) gte_ctc2(cpu, n, 0x3C3C0101u * uint32_t(n + 1));
  for (uint32_t i = 0; i < 5; ++i) gte_ctc2(cpu, GTE_RT + int(i), lw(pw + kPwRotCopy + 4 * i));
  for (uint32_t i = 0; i < 3; ++i) {
    gte_ctc2(cpu, GTE_TRX + int(i), lw(pw + kPwTrCopy + 4 * i));
    gte_ctc2(cpu, GTE_RFC + int(i), lw(pw + kPwFarColour + 4 * i));
  }
  gte_ctc2(cpu, GTE_DQA, lhu(pw + kPwDqa));
  gte_ctc2(cpu, GTE_DQB, lw(pw + kPwDqb));
  gte_ctc2(cpu, GTE_H, lhu(pw + kPwH));
  gte_ctc2(cpu, GTE_OFX, uint32_t(g_view.ofx) << 16);
  gte_ctc2(cpu, GTE_OFY, uint32_t(g_view.ofy) << 16);
  // This must come after the hand-off is recorded and the registers are reloaded, since it may
  // overwrite what they were read from. The write pointer ends 8 bytes on: the tag and the marker
  // word.
  for (uint32_t a = kPwCmd; a < kPwObjModel; a += 4)
    if (a != kPwChainEnd) sw(pw + a, 0xA5A5A5A5u);
  sw(pw + kPwChainEnd, h.packet + 8);
  ret(cpu, 1);
}

// Gives each corner its own colour, so that swapped corners show: n = 0 is 0x102030 and n = 1 is
// 0x172533. No channel carries into the next for the four corners used.
uint32_t colour(int n) { return 0x00102030u + 0x00070503u * uint32_t(n); }

// Builds the record in the word order polygon() reads back: two index words, the first colour with
// the command code on top, then for textured objects three texture words, and last the other
// corners' colours.
Poly make(int kind, uint32_t w0, uint32_t w1, bool object) {
  Poly p{kind, {w0, w1, colour(0) | kCommands[kind] << 24}};
  auto more_colours = [&] {
    // The 0x5A top byte is junk on purpose. The expected colours take their code from the first
    // colour word, so a renderer that lets this byte through into a packet fails the comparison.
    for (int n = 1; n < kCorners[kind]; ++n) p.words.push_back(colour(n) | 0x5A000000u);
  };
  if (!object || !textured(kind)) {
    if (shaded(kind)) more_colours();
  } else {
    p.words.push_back(0x7FC00000u | 10u | 20u << 8);  // u,v of a, palette
    p.words.push_back(0x00150000u | 13u | 40u << 8);  // u,v of b, page
    // The upper half is corner d's u,v in a quad. A triangle has no d and gets a filler value
    // there, which its base packet is still expected to copy, as the whole word is compared.
    p.words.push_back(33u | 60u << 8 |
                      (kCorners[kind] == 4 ? (50u | 70u << 8) << 16 : 0xBEEF0000u));
    if (shaded(kind)) more_colours();
  }
  return p;
}

// Negates in 64 bits because the lowest 32-bit value has no positive counterpart: -2147483648
// gives 2147483648.
uint32_t mag(int32_t v) { return v < 0 ? uint32_t(-int64_t(v)) : uint32_t(v); }

// The words listed in half are compared in their low 16 bits only; the mask leaves the upper half
// of those words open.
Packet packet(std::vector<uint32_t> words, std::vector<uint32_t> half = {}) {
  Packet p;
  p.words = std::move(words);
  p.mask.assign(p.words.size(), 0xFFFFFFFFu);
  for (uint32_t i : half) p.mask[i] = 0xFFFF;
  return p;
}

// A unit goes in front of what the entry already holds, as linking at the head of a list does,
// while its own packets keep their order: {a, b} followed by {c} reads c, a, b. Units must
// therefore be added in drawing order.
void link_unit(Table& t, uint32_t entry, const std::vector<Packet>& unit) {
  auto& list = t[entry];
  list.insert(list.begin(), unit.begin(), unit.end());
}

// An index past the scene's vertices reads as the origin, matching the zeros plant() leaves in the
// rest of the 1024-vertex pool.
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
  // The shift rounds towards minus infinity, not towards zero: -150 and -91 meet at -121.
  auto mid = [](const rk::SplitCorner& p, const rk::SplitCorner& q) {
    return rk::SplitCorner{(p.x + q.x) >> 1, (p.y + q.y) >> 1, (p.z + q.z) >> 1, (p.u + q.u) >> 1,
                           (p.v + q.v) >> 1};
  };
  const rk::SplitCorner &A = c[0], &B = c[1], &C = c[2], &D = c[3];
  // The centre is taken from all four corners in one step. Averaging two midpoints would round
  // twice and can differ: 1, 2, 2, 3 gives 8 >> 2 = 2, but the midpoints 1 and 2 give 1.
  rk::SplitCorner ctr{(A.x + B.x + C.x + D.x) >> 2, (A.y + B.y + C.y + D.y) >> 2,
                      (A.z + B.z + C.z + D.z) >> 2, (A.u + B.u + C.u + D.u) >> 2,
                      (A.v + B.v + C.v + D.v) >> 2};
  rk::SplitCorner mAB = mid(A, B), mBC = mid(B, C), mCD = mid(C, D), mDA = mid(D, A);
  // Each row is in the GPU's quad order, drawn as corners 0, 1, 2 and then 1, 2, 3. In the first
  // row B, mAB, A is nearly a line and only covers the gap rounding may open along that edge,
  // while mAB, A, mDA is real surface. Changing a row's order changes which triangles are drawn.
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
    // Words 6 and 8 are the third and fourth texture words. Palette and page ride on the first
    // two, so the upper halves of these are not compared.
    out.push_back(packet(w, {6, 8}));
  }
  return out;
}

// (a - e) x (b - e) . (c - e) over 2^24, rounded down, of 16-bit
// differences.
int32_t triple(V3 a, V3 b, V3 c, V3 e) {
  // The casts wrap each difference to 16 bits, so corners more than 32767 from the eye change sign
  // here instead of saturating.
  auto d = [&](V3 q) {
    return std::array<int64_t, 3>{int16_t(q.x - e.x), int16_t(q.y - e.y), int16_t(q.z - e.z)};
  };
  const auto A = d(a), B = d(b), C = d(c);
  const int64_t n[3] = {A[1] * B[2] - A[2] * B[1], A[2] * B[0] - A[0] * B[2],
                        A[0] * B[1] - A[1] * B[0]};
  // The shift rounds down, so a sum as small as -1 gives -1 and still counts as facing away.
  return int32_t((n[0] * C[0] + n[1] * C[1] + n[2] * C[2]) >> 24);
}

int kernel_of(int kind) { return kind <= 2 ? 1 : kind <= 4 ? 2 : 3; }

// Predicts from the record alone what one polygon adds to the table: nothing, a base packet, a
// split unit or a kernel's marker. Sections and objects differ in index width (9 or 10 bits),
// depth rule, texture source and size limits.
void polygon(const Scene& s, const Poly& p, Table& t, std::vector<Handoff>* handoffs) {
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
  bool away, error = false;
  for (int c = 0; c < n; ++c) error |= S[c].error;
  if (n == 3) {
    // Both orders are one swap away from a, b, c, so a negative result means facing away in either
    // family. Zero is not negative: a triangle seen edge-on is kept.
    int32_t N = sec ? nclip(1, 0, 2) : nclip(2, 1, 0);
    away = one_sided && N < 0;
    area = mag(N);
  } else {
    // The two halves are taken in opposite turns, so a flat quad facing away gives n1 > 0 and n2 <
    // 0. Both must hold, so a quad with one collapsed half stays. The area is doubled: 64 by 64
    // pixels gives 4096 + 4096 = 8192.
    int32_t n1 = nclip(1, 2, 0), n2 = nclip(2, 0, 3);
    away = one_sided && n1 > 0 && n2 < 0;
    area = mag(n1) + mag(n2);
  }
  uint32_t zmax = 0, zmin = 0xFFFFFFFF;
  for (int c = 0; c < n; ++c) zmax = std::max(zmax, S[c].z), zmin = std::min(zmin, S[c].z);
  if (s.clipping) {
    // Wholly nearer than the near distance; a failed projection judged by
    // the triple product with the eye (0, 0, -tz), turned in the mirror.
    if (zmax < uint32_t(v.near)) return;
    if (error) {
      const V3 eye{0, 0, -v.tz};
      int32_t f = sec ? triple(P[0], P[2], P[1], eye) : triple(P[1], P[2], P[0], eye);
      // Negated through unsigned arithmetic so that the lowest value wraps instead of overflowing.
      if (sec && s.pass != 0) f = int32_t(0u - uint32_t(f));
      away = one_sided && f < 0;
    }
  }
  if (away) return;
  uint32_t depth, entry;
  bool no_cue;
  if (sec) {
    // Sections sort by their farthest corner, each bias step moving them 16 entries on. With shift
    // 0, a zmax of 300 and bias 2 the entry is 16 + 300 + 32 = 348.
    depth = std::min(4095u, zmax >> (v.shift & 31));
    entry = 16 + depth + 16 * ((w[0] >> 27) & 3);
    no_cue = w[1] & 0x08000000u;
  } else {
    const bool far = w[0] & 0x40000000u;
    // Widened to 64 bits so the shift cannot lose high bits before the cap. 0x1FFFFFF is the last
    // value whose shift by 13 gives 4095; a z of 1024 with shift 4 gives 16384 >> 13 = 2.
    const uint64_t scaled = uint64_t(far ? zmax : zmin) << (v.shift & 31);
    depth = scaled > 0x1FFFFFF ? 4095 : uint32_t(scaled >> 13);
    entry = depth + (far ? 96 : 0);
    no_cue = w[1] & 0x400u;
  }
  // The cue is looked up by depth, not by entry, so the bias or the 96-entry offset moves a
  // polygon in the order without changing its fog.
  const int32_t factor = no_cue ? 0 : int16_t(s.cue[depth]);
  // The record's colours by corner, depth-cued with the first one's code.
  uint32_t col[4];
  const uint32_t code = w[2] >> 24;
  for (int c = 0; c < 4; ++c) {
    uint32_t word = w[2];
    // Later colours follow the first one directly, except in textured object records, where three
    // texture words come between: corner b is then w[6], not w[3]. Flat kinds, and a triangle's
    // unused fourth slot, repeat the first colour.
    if (shaded(p.kind) && c > 0 && c < n) word = w[(sec || !textured(p.kind) ? 2 : 5) + c];
    col[c] = cue_colour(word, code, factor, s.far);
  }
  uint32_t tex[3] = {0, 0, 0};
  if (textured(p.kind)) {
    if (sec) {
      Descriptor d = descriptor(s, int32_t((w[1] >> 9) & 0x3FFF));
      // The near set needs an area strictly above the threshold; an equal area takes the far set.
      const uint32_t* set = d.threshold < area ? d.near : d.far;
      std::copy(set, set + 3, tex);
    } else {
      std::copy(w + 3, w + 6, tex);
    }
  }
  const uint32_t uvs[4] = {tex[0], tex[1], tex[2], tex[2] >> 16};
  if (s.clipping) {
    // Off the drawing area; a failed projection, an extent beyond the
    // GPU's or a large textured polygon handed on.
    int xmin = 99999, xmax = -99999, ymin = 99999, ymax = -99999;
    for (int c = 0; c < n; ++c) {
      xmin = std::min(xmin, S[c].x), xmax = std::max(xmax, S[c].x);
      ymin = std::min(ymin, S[c].y), ymax = std::max(ymax, S[c].y);
    }
    // A polygon that only touches the left or top border is dropped too. At a width of 320, an
    // xmax of 0 or an xmin of 320 is out, while 1 and 319 stay.
    if (xmax <= 0 || xmin >= v.width || ymax <= 0 || ymin >= v.height) return;
    bool trouble = error || xmax - xmin > 1023 || ymax - ymin > 511;
    if (p.kind == 5 && area >= 800) trouble = true;
    // These limits apply to kinds 5 and 6 alone; kinds 7 and 8 are handed on only for a failed
    // projection or an excessive extent.
    if (p.kind == 6 && area >= (sec ? 1568u : 2048u)) trouble = true;
    if (!trouble) {
      // the base packet below
    } else if (p.kind == 5 || p.kind == 6) {
      rk::SplitCorner sc[4];
      for (int c = 0; c < n; ++c) sc[c] = split_corner(P[c], uvs[c]);
      link_unit(t, entry,
                rk::split_model(v, true, col[0], tex[0] >> 16, tex[1] >> 16, sc, n, true, true));
      return;
    } else {
      Handoff h;
      h.kernel = kernel_of(p.kind);
      h.count = uint32_t(n);
      h.colour = col[0];
      // Palette in the low half, texture page in the high half. For untextured kinds tex is zero,
      // and same_handoff() compares this word for kernel 3 only.
      h.modes = (tex[0] >> 16) | (tex[1] & 0xFFFF0000u);
      h.entry = kOt + 4 * entry;
      for (int c = 0; c < n; ++c) {
        h.pos[c][0] = (uint32_t(P[c].x) & 0xFFFF) | uint32_t(P[c].y) << 16;
        h.pos[c][1] = uint32_t(P[c].z) & 0xFFFF;
        h.colours[c] = col[c];
        const uint32_t uv = uvs[c];
        // Texture coordinates go over in 128ths, taken at the middle of the texel: u = 10 becomes
        // 10 * 128 + 64 = 1344. The largest, 32704, still fits a signed halfword.
        h.uv[c] = ((uv & 0xFF) * 128 + 64) | (((uv >> 8) & 0xFF) * 128 + 64) << 16;
      }
      if (handoffs) handoffs->push_back(h);
      link_unit(t, entry, {packet({kernel_marker(h.kernel, h.count)})});
      return;
    }
  } else if (p.kind == 5 || p.kind == 6) {
    rk::SplitCorner sc[4];
    for (int c = 0; c < n; ++c) sc[c] = split_corner(P[c], uvs[c]);
    if (n == 3 && area >= 800) {
      link_unit(t, entry,
                rk::split_model(v, false, col[0], tex[0] >> 16, tex[1] >> 16, sc, 3, true));
      return;
    }
    // Without clipping, quads have three sizes: a doubled area below 1568 keeps the base packet,
    // 1568 to 3135 gives the six packets, and 3136 or more the full split. A 30 by 30 square, at
    // 1800, is in the middle range.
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
      // The index is noted before the word is pushed. For kind 6 this is word 6, after the colour
      // and two words each for a, b and the position of d.
      if (c == 3) half.push_back(uint32_t(words.size()));
      words.push_back(c < 3 ? tex[c] : tex[2] >> 16);
    }
  }
  link_unit(t, entry, {packet(words, half)});
}

void billboard(const Scene& s, const Billboard& b, Table& t) {
  const View& v = s.view;
  // half_cos counts 4096 as 1.0: a width of 200 with 2048 gives dx = 100, and the quad runs from x
  // - 100 to x + 100. The product saturates at 16 bits, while the corner sums below wrap.
  const int32_t dx =
      int32_t(std::clamp<int64_t>((int64_t(b.width) * s.half_cos) >> 12, -32768, 32767));
  const int32_t dz =
      int32_t(std::clamp<int64_t>((int64_t(b.width) * s.half_sin) >> 12, -32768, 32767));
  auto s16 = [](int32_t x) { return int(int16_t(x)); };
  // The third coordinate is the height here, so b.y goes last. The corners are already in the
  // GPU's order, top pair then bottom pair, and need no reordering as polygon()'s quads do.
  const V3 P[4] = {{s16(b.x - dx), s16(b.z + dz), s16(b.y + b.height)},
                   {s16(b.x + dx), s16(b.z - dz), s16(b.y + b.height)},
                   {s16(b.x - dx), s16(b.z + dz), s16(b.y)},
                   {s16(b.x + dx), s16(b.z - dz), s16(b.y)}};
  rk::Screen S[4];
  uint32_t zsum = 0;
  bool all_left = true, all_above = true;
  for (int c = 0; c < 4; ++c) {
    S[c] = rk::project(v, P[c]);
    // One failed corner drops the whole billboard, even with clipping on; no kernel gets it.
    if (S[c].error) return;
    zsum += S[c].z;
    all_left &= S[c].x < 0;
    all_above &= S[c].y < 0;
  }
  // Only the left and top sides are tested; a billboard off to the right or below still gets its
  // packet.
  if (all_left || all_above) return;
  // The depth is the mean of the four corners, with no bias, unlike a section polygon's farthest
  // corner.
  const uint32_t depth = std::min(4095u, (zsum >> 2) >> (v.shift & 31));
  const Descriptor d = descriptor(s, int16_t(b.texture));
  const uint32_t col = cue_colour(b.colour, b.colour >> 24, int16_t(s.cue[depth]), s.far);
  link_unit(t, 16 + depth,
            {packet({col, rk::xy(S[0]), d.near[0], rk::xy(S[1]), d.near[1], rk::xy(S[2]), d.near[2],
                     rk::xy(S[3]), d.near[2] >> 16},
                    {8})});
}

}  // namespace

// Packs the fields polygon() unpacks. Nothing is masked, so an index must stay below 512 and the
// bias below 4, or it spills into the next field.
uint32_t sec_w0(int a, int b, int c, int bias, bool one_sided) {
  return uint32_t(a) | uint32_t(b) << 9 | uint32_t(c) << 18 | uint32_t(bias) << 27 |
         (one_sided ? 0x80000000u : 0);
}
uint32_t sec_w1(int d, int texture, bool no_cue) {
  return uint32_t(d) | uint32_t(texture) << 9 | (no_cue ? 0x08000000u : 0);
}
// Object indices are 10 bits wide, so each must stay below 1024; the far flag takes bit 30, where
// a section word has its bias.
uint32_t obj_w0(int a, int b, int c, bool far, bool one_sided) {
  return uint32_t(a) | uint32_t(b) << 10 | uint32_t(c) << 20 | (far ? 0x40000000u : 0) |
         (one_sided ? 0x80000000u : 0);
}
uint32_t obj_w1(int d, bool no_fog) { return uint32_t(d) | (no_fog ? 0x400u : 0); }
Poly section_poly(int kind, uint32_t w0, uint32_t w1) { return make(kind, w0, w1, false); }
Poly object_poly(int kind, uint32_t w0, uint32_t w1) { return make(kind, w0, w1, true); }
uint32_t command_of(int kind) { return kCommands[kind]; }

uint32_t kernel_marker(int kernel, uint32_t count) {
  return 0xC0DE0000u | uint32_t(kernel) << 8 | count;
}

// Compares only what the kernel in question uses: colours by corner from kernel 2 up, modes and
// texture coordinates for kernel 3. Every mismatch is added to the message, and an empty message
// means equal.
bool same_handoff(const Handoff& got, const Handoff& want, std::string* why) {
  std::ostringstream out;
  auto check = [&](const char* what, uint32_t g, uint32_t w) {
    if (g != w) out << what << " " << std::hex << g << ", expected " << w << "; ";
  };
  check("kernel", uint32_t(got.kernel), uint32_t(want.kernel));
  check("count", got.count, want.count);
  check("colour", got.colour, want.colour);
  check("entry", got.entry, want.entry);
  if (want.kernel == 3) check("modes", got.modes, want.modes);
  for (uint32_t c = 0; c < want.count && c < 4; ++c) {
    check("xy", got.pos[c][0], want.pos[c][0]);
    check("z", got.pos[c][1] & 0xFFFF, want.pos[c][1]);
    if (want.kernel >= 2) check("colour of a corner", got.colours[c], want.colours[c]);
    if (want.kernel == 3) check("uv", got.uv[c], want.uv[c]);
  }
  *why = out.str();
  return why->empty();
}

// The far colour counts in sixteenths of a colour step, and a factor of 4096 reaches it fully; 0
// returns the colour unchanged. With 128, a far value of 1280 (80) and a factor of 2048, towards
// is -768 and the result 104, halfway.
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

// Records carry no kind, so they are written grouped by kind with a count for each, and model()
// goes through them in the same order. Missing words become zero and surplus ones are dropped.
// Returns the address after the last record.
uint32_t put_records(Family f, uint32_t model, uint32_t at, const std::vector<Poly>& polys) {
  for (int k = 1; k <= 8; ++k) {
    uint16_t n = 0;
    for (const Poly& p : polys) {
      if (p.kind != k) continue;
      const uint32_t bytes = f == Family::kSection ? kSecBytes[k] : kObjBytes[k];
      for (uint32_t i = 0; i < bytes / 4; ++i) sw(at + 4 * i, i < p.words.size() ? p.words[i] : 0);
      at += bytes;
      ++n;
    }
    sh(model + kPmCounts + 2 * uint32_t(k - 1), n);
  }
  return at;
}

void plant(const Scene& s) {
  const bool sec = s.family == Family::kSection;
  g_view = s.view;
  g_handoffs.clear();
  pgxp_reset();  // no precise position of an earlier scene answers for this one's
  pgxp_set_ws_active(false);
  for (uint32_t k = 0; k < kOtEntries; ++k) sw(kOt + 4 * k, kEnd);
  const std::vector<uint8_t> zeros(kPacketsEnd - kTextures, 0);
  put_bytes(kTextures, zeros.data(), zeros.size());  // the descriptors and the packets
  for (uint32_t a = kPool; a < kPool + 8 * 1024; a += 4) sw(a, 0);
  for (size_t i = 0; i < s.verts.size() && i < 1024; ++i)
    put_s16(kPool + 8 * uint32_t(i), {s.verts[i].x, s.verts[i].y, s.verts[i].z, 0});
  for (uint32_t a = kSection; a < kObjectModel + 0x100; a += 4) sw(a, 0);

  const uint32_t main_model = kSection + kSecMesh;
  const uint32_t model = sec ? (s.pass == 0 ? main_model : kMirrorModel) : kObjectModel;
  uint32_t at = put_records(s.family, model, kRecords, s.polys);
  for (const Billboard& b : s.billboards) {
    put_s16(at, {b.x, b.z, b.y, b.texture, b.width, b.height});
    sw(at + 12, b.colour);
    at += 16;
  }
  const uint32_t lamps = at;
  for (int i = 0; i < s.lamps; ++i, at += 20)
    for (uint32_t w = 0; w < 20; w += 4) sw(at + w, 0);

  sw(kSection + kSecMesh2, kMirrorModel);
  // All three models share the vertices and records, but the polygon counts go only to the one the
  // scene selects.
  for (uint32_t m : {main_model, kMirrorModel, kObjectModel}) {
    sw(m + kPmVertices, kPool);
    sw(m + kPmPolygons, kRecords);
  }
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

  // The work area is cleared before any field is set; load_transform() below writes into it as
  // well and so has to stay after this.
  for (uint32_t a = 0; a < 1024; a += 4) sw(kPw + a, 0);
  sh(kPw + kPwWidth, uint32_t(s.view.width));
  sh(kPw + kPwHeight, uint32_t(s.view.height));
  sh(kPw + kPwNear, uint32_t(s.view.near));
  sh(kPw + kPwH, uint32_t(s.view.h));
  sh(kPw + kPwDepthShift, uint32_t(s.view.shift));
  for (uint32_t i = 0; i < 3; ++i) sw(kPw + kPwFarColour + 4 * i, uint32_t(s.far[i]));
  sh(kPw + kPwDqa, gte_cfc2(nullptr, GTE_DQA));
  sw(kPw + kPwDqb, gte_cfc2(nullptr, GTE_DQB));
  if (sec) {
    sh(kPw + kPwHalfSin, uint32_t(s.half_sin));
    sh(kPw + kPwHalfCos, uint32_t(s.half_cos));
    sw(kPw + kPwSecPass, uint32_t(s.pass));
    sw(kPw + kPwSecCue, kCue);
    sw(kPw + kPwSecTextures, kTextures);
    // 64 bytes is 16 entries, which is where the 16 in the model's section entries comes from.
    // Objects start at the table itself.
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
    return guest_call(s.clipping ? tamain_80011da0 : tamain_80010154,
                      {kPw, kSection, uint32_t(s.pass)});
  return guest_call(s.clipping ? tamain_80016bcc : tamain_800150a4, {kPw, kObjectModel});
}

Table read_table() { return rk::read_table(kOt, kOtEntries); }

uint32_t packet_end(const Scene& s) {
  return lw(kPw + (s.family == Family::kSection ? kPwSecPacket : kPwObjPacket));
}

// Works from the scene alone and never reads guest memory. The order of kinds, then billboards,
// matters because link_unit() puts later units in front.
Table model(const Scene& s, std::vector<Handoff>* handoffs) {
  Table t;
  for (int k = 1; k <= 8; ++k)
    for (const Poly& p : s.polys)
      if (p.kind == k) polygon(s, p, t, handoffs);
  if (s.family == Family::kSection)
    for (const Billboard& b : s.billboards) billboard(s, b, t);
  return t;
}

void overhead_view(int eye_y, int margin_x, int margin_y) {
  const uint32_t cam = kCourseCamera;
  // Read by rows, this keeps x, turns z into screen y and -y into depth, so a point at y = 0 is
  // eye_y away.
  const int16_t view[9] = {4096, 0, 0, 0, 0, 4096, 0, -4096, 0};
  for (uint32_t i = 0; i < 9; ++i) sh(cam + kCamViewRot + 2 * i, uint32_t(view[i]));
  put_s16(cam, {0, 0, 320, 240, 160, 120, 256, margin_x, margin_y});
  sw(cam + kCamPos, 0);
  sw(cam + kCamPos + 4, uint32_t(eye_y));
  sw(cam + kCamPos + 8, 0);
  sw(kActiveCamera, cam);
  guest_call(tamain_8006b3c0, {cam});
  guest_call(tamain_80070428, {kPw, cam});
  // Set after the two guest calls, so that these values hold whatever the calls loaded.
  gte_ctc2(nullptr, GTE_H, 256);
  gte_ctc2(nullptr, GTE_OFX, 160u << 16);
  gte_ctc2(nullptr, GTE_OFY, 120u << 16);
}

void plant_course(const std::vector<CourseSection>& secs, const std::vector<V3>& verts,
                  const std::vector<Descriptor>& textures) {
  sw(kSectionTableCell, kCourseTable);
  sh(kCourseTable + kStCount, uint32_t(secs.size()));
  sw(kCourseTable + kStTextures, kTextures);
  for (size_t i = 0; i < textures.size(); ++i) {
    const Descriptor& d = textures[i];
    const uint32_t a = kTextures + kTdBytes * uint32_t(i);
    sh(a + kTdThreshold, d.threshold);
    for (uint32_t j = 0; j < 3; ++j) {
      sw(a + kTdNear + 4 * j, d.near[j]);
      sw(a + kTdFar + 4 * j, d.far[j]);
    }
  }
  for (size_t i = 0; i < verts.size() && i < 1024; ++i)
    put_s16(kCoursePool + 8 * uint32_t(i), {verts[i].x, verts[i].y, verts[i].z, 0});
  sh(kCourseList, uint32_t(secs.size()));
  for (uint32_t i = 0; i < secs.size() && i < 64; ++i) {
    const CourseSection& c = secs[i];
    const uint32_t s = course_section(i);
    for (uint32_t a = s; a < s + 0x100; a += 4) sw(a, 0);
    sw(kCourseTable + kStSections + 4 * i, s);
    sw(s + kSecGroupMask, c.groups);
    // Every section shares one visible list: a count, then one halfword per section with its index
    // and its mode shifted above it.
    sw(s + kSecVisible, kCourseList);
    const int xs[4] = {c.x0, c.x1, c.x1, c.x0}, zs[4] = {c.z0, c.z0, c.z1, c.z1};
    for (uint32_t box : {kSecBoxA, kSecBoxB}) {
      for (uint32_t k = 0; k < 4; ++k) {
        sw(s + box + kPrismCornerBytes * k, uint32_t(xs[k]));
        sw(s + box + kPrismCornerBytes * k + kPrismZ, uint32_t(zs[k]));
      }
      sw(s + box + kPrismLow, uint32_t(c.low));
      sw(s + box + kPrismHigh, uint32_t(c.high));
    }
    // Each section has 0x400 bytes for its records, so at 24 bytes 42 shaded quads fit; more would
    // run into the next section's.
    const uint32_t model = s + kSecMesh, recs = kCourseRecords + 0x400 * i;
    sw(model + kPmVertices, kCoursePool);
    sw(model + kPmPolygons, recs);
    sw(model + kPmLamps, put_records(Family::kSection, model, recs, c.polys));
    sh(model + kPmLampCount, uint32_t(c.lamps));
    sw(s + kSecMesh2, model);
    sh(kCourseList + 2 + 2 * i, i | c.mode << kEntryModeShift);
  }
  sw(kCameraSectionCell, 0);
  sw(kPrimWritePtr, kCoursePrims);
  sw(kReplay, 0);
  sb(kSectionCounts, 0);
  // Here the entries are chained, each to the one before, so a walk from the last reaches them
  // all; plant() ends each entry separately instead.
  sw(kOt, kEnd);
  for (uint32_t k = 1; k < kOtEntries; ++k) sw(kOt + 4 * k, (kOt + 4 * (k - 1)) & 0x00FFFFFF);
}

void course_transform(CPU* cpu, int eye_y) {
  const uint32_t pw = cpu->a0();
  for (uint32_t i = 0; i < 5; ++i) {
    const uint32_t w = lw(pw + kPwSecMatrix + 4 * i);
    gte_ctc2(cpu, GTE_RT + int(i), w);
    sw(pw + kPwRotCopy + 4 * i, w);
  }
  const uint32_t tr[3] = {0, 0, uint32_t(eye_y)};
  for (uint32_t i = 0; i < 3; ++i) {
    gte_ctc2(cpu, GTE_TRX + int(i), tr[i]);
    sw(pw + kPwTrCopy + 4 * i, tr[i]);
  }
  sh(pw + kPwDepthShift, 0);
  // The eye is at +eye_y, where load_transform() has -tz. That fits a matrix whose third row is
  // (0, 0, -1): -eye_y + eye_y puts this point at depth 0.
  put_s16(pw + kPwEyeModel, {0, 0, eye_y});
}

void CourseDrawTest::SetUp() {
  LibTest::SetUp();
  guest_reset(KitReset::kAsMain);
  make_resident(tamain_sig);  // the reset cleared it
  transform_ = std::make_unique<StandIn>(TA_SLOT(tamain_80026e78), [](CPU*) { load_transform(); });
  lamps_ = std::make_unique<StandIn>(TA_SLOT(tamain_800267b4));
  kernels_.push_back(
      std::make_unique<StandIn>(TA_SLOT(tamain_80068c78), [](CPU* c) { kernel_standin(c, 1); }));
  kernels_.push_back(
      std::make_unique<StandIn>(TA_SLOT(tamain_8006921c), [](CPU* c) { kernel_standin(c, 2); }));
  kernels_.push_back(
      std::make_unique<StandIn>(TA_SLOT(tamain_8006982c), [](CPU* c) { kernel_standin(c, 3); }));
}

void CourseDrawTest::TearDown() {
  transform_.reset();
  lamps_.reset();
  kernels_.clear();
  LibTest::TearDown();
}

const std::vector<Handoff>& CourseDrawTest::handoffs() const { return g_handoffs; }

Table CourseDrawTest::run_and_compare(const Scene& s) {
  plant(s);
  draw(s);
  Table t = read_table();
  std::string why;
  std::vector<Handoff> want;
  EXPECT_TRUE(rk::same(t, model(s, &want), &why)) << why;
  // Checked separately because the loop below stops at the shorter list and would miss a lacking
  // or surplus hand-off.
  EXPECT_EQ(g_handoffs.size(), want.size());
  for (size_t i = 0; i < want.size() && i < g_handoffs.size(); ++i)
    EXPECT_TRUE(same_handoff(g_handoffs[i], want[i], &why)) << "hand-off " << i << ": " << why;
  return t;
}

}  // namespace cdk
