// The geometry coprocessor. The game's culling, depth sorting and geometry
// depend on its exact integer results, so every product, saturation and flag
// follows the console; the precise (floating-point) positions ride beside
// the integer screen words in shadow registers.
#include "runtime/gte.h"

#include "runtime/cpu.h"
#include "runtime/guest.h"
#include "runtime/otsort.h"
#include "runtime/pgxp_log.h"
#include "runtime/sched.h"

#include <cmath>
#include <cstddef>
#include <cstring>
#include <emmintrin.h>

GteRegs g_gte = {{}, {}, {PgxpVert{}, PgxpVert{}, PgxpVert{}}, 0, PgxpVert{}, {}};
bool g_gte_far = false;

namespace {

constexpr uint8_t unr_entry(int i) {
  int v = (0x40000 / (i + 0x100) + 1) / 2 - 0x101;
  return uint8_t(v < 0 ? 0 : v);
}

}  // namespace

const uint8_t kGteUnr[257] = {
#define U4(i) unr_entry(i), unr_entry(i + 1), unr_entry(i + 2), unr_entry(i + 3)
#define U16(i) U4(i), U4(i + 4), U4(i + 8), U4(i + 12)
#define U64(i) U16(i), U16(i + 16), U16(i + 32), U16(i + 48)
    U64(0), U64(64), U64(128), U64(192), unr_entry(256)
#undef U64
#undef U16
#undef U4
};

namespace {

// TA_PGXP_UNRECORDED (set for one benchmark build only) compiles out every
// precise record and shadow, to measure what the recording costs.
#ifdef TA_PGXP_UNRECORDED
constexpr bool kRecords = false;
#else
constexpr bool kRecords = true;
#endif

GteRegs& G = g_gte;
uint32_t flag;  // FLAG while a command runs

// Flag bits.
constexpr uint32_t kMacPos[4] = {1u << 16, 1u << 30, 1u << 29, 1u << 28};
constexpr uint32_t kMacNeg[4] = {1u << 15, 1u << 27, 1u << 26, 1u << 25};
constexpr uint32_t kIrSat[4] = {1u << 12, 1u << 24, 1u << 23, 1u << 22};
constexpr uint32_t kColSat[3] = {1u << 21, 1u << 20, 1u << 19};
constexpr uint32_t kSzSat = 1u << 18;
constexpr uint32_t kDivOverflow = 1u << 17;
constexpr uint32_t kSxSat = 1u << 14;
constexpr uint32_t kSySat = 1u << 13;

// ---- precise translation cache --------------------------------------------

struct TrSlot {
  int32_t tr[3];
  double d[3];
  uint32_t frame;
  uint8_t in_use;
};
constexpr uint32_t kTrSlots = 4096;
constexpr uint32_t kTrProbe = 8;
TrSlot tr_slots[kTrSlots];
double trd[3];
bool trd_valid = false;
bool tr_dirty = false;  // false: TR changed since the last lookup

uint32_t current_frame() { return uint32_t(frame_number(g_cpu.cycles)); }

uint32_t tr_hash(const int32_t tr[3]) {
  uint32_t k = uint32_t(tr[0]) * 0x9E3779B1u ^ uint32_t(tr[1]) * 0x85EBCA77u ^ uint32_t(tr[2]) * 0xC2B2AE3Du;
  k ^= k >> 15;
  return k % kTrSlots;
}

void current_tr(int32_t tr[3]) {
  tr[0] = int32_t(G.ctrl[GTE_TRX]);
  tr[1] = int32_t(G.ctrl[GTE_TRY]);
  tr[2] = int32_t(G.ctrl[GTE_TRZ]);
}

bool same_tr(const TrSlot& s, const int32_t tr[3]) {
  return s.tr[0] == tr[0] && s.tr[1] == tr[1] && s.tr[2] == tr[2];
}

// Once per TR value: find the precise translation stored for it (none while
// geometry correction is off for the frame).
__attribute__((noinline)) void tr_lookup() {
  tr_dirty = true;
  trd_valid = false;
  if (!pgxp_precise()) return;
  int32_t tr[3];
  current_tr(tr);
  uint32_t now_frame = current_frame(), h = tr_hash(tr);
  for (uint32_t i = 0; i < kTrProbe; ++i) {
    const TrSlot& s = tr_slots[(h + i) % kTrSlots];
    if (!s.in_use) break;
    if (same_tr(s, tr) && uint64_t(s.frame) + 2 >= now_frame) {
      trd[0] = s.d[0], trd[1] = s.d[1], trd[2] = s.d[2];
      trd_valid = true;
      return;
    }
  }
}
inline void tr_refresh() {
  if (!tr_dirty) tr_lookup();
}

// ---- register fields ---------------------------------------------------------

inline int32_t lo16(uint32_t v) { return int16_t(v); }
inline int32_t hi16(uint32_t v) { return int16_t(v >> 16); }
inline uint32_t sext16(uint32_t v) { return uint32_t(int32_t(int16_t(v))); }

// The three matrices (rotation, light, light colour) as nine entries each,
// unpacked whenever one of their control registers is written: the game
// writes a matrix once and transforms many vertices with it.
int32_t mats[3][9];

// The rotation's rows as 16-bit pairs for RTPT's products two at a time:
// rt01 the first two entries of each row, rt2 the third beside a zero. A
// pair sums in 32 bits exactly but for a row whose first two entries are
// both -32768 (their products with -32768 sum to 2^31): rt_pairs is false
// then.
__m128i rt01 = _mm_setzero_si128(), rt2 = _mm_setzero_si128();
bool rt_pairs = true;

void rotation_pairs() {
  const int32_t* m = mats[GTE_RT >> 3];
  rt01 = _mm_setr_epi16(int16_t(m[0]), int16_t(m[1]), int16_t(m[3]), int16_t(m[4]), int16_t(m[6]), int16_t(m[7]), 0, 0);
  rt2 = _mm_setr_epi16(int16_t(m[2]), 0, int16_t(m[5]), 0, int16_t(m[8]), 0, 0, 0);
  rt_pairs = !((m[0] == -32768 && m[1] == -32768) || (m[3] == -32768 && m[4] == -32768) ||
               (m[6] == -32768 && m[7] == -32768));
}

void unpack_matrix(int base) {
  int32_t* m = mats[base >> 3];
  for (int k = 0; k < 9; ++k) {
    uint32_t w = G.ctrl[base + k / 2];
    m[k] = (k & 1) ? hi16(w) : lo16(w);
  }
  if (base == GTE_RT) rotation_pairs();
}

// A matrix's control word n written: its one or two entries (the fifth word
// holds the ninth alone), the others being unpacked from their words already.
void unpack_matrix_word(int n) {
  int32_t* m = mats[n >> 3];
  const int w = n & 7;
  m[2 * w] = lo16(G.ctrl[n]);
  if (w < 4) m[2 * w + 1] = hi16(G.ctrl[n]);
  if ((n & ~7) == GTE_RT) rotation_pairs();
}

// Entry (row, col) of the matrix whose first control register is base.
inline int32_t mat(int base, int row, int col) { return mats[base >> 3][row * 3 + col]; }

inline int32_t ir(int i) { return int32_t(G.data[GTE_IR0 + i]); }
inline int32_t sx(int i) { return lo16(G.data[GTE_SXY0 + i]); }
inline int32_t sy(int i) { return hi16(G.data[GTE_SXY0 + i]); }
inline uint32_t sz(int i) { return G.data[GTE_SZ0 + i] & 0xFFFF; }
inline uint32_t h_reg() { return G.ctrl[GTE_H] & 0xFFFF; }  // a distance: unsigned in use
inline int32_t colour(int i) { return int32_t((G.data[GTE_RGBC] >> (8 * i)) & 0xFF); }

void vector(int n, int32_t v[3]) {
  if (n == 3) {
    v[0] = ir(1), v[1] = ir(2), v[2] = ir(3);
    return;
  }
  uint32_t xy = G.data[GTE_VXY0 + 2 * n], z = G.data[GTE_VZ0 + 2 * n];
  v[0] = lo16(xy), v[1] = hi16(xy), v[2] = lo16(z);
}

// ---- arithmetic with flags ---------------------------------------------------

// A MAC1-3 sum after an addition: flags outside 44 bits, then truncated to them.
inline int64_t acc(int i, int64_t sum) {
  if (sum > (int64_t(1) << 43) - 1)
    flag |= kMacPos[i];
  else if (sum < -(int64_t(1) << 43))
    flag |= kMacNeg[i];
  return int64_t(uint64_t(sum) << 20) >> 20;
}

// MAC0: flags outside 32 bits.
inline int64_t acc0(int64_t v) {
  if (v > INT32_MAX)
    flag |= kMacPos[0];
  else if (v < INT32_MIN)
    flag |= kMacNeg[0];
  return v;
}

inline int32_t lim_ir(int i, int64_t v, bool lm) {
  int64_t lo = lm ? 0 : -32768;
  if (v < lo) {
    flag |= kIrSat[i];
    return int32_t(lo);
  }
  if (v > 32767) {
    flag |= kIrSat[i];
    return 32767;
  }
  return int32_t(v);
}

inline int64_t clamp64(int64_t v, int64_t lo, int64_t hi) { return v < lo ? lo : v > hi ? hi : v; }

// MAC1-3 of the last result before the registers cut them to 32 bits: the
// colour push saturates these, as IR1-IR3 do, not the wrapped registers.
int64_t mac_full[3];

// The MAC result of sum i; returns the shifted value the IR takes.
inline int64_t set_mac(int i, int64_t sum, int shift) {
  int64_t v = sum >> shift;
  G.data[GTE_MAC0 + i] = uint32_t(v);
  if (i >= 1) mac_full[i - 1] = v;
  return v;
}

inline void set_ir(int i, int32_t v) { G.data[GTE_IR0 + i] = uint32_t(v); }

// MAC1-3 and IR1-3 from three sums.
void results(const int64_t sum[3], int shift, bool lm) {
  int64_t v[3];
  for (int i = 0; i < 3; ++i) v[i] = set_mac(i + 1, sum[i], shift);
  for (int i = 0; i < 3; ++i) set_ir(i + 1, lim_ir(i + 1, v[i], lm));
}

// Row i of M . v after s0, step by step: each partial sum flagged outside
// 44 bits and truncated to them.
__attribute__((noinline)) int64_t mat_row_steps(int i, const int32_t* m, const int32_t v[3], int64_t s0) {
  int64_t s = s0;
  for (int j = 0; j < 3; ++j) s = acc(i + 1, s + int64_t(m[3 * i + j]) * v[j]);
  return s;
}

// Whether a translation's three words are all below 2^30 in magnitude: then
// (t << 12) is below 2^42, each product of a 16-bit entry and a 16-bit
// coordinate at most 2^30, and no partial sum of a row can leave the 44-bit
// range (2^42 + 3 * 2^30 < 2^43). Worked out when the words are written.
bool tr_small = true, bk_small = true;

bool small_translation(int first) {
  for (int i = 0; i < 3; ++i) {
    const int32_t t = int32_t(G.ctrl[first + i]);
    if (t >= (1 << 30) || t <= -(1 << 30)) return false;
  }
  return true;
}

// sum_i = (t_i << 12) + M_i . v, column by column. With a small translation
// (or none) no partial sum leaves 44 bits, no flag is raised and nothing is
// truncated, so it is the plain 64-bit sum; otherwise a row whose partial
// sums leave the range takes the steps one by one, with their flags and
// truncations.
inline void mat_vec(int base, const int32_t v[3], const int64_t t[3], int64_t sum[3], bool small) {
  const int32_t* m = mats[base >> 3];
  constexpr uint64_t kBias = uint64_t(1) << 43;
  for (int i = 0; i < 3; ++i) {
    const int64_t s0 = t[i] << 12;
    const int64_t s1 = s0 + int64_t(m[3 * i]) * v[0];
    const int64_t s2 = s1 + int64_t(m[3 * i + 1]) * v[1];
    const int64_t s3 = s2 + int64_t(m[3 * i + 2]) * v[2];
    if (__builtin_expect(small, 1)) {
      sum[i] = s3;
      continue;
    }
    const bool fits = (((uint64_t(s1) + kBias) | (uint64_t(s2) + kBias) | (uint64_t(s3) + kBias)) >> 44) == 0;
    sum[i] = fits ? s3 : mat_row_steps(i, m, v, s0);
  }
}

void push_colour() {
  G.data[GTE_RGB0] = G.data[GTE_RGB1];
  G.data[GTE_RGB1] = G.data[GTE_RGB2];
  uint32_t out = G.data[GTE_RGBC] & 0xFF000000u;
  for (int i = 0; i < 3; ++i) {
    int64_t c = mac_full[i] >> 4;
    if (c < 0) c = 0, flag |= kColSat[i];
    if (c > 255) c = 255, flag |= kColSat[i];
    out |= uint32_t(c) << (8 * i);
  }
  G.data[GTE_RGB2] = out;
}

void ctrl_vec(int first, int64_t t[3]) {
  for (int i = 0; i < 3; ++i) t[i] = int32_t(G.ctrl[first + i]);
}

// base_i interpolated towards the far colour by IR0, into MAC and IR.
void interpolate(const int64_t base[3], int shift, bool lm) {
  int64_t fc[3], sum[3];
  ctrl_vec(GTE_RFC, fc);
  int32_t ir0 = ir(0);
  for (int i = 0; i < 3; ++i) {
    int64_t t = acc(i + 1, (fc[i] << 12) - base[i]);
    int32_t l = lim_ir(i + 1, t >> shift, false);
    sum[i] = acc(i + 1, base[i] + int64_t(ir0) * l);
  }
  results(sum, shift, lm);
}

// IR = LIM(((BK << 12) + LCM . IR) >> sf)
void colour_matrix(int shift, bool lm) {
  int32_t v[3];
  vector(3, v);
  int64_t bk[3], sum[3];
  ctrl_vec(GTE_RBK, bk);
  mat_vec(GTE_LCM, v, bk, sum, bk_small);
  results(sum, shift, lm);
}

void light(int n, int shift, bool lm) {
  int32_t v[3];
  vector(n, v);
  const int64_t zero[3] = {0, 0, 0};
  int64_t sum[3];
  mat_vec(GTE_LLM, v, zero, sum, true);
  results(sum, shift, lm);
  colour_matrix(shift, lm);
}

// (C_i . IR_i) << 4 of the colour c.
void colour_ir(uint32_t c, int64_t base[3]) {
  for (int i = 0; i < 3; ++i) base[i] = (int64_t((c >> (8 * i)) & 0xFF) * ir(i + 1)) << 4;
}

void colour_ir_results(int shift, bool lm) {
  int64_t base[3], sum[3];
  colour_ir(G.data[GTE_RGBC], base);
  for (int i = 0; i < 3; ++i) sum[i] = acc(i + 1, base[i]);
  results(sum, shift, lm);
}

void depth_cue(uint32_t c, int shift, bool lm) {
  int64_t base[3];
  for (int i = 0; i < 3; ++i) base[i] = int64_t((c >> (8 * i)) & 0xFF) << 16;
  interpolate(base, shift, lm);
  push_colour();
}

// ---- perspective transform ------------------------------------------------

// Where one perspective transform puts what it pushes into the SXY and SZ
// FIFOs, on the step-by-step path: RTPT's three transforms write the FIFOs'
// new entries in place (nothing in the FIFOs is read until the command
// ends), RTPS's go through a shift.
struct Pushed {
  uint32_t& word;
  PgxpVert& rec;
  uint32_t& sz;
  int64_t& true_z;
};

void shift_words(uint32_t word) {
  G.out_word = G.data[GTE_SXY0];
  G.data[GTE_SXY0] = G.data[GTE_SXY1];
  G.data[GTE_SXY1] = G.data[GTE_SXY2];
  G.data[GTE_SXY2] = word;
}

void shift_shadows() {
  G.out_shadow = G.sxy_shadow[0];
  G.sxy_shadow[0] = G.sxy_shadow[1];
  G.sxy_shadow[1] = G.sxy_shadow[2];
}

void shift_sxy(uint32_t word, const PgxpVert& v) {
  shift_words(word);
  if constexpr (!kRecords) return;
  shift_shadows();
  G.sxy_shadow[2] = v;
}

void shift_sz(uint32_t z, int64_t true_z) {
  for (int i = 0; i < 3; ++i) {
    G.data[GTE_SZ0 + i] = G.data[GTE_SZ1 + i];
    G.true_z[i] = G.true_z[i + 1];
  }
  G.data[GTE_SZ3] = z;
  G.true_z[3] = true_z;
}

// RTPT's first step: what three pushes leave in the oldest entries, before
// the three transforms fill the new ones in place.
void begin_three() {
  G.out_word = G.data[GTE_SXY2];
  if constexpr (kRecords) G.out_shadow = G.sxy_shadow[2];
  G.data[GTE_SZ0] = G.data[GTE_SZ3];
  G.true_z[0] = G.true_z[3];
}

inline uint32_t screen_word(int32_t x, int32_t y) { return (uint32_t(uint16_t(y)) << 16) | uint16_t(x); }

inline double clamp_d(double v, double lo, double hi) { return v < lo ? lo : v > hi ? hi : v; }

// A perspective transform's record of screen word (x, y): x, y, w and tol
// (the lanes of xywt) in one store, valid and tracked in another, so that
// the record's copy into the log reads each back whole from the store queue.
inline void store_record(int32_t x, int32_t y, __m128 xywt, bool valid, PgxpVert& v) {
  static_assert(offsetof(PgxpVert, y) == 4 && offsetof(PgxpVert, w) == 8 && offsetof(PgxpVert, tol) == 12 &&
                    offsetof(PgxpVert, valid) == 16 && offsetof(PgxpVert, tracked) == 17 &&
                    offsetof(PgxpVert, seq) == 20 && sizeof(PgxpVert) == 24,
                "the record's two stores");
  const uint64_t flags = uint64_t(valid) | uint64_t(1) << 8;  // tracked
  _mm_storeu_ps(&v.x, xywt);
  std::memcpy(reinterpret_cast<char*>(&v) + offsetof(PgxpVert, valid), &flags, sizeof flags);
  v.seq = pgxp_log::record(screen_word(x, y), v);
}

void depth_queue(int64_t q) {
  int64_t m = acc0(q * lo16(G.ctrl[GTE_DQA]) + int32_t(G.ctrl[GTE_DQB]));
  G.data[GTE_MAC0] = uint32_t(m);
  int64_t i0 = m >> 12;
  if (i0 < 0 || i0 > 4096) flag |= kIrSat[0];
  set_ir(0, int32_t(clamp64(i0, 0, 4096)));
}

// The depth queue of a last vertex beyond the far plane, at depth z: its
// quotient by a plain division, IR0 held to its range without a flag.
void far_depth_queue(int64_t z) {
  uint64_t q = (uint64_t(h_reg()) * 65536) / uint64_t(z);
  if (q > 0x1FFFF) q = 0x1FFFF;
  int64_t m = acc0(int64_t(q) * lo16(G.ctrl[GTE_DQA]) + int32_t(G.ctrl[GTE_DQB]));
  G.data[GTE_MAC0] = uint32_t(m);
  set_ir(0, int32_t(clamp64(m >> 12, 0, 4096)));
}

// Both lanes of v held to [lo, hi] as clamp_d holds one (NaN passes).
inline __m128d clamp_pd(__m128d v, double lo, double hi) {
  return _mm_min_pd(_mm_set1_pd(hi), _mm_max_pd(_mm_set1_pd(lo), v));
}

// Whether both lanes of p lie within tol of the screen position (sx2, sy2).
inline bool near_pd(__m128d p, int32_t sx2, int32_t sy2, double tol) {
  const __m128d off = _mm_andnot_pd(_mm_set1_pd(-0.0), _mm_sub_pd(p, _mm_set_pd(double(sy2), double(sx2))));
  return _mm_movemask_pd(_mm_cmplt_pd(off, _mm_set1_pd(tol))) == 3;
}

// The precise translation as the records take it: (dx, dy) and dz, zero
// when there is none; looked up once per command.
struct TrView {
  __m128d dxy;
  double dz;
  bool valid;
};
inline TrView tr_view() {
  tr_refresh();
  return {trd_valid ? _mm_loadu_pd(trd) : _mm_setzero_pd(), trd[2], trd_valid};
}

// H and the drawing offset in screen units (x and y as two lanes) as the
// precise projections take them, worked out when the registers are written.
double h_d = 0.0;
__m128d of_d = _mm_setzero_pd();

void refresh_projection() {
  h_d = double(h_reg());
  of_d = _mm_set_pd(double(int32_t(G.ctrl[GTE_OFY])) / 65536.0, double(int32_t(G.ctrl[GTE_OFX])) / 65536.0);
}

// The screen position of a vertex beyond the far plane, x and y as the two
// lanes of one vector: XY the view-space x and y, sc (s, 1).
inline __m128d far_position(__m128d XY, double z, __m128d sc) {
  return _mm_add_pd(_mm_mul_pd(_mm_mul_pd(XY, _mm_set1_pd(h_d / z)), sc), of_d);
}

// floor of both lanes of p (whole values within 32 bits): truncation, and a
// step down where it went up.
inline __m128i floor_pd(__m128d p) {
  const __m128i t = _mm_cvttpd_epi32(p);
  const __m128i up = _mm_shuffle_epi32(_mm_castpd_si128(_mm_cmpgt_pd(_mm_cvtepi32_pd(t), p)), _MM_SHUFFLE(3, 3, 2, 0));
  return _mm_add_epi32(t, up);
}

// The record of a vertex beyond the far plane: p = (x, y) its position from
// the integer translation, redone with the precise one when there is one;
// XY the view-space x and y, sc (s, 1), in the lanes of p. Answers whether
// it is valid, its x, y, w and tol in xywt.
inline bool far_xywt(__m128d XY, double Z, double zd, __m128d sc, __m128d p, int32_t sx2, int32_t sy2,
                     const TrView& t, __m128& xywt) {
  double u = t.valid ? Z + t.dz : Z;
  if (u > 1.0) {
    p = _mm_mul_pd(_mm_add_pd(XY, t.dxy), _mm_set1_pd(h_d / u));
    p = _mm_add_pd(_mm_mul_pd(p, sc), of_d);
  } else {
    u = zd;
  }
  const __m128 wt = _mm_setr_ps(float(u), 2.0f, 0.0f, 0.0f);
  xywt = _mm_movelh_ps(_mm_cvtpd_ps(clamp_pd(p, -1024.0, 1023.0)), wt);
  return near_pd(p, sx2, sy2, 2.0);
}

// The view-space x, y (two lanes) and z of unshifted sums.
inline __m128d view_xy(const int64_t sum[3]) { return _mm_set_pd(double(sum[1]) / 4096.0, double(sum[0]) / 4096.0); }

// Beyond the far plane: projected in double, the depth compressed into what
// is left of the 16-bit range.
void far_vertex(const int64_t sum[3], int64_t z, bool last, int shift, bool lm, double s, const Pushed& out) {
  for (int i = 0; i < 3; ++i) {
    int64_t v = set_mac(i + 1, sum[i], shift);
    set_ir(i + 1, int32_t(clamp64(v, lm ? 0 : -32768, 32767)));
  }
  out.sz = gte_far_sz(z);
  out.true_z = z;

  const __m128d XY = view_xy(sum), sc = _mm_set_pd(1.0, s);
  const double zd = double(z);
  const __m128d p = far_position(XY, zd, sc);
  const double y = _mm_cvtsd_f64(_mm_unpackhi_pd(p, p));
  G.data[GTE_MAC0] = uint32_t(int32_t(clamp_d(65536.0 * y, -2147483648.0, 2147483647.0)));
  // floor, then held to 17 bits: the same as held, then floor (the bounds
  // are whole).
  const __m128i f = floor_pd(clamp_pd(p, -65536.0, 65535.0));
  const int64_t fx = _mm_cvtsi128_si32(f), fy = _mm_cvtsi128_si32(_mm_shuffle_epi32(f, 1));
  if (fx < -1024 || fx > 1023) flag |= kSxSat;
  if (fy < -1024 || fy > 1023) flag |= kSySat;
  int32_t sx2 = int32_t(clamp64(fx, -1024, 1023)), sy2 = int32_t(clamp64(fy, -1024, 1023));

  out.word = screen_word(sx2, sy2);
  if constexpr (kRecords) {
    __m128 xywt;
    const bool valid = far_xywt(XY, double(sum[2]) / 4096.0, zd, sc, p, sx2, sy2, tr_view(), xywt);
    store_record(sx2, sy2, xywt, valid, out.rec);
  }

  if (last) far_depth_queue(z);
}

// The precise record of a screen word (sx2, sy2) at view-space xy (two
// lanes) and Z, of a transform with sf set that raised no flag (so far): x
// and y go side by side through the same operations, in the same order, as
// two lanes of one vector. sc is (s, 1).
inline bool near_xywt(__m128d xy, double Z, int32_t sx2, int32_t sy2, __m128d sc, const TrView& t, __m128& xywt) {
  const double u = t.valid ? Z + t.dz : Z;
  if (!(u > 0.5)) {
    xywt = _mm_setr_ps(float(sx2), float(sy2), 1.0f, 1.5f);
    return false;
  }
  const double hu = h_d / u;
  __m128d p = _mm_mul_pd(_mm_add_pd(xy, t.dxy), _mm_set1_pd(hu));
  p = _mm_add_pd(_mm_mul_pd(p, sc), of_d);
  const double tol = hu + 1.5;
  xywt = _mm_movelh_ps(_mm_cvtpd_ps(clamp_pd(p, -1024.0, 1023.0)), _mm_cvtpd_ps(_mm_set_pd(tol, u)));
  return near_pd(p, sx2, sy2, tol);
}

void precise_record(const int64_t sum[3], int32_t sx2, int32_t sy2, bool sf, double s, PgxpVert& rec) {
  if constexpr (!kRecords) return;
  const TrView t = tr_view();
  __m128 xywt;
  bool valid = false;
  if (sf && flag == 0)
    valid = near_xywt(view_xy(sum), double(sum[2]) / 4096.0, sx2, sy2, _mm_set_pd(1.0, s), t, xywt);
  else
    xywt = _mm_setr_ps(float(sx2), float(sy2), 1.0f, 1.5f);
  store_record(sx2, sy2, xywt, valid, rec);
}

// The division's quotient for H < 2z (no overflow).
inline uint32_t divide_in_range(uint32_t h, uint32_t z) {
  const int sh = __builtin_clz(z) - 16;  // shifts that bring z's top bit to bit 15
  const uint64_t d = uint64_t(z) << sh;
  const uint64_t u = uint64_t(kGteUnr[(d - 0x7FC0) >> 7]) + 0x101;
  const uint64_t u2 = (u * ((0x2000080 - d * u) >> 8) + 0x80) >> 8;
  const uint64_t q = ((uint64_t(h) << sh) * u2 + 0x8000) >> 16;
  return q > 0x1FFFF ? 0x1FFFF : uint32_t(q);
}

// The perspective transform of vector n step by step, with every flag and
// saturation: what a command takes when the together path below hands over.
__attribute__((noinline)) void transform_steps(int n, bool last, bool sf, bool lm, double s, const Pushed& out) {
  int32_t v[3];
  vector(n, v);
  int64_t tr[3], sum[3];
  ctrl_vec(GTE_TRX, tr);
  mat_vec(GTE_RT, v, tr, sum, tr_small);

  const int shift = sf ? 12 : 0;
  const int64_t z = sum[2] >> 12;
  if (g_gte_far && sf && z > kGteFarZ0) {
    far_vertex(sum, z, last, shift, lm, s, out);
    return;
  }

  int64_t m1 = set_mac(1, sum[0], shift), m2 = set_mac(2, sum[1], shift), m3 = set_mac(3, sum[2], shift);
  set_ir(1, lim_ir(1, m1, lm));
  set_ir(2, lim_ir(2, m2, lm));
  set_ir(3, int32_t(clamp64(m3, lm ? 0 : -32768, 32767)));
  if (z < -32768 || z > 32767) flag |= kIrSat[3];

  if (z < 0 || z > 65535) flag |= kSzSat;
  uint32_t sz3 = uint32_t(clamp64(z, 0, 65535));
  out.sz = sz3;
  out.true_z = sz3;

  bool overflow = false;
  int64_t q = gte_divide(h_reg(), sz3, &overflow);
  if (overflow) flag |= kDivOverflow;
  const int32_t ofx = int32_t(G.ctrl[GTE_OFX]), ofy = int32_t(G.ctrl[GTE_OFY]);
  int64_t X = acc0(q * ir(1) + ofx);
  int64_t Y = acc0(q * ir(2) + ofy);
  G.data[GTE_MAC0] = uint32_t(Y);
  if (s != 1.0) X = int64_t(double(X - ofx) * s + double(ofx));
  int64_t fx = X >> 16, fy = Y >> 16;
  if (fx < -1024 || fx > 1023) flag |= kSxSat;
  if (fy < -1024 || fy > 1023) flag |= kSySat;
  int32_t sx2 = int32_t(clamp64(fx, -1024, 1023)), sy2 = int32_t(clamp64(fy, -1024, 1023));

  // The precise position of the new screen word.
  precise_record(sum, sx2, sy2, sf, s, out.rec);
  out.word = screen_word(sx2, sy2);

  if (last) depth_queue(q);
}

inline bool in_range(int64_t v, int64_t lo, int64_t hi) { return uint64_t(v - lo) <= uint64_t(hi - lo); }

// ---- the transforms worked out together ----------------------------------
//
// RTPS and RTPT with sf set work each vertex out in locals first, and only
// when none of them can raise a flag before the depth queue (a near vertex
// with IR1 and IR2 unsaturated, its depth above H / 2 and within 16 bits and
// its screen position within the 11-bit range; a vertex beyond the far plane
// within the screen) write the registers once and make the records; any
// other command changes nothing there and takes the steps vertex by vertex.
// With no flag before the depth queue every near record sees FLAG clear, as
// the steps would.

// A vertex's three sums, (TR << 12) + the row's products, as four 32-bit
// lanes (MAC1, MAC2, z, 0) of sum >> 12 and of sum & 4095: each row's first
// two products sum exactly in 32 bits (rt_pairs), the third is another
// 32-bit value, and the two are split at bit 12 so that their carry into
// the shifted sum is exact; with a small translation sum >> 12 fits 32 bits.
// tr_lanes holds TRX, TRY, TRZ, 0; lanes_ok both conditions.
__m128i tr_lanes = _mm_setzero_si128();
bool lanes_ok = true;

void refresh_lanes() {
  tr_lanes = _mm_setr_epi32(int32_t(G.ctrl[GTE_TRX]), int32_t(G.ctrl[GTE_TRY]), int32_t(G.ctrl[GTE_TRZ]), 0);
  lanes_ok = tr_small && rt_pairs;
}

// What one command's vertices share: H, the drawing offset, the widescreen
// scale, the far plane, and the near vertex's bounds as a bias and a mask
// on its lanes (with lm IR1 and IR2 within 0-32767, else within 16 bits; the
// depth within 0-32767): a lane is within its bounds when (lane + bias) &
// mask is zero.
struct Together {
  uint32_t h;
  int32_t ofx, ofy;
  double s;
  int64_t lo;
  bool far_on;
  __m128i bias, mask;
};

alignas(16) constexpr int32_t kNearBias[2][4] = {{32768, 32768, 0, 0}, {0, 0, 0, 0}};
alignas(16) constexpr int32_t kNearMask[2][4] = {{-65536, -65536, -32768, 0}, {-32768, -32768, -32768, 0}};

inline Together together(bool lm, double s) {
  return {h_reg(),
          int32_t(G.ctrl[GTE_OFX]),
          int32_t(G.ctrl[GTE_OFY]),
          s,
          lm ? 0 : -32768,
          g_gte_far,
          _mm_load_si128(reinterpret_cast<const __m128i*>(kNearBias[lm])),
          _mm_load_si128(reinterpret_cast<const __m128i*>(kNearMask[lm]))};
}

// One vertex worked out.
struct Worked {
  __m128i m, frac;  // sum >> 12 and sum & 4095 of the three rows
  int32_t m1, m2, z;
  int32_t sx, sy;
  int64_t q;     // near: the quotient, for the depth queue
  bool far;      // beyond the far plane
  __m128d fp;    // far: the screen position
};

// The view-space x, y (two lanes) and z of a worked vertex: its sums over
// 4096, each exact as (sum >> 12) + (sum & 4095) / 4096.
inline __m128d view_xy(const Worked& w) {
  return _mm_add_pd(_mm_cvtepi32_pd(w.m), _mm_mul_pd(_mm_cvtepi32_pd(w.frac), _mm_set1_pd(1.0 / 4096.0)));
}
inline double view_z(const Worked& w) {
  const __m128d z = _mm_add_pd(_mm_cvtepi32_pd(_mm_unpackhi_epi64(w.m, w.m)),
                               _mm_mul_pd(_mm_cvtepi32_pd(_mm_unpackhi_epi64(w.frac, w.frac)), _mm_set1_pd(1.0 / 4096.0)));
  return _mm_cvtsd_f64(z);
}

// Vertex n worked out; false when a flag could arise before the depth queue.
inline __attribute__((always_inline)) bool work(int n, const Together& c, Worked& w) {
  const __m128i a = _mm_madd_epi16(rt01, _mm_set1_epi32(int32_t(G.data[GTE_VXY0 + 2 * n])));
  const __m128i b = _mm_madd_epi16(rt2, _mm_set1_epi32(int32_t(G.data[GTE_VZ0 + 2 * n])));
  const __m128i k = _mm_set1_epi32(4095);
  const __m128i low = _mm_add_epi32(_mm_and_si128(a, k), _mm_and_si128(b, k));
  w.m = _mm_add_epi32(_mm_add_epi32(tr_lanes, _mm_srai_epi32(a, 12)),
                      _mm_add_epi32(_mm_srai_epi32(b, 12), _mm_srli_epi32(low, 12)));
  w.frac = _mm_and_si128(low, k);
  w.m1 = _mm_cvtsi128_si32(w.m);
  w.m2 = _mm_cvtsi128_si32(_mm_shuffle_epi32(w.m, 1));
  w.z = _mm_cvtsi128_si32(_mm_shuffle_epi32(w.m, 2));
  w.far = c.far_on && w.z > kGteFarZ0;
  if (w.far) {
    w.fp = far_position(view_xy(w), double(w.z), _mm_set_pd(1.0, c.s));
    // Within the screen the floor needs no hold to 17 bits first.
    const __m128d in = _mm_and_pd(_mm_cmpge_pd(w.fp, _mm_set1_pd(-1024.0)), _mm_cmplt_pd(w.fp, _mm_set1_pd(1024.0)));
    if (_mm_movemask_pd(in) != 3) return false;
    const __m128i f = floor_pd(w.fp);
    w.sx = _mm_cvtsi128_si32(f), w.sy = _mm_cvtsi128_si32(_mm_shuffle_epi32(f, 1));
    return true;
  }
  const __m128i out = _mm_and_si128(_mm_add_epi32(w.m, c.bias), c.mask);
  if (_mm_movemask_epi8(_mm_cmpeq_epi32(out, _mm_setzero_si128())) != 0xFFFF || !(int32_t(c.h) < 2 * w.z)) return false;
  w.q = divide_in_range(c.h, uint32_t(w.z));
  int64_t X = w.q * w.m1 + c.ofx;
  const int64_t Y = w.q * w.m2 + c.ofy;
  // Within the screen a sum is within 32 bits: only X before its widening
  // needs the check of its own.
  if (c.s != 1.0) {
    if (!in_range(X, INT32_MIN, INT32_MAX)) return false;
    X = int64_t(double(X - c.ofx) * c.s + double(c.ofx));
  }
  // Both within the screen: X >> 16 and Y >> 16 within -1024-1023.
  constexpr int64_t kEdge = int64_t(1024) << 16;
  if (((uint64_t(X + kEdge) | uint64_t(Y + kEdge)) >> 27) != 0) return false;
  w.sx = int32_t(X >> 16), w.sy = int32_t(Y >> 16);
  return true;
}

inline uint32_t worked_sz(const Worked& w) { return w.far ? gte_far_sz(w.z) : uint32_t(w.z); }

// MAC1-3 and IR1-3 of the command's last vertex: IR held to its range (a
// far vertex's need not be within it, and raises no flag).
inline void last_results(const Worked& w, int64_t lo) {
  G.data[GTE_MAC1] = uint32_t(w.m1), G.data[GTE_MAC2] = uint32_t(w.m2), G.data[GTE_MAC3] = uint32_t(w.z);
  mac_full[0] = w.m1, mac_full[1] = w.m2, mac_full[2] = w.z;
  if (!w.far) {
    G.data[GTE_IR1] = uint32_t(w.m1), G.data[GTE_IR2] = uint32_t(w.m2), G.data[GTE_IR3] = uint32_t(w.z);
    return;
  }
  G.data[GTE_IR1] = uint32_t(clamp64(w.m1, lo, 32767)), G.data[GTE_IR2] = uint32_t(clamp64(w.m2, lo, 32767));
  G.data[GTE_IR3] = uint32_t(clamp64(w.z, lo, 32767));
}

// A worked vertex's record: whether it is valid, its x, y, w and tol.
inline bool worked_xywt(const Worked& w, double s, const TrView& t, __m128& xywt) {
  const __m128d sc = _mm_set_pd(1.0, s);
  if (!w.far) return near_xywt(view_xy(w), view_z(w), w.sx, w.sy, sc, t, xywt);
  return far_xywt(view_xy(w), view_z(w), double(w.z), sc, w.fp, w.sx, w.sy, t, xywt);
}

inline void worked_depth_queue(const Worked& w) {
  if (w.far)
    far_depth_queue(w.z);
  else
    depth_queue(w.q);
}

bool rtps_together(bool lm, double s) {
  if (!lanes_ok) return false;
  const Together c = together(lm, s);
  Worked w;
  if (!work(0, c, w)) return false;
  shift_words(screen_word(w.sx, w.sy));
  shift_sz(worked_sz(w), w.z);
  last_results(w, c.lo);
  if constexpr (kRecords) {
    shift_shadows();
    __m128 xywt;
    const bool valid = worked_xywt(w, s, tr_view(), xywt);
    store_record(w.sx, w.sy, xywt, valid, G.sxy_shadow[2]);
  }
  worked_depth_queue(w);
  return true;
}

bool rtpt_together(bool lm, double s) {
  if (!lanes_ok) return false;
  const Together c = together(lm, s);
  Worked w[3];
#pragma GCC unroll 3
  for (int n = 0; n < 3; ++n)
    if (!work(n, c, w[n])) return false;

  begin_three();
#pragma GCC unroll 3
  for (int n = 0; n < 3; ++n) {
    G.data[GTE_SXY0 + n] = screen_word(w[n].sx, w[n].sy);
    G.data[GTE_SZ1 + n] = worked_sz(w[n]);
    G.true_z[1 + n] = w[n].z;
  }
  last_results(w[2], c.lo);
  if constexpr (kRecords) {
    const TrView t = tr_view();
    __m128 xywt[3];
    bool valid[3];
#pragma GCC unroll 3
    for (int n = 0; n < 3; ++n) valid[n] = worked_xywt(w[n], s, t, xywt[n]);
#pragma GCC unroll 3
    for (int n = 0; n < 3; ++n) store_record(w[n].sx, w[n].sy, xywt[n], valid[n], G.sxy_shadow[n]);
  }
  // The depth queue after the records: its flags are not theirs.
  worked_depth_queue(w[2]);
  return true;
}

// ---- the commands ------------------------------------------------------------

void precise_nclip(int32_t& mac0);

void cmd_nclip() {
  // x0 y1 + x1 y2 + x2 y0 - x0 y2 - x1 y0 - x2 y1, by three products.
  const int32_t y0 = sy(0), y1 = sy(1), y2 = sy(2);
  const int64_t det = int64_t(sx(0)) * (y1 - y2) + int64_t(sx(1)) * (y2 - y0) + int64_t(sx(2)) * (y0 - y1);
  int32_t mac0 = int32_t(acc0(det));
  if constexpr (kRecords) precise_nclip(mac0);
  G.data[GTE_MAC0] = uint32_t(mac0);
}

// The polygon of the three shadows, and the sign of the determinant of their
// precise positions where it is surely the other one.
void precise_nclip(int32_t& mac0) {
  const PgxpVert* s = G.sxy_shadow;
  if (s[0].tracked && s[1].tracked && s[2].tracked) pgxp_poly_record(&G.data[GTE_SXY0], s, 3);
  if (s[0].valid && s[1].valid && s[2].valid) {
    double x0 = s[0].x, y0 = s[0].y, x1 = s[1].x, y1 = s[1].y, x2 = s[2].x, y2 = s[2].y;
    double f = x0 * y1 + x1 * y2 + x2 * y0 - x0 * y2 - x1 * y0 - x2 * y1;
    if ((f > 0.0) != (mac0 > 0) && std::fabs(f) > 0.5) {
      mac0 = f > 0.0 ? 1 : -1;
      flag = 0;
    }
  }
}

void average_z(int first, int zsf_reg) {
  int32_t zsf = lo16(G.ctrl[zsf_reg]);
  int64_t total = 0, true_total = 0;
  for (int i = first; i < 4; ++i) total += sz(i), true_total += G.true_z[i];
  int64_t m = acc0(int64_t(zsf) * total);
  G.data[GTE_MAC0] = uint32_t(m);
  int64_t otz = m >> 12;
  if (otz < 0 || otz > 65535) flag |= kSzSat;
  G.data[GTE_OTZ] = uint32_t(clamp64(otz, 0, 65535));

  const PgxpVert* s = G.sxy_shadow;
  bool tracked3 = kRecords && s[0].tracked && s[1].tracked && s[2].tracked;
  if (first == 1 && tracked3) {
    pgxp_poly_record(&G.data[GTE_SXY0], s, 3);
  } else if (first == 0 && tracked3 && G.out_shadow.tracked) {
    const uint32_t words[4] = {G.out_word, G.data[GTE_SXY0], G.data[GTE_SXY1], G.data[GTE_SXY2]};
    const PgxpVert verts[4] = {G.out_shadow, s[0], s[1], s[2]};
    pgxp_poly_record(words, verts, 4);
  }
  if (g_gte_far) {
    const uint32_t words[3] = {G.data[GTE_SXY0], G.data[GTE_SXY1], G.data[GTE_SXY2]};
    ot_depth_record(words, uint16_t(G.data[GTE_OTZ]), double(true_total) * double(zsf) / 4096.0);
  }
}

void cmd_mvmva(uint32_t word, int shift, bool lm) {
  int mx = (word >> 17) & 3, vx = (word >> 15) & 3, tx = (word >> 13) & 3;
  int32_t m[3][3];
  if (mx == 3) {
    int32_t r = colour(0);
    const int32_t rows[3][3] = {{-(r << 4), r << 4, ir(0)},
                                {mat(GTE_RT, 0, 2), mat(GTE_RT, 0, 2), mat(GTE_RT, 0, 2)},
                                {mat(GTE_RT, 1, 1), mat(GTE_RT, 1, 1), mat(GTE_RT, 1, 1)}};
    for (int i = 0; i < 3; ++i)
      for (int j = 0; j < 3; ++j) m[i][j] = rows[i][j];
  } else {
    const int base = mx == 0 ? GTE_RT : mx == 1 ? GTE_LLM : GTE_LCM;
    for (int i = 0; i < 3; ++i)
      for (int j = 0; j < 3; ++j) m[i][j] = mat(base, i, j);
  }
  int32_t v[3];
  vector(vx, v);
  int64_t t[3] = {0, 0, 0};
  if (tx == 0) ctrl_vec(GTE_TRX, t);
  if (tx == 1) ctrl_vec(GTE_RBK, t);
  if (tx == 2) ctrl_vec(GTE_RFC, t);
  int64_t sum[3];
  for (int i = 0; i < 3; ++i) {
    int64_t s = t[i] << 12;
    if (tx == 2) {
      // The far-colour translation: the first column only raises flags.
      int64_t first = acc(i + 1, s + int64_t(m[i][0]) * v[0]);
      lim_ir(i + 1, first >> shift, false);
      s = 0;
    } else {
      s = acc(i + 1, s + int64_t(m[i][0]) * v[0]);
    }
    s = acc(i + 1, s + int64_t(m[i][1]) * v[1]);
    s = acc(i + 1, s + int64_t(m[i][2]) * v[2]);
    sum[i] = s;
  }
  results(sum, shift, lm);
}

void run(uint32_t word) {
  const bool sf = (word >> 19) & 1, lm = (word >> 10) & 1;
  const int shift = sf ? 12 : 0;
  switch (word & 0x3F) {
    case 0x01: {
      const double s = pgxp_ws_scale();
      if (sf && rtps_together(lm, s)) break;
      uint32_t word = 0, sz = 0;
      PgxpVert rec;
      int64_t true_z = 0;
      transform_steps(0, true, sf, lm, s, Pushed{word, rec, sz, true_z});
      shift_sz(sz, true_z);
      shift_sxy(word, rec);
      break;
    }
    case 0x30: {
      const double s = pgxp_ws_scale();
      if (sf && rtpt_together(lm, s)) break;
      begin_three();
      for (int n = 0; n < 3; ++n)
        transform_steps(n, n == 2, sf, lm, s,
                        Pushed{G.data[GTE_SXY0 + n], G.sxy_shadow[n], G.data[GTE_SZ1 + n], G.true_z[1 + n]});
      break;
    }
    case 0x06:
      cmd_nclip();
      break;
    case 0x0C: {
      int32_t d1 = mat(GTE_RT, 0, 0), d2 = mat(GTE_RT, 1, 1), d3 = mat(GTE_RT, 2, 2);
      int64_t sum[3];
      sum[0] = acc(1, acc(1, int64_t(d2) * ir(3)) - int64_t(d3) * ir(2));
      sum[1] = acc(2, acc(2, int64_t(d3) * ir(1)) - int64_t(d1) * ir(3));
      sum[2] = acc(3, acc(3, int64_t(d1) * ir(2)) - int64_t(d2) * ir(1));
      results(sum, shift, lm);
      break;
    }
    case 0x10:
      depth_cue(G.data[GTE_RGBC], shift, lm);
      break;
    case 0x11: {
      int64_t base[3];
      for (int i = 0; i < 3; ++i) base[i] = int64_t(ir(i + 1)) << 12;
      interpolate(base, shift, lm);
      push_colour();
      break;
    }
    case 0x12:
      cmd_mvmva(word, shift, lm);
      break;
    case 0x13:
    case 0x16:
      for (int n = 0; n < ((word & 0x3F) == 0x13 ? 1 : 3); ++n) {
        light(n, shift, lm);
        int64_t base[3];
        colour_ir(G.data[GTE_RGBC], base);
        interpolate(base, shift, lm);
        push_colour();
      }
      break;
    case 0x14: {
      colour_matrix(shift, lm);
      int64_t base[3];
      colour_ir(G.data[GTE_RGBC], base);
      interpolate(base, shift, lm);
      push_colour();
      break;
    }
    case 0x1B:
    case 0x3F:
      for (int n = 0; n < ((word & 0x3F) == 0x1B ? 1 : 3); ++n) {
        light(n, shift, lm);
        colour_ir_results(shift, lm);
        push_colour();
      }
      break;
    case 0x1C:
      colour_matrix(shift, lm);
      colour_ir_results(shift, lm);
      push_colour();
      break;
    case 0x1E:
    case 0x20:
      for (int n = 0; n < ((word & 0x3F) == 0x1E ? 1 : 3); ++n) {
        light(n, shift, lm);
        push_colour();
      }
      break;
    case 0x28: {
      int64_t sum[3];
      for (int i = 0; i < 3; ++i) sum[i] = acc(i + 1, int64_t(ir(i + 1)) * ir(i + 1));
      results(sum, shift, lm);
      break;
    }
    case 0x29: {
      int64_t base[3];
      colour_ir(G.data[GTE_RGBC], base);
      interpolate(base, shift, lm);
      push_colour();
      break;
    }
    case 0x2A:
      for (int n = 0; n < 3; ++n) depth_cue(G.data[GTE_RGB0], shift, lm);
      break;
    case 0x2D:
      average_z(1, GTE_ZSF3);
      break;
    case 0x2E:
      average_z(0, GTE_ZSF4);
      break;
    case 0x3D: {
      int64_t sum[3];
      for (int i = 0; i < 3; ++i) sum[i] = acc(i + 1, int64_t(ir(0)) * ir(i + 1));
      results(sum, shift, lm);
      push_colour();
      break;
    }
    case 0x3E: {
      int64_t sum[3];
      for (int i = 0; i < 3; ++i) {
        int64_t mac = int64_t(int32_t(G.data[GTE_MAC1 + i])) << shift;
        sum[i] = acc(i + 1, mac + int64_t(ir(0)) * ir(i + 1));
      }
      results(sum, shift, lm);
      push_colour();
      break;
    }
    default:
      break;
  }
}

inline uint32_t with_error_bit(uint32_t f) { return (f & kGteFlagError) ? (f | 0x80000000u) : f; }

}  // namespace

uint16_t gte_far_sz(int64_t z) {
  double c = double(z - kGteFarZ0) * double(kGteFarSteps) / double(z - 16385) + double(kGteFarZ0);
  return uint16_t(int64_t(c));
}

uint32_t gte_divide(uint32_t h, uint32_t z, bool* overflow) {
  h &= 0xFFFF;
  z &= 0xFFFF;
  if (!(h < 2 * z)) {
    *overflow = true;
    return 0x1FFFF;
  }
  *overflow = false;
  return divide_in_range(h, z);
}

uint32_t gte_mfc2_any(CPU*, int n) {
  n &= 31;
  switch (n) {
    case GTE_SXYP:
      return G.data[GTE_SXY2];
    case GTE_IRGB:
    case GTE_ORGB: {
      uint32_t out = 0;
      for (int i = 0; i < 3; ++i) {
        int32_t c = ir(i + 1) >> 7;
        out |= uint32_t(c < 0 ? 0 : c > 31 ? 31 : c) << (5 * i);
      }
      return out;
    }
    case GTE_LZCR: {
      uint32_t v = G.data[GTE_LZCS];
      if (v & 0x80000000u) v = ~v;
      return v ? uint32_t(__builtin_clz(v)) : 32;
    }
    default:
      return G.data[n];
  }
}

// The registers gte_mtc2 passes on (the 16-bit vector and IR registers it
// moves itself).
void gte_mtc2_rest(CPU*, int n, uint32_t value) {
  n &= 31;
  switch (n) {
    case GTE_OTZ:
      G.data[n] = value & 0xFFFF;
      break;
    case GTE_SXY0:
    case GTE_SXY1:
    case GTE_SXY2:
      G.data[n] = value;
      if constexpr (kRecords) G.sxy_shadow[n - GTE_SXY0] = pgxp_lookup_value(value);
      break;
    case GTE_SXYP:
      shift_sxy(value, kRecords ? pgxp_lookup_value(value) : PgxpVert{});
      break;
    case GTE_SZ0:
    case GTE_SZ1:
    case GTE_SZ2:
    case GTE_SZ3:
      G.data[n] = value & 0xFFFF;
      G.true_z[n - GTE_SZ0] = value & 0xFFFF;
      break;
    case GTE_IRGB:
      set_ir(1, int32_t((value & 0x1F) << 7));
      set_ir(2, int32_t(((value >> 5) & 0x1F) << 7));
      set_ir(3, int32_t(((value >> 10) & 0x1F) << 7));
      break;
    case GTE_ORGB:
    case GTE_LZCR:
      break;
    default:
      G.data[n] = value;
      break;
  }
}

uint32_t gte_cfc2(CPU*, int n) { return G.ctrl[n & 31]; }

void gte_ctc2(CPU*, int n, uint32_t value) {
  n &= 31;
  switch (n) {
    case 4:
    case 12:
    case 20:
    case GTE_H:
    case GTE_DQA:
    case GTE_ZSF3:
    case GTE_ZSF4:
      G.ctrl[n] = sext16(value);
      break;
    case GTE_TRX:
    case GTE_TRY:
    case GTE_TRZ:
      G.ctrl[n] = value;
      tr_dirty = false;
      tr_small = small_translation(GTE_TRX);
      refresh_lanes();
      return;
    case GTE_RBK:
    case GTE_GBK:
    case GTE_BBK:
      G.ctrl[n] = value;
      bk_small = small_translation(GTE_RBK);
      return;
    case GTE_FLAG:
      G.ctrl[n] = with_error_bit(value & 0x7FFFF000u);
      break;
    default:
      G.ctrl[n] = value;
      break;
  }
  if (n < 21 && (n & 7) < 5) unpack_matrix_word(n);
  if (n < 5) refresh_lanes();
  if (n == GTE_OFX || n == GTE_OFY || n == GTE_H) refresh_projection();
}

void gte_lwc2(CPU* cpu, int n, uint32_t address) { gte_mtc2(cpu, n, lw(address)); }

void gte_swc2(CPU* cpu, int n, uint32_t address) {
  n &= 31;
  if (n < GTE_SXY0 || n > GTE_SXYP) return sw(address, gte_mfc2(cpu, n));
  // A screen word (SXYP reads as SXY2), with its record where it has one.
  const int r = n == GTE_SXYP ? 2 : n - GTE_SXY0;
  const uint32_t word = G.data[GTE_SXY0 + r];
  sw(address, word);
  if constexpr (!kRecords) return;
  const PgxpVert& shadow = G.sxy_shadow[r];
  // A main-RAM store dropped by the isolated cache leaves nothing to find there.
  const bool dropped = g_isolate_cache && (address & 0x1FFFFFFF) <= 0x7FFFFF;
  if (shadow.tracked && !dropped) pgxp_addr_store(address, word, shadow);
}

uint32_t gte_cmd(CPU*, uint32_t word) {
  flag = 0;
  run(word);
  flag = with_error_bit(flag);
  G.ctrl[GTE_FLAG] = flag;
  return flag;
}

void gte_precise_tr(const double t[3]) {
  int32_t tr[3];
  current_tr(tr);
  uint32_t now_frame = current_frame(), h = tr_hash(tr);
  TrSlot* take = nullptr;
  TrSlot* oldest = nullptr;
  for (uint32_t i = 0; i < kTrProbe; ++i) {
    TrSlot& s = tr_slots[(h + i) % kTrSlots];
    if (!s.in_use || uint64_t(s.frame) + 2 < now_frame || same_tr(s, tr)) {
      take = &s;
      break;
    }
    if (!oldest || s.frame < oldest->frame) oldest = &s;
  }
  if (!take) take = oldest;
  for (int i = 0; i < 3; ++i) {
    take->tr[i] = tr[i];
    take->d[i] = t[i] - double(tr[i]);
  }
  take->frame = now_frame;
  take->in_use = 1;
  tr_dirty = false;
}

double gte_ot_scale() {
  int32_t zsf4 = lo16(G.ctrl[GTE_ZSF4]);
  return zsf4 > 0 ? double(zsf4) / 1024.0 : 0.0;
}

double gte_far_z0() { return double(kGteFarZ0); }

void gte_reset() {
  G = GteRegs{{}, {}, {PgxpVert{}, PgxpVert{}, PgxpVert{}}, 0, PgxpVert{}, {}};
  for (auto& m : mats)
    for (int32_t& e : m) e = 0;
  unpack_matrix(GTE_RT);
  for (TrSlot& s : tr_slots) s = TrSlot{};
  trd[0] = trd[1] = trd[2] = 0.0;
  trd_valid = false;
  tr_dirty = false;
  tr_small = bk_small = true;
  refresh_lanes();
  refresh_projection();
  g_gte_far = false;
}
