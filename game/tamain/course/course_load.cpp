// The course load: the course's two archive entries read into the load
// area, its images handed to VRAM first and the course data read over
// them; the parser that relocates the course data in place, block by block
// in file order, and the end-of-list steps it walks with; the fog table
// from the course's game-data record.
//
// The parser walks counts the file gives; the load knows the file's size
// from the archive's directory, and every step stays inside it, so a
// corrupt course stops the program naming the course and the block.
#include "game/common/engine/files_lib.h"
#include "game/tamain/course/course_data.h"
#include "game/tamain/course/course_file.h"
#include "game/tamain/course/course_image.h"
#include "runtime/guest.h"
#include "runtime/log.h"

namespace {

constexpr uint32_t kRamStart = 0x80000000, kRamEnd = 0x80200000;

// The file being loaded; the whole of main RAM between loads.
uint32_t g_file_start = kRamStart;
uint64_t g_file_end = kRamEnd;

// CameraZoneBlock records: the fixed part by kind; kinds 0 and 3 are
// followed by a point list, whose items are 16 bytes (list kind 0) or 56
// (list kind 1).
constexpr uint32_t kZoneFixedBytes[4] = {24, 40, 20, 28};
constexpr uint32_t kListItemBytes[2] = {16, 56};

// Fog: depth steps of the course record's bytes are 131 / 128 of them.
constexpr uint32_t kFogOn = 0x80;

constexpr uint32_t kPairDirBytes = kArcEntries + 2 * kArcEntryBytes;

// The index of a neighbour as a section record; -1 is none, and so is an
// index the table does not hold.
uint32_t neighbour(uint32_t table, uint32_t section, int32_t index, uint32_t count) {
  if (index == -1) return 0;
  if (index < 0 || uint32_t(index) >= count) {
    rt_log(0, "course %d: section %08x names neighbour %d of %u sections; taken as none",
           int32_t(lw(kLoadedCourse)), section, index, count);
    return 0;
  }
  return lw(table + kStSections + 4 * uint32_t(index));
}

// Relocates the arrays of a mesh or an object model: the vertices, the
// primitives of each kind, then two record arrays. Returns the end.
struct MeshLayout {
  uint32_t header, vertex_count_bytes, records_a;  // header size, 4 or 2, first records' size
  bool word_sizes;                                 // kind sizes as words, else bytes
  const uint8_t* drawn;                            // the kind sizes the renderers step by
  const char* block;
};

uint32_t relocate_arrays(CPU* cpu, uint32_t m, const MeshLayout& l, uint32_t resume) {
  course_file_need(m, l.header, l.block);
  uint64_t p = uint64_t(m) + l.header;
  uint32_t vertices = l.vertex_count_bytes == 4 ? lw(m + kMeshVertexCount) : lhu(m + kObjVertexCount);
  sw(m + kMeshVertices, uint32_t(p));
  p += uint64_t(kVertexBytes) * vertices;
  for (uint32_t k = 0; k < kMeshKinds; ++k) {
    sw(m + kMeshPrims + 4 * k, uint32_t(p));
    uint32_t size = l.word_sizes ? lw(kModelKindSizes + 4 * k) : lbu(kMeshKindSizes + k);
    p += uint64_t(lhu(m + kMeshPrimCounts + 2 * k)) * size;
    loop_edge(cpu, 9, resume);
  }
  sw(m + kMeshRecords16, uint32_t(p));
  p += uint64_t(l.records_a) * lhu(m + kMeshCount16);
  sw(m + kMeshRecords20, uint32_t(p));
  p += uint64_t(kLampBytes) * lhu(m + kMeshCount20);
  course_file_need(m, p - m, l.block);
  // The renderers walk the polygons by their own record sizes, and on
  // through the records after them.
  uint64_t drawn = uint64_t(l.records_a) * lhu(m + kMeshCount16) +
                   uint64_t(kLampBytes) * lhu(m + kMeshCount20);
  for (uint32_t k = 0; k < kMeshKinds; ++k)
    drawn += uint64_t(lhu(m + kMeshPrimCounts + 2 * k)) * l.drawn[k];
  course_file_need(lw(m + kMeshPrims), drawn, l.block);
  return uint32_t(p);
}

}  // namespace

void course_file_need(uint32_t at, uint64_t bytes, const char* block) {
  if (at < g_file_start || uint64_t(at) + bytes > g_file_end)
    rt_fatal("course %d: %s at %08x runs past the end of its file (%llu bytes from %08x)",
             int32_t(lw(kLoadedCourse)), block, at, (unsigned long long)(g_file_end - g_file_start),
             g_file_start);
}

void course_file_fault(const char* what, uint32_t value) {
  rt_fatal("course %d: %s (%08x)", int32_t(lw(kLoadedCourse)), what, value);
}

void archive_pair_directory(uint32_t dir, uint32_t n) {
  uint32_t data = kArchiveDirectory + kArcEntries + kArcEntryBytes * (2 * n + 1);
  for (uint32_t w = 0; w < kArcEntries; w += 4) sw(dir + w, lw(kArchiveDirectory + w));
  for (uint32_t w = 0; w < kArcEntryBytes; w += 4) {
    sw(dir + kArcEntries + kArcEntryBytes * kPairData + w, lw(data + w));
    sw(dir + kArcEntries + kArcEntryBytes * kPairImages + w, lw(data - kArcEntryBytes + w));
  }
}

uint32_t pair_image_count(uint32_t file, uint32_t dir, const char* owner, uint32_t n) {
  uint32_t count = lw(file + kImfCount);
  uint32_t bytes = lw(dir + kArcEntries + kArcEntryBytes * kPairImages + kArcEntrySize);
  if (kImfEntries + uint64_t(kImfEntryBytes) * count > bytes)
    rt_fatal("%s %d: its image file names %u images in %u bytes", owner, int32_t(n), count, bytes);
  return count;
}

// writes the addresses of the 33 object placement groups; v0 = the address
// after the last group (the section table)
void tamain_8002452c(CPU* cpu) {
  charge(cpu, 6);
  uint32_t d = cpu->a0();
  course_file_need(d, kCdGroupData, "the header");
  uint32_t g = d + kCdGroupData;
  for (uint32_t i = 0; i < kGroupCount; ++i) {
    course_file_need(g, 4, "the placement groups");
    sw(d + kCdGroups + 4 * i, g);
    g += 4 + kPlacementBytes * lw(g);
    loop_edge(cpu, 9, 0x8002452c);
  }
  ret(cpu, g);
}

// writes the addresses of a section mesh's arrays; v0 = the address after it
void tamain_80024570(CPU* cpu) {
  charge(cpu, 20);
  const MeshLayout mesh = {kMeshHeaderBytes, 4, kBbBytes, false, kSecPolyBytes, "a section mesh"};
  ret(cpu, relocate_arrays(cpu, cpu->a0(), mesh, 0x80024570));
}

// the end of a counted list of 8-byte entries
void tamain_800245f8(CPU* cpu) {
  charge(cpu, 5);
  uint32_t at = cpu->a0();
  course_file_need(at, 4, "an edge list");
  ret(cpu, at + 4 + 8 * lw(at));
}

// writes the address of each cell's list of a section's surface grid and
// turns each entry (kind and index of a primitive of the section's first
// mesh) into the primitive's address; v0 = the address after the lists
void tamain_80024610(CPU* cpu) {
  charge(cpu, 8);
  uint32_t g = cpu->a0(), s = cpu->a1();
  uint32_t mesh = s + kSecMesh;
  course_file_need(g, kGridHeaderBytes, "a surface grid");
  uint32_t p = g + kGridHeaderBytes;
  for (uint32_t c = 0; c < kGridCells; ++c) {
    sw(g + kGridLists + 4 * c, p);
    uint32_t n = lhu(g + kGridCounts + 2 * c);
    course_file_need(p, 4ull * n, "a surface grid");
    for (uint32_t e = 0; e < n; ++e) {
      uint32_t w = lw(p), kind = (w >> 16) & 7, index = w & 0xffff;
      if (index >= lhu(mesh + kMeshPrimCounts + 2 * kind))
        course_file_fault("a surface grid entry lies outside its mesh", w);
      sw(p, lw(mesh + kMeshPrims + 4 * kind) + index * lbu(kMeshKindSizes + kind));
      p += 4;
      loop_edge(cpu, 14, 0x80024610);
    }
    loop_edge(cpu, 7, 0x80024610);
  }
  ret(cpu, p);
}

// the end of a counted list of 16-bit entries, padded to a word
void tamain_800246b8(CPU* cpu) {
  charge(cpu, 6);
  uint32_t at = cpu->a0();
  course_file_need(at, 2, "a visible-section list");
  ret(cpu, at + 2 + ((2 * lhu(at)) | 2));
}

// relocates the section table: each section's address, its meshes, edge
// list, grid and visible list, the records after the sections, then each
// section's neighbours as records; v0 = the address after the table
void tamain_800246d4(CPU* cpu) {
  charge(cpu, 16);
  GuestFrame<{.size = 40, .ra_at = 32, .s_at = 16, .s_count = 4}> f(cpu);
  uint32_t t = cpu->a0();
  course_file_need(t, kStSections, "the section table");
  uint32_t count = lhu(t + kStCount);
  course_file_need(t, kStSections + 4ull * count, "the section table");
  uint32_t s = t + kStSections + 4 * count;
  for (uint32_t i = 0; i < count; ++i) {
    course_file_need(s, kSecMesh, "a section");
    sw(t + kStSections + 4 * i, s);
    uint32_t mesh2 = CALL_RA(tamain_80024570, kCallRa, s + kSecMesh);
    sw(s + kSecMesh2, mesh2);
    uint32_t edges = CALL_RA(tamain_80024570, kCallRa, mesh2);
    sw(s + kSecEdges, edges);
    uint32_t grid = CALL_RA(tamain_800245f8, kCallRa, edges);
    sw(s + kSecGrid, grid);
    uint32_t visible = CALL_RA(tamain_80024610, kCallRa, grid, s);
    sw(s + kSecVisible, visible);
    s = CALL_RA(tamain_800246b8, kCallRa, visible);
    loop_edge(cpu, 22, 0x800246d4);
  }
  course_file_need(s, kExtraBytes * uint64_t(lhu(t + kStExtras)) + 4, "the records after the sections");
  sw(t + kStExtrasAt, s);
  uint32_t tail = s + kExtraBytes * lhu(t + kStExtras);
  uint32_t end = tail + 4 + kTailBytes * lw(tail);
  course_file_need(tail, 4 + kTailBytes * uint64_t(lw(tail)), "the records after the sections");
  count = lhu(t + kStCount);
  for (uint32_t i = 0; i < count; ++i) {
    uint32_t sec = lw(t + kStSections + 4 * i);
    sw(sec + kSecPrev, neighbour(t, sec, int16_t(lhu(sec + kSecPrevIndex)), count));
    sw(sec + kSecNext, neighbour(t, sec, int16_t(lhu(sec + kSecNextIndex)), count));
    loop_edge(cpu, 20, 0x800246d4);
  }
  ret(cpu, end);
  f.leave();
}

// writes the addresses of the level-of-detail tables; v0 = the address after
// the last one
void tamain_80024830(CPU* cpu) {
  charge(cpu, 8);
  uint32_t b = cpu->a0();
  course_file_need(b, kLodTables, "the level-of-detail block");
  uint32_t n = lw(b);
  course_file_need(b, kLodTables + 4ull * n, "the level-of-detail block");
  uint32_t p = b + kLodTables + 4 * n;
  for (uint32_t i = 0; i < n; ++i) {
    course_file_need(p, kLodTableEntries, "a level-of-detail table");
    sw(b + kLodTables + 4 * i, p);
    p += kLodTableEntries + kLodEntryBytes * lhu(p);
    loop_edge(cpu, 9, 0x80024830);
  }
  ret(cpu, p);
}

// squares the distances of every level-of-detail table and turns each model
// index other than -1 into the model's address in the model block a1
void tamain_80024884(CPU* cpu) {
  charge(cpu, 10);
  GuestFrame<{.size = 40, .ra_at = 32, .s_at = 16, .s_count = 4}> f(cpu);
  uint32_t b = cpu->a0(), models = cpu->a1();
  uint32_t n = lw(b);
  for (uint32_t i = 0; i < n; ++i) {
    uint32_t table = lw(b + kLodTables + 4 * i);
    course_file_need(table, kLodTableEntries + kLodEntryBytes * uint64_t(lhu(table)), "a level-of-detail table");
    CALL_RA(tamain_8006ea24, kCallRa, table);
    uint32_t entries = lhu(table);
    for (uint32_t e = 0; e < entries; ++e) {
      uint32_t at = table + kLodTableEntries + kLodEntryBytes * e + kLodEntryModel;
      uint32_t index = lw(at);
      if (index != kNoModel) sw(at, lw(models + kObjModels + 4 * index));
      loop_edge(cpu, 11, 0x80024884);
    }
    loop_edge(cpu, 9, 0x80024884);
  }
  f.leave();
}

// writes the address of each object model and relocates it; v0 = the
// address after the block
void tamain_80024950(CPU* cpu) {
  charge(cpu, 8);
  GuestFrame<{.size = 40, .ra_at = 32, .s_at = 16, .s_count = 4}> f(cpu);
  uint32_t b = cpu->a0();
  course_file_need(b, kObjModels, "the object model block");
  uint32_t n = lw(b);
  course_file_need(b, kObjModels + 4ull * n, "the object model block");
  uint32_t p = b + kObjModels + 4 * n;
  for (uint32_t i = 0; i < n; ++i) {
    sw(b + kObjModels + 4 * i, p);
    p = CALL_RA(tamain_8002f7e4, kCallRa, p);
    p = CALL_RA(tamain_8002f87c, kCallRa, p);
    loop_edge(cpu, 12, 0x80024950);
  }
  ret(cpu, p);
  f.leave();
}

// the end of a camera zone's point list; 0 for a list kind other than 0 and 1
void tamain_800249cc(CPU* cpu) {
  charge(cpu, 10);
  uint32_t at = cpu->a0();
  course_file_need(at, kPointListItems, "a point list");
  uint32_t kind = lhu(at + kPointListKind), m = lhu(at + kPointListCount);
  ret(cpu, kind < 2 ? at + kPointListItems + kListItemBytes[kind] * m : 0);
}

// writes the address of each camera zone record, stepping over each by its
// kind; v0 = the address after the last record
void tamain_80024a20(CPU* cpu) {
  charge(cpu, 8);
  GuestFrame<{.size = 32, .ra_at = 24, .s_at = 16, .s_count = 2}> f(cpu);
  uint32_t b = cpu->a0();
  course_file_need(b, kZoneRecords, "the camera-zone block");
  uint32_t n = lhu(b + kZoneCount);
  course_file_need(b, kZoneRecords + 4ull * n, "the camera-zone block");
  uint32_t p = b + kZoneRecords + 4 * n;
  for (uint32_t i = 0; i < n; ++i) {
    sw(b + kZoneRecords + 4 * i, p);
    course_file_need(p, 2, "a camera zone");
    uint32_t kind = lhu(p + kZoneKind);
    if (kind == 0 || kind == 3) {
      uint32_t list = p + kZoneFixedBytes[kind];
      p = CALL_RA(tamain_800249cc, kCallRa, list);
      if (p == 0) course_file_fault("a camera zone's point list is of no known kind", lhu(list));
    } else if (kind < 4) {
      p += kZoneFixedBytes[kind];
    }
    loop_edge(cpu, 14, 0x80024a20);
  }
  ret(cpu, p);
  f.leave();
}

// relocates the course data file a0 in place and points the course cells at it
void tamain_80024b14(CPU* cpu) {
  charge(cpu, 14);
  GuestFrame<{.size = 32, .ra_at = 24, .s_at = 16, .s_count = 2}> f(cpu);
  uint32_t d = cpu->a0();
  sw(kCourseDataCell, d);
  uint32_t table = CALL_RA(tamain_8002452c, kCallRa, d);
  sw(d + kCdSectionTable, table);
  sw(kSectionTableCell, table);
  uint32_t lod = CALL_RA(tamain_800246d4, kCallRa, table);
  sw(d + kCdLodBlock, lod);
  uint32_t models = CALL_RA(tamain_80024830, kCallRa, lod);
  uint32_t zones = CALL_RA(tamain_80024950, kCallRa, models);
  sw(d + kCdZoneBlock, zones);
  CALL_RA(tamain_80024884, kCallRa, lod, models);
  sw(kLineBlockCell, CALL_RA(tamain_80024a20, kCallRa, zones));
  f.leave();
}

// fills the fog table from course record a0: zero up to the fog's start,
// then with the ramp on an eased rise to the record's scale at its end, held
// to the last entry
void tamain_80024bac(CPU* cpu) {
  charge(cpu, 20);
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  uint32_t rec = CALL_RA(tamain_8006e3b4, kCallRa, cpu->a0());
  uint32_t flags = lbu(rec), scale = lbu(rec + 3);
  int32_t start = int32_t((lbu(rec + 1) * 131) >> 7), end = int32_t((lbu(rec + 2) * 131) >> 7);
  bool ramp = (flags & kFogOn) != 0;
  int32_t i = 0;
  for (; i < start; ++i) {
    sh(kFogTable + 2 * uint32_t(i), 0);
    loop_edge(cpu, 5, 0x80024bac);
  }
  uint32_t last = 0;
  if (end >= start) {
    for (; i <= end; ++i) {
      int32_t x = start == end ? 4096 : int32_t(quot_s(uint32_t(i - start) << 12, uint32_t(end - start)));
      int32_t d = 4096 - x;
      int32_t v = ramp ? 4096 - ((d * d) >> 12) : 0;
      last = uint32_t(v * int32_t(scale)) >> 12;
      sh(kFogTable + 2 * uint32_t(i), last);
      loop_edge(cpu, 24, 0x80024bac);
    }
  }
  for (; i < int32_t(kFogEntries); ++i) {
    sh(kFogTable + 2 * uint32_t(i), last);
    loop_edge(cpu, 5, 0x80024bac);
  }
  f.leave();
}

// loads course a0 unless it is the one loaded: its images to VRAM, then its
// data over them, parsed, with its racing lines set up
void tamain_80024d18(CPU* cpu) {
  charge(cpu, 30);
  GuestFrame<{.size = 88, .ra_at = 80, .s_at = 68, .s_count = 3}> f(cpu);
  uint32_t c = cpu->a0();
  if (lw(kLoadedCourse) == c) {
    f.leave();
    return;
  }
  sw(kLoadedCourse, c);
  sh(kCarLoadMark, 0);
  uint32_t name = CALL_RA(tamain_8006ea70, kCallRa, c);
  uint32_t long_name = CALL_RA(tamain_8006ea9c, kCallRa, c);
  CALL_RA(tamain_8008b840, kCallRa, kCourseLoadText, c, name, long_name);
  uint32_t arc = CALL_RA(tamain_8006eac8, kCallRa);

  // The archive's directory, then the load's own: the header, the data
  // entry, the images entry (the primitive buffer's area is overwritten by
  // the images).
  uint32_t sector = f.sp() + 24, dir = f.sp() + 28;
  static_assert(28 + kPairDirBytes <= 68, "the directory lies below the saved registers");
  CALL_RA(tamain_8006ad00, kCallRa, arc, sector, kArchiveDirectory, kArchiveDirectoryBytes);
  archive_pair_directory(dir, c);
  CALL_RA(tamain_8006ae3c, kCallRa, arc, dir, lw(sector), kPairImages, kCourseLoadArea, 0);
  uint32_t count = pair_image_count(kCourseLoadArea, dir, "course", c);

  // The image records live on this stack until the load ends.
  uint32_t reserved = kImageRecordBytes * count + 8;
  cpu->sp() -= reserved;
  sw(kImageRecordsCell, cpu->sp() + kImageRecordBytes);
  sw(kImageCountCell, 0);
  CALL_RA(tamain_800310e8, kCallRa, kCourseLoadArea);

  CALL_RA(tamain_8006ae3c, kCallRa, arc, dir, lw(sector), kPairData, kCourseLoadArea, 0);
  g_file_start = kCourseLoadArea;
  g_file_end = uint64_t(kCourseLoadArea) + lw(dir + kArcEntries + kArcEntryBytes * kPairData + kArcEntrySize);
  CALL_RA(tamain_80024b14, kCallRa, kCourseLoadArea);
  CALL_RA(tamain_80053860, kCallRa, lw(kLineBlockCell));
  g_file_start = kRamStart;
  g_file_end = kRamEnd;
  cpu->sp() += reserved;
  f.leave();
}

// writes the addresses of an object model's arrays; v0 = the address after
// them (its counted list of 16-byte records follows)
void tamain_8002f7e4(CPU* cpu) {
  charge(cpu, 20);
  const MeshLayout model = {kObjHeaderBytes, 2, 28, true, kObjPolyBytes, "an object model"};
  ret(cpu, relocate_arrays(cpu, cpu->a0(), model, 0x8002f7e4));
}

// the end of a counted list of 16-byte entries
void tamain_8002f87c(CPU* cpu) {
  charge(cpu, 5);
  uint32_t at = cpu->a0();
  course_file_need(at, 4, "an object model's records");
  ret(cpu, at + 4 + 16 * lw(at));
}
