// A disc image as raw 2,352-byte sectors numbered from 0, with its track
// table: a cue sheet with its track files, or a CHD file.
#pragma once
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

struct chd_file;

class Disc {
 public:
  struct Track {
    std::string file;        // track file (cue images)
    FILE* fp = nullptr;      // open track file (cue images)
    bool audio = false;
    uint32_t first = 0;      // first absolute sector
    uint32_t count = 0;      // sectors the track spans
    uint32_t index1 = 0;     // absolute sector of INDEX 01
    uint32_t data_start = 0; // CHD: first sector whose data is stored
    uint32_t chd_frame = 0;  // CHD: frame holding data_start
  };

  Disc() = default;
  ~Disc();
  Disc(const Disc&) = delete;
  Disc& operator=(const Disc&) = delete;

  bool open(const std::string& path);
  void close();
  bool read_sector(uint32_t sector, uint8_t* buf);
  uint32_t track_start(int track) const;
  bool is_audio_at(uint32_t sector) const;

  const std::vector<Track>& track_list() const { return tracks; }
  uint32_t sector_count() const { return total_sectors; }
  // The CHD handle, for tests that count hunk reads (null for cue images).
  chd_file* chd_handle() const { return chd; }
  // How many hunks have been decoded since the image was opened.
  uint64_t hunk_reads() const { return hunk_decodes; }

 private:
  bool open_cue(const std::string& path);
  bool open_chd(const std::string& path);

  std::vector<Track> tracks;
  uint32_t total_sectors = 0;
  chd_file* chd = nullptr;
  std::vector<uint8_t> hunk_buf;
  uint32_t cached_hunk = ~0u;
  uint32_t frames_per_hunk = 0;
  uint32_t chd_frames = 0;
  uint64_t hunk_decodes = 0;
  bool unreadable = false;  // a track file's read failed and has not come back since
};

extern Disc g_disc;

// The most sectors a CD holds: 80 minutes of 75 sectors a second. An image
// claiming more is damaged, whatever its file size.
constexpr uint32_t kCdMaxSectors = 80 * 60 * 75;

bool disc_is_chd(const std::string& path);

// A cue sheet's track files, named alike by every reader of sheets. A FILE
// line: after a UTF-8 byte-order mark, spaces and tabs, "FILE" in any letter
// case, a space or a tab, more of them, then the name in double quotes (up to
// the next one). Lines without that keyword are kNone; a FILE line whose name
// is not quoted, or has no closing quote, is kUnquoted.
enum class CueFile { kNone, kQuoted, kUnquoted };
CueFile cue_file_line(const std::string& line, std::string& name);
// True when a sheet's track file may be opened: a file beside the sheet or
// below it, never a path from a root, a drive, a network share or a device,
// and none that climbs out of the sheet's folder (the image search opens
// sheets it found on its own).
bool cue_track_allowed(const std::string& name);

// The disc faults' first sentences, in one wording wherever a player meets
// them (the game's boxes, --prepare, the launcher's card); each place adds
// its own way out.
extern const char* const kDiscNotTheGame;  // "This disc image isn't Torvi Ancala (USA), KVUS-70813."
extern const char* const kDiscGone;        // "The disc image isn't there any more."
// What the game and --prepare say after kDiscNotTheGame.
extern const char* const kDiscOnlyRelease;
// "The .cue lists <name>, which isn't beside it."
std::string disc_track_missing(const std::string& name);

// Where the disc search looks: the folder the program was started from
// (given, since the data folder may have been made current since), then the
// program's folder and the two above it.
std::vector<std::string> disc_search_roots(const std::string& start_folder);
// The first image in the roots or their subfolders that holds the supported
// disc and would boot (the start's whole check), else the first that holds
// its boot file, else "". Logs what it passed over and what it chose.
std::string find_disc(const std::vector<std::string>& roots);
