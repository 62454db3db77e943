// tamain's card library through the real run time: the interrupt manager,
// the card service and the eight card events started as the race
// executable's start-up does, then the run time's card image saved to,
// read back, listed, its directory read frame by frame, files deleted and
// the card formatted, each wait one status poll a vertical blank with the
// caller's idle routine between. tamain's data is synthetic (plausible, not
// the disc's): the path format, the status step's table, the listing's
// pattern and the event table (card_tamain_kit.h).
#include "card_e2e_tamain_test.routines.h"
#include "runtime/memcard.h"
#include "tests/game/common/sdk/intr/intr_kit.h"
#include "tests/game/tamain/cards/card_tamain_kit.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace {

using namespace tmcard;

namespace fs = std::filesystem;

// Where the test keeps its things.
constexpr uint32_t kName = 0x80110000, kArray = 0x80110100, kEntries = 0x80110400, kFrame = 0x80110700;
constexpr uint32_t kOut = 0x80120000, kIn = 0x80128000;  // 32 KB each
constexpr uint32_t kIdleAt = 0x80110800;

const char* const kFileName = "BAKVUS-70813TASET";

class CardTamainEndToEndTest : public TamainCardTest {
 protected:
  bool as_main() const override { return true; }
  void SetUp() override {
    TamainCardTest::SetUp();
    sw(kIdleCell, kIdleAt);
    idle_.emplace(kIdleAt);
    put_str(kName, kFileName);
    dir_ = start_card_service(
        std::string("tamain_") + ::testing::UnitTest::GetInstance()->current_test_info()->name(), card_is_a_folder_);
    log_mark_ = read_file("tarecomp.log").size();
  }

  // One waited operation: its v0, with the blanks it took (one idle call each).
  uint32_t waited(NativeFn fn, std::initializer_list<uint32_t> args, int* blanks) {
    uint32_t before = lw(kVblankCount);
    size_t idles = idle_->calls().size();
    uint32_t v = guest_call(fn, args).v0;
    *blanks = int(lw(kVblankCount) - before);
    EXPECT_EQ(idle_->calls().size() - idles, size_t(*blanks)) << "one idle call a blank";
    EXPECT_EQ(lhu(kState), 0u);
    return v;
  }
  uint32_t listed() { return guest_call(tamain_8007b060, {kEntries}).v0; }
  std::vector<uint8_t> pattern(size_t n, uint8_t seed) {
    std::vector<uint8_t> v(n);
    for (size_t i = 0; i < n; ++i) v[i] = uint8_t(i * 13 + seed + (i >> 8));
    return v;
  }
  // What the log got since the set-up.
  std::string log_text() {
    std::string all = read_file("tarecomp.log");
    return all.size() > log_mark_ ? all.substr(log_mark_) : std::string();
  }

  fs::path dir_;
  bool card_is_a_folder_ = false;
  size_t log_mark_ = 0;
  std::optional<StandIn> idle_;  // planted after the reset
};

TEST_F(CardTamainEndToEndTest, SaveReadBackListReadTheDirectoryDeleteAndFormat) {
  for (uint32_t k = 0; k < 8; ++k) EXPECT_EQ(lw(kDescriptors + 4 * k) >> 24, 0xF1u) << k;
  int blanks = 0;
  std::vector<uint8_t> data = pattern(2 * kCardBlock, 5);
  put_bytes(kOut, data.data(), data.size());

  // a 2-block save on a card without it: created, then written
  EXPECT_EQ(waited(tamain_8007b208, {0, kName, kOut, 2}, &blanks), 1u);
  EXPECT_EQ(blanks, 2 + 2 + 2);  // check, directory load, the write's answer
  const uint8_t* image = mc_image();
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(std::vector<uint8_t>(image + kCardBlock, image + 3 * kCardBlock), data);

  // read back whole; the selection reloads the directory first
  EXPECT_EQ(waited(tamain_8007b474, {0, kName, kIn, 2}, &blanks), 1u);
  EXPECT_EQ(blanks, 6);
  EXPECT_EQ(get_bytes(kIn, data.size()), data);
  // the second block alone, from frame 64
  put_bytes(kIn, std::vector<uint8_t>(kCardBlock, 0).data(), kCardBlock);
  EXPECT_EQ(waited(tamain_8007b0d0, {0, kName, kIn, 64, 64}, &blanks), 1u);
  EXPECT_EQ(get_bytes(kIn, kCardBlock), std::vector<uint8_t>(data.begin() + kCardBlock, data.end()));

  // the directory: 15 frames, a check and a frame read each
  EXPECT_EQ(waited(tamain_8007b19c, {kArray}, &blanks), 1u);
  EXPECT_EQ(blanks, 60);
  EXPECT_EQ(lw(kArray), 0x51u);
  EXPECT_EQ(lw(kArray + 4), 2 * kCardBlock);
  EXPECT_EQ(lhu(kArray + 8), 1u);       // the next block's slot
  EXPECT_EQ(lhu(kArray + 32 + 8), 0xFFFFu);
  EXPECT_EQ(get_str(kArray + 10), kFileName);
  EXPECT_EQ(lw(kArray + 64), 0xA0u);    // free
  EXPECT_EQ(guest_call(tamain_8007bb3c, {kArray, kName}).v0, 0u);
  EXPECT_EQ(guest_call(tamain_8007b2bc, {kArray, kName, 64 + 5}).v0, 2 * 64 + 5u);
  // the frame the lookup names holds the file's frame 69
  EXPECT_EQ(waited(tamain_8007b414, {2 * 64 + 5, kFrame}, &blanks), 1u);
  EXPECT_EQ(blanks, 4);
  EXPECT_EQ(get_bytes(kFrame, 128), std::vector<uint8_t>(data.begin() + 69 * 128, data.begin() + 70 * 128));

  EXPECT_EQ(listed(), 1u);
  EXPECT_EQ(get_str(kEntries), kFileName);
  EXPECT_EQ(lw(kEntries + 24), 2 * kCardBlock);
  EXPECT_EQ(lw(kEntries + 32), 1u);
  EXPECT_EQ(lw(0x800040A0 + 52), kDirRoutine);  // the card device's entry, as the listing leaves it

  EXPECT_EQ(waited(tamain_8007b14c, {0, kName}, &blanks), 1u);
  EXPECT_EQ(blanks, 6);  // check, load, the erase's own answer taken by a check
  EXPECT_EQ(listed(), 0u);

  // a file again, then the card formatted
  put_str(kName + 32, "SECOND");
  EXPECT_EQ(waited(tamain_8007b208, {0, kName + 32, kOut, 1}, &blanks), 1u);
  EXPECT_EQ(listed(), 1u);
  EXPECT_EQ(waited(tamain_8007b4f0, {0}, &blanks), 1u);
  EXPECT_EQ(blanks, 6);
  EXPECT_EQ(listed(), 0u);
  for (uint32_t b = 1; b <= 15; ++b) EXPECT_EQ(image[b * kCardFrame], 0xA0) << b;

  // the shut-down: events closed, the service stopped
  guest_call(tamain_8007a674);
  guest_call(tamain_80082654);
  EXPECT_EQ(listed(), 0u);
}

TEST_F(CardTamainEndToEndTest, TheSecondPortHasNoCardSoItIsNotFormatted) {
  int blanks = 0;
  EXPECT_EQ(waited(tamain_8007b208, {0, kName, kOut, 1}, &blanks), 1u);
  EXPECT_EQ(waited(tamain_8007b4f0, {4}, &blanks), 0u);
  EXPECT_EQ(blanks, 2);  // the check's answer: no card
  EXPECT_EQ(lhu(kResult), 3u);
  EXPECT_EQ(log_text().find("format("), std::string::npos);
  EXPECT_EQ(mc_image()[kCardFrame], 0x51);  // the file's first block
  EXPECT_EQ(listed(), 0u);  // the listing addresses the card selected last
  guest_call(tamain_8007aa94, {0});
  EXPECT_EQ(listed(), 1u);
  EXPECT_EQ(waited(tamain_8007b14c, {4, kName}, &blanks), 0u);
  EXPECT_EQ(waited(tamain_8007b474, {4, kName, kIn, 1}, &blanks), 0u);
}

TEST_F(CardTamainEndToEndTest, SavingOverAShorterFileFailsWithALogLine) {
  int blanks = 0;
  EXPECT_EQ(waited(tamain_8007b208, {0, kName, kOut, 1}, &blanks), 1u);
  std::vector<uint8_t> data = pattern(2 * kCardBlock, 9);
  put_bytes(kOut, data.data(), data.size());
  EXPECT_EQ(waited(tamain_8007b208, {0, kName, kOut, 2}, &blanks), 0u);
  EXPECT_EQ(blanks, 4);  // check and load; the write ends at once
  EXPECT_NE(log_text().find(std::string("card: write of 16384 bytes to ") + kFileName + " placed 8192"),
            std::string::npos);
  // the file stays one block, and the library goes on
  EXPECT_EQ(listed(), 1u);
  EXPECT_EQ(lw(kEntries + 24), kCardBlock);
  EXPECT_EQ(waited(tamain_8007b474, {0, kName, kIn, 1}, &blanks), 1u);
}

class CardTamainUnsavedEndToEndTest : public CardTamainEndToEndTest {
 protected:
  void SetUp() override {
    card_is_a_folder_ = true;
    CardTamainEndToEndTest::SetUp();
  }
};

TEST_F(CardTamainUnsavedEndToEndTest, ASaveTheCardFileCannotTakeFailsInsteadOfWaitingForEver) {
  ASSERT_FALSE(mc_saving());
  int blanks = 0;
  EXPECT_EQ(waited(tamain_8007b208, {0, kName, kOut, 2}, &blanks), 0u);
  EXPECT_EQ(blanks, 4);
  EXPECT_NE(log_text().find(std::string("card: write of 16384 bytes to ") + kFileName + " placed -1"),
            std::string::npos);
  EXPECT_TRUE(fs::is_directory(dir_ / "card1.mcd"));
}

TEST_F(CardTamainEndToEndTest, AnEraseEndsUnderACheckAndUnderAHandlerThatReadsTheEventBits) {
  for (uint32_t handler : {kStepIdle, kStepLow, kStepHigh}) {
    uint32_t table[11] = {kStepIdle, kStepLow, kStepLow, kStepLow, handler, kStepIdle, kStepHigh, kStepIdle, kStepHigh, kStepLow, kStepLow};
    plant_step_table(table);
    int blanks = 0;
    EXPECT_EQ(waited(tamain_8007b208, {0, kName, kOut, 1}, &blanks), 1u) << handler;
    ASSERT_EQ(listed(), 1u) << handler;
    EXPECT_EQ(waited(tamain_8007b14c, {0, kName}, &blanks), 1u) << handler;
    EXPECT_EQ(blanks, 6) << handler;
    EXPECT_EQ(listed(), 0u) << handler;
  }
}

TEST_F(CardTamainEndToEndTest, ADamagedDirectoryEndsTheSearchLookupAndListing) {
  // slot 0: a file whose size is all ones and whose 22 name bytes run on
  // into slot 1's state word; slot 1: the same with a link of -1 and a name
  // that runs to the frame's end; slot 2: a link beyond the directory
  std::vector<uint8_t> frame(128, 0);
  auto put_frame = [&](uint32_t n) {
    put_bytes(kFrame, frame.data(), frame.size());
    int blanks = 0;
    EXPECT_EQ(waited(tamain_8007b338, {n, kFrame}, &blanks), 1u) << n;
  };
  guest_call(tamain_8007aa94, {0});
  std::fill(frame.begin(), frame.end(), 'A');
  frame[0] = 0x51, frame[1] = frame[2] = frame[3] = 0;
  frame[4] = frame[5] = frame[6] = frame[7] = 0xFF;
  frame[8] = 0x7F, frame[9] = 0;
  put_frame(1);
  std::fill(frame.begin(), frame.end(), 'B');
  frame[0] = 0x51, frame[1] = frame[2] = frame[3] = 0;
  frame[8] = frame[9] = 0xFF;
  put_frame(2);
  std::fill(frame.begin(), frame.end(), 0);
  frame[0] = 0x51;
  frame[8] = 20;
  std::memcpy(&frame[10], "FAR", 3);
  put_frame(3);

  for (uint32_t a = kArray; a < kArray + 0x300; a += 4) sw(a, 0xEEEEEEEE);
  int blanks = 0;
  EXPECT_EQ(waited(tamain_8007b19c, {kArray}, &blanks), 1u);
  EXPECT_EQ(lw(kArray + 15 * 32), 0xEEEEEEEEu);  // nothing past the 15 records
  // slot 0's name runs on into slot 1's state word: 22 'A's, then 'Q' (0x51)
  put_str(kName, std::string(22, 'A') + "Q");
  put_str(kName + 64, std::string(22, 'B') + "Q");
  put_str(kName + 128, "FAR");
  put_str(kName + 192, std::string(22, 'A'));  // the name as the frame holds it, without the run-on
  const struct { uint32_t name, offset, v0; } cases[] = {
      {kName, 0, 64},
      {kName, 64, 0xFFFFFFFF},        // link 0x7F
      {kName + 64, 0, 128},
      {kName + 64, 64, 0xFFFFFFFF},   // link -1
      {kName + 128, 0, 192},
      {kName + 128, 64, 0xFFFFFFFF},  // link 20
      {kName + 192, 0, 0xFFFFFFFF},
  };
  for (const auto& c : cases)
    EXPECT_EQ(guest_call(tamain_8007b2bc, {kArray, c.name, c.offset}).v0, c.v0) << c.name << " " << c.offset;
  EXPECT_EQ(guest_call(tamain_8007bb3c, {kArray, kName + 64}).v0, 1u);
  EXPECT_EQ(guest_call(tamain_8007bb3c, {kArray, kName + 192}).v0, 0xFFFFFFFFu);
  EXPECT_NE(log_text().find("card: directory slot 0 links to 127; no such slot"), std::string::npos);

  // the listing: one entry per first block, names cut at 20, nothing past them
  for (uint32_t a = kEntries; a < kEntries + 0x200; a += 4) sw(a, 0xEEEEEEEE);
  EXPECT_EQ(listed(), 3u);
  EXPECT_EQ(get_str(kEntries, 20), std::string(20, 'A'));
  EXPECT_EQ(lbu(kEntries + 19), uint32_t('A'));
  EXPECT_EQ(lw(kEntries + 24), 0xFFFFFFFFu);
  EXPECT_EQ(get_str(kEntries + 40, 20), std::string(20, 'B'));
  EXPECT_EQ(get_str(kEntries + 80), "FAR");
  EXPECT_EQ(lw(kEntries + 120), 0xEEEEEEEEu);
}

}  // namespace
