// What start-up asks of the launcher window and the release check.
#pragma once
#include <string>

struct UpdateInfo {
  bool answered = false;  // the service gave a usable answer
  std::string error;      // why not
  bool newer = false;     // a newer release than this build exists
  std::string version;    // the latest release's version text
  std::string url;        // where its download lies
};

void update_cleanup();
bool launcher_disc_ready();
void launcher_disc_rejected(const std::string& disc);
bool managed_by_quillrun();
std::string update_repo();
std::string app_version();
UpdateInfo update_check(const std::string& repository);
bool run_launcher(const std::string& settings_file, const UpdateInfo* offer);
