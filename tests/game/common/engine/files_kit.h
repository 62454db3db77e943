// Fixtures for the disc file layer: a drive stand-in that plays the CD
// library's part (the commands the read machine sends, the answers to its
// callbacks, the sectors it fetches) over planted sectors, and a small ISO
// 9660 directory maker. The discs are synthetic.
#pragma once

#include "tests/game/common/engine/cd_kit.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace files_test {

using Bytes = std::vector<uint8_t>;
constexpr uint32_t kSector = 2048;

// The read machine's completion cases, as the executable's data pairs them
// with the states 1-8 (synthetic).
constexpr uint32_t kReadCases = 0x8008e378;
void plant_read_cases();
constexpr uint32_t kTarget = 0x800c0a80, kDataCallback = 0x800ad9e8;
constexpr uint32_t kCopyLeft = 0x800c0a7c, kCopyDest = 0x800c0a84;
constexpr uint32_t kDirRoot = 0x800ad9dc, kWalkBuf = 0x800ad9e0, kDirBuffer = 0x800c0200;
constexpr uint32_t kIsoId = 0x8008e370, kRing = 0x800b55e0, kFmtNotFound = 0x8008e2f8;
constexpr uint32_t kFileError = 0x800b1af4, kCwd = 0x800b1b98;
constexpr uint32_t kCopyDataAt = 0x80079e74, kReadReadyAt = 0x80079da8, kReadCompleteAt = 0x80079c4c;

// The file layer of the executable's data before a cold start: the
// completion cases, the current directory, the look-up's message; the
// directory cache emptied and the heap set up on [arena, arena + size).
void start_file_layer(uint32_t arena, uint32_t size);

// The drive layer's cells as after the disc's identification: the drive
// idle, no request pending, no directory held, the root the current
// directory, the completion cases planted.
class FilesFixture : public CdLibTest {
 protected:
  void SetUp() override;
};

// The drive: answers each command the read machine sends, delivers the
// sector at the set position while it reads, and serves the header and the
// data words the callbacks fetch. Sectors not planted read as zeros.
class FakeDrive {
 public:
  FakeDrive();
  std::map<uint32_t, Bytes> sectors;  // 2,048 data bytes each
  std::vector<uint32_t> commands;     // codes, in order
  std::vector<uint32_t> delivered;    // sectors whose data was fetched
  std::vector<uint32_t> headers;      // sectors whose header was fetched
  // Runs answers until nothing is in flight (or `limit` answers).
  void pump(int limit = 10000);
  // One answer: the completion of the command in flight, or the next sector.
  bool step();
  uint32_t position = 0;
  bool reading = false, awaiting = false;
  int lid_after = -1;  // after this many more sectors, an error answer with the lid bit
  uint32_t sector_header_override = 0xFFFFFFFF;  // next header names this sector instead
  ~FakeDrive();
  // From now on the drive gives one answer every few thousand cycles as
  // emulated time passes, so that the routines that wait see the read go on.
  void run_in_background();
  FakeDrive(const FakeDrive&) = delete;
  FakeDrive& operator=(const FakeDrive&) = delete;

 private:
  StandIn send_, fetch_;
  static void on_event(uint64_t due);
  Bytes current_;
  size_t offset_ = 0;
  uint32_t current_sector_ = 0;
};

// ISO 9660 pieces: a directory record, a directory sector of records, a
// primary volume descriptor with the root at `root`, a terminator.
Bytes dir_record(const std::string& name, uint32_t extent, uint32_t size, bool dir);
Bytes dir_sector(const std::vector<Bytes>& records);
Bytes primary_descriptor(uint32_t root);
Bytes terminator();

// A disc with A/B/F.BIN (5,000 bytes from sector 40), ROOT.BIN in the root
// (sector 50), ARC.BIN in the root (sectors 60 on, 64 KB; its bytes are the
// test's), descriptors from 16, the root at 20, A at 21, B at 22.
void plant_tree(FakeDrive& d);
// A file's bytes: a pseudo-random pattern of its own seed.
Bytes file_bytes(size_t n, uint32_t seed);
// Little-endian halfword and word writes into a file's bytes.
void put16(Bytes& b, size_t at, uint32_t v);
void put32(Bytes& b, size_t at, uint32_t v);

// The game's LZ stream, packed greedily (references up to `window` back), and
// an expander model written from the format: `before` is what lies before
// the output (the bytes a reference may reach back into), last byte nearest.
Bytes lz_pack(const Bytes& payload, size_t window = 4096);
Bytes lz_model(const Bytes& stream, int32_t size, const Bytes& before);
// A packed block: the 16-byte header with the unpacked size as its word at
// +12, then the payload's stream.
Bytes packed_block(const Bytes& payload);
// A small packed picture: an image with a 16-entry colour table and 4 x 2
// units of pixels, as an LZ block with its 16-byte header; `seed` varies it.
Bytes packed_picture(uint16_t seed);

// An archive's sectors: header (flags, count), entries, then the data of
// each entry from the given byte offsets of the file.
struct ArcEntry {
  uint32_t offset, stored, size;
};
Bytes archive_header(uint16_t flags, const std::vector<ArcEntry>& entries);
// Plants the bytes of a file from sector `first` on.
void plant_file(FakeDrive& d, uint32_t first, const Bytes& file);

}  // namespace files_test
