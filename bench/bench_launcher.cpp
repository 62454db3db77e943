// The launcher's readers: a release answer of about 1 MB (long notes and many
// assets) parsed and read as the release check does, and our SHA-256 over a
// 16 MiB download; the news: a feed of about 1 MB parsed as the first
// news_start does on the main thread, and the title screen's copy and sort
// of two full feeds at every page build (both against the 16.7 ms frame).
#include <benchmark/benchmark.h>

#include "launcher/jsonlite.h"
#include "launcher/news_env.h"
#include "launcher/update_env.h"

#include <string>

namespace {

std::string release_text() {
  std::string notes;
  while (notes.size() < 600000) notes += "- Fixed the \\\"pit lane\\\" glitch on course 3\\n\\u00e9 ";
  std::string assets;
  for (int i = 0; i < 1000; ++i) {
    if (i) assets += ",";
    assets += R"({"name":"ta-2.0.0-part)" + std::to_string(i) + R"(.bin","size":123456.0,)"
              R"("browser_download_url":"https://github.com/owner/name/releases/download/v2.0.0/part.bin",)"
              R"("digest":"sha256:0123456789abcdef0123456789abcdef0123456789abcdef0123456789abcdef","state":"uploaded"})";
  }
  return R"({"tag_name":"v2.0.0","name":"Two","body":")" + notes + R"(","html_url":"https://github.com/owner/name/releases/tag/v2.0.0","assets":[)" +
         assets + "]}";
}

void BM_ParseRelease(benchmark::State& state) {
  std::string text = release_text();
  for (auto _ : state) {
    bool ok = false;
    jsonlite::Json v = jsonlite::parse(text, ok);
    benchmark::DoNotOptimize(v.obj.size());
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
  state.counters["bytes"] = double(text.size());
}
BENCHMARK(BM_ParseRelease)->Unit(benchmark::kMillisecond);

void BM_ReadRelease(benchmark::State& state) {
  std::string text = release_text();
  auto files = update_standard_files(L"");
  UpdateEnv env;
  env.files = files.get();
  for (auto _ : state) {
    UpdateInfo info;
    update_read_release(env, "owner/name", text, info);
    benchmark::DoNotOptimize(info.answered);
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}
BENCHMARK(BM_ReadRelease)->Unit(benchmark::kMillisecond);

void BM_Sha256(benchmark::State& state) {
  std::string chunk(65536, 'd');
  for (auto _ : state) {
    auto h = sha256_ours();
    for (int i = 0; i < 256; ++i) h->add(chunk.data(), chunk.size());
    uint8_t d[32];
    h->finish(d);
    benchmark::DoNotOptimize(d);
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * 256 * 65536);
}
BENCHMARK(BM_Sha256)->Unit(benchmark::kMillisecond);

// A feed of `count` items whose bodies make up about `bytes` in all, with
// markup, pictures and non-ASCII text in each.
std::string news_feed_text(const char* feed, int count, size_t bytes) {
  std::string body;
  while (body.size() < bytes / size_t(count))
    body += "## Race day\\n**New** cars \u2013 see [the list](https://n/x \\\"t\\\") and "
            "![p](https://n/p.png) caf\u00e9 snake_case\\n- one\\n2) two\\n\\n";
  std::string items;
  for (int i = 0; i < count; ++i) {
    if (i) items += ",";
    items += R"({"id":"item-)" + std::to_string(i) + R"(","title":"Title \u201cquoted\u201d )" + std::to_string(i) +
             R"(","summary":"A summary of the item","date":"2024-0)" + std::to_string(1 + i % 4) +
             R"(-01T10:00:00Z","image":"https://n/i.png","pinned":)" + (i % 10 ? "false" : "true") +
             R"(,"body":")" + body + "\"}";
  }
  return std::string(R"({"schema":1,"feed":")") + feed + R"(","items":[)" + items + "]}";
}

constexpr int64_t kNewsNow = 1715342400;

void BM_NewsParseFeed(benchmark::State& state) {
  std::string text = news_feed_text("general", 200, 1000000);
  for (auto _ : state) {
    std::vector<NewsItem> items;
    benchmark::DoNotOptimize(parse_feed(text, "general", items, kNewsNow));
    benchmark::DoNotOptimize(items.data());
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}
BENCHMARK(BM_NewsParseFeed)->Unit(benchmark::kMillisecond);

void BM_NewsItems(benchmark::State& state) {
  static NewsState* s = new NewsState;
  for (int i = 0; i < 2; ++i)
    parse_feed(news_feed_text(kFeeds[i], int(kFeedItemCap), 200000), kFeeds[i], s->feed[i], kNewsNow);
  for (auto _ : state) {
    std::vector<NewsItem> items = news_items(*s);
    benchmark::DoNotOptimize(items.data());
  }
  state.counters["items"] = double(s->feed[0].size() + s->feed[1].size());
}
BENCHMARK(BM_NewsItems)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
