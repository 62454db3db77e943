// The start-up card check: when taos starts from the boot executable, slot
// 0's directory is read, the game's save file looked for and read, its
// record verified and taken into the hand-over record with its volumes; one
// step a frame, under a two-line message. Then, unless the start path says
// otherwise, the start menu's five-way choice. The check's debug notes are
// not written: their formats are not known here and nothing depends on them.
#include "game/common/sdk/card/card_dir.h"
#include "game/common/cards/card_work.h"
#include "game/common/menus/menu_work.h"
#include "game/taos/taos_data.h"
#include "runtime/guest.h"

namespace {

constexpr uint32_t kWork = 0x801a802c;       // CardWork
constexpr uint32_t kDataBuffer = 0x8018902c;
constexpr uint32_t kSaveName = 0x8004b62c;   // the save file's name
constexpr uint32_t kWaitCallback = 0x8007aadc;
constexpr uint32_t kSaveRecord = 512;        // from the buffer: the saved career record
constexpr uint32_t kCheckBlocks = 5;         // the save's size before the directory says it
constexpr uint32_t kBlockBytes = 8192;
constexpr uint32_t kDirMax = 15;             // entries the listing area holds

// The check machine's cells.
constexpr uint32_t kWait = 0x80076090;   // frames the last code still shows
constexpr uint32_t kCode = 0x80076091;   // the code shown meanwhile
constexpr uint32_t kState = 0x80076092;
constexpr uint32_t kShown = 0x80076093;  // the code the screen draws
enum : uint32_t { kStateStart = 0, kStateDirectory = 1, kStateRead = 2, kStateDone = 3 };
enum : uint32_t { kCodeChecking = 1, kCodeFound = 2, kCodeLoaded = 3, kCodeDone = 4, kCodeFailed = 5 };
constexpr uint32_t kEndFrames = 60, kFoundFrames = 2;

// The start path's screens and choice.
constexpr uint32_t kClosingScreen = 0x8004ddfc, kStartMenu = 0x8004db10;
constexpr uint32_t kStartChoice = 0x8004dad8;  // signed byte 1..5
constexpr uint32_t kStartArg = 0x8004dad9;
constexpr uint32_t kHighlights = 0x8004dadc;   // x, y halves by choice
constexpr int32_t kChoices = 5;

// Texts: the message block's first line, the second's distance by code.
constexpr uint32_t kFirstLine = 0x8007702c, kEmptyText = 0x8004b4b4;
constexpr uint32_t kSecondChecking = 143, kSecondFound = 910, kSecondLoaded = 933, kSecondFailed = 754;


constexpr uint32_t kPadConfirm = 0x6000, kPadUp = 0x0010, kPadDown = 0x0040;
constexpr uint32_t kFxStep = 0, kFxConfirm = 4;
constexpr uint32_t kSemiTransparent = 0x02000000;
constexpr uint32_t kMenuMusic = 6;

uint32_t point(int32_t x, int32_t y) { return (uint32_t(y) << 16) | (uint32_t(x) & 0xFFFF); }

// Ends the check with code c, shown for 60 frames.
uint32_t finish(uint32_t c) {
  sb(kState, kStateDone);
  sb(kCode, c);
  sb(kWait, kEndFrames);
  return c;
}

uint32_t live() { return lbu(lw(kCurrentMenuWork) + kMenuInputLive); }

}  // namespace

// one frame of the start-up card check: v0 = the code to show (1 checking,
// 2 found, 3 loaded, 4 done, 5 failed)
void taos_80011bb0(CPU* cpu) {
  charge(cpu, 12);
  GuestFrame<{.size = 32, .ra_at = 28, .s_at = 16, .s_count = 3}> f(cpu);
  uint32_t result = kCodeDone;
  const uint32_t wait = lbu(kWait);
  if (wait != 0) {
    sb(kWait, wait - 1);
    result = lbu(kCode);
  } else {
    switch (lbu(kState)) {
      case kStateStart:
        sb(kWork + kWorkCard, 0);
        CALL_RA(taos_8003ae88, kCallRa, 0u);
        CALL(taos_8003b0f4);
        sb(kState, kStateDirectory);
        sb(kWork + kWorkStatus, 0);
        result = kCodeChecking;
        break;
      case kStateDirectory: {
        CALL(taos_80011b58);
        const int32_t status = int8_t(lbu(kWork + kWorkStatus));
        if (status == kCardReady) {
          const uint32_t n = CALL_RA(taos_8003b454, kCallRa, kWork + kWorkDir);
          sh(kWork + kWorkDirCount, n);
          if (n == 0) break;
          // The listing area holds 15 entries; a card never lists more.
          const uint32_t count = n > kDirMax ? kDirMax : n;
          for (cpu->s(0) = 0; cpu->s(0) < count; ++cpu->s(0)) {
            const uint32_t e = kWork + kWorkDir + kCardEntrySize * cpu->s(0);
            if (CALL_RA(taos_80040fb8, kCallRa, e + kCardEntryName, lw(kWork + kWorkName)) == 0) {
              const int32_t size = int32_t(lw(e + kCardEntryBytes));
              sw(kWork + kCardWorkBlocks, uint32_t((size + int32_t(kBlockBytes - 1)) / int32_t(kBlockBytes)));
              sb(kState, kStateRead);
              sb(kCode, kCodeFound);
              sb(kWait, kFoundFrames);
              result = kCodeFound;
              break;
            }
            loop_edge(cpu, 10, 0x80011bb0);
          }
        } else if (status == kCardFailed || status == kCardMissing || status == kCardNewOther) {
          result = finish(kCodeChecking);
        } else {
          result = kCodeChecking;  // busy, or a status the check does not know
        }
        break;
      }
      case kStateRead: {
        CALL(taos_80011b58);
        bool loaded = false;
        if (int8_t(lbu(kWork + kWorkStatus)) == kCardReady) {
          CALL(taos_80014c44);
          const uint32_t buffer = lw(kWork + kCardWorkBuffer);
          if (CALL_RA(taos_8003b4c4, kCallRa, lbu(kWork + kWorkCard), lw(kWork + kWorkName), buffer,
                      lw(kWork + kCardWorkBlocks)) != 0 &&
              CALL_RA(taos_80010ccc, kCallRa, buffer + kSaveRecord) != 0) {
            CALL(taos_8001017c);
            sb(kState, kStateDone);
            sb(kCode, kCodeLoaded);
            sb(kWait, kEndFrames);
            result = kCodeLoaded;
            loaded = true;
          }
        }
        if (!loaded) {
          result = finish(kCodeFailed);
        }
        break;
      }
      default: break;
    }
  }
  f.leave();
  ret(cpu, result);
}

// prepares the start-up check: a load of the save file into the card
// buffer, the machine at its start, nothing called while the card waits
void taos_80011ed4(CPU* cpu) {
  charge(cpu, 14);
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  sw(kWork + kCardWorkBuffer, kDataBuffer);
  sw(kWork + kCardWorkBlocks, kCheckBlocks);
  sb(kWork + kCardWorkLoad, 1);
  sb(kWork + kCardWorkKind, 0);
  sw(kWork + kWorkName, kSaveName);
  sb(kWait, 0);
  sb(kState, kStateStart);
  CALL(taos_80014c74);
  sw(kWaitCallback, 0);
  f.leave();
  ret(cpu, 0);
}

// the card check screen's input: a check step while input is live; when
// it is done, the closing screen or the start menu on its choice
void taos_80011f4c(CPU* cpu) {
  charge(cpu, 10);
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  uint32_t action = 0;
  if (live() != 0) {
    const uint32_t code = CALL(taos_80011bb0) & 0xFF;
    sb(kShown, code);
    if (code == kCodeDone) {
      if (lbu(kStartArg) != 0) {
        CALL_RA(taos_80013c00, kCallRa, kClosingScreen);
      } else {
        CALL_RA(taos_80013c00, kCallRa, kStartMenu);
        const uint32_t mode = lbu(kTaosHandover + kHandoverEntryMode);
        sb(kStartChoice, mode != 0 ? mode : 1);
      }
      action = 3;
    }
  }
  f.leave();
  ret(cpu, action);
}

// the card check screen's drawing: the two lines of the code's message,
// centred, over a black screen
void taos_80011ffc(CPU* cpu) {
  charge(cpu, 20);
  const uint32_t e = cpu->a0() - 32;
  const int32_t dx = int32_t(cpu->a1()), dy = int32_t(cpu->a2());
  const uint32_t b = arg<4>(cpu);
  GuestFrame<{.size = 40, .ra_at = 36, .s_at = 24, .s_count = 3}> f(cpu);
  const uint32_t corners = f.sp() + 16;
  CALL_RA(taos_8002b568, kCallRa, CALL_RA(taos_80013cbc, kCallRa, 6u, uint32_t(int32_t(b) >> 1)));
  CALL_RA(taos_8002b484, kCallRa, 2u);
  CALL_RA(taos_8002b554, kCallRa, 0u);
  uint32_t first = kFirstLine, second;
  switch (lbu(kShown)) {
    case kCodeChecking: second = kFirstLine + kSecondChecking; break;
    case kCodeFound: second = kFirstLine + kSecondFound; break;
    case kCodeLoaded: second = kFirstLine + kSecondLoaded; break;
    case kCodeFailed: second = kFirstLine + kSecondFailed; break;
    default: first = second = kEmptyText; break;
  }
  const uint32_t lines[2] = {first, second};
  for (uint32_t i = 0; i < 2; ++i) {
    const int32_t w = int32_t(CALL_RA(taos_8002b5f4, kCallRa, 2u, lines[i]));
    CALL_RA(taos_8002b704, kCallRa, e, uint32_t(160 + dx - w / 2), uint32_t(110 + 24 * int32_t(i) + dy), lines[i]);
  }
  sw(corners, point(dx, dy));
  sw(corners + 4, point(dx + 319, dy + 239));
  CALL_RA(taos_8002a074, kCallRa, e, corners, 0u);
  f.leave();
  ret(cpu, 0);
}

// the card check screen's init: the check prepared
void taos_80012164(CPU* cpu) {
  charge(cpu, 6);
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  CALL(taos_80011ed4);
  f.leave();
  ret(cpu, 0);
}

// the start menu's input: confirm closes the run; up and down step the
// choice round 1..5, held directions repeating
void taos_80012190(CPU* cpu) {
  charge(cpu, 12);
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  CALL(taos_80017c1c);
  uint32_t action = 0;
  const uint32_t mw = lw(kCurrentMenuWork);
  if (lbu(mw + kMenuInputLive) != 0) {
    const uint32_t pad = lhu(mw + kMenuPad1 + 4) | lhu(mw + kMenuPad1 + 8);
    if (pad & kPadConfirm) {
      CALL_RA(taos_8001409c, kCallRa, kFxConfirm);
      CALL_RA(taos_80013c00, kCallRa, kClosingScreen);
      action = 3;
    } else {
      if (pad & kPadUp) {
        CALL_RA(taos_8001409c, kCallRa, kFxStep);
        int32_t c = int8_t(lbu(kStartChoice)) - 1;
        sb(kStartChoice, uint32_t(c <= 0 ? kChoices : c));
      }
      if (pad & kPadDown) {
        CALL_RA(taos_8001409c, kCallRa, kFxStep);
        int32_t c = int8_t(lbu(kStartChoice)) + 1;
        sb(kStartChoice, uint32_t(c >= kChoices + 1 ? 1 : c));
      }
    }
  }
  f.leave();
  ret(cpu, action);
}

// the start menu's drawing: a green box round the choice over the backdrop
void taos_80012298(CPU* cpu) {
  charge(cpu, 24);
  const uint32_t e = cpu->a0();
  const int32_t dx = int32_t(cpu->a1()), dy = int32_t(cpu->a2());
  const uint32_t b = arg<4>(cpu);
  GuestFrame<{.size = 48, .ra_at = 40, .s_at = 32, .s_count = 2}> f(cpu);
  const uint32_t corners = f.sp() + 24;
  const uint32_t at = kHighlights + 4 * uint32_t(int32_t(int8_t(lbu(kStartChoice))));
  const int32_t x = int16_t(lhu(at)), y = int16_t(lhu(at + 2));
  sw(corners, point(x - 2 + dx, y - 2 + dy));
  sw(corners + 4, point(x + 105 + dx, y + 24 + dy));
  const uint32_t colour = ((b >> 3) & 0xFF) | ((b >> 2) & 0xFF) << 8 | ((b >> 3) & 0xFF) << 16;
  CALL_RA(taos_8002a074, kCallRa, e - 32, corners, colour | kSemiTransparent);
  CALL_RA(taos_8002a030, kCallRa, e, 0x220u);
  const uint32_t g = b >> 1;
  CALL_RA(taos_80018080, kCallRa, e - 32, uint32_t(dx), uint32_t(dy), g, g, g);
  f.leave();
  ret(cpu, 0);
}

// the start menu's init: the menu music
void taos_800123b4(CPU* cpu) {
  charge(cpu, 4);
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  CALL_RA(taos_80017b94, kCallRa, kMenuMusic);
  f.leave();
  ret(cpu, 0);
}
