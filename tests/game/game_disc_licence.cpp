// The race executable's licence after-race screens on the whole game's disc
// (tests/game/game_disc_race.h): the menu framework's tables and screens,
// the five licence screens' descriptors naming tamain's own routines, the
// post-test menu and its actions, the generic menu's row kinds, the tile
// picture, the setting key of the licence picture's archive; and that
// archive, whose entry 5 is the background picture. All synthetic.
#include "game/common/menus/gen_menu.h"
#include "game/tamain/menus/licence_work.h"
#include "game/tamain/menus/prerace_cells.h"
#include "tests/game/common/archive_kit.h"
#include "tests/game/common/format_tables.h"
#include "tests/game/game_disc_race.h"
#include "tests/game/tamain/tamain_screen_kit.h"
#include "tests/kit/guest_kit.h"

#include <string>
#include <utility>
#include <vector>

namespace arcade_disc {

namespace {

namespace ts = tamain_screen;

// Below the image's code, past the licence tests' records.
constexpr uint32_t kScreenTitle = 0x8000e800, kMenuItems = 0x8000e840, kItemTexts = 0x8000e880;
constexpr uint32_t kPostTestMenu = 0x800920c0, kActionTable = 0x8008cccc;
constexpr uint32_t kTileImage = 0x80091f30;
constexpr uint32_t kPictureKey = 0x8008ccec;
// The result panel's corner pairs and text records, and its texts' room
// after the post-test menu's item texts.
constexpr uint32_t kPanelLineAt = 0x8008fb60, kPanelBandAt = 0x8008fb48, kPanelTopBandAt = 0x8008fb50,
                   kPanelFootBandAt = 0x8008fb58;
constexpr uint32_t kPanelTopAt = 0x800911fc, kPanelFootAt = 0x80091204, kPanelClearedAt = 0x800912d4,
                   kPanelFailedAt = 0x800912dc;
constexpr uint32_t kPanelTexts = 0x8000e900;
// The generic menu's case by item kind: every kind drawn as a label.
constexpr uint32_t kGenKinds = 0x8008ce10, kGenLabel = 0x8003c020, kGenKindCount = 15;
// The pit screen's title and empty text, after the post-test menu's texts.
constexpr uint32_t kPitTitle = 0x8000e8e0, kPitEmpty = 0x8000e8e4;

}  // namespace

// The post-test menu's items: replay, the same test, the chosen test, the
// records, the card save, exit (the list's results 0 .. 5).
const char* const kPostTestItems[kPostTestItemCount] = {"Replay", "Retry", "Next test", "Records", "Save", "Exit"};

void plant_licence_screens() {
  ts::plant_tables();
  ts::plant_framework_screens();
  put_str(kScreenTitle, "LICENCE");
  ts::plant_licence_descriptors(kScreenTitle);
  put_str(kPictureKey, kLicencePictureKey);
  // The post-test menu: its items, and the actions by the list's result +
  // 2: back, the test choice, the three choices, the records, the card
  // save, leave.
  sb(kPostTestMenu + kGenCount, kPostTestItemCount);
  sw(kPostTestMenu + kGenItems, kMenuItems);
  for (uint32_t i = 0; i < kPostTestItemCount; ++i) {
    const uint32_t text = kItemTexts + 16 * i;
    put_str(text, kPostTestItems[i]);
    sb(kMenuItems + kGenItemSize * i + kGenItemKind, 12);
    sw(kMenuItems + kGenItemSize * i + kGenItemLabel, text);
  }
  const uint32_t actions[8] = {0x80038d5c, 0x80038d7c, 0x80038e60, 0x80038e60,
                               0x80038e60, 0x80038e4c, 0x80038e20, 0x80038d64};
  for (uint32_t i = 0; i < 8; ++i) sw(kActionTable + 4 * i, actions[i]);
  for (uint32_t k = 0; k < kGenKindCount; ++k) sw(kGenKinds + 4 * k, kGenLabel);
  // The tile picture: a colour table of 16 and 4 x 2 texels of one colour
  // (72 bytes: the medal images follow at 0x80092050).
  const Bytes tile = archive_kit::image_block(std::vector<uint16_t>(16, 0x1234), 16, 2, 2, std::vector<uint16_t>(4, 0x1111));
  put_bytes(kTileImage, tile.data(), tile.size());
  // The result panel's frame and texts.
  const struct {
    uint32_t at;
    PanelBox box;
  } boxes[] = {{kPanelLineAt, kPanelLine}, {kPanelBandAt, kPanelBand}, {kPanelTopBandAt, kPanelTopBand},
               {kPanelFootBandAt, kPanelFootBand}};
  for (const auto& b : boxes) {
    sh(b.at, uint16_t(b.box.x0)), sh(b.at + 2, uint16_t(b.box.y0));
    sh(b.at + 4, uint16_t(b.box.x1)), sh(b.at + 6, uint16_t(b.box.y1));
  }
  const struct {
    uint32_t at;
    PanelText text;
  } texts[] = {{kPanelTopAt, kPanelTop}, {kPanelFootAt, kPanelFoot}, {kPanelClearedAt, kPanelCleared},
               {kPanelFailedAt, kPanelFailed}};
  uint32_t text = kPanelTexts;
  for (const auto& t : texts) {
    sh(t.at, uint16_t(t.text.x));
    sw(t.at + 4, text);
    put_str(text, t.text.text);
    text += 32;
  }
}

void plant_pit_screens() {
  // The before-race menu under its title; its input's cases by state (the
  // list, questions A, B from A, B, C) and by the list's result + 2
  // (nothing for back and none; then the car settings, ask A, ask B, the
  // entry list, ask C).
  put_str(kPitTitle, "PIT");
  put_str(kPitEmpty, "");
  ts::descriptor(kBeforeRaceScreen, 0x800440bc, 0x8004435c, 0x800444b4, ts::kEmptyAt, kPitTitle);
  sb(kBeforeRaceScreen + kScreenPlace, 2);
  const uint32_t states[5] = {0x8004426c, 0x800441e4, 0x80044120, 0x80044120, 0x80044194};
  const uint32_t items[7] = {0x80044344, 0x80044344, 0x800442a4, 0x800442b8, 0x800442d8, 0x80044300, 0x80044320};
  for (uint32_t k = 0; k < 5; ++k) sw(0x8008d94c + 4 * k, states[k]);
  for (uint32_t k = 0; k < 7; ++k) sw(0x8008d964 + 4 * k, items[k]);
  // Its five-item list and the car settings', each item's label and help
  // line, the three questions' texts: every one the empty text; the
  // backdrop's placement list empty.
  for (uint32_t menu : {kPitList, 0x80092c6cu}) {
    sb(menu + kGenCount, kPitItems);
    sb(menu + kGenRows, kPitItems);
    sw(menu + kGenItems, menu == kPitList ? 0x80092bf8u : 0x80092c44u);
  }
  for (uint32_t i = 0; i < kPitItems; ++i) {
    sw(0x80092bf8 + kGenItemSize * i + kGenItemLabel, kPitEmpty);
    sw(0x80092c44 + kGenItemSize * i + kGenItemLabel, kPitEmpty);
    sw(0x80092c7c + 4 * i, kPitEmpty);
  }
  for (uint32_t q : {kPitQuestionA, kPitQuestionB, kPitQuestionC})
    for (uint32_t w : {kChoiceTitle, kChoiceLabel0, kChoiceLabel1}) sw(q + w, kPitEmpty);
  sb(0x80092e78 + 5, 0xFF);
  // The run's debug formats.
  put_str(0x8008cd24, "pit settings\n");
  put_str(0x8008cd34, "pit settings %d\n");
}

void plant_race_event_screens() {
  // The lap-time result, the record name entry and the new-car screen with
  // the lap-time screen's step table and the event menus' action table are
  // the arcade race end's (plant_arcade_result_screens).
  // The highlighted row's and marker's palettes by the four-frame cycle.
  for (uint32_t k = 0; k < 4; ++k) sb(0x80091990 + k, 8), sb(0x80091994 + k, 9);
  // The fixed-layout text's tables: 8 pixels a letter, no offsets.
  for (uint32_t k = 0; k < 9; ++k)
    for (uint32_t table : {0x800921d0u, 0x800921dcu, 0x800921e8u, 0x80092200u}) sb(table + k, 8);
  for (uint32_t k = 0; k < 9; ++k) sb(0x800921f4 + k, 0), sb(0x8009220c + k, 0);
  // By event kind: the music (every kind the one kept without a record),
  // what the name entry stores (both records for the time records, the
  // ranked entries for the tables, nothing for the pairs and the short
  // layouts).
  constexpr uint32_t kMusicCases = 0x8008c878, kStoreCases = 0x8008cb10;
  const uint32_t stores[9] = {0x80033750, 0x800337b8, 0x80033904, 0x80033824, 0x80033824,
                              0x80033904, 0x800337b8, 0x80033904, 0x80033904};
  for (uint32_t k = 0; k < 9; ++k) sw(kMusicCases + 4 * k, 0x800320e8), sw(kStoreCases + 4 * k, stores[k]);
  put_str(0x8008cb34, "race event\n");
  put_str(0x8008c9c8, "flags %d\n");
  put_str(0x8008c9d4, "laps %d\n");
  put_str(0x8008c89c, "%d");
  // The race prize screen and the championship's after it, under the
  // empty title; the amounts' and places' palettes, the places' texts.
  ts::descriptor(0x80091a50, 0x80034438, 0x800347d4, 0x80034a44, ts::kEmptyAt);
  sb(0x80091a50 + kScreenPlace, 2);
  sb(0x80091a50 + kScreenColour, 12);
  ts::descriptor(0x80091a6c, 0x80034b60, 0x80034c98, 0x80034ed0, ts::kEmptyAt, kPitEmpty);
  for (uint32_t k = 0; k < 4; ++k) sb(0x80091a4c + k, 7);
  for (uint32_t k = 0; k < 12; ++k) sb(0x80091b6c + k, 8);
  for (uint32_t k = 0; k < 7; ++k) sw(0x80091a30 + 4 * k, kPitEmpty);
  put_str(0x8008cb60, "result\n");
  put_str(0x8008cb74, kTrophyKey);
  put_str(0x8008ce54, "new car\n");
  // The after-race menu of three items (an event's race), under the empty
  // title; each of its two lists: the replay (code 2, leaving with result
  // 0), the records (code 6) and going on (code 1, result 1).
  ts::descriptor(kAfterRaceScreen, 0x80036318, 0x800365b4, 0x80037b94, ts::kEmptyAt, kPitEmpty);
  sb(kAfterRaceScreen + kScreenPlace, 2);
  sb(kAfterRaceScreen + kScreenColour, 12);
  constexpr uint8_t kThreeCodes[3] = {2, 6, 1};
  for (const auto& [items, actions] : {std::pair{0x80091e34u, 0x80091e4cu}, std::pair{0x80091e50u, 0x80091e68u}})
    for (uint32_t i = 0; i < 3; ++i) {
      sb(items + kGenItemSize * i + kGenItemKind, 12);
      sw(items + kGenItemSize * i + kGenItemLabel, kPitEmpty);
      sb(actions + i, kThreeCodes[i]);
    }
  put_str(0x8008cc7c, "event menu %d\n");
  // The format engine the screens' texts are printed through.
  plant_format_tables();
}

Bytes trophy_archive() {
  std::vector<Bytes> entries;
  for (uint32_t k = 0; k < 8; ++k) entries.push_back(Bytes(k < 6 ? 16 : 256, 0));
  return archive_kit::archive_of(entries);
}

Bytes licence_picture() {
  // 320 x 240 texels of eight bits (160 halfwords a row): bands of four
  // colours across, a different one every 30 rows.
  std::vector<uint16_t> clut(256, 0);
  for (uint32_t i = 0; i < 8; ++i) clut[i] = uint16_t((4 * i + 3) | (31 - 4 * i) << 5 | (8 + 2 * i) << 10);
  std::vector<uint16_t> pixels;
  for (uint32_t y = 0; y < 240; ++y)
    for (uint32_t x = 0; x < 160; ++x) {
      const uint32_t texel = (y / 30 + x / 40) & 7;
      pixels.push_back(uint16_t(texel | texel << 8));
    }
  return archive_kit::image_block(clut, 256, 160, 240, pixels);
}

Bytes licence_archive() {
  std::vector<Bytes> entries;
  for (uint32_t k = 0; k < 5; ++k) entries.push_back(Bytes(32, uint8_t(k)));
  entries.push_back(licence_picture());
  return archive_kit::archive_of(entries);
}

}  // namespace arcade_disc
