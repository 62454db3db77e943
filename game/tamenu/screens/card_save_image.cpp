// The career save file: built whole in the card screens' save buffer before
// a save (the title frame with the Shift-JIS title and the unpacked icon,
// then the career in its saved form with its check value), and the career
// installed from it after a load whose check value was right.
#include "game/tamenu/program/career_state.h"
#include "game/tamenu/screens/card_screens.h"
#include "game/tamenu/screens/card_title_frame.h"
#include "runtime/guest.h"
#include "runtime/log.h"

namespace {

constexpr uint32_t kJisBits = 0x7f7f;  // the title's text has the high bit set on both bytes

}  // namespace

// installs the career of the save buffer: the career state in its working
// form, its volumes applied; a save without a career yet starts a new one
// and marks the resume cell
void tamenu_80027958(CPU* cpu) {
  charge(cpu, 4);
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  CALL_RA(tamenu_800127a0, kCallRa, lw(kCardBuffer) + kSaveCareer);
  CALL_RA(tamenu_80011ec0, kCallRa);
  if (CALL_RA(tamenu_8001176c, kCallRa) == 0) {
    CALL_RA(tamenu_80011840, kCallRa);
    sw(kTamenuResumeMarker, lw(kTamenuResumeMarker) | kResumeMarkerBits);
  }
  f.leave();
}

// builds the save file in the save buffer: zeros, the card format's magic,
// three icon frames and five blocks, the title in Shift-JIS (cut at the
// field's 64 bytes), the unpacked icon, and the career in its saved form
void tamenu_800279bc(CPU* cpu) {
  charge(cpu, 8);
  GuestFrame<{.size = 32, .ra_at = 24, .s_at = 16, .s_count = 2}> f(cpu);
  cpu->s(0) = lw(kCardBuffer);
  CALL_RA(tamenu_80045448, kCallRa, cpu->s(0), 0u, kCardBufferBytes);
  charge(cpu, 6);
  sh(cpu->s(0) + kTitleMagic, kTitleMagicWord);
  sb(cpu->s(0) + kTitleIconFlag, kTitleThreeFrames);
  sb(cpu->s(0) + kTitleBlocks, kCardFileBlocks);
  for (cpu->s(1) = 0;; cpu->s(1) += 2) {
    uint32_t length = CALL_RA(tamenu_800458ac, kCallRa, kSaveTitleText);
    if (cpu->s(1) >= length) break;
    // The disc's title is expected to fit; a longer one would run on over
    // the icon's palette.
    if (cpu->s(1) >= kTitleTextBytes) {
      rt_log(0, "save title: %u bytes, cut to the title field's %u", length, kTitleTextBytes);
      break;
    }
    uint32_t at = kSaveTitleText + cpu->s(1);
    uint32_t jis = (lbu(at) << 8 | lbu(at + 1)) & kJisBits;
    uint32_t sjis = CALL_RA(tamenu_80034d40, kCallRa, jis);
    sb(cpu->s(0) + kTitleText + cpu->s(1), sjis >> 8);
    sb(cpu->s(0) + kTitleText + cpu->s(1) + 1, sjis);
    loop_edge(cpu, 16, 0x800279bc);
  }
  CALL_RA(tamenu_8003507c, kCallRa, cpu->s(0) + kTitleIcon, kSavePackedIcon, kTitleIconBytes);
  CALL_RA(tamenu_800127dc, kCallRa, cpu->s(0) + kSaveCareer);
  f.leave();
}
