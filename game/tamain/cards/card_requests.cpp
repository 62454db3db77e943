// The race executable's own card requests: a car setting saved or loaded,
// a recording that matches the race loaded for the pre-race list, and the
// race's recordings saved into the index.
#include "game/common/cards/card_code.h"
#include "game/common/sdk/card/card_lib.h"
#include "game/common/cards/card_title.h"
#include "game/common/cards/recording.h"

namespace {

const CardCode& lib = kTamainCardCode;

// The first RecordingBuffer's car (the race's car number) and its race
// kind's detail: the two RaceSettings bytes at its start for kinds 3 and 4,
// the sub-kind for kind 5.
constexpr uint32_t kRecordingCar = kRecordingHalf416;
constexpr uint32_t kRecordingDetail = kRecordingSettings;

constexpr uint32_t kMatchMode = 4;

}  // namespace

// the car-settings request: a0 the routine the card waits run, a1 0 to
// save the current car's setting, else to load one
void tamain_800404a8(CPU* cpu) {
  charge(cpu, 40);
  const uint32_t w = lib.card_work;
  card::request_file(lib, lib.settings_file, card::kSettingsTitleBytes);
  sw(w + kCardWorkBlocks, 2);
  sb(w + kCardWorkKind, uint32_t(kCardKindSettings));
  sb(w + kCardWorkLoad, cpu->a1() & 0xFF);
  sw(lib.cards->idle_callback, cpu->a0());
  sw(w + kWorkDrawing, lib.no_drawing);
}

// the request to load a recording that matches the race: a0 the routine
// the card waits run, a1 the requester's drawing, a2 the mode byte, a3 the
// course, the fifth argument the race kind
void tamain_80040560(CPU* cpu) {
  charge(cpu, 40);
  const uint32_t w = lib.card_work;
  card::request_index_load(lib, cpu->a0(), cpu->a1(), kMatchMode);
  sb(w + kWorkCourse, cpu->a3() & 0xFF);
  sb(w + kWorkMode, cpu->a2() & 0xFF);
  sb(w + kWorkRaceKind, arg<4>(cpu) & 0xFF);
}

// the request to save the race's recordings into the index, with the first
// recording's values for its entry: a0 the routine the card waits run, a1
// the requester's drawing
void tamain_8004086c(CPU* cpu) {
  charge(cpu, 40);
  const uint32_t idle = cpu->a0(), drawing = cpu->a1();
  GuestFrame<{.size = 56, .ra_at = 48, .s_at = 40, .s_count = 2}> f(cpu);
  const uint32_t n = CALL_RA(tamain_8002cb04, kCallRa);
  const uint32_t r = lib.recording1;
  const uint32_t kind = lbu(r + kRecordingKind);
  uint32_t detail = 0;
  if (kind == 4)
    detail = (lbu(r + kRecordingDetail) << 4) | lbu(r + kRecordingDetail + 1);
  else if (kind == 3)
    detail = lbu(r + kRecordingDetail);
  else if (kind == 5)
    detail = lbu(r + kRecordingSubKind);
  CALL_RA(tamain_80040770, 0x80040948, n, 0, lhu(r + kRecordingCar), lhu(r + kRecordingCourse), kind,
          lbu(r + kRecordingMode), detail, lw(r + kRecordingTime), idle, drawing);
  f.leave();
}
