// The news feeds' seams: the clock, the transport and the data folder they
// work with, and the news state, so that the tests run the same steps over a
// fake transport, a fixed clock and a temporary folder.
#pragma once
#include "launcher/news.h"
#include "launcher/update_env.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

// The two feeds, by index: the general feed and this product's.
constexpr const char* kFeeds[2] = {"general", "torvi"};
// The news site when news.url gives none that is https.
constexpr const char* kNewsDefaultBase = "https://news.torvi-ancala.net";

constexpr uint64_t kFeedCap = 2u << 20;     // a feed document, downloaded or cached
constexpr uint64_t kPictureCap = 8u << 20;  // a picture file
constexpr int kPictureMaxSide = 4096;       // pixels, either way
constexpr size_t kFeedItemCap = 256;        // items kept per feed
// What the pictures of the news may cost: addresses taken from one item,
// pictures fetched or read from the cache in one run, decoded bytes kept in
// one run, and the picture cache on disk (the least recently used go first).
constexpr size_t kPicturesPerItem = 8;
constexpr size_t kPicturesPerRun = 64;
constexpr uint64_t kPictureBytesPerRun = 96u << 20;
constexpr uint64_t kPictureCacheCap = 64u << 20;

// One decoded picture: premultiplied RGBA rows; `rgba` is empty once taken.
struct Pic {
  int32_t width = 0;
  int32_t height = 0;
  std::vector<uint8_t> rgba;
  bool ready = false;
};

// The news of one run. The program's own is never destroyed, so that the
// detached news thread cannot outlive it.
struct NewsState {
  std::mutex mu;  // guards `feed` and `pics`, and nothing else
  std::vector<NewsItem> feed[2];
  std::unordered_map<std::string, Pic> pics;
  std::unordered_map<std::string, bool> pic_tried;  // the news thread's alone
  size_t pics_handled = 0;     // pictures fetched or read this run (news thread)
  uint64_t pic_bytes = 0;      // decoded bytes stored this run (news thread)
  std::atomic<bool> started{false};
  // Raised as the news thread's last step (the tests watch it).
  std::atomic<bool> done{false};
  // The news thread itself. The program's state is never destroyed, so it
  // never joins; a state that is destroyed (the tests') first waits for the
  // thread to end.
  std::thread worker;
  ~NewsState() {
    if (worker.joinable()) worker.join();
  }
};

struct NewsEnv {
  UpdateEnv net;                   // the transport of https_get_text
  std::string root;                // the data folder: empty, or ending in a separator
  std::function<int64_t()> clock;  // seconds since 1970-01-01 UTC
};

NewsState& news_state();
NewsEnv news_platform_env();

// The steps over a given state and environment; the public calls use the
// program's own.
void news_start(NewsState& s, const NewsEnv& env);
void news_wait(NewsState& s);  // until the news thread has finished
std::vector<NewsItem> news_items(NewsState& s);
void fetch(NewsState& s, NewsEnv env, std::string base);
void load_pics(NewsState& s, const NewsEnv& env, const std::string& base);
bool news_image_size(NewsState& s, const std::string& url, int& w, int& h);
bool news_image_take(NewsState& s, const std::string& url, std::vector<uint8_t>& rgba, int& w, int& h);
// Stores a decoded picture under `url` (the picture pass's last step).
void news_store_picture(NewsState& s, const std::string& url, int w, int h, std::vector<uint8_t> rgba);

// "cache/news_" + feed + ".json", and the picture cache's name for `url`.
std::string cache_path(const char* feed);
std::string picture_cache_path(const std::string& url);
// FNV-1a over the address's bytes, from this system's own start value.
uint64_t news_hash(const std::string& url);
// Colour multiplied by alpha, rounded: (A x C + 127) / 255.
void premultiply(std::vector<uint8_t>& rgba);
// Whether `url` is https on the scheme, host and port of `base`.
bool news_same_origin(const std::string& base, const std::string& url);

// The pure steps on a given clock (seconds since 1970-01-01 UTC).
bool parse_feed(const std::string& text, const char* feed, std::vector<NewsItem>& items, int64_t now);
bool news_is_recent(const std::string& date, int64_t now);
// `now` as "%Y-%m-%dT%H:%M:%S".
std::string utc_text(int64_t now);
// Seconds since 1970-01-01 of a UTC calendar time whose fields may lie out
// of range (they carry over); false before 1970 or after the year 3000.
bool utc_seconds(int64_t year, int64_t month, int64_t day, int64_t hour, int64_t minute, int64_t second,
                 int64_t& out);
