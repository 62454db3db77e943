// The front-end glyph record (see front_glyph.h).
#include "enhance/front_glyph.h"

#include <algorithm>
#include <unordered_map>

#include "runtime/cpu.h"
#include "runtime/sched.h"

// A static, so the record is released at program exit.
std::vector<FrontGlyph> g_front;

namespace {

// Where each packet address's newest entry lies, as a running entry number
// (g_front[n - g_first]), so that the renderer's question costs one look-up
// however full the record is. Entries the cap drops leave stale numbers
// behind, which the look-up checks against the record.
std::unordered_map<uint32_t, uint64_t> g_newest;
uint64_t g_first = 0;  // the running number of g_front[0]

void reindex() {
  g_newest.clear();
  g_first = 0;
  for (size_t i = 0; i < g_front.size(); ++i) g_newest[g_front[i].packet] = i;
}

constexpr uint32_t kAddressMask = 0x00FFFFFF;
constexpr int32_t kMostOffset = 100, kMostCap = 100, kLeastCap = 4;

bool capital(char c) { return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); }

// Marks and letters that reach below the line, which must not set it.
bool below_line(char c) {
  switch (c) {
    case '"': case '\'': case ',': case '-': case '.': case '`':
    case 'g': case 'j': case 'p': case 'q': case 'y':
      return true;
    default:
      return false;
  }
}

}  // namespace

void ta_front_trim(uint64_t f) {
  if (g_front.size() <= kFrontTrimAbove) return;
  if (std::erase_if(g_front, [f](const FrontGlyph& g) { return f - g.frame > kFrontTrimFrames; }))
    reindex();
}

int32_t ta_front_cap_height(const Spr* s, size_t n) {
  int32_t h = 0;
  for (size_t i = 0; i < n; ++i)
    if (capital(s[i].ch)) h = std::max(h, int32_t(s[i].h) - 2);
  if (h > 0) return h;
  return std::max(3 * int32_t(s[0].h) / 4, kLeastCap);
}

void ta_front_remember(const Spr* s, size_t n, uint64_t f) {
  if (n == 0) return;
  bool lined = false;
  int32_t base = 0;
  for (size_t i = 0; i < n; ++i) {
    if (below_line(s[i].ch)) continue;
    const int32_t b = int32_t(s[i].y) + s[i].h - 1;
    base = lined ? std::max(base, b) : b;
    lined = true;
  }
  if (!lined) base = int32_t(s[0].y) + s[0].h - 1;
  // Capitals and digits never reach below the line, so the sprites that set
  // it hold all of them.
  const uint8_t cap = uint8_t(std::min(ta_front_cap_height(s, n), kMostCap));
  for (size_t i = 0; i < n; ++i) {
    const int32_t off = std::clamp(base - int32_t(s[i].y), -kMostOffset, kMostOffset);
    const uint32_t packet = s[i].packet & kAddressMask;
    g_newest[packet] = g_first + g_front.size();
    g_front.push_back({packet, s[i].ch, int8_t(off), cap, f});
  }
  if (g_front.size() > kFrontMost) {
    const size_t drop = g_front.size() - kFrontMost;
    g_front.erase(g_front.begin(), g_front.begin() + ptrdiff_t(drop));
    g_first += drop;
  }
  // Stale numbers of dropped entries pile up only while new addresses come.
  if (g_newest.size() > 2 * kFrontMost) reindex();
}

bool ta_front_glyph(uint32_t packet, char& ch, float& offset, float& cap) {
  const uint32_t a = packet & kAddressMask;
  const auto it = g_newest.find(a);
  if (it == g_newest.end() || it->second < g_first || it->second - g_first >= g_front.size()) return false;
  const FrontGlyph& g = g_front[size_t(it->second - g_first)];
  if (g.packet != a || frame_number(g_cpu.cycles) - g.frame > kFrontSeenFrames) return false;
  ch = g.ch;
  offset = float(g.offset);
  cap = float(g.cap);
  return true;
}
