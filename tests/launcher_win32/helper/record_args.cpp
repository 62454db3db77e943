// Writes this process's command line to its own path + ".args" (UTF-8), then
// with --wait keeps running for a minute: a stand-in for the installer, for
// the program started again, and for the running program an update replaces.
#include <windows.h>

#include <cwchar>
#include <string>

int main() {
  wchar_t path[MAX_PATH];
  DWORD n = GetModuleFileNameW(nullptr, path, MAX_PATH);
  if (n == 0 || n >= MAX_PATH) return 1;
  std::wstring out = std::wstring(path) + L".args";
  const wchar_t* line = GetCommandLineW();
  int len = WideCharToMultiByte(CP_UTF8, 0, line, -1, nullptr, 0, nullptr, nullptr);
  std::string text(size_t(len > 0 ? len - 1 : 0), '\0');
  if (len > 1) WideCharToMultiByte(CP_UTF8, 0, line, -1, text.data(), len, nullptr, nullptr);
  std::wstring tmp = out + L".tmp";
  HANDLE h = CreateFileW(tmp.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) return 1;
  DWORD wrote = 0;
  WriteFile(h, text.data(), DWORD(text.size()), &wrote, nullptr);
  CloseHandle(h);
  MoveFileExW(tmp.c_str(), out.c_str(), MOVEFILE_REPLACE_EXISTING);
  if (std::wcsstr(line, L"--wait")) Sleep(60000);
  return 0;
}
