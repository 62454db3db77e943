// Small pictures of the menu sprite sheet: the sprite stamp at the menu
// brightness, the grade badge of an event result, and the licence and event
// pages' marks: blinking marks for the licences held and a badge for each
// result the page shows.
#include "game/tamenu/program/screens.h"
#include "runtime/guest.h"

namespace {

// The sprite table's three parts, 26 entries each: palette x, y; texture x
// (units of 4 pixels), texture y; width, height.
constexpr uint32_t kBrightness = 0x80058bc8;
constexpr uint32_t kSpritePalettes = 0x80058bcc;
constexpr uint32_t kSpriteTextures = 0x80058c34;
constexpr uint32_t kSpriteSizes = 0x80058c9c;
constexpr uint32_t kGreyScale = 1280, kGreyDivisor = 100;
constexpr uint32_t kSpriteColour = 0x01000000;  // colour-modulated sprite
constexpr uint32_t kDrawModeBase = 0x240;       // dithering, semi-transparency mode 2
constexpr uint32_t kPageOtherSheet = 13, kPageSheet = 31;
constexpr uint32_t kFirstOtherSheet = 24, kLastOtherSheet = 26;

// The grade badge: sprites of grades 1 to 3, the number's format, font and colour.
constexpr uint32_t kGradeSprite1 = 19;
constexpr uint32_t kGradeFormat = 0x80054d40;
constexpr uint32_t kGradeFont = 1, kGradeColour = 0x185880;
constexpr int32_t kGradeTextX = 6, kGradeTextY = 5;

// The marks: the blink counter, the licence bytes of classes 1 to 3, the
// event results, the licence mark's sprite.
constexpr uint32_t kBlinkCounter = 0x80058ba0;
constexpr int32_t kBlinkPeriod = 60, kBlinkShown = 30;
constexpr uint32_t kLicenceHeld[4] = {0, 0x8009e44b, 0x8009e453, 0x8009e45b};
constexpr uint32_t kEventResults = 0x8009f95c;
constexpr uint32_t kLicenceMark = 23;
constexpr uint32_t kSetupCell = 0x800a7bd0;

struct Mark {
  int16_t page, licence, x, y;
};
constexpr Mark kMarks[] = {
    {18, 1, 183, 142}, {18, 1, 317, 142}, {18, 1, 452, 142}, {18, 1, 587, 142}, {18, 2, 240, 300},
    {18, 2, 370, 300}, {18, 2, 505, 300}, {19, 2, 218, 138}, {19, 3, 374, 138}, {19, 3, 530, 138},
    {19, 2, 220, 293}, {19, 3, 376, 293}, {19, 3, 532, 293}, {13, 1, 402, 111}, {13, 2, 563, 111},
    {13, 2, 402, 281}, {13, 3, 563, 281},
};

struct Badge {
  int16_t page, result, x, y;
};
constexpr Badge kBadges[] = {
    {18, 7, 127, 104}, {18, 8, 260, 104}, {18, 9, 395, 104},  {18, 6, 529, 104},  {18, 16, 193, 262},
    {18, 17, 328, 262}, {18, 18, 461, 262}, {19, 15, 162, 96}, {19, 19, 319, 96}, {19, 20, 473, 96},
    {19, 4, 162, 252}, {19, 5, 318, 252},  {19, 21, 474, 252}, {13, 0, 350, 63},   {13, 1, 508, 63},
    {13, 2, 349, 237}, {13, 3, 508, 237},
};

uint32_t s16(uint32_t v) { return uint32_t(int32_t(int16_t(v))); }

}  // namespace

// clears the 4 bytes the graphics set-up starts with
void tamenu_8002247c(CPU* cpu) {
  charge(cpu, 5);
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  CALL_RA(tamenu_80045448, kCallRa, kSetupCell, 0u, 4u);
  f.leave();
}

// the grade a3 at (a1, a2) into the entry a0: grades 1 to 3 as their
// sprites, a higher one as its number, none for 0 or less
void tamenu_800224a8(CPU* cpu) {
  charge(cpu, 8);
  const int32_t grade = int32_t(cpu->a3());
  if (grade <= 0) return;
  GuestFrame<{.size = 64, .ra_at = 56, .s_at = 44, .s_count = 3}> f(cpu);
  cpu->s(0) = cpu->a0();
  cpu->s(1) = s16(cpu->a1());
  cpu->s(2) = s16(cpu->a2());
  if (grade <= 3) {
    CALL_RA(tamenu_800241a4, kCallRa, cpu->s(0), cpu->s(1), cpu->s(2), kGradeSprite1 + uint32_t(grade - 1));
  } else {
    const uint32_t text = f.sp() + 16;
    CALL_RA(tamenu_80045738, kCallRa, text, kGradeFormat, uint32_t(grade));
    CALL_RA(tamenu_8001ac3c, kCallRa, kGradeFont);
    CALL_RA(tamenu_8001ad54, kCallRa, kGradeColour);
    CALL_RA(tamenu_8001b280, kCallRa, cpu->s(0), cpu->s(1) + kGradeTextX, cpu->s(2) + kGradeTextY, text);
  }
  f.leave();
}

// the marks of the licence and event pages into the entry a0: the licences
// held, blinking, and the grade of each result the page shows
void tamenu_800225c8(CPU* cpu) {
  charge(cpu, 12);
  GuestFrame<{.size = 32, .ra_at = 24, .s_at = 16, .s_count = 2}> f(cpu);
  cpu->s(0) = cpu->a0();
  int32_t counter = int16_t(lhu(kBlinkCounter));
  if (counter >= kBlinkPeriod) counter = 0;
  sh(kBlinkCounter, uint32_t(counter + 1));
  const bool shown = int16_t(lhu(kBlinkCounter)) < kBlinkShown;
  cpu->s(1) = s16(lhu(kPageId));
  const int32_t page = int32_t(cpu->s(1));
  if (shown) {
    for (const Mark& m : kMarks) {
      if (m.page != page || lbu(kLicenceHeld[m.licence]) == 0) continue;
      CALL_RA(tamenu_800241a4, kCallRa, cpu->s(0), uint32_t(m.x), uint32_t(m.y), kLicenceMark);
      loop_edge(cpu, 8, 0x800225c8);
    }
  }
  for (const Badge& b : kBadges) {
    if (b.page != page) continue;
    CALL_RA(tamenu_800224a8, kCallRa, cpu->s(0), uint32_t(b.x), uint32_t(b.y),
            lbu(kEventResults + uint32_t(b.result)));
    loop_edge(cpu, 8, 0x800225c8);
  }
  f.leave();
}

// stamps sprite a3 of the menu sheet at (a1, a2) into the entry a0 at the
// menu brightness, with the draw mode of its texture page after it
void tamenu_800241a4(CPU* cpu) {
  charge(cpu, 40);
  GuestFrame<{.size = 32, .ra_at = 24, .s_at = 20, .s_count = 1}> f(cpu);
  cpu->s(0) = cpu->a0();
  const uint32_t k = cpu->a3();
  const uint32_t position = cpu->a2() << 16 | (cpu->a1() & 0xFFFF);
  const uint32_t grey = quot_s(lw(kBrightness) * kGreyScale, kGreyDivisor) & 0xFF;
  const uint32_t px = lh(kSpritePalettes + 4 * k), py = lh(kSpritePalettes + 4 * k + 2);
  const uint32_t tx = lhu(kSpriteTextures + 4 * k), ty = lbu(kSpriteTextures + 4 * k + 2);
  const uint32_t w = lhu(kSpriteSizes + 4 * k), h = lhu(kSpriteSizes + 4 * k + 2);
  const uint32_t palette = (py << 6 | sra(px, 4)) << 16;
  const uint32_t texture = palette | ((ty << 8) + 4 * (tx & 63));
  const uint32_t size = h << 16 | w;
  CALL_RA(tamenu_80034798, kCallRa, cpu->s(0), position, texture, size, kSpriteColour + grey * 0x010101);
  const bool other = k >= kFirstOtherSheet && k <= kLastOtherSheet;
  CALL_RA(tamenu_800327b0, kCallRa, cpu->s(0), kDrawModeBase | (other ? kPageOtherSheet : kPageSheet));
  f.leave();
}
