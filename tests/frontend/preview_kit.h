// The preview-video player's platform, scripted: clips of samples the test
// writes, served one at a time as the test allows them, a texture that keeps
// what was written to it, and a clock the test sets.
#pragma once
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstring>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "render/preview_video_io.h"

namespace preview_kit {

struct Sample {
  int64_t time = 0, duration = 333'333;
  std::vector<uint8_t> bytes;
  bool no_data = false;  // the buffer cannot be had
  PreviewRead kind = PreviewRead::kSample;
  bool new_format = false;  // the pictures change to `format` from this sample on
  PreviewClip format;
};

struct Clip {
  bool opens = true;
  PreviewClip clip{2, 2, 8};
  std::vector<Sample> samples;
};

// A sample of a w x h clip whose every pixel is `tag` in blue, green and red (alpha 0).
inline Sample tagged(int64_t time, int32_t w, int32_t h, uint8_t tag, int64_t duration = 333'333) {
  Sample s;
  s.time = time, s.duration = duration;
  for (int32_t i = 0; i < w * h; ++i) s.bytes.insert(s.bytes.end(), {tag, tag, tag, 0});
  return s;
}

// Shared between the test and the decoder thread.
struct Script {
  std::mutex m;
  std::condition_variable cv;
  std::map<std::string, Clip> clips;  // by the clip file's path
  bool ready = true;
  int allow = 0;              // samples the decoder may still be given
  bool free_run = false;      // every sample at once
  bool waiting = false;       // the decoder waits in read for an allowance
  int made = 0, destroyed = 0, opens = 0, closes = 0, rewinds = 0;
  int served = 0;             // samples given since the last open
  std::vector<std::string> paths;

  void give(int n) {
    std::lock_guard<std::mutex> l(m);
    allow += n;
    cv.notify_all();
  }
  // Waits (5 s at most) until `done` holds.
  template <class F>
  bool until(F done) {
    std::unique_lock<std::mutex> l(m);
    return cv.wait_for(l, std::chrono::seconds(5), [&] { return done(); });
  }
  // Until the decoder waits for more after `n` samples of the open clip.
  bool served_then_waits(int n) {
    return until([&] { return waiting && served == n; });
  }
};

inline Script* g_script = nullptr;

class ScriptDecoder : public PreviewDecoder {
 public:
  ScriptDecoder() {
    std::lock_guard<std::mutex> l(g_script->m);
    ++g_script->made;
  }
  ~ScriptDecoder() override {
    std::lock_guard<std::mutex> l(g_script->m);
    ++g_script->destroyed;
    g_script->cv.notify_all();
  }
  bool ready() override { return g_script->ready; }
  bool open(const std::string& path, PreviewClip& clip) override {
    std::lock_guard<std::mutex> l(g_script->m);
    ++g_script->opens;
    g_script->paths.push_back(path);
    g_script->served = 0;
    g_script->cv.notify_all();
    auto it = g_script->clips.find(path);
    if (it == g_script->clips.end() || !it->second.opens) return false;
    clip_ = it->second;
    clip = clip_.clip;
    next_ = 0;
    return true;
  }
  PreviewRead read(PreviewSample& s) override {
    std::unique_lock<std::mutex> l(g_script->m);
    if (next_ >= clip_.samples.size()) return PreviewRead::kEnd;
    g_script->waiting = true;
    g_script->cv.notify_all();
    g_script->cv.wait(l, [] { return g_script->allow > 0 || g_script->free_run; });
    g_script->waiting = false;
    if (!g_script->free_run) --g_script->allow;
    const Sample& x = clip_.samples[next_++];
    if (x.kind != PreviewRead::kSample) return x.kind;
    ++g_script->served;
    g_script->cv.notify_all();
    s.time = x.time, s.duration = x.duration;
    s.data = x.no_data ? nullptr : x.bytes.data();
    s.length = x.no_data ? 0 : x.bytes.size();
    s.new_format = x.new_format;
    s.clip = x.format;
    return PreviewRead::kSample;
  }
  void done() override {}
  bool rewind() override {
    std::lock_guard<std::mutex> l(g_script->m);
    ++g_script->rewinds;
    next_ = 0;
    return true;
  }
  void close() override {
    std::lock_guard<std::mutex> l(g_script->m);
    ++g_script->closes;
  }

 private:
  Clip clip_;
  size_t next_ = 0;
};

// What the recording texture saw.
struct TextureLog {
  int creates = 0, releases = 0;
  bool fail_create = false;
  std::vector<std::pair<int32_t, int32_t>> sizes;
  std::vector<std::vector<uint32_t>> writes;
};

// Keeps every picture written; its view is a made-up handle per texture made.
class RecordingTexture : public PreviewTexture {
 public:
  static inline TextureLog log;

  bool create(int32_t w, int32_t h) override {
    if (log.fail_create) return false;
    ++log.creates;
    log.sizes.emplace_back(w, h);
    view_ = reinterpret_cast<HdImage>(uintptr_t(0x1000 + log.creates));
    return true;
  }
  void release() override {
    if (view_) ++log.releases;
    view_ = nullptr;
  }
  HdImage view() const override { return view_; }
  bool write(const uint32_t* pixels, int32_t w, int32_t h) override {
    log.writes.emplace_back(pixels, pixels + size_t(w) * size_t(h));
    return true;
  }

 private:
  HdImage view_ = nullptr;
};

inline int64_t g_now_ns = 0;
inline int64_t clock_now() { return g_now_ns; }

inline std::unique_ptr<PreviewDecoder> make_decoder() { return std::make_unique<ScriptDecoder>(); }
inline std::unique_ptr<PreviewTexture> make_texture(void*, void*) { return std::make_unique<RecordingTexture>(); }

// Installs the scripted platform and clock; undone by `uninstall`.
inline void install(Script& s) {
  g_script = &s;
  RecordingTexture::log = TextureLog{};
  g_now_ns = 5'000'000'000;
  preview_video_clock_for_tests(clock_now);
  preview_video_io_for_tests(make_decoder, make_texture);
}
inline void uninstall() {
  preview_video_clock_for_tests(nullptr);
  preview_video_io_for_tests(nullptr, nullptr);
}

}  // namespace preview_kit
