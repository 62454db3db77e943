#include "host/run_lock.h"

#include <cstdint>
#include <cstdio>

std::wstring run_lock_name(const std::string& folder) {
  std::string path = folder;
  for (char& c : path) {
    if (c == '/') c = '\\';
    if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
  }
  while (path.size() > 1 && path.back() == '\\') path.pop_back();
  // A mutex's name takes no backslash after its namespace: the path goes in as a hash.
  uint64_t h = 0xcbf29ce484222325ull;
  for (char c : path) h = (h ^ uint8_t(c)) * 0x100000001b3ull;
  wchar_t name[64];
  std::swprintf(name, 64, L"Local\\TorviAncalaEnhanced.%016llx", static_cast<unsigned long long>(h));
  return name;
}
