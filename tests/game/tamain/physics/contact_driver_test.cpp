// The contact driver's order, by hand: its callees in logging stand-ins,
// the counts that make no per-car or per-pair call, every pair once with
// the lower index first; the clamp of contact_level and the raise of
// hit_timer; and the contact reset.
#include "contact_driver_test.routines.h"
#include "game/tamain/physics/scratch.h"
#include "tests/game/tamain/physics/physics_kit.h"
#include "tests/game/common/slot_log.h"

#include <string>
#include <vector>

namespace {

using Call = SlotLog::Call;

constexpr uint32_t kBase = kCars;

uint32_t object(uint32_t i) { return car_object(i); }

class ContactDriver : public PhysicsTest {
 protected:
  void SetUp() override {
    PhysicsTest::SetUp();
    log_ = std::make_unique<SlotLog>();
    log_->add(TA_SLOT(tamain_800680ec), "reset");
    log_->add(TA_SLOT(tamain_800672c4), "move");
    log_->add(TA_SLOT(tamain_800621fc), "corners");
    log_->add(TA_SLOT(tamain_80062b4c), "crossings");
    log_->add(TA_SLOT(tamain_80062ce0), "resolve");
    log_->add(TA_SLOT(tamain_800644ec), "refresh");
    log_->add(TA_SLOT(tamain_8006496c), "push");
    log_->add(TA_SLOT(tamain_80068118), "near");
    sw(kStepRate, 30);
  }
  static void run(int32_t n) { guest_call(tamain_80067330, {kBase, uint32_t(n)}); }
  static std::vector<Call> calls() { return SlotLog::calls(); }
  static std::vector<Call> passes(uint32_t n) {
    std::vector<Call> out;
    for (const char* p : {"corners", "crossings", "resolve", "refresh", "push"}) out.push_back({p, kBase, n});
    return out;
  }
  std::unique_ptr<SlotLog> log_;
};

TEST_F(ContactDriver, ResetsAllThenMovesInOrderThenThePassesThenEveryPairOnce) {
  run(3);
  std::vector<Call> want = {{"reset", object(0), 0},       {"reset", object(1), 0},
                            {"reset", object(2), 0},       {"move", object(0), step_vector(0)},
                            {"move", object(1), step_vector(1)}, {"move", object(2), step_vector(2)}};
  for (const Call& c : passes(3)) want.push_back(c);
  for (auto [i, j] : {std::pair{0u, 1u}, {0u, 2u}, {1u, 2u}}) want.push_back({"near", object(i), object(j)});
  // the reset's a1 is what the driver left there: compare names and a0 only
  std::vector<Call> got = calls();
  for (size_t k = 0; k < 3 && k < got.size(); ++k) got[k].a1 = 0;
  EXPECT_EQ(got, want);
}

// A count of 0 or less: no car and no pair, the passes all the same; one car
// makes no pair.
TEST_F(ContactDriver, TheFivePassesRunWhateverTheCount) {
  struct Case {
    int32_t n;
    std::vector<Call> want;
  };
  std::vector<Case> cases = {{0, passes(0)}, {-2, passes(uint32_t(-2))}};
  Case one = {1, {{"reset", object(0), 0}, {"move", object(0), step_vector(0)}}};
  for (const Call& c : passes(1)) one.want.push_back(c);
  cases.push_back(one);
  for (const Case& c : cases) {
    SlotLog::log.clear();
    SlotLog::args.clear();
    run(c.n);
    std::vector<Call> got = calls();
    if (!got.empty() && got[0].name == "reset") got[0].a1 = 0;
    EXPECT_EQ(got, c.want) << "count " << c.n;
  }
}

// FrameRate 30: lim = 90 / 5 = 18.
TEST_F(ContactDriver, ClampsTheContactLevelAndRaisesTheHitTimerOfACarWithContact) {
  struct Case {
    int16_t level, timer;
    int16_t level_after, timer_after;
  };
  const Case cases[] = {
      {4096, 0, 4096, 30},    // kept, raised
      {4097, 0, 4096, 30},    // clamped
      {32767, 25, 4096, 25},  // clamped; at or above the limit the timer stays
      {-5, 0, -5, 30},        // a negative level is contact, not clamped
      {0, 0, 0, 0},           // no contact: the timer stays
      {0, -7, 0, -7},
      {1, 17, 1, 30},  // 17 < 18
      {1, 18, 1, 18},
      {1, -1, 1, 30},
  };
  for (size_t k = 0; k < std::size(cases); ++k) {
    const uint32_t car = object(uint32_t(k % 6));
    sh(car + kObjContactLevel, uint32_t(cases[k].level));
    sh(car + kObjHitTimer, uint32_t(cases[k].timer));
    run(6);
    EXPECT_EQ(s16_at(car + kObjContactLevel), cases[k].level_after) << "case " << k;
    EXPECT_EQ(s16_at(car + kObjHitTimer), cases[k].timer_after) << "case " << k;
  }
}

// FrameRate 0: lim 0, so only a negative timer is below it, and it gets 0.
TEST_F(ContactDriver, WithFrameRateZeroOnlyANegativeTimerIsRaised) {
  sw(kStepRate, 0);
  const int16_t timers[3] = {-3, 0, 5}, want[3] = {0, 0, 5};
  for (uint32_t i = 0; i < 3; ++i) {
    sh(object(i) + kObjContactLevel, 100);
    sh(object(i) + kObjHitTimer, uint32_t(timers[i]));
  }
  run(3);
  for (uint32_t i = 0; i < 3; ++i) EXPECT_EQ(s16_at(object(i) + kObjHitTimer), want[i]) << "car " << i;
}

// The limit is 3 x F on 32 bits, then / 5 toward zero: F = 0x40010005 gives
// 3 F = 0xc003000f, -1,073,545,201, and lim -214,709,040, so a timer of 0
// stays (on 64 bits lim would be 644,284,419 and the timer raised to 5).
TEST_F(ContactDriver, TheLimitIsThreeFifthsOfTheRateOnThirtyTwoBits) {
  sw(kStepRate, 0x40010005);
  sh(object(0) + kObjContactLevel, 9);
  sh(object(0) + kObjHitTimer, 0);
  run(1);
  EXPECT_EQ(s16_at(object(0) + kObjHitTimer), 0);  // 0 is not below lim
  sw(kStepRate, 35);                               // lim 21
  sh(object(0) + kObjHitTimer, 20);
  run(1);
  EXPECT_EQ(s16_at(object(0) + kObjHitTimer), 35);
}

using ContactReset = PhysicsTest;

TEST_F(ContactReset, ClearsTheSlipstreamTheWarningAndTheNeighbourMapOnly) {
  const uint32_t car = object(2);
  for (uint32_t at = car + 1800; at < car + 1830; ++at) sb(at, 0xA5);
  guest_call(tamain_800680ec, {car});
  for (uint32_t at = car + 1800; at < car + 1830; ++at) {
    const bool cleared = (at >= car + kObjAheadWarning && at < car + kObjNeighbour + kObjNeighbourCells) ||
                         at == car + kObjSlipstream || at == car + kObjSlipstream + 1;
    EXPECT_EQ(lbu(at), cleared ? 0u : 0xA5u) << "object +" << at - car;
  }
}

}  // namespace
