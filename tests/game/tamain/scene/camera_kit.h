// Test kit of the race cameras: camera 0 on the first car, worked by the
// first control record, in a one-player race; the synthetic sine and
// bit-length tables; a course whose table of trackside cameras the tests
// write entry by entry into free RAM; and the model's vectors
// (gen_camera_vectors.py). Cars, entries, paths and keyframes are synthetic.
#pragma once

#include "game/common/cars/race_entry.h"
#include "game/common/maths/view_work.h"
#include "game/tamain/course/course_data.h"
#include "tests/game/common/maths/math_kit.h"

#include <initializer_list>
#include <string>

namespace camera_test {

#include "tests/game/tamain/scene/camera_vectors.inc"

constexpr uint32_t kCam = kCamera0, kCar = kCars, kControl = 0x800bc1f0;
constexpr uint32_t kCourse = 0x80140000;    // CourseData header
constexpr uint32_t kSections = 0x80140200;  // SectionTable: its length word is all the cameras read
constexpr uint32_t kTable = 0x80141000;     // TrackCameraTable
constexpr uint32_t kEntries = 0x80142000;   // the entries, one after the other
constexpr uint32_t kInUse = 0x800b6430, kProgress = 0x800b3950;
constexpr uint32_t kViewMatrixCell = 0x800bffb0;

inline void put_vec(uint32_t at, int32_t x, int32_t y, int32_t z) { put_s32(at, {x, y, z}); }
inline std::array<int32_t, 3> get_vec(uint32_t at) { return {s32_at(at), s32_at(at + 4), s32_at(at + 8)}; }

// How many times the log holds `text`.
inline int log_count(const std::string& text) {
  const std::string log = read_file("tarecomp.log");
  int n = 0;
  for (size_t at = log.find(text); at != std::string::npos; at = log.find(text, at + 1)) ++n;
  return n;
}

// The head of a TrackCamera: its kind, laps, section and stretch.
struct Head {
  uint16_t kind, first, last, section;
  int32_t start, end;
  uint16_t data, data2;
};

class CameraTest : public LibTest {
 protected:
  void SetUp() override {
    LibTest::SetUp();
    plant_sine();
    plant_bit_length_table();
    sw(kCam + kCamTarget, kCar);
    sw(kCam + kCamControl, kControl);
    sw(kCourseDataCell, kCourse);
    sw(kCourse + kCdTrackCameras, kTable);
    sw(kSectionTableCell, kSections);
    sw(kSections + kStLength, 1000);
    sh(kTable + kZoneCount, 0);
    sh(kTable + kZoneLapPeriod, 0);
    next_ = kEntries;
  }

  // Appends an entry of `bytes` bytes to the table; its address.
  uint32_t add_entry(const Head& h, uint32_t bytes = 64) {
    const uint32_t e = next_, n = lhu(kTable + kZoneCount);
    next_ += (bytes + 3) & ~3u;
    sw(kTable + kZoneRecords + 4 * n, e);
    sh(kTable + kZoneCount, n + 1);
    sh(e + kTcKind, h.kind);
    sh(e + kTcFirstLap, h.first);
    sh(e + kTcLastLap, h.last);
    sh(e + kTcSection, h.section);
    sw(e + kTcStart, uint32_t(h.start));
    sw(e + kTcEnd, uint32_t(h.end));
    sh(e + kTcData, h.data);
    sh(e + kTcData2, h.data2);
    return e;
  }

  // A straight path of elements (length, x, y, z) at `at`.
  static void put_line_path(uint32_t at, std::initializer_list<std::array<int32_t, 4>> elems, uint16_t kind = 0) {
    sh(at + kPathKind, kind);
    sh(at + kPathCount, uint32_t(elems.size()));
    uint32_t p = at + kPathElements;
    for (const auto& e : elems) {
      put_s32(p, {e[0], e[1], e[2], e[3]});
      p += kLineElementBytes;
    }
  }

  uint32_t next_ = kEntries;
};

}  // namespace camera_test
