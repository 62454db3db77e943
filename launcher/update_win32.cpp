// The updater's Windows layer: HTTPS over WinHTTP, SHA-256 from CNG, the
// program's own path, moves, and starting the installer or the program again.
#include "launcher/update_env.h"

#include <windows.h>
#include <bcrypt.h>
#include <shellapi.h>
#include <winhttp.h>

#include <io.h>

#include <cstdio>
#include <cstring>
#include <cwctype>
#include <vector>

namespace {

// Implements the update interfaces with Windows calls and hands them out through
// update_platform_env. The transport fetches one address per call and pushes the body block by
// block to a callback, while the file layer gives out writers and held readers that own their
// handles and close them when destroyed. The transport and the file layer are function-local
// statics, so the raw pointers in the environment stay good while the program runs. Failures that
// are reported come back as a zero status, a null pointer, false or a Windows error code, so
// callers have to test the results.
constexpr DWORD kReadBuffer = 65536;
// WinHTTP's protocol bits, which can be joined; get tries both and falls back to the first alone.
constexpr DWORD kTls12 = 0x800, kTls13 = 0x2000;

// One WinHTTP handle, closed when it goes.
class Handle {
 public:
  // Null is a legal state, so a handle can be built straight from a WinHTTP call and tested
  // afterwards.
  explicit Handle(HINTERNET h = nullptr) : h_(h) {}
  // A copy would close the same handle twice.
  Handle(const Handle&) = delete;
  Handle& operator=(const Handle&) = delete;
  ~Handle() {
    if (h_) WinHttpCloseHandle(h_);
  }
  // The old handle is closed first, so h must not be the one already held.
  void reset(HINTERNET h) {
    if (h_) WinHttpCloseHandle(h_);
    h_ = h;
  }
  HINTERNET get() const { return h_; }
  explicit operator bool() const { return h_ != nullptr; }

 private:
  HINTERNET h_;
};

// Measures with a first call and fills with a second. The length is passed in, so no terminator is
// counted; an empty string measures 0 and gives an empty result.
std::wstring widen(const std::string& s) {
  int n = MultiByteToWideChar(CP_UTF8, 0, s.data(), int(s.size()), nullptr, 0);
  std::wstring out(size_t(n > 0 ? n : 0), L'\0');
  if (n > 0) MultiByteToWideChar(CP_UTF8, 0, s.data(), int(s.size()), out.data(), n);
  return out;
}

// A failed Windows call as a sentence for the player.
std::string win_error(const char* step, DWORD code) {
  // The usual connection failures get a plain sentence; other codes go on to the system's own text
  // with the number beside it.
  switch (code) {
    case ERROR_WINHTTP_TIMEOUT: return "GitHub did not answer in time. Try again later.";
    case ERROR_WINHTTP_NAME_NOT_RESOLVED:
    case ERROR_WINHTTP_CANNOT_CONNECT: return "Could not reach GitHub. Check the internet connection.";
    case ERROR_WINHTTP_SECURE_FAILURE: return "The secure connection to GitHub could not be made.";
    default: break;
  }
  char text[256] = "";
  DWORD n;
  // WinHTTP's codes have their texts in winhttp.dll's message table and not in the system's, so
  // the module is named for this range.
  if (code >= 12000 && code <= 12999) {
    n = FormatMessageA(FORMAT_MESSAGE_FROM_HMODULE | FORMAT_MESSAGE_IGNORE_INSERTS, GetModuleHandleA("winhttp.dll"),
                       code, 0, text, sizeof text, nullptr);
  } else {
    n = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, code, 0, text,
                       sizeof text, nullptr);
  }
  // Without a text the sentence still carries the code: step "Downloading" and code 12030 give
  // "Downloading failed (12030)." The loop below trims the line break that system messages end
  // with, which would otherwise land inside the brackets.
  if (n == 0) text[0] = 0;
  size_t len = std::strlen(text);
  while (len && (text[len - 1] == '\r' || text[len - 1] == '\n' || text[len - 1] == ' ')) text[--len] = 0;
  char out[400];
  std::snprintf(out, sizeof out, "%s failed (%lu%s%s).", step, static_cast<unsigned long>(code), len ? ": " : "",
                text);
  return out;
}

// Only the cracked side is lowered, so the checked host has to be in lower case already; otherwise
// the address is refused.
bool same_host(const std::wstring& cracked, const std::string& checked) {
  if (cracked.size() != checked.size()) return false;
  for (size_t i = 0; i < cracked.size(); ++i)
    if (std::towlower(cracked[i]) != wchar_t(checked[i])) return false;
  return true;
}

// Keeps no state between calls: each get opens its own session, connection and request, and the
// Handle locals close them in reverse order on every return.
class WinHttp final : public UpdateTransport {
 public:
  // Returns the HTTP status once the whole body has gone to on_data, or 0 with a sentence in
  // error. The body of an error page such as a 404 is delivered too, so the status has to be
  // checked before the data is used.
  uint32_t get(const HttpRequest& req, uint64_t& content_length, const HttpData& on_data,
               std::string& error) override {
    std::wstring url = widen(req.url);
    wchar_t host[256], path[2048], query[2048];
    // With buffers and their sizes set, WinHttpCrackUrl copies the pieces out and replaces the
    // sizes with the lengths found. A piece too long for its buffer fails the call.
    URL_COMPONENTS parts = {};
    parts.dwStructSize = sizeof parts;
    parts.lpszHostName = host;
    parts.dwHostNameLength = 256;
    parts.lpszUrlPath = path;
    parts.dwUrlPathLength = 2048;
    parts.lpszExtraInfo = query;
    parts.dwExtraInfoLength = 2048;
    // The host and port reached are the ones the callers checked: an
    // address the system reads differently is refused.
    std::string checked_host;
    int checked_port = 0;
    // The order matters: parts holds nothing usable until the crack succeeds, and https_host_port
    // has to fill checked_host and checked_port before they are compared.
    if (!WinHttpCrackUrl(url.c_str(), 0, 0, &parts) || parts.nScheme != INTERNET_SCHEME_HTTPS ||
        !https_host_port(req.url, checked_host, checked_port) || int(parts.nPort) != checked_port ||
        !same_host(std::wstring(host, parts.dwHostNameLength), checked_host)) {
      error = "Bad update address: " + req.url;
      return 0;
    }
    std::wstring agent = L"TAEnhanced-Updater/" + widen(app_version());
    Handle session(WinHttpOpen(agent.c_str(), WINHTTP_ACCESS_TYPE_AUTOMATIC_PROXY, WINHTTP_NO_PROXY_NAME,
                               WINHTTP_NO_PROXY_BYPASS, 0));
    // Windows before 8.1 does not know the automatic proxy setting and refuses it, so the older
    // default one is tried next.
    if (!session)
      session.reset(WinHttpOpen(agent.c_str(), WINHTTP_ACCESS_TYPE_DEFAULT_PROXY, WINHTTP_NO_PROXY_NAME,
                                WINHTTP_NO_PROXY_BYPASS, 0));
    if (!session) {
      error = win_error("Starting WinHTTP", GetLastError());
      return 0;
    }
    DWORD protocols = kTls12 | kTls13;
    // A system without TLS 1.3 refuses the pair as a whole, so TLS 1.2 is then set by itself.
    if (!WinHttpSetOption(session.get(), WINHTTP_OPTION_SECURE_PROTOCOLS, &protocols, sizeof protocols)) {
      protocols = kTls12;
      WinHttpSetOption(session.get(), WINHTTP_OPTION_SECURE_PROTOCOLS, &protocols, sizeof protocols);
    }
    const HttpTimeouts& t = req.timeouts;
    // Set on the session before anything is opened from it, since connections and requests inherit
    // these limits, in milliseconds.
    WinHttpSetTimeouts(session.get(), t.resolve_ms, t.connect_ms, t.send_ms, t.receive_ms);
    Handle connection(WinHttpConnect(session.get(), host, parts.nPort, 0));
    if (!connection) {
      error = win_error("Connecting", GetLastError());
      return 0;
    }
    // The query piece keeps its question mark, so plain joining restores the target: "/a/b" and
    // "?x=1" give "/a/b?x=1".
    std::wstring object = std::wstring(path) + query;
    Handle request(WinHttpOpenRequest(connection.get(), L"GET", object.c_str(), nullptr, WINHTTP_NO_REFERER,
                                      WINHTTP_DEFAULT_ACCEPT_TYPES, WINHTTP_FLAG_SECURE));
    if (!request) {
      error = win_error("Opening the request", GetLastError());
      return 0;
    }
    // WinHTTP follows redirects by itself, except from HTTPS down to HTTP, so the status read
    // below belongs to the last response.
    DWORD policy = WINHTTP_OPTION_REDIRECT_POLICY_DISALLOW_HTTPS_TO_HTTP;
    WinHttpSetOption(request.get(), WINHTTP_OPTION_REDIRECT_POLICY, &policy, sizeof policy);
    // The version header belongs to the service's API alone.
    std::wstring headers = L"Accept: " + widen(req.accept) + L"\r\n";
    if (req.api_version) headers += L"X-GitHub-Api-Version: 2022-11-28\r\n";
    // A length of -1 makes WinHTTP measure the header string itself. The response has to be
    // received before its headers can be queried.
    if (!WinHttpSendRequest(request.get(), headers.c_str(), DWORD(-1), WINHTTP_NO_REQUEST_DATA, 0, 0, 0) ||
        !WinHttpReceiveResponse(request.get(), nullptr)) {
      error = win_error("Contacting GitHub", GetLastError());
      return 0;
    }
    DWORD status = 0, size = sizeof status;
    if (!WinHttpQueryHeaders(request.get(), WINHTTP_QUERY_STATUS_CODE | WINHTTP_QUERY_FLAG_NUMBER,
                             WINHTTP_HEADER_NAME_BY_INDEX, &status, &size, WINHTTP_NO_HEADER_INDEX))
      status = 0;
    // Zero stands for a length the server did not give, as in a chunked answer. It is settled
    // before the first on_data call, so the callback can already use it.
    content_length = 0;
    wchar_t length[32];
    size = sizeof length;
    // Read as text and parsed in 64 bits, because the numeric form of this query is 32 bits wide
    // and could not hold 4 GiB or more.
    if (WinHttpQueryHeaders(request.get(), WINHTTP_QUERY_CONTENT_LENGTH, WINHTTP_HEADER_NAME_BY_INDEX, length, &size,
                            WINHTTP_NO_HEADER_INDEX))
      content_length = wcstoull(length, nullptr, 10);
    std::vector<char> buf(kReadBuffer);
    for (;;) {
      DWORD got = 0;
      if (!WinHttpReadData(request.get(), buf.data(), kReadBuffer, &got)) {
        error = win_error("Downloading", GetLastError());
        return 0;
      }
      // A successful read of zero bytes marks the end of the body.
      if (got == 0) return status;
      // The callback stops the transfer by returning false; the request is dropped as its handle
      // closes.
      if (!on_data(buf.data(), got)) {
        error = "Cancelled.";
        return 0;
      }
    }
  }
};

// A constructor cannot report failure, so ready() has to be asked before add or finish is used;
// cng_sha256 does that.
class CngSha256 final : public UpdateHash {
 public:
  CngSha256() {
    if (BCryptOpenAlgorithmProvider(&alg_, BCRYPT_SHA256_ALGORITHM, nullptr, 0) != 0) {
      alg_ = nullptr;
      return;
    }
    // With no buffer given, CNG allocates the hash object itself.
    if (BCryptCreateHash(alg_, &hash_, nullptr, 0, nullptr, 0, 0) != 0) hash_ = nullptr;
  }
  ~CngSha256() override {
    // The hash goes before the provider it was made from.
    if (hash_) BCryptDestroyHash(hash_);
    if (alg_) BCryptCloseAlgorithmProvider(alg_, 0);
  }
  bool ready() const { return hash_ != nullptr; }
  // CNG takes a 32-bit length, so the data goes in pieces of at most 1 GiB: 2.5 GiB becomes 1, 1
  // and 0.5. There is no result to return here, so a failure is kept in bad_ until finish reports
  // it.
  void add(const void* data, size_t n) override {
    auto p = static_cast<const UCHAR*>(data);
    while (n > 0) {
      ULONG chunk = n > (1u << 30) ? (1u << 30) : ULONG(n);
      if (BCryptHashData(hash_, const_cast<UCHAR*>(p), chunk, 0) != 0) bad_ = true;
      p += chunk;
      n -= chunk;
    }
  }
  // Ends the hash: more data cannot be added afterwards. On false the digest must not be used.
  bool finish(uint8_t digest[32]) override { return !bad_ && BCryptFinishHash(hash_, digest, 32, 0) == 0; }

 private:
  BCRYPT_ALG_HANDLE alg_ = nullptr;
  BCRYPT_HASH_HANDLE hash_ = nullptr;
  bool bad_ = false;
};

std::unique_ptr<UpdateHash> cng_sha256() {
  auto h = std::make_unique<CngSha256>();
  if (!h->ready()) return nullptr;
  return h;
}

// Owns the stream. The destructor closes it if close() was not called, but then a failed last
// write goes unnoticed.
class WinWriter final : public UpdateWriter {
 public:
  explicit WinWriter(FILE* f) : f_(f) {}
  ~WinWriter() override {
    if (f_) fclose(f_);
  }
  size_t write(const void* data, size_t n) override { return n ? fwrite(data, 1, n, f_) : 0; }
  // Two steps in this order: fflush hands the C library's buffer to Windows, then FlushFileBuffers
  // sends Windows' own to the disk.
  bool sync() override { return fflush(f_) == 0 && FlushFileBuffers(HANDLE(_get_osfhandle(_fileno(f_)))); }
  // The stream is gone even when fclose fails, so the pointer is cleared either way and the
  // destructor does not close again. No write or sync may follow.
  bool close() override {
    bool ok = fclose(f_) == 0;
    f_ = nullptr;
    return ok;
  }

 private:
  FILE* f_;
};

// Read access, others may read but not write or delete, until it goes.
class WinHeld final : public UpdateHeld {
 public:
  // Takes a valid handle, since the destructor closes it untested; hold turns a failed open away
  // first.
  explicit WinHeld(HANDLE h) : h_(h) {}
  ~WinHeld() override { CloseHandle(h_); }
  // Zero means either the end of the file or an error, and failed() tells which. One call reads at
  // most 1 GiB, so larger reads need a loop.
  size_t read(void* buf, size_t n) override {
    DWORD got = 0;
    if (!ReadFile(h_, buf, n > (1u << 30) ? (1u << 30) : DWORD(n), &got, nullptr)) {
      failed_ = true;
      return 0;
    }
    return got;
  }
  bool failed() const override { return failed_; }

 private:
  HANDLE h_;
  bool failed_ = false;
};

bool module_path(std::wstring& out) {
  wchar_t buf[MAX_PATH];
  // A path that does not fit is cut short and the buffer's size returned, so n reaching MAX_PATH
  // counts as failure.
  DWORD n = GetModuleFileNameW(nullptr, buf, MAX_PATH);
  if (n == 0 || n >= MAX_PATH) return false;
  out.assign(buf, n);
  return true;
}

// Zero is success here, so a failed call that left no error code becomes 1.
uint32_t error_or_zero(BOOL ok) { return ok ? 0 : (GetLastError() ? GetLastError() : 1); }

constexpr int kMoveTries = 20;
constexpr DWORD kMoveWaitMs = 100;

// A refusal another process's open file explains; a folder or a read-only
// file in the way refuses for good.
bool held_elsewhere(uint32_t code, const std::wstring& to) {
  if (code != ERROR_SHARING_VIOLATION && code != ERROR_LOCK_VIOLATION && code != ERROR_ACCESS_DENIED) return false;
  const DWORD attr = GetFileAttributesW(to.c_str());
  // With nothing at the target, the refusal must concern the source, and that is worth another
  // try.
  return attr == INVALID_FILE_ATTRIBUTES || !(attr & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_READONLY));
}

class WinFiles final : public UpdateFiles {
 public:
  explicit WinFiles(std::wstring program) : program_(std::move(program)) {}
  // An empty program_ stands for the running program itself.
  bool program_path(std::wstring& path) override {
    if (!program_.empty()) {
      path = program_;
      return true;
    }
    return module_path(path);
  }
  std::unique_ptr<UpdateWriter> create(const std::wstring& path) override {
    FILE* f = _wfopen(path.c_str(), L"wb");
    if (!f) return nullptr;
    return std::make_unique<WinWriter>(f);
  }
  std::unique_ptr<UpdateHeld> hold(const std::wstring& path) override {
    // The open also fails while another process has the file open for writing, because this share
    // mode does not allow it.
    HANDLE h = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) return nullptr;
    return std::make_unique<WinHeld>(h);
  }
  // True for folders as well as files.
  bool exists(const std::wstring& path) override { return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES; }
  bool is_folder(const std::wstring& path) override {
    DWORD attr = GetFileAttributesW(path.c_str());
    return attr != INVALID_FILE_ATTRIBUTES && (attr & FILE_ATTRIBUTE_DIRECTORY);
  }
  uint32_t remove(const std::wstring& path) override { return error_or_zero(DeleteFileW(path.c_str())); }
  // A file just unpacked is often opened at once by a virus scanner, and a
  // player's file by a sync tool: while either holds it the move is refused,
  // so it is tried again for about two seconds before the update gives up.
  uint32_t move(const std::wstring& from, const std::wstring& to) override {
    for (int i = 0;; ++i) {
      const uint32_t code =
          error_or_zero(MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_COPY_ALLOWED));
      // The counter allows 21 attempts with 20 waits of 100 ms between them, 2 seconds in all;
      // other refusals return at once.
      if (code == 0 || i == kMoveTries || !held_elsewhere(code, to)) return code;
      Sleep(kMoveWaitMs);
    }
  }
  void make_dirs(const std::wstring& path) override {
    // The search starts at index 3 to step over a drive root: "C:\a\b" creates "C:\a" here and
    // "C:\a\b" after the loop. Folders already there make the call fail, which is ignored.
    for (size_t at = path.find_first_of(L"\\/", 3); at != std::wstring::npos; at = path.find_first_of(L"\\/", at + 1))
      CreateDirectoryW(path.substr(0, at).c_str(), nullptr);
    CreateDirectoryW(path.c_str(), nullptr);
  }
  void remove_tree(const std::wstring& path) override {
    DWORD attr = GetFileAttributesW(path.c_str());
    if (attr == INVALID_FILE_ATTRIBUTES) return;
    // A linked folder is removed as a link and not entered, so what it points to stays.
    if (!(attr & FILE_ATTRIBUTE_DIRECTORY) || (attr & FILE_ATTRIBUTE_REPARSE_POINT)) {
      if (attr & FILE_ATTRIBUTE_DIRECTORY) {
        RemoveDirectoryW(path.c_str());
      } else {
        // DeleteFileW refuses read-only files, so the attribute is cleared first.
        SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
        DeleteFileW(path.c_str());
      }
      return;
    }
    WIN32_FIND_DATAW fd;
    HANDLE find = FindFirstFileW((path + L"\\*").c_str(), &fd);
    if (find != INVALID_HANDLE_VALUE) {
      do {
        // Following these two names would recurse into the same folder again or climb to its
        // parent.
        if (!std::wcscmp(fd.cFileName, L".") || !std::wcscmp(fd.cFileName, L"..")) continue;
        remove_tree(path + L"\\" + fd.cFileName);
      } while (FindNextFileW(find, &fd));
      // An open search keeps the folder in use, so it is closed before the folder is removed.
      FindClose(find);
    }
    RemoveDirectoryW(path.c_str());
  }
  void sleep_ms(int ms) override { Sleep(DWORD(ms)); }
  std::wstring downloads_folder() override {
    wchar_t buf[MAX_PATH + 1];
    DWORD n = GetTempPathW(MAX_PATH + 1, buf);
    // A result larger than the buffer is the size needed and not a length, so it yields an empty
    // string, as failure does.
    return n == 0 || n > MAX_PATH ? std::wstring() : std::wstring(buf, n);
  }
  std::vector<std::wstring> folders_in(const std::wstring& path) override {
    std::vector<std::wstring> names;
    WIN32_FIND_DATAW fd;
    std::wstring base = path;
    // Avoids a doubled separator after a root such as "C:\".
    if (!base.empty() && base.back() != L'\\' && base.back() != L'/') base += L'\\';
    HANDLE find = FindFirstFileW((base + L"*").c_str(), &fd);
    if (find == INVALID_HANDLE_VALUE) return names;
    do {
      // Linked folders are left out; the names returned carry no path.
      bool folder = (fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) && !(fd.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT);
      if (folder && std::wcscmp(fd.cFileName, L".") && std::wcscmp(fd.cFileName, L"..")) names.push_back(fd.cFileName);
    } while (FindNextFileW(find, &fd));
    FindClose(find);
    return names;
  }
  bool open_installer(const std::wstring& path, const std::wstring& parameters) override {
    SHELLEXECUTEINFOW info = {};
    info.cbSize = sizeof info;
    // Makes the shell finish the launch before the call returns, so the caller may exit straight
    // after. True says that the installer was started, not that it has finished.
    info.fMask = SEE_MASK_NOASYNC;
    info.lpVerb = L"open";
    info.lpFile = path.c_str();
    info.lpParameters = parameters.c_str();
    info.nShow = SW_SHOWNORMAL;
    return ShellExecuteExW(&info) != FALSE;
  }
  bool start_again(const std::wstring& program) override {
    // CreateProcessW may write into the command line, so it gets a copy of its own. The arguments
    // are those of this run, while the program to start is named separately.
    std::wstring line = GetCommandLineW();
    wchar_t folder[MAX_PATH];
    DWORD n = GetCurrentDirectoryW(MAX_PATH, folder);
    STARTUPINFOW start = {};
    start.cb = sizeof start;
    PROCESS_INFORMATION proc = {};
    // A null folder gives the new process this one's current folder.
    if (!CreateProcessW(program.c_str(), line.data(), nullptr, nullptr, FALSE, 0, nullptr,
                        n > 0 && n < MAX_PATH ? folder : nullptr, &start, &proc))
      return false;
    // Closing the handles does not end the new process.
    CloseHandle(proc.hThread);
    CloseHandle(proc.hProcess);
    return true;
  }

 private:
  std::wstring program_;
};

}  // namespace

std::unique_ptr<UpdateFiles> update_system_files(const std::wstring& program) {
  return std::make_unique<WinFiles>(program);
}

UpdateEnv update_platform_env() {
  static WinHttp net;
  // The empty name makes program_path ask Windows for the running module.
  static WinFiles files{std::wstring()};
  UpdateEnv env;
  env.net = &net;
  env.files = &files;
  env.make_hash = cng_sha256;
  return env;
}
