/*
 * Hands out the pictures a test has set by key, each once: a take moves the pixels out and drops
 * the entry, so the next take fails until the key is set again.
 */
#include "launcher/news.h"
#include "tests/fakes/fakes.h"

#include <map>

namespace {
struct Picture {
  int w, h;
  std::vector<uint8_t> rgba;
};
std::map<std::string, Picture> pictures;
std::map<std::string, int> asked;
}  // namespace

bool news_image_take(const std::string& key, std::vector<uint8_t>& rgba, int& w, int& h) {
  // Counted before the lookup, so misses count too: two takes of one picture give 2.
  asked[key] += 1;
  auto it = pictures.find(key);
  if (it == pictures.end()) return false;
  rgba = std::move(it->second.rgba);
  w = it->second.w;
  h = it->second.h;
  pictures.erase(it);
  return true;
}

void news_fake_picture(const std::string& key, int w, int h, std::vector<uint8_t> rgba) {
  pictures[key] = Picture{w, h, std::move(rgba)};
}
int news_fake_asked(const std::string& key) {
  auto it = asked.find(key);
  return it == asked.end() ? 0 : it->second;
}
