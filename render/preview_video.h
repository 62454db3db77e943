// The preview-video player the renderer keeps for the front end's video ops:
// it decodes a looping clip from the HD folder on a thread of its own, keeps
// a few frames queued and hands the renderer the frame that is due now.
#pragma once
#include <string>

#include "render/draw_device.h"

class PreviewVideo {
 public:
  struct Impl;

  PreviewVideo() = default;
  PreviewVideo(const PreviewVideo&) = delete;
  PreviewVideo& operator=(const PreviewVideo&) = delete;
  // Stops and joins the decoder, releases the picture.
  ~PreviewVideo();

  // Stops and joins the decoder and releases the picture (its device is
  // gone); init may then be called again with another device.
  void release();

  // Remembers the device, its context (the Direct3D 11 ones on Windows) and
  // the HD folder the clips lie in; once.
  void init(void* device, void* context, const std::string& folder);
  // Whether the folder holds the clip (asked of the file system once a name).
  bool has(const std::string& name);
  // The picture of the named clip due now (owned by the player), null while
  // there is none; another name, or the same after 0.2 s unasked, starts the
  // clip from its beginning.
  HdImage frame(const std::string& name);

 private:
  Impl* impl_ = nullptr;
};
