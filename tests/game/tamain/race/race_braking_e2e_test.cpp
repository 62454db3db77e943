// Steadier braking through the milestone race of milestone_kit.h: six cars
// on the run time for 5,400 frames with the setting on, car 0 the player on
// its scripted stream (full throttle, then braking), cars 1 to 5 the AI.
// Every dynamics step, the loads the game's dynamics start from are checked
// against an independent model of the balance rules fed the loads the step
// began with: the player's follow the model, the AI cars' are untouched.
#include "game/common/cars/race_entry.h"
#include "game/hooks/car_physics.h"
#include "race_braking_e2e_test.routines.h"
#include "runtime/guest.h"
#include "settings/config.h"
#include "tests/game/tamain/race/milestone_kit.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

namespace {

using milestone_test::kCarsInRace;
using milestone_test::kFrames;

// CarRecord places, as the balance rules name them: the driver kind, the
// speed value along the body, and each wheel's two load values (front left,
// front right, rear left, rear right).
constexpr uint32_t kRecordBytes = 3380;
constexpr uint32_t kDriverAt = 1729, kSpeedAt = 1764;
constexpr uint32_t kLoadAt[4][2] = {{196, 200}, {264, 268}, {332, 336}, {400, 404}};
constexpr uint32_t kClock = 0x80093dbc;

using Loads = std::array<int32_t, 8>;  // the four wheels' two values in order

Loads loads_of(uint32_t car) {
  Loads l;
  for (int w = 0; w < 4; ++w)
    for (int k = 0; k < 2; ++k) l[size_t(2 * w + k)] = int32_t(lw(car + kLoadAt[w][k]));
  return l;
}

// The balance rules in doubles, written from their description.
struct Model {
  struct Car {
    bool valid = false;
    double ref = 0.5;
    int32_t last = 0;
  } car[8];
  uint32_t clock = 0;

  // The loads car i's dynamics start from, given those of the step's start.
  Loads step(int i, int32_t speed, Loads l) {
    Car& c = car[i];
    const int64_t change = int64_t(speed) - c.last;
    c.last = speed;
    const double f = double(l[0]) + double(l[2]), r = double(l[4]) + double(l[6]);
    if (f <= 0 || r <= 0) return l;
    const double share = f / (f + r);
    if (c.valid && std::llabs(speed) > 2047) {
      if (std::llabs(change) <= 204) c.ref = c.ref + 0.02 * (share - c.ref);
    } else {
      c.ref = share;
      c.valid = true;
    }
    if (!(share > c.ref)) return l;
    const double front = (c.ref + 0.5 * (share - c.ref)) * (f + r);
    for (int v = 0; v < 8; ++v) {
      const double k = v < 4 ? front / f : (f + r - front) / r;
      l[size_t(v)] = int32_t(std::round(double(l[size_t(v)]) * k));
    }
    return l;
  }
};

class RaceBraking : public milestone_test::MilestoneRace {};

// What one dynamics step saw.
struct Step {
  std::vector<Loads> before, started;  // per car
  std::vector<int32_t> speed;
  std::vector<uint8_t> driver;
  uint32_t clock = 0;
};
std::vector<Step> g_steps;

void dynamics_body(CPU* cpu) {
  Step& s = g_steps.back();
  for (uint32_t i = 0; i < kCarsInRace; ++i) s.started.push_back(loads_of(cpu->a0() + kRecordBytes * i));
  tamain_8005dc38_orig(cpu);
}

TEST_F(RaceBraking, ThePlayersLoadsFollowTheBalanceAndTheAiCarsKeepTheirs) {
  g_cfg.stable_braking = 1;
  g_original_game = 0;
  // The balance forgets any earlier race: the next step's clock is lower.
  sw(kClock, 0xFFFFFFFF);
  hook_car_dynamics(&g_cpu, [](CPU*) {});
  g_steps.clear();
  StandIn dynamics(TA_SLOT(tamain_8005dc38), [](CPU* cpu) {
    Step s;
    s.clock = lw(kClock);
    for (uint32_t i = 0; i < kCarsInRace; ++i) {
      const uint32_t car = cpu->a0() + kRecordBytes * i;
      s.before.push_back(loads_of(car));
      s.speed.push_back(int32_t(lw(car + kSpeedAt)));
      s.driver.push_back(uint8_t(lbu(car + kDriverAt)));
    }
    g_steps.push_back(s);
    hook_car_dynamics(cpu, dynamics_body);  // as the stub runs it enhanced
  });
  init_race();
  for (int f = 1; f <= kFrames; ++f) frame();
  ASSERT_GT(g_steps.size(), 2000u);

  Model m;
  size_t shifted = 0, braking_shifts = 0;
  for (size_t n = 0; n < g_steps.size(); ++n) {
    const Step& s = g_steps[n];
    ASSERT_EQ(s.started.size(), kCarsInRace) << n;
    if (s.clock < m.clock) m = Model{};
    m.clock = s.clock;
    for (uint32_t i = 0; i < kCarsInRace; ++i) {
      if (s.driver[i] != 0) {
        EXPECT_EQ(s.started[i], s.before[i]) << "AI car " << i << " step " << n;
        continue;
      }
      const Loads want = m.step(int(i), s.speed[i], s.before[i]);
      ASSERT_EQ(s.started[i], want) << "car " << i << " step " << n;
      if (want != s.before[i]) {
        ++shifted;
        if (n > 0 && s.speed[i] < g_steps[n - 1].speed[i]) ++braking_shifts;
      }
    }
  }
  // Only car 0 is the player's, and its load did move to the rear, also
  // while it slowed.
  EXPECT_EQ(g_steps[0].driver[0], 0u);
  for (uint32_t i = 1; i < kCarsInRace; ++i) EXPECT_NE(g_steps[0].driver[i], 0u) << i;
  EXPECT_GT(shifted, 20u);
  EXPECT_GT(braking_shifts, 0u);
  g_steps.clear();
}

}  // namespace
