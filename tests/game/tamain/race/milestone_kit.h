// The race of the "whole race step" run: six cars through every stage of
// the race's simulation step on the run time, car 0 on a scripted control
// stream, cars 1 to 5 driven by the AI, on the course kit's oval
// (tests/game/tamain/course/gen_course.py), started by the race initialisation. Each
// frame is the race session's countdown step, then the simulation step
// entered through tamain's table, then a vertical blank.
//
// Real: the race initialisation (the race-wide set-up with the tuning
// conversion, each car's set-up with its engine and gearbox from the car's
// parameter block, the placement, the start tables and the race order) and
// every stage of the step: the per-car loop with the stream playback, the
// player controls and the AI drivers, the dynamics, contact with the
// course's walls and between the cars, the wheel ground and body passes,
// the race order, progress and pace. Stood in: the race parameter set-up
// and the start slots (the grid kit), the parameter derivation from the
// car model, the tachometer's point turn, the points print, the frame
// buffers, the countdown's sounds and the gap text of the HUD.
//
// The parameter blocks are synthetic: the car-performance kit's plausible
// engine and gearing, the set-up kit's typical body, suspension and tyres,
// and tuning curves of a car that drives. The AI's state setter finds its
// case table beside the race's other case tables, away from the AI profiles
// the race start writes. The test and the benchmark of the run share it.
#pragma once

#include "tests/game/tamain/course/course_kit.h"

#include <cstdint>
#include <memory>

namespace milestone_test {

constexpr int kFrames = 5400;  // three minutes at the race's 30 steps a second
constexpr uint32_t kCarsInRace = 6;
constexpr int kScriptGo = 300;  // car 0's throttle frames before it brakes

// The parameter block of a car that drives, at `b`: the car-performance
// kit's block, the set-up kit's fields and curves over it, stiffer body
// inertias, a stronger engine than either kit's and a steering the AI can
// turn.
void put_driving_block(uint32_t b);
// The tables its set-up and dynamics read: the drive layouts', the
// gearbox's, the car-performance jump tables and the dynamics' tuning bytes.
void plant_driving_tables();
// The AI state setter's case table, as the AI kit plants it, moved beside
// the race's other case tables, away from the AI profiles the race start
// writes over.
void move_setter_cases();

class MilestoneRace : public course_test::CourseTest {
 protected:
  void SetUp() override;
  void TearDown() override;
  // The race initialisation, then car 0 put on its recorded stream.
  void init_race();
  // One frame of the race.
  static void frame();

 private:
  course_test::StartSection start_;
  std::unique_ptr<StandIn> sound_, gap_text_;
};

}  // namespace milestone_test
