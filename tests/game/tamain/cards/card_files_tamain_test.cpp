// tamain's card file operations over stand-ins of the library core: the
// waited pattern and its members, the save that creates, the create, the
// delete and the format, the directory frames, the search and the frame
// lookup on synthetic directory arrays, the listing and the first-file
// routine on the run time's device table.
#include "card_files_tamain_test.routines.h"
#include "tests/game/tamain/cards/card_tamain_kit.h"

#include <deque>
#include <string>
#include <vector>

namespace {

using namespace tmcard;
using namespace std::string_literals;

// The test cases put further names at 16-byte steps from kName, up to kName + 48, which stays
// below kBuf. The 15 directory records of 32 bytes take 480 bytes, well short of kEntries.
constexpr uint32_t kName = 0x80100100, kBuf = 0x80100200, kArray = 0x80101000, kEntries = 0x80102000;

// The core as recorders: every call is written into trace_ as a word, the
// waits answer the results queued in waits_ (1 once the queue is empty).
class CardFilesTamainTest : public TamainCardTest {
 protected:
  void SetUp() override {
    TamainCardTest::SetUp();
    // The recorders trace the name's address, not its text, so this text only has to be there. The
    // search and first-file tests put their own over it.
    put_str(kName, "TA-SETTINGS");
  }
  void note(const std::string& word) {
    if (!trace_.empty()) trace_ += ' ';
    trace_ += word;
  }
  // Each argument is printed as a signed decimal, so a guest address comes out negative:
  // 0x80100100 reads -2146434816. The expected traces have to build their addresses with the same
  // int32_t cast.
  static std::string args(CPU* cpu, int n) {
    std::string s;
    for (int i = 0; i < n; ++i) {
      if (i) s += ',';
      s += std::to_string(int32_t(arg_of(cpu, i)));
    }
    return s;
  }
  // The first four arguments are in registers. The fifth is at sp + 16, above the 16 bytes the
  // calling convention reserves for those four.
  static uint32_t arg_of(CPU* cpu, int i) { return i < 4 ? cpu->r[R_A0 + i] : lw(cpu->sp() + 16 + 4 * (i - 4)); }
  StandIn::Action rec(const char* what, int n, uint32_t* result) {
    return [this, what, n, result](CPU* cpu) {
      note(std::string(what) + "("s + args(cpu, n) + ")");
      cpu->v0() = *result;
    };
  }

  std::string trace_;
  std::deque<uint32_t> waits_;
  uint32_t start_ = 6, create_ = 1, open_ = 4, raw_ = 1;
  StandIn select_{TA_SLOT(tamain_8007aa94), [this](CPU* cpu) { note("select("s + args(cpu, 1) + ")"); }};
  // The answer goes into the trace as well, so an expected string shows at which wait an operation
  // gave up.
  StandIn wait_{TA_SLOT(tamain_8007ad50), [this](CPU* cpu) {
                  uint32_t r = waits_.empty() ? 1 : waits_.front();
                  if (!waits_.empty()) waits_.pop_front();
                  note("wait="s + std::to_string(r));
                  cpu->v0() = r;
                }};
  StandIn read_{TA_SLOT(tamain_8007aea8), rec("read", 4, &start_)};
  StandIn write_{TA_SLOT(tamain_8007af84), rec("write", 4, &start_)};
  StandIn erase_{TA_SLOT(tamain_8007adf0), rec("erase", 1, &start_)};
  StandIn format_{TA_SLOT(tamain_8007adac), rec("format", 0, &start_)};
  StandIn raw_read_{TA_SLOT(tamain_8007af4c), rec("rawread", 2, &raw_)};
  StandIn raw_write_{TA_SLOT(tamain_8007b028), rec("rawwrite", 2, &raw_)};
  StandIn open_file_{TA_SLOT(tamain_8007ab0c), rec("open", 2, &open_)};
  StandIn close_file_{TA_SLOT(tamain_8007ab50), rec("close", 0, &open_)};
};

// Both transfers take the card, name, buffer, first frame and number of frames. The card goes to
// the select and the other four to the start. An answer other than 1 from the first wait ends the
// operation before the start, and a start of 0 ends it before the second wait.
TEST_F(CardFilesTamainTest, TheWaitedTransfersCheckTheCardStartAndWaitAgain) {
  const std::string n = std::to_string(int32_t(kName)), b = std::to_string(int32_t(kBuf));
  const struct {
    NativeFn fn;
    std::vector<uint32_t> waits;
    uint32_t start, v0;
    std::string trace;
  } cases[] = {
      {tamain_8007b0d0, {1, 1}, 6, 1, "select(5) wait=1 read("s + n + ","s + b + ",3,2) wait=1"},
      {tamain_8007b398, {1, 1}, 8, 1, "select(5) wait=1 write("s + n + ","s + b + ",3,2) wait=1"},
      {tamain_8007b0d0, {3}, 6, 0, "select(5) wait=3"},                               // no card
      {tamain_8007b0d0, {5}, 6, 0, "select(5) wait=5"},                               // a new card
      {tamain_8007b398, {1}, 0, 0, "select(5) wait=1 write("s + n + ","s + b + ",3,2)"},  // no such file
      {tamain_8007b0d0, {1, 2}, 6, 0, "select(5) wait=1 read("s + n + ","s + b + ",3,2) wait=2"},
  };
  for (const auto& c : cases) {
    trace_.clear();
    waits_.assign(c.waits.begin(), c.waits.end());
    start_ = c.start;
    // Success is a plain 1: the 6 or 8 the start answers does not come through.
    EXPECT_EQ(guest_call(c.fn, {5, kName, kBuf, 3, 2}).v0, c.v0) << c.trace;
    EXPECT_EQ(trace_, c.trace);
  }
  // the whole file: frames 0 on, 64 a block
  trace_.clear();
  // The last case has used up its queue and left start_ at 6, so both waits answer 1 and the read
  // starts. Two blocks become 2 x 64 = 128 frames.
  EXPECT_EQ(guest_call(tamain_8007b474, {0, kName, kBuf, 2}).v0, 1u);
  EXPECT_EQ(trace_, "select(0) wait=1 read("s + n + ","s + b + ",0,128) wait=1");
}

TEST_F(CardFilesTamainTest, TheFrameTransfersUseTheSelectedCard) {
  const std::string b = std::to_string(int32_t(kBuf));
  // No select appears in these traces: the frame transfers take only a frame number and a buffer,
  // and begin with the wait.
  EXPECT_EQ(guest_call(tamain_8007b414, {17, kBuf}).v0, 1u);
  EXPECT_EQ(trace_, "wait=1 rawread(17,"s + b + ") wait=1");
  trace_.clear();
  EXPECT_EQ(guest_call(tamain_8007b338, {18, kBuf}).v0, 1u);
  EXPECT_EQ(trace_, "wait=1 rawwrite(18,"s + b + ") wait=1");
  trace_.clear();
  raw_ = 0;
  EXPECT_EQ(guest_call(tamain_8007b414, {17, kBuf}).v0, 0u);
  EXPECT_EQ(trace_, "wait=1 rawread(17,"s + b + ")");
  trace_.clear();
  // raw_ is still 0 here, but the answer 3 ends the transfer before the raw write is reached.
  waits_ = {3};
  EXPECT_EQ(guest_call(tamain_8007b338, {18, kBuf}).v0, 0u);
  EXPECT_EQ(trace_, "wait=3");
}

// The save tries the write first and creates the file only when that write answers 0. The second
// write has the same arguments and follows the create with no wait between them.
TEST_F(CardFilesTamainTest, ASaveCreatesAMissingFileAndWritesItFromItsStart) {
  const std::string n = std::to_string(int32_t(kName)), b = std::to_string(int32_t(kBuf));
  const std::string w = "write("s + n + ","s + b + ",0,128)";
  StandIn create(TA_SLOT(tamain_8007bb00), rec("create", 2, &create_));
  // the file is there
  start_ = 8;
  EXPECT_EQ(guest_call(tamain_8007b208, {0, kName, kBuf, 2}).v0, 1u);
  EXPECT_EQ(trace_, "select(0) wait=1 "s + w + " wait=1");
  // missing: created with the blocks asked, then written
  trace_.clear();
  int writes = 0;
  // This replaces the recorder's fixed answer: the first write finds no file (0) and the second
  // one starts (8). The count must go back to 0 before the next save, or its first write would
  // succeed.
  write_.act = [&](CPU* cpu) {
    note("write("s + args(cpu, 4) + ")");
    cpu->v0() = ++writes == 1 ? 0 : 8;
  };
  EXPECT_EQ(guest_call(tamain_8007b208, {0, kName, kBuf, 2}).v0, 1u);
  EXPECT_EQ(trace_, "select(0) wait=1 "s + w + " create("s + n + ",2) "s + w + " wait=1");
  // no room for it
  trace_.clear();
  writes = 0;
  // With the create refused, the save ends with 0, without a second write or a second wait.
  create_ = 0;
  EXPECT_EQ(guest_call(tamain_8007b208, {0, kName, kBuf, 2}).v0, 0u);
  EXPECT_EQ(trace_, "select(0) wait=1 "s + w + " create("s + n + ",2)");
}

// The open's second argument carries the block count in its upper half beside 0x200: three blocks
// give 196608 + 512 = 197120. An open that answers -1 is not followed by a close.
TEST_F(CardFilesTamainTest, TheCreateOpensWithTheBlocksAndClosesAtOnce) {
  const std::string n = std::to_string(int32_t(kName));
  EXPECT_EQ(guest_call(tamain_8007bb00, {kName, 3}).v0, 1u);
  EXPECT_EQ(trace_, "open("s + n + ","s + std::to_string((3 << 16) + 0x200) + ") close()");
  trace_.clear();
  open_ = 0xFFFFFFFF;
  EXPECT_EQ(guest_call(tamain_8007bb00, {kName, 1}).v0, 0u);
  EXPECT_EQ(trace_, "open("s + n + ","s + std::to_string((1 << 16) + 0x200) + ")");
}

TEST_F(CardFilesTamainTest, DeleteAndFormatWaitForTheCardFirst) {
  const std::string n = std::to_string(int32_t(kName));
  EXPECT_EQ(guest_call(tamain_8007b14c, {1, kName}).v0, 1u);
  EXPECT_EQ(trace_, "select(1) wait=1 erase("s + n + ") wait=1");
  trace_.clear();
  waits_ = {2};
  EXPECT_EQ(guest_call(tamain_8007b14c, {1, kName}).v0, 0u);
  EXPECT_EQ(trace_, "select(1) wait=2");
  // the format goes on after a new card too, not without an answer
  const struct { uint32_t first, v0; std::string trace; } cases[] = {
      {1, 1, "select(0) wait=1 format() wait=1"},
      {5, 1, "select(0) wait=5 format() wait=1"},
      {3, 0, "select(0) wait=3"},
      {2, 0, "select(0) wait=2"},
  };
  // The format accepts 5 as well as 1 from its first wait, while the waited read above stops at 5.
  for (const auto& c : cases) {
    trace_.clear();
    waits_ = {c.first};
    EXPECT_EQ(guest_call(tamain_8007b4f0, {0}).v0, c.v0) << c.trace;
    EXPECT_EQ(trace_, c.trace);
  }
}

TEST_F(CardFilesTamainTest, DirectoryFramesKeepTheRecordsReadBeforeAFailingFrame) {
  for (uint32_t a = kArray; a < kArray + 15 * 32; a += 4) sw(a, 0xEEEEEEEE);
  // No directory frame has the number 99, so every read of the first pass succeeds.
  uint32_t fail_at = 99;
  std::vector<uint32_t> frames;
  StandIn frame(TA_SLOT(tamain_8007b414), [&](CPU* cpu) {
    uint32_t n = cpu->a0();
    frames.push_back(n);
    // The whole 128-byte frame is filled, even for the frame that fails, though only its first 32
    // bytes belong in the array. The marker left in record 3 below therefore shows that neither
    // the failed frame nor the rest of frame 3 reached it.
    for (uint32_t i = 0; i < 128; ++i) sb(cpu->a1() + i, uint8_t(n * 16 + i));
    cpu->v0() = n == fail_at ? 0 : 1;
  });
  EXPECT_EQ(guest_call(tamain_8007b19c, {kArray}).v0, 1u);
  EXPECT_EQ(frames, (std::vector<uint32_t>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}));
  for (uint32_t s = 0; s < 15; ++s)
    for (uint32_t i = 0; i < 32; ++i) ASSERT_EQ(lbu(kArray + 32 * s + i), uint8_t((s + 1) * 16 + i)) << s;
  for (uint32_t a = kArray; a < kArray + 15 * 32; a += 4) sw(a, 0xEEEEEEEE);
  frames.clear();
  fail_at = 4;
  EXPECT_EQ(guest_call(tamain_8007b19c, {kArray}).v0, 0u);
  EXPECT_EQ(frames, (std::vector<uint32_t>{1, 2, 3, 4}));
  // Frame 3 fills record 2, whose last byte is 3 x 16 + 31 = 79.
  EXPECT_EQ(lbu(kArray + 2 * 32 + 31), uint8_t(3 * 16 + 31));
  EXPECT_EQ(lw(kArray + 3 * 32), 0xEEEEEEEEu);
}

// A directory array of 15 records (synthetic): state, size, link, name.
void put_slot(uint32_t slot, uint32_t state, int16_t link, const std::string& name) {
  uint32_t e = kArray + 32 * slot;
  sw(e, state);
  // The size stays at one block even for a file linked over three slots; the lookup still reaches
  // the third, so it goes by the links and not by the size.
  sw(e + 4, 8192);
  sh(e + 8, uint16_t(link));
  put_str(e + 10, name);
}

TEST_F(CardFilesTamainTest, TheSearchTakesOnlyFirstBlocksAndTheLookupFollowsTheLinks) {
  for (uint32_t s = 0; s < 15; ++s) put_slot(s, 0xA0, -1, "");
  // This slot comes before the real first block, so a search that compared names alone would
  // answer 1 instead of 2.
  put_slot(1, 0x52, -1, "LAPS");  // the name, but not a first block
  put_slot(2, 0x51, 5, "LAPS");   // LAPS: slots 2, 5, 9
  put_slot(5, 0x52, 9, "");
  put_slot(9, 0x53, -1, "");
  put_slot(12, 0x51, 20, "BENT");  // links out of the directory
  put_slot(13, 0x51, 0x7F, "FAR");
  put_str(kName, "LAPS");
  put_str(kName + 16, "NONE");
  put_str(kName + 32, "BENT");
  put_str(kName + 48, "FAR");
  EXPECT_EQ(guest_call(tamain_8007bb3c, {kArray, kName}).v0, 2u);
  EXPECT_EQ(guest_call(tamain_8007bb3c, {kArray, kName + 16}).v0, 0xFFFFFFFFu);
  // The offset divided by 64 is the number of links to follow, and the remainder is added to 64 x
  // (slot + 1). Offset 135 follows two links, 2 to 5 to 9, and gives 640 + 7 = 647. A bad link
  // matters only once it has to be followed, so BENT is still found at offset 0.
  const struct { uint32_t name, offset, frame; } cases[] = {
      {kName, 0, 192},             // 64 x (2 + 1)
      {kName, 63, 255},
      {kName, 64, 384},            // slot 5
      {kName, 2 * 64 + 7, 647},    // slot 9: 64 x 10 + 7
      {kName, 3 * 64, 0xFFFFFFFF}, // the blocks end first
      {kName + 16, 0, 0xFFFFFFFF},
      {kName + 32, 0, 13 * 64},    // the first block is there
      {kName + 32, 64, 0xFFFFFFFF},  // link 20
      {kName + 48, 100, 0xFFFFFFFF}, // link 0x7F
  };
  for (const auto& c : cases)
    EXPECT_EQ(guest_call(tamain_8007b2bc, {kArray, c.name, c.offset}).v0, c.frame) << c.name << " " << c.offset;
}

TEST_F(CardFilesTamainTest, TheListingCountsTheEntriesFromTheFirstFileRoutine) {
  StandIn sprintf_(TA_SLOT(tamain_8007bf4c));
  for (uint32_t files : {0u, 3u}) {
    uint32_t left = files;
    // Each call hands back the entry address it was given until the files run out, then 0. The
    // first-file routine gets that address in a1 and the next-file one in a0.
    auto serve = [&](CPU* cpu, uint32_t entry) { cpu->v0() = left > 0 ? (--left, entry) : 0; };
    StandIn first(TA_SLOT(tamain_8008b020), [&](CPU* cpu) { serve(cpu, cpu->a1()); });
    StandIn next(TA_SLOT(tamain_8008b2c0), [&](CPU* cpu) { serve(cpu, cpu->a0()); });
    EXPECT_EQ(guest_call(tamain_8007b060, {kEntries}).v0, files);
    ASSERT_EQ(first.calls().size(), 1u);
    EXPECT_EQ(first.calls()[0][1], kEntries);
    // The next-file routine is asked once after each entry found, the last time to learn that
    // there are no more. With no files the first routine's 0 ends the listing at once.
    EXPECT_EQ(next.calls().size(), files);
    if (files) {
      EXPECT_EQ(next.calls().back()[0], kEntries + 3 * 40);  // after the third entry
    }
  }
  EXPECT_EQ(sprintf_.calls().back()[4], kListPattern);
}

class CardFirstFileTamainTest : public TamainCardTest {
 protected:
  bool as_main() const override { return true; }  // the run time's device table
};

TEST_F(CardFirstFileTamainTest, TheCardDeviceGetsTheLibrarysDirectoryRoutineBeforeTheBiosCall) {
  constexpr uint32_t kBu = 0x800040A0;  // the third device: bu
  ASSERT_EQ(get_str(lw(kBu)), "bu");
  // A recognisable value in the device's routine word shows below that the old one is saved in
  // kDevKept before it is replaced.
  sw(kBu + 52, 0x12345678);
  StandIn firstfile(TA_SLOT(tamain_8008b6e0), kEntries);
  put_str(kName, "bu00:*");
  EXPECT_EQ(guest_call(tamain_8008b020, {kName, kEntries}).v0, kEntries);
  EXPECT_EQ(get_str(kDevName), "bu");
  EXPECT_EQ(lw(kDevKept), 0x12345678u);
  EXPECT_EQ(lw(kBu + 52), kDirRoutine);
  ASSERT_EQ(firstfile.calls().size(), 1u);
  EXPECT_EQ(firstfile.calls()[0][0], kName);
  EXPECT_EQ(firstfile.calls()[0][1], kEntries);
  // a device no entry names: no BIOS call
  put_str(kName, "xx00:*");
  // Clearing the kept word lets the last check show that an unknown device saves nothing. The call
  // count stays at the one from the first half.
  sw(kDevKept, 0);
  EXPECT_EQ(guest_call(tamain_8008b020, {kName, kEntries}).v0, 0u);
  EXPECT_EQ(get_str(kDevName), "xx");
  EXPECT_EQ(firstfile.calls().size(), 1u);
  EXPECT_EQ(lw(kDevKept), 0u);
}

}  // namespace
