// Zip archives and raw DEFLATE (RFC 1951), written for texture packs and the
// release archive: only what those need, and nothing trusted from the file.
#include "formats/zip.h"

#include "formats/file_read.h"

#include <algorithm>
#include <zlib.h>
#include <cstring>

namespace {

uint16_t le16(const uint8_t* p) { return uint16_t(p[0] | p[1] << 8); }
uint32_t le32(const uint8_t* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24; }

constexpr uint32_t kEndSig = 0x06054b50, kCentralSig = 0x02014b50, kLocalSig = 0x04034b50;
constexpr size_t kEndSize = 22, kCentralSize = 46, kLocalSize = 30;
constexpr size_t kTailMax = kEndSize + 65535;
// How much of an entry zip_read reads at a time.
constexpr size_t kReadStep = size_t(1) << 20;

// Lists from anything that can read a range of bytes at an offset.
template <class ReadAt>
bool list_archive(uint64_t size, ReadAt&& read_at, std::vector<ZipEntry>& entries,
                  std::vector<std::string>* dropped) {
  if (size < kEndSize) return false;
  size_t tail_len = size_t(size < kTailMax ? size : kTailMax);
  std::vector<uint8_t> tail(tail_len);
  if (!read_at(size - tail_len, tail.data(), tail_len)) return false;
  size_t at = tail_len - kEndSize;
  for (;; --at) {
    if (le32(&tail[at]) == kEndSig) break;
    if (at == 0) return false;
  }
  const uint8_t* end = &tail[at];
  uint16_t count = le16(end + 10);
  uint32_t dir_size = le32(end + 12), dir_offset = le32(end + 16);
  if (uint64_t(dir_offset) + dir_size > size) return false;
  if (dir_size > kZipDirectoryCap) return false;
  std::vector<uint8_t> dir(dir_size);
  if (dir_size && !read_at(dir_offset, dir.data(), dir_size)) return false;
  size_t pos = 0;
  for (uint32_t i = 0; i < count; ++i) {
    if (dir_size - pos < kCentralSize) return false;
    const uint8_t* h = &dir[pos];
    if (le32(h) != kCentralSig) return false;
    uint16_t flags = le16(h + 8), method = le16(h + 10);
    uint32_t csize = le32(h + 20), usize = le32(h + 24);
    size_t name_len = le16(h + 28), extra_len = le16(h + 30), comment_len = le16(h + 32);
    if (dir_size - pos - kCentralSize < name_len) return false;
    std::string name(reinterpret_cast<const char*>(h + kCentralSize), name_len);
    // A folder ends with "/", or says so in its attributes alone (a script
    // that packs an empty folder may write its bare name): the MS-DOS folder
    // bit, or a Unix folder mode from a Unix host.
    uint32_t attributes = le32(h + 38);
    bool folder = !name.empty() && (name.back() == '/' || (attributes & 0x10) ||
                                    (h[5] == 3 && (attributes >> 16 & 0xF000) == 0x4000));
    bool usable = !name.empty() && !folder && !(flags & 1) && (method == 0 || method == 8) &&
                  csize != 0xFFFFFFFFu && usize != 0xFFFFFFFFu && zip_name_is_safe(name);
    if (usable) {
      ZipEntry e;
      e.name = std::move(name);
      e.offset = le32(h + 42);
      e.compressed_size = csize;
      e.uncompressed_size = usize;
      e.method = method;
      e.crc = le32(h + 16);
      entries.push_back(std::move(e));
    } else if (dropped && !name.empty() && !folder) {
      dropped->push_back(std::move(name));
    }
    size_t step = kCentralSize + name_len + extra_len + comment_len;
    pos = dir_size - pos < step ? dir_size : pos + step;
  }
  return true;
}

// ---- raw inflate ----

constexpr int kMaxBits = 15;
constexpr int kFastBits = 9;

// A canonical Huffman code: how many codes of each length, the symbols in code
// order, and a table that decodes the codes of up to kFastBits bits at once.
struct Huffman {
  uint16_t count[kMaxBits + 1];
  uint16_t symbol[288];
  // Entry: symbol << 4 | length for a code of up to kFastBits bits, 0 when the
  // bits start a longer code or no code at all.
  uint16_t fast[1 << kFastBits];
};

constexpr uint16_t kLengthBase[29] = {3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23, 27,
                                      31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
constexpr uint8_t kLengthExtra[29] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                      2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
constexpr uint16_t kDistBase[30] = {1,    2,    3,    4,    5,    7,     9,     13,    17,  25,
                                    33,   49,   65,   97,   129,  193,   257,   385,   513, 769,
                                    1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
constexpr uint8_t kDistExtra[30] = {0, 0, 0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6,
                                    6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};
constexpr uint8_t kLengthOrder[19] = {16, 17, 18, 0, 8, 7, 9, 6, 10, 5, 11, 4, 12, 3, 13, 2, 14, 1, 15};

struct Inflater {
  const uint8_t* in;
  size_t size;
  size_t pos = 0;
  uint64_t bits = 0;
  int nbits = 0;
  bool out_of_input = false;
  std::vector<uint8_t>* out;
  size_t base;   // out's size on entry
  size_t limit;  // most bytes this call may append

  // Builds the code from n code lengths; false for an over-subscribed code.
  // Incomplete codes are kept: their unused codes fail when met.
  static bool build(Huffman& h, const uint8_t* lengths, int n) {
    std::memset(h.count, 0, sizeof h.count);
    for (int i = 0; i < n; ++i) h.count[lengths[i]]++;
    int left = 1;
    for (int len = 1; len <= kMaxBits; ++len) {
      left <<= 1;
      left -= h.count[len];
      if (left < 0) return false;
    }
    uint16_t offs[kMaxBits + 2];
    offs[1] = 0;
    for (int len = 1; len <= kMaxBits; ++len) offs[len + 1] = uint16_t(offs[len] + h.count[len]);
    for (int i = 0; i < n; ++i)
      if (lengths[i]) h.symbol[offs[lengths[i]]++] = uint16_t(i);
    // The fast table: walk the codes in canonical order, write each short one
    // bit-reversed (the stream gives a code's first bit first, in the low bit).
    std::memset(h.fast, 0, sizeof h.fast);
    int code = 0, index = 0;
    for (int len = 1; len <= kFastBits; ++len) {
      for (int k = 0; k < h.count[len]; ++k, ++code, ++index) {
        int rev = 0;
        for (int b = 0; b < len; ++b) rev |= ((code >> b) & 1) << (len - 1 - b);
        uint16_t entry = uint16_t(h.symbol[index] << 4 | len);
        for (int fill = rev; fill < (1 << kFastBits); fill += 1 << len) h.fast[fill] = entry;
      }
      code <<= 1;
    }
    return true;
  }

  bool need(int n) {
    while (nbits < n) {
      if (pos == size) {
        out_of_input = true;
        return false;
      }
      bits |= uint64_t(in[pos++]) << nbits;
      nbits += 8;
    }
    return true;
  }

  // n bits (n <= 16), first bit lowest; -1 when the input ran out.
  int take(int n) {
    if (!need(n)) return -1;
    int v = int(bits & ((1u << n) - 1));
    bits >>= n;
    nbits -= n;
    return v;
  }

  // The next symbol of code h; -1 when the input ran out or the bits name no code.
  int decode(const Huffman& h) {
    while (nbits <= 56 && pos < size) {
      bits |= uint64_t(in[pos++]) << nbits;
      nbits += 8;
    }
    if (nbits >= kFastBits) {
      uint16_t e = h.fast[bits & ((1u << kFastBits) - 1)];
      if (e) {
        bits >>= e & 15;
        nbits -= e & 15;
        return e >> 4;
      }
    }
    // Bit by bit, as canonical codes: the codes of each length follow those
    // of the length before, shifted left by one.
    int code = 0, first = 0, index = 0;
    for (int len = 1; len <= kMaxBits; ++len) {
      int b = take(1);
      if (b < 0) return -1;
      code |= b;
      int count = h.count[len];
      if (code - first < count) return h.symbol[index + (code - first)];
      index += count;
      first += count;
      first <<= 1;
      code <<= 1;
    }
    return -1;
  }

  bool room(size_t n) const { return n <= limit && out->size() - base <= limit - n; }

  bool stored() {
    int drop = nbits & 7;
    bits >>= drop;
    nbits -= drop;
    pos -= size_t(nbits / 8);  // give back the whole bytes read ahead
    bits = 0;
    nbits = 0;
    if (size - pos < 4) {
      out_of_input = true;
      return false;
    }
    uint16_t len = le16(in + pos), nlen = le16(in + pos + 2);
    pos += 4;
    if (uint16_t(~nlen) != len) return false;
    if (size - pos < len) {
      out_of_input = true;
      return false;
    }
    if (!room(len)) return false;
    out->insert(out->end(), in + pos, in + pos + len);
    pos += len;
    return true;
  }

  // The symbols of one Huffman-coded block, up to its end-of-block code.
  bool codes(const Huffman& lit, const Huffman& dist) {
    std::vector<uint8_t>& o = *out;
    for (;;) {
      int sym = decode(lit);
      if (sym < 0) return false;
      if (sym < 256) {
        if (!room(1)) return false;
        o.push_back(uint8_t(sym));
        continue;
      }
      if (sym == 256) return true;
      sym -= 257;
      if (sym >= 29) return false;
      int extra = take(kLengthExtra[sym]);
      if (extra < 0) return false;
      size_t len = size_t(kLengthBase[sym] + extra);
      int d = decode(dist);
      if (d < 0 || d >= 30) return false;
      int dextra = take(kDistExtra[d]);
      if (dextra < 0) return false;
      size_t distance = size_t(kDistBase[d] + dextra);
      if (distance > o.size()) return false;
      if (!room(len)) return false;
      size_t at = o.size();
      o.resize(at + len);
      uint8_t* p = o.data() + at;
      const uint8_t* from = p - distance;
      for (size_t i = 0; i < len; ++i) p[i] = from[i];  // overlapping copies repeat bytes
    }
  }

  bool dynamic() {
    int nlen = take(5), ndist = take(5), ncode = take(4);
    if (nlen < 0 || ndist < 0 || ncode < 0) return false;
    nlen += 257;
    ndist += 1;
    ncode += 4;
    if (nlen > 286 || ndist > 30) return false;
    uint8_t lengths[286 + 30];
    std::memset(lengths, 0, 19);
    for (int i = 0; i < ncode; ++i) {
      int v = take(3);
      if (v < 0) return false;
      lengths[kLengthOrder[i]] = uint8_t(v);
    }
    Huffman lencode;
    if (!build(lencode, lengths, 19)) return false;
    int total = nlen + ndist;
    for (int i = 0; i < total;) {
      int sym = decode(lencode);
      if (sym < 0) return false;
      if (sym < 16) {
        lengths[i++] = uint8_t(sym);
        continue;
      }
      int repeat;
      uint8_t value = 0;
      if (sym == 16) {
        if (i == 0) return false;
        value = lengths[i - 1];
        repeat = take(2);
        if (repeat < 0) return false;
        repeat += 3;
      } else if (sym == 17) {
        repeat = take(3);
        if (repeat < 0) return false;
        repeat += 3;
      } else {
        repeat = take(7);
        if (repeat < 0) return false;
        repeat += 11;
      }
      if (i + repeat > total) return false;
      while (repeat--) lengths[i++] = value;
    }
    if (lengths[256] == 0) return false;
    Huffman lit, dist;
    if (!build(lit, lengths, nlen)) return false;
    if (!build(dist, lengths + nlen, ndist)) return false;
    return codes(lit, dist);
  }

  bool run() {
    for (;;) {
      int last = take(1);
      int type = take(2);
      if (last < 0 || type < 0) return false;
      bool ok;
      if (type == 0) {
        ok = stored();
      } else if (type == 1) {
        ok = codes(fixed().lit, fixed().dist);
      } else if (type == 2) {
        ok = dynamic();
      } else {
        return false;
      }
      if (!ok || out_of_input) return false;
      if (last) return true;
    }
  }

  struct Fixed {
    Huffman lit, dist;
  };
  // Built once, on first use; a function-local static is safe when the loader
  // thread and the main thread inflate at the same time.
  static const Fixed& fixed() {
    static const Fixed f = [] {
      Fixed t;
      uint8_t lengths[288];
      for (int i = 0; i < 144; ++i) lengths[i] = 8;
      for (int i = 144; i < 256; ++i) lengths[i] = 9;
      for (int i = 256; i < 280; ++i) lengths[i] = 7;
      for (int i = 280; i < 288; ++i) lengths[i] = 8;
      build(t.lit, lengths, 288);
      for (int i = 0; i < 30; ++i) lengths[i] = 5;
      build(t.dist, lengths, 30);
      return t;
    }();
    return f;
  }
};

}  // namespace

bool zip_name_is_safe(const std::string& name) {
  if (name.empty() || name[0] == '/' || name[0] == '\\') return false;
  if (name.find(':') != std::string::npos) return false;
  size_t start = 0;
  for (;;) {
    size_t sep = name.find_first_of("/\\", start);
    size_t end = sep == std::string::npos ? name.size() : sep;
    if (end - start == 2 && name.compare(start, 2, "..") == 0) return false;
    if (sep == std::string::npos) return true;
    start = sep + 1;
  }
}

bool zip_list_buffer(const uint8_t* data, size_t size, std::vector<ZipEntry>& entries,
                     std::vector<std::string>* dropped) {
  auto read_at = [&](uint64_t off, uint8_t* buf, size_t n) {
    if (off > size || size - off < n) return false;
    std::memcpy(buf, data + off, n);
    return true;
  };
  return list_archive(size, read_at, entries, dropped);
}

bool zip_list(const std::string& path, std::vector<ZipEntry>& entries, std::vector<std::string>* dropped) {
  PackFile* f = file_open_read(path);
  if (!f) return false;
  uint64_t size = 0;
  bool ok = file_size(f, size);
  if (ok) {
    auto read_at = [&](uint64_t off, uint8_t* buf, size_t n) { return file_read_at(f, off, buf, n); };
    ok = list_archive(size, read_at, entries, dropped);
  }
  file_close(f);
  return ok;
}

bool zip_read(const std::string& path, const ZipEntry& entry, std::vector<uint8_t>& out) {
  if (entry.compressed_size > kZipEntryCap || entry.uncompressed_size > kZipEntryCap) return false;
  PackFile* f = file_open_read(path);
  if (!f) return false;
  uint8_t h[kLocalSize];
  std::vector<uint8_t> data;
  bool ok = file_read_at(f, entry.offset, h, kLocalSize) && le32(h) == kLocalSig;
  if (ok) {
    // The stated size is only a claim: the buffer grows a step at a time as
    // the bytes really arrive, so a doctored entry costs no more memory than
    // the file holds.
    uint64_t start = uint64_t(entry.offset) + kLocalSize + le16(h + 26) + le16(h + 28);
    uint64_t file_bytes = 0;
    ok = entry.compressed_size == 0 ||
         (file_size(f, file_bytes) && start <= file_bytes && entry.compressed_size <= file_bytes - start);
    for (size_t done = 0; ok && done < entry.compressed_size;) {
      size_t n = std::min<size_t>(kReadStep, entry.compressed_size - done);
      data.resize(done + n);
      ok = file_read_at(f, start + done, data.data() + done, n);
      done += n;
    }
  }
  file_close(f);
  if (!ok) return false;
  out.clear();
  if (entry.method == 0) {
    out = std::move(data);
    return entry.compressed_size == entry.uncompressed_size;
  }
  // DEFLATE gives at most 1,032 bytes for each byte it reads.
  out.reserve(std::min<uint64_t>(entry.uncompressed_size, uint64_t(data.size()) * 1032 + 64));
  return inflate_raw(data.data(), data.size(), out, entry.uncompressed_size) &&
         out.size() == entry.uncompressed_size;
}

bool zip_crc_matches(const ZipEntry& entry, const std::vector<uint8_t>& bytes) {
  uLong crc = crc32(0, nullptr, 0);
  for (size_t at = 0; at < bytes.size(); at += 1u << 30)
    crc = crc32(crc, bytes.data() + at, uInt(bytes.size() - at < (1u << 30) ? bytes.size() - at : 1u << 30));
  return uint32_t(crc) == entry.crc;
}

bool inflate_raw(const uint8_t* data, size_t size, std::vector<uint8_t>& out, size_t limit) {
  Inflater z;
  z.in = data;
  z.size = size;
  z.out = &out;
  z.base = out.size();
  z.limit = limit;
  return z.run();
}
