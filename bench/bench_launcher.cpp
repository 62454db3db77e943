// The launcher's readers: a release answer of about 1 MB (long notes and many
// assets) parsed and read as the release check does, and our SHA-256 over a
// 16 MiB download.
#include <benchmark/benchmark.h>

#include "launcher/jsonlite.h"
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

}  // namespace

BENCHMARK_MAIN();
