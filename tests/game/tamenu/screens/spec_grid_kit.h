// The specification sheet's grid on the software renderer: tamenu's
// graphics library started on it (synthetic driver cells), and the picture
// the grid's rectangles make, to compare the renderer's drawing with.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace spec_grid_test {

// tamenu's graphics library reset on the software renderer, its drawing
// area 640 x 480 at the origin; false when the reset failed. The caller
// plants the interrupt cells first.
bool start_tamenu_gpu();

// Clears the drawing area, then draws the ordering-table entry at `entry`
// through the library; false when a draw did not finish.
bool draw_entry(uint32_t entry);

// The picture of the grid alone, 640 x 480 15-bit pixels: the edges of
// (96, 58)-(495, 379) and (95, 57)-(496, 380), the column rule
// (265, 57)-(266, 380) whole, the fifteen row rules (96, y)-(495, y + 1)
// whole, y = 58 + 20k; all 0x008080.
std::vector<uint16_t> grid_picture();

// The first few pixels of the renderer's drawing area that differ from
// `want`, one line each; empty when they are equal.
std::vector<std::string> picture_differences(const std::vector<uint16_t>& want);

}  // namespace spec_grid_test
