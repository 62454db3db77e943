// The racing lines over the model's open course and oval
// (tests/game/tamain/course/gen_course.py): the set-up's relocation and every point's
// distance, height and slopes, the section walk along straight segments and
// arcs, the surface probe around a point, and the physics' ramp.
#include "racing_line_test.routines.h"
#include "game/tamain/course/course_data.h"
#include "game/tamain/course/racing_line.h"
#include "tests/game/tamain/course/course_kit.h"

#include <map>

using namespace course_test;

namespace {

constexpr uint32_t kResults = 0x80100000, kClassWord = 0x80100040;

struct Course {
  uint32_t number, lines, start;
  const Word* words;
  size_t count;
  size_t changed;
  const SectionStep* steps;
  size_t step_count;
  const ProbeCase* probes;
  size_t probe_count;
};

const Course kCourses[] = {
    {kOpenCourse, kOpenLines, kOpenStartSection, kOpenLineWords, std::size(kOpenLineWords), kOpenLineWordsChanged,
     kOpenSectionSteps, std::size(kOpenSectionSteps), kOpenProbes, std::size(kOpenProbes)},
    {kOvalCourse, kOvalLines, kOvalStartSection, kOvalLineWords, std::size(kOvalLineWords), kOvalLineWordsChanged,
     kOvalSectionSteps, std::size(kOvalSectionSteps), kOvalProbes, std::size(kOvalProbes)},
};

class RacingLineTest : public CourseTest {
 protected:
  // Course c parsed and its lines set up, as the load leaves them.
  void set_up(const Course& c) {
    parse_course(c.number);
    ASSERT_EQ(lw(kLineBlockCell), c.lines);
    guest_call(tamain_80053860, {c.lines});
  }
  // The probe of (x, z) with heading and hint; the results planted first.
  uint32_t probe(int32_t x, int32_t z, uint32_t heading, uint32_t s) {
    for (uint32_t i = 0; i < 16; i += 4) sw(kResults + i, uint32_t(kUnwritten));
    return guest_call(tamain_800535e8,
                      {kResults, kResults + 4, kResults + 8, kResults + 12, uint32_t(x), uint32_t(z), heading, s})
        .v0;
  }
  void expect_probe(const ProbeCase& p) {
    SCOPED_TRACE(testing::Message() << p.x << ", " << p.z << " heading " << p.heading << " from " << p.section);
    EXPECT_EQ(probe(p.x, p.z, p.heading, p.section), p.result);
    EXPECT_EQ(int32_t(lw(kResults)), p.height);
    EXPECT_EQ(int32_t(lw(kResults + 4)), p.along);
    EXPECT_EQ(int32_t(lw(kResults + 8)), p.across);
    EXPECT_EQ(lw(kResults + 12), p.flag);
  }
  StartSection start_;
};

TEST_F(RacingLineTest, TheSetUpRelocatesTheTableAndFillsEveryPoint) {
  for (const Course& c : kCourses) {
    SCOPED_TRACE(c.number);
    parse_course(c.number);
    std::map<uint32_t, uint32_t> before;
    for (size_t i = 0; i < c.count; ++i) before[c.words[i].at] = lw(c.words[i].at);
    const size_t calls = start_.calls();
    guest_call(tamain_80053860, {c.lines});
    EXPECT_EQ(lw(kLineTableCell), c.lines);
    size_t changed = 0;
    for (size_t i = 0; i < c.count; ++i) {
      EXPECT_EQ(lw(c.words[i].at), c.words[i].value) << std::hex << c.words[i].at;
      changed += before[c.words[i].at] != c.words[i].value;
    }
    EXPECT_EQ(changed, c.changed);
    EXPECT_LT(int32_t(lw(c.lines + kLtState)), 0) << "the state negated once relocated";
    // One start section for each line present.
    size_t lines = 0;
    for (uint32_t k = 0; k < kLineSlots; ++k) lines += lw(c.lines + kLtLines + 4 * k) != 0;
    EXPECT_EQ(start_.calls() - calls, lines);
  }
}

TEST_F(RacingLineTest, LineFourRunsOnPastTheCourseLengthBeyondTheStart) {
  set_up(kCourses[1]);
  const uint32_t line = lw(kOvalLines + kLtLines + 4 * kLineCrossingStart);
  ASSERT_EQ(line, kOvalLine4);
  const int32_t n = int32_t(lw(line));
  int32_t last = -1;
  for (int32_t i = 0; i < n; ++i) {
    const int32_t d = int32_t(lw(line + kLinePoints + kLinePointBytes * uint32_t(i) + kLpDistance));
    EXPECT_GE(d, kOvalLength / 2) << i;
    EXPECT_GT(d, last) << i;
    last = d;
  }
  EXPECT_GT(last, kOvalLength);
}

TEST_F(RacingLineTest, ARepeatedSetUpGivesTheSameValuesAndDoesNotRelocateAgain) {
  for (const Course& c : kCourses) {
    SCOPED_TRACE(c.number);
    set_up(c);
    guest_call(tamain_80053860, {c.lines});
    for (size_t i = 0; i < c.count; ++i) EXPECT_EQ(lw(c.words[i].at), c.words[i].value) << std::hex << c.words[i].at;
  }
}

TEST_F(RacingLineTest, EachPointsSectionIsWalkedInStepsAlongItsSegment) {
  for (const Course& c : kCourses) {
    set_up(c);
    for (size_t i = 0; i < c.step_count; ++i) {
      const SectionStep& st = c.steps[i];
      SCOPED_TRACE(testing::Message() << c.number << " line " << st.line << " point " << st.point);
      const uint32_t points = lw(c.lines + kLtLines + 4 * st.line) + kLinePoints;
      StandIn walk(TA_SLOT(tamain_80023d9c), [](CPU* cpu) { tamain_80023d9c(cpu); });
      EXPECT_EQ(guest_call(tamain_80053110, {points, st.point, st.from}).v0, st.result);
      EXPECT_EQ(walk.calls().size(), st.steps);
    }
  }
}

TEST_F(RacingLineTest, TheSetUpsProbesAnswerAsTheModelsDo) {
  for (const Course& c : kCourses) {
    parse_course(c.number);
    for (size_t i = 0; i < c.probe_count; ++i) expect_probe(c.probes[i]);
  }
}

TEST_F(RacingLineTest, TheProbeTakesTheCentreForAMissingProbeAndFailsWhenAPairIsMissing) {
  parse_course(kOpenCourse);
  for (const ProbeCase& p : kProbeCases) expect_probe(p);
}

// The ramp at rate `rate` of the count n: its value and the class it writes.
template <typename Case>
void expect_ramp(const Case& r) {
  SCOPED_TRACE(testing::Message() << r.rate << ": " << r.n);
  sw(kStepRate, uint32_t(r.rate));
  sw(kClassWord, 0xA5A5A5A5);
  EXPECT_EQ(int32_t(guest_call(tamain_80052f28, {uint32_t(r.n), kClassWord}).v0), r.value);
  EXPECT_EQ(lw(kClassWord), r.kind);
}

TEST_F(RacingLineTest, TheRampHoldsThenFallsThroughZeroAtFiveSeconds) {
  for (const RampCase& r : kRampCases) expect_ramp(r);
  // At 60 steps a second: 1,228 at 270, 0 at 300 and below 0 after it.
  sw(kStepRate, 60);
  EXPECT_EQ(int32_t(guest_call(tamain_80052f28, {270, kClassWord}).v0), 1228);
  EXPECT_EQ(int32_t(guest_call(tamain_80052f28, {300, kClassWord}).v0), 0);
  EXPECT_LT(int32_t(guest_call(tamain_80052f28, {301, kClassWord}).v0), 0);
}

// The ramp's sums and products wrap at 32 bits as the processor's do. With
// P the rate, half = P / 2, five = 5P and the fall at five - half:
//  P = 0: half 0 and the fall at 0, so every count from 0 on divides by 0
//   (-1 for a dividend >= 0, 1 below); 1,228 x (0 - 0x7FFFFFFF) =
//   1,228 x 0x80000001 = 614 x 2^32 + 1,228 -> 1,228.
//  P = 1: half 0, the fall at 5; 1,228 x (5 - 0x7FFFFFFF) = 1,228 x 0x80000006
//   -> 7,368.
//  P = 60: 1,228 x (300 - 0x7FFFFFFF) = 1,228 x 0x8000012D -> 1,228 x 301 =
//   369,628, / 30 = 12,320.
//  P = 0x7FFFFFFF: five = 0x27FFFFFFB -> 0x7FFFFFFB, half 0x3FFFFFFF, the fall
//   at 0x3FFFFFFC, below the half: no count holds (class 2). At the fall
//   1,228 x 0x3FFFFFFF = 307 x 2^32 - 1,228 -> -1,228, / half = 0; at five -
//   2^20 1,228 x 2^20 = 1,287,651,328 -> 1; at five - 2^21 1,228 x 2^21 =
//   2,575,302,656 -> -1,719,664,640, / half = -1.
struct ExtremeRamp { int32_t rate, n; uint32_t kind; int32_t value; };
constexpr ExtremeRamp kExtremeRamps[] = {
    {0, INT32_MIN, 0, 0},       {0, INT32_MIN + 1, 0, 0},     {0, INT32_MAX, 1, -1},
    {0, -1, 0, 0},              {0, 0, 1, -1},                {0, 1, 1, 1},
    {1, INT32_MIN, 0, 0},       {1, INT32_MIN + 1, 0, 0},     {1, INT32_MAX, 1, -1},
    {1, 4, 2, 1228},            {1, 5, 1, -1},                {1, 6, 1, 1},
    {60, INT32_MIN, 0, 0},      {60, INT32_MIN + 1, 0, 0},    {60, INT32_MAX, 1, 12320},
    {60, 269, 2, 1228},         {60, 270, 1, 1228},           {60, 271, 1, 1187},
    {INT32_MAX, INT32_MIN, 0, 0}, {INT32_MAX, INT32_MIN + 1, 0, 0}, {INT32_MAX, INT32_MAX, 1, 0},
    {INT32_MAX, 0x3FFFFFFB, 0, 0}, {INT32_MAX, 0x3FFFFFFC, 1, 0}, {INT32_MAX, 0x3FFFFFFD, 1, 0},
    {INT32_MAX, 0x7FEFFFFB, 1, 1}, {INT32_MAX, 0x7FDFFFFB, 1, -1},
};

TEST_F(RacingLineTest, TheRampWrapsAtThirtyTwoBitsAtTheExtremeCounts) {
  for (const ExtremeRamp& r : kExtremeRamps) expect_ramp(r);
}

}  // namespace
