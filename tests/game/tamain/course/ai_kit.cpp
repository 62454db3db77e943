/*
 * Runs the course AI's routines on planted guest memory, in two ways. Tabled cases plant an image
 * and some pokes, call one routine found by its address, and compare its return value and memory.
 * Race tests instead parse a course, place cars on a line and step them frame by frame: the AI
 * writes its commands into the car object and a simple motion model turns them into a new
 * position. That model keeps its own finer position and heading in mass_, so a car has to be
 * placed after the course set-up and before its first frame.
 */
#include "tests/game/tamain/course/ai_kit.h"

#include "ai_kit.routines.h"
#include "game/common/cars/race_entry.h"
#include "game/tamain/car_object.h"
#include "game/tamain/course/ai.h"
#include "game/tamain/course/course_data.h"
#include "game/tamain/course/course_maths.h"
#include "game/tamain/course/lap_timing.h"
#include "game/tamain/race_cells.h"
#include "runtime/mem.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

namespace ai_test {

namespace {

// Rows run from kind 0 to kKinds inclusive, so the table holds seven rows of six words.
constexpr uint32_t kPreferences = 0x80093d14, kPreferenceBytes = 24, kPreferenceLines = 6, kKinds = 6;
constexpr uint32_t kLineSlot = 8, kObjLine = 1912;

// Returns the first line in the kind's row whose word in the current line block is nonzero, so an
// absent line falls through to the next choice. A kind above 6 uses row 0. With no line present
// the answer is all ones.
uint32_t preferred_line(uint32_t kind) {
  if (kind > kKinds) kind = 0;
  for (uint32_t i = 0; i < kPreferenceLines; ++i) {
    const uint32_t r = lw(kPreferences + kPreferenceBytes * kind + 4 * i);
    if (lw(lw(0x800bf54c) + kLineSlot + 4 * r) != 0) return r;
  }
  return 0xFFFFFFFF;
}

struct Routine {
  uint32_t address;
  NativeFn fn;
};

// Cases name their routine by guest address, so a routine used by a new case needs a row here;
// otherwise routine_at answers null and run_group reports a failure.
const Routine kRoutines[] = {
    {0x8005412c, tamain_8005412c}, {0x80054684, tamain_80054684}, {0x80053ca0, tamain_80053ca0},
    {0x800548b8, tamain_800548b8}, {0x80054a60, tamain_80054a60}, {0x80053018, tamain_80053018},
    {0x80055bd4, tamain_80055bd4}, {0x80055d18, tamain_80055d18}, {0x80055b6c, tamain_80055b6c},
    {0x80055748, tamain_80055748}, {0x800558f0, tamain_800558f0}, {0x80055a2c, tamain_80055a2c},
    {0x8005769c, tamain_8005769c}, {0x8005f298, tamain_8005f298}, {0x80056fa4, tamain_80056fa4},
    {0x80057148, tamain_80057148},
};

CallResult call_with(NativeFn fn, const AiCase& c) {
  const uint32_t* a = c.args;
  switch (c.nargs) {
    case 1: return guest_call(fn, {a[0]});
    case 2: return guest_call(fn, {a[0], a[1]});
    case 3: return guest_call(fn, {a[0], a[1], a[2]});
    case 4: return guest_call(fn, {a[0], a[1], a[2], a[3]});
    // Any other count passes all five arguments.
    default: return guest_call(fn, {a[0], a[1], a[2], a[3], a[4]});
  }
}

}  // namespace

void plant_ai_image() {
  for (const AiWord& w : kAiImage) sw(w.at, w.value);
}

// Plants just the case tables and the line preferences from the image. set_up_course calls this
// after parsing, so the rest of the image does not overwrite what the parser built.
void plant_ai_tables() {
  for (const AiWord& w : kAiImage) {
    const bool cases = (w.at >= 0x8008df88 && w.at < 0x8008dfc4) || (w.at >= 0x80093cc8 && w.at < 0x80093ce8);
    const bool preferences = w.at >= kPreferences && w.at < kPreferences + kPreferenceBytes * (kKinds + 1);
    if (cases || preferences) sw(w.at, w.value);
  }
}

void poke(const AiPoke& p) {
  if (p.size == 1) {
    sb(p.at, p.value);
  } else if (p.size == 2) {
    sh(p.at, p.value);
  } else {
    sw(p.at, p.value);
  }
}

// Reads back unsigned, so an expected byte or halfword must be given zero-extended: -1 in a
// halfword is 65,535.
uint32_t peek(uint32_t at, uint8_t size) { return size == 1 ? lbu(at) : size == 2 ? lhu(at) : lw(at); }

LinePreference::LinePreference()
    : standin_(TA_SLOT(tamain_80053ab8), [](CPU* cpu) { cpu->v0() = preferred_line(cpu->a0()); }) {}

// Stores the line first, because the routine called next works on the car with its new line, as at
// the end of place().
LineSetter::LineSetter()
    : standin_(TA_SLOT(tamain_80054dc8), [](CPU* cpu) {
        sb(cpu->a0() + kObjLine, cpu->a1());
        CALL_RA(tamain_800548b8, kCallRa, cpu->a0());
      }) {}

// The block's first word counts the calls and the following words hold the latest call's
// arguments, so earlier arguments are lost. The first four come from registers and the fifth from
// the stack; n may therefore be at most 5.
Recorder::Recorder(NativeFn& slot, uint32_t block, int n)
    : standin_(slot, [block, n](CPU* cpu) {
        sw(block, lw(block) + 1);
        for (int i = 0; i < n; ++i) sw(block + 4 + 4 * uint32_t(i), i < 4 ? cpu->r[4 + i] : arg<4>(cpu));
      }) {}

// Feeds the drive a scripted target: the two words at kTargetIn go out through the third and
// fourth arguments, and the second argument comes back as the result.
DriveStandIns::DriveStandIns()
    : target_(TA_SLOT(tamain_80055bd4),
              [](CPU* cpu) {
                sw(cpu->a2(), lw(kTargetIn));
                sw(cpu->a3(), lw(kTargetIn + 4));
                cpu->v0() = cpu->a1();
              }),
      brake_(TA_SLOT(tamain_80054a60)) {}

NativeFn routine_at(uint32_t address) {
  for (const Routine& r : kRoutines) {
    if (r.address == address) return r.fn;
  }
  return nullptr;
}

// An unknown name fails the test but still returns the first case, since the caller needs a valid
// reference.
const AiCase& model_case(const std::string& name) {
  for (const AiCase& c : kAiCases) {
    if (name == c.name) return c;
  }
  ADD_FAILURE() << "no model case " << name;
  return kAiCases[0];
}

// The pokes come after the image because they override its words.
void plant_case(const AiCase& c) {
  plant_ai_image();
  for (uint32_t i = 0; i < c.npokes; ++i) poke(kAiPokes[c.pokes + i]);
}

namespace {

constexpr uint32_t kScratchStep = 0x1f800000, kGearRequests = 0x1f8001fc;
constexpr int32_t kTopSpeed = 227600;  // 200 km/h
// At 1,138 per km/h, reversing is capped near 17.6 km/h and steering reaches its full effect at 20
// km/h.
constexpr int32_t kAccel = 600, kSlowest = -20000, kFullYawSpeed = 22760;

}  // namespace

void AiRaceTest::set_up_course(uint32_t cars, int32_t laps) {
  course_test::parse_course(course_test::kOvalCourse);
  course_test::StartSection start;
  guest_call(tamain_80053860, {lw(kLineBlockCell)});
  plant_ai_tables();
  sw(kPitStops, 1);
  sw(kFreshWheel, 4096);
  sw(kAntiLockBase, 4096);
  sw(kAntiLockBase + 4, 4096);
  sw(kStepRate, kRate);
  sw(kFrameStep, 1);
  sb(kOrderCrossings, 1);
  sb(kReportLaps, 1);
  sh(kRaceLaps, uint32_t(laps));
  sh(kCarCount, cars);
  sw(kScratchStep, 65536);
  sw(kRaceClock, 0);
  // AiDriveParams: brake, corner-speed scale and offset, steering gain,
  // overload cuts, the look-ahead's rate, rest and full values.
  sh(kParams + 0, 4096);
  sh(kParams + 2, 16384);
  sw(kParams + 4, 1000);
  sh(kParams + 8, 3000);
  sh(kParams + 10, 2048);
  sh(kParams + 12, 1024);
  sh(kParams + 14, 40);
  sw(kParams + 16, 300000);
  sw(kParams + 20, 1500000);
  // Sizes the motion state for this many cars and zeroes it; place() and move() index it by car
  // without a check.
  mass_.assign(cars, Mass{});
}

void AiRaceTest::place(uint32_t i, int32_t d, uint32_t line, double across) {
  const uint32_t car = car_object(i);
  sb(car + kObjPairRow, i);
  sb(car + kObjDriverKind, 2);
  sb(car + kObjAiState, kAiRacing);
  sw(car + kObjTopSpeed, kTopSpeed);
  sw(car + kObjBaseGrip, 9000);
  sw(car + kObjGripGain, 2000);
  sh(car + kObjCornerFactor, 4096);
  sh(car + kObjCornerAdjust, 4096);
  sw(car + kObjAiParams, kParams);
  sw(car + kObjBrakingCapacity, 0x10000000);
  sh(car + kObjSteerLimit, 400);
  sh(car + kObjSteerSpeed, 40);
  sb(car + kObjGear, 3);
  for (uint32_t w = 0; w < 4; ++w) {
    sw(obj_wheel(car, w) + kWbWheelWork, 4096);
    sh(obj_wheel(car, w) + kWbLoadScale, 4096);  // the corner speed's wheel term
  }
  auto [x, z] = line_point(d, line);
  const auto [x2, z2] = line_point(d + 40000, line);
  // The heading comes from the line's direction over the next 40,000 units and is taken before the
  // sideways shift, so a shifted car still runs parallel to the line.
  const int32_t h = int32_t(guest_call(tamain_8007176c, {uint32_t(x - x2), uint32_t(z2 - z)}).v0);
  if (across != 0) {
    const double ux = x2 - x, uz = z2 - z, n = std::hypot(ux, uz);
    x += int32_t(std::lround(-uz / n * across * 4096));
    z += int32_t(std::lround(ux / n * across * 4096));
  }
  sw(car + kObjPosition, uint32_t(x));
  sw(car + kObjPosition + 4, uint32_t(z));
  sh(car + kObjHeading, uint32_t(h));
  // Position and heading are held in 128ths, so that slow movement adds up: a velocity of 100
  // moves the object by nothing in one step, but by one unit after two (200 / 128).
  mass_[i] = Mass{int64_t(x) * 128, int64_t(z) * 128, h * 128};
  point_of(car);
  // A newly placed car has no earlier section to walk from, so the section is searched for by
  // point alone; frame() then walks on from the stored one.
  const uint32_t s = guest_call(tamain_80023cb8, {kPoint}).v0;
  sw(car + kObjSectionIndex, s);
  sw(car + kObjCourseProgress, guest_call(tamain_80023f74, {s, kPoint}).v0);
  sb(car + kObjRacingLine, line);
  guest_call(tamain_800548b8, {car});
}

std::pair<int32_t, int32_t> AiRaceTest::line_point(int32_t d, uint32_t line) {
  guest_call(tamain_8005412c, {line, 0, uint32_t(d), kXOut, kZOut});
  return {int32_t(lw(kXOut)), int32_t(lw(kZOut))};
}

// Course units are 16 times finer than the object's, and the order differs: the object's second
// word goes third in the point, and its third word second.
void AiRaceTest::point_of(uint32_t car) {
  sw(kPoint, lw(car + kObjPosition) << 4);
  sw(kPoint + 4, lw(car + kObjPosition + 8) << 4);
  sw(kPoint + 8, lw(car + kObjPosition + 4) << 4);
}

void AiRaceTest::move(uint32_t i) {
  const uint32_t car = car_object(i);
  Mass& m = mass_[i];
  int32_t v = int32_t(lw(car + kObjForwardSpeed));
  const int32_t throttle = int16_t(lhu(car + kObjThrottleCommand));
  const bool reverse = lbu(kGearRequests + 4 * i) != 0;
  v += (reverse ? -1 : 1) * throttle * kAccel / 4096;
  // The mean of front and rear brakes is capped at the present speed, so braking stops the car
  // without pushing it the other way: speed 300 under a brake of 1,000 ends at 0.
  const int32_t brake = std::min((int16_t(lhu(car + kObjBrakeFront)) + int16_t(lhu(car + kObjBrakeRear))) / 2,
                                 std::abs(v));
  v += v > 0 ? -brake : brake;
  v = std::clamp(v, kSlowest, int32_t(lw(car + kObjTopSpeed)));
  const int32_t steer = int16_t(lhu(car + kObjSteering));
  // Yaw keeps 7/8 of its last value and adds the steering, scaled down below the full-yaw speed. A
  // steady steering of 100 at full effect adds 400 a step and settles just under 3,200, about 25
  // heading units a step. At standstill the yaw just dies away.
  const int32_t yaw = int32_t(lw(car + kObjYawRate)) * 7 / 8 +
                      4 * steer * std::min(std::abs(v), kFullYawSpeed) / kFullYawSpeed;
  m.heading += v >= 0 ? yaw : -yaw;
  // The second remainder brings negative headings into range: -128 becomes 524,160, which is
  // heading 4,095.
  m.heading = ((m.heading % (4096 * 128)) + 4096 * 128) % (4096 * 128);
  const int32_t h = m.heading / 128;
  const int32_t vx = int32_t(int64_t(-course_maths::sine(uint32_t(h))) * v / 4096);
  const int32_t vz = int32_t(int64_t(course_maths::cosine(uint32_t(h))) * v / 4096);
  m.x += vx;
  m.z += vz;
  sw(car + kObjForwardSpeed, uint32_t(v));
  sw(car + kObjYawRate, uint32_t(yaw));
  sh(car + kObjHeading, uint32_t(h));
  sw(car + kObjVelocity, uint32_t(vx));
  sw(car + kObjVelocity + 4, uint32_t(vz));
  sw(car + kObjPosition, uint32_t(int32_t(m.x / 128)));
  sw(car + kObjPosition + 4, uint32_t(int32_t(m.z / 128)));
}

// Clearing the object is enough to hold the car, since mass_ keeps no speed; the car later resumes
// from the same place.
void AiRaceTest::stand(uint32_t car) {
  for (uint32_t f : {kObjForwardSpeed, kObjYawRate, kObjVelocity, kObjVelocity + 4}) sw(car + f, 0);
}

// The AI must run first, because move() reads the throttle, brake, steering and gear request it
// leaves.
void AiRaceTest::drive(uint32_t i) {
  guest_call(tamain_80055d18, {car_object(i), i});
  move(i);
}

void AiRaceTest::frame(uint32_t cars, bool judge, uint32_t clock_step) {
  for (uint32_t i = 0; i < cars; ++i) {
    const uint32_t car = car_object(i);
    // A countdown of N holds the car for N frames, including the one in which it reaches 0.
    if (const uint32_t c = lhu(car + kObjStopCountdown); c != 0) {
      sh(car + kObjStopCountdown, c - 1);
      stand(car);
    } else {
      drive(i);
    }
    // A message time of 255 does not run down.
    if (const uint32_t t = lbu(car + kObjMessageTime); t != 0 && t != 255) sb(car + kObjMessageTime, t - 1);
  }
  // A second loop, so that all cars have moved before the first is located and its progress
  // handled.
  for (uint32_t i = 0; i < cars; ++i) {
    const uint32_t car = car_object(i);
    point_of(car);
    sw(car + kObjSectionIndex, guest_call(tamain_80023d9c, {lw(car + kObjSectionIndex), kPoint}).v0);
    guest_call(tamain_80057bc0, {car, i});
  }
  if (judge) guest_call(tamain_80029f08);
  // The clock advances last, so everything called in a frame sees the time at its start.
  sw(kRaceClock, lw(kRaceClock) + clock_step);
}

size_t AiTest::run_group(const std::string& group) {
  plant_ai_image();
  if (group == "licence") course_test::parse_course(course_test::kOpenCourse);
  LinePreference preference;
  LineSetter setter;
  std::unique_ptr<DriveStandIns> drive;
  if (group == "drive") drive = std::make_unique<DriveStandIns>();
  std::unique_ptr<Recorder> lap, split, state;
  if (group == "timing") {
    lap = std::make_unique<Recorder>(TA_SLOT(tamain_8002de80), kRecLap, 4);
    split = std::make_unique<Recorder>(TA_SLOT(tamain_8002dd64), kRecSplit, 3);
  }
  if (group == "licence") state = std::make_unique<Recorder>(TA_SLOT(tamain_80054de8), kRecSetter, 2);
  // Taken after the image and any course are in place; each case is restored to this state, so
  // neither its pokes nor its routine's writes reach the next one.
  std::vector<uint8_t> ram(g_ram, g_ram + kRamSize), scratch(g_scratch, g_scratch + kScratchSize);
  size_t run = 0;
  for (const AiCase& c : kAiCases) {
    if (group != c.group) continue;
    SCOPED_TRACE(testing::Message() << c.group << ": " << c.name);
    std::memcpy(g_ram, ram.data(), kRamSize);
    std::memcpy(g_scratch, scratch.data(), kScratchSize);
    for (uint32_t i = 0; i < c.npokes; ++i) poke(kAiPokes[c.pokes + i]);
    const NativeFn fn = routine_at(c.routine);
    EXPECT_NE(fn, nullptr) << std::hex << c.routine;
    // A case without a routine is not counted as run.
    if (fn == nullptr) continue;
    const CallResult r = call_with(fn, c);
    if (c.check_v0) {
      EXPECT_EQ(r.v0, c.v0);
    }
    for (uint32_t i = 0; i < c.nchecks; ++i) {
      const AiPoke& w = kAiChecks[c.checks + i];
      EXPECT_EQ(peek(w.at, w.size), w.value) << std::hex << "at " << w.at;
    }
    ++run;
  }
  return run;
}

}  // namespace ai_test
