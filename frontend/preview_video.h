// The preview-video player the renderer keeps for the front end's video ops.
#pragma once
#include <string>

#include "render/draw_device.h"

class PreviewVideo {
 public:
  // Remembers the device, its context and the HD folder the videos lie under.
  void init(void* device, void* context, const std::string& folder);
  // The current frame of the named video (owned by the player), null until one is ready.
  HdImage frame(const std::string& name);
};
