// The race scene's first car pass set up to draw one car face-on: the
// camera at the origin looking down +z (y down, H = 256, centre (160, 120)),
// and car 0 of one at depth H on the view axis, so that a model point
// (x, y, 0) of a part of scale 12 lands exactly on (160 + x, 120 + y).
// Camera and car are synthetic.
#pragma once

#include <cstdint>
#include <functional>

// The active camera at `cam`, PolyWork's view of it and the GTE's projection.
void put_face_on_view(uint32_t cam);
// Car 0 of one, kind 1, race entry 0, paint selector 1 (the entry's colour
// slot as it stands), unturned, drawn with the ModelFile at `model`.
void put_car_ahead(uint32_t model);
// Pixels of the 320 x 240 screen at VRAM (0, 0) that differ from want(x, y);
// the first few are reported as failures.
int screen_mismatches(const std::function<uint16_t(int x, int y)>& want);
