// The ordinary page view: the list-pick opener, the initial screen handler
// (back page, confirmed link, list pick, frame step and title time-out), the
// page switch that starts a page's music or special screen, and the hub
// that acts on a confirmed link's name or opens it as a page.
#include "game/common/engine/handover.h"
#include "game/tamenu/pages/page_layout.h"
#include "game/tamenu/program/screens.h"
#include "game/tamenu/screens/navigation.h"
#include "game/tamenu/screens/page_table.h"
#include "game/tamenu/tamenu_data.h"
#include "runtime/guest.h"

namespace {

// Menu sound effects.
constexpr uint32_t kSoundBack = 3, kSoundAccept = 5, kSoundRefuse = 6;

// Pad bits of a button event.
constexpr uint32_t kButtonsBack = 0x9000, kButtonsConfirm = 0x6000, kButtonRight = 0x20;
constexpr uint32_t kListPageCode = 57;  // pages whose list opens with right
constexpr uint32_t kListPickModeRight = 2;

constexpr uint32_t kTitleIdleFrames = 900;

// The page switch's cases.
constexpr int32_t kFirstShopPage = 165, kLastShopPage = 654;
constexpr int32_t kFirstGaragePage = 100, kLastGaragePage = 109;
constexpr int32_t kFlagPage = 19, kCarWashPage = 49;
constexpr uint32_t kFlagByte = 3;  // career flag byte read for page 19
constexpr uint32_t kFlagFormat = 0x80054cac;
struct PageMusic {
  int32_t page;
  uint32_t track;
};
constexpr PageMusic kPageMusic[] = {{1, 1},  {2, 0},   {3, 0},   {8, 3},  {12, 3}, {40, 3},
                                    {49, 2}, {50, 11}, {54, 13}, {58, 9}, {62, 8}, {66, 10},
                                    {70, 6}, {74, 4},  {78, 7},  {82, 5}, {86, 12}};

// The hub's names, its log line and what its last special name leaves.
constexpr uint32_t kListName = 0x80054cc8, kGarageListName = 0x80054cd4, kCardName = 0x80054ce0;
constexpr uint32_t kShopCarName = 0x80054ce4, kListScreenName = 0x80054cf8;
constexpr uint32_t kTwoPlayerAName = 0x80054cfc, kTwoPlayerBName = 0x80054d04;
constexpr uint32_t kRaceEntryName = 0x80054d0c, kAmountsName = 0x80054d18, kEndName = 0x80054d24;
constexpr uint32_t kHubLogText = 0x80054d30;
constexpr uint32_t kShopCarPageCode = 25;
constexpr uint32_t kEndResultCode = 4;
constexpr uint32_t kEndFlags = kExitNow | kExitToA;

// The list-pick screen over the current handler, with its mode.
void open_list_pick(uint32_t mode) {
  sw(kListPickReturn, lw(kScreenRecord + kScreenHandler));
  sw(kScreenRecord + kScreenHandler, kListPickHandler);
  sb(kListPickMode, mode);
  sb(kListActive, 1);
}

bool names_equal(CPU* cpu, uint32_t name, uint32_t other, uint32_t compare_ra) {
  return CALL_RA(tamenu_80045628, compare_ra, name, other) == 0;
}

}  // namespace

// opens the list-pick screen in mode a0 over the current screen handler
void tamenu_8001a78c(CPU* cpu) {
  charge(cpu, 9);
  open_list_pick(cpu->a0() & 0xFF);
}

// the screen handler of pages without a screen of their own: back to the
// back page, a confirmed link to the hub, right to the list pick on list
// pages; each frame the page frame step and the title time-out
void tamenu_8001fda4(CPU* cpu) {
  charge(cpu, 6);
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  uint32_t input = cpu->a0(), kind = lw(input + kInputKind);
  if (kind == kInputPressed) {
    uint32_t buttons = lw(input + kPadButtons);
    if (buttons & kButtonsBack) {
      if (lbu(kBackPageSet) != 0) {
        CALL_RA(tamenu_800123bc, 0x8001fe00, kSoundBack);
        CALL_RA(tamenu_80021ed8, 0x8001fe08, kBackPageName);
        CALL_RA(tamenu_8001bd48, 0x8001fe10, kBackPageName);
      } else {
        CALL_RA(tamenu_800123bc, 0x8001fe20, kSoundRefuse);
      }
    } else if (buttons & kButtonsConfirm) {
      cpu->a0() = input;
      CALL_RA(tamenu_8002219c, 0x8001fe38);
    } else if ((buttons & kButtonRight) && lhu(kPageFirstAttribute) == kListPageCode) {
      if (CALL_RA(tamenu_8001a8c4, 0x8001fe5c, 0u) != 0)
        CALL_RA(tamenu_8001a78c, 0x8001fe6c, kListPickModeRight);
    }
  } else if (kind == kInputFrame) {
    CALL_RA(tamenu_8001b93c, 0x8001fe84, lw(input + kInputSlot));
    CALL_RA(tamenu_80026538, 0x8001fe8c);
  }
  f.leave();
}

// the page switch to the page named a0: v0 = its page id; starts the page's
// music, or the shop, garage or car wash screen on it
void tamenu_80021ed8(CPU* cpu) {
  charge(cpu, 6);
  GuestFrame<{.size = 24, .ra_at = 20, .s_at = 16, .s_count = 1}> f(cpu);
  int32_t id = int32_t(CALL_RA(tamenu_80015ba8, 0x80021ee8, cpu->a0()));
  cpu->s(0) = uint32_t(id);
  sb(kLinkFlagB, 1);
  charge(cpu, 6);
  if (id >= kFirstShopPage && id <= kLastShopPage) {
    CALL_RA(tamenu_8001cb74, 0x80021f0c, cpu->s(0));
    CALL_RA(tamenu_8001c1e4, 0x80021f18, uint32_t(int32_t(int16_t(cpu->s(0)))));
  } else if (id >= kFirstGaragePage && id <= kLastGaragePage) {
    CALL_RA(tamenu_80026a2c, 0x80021f40, uint32_t(int32_t(int16_t(lhu(kPageId)))));
  } else if (id == kFlagPage) {
    uint32_t flag = CALL_RA(tamenu_80012718, 0x80021f58, kFlagByte);
    CALL_RA(tamenu_8004f860, 0x80021f68, kFlagFormat, flag);
    if (CALL_RA(tamenu_80012718, 0x80021f70, kFlagByte) == 1) sb(kLinkFlagB, 0);
  } else if (id == int32_t(kPageTitleIdle)) {
    CALL_RA(tamenu_80012224, 0x80021f90);
  } else {
    for (const PageMusic& m : kPageMusic) {
      if (m.page != id) continue;
      CALL_RA(tamenu_80012504, 0x80021fa0, m.track);
      if (id == kCarWashPage) CALL_RA(tamenu_8002712c, 0x80021fb0);
      break;
    }
  }
  ret(cpu, cpu->s(0));
  f.leave();
}

// the link-name hub: acts on the confirmed link's name (a screen of its own,
// a list, a card or race-entry screen, the end of the run of screens) or
// opens it as a page; v0 = 1 when a page was opened or the run ended
void tamenu_8002219c(CPU* cpu) {
  charge(cpu, 8);
  GuestFrame<{.size = 32, .ra_at = 24, .s_at = 16, .s_count = 2}> f(cpu);
  uint32_t name = lw(kPageContext + kPcPointedName);  // the confirmed link's target
  cpu->s(0) = name;
  cpu->s(1) = lhu(kPageFirstAttribute);
  uint32_t taken = 0;
  if (name == 0) {
    CALL_RA(tamenu_800123bc, 0x800221c8, kSoundRefuse);
  } else if (int32_t r = int32_t(CALL_RA(tamenu_80021778, 0x800221d8, name)); r != 0) {
    taken = r > 0;
  } else if (names_equal(cpu, cpu->s(0), kListName, 0x800221f4)) {
    if (CALL_RA(tamenu_8001a8c4, 0x80022204, 0u) == 0) {
      CALL_RA(tamenu_800123bc, 0x80022214, kSoundRefuse);
    } else {
      CALL_RA(tamenu_800123bc, 0x80022224, kSoundAccept);
      open_list_pick(kListPickModeRight);
    }
  } else if (names_equal(cpu, cpu->s(0), kGarageListName, 0x80022250)) {
    if (int16_t(lhu(kTamenuCareer + kCareerCarCount)) == 0) {
      CALL_RA(tamenu_800123bc, 0x80022268, kSoundRefuse);
    } else {
      CALL_RA(tamenu_800123bc, 0x80022278, kSoundAccept);
      open_list_pick(kListPickModeRight);
    }
  } else if (CALL_RA(tamenu_80020f24, 0x800222a0, cpu->s(0)) != 0) {
  } else if (CALL_RA(tamenu_80020e58, 0x800222b0, cpu->s(0)) != 0) {
  } else if (names_equal(cpu, cpu->s(0), kCardName, 0x800222c4)) {
    CALL_RA(tamenu_8001ca90, 0x800222d4);
  } else if (names_equal(cpu, cpu->s(0), kShopCarName, 0x800222e4) &&
             cpu->s(1) == kShopCarPageCode) {
    CALL_RA(tamenu_800123bc, 0x80022300, kSoundAccept);
    CALL_RA(tamenu_8001c198, 0x80022308);
  } else if (names_equal(cpu, cpu->s(0), kListScreenName, 0x80022318)) {
    CALL_RA(tamenu_800123bc, 0x80022328, kSoundAccept);
    CALL_RA(tamenu_80019c84, 0x80022330);
  } else if (names_equal(cpu, cpu->s(0), kTwoPlayerAName, 0x80022340)) {
    CALL_RA(tamenu_800123bc, 0x80022350, kSoundAccept);
    CALL_RA(tamenu_80028270, 0x80022358, 0u);
  } else if (names_equal(cpu, cpu->s(0), kTwoPlayerBName, 0x80022368)) {
    CALL_RA(tamenu_800123bc, 0x80022378, kSoundAccept);
    CALL_RA(tamenu_80028270, 0x80022380, 1u);
  } else if (names_equal(cpu, cpu->s(0), kRaceEntryName, 0x80022390)) {
    CALL_RA(tamenu_800123bc, 0x800223a0, kSoundAccept);
    CALL_RA(tamenu_80014acc, 0x800223a8);
  } else if (names_equal(cpu, cpu->s(0), kAmountsName, 0x800223b8)) {
    CALL_RA(tamenu_800123bc, 0x800223c8, kSoundAccept);
    CALL_RA(tamenu_80028a4c, 0x800223d4, uint32_t(int32_t(int16_t(lhu(kPageId)))));
  } else if (CALL_RA(tamenu_800457f4, 0x800223e4, cpu->s(0), kEndName) == 0) {
    CALL_RA(tamenu_800123bc, 0x800223f4, kSoundAccept);
    CALL_RA(tamenu_8001272c, 0x800223fc, kEndResultCode);
    CALL_RA(tamenu_80012224, 0x80022404);
    sw(kExitFlags, lw(kExitFlags) | kEndFlags);
    CALL_RA(tamenu_8004f860, 0x80022420, kHubLogText, cpu->s(0));
    taken = 1;
  } else {
    CALL_RA(tamenu_800123bc, 0x80022430, kSoundAccept);
    CALL_RA(tamenu_80021ed8, 0x80022438, cpu->s(0));
    CALL_RA(tamenu_8001bd48, 0x80022440, cpu->s(0));
    CALL_RA(tamenu_8004f860, 0x8002244c, kHubLogText, cpu->s(0));
    taken = 1;
  }
  ret(cpu, taken);
  f.leave();
}

// the title time-out: on page 655 counts the frame, and on the 900th opens
// the page of name slot 5 as page 656; v0 = 1 when it did
void tamenu_80026538(CPU* cpu) {
  charge(cpu, 6);
  if (int16_t(lhu(kPageId)) != int16_t(kPageTitle)) {
    ret(cpu, 0);
    return;
  }
  uint32_t frames = (lhu(kScreenRecord + kScreenIdleFrames) + 1) & 0xFFFF;
  sh(kScreenRecord + kScreenIdleFrames, frames);
  if (frames < kTitleIdleFrames) {
    ret(cpu, 0);
    return;
  }
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  charge(cpu, 6);
  sh(kPageId, kPageTitleIdle);
  sh(kPagePrevious, kPageTitle);
  CALL_RA(tamenu_8001bd48, 0x800265a0, kTitleIdlePageName);
  ret(cpu, 1);
  f.leave();
}
