// The second branch's menu: a list with a help line for the item under the
// cursor; by the executable's case table an item asks the card screen for a
// recording, opens the recordings screen, goes back or does nothing, and an
// item of 5 or more closes the run.
#include "game/common/menus/gen_menu.h"
#include "game/common/menus/menu_work.h"
#include "runtime/guest.h"

namespace {

constexpr uint32_t kMenu = 0x8004e884;
constexpr uint32_t kHelpTexts = 0x8004e848;
constexpr uint32_t kCases = 0x8004c2a8;  // by the list input's result + 2
constexpr uint32_t kCaseCount = 7;
constexpr uint32_t kPictureRequest = 0x8004dd29;
constexpr uint32_t kCardScreen = 0x8004dd3c, kRecordingsScreen = 0x8004ee4c, kClosingScreen = 0x8004ddfc;
constexpr uint32_t kMusicKeep = 0x80017c1c, kCardFrame = 0x8001ddf0;  // the requests' two routines
constexpr uint32_t kFxBack = 2, kFxConfirm = 4;
constexpr uint32_t kMenuMusic = 6;

constexpr uint32_t kCaseBack = 0x8001de90, kCaseWatch = 0x8001dea0, kCaseSave2 = 0x8001decc,
                   kCaseSave1 = 0x8001df20, kCaseList = 0x8001df74, kCaseNothing = 0x8001dfb8;

constexpr uint32_t kGrey = 0x010101;

}  // namespace

// the second-branch menu's input: v0 = 0 nothing, 1 back, 3 a screen pushed
void taos_8001de24(CPU* cpu) {
  charge(cpu, 12);
  GuestFrame<{.size = 48, .ra_at = 44}> f(cpu);  // ten arguments out
  CALL(taos_80017c1c);
  uint32_t action = 0;
  const uint32_t mw = lw(kCurrentMenuWork);
  if (lbu(mw + kMenuInputLive) != 0) {
    sb(kPictureRequest, 1);
    const uint32_t r = CALL_RA(taos_80022af0, kCallRa, kMenu, mw + kMenuPad1);
    const uint32_t k = r + 2;
    if (k >= kCaseCount) {
      CALL_RA(taos_8001409c, kCallRa, kFxConfirm);
      CALL_RA(taos_80013c00, kCallRa, kClosingScreen);
      action = 3;
    } else {
      const uint32_t target = lw(kCases + 4 * k);
      switch (target) {
        case kCaseBack:
          CALL_RA(taos_8001409c, kCallRa, kFxBack);
          action = 1;
          break;
        case kCaseWatch:
        case kCaseList:
          CALL_RA(taos_8001409c, kCallRa, kFxConfirm);
          CALL_RA(taos_800178c0, kCallRa, kMusicKeep, kCardFrame);
          CALL_RA(taos_80013c00, kCallRa, target == kCaseWatch ? kCardScreen : kRecordingsScreen);
          action = 3;
          break;
        case kCaseSave2:
        case kCaseSave1:
          CALL_RA(taos_8001409c, kCallRa, kFxConfirm);
          CALL_RA(taos_80017974, kCallRa, 0u, target == kCaseSave2 ? 2u : 1u, 0u, 0u, 0u, 0u, 0u, 0u, kMusicKeep,
                  kCardFrame);
          CALL_RA(taos_80013c00, kCallRa, kCardScreen);
          action = 3;
          break;
        case kCaseNothing: break;
        default:
          f.leave();
          rt_jump(cpu, target);
          return;
      }
    }
  }
  f.leave();
  ret(cpu, action);
}

// the second-branch menu's drawing: the list centred on y + 120, the help
// line of the cursor item, the backdrop
void taos_8001dfd0(CPU* cpu) {
  charge(cpu, 20);
  const uint32_t e = cpu->a0();
  const int32_t x = int32_t(cpu->a1()), y = int32_t(cpu->a2());
  const uint32_t pass = cpu->a3(), b = arg<4>(cpu);
  GuestFrame<{.size = 40, .ra_at = 36}> f(cpu);  // eight arguments out
  const int32_t h = int32_t(CALL_RA(taos_80022ac4, kCallRa, kMenu));
  CALL_RA(taos_80022bcc, kCallRa, e, kMenu, uint32_t(x + 76), uint32_t(y + 120 - h / 2), pass, b, 0u, 0u);
  const uint32_t help = lw(kHelpTexts + 4 * uint32_t(int32_t(int8_t(lbu(kMenu + kGenCursor)))));
  CALL_RA(taos_8002b554, kCallRa, 0u);
  CALL_RA(taos_8002b484, kCallRa, 2u);
  CALL_RA(taos_8002b568, kCallRa, ((b >> 1) & 0xFF) * kGrey);
  const int32_t w = int32_t(CALL_RA(taos_800148a0, kCallRa, help));
  CALL_RA(taos_80014764, kCallRa, e, uint32_t(x + 160 - w / 2), uint32_t(y + 208), help);
  const uint32_t g = b >> 1;
  CALL_RA(taos_80018080, kCallRa, e + 4 * 2000, uint32_t(x), uint32_t(y), g, g, g);
  f.leave();
  ret(cpu, 0);
}

// the second-branch menu's init: the cursor on the first item, the music
void taos_8001e0e8(CPU* cpu) {
  charge(cpu, 6);
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  CALL_RA(taos_80022a18, kCallRa, kMenu);
  CALL_RA(taos_80017b94, kCallRa, kMenuMusic);
  f.leave();
  ret(cpu, 0);
}
