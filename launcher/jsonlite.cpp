// The JSON reader of the release check and the news feeds.
#include "launcher/jsonlite.h"

#include <cctype>
#include <cstdlib>
#include <cstring>
#if !defined(_WIN32)
#include <locale.h>
#endif

namespace jsonlite {

namespace {

// Bounds the recursion of value(), and with it the nesting that copying or destroying a tree has
// to go through. The outermost value is depth 0.
constexpr int kMaxDepth = 64;
// The longest number text converted; a longer run of number characters is
// converted from its first this-many characters.
constexpr size_t kNumberMax = 1023;

// The cast matters: isspace is undefined for negative values, which a plain char holds for bytes
// from 0x80 on.
bool space(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }

// Characters strtod may consume after leading whitespace: signs, digits,
// points, exponents, hexadecimal digits and the infinity and not-a-number forms.
bool number_char(char c) {
  unsigned char u = static_cast<unsigned char>(c);
  return std::isalnum(u) || c == '+' || c == '-' || c == '.' || c == '(' || c == ')' || c == '_';
}

// strtod in the C locale, whatever the program's locale is.
double strtod_c(const char* s, char** stop) {
#if defined(_WIN32)
  // The Windows program never sets a locale, so strtod runs in the C locale.
  return std::strtod(s, stop);
#else
  // Made once on first use and kept until exit. Under a locale with a decimal comma, plain strtod
  // would read "1.5" as 1.
  static locale_t c_locale = newlocale(LC_ALL_MASK, "C", locale_t(0));
  return strtod_l(s, stop, c_locale);
#endif
}

}  // namespace

Json::~Json() = default;

// Searches in document order, so of duplicate names the first wins. The reference points into this
// tree and lasts no longer than it, except for the shared null, which is never destroyed.
const Json& Json::operator[](const char* key) const {
  static const Json* const null_value = new Json();
  size_t n = std::strlen(key);
  for (const auto& member : obj)
    if (member.first.size() == n && std::memcmp(member.first.data(), key, n) == 0) return member.second;
  return *null_value;
}

const std::string& Json::text() const {
  static const std::string* const empty = new std::string();
  return kind == JsonKind::String ? str : *empty;
}

// Each further byte carries six bits: U+20AC becomes E2 82 AC.
void utf8(std::string& out, uint32_t cp) {
  if (cp < 0x80) {
    out += char(cp);
  } else if (cp < 0x800) {
    out += char(0xC0 | cp >> 6);
    out += char(0x80 | (cp & 0x3F));
  } else if (cp <= 0xFFFF) {
    out += char(0xE0 | cp >> 12);
    out += char(0x80 | ((cp >> 6) & 0x3F));
    out += char(0x80 | (cp & 0x3F));
  } else {
    out += char(0xF0 | ((cp >> 18) & 0x07));
    out += char(0x80 | ((cp >> 12) & 0x3F));
    out += char(0x80 | ((cp >> 6) & 0x3F));
    out += char(0x80 | (cp & 0x3F));
  }
}

int Parser::hex4() {
  if (end - cur < 4) {
    cur = end;
    failed = true;
    return 0;
  }
  int v = 0;
  for (int i = 0; i < 4; ++i) {
    unsigned char c = static_cast<unsigned char>(*cur++);
    // For letters, 'a' is 97, and (97 + 9) % 16 gives 10; 'f' gives 15.
    int d = c >= '0' && c <= '9' ? c - '0' : (std::tolower(c) + 9) % 16;
    v = v * 16 + d;
  }
  return v;
}

// Expects cur on the opening quote and leaves it just after the closing one. Bytes outside escapes
// are copied unchanged, so UTF-8 text passes through.
std::string Parser::string() {
  std::string out;
  ++cur;
  while (cur < end) {
    char c = *cur++;
    if (c == '"') return out;
    if (c != '\\') {
      out += c;
      continue;
    }
    if (cur == end) break;
    char e = *cur++;
    switch (e) {
      case 'b': out += '\b'; break;
      case 'f': out += '\f'; break;
      case 'n': out += '\n'; break;
      case 'r': out += '\r'; break;
      case 't': out += '\t'; break;
      case 'u': {
        uint32_t cp = uint32_t(hex4());
        // Characters above U+FFFF are written as two escapes. The six characters of the second
        // must be there before they are looked at.
        if (cp >= 0xD800 && cp <= 0xDBFF && end - cur >= 6 && cur[0] == '\\' && cur[1] == 'u') {
          cur += 2;
          uint32_t low = uint32_t(hex4());
          // The constant takes out both surrogate bases and adds 0x10000 in one step: D83D and
          // DE00 give 1F600.
          cp = cp * 1024 + low - 0x35FDC00;
        }
        utf8(out, cp);
        if (failed) return out;
        break;
      }
      default: out += e; break;
    }
  }
  failed = true;
  return out;
}

// Reads one value and leaves cur behind it. Nested calls share cur, failed and values_left, so a
// failure deep inside ends each enclosing loop.
Json Parser::value(int depth) {
  Json v;
  while (cur < end && space(*cur)) ++cur;
  if (cur >= end || depth > kMaxDepth || values_left == 0) {
    failed = true;
    return v;
  }
  --values_left;
  auto skip = [this] {
    while (cur < end && space(*cur)) ++cur;
  };
  auto literal = [this](const char* word) {
    size_t n = std::strlen(word);
    if (size_t(end - cur) >= n && std::memcmp(cur, word, n) == 0) {
      cur += n;
    } else {
      failed = true;
    }
  };
  switch (*cur) {
    case '"':
      v.kind = JsonKind::String;
      v.str = string();
      break;
    case '[':
      v.kind = JsonKind::Array;
      ++cur;
      skip();
      if (cur < end && *cur == ']') {
        ++cur;
        break;
      }
      while (!failed) {
        // A comma must be followed by a value: in "[1,]" the call meets the bracket, finds no
        // number and fails.
        v.arr.push_back(value(depth + 1));
        skip();
        if (cur < end && *cur == ',') {
          ++cur;
        } else if (cur < end && *cur == ']') {
          ++cur;
          break;
        } else {
          failed = true;
        }
      }
      break;
    case '{':
      v.kind = JsonKind::Object;
      ++cur;
      skip();
      if (cur < end && *cur == '}') {
        ++cur;
        break;
      }
      while (!failed) {
        skip();
        if (cur >= end || *cur != '"') {
          failed = true;
          break;
        }
        std::string key = string();
        skip();
        if (cur >= end || *cur != ':') {
          failed = true;
          break;
        }
        ++cur;
        Json member = value(depth + 1);
        v.obj.emplace_back(std::move(key), std::move(member));
        skip();
        if (cur < end && *cur == '}') {
          ++cur;
          break;
        }
        if (cur < end && *cur == ',') {
          ++cur;
        } else {
          failed = true;
        }
      }
      break;
    case 't':
      v.kind = JsonKind::Bool;
      v.boolean = true;
      literal("true");
      break;
    case 'f':
      v.kind = JsonKind::Bool;
      literal("false");
      break;
    case 'n':
      // The kind is already Null, so only the word itself is checked.
      literal("null");
      break;
    default: {
      // strtod over a bounded, terminated copy, so it never reads past `end`.
      v.kind = JsonKind::Number;
      char buf[kNumberMax + 1];
      size_t n = 0;
      while (n < kNumberMax && cur + n < end && number_char(cur[n])) {
        buf[n] = cur[n];
        ++n;
      }
      buf[n] = 0;
      char* stop = buf;
      v.number = strtod_c(buf, &stop);
      if (stop == buf) {
        failed = true;
      } else {
        // Moves past only what strtod used. For "12abc" that is two characters, and an enclosing
        // array or object then fails on the 'a'.
        cur += stop - buf;
      }
      break;
    }
  }
  return v;
}

// The parser only points into the text, while the tree holds its own copies, so the text may go
// away afterwards. Empty text gives ok false.
Json parse(const std::string& text, bool& ok) {
  Parser p;
  p.cur = text.data();
  p.end = text.data() + text.size();
  Json v = p.value(0);
  ok = !p.failed;
  return v;
}

}  // namespace jsonlite
