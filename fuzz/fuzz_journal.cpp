// Fuzzing the update journal: the input is the journal an update left in
// the game folder's set-aside folder when it stopped half-way, read back at
// the next start, which finishes or undoes the moves it names. Whatever it
// says, nothing outside the game folder changes, and the set-aside folder is
// settled: gone, or kept under a name of its own.
#include "fuzz/fuzz_kit.h"
#include "launcher/update_env.h"
#include "runtime/utf8_file.h"

#include <filesystem>
#include <map>

namespace fs = std::filesystem;

namespace {

void put(const fs::path& p, const std::string& text) {
  std::error_code ec;
  fs::create_directories(p.parent_path(), ec);
  fuzz::put_file(rt_utf8(fs::relative(p, fuzz::scratch())), text.data(), text.size());
}

// Every file below `root` with its bytes.
std::map<std::string, std::string> files_below(const fs::path& root) {
  std::map<std::string, std::string> out;
  std::error_code ec;
  for (fs::recursive_directory_iterator it(root, ec), end; !ec && it != end; it.increment(ec)) {
    std::string bytes;
    if (FILE* f = std::fopen(it->path().c_str(), "rb")) {
      char buf[256];
      while (size_t n = std::fread(buf, 1, sizeof buf, f)) bytes.append(buf, n);
      std::fclose(f);
    }
    out[rt_utf8(fs::relative(it->path(), root))] = it->is_directory() ? "<folder>" : bytes;
  }
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::begin();
  const fs::path top = rt_path(fuzz::scratch()) / "journal";
  const fs::path game = top / "game", outside = top / "outside";
  std::error_code ec;
  fs::remove_all(top, ec);
  put(game / "tarecomp.exe", "new program");
  put(game / "tarecomp.exe.old", "old program");
  put(game / "data" / "x.txt", "new x");
  put(game / "new" / "n.txt", "n");
  put(game / ".update-new" / "data" / "y.txt", "staged y");
  put(game / ".update-old" / "files" / "data" / "x.txt", "old x");
  put(game / ".update-old" / "journal", std::string(reinterpret_cast<const char*>(data), size));
  put(outside / "keep.txt", "keep");
  put(outside / "data" / "x.txt", "outside x");
  const auto before = files_below(outside);

  std::wstring program;
  FUZZ_CHECK(utf8_to_wide(rt_utf8(game / "tarecomp.exe"), program));
  std::unique_ptr<UpdateFiles> files = update_standard_files(program);
  UpdateEnv env;
  env.files = files.get();
  env.make_hash = sha256_ours;
  update_cleanup(env);

  FUZZ_CHECK(files_below(outside) == before);
  for (const auto& entry : fs::directory_iterator(top, ec))
    FUZZ_CHECK(entry.path() == game || entry.path() == outside);
  FUZZ_CHECK(!fs::exists(game / ".update-old", ec));
  FUZZ_CHECK(!fs::exists(game / ".update-new", ec));
  return 0;
}
