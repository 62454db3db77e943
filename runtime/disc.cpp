/*
 * Opens a CD image, either a cue sheet with raw track files or a CHD, and serves it as one run of
 * 2352-byte sectors. open() tells the two apart by the file's first bytes and hands it to a parser
 * that fills the track table; close() wipes whatever a failed parse left. read_sector() then finds
 * the track holding a sector and reads it from that track's file, or out of the one decoded hunk
 * kept in hunk_buf. Reads change the file handles, the hunk cache and the unreadable flag, so
 * reads on one Disc must not overlap.
 */
#include "runtime/disc.h"
#include "runtime/file_name.h"
#include "runtime/utf8_file.h"
#include "runtime/chd.h"
#include "runtime/file_read.h"
#include "runtime/log.h"

#include <cctype>
#include <cstring>
#include <filesystem>

#if defined(__SSE2__) || defined(_M_X64)
#include <emmintrin.h>
#endif

namespace fs = std::filesystem;

Disc g_disc;

namespace {

constexpr uint32_t kSector = 2352;
constexpr uint32_t kFrame = 2448;  // a CHD frame: the sector and 96 subcode bytes
constexpr size_t kMaxSheetBytes = 1 << 20;
constexpr size_t kMaxTracks = 99;

// The cast matters: toupper is undefined for negative values, which bytes above 0x7F are where
// char is signed.
std::string upper(std::string s) {
  for (char& c : s) c = char(std::toupper(uint8_t(c)));
  return s;
}

// Words of a line, split at blanks.
std::vector<std::string> words(const std::string& line, size_t max) {
  std::vector<std::string> out;
  size_t i = 0;
  while (i < line.size() && out.size() < max) {
    while (i < line.size() && std::isspace(uint8_t(line[i]))) ++i;
    size_t j = i;
    while (j < line.size() && !std::isspace(uint8_t(line[j]))) ++j;
    // Trailing blanks leave j equal to i at the end of the line; without the test they would add
    // an empty word.
    if (j > i) out.push_back(line.substr(i, j - i));
    i = j;
  }
  return out;
}

bool blank(char c) { return c == ' ' || c == '\t'; }

}  // namespace

Disc::~Disc() { close(); }

CueFile cue_file_line(const std::string& line, std::string& name) {
  size_t i = 0;
  while (i < line.size() && (blank(line[i]) || line[i] == '\xEF' || line[i] == '\xBB' || line[i] == '\xBF')) ++i;
  // The length test comes first so that line[i + 4] stays in range. A word that merely begins with
  // the keyword, such as FILENAME, fails the blank test.
  if (line.size() - i < 5 || upper(line.substr(i, 4)) != "FILE" || !blank(line[i + 4])) return CueFile::kNone;
  i += 5;
  while (i < line.size() && blank(line[i])) ++i;
  // For FILE "a b.bin" the quotes are at 5 and 13, so the name is the 7 characters from 6. An
  // empty pair of quotes still counts as kQuoted with an empty name, which open_cue reports as
  // missing.
  size_t close = i < line.size() && line[i] == '"' ? line.find('"', i + 1) : std::string::npos;
  if (close == std::string::npos) return CueFile::kUnquoted;
  name = line.substr(i + 1, close - i - 1);
  return CueFile::kQuoted;
}

bool cue_track_allowed(const std::string& name) {
  if (name.empty() || name[0] == '/' || name[0] == '\\') return false;
  // The colon rules out drive letters. Without the cast, UTF-8 bytes would be negative where char
  // is signed and would be refused as control characters.
  for (char c : name)
    if (uint8_t(c) < 0x20 || c == 0x7F || std::strchr(":\"<>|?*", c)) return false;
  // Both slashes split the name on every platform: "sub/../x.bin" gives "sub", then "..", and is
  // refused there.
  for (size_t start = 0;;) {
    size_t sep = name.find_first_of("/\\", start);
    std::string part = name.substr(start, sep == std::string::npos ? std::string::npos : sep - start);
    if (part == ".." || windows_device_name(part)) return false;
    if (sep == std::string::npos) return true;
    start = sep + 1;
  }
}

// An unopenable file or one shorter than 8 bytes gives false, so open() then tries it as a cue
// sheet and the failure is returned from there.
bool disc_is_chd(const std::string& path) {
  FILE* f = rt_fopen(path, "rb");
  if (!f) return false;
  char magic[8];
  bool chd = std::fread(magic, 1, 8, f) == 8 && std::memcmp(magic, "MComprHD", 8) == 0;
  std::fclose(f);
  return chd;
}

// The parsers append to tracks and rely on the close() in front of them to start from an empty
// table. They return false halfway without cleaning up; the second close() does that.
bool Disc::open(const std::string& path) {
  close();
  bool ok = disc_is_chd(path) ? open_chd(path) : open_cue(path);
  if (!ok) close();
  return ok;
}

void Disc::close() {
  for (Track& t : tracks)
    if (t.fp) std::fclose(t.fp);
  tracks.clear();
  total_sectors = 0;
  if (chd) chd_close(chd);
  chd = nullptr;
  hunk_buf.clear();
  // ~0u stands for no hunk. Left at an old number, it would let the next image's read of that hunk
  // skip decoding.
  cached_hunk = ~0u;
  frames_per_hunk = 0;
  chd_frames = 0;
  hunk_decodes = 0;
  unreadable = false;
}

// Order in the sheet matters: a TRACK takes the sector range of the latest FILE, and an INDEX
// adjusts the latest TRACK. The track files are opened only once the whole sheet has been parsed.
bool Disc::open_cue(const std::string& path) {
  FILE* f = rt_fopen(path, "rb");
  if (!f) return false;
  std::string text;
  char chunk[4096];
  size_t n;
  // Reading stops once the text has passed the limit, so a huge file picked by mistake is not
  // loaded whole.
  while ((n = std::fread(chunk, 1, sizeof chunk, f)) > 0 && text.size() <= kMaxSheetBytes)
    text.append(chunk, n);
  std::fclose(f);
  if (text.size() > kMaxSheetBytes) {
    rt_log(0, "cue sheet %s is too large", path.c_str());
    return false;
  }
  fs::path folder = rt_path(path).parent_path();

  std::string cur_file;
  uint64_t cur_base = 0, cur_count = 0, next_base = 0;
  bool have_file = false;
  size_t pos = 0;
  while (pos < text.size()) {
    size_t end = text.find('\n', pos);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(pos, end - pos);
    pos = end + 1;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::vector<std::string> w = words(line, 3);
    if (w.empty()) continue;
    std::string key = upper(w[0]);
    std::string name;
    // The line itself is tested, not key, because a byte-order mark on the first line would be
    // part of key and hide the keyword.
    if (CueFile kind = cue_file_line(line, name); kind != CueFile::kNone) {
      if (kind == CueFile::kUnquoted) {
        rt_log(0, "cue sheet %s names a track file without quotes: %s", path.c_str(), line.c_str());
        return false;
      }
      if (!name.empty() && !cue_track_allowed(name)) {
        rt_log(0, "refused track file %s: not a file beside the sheet or below it", name.c_str());
        return false;
      }
      std::string file = name.empty() ? rt_utf8(folder) : rt_utf8(folder / rt_path(name));
      std::error_code ec;
      // The error_code overloads report a failed lookup in ec instead of throwing, and the next
      // test reads ec before it is reused.
      uint64_t size = name.empty() || !fs::is_regular_file(rt_path(file), ec) ? 0 : fs::file_size(rt_path(file), ec);
      if (name.empty() || ec || !fs::is_regular_file(rt_path(file), ec)) {
        rt_log(0, "missing track file %s", file.c_str());
        return false;
      }
      // Files are laid end to end. Sizes of 2352000 and 1176000 bytes give 1000 sectors from 0 and
      // 500 from 1000, leaving next_base at 1500. Bytes short of a whole sector at a file's end
      // are not counted.
      cur_base = next_base;
      cur_count = size / kSector;
      next_base = cur_base + cur_count;
      if (next_base > UINT32_MAX) {
        rt_log(0, "cue sheet %s spans too many sectors", path.c_str());
        return false;
      }
      cur_file = file;
      have_file = true;
    } else if (key == "TRACK") {
      if (tracks.size() >= kMaxTracks) {
        rt_log(0, "cue sheet %s has too many tracks", path.c_str());
        return false;
      }
      Track t;
      // A TRACK before any FILE gets an empty name and is refused in the opening loop below.
      t.file = have_file ? cur_file : std::string();
      t.audio = w.size() > 2 && w[2] == "AUDIO";
      t.first = uint32_t(cur_base);
      t.count = uint32_t(cur_count);
      // This stays the track's start when the sheet gives it no INDEX 01.
      t.index1 = t.first;
      tracks.push_back(t);
    } else if (key == "INDEX") {
      if (w.size() < 2 || w[1] != "01" || tracks.empty()) continue;
      int mm = 0, ss = 0, ff = 0;
      if (w.size() > 2) std::sscanf(w[2].c_str(), "%d:%d:%d", &mm, &ss, &ff);
      // Times count from the start of the track's file, at 75 sectors a second: 00:02:00 in a file
      // based at 1000 gives 1150. The sum is 64-bit so that it can't wrap before the range test.
      // With no time word all three parts stay 0, the test passes and w[2] is not touched.
      int64_t at = int64_t(tracks.back().first) + int64_t(mm) * 4500 + int64_t(ss) * 75 + ff;
      if (mm < 0 || ss < 0 || ff < 0 || at > UINT32_MAX) {
        rt_log(0, "cue sheet %s: bad INDEX time %s", path.c_str(), w[2].c_str());
        return false;
      }
      tracks.back().index1 = uint32_t(at);
    }
  }
  if (tracks.empty()) return false;
  for (Track& t : tracks) {
    // Each track gets its own handle, even when several name the same file, so close() can close
    // them one by one without closing any twice.
    t.fp = t.file.empty() ? nullptr : rt_fopen(t.file, "rb");
    if (!t.fp) {
      rt_log(0, "cannot open %s", t.file.c_str());
      return false;
    }
  }
  total_sectors = tracks.back().first + tracks.back().count;
  rt_log(0, "disc: %d tracks, %u sectors", int(tracks.size()), total_sectors);
  return true;
}

bool Disc::open_chd(const std::string& path) {
  chd_error err = chd_open(path.c_str(), CHD_OPEN_READ, nullptr, &chd);
  if (err != CHDERR_NONE) {
    // Cleared so that the close() which follows in open() hands nothing to chd_close.
    chd = nullptr;
    rt_log(0, "cannot open CHD %s: %s", path.c_str(), chd_error_string(err));
    return false;
  }
  const chd_header* h = chd_get_header(chd);
  // A hunk must be a whole number of frames, such as 19584 bytes for 8. Refusing zero also keeps
  // frames_per_hunk usable as a divisor in read_sector.
  if (!h->hunkbytes || h->hunkbytes % kFrame) {
    rt_log(0, "CHD %s is not a CD image", path.c_str());
    return false;
  }
  frames_per_hunk = h->hunkbytes / kFrame;
  uint64_t frames = uint64_t(frames_per_hunk) * h->totalhunks;
  if (frames > UINT32_MAX) {
    rt_log(0, "CHD %s has no usable track list", path.c_str());
    return false;
  }
  chd_frames = uint32_t(frames);
  hunk_buf.assign(h->hunkbytes, 0);

  // s counts sectors on the disc and f frames stored in the image. They drift apart through
  // unstored pregaps, postgaps and padding.
  uint64_t s = 0, f = 0;
  for (uint32_t i = 0; i < kMaxTracks; ++i) {
    char meta[256] = {};
    uint32_t len = 0;
    int num = 0, frames_n = 0, pregap = 0, postgap = 0;
    // Words longer than their fields are cut, and then the entry does not parse.
    char type[32] = {}, sub[32] = {}, pgtype[32] = {}, pgsub[32] = {};
    bool parsed = false;
    // The newer entry with gap fields is tried first. The older form leaves both gaps at 0. The
    // first index with neither, or with one that does not parse, ends the list.
    if (chd_get_metadata(chd, CDROM_TRACK_METADATA2_TAG, i, meta, 255, &len, nullptr, nullptr) ==
        CHDERR_NONE) {
      parsed = std::sscanf(meta, "TRACK:%d TYPE:%31s SUBTYPE:%31s FRAMES:%d PREGAP:%d PGTYPE:%31s "
                                 "PGSUB:%31s POSTGAP:%d",
                           &num, type, sub, &frames_n, &pregap, pgtype, pgsub, &postgap) == 8;
    } else if (chd_get_metadata(chd, CDROM_TRACK_METADATA_TAG, i, meta, 255, &len, nullptr,
                                nullptr) == CHDERR_NONE) {
      parsed = std::sscanf(meta, "TRACK:%d TYPE:%31s SUBTYPE:%31s FRAMES:%d", &num, type, sub,
                           &frames_n) == 4;
    }
    if (!parsed || frames_n < 0 || pregap < 0 || postgap < 0) break;
    Track t;
    t.audio = std::strcmp(type, "AUDIO") == 0;
    if (!t.audio && std::strcmp(type, "MODE1_RAW") && std::strcmp(type, "MODE2_RAW")) {
      rt_log(0, "CHD track %d is %s: only raw 2352-byte sectors are read", num, type);
      return false;
    }
    // A stored pregap is already inside FRAMES; an unstored one is added in front. With s at 5000,
    // FRAMES 1000 and PREGAP 150, unstored gives count 1150 and data_start 5150, stored gives 1000
    // and 5000; index1 is 5150 both ways. The first track's unstored pregap is dropped, so sector
    // 0 is its first stored frame.
    bool stored = pgtype[0] == 'V';
    uint64_t p = (i == 0 && !stored) ? 0 : uint64_t(pregap);
    uint64_t count = uint64_t(frames_n) + (stored ? 0 : p);
    // A pregap the image does not store is counted, not read: bound it by
    // the disc, or a doctored length has the preparation pass read zeros for hours.
    if (s + count + uint64_t(postgap) > kCdMaxSectors || p > count) {
      rt_log(0, "CHD %s: track %d claims more sectors than a CD holds (%u); the image is refused",
             path.c_str(), num, kCdMaxSectors);
      return false;
    }
    t.first = uint32_t(s);
    t.index1 = uint32_t(s + p);
    t.data_start = uint32_t(stored ? s : s + p);
    t.count = uint32_t(count);
    t.chd_frame = uint32_t(f);
    tracks.push_back(t);
    // Postgap sectors belong to no track, so read_sector fails on them with zeros.
    s += count + uint64_t(postgap);
    // Each track's frames are padded to a multiple of 4 in the image: 1001 frames take up 1004.
    f += (uint64_t(frames_n) + 3) / 4 * 4;
  }
  if (tracks.empty() || uint64_t(chd_frames) + 4 < f) {
    rt_log(0, "CHD %s has no usable track list", path.c_str());
    return false;
  }
  total_sectors = uint32_t(s);
  rt_log(0, "disc: %d tracks in a CHD, %u sectors, %u frames per hunk", int(tracks.size()),
         total_sectors, frames_per_hunk);
  return true;
}

// buf must hold 2352 bytes. It is filled with zeros whenever the result is false.
bool Disc::read_sector(uint32_t sector, uint8_t* buf) {
  for (Track& t : tracks) {
    // Subtracting first avoids the overflow that first + count could have.
    if (sector < t.first || sector - t.first >= t.count) continue;
    if (!chd) {
      const uint64_t at = uint64_t(sector - t.first) * kSector;
      bool got = t.fp && file_read_at(t.fp, at, buf, kSector);
      // The image's drive gone (a USB stick pulled, a network share lost):
      // the file is opened again, for a drive that has come back, and the
      // loss is said once; the game meanwhile gets the failed read.
      if (!got) {
        if (std::FILE* again = rt_fopen(t.file, "rb")) {
          // The old handle is given up only once the new one is open, so a failed reopening leaves
          // t.fp as it was for the next try.
          if (t.fp) std::fclose(t.fp);
          t.fp = again;
          got = file_read_at(t.fp, at, buf, kSector);
        }
      }
      if (got) {
        if (unreadable) rt_log(0, "disc: %s can be read again", t.file.c_str());
        unreadable = false;
        return true;
      }
      if (!unreadable) rt_log(0, "disc: cannot read sector %u of %s (is its drive still there?)", sector, t.file.c_str());
      unreadable = true;
      break;
    }
    // An unstored pregap reads as zeros and counts as a success.
    if (sector < t.data_start) {
      std::memset(buf, 0, kSector);
      return true;
    }
    // With data_start 5150 and chd_frame 5004, sector 5160 is frame 5014; at 8 frames a hunk that
    // is frame 6 of hunk 626.
    uint64_t frame = uint64_t(sector - t.data_start) + t.chd_frame;
    if (frame >= chd_frames) break;
    uint32_t hunk = uint32_t(frame / frames_per_hunk);
    if (hunk != cached_hunk) {
      ++hunk_decodes;
      if (chd_read(chd, hunk, hunk_buf.data()) != CHDERR_NONE) {
        // A failed read may have overwritten part of hunk_buf, so the hunk held before can't be
        // served from it any more.
        cached_hunk = ~0u;
        if (!unreadable) rt_log(0, "disc: cannot read sector %u of the .chd (damaged, or its drive gone?)", sector);
        unreadable = true;
        break;
      }
      if (unreadable) rt_log(0, "disc: the .chd can be read again");
      unreadable = false;
      cached_hunk = hunk;
    }
    const uint8_t* src = hunk_buf.data() + size_t(frame % frames_per_hunk) * kFrame;
    if (t.audio) {
      // The CHD keeps samples big-endian.
      uint32_t i = 0;
#if defined(__SSE2__) || defined(_M_X64)
      // 2352 is 147 times 16, so this loop swaps the whole sector and leaves the next one nothing
      // to do. The unaligned forms are needed because nothing here fixes the alignment of buf.
      for (; i + 16 <= kSector; i += 16) {
        const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(buf + i),
                         _mm_or_si128(_mm_slli_epi16(x, 8), _mm_srli_epi16(x, 8)));
      }
#endif
      for (; i < kSector; i += 2) {
        buf[i] = src[i + 1];
        buf[i + 1] = src[i];
      }
    } else {
      std::memcpy(buf, src, kSector);
    }
    return true;
  }
  std::memset(buf, 0, kSector);
  return false;
}

// Tracks are numbered from 1. A number outside the table gives 0, which can also be a real start.
uint32_t Disc::track_start(int track) const {
  if (track <= 0 || size_t(track) > tracks.size()) return 0;
  return tracks[size_t(track) - 1].index1;
}

bool Disc::is_audio_at(uint32_t sector) const {
  for (const Track& t : tracks)
    if (sector >= t.first && sector - t.first < t.count) return t.audio;
  return false;
}
