#include "runtime/utf8_file.h"

#include <cstring>

namespace fs = std::filesystem;

fs::path rt_path(const std::string& utf8) {
  return fs::path(std::u8string(utf8.begin(), utf8.end()));
}

std::string rt_utf8(const fs::path& path) {
  std::u8string s = path.u8string();
  return std::string(s.begin(), s.end());
}

std::FILE* rt_fopen(const std::string& path, const char* mode) {
#ifdef _WIN32
  std::wstring wmode(mode, mode + std::char_traits<char>::length(mode));
  return _wfopen(rt_path(path).c_str(), wmode.c_str());
#else
  return std::fopen(path.c_str(), mode);
#endif
}

namespace {
const char kBom[] = "\xEF\xBB\xBF";
}

void rt_skip_bom(std::FILE* f) {
  char head[3];
  if (std::fread(head, 1, 3, f) == 3 && std::memcmp(head, kBom, 3) == 0) return;
  std::clearerr(f);
  std::fseek(f, 0, SEEK_SET);
}

size_t rt_bom_length(const std::string& text) { return text.compare(0, 3, kBom) == 0 ? 3 : 0; }
