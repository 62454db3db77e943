// GPU command processor, display control and vertical blank.
#pragma once
#include <cstdint>

struct RVtx;

void gpu_init();
uint32_t gpu_read(uint32_t port);   // 0 GPUREAD, otherwise GPUSTAT
void gpu_write(uint32_t port, uint32_t value);  // 0 GP0, otherwise GP1
void gpu_gp0(uint32_t word);
// The words of a block DMA to the GPU, n of them in host memory, the first
// read from guest address `guest`: as many gpu_gp0 calls, with an image
// upload's words taken in one piece.
void gpu_gp0_block(const uint8_t* words, uint32_t n, uint32_t guest);
void gpu_gp1(uint32_t value);
uint32_t gpu_gpuread();
uint32_t gpu_status();
void gpu_list_end();
void gpu_vblank();

// Steps of a polygon's precise-position treatment, on their own so they can be
// checked alone.
// Gives every other vertex the precise corner `anchor`'s offset, keeping the drawn shape.
void gpu_lamp_anchor(RVtx* v, int n, uint32_t anchor);
// Whether the vertices' depths suit perspective-correct texturing; may give
// imprecise vertices a depth from the plane of the precise ones.
uint8_t gpu_perspective(RVtx* v, int n, bool backdrop);
