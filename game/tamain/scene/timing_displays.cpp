// The race HUD's timing read-outs: the total race time, the recent lap
// times, the best race time and the best lap time, each a caption with its
// time texts below in size 1 and orange, and the four at their usual places.
#include "game/common/cars/race_entry.h"
#include "game/hooks/hud.h"
#include "runtime/guest.h"
#include "runtime/hooks.h"

namespace {

constexpr uint32_t kTimingColour = 0x004080;  // orange
constexpr uint32_t kTimingSize = 1;
constexpr uint32_t kLine = 10;                // from a caption to its time, and from time to time
constexpr int32_t kShownLaps = 3;

// The captions of the executable's data.
constexpr uint32_t kTotalCaption = 0x800bdafb;
constexpr uint32_t kLapsCaption = 0x800bd945;
constexpr uint32_t kRaceBestCaption = 0x800bdaed;
constexpr uint32_t kLapBestCaption = 0x800bd895;

// The read-outs' style and the caption at (x, y) into the entry.
void caption_at(CPU* cpu, uint32_t entry, uint32_t x, uint32_t y, uint32_t caption) {
  CALL_RA(tamain_8006c770, kCallRa, kTimingSize);
  CALL_RA(tamain_8006c854, kCallRa, kTimingColour);
  CALL_RA(tamain_8006c9f0, kCallRa, entry, x, y, caption);
}

// One time read-out: the caption, and under it the time text in fixed pitch.
void time_readout(CPU* cpu, uint32_t caption, uint32_t text) {
  charge(cpu, 14);
  GuestFrame<{.size = 32, .ra_at = 24, .s_at = 16, .s_count = 2}> f(cpu);
  const uint32_t entry = cpu->a0(), x = cpu->a1(), y = cpu->a2();
  caption_at(cpu, entry, x, y, caption);
  CALL_RA(tamain_8006c700, kCallRa, entry, x, y + kLine, text);
  f.leave();
}

}  // namespace

// the total race time at (a1, a2) into the entry a0
void tamain_8002d8c0_orig(CPU* cpu) { time_readout(cpu, kTotalCaption, kTotalTimeText); }

// The total time's entry: the HD HUD records it (Preservation+ keeps it).
void tamain_8002d8c0(CPU* cpu) {
  hook_stub(cpu, hook_hud_total, tamain_8002d8c0_orig, HookGate::kOffInPreservationOnly);
}

// the lap times at (a1, a2) into the entry a0: under the caption up to
// three lines of the lap-time table, ending with the lap being driven once
// there are three to show (a race without a limit counts 100 laps)
void tamain_8002d9f8_orig(CPU* cpu) {
  charge(cpu, 30);
  GuestFrame<{.size = 56, .ra_at = 48, .s_at = 32, .s_count = 4}> f(cpu);
  const uint32_t entry = cpu->a0(), x = cpu->a1(), buffer = f.sp() + 16;
  uint32_t y = cpu->a2();
  caption_at(cpu, entry, x, y, kLapsCaption);
  int32_t laps = int16_t(lhu(kRaceLaps));
  if (laps == 0) laps = kUnlimitedLaps;
  const int32_t count = int8_t(lbu(kLapTimeCount));
  int32_t first = count < laps ? count - 2 : laps - 3;
  if (first < 0) first = 0;
  const int32_t lines = laps < kShownLaps ? laps : kShownLaps;
  for (int32_t j = 0; j < lines; ++j) {
    y += kLine;
    CALL_RA(tamain_8006ca30, kCallRa, buffer, lw(kLapTimes + 4 * uint32_t(first + j)));
    CALL_RA(tamain_8006c700, kCallRa, entry, x, y, buffer);
    loop_edge(cpu, 14, 0x8002d9f8);
  }
  f.leave();
}

// The lap times' entry: the HD HUD records them.
void tamain_8002d9f8(CPU* cpu) {
  hook_stub(cpu, hook_hud_laptime, tamain_8002d9f8_orig, HookGate::kOffInPreservationOnly);
}

// the best race time at (a1, a2) into the entry a0
void tamain_8002dbac_orig(CPU* cpu) { time_readout(cpu, kRaceBestCaption, kRaceBestText); }

// The best race time's entry: the HD HUD records it.
void tamain_8002dbac(CPU* cpu) {
  hook_stub(cpu, hook_hud_record, tamain_8002dbac_orig, HookGate::kOffInPreservationOnly);
}

// the best lap time at (a1, a2) into the entry a0
void tamain_8002dcc0_orig(CPU* cpu) { time_readout(cpu, kLapBestCaption, kLapBestText); }

// The best lap time's entry: the HD HUD records it.
void tamain_8002dcc0(CPU* cpu) {
  hook_stub(cpu, hook_hud_fastest, tamain_8002dcc0_orig, HookGate::kOffInPreservationOnly);
}

// the four timing read-outs into the entry a0: the total time and the laps
// at the left, the best race and lap times at the right
void tamain_80030160(CPU* cpu) {
  charge(cpu, 18);
  GuestFrame<{.size = 24, .ra_at = 20, .s_at = 16, .s_count = 1}> f(cpu);
  const uint32_t entry = cpu->a0();
  CALL_RA(tamain_8002d8c0, kCallRa, entry, 16, 48);
  CALL_RA(tamain_8002d9f8, kCallRa, entry, 16, 70);
  CALL_RA(tamain_8002dbac, kCallRa, entry, 224, 16);
  CALL_RA(tamain_8002dcc0, kCallRa, entry, 224, 38);
  f.leave();
}
