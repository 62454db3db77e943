// The trackside cameras of a replay: each course's table of cameras, each
// serving a stretch of the course over a range of laps; the choice of the
// one that covers the followed car, the car's progress through its
// stretch, the four kinds (a camera on a path with a zoom over the stretch,
// a fixed camera, one on the car, one on a path zooming by the distance to
// the car) and the two kinds of path the cameras travel.
//
// The table, the paths and the mount numbers are the course file's: every
// count is 16 bits and every read a guest read, so a bad file reads
// whatever lies in guest memory and no further. A camera or path of a kind
// no routine knows leaves the camera where it was.
#include "game/common/models/car_model.h"
#include "game/common/sdk/clib/div64.h"
#include "game/common/cars/race_entry.h"
#include "game/common/maths/view_work.h"
#include "game/tamain/car_object.h"
#include "game/tamain/course/course_data.h"
#include "runtime/guest.h"
#include "runtime/log.h"

// The physics names the cameras' fields of the car object too.
static_assert(kCarObject + kObjCourseProgress == kCarCourseDistance);
static_assert(kCarObject + kObjPlacementAngles == kCarAngles);

namespace {

// Cells.
constexpr uint32_t kCameraInUse = 0x800b6430;  // the TrackCamera chosen last
constexpr uint32_t kProgress = 0x800b3950;     // int32 the car's progress through its stretch, 4.12

constexpr int32_t kAimHeight = 0xcccc;  // the cameras aim about 0.8 m above the car's origin

int32_t course_length() { return int32_t(lw(lw(kSectionTableCell) + kStLength)); }

// A kind no routine knows is said once per camera (or per position a path
// writes) and entry, not in every frame it lasts.
void note_unknown(uint32_t who, uint32_t what, const char* which, uint32_t kind) {
  static struct {
    uint32_t who, what;
  } said[4];
  static uint32_t next;
  auto* slot = &said[next];
  bool known = false;
  for (auto& s : said)
    if (s.who == who) slot = &s, known = true;
  if (known && slot->what == what) return;
  if (!known) next = (next + 1) % 4;
  *slot = {who, what};
  rt_log(0, "camera %08x: %s %08x of kind %u, not moved", who, which, what, kind);
}

// The element's length, summed over the path in 32 bits.
int32_t path_total(CPU* cpu, uint32_t path, uint32_t count, uint32_t bytes, uint32_t resume) {
  uint32_t total = 0;
  for (uint32_t i = 0; i < count; ++i) {
    total += lw(path + kPathElements + bytes * i + kElemLength);
    loop_edge(cpu, 5, resume);
  }
  return int32_t(total);
}

void copy3(uint32_t to, uint32_t from) {
  for (uint32_t i = 0; i < 12; i += 4) sw(to + i, lw(from + i));
}

// The camera's distance to travel along a path of total length `total`.
int32_t path_distance(int32_t total) { return int32_t(uint64_t(int64_t(total) * int32_t(lw(kProgress))) >> 12); }

// The fraction d / length of a segment, 4.12, limited to it; 0 for a
// segment of no length.
int32_t segment_fraction(CPU* cpu, int32_t d, int32_t length) {
  int32_t t = length != 0 ? divide64(cpu, int64_t(d) * 4096, length) : 0;
  return t < 0 ? 0 : t > 4096 ? 4096 : t;
}

// The position the camera of a path entry takes, the section it lies in,
// and its orientation towards the car; the direction goes to `dir`.
void ride_path(CPU* cpu, uint32_t cam, uint32_t entry, uint32_t path, uint32_t dir) {
  CALL_RA(tamain_8001d308, kCallRa, cam + kCamPos, path);
  sh(cam + kCamSection, CALL_RA(tamain_80023d9c, kCallRa, lhu(entry + kTcSection), cam + kCamPos));
  const uint32_t car = lw(cam + kCamTarget);
  for (uint32_t i = 0; i < 12; i += 4) {
    uint32_t aim = lw(car + kCarPlacement + i) + (i == 4 ? uint32_t(kAimHeight) : 0);
    sw(dir + i, aim - lw(cam + kCamPos + i));
  }
  CALL_RA(tamain_8001c870, kCallRa, cam + kCamOrient, dir);
}

}  // namespace

// camera a0 in view mode 1: the entry that covers its car's lap and
// distance, the car's progress through its stretch, then the entry's kind;
// no entry, the on-car cameras
void tamain_8001cb64(CPU* cpu) {
  charge(cpu, 40);
  GuestFrame<{.size = 32, .ra_at = 28, .s_at = 16, .s_count = 3}> f(cpu);
  const uint32_t cam = cpu->a0();
  const uint32_t car = lw(cam + kCamTarget);
  // The car taken before the replay's choice: this frame's stretch is the old car's.
  CALL_RA(tamain_8001c7f4, kCallRa, cam, lhu(lw(cam + kCamControl) + kControlButtons));
  const uint32_t entry = CALL_RA(tamain_8002442c, kCallRa, lh(car + kCarLap), lw(car + kCarCourseDistance));
  if (entry == 0) {
    CALL_RA(tamain_8001deb4, kCallRa, cam);
    f.leave();
    return;
  }
  int32_t d = int32_t(lw(car + kCarCourseDistance));
  const int32_t start = int32_t(lw(entry + kTcStart));
  int32_t end = int32_t(lw(entry + kTcEnd));
  const int32_t length = course_length();
  if (end < start) end = int32_t(uint32_t(end) + uint32_t(length));
  if (d < start) d = int32_t(uint32_t(d) + uint32_t(length));
  const int32_t span = int32_t(uint32_t(end) - uint32_t(start));
  const int64_t run = int64_t(int32_t(uint32_t(d) - uint32_t(start))) * 4096;
  sw(kProgress, span == 0 ? 0 : uint32_t(divide64(cpu, run, span)));
  sw(kCameraInUse, entry);
  const uint32_t kind = lhu(entry + kTcKind);
  switch (kind) {
    case 0:
      CALL_RA(tamain_8001d360, kCallRa, cam);
      break;
    case 1:
      CALL_RA(tamain_8001d438, kCallRa, cam);
      break;
    case 2:
      CALL_RA(tamain_8001d4ac, kCallRa, cam);
      break;
    case 3:
      CALL_RA(tamain_8001d4dc, kCallRa, cam);
      break;
    default:
      note_unknown(cam, entry, "trackside camera", kind);
      break;
  }
  f.leave();
}

// the position a1 on the straight-segment path a0 at the camera's progress:
// the segment that holds the distance travelled, and the point along it
void tamain_8001cd38(CPU* cpu) {
  charge(cpu, 24);
  GuestFrame<{.size = 32, .ra_at = 24, .s_at = 16, .s_count = 2}> f(cpu);
  const uint32_t path = cpu->a0(), pos = cpu->a1();
  const uint32_t n = lhu(path + kPathCount);
  const int32_t total = path_total(cpu, path, n, kLineElementBytes, 0x8001cd38);
  auto element = [&](uint32_t i) { return path + kPathElements + kLineElementBytes * i; };
  auto point = [&](uint32_t i) { return element(i) + kElemPoint; };
  if (total == 0 || n < 2) {
    copy3(pos, point(0));
    f.leave();
    return;
  }
  int32_t d = path_distance(total);
  for (uint32_t i = 0; i + 1 < n; ++i) {
    const int32_t length = int32_t(lw(element(i + 1) + kElemLength));
    if (d < length) {
      CALL_RA(tamain_8006b088, kCallRa, pos, point(i), point(i + 1), uint32_t(segment_fraction(cpu, d, length)));
      f.leave();
      return;
    }
    d = int32_t(uint32_t(d) - uint32_t(length));
    loop_edge(cpu, 8, 0x8001cd38);
  }
  copy3(pos, point(n - 1));
  f.leave();
}

// the position a1 on the cubic path a0 at the camera's progress: the
// element that holds the distance travelled, its cubic per axis at the
// fraction, scaled and added to the element's point
void tamain_8001ce98(CPU* cpu) {
  charge(cpu, 30);
  const uint32_t path = cpu->a0(), pos = cpu->a1();
  const uint32_t n = lhu(path + kPathCount);
  const int32_t total = path_total(cpu, path, n, kCubicElementBytes, 0x8001ce98);
  auto element = [&](uint32_t i) { return path + kPathElements + kCubicElementBytes * i; };
  if (total == 0 || n < 2) {
    copy3(pos, element(0) + kElemPoint);
    return;
  }
  GuestFrame<{.size = 40, .ra_at = 32, .s_at = 16, .s_count = 4}> f(cpu);
  int32_t d = path_distance(total);
  uint32_t i = 0;
  for (; i + 1 < n; ++i) {
    const int32_t length = int32_t(lw(element(i) + kElemLength));
    if (d < length) break;
    d = int32_t(uint32_t(d) - uint32_t(length));
    loop_edge(cpu, 8, 0x8001ce98);
  }
  const uint32_t e = element(i);
  const int64_t u = int64_t(segment_fraction(cpu, d, int32_t(lw(e + kElemLength)))) * 4096;  // 1 << 24 the element
  const int64_t u2 = int32_t(uint32_t(uint64_t(u * u) >> 24));
  const int64_t u3 = int32_t(uint32_t(uint64_t(u * u2) >> 24));
  const uint64_t w = lw(e + kCubicScale);
  for (uint32_t axis = 0; axis < 3; ++axis) {
    const uint32_t c = e + kCubicCoefficients + kCubicAxisBytes * axis;
    const int64_t s = ((int64_t(int32_t(lw(c))) * u3) >> 24) + ((int64_t(int32_t(lw(c + 4))) * u2) >> 24) +
                      ((int64_t(int32_t(lw(c + 8))) * u) >> 24);
    sw(pos + 4 * axis, lw(e + kElemPoint + 4 * axis) + uint32_t((uint64_t(s) * w) >> 24));
  }
  f.leave();
}

// the position a0 on the camera path a1 by its kind, straight or cubic;
// a path of another kind leaves the position as it was
void tamain_8001d308(CPU* cpu) {
  charge(cpu, 10);
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  const uint32_t pos = cpu->a0(), path = cpu->a1();
  const uint32_t kind = lhu(path + kPathKind);
  if (kind == 0)
    CALL_RA(tamain_8001cd38, kCallRa, path, pos);
  else if (kind == 1)
    CALL_RA(tamain_8001ce98, kCallRa, path, pos);
  else
    note_unknown(pos, path, "camera path", kind);
  f.leave();
}

// kind 0, camera a0: along the entry's path, looking at the car, the zoom
// moving from the first projection distance to the last over the stretch
void tamain_8001d360(CPU* cpu) {
  charge(cpu, 30);
  GuestFrame<{.size = 40, .ra_at = 32, .s_at = 28, .s_count = 1}> f(cpu);
  const uint32_t cam = cpu->a0(), entry = lw(kCameraInUse);
  ride_path(cpu, cam, entry, entry + kTcPath0, f.sp() + 16);
  const uint32_t a = lhu(entry + kTcData), b = lhu(entry + kTcData2);
  CALL_RA(tamain_8001df30, kCallRa, cam, a + sra((b - a) * lw(kProgress), 12));
  f.leave();
}

// kind 1, camera a0: fixed at the entry's position and angles, its own zoom
void tamain_8001d438(CPU* cpu) {
  charge(cpu, 24);
  GuestFrame<{.size = 24, .ra_at = 20, .s_at = 16, .s_count = 1}> f(cpu);
  const uint32_t cam = cpu->a0(), entry = lw(kCameraInUse);
  CALL_RA(tamain_8001df30, kCallRa, cam, lhu(entry + kTcData));
  copy3(cam + kCamPos, entry + kTcPosition);
  CALL_RA(tamain_8006b114, kCallRa, cam + kCamOrient, lh(entry + kTcYaw), lh(entry + kTcPitch), lh(entry + kTcRoll));
  sh(cam + kCamSection, CALL_RA(tamain_80023d9c, kCallRa, lhu(entry + kTcSection), cam + kCamPos));
  f.leave();
}

// kind 2, camera a0: on the car at the entry's mount, with its zoom
void tamain_8001d4ac(CPU* cpu) {
  charge(cpu, 8);
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  const uint32_t entry = lw(kCameraInUse);
  CALL_RA(tamain_8001db0c, kCallRa, cpu->a0(), lhu(entry + kTcData), lhu(entry + kTcData2));
  f.leave();
}

// kind 3, camera a0: along the entry's path, looking at the car, zoomed in
// by the car's distance through its model's scale and divisor, within the
// entry's largest and smallest projection distances
void tamain_8001d4dc(CPU* cpu) {
  charge(cpu, 40);
  GuestFrame<{.size = 40, .ra_at = 32, .s_at = 28, .s_count = 1}> f(cpu);
  const uint32_t cam = cpu->a0(), entry = lw(kCameraInUse), dir = f.sp() + 16;
  ride_path(cpu, cam, entry, entry + kTcPath3, dir);
  const uint32_t distance = CALL_RA(tamain_8001ccd4, kCallRa, dir);
  uint32_t p = (distance * 41) << 8;
  const uint32_t part = lw(lw(lw(cam + kCamTarget) + kCarModel) + kModelFirstLevel + kModelLevelPart);
  const int32_t shift = int16_t(lhu(part + kPartScale));
  p = shift >= 16 ? sra(p, uint32_t(shift - 16)) : sll(p, uint32_t(16 - shift));
  // The car data holds a divisor; a zero one gives the divider's -1 or 1.
  const uint32_t q = quot_s(p, lh(part + kPartZoomDivisor));
  int32_t h = int32_t(sra(lhu(entry + kTcZoom) * q, 12));
  const int32_t largest = int32_t(lhu(entry + kTcData)), smallest = int32_t(lhu(entry + kTcData2));
  if (largest < h)
    h = largest;
  else if (h < smallest)
    h = smallest;
  CALL_RA(tamain_8001df30, kCallRa, cam, uint32_t(h));
  f.leave();
}

// v0 = the first trackside camera of the course's table that serves lap a0
// at course distance a1, or 0; a lap beyond the table's period counts as
// its lap within the period, and a stretch across the line is served from
// its start on its first lap and up to its end on the laps after
void tamain_8002442c(CPU* cpu) {
  charge(cpu, 20);
  const uint32_t table = lw(lw(kCourseDataCell) + kCdTrackCameras);
  const uint32_t n = lhu(table + kZoneCount), period = lhu(table + kZoneLapPeriod);
  int32_t lap = int16_t(cpu->a0());
  const int32_t length = course_length();
  if (period != 0 && lap > int32_t(period)) lap = int32_t(rem_s(uint32_t(lap - 1), period)) + 1;
  for (uint32_t i = 0; i < n; ++i) {
    const uint32_t entry = lw(table + kZoneRecords + 4 * i);
    const int32_t first = int32_t(lhu(entry + kTcFirstLap)), last = int32_t(lhu(entry + kTcLastLap));
    if (first <= lap && lap <= last) {
      const int32_t start = int32_t(lw(entry + kTcStart));
      int32_t end = int32_t(lw(entry + kTcEnd));
      if (end < start) end = int32_t(uint32_t(end) + uint32_t(length));
      int32_t d = int32_t(cpu->a1());
      if (first < lap) d = int32_t(uint32_t(d) + uint32_t(length));
      if (start <= d && d < end) {
        ret(cpu, entry);
        return;
      }
    }
    loop_edge(cpu, 16, 0x8002442c);
  }
  ret(cpu, 0);
}
