// Renaming a file over another, the last step of a file's replacement.
#pragma once
#include <string>

struct FileMove {
  bool done = false;
  // Refused while another process holds either file open (a virus scanner,
  // a backup or sync tool, an editor): the same move may succeed moments later.
  bool busy = false;
  std::string why;  // the system's reason, when it failed
};

// Renames `from` over `to` (both UTF-8), replacing `to` when it exists.
FileMove file_move_over(const std::string& from, const std::string& to);
