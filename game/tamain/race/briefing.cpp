// The licence briefing over the live course picture before a licence test:
// the test's title, the briefing text laid out and justified from the
// game's text block and scrolled line by line, the two gearbox buttons
// (automatic, manual) and the confirm that starts the drive; after the
// drive the result panel until a button is pressed. The HD career screens
// tell the drawn texts apart by the return addresses of their string calls.
#include "game/hooks/licence.h"
#include "game/common/sdk/sys/display_state.h"
#include "game/common/cars/race_entry.h"
#include "game/tamain/car_record.h"
#include "game/tamain/course/course_data.h"
#include "game/tamain/race/brief_text.h"
#include "game/tamain/race/control_record.h"
#include "game/tamain/race_cells.h"
#include "runtime/guest.h"
#include "runtime/hooks.h"

namespace {

// The licence tests (their record table, the drive's outcome and measured
// time) as the licence judging keeps them.
constexpr uint32_t kLicenceTestTable = 0x8008fb1c;  // word a class: its tests' records
constexpr uint32_t kLicenceTestSize = 24;
constexpr uint32_t kTestKind = 0;          // int32
constexpr uint32_t kTestBriefText = 16;    // int32 the text before the drive
constexpr uint32_t kTestSecondText = 20;   // int32 the second text
constexpr uint32_t kLicenceOutcome = 0x8008f8d7;  // signed byte: 1 cleared
constexpr uint32_t kMeasuredTime = 0x800bf55c;    // ms
constexpr uint32_t kKindStopZone = 1, kKindLaps = 3, kKindOval = 4;
constexpr uint32_t kLapsTime = 150, kOvalLaps = 5;
constexpr uint32_t kCleared = 1;

constexpr uint32_t kLicenceKind = 4;   // race kind of a licence test
constexpr uint32_t kReplaying = 1;
constexpr uint32_t kCamera = 0x800b6440;  // the first view's CameraRecord
constexpr uint32_t kViewDrive = 2, kViewBriefing = 3;
constexpr uint32_t kDisplayBuffer = 0x800bfea0 + kDisplayWorkIndex;  // non-zero: the lower buffer
constexpr uint32_t kPlainTexts = 3;    // the entry mode whose texts start flush left

// Strings other parts write, and the fixed screen data.
constexpr uint32_t kTestTitle = 0x800bc310;
constexpr uint32_t kRightLine = 0x800bd95f;
constexpr uint32_t kButtonLabel1 = 0x800bd85b, kButtonLabel2 = 0x800bd989;
constexpr uint32_t kDarkPanel = 0x8008fb34;
constexpr uint32_t kFrameRect = 0x8008fb48, kFrameRect2 = 0x8008fb50, kFrameRect3 = 0x8008fb58;
constexpr uint32_t kFrameLine = 0x8008fb60;
constexpr uint32_t kButton1 = 0x8008fb68, kButton2 = 0x8008fb70;
constexpr uint32_t kButton1Left = 64, kButton2Left = 160, kButtonWidth = 96, kButtonY = 213;
// Result texts: int16 x, then the text's address at +4.
constexpr uint32_t kTopLabel = 0x800911fc, kBottomLabel = 0x80091204;
constexpr uint32_t kClearedText = 0x800912d4, kFailedText = 0x800912dc;
constexpr uint32_t kResultX = 0, kResultText = 4;

constexpr uint32_t kGrey = 0x808080, kOutlineGrey = 0x404040, kFrameBlue = 0x0000FF, kFrameFill = 0xAA162C;
constexpr uint32_t kSemiTransparent = 0x02000000, kPanelMode = 0x200, kGlyphsSemi = 2;
constexpr uint32_t kBlinkStep = 0x2020;

// The text window and its lines.
constexpr int32_t kLineWidth = 288, kTextLeft = 16, kWordGap = 4, kFirstIndent = 8;
constexpr int32_t kLinePitch = 12, kTitleSpace = 24, kWindowTop = 64;
constexpr int32_t kWindowLines = 11;
constexpr int32_t kScrollStep = 3, kScrollEdge = 11;
constexpr uint32_t kLowerBuffer = 240;
constexpr uint32_t kFullArea = 0x3BD3F;    // (319, 239)
constexpr uint32_t kWindowTopLeft = 0x10008, kWindowBottomRight = 0x30D37;  // (8, 64), (311, 195)
constexpr uint32_t kAnyButton = 0xff0f;    // every button but the directions
constexpr uint32_t kOneHour = 3600000;

constexpr uint32_t kSoundMove = 0, kSoundConfirm = 4;

// The return addresses the HD screens know the briefing's strings by.
constexpr uint32_t kRaLayoutTitle = 0x800291a4, kRaWord = 0x800292c0, kRaTitle = 0x80029560;
constexpr uint32_t kRaRightLine = 0x800295c8, kRaButtonLabel = 0x800296c4;
constexpr uint32_t kRaResultTop = 0x8002a198, kRaResultTime = 0x8002a1e4, kRaResultMessage = 0x8002a21c;

int32_t sbyte(uint32_t at) { return int32_t(lb(at)); }

uint32_t test_record() {
  return lw(kLicenceTestTable + 4 * lbu(kTamainRaceClass)) + kLicenceTestSize * lbu(kTamainRaceNumber);
}

// The blink colour: a triangle wave over 16 frames, brightest first.
uint32_t blink_colour() {
  const uint32_t counter = lbu(kBriefBlink);
  uint32_t c = counter & 7;
  if (counter & 8) c = 7 - c;
  return kBlinkStep * c;
}

void clear_scroll() {
  sb(kBriefScroll, 0);
  sb(kBriefScrollPx, 0);
  sb(kBriefSpeed, 0);
}

// The briefing with the test's text at `field` of its record, and that
// text's scroll range.
void briefing_panel(CPU* cpu, uint32_t field) {
  charge(cpu, 12);
  GuestFrame<{.size = 24, .ra_at = 20, .s_at = 16, .s_count = 1}> f(cpu);
  const uint32_t text = cpu->s(0) = lw(test_record() + field);
  CALL_RA(tamain_80029708, kCallRa, lw(kHudWord), kButtonLabel1, kButtonLabel2, text);
  sb(kBriefScrollMax, CALL_RA(tamain_8002987c, kCallRa, text));
  f.leave();
}

// A screen line's words: their texts and widths in font size 1. A line
// holds at most the paragraph's words, 255.
constexpr uint32_t kMostWords = 256;

}  // namespace

// lays out text a0 of the briefing texts from y a2 into the entry a3, drawn
// when a1 is not 0: the title centred in size 2, then each paragraph's words
// set on 288-pixel lines, justified but for each paragraph's last line, the
// first line indented unless the entry mode's texts start flush left. A word
// too wide for a line is set alone on one. v0 = paragraphs + 2.
void tamain_800290f8(CPU* cpu) {
  charge(cpu, 24);
  GuestFrame<{.size = 56, .ra_at = 48, .s_at = 16, .s_count = 8}> f(cpu);
  const uint32_t n = cpu->a0(), draw = cpu->a1(), ot = cpu->a3();
  int32_t y = int32_t(cpu->a2());
  const uint32_t t = kBriefTexts + lhu(kBriefTexts + 2 * n);
  const uint32_t paragraphs = lbu(t + kBtLines);
  const uint32_t title = t + kBtTitle;
  if (draw != 0) {
    const int32_t w = int32_t(CALL_RA(tamain_8006c8e0, kCallRa, 2u, title + kWordText));
    CALL_RA(tamain_8006c770, kCallRa, 2u);
    CALL_RA(tamain_8006c9f0, kRaLayoutTitle, ot, uint32_t((kLineWidth - w) / 2 + kTextLeft), uint32_t(y + 2),
            title + kWordText);
    CALL_RA(tamain_8006c770, kCallRa, 1u);
    y += kTitleSpace;
  }
  uint32_t p = title + kWordText + lbu(title + kWordLength);
  int32_t indent = lbu(kTamainEntryMode) == kPlainTexts ? 0 : kFirstIndent;
  uint32_t words[kMostWords];
  int32_t widths[kMostWords];
  for (uint32_t r = 0; r < paragraphs; ++r) {
    const uint32_t count = lbu(p++);
    for (uint32_t i = 0; i < count;) {
      int32_t width = indent;
      uint32_t k = 0;
      while (i + k < count) {
        const int32_t w = int32_t(CALL_RA(tamain_8006c8e0, kCallRa, 1u, p + kWordText));
        const int32_t gap = k != 0 ? kWordGap : 0;
        // A word no line holds goes alone on a line of its own.
        if (width + w + gap > kLineWidth && (k != 0 || indent != 0)) break;
        words[k] = p + kWordText;
        widths[k] = w;
        width += w + gap;
        ++k;
        p += kWordText + lbu(p + kWordLength);
        loop_edge(cpu, 16, 0x800290f8);
      }
      const bool last = i + k == count;
      if (draw != 0) {
        const int32_t spare = kLineWidth - width, gaps = k > 1 ? int32_t(k) - 1 : 1;
        int32_t x = indent + kTextLeft;
        for (uint32_t j = 0; j < k; ++j) {
          CALL_RA(tamain_8006c9f0, kRaWord, ot, uint32_t(x), uint32_t(y), words[j]);
          x += widths[j] + kWordGap;
          if (!last)
            x += int32_t(quot_s(uint32_t(spare * int32_t(j + 1)), uint32_t(gaps))) -
                 int32_t(quot_s(uint32_t(spare * int32_t(j)), uint32_t(gaps)));
          loop_edge(cpu, 18, 0x800290f8);
        }
      }
      y += kLinePitch;
      indent = 0;
      i += k;
      loop_edge(cpu, 10, 0x800290f8);
    }
  }
  ret(cpu, paragraphs + 2);
  f.leave();
}

// the text window of text a1 into the entry a0: the text scrolled by its
// lines and pixels, clipped to the window, the full screen's drawing area
// put back for what follows (the areas' packets are drawn in reverse)
void tamain_800293f8(CPU* cpu) {
  charge(cpu, 20);
  GuestFrame<{.size = 32, .ra_at = 24, .s_at = 16, .s_count = 2}> f(cpu);
  const uint32_t ot = cpu->s(0) = cpu->a0();
  const uint32_t text = cpu->s(1) = cpu->a1();
  const int32_t y = kWindowTop - kLinePitch * sbyte(kBriefScroll) - sbyte(kBriefScrollPx);
  const uint32_t base = lw(kDisplayBuffer) != 0 ? kLowerBuffer : 0;
  CALL_RA(tamain_8006f478, kCallRa, ot, base << 11, base << 10, (base << 10) + kFullArea);
  CALL_RA(tamain_8006c770, kCallRa, 1u);
  CALL_RA(tamain_8006c854, kCallRa, kGrey);
  CALL_RA(tamain_800290f8, kCallRa, text, 1u, uint32_t(y), ot);
  CALL_RA(tamain_8006f478, kCallRa, ot, base << 11, (base << 10) + kWindowTopLeft, (base << 10) + kWindowBottomRight);
  f.leave();
}

// the dark panel behind the text: a semi-transparent black polygon and the
// drawing mode it is drawn in
void tamain_800294e8(CPU* cpu) {
  charge(cpu, 8);
  GuestFrame<{.size = 24, .ra_at = 20, .s_at = 16, .s_count = 1}> f(cpu);
  const uint32_t ot = cpu->s(0) = cpu->a0();
  CALL_RA(tamain_8006f4d0, kCallRa, ot, kDarkPanel, kSemiTransparent);
  CALL_RA(tamain_8006f570, kCallRa, ot, kPanelMode);
  f.leave();
}

// the test's title in size 3 at the top left
void tamain_80029524(CPU* cpu) {
  charge(cpu, 10);
  GuestFrame<{.size = 24, .ra_at = 20, .s_at = 16, .s_count = 1}> f(cpu);
  const uint32_t ot = cpu->s(0) = cpu->a0();
  CALL_RA(tamain_8006c770, kCallRa, 3u);
  CALL_RA(tamain_8006c854, kCallRa, kGrey);
  CALL_RA(tamain_8006c9f0, kRaTitle, ot, 16u, 17u, kTestTitle);
  f.leave();
}

// the right-hand line in size 1, ending at x 304
void tamain_80029570(CPU* cpu) {
  charge(cpu, 12);
  GuestFrame<{.size = 24, .ra_at = 20, .s_at = 16, .s_count = 1}> f(cpu);
  const uint32_t ot = cpu->s(0) = cpu->a0();
  const uint32_t w = CALL_RA(tamain_8006c8e0, kCallRa, 1u, kRightLine);
  CALL_RA(tamain_8006c770, kCallRa, 1u);
  CALL_RA(tamain_8006c854, kCallRa, kGrey);
  CALL_RA(tamain_8006c9f0, kRaRightLine, ot, 304 - w, 32u, kRightLine);
  f.leave();
}

// the frame: its line, its blue-grey band and two black bands
void tamain_800295dc(CPU* cpu) {
  charge(cpu, 12);
  GuestFrame<{.size = 24, .ra_at = 20, .s_at = 16, .s_count = 1}> f(cpu);
  const uint32_t ot = cpu->s(0) = cpu->a0();
  CALL_RA(tamain_8006f5b4, kCallRa, ot, kFrameLine, kFrameBlue);
  CALL_RA(tamain_8006f4d0, kCallRa, ot, kFrameRect, kFrameFill);
  CALL_RA(tamain_8006f4d0, kCallRa, ot, kFrameRect2, 0u);
  CALL_RA(tamain_8006f4d0, kCallRa, ot, kFrameRect3, 0u);
  f.leave();
}

// a button into the entry a0: the label a2 centred in 96 pixels from the
// left x at sp + 16, the outline of the corner pair a3, filled with a1
void tamain_8002964c(CPU* cpu) {
  charge(cpu, 16);
  const uint32_t left = arg<4>(cpu);
  GuestFrame<{.size = 40, .ra_at = 32, .s_at = 16, .s_count = 4}> f(cpu);
  const uint32_t ot = cpu->s(0) = cpu->a0();
  const uint32_t fill = cpu->s(1) = cpu->a1();
  const uint32_t label = cpu->s(2) = cpu->a2();
  const uint32_t corners = cpu->s(3) = cpu->a3();
  const int32_t w = int32_t(CALL_RA(tamain_8006c8e0, kCallRa, 1u, label));
  CALL_RA(tamain_8006c770, kCallRa, 1u);
  CALL_RA(tamain_8006c854, kCallRa, kGrey);
  CALL_RA(tamain_8006c9f0, kRaButtonLabel, ot, left + uint32_t((int32_t(kButtonWidth) - w) / 2), kButtonY, label);
  CALL_RA(tamain_8006f604, kCallRa, ot, corners, kOutlineGrey);
  CALL_RA(tamain_8006f4d0, kCallRa, ot, corners, fill);
  f.leave();
}

// the whole briefing into the entry a0 with the button labels a1 and a2 and
// the text a3: the buttons (the chosen one blinking), the text window, the
// dark panel, the title and the right-hand line in semi-transparent glyphs,
// the frame; drawn in reverse, frame and title first, the buttons last
void tamain_80029708(CPU* cpu) {
  charge(cpu, 24);
  GuestFrame<{.size = 40, .ra_at = 32, .s_at = 24, .s_count = 2}> f(cpu);
  const uint32_t ot = cpu->s(0) = cpu->a0();
  const uint32_t label1 = cpu->a1(), label2 = cpu->a2();
  const uint32_t text = cpu->s(1) = cpu->a3();
  const uint32_t blink = blink_colour();
  const bool first = sbyte(kBriefCursor) == 0;
  CALL_RA(tamain_8002964c, kCallRa, ot, first ? blink : 0u, label1, kButton1, kButton1Left);
  CALL_RA(tamain_8002964c, kCallRa, ot, first ? 0u : blink, label2, kButton2, kButton2Left);
  CALL_RA(tamain_800293f8, kCallRa, ot, text);
  CALL_RA(tamain_800294e8, kCallRa, ot);
  CALL_RA(tamain_8006c840, kCallRa, kGlyphsSemi);
  CALL_RA(tamain_80029524, kCallRa, ot);
  CALL_RA(tamain_80029570, kCallRa, ot);
  CALL_RA(tamain_8006c840, kCallRa, 0u);
  CALL_RA(tamain_800295dc, kCallRa, ot);
  f.leave();
}

// one frame of scrolling: a line is 12 pixels, so at 3 a frame it moves in
// four frames, and the position then takes a line
void tamain_800297f8(CPU* cpu) {
  charge(cpu, 16);
  const int32_t offset = sbyte(kBriefScrollPx) + sbyte(kBriefSpeed);
  sb(kBriefScrollPx, uint32_t(offset));
  int32_t lines = 0;
  if (offset > kScrollEdge)
    lines = 1;
  else if (offset < -kScrollEdge)
    lines = -1;
  if (lines != 0) {
    sb(kBriefSpeed, 0);
    sb(kBriefScrollPx, 0);
    sb(kBriefScroll, uint32_t(sbyte(kBriefScroll) + lines));
  }
}

// the blink counter's frame
void tamain_80029860(CPU* cpu) {
  charge(cpu, 4);
  sb(kBriefBlink, lbu(kBriefBlink) + 1);
}

// v0 = the largest scroll position of text a0: its lines less the 11 the
// window holds, at least 0
void tamain_8002987c(CPU* cpu) {
  charge(cpu, 8);
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  const int32_t lines = int32_t(CALL_RA(tamain_800290f8, kCallRa, cpu->a0(), 0u, 0u, 0u));
  ret(cpu, lines - kWindowLines > 0 ? uint32_t(lines - kWindowLines) : 0u);
  f.leave();
}

// v0 = the blink colour with a0 in the top byte
void tamain_800298b4(CPU* cpu) {
  charge(cpu, 10);
  ret(cpu, cpu->a0() << 24 | blink_colour());
}

// the briefing's input: left and right move the cursor round the buttons
// (not while the text scrolls), up and down start scrolling a line within
// the text's range; v0 = 1 for a confirm button
void tamain_800298f0_orig(CPU* cpu) {
  charge(cpu, 20);
  GuestFrame<{.size = 32, .ra_at = 28, .s_at = 16, .s_count = 3}> f(cpu);
  sb(kBriefBlink, lbu(kBriefBlink) + 1);
  CALL_RA(tamain_800297f8, kCallRa);
  const uint32_t pressed = cpu->s(0) = lhu(kControlA + kCrPressed);
  const uint32_t held = lhu(kControlA + kCrHeld);
  const int32_t buttons = sbyte(kBriefButtons);
  int32_t c = sbyte(kBriefCursor);
  if (pressed & kBtnLeft) {
    CALL_RA(tamain_8003136c, kCallRa, kSoundMove);
    sb(kBriefBlink, 7);
    c = c - 1 < 0 ? buttons - 1 : c - 1;
  }
  if (pressed & kBtnRight) {
    CALL_RA(tamain_8003136c, kCallRa, kSoundMove);
    sb(kBriefBlink, 7);
    c = c + 1 >= buttons ? 0 : c + 1;
  }
  if (sbyte(kBriefSpeed) == 0) {
    sb(kBriefCursor, uint32_t(c));
    const int32_t pos = sbyte(kBriefScroll);
    if ((held & kBtnUp) && pos > 0)
      sb(kBriefSpeed, uint32_t(-kScrollStep));
    else if ((held & kBtnDown) && pos < sbyte(kBriefScrollMax))
      sb(kBriefSpeed, uint32_t(kScrollStep));
  }
  uint32_t confirmed = 0;
  if (pressed & kBtnConfirm) {
    CALL_RA(tamain_8003136c, kCallRa, kSoundConfirm);
    confirmed = 1;
  }
  ret(cpu, confirmed);
  f.leave();
}

// The briefing input's entry: the HD career screens add the back button.
void tamain_800298f0(CPU* cpu) {
  hook_stub(cpu, hook_brief_input, tamain_800298f0_orig, HookGate::kOffInBothModes);
}

// v0 = the running licence test's record
void tamain_80029a3c(CPU* cpu) {
  charge(cpu, 10);
  ret(cpu, test_record());
}

// starts the drive: the race runs with the camera on the car, and the
// test's target is set from its kind (the stop zone of the course, the laps
// and their time, the oval's laps)
void tamain_80029a70(CPU* cpu) {
  charge(cpu, 24);
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  sh(kRaceState, kStateDrive);
  CALL_RA(tamain_8001e324, kCallRa, kCars, kCamera, kViewDrive);
  sb(kPauseState, 0);
  sb(kLicenceOutcome, 0);
  const uint32_t kind = lw(test_record() + kTestKind);
  uint32_t a = 0, b = 0;
  switch (kind) {
    case kKindStopZone: {
      const uint32_t course = lw(kCourseDataCell);
      a = lw(course + kCdStopFrom), b = lw(course + kCdStopTo);
      break;
    }
    case kKindLaps:
      a = lh(kRaceLaps), b = kLapsTime;
      break;
    case kKindOval:
      a = kOvalLaps;
      break;
    default:
      break;
  }
  CALL_RA(tamain_80056e10, kCallRa, kind, kCars + kCarObject, a, b);
  f.leave();
}

// clears the text's scroll
void tamain_80029b44(CPU* cpu) {
  charge(cpu, 4);
  clear_scroll();
}

// a confirm: from the briefing the gearbox choice is stored and the drive
// starts; from the second text the drive starts again on the second button
void tamain_80029b60(CPU* cpu) {
  charge(cpu, 16);
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  clear_scroll();
  sb(kBriefScrollMax, 0);
  switch (lh(kRaceState)) {
    case kStateBrief:
      sh(kRaceState, kStateBriefSecond);
      CALL_RA(tamain_800204ec, kCallRa, sbyte(kBriefCursor) != 0 ? 1u : 0u);
      CALL_RA(tamain_80029a70, kCallRa);
      break;
    case kStateBriefSecond:
      sh(kRaceState, kStateBrief);
      if (sbyte(kBriefCursor) != 0) CALL_RA(tamain_80029a70, kCallRa);
      break;
    default:
      break;
  }
  f.leave();
}

// back from the briefing: it ends the session; from the second text it
// returns to the briefing
void tamain_80029bf0(CPU* cpu) {
  charge(cpu, 8);
  switch (lh(kRaceState)) {
    case kStateBrief: sb(kSessionResult, kResultBriefBack); break;
    case kStateBriefSecond: sh(kRaceState, kStateBrief); break;
    default: break;
  }
}

// puts a licence test that is not a replay into its briefing: the first
// button chosen, the blink from its brightest
void tamain_80029dac(CPU* cpu) {
  charge(cpu, 14);
  if (lbu(kRaceKind) != kLicenceKind || lw(kReplay) == kReplaying) return;
  sh(kRaceState, kStateBrief);
  sb(kBriefBlink, 7);
  sb(kBriefCursor, 0);
  sb(kBriefButtons, 2);
}

// the briefing's camera on the first car, for a licence test that is not a
// replay
void tamain_80029e04(CPU* cpu) {
  charge(cpu, 10);
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  if (lbu(kRaceKind) == kLicenceKind && lw(kReplay) != kReplaying)
    CALL_RA(tamain_8001e324, kCallRa, kCars, kCamera, kViewBriefing);
  f.leave();
}

// the briefing's frame in race states 1, 2 and 4: the race is held, the
// camera moves; on the result panel any button but the directions ends the
// session, on the briefing a confirm starts the drive
void tamain_80029e58(CPU* cpu) {
  charge(cpu, 14);
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  sb(kPauseState, 1);
  CALL_RA(tamain_8001e07c, kCallRa, kCamera);
  if (lh(kRaceState) == kStateResultPanel) {
    if (lhu(kControlA + kCrPressed) & kAnyButton) sb(kSessionResult, kResultOver);
  } else if (CALL_RA(tamain_800298f0, kCallRa) == 1) {
    CALL_RA(tamain_80029b60, kCallRa);
  }
  f.leave();
}

// the briefing panel with the test's text before the drive, and its range
void tamain_8002a04c(CPU* cpu) { briefing_panel(cpu, kTestBriefText); }

// the same with the test's second text
void tamain_8002a09c(CPU* cpu) { briefing_panel(cpu, kTestSecondText); }

// the result panel: title and right-hand line, the labels, the measured
// time under an hour centred, the message of a cleared or a failed test
void tamain_8002a124(CPU* cpu) {
  charge(cpu, 40);
  GuestFrame<{.size = 48, .ra_at = 44, .s_at = 40, .s_count = 1}> f(cpu);
  const uint32_t ot = cpu->s(0) = lw(kHudWord);
  const uint32_t buffer = f.sp() + 16;  // 24 bytes: the time's text
  CALL_RA(tamain_80029524, kCallRa, ot);
  CALL_RA(tamain_80029570, kCallRa, ot);
  CALL_RA(tamain_8006c770, kCallRa, 2u);
  CALL_RA(tamain_8006c854, kCallRa, kGrey);
  CALL_RA(tamain_8006c9f0, kRaResultTop, ot, lh(kTopLabel + kResultX), 64u,
          lw(kTopLabel + kResultText));
  const uint32_t time = lw(kMeasuredTime);
  if (time < kOneHour) {
    CALL_RA(tamain_8006ca30, kCallRa, buffer, time);
    const uint32_t w = CALL_RA(tamain_8006c8e0, kCallRa, 2u, buffer);
    CALL_RA(tamain_8006c9f0, kRaResultTime, ot, sra(320 - w, 1), 144u, buffer);
  }
  CALL_RA(tamain_8006c9f0, kCallRa, ot, lh(kBottomLabel + kResultX), 209u,
          lw(kBottomLabel + kResultText));
  CALL_RA(tamain_8006c770, kCallRa, 3u);
  const uint32_t message = sbyte(kLicenceOutcome) == int32_t(kCleared) ? kClearedText : kFailedText;
  CALL_RA(tamain_8006c9f0, kRaResultMessage, ot, lh(message + kResultX), 96u,
          lw(message + kResultText));
  CALL_RA(tamain_800295dc, kCallRa, ot);
  f.leave();
}
