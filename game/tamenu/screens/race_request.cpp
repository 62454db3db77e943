// The race request: what the career hands the race executable in the
// HandoverRecord. Every request is of kind 2 and names its mode; the mode
// picks one of eight ways to fill the rest, and only the two-player race
// hands over two cars.
#include "game/common/cars/garage_car.h"
#include "game/tamenu/program/career_state.h"
#include "game/tamenu/screens/race_request.h"
#include "runtime/guest.h"
#include "runtime/log.h"

#include <algorithm>
#include <array>

namespace {

constexpr uint32_t kRequestNote = 0x80054f04;
// The mode's action, through the word at kModeActions + 4 * (mode + 1).
constexpr uint32_t kModeActions = 0x80054f84, kModeActionCount = 8;
constexpr uint32_t kActionNotes[kModeActionCount] = {0x80054f10, 0x80054f18, 0x80054f24, 0x80054f34,
                                                     0x80054f44, 0x80054f50, 0x80054f60, 0x80054f74};
enum Action : uint32_t { kA, kB, kC, kD, kE, kF, kG, kH };
constexpr uint32_t kDayCounter = kTamenuCareer + kCareerDay;

// The actions' code addresses are not among the cells the game's data is
// known to hold; they lie in this routine's body in the order A to H, and
// the table names each of them once (one mode each). So the action of a
// table word is its rank among the table's eight words; a table that does
// not hold eight different words is not one this routine can follow.
Action action_of(uint32_t word) {
  std::array<uint32_t, kModeActionCount> words{};
  for (uint32_t i = 0; i < kModeActionCount; ++i) words[i] = lw(kModeActions + 4 * i);
  std::sort(words.begin(), words.end());
  if (std::adjacent_find(words.begin(), words.end()) != words.end())
    rt_fatal("race request: the mode table at %08x does not name eight different actions", kModeActions);
  return Action(std::lower_bound(words.begin(), words.end(), word) - words.begin());
}

// Copies a car into the request, its number in the saved form.
void put_car(CPU* cpu, uint32_t to, uint32_t from) {
  // The request's cars lie on halfword boundaries only.
  for (uint32_t b = 0; b < kGarageCarSize; b += 2) {
    sh(to + b, lhu(from + b));
    loop_edge(cpu, 6, 0x800246cc);
  }
  sh(to + kGarageCarWord, lhu(to + kGarageCarWord) + 1);
}

}  // namespace

// files the race request of mode a0 with the values a1 and the fifth
// argument and the cars a2, a3 (each copied as it is, its number made the
// saved form's); the mode's action decides which of them it keeps
void tamenu_800246cc(CPU* cpu) {
  charge(cpu, 14);
  const uint32_t w = lw(cpu->sp() + 16);
  GuestFrame<{.size = 40, .ra_at = 32, .s_at = 16, .s_count = 4}> f(cpu);
  const uint32_t mode = cpu->a0();
  cpu->s(0) = mode;
  cpu->s(1) = cpu->a1();
  cpu->s(2) = cpu->a2();
  cpu->s(3) = cpu->a3();
  CALL_RA(tamenu_8004f860, kCallRa, kRequestNote);
  sb(kRaceRequest + kRequestKind, kRequestFromCareer);
  sb(kRaceRequest + kRequestMode, mode);
  const uint32_t slot = mode + 1;
  if (slot < kModeActionCount) {
    const Action action = action_of(lw(kModeActions + 4 * slot));
    if (action == kF || action == kG)
      CALL_RA(tamenu_8004f860, kCallRa, kActionNotes[action], w);
    else
      CALL_RA(tamenu_8004f860, kCallRa, kActionNotes[action]);
    const uint32_t v = cpu->s(1);
    switch (action) {
      case kA: break;
      case kB:
        sb(kRaceRequest + kRequestValue, v);
        sb(kRaceRequest + kRequestValue2, w);
        break;
      case kC: sb(kRaceRequest + kRequestValue, v); break;
      case kD:
      case kF:
      case kG: sb(kRaceRequest + kRequestCourse, w); break;
      case kE:
        sb(kRaceRequest + kRequestCourse, 0);
        sb(kRaceRequest + kRequestValue, w);
        put_car(cpu, kRaceRequest + kRequestCar1, cpu->s(2));
        put_car(cpu, kRaceRequest + kRequestCar2, cpu->s(3));
        sw(kDayCounter, lw(kDayCounter) + 1);
        break;
      case kH: sb(kRaceRequest + kRequestCourse, v); break;
    }
  }
  f.leave();
}
