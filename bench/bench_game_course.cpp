// The race's course: its queries, the trackside camera, the course renderers,
// the AI drivers, the clipped course drawing, the course objects and the sky.

#include "bench/game_kit.h"

#include "game/common/maths/view_work.h"
#include "game/tamain/course/course_data.h"
#include "game/tamain/scene/scene_cells.h"
#include "settings/config.h"
#include "runtime/pgxp.h"

#include "game/tamain/course/ai.h"

#include "game/tamain/course/course_maths.h"

#include "game/tamain/scene/course_objects.h"
#include "game/tamain/tamain_data.h"
#include "bench_game_course.routines.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstring>
#include <string>

namespace {

using namespace game_kit;

// The course queries on the model's oval (tests/game/tamain/course/gen_course.py), parsed
// in the load area: a wheel's position lookup (section walk, polygon search,
// surface height), a car's course distance, one edge crossing test of four
// movements, and a race frame's queries of six cars (four wheels, a
// distance and a wheel contact each: 24 lookups, 6 distances, 18 crossing
// tests).
namespace course_bench {
#include "tests/game/tamain/course/course_vectors.inc"
}  // namespace course_bench

constexpr uint32_t kCoursePos = 0x80100100, kCourseContacts = 0x80100200, kCoursePoint = 0x80100400;

// A wheel's lookup: case k of the oval's.
void course_lookup(size_t k) {
  using namespace course_bench;
  static std::vector<LookupCase> oval;
  if (oval.empty())
    for (const LookupCase& l : kLookupCases)
      if (l.course == kOvalCourse) oval.push_back(l);
  const LookupCase& l = oval[k % oval.size()];
  sh(kCoursePos + 4, l.hint);
  sw(kCoursePos + 8, uint32_t(l.x));
  sw(kCoursePos + 12, uint32_t(l.y));
  sw(kCoursePos + 16, uint32_t(l.z));
  run(tamain_80025a2c, kCoursePos, 0, 0);
}

void course_distance(size_t k) {
  using namespace course_bench;
  const DistanceCase& d = kDistanceCases[4 + k % (std::size(kDistanceCases) - 4)];  // the oval's
  sw(kCoursePoint, uint32_t(d.x));
  sw(kCoursePoint + 4, uint32_t(d.y));
  sw(kCoursePoint + 8, uint32_t(d.z));
  run(tamain_80023f74, d.hint, kCoursePoint, 0);
}

// The oval's four movements of its contact cases (section 2).
void course_movements() {
  using namespace course_bench;
  const ContactCase* g = &kContactCases[std::size(kContactCases) - 4];
  for (uint32_t k = 0; k < 4; ++k) {
    const uint32_t w = kCourseContacts + 44 * k;
    sw(w, uint32_t(g[k].start[0]));
    sw(w + 4, uint32_t(g[k].start[1]));
    sw(w + 12, uint32_t(g[k].end[0]));
    sw(w + 16, uint32_t(g[k].end[1]));
    sw(w + 24, 4096);
  }
}

void BM_CourseWheelLookup(benchmark::State& state) {
  start_course_queries();
  size_t k = 0;
  for (auto _ : state) {
    course_lookup(k++);
    benchmark::DoNotOptimize(lw(kCoursePos + 20));
  }
  state.counters["frame_budget_ms"] = 16.7;
}
BENCHMARK(BM_CourseWheelLookup);

void BM_CourseDistance(benchmark::State& state) {
  start_course_queries();
  size_t k = 0;
  for (auto _ : state) {
    course_distance(k++);
    benchmark::DoNotOptimize(g_cpu.v0());
  }
  state.counters["frame_budget_ms"] = 16.7;
}
BENCHMARK(BM_CourseDistance);

void BM_CourseCrossingTest(benchmark::State& state) {
  start_course_queries();
  const uint32_t s2 = course_bench::kOvalSections[2];
  for (auto _ : state) {
    course_movements();
    run(tamain_800241ac, kCourseContacts, s2, 0);
    benchmark::DoNotOptimize(lw(kCourseContacts + 24));
  }
  state.counters["frame_budget_ms"] = 16.7;
}
BENCHMARK(BM_CourseCrossingTest);

void BM_CourseQueriesSixCars(benchmark::State& state) {
  start_course_queries();
  size_t k = 0;
  for (auto _ : state) {
    for (int car = 0; car < 6; ++car) {
      for (int wheel = 0; wheel < 4; ++wheel) course_lookup(k++);
      course_distance(k);
      course_movements();
      run(tamain_80023f00, 2, kCourseContacts, 0);
    }
    benchmark::DoNotOptimize(lw(kCourseContacts + 24));
  }
  state.counters["frame_budget_ms"] = 16.7;
}
BENCHMARK(BM_CourseQueriesSixCars)->Unit(benchmark::kMicrosecond);

// ---------------------------------------------------------------------------
// A replay's zooming trackside camera (kind 3) on a cubic path over the
// model's oval, per frame of the race's work: the trackside choice and the
// entry lookup, the path, the section walk of the course, the look-at, the
// zoom by the car's distance and the projection set-up, then the update's
// view rotation and movement. The car moves along the oval's lookup points,
// 0.6 % of the lap a frame; the sine table is synthetic.
constexpr uint32_t kTcTable = 0x801c0000, kTcEntry = 0x801c0010, kTcModel = 0x801c1000, kTcPart = 0x801c1100;

void BM_TracksideCameraCubic(benchmark::State& state) {
  using namespace course_bench;
  start_course_queries();
  for (uint32_t i = 0; i < 5120; ++i)
    sh(0x80094280 + 2 * i, uint16_t(int16_t(std::lround(4096 * std::sin(6.283185307179586 * i / 4096)))));
  std::vector<LookupCase> oval;
  for (const LookupCase& l : kLookupCases)
    if (l.course == kOvalCourse) oval.push_back(l);
  const uint32_t length = lw(lw(0x800bc1d8));
  sb(kRaceKind, 0);
  run(tamain_8001df84, kCamera0, kCars, 0x800bc1f0);
  sh(kCamera0 + kCamViewMode, 1);
  sw(kReplay, 1);
  for (uint32_t i = 0; i < 9; ++i) sh(0x800bffb0 + 2 * i, i % 4 == 0 ? 4096 : 0);
  // The table: one kind-3 entry over the whole lap, its cubic path through
  // four of the oval's points.
  sw(lw(0x800bc1e0) + 24, kTcTable);
  sh(kTcTable, 1), sh(kTcTable + 2, 0), sw(kTcTable + 4, kTcEntry);
  sh(kTcEntry, 3), sh(kTcEntry + 2, 1), sh(kTcEntry + 4, 99), sh(kTcEntry + 6, uint16_t(oval[0].hint));
  sw(kTcEntry + 8, 0), sw(kTcEntry + 12, length);
  sh(kTcEntry + 16, 900), sh(kTcEntry + 18, 120), sh(kTcEntry + 20, 2048);
  const uint32_t path = kTcEntry + 28;
  sh(path, 1), sh(path + 2, 4);
  for (uint32_t i = 0; i < 4; ++i) {
    const LookupCase& p = oval[i % oval.size()];
    const uint32_t e = path + 4 + 56 * i;
    const int32_t v[14] = {int32_t(length / 4), p.x, p.y + 0x30000, p.z, 1 << 24,
                           0x1000, -0x2000, 0x8000, 0x400, 0x800, -0x400, -0x1000, 0x2000, 0x4000};
    for (uint32_t k = 0; k < 14; ++k) sw(e + 4 * k, uint32_t(v[k]));
  }
  sw(kCars + kCarModel, kTcModel);
  sw(kTcModel + 68, kTcPart);
  sh(kTcPart + 76, 16), sh(kTcPart + 78, 30000);
  sh(kCars + kCarLap, 1);
  size_t k = 0;
  uint32_t distance = 0;
  for (auto _ : state) {
    const LookupCase& c = oval[k++ % oval.size()];
    distance = (distance + length / 160) % length;
    sw(kCars + kCarCourseDistance, distance);
    sw(kCars + kCarPlacement, uint32_t(c.x)), sw(kCars + kCarPlacement + 4, uint32_t(c.y)),
        sw(kCars + kCarPlacement + 8, uint32_t(c.z));
    run(tamain_8001e07c, kCamera0, 0, 0);
    benchmark::DoNotOptimize(lw(kCamera0 + kCamSpeed));
  }
  state.counters["zoom"] = lhu(kCamera0 + kCamH);
  state.counters["frame_budget_ms"] = 16.7;
}
BENCHMARK(BM_TracksideCameraCubic)->Unit(benchmark::kMicrosecond);

// The course renderers: ns per polygon of each kind and family over 1,000
// small polygons inside the view (a section through its renderer, the
// transform and the lamps on stand-ins, so that the figure is the
// renderer's own in a fixed view; a course object's model), the worst subdivisions (a textured triangle and quad split
// to the fifth level, a quad in six packets), a billboard, and 3,000 mixed
// section polygons against the frame.
constexpr uint32_t kCPw = 0x1F800000, kCOt = 0x80100000, kCOtEntries = 4192, kCPool = 0x80108000;
constexpr uint32_t kCSection = 0x8010C000, kCObject = 0x8010C800, kCRecords = 0x80110000;
constexpr uint32_t kCCue = 0x8018C000, kCTextures = 0x80190000, kCPackets = 0x801A0000;
constexpr uint32_t kCCommands[9] = {0, 0x20, 0x28, 0x30, 0x38, 0x24, 0x2C, 0x34, 0x3C};
constexpr uint32_t kCTz = 256;

void course_transform(CPU* cpu) {  // identity rotation, translation (0, 0, 256)
  const uint32_t rot[5] = {4096, 0, 4096, 0, 4096};
  for (int i = 0; i < 5; ++i) gte_ctc2(cpu, GTE_RT + i, rot[i]);
  gte_ctc2(cpu, GTE_TRX, 0);
  gte_ctc2(cpu, GTE_TRY, 0);
  gte_ctc2(cpu, GTE_TRZ, kCTz);
}

void course_view() {
  g_cpu = CPU{};
  mem_init();
  gte_reset();
  TA_SLOT(tamain_80026e78) = course_transform;
  TA_SLOT(tamain_800267b4) = empty_routine;
  course_transform(&g_cpu);
  gte_ctc2(&g_cpu, GTE_OFX, 160u << 16);
  gte_ctc2(&g_cpu, GTE_OFY, 120u << 16);
  gte_ctc2(&g_cpu, GTE_H, 256);
  for (int i = 0; i < 3; ++i) gte_ctc2(&g_cpu, GTE_RFC + i, 0x800);
  for (uint32_t k = 0; k < 4096; ++k) sh(kCCue + 2 * k, k);
  sh(kCTextures + kTdThreshold, 400);
  for (uint32_t j = 0; j < 3; ++j) {
    sw(kCTextures + kTdNear + 4 * j, 0x7FC01020u + j);
    sw(kCTextures + kTdFar + 4 * j, 0x00151020u + j);
  }
  sh(kCPw + kPwWidth, 320);
  sh(kCPw + kPwHeight, 240);
  sh(kCPw + kPwH, 256);
  sh(kCPw + kPwHalfCos, 2048);
  sw(kCPw + kPwSecCue, kCCue);
  sw(kCPw + kPwSecTextures, kCTextures);
  sw(kCPw + kPwObjModel, kCObject);
  sw(kCPw + kPwObjVertices, kCPool);
  sw(kCPw + kPwObjCue, kCCue);
  for (uint32_t m : {kCSection + kSecMesh, kCObject}) {
    sw(m + kPmVertices, kCPool);
    sw(m + kPmPolygons, kCRecords);
  }
}

void course_grid(int spacing) {  // 16 x 32 vertices
  for (uint32_t i = 0; i < 512; ++i) {
    sh(kCPool + 8 * i, uint32_t(int(i % 16) * spacing - 8 * spacing));
    sh(kCPool + 8 * i + 2, uint32_t(int(i / 16) * spacing - 16 * spacing));
    sh(kCPool + 8 * i + 4, (i * 7) % 64);
  }
}

// Records of the kinds, `per_kind[k]` of kind k + 1, each on a grid square
// (corners v, v + 1, v + 17, v + 16) or on corners 0..3; gives the end.
uint32_t course_records(bool object, const uint32_t* per_kind, bool grid) {
  const uint32_t model = object ? kCObject : kCSection + kSecMesh;
  uint32_t at = kCRecords;
  for (uint32_t kind = 1; kind <= 8; ++kind) {
    const uint32_t bytes = object ? kObjPolyBytes[kind - 1] : kSecPolyBytes[kind - 1];
    for (uint32_t n = 0; n < per_kind[kind - 1]; ++n) {
      const uint32_t v = grid ? (n * 3 + kind * 61) % 480 : 0;
      const uint32_t a = v, b = grid ? v + 1 : 1, c = grid ? v + 17 : 2, d = grid ? v + 16 : 3;
      sw(at, object ? a | b << 10 | c << 20 : a | b << 9 | c << 18);
      sw(at + 4, d);
      for (uint32_t w = 2; w < bytes / 4; ++w) sw(at + 4 * w, 0x00406080u + w);
      sw(at + kPolyColour, 0x00406080u | kCCommands[kind] << 24);
      if (object && kind >= 5)
        for (uint32_t w = 0; w < 3; ++w)
          sw(at + kObjTexture + 4 * w, 0x7FC00000u | (w * 20) | (w * 10) << 8);
      at += bytes;
    }
    sh(model + kPmCounts + 2 * (kind - 1), per_kind[kind - 1]);
  }
  sw(model + kPmLamps, at);
  return at;
}

void course_reset_frame() {  // as a frame starts: the table empty, the precise positions aged
  pgxp_new_frame();
  for (uint32_t k = 0; k < kCOtEntries; ++k) sw(kCOt + 4 * k, 0x00FFFFFF);
  sw(kCPw + kPwSecOt, kCOt + 64);
  sw(kCPw + kPwSecPacket, kCPackets);
  sw(kCPw + kPwObjOt, kCOt);
  sw(kCPw + kPwObjPacket, kCPackets);
  sw(kCPw + kPwObjRecord, kCRecords);
}

uint32_t course_draw(bool object) {
  course_reset_frame();
  if (object) {
    run(tamain_800150a4, kCPw, kCObject, 0);
    return lw(kCPw + kPwObjPacket);
  }
  run(tamain_80010154, kCPw, kCSection, 0);
  return lw(kCPw + kPwSecPacket);
}

uint32_t count_packets(uint32_t end, uint32_t begin = kCPackets) {
  uint32_t packets = 0;
  for (uint32_t p = begin; p < end; p += 4 + 4 * (lw(p) >> 24)) ++packets;
  return packets;
}

void BM_CoursePolygon(benchmark::State& state) {
  const bool object = state.range(0) != 0;
  const uint32_t kind = uint32_t(state.range(1));
  course_view();
  course_grid(6);
  uint32_t per_kind[8] = {};
  per_kind[kind - 1] = 1000;
  course_records(object, per_kind, true);
  uint32_t end = 0;
  for (auto _ : state) end = course_draw(object);
  state.counters["per_polygon"] = benchmark::Counter(
      1000, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  state.counters["packets"] = count_packets(end);
  static const char* const kKinds[9] = {
      "",        "flat tri", "flat quad",      "Gouraud tri",    "Gouraud quad",
      "tex tri", "tex quad", "shaded tex tri", "shaded tex quad"};
  state.SetLabel(std::string(object ? "object " : "section ") + kKinds[kind]);
}
BENCHMARK(BM_CoursePolygon)
    ->ArgsProduct({{0, 1}, {1, 2, 3, 4, 5, 6, 7, 8}})
    ->Unit(benchmark::kMicrosecond);

// One textured polygon of either family at depth 256: a triangle (kind 5)
// or a square (kind 6) of side 2,000, split to the last level (4,096 pieces
// and the fillers; the GTE's signed area of each piece and filler keeps its
// precise polygon, the most of the time), or a square of side 28 in six
// packets.
void BM_CourseSubdivision(benchmark::State& state) {
  const bool object = state.range(0) != 0;
  const int what = int(state.range(1));  // 0 triangle deepest, 1 quad deepest, 2 six packets
  course_view();
  const int side = what == 2 ? 28 : 2000;
  const int at[4][2] = {{0, 0}, {side, 0}, {side, side}, {0, side}};
  for (uint32_t i = 0; i < 4; ++i) {
    const uint32_t corner = what == 0 && i == 2 ? 3 : i;  // the triangle: a, b, d
    sh(kCPool + 8 * i, uint32_t(at[corner][0] - side / 2));
    sh(kCPool + 8 * i + 2, uint32_t(at[corner][1] - side / 2));
    sh(kCPool + 8 * i + 4, 0);
  }
  uint32_t per_kind[8] = {};
  per_kind[what == 0 ? 4 : 5] = 1;
  course_records(object, per_kind, false);
  uint32_t end = 0;
  for (auto _ : state) end = course_draw(object);
  state.counters["packets"] = count_packets(end);
  static const char* const kWhat[3] = {"triangle deepest", "quad deepest", "quad six packets"};
  state.SetLabel(std::string(object ? "object " : "section ") + kWhat[what]);
}
BENCHMARK(BM_CourseSubdivision)->ArgsProduct({{0, 1}, {0, 1, 2}})->Unit(benchmark::kMicrosecond);

// 100 billboards of 16 x 24 in a row before the camera, with the GTE upright.
void BM_SectionBillboards(benchmark::State& state) {
  course_view();
  const uint32_t rot[5] = {4096, 0, 0xF0000000, 0x10000000, 0};  // rows (1 0 0) (0 0 -1) (0 1 0)
  for (int i = 0; i < 5; ++i) gte_ctc2(&g_cpu, GTE_RT + i, rot[i]);
  for (uint32_t n = 0; n < 100; ++n) {
    const uint32_t b = kCRecords + kBbBytes * n;
    sh(b + kBbX, uint32_t(int(n) * 3 - 150));
    sh(b + kBbZ, 0);
    sh(b + kBbY, 0);
    sh(b + kBbTexture, 0);
    sh(b + kBbWidth, 16);
    sh(b + kBbHeight, 24);
    sw(b + kBbColour, 0x2C808080);
  }
  for (auto _ : state) {
    course_reset_frame();
    run(tamain_80026564, kCPw, kCRecords, 100);
  }
  state.counters["per_billboard"] = benchmark::Counter(
      100, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  state.counters["packets"] = count_packets(lw(kCPw + kPwSecPacket));
}
BENCHMARK(BM_SectionBillboards)->Unit(benchmark::kMicrosecond);

// A frame's worth of section polygons: 375 of each kind, one section.
void BM_CourseMixedFrame(benchmark::State& state) {
  course_view();
  course_grid(6);
  const uint32_t per_kind[8] = {375, 375, 375, 375, 375, 375, 375, 375};
  course_records(false, per_kind, true);
  uint32_t end = 0;
  for (auto _ : state) end = course_draw(false);
  state.counters["packets"] = count_packets(end);
  state.counters["frame_us"] = 1e6 / 60;
}
BENCHMARK(BM_CourseMixedFrame)->Unit(benchmark::kMicrosecond);

// --- AI drivers and course progress ---
// Six AI cars on the model's oval (tests/game/tamain/course/gen_course.py), its racing
// lines set up, spread along the lap at speed: the drive of one car (the
// brake point, the target search, the pursuit, the pedals and the line
// re-pick with its corner-speed refresh), the per-car progress of one car
// (course distance, crossings, the pit lane's progress), and a frame's
// drive and progress of all six. The cars do not move between iterations:
// every call does a frame's work on the same standing picture.
namespace ai_bench {
#include "tests/game/tamain/course/ai_vectors.inc"
}  // namespace ai_bench

constexpr uint32_t kAiParamsAt = 0x80118000, kAiOut = 0x80119000;
constexpr uint32_t kAiCars = 6;

uint32_t ai_car(uint32_t i) { return kCars + kCarSize * i + kCarObject; }

// The start section's and the line routines' stand-ins, in their slots.
void ai_start_section(CPU* cpu) {
  cpu->v0() = CALL_RA(tamain_80023cb8, kCallRa, lw(kCourseDataCell) + kCdStartPoint);
}
void ai_preferred_line(CPU* cpu) {
  const uint32_t kind = cpu->a0() > 6 ? 0 : cpu->a0();
  cpu->v0() = 0xFFFFFFFF;
  for (uint32_t i = 0; i < 6; ++i) {
    const uint32_t r = lw(0x80093d14 + 24 * kind + 4 * i);
    if (course_maths::line_entry(r) != 0) {
      cpu->v0() = r;
      return;
    }
  }
}
void ai_set_line(CPU* cpu) {
  sb(cpu->a0() + kObjRacingLine, cpu->a1());
  CALL_RA(tamain_800548b8, kCallRa, cpu->a0());
}

void start_ai_race() {
  using namespace course_bench;
  start_course_queries();
  for (uint32_t i = 0; i < 5120; ++i)
    sh(kSineTable + 2 * i, uint16_t(int16_t(std::lround(4096 * std::sin(6.283185307179586 * i / 4096)))));
  for (uint32_t i = 0; i < 4097; ++i) sh(0x800af9fc + 2 * i, uint32_t(kAtanTable[i]));
  for (uint32_t i = 0; i < 8; ++i) {
    sb(0x800999c4 + i, uint32_t(kOctantMask[i]));
    sh(0x800999cc + 2 * i, uint32_t(kOctantBase[i]));
  }
  TA_SLOT(tamain_80023c14) = ai_start_section;
  TA_SLOT(tamain_80053ab8) = ai_preferred_line;
  TA_SLOT(tamain_80054dc8) = ai_set_line;
  run(tamain_80053860, lw(kLineBlockCell), 0, 0);
  for (const ai_bench::AiWord& w : ai_bench::kAiImage) {
    if ((w.at >= kFirstAltCases && w.at < kSecondAltCases + 28) || (w.at >= 0x80093cc8 && w.at < 0x80093d14 + 24 * 7))
      sw(w.at, w.value);
  }
  sw(kPitStops, 1);
  sw(kFreshWheel, 4096);
  sw(kAntiLockBase, 4096), sw(kAntiLockBase + 4, 4096);
  sw(kStepRate, 60), sw(kFrameStep, 1), sw(kRaceClock, 90000);
  sb(kOrderCrossings, 1);
  sh(kRaceLaps, 5), sh(kCarCount, kAiCars);
  sw(0x1f800000, 65536);  // the frame-time scale
  // AiDriveParams: brake divisor, corner-speed scale and offset, steering
  // gain, overload cuts, the look-ahead's rate, rest and full values.
  sh(kAiParamsAt, 4096), sh(kAiParamsAt + 2, 16384), sw(kAiParamsAt + 4, 1000), sh(kAiParamsAt + 8, 3000);
  sh(kAiParamsAt + 10, 2048), sh(kAiParamsAt + 12, 1024), sh(kAiParamsAt + 14, 40);
  sw(kAiParamsAt + 16, 300000), sw(kAiParamsAt + 20, 1500000);
  const int32_t length = course_maths::course_length();
  for (uint32_t i = 0; i < kAiCars; ++i) {
    const uint32_t car = ai_car(i);
    sb(car + kObjPairRow, i), sb(car + kObjDriverKind, 2), sb(car + kObjGear, 3);
    sw(car + kObjTopSpeed, 227600), sw(car + kObjBaseGrip, 9000), sw(car + kObjGripGain, 2000);
    sw(car + kObjBrakingCapacity, 0x10000000);
    sh(car + kObjCornerFactor, 4096), sh(car + kObjCornerAdjust, 4096), sw(car + kObjAiParams, kAiParamsAt);
    sh(car + kObjSteerLimit, 400), sh(car + kObjSteerSpeed, 40);
    for (uint32_t w = 0; w < 4; ++w) {
      sw(obj_wheel(car, w) + kWbWheelWork, 4096);
      sh(obj_wheel(car, w) + kWbLoadScale, 4096);
    }
    g_cpu.a3() = kAiOut;
    sw(0x801FFE00 + 16, kAiOut + 4);
    run(tamain_8005412c, 0, 0, uint32_t(length / int32_t(kAiCars) * int32_t(i) + 100000));
    sw(car + kObjPosition, lw(kAiOut)), sw(car + kObjPosition + 4, lw(kAiOut + 4));
    sw(car + kObjForwardSpeed, 150000), sw(car + kObjVelocity + 4, 150000);
    sw(kCoursePoint, lw(car + kObjPosition) << 4), sw(kCoursePoint + 4, 0);
    sw(kCoursePoint + 8, lw(car + kObjPosition + 4) << 4);
    run(tamain_80023cb8, kCoursePoint, 0, 0);
    sw(car + kObjSectionIndex, g_cpu.v0());
    run(tamain_80023f74, lw(car + kObjSectionIndex), kCoursePoint, 0);
    sw(car + kObjCourseProgress, g_cpu.v0());
    run(tamain_800548b8, car, 0, 0);
  }
}

void ai_drive(uint32_t i) { run(tamain_80055d18, ai_car(i), i, 0); }
void ai_progress(uint32_t i) {
  // The car's course distance a little back, as a frame ago.
  sw(ai_car(i) + kObjCourseProgress, lw(ai_car(i) + kObjCourseProgress) - 2000);
  run(tamain_80057bc0, ai_car(i), i, 0);
}

void BM_AiDrive(benchmark::State& state) {
  start_ai_race();
  for (auto _ : state) {
    ai_drive(2);
    benchmark::DoNotOptimize(lhu(ai_car(2) + kObjSteering));
  }
  state.counters["frame_budget_ms"] = 16.7;
}
BENCHMARK(BM_AiDrive);

void BM_AiProgress(benchmark::State& state) {
  start_ai_race();
  for (auto _ : state) {
    ai_progress(2);
    benchmark::DoNotOptimize(lw(ai_car(2) + kObjCourseProgress));
  }
  state.counters["frame_budget_ms"] = 16.7;
}
BENCHMARK(BM_AiProgress);

void BM_AiSixCarsFrame(benchmark::State& state) {
  start_ai_race();
  for (auto _ : state) {
    for (uint32_t i = 0; i < kAiCars; ++i) ai_drive(i);
    for (uint32_t i = 0; i < kAiCars; ++i) ai_progress(i);
    benchmark::DoNotOptimize(lw(ai_car(5) + kObjCourseProgress));
  }
  state.counters["frame_budget_ms"] = 16.7;
}
BENCHMARK(BM_AiSixCarsFrame)->Unit(benchmark::kMicrosecond);

// --- Clipped course drawing ---
// The draw-sections driver over 64 sections of 32 small polygons each
// (four of every kind, on the course renderers' grid) from a camera 256
// above the ground looking down, half the sections' prisms inside the
// view and half across its left bound (the clipping renderer); the
// clipping renderer's hand-off of a polygon beyond the GPU's size to each
// clip kernel; and a textured square of side 2,000 across the left edge
// subdivided with clip codes. The real view set-up and bounding test; the
// section transform loads the driver's section matrix and (0, 0, 256).
constexpr uint32_t kDsCamera = 0x80130000, kDsTable = 0x80140000, kDsList = 0x80145000;
constexpr uint32_t kDsSections = 0x80150000, kDsPackets = 0x801B0000;

void overhead_transform(CPU* cpu) {  // with the copies the clip kernels restore
  for (uint32_t i = 0; i < 5; ++i) {
    const uint32_t w = lw(kCPw + kPwSecMatrix + 4 * i);
    gte_ctc2(cpu, GTE_RT + int(i), w);
    sw(kCPw + kPwRotCopy + 4 * i, w);
  }
  const uint32_t tr[3] = {0, 0, kCTz};
  for (uint32_t i = 0; i < 3; ++i) {
    gte_ctc2(cpu, GTE_TRX + int(i), tr[i]);
    sw(kCPw + kPwTrCopy + 4 * i, tr[i]);
  }
  sh(kCPw + kPwDepthShift, 0);
}

// The course renderers' view, then the camera's: clip margins 48 and 32.
void overhead_course(uint32_t sections) {
  course_view();
  TA_SLOT(tamain_80026e78) = overhead_transform;
  const uint16_t block[9] = {0, 0, 320, 240, 160, 120, 256, 48, 32};
  for (uint32_t i = 0; i < 9; ++i) sh(kDsCamera + 2 * i, block[i]);
  const int16_t view[9] = {4096, 0, 0, 0, 0, 4096, 0, -4096, 0};
  for (uint32_t i = 0; i < 9; ++i) sh(kDsCamera + kCamViewRot + 2 * i, uint32_t(view[i]));
  sw(kDsCamera + kCamPos + 4, kCTz);
  sw(kActiveCamera, kDsCamera);
  run(tamain_8006b3c0, kDsCamera, 0, 0);
  run(tamain_80070428, kCPw, kDsCamera, 0);
  for (uint32_t k = 0; k < 4096; ++k) sh(kFogTable + 2 * k, k);
  sw(kSectionTableCell, kDsTable);
  sw(kDsTable + kStTextures, kCTextures);
  sh(kDsList, sections);
  for (uint32_t i = 0; i < sections; ++i) {
    const uint32_t sec = kDsSections + 0x100 * i;
    sw(kDsTable + kStSections + 4 * i, sec);
    sw(sec + kSecVisible, kDsList);
    sw(sec + kSecGroupMask, 1u << (i & 31));
    sw(sec + kSecMesh + kPmVertices, kCPool);
    sw(sec + kSecMesh + kPmPolygons, kCRecords);
    sh(kDsList + 2 + 2 * i, i);
  }
  sw(kCameraSectionCell, 0);
}

// Section i's prisms: inside the view, or from x = -1,000 across its left
// bound.
void overhead_prism(uint32_t i, bool crossing) {
  const uint32_t sec = kDsSections + 0x100 * i;
  const int32_t xs[4] = {crossing ? -1000 : -60, 60, 60, crossing ? -1000 : -60};
  const int32_t zs[4] = {-100, -100, 100, 100};
  for (uint32_t box : {kSecBoxA, kSecBoxB}) {
    for (uint32_t k = 0; k < 4; ++k) {
      sw(sec + box + kPrismCornerBytes * k, uint32_t(xs[k]));
      sw(sec + box + kPrismCornerBytes * k + kPrismZ, uint32_t(zs[k]));
    }
    sw(sec + box + kPrismLow, 0);
    sw(sec + box + kPrismHigh, 64);
  }
}

void BM_DrawSectionsHalfCrossing(benchmark::State& state) {
  overhead_course(64);
  for (uint32_t i = 0; i < 64; ++i) overhead_prism(i, i & 1);
  course_grid(6);
  const uint32_t per_kind[8] = {4, 4, 4, 4, 4, 4, 4, 4};
  const uint32_t lamps = course_records(false, per_kind, true);
  for (uint32_t i = 0; i < 64; ++i) {  // every section on the one model
    const uint32_t mesh = kDsSections + 0x100 * i + kSecMesh;
    for (uint32_t k = 0; k < 8; ++k) sh(mesh + kPmCounts + 2 * k, per_kind[k]);
    sw(mesh + kPmLamps, lamps);
  }
  uint32_t groups = 0;
  for (auto _ : state) {
    pgxp_new_frame();
    for (uint32_t k = 0; k < kCOtEntries; ++k) sw(kCOt + 4 * k, 0x00FFFFFF);
    sw(kPrimWritePtr, kDsPackets);
    run(tamain_80025098, kCPw, kCOt, 0);
    groups = g_cpu.v0();
  }
  benchmark::DoNotOptimize(groups);
  state.counters["per_section"] = benchmark::Counter(
      64, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  state.counters["bytes"] = lw(kPrimWritePtr) - kDsPackets;
  state.counters["frame_us"] = 1e6 / 60;
}
BENCHMARK(BM_DrawSectionsHalfCrossing)->Unit(benchmark::kMicrosecond);

// Section 0 drawn by the clipping renderer: `n` records of `kind` on the
// quads from (-1,400, z) to (-100, z - 2), or one textured square of side
// 2,000 across the left edge.
uint32_t clip_draw() {
  pgxp_new_frame();
  for (uint32_t k = 0; k < kCOtEntries; ++k) sw(kCOt + 4 * k, 0x00FFFFFF);
  sw(kCPw + kPwSecOt, kCOt + 64);
  sw(kCPw + kPwSecPacket, kDsPackets);
  sw(kCPw + kPwSecCue, kFogTable);
  run(tamain_80011da0, kCPw, kDsSections, 0);
  return lw(kCPw + kPwSecPacket);
}

void BM_ClipKernelHandoff(benchmark::State& state) {
  const uint32_t kind = uint32_t(state.range(0));
  overhead_course(1);
  run(tamain_80025098, kCPw, kCOt, 0);  // the per-draw cells
  constexpr uint32_t kRows = 100;
  for (uint32_t r = 0; r < kRows; ++r)
    for (uint32_t c = 0; c < 4; ++c) {
      const uint32_t v = kCPool + 8 * (4 * r + c);
      sh(v, uint32_t(c == 1 || c == 2 ? -100 : -1400));
      sh(v + 2, uint32_t(int(r) - 50 - (c >= 2 ? 2 : 0)));
      sh(v + 4, 0);
    }
  uint32_t at = kCRecords;
  const uint32_t bytes = kSecPolyBytes[kind - 1];
  for (uint32_t r = 0; r < kRows; ++r, at += bytes) {
    const uint32_t a = 4 * r;
    sw(at, a | (a + 1) << 9 | (a + 2) << 18);
    sw(at + 4, a + 3);
    for (uint32_t w = 2; w < bytes / 4; ++w) sw(at + 4 * w, 0x00406080u);
    sw(at + kPolyColour, 0x00406080u | kCCommands[kind] << 24);
  }
  for (uint32_t k = 0; k < 8; ++k)
    sh(kDsSections + kSecMesh + kPmCounts + 2 * k, k == kind - 1 ? kRows : 0);
  sw(kDsSections + kSecMesh + kPmLamps, at);
  uint32_t end = 0;
  for (auto _ : state) end = clip_draw();
  state.counters["per_handoff"] = benchmark::Counter(
      kRows, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  state.counters["bytes"] = end - kDsPackets;
  static const char* const kKernels[9] = {"", "", "flat", "", "Gouraud", "", "", "", "shaded tex"};
  state.SetLabel(kKernels[kind]);
}
BENCHMARK(BM_ClipKernelHandoff)->Arg(2)->Arg(4)->Arg(8)->Unit(benchmark::kMicrosecond);

void BM_ClipCodedSubdivision(benchmark::State& state) {
  overhead_course(1);
  run(tamain_80025098, kCPw, kCOt, 0);  // the per-draw cells
  const int xs[4] = {-1900, 100, 100, -1900}, zs[4] = {1000, 1000, -1000, -1000};
  for (uint32_t c = 0; c < 4; ++c) {
    sh(kCPool + 8 * c, uint32_t(xs[c]));
    sh(kCPool + 8 * c + 2, uint32_t(zs[c]));
    sh(kCPool + 8 * c + 4, 0);
  }
  uint32_t per_kind[8] = {};
  per_kind[5] = 1;
  sw(kDsSections + kSecMesh + kPmLamps, course_records(false, per_kind, false));
  for (uint32_t k = 0; k < 8; ++k)
    sh(kDsSections + kSecMesh + kPmCounts + 2 * k, per_kind[k]);
  uint32_t end = 0;
  for (auto _ : state) end = clip_draw();
  state.counters["packets"] = count_packets(end, kDsPackets);
}
BENCHMARK(BM_ClipCodedSubdivision)->Unit(benchmark::kMicrosecond);

// The course objects: us per placement of 300 in the group drawn every
// frame (each with one billboard, no polygons; half behind the camera and
// culled by the box), and per lamp flare of 100, against the frame. The
// sine table and the scene are synthetic.
constexpr uint32_t kOPw = 0x1F800000, kOOt = 0x80100000, kOPackets = 0x80120000;
constexpr uint32_t kOCam = 0x800b6440, kOCourse = 0x80140000, kOModels = 0x80140400;
constexpr uint32_t kOModel = 0x80140500, kOMesh = 0x80140600, kOLists = 0x80140700;
constexpr uint32_t kOGroup = 0x80141000, kOEmpty = 0x80148000;
constexpr uint32_t kOPlacements = 300, kOFlares = 100;

void objects_scene() {
  g_cpu = CPU{};
  mem_init();
  gte_reset();
  for (uint32_t i = 0; i < 5120; ++i)
    sh(kSineTable + 2 * i, uint32_t(int32_t(std::lround(std::sin(i * 2 * M_PI / 4096) * 4096))));
  for (uint32_t i = 0; i < 4096; ++i) sh(kFogTable + 2 * i, i);
  const int16_t cam[7] = {0, 0, 320, 240, 160, 120, 256};
  for (uint32_t i = 0; i < 7; ++i) sh(kOCam + 2 * i, uint32_t(cam[i]));
  run(tamain_8006b3c0, kOCam, 0, 0);
  const uint32_t unit[5] = {4096, 0, 4096, 0, 4096};
  for (uint32_t i = 0; i < 5; ++i) sw(kOCam + kCamViewRot + 4 * i, unit[i]);
  sw(kActiveCamera, kOCam);
  run(tamain_80070428, kOPw, kOCam, 0);
  gte_ctc2(&g_cpu, GTE_OFX, 160u << 16);
  gte_ctc2(&g_cpu, GTE_OFY, 120u << 16);
  gte_ctc2(&g_cpu, GTE_H, 256);
  sw(kCourseDataCell, kOCourse);
  sw(kOCourse + kCdModels, kOModels);
  for (uint32_t i = 0; i < kMaskedGroups; ++i) sw(kOCourse + kCdGroups + 4 * i, kOEmpty);
  sw(kOCourse + kCdEveryFrameGroup, kOGroup);
  sw(kOModels + kCdModelAt, kOModel);
  sh(kOModel + kLodCount, 1);
  sw(kOModel + kLodLevels, 0x7FFFFFFF);
  sw(kOModel + kLodLevels + 4, kOMesh);
  sw(kOMesh + kObjPrims, kOLists);
  sh(kOMesh + kOmBillboards, 1);
  const int16_t box[8] = {-800, 0, -10, 0, 800, 1200, 10, 16};
  for (uint32_t i = 0; i < 8; ++i) sh(kOMesh + kOmBoxMin + 2 * i, uint32_t(box[i]));
  const int16_t bb[6] = {0, 0, 0, 1, 1600, 1200};
  for (uint32_t i = 0; i < 6; ++i) sh(kOLists + 2 * i, uint32_t(bb[i]));
  sw(kOLists + 12, 0x2D808080);
  sw(kOGroup, kOPlacements);
  for (uint32_t i = 0; i < kOPlacements; ++i) {
    const uint32_t p = kOGroup + kOgPlacements + kPlacementBytes * i;
    const int16_t w[8] = {int16_t(i * 37), 0, 0, 0, 4096, 4096, 4096, 256};
    for (uint32_t k = 0; k < 8; ++k) sh(p + 2 * k, uint32_t(w[k]));
    const int32_t z = (i & 1) ? -int32_t(4096 + 200 * i) : int32_t(8192 + 300 * i);
    sw(p + kOpPosition, uint32_t(int32_t(i % 7) * 200 - 600));
    sw(p + kOpPosition + 4, 0);
    sw(p + kOpPosition + 8, uint32_t(z));
  }
  // lamps facing the viewer, for the flares
  for (uint32_t i = 0; i < kOFlares; ++i) {
    const uint32_t l = kOLists + 0x100 + kLightBytes * i;
    const int16_t w[7] = {int16_t(int32_t(i % 10) * 100 - 500), int16_t(int32_t(i / 10) * 60 - 300), 0, 400,
                          0, 0, -4096};
    for (uint32_t k = 0; k < 7; ++k) sh(l + 2 * k, uint32_t(w[k]));
    sw(l + kLightColour, 0x204080);
  }
}

void objects_frame() {
  for (uint32_t k = 0; k < 4192; ++k) sw(kOOt + 4 * k, 0x00FFFFFF);
  sw(kCourseLayerTable, kOOt);
  sw(kPrimWritePtr, kOPackets);
}

void BM_CourseObjects(benchmark::State& state) {
  objects_scene();
  TA_SLOT(tamain_80016bcc) = empty_routine;
  for (auto _ : state) {
    objects_frame();
    run(tamain_8002f6b4_orig, kOPw, 0, 0);
  }
  state.counters["drawn"] = double(lw(kPrimWritePtr) - kOPackets) / 40;
  state.counters["us_per_placement"] = benchmark::Counter(
      double(kOPlacements) * double(state.iterations()), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.counters["frame_budget_ms"] = 16.7;
}
BENCHMARK(BM_CourseObjects)->Unit(benchmark::kMicrosecond);

void BM_LampFlares(benchmark::State& state) {
  objects_scene();
  objects_frame();
  // the GTE as a near section leaves it: identity, 4,096 ahead; the viewer
  // 4,096 before the lamps
  const uint32_t unit[5] = {4096, 0, 4096, 0, 4096};
  for (int i = 0; i < 5; ++i) gte_ctc2(&g_cpu, GTE_RT + i, unit[i]);
  gte_ctc2(&g_cpu, GTE_TRX, 0);
  gte_ctc2(&g_cpu, GTE_TRY, 0);
  gte_ctc2(&g_cpu, GTE_TRZ, 4096);
  sw(kOPw + kPwEyeModel, 0);
  sw(kOPw + kPwEyeModel + 4, uint32_t(-4096));
  sh(kOPw + kPwSecZShift, 5);
  sh(kOPw + kPwSecScale, 0);
  sw(kOPw + kPwSecOt, kOOt + 64);
  for (auto _ : state) {
    sw(kOPw + kPwSecPacket, kOPackets);
    run(tamain_800267b4_orig, kOPw, kOLists + 0x100, kOFlares);
  }
  state.counters["drawn"] = double(lw(kOPw + kPwSecPacket) - kOPackets) / kStarBytes;
  state.counters["us_per_flare"] = benchmark::Counter(
      double(kOFlares) * double(state.iterations()), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.counters["frame_budget_ms"] = 16.7;
}
BENCHMARK(BM_LampFlares)->Unit(benchmark::kMicrosecond);

// ---------------------------------------------------------------------------
// The section transform of every section of a course of 1,024 (the most a
// view's whole track draws), through its stub: the game's body, and with
// geometry correction on (argument 1) the precise translation after it. A
// turned view whose per-draw values are made as the draw-sections driver
// makes them; the sections' centres scattered over 4,000,000 units about the
// eye. Synthetic view and sections.
constexpr uint32_t kXfSections = 0x80150000;

void transform_view() {
  constexpr uint32_t pw = kCPw;
  const int32_t eye[3] = {1234560, 3000, -2345600};
  const int16_t rot[9] = {3547, 0, -2048, 512, 4064, 887, 2032, -1024, 3519};
  for (uint32_t i = 0; i < 3; ++i) sw(pw + kPwEye + 4 * i, uint32_t(eye[i]));
  for (uint32_t i = 0; i < 9; ++i) sh(pw + kPwViewRot + 2 * i, uint32_t(rot[i]));
  // The driver's per-draw values: the adapted matrix, the eye's coarse
  // part, and the view matrix times its fine part.
  static constexpr uint32_t kOrder[9] = {0, 2, 1, 3, 5, 4, 6, 8, 7};
  for (uint32_t i = 0; i < 9; ++i) {
    const int32_t m = rot[kOrder[i]];
    sh(pw + kPwSecMatrix + 2 * i, uint32_t(i / 3 == 1 ? -m : m));
  }
  int64_t low[3];
  for (uint32_t i = 0; i < 3; ++i) {
    sw(pw + kPwEyeHigh + 4 * i, uint32_t(eye[i]) & 0xFFF00000u);
    low[i] = (uint32_t(eye[i]) & 0xFFFFFu) >> 8;
  }
  for (uint32_t i = 0; i < 3; ++i) {
    const int64_t sum = rot[3 * i] * low[0] + rot[3 * i + 1] * low[1] + rot[3 * i + 2] * low[2];
    sw(pw + kPwEyeLow + 4 * i, uint32_t(int32_t(sum >> 12)));
  }
  uint32_t x = 1024;
  auto any = [&x](int32_t span) {
    x = x * 1103515245 + 12345;
    return int32_t((x >> 8) % uint32_t(2 * span + 1)) - span;
  };
  for (uint32_t i = 0; i < 1024; ++i) {
    const uint32_t sec = kXfSections + 0x100 * i;
    sw(sec + kSecCentre, uint32_t(eye[0] + any(2000000)));
    sw(sec + kSecCentre + 4, uint32_t(any(4000)));
    sw(sec + kSecCentre + 8, uint32_t(eye[2] + any(2000000)));
    sw(sec + kSecExtent, uint32_t(20000 + any(10000)));
  }
}

void BM_SectionTransform1024(benchmark::State& state) {
  const int32_t mode = g_original_game;
  const uint8_t pgxp = g_cfg.pgxp;
  g_original_game = 0;
  g_cfg.pgxp = uint8_t(state.range(0));
  pgxp_set_ws_active(false);
  transform_view();
  for (auto _ : state) {
    pgxp_new_frame();
    for (uint32_t i = 0; i < 1024; ++i) run(tamain_80026e78, kCPw, kXfSections + 0x100 * i, 0);
    benchmark::DoNotOptimize(lw(kCPw + kPwTrCopy));
  }
  state.counters["per_section"] = benchmark::Counter(
      1024, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  state.SetLabel(state.range(0) ? "geometry correction on: the precise translation too" : "the game's body alone");
  g_cfg.pgxp = pgxp;
  g_original_game = mode;
}
BENCHMARK(BM_SectionTransform1024)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

// ---------------------------------------------------------------------------
// The race scene's sky: a 16 x 16 grid of flat quadrilaterals at depth H
// round the view's centre, drawn straight (a short lens) or, with a long
// lens and the grid wider than the view, each handed to the flat clip
// kernel; and a whole scene of the single view on empty stand-ins for the
// sections, objects, cars and particles. Sky and camera are synthetic.
constexpr uint32_t kSkyBench = 0x80140000, kSkyBenchOt = 0x80130000, kSkyBenchPackets = 0x80180000;
constexpr uint32_t kSkyBenchGrid = 16;

void sky_bench_setup(int16_t h, int16_t spacing) {
  const uint32_t b = kSkyBench, n = kSkyBenchGrid + 1;
  sw(0x8008f260, b);
  sw(b + 16, 0x20C08040);
  sw(b + 20, 0x20206080);
  sw(b + 24, b + 56);
  sw(b + 36, n * n);
  for (uint32_t k = 0; k < 8; ++k) sh(b + 40 + 2 * k, k == 1 ? kSkyBenchGrid * kSkyBenchGrid : 0);
  uint32_t at = b + 56;
  for (uint32_t j = 0; j < n; ++j)
    for (uint32_t i = 0; i < n; ++i, at += 8) {
      sh(at, uint32_t((int32_t(i) - 8) * spacing));
      sh(at + 2, uint32_t((int32_t(j) - 8) * spacing));
      sh(at + 4, uint32_t(h));
    }
  for (uint32_t list = 0; list < 2; ++list) {
    sw(b + 28 + 4 * list, at);
    for (uint32_t j = 0; j < kSkyBenchGrid; ++j)
      for (uint32_t i = 0; i < kSkyBenchGrid; ++i, at += 32) {
        const uint32_t v = j * n + i;
        sw(at, v | (v + 1) << 12);
        sw(at + 4, (v + n) | (v + n + 1) << 12);
        sw(at + 8, 5u << 24);
        sw(at + 12, 0x28000000 | (i * 16) | (j * 16) << 8);
      }
  }
  // The race camera with the lens h, its view in PolyWork and the GTE.
  constexpr uint32_t cam = 0x800b6440, pw = 0x1F800000;
  const int16_t view[9] = {0, 0, 320, 240, 160, 104, h, 48, 32};
  for (uint32_t i = 0; i < 9; ++i) sh(cam + 2 * i, uint32_t(view[i]));
  run(tamain_8006b3c0, cam, 0, 0);
  const int16_t identity[9] = {4096, 0, 0, 0, 4096, 0, 0, 0, 4096};
  for (uint32_t i = 0; i < 9; ++i) sh(cam + 160 + 2 * i, uint32_t(identity[i]));
  for (uint32_t i = 0; i < 12; i += 4) sw(cam + 120 + i, 0);
  sw(0x800b6668, cam);
  run(tamain_80070428, pw, cam, 0);
  g_cpu.a3() = 0;
  run(tamain_8007049c, pw, 0, 256);
  gte_ctc2(&g_cpu, GTE_H, uint32_t(h));
  gte_ctc2(&g_cpu, GTE_OFX, 160u << 16);
  gte_ctc2(&g_cpu, GTE_OFY, 104u << 16);
  sw(pw + 772, kSkyBenchOt);
  for (uint32_t i = 0; i < 16; ++i) sw(0x8008b8bc + 4 * i, 0x8001a3ec);  // every code: the level layout
}

void BM_SkyPolygons(benchmark::State& state) {
  const bool clipped = state.range(0) != 0;
  sky_bench_setup(clipped ? 1024 : 256, clipped ? 48 : 8);
  for (auto _ : state) {
    sw(kSkyBenchOt, 0x00FFFFFF);
    sw(kSkyBenchOt + 4, kSkyBenchOt & 0x00FFFFFF);
    sw(0x800bfe7c, kSkyBenchPackets);
    run(tamain_8001a758, 0x1F800000, 0, 0);
  }
  state.SetItemsProcessed(int64_t(state.iterations()) * kSkyBenchGrid * kSkyBenchGrid);
  state.counters["packet_bytes"] = double(lw(0x800bfe7c) - kSkyBenchPackets);
  state.SetLabel(clipped ? "long lens, grid wider than the view: clipped at its edges" : "direct");
}
BENCHMARK(BM_SkyPolygons)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_RaceSceneOnStandIns(benchmark::State& state) {
  sky_bench_setup(164, 8);
  std::vector<StageSlot> slots;
  for (NativeFn* slot : {&TA_SLOT(tamain_80025098), &TA_SLOT(tamain_8002f6b4), &TA_SLOT(tamain_80021da8),
                         &TA_SLOT(tamain_8002e658)}) {
    slots.push_back({*slot, *slot});
    *slot = empty_routine;
  }
  sw(0x800b6428, kSkyBenchOt);
  sb(0x800b63f8, 0);
  for (auto _ : state) {
    sw(kSkyBenchOt, 0x00FFFFFF);
    sw(kSkyBenchOt + 4, kSkyBenchOt & 0x00FFFFFF);
    sw(0x800bfe7c, kSkyBenchPackets);
    sw(0x800bfe80, kSkyBenchPackets + 0x40000);
    run(tamain_8002b8a0, 0, 0, 0);
  }
  for (const StageSlot& s : slots) s.slot = s.saved;
  state.counters["frame_budget_ms"] = 16.7;
}
BENCHMARK(BM_RaceSceneOnStandIns)->Unit(benchmark::kMicrosecond);

// The mirror pass's horizon fill with the full mirror on: the whole sky
// dome of the grid above drawn into the mirror's entries at no cost to the
// game (registers and clock kept, events held), then the fill itself;
// argument 0 is the fill alone, as with the full mirror off.
void BM_MirrorExtraSky(benchmark::State& state) {
  sky_bench_setup(256, 8);
  std::memcpy(g_ram + 0x11000, tamain_sig, 16);  // the sky renderer called by its address
  dispatch_select();
  const int32_t mode = g_original_game;
  const uint8_t mirror = g_cfg.full_mirror;
  g_original_game = 0;
  g_cfg.full_mirror = uint8_t(state.range(0));
  constexpr uint32_t pw = 0x1F800000, kMirrorEntry = kSkyBenchOt + 8;
  sw(kDrawnBuffer, 0);
  for (auto _ : state) {
    sw(kSkyBenchOt, 0x00FFFFFF);
    for (uint32_t k = 1; k < 4; ++k) sw(kSkyBenchOt + 4 * k, (kSkyBenchOt + 4 * (k - 1)) & 0x00FFFFFF);
    sw(0x800bfe7c, kSkyBenchPackets);
    sw(pw + kPwSkyEntry, kMirrorEntry);
    g_cpu.a0() = pw;
    g_cpu.ra() = 0x8002b7fc;  // the mirror pass's call
    g_cpu.sp() = 0x801FFE00;
    tamain_8001a0e0(&g_cpu);
  }
  state.SetLabel(state.range(0) ? "full mirror: the whole sky, then the fill" : "the fill alone");
  g_cfg.full_mirror = mirror;
  g_original_game = mode;
}
BENCHMARK(BM_MirrorExtraSky)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

}  // namespace
