// The car model files: the scan and load of a race's models from planted
// archive entries, the uploads, the relocation of a model file in place and
// the colour blend. Files, tables and slots are synthetic.
#include "car_model_file_test.routines.h"
#include "game/common/models/car_lib.h"
#include "game/common/cars/race_entry.h"
#include "tests/game/common/lib_kit.h"

#include <vector>

namespace {

using CarModelFileTest = LibTest;

constexpr uint32_t kSizes = 0x8008e294;  // tamain's record sizes per primitive kind
constexpr uint32_t kParams = 0x800c00f8;
constexpr uint32_t kIndexBase = 0x800974c8;
constexpr uint32_t kEntries = 0x80140000;
constexpr uint32_t kPageSlots = 0x80150000, kClutSlots = 0x80150100;
constexpr uint32_t kDests = 0x80151000, kTable = 0x80152000;
constexpr uint32_t kWork = 0x80160000, kModels = 0x80170000, kHeap = 0x80190000;
constexpr uint32_t kOuts = 0x80153000;
// Bytes per record of each kind, 216 for one of each. The same array fills the guest table and
// sizes the files that put_model builds, so the expected addresses and the routines under test
// step alike.
constexpr uint16_t kRecordSizes[8] = {16, 16, 24, 28, 28, 28, 36, 40};

// Relocation and layout take their strides from this guest table, so a test that runs them for
// real has to plant it first.
void plant_sizes() {
  for (uint32_t k = 0; k < 8; ++k) sh(kSizes + 2 * k, kRecordSizes[k]);
}

// The variant is the entry's index plus one, so no two entries of a test share it and a colour
// upload can be traced back to its entry.
void put_entries(std::initializer_list<int> models) {
  uint32_t i = 0;
  for (int m : models) {
    uint32_t e = kEntries + kRaceEntrySize * i;
    sh(e + kEntryModel, uint32_t(m));
    sb(e + kEntryVariant, i + 1);
    ++i;
  }
}

// Page slots start at 0x20, colour slots at 0x300 and the destinations lie 0x1000 apart, so a
// wrong index shows up as a wrong value. A table of 0 goes with the tests that plant no loaded
// sizes.
void put_params(int max_models, int max_entries, uint32_t table) {
  sh(kParams + kLoadMaxModels, uint32_t(max_models));
  sh(kParams + kLoadMaxEntries, uint32_t(max_entries));
  sw(kParams + kLoadPageSlots, kPageSlots);
  sw(kParams + kLoadArchiveTable, table);
  sw(kParams + kLoadClutSlots, kClutSlots);
  for (uint32_t k = 0; k < 8; ++k) sh(kPageSlots + 2 * k, 0x20 + k);
  for (uint32_t i = 0; i < 8; ++i) sh(kClutSlots + 2 * i, 0x300 + i);
  for (uint32_t k = 0; k < 8; ++k) sw(kDests + 4 * k, kModels + 0x1000 * k);
}

// The entry loader's stand-in: picture entries get their car data marked
// with the entry index, model entries an empty one-tail file; a0 = 0
// destinations come from a bump heap, or fail when `heap_left` runs out.
struct Archive {
  uint32_t heap = kHeap;
  int heap_left = 100;
  // The archive index arrives in a3 and the destination as the fifth argument, on the stack at sp
  // + 16. The lambda keeps a pointer to this Archive, so the object must stay where it was built.
  StandIn loader{TA_SLOT(tamain_8006ae3c), [this](CPU* cpu) {
                   uint32_t index = cpu->a3(), dest = lw(cpu->sp() + 16);
                   if (dest == 0) {
                     if (heap_left-- <= 0) {
                       cpu->v0() = 0;
                       return;
                     }
                     dest = heap;
                     // Buffers are handed out 0x10000 apart and never reused: the first request
                     // gets kHeap, the second kHeap + 0x10000.
                     heap += 0x10000;
                   }
                   // Pictures sit at even indices and model files at odd ones. Byte b of the car
                   // data is index + b, so a copy reveals which picture it came from.
                   if (index % 2 == 0) {
                     for (uint32_t b = 0; b < 64; ++b) sb(dest + kPictureCarData + b, index + b);
                   } else {
                     for (uint32_t b = 0; b < 96; b += 4) sw(dest + b, 0);
                   }
                   cpu->v0() = dest;
                 }};
};

TEST_F(CarModelFileTest, ScanFindsDistinctModelsInFirstAppearanceOrder) {
  put_params(3, 6, 0);
  put_entries({7, 3, 7, 3, 3, 9});
  const uint32_t distinct = 0x80154000, scratch = 0x80155000;
  sw(kOuts, 0);
  EXPECT_EQ(guest_call(tamain_8007879c, {kEntries, 6, distinct, scratch, kOuts, kOuts + 4}).v0, 0u);
  // A place is the position of the entry's model in the distinct list: 7 is 0, 3 is 1 and 9 is 2.
  // The scan leaves places in the slot fields; only the load turns them into real slots, such as
  // place 1 into page 0x21.
  const int places[6] = {0, 1, 0, 1, 1, 2}, models[6] = {7, 3, 7, 3, 3, 9};
  for (uint32_t i = 0; i < 6; ++i) {
    uint32_t e = kEntries + kRaceEntrySize * i;
    EXPECT_EQ(lhu(e + kEntryPageSlot), uint32_t(places[i])) << i;
    EXPECT_EQ(lhu(e + kEntryClutSlot), i);
    // Each scratch word carries the model in its low half and the entry number, counted from 1, in
    // its high half: entry 2 with model 7 gives 0x00030007.
    EXPECT_EQ(lw(scratch + 4 * i), ((i + 1) << 16) | uint32_t(models[i]));
  }
  EXPECT_EQ(lw(distinct), 7u);
  EXPECT_EQ(lw(distinct + 4), 3u);
  EXPECT_EQ(lw(distinct + 8), 9u);
  EXPECT_EQ(lw(kOuts), 3u);
  EXPECT_EQ(lw(kOuts + 4), 6u);
}

TEST_F(CarModelFileTest, ScanLimits) {
  const uint32_t distinct = 0x80154000, scratch = 0x80155000;
  put_entries({7, 3, 7, 3, 3, 9});
  const struct {
    int max_models, max_entries;
    uint32_t n, result;
  } cases[] = {
      {3, 6, 6, 0},  // n = max_entries is accepted
      {3, 5, 6, 2},  // one more entry than allowed
      {2, 6, 6, 1},  // three models, two allowed
      {2, 5, 6, 1},  // the model count is tested first
  };
  // Only the limits change between cases. The entries are planted once, so each later scan also
  // runs over slot fields already written by the one before.
  for (const auto& c : cases) {
    put_params(c.max_models, c.max_entries, 0);
    EXPECT_EQ(guest_call(tamain_8007879c, {kEntries, c.n, distinct, scratch, kOuts, kOuts + 4}).v0,
              c.result)
        << c.max_models << " " << c.max_entries;
  }
}

TEST_F(CarModelFileTest, LoaderLoadsEachModelOnceInAscendingOrder) {
  put_params(3, 6, 0);
  put_entries({7, 3, 7, 3, 3, 9});
  // An entry's picture has index 2 x (base + model) and its model file the next one: with base 10,
  // model 3 gives 26 and 27.
  sw(kIndexBase, 10);
  Archive archive;
  StandIn page(TA_SLOT(tamain_80070ea0)), cluts(TA_SLOT(tamain_80070f04));
  StandIn relocate(TA_SLOT(tamain_80071388)), release(TA_SLOT(tamain_8007cf18));
  EXPECT_EQ(guest_call(tamain_8006e400, {kEntries, 6, kDests, kWork}).v0, 0u);

  // model 3 first (entries 26, 27), then 7 (34, 35), then 9 (38, 39)
  const uint32_t indices[6] = {26, 27, 34, 35, 38, 39};
  // Every picture goes through the one work buffer, while model files take the destinations in
  // load order. Model 3 therefore gets the first destination although its place, and with it its
  // page slot, is the second.
  const uint32_t dests[6] = {kWork, kModels, kWork, kModels + 0x1000, kWork, kModels + 0x2000};
  ASSERT_EQ(archive.loader.calls().size(), 6u);
  for (int j = 0; j < 6; ++j) {
    EXPECT_EQ(archive.loader.calls()[j][3], indices[j]) << j;
    EXPECT_EQ(archive.loader.calls()[j][4], dests[j]) << j;
    EXPECT_EQ(archive.loader.calls()[j][5], 0u) << j;
  }
  // one page per model, with the slot of its first entry's place: 3 at
  // place 1, 7 at place 0, 9 at place 2
  ASSERT_EQ(page.calls().size(), 3u);
  EXPECT_EQ(page.calls()[0][1], 0x21u);
  EXPECT_EQ(page.calls()[1][1], 0x20u);
  EXPECT_EQ(page.calls()[2][1], 0x22u);
  for (const auto& c : page.calls()) EXPECT_EQ(c[0], kWork);
  // a colour upload per entry: entries of 3, then of 7, then of 9
  const uint32_t order[6] = {1, 3, 4, 0, 2, 5};
  ASSERT_EQ(cluts.calls().size(), 6u);
  for (int j = 0; j < 6; ++j) {
    EXPECT_EQ(cluts.calls()[j][1], 0x300 + order[j]) << j;
    // The third argument is the variant planted by put_entries, so it pins the upload to one entry
    // and not merely to its model.
    EXPECT_EQ(cluts.calls()[j][2], order[j] + 1) << j;
  }
  const uint32_t page_of[6] = {0x20, 0x21, 0x20, 0x21, 0x21, 0x22};
  const uint32_t model_of[6] = {kModels + 0x1000, kModels, kModels + 0x1000,
                                kModels,          kModels, kModels + 0x2000};
  const uint32_t picture_of[6] = {34, 26, 34, 26, 26, 38};
  // The work buffer is overwritten by the next picture, so the 64 bytes of car data must reach all
  // entries of a model before the next load. Checking the first and last byte bounds the copy:
  // entry 0 runs from 34 to 97.
  for (uint32_t i = 0; i < 6; ++i) {
    uint32_t e = kEntries + kRaceEntrySize * i;
    EXPECT_EQ(lhu(e + kEntryPageSlot), page_of[i]) << i;
    EXPECT_EQ(lhu(e + kEntryClutSlot), 0x300 + i) << i;
    EXPECT_EQ(lw(e + kEntryModelFile), model_of[i]) << i;
    EXPECT_EQ(lbu(e + kEntryCarData), picture_of[i] & 0xFF) << i;
    EXPECT_EQ(lbu(e + kEntryCarData + 63), (picture_of[i] + 63) & 0xFF) << i;
  }
  ASSERT_EQ(relocate.calls().size(), 3u);
  EXPECT_EQ(relocate.calls()[0][0], kModels);
  EXPECT_EQ(relocate.calls()[0][1], 0x21u);
  EXPECT_EQ(relocate.calls()[2][0], kModels + 0x2000);
  EXPECT_EQ(relocate.calls()[2][1], 0x22u);
  EXPECT_TRUE(release.calls().empty());
}

// With null destinations the loader allocates for itself. The picture is only needed until its
// uploads and copies are done and is given back, while the model file stays and the entry points
// to it. Both entries share model 5, hence a single release.
TEST_F(CarModelFileTest, LoaderWithoutBuffersReleasesEachPicture) {
  put_params(3, 6, 0);
  put_entries({5, 5});
  sw(kIndexBase, 0);
  Archive archive;
  StandIn page(TA_SLOT(tamain_80070ea0)), cluts(TA_SLOT(tamain_80070f04));
  StandIn relocate(TA_SLOT(tamain_80071388)), release(TA_SLOT(tamain_8007cf18));
  EXPECT_EQ(guest_call(tamain_8006e400, {kEntries, 2, 0, 0}).v0, 0u);
  ASSERT_EQ(release.calls().size(), 1u);
  EXPECT_EQ(release.calls()[0][0], kHeap);
  EXPECT_EQ(lw(kEntries + kEntryModelFile), kHeap + 0x10000);
}

TEST_F(CarModelFileTest, ExhaustedHeapStopsTheLoadWithThree) {
  put_params(3, 6, 0);
  put_entries({5, 5});
  Archive archive;
  StandIn page(TA_SLOT(tamain_80070ea0)), cluts(TA_SLOT(tamain_80070f04));
  StandIn relocate(TA_SLOT(tamain_80071388)), release(TA_SLOT(tamain_8007cf18));
  // A recognisable old value, to show that a failed load leaves the entry's model pointer alone.
  sw(kEntries + kEntryModelFile, 0xAAAA5555);

  archive.heap_left = 1;  // the picture gets a buffer, the model file none
  EXPECT_EQ(guest_call(tamain_8006e400, {kEntries, 2, 0, 0}).v0, 3u);
  // The picture was already loaded and uploaded when the model file failed, so its buffer still
  // has to be released or it would leak.
  ASSERT_EQ(release.calls().size(), 1u);
  EXPECT_EQ(release.calls()[0][0], kHeap);
  EXPECT_TRUE(relocate.calls().empty());
  EXPECT_EQ(lw(kEntries + kEntryModelFile), 0xAAAA5555u);

  archive.heap_left = 0;  // not even the picture: nothing is uploaded
  EXPECT_EQ(guest_call(tamain_8006e400, {kEntries, 2, 0, 0}).v0, 3u);
  // The call records add up over both loads. One page and two colour uploads are those of the
  // first load, so the second added none, and with no picture buffer there was nothing more to
  // release.
  EXPECT_EQ(page.calls().size(), 1u);
  EXPECT_EQ(cluts.calls().size(), 2u);
  EXPECT_EQ(release.calls().size(), 1u);
}

// The scan's code 2 comes back from the loader unchanged, before anything is read from the
// archive.
TEST_F(CarModelFileTest, TooManyEntriesLoadsNothing) {
  put_params(3, 1, 0);
  put_entries({5, 5});
  Archive archive;
  EXPECT_EQ(guest_call(tamain_8006e400, {kEntries, 2, kDests, kWork}).v0, 2u);
  EXPECT_TRUE(archive.loader.calls().empty());
}

// A model file: n levels whose parts hold the given counts (vertices,
// normals, the eight kinds), then a tail with counts a and b.
struct PartCounts {
  uint16_t vertices, normals, prims[8];
};
// Writes counts and switch distances only; the pointers are left for relocation to fill in. The
// parts follow the 64-byte header and the 8-byte level records without gaps, and the tail follows
// the last part. There must be at least as many distances as parts.
void put_model(uint32_t m, const std::vector<int32_t>& distances,
               const std::vector<PartCounts>& parts, uint16_t a, uint16_t b) {
  sh(m + kModelLevels, uint32_t(parts.size()));
  uint32_t p = m + kModelFirstLevel + 8 * uint32_t(parts.size());
  for (size_t i = 0; i < parts.size(); ++i) {
    sw(m + kModelFirstLevel + 8 * uint32_t(i), uint32_t(distances[i]));
    const PartCounts& c = parts[i];
    sh(p + kPartVertexCount, c.vertices);
    sh(p + kPartNormalCount, c.normals);
    // A part is 80 bytes of header, 8 per vertex and normal, then its records. With 3 vertices, 2
    // normals, one 16-byte, two 28-byte and one 40-byte record it takes 80 + 40 + 16 + 56 + 40 =
    // 232 bytes.
    uint32_t size = kPartHeaderSize + 8 * (c.vertices + c.normals);
    for (uint32_t k = 0; k < 8; ++k) {
      sh(p + kPartPrimCounts + 2 * k, c.prims[k]);
      size += c.prims[k] * kRecordSizes[k];
    }
    p += size;
  }
  sh(p + kTailCountA, a);
  sh(p + kTailCountB, b);
}

TEST_F(CarModelFileTest, RelocationLaysOutPartsTailAndPages) {
  plant_sizes();
  const uint32_t m = 0x80170000;
  // part 0: 3 vertices, 2 normals, 1 flat triangle, 2 textured quads, 1
  // shaded textured quad; part 1 empty; tail 2 and 1 records
  put_model(m, {0x00010000, 0x00034000},
            {{3, 2, {1, 0, 0, 0, 0, 2, 0, 1}}, {0, 0, {0, 0, 0, 0, 0, 0, 0, 0}}}, 2, 1);
  const uint32_t p0 = m + 64 + 16;
  const uint32_t kind6 = p0 + 80 + 24 + 16 + 16;  // behind vertices, normals, the triangle
  // One page word starts with its upper half all ones and the other with it all zeros, so the
  // stamp has to clear the old five bits as well as set the new ones, and leave the bits around
  // them.
  sw(kind6 + 20, 0xFFFFABCD);
  sw(kind6 + 28 + 20, 0x00001234);
  // The triangle record is only 16 bytes long, so this address lies 4 bytes into the first
  // textured quad. A stamp wrongly applied to the triangle would land here.
  sw(p0 + 80 + 40 + 20, 0x77777777);  // the flat triangle's word +20 is not a page word
  guest_call(tamain_80071388, {m, 0x25});

  EXPECT_EQ(lw(m + 68), p0);
  EXPECT_EQ(lw(p0 + kPartVertices), p0 + 80);
  EXPECT_EQ(lw(p0 + kPartNormals), p0 + 80 + 24);
  EXPECT_EQ(lw(p0 + kPartPrims), p0 + 80 + 40);  // flat triangles
  // An empty kind still gets a pointer, equal to the start of the next kind that has records, so
  // these five all meet at the first textured quad.
  for (uint32_t k = 1; k <= 5; ++k)
    EXPECT_EQ(lw(p0 + kPartPrims + 4 * k), kind6) << k;  // empty kinds
  EXPECT_EQ(lw(p0 + kPartPrims + 24), kind6 + 56);       // kind 7 after two quads
  EXPECT_EQ(lw(p0 + kPartPrims + 28), kind6 + 56);
  const uint32_t p1 = kind6 + 56 + 40;
  EXPECT_EQ(lw(m + 76), p1);
  // The ten pointers of a part without vertices, normals or records all point just behind its
  // 80-byte header.
  for (uint32_t k = 0; k < 10; ++k) EXPECT_EQ(lw(p1 + 4 * k), p1 + 80) << k;
  const uint32_t tail = p1 + 80;
  EXPECT_EQ(lw(m + kModelTail), tail);
  EXPECT_EQ(lw(tail + kTailRecordsA), tail + 32);
  EXPECT_EQ(lw(tail + kTailRecordsB), tail + 32 + 48);
  // squared switch distances: 4.0 -> 16, 13.0 -> 169
  EXPECT_EQ(lw(m + 64), 16u);
  EXPECT_EQ(lw(m + 72), 169u);
  // page 0x25 stamps 5 into bits 16-20 of the textured kinds only
  EXPECT_EQ(lw(kind6 + 20), 0xFFE5ABCDu);
  EXPECT_EQ(lw(kind6 + 28 + 20), 0x00051234u);
  EXPECT_EQ(lw(p0 + 80 + 40 + 20), 0x77777777u);
  // The host-side measure must agree with the guest's layout, as the tail is the last thing in the
  // file: 32 bytes of tail header, two A records of 24 and one B record of 32.
  EXPECT_EQ(cars::model_file_end(m, kSizes), uint64_t(tail) + 32 + 48 + 32);
}

TEST_F(CarModelFileTest, LayoutEdges) {
  plant_sizes();
  const uint32_t b = 0x80171000;
  sw(b, 0);
  EXPECT_EQ(guest_call(tamain_8007964c, {b}).v0, b + 32);
  EXPECT_EQ(lw(b + kTailRecordsA), b + 32);
  EXPECT_EQ(lw(b + kTailRecordsB), b + 32);
  sh(b + kTailCountA, 3);
  sh(b + kTailCountB, 2);
  // Three A records take 72 bytes and two B records 64, with B directly behind A.
  EXPECT_EQ(guest_call(tamain_8007964c, {b}).v0, b + 32 + 72 + 64);
  EXPECT_EQ(lw(b + kTailRecordsB), b + 32 + 72);

  // taos's copy steps by taos's own table
  for (uint32_t k = 0; k < 8; ++k) sh(0x8004ca70 + 2 * k, 4);
  const uint32_t p = 0x80172000;
  for (uint32_t k = 0; k < 8; ++k) sh(p + kPartPrimCounts + 2 * k, 1);
  sh(p + kPartVertexCount, 0);
  sh(p + kPartNormalCount, 0);
  EXPECT_EQ(guest_call(taos_8002cc98, {p}).v0, p + 80 + 32);
  EXPECT_EQ(guest_call(tamain_80071284, {p}).v0, p + 80 + (16 + 16 + 24 + 28 + 28 + 28 + 36 + 40));
}

TEST_F(CarModelFileTest, SquaredDistances) {
  const uint32_t t = 0x80173000;
  // The count is followed by distances 8 bytes apart; the words between them are not distances.
  sh(t, 3);
  sw(t + 4, 0x00010000);   // 4.0
  sw(t + 12, 0xFFFF0000);  // -4.0 squares to 16 as well
  sw(t + 20, 0x00013FFF);  // the fraction is dropped: 4
  sw(t + 28, 0x12345678);  // beyond the count: untouched
  guest_call(tamain_8006ea24, {t});
  EXPECT_EQ(lw(t + 4), 16u);
  EXPECT_EQ(lw(t + 12), 16u);
  EXPECT_EQ(lw(t + 20), 16u);
  EXPECT_EQ(lw(t + 28), 0x12345678u);
}

TEST_F(CarModelFileTest, ModelFileWhoseTablesOverrunItsEntryIsRefused) {
  plant_sizes();
  put_params(3, 6, kTable);
  put_entries({2});
  sw(kIndexBase, 0);
  const uint32_t m = kModels;  // D[0]
  StandIn page(TA_SLOT(tamain_80070ea0)), cluts(TA_SLOT(tamain_80070f04));
  const uint32_t size = 96;  // the entry's loaded size: one level's header and a tail at most
  // The archive table has a 16-byte header and 12-byte records with the loaded size at +8. Model 2
  // with base 0 has its model file at index 5.
  sw(kTable + 16 + 12 * 5 + 8, size);
  StandIn loader(TA_SLOT(tamain_8006ae3c), [&](CPU* cpu) {
    uint32_t dest = lw(cpu->sp() + 16);
    if (cpu->a3() == 5) {
      // All ones makes every count 65,535, so the computed tables end far past the 96 bytes that
      // were loaded.
      for (uint32_t b = 0; b < size; b += 4) sw(dest + b, 0xFFFFFFFF);
    }
    cpu->v0() = dest;
  });
  // the file stays as loaded, the bytes behind it as they were
  std::vector<uint8_t> expected = get_bytes(m, 0x10000);
  for (uint32_t b = 0; b < size; ++b) expected[b] = 0xFF;
  EXPECT_EQ(guest_call(tamain_8006e400, {kEntries, 1, kDests, kWork}).v0, 3u);
  EXPECT_EQ(get_bytes(m, 0x10000), expected);
  EXPECT_NE(last_log_line().find("model file 5: tables end past its 96 bytes"), std::string::npos)
      << last_log_line();
  EXPECT_EQ(lw(kEntries + kEntryModelFile), 0u);

  // the same entry with room for its tables goes through
  StandIn relocate(TA_SLOT(tamain_80071388));
  put_model(m, {0x10000}, {{0, 0, {0, 0, 0, 0, 0, 0, 0, 0}}}, 0, 0);
  // Header, one level record, one empty part and the tail come to exactly 184 bytes, so a file
  // that ends right at its loaded size is accepted.
  sw(kTable + 16 + 12 * 5 + 8, 64 + 8 + 80 + 32);
  // The loader now leaves memory alone, otherwise its fill would destroy the model just planted at
  // the destination.
  loader.act = [](CPU* cpu) { cpu->v0() = lw(cpu->sp() + 16); };
  EXPECT_EQ(guest_call(tamain_8006e400, {kEntries, 1, kDests, kWork}).v0, 0u);
  EXPECT_EQ(relocate.calls().size(), 1u);
  EXPECT_EQ(lw(kEntries + kEntryModelFile), m);
}

TEST_F(CarModelFileTest, UploadsPlaceSlotsInVram) {
  struct Rect {
    uint32_t x, y, w, h, src;
  };
  std::vector<Rect> rects;
  StandIn sync(TA_SLOT(tamain_80086b5c));
  StandIn upload(TA_SLOT(tamain_80086e08), [&](CPU* cpu) {
    uint32_t r = cpu->a0();
    // The rectangle is copied out during the call, since the guest memory that holds it may be
    // reused before the checks run.
    rects.push_back({lhu(r), lhu(r + 2), lhu(r + 4), lhu(r + 6), cpu->a1()});
  });
  const uint32_t pic = 0x80160000;
  guest_call(tamain_80070ea0, {pic, 0x13});     // x = 3 x 64, y = 1 x 256
  // The colour slot packs x in its low 6 bits and y above them: 0x85 = 2 x 64 + 5.
  guest_call(tamain_80070f04, {pic, 0x85, 2});  // x = 5 x 16, y = 2
  ASSERT_EQ(rects.size(), 2u);
  EXPECT_EQ(rects[0].x, 192u);
  EXPECT_EQ(rects[0].y, 256u);
  EXPECT_EQ(rects[0].w, 64u);
  EXPECT_EQ(rects[0].h, 256u);
  EXPECT_EQ(rects[0].src, pic + 96);
  EXPECT_EQ(rects[1].x, 80u);
  EXPECT_EQ(rects[1].y, 2u);
  EXPECT_EQ(rects[1].w, 64u);
  EXPECT_EQ(rects[1].h, 4u);
  // The page's 64 x 256 halfwords, 32,768 bytes, follow the 96-byte header, which puts the colours
  // at 32,864. A variant's block is 64 x 4 halfwords or 512 bytes, so variant 2 starts 1,024
  // further on.
  EXPECT_EQ(rects[1].src, pic + 32864 + 1024);
  ASSERT_EQ(sync.calls().size(), 4u);
  for (const auto& c : sync.calls()) EXPECT_EQ(c[0], 0u);
}

// Red is in the lowest five bits. Nothing is masked, so a channel above 31 would spill into the
// next.
uint32_t rgb(uint32_t r, uint32_t g, uint32_t b, uint32_t flag = 0) {
  return r | g << 5 | b << 10 | flag << 15;
}

// Each channel is (c1 x (4096 - f) + c2 x f) >> 12, rounded down, so blue, 0 against 1, stays 0
// until f reaches 4096. The flag bit is not blended but taken whole from one colour, switching at
// f = 2048.
TEST_F(CarModelFileTest, ColourBlend) {
  const uint32_t c1 = rgb(0, 10, 0, 1), c2 = rgb(31, 20, 1, 0);
  const struct {
    uint32_t f, expected;
  } cases[] = {
      {0, c1},
      {4096, c2},
      {2047, rgb(15, 14, 0, 1)},  // 2,049 x 10 + 2,047 x 20 = 61,430 -> 14; flag of c1
      {2048, rgb(15, 15, 0, 0)},  // 31 x 2,048 >> 12 = 15; 30 x 2,048 >> 12 = 15; flag of c2
      {1024, rgb(7, 12, 0, 1)},   // 31 / 4 = 7; (3 x 10 + 20) / 4 = 12
  };
  for (const auto& c : cases)
    EXPECT_EQ(guest_call(tamain_8006e870, {c1, c2, c.f}).v0, c.expected) << c.f;
}

TEST_F(CarModelFileTest, IndexBaseFromTheGameData) {
  // The halfword is read as signed, so 0xFFFE becomes -2. An argument of 0 ignores it and sets the
  // base to 0.
  sh(0x800c0c2e, 0xFFFE);
  sw(kIndexBase, 7);
  guest_call(tamain_8006e3c8, {1});
  EXPECT_EQ(int32_t(lw(kIndexBase)), -2);
  guest_call(tamain_8006e3c8, {0});
  EXPECT_EQ(lw(kIndexBase), 0u);
}

TEST_F(CarModelFileTest, TheMenusRelocationWrapperPassesItsArgumentsToItsOwnExecutablesCopy) {
  // The different return values show which copy ran and that the wrapper hands its result back.
  StandIn tamain{TA_SLOT(tamain_80071388), 0x1111}, taos{TA_SLOT(taos_8002cd9c), 0x2222};
  EXPECT_EQ(guest_call(tamain_8003d2fc, {0x8018500c, 8}).v0, 0x1111u);
  ASSERT_EQ(tamain.calls().size(), 1u);
  EXPECT_EQ(tamain.calls()[0][0], 0x8018500cu);
  EXPECT_EQ(tamain.calls()[0][1], 8u);
  EXPECT_TRUE(taos.calls().empty());
  EXPECT_EQ(guest_call(taos_8001c32c, {0x80100000, 21}).v0, 0x2222u);
  ASSERT_EQ(taos.calls().size(), 1u);
  EXPECT_EQ(taos.calls()[0][1], 21u);
  EXPECT_EQ(tamain.calls().size(), 1u);
}

}  // namespace
