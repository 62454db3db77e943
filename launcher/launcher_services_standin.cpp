// The least launcher and release check, until the window and the network
// client exist: no window (the run goes on as if Play had been chosen), no
// release check (it answers at once that it cannot ask).
#include "launcher/launcher_services.h"
#include "runtime/disc.h"
#include "runtime/log.h"

#include "host/config.h"

#include <cstdlib>
#include <cstring>

void update_cleanup() {}

bool launcher_disc_ready() {
  if (g_cfg.disc.empty()) return false;
  Disc probe;
  return probe.open(g_cfg.disc);
}

void launcher_disc_rejected(const std::string& disc) {
  rt_log(0, "launcher: rejected disc image %s", disc.c_str());
}

bool managed_by_quillrun() {
  const char* v = std::getenv("QUILLRUN");
  return v && std::strcmp(v, "1") == 0;
}

std::string update_repo() { return config_str("update.repo", ""); }

// The build's version text.
std::string app_version() { return "0.9.1"; }

UpdateInfo update_check(const std::string&) {
  UpdateInfo info;
  info.error = "no release check in this build";
  return info;
}

bool run_launcher(const std::string&, const UpdateInfo*) { return true; }
