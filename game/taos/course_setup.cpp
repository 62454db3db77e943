// The course-pick branch's preparations and its hand-over: the pictures,
// sprite descriptors, music sequences and movie buffers its screens use,
// the lookups and small services they call, and the arcade choice written
// into the HandoverRecord for the race.
#include "game/common/engine/handover.h"
#include "game/common/support/retry_limit.h"
#include "game/hooks/courses.h"
#include "game/taos/course_choice.h"
#include "runtime/guest.h"
#include "runtime/hooks.h"
#include "runtime/log.h"

namespace {

constexpr uint32_t kSoundBank = 0x8009782c, kSoundBankCell = 0x80076094;
constexpr uint32_t kPictureLoad = 0x8009e82c;   // where a picture archive is read whole
constexpr uint32_t kPictureBuffer = 0x8013b02c;  // one picture on its way to VRAM
constexpr uint32_t kCarArchiveName = 0x8004c174, kCarArchiveSector = 0x8007637c;
constexpr uint32_t kCarDirectory = 0x8009682c, kCarDirectoryCell = 0x80076358;
constexpr uint32_t kCourseArchiveKey = 0x8004b7c8, kOtherArchiveKey = 0x8004b8d4;
constexpr uint32_t kOtherSecondFile = 0x8004b8e4;
constexpr uint32_t kBonusPicX = 0x8004b7b8, kBonusPicY = 0x8004b7c0;  // three signed 16 bits each
constexpr uint32_t kBonusSprites = 0x800787a0, kBannerSprites = 0x800787d0;
constexpr uint32_t kModeSprites = 0x8004df98;  // four, rewritten from mode 2 on
constexpr uint32_t kModeZeroFrom = 0x8004dec8, kModeZeroTo = 0x8004de28;
constexpr uint32_t kSequenceFile = 0x8009882c, kSequenceCell = 0x80076344;
constexpr uint32_t kSequencePlaying = 0x80076348, kSequencePlayer = 0x8007609c;
constexpr uint32_t kSecondBlock = 0x80076f80;
constexpr uint32_t kColourCounts = 0x80078610;  // byte 4 maker + car
constexpr uint32_t kCarNames = 0x8004db30;      // 16 bytes a maker: four name addresses
constexpr uint32_t kCycleIndex = 0x8004db2c, kCycleColours = 0x8004dbe0, kCycleCell = 0x8004dbd4;
constexpr uint32_t kModelEntry = 0x8014702c;    // the other branches' texture file
constexpr uint32_t kModelClutCount = 0x8014703a;

// Picture-archive entries.
constexpr uint32_t kEntryCoursePics = 75, kEntryBonusPics = 83, kEntryBanners = 51;
constexpr uint32_t kEntrySequences = 88, kEntryModeBlock = 91;
constexpr uint32_t kEntryStartData = 47;  // its stored data begins the free area
constexpr uint32_t kArchiveFirstOffset = 0x8009ea70;  // offset word of entry 47 in the load
constexpr uint32_t kRingBytes = 10080;
constexpr uint32_t kMakers = 10, kCarsAMaker = 4;
constexpr uint32_t kNoCar = 0xFFFFFFFF;  // the car look-up's answer for a missing code

constexpr uint32_t kDoubleSpeed = 128;

using UploadFrame = GuestFrame<{.size = 40, .ra_at = 36, .s_at = 24, .s_count = 3}>;

// Decompresses `entry` of the archive to the picture buffer and uploads it,
// pixels first.
void upload(CPU* cpu, uint32_t archive, uint32_t entry, uint32_t px, uint32_t py, uint32_t cx, uint32_t cy) {
  CALL_RA(taos_8002bb54, kCallRa, archive, entry, kPictureBuffer, 0);
  CALL_RA(taos_8002b9e0, kCallRa, kPictureBuffer, vram_pos(cx, cy), 0xFFFFFFFF, vram_pos(px, py), 0xFFFFFFFF, 1);
}

void sprite(uint32_t at, uint32_t page, uint32_t u, uint32_t v, uint32_t clut, uint32_t w, uint32_t h) {
  sh(at + kSprPage, page);
  sb(at + kSprU, u);
  sb(at + kSprV, v);
  sh(at + kSprClut, clut);
  sh(at + kSprWidth, w), sh(at + kSprHeight, h);
  sh(at + kSprWidth + 4, w), sh(at + kSprHeight + 4, h);
}

// A file the menus cannot do without is missing from the disc.
[[noreturn]] void missing(uint32_t name) {
  rt_fatal("the front end's file \"%s\" is not on the disc", name ? guest_file_name(name).c_str() : "");
}

// The picture archive named by a settings key, read whole.
uint32_t load_archive(CPU* cpu, uint32_t key) {
  uint32_t name = CALL_RA(taos_800410c8, kCallRa, key);
  uint32_t a = name != 0 ? CALL_RA(taos_80029de0, kCallRa, name, kPictureLoad, 0, 0) : 0;
  if (a == 0) missing(name);
  return a;
}

void load_mode_blocks(CPU* cpu, uint32_t archive, uint32_t first) {
  uint32_t m = lbu(kTaosEntryMode);
  CALL_RA(taos_8002bb54, kCallRa, archive, first + 2 * m, kModeBlock, 0);
  CALL_RA(taos_8002bb54, kCallRa, archive, first + 2 * m + 1, kSecondBlock, 0);
}

}  // namespace

// the car lookup: a0 = maker, a1 = car; v0 = the game data's index of its name, -1 none
void taos_80012590(CPU* cpu) {
  charge(cpu, 8);
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  uint32_t name = lw(kCarNames + 16 * cpu->a0() + 4 * cpu->a1());
  CALL_RA(taos_8002bae4, kCallRa, name);
  f.leave();
}

// the car's colour count: a0 = maker, a1 = car
void taos_800125cc(CPU* cpu) {
  charge(cpu, 5);
  ret(cpu, uint32_t(int8_t(lb(kColourCounts + 4 * cpu->a0() + cpu->a1()))));
}

// stops the course screen's music sequence; nothing to stop while the
// sequence file was refused
void taos_800125ec(CPU* cpu) {
  charge(cpu, 8);
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  if (lw(kSequenceCell) != 0) {
    if (lbu(kSequencePlaying) != 0) CALL_RA(taos_8003cf1c, kCallRa, kSequencePlayer);
    sb(kSequencePlaying, 0);
  }
  f.leave();
}

// starts music sequence a0 of the course screens' sequence file, stopping
// the one playing
void taos_80012654(CPU* cpu) {
  charge(cpu, 12);
  GuestFrame<{.size = 24, .ra_at = 20, .s_at = 16, .s_count = 1}> f(cpu);
  uint32_t n = cpu->a0();
  uint32_t file = lw(kSequenceCell);
  if (file != 0) {
    if (lbu(kSequencePlaying) != 0) CALL_RA(taos_8003cf1c, kCallRa, kSequencePlayer);
    CALL_RA(taos_8003d018, kCallRa, kSequencePlayer, file + 12 + 72 * n, lw(kSoundBankCell));
    CALL_RA(taos_8003d224, kCallRa, kSequencePlayer);
    sb(kSequencePlaying, 1);
  }
  f.leave();
}

// the colour cycle's next colour: 13 entries, round and round
void taos_80012718(CPU* cpu) {
  charge(cpu, 10);
  uint32_t i = lbu(kCycleIndex) + 1;
  if (i >= 13) i = 0;
  sb(kCycleIndex, i);
  uint32_t colour = lw(kCycleColours + 4 * lbu(kCycleIndex));
  sw(kCycleCell, colour);
  ret(cpu, colour);
}

// loads the front end's sound bank, the instrument bank of the sequences
void taos_8001276c(CPU* cpu) {
  charge(cpu, 8);
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  CALL_RA(taos_80010fa0, kCallRa, kSoundBank, kPictureLoad, 4096);
  sw(kSoundBankCell, kSoundBank);
  f.leave();
}

// the course screens' set-up: pictures and their sprite descriptors, the
// sequence file, the mode's text blocks, the free area's buffers and the
// cars' colour counts
void taos_800127a8(CPU* cpu) {
  charge(cpu, 40);
  UploadFrame f(cpu);
  int32_t bx[3], by[3];
  for (uint32_t j = 0; j < 3; ++j) bx[j] = int16_t(lh(kBonusPicX + 2 * j)), by[j] = int16_t(lh(kBonusPicY + 2 * j));
  CALL_RA(taos_8002ae50, kCallRa, kDoubleSpeed);
  CALL(taos_80018594);
  uint32_t a = load_archive(cpu, kCourseArchiveKey);

  upload(cpu, a, 72, 960, 96, 960, 240);
  upload(cpu, a, 47, 768, 0, 768, 255);
  upload(cpu, a, 74, 960, 256, 960, 496);
  upload(cpu, a, 73, 576, 256, 576, 496);
  for (uint32_t i = 0; i < 8; ++i) {
    uint32_t c = i & 3, r = i / 4;
    upload(cpu, a, kEntryCoursePics + i, 704 + 32 * c, 256 + 88 * r, 896 + 16 * c, 504 + r);
    sprite(kCourses.sprites + kSprBytes * i, 27 + c / 2, 128 * (c & 1), 88 * r, clut_id(896 + 16 * c, 504 + r), 120, 88);
    loop_edge(cpu, 20, 0x800127a8);
  }
  for (uint32_t j = 0; j < 3; ++j) {
    upload(cpu, a, kEntryBonusPics + j, uint32_t(bx[j]) & 0xFFFF, uint32_t(by[j]) & 0xFFFF, 928, 432 + j);
    sprite(kBonusSprites + kSprBytes * j, 29, (4 * uint32_t(bx[j])) & 255, uint32_t(by[j]) & 255,
           clut_id(928, 432 + j), 120, 88);
    loop_edge(cpu, 20, 0x800127a8);
  }

  uint32_t m = lbu(kTaosEntryMode);
  if (m == 0) {
    for (uint32_t k = 0; k < 16; k += 4) sw(kModeZeroTo + k, lw(kModeZeroFrom + k));
  } else if (m >= 2) {
    for (uint32_t k = 0; k < 4; ++k) {
      uint32_t d = kModeSprites + kSprBytes * k, from = kTaosHandover + 8 * m - 16 + 2 * k;
      sh(d + kSprPage, 15);
      sb(d + kSprU, lbu(from));
      sb(d + kSprV, lbu(from + 1) + 96);
    }
  }
  for (uint32_t i = 0; i < 3; ++i) {
    upload(cpu, a, kEntryBanners + 3 * m + i, 960, 25 * i, 896 + 16 * i, 506);
    sprite(kBannerSprites + kSprBytes * i, 15, 0, 25 * i, clut_id(896 + 16 * i, 506), 208, 25);
    loop_edge(cpu, 20, 0x800127a8);
  }
  upload(cpu, a, 86, 832, 256, 896, 496);

  CALL_RA(taos_8002bb54, kCallRa, a, kEntrySequences, kSequenceFile, 0);
  sw(kSequenceCell, CALL_RA(taos_8003d25c, kCallRa, kSequenceFile));
  sb(kSequencePlaying, 0);
  load_mode_blocks(cpu, a, kEntryModeBlock);

  // The free area starts at entry 47's stored data, which is in VRAM now.
  static_assert(kArchiveFirstOffset == kPictureLoad + 16 + 12 * kEntryStartData);
  sw(kPictureArchiveCell, a);
  uint32_t base = (0x8009e82f + lw(kArchiveFirstOffset)) & ~3u;
  sw(kFreeSlot0Cell, base);
  sw(kFreeSlot1Cell, base + 0x20000);
  for (uint32_t k = 0; k < 4; ++k) sw(kRingTable + 4 * k, base + 0x40000 + kRingBytes * k);
  uint32_t e = (base + 0x40000 + 4 * kRingBytes + 3) & ~3u;
  sw(kFrameBuffersCell, e);
  sw(kWorkBuffersCell, e + 0x10000);

  for (uint32_t maker = 0; maker < kMakers; ++maker)
    for (uint32_t car = 0; car < kCarsAMaker; ++car) {
      uint32_t index = CALL_RA(taos_80012590, kCallRa, maker, car);
      // A car the game data lacks (-1) would send the record walk through
      // four billion names; it keeps one colour, its first table.
      uint32_t count = 1;
      if (index != kNoCar) {
        count = CALL_RA(taos_8002bb94, kCallRa, index);
      } else {
        rt_log(0, "course set-up: maker %u car %u is not in the game data; one colour", maker, car);
      }
      sb(kColourCounts + 4 * maker + car, count);
      loop_edge(cpu, 12, 0x800127a8);
    }
  f.leave();
}

// the course-pick result: the arcade choice written into the hand-over
void taos_80012eec_orig(CPU* cpu) {
  charge(cpu, 30);
  GuestFrame<{.size = 32, .ra_at = 24, .s_at = 16, .s_count = 2}> f(cpu);
  const uint32_t h = kTaosHandover;
  uint8_t mode = lbu(kArcadeMode);
  sb(h + kHandoverRaceKind, mode);
  sb(h + kHandoverDifficulty, lbu(kDifficulty));
  uint32_t names = mode == kModeBonus ? kBonusCourses.files : kCourses.files;
  int32_t course = int8_t(lb(kChoiceCourse));
  sb(h + kHandoverArcadeCourse, CALL_RA(taos_8002bbc4, kCallRa, lw(names + 4 * uint32_t(course))));
  sh(h + kHandoverArcadeCar1, CALL_RA(taos_80012590, kCallRa, lbu(kChoiceMaker), lbu(kChoiceCar)));
  sh(h + kHandoverArcadeCar2, CALL_RA(taos_80012590, kCallRa, lbu(kChoiceMaker + 1), lbu(kChoiceCar + 1)));
  sb(h + kHandoverColour1, lbu(kChoiceColour));
  sb(h + kHandoverColour2, lbu(kChoiceColour + 1));
  sb(h + kHandoverGearbox1, lbu(kChoiceGearbox));
  sb(h + kHandoverGearbox2, lbu(kChoiceGearbox + 1));
  sb(h + kHandoverStyle1, lbu(kChoiceStyle) != 0);
  sb(h + kHandoverStyle2, lbu(kChoiceStyle + 1) != 0);
  f.leave();
}

// the course-pick result's entry: the HD front end maps its extra courses
// onto the game's slot around the body
void taos_80012eec(CPU* cpu) {
  hook_stub(cpu, hook_course_pick, taos_80012eec_orig, HookGate::kOffInBothModes);
}

// the second branch's (a0 = 1) and the options branch's (a0 = 0) pictures,
// texture file, model and mode blocks
void taos_80013170(CPU* cpu) {
  charge(cpu, 30);
  UploadFrame f(cpu);
  uint32_t flag = cpu->a0();
  CALL_RA(taos_8002ae50, kCallRa, kDoubleSpeed);
  uint32_t b = load_archive(cpu, kOtherArchiveKey);
  upload(cpu, b, flag != 0 ? 5 : 4, 768, 0, 768, 255);
  upload(cpu, b, 0, 576, 256, 576, 496);
  upload(cpu, b, 1, 832, 256, 896, 496);
  CALL_RA(taos_8002bb54, kCallRa, b, 3, kModelEntry, 0);
  CALL_RA(taos_8002bc60, kCallRa, kModelEntry, 21);
  for (int32_t i = 0; i < int16_t(lh(kModelClutCount)); ++i) {
    CALL_RA(taos_8002bcc4, kCallRa, kModelEntry, clut_id(384, 256 + 4 * uint32_t(i)), uint32_t(i));
    loop_edge(cpu, 10, 0x80013170);
  }
  CALL_RA(taos_8002bb54, kCallRa, b, 2, kPictureBuffer, 0);
  CALL_RA(taos_8001c32c, kCallRa, kPictureBuffer, 21);
  load_mode_blocks(cpu, b, 10);
  if (flag != 0 && CALL_RA(taos_80029de0, kCallRa, kOtherSecondFile, kPictureLoad, 0, 0) == 0)
    missing(kOtherSecondFile);
  f.leave();
}

// loads the car archive's directory; v0 = its address
void taos_80018594(CPU* cpu) {
  charge(cpu, 10);
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  uint32_t dir = CALL_RA(taos_8002b744, kCallRa, kCarArchiveName, kCarArchiveSector, kCarDirectory, 4096);
  sw(kCarDirectoryCell, dir);
  ret(cpu, dir);
  f.leave();
}

