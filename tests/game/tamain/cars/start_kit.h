// Test kit of the race start: car 0's object filled with a mark so that
// stray writes show, its set-up fields as the placement reads them, and
// stand-ins for the course queries and the angle of a vector that the
// placement calls, answering what a test gives and recording what they were
// asked. Every value is synthetic.
#pragma once

#include "game/tamain/car_object.h"
#include "tests/game/tamain/physics/physics_kit.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace start_test {

constexpr uint32_t kCar = car_object(0);
constexpr uint32_t kObjBytes = kCarSize - kCarObject;
constexpr uint8_t kMark = 0xAA;

// Every byte of car i's record set to `mark`.
void fill_record(uint32_t i, uint8_t mark = kMark);
// Car i's record as bytes, and the offsets (from the record's start) where
// two snapshots differ.
std::vector<uint8_t> record_bytes(uint32_t i);
std::vector<uint32_t> changed(const std::vector<uint8_t>& before, const std::vector<uint8_t>& after);

// The set-up values the placement and the body geometry read.
struct Body {
  int32_t front = 10240, rear = 9216;         // body box front and rear from the centre
  int16_t width = 7372;                       // 1.8 m
  int16_t front_arm = 4915, rear_arm = 5325;  // centre to the axles
  int16_t cg = 2000;                          // the centre's share of the wheelbase
  int16_t half_front = 3072, half_rear = 3112;
  int16_t height_mean = 1200;
  uint16_t ext[2] = {100, 110}, defl[2] = {0xFF38, 0xFF30};
  int32_t preload[2] = {5000, 6000}, sprung[2] = {40000, 36001};
};
void put_body(uint32_t car, const Body& b);

// A wheel's course query: no surface, or the height (x 16) and three bytes.
struct WheelAnswer {
  bool miss = false;
  int32_t height = 0;
  uint8_t kind = 1, a = 2, b = 0;
};

// What a course query was asked: the hint, the point (x, height, z).
struct Asked {
  uint32_t hint;
  int32_t x, y, z;
};

// The angle of a vector is stood in unless `real_angle`.
class PlacementStandIns {
 public:
  explicit PlacementStandIns(bool real_angle = false);
  PlacementStandIns(const PlacementStandIns&) = delete;
  PlacementStandIns& operator=(const PlacementStandIns&) = delete;

  // The answers.
  uint32_t start_height = 0;    // the start height query's result (x 16 already taken off)
  uint32_t found_section = 0;   // the section it writes back into the hint word
  uint32_t distance = 0;        // the course distance
  std::array<WheelAnswer, 4> wheels{};
  std::vector<int16_t> angles;  // answered in order, then 0

  // What they were asked.
  const std::vector<StandIn::Call>& start_calls() const { return start_.calls(); }
  std::vector<Asked> distance_asked, wheel_asked;
  std::vector<std::array<int32_t, 2>> angle_asked;

 private:
  StandIn start_, distance_, wheel_;
  std::unique_ptr<StandIn> angle_;
};

}  // namespace start_test
