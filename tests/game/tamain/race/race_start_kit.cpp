/*
 * Builds the disc files and the guest memory a race executable start-up runs on, and replaces the
 * routines its end-to-end runs leave out. Files and planted cells have to agree: the SNDARC key
 * put in memory is the one in the game data's settings, whose value names the sound archive on the
 * same disc. plant_start writes guest memory, so it belongs after the guest's reset and before the
 * entry, with a StartStandIns alive for the whole run.
 */
#include "tests/game/tamain/race/race_start_kit.h"

#include "game/common/sdk/sys/display_state.h"
#include "game/tamain/race_cells.h"
#include "game/tamain/tamain_data.h"
#include "race_start_kit.routines.h"
#include "runtime/cdrom.h"
#include "tests/game/common/archive_kit.h"
#include "tests/game/common/sdk/cd/cd_lib_kit.h"
#include "tests/game/common/engine/files_kit.h"
#include "tests/game/common/sdk/gpu/gpu_cells_kit.h"
#include "tests/game/common/sdk/pad/pad_cells_kit.h"
#include "tests/game/common/sdk/spu/spu_kit.h"
#include "tests/game/tamain/tamain_kit.h"

#include <cstring>
#include <string>

namespace race_start_kit {

namespace {

// Below the executable: the manager's and graphics driver's tables, the CD
// library's names and the graphics print routine's stand-in.
constexpr uint32_t kLowTable = 0x8000c000, kLowDriverTable = 0x8000c400, kLowCdNames = 0x8000d000;

constexpr uint32_t kFontName = 0x8008e1e0, kSoundKey = 0x8008e28c;
constexpr uint32_t kModeTable = 0x800ad8dc;
constexpr uint32_t kPitchTable = 0x8008e5c8, kPanTable = 0x8008e9c8, kVelocityTable = 0x8008e8c8;

using Bytes = std::vector<uint8_t>;

// The settings text starts at offset 104, after the zeroed bytes. Its two closing NULs are
// appended by hand because a std::string built from a literal stops at the first one.
Bytes game_data_file() {
  Bytes f(72 + 32, 0);
  const std::string settings = std::string("SNDARC=\\SOUND.ARC") + '\0' + '\0';
  f.insert(f.end(), settings.begin(), settings.end());
  return f;
}

}  // namespace

// Entries are found by position, so the three loops must keep this order: 0 to 5, 6 to 11, 12 to
// 23. Variant 2, for example, has entries 2, 8 and 20.
Bytes resident_archive() {
  std::vector<Bytes> entries;
  for (uint32_t v = 0; v < kStartModes; ++v) {
    Bytes messages(0x200, 0);
    for (size_t i = 0; i < 0x154; ++i) messages[i] = uint8_t('a' + (i + v) % 26);
    // sizeof counts the terminator, so 12 bytes land at 0x154 and the loading message ends there.
    std::memcpy(messages.data() + 0x154, kLoadingWords, sizeof kLoadingWords);
    entries.push_back(messages);
  }
  for (uint32_t v = 0; v < kStartModes; ++v) entries.push_back(Bytes(0x100, menu_text_byte(v)));
  for (uint8_t k = 12; k < 24; ++k) entries.push_back(Bytes(16, k));
  return archive_kit::archive_of(entries);
}

Bytes font_file() {
  Bytes picture(32768);
  // The product is taken before the shift, then cut to a byte: i = 8 gives 56 >> 3 = 7.
  for (size_t i = 0; i < picture.size(); ++i) picture[i] = uint8_t(i * 7 >> 3);
  return files_test::packed_block(picture);
}

std::vector<fixture::IsoFile> start_files() {
  return {{"GAME.DAT;1", game_data_file()},
          {"RES.ARC;1", resident_archive()},
          {"FONT.BIN;1", font_file()},
          {"SOUND.ARC;1", archive_kit::archive_of({archive_kit::empty_instrument_bank()})}};
}

void plant_start(uint32_t reserve, uint32_t print_at) {
  plant_tamain_intr_cells(kLowTable, false);
  plant_tamain_spu_cells(kLowTable);
  plant_tamain_cd_library(kLowCdNames);
  plant_tamain_pad_cells(true);
  const GpuDriverSlot slots[9] = {{2, 0x8008890c},  {3, 0x8008810c}, {4, 0x800887f8},
                                  {6, 0x80088870},  {7, 0x80088578}, {8, 0x8008833c},
                                  {11, 0x8008802c}, {13, 0x80088e1c}, {15, 0x80088f6c}};
  plant_gpu_copy_cells(kTamainGpuLib, slots, kLowDriverTable, print_at, "gpu-lib-1");
  // The sound driver's tables: pitches rising by 4 a step, pan and
  // velocity gains 128 a step.
  for (uint32_t i = 0; i < 384; ++i) sh(kPitchTable + 2 * i, 0x1000 + 4 * i);
  // The last step, 127, gives 16256, which still fits a signed halfword.
  for (uint32_t i = 0; i < 128; ++i) sh(kPanTable + 2 * i, 128 * i);
  for (uint32_t i = 0; i < 128; ++i) sh(kVelocityTable + 2 * i, 128 * i);
  files_test::plant_read_cases();
  put_str(files_test::kCwd, "/");
  put_str(files_test::kFmtNotFound, "[printf] %s not found (%08x)\n");
  sb(kDirPhase, 0);
  sw(kDirSector, 0xFFFFFFFF);
  sw(files_test::kDirRoot, 0);
  plant_engine_start(kTamainCdEngine);
  tamain_kit::plant_file_names();
  tamain_kit::plant_mode_setup_data();
  tamain_kit::plant_race_tables();
  put_str(kFontName, "\\FONT.BIN");
  put_str(kSoundKey, "SNDARC");
  sw(kStackReserve, reserve);
  const uint16_t mode1[5] = {0, 320, 240, 0, 240};
  for (uint32_t i = 0; i < 5; ++i) sh(kModeTable + kModeEntrySize + 2 * i, mode1[i]);
  const uint32_t prologue[4] = {0x27BDFF58, 0xAFB00098, 0x00808021, 0xAFB1009C};
  // Past the first four, each word carries its index in the top byte (word 5 is 0x05000009), so a
  // misplaced word shows.
  for (uint32_t i = 0; i < 64; ++i) sw(kLoader + 4 * i, i < 4 ? prologue[i] : 0x01000000 * i + 9);
}

// print sits at the fixed kPrintAt, so it catches calls only when plant_start was given that same
// address.
StartStandIns::StartStandIns()
    : print(kPrintAt),
      card_start(TA_SLOT(tamain_800825b0), [](CPU* cpu) { ta_call(cpu, TA_SLOT(tamain_8008af80), kCallRa); }),
      card_service(TA_SLOT(tamain_8008261c)),
      card_fs(TA_SLOT(tamain_80082680)),
      card_events(TA_SLOT(tamain_8007a564)),
      card_events_off(TA_SLOT(tamain_8007a674)),
      card_stop(TA_SLOT(tamain_80082654)),
      opponents_clear(TA_SLOT(tamain_8001efac)),
      parameters_save(TA_SLOT(tamain_8001f900)) {}

}  // namespace race_start_kit
