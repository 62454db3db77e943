// What the GPU (through the run time's services) and the renderer ask of the HD
// front end about the current screen.
#pragma once
#include <cstdint>

// The current HD screen shows the game's 3D car showroom.
bool fe_showroom_screen();
// The HD front-end screen that replaces the game's picture this frame (0: none).
int fe_screen();
// Told of every video-memory upload's size.
void fe_note_upload(int w, int h);
// The frame the game drew has ended: its reports become what the screens read.
void fe_frame_done();

// The frame number (cycles / 565,976) at which the title screen's 336 x 40
// menu image was last uploaded; -1 until then.
extern int64_t g_title_items_vblank;
