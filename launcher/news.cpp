// The news of the title screen: the start once per run, the cached feeds,
// the detached thread that downloads the feeds and their pictures, the
// ordered items and the decoded pictures handed to the renderer.
#include "launcher/news_env.h"

#include "settings/config.h"
#include "formats/image_decode.h"
#include "runtime/file_replace.h"
#include "runtime/log.h"

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <system_error>
#include <thread>
#include <utility>

namespace {

bool starts_https(const std::string& s) { return s.size() >= 8 && s.compare(0, 8, "https://") == 0; }

// A whole file of at most `cap` bytes; false when it is missing, unreadable
// or larger (a feed is read on the main thread, so its size is bounded).
bool read_capped(const std::string& path, uint64_t cap, std::string& out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  in.seekg(0, std::ios::end);
  std::streamoff size = in.tellg();
  if (size < 0 || uint64_t(size) > cap) return false;
  in.seekg(0, std::ios::beg);
  out.assign(size_t(size), '\0');
  in.read(out.data(), size);
  return bool(in) || size == 0;
}

void make_folder(const std::string& path) {
  std::error_code ec;
  std::filesystem::create_directories(path, ec);
}

// Keeps the picture cache within its size: the least recently used files
// go first, never `keep`.
void trim_cache(const std::string& folder, const std::string& keep) {
  namespace fs = std::filesystem;
  std::error_code ec;
  struct Entry {
    fs::file_time_type when;
    uint64_t size;
    fs::path path;
  };
  std::vector<Entry> files;
  uint64_t total = 0;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    std::error_code e;
    if (!it->is_regular_file(e)) continue;
    Entry f{it->last_write_time(e), it->file_size(e), it->path()};
    if (e) continue;
    total += f.size;
    files.push_back(std::move(f));
  }
  if (total <= kPictureCacheCap) return;
  std::sort(files.begin(), files.end(), [](const Entry& x, const Entry& y) { return x.when < y.when; });
  fs::path kept(keep);
  for (const Entry& f : files) {
    if (total <= kPictureCacheCap) break;
    if (fs::equivalent(f.path, kept, ec)) continue;
    if (fs::remove(f.path, ec)) total -= f.size;
  }
}

// An address of a picture the pass may fetch: printable ASCII without spaces.
bool plain_address(const std::string& url) {
  for (char c : url) {
    unsigned char u = static_cast<unsigned char>(c);
    if (u <= 0x20 || u >= 0x7F || c == '"' || c == '\\') return false;
  }
  return true;
}

// The picture pass's handling of one address that is not yet tried.
void load_picture(NewsState& s, const NewsEnv& env, const std::string& url) {
  const std::string name = picture_cache_path(url);
  const std::string path = env.root + name;
  std::error_code ec;
  if (std::filesystem::exists(std::filesystem::symlink_status(path, ec))) {
    // Used again: the cache's trimming takes it last.
    std::filesystem::last_write_time(path, std::filesystem::file_time_type::clock::now(), ec);
  } else {
    std::string body, error;
    uint32_t status = https_get_text(env.net, url, body, error, kPictureCap);
    if (status != 200 || body.empty()) {
      rt_log(0, "news: picture %s (%s): %s", url.c_str(), name.c_str(), status != 0 ? "HTTP error" : error.c_str());
      return;
    }
    make_folder(env.root + "cache/news_img");
    if (!file_replace(path, body.data(), body.size())) return;
    trim_cache(env.root + "cache/news_img", path);
  }
  std::vector<uint8_t> rgba;
  int w = 0, h = 0;
  uint64_t size = std::filesystem::file_size(path, ec);
  if (ec || size > kPictureCap || !hd_read_image(path, rgba, w, h, kPictureMaxSide) || w <= 0 || h <= 0) {
    rt_log(0, "news: picture %s: cannot read it", url.c_str());
    std::filesystem::remove(path, ec);  // the next run downloads it again
    return;
  }
  if (rgba.size() > kPictureBytesPerRun - s.pic_bytes) {
    rt_log(0, "news: picture %s: over this run's picture memory", url.c_str());
    return;
  }
  s.pic_bytes += rgba.size();
  premultiply(rgba);
  news_store_picture(s, url, w, h, std::move(rgba));
}

void finish(NewsState& s) { s.done = true; }

}  // namespace

NewsState& news_state() {
  static NewsState* s = new NewsState;  // never destroyed: the news thread may outlive main
  return *s;
}

NewsEnv news_platform_env() {
  NewsEnv env;
  env.net = update_platform_env();
  env.clock = [] { return int64_t(std::time(nullptr)); };
  return env;
}

std::string cache_path(const char* feed) { return std::string("cache/news_") + feed + ".json"; }

uint64_t news_hash(const std::string& url) {
  uint64_t h = 0x14650fb0739d0383ull;
  for (unsigned char b : url) h = (h ^ b) * 0x100000001b3ull;
  return h;
}

std::string picture_cache_path(const std::string& url) {
  char buf[48];
  std::snprintf(buf, sizeof buf, "cache/news_img/%016llx.img", (unsigned long long)news_hash(url));
  return buf;
}

void premultiply(std::vector<uint8_t>& rgba) {
  for (size_t i = 0; i + 3 < rgba.size(); i += 4) {
    unsigned a = rgba[i + 3];
    for (size_t k = 0; k < 3; ++k) rgba[i + k] = uint8_t((a * rgba[i + k] + 127) / 255);
  }
}

bool news_same_origin(const std::string& base, const std::string& url) {
  // The fetch's own reading of the address, so that the host checked is the
  // host reached.
  std::string base_host, host;
  int base_port = 0, port = 0;
  return https_host_port(base + "/", base_host, base_port) && https_host_port(url, host, port) &&
         host == base_host && port == base_port;
}

void news_start(NewsState& s, const NewsEnv& env) {
  if (s.started.exchange(true)) return;
  if (config_int("news.enabled", 1) == 0) return;
  for (int i = 0; i < 2; ++i) {
    std::string text;
    std::vector<NewsItem> items;
    if (!read_capped(env.root + cache_path(kFeeds[i]), kFeedCap, text) ||
        !parse_feed(text, kFeeds[i], items, env.clock()))
      continue;
    std::lock_guard<std::mutex> lock(s.mu);
    s.feed[i] = std::move(items);
  }
  std::string base = config_str("news.url", kNewsDefaultBase);
  if (!starts_https(base)) base = kNewsDefaultBase;
  // The title screen goes on with the cached feeds when no thread can be had.
  try {
    s.worker = std::thread(fetch, std::ref(s), env, std::move(base));
  } catch (const std::system_error& e) {
    rt_log(0, "news: cannot start the news thread (%s)", e.what());
    s.done.store(true);
  }
}

void news_wait(NewsState& s) {
  if (s.worker.joinable()) s.worker.join();
}

void fetch(NewsState& s, NewsEnv env, std::string base) {
  image_thread_init();
  while (!base.empty() && base.back() == '/') base.pop_back();
  load_pics(s, env, base);
  for (int i = 0; i < 2; ++i) {
    const char* feed = kFeeds[i];
    std::string body, error;
    uint32_t status = https_get_text(env.net, base + "/feeds/" + feed + ".json", body, error, kFeedCap);
    std::vector<NewsItem> items;
    if (status == 0) {
      rt_log(0, "news: %s: %s", feed, error.c_str());
    } else if (status != 200) {
      rt_log(0, "news: %s: %s", feed, "HTTP error");
    } else if (!parse_feed(body, feed, items, env.clock())) {
      rt_log(0, "news: %s: %s", feed, "not a feed");
    } else {
      rt_log(0, "news: %s: %d item(s)", feed, int(items.size()));
      {
        std::lock_guard<std::mutex> lock(s.mu);
        s.feed[i] = std::move(items);
      }
      make_folder(env.root + "cache");
      file_replace(env.root + cache_path(feed), body.data(), body.size());
    }
  }
  load_pics(s, env, base);
  finish(s);
}

void load_pics(NewsState& s, const NewsEnv& env, const std::string& base) {
  std::vector<std::string> urls;
  {
    std::lock_guard<std::mutex> lock(s.mu);
    for (const std::vector<NewsItem>& feed : s.feed)
      for (const NewsItem& item : feed) {
        size_t first = urls.size();
        if (!item.image.empty()) urls.push_back(item.image);
        for (const NewsBlock& b : item.body)
          if (b.kind == NewsBlock::Picture && urls.size() - first < kPicturesPerItem) urls.push_back(b.text);
      }
  }
  for (const std::string& url : urls) {
    bool& tried = s.pic_tried[url];
    if (tried) continue;
    tried = true;
    // Only from the news site itself: a feed cannot send the program to
    // another host, or to a plain http one.
    if (!starts_https(url) || !plain_address(url) || !news_same_origin(base, url)) continue;
    if (s.pics_handled >= kPicturesPerRun) break;
    ++s.pics_handled;
    load_picture(s, env, url);
  }
}

void news_store_picture(NewsState& s, const std::string& url, int w, int h, std::vector<uint8_t> rgba) {
  std::lock_guard<std::mutex> lock(s.mu);
  Pic& p = s.pics[url];
  p.width = w;
  p.height = h;
  p.rgba = std::move(rgba);
  p.ready = true;
}

std::vector<NewsItem> news_items(NewsState& s) {
  std::vector<NewsItem> out;
  {
    std::lock_guard<std::mutex> lock(s.mu);
    out.reserve(s.feed[0].size() + s.feed[1].size());
    out.insert(out.end(), s.feed[1].begin(), s.feed[1].end());
    out.insert(out.end(), s.feed[0].begin(), s.feed[0].end());
  }
  std::stable_sort(out.begin(), out.end(), [](const NewsItem& a, const NewsItem& b) {
    if (a.pinned != b.pinned) return a.pinned;
    return a.date > b.date;
  });
  return out;
}

bool news_image_size(NewsState& s, const std::string& url, int& w, int& h) {
  std::lock_guard<std::mutex> lock(s.mu);
  auto it = s.pics.find(url);
  if (it == s.pics.end() || !it->second.ready) return false;
  w = it->second.width;
  h = it->second.height;
  return true;
}

bool news_image_take(NewsState& s, const std::string& url, std::vector<uint8_t>& rgba, int& w, int& h) {
  std::lock_guard<std::mutex> lock(s.mu);
  auto it = s.pics.find(url);
  if (it == s.pics.end() || !it->second.ready || it->second.rgba.empty()) return false;
  rgba = std::move(it->second.rgba);
  it->second.rgba = std::vector<uint8_t>();
  w = it->second.width;
  h = it->second.height;
  return true;
}

// The public calls, over the program's own state, clock and platform.
void news_start() { news_start(news_state(), news_platform_env()); }
std::vector<NewsItem> news_items() { return news_items(news_state()); }
bool news_image_size(const std::string& url, int& w, int& h) { return news_image_size(news_state(), url, w, h); }
bool news_image_take(const std::string& key, std::vector<uint8_t>& rgba, int& w, int& h) {
  return news_image_take(news_state(), key, rgba, w, h);
}
bool news_is_recent(const std::string& date) { return news_is_recent(date, int64_t(std::time(nullptr))); }
bool parse_feed(const std::string& text, const char* feed, std::vector<NewsItem>& items) {
  return parse_feed(text, feed, items, int64_t(std::time(nullptr)));
}
