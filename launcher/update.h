// The updater: this build's version, the release check against the
// code-hosting service, the verified download, putting a package in place,
// restarting, and clearing up at the next start. Every operation returns a
// success flag and puts one English sentence for the player in `error`.
#pragma once
#include <cstdint>
#include <functional>
#include <string>

// The offer of a newer release, as the whole program passes it around.
struct UpdateInfo {
  bool answered = false;     // the service answered and its answer was read
  std::string error;         // why `answered` is false
  bool newer = false;        // the release is newer than this build
  std::string version;       // tag_name without one leading v or V
  std::string name;          // the release's name
  std::string notes;         // the release's notes (UTF-8)
  std::string page_url;      // the release's web page; empty unless it is on the source's releases
  std::string asset_name;    // the download chosen for this copy, empty when none fits
  bool is_zip = false;       // unpacked by update_apply_zip; otherwise an installer to run
  std::string download_url;  // the chosen asset's address
  std::string sha256;        // expected SHA-256 in hexadecimal, from the asset's digest
  std::string sha256_url;    // a separate checksum asset, used when `sha256` is empty
  uint64_t size = 0;         // the asset's size in bytes, 0 when unknown

  // Where the offer came from: the update source asked, and whether it is
  // the build's own (a settings file passed between players can name
  // another; its offers say so, ask first and never install silently).
  std::string source;
  bool own_source = true;
};

// The build's version text ("0.9.1").
const char* app_version();
// Setting update.repo, the build's own release source by default.
std::string update_repo();
// The build's own release source (owner/name).
const char* update_own_repo();
// True when `repo` is the build's own release source (letter case ignored).
bool update_repo_is_own(const std::string& repo);
// True when version text `a` is newer than `b` (a leading v ignored,
// dotted numbers, a version without suffix newer than the same with one).
bool version_newer(const std::string& a, const std::string& b);
// True when the Quillrun launcher manages this copy (QUILLRUN is exactly "1").
bool managed_by_quillrun();
// True when the release installer put this copy here (its uninstaller lies
// beside the program).
bool app_is_installed();

// True when `url` may be opened as the release page of source `repo`: it
// begins with the service's web address, "/", the source and "/releases/"
// (letter case of the source ignored) and is printable ASCII without spaces,
// quotes or backslashes. update_check leaves `page_url` empty otherwise.
bool update_page_allowed(const std::string& url, const std::string& repo);

// Asks the service for the latest release of `repo` (owner/name). Blocks
// for one request; never throws.
UpdateInfo update_check(const std::string& repo);

// Byte counts so far and in total; false cancels.
using UpdateProgress = std::function<bool(uint64_t done, uint64_t total)>;
// Entries done and in total.
using ApplyProgress = std::function<void(uint64_t done, uint64_t total)>;

// Fetches the offer's asset to `target` (written as target + ".part" and
// renamed once its size and SHA-256 agree with the release). A release with
// no checksum is refused. On success `digest` holds the verified SHA-256 in
// lower-case hexadecimal, which the two calls below check again.
bool update_download(const UpdateInfo& info, const std::wstring& target, const UpdateProgress& progress,
                     std::string& error, std::string& digest);

// Unpacks the verified package `zip` into the game's folder, replacing the
// running program. All or nothing: on failure every file is as it was.
bool update_apply_zip(const std::wstring& zip, const std::string& digest, const ApplyProgress& progress,
                      std::string& error);
// Starts the verified installer, with its silent switches when `silent`;
// does not wait.
bool update_run_installer(const std::wstring& path, const std::string& digest, bool silent);
// Starts the program again with this run's command line and folder.
bool update_restart();
// At start-up: finishes or rolls back an update that was stopped half-way,
// then removes what the last update left behind.
void update_cleanup();

// The value setting update.skip keeps for `version`: the text itself when
// the settings file can hold it, else "sha256:" and its digest.
std::string update_skip_value(const std::string& version);
// True when update.skip's value `stored` skips `version`.
bool update_skip_matches(const std::string& version, const std::string& stored);

// A text body of at most `max_bytes` bytes from an HTTPS address (Accept
// application/json). The HTTP status, or 0 with the reason in `error`.
uint32_t https_get_text(const std::string& url, std::string& out, std::string& error, uint64_t max_bytes);
