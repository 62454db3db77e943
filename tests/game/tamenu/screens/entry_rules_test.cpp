// The entry rules and the entry by link name, on synthetic rule tables and
// synthetic name tables: the career's licences, event results and current
// car planted, the car tests, sound, notice opener and race request standing
// in; tamenu's string compares are the real ones.
#include "entry_rules_test.routines.h"
#include "game/tamenu/tamenu_data.h"
#include "tests/game/common/slot_log.h"
#include "tests/game/tamenu/tamenu_kit.h"

#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace {

using Calls = std::vector<SlotLog::Call>;

constexpr uint32_t kCar = 0x8009b908, kGarage = 0x8009ba9c, kPage = 0x800a7854;
constexpr uint32_t kHeld[4] = {0, 0x8009e44b, 0x8009e453, 0x8009e45b};
constexpr uint32_t kResults = 0x8009f95c;
constexpr uint32_t kKind = 0x800a249c, kFlags = 0x80056cf8;
constexpr uint32_t kEventTable = 0x80054c78, kCarTable = 0x80054c90;

// The six event-class rules and the six car-class rules (their code
// addresses), and synthetic tables that name them in another order.
constexpr uint32_t kEventRules[6] = {0x800211e8, 0x80021274, 0x800212e8, 0x80021344, 0x800213a0, 0x800213fc};
constexpr uint32_t kCarRules[6] = {0x8002151c, 0x80021540, 0x800215b8, 0x80021630, 0x800216a8, 0x800216cc};

class EntryRulesTest : public TamenuCareerTest {
 protected:
  bool watches_taos_cells() const override { return false; }  // tamenu's tables lie there
  void SetUp() override {
    TamenuCareerTest::SetUp();
    sh(kCar, 2);
    sh(kPage, 321);
    for (uint32_t c = 1; c <= 3; ++c) sb(kHeld[c], 0);
    calls_.add(TA_SLOT(tamenu_800123bc), "sound");
    calls_.add(TA_SLOT(tamenu_80020d4c), "notice");
    calls_.add(TA_SLOT(tamenu_80012b68), "record", 0, [this](CPU* cpu) {
      EXPECT_EQ(cpu->a0(), kGarage + 96 * 2);
      cpu->v0() = record_;
    });
    calls_.add(TA_SLOT(tamenu_80012cac), "car", 0, [this](CPU* cpu) {
      EXPECT_EQ(cpu->a0(), kGarage + 96 * 2);
      cpu->v0() = passes_.count({cpu->a1(), cpu->a2()}) ? 1 : 0;
    });
  }
  void hold(uint32_t cls) { sb(kHeld[cls], 1); }
  // The calls after the car tests are left out.
  static Calls outcome() {
    Calls out;
    for (const SlotLog::Call& c : SlotLog::calls())
      if (c.name == "sound") out.push_back({c.name, c.a0, 0});  // a1 is not the sound's
      else if (c.name == "notice") out.push_back(c);
    return out;
  }
  static Calls refusal(uint32_t code) { return {{"sound", 6, 0}, {"notice", code, 0}}; }
  static size_t count(const std::string& name) {
    size_t n = 0;
    for (const std::string& s : SlotLog::log) n += s == name;
    return n;
  }
  SlotLog calls_;
  uint32_t record_ = 0;
  std::map<std::pair<uint32_t, uint32_t>, int> passes_;  // (kind, value) that pass
};

TEST_F(EntryRulesTest, WithoutACurrentCarEveryRuleSaysNoSilently) {
  sh(kCar, 0xFFFF);
  for (uint32_t c = 1; c <= 3; ++c) hold(c);
  for (uint32_t i = 0; i < 6; ++i) sw(kEventTable + 4 * i, kEventRules[i]);
  for (uint32_t level = 0; level < 5; ++level) EXPECT_EQ(guest_call(tamenu_80021038, {level}).v0, 0u) << level;
  for (uint32_t cls = 0; cls < 6; ++cls) EXPECT_EQ(guest_call(tamenu_80021188, {cls}).v0, 0u) << cls;
  for (uint32_t cls : {0u, 2u, 3u, 9u, 10u, 11u})  // classes outside 3 to 9 too
    EXPECT_EQ(guest_call(tamenu_800214bc, {cls}).v0, 0u) << cls;
  EXPECT_TRUE(SlotLog::log.empty());
}

TEST_F(EntryRulesTest, LicenceLevels) {
  struct Case {
    uint32_t level;
    std::vector<uint32_t> held;
    uint8_t results[3];
    uint32_t result;
    Calls calls;
  } cases[] = {
      {0, {1}, {0, 0, 0}, 1, {}},
      {0, {2, 3}, {0, 0, 0}, 0, refusal(5)},
      {1, {1, 3}, {0, 0, 0}, 0, refusal(6)},  // levels 1 and 2 both ask for licence 2
      {2, {1, 3}, {0, 0, 0}, 0, refusal(6)},
      {1, {2}, {0, 0, 0}, 1, {}},
      {2, {2}, {0, 0, 0}, 1, {}},
      {3, {3}, {1, 0, 1}, 0, refusal(16)},  // byte 1 differs from byte 0
      {3, {3}, {1, 1, 2}, 0, refusal(16)},
      {3, {1, 2}, {1, 1, 1}, 0, refusal(7)},
      {3, {3}, {1, 1, 1}, 1, {}},
      {4, {1, 2, 3}, {1, 1, 1}, 0, {}},  // no such level: no notice
  };
  for (const Case& c : cases) {
    for (uint32_t cls = 1; cls <= 3; ++cls) sb(kHeld[cls], 0);
    for (uint32_t cls : c.held) hold(cls);
    for (uint32_t b = 0; b < 3; ++b) sb(kResults + b, c.results[b]);
    SlotLog::log.clear(), SlotLog::args.clear();
    EXPECT_EQ(guest_call(tamenu_80021038, {c.level}).v0, c.result) << c.level;
    EXPECT_EQ(outcome(), c.calls) << c.level;
    if (!c.calls.empty()) {
      // the notice comes back to the page the player is on, presentation 2
      EXPECT_EQ(calls_.first("notice")[2], 321u);
      EXPECT_EQ(calls_.first("notice")[3], 2u);
    }
  }
}

TEST_F(EntryRulesTest, TheResultsTestTakesByteOneAgainstByteZero) {
  struct Case {
    uint8_t b0, b1, b2;
    uint32_t result;
  } cases[] = {{1, 1, 1, 1}, {1, 0, 1, 0}, {0, 0, 1, 0}, {1, 1, 0, 0}, {2, 2, 1, 0}};
  for (const Case& c : cases) {
    sb(kResults, c.b0), sb(kResults + 1, c.b1), sb(kResults + 2, c.b2);
    EXPECT_EQ(guest_call(tamenu_80020fd4).v0, c.result) << int(c.b0) << int(c.b1) << int(c.b2);
  }
}

TEST_F(EntryRulesTest, EventClassesOutsideTheTableAreRefusedSilently) {
  for (uint32_t cls : {6u, 7u, 0xFFFFFFFFu}) EXPECT_EQ(guest_call(tamenu_80021188, {cls}).v0, 0u);
  EXPECT_TRUE(SlotLog::log.empty());
}

TEST_F(EntryRulesTest, CarClassesWithoutARuleAreAlwaysAllowed) {
  for (uint32_t cls : {0u, 1u, 2u, 10u, 11u, 0xFFFFFFFFu}) EXPECT_EQ(guest_call(tamenu_800214bc, {cls}).v0, 1u);
  EXPECT_TRUE(SlotLog::log.empty());
}

// One table for the six event-class rules and the six car-class rules: the
// table slot that names the rule, the licences held, what the car passes,
// the result and the refusal's code (0: none).
struct RuleCase {
  bool car_class;
  uint32_t rule;  // index into the rule addresses
  std::vector<uint32_t> held;
  uint32_t record;
  std::vector<std::pair<uint32_t, uint32_t>> passes;
  uint32_t result, code;
  size_t car_tests;  // how many car tests ran
};

TEST_F(EntryRulesTest, EachRuleTestsTheLicenceFirstThenTheCar) {
  // synthetic tables: rule r sits in slot (r + 2) % 6 (car classes: slot
  // (r + 4) % 6, the seventh word a rule again)
  for (uint32_t r = 0; r < 6; ++r) {
    sw(kEventTable + 4 * ((r + 2) % 6), kEventRules[r]);
    sw(kCarTable + 4 * ((r + 4) % 6), kCarRules[r]);
  }
  sw(kCarTable + 24, kCarRules[0]);
  const RuleCase cases[] = {
      // event rule 0: licence 2, a clean car that fails kind 2 value 0
      {false, 0, {1}, 0, {}, 0, 6, 0},
      {false, 0, {2}, 0, {}, 1, 0, 1},
      {false, 0, {2}, 1, {}, 0, 20, 0},  // the record test alone refuses
      {false, 0, {2}, 0, {{2, 0}}, 0, 20, 1},
      // event rule 1: licence 3, neither kind 2 nor kind 4 value 0
      {false, 1, {1, 2}, 0, {}, 0, 7, 0},
      {false, 1, {3}, 0, {}, 1, 0, 2},
      {false, 1, {3}, 0, {{2, 0}}, 0, 25, 1},  // the second test only when the first fails
      {false, 1, {3}, 0, {{4, 0}}, 0, 25, 2},
      // event rules 2 to 5: licence 1, one car test
      {false, 2, {2, 3}, 0, {{3, 0}}, 0, 5, 0},
      {false, 2, {1}, 0, {{3, 0}}, 1, 0, 1},
      {false, 2, {1}, 0, {{3, 1}}, 0, 24, 1},
      {false, 3, {1}, 0, {{1, 1}}, 1, 0, 1},
      {false, 3, {1}, 0, {{1, 0}}, 0, 21, 1},
      {false, 4, {1}, 0, {{1, 0}}, 1, 0, 1},
      {false, 4, {1}, 0, {{1, 2}}, 0, 22, 1},
      {false, 5, {1}, 0, {{1, 2}}, 1, 0, 1},
      {false, 5, {1}, 0, {}, 0, 23, 1},
      // car rules
      {true, 0, {1, 3}, 0, {}, 0, 6, 0},
      {true, 0, {2}, 0, {}, 1, 0, 0},
      {true, 1, {2}, 0, {{0, 0}}, 1, 0, 1},  // the first test passes: the second is not run
      {true, 1, {2}, 0, {{0, 1}}, 1, 0, 2},
      {true, 1, {2}, 0, {{0, 2}}, 0, 17, 2},
      {true, 2, {2}, 0, {{0, 2}}, 1, 0, 2},
      {true, 2, {2}, 0, {{0, 1}}, 0, 18, 2},
      {true, 3, {2}, 0, {{0, 1}}, 1, 0, 1},
      {true, 3, {2}, 0, {{0, 0}}, 0, 19, 2},
      {true, 3, {1}, 0, {{0, 1}}, 0, 6, 0},
      {true, 4, {1, 2}, 0, {}, 0, 7, 0},
      {true, 4, {3}, 0, {}, 1, 0, 0},
      {true, 5, {3}, 0, {}, 1, 0, 2},
      {true, 5, {3}, 0, {{4, 0}}, 0, 25, 2},
      {true, 5, {2}, 0, {}, 0, 7, 0},
  };
  for (const RuleCase& c : cases) {
    for (uint32_t cls = 1; cls <= 3; ++cls) sb(kHeld[cls], 0);
    for (uint32_t cls : c.held) hold(cls);
    record_ = c.record;
    passes_.clear();
    for (auto p : c.passes) passes_[p] = 1;
    SlotLog::log.clear(), SlotLog::args.clear();
    const uint32_t result = c.car_class ? guest_call(tamenu_800214bc, {3 + (c.rule + 4) % 6}).v0
                                        : guest_call(tamenu_80021188, {(c.rule + 2) % 6}).v0;
    const std::string what = (c.car_class ? "car rule " : "event rule ") + std::to_string(c.rule);
    EXPECT_EQ(result, c.result) << what;
    EXPECT_EQ(outcome(), c.code ? refusal(c.code) : Calls{}) << what;
    EXPECT_EQ(count("car"), c.car_tests) << what;
  }
  // the seventh word of the car table serves class 9
  for (uint32_t cls = 1; cls <= 3; ++cls) sb(kHeld[cls], 0);
  SlotLog::log.clear(), SlotLog::args.clear();
  EXPECT_EQ(guest_call(tamenu_800214bc, {9}).v0, 0u);  // licence 2 missing
  EXPECT_EQ(outcome(), refusal(6));
}

TEST_F(EntryRulesTest, AWordOfNoRuleGoesToTheJumpDispatch) {
  uint32_t seen = 0;
  StandIn other(0x80170000u, [&](CPU* cpu) { seen = cpu->a0() + 1; });
  sw(kEventTable + 8, 0x80170000);
  guest_call(tamenu_80021188, {2});
  EXPECT_EQ(seen, 3u);
  sw(kCarTable + 4, 0x80170000);
  guest_call(tamenu_800214bc, {4});
  EXPECT_EQ(seen, 5u);
}

TEST_F(EntryRulesTest, TheNoCarRefusal) {
  guest_call(tamenu_80021484);
  EXPECT_EQ(outcome(), refusal(4));
  EXPECT_EQ(calls_.first("notice"), (std::array<uint32_t, 4>{4, 0, 321, 2}));
}

// --- Entry by link name

constexpr uint32_t kSectionTables[9] = {0x80058a50, 0x80058a70, 0x80058a90, 0x80058ab0, 0x80058ac0,
                                        0x80058af0, 0x800589fc, 0x80058b50, 0x80058b64};
constexpr uint32_t kSectionSizes[9] = {8, 8, 8, 4, 6, 12, 21, 5, 3};
constexpr uint32_t kSectionStrides[9] = {4, 4, 4, 4, 8, 8, 4, 4, 4};
constexpr uint32_t kNames = 0x80160000, kLink = 0x8015f000;

class EntryByNameTest : public TamenuCareerTest {
 protected:
  bool watches_taos_cells() const override { return false; }
  void SetUp() override {
    TamenuCareerTest::SetUp();
    sh(kCar, 0);
    sh(kPage, 77);
    sh(kKind, 0);
    sw(kFlags, 0x40);
    for (uint32_t c = 1; c <= 3; ++c) sb(kHeld[c], 0);
    // every section's entry i is named "S<section>E<i>"
    uint32_t text = kNames;
    for (uint32_t s = 0; s < 9; ++s)
      for (uint32_t i = 0; i < kSectionSizes[s]; ++i) {
        put_str(text, "S" + std::to_string(s + 1) + "E" + std::to_string(i));
        sw(kSectionTables[s] + kSectionStrides[s] * i, text);
        text += 16;
      }
    calls_.add(TA_SLOT(tamenu_800123bc), "sound");
    calls_.add(TA_SLOT(tamenu_80020d4c), "notice");
    calls_.add(TA_SLOT(tamenu_800246cc), "request");
    calls_.add(TA_SLOT(tamenu_8001260c), "group", 0, [this](CPU* cpu) { cpu->v0() = group_; });
    calls_.add(TA_SLOT(tamenu_80021038), "level", 0, [this](CPU* cpu) { cpu->v0() = rule_; });
    calls_.add(TA_SLOT(tamenu_80021188), "event", 0, [this](CPU* cpu) { cpu->v0() = rule_; });
    calls_.add(TA_SLOT(tamenu_800214bc), "class", 0, [this](CPU* cpu) { cpu->v0() = rule_; });
    calls_.add(TA_SLOT(tamenu_80021484), "no car");
  }
  void hold(uint32_t cls) { sb(kHeld[cls], 1); }
  uint32_t enter(const std::string& name) {
    put_str(kLink, name);
    SlotLog::log.clear(), SlotLog::args.clear(), SlotLog::stack.clear();
    return guest_call(tamenu_80021778, {kLink}).v0;
  }
  // The request's a0, a1 and fifth argument.
  std::array<uint32_t, 3> request() const {
    auto a = calls_.first("request");
    auto s = calls_.first_stack("request");
    EXPECT_EQ(a[2], 0u);
    EXPECT_EQ(a[3], 0u);
    return {a[0], a[1], s[0]};
  }
  void expect_entered(uint32_t kind) {
    EXPECT_EQ(SlotLog::log.back(), "request");
    EXPECT_EQ(calls_.first("sound")[0], 5u);
    EXPECT_EQ(lhu(kKind), kind);
    EXPECT_EQ(lw(kFlags), 0x80000042u);
    sh(kKind, 0);
    sw(kFlags, 0x40);
  }
  void expect_nothing_filed() {
    for (const std::string& s : SlotLog::log) EXPECT_NE(s, "request");
    EXPECT_EQ(lhu(kKind), 0u);
    EXPECT_EQ(lw(kFlags), 0x40u);
  }
  SlotLog calls_;
  uint32_t group_ = 1, rule_ = 1;
};

TEST_F(EntryByNameTest, ANameInNoTableIsLeftToTheHub) {
  EXPECT_EQ(enter("S1E8"), 0u);
  EXPECT_EQ(enter("S7E21"), 0u);
  EXPECT_EQ(enter(""), 0u);
  EXPECT_TRUE(SlotLog::log.empty());
  expect_nothing_filed();
}

TEST_F(EntryByNameTest, LicenceTestsNeedNoCar) {
  sh(kCar, 0xFFFF);
  struct Case {
    std::string name;
    std::vector<uint32_t> held;
    std::array<uint32_t, 3> request;
    uint32_t kind;
  } cases[] = {
      {"S1E0", {}, {4, 0, 0}, 8},   {"S1E6", {}, {4, 0, 6}, 8},  {"S1E7", {}, {4, 0, 7}, 8},
      {"S2E3", {1}, {4, 1, 3}, 9},  {"S2E7", {}, {4, 1, 7}, 9},  // the eighth asks only for its group
      {"S3E0", {2}, {4, 2, 0}, 10}, {"S3E7", {}, {4, 2, 7}, 10},
  };
  for (const Case& c : cases) {
    for (uint32_t cls = 1; cls <= 3; ++cls) sb(kHeld[cls], 0);
    for (uint32_t cls : c.held) hold(cls);
    EXPECT_EQ(enter(c.name), 1u) << c.name;
    EXPECT_EQ(request(), c.request) << c.name;
    expect_entered(c.kind);
  }
  // the group of the eighth test is the section's class
  enter("S3E7");
  EXPECT_EQ(calls_.first("group")[0], 3u);
}

TEST_F(EntryByNameTest, RefusedLicenceTestsReturnToTheirClassPage) {
  struct Case {
    std::string name;
    std::vector<uint32_t> held;
    uint32_t group;
    uint32_t code, page;
  } cases[] = {
      {"S1E7", {1, 2, 3}, 0, 8, 9},
      {"S2E0", {2, 3}, 1, 5, 10},  // tests 1 to 7 of class 2 ask for licence 1 only
      {"S2E7", {1, 2, 3}, 0, 8, 10},
      {"S3E5", {1, 3}, 1, 6, 11},
      {"S3E7", {1, 2, 3}, 0, 8, 11},
  };
  for (const Case& c : cases) {
    for (uint32_t cls = 1; cls <= 3; ++cls) sb(kHeld[cls], 0);
    for (uint32_t cls : c.held) hold(cls);
    group_ = c.group;
    EXPECT_EQ(enter(c.name), 0xFFFFFFFFu) << c.name;
    EXPECT_EQ(calls_.first("sound")[0], 6u) << c.name;
    EXPECT_EQ(calls_.first("notice"), (std::array<uint32_t, 4>{c.code, 0, c.page, 2})) << c.name;
    expect_nothing_filed();
  }
}

TEST_F(EntryByNameTest, EventSectionsFileTheirRequests) {
  struct Case {
    std::string name;
    const char* rule;
    uint32_t rule_arg;
    std::array<uint32_t, 3> request;
    uint32_t kind;
  } cases[] = {
      {"S4E2", "level", 2, {3, 2, 2}, 7},
      {"S5E5", "event", 5, {3, 9, 5}, 13},
      {"S6E4", "class", 4, {5, 0, 4}, 13},
      {"S7E20", nullptr, 0, {1, 0, 20}, 12},
      {"S8E2", nullptr, 0, {3, 12, 0}, 14},  // the fifth argument 0, not the index
      {"S9E1", nullptr, 0, {6, 0, 1}, 13},
      {"s9e2", nullptr, 0, {6, 0, 2}, 13},  // the last table compares without case
  };
  for (const Case& c : cases) {
    EXPECT_EQ(enter(c.name), 1u) << c.name;
    EXPECT_EQ(request(), c.request) << c.name;
    if (c.rule) { EXPECT_EQ(calls_.first(c.rule)[0], c.rule_arg) << c.name; }
    expect_entered(c.kind);
  }
}

TEST_F(EntryByNameTest, CarClassSelectorsPickTheRaceKind) {
  const uint32_t selectors[][2] = {{1, 17}, {2, 18}, {3, 16}, {9, 13}, {0, 13}, {0xFFFFFFFF, 13}};
  for (const auto& s : selectors) {
    sw(kSectionTables[5] + 8 * 7 + 4, s[0]);
    EXPECT_EQ(enter("S6E7"), 1u);
    expect_entered(s[1]);
  }
}

TEST_F(EntryByNameTest, EventsNeedACarAndARuleThatAllows) {
  sh(kCar, 0xFFFF);
  for (const char* name : {"S4E0", "S5E0", "S6E0", "S7E0", "S8E0", "S9E0"}) {
    EXPECT_EQ(enter(name), 0xFFFFFFFFu) << name;
    EXPECT_EQ(SlotLog::log, (std::vector<std::string>{"no car"})) << name;
    expect_nothing_filed();
  }
  sh(kCar, 3);
  rule_ = 0;
  for (const char* name : {"S4E1", "S5E1", "S6E1"}) {
    EXPECT_EQ(enter(name), 0xFFFFFFFFu) << name;
    EXPECT_EQ(SlotLog::log.size(), 1u) << name;  // the rule's own notice only
    expect_nothing_filed();
  }
}

TEST_F(EntryByNameTest, TheEarlierSectionTakesANameInTwoTables) {
  // entry 3 of section 2 and entry 0 of section 5 both named "TWICE"
  put_str(kNames + 0x8000, "TWICE");
  sw(kSectionTables[1] + 4 * 3, kNames + 0x8000);
  sw(kSectionTables[4], kNames + 0x8000);
  hold(1);
  EXPECT_EQ(enter("TWICE"), 1u);
  EXPECT_EQ(request(), (std::array<uint32_t, 3>{4, 1, 3}));
  expect_entered(9);
  // refused in section 2 (licence 1 missing): the search stops there too
  sb(kHeld[1], 0);
  EXPECT_EQ(enter("TWICE"), 0xFFFFFFFFu);
  for (const std::string& s : SlotLog::log) EXPECT_NE(s, "event");
  expect_nothing_filed();
}

TEST_F(EntryByNameTest, PadRecords) {
  EXPECT_EQ(guest_call(tamenu_80024410, {0}).v0, 0x8009ab6cu);
  EXPECT_EQ(guest_call(tamenu_80024410, {1}).v0, 0x8009abbcu);
  EXPECT_EQ(guest_call(tamenu_80024410, {0xFFFFFFFF}).v0, 0x8009abbcu);
}

}  // namespace
