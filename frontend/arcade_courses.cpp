// The extra arcade courses. taos's course menu gets four entries behind its
// eight, built in extension RAM after every run of the menu's set-up, with
// badges made in VRAM from the game's own; picking one hands the game the
// row's course stem. In tamain an extra course races in one of the game's
// arcade record slots: its own record is swapped in when the slot is first
// asked for, and the slot's owner is put back around every store of the
// hand-over record to sound RAM, so what the game saves never holds the
// borrowed records. The records live in a file per course in the save folder.
#include "frontend/arcade_courses.h"
#include "game/hooks/arcade.h"
#include "game/hooks/courses.h"
#include "game/hooks/front_menus.h"

#include "frontend/course_map.h"
#include "frontend/custom_race.h"
#include "game/taos/course_choice.h"
#include "game/tamain/race_cells.h"
#include "game/tamain/tamain_data.h"
#include "frontend/exec_state.h"
#include "runtime/file_replace.h"
#include "runtime/guest.h"
#include "runtime/guest_text.h"
#include "runtime/log.h"
#include "runtime/renderer.h"
#include "runtime/utf8_file.h"
#include "settings/config.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <utility>
#include <vector>

std::string g_race_course_name;

namespace {

// One extra course.
struct Extra {
  const char* stem;          // the course's file stem
  const char* title;         // long name in the menu and, where the game has none, the race
  const char* length;        // length text of the menu
  int32_t list2_entry;       // the game's second list's entry whose texts and map it borrows
  uint32_t preview;          // preview clip; 255 none
  int32_t picture;           // course picture; -1 none
  int32_t slot;              // arcade record slot it races in
  const char* record_file;   // its record file in the save folder
  bool game_data;            // the game's data has its arcade long name and race map
  const char* path;          // course outline of the drawn menu map; null none
  int32_t map_art;           // art slot of the drawn menu map; -1 none
};

constexpr int kExtraCount = 4;
constexpr int kFirstExtra = 8;  // menu entry of row 0
constexpr std::array<Extra, kExtraCount> kExtras = {{
    {"outbahn", nullptr, nullptr, 2, 8, 46, 6, "ssr11_arcade.bin", true, nullptr, -1},
    {"mini", "AUTUMN RING MINI", "0.780mi", -1, 4, 40, 4, "autumn_mini_arcade.bin", true, "mini", 0},
    {"end", "SUNSET COAST ROAD", "1.119mi", -1, 255, -1, 5, "sunset_coast_arcade.bin", false, "end", 1},
    {"speed", "TEST COURSE", "3.257mi", -1, 255, -1, 0, "test_course_arcade.bin", false, nullptr, -1},
}};

// ---------------------------------------------------------------------------
// taos's course menu.

// The course list (GenMenu of 12-byte items) and the game's own items.
constexpr uint32_t kListCount = kCourses.list;       // GenMenu: count +0, cursor +1, items +8
constexpr uint32_t kListCursor = kCourses.list + 1;
constexpr uint32_t kListItems = kCourses.list + 8;
constexpr uint32_t kGameItems = 0x8004e264;
constexpr uint32_t kGameItemCount = 8;
constexpr uint32_t kItemBytes = 12;
constexpr uint32_t kItemFlags = 0, kItemBadge = 4, kItemName = 8;
constexpr uint32_t kItemLocked = 0x40;
// Length texts, a word an entry: the extra entries' words fall on the first
// 16 bytes of the game's item array.
constexpr uint32_t kLengths = kCourses.names;
// The second course list's third course: its name and length text.
constexpr uint32_t kList2Name2 = 0x8004e304;
constexpr uint32_t kList2Length2 = 0x8004e2e0;
constexpr uint32_t kStems = kCourses.files;  // word an entry: the course file stem
constexpr uint32_t kGameMode = kArcadeMode;  // kModeBonus: the second course list
constexpr uint32_t kSecondListMode = kModeBonus;
constexpr uint32_t kPicked = kChoiceCourse;  // the entry picked, written at the choice
constexpr uint32_t kUnlockBytes = 0x80081798; // four bytes an extra row, three marks
constexpr uint32_t kPictureArchive = kPictureArchiveCell;
constexpr uint32_t kArchiveEntries = 16, kArchiveEntryBytes = 12;
constexpr uint32_t kPictureBase = 36;         // picture of entry e: 36 + e
// Taos's hand-over record's course times (40 bytes an entry) and course
// records (180), indexed by the menu entry past their eight slots.
constexpr uint32_t kTaosCourseTimes = 0x80080e8c;
constexpr uint32_t kTaosCourseRecords = 0x80080fcc;
constexpr uint32_t kTimeTrialMode = 1;

// Extension RAM of the extra entries.
constexpr uint32_t kExtItems = 0x809f0000;
constexpr uint32_t kExtTexts = 0x809f0100;  // + 64 a row: title, length +24, stem +48
constexpr uint32_t kTextBlock = 64, kTextLength = 24, kTextStem = 48;
constexpr uint32_t kExtBadges = 0x809f0200;  // + 16 a row
constexpr uint32_t kExtMaps = 0x809f0240;    // + 16 a row
constexpr uint32_t kLongName = 0x809f0300;
constexpr uint32_t kLongNameCap = 256;       // to 0x809f03ff, the extra courses' last byte

// Sprite records.
constexpr uint32_t kGameMaps = kCourses.sprites;      // + 16 an entry of the main list
constexpr uint32_t kList2Maps = kBonusCourses.sprites;  // + 16 an entry of the second list

// The preview area of the course menu in VRAM.
constexpr int kPreviewX = 448, kPreviewY = 128, kPreviewW = 160, kPreviewH = 80;
constexpr uint32_t kNoPreview = 255;

// Where the badge of each row goes inside the eighth entry's badge page.
constexpr std::array<std::array<uint8_t, 2>, kExtraCount> kBadgeCell = {{
    {240, 208}, {240, 224}, {224, 224}, {224, 208}}};

// The glyphs "10", "11", "12" over columns 2-13 of badge lines 1-14
// (F index 1, O index 4, S index 6, '.' unchanged).
constexpr const char* kGlyphs[3][14] = {
    {".SOOSSOOOOS.", "SOFFOOFFFFOS", "OFFFOFFOOFFO", "SOFFOFFOOFFO", ".OFFOFFOOFFO",
     ".OFFOFFOOFFO", ".OFFOFFOOFFO", ".OFFOFFOOFFO", ".OFFOFFOOFFO", ".OFFOFFOOFFO",
     ".OFFOFFOOFFO", ".OFFOFFOOFFO", ".OFFOOFFFFOS", ".SOOSSOOOOS."},
    {".SOOS.SOOS..", "SOFFOSOFFO..", "OFFFOOFFFO..", "SOFFOSOFFO..", ".OFFO.OFFO..",
     ".OFFO.OFFO..", ".OFFO.OFFO..", ".OFFO.OFFO..", ".OFFO.OFFO..", ".OFFO.OFFO..",
     ".OFFO.OFFO..", ".OFFO.OFFO..", ".OFFO.OFFO..", ".SOOS.SOOS.."},
    {".SOOSSOOOOS.", "SOFFOOFFFFOS", "OFFFOFFFFFFO", "SOFFOOOOOFFO", ".OFFO...OFFO",
     ".OFFO...OFFO", ".OFFO...OFFO", ".OFFO..SOFFO", ".OFFO.SOFFOS", ".OFFOSOFFOS.",
     ".OFFOOFFOOOS", ".OFFOFFFFFFO", ".OFFOFFFFFFO", ".SOOSOOOOOOS"},
};

// ---------------------------------------------------------------------------
// tamain.

constexpr uint32_t kMainHandover = kTamainHandover;
// The parts of a record slot in the hand-over record: offset, bytes a slot.
struct SlotPart {
  uint32_t at, bytes;
};
constexpr std::array<SlotPart, 4> kSlotParts = {{{kHandoverTimeTrialRecords, 56},
                                                 {kHandoverCourseTimes, 40},
                                                 {kHandoverCourseRecords, 180},
                                                 {kHandoverProgress, 4}}};
constexpr uint32_t kPartB = 56, kPartC = 96;  // their offsets in an ExtraRecord
static_assert(56 + 40 + 180 + 4 == kExtraRecordBytes);

constexpr uint32_t kNameCount = 0x800c0c2c;  // int16: the course name list's count
constexpr uint32_t kNameTable = 0x800c0c38;  // word: its first entry
constexpr uint32_t kMaxNames = 256;
constexpr size_t kRaceNameCap = 40;

// The record file: "TAARCXC" and version 1, then the record.
constexpr char kMagic[8] = {'T', 'A', 'A', 'R', 'C', 'X', 'C', 1};
constexpr char kMagicOld[8] = {'T', 'A', 'S', 'S', 'R', '1', '1', 1};
constexpr int kHeaderBytes = 8;

// Who holds the borrowed slot.
constexpr int32_t kNoSession = -1, kCustomRace = -2;

int32_t g_session = kNoSession;
struct Loaded {
  ExtraRecord record;
  bool loaded;
  bool foreign;  // the file holds no record (short, or another mark): kept aside at the first write
};
std::array<Loaded, kExtraCount> g_rec{};
ExtraRecord g_owner{};
ExtraRecord g_debug_rec{};

uint8_t g_item0[16];  // the game's first 16 item bytes, under the extra length words

bool g_blank_picture = false;

// Direct writes are dropped while the guest isolates its cache.
bool may_write() { return !g_isolate_cache; }

void copy_text(uint32_t dst, const char* s, size_t cap) {
  size_t n = std::min(std::strlen(s), cap - 1);
  for (size_t i = 0; i < n; ++i) sb(dst + uint32_t(i), uint8_t(s[i]));
  sb(dst + uint32_t(n), 0);
}

bool extended() {
  return g_cfg.arcade_extra_courses && lbu(kGameMode) != kSecondListMode && lw(kListItems) == kExtItems;
}

// The row of the extra entry in the menu byte `entry` (the list's cursor
// while the player browses, the picked entry once chosen), or -1.
int row_at(uint32_t entry) {
  int32_t c = int32_t(lb(entry));
  return extended() && c >= kFirstExtra && c < kFirstExtra + kExtraCount ? c - kFirstExtra : -1;
}

uint32_t item(uint32_t base, uint32_t i) { return base + kItemBytes * i; }

bool row_unlocked(int k) {
  if (g_cfg.unlock_all) return true;
  uint32_t at = kUnlockBytes + 4 * uint32_t(k);
  return lbu(at) && lbu(at + 1) && lbu(at + 2);
}

// A sprite record's texture page as VRAM position of its (u, v), and
// whether it is 4-bit with u on a word.
struct SpriteAt {
  int x, y;
  bool usable;
};
SpriteAt sprite_at(uint32_t record, uint32_t u, uint32_t v) {
  uint32_t page = lw(record + kSprPage);
  int px = int(page & 15) * 64, py = int((page >> 4) & 1) * 256;
  return {px + int(u / 4), py + int(v), (page & 0x180) == 0 && u % 4 == 0};
}
SpriteAt sprite_at(uint32_t record) { return sprite_at(record, lbu(record + kSprU), lbu(record + kSprV)); }

using Badge = std::array<uint16_t, 4 * 16>;

uint32_t nibble(const Badge& b, int x, int y) { return (b[y * 4 + x / 4] >> (4 * (x % 4))) & 15; }
void set_nibble(Badge& b, int x, int y, uint32_t v) {
  uint16_t& w = b[y * 4 + x / 4];
  int s = 4 * (x % 4);
  w = uint16_t((w & ~(15 << s)) | (v << s));
}

// The badge of row k from its source badge.
Badge make_badge(int k, const Badge& src) {
  Badge out{};
  if (k == 0) {
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 16; ++x) set_nibble(out, 15 - x, 15 - y, nibble(src, x, y));
    return out;
  }
  out = src;
  for (int y = 2; y <= 14; ++y)
    for (int w = 0; w < 4; ++w) out[y * 4 + w] = src[4 + w];
  for (int line = 0; line < 14; ++line)
    for (int c = 0; c < 12; ++c) {
      char g = kGlyphs[k - 1][line][c];
      uint32_t index = g == 'F' ? 1 : g == 'O' ? 4 : g == 'S' ? 6 : 16;
      if (index < 16) set_nibble(out, 2 + c, 1 + line, index);
    }
  return out;
}

// Makes row k's badge in VRAM; the address of its sprite record, or the
// eighth entry's when none could be made.
uint32_t badge_for(int k, uint32_t badge5, uint32_t badge7) {
  if (!g_renderer) return badge7;
  SpriteAt s5 = sprite_at(badge5), s7 = sprite_at(badge7);
  if (!s5.usable || !s7.usable) return badge7;
  SpriteAt src = k == 0 ? s5 : s7;
  uint32_t page = lw(badge7 + kSprPage);
  uint32_t cu = kBadgeCell[k][0], cv = kBadgeCell[k][1];
  SpriteAt dst = sprite_at(badge7, cu, cv);
  if (int(page & 15) * 64 + int(cu + 16) / 4 > 1024) return badge7;
  if (src.x + 4 > 1024 || src.y + 16 > 512 || dst.y + 16 > 512) return badge7;
  Badge from{}, here{};
  g_renderer->vram_read(src.x, src.y, 4, 16, from.data());
  Badge made = make_badge(k, from);
  g_renderer->vram_read(dst.x, dst.y, 4, 16, here.data());
  if (here != made) {
    for (uint16_t w : here)
      if (w) return badge7;  // someone else's pixels
    g_renderer->vram_write(dst.x, dst.y, 4, 16, made.data(), false, false);
  }
  uint32_t rec_at = kExtBadges + kSprBytes * uint32_t(k);
  copy_sprite(rec_at, badge7);
  sb(rec_at + kSprU, cu);
  sb(rec_at + kSprV, cv);
  return rec_at;
}

// The drawn menu maps: 120 x 88 pixels of 4 bits, 30 VRAM words a line.
constexpr int kArtW = 120, kArtH = 88, kArtWords = kArtW / 4;
constexpr int kArtSlots = 2;
using ArtWords = std::array<uint16_t, kArtWords * kArtH>;
constexpr uint32_t kTemplateMap = kList2Maps + 2 * kSprBytes;  // the second list's third map

bool g_map_drawn[kArtSlots];
ArtWords g_map_saved[kArtSlots];

struct Point {
  double x, y;
};
Point operator+(Point a, Point b) { return {a.x + b.x, a.y + b.y}; }
Point operator-(Point a, Point b) { return {a.x - b.x, a.y - b.y}; }
Point operator*(double k, Point a) { return {k * a.x, k * a.y}; }
double dot(Point a, Point b) { return a.x * b.x + a.y * b.y; }

uint32_t art_px(const ArtWords& a, int x, int y) { return (a[y * kArtWords + x / 4] >> (4 * (x % 4))) & 15; }
void set_art_px(ArtWords& a, int x, int y, uint32_t v) {
  uint16_t& w = a[y * kArtWords + x / 4];
  int s = 4 * (x % 4);
  w = uint16_t((w & ~(15 << s)) | (v << s));
}

// The menu map's outline of course `stem`: the course map's outline in
// whole units, so the two never drift apart.
const std::vector<Point>& outline(const char* stem) {
  static std::vector<Point> cache[kExtraCount];
  static const char* cached[kExtraCount];
  for (int i = 0; i < kExtraCount; ++i) {
    if (cached[i] && !std::strcmp(cached[i], stem)) return cache[i];
    if (cached[i]) continue;
    cached[i] = stem;
    for (const CourseMapDef& d : kCourseMaps)
      if (!std::strcmp(d.name, stem))
        for (int p = 0; p < d.count; ++p)
          cache[i].push_back({double(std::lround(d.points[2 * p])), double(std::lround(d.points[2 * p + 1]))});
    return cache[i];
  }
  static const std::vector<Point> none;
  return none;
}

// The map art of outline `path`, labelled from the template's pixels `tpl`.
ArtWords make_art(const std::vector<Point>& path, const ArtWords& tpl) {
  ArtWords art{};
  size_t n = path.size();
  if (n < 2) return art;
  // Fit: turned by 180 degrees, 0.82 as wide, into 92 x 56 about (58, 40).
  std::vector<Point> fit(n);
  double x0 = 1e300, x1 = -1e300, y0 = 1e300, y1 = -1e300;
  for (size_t i = 0; i < n; ++i) {
    fit[i] = {-0.82 * path[i].x, -path[i].y};
    x0 = std::min(x0, fit[i].x), x1 = std::max(x1, fit[i].x);
    y0 = std::min(y0, fit[i].y), y1 = std::max(y1, fit[i].y);
  }
  double s = std::min(92 / (x1 - x0), 56 / (y1 - y0));
  for (Point& p : fit) p = {(p.x - (x1 + x0) / 2) * s + 58, (p.y - (y1 + y0) / 2) * s + 40};
  // Smooth: a closed uniform Catmull-Rom curve, four samples a point.
  std::vector<Point> curve;
  curve.reserve(4 * n);
  for (size_t i = 0; i < n; ++i) {
    Point p0 = fit[(i + n - 1) % n], p1 = fit[i], p2 = fit[(i + 1) % n], p3 = fit[(i + 2) % n];
    for (double t : {0.0, 0.25, 0.5, 0.75})
      curve.push_back(0.5 * (2 * p1 + t * (p2 - p0) + (t * t) * (2 * p0 - 5 * p1 + 4 * p2 - p3) +
                             (t * t * t) * (-1 * p0 + 3 * p1 - 3 * p2 + p3)));
  }
  // Line: the distance of each pixel's centre to the closed polyline; only
  // pixels within 2.4 of a segment can be lit, so each segment looks at its
  // own neighbourhood.
  constexpr double kReach = 2.4;
  std::vector<double> dist(kArtW * kArtH, 1e300);
  for (size_t i = 0; i < curve.size(); ++i) {
    Point a = curve[i], b = curve[(i + 1) % curve.size()], ab = b - a;
    double len2 = dot(ab, ab);
    int gx0 = std::max(0, int(std::floor(std::min(a.x, b.x) - kReach - 0.5)));
    int gx1 = std::min(kArtW - 1, int(std::ceil(std::max(a.x, b.x) + kReach)));
    int gy0 = std::max(0, int(std::floor(std::min(a.y, b.y) - kReach - 0.5)));
    int gy1 = std::min(kArtH - 1, int(std::ceil(std::max(a.y, b.y) + kReach)));
    for (int y = gy0; y <= gy1; ++y)
      for (int x = gx0; x <= gx1; ++x) {
        Point c{x + 0.5, y + 0.5};
        double t = len2 > 0 ? std::clamp(dot(c - a, ab) / len2, 0.0, 1.0) : 0.0;
        Point q = a + t * ab, d = c - q;
        dist[y * kArtW + x] = std::min(dist[y * kArtW + x], dot(d, d));  // squared: one root a pixel
      }
  }
  for (int y = 0; y < kArtH; ++y)
    for (int x = 0; x < kArtW; ++x) {
      double d = std::sqrt(dist[y * kArtW + x]);
      uint32_t v = d < 0.7 ? 14 : d < 1.2 ? 13 : d < 1.6 ? 11 : d < 2.0 ? 9 : d < 2.4 ? 8 : 0;
      set_art_px(art, x, y, v);
    }
  // Start marker: a bar across the start, then a flag on the side away from
  // the centre.
  Point p0 = fit[0], p1 = fit[1], u = p1 - p0;
  double ul = std::sqrt(dot(u, u));
  u = ul > 0 ? (1 / ul) * u : Point{1, 0};
  Point m{-u.y, u.x};
  Point nn = dot(p0 + m - Point{58, 40}, m) >= 0 ? m : -1 * m;
  auto mark = [&](Point p) {
    int x = int(std::floor(p.x)), y = int(std::floor(p.y));
    if (x >= 0 && x < kArtW && y >= 0 && y < kArtH) set_art_px(art, x, y, 15);
  };
  for (double t = -3; t <= 8; t += 0.5) mark(p0 + t * nn);
  Point e = p0 + 8 * nn;
  for (double t = 0; t <= 6; t += 0.5) mark(e + t * u);
  for (auto [a, b] : {std::pair{6.0, 0.0}, {5.5, 0.5}, {5.0, 1.0}, {4.5, 1.5}, {4.0, 2.0}}) {
    mark(e + a * u + b * nn);
    mark(e + a * u - b * nn);
  }
  // Label: the template's block of columns 53-64, lines 1-8 beside the start.
  long lx = std::clamp(std::lround(p0.x - 10 * nn.x + 8 * u.x - 6), 0l, 108l);
  long ly = std::clamp(std::lround(p0.y - 10 * nn.y + 8 * u.y - 4), 0l, 80l);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 12; ++x)
      if (uint32_t v = art_px(tpl, 53 + x, 1 + y)) set_art_px(art, int(lx) + x, int(ly) + y, v);
  return art;
}

struct Art {
  bool made;
  int x, y;  // VRAM position it was made at
  ArtWords words;
};
Art g_art[kArtSlots];  // made once a run

// Row's map art in VRAM at R's place, made on first need; false when the
// target or the template cannot take it.
bool map_drawn(int row, uint32_t target) {
  int s = kExtras[row].map_art;
  SpriteAt r = sprite_at(target), t = sprite_at(kTemplateMap);
  if (!r.usable || !t.usable) return false;
  if (r.x + kArtWords > 1024 || r.y + kArtH > 512 || t.x + kArtWords > 1024 || t.y + kArtH > 512) return false;
  if (g_map_drawn[s]) return true;
  g_renderer->vram_read(r.x, r.y, kArtWords, kArtH, g_map_saved[s].data());
  Art& a = g_art[s];
  if (!a.made) {
    ArtWords tpl;
    g_renderer->vram_read(t.x, t.y, kArtWords, kArtH, tpl.data());
    a = {true, r.x, r.y, make_art(outline(kExtras[row].path), tpl)};
  }
  g_renderer->vram_write(a.x, a.y, kArtWords, kArtH, a.words.data(), false, false);
  g_map_drawn[s] = true;
  return true;
}

// The second list's own maps back under the drawn art.
void restore_maps() {
  if (!g_renderer) return;
  for (int s = 0; s < kArtSlots; ++s) {
    if (!g_map_drawn[s]) continue;
    SpriteAt r = sprite_at(kList2Maps + kSprBytes * uint32_t(s));
    if (r.x + kArtWords <= 1024 && r.y + kArtH <= 512)
      g_renderer->vram_write(r.x, r.y, kArtWords, kArtH, g_map_saved[s].data(), false, false);
    g_map_drawn[s] = false;
  }
}

// ---------------------------------------------------------------------------
// Records.

int borrowed_slot() { return kExtras[std::max(g_session, 0)].slot; }

void slot_read(uint32_t record, int slot, uint8_t* dst) {
  for (const SlotPart& p : kSlotParts) {
    uint32_t at = record + p.at + p.bytes * uint32_t(slot);
    for (uint32_t i = 0; i < p.bytes; ++i) *dst++ = uint8_t(lbu(at + i));
  }
}

void slot_write(uint32_t record, int slot, const uint8_t* src) {
  if (!may_write()) return;
  for (const SlotPart& p : kSlotParts) {
    uint32_t at = record + p.at + p.bytes * uint32_t(slot);
    for (uint32_t i = 0; i < p.bytes; ++i) sb(at + i, *src++);
  }
}

ExtraRecord& session_record() { return g_session == kCustomRace ? g_debug_rec : rec(g_session); }

// Writes row's record file whole, or leaves the old one.
void write_record(int row) {
  uint8_t file[kHeaderBytes + kExtraRecordBytes];
  std::memcpy(file, kMagic, kHeaderBytes);
  std::memcpy(file + kHeaderBytes, rec(row).bytes, kExtraRecordBytes);
  const std::string path = rec_path(row);
  if (g_rec[row].foreign) {
    const AsideResult a = file_keep_aside(path);
    if (!a) {
      rt_log(0, "arcade record: cannot keep %s aside%s%s; not saved", path.c_str(), a.why.empty() ? "" : ": ",
             a.why.c_str());
      return;  // tried again at the next store
    }
    if (a.step == AsideStep::kMoved) rt_log(0, "arcade record: %s held no record; kept as %s", path.c_str(), a.aside.c_str());
    g_rec[row].foreign = false;
  }
  file_replace(path, file, sizeof file);  // unwritten: written again at the next store
}

bool name_is(const std::string& name, const char* a, const char* b = "") {
  return name == std::string(a) + b;
}

}  // namespace

// ---------------------------------------------------------------------------

void copy_sprite(uint32_t dst, uint32_t src) {
  if (!may_write()) return;
  for (uint32_t i = 0; i < kSprBytes; i += 4) sw(dst + i, lw(src + i));
}

void hook_course_menu_setup(CPU* cpu, NativeFn body) {
  bool was_extended = lw(kListItems) == kExtItems;
  if (may_write()) {
    for (uint32_t i = 0; i < sizeof g_item0; ++i) {
      if (was_extended)
        sb(kGameItems + i, g_item0[i]);
      else
        g_item0[i] = uint8_t(lbu(kGameItems + i));
    }
  }
  body(cpu);
  if (lbu(kGameMode) == kSecondListMode) {
    restore_maps();
    return;
  }
  if (!may_write()) return;
  if (!g_cfg.arcade_extra_courses) {
    if (was_extended) {
      sb(kListCount, kGameItemCount);
      sw(kListItems, kGameItems);
      if (int32_t(lb(kListCursor)) > 7) sb(kListCursor, 7);
    }
    return;
  }
  for (uint32_t i = 0; i < kGameItemCount * kItemBytes; i += 4) sw(kExtItems + i, lw(kGameItems + i));
  uint32_t last = item(kGameItems, 7);
  uint32_t badge5 = lw(item(kGameItems, 5) + kItemBadge), badge7 = lw(last + kItemBadge);
  for (int k = 0; k < kExtraCount; ++k) {
    const Extra& x = kExtras[k];
    uint32_t it = item(kExtItems, kGameItemCount + uint32_t(k));
    uint32_t flags = lw(last + kItemFlags) & ~kItemLocked;
    if (!row_unlocked(k)) flags |= kItemLocked;
    sw(it + kItemFlags, flags);
    sw(it + kItemBadge, badge_for(k, badge5, badge7));
    uint32_t name, length;
    if (x.title) {
      name = kExtTexts + kTextBlock * uint32_t(k);
      length = name + kTextLength;
      copy_text(name, x.title, kTextLength);
      copy_text(length, x.length, kTextStem - kTextLength);
    } else {
      name = lw(kList2Name2);
      length = lw(kList2Length2);
    }
    sw(it + kItemName, name);
    sw(kLengths + 4 * uint32_t(kFirstExtra + k), length);
  }
  sb(kListCount, kGameItemCount + kExtraCount);
  sw(kListItems, kExtItems);
}

void hook_course_unlocked(CPU* cpu, NativeFn body) {
  uint32_t entry = cpu->r[R_A0];
  body(cpu);
  if (g_cfg.unlock_all && entry <= 7) cpu->r[R_V0] = 1;
}

void hook_course_pick(CPU* cpu, NativeFn body) {
  int k = row_at(kPicked);
  if (k < 0 || !may_write()) {
    body(cpu);
    return;
  }
  uint32_t stem = kExtTexts + kTextBlock * uint32_t(k) + kTextStem;
  copy_text(stem, kExtras[k].stem, kTextBlock - kTextStem);
  uint32_t cell = kStems + 4 * uint32_t(kFirstExtra + k);
  uint32_t saved = lw(cell);
  sw(cell, stem);
  body(cpu);
  sw(cell, saved);
}

std::string arcade_course_file(int entry) {
  if (entry < 0 || lbu(kGameMode) == kSecondListMode) return {};
  if (entry < int(kGameItemCount)) {
    uint32_t at = lw(kStems + 4 * uint32_t(entry));
    if (at < 0x80010000 || at > 0x801fffff) return {};
    char buf[25];
    guest_text(at, buf, sizeof buf);
    return buf;
  }
  if (entry < kFirstExtra + kExtraCount && extended()) return kExtras[entry - kFirstExtra].stem;
  return {};
}

// ---------------------------------------------------------------------------
// Menu art.

void hook_course_picture(CPU* cpu, NativeFn body) {
  int k = row_at(kListCursor);
  uint32_t a0 = cpu->r[R_A0];
  if (k < 0 || a0 != kPictureBase + uint32_t(kFirstExtra + k)) {
    body(cpu);
    return;
  }
  int32_t p = kExtras[k].picture;
  if (p < 0) {
    cpu->r[R_A0] = kPictureBase + (a0 & 1);
    g_blank_picture = true;
    body(cpu);
    g_blank_picture = false;
  } else if ((uint32_t(p) & 1) == (a0 & 1)) {
    cpu->r[R_A0] = uint32_t(p);
    body(cpu);
  } else {
    // Picture p through a0's archive entry, so it lands in a0's VRAM place.
    uint32_t entries = lw(kPictureArchive) + kArchiveEntries;
    uint32_t mine = entries + kArchiveEntryBytes * a0, theirs = entries + kArchiveEntryBytes * uint32_t(p);
    uint32_t saved[3];
    for (uint32_t i = 0; i < 3; ++i) saved[i] = lw(mine + 4 * i);
    if (may_write())
      for (uint32_t i = 0; i < 3; ++i) sw(mine + 4 * i, lw(theirs + 4 * i));
    body(cpu);
    if (may_write())
      for (uint32_t i = 0; i < 3; ++i) sw(mine + 4 * i, saved[i]);
  }
}

void hook_archive_item(CPU* cpu, NativeFn body) {
  uint32_t buf = cpu->r[R_A2];
  body(cpu);
  if (!g_blank_picture || !may_write()) return;
  if (lw(buf) != 0x10 || (lw(buf + 4) & 15) != 8) return;  // not a 4-bit picture with a palette
  sh(buf + 20, 0x8000);
  uint32_t pixels = buf + 8 + lw(buf + 8);
  uint32_t n = lw(pixels);
  if (n < 13 || n > 65536) return;
  for (uint32_t off = 12; off < n; off += 4) sw(pixels + off, 0);
}

void hook_course_preview(CPU* cpu, NativeFn body) {
  int k = row_at(kListCursor);
  if (k < 0) {
    body(cpu);
    return;
  }
  uint32_t q = kExtras[k].preview;
  if (q == kNoPreview) {
    if (g_renderer) {
      static const std::array<uint16_t, kPreviewW * kPreviewH> zero{};
      g_renderer->vram_write(kPreviewX, kPreviewY, kPreviewW, kPreviewH, zero.data(), false, false);
    }
    return;
  }
  cpu->r[R_A0] = q;
  body(cpu);
}

void hook_menu_sprite(CPU* cpu, NativeFn body) {
  uint32_t a0 = cpu->r[R_A0];
  uint32_t first = kGameMaps + kSprBytes * kFirstExtra;
  if (a0 < first || a0 >= first + kSprBytes * kExtraCount || (a0 - first) % kSprBytes || !extended()) {
    body(cpu);
    return;
  }
  int row = int(a0 - first) / int(kSprBytes);
  const Extra& x = kExtras[row];
  if (x.list2_entry >= 0) {
    cpu->r[R_A0] = kList2Maps + kSprBytes * uint32_t(x.list2_entry);
    body(cpu);
    return;
  }
  if (!g_renderer || x.map_art < 0) return;  // no map sprite
  uint32_t target = kList2Maps + kSprBytes * uint32_t(x.map_art);
  if (!map_drawn(row, target)) return;
  uint32_t copy = kExtMaps + kSprBytes * uint32_t(row);
  copy_sprite(copy, target);
  if (may_write()) sh(copy + kSprClut, lhu(kTemplateMap + kSprClut));
  cpu->r[R_A0] = copy;
  body(cpu);
}

void hook_course_records(CPU* cpu, NativeFn body) {
  int32_t e = int32_t(lw(cpu->r[R_SP] + 16));
  if (!g_cfg.arcade_extra_courses || !extended() || e < kFirstExtra || e >= kFirstExtra + kExtraCount ||
      !may_write()) {
    body(cpu);
    return;
  }
  const ExtraRecord& r = rec(e - kFirstExtra);
  bool trial = lbu(kGameMode) == kTimeTrialMode;
  uint32_t n = trial ? 180 : 40;
  uint32_t dst = trial ? kTaosCourseRecords + 180 * uint32_t(e) : kTaosCourseTimes + 40 * uint32_t(e);
  const uint8_t* src = r.bytes + (trial ? kPartC : kPartB);
  uint8_t saved[180];
  for (uint32_t i = 0; i < n; ++i) {
    saved[i] = uint8_t(lbu(dst + i));
    sb(dst + i, src[i]);
  }
  body(cpu);
  for (uint32_t i = 0; i < n; ++i) sb(dst + i, saved[i]);
}

// ---------------------------------------------------------------------------
// Records and slots.

std::string rec_path(int row) { return g_cfg.save_dir + "/" + kExtras[row].record_file; }

ExtraRecord& rec(int row) {
  Loaded& l = g_rec[row];
  if (l.loaded) return l.record;
  l.loaded = true;
  l.record = {};
  l.foreign = false;
  if (std::FILE* f = rt_fopen(rec_path(row), "rb")) {
    char head[kHeaderBytes];
    ExtraRecord r;
    if (std::fread(head, 1, kHeaderBytes, f) == kHeaderBytes &&
        (!std::memcmp(head, kMagic, kHeaderBytes) || !std::memcmp(head, kMagicOld, kHeaderBytes)) &&
        std::fread(r.bytes, 1, kExtraRecordBytes, f) == kExtraRecordBytes)
      l.record = r;
    else
      l.foreign = true;
    std::fclose(f);
  }
  return l.record;
}

void arcade_courses_exec() {
  g_session = kNoSession;
  for (bool& drawn : g_map_drawn) drawn = false;
}

void arcade_courses_reset() {
  arcade_courses_exec();
  for (Art& a : g_art) a.made = false;
  for (Loaded& l : g_rec) l.loaded = false;
  g_race_course_name.clear();
}

void hook_arcade_course_file(CPU* cpu, NativeFn body) {
  uint32_t a0 = cpu->r[R_A0];
  body(cpu);
  const char* custom = custom_race_course();
  if (custom && *custom) {
    int32_t count = int16_t(lhu(kNameCount));
    int32_t n = std::min<int32_t>(count, kMaxNames);
    bool found = false;
    for (int32_t i = 0; i < n && !found; ++i)
      if (main_course_name(uint32_t(i)) == custom) cpu->r[R_V0] = uint32_t(i), found = true;
    if (!found) rt_log(0, "TA_ARCADE_COURSE: no course \"%s\" in COURSE.DAT", custom);
  }
  if (int32_t(cpu->r[R_V0]) < 0 && g_cfg.arcade_extra_courses) {
    std::string name = main_course_name(a0);
    if (name == "end" || name == "speed") cpu->r[R_V0] = a0;
  }
}

void hook_arcade_slot(CPU* cpu, NativeFn body) {
  uint32_t a0 = cpu->r[R_A0];
  body(cpu);
  int row;
  if (custom_race_course()) {
    if (g_session != kNoSession) {
      cpu->r[R_V0] = uint32_t(borrowed_slot());
      return;
    }
    row = kCustomRace;
  } else {
    if (int32_t(cpu->r[R_V0]) >= 0 || !g_cfg.arcade_extra_courses) return;
    if (g_session != kNoSession) {
      cpu->r[R_V0] = uint32_t(borrowed_slot());
      return;
    }
    std::string name = main_course_name(a0);
    if (name_is(name, "arcade_", "outbahn"))
      row = 0;
    else if (name_is(name, "arcade_", "mini"))
      row = 1;
    else if (name == "end")
      row = 2;
    else if (name == "speed")
      row = 3;
    else
      return;
  }
  g_session = row;
  g_debug_rec = {};
  int slot = borrowed_slot();
  slot_read(kMainHandover, slot, g_owner.bytes);
  slot_write(kMainHandover, slot, session_record().bytes);
  rt_log(0, "arcade: %s races in slot %d with its own records", row == kCustomRace ? "debug course" : kExtras[row].stem,
         slot);
  cpu->r[R_V0] = uint32_t(slot);
}

void hook_load_from_spu(CPU* cpu, NativeFn body) {
  uint32_t a0 = cpu->r[R_A0];
  body(cpu);
  if (a0 != kMainHandover) return;
  if (g_session != kNoSession) {
    // The fetch brought the owner's records back into the slot.
    slot_read(kMainHandover, borrowed_slot(), g_owner.bytes);
    slot_write(kMainHandover, borrowed_slot(), session_record().bytes);
  }
  custom_race_save_loaded();
}

void hook_save_to_spu(CPU* cpu, NativeFn body) {
  if (g_session == kNoSession || cpu->r[R_A0] != kMainHandover) {
    body(cpu);
    return;
  }
  int slot = borrowed_slot();
  ExtraRecord& mine = session_record();
  slot_read(kMainHandover, slot, mine.bytes);  // the race's results go home
  if (g_session >= 0) write_record(g_session);
  slot_write(kMainHandover, slot, g_owner.bytes);
  body(cpu);
  slot_write(kMainHandover, slot, mine.bytes);
}

// ---------------------------------------------------------------------------
// Names.

std::string main_course_name(unsigned n) {
  int32_t count = int16_t(lhu(kNameCount));
  if (n >= kMaxNames || int32_t(n) >= count) return {};
  uint32_t at = lw(kNameTable);
  for (unsigned i = 0; i < n; ++i) at += lbu(at) + 1;
  uint32_t len = lbu(at);
  if (len < 2) return {};
  std::string s(len - 1, '\0');
  for (uint32_t i = 0; i + 1 < len; ++i) s[i] = char(lbu(at + 1 + i));
  return s;
}

std::string ta_course_name() { return main_course_name(lbu(kRaceCourse)); }

bool arcade_course_without_map() { return g_session >= 0 && !kExtras[g_session].game_data; }

void hook_course_long_name(CPU* cpu, NativeFn body) {
  uint32_t a0 = cpu->r[R_A0];
  body(cpu);
  if (a0 != lbu(kRaceCourse)) return;
  const char* title = custom_race_title();
  if (!title && g_session >= 0 && !kExtras[g_session].game_data) title = kExtras[g_session].title;
  if (title && may_write()) {
    copy_text(kLongName, title, kLongNameCap);
    cpu->r[R_V0] = kLongName;
  }
  char buf[kRaceNameCap + 1];
  guest_text(cpu->r[R_V0], buf, sizeof buf);
  g_race_course_name = buf;
}
