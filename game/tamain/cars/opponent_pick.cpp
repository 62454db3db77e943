// The opponent pick: the computer cars of a race drawn from a list of
// candidate car codes, none sharing an initial or a car with another or
// with the player's car, and their colours drawn so that no two share a
// colour class; every draw a seed step on a local seed word, whose start is
// kept so that a replay draws the same field. The same seed gives the cars
// outside the race their randomised times.
#include "game/hooks/race_entry.h"
#include "game/tamain/car_record.h"
#include "game/tamain/cars/opponent_pick.h"
#include "game/tamain/race_cells.h"
#include "runtime/guest.h"
#include "runtime/hooks.h"
#include "runtime/log.h"

namespace {

constexpr uint32_t kColourClasses = 0x8008f34c;  // signed byte per character code
constexpr uint32_t kTries = 256;                 // draws of one choice; the last is taken
constexpr uint32_t kMaxOpponents = kOpponentPickCount;  // what the pick's tables hold
constexpr uint32_t kDrawnSlots = 5;              // slots drawn apart; a sixth repeats one
constexpr uint32_t kNoColour = '-';              // a colour key's character that is no colour

// The per-car times: the first band's width, then each later band's.
constexpr uint32_t kFirstBand = 500, kBandSpread = 1000, kBandBase = 250;

// The colour class of character ch: lower-case letters as capitals.
uint32_t colour_class(uint32_t ch) {
  if (int32_t(ch) > 96) ch -= 32;
  return lb(kColourClasses + ch);
}

uint32_t draw(CPU* cpu, uint32_t seed) { return CALL_RA(tamain_8006c2fc, kCallRa, seed); }

}  // namespace

// clears the opponent pick list
void tamain_8001efac(CPU* cpu) {
  charge(cpu, 6);
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  CALL_RA(tamain_8007bc90, kCallRa, kOpponentPicks, 0u, kOpponentPickBytes);
  f.leave();
}

// the index of the first candidate list of the list of lists a0 that holds
// the code text a1, -1 when none does
void tamain_8001efd8(CPU* cpu) {
  charge(cpu, 10);
  GuestFrame<{.size = 40, .ra_at = 32, .s_at = 16, .s_count = 4}> f(cpu);
  const uint32_t lists = cpu->a0(), code = cpu->a1();
  uint32_t found = 0xFFFFFFFF;
  for (uint32_t g = 0; found == 0xFFFFFFFF && lw(lists + 4 * g) != 0; ++g) {
    const uint32_t list = lw(lists + 4 * g);
    for (uint32_t t = 0; lw(list + 4 * t) != 0; ++t) {
      if (CALL_RA(tamain_8007be3c, kCallRa, code, lw(list + 4 * t)) == 0) {
        found = g;
        break;
      }
      loop_edge(cpu, 8, 0x8001efd8);
    }
    loop_edge(cpu, 6, 0x8001efd8);
  }
  ret(cpu, found);
  f.leave();
}

// the number of words of the list a0 before its zero word
void tamain_8001f080(CPU* cpu) {
  charge(cpu, 4);
  uint32_t n = 0;
  for (uint32_t at = cpu->a0(); lw(at) != 0; at += 4) {
    ++n;
    loop_edge(cpu, 4, 0x8001f080);
  }
  ret(cpu, n);
}

// the colour class of the character a0
void tamain_8001f0b8(CPU* cpu) {
  charge(cpu, 7);
  ret(cpu, colour_class(cpu->a0()));
}

// the candidate fill: a2 cars into the table a0 from the candidate list a1
// (or, with a list of lists (sp + 20), list j for slot j), drawn on the
// seed a3 so that no two slots and not the player's car (sp + 16) share an
// initial or a car, the slots then in list order; a sixth slot repeats one
// of the first five
void tamain_8001f0dc(CPU* cpu) {
  const uint32_t player = arg<4>(cpu), lists = arg<5>(cpu);
  charge(cpu, 20);
  GuestFrame<{.size = 80, .ra_at = 72, .s_at = 40, .s_count = 8}> f(cpu);
  const uint32_t out = cpu->a0(), seed = cpu->a3();
  const int32_t n = int32_t(cpu->a2());
  const uint32_t initials = f.sp() + 16, positions = f.sp() + 24;  // five bytes, five halfwords
  const uint32_t player_initial = lb(CALL_RA(tamain_8006b648, kCallRa, player));
  uint32_t list = cpu->a1();
  uint32_t m = CALL_RA(tamain_8001f080, kCallRa, list);
  const int32_t drawn = n <= int32_t(kDrawnSlots) ? n : int32_t(kDrawnSlots);

  for (int32_t j = 0; j < drawn; ++j) {
    if (lists != 0) {
      list = lw(lists + 4 * uint32_t(j));
      m = CALL_RA(tamain_8001f080, kCallRa, list);
    }
    draw(cpu, seed);
    uint32_t k = 0, initial = 0, car = 0;
    for (uint32_t t = 0; t < kTries; ++t) {
      k = rem_u(draw(cpu, seed), m);
      const uint32_t code = lw(list + 4 * k);
      initial = lb(code);
      car = CALL_RA(tamain_8006b808, kCallRa, code);
      bool refused = initial == player_initial;
      if (int32_t(car) < 0) {
        car = 0;
        refused = true;
      }
      if (car == player) refused = true;
      for (int32_t e = 0; e < j; ++e)
        if (lb(initials + uint32_t(e)) == initial || lw(out + 4 * uint32_t(e)) == car) refused = true;
      if (!refused) break;
      loop_edge(cpu, 30, 0x8001f0dc);
    }
    sb(initials + uint32_t(j), initial);
    sh(positions + 2 * uint32_t(j), k);
    sw(out + 4 * uint32_t(j), car);
    loop_edge(cpu, 16, 0x8001f0dc);
  }
  for (int32_t j = drawn; j < n; ++j) {
    sw(out + 4 * uint32_t(j), lw(out + 4 * rem_u(draw(cpu, seed), kDrawnSlots)));
    loop_edge(cpu, 12, 0x8001f0dc);
  }
  // Smallest list position first; equal positions keep their order.
  for (int32_t j = 0; j < drawn; ++j) {
    for (int32_t t = j; t < drawn; ++t) {
      const uint32_t pj = positions + 2 * uint32_t(j), pt = positions + 2 * uint32_t(t);
      if (lhu(pt) < lhu(pj)) {
        const uint32_t cj = out + 4 * uint32_t(j), ct = out + 4 * uint32_t(t);
        const uint32_t p = lhu(pj), c = lw(cj);
        sh(pj, lhu(pt));
        sh(pt, p);
        sw(cj, lw(ct));
        sw(ct, c);
      }
      loop_edge(cpu, 10, 0x8001f0dc);
    }
  }
  f.leave();
}

// the colour pick: a colour index for each of the a2 cars of the table a1
// into the table a0, drawn on the seed a3 so that none is "-", none has the
// class sp + 16 (the player's colour value) and no two share a class; a car
// with fewer than two colours keeps its first draw
void tamain_8001f3d0(CPU* cpu) {
  const uint32_t player = arg<4>(cpu);
  charge(cpu, 12);
  GuestFrame<{.size = 64, .ra_at = 56, .s_at = 24, .s_count = 8}> f(cpu);
  const uint32_t out = cpu->a0(), cars = cpu->a1(), seed = cpu->a3();
  const int32_t n = int32_t(cpu->a2());
  const uint32_t classes = f.sp() + 16;  // a byte an opponent
  for (int32_t i = 0; i < n; ++i) {
    const uint32_t car = lw(cars + 4 * uint32_t(i));
    const uint32_t q = CALL_RA(tamain_8006c2cc, kCallRa, car);
    const uint32_t entry = CALL_RA(tamain_8006c318, kCallRa, car);
    uint32_t k = 0, cls = 0;
    for (uint32_t t = 0; t < kTries; ++t) {
      k = rem_u(draw(cpu, seed), q);
      const uint32_t ch = CALL_RA(tamain_8006c344, kCallRa, k, entry);
      cls = colour_class(ch);
      if (int32_t(q) < 2) break;
      bool refused = ch == kNoColour || cls == player;
      for (int32_t e = 0; e < i; ++e)
        if (lb(classes + uint32_t(e)) == cls) refused = true;
      if (!refused) break;
      loop_edge(cpu, 30, 0x8001f3d0);
    }
    sb(classes + uint32_t(i), cls);
    sw(out + 4 * uint32_t(i), k);
    loop_edge(cpu, 14, 0x8001f3d0);
  }
  f.leave();
}

// writes the a2 picks of the car table a0 and the colour table a1 to the
// pick list, and the seed a3 the pick started from
void tamain_8001f564(CPU* cpu) {
  charge(cpu, 6);
  const uint32_t cars = cpu->a0(), colours = cpu->a1();
  const int32_t n = int32_t(cpu->a2());
  for (int32_t i = 0; i < n; ++i) {
    const uint32_t at = 4 * uint32_t(i);
    sh(kOpponentPicks + 2 * uint32_t(i), lw(colours + at) << kPickColourShift | (lw(cars + at) & kPickCarMask));
    loop_edge(cpu, 12, 0x8001f564);
  }
  sw(kPickSeed, cpu->a3());
}

// the opponent pick: a1 opponents from the candidate list a0 for the
// player's car a2 and colour value a3, on a fresh seed or, in a replay, the
// kept one; at most six, all the pick's tables hold
void tamain_8001f5c8_orig(CPU* cpu) {
  charge(cpu, 14);
  GuestFrame<{.size = 96, .ra_at = 92, .s_at = 76, .s_count = 4}> f(cpu);
  const uint32_t list = cpu->a0(), player = cpu->a2(), colour = cpu->a3();
  uint32_t n = cpu->a1();
  if (int32_t(n) > int32_t(kMaxOpponents)) {
    rt_log(0, "opponent pick: %d opponents asked for, %u picked", int32_t(n), kMaxOpponents);
    n = kMaxOpponents;
  }
  const uint32_t cars = f.sp() + 24, colours = f.sp() + 48, seed = f.sp() + 72;
  CALL_RA(tamain_8001efac, kCallRa);
  const uint32_t start = lw(kReplay) != 0 ? lw(kPickSeed) : CALL_RA(tamain_8006c294, kCallRa);
  sw(seed, start);
  CALL_RA(tamain_8001f0dc, kCallRa, cars, list, n, seed, player, 0u);
  CALL_RA(tamain_8001f3d0, kCallRa, colours, cars, n, seed, colour);
  CALL_RA(tamain_8001f564, kCallRa, cars, colours, n, start);
  f.leave();
}

// The custom race's hook writes its own opponents after the pick.
void tamain_8001f5c8(CPU* cpu) {
  hook_stub(cpu, hook_pick_opponents, tamain_8001f5c8_orig, HookGate::kOffInBothModes);
}

// the cars outside the race (bit 0 of their flags clear) get their times
// from the pick's seed: base a0 plus a draw within the band's width, the
// band moving on after the first car and every second one after it
void tamain_8001f698(CPU* cpu) {
  charge(cpu, 14);
  GuestFrame<{.size = 48, .ra_at = 44, .s_at = 20, .s_count = 6}> f(cpu);
  const uint32_t seed = f.sp() + 16;
  uint32_t base = cpu->a0();
  sw(seed, lw(kPickSeed));
  uint32_t width = rem_u(draw(cpu, seed), kFirstBand);
  const int32_t count = int32_t(lh(kLoadedSlots));
  uint32_t timed = 0;
  for (int32_t c = 0; c < count; ++c) {
    const uint32_t car = kCars + kCarSize * uint32_t(c);
    if ((lw(car + kCarFlags) & kCarDriven) == 0) {
      sw(car + kCarFinishTime, base + rem_u(draw(cpu, seed), width));
      if (++timed % 2 == 1) {
        const uint32_t r = draw(cpu, seed);
        base += width;
        width = rem_u(r, kBandSpread) + kBandBase;
      }
    }
    loop_edge(cpu, 16, 0x8001f698);
  }
  f.leave();
}
