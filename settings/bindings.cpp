/*
 * Cuts a binding at each bar into trimmed, non-empty alternatives, and glues a range of them back
 * together with bars.
 */
#include "settings/bindings.h"

std::vector<std::string> split_alts(const std::string& text) {
  std::vector<std::string> out;
  size_t pos = 0;
  while (pos <= text.size()) {
    size_t bar = text.find('|', pos);
    if (bar == std::string::npos) bar = text.size();
    const size_t b = text.find_first_not_of(" \t", pos);
    if (b != std::string::npos && b < bar) {
      // A non-blank stands at b, before bar, so bar - 1 cannot wrap and e is never before b.
      const size_t e = text.find_last_not_of(" \t", bar - 1);
      out.push_back(text.substr(b, e - b + 1));
    }
    pos = bar + 1;
  }
  return out;
}

std::string join_alts(std::vector<std::string>::const_iterator begin, std::vector<std::string>::const_iterator end) {
  std::string out;
  for (auto it = begin; it != end; ++it) {
    if (it != begin) out += '|';
    out += *it;
  }
  return out;
}
