// Turning listed HD images into textures: at once when a draw first needs one,
// or decoded ahead on the loader thread and made into textures, a frame's
// budget at a time, on the main thread.
#include "render/hd_assets.h"

#include "formats/image_decode.h"
#include "formats/zip.h"
#include "runtime/log.h"

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <deque>
#include <mutex>
#include <thread>

namespace {

// One pump makes textures of about this many pixels (16 MiB of RGBA), and
// always of at least one result.
constexpr int64_t kPumpPixels = 4194304;

// Scales colour by alpha in place; adding 127 rounds to nearest instead of down. Colour 200 at
// alpha 130 gives (26000 + 127) / 255 = 102, where plain division gives 101.
void premultiply(std::vector<uint8_t>& px) {
  for (size_t i = 0; i + 3 < px.size(); i += 4) {
    unsigned a = px[i + 3];
    for (int c = 0; c < 3; ++c) px[i + c] = uint8_t((px[i + c] * a + 127) / 255);
  }
}

}  // namespace

// What the main thread and the loader thread share. lock guards wake, stop, queue and results;
// decoder is set before the thread starts. The thread never touches images_: it gets an index and
// the path and hands back a Decoded, so image state stays on the main thread and needs no lock.
struct HdAssets::Loader {
  std::mutex lock;
  std::condition_variable wake_cv;
  bool wake = false;  // the auto-reset wake event
  bool stop = false;
  std::deque<std::pair<int32_t, std::string>> queue;
  std::vector<Decoded> results;
  HdDecoder decoder;  // the thread's own copy
  ImageWorker* worker = nullptr;

  static void run(void* arg);
};

void HdAssets::Loader::run(void* arg) {
  auto* self = static_cast<Loader*>(arg);
  image_thread_init();
  ImageCodec* codec = image_codec_create();  // null: decode with the shared one
  for (;;) {
    {
      std::unique_lock<std::mutex> l(self->lock);
      // wake stays set if a request arrives while the thread is decoding, so the next wait returns
      // at once and no request is left behind.
      self->wake_cv.wait(l, [&] { return self->wake || self->stop; });
      self->wake = false;
      if (self->stop) break;
    }
    for (;;) {
      std::pair<int32_t, std::string> req;
      {
        std::lock_guard<std::mutex> l(self->lock);
        // On stop the inner loop ends here and the wait above passes at once, so requests still in
        // the queue are dropped.
        if (self->stop || self->queue.empty()) break;
        req = std::move(self->queue.front());
        self->queue.pop_front();
      }
      Decoded d;
      d.image = req.first;
      bool ok = self->decoder && self->decoder(req.second, d.pixels, d.width, d.height, codec);
      // The size check comes first so that the multiplication sees only accepted sizes; the buffer
      // must then hold exactly four bytes a pixel. A failure is still pushed as a result, or a
      // draw waiting for the image would run to its deadline.
      d.ok = ok && image_size_ok(d.width, d.height) &&
             d.pixels.size() == size_t(d.width) * size_t(d.height) * 4;
      if (d.ok) premultiply(d.pixels);
      std::lock_guard<std::mutex> l(self->lock);
      self->results.push_back(std::move(d));
    }
  }
  image_codec_release(codec);
}

HdAssets::HdAssets() : start_worker(image_worker_start) {}

HdAssets::~HdAssets() {
  // The loader serves its store only: stop it before the lists go.
  if (loader_) {
    if (loader_->worker) {
      {
        std::lock_guard<std::mutex> l(loader_->lock);
        // Set under the lock, so the thread cannot check the flag, miss the notice and then sleep
        // for good. The join waits for a decode in progress to end.
        loader_->stop = true;
      }
      loader_->wake_cv.notify_one();
      image_worker_join(loader_->worker);
    }
    delete loader_;
  }
  if (sink_)
    for (Image& img : images_)
      if (img.view) sink_->release(img.view);
}

void HdAssets::decode(const std::string& path, Decoded& out, ImageCodec* codec) {
  out.pixels.clear();
  out.width = out.height = 0;
  bool ok = decoder && decoder(path, out.pixels, out.width, out.height, codec);
  out.ok = ok && image_size_ok(out.width, out.height) &&
           out.pixels.size() == size_t(out.width) * size_t(out.height) * 4;
  if (out.ok) premultiply(out.pixels);
}

// Fills view and size only on success, so a width of 0 marks an image with no texture.
HdView HdAssets::make_texture(Decoded& decoded) {
  if (decoded.image < 0 || size_t(decoded.image) >= images_.size()) return nullptr;
  Image& img = images_[size_t(decoded.image)];
  if (!decoded.ok || !image_size_ok(decoded.width, decoded.height)) {
    rt_log(16, "HD assets: cannot read %s", img.path.c_str());
    return nullptr;
  }
  HdView view = sink_ ? sink_->make(decoded.width, decoded.height, decoded.pixels.data()) : nullptr;
  if (!view) return nullptr;
  img.view = view;
  img.width = decoded.width;
  img.height = decoded.height;
  rt_log(16, "HD assets: loaded %s (%dx%d)", img.path.c_str(), img.width, img.height);
  return view;
}

HdView HdAssets::load(int image) {
  if (image < 0 || size_t(image) >= images_.size()) return nullptr;
  Image& img = images_[size_t(image)];
  if (img.started) return img.view;
  if (!img.queued) {
    // Marked before decoding, so a file that fails is tried once and later calls return its null
    // view.
    img.started = true;
    Decoded d;
    d.image = image;
    decode(img.path, d, nullptr);
    return make_texture(d);
  }
  // Queued: take every finished result until ours is among them, but never
  // wait for ever on a loader that does not answer. Once a draw has given up,
  // the others only look: the result becomes the texture when it comes.
  if (img.late) {
    take_decoded(image);
    return img.view;
  }
  auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(load_wait_ms);
  // Each pass takes results without the pixel budget, so this may also make textures for other
  // images. It ends once ours is taken, even if that one failed to decode; the view is then null.
  while (!take_decoded(image)) {
    if (std::chrono::steady_clock::now() >= deadline) {
      img.late = true;
      rt_log(16, "HD assets: %s is late from the loader; drawn when it comes", img.path.c_str());
      return nullptr;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return img.view;
}

void HdAssets::prefetch(const std::string& prefix) {
  if (!enabled_) return;
  std::vector<std::pair<int32_t, std::string>> requests;
  for (auto& [name, index] : named_) {
    if (name.compare(0, prefix.size(), prefix) != 0) continue;
    Image& img = images_[size_t(index)];
    if (img.started || img.queued) continue;
    requests.emplace_back(index, img.path);
  }
  if (requests.empty()) return;
  if (!loader_) {
    loader_ = new Loader;
    // The thread decodes with this copy, so a decoder set on the store after the loader is made
    // does not reach it.
    loader_->decoder = decoder;
    loader_->worker = start_worker ? start_worker(&Loader::run, loader_) : nullptr;
    if (!loader_->worker) rt_log(16, "HD assets: no loader thread; images decode when first drawn");
  }
  // Without a thread nothing is queued: load decodes on the calling thread.
  if (!loader_->worker) return;
  // Makes load wait for the loader instead of decoding the file a second time, and keeps a
  // repeated prefetch from asking twice.
  for (auto& r : requests) images_[size_t(r.first)].queued = true;
  {
    std::lock_guard<std::mutex> l(loader_->lock);
    for (auto& r : requests) loader_->queue.push_back(std::move(r));
    loader_->wake = true;
  }
  loader_->wake_cv.notify_one();
  rt_log(16, "HD assets: prefetching %llu images (%s*)", (unsigned long long)requests.size(),
         prefix.c_str());
}

// Moves finished results out under the lock and makes the textures after letting it go, so the
// loader is not held up. A negative image takes one budgeted share and returns false; otherwise
// everything finished is taken, and the return tells whether image was in it.
bool HdAssets::take_decoded(int image) {
  if (!loader_) return false;
  std::vector<Decoded> taken;
  {
    std::lock_guard<std::mutex> l(loader_->lock);
    auto& res = loader_->results;
    size_t n = 0;
    if (image < 0) {
      int64_t pixels = 0;
      while (n < res.size()) {
        pixels += int64_t(res[n].width) * res[n].height;
        // The first result passes whatever its size, so a picture larger than the budget cannot
        // block the rest. With 2048x1024 results of 2097152 pixels each, two fit exactly and the
        // third waits for the next pump.
        if (n > 0 && pixels > kPumpPixels) break;
        ++n;
      }
    } else {
      n = res.size();
    }
    taken.assign(std::make_move_iterator(res.begin()), std::make_move_iterator(res.begin() + ptrdiff_t(n)));
    res.erase(res.begin(), res.begin() + ptrdiff_t(n));
  }
  bool found = false;
  for (Decoded& d : taken) {
    if (d.image < 0 || size_t(d.image) >= images_.size()) continue;
    Image& img = images_[size_t(d.image)];
    img.queued = false;
    if (!img.started) {
      img.started = true;
      make_texture(d);
    }
    if (d.image == image) found = true;
  }
  return found;
}

size_t HdAssets::decoded_waiting() {
  if (!loader_) return 0;
  std::lock_guard<std::mutex> l(loader_->lock);
  return loader_->results.size();
}

void HdAssets::pump() {
  if (loader_) take_decoded(-1);
}

// ---- codecs ----

namespace {

bool decode_picture(const std::string& path, std::vector<uint8_t>& rgba, int& width, int& height,
                    ImageCodec* codec, int max_side) {
  if (path.compare(0, 4, "zip:") == 0) {
    unsigned long long offset = 0, csize = 0, usize = 0;
    unsigned method = 0;
    int used = 0;
    // %n is not counted in the return value, so used shows whether the last colon was matched and
    // where the archive path begins. For "zip:10:20:30:8:a.zip" used is 11 and the path starts at
    // offset 15. Text that does not fit the pattern is tried as a plain file path.
    if (std::sscanf(path.c_str() + 4, "%llu:%llu:%llu:%u:%n", &offset, &csize, &usize, &method, &used) ==
            4 &&
        used >= 1) {
      ZipEntry e;
      e.offset = uint32_t(offset);
      e.compressed_size = uint32_t(csize);
      e.uncompressed_size = uint32_t(usize);
      e.method = uint16_t(method);
      std::vector<uint8_t> bytes;
      if (!zip_read(path.substr(4 + size_t(used)), e, bytes) || bytes.empty()) return false;
      return image_decode_memory(bytes.data(), bytes.size(), codec, rgba, width, height, max_side);
    }
  }
  return image_decode_file(path, codec, rgba, width, height, max_side);
}

}  // namespace

bool hd_decode_picture(const std::string& path, std::vector<uint8_t>& rgba, int& width, int& height,
                       ImageCodec* codec) {
  return decode_picture(path, rgba, width, height, codec, kImageMaxSide);
}

bool hd_read_image(const std::string& path, std::vector<uint8_t>& pixels, int& width, int& height,
                   int max_side) {
  ImageCodec* codec = image_codec_create();
  if (!codec) return false;
  bool ok = decode_picture(path, pixels, width, height, codec, max_side);
  image_codec_release(codec);
  return ok;
}

bool hd_write_png(const std::string& path, const std::vector<uint8_t>& rgba, int width, int height) {
  // A buffer longer than the picture needs is accepted, a shorter one refused.
  if (!image_size_ok(width, height) || rgba.size() < size_t(width) * size_t(height) * 4) return false;
  return image_encode_png(path, rgba, width, height);
}
