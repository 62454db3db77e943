// tamain's card records through its card library on the run time's card: a
// two-car recording saved as the first entry of a fresh 3-block index of
// recordings (title frame, the entry put in, the index sealed, the file
// saved whole with its index, the entry's units written frame by frame at
// the card frames the directory lookup gives), then, with memory cleared,
// the index's 47 frames and the entry's units read back the same way,
// checked and unpacked into both recording buffers. The card library's
// data (card_tamain_kit.h), the icon, the recordings and the names are
// synthetic.
#include "card_records_e2e_test.routines.h"
#include "runtime/memcard.h"
#include "tests/game/common/engine/files_kit.h"
#include "tests/game/tamain/cards/card_tamain_kit.h"

#include <optional>
#include <string>
#include <vector>

namespace {

using namespace tmcard;

// tamain's cells: the recording buffers, the card work area and its data
// buffer, the listed-record cells, the entry name buffer, the index icon.
constexpr uint32_t kRec1 = 0x800cb910, kRec2 = 0x800cdc64, kRecBytes = 9044;
constexpr uint32_t kWork = 0x801f200c, kIndex = 0x801d300c, kBufferBytes = 0x1F000;
constexpr uint32_t kBody = kIndex + 512, kUnits = kIndex + 6016;
constexpr uint32_t kListed = 0x800bea60, kListedBody = 0x800bea64, kEntryName = 0x800bea70;
constexpr uint32_t kIndexIcon = 0x800996e0;
// The test's own places.
constexpr uint32_t kFileName = 0x80110000, kArray = 0x80110100, kUnitCopy = 0x80130000;
constexpr uint32_t kIdleAt = 0x80110800;

constexpr uint32_t kBlocks = 3, kIndexFrames = 47, kCapacity = kBlocks * 64 - kIndexFrames;
constexpr uint32_t kStream1 = 4000, kStream2 = 6000;
constexpr uint32_t kPacked1 = (kStream1 + 854) & ~3u, kPacked2 = (kStream2 + 854) & ~3u;  // 4,852 and 6,852
constexpr uint32_t kEntryUnits = (kPacked1 + kPacked2 + 127) / 128;                      // 92

class CardRecordsEndToEndTest : public TamainCardTest {
 protected:
  bool as_main() const override { return true; }
  void SetUp() override {
    TamainCardTest::SetUp();
    sw(kIdleCell, kIdleAt);
    idle_.emplace(kIdleAt);
    start_card_service("tamain_records");
    guest_call(tamain_8007aa94, {0});
  }
  static void recording(uint32_t at, uint32_t stream, uint8_t seed) {
    for (uint32_t i = 0; i < kRecBytes; ++i) sb(at + i, uint8_t(i * 11 + seed + (i >> 7)));
    sh(at + 844, stream);
    sb(at + 817, 2);  // the two-player race: both buffers belong to it
  }
  static void clear(uint32_t at, uint32_t n) {
    for (uint32_t i = 0; i < n; i += 4) sw(at + i, 0);
  }
  // The card frame of file frame f, from the directory as read last.
  static uint32_t frame_of(uint32_t f) { return guest_call(tamain_8007b2bc, {kArray, kFileName, f}).v0; }
  static void read_directory() { ASSERT_EQ(guest_call(tamain_8007b19c, {kArray}).v0, 1u); }
  // The entry's units in chain order.
  static std::vector<uint32_t> chain() {
    std::vector<uint32_t> units;
    for (uint32_t n = 0; n <= kCapacity; ++n) {
      const uint32_t u = guest_call(tamain_8004a7cc, {kIndex, 0, n}).v0;
      if (u == 0xFFFFFFFF) break;
      units.push_back(u);
    }
    return units;
  }
  std::optional<StandIn> idle_;
};

TEST_F(CardRecordsEndToEndTest, ATwoCarRecordingSavedInAFreshIndexReadsBackIntoBothBuffers) {
  recording(kRec1, kStream1, 3);
  recording(kRec2, kStream2, 91);
  sw(kRec1 + 0, 83456);  // the run's time
  sh(kRec1 + 404, 5);    // course
  sh(kRec1 + 416, 0x123);
  sb(kRec1 + 816, 1);
  const std::vector<uint8_t> saved1 = get_bytes(kRec1, kRecBytes), saved2 = get_bytes(kRec2, kRecBytes);

  // The title frame of a 3-block save of kind 1, then a fresh index.
  std::vector<uint8_t> icon(416);
  for (size_t i = 0; i < icon.size(); ++i) icon[i] = uint8_t(i % 32 + 16 * (i / 128));
  const files_test::Bytes packed_icon = files_test::lz_pack(icon);
  ASSERT_LE(packed_icon.size(), 0x138u);  // the next kind's icon follows
  put_bytes(kIndexIcon, packed_icon.data(), packed_icon.size());
  sw(kWork, kIndex);
  sw(kWork + 4, kBlocks);
  sb(kWork + 8, 1);
  sb(kWork + 9, 0);
  const uint8_t title[] = {0x24, 0x22, 0x24, 0x2A, 0, 0};
  put_bytes(kWork + 16, title, sizeof title);
  guest_call(tamain_8003da70);
  ASSERT_EQ(lhu(kIndex), 0x5156u);
  ASSERT_EQ(lbu(kIndex + 3), kBlocks);
  ASSERT_EQ(get_bytes(kIndex + 96, 416), icon);
  sb(kBody, 0);
  sb(kBody + 1, kBlocks);
  sh(kBody + 2, 0);
  sh(kBody + 4, kCapacity);
  for (uint32_t u = 0; u < 1024; ++u) sh(kBody + 3336 + 2 * u, 1024);

  // The new entry as the card manager makes it: at index 0 = the count.
  const uint32_t length = guest_call(tamain_8002cb04).v0;
  ASSERT_EQ(length, kPacked1 + kPacked2);
  put_str(kEntryName, "TWO CARS");
  guest_call(tamain_8004a714, {kIndex, kEntryName, length, 0, 0x123, 5, 2, 83456, 1, 0});
  ASSERT_EQ(lbu(kBody), 1u);
  ASSERT_EQ(lhu(kBody + 2), kEntryUnits);
  guest_call(tamain_8004a85c, {kIndex});
  const std::vector<uint32_t> units = chain();
  ASSERT_EQ(units.size(), kEntryUnits);
  for (uint32_t n = 0; n < kEntryUnits; ++n) ASSERT_EQ(units[n], n);  // a fresh index: the lowest units
  const std::vector<uint8_t> index = get_bytes(kIndex, kIndexFrames * 128);

  // The file saved whole with its index; the units' bytes go frame by frame.
  const std::vector<uint8_t> unit_bytes = get_bytes(kUnits, kEntryUnits * 128);
  put_bytes(kUnitCopy, unit_bytes.data(), unit_bytes.size());
  clear(kUnits, kEntryUnits * 128);
  put_str(kFileName, "BAKVUS-70813TAREC");
  ASSERT_EQ(guest_call(tamain_8007b208, {0, kFileName, kIndex, kBlocks}).v0, 1u);
  read_directory();
  for (uint32_t n = 0; n < kEntryUnits; ++n) {
    const uint32_t frame = frame_of(kIndexFrames + units[n]);
    ASSERT_NE(frame, 0xFFFFFFFFu) << n;
    ASSERT_EQ(guest_call(tamain_8007b338, {frame, kUnitCopy + 128 * n}).v0, 1u) << n;
  }
  // On the card: the file's first block holds the index, its units follow it.
  const uint8_t* image = mc_image();
  const uint32_t first = frame_of(0) * kCardFrame;
  EXPECT_EQ(std::vector<uint8_t>(image + first, image + first + index.size()), index);
  const uint32_t unit0 = frame_of(kIndexFrames) * kCardFrame;
  EXPECT_EQ(std::vector<uint8_t>(image + unit0, image + unit0 + 128), std::vector<uint8_t>(unit_bytes.begin(), unit_bytes.begin() + 128));

  // Memory cleared: the data buffer, both recordings, the directory, the cells.
  clear(kIndex, kBufferBytes);
  clear(kRec1, kRecBytes);
  clear(kRec2, kRecBytes);
  clear(kArray, 0x200);
  clear(kUnitCopy, kEntryUnits * 128);
  sw(kListed, 0);
  sw(kListedBody, 0);

  read_directory();
  for (uint32_t f = 0; f < kIndexFrames; ++f)
    ASSERT_EQ(guest_call(tamain_8007b414, {frame_of(f), kIndex + 128 * f}).v0, 1u) << f;
  EXPECT_EQ(get_bytes(kIndex, kIndexFrames * 128), index);
  ASSERT_EQ(guest_call(tamain_8004a8b0, {kIndex}).v0, 0u);
  EXPECT_EQ(get_str(kBody + 8), "TWO CARS");
  EXPECT_EQ(lhu(kBody + 8 + 36), 0x123u);
  EXPECT_EQ(lbu(kBody + 8 + 40), 2u);
  EXPECT_EQ(lw(kBody + 8 + 44), 83456u);
  // The units in chain order behind the index, as the card manager reads them.
  sw(kListed, kIndex);
  sw(kListedBody, kBody);
  uint32_t n = 0;
  for (;; ++n) {
    const uint32_t u = guest_call(tamain_8004a7cc, {kIndex, 0, n}).v0;
    if (u == 0xFFFFFFFF) break;
    ASSERT_LT(n, kCapacity);
    ASSERT_EQ(guest_call(tamain_8007b414, {frame_of(kIndexFrames + u), kUnits + 128 * n}).v0, 1u) << n;
  }
  EXPECT_EQ(n, kEntryUnits);
  EXPECT_EQ(get_bytes(kUnits, kEntryUnits * 128), unit_bytes);

  ASSERT_EQ(guest_call(tamain_80048530, {0, 0, 0}).v0, 0u);
  // Both buffers as saved up to their packed lengths, zero behind them.
  std::vector<uint8_t> want1 = saved1, want2 = saved2;
  std::fill(want1.begin() + kPacked1, want1.end(), 0);
  std::fill(want2.begin() + kPacked2, want2.end(), 0);
  EXPECT_EQ(get_bytes(kRec1, kRecBytes), want1);
  EXPECT_EQ(get_bytes(kRec2, kRecBytes), want2);
}

}  // namespace
