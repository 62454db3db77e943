// The career HD screens as the screen choice sees them: which of the race
// executable's career screens is up, which career pages are redrawn, and the
// per-blank and autosave services of the career pages. Hooks on the game's
// screen routines stamp the frames they ran in; a screen counts as up while
// its stamp is under 5 frames old. Nothing is stamped in either
// preservation mode, so every predicate then stays false.
#pragma once

#include <cstdint>
#include <vector>

#include "render/ui_item.h"

#include "frontend/fe_canvas.h"
#include "frontend/ta_dealer.h"
#include "frontend/ta_race.h"

struct CPU;

// Tested by the screen choice in this order while the race executable is
// resident, the first true one winning (the nested screens over the ones
// they open on): prize, new car, championship, race prize, result, brief,
// keyboard, files, card, records, post-race menu, pre-race menus.
bool ta_prize_active();
bool ta_new_car_active();
bool ta_champion_active();
bool ta_race_prize_active();
bool ta_result_active();
bool ta_brief_active();
bool ta_keyboard_active();
bool ta_files_active();
bool ta_card_active();
bool ta_records_active();
bool ta_post_active();
// One of the pre-race menus (car settings, parts, before the race, beat the
// record) is up.
bool ta_prerace_active();

// The player backed out of a licence brief that the HD page still holds.
bool ta_brief_holding();

// Whether the career executable's page `page` (its page id word) is drawn by
// the HD pages.
bool ta_screen_redrawn(uint32_t page);

// Once a vertical blank while the career executable is resident in the
// enhanced game: remembers the licence test lists' cursors and the day.
void ta_screens_vblank();

// Puts the career page pointer on selectable item `i` at once, without
// gliding. An index outside the page's items, or an item list outside main
// RAM, leaves the pointer alone.
void ta_put_pointer(int i);

// The car wash page is up.
bool ta_wash_screen();
// The player left the car wash without washing (once: the flag clears).
bool ta_wash_take_skip();

// The garage pages' per-frame test-drive watch, run first by the autosave
// every frame.
void ta_garage_vblank();
// A test drive from the garage is under way.
bool ta_testdrive_active();

// The builders of the career screens and pages, by the screen they draw.
void ta_screen_build(FeCanvas& c);
void ta_brief_build(FeCanvas& c);
void ta_result_build(FeCanvas& c);
void ta_prize_build(FeCanvas& c);
void ta_race_prize_build(FeCanvas& c);
void ta_champion_build(FeCanvas& c);
void ta_new_car_build(FeCanvas& c);
void ta_post_build(FeCanvas& c);
void ta_records_build(FeCanvas& c);
void ta_card_build(FeCanvas& c);
void ta_files_build(FeCanvas& c);
void ta_keyboard_build(FeCanvas& c);
void ta_prerace_build(FeCanvas& c);
// Draws and clears the pending page caption, once a built frame.
void ta_rail_flush(FeCanvas& c);

// D-pad navigation of the HD dealer pages (direction 0 up, 1 right, 2 down,
// 3 left): the selectable item to move to, or -1 when the page does not
// navigate that way and the game moves the pointer itself.
int ta_dealer_nav(int direction);
// Queues menu sound effect n for the next ta_garage_cpu.
void ta_menu_se(int n);
// Plays the queued menu sound while the career executable is resident, then
// runs the garage pages' pending game calls, guest registers kept.
void ta_garage_cpu(CPU* cpu);

// Appends the items of the HD trophy of `kind` (0 none, 1 bronze, 2 silver,
// 3 gold, 4 red) centred at (x, y), `size` tall, in output pixels, after the
// items already in `out`.
void ta_trophy_items(std::vector<UiItem>& out, int kind, float x, float y, float size);
