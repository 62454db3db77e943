// Least stand-in until the HD front end lands: no HD screen is ever up.
#include "frontend/fe_screen.h"

namespace {
bool showroom_answer = false;  // STAND-IN test control, see the header
int screen_answer = 0;         // STAND-IN test control, see the header
}

bool fe_showroom_screen() { return showroom_answer; }

void fe_showroom_standin_answer(bool showroom) { showroom_answer = showroom; }
void fe_screen_standin_answer(int screen) { screen_answer = screen; }
int fe_screen() { return screen_answer; }
void fe_note_upload(int, int) {}
void fe_frame_done() {}
