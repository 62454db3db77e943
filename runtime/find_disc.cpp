// The search for a disc image when none is configured: the folder the
// program was started from, the program's folder and the two above it, each
// with its subfolders; names that carry the game's title or catalogue number
// first.
#include "runtime/disc.h"
#include "runtime/utf8_file.h"
#include "runtime/exec.h"
#include "runtime/iso9660.h"
#include "runtime/log.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

#ifdef _WIN32
#include <cstdlib>
#else
#include <unistd.h>
#endif

namespace fs = std::filesystem;

namespace {

std::string lower(std::string s) {
  for (char& c : s) c = char(std::tolower(uint8_t(c)));
  return s;
}

// The program file's folder, or empty when the system does not tell.
fs::path program_folder() {
#ifdef _WIN32
  // The C run time's copy of the program path.
  const wchar_t* p = _wpgmptr;
  if (!p || !*p) return {};
  return fs::path(p).parent_path();
#else
  std::error_code ec;
  fs::path p = fs::read_symlink("/proc/self/exe", ec);
  return ec ? fs::path() : p.parent_path();
#endif
}

void add_once(std::vector<std::string>& list, const std::string& path) {
  if (std::find(list.begin(), list.end(), path) == list.end()) list.push_back(path);
}

void scan_folder(const fs::path& folder, std::vector<std::string>& preferred,
                 std::vector<std::string>& other) {
  std::error_code ec;
  fs::directory_iterator it(folder, ec), end;
  for (; !ec && it != end; it.increment(ec)) {
    const fs::path& p = it->path();
    std::string ext = lower(rt_utf8(p.extension()));
    if (ext != ".cue" && ext != ".chd") continue;
    std::string name = lower(rt_utf8(p.filename()));
    bool named = name.find("torvi ancala") != std::string::npos ||
                 name.find("torvi_ancala") != std::string::npos ||
                 name.find("torviancala") != std::string::npos ||
                 name.find("kvus-70813") != std::string::npos;
    add_once(named ? preferred : other, rt_utf8(p));
  }
}

}  // namespace

const char* const kDiscNotTheGame = "This disc image isn't Torvi Ancala (USA), KVUS-70813.";
const char* const kDiscGone = "The disc image isn't there any more.";
const char* const kDiscOnlyRelease =
    "It's the only release this recompilation runs: pick that disc's .cue or .chd file.";

std::string disc_track_missing(const std::string& name) {
  return "The .cue lists " + name + ", which isn't beside it.";
}

std::vector<std::string> disc_search_roots(const std::string& start_folder) {
  std::vector<std::string> roots{start_folder.empty() ? std::string(".") : start_folder};
  fs::path prog = program_folder();
  if (!prog.empty()) {
    roots.push_back(rt_utf8(prog));
    roots.push_back(rt_utf8(prog.parent_path()));
    roots.push_back(rt_utf8(prog.parent_path().parent_path()));
  }
  return roots;
}

std::string find_disc(const std::vector<std::string>& roots) {
  std::vector<std::string> preferred, other;
  for (const std::string& root : roots) {
    std::vector<fs::path> folders{rt_path(root)};
    std::error_code ec;
    fs::directory_iterator it(rt_path(root), ec), end;
    for (; !ec && it != end; it.increment(ec)) {
      std::error_code dir_ec;
      if (it->is_directory(dir_ec)) folders.push_back(it->path());
    }
    for (const fs::path& f : folders) scan_folder(f, preferred, other);
  }
  // An image with the boot file that the start would refuse (a bad dump, a
  // demo) must not hide a good one beside it: the first that would boot is
  // taken; only when none would, the first with the boot file, so that its
  // refusal is what the player sees.
  preferred.insert(preferred.end(), other.begin(), other.end());
  std::string refused;
  for (const std::string& p : preferred) {
    if (!disc_is_torvi_ancala(p)) continue;
    if (const char* why = disc_boot_problem(p)) {
      rt_log(0, "disc search: passed over %s: %s", p.c_str(), why);
      if (refused.empty()) refused = p;
      continue;
    }
    rt_log(0, "disc search: chose %s", p.c_str());
    return p;
  }
  if (!refused.empty()) rt_log(0, "disc search: chose %s, though it would be refused", refused.c_str());
  return refused;
}
