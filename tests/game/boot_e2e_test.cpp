// The boot executable from its entry to the switch, on the run time: the
// library start-ups, the fresh hand-over record, the loading scene while the
// next executable is read from a synthetic disc, the record parked in sound
// RAM, the libraries stopped and the switch through the run time's exec
// trampoline. Everything of boot's data here is synthetic and plausible: the
// register cells name the console's registers, the manager and driver tables
// name boot's own routines, the screen mode 6 entry is 640 x 480, the two
// loading pictures are small packed images, the next executable is a plain
// KV-X EXE on a small ISO 9660 volume (the primary descriptor, the root
// directory with the file and an empty one).
//
// Where boot's copy of a routine cannot be written yet (its executable's
// cells or texts are given nowhere) the run goes through a stand-in in that
// routine's call slot, named here with what it lacks:
//   boot_80016158 constructor walker: boot's constructor list;
//   boot_80016b6c CD-ROM start, boot_80016f54 CD command: the library's texts;
//   boot_80012e98 controller start: the controller module's and library's
//     cells;
//   boot_800194bc SPU reset: the library's texts and voice shadow.
// The drive itself is the test kit's drive stand-in: it takes the commands
// the read machine sends through the CD command slot, answers them through
// boot's callback cells as emulated time passes, and serves the sectors by
// the transfer slot, as boot's CD interrupt callback (whose library texts are
// not known either) would hand them on.
#include "game/boot/boot_data.h"
#include "game/common/handover.h"
#include "boot_e2e_test.routines.h"
#include "runtime/exec.h"
#include "runtime/renderer.h"
#include "runtime/sched.h"
#include "runtime/spu.h"
#include "tests/game/files_kit.h"
#include "tests/game/gpu_cells_kit.h"
#include "tests/game/taos_cd_kit.h"
#include "tests/kit/disc_fixture.h"
#include "tests/kit/exec_switch_kit.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;
using taos_cd::DriveWiring;
using taos_cd::TaosDrive;
using taos_cd::kSector;

constexpr uint32_t kRec = kBootRecord;
constexpr uint32_t kVblankCount = 0x800a4264;  // the system module's count
constexpr uint32_t kFileSector = 400;          // where the next executable lies
constexpr uint32_t kRootSector = 22;
constexpr uint32_t kNextText = 0x80190000, kNextEntry = 0x80190010;
constexpr uint32_t kNextStackTop = 0x801FFF00;

// Where the test puts boot's tables: above the heap, below the stack.
constexpr uint32_t kManagerTable = 0x801F0000, kDriverTable = 0x801F0100;
constexpr uint32_t kStackReserve = 0x10000;
constexpr uint32_t kPrintAt = 0x80003000;

// The drive answers a command or delivers a sector this often.
constexpr EventId kDriveEvent = EventId(5);
constexpr uint64_t kAnswerCycles = 3000;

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

// A small packed picture: an image with a 16-entry colour table and 4 x 2
// units of pixels, as an LZ block with its 16-byte header.
Bytes packed_picture(uint16_t seed) {
  Bytes img;
  auto word = [&](uint32_t v) {
    for (int i = 0; i < 4; ++i) img.push_back(uint8_t(v >> (8 * i)));
  };
  auto half = [&](uint32_t v) {
    img.push_back(uint8_t(v));
    img.push_back(uint8_t(v >> 8));
  };
  word(0x10);
  word(0x08);  // a colour table, 4-bit pixels
  word(12 + 32);
  half(0), half(0), half(16), half(1);
  for (uint16_t i = 0; i < 16; ++i) half(uint16_t(seed + i));
  word(12 + 16);
  half(0), half(0), half(4), half(2);
  for (uint16_t i = 0; i < 8; ++i) half(uint16_t(seed * 3 + i));
  return files_test::packed_block(img);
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
    // The drive stand-in sits in the request dispatcher's slot; boot's own
    // dispatcher still runs behind it.
    drive_.step_.act = [](CPU* cpu) { boot_80012064(cpu); };
    saved_handler_ = g_event_handlers[kDriveEvent];
    g_event_handlers[kDriveEvent] = on_drive_event;
    active_ = this;
  }
  void TearDown() override {
    sched_cancel(kDriveEvent);
    g_event_handlers[kDriveEvent] = saved_handler_;
    active_ = nullptr;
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
    Bytes a = packed_picture(0x100), b = packed_picture(0x200);
    put_bytes(0x80035478, a.data(), a.size());
    put_bytes(0x8001eba4, b.data(), b.size());
    for (uint32_t i = 0; i < 2048; ++i) text_.push_back(uint8_t(i * 13 + 1));
  }

  // The volume: descriptors from sector 16, the root directory, and the
  // next executable from kFileSector when it is there.
  void put_disc(bool with_file) {
    using namespace files_test;
    drive_.sectors[16] = primary_descriptor(kRootSector);
    drive_.sectors[17] = terminator();
    std::vector<Bytes> records = {dir_record(std::string(1, '\0'), kRootSector, kSector, true),
                                  dir_record(std::string(1, '\1'), kRootSector, kSector, true),
                                  dir_record("DATA", 30, kSector, true)};
    if (with_file) records.push_back(dir_record("TAOS.EXE;1", kFileSector, uint32_t(exe_.size()), false));
    drive_.sectors[kRootSector] = dir_sector(records);
    drive_.sectors[30] = dir_sector({});
    if (!with_file) return;
    for (size_t at = 0, k = 0; at < exe_.size(); at += kSector, ++k) {
      Bytes s(exe_.begin() + long(at), exe_.begin() + long(std::min(exe_.size(), at + kSector)));
      s.resize(kSector, 0);
      drive_.sectors[kFileSector + uint32_t(k)] = s;
    }
  }

  // Runs boot from its entry as the run time starts it, under the switch's
  // return point; true when the switch was reached.
  bool run_boot() {
    g_exec_armed = false;
    g_cpu.sp() = 0x801FFF00;
    g_cpu.ra() = kKitRa;
    g_cpu.a0() = 1;
    g_cpu.a1() = 0;
    sched_in(kDriveEvent, kAnswerCycles);
    return reaches_switch([] { rt_call(&g_cpu, 0x80010000); });
  }

  static void on_drive_event(uint64_t) {
    if (active_ == nullptr) return;
    active_->drive_.step();
    sched_in(kDriveEvent, kAnswerCycles);
  }

  Bytes text_, exe_;
  std::optional<StandIn> print_;
  TaosDrive drive_{DriveWiring{&TA_SLOT(boot_80012064), &TA_SLOT(boot_80016f54), &TA_SLOT(boot_8001903c),
                               0x80036638, 0x8003663c, 0x800362e6}};
  // The routines boot cannot have yet.
  StandIn ctors_{TA_SLOT(boot_80016158)};
  StandIn cd_start_{TA_SLOT(boot_80016b6c), 1};
  StandIn pad_start_{TA_SLOT(boot_80012e98)};
  StandIn spu_reset_{TA_SLOT(boot_800194bc)};
  EventHandler saved_handler_ = nullptr;
  static BootEndToEnd* active_;
};

BootEndToEnd* BootEndToEnd::active_ = nullptr;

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

  // The look-up walked from the volume descriptors to the root: seek, set
  // mode and read from sector 16; the primary descriptor names the root, so
  // the next sector is not the one expected: pause, seek there, read, and
  // the pause that ends the walk. Then the file's sectors in order, from an
  // idle drive, at double speed.
  std::vector<uint32_t> want = {16, kRootSector};
  for (uint32_t k = 0; k * kSector < exe_.size(); ++k) want.push_back(kFileSector + k);
  EXPECT_EQ(drive_.delivered, want);
  EXPECT_EQ(drive_.commands, (std::vector<uint32_t>{2, 14, 6, 9, 2, 14, 6, 9, 2, 14, 6, 9}));
  EXPECT_EQ(lw(0x800363a0), kRootSector);  // the directory held
  EXPECT_EQ(lbu(0x800362ec), 0xA0u);
  EXPECT_EQ(lbu(0x800362e6), 0u);          // the engine idle, no error
  EXPECT_EQ(lbu(0x800362e5), 0u);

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

  // The stand-ins, each called as boot's code calls it.
  // The heap from boot's end up to the stack's reserve (its first block is
  // where the next executable's file went since).
  EXPECT_EQ(lw(0x800364e0), 0x800a8540u);
  EXPECT_EQ(lw(0x800364dc), 0x801EFF00u - 0x800a8540u);
  EXPECT_EQ(ctors_.calls().size(), 1u);
  EXPECT_EQ(cd_start_.calls().size(), 1u);
  EXPECT_EQ(pad_start_.calls().size(), 1u);
  EXPECT_GE(spu_reset_.calls().size(), 1u);
  EXPECT_EQ(spu_reset_.calls()[0][0], 0u);
}

using BootEndToEndDeathTest = BootEndToEnd;

TEST_F(BootEndToEndDeathTest, WithoutTheFileTheRunEndsNamingIt) {
  put_disc(false);
  EXPECT_EXIT(run_boot(), ::testing::ExitedWithCode(1), "TAOS\\.EXE");
}

}  // namespace
