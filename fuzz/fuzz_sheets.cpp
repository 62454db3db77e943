// Fuzzing the two readers of a player's cue sheet before anything plays: the
// launcher's check (its own line reader, then the start-up's boot check) and
// the preparation's (the track files and their sizes). Both get the same
// sheet, with three track files and a folder beside it. A sheet the
// preparation takes, whose lines fit the launcher's 1,024-byte line buffer,
// is complete to the launcher too, naming the same track files in the same
// order. The launcher looks up no name the disc's reader refuses. (The
// launcher reads a longer line in pieces, as its reading is specified, and a
// piece may begin anywhere in it.)
#include "fuzz/fuzz_kit.h"
#include "host/prepare.h"
#include "launcher/launcher.h"
#include "runtime/disc.h"
#include "runtime/mem.h"
#include "runtime/utf8_file.h"

#include <filesystem>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::begin();
  static bool made = [] {
    mem_init();
    fuzz::put_file("a.bin", std::vector<uint8_t>(2352 * 4, 0x11));
    fuzz::put_file("b.bin", std::vector<uint8_t>(2352 + 100, 0x22));
    fuzz::put_file("c d.bin", std::vector<uint8_t>());
    std::error_code ec;
    std::filesystem::create_directories(fuzz::scratch() + "/sub", ec);
    fuzz::put_file("sub/e.bin", std::vector<uint8_t>(2352, 0x33));
    return true;
  }();
  (void)made;
  std::string path = fuzz::put_file("sheet.cue", data, size);

  std::vector<std::string> tracks;
  std::string problem = prepare_image_problem(path, &tracks);

  launcher::DiscState d;
  d.disc = path;
  std::vector<std::string> asked;
  launcher::check_disc(d, [&](const std::string& p) {
    // Only a name the disc's reader takes is looked up, and only beside the sheet.
    const std::string beside = fuzz::scratch() + "/";
    FUZZ_CHECK(p.compare(0, beside.size(), beside) == 0 && cue_track_allowed(p.substr(beside.size())));
    asked.push_back(p);
    std::error_code ec;
    return std::filesystem::exists(rt_path(p), ec);
  });
  FUZZ_CHECK(d.state == launcher::kDiscUnusable || d.state == launcher::kDiscReady);
  if (!problem.empty()) return 0;
  // A CHD, whatever its name, is read by neither as a sheet.
  if (disc_is_chd(path)) {
    FUZZ_CHECK(tracks == std::vector<std::string>{path} && asked.empty());
    return 0;
  }

  FUZZ_CHECK(!tracks.empty());
  // The track files lie beside the sheet or below it.
  for (const std::string& t : tracks) {
    std::string normal = rt_utf8(rt_path(t).lexically_normal());
    FUZZ_CHECK(normal.compare(0, fuzz::scratch().size() + 1, fuzz::scratch() + "/") == 0);
  }
  for (size_t start = 0; start < size;) {
    const uint8_t* nl = static_cast<const uint8_t*>(std::memchr(data + start, '\n', size - start));
    size_t end = nl ? size_t(nl - data) + 1 : size;
    if (end - start > 1023) return 0;
    start = end;
  }
  // No track missing and none unread: every one the launcher counted was asked for.
  FUZZ_CHECK(d.msg.find(L"missing") == std::wstring::npos && d.msg.find(L".cue sheet") == std::wstring::npos);
  FUZZ_CHECK(asked == tracks);
  return 0;
}
