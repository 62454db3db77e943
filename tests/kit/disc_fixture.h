// Test-side makers of disc images: raw CD sectors with their EDC and ECC,
// an ISO 9660 file system, KV-X EXE files with a KVLZ packer, and a small
// CHD writer (Zstandard hunks, which Debian's chdman cannot write).
#pragma once
#include <lzma.h>

#include <cstdint>
#include <string>
#include <vector>

namespace fixture {

constexpr uint32_t kRaw = 2352;
constexpr uint32_t kUser = 2048;

using Bytes = std::vector<uint8_t>;

// One raw sector of 2,048 user bytes (padded with zeros) at `lba`.
Bytes mode2_form1_sector(uint32_t lba, const uint8_t* data, size_t n);
Bytes mode1_sector(uint32_t lba, const uint8_t* data, size_t n);
bool mode1_parity_ok(const uint8_t* sector);
// The parity of the sector's mode (Mode 2 Form 1 counts the header as zeros).
bool parity_ok(const uint8_t* sector);

// A file: its name as recorded, e.g. "KVUS_708.13;1", after the names of
// the directories that hold it, e.g. "A/B/F.BIN;1".
struct IsoFile {
  std::string name;
  Bytes data;
};

struct IsoOptions {
  uint32_t root_size = 0;   // 0: as many whole sectors as the root's records need
  int break_after = -1;     // the record after the root's entry n (its subdirectories, then its files) starts its next sector
  uint32_t sectors = 0;     // at least this many sectors in the image
};

// A Mode 2 Form 1 data track holding an ISO 9660 file system, as raw
// sectors: the root from sector 18, the other directories after it, then
// the files in the order given.
Bytes iso_image(const std::vector<IsoFile>& files, const IsoOptions& opt = {});

// A raw audio track of `sectors` sectors with a recognisable pattern.
Bytes audio_track(uint32_t sectors, uint32_t seed);
// A Mode 1 data track (raw sectors) of pseudo-random user data.
Bytes mode1_track(uint32_t first_lba, uint32_t sectors, uint32_t seed);

// KVLZ: packs `payload` for the run time's unpacker. The result is the text
// of a KV-X EXE whose stub at `stub` leads to the block; the output is
// unpacked to [dest, dest + payload size). `literals_only` packs without matches.
struct PackedExe {
  Bytes file;       // the KV-X EXE file (header and text)
  uint32_t text;    // its load address
  uint32_t stub;    // initial pc
};
PackedExe packed_exe(const Bytes& payload, uint32_t dest, uint32_t entry, uint32_t gp,
                     bool literals_only = false);
// A KV-X EXE with plain text (no packed block).
Bytes plain_exe(const Bytes& text, uint32_t text_addr, uint32_t pc, uint32_t gp,
                uint32_t bss = 0, uint32_t bss_size = 0);
// The packed stream alone, as it is read (first byte = the highest in memory),
// and the bytes left in place below it.
struct Packed {
  Bytes stream;
  uint32_t raw_prefix;  // payload[0, raw_prefix) lies unpacked below the stream
};
Packed kvlz_pack(const Bytes& payload, bool literals_only);

// A payload with runs and repeats, so that the packer finds matches.
Bytes structured_payload(size_t n, uint32_t seed);

void write_file(const std::string& path, const Bytes& data);

// The compressors of the CHD codecs: a Zstandard frame, raw deflate (at the
// level the images use unless told), and LZMA without a container (lc 3, lp 0,
// pb 2) with the options it was made with.
Bytes zstd(const uint8_t* p, size_t n);
Bytes deflate_raw(const uint8_t* p, size_t n, int level = 9);
lzma_options_lzma lzma_raw_options();
Bytes lzma_raw(const uint8_t* p, size_t n);
Bytes slurp(const std::string& path);

// CHD tracks for the test-side writer: raw sectors as in the .bin.
struct ChdTrack {
  bool audio;
  Bytes raw;
};
// How a hunk is stored; `self` refers to an earlier equal hunk when there is one.
enum class HunkKind { codec, uncompressed, self };
// The CD codecs the writer offers: those chdman writes too, so that a build
// without chdman (Windows) still reads each, and Zstandard, which it does not.
enum class ChdCodec { cdzs, cdzl, cdlz, cdfl };
// A CHD (version 5) of the tracks; `kinds` (cycled) says how each hunk is stored.
Bytes chd_image(const std::vector<ChdTrack>& tracks, ChdCodec codec,
                const std::vector<HunkKind>& kinds = {});
inline Bytes chd_zstd(const std::vector<ChdTrack>& tracks, const std::vector<HunkKind>& kinds = {}) {
  return chd_image(tracks, ChdCodec::cdzs, kinds);
}

}  // namespace fixture
