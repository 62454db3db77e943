#include "tests/game/taos/taos_title_run_kit.h"
#include "enhance/autosave.h"

#include "game/common/sdk/sys/display_state.h"
#include "game/common/engine/frame_lib.h"
#include "game/common/engine/handover.h"
#include "game/taos/taos_data.h"
#include "runtime/cdrom.h"
#include "runtime/disc.h"
#include "runtime/exec.h"
#include "runtime/sched.h"
#include "runtime/spu.h"
#include "taos_title_run_kit.routines.h"
#include "tests/game/common/archive_kit.h"
#include "tests/game/common/movies/movie_kit.h"
#include "tests/game/common/sdk/pad/pad_run.h"
#include "tests/game/taos/taos_cd_kit.h"
#include "tests/game/taos/taos_sound_kit.h"
#include "tests/kit/disc_fixture.h"
#include "tests/kit/exec_switch_kit.h"

#include <algorithm>
#include <cstring>
#include <string>

using namespace taos_title_run;

namespace {

using Bytes = std::vector<uint8_t>;
using archive_kit::archive_of;

// taos's data: file names, the title's tables, the setting keys, the
// launch table; where taos's code finds them. Their contents are the test's.
constexpr uint32_t kGameDataName = 0x8004b398, kMovieName = 0x8004c938;
constexpr uint32_t kTitleArchiveName = 0x8004b448;
constexpr uint32_t kMusicKey = 0x8004cbc8, kSoundKey = 0x8004cbd4;
constexpr uint32_t kLaunchTable = 0x8004da24;
constexpr uint32_t kAltPictures = 0x8004da78, kNormalPictures = 0x8004da7e;
constexpr uint32_t kCwd = 0x80073c1c;

// Out of the uninitialised data the entry clears: where the test's data
// image puts what taos's data points at (the manager and graphics driver
// tables, the CD library's names) and the launch's file names.
constexpr uint32_t kLowTable = 0x8000c000, kLowDriverTable = 0x8000c400;
constexpr uint32_t kLowCdNames = 0x8000d000, kLowNames = 0x8000e000;

constexpr uint32_t kLoader = 0x80029f40, kNextStack = 0x8005277c;

// A flat picture of w x h pixels: every block's DC 0, no coefficients.
Bytes flat_picture(int16_t w, int16_t h) {
  std::vector<CodedBlock> blocks(size_t((w + 15) / 16 * ((h + 15) / 16) * 6), CodedBlock{0, {}});
  std::vector<uint16_t> unused;
  return encode_picture(w, h, 0x3000, blocks, &unused);
}

// The GameDataFile: no courses, cars or tables, one music clip (its name
// "M01" in both lists); the load finds the settings list after them, which
// names the sound archive and the music file. From +72: the car codes' head
// (32 bytes), the clip's name, its clip record (start 0, 2 sectors), its
// second name, the settings.
Bytes game_data_file() {
  Bytes f(72 + 32, 0);
  f[18] = 1;  // music clips
  const Bytes name = {3, 'M', '0', '1'};
  f.insert(f.end(), name.begin(), name.end());
  const Bytes clip = {0, 0, 0, 0, 2, 0, 0, 0};
  f.insert(f.end(), clip.begin(), clip.end());
  f.insert(f.end(), name.begin(), name.end());
  const std::string settings = std::string("SNDARC=\\SOUND.ARC") + '\0' + "MUSIC=\\MUSIC.XA" + '\0' + '\0';
  f.insert(f.end(), settings.begin(), settings.end());
  return f;
}

// The first sector whose user data (+24 of a Mode 2 Form 1 sector) begins
// with `lead`.
uint32_t first_sector_of(const Bytes& image, const Bytes& lead) {
  for (size_t s = 0; (s + 1) * fixture::kRaw <= image.size(); ++s)
    if (std::equal(lead.begin(), lead.end(), image.begin() + long(s * fixture::kRaw + 24))) return uint32_t(s);
  ADD_FAILURE() << "file not in the image";
  return 0;
}

}  // namespace

void TaosTitleRun::SetUp() {
  TaosMainTest::SetUp();
  // A run before this one may have left a save pending: no autosave notice
  // of its own in the title's pictures.
  autosave_reset_for_tests();
  g_exec_armed = false;
  cdrom_init();
  pad_run_begin();
  // The manager and driver tables where the clear leaves them.
  for (uint32_t i = 0; i < 0x40; i += 4) sw(kLowTable + i, lw(kTaosTable + i));
  sw(kTaosTableCell, kLowTable);
  for (uint32_t i = 0; i < 0x40; i += 4) sw(kLowDriverTable + i, lw(kTaosDriverTable + i));
  sw(kTaosGpuCells, kLowDriverTable);
  put_taos_spu_cells();
  sw(kLowTable + 4, lw(kTaosTable + 4));
  plant_taos_mdec_cells();
  plant_taos_pad_cells();
  taos_cd::plant_drive_start(kLowCdNames);
  taos_cd::plant_bcd_table();

  // taos's loader routine as its text holds it: synthetic after the four
  // words the run time knows it by; the race executable's stack.
  const uint32_t prologue[4] = {0x27BDFF58, 0xAFB00098, 0x00808021, 0xAFB1009C};
  for (uint32_t i = 0; i < 64; ++i) sw(kLoader + 4 * i, i < 4 ? prologue[i] : 0x01000000 * i + 9);
  sw(kNextStack, kRaceStack);

  // Names, keys and the title's tables in taos's data.
  put_str(kCwd, "/");
  put_str(0x8004b3a4, "heap %08x, %x bytes, to %08x\n");  // main's heap report
  put_str(0x8004b3d0, "%x\n");
  put_str(0x8004b3e4, "heap above the limit\n");
  put_str(kGameDataName, "\\GAME.DAT");  // 12 bytes of taos's data
  put_str(kMovieName, "\\MOVIE.STR");
  put_str(kTitleArchiveName, "\\TITLE.ARC");
  put_str(kSoundKey, "SNDARC");
  put_str(kMusicKey, "MUSIC");
  for (uint32_t i = 0; i < 4; ++i) {
    put_str(kLowNames + 32 * i, "\\TAMAIN.EXE");
    sw(kLaunchTable + 4 * i, kLowNames + 32 * i);
  }
  // The title's screen mode, entry 6 of taos's mode table: both buffers one
  // 640 x 480 area at the origin.
  const uint32_t mode6 = kTaosFrameLib.mode_table + kModeEntrySize * 6;
  sh(mode6 + kModeWidth, 640);
  sh(mode6 + kModeHeight, 480);
  // The items two by two; their pictures: normal 12 + 2 i, alternate 13 + 2 i.
  for (uint32_t i = 0; i < 4; ++i) {
    sh(kItemRects + 8 * i, kItemX + (i & 1) * kItemUnits);
    sh(kItemRects + 8 * i + 2, kItemY + (i >> 1) * kItemHeight);
    sh(kItemRects + 8 * i + 4, kItemUnits);
    sh(kItemRects + 8 * i + 6, kItemHeight);
  }
  for (uint32_t i = 0; i < 4; ++i)
    for (uint32_t m = 0; m < 6; ++m) {
      sb(kNormalPictures + 12 * i + m, 12 + 2 * i);
      sb(kAltPictures + 12 * i + m, 13 + 2 * i);
    }

  // The disc.
  std::vector<Bytes> pictures;
  for (int k = 0; k < 12; ++k) pictures.push_back(flat_picture(160, 160));
  for (int k = 0; k < 8; ++k) pictures.push_back(flat_picture(224, 40));
  Bytes race_text(64, 0);
  for (size_t i = 0; i < race_text.size(); ++i) race_text[i] = uint8_t(0x30 + i);
  race_exe_ = fixture::plain_exe(race_text, kRaceText, kRaceEntry, kRaceGp);
  Bytes image = fixture::iso_image({{"GAME.DAT;1", game_data_file()},
                                    {"MOVIE.STR;1", Bytes(4096, 0x11)},
                                    {"MUSIC.XA;1", Bytes(4096, 0x22)},
                                    {"SOUND.ARC;1", archive_of({archive_kit::empty_instrument_bank()})},
                                    {"TITLE.ARC;1", archive_of(pictures)},
                                    {"TAMAIN.EXE;1", race_exe_}});
  ASSERT_TRUE(taos_cd::open_disc("taos_e2e_disc", cdtest::image_disc(image)));
  movie_first_ = first_sector_of(image, Bytes(16, 0x11));
  music_first_ = first_sector_of(image, Bytes(16, 0x22));
}

void TaosTitleRun::TearDown() {
  g_exec_armed = false;
  pad_run_end();
  g_disc.close();
  cdrom_init();
  TaosMainTest::TearDown();
}

void TaosTitleRun::park(uint32_t first_run) {
  const uint32_t scratch = 0x80120000;
  for (uint32_t i = 0; i < kHandoverSize; i += 4) sw(scratch + i, 0);
  sw(scratch + kHandoverTag, kHandoverTagWord);
  sb(scratch + kHandoverMusicVolume, 255);
  sb(scratch + kHandoverEffectsVolume, 255);
  sb(scratch + kHandoverFirstRun, first_run);
  sw(scratch + kHandoverCheck, guest_call(taos_8003ae00, {scratch, kHandoverCheck}).v0);
  std::memcpy(spu_ram() + kParkedAt, get_bytes(scratch, kHandoverSize).data(), kHandoverSize);
}

bool TaosTitleRun::run_to_switch() {
  g_cpu.sr = 0x401;
  sched_at(EV_VBLANK, g_cpu.cycles + kFrameCycles);
  return reaches_switch([] { guest_call_at(0x80010000, {0, 0}); });
}
