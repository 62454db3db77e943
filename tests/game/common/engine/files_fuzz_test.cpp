// Seeded random streams through both LZ expanders and random directory
// sectors through the record search, against models written from the
// formats; nothing may be written outside the output (run under the
// sanitizers in their build).
#include "files_fuzz_test.routines.h"
#include "tests/game/common/engine/files_kit.h"

#include <random>
#include <vector>

using namespace files_test;

namespace {

constexpr uint32_t kDest = 0x80158000;
constexpr uint32_t kSrc = 0x80130000;
constexpr uint32_t kName = 0x80160000;
constexpr uint32_t kBefore = 32768, kAfter = 4096;
constexpr int kStreams = 2000;

class FilesFuzzTest : public FilesFixture {};

// A stream of random bytes with references biased to reach into what was
// produced, and a random size.
Bytes random_stream(std::mt19937& rng, size_t n) {
  Bytes s(n);
  for (auto& b : s) b = uint8_t(rng());
  return s;
}

TEST_F(FilesFuzzTest, RandomStreamsExpandAsTheModelAndStayInTheirOutput) {
  std::mt19937 rng(20261217);
  Bytes guard = file_bytes(kBefore + 3000 + kAfter, 11);
  for (int i = 0; i < kStreams; ++i) {
    Bytes stream = random_stream(rng, 1 + rng() % 4096);
    int32_t size = int32_t(rng() % 3000) - 8;
    put_bytes(kDest - kBefore, guard.data(), guard.size());
    put_bytes(kSrc, stream.data(), stream.size());
    Bytes before(guard.begin(), guard.begin() + kBefore);
    // Past its end the stream goes on in whatever RAM follows it.
    Bytes want = lz_model(get_bytes(kSrc, uint32_t(stream.size()) + 8192), size, before);
    guest_call(tamain_80071678, {kDest, kSrc, uint32_t(size)});
    Bytes all = get_bytes(kDest - kBefore, uint32_t(guard.size()));
    Bytes expect = guard;
    std::copy(want.begin(), want.end(), expect.begin() + kBefore);
    ASSERT_EQ(all, expect) << "stream " << i << " size " << size;
  }
}

TEST_F(FilesFuzzTest, RandomStreamsFromTheDiscExpandAsTheModel) {
  FakeDrive drive;
  drive.run_in_background();
  std::mt19937 rng(1217);
  Bytes guard = file_bytes(kBefore + 3000 + kAfter, 12);
  for (int i = 0; i < kStreams; ++i) {
    Bytes stream = random_stream(rng, 1 + rng() % 4096);
    int32_t size = int32_t(rng() % 3000);
    uint32_t skew = rng() % kSector;
    Bytes file(skew, 0);
    file.insert(file.end(), stream.begin(), stream.end());
    drive.sectors.clear();
    plant_file(drive, 400, file);
    put_bytes(kDest - kBefore, guard.data(), guard.size());
    Bytes want = lz_model(stream, size, Bytes(guard.begin(), guard.begin() + kBefore));
    // The stream is as long as the expansion reads it: a truncated one is
    // not read beyond its sectors.
    EXPECT_EQ(guest_call(tamain_80071c84, {kDest, 400 * kSector + skew, uint32_t(stream.size()), uint32_t(size)}).v0,
              0u);
    Bytes expect = guard;
    std::copy(want.begin(), want.end(), expect.begin() + kBefore);
    ASSERT_EQ(get_bytes(kDest - kBefore, uint32_t(guard.size())), expect) << "stream " << i;
  }
}

// The search as the format says: the name in capitals (with ";1" unless
// exact), records walked while they end inside the sector.
uint32_t model_search(const Bytes& sector, std::string name, bool exact) {
  // `sector` holds the bytes after the sector too: a last record's name may
  // reach past its end.
  for (auto& c : name)
    if (c >= 'a' && c <= 'z') c = char(c - 32);
  if (!exact) name += ";1";
  for (size_t rec = 0;;) {
    size_t len = sector[rec];
    if (len == 0 || rec + len >= kSector) return 0;
    if (sector[rec + 32] == name.size() &&
        std::equal(name.begin(), name.end(), sector.begin() + long(rec + 33), [](char a, uint8_t b) {
          return uint8_t(a) == b;
        }) &&
        name.find('\0') == std::string::npos)
      return kDirBuffer + uint32_t(rec);
    rec += len;
  }
}

TEST_F(FilesFuzzTest, RandomDirectorySectorsSearchAsTheModelAndAreLeftAsTheyWere) {
  std::mt19937 rng(55);
  const char* names[] = {"A", "B.BIN", "CAR", "X;1", "LONGNAME.DAT"};
  for (int i = 0; i < kStreams; ++i) {
    Bytes sector = file_bytes(kSector, uint32_t(i));
    // Some plausible records among the noise.
    size_t at = 0;
    while (at + 48 < kSector && rng() % 4 != 0) {
      Bytes r = dir_record(names[rng() % 5], rng(), rng(), false);
      if (rng() % 8 == 0) r[0] = uint8_t(rng());
      std::copy(r.begin(), r.end(), sector.begin() + long(at));
      at += r[0] != 0 ? r[0] : 34;
    }
    put_bytes(kDirBuffer, sector.data(), sector.size());
    std::string name = rng() % 3 == 0 ? std::string(1 + rng() % 12, char('a' + rng() % 26)) : names[rng() % 5];
    bool exact = rng() % 2 == 0;
    put_str(kName, name);
    uint32_t got = guest_call(tamain_8007992c, {kName, exact ? 1u : 0u, 0}).v0;
    ASSERT_EQ(got, model_search(get_bytes(kDirBuffer, kSector + 300), name, exact)) << i;
    ASSERT_EQ(get_bytes(kDirBuffer, kSector), sector) << i;
  }
}

}  // namespace
