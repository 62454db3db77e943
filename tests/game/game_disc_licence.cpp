// The race executable's licence after-race screens on the whole game's disc
// (tests/game/game_disc_race.h): the menu framework's tables and screens,
// the five licence screens' descriptors naming tamain's own routines, the
// post-test menu and its actions, the generic menu's row kinds, the tile
// picture, the setting key of the licence picture's archive; and that
// archive, whose entry 5 is the background picture. All synthetic.
#include "game/common/menus/gen_menu.h"
#include "game/tamain/menus/licence_work.h"
#include "tests/game/archive_kit.h"
#include "tests/game/game_disc_race.h"
#include "tests/game/tamain_screen_kit.h"
#include "tests/kit/guest_kit.h"

#include <string>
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
