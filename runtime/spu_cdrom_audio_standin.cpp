// STAND-IN until the CD-ROM's mixer lands: no CD or XA audio at all.
// Delete this file when runtime/cdrom*.cpp defines cdrom_audio_mix.
#include <cstdint>
#include <cstring>

void cdrom_audio_mix(int16_t* stereo, int frames) {
  if (frames > 0) std::memset(stereo, 0, sizeof(int16_t) * 2 * size_t(frames));
}
