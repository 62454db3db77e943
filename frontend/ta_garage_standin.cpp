// Least stand-in until the garage's entry rules land: no test-drive offer,
// no event with a rule, every car may enter.
#include "frontend/ta_garage.h"

bool ta_testdrive_open() { return false; }
std::string ta_entry_rule(const std::string&) { return {}; }
bool ta_entry_ok(const std::string&, int, std::string*) { return true; }
