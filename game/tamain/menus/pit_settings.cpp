// The pit settings: the race flow's stop for the car settings, a whole
// screen run on the fixed menu record with the menu graphics loaded first.
// The graphics loader places every picture of the menu graphics archive in
// VRAM and writes the texture words of the menu sprite tables that the
// screen frame and the screens draw from.
#include "game/common/engine/files_lib.h"
#include "game/common/menus/menu_lib.h"
#include "game/common/menus/menu_sprite_entry.h"
#include "game/common/support/retry_limit.h"
#include "game/hooks/pause.h"
#include "game/tamain/menus/menu_cells.h"
#include "game/tamain/menus/prerace_cells.h"
#include "game/tamain/tamain_data.h"
#include "runtime/hooks.h"
#include "runtime/log.h"

namespace {

constexpr uint32_t kEntryText = 0x8008cd24, kExitText = 0x8008cd34;

// The menu graphics: the setting naming the file, where it is loaded and
// where each picture is unpacked before its upload.
constexpr uint32_t kGraphicsKey = 0x8008cd14;
constexpr uint32_t kGraphicsFile = 0x801bb73c;
constexpr uint32_t kUnpacked = 0x8019100c;
constexpr uint32_t kDriveMode = 0x80;  // double speed

// The sprite tables: the pictures 0 to 16 (their first five the button
// guide), the entries of pictures 17, 18 and 22.
constexpr uint32_t kMainSprites = 0x80092378, kMainPictures = 17;
constexpr uint32_t kSprites17 = 0x80092488, kSprites17Count = 11;
constexpr uint32_t kSprites18 = 0x80092538, kSprites18Pairs = 5;
constexpr uint32_t kSprites22 = 0x800925d8, kSprites22Count = 30;

// The first five entries' coordinates from mode 2 on: (u, v) pairs, ten
// bytes a mode, all on one texture page.
constexpr uint32_t kModeCoords = 0x8009216c, kModeCoordBytes = 10, kModeCoordFirst = 2;
constexpr uint32_t kGuideEntries = 5, kModePage = 9;
// Entry 24 + mode: unpacked, not uploaded.
constexpr uint32_t kModeEntryBase = 24, kModeData = 0x800bde60;

// VRAM places (x + (y << 16)); the colour tables' column and row.
constexpr uint32_t kClutX = 512, kSharedClutRow = 23;
constexpr uint32_t kOwnSize = 0xFFFFFFFF;
constexpr uint32_t vram(uint32_t x, uint32_t y) { return (y << 16) | (x & 0xFFFF); }
// A colour-table id of the row at x 512, and of one at x 576 (bit 2 of the
// column word set).
constexpr uint32_t clut_id(uint32_t row) { return 64 * row + 32; }
constexpr uint32_t clut_id_576(uint32_t row) { return 64 * row + 36; }
constexpr uint32_t kLastRow = 511;

uint32_t texel_u(uint32_t e) { return lhu(e + kMenuSpriteX) & 0xFF; }
uint32_t texel_v(uint32_t e) { return lhu(e + kMenuSpriteY) & 0xFF; }
void set_texture(uint32_t e, uint32_t id) { sw(e + kMenuSpriteTexture, id << 16 | texel_v(e) << 8 | texel_u(e)); }

// Archive entry k of the loaded archive (0: none loaded) unpacked to `to`
// (ra at the unpack's return address); false, after a log line, when the
// archive does not hold it. Neither the file nor the mode byte that picks
// an entry is the game's own, so neither is trusted.
bool unpack(CPU* cpu, uint32_t archive, uint32_t k, uint32_t to, uint32_t ra) {
  if (archive == 0) return false;
  int32_t count = int16_t(lhu(archive + kArcCount));
  if (int32_t(k) >= count) {
    rt_log(0, "pit settings: the menu graphics have %d entries, not entry %u", count, k);
    return false;
  }
  CALL_RA(tamain_800711b0, ra, archive, k, to, 0);
  return true;
}

// Archive entry k unpacked and uploaded: its colour table at `clut` (of
// size `clut_size`) before its pixels at `pixels`.
void place(CPU* cpu, uint32_t archive, uint32_t k, uint32_t clut, uint32_t clut_size, uint32_t pixels,
           uint32_t unpack_ra, uint32_t upload_ra) {
  if (!unpack(cpu, archive, k, kUnpacked, unpack_ra)) return;
  CALL_RA(tamain_800705d4, upload_ra, kUnpacked, clut, clut_size, pixels, kOwnSize, 0);
}

}  // namespace

// The menu graphics: the archive the game data's setting names, its
// pictures uploaded, the sprite tables' texture words written. A file that
// does not load is logged by name and the tables are still written, so the
// menu runs without its pictures.
void tamain_80039c70(CPU* cpu) {
  charge(cpu, 40);
  GuestFrame<{.size = 40, .ra_at = 32, .s_at = 24, .s_count = 1}> f(cpu);  // above the upload's stack words
  CALL_RA(tamain_80070170, 0x80039ca8, kDriveMode);
  uint32_t name = CALL_RA(tamain_8007bbec, 0x80039cb8, kGraphicsKey);
  uint32_t archive = 0;
  if (name == 0) {
    rt_log(0, "pit settings: the game data has no setting %s for the menu graphics",
           guest_file_name(kGraphicsKey).c_str());
  } else {
    archive = CALL_RA(tamain_8006a1e4, 0x80039cd0, name, kGraphicsFile, 0, 0);
    if (archive == 0)
      rt_log(0, "pit settings: the menu graphics file %s did not load", guest_file_name(name).c_str());
  }
  cpu->s(0) = archive;

  // Pictures 0 to 16 at their entries' places; those with a selector take
  // the next colour-table row, the others share row 23 (their texture word
  // naming row 0).
  uint32_t row = 0;
  for (uint32_t k = 0; k < kMainPictures; ++k) {
    uint32_t e = kMainSprites + kMenuSpriteBytes * k;
    int32_t page = int8_t(lbu(e + kMenuSpritePage));
    int32_t page_x = page < 16 ? 64 * page : 64 * (page - 16);
    int32_t page_y = page < 16 ? 0 : 256;
    int32_t x = page_x + int32_t(int16_t(lhu(e + kMenuSpriteX))) / 4;  // toward zero
    int32_t y = page_y + int16_t(lhu(e + kMenuSpriteY));
    uint32_t clut_row = kSharedClutRow, id = clut_id(0);
    if (lb(e + kMenuSpriteSelector) != 0) clut_row = row, id = clut_id(row), ++row;
    set_texture(e, id);
    place(cpu, cpu->s(0), k, vram(kClutX, clut_row), kOwnSize, vram(uint32_t(x), uint32_t(y)), 0x80039d8c,
          0x80039db4);
    loop_edge(cpu, 30, 0x80039cf0);
  }

  // Picture 17 and the entries drawn from it.
  uint32_t row17 = row++;
  place(cpu, cpu->s(0), 17, vram(kClutX, row17), kOwnSize, vram(532, 0), 0x80039de4, 0x80039e04);
  for (uint32_t i = 0; i < kSprites17Count; ++i) set_texture(kSprites17 + kMenuSpriteBytes * i, clut_id(row17));

  // Picture 18: six colour tables of 16 x 7 from its row; each pair of
  // entries takes one of the first five and the sixth.
  uint32_t row18 = row;
  place(cpu, cpu->s(0), 18, vram(kClutX, row18), 0x00070010, 0x00380218, 0x80039e5c, 0x80039e88);
  for (uint32_t i = 0; i < kSprites18Pairs; ++i) {
    set_texture(kSprites18 + 2 * kMenuSpriteBytes * i, clut_id(row18 + i));
    set_texture(kSprites18 + 2 * kMenuSpriteBytes * i + kMenuSpriteBytes, clut_id(row18 + kSprites18Pairs));
  }

  // Pictures 19 to 21, drawn by their own screens.
  place(cpu, cpu->s(0), 19, vram(448, 496), kOwnSize, vram(448, 256), 0x80039f24, 0x80039f4c);
  place(cpu, cpu->s(0), 20, vram(512, 496), kOwnSize, vram(512, 256), 0x80039f64, 0x80039f88);
  place(cpu, cpu->s(0), 21, vram(576, 256), kOwnSize, vram(576, 256), 0x80039fa0, 0x80039fc4);

  // Picture 22: its entries' selectors count colour-table rows up from the
  // last at x 576.
  for (uint32_t i = 0; i < kSprites22Count; ++i) {
    uint32_t e = kSprites22 + kMenuSpriteBytes * i;
    set_texture(e, clut_id_576(kLastRow - uint32_t(lb(e + kMenuSpriteSelector))));
  }
  place(cpu, cpu->s(0), 22, vram(576, 240), kOwnSize, vram(576, 0), 0x8003a038, 0x8003a05c);

  // From mode 2 on the button guide is drawn from page 9, at that mode's
  // coordinates; the colour tables stay.
  uint32_t mode = lbu(kTamainEntryMode);
  if (mode >= 2) {
    uint32_t coords = kModeCoords + kModeCoordBytes * (mode - kModeCoordFirst);
    for (uint32_t i = 0; i < kGuideEntries; ++i) {
      uint32_t e = kMainSprites + kMenuSpriteBytes * i;
      sb(e + kMenuSpritePage, kModePage);
      sh(e + kMenuSpriteX, lbu(coords + 2 * i));
      sh(e + kMenuSpriteY, lbu(coords + 2 * i + 1));
      uint32_t word = lw(e + kMenuSpriteTexture);
      sw(e + kMenuSpriteTexture, (word & 0xFFFF0000) | lhu(e + kMenuSpriteY) << 8 | (lhu(e + kMenuSpriteX) & 0xFF));
    }
  }
  unpack(cpu, cpu->s(0), kModeEntryBase + mode, kModeData, 0x8003a138);
  f.leave();
}

// The pit settings a0 = the mode (2 opens the second settings screen): the
// fixed menu started on the launcher, the menu graphics loaded, the run
// between two stops of the CD audio; v0 = the result byte the screens
// leave, sign-extended.
void tamain_8003a168_orig(CPU* cpu) {
  charge(cpu, 30);
  GuestFrame<{.size = 24, .ra_at = 20, .s_at = 16, .s_count = 1}> f(cpu);
  cpu->s(0) = cpu->a0();
  CALL_RA(tamain_8008b840, 0x8003a188, kEntryText);
  uint32_t mode = cpu->s(0);
  sb(kPreraceOutcome, mode);
  sw(kTamainMenuLib.root_cell, mode == 2 ? kCarSettingsScreen : kBeforeRaceScreen);
  CALL_RA(tamain_8003a66c, 0x8003a1cc, kTamainMenuLib.menu_work, kLauncherScreen);
  CALL_RA(tamain_80039c70, 0x8003a1d4);
  CALL_RA(tamain_8006efbc, 0x8003a1dc);
  CALL_RA(tamain_800701c4, 0x8003a1e4, 1);
  CALL_RA(tamain_8003a6e8, 0x8003a1ec);
  CALL_RA(tamain_800701c4, 0x8003a1f4, 1);
  CALL_RA(tamain_8008b840, 0x8003a20c, kExitText, uint32_t(lb(kPreraceOutcome)));
  ret(cpu, uint32_t(lb(kPreraceOutcome)));
  f.leave();
}

// the pit settings' entry: the restart patch's hook, or the body alone in
// the preservation modes
void tamain_8003a168(CPU* cpu) {
  hook_stub(cpu, hook_pit_settings, tamain_8003a168_orig, HookGate::kOffInBothModes);
}
