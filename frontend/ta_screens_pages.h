// The career executable's pages the HD side draws itself (ta_screen_build
// chooses among them): the parts of them other builders and tests share.
#pragma once

#include <array>
#include <string>

#include "frontend/fe_canvas.h"

// The times the game drew on a licence test list's right side in the last
// frame, as captured: one a test, and the licence's total. Empty unless the
// page has its nine items.
struct LicenceTimes {
  std::array<std::string, 8> test;
  std::string total;
};
LicenceTimes ta_licence_times();
// A captured time as the HD pages show it: blanks dropped, the first ':' an
// apostrophe, any later one a full stop ("1:02:345" is "1'02.345").
std::string ta_time_text(const std::string& captured);

// The licence test list of class 0 B, 1 A, 2 International A.
void licence_tests(FeCanvas& c, int cls);
// The entry page of machine test 0 (400 m), 1 (1,000 m), 2 (top speed).
void machine_test_entry(FeCanvas& c, int test);

// The car wash page's watch back to its start: no car seen, no wash.
void ta_wash_page_reset();
