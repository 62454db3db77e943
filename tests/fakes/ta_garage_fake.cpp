/*
 * Answers entry questions from one shared record that a test fills, and logs each link and slot
 * asked about.
 */
#include "frontend/ta_garage.h"
#include "tests/fakes/fakes.h"

GarageRulesFake& ta_garage_fake() {
  static GarageRulesFake fake;
  return fake;
}

bool ta_testdrive_open() { return false; }
std::string ta_entry_rule(const std::string& link) {
  const auto it = ta_garage_fake().rules.find(link);
  return it == ta_garage_fake().rules.end() ? std::string() : it->second;
}
bool ta_entry_ok(const std::string& link, int slot, std::string* why) {
  GarageRulesFake& f = ta_garage_fake();
  f.asked.push_back({link, slot});
  const bool ok = f.refused.count(link) == 0;
  // A refused link that has no rule gives an empty reason.
  if (!ok && why) *why = ta_entry_rule(link);
  return ok;
}
