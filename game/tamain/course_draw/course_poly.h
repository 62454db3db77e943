// What the four course renderers share: the eight polygon kinds, the two
// record families (track sections and course objects) with what differs
// between them, the packet writer, the depth cue and the subdivision of
// large textured polygons. A renderer is one loop per kind and family,
// written once as a template over a family and a kind.
#pragma once

#include "game/common/models/render_lib.h"
#include "game/common/maths/view_work.h"
#include "game/tamain/course/course_data.h"
#include "runtime/gte.h"
#include "runtime/guest.h"

namespace course_draw {

// ---------------------------------------------------------------------------
// The polygon kinds, 0..7 for kinds 1..8: flat, Gouraud, textured and
// Gouraud-textured triangles and quads.
struct PolyKind {
  uint8_t corners;        // 3 or 4
  bool shaded;            // a colour per corner
  bool textured;          // a texture word per corner
  uint8_t section_bytes;  // record sizes
  uint8_t object_bytes;
  uint8_t length;  // the packet's words after its tag
};
constexpr PolyKind kPolyKinds[8] = {
    {3, false, false, kSecPolyBytes[0], kObjPolyBytes[0], 4},  // flat
    {4, false, false, kSecPolyBytes[1], kObjPolyBytes[1], 5},
    {3, true, false, kSecPolyBytes[2], kObjPolyBytes[2], 6},  // Gouraud
    {4, true, false, kSecPolyBytes[3], kObjPolyBytes[3], 8},
    {3, false, true, kSecPolyBytes[4], kObjPolyBytes[4], 7},  // textured
    {4, false, true, kSecPolyBytes[5], kObjPolyBytes[5], 9},
    {3, true, true, kSecPolyBytes[6], kObjPolyBytes[6], 9},  // Gouraud textured
    {4, true, true, kSecPolyBytes[7], kObjPolyBytes[7], 12},
};
constexpr int kTexTri = 4, kTexQuad = 5;  // the kinds that are subdivided
constexpr uint32_t kColourSize = 4;

constexpr uint32_t packet_size(const PolyKind& k) { return render::packet_bytes(k.length); }
static_assert(packet_size(kPolyKinds[0]) == 20 && packet_size(kPolyKinds[7]) == 52);

// Packet position p of a polygon holds corner corner_at(p): quads go out as
// a, b, d, c.
constexpr int corner_at(const PolyKind& k, int pos) {
  return k.corners == 4 ? render::kGpuOrder[pos] : pos;
}
// Offset of the position word of packet position pos: every position has its
// colour word first (only the first one in flat kinds) and its texture word
// after it.
constexpr uint32_t xy_at(const PolyKind& k, int pos) {
  return 8 + uint32_t(pos) * 4 * (1 + (k.shaded ? 1 : 0) + (k.textured ? 1 : 0));
}

// A corner whose position is already in its packet field.
constexpr int kStored = -1;

// Writes the packet of kind K at pk in the GPU's word order: the tag with its
// length (the link is the ordering table's), the colours col[] of the
// corners (col[0] only for flat kinds), each position from its screen
// register sxy[corner] by the GTE's store, so that the geometry correction
// records it at its field, and the texture words tex[] (a with the palette,
// b with the page, c's word whole; d's u,v is the high half of c's word,
// stored into the low half of its field, whose high half stays).
template <int K>
inline void write_packet(CPU* cpu, uint32_t pk, const int* sxy, const uint32_t* col,
                         const uint32_t* tex) {
  constexpr PolyKind k = kPolyKinds[K];
  sw(pk, uint32_t(k.length) << 24);
  for (int pos = 0; pos < k.corners; ++pos) {
    const int c = corner_at(k, pos);
    const uint32_t at = pk + xy_at(k, pos);
    if (pos == 0 || k.shaded) sw(at - 4, col[c]);
    if (sxy[c] != kStored) gte_swc2(cpu, sxy[c], at);
    if constexpr (k.textured) {
      if (c < 3)
        sw(at + 4, tex[c]);
      else
        sh(at + 4, tex[2] >> 16);
    }
  }
}

// ---------------------------------------------------------------------------
// The two record families.

// Where a triangle's corners a, b, c sit in the GTE after its RTPT: input
// vector n and screen register SXYn. Quads go in as b, c, a, then d by RTPS,
// after which vectors 0, 1, 2 hold d, c, a and the screen registers c, a, d.
constexpr int kQuadVector[4] = {2, -1, 1, 0};  // b's vector is gone
constexpr int kQuadScreen[4] = {GTE_SXY1, kStored, GTE_SXY0, GTE_SXY2};

// Where a polygon goes in the ordering table, and the depth that picks its
// depth-cue factor.
struct Sort {
  uint32_t entry;
  uint32_t depth;
};

// What a list's loop keeps in its registers, from the view record.
struct List {
  uint32_t pk;        // packet write pointer
  uint32_t pool;      // vertex pool
  uint32_t ot;        // ordering table (sections: entry 16)
  uint32_t shift;     // depth shift
  uint32_t cue;       // depth-cue factors
  uint32_t textures;  // sections' TextureDescriptors
};

// Track sections: 9-bit corners, triangles in as b, a, c, the farthest
// corner, a bias of 16 entries per step, textures from the descriptor.
struct SectionFamily {
  static constexpr uint32_t kIndexMask = kSecIndexMask;
  static constexpr uint32_t kIndexBits = 9;
  static constexpr int kTriVector[3] = {1, 0, 2};
  static constexpr int kTriScreen[3] = {GTE_SXY1, GTE_SXY0, GTE_SXY2};
  static constexpr uint32_t kNoCue = kSecNoCue;
  static constexpr uint32_t kPacket = kPwSecPacket, kRecord = kPwSecRecord;
  static constexpr uint32_t bytes(int k) { return kPolyKinds[k].section_bytes; }
  static List list(uint32_t pw, uint32_t kind) {
    return {lw(pw + kPwSecPacket), lw(pw + kPwSecVertices), lw(pw + kPwSecOt),
            lhu(pw + kPwDepthShift), lw(pw + kPwSecCue), kind >= 4 ? lw(pw + kPwSecTextures) : 0};
  }
  // The record's colour word of corner c (the first for flat kinds).
  static constexpr uint32_t colour_at(int k, int c) {
    return kPolyColour + (kPolyKinds[k].shaded ? kColourSize * uint32_t(c) : 0);
  }
  // Depth: the farthest corner shifted down, at most 4,095; the entry is
  // raised by 16 per bias step.
  static Sort sort(uint32_t w0, const uint32_t* sz, int n, uint32_t shift, uint32_t ot) {
    uint32_t z = sz[0];
    for (int i = 1; i < n; ++i) z = sz[i] > z ? sz[i] : z;
    z >>= shift & 31;
    if (z > 4095) z = 4095;
    return {ot + 4 * (z + 16 * ((w0 >> kSecBiasShift) & kSecBiasMask)), z};
  }
  // The descriptor's near set when its threshold is below the area, else
  // its far set.
  static void textures(uint32_t table, uint32_t rec, uint32_t area, uint32_t* tex) {
    const uint32_t d =
        table + kTdBytes * ((lw(rec + kPolyWord1) >> kSecDescriptorShift) & kSecDescriptorMask);
    const uint32_t set = d + (lhu(d + kTdThreshold) < area ? kTdNear : kTdFar);
    for (uint32_t i = 0; i < 3; ++i) tex[i] = lw(set + 4 * i);
  }
};

// Course objects: 10-bit corners, triangles in as c, b, a, the nearest
// corner or (far-sorted) the farthest 96 entries further back, texture
// words from the record.
struct ObjectFamily {
  static constexpr uint32_t kIndexMask = kObjIndexMask;
  static constexpr uint32_t kIndexBits = 10;
  static constexpr int kTriVector[3] = {2, 1, 0};
  static constexpr int kTriScreen[3] = {GTE_SXY2, GTE_SXY1, GTE_SXY0};
  static constexpr uint32_t kNoCue = kObjNoFog;
  static constexpr uint32_t kPacket = kPwObjPacket, kRecord = kPwObjRecord;
  static constexpr uint32_t bytes(int k) { return kPolyKinds[k].object_bytes; }
  static List list(uint32_t pw, uint32_t) {
    return {lw(pw + kPwObjPacket), lw(pw + kPwObjVertices), lw(pw + kPwObjOt),
            lhu(pw + kPwDepthShift), lw(pw + kPwObjCue), 0};
  }
  static constexpr uint32_t colour_at(int k, int c) {
    if (!kPolyKinds[k].shaded || c == 0) return kPolyColour;
    if (kPolyKinds[k].textured) return kObjTexColours + kColourSize * uint32_t(c - 1);
    return kPolyColour + kColourSize * uint32_t(c);
  }
  // Depth: (Z << shift) >> 13, at most 4,095, the shift taken whole.
  static Sort sort(uint32_t w0, const uint32_t* sz, int n, uint32_t shift, uint32_t ot) {
    const bool far = w0 & kObjFarSort;
    uint32_t z = sz[0];
    for (int i = 1; i < n; ++i) z = far ? (sz[i] > z ? sz[i] : z) : (sz[i] < z ? sz[i] : z);
    const uint64_t scaled = uint64_t(z) << (shift & 31);
    const uint32_t d = scaled > 0x1FFFFFF ? 4095 : uint32_t(scaled >> 13);
    return {ot + 4 * (d + (far ? kObjFarSortBias : 0)), d};
  }
  static void textures(uint32_t, uint32_t rec, uint32_t, uint32_t* tex) {
    for (uint32_t i = 0; i < 3; ++i) tex[i] = lw(rec + kObjTexture + 4 * i);
  }
};

// A renderer's list of kind k: draws the n records from rec with the loop
// registers l (whose write pointer it advances); gives the address after
// them.
using ListFn = uint32_t (*)(CPU* cpu, uint32_t pw, uint32_t rec, uint32_t n, List& l);

// The two section renderers around their lists (a0 view record, a1
// section, a2 pass: the model by the pass, the transform, the eight lists,
// the billboards and the lamps), and the two object renderers' (a0, a1 the
// model; v0 the model as the view record holds it at the end).
void draw_section(CPU* cpu, const ListFn* lists);
void draw_object(CPU* cpu, const ListFn* lists);

// The corners' vertex addresses from words 0 and 1.
template <class F>
inline void corner_vertices(uint32_t pool, uint32_t w0, uint32_t w1, uint32_t* v) {
  for (uint32_t i = 0; i < 3; ++i)
    v[i] = pool + kVertexBytes * ((w0 >> (F::kIndexBits * i)) & F::kIndexMask);
  v[3] = pool + kVertexBytes * (w1 & F::kIndexMask);
}

// A vertex into GTE input vector n.
inline void load_vertex(CPU* cpu, int n, uint32_t v) {
  gte_lwc2(cpu, GTE_VXY0 + 2 * n, v);
  gte_lwc2(cpu, GTE_VZ0 + 2 * n, v + 4);
}

constexpr uint32_t kDpcs = 0x00780010;  // depth cue of RGBC towards the far colour by IR0
constexpr uint32_t kDpct = 0x00F8002A;  // the same of the colour FIFO's three

// Depth-cues the record's colours of kind K by the factor in IR0 into col[]
// by corner; every result carries the first colour's command byte.
template <class F, int K>
inline void cue_colours(CPU* cpu, uint32_t rec, uint32_t* col) {
  constexpr PolyKind k = kPolyKinds[K];
  gte_lwc2(cpu, GTE_RGBC, rec + F::colour_at(K, 0));
  if constexpr (!k.shaded) {
    gte_cmd(cpu, kDpcs);
    col[0] = gte_mfc2(cpu, GTE_RGB2);
  } else if constexpr (k.corners == 3) {
    for (int c = 0; c < 3; ++c) gte_lwc2(cpu, GTE_RGB0 + c, rec + F::colour_at(K, c));
    gte_cmd(cpu, kDpct);
    for (int c = 0; c < 3; ++c) col[c] = gte_mfc2(cpu, GTE_RGB0 + c);
  } else {
    gte_cmd(cpu, kDpcs);
    col[0] = gte_mfc2(cpu, GTE_RGB2);
    for (int c = 1; c < 4; ++c) gte_lwc2(cpu, GTE_RGB0 + c - 1, rec + F::colour_at(K, c));
    gte_cmd(cpu, kDpct);
    for (int c = 1; c < 4; ++c) col[c] = gte_mfc2(cpu, GTE_RGB0 + c - 1);
  }
}

// ---------------------------------------------------------------------------
// Subdivision of large textured polygons (PolyWork from +156; the corners'
// point records at kPwSplitSlots, a, b, c, d).

// Polygons at least this large on screen (doubled area) are subdivided.
constexpr uint32_t kSplitTriangle = 800;   // pieces split again from 1,152
constexpr uint32_t kSplitQuadOnce = 1568;  // six packets
constexpr uint32_t kSplitQuad = 3136;      // recursive, pieces again from 2,048
constexpr uint32_t kSplitTriPiece = 1152;
constexpr uint32_t kSplitQuadPiece = 2048;
constexpr uint32_t kSplitLevels = 5;

inline uint32_t split_point(uint32_t pw, int corner) {
  return pw + kPwSplitSlots + kSpSize * uint32_t(corner);
}

// Keeps a textured quad's corner b, which its RTPS pushes out of the GTE:
// the vector right after it is loaded, the screen position after the RTPT.
inline void keep_quad_vector(CPU* cpu, uint32_t pw) {
  gte_swc2(cpu, GTE_VXY0, split_point(pw, 1) + kSpX);
  gte_swc2(cpu, GTE_VZ0, split_point(pw, 1) + kSpZ);
}
inline void keep_quad_screen(CPU* cpu, uint32_t pw) {
  gte_swc2(cpu, GTE_SXY0, split_point(pw, 1) + kSpScreen);
}

// Hands a polygon to the subdivision: its depth-cued colour (in RGB2), the
// palette and page of its first two texture words, its entry, the packet
// pointer, the piece threshold and level limit, and its corners' point
// records from the GTE (vector[] and screen[] by corner; b of a quad is
// kept already) with their u,v from the texture words.
void split_hand_over(CPU* cpu, uint32_t pw, const uint32_t* tex, uint32_t entry, uint32_t pk,
                     bool quad, const int* vector, const int* screen);

// The three subdivisions; each links its chain into the entry and leaves the
// write pointer at +180. `resume` is the calling renderer's address.
void split_triangle(CPU* cpu, uint32_t pw, uint32_t resume);
void split_quad_once(CPU* cpu, uint32_t pw, uint32_t resume);
void split_quad(CPU* cpu, uint32_t pw, uint32_t resume);

// The clipping renderers' subdivision of a textured triangle or quad: the
// hand-over fields as above and the corners' point records holding their
// model positions and u,v; every point is projected and given its clip
// code here. Links what it draws into the entry and leaves the write
// pointer at +180 (+172 when nothing was drawn).
void split_clipped(CPU* cpu, uint32_t pw, bool quad, uint32_t resume);

// The camera heading's half cosine and half sine (16-bit cells) into the
// light matrix as the rows (c/2, 0, 0), (s/2, 0, 0): times IR (w, ., .) it
// gives a billboard's half-width vector across the heading.
inline void load_heading(CPU* cpu, uint32_t half_cos_at, uint32_t half_sin_at) {
  gte_ctc2(cpu, GTE_LLM + 0, lhu(half_cos_at));        // L11
  gte_ctc2(cpu, GTE_LLM + 1, lhu(half_sin_at) << 16);  // L21
  for (int i = 2; i < 5; ++i) gte_ctc2(cpu, GTE_LLM + i, 0);
}

}  // namespace course_draw
