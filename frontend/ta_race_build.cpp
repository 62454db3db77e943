// The race pages' HD redraw: the page kind of this frame's reading picks the
// builder, and every page shares the chrome, the rail and the side panels
// here. The builders only draw; the game's own cursor says what is selected.
#include "frontend/ta_race_build.h"

#include "frontend/ta_garage.h"
#include "frontend/ta_race_pages.h"
#include "frontend/ta_screens_kit.h"

namespace ta_race {

bool selected_link(const FeTaPage& page, const std::string& name) {
  return page.current >= 0 && size_t(page.current) < page.links.size() && page.links[size_t(page.current)].name == name;
}

void page_rail(FeCanvas& c, const FeTaPage& page) {
  const int i = rail_item(page);
  if (i >= 0) ta_rail(c, i, int(page.order.size()) - i >= 5);
}

void side_panel(FeCanvas& c, float x0, float y0, float x1, float y1, uint32_t accent, uint32_t accent2) {
  const float s = c.scale;
  c.slant(x0, y0, x1, y1, 0, kPanel, kPanel2, 1.5f * s);
  c.rect(x0, y0, x1, y0 + 6 * s, accent, accent2);
}

float fit(const FeCanvas& c, const std::string& text, float size, float room, int font) {
  const float w = c.text_w(text, size, font);
  return w > room && room > 0 ? size * room / w : size;
}

}  // namespace ta_race

using namespace ta_race;

bool ta_race_build(FeCanvas& c) {
  refresh();
  const FeTaPage& page = g_page;
  switch (g_kind) {
    case 1:
      if (g_coll.open)
        collection(c);
      else
        home(c, page);
      return true;
    case 2:
      ta_frame(c, "fe_home", 0.55f, "SIMULATION MODE  /  MY HOME", "GARAGE");
      page_rail(c, page);
      ta_garage_build(c, selected_link(page, "LIST_GARAGE"));
      return true;
    case 3: garage_car(c, page); return true;
    case 4: taf(c, page); return true;
    case 5:
    case 6:
    case 7: event_list(c, page, g_kind); return true;
    case 8:
    case 9:
    case 10: course_list(c, page, g_kind); return true;
    case 11: return event_entry(c, page);
    case 12: race_info(c, page); return true;
    case 13: load_save(c, page); return true;
    case 14: return card_dialog(c, page);
    default: return false;
  }
}
