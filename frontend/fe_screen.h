// What the run time asks of the HD front end about the current screen.
#pragma once

// The current HD screen shows the game's 3D car showroom.
bool fe_showroom_screen();

// STAND-IN test control, goes with the stand-in: what fe_showroom_screen
// answers (false at start). Tests only.
void fe_showroom_standin_answer(bool showroom);
