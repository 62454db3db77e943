// The second branch's recordings screen: a recording chosen from the
// disc's recording file gathered unit by unit into the card buffer,
// checked against its stored value and unpacked, and the watch screen
// pushed; and the launch screen that ends the run for the race executable.
// The recording file is outside input: a gather stops at the recording's
// length and at the card buffer's end. (The list itself is the card
// records' file list, file_list_draw.cpp.)
#include "game/common/cards/card_index.h"
#include "game/common/menus/menu_work.h"
#include "runtime/guest.h"

namespace {

constexpr uint32_t kRecordingFile = 0x8009e82c;
constexpr uint32_t kCardBuffer = 0x8018902c;
constexpr uint32_t kBufferUnits = 0x1F000 / kUnitBytes;  // 992
constexpr uint32_t kWatchScreen = 0x8004ea1c;
constexpr uint32_t kPictureRequest = 0x8004dd29;
constexpr uint32_t kLaunchFlag = 0x80079368, kLaunchCountdown = 0x800763dc;
constexpr uint32_t kLaunchFrames = 24;
constexpr uint32_t kNotRecording = 64;  // the list input's answer for the other rows
constexpr uint32_t kFxBack = 2, kFxConfirm = 4, kFxChosen = 5;

}  // namespace

// the launch screen's input: v0 = 7 (end the run) once its countdown has
// run out, else 0
void taos_800229c4(CPU* cpu) {
  charge(cpu, 6);
  const uint32_t left = (lhu(kLaunchCountdown) - 1) & 0xFFFF;
  sh(kLaunchCountdown, left);
  ret(cpu, int16_t(left) <= 0 ? 7u : 0u);
}

// the launch screen's idle handler
void taos_800229f0(CPU* cpu) {
  charge(cpu, 2);
  ret(cpu, 0);
}

// the launch screen's init: the branch launches when the run ends, 24
// frames from now
void taos_800229f8(CPU* cpu) {
  charge(cpu, 5);
  sb(kLaunchFlag, 1);
  sh(kLaunchCountdown, kLaunchFrames);
  ret(cpu, 0);
}

// the second branch's recordings list input: back or the leave rows
// return; a chosen recording is gathered unit by unit into the card
// buffer, and when its check value holds it is unpacked and the watch
// screen pushed
void taos_80028094(CPU* cpu) {
  charge(cpu, 20);
  GuestFrame<{.size = 40, .ra_at = 32, .s_at = 16, .s_count = 4}> f(cpu);
  CALL(taos_80017c1c);
  uint32_t action = 0;
  const uint32_t mw = lw(kCurrentMenuWork);
  if (lbu(mw + kMenuInputLive) != 0) {
    sb(kPictureRequest, 1);
    const int32_t r = int32_t(CALL_RA(taos_80022738, kCallRa, mw + kMenuPad1));
    if (r == -2) {
      CALL_RA(taos_8001409c, kCallRa, kFxBack);
      action = 1;
    } else if (r == int32_t(kNotRecording)) {
      CALL_RA(taos_8001409c, kCallRa, kFxConfirm);
      action = 1;
    } else if (r >= 0) {
      CALL_RA(taos_8001409c, kCallRa, kFxChosen);
      const uint32_t e = index_entry(kRecordingFile, uint32_t(r));
      const uint32_t length = lhu(e + kEntryUnits);
      // The gather copies at most the recording's length, and no more than
      // the card buffer holds; a longer recording cannot be checked there.
      const uint32_t limit = length < kBufferUnits ? length : kBufferUnits;
      for (cpu->s(0) = 0; cpu->s(0) < limit; ++cpu->s(0)) {
        const int32_t u = int32_t(CALL_RA(taos_80013a40, kCallRa, kRecordingFile, uint32_t(r), cpu->s(0)));
        if (u < 0) break;
        const uint32_t from = kRecordingFile + kIndexUnitData + kUnitBytes * uint32_t(u);
        const uint32_t to = kCardBuffer + kUnitBytes * cpu->s(0);
        for (uint32_t i = 0; i < kUnitBytes; i += 4) sw(to + i, lw(from + i));
        loop_edge(cpu, 40, 0x80028094);
      }
      const uint32_t size = kUnitBytes * length;
      if (length <= kBufferUnits && CALL_RA(taos_8003ae00, kCallRa, kCardBuffer, size) == lw(e + kEntryCheck)) {
        CALL_RA(taos_80010e78, kCallRa, kCardBuffer, size);
        CALL_RA(taos_80013c00, kCallRa, kWatchScreen);
        action = 3;
      }
    }
  }
  f.leave();
  ret(cpu, action);
}
