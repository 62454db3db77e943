// Course queries on the loaded course: the section that holds a point (a
// walk over the sections' start planes from a hint), the section nearest a
// point, a point's course distance, the surface polygon under a point and
// its height there, and where a wheel's movement first crosses one of its
// section's edges. The GTE serves as the calculator for the 2D cross and
// dot products, so its registers end as the console's do.
//
// A section without a neighbour on an open course has 0 for its record:
// the lookup and the wheel contact skip it, and the course distance takes
// plane value 0 and start distance 0 for it, what a zeroed page gives.
#include "game/common/sdk/clib/div64.h"
#include "game/tamain/course/course_data.h"
#include "game/tamain/course/course_query.h"
#include "runtime/gte.h"
#include "runtime/guest.h"

#include <initializer_list>

namespace {

constexpr uint32_t kNclip = 0x01400006;       // signed doubled area of SXY0-SXY2
constexpr uint32_t kOuterRaw = 0x0170000C;    // outer product of the matrix diagonal and IR, no shift
constexpr uint32_t kRotV0Raw = 0x00406012;    // rotation matrix times vector 0, no shift
constexpr uint32_t kLightV1Raw = 0x0042E012;  // light matrix times vector 1, no shift
constexpr int32_t kMeshLimit = 32767;         // a movement beyond it in mesh units crosses nothing

inline int32_t s16(uint32_t v) { return int16_t(v); }

uint32_t section(uint32_t index) { return lw(lw(kSectionTableCell) + kStSections + 4 * index); }

// A course coordinate in its section's mesh units: relative to the origin
// (the centre's top 12 bits), by 256.
int32_t mesh_units(uint32_t coordinate, uint32_t s, uint32_t axis) {
  return int32_t(sra(coordinate - (lw(s + kSecCentre + 4 * axis) & kMeshOrigin), kMeshUnitShift));
}

// The plane test value of the point p against section s's start plane: 0 or
// more once the point has passed it. The difference goes through `scratch`
// (three words of the caller's frame) to the dot product.
int32_t plane_value(CPU* cpu, uint32_t scratch, uint32_t p, uint32_t s) {
  for (uint32_t i = 0; i < 3; ++i) sw(scratch + 4 * i, lw(p + 4 * i) - lw(s + kSecPlanePoint + 4 * i));
  return int32_t(CALL_RA(tamain_8006e9ac, kCallRa, scratch, s + kSecDirection));
}

// (U - P) x (V - P) over packed (x, z) pairs, by the GTE's normal clip.
int32_t cross(CPU* cpu, uint32_t p, uint32_t u, uint32_t v) {
  gte_mtc2(cpu, GTE_SXY0, p);
  gte_mtc2(cpu, GTE_SXY1, u);
  gte_mtc2(cpu, GTE_SXY2, v);
  gte_cmd(cpu, kNclip);
  return int32_t(gte_mfc2(cpu, GTE_MAC0));
}

uint32_t vertex(uint32_t verts, uint32_t word, uint32_t which) {
  return verts + kVertexBytes * ((word >> (kPolyVertexBits * which)) & kPolyVertexMask);
}

}  // namespace

// the course height at (a0, a2, a1) in sixteenths, from the section hint
// in the word at a3, which receives the section found; 0x7fffffff none
void tamain_800210ec(CPU* cpu) {
  charge(cpu, 16);
  GuestFrame<{.size = 48, .ra_at = 40}> f(cpu);
  uint32_t hint = cpu->a3(), pos = f.sp() + 16;
  sh(pos + kPosSection, lhu(hint));
  sw(pos + kPosPoint, cpu->a0() << 4);
  sw(pos + kPosPoint + 4, cpu->a2() << 4);
  sw(pos + kPosPoint + 8, cpu->a1() << 4);
  CALL_RA(tamain_80025a2c, kCallRa, pos);
  sw(hint, lhu(pos + kPosSection));
  uint32_t h = lw(pos + kPosHeight);
  ret(cpu, h == kNoSurface ? h : sra(h, 4));
  f.leave();
}

// the section whose centre is nearest the point a0 (the lowest index of a
// tie), walked on to the section that holds it; -1 when there is none
void tamain_80023cb8(CPU* cpu) {
  charge(cpu, 12);
  GuestFrame<{.size = 32, .ra_at = 24, .s_at = 16, .s_count = 2}> f(cpu);
  uint32_t p = cpu->a0(), table = lw(kSectionTableCell);
  uint32_t n = lhu(table + kStCount), best = 0xFFFFFFFF;
  int32_t nearest = 0x7fffffff;
  for (uint32_t i = 0; i < n; ++i) {
    uint32_t s = lw(table + kStSections + 4 * i), d = 0;
    for (uint32_t k = 0; k < 3; ++k) {
      uint32_t v = sra(lw(s + kSecCentre + 4 * k) - lw(p + 4 * k), 16);
      d += v * v;
    }
    if (int32_t(d) < nearest) {
      nearest = int32_t(d);
      best = i;
    }
    loop_edge(cpu, 26, 0x80023cb8);
  }
  ret(cpu, best == 0xFFFFFFFF ? best : CALL_RA(tamain_80023d9c, kCallRa, best, p));
  f.leave();
}

// the section that holds the point a1 along the course, walked from section
// a0 over the start planes: back while the point has not passed its
// section's plane, then on while it has passed the next one's
void tamain_80023d9c(CPU* cpu) {
  charge(cpu, 10);
  GuestFrame<{.size = 48, .ra_at = 40, .s_at = 28, .s_count = 3}> f(cpu);
  uint32_t i = cpu->a0(), p = cpu->a1(), scratch = f.sp() + 16;
  uint32_t s = section(i);
  // A point that has passed every plane of a closed course (or none) would
  // walk round for ever; once round, the walk stops where it is.
  const uint32_t limit = lhu(lw(kSectionTableCell) + kStCount);
  uint32_t moves = 0;
  bool back = false;
  while (plane_value(cpu, scratch, p, s) < 0) {
    uint32_t prev = lw(s + kSecPrev);
    if (prev == 0 || moves++ == limit) {
      back = true;
      break;
    }
    i = uint32_t(s16(lhu(s + kSecPrevIndex)));
    s = prev;
    loop_edge(cpu, 14, 0x80023d9c);
  }
  for (moves = 0; !back; ++moves) {
    uint32_t next = lw(s + kSecNext);
    if (next == 0 || moves == limit || plane_value(cpu, scratch, p, next) < 0) break;
    i = uint32_t(s16(lhu(s + kSecNextIndex)));
    s = next;
    loop_edge(cpu, 14, 0x80023d9c);
  }
  ret(cpu, i);
  f.leave();
}

// wheel contact: every movement of the four WheelContacts a1 tested
// against the edges of section a0 and of its neighbours
void tamain_80023f00(CPU* cpu) {
  charge(cpu, 16);
  GuestFrame<{.size = 32, .ra_at = 24, .s_at = 16, .s_count = 2}> f(cpu);
  uint32_t s = section(cpu->a0()), w = cpu->a1();
  for (uint32_t k = 0; k < kWheelContacts; ++k) sw(w + kWheelContactBytes * k + kWcFraction, kNoCrossing);
  CALL_RA(tamain_800241ac, kCallRa, w, s);
  if (uint32_t next = lw(s + kSecNext); next != 0) CALL_RA(tamain_800241ac, kCallRa, w, next);
  if (uint32_t prev = lw(s + kSecPrev); prev != 0) CALL_RA(tamain_800241ac, kCallRa, w, prev);
  f.leave();
}

// the course distance of the point a1, from the section hint a0: the
// section's start distance and the span to the next one's, shared by the
// weighted distances from the two start planes
void tamain_80023f74(CPU* cpu) {
  charge(cpu, 40);
  GuestFrame<{.size = 48, .ra_at = 40, .s_at = 28, .s_count = 3}> f(cpu);
  uint32_t p = cpu->a1(), scratch = f.sp() + 16;
  uint32_t s = section(CALL_RA(tamain_80023d9c, kCallRa, cpu->a0(), p));
  uint32_t n = lw(s + kSecNext);
  int32_t t1 = plane_value(cpu, scratch, p, s);
  int32_t t2 = n != 0 ? plane_value(cpu, scratch, p, n) : 0;
  int32_t a = int32_t((int64_t(t1) * s16(lhu(s + kSecWeight))) >> 12);
  int32_t b = int32_t((int64_t(t2) * s16(lhu(s + kSecNextWeight))) >> 12);
  int32_t den = int32_t(uint32_t(a) + uint32_t(b));
  int32_t fraction = den != 0 ? divide64(cpu, int64_t(a) * 4096, den) : 0;
  int32_t length = int32_t(lw(lw(kSectionTableCell) + kStLength));
  int32_t from = int32_t(lw(s + kSecStartDistance));
  int32_t to = n != 0 ? int32_t(lw(n + kSecStartDistance)) : 0;
  int32_t span = int32_t(uint32_t(to) - uint32_t(from));
  if (span > length)
    span = int32_t(uint32_t(span) - uint32_t(length));
  else if (span < 0)
    span = int32_t(uint32_t(span) + uint32_t(length));
  int32_t d = int32_t(uint32_t(from) + uint32_t((int64_t(span) * fraction) >> 12));
  if (d > length)
    d = int32_t(uint32_t(d) - uint32_t(length));
  else if (d < 0)
    d = int32_t(uint32_t(d) + uint32_t(length));
  ret(cpu, uint32_t(d));
  f.leave();
}

// lowers the crossing fraction of each of the four WheelContacts a0 whose
// movement crosses an edge of section a1 first, with the edge's direction
void tamain_800241ac(CPU* cpu) {
  charge(cpu, 20);
  GuestFrame<{.size = 32, .ra_at = 24, .s_at = 16, .s_count = 2}> f(cpu);
  uint32_t w = cpu->a0(), s = cpu->a1();
  uint32_t edges = lw(s + kSecEdges), n = lw(edges);
  if (n == 0) {
    f.leave();
    return;
  }
  for (uint32_t k = 0; k < kWheelContacts; ++k) {
    uint32_t r = w + kWheelContactBytes * k;
    int32_t sx = mesh_units(lw(r + kWcStart), s, 0), sz = mesh_units(lw(r + kWcStart + 4), s, 2);
    int32_t ex = mesh_units(lw(r + kWcEnd), s, 0), ez = mesh_units(lw(r + kWcEnd + 4), s, 2);
    sh(r + kWcStartMesh, uint32_t(sx));
    sh(r + kWcStartMesh + 2, uint32_t(sz));
    sh(r + kWcEndMesh, uint32_t(ez));
    sh(r + kWcEndMesh + 2, uint32_t(ex));
    bool far = false;
    for (int32_t v : {sx, sz, ex, ez}) far |= v < -kMeshLimit || v > kMeshLimit;
    sh(r + kWcNormal, far ? 0 : uint32_t(-(ez - sz)));
    sh(r + kWcNormal + 2, far ? 0 : uint32_t(ex - sx));
    loop_edge(cpu, 40, 0x800241ac);
  }
  uint32_t verts = lw(s + kSecMesh + kMeshVertices);
  for (uint32_t e = 0; e < n; ++e) {
    uint32_t entry = edges + kEdgeEntries + kEdgeBytes * e;
    uint32_t pq = lw(entry + kEdgeVertices), normal = lw(entry + kEdgeNormal);
    uint32_t pw = lw(verts + kVertexBytes * (pq & 0xffff)), qw = lw(verts + kVertexBytes * (pq >> 16));
    for (uint32_t k = 0; k < kWheelContacts; ++k) {
      uint32_t r = w + kWheelContactBytes * k;
      // Rows start, end, P against the edge's normal; P, end, Q against the
      // movement's. The end point's pair is stored z first, so that one word
      // gives the first row's third element and the second row's first.
      uint32_t end_zx = lw(r + kWcEndMesh), end_z = lhu(r + kWcEndMesh);
      gte_ctc2(cpu, GTE_RT, lw(r + kWcStartMesh));
      gte_ctc2(cpu, GTE_RT + 1, end_zx);
      gte_ctc2(cpu, GTE_RT + 2, end_z);
      gte_ctc2(cpu, GTE_RT + 3, pw);
      gte_ctc2(cpu, GTE_RT + 4, 0);
      gte_mtc2(cpu, GTE_VXY0, normal);
      gte_mtc2(cpu, GTE_VZ0, 0);
      gte_cmd(cpu, kRotV0Raw);
      int32_t np = int32_t(gte_mfc2(cpu, GTE_MAC0 + 3));
      int32_t d1 = int32_t(gte_mfc2(cpu, GTE_MAC0 + 1) - uint32_t(np));
      int32_t d2 = int32_t(gte_mfc2(cpu, GTE_MAC0 + 2) - uint32_t(np));
      charge(cpu, 30);
      if ((d1 ^ d2) >= 0) continue;
      gte_ctc2(cpu, GTE_LLM, pw);
      gte_ctc2(cpu, GTE_LLM + 1, end_zx);
      gte_ctc2(cpu, GTE_LLM + 2, end_z);
      gte_ctc2(cpu, GTE_LLM + 3, qw);
      gte_ctc2(cpu, GTE_LLM + 4, 0);
      gte_mtc2(cpu, GTE_VXY1, lw(r + kWcNormal));
      gte_mtc2(cpu, GTE_VZ1, 0);
      gte_cmd(cpu, kLightV1Raw);
      uint32_t me = gte_mfc2(cpu, GTE_MAC0 + 2);
      int32_t mp = int32_t(gte_mfc2(cpu, GTE_MAC0 + 1) - me), mq = int32_t(gte_mfc2(cpu, GTE_MAC0 + 3) - me);
      charge(cpu, 20);
      if ((mp ^ mq) >= 0) continue;
      int32_t fraction = divide64(cpu, int64_t(d1) * 4096, int32_t(uint32_t(d1) - uint32_t(d2)));
      if (fraction < int32_t(lw(r + kWcFraction))) {
        sw(r + kWcFraction, uint32_t(fraction));
        sh(r + kWcTangent, normal >> 16);
        sh(r + kWcTangent + 2, uint32_t(-s16(normal)));
      }
    }
    loop_edge(cpu, 12, 0x800241ac);
  }
  f.leave();
}

// the first surface polygon of section a0's grid cell under the point a1
// that holds it (an edge counts as inside), 0 when none does
void tamain_80024ec8(CPU* cpu) {
  charge(cpu, 30);
  uint32_t s = cpu->a0(), p = cpu->a1();
  int32_t lx = mesh_units(lw(p), s, 0), lz = mesh_units(lw(p + 8), s, 2);
  uint32_t g = lw(s + kSecGrid);
  uint32_t column = sra(uint32_t(lx - s16(lhu(g + kGridOriginX))), lhu(g + kGridColumnShift));
  uint32_t row = sra(uint32_t(lz - s16(lhu(g + kGridOriginZ))), lhu(g + kGridRowShift));
  if (column >= kGridSide || row >= kGridSide) {
    ret(cpu, 0);
    return;
  }
  uint32_t c = row * kGridSide + column, n = lhu(g + kGridCounts + 2 * c);
  uint32_t list = lw(g + kGridLists + 4 * c), verts = lw(s + kSecMesh + kMeshVertices);
  uint32_t at = (uint32_t(lx) & 0xffff) | uint32_t(lz) << 16;
  for (uint32_t e = 0; e < n; ++e) {
    uint32_t poly = lw(list + 4 * e), w0 = lw(poly);
    uint32_t a = lw(vertex(verts, w0, 0)), b = lw(vertex(verts, w0, 1)), cc = lw(vertex(verts, w0, 2));
    bool inside;
    if (w0 & kPolyQuad) {
      uint32_t d = lw(vertex(verts, lw(poly + 4), 0));
      inside = cross(cpu, at, a, b) >= 0 && cross(cpu, at, b, cc) >= 0 && cross(cpu, at, cc, d) >= 0 &&
               cross(cpu, at, d, a) >= 0;
    } else {
      inside = cross(cpu, at, a, b) >= 0 && cross(cpu, at, b, cc) >= 0 && cross(cpu, at, cc, a) >= 0;
    }
    if (inside) {
      ret(cpu, poly);
      return;
    }
    loop_edge(cpu, 40, 0x80024ec8);
  }
  ret(cpu, 0);
}

// the height of surface polygon a1 of section a0 under the point a2: the
// plane through a corner and two vertices (a quadrilateral's centre and the
// two vertices either side of the point)
void tamain_80025654(CPU* cpu) {
  charge(cpu, 60);
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  uint32_t s = cpu->a0(), poly = cpu->a1(), p = cpu->a2();
  int32_t lx = mesh_units(lw(p), s, 0), lz = mesh_units(lw(p + 8), s, 2);
  uint32_t base = lw(s + kSecCentre + 4) & kMeshOrigin;
  uint32_t verts = lw(s + kSecMesh + kMeshVertices), w0 = lw(poly);
  struct V {
    int32_t x, z, y;
  };
  auto at = [](uint32_t v) { return V{s16(lhu(v + kVertexX)), s16(lhu(v + kVertexZ)), s16(lhu(v + kVertexY))}; };
  V corner[4] = {at(vertex(verts, w0, 0)), at(vertex(verts, w0, 1)), at(vertex(verts, w0, 2)), {}};
  V o, v1, v2;
  if ((w0 & kPolyQuad) == 0) {
    o = corner[2], v1 = corner[0], v2 = corner[1];
  } else {
    corner[3] = at(vertex(verts, lw(poly + 4), 0));
    auto mean = [&](int32_t V::*m) {
      int32_t sum = corner[0].*m + corner[1].*m + corner[2].*m + corner[3].*m;
      return s16(uint32_t((sum < 0 ? sum + 3 : sum) >> 2));
    };
    o = {mean(&V::x), mean(&V::z), mean(&V::y)};
    // Which side of the point each vertex lies, by the GTE's outer product.
    gte_ctc2(cpu, GTE_RT, uint32_t(lx - o.x) & 0xffff);
    gte_ctc2(cpu, GTE_RT + 2, uint32_t(lz - o.z) & 0xffff);
    uint32_t mask = 0;
    for (uint32_t k = 0; k < 4; ++k) {
      gte_mtc2(cpu, GTE_IR1, uint32_t(corner[k].x - o.x));
      gte_mtc2(cpu, GTE_IR2, uint32_t(corner[k].z - o.z));
      gte_cmd(cpu, kOuterRaw);
      if (int32_t(gte_mfc2(cpu, GTE_MAC0 + 3)) > 0) mask |= 1u << k;
    }
    charge(cpu, 40);
    int first = 0;
    if (mask - 1 < kHeightPairCaseCount) {
      uint32_t target = lw(kHeightPairCases + 4 * (mask - 1));
      switch (target) {
        case kPairDA: first = 3; break;
        case kPairBC: first = 1; break;
        case kPairCD: first = 2; break;
        case kPairAB: first = 0; break;
        default:
          f.leave();
          rt_jump(cpu, target);
          return;
      }
    }
    v1 = corner[first], v2 = corner[(first + 1) & 3];
  }
  int32_t e1x = v1.x - o.x, e1z = v1.z - o.z, e2x = v2.x - o.x, e2z = v2.z - o.z;
  int32_t px = int32_t(uint32_t(lx) - uint32_t(o.x)), pz = int32_t(uint32_t(lz) - uint32_t(o.z));
  auto mul = [](int32_t a, int32_t b) { return int32_t(uint32_t(a) * uint32_t(b)); };
  int32_t den = int32_t(uint32_t(mul(e1x, e2z)) - uint32_t(mul(e1z, e2x)));
  int32_t b1 = int32_t(uint32_t(mul(e2z, px)) - uint32_t(mul(e2x, pz)));
  int32_t b2 = int32_t(uint32_t(mul(e1x, pz)) - uint32_t(mul(e1z, px)));
  int64_t num = int64_t(v1.y - o.y) * b1 + int64_t(v2.y - o.y) * b2;
  int32_t rise = den != 0 ? divide64(cpu, int64_t(uint64_t(num) << 8), den) : 0;
  ret(cpu, base + uint32_t(256 * o.y) + uint32_t(rise));
  f.leave();
}

// fills the CoursePosition a0: the section that holds its point, from its
// hint, and the kind, values and height of the surface polygon under it in
// that section or its next or previous one
void tamain_80025a2c(CPU* cpu) {
  charge(cpu, 24);
  GuestFrame<{.size = 32, .ra_at = 24, .s_at = 16, .s_count = 2}> f(cpu);
  uint32_t r = cpu->a0(), point = r + kPosPoint;
  uint32_t i = CALL_RA(tamain_80023d9c, kCallRa, lhu(r + kPosSection), point);
  sh(r + kPosSection, i);
  uint32_t s = section(i & 0xffff), found = s;
  uint32_t poly = CALL_RA(tamain_80024ec8, kCallRa, s, point);
  for (uint32_t neighbour : {kSecNext, kSecPrev}) {
    uint32_t other = lw(s + neighbour);
    if (poly != 0 || other == 0) continue;
    poly = CALL_RA(tamain_80024ec8, kCallRa, other, point);
    found = other;
  }
  sw(r, 0);
  if (poly != 0) {
    uint32_t w = lw(poly + 4);
    sb(r + kPosSurfaceKind, w >> 28);
    sb(r + kPosSurfaceA, (w >> 23) & 3);
    sb(r + kPosSurfaceB, (w >> 25) & 3);
    sw(r + kPosHeight, CALL_RA(tamain_80025654, kCallRa, found, poly, point));
  } else {
    sb(r + kPosSurfaceKind, kNoSurfaceKind);
    sb(r + kPosSurfaceA, kNoSurfaceA);
    sw(r + kPosHeight, kNoSurface);
  }
  f.leave();
}
