// The dealer pages' test fixture: a 1920 x 1080 canvas (scale 1, no
// renderer: a text of size z measures 0.6 z a character), home_kit.h's
// synthetic car data block (car 3, "nskyn", SKYLINE GT-R), synthetic
// captured text runs, and views of the tests' own making.
#pragma once

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "frontend/fe_canvas.h"
#include "frontend/fe_notes.h"
#include "frontend/fe_screen.h"
#include "frontend/ta_dealer_pages.h"
#include "game/common/cars/car_data.h"
#include "game/common/engine/handover.h"
#include "game/tamenu/tamenu_data.h"
#include "runtime/cpu.h"
#include "runtime/sched.h"
#include "tests/frontend/fe_kit.h"
#include "tests/frontend/home_kit.h"
#include "tests/frontend/resident_kit.h"
#include "tests/kit/guest_kit.h"

namespace dealer_kit {

using fe_kit::items_of;
using ta_dealer::View;

// The text `s` left-aligned at x (the page's header shows credits too).
inline const UiItem* find_text_at(const std::vector<UiItem>& items, const std::string& s, float x) {
  for (const UiItem& it : items)
    if (it.kind == UiItem::kText && it.text == s && std::fabs(it.x0 - x) < 1e-3f) return &it;
  return nullptr;
}
inline bool has_text_starting(const std::vector<UiItem>& items, const std::string& s) {
  for (const UiItem& it : items)
    if (it.kind == UiItem::kText && it.text.rfind(s, 0) == 0) return true;
  return false;
}
inline std::vector<const UiItem*> of_kind(const std::vector<UiItem>& items, UiItem::Kind k) {
  std::vector<const UiItem*> out;
  for (const UiItem& it : items)
    if (it.kind == k) out.push_back(&it);
  return out;
}

// The catalogue record of home_kit's car 3.
constexpr uint32_t kCar3 = home_kit::kBlock + 0x400 + kCarSectionRecords + 3 * kCatalogueSize;

class DealerTest : public GuestTest {
 protected:
  void SetUp() override {
    GuestTest::SetUp();
    fe_kit::make_resident("", nullptr);
    fe_frame_done();
    fe_frame_done();  // no captured text either side
    g_cpu.cycles = 1000 * kFrameCycles;
    ta_dealer::g_used_info = false;
    ta_dealer::g_info_price = 0;
    home_kit::plant_catalogue("SKYLINE GT-R", "V-spec II");
    sw(kCar3 + kCataloguePrice, 2500000u * 100);
    sh(kCar3 + kCataloguePower, 280);
    sh(kCar3 + kCatalogueWeight, 1250);
    set_credits(0);
  }
  void TearDown() override { fe_kit::forget_screens(); }

  void set_credits(uint32_t n) { sw(kTamenuCareer + kCareerMoney, n); }
  // A run the game drew, its glyphs from x0 to x1 on the line y0..y1.
  static void run(const char* text, int x0, int y0, int x1, int y1, int height = 10) {
    fe_note_string(text, x0, y0, x1, y1, height, 0xffffff);
  }
  static void end_frame() { fe_frame_done(); }

  // A 1920 x 1080 canvas: scale 1, page units are pixels.
  std::vector<UiItem> draw(const std::function<void(FeCanvas&)>& f) {
    ops.clear();
    FeCanvas c(ops, 1920, 1080);
    f(c);
    return items_of(ops);
  }
  std::vector<FeOp> ops;
};

// A view of `names` links, every one selectable, the rail's five after the
// first `choices` of them.
inline ta_dealer::View view_of(const std::vector<std::string>& names, size_t choices, int current) {
  View v;
  for (const std::string& n : names) v.page.links.push_back({false, 10, 20, 90, 80, n});
  for (size_t i = 0; i < names.size(); ++i) v.order.push_back(int(i));
  v.rail = int(choices);
  v.current = current;
  return v;
}
inline std::vector<std::string> with_rail(std::vector<std::string> names) {
  for (const char* r : {"EXIT", "MAP", "RACE", "HOME", "HELP"}) names.push_back(r);
  return names;
}

}  // namespace dealer_kit
