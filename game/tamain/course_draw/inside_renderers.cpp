// The course renderers for what lies wholly inside the view: a track
// section (its eight polygon lists, then its billboards and lamps) and a
// course object (its eight lists). Every polygon is projected, dropped when
// it is one-sided and faces away, sorted into the ordering table by its
// depth, depth-cued and written as its GPU packet; large textured
// triangles and quads are subdivided. One loop per kind and family.
#include "game/tamain/course_draw/course_poly.h"

#include <array>
#include <utility>

namespace {

using namespace course_draw;
using render::kNclip;
using render::kRtps;
using render::kRtpt;
using render::mac0;
using render::magnitude;

constexpr uint32_t kSectionRenderer = 0x80010154, kObjectRenderer = 0x800150a4;

// Each family's renderer: its address, and where it parks its loop while a
// polygon is subdivided (the record rec, `left` records after it).
template <class F>
struct Inside;

template <>
struct Inside<SectionFamily> {
  static constexpr uint32_t kAddress = kSectionRenderer;
  static void park(uint32_t pw, const List& l, uint32_t rec, uint32_t bytes, uint32_t left,
                   bool quad) {
    const uint32_t next = rec + bytes, w0 = lw(next + kPolyWord0);
    uint32_t v[4];
    corner_vertices<SectionFamily>(l.pool, w0, 0, v);
    if (quad) {
      sw(pw + kPwSecNextWord, w0);
      sw(pw + kPwSecNextCorners, v[0]);
    } else {
      sw(pw + kPwSecRecord, rec);
      for (uint32_t i = 0; i < 3; ++i) sw(pw + kPwSecNextCorners + 4 * i, v[i]);
      sw(pw + kPwSecLeft, left);
    }
  }
};

template <>
struct Inside<ObjectFamily> {
  static constexpr uint32_t kAddress = kObjectRenderer;
  static void park(uint32_t pw, const List&, uint32_t rec, uint32_t bytes, uint32_t left,
                   bool quad) {
    sw(pw + kPwObjNextWord, lw(rec + bytes + kPolyWord0));
    if (!quad) sw(pw + kPwObjLeft, left);
  }
};

// One polygon of kind K at rec; gives the new write pointer.
template <class F, int K>
uint32_t draw_polygon(CPU* cpu, uint32_t pw, uint32_t rec, uint32_t left, const List& l) {
  constexpr PolyKind k = kPolyKinds[K];
  constexpr bool quad = k.corners == 4;
  constexpr bool splits = K == kTexTri || K == kTexQuad;
  charge(cpu, quad ? 44 : 34);
  const uint32_t w0 = lw(rec + kPolyWord0), w1 = lw(rec + kPolyWord1);
  uint32_t v[4];
  corner_vertices<F>(l.pool, w0, w1, v);
  const uint32_t pk = l.pk;

  // Projection and facing: a one-sided triangle is dropped when it turns
  // away; a quad when both its halves do.
  uint32_t area, sz[4];
  const int* screen;
  if constexpr (quad) {
    load_vertex(cpu, 0, v[1]);
    if constexpr (splits) keep_quad_vector(cpu, pw);
    load_vertex(cpu, 1, v[2]);
    load_vertex(cpu, 2, v[0]);
    gte_cmd(cpu, kRtpt);
    gte_cmd(cpu, kNclip);
    const int32_t n1 = mac0(cpu);
    gte_swc2(cpu, GTE_SXY0, pk + xy_at(k, 1));
    if constexpr (splits) keep_quad_screen(cpu, pw);
    load_vertex(cpu, 0, v[3]);
    gte_cmd(cpu, kRtps);
    gte_cmd(cpu, kNclip);
    const int32_t n2 = mac0(cpu);
    if (w0 & (0u - uint32_t(n1)) & uint32_t(n2) & kPolyOneSided) return pk;
    area = magnitude(n1) + magnitude(n2);
    for (int i = 0; i < 4; ++i) sz[i] = gte_mfc2(cpu, GTE_SZ0 + i);
    screen = kQuadScreen;
  } else {
    for (int c = 0; c < 3; ++c) load_vertex(cpu, F::kTriVector[c], v[c]);
    gte_cmd(cpu, kRtpt);
    gte_cmd(cpu, kNclip);
    const int32_t n = mac0(cpu);
    if (w0 & uint32_t(n) & kPolyOneSided) return pk;
    area = magnitude(n);
    for (int i = 0; i < 3; ++i) sz[i] = gte_mfc2(cpu, GTE_SZ1 + i);
    screen = F::kTriScreen;
  }

  const Sort s = F::sort(w0, sz, k.corners, l.shift, l.ot);
  gte_mtc2(cpu, GTE_IR0, (w1 & F::kNoCue) ? 0 : lhu(l.cue + 2 * s.depth));
  uint32_t col[4];
  cue_colours<F, K>(cpu, rec, col);
  uint32_t tex[3] = {0, 0, 0};
  if constexpr (k.textured) F::textures(l.textures, rec, area, tex);

  if constexpr (splits) {
    if (area >= (quad ? kSplitQuadOnce : kSplitTriangle)) {
      Inside<F>::park(pw, l, rec, F::bytes(K), left, quad);
      split_hand_over(cpu, pw, tex, s.entry, pk, quad, quad ? kQuadVector : F::kTriVector, screen);
      if (!quad)
        split_triangle(cpu, pw, Inside<F>::kAddress);
      else if (area < kSplitQuad)
        split_quad_once(cpu, pw, Inside<F>::kAddress);
      else
        split_quad(cpu, pw, Inside<F>::kAddress);
      return lw(pw + kPwChainEnd);
    }
  }
  write_packet<K>(cpu, pk, screen, col, tex);
  render::link(s.entry, pk);
  return pk + packet_size(k);
}

// The n records of kind K from rec; gives the address after them.
template <class F, int K>
uint32_t draw_list(CPU* cpu, uint32_t pw, uint32_t rec, uint32_t n, List& l) {
  for (uint32_t i = 0; i < n; ++i, rec += F::bytes(K)) {
    l.pk = draw_polygon<F, K>(cpu, pw, rec, n - 1 - i, l);
    loop_edge(cpu, 4, Inside<F>::kAddress);
  }
  return rec;
}

template <class F, size_t... K>
constexpr std::array<ListFn, 8> lists_of(std::index_sequence<K...>) {
  return {draw_list<F, int(K)>...};
}
template <class F>
constexpr std::array<ListFn, 8> kLists = lists_of<F>(std::make_index_sequence<8>());

}  // namespace

namespace course_draw {

void draw_section(CPU* cpu, const ListFn* lists) {
  charge(cpu, 24);
  GuestFrame<{.size = 56, .ra_at = 48, .s_at = 16, .s_count = 8}> f(cpu);
  const uint32_t pw = cpu->a0(), section = cpu->a1();
  const uint32_t model = cpu->a2() == 0 ? section + kSecMesh : lw(section + kSecMesh2);
  sw(pw + kPwSecSection, section);
  sw(pw + kPwSecVertices, lw(model + kPmVertices));
  CALL_RA(tamain_80026e78, kCallRa, pw, section);
  sw(pw + kPwSecRecord, lw(model + kPmPolygons));
  sw(pw + kPwSecModel, model);
  for (uint32_t kind = 0; kind < 8; ++kind) {
    const uint32_t n = lhu(model + kPmCounts + 2 * kind);
    if (n == 0) continue;
    charge(cpu, 10);
    List l = SectionFamily::list(pw, kind);
    const uint32_t end = lists[kind](cpu, pw, lw(pw + kPwSecRecord), n, l);
    sw(pw + kPwSecPacket, l.pk);
    sw(pw + kPwSecRecord, end);
  }
  const uint32_t lamps =
      CALL_RA(tamain_80026564, kCallRa, pw, lw(pw + kPwSecRecord), lhu(model + kPmBillboards));
  CALL_RA(tamain_800267b4, kCallRa, pw, lamps, lhu(model + kPmLampCount));
  f.leave();
}

void draw_object(CPU* cpu, const ListFn* lists) {
  charge(cpu, 12);
  const uint32_t pw = cpu->a0();
  uint32_t model = cpu->a1();
  for (uint32_t kind = 0; kind < 8; ++kind) {
    const uint32_t n = lhu(model + kPmCounts + 2 * kind);
    if (n == 0) continue;
    charge(cpu, 10);
    List l = ObjectFamily::list(pw, kind);
    const uint32_t end = lists[kind](cpu, pw, lw(pw + kPwObjRecord), n, l);
    sw(pw + kPwObjPacket, l.pk);
    sw(pw + kPwObjRecord, end);
    model = lw(pw + kPwObjModel);
  }
  ret(cpu, model);
}

}  // namespace course_draw

// draws the track section a1 that lies wholly inside the view, in pass a2 (0
// main view, else the mirror's model): its eight polygon lists, then its
// billboards and its lamps
void tamain_80010154(CPU* cpu) { draw_section(cpu, kLists<SectionFamily>.data()); }

// draws the course object a1 whose bounding points all lie inside the view:
// its eight polygon lists; v0 = the model, as the view record holds it
void tamain_800150a4(CPU* cpu) { draw_object(cpu, kLists<ObjectFamily>.data()); }
