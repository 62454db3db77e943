// The race's order lists: the race order of the cars by finish time (the
// unfinished ones by their order value), the players' positions in it and
// their saved copies, and the second list, a snapshot of the race order or
// the event's points standings; with the event points carried between the
// races of an event.
#include "game/tamain/car_record.h"
#include "game/tamain/race_cells.h"
#include "runtime/guest.h"

namespace {

constexpr uint32_t kNoTime = 0xFFFFFFFF;

uint32_t car_at(uint32_t n) { return kCars + kCarSize * n; }
int32_t slot_count() { return int16_t(lhu(kLoadedSlots)); }
int32_t car_count() { return int16_t(lhu(kCarCount)); }

// Whether car r goes in front of the listed car c: an earlier finish time
// than c's, or both unfinished and c's order value larger.
bool goes_before(uint32_t r, uint32_t c) {
  uint32_t rt = lw(r + kCarFinishTime), ct = lw(c + kCarFinishTime);
  if (ct > rt) return true;
  return ct == rt && rt == kNoTime &&
         int8_t(lbu(c + kCarOrderValue)) > int8_t(lbu(r + kCarOrderValue));
}

// Car r put into the list at `head`, linked through the field `next`, in
// front of the first listed car c that `in_front(c)` holds for (else last);
// `step` cycles a car passed, as the routine at `pc` spends them.
template <class InFront>
void insert_car(CPU* cpu, uint32_t head, uint32_t next, uint32_t r, InFront in_front, uint32_t step,
                uint32_t pc) {
  uint32_t link = head, c = lw(link);
  while (c != 0 && !in_front(c)) {
    link = c + next;
    c = lw(link);
    loop_edge(cpu, step, pc);
  }
  sw(r + next, c);
  sw(link, r);
}

}  // namespace

// the event points carried between races into every loaded slot, printed
void tamain_80020740(CPU* cpu) {
  charge(cpu, 6);
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  for (uint32_t n = 0; int32_t(n) < slot_count(); ++n) {
    sh(car_at(n) + kCarPoints, lhu(kEventPoints + 2 * n));
    loop_edge(cpu, 8, 0x80020740);
  }
  CALL_RA(tamain_80020610, kCallRa, kPointsFormat);
  f.leave();
}

// the race order list rebuilt over the loaded slots and, outside replays,
// every car's position in it
void tamain_80021154(CPU* cpu) {
  charge(cpu, 8);
  sw(kOrderHead, 0);
  for (uint32_t n = 0; int32_t(n) < slot_count(); ++n) {
    uint32_t r = car_at(n);
    insert_car(
        cpu, kOrderHead, kCarOrderNext, r, [r](uint32_t c) { return goes_before(r, c); }, 12,
        0x80021154);
    loop_edge(cpu, 8, 0x80021154);
  }
  if (lw(kReplay) != 0) return;
  uint32_t p = 0;
  for (uint32_t c = lw(kOrderHead); c != 0; c = lw(c + kCarOrderNext), ++p) {
    sb(kPositions + lhu(c + kCarIndex), p);
    sh(c + kCarPosition, p);
    loop_edge(cpu, 8, 0x80021154);
  }
}

// the players' positions in the race order
void tamain_80021290(CPU* cpu) {
  charge(cpu, 4);
  uint32_t p = 0;
  for (uint32_t c = lw(kOrderHead); c != 0; c = lw(c + kCarOrderNext), ++p) {
    uint32_t slot = lhu(c + kCarPlayerSlot);
    if (slot == kSlotPlayer1) sb(kPlayer1Position, p);
    if (slot == kSlotPlayer2) sb(kPlayer2Position, p);
    loop_edge(cpu, 9, 0x80021290);
  }
}

// outside replays, the players' positions saved
void tamain_80021300(CPU* cpu) {
  charge(cpu, 6);
  if (lw(kReplay) != 0) return;
  sb(kPlayer1Saved, lbu(kPlayer1Position));
  sb(kPlayer2Saved, lbu(kPlayer2Position));
}

// the race order copied into the second list, over the racing cars
void tamain_80021334(CPU* cpu) {
  charge(cpu, 6);
  sw(kStandingHead, lw(kOrderHead));
  for (uint32_t n = 0; int32_t(n) < car_count(); ++n) {
    uint32_t r = car_at(n);
    sw(r + kCarStandingNext, lw(r + kCarOrderNext));
    loop_edge(cpu, 6, 0x80021334);
  }
}

// the race's points added to every racing car's, the standings built by
// points (a car that ties goes in front of those listed), and the first
// player's place in them
void tamain_800213b4(CPU* cpu) {
  charge(cpu, 8);
  sw(kStandingHead, 0);
  for (uint32_t n = 0; int32_t(n) < car_count(); ++n) {
    uint32_t r = car_at(n);
    uint32_t points = lh(r + kCarPoints) + lb(kPositionPoints + lh(r + kCarPosition));
    sh(r + kCarPoints, points);
    int32_t mine = int16_t(points);
    insert_car(
        cpu, kStandingHead, kCarStandingNext, r,
        [mine](uint32_t c) { return mine >= int32_t(int16_t(lhu(c + kCarPoints))); }, 10,
        0x800213b4);
    loop_edge(cpu, 14, 0x800213b4);
  }
  uint32_t place = 0;
  for (uint32_t c = lw(kStandingHead); c != 0 && c != kCars; c = lw(c + kCarStandingNext)) {
    ++place;
    loop_edge(cpu, 5, 0x800213b4);
  }
  sb(kStandingPlace, place);
}
