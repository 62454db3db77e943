#include "tests/game/tamain/menus/result_run_kit.h"

#include "game/common/sdk/sys/display_state.h"
#include "game/common/sdk/pad/pad_input.h"
#include "game/tamain/menus/new_car_record.h"
#include "game/tamain/menus/result_screen_work.h"
#include "result_run_kit.routines.h"
#include "runtime/renderer.h"
#include "tests/game/common/format_tables.h"
#include "tests/game/common/sdk/gpu/gpu_kit.h"
#include "tests/game/tamain/menus/menu_font_kit.h"

#include <utility>

using namespace result_run;
namespace ts = tamain_screen;
using tamain_screen::press;
using tamain_screen::standing;
using tamain_screen::top_screen;
namespace mf = menu_font;

void ResultScreensEndToEnd::SetUp() {
  MenuRunEndToEnd::SetUp();
  run_entry_ = tamain_80034f24;
  ts::descriptor(kPrizeScreen, 0x80034438, 0x800347d4, 0x80034a44, ts::kEmptyAt);
  // The titles: a bar and its underline, no picture.
  ts::descriptor(kChampion, 0x80034b60, 0x80034c98, 0x80034ed0, ts::kEmptyAt, kBlankTitle);
  ts::descriptor(kNewCarScreen, 0x8003cc1c, 0x8003cd18, 0x8003ceac, ts::kEmptyAt, kBlankTitle);
  const uint8_t rgb[3] = {200, 200, 200};
  // All sixteen entries start as the same grey, so a line drawn in a palette other than the four
  // set below stands out in the picture.
  for (uint32_t i = 0; i < 16; ++i) put_bytes(ts::kPalette + 3 * i, rgb, 3);
  auto colour = [](uint32_t index, Rgb c) { put_bytes(ts::kPalette + 3 * index, &c, 3); };
  colour(12, kBar);
  colour(7, kAmount);
  colour(8, kPlace);
  colour(3, kLine);
  sb(kPrizeScreen + kScreenPlace, 2);
  sb(kPrizeScreen + kScreenColour, 12);
  // Every colour phase the same, so that still frames stay still.
  for (uint32_t k = 0; k < 4; ++k) sb(0x80091a4c + k, 7);
  for (uint32_t k = 0; k < 12; ++k) sb(0x80091b6c + k, 8);
  // All seven place texts point at "FIRST", so the still frame reads the same whatever place is
  // passed.
  for (uint32_t k = 0; k < 7; ++k) sw(0x80091a30 + 4 * k, 0x800bd000);
  sw(ts::kBlinkPattern, 0);
  ts::plant_menu_display();
  ts::plant_frame_texts();
  const std::pair<uint32_t, const char*> texts[] = {{0x8008cb60, "result\n"},
                                                    {0x8008ce54, "new car\n"},
                                                    {0x800bcd19, " "},
                                                    {0x800bcd69, " "},
                                                    {0x800bcd40, "POLE"},
                                                    {0x800bd000, "FIRST"},
                                                    {0x800bcd31, "WELL DONE"},
                                                    {0x800bcd66, "CR"},
                                                    {0x800bcc3c, "PRESS"},
                                                    {0x800bcbbc, "CHAMPION"},
                                                    {0x800bcbca, "OF ALL"},
                                                    {0x800bccde, "NEW CAR"},
                                                    {0x800bccfa, "ADDED"}};
  for (const auto& t : texts) put_str(t.first, t.second);
  put_str(kName, "TROPHY.ARC");
  put_str(kBlankTitle, " ");
  plant_format_tables();
  mf::plant();

  start_run();
}

void ResultScreensEndToEnd::run() {
  int tick = 0, phase = 0, still_frame = 0, last_drawn = 0;
  uint32_t still_buffer = 2;
  // One tap lasts six frames: Cross goes down at tick 0, is let go at tick 3, and the tick is back
  // at 0 after the sixth call. Until then the screen checks below are skipped, so one tap can't
  // run into the next.
  auto tap = [&]() {
    if (tick == 0) press(kCross);
    if (tick == 3) press(0);
    tick = (tick + 1) % 6;
  };
  StandIn draw_start(TA_SLOT(tamain_800702d8), [&](CPU* cpu) {
    ++frames_;
    const uint32_t buffer = cpu->a0();
    // The real routine runs first, so each_frame_ and the samples below see the state it leaves.
    tamain_800702d8(cpu);
    if (each_frame_) each_frame_();
    last_drawn = frames_;
    if (standing(kPrizeScreen) && int16_t(lhu(kW + 0x46)) == 120)
      still_buffer = buffer, still_frame = frames_;
    if (top_screen() == kPrizeScreen && int16_t(lhu(kW + 0x46)) == 130)
      prize_seen_.push_back(lw(kW + 0x04));
    if (tick != 0) {
      tap();
    } else if (phase == 0 && standing(kPrizeScreen) && int16_t(lhu(kW + 0x46)) == 170) {
      tap(), phase = 1;
    } else if (phase == 1 && standing(kChampion) && int16_t(lhu(kW + 0x28)) == 90) {
      champion_at_ = frames_;
      tap(), phase = 2;
    } else if (phase == 2 && standing(kNewCarScreen) && int8_t(lbu(lw(0x800b533c))) >= 60) {
      tap(), phase = 3;
    }
    // A run that gets stuck is ended here, and the tests find out by checking that frames_ stayed
    // below 1500.
    if (frames_ >= 1500) sb(ts::kMW + kMenuEndRun, 1);
  });
  StandIn sync(TA_SLOT(tamain_80086b5c), [&](CPU* cpu) {
    tamain_80086b5c(cpu);
    // The copy is taken once, after the real sync call returns and before the next frame's drawing
    // start moves last_drawn on. The buffer's display area gives the VRAM row it starts at.
    if (still_frame != 0 && still_.empty() && last_drawn == still_frame) {
      const uint32_t y0 =
          uint32_t(lh(kDisplayState + kDisplayAreas + kDisplayAreaSize * still_buffer + 2));
      still_.assign(320 * 240, 0);
      const uint16_t* vram = g_renderer->vram();
      for (uint32_t y = 0; y < 240; ++y)
        for (uint32_t x = 0; x < 320; ++x) still_[y * 320 + x] = vram[(y0 + y) * kVramW + x];
    }
  });
  guest_call(run_entry_, {1, 0, 12, 5012, 3});
}
