// The audio output without a sound device: a stand-in that "plays" each
// buffer for as long as its samples last, so the ring's rules (at most seven
// queued, drop when behind, silence after running dry) behave as on a real
// device. What it plays can be written to a WAV file.
#include "runtime/audio_out.h"

#include "runtime/log.h"

#include <chrono>
#include <cstdio>

namespace {

uint64_t steady_us() {
  using namespace std::chrono;
  return uint64_t(duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count());
}

uint64_t (*clock_us)() = steady_us;
FILE* wav = nullptr;
uint32_t wav_bytes = 0;

void put32(uint8_t* p, uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = uint8_t(v >> (8 * i));
}

void wav_header(uint8_t* h, uint32_t data_bytes) {
  std::memcpy(h, "RIFF", 4);
  put32(h + 4, 36 + data_bytes);
  std::memcpy(h + 8, "WAVEfmt ", 8);
  put32(h + 16, 16);
  put32(h + 20, 1 | (2u << 16));  // PCM, 2 channels
  put32(h + 24, kAudioRate);
  put32(h + 28, kAudioRate * 4);
  put32(h + 32, 4 | (16u << 16));  // block alignment 4, 16 bits
  std::memcpy(h + 36, "data", 4);
  put32(h + 40, data_bytes);
}

// Keeps the file a complete WAV after every buffer.
void wav_append(const int16_t* s, size_t count) {
  uint8_t bytes[4096];
  size_t i = 0;
  while (i < count) {
    size_t k = 0;
    for (; i < count && k + 2 <= sizeof bytes; ++i, k += 2) {
      bytes[k] = uint8_t(uint16_t(s[i]));
      bytes[k + 1] = uint8_t(uint16_t(s[i]) >> 8);
    }
    std::fwrite(bytes, 1, k, wav);
  }
  wav_bytes += uint32_t(count * 2);
  uint8_t h[44];
  wav_header(h, wav_bytes);
  std::fseek(wav, 0, SEEK_SET);
  std::fwrite(h, 1, sizeof h, wav);
  std::fseek(wav, 0, SEEK_END);
  std::fflush(wav);
}

struct NullDevice {
  uint64_t end_us[kAudioBuffers] = {};  // when each buffer has finished playing
  bool busy[kAudioBuffers] = {};
  uint64_t tail_us = 0;  // end of the last queued buffer

  bool open() { return true; }
  bool done(int i) {
    if (busy[i] && clock_us() >= end_us[i]) busy[i] = false;
    return !busy[i];
  }
  void release(int) {}
  void submit(int i, const int16_t* s, size_t count) {
    uint64_t now = clock_us();
    uint64_t start = tail_us > now ? tail_us : now;
    tail_us = start + uint64_t(count / 2) * 1000000 / kAudioRate;
    end_us[i] = tail_us;
    busy[i] = true;
    if (wav) wav_append(s, count);
  }
};

AudioRing ring;
NullDevice dev;

}  // namespace

void host_audio_push(const int16_t* samples, int frames) { audio_ring_push(ring, dev, samples, frames); }
bool host_audio_ok() { return ring.ok; }
int host_audio_queued() { return audio_ring_queued(ring, dev); }

bool audio_out_record(const char* path) {
  if (wav) std::fclose(wav);
  wav = nullptr;
  wav_bytes = 0;
  if (!path) return true;
  wav = std::fopen(path, "wb");
  if (!wav) {
    rt_log(0, "audio: cannot write %s", path);
    return false;
  }
  uint8_t h[44];
  wav_header(h, 0);
  std::fwrite(h, 1, sizeof h, wav);
  std::fflush(wav);
  return true;
}

// A new clock starts from an idle device: times of the old one mean nothing to it.
void audio_out_clock(uint64_t (*now_us)()) {
  clock_us = now_us ? now_us : steady_us;
  dev = NullDevice{};
}
