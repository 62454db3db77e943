// CHD images: every codec chdman offers and the test-side zstd writer, read
// back sector by sector against the .bin files they were made from.
#include "disc_test_kit.h"
#include "runtime/chd.h"
#include "runtime/disc.h"
#include "runtime/iso9660.h"
#include "tests/kit/guest_kit.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <random>

using fixture::Bytes;

namespace {

struct TrackFile {
  const char* file;
  bool audio;
  Bytes raw;
};

// Four tracks: the ISO (Mode 2 Form 1), a Mode 1 data track, an audio
// track with its pregap in the file (INDEX 00), and one with a PREGAP line.
struct Layout {
  std::vector<TrackFile> tracks;
  std::string cue;
};

const Layout& layout() {
  static const Layout l = [] {
    Layout l;
    Bytes boot = boot_exe();
    l.tracks.push_back({"t1.bin", false, fixture::iso_image({{"KVUS_708.13;1", boot}}, {.sectors = 61})});
    l.tracks.push_back({"t2.bin", false, fixture::mode1_track(0, 30, 3)});
    l.tracks.push_back({"t3.bin", true, fixture::audio_track(37, 4)});
    l.tracks.push_back({"t4.bin", true, fixture::audio_track(25, 5)});
    l.cue =
        "FILE \"t1.bin\" BINARY\n  TRACK 01 MODE2/2352\n    INDEX 01 00:00:00\n"
        "FILE \"t2.bin\" BINARY\n  TRACK 02 MODE1/2352\n    INDEX 01 00:00:00\n"
        "FILE \"t3.bin\" BINARY\n  TRACK 03 AUDIO\n    INDEX 00 00:00:00\n    INDEX 01 00:00:10\n"
        "FILE \"t4.bin\" BINARY\n  TRACK 04 AUDIO\n    PREGAP 00:00:20\n    INDEX 01 00:00:00\n";
    return l;
  }();
  return l;
}

void write_layout(const std::string& dir) {
  std::filesystem::create_directories(dir);
  for (const TrackFile& t : layout().tracks) fixture::write_file(dir + "/" + t.file, t.raw);
  fixture::write_file(dir + "/disc.cue", Bytes(layout().cue.begin(), layout().cue.end()));
}

bool have_chdman() {
#ifdef _WIN32
  return false;  // a Linux tool: the Windows build reads the test-side CHD only
#else
  return std::system("chdman --help >/dev/null 2>&1") == 0 ||
         std::system("command -v chdman >/dev/null 2>&1") == 0;
#endif
}

std::string make_chd(const std::string& codec) {
  write_layout("chdsrc");
  std::string out = "chdsrc/disc-" + codec + ".chd";
  for (char& c : out)
    if (c == ',') c = '_';
  std::string cmd = "chdman createcd -f -i chdsrc/disc.cue -o " + out + " -c " + codec +
                    " >chdman.log 2>&1";
  if (std::system(cmd.c_str()) != 0) return {};
  return out;
}

// Every sector of every track against its track file; the sectors of a
// pregap that the image does not store read as zeros.
void expect_same_as_bin(Disc& d, const std::string& what) {
  const auto& tracks = d.track_list();
  ASSERT_EQ(tracks.size(), layout().tracks.size()) << what;
  uint8_t buf[2352];
  for (size_t t = 0; t < tracks.size(); ++t) {
    const Disc::Track& tr = tracks[t];
    const Bytes& raw = layout().tracks[t].raw;
    uint32_t frames = uint32_t(raw.size() / 2352);
    EXPECT_EQ(tr.audio, layout().tracks[t].audio) << what << " track " << t + 1;
    ASSERT_EQ(tr.count - (tr.data_start - tr.first), frames) << what << " track " << t + 1;
    for (uint32_t s = tr.first; s < tr.data_start; ++s) {
      ASSERT_TRUE(d.read_sector(s, buf));
      ASSERT_EQ(Bytes(buf, buf + 2352), Bytes(2352, 0)) << what << " pregap sector " << s;
    }
    for (uint32_t i = 0; i < frames; ++i) {
      ASSERT_TRUE(d.read_sector(tr.data_start + i, buf)) << what << " track " << t + 1 << " sector " << i;
      ASSERT_EQ(std::memcmp(buf, &raw[size_t(i) * 2352], 2352), 0)
          << what << " track " << t + 1 << " sector " << i;
    }
  }
  EXPECT_FALSE(d.read_sector(d.sector_count(), buf));
  EXPECT_EQ(buf[0], 0);
}

class ChdCodec : public ::testing::TestWithParam<const char*> {};

TEST_P(ChdCodec, EverySectorReadsBackAsInTheBin) {
  if (!have_chdman()) GTEST_SKIP() << "chdman is not available here";
  std::string chd = make_chd(GetParam());
  ASSERT_FALSE(chd.empty()) << read_file("chdman.log");
  Disc d;
  ASSERT_TRUE(d.open(chd)) << last_log_line();
  expect_same_as_bin(d, GetParam());
  // Track 3 keeps its pregap; track 4's PREGAP line adds 20 sectors not stored.
  const auto& t = d.track_list();
  EXPECT_EQ(t[2].index1, t[2].first + 10);
  EXPECT_EQ(t[2].data_start, t[2].first);
  EXPECT_EQ(d.track_start(4), t[3].first + 20);
  EXPECT_EQ(t[3].data_start, t[3].first + 20);
  // The boot file through the ISO reader.
  EXPECT_TRUE(disc_is_torvi_ancala(chd));
  // The Mode 1 sectors lost their sync and parity in the CD codecs and were rebuilt.
  if (std::string(GetParam()) == "cdlz" || std::string(GetParam()) == "cdzl") {
    EXPECT_GT(chd_rebuilt_sectors(d.chd_handle()), 0u);
  }
}

INSTANTIATE_TEST_SUITE_P(Chdman, ChdCodec,
                         ::testing::Values("none", "cdlz", "cdzl", "cdfl", "cdlz,cdzl,cdfl"),
                         [](const auto& info) {
                           std::string n = info.param;
                           for (char& c : n)
                             if (c == ',') c = '_';
                           return n;
                         });

std::vector<fixture::ChdTrack> chd_tracks() {
  std::vector<fixture::ChdTrack> t;
  for (const TrackFile& f : layout().tracks) t.push_back({f.audio, f.raw});
  return t;
}

TEST(ChdZstd, EverySectorReadsBackWithEveryKindOfHunk) {
  struct Case {
    const char* what;
    std::vector<fixture::HunkKind> kinds;
  } cases[] = {
      {"zstd hunks", {}},
      {"zstd and stored hunks", {fixture::HunkKind::codec, fixture::HunkKind::uncompressed}},
      {"copies of earlier hunks", {fixture::HunkKind::self}},
  };
  for (const Case& c : cases) {
    // The metadata says no pregaps; the layout's track 4 has none then.
    fixture::write_file("zstd.chd", fixture::chd_zstd(chd_tracks(), c.kinds));
    Disc d;
    ASSERT_TRUE(d.open("zstd.chd")) << c.what << ": " << last_log_line();
    expect_same_as_bin(d, c.what);
    EXPECT_GT(chd_rebuilt_sectors(d.chd_handle()), 0u) << c.what;
  }
}

// Each CD codec from the test-side writer: the decoders of a build without chdman.
TEST(ChdWriter, EveryCodecReadsBack) {
  const struct {
    const char* name;
    fixture::ChdCodec codec;
  } codecs[] = {{"cdzs", fixture::ChdCodec::cdzs},
                {"cdzl", fixture::ChdCodec::cdzl},
                {"cdlz", fixture::ChdCodec::cdlz},
                {"cdfl", fixture::ChdCodec::cdfl}};
  for (const auto& c : codecs) {
    fixture::write_file("codec.chd", fixture::chd_image(chd_tracks(), c.codec));
    Disc d;
    ASSERT_TRUE(d.open("codec.chd")) << c.name << ": " << last_log_line();
    expect_same_as_bin(d, c.name);
    if (c.codec != fixture::ChdCodec::cdfl) {
      EXPECT_GT(chd_rebuilt_sectors(d.chd_handle()), 0u) << c.name;
    }
  }
}

TEST(ChdZstd, OneDecodePerHunkForSequentialReads) {
  fixture::write_file("seq.chd", fixture::chd_zstd(chd_tracks()));
  Disc d;
  ASSERT_TRUE(d.open("seq.chd"));
  uint8_t buf[2352];
  ASSERT_TRUE(d.read_sector(0, buf));
  ASSERT_TRUE(d.read_sector(1, buf));
  EXPECT_EQ(d.hunk_reads(), 1u);
  for (uint32_t s = 2; s < 61; ++s) ASSERT_TRUE(d.read_sector(s, buf));
  EXPECT_EQ(d.hunk_reads(), 8u);  // 61 sectors, 8 frames a hunk
  ASSERT_TRUE(d.read_sector(3, buf));
  EXPECT_EQ(d.hunk_reads(), 9u);
}

TEST(ChdZstd, AudioComesOutSwappedAndDataAsStored) {
  fixture::write_file("swap.chd", fixture::chd_zstd(chd_tracks()));
  Disc d;
  ASSERT_TRUE(d.open("swap.chd"));
  const Disc::Track& audio = d.track_list()[2];
  uint8_t buf[2352];
  ASSERT_TRUE(d.read_sector(audio.first + 1, buf));
  const Bytes& raw = layout().tracks[2].raw;
  EXPECT_EQ(buf[0], raw[2352]);
  EXPECT_EQ(buf[1], raw[2353]);
  EXPECT_TRUE(d.is_audio_at(audio.first));
  EXPECT_FALSE(d.is_audio_at(0));
}

// Header, map and metadata damage: a clear error, never a read out of bounds.
TEST(ChdDamage, RefusedWithAReason) {
  Bytes good = fixture::chd_zstd(chd_tracks());
  auto be32 = [](Bytes& b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = uint8_t(v >> (24 - 8 * i));
  };
  auto be64 = [](Bytes& b, size_t at, uint64_t v) {
    for (int i = 0; i < 8; ++i) b[at + i] = uint8_t(v >> (56 - 8 * i));
  };
  uint64_t map_at = 0;
  for (int i = 0; i < 8; ++i) map_at = map_at << 8 | good[40 + i];
  struct Case {
    const char* what;
    std::function<void(Bytes&)> damage;
  } cases[] = {
      {"version 4", [&](Bytes& b) { be32(b, 12, 4); }},
      {"hunk size 0", [&](Bytes& b) { be32(b, 56, 0); }},
      {"hunk size not whole frames", [&](Bytes& b) { be32(b, 56, 2448 * 8 + 1); }},
      {"huge logical size", [&](Bytes& b) { be64(b, 32, ~0ull); }},
      {"map past the end", [&](Bytes& b) { be64(b, 40, 1ull << 40); }},
      {"map longer than the file", [&](Bytes& b) { be32(b, size_t(map_at), 0x7FFFFFFF); }},
      {"map checksum", [&](Bytes& b) { b[size_t(map_at) + 11] ^= 1; }},
      {"unknown codec", [&](Bytes& b) { be32(b, 16, 0x41424344); }},
      {"a parent", [&](Bytes& b) { b[110] = 1; }},
      {"no metadata", [&](Bytes& b) { be64(b, 48, 0); }},
      {"metadata loop", [&](Bytes& b) { be64(b, 124 + 8, 124); }},
      {"truncated", [&](Bytes& b) { b.resize(200); }},
  };
  for (const Case& c : cases) {
    Bytes b = good;
    c.damage(b);
    fixture::write_file("bad.chd", b);
    Disc d;
    EXPECT_FALSE(d.open("bad.chd")) << c.what;
    EXPECT_NE(last_log_line().find("CHD"), std::string::npos) << c.what << ": " << last_log_line();
  }
}

TEST(ChdDamage, CorruptHunksFailTheirReadsOnly) {
  Bytes b = fixture::chd_zstd(chd_tracks());
  // Flip bytes inside the first hunk's compressed data (just after the metadata).
  uint64_t map_at = 0;
  for (int i = 0; i < 8; ++i) map_at = map_at << 8 | b[40 + i];
  uint64_t first = 0;
  for (int i = 0; i < 6; ++i) first = first << 8 | b[size_t(map_at) + 4 + i];
  for (size_t i = 0; i < 40; ++i) b[size_t(first) + 3 + i] ^= 0x5A;
  fixture::write_file("corrupt.chd", b);
  Disc d;
  ASSERT_TRUE(d.open("corrupt.chd"));
  uint8_t buf[2352];
  EXPECT_FALSE(d.read_sector(0, buf));
  EXPECT_EQ(buf[100], 0);
  EXPECT_TRUE(d.read_sector(8, buf));  // the next hunk is whole
}

TEST(ChdDamage, RandomBytesGiveARefusalOrADiscWithinItsBounds) {
  Bytes good = fixture::chd_zstd(chd_tracks());
  std::mt19937 rng(11);
  int opened = 0, refused = 0;
  for (int round = 0; round < 60; ++round) {
    Bytes b = good;
    int flips = 1 + int(rng() % 8);
    for (int i = 0; i < flips; ++i) {
      // Mostly the header, the metadata and the map.
      size_t at = rng() % 4 ? rng() % 400 : rng() % b.size();
      if (rng() % 3 == 0) at = b.size() - 1 - rng() % 200;
      b[at] = uint8_t(rng());
    }
    fixture::write_file("fuzz.chd", b);
    Disc d;
    if (!d.open("fuzz.chd")) {
      // A refusal leaves no disc behind: nothing to read.
      EXPECT_EQ(d.sector_count(), 0u) << round;
      EXPECT_TRUE(d.track_list().empty()) << round;
      uint8_t buf[2352];
      EXPECT_FALSE(d.read_sector(0, buf)) << round;
      ++refused;
      continue;
    }
    ++opened;
    ASSERT_LE(d.sector_count(), kCdMaxSectors) << round;
    for (const Disc::Track& t : d.track_list()) EXPECT_LE(uint64_t(t.first) + t.count, d.sector_count()) << round;
    // A sector either reads or fails with zeros in the buffer, never stale bytes.
    uint8_t buf[2352];
    for (uint32_t s = 0; s < d.sector_count() && s < 200; s += 3) {
      std::memset(buf, 0xA5, sizeof buf);
      if (!d.read_sector(s, buf)) {
        EXPECT_EQ(Bytes(buf, buf + 2352), Bytes(2352, 0)) << round << " sector " << s;
      }
    }
    std::memset(buf, 0xA5, sizeof buf);
    EXPECT_FALSE(d.read_sector(d.sector_count(), buf)) << round;
    EXPECT_EQ(buf[0], 0) << round;
  }
  // The damage is of both kinds: some images survive it, some do not.
  EXPECT_GT(opened, 0);
  EXPECT_GT(refused, 0);
}

TEST(ChdMetadata, LongWordsDoNotOverrunTheirFields) {
  // A track type of 60 characters: the entry does not parse and the list is empty.
  std::vector<fixture::ChdTrack> t = {{false, layout().tracks[0].raw}};
  Bytes b = fixture::chd_zstd(t);
  std::string meta = "TRACK:1 TYPE:" + std::string(60, 'M') + " SUBTYPE:NONE FRAMES:61";
  // Rewrite the one metadata entry in place as a longer one at the file's end.
  size_t at = b.size();
  Bytes e(16 + meta.size() + 1, 0);
  std::memcpy(e.data(), "CHT2", 4);
  e[7] = uint8_t(meta.size() + 1);
  std::memcpy(&e[16], meta.data(), meta.size());
  b.insert(b.end(), e.begin(), e.end());
  for (int i = 0; i < 8; ++i) b[48 + i] = uint8_t(uint64_t(at) >> (56 - 8 * i));
  fixture::write_file("longword.chd", b);
  Disc d;
  EXPECT_FALSE(d.open("longword.chd"));
  EXPECT_NE(last_log_line().find("no usable track list"), std::string::npos) << last_log_line();
}

// The one-track image with its track list replaced by `meta`, one entry a
// line, chained at the file's end.
Bytes with_track_list(const std::vector<std::string>& meta) {
  std::vector<fixture::ChdTrack> t = {{false, layout().tracks[0].raw}};
  Bytes b = fixture::chd_zstd(t);
  uint64_t first = b.size();
  for (size_t i = 0; i < meta.size(); ++i) {
    Bytes e(16 + meta[i].size() + 1, 0);
    std::memcpy(e.data(), "CHT2", 4);
    e[7] = uint8_t(meta[i].size() + 1);
    uint64_t next = i + 1 < meta.size() ? b.size() + e.size() : 0;
    for (int k = 0; k < 8; ++k) e[8 + k] = uint8_t(next >> (56 - 8 * k));
    std::memcpy(&e[16], meta[i].data(), meta[i].size());
    b.insert(b.end(), e.begin(), e.end());
  }
  for (int i = 0; i < 8; ++i) b[48 + i] = uint8_t(first >> (56 - 8 * i));
  return b;
}

TEST(ChdMetadata, PregapLongerThanACdRefusesTheImage) {
  auto list = [](const char* pregap) {
    return with_track_list({"TRACK:1 TYPE:MODE2_RAW SUBTYPE:NONE FRAMES:61 PREGAP:0 PGTYPE:MODE1 "
                            "PGSUB:NONE POSTGAP:0",
                            std::string("TRACK:2 TYPE:AUDIO SUBTYPE:NONE FRAMES:4 PREGAP:") + pregap +
                                " PGTYPE:AUDIO PGSUB:NONE POSTGAP:0"});
  };
  // A two-second pregap not stored: counted as 150 sectors of zeros.
  fixture::write_file("pregap.chd", list("150"));
  Disc ok;
  ASSERT_TRUE(ok.open("pregap.chd")) << last_log_line();
  EXPECT_EQ(ok.sector_count(), 61u + 150 + 4);
  // Two billion: refused at once, saying why, instead of hours of zeros.
  fixture::write_file("pregap.chd", list("2000000000"));
  Disc d;
  EXPECT_FALSE(d.open("pregap.chd"));
  EXPECT_NE(last_log_line().find("more sectors than a CD holds"), std::string::npos) << last_log_line();
  // 80 minutes is 360,000 sectors: 61 + 359,935 + 4 fills the disc, one more is refused.
  fixture::write_file("pregap.chd", list("359936"));
  EXPECT_FALSE(d.open("pregap.chd"));
  fixture::write_file("pregap.chd", list("359935"));
  EXPECT_TRUE(d.open("pregap.chd")) << last_log_line();
}

TEST(ChdMetadata, OlderTrackEntriesAreReadToo) {
  // The same track list under the older tag: no pregaps, no postgaps.
  Bytes b = fixture::chd_zstd(chd_tracks());
  for (size_t i = 124; i + 4 < b.size() && i < 2048; ++i)
    if (std::memcmp(&b[i], "CHT2", 4) == 0) b[i + 3] = 'R';
  fixture::write_file("chtr.chd", b);
  Disc d;
  ASSERT_TRUE(d.open("chtr.chd")) << last_log_line();
  expect_same_as_bin(d, "CHTR");
  EXPECT_EQ(d.track_start(3), d.track_list()[2].first);
}

// The checksum one bit at a time, as the polynomial x^16 + x^12 + x^5 + 1
// divides the bytes, first byte and highest bit first, the register all ones
// at the start.
uint16_t crc16_by_bits(const uint8_t* p, size_t n) {
  uint32_t crc = 0xFFFF;
  for (size_t i = 0; i < n; ++i)
    for (int b = 7; b >= 0; --b) {
      uint32_t in = ((crc >> 15) ^ (p[i] >> b)) & 1;
      crc = ((crc << 1) & 0xFFFF) ^ (in ? 0x1021 : 0);
    }
  return uint16_t(crc);
}

TEST(ChdChecksum, AgreesWithTheBitwiseDivisionForEveryLengthAndAlignment) {
  // The catalogue check value of this CRC: "123456789" gives 0x29B1.
  EXPECT_EQ(chd_crc16("123456789", 9), 0x29B1);
  EXPECT_EQ(chd_crc16("", 0), 0xFFFF);
  std::mt19937 rng(5);
  Bytes data(19584 + 64);
  for (auto& b : data) b = uint8_t(rng());
  // Short runs, both sides of the 16-, 64- and 128-byte steps, at every
  // alignment within a vector; a hunk of eight frames.
  for (size_t at = 0; at < 32; ++at)
    for (size_t n : {size_t(0), size_t(1), size_t(15), size_t(16), size_t(17), size_t(63), size_t(64),
                     size_t(65), size_t(79), size_t(80), size_t(127), size_t(128), size_t(129),
                     size_t(143), size_t(144), size_t(200), size_t(255), size_t(256), size_t(257),
                     size_t(1000), size_t(19584)})
      EXPECT_EQ(chd_crc16(data.data() + at, n), crc16_by_bits(data.data() + at, n))
          << n << " bytes at " << at;
  // All ones and all zeros, whose first two bytes the start inverts.
  Bytes ones(4096, 0xFF), zeros(4096, 0);
  EXPECT_EQ(chd_crc16(ones.data(), ones.size()), crc16_by_bits(ones.data(), ones.size()));
  EXPECT_EQ(chd_crc16(zeros.data(), zeros.size()), crc16_by_bits(zeros.data(), zeros.size()));
}

TEST(ChdApi, ErrorsAndMetadata) {
  chd_file* chd = nullptr;
  EXPECT_EQ(chd_open("absent.chd", CHD_OPEN_READ, nullptr, &chd), CHDERR_FILE_NOT_FOUND);
  EXPECT_EQ(chd, nullptr);
  EXPECT_STREQ(chd_error_string(CHDERR_FILE_NOT_FOUND), "file not found");
  EXPECT_STREQ(chd_error_string(chd_error(999)), "unknown error");
  fixture::write_file("api.chd", fixture::chd_zstd(chd_tracks()));
  ASSERT_EQ(chd_open("api.chd", CHD_OPEN_READ, nullptr, &chd), CHDERR_NONE);
  char text[256] = {};
  uint32_t len = 0;
  ASSERT_EQ(chd_get_metadata(chd, CDROM_TRACK_METADATA2_TAG, 1, text, 255, &len, nullptr, nullptr),
            CHDERR_NONE);
  EXPECT_EQ(std::string(text).rfind("TRACK:2 TYPE:MODE2_RAW", 0), 0u) << text;
  EXPECT_EQ(len, std::strlen(text) + 1);
  EXPECT_EQ(chd_get_metadata(chd, CDROM_TRACK_METADATA2_TAG, 4, text, 255, &len, nullptr, nullptr),
            CHDERR_METADATA_NOT_FOUND);
  std::vector<uint8_t> hunk(chd_get_header(chd)->hunkbytes);
  EXPECT_EQ(chd_read(chd, chd_get_header(chd)->totalhunks, hunk.data()), CHDERR_HUNK_OUT_OF_RANGE);
  chd_close(chd);
}

}  // namespace
