/*
 * Prepares the CD tests' synthetic world: a disc image written to a directory and opened as the
 * drive's disc, and the tables and strings the guest's CD code reads, planted in guest memory.
 * SetUp builds both on top of the base fixture, and TearDown closes the disc before the base is
 * taken down. A test then calls cold_start to put the request cells in a known state and start the
 * manager, and identify to run frames until the pending request has ended.
 */
#include "tests/game/cd_kit.h"

#include "cd_kit.routines.h"
#include "runtime/cdrom.h"
#include "runtime/disc.h"
#include "runtime/sched.h"

#include <filesystem>

namespace {

// Where the kit puts the names of the commands and states (synthetic).
constexpr uint32_t kNames = 0x80131000;

// Codes the device answers with a completion after the acknowledge.
constexpr uint32_t kWithCompletion[] = {7, 8, 9, 10, 18, 21, 22, 26, 30};

}  // namespace

void CdLibTest::SetUp() {
  IntrTest::SetUp();
  plant_cells(false);
  cdrom_init();
  use_disc(cdtest::standard_disc());
  plant_library();
}

void CdLibTest::TearDown() {
  g_disc.close();
  cdrom_init();
  IntrTest::TearDown();
}

void CdLibTest::use_disc(const cdtest::DiscLayout& layout) {
  std::string dir = "cd_lib_disc";
  // Closed first, since some platforms refuse to delete a file that is still open. The error code
  // keeps a failed removal from throwing.
  g_disc.close();
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
  ASSERT_TRUE(g_disc.open(cdtest::write_disc(dir, layout)));
}

void CdLibTest::cold_start() {
  // In the disc's BCD minute, second, frame form this is 00:02:16, which is logical sector 16
  // after the two-second lead.
  put_answer(kReqPosition, {0x00, 0x02, 0x16});
  sb(kReqMode, 0xA0);
  sb(kRequest, 1);
  sb(kDriveState, 0);
  g_cpu.sr = 0x401;
  // Counted from the current cycle, so the first vertical blank comes one whole frame after this
  // point.
  sched_at(EV_VBLANK, g_cpu.cycles + kFrameCycles);
  start_manager();
  ASSERT_EQ(guest_call(tamain_80083160).v0, 1u);
}

void CdLibTest::identify() {
  // Both conditions must hold in the same frame, and the drive state is read only once the call
  // has returned 0. The limit of 600 frames turns a stuck request into a failure instead of a
  // hang.
  for (int frame = 0; frame < 600; ++frame) {
    run_vblanks(1);
    if (guest_call(tamain_80078ea4).v0 == 0 && lbu(kDriveState) == 0) return;
  }
  FAIL() << "the requests did not end: request " << lbu(kRequest) << ", drive state " << lbu(kDriveState);
}

void put_answer(uint32_t at, std::vector<uint8_t> bytes) {
  // Cuts as well as pads: three bytes gain five zeros, and a ninth byte would be dropped.
  bytes.resize(8, 0);
  put_bytes(at, bytes.data(), 8);
}

void CdLibTest::plant_library() {
  // Register cells.
  const uint32_t regs[][2] = {{0x800b2338, 0x1F801800}, {0x800b233c, 0x1F801801},
                              {0x800b2340, 0x1F801802}, {0x800b2344, 0x1F801803},
                              {0x800b2348, 0x1F801020}, {0x800b234c, 0x1F801C00},
                              {0x800b236c, 0x1F801018}, {0x800b2370, 0x1F8010F0},
                              {0x800b2374, 0x1F8010B0}, {0x800b2378, 0x1F8010B4},
                              {0x800b237c, 0x1F8010B8}};
  for (const auto& r : regs) sw(r[0], r[1]);
  // Per-command tables: parameter counts as the device takes them.
  for (uint32_t c = 0; c < 32; ++c) {
    sw(kCdParamCounts + 4 * c, 0);
    sw(kCdHasCompletion + 4 * c, 0);
    sw(kCdClearsReady + 4 * c, 0);
    sw(kCdSetlocFirst + 4 * c, 0);
    // The 32 names, 16 bytes apart, fill 0x200 bytes, so the interrupt kinds below start right
    // behind them.
    put_str(kNames + 16 * c, "Cmd" + std::to_string(c));
    sw(0x800b2098 + 4 * c, kNames + 16 * c);
  }
  const uint32_t counts[][2] = {{2, 3}, {13, 2}, {14, 1}, {20, 1}, {25, 1}};
  // Overrides the zeros set above, so this must follow that loop: command 2 gets 3 at offset 8.
  for (const auto& c : counts) sw(kCdParamCounts + 4 * c[0], c[1]);
  for (uint32_t c : kWithCompletion) sw(kCdHasCompletion + 4 * c, 1);
  for (uint32_t c : {6u, 27u}) {
    sw(kCdClearsReady + 4 * c, 1);
    sw(kCdSetlocFirst + 4 * c, 1);
  }
  const char* kinds[] = {"NoIntr", "DataReady", "Complete", "Acknowledge", "DataEnd", "DiskError"};
  for (uint32_t k = 0; k < 6; ++k) {
    put_str(kNames + 0x200 + 16 * k, kinds[k]);
    sw(0x800b2118 + 4 * k, kNames + 0x200 + 16 * k);
  }
  put_str(0x800b2354, "CD-ROM library (synthetic)");
  // Texts the diagnostics print.
  const uint32_t texts[] = {0x8008ebe8, 0x8008ee40, 0x8008ee48, 0x8008ee58, 0x8008ee2c, 0x8008eda4,
                            0x8008edb4, 0x8008edd0, 0x8008eddc, 0x8008edf8, 0x8008ee0c, 0x8008ee94,
                            0x8008eea0};
  const char* formats[] = {"cd start failed",  "%s",         "%s: no param",   "CD_cw",  "CD_sync",
                           "CD timeout",       "%s:(%s) Sync=%s, Ready=%s",   "DiskError",
                           "com=%s,code=(%02x:%02x)", "CDROM: unknown intr", "(%d)", "CD_init:",
                           "addr=%08x"};
  // Texts and formats pair by index, so both lists must keep the same order and length. A longer
  // format can run into its neighbour: "CDROM: unknown intr" with its ending zero takes all 20
  // bytes from 0x8008edf8 to 0x8008ee0c.
  for (size_t i = 0; i < sizeof texts / sizeof texts[0]; ++i) put_str(texts[i], formats[i]);
  // The drive layer's case tables, as the game's pair them with the states.
  const uint32_t id_cases[] = {0x80078d84, 0x80078d8c, 0x80078db4, 0x80078e44,
                               0x80078e4c, 0x80078e54, 0x80078e78};
  for (uint32_t i = 0; i < 7; ++i) sw(0x8008e330 + 4 * i, id_cases[i]);
  const uint32_t music_cases[] = {0x8006fc80, 0x8006fc90, 0x8006fca0, 0x8006fccc, 0x8006fcf4,
                                  0x8006fd08, 0x8006fd40, 0x8006fd6c, 0x8006fd50, 0x8006fd60};
  for (uint32_t i = 0; i < 10; ++i) sw(0x80090010 + 4 * i, music_cases[i]);
  sw(kGameData + 56, kClipTable);
  sh(kGameData + 18, 8);  // eight clips in the table
  // The system module's table of two-digit BCD codes.
  for (uint32_t v = 0; v < 100; ++v) sb(0x800b1a00 + v, (v / 10) << 4 | v % 10);
}
