// The race executable's arcade after-race screens on the whole game's disc
// (tests/game/game_disc_race.h), all synthetic: the race-event screens the
// arcade race end runs (the lap-time result, the record name entry, the
// new-car notice) with their step table and cases, and the after-race menu
// of the race against opponents (menu A) with its items and the event
// menu's action table. Titles are blank bars.
#include "game/common/menus/gen_menu.h"
#include "game/common/menus/menu_work.h"
#include "game/tamain/menus/event_menu_work.h"
#include "game/tamain/menus/race_event_work.h"
#include "tests/game/game_disc_race.h"
#include "tests/game/tamain/tamain_screen_kit.h"
#include "tests/kit/guest_kit.h"

namespace arcade_disc {

namespace {

namespace ts = tamain_screen;

// Below the image's code, past the time trial menu's texts.
constexpr uint32_t kTitle = 0x8000ed00, kMenuAItems = 0x8000ed10, kItemTexts = 0x8000ed40;
constexpr uint32_t kNewCarScreen = 0x8009228c;
constexpr uint32_t kEventActions = 0x8008cc54;

}  // namespace

const char* const kAfterRaceItems[kAfterRaceItemCount] = {"REPLAY", "RACE AGAIN", "EXIT"};

void plant_arcade_result_screens() {
  put_str(kTitle, " ");
  ts::descriptor(kLapTimeScreen, 0x8003258c, 0x80032874, 0x80032ce4, ts::kEmptyAt, kTitle);
  ts::descriptor(kNameEntryScreen, 0x800336a0, 0x800339ac, 0x800339e4, ts::kEmptyAt, kTitle);
  ts::descriptor(kNewCarScreen, 0x8003cc1c, 0x8003cd18, 0x8003ceac, ts::kEmptyAt, kTitle);
  ts::descriptor(kEmScreenA, 0x80036318, 0x800365b4, 0x80037988, ts::kEmptyAt, kTitle);
  for (uint32_t d : {kLapTimeScreen, kEmScreenA}) sb(d + kScreenPlace, 2), sb(d + kScreenColour, 12);
  ts::plant_lap_steps();
  // The music and storing cases by event kind: plant_race_event_screens.
  // The event menu's action table: codes 0 to 9 in the order of the
  // actions (0 back, which leaves the mode; 1 on, another race; 2 leave,
  // the replay).
  const uint32_t actions[10] = {0x80036400, 0x8003641c, 0x80036464, 0x8003649c, 0x8003643c,
                                0x800364cc, 0x800364e4, 0x80036528, 0x80036548, 0x80036598};
  for (uint32_t c = 0; c < 10; ++c) sw(kEventActions + 4 * c, actions[c]);
  // Menu A: the replay, another race, exit.
  const uint8_t codes[kAfterRaceItemCount] = {2, 1, 0};
  for (uint32_t i = 0; i < kAfterRaceItemCount; ++i) {
    const uint32_t text = kItemTexts + 16 * i;
    put_str(text, kAfterRaceItems[i]);
    sb(kMenuAItems + kGenItemSize * i + kGenItemKind, 12);
    sw(kMenuAItems + kGenItemSize * i + kGenItemLabel, text);
    sb(kEmActionsA + i, codes[i]);
  }
  sb(kEmMenuA + kGenCount, kAfterRaceItemCount);
  sb(kEmMenuA + kGenRows, kAfterRaceItemCount);
  sw(kEmMenuA + kGenItems, kMenuAItems);
  sb(kEmMenuA + kGenWrap, 0);
}

}  // namespace arcade_disc
