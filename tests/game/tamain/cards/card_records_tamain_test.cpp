// tamain's card records on synthetic guest memory: the recordings packed and
// unpacked, the card index of recordings, the sealed records, the title
// frame, the car-settings file and its lists. taos's cells of the same code
// are poisoned and must stay as they were. The part-kind list, the icon data
// and every record are synthetic (plausible, not the disc's).
#include "card_records_tamain_test.routines.h"
#include "tests/game/tamain/cards/card_tamain_kit.h"

#include <string>
#include <vector>

namespace {

// tamain's cells.
constexpr uint32_t kRec1 = 0x800cb910, kRec2 = 0x800cdc64, kRecBytes = 9044;
// The last four bytes, from offset 27556, are the check word over the 27556 bytes before it.
constexpr uint32_t kCareer = 0x800c4c70, kCareerBytes = 27560;
// A halfword that the unpack as second car sets back to 0.
constexpr uint32_t kCarLoadMark = 0x8008f434;
// The data buffer ends exactly where the work area begins: 0x801d300c + 0x1F000 = 0x801f200c. A
// write past the buffer's end therefore lands in the request itself.
constexpr uint32_t kWork = 0x801f200c, kBuffer = 0x801d300c, kBufferBytes = 0x1F000;
// The listed pair must be set together, the second being the first plus 512. The current-car cell
// holds the address of a 96-byte car record, not the record.
constexpr uint32_t kListed = 0x800bea60, kListedBody = 0x800bea64, kCurrentCarCell = 0x800bea94;
// The part kinds are halfwords read up to an end mark of 0xFFFF.
constexpr uint32_t kSlotName = 0x800b53d4, kPartKinds = 0x800935e8;
// In the menu, byte 0 is the number of rows, byte 1 the cursor, byte 2 the rows shown at once (2
// for a two-row list, 4 for five rows or 121), and the word at 4 the address of the rows.
constexpr uint32_t kMenu = 0x80092ee0, kNewRow = 0x800b53bc, kHasNew = 0x800b53cc;
constexpr uint32_t kDeleteHeld = 0x800b53cd, kCountdown = 0x800b53ce;
// Indexed by the save kind of the request; a kind outside 0 to 2 takes the first.
constexpr uint32_t kIcons[3] = {0x80099590, 0x800996e0, 0x80099818};
// The test's own places.
constexpr uint32_t kPacked = 0x80100000, kCar = 0x80108000, kPad = 0x80108100, kName = 0x80108200;

// taos's cells of the card records: its hand-over record's career state and
// buffers' heads, its card work area and data buffer's heads, its list cells
// and GenMenu.
struct Range {
  uint32_t at, bytes;
};
// The second range is the career state's check word, 27556 bytes after its head, so a seal written
// to the wrong program's state is noticed as well as a copy over its first bytes.
constexpr Range kTaosCells[] = {{0x8007ac90, 64}, {0x8007ac90 + 27556, 4}, {0x80081930, 64}, {0x80083c84, 64},
                                {0x801a802c, 64}, {0x8018902c, 64},        {0x8007639c, 24}, {0x8004e8f8, 16}};
// The value depends on the address, so a block copied from one poisoned place to another shows up,
// which one constant byte would hide. The four bytes of a word share a value: at 0x80081930 the
// word number ends in 0x4C, and 0x4C ^ 0xA5 = 0xE9.
uint8_t poison(uint32_t a) { return uint8_t(0xA5 ^ (a >> 2)); }

// This asks the guest's own check routine, so comparisons with it prove which bytes are covered
// and where the value is kept, not the arithmetic. The one value pinned as a number is that of no
// bytes, 0xAAAA3770, further down.
uint32_t check_value(uint32_t at, uint32_t n) { return guest_call(tamain_8007aa0c, {at, n}).v0; }
// The i >> 8 term keeps the pattern from repeating every 256 bytes, so data copied from a place
// 256 bytes off does not compare equal.
void fill(uint32_t at, uint32_t n, uint8_t seed) {
  for (uint32_t i = 0; i < n; ++i) sb(at + i, uint8_t(i * 7 + seed + (i >> 8)));
}
std::vector<uint8_t> zeros(size_t n) { return std::vector<uint8_t>(n, 0); }

// A recording with `stream` control bytes, race kind `kind`, its bytes a pattern.
void recording(uint32_t at, uint32_t stream, uint8_t kind, uint8_t seed) {
  // The pattern goes in first because it covers offsets 844 and 817 too; the stream count and the
  // kind must be written over it.
  fill(at, kRecBytes, seed);
  sh(at + 844, stream);
  sb(at + 817, kind);
}

// Fixture that guards the other program's memory around each test: the cells are poisoned after
// the base set-up and compared before the base tear-down, so a routine that still uses an address
// of taos fails the test even when its own results are right.
class TamainCardRecordsTest : public TamainCardTest {
 protected:
  void SetUp() override {
    TamainCardTest::SetUp();
    for (const Range& r : kTaosCells)
      for (uint32_t a = r.at; a < r.at + r.bytes; ++a) sb(a, poison(a));
  }
  void TearDown() override {
    for (const Range& r : kTaosCells)
      for (uint32_t a = r.at; a < r.at + r.bytes; ++a)
        if (lbu(a) != poison(a)) {
          // ADD_FAILURE does not leave the function, and the break ends just this range: one
          // report per range, the later ranges are still compared, and the base tear-down still
          // runs.
          ADD_FAILURE() << std::hex << "taos's cell changed at 0x" << a;
          break;
        }
    TamainCardTest::TearDown();
  }
};

// ---------------------------------------------------------------------------
// Recordings

TEST_F(TamainCardRecordsTest, PackedLengthIsTheHeaderAndStreamToAWord) {
  // The sum adds 2 and not 3 before cutting to a word, so a single byte over a word adds nothing:
  // 1 + 854 = 855 gives 852, while 2 + 854 = 856 stays. 8190 gives 9044, exactly one recording
  // buffer.
  struct Case { uint32_t stream, length; } cases[] = {{0, 852}, {1, 852}, {2, 856}, {3, 856}, {8190, 9044}};
  for (auto c : cases) {
    sh(kRec1 + 844, c.stream);
    EXPECT_EQ(guest_call(tamain_8002caf0, {kRec1}).v0, c.length) << c.stream;  // (n + 854) & ~3
  }
}

TEST_F(TamainCardRecordsTest, ATwoCarRecordingPacksBothAndUnpacksIntoClearedBuffers) {
  // Kind 2 here is what brings in the second buffer, whose own kind of 0 does not matter. The
  // lengths are (100 + 854) & ~3 = 952 and (7 + 854) & ~3 = 860, and the second recording is
  // packed directly behind the first.
  recording(kRec1, 100, 2, 1);  // 952 bytes
  recording(kRec2, 7, 0, 2);    // 860 bytes
  std::vector<uint8_t> first = get_bytes(kRec1, 952), second = get_bytes(kRec2, 860);
  EXPECT_EQ(guest_call(tamain_8002cb04).v0, 952u + 860u);
  guest_call(tamain_8002cc64, {kPacked});
  EXPECT_EQ(get_bytes(kPacked, 952), first);
  EXPECT_EQ(get_bytes(kPacked + 952, 860), second);

  // Old bytes are put in both buffers so that the zeros expected behind each recording must come
  // from the unpack.
  fill(kRec1, kRecBytes, 9);
  fill(kRec2, kRecBytes, 9);
  guest_call(tamain_8002cbf4, {kPacked});
  EXPECT_EQ(get_bytes(kRec1, 952), first);
  EXPECT_EQ(get_bytes(kRec1 + 952, kRecBytes - 952), zeros(kRecBytes - 952));
  EXPECT_EQ(get_bytes(kRec2, 860), second);
  EXPECT_EQ(get_bytes(kRec2 + 860, kRecBytes - 860), zeros(kRecBytes - 860));
}

TEST_F(TamainCardRecordsTest, AOneCarRecordingKeepsTheSecondBufferAndAsSecondCarTheFirst) {
  // Kind 1 leaves the second buffer out of the packed length: (20 + 854) & ~3 = 872.
  recording(kRec1, 20, 1, 3);  // 872 bytes
  EXPECT_EQ(guest_call(tamain_8002cb04).v0, 872u);
  guest_call(tamain_8002cc64, {kPacked});
  fill(kRec2, kRecBytes, 4);
  std::vector<uint8_t> kept = get_bytes(kRec2, kRecBytes);
  guest_call(tamain_8002cbf4, {kPacked});
  EXPECT_EQ(get_bytes(kRec2, kRecBytes), kept);

  // The same packed recording now goes in as the second car: the first buffer must keep this new
  // pattern, and the mark set to 1 must come back as 0.
  fill(kRec1, kRecBytes, 5);
  kept = get_bytes(kRec1, kRecBytes);
  sh(kCarLoadMark, 1);
  guest_call(tamain_8002cbb4, {kPacked});
  EXPECT_EQ(get_bytes(kRec1, kRecBytes), kept);
  EXPECT_EQ(get_bytes(kRec2, 872), get_bytes(kPacked, 872));
  EXPECT_EQ(get_bytes(kRec2 + 872, kRecBytes - 872), zeros(kRecBytes - 872));
  EXPECT_EQ(lhu(kCarLoadMark), 0u);
}

TEST_F(TamainCardRecordsTest, AnUnpackCopiesNoMoreThanTheBuffer) {
  fill(kPacked, 0x10000, 6);
  // The count comes from card data and can be anything up to 0xFFFF, so each copy has to be held
  // to 9044 bytes. Kind 2 makes the second buffer a target too; as it directly follows the first,
  // the 4096 bytes behind it are the ones watched for an overrun.
  sh(kPacked + 844, 0xFFFF);  // a packed length of 66,388
  sb(kPacked + 817, 2);
  std::vector<uint8_t> after = get_bytes(kRec2 + kRecBytes, 0x1000);
  guest_call(tamain_8002cbf4, {kPacked});
  EXPECT_EQ(get_bytes(kRec1, kRecBytes), get_bytes(kPacked, kRecBytes));
  EXPECT_EQ(get_bytes(kRec2 + kRecBytes, 0x1000), after);
}

// ---------------------------------------------------------------------------
// The card index of recordings, at the data buffer

constexpr uint32_t kIndex = kBuffer, kBody = kIndex + 512;
// An 8-byte head comes before the table. It has room for 64 entries: 8 + 64 * 52 = 3336, where the
// links begin.
uint32_t entry(uint32_t i) { return kBody + 8 + 52 * i; }
// One halfword per unit: the number of the next unit, 0xFFFF at the end of a chain, or 1024 for a
// free unit. The 1024 links end at body offset 5384, which is index offset 5896, the place of the
// index's check word.
uint32_t link(uint32_t u) { return kBody + 3336 + 2 * u; }

// A fresh index of `blocks` blocks: every link free.
void fresh_index(uint32_t blocks) {
  // The 6016 bytes are the 47 card frames of 128 bytes that the index takes. Zeroing leaves the
  // entry count and the units in use at 0, but a zero link would mean "next is unit 0", hence the
  // loop that marks the links free.
  put_bytes(kIndex, zeros(6016).data(), 6016);
  sb(kBody + 1, blocks);
  // A block is 64 frames, and the index's 47 come off the total: one block leaves 17 units, three
  // leave 145.
  sh(kBody + 4, blocks * 64 - 47);
  for (uint32_t u = 0; u < 1024; ++u) sh(link(u), 1024);
}

// Inserts at k, `bytes` long, named `name`, through the replace as the card
// manager calls it; v0.
uint32_t save_as(uint32_t k, uint32_t bytes, const std::string& name) {
  put_str(kName, name);
  // With k equal to the entry count this adds an entry, with k below it the old one is replaced.
  // The result is 0, or 0xFFFFFFFF when it does not fit. The recording's bytes are not an
  // argument: they come from the recording buffers, so a caller fills those first.
  return guest_call(tamain_8004a714, {kIndex, kName, bytes, k, 0x123, 7, 2, 65432, 3, 4}).v0;
}

std::vector<uint32_t> chain(uint32_t k) {
  std::vector<uint32_t> units;
  // The bound is above the 1024 units there can be, so a chain that runs in a circle ends the
  // helper with too many units instead of hanging the test.
  for (uint32_t n = 0; n < 1100; ++n) {
    uint32_t u = guest_call(tamain_8004a7cc, {kIndex, k, n}).v0;
    if (u == 0xFFFFFFFF) break;
    units.push_back(u);
  }
  return units;
}

TEST_F(TamainCardRecordsTest, AnInsertChainsTheLowestFreeUnitsAndSealsItsData) {
  fresh_index(3);
  // Seven scattered units are taken out and the in-use count is set to match, so the new chain has
  // to step around them: 0 and 1, then 5, then 10 to 13.
  for (uint32_t u : {2, 3, 4, 6, 7, 8, 9}) sh(link(u), 0xFFFF);  // held by no entry, not free
  sh(kBody + 2, 7);
  recording(kRec1, 0, 0, 8);  // 852 bytes: 7 units
  put_str(kName, "RUN");
  guest_call(tamain_8004a32c, {kIndex, 852, kName, 0, 0x123, 7, 2, 65432, 3, 4});
  EXPECT_EQ(chain(0), (std::vector<uint32_t>{0, 1, 5, 10, 11, 12, 13}));
  EXPECT_EQ(lhu(link(13)), 0xFFFFu);
  EXPECT_EQ(lhu(link(14)), 1024u);
  EXPECT_EQ(lbu(kBody), 1u);
  // The 7 units held before and the 7 of the new entry.
  EXPECT_EQ(lhu(kBody + 2), 14u);
  uint32_t e = entry(0);
  EXPECT_EQ(get_str(e), "RUN");
  EXPECT_EQ(lhu(e + 32), 0u);
  EXPECT_EQ(lhu(e + 34), 7u);
  EXPECT_EQ(lhu(e + 36), 0x123u);
  EXPECT_EQ(lbu(e + 41), 7u);
  EXPECT_EQ(lbu(e + 40), 2u);
  EXPECT_EQ(lw(e + 44), 65432u);
  EXPECT_EQ(lbu(e + 38), 3u);
  EXPECT_EQ(lbu(e + 39), 4u);
  // The data lies in one piece behind the index, in chain order; it is not spread out by unit
  // number. Unit numbers matter when the frames go to the card.
  EXPECT_EQ(get_bytes(kIndex + 6016, 852), get_bytes(kRec1, 852));
  // The check covers whole units, 7 * 128 = 896 bytes, so the 44 bytes behind the 852 of the
  // recording count as well.
  EXPECT_EQ(lw(e + 48), check_value(kIndex + 6016, 7 * 128));
  // the chain step: n = 0 the first unit, n = the count the end
  EXPECT_EQ(guest_call(tamain_8004a7cc, {kIndex, 0, 0}).v0, 0u);
  EXPECT_EQ(guest_call(tamain_8004a7cc, {kIndex, 0, 7}).v0, 0xFFFFFFFFu);
}

TEST_F(TamainCardRecordsTest, DeletingTheOnlyEntryFreesItsChainAndKeepsItsBytes) {
  fresh_index(3);
  recording(kRec1, 0, 0, 8);
  ASSERT_EQ(save_as(0, 852, "ONLY"), 0u);
  std::vector<uint8_t> bytes = get_bytes(entry(0), 52);
  guest_call(tamain_8004a584, {kIndex, 0});
  EXPECT_EQ(lbu(kBody), 0u);
  EXPECT_EQ(lhu(kBody + 2), 0u);
  for (uint32_t u = 0; u < 7; ++u) EXPECT_EQ(lhu(link(u)), 1024u) << u;
  // The delete frees the links and lowers the count but does not wipe the entry, so the count
  // alone tells whether an entry is live.
  EXPECT_EQ(get_bytes(entry(0), 52), bytes);
  guest_call(tamain_8004a584, {kIndex, 0});  // past the count: nothing
  EXPECT_EQ(lbu(kBody), 0u);
}

TEST_F(TamainCardRecordsTest, ReplacingAnEntryWithALongerOneKeepsTheOthersInOrder) {
  fresh_index(3);
  recording(kRec1, 0, 0, 8);
  for (uint32_t k = 0; k < 4; ++k) ASSERT_EQ(save_as(k, 852, "E" + std::to_string(k)), 0u);
  EXPECT_EQ(lhu(kBody + 2), 28u);
  // (500 + 854) & ~3 = 1352 bytes, which need 11 units of 128. The total then goes from 28 to 28 -
  // 7 + 11 = 32.
  recording(kRec1, 500, 0, 9);  // 1,352 bytes: 11 units
  EXPECT_EQ(save_as(2, 1352, "LONG"), 0u);
  EXPECT_EQ(lbu(kBody), 4u);
  EXPECT_EQ(get_str(entry(0)), "E0");
  EXPECT_EQ(get_str(entry(1)), "E1");
  EXPECT_EQ(get_str(entry(2)), "LONG");
  EXPECT_EQ(get_str(entry(3)), "E3");
  EXPECT_EQ(lhu(kBody + 2), 21u + 11u);
  // the old chain's units 14-20 come first, then the lowest above 27
  EXPECT_EQ(chain(2), (std::vector<uint32_t>{14, 15, 16, 17, 18, 19, 20, 28, 29, 30, 31}));
  // A chain is tied to unit numbers and not to the entry's place in the table, so replacing entry
  // 2 must leave the units of entry 3 alone.
  EXPECT_EQ(chain(3), (std::vector<uint32_t>{21, 22, 23, 24, 25, 26, 27}));
}

TEST_F(TamainCardRecordsTest, AReplaceThatDoesNotFitChangesNothing) {
  fresh_index(1);  // 17 units
  recording(kRec1, 0, 0, 8);
  ASSERT_EQ(save_as(0, 852, "A"), 0u);
  // The length passed, not the recording's own, decides the units: 384 bytes take 3, on top of the
  // 7 of "A".
  ASSERT_EQ(save_as(1, 128 * 3, "B"), 0u);  // 10 in use, 7 free
  std::vector<uint8_t> before = get_bytes(kIndex, 6016 + 17 * 128);
  // Eight units against 7 free. The refusal has to come before anything is deleted or packed,
  // since the comparison below covers the data area too.
  EXPECT_EQ(save_as(2, 8 * 128, "NEW"), 0xFFFFFFFFu);
  EXPECT_EQ(save_as(1, 11 * 128, "BIG"), 0xFFFFFFFFu);  // 7 free and B's 3
  EXPECT_EQ(get_bytes(kIndex, 6016 + 17 * 128), before);
  // A replace may count the units it is about to free: 7 free and B's 3 make exactly the 10
  // needed. This call succeeds and changes the index, so it stands after the comparison.
  EXPECT_EQ(save_as(1, 10 * 128, "FITS"), 0u);
  // a new entry in a full table
  fresh_index(15);
  // Fifteen blocks leave 15 * 64 - 47 = 913 free units, so the refusal can only come from the 64
  // entries already counted.
  sb(kBody, 64);
  before = get_bytes(kIndex, 6016);
  EXPECT_EQ(save_as(64, 852, "SIXTYFIVE"), 0xFFFFFFFFu);
  EXPECT_EQ(get_bytes(kIndex, 6016), before);
}

TEST_F(TamainCardRecordsTest, RenameAndTheNameBuffer) {
  fresh_index(3);
  recording(kRec1, 0, 0, 8);
  ASSERT_EQ(save_as(0, 852, "OLD"), 0u);
  std::vector<uint8_t> fields = get_bytes(entry(0) + 32, 20);
  // 31 characters and the end byte fill the 32-byte name field exactly; the fields right behind it
  // must not change.
  std::string name(31, 'N');
  put_str(kName, name);
  guest_call(tamain_8004a834, {kIndex, kName, 0});
  EXPECT_EQ(get_str(entry(0)), name);
  EXPECT_EQ(get_bytes(entry(0) + 32, 20), fields);
  EXPECT_EQ(guest_call(tamain_80048520).v0, 0x800bea70u);
}

// ---------------------------------------------------------------------------
// Sealed records

// The listed index with entry 0 holding `units` units of the packed first recording.
void listed_entry(uint32_t units) {
  sw(kListed, kIndex);
  sw(kListedBody, kBody);
  // The check is taken over exactly the number of units stored here, so a test has to write its
  // data before calling this, and call it again after each change.
  sh(entry(0) + 34, units);
  sw(entry(0) + 48, check_value(kIndex + 6016, units * 128));
}

TEST_F(TamainCardRecordsTest, EachSealedRecordChecksAndFailsOnAChangedByte) {
  // career state
  fill(kCareer, kCareerBytes, 1);
  EXPECT_EQ(guest_call(tamain_8002ca98, {kPacked}).v0, kCareerBytes);
  // Taken after the call, so a check word that the packing writes into the state is part of what
  // is expected.
  std::vector<uint8_t> career = get_bytes(kCareer, kCareerBytes);
  EXPECT_EQ(get_bytes(kPacked, kCareerBytes), career);
  // The first byte, the first byte of the check word at 27556, and the last byte it covers at
  // 27555. Each is flipped, tried and flipped back.
  for (uint32_t at : {0u, kCareerBytes - 4, kCareerBytes - 5}) {
    sb(kPacked + at, lbu(kPacked + at) ^ 0x10);
    // This check answers 1 for good and 0 for bad. The others in this test answer 0 for good and
    // 0xFFFFFFFF for bad.
    EXPECT_EQ(guest_call(tamain_8002ca48, {kPacked}).v0, 0u) << at;
    sb(kPacked + at, lbu(kPacked + at) ^ 0x10);
  }
  EXPECT_EQ(get_bytes(kCareer, kCareerBytes), career);
  // Part of the state is changed so that the good load has something to bring back; the failed
  // ones above had to leave it alone.
  fill(kCareer, 64, 2);
  EXPECT_EQ(guest_call(tamain_8002ca48, {kPacked}).v0, 1u);
  EXPECT_EQ(get_bytes(kCareer, kCareerBytes), career);

  // settings file: first byte, check word, last byte before it
  fill(kBuffer, 14436, 3);
  // The file is 512 bytes of title frame, 120 slots of 116 bytes and the check word: 512 + 13920 =
  // 14432. The seal returns the value it stores.
  uint32_t v = guest_call(tamain_80047228, {kBuffer}).v0;
  EXPECT_EQ(v, lw(kBuffer + 14432));
  EXPECT_EQ(guest_call(tamain_80047254, {kBuffer}).v0, 0u);
  for (uint32_t at : {0u, 14432u, 14431u}) {
    sb(kBuffer + at, lbu(kBuffer + at) ^ 1);
    EXPECT_EQ(guest_call(tamain_80047254, {kBuffer}).v0, 0xFFFFFFFFu) << at;
    sb(kBuffer + at, lbu(kBuffer + at) ^ 1);
  }

  // index record: its own word counted as 0; a failure leaves it 0
  fresh_index(3);
  recording(kRec1, 0, 0, 8);
  ASSERT_EQ(save_as(0, 852, "X"), 0u);
  guest_call(tamain_8004a85c, {kIndex});
  uint32_t sealed = lw(kIndex + 5896);
  EXPECT_EQ(guest_call(tamain_8004a8b0, {kIndex}).v0, 0u);
  EXPECT_EQ(lw(kIndex + 5896), sealed);
  // Byte 6015 is the last of the 47 frames, so the padding behind the check word is covered as
  // well.
  for (uint32_t at : {0u, 5896u, 6015u}) {
    sb(kIndex + at, lbu(kIndex + at) ^ 1);
    EXPECT_EQ(guest_call(tamain_8004a8b0, {kIndex}).v0, 0xFFFFFFFFu) << at;
    EXPECT_EQ(lw(kIndex + 5896), 0u) << at;
    sb(kIndex + at, lbu(kIndex + at) ^ 1);
    // The whole word has to be put back because the failed check left it 0. It comes after the
    // flip: for offset 5896 the flip back works on that zeroed word and would otherwise leave 1
    // there.
    sw(kIndex + 5896, sealed);
  }

  // entry data: good, then a changed first and last byte
  sw(kListed, kIndex);
  sw(kListedBody, kBody);
  fill(kRec1, kRecBytes, 7);
  EXPECT_EQ(guest_call(tamain_80048530, {0, 0, 0}).v0, 0u);
  EXPECT_EQ(get_bytes(kRec1, 852), get_bytes(kIndex + 6016, 852));
  // Offset 895 lies past the 852 recording bytes but inside the seventh unit, so a change there
  // must still be refused, and refused before the buffer is written.
  for (uint32_t at : {0u, 7 * 128 - 1u}) {
    sb(kIndex + 6016 + at, lbu(kIndex + 6016 + at) ^ 1);
    fill(kRec1, kRecBytes, 7);
    EXPECT_EQ(guest_call(tamain_80048530, {0, 0, 0}).v0, 0xFFFFFFFFu) << at;
    EXPECT_EQ(lbu(kRec1 + 5), uint8_t(5 * 7 + 7)) << "untouched";
    sb(kIndex + 6016 + at, lbu(kIndex + 6016 + at) ^ 1);
  }
}

TEST_F(TamainCardRecordsTest, AnEntryCheckRefusesLengthsItsUnitsDoNotHold) {
  fresh_index(3);
  sh(kIndex + 6016 + 844, 0);
  listed_entry(0);
  // The stored value does match here, so it is the length of 0 units that has to be refused, not
  // the check value.
  EXPECT_EQ(lw(entry(0) + 48), 0xAAAA3770u);  // the value of no bytes
  EXPECT_EQ(guest_call(tamain_80048530, {0, 0, 0}).v0, 0xFFFFFFFFu);
  // a stream count of 8,200: 9,052 bytes, more than a buffer
  fill(kIndex + 6016, 72 * 128, 4);
  // (8200 + 854) & ~3 = 9052, against a buffer of 9044. The 72 units hold 9216 bytes, so the units
  // are not what refuses it.
  sh(kIndex + 6016 + 844, 8200);
  sb(kIndex + 6016 + 817, 0);
  listed_entry(72);
  EXPECT_EQ(guest_call(tamain_80048530, {0, 0, 1}).v0, 0xFFFFFFFFu);
  // two cars whose second does not fit the units checked
  sh(kIndex + 6016 + 844, 0);
  sb(kIndex + 6016 + 817, 2);
  // The second recording starts at 852, right behind the first, and packs to (4 + 854) & ~3 = 856.
  // The two need 1708 bytes: 13 units hold 1664, 14 hold 1792.
  sh(kIndex + 6016 + 852 + 844, 4);
  listed_entry(13);  // 1,664 bytes of 852 + 856
  EXPECT_EQ(guest_call(tamain_80048530, {0, 0, 0}).v0, 0xFFFFFFFFu);
  listed_entry(14);
  EXPECT_EQ(guest_call(tamain_80048530, {0, 0, 0}).v0, 0u);
  EXPECT_EQ(get_bytes(kRec2, 856), get_bytes(kIndex + 6016 + 852, 856));
  // as the second car only the first need fit
  listed_entry(7);
  // 7 units hold 896 bytes, enough for the first recording's 852, although its kind still says two
  // cars.
  EXPECT_EQ(guest_call(tamain_80048530, {0, 0, 1}).v0, 0u);
}

TEST_F(TamainCardRecordsTest, BadCardDataFailsItsChecksWithoutRunningOver) {
  fresh_index(3);
  // More entries than the table's 64. The index is sealed again after each change, so a refusal
  // comes from the contents and not from the check value.
  sb(kBody, 200);
  sh(entry(0) + 32, 5);
  sh(entry(0) + 34, 3);
  sh(link(5), 6);
  sh(link(6), 5);  // a cycle
  fill(kIndex + 6016, 3 * 128, 1);
  sh(kIndex + 6016 + 844, 0xFFFF);
  guest_call(tamain_8004a85c, {kIndex});  // a matching value proves nothing
  EXPECT_EQ(guest_call(tamain_8004a8b0, {kIndex}).v0, 0xFFFFFFFFu);
  sb(kBody, 1);
  guest_call(tamain_8004a85c, {kIndex});
  EXPECT_EQ(guest_call(tamain_8004a8b0, {kIndex}).v0, 0xFFFFFFFFu);  // the cycle
  // With the circle cut, the pieces agree: the chain 5, 6 has two links, the entry says 2 units
  // and the index says 2 in use.
  sh(link(6), 0xFFFF);
  sh(entry(0) + 34, 2);
  sh(kBody + 2, 2);
  guest_call(tamain_8004a85c, {kIndex});
  EXPECT_EQ(guest_call(tamain_8004a8b0, {kIndex}).v0, 0u);  // now it holds together
  // Three units are 384 bytes, less than the 852 every recording needs, so the entry is refused
  // although its check value fits.
  listed_entry(3);
  std::vector<uint8_t> rec1 = get_bytes(kRec1, kRecBytes);
  EXPECT_EQ(guest_call(tamain_80048530, {0, 0, 0}).v0, 0xFFFFFFFFu);
  EXPECT_EQ(get_bytes(kRec1, kRecBytes), rec1);
  // a delete along a cycle ends
  sh(link(6), 5);
  guest_call(tamain_8004a584, {kIndex, 0});
  EXPECT_EQ(lhu(link(5)), 1024u);
  EXPECT_EQ(lhu(link(6)), 1024u);
}

// ---------------------------------------------------------------------------
// Title frame

class TamainTitleFrameTest : public TamainCardRecordsTest {
 protected:
  void request(uint8_t kind, uint8_t load, std::vector<uint8_t> title) {
    sw(kWork, kBuffer);
    // Just the low byte, 2, reaches the frame as its block count at offset 3; the 3 above it must
    // not show.
    sw(kWork + 4, 0x302);
    sb(kWork + 8, kind);
    sb(kWork + 9, load);
    // The zeros end the title and also wipe what an earlier, longer request left behind it.
    title.resize(31, 0);
    put_bytes(kWork + 16, title.data(), title.size());
  }
  // The icon expansion is replaced, so its arguments can be read from the recorded calls and the
  // icon area of the frame stays unwritten.
  StandIn expand_{TA_SLOT(tamain_80071678)};
};

TEST_F(TamainTitleFrameTest, ALoadClearsTheBufferAndBuildsNoFrame) {
  fill(kBuffer, kBufferBytes, 3);
  request(2, 1, {0x24, 0x22});
  guest_call(tamain_8003da70);
  EXPECT_EQ(get_bytes(kBuffer, kBufferBytes), zeros(kBufferBytes));
  EXPECT_TRUE(expand_.calls().empty());
}

TEST_F(TamainTitleFrameTest, ASettingsSaveFrame) {
  request(2, 0, {0x24, 0x22});
  guest_call(tamain_8003da70);
  // The title goes from JIS to Shift-JIS: 0x24 0x22 becomes 0x82 0xA0, the second byte being 0x22
  // + 0x7E. Below, 0x24 0x73 becomes 0x82 0xF1 in the same way.
  EXPECT_EQ(get_bytes(kBuffer, 8), (std::vector<uint8_t>{0x56, 0x51, 0x11, 0x02, 0x82, 0xA0, 0, 0}));
  ASSERT_EQ(expand_.calls().size(), 1u);
  EXPECT_EQ(expand_.calls()[0][0], kBuffer + 96);
  EXPECT_EQ(expand_.calls()[0][1], kIcons[2]);
  EXPECT_EQ(expand_.calls()[0][2], 416u);
  EXPECT_EQ(get_bytes(kBuffer + 512, 64), zeros(64));

  request(1, 0, {0xA4, 0xA2, 0x24, 0x73});  // the top bits masked
  guest_call(tamain_8003da70);
  EXPECT_EQ(get_bytes(kBuffer + 4, 6), (std::vector<uint8_t>{0x82, 0xA0, 0x82, 0xF1, 0, 0}));
  EXPECT_EQ(expand_.calls()[1][1], kIcons[1]);
}

TEST_F(TamainTitleFrameTest, KindsOutsideTheRecordsBuildAMainSave) {
  fill(kCareer, kCareerBytes, 5);
  // The kinds just outside the range of 1 and 2 and the largest byte: each must fall back to the
  // main save, which seals the career state in place and copies it behind the 512-byte title
  // frame.
  for (uint8_t kind : {uint8_t(0), uint8_t(3), uint8_t(0xFF)}) {
    request(kind, 0, {0x24, 0x22});
    guest_call(tamain_8003da70);
    EXPECT_EQ(expand_.calls().back()[1], kIcons[0]) << int(kind);
    EXPECT_EQ(get_bytes(kBuffer + 512, kCareerBytes), get_bytes(kCareer, kCareerBytes)) << int(kind);
    EXPECT_EQ(lw(kCareer + 27556), check_value(kCareer, 27556));
  }
}

TEST_F(TamainTitleFrameTest, ATitleWithoutItsEndStopsBeforeTheIcon) {
  // The request helper is not used because it always ends the title with zeros.
  sw(kWork, kBuffer);
  sb(kWork + 8, 2);
  sb(kWork + 9, 0);
  for (uint32_t i = 0; i < 60; ++i) sh(kWork + 16 + 2 * i, 0x2224);  // bytes 0x24 0x22, never 0
  guest_call(tamain_8003da70);
  // The title field runs from offset 4 to 95, room for 46 two-byte characters. The last one must
  // be written whole, and nothing after it.
  EXPECT_EQ(lbu(kBuffer + 94), 0x82u);
  EXPECT_EQ(lbu(kBuffer + 95), 0xA0u);
  EXPECT_EQ(get_bytes(kBuffer + 96, 416), zeros(416));  // the icon's, left to the expansion
}

// ---------------------------------------------------------------------------
// Car-settings file and lists

constexpr uint32_t kFile = kBuffer;
// A slot holds a name of 18 bytes, the 96-byte car record at 18 and a used mark at 114.
uint32_t slot(uint32_t i) { return kFile + 512 + 116 * i; }
void used_slots(uint32_t n, uint16_t car) {
  put_bytes(kFile, zeros(14436).data(), 14436);
  for (uint32_t i = 0; i < n; ++i) {
    // The fill stops before the mark, and the slot number as seed makes neighbouring slots differ,
    // so a wrong move shows.
    fill(slot(i), 114, uint8_t(i));
    sh(slot(i) + 18, car);
    sh(slot(i) + 114, 1);
  }
}

class TamainSettingsTest : public TamainCardRecordsTest {
 protected:
  void SetUp() override {
    TamainCardRecordsTest::SetUp();
    sw(kCurrentCarCell, kCar);
    fill(kCar, 96, 40);
    sh(kCar, 0x2015);  // car 21, colour 2
    sh(kPartKinds, 3);
    sh(kPartKinds + 2, 9);
    sh(kPartKinds + 4, 0xFFFF);
  }
  // The used slot holding the current car's record with `number` in word 0.
  void car_slot(uint32_t i, uint16_t number) {
    put_bytes(slot(i) + 18, get_bytes(kCar, 96).data(), 96);
    // Written after the copy, since the car number is the first halfword of the record just
    // copied.
    sh(slot(i) + 18, number);
    sh(slot(i) + 114, 1);
  }
  uint32_t status(uint32_t row) { return lbu(kFile + 17376 + row); }
  uint32_t row_slot(uint32_t row) { return lw(kFile + 16384 + 8 * row + 4); }
  StandIn part_test_{TA_SLOT(tamain_8004ab60)};
  StandIn reset_{TA_SLOT(tamain_8003b844), [](CPU* cpu) { sb(cpu->a0() + 1, 0); }};
  StandIn sound_{TA_SLOT(tamain_80035740)};
  StandIn list_{TA_SLOT(tamain_8003b91c), 0xFFFFFFFF};
};

TEST_F(TamainSettingsTest, StoreLoadAndTheSlotCheck) {
  put_bytes(kFile, zeros(14436).data(), 14436);
  put_str(kSlotName, "MY SETTING");
  guest_call(tamain_8004701c, {kFile, 0});
  EXPECT_EQ(get_bytes(kFile + 530, 96), get_bytes(kCar, 96));
  EXPECT_EQ(get_str(kFile + 512), "MY SETTING");
  EXPECT_EQ(lhu(kFile + 626), 1u);

  std::vector<uint8_t> car = get_bytes(kCar, 96);
  // 120 is one past the last slot: the load returns 0 and leaves the car as it was.
  EXPECT_EQ(guest_call(tamain_80047130, {kFile, 120}).v0, 0u);
  EXPECT_EQ(get_bytes(kCar, 96), car);
  sb(kFile + 530 + 70, 0x5E);
  EXPECT_EQ(guest_call(tamain_80047130, {kFile, 0}).v0, 1u);
  EXPECT_EQ(lbu(kCar + 70), 0x5Eu);
  EXPECT_EQ(guest_call(tamain_80047128, {119}).v0, 1u);
  EXPECT_EQ(guest_call(tamain_80047128, {120}).v0, 0u);

  car_slot(1, 0x7015);  // another colour: passes
  EXPECT_EQ(guest_call(tamain_8004ac80, {slot(1) + 18}).v0, 0u);
  // One call for each kind in the list, 3 and 9, stopping at the 0xFFFF.
  ASSERT_EQ(part_test_.calls().size(), 2u);
  EXPECT_EQ(part_test_.calls()[0][1], 3u);
  EXPECT_EQ(part_test_.calls()[1][1], 9u);
  sh(slot(1) + 18, 0x2016);
  // 0xFFFFFFFF means another car, 0xFFFFFFFE the same car with something that does not match: a
  // differing halfword at 30 of the record, or a failed part test.
  EXPECT_EQ(guest_call(tamain_8004ac80, {slot(1) + 18}).v0, 0xFFFFFFFFu);
  sh(slot(1) + 18, 0x2015);
  sh(slot(1) + 18 + 30, lhu(kCar + 30) + 1);
  EXPECT_EQ(guest_call(tamain_8004ac80, {slot(1) + 18}).v0, 0xFFFFFFFEu);
  sh(slot(1) + 18 + 30, lhu(kCar + 30));
  part_test_.result = 0xFFFFFFFE;
  EXPECT_EQ(guest_call(tamain_8004ac80, {slot(1) + 18}).v0, 0xFFFFFFFEu);
}

TEST_F(TamainSettingsTest, DeletingASlotMovesTheLaterOnesDown) {
  used_slots(6, 0x15);
  std::vector<uint8_t> four = get_bytes(slot(4), 116), five = get_bytes(slot(5), 116);
  guest_call(tamain_80046f34, {kFile, 3});
  EXPECT_EQ(get_bytes(slot(3), 116), four);
  EXPECT_EQ(get_bytes(slot(4), 116), five);
  // The used slots stay packed from 0, so the mark that goes is that of the last one, whichever
  // slot was deleted.
  EXPECT_EQ(lhu(slot(5) + 114), 0u);
  used_slots(120, 0x15);
  std::vector<uint8_t> one = get_bytes(slot(1), 116);
  guest_call(tamain_80046f34, {kFile, 0});
  EXPECT_EQ(get_bytes(slot(0), 116), one);
  EXPECT_EQ(lhu(slot(118) + 114), 1u);
  EXPECT_EQ(lhu(slot(119) + 114), 0u);
}

TEST_F(TamainSettingsTest, ListsOfAnEmptyAFullAndAFiveRowFile) {
  used_slots(0, 0);
  // The load list of an empty file has just its closing row, with 0xFFFFFFFE for a slot and status
  // 2. The save list adds a row for a new slot, status 3, pointing at the first free slot.
  guest_call(tamain_800477a8, {kFile});
  EXPECT_EQ(lbu(kMenu), 1u);
  EXPECT_EQ(row_slot(0), 0xFFFFFFFEu);
  EXPECT_EQ(status(0), 2u);
  guest_call(tamain_80047c68, {kFile});
  EXPECT_EQ(lbu(kMenu), 2u);
  EXPECT_EQ(lbu(kMenu + 2), 2u);
  EXPECT_EQ(lw(kMenu + 4), kFile + 16384);
  EXPECT_EQ(row_slot(0), 0u);
  EXPECT_EQ(status(0), 3u);
  EXPECT_EQ(lhu(kNewRow), 0u);
  EXPECT_EQ(lbu(kHasNew), 1u);
  EXPECT_EQ(lbu(kMenu + 1), 0u);

  used_slots(120, 0x15);
  guest_call(tamain_80047c68, {kFile});
  EXPECT_EQ(lbu(kMenu), 121u);
  // With all 120 slots used there is no new row, so its number is 0xFFFF and the cursor starts on
  // the closing row, 120.
  EXPECT_EQ(lhu(kNewRow), 0xFFFFu);
  EXPECT_EQ(lbu(kHasNew), 0u);
  EXPECT_EQ(lbu(kMenu + 1), 120u);
  EXPECT_EQ(lbu(kMenu + 12), 120u);
  EXPECT_EQ(lbu(kMenu + 2), 4u);

  used_slots(0, 0);
  car_slot(0, 0x2015);
  car_slot(1, 0x2016);
  car_slot(2, 0x2015);
  car_slot(3, 0x2015);
  // Slot 2 fails the part test with -3, yet its row shows 0xFE, the low byte of the slot check's
  // own -2. Row 1 is another car and shows 0xFF.
  part_test_.act = [&](CPU* cpu) { cpu->v0() = cpu->a0() == slot(2) + 18 ? 0xFFFFFFFD : 0; };
  guest_call(tamain_800477a8, {kFile});
  EXPECT_EQ(lbu(kMenu), 5u);
  EXPECT_EQ(lbu(kMenu + 2), 4u);
  EXPECT_EQ(std::vector<uint32_t>({status(0), status(1), status(2), status(3), status(4)}),
            std::vector<uint32_t>({0, 0xFF, 0xFE, 0, 2}));
}

TEST_F(TamainSettingsTest, TheLoadInputRefusesAnotherCarsRow) {
  used_slots(0, 0);
  car_slot(0, 0x2015);
  car_slot(1, 0x2016);
  guest_call(tamain_800477a8, {kFile});
  list_.result = 1;
  EXPECT_EQ(guest_call(tamain_800479b8, {kPad}).v0, 0xFFFFFFFFu);
  ASSERT_EQ(sound_.calls().size(), 1u);
  EXPECT_EQ(sound_.calls()[0][0], 6u);
  // The return address pins the call to its place in the routine.
  EXPECT_EQ(list_.calls()[0].ra, 0x80047a48u);
  list_.result = 0;
  EXPECT_EQ(guest_call(tamain_800479b8, {kPad}).v0, 0u);
  list_.result = 2;
  // The closing row gives 120, a number no slot has, so a caller can tell it from a slot to load.
  EXPECT_EQ(guest_call(tamain_800479b8, {kPad}).v0, 120u);
  list_.result = 0xFFFFFFFE;
  EXPECT_EQ(guest_call(tamain_800479b8, {kPad}).v0, 0xFFFFFFFEu);
  // a page down moves the cursor ten, held to the last row
  sh(kPad + 4, 0x200);
  EXPECT_EQ(guest_call(tamain_800479b8, {kPad}).v0, 0xFFFFFFFFu);
  EXPECT_EQ(lbu(kMenu + 1), 2u);
  EXPECT_EQ(sound_.calls().back()[0], 0u);
}

TEST_F(TamainSettingsTest, TheDeletePairDeletesAUsedSlotSixteenCallsLater) {
  used_slots(4, 0x15);
  guest_call(tamain_80047c68, {kFile});
  sh(kPad + 2, 0x0C00);
  // Rows 0 to 3 are the used slots, 4 the new slot and 5 the closing row. There is nothing to
  // delete on row 4, so the error sound plays and no countdown starts.
  list_.result = 4;  // the new-slot row
  EXPECT_EQ(guest_call(tamain_80047ecc, {kFile, kPad}).v0, 0xFFFFFFFDu);
  EXPECT_EQ(sound_.calls().back()[0], 6u);
  EXPECT_EQ(lbu(kCountdown), 0u);
  EXPECT_EQ(list_.calls().back().ra, 0x80047fecu);

  std::vector<uint8_t> three = get_bytes(slot(3), 116);
  list_.result = 2;
  sb(kMenu + 1, 2);
  EXPECT_EQ(guest_call(tamain_80047ecc, {kFile, kPad}).v0, 0xFFFFFFFDu);
  EXPECT_EQ(sound_.calls().back()[0], 1u);
  EXPECT_EQ(lbu(kDeleteHeld), 1u);
  size_t list_calls = list_.calls().size();
  for (int i = 1; i <= 16; ++i) {
    EXPECT_EQ(guest_call(tamain_80047ecc, {kFile, kPad}).v0, 0xFFFFFFFDu) << i;
    // The delete happens on the 16th call. Slot 2 goes, slot 3 moves down into it, and the mark of
    // slot 3 is cleared.
    EXPECT_EQ(lhu(slot(3) + 114), i < 16 ? 1u : 0u) << i;
  }
  EXPECT_EQ(list_.calls().size(), list_calls) << "the pad is not read while it counts down";
  EXPECT_EQ(get_bytes(slot(2), 116), three);
  EXPECT_EQ(lbu(kMenu), 5u);  // 3 used, new, closing
  // The list has been built again and the cursor is on the new-slot row, now row 3.
  EXPECT_EQ(lbu(kMenu + 1), 3u);

  // without the pair a row is the slot to save into
  sh(kPad + 2, 0);
  list_.result = 3;
  EXPECT_EQ(guest_call(tamain_80047ecc, {kFile, kPad}).v0, 3u);
  EXPECT_EQ(lbu(kDeleteHeld), 0u);
  list_.result = 4;
  EXPECT_EQ(guest_call(tamain_80047ecc, {kFile, kPad}).v0, 120u);
}

TEST_F(TamainSettingsTest, TheNameStep) {
  StandIn keys{TA_SLOT(tamain_8003c378)};
  // 0 and 0xFFFFFFFE pass through; the other results tried, 1 and 5, come back as 0xFFFFFFFF.
  for (auto c : {std::pair<uint32_t, uint32_t>{0xFFFFFFFE, 0xFFFFFFFE}, {0, 0}, {1, 0xFFFFFFFF}, {5, 0xFFFFFFFF}}) {
    keys.result = c.first;
    EXPECT_EQ(guest_call(tamain_800484c0, {kPad}).v0, c.second);
  }
  EXPECT_EQ(keys.calls()[0][0], 0x80092ef0u);
  EXPECT_EQ(keys.calls()[0][1], kPad);
}

}  // namespace
