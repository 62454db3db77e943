// The screen system's set-up: the page configuration, the name-list
// archive with its page-file and music directories, the data archive, the
// sound bank, the car data, the menu images, the graphics (display mode,
// drawing buffers and layers, fonts), the page context and the pointer.
//
// Disc data is checked where the set-up would otherwise write through it: a
// configuration setting longer than its 24-byte slot is cut with a log line
// and a missing one leaves the slot empty; a name-list archive that cannot
// be read ends the program naming the file; an image file that does not
// load is logged and its images are left out.
#include "game/common/cars/car_data.h"
#include "game/common/engine/handover.h"
#include "game/common/support/retry_limit.h"
#include "game/tamenu/cars/car_lists.h"
#include "game/tamenu/pages/page_context.h"
#include "game/tamenu/pages/page_script.h"
#include "game/tamenu/program/screens.h"
#include "game/tamenu/screens/page_config.h"
#include "game/tamenu/tamenu_data.h"
#include "runtime/guest.h"
#include "runtime/log.h"

#include <iterator>

namespace {

// PageConfig's values, (offset, int16 value) after the three words.
struct Half {
  uint16_t at;
  uint16_t value;
};
constexpr Half kConfigHalves[] = {
    {16, 640},  {18, 480},  {20, 640},  {22, 56},  {24, 10},   {26, 630},  {28, 42},   {30, 470},
    {32, 16},   {34, 16},   {36, 3},    {38, 5},   {40, 32},   {42, 32},   {44, 28},   {46, 28},
    {48, 24},   {50, 24},   {52, 20},   {54, 20},  {56, 18},   {58, 18},   {60, 4},    {62, 2},
    {64, 2},    {66, 2},    {68, 624},  {70, 448}, {72, 984},  {74, 384},  {76, 640},  {78, 480},
    {80, 672},  {82, 480},  {104, 640}, {106, 0},  {108, 640}, {110, 481}, {124, 832}, {126, 256},
    {128, 640}, {130, 511}, {140, 0},   {142, 50}, {144, 400}, {146, 240},
};
constexpr uint32_t kConfigWord0 = 2, kOtEntries = 2049, kPrimWords = 16384;
constexpr uint32_t kSettingNames[2] = {0x80054e4c, 0x80054e58};
constexpr uint32_t kSlotTexts[14] = {0x80054e68, 0x80054e70, 0x80054e78, 0x80054e84, 0x80054e70,
                                     0x80054e94, 0x80054ea0, 0x80054eac, 0x80054eb4, 0x80054ec4,
                                     0x80054ecc, 0x80054ed4, 0x80054ee0, 0x80054eec};

// The name-list archive and its entries.
constexpr uint32_t kNameListFile = 0x80053ae4;
constexpr uint32_t kOffsetWord = 16, kEntryStride = 12;  // entry k's offset word at +16 + 12 k
constexpr uint32_t kPageNamesEntry = 0, kMusicNamesEntry = 2, kMusicEntry = 3, kPagesEntry = 5;
constexpr uint32_t kSoundBankName = 0x80053af4;
constexpr uint32_t kUsedCarCell = 0x800805fc;

// The menu images: 27 of them, positions from two tables of the data read
// byte-wise; each image a colour-table block and a pixel block, each
// counting its own length word.
constexpr uint32_t kImageFile = 0x80054ef8, kImageCount = 27;
constexpr uint32_t kImagePlaces = 0x80058bcc, kImagePalettes = 0x80058c34;
constexpr uint32_t kImageHeader = 8;

// Graphics.
constexpr uint32_t kDisplayMode = 14;
constexpr uint32_t kDisplayFieldA = 0x800a8537, kDisplayFieldB = 0x800a8593;
constexpr uint32_t kScreenW = 640, kScreenH = 480;
constexpr uint32_t kFontPage = 14;
constexpr uint32_t kFontDataA = 0x800648b0, kFontDataB = 0x8006c8fc;
constexpr uint32_t kMenuFontA = 0x800a7b70, kMenuFontB = 0x800a7b50;
constexpr uint32_t kFontKindA = 0, kFontKindB = 2;
constexpr uint32_t kDefaultPulse = 0x80082020;
struct LayerSetting {
  uint32_t priority, entries;
};
constexpr LayerSetting kLayers[kDrawLayerCount] = {{0, 1}, {1, 1024}, {2, 128}};

// The pointer: the repeat record, its start and bounds, the two screen rectangles.
constexpr uint32_t kRepeatRecord = 0x800a7c1c;
constexpr uint32_t kRrX = 8, kRrY = 10, kRrMinX = 20, kRrMinY = 22, kRrMaxX = 24, kRrMaxY = 26;
constexpr uint32_t kPointerStartX = 320, kPointerStartY = 154;
constexpr uint32_t kPointerMargin = 32;

uint32_t s16(int32_t v) { return uint32_t(v) & 0xFFFF; }

// Copies the text at `from` into name slot `slot`, cut to the slot's room.
void fill_slot(CPU* cpu, uint32_t slot, uint32_t from) {
  uint32_t to = kPageConfig + kPcfgNames + kPcfgNameBytes * slot, n = 0;
  if (from == 0) {
    rt_log(0, "page configuration: name slot %u has no setting, left empty", slot);
  } else {
    for (uint32_t c; n + 1 < kPcfgNameBytes && (c = lbu(from + n)) != 0; ++n) {
      sb(to + n, c);
      loop_edge(cpu, 5, 0x80023d48);
    }
    if (lbu(from + n) != 0)
      rt_log(0, "page configuration: name slot %u cut to %u characters", slot, kPcfgNameBytes - 1);
  }
  sb(to + n, 0);
}

uint32_t entry_data(uint32_t archive, uint32_t k) {
  return archive + lw(archive + kOffsetWord + kEntryStride * k);
}

// A names directory read from one entry of the name-list archive and the
// archive of what it names kept from another (the directory read may move
// the archive, so its word is read again).
void load_directory(CPU* cpu, uint32_t ra, uint32_t directory, uint32_t names_entry, uint32_t archive_cell,
                    uint32_t entry) {
  CALL_RA(tamenu_800230d0, ra, directory, entry_data(lw(kCareerDataArchive), names_entry));
  sw(archive_cell, entry_data(lw(kCareerDataArchive), entry));
}

}  // namespace

// loads the data file named a0 and uploads it as one image (a1 to a3 and two
// stack words handed on), then frees it; a file that does not load is left out
void tamenu_800175e4(CPU* cpu) {
  charge(cpu, 8);
  uint32_t w16 = arg<4>(cpu), w20 = arg<5>(cpu);  // the caller's stack words, before the frame
  GuestFrame<{.size = 40, .ra_at = 36, .s_at = 24, .s_count = 3}> f(cpu);
  uint32_t name = cpu->a0();
  cpu->s(0) = cpu->a1(), cpu->s(1) = cpu->a2(), cpu->s(2) = cpu->a3();
  uint32_t data = CALL_RA(tamenu_80017590, 0x80017608, name);
  if (data == 0) {
    rt_log(0, "image file %s: not loaded, not uploaded", guest_file_name(name).c_str());
  } else {
    CALL_RA(tamenu_8003225c, 0x80017630, data, cpu->s(0), cpu->s(1), cpu->s(2), w16, w20);
    CALL_RA(tamenu_8004530c, 0x80017638, data);
  }
  f.leave();
}

// the music-sequence names' directory and the sequence archive, from the
// name-list archive
void tamenu_800176b0(CPU* cpu) {
  charge(cpu, 6);
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  load_directory(cpu, 0x800176d0, kTamenuSequenceNames, kMusicNamesEntry, kTamenuSequenceArchive, kMusicEntry);
  f.leave();
}

// the page-context reset: all clear, the character size, line gap and the
// context word from PageConfig
void tamenu_800178ec(CPU* cpu) {
  charge(cpu, 12);
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  CALL_RA(tamenu_80045448, 0x80017904, kPageContext, 0u, kPageContextBytes);
  charge(cpu, 12);
  uint32_t w = lhu(kPageConfig + kPcfgCharSize), h = lhu(kPageConfig + kPcfgCharSize + 2);
  uint32_t gap = lhu(kPageConfig + kPcfgCharSize + 4), word = lhu(kPageConfig + kPcfgContextWord);
  sw(kPointerItems, 0);
  sw(kPointerItemCount, 0);
  sw(kPageContextStarted, 0);
  sh(kPageContext + kPcAdvance, w);
  sh(kPageContext + kPcCharHeight, h);
  sh(kPageContext + kPcLineGap, gap);
  sw(kPageContext + kPcTextSetting, word);
  f.leave();
}

// the data set-up: the page configuration, the name-list archive and its
// directories, the data archive of the hand-over's mode, the sound bank,
// the car data, the menu images
void tamenu_80018618(CPU* cpu) {
  charge(cpu, 6);
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  CALL_RA(tamenu_80023d48, 0x80018628);
  uint32_t archive = CALL_RA(tamenu_80030aec, 0x8001863c, kNameListFile, 0u, 0u, 0u);
  if (archive == 0)
    rt_fatal("name-list archive %s: cannot be read", guest_file_name(kNameListFile).c_str());
  sw(kCareerDataArchive, archive);
  CALL_RA(tamenu_8002404c, 0x8001864c);
  CALL_RA(tamenu_800176b0, 0x80018654);
  CALL_RA(tamenu_800174e8, 0x80018664, lbu(kTamenuModeByte));
  CALL_RA(tamenu_80012080, 0x80018670, kSoundBankName);
  CALL_RA(tamenu_80011fdc, 0x80018678);
  sw(kTamenuCarDataBlock, 0);
  sw(kUsedCarCell, 0);
  CALL_RA(tamenu_800129ac, 0x8001868c);
  CALL_RA(tamenu_8004ec50, 0x80018694, 0u);
  CALL_RA(tamenu_80032430, 0x8001869c, 0u);
  CALL_RA(tamenu_800240a0, 0x800186a4);
  CALL_RA(tamenu_8001fa08, 0x800186ac);
  f.leave();
}

// the two menu fonts into texture pages a0 and a0 + 1
void tamenu_8001b48c(CPU* cpu) {
  charge(cpu, 6);
  GuestFrame<{.size = 24, .ra_at = 20, .s_at = 16, .s_count = 1}> f(cpu);
  cpu->s(0) = cpu->a0();
  CALL_RA(tamenu_80032690, 0x8001b4a4, kMenuFontA, cpu->s(0), kFontDataA);
  CALL_RA(tamenu_8001ac3c, 0x8001b4ac, kFontKindA);
  CALL_RA(tamenu_80032690, 0x8001b4c0, kMenuFontB, cpu->s(0) + 1, kFontDataB);
  CALL_RA(tamenu_8001ac3c, 0x8001b4c8, kFontKindB);
  f.leave();
}

// clears the pulsing box's default state
void tamenu_8001b7e4(CPU* cpu) {
  charge(cpu, 2);
  sw(kDefaultPulse, 0);
}

// the two ordering tables of the DrawBuffers' entry count, handed to the 2D library
void tamenu_8001d790(CPU* cpu) {
  charge(cpu, 6);
  GuestFrame<{.size = 24, .ra_at = 20, .s_at = 16, .s_count = 1}> f(cpu);
  uint32_t bytes = lw(kDrawBuffers + kDbOtEntries) * 4;
  sw(kDrawBuffers + kDbOtA, CALL_RA(tamenu_80045398, 0x8001d7a4, bytes));
  sw(kDrawBuffers + kDbOtB,
     CALL_RA(tamenu_80045398, 0x8001d7b0, lw(kDrawBuffers + kDbOtEntries) * 4));
  CALL_RA(tamenu_80032890, 0x8001d7c4, lw(kDrawBuffers + kDbOtA), lw(kDrawBuffers + kDbOtB),
          lw(kDrawBuffers + kDbOtEntries));
  f.leave();
}

// the two primitive buffers of the DrawBuffers' word count, handed to the 2D library
void tamenu_8001d7d4(CPU* cpu) {
  charge(cpu, 6);
  GuestFrame<{.size = 24, .ra_at = 20, .s_at = 16, .s_count = 1}> f(cpu);
  uint32_t bytes = lw(kDrawBuffers + kDbPrimWords) * 4;
  sw(kDrawBuffers + kDbPrimA, CALL_RA(tamenu_80045398, 0x8001d7e8, bytes));
  sw(kDrawBuffers + kDbPrimB,
     CALL_RA(tamenu_80045398, 0x8001d7f4, lw(kDrawBuffers + kDbPrimWords) * 4));
  CALL_RA(tamenu_800328b8, 0x8001d808, lw(kDrawBuffers + kDbPrimA), lw(kDrawBuffers + kDbPrimB),
          lw(kDrawBuffers + kDbPrimWords));
  f.leave();
}

// the drawing buffers (a0 ordering-table entries, a1 primitive words) and
// the three drawing layers, registered in order
void tamenu_8001d818(CPU* cpu) {
  charge(cpu, 6);
  GuestFrame<{.size = 24, .ra_at = 20, .s_at = 16, .s_count = 1}> f(cpu);
  cpu->s(0) = cpu->a1();
  sw(kDrawBuffers + kDbOtEntries, cpu->a0());
  CALL_RA(tamenu_8001d790, 0x8001d830);
  sw(kDrawBuffers + kDbPrimWords, cpu->s(0));
  CALL_RA(tamenu_8001d7d4, 0x8001d83c);
  for (uint32_t i = 0; i < kDrawLayerCount; ++i) {
    uint32_t layer = kDrawLayers + kDrawLayerBytes * i;
    sw(layer + kDlPriority, kLayers[i].priority);
    sw(layer + kDlEntries, kLayers[i].entries);
  }
  for (uint32_t i = 0; i < kDrawLayerCount; ++i)
    CALL_RA(tamenu_800328d8, 0x8001d870 + 8 * i, kDrawLayers + kDrawLayerBytes * i);
  f.leave();
}

// the graphics set-up: display blanked, display mode 14, GPU reset, the
// screen cleared to black, the drawing buffers and layers, the picture
// area, the menu fonts, the pulsing box
void tamenu_800231ac(CPU* cpu) {
  charge(cpu, 6);
  GuestFrame<{.size = 32, .ra_at = 24}> f(cpu);
  uint32_t rect = cpu->sp() + 16;
  CALL_RA(tamenu_8004ada4, 0x800231bc, 0u);
  CALL_RA(tamenu_80034934, 0x800231c4, kDisplayMode);
  sb(kDisplayFieldB, 0);
  sb(kDisplayFieldA, 0);
  CALL_RA(tamenu_80034b4c, 0x800231d8);
  CALL_RA(tamenu_8004ae3c, 0x800231e0, 0u);
  sh(rect, 0), sh(rect + 2, 0), sh(rect + 4, kScreenW), sh(rect + 6, kScreenH);
  CALL_RA(tamenu_8004afc0, 0x80023200, rect, 0u, 0u, 0u);
  CALL_RA(tamenu_8004ae3c, 0x80023208, 0u);
  CALL_RA(tamenu_8001d818, 0x80023220, lhu(kPageConfig + kPcfgOtEntries),
          lw(kPageConfig + kPcfgPrimWords));
  CALL_RA(tamenu_8001bca4, 0x80023228);
  CALL_RA(tamenu_8001b48c, 0x80023230, kFontPage);
  CALL_RA(tamenu_8001b7e4, 0x80023238);
  CALL_RA(tamenu_8002247c, 0x80023240);
  f.leave();
}

// the controllers and the pointer: both controller records started, the
// repeat record set up, the pointer at (320, 154) within the pointer area,
// the two screen rectangles
void tamenu_8002325c(CPU* cpu) {
  charge(cpu, 6);
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  CALL_RA(tamenu_80041198, 0x80023270, kPadRecord1);
  CALL_RA(tamenu_80041198, 0x8002327c, kPadRecord2);
  CALL_RA(tamenu_800411f8, 0x80023288, kRepeatRecord);
  charge(cpu, 24);
  int32_t w = int16_t(lhu(kPageConfig + kPcfgPointerArea)) - int32_t(kPointerMargin);
  int32_t h = int16_t(lhu(kPageConfig + kPcfgPointerArea + 2)) - int32_t(kPointerMargin);
  sh(kRepeatRecord + kRrX, kPointerStartX);
  sh(kRepeatRecord + kRrY, kPointerStartY);
  uint32_t r = kScreenRecord;
  sh(r + 0, 0), sh(r + 2, 0), sh(r + 4, s16(w)), sh(r + 6, s16(h));
  sh(r + 8, 0), sh(r + 10, 0);
  sh(r + 12, lhu(kPageConfig + kPcfgBarSize)), sh(r + 14, lhu(kPageConfig + kPcfgBarSize + 2));
  sh(kRepeatRecord + kRrMinX, 0);
  sh(kRepeatRecord + kRrMinY, 0);
  sh(kRepeatRecord + kRrMaxX, s16(w - 1));
  sh(kRepeatRecord + kRrMaxY, s16(h - 1));
  f.leave();
}

// fills PageConfig: the values of the page engine and its sixteen name
// slots, two from the game data's settings
void tamenu_80023d48(CPU* cpu) {
  charge(cpu, 10);
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  sw(kPageConfig + 0, kConfigWord0);
  sh(kPageConfig + kPcfgOtEntries, kOtEntries);
  sw(kPageConfig + kPcfgPrimWords, kPrimWords);
  for (const Half& h : kConfigHalves) sh(kPageConfig + h.at, h.value);
  charge(cpu, 2 * std::size(kConfigHalves));
  for (uint32_t i = 0; i < 2; ++i)
    fill_slot(cpu, i, CALL_RA(tamenu_8004592c, 0x80023f50 + 16 * i, kSettingNames[i]));
  for (uint32_t i = 0; i < std::size(kSlotTexts); ++i) fill_slot(cpu, 2 + i, kSlotTexts[i]);
  f.leave();
}

// the page-file names' directory and the page archive, from the name-list archive
void tamenu_8002404c(CPU* cpu) {
  charge(cpu, 6);
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  load_directory(cpu, 0x8002406c, kPageNames, kPageNamesEntry, kPageArchive, kPagesEntry);
  f.leave();
}

// uploads the 27 menu images of the image file, each with its colour table
void tamenu_800240a0(CPU* cpu) {
  charge(cpu, 6);
  GuestFrame<{.size = 48, .ra_at = 40, .s_at = 24, .s_count = 4}> f(cpu);
  uint32_t data = CALL_RA(tamenu_80017590, 0x800240b0, kImageFile);
  if (data == 0) {
    rt_log(0, "menu images %s: not loaded, not uploaded", guest_file_name(kImageFile).c_str());
    f.leave();
    return;
  }
  cpu->s(0) = data, cpu->s(1) = data;
  for (uint32_t i = 0; i < kImageCount; ++i) {
    auto half = [](uint32_t at) { return lbu(at) | lbu(at + 1) << 8; };
    uint32_t place = half(kImagePlaces + 4 * i) | half(kImagePlaces + 4 * i + 2) << 16;
    uint32_t palette = half(kImagePalettes + 4 * i) | half(kImagePalettes + 4 * i + 2) << 16;
    cpu->s(2) = i;
    CALL_RA(tamenu_8003225c, 0x80024140, cpu->s(1), place, 0xFFFFFFFFu, palette, 0xFFFFFFFFu, 0u);
    uint32_t p = cpu->s(1);
    p += kImageHeader + lw(p + kImageHeader);
    p += lw(p);
    cpu->s(1) = p;
    loop_edge(cpu, 30, 0x800240a0);
  }
  CALL_RA(tamenu_8004530c, 0x80024174, cpu->s(0));
  f.leave();
}
