// The run of screens: the set-up that installs the first handler and opens
// the first page, the frame loop, and the screen step of every frame, which
// decodes both controllers, lets the map input move the pointer and send pad
// messages, draws the pointer layer and sends the current screen handler its
// frame message. A handler changes the screen by storing another handler's
// address and ends the run by setting bit 31 of ExitFlags.
#include "game/common/engine/handover.h"
#include "game/tamenu/program/screens.h"
#include "game/tamenu/tamenu_data.h"
#include "runtime/guest.h"
#include "runtime/log.h"

namespace {

constexpr uint32_t kFirstPageCode = 4;   // the first entry: the title page
constexpr uint32_t kPadResetDone = 4;
constexpr uint32_t kNotDecodedType = 1;  // a device of this type keeps its record as it was

bool not_decoded(uint32_t pad_index) {
  uint32_t type = lbu(kPortData + kPortDataStride * (pad_index >> 2) + kPortDeviceByte) >> 4;
  return type == kNotDecodedType;
}

// The controller's received data decoded into its PadRecord, unless its
// device is one the step leaves alone.
void decode_pad(CPU* cpu, uint32_t record, uint32_t pad_index) {
  charge(cpu, 6);
  if (not_decoded(pad_index)) return;
  uint32_t data = CALL_RA(tamenu_8004124c, kCallRa, pad_index);
  CALL_RA(tamenu_8004128c, kCallRa, record, data);
}

}  // namespace

// the run of screens: a fresh heap, the set-up, the frames until a screen
// ends the run, the end
void tamenu_800124cc(CPU* cpu) {
  charge(cpu, 4);
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  CALL(tamenu_800452ac);
  CALL(tamenu_80017704);
  CALL(tamenu_8001781c);
  CALL(tamenu_80012860);
  f.leave();
}

// the end of the run of screens: the page torn down, its links released, the
// music faded out
void tamenu_80012860(CPU* cpu) {
  charge(cpu, 4);
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  CALL(tamenu_80017958);
  sw(kPageContextStarted, 0);
  CALL(tamenu_80018450);
  CALL(tamenu_80012224);
  f.leave();
}

// the set-up of the run of screens: the screen record cleared, the screen
// system's data, graphics, page context and controllers set up, the first
// handler installed, and the first page: the one the last exit asked for, or
// the title page on the first entry, which marks the record
void tamenu_80017704(CPU* cpu) {
  charge(cpu, 6);
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  CALL_RA(tamenu_80045448, kCallRa, kScreenRecord, 0u, kScreenRecordBytes);
  CALL(tamenu_80018618);
  CALL(tamenu_800231ac);
  CALL(tamenu_800178ec);
  CALL(tamenu_8002325c);
  sw(kScreenRecord + kScreenHandler, kFirstHandler);
  CALL(tamenu_80018278);
  CALL(tamenu_80011808);
  CALL(tamenu_80023484);
  charge(cpu, 14);
  uint32_t marker = lw(kTamenuResumeMarker), code = kFirstPageCode;
  if (marker & kResumeMarkerBits)
    code = lhu(kTamenuResumeCode);
  else
    sw(kTamenuResumeMarker, marker | kResumeMarkerBits);
  sw(kPageContextStarted, 0);
  sw(kPointerItemCount, 0);
  sw(kPointerItems, 0);
  sh(kScreenRecord + kScreenIdleFrames, 0);
  CALL_RA(tamenu_80023520, kCallRa, code);
  f.leave();
}

// the frame loop: a first frame, then a frame at each vertical blank until a
// screen sets bit 31 of ExitFlags, then two closing frames; v0 = 0
void tamenu_8001781c(CPU* cpu) {
  charge(cpu, 4);
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  CALL_RA(tamenu_8002394c, kCallRa, 1u);
  CALL_RA(tamenu_80032368, kCallRa, 1u);
  CALL_RA(tamenu_8004ae3c, kCallRa, 0u);
  CALL_RA(tamenu_8004ec50, kCallRa, 0u);
  CALL(tamenu_800177f4);
  CALL_RA(tamenu_80032368, kCallRa, 1u);
  CALL_RA(tamenu_8004ae3c, kCallRa, 0u);
  while ((lw(kExitFlags) & kExitNow) == 0) {
    CALL(tamenu_80041074);
    CALL_RA(tamenu_8002394c, kCallRa, 0u);
    CALL_RA(tamenu_8004ec50, kCallRa, 0u);
    CALL_RA(tamenu_800323a8, kCallRa, 0u);
    CALL_RA(tamenu_80032430, kCallRa, 1u);
    CALL(tamenu_800177f4);
    CALL_RA(tamenu_80032368, kCallRa, 1u);
    loop_edge(cpu, 20, 0x8001781c);
  }
  CALL(tamenu_8001bcfc);
  CALL_RA(tamenu_8004ae3c, kCallRa, 0u);
  ret(cpu, 0);
  f.leave();
}

// v0 = 1 when the device on port a0 >> 2 (a0 the pad index: 0 the first
// controller, 4 the second) is of the type the screen step leaves undecoded
void tamenu_80024450(CPU* cpu) {
  charge(cpu, 8);
  ret(cpu, not_decoded(cpu->a0()));
}

// the screen step of a frame: both controllers decoded, the map input and
// the link under the pointer (unless input is held off), the pointer layer,
// the current handler's frame message and the page timer
void tamenu_80024488(CPU* cpu) {
  charge(cpu, 10);
  GuestFrame<{.size = 40, .ra_at = 36, .s_at = 24, .s_count = 3}> f(cpu);
  cpu->s(0) = lw(kDrawSlot);
  cpu->s(1) = lbu(kPageTimerOn);
  if (lw(kPadReset1) != 0) {
    sw(kPadReset1, 0);
    CALL_RA(tamenu_80041198, kCallRa, kPadRecord1);
  }
  if (lw(kPadReset2) != kPadResetDone) {
    sw(kPadReset2, kPadResetDone);
    CALL_RA(tamenu_80041198, kCallRa, kPadRecord2);
  }
  decode_pad(cpu, kPadRecord1, 0);
  decode_pad(cpu, kPadRecord2, 4);
  charge(cpu, 4);
  uint32_t hold_off = lw(kInputHoldOff);
  if (hold_off == 0) {
    CALL_RA(tamenu_80028b18, kCallRa, kPadRecord1, 0u);
    if (lbu(kSecondInput) != 0) CALL_RA(tamenu_80028b18, kCallRa, kPadRecord2, 1u);
    CALL(tamenu_80028ce0);
  } else {
    sw(kInputHoldOff, hold_off - 1);
  }
  charge(cpu, 8);
  uint32_t x = lh(kPointerX), y = lh(kPointerY);
  CALL_RA(tamenu_80028d40, kCallRa, cpu->s(0), x, y, cpu->s(1), 1u);
  charge(cpu, 16);
  x = lhu(kPointerX);
  y = lhu(kPointerY);
  sw(kFrameMessage + kInputKind, kInputFrame);
  sw(kFrameMessage + kInputSlot, cpu->s(0));
  sh(kFrameMessage + kFramePointerX, x);
  sh(kFrameMessage + kFramePointerY, y);
  // The handler's word is read at the call: one a pad message installed
  // already gets this frame's message.
  cpu->s(2) = lw(kScreenRecord + kScreenHandler);
  ta_set_args(cpu, kFrameMessage, x, y, cpu->s(2));
  cpu->ra() = kCallRa;
  rt_call(cpu, cpu->s(2));
  CALL_RA(tamenu_80028f94, kCallRa, lw(kPointerX), lw(kPointerY), 1u);
  if (cpu->s(1) != 0) {
    charge(cpu, 8);
    int32_t t = int16_t(lhu(kScreenRecord + kScreenTimer));
    if (t >= 1) {
      sh(kScreenRecord + kScreenTimer, uint32_t(t - 1));
      sw(kPageTimerCounting, 1);
    } else if (lw(kPageTimerCounting) != 0) {
      CALL_RA(tamenu_80026500, kCallRa, 1u, 0u);
      sw(kPageTimerCounting, 0);
    }
  }
  f.leave();
}

// the back page taken from a link name "BP?name": the name from its fourth
// character on, at most the room of the back-page cell
void tamenu_80024a80(CPU* cpu) {
  charge(cpu, 8);
  GuestFrame<{.size = 24, .ra_at = 20, .s_at = 16, .s_count = 1}> f(cpu);
  cpu->s(0) = cpu->a0() + 3;
  // The name comes from a page script on the disc: one too long for the
  // cell is cut to its room.
  uint32_t length = CALL_RA(tamenu_800458ac, kCallRa, cpu->s(0));
  CALL_RA(tamenu_80045974, kCallRa, kBackPageName, cpu->s(0), kBackPageRoom);
  charge(cpu, 4);
  if (length >= kBackPageRoom) {
    sb(kBackPageName + kBackPageRoom - 1, 0);
    rt_log(0, "back page name of %u characters cut to %u", length, kBackPageRoom - 1);
  }
  sb(kBackPageSet, 1);
  f.leave();
}
