// taos's memory-card layer through the real run time: main's steps that
// start the interrupt manager, the card BIOS and service and open the eight
// card events, then the card image of the run time checked, loaded, a file
// created, written, read back and listed, each operation followed to its end
// by the card wait, one status poll a vertical blank. taos's data is
// synthetic (plausible, not the disc's): the device path's format, the
// status step's table, the listing's pattern and the event table, whose
// first four rows take the software class and the last four the hardware
// class, each with completion, error, time-out and new-card specs.
#include "card_e2e_taos_test.routines.h"
#include "runtime/bios.h"
#include "runtime/memcard.h"
#include "tests/game/taos/taos_card_kit.h"

#include <string>
#include <vector>

namespace {

using namespace taoscard;

// Where the test keeps its things.
constexpr uint32_t kName = 0x80110000, kOut = 0x80110100, kIn = 0x80110300, kEntries = 0x80110500;

constexpr uint32_t kCreateOneBlock = (1u << 16) | 0x200;
const char* const kFileName = "BESLES-00000TAOS";

class CardTaosEndToEndTest : public TaosCardRunTest {
 protected:
  void SetUp() override {
    TaosCardRunTest::SetUp();
    start_card("taos_e2e");
    put_str(kName, kFileName);
  }
  // One waited operation: its result, with the blanks and idle calls it took.
  uint32_t wait(int* blanks) {
    uint32_t before = lw(kTaosVblankCount);
    size_t idles = idle_->calls().size();
    uint32_t r = guest_call(taos_8003b144).v0;
    *blanks = int(lw(kTaosVblankCount) - before);
    EXPECT_EQ(idle_->calls().size() - idles, size_t(*blanks)) << "one idle call a blank";
    EXPECT_EQ(lhu(kState), 0u);
    return r;
  }
};

TEST_F(CardTaosEndToEndTest, CheckLoadWriteReadBackAndListTheCardImage) {
  for (uint32_t k = 0; k < 8; ++k) EXPECT_EQ(lw(kDescriptors + 4 * k) >> 24, 0xF1u) << k;
  int blanks = 0;
  guest_call(taos_8003ae88, {0});  // first connector, first slot
  EXPECT_EQ(wait(&blanks), 1u);    // the check, then the load
  EXPECT_EQ(blanks, 4);            // two blanks for each answer
  EXPECT_EQ(lhu(kLoaded), 1u);

  int32_t fd = int32_t(guest_call(taos_8003af00, {kName, kCreateOneBlock}).v0);
  ASSERT_GE(fd, 0);
  guest_call(taos_8003af44);

  std::vector<uint8_t> data(256);
  for (size_t i = 0; i < data.size(); ++i) data[i] = uint8_t(i * 7 + 3);
  put_bytes(kOut, data.data(), data.size());
  EXPECT_EQ(guest_call(taos_8003b378, {kName, kOut, 0, 2}).v0, 8u);
  EXPECT_EQ(wait(&blanks), 1u);
  EXPECT_EQ(blanks, 2);  // the write's answer; the card stays loaded
  const uint8_t* image = mc_image();
  ASSERT_NE(image, nullptr);
  // the file's first block follows the directory block
  EXPECT_EQ(std::vector<uint8_t>(image + kCardBlock, image + kCardBlock + 256), data);

  EXPECT_EQ(guest_call(taos_8003b29c, {kName, kIn, 0, 2}).v0, 6u);
  EXPECT_EQ(wait(&blanks), 1u);
  EXPECT_EQ(blanks, 2);
  EXPECT_EQ(get_bytes(kIn, 256), data);
  // the second sector alone, from a seek
  put_bytes(kIn, std::vector<uint8_t>(256, 0).data(), 256);
  EXPECT_EQ(guest_call(taos_8003b29c, {kName, kIn, 1, 1}).v0, 6u);
  EXPECT_EQ(wait(&blanks), 1u);
  EXPECT_EQ(get_bytes(kIn, 128), std::vector<uint8_t>(data.begin() + 128, data.end()));
  EXPECT_EQ(get_bytes(kIn + 128, 128), std::vector<uint8_t>(128, 0));

  guest_call(taos_8003ae88, {0});  // a new selection checks and loads again
  EXPECT_EQ(wait(&blanks), 1u);
  EXPECT_EQ(blanks, 4);
  EXPECT_EQ(guest_call(taos_8003b454, {kEntries}).v0, 1u);
  std::vector<uint8_t> name = get_bytes(kEntries, 20);
  EXPECT_EQ(std::string(name.begin(), name.begin() + std::string(kFileName).size()), kFileName);
  EXPECT_EQ(lw(kEntries + 24), kCardBlock);  // one block
  EXPECT_EQ(lw(kEntries + 32), 1u);          // its first block
}

TEST_F(CardTaosEndToEndTest, TheSecondConnectorHasNoCardAndAMissingFileDoesNotOpen) {
  int blanks = 0;
  guest_call(taos_8003ae88, {4});  // second connector, first slot: channel 0x10
  EXPECT_EQ(wait(&blanks), 3u);    // no answer
  EXPECT_EQ(blanks, 2);
  EXPECT_EQ(lhu(kLoaded), 0u);

  guest_call(taos_8003ae88, {0});
  EXPECT_EQ(wait(&blanks), 1u);
  EXPECT_EQ(guest_call(taos_8003b29c, {kName, kIn, 0, 1}).v0, 0u);  // no such file
  EXPECT_EQ(lhu(kState), 0u);
  EXPECT_EQ(lhu(kResult), 1u);  // the check's, untouched
  EXPECT_EQ(guest_call(taos_8003b454, {kEntries}).v0, 0u);
}

}  // namespace
