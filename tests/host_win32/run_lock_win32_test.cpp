// One running copy per data folder on Windows: the lock is the folder's,
// however the second copy's path spells it.
#include "host/run_lock.h"
#include "runtime/utf8_file.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <filesystem>
#include <random>
#include <string>

namespace fs = std::filesystem;

namespace {

std::string short_name(const fs::path& p) {
  DWORD n = GetShortPathNameW(p.c_str(), nullptr, 0);
  if (n == 0) return std::string();
  std::wstring out(n, L'\0');
  n = GetShortPathNameW(p.c_str(), out.data(), n);
  out.resize(n);
  return rt_utf8(fs::path(out));
}

// Whether a copy starting on `folder` finds the lock taken: the name it asks for exists.
bool taken_for(const std::string& folder) {
  HANDLE h = CreateMutexW(nullptr, FALSE, run_lock_system_name(folder).c_str());
  bool taken = h && GetLastError() == ERROR_ALREADY_EXISTS;
  if (h) CloseHandle(h);
  return taken;
}

TEST(RunLockWin32, AnySpellingOfTheHeldFolderFindsItTakenAndAnotherFolderDoesNot) {
  std::random_device rd;
  const fs::path root = fs::temp_directory_path() / ("ta_lock_" + std::to_string(rd()));
  const fs::path folder = root / L"J\u00f6rg \u30c6\u30b9\u30c8 saves", other = root / L"J\u00f6rg 2";
  fs::create_directories(folder);
  fs::create_directories(other);
  const std::string held = rt_utf8(folder);
  ASSERT_EQ(run_lock_take(held), RunLock::kHeld);

  // The second copy's spellings of the same folder: letters of another case
  // beyond ASCII's, a separator at its end, the short 8.3 name.
  std::string upper = rt_utf8(root / L"J\u00d6RG \u30c6\u30b9\u30c8 SAVES");
  std::string spellings[] = {held, upper, held + "\\", short_name(folder)};
  for (const std::string& s : spellings) {
    if (s.empty()) continue;  // no short names on this volume
    EXPECT_TRUE(taken_for(s)) << s;
  }
  EXPECT_FALSE(taken_for(rt_utf8(other)));

  run_lock_release();
  EXPECT_FALSE(taken_for(upper));  // let go with the first copy
  std::error_code ec;
  fs::remove_all(root, ec);
}

}  // namespace
