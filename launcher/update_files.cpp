// The updater's files through the standard library: the headless layer's and
// the tests' temporary game folders.
#include "launcher/update_env.h"
#include "runtime/utf8_file.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <system_error>
#include <thread>

#if defined(_WIN32)
#include <io.h>
#else
#include <unistd.h>
#endif

namespace fs = std::filesystem;

namespace {

// The updater writes Windows paths; elsewhere a backslash is a separator too,
// and the path goes through UTF-8: the standard library would convert wide
// text by the locale, which takes no letter beyond ASCII in the C locale.
fs::path native(const std::wstring& path) {
#if defined(_WIN32)
  return fs::path(path);
#else
  std::wstring p = path;
  for (wchar_t& c : p)
    if (c == L'\\') c = L'/';
  return rt_path(wide_to_utf8(p));
#endif
}

// Maps errors to the two numbers UpdateFiles names. The comparison is with portable conditions,
// not raw values, so it holds on each platform: on Linux EACCES is 13 and comes back as 5, while
// ENOENT comes back as 2.
uint32_t code_of(const std::error_code& ec) {
  if (!ec) return 0;
  if (ec == std::errc::permission_denied) return 5;
  if (ec == std::errc::no_such_file_or_directory) return 2;
  return ec.value() ? uint32_t(ec.value()) : 1;
}

// Owns the stream: the destructor closes it when close() was not called, and close() clears `f_`
// so it is never closed twice. After that, write() gives 0 and sync() false.
class StdWriter final : public UpdateWriter {
 public:
  explicit StdWriter(std::FILE* f) : f_(f) {}
  ~StdWriter() override {
    if (f_) std::fclose(f_);
  }
  size_t write(const void* data, size_t n) override { return f_ && n ? std::fwrite(data, 1, n, f_) : 0; }
  bool sync() override {
#if defined(_WIN32)
    return f_ && std::fflush(f_) == 0 && _commit(_fileno(f_)) == 0;
#else
    // The order matters: fflush hands the C library's buffer to the system, and only then can
    // fsync put those bytes on the disk.
    return f_ && std::fflush(f_) == 0 && fsync(fileno(f_)) == 0;
#endif
  }
  bool close() override {
    // fclose writes out what is still buffered, so its failure can mean lost data. The stream is
    // gone either way, hence `f_` is cleared even then.
    bool ok = f_ && std::fclose(f_) == 0;
    f_ = nullptr;
    return ok;
  }

 private:
  std::FILE* f_;
};

class StdHeld final : public UpdateHeld {
 public:
  explicit StdHeld(const fs::path& p) : in_(p, std::ios::binary) {}
  bool open() const { return in_.is_open(); }
  size_t read(void* buf, size_t n) override {
    in_.read(static_cast<char*>(buf), std::streamsize(n));
    // A short last read sets the stream's fail bit but still counts: 10 bytes read 4 at a time
    // give 4, 4, 2, then 0.
    return size_t(in_.gcount());
  }
  // bad() and not fail(), since merely reaching the end sets the fail bit too.
  bool failed() const override { return in_.bad(); }

 private:
  std::ifstream in_;
};

// The filesystem calls take an error_code, so a disk failure becomes a return value or is dropped
// instead of throwing.
class StdFiles final : public UpdateFiles {
 public:
  StdFiles(std::wstring program, std::wstring downloads)
      : program_(std::move(program)), downloads_(std::move(downloads)) {}
  bool program_path(std::wstring& path) override {
    path = program_;
    return !path.empty();
  }
  std::unique_ptr<UpdateWriter> create(const std::wstring& path) override {
#if defined(_WIN32)
    std::FILE* f = _wfopen(native(path).c_str(), L"wb");
#else
    std::FILE* f = std::fopen(native(path).c_str(), "wb");
#endif
    if (!f) return nullptr;
    return std::make_unique<StdWriter>(f);
  }
  std::unique_ptr<UpdateHeld> hold(const std::wstring& path) override {
    auto held = std::make_unique<StdHeld>(native(path));
    if (!held->open()) return nullptr;
    return held;
  }
  bool exists(const std::wstring& path) override {
    std::error_code ec;
    return fs::exists(native(path), ec);
  }
  bool is_folder(const std::wstring& path) override {
    std::error_code ec;
    return fs::is_directory(native(path), ec);
  }
  uint32_t remove(const std::wstring& path) override {
    std::error_code ec;
    fs::path p = native(path);
    // fs::remove would delete an empty folder, so folders, and links to them, are refused first as
    // access denied.
    if (fs::is_directory(p, ec)) return 5;
    // For a missing path fs::remove returns false without setting an error; that case becomes 2.
    if (!fs::remove(p, ec) && !ec) return 2;
    return code_of(ec);
  }
  uint32_t move(const std::wstring& from, const std::wstring& to) override {
    std::error_code ec;
    fs::rename(native(from), native(to), ec);
    return code_of(ec);
  }
  void make_dirs(const std::wstring& path) override {
    std::error_code ec;
    fs::create_directories(native(path), ec);
  }
  void remove_tree(const std::wstring& path) override {
    std::error_code ec;
    // Links inside the tree are removed themselves, without touching what they point to.
    fs::remove_all(native(path), ec);
  }
  void sleep_ms(int ms) override { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }
  std::wstring downloads_folder() override { return downloads_; }
  std::vector<std::wstring> folders_in(const std::wstring& path) override {
    std::vector<std::wstring> names;
    std::error_code ec;
    // A folder that cannot be opened gives an empty list; an error midway ends the loop and keeps
    // the names found so far.
    for (fs::directory_iterator it(native(path), ec), end; !ec && it != end; it.increment(ec)) {
      std::error_code kind;
      // is_directory follows links, so a link to a folder needs the second test to be left out.
      if (it->is_directory(kind) && !it->is_symlink(kind)) {
        std::wstring name;
        if (utf8_to_wide(rt_utf8(it->path().filename()), name)) names.push_back(name);
      }
    }
    return names;
  }
  bool open_installer(const std::wstring&, const std::wstring&) override { return false; }
  bool start_again(const std::wstring&) override { return false; }

 private:
  std::wstring program_, downloads_;
};

}  // namespace

std::unique_ptr<UpdateFiles> update_standard_files(const std::wstring& program, const std::wstring& downloads) {
  return std::make_unique<StdFiles>(program, downloads);
}
