#include "tests/game/tamain/course/course_kit.h"

#include "course_kit.routines.h"
#include "game/tamain/course/course_data.h"
#include "tests/game/common/maths/math_kit.h"

#include <cstring>
#include <utility>

namespace course_test {

namespace {

Bytes bytes_of(const uint8_t* p, size_t n) { return Bytes(p, p + n); }

// Two passes over the files: the first fixes the offsets for the header, the second writes the
// bytes. Both round up to 2,048 in the same way, or the entries would point at the wrong data. A
// 3,000-byte file at 4096 takes two sectors, so the next starts at 8192; an empty one takes none.
Bytes archive_of(const std::vector<Bytes>& files) {
  std::vector<files_test::ArcEntry> entries;
  uint32_t at = 4096;
  for (const Bytes& f : files) {
    // The two sizes are equal because the file is stored unpacked.
    entries.push_back({at, uint32_t(f.size()), uint32_t(f.size())});
    at += (uint32_t(f.size()) + 2047) / 2048 * 2048;
  }
  Bytes arc = files_test::archive_header(0, entries);
  // The header has to fit in 4,096 bytes, as the resize would cut a longer one.
  arc.resize(4096, 0);
  for (const Bytes& f : files) {
    arc.insert(arc.end(), f.begin(), f.end());
    arc.resize((arc.size() + 2047) / 2048 * 2048, 0);
  }
  return arc;
}

}  // namespace

void plant_course_tables() {
  plant_sine();
  plant_bit_length_table();
  plant_arc_tangent();
  for (uint32_t i = 0; i < 8; ++i) {
    // The mesh sizes are a table of bytes, the model sizes one of 32-bit words.
    sb(kMeshKindSizes + i, kMeshSizes[i]);
    sw(kModelKindSizes + 4 * i, kModelSizes[i]);
  }
  for (uint32_t i = 0; i < 14; ++i) sw(0x8008bbfc + 4 * i, kPairCases[i]);
}

// Any number but kOpenCourse gives the oval.
Bytes course_file(uint32_t c) {
  return c == kOpenCourse ? bytes_of(kOpenCourseFile, sizeof kOpenCourseFile)
                          : bytes_of(kOvalCourseFile, sizeof kOvalCourseFile);
}

Bytes image_file(uint32_t c) {
  return c == kOpenCourse ? bytes_of(kOpenImageFile, sizeof kOpenImageFile)
                          : bytes_of(kOvalImageFile, sizeof kOvalImageFile);
}

void put_course(uint32_t c) {
  Bytes f = course_file(c);
  put_bytes(kLoad, f.data(), f.size());
}

void parse_course(uint32_t c) {
  put_course(c);
  guest_call(tamain_80024b14, {kLoad});
}

Bytes course_entry(uint32_t n) {
  if (n == 2 * kOpenCourse) return image_file(kOpenCourse);
  if (n == 2 * kOpenCourse + 1) return course_file(kOpenCourse);
  if (n == 2 * kOvalCourse) return image_file(kOvalCourse);
  if (n == 2 * kOvalCourse + 1) return course_file(kOvalCourse);
  // Other indices give an empty file, which keeps its place in the directory so that later entries
  // keep their numbers.
  return {};
}

Bytes sky_entry(uint32_t n) {
  if (n == 2 * kSkyNumber) return bytes_of(kSkyImageFile, sizeof kSkyImageFile);
  if (n == 2 * kSkyNumber + 1) return bytes_of(kSkyModelFile, sizeof kSkyModelFile);
  return {};
}

Bytes course_archive() {
  std::vector<Bytes> files;
  // Eight entries are the pairs of courses 0 to 3.
  for (uint32_t n = 0; n < 8; ++n) files.push_back(course_entry(n));
  return archive_of(files);
}

Bytes sky_archive() {
  std::vector<Bytes> files;
  for (uint32_t n = 0; n < 4; ++n) files.push_back(sky_entry(n));
  return archive_of(files);
}

Disc::Disc(Bytes arc)
    : arc_(std::move(arc)),
      load_(TA_SLOT(tamain_8006ad00),
            [this](CPU* cpu) {
              put_bytes(cpu->a2(), arc_.data(), cpu->a3());
              sw(cpu->a1(), kSector);
              cpu->v0() = cpu->a2();
            }),
      entry_(TA_SLOT(tamain_8006ae3c), [this](CPU* cpu) {
        constexpr uint32_t kArcEntries = 16, kArcEntryBytes = 12;  // the archive's header, its entries
        // The entry is read from the directory in guest memory, not from arc_: word 0 is the
        // offset in the archive, the word at +8 the size. The sector is not needed, as arc_ holds
        // the whole file.
        uint32_t e = cpu->a1() + kArcEntries + kArcEntryBytes * cpu->a3();
        uint32_t dest = arg<4>(cpu), size = lw(e + 8);
        put_bytes(dest, arc_.data() + lw(e), size);
        cpu->v0() = dest;
      }) {}

StartSection::StartSection()
    : standin_(TA_SLOT(tamain_80023c14), [](CPU* cpu) {
        // The start point is found through kCourseDataCell, so a course must have been parsed
        // before this is called.
        cpu->v0() = CALL_RA(tamain_80023cb8, kCallRa, lw(kCourseDataCell) + kCdStartPoint);
      }) {}

void CourseTest::SetUp() {
  LibTest::SetUp();
  plant_course_tables();
}

int log_count(const std::string& what) {
  std::string text = read_file("tarecomp.log");
  int n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

}  // namespace course_test
