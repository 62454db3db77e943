// The race executable's menu music and pit graphics on the whole game's disc
// (tests/game/game_disc_race.h), all synthetic: the music name table's
// menu numbers naming clips of the game data, the music file those clips
// are runs of, the pit settings' sprite tables with the key of the graphics
// setting, and the graphics archive the setting names.
#include "game/common/menus/menu_sprite_entry.h"
#include "tests/game/common/archive_kit.h"
#include "tests/game/common/engine/files_kit.h"
#include "tests/game/game_disc_race.h"
#include "tests/kit/guest_kit.h"

#include <cstdio>

namespace arcade_disc {

namespace {

// The race executable's music name table, one word a music number, and the
// names' room below the image's code, past the event data.
constexpr uint32_t kMusicNameTable = 0x80099510, kMusicNameTexts = 0x8000eb00;

// The music file's layout: clip 0 two sectors from its start, then the
// menu clips in groups of four sharing a run of kGroupSectors sectors,
// clip k on channel k & 3, so its sectors are those of the run whose place
// in it is k & 3 modulo 4.
constexpr uint32_t kFirstGroup = 4, kGroupSectors = 32, kSector = 2048;

// The pit settings' sprite tables, the alternative coordinates of the
// first five from mode 2 on, the key of the graphics setting.
constexpr uint32_t kMainSprites = 0x80092378, kMainPictures = 17;
constexpr uint32_t kSprites17 = 0x80092488, kSprites17Count = 11;
constexpr uint32_t kSprites18 = 0x80092538, kSprites18Pairs = 5;
constexpr uint32_t kSprites22 = 0x800925d8, kSprites22Count = 30;
constexpr uint32_t kModeCoords = 0x8009216c, kModeCoordBytes = 10;
constexpr uint32_t kGraphicsKey = 0x8008cd14;
// The modes' text blocks (entries 24 + mode): the before-race menu's texts
// at the places its init reads them from, for either outcome.
constexpr uint32_t kModes = 4, kModeBlockBytes = 0x480;
struct ModeText {
  uint32_t at;
  const char* text;
};
constexpr ModeText kModeTexts[] = {
    {0x000, "ENTRY LIST"}, {0x012, "ENTRY LIST"},  {0x026, "PIT"},          {0x043, "PIT STOP"},
    {0x3a0, "CAR SETTINGS"}, {0x3b0, "CHANGE THE CAR"}, {0x3f9, "TO THE GRID"}, {0x414, "START"},
    {0x428, "THE FIELD"},   {0x442, "WHO ELSE RACES"},
};

void sprite(uint32_t e, int selector, int page, uint32_t u, uint32_t v, uint32_t w, uint32_t h) {
  sb(e + kMenuSpriteSelector, uint32_t(selector));
  sb(e + kMenuSpritePage, uint32_t(page));
  sh(e + kMenuSpriteX, u);
  sh(e + kMenuSpriteY, v);
  sw(e + kMenuSpriteSize, h << 16 | w);
}

// A picture of 4-bit texels as the upload takes it: `rows` colour tables
// of 16, then units x height halfwords of texels in diagonal bands of the
// picture's own.
Bytes picture(uint32_t seed, uint32_t rows, uint32_t units, uint32_t height) {
  std::vector<uint16_t> clut(16 * rows), texels;
  for (uint32_t i = 0; i < clut.size(); ++i)
    clut[i] = i % 16 == 0 ? 0 : uint16_t(0x8000 | ((seed * 7 + i * 3) & 31) | ((31 - i % 16) << 5) | ((seed + i) % 32) << 10);
  for (uint32_t y = 0; y < height; ++y)
    for (uint32_t x = 0; x < 4 * units; x += 4) {
      uint16_t w = 0;
      for (uint32_t n = 0; n < 4; ++n) w = uint16_t(w | (((x + n + y + seed) / 3) % 15 + 1) << (4 * n));
      texels.push_back(w);
    }
  return archive_kit::image_block(clut, 16, units, height, texels);
}

Bytes mode_texts(uint32_t mode) {
  Bytes b(kModeBlockBytes, 0);
  for (const ModeText& t : kModeTexts) {
    char s[32];
    std::snprintf(s, sizeof s, "%s", t.text);
    for (size_t i = 0; s[i] != 0; ++i) b[t.at + i] = uint8_t(s[i]);
  }
  b[kModeBlockBytes - 1] = uint8_t(mode);
  return b;
}

}  // namespace

std::vector<std::string> music_clip_names() {
  std::vector<std::string> names = {"M01"};
  for (uint32_t n = kFirstMenuMusic; n <= kLastMenuMusic; ++n) names.push_back("M" + std::to_string(n));
  return names;
}

MusicClip music_clip(uint32_t k) {
  if (k == 0) return {0, 2};
  const uint32_t group = kFirstGroup + kGroupSectors * ((k - 1) / 4), phase = k & 3;
  return {group + phase, kGroupSectors - phase};
}

Bytes music_file() {
  const uint32_t clips = uint32_t(music_clip_names().size());
  const uint32_t sectors = kFirstGroup + kGroupSectors * ((clips - 1 + 3) / 4);
  Bytes f(size_t(sectors) * kSector, 0);
  // Each sector a quiet tone of its channel's (the sector's place modulo 4).
  for (uint32_t s = 0; s < sectors; ++s)
    for (uint32_t i = 0; i < kSector; ++i) f[size_t(s) * kSector + i] = uint8_t((i / (8 + 2 * (s & 3))) & 1 ? 0x11 : 0xEF);
  return f;
}

void plant_menu_music() {
  uint32_t text = kMusicNameTexts;
  for (uint32_t n = kFirstMenuMusic; n <= kLastMenuMusic; ++n) {
    put_str(text, "M" + std::to_string(n));
    sw(kMusicNameTable + 4 * n, text);
    text += 4;
  }
}

void plant_pit_graphics() {
  put_str(kGraphicsKey, kPitGraphicsKey);
  // Pictures 0 to 16: 16 x 16 texels on page 10, four a row; the button
  // guide's five with colour tables of their own.
  for (uint32_t k = 0; k < kMainPictures; ++k)
    sprite(kMainSprites + kMenuSpriteBytes * k, k < 5 ? 1 : 0, 10, 16 * (k % 4), 16 * (k / 4), 16, 16);
  // Picture 17's eleven pieces of 8 x 8 (its pixels at x 532: u 80 on
  // page 8), picture 18's five pairs of 16 x 16 (at x 536, y 56: u 96).
  for (uint32_t i = 0; i < kSprites17Count; ++i)
    sprite(kSprites17 + kMenuSpriteBytes * i, 0, 8, 80 + 8 * (i % 4), 8 * (i / 4), 8, 8);
  for (uint32_t i = 0; i < kSprites18Pairs; ++i)
    for (uint32_t side = 0; side < 2; ++side)
      sprite(kSprites18 + 32 * i + kMenuSpriteBytes * side, 0, 8, 96 + 16 * i, 56, 16, 16);
  // Picture 22's thirty pieces of 8 x 8 on page 9, ten a row; below them
  // the button guide's pictures of modes 2 and 3.
  for (uint32_t i = 0; i < kSprites22Count; ++i)
    sprite(kSprites22 + kMenuSpriteBytes * i, 0, 9, 8 * (i % 10), 8 * (i / 10), 8, 8);
  for (uint32_t m = 2; m < kModes; ++m)
    for (uint32_t i = 0; i < 5; ++i) {
      sb(kModeCoords + kModeCoordBytes * (m - 2) + 2 * i, 16 * i);
      sb(kModeCoords + kModeCoordBytes * (m - 2) + 2 * i + 1, 24 + 16 * (m - 2));
    }
}

Bytes pit_graphics_archive() {
  std::vector<Bytes> raw;
  for (uint32_t k = 0; k < kMainPictures; ++k) raw.push_back(picture(k, 1, 4, 16));
  raw.push_back(picture(17, 1, 8, 24));   // 32 x 24 texels
  raw.push_back(picture(18, 7, 20, 16));  // 80 x 16, seven colour tables
  for (uint32_t k = 19; k < 22; ++k) raw.push_back(picture(k, 1, 4, 16));
  raw.push_back(picture(22, 1, 20, 56));  // 80 x 56
  raw.push_back(Bytes(16, 0));            // entry 23, unused
  for (uint32_t m = 0; m < kModes; ++m) raw.push_back(mode_texts(m));
  // Every entry packed, each from its own sector.
  std::vector<files_test::ArcEntry> entries;
  std::vector<Bytes> packed;
  size_t at = (16 + 12 * raw.size() + kSector - 1) & ~size_t(kSector - 1);
  for (const Bytes& r : raw) {
    packed.push_back(files_test::lz_pack(r));
    entries.push_back({uint32_t(at), uint32_t(packed.back().size()), uint32_t(r.size())});
    at = (at + packed.back().size() + kSector - 1) & ~size_t(kSector - 1);
  }
  Bytes a = files_test::archive_header(0x8000, entries);
  for (size_t k = 0; k < raw.size(); ++k) {
    a.resize(entries[k].offset, 0);
    a.insert(a.end(), packed[k].begin(), packed[k].end());
  }
  a.resize((a.size() + kSector - 1) & ~size_t(kSector - 1), 0);
  return a;
}

}  // namespace arcade_disc
