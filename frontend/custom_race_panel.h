// The custom race panel as the host frame drives it, and the page state its
// input moves through.
#pragma once
#include <cstdint>

#include "frontend/fe_canvas.h"
#include "frontend/menu_input.h"

bool custom_race_panel_open();
// The frame's menu input while the panel is open.
void custom_race_panel_update(const MenuInput& in);
// The host's per-frame build after the overlay's: the panel draws through
// the front end's screen instead, so this builds nothing.
void custom_race_panel_build();
// The panel's screen for the frame build; false when it has nothing to show.
bool custom_race_fe_build(FeCanvas& c);

// The pages: 0 difficulty, 1 car list, 2 car set-up, 3 course.
extern int32_t g_panel_page;
extern int32_t g_list_maker;  // maker row of the car list
extern int32_t g_list_cur;    // highlighted position in the maker's list
extern int32_t g_list_top;    // first position shown
extern int32_t g_opt_row;     // set-up row: 0 transmission, 1 colour, 2 choose course
extern int32_t g_course_top;  // first course shown

// The car list opened on the chosen car's maker, the car highlighted.
void open_list();
// The car's card: maker, name and figures, or how the car list comes to be
// when there is none. Reference units: x from the band's left, y from the top.
void car_panel(FeCanvas& c, int32_t car, float x0, float y0, float x1);
// The pages as at the start of a run.
void custom_race_panel_reset();
