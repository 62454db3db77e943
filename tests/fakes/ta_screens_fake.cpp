#include "frontend/ta_screens.h"
#include "tests/fakes/fakes.h"

namespace {
int32_t redrawn_page = -1;
int up = 0;
}  // namespace

bool ta_prize_active() { return up == 15; }
bool ta_new_car_active() { return up == 18; }
bool ta_champion_active() { return up == 17; }
bool ta_race_prize_active() { return up == 16; }
bool ta_result_active() { return up == 14; }
bool ta_brief_active() { return up == 13; }
bool ta_keyboard_active() { return up == 23; }
bool ta_files_active() { return up == 22; }
bool ta_card_active() { return up == 21; }
bool ta_records_active() { return up == 20; }
bool ta_post_active() { return up == 19; }
bool ta_prerace_active() { return up == 24; }
bool ta_screen_redrawn(uint32_t page) { return redrawn_page >= 0 && page == uint32_t(redrawn_page); }
int vblanks = 0;
void ta_screens_vblank() { vblanks += 1; }

void ta_screens_fake_redrawn(int32_t page) { redrawn_page = page; }
void ta_screens_fake_up(int screen) { up = screen; }
int ta_screens_fake_vblanks() { return vblanks; }
std::vector<FeOp> page_ops;
void ta_screen_build(FeCanvas& c) { c.ops->insert(c.ops->end(), page_ops.begin(), page_ops.end()); }
void ta_screens_fake_build(const std::vector<FeOp>& ops) { page_ops = ops; }
void ta_brief_build(FeCanvas&) {}
void ta_result_build(FeCanvas&) {}
void ta_prize_build(FeCanvas&) {}
void ta_race_prize_build(FeCanvas&) {}
void ta_champion_build(FeCanvas&) {}
void ta_new_car_build(FeCanvas&) {}
void ta_post_build(FeCanvas&) {}
void ta_records_build(FeCanvas&) {}
void ta_card_build(FeCanvas&) {}
void ta_files_build(FeCanvas&) {}
void ta_keyboard_build(FeCanvas&) {}
void ta_prerace_build(FeCanvas&) {}
void ta_rail_flush(FeCanvas&) {}
