// Fixtures for the CD-ROM library and the engine's drive layer: tamain's
// cells, the per-command tables planted to match the run time's CD-ROM
// device (synthetic, as the executable's data would hold them), the texts
// its diagnostics print, the case tables of the drive layer, and a disc.
#pragma once

#include "tests/game/common/sdk/cd/cd_lib_kit.h"
#include "tests/game/common/sdk/intr/intr_kit.h"
#include "tests/kit/cdrom_test_kit.h"

#include <string>
#include <vector>

// CdLibraryState cells of tamain.
constexpr uint32_t kCdSetlocFirst = 0x800b1fa8, kCdClearsReady = 0x800b21b8;
constexpr uint32_t kCdHasCompletion = 0x800b2238, kCdParamCounts = 0x800b22b8;
constexpr uint32_t kCdCompleteCb = 0x800b2070, kCdReadyCb = 0x800b2074;
constexpr uint32_t kCdSpareCb = 0x800b2028, kCdSpare = 0x800b205c;
constexpr uint32_t kCdDebug = 0x800b207c, kCdStatus = 0x800b2080, kCdStatus2 = 0x800b2084;
constexpr uint32_t kCdLidRises = 0x800b2088, kCdLastCommand = 0x800b2091;
constexpr uint32_t kCdSync = 0x800b2350, kCdReady = 0x800b2351, kCdEnd = 0x800b2352;
constexpr uint32_t kCdResponse = 0x800b5f80, kCdReadyResponse = 0x800b5f88;
constexpr uint32_t kInDispatch = 0x800b27f2;

// Engine cells of tamain.
constexpr uint32_t kIrqKind = 0x80099502, kFlag = 0x80099503, kResult = 0x80099505;
constexpr uint32_t kDriveState = 0x80099506, kRequest = 0x80099507, kDiscState = 0x80099508;
constexpr uint32_t kMode = 0x8009950c, kReqTrack = 0x800ad9a8, kReqMode = 0x800ad9ac;
constexpr uint32_t kReqPosition = 0x800ad9b0, kLastResult = 0x800c00f0, kTrackTable = 0x800c0130;
constexpr uint32_t kDirPhase = 0x800ad9e4, kDirSector = 0x800ad9d4, kDirName = 0x800c0a00;
constexpr uint32_t kMusicPosition = 0x800c00d0, kMusicMask = 0x800c00d4;
constexpr uint32_t kMusicStart = 0x800c00d8, kMusicEnd = 0x800c00dc, kMusicMode = 0x800c00e0;
constexpr uint32_t kMusicLoop = 0x800994f8, kMusicFileNo = 0x800994fc, kMusicChannel = 0x800994fd;
constexpr uint32_t kMusicVolume = 0x80099500, kMusicEnded = 0x80099504;
constexpr uint32_t kMusicFileSector = 0x800994e8, kMusicClipSector = 0x800994ec;
constexpr uint32_t kMusicDataCb = 0x800994f4;
constexpr uint32_t kGameData = 0x800c0c20;

// Where the kit puts the music clip table the GameDataFile points at.
constexpr uint32_t kClipTable = 0x80140000;

// The library's own routines, as the callbacks are found after its start.
constexpr uint32_t kIdAnswerAt = 0x80078cbc, kIdleCallbackAt = 0x80078c10;
constexpr uint32_t kMusicCompleteAt = 0x8006fb88, kMusicReadyAt = 0x8006fd84;

// The CD-ROM library's cells with its names at `names`, the drive layer's
// case tables and the system module's BCD table, as CdLibTest::plant_library.
void plant_tamain_cd_library(uint32_t names);

class CdLibTest : public IntrTest {
 protected:
  void SetUp() override;
  void TearDown() override;
  // Plants the register cells, the per-command tables, the texts and the
  // drive layer's case tables.
  void plant_library();
  void use_disc(const cdtest::DiscLayout& layout);
  // A data track of raw sectors (fixture::iso_image) as the disc.
  void use_image(const std::vector<uint8_t>& image);
  // The interrupt manager counts as dispatching: the waits read the
  // controller themselves.
  void set_in_dispatch(bool on) { sh(kInDispatch, on ? 1 : 0); }
  // A cold start on the real run time: the start-up request's parameters
  // of the executable's data (the test read at 00:02:16 in the data mode),
  // vertical blanks as interrupts, the manager and the library started.
  void cold_start();
  // Calls the request dispatcher once a frame until the disc is identified.
  void identify();
};

// Plants an answer's bytes at `at` (8 bytes, zero after the given ones).
void put_answer(uint32_t at, std::vector<uint8_t> bytes);
