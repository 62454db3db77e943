// The picture while the GPU path is down: the software renderer's video
// memory is what the window shows, and screenshots are taken from it.
#pragma once

// The GPU path is down: no Direct3D 11 renderer, or one that could not start.
bool soft_show_active();

// Where the picture goes in an output of out_w x out_h pixels: 4:3, centred,
// the rest black bars, as the composition fits it.
struct ShowRect {
  int x, y, w, h;
};
ShowRect soft_show_fit(int out_w, int out_h);

// Serves a pending screenshot request from the displayed area while the GPU
// path is down; the request is cleared whether or not the file was written.
// True when a request was served.
bool soft_show_capture();
