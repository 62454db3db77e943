// The game looks some disc files up again and again until they are found.
// On a disc image that lacks the file that would hang the program with a
// black screen, so every such retry gives up after a bound of failures in a
// row and ends the program with a message naming the file.
#pragma once

#include "runtime/guest.h"
#include "runtime/guest_text.h"
#include "runtime/log.h"
#include "runtime/sched.h"

#include <string>

// The file name at the guest address `name`, for a message: at most 64
// characters of the game's memory, each byte outside printable ASCII shown
// as \xNN, so that a garbage name cannot break or forge a line of the log.
inline std::string guest_file_name(uint32_t name) {
  char raw[65];
  const size_t n = guest_text(name, raw, sizeof raw);
  std::string text;
  for (size_t i = 0; i < n; ++i) {
    const unsigned char c = static_cast<unsigned char>(raw[i]);
    if (c >= 0x20 && c < 0x7F) {
      text += char(c);
    } else {
      static const char kHex[] = "0123456789abcdef";
      text += {'\\', 'x', kHex[c >> 4], kHex[c & 15]};
    }
  }
  return text;
}

// Vertical blanks of failures in a row after which a retry gives up (half a
// minute: far beyond any drive's spin-up or a re-read of a scratched sector).
constexpr uint64_t kRetryGiveUpBlanks = 1800;

// One endless retry: started before the first try, asked after each failure.
struct RetryLimit {
  uint64_t first_blank = frame_number(now());

  // After a failed try of the file whose name is the guest string at `name`:
  // ends the program once the bound has passed.
  void failed(const char* what, uint32_t name) const {
    if (frame_number(now()) - first_blank < kRetryGiveUpBlanks) return;
    rt_fatal("%s: \"%s\" not found on the disc after %llu vertical blanks", what,
             guest_file_name(name).c_str(),
             static_cast<unsigned long long>(kRetryGiveUpBlanks));
  }
};
