// What the preview-video player asks of the platform: a decoder of clips into
// 32-bit pixels, run on the player's thread, and a texture for the renderer,
// used on the renderer's thread. preview_video_win32.cpp serves them with
// Media Foundation and Direct3D 11; preview_video_headless.cpp decodes nothing.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "render/draw_device.h"

// An open clip's pictures: the size, and the row stride in bytes (negative
// for pictures stored bottom row first, 0 when the clip gives none).
struct PreviewClip {
  int32_t width = 0, height = 0, stride = 0;
};

// One decoded sample; `data` is null when its bytes cannot be had.
struct PreviewSample {
  int64_t time = 0;      // in 100 ns
  int64_t duration = 0;  // in 100 ns; 0 or less when the clip gives none
  const uint8_t* data = nullptr;
  size_t length = 0;
  // The decoder changed the pictures' format (a media-type change, say a
  // stream that grows mid-clip): from this sample on they are `clip`'s.
  bool new_format = false;
  PreviewClip clip;
};

enum class PreviewRead { kSample, kNothing, kEnd, kError };

// Made, used and destroyed on the decoder thread (it may start and stop the
// platform's media library there).
class PreviewDecoder {
 public:
  virtual ~PreviewDecoder() {}
  // The media library started.
  virtual bool ready() = 0;
  // Opens the clip as 32-bit pixels B, G, R, x and selects its first video stream.
  virtual bool open(const std::string& path, PreviewClip& clip) = 0;
  // The next sample of the open clip; its bytes stay valid until `done`.
  virtual PreviewRead read(PreviewSample& sample) = 0;
  virtual void done() = 0;
  // Back to the clip's beginning.
  virtual bool rewind() = 0;
  virtual void close() = 0;
};

// The picture on the renderer's side: a texture of one size and its view.
class PreviewTexture {
 public:
  virtual ~PreviewTexture() {}
  // A texture and view of w x h; false keeps neither.
  virtual bool create(int32_t w, int32_t h) = 0;
  // The view, then the texture.
  virtual void release() = 0;
  virtual HdImage view() const = 0;
  // The pictures' rows, w x h pixels, into the texture (discarding what it held).
  virtual bool write(const uint32_t* pixels, int32_t w, int32_t h) = 0;
};

std::unique_ptr<PreviewDecoder> preview_decoder_make();
std::unique_ptr<PreviewTexture> preview_texture_make(void* device, void* context);

// Tests' seams: the clock in steady nanoseconds, and the makers of the
// decoder and the texture (null for the platform's).
void preview_video_clock_for_tests(int64_t (*now)());
void preview_video_io_for_tests(std::unique_ptr<PreviewDecoder> (*decoder)(),
                                std::unique_ptr<PreviewTexture> (*texture)(void*, void*));
