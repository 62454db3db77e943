// The zip reader and raw inflate against archives made by Python's zipfile,
// streams made by zlib, and streams put together bit by bit here.
#include "formats/zip.h"
#include "tests/render/render_kit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace {

// Writes DEFLATE bits: values first bit lowest, Huffman codes first bit highest.
struct Bits {
  std::vector<uint8_t> bytes;
  int used = 8;
  void put(uint32_t v, int n) {
    for (int i = 0; i < n; ++i) {
      if (used == 8) {
        bytes.push_back(0);
        used = 0;
      }
      bytes.back() |= uint8_t(((v >> i) & 1) << used++);
    }
  }
  void code(uint32_t c, int len) {
    for (int i = len - 1; i >= 0; --i) put((c >> i) & 1, 1);
  }
  void align() { used = 8; }
};

// Canonical codes of a list of code lengths, worked out as the format's
// description gives them: count per length, first code per length, then
// consecutive codes in symbol order.
std::vector<uint32_t> canonical(const std::vector<int>& lengths) {
  int count[16] = {0};
  for (int l : lengths) count[l]++;
  count[0] = 0;
  uint32_t next[16] = {0}, code = 0;
  for (int b = 1; b < 16; ++b) {
    code = (code + count[b - 1]) << 1;
    next[b] = code;
  }
  std::vector<uint32_t> codes(lengths.size());
  for (size_t i = 0; i < lengths.size(); ++i)
    if (lengths[i]) codes[i] = next[lengths[i]]++;
  return codes;
}

// Fixed-code symbols.
void fixed_sym(Bits& b, int sym) {
  if (sym < 144) {
    b.code(0x30 + sym, 8);
  } else if (sym < 256) {
    b.code(0x190 + sym - 144, 9);
  } else if (sym < 280) {
    b.code(sym - 256, 7);
  } else {
    b.code(0xC0 + sym - 280, 8);
  }
}

constexpr int kOrder[19] = {16, 17, 18, 0, 8, 7, 9, 6, 10, 5, 11, 4, 12, 3, 13, 2, 14, 1, 15};

// A dynamic block header with these literal/length and distance code lengths,
// every length sent as itself under a code-length code of 16 four-bit codes.
void dynamic_header(Bits& b, const std::vector<int>& lit, const std::vector<int>& dist) {
  b.put(int(lit.size()) - 257, 5);
  b.put(int(dist.size()) - 1, 5);
  b.put(19 - 4, 4);
  for (int sym : kOrder) b.put(sym < 16 ? 4 : 0, 3);
  std::vector<int> cl(19, 0);
  for (int i = 0; i < 16; ++i) cl[size_t(i)] = 4;
  auto codes = canonical(cl);
  for (int l : lit) b.code(codes[size_t(l)], 4);
  for (int l : dist) b.code(codes[size_t(l)], 4);
}

std::vector<uint8_t> inflate_ok(const std::vector<uint8_t>& s, bool& ok, size_t limit = SIZE_MAX) {
  std::vector<uint8_t> out;
  ok = inflate_raw(s.data(), s.size(), out, limit);
  return out;
}

std::string text(const std::vector<uint8_t>& v) { return std::string(v.begin(), v.end()); }

// ---- archives from zipfile ----

class ZipFiles : public ::testing::Test {
 protected:
  std::string put(const char* name) {
    std::string path = std::string("zip_") + name + ".zip";
    write_blob(path, fixture(name));
    return path;
  }
};

TEST_F(ZipFiles, EveryLevelOfRandomAndRepetitiveDataReadsBack) {
  for (const char* name : {"kZipLevels", "kZipDescriptors"}) {
    std::string path = put(name);
    std::vector<ZipEntry> entries;
    ASSERT_TRUE(zip_list(path, entries)) << name;
    ASSERT_EQ(entries.size(), std::string(name) == "kZipLevels" ? 22u : 2u);
    for (const ZipEntry& e : entries) {
      Blob want = e.name.find("random") != std::string::npos ? fixture("kRandom") : fixture("kRepeat");
      size_t want_size = std::string(name) == "kZipDescriptors" && e.name == "random.bin" ? 3000 : want.size;
      std::vector<uint8_t> out;
      ASSERT_TRUE(zip_read(path, e, out)) << e.name;
      EXPECT_EQ(e.method, e.name.rfind("stored", 0) == 0 ? 0 : 8) << e.name;
      ASSERT_EQ(out.size(), want_size) << e.name;
      EXPECT_TRUE(std::equal(out.begin(), out.end(), want.data)) << e.name;
    }
  }
}

TEST_F(ZipFiles, ALongCommentAndAnEmptyArchiveList) {
  std::vector<ZipEntry> entries;
  std::string path = put("kZipLongComment");
  ASSERT_TRUE(zip_list(path, entries));
  ASSERT_EQ(entries.size(), 1u);
  std::vector<uint8_t> out;
  ASSERT_TRUE(zip_read(path, entries[0], out));
  EXPECT_EQ(text(out), "hello, pack");

  entries.clear();
  ASSERT_TRUE(zip_list(put("kZipEmpty"), entries));
  EXPECT_TRUE(entries.empty());
}

TEST_F(ZipFiles, OnlyOrdinaryEntriesInsideTheArchiveAreListed) {
  std::vector<ZipEntry> entries;
  ASSERT_TRUE(zip_list(put("kZipKinds"), entries));
  std::vector<std::string> names;
  for (auto& e : entries) names.push_back(e.name);
  EXPECT_EQ(names, (std::vector<std::string>{"keep/first.png", "keep/..hidden/second.png"}));
}

TEST_F(ZipFiles, NotAZip) {
  std::vector<ZipEntry> entries;
  write_bytes("short.zip", "PK\x05\x06", 4);
  EXPECT_FALSE(zip_list("short.zip", entries));
  std::vector<uint8_t> zeros(1000, 0);
  write_bytes("zeros.zip", zeros.data(), zeros.size());
  EXPECT_FALSE(zip_list("zeros.zip", entries));
  // The end record further than 65,557 bytes from the end is not searched for.
  std::vector<uint8_t> far = fixture("kZipEmpty").bytes();
  far.resize(far.size() + 65536, 'x');
  write_bytes("far.zip", far.data(), far.size());
  EXPECT_FALSE(zip_list("far.zip", entries));
  EXPECT_FALSE(zip_list("missing.zip", entries));
  // A directory said to lie past the end of the file.
  std::vector<uint8_t> bad = fixture("kZipLongComment").bytes();
  size_t end = bad.size() - 65535 - 22;
  bad[end + 16] = 0xFF;
  bad[end + 19] = 0x7F;
  write_bytes("bad.zip", bad.data(), bad.size());
  EXPECT_FALSE(zip_list("bad.zip", entries));
  EXPECT_TRUE(entries.empty());
}

TEST_F(ZipFiles, EntriesWhoseSizesLieFail) {
  std::string path = put("kZipLiars");
  std::vector<ZipEntry> entries;
  ASSERT_TRUE(zip_list(path, entries));
  ASSERT_EQ(entries.size(), 4u);
  for (const ZipEntry& e : entries) {
    std::vector<uint8_t> out{1, 2, 3};
    EXPECT_FALSE(zip_read(path, e, out)) << e.name;
    if (e.name == "huge.bin") {
      EXPECT_EQ(out, (std::vector<uint8_t>{1, 2, 3}));  // refused before reading
    }
    if (e.name == "long.bin") {
      EXPECT_LE(out.size(), 2999u);  // stopped at the stated size
    }
  }
  // A local header that is not one leaves out alone.
  ZipEntry e = entries[0];
  e.offset += 1;
  std::vector<uint8_t> out{9};
  EXPECT_FALSE(zip_read(path, e, out));
  EXPECT_EQ(out, std::vector<uint8_t>{9});
}

TEST(ZipRead, ClaimedSizeCostsNoMoreMemoryThanTheFileHolds) {
  // A local header and ten bytes, listed as 200 MiB stored: the read fails
  // without taking anything near the claim.
  std::vector<uint8_t> file(30 + 10, 0);
  std::memcpy(file.data(), "PK\3\4", 4);
  write_bytes("claims.zip", file.data(), file.size());
  ZipEntry e;
  e.name = "big.bin";
  e.compressed_size = e.uncompressed_size = 200u << 20;
  std::vector<uint8_t> out{7};
  uint64_t before = peak_memory_mib();
  EXPECT_FALSE(zip_read("claims.zip", e, out));
  EXPECT_LT(peak_memory_mib(), before + 64);
  EXPECT_EQ(out, std::vector<uint8_t>{7});
}

TEST(ZipNames, ThoseThatClimbOutAreUnsafe) {
  struct Case {
    const char* name;
    bool safe;
  } cases[] = {{"a.png", true},       {"a/b/c.png", true},  {"..a/b.png", true}, {"a..png", true},
               {"../a.png", false},   {"a/../b.png", false}, {"a\\..\\b", false}, {"/a.png", false},
               {"\\a.png", false},    {"c:/a.png", false},  {"..", false},       {"a/..", false}};
  for (const Case& c : cases) EXPECT_EQ(zip_name_is_safe(c.name), c.safe) << c.name;
}

// ---- raw streams ----

TEST(Inflate, StreamsOfZlibAtEveryLevelAndStrategy) {
  char name[32];
  for (int level = 0; level < 10; ++level) {
    for (const char* kind : {"Random", "Repeat"}) {
      std::snprintf(name, sizeof name, "kRaw%s%d", kind, level);
      Blob s = fixture(name);
      Blob want = fixture(kind[1] == 'a' ? "kRandom" : "kRepeat");
      std::vector<uint8_t> out{7};  // appended after what is there
      ASSERT_TRUE(inflate_raw(s.data, s.size, out)) << name;
      ASSERT_EQ(out.size(), want.size + 1) << name;
      EXPECT_TRUE(std::equal(out.begin() + 1, out.end(), want.data)) << name;
    }
  }
  for (const char* n : {"kRawFixed", "kRawHuffman", "kRawRle"}) {
    Blob s = fixture(n);
    std::vector<uint8_t> out;
    ASSERT_TRUE(inflate_raw(s.data, s.size, out)) << n;
    ASSERT_EQ(out.size(), 20000u);
    EXPECT_TRUE(std::equal(out.begin(), out.end(), fixture("kRepeat").data)) << n;
  }
}

TEST(Inflate, OutputPastTheLimitIsRefused) {
  Blob s = fixture("kRawRepeat9");
  std::vector<uint8_t> out;
  EXPECT_TRUE(inflate_raw(s.data, s.size, out, 30000));
  out.clear();
  EXPECT_FALSE(inflate_raw(s.data, s.size, out, 29999));
  EXPECT_LE(out.size(), 29999u);
  Blob st = fixture("kRawRandom0");  // stored blocks
  out.clear();
  EXPECT_FALSE(inflate_raw(st.data, st.size, out, 100));
  EXPECT_LE(out.size(), 100u);
}

TEST(Inflate, EveryCutStreamFails) {
  Blob s = fixture("kRawRepeat6");
  for (size_t n = 0; n < s.size; ++n) {
    std::vector<uint8_t> out;
    EXPECT_FALSE(inflate_raw(s.data, n, out)) << n;
  }
}

TEST(Inflate, FixedCodeStreams) {
  Bits b;
  b.put(1, 1);
  b.put(1, 2);
  for (char c : std::string("abc")) fixed_sym(b, c);
  Bits cut = b;
  fixed_sym(b, 256);
  bool ok;
  EXPECT_EQ(text(inflate_ok(b.bytes, ok)), "abc");
  EXPECT_TRUE(ok);
  inflate_ok(cut.bytes, ok);
  EXPECT_FALSE(ok);  // no end-of-block code

  Bits m;  // one literal, then 258 bytes from distance 1
  m.put(1, 1);
  m.put(1, 2);
  fixed_sym(m, 'x');
  fixed_sym(m, 285);
  m.code(0, 5);
  fixed_sym(m, 256);
  auto out = inflate_ok(m.bytes, ok);
  EXPECT_TRUE(ok);
  EXPECT_EQ(out, std::vector<uint8_t>(259, 'x'));
}

TEST(Inflate, StoredBlocks) {
  Bits b;  // an empty stored final block
  b.put(1, 1);
  b.put(0, 2);
  b.align();
  for (int v : {0x00, 0x00, 0xFF, 0xFF}) b.put(v, 8);
  bool ok;
  EXPECT_TRUE(inflate_ok(b.bytes, ok).empty());
  EXPECT_TRUE(ok);
  b.bytes.push_back(0x55);  // bytes after the final block are ignored
  inflate_ok(b.bytes, ok);
  EXPECT_TRUE(ok);

  Bits bad;  // LEN and NLEN that are no complements
  bad.put(1, 1);
  bad.put(0, 2);
  bad.align();
  for (int v : {0x01, 0x00, 0xFF, 0xFF, int('z')}) bad.put(v, 8);
  inflate_ok(bad.bytes, ok);
  EXPECT_FALSE(ok);

  Bits two;  // a stored block then a fixed one: the stored block starts on a byte
  two.put(0, 1);
  two.put(0, 2);
  two.align();
  for (int v : {0x02, 0x00, 0xFD, 0xFF, int('h'), int('i')}) two.put(v, 8);
  two.put(1, 1);
  two.put(1, 2);
  fixed_sym(two, '!');
  fixed_sym(two, 256);
  EXPECT_EQ(text(inflate_ok(two.bytes, ok)), "hi!");
  EXPECT_TRUE(ok);
}

TEST(Inflate, MalformedStreamsFail) {
  bool ok;
  {
    Bits b;  // block type 3
    b.put(1, 1);
    b.put(3, 2);
    b.put(0, 16);
    inflate_ok(b.bytes, ok);
    EXPECT_FALSE(ok);
  }
  {
    Bits b;  // a distance before the start of the output
    b.put(1, 1);
    b.put(1, 2);
    fixed_sym(b, 'a');
    fixed_sym(b, 257);
    b.code(1, 5);  // distance 2
    fixed_sym(b, 256);
    inflate_ok(b.bytes, ok);
    EXPECT_FALSE(ok);
  }
  for (int sym : {286, 287}) {  // literal/length symbols the fixed code has but the format does not use
    Bits b;
    b.put(1, 1);
    b.put(1, 2);
    fixed_sym(b, 'a');
    fixed_sym(b, sym);
    b.put(0, 16);
    inflate_ok(b.bytes, ok);
    EXPECT_FALSE(ok) << sym;
  }
  {
    Bits b;  // distance symbol 30
    b.put(1, 1);
    b.put(1, 2);
    fixed_sym(b, 'a');
    fixed_sym(b, 257);
    b.code(30, 5);
    b.put(0, 16);
    inflate_ok(b.bytes, ok);
    EXPECT_FALSE(ok);
  }
}

// Dynamic headers with code-length codes of their own.
struct Header {
  int hlit = 257, hdist = 1;
  std::vector<int> cl = std::vector<int>(19, 0);  // code-length code lengths by symbol
};

void header(Bits& b, const Header& h) {
  b.put(1, 1);
  b.put(2, 2);
  b.put(h.hlit - 257, 5);
  b.put(h.hdist - 1, 5);
  b.put(19 - 4, 4);
  for (int sym : kOrder) b.put(h.cl[size_t(sym)], 3);
}

TEST(Inflate, DynamicHeadersThatAreWrongFail) {
  bool ok;
  {
    Header h;  // over-subscribed code-length code: three codes of one bit
    h.cl[0] = h.cl[16] = h.cl[18] = 1;
    Bits b;
    header(b, h);
    b.put(0, 32);
    inflate_ok(b.bytes, ok);
    EXPECT_FALSE(ok);
  }
  {
    Header h;  // a repeat of the previous length before any length
    h.cl[0] = h.cl[16] = 1;
    auto codes = canonical(h.cl);
    Bits b;
    header(b, h);
    b.code(codes[16], 1);
    b.put(0, 2);
    b.put(0, 32);
    inflate_ok(b.bytes, ok);
    EXPECT_FALSE(ok);
  }
  {
    Header h;  // zeros running past the 258 lengths announced
    h.cl[0] = h.cl[18] = 1;
    auto codes = canonical(h.cl);
    Bits b;
    header(b, h);
    b.code(codes[18], 1);
    b.put(127, 7);
    b.code(codes[18], 1);
    b.put(127, 7);
    b.put(0, 32);
    inflate_ok(b.bytes, ok);
    EXPECT_FALSE(ok);
  }
  {
    Header h;  // every length zero, the end-of-block code's too
    h.cl[0] = h.cl[18] = 1;
    auto codes = canonical(h.cl);
    Bits b;
    header(b, h);
    b.code(codes[18], 1);
    b.put(127, 7);
    b.code(codes[18], 1);
    b.put(109, 7);
    b.put(0, 32);
    inflate_ok(b.bytes, ok);
    EXPECT_FALSE(ok);
  }
  {
    Bits b;  // too many literal/length codes
    b.put(1, 1);
    b.put(2, 2);
    b.put(30, 5);
    b.put(0, 5);
    b.put(0, 32);
    inflate_ok(b.bytes, ok);
    EXPECT_FALSE(ok);
  }
  {
    std::vector<int> lit(257, 0), dist(1, 0);  // an over-subscribed literal/length code
    lit[65] = lit[66] = lit[256] = 1;
    Bits b;
    b.put(1, 1);
    b.put(2, 2);
    dynamic_header(b, lit, dist);
    b.put(0, 32);
    inflate_ok(b.bytes, ok);
    EXPECT_FALSE(ok);
  }
}

TEST(Inflate, DynamicBlocksWithIncompleteAndEmptyCodes) {
  bool ok;
  {
    // 'A' and the end code take one bit each; no distance codes at all.
    std::vector<int> lit(257, 0), dist(1, 0);
    lit[65] = lit[256] = 1;
    auto codes = canonical(lit);
    Bits b;
    b.put(1, 1);
    b.put(2, 2);
    dynamic_header(b, lit, dist);
    for (int i = 0; i < 3; ++i) b.code(codes[65], 1);
    b.code(codes[256], 1);
    EXPECT_EQ(text(inflate_ok(b.bytes, ok)), "AAA");
    EXPECT_TRUE(ok);
  }
  {
    // The same with a length code: a match under the empty distance code fails.
    std::vector<int> lit(258, 0), dist(1, 0);
    lit[65] = 1;
    lit[256] = lit[257] = 2;
    auto codes = canonical(lit);
    Bits b;
    b.put(1, 1);
    b.put(2, 2);
    dynamic_header(b, lit, dist);
    b.code(codes[65], 1);
    b.code(codes[257], 2);
    b.put(0, 32);
    inflate_ok(b.bytes, ok);
    EXPECT_FALSE(ok);
  }
  {
    // An incomplete code: the unused codes fail when they are met.
    std::vector<int> lit(257, 0), dist(1, 1);
    lit[65] = 2;
    lit[256] = 2;
    auto codes = canonical(lit);
    Bits b;
    b.put(1, 1);
    b.put(2, 2);
    dynamic_header(b, lit, dist);
    b.code(codes[65], 2);
    b.code(3, 2);  // 11: no code
    b.put(0, 32);
    inflate_ok(b.bytes, ok);
    EXPECT_FALSE(ok);
  }
}

TEST(Inflate, ThreadsShareTheFixedTables) {
  Blob s = fixture("kRawFixed");
  std::vector<std::thread> threads;
  std::vector<int> good(4, 0);
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([&, t] {
      for (int i = 0; i < 20; ++i) {
        std::vector<uint8_t> out;
        good[size_t(t)] += inflate_raw(s.data, s.size, out) && out.size() == 20000;
      }
    });
  for (auto& th : threads) th.join();
  for (int g : good) EXPECT_EQ(g, 20);
}

}  // namespace
