#include "tests/game/game_disc_kit.h"
#include "tests/game/game_disc_career.h"
#include "game_disc_kit.routines.h"

#include "game/boot/boot_data.h"
#include "game/common/sdk/sys/display_state.h"
#include "game/common/sdk/gpu/gpu_lib.h"
#include "game/common/sdk/intr/intr_lib.h"
#include "game/common/menus/menu_lib.h"
#include "game/common/menus/menu_work.h"
#include "game/taend/taend_data.h"
#include "game/tamain/race_cells.h"
#include "game/tamain/tamain_data.h"
#include "game/tamenu/tamenu_data.h"
#include "game/taos/taos_data.h"
#include "runtime/guest.h"
#include "runtime/memcard.h"
#include "tests/game/common/archive_kit.h"
#include "tests/game/common/engine/cd_kit.h"
#include "tests/game/common/sdk/cd/cd_lib_kit.h"
#include "tests/game/game_disc_ending.h"
#include "tests/game/common/engine/files_kit.h"
#include "tests/game/common/sdk/gpu/gpu_cells_kit.h"
#include "tests/game/common/sdk/intr/intr_kit.h"
#include "tests/game/common/movies/movie_kit.h"
#include "tests/game/common/sdk/pad/pad_cells_kit.h"
#include "tests/game/common/sdk/spu/spu_kit.h"
#include "tests/game/taend/taend_kit.h"
#include "tests/game/tamain/race/race_start_kit.h"
#include "tests/game/tamain/tamain_kit.h"
#include "tests/game/tamenu/tamenu_kit.h"
#include "tests/game/taos/taos_card_kit.h"
#include "tests/game/taos/taos_cd_kit.h"
#include "tests/game/taos/taos_kit.h"
#include "tests/game/taos/taos_sound_kit.h"

#include <cstring>
#include <utility>

namespace whole_game {

namespace {

// The first words of each executable's loader routine, by which the run
// time knows it; synthetic after them.
void plant_loader(uint32_t at) {
  const uint32_t prologue[4] = {0x27BDFF58, 0xAFB00098, 0x00808021, 0xAFB1009C};
  for (uint32_t i = 0; i < 64; ++i) sw(at + 4 * i, i < 4 ? prologue[i] : 0x01000000 * i + 9);
}

void plant_signature(const uint8_t* sig) { std::memcpy(g_ram + 0x11000, sig, 16); }

// boot: its loader and next file's name, the C start's stack word and
// reserve, the drive's state, the read completion's cases, the defaults'
// tables, the interrupt manager's, graphics', SPU's, CD-ROM library's and
// controller's cells, the loading scene's mode and pictures.
void plant_boot() {
  plant_signature(boot_sig);
  // The controller settings' defaults the boot program writes into the
  // hand-over record, which every later executable keeps.
  tamain_kit::plant_pad_default_groups(0x800362b4, 0x800362c0, 0x800362d0);
  plant_loader(0x80010e94);
  put_str(kBootNextName, "\\TAOS.EXE");
  put_str(0x800364f0, "/");
  put_str(0x8001e42c, "CD001");
  sw(kBootNextStack, kStackTop);
  sw(0x800364e8, 0x10000);  // the stack's reserve below the top
  sb(0x800362e8, 2);        // the drive idle, the disc identified
  const uint32_t offsets[8] = {0xBC, 0xCC, 0xDC, 0xFC, 0x120, 0x144, 0x128, 0x138};
  for (uint32_t i = 0; i < 8; ++i) sw(0x8001e434 + 4 * i, 0x800126a4 + offsets[i]);
  put_str(0x8001e600, "N0");
  put_str(0x8001e610, "N1");
  sw(0x8001eab0, 0x8001e600);
  sw(0x8001eab4, 0x8001e610);
  for (uint32_t i = 0; i < 48; ++i) sw(0x8001eab8 + 4 * i, 500 + i);

  // The interrupt manager: its table below the executable.
  sw(0x80037cd0, kLowTable);
  sw(kLowTable + 4, 0x8001e138);
  sw(kLowTable + 8, 0x8001d988);
  sw(kLowTable + 12, 0x8001d6e0);
  sw(kLowTable + 16, 0x8001dad0);
  const uint32_t regs[][2] = {{0x80037cd4, 0x1F801070}, {0x80037cd8, 0x1F801074}, {0x80037cdc, 0x1F8010F0},
                              {0x80037d50, 0x1F8010F4}, {0x80037d74, 0x1F801080}, {0x80037cf8, 0x1F801814},
                              {0x80037cfc, 0x1F801110}, {0x80037d44, 0x1F801114}};
  for (const auto& c : regs) sw(c[0], c[1]);
  put_str(0x8001e9ec, "stopped %x");
  put_str(0x8001ea08, "unserved %x %x");
  put_str(0x8001ea28, "vsync timeout");
  put_str(0x8001ea38, "dma error %x");
  put_str(0x8001ea54, "dma ch%d %x");

  // The graphics library: boot's own driver routines, its print stub.
  const GpuDriverSlot slots[9] = {{2, 0x8001c2b8},  {3, 0x8001bab8}, {4, 0x8001c1a4},
                                  {6, 0x8001c21c},  {7, 0x8001bf24}, {8, 0x8001bce8},
                                  {11, 0x8001b9d8}, {13, 0x8001c7c8}, {15, 0x8001c918}};
  plant_gpu_copy_cells(kBootGpuLib, slots, kLowDriverTable, 0x8001e33c, "gpu-lib-boot");

  // The SPU library: its register cells, a silent block, the reverb area.
  const uint32_t spu[][2] = {{0x80036950, 0x1F801C00}, {0x80036954, 0x1F8010C0}, {0x80036958, 0x1F8010C4},
                             {0x8003695c, 0x1F8010C8}, {0x80036960, 0x1F8010F0}, {0x80036964, 0x1F801014}};
  for (const auto& c : spu) sw(c[0], c[1]);
  sb(0x80036991, 0x07);
  sw(0x80036a30, 0xE000);

  plant_cd_library(kBootCdLib, kLowCdNames);

  // The controller library: register cells, both ports served, boot's five
  // transfer steps.
  const uint32_t pad[][2] = {{0x80036428, 0x1F801040}, {0x80036494, 1},          {0x80036498, 0xFFFFFFFF},
                             {0x8003649c, 0xFFFFFFFF}, {0x800364a0, 0x1F801070}, {0x800364a4, 0x1F801040},
                             {0x800364bc, 0x1F801040}};
  for (const auto& c : pad) sw(c[0], c[1]);
  const uint32_t steps[5] = {0x80015ae0, 0x80015b28, 0x80015c00, 0x80015cc0, 0x80015d4c};
  for (uint32_t i = 0; i < 5; ++i) sw(0x800364c4 + 4 * i, steps[i]);

  // The loading scene: mode 6 at 640 x 480, the black fill, pictures A and B.
  const uint16_t mode6[5] = {0x0003, 640, 480, 0, 0};
  for (uint32_t i = 0; i < 5; ++i) sh(0x800362f4 + 20 * 6 + 2 * i, mode6[i]);
  sw(0x8001eb80, 479u << 16 | 639u);
  sw(0x8001eb88, 0x800107d4);
  sw(0x8001eb8c, 0x80010808);
  Bytes a = files_test::packed_picture(0x100), b = files_test::packed_picture(0x200);
  put_bytes(0x80035478, a.data(), a.size());
  put_bytes(0x8001eba4, b.data(), b.size());
}

// A ScreenDescriptor's handlers.
void screen(uint32_t d, uint32_t input, uint32_t draw, uint32_t init, uint32_t resume) {
  sw(d + kScreenInput, input);
  sw(d + kScreenDraw, draw);
  sw(d + kScreenInit, init);
  sw(d + kScreenResume, resume);
}

// taos's menu framework and the start path's screens: the input results'
// actions (1 back, 3 start the pushed screen, 7 end the run, the rest
// nothing), the slides' drawing cases, the base and closing screens, the
// start-up card check and the start menu; the save file's name, the
// highlight table of the start menu, the empty text, the menu archive's key.
void plant_taos_screens() {
  constexpr uint32_t kEmpty = 0x800146ac;  // the framework's handler that does nothing
  const uint32_t acts[8] = {0x80014690, 0x800145bc, 0x80014690, 0x80014660,
                            0x80014690, 0x80014690, 0x80014690, 0x800145a0};
  for (uint32_t i = 0; i < 8; ++i) sw(kTaosMenuLib.action_table + 4 * i, acts[i]);
  const uint32_t cases[5] = {0x8001418c, 0x80014210, 0x8001424c, 0x800141dc, 0x800141a0};
  for (uint32_t i = 0; i < 5; ++i) sw(kTaosMenuLib.draw_cases + 4 * i, cases[i]);
  screen(0x8004dde0, 0x80017c5c, kEmpty, 0x80017ccc, 0x80017ce8);  // base
  screen(0x8004ddfc, 0x80017d08, kEmpty, 0x80017d3c, kEmpty);      // closing
  screen(0x8004daf4, 0x80011f4c, 0x80011ffc, 0x80012164, kEmpty);  // start-up card check
  screen(0x8004db10, 0x80012190, 0x80012298, 0x800123b4, kEmpty);  // start menu
  put_str(0x8004b62c, kTaSaveName);  // the career's save, read at the start
  for (uint32_t i = 0; i < 6; ++i) {
    sh(0x8004dadc + 4 * i, 100);
    sh(0x8004dade + 4 * i, uint16_t(60 + 28 * i));
  }
  put_str(0x8004b4b4, "");
  put_str(0x8004b650, "MENUARC");
}

// taos's data, at the addresses the taos kits and its start-up run use.
constexpr uint32_t kTaosGameDataName = 0x8004b398, kTaosMovieName = 0x8004c938;
constexpr uint32_t kTaosTitleArchiveName = 0x8004b448;
// The demo save image's name, which the title's time-out looks up, and the
// format of the entry names it looks for in it.
constexpr uint32_t kTaosDemoName = 0x8004b434, kTaosDemoEntryFormat = 0x8004b440;
constexpr uint32_t kTaosMusicKey = 0x8004cbc8, kTaosSoundKey = 0x8004cbd4;
constexpr uint32_t kTaosLaunchTable = 0x8004da24;
constexpr uint32_t kTaosAltPictures = 0x8004da78, kTaosNormalPictures = 0x8004da7e;
constexpr uint32_t kTaosItemRects = 0x8004daa8;
// Its eight screen modes (below the picture decoder's code table, whose
// first 256 bytes no code reaches).
constexpr uint32_t kTaosModeTable = 0x80052780;

void plant_taos() {
  plant_signature(taos_sig);
  tamain_kit::plant_pad_default_groups(0x80052434, 0x80052440, 0x80052450);
  // The interrupt manager's table and cells, its diagnostics' texts.
  sw(kTaosTableCell, kLowTable);
  sw(kLowTable + 4, 0x8004a984);   // DMA channel setter
  sw(kLowTable + 8, 0x8004a1d4);   // source setter
  sw(kLowTable + 12, 0x80049f2c);  // start
  sw(kLowTable + 16, 0x8004a31c);  // stop
  const uint32_t regs[][2] = {{0x800756c0, 0x1F801070}, {0x800756c4, 0x1F801074}, {0x800756c8, 0x1F8010F0},
                              {0x8007573c, 0x1F8010F4}, {0x80075760, 0x1F801080}, {0x800756e4, 0x1F801814},
                              {0x800756e8, 0x1F801110}, {0x80075730, 0x1F801114}};
  for (const auto& c : regs) sw(c[0], c[1]);
  put_str(0x8004d960, "stopped %x");
  put_str(0x8004d97c, "unserved %x %x");
  put_str(0x8004d99c, "vsync timeout");
  put_str(0x8004d9ac, "dma error %x");
  put_str(0x8004d9c8, "dma ch%d %x");
  const GpuDriverSlot slots[9] = {{2, 0x800483f4},  {3, 0x80047bf4}, {4, 0x800482e0},
                                  {6, 0x80048358},  {7, 0x80048060}, {8, 0x80047e24},
                                  {11, 0x80047b14}, {13, 0x80048904}, {15, 0x80048a54}};
  plant_gpu_copy_cells(kTaosGpuLib, slots, kLowDriverTable, 0x8004b328, "gpu-lib-taos");
  put_taos_spu_cells();
  sw(kLowTable + 4, 0x8004a984);
  plant_taos_mdec_cells();
  plant_taos_pad_cells();
  taos_cd::plant_drive_start(kLowCdNames);
  taos_cd::plant_bcd_table();

  plant_loader(0x80029f40);
  sw(0x8005277c, kStackTop);  // the race executable's stack
  // The stack's reserve below the top, which the heap leaves to the stack:
  // without it the launcher's heap reset clears the live stack.
  sw(0x80073c14, 0x10000);

  put_str(0x80073c1c, "/");
  put_str(0x8004b3a4, "heap %08x, %x bytes, to %08x\n");
  put_str(0x8004b3d0, "%x\n");
  put_str(0x8004b3e4, "heap above the limit\n");
  put_str(kTaosGameDataName, "\\GAME.DAT");
  put_str(kTaosMovieName, "\\MOVIE.STR");
  put_str(kTaosTitleArchiveName, "\\TITLE.ARC");
  put_str(kTaosDemoName, "\\DEMO.DAT");
  put_str(kTaosDemoEntryFormat, "DEMO%d");
  // The demo replay's reports, each in the room its place leaves: no entry
  // of the name, the entry found, the copy, each link, the check, a bad and
  // a good sum.
  const std::pair<uint32_t, const char*> demo_reports[] = {
      {0x8004b454, "no demo %s\n"}, {0x8004b46c, "demo %d: %s\n"}, {0x8004b47c, "copy\n"},
      {0x8004b488, "%d\n"},         {0x8004b48c, "ck\n"},          {0x8004b490, "bad demo\n"},
      {0x8004b4a0, "sum %x\n"}};
  for (const auto& [at, format] : demo_reports) put_str(at, format);
  put_str(kTaosSoundKey, "SNDARC");
  put_str(kTaosMusicKey, "MUSIC");
  // The launch table: the race executable but for index 1, the title's
  // item 2, the career executable.
  for (uint32_t i = 0; i < 4; ++i) {
    put_str(kLowNames + 32 * i, i == 1 ? "\\TAMENU.EXE" : "\\TAMAIN.EXE");
    sw(kTaosLaunchTable + 4 * i, kLowNames + 32 * i);
  }
  // The title's items 2 x 2 at (0, 320) ..., each rectangle the 336 units
  // of its 224-pixel picture in the title's 24-bit colour (the size the
  // front end knows the title's item image by); their pictures: normal
  // 12 + 2 i, alternate 13 + 2 i.
  for (uint32_t i = 0; i < 4; ++i) {
    sh(kTaosItemRects + 8 * i, (i & 1) * 336);
    sh(kTaosItemRects + 8 * i + 2, 320 + (i >> 1) * 40);
    sh(kTaosItemRects + 8 * i + 4, 336);
    sh(kTaosItemRects + 8 * i + 6, 40);
  }
  for (uint32_t i = 0; i < 4; ++i)
    for (uint32_t m = 0; m < 6; ++m) {
      sb(kTaosNormalPictures + 12 * i + m, 12 + 2 * i);
      sb(kTaosAltPictures + 12 * i + m, 13 + 2 * i);
    }
  // The screen modes taos sets: 1 for its menus, 320 x 240 with buffer 1
  // below buffer 0; 22 (entry 6 in 24-bit colour) for the title, 640 x 480
  // with both buffers at the origin, where its tiles are decoded.
  const uint16_t menus[5] = {0, 320, 240, 0, 240}, title[5] = {0, 640, 480, 0, 0};
  put_bytes(kTaosModeTable + kModeEntrySize * 1, menus, sizeof menus);
  put_bytes(kTaosModeTable + kModeEntrySize * 6, title, sizeof title);
  plant_taos_screens();
  taoscard::plant_card_data();
  taoscard::plant_status_copies();
}

// tamain's data: the race start-up kit's, its print routine its own, the
// game data's music key, the stack it hands on.
void plant_tamain() {
  plant_signature(tamain_sig);
  race_start_kit::plant_start(0x2000, 0x8008b840);
  put_str(0x8008e324, "MUSIC");  // the game data's music file key
  sw(race_start_kit::kNextStack, kStackTop);
  plant_tamain_career();
  // The debug lines tamain prints, synthetic texts each in the room its
  // place leaves before the next: the event tables' dumps, the race set-up's
  // memory report, the two-player runner, the record name entry's stores,
  // the race event's records, the licence centre's names and loader, the
  // menu screens' work areas and their end, the event's grid, the car
  // settings' start and cells.
  const std::pair<uint32_t, const char*> reports[] = {
      {0x8008b9e8, "%s:"},           {0x8008b9f4, " %d"},           {0x8008b9f8, "\n"},
      {0x8008bc5c, "heap %08x + %x = %08x\n"},                         {0x8008bc88, "const %x\n"},
      {0x8008bc9c, "heap too high\n"}, {0x8008bcbc, "career %d bytes\n"}, {0x8008be50, "two players %d\n"},
      {0x8008cb48, "after\n"},      {0x8008cb50, "next record\n"}, {0x8008caa8, "store a %x\n"},  {0x8008cab8, "store b %x\n"},  {0x8008cac8, "store a+ %x\n"},
      {0x8008cad8, "rank %d %s %x\n"}, {0x8008caf0, "store nothing\n"}, {0x8008cca4, "name %d %s %x\n"},
      {0x8008ccc0, "new car\n"},     {0x8008ccfc, "licence menu\n"},  {0x8008cd48, "tables a %x\n"},
      {0x8008cd58, "tables b %x\n"}, {0x8008cd68, "entries %x\n"},   {0x8008cd78, "prims 0 %x\n"},
      {0x8008cd88, "prims 1 %x\n"},  {0x8008cd98, "prim bytes %x\n"}, {0x8008cdac, "work %x %x\n"},
      {0x8008cdcc, "picture %x %x\n"}, {0x8008d9a0, "car settings\n"}, {0x8008cc20, "menu end\n"},
      {0x8008bce0, "grid %d %d %d\n"}, {0x8008d8fc, "settings cells\n"}};
  for (const auto& [at, text] : reports) put_str(at, text);
}

// tamenu's data, at the addresses of its start-up run: the interrupt
// manager's and SPU library's cells, the sound driver's tables, the format
// engine's tables, the file names, the stack reserve, the loader.
void plant_tamenu() {
  plant_signature(tamenu_sig);
  // Its debug lines, synthetic texts in the room each place leaves: the race
  // request's mode actions (the first's place holds the end of the request's
  // own line), the movie decoder's wait running out, the car loads.
  const uint32_t modes[7] = {0x80054f18, 0x80054f24, 0x80054f34, 0x80054f44, 0x80054f50, 0x80054f60, 0x80054f74};
  for (uint32_t m = 0; m < 7; ++m) put_str(modes[m], std::string("mode ") + char('b' + m) + "\n");
  put_str(0x80056108, "%s: timeout\n");
  put_str(0x80054218, "car %s\n");       // a car's model loaded, by its code
  put_str(0x800544e8, "picture %s\n");   // a catalogue car's picture
  sw(kMenuTableCell, kLowTable);
  sw(kLowTable + 4, 0x8004f17c);
  sw(kLowTable + 8, 0x8004e9cc);
  sw(kLowTable + 12, 0x8004e724);
  sw(kLowTable + 16, 0x8004eb14);
  const uint32_t regs[][2] = {{0x8007d218, 0x1F801070}, {kMenuMaskCell, 0x1F801074}, {0x8007d220, 0x1F8010F0},
                              {kMenuDmaIrqCell, 0x1F8010F4}, {0x8007d2b8, 0x1F801080},
                              {kMenuGpuStatusCell, 0x1F801814}, {kMenuLinesCell, 0x1F801110},
                              {0x8007d288, 0x1F801114}, {kMenuSpuRegsCell, 0x1F801C00},
                              {0x8007bda8, 0x1F8010C0}, {0x8007bdac, 0x1F8010C4}, {0x8007bdb0, 0x1F8010C8},
                              {0x8007bdb4, 0x1F8010F0}, {kMenuSpuBusCell, 0x1F801014}};
  for (const auto& c : regs) sw(c[0], c[1]);
  put_bytes(0x8007bde4, kSilenceBytes, 16);
  sw(0x8007be84, 0xE000);
  for (uint32_t i = 0; i < 384; ++i) sh(kMenuPitches + 2 * i, 0x1000 + 4 * i);
  for (uint32_t i = 0; i < 128; ++i) sh(kMenuGain + 2 * i, 128 * i);
  for (uint32_t i = 0; i < 128; ++i) sh(kMenuPanGain + 2 * i, 128 * i);
  sh(kMenuWorkAreas + 8, 0xE000);
  plant_format_tables(kMenuFormatEngine, kMenuFormatFlags, kMenuPow10);
  put_str(kTamenuGameDataName, "\\GAME.DAT");
  put_str(kTamenuModeArchiveName, "\\MENU.ARC");
  put_str(kTamenuExeNameA, "\\TAOS.EXE");
  put_str(kTamenuExeNameB, "\\TAMAIN.EXE");
  put_str(kTamenuDataArchiveName, "\\DATA.ARC");
  sw(0x8007b6d4, 0x8000);  // the stack's reserve
  plant_loader(0x80030c4c);
  plant_gpu_copy_cells(kTamenuGpuLib, kTamenuGpuSlots, kLowDriverTable, 0x8004f860, "gpu-lib-tamenu");
  plant_tamenu_pad_cells();
  // The CD-ROM library and the read engine: the completion cases, the root
  // current, the drive idle with the disc identified.
  plant_cd_library(kTamenuCdLib, kLowCdNames);
  const uint32_t cases[8] = {0xBC, 0xCC, 0xDC, 0xFC, 0x120, 0x144, 0x128, 0x138};
  for (uint32_t i = 0; i < 8; ++i) sw(0x80055d04 + 4 * i, 0x800359f8 + cases[i]);
  put_str(0x8007b774, "/");
  plant_engine_start(kTamenuCdEngine);
  taos_cd::plant_bcd_table();  // a place in the code's image, as in taos's
  plant_tamenu_pages();
}

// taend's data, at the addresses of its start-up run.
void plant_taend() {
  plant_signature(taend_sig);
  plant_intr_library(kTaendIntrLib, kLowTable, kTaendTableWords, false);
  sw(kTaendCounterIrqCell, 0x1F801070);
  sw(kTaendCounterBlockCell, 0x1F801100);
  for (uint32_t n = 0; n < 3; ++n) sw(kTaendCounterBits + 4 * n, 0x10u << n);
  plant_taend_cd(kLowCdNames);
  plant_engine_start(kTaendCdEngine);
  taos_cd::plant_bcd_table();
  plant_taend_graphics(kLowDriverTable, 0x800238d8);
  plant_taend_spu();
  put_str(0x80023938, "\\GAME.DAT");
  put_str(0x80024fe0, "\\MOVIE.STR");
  put_str(0x80025064, "SNDARC");
  put_str(0x80025058, "MUSIC");  // the game data's music file key
  put_str(0x80023944, "\\TAMENU.EXE");
  sw(0x80026848, kStackTop);
  plant_loader(0x80011f08);
  ending_disc::plant_taend_credits();
}

// A picture of w x h pixels in bands: each macroblock's luminance blocks
// one of seven DC levels (from the block's place and `seed`), its colour
// blocks 0; no coefficients.
uint16_t banded_dc(uint32_t m, uint32_t seed) { return uint16_t((((m + seed) % 7) * 100u - 300u) & 0x3FFu); }
Bytes banded_picture(int16_t w, int16_t h, uint32_t seed) {
  std::vector<CodedBlock> blocks;
  const uint32_t macroblocks = uint32_t((w + 15) / 16 * ((h + 15) / 16));
  for (uint32_t m = 0; m < macroblocks; ++m)
    for (uint32_t b = 0; b < 6; ++b) blocks.push_back(CodedBlock{b < 2 ? uint16_t(0) : banded_dc(m, seed), {}});
  std::vector<uint16_t> unused;
  return encode_picture(w, h, 0x3000, blocks, &unused);
}

// The game data file: no courses or cars, one music clip (its name "M01" in
// both lists), then the settings naming the sound archive and the music
// file.
Bytes game_data_file() {
  Bytes f(72 + 32, 0);
  f[18] = 1;  // music clips
  const Bytes name = {3, 'M', '0', '1'};
  f.insert(f.end(), name.begin(), name.end());
  const Bytes clip = {0, 0, 0, 0, 2, 0, 0, 0};
  f.insert(f.end(), clip.begin(), clip.end());
  f.insert(f.end(), name.begin(), name.end());
  const std::string settings = std::string("SNDARC=\\SOUND.ARC") + '\0' + "MUSIC=\\MUSIC.XA" + '\0' +
                               "MENUARC=\\MENU.ARC" + '\0' + kCarDataSetting + '\0' + kNameSlotSettings[0] +
                               '\0' + kNameSlotSettings[1] + '\0' + '\0';
  f.insert(f.end(), settings.begin(), settings.end());
  return f;
}

// A picture as the VRAM upload takes it: a 16-entry colour table and 16 x 16
// 4-bit pixels (4 x 16 units) of its own shade.
Bytes upload_picture(uint16_t seed) {
  Bytes img;
  auto word = [&](uint32_t v) {
    for (int i = 0; i < 4; ++i) img.push_back(uint8_t(v >> (8 * i)));
  };
  auto half = [&](uint32_t v) {
    img.push_back(uint8_t(v));
    img.push_back(uint8_t(v >> 8));
  };
  word(0x10);
  word(0x08);
  word(12 + 32);
  half(0), half(0), half(16), half(1);
  for (uint16_t i = 0; i < 16; ++i) half(uint16_t(seed + i * 0x421));
  word(12 + 4 * 16 * 2);
  half(0), half(0), half(4), half(16);
  for (uint16_t i = 0; i < 64; ++i) half(uint16_t(0x1111 * ((i + seed) & 15)));
  return img;
}

// The menu archive: the start path's picture (entry 22) and message texts
// (entry 11), small entries elsewhere.
Bytes menu_archive() {
  std::vector<Bytes> entries;
  for (uint8_t k = 0; k < 24; ++k) entries.push_back(Bytes(16, k));
  entries[22] = upload_picture(3);
  Bytes texts(0x800, 0);
  const char* lines[][2] = {{"CHECKING MEMORY CARD", "PLEASE WAIT"}};
  std::memcpy(texts.data() + 0xAC, lines[0][0], std::strlen(lines[0][0]));
  std::memcpy(texts.data() + 0xAC + 143, lines[0][1], std::strlen(lines[0][1]));
  entries[11] = texts;
  // The career's text blocks by mode (entries 12 to 15, loaded to
  // 0x800a6c90): the status line's day format at +0x90 after the entry's
  // 16 bytes of its own number.
  for (uint32_t mode = 0; mode < 4; ++mode) {
    Bytes block = entries[12 + mode];
    block.resize(0x100, 0);
    std::memcpy(block.data() + kCareerDayFormatAt, kCareerDayFormat, std::strlen(kCareerDayFormat));
    entries[12 + mode] = block;
  }
  return archive_kit::archive_of(entries);
}

// The title's picture archive: twelve 160 x 160 pictures, then the items'
// eight 224 x 40, each banded from its own start.
Bytes title_archive() {
  std::vector<Bytes> pictures;
  for (uint32_t k = 0; k < 12; ++k) pictures.push_back(banded_picture(160, 160, k));
  for (uint32_t k = 0; k < 8; ++k) pictures.push_back(banded_picture(224, 40, k));
  return archive_kit::archive_of(pictures);
}

}  // namespace

Bytes boot_image() { return game_disc::planted_image(kImageFirst, 0x80038000, plant_boot); }
Bytes taos_image(void (*more)()) {
  return game_disc::planted_image(kImageFirst, 0x80075800, [more] {
    plant_taos();
    if (more) more();
  });
}
Bytes tamain_image(void (*more)()) {
  return game_disc::planted_image(kImageFirst, 0x800B4000, [more] {
    plant_tamain();
    if (more) more();
  });
}
Bytes tamenu_image() { return game_disc::planted_image(kImageFirst, 0x8007D800, plant_tamenu); }
Bytes taend_image() { return game_disc::planted_image(kImageFirst, 0x80043000, plant_taend); }

std::vector<game_disc::Executable> executables() {
  return {{"KVUS_708.13", kImageFirst, boot_image(), 0x80010000, 0, true},
          {"TAOS.EXE", kImageFirst, taos_image(), 0x80010000, 0, false},
          {"TAMAIN.EXE", kImageFirst, tamain_image(), 0x80010000, 0, false},
          {"TAMENU.EXE", kImageFirst, tamenu_image(), 0x80010000, 0, false},
          {"TAEND.EXE", kImageFirst, taend_image(), 0x80010000, 0, false}};
}

// The demo save image, synthetic: a card save image holding no entry, so
// that the title's time-out finds no demo and plays the start-up movie.
Bytes demo_image() {
  constexpr size_t kEntryCount = 512, kLinks = 3848, kFrames = 6016;
  Bytes image(kFrames, 0);
  image[kEntryCount] = 0;
  for (size_t f = 0; f < 1024; ++f) image[kLinks + 2 * f] = image[kLinks + 2 * f + 1] = 0xff;
  return image;
}

std::vector<fixture::IsoFile> data_files() {
  std::vector<fixture::IsoFile> files = {{"GAME.DAT;1", game_data_file()},
          {"MOVIE.STR;1", Bytes(4096, 0x11)},
          {"DEMO.DAT;1", demo_image()},
          {"MUSIC.XA;1", Bytes(4096, 0x22)},
          {"SOUND.ARC;1", archive_kit::archive_of({archive_kit::empty_instrument_bank()})},
          {"TITLE.ARC;1", title_archive()},
          {"MENU.ARC;1", menu_archive()},
          {"RES.ARC;1", race_start_kit::resident_archive()},
          {"FONT.BIN;1", race_start_kit::font_file()}};
  for (fixture::IsoFile& f : career_files()) files.push_back(std::move(f));
  return files;
}

Bytes disc_image() { return game_disc::iso(executables(), data_files()); }

uint16_t title_picture_dc(uint32_t entry, uint32_t macroblock) {
  return banded_dc(macroblock, entry < 12 ? entry : entry - 12);
}

}  // namespace whole_game
