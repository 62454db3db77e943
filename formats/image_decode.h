// The platform's picture codecs and the decoding worker thread of the HD art
// loader. On Windows these go through the Windows Imaging Component (each
// worker thread in its own multithreaded COM apartment with its own factory);
// elsewhere through libpng.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// Pictures larger than the renderer can use are refused before any buffer;
// a caller may bound the sides further (the news pictures).
constexpr int kImageMaxSide = 16384;
inline bool image_size_ok(int64_t width, int64_t height, int max_side = kImageMaxSide) {
  return width > 0 && height > 0 && width <= kImageMaxSide && height <= kImageMaxSide && width <= max_side &&
         height <= max_side;
}

// Picture files larger than this are refused before they are read.
constexpr uint64_t kImageFileCap = 256u << 20;

// The most pixels the art store takes from one picture: the console's whole
// 1024 x 512 video memory at 16 times the scale (512 MiB of RGBA).
constexpr int64_t kImageMaxPixels = int64_t(16384) * 8192;

// Whether `size` bytes of picture can really hold width x height pixels, as
// its header claims: within the store's limits, and no more than the
// format's densest coding gives (PNG: DEFLATE's 1,032 to 1 over rows of one
// bit a pixel; JPEG: a bit for each 8 x 8 block). Checked before the pixels
// are allocated, so a tiny file cannot commit a gigabyte.
bool image_plausible(const uint8_t* data, size_t size, int64_t width, int64_t height,
                     int max_side = kImageMaxSide);
// Sizes `rgba` for width x height pixels; false, with a log line, when the
// memory cannot be had (the picture is then refused).
bool image_pixels(std::vector<uint8_t>& rgba, int width, int height);

// A decoding context belonging to one thread (on Windows a WIC factory).
// Null stands for the shared context, made on first use and kept.
struct ImageCodec;
ImageCodec* image_codec_create();  // null when it cannot be made
void image_codec_release(ImageCodec* codec);
// Prepares the calling thread for image_codec_create (COM on Windows).
void image_thread_init();

// The first frame of a picture, as straight (not premultiplied) RGBA rows
// top to bottom. False when it cannot be read or is too large (image_size_ok).
bool image_decode_file(const std::string& path, ImageCodec* codec, std::vector<uint8_t>& rgba,
                       int& width, int& height, int max_side = kImageMaxSide);
bool image_decode_memory(const uint8_t* data, size_t size, ImageCodec* codec,
                         std::vector<uint8_t>& rgba, int& width, int& height, int max_side = kImageMaxSide);
// Writes a 32-bit PNG of straight RGBA rows.
bool image_encode_png(const std::string& path, const std::vector<uint8_t>& rgba, int width,
                      int height);
// Whether this build can decode PNG files at all (tests skip what needs it).
bool image_decode_available();

// A worker thread at below-normal priority; null when it cannot be started.
struct ImageWorker;
ImageWorker* image_worker_start(void (*proc)(void*), void* arg);
// Waits for the worker's procedure to return and frees the worker.
void image_worker_join(ImageWorker* worker);

// Public codec entries: a picture file or a "zip:" pack entry decoded with a
// context made for this call (the calling thread must have called
// image_thread_init; sides over `max_side` refused before the pixels are
// allocated), and a PNG written from straight RGBA.
bool hd_read_image(const std::string& path, std::vector<uint8_t>& pixels, int& width, int& height,
                   int max_side = kImageMaxSide);
bool hd_write_png(const std::string& path, const std::vector<uint8_t>& rgba, int width, int height);
