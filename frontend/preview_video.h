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

// STAND-IN test control, goes with the stand-in: the frame every video
// answers, and the name asked for last. Tests only.
void preview_video_standin_frame(HdImage frame);
std::string preview_video_standin_last_name();
