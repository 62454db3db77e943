// A car from the disc to the screen on the real run time: a synthetic ISO
// 9660 image holds the car archive (a picture file with its texture page,
// colour tables and car data, and a one-level model file with one face-on
// raw-textured quadrilateral). From a cold start the drive, the interrupt
// manager, the CD library and the read machine load the archive's table
// and then, through the model loader, both files; the graphics library puts
// the page and the tables into VRAM; the race's first car pass draws the car
// into an ordering table that the graphics library draws on the software
// renderer. The car sits at depth H on the view axis, so a model point
// (x, y, 0) lands exactly on (160 + x, 120 + y): the expected picture comes
// from that and from the files' bytes, not from the code. The wheels and the
// second pass stand in; everything else is the game's.
#include "game/common/models/car_model.h"
#include "game/common/cars/race_entry.h"
#include "game/common/maths/view_work.h"
#include "race_car_disc_test.routines.h"
#include "runtime/renderer.h"
#include "tests/game/common/engine/files_kit.h"
#include "tests/game/common/sdk/gpu/gpu_kit.h"
#include "tests/game/common/models/race_car_kit.h"
#include "tests/kit/disc_fixture.h"

#include <optional>
#include <vector>

namespace {

using files_test::ArcEntry;
using files_test::Bytes;

// tamain's cells of the model loader.
constexpr uint32_t kRecordSizes = 0x8008e294, kLoadParams = 0x800c00f8, kIndexBase = 0x800974c8;
constexpr uint32_t kFrameOt = 0x800b6368, kPacketCell = 0x800bfe7c;

// Where the test puts things.
constexpr uint32_t kArena = 0x80180000, kArenaSize = 0x40000;
constexpr uint32_t kName = 0x80160000, kPageSlots = 0x80160100, kClutSlots = 0x80160200;
constexpr uint32_t kCam = 0x80130000, kDrawEnv = 0x80105000;
constexpr uint32_t kOt = 0x80108000, kOtEntries = 4096;  // up to 0x8010C000
constexpr uint32_t kPackets = 0x80110000;

constexpr uint16_t kSizes[8] = {16, 16, 24, 28, 28, 28, 36, 40};  // bytes per record of each kind

// The race: one entry, model 1 in colour variant 1; the loader's slots put
// model place 0's page at texture page 0x1A, VRAM (640, 256), and entry 0's
// tables at colour slot (320 / 16) | 480 << 6, VRAM (320, 480).
constexpr uint32_t kModelNo = 1, kVariant = 1;
constexpr uint32_t kPageSlot = 0x1A, kPageX = 640, kPageY = 256;
constexpr uint32_t kClutX = 320, kClutY = 480, kClutSlot = kClutX / 16 | kClutY << 6;
// The quad's own palette field, added to the slot: 16 colours on, 2 rows down.
constexpr uint32_t kQuadPalette = 1 | 2 << 6;
constexpr int kU0 = 100, kV0 = 30;  // the quad's top-left texel

// The picture file's texels (4-bit, 256 x 256) and colour tables (three
// variants of 64 x 4), none of them 0, which would be transparent.
int texel(int u, int v) { return (u * 3 + v * 5 + (u >> 3) + (v >> 4)) & 15; }
uint16_t table_colour(uint32_t variant, uint32_t row, uint32_t k) {
  return uint16_t(1 + k + 64 * row + 256 * variant);
}

using files_test::put16;
using files_test::put32;

std::vector<uint16_t> page_words() {
  std::vector<uint16_t> w(64 * 256, 0);
  for (int v = 0; v < 256; ++v)
    for (int u = 0; u < 256; ++u) w[size_t(v * 64 + u / 4)] |= uint16_t(texel(u, v) << (4 * (u & 3)));
  return w;
}
std::vector<uint16_t> table_words(uint32_t variant) {
  std::vector<uint16_t> w(64 * 4);
  for (uint32_t row = 0; row < 4; ++row)
    for (uint32_t k = 0; k < 64; ++k) w[row * 64 + k] = table_colour(variant, row, k);
  return w;
}
uint8_t car_data(uint32_t b) { return uint8_t(0xC0 ^ (7 * b)); }

Bytes picture_file() {
  Bytes f(kPictureCluts + 3 * kPictureClutSize, 0);
  for (uint32_t b = 0; b < kPictureCarDataSize; ++b) f[kPictureCarData + b] = car_data(b);
  std::vector<uint16_t> page = page_words();
  for (size_t i = 0; i < page.size(); ++i) put16(f, kPicturePage + 2 * i, page[i]);
  for (uint32_t variant = 0; variant < 3; ++variant) {
    std::vector<uint16_t> t = table_words(variant);
    for (size_t i = 0; i < t.size(); ++i) put16(f, kPictureCluts + kPictureClutSize * variant + 2 * i, t[i]);
  }
  return f;
}

// The model file as it lies on the disc: one level, one part of four
// vertices, one normal and one raw-textured quad (kind 5), an empty tail;
// the addresses are the relocation's to write.
constexpr uint32_t kFilePart = kModelFirstLevel + kModelLevelSize;
constexpr uint32_t kFileVerts = kFilePart + kPartHeaderSize, kFileNormals = kFileVerts + 4 * 8;
constexpr uint32_t kFileQuad = kFileNormals + 8, kFileTail = kFileQuad + 28;
constexpr uint32_t kModelFileSize = kFileTail + kTailHeaderSize;

Bytes model_file() {
  Bytes f(kModelFileSize, 0);
  put16(f, kModelFrontWidth + 2, 40);  // tyre sizes the wheels would need
  put16(f, kModelRearWidth + 2, 40);
  put16(f, kModelLevels, 1);
  put32(f, kModelFirstLevel, 40000u << 14);  // switch distance: 40,000 squared once loaded
  put16(f, kFilePart + kPartVertexCount, 4);
  put16(f, kFilePart + kPartNormalCount, 1);
  put16(f, kFilePart + kPartPrimCounts + 2 * 5, 1);
  const int16_t box[6] = {-32, -32, 0, 32, 32, 0};
  for (uint32_t i = 0; i < 3; ++i) {
    put16(f, kFilePart + kPartBoxMin + 2 * i, uint16_t(box[i]));
    put16(f, kFilePart + kPartBoxMax + 2 * i, uint16_t(box[3 + i]));
  }
  put16(f, kFilePart + kPartScale, 12);  // model units are world units
  const int16_t corners[4][2] = {{-32, -32}, {32, -32}, {32, 32}, {-32, 32}};
  for (uint32_t i = 0; i < 4; ++i) {
    put16(f, kFileVerts + 8 * i, uint16_t(corners[i][0]));
    put16(f, kFileVerts + 8 * i + 2, uint16_t(corners[i][1]));
  }
  const uint32_t u1 = kU0 + 64, v1 = kV0 + 64;
  const uint32_t quad[7] = {0 | 1 << 9 | 2 << 18,  // corners 0-2, two-sided, no overlay
                            3,                     // corner 3, normals 0
                            0,
                            0x2D808080,            // raw-textured quadrilateral
                            kQuadPalette << 16 | kU0 | kV0 << 8,
                            0x000B0000 | u1 | kV0 << 8,  // page 0x0B until the load stamps its own
                            (u1 | v1 << 8) | (kU0 | v1 << 8) << 16};
  for (uint32_t i = 0; i < 7; ++i) put32(f, kFileQuad + 4 * i, quad[i]);
  return f;
}

class RaceCarDiscTest : public CdLibTest {
 protected:
  void SetUp() override {
    CdLibTest::SetUp();
    plant_gpu_library();
    gpu_print_.emplace(kPrintAt);

    // The car archive: entries 2 and 3 are model 1's picture and model files.
    const Bytes picture = picture_file(), model = model_file();
    const uint32_t model_at = 18 * files_test::kSector;
    std::vector<ArcEntry> entries(4, ArcEntry{0, 0, 0});
    entries[2] = {files_test::kSector, uint32_t(picture.size()), uint32_t(picture.size())};
    entries[3] = {model_at, kModelFileSize, kModelFileSize};
    Bytes arc = files_test::archive_header(0, entries);
    arc.resize(files_test::kSector, 0);
    arc.insert(arc.end(), picture.begin(), picture.end());
    arc.resize(model_at, 0);
    arc.insert(arc.end(), model.begin(), model.end());
    use_image(fixture::iso_image({{"DATA/CARS.ARC;1", arc}}));

    // The executable's data the loader and the car pass read (synthetic).
    plant_bit_length_table();
    for (uint32_t k = 0; k < 8; ++k) sh(kRecordSizes + 2 * k, kSizes[k]);
    sw(kIndexBase, 0);
    sh(kLoadParams + kLoadMaxModels, 6);
    sh(kLoadParams + kLoadMaxEntries, 6);
    sw(kLoadParams + kLoadPageSlots, kPageSlots);
    sw(kLoadParams + kLoadArchiveTable, 0);
    sw(kLoadParams + kLoadArchiveName, kName);
    sw(kLoadParams + kLoadClutSlots, kClutSlots);
    put_str(kName, "/DATA/CARS.ARC");
    sh(kPageSlots, kPageSlot);
    sh(kClutSlots, kClutSlot);

    files_test::start_file_layer(kArena, kArenaSize);
    cold_start();
    identify();
    ASSERT_EQ(guest_call(tamain_800867e0, {0}).v0, 1u);  // the graphics library, the manager already running
  }
  void TearDown() override {
    gpu_print_.reset();
    CdLibTest::TearDown();
  }
  std::optional<StandIn> gpu_print_;
};

TEST_F(RaceCarDiscTest, ACarLoadedFromTheDiscIsDrawnWithItsPageAndColourTables) {
  // The race's entry and the load: the archive's table, then the model.
  for (uint32_t b = 0; b < kRaceEntrySize; b += 4) sw(kRaceEntries + b, 0);
  sh(kRaceEntries + kEntryModel, kModelNo);
  sb(kRaceEntries + kEntryVariant, kVariant);
  guest_call(tamain_8006e830, {0, 0});
  ASSERT_NE(lw(kLoadParams + kLoadArchiveTable), 0u);
  ASSERT_EQ(guest_call(tamain_8006e400, {kRaceEntries, 1, 0, 0}).v0, 0u);

  EXPECT_EQ(lhu(kRaceEntries + kEntryPageSlot), kPageSlot);
  EXPECT_EQ(lhu(kRaceEntries + kEntryClutSlot), kClutSlot);
  for (uint32_t b = 0; b < kPictureCarDataSize; ++b)
    ASSERT_EQ(lbu(kRaceEntries + kEntryCarData + b), car_data(b)) << b;
  const uint32_t m = lw(kRaceEntries + kEntryModelFile);
  ASSERT_GE(m, kArena);
  ASSERT_LE(m + kModelFileSize, kArena + kArenaSize);
  EXPECT_EQ(lw(m + kModelFirstLevel + 4), m + kFilePart);
  EXPECT_EQ(lw(m + kModelFirstLevel), 40000u * 40000u);
  EXPECT_EQ(lw(m + kModelTail), m + kFileTail);
  EXPECT_EQ(lw(m + kFilePart + kPartPrims + 4 * 5), m + kFileQuad);
  EXPECT_EQ(lw(m + kFileQuad + kPrimPageWord) >> 16, kPageSlot);

  // VRAM: the page at its slot's rectangle, variant 1's tables at the slot's.
  const uint16_t* vram = g_renderer->vram();
  const std::vector<uint16_t> page = page_words(), tables = table_words(kVariant);
  int bad = 0;
  for (uint32_t y = 0; y < 256; ++y)
    for (uint32_t x = 0; x < 64; ++x)
      if (vram[(kPageY + y) * kVramW + kPageX + x] != page[y * 64 + x] && bad++ < 5)
        ADD_FAILURE() << "page word (" << x << ", " << y << ")";
  for (uint32_t y = 0; y < 4; ++y)
    for (uint32_t x = 0; x < 64; ++x)
      if (vram[(kClutY + y) * kVramW + kClutX + x] != tables[y * 64 + x] && bad++ < 10)
        ADD_FAILURE() << "colour table word (" << x << ", " << y << ")";
  EXPECT_EQ(bad, 0);

  // The first pass into a cleared table, drawn by the library.
  for (uint32_t a = 0; a < 1024; a += 4) sw(kPolyWork + a, 0);
  for (uint32_t a = 0; a < 276; a += 4) sw(kCam + a, 0);
  put_face_on_view(kCam);  // following no car: the car is seen from outside
  sb(kViewLayout, 0);
  put_car_ahead(m);
  guest_call(tamain_80087048, {kOt, kOtEntries});
  sw(kFrameOt, kOt);
  sw(kPacketCell, kPackets);
  StandIn scale(TA_SLOT(tamain_8006d1c0)), position(TA_SLOT(tamain_8006d22c)), wheel(TA_SLOT(tamain_8006d2a4));
  StandIn second(TA_SLOT(tamain_8006d668));
  guest_call(tamain_80021da8, {kPolyWork});
  EXPECT_EQ(wheel.calls().size(), 4u);
  EXPECT_GT(lw(kPacketCell), kPackets);

  guest_call(tamain_800898e0, {kDrawEnv, 0, 0, 320, 240});
  guest_call(tamain_800871c0, {kDrawEnv});
  EXPECT_EQ(guest_call(tamain_80087150, {kOt + 4 * (kOtEntries - 1)}).v0, 0u);
  EXPECT_EQ(guest_call(tamain_80086b5c, {0}).v0, 0u);
  EXPECT_EQ(screen_mismatches([](int x, int y) -> uint16_t {
              if (x < 128 || x >= 192 || y < 88 || y >= 152) return 0;
              // the quad's palette: row 2, colours 16 on, of the slot's tables
              return table_colour(kVariant, 2, 16 + uint32_t(texel(kU0 + x - 128, kV0 + y - 88)));
            }),
            0);
}

}  // namespace
