/*
 * Sets the global host record, during static initialisation, to callbacks that do nothing or zero
 * their output.
 */
#include "enhance/enhance_services.h"

EnhanceHostServices enhance_default_host_services() {
  EnhanceHostServices s;
  s.save_popup = [](const std::string&, const std::string&) {};
  s.race_analogue = [](RaceAnalogue& out) { out = RaceAnalogue{}; };
  return s;
}

EnhanceHostServices g_enhance_host = enhance_default_host_services();
