// The extra arcade courses: the extended course list, its badges, locks and
// pick; the menu art's pictures, previews and map sprites; the races in
// borrowed record slots with their record files; the course names on the
// race side. Every menu, list, VRAM badge and record here is synthetic, of
// the tests' own making.
#include "frontend/arcade_courses.h"
#include "game/hooks/arcade.h"
#include "game/hooks/courses.h"
#include "game/hooks/front_menus.h"

#include "formats/image_decode.h"
#include "frontend/exec_state.h"
#include "runtime/guest.h"
#include "runtime/renderer.h"
#include "settings/config.h"
#include "tests/fakes/fakes.h"
#include "tests/game/frontend/map_art_vectors.inc"
#include "tests/kit/course_names_kit.h"
#include "tests/kit/guest_kit.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

namespace fs = std::filesystem;

namespace {

// taos's course menu cells.
constexpr uint32_t kListCount = 0x8004e2c4, kListCursor = 0x8004e2c5, kListItems = 0x8004e2cc;
constexpr uint32_t kGameItems = 0x8004e264, kLengths = 0x8004e244, kStems = 0x8004dc34;
constexpr uint32_t kGameMode = 0x80078881, kCursor = 0x8007888d;
constexpr uint32_t kExtItems = 0x809f0000;
constexpr uint32_t kBadges = 0x80078a00;      // the test's badge sprite records, 16 bytes an item
constexpr uint32_t kNames = 0x80050000;       // item i's name text at + 32 i
constexpr uint32_t kList2Name = 0x80050400, kList2Length = 0x80050440;
constexpr uint32_t kStemTexts = 0x80050500;   // item i's stem at + 16 i
constexpr uint32_t kArchive = 0x80060000;     // the course picture archive
constexpr uint32_t kPictureArchive = 0x80078890;

// tamain's hand-over record and the slot parts' offsets in it.
constexpr uint32_t kHandover = 0x800c4c30;
constexpr uint32_t kPartAt[4] = {21956, 25148, 25468, 27448};
constexpr uint32_t kPartBytes[4] = {56, 40, 180, 4};

// A pattern for slot `slot` of the hand-over record: byte i of the slot's
// 280 is `seed` + i.
std::vector<uint8_t> slot_bytes(int slot) {
  std::vector<uint8_t> out;
  for (int p = 0; p < 4; ++p) {
    auto b = get_bytes(kHandover + kPartAt[p] + kPartBytes[p] * uint32_t(slot), kPartBytes[p]);
    out.insert(out.end(), b.begin(), b.end());
  }
  return out;
}
void fill_slot(int slot, uint8_t seed) {
  uint8_t v = seed;
  for (int p = 0; p < 4; ++p)
    for (uint32_t i = 0; i < kPartBytes[p]; ++i) sb(kHandover + kPartAt[p] + kPartBytes[p] * uint32_t(slot) + i, v++);
}
std::vector<uint8_t> pattern(uint8_t seed) {
  std::vector<uint8_t> out(280);
  for (int i = 0; i < 280; ++i) out[i] = uint8_t(seed + i);
  return out;
}

std::vector<uint8_t> file_bytes(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(f), {}};
}
void write_file(const std::string& path, const std::vector<uint8_t>& b) {
  std::ofstream f(path, std::ios::binary);
  f.write(reinterpret_cast<const char*>(b.data()), std::streamsize(b.size()));
}
std::vector<uint8_t> header(const char* magic) {
  std::vector<uint8_t> h(magic, magic + 7);
  h.push_back(1);
  return h;
}

int body_runs = 0;
void plain_body(CPU*) { ++body_runs; }

class ArcadeCoursesTest : public GuestTest {
 protected:
  void SetUp() override {
    GuestTest::SetUp();
    saved_ = g_cfg;
    g_cfg.arcade_extra_courses = 1;
    g_cfg.unlock_all = 0;
    g_cfg.save_dir = "arcade_saves";
    std::error_code ec;
    fs::remove_all(g_cfg.save_dir, ec);
    fs::create_directories(g_cfg.save_dir);
    arcade_courses_reset();
    custom_race_kit(Phase::Idle, 0, 3, nullptr);
    body_runs = 0;
  }
  void TearDown() override {
    g_cfg = saved_;
    arcade_courses_reset();
    custom_race_kit(Phase::Idle, 0, 3, nullptr);
    GuestTest::TearDown();
  }

  // The game's course list: eight items (flags 0x100 i, entries 4 up
  // locked), badge records, names, lengths and stems "c0" ... "c7".
  static void plant_menu() {
    sb(kListCount, 8);
    sb(kListCursor, 0);
    sw(kListItems, kGameItems);
    for (uint32_t i = 0; i < 8; ++i) {
      uint32_t it = kGameItems + 12 * i;
      sw(it, 0x100 * i | (i >= 4 ? 0x40 : 0));
      sw(it + 4, kBadges + 16 * i);
      sw(it + 8, kNames + 32 * i);
      sw(kLengths + 4 * i, kNames + 32 * i + 16);
      put_str(kStemTexts + 16 * i, "c" + std::to_string(i));
      sw(kStems + 4 * i, kStemTexts + 16 * i);
    }
    sw(0x8004e304, kList2Name);
    sw(0x8004e2e0, kList2Length);
  }
  static void setup() { hook_course_menu_setup(&g_cpu, plain_body); }

  Config saved_;
};

// ---------------------------------------------------------------------------
// The list.

TEST_F(ArcadeCoursesTest, TheSetUpListsTwelveAndTheGameArrayStaysWhole) {
  plant_menu();
  auto game = get_bytes(kGameItems, 96);
  setup();
  EXPECT_EQ(body_runs, 1);
  EXPECT_EQ(lbu(kListCount), 12u);
  EXPECT_EQ(lw(kListItems), kExtItems);
  EXPECT_EQ(get_bytes(kExtItems, 96), game);  // the game's eight first
  // Row 0 borrows the second list's third course's texts; rows 1-3 their own.
  EXPECT_EQ(lw(kExtItems + 12 * 8 + 8), kList2Name);
  EXPECT_EQ(lw(kLengths + 4 * 8), kList2Length);
  const char* titles[3][2] = {{"AUTUMN RING MINI", "0.780mi"}, {"SUNSET COAST ROAD", "1.119mi"},
                              {"TEST COURSE", "3.257mi"}};
  for (uint32_t k = 1; k < 4; ++k) {
    EXPECT_EQ(get_str(lw(kExtItems + 12 * (8 + k) + 8)), titles[k - 1][0]) << k;
    EXPECT_EQ(get_str(lw(kLengths + 4 * (8 + k))), titles[k - 1][1]) << k;
  }
  auto first = get_bytes(kExtItems, 144);
  auto lengths = get_bytes(kLengths, 48);
  // The length words 8-11 lie on the game's first items: the next set-up
  // puts those back before the game's body sees them.
  static uint32_t seen_badge;
  hook_course_menu_setup(&g_cpu, [](CPU*) { seen_badge = lw(kGameItems + 4); });
  EXPECT_EQ(seen_badge, kBadges);  // item 0's badge word, not a length text
  EXPECT_EQ(get_bytes(kExtItems, 144), first);
  EXPECT_EQ(get_bytes(kLengths, 48), lengths);
  EXPECT_EQ(lbu(kListCount), 12u);
}

TEST_F(ArcadeCoursesTest, SwitchingOffOnEntryTenLeavesEightWithTheCursorOnSeven) {
  plant_menu();
  auto game = get_bytes(kGameItems, 96);
  setup();
  sb(kListCursor, 10);
  g_cfg.arcade_extra_courses = 0;
  setup();
  EXPECT_EQ(lbu(kListCount), 8u);
  EXPECT_EQ(lbu(kListCursor), 7u);
  EXPECT_EQ(lw(kListItems), kGameItems);
  EXPECT_EQ(get_bytes(kGameItems, 96), game);  // item0 back under the length words
  EXPECT_EQ(arcade_course_file(9), "");
}

TEST_F(ArcadeCoursesTest, TheSecondListIsLeftAlone) {
  plant_menu();
  sb(kGameMode, 6);
  setup();
  EXPECT_EQ(lbu(kListCount), 8u);
  EXPECT_EQ(lw(kListItems), kGameItems);
  EXPECT_EQ(arcade_course_file(0), "");
}

TEST_F(ArcadeCoursesTest, ExtraEntriesLockByTheirThreeBytes) {
  struct Case {
    bool unlock_all;
    std::array<uint8_t, 4> bytes;  // row k's four bytes at 0x80081798 + 4 k
    bool locked;
  };
  const Case cases[] = {
      {false, {0, 0, 0, 0}, true},  {false, {1, 1, 1, 0}, false}, {false, {1, 0, 1, 1}, true},
      {false, {0, 1, 1, 1}, true},  {false, {1, 1, 0, 9}, true},  {true, {0, 0, 0, 0}, false},
  };
  for (const Case& c : cases) {
    plant_menu();
    g_cfg.unlock_all = c.unlock_all;
    for (uint32_t k = 0; k < 4; ++k) put_bytes(0x80081798 + 4 * k, c.bytes.data(), 4);
    setup();
    for (uint32_t k = 0; k < 4; ++k)
      EXPECT_EQ(lw(kExtItems + 12 * (8 + k)), 0x700u | (c.locked ? 0x40 : 0)) << k;  // item 7's flags
    for (uint32_t i = 0; i < 8; ++i) EXPECT_EQ(lw(kExtItems + 12 * i), 0x100 * i | (i >= 4 ? 0x40 : 0)) << i;
    sw(kListItems, kGameItems);  // a fresh menu
  }
}

TEST_F(ArcadeCoursesTest, UnlockAllOpensTheGameEntriesOnly) {
  struct Case {
    uint32_t entry, game_answer;
    bool unlock_all;
    uint32_t want;
  };
  const Case cases[] = {{5, 0, true, 1}, {7, 0, true, 1}, {5, 0, false, 0}, {8, 0, true, 0},
                        {0xffffffff, 0, true, 0}, {2, 1, false, 1}};
  static uint32_t answer;
  for (const Case& c : cases) {
    g_cfg.unlock_all = c.unlock_all;
    answer = c.game_answer;
    g_cpu.r[R_A0] = c.entry;
    hook_course_unlocked(&g_cpu, [](CPU* cpu) { cpu->r[R_V0] = answer; });
    EXPECT_EQ(g_cpu.r[R_V0], c.want) << c.entry;
  }
}

TEST_F(ArcadeCoursesTest, PickingEntryTenRacesEndAndRestoresTheStemEntry) {
  plant_menu();
  setup();
  sb(kCursor, 10);
  sw(kStems + 4 * 10, 0x80050777);  // the second list's stem word that entry 10's falls on
  static std::string picked;
  hook_course_pick(&g_cpu, [](CPU*) { picked = get_str(lw(kStems + 4 * 10)); });
  EXPECT_EQ(picked, "end");
  EXPECT_EQ(lw(kStems + 4 * 10), 0x80050777u);
  // A game entry picks the game's stem.
  sb(kCursor, 3);
  hook_course_pick(&g_cpu, [](CPU*) { picked = get_str(lw(kStems + 4 * 3)); });
  EXPECT_EQ(picked, "c3");
}

TEST_F(ArcadeCoursesTest, CourseFilesUnderEveryPosition) {
  plant_menu();
  setup();
  const char* want[] = {"c0", "c1", "c2", "c3", "c4", "c5", "c6", "c7", "outbahn", "mini", "end", "speed", ""};
  for (int e = 0; e <= 12; ++e) EXPECT_EQ(arcade_course_file(e), want[e]) << e;
  EXPECT_EQ(arcade_course_file(-1), "");
  sw(kStems + 4 * 2, 0x80200000);  // past main RAM
  EXPECT_EQ(arcade_course_file(2), "");
  put_str(kStemTexts + 16 * 3, std::string(40, 'x'));
  EXPECT_EQ(arcade_course_file(3), std::string(24, 'x'));
}

// ---------------------------------------------------------------------------
// Badges.

// A badge sprite record: texture page (x / 64, y / 256), 4-bit, at (u, v).
void badge_record(uint32_t at, uint32_t px, uint32_t py, uint32_t u, uint32_t v) {
  sw(at, px | py << 4);
  sb(at + 4, u);
  sb(at + 5, v);
  sh(at + 6, 0x1234);
}

using Badge = std::array<uint16_t, 64>;
uint32_t px(const Badge& b, int x, int y) { return (b[y * 4 + x / 4] >> (4 * (x % 4))) & 15; }
void set_px(Badge& b, int x, int y, uint32_t v) {
  b[y * 4 + x / 4] = uint16_t((b[y * 4 + x / 4] & ~(15u << (4 * (x % 4)))) | v << (4 * (x % 4)));
}
Badge vram(int x, int y) {
  Badge b;
  g_renderer->vram_read(x, y, 4, 16, b.data());
  return b;
}

class BadgeTest : public ArcadeCoursesTest {
 protected:
  void SetUp() override {
    ArcadeCoursesTest::SetUp();
    ASSERT_NE(g_renderer, nullptr);
    plant_menu();
    badge_record(kBadges + 16 * 5, 5, 0, 16, 32);  // VRAM (324, 32)
    badge_record(kBadges + 16 * 7, 6, 1, 0, 48);   // VRAM (384, 304)
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 16; ++x) {
        set_px(src5, x, y, uint32_t(x + 3 * y) % 16);
        set_px(src7, x, y, uint32_t(5 * x + y) % 16);
      }
    g_renderer->vram_write(324, 32, 4, 16, src5.data(), false, false);
    g_renderer->vram_write(384, 304, 4, 16, src7.data(), false, false);
  }
  Badge src5{}, src7{};
};

// Rows 1-3: lines 1-14 of the source's line 1, then the digits; the digit
// rows as the menu shows them, columns 2-13.
Badge digits(const Badge& src, int row) {
  static const char* kDigits[3][14] = {
      {".SOOSSOOOOS.", "SOFFOOFFFFOS", "OFFFOFFOOFFO", "SOFFOFFOOFFO", ".OFFOFFOOFFO", ".OFFOFFOOFFO",
       ".OFFOFFOOFFO", ".OFFOFFOOFFO", ".OFFOFFOOFFO", ".OFFOFFOOFFO", ".OFFOFFOOFFO", ".OFFOFFOOFFO",
       ".OFFOOFFFFOS", ".SOOSSOOOOS."},
      {".SOOS.SOOS..", "SOFFOSOFFO..", "OFFFOOFFFO..", "SOFFOSOFFO..", ".OFFO.OFFO..", ".OFFO.OFFO..",
       ".OFFO.OFFO..", ".OFFO.OFFO..", ".OFFO.OFFO..", ".OFFO.OFFO..", ".OFFO.OFFO..", ".OFFO.OFFO..",
       ".OFFO.OFFO..", ".SOOS.SOOS.."},
      {".SOOSSOOOOS.", "SOFFOOFFFFOS", "OFFFOFFFFFFO", "SOFFOOOOOFFO", ".OFFO...OFFO", ".OFFO...OFFO",
       ".OFFO...OFFO", ".OFFO..SOFFO", ".OFFO.SOFFOS", ".OFFOSOFFOS.", ".OFFOOFFOOOS", ".OFFOFFFFFFO",
       ".OFFOFFFFFFO", ".SOOSOOOOOOS"}};
  Badge out{};
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) {
      int from = y == 0 || y == 15 ? y : 1;
      uint32_t v = px(src, x, from);
      if (y >= 1 && y <= 14 && x >= 2 && x <= 13) {
        char c = kDigits[row - 1][y - 1][x - 2];
        if (c != '.') v = c == 'F' ? 1 : c == 'O' ? 4 : 6;
      }
      set_px(out, x, y, v);
    }
  return out;
}

// The four cells in item 7's page at (384, 256): (240, 208), (240, 224),
// (224, 224), (224, 208) as VRAM words 384 + u / 4, 256 + v.
constexpr int kCellX[4] = {444, 444, 440, 440}, kCellY[4] = {464, 480, 480, 464};

void write_badges_png(const char* name) {
  // The page's corner with the four cells, 4-bit indices as grey.
  constexpr int w = 32, h = 48;
  std::vector<uint16_t> words(8 * h);
  g_renderer->vram_read(440, 464 - 16, 8, h, words.data());
  std::vector<uint8_t> rgba;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      uint8_t g = uint8_t(((words[y * 8 + x / 4] >> (4 * (x % 4))) & 15) * 17);
      rgba.insert(rgba.end(), {g, g, g, 255});
    }
#ifdef TA_TEST_PICTURES
  if (!image_decode_available()) return;  // a test layer without a PNG writer
  std::error_code ec;
  std::filesystem::create_directories(TA_TEST_PICTURES, ec);
  EXPECT_TRUE(hd_write_png(std::string(TA_TEST_PICTURES) + "/" + name, rgba, w, h));
#else
  (void)name;
#endif
}

TEST_F(BadgeTest, TheFourBadgesAreMadeInTheirCells) {
  setup();
  Badge turned{};
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) set_px(turned, 15 - x, 15 - y, px(src5, x, y));
  EXPECT_EQ(vram(kCellX[0], kCellY[0]), turned);
  for (int k = 1; k < 4; ++k) EXPECT_EQ(vram(kCellX[k], kCellY[k]), digits(src7, k)) << k;
  const uint8_t cells[4][2] = {{240, 208}, {240, 224}, {224, 224}, {224, 208}};
  for (uint32_t k = 0; k < 4; ++k) {
    uint32_t rec_at = 0x809f0200 + 16 * k;
    EXPECT_EQ(lw(kExtItems + 12 * (8 + k) + 4), rec_at) << k;
    EXPECT_EQ(lw(rec_at), lw(kBadges + 16 * 7)) << k;
    EXPECT_EQ(lbu(rec_at + 4), cells[k][0]) << k;
    EXPECT_EQ(lbu(rec_at + 5), cells[k][1]) << k;
    EXPECT_EQ(lhu(rec_at + 6), 0x1234u) << k;
  }
  write_badges_png("arcade_course_badges.png");
  // A second set-up finds them in place.
  setup();
  for (uint32_t k = 0; k < 4; ++k) EXPECT_EQ(lw(kExtItems + 12 * (8 + k) + 4), 0x809f0200 + 16 * k);
}

TEST_F(BadgeTest, ACellHoldingOtherPixelsOrA16ColourLessSourceGetsTheEighthBadge) {
  Badge other{};
  other[5] = 0x0100;
  g_renderer->vram_write(kCellX[2], kCellY[2], 4, 16, other.data(), false, false);
  setup();
  EXPECT_EQ(lw(kExtItems + 12 * 10 + 4), kBadges + 16 * 7);
  EXPECT_EQ(vram(kCellX[2], kCellY[2]), other);
  EXPECT_EQ(lw(kExtItems + 12 * 11 + 4), 0x809f0230u);  // the others still made

  sw(kListItems, kGameItems);
  sw(kBadges + 16 * 5, 5 | 0x80);  // 8-bit source
  setup();
  for (uint32_t k = 0; k < 4; ++k) EXPECT_EQ(lw(kExtItems + 12 * (8 + k) + 4), kBadges + 16 * 7) << k;
}

// ---------------------------------------------------------------------------
// Menu art.

class MenuArtTest : public ArcadeCoursesTest {
 protected:
  void SetUp() override {
    ArcadeCoursesTest::SetUp();
    plant_menu();
    setup();
    sw(kPictureArchive, kArchive);
    for (uint32_t e = 0; e < 48; ++e)
      for (uint32_t w = 0; w < 3; ++w) sw(kArchive + 16 + 12 * e + 4 * w, 0x1000 * e + w);
  }
};

TEST_F(MenuArtTest, PicturesOfTheSameParityAreAskedForByNumber) {
  sb(kListCursor, 8);
  g_cpu.r[R_A0] = 44;
  static uint32_t asked;
  hook_course_picture(&g_cpu, [](CPU* cpu) { asked = cpu->r[R_A0]; });
  EXPECT_EQ(asked, 46u);
}

TEST_F(MenuArtTest, APictureOfTheOtherParityLendsItsArchiveEntry) {
  sb(kListCursor, 9);
  g_cpu.r[R_A0] = 45;
  static std::array<uint32_t, 4> seen;
  hook_course_picture(&g_cpu, [](CPU* cpu) {
    seen[0] = cpu->r[R_A0];
    for (uint32_t w = 0; w < 3; ++w) seen[1 + w] = lw(kArchive + 16 + 12 * 45 + 4 * w);
  });
  EXPECT_EQ(seen, (std::array<uint32_t, 4>{45, 0x28000, 0x28001, 0x28002}));  // entry 40's words
  for (uint32_t w = 0; w < 3; ++w) EXPECT_EQ(lw(kArchive + 16 + 12 * 45 + 4 * w), 0x2d000 + w);
}

// A 4-bit image block with a palette at `at`: 16 colours, then `n` bytes of
// pixels (length word, 8 bytes of position, the pixels), all 0x77.
void image_block(uint32_t at, uint32_t n) {
  sw(at, 0x10);
  sw(at + 4, 8);
  sw(at + 8, 12 + 32);  // palette block: length, position, 16 colours
  for (uint32_t i = 0; i < 16; ++i) sh(at + 20 + 2 * i, 0x1111 * (i + 1) & 0x7fff);
  uint32_t pix = at + 8 + 44;
  sw(pix, n);
  for (uint32_t o = 4; o < 400; o += 4) sw(pix + o, 0x77777777);
}

TEST_F(MenuArtTest, CoursesWithoutAPictureShowPaletteIndexZeroOnly) {
  constexpr uint32_t kBuf = 0x80100000;
  for (int cursor : {10, 11}) {
    image_block(kBuf, 200);
    sb(kListCursor, uint32_t(cursor));
    g_cpu.r[R_A0] = 36 + uint32_t(cursor);
    static uint32_t asked;
    hook_course_picture(&g_cpu, [](CPU* cpu) {
      asked = cpu->r[R_A0];
      g_cpu.r[R_A2] = kBuf;
      hook_archive_item(cpu, [](CPU*) {});
    });
    EXPECT_EQ(asked, 36u + (uint32_t(cursor) & 1)) << cursor;
    EXPECT_EQ(lhu(kBuf + 20), 0x8000u);
    EXPECT_EQ(lhu(kBuf + 22), 0x2222u);  // the other colours stay
    uint32_t pix = kBuf + 52;
    EXPECT_EQ(lw(pix + 8), 0x77777777u);  // the position stays
    for (uint32_t o = 12; o < 200; o += 4) EXPECT_EQ(lw(pix + o), 0u) << o;
    EXPECT_EQ(lw(pix + 200), 0x77777777u);
  }
  // Outside the blank picture's load the archive hook changes nothing; a
  // pixel block length out of range keeps the pixels.
  image_block(kBuf, 200);
  g_cpu.r[R_A2] = kBuf;
  hook_archive_item(&g_cpu, [](CPU*) {});
  EXPECT_EQ(lhu(kBuf + 20), 0x1111u);
  image_block(kBuf, 70000);
  sb(kListCursor, 10);
  g_cpu.r[R_A0] = 46;
  hook_course_picture(&g_cpu, [](CPU* cpu) {
    cpu->r[R_A2] = kBuf;
    hook_archive_item(cpu, [](CPU*) {});
  });
  EXPECT_EQ(lhu(kBuf + 20), 0x8000u);
  EXPECT_EQ(lw(kBuf + 52 + 12), 0x77777777u);
}

TEST_F(MenuArtTest, PreviewsPlayTheirClipOrClearTheArea) {
  std::vector<uint16_t> lit(160 * 80, 0x7fff);
  g_renderer->vram_write(448, 128, 160, 80, lit.data(), false, false);
  static uint32_t clip;
  for (int cursor : {10, 11}) {
    body_runs = 0;
    sb(kListCursor, uint32_t(cursor));
    hook_course_preview(&g_cpu, plain_body);
    EXPECT_EQ(body_runs, 0);
  }
  std::vector<uint16_t> area(160 * 80, 1);
  g_renderer->vram_read(448, 128, 160, 80, area.data());
  EXPECT_EQ(area, std::vector<uint16_t>(160 * 80, 0));
  sb(kListCursor, 8);
  g_cpu.r[R_A0] = 99;
  hook_course_preview(&g_cpu, [](CPU* cpu) { clip = cpu->r[R_A0]; });
  EXPECT_EQ(clip, 8u);
  sb(kListCursor, 9);
  hook_course_preview(&g_cpu, [](CPU* cpu) { clip = cpu->r[R_A0]; });
  EXPECT_EQ(clip, 4u);
}

// The pictures and previews follow the list's cursor as the player
// browses; the picked entry's byte, written only at the choice, holds the
// last choice (or none) meanwhile and leads neither.
TEST_F(MenuArtTest, PicturesAndPreviewsFollowTheListsCursorNotThePickedEntry) {
  struct Case {
    uint32_t cursor, picked, asked, loaded, clip_in, clip_out;
  };
  const Case cases[] = {
      {10, 0xFF, 46, 36, 5, 0},  // browsing onto entry 10: blank picture, no clip (0: the body skipped)
      {9, 2, 45, 45, 5, 4},      // entry 9, entry 2 picked before: entry 9's clip
      {2, 10, 38, 38, 5, 5},     // back on entry 2 after picking entry 10: the game's own
  };
  for (const Case& c : cases) {
    sb(kListCursor, c.cursor);
    sb(kCursor, c.picked);
    static uint32_t seen;
    seen = 0;
    g_cpu.r[R_A0] = c.asked;
    hook_course_picture(&g_cpu, [](CPU* cpu) { seen = cpu->r[R_A0]; });
    EXPECT_EQ(seen, c.loaded) << c.cursor;
    seen = 0;
    g_cpu.r[R_A0] = c.clip_in;
    hook_course_preview(&g_cpu, [](CPU* cpu) { seen = cpu->r[R_A0]; });
    EXPECT_EQ(seen, c.clip_out) << c.cursor;
  }
}

TEST_F(MenuArtTest, RowZeroBorrowsTheSecondListsThirdMap) {
  static uint32_t drawn;
  g_cpu.r[R_A0] = 0x80078880;
  hook_menu_sprite(&g_cpu, [](CPU* cpu) { drawn = cpu->r[R_A0]; });
  EXPECT_EQ(drawn, 0x800787c0u);
  // The game's own entries draw their own.
  g_cpu.r[R_A0] = 0x80078870;
  hook_menu_sprite(&g_cpu, [](CPU* cpu) { drawn = cpu->r[R_A0]; });
  EXPECT_EQ(drawn, 0x80078870u);
  // Row 3 has no map: the game never draws from the cells past its list.
  body_runs = 0;
  g_cpu.r[R_A0] = 0x800788b0;
  hook_menu_sprite(&g_cpu, plain_body);
  EXPECT_EQ(body_runs, 0);
}

// The drawn maps. The second list's map records: its first two at VRAM
// (512, 0) and (542, 0), its third (the template) at (576, 128); all
// synthetic; the expected art is gen_map_art.py's.

constexpr int kArtWords = 30, kArtH = 88;
std::vector<uint16_t> vram_area(int x, int y) {
  std::vector<uint16_t> v(kArtWords * kArtH);
  g_renderer->vram_read(x, y, kArtWords, kArtH, v.data());
  return v;
}

class MapArtTest : public MenuArtTest {
 protected:
  void SetUp() override {
    MenuArtTest::SetUp();
    ASSERT_NE(g_renderer, nullptr);
    badge_record(0x800787a0, 8, 0, 0, 0);
    badge_record(0x800787b0, 8, 0, 120, 0);
    badge_record(0x800787c0, 9, 0, 0, 128);
    sh(0x800787c6, 0x5555);
    std::vector<uint16_t> tpl(kArtWords * kArtH);
    for (int y = 0; y < kArtH; ++y)
      for (int x = 0; x < 120; ++x) {
        uint32_t v = (3 * x + 5 * y) % 4 == 0 ? uint32_t(x + 2 * y) % 16 : 0;  // gen_map_art.py's template
        tpl[y * kArtWords + x / 4] |= uint16_t(v << (4 * (x % 4)));
      }
    g_renderer->vram_write(576, 128, kArtWords, kArtH, tpl.data(), false, false);
    for (int i = 0; i < kArtWords * kArtH; ++i) map0[i] = uint16_t(0x1234 ^ i), map1[i] = uint16_t(0x4321 + i);
    g_renderer->vram_write(512, 0, kArtWords, kArtH, map0.data(), false, false);
    g_renderer->vram_write(542, 0, kArtWords, kArtH, map1.data(), false, false);
  }
  static uint32_t draw(uint32_t record) {
    static uint32_t drawn;
    drawn = 0;
    g_cpu.r[R_A0] = record;
    hook_menu_sprite(&g_cpu, [](CPU* cpu) { drawn = cpu->r[R_A0]; });
    return drawn;
  }
  std::vector<uint16_t> map0 = std::vector<uint16_t>(kArtWords * kArtH), map1 = map0;
};

void write_art_png(const char* name, const std::vector<uint16_t>& words) {
  std::vector<uint8_t> rgba;
  for (int y = 0; y < kArtH; ++y)
    for (int x = 0; x < 120; ++x) {
      uint8_t g = uint8_t(((words[y * kArtWords + x / 4] >> (4 * (x % 4))) & 15) * 17);
      rgba.insert(rgba.end(), {g, g, g, 255});
    }
#ifdef TA_TEST_PICTURES
  if (!image_decode_available()) return;  // a test layer without a PNG writer
  std::error_code ec;
  std::filesystem::create_directories(TA_TEST_PICTURES, ec);
  EXPECT_TRUE(hd_write_png(std::string(TA_TEST_PICTURES) + "/" + name, rgba, 120, kArtH));
#else
  (void)name;
#endif
}

TEST_F(MapArtTest, MiniAndEndDrawTheirOutlinesIntoTheSecondListsMaps) {
  EXPECT_EQ(draw(0x80078890), 0x809f0250u);  // entry 9's copy of the first map's record
  auto art = vram_area(512, 0);
  EXPECT_EQ(art, std::vector<uint16_t>(kMiniArt, kMiniArt + kArtWords * kArtH));
  write_art_png("arcade_course_map_mini.png", art);
  EXPECT_EQ(lw(0x809f0250), lw(0x800787a0));
  EXPECT_EQ(lbu(0x809f0254), 0u);
  EXPECT_EQ(lhu(0x809f0256), 0x5555u);  // the template's palette
  EXPECT_EQ(draw(0x800788a0), 0x809f0260u);
  art = vram_area(542, 0);
  EXPECT_EQ(art, std::vector<uint16_t>(kEndArt, kEndArt + kArtWords * kArtH));
  write_art_png("arcade_course_map_end.png", art);
  EXPECT_EQ(lbu(0x809f0264), 120u);
  // A second draw while the art is up touches no VRAM.
  std::vector<uint16_t> other(kArtWords * kArtH, 0x0f0f);
  g_renderer->vram_write(542, 0, kArtWords, kArtH, other.data(), false, false);
  EXPECT_EQ(draw(0x800788a0), 0x809f0260u);
  EXPECT_EQ(vram_area(542, 0), other);
}

TEST_F(MapArtTest, TheSecondListGetsItsMapsBackAndTheArtComesBackAfter) {
  draw(0x80078890);
  draw(0x800788a0);
  sb(kGameMode, 6);
  setup();
  EXPECT_EQ(vram_area(512, 0), map0);
  EXPECT_EQ(vram_area(542, 0), map1);
  // Back on the main list the art is written again, from what it made.
  sb(kGameMode, 0);
  sw(kListItems, kGameItems);
  setup();
  std::vector<uint16_t> tpl_gone(kArtWords * kArtH, 0);
  g_renderer->vram_write(576, 128, kArtWords, kArtH, tpl_gone.data(), false, false);
  draw(0x80078890);
  EXPECT_EQ(vram_area(512, 0), std::vector<uint16_t>(kMiniArt, kMiniArt + kArtWords * kArtH));
  // An executable switch forgets that the art is up, not the art.
  arcade_courses_exec();
  g_renderer->vram_write(512, 0, kArtWords, kArtH, map0.data(), false, false);
  draw(0x80078890);
  EXPECT_EQ(vram_area(512, 0), std::vector<uint16_t>(kMiniArt, kMiniArt + kArtWords * kArtH));
}

TEST_F(MapArtTest, WithoutARendererOrWithUnfitRecordsThereIsNoMap) {
  Renderer* r = g_renderer;
  g_renderer = nullptr;
  EXPECT_EQ(draw(0x80078890), 0u);
  g_renderer = r;
  sw(0x800787c0, 9 | 0x100);  // a template of 16-bit pixels
  EXPECT_EQ(draw(0x80078890), 0u);
  sw(0x800787c0, 9);
  sb(0x800787a4, 2);  // u off a word
  EXPECT_EQ(draw(0x80078890), 0u);
  EXPECT_EQ(vram_area(512, 0), map0);
}

// ---------------------------------------------------------------------------
// Races in borrowed slots.

constexpr uint32_t kEnd = 3;  // the course number of "end" in the test's list

class RaceTest : public ArcadeCoursesTest {
 protected:
  void SetUp() override {
    ArcadeCoursesTest::SetUp();
    plant_course_names({"arcade_x", "mini", "arcade_mini", "end", "speed", "arcade_outbahn", "debug"});
    for (int s = 0; s < 8; ++s) fill_slot(s, uint8_t(0x10 * s + 1));
  }
  // The game's slot question for course `course`: its own answer `v0`.
  static uint32_t ask_slot(uint32_t course, uint32_t v0 = 0xffffffff) {
    static uint32_t answer;
    answer = v0;
    g_cpu.r[R_A0] = course;
    hook_arcade_slot(&g_cpu, [](CPU* cpu) { cpu->r[R_V0] = answer; });
    return g_cpu.r[R_V0];
  }
  // The store to sound RAM: what the slot held while the game stored it.
  static std::vector<uint8_t> store(int slot) {
    static int s;
    static std::vector<uint8_t> stored;
    s = slot;
    g_cpu.r[R_A0] = kHandover;
    hook_save_to_spu(&g_cpu, [](CPU*) { stored = slot_bytes(s); });
    return stored;
  }
  static std::string path(const char* file) { return g_cfg.save_dir + "/" + file; }
};

TEST_F(RaceTest, EndRacesInSlotFiveAndItsRecordsGoToTheirFile) {
  auto owner = slot_bytes(5);
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(ask_slot(kEnd), 5u);
  EXPECT_EQ(ask_slot(kEnd), 5u);  // no second swap, no second line
  std::string log = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(log, "arcade: end races in slot 5 with its own records\n");
  EXPECT_EQ(slot_bytes(5), std::vector<uint8_t>(280, 0));  // no file yet: a zeroed record
  EXPECT_TRUE(arcade_course_without_map());

  fill_slot(5, 0xa0);  // the race's results
  auto results = slot_bytes(5);
  EXPECT_EQ(store(5), owner);  // sound RAM gets the owner's records
  EXPECT_EQ(slot_bytes(5), results);
  auto file = file_bytes(path("sunset_coast_arcade.bin"));
  ASSERT_EQ(file.size(), 288u);
  EXPECT_EQ(std::vector<uint8_t>(file.begin(), file.begin() + 8), header("TAARCXC"));
  EXPECT_EQ(std::vector<uint8_t>(file.begin() + 8, file.end()), results);
  EXPECT_FALSE(fs::exists(path("ssr11_arcade.bin")));

  // A fetch of the record brings the owner's slot back; the hook swaps again.
  // The custom race then overwrites the race settings the fetch brought.
  custom_race_kit(Phase::Racing, 20, 3, "Kit Car");
  g_set.difficulty = 2;
  sb(0x800cb829, 7);
  g_cpu.r[R_A0] = kHandover;
  hook_load_from_spu(&g_cpu, [](CPU*) { fill_slot(5, 0x51); });
  custom_race_kit(Phase::Idle, 0, 3, nullptr);
  EXPECT_EQ(slot_bytes(5), results);
  EXPECT_EQ(lbu(0x800cb829), 2u);
  EXPECT_EQ(store(5), pattern(0x51));  // the fetched owner, as stored

  // The switch ends the borrowing: the slot question is the game's again.
  arcade_courses_exec();
  EXPECT_FALSE(arcade_course_without_map());
  EXPECT_EQ(ask_slot(1), 0xffffffffu);  // "mini" is no extra course
}

TEST_F(RaceTest, EachExtraCourseFindsItsRowAndSlot) {
  struct Case {
    uint32_t course;
    uint32_t slot;
    const char* file;
    bool without_map;
  };
  const Case cases[] = {{5, 6, "ssr11_arcade.bin", false},
                        {2, 4, "autumn_mini_arcade.bin", false},
                        {3, 5, "sunset_coast_arcade.bin", true},
                        {4, 0, "test_course_arcade.bin", true}};
  for (const Case& c : cases) {
    arcade_courses_exec();
    EXPECT_EQ(ask_slot(c.course), c.slot) << c.course;
    EXPECT_EQ(arcade_course_without_map(), c.without_map) << c.course;
    store(int(c.slot));
    EXPECT_EQ(file_bytes(path(c.file)).size(), 288u) << c.file;
  }
  // The game's own slot stands; so does "no slot" for other courses.
  arcade_courses_exec();
  EXPECT_EQ(ask_slot(3, 2), 2u);
  EXPECT_EQ(ask_slot(0), 0xffffffffu);
  g_cfg.arcade_extra_courses = 0;
  EXPECT_EQ(ask_slot(3), 0xffffffffu);
}

TEST_F(RaceTest, AnOldHeadedFileIsReadAndRewrittenWithTheNewHeader) {
  auto old = header("TASSR11");
  auto body = pattern(0x33);
  old.insert(old.end(), body.begin(), body.end());
  write_file(path("autumn_mini_arcade.bin"), old);
  EXPECT_EQ(ask_slot(2), 4u);
  EXPECT_EQ(slot_bytes(4), body);
  store(4);
  auto file = file_bytes(path("autumn_mini_arcade.bin"));
  ASSERT_EQ(file.size(), 288u);
  EXPECT_EQ(std::vector<uint8_t>(file.begin(), file.begin() + 8), header("TAARCXC"));
  EXPECT_EQ(std::vector<uint8_t>(file.begin() + 8, file.end()), body);
}

TEST_F(RaceTest, BadRecordFilesGiveAZeroedRecord) {
  auto good = header("TAARCXC");
  auto body = pattern(0x44);
  std::vector<uint8_t> truncated = good;
  truncated.insert(truncated.end(), body.begin(), body.begin() + 200);
  std::vector<uint8_t> wrong = header("TAARCXD");
  wrong.insert(wrong.end(), body.begin(), body.end());
  std::vector<uint8_t> version2 = good;
  version2[7] = 2;
  version2.insert(version2.end(), body.begin(), body.end());
  std::vector<uint8_t> huge = good;  // 1 MB with a good header: the first 288 bytes count
  huge.insert(huge.end(), body.begin(), body.end());
  huge.resize(1 << 20, 0xee);
  struct Case {
    std::vector<uint8_t> file;
    std::vector<uint8_t> record;
  };
  const Case cases[] = {{truncated, std::vector<uint8_t>(280, 0)}, {wrong, std::vector<uint8_t>(280, 0)},
                        {version2, std::vector<uint8_t>(280, 0)}, {{}, std::vector<uint8_t>(280, 0)},
                        {huge, body}};
  for (const Case& c : cases) {
    arcade_courses_reset();
    write_file(path("sunset_coast_arcade.bin"), c.file);
    ::testing::internal::CaptureStderr();
    ask_slot(kEnd);
    std::string log = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(log.find("arcade: end"), 0u);
    EXPECT_EQ(log.find('\n'), log.size() - 1);  // the one line, no complaint
    EXPECT_EQ(slot_bytes(5), c.record) << c.file.size();
    EXPECT_EQ(std::vector<uint8_t>(rec(2).bytes, rec(2).bytes + 280), c.record);
  }
}

TEST_F(RaceTest, AFileHoldingNoRecordIsKeptAsideBeforeTheFirstWrite) {
  auto good = header("TAARCXC");
  auto body = pattern(0x44);
  std::vector<uint8_t> short_file = good;
  short_file.insert(short_file.end(), body.begin(), body.begin() + 200);
  std::vector<uint8_t> wrong = header("TAARCXD");
  wrong.insert(wrong.end(), body.begin(), body.end());
  std::vector<uint8_t> tiny = {'T', 'A'};
  const std::string file = path("sunset_coast_arcade.bin");
  for (const std::vector<uint8_t>& damaged : {short_file, wrong, tiny}) {
    SCOPED_TRACE(damaged.size());
    for (const char* suffix : {".foreign", ".foreign1"}) fs::remove(file + suffix);
    arcade_courses_reset();
    write_file(file, damaged);
    ask_slot(kEnd);
    fill_slot(5, 0xa0);
    auto results = slot_bytes(5);
    store(5);
    EXPECT_EQ(file_bytes(file + ".foreign"), damaged);
    auto now = file_bytes(file);
    ASSERT_EQ(now.size(), 288u);
    EXPECT_EQ(std::vector<uint8_t>(now.begin() + 8, now.end()), results);
    // Once: the next store writes over the record it wrote.
    fill_slot(5, 0xb0);
    store(5);
    EXPECT_FALSE(fs::exists(file + ".foreign1"));
    // A second damaged file beside the first one kept takes the next name.
    arcade_courses_reset();
    write_file(file, damaged);
    ask_slot(kEnd);
    store(5);
    EXPECT_EQ(file_bytes(file + ".foreign1"), damaged);
  }
  // A good file, and no file, are written over with nothing kept aside.
  for (const char* suffix : {".foreign", ".foreign1"}) fs::remove(file + suffix);
  arcade_courses_reset();
  std::vector<uint8_t> whole = good;
  whole.insert(whole.end(), body.begin(), body.end());
  write_file(file, whole);
  ask_slot(kEnd);
  store(5);
  fs::remove(file);
  arcade_courses_reset();
  ask_slot(kEnd);
  store(5);
  EXPECT_FALSE(fs::exists(file + ".foreign"));
}

TEST_F(RaceTest, AnUnwritableSaveFolderKeepsTheRecordInMemory) {
  g_cfg.save_dir = "arcade_saves/missing/deeper";
  auto owner = slot_bytes(5);
  ask_slot(kEnd);
  fill_slot(5, 0xc0);
  auto results = slot_bytes(5);
  EXPECT_EQ(store(5), owner);
  EXPECT_EQ(slot_bytes(5), results);
  EXPECT_FALSE(fs::exists("arcade_saves/missing"));
  EXPECT_EQ(std::vector<uint8_t>(rec(2).bytes, rec(2).bytes + 280), results);
  // The folder there at the next store: written then.
  fs::create_directories(g_cfg.save_dir);
  store(5);
  EXPECT_EQ(file_bytes(path("sunset_coast_arcade.bin")).size(), 288u);
}

TEST_F(RaceTest, ACustomRaceBorrowsSlotSixWithAThrownAwayRecord) {
  custom_race_kit(Phase::Racing, 7, 3, nullptr);
  auto owner = slot_bytes(6);
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(ask_slot(0, 3), 6u);  // whatever the game answered
  EXPECT_EQ(ask_slot(0, 3), 6u);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "arcade: debug course races in slot 6 with its own records\n");
  EXPECT_EQ(slot_bytes(6), std::vector<uint8_t>(280, 0));
  EXPECT_FALSE(arcade_course_without_map());
  fill_slot(6, 0x99);
  EXPECT_EQ(store(6), owner);
  EXPECT_EQ(slot_bytes(6), pattern(0x99));
  for (const char* f : {"ssr11_arcade.bin", "autumn_mini_arcade.bin", "sunset_coast_arcade.bin",
                        "test_course_arcade.bin"})
    EXPECT_FALSE(fs::exists(path(f))) << f;
}

TEST_F(RaceTest, StoresOfOtherRecordsAndWithoutABorrowedSlotAreTheGamesAlone) {
  EXPECT_EQ(store(5), slot_bytes(5));
  ask_slot(kEnd);
  body_runs = 0;
  g_cpu.r[R_A0] = 0x80100000;
  hook_save_to_spu(&g_cpu, plain_body);
  EXPECT_EQ(body_runs, 1);
  EXPECT_FALSE(fs::exists(path("sunset_coast_arcade.bin")));
}

TEST_F(RaceTest, TheCourseChoiceFindsCustomCoursesAndKeepsEndAndSpeed) {
  struct Case {
    int32_t custom;  // kCourses index, -1 no custom race
    int32_t count;  // the list's count word, -2 the names' number
    uint32_t a0, game;
    uint32_t want;
    bool logged;
  };
  const Case cases[] = {
      {-1, -2, kEnd, 0xffffffff, kEnd, false},        // "end" races as itself
      {-1, -2, 4, 0xffffffff, 4, false},              // so does "speed"
      {-1, -2, 1, 0xffffffff, 0xffffffff, false},     // "mini" has its arcade version
      {-1, -2, 1, 2, 2, false},
      {9, -2, 0, 0xffffffff, 2, false},               // rev_mini
      {0, -2, 0, 0xffffffff, 0xffffffff, true},       // testline, not on the disc
      {7, -1, 0, 0xffffffff, 0xffffffff, true},       // a count of -1: no names
      {7, 30000, 0, 0xffffffff, 6, false},            // rev_autumn; only 256 looked at
  };
  static uint32_t game;
  for (const Case& c : cases) {
    plant_course_names({"arcade_x", "mini", "rev_mini", "end", "speed", "arcade_outbahn", "rev_autumn"},
                       c.count == -2 ? -1 : c.count);
    if (c.count == -1) sh(0x800c0c2c, 0xffff);
    custom_race_kit(c.custom < 0 ? Phase::Idle : Phase::Racing, std::max(c.custom, 0), 3, nullptr);
    const std::string stem = c.custom < 0 ? "" : custom_course(c.custom).file;
    game = c.game;
    g_cpu.r[R_A0] = c.a0;
    ::testing::internal::CaptureStderr();
    hook_arcade_course_file(&g_cpu, [](CPU* cpu) { cpu->r[R_V0] = game; });
    std::string log = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(g_cpu.r[R_V0], c.want) << stem << c.a0;
    EXPECT_EQ(!log.empty(), c.logged);
    if (c.logged) {
      EXPECT_EQ(log, "TA_ARCADE_COURSE: no course \"" + stem + "\" in COURSE.DAT\n");
    }
  }
  custom_race_kit(Phase::Idle, 0, 3, nullptr);
  g_cfg.arcade_extra_courses = 0;
  g_cpu.r[R_A0] = kEnd;
  hook_arcade_course_file(&g_cpu, [](CPU* cpu) { cpu->r[R_V0] = 0xffffffff; });
  EXPECT_EQ(g_cpu.r[R_V0], 0xffffffffu);
}

TEST_F(RaceTest, TheMenuShowsTheExtraCoursesRecords) {
  auto mine = header("TAARCXC");
  auto body = pattern(0x60);
  mine.insert(mine.end(), body.begin(), body.end());
  write_file(path("autumn_mini_arcade.bin"), mine);
  // taos's menu, extended.
  sw(kListItems, kExtItems);
  constexpr uint32_t kTrial = 0x80080fcc + 180 * 9, kTimes = 0x80080e8c + 40 * 9;
  for (uint32_t i = 0; i < 180; ++i) sb(kTrial + i, 0xf0 ^ i);
  for (uint32_t i = 0; i < 40; ++i) sb(kTimes + i, 0x0f ^ i);
  auto trial = get_bytes(kTrial, 180), times = get_bytes(kTimes, 40);
  static std::vector<uint8_t> shown;
  static uint32_t at, n;
  g_cpu.r[R_SP] = 0x801ffe00;
  sw(0x801ffe00 + 16, 9);
  sb(kGameMode, 1);  // time trial: part C
  at = kTrial, n = 180;
  hook_course_records(&g_cpu, [](CPU*) { shown = get_bytes(at, n); });
  EXPECT_EQ(shown, std::vector<uint8_t>(body.begin() + 96, body.begin() + 276));
  EXPECT_EQ(get_bytes(kTrial, 180), trial);
  sb(kGameMode, 0);  // single race: part B
  at = kTimes, n = 40;
  hook_course_records(&g_cpu, [](CPU*) { shown = get_bytes(at, n); });
  EXPECT_EQ(shown, std::vector<uint8_t>(body.begin() + 56, body.begin() + 96));
  EXPECT_EQ(get_bytes(kTimes, 40), times);
  // The game's entries show their own.
  sw(0x801ffe00 + 16, 3);
  at = 0x80080e8c + 40 * 3;
  auto own = get_bytes(at, 40);
  hook_course_records(&g_cpu, [](CPU*) { shown = get_bytes(at, n); });
  EXPECT_EQ(shown, own);
}

// ---------------------------------------------------------------------------
// Names.

constexpr uint32_t kRaceCourse = 0x800b63ec;
constexpr uint32_t kGameName = 0x80120000;

// The game's long-name routine: v0 the game's name of the course.
void long_name_body(CPU* cpu) { cpu->r[R_V0] = kGameName; }
void ask_long_name(uint32_t course) {
  g_cpu.r[R_A0] = course;
  hook_course_long_name(&g_cpu, long_name_body);
}

TEST_F(RaceTest, EndRacesUnderItsOwnLongNameAndMiniUnderTheGames) {
  put_str(kGameName, "THE GAME'S NAME");
  sb(kRaceCourse, kEnd);
  ask_slot(kEnd);
  ask_long_name(kEnd);
  EXPECT_EQ(g_cpu.r[R_V0], 0x809f0300u);
  EXPECT_EQ(get_str(0x809f0300), "SUNSET COAST ROAD");
  EXPECT_EQ(g_race_course_name, "SUNSET COAST ROAD");
  EXPECT_EQ(ta_course_name(), "end");
  // Another course's name is the game's, and leaves the race's alone.
  ask_long_name(1);
  EXPECT_EQ(g_cpu.r[R_V0], kGameName);
  EXPECT_EQ(g_race_course_name, "SUNSET COAST ROAD");

  arcade_courses_exec();
  sb(kRaceCourse, 2);
  ask_slot(2);
  ask_long_name(2);
  EXPECT_EQ(g_cpu.r[R_V0], kGameName);
  EXPECT_EQ(g_race_course_name, "THE GAME'S NAME");
  EXPECT_FALSE(arcade_course_without_map());
}

TEST_F(RaceTest, ACustomRaceIsNamedByItsTitleAndLongNamesStopAtForty) {
  sb(kRaceCourse, 6);
  custom_race_kit(Phase::Racing, 6, 3, nullptr);  // Autumn Ring
  ask_long_name(6);
  EXPECT_EQ(g_cpu.r[R_V0], 0x809f0300u);
  EXPECT_EQ(get_str(0x809f0300), "AUTUMN RING");
  EXPECT_EQ(g_race_course_name, "AUTUMN RING");
  custom_race_kit(Phase::Idle, 0, 3, nullptr);
  put_str(kGameName, std::string(50, 'N'));
  ask_long_name(6);
  EXPECT_EQ(g_race_course_name, std::string(40, 'N'));
}

TEST_F(ArcadeCoursesTest, ShortNamesWalkTheListByTheirLengthBytes) {
  plant_course_names({"alpha", "", "b", std::string(254, 'z')});
  EXPECT_EQ(main_course_name(0), "alpha");
  EXPECT_EQ(main_course_name(1), "");  // length byte 1: the zero alone
  EXPECT_EQ(main_course_name(2), "b");
  EXPECT_EQ(main_course_name(3), std::string(254, 'z'));
  EXPECT_EQ(main_course_name(4), "");  // past the count
  plant_course_names({"alpha"}, 300);
  EXPECT_EQ(main_course_name(256), "");  // never read
  sw(0x800c0c38, 0x9fc00000);            // the table word nowhere: no crash
  EXPECT_EQ(main_course_name(256), "");
  main_course_name(200);
  sh(0x800c0c2c, 0x8000);  // count -32768
  EXPECT_EQ(main_course_name(0), "");
}

}  // namespace
