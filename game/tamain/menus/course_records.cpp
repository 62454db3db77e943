// The event menu's record screens: the best-times screen (each course's
// eight best race times under its name, the courses in a sideways list that
// locks the courses not yet open), the course-best screen (each course's
// two records under their titles) and the ranking list (a table of twenty
// entries by the menu kind), over one gradient backdrop.
#include "game/common/menus/gen_menu.h"
#include "game/common/engine/handover.h"
#include "game/common/menus/menu_lib.h"
#include "game/common/menus/menu_work.h"
#include "game/common/sdk/pad/pad_input.h"
#include "game/tamain/menus/event_menu_work.h"
#include "game/tamain/menus/record_list_work.h"
#include "game/tamain/tamain_data.h"
#include "runtime/log.h"

#include <initializer_list>

namespace {

constexpr uint32_t kW = kRecordListWork;
constexpr uint32_t kEm = kEventMenuWork;

// The record tables of the hand-over record and the course-name tables.
constexpr uint32_t kBestTimes = kTamainHandover + kHandoverCourseRecords;     // 8 courses
constexpr uint32_t kBestTimes2 = kTamainHandover + kHandoverCourseRecords2;   // 3 courses
constexpr uint32_t kCourseBests = kTamainHandover + kHandoverTimeTrialRecords;      // 21 courses
constexpr uint32_t kCourseBests2 = kTamainHandover + kHandoverTimeTrialRecords60;   // 3 courses
constexpr uint32_t kRankings = kTamainHandover + kHandoverMachineRankings;          // three of 20 entries
constexpr uint32_t kBestTimesNames = 0x80091a88, kBestTimesNames2 = 0x80091aac;
constexpr uint32_t kCourseBestsNames = 0x8008f828, kCourseBestsNames2 = 0x8008f880;
constexpr uint32_t kCourseBestBytes = 56;  // two 28-byte records
constexpr uint32_t kRankingBytes = 20 * kListRowBytes;
constexpr uint32_t kRankingRows = 20;
constexpr uint32_t kBestTimeRows = kCourseBestsListCount;  // a course's best race times
constexpr uint32_t kBestTimesCourses = 8, kThreeCourses = 3, kCourseBestsCourses = 21;
constexpr uint32_t kAlwaysOpen = 4;  // courses 0-3 need no progress

// The course-best titles.
constexpr uint32_t kBestLapTitle = 0x800bca2b, kBestRaceTitle = 0x800bca38;

constexpr uint32_t kItemKindList = 3, kItemKindSpace = 8;
constexpr uint32_t kFxBack = 2, kFxConfirm = 4;
constexpr uint32_t kNamePalette = 3, kHighlightPalette = 6, kBandPalette = 5;
constexpr uint32_t kSemiTransparent = 0x02000000, kGrey = 0x010101;
constexpr uint32_t kConfirmButtons = 0x6000, kBackButtons = 0x9000;
constexpr uint32_t kRankingStyle2 = 5, kRankingStyle = 1;

uint32_t menu_work() { return lw(kTamainMenuLib.menu_cell); }
bool input_live() { return lbu(menu_work() + kMenuInputLive) != 0; }
uint32_t pad1() { return menu_work() + kMenuPad1; }
int32_t sbyte(uint32_t a) { return int8_t(lbu(a)); }
int32_t kind() { return sbyte(kEm + kEmKind); }
uint32_t current_course() { return lbu(kEm + kEmCourse); }
uint32_t point(int32_t x, int32_t y) { return uint32_t(y) << 16 | (uint32_t(x) & 0xFFFF); }
uint32_t corners(uint32_t at, int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
  sw(at, point(x0, y0));
  sw(at + 4, point(x1, y1));
  return at;
}

// The course list's `count` items, each its first byte `kind`, then the
// list opened on the current course.
void open_course_list(CPU* cpu, uint32_t count, uint32_t ra) {
  CALL_RA(tamain_80040e8c, ra, kRecordCourseList);
  sw(kRecordCourseList + kSelItems, kW + kRlCourseItems);
  sb(kRecordCourseList + kSelCount, count);
  sb(kRecordCourseList + kSelCursor, current_course());
  sb(kRecordCourseList + kSelPrevCursor, current_course());
}

// The row menu's first `rows` items: blank rows under the shared label.
void blank_rows(CPU* cpu, uint32_t rows) {
  for (uint32_t i = 0; i < rows; ++i) {
    const uint32_t item = kW + kRlRowItems + kGenItemSize * i;
    sb(item + kGenItemKind, kItemKindSpace);
    sw(item + kGenItemLabel, kRecordRowLabel);
    loop_edge(cpu, 5, 0x80036f8c);
  }
}

// The column's course name in palette 3, or pulsing in palette 6 on the
// current course, centred on x at y + 48. A course number outside the
// list, or a name the game data does not list, draws no name (the game
// would read a name from before its table, or walk the whole name list).
void course_name(CPU* cpu, uint32_t entry, int32_t x, int32_t y, uint32_t level, int32_t c, uint32_t names,
                 bool highlight, uint32_t ra) {
  const uint32_t h = level >> 1;
  const uint32_t colour = highlight ? CALL_RA(tamain_80035360, kCallRa, kHighlightPalette,
                                              CALL_RA(tamain_800355d0, kCallRa, 0, h))
                                    : CALL_RA(tamain_80035360, kCallRa, kNamePalette, h);
  CALL_RA(tamain_8006c854, kCallRa, colour);
  CALL_RA(tamain_8006c770, kCallRa, 2);
  const int32_t courses = sbyte(kRecordCourseList + kSelCount);
  if (c < 0 || c >= courses) {
    rt_log(0, "records: course %d is not in the course list of %d; no name drawn", c, courses);
    return;
  }
  const int32_t n = int32_t(CALL_RA(tamain_8006e93c, kCallRa, lw(names + 4 * uint32_t(c))));
  if (n < 0) {
    rt_log(0, "records: the game data lists no course named by entry %d of the names at %08x; no name drawn", c,
           names);
    return;
  }
  const uint32_t s = CALL_RA(tamain_80035264, kCallRa, CALL_RA(tamain_8006ea9c, kCallRa, uint32_t(n)));
  const int32_t w = int32_t(CALL_RA(tamain_8003a8bc, kCallRa, 2, s, 0));
  CALL_RA(tamain_8003a874, ra, entry, uint32_t(x - (w >> 1)), uint32_t(y + 48), s, 0);
}

// The drawn rows of a GenMenuRowLayout at `layout`, by item number, until
// the end mark.
template <typename Row>
void each_row(CPU* cpu, uint32_t layout, Row row) {
  for (uint32_t i = 0; i < kRowsMax; ++i) {
    const int32_t n = sbyte(layout + kRowsIndex + i);
    if (n < 0) break;
    row(n, int16_t(lhu(layout + kRowsY + 2 * i)), lbu(layout + kRowsGrey + i));
    loop_edge(cpu, 20, 0x80036ba0);
  }
}

// The band behind the course list, then the backdrop, as both record
// screens end their drawing.
void band_and_backdrop(CPU* cpu, uint32_t entry, int32_t x, int32_t y, uint32_t b, uint32_t box) {
  CALL_RA(tamain_8006f4d0, kCallRa, entry, corners(box, x, y + 48, x + 319, y + 64),
          CALL_RA(tamain_80035360, kCallRa, kBandPalette, b >> 1));
  CALL_RA(tamain_80036aa8, kCallRa, entry, uint32_t(x), uint32_t(y), b);
}

// The two slots of the course list's layout: slot 1 (the course sliding
// out) when it has one, then slot 0.
struct Slot {
  int32_t course;
  uint32_t x, level;
};
Slot slot(uint32_t layout, uint32_t k) {
  if (k == 1)
    return {sbyte(layout + kSlideLeaving), uint32_t(int32_t(int16_t(lhu(layout + kSlideOldX)))),
            lbu(layout + kSlideOldLevel)};
  return {sbyte(layout + kSlideCurrent), uint32_t(int32_t(int16_t(lhu(layout + kSlideCurX)))),
          lbu(layout + kSlideCurLevel)};
}

// A record screen's frame: the music kept; while input is live the course
// list (when the screen has one) and the row menu follow the pad, the row
// menu's cursor kept in its centre band; back (sound 2) or a choice (sound
// 4) returns 1. `ra` is the list input's return address.
void row_input(CPU* cpu, bool course_list, uint32_t ra) {
  charge(cpu, 30);
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  CALL_RA(tamain_8003a2cc, kCallRa);
  uint32_t result = 0;
  if (input_live()) {
    if (course_list) CALL_RA(tamain_80040ee0, kCallRa, kRecordCourseList, pad1());
    const uint32_t r = CALL_RA(tamain_8003b91c, ra, kRecordRowMenu, pad1());
    CALL_RA(tamain_8003b854, kCallRa, kRecordRowMenu);
    if (r != kListNothing) {
      CALL_RA(tamain_80035740, kCallRa, r == kListBack ? kFxBack : kFxConfirm);
      result = 1;
    }
  }
  ret(cpu, result);
  f.leave();
}

}  // namespace

// The records screens' backdrop: a 320 x 240 gradient from blue-green to a
// dark red, 4,000 entries behind the screen.
void tamain_80036aa8(CPU* cpu) {
  charge(cpu, 20);
  const uint32_t entry = cpu->a0(), x = cpu->a1(), y = cpu->a2(), b = cpu->a3();
  GuestFrame<{.size = 72, .ra_at = 64}> f(cpu);
  CALL_RA(tamain_8003b74c, kCallRa, entry + 16000, x, y, 320, 240, b, 0, 32, 64, 32, 16, 16);
  f.leave();
}

// The best-times screen's frame: the course list and the row menu follow
// the pad; back or a choice returns.
void tamain_80036afc(CPU* cpu) { row_input(cpu, true, 0x80036b54); }

// One course's column of the best-times screen: its name, then each drawn
// row's best-time record (time, car) from the course's first record
// stack +24. a1 centre x, a2 y, a3 level; stack +16 the course, +20 the row
// layout, +28 the name table, +32 the current course's highlight.
void tamain_80036ba0(CPU* cpu) {
  charge(cpu, 40);
  const uint32_t entry = cpu->a0(), level = cpu->a3();
  const int32_t x = int32_t(cpu->a1()), y = int32_t(cpu->a2());
  const int32_t c = int32_t(arg<4>(cpu));
  const uint32_t layout = arg<5>(cpu), first = arg<6>(cpu), names = arg<7>(cpu), highlight = arg<8>(cpu);
  GuestFrame<{.size = 96, .ra_at = 88, .s_at = 64, .s_count = 6}> f(cpu);
  CALL_RA(tamain_8006c840, kCallRa, 2);
  course_name(cpu, entry, x, y, level, c, names, highlight != 0, 0x80036c94);
  each_row(cpu, layout, [&](int32_t n, int32_t ry, uint32_t rl) {
    const uint32_t record = first + kTimeRecordBytes * uint32_t(n);
    CALL_RA(tamain_80040b84, 0x80036cfc, entry, uint32_t(n), kBestTimeRows, uint32_t(x - 122), uint32_t(ry),
            rl, record, lw(record + kTimeRecordTime), lhu(record + kTimeRecordCar), 0, 1);
  });
  f.leave();
}

// The best-times screen's drawing: the course list, the columns of the
// courses at its slots, the band and the backdrop.
void tamain_80036d3c(CPU* cpu) {
  charge(cpu, 60);
  const uint32_t entry = cpu->a0(), pass = cpu->a3(), b = arg<4>(cpu);
  const int32_t x = int32_t(cpu->a1()), y = int32_t(cpu->a2());
  // above the widest call's nine argument words: the slot record, the
  // band's corners, the row layout
  GuestFrame<{.size = 264, .ra_at = 256, .s_at = 224, .s_count = 8}> f(cpu);
  const uint32_t slots = f.sp() + 56, box = f.sp() + 68, layout = f.sp() + 76;
  const bool three = kind() == kEmKindThreeBestTimes;
  const uint32_t table = three ? kBestTimes2 : kBestTimes, names = three ? kBestTimesNames2 : kBestTimesNames;
  CALL_RA(tamain_800412b8, kCallRa, slots, entry, kRecordCourseList, uint32_t(x + 160), uint32_t(y + 56), b, 1);
  for (uint32_t k : {1u, 0u}) {
    const Slot s = slot(slots, k);
    if (k == 1 && s.course < 0) continue;
    CALL_RA(tamain_8003b9f8, k == 1 ? 0x80036e1c : 0x80036ea4, entry, kRecordRowMenu, s.x, uint32_t(y + 76), pass,
            s.level, 1, layout);
    CALL_RA(tamain_80036ba0, kCallRa, entry, s.x, uint32_t(y), s.level, uint32_t(s.course), layout,
            table + kCourseBestsBytes * uint32_t(s.course) + kCourseBestsList, names,
            s.course == int32_t(current_course()) ? 1 : 0);
  }
  band_and_backdrop(cpu, entry, x, y, b, box);
  ret(cpu, 0);
  f.leave();
}

// The best-times screen's start: the course list of three (kind 8) or
// eight courses, the courses not yet open locked, opened on the current
// course; eight blank rows.
void tamain_80036f8c(CPU* cpu) {
  charge(cpu, 60);
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  const bool three = kind() == kEmKindThreeBestTimes;
  const uint32_t count = three ? kThreeCourses : kBestTimesCourses;
  for (uint32_t c = 0; c < count; ++c) {
    const uint32_t item = kW + kRlCourseItems + kSelItemSize * c;
    if (three) {
      sb(item + kSelItemKind, kItemKindList);
    } else {
      sb(item + kSelItemKind, kItemKindList | kItemUnselectable);
      if (CALL_RA(tamain_80035100, kCallRa, c) != 0) sb(item + kSelItemKind, lbu(item + kSelItemKind) & kItemKindBits);
    }
    loop_edge(cpu, 8, 0x80036f8c);
  }
  open_course_list(cpu, count, kCallRa);
  blank_rows(cpu, kBestTimeRows);
  sb(kRecordRowMenu + kGenCount, kBestTimeRows);
  sw(kRecordRowMenu + kGenItems, kW + kRlRowItems);
  CALL_RA(tamain_8003b844, kCallRa, kRecordRowMenu);
  ret(cpu, 0);
  f.leave();
}

// The ranking list's frame: the row menu follows the pad; back or a
// choice returns.
void tamain_800370f0(CPU* cpu) { row_input(cpu, false, 0x80037134); }

// The ranking list's drawing: the row menu at (x + 160, y + 72), each drawn
// row's entry (value, car) in style 5 for kind 2, else 1, on the backdrop.
void tamain_80037180(CPU* cpu) {
  charge(cpu, 40);
  const uint32_t entry = cpu->a0(), pass = cpu->a3(), b = arg<4>(cpu);
  const int32_t x = int32_t(cpu->a1()), y = int32_t(cpu->a2());
  // above the row writer's eleven argument words: the row layout
  GuestFrame<{.size = 240, .ra_at = 232, .s_at = 208, .s_count = 6}> f(cpu);
  const uint32_t layout = f.sp() + 60;
  const uint32_t style = kind() == 2 ? kRankingStyle2 : kRankingStyle;
  const uint32_t table = lw(kW + kRlTable);
  CALL_RA(tamain_8003b9f8, 0x80037210, entry, kRecordRowMenu, uint32_t(x + 160), uint32_t(y + 72), pass, b, 1,
          layout);
  CALL_RA(tamain_8006c840, kCallRa, 2);
  each_row(cpu, layout, [&](int32_t n, int32_t ry, uint32_t rl) {
    const uint32_t row = table + kListRowBytes * uint32_t(n);
    CALL_RA(tamain_80040b84, 0x8003728c, entry, uint32_t(n), lbu(kW + kRlRows), uint32_t(x + 38), uint32_t(ry), rl,
            row, lw(row + kListRowValue), lhu(row + kListRowCar), style, 1);
  });
  CALL_RA(tamain_80036aa8, kCallRa, entry, uint32_t(x), uint32_t(y), b);
  ret(cpu, 0);
  f.leave();
}

// The ranking list's start: the menu kind's table of twenty entries in
// twenty blank rows.
void tamain_800372e4(CPU* cpu) {
  charge(cpu, 40);
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  const int32_t k = kind();
  const uint32_t table = kRankings + kRankingBytes * uint32_t(k == 0 ? 0 : k == 1 ? 1 : 2);
  sb(kW + kRlRows, kRankingRows);
  sw(kW + kRlTable, table);
  blank_rows(cpu, kRankingRows);
  sw(kRecordRowMenu + kGenItems, kW + kRlRowItems);
  sb(kRecordRowMenu + kGenCount, kRankingRows);
  CALL_RA(tamain_8003b844, kCallRa, kRecordRowMenu);
  ret(cpu, 0);
  f.leave();
}

// The course-best screen's frame: the course list follows the pad; a
// confirm (sound 4) or back (sound 2) button returns, both sounds when both
// come together.
void tamain_8003739c(CPU* cpu) {
  charge(cpu, 24);
  GuestFrame<{.size = 24, .ra_at = 16, .s_at = 20, .s_count = 1}> f(cpu);
  CALL_RA(tamain_8003a2cc, kCallRa);
  uint32_t result = 0;
  if (input_live()) {
    CALL_RA(tamain_80040ee0, kCallRa, kRecordCourseList, pad1());
    const uint32_t pressed = lhu(pad1() + kPadPressed);
    if (pressed & kConfirmButtons) {
      CALL_RA(tamain_80035740, kCallRa, kFxConfirm);
      result = 1;
    }
    if (pressed & kBackButtons) {
      CALL_RA(tamain_80035740, kCallRa, kFxBack);
      result = 1;
    }
  }
  ret(cpu, result);
  f.leave();
}

// A titled record line: a semi-transparent rule in palette colour stack +24
// at the level a3, the title stack +20 above it in grey, and the record
// stack +16 (value, car) on it.
void tamain_80037428(CPU* cpu) {
  charge(cpu, 40);
  const uint32_t entry = cpu->a0(), level = cpu->a3();
  const int32_t x = int32_t(cpu->a1()), y = int32_t(cpu->a2());
  const uint32_t record = arg<4>(cpu), title = arg<5>(cpu), k = arg<6>(cpu);
  // above the row writer's eleven argument words: the rule's corners
  GuestFrame<{.size = 104, .ra_at = 96, .s_at = 68, .s_count = 6}> f(cpu);
  const uint32_t box = f.sp() + 60;
  CALL_RA(tamain_8006c770, kCallRa, 2);
  CALL_RA(tamain_8006f604, kCallRa, entry, corners(box, x - 122, y - 2, x + 197, y - 2),
          CALL_RA(tamain_80035360, kCallRa, k, level) | kSemiTransparent);
  CALL_RA(tamain_8006c854, kCallRa, ((level >> 1) & 0xFF) * kGrey);
  CALL_RA(tamain_8003a874, 0x800374ec, entry, uint32_t(x - 122), uint32_t(y - 18), title, 0);
  CALL_RA(tamain_80040b84, 0x80037528, entry, 0xFFFFFFFF, 1, uint32_t(x - 130), uint32_t(y), level >> 1, record,
          lw(record + kListRowValue), lhu(record + kListRowCar), 1, 1);
  f.leave();
}

// One course's column of the course-best screen: its name, then its second
// record under the best-lap title and its first under the race title. a1
// centre x, a2 y, a3 level; stack +16 the course, +20 the table, +24 the
// current course's highlight.
void tamain_80037554(CPU* cpu) {
  charge(cpu, 40);
  const uint32_t entry = cpu->a0(), level = cpu->a3();
  const int32_t x = int32_t(cpu->a1()), y = int32_t(cpu->a2());
  const int32_t c = int32_t(arg<4>(cpu));
  const uint32_t table = arg<5>(cpu), highlight = arg<6>(cpu);
  GuestFrame<{.size = 48, .ra_at = 40, .s_at = 28, .s_count = 3}> f(cpu);
  const uint32_t names = kind() == kEmKindThreeCourseBests ? kCourseBestsNames2 : kCourseBestsNames;
  CALL_RA(tamain_8006c840, kCallRa, 2);
  course_name(cpu, entry, x, y, level, c, names, highlight != 0, 0x80037658);
  const uint32_t bests = table + kCourseBestBytes * uint32_t(c);
  CALL_RA(tamain_80037428, 0x8003769c, entry, uint32_t(x), uint32_t(y + 104), level, bests + kListRowBytes,
          kBestLapTitle, 4);
  CALL_RA(tamain_80037428, 0x800376c0, entry, uint32_t(x), uint32_t(y + 176), level, bests, kBestRaceTitle, 0);
  f.leave();
}

// The course-best screen's drawing: the course list, the columns of the
// courses at its slots, the band and the backdrop.
void tamain_800376f0(CPU* cpu) {
  charge(cpu, 50);
  const uint32_t entry = cpu->a0(), b = arg<4>(cpu);
  const int32_t x = int32_t(cpu->a1()), y = int32_t(cpu->a2());
  GuestFrame<{.size = 72, .ra_at = 64, .s_at = 48, .s_count = 4}> f(cpu);
  const uint32_t slots = f.sp() + 28, box = f.sp() + 40;
  const uint32_t table = lw(kW + kRlTable);
  CALL_RA(tamain_800412b8, kCallRa, slots, entry, kRecordCourseList, uint32_t(x + 160), uint32_t(y + 56), b, 1);
  for (uint32_t k : {1u, 0u}) {
    const Slot s = slot(slots, k);
    if (k == 1 && s.course < 0) continue;
    CALL_RA(tamain_80037554, k == 1 ? 0x8003778c : 0x800377c0, entry, s.x, uint32_t(y), s.level,
            uint32_t(s.course), table, s.course == int32_t(current_course()) ? 1 : 0);
  }
  band_and_backdrop(cpu, entry, x, y, b, box);
  ret(cpu, 0);
  f.leave();
}

// The course-best screen's start: the table of 21 courses, or of three in
// kind 9, in a course list opened on the current course.
void tamain_80037840(CPU* cpu) {
  charge(cpu, 40);
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  const bool three = kind() == kEmKindThreeCourseBests;
  const uint32_t count = three ? kThreeCourses : kCourseBestsCourses;
  sw(kW + kRlTable, kCourseBests);
  if (three) sw(kW + kRlTable, kCourseBests2);
  for (uint32_t c = 0; c < count; ++c) {
    sb(kW + kRlCourseItems + kSelItemSize * c + kSelItemKind, kItemKindList);
    loop_edge(cpu, 4, 0x80037840);
  }
  open_course_list(cpu, count, kCallRa);
  ret(cpu, 0);
  f.leave();
}
