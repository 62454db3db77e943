// The race executable's tables of the whole game's disc that its races read
// (tests/game/game_disc_race.h): the career's licence tests and the race's
// set-up. All synthetic.
#include "game/common/models/car_model.h"
#include "game/tamain/cars/race_preset.h"
#include "game/tamain/course/lap_timing.h"
#include "game/tamain/physics/dynamics_data.h"
#include "game/tamain/race/event_record.h"
#include "game/tamain/race/licence.h"
#include "tests/game/common/cars/car_data_kit.h"
#include "tests/game/game_disc_race.h"
#include "tests/game/tamain/cars/grid_kit.h"
#include "tests/game/tamain/course/ai_kit.h"
#include "tests/game/tamain/race/milestone_kit.h"
#include "tests/game/tamain/scene/sky_kit.h"
#include "tests/game/tamain/tamain_kit.h"
#include "tests/kit/guest_kit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <iterator>
#include <string>
#include <vector>

namespace arcade_disc {

namespace {

// Below the image's code, where no entry's clear reaches.
constexpr uint32_t kLicenceTexts = 0x8000e000, kLicenceRecords = 0x8000e100;
constexpr uint32_t kClassCarCodes = 0x8008f438;   // word a class: its car's code
constexpr uint32_t kLicenceCarCode = 0x8008ba74;  // the licence test's own car's code, in place
constexpr uint32_t kLicenceClasses = 3, kTestsAClass = 8;
// The arcade courses' record slots: a text address a slot (0 ends them),
// the texts after the licence records.
constexpr uint32_t kSlotNames = 0x80091a88, kSlotTexts = 0x8000e380;
// The arcade race's presets, by difficulty and record slot.
constexpr uint32_t kArcadePresets = 64, kArcadeDifficulties = 3, kArcadeSlots = 8;
constexpr uint32_t kLimitMs = 120000;
// The championship's events: their course list, prizes, per-race words,
// candidates and their texts, after the arcade slots' texts.
constexpr uint32_t kEventData = 0x8000ea00, kEventDataEnd = 0x8000eb00;
// The event tables' case addresses by event: the race records' place, the
// opponents' record set.
constexpr uint32_t kEventRecordCases = 0x8008bad8, kEventOpponentSets = 0x8008ba80;
// The assembly kind whose part is the car number, as the car data library's
// header names it (that header's file-layer cells clash with the CD kit's).
constexpr uint16_t kCarNumberKind = 2;

// The game data's name of the course at index `index`.
std::string course_at_index(uint32_t index) {
  for (uint32_t c = 0; c < kCourseCount; ++c)
    if (course_index(c) == index) return course_name(c);
  return {};
}

}  // namespace

void plant_licence_tests() {
  uint32_t at = kLicenceTexts;
  auto text = [&at](const std::string& s) {
    const uint32_t t = at;
    put_str(t, s.c_str());
    at += uint32_t(s.size() + 4) & ~3u;
    return t;
  };
  put_str(kLicenceCarCode, car_code(kMaker, 0).c_str());
  const uint32_t car = text(car_code(kMaker, 0)), course = text(course_at_index(kOvalCourse));
  for (uint32_t c = 0; c < kLicenceClasses; ++c)
    sw(kClassCarCodes + 4 * c, text(car_code(kMaker, 1 + c)));
  for (uint32_t c = 0; c < kLicenceClasses; ++c) {
    const uint32_t table = kLicenceRecords + c * kTestsAClass * kLicenceTestBytes;
    sw(kLicenceTests + 4 * c, table);
    for (uint32_t t = 0; t < kTestsAClass; ++t) {
      const uint32_t r = table + t * kLicenceTestBytes;
      sw(r + kLtrKind, kLicLaps);
      sw(r + kLtrLimit, kLimitMs);
      sw(r + kLtrCar, car);
      sw(r + kLtrCourse, course);
      sw(r + kLtrBrief, 0);
      sw(r + kLtrSecondBrief, 0);
    }
  }
}

void plant_race_set_up() {
  tamain_kit::plant_race_tables();
  tamain_kit::plant_licence_tables();
  ai_test::plant_ai_tables();
  milestone_test::move_setter_cases();
  constexpr uint32_t kRaceKindActions = 0x8008df20, kRampsOn = 0x80051cd4;
  for (uint32_t k = 0; k < 6; ++k) sw(kRaceKindActions + 4 * k, kRampsOn);
  grid_test::plant_drive_kind_cases();
  // The race parameter block the mode keeps, and the default preset.
  grid_test::plant_race_parameters(kDefaultPreset);
  // Its axle grip percentages of a computer driver's car by drive layout,
  // front then rear: at 0 the opponents' tyres have no grip at all.
  for (uint32_t layout = 0; layout < 4; ++layout)
    sb(kDefaultPreset + layout, 100), sb(kDefaultPreset + 4 + layout, 100);
  // The parameter assembly: one entry, the car number's, whose action
  // copies the car's whole record of the parameter section.
  using namespace car_data_test;
  plant_action_cases(kTamainAssembly, {{kCarNumberKind, kWholeRecordAt}});
  plant_copy_cases(kTamainAssembly);
  plant_entries(kTamainAssembly, {{kCarNumberKind, int16_t(kParameterSection), 0}});
  // What the cars' set-up and dynamics read.
  milestone_test::plant_driving_tables();
  // The pedal corrections' bases and the traction gain: the throttle and
  // the brakes left whole until a wheel slips past its car's threshold
  // (bases of 100 hundredths), the throttle then cut at 4 x the slip beyond
  // it. The driving tables' bases of 50 and 25 hundredths held every car's
  // throttle near half once its engine ran at half its limit, so no car
  // left first gear.
  constexpr uint8_t kCorrections[4] = {100, 40, 100, 100};
  for (uint32_t k = 0; k < 4; ++k) sb(kTuneCells + k, kCorrections[k]);
  // The controls' default maps and calibrations, the sky's horizon fill cases.
  tamain_kit::plant_pad_defaults();
  plant_fill_cases();
  // The HUD main's composer by race kind: the race's for a race and an
  // event, the centred one for a time trial and a machine test, the split
  // screen's for two players, the licence test's.
  constexpr uint32_t kHudComposers = 0x8008c858;
  constexpr uint32_t kRaceHud = 0x8003058c, kCentredHud = 0x800305ac, kSplitHud = 0x800305bc, kLicenceHud = 0x8003059c;
  const uint32_t huds[6] = {kRaceHud, kCentredHud, kSplitHud, kRaceHud, kLicenceHud, kCentredHud};
  for (uint32_t k = 0; k < 6; ++k) sw(kHudComposers + 4 * k, huds[k]);
  // The per-car loop's case by control source: none, cleared, the two pads
  // (recorded), cleared, the car's own stream replayed, the stored stream.
  constexpr uint32_t kSourceCases = 0x8008df38;
  const uint32_t sources[7] = {0x80052620, 0x80052514, 0x8005252c, 0x80052564, 0x80052514, 0x8005259c, 0x800525e4};
  for (uint32_t k = 0; k < 7; ++k) sw(kSourceCases + 4 * k, sources[k]);
  // The step's pace pass by race kind: over the order's neighbours in a race
  // and an event, over cars 0 and 1 for two players, none alone on the course.
  constexpr uint32_t kPaceCases = 0x8008df70;
  constexpr uint32_t kNeighbours = 0x80052dc4, kFirstTwo = 0x80052f04, kNoPace = 0x80052f14;
  const uint32_t paces[6] = {kNeighbours, kNoPace, kFirstTwo, kNeighbours, kNoPace, kNoPace};
  for (uint32_t k = 0; k < 6; ++k) sw(kPaceCases + 4 * k, paces[k]);
  // The race's end by race kind, its end checks by race kind (the end
  // sequence, the waits of a time trial and of two players, the event's
  // results, the licence test's judged panel, the machine test's wait), and
  // the event results' steps state by state.
  constexpr uint32_t kRaceEnds = 0x8008c044, kEndChecks = 0x8008c02c, kResultSteps = 0x8008bb40;
  const uint32_t ends[6] = {0x8002b4f4, 0x8002b50c, 0x8002b524, 0x8002b53c, 0x8002b554, 0x8002b55c};
  const uint32_t checks[6] = {0x8002b19c, 0x8002b1ac, 0x8002b1bc, 0x8002b1cc, 0x8002b1dc, 0x8002b254};
  const uint32_t steps[7] = {0x800230e4, 0x8002312c, 0x8002314c, 0x8002317c, 0x800231a8, 0x800231e0, 0x80023210};
  for (uint32_t k = 0; k < 6; ++k) sw(kRaceEnds + 4 * k, ends[k]), sw(kEndChecks + 4 * k, checks[k]);
  for (uint32_t k = 0; k < 7; ++k) sw(kResultSteps + 4 * k, steps[k]);
  plant_arcade_race();
  plant_championship_event();
  plant_race_end_hud();
}

void plant_championship_event() {
  uint32_t at = kEventData;
  auto words = [&at](const std::vector<uint32_t>& w) {
    const uint32_t t = at;
    for (uint32_t v : w) sw(at, v), at += 4;
    return t;
  };
  auto text = [&at](const std::string& s) {
    const uint32_t t = at;
    put_str(t, s.c_str());
    at += uint32_t(s.size() + 4) & ~3u;
    return t;
  };
  const uint32_t oval = text(course_at_index(kOvalCourse));
  std::vector<uint32_t> codes;
  for (uint32_t c = 0; c < kCarsAMaker; ++c) codes.push_back(text(car_code(kMaker, c)));
  codes.push_back(0);
  const uint32_t courses = words({oval, 0}), values = words({kChampionshipFieldTime}), opponents = words(codes);
  // Each event's race records at a place of its own (the record cases one
  // to four), the opponents' record set of every event the last case's (3).
  // The race preset of every event the last one's own (preset event + 28):
  // the default one, but the computer cars' time factor a share of the
  // race's of kChampionshipPace % (the kit's choice: a little slower than
  // the default's, so the oval's drive wins against them). The last event
  // takes it by the rule of the event's own preset; the first three by the
  // rule of a base by class plus the race number, their bases that preset
  // (the presets 28 to 30 lie where the race's other data does).
  constexpr uint32_t kEventPresetRules = 0x8008b990, kRuleOwnPreset = 0x8001f8c0, kRuleBase = 0x8001f8a4;
  constexpr uint32_t kPresetBases = 0x8008f3d4, kOwnPresets = 28;
  const uint32_t own_preset = kOwnPresets + kChampionshipEvent;
  for (uint32_t e = 0; e < kChampionshipEvents; ++e) {
    const uint32_t rec = kEventRecords + kEventRecordBytes * e;
    sw(rec + kErCourses, courses);
    sw(rec + kErPrizes, words(std::vector<uint32_t>(std::begin(kEventPrizes[e]), std::end(kEventPrizes[e]))));
    sw(rec + kErRaceValues, values);
    sw(rec + kErOpponents, opponents);
    sw(rec + kErPrizeCars, 0);
    sh(rec + kErLaps, kChampionshipLaps);
    sw(kEventRecordCases + 4 * e, 0x80022790 + 0x20 * e);
    sw(kEventOpponentSets + 4 * e, 0x80022750);
    if (e == kChampionshipEvent) {
      sw(kEventPresetRules + 4 * e, kRuleOwnPreset);
    } else {
      sw(kEventPresetRules + 4 * e, kRuleBase);
      sb(kPresetBases + e, own_preset);
    }
  }
  const std::vector<uint8_t> preset = get_bytes(kDefaultPreset, kRacePresetBytes);
  const uint32_t own = kPresets + kRacePresetBytes * own_preset;
  put_bytes(own, preset.data(), preset.size());
  sb(own + kPresetDefaultFactor, kChampionshipPace);
  if (at > kEventDataEnd) ADD_FAILURE() << "the championship's data runs past its room";
}

void plant_race_end_hud() {
  // The race HUD's action in the end states 6-13 (synthetic: the big word
  // over the running HUD while the finish shows, then the result tables):
  // the race's finish order in state 8 and with its choice in state 9 (the
  // race against opponents), the event's finish order, this race's points
  // and the totals in states 10-12, the totals with the choice in 13.
  constexpr uint32_t kResultActions = 0x8008bb60;
  constexpr uint32_t kBigWord = 0x80023348, kOrderChoice = 0x80023368, kOrder = 0x80023374;
  constexpr uint32_t kPoints = 0x80023384, kTotals = 0x80023394, kTotalsChoice = 0x800233a4;
  const uint32_t actions[8] = {kBigWord, kBigWord, kOrder, kOrderChoice, kOrder, kPoints, kTotals, kTotalsChoice};
  for (uint32_t k = 0; k < 8; ++k) sw(kResultActions + 4 * k, actions[k]);
}

void plant_wheel_models() {
  // The wheel-model table's five levels, all one synthetic wheel below the
  // image's code: a drum of eight textured tread quads round the axle (z)
  // at radius 2,048 and half-width 2,048, in units of 1/4,096 of the
  // wheel's scale, so its diameter is the tyre's size and its width the
  // tyre's width; each quad's points in turn along its edge, the tread's
  // texels a strip of the page's first 64 columns.
  constexpr uint32_t kWheelTable = 0x800974b4, kLevels = 5, kWheel = 0x8000ee00, kQuads = 8;
  constexpr double kPi = 3.14159265358979323846;
  sh(kWheel + kWheelCount, kQuads);
  auto point = [](uint32_t at, uint32_t k, int32_t z, uint32_t u, uint32_t v) {
    const double a = 2 * kPi * (k % kQuads) / kQuads;
    const int32_t x = int32_t(std::lround(2048 * std::cos(a))), y = int32_t(std::lround(2048 * std::sin(a)));
    sw(at, uint32_t(y) << 16 | (uint32_t(x) & 0xFFFF));
    sw(at + 4, v << 24 | u << 16 | (uint32_t(z) & 0xFFFF));
  };
  for (uint32_t q = 0; q < kQuads; ++q) {
    const uint32_t at = kWheel + kWheelQuads + kWheelQuadSize * q, u0 = 8 * q, u1 = 8 * q + 7;
    point(at, q, -2048, u0, 0);
    point(at + 8, q + 1, -2048, u1, 0);
    point(at + 16, q + 1, 2048, u1, 15);
    point(at + 24, q, 2048, u0, 15);
  }
  for (uint32_t l = 0; l < kLevels; ++l) sw(kWheelTable + 4 * l, kWheel);
}

void plant_arcade_race() {
  // The record slots: the courses by their names, in the order of their
  // numbers.
  for (uint32_t c = 0; c < kCourseCount; ++c) {
    const uint32_t t = kSlotTexts + 8 * c;
    put_str(t, course_name(c).c_str());
    sw(kSlotNames + 4 * c, t);
  }
  sw(kSlotNames + 4 * kCourseCount, 0);
  // Every difficulty's preset of every slot the default one (which the
  // race parameters above planted).
  const std::vector<uint8_t> preset = get_bytes(kDefaultPreset, kRacePresetBytes);
  for (uint32_t d = 0; d < kArcadeDifficulties; ++d)
    for (uint32_t slot = 0; slot < kArcadeSlots; ++slot)
      put_bytes(kPresets + kRacePresetBytes * (kArcadePresets + kArcadeSlots * d + slot), preset.data(),
                preset.size());
  // The race message's case by message code: 1 (driving the wrong way) in
  // red, 2-5 the other four captions, the rest none.
  constexpr uint32_t kMessageCases = 0x8008c820;
  const uint32_t cases[5] = {0x8002fad0, 0x8002fadc, 0x8002faec, 0x8002faf8, 0x8002fb04};
  for (uint32_t k = 0; k < 11; ++k) sw(kMessageCases + 4 * k, k < 5 ? cases[k] : 0x8002fb0c);
  // A race's laps go to the finish bookkeeping (each car's finish time,
  // the player's lap-time table) and its crossings to the crossing order:
  // without them no car ever finishes and the race never ends.
  sb(kReportLaps, 1);
  sb(kOrderCrossings, 1);
}

}  // namespace arcade_disc
