#include "runtime/chd.h"
#include "runtime/utf8_file.h"
#include "runtime/cd_sector.h"
#include "runtime/file_read.h"

#ifdef _WIN32
// The Windows build links the codecs statically.
#define FLAC__NO_DLL
#define LZMA_API_STATIC
#endif
#include <FLAC/stream_decoder.h>
#include <lzma.h>
#include <zlib.h>
#include <zstd.h>

#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
#include <immintrin.h>
#endif

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

namespace {

constexpr uint32_t kHeaderBytes = 124;
constexpr uint32_t kFrameBytes = 2448;     // sector and subcode, as the CD codecs store it
constexpr uint32_t kSectorBytes = 2352;
constexpr uint32_t kSubcodeBytes = 96;
// Limits far above any CD image, so that a damaged header cannot make us
// allocate or loop without end.
constexpr uint32_t kMaxHunkBytes = 1u << 24;
constexpr uint32_t kMaxHunks = 1u << 22;
constexpr uint32_t kMaxMetadataEntries = 4096;
constexpr uint32_t kMaxSelfChain = 64;

constexpr uint32_t kZlib = chd_tag('z', 'l', 'i', 'b');
constexpr uint32_t kLzma = chd_tag('l', 'z', 'm', 'a');
constexpr uint32_t kZstd = chd_tag('z', 's', 't', 'd');
constexpr uint32_t kCdZlib = chd_tag('c', 'd', 'z', 'l');
constexpr uint32_t kCdLzma = chd_tag('c', 'd', 'l', 'z');
constexpr uint32_t kCdZstd = chd_tag('c', 'd', 'z', 's');
constexpr uint32_t kCdFlac = chd_tag('c', 'd', 'f', 'l');

// Kinds of map entry in a compressed map.
enum : uint8_t {
  kCodec0 = 0,  // 0-3: compressed with compression[n]
  kUncompressed = 4,
  kSelf = 5,
  kParent = 6,
  kRleSmall = 7,
  kRleLarge = 8,
  kSelf0 = 9,
  kSelf1 = 10,
  kParentSelf = 11,
  kParent0 = 12,
  kParent1 = 13,
};

uint64_t be(const uint8_t* p, int n) {
  uint64_t v = 0;
  for (int i = 0; i < n; ++i) v = v << 8 | p[i];
  return v;
}

// CRC-16 (CCITT polynomial, all ones at the start), sixteen bytes a step:
// table k holds a byte's remainder followed by k zero bytes.
struct Crc16Tables {
  uint16_t t[16][256];
  Crc16Tables() {
    for (uint32_t i = 0; i < 256; ++i) {
      uint32_t c = i << 8;
      for (int k = 0; k < 8; ++k) c = (c & 0x8000) ? (c << 1) ^ 0x1021 : c << 1;
      t[0][i] = uint16_t(c);
    }
    for (int k = 1; k < 16; ++k)
      for (uint32_t i = 0; i < 256; ++i)
        t[k][i] = uint16_t(t[k - 1][i] << 8) ^ t[0][t[k - 1][i] >> 8];
  }
};

// The checksum register run on from `crc` over n bytes.
uint16_t crc16_tables(const uint8_t* p, size_t n, uint16_t crc) {
  static const Crc16Tables tables;
  const auto& t = tables.t;
  for (; n >= 16; n -= 16, p += 16)
    crc = t[15][p[0] ^ (crc >> 8)] ^ t[14][p[1] ^ (crc & 0xFF)] ^ t[13][p[2]] ^ t[12][p[3]] ^
          t[11][p[4]] ^ t[10][p[5]] ^ t[9][p[6]] ^ t[8][p[7]] ^ t[7][p[8]] ^ t[6][p[9]] ^
          t[5][p[10]] ^ t[4][p[11]] ^ t[3][p[12]] ^ t[2][p[13]] ^ t[1][p[14]] ^ t[0][p[15]];
  for (; n; --n, ++p) crc = uint16_t(crc << 8) ^ t[0][(crc >> 8) ^ *p];
  return crc;
}

#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
#define TA_CRC_FOLD 1
// Long runs (a hunk is 19,584 bytes) by carry-less multiplication: the bytes
// as one polynomial, first byte highest, are folded sixteen bytes at a time
// into a 128-bit value of the same remainder (its high half times x^192 mod
// P, its low half times x^128 mod P, both under 80 bits), four such values
// side by side; the tables then finish the last sixteen bytes of the fold and
// the tail. The all-ones start is the first two bytes inverted.
constexpr uint64_t x_pow_mod(uint32_t n) {
  uint32_t r = 1;
  for (uint32_t i = 0; i < n; ++i) {
    r <<= 1;
    if (r & 0x10000) r ^= 0x11021;
  }
  return r;
}

__attribute__((target("pclmul,ssse3"))) inline __m128i crc_load(const uint8_t* p) {
  const __m128i reverse = _mm_setr_epi8(15, 14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0);
  return _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)), reverse);
}

// a times x^(distance), reduced to under 80 bits; k holds x^(distance + 64)
// and x^(distance), both mod P.
__attribute__((target("pclmul,ssse3"))) inline __m128i crc_fold(__m128i a, __m128i k) {
  return _mm_xor_si128(_mm_clmulepi64_si128(a, k, 0x11), _mm_clmulepi64_si128(a, k, 0x00));
}

// n at least 64.
__attribute__((target("pclmul,ssse3"))) uint16_t crc16_folded(const uint8_t* p, size_t n) {
  const __m128i by4 = _mm_set_epi64x(int64_t(x_pow_mod(576)), int64_t(x_pow_mod(512)));
  const __m128i by1 = _mm_set_epi64x(int64_t(x_pow_mod(192)), int64_t(x_pow_mod(128)));
  uint8_t first[16];
  std::memcpy(first, p, 16);
  first[0] ^= 0xFF, first[1] ^= 0xFF;
  __m128i a0 = crc_load(first), a1 = crc_load(p + 16), a2 = crc_load(p + 32), a3 = crc_load(p + 48);
  p += 64, n -= 64;
  for (; n >= 64; p += 64, n -= 64) {
    a0 = _mm_xor_si128(crc_fold(a0, by4), crc_load(p));
    a1 = _mm_xor_si128(crc_fold(a1, by4), crc_load(p + 16));
    a2 = _mm_xor_si128(crc_fold(a2, by4), crc_load(p + 32));
    a3 = _mm_xor_si128(crc_fold(a3, by4), crc_load(p + 48));
  }
  __m128i a = _mm_xor_si128(crc_fold(a0, by1), a1);
  a = _mm_xor_si128(crc_fold(a, by1), a2);
  a = _mm_xor_si128(crc_fold(a, by1), a3);
  for (; n >= 16; p += 16, n -= 16) a = _mm_xor_si128(crc_fold(a, by1), crc_load(p));
  const __m128i reverse = _mm_setr_epi8(15, 14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0);
  uint8_t folded[16];
  _mm_storeu_si128(reinterpret_cast<__m128i*>(folded), _mm_shuffle_epi8(a, reverse));
  return crc16_tables(p, n, crc16_tables(folded, 16, 0));
}

// The same fold on processors that multiply two 128-bit values at once:
// four pairs of sixteen-byte values, a pair's two lanes in byte order; the
// pairs' eight values then fold into one, as above.
#define TA_CRC_LOAD2(q) _mm256_shuffle_epi8(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(q)), reverse2)
#define TA_CRC_FOLD2(a) \
  _mm256_xor_si256(_mm256_clmulepi64_epi128(a, by8, 0x11), _mm256_clmulepi64_epi128(a, by8, 0x00))
// n at least 128.
__attribute__((target("vpclmulqdq,avx2,pclmul,ssse3"))) uint16_t crc16_wide(const uint8_t* p, size_t n) {
  const __m256i reverse2 = _mm256_setr_epi8(15, 14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0,
                                            15, 14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0);
  constexpr uint64_t kHigh = x_pow_mod(1024 + 64), kLow = x_pow_mod(1024);  // 128 bytes on
  const __m256i by8 = _mm256_set_epi64x(int64_t(kHigh), int64_t(kLow), int64_t(kHigh), int64_t(kLow));
  uint8_t first[32];
  std::memcpy(first, p, 32);
  first[0] ^= 0xFF, first[1] ^= 0xFF;
  __m256i a0 = TA_CRC_LOAD2(first), a1 = TA_CRC_LOAD2(p + 32), a2 = TA_CRC_LOAD2(p + 64),
          a3 = TA_CRC_LOAD2(p + 96);
  p += 128, n -= 128;
  for (; n >= 128; p += 128, n -= 128) {
    a0 = _mm256_xor_si256(TA_CRC_FOLD2(a0), TA_CRC_LOAD2(p));
    a1 = _mm256_xor_si256(TA_CRC_FOLD2(a1), TA_CRC_LOAD2(p + 32));
    a2 = _mm256_xor_si256(TA_CRC_FOLD2(a2), TA_CRC_LOAD2(p + 64));
    a3 = _mm256_xor_si256(TA_CRC_FOLD2(a3), TA_CRC_LOAD2(p + 96));
  }
  const __m128i values[8] = {
      _mm256_castsi256_si128(a0), _mm256_extracti128_si256(a0, 1), _mm256_castsi256_si128(a1),
      _mm256_extracti128_si256(a1, 1), _mm256_castsi256_si128(a2), _mm256_extracti128_si256(a2, 1),
      _mm256_castsi256_si128(a3), _mm256_extracti128_si256(a3, 1)};
  constexpr uint64_t kOneHigh = x_pow_mod(192), kOneLow = x_pow_mod(128);
  const __m128i by1 = _mm_set_epi64x(int64_t(kOneHigh), int64_t(kOneLow));
  __m128i a = values[0];
  for (int k = 1; k < 8; ++k) a = _mm_xor_si128(crc_fold(a, by1), values[k]);
  for (; n >= 16; p += 16, n -= 16) a = _mm_xor_si128(crc_fold(a, by1), crc_load(p));
  const __m128i reverse = _mm_setr_epi8(15, 14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0);
  uint8_t folded[16];
  _mm_storeu_si128(reinterpret_cast<__m128i*>(folded), _mm_shuffle_epi8(a, reverse));
  return crc16_tables(p, n, crc16_tables(folded, 16, 0));
}
#undef TA_CRC_LOAD2
#undef TA_CRC_FOLD2
#endif

uint16_t crc16(const uint8_t* p, size_t n) {
#if TA_CRC_FOLD
  static const bool fold = __builtin_cpu_supports("pclmul") && __builtin_cpu_supports("ssse3");
  static const bool wide = fold && __builtin_cpu_supports("avx2") && __builtin_cpu_supports("vpclmulqdq");
  if (wide && n >= 128) return crc16_wide(p, n);
  if (fold && n >= 64) return crc16_folded(p, n);
#endif
  return crc16_tables(p, n, 0xFFFF);
}

// Bits, most significant first; reading past the end gives zeros and marks it.
struct BitReader {
  const uint8_t* data;
  size_t bytes;
  size_t pos = 0;  // in bits
  bool overflow = false;

  uint32_t read(int count) {
    uint32_t v = 0;
    for (int i = 0; i < count; ++i) {
      uint32_t bit = 0;
      if (pos < bytes * 8) {
        bit = (data[pos >> 3] >> (7 - (pos & 7))) & 1;
      } else {
        overflow = true;
      }
      ++pos;
      v = v << 1 | bit;
    }
    return v;
  }
};

// The map's Huffman code: 16 symbols, at most 8 bits a code, the code
// lengths sent run-length coded ahead of the data.
struct Huffman {
  static constexpr int kCodes = 16, kMaxBits = 8;
  uint8_t len[kCodes] = {};
  uint16_t lookup[1 << kMaxBits];  // symbol << 8 | length, 0 for no code

  bool import_tree(BitReader& bits) {
    int node = 0;
    while (node < kCodes) {
      uint32_t nodebits = bits.read(4);
      if (nodebits != 1) {
        len[node++] = uint8_t(nodebits);
        continue;
      }
      nodebits = bits.read(4);
      if (nodebits == 1) {
        len[node++] = 1;
        continue;
      }
      uint32_t repeat = bits.read(4) + 3;
      while (repeat--) {
        if (node >= kCodes) return false;
        len[node++] = uint8_t(nodebits);
      }
    }
    return !bits.overflow && build();
  }

  // Canonical codes, handed out from the longest length down.
  bool build() {
    uint32_t histo[33] = {};
    for (int i = 0; i < kCodes; ++i) {
      if (len[i] > kMaxBits) return false;
      histo[len[i]]++;
    }
    uint32_t start = 0;
    for (int l = 32; l > 0; --l) {
      uint32_t next = (start + histo[l]) >> 1;
      if (l != 1 && next * 2 != start + histo[l]) return false;
      histo[l] = start;
      start = next;
    }
    std::memset(lookup, 0, sizeof lookup);
    for (int i = 0; i < kCodes; ++i) {
      if (!len[i]) continue;
      uint32_t code = histo[len[i]]++;
      int shift = kMaxBits - len[i];
      uint32_t first = code << shift, last = ((code + 1) << shift) - 1;
      if (last >= (1u << kMaxBits)) return false;
      for (uint32_t j = first; j <= last; ++j) lookup[j] = uint16_t(i << 8 | len[i]);
    }
    return true;
  }

  int decode(BitReader& bits) {
    size_t save = bits.pos;
    bool prior = bits.overflow;
    uint32_t peek = bits.read(kMaxBits);
    uint16_t e = lookup[peek];
    if (!e) return -1;
    bits.pos = save + (e & 0xFF);
    // Running into the zero padding while peeking is normal; only the code
    // itself must lie inside the data.
    bits.overflow = prior || bits.pos > bits.bytes * 8;
    return e >> 8;
  }
};

}  // namespace

struct chd_file {
  FILE* fp = nullptr;
  uint64_t size = 0;
  chd_header header{};
  bool compressed = false;
  std::vector<uint8_t> map;  // 12 bytes a hunk (compressed) or 4 (uncompressed)
  // The file's bytes from ahead_at: hunks lie one after another, so one read
  // serves the compressed bytes of many, decoded where they lie.
  std::vector<uint8_t> ahead;
  uint64_t ahead_at = 0;
  std::vector<uint8_t> sectors;  // CD codecs: the sector part of a hunk
  std::vector<uint8_t> subcode;  // and the subcode part
  uint64_t rebuilt = 0;

  z_stream zs{};
  bool zs_ready = false;
  lzma_stream xz = LZMA_STREAM_INIT;
  bool xz_used = false;
  ZSTD_DCtx* zstd = nullptr;
  FLAC__StreamDecoder* flac = nullptr;

  // The FLAC decoder's input and output while one hunk is decoded.
  struct FlacJob {
    uint8_t head[42];
    const uint8_t* src;
    size_t src_len;
    size_t consumed;  // of head followed by src
    uint8_t* out;
    uint32_t want, done;  // stereo samples
    bool failed;
  } fj{};

  bool read_at(uint64_t pos, void* dst, size_t n) {
    if (pos > size || n > size - pos) return false;
    return file_read_at(fp, pos, dst, n);
  }
  const uint8_t* bytes_at(uint64_t pos, uint32_t n);
  chd_error read_hunk(uint32_t hunk, uint8_t* dst, uint32_t depth);
  bool decode(uint32_t codec, const uint8_t* src, uint32_t len, uint8_t* dst, uint32_t dst_len);
  bool inflate_raw(const uint8_t* src, uint32_t len, uint8_t* dst, uint32_t dst_len);
  bool unlzma(const uint8_t* src, uint32_t len, uint8_t* dst, uint32_t dst_len);
  bool unzstd(const uint8_t* src, uint32_t len, uint8_t* dst, uint32_t dst_len);
  bool cd_codec(uint32_t codec, const uint8_t* src, uint32_t len, uint8_t* dst, uint32_t dst_len);
  bool cd_flac(const uint8_t* src, uint32_t len, uint8_t* dst, uint32_t dst_len);
  chd_error read_map();
};

namespace {

FLAC__StreamDecoderReadStatus flac_read(const FLAC__StreamDecoder*, FLAC__byte buffer[],
                                        size_t* bytes, void* user) {
  auto& j = static_cast<chd_file*>(user)->fj;
  // The made-up stream header, then the hunk's bytes.
  size_t n = 0;
  if (j.consumed < sizeof j.head) {
    n = std::min(*bytes, sizeof j.head - j.consumed);
    std::memcpy(buffer, j.head + j.consumed, n);
    j.consumed += n;
  }
  size_t at = j.consumed - sizeof j.head;
  if (n < *bytes && at < j.src_len) {
    size_t more = std::min(*bytes - n, j.src_len - at);
    std::memcpy(buffer + n, j.src + at, more);
    n += more;
    j.consumed += more;
  }
  *bytes = n;
  return n ? FLAC__STREAM_DECODER_READ_STATUS_CONTINUE : FLAC__STREAM_DECODER_READ_STATUS_END_OF_STREAM;
}

FLAC__StreamDecoderTellStatus flac_tell(const FLAC__StreamDecoder*, FLAC__uint64* offset,
                                        void* user) {
  *offset = static_cast<chd_file*>(user)->fj.consumed;
  return FLAC__STREAM_DECODER_TELL_STATUS_OK;
}

FLAC__StreamDecoderWriteStatus flac_write(const FLAC__StreamDecoder*, const FLAC__Frame* frame,
                                          const FLAC__int32* const buffer[], void* user) {
  auto& j = static_cast<chd_file*>(user)->fj;
  if (frame->header.channels != 2 || frame->header.bits_per_sample != 16) {
    j.failed = true;
    return FLAC__STREAM_DECODER_WRITE_STATUS_ABORT;
  }
  for (uint32_t i = 0; i < frame->header.blocksize && j.done < j.want; ++i, ++j.done) {
    // Stored big-endian, as the image keeps its samples.
    uint8_t* o = j.out + size_t(j.done) * 4;
    uint32_t l = uint32_t(buffer[0][i]), r = uint32_t(buffer[1][i]);
    o[0] = uint8_t(l >> 8);
    o[1] = uint8_t(l);
    o[2] = uint8_t(r >> 8);
    o[3] = uint8_t(r);
  }
  return FLAC__STREAM_DECODER_WRITE_STATUS_CONTINUE;
}

void flac_error(const FLAC__StreamDecoder*, FLAC__StreamDecoderErrorStatus, void* user) {
  static_cast<chd_file*>(user)->fj.failed = true;
}

// The FLAC block size the CD codec uses for a hunk's sector bytes.
uint32_t flac_block_size(uint32_t bytes) {
  uint32_t n = bytes / 4;
  while (n > 2048) n /= 2;
  return n;
}

}  // namespace

bool chd_file::inflate_raw(const uint8_t* src, uint32_t len, uint8_t* dst, uint32_t dst_len) {
  if (!zs_ready) {
    if (inflateInit2(&zs, -MAX_WBITS) != Z_OK) return false;
    zs_ready = true;
  } else if (inflateReset(&zs) != Z_OK) {
    return false;
  }
  zs.next_in = const_cast<Bytef*>(src);
  zs.avail_in = len;
  zs.next_out = dst;
  zs.avail_out = dst_len;
  int r = inflate(&zs, Z_FINISH);
  return (r == Z_STREAM_END || r == Z_OK || r == Z_BUF_ERROR) && zs.total_out == dst_len;
}

bool chd_file::unlzma(const uint8_t* src, uint32_t len, uint8_t* dst, uint32_t dst_len) {
  // The writer's settings: level 8, its dictionary cut down to the hunk.
  uint32_t dict = 1u << 26;
  for (int i = 11; i <= 30 && dict > header.hunkbytes; ++i) {
    if (header.hunkbytes <= (2u << i)) { dict = 2u << i; break; }
    if (header.hunkbytes <= (3u << i)) { dict = 3u << i; break; }
  }
  lzma_options_lzma opt{};
  if (lzma_lzma_preset(&opt, 8)) return false;
  opt.dict_size = dict < LZMA_DICT_SIZE_MIN ? LZMA_DICT_SIZE_MIN : dict;
  opt.lc = 3;
  opt.lp = 0;
  opt.pb = 2;
  lzma_filter filters[2] = {{LZMA_FILTER_LZMA1, &opt}, {LZMA_VLI_UNKNOWN, nullptr}};
  if (lzma_raw_decoder(&xz, filters) != LZMA_OK) return false;
  xz_used = true;
  xz.next_in = src;
  xz.avail_in = len;
  xz.next_out = dst;
  xz.avail_out = dst_len;
  // The stream carries no end mark: it ends when the hunk is full.
  while (xz.avail_out) {
    lzma_ret r = lzma_code(&xz, xz.avail_in ? LZMA_RUN : LZMA_FINISH);
    if (r != LZMA_OK) break;
    if (!xz.avail_in && xz.avail_out) {
      r = lzma_code(&xz, LZMA_FINISH);
      if (r != LZMA_OK) break;
    }
  }
  return xz.avail_out == 0;
}

bool chd_file::unzstd(const uint8_t* src, uint32_t len, uint8_t* dst, uint32_t dst_len) {
  if (!zstd && !(zstd = ZSTD_createDCtx())) return false;
  size_t n = ZSTD_decompressDCtx(zstd, dst, dst_len, src, len);
  return !ZSTD_isError(n) && n == dst_len;
}

bool chd_file::cd_flac(const uint8_t* src, uint32_t len, uint8_t* dst, uint32_t dst_len) {
  uint32_t frames = dst_len / kFrameBytes;
  uint32_t sector_bytes = frames * kSectorBytes;
  if (!flac && !(flac = FLAC__stream_decoder_new())) return false;
  // The FLAC frames come without a stream header: put the one the writer
  // left out in front (44,100 Hz, 2 channels, 16 bits).
  static const uint8_t kHead[42] = {'f', 'L', 'a', 'C', 0x80, 0x00, 0x00, 0x22, 0, 0, 0, 0, 0, 0,
                                    0, 0, 0, 0, 0x0A, 0xC4, 0x42, 0xF0};
  fj = FlacJob{};
  std::memcpy(fj.head, kHead, sizeof kHead);
  uint32_t block = flac_block_size(sector_bytes);
  fj.head[8] = fj.head[10] = uint8_t(block >> 8);
  fj.head[9] = fj.head[11] = uint8_t(block);
  fj.src = src;
  fj.src_len = len;
  fj.out = sectors.data();
  fj.want = sector_bytes / 4;
  if (FLAC__stream_decoder_init_stream(flac, flac_read, nullptr, flac_tell, nullptr, nullptr,
                                       flac_write, nullptr, flac_error,
                                       this) != FLAC__STREAM_DECODER_INIT_STATUS_OK)
    return false;
  bool ok = FLAC__stream_decoder_process_until_end_of_metadata(flac);
  while (ok && !fj.failed && fj.done < fj.want) {
    if (!FLAC__stream_decoder_process_single(flac)) ok = false;
    FLAC__StreamDecoderState s = FLAC__stream_decoder_get_state(flac);
    if (s == FLAC__STREAM_DECODER_END_OF_STREAM || s == FLAC__STREAM_DECODER_ABORTED) break;
  }
  FLAC__uint64 pos = 0;
  ok = ok && !fj.failed && fj.done == fj.want &&
       FLAC__stream_decoder_get_decode_position(flac, &pos) && pos >= sizeof fj.head &&
       pos - sizeof fj.head <= len;
  FLAC__stream_decoder_finish(flac);
  if (!ok) return false;
  // The subcode follows the last FLAC frame, deflated.
  uint32_t used = uint32_t(pos - sizeof fj.head);
  if (!inflate_raw(src + used, len - used, subcode.data(), frames * kSubcodeBytes)) return false;
  for (uint32_t f = 0; f < frames; ++f) {
    std::memcpy(dst + f * kFrameBytes, sectors.data() + f * kSectorBytes, kSectorBytes);
    std::memcpy(dst + f * kFrameBytes + kSectorBytes, subcode.data() + f * kSubcodeBytes,
                kSubcodeBytes);
  }
  return true;
}

// cdzl, cdlz, cdzs: a bit per frame for the data sectors whose sync and
// parity were left out, the length of the sector part, the sector part and
// the subcode part.
bool chd_file::cd_codec(uint32_t codec, const uint8_t* src, uint32_t len, uint8_t* dst,
                        uint32_t dst_len) {
  uint32_t frames = dst_len / kFrameBytes;
  uint32_t len_bytes = dst_len < 65536 ? 2 : 3;
  uint32_t ecc_bytes = (frames + 7) / 8;
  uint32_t head = ecc_bytes + len_bytes;
  if (len < head) return false;
  uint32_t base_len = uint32_t(be(src + ecc_bytes, int(len_bytes)));
  if (base_len > len - head) return false;
  const uint8_t* base = src + head;
  const uint8_t* sub = base + base_len;
  uint32_t sub_len = len - head - base_len;
  uint32_t sector_bytes = frames * kSectorBytes, sub_bytes = frames * kSubcodeBytes;
  bool ok;
  // The sector part goes straight into the hunk, then each frame's sector
  // moves up to its place, the last first, so that none overwrites one not
  // yet moved; the subcode fills in behind each.
  if (codec == kCdZlib)
    ok = inflate_raw(base, base_len, dst, sector_bytes) &&
         inflate_raw(sub, sub_len, subcode.data(), sub_bytes);
  else if (codec == kCdLzma)
    ok = unlzma(base, base_len, dst, sector_bytes) &&
         inflate_raw(sub, sub_len, subcode.data(), sub_bytes);
  else
    ok = unzstd(base, base_len, dst, sector_bytes) &&
         unzstd(sub, sub_len, subcode.data(), sub_bytes);
  if (!ok) return false;
  for (uint32_t f = frames; f-- > 0;) {
    uint8_t* frame = dst + f * kFrameBytes;
    if (f) std::memmove(frame, dst + f * kSectorBytes, kSectorBytes);
    std::memcpy(frame + kSectorBytes, subcode.data() + f * kSubcodeBytes, kSubcodeBytes);
  }
  for (uint32_t f = 0; f < frames; ++f) {
    uint8_t* frame = dst + f * kFrameBytes;
    if (src[f / 8] & (1u << (f % 8))) {
      std::memcpy(frame, kCdSync, sizeof kCdSync);
      cd_ecc_generate(frame);
      ++rebuilt;
    }
  }
  return true;
}

bool chd_file::decode(uint32_t codec, const uint8_t* src, uint32_t len, uint8_t* dst,
                      uint32_t dst_len) {
  switch (codec) {
    case kZlib: return inflate_raw(src, len, dst, dst_len);
    case kLzma: return unlzma(src, len, dst, dst_len);
    case kZstd: return unzstd(src, len, dst, dst_len);
    case kCdZlib:
    case kCdLzma:
    case kCdZstd: return cd_codec(codec, src, len, dst, dst_len);
    case kCdFlac: return cd_flac(src, len, dst, dst_len);
    default: return false;
  }
}

// The compressed map: a Huffman-coded kind per hunk, then the lengths,
// references and checksums in plain bits.
chd_error chd_file::read_map() {
  uint32_t hunks = header.totalhunks;
  if (!compressed) {
    map.resize(size_t(hunks) * 4);
    return read_at(header.mapoffset, map.data(), map.size()) ? CHDERR_NONE : CHDERR_INVALID_FILE;
  }
  uint8_t mh[16];
  if (!read_at(header.mapoffset, mh, sizeof mh)) return CHDERR_INVALID_FILE;
  uint64_t map_bytes = be(mh, 4);
  uint64_t offset = be(mh + 4, 6);
  uint16_t map_crc = uint16_t(be(mh + 10, 2));
  int length_bits = mh[12], self_bits = mh[13], parent_bits = mh[14];
  if (length_bits > 24 || self_bits > 32 || parent_bits > 32) return CHDERR_INVALID_DATA;
  if (map_bytes > size - header.mapoffset - 16) return CHDERR_INVALID_FILE;
  std::vector<uint8_t> packed(map_bytes);
  if (!read_at(header.mapoffset + 16, packed.data(), packed.size())) return CHDERR_INVALID_FILE;

  BitReader bits{packed.data(), packed.size()};
  Huffman huff;
  if (!huff.import_tree(bits)) return CHDERR_INVALID_DATA;
  map.assign(size_t(hunks) * 12, 0);
  uint8_t last = 0;
  uint32_t repeat = 0;
  for (uint32_t h = 0; h < hunks; ++h) {
    if (repeat) {
      map[h * 12] = last;
      --repeat;
      continue;
    }
    int v = huff.decode(bits);
    if (v < 0) return CHDERR_INVALID_DATA;
    if (v == kRleSmall) {
      map[h * 12] = last;
      int n = huff.decode(bits);
      if (n < 0) return CHDERR_INVALID_DATA;
      repeat = 2 + uint32_t(n);
    } else if (v == kRleLarge) {
      map[h * 12] = last;
      int hi = huff.decode(bits), lo = huff.decode(bits);
      if (hi < 0 || lo < 0) return CHDERR_INVALID_DATA;
      repeat = 2 + 16 + (uint32_t(hi) << 4) + uint32_t(lo);
    } else {
      map[h * 12] = last = uint8_t(v);
    }
  }
  uint64_t last_self = 0, last_parent = 0;
  for (uint32_t h = 0; h < hunks; ++h) {
    uint8_t* e = &map[h * 12];
    uint64_t off = offset, len = 0, crc = 0;
    switch (e[0]) {
      case 0: case 1: case 2: case 3:
        len = bits.read(length_bits);
        offset += len;
        crc = bits.read(16);
        break;
      case kUncompressed:
        len = header.hunkbytes;
        offset += len;
        crc = bits.read(16);
        break;
      case kSelf:
        last_self = off = bits.read(self_bits);
        break;
      case kParent:
        off = bits.read(parent_bits);
        last_parent = off;
        break;
      case kSelf1:
        ++last_self;
        [[fallthrough]];
      case kSelf0:
        e[0] = kSelf;
        off = last_self;
        break;
      case kParentSelf:
        e[0] = kParent;
        last_parent = off = uint64_t(h) * header.hunkbytes / header.unitbytes;
        break;
      case kParent1:
        last_parent += header.hunkbytes / header.unitbytes;
        [[fallthrough]];
      case kParent0:
        e[0] = kParent;
        off = last_parent;
        break;
      default:
        return CHDERR_INVALID_DATA;
    }
    for (int i = 0; i < 3; ++i) e[1 + i] = uint8_t(len >> (16 - 8 * i));
    for (int i = 0; i < 6; ++i) e[4 + i] = uint8_t(off >> (40 - 8 * i));
    e[10] = uint8_t(crc >> 8);
    e[11] = uint8_t(crc);
  }
  if (bits.overflow || crc16(map.data(), map.size()) != map_crc) return CHDERR_INVALID_DATA;
  return CHDERR_NONE;
}

// n bytes of the file at pos, from the read-ahead, refilled from pos when
// they are not all in it; null when the file has fewer.
const uint8_t* chd_file::bytes_at(uint64_t pos, uint32_t n) {
  if (pos >= ahead_at && pos - ahead_at <= ahead.size() && n <= ahead.size() - (pos - ahead_at))
    return ahead.data() + (pos - ahead_at);
  if (pos > size || n > size - pos) return nullptr;
  // Enough for a few dozen hunks, and little waste when the reads jump about.
  constexpr uint64_t kAhead = 256 * 1024;
  const uint64_t take = std::max<uint64_t>(n, std::min<uint64_t>(kAhead, size - pos));
  ahead.resize(size_t(take));  // kept at its capacity: no clearing
  if (!file_read_at(fp, pos, ahead.data(), ahead.size())) {
    ahead.clear();
    return nullptr;
  }
  ahead_at = pos;
  return ahead.data();
}

chd_error chd_file::read_hunk(uint32_t hunk, uint8_t* dst, uint32_t depth) {
  uint32_t hb = header.hunkbytes;
  if (!compressed) {
    uint64_t at = be(&map[size_t(hunk) * 4], 4) * hb;
    if (!at) {
      std::memset(dst, 0, hb);
      return CHDERR_NONE;
    }
    return read_at(at, dst, hb) ? CHDERR_NONE : CHDERR_READ_ERROR;
  }
  const uint8_t* e = &map[size_t(hunk) * 12];
  uint32_t len = uint32_t(be(e + 1, 3));
  uint64_t off = be(e + 4, 6);
  uint16_t crc = uint16_t(be(e + 10, 2));
  switch (e[0]) {
    case 0: case 1: case 2: case 3: {
      uint32_t codec = header.compression[e[0]];
      if (!codec) return CHDERR_INVALID_DATA;
      const uint8_t* src = bytes_at(off, len);
      if (!src) return CHDERR_READ_ERROR;
      if (!decode(codec, src, len, dst, hb)) return CHDERR_DECOMPRESSION_ERROR;
      break;
    }
    case kUncompressed:
      if (!read_at(off, dst, hb)) return CHDERR_READ_ERROR;
      break;
    case kSelf:
      // A copy of an earlier hunk.
      if (off >= hunk || depth >= kMaxSelfChain) return CHDERR_INVALID_DATA;
      return read_hunk(uint32_t(off), dst, depth + 1);
    default:
      return CHDERR_REQUIRES_PARENT;
  }
  return crc16(dst, hb) == crc ? CHDERR_NONE : CHDERR_DECOMPRESSION_ERROR;
}

chd_error chd_open(const char* filename, int mode, chd_file* parent, chd_file** out) {
  if (!out) return CHDERR_INVALID_PARAMETER;
  *out = nullptr;
  if (!filename || mode != CHD_OPEN_READ || parent) return CHDERR_INVALID_PARAMETER;
  FILE* fp = rt_fopen(filename, "rb");
  if (!fp) return CHDERR_FILE_NOT_FOUND;
  chd_file* chd = new (std::nothrow) chd_file;
  if (!chd) {
    std::fclose(fp);
    return CHDERR_OUT_OF_MEMORY;
  }
  chd->fp = fp;
  chd->size = file_length(fp);
  auto fail = [&](chd_error e) {
    chd_close(chd);
    return e;
  };

  uint8_t h[kHeaderBytes];
  if (!chd->read_at(0, h, sizeof h) || std::memcmp(h, "MComprHD", 8)) return fail(CHDERR_INVALID_FILE);
  chd_header& hd = chd->header;
  hd.length = uint32_t(be(h + 8, 4));
  hd.version = uint32_t(be(h + 12, 4));
  if (hd.version != 5) return fail(CHDERR_UNSUPPORTED_VERSION);
  if (hd.length < kHeaderBytes) return fail(CHDERR_INVALID_FILE);
  for (int i = 0; i < 4; ++i) hd.compression[i] = uint32_t(be(h + 16 + 4 * i, 4));
  hd.logicalbytes = be(h + 32, 8);
  hd.mapoffset = be(h + 40, 8);
  hd.metaoffset = be(h + 48, 8);
  hd.hunkbytes = uint32_t(be(h + 56, 4));
  hd.unitbytes = uint32_t(be(h + 60, 4));
  static const uint8_t zero[20] = {};
  if (std::memcmp(h + 104, zero, 20)) return fail(CHDERR_REQUIRES_PARENT);
  if (!hd.hunkbytes || hd.hunkbytes > kMaxHunkBytes || !hd.unitbytes || hd.unitbytes > hd.hunkbytes)
    return fail(CHDERR_INVALID_DATA);
  uint64_t hunks = (hd.logicalbytes + hd.hunkbytes - 1) / hd.hunkbytes;
  if (hunks > kMaxHunks) return fail(CHDERR_INVALID_DATA);
  hd.totalhunks = uint32_t(hunks);
  hd.unitcount = (hd.logicalbytes + hd.unitbytes - 1) / hd.unitbytes;
  chd->compressed = hd.compression[0] != 0;
  for (uint32_t c : hd.compression) {
    switch (c) {
      case 0: case kZlib: case kLzma: case kZstd: break;
      case kCdZlib: case kCdLzma: case kCdZstd: case kCdFlac:
        if (hd.hunkbytes % kFrameBytes) return fail(CHDERR_INVALID_DATA);
        break;
      default: return fail(CHDERR_UNSUPPORTED_FORMAT);
    }
  }
  if (chd_error e = chd->read_map()) return fail(e);
  uint32_t frames = hd.hunkbytes / kFrameBytes;
  chd->sectors.resize(size_t(frames) * kSectorBytes);
  chd->subcode.resize(size_t(frames) * kSubcodeBytes);
  *out = chd;
  return CHDERR_NONE;
}

const chd_header* chd_get_header(const chd_file* chd) { return chd ? &chd->header : nullptr; }

chd_error chd_get_metadata(chd_file* chd, uint32_t searchtag, uint32_t searchindex, void* output,
                           uint32_t outputlen, uint32_t* resultlen, uint32_t* resulttag,
                           uint8_t* resultflags) {
  if (!chd) return CHDERR_INVALID_PARAMETER;
  uint64_t at = chd->header.metaoffset;
  for (uint32_t n = 0; at && n < kMaxMetadataEntries; ++n) {
    uint8_t m[16];
    if (!chd->read_at(at, m, sizeof m)) return CHDERR_INVALID_DATA;
    uint32_t tag = uint32_t(be(m, 4));
    uint32_t len = uint32_t(be(m + 5, 3));
    uint64_t next = be(m + 8, 8);
    if (tag == searchtag && searchindex-- == 0) {
      uint32_t take = len < outputlen ? len : outputlen;
      if (take && !chd->read_at(at + 16, output, take)) return CHDERR_READ_ERROR;
      if (resultlen) *resultlen = len;
      if (resulttag) *resulttag = tag;
      if (resultflags) *resultflags = m[4];
      return CHDERR_NONE;
    }
    at = next;
  }
  return CHDERR_METADATA_NOT_FOUND;
}

uint16_t chd_crc16(const void* data, size_t n) { return crc16(static_cast<const uint8_t*>(data), n); }

chd_error chd_read(chd_file* chd, uint32_t hunknum, void* buffer) {
  if (!chd || !buffer) return CHDERR_INVALID_PARAMETER;
  if (hunknum >= chd->header.totalhunks) return CHDERR_HUNK_OUT_OF_RANGE;
  return chd->read_hunk(hunknum, static_cast<uint8_t*>(buffer), 0);
}

void chd_close(chd_file* chd) {
  if (!chd) return;
  if (chd->zs_ready) inflateEnd(&chd->zs);
  if (chd->xz_used) lzma_end(&chd->xz);
  if (chd->zstd) ZSTD_freeDCtx(chd->zstd);
  if (chd->flac) FLAC__stream_decoder_delete(chd->flac);
  if (chd->fp) std::fclose(chd->fp);
  delete chd;
}

const char* chd_error_string(chd_error err) {
  static const char* const texts[CHDERR_COUNT] = {
      "no error",
      "out of memory",
      "invalid file",
      "invalid parameter",
      "invalid data",
      "file not found",
      "requires parent",
      "read error",
      "codec error",
      "hunk out of range",
      "decompression error",
      "unsupported CHD version",
      "unsupported format",
      "metadata not found",
  };
  return err >= 0 && err < CHDERR_COUNT ? texts[err] : "unknown error";
}

uint64_t chd_rebuilt_sectors(const chd_file* chd) { return chd ? chd->rebuilt : 0; }
