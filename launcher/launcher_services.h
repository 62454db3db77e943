// What start-up asks of the launcher window and the release check.
#pragma once
#include <string>

#include <cstdint>

// An offered release, as the release check fills it.
struct UpdateInfo {
  bool answered = false;     // the service answered and the answer was read
  std::string error;         // why not
  bool newer = false;        // the release is newer than this build
  std::string version;       // its tag without a leading v
  std::string name;          // its title
  std::string notes;         // its release notes, as the service stores them
  std::string page_url;      // its web page
  std::string asset_name;    // the download chosen for this copy, empty when none fits
  bool is_zip = false;       // the download is unpacked, not run
  std::string download_url;  // where the download lies
  std::string sha256;        // its expected digest, when the release gives one
  std::string sha256_url;    // a checksum file, used when sha256 is empty
  uint64_t size = 0;         // its size in bytes, 0 when unknown
};

void update_cleanup();
// Whether game.disc names a usable image (launcher.cpp).
bool launcher_disc_ready();
// Records the image the start-up found to be the wrong disc.
void launcher_disc_rejected(const std::string& disc);
bool managed_by_quillrun();
std::string update_repo();
std::string app_version();
UpdateInfo update_check(const std::string& repository);
// The launcher window (launcher_win32.cpp); true when the game is to start.
bool run_launcher(const std::string& settings_file, const UpdateInfo* offer);
