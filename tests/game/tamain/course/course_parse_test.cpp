// The course load and its parser over the model's open course and oval
// (tests/game/tamain/course/gen_course.py): every address the parser writes, the blocks'
// ends, the fog table from the course's game-data record, the load's order
// over its two archive entries and its racing lines, the load of a loaded
// course doing nothing, and corrupt courses stopping the program before
// they write past their file.
#include "course_parse_test.routines.h"
#include "game/tamain/course/course_data.h"
#include "game/tamain/course/course_image.h"
#include "game/tamain/course/racing_line.h"
#include "tests/game/tamain/course/course_kit.h"

#include <unistd.h>

#include <cstdio>
#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>

using namespace course_test;

namespace {

constexpr uint32_t kGameDataFile = 0x800c0c20, kGdCourseRecords = 28;
constexpr uint32_t kRecords = 0x80120000;
constexpr uint32_t kArcName = 0x80121000, kName = 0x80121040, kLongName = 0x80121080;
constexpr uint32_t kGuard = 0xA5A5A5A5;

class CourseParseTest : public CourseTest {};

struct Parsed {
  uint32_t course;
  const Word* words;
  size_t count;
  const Word* cells;
  size_t cell_count;
};

const Parsed kParsed[] = {
    {kOpenCourse, kOpenParsed, std::size(kOpenParsed), kOpenCells, std::size(kOpenCells)},
    {kOvalCourse, kOvalParsed, std::size(kOvalParsed), kOvalCells, std::size(kOvalCells)},
};

// Words of the file at the load area that differ from `want`: the file's
// own words, or the parser's where it writes.
int parsed_mismatches(const Parsed& p, const Word* lines = nullptr, size_t line_count = 0) {
  Bytes file = course_file(p.course);
  std::map<uint32_t, uint32_t> written;
  for (size_t i = 0; i < p.count; ++i) written[p.words[i].at] = p.words[i].value;
  for (size_t i = 0; i < line_count; ++i) written[lines[i].at] = lines[i].value;
  int bad = 0;
  for (uint32_t off = 0; off + 4 <= file.size(); off += 4) {
    uint32_t at = kLoad + off;
    uint32_t want = file[off] | file[off + 1] << 8 | file[off + 2] << 16 | uint32_t(file[off + 3]) << 24;
    if (auto w = written.find(at); w != written.end()) want = w->second;
    if (lw(at) != want && bad++ < 5) ADD_FAILURE() << std::hex << at << ": " << lw(at) << ", want " << want;
  }
  return bad;
}

TEST_F(CourseParseTest, TheParserWritesEveryAddressTheModelDoesAndNothingElse) {
  for (const Parsed& p : kParsed) {
    SCOPED_TRACE(p.course);
    ASSERT_EQ(course_file(p.course).size() % 4, 0u);
    parse_course(p.course);
    EXPECT_EQ(parsed_mismatches(p), 0);
    for (size_t i = 0; i < p.cell_count; ++i) EXPECT_EQ(lw(p.cells[i].at), p.cells[i].value) << std::hex << p.cells[i].at;
  }
}

TEST_F(CourseParseTest, OpenEndsHaveNoNeighbourRecords) {
  parse_course(kOpenCourse);
  EXPECT_EQ(lw(kOpenSections[0] + kSecPrev), 0u);
  EXPECT_EQ(lw(kOpenSections[0] + kSecNext), kOpenSections[1]);
  EXPECT_EQ(lw(kOpenSections[1] + kSecPrev), kOpenSections[0]);
  EXPECT_EQ(lw(kOpenSections[2] + kSecNext), 0u);
}

TEST_F(CourseParseTest, VisibleListsOfOddLengthTakeTwoPlusTwoNBytesAndOfEvenLengthFourMore) {
  parse_course(kOvalCourse);
  for (uint32_t i = 0; i + 1 < std::size(kOvalSections); ++i) {
    uint32_t n = lhu(kOvalVisible[i]);
    EXPECT_EQ(kOvalSections[i + 1] - kOvalVisible[i], n % 2 ? 2 + 2 * n : 4 + 2 * n) << i;
  }
}

TEST_F(CourseParseTest, ALevelOfDetailEntryWithoutAModelKeepsMinusOneAndIsSquared) {
  parse_course(kOvalCourse);
  const uint32_t entry = kOvalLodTables[0] + kLodTableEntries + kLodEntryBytes;  // (0x900000, -1)
  EXPECT_EQ(lw(entry), 576u * 576u);  // 0x900000 >> 14 = 576
  EXPECT_EQ(lw(entry + kLodEntryModel), kNoModel);
}

TEST_F(CourseParseTest, ACameraZoneOfKindFourTakesNoBytes) {
  parse_course(kOvalCourse);
  const uint32_t zones = lw(kLoad + kCdZoneBlock);
  ASSERT_EQ(lhu(zones), 5u);
  EXPECT_EQ(lhu(kOvalZones[4]), 4u);  // the racing-line table's state word
  EXPECT_EQ(lw(zones + kZoneRecords + 16), kOvalLines);
  EXPECT_EQ(lw(kLineBlockCell), kOvalLines);
}

TEST_F(CourseParseTest, TheEndOfListStepsCountTheirEntries) {
  const uint32_t at = 0x80100000;
  struct Case {
    NativeFn fn;
    bool halfword;
    uint32_t count, end;
  };
  const Case cases[] = {
      {tamain_800245f8, false, 0, 4},  {tamain_800245f8, false, 3, 28},  // 8-byte entries
      {tamain_8002f87c, false, 0, 4},  {tamain_8002f87c, false, 2, 36},  // 16-byte entries
      {tamain_800246b8, true, 0, 4},   {tamain_800246b8, true, 1, 4},    // 16-bit entries, padded
      {tamain_800246b8, true, 2, 8},   {tamain_800246b8, true, 3, 8},
  };
  for (const Case& c : cases) {
    sw(at, 0xFFFF0000u);
    if (c.halfword)
      sh(at, c.count);
    else
      sw(at, c.count);
    EXPECT_EQ(guest_call(c.fn, {at}).v0, at + c.end) << c.count;
  }
  // A point list: 16-byte items (kind 0), 56-byte items (kind 1), no end for another kind.
  const uint32_t lists[][3] = {{0, 3, 4 + 48}, {1, 2, 4 + 112}, {0, 0, 4}};
  for (const auto& l : lists) {
    sh(at, l[0]);
    sh(at + 2, l[1]);
    EXPECT_EQ(guest_call(tamain_800249cc, {at}).v0, at + l[2]);
  }
  sh(at, 2);
  EXPECT_EQ(guest_call(tamain_800249cc, {at}).v0, 0u);
}

TEST_F(CourseParseTest, TheFogTableRisesFromItsStartToItsScaleWithTheRampOn) {
  sw(kGameDataFile + kGdCourseRecords, kRecords);
  for (const FogCase& c : kFogCases) {
    SCOPED_TRACE(::testing::Message() << int(c.record[0]) << " " << int(c.record[1]) << " " << int(c.record[2]));
    put_bytes(kRecords + 16 * 5, c.record, 4);
    for (uint32_t i = 0; i < kFogEntries; ++i) sh(kFogTable + 2 * i, 0x7777);
    guest_call(tamain_80024bac, {5});
    int bad = 0;
    for (uint32_t i = 0; i < kFogEntries; ++i) {
      int16_t want = i < c.written ? c.head[i] : c.tail;
      if (int16_t(lhu(kFogTable + 2 * i)) != want && bad++ < 3) ADD_FAILURE() << "entry " << i;
    }
    EXPECT_EQ(bad, 0);
  }
}

// The load's neighbours: the names and the debug print, the GPU's upload
// and sync.
class CourseLoadTest : public CourseTest {
 protected:
  void SetUp() override {
    CourseTest::SetUp();
    put_str(kArcName, "\\COURSES.ARC;1");
    put_str(kName, "OVAL");
    put_str(kLongName, "The Oval");
    sw(kLoadedCourse, 0xFFFFFFFF);
  }
  StandIn name_{TA_SLOT(tamain_8006ea70), kName}, long_name_{TA_SLOT(tamain_8006ea9c), kLongName};
  StandIn print_{TA_SLOT(tamain_8008b840)}, arc_{TA_SLOT(tamain_8006eac8), kArcName};
  StandIn upload_{TA_SLOT(tamain_80086e08)}, sync_{TA_SLOT(tamain_80086b5c)};
  StartSection start_;
};

TEST_F(CourseLoadTest, TheLoadReadsTheImagesThenTheDataOverThemParsesItAndSetsUpItsLines) {
  Disc disc(course_archive());
  sh(kCarLoadMark, 0x1234);
  uint32_t records = 0, count = 0xFFFF;
  StandIn images(TA_SLOT(tamain_800310e8), [&](CPU* cpu) {
    records = lw(kImageRecordsCell), count = lw(kImageCountCell);
    EXPECT_EQ(cpu->a0(), kLoad);
    EXPECT_EQ(Bytes(get_bytes(kLoad, sizeof kOvalImageFile)), image_file(kOvalCourse));
  });
  guest_call(tamain_80024d18, {kOvalCourse});

  EXPECT_EQ(lw(kLoadedCourse), kOvalCourse);
  EXPECT_EQ(lhu(kCarLoadMark), 0u);
  ASSERT_EQ(print_.calls().size(), 1u);
  EXPECT_EQ(print_.calls()[0][0], kCourseLoadText);
  EXPECT_EQ(print_.calls()[0][1], kOvalCourse);
  EXPECT_EQ(print_.calls()[0][2], kName);
  EXPECT_EQ(print_.calls()[0][3], kLongName);
  ASSERT_EQ(disc.load().calls().size(), 1u);
  EXPECT_EQ(disc.load().calls()[0][0], kArcName);
  EXPECT_EQ(disc.load().calls()[0][2], kArchiveDirectory);
  EXPECT_EQ(disc.load().calls()[0][3], kArchiveDirectoryBytes);

  // Its own directory: the header, then the data entry 2c + 1, then the
  // images entry 2c; images first, to the load area, then the data.
  ASSERT_EQ(disc.entry().calls().size(), 2u);
  const uint32_t dir = disc.entry().calls()[0][1];
  EXPECT_EQ(get_bytes(dir, 16), Bytes(disc.arc_.begin(), disc.arc_.begin() + 16));
  EXPECT_EQ(get_bytes(dir + 16, 12), Bytes(disc.arc_.begin() + 16 + 12 * 7, disc.arc_.begin() + 16 + 12 * 8));
  EXPECT_EQ(get_bytes(dir + 28, 12), Bytes(disc.arc_.begin() + 16 + 12 * 6, disc.arc_.begin() + 16 + 12 * 7));
  for (int i = 0; i < 2; ++i) {
    const auto& c = disc.entry().calls()[size_t(i)];
    EXPECT_EQ(c[0], kArcName);
    EXPECT_EQ(c[2], kSector);
    EXPECT_EQ(c[3], uint32_t(1 - i));
    EXPECT_EQ(c[4], kLoad);
    EXPECT_EQ(c[5], 0u);
  }
  // The image records 24 bytes above the stack reserved for them.
  EXPECT_EQ(count, 0u);
  EXPECT_EQ(records, disc.entry().calls()[1].sp + kImageRecordBytes);
  EXPECT_EQ(lw(kImageRecordsCell), records);

  // Parsed, with its lines set up from the block after the camera zones.
  EXPECT_EQ(parsed_mismatches(kParsed[1], kOvalLineWords, std::size(kOvalLineWords)), 0);
  for (const Word& w : kOvalCells) EXPECT_EQ(lw(w.at), w.value);
  EXPECT_EQ(lw(kLineTableCell), kOvalLines);
  EXPECT_EQ(start_.calls(), 3u);  // once for each of its three lines
}

TEST_F(CourseLoadTest, LoadingTheLoadedCourseAgainDoesNothing) {
  {
    Disc disc(course_archive());
    guest_call(tamain_80024d18, {kOpenCourse});
    ASSERT_EQ(disc.entry().calls().size(), 2u);
  }
  Disc disc(course_archive());
  StandIn lines(TA_SLOT(tamain_80053860));
  size_t prints = print_.calls().size();
  const Bytes before = get_bytes(kLoad, sizeof kOpenCourseFile);
  guest_call(tamain_80024d18, {kOpenCourse});
  EXPECT_EQ(disc.load().calls().size(), 0u);
  EXPECT_EQ(disc.entry().calls().size(), 0u);
  EXPECT_EQ(print_.calls().size(), prints);
  EXPECT_EQ(lines.calls().size(), 0u);
  EXPECT_EQ(get_bytes(kLoad, sizeof kOpenCourseFile), before);
}

// A corrupt course file stops the program naming the course, before the
// parser writes past the file: the guard bytes after it, in the stopped
// child's memory dump, are as planted.
class CorruptCourseTest : public CourseLoadTest {
 protected:
  void SetUp() override {
    CourseLoadTest::SetUp();
    // Named by the test, since the death test's child runs this set-up
    // again; inside the program's own test folder (the child inherits it),
    // so that two test programs running at once keep apart.
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    dir_ = (std::filesystem::current_path() / (std::string("course_corrupt_") + info->name())).string();
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override {
    std::filesystem::remove_all(dir_);
    CourseLoadTest::TearDown();
  }
  // Runs the load of course c from `arc` in a child that must stop with
  // `message`; the guard covers `bytes` from `from`.
  void expect_stop(Bytes arc, uint32_t c, uint32_t from, const char* message) {
    for (uint32_t i = 0; i < 64; i += 4) sw(from + i, kGuard);
    std::string dir = dir_;
    std::filesystem::remove(dir + "/ram_dump.bin");
    EXPECT_EXIT(
        {
          if (chdir(dir.c_str()) != 0) std::exit(3);
          Disc disc(arc);
          guest_call(tamain_80024d18, {c});
          std::exit(0);
        },
        ::testing::ExitedWithCode(1), message);
    std::string dump = read_file(dir_ + "/ram_dump.bin");
    ASSERT_EQ(dump.size(), 2u * 1024 * 1024);
    for (uint32_t i = 0; i < 64; ++i)
      EXPECT_EQ(uint8_t(dump[(from & 0x1fffff) + i]), 0xA5) << "guard byte " << i;
  }
  // The archive with course c's data entry patched: `patch` on the file's bytes.
  static Bytes with_data(uint32_t c, const std::function<void(Bytes&)>& patch) {
    Bytes arc = course_archive();
    uint32_t e = 16 + 12 * (2 * c + 1);
    uint32_t at = arc[e] | arc[e + 1] << 8 | arc[e + 2] << 16 | uint32_t(arc[e + 3]) << 24;
    Bytes file = course_file(c);
    patch(file);
    std::copy(file.begin(), file.end(), arc.begin() + at);
    return arc;
  }
  std::string dir_;
};

TEST_F(CorruptCourseTest, AFileShorterThanItsCountsSayStops) {
  Bytes arc = course_archive();
  const uint32_t e = 16 + 12 * (2 * kOvalCourse + 1) + 8, size = sizeof kOvalCourseFile / 2;
  files_test::put32(arc, e, size);
  expect_stop(arc, kOvalCourse, kLoad + size, "course 3: .* runs past the end of its file");
}

TEST_F(CorruptCourseTest, AGridEntryOutsideItsMeshStops) {
  Bytes arc = with_data(kOpenCourse, [](Bytes& f) {
    files_test::put32(f, kOpenGrids[0] + 104 - kLoad, 1u << 16 | 99);  // quadrilateral 99 of a handful
  });
  expect_stop(arc, kOpenCourse, kLoad + sizeof kOpenCourseFile, "course 1: a surface grid entry lies outside its mesh");
}

TEST_F(CorruptCourseTest, APointListOfAnUnknownKindStops) {
  Bytes arc = with_data(kOvalCourse, [](Bytes& f) { files_test::put16(f, kOvalPointLists[1] - kLoad, 2); });
  expect_stop(arc, kOvalCourse, kLoad + sizeof kOvalCourseFile, "course 3: a camera zone's point list is of no known kind");
}

TEST_F(CorruptCourseTest, AnImageCountBeyondItsFileStops) {
  Bytes arc = course_archive();
  const uint32_t e = 16 + 12 * (2 * kOvalCourse);
  const uint32_t at = arc[e] | arc[e + 1] << 8 | arc[e + 2] << 16 | uint32_t(arc[e + 3]) << 24;
  files_test::put32(arc, at, 0x100000);
  expect_stop(arc, kOvalCourse, kLoad + sizeof kOvalImageFile, "course 3: its image file names 1048576 images");
}

TEST_F(CourseLoadTest, ANeighbourBeyondTheSectionsCountsAsNoneWithALogLine) {
  Bytes arc = course_archive();
  const uint32_t e = 16 + 12 * (2 * kOpenCourse + 1);
  const uint32_t at = arc[e] | arc[e + 1] << 8 | arc[e + 2] << 16 | uint32_t(arc[e + 3]) << 24;
  files_test::put16(arc, at + kOpenSections[1] - kLoad + kSecNextIndex, 3);  // of sections 0 to 2
  Disc disc(arc);
  guest_call(tamain_80024d18, {kOpenCourse});
  EXPECT_EQ(lw(kOpenSections[1] + kSecNext), 0u);
  EXPECT_EQ(lw(kOpenSections[0] + kSecNext), kOpenSections[1]);
  EXPECT_EQ(log_count("names neighbour 3 of 3 sections"), 1);
}

}  // namespace
