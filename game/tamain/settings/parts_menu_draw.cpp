// The parts-settings and change-parts menus' drawing: the car's name, the
// category bar with its scroll and blinking arrows, the parts table of the
// current category and the description of the row under the cursor (or
// the menu's own text while the bar has the cursor). The two menus are one
// body over what tells them apart.
#include "game/tamain/menus/prerace_cells.h"
#include "game/tamain/settings/parts_category_bar.h"
#include "game/tamain/settings/parts_menu_state.h"
#include "game/tamain/settings/parts_table.h"
#include "runtime/guest.h"

namespace {

struct PartsMenuLook {
  uint32_t bar, categories, descriptions, bar_text;
  uint32_t name_ra, table_ra, panel_ra;
};
constexpr PartsMenuLook kSettingsLook = {kSettingsBar, kSettingsCategories, 0x8009293c, 0x800be2e0,
                                         0x80045180, 0x80045210, 0x80045264};
constexpr PartsMenuLook kChangeLook = {kChangeBar, kChangeCategories, 0x80093220, 0x800be2c1,
                                       0x80045770, 0x80045800, 0x80045854};

constexpr uint32_t kBlink = 0x80091b85;  // byte 0 or 1, turned by the framework
constexpr uint32_t kArrowColour = 2, kNameColour = 7;
constexpr uint32_t kBarDrawMode = 0x220;
constexpr uint32_t kModulated = 0x01000000, kGrey = 0x010101;

uint32_t point(int32_t x, int32_t y) { return (uint32_t(y) << 16) | (uint32_t(x) & 0xFFFF); }

void draw_parts_menu(CPU* cpu, const PartsMenuLook& m) {
  charge(cpu, 40);
  const uint32_t entry = cpu->a0(), z = cpu->a3();
  const int32_t x = int32_t(cpu->a1()), y = int32_t(cpu->a2());
  const uint32_t b = arg<4>(cpu), half = uint32_t(int32_t(b) >> 1);
  GuestFrame<{.size = 56, .ra_at = 48, .s_at = 32, .s_count = 4}> f(cpu);
  CALL_RA(tamain_8006c770, kCallRa, 1);
  CALL_RA(tamain_8006c840, kCallRa, 0);
  CALL_RA(tamain_8006c854, kCallRa, CALL_RA(tamain_80035360, kCallRa, kNameColour, half));
  const uint32_t name = CALL_RA(tamain_8006c1ac, kCallRa, lh(kRaceCarName));
  CALL_RA(tamain_8003a874, m.name_ra, entry, uint32_t(x + 24), uint32_t(y + 40), name, 0);

  const uint32_t level = lbu(kPreraceState);
  CALL_RA(tamain_8006c854, kCallRa, (half & 0xFF) * kGrey);
  CALL_RA(tamain_8006c770, kCallRa, 2);
  CALL_RA(tamain_8006c840, kCallRa, 2);
  CALL_RA(tamain_8004b2c4, kCallRa, entry, m.bar, uint32_t(x + 32), uint32_t(y + 56), z, b, level == 0 ? 1 : 0);

  const int32_t c = int32_t(lb(m.bar + kBarCursor));
  const uint32_t table = lw(m.categories + 4 * uint32_t(c));
  CALL_RA(tamain_8004bd78, m.table_ra, entry, table, uint32_t(x + 64), uint32_t(y + 56), z, b, lbu(kPreraceState));

  uint32_t text = m.bar_text;
  if (lbu(kPreraceState) != 0)
    text = lw(lw(m.descriptions + 4 * uint32_t(c)) + 4 * lb(lw(m.categories + 4 * uint32_t(c)) + kPartsTableCursor));
  CALL_RA(tamain_80043efc, m.panel_ra, entry, text, uint32_t(x), uint32_t(y), b);
  f.leave();
  ret(cpu, 0);
}

}  // namespace

// the parts-settings menu at the screen's (a1, a2), brightness stack +16;
// v0 = 0
void tamain_800450f0(CPU* cpu) { draw_parts_menu(cpu, kSettingsLook); }

// the change-parts menu, as the parts-settings one
void tamain_800456e0(CPU* cpu) { draw_parts_menu(cpu, kChangeLook); }

// Category bar a1 at (a2, a3), brightness stack +20, stack +24 = 1 while it
// has the cursor: its visible rows from the cursor, scrolling 8 frames
// after the cursor moved (a row fading in, one out), the cursor's row lit
// (pulsing while active) and, while active, the blinking arrows where rows
// lie beyond.
void tamain_8004b2c4(CPU* cpu) {
  charge(cpu, 60);
  const uint32_t entry = cpu->a0(), bar = cpu->a1();
  const int32_t x = int32_t(cpu->a2()), y = int32_t(cpu->a3());
  const uint32_t b = arg<5>(cpu);
  const bool active = arg<6>(cpu) != 0;
  GuestFrame<{.size = 64, .ra_at = 56, .s_at = 24, .s_count = 8}> f(cpu);
  const uint32_t arrow = CALL_RA(tamain_80035360, kCallRa, kArrowColour, b * lbu(kBlink));
  const int32_t cursor = int32_t(lb(bar + kBarCursor)), count = int32_t(lbu(bar + kBarCount));
  const int32_t pitch = int32_t(lb(bar + kBarPitch));
  if (cursor != 0 && active) CALL_RA(tamain_8003b580, kCallRa, entry, uint32_t(x), uint32_t(y - 8), arrow);
  int32_t vis = int32_t(lbu(bar + kBarVisible));
  const int32_t left = count - cursor;
  if (vis < left) {
    if (active) CALL_RA(tamain_8003b5c8, kCallRa, entry, uint32_t(x), uint32_t(y + pitch * vis + 8), arrow);
  } else {
    vis = left;
  }
  CALL_RA(tamain_8006f570, kCallRa, entry, kBarDrawMode);

  const int32_t previous = int32_t(lb(bar + kBarPrevious));
  if (previous != cursor) {
    sb(bar + kBarScroll, previous < cursor ? kBarScrollForward : kBarScrollBack);
    sb(bar + kBarScrollLeft, uint32_t(kBarScrollFrames));
  }
  int32_t first = cursor, end = cursor + vis, row_y = y;
  int32_t fade_out = -1000, fade_in = -1000, k = 0;
  const uint32_t scroll = lbu(bar + kBarScroll);
  if (scroll != kBarScrollNone) {
    k = int32_t(lb(bar + kBarScrollLeft)) - 1;
    sb(bar + kBarScrollLeft, uint32_t(k));
    if (k <= 0) {
      sb(bar + kBarScroll, 0);
      sb(bar + kBarScrollLeft, 0);
    } else if (scroll == kBarScrollForward) {
      row_y -= pitch * (kBarScrollFrames - k) / kBarScrollFrames;
      first = cursor - 1;
      fade_out = cursor - 1;
      fade_in = cursor - 1 + vis;
    } else if (scroll == kBarScrollBack) {
      row_y -= pitch * k / kBarScrollFrames;
      end = end + 1 < count ? end + 1 : count;
      fade_in = cursor;
      fade_out = cursor + vis;
    }
  }

  const uint32_t entries = lw(bar + kBarEntries), sprites = lw(bar + kBarSprites);
  for (int32_t i = first; i < end; ++i) {
    uint32_t a = uint32_t(int32_t(b) >> 1);
    if (i == fade_out) a = uint32_t(16 * k);
    if (i == fade_in) a = uint32_t(128 - 16 * k);
    const uint32_t e = entries + kBarEntrySize * uint32_t(i);
    uint32_t sprite;
    if (i == cursor) {
      sprite = lbu(e + kBarEntryLit);
      if (active) a = CALL_RA(tamain_800355d0, kCallRa, 0, a);
    } else {
      sprite = lbu(e + kBarEntryPlain);
    }
    const uint32_t colour = (a & 0xFF) * kGrey | kModulated;
    const uint32_t s = sprites + kBarSpriteSize * sprite;
    const int32_t offset = int32_t(lb(e + kBarEntryOffset));
    CALL_RA(tamain_8007069c, kCallRa, entry, point(x - (offset >> 1), row_y), lw(s + kBarSpriteTexture),
            lw(s + kBarSpriteWH), colour);
    CALL_RA(tamain_8006f570, kCallRa, entry, kBarDrawMode | lbu(s + kBarSpritePage));
    row_y += pitch;
    loop_edge(cpu, 40, 0x8004b2c4);
  }
  f.leave();
}
