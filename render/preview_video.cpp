#include "render/preview_video.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <filesystem>
#include <map>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

#include "render/preview_video_io.h"
#include "runtime/log.h"
#include "runtime/utf8_file.h"

namespace {

int64_t steady_now() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

int64_t (*g_now)() = steady_now;
std::unique_ptr<PreviewDecoder> (*g_make_decoder)() = preview_decoder_make;
std::unique_ptr<PreviewTexture> (*g_make_texture)(void*, void*) = preview_texture_make;

constexpr int64_t kKeepPlaying = 200'000'000;  // ns a clip may go unasked and play on
constexpr size_t kQueued = 6;                   // frames the decoder runs ahead
constexpr int64_t kDefaultDuration = 333'333;   // 1/30 s in 100 ns
// Clips are files of the HD folder, outside input: a size past this fails
// the open rather than letting a bad file make the decoder allocate without bound.
constexpr int32_t kMaxSide = 4096;

// A clip name stays one file name in the HD folder: no separators, no
// "..", nothing a file system could read as a drive or a device.
bool clip_name_ok(const std::string& name) {
  if (name.empty() || name.size() > 200 || name.find("..") != std::string::npos) return false;
  for (unsigned char ch : name)
    if (!(std::isalnum(ch) || ch == '_' || ch == '-' || ch == '.')) return false;
  return true;
}

}  // namespace

void preview_video_clock_for_tests(int64_t (*now)()) { g_now = now ? now : steady_now; }

void preview_video_io_for_tests(std::unique_ptr<PreviewDecoder> (*decoder)(),
                                std::unique_ptr<PreviewTexture> (*texture)(void*, void*)) {
  g_make_decoder = decoder ? decoder : preview_decoder_make;
  g_make_texture = texture ? texture : preview_texture_make;
}

struct PreviewVideo::Impl {
  // One decoded picture: rows top first, B, G, R, A bytes with A 0xff.
  struct Frame {
    double time = 0;  // seconds, rising across loops
    int32_t width = 0, height = 0;
    std::vector<uint32_t> pixels;
  };

  void* device = nullptr;
  void* context = nullptr;
  std::string root;
  std::map<std::string, bool> exists;
  std::thread thread;
  std::mutex mutex;
  std::condition_variable cv;
  bool quit = false;
  // Shared with the decoder, under the mutex.
  std::string requested;
  uint64_t generation = 0;
  std::deque<Frame> queue;
  bool failed = false;
  // The renderer's side.
  std::string current;
  int64_t origin = 0, last = 0;
  bool started = false, has_picture = false;
  bool told_no_thread = false;
  std::unique_ptr<PreviewTexture> texture;
  int32_t tex_w = 0, tex_h = 0;

  std::string path(const std::string& name) const { return root + "/preview_" + name + ".mp4"; }
  void run();
  void upload(const Frame& f);
};

void PreviewVideo::Impl::run() {
  std::unique_ptr<PreviewDecoder> dec = g_make_decoder();
  bool open = false;
  uint64_t g = 0;
  PreviewClip clip;
  std::string name_open;  // the clip open now
  double base = 0, end = 0;  // the loop's time base, the end of its latest frame (s)
  int read = 0;              // frames read in this pass
  for (;;) {
    std::string name;
    bool fresh = false;
    {
      std::unique_lock<std::mutex> lock(mutex);
      cv.wait(lock, [&] { return quit || generation != g || (open && queue.size() < kQueued); });
      if (quit) break;
      if (generation != g) name = requested, g = generation, fresh = true;
    }
    if (fresh) {
      if (open) dec->close(), open = false;
      name_open = name;
      const std::string p = path(name);
      clip = PreviewClip{};
      if (dec->ready() && dec->open(p, clip)) {
        open = clip.width >= 1 && clip.height >= 1 && clip.width <= kMaxSide && clip.height <= kMaxSide;
        if (!open) dec->close();
      }
      if (open) {
        if (clip.stride == 0) clip.stride = clip.width * 4;
        base = end = 0, read = 0;
      } else {
        {
          std::lock_guard<std::mutex> lock(mutex);
          if (generation == g) failed = true;
        }
        rt_log(0, "preview video: cannot decode %s", p.c_str());
      }
      continue;
    }

    PreviewSample s;
    const PreviewRead r = dec->read(s);
    if (r == PreviewRead::kNothing) continue;
    if (r == PreviewRead::kSample && s.new_format) {
      // The pictures change size or stride from here on: take the new ones,
      // or give the clip up when they are out of bounds.
      const PreviewClip& c = s.clip;
      if (c.width < 1 || c.height < 1 || c.width > kMaxSide || c.height > kMaxSide) {
        dec->done();
        dec->close(), open = false;
        rt_log(0, "preview video: %s changed to a picture of %dx%d", path(name_open).c_str(),
               int(c.width), int(c.height));
        std::lock_guard<std::mutex> lock(mutex);
        if (generation == g) failed = true;
        continue;
      }
      clip = c;
      if (clip.stride == 0) clip.stride = clip.width * 4;
    }
    if (r == PreviewRead::kSample) {
      const int64_t d = s.duration > 0 ? s.duration : kDefaultDuration;
      Frame f;
      f.time = double(s.time) / 1e7 + base;
      f.width = clip.width, f.height = clip.height;
      f.pixels.assign(size_t(clip.width) * size_t(clip.height), 0);
      const size_t pitch = size_t(std::abs(int64_t(clip.stride)));
      // A short or missing buffer leaves the picture black rather than reading past it.
      if (s.data && pitch >= size_t(clip.width) * 4 && pitch * size_t(clip.height) <= s.length) {
        for (int32_t y = 0; y < clip.height; ++y) {
          const int32_t src = clip.stride < 0 ? clip.height - 1 - y : y;
          const uint8_t* row = s.data + size_t(src) * pitch;
          uint32_t* out = f.pixels.data() + size_t(y) * size_t(clip.width);
          std::memcpy(out, row, size_t(clip.width) * 4);
          for (int32_t x = 0; x < clip.width; ++x) out[x] |= 0xff000000u;
        }
      }
      dec->done();
      {
        std::lock_guard<std::mutex> lock(mutex);
        if (generation == g) queue.push_back(std::move(f));
      }
      end = std::max(end, double(s.time + d) / 1e7);
      ++read;
      continue;
    }
    // The end of the clip loops it with times that keep rising; an error, or
    // a pass with no frame at all, gives the request up.
    if (r == PreviewRead::kError || read == 0 || !dec->rewind()) {
      dec->close(), open = false;
      std::lock_guard<std::mutex> lock(mutex);
      if (generation == g) failed = true;
    } else {
      base += end, end = 0, read = 0;
    }
  }
  if (open) dec->close();
}

void PreviewVideo::Impl::upload(const Frame& f) {
  if (!texture->view() || tex_w != f.width || tex_h != f.height) {
    texture->release();
    tex_w = tex_h = 0;
    if (!texture->create(f.width, f.height)) {
      has_picture = false;
      return;
    }
    tex_w = f.width, tex_h = f.height;
  }
  has_picture = texture->write(f.pixels.data(), f.width, f.height);
}

PreviewVideo::~PreviewVideo() { release(); }

void PreviewVideo::release() {
  if (!impl_) return;
  if (impl_->thread.joinable()) {
    {
      std::lock_guard<std::mutex> lock(impl_->mutex);
      impl_->quit = true;
    }
    impl_->cv.notify_all();
    impl_->thread.join();
  }
  impl_->texture->release();
  delete impl_;
  impl_ = nullptr;
}

void PreviewVideo::init(void* device, void* context, const std::string& folder) {
  if (impl_) return;
  impl_ = new Impl;
  impl_->device = device, impl_->context = context;
  impl_->root = folder;
  impl_->texture = g_make_texture(device, context);
}

bool PreviewVideo::has(const std::string& name) {
  if (!impl_ || name.empty()) return false;
  auto it = impl_->exists.find(name);
  if (it != impl_->exists.end()) return it->second;
  bool found = false;
  if (clip_name_ok(name)) {
    std::error_code ec;
    const std::filesystem::file_type t = std::filesystem::status(rt_path(impl_->path(name)), ec).type();
    found = t != std::filesystem::file_type::none && t != std::filesystem::file_type::not_found;
  }
  impl_->exists.emplace(name, found);
  return found;
}

HdImage PreviewVideo::frame(const std::string& name) {
  if (!has(name)) return nullptr;
  Impl& m = *impl_;
  const int64_t now = g_now();
  if (m.current != name || now - m.last > kKeepPlaying) {
    m.current = name;
    m.started = m.has_picture = false;
    {
      std::lock_guard<std::mutex> lock(m.mutex);
      m.requested = name;
      ++m.generation;
      m.queue.clear();
      m.failed = false;
    }
    if (!m.thread.joinable()) {
      try {
        m.thread = std::thread(&Impl::run, &m);
      } catch (const std::system_error& e) {
        // The renderer must not end on a clip: the request fails and the game's preview stays.
        if (!m.told_no_thread) rt_log(0, "preview video: cannot start the decoder (%s)", e.what());
        m.told_no_thread = true;
        std::lock_guard<std::mutex> lock(m.mutex);
        m.failed = true;
      }
    }
    m.cv.notify_all();
  }
  m.last = now;

  Impl::Frame shown;
  bool take = false;
  {
    std::lock_guard<std::mutex> lock(m.mutex);
    if (m.failed) return nullptr;
    if (!m.queue.empty()) {
      if (!m.started) {
        m.origin = now - int64_t(m.queue.front().time * 1e9);
        m.started = true;
      }
      const double t = double(now - m.origin) / 1e9;
      while (!m.queue.empty() && m.queue.front().time <= t) {
        shown = std::move(m.queue.front());
        m.queue.pop_front();
        take = true;
      }
    }
  }
  if (take) {
    m.cv.notify_all();
    m.upload(shown);
  }
  return m.has_picture ? m.texture->view() : nullptr;
}
