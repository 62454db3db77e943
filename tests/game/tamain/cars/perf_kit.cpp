/*
 * Draws a model case into guest memory and compares what a run leaves there with the golden
 * vectors included below. Guest memory is the state these functions share: draw_perf_case prepares
 * it and plants the inputs, run_full_computation works on it, and the mismatch and fence checks
 * read it back. The checks must come before the next draw, which overwrites the results. They
 * return a description of the difference, or an empty string when there is none.
 */
#include "tests/game/tamain/cars/perf_kit.h"

#include "tests/game/tamain/cars/model_kit.h"

#include <cstdio>
#include <cstring>

namespace {

namespace golden {
#include "tests/game/tamain/cars/perf_vectors.inc"
}

// The order matters: these numbers are compared directly with the target and kind of the included
// golden rows.
enum Target { kBlockTarget, kTableATarget, kTableBTarget, kKindTarget };
enum Kind { kPlausible, kRandomBytes, kOnes };

constexpr uint32_t kFence = 16;

struct Area {
  const char* name;
  uint32_t at, size;
};
constexpr Area kAreas[] = {
    {"block", kPerfBlock, kCarParamSize},
    {"figures", kPerfFigures, kEngineFiguresSize},
    {"table", kPerfTable, kGearSpeedTableSize},
};

void fill(uint32_t at, uint32_t n, uint8_t v) {
  for (uint32_t i = 0; i < n; ++i) sb(at + i, v);
}

std::string first_difference(const char* what, const std::vector<uint8_t>& got,
                             const std::vector<uint8_t>& want) {
  // Comparing sizes first keeps the index below inside both vectors.
  if (got.size() != want.size()) return std::string(what) + ": size differs";
  for (size_t k = 0; k < got.size(); ++k)
    if (got[k] != want[k]) {
      char line[96];
      std::snprintf(line, sizeof line, "%s +%zu: 0x%02x, the model's 0x%02x", what, k, got[k], want[k]);
      return line;
    }
  return "";
}

PerfRecords records_of(const char* block, const char* curve, const char* drivetrain, const char* figures,
                       const char* table) {
  return {from_hex(block), from_hex(curve), from_hex(drivetrain), from_hex(figures), from_hex(table)};
}

}  // namespace

// Filled by position in PerfAt's order: table A's cases go front then rear, table B's rear then
// front.
const PerfAt kTamainPerf = {0x80058b78, 0x8008dfe8, 0x8008e000, 0x800583cc, 0x800583d8, 0x800586a8, 0x80058704};
const PerfAt kTamenuPerf = {0x8002d9cc, 0x80055674, 0x8005568c, 0x8002d220, 0x8002d22c, 0x8002d4fc, 0x8002d558};

// Zero means front in table A but rear in table B, so a[k] = b[k] = 0 plants front_axle and
// rear_radius. Any other value selects the second case.
void plant_perf_tables(const PerfAt& at, const PerfTableWords& a, const PerfTableWords& b) {
  for (uint32_t k = 0; k < 5; ++k) {
    sw(at.axle_table + 4 * k, a[k] == kFrontAxle ? at.front_axle : at.rear_axle);
    sw(at.radius_table + 4 * k, b[k] == kRearRadius ? at.rear_radius : at.front_radius);
  }
}

void prepare_perf_memory() {
  for (const Area& a : kAreas) {
    fill(a.at - kFence, kFence, kPerfGuard);
    fill(a.at, a.size, kPerfMark);
    fill(a.at + a.size, kFence, kPerfGuard);
  }
  fill(kPerfBlock, kCarParamSize, 0);
  fill(kPerfFrame, kPerfFrameSize, kPerfMark);
  // The frame ends at kKitSp, so this fence covers the first 16 bytes above it.
  fill(kKitSp, kFence, kPerfGuard);
}

std::string perf_fences_broken() {
  char line[96];
  for (const Area& a : kAreas)
    for (uint32_t at : {a.at - kFence, a.at + a.size})
      for (uint32_t i = 0; i < kFence; ++i)
        if (lbu(at + i) != kPerfGuard) {
          std::snprintf(line, sizeof line, "a guard byte of the %s at %08x", a.name, at + i);
          return line;
        }
  for (uint32_t i = 0; i < kFence; ++i)
    if (lbu(kKitSp + i) != kPerfGuard) return "the caller's argument words above the frame";
  for (uint32_t i = 0; i < kPerfFrameDrivetrain; ++i)
    if (lbu(kPerfFrame + i) != kPerfMark) return "the frame's outgoing argument words";
  // The saved words fill the frame's top: s0 to s3 at 352 to 364, ra at 368, then an untouched
  // word at 372 up to the size of 376. They are there only after a run; on freshly prepared memory
  // this check reports a difference.
  for (uint32_t k = 0; k < 4; ++k)
    if (lw(kPerfFrame + 352 + 4 * k) != 0x5A5A0000u + k) return "a saved s register in the frame";
  if (lw(kPerfFrame + 368) != kKitRa) return "the saved ra in the frame";
  if (lw(kPerfFrame + 372) != 0xA5A5A5A5u) return "the frame's last word";
  return "";
}

uint32_t run_full_computation(const PerfAt& at) {
  return guest_call_at(at.full, {kPerfBlock, kPerfTable, kPerfFigures}).v0;
}

// The curve and drivetrain lie in the finished call's frame, below the kit's stack pointer, so
// read them before another guest call can reuse that memory.
PerfRecords perf_records() {
  return {get_bytes(kPerfBlock, kCarParamSize), get_bytes(kPerfCurve, kEngineCurveSize),
          get_bytes(kPerfDrivetrain, kDrivetrainSize), get_bytes(kPerfFigures, kEngineFiguresSize),
          get_bytes(kPerfTable, kGearSpeedTableSize)};
}

size_t perf_case_count() { return std::size(golden::kPerfCases); }

PerfExpect draw_perf_case(size_t i, const PerfAt& at) {
  // Bytes a run leaves unwritten still hold the mark and count in the digests, so both sides must
  // use the same one.
  static_assert(golden::kPerfMark == kPerfMark);
  const golden::PerfCase& c = golden::kPerfCases[i];
  prepare_perf_memory();
  XorShift rng(c.seed);
  uint8_t block[kCarParamSize];
  // One number is drawn per block byte even when the memset replaces them all, and skipped block
  // draws below take none. Changing either shifts every later value away from the model's.
  for (uint8_t& b : block) b = uint8_t(rng.next());
  if (c.kind == kOnes) std::memset(block, 0xFF, sizeof block);
  PerfTableWords a{}, b{};
  int64_t prev = 0;
  for (const golden::PerfDraw& d : golden::kPerfDraws) {
    if (d.target == kBlockTarget && c.kind != kPlausible) continue;
    // Both bounds are included: lo 1 and hi 7 give a remainder of 0 to 6, hence 1 to 7.
    int64_t v = d.lo + int64_t(rng.next() % uint32_t(d.hi - d.lo + 1));
    if (d.step) v += prev;
    // Clamped before prev is kept: from 5, a step of -8 gives -3, stored as 0 rather than 0xFD,
    // and the next step starts at 0.
    if (d.width == 1 && v < 0) v = 0;
    prev = v;
    switch (d.target) {
      case kBlockTarget:
        // Low byte first: 0x1234 at width 2 is stored as 0x34, 0x12.
        for (uint32_t k = 0; k < d.width; ++k) block[d.at + k] = uint8_t(uint64_t(v) >> (8 * k));
        break;
      case kTableATarget: a[d.at] = uint8_t(v); break;
      case kTableBTarget: b[d.at] = uint8_t(v); break;
      // Goes straight into the marked frame, so prepare_perf_memory must already have run or its
      // fill would erase this byte.
      default: sb(kPerfDrivetrain + kDtKind, uint32_t(v)); break;
    }
  }
  put_bytes(kPerfBlock, block, sizeof block);
  plant_perf_tables(at, a, b);
  return {c.kind == kPlausible, c.div_zero, c.breaks, c.clamps};
}

std::string perf_case_mismatch(size_t i) {
  const golden::PerfCase& c = golden::kPerfCases[i];
  const PerfRecords r = perf_records();
  std::string wrong;
  auto check = [&](const char* name, const std::vector<uint8_t>& bytes, uint64_t digest) {
    // Names accumulate, so one result can read "curve, table".
    if (fnv1a64(bytes) != digest) wrong += std::string(wrong.empty() ? "" : ", ") + name;
  };
  check("block", r.block, c.block);
  check("curve", r.curve, c.curve);
  check("drivetrain", r.drivetrain, c.drivetrain);
  check("figures", r.figures, c.figures);
  check("table", r.table, c.table);
  return wrong;
}

std::vector<size_t> perf_full_cases() {
  std::vector<size_t> v;
  for (const golden::PerfFull& f : golden::kPerfFull) v.push_back(f.index);
  return v;
}

std::string perf_full_mismatch(size_t i) {
  for (const golden::PerfFull& f : golden::kPerfFull) {
    if (f.index != i) continue;
    const PerfRecords want = records_of(f.block, f.curve, f.drivetrain, f.figures, f.table);
    const PerfRecords got = perf_records();
    for (const std::string& s :
         {first_difference("block", got.block, want.block), first_difference("curve", got.curve, want.curve),
          first_difference("drivetrain", got.drivetrain, want.drivetrain),
          first_difference("figures", got.figures, want.figures),
          first_difference("table", got.table, want.table)})
      if (!s.empty()) return s;
    return "";
  }
  // Not empty, so an unlisted index cannot pass for a match.
  return "not a case written out whole";
}

PerfE2e perf_e2e() {
  PerfE2e e;
  e.block = from_hex(golden::kPerfE2eBlock);
  // The copy's length comes from the golden array, which must not exceed the five entries of e.a;
  // the same holds for e.b.
  std::copy(std::begin(golden::kPerfE2eTableA), std::end(golden::kPerfE2eTableA), e.a.begin());
  std::copy(std::begin(golden::kPerfE2eTableB), std::end(golden::kPerfE2eTableB), e.b.begin());
  e.after = records_of(golden::kPerfE2eResult, golden::kPerfE2eCurve, golden::kPerfE2eDrivetrain,
                       golden::kPerfE2eFigures, golden::kPerfE2eTable);
  e.power = golden::kPerfE2ePower;
  e.div_zero = golden::kPerfE2eDivZero;
  e.breaks = golden::kPerfE2eBreaks;
  return e;
}

std::vector<PeakVector> peak_vectors() {
  std::vector<PeakVector> v;
  for (const golden::PeakCase& c : golden::kPeakCases) {
    PeakVector p;
    p.curve.xs.assign(c.xs, c.xs + c.n);
    p.curve.ys.assign(c.ys, c.ys + c.n);
    p.angle = c.angle;
    v.push_back(p);
  }
  return v;
}
