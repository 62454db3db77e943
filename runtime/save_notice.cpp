/*
 * Shows an error box for the first file that could not be saved, and stays quiet after that
 * through one flag shared by every caller.
 */
#include "runtime/save_notice.h"
#include "runtime/host.h"

namespace {

bool said = false;

}  // namespace

void rt_player_file_unsaved(const char* what, const std::string& path, const std::string& why) {
  if (said) return;
  // Set before the box opens, so that a failure reported meanwhile adds none.
  said = true;
  std::string box = std::string("Your ") + what + " could not be saved:\n" + path + "\n(" + why +
                    ")\n\nThe game goes on, but what it saves from now on may be lost too. tarecomp.log in the "
                    "data folder names every file that was not saved.";
  host_error_box(box.c_str());
}

void rt_player_files_said() { said = true; }

void rt_player_files_reset_for_tests() { said = false; }
