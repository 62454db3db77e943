// A small, lenient JSON reader: text into a tree of values, nothing written.
// Bad input sets `failed` and stops; the caller discards the partial tree.
#pragma once
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace jsonlite {

enum class JsonKind : int32_t { Null = 0, Bool = 1, Number = 2, String = 3, Array = 4, Object = 5 };

struct Json {
  JsonKind kind = JsonKind::Null;
  bool boolean = false;
  double number = 0;
  std::string str;
  std::vector<Json> arr;
  std::vector<std::pair<std::string, Json>> obj;

  Json() = default;
  Json(const Json&) = default;
  Json(Json&&) noexcept = default;
  Json& operator=(const Json&) = default;
  Json& operator=(Json&&) noexcept = default;
  ~Json();

  // The first member named `key`, or a shared null value (also on a value
  // that is no object), so lookups chain.
  const Json& operator[](const char* key) const;
  // The text of a String, empty for any other kind.
  const std::string& text() const;
};

// The most values one parse reads. A value costs about a hundred bytes of
// tree, many times its text; a document with more is refused.
constexpr size_t kMaxValues = 65536;

struct Parser {
  const char* cur = nullptr;
  const char* end = nullptr;
  bool failed = false;
  size_t values_left = kMaxValues;

  Json value(int depth);
  std::string string();
  int hex4();
};

// Appends the UTF-8 form of a code point (no upper bound checked).
void utf8(std::string& out, uint32_t cp);

// Reads a whole text; `ok` false when it cannot be read.
Json parse(const std::string& text, bool& ok);

}  // namespace jsonlite
