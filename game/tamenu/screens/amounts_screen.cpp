// The amounts screen (page 663), opened from the pages 14 to 29: a title,
// a numbered list of names and a column of labelled amounts in credits,
// both chosen by the page it was opened from; back returns there, and the
// page's own links go through the hub.
#include "game/tamenu/pages/page_layout.h"
#include "game/tamenu/program/screens.h"
#include "runtime/guest.h"
#include "runtime/log.h"

namespace {

constexpr uint32_t kFromPage = 0x80070aac;     // int16: the calling page's id
constexpr uint32_t kSavedHandler = 0x8009ad08;  // the screen handler before
constexpr uint32_t kAmountsPageId = 663;
constexpr uint32_t kAmountsHandler = 0x800289a4;
constexpr uint32_t kPageName = 0x800554fc, kLeaveLinkName = 0x8005522c;

// The contents: the case table of the calling pages 14 to 29, the names
// the lists refer to, the lists (bytes ended by 0xff), the amount records
// (8 words: the two labelled amounts are words 0 and 7, the six rows words
// 1 to 6), the row labels and the formats and texts.
constexpr uint32_t kFirstFromPage = 14, kFromPages = 16;
constexpr uint32_t kCaseTable = 0x800554bc;
constexpr uint32_t kNames = 0x80055410, kNameCount = 22;
constexpr uint32_t kListsStart = 0x80055468, kListsEnd = 0x800554ac;
constexpr uint32_t kListEnd = 0xff;
constexpr uint32_t kRowLabels = 0x80070ab0;  // word i for rows 1 to 6
constexpr uint32_t kNumberFormat = 0x800554ac, kNameFormat = 0x800554b0, kLastText = 0x800554b4;
constexpr uint32_t kTitle = 0x800a6d4e, kSubtitle = 0x800a6d6a;
constexpr uint32_t kLabelA = 0x800a6d7b, kLabelB = 0x800a6d91, kLabelC = 0x800a6da7;

struct Contents {
  uint32_t entry, record, list;
};
constexpr uint32_t kNoContents = 0x800286b0;
constexpr Contents kContents[] = {
    {0x800285f4, 0x80070acc, 0x80055468}, {0x80028604, 0x80070aec, 0x8005546c},
    {0x80028614, 0x80070b0c, 0x80055470}, {0x80028624, 0x80070b2c, 0x80055478},
    {0x80028634, 0x80070bcc, 0x80055480}, {0x80028644, 0x80070bac, 0x80055488},
    {0x80028654, 0x80070bec, 0x80055490}, {0x80028664, 0x80070b4c, 0x80055498},
    {0x80028674, 0x80070b6c, 0x8005549c}, {0x80028684, 0x80070b8c, 0x80055494},
    {0x80028694, 0x80070c2c, 0x800554a8}, {0x800286a4, 0x80070c0c, 0x800554a0},
};

constexpr uint32_t kGrey = 0x808080, kLabelColour = 0x6580;
constexpr uint32_t kTitleFont = 1, kTextFont = 0;
constexpr uint32_t kRightAligned = 1;
constexpr uint32_t kSoundBack = 3, kSoundAccept = 5, kSoundRefuse = 6;
constexpr uint32_t kButtonsBack = 0x9000, kButtonsConfirm = 0x6000;

// The case of the calling page's id: -1 for an id outside 14 to 29.
int32_t case_of_page() {
  const int32_t c = int16_t(lhu(kFromPage) - kFirstFromPage);
  return c >= 0 && c < int32_t(kFromPages) ? c : -1;
}

// The contents the table names for the calling page, or none; `unknown`
// gets a case word that is none of the table's cases.
const Contents* contents_of(int32_t c, uint32_t& unknown) {
  unknown = 0;
  if (c < 0) return nullptr;
  const uint32_t entry = lw(kCaseTable + 4 * uint32_t(c));
  for (const Contents& k : kContents)
    if (k.entry == entry) return &k;
  if (entry != kNoContents) unknown = entry;
  return nullptr;
}

void text(CPU* cpu, uint32_t ot, uint32_t colour, uint32_t font, int32_t x, int32_t y, uint32_t at) {
  CALL_RA(tamenu_8001ad54, kCallRa, colour);
  CALL_RA(tamenu_8001ac3c, kCallRa, font);
  CALL_RA(tamenu_8001b280, kCallRa, ot, uint32_t(x), uint32_t(y), at);
}

void amount(CPU* cpu, uint32_t ot, int32_t y, uint32_t value) {
  CALL_RA(tamenu_8001ad54, kCallRa, kGrey);
  CALL_RA(tamenu_8001b4ec, kCallRa, ot, 602u, uint32_t(y), kRightAligned, value, 0u);
}

}  // namespace

// leaves the screen for the page it was opened from, with that page's
// handler
void tamenu_800282b0(CPU* cpu) {
  charge(cpu, 10);
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  sh(kPagePrevious, lhu(kPageId));
  sh(kPageId, lhu(kFromPage));
  sw(kScreenRecord + kScreenHandler, lw(kSavedHandler));
  uint32_t name = CALL_RA(tamenu_80015ac0, kCallRa, uint32_t(int32_t(int16_t(lhu(kFromPage)))));
  CALL_RA(tamenu_8001bd48, kCallRa, name);
  f.leave();
}

// puts back the handler from before the screen, the page staying
void tamenu_8002830c(CPU* cpu) {
  charge(cpu, 4);
  sw(kScreenRecord + kScreenHandler, lw(kSavedHandler));
}

// the confirm on a link: the leave link leaves; any other goes to the hub,
// which takes it (v0 = 1, the calling page's handler back) or refuses it
// (sound 6, v0 = 0)
void tamenu_80028328(CPU* cpu) {
  charge(cpu, 8);
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  const uint32_t name = lw(kPageContext + kPcPointedName);
  uint32_t taken = 1;
  if (name != 0 && CALL_RA(tamenu_80045628, kCallRa, name, kLeaveLinkName) == 0) {
    CALL_RA(tamenu_800123bc, kCallRa, kSoundAccept);
    CALL(tamenu_800282b0);
  } else if (CALL(tamenu_8002219c) != 0) {
    sw(kScreenRecord + kScreenHandler, lw(kSavedHandler));
  } else {
    CALL_RA(tamenu_800123bc, kCallRa, kSoundRefuse);
    taken = 0;
  }
  ret(cpu, taken);
  f.leave();
}

// draws the screen into the ordering-table entry a0: the title, the
// calling page's list of names and its amounts (none for a page the table
// names no contents of)
void tamenu_800283a8(CPU* cpu) {
  charge(cpu, 40);
  uint32_t unknown = 0;
  const Contents* k = contents_of(case_of_page(), unknown);
  if (unknown != 0) {
    rt_jump(cpu, unknown);
    return;
  }
  constexpr uint32_t kAAt = 24, kBAt = kAAt + 64, kSAt = kBAt + 128;
  GuestFrame<{.size = kSAt + 32, .ra_at = kSAt + 24, .s_at = kSAt, .s_count = 5}> f(cpu);
  cpu->s(0) = cpu->a0();
  const uint32_t ot = cpu->s(0), a = f.sp() + kAAt, b = f.sp() + kBAt;
  CALL_RA(tamenu_8001ad54, kCallRa, kGrey);
  CALL_RA(tamenu_8001ac3c, kCallRa, kTitleFont);
  const int32_t width = int32_t(CALL_RA(tamenu_8001b074, kCallRa, 0u, kTitle));
  CALL_RA(tamenu_8001b280, kCallRa, ot, quot_s(uint32_t(640 - width), 2), 86u, kTitle);
  text(cpu, ot, kLabelColour, kTextFont, 82, 150, kSubtitle);
  if (k != nullptr) {
    CALL_RA(tamenu_8001ad54, kCallRa, kGrey);
    CALL_RA(tamenu_8001ac3c, kCallRa, kTextFont);
    cpu->s(1) = k->list;
    cpu->s(2) = 170;
    for (cpu->s(3) = 0; cpu->s(1) + cpu->s(3) < kListsEnd; ++cpu->s(3)) {
      const uint32_t index = lbu(cpu->s(1) + cpu->s(3));
      if (index == kListEnd) break;
      // An index past the name table names no text.
      const uint32_t name = index < kNameCount ? lw(kNames + 4 * index) : 0;
      CALL_RA(tamenu_80045738, kCallRa, a, kNumberFormat, cpu->s(3) + 1);
      if (name != 0)
        CALL_RA(tamenu_80045738, kCallRa, b, kNameFormat, name);
      else
        sb(b, 0);
      CALL_RA(tamenu_8001b280, kCallRa, ot, 82u, cpu->s(2), a);
      CALL_RA(tamenu_8001b280, kCallRa, ot, 112u, cpu->s(2), b);
      cpu->s(2) += 20;
      loop_edge(cpu, 30, 0x800283a8);
    }
  }
  cpu->s(4) = k != nullptr ? k->record : 0;
  text(cpu, ot, kLabelColour, kTextFont, 402, 150, kLabelA);
  if (cpu->s(4) != 0) amount(cpu, ot, 170, lw(cpu->s(4)));
  text(cpu, ot, kLabelColour, kTextFont, 402, 190, kLabelB);
  if (cpu->s(4) != 0) amount(cpu, ot, 210, lw(cpu->s(4) + 28));
  text(cpu, ot, kLabelColour, kTextFont, 402, 230, kLabelC);
  for (cpu->s(3) = 1; cpu->s(3) <= 6; ++cpu->s(3)) {
    const int32_t y = 250 + 20 * int32_t(cpu->s(3) - 1);
    text(cpu, ot, kGrey, kTextFont, 402, y, lw(kRowLabels + 4 * cpu->s(3)));
    if (cpu->s(4) != 0) amount(cpu, ot, y, lw(cpu->s(4) + 4 * cpu->s(3)));
    loop_edge(cpu, 24, 0x800283a8);
  }
  CALL_RA(tamenu_8001b280, kCallRa, ot, 0u, 0u, kLastText);
  f.leave();
}

// the screen's handler: each frame the drawing and the page's frame step;
// back leaves, confirm takes the link
void tamenu_800289a4(CPU* cpu) {
  charge(cpu, 8);
  GuestFrame<{.size = 24, .ra_at = 20, .s_at = 16, .s_count = 1}> f(cpu);
  cpu->s(0) = cpu->a0();
  const uint32_t kind = lw(cpu->s(0) + kInputKind);
  if (kind == kInputFrame) {
    CALL_RA(tamenu_800283a8, kCallRa, lw(cpu->s(0) + kInputSlot));
    CALL_RA(tamenu_8001b93c, kCallRa, lw(cpu->s(0) + kInputSlot));
  } else if (kind == kInputPressed) {
    const uint32_t b = lw(cpu->s(0) + kPadButtons);
    if (b & kButtonsBack) {
      CALL_RA(tamenu_800123bc, kCallRa, kSoundBack);
      CALL(tamenu_800282b0);
    } else if (b & kButtonsConfirm) {
      CALL(tamenu_80028328);
    }
  }
  f.leave();
}

// opens the amounts screen from the page a0 over the current handler
void tamenu_80028a4c(CPU* cpu) {
  charge(cpu, 12);
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  sh(kFromPage, cpu->a0());
  sw(kSavedHandler, lw(kScreenRecord + kScreenHandler));
  const int32_t c = case_of_page();
  if (c < 0)
    rt_log(0, "amounts screen: opened from page %d, which has no contents: no list or amounts drawn",
           int16_t(cpu->a0()));
  else if (lw(kCaseTable + 4 * uint32_t(c)) == kNoContents)
    rt_log(0, "amounts screen: page %d's case names no contents: no list or amounts drawn", int16_t(cpu->a0()));
  CALL_RA(tamenu_80018600, kCallRa, 1u);
  sw(kScreenRecord + kScreenHandler, kAmountsHandler);
  sh(kPagePrevious, lhu(kPageId));
  sh(kPageId, kAmountsPageId);
  CALL_RA(tamenu_8001bd48, kCallRa, kPageName);
  f.leave();
}
