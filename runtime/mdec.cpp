// The motion decoder. Decoding is done in floating point, a whole command at
// a time, so a movie frame costs one call; DMA channel 1 waits until enough
// output is queued and is told when more arrives.
#include "runtime/mdec.h"

#include "runtime/mem.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <vector>

#if defined(__SSE2__) || defined(_M_X64)
#include <emmintrin.h>
#define TA_MDEC_LANES 1
#else
#define TA_MDEC_LANES 0
#endif

namespace {

constexpr uint16_t kFiller = 0xFE00;

using Cosine = std::array<std::array<float, 8>, 8>;

// The orthonormal 8-point DCT basis: [x][u] = c(u) / 2 * cos((2x + 1) u pi / 16).
Cosine make_cosine() {
  Cosine t{};
  const double pi = 3.14159265358979323846;
  for (int x = 0; x < 8; ++x)
    for (int u = 0; u < 8; ++u) {
      double c = u == 0 ? 1.0 / std::sqrt(2.0) : 1.0;
      t[x][u] = float(c * 0.5 * std::cos((2 * x + 1) * u * pi / 16.0));
    }
  return t;
}

const Cosine cosine = make_cosine();

Cosine transpose(const Cosine& c) {
  Cosine t{};
  for (int x = 0; x < 8; ++x)
    for (int u = 0; u < 8; ++u) t[u][x] = c[x][u];
  return t;
}

const Cosine cosine_t = transpose(cosine);  // [u][x]

// Scan position to row-major index.
constexpr uint8_t kZigzag[64] = {
    0,  1,  8,  16, 9,  2,  3,  10, 17, 24, 32, 25, 18, 11, 4,  5,
    12, 19, 26, 33, 40, 48, 41, 34, 27, 20, 13, 6,  7,  14, 21, 28,
    35, 42, 49, 56, 57, 50, 43, 36, 29, 22, 15, 23, 30, 37, 44, 51,
    58, 59, 52, 45, 38, 31, 39, 46, 53, 60, 61, 54, 47, 55, 62, 63};

// Output words waiting for DMA: a vector read from `head`, emptied once read
// to the end (a frame's words are read out before the next frame comes).
struct OutQueue {
  std::vector<uint32_t> words;
  size_t head = 0;
  bool empty() const { return head == words.size(); }
  size_t size() const { return words.size() - head; }
  void push_back(uint32_t w) { words.push_back(w); }
  void clear() {
    words.clear();
    head = 0;
  }
  uint32_t pop() {
    uint32_t w = words[head++];
    settle();
    return w;
  }
  // n words (at most size()) at once.
  void pop(uint32_t* dst, size_t n) {
    std::memcpy(dst, words.data() + head, n * sizeof(uint32_t));
    head += n;
    settle();
  }
  void settle() {
    if (head == words.size()) {
      clear();
    } else if (head >= 65536 && head * 2 >= words.size()) {
      // A reader that never quite catches up: drop what it has read.
      words.erase(words.begin(), words.begin() + std::ptrdiff_t(head));
      head = 0;
    }
  }
};

std::vector<uint32_t> in;
OutQueue out;
uint32_t words_left = 0;
uint32_t cmd = 0;
uint32_t status_ctrl = 0;
uint8_t qt_y[64], qt_c[64];

uint32_t command_of(uint32_t word) { return word >> 29; }

int32_t signed10(uint32_t h) { return int32_t(h << 22) >> 22; }

// The parameter words as halfwords, low half first, split once per command.
std::vector<uint16_t> halves;

struct Cursor {
  const uint16_t* h;
  size_t n;
  size_t pos = 0;
  size_t end() const { return n; }
  uint16_t at(size_t i) const { return h[i]; }
};

// One 8 x 8 block from the cursor into pixel values; false when the data ends
// before its DC word.
bool decode_block(Cursor& c, const uint8_t* table, float* pix) {
  while (c.pos < c.end() && c.at(c.pos) == kFiller) ++c.pos;
  if (c.pos >= c.end()) return false;
  uint16_t dc = c.at(c.pos++);
  int32_t q = dc >> 10;
  int32_t coef[64] = {};
  coef[0] = q == 0 ? 2 * signed10(dc) : signed10(dc) * table[0];
  int pos = 0;
  while (c.pos < c.end()) {
    uint16_t h = c.at(c.pos++);
    if (h == kFiller) break;
    pos += (h >> 10) + 1;
    if (pos > 63) break;
    int32_t level = signed10(h);
    coef[kZigzag[pos]] = q == 0 ? 2 * level : (q * level * table[pos] + 4) / 8;
  }
  // Rows first, then columns, each sum in the order of its terms. A zero
  // coefficient or an all-zero row adds only zeros to a sum that started at
  // +0 and so never is -0, which leaves it as it was: they are skipped.
  float tmp[64];
  uint8_t live = 0;  // rows with a coefficient
  for (int v = 0; v < 8; ++v) {
    float acc[8] = {};
    for (int u = 0; u < 8; ++u) {
      int32_t k = coef[v * 8 + u];
      if (!k) continue;
      live |= uint8_t(1u << v);
      float f = float(k);
      for (int x = 0; x < 8; ++x) acc[x] += cosine_t[u][x] * f;
    }
    std::memcpy(tmp + v * 8, acc, sizeof acc);
  }
  for (int y = 0; y < 8; ++y) {
    float acc[8] = {};
    for (int v = 0; v < 8; ++v) {
      if (!(live & (1u << v))) continue;
      float c = cosine[y][v];
      for (int x = 0; x < 8; ++x) acc[x] += c * tmp[v * 8 + x];
    }
    std::memcpy(pix + y * 8, acc, sizeof acc);
  }
  return true;
}

// Nearest integer, halves away from zero (as roundf), then the pixel range.
// The fraction f - trunc(f) of a float is exact.
int32_t to_pixel(float f) {
  int32_t i = int32_t(f);
  float frac = f - float(i);
  i += (frac >= 0.5f) - (frac <= -0.5f);
  return std::clamp(i, -128, 127);
}

// rgb: count pixels of three components each (grey runs repeat the value).
void emit_pixels(const int32_t* rgb, int count) {
  uint32_t depth = (cmd >> 27) & 3;
  bool is_unsigned = !(cmd & (1u << 26));
  switch (depth) {
    case 2: {
      // Bytes low first into words, the last word filled with zeros.
      const int n = count * 3;
      const uint32_t add = is_unsigned ? 128 : 0;
      const size_t at = out.words.size();
      out.words.resize(at + size_t(n + 3) / 4);
      uint32_t* o = out.words.data() + at;
      for (int i = 0; i < n; i += 4) {
        uint32_t w = 0;
        for (int k = 0; k < 4 && i + k < n; ++k) w |= ((uint32_t(rgb[i + k]) + add) & 0xFF) << (8 * k);
        *o++ = w;
      }
      break;
    }
    case 3: {
      uint32_t mask = (cmd & (1u << 25)) ? 0x8000 : 0;
      for (int i = 0; i < count; i += 2) {
        uint32_t w = 0;
        for (int k = 0; k < 2 && i + k < count; ++k) {
          const int32_t* px = rgb + 3 * (i + k);
          uint32_t p = ((px[0] >> 3) & 31) | (((px[1] >> 3) & 31) << 5) |
                       (((px[2] >> 3) & 31) << 10) | mask;
          if (is_unsigned) p ^= 0x4210;
          w |= p << (16 * k);
        }
        out.push_back(w);
      }
      break;
    }
    case 1:
      for (int i = 0; i < count; i += 4) {
        uint32_t w = 0;
        for (int k = 0; k < 4 && i + k < count; ++k) w |= uint32_t(rgb[3 * (i + k)] & 0xFF) << (8 * k);
        out.push_back(is_unsigned ? w ^ 0x80808080u : w);
      }
      break;
    default:
      for (int i = 0; i < count; i += 8) {
        uint32_t w = 0;
        for (int k = 0; k < 8 && i + k < count; ++k) w |= uint32_t((rgb[3 * (i + k)] >> 4) & 15) << (4 * k);
        out.push_back(is_unsigned ? w ^ 0x88888888u : w);
      }
      break;
  }
}

#if TA_MDEC_LANES
// to_pixel on four values: the same truncation, fraction test and range, each
// operation the scalar one's.
inline __m128i to_pixel4(__m128 f) {
  __m128i i = _mm_cvttps_epi32(f);
  const __m128 frac = _mm_sub_ps(f, _mm_cvtepi32_ps(i));
  i = _mm_sub_epi32(i, _mm_castps_si128(_mm_cmpge_ps(frac, _mm_set1_ps(0.5f))));
  i = _mm_add_epi32(i, _mm_castps_si128(_mm_cmple_ps(frac, _mm_set1_ps(-0.5f))));
  const __m128i lo = _mm_set1_epi32(-128), hi = _mm_set1_epi32(127);
  __m128i m = _mm_cmpgt_epi32(i, hi);
  i = _mm_or_si128(_mm_andnot_si128(m, i), _mm_and_si128(m, hi));
  m = _mm_cmplt_epi32(i, lo);
  return _mm_or_si128(_mm_andnot_si128(m, i), _mm_and_si128(m, lo));
}

// Columns x ... x + 3 of macroblock row y: luma four in a row, each chroma
// value under two of them; the conversion's products and sums in the scalar
// order (no contraction).
inline void colour4(const float (*blk)[64], int y, int x, __m128i& r, __m128i& g, __m128i& b) {
  const __m128 Y = _mm_loadu_ps(blk[2 + (y >= 8) * 2 + (x >= 8)] + (y & 7) * 8 + (x & 7));
  auto pair = [](const float* p) {
    const __m128 two = _mm_castsi128_ps(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p)));
    return _mm_unpacklo_ps(two, two);
  };
  const __m128 cr = pair(blk[0] + (y / 2) * 8 + x / 2), cb = pair(blk[1] + (y / 2) * 8 + x / 2);
  r = to_pixel4(_mm_add_ps(Y, _mm_mul_ps(_mm_set1_ps(1.402f), cr)));
  g = to_pixel4(_mm_sub_ps(_mm_sub_ps(Y, _mm_mul_ps(_mm_set1_ps(0.3437f), cb)),
                           _mm_mul_ps(_mm_set1_ps(0.7143f), cr)));
  b = to_pixel4(_mm_add_ps(Y, _mm_mul_ps(_mm_set1_ps(1.772f), cb)));
}

// The same four pixels' components, c[component][pixel].
inline void colour4_store(const float (*blk)[64], int y, int x, int32_t (&c)[3][4]) {
  __m128i r, g, b;
  colour4(blk, y, x, r, g, b);
  _mm_store_si128(reinterpret_cast<__m128i*>(c[0]), r);
  _mm_store_si128(reinterpret_cast<__m128i*>(c[1]), g);
  _mm_store_si128(reinterpret_cast<__m128i*>(c[2]), b);
}
#endif

// A colour macroblock's 256 pixels, three components each, row by row.
void colour_pixels(const float (*blk)[64], int32_t* px) {
#if TA_MDEC_LANES
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; x += 4) {
      alignas(16) int32_t c[3][4];
      colour4_store(blk, y, x, c);
      int32_t* p = px + 3 * (y * 16 + x);
      for (int k = 0; k < 4; ++k) p[3 * k] = c[0][k], p[3 * k + 1] = c[1][k], p[3 * k + 2] = c[2][k];
    }
#else
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) {
      int yb = 2 + (y >= 8) * 2 + (x >= 8);
      float Y = blk[yb][(y & 7) * 8 + (x & 7)];
      float cr = blk[0][(y / 2) * 8 + x / 2], cb = blk[1][(y / 2) * 8 + x / 2];
      int32_t* p = px + 3 * (y * 16 + x);
      p[0] = to_pixel(Y + 1.402f * cr);
      p[1] = to_pixel(Y - 0.3437f * cb - 0.7143f * cr);
      p[2] = to_pixel(Y + 1.772f * cb);
    }
#endif
}

// A colour macroblock straight to 15-bit words, two pixels a word: the
// movies' own depth, without the pixel array the other depths go through.
void emit_rgb15(const float (*blk)[64]) {
  const uint32_t mask = (cmd & (1u << 25)) ? 0x8000 : 0;
  const uint32_t flip = (cmd & (1u << 26)) ? 0 : 0x4210;  // unsigned output
  const size_t at = out.words.size();
  out.words.resize(at + 128);
  uint32_t* o = out.words.data() + at;
#if TA_MDEC_LANES
  const __m128i five = _mm_set1_epi32(31), set = _mm_set1_epi32(int32_t(mask ^ flip));
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; x += 4, o += 2) {
      __m128i r, g, b;
      colour4(blk, y, x, r, g, b);
      __m128i p = _mm_or_si128(_mm_and_si128(_mm_srai_epi32(r, 3), five),
                               _mm_slli_epi32(_mm_and_si128(_mm_srai_epi32(g, 3), five), 5));
      p = _mm_or_si128(p, _mm_slli_epi32(_mm_and_si128(_mm_srai_epi32(b, 3), five), 10));
      // (p | mask) ^ flip: the mask bit and flip never share a bit.
      p = _mm_xor_si128(p, set);
      // Pixels k and k + 1 of each 64-bit half into one word, low pixel first.
      p = _mm_or_si128(p, _mm_srli_epi64(p, 16));
      _mm_storel_epi64(reinterpret_cast<__m128i*>(o), _mm_shuffle_epi32(p, _MM_SHUFFLE(3, 3, 2, 0)));
    }
#else
  for (int y = 0; y < 16; ++y) {
    const float* crow = blk[0] + (y / 2) * 8;
    const float* brow = blk[1] + (y / 2) * 8;
    for (int x = 0; x < 16; x += 2) {
      const float* yb = blk[2 + (y >= 8) * 2 + (x >= 8)] + (y & 7) * 8 + (x & 7);
      const float cr = crow[x / 2], cb = brow[x / 2];
      uint32_t w = 0;
      for (int k = 0; k < 2; ++k) {
        const float Y = yb[k];
        const int32_t r = to_pixel(Y + 1.402f * cr), g = to_pixel(Y - 0.3437f * cb - 0.7143f * cr),
                      b = to_pixel(Y + 1.772f * cb);
        const uint32_t p = (((r >> 3) & 31) | (((g >> 3) & 31) << 5) | (((b >> 3) & 31) << 10) | mask) ^ flip;
        w |= p << (16 * k);
      }
      *o++ = w;
    }
  }
#endif
}

#if TA_MDEC_LANES
// A colour macroblock straight to 24-bit words: three bytes a pixel, low
// byte first, as the byte packing of the other depths lays them out.
void emit_rgb24(const float (*blk)[64]) {
  const uint32_t add = (cmd & (1u << 26)) ? 0 : 128;  // unsigned output
  uint8_t bytes[256 * 3];
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; x += 4) {
      alignas(16) int32_t c[3][4];
      colour4_store(blk, y, x, c);
      uint8_t* p = bytes + 3 * (y * 16 + x);
      for (int k = 0; k < 4; ++k)
        for (int j = 0; j < 3; ++j) p[3 * k + j] = uint8_t(uint32_t(c[j][k]) + add);
    }
  const size_t at = out.words.size();
  out.words.resize(at + sizeof bytes / 4);
  std::memcpy(out.words.data() + at, bytes, sizeof bytes);  // the words are little-endian
}
#endif

#if TA_MDEC_LANES
// A monochrome block at 8 or 4 bits, sixteen pixels a step: the values are
// already in the signed byte range, so saturating packs leave them as they
// are, in pixel order.
void emit_mono(const float* blk, uint32_t depth) {
  alignas(16) int8_t pix[64];
  for (int i = 0; i < 64; i += 16) {
    const __m128i a = to_pixel4(_mm_loadu_ps(blk + i)), b = to_pixel4(_mm_loadu_ps(blk + i + 4)),
                  c = to_pixel4(_mm_loadu_ps(blk + i + 8)), d = to_pixel4(_mm_loadu_ps(blk + i + 12));
    _mm_store_si128(reinterpret_cast<__m128i*>(pix + i),
                    _mm_packs_epi16(_mm_packs_epi32(a, b), _mm_packs_epi32(c, d)));
  }
  const bool is_unsigned = !(cmd & (1u << 26));
  const size_t at = out.words.size();
  if (depth == 1) {
    out.words.resize(at + 16);
    uint32_t* o = out.words.data() + at;
    std::memcpy(o, pix, sizeof pix);  // the words are little-endian
    if (is_unsigned)
      for (int i = 0; i < 16; ++i) o[i] ^= 0x80808080u;
  } else {
    out.words.resize(at + 8);
    uint32_t* o = out.words.data() + at;
    for (int i = 0; i < 64; i += 8) {
      uint32_t w = 0;
      for (int k = 0; k < 8; ++k) w |= uint32_t((pix[i + k] >> 4) & 15) << (4 * k);
      *o++ = is_unsigned ? w ^ 0x88888888u : w;
    }
  }
}
#endif

void decode_macroblocks() {
  halves.resize(in.size() * 2);
  for (size_t i = 0; i < in.size(); ++i) {
    halves[2 * i] = uint16_t(in[i]);
    halves[2 * i + 1] = uint16_t(in[i] >> 16);
  }
  Cursor c{halves.data(), halves.size()};
  bool colour = cmd & (1u << 28);
  int32_t px[256 * 3];
  while (c.pos < c.end()) {
    if (colour) {
      float blk[6][64];  // Cr, Cb, Y1, Y2, Y3, Y4
      for (int b = 0; b < 6; ++b)
        if (!decode_block(c, b < 2 ? qt_c : qt_y, blk[b])) return;  // drops the macroblock
      if (((cmd >> 27) & 3) == 3) {
        emit_rgb15(blk);
        continue;
      }
#if TA_MDEC_LANES
      if (((cmd >> 27) & 3) == 2) {
        emit_rgb24(blk);
        continue;
      }
#endif
      colour_pixels(blk, px);
      emit_pixels(px, 256);
    } else {
      float blk[64];
      if (!decode_block(c, qt_y, blk)) return;
#if TA_MDEC_LANES
      if (((cmd >> 27) & 3) < 2) {
        emit_mono(blk, (cmd >> 27) & 3);
        continue;
      }
#endif
      for (int i = 0; i < 64; ++i) px[3 * i] = px[3 * i + 1] = px[3 * i + 2] = to_pixel(blk[i]);
      emit_pixels(px, 64);
    }
  }
}

void finish_command() {
  in.clear();
  cmd = 0;
  if (!out.empty()) dma_mdec_out_ready();
}

void run_command() {
  switch (command_of(cmd)) {
    case 1: decode_macroblocks(); break;
    case 2: {
      uint8_t bytes[128] = {};
      for (size_t i = 0; i < in.size() && i < 32; ++i)
        for (int k = 0; k < 4; ++k) bytes[4 * i + k] = uint8_t(in[i] >> (8 * k));
      std::memcpy(qt_y, bytes, 64);
      if (cmd & 1) std::memcpy(qt_c, bytes + 64, 64);
      break;
    }
    default: break;  // the IDCT table is fixed
  }
  finish_command();
}

void put_word(uint32_t word) {
  if (words_left > 0) {
    in.push_back(word);
    if (--words_left == 0) run_command();
    return;
  }
  cmd = word;
  switch (command_of(word)) {
    case 1:
      in.clear();
      words_left = word & 0xFFFF;
      if (words_left == 0) run_command();
      break;
    case 2:
    case 3: words_left = (command_of(word) == 3 || (word & 1)) ? 32 : 16; break;
    default:
      words_left = 0;
      cmd = 0;
      if (!out.empty()) dma_mdec_out_ready();
      break;
  }
}

uint32_t pop() {
  return out.empty() ? 0 : out.pop();
}

void reset() {
  out.clear();
  in.clear();
  words_left = 0;
  cmd = 0;
}

uint32_t status() {
  uint32_t s = (words_left - 1) & 0xFFFF;
  if (out.empty()) s |= 1u << 31;
  if (words_left) s |= 1u << 29;
  if (status_ctrl & (1u << 30)) s |= 1u << 28;
  if (!out.empty() && (status_ctrl & (1u << 29))) s |= 1u << 27;
  s |= ((cmd >> 25) & 15) << 23;
  return s;
}

}  // namespace

void mdec_init() {
  reset();
  status_ctrl = 0;
}

uint32_t mdec_read(uint32_t port) { return port == 0 ? pop() : status(); }

void mdec_write(uint32_t port, uint32_t value) {
  if (port == 0) {
    put_word(value);
    return;
  }
  if (value & (1u << 31)) reset();
  status_ctrl = value & 0x60000000;
}

void mdec_dma_in(uint32_t word) { put_word(word); }
uint32_t mdec_dma_out() { return pop(); }
void mdec_dma_out_block(uint32_t* dst, uint32_t n) {
  const uint32_t have = uint32_t(std::min<size_t>(n, out.size()));
  if (have) out.pop(dst, have);
  std::fill(dst + have, dst + n, 0u);  // an empty queue reads as zeros
}
uint32_t mdec_out_words() { return uint32_t(out.size()); }
