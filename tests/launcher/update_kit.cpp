#include "tests/launcher/update_kit.h"

#include <zlib.h>

#include <atomic>
#include <fstream>
#include <random>
#include <sstream>
#include <system_error>

namespace fs = std::filesystem;

namespace update_kit {

uint32_t FakeNet::get(const HttpRequest& req, uint64_t& content_length, const HttpData& on_data,
                      std::string& error) {
  // Recorded before the lookup, so a request that gets no answer still shows up in the list.
  asked.push_back(req);
  content_length = 0;
  auto it = answers.find(req.url);
  if (it == answers.end()) {
    error = "Could not reach GitHub. Check the internet connection.";
    return 0;
  }
  const Answer& a = it->second;
  if (a.status == 0) {
    error = a.error;
    return 0;
  }
  // A negative length means the body's real size; any other value is reported as is, so headers
  // and body can disagree.
  content_length = a.stated_length < 0 ? a.body.size() : uint64_t(a.stated_length);
  // The last piece may be short: 10000 bytes with a chunk of 4096 arrive as 4096, 4096 and 1808.
  // An empty body never calls on_data, and the chunk must be above zero for the loop to advance.
  for (size_t at = 0; at < a.body.size(); at += a.chunk) {
    size_t n = a.body.size() - at < a.chunk ? a.body.size() - at : a.chunk;
    if (!on_data(a.body.data() + at, n)) {
      error = "Cancelled.";
      return 0;
    }
  }
  return a.status;
}

namespace {

// Passes writes on until a byte budget runs out; a negative budget means no limit. With a budget
// of 10, two writes of 6 store 6 and then 4 bytes, and later ones store none.
class CountingWriter : public UpdateWriter {
 public:
  CountingWriter(std::unique_ptr<UpdateWriter> inner, int64_t fails_at) : inner_(std::move(inner)), left_(fails_at) {}
  size_t write(const void* data, size_t n) override {
    if (left_ >= 0 && int64_t(n) > left_) {
      size_t part = size_t(left_);
      left_ = 0;
      return inner_->write(data, part);
    }
    if (left_ >= 0) left_ -= int64_t(n);
    return inner_->write(data, n);
  }
  bool sync() override { return inner_->sync(); }
  bool close() override { return inner_->close(); }

 private:
  std::unique_ptr<UpdateWriter> inner_;
  int64_t left_;
};

}  // namespace

FaultyFiles::FaultyFiles(const std::wstring& program) : inner_(update_standard_files(program)) {}

// Adding 0x20 turns 0xC4 into 0xE4. 0xD7 is left out because it is the multiplication sign, not a
// letter.
std::wstring FaultyFiles::name(const std::wstring& path) const {
  if (!fold_names) return path;
  std::wstring out = path;
  for (wchar_t& c : out)
    if ((c >= L'A' && c <= L'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7)) c = wchar_t(c + 0x20);
  return out;
}

bool FaultyFiles::program_path(std::wstring& path) {
  if (!inner_->program_path(path)) return false;
  path = name(path);
  return true;
}

std::unique_ptr<UpdateWriter> FaultyFiles::create(const std::wstring& path) {
  if (stopped()) return nullptr;
  auto w = inner_->create(name(path));
  if (!w) return nullptr;
  // Each created file gets its own full byte budget.
  return std::make_unique<CountingWriter>(std::move(w), write_fails_at);
}

uint32_t FaultyFiles::remove(const std::wstring& path) {
  if (stopped()) return 21;  // the device is not ready
  if (path.size() > 4 && path.compare(path.size() - 4, 4, L".old") == 0) {
    // Denied attempts count too, so a test can see how often removal was retried.
    ++removes_of_old;
    if (denied_removes > 0) {
      --denied_removes;
      return 5;
    }
  }
  return inner_->remove(name(path));
}

uint32_t FaultyFiles::move(const std::wstring& from, const std::wstring& to) {
  if (stopped()) return 21;
  // Counted after the stop check but before the planted failures: a failed move uses up a number,
  // one refused by the stop does not. With stop_after_move at 2, the third call returns 21 and
  // moves stays 2.
  ++moves;
  if (moves == fail_move_at || fail_moves.count(moves)) return 32;  // in use by another process
  return inner_->move(name(from), name(to));
}

TempFolder::TempFolder() {
  static std::atomic<int> n{0};
  std::random_device rd;
  // The counter keeps folders of one process apart even if the random numbers repeat.
  path = fs::temp_directory_path() / ("ta_update_" + std::to_string(rd()) + "_" + std::to_string(n++));
  fs::create_directories(path);
}

TempFolder::~TempFolder() {
  std::error_code ec;
  // The error code overload keeps a failed cleanup from throwing out of the destructor.
  fs::remove_all(path, ec);
}

std::wstring TempFolder::wide() const { return path.wstring() + L"/"; }

namespace {

void put16(std::string& s, uint32_t v) {
  s += char(v & 0xFF);
  s += char(v >> 8 & 0xFF);
}
void put32(std::string& s, uint32_t v) {
  put16(s, v & 0xFFFF);
  put16(s, v >> 16);
}

}  // namespace

// Entries are stored uncompressed, and the directory is built alongside in its own string because
// it must follow them all.
std::string make_zip(const std::vector<ZipFile>& files) {
  std::string out, dir;
  for (const ZipFile& f : files) {
    uint32_t crc = uint32_t(crc32(crc32(0, nullptr, 0), reinterpret_cast<const Bytef*>(f.data.data()),
                                  uInt(f.data.size()))) ^
                   f.crc_xor;
    uint32_t size = uint32_t(f.data.size());
    uint32_t stated = f.stated_size < 0 ? size : uint32_t(f.stated_size);
    // Taken before the header is written, since the directory must point at its start. A first
    // entry named "a" with 3 bytes takes 30 + 1 + 3, so the second starts at 34.
    uint32_t offset = uint32_t(out.size());
    put32(out, 0x04034b50);
    put16(out, 20), put16(out, 0), put16(out, 0), put16(out, 0), put16(out, 0x21);
    // The compressed size stays true even when the stated one is not, so a reader can still find
    // the next entry.
    put32(out, crc), put32(out, size), put32(out, stated);
    put16(out, uint32_t(f.name.size())), put16(out, 0);
    out += f.name;
    out += f.data;
    put32(dir, 0x02014b50);
    put16(dir, uint32_t(f.made_on) << 8 | 20), put16(dir, 20), put16(dir, 0), put16(dir, 0), put16(dir, 0),
        put16(dir, 0x21);
    put32(dir, crc), put32(dir, size), put32(dir, stated);
    put16(dir, uint32_t(f.name.size())), put16(dir, 0), put16(dir, 0), put16(dir, 0), put16(dir, 0);
    put32(dir, f.external), put32(dir, offset);
    dir += f.name;
  }
  uint32_t dir_at = uint32_t(out.size());
  out += dir;
  put32(out, 0x06054b50);
  put16(out, 0), put16(out, 0), put16(out, uint32_t(files.size())), put16(out, uint32_t(files.size()));
  put32(out, uint32_t(dir.size())), put32(out, dir_at), put16(out, 0);
  return out;
}

std::string sha256_hex(const std::string& bytes) {
  auto h = sha256_ours();
  h->add(bytes.data(), bytes.size());
  uint8_t d[32];
  h->finish(d);
  static const char* digits = "0123456789abcdef";
  std::string s;
  for (uint8_t b : d) {
    // High half first, so 0x0F becomes "0f" and the result always has 64 characters.
    s += digits[b >> 4];
    s += digits[b & 15];
  }
  return s;
}

void write_file(const fs::path& p, const std::string& bytes) {
  fs::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary) << bytes;
}

// A file that cannot be opened reads as an empty string.
std::string read_file(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

std::map<std::string, std::string> snapshot(const fs::path& root) {
  std::map<std::string, std::string> out;
  for (const auto& e : fs::recursive_directory_iterator(root)) {
    std::string rel = fs::relative(e.path(), root).generic_string();
    // Folders get a marker so that an empty one left behind or lost also changes the snapshot.
    out[rel] = e.is_directory() ? std::string("<folder>") : read_file(e.path());
  }
  return out;
}

}  // namespace update_kit
