// carinfo.txt: lines through a 4,096-byte buffer (a longer line arrives in
// pieces, each a line of its own), line ends stripped, "[name]" headers and
// three keys at the first column.
#include "frontend/ta_car_text.h"

#include <cstdio>
#include <cstring>

#include "render/draw_device.h"
#include "runtime/utf8_file.h"

namespace ta_dealer {
namespace {

constexpr int kLineBuffer = 4096;

bool starts(const std::string& line, const char* key) { return line.compare(0, std::strlen(key), key) == 0; }

}  // namespace

std::string car_text_path(const std::string& program_dir) {
  return program_dir.empty() ? "hd/carinfo.txt" : program_dir + "hd\\carinfo.txt";
}

void read_car_texts(const std::string& path, CarTexts& texts) {
  std::FILE* f = rt_fopen(path, "rb");
  if (!f) return;
  char buffer[kLineBuffer];
  CarText* entry = nullptr;
  while (std::fgets(buffer, kLineBuffer, f)) {
    std::string line(buffer, std::strlen(buffer));  // a zero byte ends the line
    while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.pop_back();
    if (line.size() >= 3 && line.front() == '[' && line.back() == ']') {
      entry = &texts[line.substr(1, line.size() - 2)];
    } else if (!entry) {
      continue;
    } else if (starts(line, "title=")) {
      entry->title = line.substr(6);
    } else if (starts(line, "sub=")) {
      entry->subs.push_back(line.substr(4));
    } else if (starts(line, "p=")) {
      entry->paras.push_back(line.substr(2));
    }
  }
  std::fclose(f);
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
