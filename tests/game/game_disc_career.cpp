#include "tests/game/game_disc_career.h"

#include "game/common/engine/display_state.h"
#include "game/tamenu/pages/page_elements.h"
#include "game/tamenu/pages/page_links.h"
#include "game/tamenu/pages/page_pointer.h"
#include "game/tamenu/pages/page_script.h"
#include "game/tamenu/screens/menu_font.h"
#include "game/tamenu/screens/page_table.h"
#include "game/tamenu/tamenu_data.h"
#include "runtime/guest.h"
#include "runtime/memcard.h"
#include "tests/game/archive_kit.h"
#include "tests/game/car_data_kit.h"
#include "tests/game/files_kit.h"
#include "tests/game/tamenu/card_layer_kit.h"
#include "tests/game/tamenu/card_screens_kit.h"
#include "tests/game/tamenu/page_files.h"
#include "tests/game/tamenu/page_vectors.inc"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <utility>

namespace whole_game {

namespace {

using Bytes = std::vector<uint8_t>;
using archive_kit::archive_of;

// tamenu's texts the tables point at: below its image's code, where no
// entry's clear reaches (the disc kit's low tables end at 0x8000e000).
constexpr uint32_t kTexts = 0x8000e000;
constexpr uint32_t kCardNames = 0x8000e400, kCardBoxes = 0x8000e600;
constexpr uint32_t kNoSpacing = 0x8000e800;  // 128 zero bytes

constexpr uint32_t kModeTable = 0x80074920;
// The fonts' data: the first up to the third size's glyphs, the second up
// to the mode table.
constexpr uint32_t kFontDataA = 0x800648b0, kFontDataB = 0x8006c8fc, kFontDataEnd = 0x80074920;

// A page's colours: its links, its background and its text (0xBBGGRR).
Bytes colours(uint32_t link, uint32_t back, uint32_t text) {
  Bytes b = {47, 0x01 | 0x04 | 0x10};
  for (uint32_t c : {link, back, text})
    for (int k = 0; k < 3; ++k) b.push_back(uint8_t(c >> (8 * k)));
  return b;
}

// A page of one text and, unless `link` is empty, one image map to `link`,
// in colours of its own.
Bytes page(const std::string& title, const std::string& body, const std::string& link, uint32_t back) {
  std::vector<Bytes> records = {colours(0x00C0FF, back, 0xE0E0E0), page_files::text(body)};
  if (!link.empty()) records.push_back(page_files::map_link(link));
  return page_files::script(records, title);
}

// The events' name tables (section table, entries, stride), as the race
// entry's link names are looked up; the first licence test's name "L1A".
struct NameTable {
  uint32_t table, entries, stride;
};
constexpr NameTable kEventNames[9] = {
    {0x80058a50, 8, 4},  {0x80058a70, 8, 4}, {0x80058a90, 8, 4},
    {0x80058ab0, 4, 4},  {0x80058ac0, 6, 8}, {0x80058af0, 12, 8},
    {0x800589fc, 21, 4}, {0x80058b50, 5, 4}, {0x80058b64, 3, 4},
};
constexpr uint32_t kCarLinkTable = 0x80058b70, kCarLinks = 6, kCarLinkBytes = 8;

// A menu font as the font upload takes it: a packed 64 x 256 VRAM block,
// its first row's sixteen colours rising from `shade`, its pixels in
// diagonal bands of 4-bit colour indices.
Bytes menu_font(uint8_t shade) {
  Bytes picture(32768);
  for (size_t i = 0; i < picture.size(); ++i) {
    const size_t row = i / 128, col = i % 128;
    picture[i] = row == 0 && col < 32 ? uint8_t(col & 1 ? 0x7C : shade + 8 * col)
                                      : uint8_t(0x11 * (((row + col) >> 2) & 15));
  }
  return files_test::packed_block(picture);
}

}  // namespace

void plant_tamenu_pages() {
  uint32_t at = kTexts;
  auto text = [&at](const std::string& s) {
    const uint32_t here = at;
    put_str(here, s);
    at += (uint32_t(s.size()) + 4) & ~3u;
    return here;
  };
  const uint32_t none = text("-");

  // The screen mode of the menus, 14: entry 6 of the mode table, 640 x 480
  // with both buffers at the origin (interlaced, one picture).
  const uint16_t mode6[5] = {0x0003, 640, 480, 0, 0};
  for (uint32_t i = 0; i < 5; ++i) sh(kModeTable + kModeEntrySize * 6 + 2 * i, mode6[i]);
  // The two menu fonts in the image.
  const Bytes font_a = menu_font(0x10), font_b = menu_font(0x40);
  if (font_a.size() > kMenuFontSizes[2].glyphs - kFontDataA || font_b.size() > kFontDataEnd - kFontDataB)
    ADD_FAILURE() << "a menu font does not fit its place in the image";
  put_bytes(kFontDataA, font_a.data(), font_a.size());
  put_bytes(kFontDataB, font_b.data(), font_b.size());
  // Each size's glyphs: every character from the space on a 12 x 14 cell
  // of the font's 16 x 16 grid, advancing 13; no pair spacing (the rows of
  // the single-byte characters, which alone have them, the one zero row);
  // colours as given.
  for (const MenuFontSize& size : kMenuFontSizes) {
    for (uint32_t c = 0; c < 256; ++c) {
      const uint32_t g = size.glyphs + kMenuGlyphBytes * c;
      const bool drawn = c > ' ' && c < 0x80;
      sw(g + kMenuGlyphRect, (c & 15) * 16 | (c >> 4) * 16 << 8 | (drawn ? 12u << 16 | 14u << 24 : 0));
      sw(g + kMenuGlyphMetrics, 12u << 16);
      if (c < 0x80) sw(size.spacing + 4 * c, kNoSpacing);
    }
  }
  sw(kMenuBrightness, 10);

  // The screen set-up's files: the name-list archive, the menu images and
  // sound bank (not in the data archive: logged and left out), the car
  // data's setting key.
  put_str(0x80053ae4, "\\NAMES.ARC");
  put_str(0x80054ef8, "MENUIMG");
  put_str(0x80053af4, "MENUSE");
  put_str(0x800754ec, kCarDataKey);

  // The page engine's tables: the opcodes, six picture-class strings no page
  // name holds, the two fixed area names, the element dispatcher's cases,
  // the inline end elements' cases, the link-name table (its end entry
  // only: code 56, an area of its own name).
  for (uint32_t i = 0; i < kOpcodeCount; ++i) sw(kOpcodeTable + 4 * i, kModelOpcodeTable[i]);
  for (uint32_t i = 0; i < 6; ++i) put_str(0x80055644 + 8 * i, "~class" + std::to_string(i));
  put_str(kAreaNameA, kModelAreaA);
  put_str(kAreaNameB, kModelAreaB);
  const uint32_t labels[6] = {0x80024b64, 0x80024b88, 0x80024bec, 0x80024ba4, 0x80024bb4, 0x80024bd8};
  for (uint32_t i = 0; i < 6; ++i) sw(0x80054fac + 4 * i, labels[i]);
  for (uint32_t op = 1; op <= kInlineEndOpcodes; ++op) sw(kInlineEndTable + 4 * (op - 1), kInlineEndNothing);
  const std::pair<uint32_t, uint32_t> ends[] = {
      {10, kInlineEndLink}, {11, kInlineEndMap}, {7, kInlineEndStyleA}, {2, kInlineEndSlant},
      {72, kInlineEndStyleB}, {12, kInlineEndTableOpen}, {16, kInlineEndLine}, {31, kInlineEndCharSize}};
  for (const auto& [op, fn] : ends) sw(kInlineEndTable + 4 * (op - 1), fn);
  sw(0x8005822c, 0), sw(0x80058230, 56);
  // No direction pressed moves the pointer; the pointer's sprite of no size.
  for (uint32_t n = 0; n < 16; ++n) sb(kDirectionCodesA + n, 0), sb(kDirectionCodesB + n, 0);
  sh(kPointerWidth, 0), sh(kPointerHeight, 0);

  // The page configuration's name slots; slot 5 names the title's idle page.
  for (uint32_t a : {0x80054e68u, 0x80054e70u, 0x80054e78u, 0x80054e94u, 0x80054ea0u, 0x80054eacu,
                     0x80054eb4u, 0x80054ec4u, 0x80054eccu, 0x80054ed4u, 0x80054ee0u, 0x80054eecu})
    put_str(a, "-");
  put_str(0x80054e84, "IDLE");
  for (uint32_t a : {0x80053454u, 0x80053460u}) put_str(a, "-");

  // The page table: the title, its idle page and the career page; the end.
  const std::pair<const char*, uint32_t> rows[] = {
      {"TITLE", kPageTitle}, {"IDLE", kPageTitleIdle}, {"CAREER", kCareerPageId}};
  uint32_t e = kPageTable;
  for (const auto& [name, id] : rows) {
    sw(e + kPageEntryName, text(name));
    sh(e + kPageEntryId, uint16_t(id));
    e += kPageEntryBytes;
  }
  sw(e + kPageEntryName, 0), sh(e + kPageEntryId, 0xFFFF);

  // The first pages: every code the title's block, whose page is "TITLE".
  for (uint32_t i = 0; i < 16; ++i) sw(0x80054e0c + 4 * i, 0x800237ec);
  put_str(0x80054dfc, "TITLE");

  // The hub's special names: only the end's is a name.
  for (uint32_t a = 0x80054cc8; a < 0x80054d24; a += 4) sb(a, 0);
  put_str(0x80054d04, "SAVE");  // the card screens, saving
  put_str(0x80054d24, "ENDRUN");
  put_str(0x80054d30, "hub: %s\n");
  // The events' names and the catalogue cars' links: none a page's link but
  // the first licence test's.
  for (const NameTable& t : kEventNames)
    for (uint32_t i = 0; i < t.entries; ++i) sw(t.table + t.stride * i, none);
  sw(kEventNames[0].table, text("L1A"));
  for (uint32_t i = 0; i < kCarLinks; ++i) sw(kCarLinkTable + kCarLinkBytes * i, none);

  // The race request's eight mode actions, by rank: the words of the
  // request routine's body in the order of its actions.
  for (uint32_t m = 0; m < 8; ++m) sw(0x80054f84 + 4 * m, 0x80024740 + 0x24 * m);
  put_str(0x80054f04, "race request\n");

  // The card screens: their page tables (pages "LOAD0" ... and "SAVE0" ...,
  // left to "LEFT"), the save's title and icon, the card layer's data; the
  // save file's name the one the arcade executable's start-up reads.
  card_kit::plant_card_data(kCardNames, kCardBoxes);
  put_str(kCardFileName, kTaSaveName);
  const uint8_t title[] = {0xa5, 0xc8, 0xa5, 0xeb, 0xa5, 0xf4, 0xa5, 0xa3, 0};
  put_bytes(0x800551b4, title, sizeof title);
  Bytes icon(416);
  for (size_t i = 0; i < icon.size(); ++i) icon[i] = uint8_t(i / 8);
  const Bytes packed = files_test::lz_pack(icon);
  put_bytes(0x80073a94, packed.data(), packed.size());
  plant_card_layer_data();
  if (at > kCardNames) ADD_FAILURE() << "the career's texts run into the card pages' names";

  // Track 11's sequence name.
  sw(kTamenuTrackTable + 4 * 11, text("TRACK11"));
}

void plant_tamain_career() {
  // The career mode's bodies by race kind (time trial, two players, event,
  // licence, machine tests, the 60-second time trial) and by machine test.
  const uint32_t kinds[6] = {0x800281c8, 0x8002831c, 0x800281b8, 0x80027e40, 0x80027f6c, 0x80028444};
  for (uint32_t k = 0; k < 6; ++k) sw(0x8008be64 + 4 * k, kinds[k]);
  const uint32_t tests[11] = {0x80027f9c, 0x80027f9c, 0x800280ac, 0x800281a0, 0x80028548, 0x80028548,
                              0x80028548, 0x80028548, 0x800281a0, 0x800281a0, 0x80028548};
  for (uint32_t t = 0; t < 11; ++t) sw(0x8008be7c + 4 * t, tests[t]);
}

std::array<car_data_test::Section, car_data_test::kSections> car_data_sections() {
  std::array<car_data_test::Section, car_data_test::kSections> sections{};
  sections[0].records_of(1, 108);
  return sections;
}

std::vector<fixture::IsoFile> career_files() {
  using page_files::page_archive, page_files::sequence, page_files::text_entry;
  std::string directory = "TITLE\nIDLE\nCAREER\nLEFT\n";
  std::vector<Bytes> pages = {page("TITLE", "Torvi Ancala", "CAREER", 0x603010),
                              page("IDLE", "Torvi Ancala", "ENDRUN", 0x106030),
                              page("CAREER", "Career: 10,000 credits", "SAVE", 0x301060),
                              page("LEFT", "Saved", "L1A", 0x303030)};
  for (uint32_t t = 0; t < 2; ++t)
    for (uint32_t n = 0; n < kCardPages; ++n) {
      const std::string name = card_kit::page_name(t, n);
      directory += name + "\n";
      pages.push_back(page(name, name, "", 0x200000 + 0x1000 * n + 0x40 * t));
    }
  const Bytes names = archive_of({text_entry(directory), text_entry("NOTHING\n"), text_entry("TRACK11\n"),
                                  archive_of({sequence()}), Bytes(16, 0), page_archive(pages)});
  const std::array<car_data_test::Section, car_data_test::kSections> sections = car_data_sections();
  return {{"NAMES.ARC;1", names},
          {"CARS.DAT;1", car_data_test::build(sections)},
          {"DATA.ARC;1", archive_of({archive_of({Bytes(16, 0x11)})})}};
}

}  // namespace whole_game
