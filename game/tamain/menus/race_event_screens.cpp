// The race-event result screens: their shared pieces (the music, the car's
// turn, the countdowns of sliding rows, the information lines, the result
// row and the sliding label), the lap-time result with its revealed and
// scrolled lap list, the two-car result and the ranking result. Each is a
// timeline on the work record's step counter, driven from the game's step
// tables.
#include "game/common/menus/gen_menu.h"
#include "game/common/engine/game_data_file.h"
#include "game/common/menus/menu_lib.h"
#include "game/common/menus/menu_work.h"
#include "game/common/sdk/pad/pad_input.h"
#include "game/common/engine/handover.h"
#include "game/tamain/menus/menu_names.h"
#include "game/tamain/menus/race_event_work.h"
#include "game/tamain/race_cells.h"
#include "game/tamain/tamain_data.h"
#include "runtime/log.h"
#include "runtime/services.h"

namespace {

constexpr uint32_t kW = kRaceEventWork;
constexpr uint32_t kMenu = kRaceEventWork + kEvMenu;

// The music choice's cases, by event kind.
constexpr uint32_t kMusicCases = 0x8008c878;
constexpr uint32_t kMusicNoRecord = 0x800320e8, kMusicNoRank = 0x80032100, kMusicKeep = 0x80032114;
constexpr uint32_t kMusicDefault = 18, kMusicQuiet = 16;

// The result row's texts and palettes: the highlighted row's text and
// marker colours by the four-frame cycle, the lap number's prefix and
// format.
constexpr uint32_t kRowPalettes = 0x80091990, kMarkerPalettes = 0x80091994;
constexpr uint32_t kMarkerText = 0x800bca5a, kLapPrefix = 0x800bca49, kLapFormat = 0x8008c89c;
constexpr uint32_t kLinePalette = 7;
// The information lines' calls of the text wrapper.
constexpr uint32_t kCarLineCall = 0x80032548, kCourseLineCall = 0x80032574;

// Rank titles: texts of ranks 0-2, their palettes by the cycle (four a
// rank), the unranked text and the place format.
constexpr uint32_t kRankTitles = 0x80091998, kRankPalettes = 0x80091b6c;
constexpr uint32_t kNoRankTitle = 0x800bce38, kPlaceFormat = 0x800bce51;
constexpr int32_t kNamedRanks = 3;
constexpr uint32_t kNoRankPalette = 5, kLabelPalette = 3;

// Labels and titles.
constexpr uint32_t kHeading = 0x800bce17, kTimeCaption = 0x800bca2b, kLapsCaption = 0x800bca38;
constexpr uint32_t kTitleNoRecord = 0x800bc9f3, kTitleRecord = 0x800bc9fd;
constexpr uint32_t kTitleFirstWins = 0x800bca6a, kTitleSecondWins = 0x800bca82, kTitleNoWinner = 0x800bca9a;
constexpr uint32_t kRankTimeCaption = 0x800bce10, kRankCountCaption = 0x800bce22;
constexpr uint32_t kRankingLine2 = 0x80092218, kCountFormat = 0x800bce56;

// The step tables of the lap-time and ranking inputs, and their cases.
constexpr uint32_t kLapSteps = 0x8008c8a0, kRankSteps = 0x8008c9e0;
constexpr int32_t kFirstTableStep = 54, kLapLastStep = 127, kRankLastStep = 103;
constexpr uint32_t kLapA = 0x800325fc, kLapB = 0x80032638, kLapC = 0x800326a8, kLapD = 0x800326c0;
constexpr uint32_t kLapE = 0x800326d8, kLapF = 0x8003280c, kLapG = 0x8003282c, kLapH = 0x80032834;
constexpr uint32_t kRankA = 0x80033230, kRankB = 0x8003325c, kRankC = 0x80033274, kRankD = 0x800332bc;
constexpr uint32_t kRankE = 0x800332c4;
constexpr int32_t kRevealRestart = 114, kRevealEnd = 126, kAllShown = 127, kShortLayoutStep = 78;
constexpr int32_t kPairCaptionStep = 100, kPairRowStep = 112, kPairWaitStep = 118;

// The init's debug lines.
constexpr uint32_t kFlagsNote = 0x8008c9c8, kLapsNote = 0x8008c9d4;

constexpr int32_t kSlideFrames = 6, kSlidePixels = 24, kFullTurn = 4096, kTurnStep = 10;
constexpr uint32_t kFxTick = 1, kFxPage = 0, kFxConfirm = 4;
constexpr uint32_t kButtonsNotDirections = 0xff0f, kPageUp = 0x400, kPageDown = 0x800;
constexpr int32_t kPageRows = 10, kPageFrom = 4;
constexpr uint32_t kNotDrawn = 0xFFFFFF00;  // -256
constexpr uint32_t kGrey = 0x010101;
constexpr uint32_t kCountShownPast = 9999, kMostCount = 10000;

// The 3D car view's projection distance, view flags and palette offset.
constexpr uint32_t kViewDistance = 630, kViewFlags = 3, kViewPalette = 2;

uint32_t menu_work() { return lw(kTamainMenuLib.menu_cell); }
int32_t step() { return int16_t(lhu(kW + kEvStep)); }
void set_step(int32_t s) { sh(kW + kEvStep, uint32_t(s)); }
int32_t kind() { return int8_t(lbu(kW + kEvKind)); }
bool short_layout() { return kind() == kEvKindShort7 || kind() == kEvKindShort8; }

// A brightness slid k frames of six from its place: from 0 up to half the level.
int32_t slid_level(int32_t level, int32_t k) {
  return (level - int32_t(uint32_t(level) * uint32_t(k)) / kSlideFrames) >> 1;
}

// The car's turn by one step and the menu music kept, as every input starts.
void turn_and_music(CPU* cpu) {
  uint32_t t = lhu(kW + kEvTurn) + kTurnStep;
  if (int16_t(t) >= kFullTurn) t -= kFullTurn;
  sh(kW + kEvTurn, t);
  CALL(tamain_8003a2cc);
}

uint32_t car_line(CPU* cpu, int32_t car) { return listed_car_name(cpu, car, "race event"); }
uint32_t course_line(CPU* cpu, uint32_t course) { return listed_course_name(cpu, course, "race event"); }

// The rank title of rank r and its palette index; a place from 4 on is
// formatted into `buffer`.
struct Title {
  uint32_t text, palette;
};
Title rank_title(CPU* cpu, int32_t r, uint32_t buffer) {
  if (r < 0) return {kNoRankTitle, kNoRankPalette};
  if (r >= kNamedRanks) {
    CALL_RA(tamain_8007bf4c, kCallRa, buffer, kPlaceFormat, uint32_t(r + 1));
    return {buffer, kLabelPalette};
  }
  const uint32_t c = lbu(kW + kEvCycle);
  return {lw(kRankTitles + 4 * uint32_t(r)), uint32_t(int32_t(lb(kRankPalettes + 4 * uint32_t(r) + c)))};
}

// The information lines in font size 1, then font size 2 and the grey of
// half the level, as the result screens begin their drawing.
void lines_and_grey(CPU* cpu, uint32_t entry, int32_t x, int32_t y, uint32_t level) {
  CALL_RA(tamain_8006c770, kCallRa, 1);
  CALL_RA(tamain_8006c840, kCallRa, 0);
  CALL_RA(tamain_800324e8, kCallRa, entry, uint32_t(x + 160), uint32_t(y + 48), level);
  CALL_RA(tamain_8006c770, kCallRa, 2);
  CALL_RA(tamain_8006c854, kCallRa, ((level >> 1) & 0xFF) * kGrey);
}

// A result screen's wait answered: any button but the directions newly
// pressed.
bool answered() { return (lhu(menu_work() + kMenuPad1 + kPadPressed) & kButtonsNotDirections) != 0; }

}  // namespace

// The event's menu music: 18, or 16 by the kind's case of the game's table
// when no record was beaten or no rank reached.
void tamain_800320b0(CPU* cpu) {
  charge(cpu, 16);
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  const uint32_t k = cpu->a0();
  uint32_t music = kMusicDefault;
  if (k < uint32_t(kEvKinds)) {
    const uint32_t target = lw(kMusicCases + 4 * k);
    switch (target) {
      case kMusicNoRecord:
        if (lbu(kW + kEvFlags) == 0) music = kMusicQuiet;
        break;
      case kMusicNoRank:
        if (int16_t(lhu(kW + kEvRank)) < 0) music = kMusicQuiet;
        break;
      case kMusicKeep: break;
      default:
        f.leave();
        rt_jump(cpu, target);
        return;
    }
  }
  CALL_RA(tamain_8003a244, kCallRa, music);
  f.leave();
}

// the car's turn angle one step on, below a full turn
void tamain_8003212c(CPU* cpu) {
  charge(cpu, 8);
  uint32_t t = lhu(kW + kEvTurn) + kTurnStep;
  if (int16_t(t) >= kFullTurn) t -= kFullTurn;
  sh(kW + kEvTurn, t);
}

// A result row into entry a0 at (a1, a2): the text a3 slid stack +0x14
// frames of six from the right at the level stack +0x10, with the marker
// and cycling colours when stack +0x18 highlights it, a lap number stack
// +0x1c (negative: none) before it, as big text when stack +0x20 is set.
void tamain_80032168(CPU* cpu) {
  charge(cpu, 40);
  const uint32_t entry = cpu->a0(), text = cpu->a3();
  const int32_t y = int32_t(cpu->a2());
  const int32_t level = int32_t(arg<4>(cpu)), k = int32_t(arg<5>(cpu));
  const uint32_t highlight = arg<6>(cpu), big = arg<8>(cpu);
  const int32_t number = int32_t(arg<7>(cpu));
  GuestFrame<{.size = 64, .ra_at = 56}> f(cpu);
  const uint32_t digits = f.sp() + 24, one = f.sp() + 40;
  const int32_t b = slid_level(level, k);
  const int32_t x = int32_t(cpu->a1()) + kSlidePixels * k;
  uint32_t colour = (uint32_t(b) & 0xFF) * kGrey;
  if (highlight != 0) {
    const uint32_t c = lbu(kW + kEvCycle);
    colour = CALL_RA(tamain_80035360, kCallRa, uint32_t(int32_t(lb(kMarkerPalettes + c))), uint32_t(b));
    CALL_RA(tamain_8006c854, kCallRa, colour);
    CALL_RA(tamain_8003a874, 0x80032234, entry, uint32_t(x + 92), uint32_t(y), kMarkerText, 0);
    colour = CALL_RA(tamain_80035360, kCallRa, uint32_t(int32_t(lb(kRowPalettes + c))), uint32_t(b));
  }
  CALL_RA(tamain_8006c854, kCallRa, colour);
  if (big == 0)
    CALL_RA(tamain_8003ac2c, kCallRa, entry, uint32_t(x + 8), uint32_t(y), text);
  else
    CALL_RA(tamain_8003a874, 0x80032284, entry, uint32_t(x + 8), uint32_t(y), text, 0);
  if (number >= 0) {
    CALL_RA(tamain_8003a874, 0x800322c0, entry, uint32_t(x - 63), uint32_t(y), kLapPrefix, 0);
    const int32_t w = int32_t(CALL_RA(tamain_8003a8bc, kCallRa, 2, kLapPrefix, 0));
    CALL_RA(tamain_8007bf4c, kCallRa, digits, kLapFormat, uint32_t(number));
    sb(one + 1, 0);
    int32_t at = x + w - 60;
    for (uint32_t i = 0; i < kEvTextBytes; ++i) {
      const uint32_t c = lbu(digits + i);
      if (c == 0) break;
      sb(one, c);
      CALL_RA(tamain_8003a874, 0x80032328, entry, uint32_t(at), uint32_t(y), one, 0);
      at += 8;
      loop_edge(cpu, 12, 0x800322e0);
    }
  }
  f.leave();
}

// A sliding label into entry a0 at (a1, a2): the text a3 in big text, in
// from 144 pixels right over six frames (stack +0x14 frames since it
// appeared), brightening to half the level stack +0x10 in the palette
// colour stack +0x18.
void tamain_80032368(CPU* cpu) {
  charge(cpu, 24);
  const uint32_t entry = cpu->a0(), text = cpu->a3();
  const int32_t x = int32_t(cpu->a1()), y = int32_t(cpu->a2());
  const int32_t level = int32_t(arg<4>(cpu)), steps = int32_t(arg<5>(cpu));
  const uint32_t palette = arg<6>(cpu);
  GuestFrame<{.size = 32, .ra_at = 24}> f(cpu);
  const int32_t k = kSlideFrames - (steps < kSlideFrames ? steps : kSlideFrames);
  const uint32_t colour = CALL_RA(tamain_80035360, kCallRa, palette, uint32_t(slid_level(level, k)));
  CALL_RA(tamain_8006c854, kCallRa, colour);
  CALL_RA(tamain_8003a874, 0x8003240c, entry, uint32_t(x + kSlidePixels * k), uint32_t(y), text, 0);
  f.leave();
}

// the frame's countdowns of the sliding rows, and the four-frame cycle
void tamain_80032428(CPU* cpu) {
  charge(cpu, 16);
  const int32_t lap = int16_t(lhu(kW + kEvLapCountdown)), time = int16_t(lhu(kW + kEvTimeCountdown));
  if (lap > 0) sh(kW + kEvLapCountdown, uint32_t(lap - 1));
  if (time > 0) sh(kW + kEvTimeCountdown, uint32_t(time - 1));
  sb(kW + kEvCycle, (lbu(kW + kEvCycle) + 1) & 3);
}

// Where the generic menu drew item a1 by its row layout a0: v0 = the row's
// y, its halved brightness stored at a2; -256 when the item was not drawn.
void tamain_8003248c(CPU* cpu) {
  charge(cpu, 6);
  const uint32_t layout = cpu->a0(), item = cpu->a1(), out = cpu->a2();
  for (uint32_t k = 0;; ++k) {
    const int32_t drawn = int8_t(lbu(layout + kRowsIndex + k));
    if (drawn < 0) break;
    if (uint32_t(drawn) == item) {
      sw(out, lbu(layout + kRowsGrey + k));
      ret(cpu, uint32_t(int32_t(int16_t(lhu(layout + kRowsY + 2 * k)))));
      return;
    }
    loop_edge(cpu, 6, 0x8003248c);
  }
  ret(cpu, kNotDrawn);
}

// The two information lines centred on a1 from y a2 into entry a0: the car
// name, the course name 8 pixels lower, in the line palette at half the
// level a3.
void tamain_800324e8(CPU* cpu) {
  charge(cpu, 20);
  const uint32_t entry = cpu->a0();
  const int32_t x = int32_t(cpu->a1()), y = int32_t(cpu->a2());
  GuestFrame<{.size = 32, .ra_at = 24}> f(cpu);
  CALL_RA(tamain_8006c854, kCallRa, CALL_RA(tamain_80035360, kCallRa, kLinePalette, uint32_t(int32_t(cpu->a3()) >> 1)));
  // Each line from its own call site, which the HD result page tells the
  // car's name from the course's by.
  const uint32_t car = lw(kW + kEvLine1), course = lw(kW + kEvLine2);
  if (car != 0) {  // 0: a name the game data does not list
    const int32_t w = int32_t(CALL_RA(tamain_8006c8e0, kCallRa, 1, car));
    CALL_RA(tamain_8006c9f0, kCarLineCall, entry, uint32_t(x - (w >> 1)), uint32_t(y), car);
  }
  if (course != 0) {
    const int32_t w = int32_t(CALL_RA(tamain_8006c8e0, kCallRa, 1, course));
    CALL_RA(tamain_8006c9f0, kCourseLineCall, entry, uint32_t(x - (w >> 1)), uint32_t(y + 8), course);
  }
  f.leave();
}

// The lap-time result's frame: the car turned, the step's case of the
// game's table (rows revealed, rows slid in, the wait with the list paged
// or moved), the next screen pushed on a button once all is shown.
void tamain_8003258c(CPU* cpu) {
  charge(cpu, 30);
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  turn_and_music(cpu);
  const uint32_t mw = menu_work();
  uint32_t result = 0;
  int32_t s = step();
  const uint32_t target =
      s >= kFirstTableStep && s <= kLapLastStep ? lw(kLapSteps + 4 * uint32_t(s - kFirstTableStep)) : kLapH;
  switch (target) {
    case kLapA: {
      const int32_t rows = int16_t(lhu(kW + kEvRowsShown));
      if (rows < int16_t(lhu(kW + kEvLapCount))) {
        s = kRevealRestart;
        CALL_RA(tamain_8003b8b4, kCallRa, kMenu, uint32_t(rows - 1));
      } else {
        s = kAllShown;
      }
      break;
    }
    case kLapB: {
      CALL_RA(tamain_80035740, kCallRa, kFxTick);
      sh(kW + kEvLapCountdown, uint32_t(kSlideFrames));
      const int32_t rows = int16_t(lhu(kW + kEvRowsShown)) + 1;
      sh(kW + kEvRowsShown, uint32_t(rows));
      const int32_t advance = rows <= 2 ? 1 : ((rows - 2) >> 1) + 1;
      s = s + advance >= kRevealEnd ? kRevealEnd : s + advance;
      break;
    }
    case kLapC:
      CALL_RA(tamain_80035740, kCallRa, kFxTick);
      sh(kW + kEvTimeCountdown, uint32_t(kSlideFrames));
      ++s;
      break;
    case kLapD:
      CALL_RA(tamain_80035740, kCallRa, kFxTick);
      sh(kW + kEvThirdCountdown, uint32_t(kSlideFrames));
      ++s;
      break;
    case kLapE: {
      const uint32_t menu = kMenu;
      if (int16_t(lhu(kW + kEvLapCount)) >= kPageFrom) {
        const uint32_t bits = lhu(mw + kMenuPad1 + kPadPressed) | lhu(mw + kMenuPad1 + kPadRepeat);
        const int32_t cursor = int8_t(lbu(menu + kGenCursor));
        if (bits & kPageUp) {
          CALL_RA(tamain_80035740, kCallRa, kFxPage);
          CALL_RA(tamain_8003b8b4, kCallRa, menu, uint32_t(cursor - kPageRows));
        } else if (bits & kPageDown) {
          CALL_RA(tamain_80035740, kCallRa, kFxPage);
          CALL_RA(tamain_8003b8b4, kCallRa, menu, uint32_t(cursor + kPageRows));
        } else {
          CALL_RA(tamain_8003b91c, kCallRa, menu, mw + kMenuPad1);
        }
      }
      CALL_RA(tamain_8003b854, kCallRa, menu);
      if (answered()) {
        CALL_RA(tamain_80035740, kCallRa, kFxConfirm);
        const uint32_t flags = lbu(kW + kEvFlags);
        const int32_t k = kind();
        bool entry = flags != 0;
        if (k == kEvKindPair) entry = false;
        if (k == 1 || k == 6) entry = entry || int16_t(lhu(kW + kEvRank)) >= 0;
        CALL_RA(tamain_800352a4, kCallRa, entry ? kNameEntryScreen : kFollowOnScreen);
        result = 3;
      }
      break;
    }
    case kLapF:
    case kLapG:
    case kLapH:
      if (target == kLapF && short_layout()) s = kShortLayoutStep;
      if (target != kLapH) CALL_RA(tamain_80035740, kCallRa, kFxTick);
      CALL_RA(tamain_8003b8e4, 0x8003283c, kMenu);
      ++s;
      break;
    default:
      f.leave();
      rt_jump(cpu, target);
      return;
  }
  set_step(s);
  CALL(tamain_80032428);
  ret(cpu, result);
  f.leave();
}

// The lap-time result's drawing into entry a0 at (a1, a2) at the level
// stack +0x10: the lap list's menu (off screen until all is shown; its row
// layout places the lap rows), the information lines, the labels as the
// steps pass them, the race-time row, the revealed lap rows, the rank title
// and race entry 0's car turning. a3, the drawing buffer's y, goes on to
// the menu.
void tamain_80032874(CPU* cpu) {
  charge(cpu, 80);
  const uint32_t entry = cpu->a0(), buffer_y = cpu->a3();
  const int32_t x = int32_t(cpu->a1()), y = int32_t(cpu->a2());
  const uint32_t level = arg<4>(cpu);
  GuestFrame<{.size = 256, .ra_at = 248}> f(cpu);
  const uint32_t grey_at = f.sp() + 40, place = f.sp() + 44, layout = f.sp() + 64;
  const int32_t dy1 = short_layout() ? 16 : 0, dy2 = short_layout() ? 24 : 0;
  const int32_t s = step();
  const Title title = rank_title(cpu, int16_t(lhu(kW + kEvRank)), place);
  const uint32_t flags = lbu(kW + kEvFlags);
  const bool b1 = (flags & 1) != 0, b2 = (flags & 2) != 0;
  const int32_t time_x = x + (b2 ? 100 : 148), lap_x = x + (b1 ? 100 : 148);
  const int32_t menu_x = s != kAllShown ? x - 256 : x + (b1 ? 164 : 176);
  CALL_RA(tamain_8003b9f8, 0x800329f4, entry, kMenu, uint32_t(menu_x), uint32_t(y - dy1 + 168), buffer_y, level, 1,
          layout);
  lines_and_grey(cpu, entry, x, y, level);
  if (!short_layout() && s >= kFirstTableStep)
    CALL_RA(tamain_80032368, kCallRa, entry, uint32_t(x + 32), uint32_t(y + 72), kHeading, level, uint32_t(s - 54), kLabelPalette);
  CALL_RA(tamain_8006c854, kCallRa, ((level >> 1) & 0xFF) * kGrey);
  if (s >= 78)
    CALL_RA(tamain_80032368, kCallRa, entry, uint32_t(x + 32), uint32_t(y - dy2 + 114), kTimeCaption, level, uint32_t(s - 78),
         kLabelPalette);
  if (s >= 102)
    CALL_RA(tamain_80032368, kCallRa, entry, uint32_t(x + 32), uint32_t(y - dy1 + 152), kLapsCaption, level, uint32_t(s - 102),
         kLabelPalette);
  const int32_t time_slide = int16_t(lhu(kW + kEvTimeCountdown));
  if (time_slide >= 0)
    CALL_RA(tamain_80032168, kCallRa, entry, uint32_t(time_x), uint32_t(y - dy2 + 130), kW + kEvValueText, level,
         uint32_t(time_slide), b2 ? 1u : 0u, 0xFFFFFFFFu, 0);
  const int32_t rows = int16_t(lhu(kW + kEvRowsShown));
  for (int32_t i = 0; i < rows; ++i) {
    int32_t yy = int32_t(CALL_RA(tamain_8003248c, kCallRa, layout, uint32_t(i), grey_at));
    int32_t k = 0;
    if (i == rows - 1) {
      k = int16_t(lhu(kW + kEvLapCountdown));
      if (k != 0) yy += int16_t(lhu(layout + kRowsShift));
    }
    if (uint32_t(yy) != kNotDrawn)
      CALL_RA(tamain_80032168, kCallRa, entry, uint32_t(lap_x), uint32_t(yy), kW + kEvLapTexts + kEvTextBytes * uint32_t(i),
           2 * lw(grey_at), uint32_t(k), lbu(kW + kEvHighlights + uint32_t(i)), uint32_t(i + 1), 0);
    loop_edge(cpu, 20, 0x80032b24);
  }
  if (!short_layout()) {
    CALL_RA(tamain_8006c770, kCallRa, 3);
    if (s >= 66) {
      const int32_t w = int32_t(CALL_RA(tamain_8006c8e0, kCallRa, 3, title.text));
      CALL_RA(tamain_80032368, kCallRa, entry, uint32_t(x + 160 - (w >> 1)), uint32_t(y + 88), title.text, level,
           uint32_t(s - 66), title.palette);
    }
  }
  CALL_RA(tamain_8003c254, kCallRa, entry + 8, uint32_t(x + 160), uint32_t(y + 136), uint32_t(int32_t(int16_t(lhu(kW + kEvTurn)))),
       kViewDistance, 0, kViewFlags, kViewPalette);
  ret(cpu, 0);
  f.leave();
}

// The lap-time result's start: the title by the record flags, the car and
// course names, each lap's time text and highlight (a lap equal to the
// beaten best lap), the race time's text, the lap list's menu, the music.
// The work record holds texts and highlights for 100 laps: a longer list is
// logged and cut there.
void tamain_80032ce4(CPU* cpu) {
  charge(cpu, 40);
  GuestFrame<{.size = 32, .ra_at = 24}> f(cpu);
  const uint32_t flags = lbu(kW + kEvFlags);
  const int32_t k = kind();
  uint32_t best = 0;
  if (flags & 1) {
    const bool long_record = k == kEvKindPair || k == kEvKindShort7 || k == kEvKindShort8;
    best = lw(lw(kW + kEvRecordA) + (long_record ? kListRowValue : kTimeRecordTime));
  }
  sw(kLapTimeScreen + kScreenTitle, flags != 0 ? kTitleRecord : kTitleNoRecord);
  sw(kW + kEvLine1, car_line(cpu, int16_t(lhu(kPlayerModels))));
  sw(kW + kEvLine2, course_line(cpu, lbu(kRaceCourse)));
  int32_t count = int16_t(lhu(kW + kEvLapCount));
  if (count > int32_t(kEvMostLaps)) {
    rt_log(0, "lap times: %d laps handed over, %u shown", count, kEvMostLaps);
    count = int32_t(kEvMostLaps);
    sh(kW + kEvLapCount, uint32_t(count));
  }
  for (int32_t i = 0; i < count; ++i) {
    const uint32_t lap = lw(lw(kW + kEvLaps) + 4 * uint32_t(i));
    CALL_RA(tamain_8006ca30, kCallRa, kW + kEvLapTexts + kEvTextBytes * uint32_t(i), lap);
    sb(kW + kEvHighlights + uint32_t(i), (flags & 1) != 0 && lap == best ? 1 : 0);
    loop_edge(cpu, 16, 0x80032dc0);
  }
  CALL_RA(tamain_8006ca30, kCallRa, kW + kEvValueText, lw(kW + kEvValue));
  sb(kMenu + kGenCount, uint32_t(count));
  sb(kMenu + kGenRows, uint32_t(count < 3 ? count : 3));
  CALL_RA(tamain_8003b844, kCallRa, kMenu);
  CALL_RA(tamain_8008b840, kCallRa, kFlagsNote, lbu(kW + kEvFlags));
  CALL_RA(tamain_8008b840, kCallRa, kLapsNote, uint32_t(int32_t(int16_t(lhu(kW + kEvLapCount)))));
  CALL_RA(tamain_800320b0, kCallRa, uint32_t(kind()));
  ret(cpu, 0);
  f.leave();
}

// The two-car result's frame: the caption's tick at 100, the time row at
// 112, from 118 the wait for a button that ends the event.
void tamain_80032eac(CPU* cpu) {
  charge(cpu, 24);
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  turn_and_music(cpu);
  uint32_t result = 0;
  const int32_t s = step();
  if (s == kPairRowStep) {
    CALL_RA(tamain_80035740, kCallRa, kFxTick);
    sh(kW + kEvTimeCountdown, uint32_t(kSlideFrames));
    set_step(s + 1);
  } else if (s == kPairCaptionStep) {
    CALL_RA(tamain_80035740, kCallRa, kFxTick);
    set_step(s + 1);
  } else if (s == kPairWaitStep) {
    CALL_RA(tamain_8003b854, kCallRa, kMenu);
    if (answered()) {
      CALL_RA(tamain_80035740, kCallRa, kFxConfirm);
      CALL_RA(tamain_800352a4, kCallRa, kFollowOnScreen);
      result = 3;
    }
  } else {
    set_step(s + 1);
  }
  CALL(tamain_80032428);
  ret(cpu, result);
  f.leave();
}

// The two-car result's drawing into entry a0 at (a1, a2), level stack
// +0x10: the lines, the caption, the winning time and the winner's car.
void tamain_80032fc0(CPU* cpu) {
  charge(cpu, 40);
  const uint32_t entry = cpu->a0();
  const int32_t x = int32_t(cpu->a1()), y = int32_t(cpu->a2());
  const uint32_t level = arg<4>(cpu);
  GuestFrame<{.size = 48, .ra_at = 40}> f(cpu);
  lines_and_grey(cpu, entry, x, y, level);
  const int32_t s = step();
  if (s >= kPairCaptionStep)
    CALL_RA(tamain_80032368, kCallRa, entry, uint32_t(x + 32), uint32_t(y + 80), kTimeCaption, level,
         uint32_t(s - kPairCaptionStep), kLabelPalette);
  const int32_t slide = int16_t(lhu(kW + kEvTimeCountdown));
  if (slide >= 0)
    CALL_RA(tamain_80032168, kCallRa, entry, uint32_t(x + 148), uint32_t(y + 96), kW + kEvValueText, level, uint32_t(slide), 0,
         0xFFFFFFFFu, 0);
  CALL_RA(tamain_8003c254, kCallRa, entry + 8, uint32_t(x + 160), uint32_t(y + 136), uint32_t(int32_t(int16_t(lhu(kW + kEvTurn)))),
       kViewDistance, lbu(kW + kEvFlags), kViewFlags, kViewPalette);
  ret(cpu, 0);
  f.leave();
}

// The two-car result's start: the title by the winner, the time's text,
// the winner's car name and the course name, the music.
void tamain_8003311c(CPU* cpu) {
  charge(cpu, 30);
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  const uint32_t title_word = kTwoCarScreen + kScreenTitle;
  sw(title_word, kTitleNoWinner);
  const uint32_t winner = lbu(kW + kEvFlags);
  if (winner == 0) sw(title_word, kTitleFirstWins);
  if (winner == 1) sw(title_word, kTitleSecondWins);
  CALL_RA(tamain_8006ca30, kCallRa, kW + kEvValueText, lw(kW + kEvValue));
  sw(kW + kEvLine1, car_line(cpu, int16_t(lhu(lw(kW + kEvRecordB) + kTimeRecordCar))));
  sw(kW + kEvLine2, course_line(cpu, lbu(kRaceCourse)));
  CALL_RA(tamain_800320b0, kCallRa, 2);
  ret(cpu, 0);
  f.leave();
}

// The ranking result's frame: the step's case of the game's table, the
// wait for a button leading to the name entry when the value was ranked.
void tamain_800331c4(CPU* cpu) {
  charge(cpu, 24);
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  turn_and_music(cpu);
  uint32_t result = 0;
  int32_t s = step();
  const uint32_t target =
      s >= kFirstTableStep && s <= kRankLastStep ? lw(kRankSteps + 4 * uint32_t(s - kFirstTableStep)) : kRankE;
  switch (target) {
    case kRankA:
      CALL_RA(tamain_80035740, kCallRa, kFxTick);
      sh(kW + kEvLapCountdown, uint32_t(kSlideFrames));
      sh(kW + kEvRowsShown, lhu(kW + kEvRowsShown) + 1);
      ++s;
      break;
    case kRankB:
      CALL_RA(tamain_80035740, kCallRa, kFxTick);
      sh(kW + kEvTimeCountdown, uint32_t(kSlideFrames));
      ++s;
      break;
    case kRankC:
      if (answered()) {
        CALL_RA(tamain_80035740, kCallRa, kFxConfirm);
        CALL_RA(tamain_800352a4, kCallRa, int16_t(lhu(kW + kEvRank)) >= 0 ? kNameEntryScreen : kFollowOnScreen);
        result = 3;
      }
      break;
    case kRankD:
      CALL_RA(tamain_80035740, kCallRa, kFxTick);
      ++s;
      break;
    case kRankE: ++s; break;
    default:
      f.leave();
      rt_jump(cpu, target);
      return;
  }
  set_step(s);
  CALL(tamain_80032428);
  ret(cpu, result);
  f.leave();
}

// The ranking result's drawing into entry a0 at (a1, a2), level stack
// +0x10: the lines, the caption and label, the value row (highlighted when
// ranked), the rank title and race entry 0's car.
void tamain_800332f8(CPU* cpu) {
  charge(cpu, 60);
  const uint32_t entry = cpu->a0();
  const int32_t x = int32_t(cpu->a1()), y = int32_t(cpu->a2());
  const uint32_t level = arg<4>(cpu);
  GuestFrame<{.size = 72, .ra_at = 64}> f(cpu);
  const uint32_t place = f.sp() + 40;
  const bool ranked = int16_t(lhu(kW + kEvRank)) >= 0;
  const bool counted = kind() == kEvKindRanked;
  const uint32_t caption = counted ? kRankCountCaption : kRankTimeCaption;
  const int32_t value_x = x + (ranked ? 100 : 124);
  const Title title = rank_title(cpu, int16_t(lhu(kW + kEvRank)), place);
  lines_and_grey(cpu, entry, x, y, level);
  const int32_t s = step();
  if (s >= kFirstTableStep)
    CALL_RA(tamain_80032368, kCallRa, entry, uint32_t(x + 40), uint32_t(y + 80), caption, level, uint32_t(s - 54), kLabelPalette);
  if (s >= 78)
    CALL_RA(tamain_80032368, kCallRa, entry, uint32_t(x + 40), uint32_t(y + 128), kHeading, level, uint32_t(s - 78), kLabelPalette);
  const int32_t slide = int16_t(lhu(kW + kEvTimeCountdown));
  if (slide >= 0)
    CALL_RA(tamain_80032168, kCallRa, entry, uint32_t(value_x), uint32_t(y + 96), kW + kEvValueText, level, uint32_t(slide),
         ranked ? 1u : 0u, 0xFFFFFFFFu, counted ? 1u : 0u);
  CALL_RA(tamain_8006c770, kCallRa, 3);
  if (s >= 90) {
    const int32_t w = int32_t(CALL_RA(tamain_8006c8e0, kCallRa, 3, title.text));
    CALL_RA(tamain_80032368, kCallRa, entry, uint32_t(x + 160 - (w >> 1)), uint32_t(y + 144), title.text, level, uint32_t(s - 90),
         title.palette);
  }
  CALL_RA(tamain_8003c254, kCallRa, entry + 8, uint32_t(x + 160), uint32_t(y + 136), uint32_t(int32_t(int16_t(lhu(kW + kEvTurn)))),
       kViewDistance, 0, kViewFlags, kViewPalette);
  ret(cpu, 0);
  f.leave();
}

// The ranking result's start: the title by the rank, the car name and the
// fixed second line, the value's text (a count shown as at most 9999,
// stored back so), the music.
void tamain_800335b4(CPU* cpu) {
  charge(cpu, 30);
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  const uint32_t title_word = kRankingScreen + kScreenTitle;
  sw(title_word, kTitleNoRecord);
  if (int16_t(lhu(kW + kEvRank)) >= 0) sw(title_word, kTitleRecord);
  sw(kW + kEvLine1, car_line(cpu, int16_t(lhu(kPlayerModels))));
  sw(kW + kEvLine2, kRankingLine2);
  if (kind() == kEvKindRanked) {
    if (lw(kW + kEvValue) > kMostCount) sw(kW + kEvValue, kCountShownPast);
    CALL_RA(tamain_8007bf4c, kCallRa, kW + kEvValueText, kCountFormat, lw(kW + kEvValue));
  } else {
    CALL_RA(tamain_8006ca30, kCallRa, kW + kEvValueText, lw(kW + kEvValue));
  }
  CALL_RA(tamain_800320b0, kCallRa, uint32_t(kind()));
  ret(cpu, 0);
  f.leave();
}
