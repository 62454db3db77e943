// Test kit of the race course: the tables of the executable's data the
// course routines read (synthetic: those of the model in
// tests/game/tamain/course/gen_course.py), the model's course, image and sky files, their
// archives, the course put in the load area and parsed, and a stand-in for
// the start section (a routine of the race entries) that answers as it
// will, through the nearest-section query on the start point.
#pragma once

#include "tests/game/common/engine/files_kit.h"
#include "tests/game/common/lib_kit.h"

#include <cstdint>
#include <string>
#include <vector>

namespace course_test {
#include "tests/game/tamain/course/course_vectors.inc"

using files_test::Bytes;

constexpr uint32_t kLoad = 0x800d700c;

// The sine, arc-tangent and bit-length tables, the primitive size tables and
// the surface height's case table, at tamain's addresses.
void plant_course_tables();

// Course c's files (kOpenCourse or kOvalCourse).
Bytes course_file(uint32_t c);
Bytes image_file(uint32_t c);
// The course file of course c in the load area, not parsed.
void put_course(uint32_t c);
// ... and parsed there.
void parse_course(uint32_t c);

// The archives as the disc holds them: the course archive with both
// courses' pairs (entries 2c, 2c + 1), the sky archive with the sky's. The
// files lie on whole sectors from 4,096, unpacked.
Bytes course_archive();
Bytes sky_archive();

// Every course, image and sky entry the model's files give, in the way the
// disc's directory would: archive index n's file.
Bytes course_entry(uint32_t n);
Bytes sky_entry(uint32_t n);

// The disc's part for a load: the archive's directory and entries as the
// two loaders give them, from the archive's bytes (the file's start sector
// kSector).
constexpr uint32_t kSector = 321;
class Disc {
 public:
  explicit Disc(Bytes arc);
  const StandIn& load() const { return load_; }
  const StandIn& entry() const { return entry_; }
  Bytes arc_;

 private:
  StandIn load_, entry_;
};

// The start section's stand-in for its life.
class StartSection {
 public:
  StartSection();
  size_t calls() const { return standin_.calls().size(); }

 private:
  StandIn standin_;
};

// The fixture of the course tests: tamain resident, the tables planted.
class CourseTest : public LibTest {
 protected:
  void SetUp() override;
};

// Counts of `what` in this test's log.
int log_count(const std::string& what);

}  // namespace course_test
