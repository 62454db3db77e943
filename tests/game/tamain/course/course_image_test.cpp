// The course images and the sky over the model's image files and sky model
// (tests/game/tamain/course/gen_course.py): the upload's records and its transfers in
// order, the records' accessors and the look-up by name, the sky model's
// set-up binding its textured packets, the patches' edge cases, and the
// sky load from its archive.
#include "course_image_test.routines.h"
#include "game/tamain/course/course_data.h"
#include "game/tamain/course/course_image.h"
#include "tests/game/tamain/course/course_kit.h"

#include <string>
#include <vector>

using namespace course_test;

namespace {

// Fixed guest addresses, far enough apart not to overlap: the image file has the 128 KiB from
// kFile up to kRecords, and the records have 4 KiB up to kName.
constexpr uint32_t kFile = 0x80100000, kRecords = 0x80120000, kName = 0x80121000, kTable = 0x80122000;
constexpr uint32_t kPacket = 0x80123000;
// kListPtr is the cell the settings list is found through, the same word the end-to-end test
// reaches as offset 68 of the game data at 0x800c0c20.
constexpr uint32_t kListPtr = 0x800c0c64, kList = 0x80130000;

struct ImageCase {
  const char* what;
  const uint8_t* file;
  size_t size;
  const ImageRecordCase* records;
  size_t count;
  const Upload* uploads;
  size_t upload_count;
};

// The order matters: the tests below take the oval as kImageCases[0] and the sky set-up takes the
// sky as kImageCases[2].
const ImageCase kImageCases[] = {
    {"oval", kOvalImageFile, sizeof kOvalImageFile, kOvalImageRecords, std::size(kOvalImageRecords), kOvalUploads,
     std::size(kOvalUploads)},
    {"open", kOpenImageFile, sizeof kOpenImageFile, kOpenImageRecords, std::size(kOpenImageRecords), kOpenUploads,
     std::size(kOpenUploads)},
    {"sky", kSkyImageFile, sizeof kSkyImageFile, kSkyImageRecords, std::size(kSkyImageRecords), kSkyUploads,
     std::size(kSkyUploads)},
};

// One transfer: its rectangle and data address, or a sync (w = h = 0, data
// the sync's argument).
struct Transfer {
  uint16_t x, y, w, h;
  uint32_t data;
  bool sync;
};

class CourseImageTest : public CourseTest {
 protected:
  // Image file `c` at kFile uploaded to records of `fill` from kRecords.
  void upload(const ImageCase& c, uint8_t fill = 0) {
    // The file goes in first, then the records' area is filled, then the array's address is set,
    // and last the upload runs, as it writes its records through that address. The fill makes
    // every bit the upload leaves alone visible afterwards; it covers eight records, more than the
    // oval's five.
    put_bytes(kFile, c.file, c.size);
    for (uint32_t i = 0; i < kImageRecordBytes * 8; ++i) sb(kRecords + i, fill);
    guest_call(tamain_80030d94, {kRecords});
    guest_call(tamain_800310e8, {kFile});
  }
  uint32_t record(uint32_t i) { return kRecords + kImageRecordBytes * i; }
  std::vector<Transfer> transfers_;
  // a0 points at four 16-bit values (x, y, width, height) and a1 at the pixels. The rectangle is
  // copied during the call, so later changes to that memory don't alter what was recorded.
  StandIn upload_{TA_SLOT(tamain_80086e08), [this](CPU* cpu) {
                    uint32_t r = cpu->a0();
                    transfers_.push_back({uint16_t(lhu(r)), uint16_t(lhu(r + 2)), uint16_t(lhu(r + 4)),
                                          uint16_t(lhu(r + 6)), cpu->a1(), false});
                  }};
  StandIn sync_{TA_SLOT(tamain_80086b5c), [this](CPU* cpu) { transfers_.push_back({0, 0, 0, 0, cpu->a0(), true}); }};
};

TEST_F(CourseImageTest, TheUploadKeepsARecordPerImageAndWaitsForEachTransfer) {
  for (const ImageCase& c : kImageCases) {
    SCOPED_TRACE(c.what);
    transfers_.clear();
    upload(c);
    // The count starts again at 0 for each file, because setting the array's address clears it.
    EXPECT_EQ(lw(kImageCountCell), c.count);
    EXPECT_EQ(lw(kImageRecordsCell), kRecords);
    for (uint32_t i = 0; i < c.count; ++i) {
      const ImageRecordCase& r = c.records[i];
      SCOPED_TRACE(r.name);
      EXPECT_EQ(get_str(record(i) + kImrName), r.name);
      EXPECT_EQ(lhu(record(i) + kImrPalette), r.palette);
      EXPECT_EQ(lhu(record(i) + kImrPage), r.page);
      EXPECT_EQ(int16_t(lhu(record(i) + kImrU)), r.u);
      EXPECT_EQ(int16_t(lhu(record(i) + kImrV)), r.v);
    }
    // Each upload followed by its wait; the depth-2 palette never sent.
    ASSERT_EQ(transfers_.size(), 2 * c.upload_count);
    // Transfers lie in pairs: upload i is at 2i and its wait at 2i + 1. The length is asserted
    // before the loop, so the indexing stays in range.
    for (size_t i = 0; i < c.upload_count; ++i) {
      const Transfer& t = transfers_[2 * i];
      const Upload& u = c.uploads[i];
      SCOPED_TRACE(i);
      EXPECT_FALSE(t.sync);
      EXPECT_EQ(t.x, u.x);
      EXPECT_EQ(t.y, u.y);
      EXPECT_EQ(t.w, u.w);
      EXPECT_EQ(t.h, u.h);
      // The pixels are sent straight from the file in memory, so the data address is the file's
      // address plus the block's offset.
      EXPECT_EQ(t.data, kFile + u.offset);
      EXPECT_TRUE(transfers_[2 * i + 1].sync);
      EXPECT_EQ(transfers_[2 * i + 1].data, 0u);
    }
  }
}

TEST_F(CourseImageTest, TheAttributesKeepTheBitsTheyDoNotSet) {
  for (const ImageCase& c : kImageCases) {
    SCOPED_TRACE(c.what);
    // With every bit of the records set beforehand, a bit that still reads 1 where the model has 0
    // is one the upload kept.
    upload(c, 0xFF);
    for (uint32_t i = 0; i < c.count; ++i) {
      const ImageRecordCase& r = c.records[i];
      SCOPED_TRACE(r.name);
      // Without a palette the attribute is 0; with one, bit 15 stays.
      EXPECT_EQ(lhu(record(i) + kImrPalette), r.palette == 0 ? 0u : r.palette | 0x8000u);
      // The page takes bits 0-4 and 7-8 from the image; the others, mask 0xfe60, keep their old
      // value.
      EXPECT_EQ(lhu(record(i) + kImrPage), r.page | 0xfe60u);
    }
  }
}

TEST_F(CourseImageTest, TheUOffsetIsScaledByTheDepth) {
  upload(kImageCases[0]);
  // ROAD 4-bit at x 640, GRASS 8-bit at 704, SIGN 16-bit at 768, LAMP
  // 16-bit at 836, FENCE 4-bit at 956.
  EXPECT_EQ(lhu(record(3) + kImrU), 836u & 63);
  // VRAM x counts 16-bit units and a page starts every 64 of them. 956 & 63 is 60, and at four
  // texels a unit u is 240; the 16-bit LAMP has one texel a unit, so its 836 & 63 = 4 stays 4.
  EXPECT_EQ(lhu(record(4) + kImrU), (956u & 63) * 4);
  // Bits 7-8 of the page are the depth: 0 for 4-bit, 1 for 8-bit, 2 for 16-bit.
  EXPECT_EQ(lhu(record(3) + kImrPage) >> 7 & 3, 2u);
  EXPECT_EQ(lhu(record(1) + kImrPage) >> 7 & 3, 1u);
  EXPECT_EQ(lhu(record(0) + kImrPage) >> 7 & 3, 0u);
}

TEST_F(CourseImageTest, TheAccessorsReadRecordsOfTheArray) {
  upload(kImageCases[0]);
  // Answers from the file alone how many bytes its records take, so that a caller can reserve the
  // array before the upload.
  EXPECT_EQ(guest_call(tamain_80030dac, {kFile}).v0, kImageRecordBytes * std::size(kOvalImageRecords));
  for (uint32_t i = 0; i < std::size(kOvalImageRecords); ++i) {
    // The palette and page accessors give the field's address, while the u and v accessors give
    // the value itself.
    EXPECT_EQ(guest_call(tamain_80030dc4, {i}).v0, record(i) + kImrPalette);
    EXPECT_EQ(guest_call(tamain_80030de4, {i}).v0, record(i) + kImrPage);
    EXPECT_EQ(int32_t(guest_call(tamain_80030e04, {i}).v0), kOvalImageRecords[i].u);
    EXPECT_EQ(int32_t(guest_call(tamain_80030e28, {i}).v0), kOvalImageRecords[i].v);
  }
  // 0x8001 is 32769 unsigned; sign-extended it is 32769 - 65536 = -32767.
  sh(record(0) + kImrU, 0x8001);
  EXPECT_EQ(int32_t(guest_call(tamain_80030e04, {0}).v0), -32767) << "signed";
  // A new array starts with no valid records, whatever the old one held.
  guest_call(tamain_80030d94, {kTable});
  EXPECT_EQ(lw(kImageRecordsCell), kTable);
  EXPECT_EQ(lw(kImageCountCell), 0u);
}

TEST_F(CourseImageTest, TheLookUpFindsTheFirstValidRecordOfAName) {
  upload(kImageCases[0]);
  // The name is passed by its address in guest memory. The answer is read as signed because -1
  // means that no record matched.
  auto find = [](const std::string& name) {
    put_str(kName, name);
    return int32_t(guest_call(tamain_80030e4c, {kName}).v0);
  };
  EXPECT_EQ(find("ROAD"), 0);
  EXPECT_EQ(find("FENCE"), 4);
  EXPECT_EQ(find("NOSUCH"), -1);
  // The comparison heeds upper and lower case.
  EXPECT_EQ(find("road"), -1);
  // Record 2 now shares record 0's name; the search runs upwards, so the lower index wins.
  put_str(record(2) + kImrName, "ROAD");
  EXPECT_EQ(find("ROAD"), 0) << "the first of two";
  // FENCE is still in memory as record 4, but with a count of 3 only records 0 to 2 are searched.
  sw(kImageCountCell, 3);
  EXPECT_EQ(find("FENCE"), -1) << "beyond the valid records";
}

// The sky model at its area, set up on the records of the sky's images.
class SkySetUpTest : public CourseImageTest {
 protected:
  // The sky's images must be uploaded before the set-up runs, as it binds the model through their
  // records. The model is written afresh for each test because the set-up changes it in place.
  void SetUp() override {
    CourseImageTest::SetUp();
    upload(kImageCases[2]);
    put_bytes(kSkyModelArea, kSkyModelFile, sizeof kSkyModelFile);
  }
};

TEST_F(SkySetUpTest, TheSetUpRelocatesTheModelAndBindsBothSetsTexturedRecords) {
  guest_call(tamain_8001c498, {kSkyModelArea});
  EXPECT_EQ(lw(kSkyModelCell), kSkyModelArea);
  // In the file these words are offsets; the set-up turns them into addresses inside the model's
  // area.
  EXPECT_EQ(lw(kSkyModelArea + kSkyVertices), kSkyModelArea + kSkyVertexData);
  EXPECT_EQ(lw(kSkyModelArea + kSkySets), kSkyFirstSet);
  EXPECT_EQ(lw(kSkyModelArea + kSkySets + 4), kSkySecondSet);
  const std::vector<uint8_t> got = get_bytes(kSkyModelArea, sizeof kSkySetUp);
  // Compared byte by byte so that a failure gives the address of each byte that differs.
  for (size_t i = 0; i < sizeof kSkySetUp; ++i)
    EXPECT_EQ(got[i], kSkySetUp[i]) << "byte " << i << " at " << std::hex << kSkyModelArea + i;
}

TEST_F(SkySetUpTest, UntexturedRecordsAndRecordsOfUnknownNamesAreLeftAlone) {
  guest_call(tamain_8001c498, {kSkyModelArea});
  // The untextured records of the first set lie between its start and the
  // first textured record, 28 + 32 + 44 bytes (no shaded triangles).
  const uint32_t untextured = 28 + 32 + 44;
  // The 104 bytes must still be the file's own; a guest address less kSkyModelArea is the index
  // into the file.
  EXPECT_EQ(get_bytes(kSkyFirstSet, untextured),
            std::vector<uint8_t>(kSkyModelFile + (kSkyFirstSet - kSkyModelArea),
                                 kSkyModelFile + (kSkyFirstSet - kSkyModelArea) + untextured));
}

TEST_F(SkySetUpTest, ATexelOffsetPastTwoFiftyFiveWrapsInItsByte) {
  // Record 2, SKY2: u offset 240, v row 496 (v offset 240).
  sw(kTable, 2);
  std::vector<uint8_t> p(40, 0);
  p[20] = 0xF8, p[21] = 0x20, p[28] = 0x10, p[29] = 0x10, p[36] = 0x00, p[37] = 0xFF;
  p[30] = 0xFF, p[31] = 0xFF;  // the page word's high half: bits 16-24 replaced
  put_bytes(kPacket, p.data(), p.size());
  // The last two arguments are the number of records and the corners of each. The return value is
  // the address after the last record, here one of 40 bytes.
  EXPECT_EQ(guest_call(tamain_8001c170, {kTable, kPacket, 1, 3}).v0, kPacket + 40);
  // 248 + 240 = 488, which wraps to 232; at byte 28, 16 + 240 = 256 wraps to 0. No carry may reach
  // the neighbouring byte.
  EXPECT_EQ(lbu(kPacket + 20), (0xF8 + 240) & 0xFFu);
  EXPECT_EQ(lbu(kPacket + 21), (0x20 + 240) & 0xFFu);
  EXPECT_EQ(lbu(kPacket + 28), (0x10 + 240) & 0xFFu);
  EXPECT_EQ(lbu(kPacket + 37), (0xFF + 240) & 0xFFu);
  // The palette replaces the name in the same two bytes, so a record can be bound only once: a
  // second pass would take the palette for a name.
  EXPECT_EQ(lhu(kPacket + 22), lhu(record(2) + kImrPalette));
  const uint32_t page = lhu(record(2) + kImrPage);
  EXPECT_EQ(lw(kPacket + 28) >> 16, 0xfe60u | (page & 0x1F) | (page & 0x180));
}

TEST_F(SkySetUpTest, ARecordWhoseNameIsUnknownOrBeyondTheTableKeepsWhatItHas) {
  // -1 in the table is the look-up's answer for a name without an image.
  sw(kTable, 0xFFFFFFFF);
  std::vector<uint8_t> p(2 * 60, 0x33);
  p[22] = 0, p[23] = 0;        // name 0: no image
  p[60 + 22] = 0x00, p[60 + 23] = 0x01;  // name 256: beyond the table
  put_bytes(kPacket, p.data(), p.size());
  // Both records are stepped over although neither is bound: 2 * 60 = 120 bytes.
  EXPECT_EQ(guest_call(tamain_8001c304, {kTable, kPacket, 2, 4}).v0, kPacket + 120);
  EXPECT_EQ(get_bytes(kPacket, p.size()), p);
}

TEST_F(SkySetUpTest, NamesBeyondTheTablesTwoFiftySixAreLeftOutWithALogLine) {
  // The two sets are equally long, so the names begin one set's length after the second set's
  // start: a count word, then 16 bytes a name.
  const uint32_t names = kSkySecondSet + (kSkySecondSet - kSkyFirstSet);
  sw(names, 300);
  // The model's own names 0 to 4 stay, so its records bind as usual; the added ones match no
  // image.
  for (uint32_t i = 5; i < 300; ++i) put_str(names + 4 + 16 * i, "NOSUCH");
  sw(kSkyIndexCell, 1);
  guest_call(tamain_8001c498, {kSkyModelArea});
  EXPECT_EQ(log_count("sky 1: 300 texture names, the first 256 taken"), 1);
  // The comparison stops where the names begin, since this test has changed them.
  const std::vector<uint8_t> got = get_bytes(kSkyModelArea, names - kSkyModelArea);
  EXPECT_EQ(got, std::vector<uint8_t>(kSkySetUp, kSkySetUp + (names - kSkyModelArea)));
}

// The sky load from the sky archive, its name from the settings.
class SkyLoadTest : public CourseImageTest {
 protected:
  void SetUp() override {
    CourseImageTest::SetUp();
    put_str(kSkyKey, "SKIES");
    put_str(kList, "SKIES=\\SKIES.ARC;1");
    // The setting takes 18 characters and a terminator, bytes 0 to 18; the zero at 19 is an empty
    // entry that ends the list.
    sb(kList + 19, 0);
    sw(kListPtr, kList);
    // No sky is loaded yet; if the cell held kSkyNumber the load would return at once.
    sw(kSkyIndexCell, 0xFFFFFFFF);
  }
};

TEST_F(SkyLoadTest, TheSkyNameIsTheValueOfItsSetting) {
  uint32_t v = guest_call(tamain_8001c14c).v0;
  EXPECT_EQ(get_str(v), "\\SKIES.ARC;1");
}

TEST_F(SkyLoadTest, TheLoadUploadsTheImagesThenLoadsAndSetsUpTheModel) {
  Disc disc(sky_archive());
  guest_call(tamain_8001c688, {kSkyNumber});
  EXPECT_EQ(lw(kSkyIndexCell), kSkyNumber);
  ASSERT_EQ(disc.load().calls().size(), 1u);
  EXPECT_EQ(get_str(disc.load().calls()[0][0]), "\\SKIES.ARC;1");
  EXPECT_EQ(disc.load().calls()[0][2], kArchiveDirectory);
  ASSERT_EQ(disc.entry().calls().size(), 2u);
  EXPECT_EQ(disc.entry().calls()[0][3], 1u);
  // The images land where the directory was read to and overwrite it, so what the load needs of
  // the directory has to be taken before this entry arrives.
  EXPECT_EQ(disc.entry().calls()[0][4], kArchiveDirectory);
  EXPECT_EQ(disc.entry().calls()[1][3], 0u);
  EXPECT_EQ(disc.entry().calls()[1][4], kSkyModelArea);
  // The sector the directory's loader reported is handed on to the entry's loader.
  EXPECT_EQ(disc.entry().calls()[0][2], kSector);
  EXPECT_EQ(lw(kImageCountCell), std::size(kSkyImageRecords));
  EXPECT_EQ(transfers_.size(), 2 * std::size(kSkyUploads));
  EXPECT_EQ(transfers_[0].data, kArchiveDirectory + kSkyUploads[0].offset);
  // The records lay 24 bytes above the reserved stack, below the load's frame.
  EXPECT_LT(lw(kImageRecordsCell), kKitSp);
  // The image records lived in the load's stack frame and are gone when it returns, so the model
  // must be fully bound by then.
  EXPECT_EQ(get_bytes(kSkyModelArea, sizeof kSkySetUp), std::vector<uint8_t>(kSkySetUp, kSkySetUp + sizeof kSkySetUp));
}

TEST_F(SkyLoadTest, LoadingTheLoadedSkyAgainDoesNothing) {
  {
    Disc disc(sky_archive());
    guest_call(tamain_8001c688, {kSkyNumber});
  }
  Disc disc(sky_archive());
  transfers_.clear();
  guest_call(tamain_8001c688, {kSkyNumber});
  EXPECT_EQ(disc.load().calls().size(), 0u);
  EXPECT_EQ(disc.entry().calls().size(), 0u);
  EXPECT_TRUE(transfers_.empty());
  // A second set-up would add the base address and the texel offsets again; the unchanged bytes
  // show that none ran.
  EXPECT_EQ(get_bytes(kSkyModelArea, sizeof kSkySetUp), std::vector<uint8_t>(kSkySetUp, kSkySetUp + sizeof kSkySetUp));
}

}  // namespace
