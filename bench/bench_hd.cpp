// HD art: raw inflate beside zlib on the same streams, and the matching cost
// of one VRAM upload and of one textured primitive, to compare with the
// 16.7 ms frame.
#include "render/hd_assets.h"
#include "formats/zip.h"
#include "runtime/log.h"
#include "tests/kit/disc_fixture.h"

#include <benchmark/benchmark.h>
#include <zlib.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// Text-like data (words from a small vocabulary) and picture-like noise (bytes
// of a narrow spread: Huffman-coded literals with few matches), 1 MiB each.
std::vector<uint8_t> sample(int kind) {
  static const char* words[] = {"torvi ", "ancala ", "texture ", "pack ", "sky ", "hill ", "race ", "car ",
                                "lap ", "time ", "0x1a2b ", "\n"};
  std::vector<uint8_t> d;
  uint32_t s = 12345;
  while (d.size() < (1u << 20)) {
    s = s * 1103515245u + 12345u;
    if (kind == 0) {
      const char* w = words[(s >> 16) % 12];
      d.insert(d.end(), w, w + std::strlen(w));
    } else {
      d.push_back(uint8_t(100 + ((s >> 24) & 31)));
    }
  }
  d.resize(1u << 20);
  return d;
}

bool zlib_inflate(const std::vector<uint8_t>& in, std::vector<uint8_t>& out) {
  z_stream z{};
  inflateInit2(&z, -15);
  z.next_in = const_cast<Bytef*>(in.data());
  z.avail_in = uInt(in.size());
  z.next_out = out.data();
  z.avail_out = uInt(out.size());
  int r = inflate(&z, Z_FINISH);
  inflateEnd(&z);
  return r == Z_STREAM_END;
}

// args: data kind (0 text, 1 picture-like noise), level.
void BM_InflateRaw(benchmark::State& state) {
  auto data = sample(int(state.range(0)));
  auto stream = fixture::deflate_raw(data.data(), data.size(), int(state.range(1)));
  std::vector<uint8_t> out;
  out.reserve(data.size());
  for (auto _ : state) {
    out.clear();
    bool ok = inflate_raw(stream.data(), stream.size(), out, data.size());
    benchmark::DoNotOptimize(ok);
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(data.size()));
  // zlib on the same stream, timed here so that the ratio stands beside it.
  std::vector<uint8_t> zout(data.size());
  int reps = 20;
  auto t0 = std::chrono::steady_clock::now();
  for (int i = 0; i < reps; ++i) zlib_inflate(stream, zout);
  double zs = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count() / reps;
  auto t1 = std::chrono::steady_clock::now();
  for (int i = 0; i < reps; ++i) {
    out.clear();
    inflate_raw(stream.data(), stream.size(), out, data.size());
  }
  double os = std::chrono::duration<double>(std::chrono::steady_clock::now() - t1).count() / reps;
  state.counters["zlib_MB/s"] = double(data.size()) / zs / 1e6;
  state.counters["ours_MB/s"] = double(data.size()) / os / 1e6;
  state.counters["ours/zlib"] = zs / os;
  if (out != data) state.SkipWithError("inflate_raw gave other bytes");
}
BENCHMARK(BM_InflateRaw)->ArgsProduct({{0, 1}, {1, 6, 9}})->Unit(benchmark::kMillisecond);

void BM_ZlibInflate(benchmark::State& state) {
  auto data = sample(int(state.range(0)));
  auto stream = fixture::deflate_raw(data.data(), data.size(), int(state.range(1)));
  std::vector<uint8_t> out(data.size());
  for (auto _ : state) benchmark::DoNotOptimize(zlib_inflate(stream, out));
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(data.size()));
}
BENCHMARK(BM_ZlibInflate)->ArgsProduct({{0, 1}, {1, 6, 9}})->Unit(benchmark::kMillisecond);

// A store of 2,000 keyed images (names only; nothing is decoded) with the
// upload of one of them remembered.
struct Store {
  struct Sink : HdTextureSink {
    HdView make(int, int, const uint8_t*) override { return reinterpret_cast<HdView>(1); }
    void release(HdView) override {}
  } sink;
  HdAssets art;
  std::vector<uint16_t> upload = std::vector<uint16_t>(64 * 64);
  std::vector<uint16_t> vram = std::vector<uint16_t>(1024 * 512);

  Store() {
    namespace fs = std::filesystem;
    rt_log_to((fs::temp_directory_path() / "bench_hd.log").string().c_str());
    fs::path dir = fs::temp_directory_path() / "bench_hd_art";
    fs::remove_all(dir);
    fs::create_directories(dir);
    for (size_t i = 0; i < upload.size(); ++i) upload[i] = uint16_t(i * 7919);
    auto touch = [&](const std::string& name) { std::fclose(std::fopen((dir / (name + ".png")).string().c_str(), "wb")); };
    touch(hd_key_text(hd_upload_key(64, 64, upload.data())));
    for (int i = 0; i < 2000; ++i) touch(hd_key_text(0x9e3779b97f4a7c15ull * uint64_t(i + 1)));
    art.decoder = [](const std::string&, std::vector<uint8_t>& px, int& w, int& h, ImageCodec*) {
      w = h = 1;
      px.assign(4, 255);
      return true;
    };
    art.init(&sink, dir.string());
  }
};

Store& store() {
  static Store s;
  return s;
}

// One 64 x 64 upload: the key over 4,096 words and the search of the keyed list.
void BM_OnUpload(benchmark::State& state) {
  Store& s = store();
  for (auto _ : state) s.art.on_upload(256, 0, 64, 64, s.upload.data(), s.vram.data());
  state.SetItemsProcessed(int64_t(state.iterations()));
}
BENCHMARK(BM_OnUpload);

// One textured primitive over a remembered region, among `range(0)` regions.
void BM_Lookup(benchmark::State& state) {
  Store& s = store();
  for (int i = 0; i < state.range(0); ++i) {
    std::vector<uint16_t> other(64 * 64, uint16_t(i));
    s.art.on_upload((i % 12) * 64 + 256, 256 + (i / 12) * 16 % 256, 8, 8, other.data(), s.vram.data());
  }
  s.art.on_upload(256, 0, 64, 64, s.upload.data(), s.vram.data());
  HdDrawState st;
  st.textured = 1;
  st.depth = 2;
  st.page_x = 256;
  st.page_y = 0;
  st.uv_min_u = 0;
  st.uv_min_v = 0;
  st.uv_max_u = 63;
  st.uv_max_v = 63;
  HdAssets::Hit hit;
  for (auto _ : state) benchmark::DoNotOptimize(s.art.lookup(st, s.vram.data(), hit, 0, 0, 0, 0));
  state.SetItemsProcessed(int64_t(state.iterations()));
}
BENCHMARK(BM_Lookup)->Arg(0)->Arg(32);

}  // namespace

BENCHMARK_MAIN();
