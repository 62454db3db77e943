// The least launcher, until the window exists: no window (the run goes on as
// if Play had been chosen).
#include "launcher/launcher_services.h"
#include "runtime/disc.h"
#include "runtime/log.h"

#include "host/config.h"

bool launcher_disc_ready() {
  if (g_cfg.disc.empty()) return false;
  Disc probe;
  return probe.open(g_cfg.disc);
}

void launcher_disc_rejected(const std::string& disc) {
  rt_log(0, "launcher: rejected disc image %s", disc.c_str());
}

bool run_launcher(const std::string&, const UpdateInfo*) { return true; }
