// Least stand-in until the preview videos land: no video has a frame.
#include "frontend/preview_video.h"

void PreviewVideo::init(void*, void*, const std::string&) {}
HdImage PreviewVideo::frame(const std::string&) { return nullptr; }
