// The HD art store: listing the hd folder and the texture packs, sorting names
// into keyed images, their variants and named images, and refmean.txt.
#include "render/hd_assets.h"

#include "settings/config.h"
#include "formats/file_read.h"
#include "formats/zip.h"
#include "runtime/log.h"
#include "runtime/utf8_file.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <system_error>

namespace fs = std::filesystem;

namespace {

// Changes ASCII letters only, whatever the locale, so the bytes of multi-byte UTF-8 characters
// pass through untouched.
std::string lower(std::string s) {
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
  return s;
}

std::string utf8(const fs::path& p) { return rt_utf8(p); }

fs::path from_utf8(const std::string& s) { return rt_path(s); }

bool is_png(const fs::path& p) { return lower(utf8(p.extension())) == ".png"; }

// Searching backwards from position 0 can match only at the start, so the rest of the string is
// not scanned.
bool starts_with(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }

// Builds the listing: a name keeps the position of its first appearance and
// takes the path of its last.
struct Listing {
  std::vector<std::pair<std::string, std::string>> out;
  // Maps a name to its index in out; entries are never removed from out, so the indices stay
  // valid.
  std::map<std::string, size_t> at;
  int from_packs = 0;

  // Adding a.png from the hd folder and then from a pack leaves one entry, in its first place but
  // with the pack's path. The order of calls therefore decides which file wins.
  void add(const std::string& name, const std::string& path, bool from_pack) {
    auto it = at.find(name);
    if (it == at.end()) {
      at.emplace(name, out.size());
      out.emplace_back(name, path);
    } else {
      out[it->second].second = path;
    }
    // Counts additions, not distinct names: the same name in two packs counts twice.
    if (from_pack) ++from_packs;
  }
};

// The error-code form does not throw; an entry that cannot be examined counts as not regular.
bool regular(const fs::directory_entry& e) {
  std::error_code ec;
  return e.is_regular_file(ec);  // follows links
}

bool folder(const fs::directory_entry& e) {
  std::error_code ec;
  return e.is_directory(ec);
}

// A pack folder's packs, in lower-cased name order.
std::vector<fs::path> packs_in(const fs::path& mods) {
  std::vector<std::pair<std::string, fs::path>> found;
  std::error_code ec;
  // A missing or unreadable folder sets ec, the loop is not entered and the list comes back empty.
  fs::directory_iterator it(mods, ec), end;
  for (; !ec && it != end; it.increment(ec)) {
    std::string name = utf8(it->path().filename());
    // A leading '-' or '.' keeps a pack out of the list.
    if (name.empty() || name[0] == '-' || name[0] == '.') continue;
    std::string ext = lower(utf8(it->path().extension()));
    if (folder(*it) || (regular(*it) && (ext == ".zip" || ext == ".rtz")))
      found.emplace_back(lower(name), it->path());
  }
  // Directory order is unspecified, and a later pack replaces the images of an earlier one, so
  // sorting is what makes the result repeatable.
  std::sort(found.begin(), found.end(),
            [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<fs::path> packs;
  for (auto& f : found) packs.push_back(f.second);
  return packs;
}

// Takes PNGs at any depth, keyed by file name alone: the same name in two subfolders is one image,
// with the path of whichever is visited last.
void add_folder_pack(Listing& l, const fs::path& pack) {
  int added = 0;
  std::error_code ec;
  fs::recursive_directory_iterator it(pack, ec), end;
  for (; !ec && it != end; it.increment(ec)) {
    if (!regular(*it) || !is_png(it->path())) continue;
    l.add(lower(utf8(it->path().stem())), utf8(it->path()), true);
    ++added;
  }
  rt_log(0, "texture pack %s: %d images", utf8(pack).c_str(), added);
}

void add_zip_pack(Listing& l, const fs::path& pack) {
  std::string path = utf8(pack);
  std::vector<ZipEntry> entries;
  if (!zip_list(path, entries)) {
    rt_log(16, "HD assets: %s is not a zip this game can read", path.c_str());
    return;
  }
  int added = 0;
  for (const ZipEntry& e : entries) {
    // Entry names may use either separator; only the part after the last one counts.
    size_t sep = e.name.find_last_of("/\\");
    std::string base = sep == std::string::npos ? e.name : e.name.substr(sep + 1);
    size_t dot = base.rfind('.');
    // A dot at position 0 means there is no name before the extension, so a bare ".png" is
    // skipped.
    if (dot == std::string::npos || dot == 0 || lower(base.substr(dot)) != ".png") continue;
    char head[64];
    // Puts the entry's place, sizes and method in front of the archive's path, so one string is
    // enough to find the image. The path goes last because it can contain colons itself.
    std::snprintf(head, sizeof head, "zip:%u:%u:%u:%u:", e.offset, e.compressed_size,
                  e.uncompressed_size, unsigned(e.method));
    l.add(lower(base.substr(0, dot)), head + path, true);
    ++added;
  }
  rt_log(0, "texture pack %s: %d images", path.c_str(), added);
}

// A comparison that fails, for example because neither folder exists, counts as different.
bool same_folder(const fs::path& a, const fs::path& b) {
  std::error_code ec;
  bool same = fs::equivalent(a, b, ec);
  return !ec && same;
}

// Roles of a name.
enum class Role { kStrip, kXbox, kNamed, kKeyed, kNone };

// The order of the tests matters: a 16-character name that starts with "ui_" is a named image,
// because the prefixes are tried before the keyed lengths. Keyed names have 16 characters, or 25
// with an underscore after the first 16.
Role classify(const std::string& n) {
  if (n.size() == 18 && n[16] == '_' && (n[17] == 'l' || n[17] == 'r')) return Role::kStrip;
  if (n.size() >= 5 && n.compare(n.size() - 5, 5, "@xbox") == 0) return Role::kXbox;
  for (const char* p : {"race_", "ui_", "sky_", "hill_", "noring_"})
    if (starts_with(n, p)) return Role::kNamed;
  if (n.size() == 16 || (n.size() == 25 && n[16] == '_')) return Role::kKeyed;
  return Role::kNone;
}

// refmean.txt lines as the C library's line reader gives them: up to 255
// characters each, a longer line coming in pieces.
std::vector<std::string> text_lines(const std::string& path) {
  std::vector<std::string> lines;
  PackFile* f = file_open_read(path);
  if (!f) return lines;
  uint64_t size = 0;
  std::string text;
  // A file over 64 MiB is not read and gives no lines.
  if (file_size(f, size) && size <= (64u << 20)) {
    text.resize(size_t(size));
    if (size && !file_read_at(f, 0, text.data(), text.size())) text.clear();
  }
  file_close(f);
  // A byte order mark would otherwise become part of the first line's name.
  size_t pos = rt_bom_length(text);
  while (pos < text.size()) {
    size_t n = 0;
    while (n < 255 && pos + n < text.size() && text[pos + n] != '\n') ++n;
    // The break is taken only if it fits in the 255: a line of 300 characters comes as a piece of
    // 255 and one of 45 plus its break.
    if (n < 255 && pos + n < text.size()) ++n;  // the line break belongs to the line
    lines.push_back(text.substr(pos, n));
    pos += n;
  }
  return lines;
}

}  // namespace

// Lists the hd folder first and the packs after it, so a pack's image replaces a loose one of the
// same name. Folders that cannot be read add nothing.
std::vector<std::pair<std::string, std::string>> hd_asset_files(const std::string& folder_text,
                                                                 bool with_packs, int& from_packs) {
  Listing l;
  fs::path hd = from_utf8(folder_text);
  std::error_code ec;
  fs::directory_iterator it(hd, ec), end;
  for (; !ec && it != end; it.increment(ec))
    if (regular(*it) && is_png(it->path()))
      l.add(lower(utf8(it->path().stem())), utf8(it->path()), false);

  if (with_packs) {
    // With a trailing separator the last component is empty, and parent_path would only strip the
    // separator: "game/hd/" becomes "game/hd" here, so that its parent is "game".
    fs::path trimmed = hd;
    while (trimmed.has_relative_path() && trimmed.filename().empty()) trimmed = trimmed.parent_path();
    std::vector<fs::path> mods_folders{trimmed.parent_path() / "mods"};
    std::error_code cec;
    fs::path here = fs::current_path(cec);
    // The working directory's mods folder is added only when it is a different one; otherwise its
    // packs would be listed and counted twice.
    if (!cec && !same_folder(mods_folders[0], here / "mods")) mods_folders.push_back(here / "mods");
    for (const fs::path& mods : mods_folders) {
      for (const fs::path& pack : packs_in(mods)) {
        std::error_code dec;
        if (fs::is_directory(pack, dec))
          add_folder_pack(l, pack);
        else
          add_zip_pack(l, pack);
      }
    }
  }
  from_packs = l.from_packs;
  // A member of a local is not moved on return by itself, so without std::move the list would be
  // copied.
  return std::move(l.out);
}

// Lists the files, sorts them by role, then ties side strips, Xbox variants and reference means to
// their keyed images. No picture is decoded here, only paths and indices are recorded. Returns
// whether at least one image was kept.
bool HdAssets::init(HdTextureSink* sink, const std::string& folder) {
  sink_ = sink;
  folder_ = folder;
  enabled_ = false;
  // In this mode the packs are left out and only names starting with "ui_" are kept.
  bool preservation = g_original_game != 0;
  int from_packs = 0;
  auto files = hd_asset_files(folder, !preservation, from_packs);
  from_packs_ = from_packs;

  // Strips wait here until all keyed names are in and sorted, since a strip may be listed before
  // its base image.
  std::vector<std::pair<std::string, int>> strips;
  for (auto& [name, path] : files) {
    if (preservation && !starts_with(name, "ui_")) continue;
    Role role = classify(name);
    if (role == Role::kNone) continue;
    // Images refer to each other by index, which stays valid while the vector grows.
    int index = int(images_.size());
    Image img;
    img.path = path;
    images_.push_back(std::move(img));
    switch (role) {
      case Role::kStrip: strips.emplace_back(name, index); break;
      case Role::kXbox: xbox_.emplace_back(name.substr(0, name.size() - 5), index); break;
      case Role::kNamed: named_.emplace_back(name, index); break;
      default: keyed_.emplace_back(name, index); break;
    }
  }
  // find_image is a binary search, so this must come before the first lookup below.
  std::sort(keyed_.begin(), keyed_.end());

  int set = 0;
  for (auto& [name, index] : strips) {
    // The first 16 characters name the base image and the last one the side; a strip without a
    // base is left unattached.
    int base = find_image(name.substr(0, 16));
    if (base < 0) continue;
    (name[17] == 'l' ? images_[size_t(base)].left_strip : images_[size_t(base)].right_strip) = index;
    ++set;
  }
  if (set) rt_log(16, "HD assets: %d widescreen side strips", set);

  set = 0;
  for (auto& [name, index] : xbox_) {
    int base = find_image(name);
    if (base < 0) continue;
    images_[size_t(base)].xbox_variant = index;
    ++set;
  }
  if (set) rt_log(16, "HD assets: %d Xbox button glyphs", set);

  std::string refmean = utf8(from_utf8(folder) / "refmean.txt");
  // Opened once just to see whether it exists, so that no count is logged when there is no file.
  PackFile* probe = file_open_read(refmean);
  if (probe) {
    file_close(probe);
    int count = 0;
    for (const std::string& line : text_lines(refmean)) {
      char name[64];
      float r, g, b;
      // The width 63 leaves room for the terminator in name. Lines without a name and three
      // numbers are skipped, as are those starting with '#'.
      if (std::sscanf(line.c_str(), "%63s %f %f %f", name, &r, &g, &b) != 4 || name[0] == '#') continue;
      std::string n = lower(name);
      if (n.size() != 16 && n.size() != 25) continue;
      int index = find_image(n);
      if (index < 0) continue;
      Image& img = images_[size_t(index)];
      img.has_ref_mean = true;
      img.ref_r = r;
      img.ref_g = g;
      img.ref_b = b;
      ++count;
    }
    rt_log(16, "HD assets: %d reference palette means", count);
  }

  rt_log(16, "HD assets: %llu images in %s (%d from texture packs)", (unsigned long long)images_.size(),
         folder.c_str(),
         from_packs);
  enabled_ = !images_.empty();
  return enabled_;
}

// Needs keyed_ sorted. The probe's index of -1 is below every real one, so the search lands on the
// first entry of that name; -1 is returned when there is none.
int HdAssets::find_image(const std::string& name) const {
  auto it = std::lower_bound(keyed_.begin(), keyed_.end(), std::make_pair(name, -1));
  return it != keyed_.end() && it->first == name ? it->second : -1;
}

// A linear search over named_, comparing the exact lower-case name, and the image is loaded only
// on a match; null when the name is not listed.
HdView HdAssets::named(const char* name) {
  for (auto& [n, index] : named_)
    if (n == name) return load(index);
  return nullptr;
}
