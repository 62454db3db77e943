// The boot executable's copies of the front end's sector read machine, run on
// boot's cells by the drive stand-in over synthetic sectors. tamain's and
// taos's twin cells are poisoned, so a copy that reads another executable's
// cell shows. The completion callback's case table is boot's data; the test
// plants a synthetic one where boot keeps it.
#include "game/common/engine/files_lib.h"
#include "boot_read_test.routines.h"
#include "tests/game/common/lib_kit.h"
#include "tests/game/taos/taos_cd_kit.h"

#include <initializer_list>
#include <vector>

namespace {

using taos_cd::Bytes;
using taos_cd::DriveWiring;
using taos_cd::TaosDrive;
using taos_cd::kSector;
using taos_cd::position_of;

// boot's engine and CD library cells.
constexpr uint32_t kIrqKind = 0x800362e2, kFlag = 0x800362e3, kResult = 0x800362e5;
constexpr uint32_t kState = 0x800362e6, kLastResult = 0x800a3740;
constexpr uint32_t kLeft = 0x800a41ec, kTarget = 0x800a41f0, kDest = 0x800a41f4;
constexpr uint32_t kHandler = 0x800363b4;
constexpr uint32_t kCompleteCb = 0x80036638, kReadyCb = 0x8003663c;
constexpr uint32_t kReadCompleteAt = 0x800126a4, kReadReadyAt = 0x80012800;
constexpr uint32_t kIdleAt = 0x80012d40, kCopyAt = 0x800128cc;

constexpr uint32_t kReadCases = 0x8001e434, kMode = 0x800362ec;
constexpr uint32_t kRequest = 0x800362e7, kDiscState = 0x800362e8;
constexpr uint32_t kReqTrack = 0x80036394, kReqMode = 0x80036398, kReqPosition = 0x8003639c;
constexpr uint32_t kDirPhase = 0x800363b0, kDirSector = 0x800363a0, kDirName = 0x800a4170;
constexpr uint32_t kIdAnswerAt = 0x80011e7c;

constexpr uint32_t kBuf = 0x80150000;
constexpr uint32_t kPoison = 0xA5A5A5A5;

// tamain's and taos's cells of the same roles (words around the bytes).
constexpr uint32_t kTwins[] = {0x80099500, 0x80099504, 0x800c00f0, 0x800c0a7c, 0x800c0a80,
                               0x800c0a84, 0x800ad9e8, 0x800b2070, 0x800b2074, 0x8004f758,
                               0x8004f75c, 0x80079fa8, 0x8007a0c0, 0x8007a0c4, 0x8007a0c8,
                               0x8004fbf8, 0x80073eb4, 0x80073eb8};

Bytes pattern(size_t n, uint32_t seed) {
  Bytes b(n);
  for (size_t i = 0; i < n; ++i) b[i] = uint8_t(seed * 29 + i * 7 + (i >> 8));
  return b;
}

class BootReadTest : public LibTest {
 protected:
  void SetUp() override {
    LibTest::SetUp();
    make_resident(boot_sig);
    for (uint32_t c : kTwins) sw(c, kPoison);
    // The completion's cases as the front end's data pairs them with the
    // states 1-8, at boot's callback (synthetic).
    const uint32_t offsets[8] = {0xBC, 0xCC, 0xDC, 0xFC, 0x120, 0x144, 0x128, 0x138};
    for (uint32_t i = 0; i < 8; ++i) sw(kReadCases + 4 * i, kReadCompleteAt + offsets[i]);
    sb(kState, 0);
    sb(kFlag, 0);
    sb(kResult, 0);
    sw(kCompleteCb, kIdleAt);
    sw(kReadyCb, 0);
    guest_call(boot_80011a0c, {0});  // the default sector handler
    drive_.note_state();
  }
  void TearDown() override {
    for (uint32_t c : kTwins) EXPECT_EQ(lw(c), kPoison) << std::hex << c;
    LibTest::TearDown();
  }
  void start(uint32_t dest, uint32_t sector, uint32_t bytes) {
    guest_call(boot_80011a34, {dest, sector, bytes});
    drive_.note_state();
  }

  TaosDrive drive_{DriveWiring{&TA_SLOT(boot_80012064), &TA_SLOT(boot_80016f54), &TA_SLOT(boot_8001903c),
                               kCompleteCb, kReadyCb, kState}};
};

TEST_F(BootReadTest, ReadStateTestTakesTheStateUnsigned) {
  for (auto [state, in] : std::initializer_list<std::pair<uint32_t, uint32_t>>{
           {0, 1}, {8, 1}, {9, 0}, {0xFFFFFFFF, 0}, {0x80000000, 0}})
    EXPECT_EQ(guest_call(boot_80012948, {state}).v0, in) << std::hex << state;
}

TEST_F(BootReadTest, TheHandlerSetterGivesThePreviousAndZeroMeansTheCopy) {
  EXPECT_EQ(guest_call(boot_80011a0c, {0x80012345}).v0, kCopyAt);
  EXPECT_EQ(lw(kHandler), 0x80012345u);
  EXPECT_EQ(guest_call(boot_80011a0c, {0}).v0, 0x80012345u);
  EXPECT_EQ(lw(kHandler), kCopyAt);
}

TEST_F(BootReadTest, APlainReadOf5001BytesGoesThroughBootsStatesAndEndsIdle) {
  Bytes file = pattern(3 * kSector, 1);
  for (uint32_t k = 0; k < 3; ++k)
    drive_.sectors[300 + k] = Bytes(file.begin() + k * kSector, file.begin() + (k + 1) * kSector);
  for (uint32_t i = 0; i < 5100; ++i) sb(kBuf + i, 0xEE);
  start(kBuf, 300, 5001);
  // Started: count raised to words, the seek sent from the idle drive with
  // boot's completion callback in place and no ready callback.
  EXPECT_EQ(lw(kLeft), 5004u);
  EXPECT_EQ(lw(kDest), kBuf);
  EXPECT_EQ(lw(kTarget), 300u);
  EXPECT_EQ(lbu(kState), 3u);
  EXPECT_EQ(lw(kCompleteCb), kReadCompleteAt);
  EXPECT_EQ(lw(kReadyCb), 0u);
  ASSERT_EQ(drive_.params.size(), 1u);
  EXPECT_EQ(drive_.params[0], (Bytes{0x00, 0x06}));  // sector 300 + 150 = 00:06:00
  drive_.pump();
  EXPECT_EQ(drive_.states, (std::vector<uint32_t>{0, 3, 4, 5, 6, 1, 0}));
  EXPECT_EQ(drive_.commands, (std::vector<uint32_t>{2, 14, 6, 9}));
  EXPECT_EQ(lbu(kMode), 0xA0u);
  EXPECT_EQ(drive_.delivered, (std::vector<uint32_t>{300, 301, 302}));
  EXPECT_EQ(get_bytes(kBuf, 5004), Bytes(file.begin(), file.begin() + 5004));
  EXPECT_EQ(get_bytes(kBuf + 5004, 96), Bytes(96, 0xEE));
  EXPECT_EQ(lw(kTarget), 303u);
  EXPECT_EQ(lw(kLeft), 0u);
  EXPECT_EQ(lw(kDest), kBuf + 5004);  // 2,048 + 2,048 + the last sector's 908
  EXPECT_EQ(lbu(kResult), 0u);
  EXPECT_EQ(guest_call(boot_80011a64).v0, 1u);
  // boot's finish put its own idle callback back.
  EXPECT_EQ(lw(kCompleteCb), kIdleAt);
  EXPECT_EQ(lw(kReadyCb), 0u);
  // The last answer is kept in boot's cells.
  EXPECT_EQ(lbu(kIrqKind), 2u);
  EXPECT_EQ(lbu(kLastResult), 0x02u);
}

TEST_F(BootReadTest, AWrongHeaderGivesThreeAReSeekOfTheSameSectorAndTheData) {
  drive_.sectors[70] = pattern(kSector, 6);
  start(kBuf, 70, kSector);
  for (int i = 0; i < 3; ++i) drive_.step();
  ASSERT_EQ(lbu(kState), 6u);
  drive_.header_override = 71;
  drive_.step();
  EXPECT_EQ(lbu(kResult), 3u);
  EXPECT_EQ(lbu(kState), 2u);
  drive_.pump();
  EXPECT_EQ(drive_.commands, (std::vector<uint32_t>{2, 14, 6, 9, 2, 14, 6, 9}));
  EXPECT_EQ(lbu(kResult), 0u);  // the re-seek clears it
  EXPECT_EQ(drive_.delivered, (std::vector<uint32_t>{70}));
  EXPECT_EQ(get_bytes(kBuf, kSector), drive_.sectors[70]);
  EXPECT_EQ(lbu(kState), 0u);
}

TEST_F(BootReadTest, ADriveErrorWithoutTheLidGivesTwoAPauseAndTheIdleCallback) {
  for (uint32_t i = 0; i < 256; ++i) sb(kBuf + i, 0xEE);
  start(kBuf, 70, kSector);
  drive_.error_next = 0x04;  // the seek fails: an error, no lid
  drive_.pump();
  EXPECT_EQ(lbu(kResult), 2u);
  EXPECT_EQ(lbu(kState), 0u);
  EXPECT_EQ(drive_.states, (std::vector<uint32_t>{0, 3, 1, 0}));
  EXPECT_EQ(drive_.commands, (std::vector<uint32_t>{2, 9}));
  EXPECT_EQ(lbu(kIrqKind), 2u);  // the pause's completion came last
  EXPECT_EQ(get_bytes(kBuf, 256), Bytes(256, 0xEE));
  EXPECT_EQ(lw(kCompleteCb), kIdleAt);
}

TEST_F(BootReadTest, TheIdleCallbackKeepsTheAnswerInBootsCells) {
  const uint32_t answer = 0x80170100;
  const uint8_t bytes[4] = {0x02, 0x21, 0x43, 0x65};
  put_bytes(answer, bytes, sizeof bytes);
  guest_call(boot_80012d40, {0x103, answer});
  EXPECT_EQ(lbu(kIrqKind), 3u);             // the low byte of the kind
  EXPECT_EQ(lw(kLastResult), 0x65432102u);  // status 0x02: the lid is closed
  EXPECT_EQ(lbu(kResult), 0u);
}

TEST_F(BootReadTest, ARequestIsRefusedWhileTheDiscIsUnknownOrTheDriveStreams) {
  // A pending start-up request: error 4, nothing sent, nothing changed.
  drive_.step_.result = 2;
  sw(kTarget, 7);
  start(kBuf, 300, 100);
  EXPECT_EQ(lbu(kResult), 4u);
  EXPECT_EQ(lw(kTarget), 7u);
  EXPECT_TRUE(drive_.commands.empty());
  // Music holds the drive: error 1, the target left.
  drive_.step_.result = 0;
  sb(kResult, 0);
  sb(kState, 12);
  start(kBuf, 300, 100);
  EXPECT_EQ(lbu(kResult), 1u);
  EXPECT_EQ(lw(kTarget), 7u);
  EXPECT_EQ(lbu(kState), 12u);
  EXPECT_TRUE(drive_.commands.empty());
  EXPECT_EQ(lw(kCompleteCb), kIdleAt);
}

}  // namespace

TEST_F(BootReadTest, TheDispatchSendsEachStartUpRequestWithBootsParameterCells) {
  StandIn send(TA_SLOT(boot_80016f54), 1);
  // request -> command, parameter cell (the drive's start-up requests)
  struct Case {
    uint32_t request, command, params;
  } cases[] = {{1, 1, 0},         {2, 19, 0},         {3, 20, kReqTrack}, {4, 2, kReqPosition},
               {5, 14, kReqMode}, {6, 6, 0},          {7, 9, 0}};
  for (const Case& c : cases) {
    sb(kState, 0);
    sb(kRequest, c.request);
    sw(kCompleteCb, kIdleAt);
    sw(kReadyCb, 0x80012345);
    EXPECT_EQ(guest_call(boot_80012064).v0, c.request);
    EXPECT_EQ(lbu(kState), 26 + c.request);
    EXPECT_EQ(lw(kCompleteCb), kIdAnswerAt);
    EXPECT_EQ(lw(kReadyCb), 0u);
    ASSERT_FALSE(send.calls().empty());
    EXPECT_EQ(send.calls().back()[0], c.command) << c.request;
    EXPECT_EQ(send.calls().back()[1], c.params) << c.request;
    EXPECT_EQ(lbu(0x800a373c), c.command);  // the command recorder's cells
    EXPECT_EQ(lw(0x800a3738), c.params);
  }
  // Nothing is sent while the drive is busy or once the disc is identified.
  const size_t sent = send.calls().size();
  sb(kState, 3);
  sb(kRequest, 2);
  EXPECT_EQ(guest_call(boot_80012064).v0, 2u);
  sb(kState, 0);
  sb(kRequest, 0);
  EXPECT_EQ(guest_call(boot_80012064).v0, 0u);
  EXPECT_EQ(send.calls().size(), sent);
}

TEST_F(BootReadTest, ALostDiscRefusesReadsAndEmptiesBootsDirectoryCache) {
  sb(kResult, 0);
  sb(kMode, 0xA0);
  sb(kRequest, 0);
  sb(kDiscState, 2);
  sb(kDirPhase, 2);
  sw(kDirSector, 22);
  sb(kDirName, 'X');
  guest_call(boot_80012c2c);
  EXPECT_EQ(lbu(kResult), 4u);
  EXPECT_EQ(lbu(kMode), 0u);
  EXPECT_EQ(lbu(kRequest), 1u);
  EXPECT_EQ(lbu(kDiscState), 0u);
  EXPECT_EQ(lbu(kDirPhase), 0u);
  EXPECT_EQ(lw(kDirSector), 0xFFFFFFFFu);
  EXPECT_EQ(lbu(kDirName), 0u);
}
