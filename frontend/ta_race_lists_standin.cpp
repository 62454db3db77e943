// Least stand-ins until the race menu, the event and course lists, the event
// and race information pages and LOAD & SAVE land: they draw nothing, and
// the event page and the card dialogs know no page.
#include "frontend/ta_race_pages.h"

namespace ta_race {

void taf(FeCanvas&, const FeTaPage&) {}
void event_list(FeCanvas&, const FeTaPage&, int) {}
void course_list(FeCanvas&, const FeTaPage&, int) {}
bool event_entry(FeCanvas&, const FeTaPage&) { return false; }
void race_info(FeCanvas&, const FeTaPage&) {}
void load_save(FeCanvas&, const FeTaPage&) {}
bool card_dialog(FeCanvas&, const FeTaPage&) { return false; }

}  // namespace ta_race
