// The rename over a file where the system's rename replaces in one step and
// an open file never refuses it.
#ifndef _WIN32
#include "runtime/file_move.h"
#include "runtime/utf8_file.h"

#include <filesystem>

FileMove file_move_over(const std::string& from, const std::string& to) {
  FileMove r;
  std::error_code ec;
  std::filesystem::rename(rt_path(from), rt_path(to), ec);
  r.done = !ec;
  if (ec) r.why = ec.message();
  return r;
}
#endif
