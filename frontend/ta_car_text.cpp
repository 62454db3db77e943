// carinfo.txt: lines through a 4,096-byte buffer (a longer line arrives in
// pieces, each a line of its own), line ends stripped, "[name]" headers and
// three keys at the first column.
#include "frontend/ta_car_text.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

#include "render/draw_device.h"
#include "runtime/log.h"
#include "runtime/utf8_file.h"

namespace ta_dealer {
namespace {

constexpr int kLineBuffer = 4096;

// What is kept of the file: a page shows a few hundred words, and the file
// is read whole at the first dealer page.
constexpr long kMostBytes = 1 << 20;
constexpr size_t kMostSections = 1024;
constexpr size_t kMostLines = 16;  // sub-lines and paragraphs of a section
constexpr size_t kMostLineBytes = 1024;

// `text` cut to kMostLineBytes without splitting a UTF-8 sequence; `cut` set when it was longer.
std::string bounded(const std::string& text, bool& cut) {
  if (text.size() <= kMostLineBytes) return text;
  cut = true;
  size_t n = kMostLineBytes;
  while (n > 0 && (uint8_t(text[n]) & 0xC0) == 0x80) --n;
  return text.substr(0, n);
}

bool starts(const std::string& line, const char* key) { return line.compare(0, std::strlen(key), key) == 0; }

}  // namespace

std::string car_text_path(const std::string& program_dir) {
  return program_dir.empty() ? "hd/carinfo.txt" : program_dir + "hd\\carinfo.txt";
}

void read_car_texts(const std::string& path, CarTexts& texts) {
  std::FILE* f = rt_fopen(path, "rb");
  if (!f) return;
  rt_skip_bom(f);
  char buffer[kLineBuffer];
  CarText* entry = nullptr;
  bool cut = false;
  while (std::fgets(buffer, kLineBuffer, f)) {
    if (std::ftell(f) > kMostBytes) {
      cut = true;
      break;
    }
    std::string line(buffer, std::strlen(buffer));  // a zero byte ends the line
    while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.pop_back();
    const bool full = entry && entry->subs.size() + entry->paras.size() >= kMostLines;
    if (line.size() >= 3 && line.front() == '[' && line.back() == ']') {
      const std::string name = line.substr(1, line.size() - 2);
      if (texts.size() >= kMostSections && !texts.count(name)) {
        cut = true;
        break;
      }
      entry = &texts[name];
    } else if (!entry) {
      continue;
    } else if (starts(line, "title=")) {
      entry->title = bounded(line.substr(6), cut);
    } else if ((starts(line, "sub=") || starts(line, "p=")) && full) {
      cut = true;
    } else if (starts(line, "sub=")) {
      entry->subs.push_back(bounded(line.substr(4), cut));
    } else if (starts(line, "p=")) {
      entry->paras.push_back(bounded(line.substr(2), cut));
    }
  }
  std::fclose(f);
  if (cut)
    rt_log(0, "%s: only its first %d bytes, %d sections, %d lines a section and %d bytes a line are read",
           path.c_str(), int(kMostBytes), int(kMostSections), int(kMostLines), int(kMostLineBytes));
}

const CarText* car_text(const std::string& name) {
  static CarTexts texts;
  static bool loaded = false;
  if (!loaded) {
    loaded = true;
    read_car_texts(car_text_path(render_module_dir()), texts);
  }
  const auto it = texts.find(name);
  return it == texts.end() || it->second.paras.empty() ? nullptr : &it->second;
}

}  // namespace ta_dealer
