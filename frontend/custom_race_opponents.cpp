// The custom race's opponents: after the game's own pick, cars of the car
// table near the player's car in power to weight, a step down or up with
// the difficulty, in an order drawn from the course, the car and the frame.
#include "frontend/custom_race.h"
#include "frontend/custom_race_cars.h"
#include "game/hooks/race_entry.h"
#include "game/tamain/cars/opponent_pick.h"
#include "runtime/guest.h"
#include "runtime/log.h"
#include "runtime/mem.h"
#include "runtime/sched.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

constexpr double kDiff[3] = {0.9, 1.0, 1.1};  // target factor: easy, matched, hard
constexpr size_t kNearest = 12;               // candidates the draw chooses among

double ratio(const CarInfo& c) { return c.weight > 0 ? double(c.power) / c.weight : 0.0; }

// The candidates' order: a linear congruential draw over a seed of the
// course, the car and the frame.
void shuffle(std::vector<int32_t>& cars, uint32_t course, uint32_t car, uint32_t frame) {
  uint32_t c = (course * 40503u) ^ (car * 0x9E3779B1u) ^ frame;
  for (uint32_t f = uint32_t(cars.size()); f >= 2; --f) {
    c = c * 1664525u + 1013904223u;
    uint32_t i = c >> 8;
    if (i >= f) i %= f;
    std::swap(cars[f - 1], cars[i]);
  }
}

}  // namespace

void hook_pick_opponents(CPU* cpu, NativeFn body) {
  const int32_t wanted = int32_t(cpu->a1());
  body(cpu);
  if (g_phase != Phase::Racing) return;
  const int32_t car = g_set.car;
  if (!car_offered(car)) {
    rt_log(0, "custom race: opponents %s", "");
    return;
  }
  const CarInfo& mine = g_cars[car];
  const double target = ratio(mine) * kDiff[std::clamp(g_set.difficulty, 0, 2)];

  std::vector<int32_t> cand;
  for (int32_t n = 1; n < int32_t(g_cars.size()); ++n) {
    const CarInfo& c = g_cars[n];
    const bool fits = mine.race ? c.offered && c.race : c.rival;
    if (fits && n != car && c.name != mine.name) cand.push_back(n);
  }
  auto distance = [target](int32_t n) { return std::fabs(std::log(ratio(g_cars[n]) / target)); };
  std::stable_sort(cand.begin(), cand.end(), [&](int32_t a, int32_t b) { return distance(a) < distance(b); });
  if (cand.size() > kNearest) cand.resize(kNearest);
  if (cand.size() >= 2)
    shuffle(cand, uint32_t(g_set.course), uint32_t(car), uint32_t(frame_number(cpu->cycles)));

  std::vector<int32_t> taken;
  for (int32_t n : cand) {
    if (taken.size() == kMostOpponents) break;
    const bool twin = std::any_of(taken.begin(), taken.end(), [&](int32_t t) { return g_cars[t].name == g_cars[n].name; });
    if (!twin) taken.push_back(n);
  }

  std::string names;
  if (wanted > 0) {
    const size_t written = std::min(taken.size(), size_t(wanted));
    for (size_t k = 0; k < written; ++k) {
      if (!g_isolate_cache) sh(kOpponentPicks + 2 * uint32_t(k), uint32_t(taken[k]));
      if (k) names += ", ";
      names += g_cars[taken[k]].name;
    }
  }
  rt_log(0, "custom race: opponents %s", names.c_str());
}
