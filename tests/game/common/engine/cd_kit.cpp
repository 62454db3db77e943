/*
 * Prepares the guest memory and the synthetic disc that the CD tests run on. SetUp resets the
 * drive, writes and opens a standard disc, then plants the library's cells and tables; a test may
 * swap the disc afterwards with use_disc. Tests on the real run time go on to cold_start, which
 * stores the first request, and then to identify, which steps the dispatcher until that request is
 * done. The open disc is the global g_disc, so it is closed before its files are replaced and
 * again in TearDown. plant_cd_library takes its addresses from a CdLib record and so is not tied
 * to tamain's copy.
 */
#include "tests/game/common/engine/cd_kit.h"

#include "cd_kit.routines.h"
#include "runtime/cdrom.h"
#include "runtime/disc.h"
#include "runtime/sched.h"
#include "tests/kit/disc_fixture.h"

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
  g_disc.close();
  // With an error_code remove_all does not throw, and ec is left unread because a directory that
  // does not exist yet is no failure.
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
  // The assertion returns from this function only: a caller carries on after a failed open, with
  // the test already marked failed.
  ASSERT_TRUE(g_disc.open(cdtest::write_disc(dir, layout)));
}

void CdLibTest::use_image(const std::vector<uint8_t>& image) {
  use_disc(cdtest::image_disc(image));
}

void CdLibTest::cold_start() {
  // The bytes are BCD minute, second and frame: 00:02:16 is 2 * 75 + 16 - 150 = sector 16, where
  // an ISO 9660 volume descriptor lies.
  put_answer(kReqPosition, {0x00, 0x02, 0x16});
  sb(kReqMode, 0xA0);
  sb(kRequest, 1);
  sb(kDriveState, 0);
  // Bit 0 enables interrupts and bit 10 unmasks the hardware interrupt line; without both no
  // vertical blank or drive answer would be taken.
  g_cpu.sr = 0x401;
  sched_at(EV_VBLANK, g_cpu.cycles + kFrameCycles);
  start_manager();
  ASSERT_EQ(guest_call(tamain_80083160).v0, 1u);
}

void CdLibTest::identify() {
  for (int frame = 0; frame < 600; ++frame) {
    run_vblanks(1);
    // The dispatcher runs first and the state is read after it, so a command it has just sent
    // keeps the loop going.
    if (guest_call(tamain_80078ea4).v0 == 0 && lbu(kDriveState) == 0) return;
  }
  FAIL() << "the requests did not end: request " << lbu(kRequest) << ", drive state " << lbu(kDriveState);
}

void put_answer(uint32_t at, std::vector<uint8_t> bytes) {
  // Pads or cuts to exactly 8 bytes, so nothing of an earlier, longer answer at this address
  // survives.
  bytes.resize(8, 0);
  put_bytes(at, bytes.data(), 8);
}

// The names take 0x260 bytes at `names`: 32 commands of 16 bytes fill the first 0x200, and the six
// kinds follow.
void plant_cd_library(const CdLib& lib, uint32_t names) {
  // Register cells.
  const uint32_t regs[][2] = {{lib.port0_cell, 0x1F801800},        {lib.port1_cell, 0x1F801801},
                              {lib.port2_cell, 0x1F801802},        {lib.port3_cell, 0x1F801803},
                              {lib.delay_cell, 0x1F801020},        {lib.spu_cell, 0x1F801C00},
                              {lib.memctl_cell, 0x1F801018},       {lib.dma_control_cell, 0x1F8010F0},
                              {lib.dma3_address_cell, 0x1F8010B0}, {lib.dma3_block_cell, 0x1F8010B4},
                              {lib.dma3_control_cell, 0x1F8010B8}};
  for (const auto& r : regs) sw(r[0], r[1]);
  // Per-command tables: parameter counts as the device takes them.
  for (uint32_t c = 0; c < 32; ++c) {
    // Clears each command's entries first, since the loops below write only the nonzero ones.
    sw(lib.param_counts + 4 * c, 0);
    sw(lib.has_completion + 4 * c, 0);
    sw(lib.acks_record_status + 4 * c, 0);
    sw(lib.clears_ready + 4 * c, 0);
    sw(lib.setloc_first + 4 * c, 0);
    put_str(names + 16 * c, "Cmd" + std::to_string(c));
    sw(lib.command_names + 4 * c, names + 16 * c);
  }
  // Pairs of command and parameter bytes: command 2 takes a three-byte position, 13 a file and a
  // channel.
  const uint32_t counts[][2] = {{2, 3}, {13, 2}, {14, 1}, {20, 1}, {25, 1}};
  for (const auto& c : counts) sw(lib.param_counts + 4 * c[0], c[1]);
  // The acknowledges that record the status: those of the commands with a
  // completion (tamain's, taos's and boot's code reads that one table).
  for (uint32_t c : kWithCompletion) {
    sw(lib.has_completion + 4 * c, 1);
    sw(lib.acks_record_status + 4 * c, 1);
  }
  for (uint32_t c : {6u, 27u}) {
    sw(lib.clears_ready + 4 * c, 1);
    sw(lib.setloc_first + 4 * c, 1);
  }
  // The index is the controller's interrupt number, so the order is fixed: 1 is data ready, 5 an
  // error.
  const char* kinds[] = {"NoIntr", "DataReady", "Complete", "Acknowledge", "DataEnd", "DiskError"};
  for (uint32_t k = 0; k < 6; ++k) {
    put_str(names + 0x200 + 16 * k, kinds[k]);
    sw(lib.kind_names + 4 * k, names + 0x200 + 16 * k);
  }
  put_str(lib.version_text, "CD-ROM library (synthetic)");
  // Texts the diagnostics print.
  const uint32_t texts[] = {lib.fmt_start_failed, lib.fmt_command,   lib.fmt_no_params,
                            lib.name_command_wait, lib.name_complete_wait, lib.msg_timeout,
                            lib.fmt_timeout,       lib.fmt_error,     lib.fmt_error_detail,
                            lib.msg_bad_kind,      lib.fmt_bad_kind,  lib.msg_banner,
                            lib.fmt_banner};
  // Matched to `texts` by position; an entry added or moved in one array must be in the other too.
  const char* formats[] = {"cd start failed",  "%s",         "%s: no param",   "CD_cw",  "CD_sync",
                           "CD timeout",       "%s:(%s) Sync=%s, Ready=%s",   "DiskError",
                           "com=%s,code=(%02x:%02x)", "CDROM: unknown intr", "(%d)", "CD_init:",
                           "addr=%08x"};
  for (size_t i = 0; i < sizeof texts / sizeof texts[0]; ++i)
    if (texts[i] != 0) put_str(texts[i], formats[i]);  // a copy whose texts have no known place has 0
}

void CdLibTest::plant_library() { plant_tamain_cd_library(kNames); }

void plant_tamain_cd_library(uint32_t names) {
  plant_cd_library(kTamainCdLib, names);
  // The drive layer's case tables, as the game's pair them with the states.
  const uint32_t id_cases[] = {0x80078d84, 0x80078d8c, 0x80078db4, 0x80078e44,
                               0x80078e4c, 0x80078e54, 0x80078e78};
  for (uint32_t i = 0; i < 7; ++i) sw(0x8008e330 + 4 * i, id_cases[i]);
  // Indexed by case, not sorted: 0x8006fd6c comes before 0x8006fd50 on purpose.
  const uint32_t music_cases[] = {0x8006fc80, 0x8006fc90, 0x8006fca0, 0x8006fccc, 0x8006fcf4,
                                  0x8006fd08, 0x8006fd40, 0x8006fd6c, 0x8006fd50, 0x8006fd60};
  for (uint32_t i = 0; i < 10; ++i) sw(0x80090010 + 4 * i, music_cases[i]);
  sw(kGameData + 56, kClipTable);
  sh(kGameData + 18, 8);  // eight clips in the table
  // The system module's table of two-digit BCD codes.
  for (uint32_t v = 0; v < 100; ++v) sb(0x800b1a00 + v, (v / 10) << 4 | v % 10);
}
