// The feed document and its body text: the check that a document is the
// expected feed, the items kept from it, the small markdown of a body and the
// folding of every shown text to printable ASCII. Pure: nothing here touches
// shared state or reads the clock.
#include "launcher/jsonlite.h"
#include "launcher/news_env.h"

#include "runtime/log.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string_view>

namespace {

bool is_alnum(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool is_punct(char c) { return c > ' ' && c < 0x7F && !is_alnum(c); }

// The letters of U+00C0 to U+00FF.
constexpr char kLatin1[] = "AAAAAAACEEEEIIIIDNOOOOOxOUUUUYTsaaaaaaaceeeeiiiidnooooo/ouuuuyty";
static_assert(sizeof kLatin1 == 65);

// Printable ASCII from U+0020, each standing for itself.
constexpr char kPrintable[] =
    " !\"#$%&'()*+,-./0123456789:;<=>?@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_`abcdefghijklmnopqrstuvwxyz{|}~";
static_assert(sizeof kPrintable == 0x7F - 0x20 + 1);

// What a code point shows as: a view into constant text, so that folding
// shares nothing between threads.
std::string_view fold(uint32_t cp) {
  if (cp == 0x09 || cp == 0x0A || cp == 0x0D || cp == 0xA0) return " ";
  if (cp >= 0x20 && cp <= 0x7E) return std::string_view(kPrintable + (cp - 0x20), 1);
  if (cp >= 0xC0 && cp <= 0xFF) return std::string_view(kLatin1 + (cp - 0xC0), 1);
  switch (cp) {
    case 0x2018: case 0x2019: case 0x2032: return "'";
    case 0x201C: case 0x201D: case 0x2033: return "\"";
    case 0x2010: case 0x2011: case 0x2012: case 0x2013: case 0x2014: case 0x2015:
    case 0x00B7: case 0x2022: return "-";
    case 0x00A9: return "(c)";
    case 0x2026: return "...";
    case 0x2122: return "TM";
    default: return "";
  }
}

int64_t floor_div(int64_t a, int64_t b) { return a >= 0 ? a / b : -((b - 1 - a) / b); }

// The first 19 characters: the "%Y-%m-%dT%H:%M:%S" part of a time.
std::string time_part(const std::string& t) { return t.substr(0, 19); }

// A search that remembers its last answer. Each walk of md_inline asks for
// the first match at or after a position that never moves back, so an answer
// at or beyond the position holds again and a failed search fails for every
// later position: each text is searched through once, not once per "[".
class Finder {
 public:
  Finder(const std::string& text, const char* what) : text_(text), what_(what) {}
  size_t find(size_t from) {
    if (!asked_ || (found_ != std::string::npos && from > found_)) {
      found_ = text_.find(what_, from);
      asked_ = true;
    }
    return found_;
  }

 private:
  const std::string& text_;
  const char* what_;
  bool asked_ = false;
  size_t found_ = std::string::npos;
};

}  // namespace

std::string ascii(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  const auto* p = reinterpret_cast<const unsigned char*>(text.data());
  size_t n = text.size();
  for (size_t i = 0; i < n;) {
    uint32_t c = p[i];
    size_t len = c < 0xC0 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
    if (n - i < len) break;  // a sequence cut off at the end: the rest goes
    uint32_t cp = len == 1 ? c : len == 2 ? (c & 0x1F) : len == 3 ? (c & 0x0F) : (c & 0x07);
    for (size_t k = 1; k < len; ++k) cp = cp << 6 | (p[i + k] & 0x3F);
    i += len;
    for (char m : fold(cp)) {
      if (m == ' ' && (out.empty() || out.back() == ' ')) continue;
      out += m;
    }
  }
  while (!out.empty() && out.back() == ' ') out.pop_back();
  return out;
}

std::string md_inline(const std::string& text, std::vector<std::string>* pictures) {
  std::string out;
  out.reserve(text.size());
  Finder close_open(text, "](");
  Finder close(text, ")");
  const size_t n = text.size();
  for (size_t i = 0; i < n; ++i) {
    char c = text[i];
    if (c == '\\' && i + 1 < n && is_punct(text[i + 1])) {
      out += text[++i];
      continue;
    }
    bool picture = c == '!' && i + 1 < n && text[i + 1] == '[';
    if (picture || c == '[') {
      size_t open = picture ? i + 1 : i;
      size_t mid = close_open.find(open);
      size_t end = mid == std::string::npos ? mid : close.find(mid + 2);
      if (end != std::string::npos) {
        std::string address = text.substr(mid + 2, end - mid - 2);
        address = address.substr(0, address.find(' '));  // a title after the address goes
        if (picture) {
          if (pictures && !address.empty()) pictures->push_back(address);
        } else {
          out += md_inline(text.substr(open + 1, mid - open - 1), nullptr);
        }
        i = end;
        continue;
      }
      out += c;
      continue;
    }
    if (c == '*' || c == '`') continue;
    if (c == '_' && !(i > 0 && i + 1 < n && is_alnum(text[i - 1]) && is_alnum(text[i + 1]))) continue;
    out += c;
  }
  return out;
}

std::vector<NewsBlock> md_blocks(const std::string& body) {
  std::vector<NewsBlock> blocks;
  std::string para;
  std::vector<std::string> pics;
  auto emit = [&](NewsBlock::Kind kind, const std::string& s) {
    std::string x = ascii(md_inline(s, &pics));
    if (!x.empty()) blocks.push_back(NewsBlock{kind, std::move(x)});
    for (std::string& u : pics) blocks.push_back(NewsBlock{NewsBlock::Picture, std::move(u)});
    pics.clear();
  };
  auto end_para = [&] {
    if (para.empty()) return;
    emit(NewsBlock::Paragraph, para);
    para.clear();
  };
  for (size_t at = 0;;) {
    size_t lf = body.find('\n', at);
    size_t stop = lf == std::string::npos ? body.size() : lf;
    if (stop > at && body[stop - 1] == '\r') --stop;
    size_t lead = at;
    while (lead < stop && (body[lead] == ' ' || body[lead] == '\t')) ++lead;
    const std::string t = body.substr(lead, stop - lead);
    if (t.empty()) {
      end_para();
    } else if (t[0] == '#') {
      end_para();
      emit(NewsBlock::Heading, t.substr(std::min(t.find_first_not_of('#'), t.size())));
    } else if ((t[0] == '*' || t[0] == '+' || t[0] == '-') && t.size() >= 2 && t[1] == ' ' &&
               t.find_first_not_of(" *-") != std::string::npos) {
      end_para();
      emit(NewsBlock::ListItem, t.substr(2));
    } else if (size_t d = t.find_first_not_of("0123456789");
               d > 0 && d != std::string::npos && d + 1 < t.size() && (t[d] == '.' || t[d] == ')') &&
               t[d + 1] == ' ') {
      end_para();
      emit(NewsBlock::ListItem, t.substr(d + 2));
    } else if (t.find_first_not_of("-*_ ") == std::string::npos) {
      end_para();
    } else {
      if (!para.empty()) para += ' ';
      para += t;
    }
    if (lf == std::string::npos) break;
    at = lf + 1;
  }
  end_para();
  return blocks;
}

bool parse_feed(const std::string& text, const char* feed, std::vector<NewsItem>& items, int64_t now_seconds) {
  jsonlite::Parser parser;
  parser.cur = text.data();
  parser.end = text.data() + text.size();
  jsonlite::Json doc = parser.value(0);
  if (parser.failed || doc.kind != jsonlite::JsonKind::Object) return false;
  const jsonlite::Json& schema = doc["schema"];
  if (schema.kind != jsonlite::JsonKind::Number || std::trunc(schema.number) != 1) return false;
  if (doc["feed"].text() != feed) return false;
  const std::string now = utc_text(now_seconds);
  std::vector<NewsItem> kept;
  size_t over = 0;
  const jsonlite::Json& entries = doc["items"];
  if (entries.kind == jsonlite::JsonKind::Array) {
    for (const jsonlite::Json& e : entries.arr) {
      NewsItem item;
      item.id = e["id"].text();
      item.title = ascii(e["title"].text());
      if (item.id.empty() || item.title.empty()) continue;
      const std::string& expires = e["expires"].text();
      if (!expires.empty() && time_part(expires) <= now) continue;
      item.date = e["date"].text();
      if (!item.date.empty() && time_part(item.date) > now) continue;
      if (kept.size() == kFeedItemCap) {
        ++over;
        continue;
      }
      item.summary = ascii(e["summary"].text());
      item.announcement = e["type"].text() == "announcement";
      const jsonlite::Json& pinned = e["pinned"];
      item.pinned = pinned.kind == jsonlite::JsonKind::Bool && pinned.boolean;
      item.image = e["image"].text();
      item.body = md_blocks(e["body"].text());
      kept.push_back(std::move(item));
    }
  }
  // The title screen copies and sorts every item at each page it builds.
  if (over) rt_log(0, "news: %s: %d item(s) beyond the first %d left out", feed, int(over), int(kFeedItemCap));
  items = std::move(kept);
  return true;
}

bool utc_seconds(int64_t year, int64_t month, int64_t day, int64_t hour, int64_t minute, int64_t second,
                 int64_t& out) {
  if (year < -1000000 || year > 1000000 || month < -12000000 || month > 12000000) return false;
  // Months carry into years, as the C run time's conversion does.
  int64_t carry = floor_div(month - 1, 12);
  year += carry;
  int64_t m = month - carry * 12;
  // Days from 1970-01-01 to the first of the month (civil calendar, proleptic Gregorian).
  int64_t y = m <= 2 ? year - 1 : year;
  int64_t era = floor_div(y, 400);
  int64_t yoe = y - era * 400;
  int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5;
  int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  int64_t days = era * 146097 + doe - 719468;
  out = ((days + day - 1) * 24 + hour) * 3600 + minute * 60 + second;
  // The C run time's range: 1970-01-01T00:00:00 to 3000-12-31T23:59:59.
  return out >= 0 && out <= 32535215999;
}

std::string utc_text(int64_t now) {
  int64_t days = floor_div(now, 86400);
  int64_t secs = now - days * 86400;
  // The civil date of a day count (proleptic Gregorian).
  int64_t z = days + 719468;
  int64_t era = floor_div(z, 146097);
  int64_t doe = z - era * 146097;
  int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  int64_t mp = (5 * doy + 2) / 153;
  int64_t d = doy - (153 * mp + 2) / 5 + 1;
  int64_t m = mp < 10 ? mp + 3 : mp - 9;
  int64_t y = yoe + era * 400 + (m <= 2 ? 1 : 0);
  char buf[64];
  std::snprintf(buf, sizeof buf, "%04lld-%02lld-%02lldT%02lld:%02lld:%02lld", (long long)y, (long long)m,
                (long long)d, (long long)(secs / 3600), (long long)(secs / 60 % 60), (long long)(secs % 60));
  return buf;
}

std::string news_date_text(const std::string& date) {
  static const char* const kMon[12] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                       "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
  int year = 0, month = 0, day = 0;
  if (std::sscanf(date.c_str(), "%d-%d-%d", &year, &month, &day) < 3 || month < 1 || month > 12) return "";
  char buf[48];
  std::snprintf(buf, sizeof buf, "%d %s %d", day, kMon[month - 1], year);
  return buf;
}

bool news_is_recent(const std::string& date, int64_t now) {
  int year = 0, month = 0, day = 0, hour = 0, minute = 0;
  if (std::sscanf(date.c_str(), "%d-%d-%dT%d:%d", &year, &month, &day, &hour, &minute) < 3) return false;
  int64_t then = 0;
  if (!utc_seconds(year, month, day, hour, minute, 0, then)) return false;
  return double(now - then) < 604800.0;
}
