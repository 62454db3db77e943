#include "frontend/ta_screens.h"
#include "tests/fakes/fakes.h"

namespace {
bool prerace = false;
std::vector<FeOp> page_ops;
}  // namespace

bool ta_prerace_active() { return prerace; }
void ta_screen_build(FeCanvas& c) { c.ops->insert(c.ops->end(), page_ops.begin(), page_ops.end()); }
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

void ta_screens_fake_prerace(bool up) { prerace = up; }
void ta_screens_fake_build(const std::vector<FeOp>& ops) { page_ops = ops; }
