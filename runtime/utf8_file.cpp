#include "runtime/utf8_file.h"

#include <cstdint>
#include <cstring>

namespace fs = std::filesystem;

namespace {
constexpr char32_t kReplacement = 0xFFFD;
}

std::u16string rt_utf16_of(const std::string& utf8) {
  std::u16string out;
  out.reserve(utf8.size());
  const size_t n = utf8.size();
  for (size_t i = 0; i < n;) {
    const uint8_t b = uint8_t(utf8[i]);
    // The sequence's length and the least value it may carry (shorter
    // forms of a value are not UTF-8).
    int len = b < 0x80 ? 1 : (b & 0xE0) == 0xC0 ? 2 : (b & 0xF0) == 0xE0 ? 3 : (b & 0xF8) == 0xF0 ? 4 : 0;
    static constexpr char32_t kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
    char32_t c = len == 1 ? b : len == 2 ? b & 0x1F : len == 3 ? b & 0x0F : b & 0x07;
    int k = 1;
    for (; len > 1 && k < len && i + size_t(k) < n && (uint8_t(utf8[i + k]) & 0xC0) == 0x80; ++k)
      c = c << 6 | (uint8_t(utf8[i + k]) & 0x3F);
    if (len == 0 || k < len || c < kLeast[len] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
      out.push_back(char16_t(kReplacement));  // one for the lead byte; what follows is read again
      i += len == 0 || k == 1 ? 1 : size_t(k);
      continue;
    }
    if (c >= 0x10000) {
      out.push_back(char16_t(0xD800 + ((c - 0x10000) >> 10)));
      out.push_back(char16_t(0xDC00 + ((c - 0x10000) & 0x3FF)));
    } else {
      out.push_back(char16_t(c));
    }
    i += size_t(len);
  }
  return out;
}

std::string rt_utf8_of(const std::u16string& utf16) {
  std::string out;
  out.reserve(utf16.size());
  for (size_t i = 0; i < utf16.size(); ++i) {
    char32_t c = utf16[i];
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < utf16.size() && utf16[i + 1] >= 0xDC00 && utf16[i + 1] <= 0xDFFF) {
      c = 0x10000 + ((c - 0xD800) << 10) + (utf16[i + 1] - 0xDC00);
      ++i;
    } else if (c >= 0xD800 && c <= 0xDFFF) {
      c = kReplacement;  // half of a pair alone
    }
    if (c < 0x80) {
      out.push_back(char(c));
    } else if (c < 0x800) {
      out.push_back(char(0xC0 | c >> 6));
      out.push_back(char(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
      out.push_back(char(0xE0 | c >> 12));
      out.push_back(char(0x80 | (c >> 6 & 0x3F)));
      out.push_back(char(0x80 | (c & 0x3F)));
    } else {
      out.push_back(char(0xF0 | c >> 18));
      out.push_back(char(0x80 | (c >> 12 & 0x3F)));
      out.push_back(char(0x80 | (c >> 6 & 0x3F)));
      out.push_back(char(0x80 | (c & 0x3F)));
    }
  }
  return out;
}

// The standard library's own conversions throw on text that is not UTF-8
// (a cue sheet or a settings file saved in another code page, a name in a
// zip) and on a Windows name holding half a surrogate pair; these never do.
#ifdef _WIN32
fs::path rt_path(const std::string& utf8) {
  std::u16string wide = rt_utf16_of(utf8);
  return fs::path(std::wstring(wide.begin(), wide.end()));
}

std::string rt_utf8(const fs::path& path) {
  const std::wstring& wide = path.native();
  return rt_utf8_of(std::u16string(wide.begin(), wide.end()));
}
#else
// The system's names are bytes: taken and given as they are.
fs::path rt_path(const std::string& utf8) { return fs::path(utf8); }

std::string rt_utf8(const fs::path& path) { return path.native(); }
#endif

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
