// The simulation step's order: every stage in a logging stand-in, the car
// count each is handed, the marks it clears, the countdown's gate on the
// contact driver and the race clock, the race-kind pass chosen by a planted
// table (synthetic: the disc's words are not ours), and the order-neighbour
// pairs outward from the player car.
#include "game/tamain/race_cells.h"
#include "sim_step_test.routines.h"
#include "tests/game/tamain/physics/physics_kit.h"
#include "tests/game/common/slot_log.h"

#include <string>
#include <vector>

namespace {

// One word per race kind, at 4 bytes a kind, holding the code address of the pass to run.
constexpr uint32_t kKindTable = 0x8008df70;
constexpr uint32_t kNeighbours = 0x80052dc4, kFirstTwo = 0x80052f04, kNoPass = 0x80052f14;

using Call = SlotLog::Call;

// The placement stage is handed this record address, while the pair passes are handed the car
// object, which lies kCarObject bytes into the record.
uint32_t record(uint32_t i) { return kCars + kCarSize * i; }

class SimStep : public PhysicsTest {
 protected:
  void SetUp() override {
    PhysicsTest::SetUp();
    log_ = std::make_unique<SlotLog>();
    log_->add(TA_SLOT(tamain_80052174), "loop");
    log_->add(TA_SLOT(tamain_80067330), "contact");
    log_->add(TA_SLOT(tamain_8005f6fc), "wheels");
    log_->add(TA_SLOT(tamain_8005fa64), "lookups");
    log_->add(TA_SLOT(tamain_8005fafc), "ground");
    log_->add(TA_SLOT(tamain_8005284c), "body");
    log_->add(TA_SLOT(tamain_80065348), "order");
    log_->add(TA_SLOT(tamain_80057d80), "progress");
    log_->add(TA_SLOT(tamain_80020dc8), "place");
    log_->add(TA_SLOT(tamain_80061c9c), "pair");
    log_->add(TA_SLOT(tamain_80061a74), "first_two");
    sb(kRaceKind, 6);  // no race-kind pass unless a test plants one
    sw(kFrameStep, 2);
  }
  // The stand-in of `name` acts on each of its calls.
  void on(const char* name, std::function<void(CPU*)> act) {
    // A name that was never added changes nothing and raises no error. The action stays in place
    // until it is replaced, across several runs in one test.
    for (auto& e : SlotLog::entries)
      if (std::string(e.name) == name) e.act = std::move(act);
  }
  static void run() { guest_call(tamain_80052c10); }
  static std::vector<Call> calls() { return SlotLog::calls(); }
  // The race-kind pass's calls as (a0, a1) car indexes.
  static std::vector<std::pair<uint32_t, uint32_t>> pairs() {
    // Undoes the car object's address: less the table's base and the object's offset, divided by
    // the record size, it gives the car's index.
    std::vector<std::pair<uint32_t, uint32_t>> out;
    for (const Call& c : calls())
      if (c.name == "pair")
        out.push_back({(c.a0 - kCars - kCarObject) / kCarSize, (c.a1 - kCars - kCarObject) / kCarSize});
    return out;
  }
  // Plants a whole order for the neighbour pass under race kind 3. Places count from 1 and the
  // player is car 0, so player_place must be one more than the index of 0 in the order; nothing
  // here checks it.
  void neighbours(std::vector<uint8_t> order, int player_place) {
    sh(kCarCount, uint32_t(order.size()));
    for (uint32_t k = 0; k < order.size(); ++k) sb(kRaceOrder + k, order[k]);
    sb(car_object(0) + kObjRacePosition, uint32_t(player_place));
    sw(kKindTable + 4 * 3, kNeighbours);
    sb(kRaceKind, 3);
  }
  std::unique_ptr<SlotLog> log_;
};

// With no cars the eight stages are still called, with a count of 0, and only the placements drop
// out. The contact stage is in the list because the start count is 0 here.
TEST_F(SimStep, EveryStageInItsOrderWithTheCountAndEachCarsPlacementLast) {
  for (uint32_t n : {0u, 1u, 6u}) {
    SCOPED_TRACE(n);
    // The log is shared by all runs, so each round has to empty it or the earlier calls would be
    // compared too.
    SlotLog::log.clear(), SlotLog::args.clear();
    sh(kCarCount, n);
    run();
    std::vector<Call> want;
    for (const char* stage : {"loop", "contact", "wheels", "lookups", "ground", "body", "order", "progress"})
      want.push_back({stage, kCars, n});
    for (uint32_t i = 0; i < n; ++i) want.push_back({"place", record(i), 0});
    std::vector<Call> got = calls();
    for (Call& c : got)
      if (c.name == "place") c.a1 = 0;  // the placement takes a0 alone
    EXPECT_EQ(got, want);
  }
}

TEST_F(SimStep, TheCountIsReadAnewForEveryStageAndAfterEveryPlacement) {
  sh(kCarCount, 6);
  on("loop", [](CPU*) { sh(kCarCount, 5); });
  // The new count is written during the ground stage's own call, so that stage still gets 5 and
  // the body stage is the first to get 4.
  on("ground", [](CPU*) { sh(kCarCount, 4); });
  on("place", [](CPU* cpu) {
    if (cpu->a0() == record(1)) sh(kCarCount, 2);
  });
  run();
  const std::vector<Call> got = calls();
  // Eight stages and two placements. A placement loop that kept the count of 4 would make it
  // twelve.
  ASSERT_EQ(got.size(), 10u);
  EXPECT_EQ(got[0].a1, 6u);  // the loop
  for (int k = 1; k <= 4; ++k) EXPECT_EQ(got[size_t(k)].a1, 5u) << got[size_t(k)];
  for (int k = 5; k <= 7; ++k) EXPECT_EQ(got[size_t(k)].a1, 4u) << got[size_t(k)];
  EXPECT_EQ(got[8], (Call{"place", record(0), got[8].a1}));
  EXPECT_EQ(got[9], (Call{"place", record(1), got[9].a1}));  // then the count reads 2
}

TEST_F(SimStep, TheMarksOfTheCarsCountedAreClearedAfterTheLoopCountdownOrNot) {
  for (int16_t countdown : {3, 0}) {
    SCOPED_TRACE(countdown);
    sh(kStartCount, uint32_t(countdown));
    sh(kCarCount, 4);
    for (uint32_t i = 0; i < 6; ++i) sb(car_object(i) + kObjStepMark, 1);
    // Clearing before the loop would leave this 7 standing, so the value fixes the order of the
    // two steps.
    on("loop", [](CPU*) { sb(car_object(3) + kObjStepMark, 7); });  // set in the loop: still cleared
    run();
    for (uint32_t i = 0; i < 4; ++i) EXPECT_EQ(lbu(car_object(i) + kObjStepMark), 0u) << i;
    EXPECT_EQ(lbu(car_object(4) + kObjStepMark), 1u);  // beyond the count
    EXPECT_EQ(lbu(car_object(5) + kObjStepMark), 1u);
  }
}

// Any start count other than 0 holds both back, -1 included. The clock gains 50 for a frame step
// of 1 and 100 for 2, and a step of 0 also counts as 100.
TEST_F(SimStep, ContactAndTheRaceClockRunOnlyFromTheGo) {
  const struct {
    int16_t countdown;
    int32_t period;
    bool contact;
    uint32_t advance;
  } cases[] = {
      {1, 1, false, 0}, {-1, 2, false, 0}, {0, 1, true, 50}, {0, 2, true, 100}, {0, 0, true, 100},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.countdown << " " << c.period);
    SlotLog::log.clear(), SlotLog::args.clear();
    sh(kStartCount, uint32_t(c.countdown));
    sw(kFrameStep, uint32_t(c.period));
    // Close enough to the top that both advances carry over: 50 more gives 0x22 and 100 more gives
    // 0x54.
    sw(kRaceClock, 0xFFFFFFF0);
    sh(kCarCount, 2);
    run();
    const std::vector<Call> got = calls();
    EXPECT_EQ(std::count_if(got.begin(), got.end(), [](const Call& x) { return x.name == "contact"; }),
              c.contact ? 1 : 0);
    EXPECT_EQ(lw(kRaceClock), 0xFFFFFFF0 + c.advance);  // wraps as a word
    sw(kRaceClock, 1000);
    guest_call(tamain_80057f44);  // the same advance as a routine of its own
    EXPECT_EQ(lw(kRaceClock), 1000 + c.advance);
  }
}

TEST_F(SimStep, TheRaceKindsWordChoosesThePassAndKindsFromSixRunNone) {
  sh(kCarCount, 2);
  neighbours({0, 1}, 1);
  const uint32_t words[7] = {kNeighbours, kFirstTwo, kNoPass, kFirstTwo, kNeighbours, kNoPass, kFirstTwo};
  // Has to follow neighbours(), which plants its own word for kind 3; here that kind is given the
  // first-two pass instead.
  for (uint32_t k = 0; k < 7; ++k) sw(kKindTable + 4 * k, words[k]);
  const struct {
    uint8_t kind;
    const char* pass;  // nullptr: none
  } cases[] = {{0, "pair"}, {1, "first_two"}, {2, nullptr}, {3, "first_two"},
               {4, "pair"}, {5, nullptr},     {6, nullptr}, {255, nullptr}};
  // Kind 6 has a valid word planted and still runs no pass, so the limit is tested on the kind and
  // not on what the table holds.
  for (const auto& c : cases) {
    SCOPED_TRACE(int(c.kind));
    SlotLog::log.clear(), SlotLog::args.clear();
    sb(kRaceKind, c.kind);
    run();
    std::vector<Call> passes;
    for (const Call& x : calls())
      if (x.name == "pair" || x.name == "first_two") passes.push_back(x);
    if (c.pass == nullptr) {
      EXPECT_TRUE(passes.empty());
    } else if (std::string(c.pass) == "pair") {
      EXPECT_EQ(passes, (std::vector<Call>{{"pair", car_object(0), car_object(1)}}));
    } else {
      // These are the objects of cars 0 and 1, written out as plain addresses.
      EXPECT_EQ(passes, (std::vector<Call>{{"first_two", 0x800b68a8, 0x800b75dc}}));
    }
  }
}

TEST_F(SimStep, WithNoCarsTheRaceKindPassStillRuns) {
  sh(kCarCount, 0);
  sw(kKindTable + 4 * 1, kFirstTwo);
  sb(kRaceKind, 1);
  run();
  // With a count of 0 no placement is logged, which leaves the pass as the last call. It is handed
  // cars 0 and 1 whatever the count says.
  EXPECT_EQ(calls().back(), (Call{"first_two", car_object(0), car_object(1)}));
}

TEST_F(SimStep, WithThePlayerLeadingEachPairHasTheCarAheadFirst) {
  neighbours({0, 3, 5, 1, 4, 2}, 1);
  run();
  const std::vector<std::pair<uint32_t, uint32_t>> want = {{0, 3}, {3, 5}, {5, 1}, {1, 4}, {4, 2}};
  EXPECT_EQ(pairs(), want);
}

// The pairs run from the front of the order towards the player. Each puts the car nearer the
// player first, so cars 3 and 5 at the head give (5, 3).
TEST_F(SimStep, WithThePlayerLastEachPairHasTheCarBehindFirst) {
  neighbours({3, 5, 1, 4, 2, 0}, 6);
  run();
  const std::vector<std::pair<uint32_t, uint32_t>> want = {{5, 3}, {1, 5}, {4, 1}, {2, 4}, {0, 2}};
  EXPECT_EQ(pairs(), want);
}

// The pairs ahead of the player come first, (5, 3) and (0, 5), then those behind from the player
// down. The player is the first car in both pairs it belongs to.
TEST_F(SimStep, FromAPlayerInTheMiddleThePairsGoOutwardBothWays) {
  neighbours({3, 5, 0, 1, 4, 2}, 3);
  run();
  const std::vector<std::pair<uint32_t, uint32_t>> want = {{5, 3}, {0, 5}, {0, 1}, {1, 4}, {4, 2}};
  EXPECT_EQ(pairs(), want);
}

TEST_F(SimStep, ThePlayersPlaceIsReadAnewInTheLoopAheadOfIt) {
  neighbours({3, 5, 1, 4, 2, 0}, 6);
  // The first pair's call moves the player car up to third: the loop ahead
  // ends after k = 1, and the loop behind starts at the new place.
  on("pair", [](CPU*) { sb(car_object(0) + kObjRacePosition, 3); });
  run();
  // The order bytes do not move, so the third place now holds car 1 and the pairs behind start
  // with (1, 4). Had the place been read once, the pass would have gone on with (4, 1), (2, 4) and
  // (0, 2).
  const std::vector<std::pair<uint32_t, uint32_t>> want = {{5, 3}, {1, 5}, {1, 4}, {4, 2}, {2, 0}};
  EXPECT_EQ(pairs(), want);
}

using SimStepDeathTest = SimStep;

TEST_F(SimStepDeathTest, ARaceKindWordNamingNoPassIsTheUnknownAddressStop) {
  neighbours({0, 1}, 1);
  // The address lies between two known passes without being the start of either, so only an exact
  // match may be accepted. It is written after neighbours(), which would otherwise put a valid
  // word back.
  sw(kKindTable + 4 * 3, 0x80052e00);
  // The run happens in a child process, because the stop ends the program with code 1; the message
  // is matched against its error output.
  EXPECT_EXIT(run(), ::testing::ExitedWithCode(1), "unknown code address 80052e00");
}

}  // namespace
