/*
 * Makes test discs and packed programs byte by byte: raw sectors with header, EDC and parity, an
 * ISO 9660 file tree, compressed CHD images and executables with a KVLZ stream. In a sector the
 * user data goes in first, then the EDC, then the parity, because each later code covers the
 * earlier bytes. The CHD builder takes finished raw tracks and uses the same parity code to find
 * sectors it can shorten. Pseudo-random content comes from seeded generators, so equal arguments
 * give equal bytes. The lookup tables are filled at program start, so static initialisers of other
 * files must not build sectors.
 */
#include "tests/kit/disc_fixture.h"
#include "runtime/utf8_file.h"

#ifdef _WIN32
#define FLAC__NO_DLL
#define LZMA_API_STATIC
#endif
#include <FLAC/stream_encoder.h>
#include <lzma.h>
#include <zlib.h>
#include <zstd.h>

#include <cstdio>
#include <cstring>
#include <random>

namespace fixture {

namespace {

// GF(2^8) over x^8 + x^4 + x^3 + x^2 + 1, generator 2.
struct Gf {
  // exp repeats after 255 entries so that div can add 255 and index without a modulo: the largest
  // index is 254 + 255 = 509. Zero has no logarithm, so a divisor must not be 0.
  uint8_t exp[512], log[256];
  Gf() {
    uint32_t x = 1;
    for (int i = 0; i < 255; ++i) {
      exp[i] = exp[i + 255] = uint8_t(x);
      log[x] = uint8_t(i);
      x <<= 1;
      if (x & 0x100) x ^= 0x11D;
    }
  }
  uint8_t div(uint8_t a, uint8_t b) const { return a ? exp[log[a] + 255 - log[b]] : 0; }
};
const Gf gf;

// x * a in GF(2^8).
uint8_t times_a(uint8_t x) { return uint8_t(x << 1 ^ (x & 0x80 ? 0x1D : 0)); }

// Two parity bytes that make sum(c) = 0 and sum(c_i * a^(n-1-i)) = 0 for
// the code word of the k bytes at data[0], data[stride], ... followed by
// them. The weighted sum is Horner's: a^2 * sum(d_i * a^(k-1-i)).
void rs_parity(const uint8_t* data, size_t stride, int k, uint8_t& p0, uint8_t& p1) {
  uint8_t a = 0, h = 0;
  for (int i = 0; i < k; ++i, data += stride) {
    a ^= *data;
    h = uint8_t(times_a(h) ^ *data);
  }
  // Two more steps make room for the two parity bytes. Adding the equations below cancels p1 and
  // leaves p0 * 3 = a ^ b. A lone data byte 1 gives a = 1, b = 4, p0 = 5 / 3 = 3 and p1 = 2, and 1
  // ^ 3 ^ 2 = 0.
  const uint8_t b = times_a(times_a(h));
  // p0 * a^1 + p1 = b and p0 + p1 = a.
  p0 = gf.div(uint8_t(a ^ b), uint8_t(2 ^ 1));
  p1 = uint8_t(a ^ p0);
}

// P goes first because the Q diagonals run over it: 1,118 words from byte 12 reach 0x8C8, where Q
// itself starts. The low and high bytes of the words (h = 0 and 1) form separate code words.
void parity(uint8_t* s) {
  uint8_t* base = s + 12;  // header onward, as 16-bit words
  // P: 43 columns of 24 words, a column's words 43 apart.
  for (int c = 0; c < 43; ++c)
    for (int h = 0; h < 2; ++h) rs_parity(base + 2 * c + h, 2 * 43, 24, s[0x81C + 2 * c + h], s[0x81C + 86 + 2 * c + h]);
  // Q: 26 diagonals of 43 words, 44 apart round the 1,118 words.
  uint8_t d[43];
  for (int dgl = 0; dgl < 26; ++dgl)
    for (int h = 0; h < 2; ++h) {
      // Gathered into d because the wrap breaks a fixed stride: diagonal 1 at step 25 is word 43 +
      // 1,100 = 1,143, which becomes word 25.
      for (int k = 0; k < 43; ++k) d[k] = base[2 * ((43 * dgl + 44 * k) % 1118) + h];
      rs_parity(d, 1, 43, s[0x8C8 + 2 * dgl + h], s[0x8C8 + 52 + 2 * dgl + h]);
    }
}

// The sector's CRC (reflected, polynomial 0xD8018001), a byte at a time.
struct EdcTable {
  // of[i] is the CRC of the single byte i: 128 shifts down to 1 in seven steps and the eighth
  // leaves the polynomial itself.
  uint32_t of[256];
  EdcTable() {
    for (uint32_t i = 0; i < 256; ++i) {
      uint32_t crc = i;
      for (int k = 0; k < 8; ++k) crc = (crc & 1) ? (crc >> 1) ^ 0xD8018001u : crc >> 1;
      of[i] = crc;
    }
  }
};
const EdcTable edc_table;

uint32_t edc(const uint8_t* p, size_t n) {
  uint32_t crc = 0;
  for (size_t i = 0; i < n; ++i) crc = crc >> 8 ^ edc_table.of[(crc ^ p[i]) & 0xFF];
  return crc;
}

uint8_t bcd(uint32_t v) { return uint8_t((v / 10) << 4 | (v % 10)); }

void header(uint8_t* s, uint32_t lba, uint8_t mode) {
  static const uint8_t sync[12] = {0, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0};
  std::memcpy(s, sync, 12);
  uint32_t a = lba + 150;
  s[12] = bcd(a / 4500);
  s[13] = bcd(a / 75 % 60);
  s[14] = bcd(a % 75);
  s[15] = mode;
}

void put32le(uint8_t* p, uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = uint8_t(v >> (8 * i));
}
void put32be(uint8_t* p, uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = uint8_t(v >> (24 - 8 * i));
}
void both32(uint8_t* p, uint32_t v) {
  put32le(p, v);
  put32be(p + 4, v);
}
void putbe(Bytes& b, size_t at, uint64_t v, int n) {
  for (int i = 0; i < n; ++i) b[at + i] = uint8_t(v >> (8 * (n - 1 - i)));
}

// The raw Mode 2 Form 1 sector at `s` (zero but for its user data at +24)
// made whole: sync, header, subheader, EDC and parity.
void form1_around(uint8_t* s, uint32_t lba) {
  header(s, lba, 2);
  s[18] = s[22] = 0x08;  // submode: data
  // Covers the 8 subheader bytes and the 2,048 of user data, not the header. It has to precede
  // parity(), whose P columns take it in.
  put32le(&s[0x818], edc(&s[16], 0x818 - 16));
  // Form 1 parity treats the header as zeros.
  uint8_t keep[4];
  std::memcpy(keep, &s[12], 4);
  std::memset(&s[12], 0, 4);
  parity(s);
  std::memcpy(&s[12], keep, 4);
}

}  // namespace

Bytes mode2_form1_sector(uint32_t lba, const uint8_t* data, size_t n) {
  Bytes s(kRaw, 0);
  std::memcpy(&s[24], data, n < kUser ? n : kUser);
  form1_around(s.data(), lba);
  return s;
}

Bytes mode1_sector(uint32_t lba, const uint8_t* data, size_t n) {
  Bytes s(kRaw, 0);
  header(s.data(), lba, 1);
  std::memcpy(&s[16], data, n < kUser ? n : kUser);
  // Unlike Mode 2, this EDC starts at the sync pattern and the parity counts the real header, so
  // the header has to be in place first.
  put32le(&s[0x810], edc(s.data(), 0x810));
  parity(s.data());
  return s;
}

// parity() writes from 0x81C on and nowhere else, so the comparison can fail on parity bytes
// alone; the EDC is not checked against the data.
bool mode1_parity_ok(const uint8_t* sector) {
  Bytes s(sector, sector + kRaw);
  parity(s.data());
  return std::memcmp(s.data(), sector, kRaw) == 0;
}

// Follows the mode byte: mode 2 is recomputed with a zero header, which is then restored for the
// comparison, as form1_around does.
bool parity_ok(const uint8_t* sector) {
  if (sector[15] != 2) return mode1_parity_ok(sector);
  Bytes s(sector, sector + kRaw);
  std::memset(&s[12], 0, 4);
  parity(s.data());
  std::memcpy(&s[12], sector + 12, 4);
  return std::memcmp(s.data(), sector, kRaw) == 0;
}

// Works in passes, since a record holds the position and size of what it names: gather the tree,
// lay out the directories, place the files, fill in the records, and then write.
Bytes iso_image(const std::vector<IsoFile>& files, const IsoOptions& opt) {
  // The directories named by the files' paths, the root first, then each
  // in the order its first file names it; a directory's records are ".",
  // "..", its subdirectories, then its files, as the paths give them.
  struct Rec {
    std::string name;
    uint32_t sector = 0, size = 0;
    int dir = -1;   // the directory a record names, or -1 for a file
    int file = -1;  // the file it names
  };
  struct Dir {
    std::string path;
    int parent;
    std::vector<Rec> recs;
    std::vector<uint32_t> offsets;
    uint32_t sector = 0, size = 0;
  };
  std::vector<Dir> dirs = {{"", 0, {}, {}, 0, 0}};
  auto dir_of = [&dirs](const std::string& path) {
    int at = 0;
    size_t from = 0;
    for (size_t slash; (slash = path.find('/', from)) != std::string::npos; from = slash + 1) {
      // The key is the whole path so far, so equal names under different parents stay apart.
      // "A/B/C" makes "A" and "A/B" and returns the leaf "C".
      std::string sub = path.substr(0, slash);
      int found = -1;
      for (size_t d = 0; d < dirs.size(); ++d)
        if (dirs[d].path == sub) found = int(d);
      if (found < 0) {
        found = int(dirs.size());
        // Directories are held by index, not by reference, because this may move the vector's
        // contents.
        dirs.push_back({sub, at, {}, {}, 0, 0});
        dirs[size_t(at)].recs.push_back({path.substr(from, slash - from), 0, 0, found, -1});
      }
      at = found;
    }
    return std::make_pair(at, path.substr(from));
  };
  for (size_t i = 0; i < files.size(); ++i) {
    auto [d, leaf] = dir_of(files[i].name);
    dirs[size_t(d)].recs.push_back({leaf, 0, uint32_t(files[i].data.size()), -1, int(i)});
  }
  // Rounds 33 bytes plus the name up to even: a 1-byte name takes 34, an 8-byte name 42.
  auto rec_len = [](const std::string& name) { return uint32_t((33 + name.size() + 1) & ~1u); };
  // Lay each directory's records out to learn its size; the options shape the root.
  uint32_t next = 18;
  for (size_t d = 0; d < dirs.size(); ++d) {
    Dir& dir = dirs[d];
    dir.recs.insert(dir.recs.begin(), {{std::string(1, '\0'), 0, 0, int(d), -1},
                                       {std::string(1, '\1'), 0, 0, dir.parent, -1}});
    uint32_t off = 0;
    for (size_t i = 0; i < dir.recs.size(); ++i) {
      uint32_t len = rec_len(dir.recs[i].name);
      uint32_t room = kUser - off % kUser;
      // A record may not cross a sector end: at offset 2,030 a 40-byte record finds 18 bytes left
      // and moves to 2,048. break_after 0 forces such a move before record 3, the one after the
      // root's first entry.
      if (len > room || (d == 0 && opt.break_after >= 0 && i == size_t(opt.break_after) + 3)) off += room;
      dir.offsets.push_back(off);
      off += len;
    }
    dir.size = d == 0 && opt.root_size ? opt.root_size : (off + kUser - 1) / kUser * kUser;
    dir.sector = next;
    next += (dir.size + kUser - 1) / kUser;
  }
  std::vector<uint32_t> file_sector(files.size());
  for (size_t i = 0; i < files.size(); ++i) {
    file_sector[i] = next;
    next += uint32_t((files[i].data.size() + kUser - 1) / kUser);
    // An empty file still takes a sector, so no two files share a start.
    if (files[i].data.empty()) ++next;
  }
  // Runs once the positions are known, as a directory's records point to subdirectories and files
  // placed after it.
  for (Dir& dir : dirs)
    for (Rec& r : dir.recs) {
      if (r.dir >= 0) {
        r.sector = dirs[size_t(r.dir)].sector;
        r.size = dirs[size_t(r.dir)].size;
      } else {
        r.sector = file_sector[size_t(r.file)];
      }
    }
  uint32_t total = next > opt.sectors ? next : opt.sectors;

  // Each sector's user data written in place, the sectors made whole last.
  Bytes raw(size_t(total) * kRaw, 0);
  auto user = [&raw](uint32_t s) { return &raw[size_t(s) * kRaw + 24]; };
  // Sector 16 is the primary volume descriptor, with the root's record at byte 156, and 17 the
  // terminator; the directories start at 18.
  uint8_t* pvd = user(16);
  pvd[0] = 1;
  std::memcpy(&pvd[1], "CD001", 5);
  pvd[6] = 1;
  both32(&pvd[80], total);
  uint8_t* term = user(17);
  term[0] = 255;
  std::memcpy(&term[1], "CD001", 5);
  term[6] = 1;
  auto write_rec = [](uint8_t* p, const Rec& r, uint32_t len) {
    p[0] = uint8_t(len);
    both32(p + 2, r.sector);
    both32(p + 10, r.size);
    p[25] = r.dir >= 0 ? 2 : 0;
    p[32] = uint8_t(r.name.size());
    std::memcpy(p + 33, r.name.data(), r.name.size());
  };
  write_rec(&pvd[156], dirs[0].recs[0], 34);
  for (const Dir& d : dirs) {
    uint32_t sectors = (d.size + kUser - 1) / kUser;
    Bytes bytes(size_t(sectors) * kUser, 0);
    for (size_t i = 0; i < d.recs.size(); ++i)
      if (d.offsets[i] + rec_len(d.recs[i].name) <= bytes.size())
        write_rec(&bytes[d.offsets[i]], d.recs[i], rec_len(d.recs[i].name));
    for (uint32_t s = 0; s < sectors; ++s)
      std::memcpy(user(d.sector + s), &bytes[s * kUser], kUser);
  }
  for (size_t i = 0; i < files.size(); ++i) {
    const Bytes& d = files[i].data;
    for (size_t o = 0; o < d.size(); o += kUser)
      std::memcpy(user(file_sector[i] + uint32_t(o / kUser)), &d[o], d.size() - o < kUser ? d.size() - o : kUser);
  }
  // Comes last, since the EDC and parity depend on the finished user data; padding sectors up to
  // opt.sectors get them too.
  for (uint32_t s = 0; s < total; ++s) form1_around(&raw[size_t(s) * kRaw], s);
  return raw;
}

Bytes audio_track(uint32_t sectors, uint32_t seed) {
  Bytes b(size_t(sectors) * kRaw);
  std::mt19937 rng(seed);
  int16_t l = 0, r = 0;
  for (size_t i = 0; i + 3 < b.size(); i += 4) {
    // Each side is a random walk with steps of -100 to 100; the cast wraps at the 16-bit limits
    // instead of clamping.
    l = int16_t(l + int(rng() % 201) - 100);
    r = int16_t(r + int(rng() % 201) - 100);
    b[i] = uint8_t(l);
    b[i + 1] = uint8_t(uint16_t(l) >> 8);
    b[i + 2] = uint8_t(r);
    b[i + 3] = uint8_t(uint16_t(r) >> 8);
  }
  return b;
}

Bytes mode1_track(uint32_t first_lba, uint32_t sectors, uint32_t seed) {
  Bytes raw;
  std::mt19937 rng(seed);
  Bytes user(kUser);
  for (uint32_t s = 0; s < sectors; ++s) {
    for (size_t i = 0; i < kUser; ++i) user[i] = uint8_t(i % 7 == 0 ? rng() : s);
    Bytes sec = mode1_sector(first_lba + s, user.data(), kUser);
    raw.insert(raw.end(), sec.begin(), sec.end());
  }
  return raw;
}

// Packs from the last byte down, the order in which the output is written, so a match copies from
// higher addresses: offset 0 is the byte just above, which also codes a run.
Packed kvlz_pack(const Bytes& p, bool literals_only) {
  // Items from the top of the payload down, greedy, with the balance of
  // bytes written over bytes read after each item.
  struct Item {
    bool match;
    uint32_t len;  // bytes written
    uint32_t off;
  };
  std::vector<Item> items;
  std::vector<int64_t> bal;  // balance after each item, flag bytes included
  const size_t n = p.size();
  // head holds the latest position for a hash and chain the one before it, which lies higher.
  // Offsets therefore grow along a chain, and the search can stop at the first beyond 0x7FFF.
  std::vector<int64_t> head(1 << 16, -1), chain(n, -1);
  auto key = [&](size_t i) { return (p[i] << 8 ^ p[i - 1] << 4 ^ p[i - 2]) & 0xFFFF; };
  int64_t written = 0, read = 0;
  size_t pos = n;  // bytes [0, pos) are still to be written; the next is pos - 1
  auto insert = [&](size_t q) {
    if (q >= 2) {
      uint32_t k = key(q);
      chain[q] = head[k];
      head[k] = int64_t(q);
    }
  };
  while (pos > 0) {
    if (items.size() % 8 == 0) ++read;  // flag byte
    size_t cur = pos - 1;
    uint32_t best = 0, best_off = 0;
    if (!literals_only && cur >= 2) {
      int64_t cand = head[key(cur)];
      for (int tries = 0; cand >= 0 && tries < 16; ++tries, cand = chain[size_t(cand)]) {
        size_t q = size_t(cand);
        uint32_t off = uint32_t(q - cur - 1);
        if (off > 0x7FFF) break;
        uint32_t l = 0;
        while (l < 258 && l <= cur && p[q - l] == p[cur - l]) ++l;
        if (l > best) {
          best = l;
          best_off = off;
        }
      }
    }
    Item it;
    // A match costs 2 or 3 bytes, so one shorter than 3 cannot gain over literals. The stored
    // length - 3 fits a byte up to 258, the limit of the search.
    if (best >= 3) {
      it = {true, best, best_off};
      read += best_off < 0x80 ? 2 : 3;
    } else {
      it = {false, 1, 0};
      read += 1;
    }
    for (uint32_t i = 0; i < it.len; ++i) insert(cur - i);
    written += it.len;
    pos -= it.len;
    items.push_back(it);
    bal.push_back(written - read);
  }
  // Stop the stream where the balance first peaks: the rest stays in place.
  size_t cut = 0;
  // No balance before the peak is higher, so unpacking in place does not write over unread input.
  // Literals alone stay below zero because of the flag bytes: the stream is then empty and the
  // whole payload is the raw prefix.
  int64_t peak = 0;
  for (size_t i = 0; i < bal.size(); ++i)
    if (bal[i] > peak) {
      peak = bal[i];
      cut = i + 1;
    }
  Packed out;
  uint32_t produced = 0;
  for (size_t g = 0; g < cut; g += 8) {
    uint8_t flags = 0;
    Bytes body;
    for (size_t i = g; i < cut && i < g + 8; ++i) {
      const Item& it = items[i];
      size_t cur = n - 1 - produced;
      if (it.match) {
        flags |= uint8_t(1u << (i - g));
        body.push_back(uint8_t(it.len - 3));
        // Offsets from 0x80 take two bytes, marked by the top bit: 0x123 is stored as 81 23 in
        // hex.
        if (it.off < 0x80) {
          body.push_back(uint8_t(it.off));
        } else {
          body.push_back(uint8_t(0x80 | it.off >> 8));
          body.push_back(uint8_t(it.off));
        }
      } else {
        body.push_back(p[cur]);
      }
      produced += it.len;
    }
    out.stream.push_back(flags);
    out.stream.insert(out.stream.end(), body.begin(), body.end());
  }
  out.raw_prefix = uint32_t(n - produced);
  return out;
}

PackedExe packed_exe(const Bytes& payload, uint32_t dest, uint32_t entry, uint32_t gp,
                     bool literals_only) {
  Packed pk = kvlz_pack(payload, literals_only);
  uint32_t n = uint32_t(payload.size());
  // Text: the output area (raw prefix, then the stream above it), then the
  // stub and the block.
  uint32_t area = (n + 3) & ~3u;
  Bytes text(area + 64, 0);
  std::memcpy(text.data(), payload.data(), pk.raw_prefix);
  uint32_t m = uint32_t(pk.stream.size());
  // Stored reversed, because the input is read downwards from prefix + m - 1. It fits below the
  // output's end, as a non-empty stream is shorter than what it produces.
  for (uint32_t i = 0; i < m; ++i) text[pk.raw_prefix + m - 1 - i] = pk.stream[i];
  uint32_t stub = dest + area, block = stub + 16;
  uint8_t* s = &text[area];
  // The two words carry the block's address in halves: a block at 0x80010110 gives 0x8001 and
  // 0x0110.
  put32le(s, 0x3C040000 | block >> 16);
  put32le(s + 4, 0x34840000 | (block & 0xFFFF));
  uint8_t* b = &text[area + 16];
  std::memcpy(b, "KVLZ", 4);
  put32le(b + 4, dest + n - 1);
  put32le(b + 8, n);
  // With nothing to unpack the input starts at the output's top.
  put32le(b + 12, m ? dest + pk.raw_prefix + m - 1 : dest + n - 1);
  put32le(b + 24, entry);
  PackedExe exe;
  exe.file = plain_exe(text, dest, stub, gp);
  exe.text = dest;
  exe.stub = stub;
  return exe;
}

Bytes plain_exe(const Bytes& text, uint32_t text_addr, uint32_t pc, uint32_t gp, uint32_t bss,
                uint32_t bss_size) {
  Bytes f(2048 + text.size(), 0);
  std::memcpy(f.data(), "KV-X EXE", 8);
  put32le(&f[16], pc);
  put32le(&f[20], gp);
  put32le(&f[24], text_addr);
  put32le(&f[28], uint32_t(text.size()));
  put32le(&f[40], bss);
  put32le(&f[44], bss_size);
  std::memcpy(&f[2048], text.data(), text.size());
  return f;
}

Bytes structured_payload(size_t n, uint32_t seed) {
  std::mt19937 rng(seed);
  Bytes b;
  b.reserve(n);
  while (b.size() < n) {
    uint32_t kind = rng() % 4;
    size_t len = 1 + rng() % 300;
    if (kind == 0 || b.size() < 300) {
      for (size_t i = 0; i < len; ++i) b.push_back(uint8_t(rng()));
    } else if (kind == 1) {
      uint8_t v = uint8_t(rng());
      b.insert(b.end(), len, v);
    } else {
      // Reaches back up to 0x9000 bytes, beyond the packer's 0x8000, so a repeat can lie out of
      // its range.
      size_t back = 1 + rng() % (b.size() < 0x9000 ? b.size() : 0x9000);
      size_t from = b.size() - back;
      // Copied byte by byte, because the source may run into the copy: back = 1 repeats the last
      // byte.
      for (size_t i = 0; i < len; ++i) b.push_back(b[from + i]);
    }
  }
  b.resize(n);
  return b;
}

void write_file(const std::string& path, const Bytes& data) {
  FILE* f = rt_fopen(path, "wb");
  if (!f) return;
  if (!data.empty()) std::fwrite(data.data(), 1, data.size(), f);
  std::fclose(f);
}

// A file that cannot be opened gives the same empty result as an empty one.
Bytes slurp(const std::string& path) {
  Bytes b;
  FILE* f = rt_fopen(path, "rb");
  if (!f) return b;
  uint8_t buf[65536];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) b.insert(b.end(), buf, buf + n);
  std::fclose(f);
  return b;
}

namespace {

uint16_t crc16(const uint8_t* p, size_t n) {
  uint16_t crc = 0xFFFF;
  for (size_t i = 0; i < n; ++i) {
    crc ^= uint16_t(p[i] << 8);
    for (int k = 0; k < 8; ++k) crc = (crc & 0x8000) ? uint16_t(crc << 1 ^ 0x1021) : uint16_t(crc << 1);
  }
  return crc;
}

// Writes the highest bit first: 5 and then 0 in 4 bits each give 0x50. Unused bits of the last
// byte stay 0.
struct BitWriter {
  Bytes out;
  int used = 0;
  void put(uint64_t v, int bits) {
    for (int i = bits - 1; i >= 0; --i) {
      if (used % 8 == 0) out.push_back(0);
      if ((v >> i) & 1) out.back() |= uint8_t(0x80 >> (used % 8));
      ++used;
    }
  }
};

}  // namespace

Bytes zstd(const uint8_t* p, size_t n) {
  Bytes out(ZSTD_compressBound(n));
  out.resize(ZSTD_compress(out.data(), out.size(), p, n, 3));
  return out;
}

Bytes deflate_raw(const uint8_t* p, size_t n, int level) {
  z_stream z{};
  // Negative window bits leave out the zlib header and checksum. The buffer has deflateBound's
  // size, so one Z_FINISH call is enough.
  deflateInit2(&z, level, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
  Bytes out(deflateBound(&z, uLong(n)));
  z.next_in = const_cast<uint8_t*>(p);
  z.avail_in = uInt(n);
  z.next_out = out.data();
  z.avail_out = uInt(out.size());
  deflate(&z, Z_FINISH);
  out.resize(z.total_out);
  deflateEnd(&z);
  return out;
}

lzma_options_lzma lzma_raw_options() {
  lzma_options_lzma o{};
  lzma_lzma_preset(&o, 6);
  // A raw LZMA stream does not carry its settings, so a reader must be given a dictionary size
  // that matches.
  o.dict_size = 1 << 14;
  return o;
}

Bytes lzma_raw(const uint8_t* p, size_t n) {
  lzma_options_lzma o = lzma_raw_options();
  lzma_filter f[2] = {{LZMA_FILTER_LZMA1, &o}, {LZMA_VLI_UNKNOWN, nullptr}};
  Bytes out(n + n / 2 + 1024);
  size_t pos = 0;
  lzma_raw_buffer_encode(f, nullptr, p, n, out.data(), &pos, out.size());
  out.resize(pos);
  return out;
}

namespace {

FLAC__StreamEncoderWriteStatus keep_frames(const FLAC__StreamEncoder*, const FLAC__byte b[],
                                           size_t n, uint32_t samples, uint32_t, void* user) {
  // Only the frames: the stream header and metadata stay out, as in a CHD.
  if (samples) static_cast<Bytes*>(user)->insert(static_cast<Bytes*>(user)->end(), b, b + n);
  return FLAC__STREAM_ENCODER_WRITE_STATUS_OK;
}

// FLAC frames of 16-bit stereo samples read big-endian from the bytes.
Bytes flac_frames(const uint8_t* p, size_t n) {
  // Halved until it is at most 2,048: a CHD hunk's 18,816 sector bytes are 4,704 stereo samples,
  // which become 2,352 and then 1,176.
  uint32_t block = uint32_t(n / 4);
  while (block > 2048) block /= 2;
  FLAC__StreamEncoder* e = FLAC__stream_encoder_new();
  FLAC__stream_encoder_set_channels(e, 2);
  FLAC__stream_encoder_set_bits_per_sample(e, 16);
  FLAC__stream_encoder_set_sample_rate(e, 44100);
  FLAC__stream_encoder_set_blocksize(e, block);
  Bytes out;
  FLAC__stream_encoder_init_stream(e, keep_frames, nullptr, nullptr, nullptr, &out);
  std::vector<FLAC__int32> s(n / 2);
  for (size_t i = 0; i < s.size(); ++i) s[i] = int16_t(uint16_t(p[2 * i] << 8 | p[2 * i + 1]));
  FLAC__stream_encoder_process_interleaved(e, s.data(), uint32_t(s.size() / 2));
  FLAC__stream_encoder_finish(e);
  FLAC__stream_encoder_delete(e);
  return out;
}

}  // namespace

Bytes chd_image(const std::vector<ChdTrack>& tracks, ChdCodec codec,
                const std::vector<HunkKind>& kinds_in) {
  // A frame is the 2,352-byte raw sector and 96 bytes of subcode, left zero here.
  constexpr uint32_t kFrame = 2448, kFrames = 8, kHunk = kFrame * kFrames;
  // Frames: each track's sectors, audio byte-swapped, padded to a multiple of 4.
  Bytes frames;
  std::vector<std::string> meta;
  for (size_t t = 0; t < tracks.size(); ++t) {
    uint32_t count = uint32_t(tracks[t].raw.size() / kRaw);
    for (uint32_t s = 0; s < count; ++s) {
      Bytes f(kFrame, 0);
      std::memcpy(f.data(), &tracks[t].raw[size_t(s) * kRaw], kRaw);
      if (tracks[t].audio)
        for (uint32_t i = 0; i < kRaw; i += 2) std::swap(f[i], f[i + 1]);
      frames.insert(frames.end(), f.begin(), f.end());
    }
    // Five sectors take eight frames, while FRAMES in the metadata still says five.
    uint32_t padded = (count + 3) / 4 * 4;
    frames.resize(frames.size() + size_t(padded - count) * kFrame, 0);
    char text[256];
    std::snprintf(text, sizeof text,
                  "TRACK:%d TYPE:%s SUBTYPE:NONE FRAMES:%u PREGAP:0 PGTYPE:MODE1 PGSUB:RW POSTGAP:0",
                  int(t + 1), tracks[t].audio ? "AUDIO" : "MODE2_RAW", count);
    meta.push_back(text);
  }
  uint32_t hunks = uint32_t((frames.size() + kHunk - 1) / kHunk);
  frames.resize(size_t(hunks) * kHunk, 0);
  std::vector<HunkKind> kinds = kinds_in.empty() ? std::vector<HunkKind>{HunkKind::codec} : kinds_in;

  Bytes file(124, 0);
  std::memcpy(file.data(), "MComprHD", 8);
  putbe(file, 8, 124, 4);
  putbe(file, 12, 5, 4);
  static const char* const tags[] = {"cdzs", "cdzl", "cdlz", "cdfl"};
  const char* tag = tags[int(codec)];
  putbe(file, 16, uint32_t(uint8_t(tag[0])) << 24 | uint32_t(uint8_t(tag[1])) << 16 |
                      uint32_t(uint8_t(tag[2])) << 8 | uint8_t(tag[3]), 4);
  putbe(file, 32, uint64_t(hunks) * kHunk, 8);
  putbe(file, 56, kHunk, 4);
  putbe(file, 60, kFrame, 4);

  // Metadata chain.
  putbe(file, 48, file.size(), 8);
  for (size_t i = 0; i < meta.size(); ++i) {
    size_t at = file.size();
    Bytes e(16 + meta[i].size() + 1, 0);
    std::memcpy(e.data(), "CHT2", 4);
    e[4] = 1;
    putbe(e, 5, meta[i].size() + 1, 3);
    putbe(e, 8, i + 1 < meta.size() ? at + e.size() : 0, 8);
    std::memcpy(&e[16], meta[i].data(), meta[i].size());
    file.insert(file.end(), e.begin(), e.end());
  }

  // Hunks.
  struct Entry {
    // The types are 0 for the codec, 4 for uncompressed and 5 for a self reference, where off is a
    // hunk number, not a file offset.
    uint8_t type;
    uint32_t len;
    uint64_t off;
    uint16_t crc;
  };
  std::vector<Entry> map;
  uint64_t first_offset = file.size();
  for (uint32_t h = 0; h < hunks; ++h) {
    const uint8_t* hunk = &frames[size_t(h) * kHunk];
    HunkKind kind = kinds[h % kinds.size()];
    uint16_t crc = crc16(hunk, kHunk);
    if (kind == HunkKind::self) {
      // Finds the earliest equal hunk, which is thus never a reference itself. With none, the hunk
      // goes on to the codec.
      uint32_t same = 0;
      while (same < h && std::memcmp(&frames[size_t(same) * kHunk], hunk, kHunk)) ++same;
      if (same < h) {
        map.push_back({5, 0, same, 0});
        continue;
      }
    }
    if (kind == HunkKind::uncompressed) {
      map.push_back({4, kHunk, file.size(), crc});
      file.insert(file.end(), hunk, hunk + kHunk);
      continue;
    }
    Bytes sectors, sub, ecc((kFrames + 7) / 8, 0);
    for (uint32_t f = 0; f < kFrames; ++f) {
      Bytes s(hunk + f * kFrame, hunk + f * kFrame + kRaw);
      // Sync and parity that can be recomputed are blanked and flagged for the reader to rebuild;
      // frame 3 sets bit 0x08. cdfl has no flag bytes, so its sectors stay whole.
      if (codec != ChdCodec::cdfl && std::memcmp(s.data(), "\0\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\0", 12) == 0 &&
          parity_ok(s.data())) {
        ecc[f / 8] |= uint8_t(1u << (f % 8));
        std::memset(s.data(), 0, 12);
        std::memset(&s[0x81C], 0, kRaw - 0x81C);
      }
      sectors.insert(sectors.end(), s.begin(), s.end());
      sub.insert(sub.end(), hunk + f * kFrame + kRaw, hunk + (f + 1) * kFrame);
    }
    Bytes c;
    if (codec == ChdCodec::cdfl) {
      // No flags and no length: the subcode starts where the last FLAC frame ends.
      c = flac_frames(sectors.data(), sectors.size());
      Bytes zsub = deflate_raw(sub.data(), sub.size());
      c.insert(c.end(), zsub.begin(), zsub.end());
    } else {
      Bytes zs = codec == ChdCodec::cdzs   ? zstd(sectors.data(), sectors.size())
                 : codec == ChdCodec::cdzl ? deflate_raw(sectors.data(), sectors.size())
                                           : lzma_raw(sectors.data(), sectors.size());
      Bytes zsub = codec == ChdCodec::cdzs ? zstd(sub.data(), sub.size()) : deflate_raw(sub.data(), sub.size());
      c = ecc;
      c.push_back(uint8_t(zs.size() >> 8));
      c.push_back(uint8_t(zs.size()));
      c.insert(c.end(), zs.begin(), zs.end());
      c.insert(c.end(), zsub.begin(), zsub.end());
    }
    map.push_back({0, uint32_t(c.size()), file.size(), crc});
    file.insert(file.end(), c.begin(), c.end());
  }

  // The map: every kind coded with 4 bits, lengths with 24, self references with 32.
  Bytes raw_map;
  // These 12-byte entries feed the checksum and are not stored: a reader has to rebuild them
  // exactly from the shorter coded map.
  for (const Entry& e : map) {
    uint8_t r[12];
    r[0] = e.type;
    for (int i = 0; i < 3; ++i) r[1 + i] = uint8_t(e.len >> (16 - 8 * i));
    for (int i = 0; i < 6; ++i) r[4 + i] = uint8_t(e.off >> (40 - 8 * i));
    r[10] = uint8_t(e.crc >> 8);
    r[11] = uint8_t(e.crc);
    raw_map.insert(raw_map.end(), r, r + 12);
  }
  BitWriter bw;
  // Sixteen code lengths of 4 make each symbol's code its own value, so the types go out as plain
  // 4-bit numbers.
  for (int i = 0; i < 16; ++i) bw.put(4, 4);
  for (const Entry& e : map) bw.put(e.type, 4);
  // No file offsets are written: a reader adds up the lengths from first_offset, so the hunks must
  // follow one another in map order without gaps.
  for (const Entry& e : map) {
    if (e.type == 0) {
      bw.put(e.len, 24);
      bw.put(e.crc, 16);
    } else if (e.type == 4) {
      bw.put(e.crc, 16);
    } else if (e.type == 5) {
      bw.put(e.off, 32);
    }
  }
  uint64_t map_at = file.size();
  Bytes mh(16, 0);
  putbe(mh, 0, bw.out.size(), 4);
  putbe(mh, 4, first_offset, 6);
  putbe(mh, 10, crc16(raw_map.data(), raw_map.size()), 2);
  // The bit widths of lengths and self references have to match the 24 and 32 used above.
  mh[12] = 24;
  mh[13] = 32;
  mh[14] = 0;
  file.insert(file.end(), mh.begin(), mh.end());
  file.insert(file.end(), bw.out.begin(), bw.out.end());
  putbe(file, 40, map_at, 8);
  return file;
}

}  // namespace fixture
