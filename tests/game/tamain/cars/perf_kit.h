// Test kit of the car-performance computation: the parameter block and the
// caller's two records at the tests' addresses, every record and the full
// computation's frame filled with a mark and fenced with guard bytes, stage
// two's jump tables planted with an executable's case addresses (synthetic:
// the disc's tables name the same cases in an order of their own), and the
// independent model's cases (tests/game/tamain/cars/gen_perf.py) drawn as the model
// draws them and checked against its digests.
#pragma once

#include "game/common/cars/car_params.h"
#include "game/common/cars/car_perf.h"
#include "tests/game/tamain/physics/physics_kit.h"

#include <array>
#include <string>
#include <vector>

// Where the tests put things.
constexpr uint32_t kPerfBlock = 0x80110000;    // the CarParameterBlock
constexpr uint32_t kPerfFigures = 0x80120000;  // the caller's EngineFigures
constexpr uint32_t kPerfTable = 0x80120100;    // the caller's GearSpeedTable
constexpr uint32_t kPerfFrameSize = 376;
constexpr uint32_t kPerfFrame = kKitSp - kPerfFrameSize;  // the full computation's frame from a kit call
constexpr uint32_t kPerfCurve = kPerfFrame + kPerfFrameCurve;
constexpr uint32_t kPerfDrivetrain = kPerfFrame + kPerfFrameDrivetrain;
constexpr uint8_t kPerfMark = 0xA5;    // every record and frame byte before a run
constexpr uint8_t kPerfGuard = 0x6C;   // the 16 bytes on each side of the block and the records

// An executable's entries and stage two's tables with their cases.
struct PerfAt {
  uint32_t full;                      // the full computation
  uint32_t axle_table, radius_table;  // tables A and B
  uint32_t front_axle, rear_axle;     // table A's cases
  uint32_t rear_radius, front_radius; // table B's cases
};
extern const PerfAt kTamainPerf, kTamenuPerf;

// A table's words by drive kind 0 .. 4, as the model names the cases.
enum : uint8_t { kFrontAxle = 0, kRearAxle = 1 };      // table A
enum : uint8_t { kRearRadius = 0, kFrontRadius = 1 };  // table B
using PerfTableWords = std::array<uint8_t, 5>;
void plant_perf_tables(const PerfAt& at, const PerfTableWords& a, const PerfTableWords& b);

// The block zeroed, the records and the frame marked, the guards put.
void prepare_perf_memory();
// The first guard byte changed, or the frame's unused bytes or saved words
// (s0 .. s3 and ra as the kit's call gives them) not kept: empty when all hold.
std::string perf_fences_broken();

// The full computation of the executable through rt_call on the kit's
// block and records; v0.
uint32_t run_full_computation(const PerfAt& at = kTamainPerf);

// The bytes of the block and the five records as a run leaves them.
struct PerfRecords {
  std::vector<uint8_t> block, curve, drivetrain, figures, table;
};
PerfRecords perf_records();

// The model's cases: 1,000 plausible blocks, blocks of random bytes and
// one of all 0xFF bytes.
struct PerfExpect {
  bool plausible;
  uint32_t div_zero, breaks, clamps;  // the run's messages
};
size_t perf_case_count();
// Draws case i into the block, the executable's tables and the frame (the
// drivetrain record's old kind byte); everything else prepared.
PerfExpect draw_perf_case(size_t i, const PerfAt& at);
// Empty when the block and records match the case's digests, else which do not.
std::string perf_case_mismatch(size_t i);
// The cases written out whole, and the first byte where a run differs.
std::vector<size_t> perf_full_cases();
std::string perf_full_mismatch(size_t i);

// The end-to-end car: its block, the tables, and the model's records.
struct PerfE2e {
  std::vector<uint8_t> block;
  PerfTableWords a, b;
  PerfRecords after;
  uint32_t power, div_zero, breaks;
};
PerfE2e perf_e2e();

// The peak angle's cases: a cornering curve over a quarter turn and the angle found.
struct PeakVector {
  TestCurve curve;
  int32_t angle;
};
std::vector<PeakVector> peak_vectors();
