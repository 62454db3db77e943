// Picture codecs without Windows: PNG through libpng's simplified interface,
// and the worker thread through POSIX threads.
#include "formats/image_decode.h"

#include <pthread.h>

#include <cstring>

#ifdef TA_HAVE_LIBPNG
#include <png.h>
#endif

struct ImageCodec {
  int unused;
};

ImageCodec* image_codec_create() { return new ImageCodec{0}; }
void image_codec_release(ImageCodec* codec) { delete codec; }
void image_thread_init() {}

bool image_decode_available() {
#ifdef TA_HAVE_LIBPNG
  return true;
#else
  return false;
#endif
}

#ifdef TA_HAVE_LIBPNG
namespace {

// Every chunk up to IEND lies within the file. libpng allocates an ancillary
// chunk's stated length before it reads it, so a damaged file that claims a
// chunk of 2 GB would have it allocated; the whole file is in memory, so a
// chunk longer than the rest is known to be damage before anything is read.
bool chunks_within(const uint8_t* data, size_t size) {
  for (size_t at = 8; size - at >= 8;) {
    uint32_t length = uint32_t(data[at]) << 24 | data[at + 1] << 16 | data[at + 2] << 8 | data[at + 3];
    if (length > size - at - 8 || size - at - 8 - length < 4) return false;
    if (std::memcmp(data + at + 4, "IEND", 4) == 0) return true;
    at += 12 + size_t(length);
  }
  return true;
}

}  // namespace
#endif

bool image_decode_memory(const uint8_t* data, size_t size, ImageCodec*, std::vector<uint8_t>& rgba,
                         int& width, int& height, int max_side) {
#ifdef TA_HAVE_LIBPNG
  if (size < 8 || !chunks_within(data, size)) return false;
  png_image img;
  std::memset(&img, 0, sizeof img);
  img.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&img, data, size)) return false;
  std::vector<uint8_t> px;
  if (!image_plausible(data, size, img.width, img.height, max_side) ||
      !image_pixels(px, int(img.width), int(img.height))) {
    png_image_free(&img);
    return false;
  }
  img.format = PNG_FORMAT_RGBA;
  if (!png_image_finish_read(&img, nullptr, px.data(), int(img.width * 4), nullptr)) {
    png_image_free(&img);
    return false;
  }
  width = int(img.width);
  height = int(img.height);
  rgba = std::move(px);
  return true;
#else
  (void)data;
  (void)size;
  (void)rgba;
  (void)width;
  (void)height;
  (void)max_side;
  return false;
#endif
}

bool image_encode_png(const std::string& path, const std::vector<uint8_t>& rgba, int width,
                      int height) {
#ifdef TA_HAVE_LIBPNG
  png_image img;
  std::memset(&img, 0, sizeof img);
  img.version = PNG_IMAGE_VERSION;
  img.width = png_uint_32(width);
  img.height = png_uint_32(height);
  img.format = PNG_FORMAT_RGBA;
  bool ok = png_image_write_to_file(&img, path.c_str(), 0, rgba.data(), width * 4, nullptr) != 0;
  png_image_free(&img);
  return ok;
#else
  (void)path;
  (void)rgba;
  (void)width;
  (void)height;
  return false;
#endif
}

struct ImageWorker {
  pthread_t thread;
  void (*proc)(void*);
  void* arg;
};

namespace {

void* worker_main(void* p) {
  auto* w = static_cast<ImageWorker*>(p);
  w->proc(w->arg);
  return nullptr;
}

}  // namespace

ImageWorker* image_worker_start(void (*proc)(void*), void* arg) {
  auto* w = new ImageWorker{};
  w->proc = proc;
  w->arg = arg;
  if (pthread_create(&w->thread, nullptr, worker_main, w) != 0) {
    delete w;
    return nullptr;
  }
  return w;
}

void image_worker_join(ImageWorker* worker) {
  if (!worker) return;
  pthread_join(worker->thread, nullptr);
  delete worker;
}
