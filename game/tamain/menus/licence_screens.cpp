// The licence after-race screens: the loader that runs them after a test
// (and after its replay), the header line, sliding award text and
// background picture they share, the prize and licence-complete screens
// with their turning model, the record name entry, the post-test menu with
// its row of test tiles, and the records of the class's tests.
#include "game/hooks/licence.h"
#include "game/common/menus/gen_menu.h"
#include "game/common/engine/handover.h"
#include "game/common/menus/menu_lib.h"
#include "game/common/menus/menu_work.h"
#include "game/common/sdk/pad/pad_input.h"
#include "game/common/support/retry_limit.h"
#include "game/tamain/menus/licence_work.h"
#include "game/tamain/menus/menu_cells.h"
#include "game/tamain/menus/new_car_record.h"
#include "game/tamain/menus/race_event_work.h"
#include "game/tamain/race/licence.h"
#include "runtime/hooks.h"
#include "runtime/log.h"

namespace {

constexpr uint32_t kW = kLicenceWork;

// The loader: its once-only flag, the setting naming the picture's archive,
// where the archive's table and the picture are read, and where the
// picture's pixels and colour table go in VRAM.
constexpr uint32_t kPictureLoaded = 0x80091f10;
constexpr uint32_t kPictureKey = 0x8008ccec;
constexpr uint32_t kLoaderNote = 0x8008ccfc;
constexpr uint32_t kArchiveTable = 0x801d300c, kArchiveTableBytes = 0x1000;
constexpr uint32_t kPictureEntry = 5, kPictureSizeWord = 84;  // entry 5's size in the table
constexpr uint32_t kPicture = 0x801d700c;
constexpr uint64_t kRamEnd = 0x80200000;
constexpr uint32_t kDriveMode = 0x80;
constexpr uint32_t kPictureClut = 0x01ff0180, kPicturePixels = 0x010001c0;  // (384, 511), (448, 256)
constexpr uint32_t kOwnSize = 0xFFFFFFFF;
constexpr uint32_t kNewCarColour = 18;

// The shared drawing: the course text of the header, the picture's colour
// table and texture pages.
constexpr uint32_t kCourseText = 0x800bd95f;
constexpr uint32_t kPictureClutId = 0x7fd8, kPicturePageLeft = 0x2b7, kPicturePageRight = 0x2b9;
constexpr uint32_t kSlidePixels = 18;

// The award screens' texts and palettes.
constexpr uint32_t kAward3Text = 0x800bcbe1, kAward2Text = 0x800bcbf9, kAward1Text = 0x800bcc13;
constexpr uint32_t kNoAwardText = 0x800bcc2e, kPromptText = 0x800bcc3c;
constexpr uint32_t kClassTexts = 0x80091f14;
constexpr uint32_t kAwardPalettes = 0x80091f20, kClassPalettes = 0x80091f28;
constexpr uint32_t kAwardTrack = 19, kNoAwardTrack = 16, kCompleteTrack = 15;
constexpr uint32_t kQuarterTurn = 0x400;
constexpr uint32_t kButtonsNotDirections = 0xff0f;
constexpr uint32_t kFrameSlide = 30, kFramePause = 60, kFrameWait = 90, kSlideStart = 8;
// The two models and their views.
constexpr uint32_t kTrophyModel = 0x8018b00c, kLicenceModel = 0x8019100c;

// The name entry's debug lines and limits.
constexpr uint32_t kNameNote = 0x8008cca4, kNewCarNote = 0x8008ccc0;
constexpr uint32_t kNameChars = 11, kNameWidth = 0x80;
constexpr uint32_t kKeyCancelled = 0xFFFFFFFE;

// The post-test menu: its picture, texts, action table and its cases.
constexpr uint32_t kTileImage = 0x80091f30;
constexpr uint32_t kTileImageClut = 0x01000250, kTileImagePixels = 0x01000240;  // (592, 256), (576, 256)
constexpr uint32_t kChosenLabel = 0x800bccbb, kChosenFormat = 0x800bcccf;
constexpr uint32_t kPostTestTrack = 22;
constexpr uint32_t kActionTable = 0x8008cccc;
constexpr uint32_t kLeaveBack = 0x80038d5c, kLeave = 0x80038d64, kTestChoice = 0x80038d7c;
constexpr uint32_t kCardSave = 0x80038e20, kRecords = 0x80038e4c, kChoice = 0x80038e60;
constexpr uint32_t kChoiceItem = 2;
constexpr uint32_t kButtonLeft = 0x80, kButtonRight = 0x20;
constexpr uint32_t kMusicKeepAlive = 0x8003a2cc, kCardBackground = 0x80038c70;
constexpr uint32_t kSameTestAgain = 1, kOtherTest = 2;

// The records screen.
constexpr uint32_t kRowLabel = kRecordRowLabel, kTestFormat = 0x800bccd2;
constexpr uint32_t kItemKindList = 3, kItemKindSpace = 8;
constexpr uint32_t kRowHeight = 18, kRowGap = 8;

constexpr uint32_t kFxTick = 1, kFxBack = 2, kFxConfirm = 4;
constexpr uint32_t kGrey = 0x010101;

uint32_t menu_work() { return lw(kTamainMenuLib.menu_cell); }
bool input_live() { return lbu(menu_work() + kMenuInputLive) != 0; }
uint32_t pad1() { return menu_work() + kMenuPad1; }
int32_t sbyte(uint32_t a) { return int8_t(lbu(a)); }
uint32_t point(int32_t x, int32_t y) { return uint32_t(y) << 16 | (uint32_t(x) & 0xFFFF); }
uint32_t grey(uint32_t level) { return (level & 0xFF) * kGrey; }

// The two corners packed where a fill or outline reads them, in the
// caller's frame at `at`.
uint32_t corners(uint32_t at, int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
  sw(at, point(x0, y0));
  sw(at + 4, point(x1, y1));
  return at;
}

// The award text's slide one frame on and the blink phase flipped (the
// phase is read as the word it starts); v0 of the award step.
uint32_t slide_and_blink() {
  const int32_t slide = int16_t(lhu(kW + kLwSlide));
  if (slide > 0) sh(kW + kLwSlide, uint32_t(slide - 1));
  const uint32_t phase = ~lw(kW + kLwBlink) & 1;
  sb(kW + kLwBlink, phase);
  return phase;
}

// The award screens' shared frame: the motion stepped (second argument 1
// keeps the model turning), then while input is live the slide and blink
// advanced and the frame counter at `counter` run to 90; a fresh press of
// any button but the directions there pushes the screen `next` chooses.
void award_input(CPU* cpu, uint32_t counter, uint32_t turning, const uint32_t (&ras)[5], uint32_t (*next)()) {
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  CALL_RA(tamain_8003a2cc, ras[0]);
  CALL_RA(tamain_8003d1a8, ras[1], kW + kLwMotion, turning);
  uint32_t result = 0;
  if (!input_live()) {
    ret(cpu, result);
    f.leave();
    return;
  }
  slide_and_blink();
  const uint32_t n = lhu(kW + counter);
  if (n == kFrameSlide) {
    CALL_RA(tamain_80035740, ras[2], kFxTick);
    sh(kW + kLwSlide, kSlideStart);
    sh(kW + counter, kFrameSlide + 1);
  } else if (n == kFramePause) {
    sh(kW + counter, kFramePause + 1);
  } else if (n == kFrameWait) {
    if ((lhu(menu_work() + kMenuPad1 + kPadPressed) & kButtonsNotDirections) != 0) {
      CALL_RA(tamain_800352a4, ras[3], next());
      CALL_RA(tamain_80035740, ras[4], kFxConfirm);
      result = 3;
    }
  } else {
    sh(kW + counter, n + 1);
  }
  ret(cpu, result);
  f.leave();
}

// The award screens' text at frame 31 on, and the prompt from frame 90;
// the return addresses of each screen's calls in `ras`.
struct AwardText {
  uint32_t text, palette, frame;
  uint32_t ras[9];
};
void award_text(CPU* cpu, uint32_t entry, int32_t x, int32_t y, uint32_t b, const AwardText& t) {
  if (t.frame >= kFrameSlide + 1) {
    CALL_RA(tamain_8006c770, t.ras[0], 3);
    CALL_RA(tamain_8006c840, t.ras[1], 0);
    const int32_t w = int32_t(CALL_RA(tamain_8006c8e0, t.ras[2], 3, t.text));
    CALL_RA(tamain_8003816c, t.ras[3], entry, uint32_t(x + 160 - (w >> 1)), uint32_t(y + 64), t.text, t.palette,
            b);
  }
  if (t.frame >= kFrameWait) {
    CALL_RA(tamain_8006c770, t.ras[4], 2);
    const uint32_t c = CALL_RA(tamain_80035504, t.ras[5], b >> 1);
    CALL_RA(tamain_8006c854, t.ras[6], c);
    const int32_t w = int32_t(CALL_RA(tamain_8006c8e0, t.ras[7], 2, kPromptText));
    CALL_RA(tamain_8006c9f0, t.ras[8], entry, uint32_t(x + 160 - (w >> 1)), uint32_t(y + 204), kPromptText);
  }
}

// The record table of class c, test t.
uint32_t records_of(int32_t c, int32_t t) {
  return kLicenceRankings + kListGroupBytes * uint32_t(c) + kListBytes * uint32_t(t);
}

}  // namespace

// The award screens' step: the slide one frame on, the blink phase
// flipped; v0 = the new phase.
void tamain_80038074(CPU* cpu) {
  charge(cpu, 12);
  ret(cpu, slide_and_blink());
}

// The header line: a one-pixel line of red level b across the screen at
// y + 41, then the course text centred above it in half-level grey.
void tamain_800380b8(CPU* cpu) {
  charge(cpu, 30);
  const uint32_t entry = cpu->a0(), b = cpu->a3();
  const int32_t x = int32_t(cpu->a1()), y = int32_t(cpu->a2());
  GuestFrame<{.size = 40, .ra_at = 32, .s_at = 24, .s_count = 2}> f(cpu);
  cpu->s(0) = uint32_t(x), cpu->s(1) = uint32_t(y);
  CALL_RA(tamain_8006f4d0, 0x80038118, entry, corners(f.sp() + 16, x, y + 41, x + 319, y + 41), b & 0xFF);
  CALL_RA(tamain_8006c854, 0x80038128, grey(b >> 1));
  CALL_RA(tamain_8006c770, 0x80038130, 1);
  CALL_RA(tamain_8006c840, 0x80038138, 0);
  CALL_RA(tamain_8006c9f0, 0x80038150, entry, uint32_t(x + 160), uint32_t(y + 32), kCourseText);
  f.leave();
}

// The award text a3 sliding in: 18 pixels right and dimmer for each frame
// of the slide counter left, in palette colour stack +16 at the brightness
// stack +20.
void tamain_8003816c(CPU* cpu) {
  charge(cpu, 30);
  const uint32_t entry = cpu->a0(), text = cpu->a3(), p = arg<4>(cpu);
  const int32_t x = int32_t(cpu->a1()), y = int32_t(cpu->a2()), b = int32_t(arg<5>(cpu));
  const int32_t c = int16_t(lhu(kW + kLwSlide));
  GuestFrame<{.size = 40, .ra_at = 32, .s_at = 16, .s_count = 4}> f(cpu);
  const int32_t q = int32_t(uint32_t(b) * uint32_t(c)) / 8;  // towards zero
  const int32_t level = (b - q) >> 1;
  const uint32_t colour = CALL_RA(tamain_80035360, 0x800381d8, p, uint32_t(level));
  CALL_RA(tamain_8006c854, 0x800381e0, colour);
  CALL_RA(tamain_8006c9f0, 0x800381f4, entry, uint32_t(x + int32_t(kSlidePixels) * c), uint32_t(y), text);
  f.leave();
}

// The licence background picture at (x, y), 320 x 240 in two sprites from
// the pages the loader filled, tinted by red a3, green and blue stack +16,
// +20.
void tamain_80038210(CPU* cpu) {
  charge(cpu, 30);
  const uint32_t entry = cpu->a0(), x = cpu->a1(), y = cpu->a2();
  const uint32_t colour = 0x01000000 | (arg<5>(cpu) & 0xFF) << 16 | (arg<4>(cpu) & 0xFF) << 8 | (cpu->a3() & 0xFF);
  GuestFrame<{.size = 32, .ra_at = 24, .s_at = 20, .s_count = 1}> f(cpu);
  const uint32_t texture = kPictureClutId << 16;
  CALL_RA(tamain_8007069c, 0x80038274, entry, point(int32_t(x), int32_t(y)), texture, 240u << 16 | 256, colour);
  CALL_RA(tamain_8006f570, 0x80038280, entry, kPicturePageLeft);
  CALL_RA(tamain_8007069c, 0x800382a4, entry, y << 16 | ((x + 256) & 0xFFFF), texture, 240u << 16 | 64, colour);
  CALL_RA(tamain_8006f570, 0x800382b0, entry, kPicturePageRight);
  f.leave();
}

// The prize screen's frame: the trophy turning, the award text slid in at
// frame 30, the prompt's wait from 90; a press there goes on to the record
// name entry after a record, else the licence-complete, new-car or
// post-test screen by the flags.
void tamain_800382cc(CPU* cpu) {
  charge(cpu, 40);
  const uint32_t ras[5] = {0x800382ec, 0x80038300, 0x80038364, 0x80038410, 0x80038418};
  award_input(cpu, kLwPrizeFrame, 1, ras, [] {
    const uint32_t flags = lbu(kW + kLwFlags);
    if (sbyte(kW + kLwRecordRow) >= 0) return kLicenceNameScreen;
    if (flags & kLwFirstAllPassed) return kLicenceCompleteScreen;
    if (flags & kLwPrizeCar) return kNewCarScreen;
    return kLicencePostTestScreen;
  });
}

// The prize screen's drawing: the header, the award text and prompt by the
// frame counter, and the trophy while it is the model shown and the test
// won an award.
void tamain_8003844c_orig(CPU* cpu) {
  charge(cpu, 60);
  const uint32_t entry = cpu->a0(), b = arg<4>(cpu);
  const int32_t x = int32_t(cpu->a1()), y = int32_t(cpu->a2());
  GuestFrame<{.size = 72, .ra_at = 64, .s_at = 52, .s_count = 3}> f(cpu);
  CALL_RA(tamain_800380b8, 0x80038480, entry, uint32_t(x), uint32_t(y), b);
  const uint32_t award = lbu(kW + kLwAward);
  const uint32_t palette = uint32_t(sbyte(kAwardPalettes + 2 * (award & 3) + lbu(kW + kLwBlink)));
  award_text(cpu, entry, x, y, b,
             {lw(kW + kLwAwardText), palette, lhu(kW + kLwPrizeFrame),
              {0x800384a4, 0x800384ac, 0x800384b8, 0x80038508, 0x80038528, 0x80038530, 0x80038538, 0x8003854c,
               0x80038568}});
  if (sbyte(kW + kLwModel) == 0 && int8_t(award) > 0) {
    CALL_RA(tamain_8003d23c, 0x80038604, kW + kLwMotion, entry, uint32_t(x + 160), uint32_t(y + 105), 0x8000,
            kTrophyModel, 8, (0x4014 + 4096 * award) & 0xFFFF, 8, (0x4055 + 4096 * award) & 0xFFFF, 740, 192, 96);
  }
  ret(cpu, 0);
  f.leave();
}

// The prize screen's drawing is patched: the HD screens capture it.
void tamain_8003844c(CPU* cpu) {
  hook_stub(cpu, hook_prize, TA_FN(tamain_8003844c_orig), HookGate::kOffInBothModes);
}

// The prize screen's start: its frame counter, the trophy's motion, the
// award's text and music.
void tamain_80038628(CPU* cpu) {
  charge(cpu, 30);
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  sh(kW + kLwPrizeFrame, 0);
  sb(kW + kLwModel, 0);
  CALL_RA(tamain_8003d170, 0x80038654, kW + kLwMotion);
  uint32_t text = kNoAwardText, track = kNoAwardTrack;
  switch (sbyte(kW + kLwAward)) {
    case 3: text = kAward3Text, track = kAwardTrack; break;
    case 2: text = kAward2Text, track = kAwardTrack; break;
    case 1: text = kAward1Text, track = kAwardTrack; break;
    default: break;
  }
  sw(kW + kLwAwardText, text);
  CALL_RA(tamain_8003a244, 0x800386e0, track);
  ret(cpu, 0);
  f.leave();
}

// The record name entry's frame: a confirmed name becomes the default and
// goes into the new record's row, then the licence-complete, new-car or
// post-test screen by the flags; cancelling is refused.
void tamain_800386f4(CPU* cpu) {
  charge(cpu, 40);
  GuestFrame<{.size = 32, .ra_at = 24, .s_at = 16, .s_count = 2}> f(cpu);
  CALL_RA(tamain_8003a2cc, 0x80038718);
  if (!input_live()) {
    ret(cpu, 0);
    f.leave();
    return;
  }
  const uint32_t r = CALL_RA(tamain_8003c378, 0x8003873c, kLicenceKeyboard, pad1());
  if (r != 0) {
    if (r == kKeyCancelled) CALL_RA(tamain_80035740, 0x8003885c, kFxRefused);
    ret(cpu, 0);
    f.leave();
    return;
  }
  const uint32_t name = kW + kLwName;
  CALL_RA(tamain_8007bd70, 0x80038780, kLastEventName, name);
  const int32_t row = sbyte(kW + kLwRecordRow);
  const uint32_t at = records_of(sbyte(kW + kLwClass), sbyte(kW + kLwTest)) + kListRowBytes * uint32_t(row);
  CALL_RA(tamain_8007bd70, 0x800387dc, at, name);
  CALL_RA(tamain_8008b840, 0x800387f8, kNameNote, uint32_t(row), name, at);
  const uint32_t flags = lbu(kW + kLwFlags);
  uint32_t next = kLicencePostTestScreen;
  if (flags & kLwFirstAllPassed) {
    next = kLicenceCompleteScreen;
  } else if (flags & kLwPrizeCar) {
    CALL_RA(tamain_8008b840, 0x8003883c, kNewCarNote);
    next = kNewCarScreen;
  }
  CALL_RA(tamain_800352a4, 0x80038844, next);
  CALL_RA(tamain_80035740, 0x8003884c, kFxConfirm);
  ret(cpu, 3);
  f.leave();
}

// The record name entry's start: at most 11 characters in 128 pixels,
// begun from the last name entered.
void tamain_800388b0(CPU* cpu) {
  charge(cpu, 12);
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  CALL_RA(tamain_8003c2dc, 0x800388dc, kLicenceKeyboard, kNameChars, kNameWidth, kW + kLwName);
  CALL_RA(tamain_8003c300, 0x800388ec, kLicenceKeyboard, kLastEventName);
  ret(cpu, 0);
  f.leave();
}

// The licence-complete screen's frame: as the prize screen's with the
// licence model still, then the new-car or post-test screen.
void tamain_80038900(CPU* cpu) {
  charge(cpu, 40);
  const uint32_t ras[5] = {0x80038920, 0x80038934, 0x80038998, 0x80038a14, 0x80038a1c};
  award_input(cpu, kLwDoneFrame, 0, ras, [] {
    return (lbu(kW + kLwFlags) & kLwPrizeCar) ? kNewCarScreen : kLicencePostTestScreen;
  });
}

// The licence-complete screen's drawing: the class's text and the prompt
// by the frame counter, and the licence model while it is the model shown.
void tamain_80038a50(CPU* cpu) {
  charge(cpu, 60);
  const uint32_t entry = cpu->a0(), b = arg<4>(cpu);
  const int32_t x = int32_t(cpu->a1()), y = int32_t(cpu->a2());
  GuestFrame<{.size = 72, .ra_at = 64, .s_at = 52, .s_count = 3}> f(cpu);
  const int32_t c = sbyte(kW + kLwClass);
  const uint32_t palette = uint32_t(sbyte(kClassPalettes + 2 * uint32_t(c) + lbu(kW + kLwBlink)));
  award_text(cpu, entry, x, y, b,
             {lw(kClassTexts + 4 * uint32_t(c)), palette, lhu(kW + kLwDoneFrame),
              {0x80038ab8, 0x80038ac0, 0x80038acc, 0x80038b18, 0x80038b38, 0x80038b40, 0x80038b48, 0x80038b5c,
               0x80038b78}});
  if (sbyte(kW + kLwModel) == 1) {
    CALL_RA(tamain_8003d23c, 0x80038be8, kW + kLwMotion, entry, uint32_t(x + 160), uint32_t(y + 120), 0x8000,
            kLicenceModel, 9, 0x4018, 6, 0x7fd3, 290, 64, 64);
  }
  ret(cpu, 0);
  f.leave();
}

// The licence-complete screen's start: its frame counter, the licence
// model's motion a quarter turn on, track 15 after the menu music.
void tamain_80038c10(CPU* cpu) {
  charge(cpu, 20);
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  sh(kW + kLwDoneFrame, 0);
  sb(kW + kLwModel, 1);
  CALL_RA(tamain_8003d170, 0x80038c40, kW + kLwMotion);
  sh(kW + kLwMotion, lhu(kW + kLwMotion) + kQuarterTurn);
  CALL_RA(tamain_8003a2a4, 0x80038c54);
  CALL_RA(tamain_8003a244, 0x80038c5c, kCompleteTrack);
  ret(cpu, 0);
  f.leave();
}

// The card screens' background during a save from the licence or event
// menu: the menu music kept, race entry 0's car turning at (x + 160,
// y + 136).
void tamain_80038c70(CPU* cpu) {
  charge(cpu, 20);
  const uint32_t entry = cpu->a0(), x = cpu->a1(), y = cpu->a2();
  GuestFrame<{.size = 48, .ra_at = 40, .s_at = 32, .s_count = 2}> f(cpu);
  cpu->s(0) = entry, cpu->s(1) = x;
  const uint32_t saved_y = y;
  CALL_RA(tamain_8003a2cc, 0x80038c94);
  CALL_RA(tamain_8003c254, 0x80038cc4, cpu->s(0), cpu->s(1) + 160, saved_y + 136, 0xFFFFFE00, 520, 0, 2, 1);
  f.leave();
}
TA_COPIES(tamain_80038c70, tamain_800362ac);

// The post-test menu's frame: the list's result picks its case from the
// game's action table: leave, change the test to run next (item 2 with
// left and right), start a card save, open the records, or a choice that
// becomes the loader's result.
void tamain_80038cdc(CPU* cpu) {
  charge(cpu, 40);
  GuestFrame<{.size = 32, .ra_at = 24, .s_at = 16, .s_count = 2}> f(cpu);
  CALL_RA(tamain_8003a2cc, 0x80038d04);
  if (!input_live()) {
    ret(cpu, 0);
    f.leave();
    return;
  }
  sb(kTamainMenuLib.picture_request, 1);
  const uint32_t r = CALL_RA(tamain_8003b91c, 0x80038d30, kLicencePostTestMenu, pad1());
  const uint32_t k = r + 2;
  const uint32_t target = k < 8 ? lw(kActionTable + 4 * k) : kChoice;
  uint32_t next = kFollowOnScreen;
  switch (target) {
    case kLeaveBack:
    case kLeave:
      CALL_RA(tamain_80035740, 0x80038d70, target == kLeaveBack ? kFxBack : kFxConfirm);
      sb(kW + kLwResult, 0xFF);
      break;
    case kTestChoice: {
      if (sbyte(kLicencePostTestMenu + kGenCursor) == int32_t(kChoiceItem)) {
        const uint32_t p = lhu(menu_work() + kMenuPad1 + kPadPressed) | lhu(menu_work() + kMenuPad1 + kPadRepeat);
        if (p & kButtonLeft) {
          CALL_RA(tamain_80035740, 0x80038db4, kFxStep);
          int32_t n = sbyte(kW + kLwChosen) - 1;
          if (int8_t(n) < 0) n = sbyte(kW + kLwSelectable) - 1;
          sb(kW + kLwChosen, uint32_t(n));
        } else if (p & kButtonRight) {
          CALL_RA(tamain_80035740, 0x80038df4, kFxStep);
          int32_t n = int8_t(sbyte(kW + kLwChosen) + 1);
          if (n >= sbyte(kW + kLwSelectable)) n = 0;
          sb(kW + kLwChosen, uint32_t(n));
        }
      }
      ret(cpu, 0);
      f.leave();
      return;
    }
    case kCardSave:
      CALL_RA(tamain_80035740, 0x80038e28, kFxConfirm);
      CALL_RA(tamain_8004086c, 0x80038e3c, kMusicKeepAlive, kCardBackground);
      next = kLicenceCardScreen;
      break;
    case kRecords:
      CALL_RA(tamain_80035740, 0x80038e54, kFxConfirm);
      next = kLicenceRecordsScreen;
      break;
    case kChoice:
      CALL_RA(tamain_80035740, 0x80038e68, kFxConfirm);
      sb(kW + kLwResult, r);
      if (r == kOtherTest) {
        if (sbyte(kW + kLwChosen) == sbyte(kLicenceTest)) sb(kW + kLwResult, kSameTestAgain);
        sb(kLicenceTest, lbu(kW + kLwChosen));
      }
      break;
    default:
      f.leave();
      rt_jump(cpu, target);
      return;
  }
  CALL_RA(tamain_800352a4, 0x80038eb0, next);
  ret(cpu, 3);
  f.leave();
}

// A test tile of the post-test menu: test i's medal, its outline and its
// digit, centred on x.
void tamain_80038ed0(CPU* cpu) {
  charge(cpu, 50);
  const uint32_t entry = cpu->a0(), b = cpu->a3(), i = arg<4>(cpu);
  const int32_t x = int32_t(cpu->a1()), y = int32_t(cpu->a2());
  GuestFrame<{.size = 48, .ra_at = 40, .s_at = 28, .s_count = 3}> f(cpu);
  const uint32_t text = f.sp() + 24, box = f.sp() + 16;
  sh(text, 0);
  const uint32_t awards = CALL_RA(tamain_8002a374, 0x80038f0c);
  CALL_RA(tamain_8003ad10, 0x80038f38, kMedalImages + kMenuImageBytes * lbu(awards + i), entry, uint32_t(x - 8),
          uint32_t(y + 10), b);
  CALL_RA(tamain_8006f604, 0x80038f8c, entry, corners(box, x - 9, y + 9, x + 8, y + 26), grey(b >> 2));
  CALL_RA(tamain_8006c854, 0x80038f9c, grey(b >> 1));
  CALL_RA(tamain_8006c770, 0x80038fa4, 1);
  CALL_RA(tamain_8006c840, 0x80038fac, 0);
  sb(text, 0x31 + i);
  // measured in size 2, drawn in size 1, as the game has it
  const int32_t w = int32_t(CALL_RA(tamain_8006c8e0, 0x80038fc0, 2, text));
  CALL_RA(tamain_8006c9f0, 0x80038fd8, entry, uint32_t(x - (w >> 1)), uint32_t(y), text);
  f.leave();
}

// The post-test menu's drawing: the header, the driven test's title, the
// tiles of the class's tests (at fixed x: they stay during a sideways
// slide), the chosen-test line with its arrows while item 2 is current,
// the menu and the licence picture.
void tamain_80038ff8_orig(CPU* cpu) {
  charge(cpu, 120);
  const uint32_t entry = cpu->a0(), pass = cpu->a3(), b = arg<4>(cpu), lvl = b >> 1;
  const int32_t x = int32_t(cpu->a1()), y = int32_t(cpu->a2());
  GuestFrame<{.size = 88, .ra_at = 80, .s_at = 48, .s_count = 8}> f(cpu);
  const uint32_t buffer = f.sp() + 32, box = f.sp() + 40;
  const uint32_t titles = CALL_RA(tamain_8002a4a4, 0x8003903c);
  const uint32_t c0 = CALL_RA(tamain_80035360, 0x8003904c, 0, b);
  CALL_RA(tamain_800380b8, 0x80039064, entry, uint32_t(x), uint32_t(y), b);
  CALL_RA(tamain_8006c770, 0x8003906c, 2);
  CALL_RA(tamain_8006c840, 0x80039074, 0);
  CALL_RA(tamain_8006c854, 0x80039088, CALL_RA(tamain_80035360, 0x80039080, 6, lvl));
  const uint32_t driven = lw(titles + 4 * lbu(kLicenceTest));
  int32_t w = int32_t(CALL_RA(tamain_80035f44, 0x800390bc, driven));
  CALL_RA(tamain_80035e08, 0x800390d8, entry, uint32_t(x + 160 - (w >> 1)), uint32_t(y + 40), driven);
  const uint32_t band = ((b >> 2) & 0xFF) << 16 | ((b >> 3) & 0xFF) << 8 | ((b >> 3) & 0xFF);
  CALL_RA(tamain_8006f4d0, 0x80039130, entry, corners(box, x, y + 42, x + 319, y + 57), band);
  const int32_t n = sbyte(kW + kLwTests);
  for (int32_t i = 0; i < n; ++i) {
    CALL_RA(tamain_80038ed0, 0x8003917c, entry, uint32_t(168 - 12 * n + 24 * i), uint32_t(y + 62), b, uint32_t(i));
    loop_edge(cpu, 10, 0x8003914c);
  }
  CALL_RA(tamain_8006c770, 0x8003919c, 2);
  const bool on2 = sbyte(kLicencePostTestMenu + kGenCursor) == int32_t(kChoiceItem);
  const int32_t sel = sbyte(kW + kLwChosen);
  CALL_RA(tamain_8006c854, 0x800391c8, grey(lvl));
  const int32_t w2 = int32_t(CALL_RA(tamain_8003a8bc, 0x800391e0, 2, kChosenLabel, 0));
  CALL_RA(tamain_8003a874, 0x8003920c, entry, uint32_t(x + 72), uint32_t(y + 132), kChosenLabel, 0);
  if (on2 && lbu(kTamainMenuLib.blink_bit) != 0) {
    CALL_RA(tamain_8003b658, 0x80039248, entry, uint32_t(x + w2 + 63), uint32_t(y + 140), c0);
    CALL_RA(tamain_8003b610, 0x8003925c, entry, uint32_t(x + w2 + 91), uint32_t(y + 140), c0);
  }
  CALL_RA(tamain_8007bf4c, 0x8003926c, buffer, kChosenFormat, uint32_t(sel + 1));
  uint32_t number = grey(lvl);
  if (on2) number = grey(CALL_RA(tamain_800355d0, 0x8003929c, 0, lvl));
  CALL_RA(tamain_8006c854, on2 ? 0x800392ac : 0x80039280, number);
  CALL_RA(tamain_8003a874, 0x800392c8, entry, uint32_t(x + w2 + 72), uint32_t(y + 132), buffer, 0);
  CALL_RA(tamain_8006c770, 0x800392d0, 1);
  CALL_RA(tamain_8006c854, 0x800392e4, CALL_RA(tamain_80035360, 0x800392dc, 6, lvl));
  CALL_RA(tamain_80035e08, 0x80039310, entry, uint32_t(x + 80), uint32_t(y + 149), lw(titles + 4 * uint32_t(sel)));
  const uint32_t c4 = CALL_RA(tamain_80035360, 0x8003931c, 4, b);
  CALL_RA(tamain_8006f4d0, 0x80039360, entry + 4, corners(box, x + 72, y + 162, x + 391, y + 162), c4);
  CALL_RA(tamain_8006f4d0, 0x800393a0, entry + 4, corners(box, x + 52, y + 142, x + 62, y + 152), c4);
  CALL_RA(tamain_8003b9f8, 0x800393dc, entry, kLicencePostTestMenu, uint32_t(x + 72), uint32_t(y + 96), pass, b, 0,
          0);
  CALL_RA(tamain_80038210, 0x800393fc, entry + 8000, uint32_t(x), uint32_t(y), lvl, lvl, lvl);
  ret(cpu, 0);
  f.leave();
}

// The post-test menu's drawing is patched: the HD screens capture it.
void tamain_80038ff8(CPU* cpu) {
  hook_stub(cpu, hook_post_test, TA_FN(tamain_80038ff8_orig), HookGate::kOffInBothModes);
}

// The post-test menu's start: the tile picture uploaded, the tests counted
// (the last one only once the others are passed), the test after the one
// driven suggested, the cursor on item 1 after a test without an award,
// and the menu's own track.
void tamain_80039430(CPU* cpu) {
  charge(cpu, 40);
  GuestFrame<{.size = 32, .ra_at = 24}> f(cpu);
  CALL_RA(tamain_800705d4, 0x8003946c, kTileImage, kTileImageClut, kOwnSize, kTileImagePixels, kOwnSize, 1);
  const uint32_t count = CALL_RA(tamain_8002a358, 0x80039474);
  sb(kW + kLwTests, count);
  const uint32_t all = CALL_RA(tamain_8002a43c, 0x80039484);
  const int32_t selectable = int8_t(all == 0 ? count - 1 : count);
  sb(kW + kLwSelectable, uint32_t(selectable));
  int32_t next = sbyte(kW + kLwTest) + 1;
  if (next >= selectable) next = selectable - 1;
  sb(kW + kLwChosen, uint32_t(next));
  CALL_RA(tamain_8003b844, 0x800394cc, kLicencePostTestMenu);
  if (lbu(kW + kLwAward) == 0) CALL_RA(tamain_8003b8b4, 0x800394e8, kLicencePostTestMenu, 1);
  CALL_RA(tamain_8003a2a4, 0x800394f0);
  CALL_RA(tamain_8003a244, 0x800394f8, kPostTestTrack);
  ret(cpu, 0);
  f.leave();
}

// The records screen's frame: the test list and the row menu follow the
// pad; back or any choice returns to the post-test menu.
void tamain_8003950c(CPU* cpu) {
  charge(cpu, 30);
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  CALL_RA(tamain_8003a2cc, 0x8003952c);
  if (!input_live()) {
    ret(cpu, 0);
    f.leave();
    return;
  }
  sb(kTamainMenuLib.picture_request, 1);
  CALL_RA(tamain_80040ee0, 0x80039554, kLicenceTestList, pad1());
  const uint32_t r = CALL_RA(tamain_8003b91c, 0x80039568, kLicenceRowMenu, pad1());
  CALL_RA(tamain_8003b854, 0x80039574, kLicenceRowMenu);
  if (r == kListNothing) {
    ret(cpu, 0);
  } else {
    CALL_RA(tamain_80035740, 0x80039598, r == kListBack ? kFxBack : kFxConfirm);
    ret(cpu, 1);
  }
  f.leave();
}

// The table of one test's records: the test's number and title, then each
// drawn row of the layout with its medal (gold, silver, then bronze for
// every row from the third) and its record row.
void tamain_800395b4_orig(CPU* cpu) {
  charge(cpu, 80);
  const uint32_t entry = cpu->a0(), level = cpu->a3();
  const int32_t x = int32_t(cpu->a1()), y = int32_t(cpu->a2());
  const uint32_t t = arg<4>(cpu), layout = arg<5>(cpu), table = arg<6>(cpu);
  GuestFrame<{.size = 112, .ra_at = 104, .s_at = 72, .s_count = 8}> f(cpu);
  const uint32_t buffer = f.sp() + 56;  // above the record row's eleven argument words
  const uint32_t titles = CALL_RA(tamain_8002a4a4, 0x800395fc);
  CALL_RA(tamain_8006c840, 0x80039608, 2);
  CALL_RA(tamain_8006c854, 0x80039620, CALL_RA(tamain_80035360, 0x80039618, 3, level >> 1));
  CALL_RA(tamain_8006c770, 0x80039628, 2);
  CALL_RA(tamain_8007bf4c, 0x8003963c, buffer, kTestFormat, t + 1);
  int32_t w = int32_t(CALL_RA(tamain_8003a8bc, 0x8003964c, 2, buffer, 0));
  CALL_RA(tamain_8006c9f0, 0x80039664, entry, uint32_t(x - (w >> 1)), uint32_t(y + 48), buffer);
  const uint32_t title = lw(titles + 4 * t);
  w = int32_t(CALL_RA(tamain_80035f44, 0x80039678, title));
  CALL_RA(tamain_8006c854, 0x80039690, CALL_RA(tamain_80035360, 0x80039688, 6, level >> 1));
  CALL_RA(tamain_80035e08, 0x800396a8, entry, uint32_t(x - (w >> 1)), uint32_t(y + 63), title);
  for (uint32_t j = 0; j < kRowsMax; ++j) {
    const int32_t k = sbyte(layout + kRowsIndex + j);
    if (k < 0) break;
    const int32_t yj = int16_t(lhu(layout + kRowsY + 2 * j));
    const uint32_t lj = lbu(layout + kRowsGrey + j);
    const int32_t m = 3 - k >= 1 ? 3 - k : 1;
    CALL_RA(tamain_8003ad10, 0x80039700, kMedalImages + kMenuImageBytes * uint32_t(m), entry, uint32_t(x - 107),
            uint32_t(yj + 6), lj);
    const uint32_t row = table + kListRowBytes * uint32_t(k);
    CALL_RA(tamain_80040b84, 0x80039750, entry, uint32_t(k), kListRows, uint32_t(x - 122), uint32_t(yj - 5), lj,
            row, lw(row + kListRowValue), 0xFFFFFFFF, 1, 0);
    loop_edge(cpu, 30, 0x800396c0);
  }
  f.leave();
}

// The records' table is patched: the HD screens read the rows it shows.
void tamain_800395b4(CPU* cpu) {
  hook_stub(cpu, hook_records, TA_FN(tamain_800395b4_orig), HookGate::kOffInBothModes);
}

// The records screen's drawing: the test list, the tables of the tests at
// its slots (the outgoing one too while it slides), the band and the
// gradient behind them.
void tamain_80039790(CPU* cpu) {
  charge(cpu, 80);
  const uint32_t entry = cpu->a0(), pass = cpu->a3(), b = arg<4>(cpu);
  const int32_t x = int32_t(cpu->a1()), y = int32_t(cpu->a2());
  GuestFrame<{.size = 272, .ra_at = 264, .s_at = 232, .s_count = 8}> f(cpu);
  // above the gradient's twelve argument words: the slot record, the band's
  // corners, the row layout
  const uint32_t slots = f.sp() + 64, box = f.sp() + 76, layout = f.sp() + 84;
  CALL_RA(tamain_800412b8, 0x800397f8, slots, entry, kLicenceTestList, uint32_t(x + 160), uint32_t(y + 56), b, 1);
  const int32_t k2 = sbyte(slots + kSlideLeaving);
  if (k2 >= 0) {
    const uint32_t x2 = uint32_t(int32_t(int16_t(lhu(slots + kSlideOldX)))), l2 = lbu(slots + kSlideOldLevel);
    CALL_RA(tamain_8003b9f8, 0x80039834, entry, kLicenceRowMenu, x2, uint32_t(y + 100), pass, l2, 1, layout);
    CALL_RA(tamain_800395b4, 0x8003986c, entry, x2, uint32_t(y), l2, uint32_t(k2), layout,
            lw(kW + kLwRecords) + kListBytes * uint32_t(k2));
  }
  const int32_t k1 = sbyte(slots + kSlideCurrent);
  const uint32_t x1 = uint32_t(int32_t(int16_t(lhu(slots + kSlideCurX)))), l1 = lbu(slots + kSlideCurLevel);
  CALL_RA(tamain_8003b9f8, 0x800398a0, entry, kLicenceRowMenu, x1, uint32_t(y + 100), pass, l1, 1, layout);
  CALL_RA(tamain_800395b4, 0x800398d8, entry, x1, uint32_t(y), l1, uint32_t(k1), layout,
          lw(kW + kLwRecords) + kListBytes * uint32_t(k1));
  const uint32_t c = CALL_RA(tamain_80035360, 0x80039910, 20, b >> 2);
  CALL_RA(tamain_8006f4d0, 0x80039920, entry, corners(box, x, y + 48, x + 319, y + 81), c);
  CALL_RA(tamain_8003b74c, 0x80039964, entry + 16000, uint32_t(x), uint32_t(y), 320, 240, b, 0, 32, 64, 32, 16, 16);
  ret(cpu, 0);
  f.leave();
}

// The records screen's start: the class's tables, the test list opened on
// the test just driven, eight blank rows in the row menu.
void tamain_80039994(CPU* cpu) {
  charge(cpu, 60);
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  sw(kW + kLwRecords, kLicenceRankings + kListGroupBytes * uint32_t(sbyte(kW + kLwClass)));
  for (uint32_t i = 0; i < kListRows; ++i) {
    sb(kW + kLwTestItems + kSelItemSize * i + kSelItemKind, kItemKindList);
    loop_edge(cpu, 4, 0x800399c8);
  }
  CALL_RA(tamain_80040e8c, 0x80039a1c, kLicenceTestList);
  const uint32_t test = lbu(kW + kLwTest);
  sw(kLicenceTestList + kSelItems, kW + kLwTestItems);
  sb(kLicenceTestList + kSelCount, kListRows);
  sb(kLicenceTestList + kSelCursor, test);
  sb(kLicenceTestList + kSelPrevCursor, test);
  for (uint32_t i = 0; i < kListRows; ++i) {
    const uint32_t item = kW + kLwRowItems + kGenItemSize * i;
    sb(item + kGenItemKind, kItemKindSpace);
    sw(item + kGenItemLabel, kRowLabel);
    loop_edge(cpu, 5, 0x80039a34);
  }
  sb(kLicenceRowMenu + kGenRowHeight, kRowHeight);
  sb(kLicenceRowMenu + kGenRowGap, kRowGap);
  sb(kLicenceRowMenu + kGenCount, kListRows);
  sw(kLicenceRowMenu + kGenItems, kW + kLwRowItems);
  CALL_RA(tamain_8003b844, 0x80039a84, kLicenceRowMenu);
  ret(cpu, 0);
  f.leave();
}

// The licence after-race screens' loader: the licence picture loaded once
// per residence, the work record filled from the test's award a0, record
// row a1 and flags a2, the screens run from the prize screen after an
// award (else from the post-test menu); v0 = the result they left.
// A picture whose stored size would run past the end of RAM is logged and
// neither loaded nor uploaded; the screens run without it.
void tamain_80039aa4(CPU* cpu) {
  charge(cpu, 60);
  const uint32_t award = cpu->a0(), row = cpu->a1(), flags = cpu->a2();
  GuestFrame<{.size = 40, .ra_at = 32, .s_at = 28, .s_count = 1}> f(cpu);
  if (lbu(kPictureLoaded) == 0) {
    sb(kPictureLoaded, 1);
    CALL_RA(tamain_80070170, 0x80039af8, kDriveMode);
    const uint32_t sector = f.sp() + 24;
    uint32_t name = CALL_RA(tamain_8007bbec, 0x80039b08, kPictureKey);
    if (name == 0) {
      rt_log(0, "licence screens: the game data has no setting %s for the licence picture",
             guest_file_name(kPictureKey).c_str());
    } else {
      const uint32_t table = CALL_RA(tamain_8006ad00, 0x80039b20, name, sector, kArchiveTable, kArchiveTableBytes);
      name = CALL_RA(tamain_8007bbec, 0x80039b34, kPictureKey);
      const uint64_t size = (uint64_t(lw(table + kPictureSizeWord)) + 3) & ~uint64_t(3);
      if (uint64_t(kPicture) + size > kRamEnd) {
        rt_log(0, "licence screens: the licence picture of %s (%llu bytes) would run past the end of RAM; not loaded",
               guest_file_name(name).c_str(), static_cast<unsigned long long>(size));
      } else {
        CALL_RA(tamain_8006ae3c, 0x80039b60, name, table, lw(sector), kPictureEntry, kPicture, uint32_t(size));
        CALL_RA(tamain_800705d4, 0x80039b8c, kPicture, kPictureClut, kOwnSize, kPicturePixels, kOwnSize, 1);
      }
    }
  }
  cpu->s(0) = award;
  CALL_RA(tamain_8008b840, 0x80039b98, kLoaderNote);
  sb(kW + kLwAward, award);
  sb(kW + kLwRecordRow, row);
  sb(kW + kLwFlags, flags);
  sb(kW + kLwClass, lbu(kLicenceClass));
  sb(kW + kLwTest, lbu(kLicenceTest));
  CALL_RA(tamain_8003cbec, 0x80039bf0, kW + kLwNewCar, 1, kLicencePostTestScreen, kNewCarColour, 0);
  sb(kW + kLwChosen, 0);
  sw(kTamainMenuLib.root_cell, int32_t(cpu->s(0)) < 1 ? kLicencePostTestScreen : kLicencePrizeScreen);
  CALL_RA(tamain_8003a604, 0x80039c28, kTamainMenuLib.menu_work, kLauncherScreen);
  CALL_RA(tamain_8006efbc, 0x80039c30);
  CALL_RA(tamain_800701c4, 0x80039c38, 1);
  CALL_RA(tamain_8003a6e8, 0x80039c40);
  CALL_RA(tamain_800701c4, 0x80039c48, 1);
  ret(cpu, uint32_t(sbyte(kW + kLwResult)));
  f.leave();
}
