// The software back end: the console's 1024 x 512 video memory and every pixel
// rule of the GPU. It is the authority for video memory in every build, so it
// draws only the integer geometry, exactly.
#include "runtime/renderer.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <type_traits>
#include <vector>

#if defined(__SSE2__) || defined(_M_X64)
#include <emmintrin.h>
#define TA_SOFT_LANES 1
#else
#define TA_SOFT_LANES 0
#endif

#include "runtime/file_replace.h"

Renderer* g_renderer = nullptr;
DisplayInfo g_last_display = {};

namespace {

constexpr uint32_t kXMask = kVramW - 1, kYMask = kVramH - 1;

inline uint16_t to555(uint32_t r, uint32_t g, uint32_t b) {
  return uint16_t((r >> 3) | ((g >> 3) << 5) | ((b >> 3) << 10));
}

// Texture modulation: (component x colour) >> 7, capped at 31, by colour and component.
struct ModTable {
  uint8_t t[256][32];
  ModTable() {
    for (int c = 0; c < 256; ++c)
      for (int k = 0; k < 32; ++k) t[c][k] = uint8_t(std::min(31, (k * c) >> 7));
  }
};
const ModTable kModulate;

// One primitive's pixel writer: the state digested once, then one call per pixel.
struct Painter {
  uint16_t* vram;
  const uint16_t* clut;  // palette row
  bool raw, semi, check_mask;
  int blend;
  uint32_t or_mask;  // 0x8000 when the mask bit is set on every write (not uint16_t: no
                     // pixel store can alias it, so it stays in a register)
  uint32_t page_x, page_y, clut_x, clut_y_;
  uint32_t wnx, wox, wny, woy;  // inverted window masks and masked offsets
  // The sixteen colours of a 4-bit palette (which never wraps: clut_x is at
  // most 1008 from the command processor; null otherwise): video memory itself, or a copy when the primitive draws on
  // none of the palette's row, so that no write can change it meanwhile.
  const uint16_t* pal16;
  uint16_t pal[16];

  Painter(uint16_t* vr, const RState& s)
      : vram(vr),
        clut(vr + (uint32_t(s.clut_y) & kYMask) * kVramW),
        raw(s.raw),
        semi(s.semi),
        check_mask(s.check_mask),
        blend(s.blend & 3),
        or_mask(s.set_mask ? 0x8000 : 0),
        page_x(uint32_t(s.page_x)),
        page_y(uint32_t(s.page_y)),
        clut_x(uint32_t(s.clut_x)),
        clut_y_(uint32_t(s.clut_y)),
        wnx(~uint32_t(s.win_mask_x) & 0xFF),
        wox(uint32_t(s.win_off_x & s.win_mask_x) & 0xFF),
        wny(~uint32_t(s.win_mask_y) & 0xFF),
        woy(uint32_t(s.win_off_y & s.win_mask_y) & 0xFF),
        pal16(clut_x <= kVramW - 16 ? clut + clut_x : nullptr) {}
  Painter(const Painter&) = delete;

  // For a 4-bit primitive drawing rows y0 to y1.
  void cache_palette(int y0, int y1) {
    int64_t rows = int64_t(y1) - y0;
    if (rows < 0 || rows >= kVramH || !pal16) return;
    if (int64_t((uint32_t(clut_y_) - uint32_t(y0)) & kYMask) <= rows) return;
    for (int i = 0; i < 16; ++i) pal[i] = pal16[i];
    pal16 = pal;
  }

  // The primitive neither blends nor tests the mask bit: a pixel is a plain store.
  bool plain() const { return !semi && !check_mask; }

  uint16_t* line(int y) const { return vram + (uint32_t(y) & kYMask) * kVramW; }

  template <int D>
  uint16_t texel(uint32_t u, uint32_t v) const {
    u = ((u & 0xFF) & wnx) | wox;
    v = ((v & 0xFF) & wny) | woy;
    const uint16_t* row = vram + ((page_y + v) & kYMask) * kVramW;
    if constexpr (D == 0) {
      uint32_t idx = (row[(page_x + u / 4) & kXMask] >> (4 * (u & 3))) & 0xF;
      return pal16 ? pal16[idx] : clut[(clut_x + idx) & kXMask];
    } else if constexpr (D == 1) {
      uint32_t idx = (row[(page_x + u / 2) & kXMask] >> (8 * (u & 1))) & 0xFF;
      return clut[(clut_x + idx) & kXMask];
    } else {
      return row[(page_x + u) & kXMask];
    }
  }

  template <int kMode>
  static uint16_t mix_as(uint16_t b, uint16_t f) {
    uint32_t out = 0;
    for (int sh = 0; sh < 15; sh += 5) {
      int bc = (b >> sh) & 31, fc = (f >> sh) & 31, c;
      if constexpr (kMode == 0) c = (bc + fc) >> 1;
      else if constexpr (kMode == 1) c = std::min(31, bc + fc);
      else if constexpr (kMode == 2) c = std::max(0, bc - fc);
      else c = std::min(31, bc + (fc >> 2));
      out |= uint32_t(c) << sh;
    }
    return uint16_t(out);
  }

  static uint16_t mix(uint16_t b, uint16_t f, int mode) {
    uint32_t out = 0;
    for (int sh = 0; sh < 15; sh += 5) {
      int bc = (b >> sh) & 31, fc = (f >> sh) & 31, c;
      switch (mode) {
        case 0: c = (bc + fc) >> 1; break;
        case 1: c = std::min(31, bc + fc); break;
        case 2: c = std::max(0, bc - fc); break;
        default: c = std::min(31, bc + (fc >> 2)); break;
      }
      out |= uint32_t(c) << sh;
    }
    return uint16_t(out);
  }

  static uint16_t modulate(uint16_t t, uint32_t r, uint32_t g, uint32_t b) {
    const uint8_t* m = kModulate.t[0];
    return uint16_t(m[r * 32 + (t & 31)] | (m[g * 32 + ((t >> 5) & 31)] << 5) |
                    (m[b * 32 + ((t >> 10) & 31)] << 10) | (t & 0x8000));
  }

  // D: texel depth 0-2, or -1 untextured. kPlain: plain() holds. kModulated:
  // raw is known false. row: line(y).
  template <int D, bool kPlain, bool kModulated = false>
  void put(uint16_t* row, int x, uint32_t r, uint32_t g, uint32_t b, uint32_t u,
           uint32_t v) const {
    uint16_t* dst = row + (uint32_t(x) & kXMask);
    if (!kPlain && check_mask && (*dst & 0x8000)) return;
    uint16_t c;
    bool blend_px;
    if constexpr (D >= 0) {
      uint16_t t = texel<D>(u, v);
      if (t == 0) return;
      blend_px = !kPlain && semi && (t & 0x8000);
      c = (!kModulated && raw) ? t : modulate(t, r, g, b);
    } else {
      c = to555(r, g, b);
      blend_px = !kPlain && semi;
    }
    if (blend_px) c = uint16_t(mix(*dst, c, blend) | (c & 0x8000));
    *dst = uint16_t(c | or_mask);
  }
};

// A line's offset along one side of length d (|d| <= n <= 1023) at its
// points k = 0 ... n: std::round(t d), t = k / n in doubles. The exact k d / n
// is a whole number and a half or at least 1 / (2 n) away from one, far
// beyond the doubles' error, so floor(k d / n + 1/2) = floor((2 k d + n) /
// 2 n), stepped as a quotient and remainder, gives the same everywhere but
// at the halves (remainder 0), which take the doubles' own way.
struct LineStep {
  int d;
  int64_t q, r, step, den;  // (2 k d + n) = q den + r, 0 <= r < den
  LineStep(int side, int n) : d(side), q(0), r(n), step(2 * int64_t(side)), den(2 * int64_t(n)) {
    if (n == 0) r = 0, den = 1, step = 0;
    if (r >= den) r -= den, ++q;
  }
  int at(double t) const { return r == 0 && den > 1 ? int(std::round(t * d)) : int(q); }
  void next() {  // |step| <= den: one carry at most either way
    r += step;
    if (r >= den) r -= den, ++q;
    else if (r < 0) r += den, --q;
  }
};

// The colour that leaves a texel as it is: (component x 128) >> 7.
inline bool neutral(const RVtx& v) { return v.r == 128 && v.g == 128 && v.b == 128; }

// Floor division by a fixed positive divisor: a floating estimate, corrected,
// so the quotient and remainder are exact whatever the estimate's rounding.
struct Divisor {
  int64_t d;
  double inv;
  void set(int64_t den) { set(den, 1.0 / double(den)); }
  // With the reciprocal already at hand (correctly rounded, as 1.0 / den).
  void set(int64_t den, double reciprocal) {
    d = den;
    inv = reciprocal;
  }
  void divide(int64_t num, int64_t& quo, int64_t& rem) const {
    quo = int64_t(double(num) * inv);
    rem = num - quo * d;
    while (rem < 0) rem += d, --quo;
    while (rem >= d) rem -= d, ++quo;
  }
  int64_t floor(int64_t num) const {
    int64_t q, r;
    divide(num, q, r);
    return q;
  }
};

// Adds a step already split into quotient and remainder to a (quotient,
// remainder) pair by divisor d, so the pair stays the exact floor division.
// Without a branch: these steps come once a row, with carries as good as
// random.
inline void advance(int64_t& q, int64_t& r, int64_t sq, int64_t sr, int64_t d) {
  r += sr - d;                // in [-d, d)
  const int64_t m = r >> 63;  // -1 when no carry
  r += d & m;
  q += sq + 1 + m;
}

struct Edge {
  int64_t row;   // value at the first column of the current row
  int64_t sx, sy;  // steps per column and per row
  int64_t bias;  // 0 for top or left edges, else 1
  Divisor div;   // by |sx|, when sx != 0, else by 1
  // floor((row - bias) / |sx|) and its remainder, stepped per row by sy so
  // that no row divides.
  int64_t q, r, qy, ry;
  void next_row() {
    row += sy;
    advance(q, r, qy, ry, div.d);
  }
};

// Edge from a to b: (a - b) x (p - b), its value at (px, py) and its steps.
struct EdgeEq {
  int64_t row, sx, sy, bias;
};
EdgeEq edge_eq(const RVtx& a, const RVtx& b, int px, int py) {
  int64_t ax = a.x, ay = a.y, bx = b.x, by = b.y;
  bool top_left = ay < by || (ay == by && ax > bx);
  return EdgeEq{(ax - bx) * (py - by) - (ay - by) * (px - bx), by - ay, ax - bx,
                top_left ? 0 : 1};
}

// The same edge, ready to be stepped row by row.
Edge make_edge(const EdgeEq& q) {
  Edge e;
  e.row = q.row;
  e.sx = q.sx;
  e.sy = q.sy;
  e.bias = q.bias;
  e.div.set(e.sx != 0 ? (e.sx < 0 ? -e.sx : e.sx) : 1);
  e.div.divide(e.row - e.bias, e.q, e.r);
  e.div.divide(e.sy, e.qy, e.ry);
  return e;
}

// Narrows [lo, hi] (column offsets) to where the edge passes on this row:
// row + sx k >= bias, that is k >= ceil((bias - row) / sx) for sx > 0 and
// k <= floor((row - bias) / -sx) for sx < 0.
inline void clip_span(const Edge& e, int64_t& lo, int64_t& hi) {
  if (e.sx > 0) {
    lo = std::max(lo, -e.q);
  } else if (e.sx < 0) {
    hi = std::min(hi, e.q);
  } else if (e.row < e.bias) {
    hi = lo - 1;
  }
}

// One vertex attribute across a triangle: the exact value (E0 a0 + E1 a1 + E2 a2) / |A|
// (the three edge values always sum to |A|), rounded to nearest (texel
// coordinates) or truncated (colours), stepped without divisions as a quotient
// q and a remainder r by the denominator d: (sq, sr) per column. (q, r) holds
// at column k0 of the row before; a row whose start is within one column of k0
// gets there in one step (wq, wr)[k + 1] (a row down and k columns across)
// rather than a division.
struct Attr {
  int64_t q = 0, r = 0, sq = 0, sr = 0;
  int64_t wq[3], wr[3];
  void setup(const Divisor& by, int64_t step, int64_t row_step) {
    by.divide(step, sq, sr);
    by.divide(row_step, wq[1], wr[1]);
    // A row down and one column across either way, from the two steps
    // without further divisions.
    wq[2] = wq[1] + sq, wr[2] = wr[1] + sr;
    if (wr[2] >= by.d) wr[2] -= by.d, ++wq[2];
    wq[0] = wq[1] - sq, wr[0] = wr[1] - sr;
    if (wr[0] < 0) wr[0] += by.d, --wq[0];
  }
  void down(int64_t k, int64_t d) { advance(q, r, wq[k + 1], wr[k + 1], d); }
};

// A row's walk of one attribute, quotient and remainder packed in one word
// (quotient above, remainder below bit 32: the remainder is under 2^25, so
// the sum of two never reaches the quotient) to halve the registers the pixel
// loop needs. Adding 2^32 - d takes d from the remainder and carries one.
struct Walk {
  uint64_t x = 0, s = 0, c = 0;
  uint32_t d = 1;
  Walk() = default;
  Walk(const Attr& a, int64_t den)
      : x(uint64_t(a.q) << 32 | uint64_t(a.r)),
        s(uint64_t(a.sq) << 32 | uint64_t(a.sr)),
        c((uint64_t(1) << 32) - uint64_t(den)),
        d(uint32_t(den)) {}
  uint32_t q() const { return uint32_t(x >> 32); }
  void next() {
    x += s;
    if (uint32_t(x) >= d) x += c;
  }
};

// The same walk in 32.32 fixed point, one add a column, for triangles where
// that stays exact. The value q + r/d is at least 2^32/d units below the
// next integer; the start is the exact value give or take a unit and each
// step's error is under a unit either way, so after k columns the sum lies
// within k + 1 units of it. Raised by a margin of k_max + 2 units, the sum is
// never below the value and stays below the next integer while
// (2 k_max + 3) d < 2^32: its integer part is then the exact quotient.
struct FixedWalk {
  int64_t x = 0, s = 0;
  FixedWalk() = default;
  FixedWalk(const Attr& a, double scale, int64_t margin)
      : x(int64_t(uint64_t(a.q) << 32) + int64_t(double(a.r) * scale) + margin),
        s(int64_t(uint64_t(a.sq) << 32) + int64_t(double(a.sr) * scale)) {}
  uint32_t q() const { return uint32_t(uint64_t(x) >> 32); }
  void next() { x += s; }
  // Whether a triangle k_max + 1 columns wide walks exactly by denominator d.
  static bool exact_for(int64_t k_max, int64_t d) { return (2 * k_max + 3) * d < (int64_t(1) << 32); }
};

#if TA_SOFT_LANES
// Eight columns of a plain textured or shaded row at once. The attributes
// walk in 8.24 fixed point, 32 bits a column, from one value at the
// triangle's first column and row: at column k of row y, y row steps and k
// column steps from it, each rounded by under a unit, so FixedWalk's margin
// proof holds with 24 fraction bits and k_max + y_max in place of k_max:
// exact while (2 (k_max + y_max) + 3) d < 2^24. No row divides. Every value
// drawn lies in 0 ... 255 (the weights inside a triangle are never
// negative), so the integer part is the top byte and wrapping modulo 2^32
// loses nothing; the columns past a row's end are computed and thrown away.
// Texels are all fetched before any pixel of the eight is written, so this
// serves only primitives that cannot read what they draw.
constexpr int kLaneBits = 24;

struct LaneAttr {
  uint32_t s = 0;      // step per column
  uint32_t sy = 0;     // step per row
  uint32_t row = 0;    // at the first column of the current row, margin included
  __m128i lo, hi;      // k s for columns k = 0 ... 3 and 4 ... 7, once s is set
  __m128i s8;          // 8 s in every lane: a chunk's step
  // The numerators of the steps per column and row and of the value at the
  // first column and row; scale is 2^24 / d. The steps (under 2^27) are
  // scaled whole: their products stay under 2^51 units, which a double holds
  // to a quarter unit, and truncation takes under a unit either way.
  void set(const Divisor& by, int64_t step, int64_t row_step, int64_t origin, double scale,
           uint32_t margin) {
    set(uint32_t(int64_t(double(step) * scale)));
    sy = uint32_t(int64_t(double(row_step) * scale));
    int64_t q, r;
    by.divide(origin, q, r);
    row = fixed(q, r, scale) + margin;
  }
  void set(uint32_t step) {
    s = step;
    lo = _mm_setr_epi32(0, int(s), int(2 * s), int(3 * s));
    const __m128i s4 = _mm_set1_epi32(int(4 * s));
    hi = _mm_add_epi32(lo, s4);
    s8 = _mm_add_epi32(s4, s4);
  }
  static uint32_t fixed(int64_t q, int64_t r, double scale) {
    return (uint32_t(q) << kLaneBits) + uint32_t(int64_t(double(r) * scale));
  }
  static bool exact_for(int64_t k_max, int64_t d) {
    return (2 * k_max + 3) * d < (int64_t(1) << kLaneBits);
  }
};

// Whether the primitive's texel (and 8-bit palette) reads can land on the
// rectangle it draws: intervals on the wrapping axes, conservatively whole
// pages.
bool reads_own_drawing(const Painter& p, int depth, int x0, int x1, int y0, int y1) {
  auto meet = [](uint32_t a, uint32_t la, uint32_t b, uint32_t lb, uint32_t mask) {
    return la > mask || lb > mask || ((b - a) & mask) < la || ((a - b) & mask) < lb;
  };
  const uint32_t w = uint32_t(x1 - x0 + 1), h = uint32_t(y1 - y0 + 1);
  if (meet(p.page_x, 64u << depth, uint32_t(x0), w, kXMask) &&
      meet(p.page_y, 256, uint32_t(y0), h, kYMask))
    return true;
  return depth == 1 && meet(p.clut_x, 256, uint32_t(x0), w, kXMask) &&
         meet(p.clut_y_, 1, uint32_t(y0), h, kYMask);
}

// Whether texels at depth D are read with no texture window and no wrap: the
// page's 256 rows and its words of 256 texels (255 words of 15 bits, 127 of
// 8, 63 of 4 after the first) lie inside video memory.
bool flat_reads(const Painter& p, int depth) {
  return p.wnx == 0xFF && p.wox == 0 && p.wny == 0xFF && p.woy == 0 &&
         (p.page_y & kYMask) + 255 <= kYMask &&
         (p.page_x & kXMask) + (255u >> (2 - depth)) <= kXMask;
}

// What a lane row needs of the primitive, as vectors.
struct LaneState {
  __m128i wnx, wox, wny, woy, page_x, page_y, or_mask;
  // The page's first word as an index into video memory, for primitives
  // whose texel reads are flat (flat_reads; set only where they are used).
  __m128i page;
  // A 4-bit palette's low and high bytes, one colour a byte, for the byte
  // shuffles (set only where they are used).
  __m128i pal_lo, pal_hi;
  explicit LaneState(const Painter& p)
      : wnx(_mm_set1_epi32(int(p.wnx))),
        wox(_mm_set1_epi32(int(p.wox))),
        wny(_mm_set1_epi32(int(p.wny))),
        woy(_mm_set1_epi32(int(p.woy))),
        page_x(_mm_set1_epi32(int(p.page_x))),
        page_y(_mm_set1_epi32(int(p.page_y))),
        or_mask(_mm_set1_epi16(short(p.or_mask))),
        pal_lo(_mm_setzero_si128()),
        pal_hi(_mm_setzero_si128()) {}
  void set_page(const Painter& p) {
    page = _mm_set1_epi32(int(((p.page_y & kYMask) << 10) + (p.page_x & kXMask)));
  }
  void set_palette(const uint16_t* pal) {
    const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(pal));
    const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(pal + 8));
    const __m128i low = _mm_set1_epi16(0xFF);
    pal_lo = _mm_packus_epi16(_mm_and_si128(a, low), _mm_and_si128(b, low));
    pal_hi = _mm_packus_epi16(_mm_srli_epi16(a, 8), _mm_srli_epi16(b, 8));
  }
};

// Whether the processor has SSSE3's byte shuffles (tests may turn them off).
// Set among the static constructors, so the processor's features are read
// first.
bool g_soft_shuffle = [] {
  __builtin_cpu_init();
  return __builtin_cpu_supports("ssse3") != 0;
}();

// SSSE3's byte shuffle (table bytes by the low four bits of each index byte,
// 0 where its top bit is set), as the instruction itself: the intrinsic would
// need every lane function inlining it built for SSSE3 as a whole. Only the
// paths g_soft_shuffle chooses reach it.
inline __attribute__((always_inline)) __m128i shuffle_bytes(__m128i table, __m128i idx) {
  __asm__("pshufb %1, %0" : "+x"(table) : "xm"(idx));
  return table;
}

// Eight 4-bit texels through the palette: w the words holding them, q each
// one's field (0 ... 3) in its word, as 16-bit lanes. A product by
// 2^(12 - 4q) brings the field to the lane's top four bits; a byte shuffle
// then looks up each colour's low and high byte.
inline __attribute__((always_inline)) __m128i lane_palette4(__m128i w, __m128i q,
                                                            const LaneState& ls) {
  // Little-endian 0x1000, 0x0100, 0x0010, 0x0001, picked by bytes 2q, 2q + 1.
  const __m128i scales = _mm_setr_epi8(0, 0x10, 0, 0x01, 0x10, 0, 0x01, 0, 0, 0, 0, 0, 0, 0, 0, 0);
  const __m128i pick = _mm_add_epi16(_mm_mullo_epi16(q, _mm_set1_epi16(0x0202)), _mm_set1_epi16(0x0100));
  const __m128i idx = _mm_srli_epi16(_mm_mullo_epi16(w, shuffle_bytes(scales, pick)), 12);
  return _mm_or_si128(_mm_and_si128(shuffle_bytes(ls.pal_lo, idx), _mm_set1_epi16(0xFF)),
                      _mm_slli_epi16(shuffle_bytes(ls.pal_hi, idx), 8));
}

// Eight 4-bit indices, one a byte in the low eight bytes, through the palette.
inline __attribute__((always_inline)) __m128i lane_palette4_bytes(__m128i idx,
                                                                  const LaneState& ls) {
  return _mm_unpacklo_epi8(shuffle_bytes(ls.pal_lo, idx), shuffle_bytes(ls.pal_hi, idx));
}

// Which of a chunk's eight texels are fetched: all, or only the first or the
// last four, the others reading as transparent.
enum LaneFetch { kFetch8 = 0, kFetchLow4 = 1, kFetchHigh4 = 2 };

// The words of video memory at idx[kFrom] ... idx[kTo] as those lanes, the
// others 0: each inserted as soon as it is read, so that few are held at
// once. kReload: the indices are read back from memory (see lane_texels).
template <int kFrom, int kTo, bool kReload>
inline __attribute__((always_inline)) __m128i lane_words(const uint16_t* vram, uint32_t* idx) {
  if constexpr (kReload) __asm__("" : "+m"(*reinterpret_cast<uint32_t(*)[8]>(idx)));
  __m128i w = _mm_setzero_si128();
  if constexpr (kFrom <= 0) w = _mm_insert_epi16(w, vram[idx[0]], 0);
  if constexpr (kFrom <= 1 && kTo >= 1) w = _mm_insert_epi16(w, vram[idx[1]], 1);
  if constexpr (kFrom <= 2 && kTo >= 2) w = _mm_insert_epi16(w, vram[idx[2]], 2);
  if constexpr (kFrom <= 3 && kTo >= 3) w = _mm_insert_epi16(w, vram[idx[3]], 3);
  if constexpr (kFrom <= 4 && kTo >= 4) w = _mm_insert_epi16(w, vram[idx[4]], 4);
  if constexpr (kFrom <= 5 && kTo >= 5) w = _mm_insert_epi16(w, vram[idx[5]], 5);
  if constexpr (kFrom <= 6 && kTo >= 6) w = _mm_insert_epi16(w, vram[idx[6]], 6);
  if constexpr (kTo >= 7) w = _mm_insert_epi16(w, vram[idx[7]], 7);
  return w;
}

// The eight texels at fixed-point coordinates u and v (four columns in each
// half), or those of one half as kWhich says.
// kFlat: flat_reads(p, D) holds, so the word's index is the page's plus the
// texel row and column, with no masks. kReload: the 4-bit words' indices are
// read back from memory rather than taken out of their vectors (fewer
// instructions in the wide rows' loop, more in the narrow triangles').
template <int D, int kWhich = kFetch8, bool kShuffle = false, bool kFlat = false,
          bool kReload = false>
inline __m128i lane_texels(const Painter& p, const LaneState& ls, __m128i u_lo, __m128i u_hi,
                           __m128i v_lo, __m128i v_hi) {
  alignas(16) uint32_t idx[8], sh[8];
  // Fills idx (and sh) for four texels from `at`; returns their texel columns.
  auto half = [&](__m128i u, __m128i v, int at) {
    if constexpr (kFlat) {
      const __m128i row =
          _mm_and_si128(_mm_srli_epi32(v, kLaneBits - 10), _mm_set1_epi32(0xFF << 10));
      const __m128i col = _mm_srli_epi32(u, kLaneBits + 2 - D);
      _mm_store_si128(reinterpret_cast<__m128i*>(idx + at),
                      _mm_add_epi32(_mm_add_epi32(row, col), ls.page));
      u = _mm_srli_epi32(u, kLaneBits);
      if constexpr (D < 2 && !kShuffle) {
        const __m128i s =
            _mm_slli_epi32(_mm_and_si128(u, _mm_set1_epi32(D == 0 ? 3 : 1)), D == 0 ? 2 : 3);
        _mm_store_si128(reinterpret_cast<__m128i*>(sh + at), s);
      }
      return u;
    }
    u = _mm_or_si128(_mm_and_si128(_mm_srli_epi32(u, kLaneBits), ls.wnx), ls.wox);
    v = _mm_or_si128(_mm_and_si128(_mm_srli_epi32(v, kLaneBits), ls.wny), ls.woy);
    __m128i row =
        _mm_slli_epi32(_mm_and_si128(_mm_add_epi32(ls.page_y, v), _mm_set1_epi32(kYMask)), 10);
    __m128i col = D == 2 ? u : _mm_srli_epi32(u, 2 - D);
    col = _mm_and_si128(_mm_add_epi32(ls.page_x, col), _mm_set1_epi32(kXMask));
    _mm_store_si128(reinterpret_cast<__m128i*>(idx + at), _mm_or_si128(row, col));
    if constexpr (D < 2 && !kShuffle) {
      __m128i s = _mm_slli_epi32(_mm_and_si128(u, _mm_set1_epi32(D == 0 ? 3 : 1)), D == 0 ? 2 : 3);
      _mm_store_si128(reinterpret_cast<__m128i*>(sh + at), s);
    }
    return u;
  };
  if constexpr (D == 0 && kShuffle) {
    const __m128i three = _mm_set1_epi32(3), none = _mm_setzero_si128();
    if constexpr (kWhich == kFetchLow4) {
      const __m128i q = _mm_packs_epi32(_mm_and_si128(half(u_lo, v_lo, 0), three), none);
      const __m128i w = lane_words<0, 3, kReload>(p.vram, idx);
      return _mm_unpacklo_epi64(lane_palette4(w, q, ls), none);
    } else if constexpr (kWhich == kFetchHigh4) {
      const __m128i q = _mm_packs_epi32(none, _mm_and_si128(half(u_hi, v_hi, 4), three));
      const __m128i w = lane_words<4, 7, kReload>(p.vram, idx);
      return _mm_unpackhi_epi64(none, lane_palette4(w, q, ls));
    } else {
      const __m128i q_lo = _mm_and_si128(half(u_lo, v_lo, 0), three);
      const __m128i q = _mm_packs_epi32(q_lo, _mm_and_si128(half(u_hi, v_hi, 4), three));
      return lane_palette4(lane_words<0, 7, kReload>(p.vram, idx), q, ls);
    }
  }
  auto one = [&](int j) -> short {
    uint32_t w = p.vram[idx[j]];
    if constexpr (D == 0)
      return short(p.pal16[(w >> sh[j]) & 0xF]);
    else if constexpr (D == 1)
      return short(p.clut[(p.clut_x + ((w >> sh[j]) & 0xFF)) & kXMask]);
    else
      return short(w);
  };
  if constexpr (kWhich == kFetchLow4) {
    half(u_lo, v_lo, 0);
    return _mm_setr_epi16(one(0), one(1), one(2), one(3), 0, 0, 0, 0);
  } else if constexpr (kWhich == kFetchHigh4) {
    half(u_hi, v_hi, 4);
    return _mm_setr_epi16(0, 0, 0, 0, one(4), one(5), one(6), one(7));
  } else {
    half(u_lo, v_lo, 0);
    half(u_hi, v_hi, 4);
    return _mm_setr_epi16(one(0), one(1), one(2), one(3), one(4), one(5), one(6), one(7));
  }
}

// (component x colour) >> 7, capped at 31, for eight texels; colours 0 ... 255.
inline __m128i lane_modulate(__m128i t, __m128i r, __m128i g, __m128i b) {
  const __m128i m31 = _mm_set1_epi16(31);
  auto one = [&](__m128i k, __m128i c) {
    return _mm_min_epi16(_mm_srli_epi16(_mm_mullo_epi16(k, c), 7), m31);
  };
  __m128i mr = one(_mm_and_si128(t, m31), r);
  __m128i mg = one(_mm_and_si128(_mm_srli_epi16(t, 5), m31), g);
  __m128i mb = one(_mm_and_si128(_mm_srli_epi16(t, 10), m31), b);
  __m128i c = _mm_or_si128(mr, _mm_slli_epi16(mg, 5));
  c = _mm_or_si128(c, _mm_slli_epi16(mb, 10));
  return _mm_or_si128(c, _mm_and_si128(t, _mm_set1_epi16(short(0x8000))));
}

// The top bytes of eight fixed-point values as 16-bit lanes.
inline __m128i lane_bytes(__m128i lo, __m128i hi) {
  return _mm_packs_epi32(_mm_srli_epi32(lo, kLaneBits), _mm_srli_epi32(hi, kLaneBits));
}

// Blend mode kMode of one component (0 ... 31 a lane) of f over b, as Painter::mix_as.
template <int kMode>
inline __m128i lane_mix_component(__m128i bc, __m128i fc) {
  const __m128i m31 = _mm_set1_epi16(31);
  if constexpr (kMode == 0)
    return _mm_srli_epi16(_mm_add_epi16(bc, fc), 1);
  else if constexpr (kMode == 1)
    return _mm_min_epi16(_mm_add_epi16(bc, fc), m31);
  else if constexpr (kMode == 2)
    return _mm_subs_epu16(bc, fc);
  else
    return _mm_min_epi16(_mm_add_epi16(bc, _mm_srli_epi16(fc, 2)), m31);
}

// Blend mode kMode of eight colours f over eight b, as Painter::mix_as (bit 15 clear).
template <int kMode>
inline __m128i lane_mix(__m128i b, __m128i f) {
  const __m128i m31 = _mm_set1_epi16(31);
  auto part = [&](int shift) {
    return lane_mix_component<kMode>(_mm_and_si128(_mm_srli_epi16(b, shift), m31),
                                     _mm_and_si128(_mm_srli_epi16(f, shift), m31));
  };
  return _mm_or_si128(_mm_or_si128(part(0), _mm_slli_epi16(part(5), 5)), _mm_slli_epi16(part(10), 10));
}

// Blend mode kMode of the colour f (components as lanes) over n pixels of a
// row from column xs (no wrap), eight at a time, as Painter::mix_as.
template <int kMode>
void lane_blend_row(uint16_t* row, int xs, int n, __m128i fr, __m128i fg, __m128i fb,
                    bool check_mask, __m128i or_mask) {
  uint16_t* dst = row + xs;
  const __m128i m31 = _mm_set1_epi16(31), lane = _mm_setr_epi16(0, 1, 2, 3, 4, 5, 6, 7);
  const __m128i top = _mm_set1_epi16(short(0x8000));
  auto mix = [&](__m128i bc, __m128i fc) { return lane_mix_component<kMode>(bc, fc); };
  for (int k = 0; k < n; k += 8) {
    const bool whole = xs + k + 8 <= kVramW;
    alignas(16) uint16_t buf[8];
    __m128i old;
    if (whole) {
      old = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst + k));
    } else {
      for (int j = 0; j < 8; ++j) buf[j] = k + j < n ? dst[k + j] : 0;
      old = _mm_load_si128(reinterpret_cast<const __m128i*>(buf));
    }
    __m128i c = mix(_mm_and_si128(old, m31), fr);
    c = _mm_or_si128(c, _mm_slli_epi16(mix(_mm_and_si128(_mm_srli_epi16(old, 5), m31), fg), 5));
    c = _mm_or_si128(c, _mm_slli_epi16(mix(_mm_and_si128(_mm_srli_epi16(old, 10), m31), fb), 10));
    c = _mm_or_si128(c, or_mask);
    __m128i keep = _mm_cmpgt_epi16(lane, _mm_set1_epi16(short(n - k - 1)));
    if (check_mask) keep = _mm_or_si128(keep, _mm_cmpeq_epi16(_mm_and_si128(old, top), top));
    c = _mm_or_si128(_mm_and_si128(keep, old), _mm_andnot_si128(keep, c));
    if (whole) {
      _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + k), c);
    } else {
      _mm_store_si128(reinterpret_cast<__m128i*>(buf), c);
      for (int j = 0; j < 8 && k + j < n; ++j) dst[k + j] = buf[j];
    }
  }
}

// The eight pixels c to dst, at most room of them; lanes whose texel t is
// transparent (0) or that `out` marks keep what they hold.
inline __attribute__((always_inline)) void lane_store(uint16_t* dst, int room, __m128i t, __m128i c,
                                                      __m128i out) {
  __m128i keep = _mm_or_si128(_mm_cmpeq_epi16(t, _mm_setzero_si128()), out);
  if (room >= 8) {
    __m128i* q = reinterpret_cast<__m128i*>(dst);
    __m128i old = _mm_loadu_si128(q);
    _mm_storeu_si128(q, _mm_or_si128(_mm_and_si128(keep, old), _mm_andnot_si128(keep, c)));
  } else {
    alignas(16) uint16_t px[8], skip[8];
    _mm_store_si128(reinterpret_cast<__m128i*>(px), c);
    _mm_store_si128(reinterpret_cast<__m128i*>(skip), keep);
    for (int j = 0; j < room; ++j)
      if (!skip[j]) dst[j] = px[j];
  }
}

// Eight columns of a plain row from dst, at most room of them before the end
// of video memory's row; the attributes' values at the first of them in fixed
// point, each in every lane (bu ... bb). Textured (D >= 0) or shaded; shading
// is kGouraud's walk, else the flat colour fr, fg, fb (unused when raw).
// Lanes of `out` (all ones) keep what they hold; kWhich says which texels a
// drawn lane can need, so the other half's colours are not worked out.
template <int D, bool kGouraud, int kWhich, bool kShuffle, bool kFlat = false,
          bool kReload = false>
inline __attribute__((always_inline)) void lane_chunk(
    const Painter& p, const LaneState& ls, uint16_t* dst, int room, const LaneAttr* at, __m128i bu,
    __m128i bv, __m128i br, __m128i bg, __m128i bb, __m128i fr, __m128i fg, __m128i fb,
    __m128i out) {
  // The integer parts of an attribute at the chunk's columns, as 16-bit
  // lanes; with one half of the texels needed, that half in both. (Shaded
  // rows work out all eight, so that their chunks need not branch.)
  auto bytes = [](__m128i base, const LaneAttr& a) {
    if constexpr (D < 0) {
      return lane_bytes(_mm_add_epi32(base, a.lo), _mm_add_epi32(base, a.hi));
    } else if constexpr (kWhich == kFetchLow4) {
      const __m128i lo = _mm_srli_epi32(_mm_add_epi32(base, a.lo), kLaneBits);
      return _mm_packs_epi32(lo, lo);
    } else if constexpr (kWhich == kFetchHigh4) {
      const __m128i hi = _mm_srli_epi32(_mm_add_epi32(base, a.hi), kLaneBits);
      return _mm_packs_epi32(hi, hi);
    } else {
      return lane_bytes(_mm_add_epi32(base, a.lo), _mm_add_epi32(base, a.hi));
    }
  };
  __m128i t = _mm_set1_epi16(-1), c;
  if constexpr (D < 0) {
    // Untextured: the shaded colour to 15 bits.
    c = _mm_srli_epi16(bytes(br, at[2]), 3);
    c = _mm_or_si128(c, _mm_slli_epi16(_mm_srli_epi16(bytes(bg, at[3]), 3), 5));
    c = _mm_or_si128(c, _mm_slli_epi16(_mm_srli_epi16(bytes(bb, at[4]), 3), 10));
  } else {
    t = lane_texels<D, kWhich, kShuffle, kFlat, kReload>(
        p, ls, _mm_add_epi32(bu, at[0].lo), _mm_add_epi32(bu, at[0].hi),
        _mm_add_epi32(bv, at[1].lo), _mm_add_epi32(bv, at[1].hi));
    c = t;
  }
  if (D >= 0 && (kGouraud || !p.raw)) {
    if constexpr (kGouraud) {
      fr = bytes(br, at[2]);
      fg = bytes(bg, at[3]);
      fb = bytes(bb, at[4]);
    }
    c = lane_modulate(t, fr, fg, fb);
  }
  lane_store(dst, room, t, _mm_or_si128(c, ls.or_mask), out);
}

// A 4-bit box drawn left to right with no texture window across it and no
// texel column past 255: a row's texels are the consecutive four-bit fields
// of consecutive words, eight taken at once from a copy of the row's words.
// Columns x0 to x1 (inside 0 ... 1023), texel column u0 at x0; the texel row
// of box row i is v.v + dv i. Plain (kMode -1), or semi-transparent with
// blend mode kMode, the mask bit tested as the primitive says.
template <bool kShuffle, int kMode = -1>
void lane_box4(const Painter& p, const LaneState& ls, int x0, int x1, int y, int i0, int i1,
               uint32_t u0, const RVtx& v, int dv) {
  const int n = x1 - x0 + 1;
  const uint32_t first = u0 / 4, words = (u0 + uint32_t(n) - 1) / 4 - first + 1;
  // Three words of zeros after the last: every chunk reads four words.
  uint16_t row_words[64 + 3];
  const __m128i lane = _mm_setr_epi16(0, 1, 2, 3, 4, 5, 6, 7), nibbles = _mm_set1_epi8(0x0F);
  const __m128i fr = _mm_set1_epi16(short(v.r)), fg = _mm_set1_epi16(short(v.g)),
                fb = _mm_set1_epi16(short(v.b));
  for (int i = i0; i <= i1; ++i) {
    const uint32_t tv = (uint32_t(v.v + dv * i) & 0xFF & p.wny) | p.woy;
    const uint16_t* src = p.vram + ((p.page_y + tv) & kYMask) * kVramW + p.page_x + first;
    // Whole groups of four words where video memory goes on that far (the
    // words past the row's last are only under columns past the box's end),
    // rather than a call to copy a few bytes.
    if (src + ((words + 3) & ~3u) <= p.vram + kVramW * kVramH) {
      for (uint32_t w = 0; w < words; w += 4) std::memcpy(row_words + w, src + w, 8);
    } else {
      std::memcpy(row_words, src, 2 * words);
    }
    std::memset(row_words + words, 0, 2 * 3);
    uint16_t* dst = p.line(y + i) + x0;
    for (int k = 0; k < n; k += 8) {
      const uint32_t at = (u0 & 3) + uint32_t(k);  // in texels from row_words[0]
      uint64_t bits;
      std::memcpy(&bits, row_words + at / 4, 8);
      // Byte j holds texels 2j and 2j + 1: low and high fields interleaved
      // give one texel a byte, then one a 16-bit lane.
      const __m128i x = _mm_cvtsi32_si128(int(uint32_t(bits >> (4 * (at & 3)))));
      const __m128i idx8 =
          _mm_unpacklo_epi8(_mm_and_si128(x, nibbles), _mm_and_si128(_mm_srli_epi16(x, 4), nibbles));
      __m128i t = _mm_setzero_si128();
      if constexpr (kShuffle) {
        t = lane_palette4_bytes(idx8, ls);
      } else {
        const __m128i idx = _mm_unpacklo_epi8(idx8, _mm_setzero_si128());
        t = _mm_insert_epi16(t, p.pal16[_mm_extract_epi16(idx, 0)], 0);
        t = _mm_insert_epi16(t, p.pal16[_mm_extract_epi16(idx, 1)], 1);
        t = _mm_insert_epi16(t, p.pal16[_mm_extract_epi16(idx, 2)], 2);
        t = _mm_insert_epi16(t, p.pal16[_mm_extract_epi16(idx, 3)], 3);
        t = _mm_insert_epi16(t, p.pal16[_mm_extract_epi16(idx, 4)], 4);
        t = _mm_insert_epi16(t, p.pal16[_mm_extract_epi16(idx, 5)], 5);
        t = _mm_insert_epi16(t, p.pal16[_mm_extract_epi16(idx, 6)], 6);
        t = _mm_insert_epi16(t, p.pal16[_mm_extract_epi16(idx, 7)], 7);
      }
      __m128i c = p.raw ? t : lane_modulate(t, fr, fg, fb);
      __m128i past = _mm_cmpgt_epi16(lane, _mm_set1_epi16(short(n - k - 1)));
      const int room = std::min(8, kVramW - (x0 + k));
      if constexpr (kMode >= 0) {
        // Texels with bit 15 blend over what is there and keep the bit.
        alignas(16) uint16_t held[8] = {};
        if (room >= 8)
          std::memcpy(held, dst + k, 16);
        else
          std::memcpy(held, dst + k, 2 * size_t(room));
        const __m128i old = _mm_load_si128(reinterpret_cast<const __m128i*>(held));
        const __m128i top = _mm_set1_epi16(short(0x8000));
        const __m128i semi = _mm_cmpeq_epi16(_mm_and_si128(t, top), top);
        const __m128i mixed = _mm_or_si128(lane_mix<kMode>(old, c), top);
        c = _mm_or_si128(_mm_and_si128(semi, mixed), _mm_andnot_si128(semi, c));
        if (p.check_mask) past = _mm_or_si128(past, _mm_cmpeq_epi16(_mm_and_si128(old, top), top));
      }
      lane_store(dst + k, room, t, _mm_or_si128(c, ls.or_mask), past);
    }
  }
}

// One plain row, columns xs to xe (inside 0 ... 1023), eight at a time; the
// attributes' starts in fixed point, as lane_chunk.
template <int D, bool kGouraud, bool kShuffle = false, bool kFlat = false>
void lane_span(const Painter& p, const LaneState& ls, uint16_t* row, int xs, int xe,
               const LaneAttr* at, uint32_t u, uint32_t v, uint32_t r, uint32_t g, uint32_t b,
               const RVtx& v0) {
  const int n = xe - xs + 1;
  uint16_t* dst = row + xs;
  const __m128i lane = _mm_setr_epi16(0, 1, 2, 3, 4, 5, 6, 7);
  const __m128i fr = _mm_set1_epi16(short(v0.r)), fg = _mm_set1_epi16(short(v0.g)),
                fb = _mm_set1_epi16(short(v0.b));
  auto splat = [](uint32_t x) { return _mm_set1_epi32(int(x)); };
  __m128i bu = splat(u), bv = splat(v), br = splat(r), bg = splat(g), bb = splat(b);
  for (int k = 0; k < n; k += 8) {
    // Columns past the row are left alone; short rows and row ends (many, in
    // small triangles) fetch four texels.
    const __m128i past = _mm_cmpgt_epi16(lane, _mm_set1_epi16(short(n - k - 1)));
    const int room = std::min(8, kVramW - (xs + k));
    if (n - k <= 4)
      lane_chunk<D, kGouraud, kFetchLow4, kShuffle, kFlat, true>(p, ls, dst + k, room, at, bu, bv,
                                                                 br, bg, bb, fr, fg, fb, past);
    else
      lane_chunk<D, kGouraud, kFetch8, kShuffle, kFlat, true>(p, ls, dst + k, room, at, bu, bv, br,
                                                              bg, bb, fr, fg, fb, past);
    if constexpr (D >= 0) bu = _mm_add_epi32(bu, at[0].s8), bv = _mm_add_epi32(bv, at[1].s8);
    if constexpr (kGouraud)
      br = _mm_add_epi32(br, at[2].s8), bg = _mm_add_epi32(bg, at[3].s8),
      bb = _mm_add_epi32(bb, at[4].s8);
  }
}

// The width and the vertices' extent (both ways) up to which a triangle is
// drawn by lane_narrow.
constexpr int kNarrowColumns = 16;
constexpr int kNarrowExtent = 2048;

// A plain triangle at most kNarrowColumns wide, its vertices at most
// kNarrowExtent apart either way, row by row in kChunks chunks of eight from
// its box's first column: a lane is drawn when each edge value less its bias
// is not negative, the very rule clip_span narrows spans by, so no row
// divides or steps quotients. Over the box and the 15 columns after it the
// edge values stay under 2^24 in size, so 32-bit lanes hold them exactly.
// The attributes are those of lane_span at the same columns. Never inlined:
// within the raster's own frame its loop keeps far fewer values in registers.
template <int D, bool kGouraud, int kChunks, bool kShuffle, bool kFlat>
__attribute__((noinline)) void lane_narrow(const Painter& p, const LaneState& ls, const EdgeEq* e,
                                           const LaneAttr* at, int x0, int x1, int y0, int y1,
                                           const RVtx& v0) {
  constexpr int kQuads = 2 * kChunks;  // four columns a vector
  // Each edge's value less its bias at the row's first column (fe, stepped by
  // fy), and what columns 4j ... 4j + 3 add to it (fk).
  __m128i fe[3], fy[3], fk[3][kQuads];
  for (int i = 0; i < 3; ++i) {
    const int32_t sx = int32_t(e[i].sx);
    fe[i] = _mm_set1_epi32(int32_t(e[i].row - e[i].bias));
    fy[i] = _mm_set1_epi32(int32_t(e[i].sy));
    fk[i][0] = _mm_setr_epi32(0, sx, 2 * sx, 3 * sx);
    for (int j = 1; j < kQuads; ++j) fk[i][j] = _mm_add_epi32(fk[i][j - 1], _mm_set1_epi32(4 * sx));
  }
  auto edges = [&](int j) {
    const __m128i e0 = _mm_add_epi32(fe[0], fk[0][j]), e1 = _mm_add_epi32(fe[1], fk[1][j]);
    return _mm_or_si128(_mm_or_si128(e0, e1), _mm_add_epi32(fe[2], fk[2][j]));
  };
  const __m128i lane = _mm_setr_epi16(0, 1, 2, 3, 4, 5, 6, 7);
  const int w = x1 - x0 + 1;
  __m128i past[kChunks];
  int room[kChunks];
  for (int c = 0; c < kChunks; ++c) {
    past[c] = _mm_cmpgt_epi16(lane, _mm_set1_epi16(short(w - 8 * c - 1)));
    room[c] = std::min(8, kVramW - (x0 + 8 * c));
  }
  const __m128i fr = _mm_set1_epi16(short(v0.r)), fg = _mm_set1_epi16(short(v0.g)),
                fb = _mm_set1_epi16(short(v0.b));
  // The attributes at the row's first column: u, v, r and g as the lanes of
  // one vector, b in every lane of another (the unused ones 0), each chunk's
  // taken to every lane by one shuffle. In locals: the pixel stores may alias
  // anything in memory, which would have them reloaded after every chunk.
  uint16_t* const vram = p.vram;
  auto four = [&](auto field) {
    return _mm_setr_epi32(int(field(at[0])), int(field(at[1])), int(field(at[2])),
                          int(field(at[3])));
  };
  __m128i row4 = four([](const LaneAttr& a) { return a.row; });
  const __m128i sy4 = four([](const LaneAttr& a) { return a.sy; });
  const __m128i s84 = four([](const LaneAttr& a) { return 8 * a.s; });
  __m128i row_b = _mm_set1_epi32(int(at[4].row));
  const __m128i sy_b = _mm_set1_epi32(int(at[4].sy)), s8_b = _mm_set1_epi32(int(8 * at[4].s));
  for (int y = y0; y <= y1; ++y) {
    uint16_t* line = vram + (uint32_t(y) & kYMask) * kVramW + x0;
    // Chunk c of the row (a constant, so that its vectors are picked at
    // compile time).
    auto chunk = [&](auto c_tag) {
      constexpr int c = decltype(c_tag)::value;
      // Negative where an edge leaves the lane out.
      const __m128i sign = _mm_packs_epi32(edges(2 * c), edges(2 * c + 1));
      const __m128i out = _mm_or_si128(_mm_srai_epi16(sign, 15), past[c]);
      const int bits = _mm_movemask_epi8(out);
      if (bits == 0xFFFF) return bits;
      const __m128i a4 = c ? _mm_add_epi32(row4, s84) : row4;
      const __m128i bb = c ? _mm_add_epi32(row_b, s8_b) : row_b;
      const __m128i bu = _mm_shuffle_epi32(a4, 0x00), bv = _mm_shuffle_epi32(a4, 0x55),
                    br = _mm_shuffle_epi32(a4, 0xAA), bg = _mm_shuffle_epi32(a4, 0xFF);
      uint16_t* dst = line + 8 * c;
      if (D >= 0 && (bits & 0xFF00) == 0xFF00)
        lane_chunk<D, kGouraud, kFetchLow4, kShuffle, kFlat>(p, ls, dst, room[c], at, bu, bv, br,
                                                             bg, bb, fr, fg, fb, out);
      else if (D >= 0 && (bits & 0xFF) == 0xFF)
        lane_chunk<D, kGouraud, kFetchHigh4, kShuffle, kFlat>(p, ls, dst, room[c], at, bu, bv, br,
                                                              bg, bb, fr, fg, fb, out);
      else
        lane_chunk<D, kGouraud, kFetch8, kShuffle, kFlat>(p, ls, dst, room[c], at, bu, bv, br, bg,
                                                          bb, fr, fg, fb, out);
      return bits;
    };
    const int first = chunk(std::integral_constant<int, 0>{});
    // A row's lit columns are one run (each edge keeps one side of a
    // column), so a row lit in the first chunk but not at its last column
    // (none of which is past the box when there are two) has nothing in the
    // second.
    if constexpr (kChunks == 2) {
      if (first == 0xFFFF || (first & 0x8000) == 0) chunk(std::integral_constant<int, 1>{});
    }
    for (int i = 0; i < 3; ++i) fe[i] = _mm_add_epi32(fe[i], fy[i]);
    row4 = _mm_add_epi32(row4, sy4);
    row_b = _mm_add_epi32(row_b, sy_b);
  }
}
#endif

// One row's pixels from column xs to xe, the attributes walked by W.
template <int D, bool kGouraud, bool kPlain, class W>
inline void span(const Painter& p, uint16_t* row, int xs, int xe, const RVtx& v0, W wu, W wv, W wr,
                 W wg, W wb) {
  constexpr bool kTex = D >= 0;
  for (int x = xs; x <= xe; ++x) {
    uint32_t cr = v0.r, cg = v0.g, cb = v0.b, tu = 0, tv = 0;
    if constexpr (kGouraud) cr = wr.q(), cg = wg.q(), cb = wb.q();
    if constexpr (kTex) tu = wu.q(), tv = wv.q();
    p.put<D, kPlain, kTex && kGouraud>(row, x, cr, cg, cb, tu, tv);
    if constexpr (kTex) wu.next(), wv.next();
    if constexpr (kGouraud) wr.next(), wg.next(), wb.next();
  }
}

// kShuffle: a plain 4-bit triangle whose palette lanes look up by byte
// shuffles (from the palette's copy).
template <int D, bool kGouraud, bool kPlain, bool kShuffle = false>
void raster(const Painter& p, const RVtx& v0, const RVtx& v1, const RVtx& v2, int64_t area,
            int x0, int x1, int y0, int y1) {
  const EdgeEq q0 = edge_eq(v1, v2, x0, y0);  // weight of V0
  const EdgeEq q1 = edge_eq(v2, v0, x0, y0);  // weight of V1
  const EdgeEq q2 = edge_eq(v0, v1, x0, y0);  // weight of V2
  // Numerator of an attribute at column k of the first row, and its steps per column and row.
  auto num = [&](int a0, int a1, int a2, int64_t k) {
    return (q0.row + q0.sx * k) * a0 + (q1.row + q1.sx * k) * a1 + (q2.row + q2.sx * k) * a2;
  };
  auto step = [&](int a0, int a1, int a2) { return q0.sx * a0 + q1.sx * a1 + q2.sx * a2; };
  auto row_step = [&](int a0, int a1, int a2) {
    return q0.sy * a0 + q1.sy * a1 + q2.sy * a2;
  };
  constexpr bool kTex = D >= 0;
  constexpr bool kAttrs = kTex || kGouraud;
  // Every reciprocal and scale below from one division: a power of two times
  // a correctly rounded quotient is the correctly rounded quotient scaled, so
  // each is the value its own division would give.
  const double inv_area = kAttrs ? 1.0 / double(area) : 0.0;
  Divisor by_t{}, by_c{};  // 2|A| for texel coordinates, |A| for colours
  if constexpr (kTex) by_t.set(2 * area, 0.5 * inv_area);
  if constexpr (kGouraud) by_c.set(area, inv_area);
  const int64_t dt = by_t.d, dc = by_c.d;
  // Every triangle the command processor passes walks its rows in fixed
  // point; the exact walk serves the rest, and short rows, whose fixed-point
  // set-up would cost more than it saves.
  const int64_t k_max = int64_t(x1) - x0;
  const bool fixed = (!kTex || FixedWalk::exact_for(k_max, dt)) && (!kGouraud || FixedWalk::exact_for(k_max, dc));
  const int64_t margin = k_max + 2;
  const double scale_t = kTex ? 2147483648.0 * inv_area : 0.0;  // 2^32 / dt
  const double scale_c = kGouraud ? 4294967296.0 * inv_area : 0.0;  // 2^32 / dc
  constexpr int kFixedFrom = 8;
  bool lanes = false;
#if TA_SOFT_LANES
  constexpr bool kLanes = kPlain && (kTex || kGouraud);
  LaneAttr at[5];
  if constexpr (kLanes) {
    const int64_t walk = k_max + (int64_t(y1) - y0);
    lanes = x0 >= 0 && x1 < kVramW && (!kTex || LaneAttr::exact_for(walk, dt)) &&
            (!kGouraud || LaneAttr::exact_for(walk, dc)) && (D != 0 || p.pal16 == p.pal) &&
            (!kTex || !reads_own_drawing(p, D, x0, x1, y0, y1));
    if (lanes) {
      const uint32_t m = uint32_t(walk + 2);
      if constexpr (kTex) {
        const double st = double(1 << (kLaneBits - 1)) * inv_area;  // 2^24 / dt
        at[0].set(by_t, 2 * step(v0.u, v1.u, v2.u), 2 * row_step(v0.u, v1.u, v2.u),
                  2 * num(v0.u, v1.u, v2.u, 0) + area, st, m);
        at[1].set(by_t, 2 * step(v0.v, v1.v, v2.v), 2 * row_step(v0.v, v1.v, v2.v),
                  2 * num(v0.v, v1.v, v2.v, 0) + area, st, m);
      }
      if constexpr (kGouraud) {
        const double sc = double(1 << kLaneBits) * inv_area;  // 2^24 / dc
        at[2].set(by_c, step(v0.r, v1.r, v2.r), row_step(v0.r, v1.r, v2.r),
                  num(v0.r, v1.r, v2.r, 0), sc, m);
        at[3].set(by_c, step(v0.g, v1.g, v2.g), row_step(v0.g, v1.g, v2.g),
                  num(v0.g, v1.g, v2.g, 0), sc, m);
        at[4].set(by_c, step(v0.b, v1.b, v2.b), row_step(v0.b, v1.b, v2.b),
                  num(v0.b, v1.b, v2.b, 0), sc, m);
      }
    }
  }
  LaneState lane_state(p);
  if constexpr (kShuffle) lane_state.set_palette(p.pal);  // only 4-bit lanes shuffle
  const bool flat = kTex && flat_reads(p, D);
  if (flat) lane_state.set_page(p);
  if constexpr (kLanes) {
    auto extent = [](int a, int b, int c) { return std::max({a, b, c}) - std::min({a, b, c}); };
    if (lanes && x1 - x0 < kNarrowColumns && extent(v0.x, v1.x, v2.x) <= kNarrowExtent &&
        extent(v0.y, v1.y, v2.y) <= kNarrowExtent) {
      const EdgeEq eq[3] = {q0, q1, q2};
      auto narrow = [&](auto flat_tag) {
        constexpr bool kFlat = decltype(flat_tag)::value;
        if (x1 - x0 < 8)
          lane_narrow<D, kGouraud, 1, kShuffle, kFlat>(p, lane_state, eq, at, x0, x1, y0, y1, v0);
        else
          lane_narrow<D, kGouraud, 2, kShuffle, kFlat>(p, lane_state, eq, at, x0, x1, y0, y1, v0);
      };
      if (flat)
        narrow(std::true_type{});
      else
        narrow(std::false_type{});
      return;
    }
  }
#endif
  Edge e0 = make_edge(q0), e1 = make_edge(q1), e2 = make_edge(q2);
  // The same numerator at column k of the current row.
  auto row_num = [&](int a0, int a1, int a2, int64_t k) {
    return (e0.row + e0.sx * k) * a0 + (e1.row + e1.sx * k) * a1 + (e2.row + e2.sx * k) * a2;
  };
  Attr u, v, r, g, b;  // only those in use are set, and only for the walks by row
  if (!lanes) {
    if constexpr (kTex) {
      u.setup(by_t, 2 * step(v0.u, v1.u, v2.u), 2 * row_step(v0.u, v1.u, v2.u));
      v.setup(by_t, 2 * step(v0.v, v1.v, v2.v), 2 * row_step(v0.v, v1.v, v2.v));
    }
    if constexpr (kGouraud) {
      r.setup(by_c, step(v0.r, v1.r, v2.r), row_step(v0.r, v1.r, v2.r));
      g.setup(by_c, step(v0.g, v1.g, v2.g), row_step(v0.g, v1.g, v2.g));
      b.setup(by_c, step(v0.b, v1.b, v2.b), row_step(v0.b, v1.b, v2.b));
    }
  }
  bool started = false;  // the attributes hold for column k0 of the row before
  int64_t k0 = 0;
  for (int y = y0; y <= y1; ++y) {
    int64_t lo = 0, hi = x1 - x0;
    clip_span(e0, lo, hi);
    clip_span(e1, lo, hi);
    clip_span(e2, lo, hi);
    if (kAttrs && !lanes) {
      int64_t dk = lo <= hi ? lo - k0 : 0;
      if (started && dk >= -1 && dk <= 1) {
        if constexpr (kTex) u.down(dk, dt), v.down(dk, dt);
        if constexpr (kGouraud) r.down(dk, dc), g.down(dk, dc), b.down(dk, dc);
        k0 += dk;
      } else if (lo <= hi) {
        if constexpr (kTex) {
          by_t.divide(2 * row_num(v0.u, v1.u, v2.u, lo) + area, u.q, u.r);
          by_t.divide(2 * row_num(v0.v, v1.v, v2.v, lo) + area, v.q, v.r);
        }
        if constexpr (kGouraud) {
          by_c.divide(row_num(v0.r, v1.r, v2.r, lo), r.q, r.r);
          by_c.divide(row_num(v0.g, v1.g, v2.g, lo), g.q, g.r);
          by_c.divide(row_num(v0.b, v1.b, v2.b, lo), b.q, b.r);
        }
        k0 = lo;
      }
    }
    if (lo <= hi) {
      uint16_t* row = p.line(y);
      const int xs = x0 + int(lo), xe = x0 + int(hi);
#if TA_SOFT_LANES
      if (lanes) {
        if constexpr (kLanes) {
          auto start = [&](const LaneAttr& a) { return a.row + uint32_t(lo) * a.s; };
          auto draw = [&](auto flat_tag) {
            lane_span<D, kGouraud, kShuffle, decltype(flat_tag)::value>(
                p, lane_state, row, xs, xe, at, start(at[0]), start(at[1]),
                kGouraud ? start(at[2]) : 0, kGouraud ? start(at[3]) : 0,
                kGouraud ? start(at[4]) : 0, v0);
          };
          if (flat)
            draw(std::true_type{});
          else
            draw(std::false_type{});
        }
      } else
#endif
          if (fixed && xe - xs >= kFixedFrom) {
        FixedWalk wu, wv, wr, wg, wb;
        if constexpr (kTex) wu = FixedWalk(u, scale_t, margin), wv = FixedWalk(v, scale_t, margin);
        if constexpr (kGouraud)
          wr = FixedWalk(r, scale_c, margin), wg = FixedWalk(g, scale_c, margin), wb = FixedWalk(b, scale_c, margin);
        span<D, kGouraud, kPlain>(p, row, xs, xe, v0, wu, wv, wr, wg, wb);
      } else {
        Walk wu, wv, wr, wg, wb;
        if constexpr (kTex) wu = Walk(u, dt), wv = Walk(v, dt);
        if constexpr (kGouraud) wr = Walk(r, dc), wg = Walk(g, dc), wb = Walk(b, dc);
        span<D, kGouraud, kPlain>(p, row, xs, xe, v0, wu, wv, wr, wg, wb);
      }
    }
    e0.next_row();
    e1.next_row();
    e2.next_row();
#if TA_SOFT_LANES
    if constexpr (kLanes) {
      if (lanes)
        for (LaneAttr& a : at) a.row += a.sy;
    }
#endif
    // Rows before the first drawn one have no start column yet.
    if constexpr (kAttrs) started = started || lo <= hi;
  }
}

class SoftRenderer final : public Renderer {
 public:
  SoftRenderer() : vram_(size_t(kVramW) * kVramH, 0), shown_{} {}

  void triangle(const RVtx* v, const RState& s) override {
    const RVtx* a = &v[0];
    const RVtx* b = &v[1];
    const RVtx* c = &v[2];
    // The box first: a primitive outside the drawing area costs no more.
    int x0 = std::max<int>(std::min({a->x, b->x, c->x}), s.area_left);
    int x1 = std::min<int>(std::max({a->x, b->x, c->x}) - 1, s.area_right);
    int y0 = std::max<int>(std::min({a->y, b->y, c->y}), s.area_top);
    int y1 = std::min<int>(std::max({a->y, b->y, c->y}) - 1, s.area_bottom);
    if (x0 > x1 || y0 > y1) return;
    int64_t area = (int64_t(b->x) - a->x) * (int64_t(c->y) - a->y) -
                   (int64_t(c->x) - a->x) * (int64_t(b->y) - a->y);
    if (area == 0) return;
    if (area > 0) std::swap(b, c);
    area = area < 0 ? -area : area;
    Painter p(vram_.data(), s);
    if (s.textured && s.depth == 0) p.cache_palette(y0, y1);
    // A raw texel ignores the colours, so shading them is wasted; the shaded
    // textured paths may then assume modulation. Three equal colours shade to
    // that colour at every pixel (the weights sum to the area), and a texel
    // modulated by 128 is the texel.
    const bool same = a->r == b->r && a->g == b->g && a->b == b->b && a->r == c->r &&
                      a->g == c->g && a->b == c->b;
    const bool shaded = s.gouraud && !(s.textured && s.raw) && !same;
    if (s.textured && !shaded && neutral(*a)) p.raw = true;
    auto go = [&](auto depth_tag) {
      constexpr int D = decltype(depth_tag)::value;
#if TA_SOFT_LANES
      // Lanes draw a 4-bit triangle only from the palette's copy.
      if (D == 0 && g_soft_shuffle && p.plain() && p.pal16 == p.pal) {
        if (shaded)
          raster<0, true, true, true>(p, *a, *b, *c, area, x0, x1, y0, y1);
        else
          raster<0, false, true, true>(p, *a, *b, *c, area, x0, x1, y0, y1);
        return;
      }
#endif
      if (p.plain()) {
        if (shaded)
          raster<D, true, true>(p, *a, *b, *c, area, x0, x1, y0, y1);
        else
          raster<D, false, true>(p, *a, *b, *c, area, x0, x1, y0, y1);
      } else {
        if (shaded)
          raster<D, true, false>(p, *a, *b, *c, area, x0, x1, y0, y1);
        else
          raster<D, false, false>(p, *a, *b, *c, area, x0, x1, y0, y1);
      }
    };
    if (!s.textured) go(std::integral_constant<int, -1>{});
    else if (s.depth == 0) go(std::integral_constant<int, 0>{});
    else if (s.depth == 1) go(std::integral_constant<int, 1>{});
    else go(std::integral_constant<int, 2>{});
  }

  void rect(int x, int y, int w, int h, const RVtx& v, const RState& s, bool flip_x,
            bool flip_y) override {
    if (w <= 0 || h <= 0) return;
    int i0 = std::max(0, s.area_top - y), i1 = std::min(h - 1, s.area_bottom - y);
    int j0 = std::max(0, s.area_left - x), j1 = std::min(w - 1, s.area_right - x);
    if (i0 > i1 || j0 > j1) return;  // wholly outside the drawing area
    Painter p(vram_.data(), s);
    if (s.textured && s.depth == 0) p.cache_palette(y + i0, y + i1);
    if (s.textured && neutral(v)) p.raw = true;
    int du = flip_x ? -1 : 1, dv = flip_y ? -1 : 1;
#if TA_SOFT_LANES
    // Textured boxes eight columns at a time: whole texel steps. Plain ones
    // of every depth; semi-transparent ones (boot's cross-fade) of 4 bits
    // left to right.
    const bool box4 = s.depth == 0 && du == 1 && p.wnx == 0xFF && p.wox == 0 && v.u + j1 <= 255;
    if (s.textured && (p.plain() || (box4 && p.semi)) && i0 <= i1 && j0 <= j1 && x + j0 >= 0 &&
        x + j1 < kVramW && (s.depth != 0 || p.pal16 == p.pal) &&
        !reads_own_drawing(p, s.depth, x + j0, x + j1, y + i0, y + i1)) {
      LaneState ls(p);
      if (box4) {
        if (g_soft_shuffle) ls.set_palette(p.pal);
        auto box = [&](auto shuffle_tag, auto mode_tag) {
          lane_box4<decltype(shuffle_tag)::value, decltype(mode_tag)::value>(
              p, ls, x + j0, x + j1, y, i0, i1, uint32_t(v.u + j0), v, dv);
        };
        auto by_mode = [&](auto shuffle_tag) {
          if (!p.semi) return box(shuffle_tag, std::integral_constant<int, -1>{});
          switch (p.blend) {
            case 0: return box(shuffle_tag, std::integral_constant<int, 0>{});
            case 1: return box(shuffle_tag, std::integral_constant<int, 1>{});
            case 2: return box(shuffle_tag, std::integral_constant<int, 2>{});
            default: return box(shuffle_tag, std::integral_constant<int, 3>{});
          }
        };
        if (g_soft_shuffle)
          by_mode(std::true_type{});
        else
          by_mode(std::false_type{});
        return;
      }
      LaneAttr at[2];
      at[0].set(uint32_t(du) << kLaneBits);
      at[1].set(0);
      auto rows = [&](auto depth_tag) {
        constexpr int D = decltype(depth_tag)::value;
        const uint32_t u = uint32_t(v.u + du * j0) << kLaneBits;
        for (int i = i0; i <= i1; ++i)
          lane_span<D, false>(p, ls, p.line(y + i), x + j0, x + j1, at, u,
                              uint32_t(v.v + dv * i) << kLaneBits, 0, 0, 0, v);
      };
      if (s.depth == 0)
        rows(std::integral_constant<int, 0>{});
      else if (s.depth == 1)
        rows(std::integral_constant<int, 1>{});
      else
        rows(std::integral_constant<int, 2>{});
      return;
    }
#endif
    auto span = [&](auto depth_tag, auto plain_tag) {
      constexpr int D = decltype(depth_tag)::value;
      constexpr bool kPlain = decltype(plain_tag)::value;
      for (int i = i0; i <= i1; ++i) {
        uint32_t tv = uint32_t(v.v + dv * i);
        uint16_t* row = p.line(y + i);
        for (int j = j0; j <= j1; ++j)
          p.put<D, kPlain>(row, x + j, v.r, v.g, v.b, uint32_t(v.u + du * j), tv);
      }
    };
    auto go = [&](auto depth_tag) {
      if (p.plain())
        span(depth_tag, std::true_type{});
      else
        span(depth_tag, std::false_type{});
    };
    if (!s.textured && s.semi) {
      // Untextured and semi-transparent: one colour blended with its mode
      // fixed for the whole box.
      const uint16_t c = to555(v.r, v.g, v.b);
      auto blended = [&](auto mode_tag) {
        constexpr int kMode = decltype(mode_tag)::value;
#if TA_SOFT_LANES
        if (j0 <= j1 && x + j0 >= 0 && x + j1 < kVramW) {
          const LaneState ls(p);
          const __m128i fr = _mm_set1_epi16(short(c & 31)),
                        fg = _mm_set1_epi16(short((c >> 5) & 31)),
                        fb = _mm_set1_epi16(short(c >> 10));
          for (int i = i0; i <= i1; ++i)
            lane_blend_row<kMode>(p.line(y + i), x + j0, j1 - j0 + 1, fr, fg, fb, p.check_mask,
                                  ls.or_mask);
          return;
        }
#endif
        for (int i = i0; i <= i1; ++i) {
          uint16_t* row = p.line(y + i);
          for (int j = j0; j <= j1; ++j) {
            uint16_t* dst = row + (uint32_t(x + j) & kXMask);
            if (p.check_mask && (*dst & 0x8000)) continue;
            *dst = uint16_t(Painter::mix_as<kMode>(*dst, c) | p.or_mask);
          }
        }
      };
      switch (p.blend) {
        case 0: blended(std::integral_constant<int, 0>{}); break;
        case 1: blended(std::integral_constant<int, 1>{}); break;
        case 2: blended(std::integral_constant<int, 2>{}); break;
        default: blended(std::integral_constant<int, 3>{}); break;
      }
      return;
    }
    if (!s.textured) go(std::integral_constant<int, -1>{});
    else if (s.depth == 0) go(std::integral_constant<int, 0>{});
    else if (s.depth == 1) go(std::integral_constant<int, 1>{});
    else go(std::integral_constant<int, 2>{});
  }

  void line(const RVtx& a, const RVtx& b, const RState& s) override {
    int dx = b.x - a.x, dy = b.y - a.y;
    int n = std::max(std::abs(dx), std::abs(dy));
    if (n > 1023) return;
    RState ls = s;
    ls.textured = 0;
    Painter p(vram_.data(), ls);
    LineStep sx(dx, n), sy(dy, n);
    for (int k = 0; k <= n; ++k, sx.next(), sy.next()) {
      double t = n ? double(k) / n : 0.0;
      int x = a.x + sx.at(t);
      int y = a.y + sy.at(t);
      if (x < s.area_left || x > s.area_right || y < s.area_top || y > s.area_bottom) continue;
      uint32_t r = a.r, g = a.g, bl = a.b;
      if (s.gouraud) {
        r = uint32_t(int(a.r + (b.r - a.r) * t));
        g = uint32_t(int(a.g + (b.g - a.g) * t));
        bl = uint32_t(int(a.b + (b.b - a.b) * t));
      }
      p.put<-1, false>(p.line(y), x, r, g, bl, 0, 0);
    }
  }

  void fill(int x, int y, int w, int h, uint32_t colour) override {
    if (w < 1 || h < 1) return;
    uint16_t c = to555(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF);
    const uint32_t x0 = uint32_t(x) & kXMask;
    for (int i = 0; i < h; ++i) {
      uint16_t* row = at(0, y + i);
      if (x0 + uint32_t(w) <= kVramW) {
        std::fill_n(row + x0, w, c);  // the usual case, no wrap: a plain run
        continue;
      }
      for (int j = 0; j < w; ++j) row[uint32_t(x + j) & kXMask] = c;
    }
  }

  void vram_write(int x, int y, int w, int h, const uint16_t* pixels, bool set_mask,
                  bool check_mask) override {
    if (w <= 0 || h <= 0) return;
    uint16_t or_bits = set_mask ? 0x8000 : 0;
    const uint32_t x0 = uint32_t(x) & kXMask;
    for (int r = 0; r < h; ++r) {
      uint16_t* row = at(0, y + r);
      const uint16_t* src = pixels + size_t(r) * w;
      if (x0 + uint32_t(w) <= kVramW && !check_mask) {
        // The usual case, no wrap and no test: a plain run.
        uint16_t* dst = row + x0;
        if (or_bits == 0)
          std::memcpy(dst, src, 2 * size_t(w));
        else
          for (int i = 0; i < w; ++i) dst[i] = uint16_t(src[i] | 0x8000);
        continue;
      }
      for (int i = 0; i < w; ++i) {
        uint16_t& d = row[uint32_t(x + i) & kXMask];
        if (check_mask && (d & 0x8000)) continue;
        d = src[i] | or_bits;
      }
    }
  }

  void vram_read(int x, int y, int w, int h, uint16_t* out) override {
    if (w <= 0 || h <= 0) return;
    const uint32_t x0 = uint32_t(x) & kXMask;
    for (int r = 0; r < h; ++r) {
      const uint16_t* row = at(0, y + r);
      if (x0 + uint32_t(w) <= kVramW) {
        std::memcpy(out + size_t(r) * w, row + x0, 2 * size_t(w));
        continue;
      }
      for (int i = 0; i < w; ++i) out[size_t(r) * w + i] = row[uint32_t(x + i) & kXMask];
    }
  }

  void vram_copy(int sx, int sy, int dx, int dy, int w, int h, bool set_mask,
                 bool check_mask) override {
    if (w <= 0 || h <= 0) return;
    // Read whole, then written: overlapping copies take the source as it was.
    // The buffer only grows, so the copies of a frame do not clear it again.
    if (scratch_.size() < size_t(w) * h) scratch_.resize(size_t(w) * h);
    vram_read(sx, sy, w, h, scratch_.data());
    vram_write(dx, dy, w, h, scratch_.data(), set_mask, check_mask);
  }

  void present(const DisplayInfo& d) override { shown_ = d; }
  const uint16_t* vram() const override { return vram_.data(); }

 private:
  uint16_t* at(int x, int y) {
    return vram_.data() + (uint32_t(y) & kYMask) * kVramW + (uint32_t(x) & kXMask);
  }

  std::vector<uint16_t> vram_;
  std::vector<uint16_t> scratch_;
  DisplayInfo shown_;
};

void put16(std::vector<uint8_t>& o, uint32_t v) {
  o.push_back(uint8_t(v));
  o.push_back(uint8_t(v >> 8));
}
void put32(std::vector<uint8_t>& o, uint32_t v) {
  put16(o, v & 0xFFFF);
  put16(o, v >> 16);
}

// Pixel i of an area's row as 0x00RRGGBB. A 15-bit pixel's components are
// shifted up by 3; a 24-bit row's bytes are taken as they lie from byte 2*x,
// wrapping within the row's 2,048 bytes.
uint32_t area_pixel(const uint16_t* row, uint32_t x, uint32_t i, bool packed) {
  if (packed) {
    auto byte = [&](uint32_t off) {
      off &= 2 * kVramW - 1;
      uint16_t px = row[off / 2];
      return uint32_t((off & 1) ? px >> 8 : px & 0xFF);
    };
    uint32_t base = 2u * x + 3u * i;
    return byte(base) << 16 | byte(base + 1) << 8 | byte(base + 2);
  }
  uint16_t px = row[(x + i) & kXMask];
  return uint32_t(px & 31) << 19 | uint32_t((px >> 5) & 31) << 11 | uint32_t((px >> 10) & 31) << 3;
}

// The area's pixels, rows top-down; y wraps at 512.
void area_pixels(const uint16_t* vram, int x, int y, int w, int h, bool packed,
                 std::vector<uint32_t>& out) {
  out.resize(size_t(w) * size_t(h));
  uint32_t* o = out.data();
  for (int r = 0; r < h; ++r) {
    const uint16_t* row = vram + (uint32_t(y + r) & kYMask) * kVramW;
    for (int i = 0; i < w; ++i) *o++ = area_pixel(row, uint32_t(x), uint32_t(i), packed);
  }
}

}  // namespace

bool soft_use_shuffles(bool on) {
#if TA_SOFT_LANES
  const bool was = g_soft_shuffle;
  g_soft_shuffle = on && __builtin_cpu_supports("ssse3");
  return was;
#else
  (void)on;
  return false;
#endif
}

Renderer* make_soft_renderer() { return new SoftRenderer(); }

bool soft_display_pixels(const uint16_t* vram, const DisplayInfo& d, std::vector<uint32_t>& out) {
  if (d.w < 1 || d.h < 1) {
    out.clear();
    return false;
  }
  if (!d.enabled) {
    out.assign(size_t(d.w) * size_t(d.h), 0);
    return true;
  }
  area_pixels(vram, d.x, d.y, d.w, d.h, d.is_24bit == 1, out);
  return true;
}

bool soft_dump_bmp(const char* path, bool whole) {
  if (!g_renderer) return false;
  int ox = 0, oy = 0, w = kVramW, h = kVramH;
  bool packed = false;
  if (!whole) {
    ox = g_last_display.x;
    oy = g_last_display.y;
    w = g_last_display.w;
    h = g_last_display.h;
    packed = g_last_display.is_24bit == 1;
  }
  if (w < 1 || h < 1) return false;
  std::vector<uint32_t> px;
  area_pixels(g_renderer->vram(), ox, oy, w, h, packed, px);
  uint32_t stride = (3u * uint32_t(w) + 3) & ~3u;
  std::vector<uint8_t> out;
  out.reserve(54 + size_t(stride) * h);
  out.push_back('B');
  out.push_back('M');
  put32(out, stride * uint32_t(h) + 54);
  put32(out, 0);
  put32(out, 54);
  put32(out, 40);
  put32(out, uint32_t(w));
  put32(out, uint32_t(h));
  put16(out, 1);
  put16(out, 24);
  for (int i = 0; i < 6; ++i) put32(out, 0);
  for (int r = h - 1; r >= 0; --r) {
    const uint32_t* row = px.data() + size_t(r) * size_t(w);
    size_t start = out.size();
    for (int i = 0; i < w; ++i) {
      out.push_back(uint8_t(row[i]));        // blue
      out.push_back(uint8_t(row[i] >> 8));   // green
      out.push_back(uint8_t(row[i] >> 16));  // red
    }
    while (out.size() - start < stride) out.push_back(0);
  }
  // Written beside the file and renamed over it: a screenshot is never left half-written.
  return bool(file_replace(path, out.data(), out.size()));
}
