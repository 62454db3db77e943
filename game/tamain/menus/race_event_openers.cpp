// The race-event screens' loader and the ten openers the race code asks for
// them through: each names its result screen, hands the event's records on
// with the event kind and a title-bar colour, and runs the screens from the
// launcher until they pop back to it.
#include "game/common/menus/gen_menu.h"
#include "game/common/engine/handover.h"
#include "game/common/menus/menu_lib.h"
#include "game/common/menus/menu_work.h"
#include "game/tamain/menus/menu_cells.h"
#include "game/tamain/menus/race_event_work.h"

namespace {

// The loader's debug line, and the two of the 28-byte records' opener.
constexpr uint32_t kLoaderNote = 0x8008cb34;
constexpr uint32_t kNextRecordNote = 0x8008cb50, kRecordAfterNote = 0x8008cb48;

constexpr uint32_t kItemKindSpace = 8;  // every lap-list item, as its kind
constexpr uint32_t kLapRowHeight = 13, kLapRowGap = 2;
constexpr uint32_t kStartTurn = 0x0e00;

// The event kinds and title-bar colours of the openers.
struct Event {
  uint32_t kind, colour;
};
constexpr Event kLapTimes = {0, 12}, kBestLaps = {1, 13}, kTwoCars = {2, 14}, kCounted = {3, 22};
constexpr Event kTimeTable = {4, 22}, kPairRecords = {5, 23}, kBestLaps2 = {6, 24};
constexpr Event kCourseRecords = {7, 4}, kCourseRecords2 = {8, 24};

// The loader's ten arguments.
struct Load {
  uint32_t flags, rank, record_a, record_b, laps, lap_count, value;
};

// An opener: its debug line when it has one, the screen named, then the
// loader called with its arguments, the kind, the colour and the bonus
// flag as words at sp + 28 ... sp + 36.
void open(CPU* cpu, uint32_t screen, const Load& l, Event e, uint32_t bonus, uint32_t ra, uint32_t note = 0,
          uint32_t note_ra = 0) {
  GuestFrame<{.size = 48, .ra_at = 40}> f(cpu);
  if (note != 0) CALL_RA(tamain_8008b840, note_ra, note);
  sw(kTamainMenuLib.root_cell, screen);
  ret(cpu, CALL_RA(tamain_80033a84, ra, l.flags, l.rank, l.record_a, l.record_b, l.laps, l.lap_count, l.value,
                   e.kind, e.colour, bonus));
  f.leave();
}

// The ranking screen's time table: the count, the rank a1, the table a2.
void open_time_table(CPU* cpu, uint32_t ra) {
  charge(cpu, 14);
  open(cpu, kRankingScreen, {0, cpu->a1(), cpu->a2(), 0, 0, 1, cpu->a0()}, kTimeTable, 0, ra);
}

}  // namespace

// The race-event loader: the event's records, lap list and value laid into
// the work record, the lap list's menu prepared, the screens run from the
// launcher between two stops of the CD music; v0 = 0 whatever they did.
// a0 record flags, a1 rank, a2 record A, a3 record B; stack +16 the lap
// list, +20 its count, +24 the value, +28 the kind, +32 the title-bar
// colour, +36 the bonus flag.
void tamain_80033a84(CPU* cpu) {
  charge(cpu, 60);
  const uint32_t args = cpu->sp();  // the caller's stack words, read where they lie
  const uint32_t flags = cpu->a0(), rank = cpu->a1(), record_a = cpu->a2(), record_b = cpu->a3();
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  CALL_RA(tamain_8008b840, 0x80033adc, kLoaderNote);
  const uint32_t w = kRaceEventWork;
  sb(w + kEvFlags, flags);
  sh(w + kEvRank, rank);
  sw(w + kEvRecordA, record_a);
  sw(w + kEvRecordB, record_b);
  sw(w + kEvLaps, lw(args + 16));
  sw(w + kEvValue, lw(args + 24));
  sh(w + kEvLapCount, lw(args + 20));
  sb(w + kEvBonus, lw(args + 36));
  sb(w + kEvCycle, 0);
  for (int32_t i = int32_t(kEvMostLaps) - 1; i >= 0; --i) {
    sb(w + kEvItems + kGenItemSize * uint32_t(i) + kGenItemKind, kItemKindSpace);
    loop_edge(cpu, 4, 0x80033b28);
  }
  const uint32_t menu = w + kEvMenu;
  sw(menu + kGenItems, w + kEvItems);
  sb(menu + kGenRowHeight, kLapRowHeight);
  sb(menu + kGenStyle, 0);
  sb(menu + kGenRowGap, kLapRowGap);
  CALL_RA(tamain_8003a604, 0x80033b78, kTamainMenuLib.menu_work, kLauncherScreen);
  sh(w + kEvTurn, kStartTurn);
  sh(w + kEvRowsShown, 0);
  sh(w + kEvLapCountdown, 0xFFFF);
  sh(w + kEvTimeCountdown, 0xFFFF);
  sh(w + kEvThirdCountdown, 0xFFFF);
  sh(w + kEvStep, 0);
  sb(w + kEvKind, lbu(args + 28));
  const uint32_t colour = lbu(args + 32);
  sb(kNameEntryScreen + kScreenColour, colour);
  sb(kLapTimeScreen + kScreenColour, colour);
  CALL_RA(tamain_8006efbc, 0x80033bc0);
  CALL_RA(tamain_800701c4, 0x80033bc8, 1);
  CALL_RA(tamain_8003a6e8, 0x80033bd0);
  CALL_RA(tamain_800701c4, 0x80033bd8, 1);
  ret(cpu, 0);
  f.leave();
}

// Kind 6: the best lap and the eight best race times of the second course
// table.
void tamain_80033c0c(CPU* cpu) {
  charge(cpu, 14);
  open(cpu, kLapTimeScreen, {cpu->a0(), cpu->a1(), cpu->a2(), cpu->a3(), arg<4>(cpu), arg<5>(cpu), arg<6>(cpu)},
       kBestLaps2, 0, 0x80033c8c);
}

// Kind 0: the course's two time records, with the bonus flag of stack +28.
void tamain_80033cb4(CPU* cpu) {
  charge(cpu, 14);
  open(cpu, kLapTimeScreen, {cpu->a0(), cpu->a1(), cpu->a2(), cpu->a3(), arg<4>(cpu), arg<5>(cpu), arg<6>(cpu)},
       kLapTimes, arg<7>(cpu), 0x80033d38);
}

// Kind 1: the best lap and the course's eight best race times.
void tamain_80033d64(CPU* cpu) {
  charge(cpu, 14);
  open(cpu, kLapTimeScreen, {cpu->a0(), cpu->a1(), cpu->a2(), cpu->a3(), arg<4>(cpu), arg<5>(cpu), arg<6>(cpu)},
       kBestLaps, 0, 0x80033de4);
}

// Kind 7: the course's two 28-byte records, no rank.
void tamain_80033e0c(CPU* cpu) {
  charge(cpu, 14);
  open(cpu, kLapTimeScreen, {cpu->a0(), 0, cpu->a1(), cpu->a2(), cpu->a3(), arg<4>(cpu), arg<5>(cpu)},
       kCourseRecords, 0, 0x80033e84);
}

// Kind 8: as kind 7, from the second table.
void tamain_80033ea8(CPU* cpu) {
  charge(cpu, 14);
  open(cpu, kLapTimeScreen, {cpu->a0(), 0, cpu->a1(), cpu->a2(), cpu->a3(), arg<4>(cpu), arg<5>(cpu)},
       kCourseRecords2, 0, 0x80033f20);
}

// Kind 2: the winner a0 of a race between two entries, its record a1 and
// time a2; the time, kept in this call's own argument slot, is the one-lap
// list.
void tamain_80033f44(CPU* cpu) {
  charge(cpu, 14);
  const uint32_t slot = cpu->sp() + 8;
  sw(slot, cpu->a2());
  open(cpu, kTwoCarScreen, {cpu->a0(), 0, cpu->a1(), cpu->a1(), slot, 1, cpu->a2()}, kTwoCars, 0, 0x80033fac);
}

// Kind 5: two 28-byte records of the table at stack +16, the first and the
// next (a3 = 0) or the one after; the bonus flag stack +32.
void tamain_80033fc0(CPU* cpu) {
  charge(cpu, 20);
  const uint32_t flags = cpu->a0(), rank = cpu->a1(), second = cpu->a3();
  const uint32_t table = arg<4>(cpu), laps = arg<5>(cpu), count = arg<6>(cpu), value = arg<7>(cpu);
  const uint32_t bonus = arg<8>(cpu);
  const uint32_t record_b = table + (second == 0 ? kListRowBytes : 2 * kListRowBytes);
  open(cpu, kLapTimeScreen, {flags, rank, table, record_b, laps, count, value}, kPairRecords, bonus, 0x80034070,
       second == 0 ? kNextRecordNote : kRecordAfterNote, second == 0 ? 0x80034030 : 0x80034018);
}

// Kind 4: a time a0 at rank a1 of the 20-entry table a2.
void tamain_8003409c(CPU* cpu) { open_time_table(cpu, 0x80034100); }

// Kind 4 from the race code's second table: the same routine at a second
// address.
void tamain_80034118(CPU* cpu) { open_time_table(cpu, 0x8003417c); }

// Kind 3: a count a0 at rank a1 of the 20-entry table a2.
void tamain_80034194(CPU* cpu) {
  charge(cpu, 14);
  open(cpu, kRankingScreen, {0, cpu->a1(), cpu->a2(), 0, 0, 1, cpu->a0()}, kCounted, 0, 0x800341f8);
}
