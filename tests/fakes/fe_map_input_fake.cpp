/*
 * Gives the showroom question the answer the test last set; false until then.
 */
#include "frontend/fe_screen.h"
#include "tests/fakes/fakes.h"

namespace {
bool showroom_answer = false;
}  // namespace

bool fe_showroom_screen() { return showroom_answer; }

void fe_showroom_fake_answer(bool showroom) { showroom_answer = showroom; }
