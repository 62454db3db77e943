// The career executable's page frame step, followed by the HD career pages'
// per-frame work: the dealer, race and garage pages' shares, the page stamp,
// the day a backed-out brief advanced, the car wash and the cursors restored
// on a return to the map or a licence page.
#include "frontend/ta_dealer_frame.h"
#include "frontend/ta_garage.h"
#include "frontend/ta_race.h"
#include "frontend/ta_screens.h"
#include "frontend/ta_screens_state.h"
#include "game/common/cars/garage_car.h"
#include "game/hooks/career.h"
#include "game/tamenu/pages/page_pointer.h"
#include "game/tamenu/tamenu_data.h"
#include "runtime/guest.h"
#include "runtime/mem.h"

namespace {

constexpr uint32_t kCentreItems = 8, kWashItems = 2;
constexpr uint32_t kMapItemsMin = 3, kMapItemsMax = 16;
constexpr int32_t kFirstMapRestored = 2;  // the map's first two items are never restored
constexpr uint32_t kDay = kTamenuCareer + kCareerDay;
constexpr uint32_t kGarageCars = 100;

// The current car still carries dirt; no valid current car counts as clean.
bool car_dirty() {
  uint32_t car = lhu(kTamenuCareer + kCareerCar), count = lhu(kTamenuCareer + kCareerCarCount);
  if (car >= kGarageCars || count < 1 || count > kGarageCars) return false;
  return lhu(kTamenuCareer + kCareerGarage + kGarageCarSize * car + kGarageDirtLevel) != 0;
}

void car_wash(bool same, uint32_t items) {
  bool dirty = car_dirty();
  if (!same || !g_wash_on) {
    g_wash_on = true;
    g_wash_clean_in = !dirty;
    g_wash_washed = false;
    g_wash_skip = false;
    if (items == kWashItems) ta_put_pointer(g_wash_clean_in ? 1 : 0);
  } else if (!dirty && !g_wash_clean_in && !g_wash_washed) {
    g_wash_washed = true;
    if (items == kWashItems) ta_put_pointer(1);
  }
  if (!same) g_lic_last = int32_t(kCarWash);
}

void map_page(bool same, uint32_t items) {
  if (items < kMapItemsMin || items > kMapItemsMax) return;
  uint32_t cursor = lw(kPointerCurrent);
  if (same) {
    if (cursor < items) map_last = int32_t(cursor);
    return;
  }
  if (uint32_t(map_last) != cursor && map_last >= kFirstMapRestored && uint32_t(map_last) < items &&
      !ta_save_button(map_last))
    ta_put_pointer(map_last);
  g_lic_last = int32_t(kMapPage);
}

void fresh_entry(uint32_t page, uint32_t items) {
  if (page == kLicenceCentre) {
    bool from_list = g_lic_last >= int32_t(kFirstTestList) && g_lic_last <= int32_t(kLastTestList);
    int32_t c = from_list && g_lic_class > 0 ? g_lic_class : 0;
    if (items == kCentreItems) ta_put_pointer(c);
  } else if (page >= kFirstTestList && page <= kLastTestList) {
    int32_t t = g_lic_test[page - kFirstTestList];
    if (t < 0 || t >= int32_t(kTestsPerClass) || g_lic_last != int32_t(page)) t = 0;
    if (items == kTestListItems) ta_put_pointer(t);
    g_lic_class = int32_t(page - kFirstTestList);
  }
  g_lic_last = int32_t(page);
}

}  // namespace

void hook_ta_page(CPU* cpu, NativeFn body) {
  body(cpu);
  ta_dealer_frame();
  ta_race_frame();
  ta_garage_frame();

  // Leaving a brief in the race executable advanced the day by one: back to
  // the day the licence list showed.
  if (g_brief_back != kNever) {
    g_brief_back = kNever;
    if (g_days != 0 && lw(kDay) == g_days + 1 && !g_isolate_cache) sw(kDay, g_days);
  }

  Stamp now = ta_now();
  uint32_t page = lhu(kPageId);
  bool same = page == g_page_id && now - g_page_frame < kPageSteadyFrames;
  g_page_id = page;
  g_page_frame = now;
  uint32_t items = lw(kPointerItemCount);

  if (page == kCarWash) {
    car_wash(same, items);
    return;
  }
  if (g_wash_on) {
    g_wash_on = false;
    if (!g_wash_washed) g_wash_skip = true;
  }
  if (page == kMapPage) {
    map_page(same, items);
    return;
  }
  if (!same) fresh_entry(page, items);
}
