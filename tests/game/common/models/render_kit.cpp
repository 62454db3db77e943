// The renderers' test scene and the independent packet model (see the header).
#include "tests/game/common/models/render_kit.h"

#include "runtime/gte.h"
#include "runtime/pgxp.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <sstream>

namespace rk {

namespace {

// The stride plant uses between records, four bytes a word: kind 7 holds ten words, so 40. A Prim
// with more words than its kind allows would have its tail overwritten by the next record.
constexpr int kRecordBytes[8] = {16, 16, 24, 28, 28, 28, 36, 40};
constexpr int kCorners[8] = {3, 4, 3, 4, 3, 4, 3, 4};
// Command bytes by kind: 0x20 polygon, plus 0x08 for four corners, 0x04 for texture and 0x10 for
// shading. Kind 7 has all three, giving 0x3C.
constexpr uint32_t kCommand[8] = {0x20, 0x28, 0x30, 0x38, 0x24, 0x2C, 0x34, 0x3C};

int clamp(int64_t v, int64_t lo, int64_t hi) { return int(v < lo ? lo : v > hi ? hi : v); }

// Twice the signed area: (0,0), (10,0), (0,10) gives 100, and swapping two points gives -100.
// Projected coordinates stay in -1024..1023, so the result fits 32 bits.
int32_t area(const Screen& p, const Screen& q, const Screen& r) {
  return int32_t(int64_t(q.x - p.x) * (r.y - p.y) - int64_t(r.x - p.x) * (q.y - p.y));
}
// The negation runs in 64 bits so that the lowest int32 value does not overflow.
uint32_t mag(int32_t v) { return v < 0 ? uint32_t(-int64_t(v)) : uint32_t(v); }

// Depth scaled by 2^shift / 8192, then held to the table's 4096 entries. Depth 256 gives entry 0
// at shift 0, entry 1 at shift 5 and entry 256 at shift 13.
uint32_t ot_entry(const View& v, uint32_t z) {
  int32_t k = int32_t(uint32_t(z) << v.shift) >> 13;
  return uint32_t(std::clamp(k, 0, 4095));
}

// Starts with every bit significant; callers narrow the mask of words whose upper half carries no
// meaning.
Packet packet(std::initializer_list<uint32_t> w) {
  Packet p;
  p.words = w;
  p.mask.assign(p.words.size(), 0xFFFFFFFFu);
  return p;
}

// A point of a subdivision: model position, texel, projection.
struct SP {
  int x, y, z, u, v;
  Screen s;
  // Outcode bits set by Subdivision::projected: 1 nearer than near, 2 left, 4 right, 8 above, 16
  // below, 32 projection error.
  uint32_t oc = 0;
};
// The shift rounds down, not towards zero: -3 and 0 meet at -2. The screen position and outcode
// are left blank, so the result must go through projected before use.
SP mid(const SP& a, const SP& b) {
  return {(a.x + b.x) >> 1, (a.y + b.y) >> 1, (a.z + b.z) >> 1, (a.u + b.u) >> 1, (a.v + b.v) >> 1, {}};
}

// A Prim's words with the packed indices taken apart. Corners are in outline order, going round
// the polygon.
struct Record {
  int kind;
  uint32_t w[10];
  int idx[4];
  int nrm[4];
  int n;
  bool shaded() const { return kind == 2 || kind == 3 || kind >= 6; }
  bool textured() const { return kind >= 4; }
  uint32_t colour(int c) const {  // record colour of corner c
    if (!shaded() || c == 0) return w[3];
    if (kind >= 6) return w[6 + c];  // +28, +32, +36
    return w[3 + c];                 // +16, +20, +24
  }
  // Only corner 0 takes the offset, since its upper half holds the palette. A quad packs corners 2
  // and 3 into one word, low half first; a triangle's corner 2 keeps its whole word.
  uint32_t uvw(int c, uint32_t off) const {  // the uv word of corner c as the record holds it
    if (c == 0) return w[4] + off;
    if (c == 1) return w[5];
    if (n == 3) return w[6];
    return c == 2 ? (w[6] & 0xFFFF) : (w[6] >> 16);
  }
};

// The inverse of w0_of, w1_of and w2_of. Vertex indices are 9 bits and normal indices 10, so
// random words reach at most vertex 511 and normal 1023, and the scene's tables must be that long
// when its words are random.
Record parse(const Prim& p) {
  Record r{};
  r.kind = p.kind;
  for (size_t i = 0; i < p.words.size() && i < 10; ++i) r.w[i] = p.words[i];
  r.n = kCorners[p.kind];
  r.idx[0] = r.w[0] & 0x1FF;
  r.idx[1] = (r.w[0] >> 9) & 0x1FF;
  r.idx[2] = (r.w[0] >> 18) & 0x1FF;
  r.idx[3] = r.w[1] & 0x1FF;
  r.nrm[0] = (r.w[1] >> 9) & 0x3FF;
  r.nrm[1] = (r.w[1] >> 19) & 0x3FF;
  r.nrm[2] = r.w[2] & 0x3FF;
  r.nrm[3] = (r.w[2] >> 10) & 0x3FF;
  return r;
}

// Packet position k of an n-corner polygon holds corner order[k].
int corner_at(int n, int k) { return n == 4 ? (k == 2 ? 3 : k == 3 ? 2 : k) : k; }

// Word order is colour, then position and uv per corner, with a further colour before each later
// corner if shaded. Quads swap their last two corners, because the GPU draws points 0-1-2 and
// 1-2-3. Only quads mask the last uv words, as the record has no upper half to give them.
Packet base_packet(const Record& r, const Screen* s, uint32_t off) {
  Packet p;
  auto add = [&](uint32_t w, uint32_t m = 0xFFFFFFFFu) {
    p.words.push_back(w);
    p.mask.push_back(m);
  };
  add(r.w[3]);
  for (int k = 0; k < r.n; ++k) {
    int c = corner_at(r.n, k);
    if (r.shaded() && k > 0) add(r.colour(c));
    add(xy(s[c]));
    if (r.textured()) add(r.uvw(c, off), (r.n == 4 && k >= 2) ? 0xFFFFu : 0xFFFFFFFFu);
  }
  return p;
}

// Matrix row times normal plus centre, in 4.12. With row value 2048 and centre 128, a normal x of
// 64 gives 128 + 32 = 160. The low byte is taken after the clamp, so large sums wrap: x of 4096
// gives 2176, which ends as 128.
uint32_t overlay_uv(const View& v, V3 n) {
  auto row = [&](int i, int16_t c) {
    int64_t m = (int64_t(c) << 12) + int64_t(v.om[3 * i]) * n.x + int64_t(v.om[3 * i + 1]) * n.y +
                int64_t(v.om[3 * i + 2]) * n.z;
    return uint32_t(clamp(m >> 12, -32768, 32767)) & 0xFF;
  };
  return row(0, v.ocentre_u) | row(1, v.ocentre_v) << 8;
}

// The polygon again as a flat-textured packet whose texels come from the corner normals, whatever
// kind the record is.
Packet overlay_packet(const View& v, const Record& r, const Screen* s, const std::vector<V3>& normals) {
  Packet p;
  p.words.push_back(r.n == 4 ? v.overlay_quad : v.overlay_tri);
  p.mask.push_back(0xFFFFFFFFu);
  for (int k = 0; k < r.n; ++k) {
    int c = corner_at(r.n, k);
    uint32_t uv = overlay_uv(v, normals[size_t(r.nrm[c])]);
    p.words.push_back(xy(s[c]));
    p.mask.push_back(0xFFFFFFFFu);
    // The first uv word carries the palette (low half of the modes), the second the page (high
    // half): 0x00A0007C puts 0x7C and 0xA0 in their upper halves.
    if (k == 0) uv |= v.overlay_modes << 16;
    if (k == 1) uv |= v.overlay_modes & 0xFFFF0000u;
    p.words.push_back(uv);
    p.mask.push_back(k >= 2 ? 0xFFFFu : 0xFFFFFFFFu);
  }
  return p;
}

// The subdivision of a flat-textured polygon, renderer A's rules (clip =
// false) or renderer B's; the packets of the chain in the order written.
struct Subdivision {
  // Held by reference, so the View must outlive the subdivision.
  const View& v;
  bool clip;
  uint32_t cmd, tri_cmd, palette, page;
  uint32_t threshold;
  bool gte = false;  // areas by the GTE's NCLIP (with the geometry correction's say)
  bool sz_mid = false;  // triangle midpoints near by their screen depth
  std::vector<Packet> out;

  // The GTE form projects again from the model position and ignores the stored screen points.
  int32_t area3(const SP& a, const SP& b, const SP& c) const {
    if (gte) return gte_nclip(v, {a.x, a.y, a.z}, {b.x, b.y, b.z}, {c.x, c.y, c.z});
    return area(a.s, b.s, c.s);
  }

  // Points exactly on the screen edge, such as x 0 or x equal to the width, count as inside.
  void projected(SP& p, bool by_sz = false) const {
    p.s = project(v, {p.x, p.y, p.z});
    p.oc = 0;
    if ((by_sz ? int(p.s.z) : p.s.vz) < v.near) p.oc |= 1;
    if (p.s.x < 0) p.oc |= 2;
    if (p.s.x > v.width) p.oc |= 4;
    if (p.s.y < 0) p.oc |= 8;
    if (p.s.y > v.height) p.oc |= 16;
    if (p.s.error) p.oc |= 32;
  }
  uint32_t uv(const SP& p) const { return uint32_t(p.u) | uint32_t(p.v) << 8; }
  void tri(uint32_t c, const SP& a, const SP& b, const SP& d) {
    Packet p = packet({c, xy(a.s), uv(a) | palette << 16, xy(b.s), uv(b) | page << 16, xy(d.s), uv(d)});
    p.mask[6] = 0xFFFF;
    out.push_back(p);
  }
  // A rounded midpoint can land off its parent's edge on screen. This thin triangle between the
  // edge's ends and its midpoint covers the gap to a neighbour that was not split; zero area means
  // no gap and no packet.
  void filler(uint32_t c, const SP& a, const SP& b, const SP& d) {
    if (clip && ((a.oc | b.oc | d.oc) & 32)) return;
    if (area3(a, b, d) != 0) tri(c, a, b, d);
  }
  // 0 write, 1 split, 2 drop
  int fate(std::initializer_list<const SP*> t, int depth, uint32_t size) const {
    // Clipping rules: drop when all points are outside the same edge, split on a projection error
    // until the depth limit, then drop. The starting value 31 leaves the error bit out of the
    // shared test.
    if (clip) {
      uint32_t all = 31, any = 0;
      for (const SP* p : t) all &= p->oc, any |= p->oc;
      if (all) return 2;
      if (any & 32) return depth < 5 ? 1 : 2;
      // Strictly greater here, while the other rule below also splits at equality: a triangle
      // piece of size 1152 is written with clipping and split without it. In both, depth 5 is the
      // last level to split, so at most 4^6 = 4096 pieces result.
      return size > threshold && depth < 5 ? 1 : 0;
    }
    return size >= threshold && depth < 5 ? 1 : 0;
  }

  // Splits at the three edge midpoints without asking the size; only the four pieces are judged.
  // Fillers come out before the pieces and so draw beneath them.
  void triangle(int depth, const SP& A, const SP& B, const SP& C) {
    SP P[3] = {A, B, C};
    SP N[3] = {mid(A, B), mid(B, C), mid(A, C)};
    for (SP& p : N) projected(p, sz_mid);
    filler(cmd, P[2], N[1], P[1]);
    filler(cmd, P[1], N[0], P[0]);
    filler(cmd, P[0], N[2], P[2]);
    // A piece's corners are listed twice because the packet and the recursive call take the first
    // two in opposite order. Merging the lists would change the expected words of deeper levels.
    struct Piece {
      const SP *a, *b, *c;    // packet order
      const SP *pa, *pb, *pc; // the child's corners
    } pieces[4] = {{&N[1], &N[0], &N[2], &N[0], &N[1], &N[2]},
                   {&N[2], &P[2], &N[1], &P[2], &N[2], &N[1]},
                   {&N[1], &P[1], &N[0], &P[1], &N[1], &N[0]},
                   {&N[0], &P[0], &N[2], &P[0], &N[0], &N[2]}};
    for (const Piece& q : pieces) {
      int f = fate({q.a, q.b, q.c}, depth, mag(area3(*q.a, *q.b, *q.c)));
      if (f == 1)
        triangle(depth + 1, *q.pa, *q.pb, *q.pc);
      else if (f == 0)
        tri(cmd, *q.a, *q.b, *q.c);
    }
  }

  // Q is in outline order. M[0] is the centre and M[1] to M[4] are the edge midpoints, starting
  // from edge Q[0]-Q[1]. The fillers are triangles, hence the separate command.
  void quad(int depth, const SP* Q) {
    SP M[5];
    M[0] = {(Q[0].x + Q[1].x + Q[2].x + Q[3].x) >> 2, (Q[0].y + Q[1].y + Q[2].y + Q[3].y) >> 2,
            (Q[0].z + Q[1].z + Q[2].z + Q[3].z) >> 2, (Q[0].u + Q[1].u + Q[2].u + Q[3].u) >> 2,
            (Q[0].v + Q[1].v + Q[2].v + Q[3].v) >> 2, {}};
    M[1] = mid(Q[0], Q[1]);
    M[2] = mid(Q[1], Q[2]);
    M[3] = mid(Q[2], Q[3]);
    M[4] = mid(Q[3], Q[0]);
    for (SP& p : M) projected(p);
    filler(tri_cmd, Q[0], Q[1], M[1]);
    filler(tri_cmd, Q[1], Q[2], M[2]);
    filler(tri_cmd, Q[2], Q[3], M[3]);
    filler(tri_cmd, Q[3], Q[0], M[4]);
    // Each piece is in packet order, so its points 1 and 2 form the diagonal shared by its two
    // triangles.
    const SP* pieces[4][4] = {{&Q[3], &M[3], &M[4], &M[0]}, {&M[3], &Q[2], &M[0], &M[2]},
                              {&Q[1], &M[1], &M[2], &M[0]}, {&M[1], &Q[0], &M[0], &M[4]}};
    for (auto& t : pieces) {
      // The two halves turn opposite ways in this order, so subtracting adds them up. For a 10 by
      // 10 square the areas are 100 and -100, giving 200, twice its true area.
      uint32_t size = mag(area3(*t[0], *t[1], *t[2]) - area3(*t[3], *t[1], *t[2]));
      int f = fate({t[0], t[1], t[2], t[3]}, depth, size);
      if (f == 1) {
        // Turns packet order back into the outline order that quad expects: 1, 0, 2, 3 walks round
        // the piece.
        SP next[4] = {*t[1], *t[0], *t[2], *t[3]};
        quad(depth + 1, next);
      } else if (f == 0) {
        Packet p = packet({cmd, xy(t[0]->s), uv(*t[0]) | palette << 16, xy(t[1]->s),
                           uv(*t[1]) | page << 16, xy(t[2]->s), uv(*t[2]), xy(t[3]->s), uv(*t[3])});
        p.mask[6] = p.mask[8] = 0xFFFF;
        out.push_back(p);
      }
    }
  }
};

// The palette is read after the offset is added, so an offset of 0x10000 on palette 0x7FC0 gives
// 0x7FC1. Its low half must be zero for corner 0 to keep its texel.
std::vector<Packet> subdivide(const View& v, const Record& r, const std::vector<V3>& verts, bool clip) {
  uint32_t uv0 = r.w[4] + v.uv_offset;
  SplitCorner c[4];
  for (int i = 0; i < r.n; ++i) {
    V3 p = verts[size_t(r.idx[i])];
    uint32_t uv = r.uvw(i, v.uv_offset);
    c[i] = {p.x, p.y, p.z, int(uv & 0xFF), int((uv >> 8) & 0xFF)};
  }
  return split_model(v, clip, r.w[3], uv0 >> 16, r.w[5] >> 16, c, r.n);
}

// Linking puts a unit at the head of its chain, keeping its own order: linking [1, 2] and then [3]
// to one entry draws 3, 1, 2.
void link_unit(Table& t, uint32_t entry, std::vector<Packet> unit) {
  if (unit.empty()) return;
  auto& list = t[entry];
  list.insert(list.begin(), unit.begin(), unit.end());
}

Table model(const Scene& s, bool b) {
  Table t;
  const View& v = s.view;
  // Primitives are taken by kind, then in scene order, matching how plant lays out the records.
  // Linking reverses the drawing order within an entry, so this order shows in the result.
  std::vector<const Prim*> order;
  for (int k = 0; k < 8; ++k)
    for (const Prim& p : s.prims)
      if (p.kind == k) order.push_back(&p);
  for (const Prim* p : order) {
    Record r = parse(*p);
    Screen sc[4];
    bool error = false;
    for (int c = 0; c < r.n; ++c) {
      sc[c] = project(v, s.verts[size_t(r.idx[c])]);
      error |= sc[c].error;
    }
    uint32_t zmax = 0, zmin = 0xFFFFFFFFu;
    for (int c = 0; c < r.n; ++c) zmax = std::max(zmax, sc[c].z), zmin = std::min(zmin, sc[c].z);
    // A quad is judged as the triangles 0-1-2 and 0-2-3. Mirroring reverses the winding, so both
    // signs flip.
    int32_t f = area(sc[0], sc[1], sc[2]), g = r.n == 4 ? area(sc[0], sc[2], sc[3]) : 0;
    if (v.mirror) f = -f, g = -g;
    bool one_sided = r.w[0] & 0x80000000u;
    bool split = false;
    if (b) {
      if (zmax < uint32_t(v.near)) continue;
      int xmin = 99999, xmax = -99999, ymin = 99999, ymax = -99999;
      for (int c = 0; c < r.n; ++c) {
        xmin = std::min(xmin, sc[c].x), xmax = std::max(xmax, sc[c].x);
        ymin = std::min(ymin, sc[c].y), ymax = std::max(ymax, sc[c].y);
      }
      // Renderer B judges facing with the opposite winding; an error hands
      // the one-sided case to the exact test, which the scenes here avoid.
      bool back = one_sided && !error && (r.n == 3 ? f > 0 : f > 0 && g > 0);
      if (back) continue;
      // Touching the border is not enough to be kept: a polygon whose rightmost x is 0 is dropped.
      if (xmax <= 0 || xmin >= v.width || ymax <= 0 || ymin >= v.height) continue;
      // The GPU does not draw polygons wider than 1023 or taller than 511, so these must be split,
      // as must polygons with a projection error.
      split = error || xmax - xmin > 1023 || ymax - ymin > 511;
    } else if (one_sided && f > 0 && (r.n == 3 || g > 0)) {
      // A one-sided quad goes only when both halves turn away; if one still faces the viewer, the
      // whole quad is kept.
      continue;
    }
    uint32_t entry = ot_entry(v, (r.w[1] & 0x80000000u) ? zmax : zmin);
    std::vector<Packet> unit;
    if (r.w[0] & v.overlay_mask) {
      if (split) continue;  // through the kernels: not modelled here
      // Linked before the base polygon, which then goes in front of it in the chain. The base is
      // drawn first and the overlay lands on top.
      unit.push_back(overlay_packet(v, r, sc, s.normals));
      link_unit(t, entry, unit);
      unit.clear();
    }
    bool flat_tex = r.kind == 4 || r.kind == 5;
    // Doubled areas again: a 28 by 28 square gives 1568 and is subdivided, while 28 by 27 gives
    // 1512 and stays one packet.
    bool large = r.n == 4 ? mag(f) + mag(g) >= 1568 : mag(f) >= 800;
    if (flat_tex && (large || split)) {
      link_unit(t, entry, subdivide(v, r, s.verts, b));
    } else if (!split) {
      link_unit(t, entry, {base_packet(r, sc, v.uv_offset)});
    }
  }
  return t;
}

}  // namespace

// The corners are projected by view depth even with sz_midpoints, which changes only the midpoints
// made later.
std::vector<Packet> split_model(const View& v, bool clip, uint32_t cmd, uint32_t palette,
                                uint32_t page, const SplitCorner* corners, int n, bool gte_areas,
                                bool sz_midpoints) {
  const uint32_t threshold = n == 4 ? 2048u : 1152u;
  // The initialisers follow the field order of Subdivision. Clearing 0x08000000 turns a quad
  // command into its triangle form, 0x2C into 0x24, and leaves a triangle command as it is.
  Subdivision sub{v,         clip,      cmd,          cmd & ~0x08000000u, palette, page,
                  threshold, gte_areas, sz_midpoints, {}};
  SP c[4];
  for (int i = 0; i < n; ++i) {
    c[i] = {corners[i].x, corners[i].y, corners[i].z, corners[i].u, corners[i].v, {}};
    sub.projected(c[i]);
  }
  if (clip) {
    uint32_t all = 31;
    // Both start at 0, so zmin is 0 unless a corner lies behind the eye. With near 129, a farthest
    // depth of 130 gives 130 - 2 = 128 and the polygon is dropped, while 131 gives 129 and it
    // stays.
    int zmax = 0, zmin = 0;
    for (int i = 0; i < n; ++i) {
      all &= c[i].oc;
      zmax = std::max(zmax, c[i].s.vz);
      zmin = std::min(zmin, c[i].s.vz);
    }
    if (all || zmax - ((zmax - zmin) >> 6) < v.near) return {};
  }
  if (n == 4)
    sub.quad(0, c);
  else
    sub.triangle(0, c[0], c[1], c[2]);
  return sub.out;
}

// The GTE's perspective transform under an identity rotation: each stage saturates and notes the
// error. With a quotient of 0x10000 and the default offsets, x 64 lands on 64 + 160 = 224.
Screen project(const View& v, V3 p) {
  Screen s{};
  bool err = false;
  int64_t z = int64_t(p.z) + v.tz;
  if (p.x < -32768 || p.x > 32767 || p.y < -32768 || p.y > 32767) err = true;
  int ir1 = clamp(p.x, -32768, 32767), ir2 = clamp(p.y, -32768, 32767);
  // View depth saturates at 32767 without an error, while screen depth goes on to 65535.
  s.vz = clamp(z, -32768, 32767);
  if (z < 0 || z > 65535) err = true;
  s.z = uint32_t(clamp(z, 0, 65535));
  bool overflow = false;
  int64_t q = gte_divide(uint32_t(v.h), s.z, &overflow);
  // The GTE's division overflows once H is at least twice the depth: with H 256, depth 128 fails
  // and 129 passes.
  err |= overflow;
  int64_t X = (q * ir1 + (int64_t(v.ofx) << 16)) >> 16, Y = (q * ir2 + (int64_t(v.ofy) << 16)) >> 16;
  if (X < -1024 || X > 1023 || Y < -1024 || Y > 1023) err = true;
  s.x = clamp(X, -1024, 1023);
  s.y = clamp(Y, -1024, 1023);
  s.error = err;
  return s;
}

// The same projection in floating point. It is valid only if it agrees with the integer result
// within the scale plus 1.5 units; on an error or a depth of 0.5 or less the integer position is
// returned as invalid.
Precise precise(const View& v, V3 p) {
  const Screen s = project(v, p);
  const double z = double(p.z) + v.tz;
  if (z <= 0.5 || s.error) return {float(s.x), float(s.y), false};
  const double k = double(v.h) / z, x = p.x * k + v.ofx, y = p.y * k + v.ofy, tol = k + 1.5;
  return {float(std::clamp(x, -1024.0, 1023.0)), float(std::clamp(y, -1024.0, 1023.0)),
          std::fabs(x - s.x) < tol && std::fabs(y - s.y) < tol};
}

int32_t gte_nclip(const View& v, V3 a, V3 b, V3 c) {
  const int32_t m = area(project(v, a), project(v, b), project(v, c));
  const Precise p = precise(v, a), q = precise(v, b), r = precise(v, c);
  if (!p.valid || !q.valid || !r.valid) return m;
  const double x0 = p.x, y0 = p.y, x1 = q.x, y1 = q.y, x2 = r.x, y2 = r.y;
  const double f = x0 * y1 + x1 * y2 + x2 * y0 - x0 * y2 - x1 * y0 - x2 * y1;
  // The sign is overridden only when the precise area disagrees by more than half a unit. An
  // integer area of 0 counts as not positive, so a precise 0.8 turns it into 1, but -0.8 leaves it
  // 0.
  if ((f > 0.0) != (m > 0) && std::fabs(f) > 0.5) return f > 0.0 ? 1 : -1;
  return m;
}

// The mask stops a negative x from spilling into y: (-1, 2) packs as 0x0002FFFF.
uint32_t xy(const Screen& s) { return (uint32_t(s.x) & 0xFFFF) | uint32_t(s.y) << 16; }

// Indices are not masked, so one above 511 would run into its neighbour. Corners 1, 2, 3 give
// 0x000C0401. The overlay bit has no effect until the view's overlay_mask includes it.
uint32_t w0_of(int i0, int i1, int i2, bool one_sided, bool overlay) {
  return uint32_t(i0) | uint32_t(i1) << 9 | uint32_t(i2) << 18 | (overlay ? 0x10000000u : 0) |
         (one_sided ? 0x80000000u : 0);
}
uint32_t w1_of(int i3, int n0, int n1, bool farthest) {
  return uint32_t(i3) | uint32_t(n0) << 9 | uint32_t(n1) << 19 | (farthest ? 0x80000000u : 0);
}
uint32_t w2_of(int n2, int n3) { return uint32_t(n2) | uint32_t(n3) << 10; }

// Takes three or four corner indices; a triangle gets a spare 0 as its fourth. The words must
// follow the layout that Record's accessors read and add up to kRecordBytes for the kind.
Prim make_prim(int kind, std::initializer_list<int> c, bool one_sided, bool overlay, bool farthest) {
  std::vector<int> i(c);
  if (i.size() < 4) i.push_back(0);
  Prim p{kind, {}};
  auto& w = p.words;
  w = {w0_of(i[0], i[1], i[2], one_sided, overlay), w1_of(kCorners[kind] == 4 ? i[3] : 0, 0, 1, farthest),
       w2_of(2, 3)};
  auto colour = [&](int n) { return 0x00102030u + 0x00030201u * uint32_t(n); };
  w.push_back(colour(0) | kCommand[kind] << 24);
  if (kind == 2 || kind == 3) {
    // The upper byte 0x5A is filler, but base_packet compares the whole word, so a renderer has to
    // copy it unchanged.
    for (int n = 1; n < kCorners[kind]; ++n) w.push_back(colour(n) | 0x5A000000u);
  }
  if (kind >= 4) {
    w.push_back(0x7FC00000u | 10u | 20u << 8);  // uv0 + palette
    w.push_back(0x00150000u | 13u | 40u << 8);  // uv1 + page
    if (kCorners[kind] == 4)
      w.push_back(33u | 60u << 8 | (50u | 70u << 8) << 16);  // uv2, uv3
    else
      w.push_back(0xBEEF0000u | 33u | 60u << 8);
  }
  if (kind >= 6) {
    for (int n = 1; n < kCorners[kind]; ++n) w.push_back(colour(n) | 0x5A000000u);
  }
  return p;
}

// Rewrites all the state a run depends on, so scenes can be planted one after another. The view
// goes both into PolyWork and into the GTE registers, and the two copies must agree.
void plant(const Scene& s) {
  const View& v = s.view;
  pgxp_set_ws_active(false);
  // Each entry is a chain of its own that starts out empty, not linked to the next entry.
  for (uint32_t k = 0; k < 4096; ++k) sw(kOt + 4 * k, kEnd);
  for (uint32_t a = kPackets; a < kPacketsEnd; a += 4) sw(a, 0);
  for (size_t i = 0; i < s.verts.size(); ++i)
    put_s16(kVerts + 8 * uint32_t(i), {s.verts[i].x, s.verts[i].y, s.verts[i].z, 0});
  for (size_t i = 0; i < s.normals.size(); ++i)
    put_s16(kNormals + 8 * uint32_t(i), {s.normals[i].x, s.normals[i].y, s.normals[i].z, 0});
  uint32_t at = kPrims;
  for (int k = 0; k < 8; ++k) {
    uint32_t n = 0;
    for (const Prim& p : s.prims) {
      if (p.kind != k) continue;
      for (size_t i = 0; i < p.words.size(); ++i) sw(at + 4 * uint32_t(i), p.words[i]);
      at += uint32_t(kRecordBytes[k]);
      ++n;
    }
    sh(kPart + kMpCounts + 2 * uint32_t(k), n);
  }
  sw(kPart + kMpVertices, kVerts);
  sw(kPart + kMpNormals, kNormals);
  sw(kPart + kMpPrims, kPrims);

  // Clears the whole work area first; the stores below would be lost if this came later.
  for (uint32_t a = 0; a < 1024; a += 4) sw(kPw + a, 0);
  sh(kPw + kPwWidth, uint32_t(v.width));
  sh(kPw + kPwHeight, uint32_t(v.height));
  sh(kPw + kPwNear, uint32_t(v.near));
  sh(kPw + kPwH, uint32_t(v.h));
  sh(kPw + kPwDepthShift, uint32_t(v.shift));
  sw(kPw + kPwTrCopy + 8, uint32_t(v.tz));
  // Five words of a packed 3 by 3 matrix, two elements to a word: 4096, which is 1.0, falls on the
  // diagonal at words 0, 2 and 4.
  const uint32_t rot[5] = {4096, 0, 4096, 0, 4096};
  for (uint32_t i = 0; i < 5; ++i) sw(kPw + kPwRotCopy + 4 * i, rot[i]);
  // Packs nine elements row by row, low half first. The uint16_t casts keep a negative element's
  // sign bits out of the upper half.
  auto five = [](const int16_t* m, uint32_t* w) {
    w[0] = uint16_t(m[0]) | uint32_t(uint16_t(m[1])) << 16;
    w[1] = uint16_t(m[2]) | uint32_t(uint16_t(m[3])) << 16;
    w[2] = uint16_t(m[4]) | uint32_t(uint16_t(m[5])) << 16;
    w[3] = uint16_t(m[6]) | uint32_t(uint16_t(m[7])) << 16;
    w[4] = uint16_t(m[8]);
  };
  // Two clip plane normals fill the first two rows, and the third row passes on the depth, negated
  // in the vertical matrix below.
  int16_t hm[9] = {v.planes[0][0], v.planes[0][1], v.planes[0][2], v.planes[1][0], v.planes[1][1],
                   v.planes[1][2], 0, 0, 4096};
  int16_t vm[9] = {v.planes[2][0], v.planes[2][1], v.planes[2][2], v.planes[3][0], v.planes[3][1],
                   v.planes[3][2], 0, 0, -4096};
  uint32_t hw[5], vw[5], ow[5];
  five(hm, hw);
  five(vm, vw);
  five(v.om, ow);
  for (uint32_t i = 0; i < 5; ++i) {
    sw(kPw + kPwHorizClip + 4 * i, hw[i]);
    sw(kPw + kPwVertClip + 4 * i, vw[i]);
    sw(kPw + kPwOverlayMatrix + 4 * i, ow[i]);
  }
  sw(kPw + kPwUvOffset, v.uv_offset);
  sh(kPw + kPwMirror, uint32_t(v.mirror));
  sw(kPw + kPwOverlayMask, v.overlay_mask);
  sw(kPw + kPwOverlayModes, v.overlay_modes);
  sh(kPw + kPwOverlayCentre, uint32_t(v.ocentre_u));
  sh(kPw + kPwOverlayCentre + 2, uint32_t(v.ocentre_v));
  sw(kPw + kPwOt, kOt);
  sw(kPw + kPwPacket, kPackets);
  sw(kPw + kPwPart, kPart);
  sw(kPw + kPwVertices, kVerts);
  sw(kPw + kPwNormals, kNormals);
  sw(kPw + kPwOverlayTriCmd, v.overlay_tri);
  sw(kPw + kPwOverlayQuadCmd, v.overlay_quad);

  for (int i = 0; i < 5; ++i) gte_ctc2(nullptr, GTE_RT + i, rot[i]);
  gte_ctc2(nullptr, GTE_TRX, 0);
  gte_ctc2(nullptr, GTE_TRY, 0);
  gte_ctc2(nullptr, GTE_TRZ, uint32_t(v.tz));
  gte_ctc2(nullptr, GTE_OFX, uint32_t(v.ofx) << 16);
  gte_ctc2(nullptr, GTE_OFY, uint32_t(v.ofy) << 16);
  gte_ctc2(nullptr, GTE_H, uint32_t(v.h));
  // The overlay matrix goes in as the light matrix and the centre as the background colour, so the
  // GTE's lighting sum matches the one in overlay_uv.
  for (uint32_t i = 0; i < 5; ++i) gte_ctc2(nullptr, GTE_LLM + int(i), ow[i]);
  gte_ctc2(nullptr, GTE_RBK, uint32_t(int32_t(v.ocentre_u)));
  gte_ctc2(nullptr, GTE_GBK, uint32_t(int32_t(v.ocentre_v)));
  gte_ctc2(nullptr, GTE_BBK, 0);
}

uint32_t packet_end() { return lw(kPw + kPwPacket); }

// A bit counts only if both masks keep it. This packet's mask must be as long as its words; a
// short mask on the other side counts as all ones.
bool Packet::operator==(const Packet& o) const {
  if (words.size() != o.words.size()) return false;
  for (size_t i = 0; i < words.size(); ++i) {
    uint32_t m = mask[i] & (i < o.mask.size() ? o.mask[i] : 0xFFFFFFFFu);
    if ((words[i] ^ o.words[i]) & m) return false;
  }
  return true;
}

Table read_table() { return read_table(kOt, 4096); }

// A tag holds the word count in its top byte and the next address below: 0x04120020 means four
// words, then the packet at 0x80120020. Entries without packets get no key.
Table read_table(uint32_t ot, uint32_t entries) {
  Table t;
  for (uint32_t k = 0; k < entries; ++k) {
    uint32_t at = lw(ot + 4 * k) & 0xFFFFFF;
    int guard = 0;
    // The guard ends a chain that loops back on itself, leaving a long list instead of a hang.
    while (at != kEnd && guard++ < 100000) {
      uint32_t addr = 0x80000000u | at;
      uint32_t tag = lw(addr);
      Packet p;
      for (uint32_t i = 0; i < (tag >> 24); ++i) p.words.push_back(lw(addr + 4 + 4 * i));
      p.mask.assign(p.words.size(), 0xFFFFFFFFu);
      t[k].push_back(p);
      at = tag & 0xFFFFFF;
    }
  }
  return t;
}

Table model_a(const Scene& s) { return model(s, false); }
Table model_b(const Scene& s) { return model(s, true); }

size_t count(const Table& t) {
  size_t n = 0;
  for (const auto& [k, list] : t) n += list.size();
  return n;
}

// The second table is the expected one. Entries found in either are checked, and where the packet
// counts differ the words are not compared. The text is empty when the tables match.
bool same(const Table& a, const Table& b, std::string* why) {
  std::ostringstream o;
  bool ok = true;
  std::vector<uint32_t> keys;
  for (const auto& [k, l] : a) keys.push_back(k);
  for (const auto& [k, l] : b)
    if (!a.count(k)) keys.push_back(k);
  for (uint32_t k : keys) {
    auto ia = a.find(k), ib = b.find(k);
    size_t na = ia == a.end() ? 0 : ia->second.size(), nb = ib == b.end() ? 0 : ib->second.size();
    if (na != nb) {
      o << "entry " << k << ": " << na << " packets, expected " << nb << "\n";
      ok = false;
      continue;
    }
    for (size_t i = 0; i < na; ++i) {
      const Packet& pa = ia->second[i];
      const Packet& pb = ib->second[i];
      if (!(pb == pa)) {
        ok = false;
        o << "entry " << k << " packet " << i << ":";
        for (uint32_t w : pa.words) o << " " << std::hex << w;
        o << "\n   expected:";
        for (uint32_t w : pb.words) o << " " << std::hex << w;
        o << std::dec << "\n";
      }
    }
  }
  if (why) *why = o.str();
  return ok;
}

void RenderTest::SetUp() {
  LibTest::SetUp();
  guest_reset(KitReset::kAsMain);
}

// The mismatch is a non-fatal failure, so the table is still returned for further checks.
Table RenderTest::run_and_compare(NativeFn renderer, const Scene& s, Table (*model)(const Scene&)) {
  plant(s);
  guest_call(renderer, {kPart, kPw});
  Table t = read_table();
  std::string why;
  EXPECT_TRUE(same(t, model(s), &why)) << why;
  return t;
}

}  // namespace rk
