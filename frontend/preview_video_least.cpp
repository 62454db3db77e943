// Least stand-in until the preview videos land: no video has a frame.
#include "frontend/preview_video.h"

namespace {
HdImage standin_frame = nullptr;  // STAND-IN test control, see the header
std::string last_name;
}  // namespace

void PreviewVideo::init(void*, void*, const std::string&) {}

HdImage PreviewVideo::frame(const std::string& name) {
  last_name = name;
  return standin_frame;
}

void preview_video_standin_frame(HdImage frame) { standin_frame = frame; }
std::string preview_video_standin_last_name() { return last_name; }
