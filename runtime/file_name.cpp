/*
 * Tells whether a path part names a Windows device by cutting it down to its stem and comparing
 * that in upper case.
 */
#include "runtime/file_name.h"

#include <cstring>

namespace {

// b must be upper case: only a's ASCII letters are raised.
bool same_nocase(const std::string& a, size_t at, const char* b) {
  size_t n = std::strlen(b);
  if (a.size() < at + n) return false;
  for (size_t i = 0; i < n; ++i) {
    char c = a[at + i];
    if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
    if (c != b[i]) return false;
  }
  return true;
}

}  // namespace

bool windows_device_name(const std::string& part) {
  // Windows reads the name up to its first dot, without the spaces that end it.
  std::string stem = part.substr(0, part.find('.'));
  while (!stem.empty() && stem.back() == ' ') stem.pop_back();
  static const char* const kDevices[] = {"CON", "PRN", "AUX", "NUL", "CONIN$", "CONOUT$"};
  for (const char* d : kDevices)
    if (stem.size() == std::strlen(d) && same_nocase(stem, 0, d)) return true;
  if (!same_nocase(stem, 0, "COM") && !same_nocase(stem, 0, "LPT")) return false;
  std::string n = stem.substr(3);
  // What follows the prefix must be one digit, or a superscript digit's two UTF-8 bytes; "COM10"
  // is therefore an ordinary name.
  return (n.size() == 1 && n[0] >= '0' && n[0] <= '9') || n == "\xC2\xB9" || n == "\xC2\xB2" || n == "\xC2\xB3";
}
