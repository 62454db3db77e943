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
};
const CourseFile kCourses[] = {
    {"open", kOpenCourseFile, sizeof kOpenCourseFile, 3},
    {"oval", kOvalCourseFile, sizeof kOvalCourseFile, 8},
    {"race", kRaceCourseFile, sizeof kRaceCourseFile, kRaceSections},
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
