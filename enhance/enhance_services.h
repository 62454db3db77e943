// What the enhancements ask of the host: the notice that confirms an
// automatic save and the analogue race controls of the input chain. The
// enhancements never name the host: they call through this one record, which
// the host fills in at start-up. Until then every entry is a harmless
// default (no notice, no wheel, stick or trigger levels), so the
// enhancements also run alone.
#pragma once
#include <string>

// The race controls as the last report of console port 1 left them.
struct RaceAnalogue {
  float gas = 0, brake = 0;  // 0 .. 1; 0 without analogue triggers
  bool wheel_active = false;
  float wheel_steer = 0;       // the wheel's steering, -1 .. 1
  bool pad_steer_active = false;
  float pad_steer = 0;         // in analog mode, the stick after dead zone and curve
};

struct EnhanceHostServices {
  // Shows (or refreshes) the notice that confirms an automatic save.
  void (*save_popup)(const std::string& title, const std::string& text);
  void (*race_analogue)(RaceAnalogue& out);
};

// The defaults: what the enhancements do with nothing above them.
EnhanceHostServices enhance_default_host_services();
extern EnhanceHostServices g_enhance_host;
