// The pages that hang off a car: its own description pages (page id 48)
// with the turning car over them, the information screen's and the notice
// page's openers, and the career pages' links straight to a catalogue car.
#include "game/common/cars/car_data.h"
#include "game/common/cars/garage_car.h"
#include "game/tamenu/pages/page_layout.h"
#include "game/tamenu/program/screens.h"
#include "game/tamenu/screens/car_info_screen.h"
#include "game/tamenu/screens/car_names.h"
#include "game/tamenu/screens/car_page_state.h"
#include "game/tamenu/screens/navigation.h"
#include "game/tamenu/screens/notice_state.h"
#include "game/tamenu/screens/text_room.h"
#include "runtime/guest.h"
#include "runtime/log.h"

#include <initializer_list>

namespace {

constexpr uint32_t kSoundBack = 3, kSoundAccept = 5, kSoundRefuse = 6;
constexpr uint32_t kButtonsBack = 0x9000, kButtonsConfirm = 0x6000;

// The car page names' parts: a prefix before the car's code, the second
// and third pages' own suffixes and the ending all three share.
constexpr uint32_t kCarPagePrefix = 0x80054504, kCarPageSecondSuffix = 0x80054508;
constexpr uint32_t kCarPageThirdSuffix = 0x8005450c, kCarPageEnding = 0x80054510;
constexpr uint32_t kCarPageReturnLink = 0x800544f8;
constexpr uint32_t kInfoPageName = 0x800542d4;

// The car view's angles, shared with the 3D car view.
constexpr uint32_t kTurnAngle = 0x800586da, kViewTilt = 0x800586dc;
constexpr int16_t kOpenTilt = -10, kReturnTilt = -96;
constexpr int16_t kTurnStep = 5;
constexpr uint32_t kCarPageStampX = 80, kCarPageStampY = 48;
constexpr int16_t kCarPageView[4] = {50, 32, 589, 190};

// The car links: the table of link names and car codes; the code links'
// prefix and their copy buffer's room.
constexpr uint32_t kCarLinkTable = 0x80058b70, kCarLinks = 6, kCarLinkBytes = 8;
constexpr uint8_t kCodePrefix = 'C';
constexpr uint32_t kCodeRoom = 8, kCodeLowered = 5;

// Makes the handler `handler` current and the page id `id`, the page left
// going into the notice cell.
void enter_page(uint32_t handler, uint32_t id) {
  sw(kScreenRecord + kScreenHandler, handler);
  sh(kPagePrevious, lhu(kPageId));
  sh(kPageId, id);
}

bool names_equal(CPU* cpu, uint32_t a, uint32_t b) { return CALL_RA(tamenu_800457f4, kCallRa, a, b) == 0; }

}  // namespace

// opens the description page of the car record a0 (a1 the page to return
// to, a2 a byte kept for the page) when the car has one
void tamenu_800201c0(CPU* cpu) {
  charge(cpu, 10);
  GuestFrame<{.size = 32, .ra_at = 28, .s_at = 16, .s_count = 3}> f(cpu);
  cpu->s(0) = cpu->a0(), cpu->s(1) = cpu->a1(), cpu->s(2) = cpu->a2();
  uint32_t catalogue = catalogue_of_spec(cpu->s(0));
  if (CALL_RA(tamenu_80020194, 0x800201f0, catalogue) != 0) {
    sh(kCarPageReturn, cpu->s(1));
    sb(kCarPageMode, cpu->s(2));
    sw(kCarPageRecord, cpu->s(0));
    sw(kCarPageSaved, lw(kScreenRecord + kScreenHandler));
    const char* what = "car page name";
    copy_within(kCarPageMain, kCarPageNameRoom, kCarPagePrefix, what);
    append_within(kCarPageMain, kCarPageNameRoom, catalogue + kCatalogueCode, what);
    copy_within(kCarPageSecond, kCarPageNameRoom, kCarPageMain, what);
    append_within(kCarPageSecond, kCarPageNameRoom, kCarPageSecondSuffix, what);
    copy_within(kCarPageThird, kCarPageNameRoom, kCarPageMain, what);
    append_within(kCarPageThird, kCarPageNameRoom, kCarPageThirdSuffix, what);
    for (uint32_t name : {kCarPageMain, kCarPageSecond, kCarPageThird})
      append_within(name, kCarPageNameRoom, kCarPageEnding, what);
    sh(kViewTilt, uint16_t(kOpenTilt));
    enter_page(kCarPageHandler, kCarPageId);
    CALL_RA(tamenu_8001bd48, 0x800202f8, kCarPageMain);
  }
  f.leave();
}

// opens the car information screen (page 660) of the car record a0 with its
// parameter block a1 and results a2; a3 the screen code to return to, the
// mode in the fifth argument
void tamenu_8001f7b0(CPU* cpu) {
  charge(cpu, 24);
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  uint32_t mode = lw(f.sp() + 24 + 16);
  sh(kInfoReturn, cpu->a3());
  sw(kInfoCar, cpu->a0()), sw(kInfoParameters, cpu->a1()), sw(kInfoResults, cpu->a2());
  sb(kInfoContent, 0);
  sb(kInfoMode, mode);
  sw(kInfoSaved, lw(kScreenRecord + kScreenHandler));
  sb(kLinkFlagA, int8_t(mode) == int8_t(kInfoOwnFigures) ? 0 : 1);
  enter_page(kInfoHandler, kInfoPageId);
  CALL_RA(tamenu_8001bd48, 0x8001f864, kInfoPageName);
  f.leave();
}

// opens the notice page of notice code a0 about the record a1, returning to
// page a2; a3 a byte for the notice
void tamenu_80020d4c(CPU* cpu) {
  charge(cpu, 30);
  GuestFrame<{.size = 24, .ra_at = 20, .s_at = 16, .s_count = 1}> f(cpu);
  uint32_t k = cpu->a0();
  cpu->s(0) = k;
  sw(kNoticeRecord, cpu->a1());
  sw(kNoticeActive, 1);
  uint32_t handler = lw(kScreenRecord + kScreenHandler);
  sw(kScreenRecord + kScreenHandler, kNoticeHandler);
  uint32_t code = lhu(kPageFirstAttribute), id = lhu(kPageId);
  sh(kPageId, kNoticePageId);
  sh(kNoticeReturn, cpu->a2());
  sb(kNoticeByte, cpu->a3());
  sb(kNoticeKind, k);
  sb(kNoticeStep, 0);
  sh(kPageFirstAttribute, 0);
  sh(kNoticeCode, code);
  sw(kNoticeSaved, handler);
  sh(kPagePrevious, id);
  if (k == kNoticePrepared) CALL_RA(tamenu_8001fbc8, 0x80020dec);
  if (cpu->s(0) == kNoticeAlt) sh(kPageId, kNoticeAltPageId), sh(kPagePrevious, kNoticePageId);
  CALL_RA(tamenu_8001bd48, 0x80020e3c, lw(kNoticeNames + 4 * cpu->s(0)));
  f.leave();
}

// --- The car's description pages

// back to the page the car page was opened from, with its handler
void tamenu_8001febc(CPU* cpu) {
  charge(cpu, 14);
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  sw(kScreenRecord + kScreenHandler, lw(kCarPageSaved));
  sh(kViewTilt, uint16_t(kReturnTilt));
  sh(kPagePrevious, lhu(kPageId));
  sh(kPageId, lhu(kCarPageReturn));
  CALL_RA(tamenu_80015e48, 0x8001ff08, uint32_t(int32_t(int16_t(lhu(kCarPageReturn)))));
  f.leave();
}

// the car page's confirm: the return link leaves (v0 1); any other link's
// page is run under the turning car (v0 0)
void tamenu_8001ff18(CPU* cpu) {
  charge(cpu, 8);
  GuestFrame<{.size = 24, .ra_at = 20, .s_at = 16, .s_count = 1}> f(cpu);
  uint32_t name = lw(kPageContext + kPcPointedName);
  cpu->s(0) = name;
  uint32_t result = 0;
  if (name == 0) {
    CALL_RA(tamenu_800123bc, 0x8002002c, kSoundRefuse);
  } else if (names_equal(cpu, cpu->s(0), kCarPageReturnLink)) {
    CALL_RA(tamenu_800123bc, 0x8001ff48, kSoundAccept);
    CALL_RA(tamenu_8001febc, 0x8001ff50);
    result = 1;
  } else {
    // the car's own three pages and any other page alike: the page is run
    // and the car keeps turning over it
    CALL_RA(tamenu_800123bc, 0x8001ff74, kSoundAccept);
    CALL_RA(tamenu_8001bd48, 0x8001ff7c, cpu->s(0));
  }
  ret(cpu, result);
  f.leave();
}

// the car page's picture and the turning car into the entry a0
void tamenu_8002004c(CPU* cpu) {
  charge(cpu, 12);
  GuestFrame<{.size = 32, .ra_at = 24}> f(cpu);
  CALL_RA(tamenu_8001fc3c, 0x80020068, cpu->a0(), kCarPageStampX, kCarPageStampY);
  uint32_t view = f.sp() + 16;
  for (uint32_t i = 0; i < 4; ++i) sh(view + 2 * i, uint16_t(kCarPageView[i]));
  CALL_RA(tamenu_8001db60, 0x800200b4, view);
  CALL_RA(tamenu_8001dd40, 0x800200bc, 0u);
  f.leave();
}

// the car page's screen handler: each frame the car turns by 5 over the
// page; back returns, confirm acts on the link
void tamenu_800200e4(CPU* cpu) {
  charge(cpu, 6);
  GuestFrame<{.size = 24, .ra_at = 20, .s_at = 16, .s_count = 1}> f(cpu);
  uint32_t input = cpu->a0(), kind = lw(input + kInputKind);
  cpu->s(0) = input;
  if (kind == kInputFrame) {
    sh(kTurnAngle, uint16_t(lhu(kTurnAngle) + kTurnStep));
    CALL_RA(tamenu_8002004c, 0x80020124, lw(cpu->s(0) + kInputSlot));
    CALL_RA(tamenu_8001b93c, 0x8002012c, lw(cpu->s(0) + kInputSlot));
  } else if (kind == kInputPressed) {
    uint32_t buttons = lw(input + kPadButtons);
    if (buttons & kButtonsBack) {
      CALL_RA(tamenu_800123bc, 0x80020154, kSoundBack);
      CALL_RA(tamenu_8001febc, 0x8002015c);
    } else if (buttons & kButtonsConfirm) {
      CALL_RA(tamenu_8001ff18, 0x80020174);
    }
  }
  f.leave();
}

// --- Links straight to a catalogue car

// Opens the car view of the car with code `code` over the current page, or
// refuses an unknown code.
static void open_car_link(CPU* cpu, uint32_t code) {
  if (int32_t(CALL_RA(tamenu_80031398, kCallRa, code)) == -1) {
    CALL_RA(tamenu_800123bc, kCallRa, kSoundRefuse);
    return;
  }
  CALL_RA(tamenu_800123bc, kCallRa, kSoundAccept);
  uint32_t car = CALL_RA(tamenu_80012a58, kCallRa, code);
  CALL_RA(tamenu_80016c44, kCallRa, car & 0xFFFF, uint32_t(int32_t(int16_t(lhu(kPageId)))));
}

// a table link to a catalogue car: v0 1 when the name a0 is in the table
void tamenu_80020e58(CPU* cpu) {
  charge(cpu, 8);
  GuestFrame<{.size = 32, .ra_at = 24, .s_at = 16, .s_count = 2}> f(cpu);
  cpu->s(0) = cpu->a0();
  uint32_t result = 0;
  for (cpu->s(1) = 0; cpu->s(1) < kCarLinks; ++cpu->s(1)) {
    charge(cpu, 7);
    uint32_t entry = kCarLinkTable + kCarLinkBytes * cpu->s(1);
    if (!names_equal(cpu, cpu->s(0), lw(entry))) continue;
    open_car_link(cpu, lw(kCarLinkTable + kCarLinkBytes * cpu->s(1) + 4));
    result = 1;
    break;
  }
  ret(cpu, result);
  f.leave();
}

// a link "CC" + car code: v0 1 when the name a0 begins with "CC"; the code
// (five to seven characters) is looked up in lower case
void tamenu_80020f24(CPU* cpu) {
  charge(cpu, 8);
  GuestFrame<{.size = 32, .ra_at = 28, .s_at = 24, .s_count = 1}> f(cpu);
  uint32_t name = cpu->a0();
  uint32_t result = 0;
  if (lbu(name) == kCodePrefix && lbu(name + 1) == kCodePrefix) {
    result = 1;
    uint32_t code = f.sp() + 16;
    uint32_t n = text_length(name + 2, kCodeRoom);
    if (n >= kCodeRoom) {
      // the code would run past the buffer: refused as an unknown code
      rt_log(0, "car link \"CC...\" with a code of over %u characters refused", kCodeRoom - 1);
      CALL_RA(tamenu_800123bc, kCallRa, kSoundRefuse);
    } else {
      for (uint32_t i = 0; i <= n; ++i) sb(code + i, lbu(name + 2 + i));
      for (uint32_t i = 0; i < kCodeLowered && i < n; ++i) sb(code + i, lbu(code + i) | 0x20);
      open_car_link(cpu, code);
    }
  }
  ret(cpu, result);
  f.leave();
}
