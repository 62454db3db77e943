/*
 * Answers the screen number and the showroom question from two separate values; setting one leaves
 * the other, so a test keeps them in agreement.
 */
#include "frontend/fe_screen.h"
#include "tests/fakes/fakes.h"

namespace {
bool showroom_answer = false;
int screen_answer = 0;
}  // namespace

bool fe_showroom_screen() { return showroom_answer; }
int fe_screen() { return screen_answer; }

void fe_showroom_fake_answer(bool showroom) { showroom_answer = showroom; }
void fe_screen_fake_answer(int screen) { screen_answer = screen; }
