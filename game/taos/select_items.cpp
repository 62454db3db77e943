// A sideways list's item, centred on a point: a frame graphic at its scale,
// a sprite, or a sprite with its label beside it; and the two code
// mappings that lie beside the drawer.
#include "game/common/gen_menu.h"
#include "game/common/text_state.h"
#include "game/taos/menu_rows.h"
#include "runtime/guest.h"

namespace {

enum : uint32_t { kKindFrame = 0, kKindSprite = 1, kKindLabelled = 2 };
constexpr uint32_t kLabelSize = 2;

struct CodePair {
  uint32_t code, mapped;
};
constexpr CodePair kCodePairs[] = {{10, 19}, {14, 17}, {15, 18}};

}  // namespace

// draws SelectList item a1 into the ordering-table entry a0, centred on
// (a2, a3), at grey level stack +16
void taos_80023fdc(CPU* cpu) {
  charge(cpu, 20);
  const uint32_t entry = cpu->a0(), item = cpu->a1();
  const int32_t cx = int16_t(cpu->a2()), cy = int16_t(cpu->a3());
  const uint32_t grey = arg<4>(cpu);
  GuestFrame<{.size = 48, .ra_at = 44, .s_at = 24, .s_count = 5}> f(cpu);
  const uint32_t kind = lbu(item + kSelItemKind) & kItemKindBits;
  const uint32_t desc = lw(item + kSelItemSprite);
  const int32_t half_w = int32_t(lhu(desc + kDescWidth) >> 1);
  const int32_t half_h = int32_t(lhu(desc + kDescHeight) >> 1);
  if (kind == kKindSprite) {
    CALL_RA(taos_8001e500, kCallRa, desc, entry, uint32_t(cx - half_w), uint32_t(cy - half_h),
            grey);
  } else if (kind == kKindFrame) {
    // The offsets scale with the graphic, so it stays centred.
    const int32_t scale = int32_t(lw(item + kSelItemExtra));
    CALL_RA(taos_8001e578, kCallRa, desc, entry, uint32_t(cx - ((half_w * scale) >> 7)),
            uint32_t(cy - ((half_h * scale) >> 7)), grey, uint32_t(scale));
  } else if (kind == kKindLabelled) {
    // Sprite and label side by side, the pair centred, their tops level.
    const uint32_t text = lw(item + kSelItemExtra);
    CALL_RA(taos_8002b568, kCallRa, (grey & 0xFF) * 0x010101);
    CALL_RA(taos_8002b484, kCallRa, kLabelSize);
    CALL_RA(taos_8002b554, kCallRa, kGlyphSemi);
    const int32_t width = int32_t(CALL_RA(taos_8002b5f4, kCallRa, kLabelSize, text));
    const int32_t w = int32_t(lhu(desc + kDescWidth));
    const int32_t left = cx - (width + w) / 2, top = cy - half_h;
    CALL_RA(taos_8002b704, kCallRa, entry, uint32_t(left + w), uint32_t(top), text);
    CALL_RA(taos_8001e500, kCallRa, desc, entry, uint32_t(left), uint32_t(top), grey);
  }
  f.leave();
}

// maps code a0: 10 to 19, 14 to 17, 15 to 18, any other unchanged
void taos_80024618(CPU* cpu) {
  charge(cpu, 12);
  uint32_t code = cpu->a0();
  for (const CodePair& p : kCodePairs)
    if (code == p.code) return ret(cpu, p.mapped);
  ret(cpu, code);
}

// the reverse mapping: 19 to 10, 17 to 14, 18 to 15, any other unchanged
void taos_8002466c(CPU* cpu) {
  charge(cpu, 12);
  uint32_t code = cpu->a0();
  for (const CodePair& p : kCodePairs)
    if (code == p.mapped) return ret(cpu, p.code);
  ret(cpu, code);
}
