// The time trial's pre-race menu on the whole game's disc (tests/game/
// game_disc_race.h): the event menu's screen descriptor naming tamain's
// own routines, its three items and their action codes (the event menu's
// table of actions by code is the arcade race end's). All synthetic.
#include "game/common/menus/gen_menu.h"
#include "game/common/menus/menu_work.h"
#include "game/tamain/menus/event_menu_work.h"
#include "tests/game/game_disc_race.h"
#include "tests/game/tamain/tamain_screen_kit.h"
#include "tests/kit/guest_kit.h"

namespace arcade_disc {

namespace {

namespace ts = tamain_screen;

// Below the image's code, past the licence screens' texts.
constexpr uint32_t kTitle = 0x8000ec00, kItems = 0x8000ec20, kItemTexts = 0x8000ec40;
// The event menu's routines: input, draw, and menu B's init.
constexpr uint32_t kMenuInput = 0x80036318, kMenuDraw = 0x800365b4, kMenuBInit = 0x80037a00;
// The items' codes in the event menu's table of actions (planted with the
// arcade race end's screens): 1 start, 4 the option, 0 back.
constexpr uint8_t kCodes[kTimeTrialItemCount] = {1, 4, 0};
constexpr uint32_t kLabelKind = 12;
// The menu palette's colours the screen draws in (three bytes each): the
// items', the header's and the on/off value's, the title bar's.
constexpr uint32_t kItemColour = 3, kValueColour = 6, kHeaderColour = 7, kBarColour = 12;
struct Rgb {
  uint8_t r, g, b;
};
constexpr Rgb kItemRgb = {250, 200, 40}, kTextRgb = {230, 230, 230};
constexpr Rgb kBarRgb = {kTimeTrialBar[0], kTimeTrialBar[1], kTimeTrialBar[2]};
constexpr uint32_t kTitleBelowBar = 2;

}  // namespace

const char* const kTimeTrialItems[kTimeTrialItemCount] = {"Start", "Ghost", "Quit"};

void plant_time_trial_menu() {
  put_str(kTitle, "TIME TRIAL");
  ts::descriptor(kEmScreenB1, kMenuInput, kMenuDraw, kMenuBInit, ts::kEmptyAt, kTitle);
  sb(kEmScreenB1 + kScreenPlace, kTitleBelowBar);
  sb(kEmScreenB1 + kScreenColour, kBarColour);
  auto colour = [](uint32_t index, const Rgb& c) { put_bytes(ts::kPalette + 3 * index, &c, 3); };
  colour(kItemColour, kItemRgb);
  colour(kValueColour, kTextRgb);
  colour(kHeaderColour, kTextRgb);
  colour(kBarColour, kBarRgb);
  sb(kEmMenuB + kGenCount, kTimeTrialItemCount);
  sb(kEmMenuB + kGenRows, kTimeTrialItemCount);
  sw(kEmMenuB + kGenItems, kItems);
  for (uint32_t i = 0; i < kTimeTrialItemCount; ++i) {
    const uint32_t text = kItemTexts + 16 * i;
    put_str(text, kTimeTrialItems[i]);
    sb(kItems + kGenItemSize * i + kGenItemKind, kLabelKind);
    sb(kItems + kGenItemSize * i + kGenItemValue, kItemColour);
    sw(kItems + kGenItemSize * i + kGenItemLabel, text);
    sb(kEmActionsB + i, kCodes[i]);
  }
}

}  // namespace arcade_disc
