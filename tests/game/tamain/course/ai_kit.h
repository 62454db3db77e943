// Test kit of the AI drivers, the lap timing and the licence judging: the
// model's synthetic image (tests/game/tamain/course/gen_ai.py: a line table with six
// lines, a SectionTable holding only the course length, the checkpoints,
// the state setter's and the neighbouring lines' case tables, the line
// preferences), stand-ins for the routines of other areas that these call,
// and the runner of the model's cases.
#pragma once

#include "tests/game/tamain/course/course_kit.h"

#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace ai_test {
#include "tests/game/tamain/course/ai_vectors.inc"

// The model's layout.
constexpr uint32_t kCar = 0x800b68a8;         // car object 0
constexpr uint32_t kCarBytes = 1968;          // the object's fields the race code uses
constexpr uint32_t kLineTable = 0x80111000;   // the RacingLineTable
constexpr uint32_t kParams = 0x80118000;      // AiDriveParams
constexpr uint32_t kXOut = 0x80119000, kZOut = 0x80119004;
constexpr uint32_t kTargetIn = 0x8011a100;    // the target stand-in's offsets
constexpr uint32_t kRecLap = 0x8011a200, kRecSplit = 0x8011a220, kRecSetter = 0x8011a240;
constexpr uint32_t kCornerOut = 0x8011a300;

// The image's words at their addresses.
void plant_ai_image();
// Only its tables of the executable's data: the state setter's and the
// neighbouring lines' case tables and the line preferences (for a real
// course's lines).
void plant_ai_tables();
void poke(const AiPoke& p);
uint32_t peek(uint32_t at, uint8_t size);

// The line preference (first existing line of the kind's entry, else -1).
class LinePreference {
 public:
  LinePreference();
  size_t calls() const { return standin_.calls().size(); }

 private:
  StandIn standin_;
};

// The line setter: the line in +1912, then the corner-speed refresh.
class LineSetter {
 public:
  LineSetter();
  const std::vector<StandIn::Call>& calls() const { return standin_.calls(); }

 private:
  StandIn standin_;
};

// A routine that counts its calls in `block` and keeps its first n
// arguments in the words after the count.
class Recorder {
 public:
  Recorder(NativeFn& slot, uint32_t block, int n);
  const std::vector<StandIn::Call>& calls() const { return standin_.calls(); }

 private:
  StandIn standin_;
};

// The drive's target (its offsets from kTargetIn in a2/a3) and a brake point
// that does nothing.
class DriveStandIns {
 public:
  DriveStandIns();

 private:
  StandIn target_, brake_;
};

// The fixture: the course tables planted (the sine, the arc tangent).
class AiTest : public course_test::CourseTest {
 protected:
  // Every model case of `group` on its own copy of the group's starting
  // memory, with the group's stand-ins; returns the number run.
  size_t run_group(const std::string& group);
};

// A race on the course kit's oval (tests/game/tamain/course/gen_course.py):
// the oval parsed, its lines set up, the tables and cells of a race, and the
// cars placed on its lines. The translated AI drives each car (target, brake
// point, pursuit, pedals, line changes, the pit lane's states) and the
// per-car progress counts its laps; a test-side point-mass model stands in
// for the simulation step. Its rule, per frame and car (speeds 4.12 m/s as
// the car fields keep them, positions in car units):
//   - a car whose stop countdown (+12) runs stands still and is not driven;
//     the countdown and the message time (+1965) count down;
//   - speed (+1724) += throttle (+18) x 600 / 4,096, backwards when the
//     reverse request is set; the mean of the two brakes (+22, +24), at
//     most the speed itself, brakes it; at most the top speed (+848), at
//     least -20,000;
//   - yaw rate (+1792) = 7/8 of the last + 4 x steering (+14) x min(|speed|,
//     22,760) / 22,760;
//   - heading (+1790) += yaw rate / 128 (mirrored backwards), kept to 1/128
//     of an angle unit;
//   - velocity (+1712, +1716) = (-sin, cos) of the heading x speed / 4,096;
//     position (+60, +64) += velocity / 128, kept to 1/128 of a car unit;
//   - then the progress pass in car order: the section (+1892) walked on to
//     the car's point, and the per-car progress; the race clock += 50.
class AiRaceTest : public AiTest {
 protected:
  // The point-mass state kept finer than the car's fields.
  struct Mass {
    int64_t x = 0, z = 0;  // x 128
    int32_t heading = 0;   // x 128
  };

  // The oval parsed, its lines set up, the tables and cells of a race of
  // `laps` laps with pit stops.
  void set_up_course(uint32_t cars, int32_t laps);
  // Car i on line `line` at course distance d, `across` units to the line's
  // left (towards -x seen along +z), heading along it.
  void place(uint32_t i, int32_t d, uint32_t line = 0, double across = 0);
  // The point of line `line` at course distance d, by the game's routine.
  std::pair<int32_t, int32_t> line_point(int32_t d, uint32_t line = 0);
  // The car's position as a course point (x 16) at kPoint.
  void point_of(uint32_t car);
  // The point-mass step of car i.
  void move(uint32_t i);
  void stand(uint32_t car);
  // Car i's turn of a frame: the game's AI driving step, then the step.
  virtual void drive(uint32_t i);
  // One frame of `cars` cars; the judging after it when `judge`; the race
  // clock on by `clock_step`.
  void frame(uint32_t cars, bool judge = false, uint32_t clock_step = 50);

  static constexpr uint32_t kPoint = 0x8011b000;  // the harness's point words
  static constexpr uint32_t kRate = 60;           // the race's update rate
  std::vector<Mass> mass_;
};

// The routine of a case, by its address.
NativeFn routine_at(uint32_t address);

// The model's case of that name (the test fails when there is none), and
// its set-up planted: the image, then its pokes.
const AiCase& model_case(const std::string& name);
void plant_case(const AiCase& c);

}  // namespace ai_test
