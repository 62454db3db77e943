// The boot executable from its entry to the switch, on the run time: the
// library start-ups, the fresh hand-over record, the loading scene while the
// next executable is read from a synthetic disc, the record parked in sound
// RAM, the libraries stopped and the switch through the run time's exec
// trampoline; and boot's CD-ROM library alone starting the run time's
// controller. Every library is boot's own copy working the run time's
// devices: the CD-ROM library resets the controller and reads the disc
// image, the controller library exchanges with the pad in the first port,
// the SPU library resets the sound processor and moves the record. Everything
// of boot's data here is synthetic and plausible: the register cells name the
// console's registers, the manager and driver tables name boot's own
// routines, the CD-ROM library's per-command tables match the controller,
// the screen mode 6 entry is 640 x 480, the two loading pictures are small
// packed images, the next executable is a plain KV-X EXE on a small ISO 9660
// volume. boot's records that have no place in its data (its constructor
// list, the controller's state and receive buffers) are the run time's
// private RAM. Nothing stands in for any of boot's routines: the graphics
// library's print cell names a recorder of the test's, as boot's data would
// name its print stub.
#include "game/boot/boot_data.h"
#include "game/common/engine/handover.h"
#include "host/host_headless.h"
#include "host/input.h"
#include "boot_e2e_test.routines.h"
#include "runtime/cdrom.h"
#include "runtime/disc.h"
#include "runtime/exec.h"
#include "runtime/private_ram.h"
#include "runtime/renderer.h"
#include "runtime/sched.h"
#include "runtime/services.h"
#include "runtime/spu.h"
#include "tests/game/common/sdk/cd/cd_lib_kit.h"
#include "tests/game/common/engine/files_kit.h"
#include "tests/game/common/sdk/gpu/gpu_cells_kit.h"
#include "tests/game/taos/taos_cd_kit.h"
#include "tests/kit/cdrom_test_kit.h"
#include "tests/kit/disc_fixture.h"
#include "tests/kit/exec_switch_kit.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;
constexpr uint32_t kSector = 2048;

constexpr uint32_t kRec = kBootRecord;
constexpr uint32_t kVblankCount = 0x800a4264;  // the system module's count
constexpr uint32_t kRootSector = 18;           // where the volume's root lies
constexpr uint32_t kNextText = 0x80190000, kNextEntry = 0x80190010;
constexpr uint32_t kNextStackTop = 0x801FFF00;

// Where the test puts boot's tables: above the heap, below the stack.
constexpr uint32_t kManagerTable = 0x801F0000, kDriverTable = 0x801F0100;
constexpr uint32_t kStackReserve = 0x10000;
constexpr uint32_t kPrintAt = 0x80003000;
constexpr uint32_t kCdNames = 0x801F1000;  // the CD-ROM library's command names

// The pad in the first port: Start held.
const std::vector<uint8_t> kPadReport = {0x00, 0x41, 0xF7, 0xFF};
// A PadPortRecord's receive buffer (the controller's header clashes with the
// graphics kit's).
constexpr uint32_t kPortRecvBuffer = 48;

// The save check value of the hand-over record, from its rule: a CRC with
// polynomial 0x11021 from 0x3770 in the low half, S = (S + b) ^ (b << 8)
// from 0xAAAA in the high half.
uint32_t check_value(const uint8_t* p, size_t n) {
  uint32_t r = 0x3770, s = 0xAAAA;
  for (size_t i = 0; i < n; ++i) {
    uint32_t b = p[i];
    s = ((s + b) ^ (b << 8)) & 0xFFFF;
    for (int bit = 7; bit >= 0; --bit) {
      r <<= 1;
      if (r & 0x10000) r ^= 0x11021;
      r |= (b >> bit) & 1;
    }
    r &= 0xFFFF;
  }
  return s << 16 | r;
}

class BootEndToEnd : public LibTest {
 protected:
  void SetUp() override {
    LibTest::SetUp();
    guest_reset(KitReset::kAsMain);
    make_resident(boot_sig);
    spu_init();
    plant_image();
    plant_intr_cells();
    plant_gpu_cells();
    plant_spu_cells();
    plant_scene();
    exe_ = fixture::plain_exe(text_, kNextText, kNextEntry, 0x80198000);
    cdrom_init();
    plant_cd_library(kBootCdLib, kCdNames);
    plant_pad_cells();
    // the run time's pad in the first port, its motors on the host's output
    g_rt_services.pad_motors = input_pad_motors;
    headless_set_pad(0, kPadReport.data(), int(kPadReport.size()));
  }
  void TearDown() override {
    headless_set_pad(0, nullptr, -1);
    g_rt_services = runtime_default_services();
    g_disc.close();
    cdrom_init();
    LibTest::TearDown();
  }

  // boot's own initialised data as its file would bring it.
  void plant_image() {
    const uint32_t prologue[4] = {0x27BDFF58, 0xAFB00098, 0x00808021, 0xAFB1009C};
    for (uint32_t i = 0; i < 64; ++i) sw(0x80010e94 + 4 * i, i < 4 ? prologue[i] : 0x01000000 * i + 9);
    put_str(kBootNextName, "\\TAOS.EXE");
    put_str(0x800364f0, "/");  // the current directory
    put_str(0x8001e42c, "CD001");
    sw(0x800363a8, 0);         // the walk keeps boot's directory buffer
    sw(kBootNextStack, kNextStackTop);
    sw(0x800364d8, 0);       // no stack override
    sw(0x800364e8, kStackReserve);  // the stack's reserve below the top
    // the drive: idle, the disc identified, no read error
    for (uint32_t c = 0x800362e2; c <= 0x800362e8; ++c) sb(c, 0);
    sb(0x800362e8, 2);
    // the read completion's cases as the front end's data pairs them with
    // the states 1-8
    const uint32_t offsets[8] = {0xBC, 0xCC, 0xDC, 0xFC, 0x120, 0x144, 0x128, 0x138};
    for (uint32_t i = 0; i < 8; ++i) sw(0x8001e434 + 4 * i, 0x800126a4 + offsets[i]);
    // the defaults' tables
    put_str(0x8001e600, "N0");
    put_str(0x8001e610, "N1");
    sw(0x8001eab0, 0x8001e600);
    sw(0x8001eab4, 0x8001e610);
    for (uint32_t i = 0; i < 48; ++i) sw(0x8001eab8 + 4 * i, 500 + i);
    for (uint32_t i = 0; i < 40; ++i)
      sb(i < 9 ? 0x800362b4 + i : i < 25 ? 0x800362c0 + i - 9 : 0x800362d0 + i - 25, 0x60 + i);
  }

  void plant_intr_cells() {
    sw(0x80037cd0, kManagerTable);
    sw(kManagerTable + 4, 0x8001e138);   // DMA channel setter
    sw(kManagerTable + 8, 0x8001d988);   // source setter
    sw(kManagerTable + 12, 0x8001d6e0);  // start
    sw(kManagerTable + 16, 0x8001dad0);  // stop
    sw(0x80037cd4, 0x1F801070);          // status, mask, DMA control
    sw(0x80037cd8, 0x1F801074);
    sw(0x80037cdc, 0x1F8010F0);
    sw(0x80037d50, 0x1F8010F4);          // DMA interrupt register
    sw(0x80037d74, 0x1F801080);          // DMA channel 0
    sw(0x80037cf8, 0x1F801814);          // GPU status, line counter, its mode
    sw(0x80037cfc, 0x1F801110);
    sw(0x80037d44, 0x1F801114);
    put_str(0x8001e9ec, "stopped %x");
    put_str(0x8001ea08, "unserved %x %x");
    put_str(0x8001ea28, "vsync timeout");
    put_str(0x8001ea38, "dma error %x");
    put_str(0x8001ea54, "dma ch%d %x");
  }

  void plant_gpu_cells() {
    print_.emplace(kPrintAt);
    // driver slots: enqueue, fill, control word, list send, the transfers,
    // table clear, driver reset and sync, all boot's own
    const GpuDriverSlot slots[9] = {{2, 0x8001c2b8},  {3, 0x8001bab8}, {4, 0x8001c1a4},
                                    {6, 0x8001c21c},  {7, 0x8001bf24}, {8, 0x8001bce8},
                                    {11, 0x8001b9d8}, {13, 0x8001c7c8}, {15, 0x8001c918}};
    plant_gpu_copy_cells(kBootGpuLib, slots, kDriverTable, kPrintAt, "gpu-lib-boot");
  }

  void plant_spu_cells() {
    sw(0x80036950, 0x1F801C00);  // the SPU block
    sw(0x80036954, 0x1F8010C0);  // DMA channel 4: address, block, control
    sw(0x80036958, 0x1F8010C4);
    sw(0x8003695c, 0x1F8010C8);
    sw(0x80036960, 0x1F8010F0);  // DMA control
    sw(0x80036964, 0x1F801014);  // the sound bus's memory control
    for (uint32_t i = 0; i < 16; ++i) sb(0x80036990 + i, i == 1 ? 0x07 : 0);  // a silent block
    sw(0x80036a30, 0xE000);      // the reverb work area's start
  }

  // The controller library's cells of boot's data: the register cells, no
  // hooks, both ports served, nothing pending, boot's five transfer steps.
  void plant_pad_cells() {
    const uint32_t cells[][2] = {{0x80036428, 0x1F801040}, {0x80036468, 0},          {0x8003647c, 0},
                                 {0x80036490, 0},          {0x80036494, 1},          {0x80036498, 0xFFFFFFFF},
                                 {0x8003649c, 0xFFFFFFFF}, {0x800364a0, 0x1F801070}, {0x800364a4, 0x1F801040},
                                 {0x800364bc, 0x1F801040}};
    for (const auto& c : cells) sw(c[0], c[1]);
    const uint32_t steps[5] = {0x80015ae0, 0x80015b28, 0x80015c00, 0x80015cc0, 0x80015d4c};
    for (uint32_t i = 0; i < 5; ++i) sw(0x800364c4 + 4 * i, steps[i]);
  }

  void plant_scene() {
    // mode 6: 640 x 480, buffer 1 beside buffer 0 in the same place
    const uint16_t mode6[5] = {0x0003, 640, 480, 0, 0};
    for (uint32_t i = 0; i < 5; ++i) sh(0x800362f4 + 20 * 6 + 2 * i, mode6[i]);
    sw(0x8001eb7c, 0);                   // the black fill's corners
    sw(0x8001eb80, 479u << 16 | 639u);
    // the picture table: black, A, B, end
    sw(0x8001eb84, 0);
    sw(0x8001eb88, 0x800107d4);
    sw(0x8001eb8c, 0x80010808);
    sw(0x8001eb90, 0);
    Bytes a = files_test::packed_picture(0x100), b = files_test::packed_picture(0x200);
    put_bytes(0x80035478, a.data(), a.size());
    put_bytes(0x8001eba4, b.data(), b.size());
    for (uint32_t i = 0; i < 2048; ++i) text_.push_back(uint8_t(i * 13 + 1));
  }

  // The volume on the run time's disc: the descriptors from sector 16, the
  // root at 18, then its files: the next executable when it is there.
  void put_disc(bool with_file) {
    std::vector<fixture::IsoFile> files = {{"DATA/README.TXT;1", Bytes(100, 0x41)}};
    if (with_file) files.push_back({"TAOS.EXE;1", exe_});
    ASSERT_TRUE(taos_cd::open_disc("boot_e2e_disc", cdtest::image_disc(fixture::iso_image(files))));
  }

  // Runs boot from its entry as the run time starts it, under the switch's
  // return point; true when the switch was reached.
  bool run_boot() {
    g_exec_armed = false;
    g_cpu.sp() = 0x801FFF00;
    g_cpu.ra() = kKitRa;
    g_cpu.a0() = 1;
    g_cpu.a1() = 0;
    return reaches_switch([] { rt_call(&g_cpu, 0x80010000); });
  }

  Bytes text_, exe_;
  std::optional<StandIn> print_;
};

TEST_F(BootEndToEnd, FromTheEntryToTheSwitchWithTheRecordInSoundRam) {
  put_disc(true);
  for (uint32_t i = 0; i < 64; ++i) spu_ram()[8192 + i] = 0xEE;
  ASSERT_TRUE(run_boot()) << "boot came back from its entry";

  // The next executable: its whole file at 0x800a8540, its text moved, its
  // entry and boot's stack word handed to the run time.
  EXPECT_EQ(get_bytes(kBootNextBuffer, exe_.size()), exe_);
  EXPECT_EQ(get_bytes(kNextText, text_.size()), text_);
  EXPECT_EQ(g_exec.entry, kNextEntry);
  EXPECT_EQ(g_exec.sp, kNextStackTop);
  EXPECT_EQ(g_cpu.sr & 0x404, 0u);  // switched inside the critical section

  // The look-up walked from the volume descriptors to the root and the
  // file was read from the run time's disc: the directory held is the
  // root's, the read engine idle without error, and the CD-ROM library's own
  // cells tell the last commands: the data mode set, a pause ending the
  // read, the drive's motor on; the read engine's callbacks in place of the
  // library's defaults.
  EXPECT_EQ(lw(0x800363a0), kRootSector);
  EXPECT_EQ(lbu(0x800362ec), 0xA0u);
  EXPECT_EQ(lbu(0x800362e6), 0u);
  EXPECT_EQ(lbu(0x800362e5), 0u);
  EXPECT_EQ(lbu(0x80036658), 0xA0u);  // the last set-mode
  EXPECT_EQ(lbu(0x80036659), 9u);     // the last command: pause
  EXPECT_NE(lw(0x80036648) & 0x02, 0u);
  EXPECT_EQ(lw(0x80036638), 0x80012d40u);
  EXPECT_EQ(lw(0x8003663c), 0u);

  // The scene ran its 183 frames and more blanks passed while it loaded.
  uint32_t blanks = lw(kVblankCount);
  EXPECT_GE(blanks, 183u);
  // Both pictures reached video memory: colour tables on line 511, pixels
  // at the top, A at x 640 and B at x 832.
  auto unit = [](uint32_t x, uint32_t y) { return g_renderer->vram()[y * 1024 + x]; };
  for (uint32_t i = 0; i < 16; ++i) {
    EXPECT_EQ(unit(0x280 + i, 0x1FF), 0x100 + i);
    EXPECT_EQ(unit(0x340 + i, 0x1FF), 0x200 + i);
  }
  for (uint32_t i = 0; i < 8; ++i) {
    EXPECT_EQ(unit(0x280 + i % 4, i / 4), 0x300 + i);
    EXPECT_EQ(unit(0x340 + i % 4, i / 4), 0x600 + i);
  }

  // The record as it was parked, in sound RAM from 8,192.
  Bytes rec = get_bytes(kRec, kHandoverSize);
  Bytes parked(spu_ram() + 8192, spu_ram() + 8192 + kHandoverSize);
  EXPECT_EQ(parked, rec);
  auto word = [&](uint32_t at) {
    return uint32_t(parked[at]) | uint32_t(parked[at + 1]) << 8 | uint32_t(parked[at + 2]) << 16 |
           uint32_t(parked[at + 3]) << 24;
  };
  EXPECT_EQ(word(kHandoverTag), kHandoverTagWord);
  EXPECT_EQ(parked[kHandoverEntryMode], kHandoverFromBoot);
  EXPECT_EQ(parked[kHandoverOptionWord] | parked[kHandoverOptionWord + 1] << 8, 3809);
  EXPECT_EQ(parked[kHandoverCamera], 214);
  EXPECT_EQ(parked[kHandoverMusicVolume], 255);
  EXPECT_EQ(parked[kHandoverPad1], 1);
  EXPECT_EQ(parked[kHandoverPad1 + 1], 0x60);
  // The play time: the blanks counted up to the write, in whole seconds.
  // The count stops once its callback is removed, right after the write.
  EXPECT_EQ(word(kHandoverPlayTime), blanks / 60);
  EXPECT_EQ(word(kHandoverCheck), check_value(parked.data(), kHandoverCheck));

  // The C start: the heap from boot's end up to the stack's reserve (its
  // first block is where the next executable's file went since); the
  // constructors started once (their list is empty).
  EXPECT_EQ(lw(0x800364e0), 0x800a8540u);
  EXPECT_EQ(lw(0x800364dc), 0x801EFF00u - 0x800a8540u);
  EXPECT_EQ(lw(0x80038090), 1u);
  // The SPU library's full reset wrote boot's silent block to sound RAM at
  // 0x1000 (its second byte 0x07), where every voice was pointed.
  EXPECT_EQ(Bytes(spu_ram() + 0x1000, spu_ram() + 0x1010), get_bytes(0x80036990, 16));
  EXPECT_EQ(spu_ram()[0x1001], 0x07u);
  // The controller library, started with the module's two receive buffers,
  // took the pad's report into the first while boot ran; the second port
  // answered nothing.
  EXPECT_EQ(lw(0x80037e80 + kPortRecvBuffer), kPrivateBootPadBuffers);
  EXPECT_EQ(lw(0x80037f70 + kPortRecvBuffer), kPrivateBootPadBuffers + 64);
  EXPECT_EQ(get_bytes(kPrivateBootPadBuffers, 4), kPadReport);
  EXPECT_EQ(get_bytes(kPrivateBootPadBuffers + 64, 2), (Bytes{0xFF, 0x00}));
}

// boot's CD-ROM library alone on the run time's controller, its texts not
// placed: the start resets the drive through boot's cells and prints
// nothing; an answer reaches the callback boot's cell names.
TEST_F(BootEndToEnd, TheCdLibraryStartsTheDriveOnBootsCellsAndPrintsNothing) {
  put_disc(true);
  g_cpu.sr = 0x401;
  sched_at(EV_VBLANK, g_cpu.cycles + kFrameCycles);
  guest_call(boot_8001d54c);  // the interrupt manager
  StandIn print(TA_SLOT(boot_8001e33c)), puts(TA_SLOT(boot_8001e374));
  ASSERT_EQ(guest_call(boot_80016b6c).v0, 1u);
  // The reset's status, initialise and unmute, the last one complete, the
  // motor on in the recorded status.
  EXPECT_EQ(lbu(0x80036659), 12u);
  EXPECT_EQ(lbu(0x80036918), 2u);
  EXPECT_NE(lbu(0x80038094) & 0x02, 0u);
  EXPECT_NE(lw(0x80036648) & 0x02, 0u);
  // The audio set-up through boot's SPU register cell.
  EXPECT_EQ(spu_read16(0x1B0), 0x3FFFu);
  EXPECT_EQ(spu_read16(0x1B2), 0x3FFFu);
  // The interrupt callback of source 2 is the library's; its defaults in place.
  EXPECT_EQ(lw(0x80036c48 + 4 + 4 * 2), 0x80019234u);
  EXPECT_EQ(lw(0x80036638), 0x80016bf0u);
  EXPECT_EQ(lw(0x8003663c), 0x80016c18u);
  EXPECT_EQ(lw(0x800365f0), 0x80016c40u);
  EXPECT_EQ(lw(0x80036624), 0u);
  EXPECT_TRUE(print.calls().empty());
  EXPECT_TRUE(puts.calls().empty());

  // A status request sent without waiting: its answer comes by interrupt
  // to the completion callback, with boot's response buffer.
  constexpr uint32_t kRecorder = 0x80002100;
  StandIn recorder(kRecorder);
  sw(0x80036638, kRecorder);
  ASSERT_EQ(guest_call(boot_80016f54, {1, 0}).v0, 1u);
  run_vblanks(2);
  ASSERT_EQ(recorder.calls().size(), 1u);
  EXPECT_EQ(recorder.calls()[0][0], 2u);  // complete
  EXPECT_EQ(recorder.calls()[0][1], 0x80038094u);
  EXPECT_EQ(lbu(0x80036659), 1u);
}

using BootEndToEndDeathTest = BootEndToEnd;

TEST_F(BootEndToEndDeathTest, WithoutTheFileTheRunEndsNamingIt) {
  put_disc(false);
  EXPECT_EXIT(run_boot(), ::testing::ExitedWithCode(1), "TAOS\\.EXE");
}

}  // namespace
