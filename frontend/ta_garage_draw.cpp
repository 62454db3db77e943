// The garage's HD drawings: the garage page with its sorted car list and the
// car under the cursor, the YOUR CAR box of an event page, the event car
// pick over it, and the test-drive offer over a dealer's car page. Layout
// in the 1920 x 1080 design frame: x from the 16:9 band's left edge L,
// y from the top, both times the canvas scale s.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "frontend/course_map.h"
#include "frontend/ta_dealer.h"
#include "frontend/ta_garage.h"
#include "frontend/ta_garage_list.h"
#include "frontend/ta_race_pages.h"
#include "game/common/cars/garage_car.h"
#include "game/common/engine/handover.h"
#include "game/tamenu/program/career_state.h"
#include "runtime/cpu.h"
#include "runtime/guest.h"
#include "runtime/sched.h"

using ta_race::fit;
using ta_race::kBlue;
using ta_race::kBlue2;
using ta_race::kCaption;
using ta_race::kCaption2;
using ta_race::kGrey;
using ta_race::kInk;
using ta_race::kLight;
using ta_race::kOrange;
using ta_race::kOrange2;
using ta_race::kPanel;
using ta_race::kPanel2;
using ta_race::kTitleEnd;
using ta_race::kWhite;

namespace ta_garage {

namespace {

// In these colours the top byte is the opacity: car_panel ORs in 0xff000000 to make a panel colour
// opaque for its picture frame. The paired constants are the two ends of a gradient.
constexpr uint32_t kBright = 0xf816100eu, kBright2 = 0xfc0a0706u;   // the pick's car panel
constexpr uint32_t kOverlay = 0xf616100eu, kOverlay2 = 0xfa0a0706u;  // the pick's and the offer's panels
constexpr uint32_t kDim = 0xd7000000u, kDim2 = 0xeb000000u;
constexpr uint32_t kLitSub = 0xff4c403cu;
constexpr uint32_t kYes = 0xff78d250u, kYes2 = 0xff509628u, kNo = 0xff505affu, kNo2 = 0xff2228beu;
constexpr uint32_t kRefused = 0xffa0aaffu;
constexpr uint32_t kDriveNow = 0xffffaa78u;
constexpr uint32_t kChipFace = 0x5aff6e28u, kChipFace2 = 0x5aaa3c14u;

// Prompt glyphs.
constexpr int kCrossGlyph = 0, kCircleGlyph = 1, kLeftRightGlyph = 2, kUpDownGlyph = 3, kShoulderGlyph = 6;

// Rows of the car lists: 54 high, 4 apart.
constexpr float kRowH = 54, kPitch = 58;
// The garage page opened anew after this many frames.
constexpr uint64_t kReopenFrames = 30;
// The test-drive note switches to its "full" text at this count, while offer() refuses cross at
// kCareerMaxCars. Change the two together, or the note and the pad disagree.
constexpr int kFullGarage = 100;

// Frame of the garage page's last drawing. ta_garage_build takes a long gap since then as the page
// being opened anew.
uint64_t g_last_drawn = 0;

// Read as a signed halfword, so 0xffff comes back as -1, which matches no car's slot.
int current_car() { return int16_t(lhu(kTamenuCareer + kCareerCar)); }

// A count above the career's maximum is taken as 0, so a slot checked against it stays inside the
// garage table.
int car_count() {
  const uint32_t n = lhu(kTamenuCareer + kCareerCarCount);
  return n > kCareerMaxCars ? 0 : int(n);
}

// The car code up to its first zero byte, for picture names.
std::string code_text(const std::string& code) { return code.substr(0, code.find('\0')); }

// Rounds down, not to nearest: a power of 280 gives 276.17 and shows as "276 HP".
std::string power_text(const FeTaCar& car) {
  char s[24];
  std::snprintf(s, sizeof s, "%d HP", int(std::floor(car.power * 0.98632)));
  return s;
}

// Also rounds down: a weight of 1250 gives 2755.8 and shows as "2,755 lb".
std::string weight_text(const FeTaCar& car) { return thousands(int(std::floor(car.weight * 2.20462))) + " lb"; }

// Everything behind an overlay darkened, the letterbox too.
void dim(FeCanvas& c) {
  // The rectangle runs 2000 design pixels past both sides and c.top past the top and bottom,
  // because the canvas origin lies below the upper letterbox bar.
  const float s = c.scale;
  c.rect(c.left - 2000 * s, -c.top, c.right + 2000 * s, c.h + c.top, kDim, kDim2);
}

// An overlay's panel with its accent along the top.
void overlay_panel(FeCanvas& c, float x0, float y0, float x1, float y1, uint32_t band, uint32_t band2) {
  const float s = c.scale;
  c.slant(x0, y0, x1, y1, 0, kOverlay, kOverlay2, 1.5f * s);
  c.rect(x0, y0, x1, y0 + 6 * s, band, band2);
}

}  // namespace

// A comma goes before a digit when the digits left, that one included, are a multiple of three: in
// "12345" that is at i = 2, giving "12,345". Zero and negative numbers give "0".
std::string thousands(int n) {
  if (n <= 0) return "0";
  std::string digits = std::to_string(n), out;
  for (size_t i = 0; i < digits.size(); ++i) {
    if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
    out += digits[i];
  }
  return out;
}

// The value a row shows for the sort order in force. Mode 0 falls to the default and has none;
// draw_rows then gives its space to the name and the IN USE chip. The slot number is shown counted
// from 1.
std::string mode_value(const GCar& car, int mode) {
  switch (mode) {
    case 1: return "No. " + std::to_string(car.index + 1);
    case 2: return fe_upper(maker_of(car.car.code));
    case 3: return fe_upper(kCountry[country_of(car.car.code)]);
    case 4: return power_text(car.car);
    case 5: return drive_name(car.car.drive);
    case 6: return weight_text(car.car);
    default: return {};
  }
}

// Draws the rows that fit and also settles the list: cur and top are brought into range here.
// Callers that index v with list.cur do so after this call, since the list may have become shorter
// since the cursor last moved.
void draw_rows(FeCanvas& c, const std::vector<GCar>& v, List& list, float x0, float y0, float x1, float y1,
               bool focused) {
  const float s = c.scale;
  const int n = int(v.size());
  // The 4 added makes up for the gap the last row doesn't need. On the garage page the list is 556
  // high, so 560 / 58 gives 9 rows; at least one row is always counted.
  const int k = std::max(int(std::floor((y1 - y0 + 4 * s) / (kPitch * s))), 1);
  list.cur = std::clamp(list.cur, 0, std::max(n - 1, 0));
  // Scrolls no further than the cursor needs. With 9 rows, top 2 and cursor 12, the cursor is past
  // the last row, 10, so top becomes 12 - 9 + 1 = 4.
  int t = std::min(list.cur, list.top);
  if (list.cur >= t + k) t = list.cur - k + 1;
  // Keeps a shortened list from leaving blank rows at the end: 10 cars in 9 rows allow a top of 1
  // at most.
  list.top = std::clamp(t, 0, std::max(n - k, 0));
  const int current = current_car();
  for (int i = list.top; i < list.top + k && i < n; ++i) {
    const GCar& car = v[size_t(i)];
    const float y = y0 + float(i - list.top) * kPitch * s, cy = y + 27 * s;
    // The selected row stays indented without focus; the lit face and dark ink also need the
    // focus.
    const bool sel = i == list.cur, lit = sel && focused;
    const float left = x0 + (sel ? 14 * s : 0);
    c.card(left, y, x1, y + kRowH * s, lit, false, kBlue);
    float g = left + 50 * s;
    if (car.car.logo) {
      c.logo(car.car.logo, g + 16 * s, cy, 28 * s, kWhite);
      g += 46 * s;
    }
    const std::string value = mode_value(car, g_sort);
    const float end = x1 - 30 * s;
    float vw = 0;
    if (!value.empty()) {
      const uint32_t ink = lit ? kInk : kLight;
      vw = c.text(value, end, cy, 18 * s, ink, ink, kFeRight, 1);
    }
    // r is the width left for the two names once the value and its 30 gap are taken off; the IN
    // USE chip takes its own share below.
    float r = end - g - (value.empty() ? 0 : vw + 30 * s);
    if (car.index == current) {
      const float bw = c.text_w("IN USE", 14 * s, 1) + 20 * s;
      const float br = value.empty() ? end : end - vw - 30 * s;
      c.slant(br - bw, cy - 13 * s, br, cy + 13 * s, 5 * s, kBlue, kBlue2, 0);
      c.text("IN USE", br - bw / 2 + 2 * s, cy, 14 * s, kWhite, kWhite, kFeCentre, 1);
      r -= bw + 14 * s;
    }
    const float natural = c.text_w(car.car.name, 22 * s, 0);
    // The name may fill 72% of the room, which leaves some for the second name. With 500 of room
    // and a natural width of 400 the factor is 0.9, so the size drops from 22 to 19.8. A short
    // name isn't enlarged, as the factor is capped at 1.
    const float factor = natural > 0 ? 0.72f * r / natural : 1;
    const uint32_t ink = lit ? kInk : kWhite;
    const float nw = c.text(car.car.name, g, cy, 22 * s * std::min(factor, 1.0f), ink, ink, kFeLeft, 1);
    if (!car.car.name2.empty()) {
      const float room = std::max(r - nw - 12 * s, 10 * s);
      const uint32_t sub = lit ? kLitSub : kGrey;
      c.text(car.car.name2, g + nw + 12 * s, cy + 1 * s, fit(c, car.car.name2, 16 * s, room, 1), sub, sub, kFeLeft, 1);
    }
  }
  const float cx = (x0 + x1) / 2;
  // The arrows mark rows hidden above and below the visible ones.
  if (list.top > 0)
    c.quad(cx - 16 * s, y0 - 10 * s, cx, y0 - 22 * s, cx + 16 * s, y0 - 10 * s, cx, y0 - 16 * s, kLight, kLight, 0);
  if (list.top + k < n)
    c.quad(cx - 16 * s, y1 + 14 * s, cx, y1 + 26 * s, cx + 16 * s, y1 + 14 * s, cx, y1 + 20 * s, kLight, kLight, 0);
}

// The chip grows with the sort name from x; `right` places just the shoulder button glyph.
void sort_bar(FeCanvas& c, float x, float right, float y) {
  const float s = c.scale;
  const float lw = c.text("SORT", x, y, 15 * s, kGrey, kGrey, kFeLeft, 1);
  const char* name = kSortName[std::clamp(g_sort, 0, kSortModes - 1)];
  const float x0 = x + lw + 18 * s;
  c.slant(x0, y - 18 * s, x0 + 60 * s + c.text_w(name, 19 * s, 1), y + 18 * s, 6 * s, kChipFace, kChipFace2, 0);
  c.text(name, x0 + 30 * s, y, 19 * s, kWhite, kWhite, kFeLeft, 1);
  c.button(kShoulderGlyph, right - 40 * s, y, 17 * s);
}

// A null car leaves the empty panel, as on a garage page without cars. Everything below the
// picture is placed from its height, which follows the panel's width at 560 to 264.
void car_panel(FeCanvas& c, const GCar* car, float x0, float y0, float x1, float y1, bool bright) {
  const float s = c.scale;
  c.slant(x0, y0, x1, y1, 0, bright ? kBright : kPanel, bright ? kBright2 : kPanel2, 1.5f * s);
  c.rect(x0, y0, x1, y0 + 6 * s, kBlue, kBlue2);
  if (!car) return;
  const FeTaCar& info = car->car;
  const float w = x1 - x0 - 80 * s, h = 264 * w / 560, p = y0 + 30 * s;
  c.disc((x0 + x1) / 2, p + 0.9f * h, 0.42f * w, 0x16ffffffu, 0x00ffffffu);
  // Without its HD picture (none ships), a plain frame of the panel's face, opaque.
  const uint32_t face = (bright ? kBright : kPanel) | 0xff000000u;
  c.framed("car_" + code_text(info.code), x0 + 40 * s, p, x0 + 40 * s + w, p + h, face);
  const float y = p + h + 30 * s;
  if (info.logo) c.logo(info.logo, x1 - 70 * s, y + 14 * s, 52 * s, kWhite);
  // The 100 held back keeps both names clear of the maker's logo at the right edge.
  const float room = w - 100 * s;
  c.text(info.name, x0 + 40 * s, y, fit(c, info.name, 32 * s, room, 0), kWhite, kTitleEnd, kFeLeft, 0, 0, 2 * s);
  c.text(info.name2, x0 + 40 * s, y + 40 * s, fit(c, info.name2, 20 * s, room, 1), kLight, kLight, kFeLeft, 1);
  const float b = y + 96 * s;
  const std::string stats[5][2] = {{"MANUFACTURER", fe_upper(maker_of(info.code))},
                                   {"COUNTRY", fe_upper(kCountry[country_of(info.code)])},
                                   {"POWERTRAIN", info.drive >= 0 && info.drive < 4 ? drive_name(info.drive) : "-"},
                                   {"POWER", power_text(info)},
                                   {"WEIGHT", weight_text(info)}};
  for (int i = 0; i < 5; ++i) c.stat(x0 + 40 * s, x1 - 40 * s, b + float(44 * i) * s, stats[i][0], stats[i][1], 20 * s);
  // Drawn when the panel has room under the stats, whose last row is at b + 176. On a 1920-wide
  // band the garage page has b = 629.6 and y1 = 900: 900 > 879.6 passes, and the line goes to 864,
  // the smaller of 865.6 and 864.
  if (y1 > b + 250 * s && car->index == current_car())
    c.text("The car you drive now", x0 + 40 * s, std::min(b + 236 * s, y1 - 36 * s), 19 * s, kDriveNow, kDriveNow,
           kFeLeft, 1);
}

// Called by list_reset, so that a reset also forgets when the page was last drawn.
void draw_reset() { g_last_drawn = 0; }

}  // namespace ta_garage

using namespace ta_garage;

void ta_garage_build(FeCanvas& c, bool focused) {
  const float s = c.scale, L = c.left, R = c.right;
  // A reference into the list sorted() keeps, shared with the pad filter. Asking sorted() for the
  // whole garage in another mode would rewrite it while it is in use here.
  const std::vector<GCar>& v = sorted(g_sort, nullptr);
  const uint64_t f = frame_number(g_cpu.cycles);
  g_glist_seen = f;
  // With the last drawing at frame 1000, frame 1030 still keeps the cursor and 1031 puts it on the
  // car in use, or on the first row if that car isn't listed. draw_rows then scrolls to it from
  // the top.
  if (f - g_last_drawn > kReopenFrames) {
    const int current = current_car();
    const auto at = std::find_if(v.begin(), v.end(), [&](const GCar& car) { return car.index == current; });
    g_glist.cur = at == v.end() ? 0 : int(at - v.begin());
    g_glist.top = 0;
  }
  g_last_drawn = f;

  const float x0 = L + 300 * s, x1 = L + 1200 * s, y0 = 236 * s, y1 = 900 * s;
  c.slant(x0, y0, x1, y1, 0, kPanel, kPanel2, 1.5f * s);
  c.rect(x0, y0, x1, y0 + 6 * s, kBlue, kBlue2);
  const float lw = c.text("YOUR CARS", x0 + 40 * s, y0 + 40 * s, 16 * s, kGrey, kGrey, kFeLeft, 1);
  // This is the career's own count; it can exceed the rows, because garage() leaves out cars the
  // catalogue doesn't find.
  c.text(std::to_string(car_count()) + " / 100", x0 + 40 * s + lw + 20 * s, y0 + 40 * s, 16 * s, kLight, kLight,
         kFeLeft, 1);
  sort_bar(c, x0 + 330 * s, x1 - 20 * s, y0 + 40 * s);
  const GCar* shown = nullptr;
  if (v.empty()) {
    c.text("No cars yet: buy one at a dealer.", x0 + 40 * s, y0 + 130 * s, 24 * s, kLight, kLight, kFeLeft, 1);
  } else {
    draw_rows(c, v, g_glist, x0 + 20 * s, y0 + 84 * s, x1 - 20 * s, (900 - 24) * s, focused);
    shown = &v[size_t(g_glist.cur)];
    // Kept as a garage slot, not a row, so the pad filter can find the same car again after a
    // change of sort order.
    g_glist_pick = shown->index;
  }
  car_panel(c, shown, x1 + 40 * s, y0, R - 96 * s, y1, false);
  c.footer({{kUpDownGlyph, "Choose"}, {kCrossGlyph, "Look at the car"}, {kShoulderGlyph, "Sort"}, {kCircleGlyph, "Back"}});
}

void ta_event_car(FeCanvas& c, const std::string& link, float x0, float y0, float x1, float y1) {
  const float s = c.scale;
  const int slot = current_car();
  FeTaCar car;
  bool ok = false;
  // The slot is checked before the garage table is read: -1 or a slot past the count leaves
  // car.found false, and the box says "NO CAR".
  if (slot >= 0 && slot < car_count()) {
    car = fe_ta_car(int(lhu(kTamenuGarage + kGarageCarSize * uint32_t(slot) + kGarageCarWord) & kGarageCarNumberMask));
    // found is tested as well because ta_entry_ok lets a car unknown to the catalogue enter, and
    // there would be no name to show for it.
    ok = car.found && ta_entry_ok(link, slot);
  }
  const uint32_t mark = ok ? kYes : kNo, mark2 = ok ? kYes2 : kNo2;
  c.slant(x0, y0, x1, y1, 0, kPanel, kPanel2, 1.5f * s);
  c.rect(x0, y0, x0 + 8 * s, y1, mark, mark2);
  c.text("YOUR CAR", x0 + 36 * s, y0 + 30 * s, 15 * s, kGrey, kGrey, kFeLeft, 1);
  const char* state = !car.found ? "NO CAR" : ok ? "ELIGIBLE" : "NOT ELIGIBLE";
  // The chip keeps 12 clear of "YOUR CAR": its text smaller when it must.
  const float chip_room = (x1 - 30 * s) - (x0 + 36 * s + c.text_w("YOUR CAR", 15 * s, 1) + 12 * s) - 56 * s;
  const float tw0 = c.text_w(state, 16 * s, 1);
  // Text 120 wide with 90 of room goes from size 16 to 12. The width is then measured again, so
  // the chip fits the text as drawn.
  const float ts = tw0 > chip_room && tw0 > 0 ? 16 * s * std::max(chip_room, 0.0f) / tw0 : 16 * s;
  const float tw = c.text_w(state, ts, 1), cx = x1 - 30 * s - (56 * s + tw);
  c.slant(cx, y0 + 16 * s, x1 - 30 * s, y0 + 46 * s, 6 * s, mark, mark2, 0);
  auto at = [&](float dx, float dy) { return std::pair{cx + dx * s, y0 + dy * s}; };
  auto stroke = [&](std::pair<float, float> a, std::pair<float, float> b) {
    c.line(a.first, a.second, b.first, b.second, 3 * s, kWhite);
  };
  // A tick of two strokes for an eligible car, a cross otherwise; the points are design pixels
  // from the chip's left and the box's top.
  if (ok) {
    stroke(at(18, 31), at(24, 37));
    stroke(at(24, 37), at(34, 25));
  } else {
    stroke(at(18, 24), at(32, 38));
    stroke(at(18, 38), at(32, 24));
  }
  c.text(state, cx + 42 * s, y0 + 31 * s, ts, kWhite, kWhite, kFeLeft, 1);
  const float my = (y0 + y1) / 2;
  if (!car.found) {
    c.text("Buy a car at a dealer to race.", x0 + 36 * s, my + 10 * s, 20 * s, kLight, kLight, kFeLeft, 1);
    return;
  }
  const float ny = my + 4 * s;
  float x = x0 + 36 * s;
  if (car.logo) {
    c.logo(car.logo, x + 26 * s, ny + 8 * s, 40 * s, kWhite);
    x += 66 * s;
  }
  const float room = x1 - 30 * s - x;
  c.text(car.name, x, ny, fit(c, car.name, 26 * s, room, 0), kWhite, kTitleEnd, kFeLeft, 0, 0, 1.5f * s);
  std::string line = car.name2;
  uint32_t ink = kLight;
  if (!ok) {
    const std::string rule = entry_rule_short(link);
    std::string prefix;
    // Puts the car's own powertrain or country before the rule, so the player sees what the rule
    // is compared with. The test is by words in the rule's short text, powertrain first; rules
    // with neither stand alone.
    if (rule.find("FF") != std::string::npos || rule.find("FR") != std::string::npos ||
        rule.find("4WD") != std::string::npos)
      prefix = std::string(drive_name(car.drive)) + "  /  ";
    else if (rule.find("Japanese") != std::string::npos || rule.find("British /") != std::string::npos)
      prefix = fe_upper(kCountry[country_of(car.code)]) + "  /  ";
    line = prefix + rule;
    ink = kRefused;
  }
  c.text(line, x, ny + 30 * s, fit(c, line, 17 * s, room, 1), ink, ink, kFeLeft, 1);
}

void ta_event_pick_draw(FeCanvas& c) {
  if (!g_pick.open) return;
  const float s = c.scale, L = c.left, R = c.right;
  c.layer();
  dim(c);
  // The same list, by mode and link, that ta_garage_pad moves through and picks from, so the row
  // drawn as selected is the car cross takes.
  const std::vector<GCar>& v = sorted(g_sort, &g_pick.link);
  const float x0 = L + 220 * s, x1 = L + 1180 * s, y0 = 190 * s, y1 = 920 * s;
  overlay_panel(c, x0, y0, x1, y1, kBlue, kBlue2);
  c.text("GARAGE", x0 + 40 * s, y0 + 52 * s, 34 * s, kWhite, kTitleEnd, kFeLeft, 0, 0, 2 * s);
  const std::string count = v.size() == 1 ? "1 CAR CAN ENTER" : std::to_string(v.size()) + " CARS CAN ENTER";
  const float cw = c.text(count, x0 + 40 * s, y0 + 96 * s, 16 * s, kCaption, kCaption2, kFeLeft, 1);
  const std::string rule = ta_entry_rule(g_pick.link);
  if (!rule.empty()) c.text(rule, x0 + 40 * s + cw + 24 * s, y0 + 96 * s, 16 * s, kLight, kLight, kFeLeft, 1);
  sort_bar(c, x1 - 470 * s, x1 - 20 * s, y0 + 52 * s);
  if (v.empty()) {
    const std::string say = "None of your cars can enter this event. Buy one that can at a dealer: " + rule + ".";
    // y0 is 190 * s, so the text starts at 380 * s, below the count line at 286 * s.
    float y = 2 * y0;
    for (const std::string& line : fe_wrap(say, 24 * s, x1 - x0 - 80 * s)) {
      c.text(line, x0 + 40 * s, y, 24 * s, kLight, kLight, kFeLeft, 1);
      y += 38 * s;
    }
    c.footer({{kCircleGlyph, "Back"}});
    // Leaves before the panel below indexes v, which has no element here.
    return;
  }
  draw_rows(c, v, g_pick.list, x0 + 20 * s, y0 + 140 * s, x1 - 20 * s, (920 - 30) * s, true);
  car_panel(c, &v[size_t(g_pick.list.cur)], x1 + 30 * s, y0, R - 120 * s, y1, true);
  c.footer({{kUpDownGlyph, "Choose"}, {kCrossGlyph, "Drive this car"}, {kShoulderGlyph, "Sort"}, {kCircleGlyph, "Back"}});
}

// State 2 is drawn too, so the panel stays up between the press of cross and the start of the
// drive.
void ta_testdrive_draw(FeCanvas& c) {
  if (g_td.state != 1 && g_td.state != 2) return;
  const float s = c.scale, L = c.left, R = c.right;
  c.layer();
  dim(c);
  // Taken from the dealer page, since offer() fills g_td.car no earlier than the press that
  // confirms the drive.
  const FeTaCar car = fe_ta_car(ta_dealer_info_entry() & kGarageCarNumberMask);
  const float x0 = L + 360 * s, x1 = R - 360 * s, y0 = 230 * s, y1 = 880 * s;
  overlay_panel(c, x0, y0, x1, y1, kOrange, kOrange2);
  c.text("TEST DRIVE", x0 + 40 * s, y0 + 52 * s, 17 * s, kCaption, kCaption2, kFeLeft, 1);
  if (car.found)
    c.text(car.name, x0 + 40 * s, y0 + 100 * s, fit(c, car.name, 36 * s, x1 - x0 - 80 * s, 0), kWhite, kTitleEnd,
           kFeLeft, 0, 0, 2 * s);
  c.text("Choose a course: a time trial in this car, alone on the track.", x0 + 40 * s, y0 + 150 * s, 20 * s, kLight,
         kLight, kFeLeft, 1);
  // Two equal tiles with margins of 40 and a gap of 40: a panel 1200 wide gives (1200 - 80 - 40) /
  // 2 = 540 each.
  const float tw = (x1 - x0 - 80 * s - 40 * s) / 2, ty = y0 + 190 * s, by = (880 - 110) * s;
  for (int i = 0; i < 2; ++i) {
    const float x = x0 + 40 * s + float(i) * (tw + 40 * s);
    const bool chosen = i == g_td.course;
    ta_race::tile_face(c, x, ty, x + tw, by, chosen);
    fe_course_map(c, kTdFile[i], x + 30 * s, ty + 24 * s, x + tw - 30 * s, by - 80 * s, !chosen);
    c.layer();
    const uint32_t ink = chosen ? kWhite : kLight;
    c.text(kTdName[i], x + tw / 2, by - 44 * s, 24 * s, ink, ink, kFeCentre, 1);
  }
  // offer() ignores cross while the garage is full, and this note is what tells the player why.
  const char* note = car_count() == kFullGarage
                         ? "Your garage is full: make room for the test car first."
                         : "Nothing is kept: no record, no day goes by, the car goes back to the dealer.";
  c.text(note, (x0 + x1) / 2, (880 - 50) * s, 18 * s, kGrey, kGrey, kFeCentre, 1);
  c.footer({{kLeftRightGlyph, "Choose"}, {kCrossGlyph, "Drive"}, {kCircleGlyph, "Cancel"}});
}
