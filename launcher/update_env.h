// The updater's seams: what it asks of the network, the disk and the hash,
// so that its decisions run the same over WinHTTP and the Windows files, over
// the headless layer, and over the tests' fakes.
#pragma once
#include "launcher/update.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// Where releases come from: the service's API and web addresses. The
// build's default source (owner/name) is the CMake value TA_UPDATE_REPO.
constexpr const char* kUpdateApiBase = "https://api.github.com";
constexpr const char* kUpdateWebBase = "https://github.com";
// A download's folder in the downloads' folder: this and 16 hexadecimal digits.
constexpr const char* kDownloadFolderPrefix = "TAEnhanced-";

// Bounds on how long one request may block on a silent server.
struct HttpTimeouts {
  int resolve_ms = 10000;
  int connect_ms = 10000;
  int send_ms = 15000;
  int receive_ms = 30000;
};

struct HttpRequest {
  std::string url;             // UTF-8, https only
  const char* accept = "";     // the Accept header
  bool api_version = false;    // send X-GitHub-Api-Version (the API host only)
  HttpTimeouts timeouts;
};

// A chunk of the body; false cancels the transfer.
using HttpData = std::function<bool(const char* data, uint64_t n)>;

class UpdateTransport {
 public:
  virtual ~UpdateTransport() = default;
  // One GET. The status, or 0 with the reason in `error`. `content_length`
  // is 0 until the headers arrived, then the Content-Length when there is one.
  virtual uint32_t get(const HttpRequest& request, uint64_t& content_length, const HttpData& on_data,
                       std::string& error) = 0;
};

class UpdateHash {
 public:
  virtual ~UpdateHash() = default;
  virtual void add(const void* data, size_t n) = 0;
  virtual bool finish(uint8_t digest[32]) = 0;
};

class UpdateWriter {
 public:
  virtual ~UpdateWriter() = default;
  virtual size_t write(const void* data, size_t n) = 0;  // bytes written
  // Puts what was written on the disk before anything moves on it.
  virtual bool sync() = 0;
  virtual bool close() = 0;
};

// A file opened for reading while nobody may write to it.
class UpdateHeld {
 public:
  virtual ~UpdateHeld() = default;  // lets it go
  virtual size_t read(void* buf, size_t n) = 0;  // 0 at the end or on failure
  virtual bool failed() const = 0;
};

class UpdateFiles {
 public:
  virtual ~UpdateFiles() = default;
  // The running program's full path; false when it cannot be found.
  virtual bool program_path(std::wstring& path) = 0;
  virtual std::unique_ptr<UpdateWriter> create(const std::wstring& path) = 0;  // emptied
  virtual std::unique_ptr<UpdateHeld> hold(const std::wstring& path) = 0;
  virtual bool exists(const std::wstring& path) = 0;
  // True for a folder (a link to one included).
  virtual bool is_folder(const std::wstring& path) = 0;
  // 0, or the system's error code (5 access denied, 2 not found).
  virtual uint32_t remove(const std::wstring& path) = 0;
  virtual uint32_t move(const std::wstring& from, const std::wstring& to) = 0;  // replaces `to`
  virtual void make_dirs(const std::wstring& path) = 0;
  virtual void remove_tree(const std::wstring& path) = 0;
  virtual void sleep_ms(int ms) = 0;
  // The folder the launcher's downloads are made in (empty: this platform
  // downloads nothing), and the names of the real folders in a folder (links
  // left out).
  virtual std::wstring downloads_folder() = 0;
  virtual std::vector<std::wstring> folders_in(const std::wstring& path) = 0;
  // Processes; both return whether the start succeeded.
  virtual bool open_installer(const std::wstring& path, const std::wstring& parameters) = 0;
  virtual bool start_again(const std::wstring& program) = 0;
};

// What one updater call works with.
struct UpdateEnv {
  UpdateTransport* net = nullptr;
  UpdateFiles* files = nullptr;
  std::function<std::unique_ptr<UpdateHash>()> make_hash;  // null result: no SHA-256 provider
  std::string api_base = kUpdateApiBase;
  std::string web_base = kUpdateWebBase;
  HttpTimeouts timeouts;
};

// The platform's own environment (Windows, or the headless layer).
UpdateEnv update_platform_env();
// Our SHA-256, for the headless layer and the tests.
std::unique_ptr<UpdateHash> sha256_ours();
// Files through the standard library, with `program` as the running
// program's path (empty: not found) and `downloads` as the downloads' folder;
// no processes are started.
std::unique_ptr<UpdateFiles> update_standard_files(const std::wstring& program, const std::wstring& downloads = {});
// The platform's files with another program path (the tests' game folders).
std::unique_ptr<UpdateFiles> update_system_files(const std::wstring& program);

// The operations over a given environment; the public calls use the platform's.
UpdateInfo update_check(const UpdateEnv& env, const std::string& repo);
bool update_download(const UpdateEnv& env, const UpdateInfo& info, const std::wstring& target,
                     const UpdateProgress& progress, std::string& error, std::string& digest);
bool update_apply_zip(const UpdateEnv& env, const std::wstring& zip, const std::string& digest,
                      const ApplyProgress& progress, std::string& error);
bool update_run_installer(const UpdateEnv& env, const std::wstring& path, const std::string& digest, bool silent);
bool update_restart(const UpdateEnv& env);
void update_cleanup(const UpdateEnv& env);
uint32_t https_get_text(const UpdateEnv& env, const std::string& url, std::string& out, std::string& error,
                        uint64_t max_bytes);
bool update_page_allowed(const std::string& web_base, const std::string& url, const std::string& repo);

// The update source's form: owner/name of letters, digits, - . _, neither
// part only dots.
bool update_repo_valid(const std::string& repo);
// The host (lower case) and port of an https address whose authority ends
// with "/" and holds no user part; the one reading of an address that the
// fetch, the transports and the news pictures' same-site rule share.
bool https_host_port(const std::string& url, std::string& host, int& port);
// Version text as its number parts (at least three) and suffix.
std::vector<int32_t> version_parts(const std::string& text, std::string& suffix);
// A whole release answer read into `info` (the steps after the status).
void update_read_release(const UpdateEnv& env, const std::string& repo, const std::string& body,
                         UpdateInfo& info);

// UTF-8 and the platform's wide text (UTF-16 on Windows, UTF-32 elsewhere);
// false for text that is not valid UTF-8.
bool utf8_to_wide(const std::string& s, std::wstring& out);
std::string wide_to_utf8(const std::wstring& s);
