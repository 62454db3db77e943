// Fuzzing the XA-ADPCM decoder: the input is a run of raw sectors (the last
// one padded with zeros), decoded one after the other as the drive streams
// them. The audio queue must stay whole pairs within its cap, and the mix
// must drain it.
#include "fuzz/fuzz_kit.h"
#include "runtime/cdrom.h"
#include "runtime/cdrom_local.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::begin();
  cdrom_xa_reset();
  cdrom_audio_clear();
  uint8_t raw[2352];
  for (size_t at = 0; at < size && at < 2352 * 16; at += 2352) {
    size_t n = size - at < 2352 ? size - at : 2352;
    std::memset(raw, 0, sizeof raw);
    std::memcpy(raw, data + at, n);
    size_t before = cdrom_audio_queued();
    cdrom_xa_decode(raw);
    size_t after = cdrom_audio_queued();
    FUZZ_CHECK(after % 2 == 0 && after <= kCdAudioCap);
    // One sector is at most 18 groups of 8 units of 28 samples, resampled up.
    FUZZ_CHECK(after <= before + 2 * (18 * 8 * 28 * 44100 / 18900 + 2));
  }
  int16_t mix[2 * 1024];
  while (cdrom_audio_queued() >= 2) {
    size_t before = cdrom_audio_queued();
    cdrom_audio_mix(mix, 1024);
    FUZZ_CHECK(cdrom_audio_queued() < before);
  }
  return 0;
}
