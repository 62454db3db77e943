// The cars of a race: their models loaded into fixed buffers once per set
// of cars, their palettes tinted three times with the course's colours, the
// ghost of a time trial that replays the best run, and the flags that tell
// the next race what must be loaded again. With the licence test's cars.
#include "game/tamain/car_record.h"
#include "game/tamain/race/car_count.h"
#include "game/tamain/race_cells.h"
#include "runtime/guest.h"

namespace {

constexpr uint32_t kGhost = kTamainRecording2;
constexpr uint32_t kTimeTrial = 1;

// A course record's three tints (red, green, blue, strength in percent), in
// the order they are applied, and where each tinted copy goes below the
// palettes' own rows.
constexpr uint32_t kCourseTints[3] = {12, 8, 4};
constexpr uint32_t kPaletteRows = 4, kPaletteWidth = 64;
constexpr uint32_t kPaletteBytes = kPaletteRows * kPaletteWidth * 2;
constexpr uint32_t kPalettes = 16, kColours = 16;

// The licence test: four entries of two models, the entries' colours; its
// own page and palette slots for the model load.
constexpr uint32_t kLicenceEntries = 4, kLicenceModelCount = 2;
constexpr uint32_t kLicenceColours[kLicenceEntries] = {0, 2, 1, 0};

uint32_t entry_at(uint32_t i) { return kRaceEntries + kRaceEntrySize * i; }

// A VRAM rectangle on the stack.
void put_rect(uint32_t rect, uint32_t x, uint32_t y) {
  sh(rect, x);
  sh(rect + 2, y);
  sh(rect + 4, kPaletteWidth);
  sh(rect + 6, kPaletteRows);
}

}  // namespace

// the best-run check: the ghost is dropped unless it was run in this mode
// and kind, on this course, over these laps, and not at one vertical blank
// a frame
void tamain_80022018(CPU* cpu) {
  charge(cpu, 20);
  bool same = lhu(kGhost + kRecordingModeKind) == lhu(kTamainRaceModeKind) &&
              lhu(kGhost + kRecordingCourse) == lbu(kRaceCourse) &&
              int32_t(lbu(kGhost + kRecordingLaps)) == int32_t(lh(kRaceLaps)) &&
              lw(kFrameStep) != 1;
  if (!same) sb(kGhost + kRecordingCarCount, 0);
}

// keeps the run just finished (time a0) as the ghost when it ended and beat
// the stored best (or nothing is stored): the recording and the player's
// parameter block copied, and the entries marked for a rebuild
void tamain_80022090(CPU* cpu) {
  charge(cpu, 12);
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  uint32_t time = cpu->a0();
  if (lbu(kRaceEnded) != 0 &&
      (time < lw(kGhost + kRecordingTime) || lbu(kGhost + kRecordingCarCount) == 0)) {
    CALL_RA(tamain_8007bd34, kCallRa, kGhost, kTamainRecording1, kRecordingBytes);
    CALL_RA(tamain_8007bd34, kCallRa, kGhostParameters, kCarParamBlocks, kCarParamSize);
    sw(kNewBest, 1);
  }
  f.leave();
}

// rebuilds the race entries (a0 the players' source) when no cars are
// loaded or a new best run is to take part; course and cars load again
void tamain_80022110(CPU* cpu) {
  charge(cpu, 8);
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  if (lhu(kCarLoadMark) == 0 || lw(kNewBest) != 0) {
    sw(kNewBest, 0);
    CALL_RA(tamain_8001e988, kCallRa, kLoadArea, cpu->a0(), 1u, 3u);
    sw(kLoadedCourse, 0xFFFFFFFF);
    sh(kCarLoadMark, 0);
  }
  f.leave();
}

// the cars are loaded again by the next race
void tamain_80022178(CPU* cpu) {
  charge(cpu, 3);
  sh(kCarLoadMark, 0);
}

// the model option from bit 7 of the course's record
void tamain_80022184(CPU* cpu) {
  charge(cpu, 6);
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  uint32_t record = CALL_RA(tamain_8006e3b4, kCallRa, lbu(kRaceCourse));
  CALL_RA(tamain_8006e3c8, kCallRa, lbu(record) >> 7 & 1);
  f.leave();
}

// the race's cars: their count (one more for a time trial's ghost), then,
// unless they are loaded, the entries and one model a car; v0 = 1 when it
// loaded
void tamain_800221b8(CPU* cpu) {
  charge(cpu, 14);
  GuestFrame<{.size = 48, .ra_at = 40}> f(cpu);
  uint32_t table = f.sp() + 16;
  sh(kLoadedSlots, kMaxCars);
  int32_t count = int32_t(lbu(kModeCarCount));
  if (lbu(kRaceKind) == kTimeTrial && lw(kReplay) == 0 && lbu(kGhost + kRecordingCarCount) != 0)
    ++count;
  count = store_car_count(count, "race car loading");
  if (lhu(kCarLoadMark) != 0) {
    ret(cpu, 0);
    f.leave();
    return;
  }
  sh(kCarLoadMark, 1);
  sh(kPalettesTinted, 0);
  CALL(tamain_8001fbac);
  for (uint32_t i = 0; i < kMaxCars; ++i) sw(table + 4 * i, kModelBuffers + kModelBufferBytes * i);
  charge(cpu, 18);
  CALL(tamain_80022184);
  CALL_RA(tamain_8006e830, kCallRa, kModelFileBuffer, kModelFileBytes);
  CALL_RA(tamain_8006e400, kCallRa, kRaceEntries, lh(kCarCount), table, kModelWork);
  ret(cpu, 1);
  f.leave();
}

// tints the 256 colours a1 into a0 towards the tint a2 (red, green, blue,
// percent) by its strength, keeping the colours the 16 masks a3 mark and
// the transparent ones; a colour that blends to 0 stays opaque black
void tamain_800222e0(CPU* cpu) {
  charge(cpu, 24);
  GuestFrame<{.size = 48, .ra_at = 40, .s_at = 16, .s_count = 6}> f(cpu);
  uint32_t dst = cpu->a0(), src = cpu->a1(), tint = cpu->a2(), masks = cpu->a3();
  uint32_t target = lbu(tint) >> 3 | (lbu(tint + 1) >> 3) << 5 | (lbu(tint + 2) >> 3) << 10;
  uint32_t strength = quot_s(lbu(tint + 3) << 12, 100);
  for (uint32_t p = 0; p < kPalettes; ++p) {
    uint32_t mask = lhu(masks + 2 * p);
    for (uint32_t k = 0; k < kColours; ++k) {
      uint32_t at = 2 * (kColours * p + k);
      uint32_t c = lhu(src + at);
      if ((c & 0x7FFF) == 0 || (mask >> k & 1) != 0) {
        sh(dst + at, c);
      } else {
        uint32_t blend = CALL_RA(tamain_8006e870, kCallRa, c, target, strength);
        sh(dst + at, blend == 0 ? 0x8000 : blend);
      }
      loop_edge(cpu, 12, 0x800222e0);
    }
  }
  f.leave();
}

// tints every car's palettes for course a0, once: each car's four rows read
// back from video memory and uploaded three times below them, tinted by the
// course's three tints
void tamain_80022438(CPU* cpu) {
  charge(cpu, 10);
  GuestFrame<{.size = 1080, .ra_at = 1072, .s_at = 1048, .s_count = 6}> f(cpu);
  uint32_t rect = f.sp() + 16, plain = f.sp() + 24, tinted = plain + kPaletteBytes;
  if (lhu(kPalettesTinted) != 0) {
    f.leave();
    return;
  }
  sh(kPalettesTinted, 1);
  uint32_t record = CALL_RA(tamain_8006e3b4, kCallRa, cpu->a0());
  for (uint32_t i = 0; int32_t(i) < int32_t(lh(kCarCount)); ++i) {
    uint32_t place = lhu(entry_at(i) + kEntryClutSlot);
    uint32_t x = (place & 0x3F) * 16, y = place >> 6;
    put_rect(rect, x, y);
    CALL_RA(tamain_80086e68, kCallRa, rect, plain);
    CALL_RA(tamain_80086b5c, kCallRa, 0u);
    for (uint32_t t = 0; t < 3; ++t) {
      CALL_RA(tamain_800222e0, kCallRa, tinted, plain, record + kCourseTints[t],
              entry_at(i) + kEntryCarData);
      put_rect(rect, x, y + kPaletteRows * t);
      CALL_RA(tamain_80086e08, kCallRa, rect, tinted);
      CALL_RA(tamain_80086b5c, kCallRa, 0u);
      loop_edge(cpu, 16, 0x80022438);
    }
    loop_edge(cpu, 20, 0x80022438);
  }
  f.leave();
}

// the licence test's cars: its own car on entries 0 to 2 in three colours,
// the class's car on entry 3, two models
void tamain_800225c0(CPU* cpu) {
  charge(cpu, 16);
  GuestFrame<{.size = 48, .ra_at = 40, .s_at = 32, .s_count = 2}> f(cpu);
  uint32_t table = f.sp() + 24;  // above the load parameters' fifth word
  cpu->s(0) = CALL_RA(tamain_8006b808, kCallRa, kLicenceCarCode);
  cpu->s(1) = CALL_RA(tamain_8006b808, kCallRa, lw(kClassCarCodes + 4 * lbu(kTamainRaceClass)));
  CALL_RA(tamain_8007bc90, kCallRa, kRaceEntries, 0u, kRaceEntrySize * kMaxCars);
  charge(cpu, 16);
  for (uint32_t i = 0; i < kLicenceEntries; ++i) {
    sh(entry_at(i) + kEntryModel, i < 3 ? cpu->s(0) : cpu->s(1));
    sb(entry_at(i) + kEntryVariant, kLicenceColours[i]);
  }
  sw(table, kLicenceModels);
  sw(table + 4, kLicenceModels + kModelBufferBytes);
  uint32_t set = CALL(tamain_8006c398);
  CALL_RA(tamain_8006c3bc, kCallRa, set, kLicencePageSlots, kLicenceClutSlots, kLicenceModelCount,
          kLicenceEntries);
  CALL_RA(tamain_8006e3c8, kCallRa, 0u);
  CALL_RA(tamain_8006e830, kCallRa, kModelFileBuffer, kModelFileBytes);
  CALL_RA(tamain_8006e400, kCallRa, kRaceEntries, kLicenceEntries, table, kModelWork);
  f.leave();
}
