// The updater tests' fixtures: a scripted transport, files that fail on
// request over a temporary game folder, and a small stored-zip writer.
#pragma once
#include "launcher/update_env.h"

#include <cstdint>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace update_kit {

// A canned answer: its status, its body, the length the headers state (-1:
// the body's own, 0: none) and how the body is handed over.
struct Answer {
  uint32_t status = 200;
  std::string body;
  int64_t stated_length = -1;
  size_t chunk = 4096;
  std::string error;  // with status 0: the transport's failure
};

inline Answer answer(uint32_t status, std::string body, int64_t stated_length = -1, size_t chunk = 4096) {
  Answer a;
  a.status = status;
  a.body = std::move(body);
  a.stated_length = stated_length;
  a.chunk = chunk;
  return a;
}

class FakeNet : public UpdateTransport {
 public:
  std::map<std::string, Answer> answers;
  std::vector<HttpRequest> asked;
  uint32_t get(const HttpRequest& req, uint64_t& content_length, const HttpData& on_data,
               std::string& error) override;
};

// The standard files with failures planted: the n-th move (counting from 1),
// a writer that stops at a byte, removals denied a number of times; a stop
// (the machine losing power) after a number of moves; and, when asked, names compared
// as Windows compares them (the letter case of ASCII and Latin-1 ignored:
// every name is stored folded).
class FaultyFiles : public UpdateFiles {
 public:
  explicit FaultyFiles(const std::wstring& program);
  int fail_move_at = 0;
  std::set<int> fail_moves;  // further moves that fail
  int stop_after_move = -1;  // after this many moves nothing changes any more (-1: never)
  bool fold_names = false;
  int moves = 0;
  int64_t write_fails_at = -1;  // bytes of a created file after which writes fall short
  int denied_removes = 0;
  int removes_of_old = 0;
  int sleeps = 0;
  std::vector<std::wstring> started;

  bool stopped() const { return stop_after_move >= 0 && moves >= stop_after_move; }
  std::wstring name(const std::wstring& path) const;

  bool program_path(std::wstring& path) override;
  std::unique_ptr<UpdateWriter> create(const std::wstring& path) override;
  std::unique_ptr<UpdateHeld> hold(const std::wstring& path) override { return inner_->hold(name(path)); }
  bool exists(const std::wstring& path) override { return inner_->exists(name(path)); }
  bool is_folder(const std::wstring& path) override { return inner_->is_folder(name(path)); }
  uint32_t remove(const std::wstring& path) override;
  uint32_t move(const std::wstring& from, const std::wstring& to) override;
  void make_dirs(const std::wstring& path) override {
    if (!stopped()) inner_->make_dirs(name(path));
  }
  void remove_tree(const std::wstring& path) override {
    if (!stopped()) inner_->remove_tree(name(path));
  }
  void sleep_ms(int) override { ++sleeps; }
  // The downloads' folder: none unless a test gives one.
  std::wstring downloads;
  std::wstring downloads_folder() override { return downloads; }
  std::vector<std::wstring> folders_in(const std::wstring& path) override { return inner_->folders_in(name(path)); }
  bool open_installer(const std::wstring& path, const std::wstring& parameters) override {
    started.push_back(path + L" " + parameters);
    return true;
  }
  bool start_again(const std::wstring& program) override {
    started.push_back(program);
    return true;
  }

 private:
  std::unique_ptr<UpdateFiles> inner_;
};

// A fresh temporary folder, removed with its contents at the end.
struct TempFolder {
  std::filesystem::path path;
  TempFolder();
  ~TempFolder();
  std::wstring wide() const;  // with a trailing separator
};

struct ZipFile {
  ZipFile(std::string n, std::string d, uint32_t crc_spoil = 0, int64_t stated = -1, uint32_t attributes = 0,
          uint16_t host = 0)
      : name(std::move(n)), data(std::move(d)), crc_xor(crc_spoil), stated_size(stated), external(attributes),
        made_on(host) {}
  std::string name;
  std::string data;
  uint32_t crc_xor;     // spoils the stated CRC-32
  int64_t stated_size;  // another uncompressed size in the directory, -1 for none
  uint32_t external;    // the external attributes (0x10: an MS-DOS folder)
  uint16_t made_on;     // the system that made it (0 MS-DOS, 3 Unix)
};
// An entry that is a folder by its attributes alone, without a closing "/".
inline ZipFile bare_folder(std::string name, uint16_t host = 0) {
  return ZipFile(std::move(name), "", 0, -1, host == 3 ? 0x41EDu << 16 : 0x10u, host);
}
std::string make_zip(const std::vector<ZipFile>& files);

std::string sha256_hex(const std::string& bytes);
void write_file(const std::filesystem::path& p, const std::string& bytes);
std::string read_file(const std::filesystem::path& p);
// Every file below `root` with its bytes, by path relative to it.
std::map<std::string, std::string> snapshot(const std::filesystem::path& root);

}  // namespace update_kit
