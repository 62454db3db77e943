// The launcher on a machine without a window: no window (the run goes on as
// if Play had been chosen); paths are the system's own narrow text (UTF-8).
#include "launcher/launcher.h"
#include "runtime/utf8_file.h"

#include <filesystem>
#include <system_error>

namespace launcher {

bool launcher_file_exists(const std::string& path) {
  std::error_code ec;
  return std::filesystem::exists(rt_path(path), ec);
}

std::wstring widen_ansi(const std::string& text) { return widen_utf8(text); }

}  // namespace launcher

bool run_launcher(const std::string&, const UpdateInfo*) { return true; }
bool launcher_has_window() { return false; }
