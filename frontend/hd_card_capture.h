// The card screens' capture shared by the card hooks and the big text's:
// the frame turnover of the dialog's and the file list's records, and the
// texts drawn into them.
#pragma once
#include <cstdint>
#include <string>

// The first capture of a new frame shows the last frame's record.
void card_frame();
void files_frame();
// A text drawn while the file list is: into the row being drawn, else among
// the list's texts (at most 8); an empty one is left out.
void files_text(int32_t x, int32_t y, const std::string& text);
// A line of the dialog being drawn (at most 8 a frame); an empty one is left out.
void card_text(int32_t y, const std::string& text);
