// The result screens after a won championship, run through the real run
// time: the result loader with kind 1, place 0, a prize of 12, credits 5,012
// and flags 3 loads the trophy (its two files given by the archive loaders'
// stand-ins from synthetic bytes), then runs the race prize screen, the
// championship screen and the new-car screen on the real frame-loop runner
// paced by vertical blanks, the controller library reading a scripted pad
// that leaves each screen once it has finished (the race prize at its timer's
// 170, the championship at 90, the new car at 60).
//
// Stood in: the menu music and CD calls, the menu sounds, the settings
// lookup, the archive loaders, the model relocation and the car-model
// driver. Texts, palette and font are synthetic (a font of solid glyphs).
#pragma once

#include "game/tamain/menus/new_car_record.h"
#include "game/tamain/menus/result_screen_work.h"
#include "tests/game/tamain/tamain_screen_kit.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace result_run {

constexpr uint32_t kW = 0x801d300c;
constexpr uint32_t kChampion = kChampionScreen;  // and kPrizeScreen, kNewCarScreen
constexpr uint32_t kModel = 0x8018500c, kTextures = 0x801d700c;
constexpr uint32_t kCross = 0x4000;
constexpr uint32_t kDisplayState = 0x800bfea0;
constexpr uint32_t kName = 0x80120000, kBlankTitle = 0x80120040;

// Synthetic colours: the title bar (12), the amounts and their label (7),
// the place line (8), the second line (3).
struct Rgb {
  uint8_t r, g, b;
};
constexpr Rgb kBar = {40, 80, 200}, kAmount = {250, 200, 40}, kPlace = {255, 100, 30},
              kLine = {90, 250, 120};

// The texture file: a 64 x 256 page at +0x60 and two colour blocks of
// 64 x 4 from +0x8060, each halfword naming where it lies.
inline uint16_t page_texel(uint32_t x, uint32_t y) { return uint16_t(0x1000 | ((y * 64 + x) & 0x0FFF)); }
inline uint16_t clut_texel(uint32_t i, uint32_t x, uint32_t y) {
  return uint16_t(0x2000 + 0x400 * i + y * 64 + x);
}

}  // namespace result_run

class ResultScreensEndToEnd : public MenuRunEndToEnd {
 protected:
  void SetUp() override;
  // The run from the result loader's call to the follow-on screen's start
  // (at most 1,500 frames).
  void run();
  std::vector<uint16_t> still_;
  std::function<void()> each_frame_;  // after each frame's drawing start
  NativeFn run_entry_ = nullptr;  // the result loader (set by SetUp), or its body alone

  StandIn music_{TA_SLOT(tamain_8003a244)};
  StandIn keep_{TA_SLOT(tamain_8003a2cc)};
  StandIn music_stop_{TA_SLOT(tamain_8003a2a4)};
  StandIn locate_{TA_SLOT(tamain_8006efbc)};
  StandIn cd_stop_{TA_SLOT(tamain_800701c4)};
  StandIn cd_mode_{TA_SLOT(tamain_80070170)};
  StandIn effect_{TA_SLOT(tamain_80035740)};
  StandIn key_{TA_SLOT(tamain_8007bbec), result_run::kName};
  StandIn dir_{TA_SLOT(tamain_8006ad00), [](CPU* cpu) {
                 sw(cpu->a1(), 300);
                 for (uint32_t e = 0; e < 8; ++e)
                   sw(cpu->a2() + 16 + 12 * e + 8, e == 7 ? 0x8460 : 0x400);
                 ret(cpu, cpu->a2());
               }};
  StandIn entry_{TA_SLOT(tamain_8006ae3c), [](CPU* cpu) {
                   const uint32_t dest = lw(cpu->sp() + 16);
                   if (cpu->a3() == 7) {
                     sh(dest + 14, 2);
                     for (uint32_t y = 0; y < 256; ++y)
                       for (uint32_t x = 0; x < 64; ++x)
                         sh(dest + 0x60 + 2 * (y * 64 + x), result_run::page_texel(x, y));
                     for (uint32_t i = 0; i < 2; ++i)
                       for (uint32_t k = 0; k < 256; ++k)
                         sh(dest + 0x8060 + 512 * i + 2 * k, result_run::clut_texel(i, k % 64, k / 64));
                   } else {
                     for (uint32_t k = 0; k < 0x400; k += 4) sw(dest + k, 0x4D4D0000 + k);
                   }
                   ret(cpu, dest);
                 }};
  StandIn relocate_{TA_SLOT(tamain_80071388)};
  StandIn driver_{TA_SLOT(tamain_8006cb7c)};
  int frames_ = 0, champion_at_ = 0;
  std::vector<uint32_t> prize_seen_;
};
