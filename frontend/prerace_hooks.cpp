// The car settings' parts tables and setting sliders as the HD pre-race
// pages capture them. Both hooks only read guest memory and then run the
// game's body once with the registers as they came.
#include "game/hooks/prerace.h"

#include <algorithm>

#include "frontend/ta_prerace.h"
#include "game/tamain/menus/prerace_cells.h"
#include "game/tamain/settings/parts_category_bar.h"
#include "game/tamain/settings/parts_menu_state.h"
#include "game/tamain/settings/parts_table.h"
#include "game/tamain/settings/slider_record.h"
#include "runtime/hook_calls.h"

namespace {

using namespace ta_prerace;

// The tables' call sites: PARTS SETTINGS and CHANGE PARTS.
constexpr uint32_t kSettingsTableCall = 0x80045210, kChangeTableCall = 0x80045800;
constexpr size_t kRowsMost = 16, kCategoriesMost = 8, kSlidersMost = 8;
constexpr int32_t kOptionsMost = int32_t(kRowSubLinesMost);
constexpr int32_t kOptionDecimals = 3;        // the options' values are drawn with three decimals
constexpr uint32_t kSliderSelectedArg = 20;  // the sixth argument, on the caller's stack

PRow row_at(uint32_t item) {
  PRow r;
  const uint32_t type = byte_at(item + kPartsRowByte), data = ta_guest_word(item + kPartsRowData);
  r.mode = int32_t(type & kRowKindMask);
  r.dim = (type & kRowHalfGrey) != 0;
  r.label = text_at(ta_guest_word(data + kRowLabel));
  switch (uint32_t(r.mode)) {
    case kRowTwoFigures:
      r.value_a = s16_at(data + kRowFirstValue);
      r.value_b = s16_at(data + kRowSecondValue);
      r.decimals = s8_at(data + kRowPairDecimals);
      break;
    case kRowFigure:
      r.value_a = s16_at(data + kRowValue);
      r.decimals = s8_at(data + kRowDecimals);
      break;
    case kRowSubLines: {
      r.decimals = kOptionDecimals;
      const int32_t n = std::min(s8_at(data + kRowSubCount), kOptionsMost);
      for (int32_t j = 0; j < n; ++j)
        r.options.emplace_back(text_at(ta_guest_word(data + kRowSubTexts + 4 * uint32_t(j))),
                               s16_at(data + kRowSubValues + 2 * uint32_t(j)));
      break;
    }
    case kRowText: r.text = text_at(ta_guest_word(data + kRowValueText)); break;
    default: break;  // a label only
  }
  return r;
}

PTable table_at(uint32_t table, bool change) {
  PTable t;
  t.which = change ? 1 : 0;
  t.title = g_title;
  t.title_y = g_title_y;
  t.heading = text_at(ta_guest_word(table + kPartsTableTitle));
  t.column_a = text_at(ta_guest_word(table + kPartsTableHeader1));
  t.column_b = text_at(ta_guest_word(table + kPartsTableHeader2));
  t.cursor = s8_at(table + kPartsTableCursor);
  t.focus = byte_at(kPreraceState) != 0;
  const int32_t rows = s8_at(table + kPartsTableRows);
  const uint32_t items = ta_guest_word(table + kPartsTableRowArray);
  for (int32_t i = 0; i < rows && size_t(i) < kRowsMost; ++i) t.rows.push_back(row_at(items + kPartsRowSize * uint32_t(i)));
  // The category bar beside the table: each category is a table whose
  // title is the category's name.
  const uint32_t bar = change ? kChangeBar : kSettingsBar;
  const uint32_t categories = change ? kChangeCategories : kSettingsCategories;
  t.category = s8_at(bar + kBarCursor);
  const int32_t n = s8_at(bar + kBarCount);
  for (int32_t i = 0; i < n && size_t(i) < kCategoriesMost; ++i) {
    const uint32_t p = ta_guest_word(categories + 4 * uint32_t(i));
    t.categories.push_back(text_pointer(p) ? text_at(ta_guest_word(p + kPartsTableTitle)) : std::string());
  }
  return t;
}

}  // namespace

void hook_parts_table(CPU* cpu, NativeFn body) {
  const uint32_t ra = cpu->ra();
  if ((ra == kSettingsTableCall || ra == kChangeTableCall) && resident_is("tamain")) {
    parts_frame();
    PTable t = table_at(cpu->a1(), ra == kChangeTableCall);
    // Of two tables in a frame, the one whose page title is nearest the top.
    if (g_table_pending.heading.empty() || from_top(t.title_y) < from_top(g_table_pending.title_y))
      g_table_pending = std::move(t);
    g_table_seen = ta_now();
  }
  body(cpu);
}

void hook_parts_slider(CPU* cpu, NativeFn body) {
  if (resident_is("tamain")) {
    parts_frame();
    const uint32_t item = cpu->a1();
    PSlider s;
    s.label = text_at(ta_guest_word(item + kSliderLabel));
    s.min = s16_at(item + kSliderLow);
    s.max = s16_at(item + kSliderHigh);
    s.value = s16_at(item + kSliderCurrent);
    s.decimals = s8_at(item + kSliderDecimals);
    s.bias = s16_at(item + kSliderShownFrom);
    s.selected = ta_guest_word(cpu->sp() + kSliderSelectedArg) != 0;
    s.record = item;
    if (g_sliders_pending.sliders.empty()) {
      g_sliders_pending.title = g_title;
      g_sliders_pending.title_y = g_title_y;
    }
    // Two of the game's frames fall in one frame number every second blank
    // (the runner waits one blank a frame, every second buffer swap one more,
    // which the next frame counts and so runs at once), each drawing the
    // list: a record drawn again replaces its first drawing, so the page
    // shows each slider once, as the later frame left it.
    std::vector<PSlider>& list = g_sliders_pending.sliders;
    const auto again = std::find_if(list.begin(), list.end(), [&](const PSlider& o) { return o.record == item; });
    // A slider drawn under another page's title belongs to no page here.
    if (g_sliders_pending.title == g_title) {
      if (again != list.end()) *again = std::move(s);
      else if (list.size() < kSlidersMost) list.push_back(std::move(s));
    }
    g_slider_seen = ta_now();
  }
  body(cpu);
}
