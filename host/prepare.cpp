// Preparation of the data folder: one pass over the disc image the user
// picked, reported line by line on standard output for the launcher.
#include "host/prepare.h"
#include "runtime/utf8_file.h"
#include "launcher/launcher_services.h"
#include "runtime/disc.h"
#include "runtime/exec.h"
#include "runtime/file_replace.h"
#include "runtime/log.h"
#include "runtime/mem.h"

#include <algorithm>
#include <cctype>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The one verified raw dump of KVUS-70813 (a single data track): its CRC-32
// and its size in bytes as the dump record publishes them. They only decide
// the "Matches the verified Redump dump" line and the stamp's " redump" mark.
// This build does not carry the record's values yet; a size of 0 matches no
// image (an empty image is refused earlier), so every image is reported as
// "Not the Redump dump" and prepared all the same.
constexpr uint32_t kRedumpCrc32 = 0x00000000;
constexpr uint64_t kRedumpSize = 0;

constexpr uint64_t kSector = 2352;
constexpr size_t kChunk = 4194304;             // the hashing reads of a cue image
constexpr size_t kMaxSheetBytes = 1 << 20;     // a cue sheet is a few lines of text
constexpr size_t kLineBytes = 1024;
const char* const kStamp = "cache/prepared.txt";

const char* const kPickAgain = "Pick your Torvi Ancala (USA) .cue or .chd file.";

uint32_t known_crc = kRedumpCrc32;
uint64_t known_size = kRedumpSize;

struct CrcTable {
  uint32_t v[256];
  constexpr CrcTable() : v() {
    for (uint32_t i = 0; i < 256; ++i) {
      uint32_t c = i;
      for (int k = 0; k < 8; ++k) c = c & 1 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      v[i] = c;
    }
  }
};
constexpr CrcTable kCrc;

// Standard output is a terminal: a person reads the lines, not a launcher.
bool at_terminal = false;
// The step the progress line open on the terminal shows (its text without
// the percentage) and its width; empty and 0 when no line is open.
std::string open_step;
size_t open_width = 0;

void to_console(const std::string& text) { prepare_console_write(text.data(), text.size()); }

// A protocol line as a person at a terminal reads it: each step of the
// progress on a line of its own with a bar, a step's percentages updating
// that line in place; a message once, on a line of its own (a refusal's copy
// for a launcher's error page is left out).
void show_at_terminal(const char* line) {
  static const char kProgress[] = "progress ", kRefusal[] = "wrong-input game ";
  if (std::strncmp(line, kRefusal, sizeof kRefusal - 1) == 0) return;
  std::string shown;
  if (std::strncmp(line, kProgress, sizeof kProgress - 1) != 0) {
    to_console(std::string(open_width ? "\n" : "") + line + "\n");
    open_step.clear();
    open_width = 0;
    return;
  }
  char* text = nullptr;
  double fraction = std::strtod(line + sizeof kProgress - 1, &text);
  while (*text == ' ') ++text;
  constexpr int kBar = 24;
  int filled = int(std::clamp(fraction, 0.0, 1.0) * kBar + 0.5);
  // Appended piece by piece: mingw's GCC 12 warns (-Wrestrict, wrongly) of
  // a literal added before a temporary string.
  std::string bar = "[";
  bar.append(size_t(filled), '#').append(size_t(kBar - filled), '-').append("] ").append(text);
  std::string step(text, std::strcspn(text, "("));
  if (open_width && step == open_step) {
    shown = "\r" + bar;
    // Spaces over what a longer line before left standing.
    if (bar.size() < open_width) shown.append(open_width - bar.size(), ' ');
  } else {
    shown = (open_width ? "\n" : "") + bar;
  }
  open_step = step;
  open_width = bar.size();
  if (fraction >= 1) {
    shown += '\n';
    open_step.clear();
    open_width = 0;
  }
  to_console(shown);
}

// One protocol line: to standard output when there is one, and to the log.
void say(const char* format, ...) __attribute__((format(printf, 1, 2)));
void say(const char* format, ...) {
  char line[kLineBytes];
  va_list ap;
  va_start(ap, format);
  std::vsnprintf(line, kLineBytes - 1, format, ap);  // at most 1,022 characters
  va_end(ap);
  size_t n = std::strlen(line);
  if (at_terminal) {
    show_at_terminal(line);
  } else {
    line[n] = '\n';
    prepare_console_write(line, n + 1);
    line[n] = 0;
  }
  rt_log(0, "%s", line);
}

// A refusal: the message, then the same message for the launcher's error
// page, then the end of the process.
[[noreturn]] void wrong(int code, const std::string& message) {
  say("%s", message.c_str());
  say("wrong-input game %s", message.c_str());
  rt_log_close();
  std::exit(code);
}

std::string lower(std::string s) {
  for (char& c : s) c = char(std::tolower(uint8_t(c)));
  return s;
}

std::string base_name(const std::string& path) { return rt_utf8(rt_path(path).filename()); }

// A track named by its file name alone (a sheet's names may have either separator).
std::string not_beside(const std::string& track) {
  std::string name = track.substr(track.find_last_of("/\\") + 1);
  return disc_track_missing(name) + " Keep every .bin of the dump in the .cue's folder.";
}

// The track files a cue sheet names, in order, joined to its folder; or
// what is wrong with the sheet.
std::string cue_tracks(const std::string& path, std::vector<std::string>& tracks) {
  const char* const kCannotOpen = "That .cue file can't be opened.";
  FILE* f = rt_fopen(path, "rb");
  if (!f) return kCannotOpen;
  std::string text;
  char chunk[4096];
  size_t n;
  while (text.size() <= kMaxSheetBytes && (n = std::fread(chunk, 1, sizeof chunk, f)) > 0)
    text.append(chunk, n);
  bool failed = std::ferror(f) != 0;
  std::fclose(f);
  if (failed || text.size() > kMaxSheetBytes) return kCannotOpen;

  fs::path folder = rt_path(path).parent_path();
  for (size_t pos = 0; pos < text.size();) {
    size_t end = text.find('\n', pos);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(pos, end - pos);
    pos = end + 1;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::string name;
    CueFile kind = cue_file_line(line, name);
    if (kind == CueFile::kNone) continue;
    if (kind == CueFile::kUnquoted)
      return "That .cue file names a track without quotes, which this game can't read. Open the .cue in a text "
             "editor and put the track's name in double quotes: FILE \"name.bin\" BINARY.";
    if (!cue_track_allowed(name)) return not_beside(name);
    tracks.push_back(rt_utf8(folder / rt_path(name)));
  }
  if (tracks.empty())
    return "That .cue file lists no tracks. Pick the .cue that came with your Torvi Ancala (USA) dump.";
  return {};
}

// The stamp's text up to its CRC line: this build, the image, and every
// track file's size and last-write time.
std::string expected_stamp(const std::string& disc, const std::vector<std::string>& tracks,
                           const std::vector<uint64_t>& sizes) {
  std::error_code ec;
  fs::path abs = fs::absolute(rt_path(disc), ec);
  std::string e = std::string("build ") + app_version() + "\n";
  e += "disc " + (ec ? disc : rt_utf8(abs)) + "\n";
  for (size_t i = 0; i < tracks.size(); ++i) {
    auto t = fs::last_write_time(tracks[i], ec);
    long long ticks = ec ? 0 : (long long)t.time_since_epoch().count();
    char tail[64];
    std::snprintf(tail, sizeof tail, " %llu@%lld\n", (unsigned long long)sizes[i], ticks);
    e += "track " + base_name(tracks[i]) + tail;
  }
  return e;
}

// Whether the stamp names this image: it was prepared in this folder before.
bool prepared_before(const std::string& path) {
  std::error_code ec;
  fs::path abs = fs::absolute(rt_path(path), ec);
  std::string line = "\ndisc " + (ec ? path : rt_utf8(abs)) + "\n";
  FILE* f = std::fopen(kStamp, "rb");
  if (!f) return false;
  char head[4096];
  size_t n = std::fread(head, 1, sizeof head, f);
  std::fclose(f);
  return std::string(head, n).find(line) != std::string::npos;
}

// Whether the stamp on disk still describes this image (only as many bytes
// as the expected text are read).
bool stamp_matches(const std::string& e) {
  FILE* f = std::fopen(kStamp, "rb");
  if (!f) return false;
  std::string have(e.size(), '\0');
  size_t n = std::fread(have.data(), 1, have.size(), f);
  std::fclose(f);
  return n == e.size() && have == e;
}

// Through a temporary renamed over the stamp, so that a write cut short never
// leaves a stamp that begins with the expected text.
bool write_stamp(const std::string& text) { return bool(file_replace(kStamp, text.data(), text.size())); }

// Progress of the CRC pass, one line per 5 %.
struct Progress {
  uint64_t total;
  int last = -1;
  void report(uint64_t done) {
    uint64_t t = total ? total : 1;
    int p = int(done * 100 / t);
    if (p / 5 == last / 5) return;
    last = p;
    say("progress %.2f Reading your disc image (%d%%)", 0.05 + 0.85 * double(done) / double(t), p);
  }
};

uint32_t crc_chd(uint64_t total, std::vector<uint8_t>& buf) {
  Progress progress{total};
  uint32_t crc = 0;
  uint64_t done = 0;
  for (uint32_t s = 0; s < g_disc.sector_count(); ++s) {
    if (!g_disc.read_sector(s, buf.data()))
      wrong(2, "The .chd couldn't be read to the end (sector " + std::to_string(s) +
                   "). It may be damaged: make it again with chdman createcd.");
    crc = prepare_crc32(crc, buf.data(), kSector);
    done += kSector;
    progress.report(done);
  }
  return crc;
}

uint32_t crc_tracks(const std::vector<std::string>& tracks, uint64_t total, std::vector<uint8_t>& buf) {
  Progress progress{total};
  uint32_t crc = 0;
  uint64_t done = 0;
  for (const std::string& track : tracks) {
    std::string name = base_name(track);
    FILE* f = rt_fopen(track, "rb");
    if (!f) wrong(2, name + " can't be opened. Check it isn't in use, then pick the .cue again.");
    for (;;) {
      size_t n = std::fread(buf.data(), 1, buf.size(), f);
      if (n > 0) {
        crc = prepare_crc32(crc, buf.data(), n);
        done += n;
        progress.report(done);
      }
      if (n == buf.size()) continue;
      if (std::ferror(f)) {
        std::fclose(f);
        wrong(2, name + " couldn't be read to the end. The dump may be damaged: make it again from your disc.");
      }
      break;
    }
    std::fclose(f);
  }
  return crc;
}

// What is wrong with the image's files before any sector is read, or empty:
// then `tracks` holds its files (the .chd alone) and `sizes` their lengths.
std::string image_files(const std::string& path, bool& chd, std::vector<std::string>& tracks,
                        std::vector<uint64_t>& sizes) {
  std::error_code ec;
  if (path.empty()) return std::string("No disc image was given. ") + kPickAgain;
  if (!fs::is_regular_file(rt_path(path), ec)) {
    // "Isn't there any more" only of an image prepared here before.
    if (prepared_before(path))
      return std::string(kDiscGone) + " Pick your Torvi Ancala (USA) .cue or .chd file again.";
    return "The disc image can't be read: there is no file " + path + ". " + kPickAgain;
  }

  chd = disc_is_chd(path);
  std::string ext = lower(rt_utf8(rt_path(path).extension()));
  if (ext == ".chd" && !chd)
    return "That .chd file isn't a CHD disc image (it may be damaged). Make it again with chdman createcd.";
  if (chd) {
    tracks = {path};
  } else if (ext == ".cue") {
    if (std::string problem = cue_tracks(path, tracks); !problem.empty()) return problem;
  } else {
    return "That's a " + (ext.empty() ? std::string("file without an extension") : ext + " file") +
           ". Pick the disc image's .cue file (with its .bin beside it) or its .chd file.";
  }
  for (const std::string& track : tracks) {
    fs::path p = rt_path(track);
    uint64_t size = fs::is_regular_file(p, ec) ? fs::file_size(p, ec) : 0;
    if (ec || !fs::is_regular_file(p, ec))
      return not_beside(track);
    sizes.push_back(size);
  }
  return {};
}

}  // namespace

std::string prepare_image_problem(const std::string& path, std::vector<std::string>* tracks_out) {
  bool chd = false;
  std::vector<std::string> tracks;
  std::vector<uint64_t> sizes;
  std::string problem = image_files(path, chd, tracks, sizes);
  if (tracks_out) *tracks_out = std::move(tracks);
  return problem;
}

uint32_t prepare_crc32(uint32_t crc, const uint8_t* data, size_t n) {
  crc = ~crc;
  for (size_t i = 0; i < n; ++i) crc = kCrc.v[(crc ^ data[i]) & 0xFF] ^ (crc >> 8);
  return ~crc;
}

void prepare_set_known_dump(uint32_t crc, uint64_t size) {
  known_crc = crc;
  known_size = size;
}

int run_prepare(const std::string& path) {
  rt_log_to("prepare.log");
  at_terminal = prepare_console_is_terminal();
  say("progress 0.01 Checking your disc image");

  bool chd = false;
  std::vector<std::string> tracks;
  std::vector<uint64_t> sizes;
  std::string problem = image_files(path, chd, tracks, sizes);
  if (!problem.empty()) wrong(2, problem);
  uint64_t total = 0;
  for (uint64_t size : sizes) total += size;
  std::error_code ec;

  std::string stamp = expected_stamp(path, tracks, sizes);
  if (stamp_matches(stamp)) {
    say("progress 1 Already built");
    return 0;
  }
  fs::remove(kStamp, ec);

  if (!g_disc.open(path))
    wrong(2, chd ? "That .chd can't be read as a CD image. Make it again with chdman createcd from your .cue."
                 : "That disc image can't be read. Pick your Torvi Ancala (USA) .cue file again.");
  mem_init();
  uint32_t entry = 0, gp = 0, unpacked = 0;
  const char* module = nullptr;
  if (const char* reason = load_boot_exe(entry, gp, unpacked, module)) {
    rt_log(0, "boot executable: %s", reason);
    wrong(3, std::string(kDiscNotTheGame) + " " + kDiscOnlyRelease);
  }
  say("progress 0.05 Torvi Ancala (USA), KVUS-70813");

  std::vector<uint8_t> buf(kChunk);
  uint32_t crc = 0;
  if (chd) {
    total = uint64_t(g_disc.sector_count()) * kSector;
    crc = crc_chd(total, buf);
  } else {
    crc = crc_tracks(tracks, total, buf);
  }
  if (total % kSector)
    wrong(2, "The disc image's size isn't a whole number of 2352-byte sectors, so it isn't a raw .bin dump. "
             "Make a .cue / .bin dump of your disc.");

  bool matched = g_disc.track_list().size() == 1 && total == known_size && crc == known_crc;
  if (matched)
    say("progress 0.92 Matches the verified Redump dump");
  else
    say("progress 0.92 Not the Redump dump (CRC32 %08x, %llu bytes); it should still play", crc,
        (unsigned long long)total);

  say("progress 0.95 Setting up the data folder");
  for (const char* folder : {"saves", "screenshots", "cache"}) {
    fs::create_directories(folder, ec);
    if (ec) {
      say("The data folder can't be written (%s: %s).", folder, ec.message().c_str());
      say("Check that the data folder isn't read-only and has room, then prepare the disc again.");
      return 1;
    }
  }

  char crc_line[48];
  std::snprintf(crc_line, sizeof crc_line, "crc32 %x%s\n", crc, matched ? " redump" : "");
  if (!write_stamp(stamp + crc_line)) {
    say("The data folder can't be written. Check that it isn't read-only and has room, then prepare the disc "
        "again.");
    return 1;
  }
  say("progress 1 Ready to play");
  return 0;
}
