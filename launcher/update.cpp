// The updater's decisions: versions, the release check, the verified
// download, putting a package in place and clearing up, over the seams of
// update_env.h. Nothing here calls the system directly.
#include "launcher/update_env.h"
#include "launcher/jsonlite.h"

#include "settings/config.h"
#include "formats/zip.h"
#include "runtime/file_name.h"
#include "runtime/log.h"

#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <set>

#ifndef TA_UPDATE_REPO
#define TA_UPDATE_REPO "torvi-ancala/enhanced"
#endif

namespace {

constexpr const char* kUpdateDefaultRepo = TA_UPDATE_REPO;
// A release answer is a few tens of KiB; the tree costs many times its text,
// so a larger one is refused before it is read.
constexpr uint64_t kReleaseBodyCap = 1u << 20;
constexpr uint64_t kChecksumCap = 4096;
constexpr uint64_t kUnpackCap = uint64_t(1) << 30;
constexpr size_t kEntryCountCap = 10000;
constexpr uint32_t kAccessDenied = 5;
constexpr int kCleanupTries = 40;
constexpr int kCleanupWaitMs = 50;
const wchar_t* const kStaging = L".update-new";
const wchar_t* const kSetAside = L".update-old";
const wchar_t* const kKept = L".update-kept";
// Inside the set-aside folder: the replaced files, the journal of the moves
// (written and put on the disk before the first one) and the mark that the
// switch is complete.
const wchar_t* const kAsideFiles = L"files\\";
const wchar_t* const kJournal = L"journal";
const wchar_t* const kSwitched = L"switched";
const char* const kJournalHead = "TA update journal 1";
constexpr int kKeptNames = 100;
const wchar_t* const kInstallerSwitches = L"/SILENT /SUPPRESSMSGBOXES /NORESTART /SP-";

const char* const kNotChanged = " Nothing was changed.";

char lower(char c) { return char(std::tolower(static_cast<unsigned char>(c))); }

bool starts_with(const std::string& s, const std::string& prefix) {
  return s.size() >= prefix.size() && s.compare(0, prefix.size(), prefix) == 0;
}

bool starts_with_nocase(const std::string& s, const std::string& prefix) {
  if (s.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i)
    if (lower(s[i]) != lower(prefix[i])) return false;
  return true;
}

bool ends_with_nocase(const std::string& s, const char* ending) {
  size_t n = std::strlen(ending);
  if (s.size() < n) return false;
  for (size_t i = 0; i < n; ++i)
    if (lower(s[s.size() - n + i]) != lower(ending[i])) return false;
  return true;
}

bool equals_nocase(const std::string& a, const char* b) { return a.size() == std::strlen(b) && ends_with_nocase(a, b); }

// An address the updater may hand on: printable ASCII, no spaces, quotes or
// backslashes, so that it cannot change what a request or a page opening does.
bool plain_address(const std::string& url) {
  if (url.empty()) return false;
  for (char c : url) {
    unsigned char u = static_cast<unsigned char>(c);
    if (u <= 0x20 || u >= 0x7F || c == '"' || c == '\'' || c == '\\') return false;
  }
  return true;
}

// The rest of an address after its checked prefix must name a path below
// it as it stands: no query or fragment, no dot segments and no escaped
// dot, slash or backslash that a server would read as one.
bool plain_rest(const std::string& rest) {
  if (rest.find_first_of("?#") != std::string::npos) return false;
  for (size_t at = rest.find('%'); at != std::string::npos; at = rest.find('%', at + 1)) {
    std::string code = rest.substr(at + 1, 2);
    for (char& c : code) c = lower(c);
    if (code == "2e" || code == "2f" || code == "5c") return false;
  }
  size_t start = 0;
  for (;;) {
    size_t slash = rest.find('/', start);
    std::string part = rest.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
    if (part == "." || part == "..") return false;
    if (slash == std::string::npos) return true;
    start = slash + 1;
  }
}

bool address_under(const std::string& url, const std::string& prefix) {
  return plain_address(url) && url.size() > prefix.size() && starts_with_nocase(url, prefix) &&
         plain_rest(url.substr(prefix.size()));
}

std::string releases_prefix(const std::string& web_base, const std::string& repo) {
  return web_base + "/" + repo + "/releases/";
}

bool is_hex64(const std::string& s) {
  if (s.size() != 64) return false;
  for (char c : s)
    if (!std::isxdigit(static_cast<unsigned char>(c))) return false;
  return true;
}

std::string hex(const uint8_t* p, size_t n) {
  std::string out;
  char buf[3];
  for (size_t i = 0; i < n; ++i) {
    std::snprintf(buf, sizeof buf, "%02x", p[i]);
    out += buf;
  }
  return out;
}

// A size from the answer: whole bytes, 0 for anything that is no count.
uint64_t byte_count(const jsonlite::Json& v) {
  if (v.kind != jsonlite::JsonKind::Number) return 0;
  double d = v.number;
  if (!(d >= 0) || !(d < 18446744073709551616.0)) return 0;
  return uint64_t(d);
}

// One GET over the environment's transport: only https, the service's
// version header only to its API host, and a body shorter than its stated
// length is a failed read.
uint32_t fetch(const UpdateEnv& env, const std::string& url, const char* accept, uint64_t& content_length,
               const HttpData& on_data, std::string& error) {
  content_length = 0;
  std::string host;
  int port = 0;
  if (!https_host_port(url, host, port)) {
    error = "Bad update address: " + url;
    return 0;
  }
  HttpRequest req;
  req.url = url;
  req.accept = accept;
  req.api_version = starts_with_nocase(url, env.api_base + "/");
  req.timeouts = env.timeouts;
  uint64_t got = 0;
  auto count = [&](const char* data, uint64_t n) {
    got += n;
    return on_data(data, n);
  };
  uint32_t status = env.net->get(req, content_length, count, error);
  if (status != 0 && content_length != 0 && got < content_length) {
    error = "Downloading failed (the answer ended before its stated length).";
    return 0;
  }
  return status;
}

std::wstring folder_of(const std::wstring& path) {
  size_t cut = path.find_last_of(L"/\\");
  return cut == std::wstring::npos ? std::wstring() : path.substr(0, cut + 1);
}

bool game_folder(const UpdateEnv& env, std::wstring& program, std::wstring& folder) {
  if (!env.files->program_path(program) || program.empty()) return false;
  folder = folder_of(program);
  return true;
}

bool installed_copy(const UpdateEnv& env) {
  std::wstring program, folder;
  return game_folder(env, program, folder) && env.files->exists(folder + L"unins000.exe");
}

// Re-reads a verified file through a handle that keeps writers out, so that
// what is unpacked or started is what was checked. The handle is held by the
// caller until it is done with the file.
std::unique_ptr<UpdateHeld> hold_verified(const UpdateEnv& env, const std::wstring& path, const std::string& digest) {
  if (!is_hex64(digest)) return nullptr;
  std::unique_ptr<UpdateHeld> held = env.files->hold(path);
  if (!held) return nullptr;
  std::unique_ptr<UpdateHash> hash = env.make_hash ? env.make_hash() : nullptr;
  if (!hash) return nullptr;
  std::vector<char> buf(1 << 16);
  while (size_t n = held->read(buf.data(), buf.size())) hash->add(buf.data(), n);
  uint8_t d[32];
  if (held->failed() || !hash->finish(d)) return nullptr;
  std::string want;
  for (char c : digest) want += lower(c);
  if (hex(d, 32) != want) return nullptr;
  return held;
}

// A name in the 8.3 short form Windows gives long names ("TARECO~1.INI"):
// it may be another name of a player's file or folder.
bool short_form(const std::string& part) {
  for (size_t at = part.find('~'); at != std::string::npos; at = part.find('~', at + 1))
    if (at + 1 < part.size() && part[at + 1] >= '0' && part[at + 1] <= '9') return true;
  return false;
}

// A package name below the root that may be unpacked: relative, no drive, no
// part that climbs, names Windows would change, refuse or read as a short
// name, or control
// characters; the staged path then stays inside the staging folder. Names
// are ASCII alone: Windows folds the case of other letters by its own table,
// so two names we tell apart could be one file there.
bool name_allowed(const std::string& rel) {
  if (rel.empty() || rel[0] == '/' || rel[0] == '\\' || rel.find(':') != std::string::npos) return false;
  for (char c : rel)
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  int depth = 0;
  size_t start = 0;
  for (;;) {
    size_t sep = rel.find_first_of("/\\", start);
    std::string part = rel.substr(start, sep == std::string::npos ? std::string::npos : sep - start);
    if (part == "." || part == "..") return false;
    if (!part.empty()) {
      if (part.back() == '.' || part.back() == ' ' || windows_device_name(part) || short_form(part)) return false;
      for (char c : part) {
        unsigned char u = static_cast<unsigned char>(c);
        if (u < 0x20 || u == 0x7F || std::strchr("<>\"|?*", c)) return false;
      }
      ++depth;
    }
    if (sep == std::string::npos) break;
    start = sep + 1;
  }
  return depth > 0 && rel.back() != '/' && rel.back() != '\\';
}

std::string zip_file_name(const std::string& name) {
  size_t cut = name.rfind('/');
  return cut == std::string::npos ? name : name.substr(cut + 1);
}

// A relative path with ASCII letters in lower case and empty parts gone, as
// Windows compares names.
std::wstring fold_case(const std::wstring& rel) {
  std::wstring out;
  for (wchar_t c : rel) {
    if (c == L'\\' && (out.empty() || out.back() == L'\\')) continue;
    out += c >= L'A' && c <= L'Z' ? wchar_t(c - L'A' + L'a') : c;
  }
  return out;
}

// The updater's own folders in the game folder (".update-" and anything).
bool reserved(const std::wstring& folded) { return folded.compare(0, 8, L".update-") == 0; }

// The player's files, which live in the game folder when it is the data
// folder too: settings (and their temporaries), logs, and the folders of the
// memory card and saves, screenshots, caches, texture packs and the art and
// texts the player adds (hd), whether the package names something in them or
// the bare folder.
bool players_file(const std::wstring& folded) {
  std::wstring top = folded.substr(0, folded.find(L'\\'));
  if (top == L"saves" || top == L"screenshots" || top == L"cache" || top == L"mods" || top == L"hd") return true;
  if (top.size() < folded.size()) return false;
  const std::wstring ini = L"tarecomp.ini";
  bool settings_temporary = top.size() >= ini.size() + 4 && top.compare(0, ini.size() + 1, ini + L".") == 0 &&
                            top.compare(top.size() - 4, 4, L".tmp") == 0;
  return top == ini || settings_temporary || top == L"tarecomp.log" || top == L"tarecomp.log.1" ||
         top == L"prepare.log";
}

// One file of a package on its way into the game folder.
struct Item {
  std::wstring rel;
  bool is_program = false;
};

// What an update moves, as its journal records it. Every path is relative
// to the game folder and was checked as a package name.
struct Plan {
  std::vector<std::wstring> made;      // folders it makes, outermost first
  std::vector<std::wstring> replaced;  // files it replaces, in the order they move
  std::vector<bool> is_new;            // per file: none was there before
  std::wstring program;                // the staged program, empty when none; moves last
};

struct Places {
  std::wstring folder, program, old_program, staging, aside, aside_files;
  explicit Places(const std::wstring& game_folder, const std::wstring& program_path)
      : folder(game_folder),
        program(program_path),
        old_program(program_path + L".old"),
        staging(game_folder + kStaging + L"\\"),
        aside(game_folder + kSetAside + L"\\"),
        aside_files(aside + kAsideFiles) {}
};

// Makes the folders above `path` that do not exist.
void make_parents(UpdateFiles& files, const std::wstring& base, const std::wstring& rel) {
  for (size_t at = rel.find(L'\\'); at != std::wstring::npos; at = rel.find(L'\\', at + 1)) {
    if (at == 0 || rel[at - 1] == L'\\') continue;
    std::wstring dir = base + rel.substr(0, at);
    if (!files.exists(dir)) files.make_dirs(dir);
  }
}

// A whole small file; false when it cannot be read or is larger than `cap`.
bool read_small(UpdateFiles& files, const std::wstring& path, size_t cap, std::string& out) {
  std::unique_ptr<UpdateHeld> in = files.hold(path);
  if (!in) return false;
  out.clear();
  char buf[4096];
  while (size_t n = in->read(buf, sizeof buf)) {
    out.append(buf, n);
    if (out.size() > cap) return false;
  }
  return !in->failed();
}

// Writes a small file and puts it on the disk.
bool write_durable(UpdateFiles& files, const std::wstring& path, const std::string& text) {
  std::unique_ptr<UpdateWriter> out = files.create(path);
  if (!out) return false;
  bool ok = out->write(text.data(), text.size()) == text.size() && out->sync();
  return out->close() && ok;
}

std::string journal_text(const Plan& plan) {
  std::string t = std::string(kJournalHead) + "\n";
  for (const std::wstring& d : plan.made) t += "D " + wide_to_utf8(d) + "\n";
  for (size_t i = 0; i < plan.replaced.size(); ++i)
    t += (plan.is_new[i] ? "N " : "R ") + wide_to_utf8(plan.replaced[i]) + "\n";
  if (!plan.program.empty()) t += "P " + wide_to_utf8(plan.program) + "\n";
  return t + "end\n";
}

// The journal read back; false when it is torn (the update stopped before
// it was on the disk, so nothing had moved) or not ours.
bool read_journal(UpdateFiles& files, const Places& at, Plan& plan) {
  std::string text;
  if (!read_small(files, at.aside + kJournal, size_t(8) << 20, text)) return false;
  std::vector<std::string> lines;
  for (size_t start = 0; start < text.size();) {
    size_t nl = text.find('\n', start);
    if (nl == std::string::npos) return false;  // a last line without its end
    lines.push_back(text.substr(start, nl - start));
    start = nl + 1;
  }
  if (lines.size() < 2 || lines.front() != kJournalHead || lines.back() != "end") return false;
  for (size_t i = 1; i + 1 < lines.size(); ++i) {
    const std::string& line = lines[i];
    std::wstring rel;
    if (line.size() < 3 || line[1] != ' ' || !name_allowed(line.substr(2)) || !utf8_to_wide(line.substr(2), rel) ||
        reserved(fold_case(rel)))
      return false;
    switch (line[0]) {
      case 'D': plan.made.push_back(rel); break;
      case 'N':
      case 'R':
        plan.replaced.push_back(rel);
        plan.is_new.push_back(line[0] == 'N');
        break;
      case 'P': plan.program = rel; break;
      default: return false;
    }
  }
  return true;
}

// True when every file of the plan stands in the game folder: the update
// ended but for its mark.
bool all_in_place(UpdateFiles& files, const Places& at, const Plan& plan) {
  for (size_t i = 0; i < plan.replaced.size(); ++i) {
    const std::wstring& rel = plan.replaced[i];
    if (files.exists(at.staging + rel) || !files.exists(at.folder + rel)) return false;
    if (!plan.is_new[i] && !files.exists(at.aside_files + rel)) return false;
  }
  return plan.program.empty() || (!files.exists(at.staging + plan.program) && files.exists(at.program));
}

// Puts back what the plan's moves changed, from what the folders hold now:
// the program first (it moves last), then each file in the reverse order.
// True when everything went back.
bool roll_back(UpdateFiles& files, const Places& at, const Plan& plan) {
  bool back = true;
  if (!plan.program.empty() && (!files.exists(at.program) || !files.exists(at.staging + plan.program)) &&
      files.exists(at.old_program))
    back &= files.move(at.old_program, at.program) == 0;
  for (size_t k = plan.replaced.size(); k-- > 0;) {
    const std::wstring& rel = plan.replaced[k];
    if (!plan.is_new[k]) {
      // Still in the set-aside folder means it was moved away.
      if (files.exists(at.aside_files + rel)) back &= files.move(at.aside_files + rel, at.folder + rel) == 0;
    } else if (!files.exists(at.staging + rel) && files.exists(at.folder + rel)) {
      back &= files.remove(at.folder + rel) == 0;
    }
  }
  for (size_t m = plan.made.size(); m-- > 0;)
    if (files.exists(at.folder + plan.made[m])) files.remove_tree(at.folder + plan.made[m]);
  return back;
}

// After a failed put-back the set-aside copies are all the player has left:
// they move to a folder name not yet used, never over an earlier one, and
// stay where they are when even that fails. The folder that holds them.
std::wstring keep_aside(UpdateFiles& files, const Places& at) {
  std::wstring aside = at.folder + kSetAside;
  for (int i = 1; i <= kKeptNames; ++i) {
    std::wstring kept = at.folder + kKept + (i == 1 ? std::wstring() : L"-" + std::to_wstring(i));
    if (files.exists(kept)) continue;
    return files.move(aside, kept) == 0 ? kept : aside;
  }
  return aside;
}

// An update that stopped half-way (the program ended, the machine lost
// power): finished when every new file is in place, else rolled back. False
// when the set-aside folder could not be settled and was kept.
bool settle_interrupted(UpdateFiles& files, const Places& at) {
  std::wstring aside = at.folder + kSetAside;
  if (!files.exists(aside)) return true;
  Plan plan;
  if (!files.exists(at.aside + kSwitched) && read_journal(files, at, plan)) {
    if (all_in_place(files, at, plan)) {
      write_durable(files, at.aside + kSwitched, "switched\n");
      rt_log(0, "update: the interrupted update was finished");
    } else if (roll_back(files, at, plan)) {
      rt_log(0, "update: the interrupted update was rolled back");
    } else {
      std::string kept = wide_to_utf8(keep_aside(files, at));
      rt_log(0, "update: the interrupted update could not be wholly rolled back; the replaced files are in %s",
             kept.c_str());
      return false;
    }
  }
  files.remove_tree(aside);
  return true;
}

// The launcher's download folders: an unpacked zip's goes at once, an
// installer's stays while the installer runs from it. At a start no download
// of this copy is under way; a file another program still has open stays.
void clear_downloads(UpdateFiles& files) {
  std::wstring at = files.downloads_folder();
  if (at.empty()) return;
  if (at.back() != L'\\' && at.back() != L'/') at += L'\\';
  const size_t prefix = std::strlen(kDownloadFolderPrefix);
  for (const std::wstring& name : files.folders_in(at)) {
    if (name.size() != prefix + 16 || wide_to_utf8(name.substr(0, prefix)) != kDownloadFolderPrefix) continue;
    if (name.find_first_not_of(L"0123456789abcdef", prefix) != std::wstring::npos) continue;
    files.remove_tree(at + name);
  }
}

}  // namespace

const char* app_version() { return TA_VERSION; }

std::string update_skip_value(const std::string& version) {
  bool keeps = version.find_first_of(";\r\n") == std::string::npos && !version.empty() &&
               version.front() != ' ' && version.front() != '\t' && version.back() != ' ' && version.back() != '\t';
  if (keeps) return version;
  std::unique_ptr<UpdateHash> h = sha256_ours();
  h->add(version.data(), version.size());
  uint8_t d[32];
  h->finish(d);
  return "sha256:" + hex(d, 32);
}

bool update_skip_matches(const std::string& version, const std::string& stored) {
  return !stored.empty() && (stored == version || stored == update_skip_value(version));
}

std::string update_repo() { return config_str("update.repo", kUpdateDefaultRepo); }

bool managed_by_quillrun() {
  const char* v = std::getenv("QUILLRUN");
  return v && std::strcmp(v, "1") == 0;
}

std::vector<int32_t> version_parts(const std::string& text, std::string& suffix) {
  std::string t = text;
  if (!t.empty() && (t[0] == 'v' || t[0] == 'V')) t.erase(0, 1);
  size_t cut = t.find_first_of("-+");
  suffix.clear();
  if (cut != std::string::npos) {
    suffix = t.substr(cut);
    t.erase(cut);
  }
  std::vector<int32_t> parts;
  size_t start = 0;
  for (;;) {
    size_t dot = t.find('.', start);
    std::string piece = t.substr(start, dot == std::string::npos ? std::string::npos : dot - start);
    long v = std::strtol(piece.c_str(), nullptr, 10);
    if (v > INT32_MAX) v = INT32_MAX;
    if (v < INT32_MIN) v = INT32_MIN;
    parts.push_back(int32_t(v));
    if (dot == std::string::npos) break;
    start = dot + 1;
  }
  while (parts.size() < 3) parts.push_back(0);
  return parts;
}

bool version_newer(const std::string& a, const std::string& b) {
  std::string sa, sb;
  std::vector<int32_t> pa = version_parts(a, sa), pb = version_parts(b, sb);
  size_t n = pa.size() > pb.size() ? pa.size() : pb.size();
  pa.resize(n, 0);
  pb.resize(n, 0);
  for (size_t i = 0; i < n; ++i)
    if (pa[i] != pb[i]) return pa[i] > pb[i];
  return sa.empty() && !sb.empty();
}

bool app_is_installed() { return installed_copy(update_platform_env()); }

bool update_repo_valid(const std::string& repo) {
  size_t slash = repo.find('/');
  if (slash == std::string::npos || slash == 0 || slash + 1 == repo.size() ||
      repo.find('/', slash + 1) != std::string::npos)
    return false;
  for (char c : repo) {
    unsigned char u = static_cast<unsigned char>(c);
    if (!std::isalnum(u) && c != '-' && c != '.' && c != '_' && c != '/') return false;
  }
  // A part of dots alone would climb the service's paths ("../..").
  for (const std::string& part : {repo.substr(0, slash), repo.substr(slash + 1)})
    if (part.find_first_not_of('.') == std::string::npos) return false;
  return true;
}

const char* update_own_repo() { return kUpdateDefaultRepo; }

bool update_repo_is_own(const std::string& repo) { return equals_nocase(repo, kUpdateDefaultRepo); }

bool https_host_port(const std::string& url, std::string& host, int& port) {
  if (!starts_with_nocase(url, "https://")) return false;
  size_t slash = url.find('/', 8);
  if (slash == std::string::npos) return false;
  std::string authority = url.substr(8, slash - 8);
  size_t colon = authority.find(':');
  std::string name = authority.substr(0, colon);
  if (name.empty() || name.size() > 253) return false;
  for (char c : name)
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-' && c != '.') return false;
  port = 443;
  if (colon != std::string::npos) {
    std::string digits = authority.substr(colon + 1);
    if (digits.empty() || digits.size() > 5 || digits.find_first_not_of("0123456789") != std::string::npos) return false;
    port = std::atoi(digits.c_str());
    if (port == 0 || port > 65535) return false;
  }
  host.clear();
  for (char c : name) host += lower(c);
  return true;
}

bool update_page_allowed(const std::string& web_base, const std::string& url, const std::string& repo) {
  return update_repo_valid(repo) && address_under(url, releases_prefix(web_base, repo));
}

bool update_page_allowed(const std::string& url, const std::string& repo) {
  return update_page_allowed(kUpdateWebBase, url, repo);
}

void update_read_release(const UpdateEnv& env, const std::string& repo, const std::string& body, UpdateInfo& info) {
  bool ok = false;
  jsonlite::Json release = jsonlite::parse(body, ok);
  if (!ok || release.kind != jsonlite::JsonKind::Object) {
    info.error = "GitHub's answer could not be read.";
    return;
  }
  const std::string& tag = release["tag_name"].text();
  if (tag.empty()) {
    info.error = "The latest release has no version tag.";
    return;
  }
  info.version = tag[0] == 'v' || tag[0] == 'V' ? tag.substr(1) : tag;
  info.name = release["name"].text();
  info.notes = release["body"].text();
  const std::string& page = release["html_url"].text();
  if (update_page_allowed(env.web_base, page, repo)) info.page_url = page;

  std::string downloads = releases_prefix(env.web_base, repo) + "download/";
  const char* ending = installed_copy(env) ? "-setup.exe" : "-windows-x64.zip";
  const std::vector<jsonlite::Json>& assets = release["assets"].arr;
  for (const jsonlite::Json& asset : assets) {
    const std::string& name = asset["name"].text();
    const std::string& url = asset["browser_download_url"].text();
    if (!ends_with_nocase(name, ending) || !address_under(url, downloads)) continue;
    info.asset_name = name;
    info.download_url = url;
    info.is_zip = ends_with_nocase(name, ".zip");
    info.size = byte_count(asset["size"]);
    const std::string& digest = asset["digest"].text();
    if (starts_with(digest, "sha256:")) info.sha256 = digest.substr(7);
    break;
  }
  if (!info.asset_name.empty() && info.sha256.empty()) {
    std::string want = info.asset_name + ".sha256";
    for (const jsonlite::Json& asset : assets) {
      const std::string& url = asset["browser_download_url"].text();
      if (asset["name"].text() == want && address_under(url, downloads)) info.sha256_url = url;
    }
  }
  info.newer = version_newer(info.version, app_version());
  info.answered = true;
}

UpdateInfo update_check(const UpdateEnv& env, const std::string& repo) {
  UpdateInfo info;
  if (repo.empty()) {
    info.error = "No update source is set for this build.";
    return info;
  }
  if (!update_repo_valid(repo)) {
    info.error = "The update source \"" + repo + "\" is not a GitHub repository name.";
    return info;
  }
  info.source = repo;
  info.own_source = update_repo_is_own(repo);
  std::string body, error;
  uint64_t length = 0;
  bool too_long = false;
  uint32_t status = fetch(env, env.api_base + "/repos/" + repo + "/releases/latest", "application/vnd.github+json",
                          length,
                          [&](const char* data, uint64_t n) {
                            too_long = length > kReleaseBodyCap || n > kReleaseBodyCap - body.size();
                            if (too_long) return false;
                            body.append(data, size_t(n));
                            return true;
                          },
                          error);
  if (too_long) {
    info.error = "GitHub's answer is larger than any release's, so it was not read.";
    return info;
  }
  switch (status) {
    case 0: info.error = error; return info;
    case 200: break;
    case 403:
    case 429: info.error = "GitHub is limiting requests right now. Try again in a while."; return info;
    case 404: info.error = "No releases have been published yet."; return info;
    default: info.error = "GitHub answered with status " + std::to_string(status) + "."; return info;
  }
  update_read_release(env, repo, body, info);
  return info;
}

bool update_download(const UpdateEnv& env, const UpdateInfo& info, const std::wstring& target,
                     const UpdateProgress& progress, std::string& error, std::string& digest) {
  if (info.download_url.empty()) {
    error = "This release has nothing to download for Windows.";
    return false;
  }
  if (info.sha256.empty() && info.sha256_url.empty()) {
    error = "This release has no checksum, so it was not installed.";
    return false;
  }
  std::string expected = info.sha256;
  if (expected.empty()) {
    std::string text, ignored;
    uint64_t length = 0;
    uint32_t status = fetch(env, info.sha256_url, "application/octet-stream", length,
                            [&](const char* data, uint64_t n) {
                              text.append(data, size_t(n));
                              return text.size() < kChecksumCap;
                            },
                            ignored);
    if (status == 200) expected = text.substr(0, text.find_first_of("\t\n\r "));
  }
  if (!is_hex64(expected)) {
    error = "The release's checksum could not be read. Try again.";
    return false;
  }
  for (char& c : expected) c = lower(c);

  std::wstring part = target + L".part";
  std::unique_ptr<UpdateWriter> out = env.files->create(part);
  if (!out) {
    error = "Could not write to the temporary folder.";
    return false;
  }
  std::unique_ptr<UpdateHash> hash = env.make_hash ? env.make_hash() : nullptr;
  uint64_t written = 0, length = 0;
  bool write_failed = false, too_long = false;
  std::string fetch_error;
  uint32_t status = fetch(env, info.download_url, "application/octet-stream", length,
                          [&](const char* data, uint64_t n) {
                            if (info.size != 0 && n > info.size - written) {
                              too_long = true;
                              return false;
                            }
                            if (out->write(data, size_t(n)) != n) {
                              write_failed = true;
                              return false;
                            }
                            if (hash) hash->add(data, size_t(n));
                            written += n;
                            return progress(written, length ? length : info.size);
                          },
                          fetch_error);
  if (!out->close()) write_failed = true;
  out.reset();

  bool ok = false;
  if (write_failed) {
    error = "The disk is full or the temporary folder cannot be written.";
  } else if (too_long) {
    error = "The download is larger than the release says, so it was deleted. Try again.";
  } else if (status == 200) {
    std::string computed;
    uint8_t d[32];
    if (hash && hash->finish(d)) computed = hex(d, 32);
    if (info.size != 0 && written != info.size) {
      error = "The download is incomplete. Try again.";
    } else if (computed != expected) {
      error = "The download does not match the release's checksum, so it was deleted. Try again.";
    } else {
      env.files->remove(target);
      if (env.files->move(part, target) == 0) {
        ok = true;
      } else {
        error = "Could not finish the download in the temporary folder.";
      }
    }
  } else if (status != 0) {
    error = "The download failed (status " + std::to_string(status) + ").";
  } else {
    error = fetch_error;
  }
  if (!ok) {
    env.files->remove(part);
    return false;
  }
  digest = expected;
  return true;
}

bool update_apply_zip(const UpdateEnv& env, const std::wstring& zip, const std::string& digest,
                      const ApplyProgress& progress, std::string& error) {
  UpdateFiles& files = *env.files;
  std::wstring program, folder;
  if (!game_folder(env, program, folder)) {
    error = "Could not find where the game is.";
    return false;
  }
  std::unique_ptr<UpdateHeld> held = hold_verified(env, zip, digest);
  if (!held) {
    error = "The downloaded update is not the file that was checked. Download it again.";
    return false;
  }
  std::string zip_path = wide_to_utf8(zip);
  std::vector<ZipEntry> entries;
  std::vector<std::string> dropped;
  if (!zip_list(zip_path, entries, &dropped) || (entries.empty() && dropped.empty())) {
    error = "The downloaded update is not a zip that can be read.";
    return false;
  }
  if (!dropped.empty()) {
    error = "The downloaded update has a file name that is not allowed: " + dropped[0];
    return false;
  }
  uint64_t unpacked = 0;
  for (const ZipEntry& e : entries) unpacked += e.uncompressed_size;
  if (entries.size() > kEntryCountCap || unpacked > kUnpackCap) {
    error = "The downloaded update is larger than any release of the game, so it was not installed.";
    return false;
  }

  // The root: the folder of the shortest-placed tarecomp.exe.
  std::string root;
  bool found = false;
  for (const ZipEntry& e : entries) {
    std::string file = zip_file_name(e.name);
    if (!equals_nocase(file, "tarecomp.exe")) continue;
    std::string dir = e.name.substr(0, e.name.size() - file.size());
    if (!found || dir.size() < root.size()) root = dir;
    found = true;
  }
  if (!found) {
    error = "The downloaded update has no tarecomp.exe in it.";
    return false;
  }

  // The names first, so that a refused package changes nothing on disk.
  std::vector<Item> items;
  std::vector<const ZipEntry*> sources;
  std::set<std::wstring> seen;
  for (const ZipEntry& e : entries) {
    if (!starts_with(e.name, root)) continue;
    std::string rel = e.name.substr(root.size());
    std::wstring wide;
    if (!name_allowed(rel) || !utf8_to_wide(rel, wide)) {
      error = "The downloaded update has a file name that is not allowed: " + e.name;
      return false;
    }
    for (wchar_t& c : wide)
      if (c == L'/') c = L'\\';
    std::wstring folded = fold_case(wide);
    // Two entries for one file of the game folder (Windows ignores letter
    // case), or one inside the updater's own folders, would overwrite what
    // was set aside.
    if (!seen.insert(folded).second || reserved(folded)) {
      error = "The downloaded update has a file name that is not allowed: " + e.name;
      return false;
    }
    if (players_file(folded)) {
      error = "The downloaded update would replace a file of the player's (" + e.name + "), so it was not installed.";
      return false;
    }
    if (files.is_folder(folder + wide)) {
      error = "The downloaded update would replace a folder with a file (" + e.name + "), so it was not installed.";
      return false;
    }
    items.push_back({wide, equals_nocase(rel, "tarecomp.exe")});
    sources.push_back(&e);
  }

  const Places at(folder, program);
  // What an earlier update left must be settled before this one sets files aside.
  if (!settle_interrupted(files, at)) {
    error = "An earlier update's files are still in the folder " + wide_to_utf8(keep_aside(files, at)) +
            ". Move them out of the game's folder and try again.";
    return false;
  }
  files.remove_tree(folder + kStaging);
  files.make_dirs(folder + kStaging);
  if (!files.exists(folder + kStaging)) {
    error = "Could not write to the game's folder (" + wide_to_utf8(folder) +
            "). Move the game somewhere you can write to, or unzip the update there yourself.";
    return false;
  }
  auto give_up = [&](std::string why) {
    files.remove_tree(folder + kStaging);
    files.remove_tree(folder + kSetAside);
    error = std::move(why);
    return false;
  };

  std::vector<uint8_t> bytes;
  const uint64_t n = entries.size();
  size_t next = 0;
  for (uint64_t i = 0; i < n; ++i) {
    progress(i, n);
    if (next == sources.size() || sources[next] != &entries[size_t(i)]) continue;
    const ZipEntry& e = entries[size_t(i)];
    const Item& item = items[next++];
    if (!zip_read(zip_path, e, bytes) || !zip_crc_matches(e, bytes))
      return give_up("The downloaded update is damaged (" + e.name + "). Try again.");
    make_parents(files, at.staging, item.rel);
    std::unique_ptr<UpdateWriter> out = files.create(at.staging + item.rel);
    bool written = out && (bytes.empty() || out->write(bytes.data(), bytes.size()) == bytes.size());
    if (out && !out->close()) written = false;
    if (!written) return give_up("Could not unpack the update. Is the disk full?");
  }
  progress(n, n);
  held.reset();

  // All or nothing, across a stop too: the journal of the moves is on the
  // disk before the first one, so the next start can finish or undo them;
  // each file the package replaces is set aside first.
  Plan plan;
  std::set<std::wstring> made;
  for (const Item& it : items) {
    if (it.is_program) {
      plan.program = it.rel;
      continue;
    }
    for (size_t cut = it.rel.find(L'\\'); cut != std::wstring::npos; cut = it.rel.find(L'\\', cut + 1)) {
      std::wstring dir = it.rel.substr(0, cut);
      if (cut == 0 || it.rel[cut - 1] == L'\\' || made.count(fold_case(dir)) || files.exists(folder + dir)) continue;
      made.insert(fold_case(dir));
      plan.made.push_back(dir);
    }
    plan.replaced.push_back(it.rel);
    plan.is_new.push_back(!files.exists(folder + it.rel));
  }
  files.make_dirs(at.aside_files.substr(0, at.aside_files.size() - 1));
  if (!write_durable(files, at.aside + kJournal, journal_text(plan)))
    return give_up("Could not write to the game's folder (" + wide_to_utf8(folder) + ").");

  // Puts everything back; the text to end the player's message with.
  auto undo = [&]() -> std::string {
    bool back = roll_back(files, at, plan);
    files.remove_tree(folder + kStaging);
    if (back) {
      files.remove_tree(folder + kSetAside);
      return kNotChanged;
    }
    // Never thrown away: what could not go back is all the player has left.
    return " Some files could not be put back; the old ones are in the folder " + wide_to_utf8(keep_aside(files, at)) +
           ".";
  };
  for (size_t k = 0; k < plan.replaced.size(); ++k) {
    const std::wstring& rel = plan.replaced[k];
    uint32_t code = 0;
    if (!plan.is_new[k]) {
      // Only files are set aside: a folder that took the file's place since
      // the names were checked stays where it is.
      make_parents(files, at.aside_files, rel);
      code = files.is_folder(folder + rel) ? kAccessDenied : files.move(folder + rel, at.aside_files + rel);
    }
    if (code == 0) {
      make_parents(files, folder, rel);
      code = files.move(at.staging + rel, folder + rel);
    }
    if (code != 0) {
      error = "Could not replace " + wide_to_utf8(rel) + " (" + std::to_string(code) + ")." + undo() +
              " Close anything using the game's folder and try again.";
      return false;
    }
  }
  if (!plan.program.empty()) {
    files.remove(at.old_program);
    uint32_t code = files.move(program, at.old_program);
    if (code != 0) {
      error = "Could not replace the game's program (" + std::to_string(code) + ")." + undo();
      return false;
    }
    code = files.move(at.staging + plan.program, program);
    if (code != 0) {
      error = "Could not put the new program in place (" + std::to_string(code) + ")." + undo();
      return false;
    }
  }
  // The switch is complete; the replaced files go at the next start, when
  // nothing of this run holds them any more.
  write_durable(files, at.aside + kSwitched, "switched\n");
  files.remove_tree(folder + kStaging);
  files.remove(zip);
  return true;
}

bool update_run_installer(const UpdateEnv& env, const std::wstring& path, const std::string& digest, bool silent) {
  std::unique_ptr<UpdateHeld> held = hold_verified(env, path, digest);
  return held && env.files->open_installer(path, silent ? kInstallerSwitches : L"");
}

bool update_restart(const UpdateEnv& env) {
  std::wstring program;
  return env.files->program_path(program) && !program.empty() && env.files->start_again(program);
}

void update_cleanup(const UpdateEnv& env) {
  clear_downloads(*env.files);
  std::wstring program, folder;
  if (!game_folder(env, program, folder)) return;
  // First the update that may have stopped half-way: its undoing needs the
  // old program and the staged files.
  settle_interrupted(*env.files, Places(folder, program));
  std::wstring old_program = program + L".old";
  if (env.files->exists(old_program)) {
    // The previous program may still be ending after it started this one.
    for (int i = 0; i < kCleanupTries; ++i) {
      uint32_t code = env.files->remove(old_program);
      if (code != kAccessDenied) break;
      env.files->sleep_ms(kCleanupWaitMs);
    }
  }
  if (env.files->exists(folder + kStaging)) env.files->remove_tree(folder + kStaging);
}

uint32_t https_get_text(const UpdateEnv& env, const std::string& url, std::string& out, std::string& error,
                        uint64_t max_bytes) {
  out.clear();
  uint64_t length = 0;
  return fetch(env, url, "application/json", length,
               [&](const char* data, uint64_t n) {
                 out.append(data, size_t(n));
                 return out.size() <= max_bytes;
               },
               error);
}

// The public calls, over the platform's environment.
UpdateInfo update_check(const std::string& repo) { return update_check(update_platform_env(), repo); }
bool update_download(const UpdateInfo& info, const std::wstring& target, const UpdateProgress& progress,
                     std::string& error, std::string& digest) {
  return update_download(update_platform_env(), info, target, progress, error, digest);
}
bool update_apply_zip(const std::wstring& zip, const std::string& digest, const ApplyProgress& progress,
                      std::string& error) {
  return update_apply_zip(update_platform_env(), zip, digest, progress, error);
}
bool update_run_installer(const std::wstring& path, const std::string& digest, bool silent) {
  return update_run_installer(update_platform_env(), path, digest, silent);
}
bool update_restart() { return update_restart(update_platform_env()); }
void update_cleanup() {
  // The start goes on whatever the clean-up meets: it is tried again next time.
  try {
    update_cleanup(update_platform_env());
  } catch (const std::exception& e) {
    rt_log(0, "update: the clean-up stopped: %s", e.what());
  }
}
uint32_t https_get_text(const std::string& url, std::string& out, std::string& error, uint64_t max_bytes) {
  return https_get_text(update_platform_env(), url, out, error, max_bytes);
}

bool utf8_to_wide(const std::string& s, std::wstring& out) {
  out.clear();
  size_t i = 0;
  while (i < s.size()) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    uint32_t cp;
    size_t len;
    if (c < 0x80) {
      cp = c, len = 1;
    } else if (c >= 0xC2 && c < 0xE0) {
      cp = c & 0x1F, len = 2;
    } else if (c >= 0xE0 && c < 0xF0) {
      cp = c & 0x0F, len = 3;
    } else if (c >= 0xF0 && c < 0xF5) {
      cp = c & 0x07, len = 4;
    } else {
      return false;
    }
    if (s.size() - i < len) return false;
    for (size_t k = 1; k < len; ++k) {
      unsigned char t = static_cast<unsigned char>(s[i + k]);
      if ((t & 0xC0) != 0x80) return false;
      cp = cp << 6 | (t & 0x3F);
    }
    if ((len == 3 && cp < 0x800) || (len == 4 && (cp < 0x10000 || cp > 0x10FFFF)) || (cp >= 0xD800 && cp <= 0xDFFF))
      return false;
    if (sizeof(wchar_t) == 2 && cp >= 0x10000) {
      out += wchar_t(0xD800 + ((cp - 0x10000) >> 10));
      out += wchar_t(0xDC00 + ((cp - 0x10000) & 0x3FF));
    } else {
      out += wchar_t(cp);
    }
    i += len;
  }
  return true;
}

std::string wide_to_utf8(const std::wstring& s) {
  std::string out;
  for (size_t i = 0; i < s.size(); ++i) {
    uint32_t cp = uint32_t(s[i]);
    if (sizeof(wchar_t) == 2 && cp >= 0xD800 && cp <= 0xDBFF && i + 1 < s.size() && uint32_t(s[i + 1]) >= 0xDC00 &&
        uint32_t(s[i + 1]) <= 0xDFFF) {
      cp = 0x10000 + ((cp - 0xD800) << 10) + (uint32_t(s[i + 1]) - 0xDC00);
      ++i;
    } else if (cp >= 0xD800 && cp <= 0xDFFF) {
      cp = 0xFFFD;  // a lone surrogate has no UTF-8 form
    }
    jsonlite::utf8(out, cp);
  }
  return out;
}
