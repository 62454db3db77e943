/*
 * Draws nothing and logs one fixed word per page call, so a test can check which pages ran and in
 * what order.
 */
#include "frontend/ta_prerace_pages.h"
#include "tests/fakes/fakes.h"

namespace {
std::vector<std::string> calls;
}  // namespace

namespace ta_prerace {

void table_screen(FeCanvas&) { calls.push_back("table"); }
void slider_screen(FeCanvas&) { calls.push_back("slider"); }
void chooser_screen(FeCanvas&) { calls.push_back("chooser"); }
void entry_list(FeCanvas&, const Pre&) { calls.push_back("entries"); }
void result_screen(FeCanvas&, const Pre&) { calls.push_back("result"); }

}  // namespace ta_prerace

const std::vector<std::string>& ta_prerace_pages_fake_calls() { return calls; }
// The log is file-wide, so calls from an earlier test stay until this runs.
void ta_prerace_pages_fake_reset() { calls.clear(); }
