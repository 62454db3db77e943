/*
 * Answers whether the dealer page is claimed, as the test last set it; false at first.
 */
#include "frontend/ta_dealer_model.h"
#include "tests/fakes/fakes.h"

namespace {
bool claimed = false;
}  // namespace

bool ta_dealer_page() { return claimed; }
void ta_dealer_page_fake_answer(bool c) { claimed = c; }
