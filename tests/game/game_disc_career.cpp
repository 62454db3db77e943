#include "tests/game/game_disc_career.h"

#include "game/common/sdk/sys/display_state.h"
#include "game/tamenu/pages/page_elements.h"
#include "game/tamenu/pages/page_links.h"
#include "game/tamenu/pages/page_pointer.h"
#include "game/tamenu/pages/page_script.h"
#include "game/tamenu/screens/menu_font.h"
#include "game/tamenu/screens/page_table.h"
#include "game/tamenu/tamenu_data.h"
#include "runtime/guest.h"
#include "runtime/memcard.h"
#include "game/common/sound/sound_bank.h"
#include "game/common/sound/sound_lib.h"
#include "tests/game/common/archive_kit.h"
#include "tests/game/common/cars/car_data_kit.h"
#include "tests/game/common/engine/files_kit.h"
#include "tests/game/common/text/time_text_kit.h"
#include "tests/game/tamenu/card_layer_kit.h"
#include "tests/game/tamenu/screens/card_screens_kit.h"
#include "tests/game/tamain/cars/perf_kit.h"
#include "tests/game/tamenu/screens/page_files.h"
#include "tests/game/tamenu/page_vectors.inc"

#include <gtest/gtest.h>

#include <algorithm>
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
// The time texts' run: the no-time text, the minutes' and the hours' forms.
constexpr uint32_t kTimeTexts = kFontDataEnd - 64;
// The licence pages' music track and its sequence's name.
constexpr uint32_t kLicenceTrack = 3;
constexpr char kLicenceTrackName[] = "TRACK03";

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

// A link area of an image map: the rectangle (x, y) to (x + 40, y + 40),
// its record counting the rectangle's four values, which the HD pages'
// reader goes by (the page engine reads a rectangle's four whatever it says).
void map_rect(Bytes& map, int x0, int y0, int x1, int y1, const std::string& target) {
  for (uint8_t c : {uint8_t(5), uint8_t(1), uint8_t(4), uint8_t(0)}) map.push_back(c);
  for (int v : {x0, y0, x1, y1}) map.push_back(uint8_t(v)), map.push_back(uint8_t(v >> 8));
  const Bytes t = page_files::str(target);
  map.insert(map.end(), t.begin(), t.end());
}
void map_area(Bytes& map, int x, int y, const std::string& target) { map_rect(map, x, y, x + 40, y + 40, target); }

// A page of one text and an image map of the given areas (x0, y0, x1, y1,
// target), in that order its selectable items.
struct Area {
  int x0, y0, x1, y1;
  std::string target;
};
Bytes areas_page(const std::string& title, const std::string& body, const std::vector<Area>& areas, uint32_t back) {
  Bytes map = {22};
  const Bytes name = page_files::str("NAV");
  map.insert(map.end(), name.begin(), name.end());
  for (const Area& a : areas) map_rect(map, a.x0, a.y0, a.x1, a.y1, a.target);
  map.push_back(0x80 | 22);
  return page_files::script({colours(0x00C0FF, back, 0xE0E0E0), page_files::text(body), map}, title);
}

// The licence centre: the three lists in a row across the middle, B's
// nearest the screen's centre, where the pointer starts; the rail's EXIT
// straight above B's list, the other rail items and the card's save beside
// it along the top (every one straight across from its neighbours, so
// that the d-pad steps along the row).
Bytes licence_centre_page() {
  std::vector<Area> areas;
  for (uint32_t c = 0; c < kLicenceClasses; ++c)
    areas.push_back({300 + 120 * int(c), 200, 340 + 120 * int(c), 240, kLicenceListPages[c]});
  const std::pair<int, const char*> rail[5] = {
      {300, kHomePage}, {420, "MAP.HTM"}, {540, "TAF.HTM"}, {180, "HOME.HTM"}, {60, "SAVE"}};
  for (const auto& [x, target] : rail) areas.push_back({x, 20, x + 40, 60, target});
  return areas_page(kLicenceCentrePage, "License center", areas, 0x402010);
}

// A licence test list: the class's eight tests, a row each from y = 52 +
// 38 t, 30 high (the game's time table draws each test's time 6 below its
// row's top, at x = 500), and EXIT below and left of the last.
Bytes licence_list_page(uint32_t c) {
  std::vector<Area> areas;
  for (uint32_t t = 0; t < kLicenceTestsAClass; ++t) {
    const int y = 52 + 38 * int(t);
    areas.push_back({60, y, 460, y + 30, licence_test_link(c, t)});
  }
  areas.push_back({20, 420, 60, 460, kLicenceCentrePage});
  return areas_page(kLicenceListPages[c], "License tests", areas, 0x201040 + 0x100000 * c);
}

// The five items every dealer page's list ends in: the rail's EXIT, MAP,
// GO RACE and MY HOME and the help mark, in a row along the top, above
// every other link, so that no press the walks make down a page's column
// reaches them.
constexpr const char* kDealerRail[5] = {"EXIT", "MAP.HTM", "TAF.HTM", "HOME.HTM", "HELP"};

// A page of one text and an image map of its links, the first at (300,
// 200) to (340, 240), nearest the screen's centre, where the pointer
// starts, each further one `step` pixels below the one before; then
// `rail`'s links in a row along the top.
Bytes links_page(const std::string& title, const std::string& body, const std::vector<std::string>& links,
                 uint32_t back, const std::vector<std::string>& rail = {}, int step = 120) {
  Bytes map = {22};
  const Bytes name = page_files::str("NAV");
  map.insert(map.end(), name.begin(), name.end());
  int y = 200;
  for (const std::string& target : links) map_area(map, 300, y, target), y += step;
  int x = 20;
  for (const std::string& target : rail) map_area(map, x, 20, target), x += 120;
  map.push_back(0x80 | 22);
  return page_files::script({colours(0x00C0FF, back, 0xE0E0E0), page_files::text(body), map}, title);
}

// A dealer's page: its links in a column as links_page places them, then
// the rail's five items.
Bytes dealer_page(const std::string& title, const std::string& body, const std::vector<std::string>& links,
                  uint32_t back) {
  return links_page(title, body, links, back, {std::begin(kDealerRail), std::end(kDealerRail)});
}

// The race pages: the race menu, the kinds of race (the league's first,
// and the two-player link the HD menu leaves out), then the rail's five
// items, ten in all; the league's list, the four events' pages, then the
// rail, nine; each event's page its entry link and its race information,
// two. Their columns 60 and 80 pixels apart, so that each page's links
// stay on the 480 lines of the screen.
Bytes race_menu_page() {
  return links_page(kRaceMenuPage, "Go race", {kLeaguePage, "TAF-SPECIAL.HTM", "TAF-TT.HTM", "TAF-SPOT.HTM", "VS"},
                    0x102040, {std::begin(kDealerRail), std::end(kDealerRail)}, 60);
}
Bytes league_page() {
  return links_page(kLeaguePage, "TA League", {std::begin(kEventPages), std::end(kEventPages)}, 0x201040,
                    {std::begin(kDealerRail), std::end(kDealerRail)}, 80);
}
Bytes event_page(uint32_t e) {
  return links_page(kEventPages[e], "Championship", {kEventLinks[e], "RACE_INFO"}, 0x100040 + 0x1000 * e, {}, 80);
}

// MY HOME: its three links the walks take in a column (the card's save,
// the dealer, the championship's last event), the first nearest the
// screen's centre, where the pointer starts, and the home's five other
// items in a row along its top, none of them a round button (so the HD
// page's own d-pad rules, which need its rail, leave the pointer to the
// game): eight items, the count the HD home page is drawn for. GO RACE, the
// race menu's link, is the top row's item nearest above the first link, so
// that up from it reaches the race pages (never the load/save button, where
// the HD pages let no pointer rest).
Bytes home_page() {
  return links_page(kHomePage, "Career: 10,000 credits", {"SAVE", kDealerPage, kChampionshipLink}, 0x301060,
                    {"GARAGE.HTM", "TRADE.HTM", kRaceMenuPage, "LOADSAVE.HTM", "HOME.HTM"});
}

// The card screens' pages named as the game names them, by page index
// (the slot choice, the check, the overwrite question, the write or read
// under way, the write done; then the answers' and the failures' pages),
// so that the HD pages draw each as its dialog.
std::string card_page(uint32_t t, uint32_t n) {
  static const char* const kSave[kCardPages] = {
      "SAVE",       "SAVE-CONFIRM", "SAVE-OVERWRITE", "SAVE-SAVING", "SAVE-COMPLETE", "SAVEDONE",  "SAVE-UNFORMAT",
      "SAVE-ERROR", "SAVE-NOCARD",  "SAVE-CARDBREAK", "SAVE-FULL",   "SAVE-FORMAT",   "SAVE-ERROR"};
  static const char* const kLoad[kCardPages] = {
      "LOAD",       "LOAD-CONFIRM", "LOAD-CONFIRM",   "LOAD-LOADING", "LOAD-LOADING", "LOAD-CONFIRM", "LOAD-FORMAT",
      "LOAD-ERROR", "LOAD-NOCARD",  "LOAD-CARDBREAK", "LOAD-ERROR",   "LOAD-FORMAT",  "LOAD-NOTFOUND"};
  return t == 0 ? kLoad[n] : kSave[n];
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
// The first page's blocks after a licence test of each class (the race
// kinds 8 to 10 the entry files), each opening its list of page id 9 to
// 11, and where each block's page name lies.
constexpr uint32_t kFirstPages = 0x80054e0c, kFirstPageFirstCode = 3, kLicenceRaceKind = 8;
constexpr uint32_t kLicenceListBlocks[kLicenceClasses] = {0x80023550, 0x80023580, 0x800235b0};
constexpr uint32_t kLicenceListNames[kLicenceClasses] = {0x80054d44, 0x80054d54, 0x80054d64};
constexpr uint32_t kCarLinkTable = 0x80058b70, kCarLinks = 6, kCarLinkBytes = 8;
// The notice pages' names by notice code, the notice's first back link's
// name, the refusal codes of the race entry's rules and their page.
constexpr uint32_t kNoticeNames = 0x80058994, kNoticeBackLink = 0x8005477c;
constexpr uint32_t kRefusalCodes[] = {5, 6, 7, 8, 16};
constexpr char kRefusalPage[] = "REFUSED";

// The letters of the synthetic menu font, 5 x 7 each, a row a string ('#'
// ink), drawn at twice their size in a 12 x 14 glyph cell; lower case as
// upper. Characters without a shape here are solid blocks.
struct Letter {
  char c;
  const char* rows[7];
};
constexpr Letter kLetters[] = {
    {'0', {".###.", "#...#", "#..##", "#.#.#", "##..#", "#...#", ".###."}},
    {'1', {"..#..", ".##..", "..#..", "..#..", "..#..", "..#..", ".###."}},
    {'2', {".###.", "#...#", "....#", "...#.", "..#..", ".#...", "#####"}},
    {'3', {"####.", "....#", "....#", ".###.", "....#", "....#", "####."}},
    {'4', {"...#.", "..##.", ".#.#.", "#..#.", "#####", "...#.", "...#."}},
    {'5', {"#####", "#....", "####.", "....#", "....#", "#...#", ".###."}},
    {'6', {".###.", "#....", "#....", "####.", "#...#", "#...#", ".###."}},
    {'7', {"#####", "....#", "...#.", "..#..", ".#...", ".#...", ".#..."}},
    {'8', {".###.", "#...#", "#...#", ".###.", "#...#", "#...#", ".###."}},
    {'9', {".###.", "#...#", "#...#", ".####", "....#", "....#", ".###."}},
    {',', {".....", ".....", ".....", ".....", "..##.", "..#..", ".#..."}},
    {'.', {".....", ".....", ".....", ".....", ".....", "..##.", "..##."}},
    {':', {".....", "..##.", "..##.", ".....", "..##.", "..##.", "....."}},
    {'-', {".....", ".....", ".....", "#####", ".....", ".....", "....."}},
    {'A', {".###.", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"}},
    {'B', {"####.", "#...#", "#...#", "####.", "#...#", "#...#", "####."}},
    {'C', {".###.", "#...#", "#....", "#....", "#....", "#...#", ".###."}},
    {'D', {"####.", "#...#", "#...#", "#...#", "#...#", "#...#", "####."}},
    {'E', {"#####", "#....", "#....", "####.", "#....", "#....", "#####"}},
    {'F', {"#####", "#....", "#....", "####.", "#....", "#....", "#...."}},
    {'G', {".###.", "#...#", "#....", "#.###", "#...#", "#...#", ".####"}},
    {'H', {"#...#", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"}},
    {'I', {".###.", "..#..", "..#..", "..#..", "..#..", "..#..", ".###."}},
    {'J', {"..###", "...#.", "...#.", "...#.", "...#.", "#..#.", ".##.."}},
    {'K', {"#...#", "#..#.", "#.#..", "##...", "#.#..", "#..#.", "#...#"}},
    {'L', {"#....", "#....", "#....", "#....", "#....", "#....", "#####"}},
    {'M', {"#...#", "##.##", "#.#.#", "#.#.#", "#...#", "#...#", "#...#"}},
    {'N', {"#...#", "##..#", "#.#.#", "#..##", "#...#", "#...#", "#...#"}},
    {'O', {".###.", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."}},
    {'P', {"####.", "#...#", "#...#", "####.", "#....", "#....", "#...."}},
    {'Q', {".###.", "#...#", "#...#", "#...#", "#.#.#", "#..#.", ".##.#"}},
    {'R', {"####.", "#...#", "#...#", "####.", "#.#..", "#..#.", "#...#"}},
    {'S', {".####", "#....", "#....", ".###.", "....#", "....#", "####."}},
    {'T', {"#####", "..#..", "..#..", "..#..", "..#..", "..#..", "..#.."}},
    {'U', {"#...#", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."}},
    {'V', {"#...#", "#...#", "#...#", "#...#", "#...#", ".#.#.", "..#.."}},
    {'W', {"#...#", "#...#", "#...#", "#.#.#", "#.#.#", "#.#.#", ".#.#."}},
    {'X', {"#...#", "#...#", ".#.#.", "..#..", ".#.#.", "#...#", "#...#"}},
    {'Y', {"#...#", "#...#", ".#.#.", "..#..", "..#..", "..#..", "..#.."}},
    {'Z', {"#####", "....#", "...#.", "..#..", ".#...", "#....", "#####"}},
};

// The ink of character c's cell at (x, y), 0 to 11 and 0 to 13.
bool inked(uint32_t c, uint32_t x, uint32_t y) {
  if (c >= 'a' && c <= 'z') c -= 'a' - 'A';
  for (const Letter& l : kLetters)
    if (uint8_t(l.c) == c) return x < 10 && l.rows[y / 2][x / 2] == '#';
  return true;
}

// A menu font as the font upload takes it: a 64 x 256 VRAM block of 4-bit
// pixels in the game's LZ stream (no block header: the upload expands the
// stream itself), its first row's sixteen colours (0 clear, then an ink
// rising from `shade` to white), each character's 16 x 16 cell of the grid
// holding its letter in colour 15 from its top left (see kLetters).
Bytes menu_font(uint8_t shade) {
  Bytes picture(32768);
  for (uint32_t c = 0x20; c < 0x80; ++c)
    for (uint32_t y = 0; y < 14; ++y)
      for (uint32_t x = 0; x < 12; ++x)
        if (inked(c, x, y)) {
          const uint32_t px = (c & 15) * 16 + x, row = (c >> 4) * 16 + y;
          picture[row * 128 + px / 2] |= uint8_t(15 << (4 * (px & 1)));
        }
  for (uint32_t k = 1; k < 16; ++k) {
    const uint32_t level = shade / 8 + (31 - shade / 8) * k / 15;
    const uint16_t colour = uint16_t(level | level << 5 | 31 << 10);
    picture[2 * k] = uint8_t(colour), picture[2 * k + 1] = uint8_t(colour >> 8);
  }
  return files_test::lz_pack(picture);
}

// The dealer's tables: the first car link, "NEWCAR", to the dealer's car;
// the screen codes' page cases (each the page of its own id but the dealer
// page's, "DEALERCAR", the car view's); the car view's notice link "BUY";
// the car notice's page "BUYCAR"; the notice's add link "ADD" and the pages
// it shows once bought, "BOUGHT"; the notice's closing link "OK"; the title page's prompt.
template <typename Text>
void plant_dealer(Text& text) {
  sw(kCarLinkTable, text("NEWCAR"));
  sw(kCarLinkTable + 4, text(kDealerCarCode));
  constexpr uint32_t kCodeTable = 0x8005371c, kFirstCode = 50, kCodes = 61, kByIdCase = 0x80015fec;
  for (uint32_t c = 0; c < kCodes; ++c) sw(kCodeTable + 4 * c, kByIdCase);
  sw(kCodeTable + 4 * (kDealerPageId - kFirstCode), 0x80015e84);
  put_str(0x800530f8, kDealerCarPage);
  put_str(0x800538ac, "BUY");
  sw(kNoticeNames, text(kBuyPage));
  put_str(0x80054688, "ADD");
  put_str(0x80054690, kBoughtPage);
  put_str(0x800546a4, kBoughtPage);
  put_str(0x80054770, "OK");
  // The refusals' notices (no first licence, second, third; the licence
  // group not complete; the championship's earlier events not won): the
  // page of one link, the notice's first back link, which closes the notice
  // for the page it came over.
  put_str(kNoticeBackLink, "BACK");
  for (uint32_t code : kRefusalCodes) sw(kNoticeNames + 4 * code, text(kRefusalPage));
  // The status line's money format.
  put_str(0x80053df0, "%d");
  // The title page's blinking prompt.
  put_str(0x800538e8, "PRESS START");
}

// The car figures' tables: the parameter assembly of one entry, the car
// number's, whose action copies the car's whole record of the car data
// file's parameter section; stage two's jump tables by drive kind (the
// front axle driving front-engined cars, kinds 0 and 4, the rear the
// others; the rear tyre turning the road speed but for kind 0); the key of
// the car archive the car view's models are read from.
void plant_tamenu_cars() {
  using namespace car_data_test;
  constexpr uint16_t kCarNumberKind = 2;
  constexpr int16_t kParameterSection = 20;
  plant_action_cases(kTamenuAssembly, {{kCarNumberKind, kWholeRecordAt}});
  plant_copy_cases(kTamenuAssembly);
  plant_entries(kTamenuAssembly, {{kCarNumberKind, kParameterSection, 0}});
  // The car view's models: the car archive's setting key, the model
  // files' record sizes.
  put_str(0x80055c90, "CARSARC");
  for (uint32_t k = 0; k < 8; ++k) sh(0x80055d50 + 2 * k, kModelRecordSizes[k]);
  plant_perf_tables(kTamenuPerf, {kFrontAxle, kRearAxle, kRearAxle, kRearAxle, kFrontAxle},
                    {kFrontRadius, kRearRadius, kRearRadius, kRearRadius, kRearRadius});
}

// The menu images' places in VRAM (two tables of x | y << 16, read byte by
// byte): each image's 16 x 16 pixels of 4 bits (4 units wide) in a row
// below the menus' 640 x 480 frame, from x 0 at y 480, its colour table's
// 16 entries in a row at y 500 (32 to a row).
constexpr uint32_t kImagePlaces = 0x80058bcc, kImagePalettes = 0x80058c34;
constexpr uint32_t kMenuImageCount = 27, kMenuImageUnits = 4, kMenuImageRows = 16;
void plant_menu_image_places() {
  for (uint32_t i = 0; i < kMenuImageCount; ++i) {
    const uint32_t clut = (16 * (i % 32)) | (500 + i / 32) << 16, pixels = (kMenuImageUnits * i) | 480u << 16;
    for (uint32_t b = 0; b < 4; ++b) {
      sb(kImagePlaces + 4 * i + b, clut >> (8 * b));
      sb(kImagePalettes + 4 * i + b, pixels >> (8 * b));
    }
  }
}

// The menu images: 27 images one after another, each a colour table of 16
// colours of its own and 16 x 16 pixels of 4 bits in diagonal bands.
Bytes menu_images() {
  Bytes file;
  for (uint32_t i = 0; i < kMenuImageCount; ++i) {
    std::vector<uint16_t> clut(16), pixels;
    for (uint32_t k = 0; k < 16; ++k) clut[k] = uint16_t(k == 0 ? 0 : 0x8000 | ((k * 2 + 3 * i) * 0x0421 & 0x7FFF));
    for (uint32_t y = 0; y < kMenuImageRows; ++y)
      for (uint32_t x = 0; x < kMenuImageUnits; ++x) {
        uint16_t w = 0;
        for (uint32_t n = 0; n < 4; ++n) w = uint16_t(w | ((4 * x + n + y + i) / 3 % 15 + 1) << (4 * n));
        pixels.push_back(w);
      }
    const Bytes b = archive_kit::image_block(clut, 16, kMenuImageUnits, kMenuImageRows, pixels);
    file.insert(file.end(), b.begin(), b.end());
  }
  return file;
}

// The menus' effect and instrument bank, built for address 0 and sample
// address 0: nine programs of one tone, then the effects' program of 16
// tones (the effect tones after those of the first nine); each tone a
// region of its own sample, one looped ADPCM block of a faint tone, at
// middle C (note 60), full level, centred.
Bytes menu_bank() {
  constexpr uint32_t kPrograms = 10, kEffectTones = 16, kRegions = 9 + kEffectTones, kBlock = 16;
  constexpr uint32_t kTable = 40, kRecords = kTable + 4 * kPrograms, kRegionsAt = kRecords + 4 * kPrograms;
  constexpr uint32_t kSamplesAt = (kRegionsAt + kRegionSize * kRegions + 15) & ~15u;
  Bytes b(kSamplesAt + kBlock * kRegions, 0);
  using files_test::put16, files_test::put32;
  put32(b, kBankMagic, kInstrumentBankMagic);
  put32(b, 8, kSamplesAt);  // the header part's bytes, kept in RAM
  put32(b, kBankSampleBytes, kBlock * kRegions);
  put32(b, kBankSamples, kSamplesAt);
  put32(b, kInstrumentRegionCount, kRegions);
  put32(b, kInstrumentRegions, kRegionsAt);
  put32(b, kInstrumentProgramCount, kPrograms);
  put32(b, kInstrumentPrograms, kTable);
  for (uint32_t p = 0; p < kPrograms; ++p) {
    put32(b, kTable + 4 * p, kRecords + 4 * p);
    b[kRecords + 4 * p] = uint8_t(p < 9 ? 1 : kEffectTones);
  }
  for (uint32_t r = 0; r < kRegions; ++r) {
    const uint32_t at = kRegionsAt + kRegionSize * r;
    put16(b, at + kFxStart, kBlock * r / 8);
    put16(b, at + kFxLevel, 0x3FFF);
    put16(b, at + kFxRoot, 60 << 8);
    put16(b, at + kFxLength, kBlock);
    b[at + kFxPriority] = 1;
    b[at + kFxPan] = 64;
    b[at + kFxNote] = 60;
    put32(b, at + kFxEnvelope, 0x0003000F);
    const uint32_t s = kSamplesAt + kBlock * r;
    b[s] = 0x0C;      // shift 12, no filter
    b[s + 1] = 0x07;  // loop start, end and repeat
    for (uint32_t k = 2; k < kBlock; ++k) b[s + k] = uint8_t((k + r) % 2 ? 0x1F : 0xF1);
  }
  return b;
}

// Catalogue car c's picture: diagonal bands of its own over 256 colours.
Bytes car_picture(uint32_t c) {
  std::vector<uint16_t> clut(256), pixels;
  for (uint32_t k = 0; k < 256; ++k) clut[k] = uint16_t(0x8000 | ((k + 40 * c) * 0x0421 & 0x7FFF));
  for (uint32_t y = 0; y < kCarPictureRows; ++y)
    for (uint32_t x = 0; x < kCarPictureUnits; ++x)
      pixels.push_back(uint16_t(((2 * x + y + 17 * c) & 255) | ((2 * x + 1 + y + 17 * c) & 255) << 8));
  return archive_kit::image_block(clut, 256, kCarPictureUnits, kCarPictureRows, pixels);
}

}  // namespace

std::string card_page_name(uint32_t t, uint32_t n) { return n < kCardPages ? card_page(t, n) : ""; }

bool menu_font_inked(uint32_t c, uint32_t x, uint32_t y) { return inked(c, x, y); }

std::string licence_test_link(uint32_t c, uint32_t t) {
  return "L" + std::to_string(c + 1) + char('A' + t);
}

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
  // sound bank (the data archive's kMenuImages and kMenuSounds), the car
  // data's setting key; where the menu images go in VRAM.
  put_str(0x80053ae4, "\\NAMES.ARC");
  put_str(0x80054ef8, kMenuImages);
  put_str(0x80053af4, kMenuSounds);
  put_str(0x800754ec, kCarDataKey);
  plant_menu_image_places();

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
  // The d-pad's directions (up 1, down 2, left 3, right 4, the diagonals 6
  // to 9, none 0; never code 5, which sends the look-up on to the shoulder
  // buttons' table, where nothing moves) and their unit vectors; the
  // pointer's sprite of no size.
  constexpr uint8_t kCodes[16] = {0, 1, 2, 0, 3, 6, 7, 3, 4, 8, 9, 4, 0, 1, 2, 0};
  constexpr int16_t kVectors[10][2] = {{0, 0},        {0, -4096},     {0, 4096},    {-4096, 0},
                                       {4096, 0},     {0, 0},         {-2896, -2896}, {-2896, 2896},
                                       {2896, -2896}, {2896, 2896}};
  for (uint32_t n = 0; n < 16; ++n) sb(kDirectionCodesA + n, kCodes[n]), sb(kDirectionCodesB + n, 0);
  for (uint32_t c = 0; c < 10; ++c)
    sh(kDirectionVectors + 4 * c, uint16_t(kVectors[c][0])), sh(kDirectionVectors + 4 * c + 2, uint16_t(kVectors[c][1]));
  sh(kPointerWidth, 0), sh(kPointerHeight, 0);

  // The page configuration's name slots: the first two from the game data's
  // settings (kNameSlotSettings); slot 5 names the title's idle page.
  for (uint32_t a : {0x80054e68u, 0x80054e70u, 0x80054e78u, 0x80054e94u, 0x80054ea0u, 0x80054eacu,
                     0x80054eb4u, 0x80054ec4u, 0x80054eccu, 0x80054ed4u, 0x80054ee0u, 0x80054eecu})
    put_str(a, "-");
  put_str(0x80054e84, "IDLE");
  for (uint32_t a : {0x80053454u, 0x80053460u}) put_str(a, "-");
  put_str(0x80054e4c, kNameSlotKeys[0]);
  put_str(0x80054e58, kNameSlotKeys[1]);

  // The page table: the title, its idle page, the career page, the dealer,
  // the licence centre and its lists, the race pages, and the page the card
  // screens leave to; the end.
  const std::pair<const char*, uint32_t> rows[] = {{"TITLE", kPageTitle},
                                                    {"IDLE", kPageTitleIdle},
                                                    {kHomePage, kCareerPageId},
                                                    {kDealerPage, kDealerPageId},
                                                    {kLicenceCentrePage, kLicenceCentreId},
                                                    {kLicenceListPages[0], kLicenceListId},
                                                    {kLicenceListPages[1], kLicenceListId + 1},
                                                    {kLicenceListPages[2], kLicenceListId + 2},
                                                    {kRaceMenuPage, kRaceMenuPageId},
                                                    {kLeaguePage, kLeaguePageId},
                                                    {kEventPages[0], kEventPageId0},
                                                    {kEventPages[1], kEventPageId0 + 1},
                                                    {kEventPages[2], kEventPageId0 + 2},
                                                    {kEventPages[3], kEventPageId0 + 3},
                                                    {kLoadSavePage, kPageIdCardLeft}};
  uint32_t e = kPageTable;
  for (const auto& [name, id] : rows) {
    sw(e + kPageEntryName, text(name));
    sh(e + kPageEntryId, uint16_t(id));
    e += kPageEntryBytes;
  }
  sw(e + kPageEntryName, 0), sh(e + kPageEntryId, 0xFFFF);

  // The first pages: every code the title's block, whose page is "TITLE".
  for (uint32_t i = 0; i < 16; ++i) sw(kFirstPages + 4 * i, 0x800237ec);
  put_str(0x80054dfc, "TITLE");
  // After a licence test: that class's list.
  for (uint32_t c = 0; c < kLicenceClasses; ++c) {
    sw(kFirstPages + 4 * (kLicenceRaceKind + c - kFirstPageFirstCode), kLicenceListBlocks[c]);
    put_str(kLicenceListNames[c], kLicenceListPages[c]);
  }

  // The hub's special names: only the end's is a name.
  for (uint32_t a = 0x80054cc8; a < 0x80054d24; a += 4) sb(a, 0);
  put_str(0x80054d04, "SAVE");  // the card screens, saving
  put_str(0x80054d24, "ENDRUN");
  put_str(0x80054d30, "hub: %s\n");
  // The events' names and the catalogue cars' links: none a page's link but
  // the 24 licence tests' and the championship's four events'.
  for (const NameTable& t : kEventNames)
    for (uint32_t i = 0; i < t.entries; ++i) sw(t.table + t.stride * i, none);
  for (uint32_t c = 0; c < kLicenceClasses; ++c)
    for (uint32_t i = 0; i < kLicenceTestsAClass; ++i)
      sw(kEventNames[c].table + kEventNames[c].stride * i, text(licence_test_link(c, i)));
  for (uint32_t e = 0; e < kChampionshipEvents; ++e)
    sw(kEventNames[3].table + kEventNames[3].stride * e, text(kEventLinks[e]));
  for (uint32_t i = 0; i < kCarLinks; ++i) sw(kCarLinkTable + kCarLinkBytes * i, none);
  plant_dealer(text);
  plant_tamenu_cars();

  // The race request's eight mode actions, by rank: the words of the
  // request routine's body in the order of its actions, one a mode from -1
  // on. A licence test (mode 4) files its class and its test (+4 and +5,
  // action B), which the race executable's licence runner reads; mode 0,
  // which no caller asks for, takes the course-only action F that would
  // otherwise be the licence's and leave those two bytes as the last race
  // (an arcade race's course and car) left them.
  constexpr uint32_t kActionOfMode[8] = {0, 5, 2, 3, 4, 1, 6, 7};
  for (uint32_t m = 0; m < 8; ++m) sw(0x80054f84 + 4 * m, 0x80024740 + 0x24 * kActionOfMode[m]);
  put_str(0x80054f04, "race request\n");

  // The card screens: their page tables (pages "LOAD", "SAVE" ... as named,
  // left to LOAD & SAVE), the save's title and icon, the card layer's data; the
  // save file's name the one the arcade executable's start-up reads.
  card_kit::plant_card_data(kCardNames, kCardBoxes, card_page);
  put_str(kCardExitPageName, kLoadSavePage);
  put_str(kCardFileName, kTaSaveName);
  const uint8_t title[] = {0xa5, 0xc8, 0xa5, 0xeb, 0xa5, 0xf4, 0xa5, 0xa3, 0};
  put_bytes(0x800551b4, title, sizeof title);
  Bytes icon(416);
  for (size_t i = 0; i < icon.size(); ++i) icon[i] = uint8_t(i / 8);
  const Bytes packed = files_test::lz_pack(icon);
  put_bytes(0x80073a94, packed.data(), packed.size());
  plant_card_layer_data();
  if (at > kCardNames) ADD_FAILURE() << "the career's texts run into the card pages' names";

  // Track 11's sequence name; track 3's, the licence centre's and its
  // lists' music.
  sw(kTamenuTrackTable + 4 * 11, text("TRACK11"));
  sw(kTamenuTrackTable + 4 * kLicenceTrack, text(kLicenceTrackName));

  // The time texts the licence lists' time table is written with (the
  // race executable's text library finds them by their shape in the
  // image): after the second menu font, before the mode table.
  if (font_b.size() > kTimeTexts - 4 - kFontDataB) ADD_FAILURE() << "the second menu font runs into the time texts";
  time_text_kit::put_run(kTimeTexts, "-:--.---", "%u:%02u.%03u", "%u:%02u:%02u.%u");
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
  std::string directory = std::string("TITLE\nIDLE\n") + kHomePage + "\n" + kLoadSavePage + "\n";
  std::vector<Bytes> pages = {page("TITLE", "Torvi Ancala", kHomePage, 0x603010),
                              page("IDLE", "Torvi Ancala", "ENDRUN", 0x106030), home_page(),
                              links_page(kLoadSavePage, "Saved", {kLicenceCentrePage, "LOAD", "SAVE"}, 0x303030,
                                         {"EXIT", "MAP.HTM", "TAF.HTM", "HOME.HTM"})};
  // The licence centre and its lists.
  directory += kLicenceCentrePage + std::string("\n");
  pages.push_back(licence_centre_page());
  for (uint32_t c = 0; c < kLicenceClasses; ++c) {
    directory += kLicenceListPages[c] + std::string("\n");
    pages.push_back(licence_list_page(c));
  }
  std::vector<std::string> card_pages;
  for (uint32_t t = 0; t < 2; ++t)
    for (uint32_t n = 0; n < kCardPages; ++n) {
      const std::string name = card_page(t, n);
      if (std::find(card_pages.begin(), card_pages.end(), name) != card_pages.end()) continue;
      card_pages.push_back(name);
      directory += name + "\n";
      pages.push_back(page(name, name, "", 0x200000 + 0x1000 * n + 0x40 * t));
    }
  // The dealer's pages.
  for (const char* name : {kDealerPage, kDealerCarPage, kBuyPage, kBoughtPage}) directory += name + std::string("\n");
  pages.push_back(dealer_page(kDealerPage, "Dealer", {"NEWCAR", "SAVE"}, 0x104060));
  pages.push_back(dealer_page(kDealerCarPage, "New car", {"BUY"}, 0x403010));
  pages.push_back(dealer_page(kBuyPage, "Buy this car?", {"ADD"}, 0x401040));
  pages.push_back(dealer_page(kBoughtPage, "Bought", {"OK"}, 0x104010));
  // The refusals' notice.
  directory += kRefusalPage + std::string("\n");
  pages.push_back(page(kRefusalPage, "Not yet", "BACK", 0x101040));
  // The race pages.
  directory += kRaceMenuPage + std::string("\n") + kLeaguePage + "\n";
  pages.push_back(race_menu_page());
  pages.push_back(league_page());
  for (uint32_t e = 0; e < kChampionshipEvents; ++e) {
    directory += kEventPages[e] + std::string("\n");
    pages.push_back(event_page(e));
  }
  // The data archive: a filler entry, the menu sounds and images, the
  // maker's catalogue cars' pictures; its names, its entries in turn.
  std::string data_names = std::string("NOTHING\n") + kMenuSounds + "\n" + kMenuImages + "\n";
  std::vector<Bytes> data = {Bytes(16, 0x11), menu_bank(), menu_images()};
  for (uint32_t c = 0; c < 4; ++c) {
    data_names += "CAR2" + std::to_string(c) + "\n";
    data.push_back(car_picture(c));
  }
  const Bytes names = archive_of({text_entry(directory), text_entry(data_names), text_entry(std::string("TRACK11\n") + kLicenceTrackName + "\n"),
                                  archive_of({sequence(), sequence()}), Bytes(16, 0), page_archive(pages)});
  const std::array<car_data_test::Section, car_data_test::kSections> sections = car_data_sections();
  return {{"NAMES.ARC;1", names},
          {"CARS.DAT;1", car_data_test::build(sections)},
          {"DATA.ARC;1", archive_of({archive_of(data)})}};
}

}  // namespace whole_game
