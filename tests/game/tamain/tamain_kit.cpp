/*
 * Writes synthetic strings and tables to the fixed guest addresses the race code reads, with one
 * builder for each area. The fixture's SetUp runs the base set-up, then plants the sine table,
 * file names, mode set-up data, race tables and licence tables. The result texts, pad defaults and
 * pause menu are not part of it, so a test that needs them calls their builders itself.
 */
#include "tests/game/tamain/tamain_kit.h"

#include "game/tamain/race_cells.h"
#include "game/tamain/tamain_data.h"

namespace tamain_kit {

// ---------------------------------------------------------------------------
// Start-up, mode dispatch, car loading and race initialisation.

void plant_file_names() {
  put_str(kArcadeExeFile, kArcadeExeName);
  put_str(kCareerExeFile, kCareerExeName);
  put_str(kArcadeWinFile, kWinExeName);
  put_str(kEventWinFile, kWinExeName);
  put_str(kResidentArchiveFile, kResidentName);
  put_str(kGameDataFileName, kGameDataName);
}

void plant_mode_setup_data() {
  put_str(0x8008bc5c, "heap %08x %08x %08x\n");
  put_str(0x8008bc88, "const %x\n");
  put_str(0x8008bc9c, "heap too high\n");
  put_str(0x8008bcbc, "career %x\n");
  for (uint32_t i = 0; i < kViewRecordBytes; ++i) sb(kViewDefaults + i, 0xB0 + i);
}

void plant_race_tables() {
  for (uint32_t i = 0; i < 4; ++i) sh(kDriverKinds + 2 * i, uint32_t(kDriverKindOf[i]));
  // Dividing by 15 rather than 16 makes the last entry exactly 4096; entry 1 truncates to 273.
  for (uint32_t i = 0; i < 16; ++i) sh(kPedalCurve + 2 * i, i * 4096 / 15);
  for (uint32_t i = 0; i < 6; ++i) sb(kPositionPoints + i, uint32_t(kPointsOf[i]));
  sb(kCountdownOn, 1);
}

void plant_licence_tables() {
  for (uint32_t k = 0; k < 3; ++k) {
    sb(0x8008fb78 + k, 8 * k);
    sb(0x8008fb7c + k, kTestsOf[k]);
    sw(0x8008fb28 + 4 * k, kClassValueOf[k]);
  }
}

void plant_result_texts() {
  const struct {
    uint32_t record;
    int16_t x;
    const char* text;
  } results[] = {{0x800911fc, 40, "RESULT"}, {0x80091204, -8, "PRESS A BUTTON"},
                 {0x800912d4, 120, "Pass"}, {0x800912dc, 124, "Fail"}};
  uint32_t at = kResultTexts;
  for (const auto& r : results) {
    // A negative x keeps its low 16 bits, so -8 is stored as 0xFFF8.
    sh(r.record, uint32_t(r.x));
    sw(r.record + 4, at);
    put_str(at, r.text);
    // A text must fit 32 bytes with its terminator; the longest here takes 15.
    at += 32;
  }
}

// ---------------------------------------------------------------------------
// Controls and pause.

void plant_pad_default_groups(uint32_t group1, uint32_t group2, uint32_t group3) {
  put_bytes(group1, kMap40, 9);
  put_bytes(group2, kMap20, 9);
  // The calibrations follow the 9-byte map directly, filling 16 bytes, so the group at 0x800ad988
  // ends exactly where the next one starts, at 0x800ad998.
  put_bytes(group2 + 9, kSteer20, 3);
  put_bytes(group2 + 12, kThrottle20, 2);
  put_bytes(group2 + 14, kBrake20, 2);
  put_bytes(group3, kMap50, 9);
  put_bytes(group3 + 9, kThrottle50, 2);
  put_bytes(group3 + 11, kBrake50, 2);
}

void plant_pad_defaults() {
  plant_pad_default_groups(0x800ad97c, 0x800ad988, 0x800ad998);
  put_bytes(0x8008f8c8, kFixedSteer, 3);
  put_bytes(0x8008f8cc, kFixedPedal, 2);
}

void plant_pause_menu() {
  constexpr uint32_t kDefaultList = 0x8008fc30, kTexts = 0x8008fc3c, kActions = 0x8008c080;
  constexpr uint32_t kTextArea = 0x800bc330;  // the menu texts' place
  put_bytes(kDefaultList, kDefaultPauseList, sizeof kDefaultPauseList);
  uint32_t at = kTextArea;
  for (uint32_t c = 0; c < 9; ++c) {
    sw(kTexts + 4 * c, at);
    put_str(at, kPauseTextOf[c]);
    at += 16;
  }
  // Entry 0 belongs to code 1, since code 0 has a text but no action.
  for (uint32_t c = 0; c < 7; ++c) sw(kActions + 4 * c, kPauseActionOf[c]);
}

}  // namespace tamain_kit

void TamainTest::SetUp() {
  LibTest::SetUp();
  plant_sine();
  tamain_kit::plant_file_names();
  tamain_kit::plant_mode_setup_data();
  tamain_kit::plant_race_tables();
  tamain_kit::plant_licence_tables();
}
