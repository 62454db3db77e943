// A drawing device that keeps nothing, for a host without a picture: the
// renderer composes each frame on it as it does on the window's device (the
// HD front end's screens and the race HUD built, the overlays' atlases
// filled), and nothing is shown.
#pragma once
#include "render/draw_device.h"

DrawDevice* blank_device_open();
