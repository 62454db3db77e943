// The fixed menu vocabulary of the program's own panels: what the host's
// input chain reads of the keyboard and the pads for one frame, as the host
// hands it to the panels it drives (its own and the custom race panel).
#pragma once
#include <cstdint>

// One frame of menu input, each 0 or 1.
struct MenuInput {
  uint8_t up, down, left, right;  // a step this frame, repeats included
  uint8_t accept;      // new press of A / Cross, Enter or Space
  uint8_t back;        // new press of B / Circle, or Backspace
  uint8_t toggle;      // new press of Back / Create / Share, or the keyboard toggle
  uint8_t key_toggle;  // Esc or F1 went down since the last call
  uint8_t select_held; // the pad's Back button is down now
};
