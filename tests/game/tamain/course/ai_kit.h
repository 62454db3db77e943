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

// The routine of a case, by its address.
NativeFn routine_at(uint32_t address);

// The model's case of that name (the test fails when there is none), and
// its set-up planted: the image, then its pokes.
const AiCase& model_case(const std::string& name);
void plant_case(const AiCase& c);

}  // namespace ai_test
