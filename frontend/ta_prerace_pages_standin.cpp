// Least stand-in of the pre-race pages not built yet: the parts table, the
// setting sliders, the part chooser, the entry list and the race result
// draw nothing.
#include "frontend/ta_prerace_pages.h"

namespace ta_prerace {

void table_screen(FeCanvas&) {}
void slider_screen(FeCanvas&) {}
void chooser_screen(FeCanvas&) {}
void entry_list(FeCanvas&, const Pre&) {}
void result_screen(FeCanvas&, const Pre&) {}

}  // namespace ta_prerace
