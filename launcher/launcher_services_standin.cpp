// The least release check, until the network client exists: it answers at
// once that it cannot ask.
#include "launcher/launcher_services.h"

#include "host/config.h"

#include <cstdlib>
#include <cstring>

void update_cleanup() {}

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
