// The showroom's drawing: per slot the car list as a slide list of car
// pictures, the car's sprite, the turning 3D car (or a placeholder while
// its files are away), badges, value line, stat bars, the colour hint and
// the two choices, and on the two-player screen each player's maker menu.
#include "game/taos/arcade_choices.h"
#include "game/common/menus/gen_menu.h"
#include "game/taos/showroom.h"
#include "game/hooks/showroom.h"
#include "runtime/guest.h"
#include "runtime/hooks.h"

namespace {

constexpr uint32_t kSpriteWidth = 8;  // 16 bits, in sprite and frame descriptors

constexpr uint32_t kPlaceholder = 0x8004dbd0;
constexpr uint32_t kBadgeA = 0x8004df68, kBadgeB = 0x8004df78, kBadgeC = 0x8004df88;
constexpr uint32_t kBadgeTable = 0x8004c198;
constexpr uint32_t kValueLabels = 0x8004df98;
constexpr uint32_t kFrameLeft = 0x8004de28, kFrameRight = 0x8004ded8;

// Texts of the mode text blocks.
constexpr uint32_t kColourHint = 0x80078bcb, kClassLabel = 0x80078b54, kValueSuffix = 0x80077b9e;
constexpr uint32_t kStatLabels[3] = {0x80078b5b, 0x80078b69, 0x80078b76};
constexpr uint32_t kCaptionTop = 0x80078cd6, kCaptionBottom = 0x80078ce6;

constexpr uint32_t kGrowFull = 27, kGrowStart = 12, kGrowStep = 17;
constexpr uint32_t kBarWidth = 40, kBarHeight = 6;
constexpr uint32_t kViewNear = 29, kViewFar = 31800;  // the car view's fixed pair
constexpr uint32_t kBackdropEntry = 0x1000;            // 1,024 entries on
constexpr uint32_t kSemiTransparent = 0x02000000, kHalfBlend = 0x200;

uint32_t grey(uint32_t g) { return (g & 0xFF) * 0x010101; }

uint32_t corner(int32_t x, int32_t y) { return (uint32_t(x) & 0xFFFF) | uint32_t(y) << 16; }

int32_t width_of(uint32_t descriptor) { return int16_t(lhu(descriptor + kSpriteWidth)); }

// A filled rectangle between two corners, both included, into entry e; the
// corner pair goes in the caller's frame at at.
void rect(CPU* cpu, uint32_t at, uint32_t e, int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint32_t colour) {
  sw(at, corner(x0, y0));
  sw(at + 4, corner(x1, y1));
  CALL_RA(taos_8002a074, kCallRa, e, at, colour);
}

void text_style(CPU* cpu, uint32_t size, uint32_t colour) {
  CALL_RA(taos_8002b568, kCallRa, colour);
  CALL_RA(taos_8002b484, kCallRa, size);
  CALL_RA(taos_8002b554, kCallRa, 0);
}

// The turntable one step on, back to 0 past a turn.
void turn(uint32_t slot) {
  uint32_t a = lhu(kShowAngle + 2 * slot) + kAngleStep;
  sh(kShowAngle + 2 * slot, a > kAngleTurn - 1 ? 0 : a);
}

void slide_list(CPU* cpu, uint32_t layout, uint32_t e, uint32_t list, int32_t x, int32_t y, uint32_t b,
                uint32_t arrows) {
  CALL_RA(taos_8002417c, kCallRa, layout, e, list, uint32_t(x), uint32_t(y), b, arrows);
}

void choice(CPU* cpu, uint32_t e, uint32_t record, int32_t x, int32_t y, uint32_t b, uint32_t scheme,
            uint32_t from, uint32_t low_title) {
  CALL_RA(taos_8001f320, kCallRa, e, record, uint32_t(x), uint32_t(y), b, scheme, from, low_title);
}

// The slide list's leaving item (when there is one) and then its current
// item, each with its x and brightness.
template <typename F>
void each_item(uint32_t layout, F&& draw) {
  int32_t leaving = int8_t(lbu(layout + kSlideLeaving));
  if (leaving >= 0) draw(uint32_t(leaving), int32_t(int16_t(lhu(layout + kSlideOldX))), lbu(layout + kSlideOldLevel));
  draw(lbu(layout + kSlideCurrent), int32_t(int16_t(lhu(layout + kSlideCurX))), lbu(layout + kSlideCurLevel));
}

void car_view(CPU* cpu, uint32_t e, int32_t x, int32_t y, uint32_t slot, uint32_t value, uint32_t flags) {
  CALL_RA(taos_8001813c, kCallRa, e, uint32_t(x), uint32_t(y), slot, uint32_t(int32_t(int8_t(lbu(kShowColour + slot)))),
          uint32_t(int32_t(int16_t(lhu(kShowAngle + 2 * slot)))), value, flags);
}

struct InfoPlaces {
  uint32_t badges;
  int32_t badge_dx, badge_y, value_dx, value_y;
  uint32_t small;
  int32_t class_dx, class_y, bars_dx, bars_y;
};

void car_info(CPU* cpu, uint32_t e, uint32_t layout, uint32_t tiles, uint32_t slot, const InfoPlaces& p) {
  CALL_RA(taos_800194b8, kCallRa, e, layout, tiles, slot, p.badges, uint32_t(p.badge_dx), uint32_t(p.badge_y),
          uint32_t(p.value_dx), uint32_t(p.value_y), p.small, uint32_t(p.class_dx), uint32_t(p.class_y),
          uint32_t(p.bars_dx), uint32_t(p.bars_y));
}

constexpr uint32_t kBadgeOnly78 = 0x80019248, kBadgeOnly88 = 0x80019260, kBadgePair = 0x80019278,
                   kBadgeOnly68 = 0x800192ac, kBadgeNone = 0x800192d0;

}  // namespace

// the car view of slot a3 at (a1, a2) into entry a0: the 3D car once its
// model and textures are in, the placeholder while its files are away;
// stack: colour, angle, view value, view flags
void taos_8001813c_orig(CPU* cpu) {
  charge(cpu, 20);
  uint32_t colour = arg<4>(cpu), angle = arg<5>(cpu), value = arg<6>(cpu), flags = arg<7>(cpu);
  GuestFrame<{.size = 48, .ra_at = 44}> f(cpu);
  uint32_t e = cpu->a0(), slot = cpu->a3();
  int32_t x = int32_t(cpu->a1());
  if (lbu(kShowReady + slot) == 0) {
    int32_t left = x - int16_t(lhu(kPlaceholder + kSpriteWidth)) / 2;
    CALL_RA(taos_8001e578, kCallRa, kPlaceholder, e, uint32_t(left), cpu->a2(), 128, 128);
  } else if (lbu(kShowState + slot) == kShownState) {
    bool second = slot == 1;
    uint32_t palette = ((second ? kPalette1 : kPalette0) + 256 * colour) & 0xFFFF;
    CALL_RA(taos_8001c34c, kCallRa, e, cpu->a1(), cpu->a2(), angle, second ? kModelFile1 : kModelFile0,
            second ? kTexturePage1 : kTexturePage0, palette, kViewNear, kViewFar, value, flags);
  }
  f.leave();
}

// the car view's entry: the HD front end's showroom hook around it unless a
// preservation mode runs the game's own
void taos_8001813c(CPU* cpu) {
  hook_stub(cpu, hook_showroom_draw, taos_8001813c_orig, HookGate::kOffInBothModes);
}

// one 40-pixel stat bar at (a1, a2) into a0 at brightness a3: value (stack)
// held to the grow limit, blue for low values and red for high ones, over
// a grey background with four separators
void taos_80018e4c(CPU* cpu) {
  charge(cpu, 30);
  int32_t v = int32_t(arg<4>(cpu)), limit = int32_t(arg<5>(cpu));
  GuestFrame<{.size = 48, .ra_at = 40, .s_at = 24, .s_count = 4}> f(cpu);
  uint32_t e = cpu->s(0) = cpu->a0();
  int32_t x = int32_t(cpu->a1()), y = int32_t(cpu->a2());
  int32_t l = int32_t(cpu->a3());
  if (v > limit) v = limit;
  uint32_t d = grey(uint32_t(l * int32_t(kBarWidth) / 255));
  uint32_t at = f.sp() + 16;
  for (int32_t k = 1; k <= 4; ++k) {
    rect(cpu, at, e, x + 8 * k, y, x + 8 * k, y + int32_t(kBarHeight), d);
    loop_edge(cpu, 12, 0x80018e4c);
  }
  if (v > 0) {
    uint32_t red = uint32_t(l * v / 255), blue = uint32_t(l * (255 - v) / 255);
    rect(cpu, at, e, x, y, x + v * int32_t(kBarWidth) / 255 - 1, y + int32_t(kBarHeight),
         (red & 0xFF) | (blue & 0xFF) << 16);
  }
  rect(cpu, at, e, x, y, x + int32_t(kBarWidth) - 1, y + int32_t(kBarHeight), d);
  f.leave();
}

// car (stack +20) of the tile states a1: its three labelled stat bars at
// (a2, a3) at brightness (stack), opening over the frames after a new car
void taos_80019084(CPU* cpu) {
  charge(cpu, 30);
  uint32_t l = arg<4>(cpu), car = arg<5>(cpu);
  GuestFrame<{.size = 56, .ra_at = 48, .s_at = 32, .s_count = 4}> f(cpu);
  uint32_t e = cpu->a0(), tile = cpu->a1() + 4 * car;
  int32_t x = int32_t(cpu->a2()), y = int32_t(cpu->a3());
  uint32_t grow = lbu(tile + kTileGrow);
  if (grow < kGrowFull) sb(tile + kTileGrow, ++grow);
  uint32_t limit = grow <= kGrowStart ? 0 : kGrowStep * (grow - kGrowStart);
  for (uint32_t k = 0; k < 3; ++k) {
    CALL_RA(taos_80018e4c, kCallRa, e, uint32_t(x + 75), uint32_t(y + 9 * int32_t(k)), l,
            lbu(tile + kTileStats + k), limit);
    loop_edge(cpu, 14, 0x80019084);
  }
  text_style(cpu, 1, grey(l / 4));
  for (uint32_t k = 0; k < 3; ++k)
    CALL_RA(taos_8001f178, kCallRa, e, uint32_t(x - 2), uint32_t(y - 1 + 9 * int32_t(k)), kStatLabels[k], 0);
  f.leave();
}

// badge set a0 (0..4) into entry a1 with its right edge at a2, at a3 in the
// grey of stack +16: none, one or two badges
void taos_800191f8(CPU* cpu) {
  charge(cpu, 12);
  uint32_t g = arg<4>(cpu);
  GuestFrame<{.size = 32, .ra_at = 24}> f(cpu);
  uint32_t n = cpu->a0(), e = cpu->a1(), y = cpu->a3();
  int32_t r = int32_t(cpu->a2());
  auto badge = [&](uint32_t d, int32_t x) { CALL_RA(taos_8001e500, kCallRa, d, e, uint32_t(x), y, g); };
  if (n <= 4) {
    uint32_t body = lw(kBadgeTable + 4 * n);
    switch (body) {
      case kBadgeOnly78: badge(kBadgeB, r - width_of(kBadgeB)); break;
      case kBadgeOnly88: badge(kBadgeC, r - width_of(kBadgeC)); break;
      case kBadgeOnly68: badge(kBadgeA, r - width_of(kBadgeA)); break;
      case kBadgePair:
        badge(kBadgeB, r - width_of(kBadgeB) - width_of(kBadgeA));
        badge(kBadgeA, r - width_of(kBadgeA));
        break;
      case kBadgeNone: break;
      default: f.leave(); rt_jump(cpu, body); return;
    }
  }
  f.leave();
}

// the value line of car a2 of maker a1 into a0 at (a3, stack +16): the
// value with its suffix and label sprite, then the class label and letter at
// (+20, +24); grey +28, small fonts +32
void taos_800192f0(CPU* cpu) {
  charge(cpu, 40);
  int32_t vy = int32_t(arg<4>(cpu)), cx = int32_t(arg<5>(cpu)), cy = int32_t(arg<6>(cpu));
  uint32_t g = arg<7>(cpu), small = lw(cpu->sp() + 32);
  GuestFrame<{.size = 88, .ra_at = 80, .s_at = 64, .s_count = 4}> f(cpu);
  uint32_t e = cpu->a0(), info = car_info(cpu->a1(), cpu->a2());
  int32_t x = int32_t(cpu->a3());
  uint32_t text = f.sp() + 24, letter = f.sp() + 56;
  uint32_t label_size = small != 0 ? 1 : 2, letter_size = small != 0 ? 2 : 3;
  text_style(cpu, 2, grey(g));
  CALL_RA(taos_8001e1c8, kCallRa, text, uint32_t(int32_t(int16_t(lhu(info + kInfoValue)))), kValueSuffix);
  CALL_RA(taos_8001e114, kCallRa, e, uint32_t(x), uint32_t(vy), text, 10, 2);
  uint32_t label = kValueLabels + 16 * ((lbu(info + kInfoBadges) >> 4) & 3);
  CALL_RA(taos_8001e500, kCallRa, label, e, uint32_t(x - width_of(label)), uint32_t(vy), g);
  CALL_RA(taos_8002b568, kCallRa, grey(g / 2));
  CALL_RA(taos_8002b484, kCallRa, label_size);
  CALL_RA(taos_8001f178, kCallRa, e, uint32_t(cx), uint32_t(cy), kClassLabel, 0);
  int32_t w = int32_t(CALL_RA(taos_8001f1c0, kCallRa, label_size, kClassLabel, 0));
  CALL_RA(taos_8002b484, kCallRa, letter_size);
  CALL_RA(taos_8002b568, kCallRa, grey(g));
  sb(letter, 'A' + (lbu(info + kInfoBadges) >> 6));
  sb(letter + 1, 0);
  CALL_RA(taos_8002b704, kCallRa, e, uint32_t(cx + w + 2), uint32_t(cy - 7), letter);
  f.leave();
}

// badges, value line and stat bars of the slide list a1's cars (the leaving
// one first) for slot a3 with tile states a2; the places on the stack
void taos_800194b8(CPU* cpu) {
  charge(cpu, 30);
  InfoPlaces p;
  p.badges = arg<4>(cpu);
  p.badge_dx = int32_t(arg<5>(cpu)), p.badge_y = int32_t(arg<6>(cpu));
  p.value_dx = int32_t(arg<7>(cpu));
  uint32_t sp = cpu->sp();
  p.value_y = int32_t(lw(sp + 32)), p.small = lw(sp + 36);
  p.class_dx = int32_t(lw(sp + 40)), p.class_y = int32_t(lw(sp + 44));
  p.bars_dx = int32_t(lw(sp + 48)), p.bars_y = int32_t(lw(sp + 52));
  GuestFrame<{.size = 64, .ra_at = 56, .s_at = 40, .s_count = 4}> f(cpu);
  uint32_t e = cpu->a0(), layout = cpu->a1(), tiles = cpu->a2(), slot = cpu->a3();
  uint32_t maker = lbu(kChoiceMaker + slot);
  auto one = [&](uint32_t car, int32_t x, uint32_t l) {
    if (p.badges != 0)
      CALL_RA(taos_800191f8, kCallRa, lbu(car_info(maker, car) + kInfoBadges) & 15, e, uint32_t(x + p.badge_dx),
              uint32_t(p.badge_y), l / 2);
    if (int8_t(lbu(kShowPhase + slot)) == kPhaseCar) {
      CALL_RA(taos_800192f0, kCallRa, e, maker, car, uint32_t(x + p.value_dx), uint32_t(p.value_y),
              uint32_t(x + p.class_dx), uint32_t(p.class_y), l / 2, p.small);
      CALL_RA(taos_80019084, kCallRa, e, tiles, uint32_t(x + p.bars_dx), uint32_t(p.bars_y), l, car);
    }
  };
  each_item(layout, one);
  f.leave();
}

// the car screen's drawing (a0 entry, a1 and a2 the slide offsets, stack
// +16 the brightness)
void taos_8001a6a0(CPU* cpu) {
  charge(cpu, 40);
  uint32_t b = arg<4>(cpu);
  GuestFrame<{.size = 96, .ra_at = 88, .s_at = 72, .s_count = 4}> f(cpu);
  uint32_t layout = f.sp() + 56;
  uint32_t e = cpu->a0();
  int32_t x = int32_t(cpu->a1()), y = int32_t(cpu->a2()), cx = x + 160;
  int32_t phase = int8_t(lbu(kShowPhase));
  if (phase == kPhaseCar) {
    slide_list(cpu, layout, e, kCarList, cx, y + 94, b, 1);
  } else if (phase == kPhaseStyle) {
    slide_list(cpu, layout, e, kCarList, cx, y + 94, b, 0);
    choice(cpu, e, kStyleChoice, cx, y + 200, b, 1, 0, 0);
  } else {
    slide_list(cpu, layout, e, kCarList, cx, y + 94, b, 0);
    choice(cpu, e, kGearboxChoice, cx, y + 200, b, 0, 0, 0);
  }
  car_info(cpu, e, layout, kTilesSlot0, 0, {1, 128, y + 118, -32, y + 208, 0, -144, y + 208, 27, y + 198});
  uint32_t maker = lbu(kChoiceMaker);
  auto sprite = [&](uint32_t car, int32_t ix, uint32_t l) {
    uint32_t d = kCarSprites + 16 * uint32_t(int32_t(int8_t(lbu(car_info(maker, car) + kInfoSprite))));
    CALL_RA(taos_8001e500, kCallRa, d, e, uint32_t(ix - width_of(d) / 2), uint32_t(y + 46), l / 2);
  };
  each_item(layout, sprite);
  int32_t cur_x = int16_t(lhu(layout + kSlideCurX));
  if (phase == kPhaseCar) {
    uint32_t c = CALL_RA(taos_80013cbc, kCallRa, 0, b);
    if (int8_t(lbu(kShowColourCount)) > 1) {
      if (lbu(kBlink) != 0) {
        CALL_RA(taos_8001ed70, kCallRa, e, uint32_t(cur_x - 136), uint32_t(y + 180), c);
        CALL_RA(taos_8001edb8, kCallRa, e, uint32_t(cur_x - 136), uint32_t(y + 204), c);
      }
      text_style(cpu, 1, grey(b / 4));
      CALL_RA(taos_8001f178, kCallRa, e, uint32_t(cur_x - 144), uint32_t(y + 188), kColourHint, 0);
    }
  }
  car_view(cpu, e, cur_x, y + 148, 0, 570, 3);
  turn(0);
  f.leave();
}

// one player's maker menu G = a0 into a1 at (a2, a3), stack +16 passed on,
// +20 brightness; item 1's two-part frame while the extras are on
void taos_8001bb90(CPU* cpu) {
  charge(cpu, 30);
  uint32_t pass = arg<4>(cpu), b = arg<5>(cpu);
  GuestFrame<{.size = 200, .ra_at = 196, .s_at = 180, .s_count = 4}> f(cpu);
  uint32_t rows = f.sp() + 32;
  uint32_t menu = cpu->a0(), e = cpu->a1();
  CALL_RA(taos_80022bcc, kCallRa, e, menu, cpu->a2(), cpu->a3(), pass, b, 1, rows);
  if (lbu(kTaosEntryMode) == 0) {
    for (uint32_t j = 0; j < kRowsMax && lbu(rows + kRowsIndex + j) != kRowsEnd; ++j) {
      if (lbu(rows + kRowsIndex + j) != 1) continue;
      int32_t k = int32_t(lbu(lw(menu + 4) + 9));
      int32_t a = width_of(kFrameLeft) * k / 128, bw = width_of(kFrameRight) * k / 128;
      uint32_t g = lbu(rows + kRowsGrey + j);
      if (int8_t(lbu(menu + kGenCursor)) == 1) g = CALL_RA(taos_80013f2c, kCallRa, 0, g);
      int32_t rx = int16_t(lhu(rows + kRowsX + 2 * j)), ry = int16_t(lhu(rows + kRowsY + 2 * j));
      CALL_RA(taos_8001e578, kCallRa, kFrameLeft, e + 4, uint32_t(rx - (a + bw) / 2), uint32_t(ry), g, uint32_t(k));
      CALL_RA(taos_8001e578, kCallRa, kFrameRight, e + 4, uint32_t(rx - (bw - a) / 2), uint32_t(ry), g,
              uint32_t(k));
      loop_edge(cpu, 30, 0x8001bb90);
    }
  }
  f.leave();
}

// the two-player car screen's drawing: captions, both players' halves and
// the backdrop at half brightness
void taos_8001bd2c(CPU* cpu) {
  charge(cpu, 60);
  uint32_t b = arg<4>(cpu);
  GuestFrame<{.size = 96, .ra_at = 88, .s_at = 72, .s_count = 4}> f(cpu);
  uint32_t layout = f.sp() + 56;
  uint32_t e = cpu->a0(), pass = cpu->a3();
  int32_t x = int32_t(cpu->a1()), y = int32_t(cpu->a2());
  text_style(cpu, 2, grey(b / 4));
  CALL_RA(taos_8001f178, kCallRa, e, uint32_t(x + 16), uint32_t(y + 16), kCaptionTop, 0);
  int32_t w = int32_t(CALL_RA(taos_8001f1c0, kCallRa, 2, kCaptionBottom, 0));
  CALL_RA(taos_8001f178, kCallRa, e, uint32_t(x + 303 - w), uint32_t(y + 208), kCaptionBottom, 0);

  struct Half {
    uint32_t makers, cars, style, gearbox, tiles;
    int32_t menu_x, menu_y, list_x, list_y, choice_x, choice_y;
    uint32_t from;
    InfoPlaces info;
    int32_t view_dx, view_y;
  };
  const Half halves[2] = {
      {kMakers1, kCarList1, kStyleChoice, kGearboxChoice, kTilesSlot0, x + 198, y + 34, x + 96, y + 52, x + 204,
       y + 86, 1, {0, 0, 0, 150, y + 86, 1, 54, y + 93, -76, y + 76}, 134, y + 48},
      {kMakers2, kCarList2, kStyleChoice2, kGearboxChoice2, kTilesSlot1, x + 122, y + 152, x + 224, y + 188,
       x + 116, y + 143, 0, {0, 0, 0, -102, y + 143, 1, -198, y + 150, -39, y + 144}, -134, y + 186},
  };
  for (uint32_t s = 0; s < 2; ++s) {
    const Half& h = halves[s];
    int32_t phase = int8_t(lbu(kShowPhase + s));
    if (phase == kPhaseMaker) {
      CALL_RA(taos_8001bb90, kCallRa, h.makers, e, uint32_t(h.menu_x), uint32_t(h.menu_y), pass, b);
      continue;
    }
    if (phase == kPhaseCar) {
      slide_list(cpu, layout, e, h.cars, h.list_x, h.list_y, b, 1);
    } else if (phase == kPhaseStyle) {
      slide_list(cpu, layout, e, h.cars, h.list_x, h.list_y, b, 0);
      choice(cpu, e, h.style, h.choice_x, h.choice_y, b, 1, h.from, s);
    } else if (phase == kPhaseGearbox) {
      choice(cpu, e, h.gearbox, h.choice_x, h.choice_y, b, 0, h.from, s);
      slide_list(cpu, layout, e, h.cars, h.list_x, h.list_y, b, 0);
    } else {
      slide_list(cpu, layout, e, h.cars, h.list_x, h.list_y, b, 0);
    }
    car_info(cpu, e, layout, h.tiles, s, h.info);
    car_view(cpu, e, int16_t(lhu(layout + kSlideCurX)) + h.view_dx, h.view_y, s, 470, 6);
    turn(s);
    loop_edge(cpu, 40, 0x8001bd2c);
  }
  uint32_t at = f.sp() + 16;
  rect(cpu, at, e + kBackdropEntry, x, y, x + 319, y + 239, kSemiTransparent);
  CALL_RA(taos_8002a030, kCallRa, e + kBackdropEntry, kHalfBlend);
  f.leave();
}

// opens the two-way choice a0 again: its slide-in counter back to 12, the
// side kept
void taos_8001f24c(CPU* cpu) {
  charge(cpu, 3);
  sb(cpu->a0() + kChoiceCounter, kChoiceSlideFrames);
}
