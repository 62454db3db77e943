#include "tests/game/taos/taos_cd_kit.h"
#include "game/common/engine/cd_engine.h"
#include "game/common/sdk/clib/clib.h"
#include "game/common/engine/files_lib.h"

#include "taos_cd_kit.routines.h"
#include "runtime/disc.h"
#include "tests/game/common/sdk/cd/cd_lib_kit.h"

#include <algorithm>
#include <cstring>
#include <filesystem>

namespace taos_cd {

namespace {

constexpr uint32_t kAnswer = 0x80170000;
// Two seconds of 75 sectors, by which disc time runs ahead of the sector number.
constexpr uint32_t kLeadIn = 150;

uint32_t from_bcd(uint32_t b) { return (b >> 4) * 10 + (b & 15); }
uint8_t bcd(uint32_t v) { return uint8_t(v / 10 * 16 + v % 10); }

void put_answer(const Bytes& bytes) {
  // All eight bytes are written, so a short answer leaves nothing of the one before it.
  for (uint32_t i = 0; i < 8; ++i) sb(kAnswer + i, i < bytes.size() ? bytes[i] : 0);
}

// A callback as the CD library's interrupt handling calls it, from whatever
// guest code runs: the registers are the caller's again afterwards.
void callback(uint32_t at, uint32_t kind) {
  uint32_t r[32];
  std::memcpy(r, g_cpu.r, sizeof r);
  g_cpu.a0() = kind;
  g_cpu.a1() = kAnswer;
  rt_call(&g_cpu, at);
  std::memcpy(g_cpu.r, r, sizeof r);
}

}  // namespace

Bytes position_of(uint32_t n) {
  // Sector 16 becomes 166, which is 2 seconds and 16 sectors: 00:02:16.
  n += kLeadIn;
  return {bcd(n / 75 / 60), bcd(n / 75 % 60), bcd(n % 75)};
}

void plant_case_tables() {
  // The handlers are in state order, not address order.
  const uint32_t read[8] = {0x8002c6b4, 0x8002c6c4, 0x8002c6d4, 0x8002c6f4,
                            0x8002c718, 0x8002c73c, 0x8002c720, 0x8002c730};
  for (uint32_t i = 0; i < 8; ++i) sw(kReadCases + 4 * i, read[i]);
  const uint32_t stream[10] = {0x80030c14, 0x80030c24, 0x80030c34, 0x80030c60, 0x80030c88,
                               0x80030c9c, 0x80030cd4, 0x80030d00, 0x80030ce4, 0x80030cf4};
  for (uint32_t i = 0; i < 10; ++i) sw(kMusicCases + 4 * i, stream[i]);
}

TaosDrive::TaosDrive()
    : TaosDrive(DriveWiring{&TA_SLOT(taos_8002ad44), &TA_SLOT(taos_80043030), &TA_SLOT(taos_80045118),
                            kCompleteCb, kReadyCb, kState}) {}

TaosDrive::TaosDrive(const DriveWiring& w)
    : step_(*w.step, 0),
      w_(w),
      send_(*w.send, 1,
            [this](CPU* cpu) {
              uint32_t code = cpu->a0(), p = cpu->a1();
              commands.push_back(code);
              // Two bytes are kept whenever a pointer is given, even for a command that takes
              // fewer.
              params.push_back(p == 0 ? Bytes{} : Bytes{uint8_t(lbu(p)), uint8_t(lbu(p + 1))});
              if (code == 2)
                position = (from_bcd(lbu(p)) * 60 + from_bcd(lbu(p + 1))) * 75 + from_bcd(lbu(p + 2)) - kLeadIn;
              // Only reading makes step serve sectors; streaming just shows in the status byte.
              if (code == 6) reading = true;
              if (code == 0x1B) streaming = true;
              if (code == 9) reading = streaming = false;
              awaiting = true;
            }),
      xfer_(*w.xfer, 0, [this](CPU* cpu) {
        uint32_t dst = cpu->a0(), words = cpu->a1();
        // The first 12 bytes are the header. A sector counts as delivered when a transfer starts
        // right after them, so one whose header alone was fetched is left out.
        if (offset_ == 12 && words != 0) delivered.push_back(current_sector_);
        for (uint32_t i = 0; i < words * 4; ++i, ++offset_)
          sb(dst + i, offset_ < current_.size() ? current_[offset_] : 0);
      }) {
  // A drive is made with its fixture, before the console is reset: the
  // engine's state to start from is the reset console's, not what the test
  // before left in guest memory.
  states.push_back(0);
}

TaosDrive::~TaosDrive() = default;

void TaosDrive::note_state() {
  uint32_t s = lbu(w_.state);
  if (states.empty() || states.back() != s) states.push_back(s);
}

bool TaosDrive::step() {
  if (awaiting) {
    // Cleared before the callback runs, since the callback may send the next command and set it
    // again.
    awaiting = false;
    uint32_t code = commands.back();
    if (error_next >= 0) {
      put_answer({uint8_t(error_next)});
      error_next = -1;
      reading = streaming = false;
      // The answer is used up even when no callback is installed.
      if (uint32_t cb = lw(w_.complete_cb)) callback(cb, 5);
    } else {
      Bytes answer{uint8_t(streaming ? status | 0x20 : status)};
      if (code == 0x10) {
        answer = position_of(position);
        position += 8;  // the drive plays on between two reports
      }
      put_answer(answer);
      if (uint32_t cb = lw(w_.complete_cb)) callback(cb, 2);
    }
    note_state();
    return true;
  }
  uint32_t cb = lw(w_.ready_cb);
  // Without a ready callback the position stays put, so no sector is lost.
  if (!reading || cb == 0) return false;
  // Advanced before the callback, so that a new position set from inside it stands.
  current_sector_ = position++;
  uint32_t named = current_sector_;
  // Applies to one header only; the data still comes from the real sector.
  if (header_override != 0xFFFFFFFF) {
    named = header_override;
    header_override = 0xFFFFFFFF;
  }
  current_ = position_of(named);
  current_.resize(12, 0);
  auto it = sectors.find(current_sector_);
  Bytes data = it != sectors.end() ? it->second : Bytes(kSector, 0);
  data.resize(kSector, 0);
  current_.insert(current_.end(), data.begin(), data.end());
  offset_ = 0;
  put_answer({0x22});
  callback(cb, 1);
  note_state();
  return true;
}

void TaosDrive::pump(int limit) {
  // The limit ends a read that nothing pauses.
  while (limit-- > 0 && step()) {
  }
}

void TaosCdTest::SetUp() {
  TaosLibTest::SetUp();
  plant_case_tables();
  sb(kState, 0);
  sb(kFlag, 0);
  sb(kResult, 0);
  sb(kDriveRequest, 0);
  sw(kHandler, kCopyAt);
  sw(kCompleteCb, kIdleAt);
  sw(kReadyCb, 0);
}

void plant_drive_start(uint32_t names) {
  plant_cd_library(kTaosCdLib, names);
  plant_case_tables();
  plant_engine_start(kTaosCdEngine);
}

bool open_disc(const std::string& dir, const cdtest::DiscLayout& layout) {
  // Closed first, because the open image may lie in the folder about to be removed.
  g_disc.close();
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
  return g_disc.open(cdtest::write_disc(dir, layout));
}

void start_file_layer() {
  put_str(kTaosCLib.cwd, "/");
  guest_call(taos_80031240);
  sw(kTaosFilesLib.dir_root, 0);
}

bool identify_disc(int frames) {
  for (int frame = 0; frame < frames; ++frame) {
    run_vblanks(1);
    if (guest_call(taos_8002ad44).v0 == 0 && lbu(kState) == 0) return true;
  }
  return false;
}

// Its place in the disc's image is not known: any place in taos's image
// does, and the tests put nothing else at this one of its code.
void plant_bcd_table() {
  for (uint32_t r = 0; r < 100; ++r) sb(0x8001f000 + r, cdtest::bcd(r));
}

void small_bcd(CPU* cpu) { cpu->v0() = cdtest::bcd(cpu->a0()); }

}  // namespace taos_cd
