// A course and its sky from the disc on the real run time: a synthetic ISO
// 9660 image holds the course archive and the sky archive of the model
// (tests/game/tamain/course/gen_course.py). From a cold start the drive, the interrupt
// manager, the CD library and the file layer read the archives' directories
// and entries; the graphics library puts the images into VRAM; the course
// is parsed in the load area and its racing lines set up; the sky model is
// bound to its images. The expected words, VRAM rectangles and sky bytes
// come from the model and the files' bytes. The start section (a routine
// of the race entries) stands in, answering through the nearest-section
// query; the course and archive names come from a planted game data file.
#include "course_load_e2e_test.routines.h"
#include "game/tamain/course/course_data.h"
#include "game/tamain/course/course_image.h"
#include "game/tamain/course/racing_line.h"
#include "runtime/renderer.h"
#include "tests/game/common/sdk/gpu/gpu_kit.h"
#include "tests/game/tamain/course/course_kit.h"
#include "tests/kit/disc_fixture.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

using namespace course_test;

namespace {

constexpr uint32_t kArena = 0x80150000, kArenaSize = 0x30000;
constexpr uint32_t kGameData = 0x800c0c20, kGdCourseNames = 24, kGdLongNames = 32, kGdSettings = 68;
constexpr uint32_t kCourseKey = 0x8008e1d4;
constexpr uint32_t kNames = 0x80130000, kLongNames = 0x80130400, kSettings = 0x80130800;

// A list of names as the game data file holds them: a length byte (the
// text with its terminator), then the text.
void put_names(uint32_t at, const std::vector<std::string>& names) {
  for (const std::string& n : names) {
    sb(at, uint32_t(n.size() + 1));
    put_str(at + 1, n);
    at += uint32_t(n.size()) + 2;
  }
}

class CourseLoadE2eTest : public CdLibTest {
 protected:
  void SetUp() override {
    CdLibTest::SetUp();
    plant_gpu_library();
    gpu_print_.emplace(kPrintAt);
    use_image(fixture::iso_image({{"DATA/COURSES.ARC;1", course_archive()}, {"DATA/SKIES.ARC;1", sky_archive()}}));

    // The executable's data the course routines read (synthetic), and the
    // game data file's names and settings.
    plant_course_tables();
    put_str(kCourseLoadText, "course %d: %s, %s\n");
    put_str(kCourseKey, "COURSES");
    put_str(kSkyKey, "SKIES");
    put_names(kNames, {"NONE", "OPEN", "TWO", "OVAL"});
    put_names(kLongNames, {"None", "The Open Road", "Two", "The Oval"});
    sw(kGameData + kGdCourseNames, kNames);
    sw(kGameData + kGdLongNames, kLongNames);
    put_str(kSettings, "COURSES=/DATA/COURSES.ARC");
    put_str(kSettings + 26, "SKIES=/DATA/SKIES.ARC");
    sb(kSettings + 48, 0);
    sw(kGameData + kGdSettings, kSettings);
    sw(kLoadedCourse, 0xFFFFFFFF);
    sw(kSkyIndexCell, 0xFFFFFFFF);

    files_test::start_file_layer(kArena, kArenaSize);
    cold_start();
    identify();
    ASSERT_EQ(guest_call(tamain_800867e0, {0}).v0, 1u);  // the graphics library, the manager already running
  }
  void TearDown() override {
    gpu_print_.reset();
    CdLibTest::TearDown();
  }
  // The rectangle of VRAM as the block at `offset` of `file` holds it.
  void expect_vram(const uint8_t* file, const Upload& u) {
    const uint16_t* vram = g_renderer->vram();
    int bad = 0;
    for (uint32_t y = 0; y < u.h; ++y)
      for (uint32_t x = 0; x < u.w; ++x) {
        const uint8_t* d = file + u.offset + 2 * (y * u.w + x);
        const uint16_t want = uint16_t(d[0] | d[1] << 8);
        const uint16_t got = vram[(u.y + y) * kVramW + u.x + x];
        if (got != want && bad++ < 5) ADD_FAILURE() << "(" << u.x + x << ", " << u.y + y << "): " << got << ", want " << want;
      }
  }
  void expect_vram_clear(const Upload& u) {
    const uint16_t* vram = g_renderer->vram();
    for (uint32_t y = 0; y < u.h; ++y)
      for (uint32_t x = 0; x < u.w; ++x) EXPECT_EQ(vram[(u.y + y) * kVramW + u.x + x], 0u) << u.x + x << ", " << u.y + y;
  }
  std::optional<StandIn> gpu_print_;
  StartSection start_;
};

TEST_F(CourseLoadE2eTest, TheOvalAndItsSkyComeFromTheDiscIntoRamAndVram) {
  guest_call(tamain_80024d18, {kOvalCourse});

  // The course parsed in place, its lines set up: every word of the file
  // as the model leaves it.
  EXPECT_EQ(lw(kLoadedCourse), kOvalCourse);
  for (const Word& w : kOvalCells) EXPECT_EQ(lw(w.at), w.value) << std::hex << w.at;
  EXPECT_EQ(lw(kLineTableCell), kOvalLines);
  std::map<uint32_t, uint32_t> want;
  for (const Word& w : kOvalParsed) want[w.at] = w.value;
  for (const Word& w : kOvalLineWords) want[w.at] = w.value;
  int bad = 0;
  for (uint32_t off = 0; off + 4 <= sizeof kOvalCourseFile; off += 4) {
    const uint8_t* b = kOvalCourseFile + off;
    uint32_t v = b[0] | b[1] << 8 | b[2] << 16 | uint32_t(b[3]) << 24;
    if (auto w = want.find(kLoad + off); w != want.end()) v = w->second;
    if (lw(kLoad + off) != v && bad++ < 5) ADD_FAILURE() << std::hex << kLoad + off << ": " << lw(kLoad + off) << ", want " << v;
  }
  EXPECT_EQ(bad, 0);
  EXPECT_EQ(start_.calls(), 3u);

  // The course's images in VRAM; the depth-2 palette not.
  EXPECT_EQ(lw(kImageCountCell), std::size(kOvalImageRecords));
  for (const Upload& u : kOvalUploads) expect_vram(kOvalImageFile, u);
  for (const Upload& u : kOvalSkipped) expect_vram_clear(u);

  // The sky: its images beside the course's, its model bound to them.
  guest_call(tamain_8001c688, {kSkyNumber});
  EXPECT_EQ(lw(kSkyIndexCell), kSkyNumber);
  EXPECT_EQ(lw(kSkyModelCell), kSkyModelArea);
  for (const Upload& u : kSkyUploads) expect_vram(kSkyImageFile, u);
  for (const Upload& u : kOvalUploads) expect_vram(kOvalImageFile, u);
  EXPECT_EQ(get_bytes(kSkyModelArea, sizeof kSkySetUp), std::vector<uint8_t>(kSkySetUp, kSkySetUp + sizeof kSkySetUp));
  // The sky's load leaves the course where it was.
  for (const Word& w : kOvalLineWords) EXPECT_EQ(lw(w.at), w.value) << std::hex << w.at;

  // Asked again, both loads do nothing.
  const size_t calls = start_.calls();
  sw(kLoad + kCdSectionTable, 0x12345678);
  guest_call(tamain_80024d18, {kOvalCourse});
  guest_call(tamain_8001c688, {kSkyNumber});
  EXPECT_EQ(lw(kLoad + kCdSectionTable), 0x12345678u);
  EXPECT_EQ(start_.calls(), calls);
}

TEST_F(CourseLoadE2eTest, TheOpenCourseLoadsOverTheOvalAndAnswersItsQueries) {
  guest_call(tamain_80024d18, {kOvalCourse});
  guest_call(tamain_80024d18, {kOpenCourse});
  EXPECT_EQ(lw(kLoadedCourse), kOpenCourse);
  for (const Word& w : kOpenCells) EXPECT_EQ(lw(w.at), w.value) << std::hex << w.at;
  for (const Word& w : kOpenLineWords) EXPECT_EQ(lw(w.at), w.value) << std::hex << w.at;
  for (const Upload& u : kOpenUploads) expect_vram(kOpenImageFile, u);
  // The queries on the loaded course, as the model answers them.
  for (const LookupCase& l : kLookupCases) {
    if (l.course != kOpenCourse) continue;
    constexpr uint32_t kPos = 0x80100100;
    sh(kPos + 4, l.hint);
    sw(kPos + 8, uint32_t(l.x));
    sw(kPos + 12, uint32_t(l.y));
    sw(kPos + 16, uint32_t(l.z));
    guest_call(tamain_80025a2c, {kPos});
    EXPECT_EQ(lbu(kPos), l.kind);
    EXPECT_EQ(lhu(kPos + 4), l.section);
    EXPECT_EQ(int32_t(lw(kPos + 20)), l.height);
  }
}

}  // namespace
