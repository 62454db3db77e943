// Fixture for the front end's CD routines: taos resident, its engine's case
// tables planted (synthetic, pairing the states with the handlers as the
// executable's data would), and a drive stand-in that takes the commands
// the engines send through the CD library, answers them through the
// library's callback cells and serves the sectors of a small disc.
#pragma once

#include "tests/game/taos/taos_kit.h"
#include "tests/kit/cdrom_test_kit.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace taos_cd {

using Bytes = std::vector<uint8_t>;
constexpr uint32_t kSector = 2048;

// taos's engine cells.
constexpr uint32_t kIrqKind = 0x8004f75a, kFlag = 0x8004f75b, kResult = 0x8004f75d;
constexpr uint32_t kState = 0x8004f75e, kDriveRequest = 0x8004f75f, kDiscState = 0x8004f760;
constexpr uint32_t kMode = 0x8004f764, kLastResult = 0x80079fa8;
constexpr uint32_t kLeft = 0x8007a0c0, kTarget = 0x8007a0c4, kDest = 0x8007a0c8;
constexpr uint32_t kHandler = 0x8004fbf8;
constexpr uint32_t kDirPhase = 0x8006cce8, kDirSector = 0x8006ccd8, kDirName = 0x8007aa30;
constexpr uint32_t kReadCases = 0x8004ca24, kMusicCases = 0x8004cbdc;
constexpr uint32_t kReqMode = 0x8004f77c, kReqPosition = 0x8004f780;  // the start-up requests' parameters

// The CD library's cells.
constexpr uint32_t kCompleteCb = 0x80073eb4, kReadyCb = 0x80073eb8;
constexpr uint32_t kSpareCb = 0x80073e6c, kSpare = 0x80073ea0;
constexpr uint32_t kStatus = 0x80073ec4, kStatus2 = 0x80073ec8;

// Music cells.
constexpr uint32_t kMusicBase = 0x8004f76c, kClipStart = 0x8004f770, kClipBytes = 0x8004f774;
constexpr uint32_t kPosition = 0x8007a214, kPhaseMask = 0x8007a218;
constexpr uint32_t kRangeStart = 0x8007a21c, kRangeEnd = 0x8007a220, kStreamMode = 0x8007a224;
constexpr uint32_t kLoop = 0x800672a8, kFilterFile = 0x800672ac, kFilterChannel = 0x800672ad;
constexpr uint32_t kSectorRoutine = 0x800672a4;
constexpr uint32_t kEndFlag = 0x8004f75c, kVolume = 0x8004f758, kTrackTable = 0x8004fb90;
constexpr uint32_t kGameData = 0x801b1770;

// The engines' own routines, as the callbacks are found installed.
constexpr uint32_t kReadCompleteAt = 0x8002c5f8, kReadReadyAt = 0x8002c754;
constexpr uint32_t kIdleAt = 0x80031484, kCopyAt = 0x8002c820;
constexpr uint32_t kStreamCompleteAt = 0x80030b1c, kStreamReadyAt = 0x80030d18;

// The read engine's handlers of states 1-8 and the stream's of 9-18.
void plant_case_tables();

// For runs on the run time's controller: taos's CD-ROM library data (its
// names at `names`), the case tables, the identification's cases and the
// start-up requests' parameters (the test read at 00:02:16 in the data
// mode), as taos's start finds them; synthetic.
void plant_drive_start(uint32_t names);
// Opens a disc of `layout` written under `dir` in place of the open one.
bool open_disc(const std::string& dir, const cdtest::DiscLayout& layout);
// The file layer as taos's start leaves it: the root the current
// directory, no directory held.
void start_file_layer();
// Runs a vertical blank and the drive step a frame, at most `frames` frames,
// until the disc is identified (the step answers 0 with the engine idle);
// whether it was.
bool identify_disc(int frames = 600);

// The system module's table of the BCD codes of 0 to 99 (synthetic), in
// taos's image where its BCD conversion finds it.
void plant_bcd_table();
// A conversion of the small numbers a disc's positions need, for a run that
// stands in for an engine's conversion.
void small_bcd(CPU* cpu);

// BCD minute, second, sector of absolute sector n (0 = 00:02:00).
Bytes position_of(uint32_t n);

// Where the drive stand-in sits: the engines' drive step, the CD library's
// command issue and sector transfer, its two callback cells and the engine
// state byte of one executable. The default is taos's.
struct DriveWiring {
  NativeFn* step;
  NativeFn* send;
  NativeFn* xfer;
  uint32_t complete_cb, ready_cb, state;
};

class TaosDrive {
 public:
  TaosDrive();
  explicit TaosDrive(const DriveWiring& w);
  ~TaosDrive();
  TaosDrive(const TaosDrive&) = delete;
  TaosDrive& operator=(const TaosDrive&) = delete;

  std::map<uint32_t, Bytes> sectors;  // 2,048 data bytes each; others read as zeros
  std::vector<uint32_t> commands;     // codes, in order
  std::vector<Bytes> params;          // the parameter bytes of each (up to 2)
  std::vector<uint32_t> delivered;    // sectors whose data words were fetched
  std::vector<uint32_t> states;       // the engine state after each answer, repeats dropped
  uint32_t position = 0;
  bool reading = false, streaming = false, awaiting = false;
  uint8_t status = 0x02;              // status byte of the completions
  uint32_t header_override = 0xFFFFFFFF;  // the next sector's header names this one
  int error_next = -1;                // the next completion is an error with this status

  // One answer: the completion of the command in flight, else the next
  // sector while reading; false when there is nothing to answer.
  bool step();
  void pump(int limit = 1000);
  void note_state();

  StandIn step_;  // the engines' drive step: 0, nothing pending

 private:
  DriveWiring w_;
  StandIn send_, xfer_;
  Bytes current_;
  size_t offset_ = 0;
  uint32_t current_sector_ = 0;
};

class TaosCdTest : public TaosLibTest {
 protected:
  void SetUp() override;
};

}  // namespace taos_cd
