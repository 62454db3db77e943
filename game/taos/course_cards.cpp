// The course screen's drawing: a row of course cards sliding sideways, each
// with the course's picture and name and, outside the two-player mode, its
// two best records; the card under the cursor shows the preview movie once
// its frames come. Also the time text the cards and the recordings list
// draw times with.
#include "game/common/menus/gen_menu.h"
#include "game/hooks/courses.h"
#include "game/taos/course_choice.h"
#include "runtime/guest.h"
#include "runtime/hooks.h"

namespace {

// Course records: an entry a course, the cards show its first two 20-byte slots.
constexpr uint32_t kRecords = 0x80080e8c, kRecordBytes = 40;       // every other mode
constexpr uint32_t kRecordsMode1 = 0x80080fcc, kRecordsWide = 180;  // arcade mode 1
constexpr uint32_t kRecordsBonus = 0x8008156c;                      // arcade mode 6
constexpr uint32_t kSlotBytes = 20;
constexpr uint32_t kSlotName = 0, kSlotTime = 4, kSlotCar = 8;  // up to 3 letters; ms, 0 empty; 16-bit text

// Texts of the mode text block.
constexpr uint32_t kLabelSlot1 = 0x80078cba, kLabelSlot0 = 0x80078cc8, kEmptySlot = 0x80078cf6;

constexpr uint32_t kMovieClut = 0x3ff0, kMovieMode = 0x327;   // page (448, 0), 15-bit
constexpr uint32_t kPictureMode = 570;                        // page (640, 256), 4-bit
constexpr uint32_t kModulated = 0x01000000;
constexpr uint32_t kPreviewW = 160, kPreviewH = 80;

uint32_t grey(uint32_t g) { return (g & 0xFF) * 0x010101; }

// A screen position word: x in the low half, y in the high half.
uint32_t xy(int32_t x, int32_t y) { return (uint32_t(y) << 16) | (uint32_t(x) & 0xFFFF); }

uint32_t stack_arg(CPU* cpu, uint32_t n) { return lw(cpu->sp() + 16 + 4 * n); }

}  // namespace

// a record line of a course card: the time (or the empty slot's text), the
// holder's name and car, and a rule between them when there is room
void taos_8001acec(CPU* cpu) {
  charge(cpu, 30);
  uint32_t e = cpu->a0(), g = cpu->a3();
  int32_t x = int32_t(cpu->a1()), y = int32_t(cpu->a2());
  uint32_t slot = stack_arg(cpu, 0), rule = stack_arg(cpu, 1);
  GuestFrame<{.size = 80, .ra_at = 76, .s_at = 56, .s_count = 5}> f(cpu);
  const uint32_t text = f.sp() + 24;  // 24 bytes: the formatted time
  const uint32_t corners = f.sp() + 48;
  CALL_RA(taos_8002b568, kCallRa, CALL_RA(taos_80013cbc, kCallRa, 0u, g));
  uint32_t time = lw(slot + kSlotTime);
  if (time == 0) {
    CALL_RA(taos_8001f178, kCallRa, e, uint32_t(x - 40), uint32_t(y), kEmptySlot, 0u);
    f.leave();
    return;
  }
  CALL_RA(taos_8002c9d8, kCallRa, text, time);
  CALL_RA(taos_8001e338, kCallRa, e, uint32_t(x - 40), uint32_t(y), text);
  CALL_RA(taos_8002b568, kCallRa, grey(g));
  uint32_t car = CALL_RA(taos_8002bc34, kCallRa, lhu(slot + kSlotCar));
  int32_t w1 = int32_t(CALL_RA(taos_8001f1c0, kCallRa, 1u, car, 0u));
  int32_t w2 = int32_t(CALL_RA(taos_8001f1c0, kCallRa, 1u, slot + kSlotName, 1u));
  CALL_RA(taos_8001f178, kCallRa, e, uint32_t(x + 128 - w1), uint32_t(y + 10), car, 0u);
  CALL_RA(taos_8001f178, kCallRa, e, uint32_t(x - 120), uint32_t(y + 10), slot + kSlotName, 1u);
  if (244 - w2 - w1 > 0) {
    sw(corners, xy(x - 118 + w2, y + 17));
    sw(corners + 4, xy(x + 125 - w1, y + 17));
    CALL_RA(taos_8002cb24, kCallRa, e, corners, rule);
  }
  f.leave();
}

// a course card: a0 entry, a1 centre x, a2 y, a3 grey; stack: the course
// item, the still-picture flag, the vertical shift and the picture base
void taos_8001ae8c_orig(CPU* cpu) {
  charge(cpu, 40);
  uint32_t e = cpu->a0(), g = cpu->a3();
  int32_t x = int32_t(cpu->a1()), y = int32_t(cpu->a2());
  uint32_t item = stack_arg(cpu, 0), picture = stack_arg(cpu, 1);
  int32_t d = int32_t(stack_arg(cpu, 2));
  uint32_t base = stack_arg(cpu, 3);
  GuestFrame<{.size = 56, .ra_at = 52, .s_at = 24, .s_count = 7}> f(cpu);
  uint8_t mode = lbu(kArcadeMode);
  uint32_t rec = mode == 1           ? kRecordsMode1 + kRecordsWide * item
                 : mode == kModeBonus ? kRecordsBonus + kRecordsWide * item
                                      : kRecords + kRecordBytes * item;
  uint32_t rule = CALL_RA(taos_80013cbc, kCallRa, lbu(kCourseTitleColour), g);
  CALL_RA(taos_8002b568, kCallRa, CALL_RA(taos_80013cbc, kCallRa, 7u, g));
  CALL_RA(taos_8002b484, kCallRa, 1u);
  CALL_RA(taos_8002b554, kCallRa, 0u);
  if (mode != kModeTwoPlayer) {
    CALL_RA(taos_8001f178, kCallRa, e, uint32_t(x - 144), uint32_t(y + 176), kLabelSlot1, 0u);
    CALL_RA(taos_8001f178, kCallRa, e, uint32_t(x - 144), uint32_t(y + 200), kLabelSlot0, 0u);
    CALL_RA(taos_8001acec, kCallRa, e, uint32_t(x), uint32_t(y + 176), g, rec + kSlotBytes, rule);
    CALL_RA(taos_8001acec, kCallRa, e, uint32_t(x), uint32_t(y + 200), g, rec, rule);
  }
  CALL_RA(taos_8002b484, kCallRa, 2u);
  CALL_RA(taos_8002b568, kCallRa, grey(g));
  uint32_t names = mode == kModeBonus ? kBonusCourses.names : kCourses.names;
  uint32_t name = lw(names + 4 * item);
  int32_t w = int32_t(CALL_RA(taos_8002b5f4, kCallRa, 2u, name));
  CALL_RA(taos_8002b704, kCallRa, e, uint32_t(x - w / 2), uint32_t(y + 68), name);
  if (picture != 0) {
    uint32_t p = (base + item) & 1;
    CALL_RA(taos_8002c290, kCallRa, e + 8, xy(x - 16, y + d + 88), (clut_id(896 + 16 * p, 503) << 16) | (80 * p) << 8,
            (kPreviewH << 16) | kPreviewW, grey(g) + kModulated);
    CALL_RA(taos_8002a030, kCallRa, e + 8, kPictureMode);
  }
  f.leave();
}

// the card drawer's entry: the HD front end lends its extra courses'
// records to the body
void taos_8001ae8c(CPU* cpu) {
  hook_stub(cpu, hook_course_records, taos_8001ae8c_orig, HookGate::kOffInBothModes);
}

// the course screen's draw handler: the list's arrows, the leaving card
// while the list slides, the current card and, once frames come, the movie
void taos_8001b158(CPU* cpu) {
  charge(cpu, 40);
  uint32_t e = cpu->a0(), b = stack_arg(cpu, 0);
  GuestFrame<{.size = 64, .ra_at = 60, .s_at = 48, .s_count = 3}> f(cpu);
  int32_t x = int32_t(cpu->a1()), y = int32_t(cpu->a2());
  const uint32_t layout = f.sp() + 32;  // SlideLayout
  uint8_t mode = lbu(kArcadeMode);
  const CourseList& l = mode == kModeBonus ? kBonusCourses : kCourses;
  int32_t d = mode == kModeTwoPlayer ? 16 : 0;
  CALL_RA(taos_8002417c, kCallRa, layout, e, l.list, uint32_t(x + 160), uint32_t(y + 62), b, 1u);
  int32_t leaving = int8_t(lb(layout + kSlideLeaving));
  if (leaving >= 0) {
    int32_t lx = int16_t(lh(layout + kSlideOldX));
    uint32_t lg = lbu(layout + kSlideOldLevel) / 2;
    CALL_RA(taos_8001ae8c, kCallRa, e, uint32_t(lx), uint32_t(y), lg, uint32_t(leaving), 0u, uint32_t(d),
            l.picture_base);
    CALL_RA(taos_8001e500, kCallRa, l.sprites + kSprBytes * uint32_t(leaving), e, uint32_t(lx - 144),
            uint32_t(y + d + 84), lg);
  }
  int32_t q = int32_t(CALL(taos_80018adc));
  uint32_t current = lbu(layout + kSlideCurrent);
  int32_t cx = int16_t(lh(layout + kSlideCurX));
  uint32_t cg = lbu(layout + kSlideCurLevel) / 2;
  CALL_RA(taos_8001ae8c, kCallRa, e + 4, uint32_t(cx), uint32_t(y), cg, current, q == -1 ? 1u : 0u, uint32_t(d),
          l.picture_base);
  CALL_RA(taos_8001e500, kCallRa, l.sprites + kSprBytes * current, e + 4, uint32_t(cx - 144), uint32_t(y + d + 84), cg);
  if (q >= 0) {
    CALL_RA(taos_8002c290, kCallRa, e + 4, xy(cx - 16, y + d + 88), (kMovieClut << 16) | (128 * uint32_t(q)) << 8,
            (kPreviewH << 16) | kPreviewW, 0u);
    CALL_RA(taos_8002a030, kCallRa, e + 4, kMovieMode);
  }
  ret(cpu, 0);
  f.leave();
}

// the time text's entry: the HD front end notes the course cards' times
void taos_8001e338(CPU* cpu) {
  hook_stub(cpu, hook_fe_time_text, TA_FN(taos_8001e338_orig), HookGate::kOffInBothModes);
}

// 1 when the string a0 starts with a digit and a minus sign; v1 = whether
// it starts with a digit
void tamain_8003ab28(CPU* cpu) {
  charge(cpu, 8);
  uint32_t c0 = lbu(cpu->a0());
  int32_t c1 = int8_t(lb(cpu->a0() + 1));
  uint32_t digit = c0 - 0x30 < 10 ? 1 : 0;
  cpu->r[R_V1] = digit;
  ret(cpu, digit == 1 && c1 == 0x2D ? 1 : 0);
}
TA_COPIES(tamain_8003ab28, taos_8001e318);
