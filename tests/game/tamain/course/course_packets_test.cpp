// The kit's synthetic course files as the course renderers read them: each
// mesh's polygon records are walked from its first as one run, kind after
// kind, at the renderers' record sizes; every kind's records must begin
// where the parser put that kind (so the parser's size tables and the
// renderers agree), the run must end at the records that follow the
// polygons, and every record's first colour word must carry its kind's GPU
// command, which the renderers send as the packet's command under a tag of
// that kind's length. A record with another command made the GPU read the
// packet's last words as commands of their own (drawing-area words among
// them) or swallow the next packets. The billboards and lights after the
// polygons are held to their colour words' rules too, and the sky file's
// prebuilt packets, linked as they stand, to their kinds' tags and commands.
#include "course_packets_test.routines.h"
#include "game/tamain/course/course_data.h"
#include "tests/game/tamain/course/course_kit.h"

#include <cstdio>
#include <string>
#include <vector>

using namespace course_test;

namespace {

// Record bytes and GPU commands by kind: flat, Gouraud, textured and
// Gouraud-textured triangles and quadrilaterals. Sections keep their
// textures in descriptors; object records carry three texture words.
constexpr uint32_t kSectionBytes[8] = {12, 12, 20, 24, 12, 12, 20, 24};
constexpr uint32_t kObjectBytes[8] = {12, 12, 20, 24, 24, 24, 32, 36};
constexpr uint32_t kCommands[8] = {0x20, 0x28, 0x30, 0x38, 0x24, 0x2C, 0x34, 0x3C};
// The command byte's two low bits (semi-transparency, raw texture) are the
// record's own choice.
constexpr uint32_t kCommandMask = 0xFC;
constexpr uint32_t kColourWord = 8;

class CoursePackets : public CourseTest {};

// After the polygons: the billboards, whose colour word (+12) carries the
// textured quadrilateral's command, and the lights (20 bytes), whose colour
// word (+16) has none (their drawing adds its own).
constexpr uint32_t kBillboardColour = 12, kLightColour = 16, kLightBytes = 20;
constexpr uint32_t kTexturedQuad = 0x2C;

struct Family {
  const uint32_t* sizes;
  uint32_t billboard_bytes;
};
constexpr Family kSection = {kSectionBytes, 16}, kObject = {kObjectBytes, 28};

// Walks one mesh or model at m; returns the number of faults, each reported.
int walk(uint32_t m, const Family& fam, const std::string& what) {
  const uint32_t* sizes = fam.sizes;
  int faults = 0;
  uint32_t rec = lw(m + kMeshPrims);
  for (uint32_t k = 0; k < 8; ++k) {
    const uint32_t n = lhu(m + kMeshPrimCounts + 2 * k);
    if (n != 0 && rec != lw(m + kMeshPrims + 4 * k)) {
      ADD_FAILURE() << what << " kind " << k << ": the renderers' walk reaches 0x" << std::hex << rec
                    << ", the parser put the kind at 0x" << lw(m + kMeshPrims + 4 * k);
      ++faults;
    }
    for (uint32_t i = 0; i < n; ++i, rec += sizes[k]) {
      const uint32_t cmd = lbu(rec + kColourWord + 3);
      if ((cmd & kCommandMask) != kCommands[k]) {
        ADD_FAILURE() << what << " kind " << k << " record " << i << ": command 0x" << std::hex << cmd
                      << ", want 0x" << kCommands[k] << " (+ 0..3)";
        ++faults;
      }
    }
  }
  if (rec != lw(m + kMeshRecords16)) {
    ADD_FAILURE() << what << ": the polygons end at 0x" << std::hex << rec << ", the next records begin at 0x"
                  << lw(m + kMeshRecords16);
    ++faults;
  }
  for (uint32_t i = 0; i < lhu(m + kMeshCount16); ++i) {
    const uint32_t cmd = lbu(lw(m + kMeshRecords16) + fam.billboard_bytes * i + kBillboardColour + 3);
    if ((cmd & kCommandMask) != kTexturedQuad) {
      ADD_FAILURE() << what << " billboard " << i << ": command 0x" << std::hex << cmd;
      ++faults;
    }
  }
  for (uint32_t i = 0; i < lhu(m + kMeshCount20); ++i) {
    const uint32_t top = lbu(lw(m + kMeshRecords20) + kLightBytes * i + kLightColour + 3);
    if (top != 0) {
      ADD_FAILURE() << what << " light " << i << ": colour's top byte 0x" << std::hex << top;
      ++faults;
    }
  }
  return faults;
}

struct CourseFile {
  const char* name;
  const uint8_t* bytes;
  size_t size;
  uint32_t sections;
  uint32_t images;  // the course whose image file it draws from
};
const CourseFile kCourses[] = {
    {"open", kOpenCourseFile, sizeof kOpenCourseFile, 3, kOpenCourse},
    {"oval", kOvalCourseFile, sizeof kOvalCourseFile, 8, kOvalCourse},
    {"race", kRaceCourseFile, sizeof kRaceCourseFile, kRaceSections, kOvalCourse},  // in the oval's images
};

TEST_F(CoursePackets, EveryPolygonRecordLiesWhereTheRenderersStepAndCarriesItsKindsCommand) {
  for (const CourseFile& c : kCourses) {
    SCOPED_TRACE(c.name);
    put_bytes(kLoad, c.bytes, c.size);
    guest_call(tamain_80024b14, {kLoad});
    const uint32_t cd = lw(kCourseDataCell), table = lw(cd + kCdSectionTable);
    ASSERT_EQ(lhu(table + kStCount), c.sections);
    int walked = 0;
    for (uint32_t s = 0; s < c.sections; ++s) {
      const uint32_t sec = lw(table + kStSections + 4 * s);
      EXPECT_EQ(walk(sec + kSecMesh, kSection, "section " + std::to_string(s)), 0);
      EXPECT_EQ(walk(lw(sec + kSecMesh2), kSection, "section " + std::to_string(s) + "'s second mesh"), 0);
      walked += 2;
    }
    // The object models, by the level-of-detail tables that name them.
    const uint32_t lod = lw(cd + kCdLodBlock);
    const uint32_t tables = lw(lod);
    ASSERT_LT(tables, 64u);
    for (uint32_t t = 0; t < tables; ++t) {
      const uint32_t tab = lw(lod + kLodTables + 4 * t);
      const uint32_t levels = lhu(tab);
      ASSERT_LT(levels, 16u);
      for (uint32_t l = 0; l < levels; ++l) {
        const uint32_t model = lw(tab + kLodTableEntries + kLodEntryBytes * l + kLodEntryModel);
        if (model == kNoModel) continue;
        EXPECT_EQ(walk(model, kObject, "model of table " + std::to_string(t) + " level " + std::to_string(l)),
                  0);
        ++walked;
      }
    }
    EXPECT_GT(walked, int(2 * c.sections));  // the models were reached too
  }
}

// The course's images as its image file places them in VRAM: a count, a
// name (16 bytes) and an offset an image; an image its number, its flags
// (the depth in the two low bits, 8: a colour table first) and its blocks,
// each a byte length, x, y, width and height (16-bit units) and its words.
struct Rect {
  int32_t x, y, w, h;
  bool holds(int32_t px, int32_t py) const { return px >= x && px < x + w && py >= y && py < y + h; }
};
struct Picture {
  uint32_t depth;
  bool palette;
  Rect table, pixels;
};
std::vector<Picture> pictures_of(const Bytes& f) {
  auto u32 = [&f](size_t at) { return uint32_t(f[at] | f[at + 1] << 8 | f[at + 2] << 16 | uint32_t(f[at + 3]) << 24); };
  auto s16 = [&f](size_t at) { return int32_t(int16_t(f[at] | f[at + 1] << 8)); };
  auto rect = [&](size_t at) { return Rect{s16(at + 4), s16(at + 6), s16(at + 8), s16(at + 10)}; };
  std::vector<Picture> out;
  for (uint32_t i = 0; i < u32(0); ++i) {
    size_t at = u32(4 + 20 * i + 16) + 4;
    Picture p{u32(at) & 3, (u32(at) & 8) != 0, {}, {}};
    at += 4;
    if (p.palette) p.table = rect(at), at += u32(at);
    p.pixels = rect(at);
    out.push_back(p);
  }
  return out;
}

// Where a polygon's three texture words (u,v of a and the colour table; of
// b and the page; of c, and of d for a quadrilateral) make the GPU read:
// each corner's texel in the page (4-bit texels four to a 16-bit unit,
// 8-bit two, 15-bit one), and the colour table when the page has one. All
// of it must be one of the course's images, so a polygon shows its texture
// and never samples the frame buffers or another file's VRAM.
std::string texture_fault(const std::vector<Picture>& pics, uint32_t w0, uint32_t w1, uint32_t w2, bool quad) {
  const uint32_t page = w1 >> 16, clut = w0 >> 16, depth = page >> 7 & 3;
  const int32_t px = int32_t(page & 15) * 64, py = int32_t(page >> 4 & 1) * 256;
  const uint32_t uv[4] = {w0 & 0xFFFF, w1 & 0xFFFF, w2 & 0xFFFF, w2 >> 16};
  char text[96];
  for (const Picture& p : pics) {
    if (p.depth != depth) continue;
    bool inside = true;
    for (uint32_t c = 0; c < (quad ? 4u : 3u); ++c)
      inside = inside && p.pixels.holds(px + int32_t((uv[c] & 0xFF) >> (2 - depth)), py + int32_t(uv[c] >> 8));
    if (!inside) continue;
    if (depth == 2) return "";
    if (p.palette && int32_t(clut & 63) * 16 == p.table.x && int32_t(clut >> 6 & 511) == p.table.y) return "";
    std::snprintf(text, sizeof text, "colour table 0x%04x is not its image's", clut);
    return text;
  }
  std::snprintf(text, sizeof text, "page 0x%04x u,v %04x %04x %04x %04x lie on none of the images", page, uv[0],
                uv[1], uv[2], uv[3]);
  return text;
}

// Every section and object polygon of the kit's courses names corners
// inside its own vertex pool (a corner past it reads the records after the
// pool as a vertex: polygons hundreds of pixels across), a section's
// textured kinds a descriptor inside the course's table, and every texture
// (both sets of a descriptor, an object record's words) lands on the
// course's images.
TEST_F(CoursePackets, EveryPolygonsCornersAreInItsPoolAndItsTextureOnTheCoursesImages) {
  constexpr uint32_t kObjectVertexCount = 44;  // uint16 for an object model
  constexpr uint32_t kDescriptorBytes = 32, kNearSet = 4, kFarSet = 16;
  for (const CourseFile& c : kCourses) {
    SCOPED_TRACE(c.name);
    const std::vector<Picture> pics = pictures_of(image_file(c.images));
    ASSERT_FALSE(pics.empty());
    put_bytes(kLoad, c.bytes, c.size);
    guest_call(tamain_80024b14, {kLoad});
    const uint32_t cd = lw(kCourseDataCell), table = lw(cd + kCdSectionTable);
    const uint32_t descriptors = lhu(table + kStExtras), desc_at = lw(table + kStExtrasAt);
    ASSERT_GT(descriptors, 0u);
    for (uint32_t d = 0; d < descriptors; ++d)
      for (uint32_t set : {kNearSet, kFarSet}) {
        const uint32_t at = desc_at + kDescriptorBytes * d + set;
        EXPECT_EQ(texture_fault(pics, lw(at), lw(at + 4), lw(at + 8), true), "") << "descriptor " << d;
      }
    int polygons = 0, textured = 0;
    auto check_mesh = [&](uint32_t m, uint32_t pool, bool object, const std::string& what) {
      const uint32_t* sizes = object ? kObjectBytes : kSectionBytes;
      const uint32_t bits = object ? 10 : 9, mask = (1u << bits) - 1;
      for (uint32_t k = 0; k < 8; ++k) {
        uint32_t rec = lw(m + kMeshPrims + 4 * k);
        for (uint32_t i = 0; i < lhu(m + kMeshPrimCounts + 2 * k); ++i, rec += sizes[k], ++polygons) {
          const uint32_t w0 = lw(rec), w1 = lw(rec + 4);
          uint32_t corners[4] = {w0 & mask, w0 >> bits & mask, w0 >> 2 * bits & mask, w1 & mask};
          for (uint32_t v = 0; v < (k & 1 ? 4u : 3u); ++v)
            EXPECT_LT(corners[v], pool) << what << " kind " << k << " record " << i << " corner " << v;
          if (k < 4) continue;
          ++textured;
          if (object) {
            EXPECT_EQ(texture_fault(pics, lw(rec + 12), lw(rec + 16), lw(rec + 20), k & 1), "")
                << what << " kind " << k << " record " << i;
          } else {
            EXPECT_LT(w1 >> 9 & 0x3FFF, descriptors) << what << " kind " << k << " record " << i;
          }
        }
      }
    };
    for (uint32_t s = 0; s < c.sections; ++s) {
      const uint32_t sec = lw(table + kStSections + 4 * s);
      check_mesh(sec + kSecMesh, lw(sec + kSecMesh + kMeshVertexCount), false, "section " + std::to_string(s));
      const uint32_t m2 = lw(sec + kSecMesh2);
      check_mesh(m2, lw(m2 + kMeshVertexCount), false, "section " + std::to_string(s) + "'s second mesh");
    }
    const uint32_t lod = lw(cd + kCdLodBlock);
    for (uint32_t t = 0; t < lw(lod); ++t) {
      const uint32_t tab = lw(lod + kLodTables + 4 * t);
      for (uint32_t l = 0; l < lhu(tab); ++l) {
        const uint32_t model = lw(tab + kLodTableEntries + kLodEntryBytes * l + kLodEntryModel);
        if (model != kNoModel) check_mesh(model, lhu(model + kObjectVertexCount), true, "model " + std::to_string(t));
      }
    }
    EXPECT_GT(polygons, int(4 * c.sections));
    EXPECT_GT(textured, int(c.sections));
  }
}

// The sky file: a 56-byte head (+36 the vertex count, +40 the eight kinds'
// counts), the 8-byte vertices, then two lists of records, each two index
// words and the kind's packet, tag first.
constexpr uint32_t kSkyRecordBytes[8] = {28, 32, 36, 44, 40, 48, 48, 60};
constexpr uint32_t kSkyPacketWords[8] = {4, 5, 6, 8, 7, 9, 9, 12};

TEST(CourseSky, EverySkyPacketCarriesItsKindsTagCountAndCommand) {
  const auto u16 = [](size_t at) { return uint32_t(kSkyModelFile[at] | kSkyModelFile[at + 1] << 8); };
  size_t at = 56 + 8 * (u16(36) | u16(38) << 16);
  int records = 0;
  for (int list = 0; list < 2; ++list) {
    for (uint32_t k = 0; k < 8; ++k) {
      for (uint32_t i = 0; i < u16(40 + 2 * k); ++i, at += kSkyRecordBytes[k], ++records) {
        ASSERT_LE(at + kSkyRecordBytes[k], sizeof kSkyModelFile);
        EXPECT_EQ(kSkyModelFile[at + 8 + 3], kSkyPacketWords[k]) << "list " << list << " kind " << k << " record " << i;
        EXPECT_EQ(kSkyModelFile[at + 12 + 3] & kCommandMask, kCommands[k])
            << "list " << list << " kind " << k << " record " << i;
      }
    }
  }
  EXPECT_GT(records, 8);
}

}  // namespace
