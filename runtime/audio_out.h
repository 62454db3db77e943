// Audio output: each frame's mix goes to the sound device through a ring of
// 12 buffers. Nothing here ever waits for the device: a frame that finds the
// device behind is dropped, and a device that has run dry gets two frames of
// silence in front of the next frame so that it does not starve again at once.
#pragma once
#include <cstdint>
#include <cstring>
#include <vector>

constexpr int kAudioRate = 44100;
constexpr int kAudioBuffers = 12;
constexpr int kAudioMaxQueued = 7;  // about 117 ms of delay at most

// `frames` stereo pairs of 16-bit samples (2 x frames values, left first).
void host_audio_push(const int16_t* samples, int frames);
// The device opened (false before the first push and after a failed open).
bool host_audio_ok();
// How many buffers the device holds still to play (diagnostics and tests).
int host_audio_queued();

// The ring's rules, shared by every device. A Device provides:
//   bool open();                       once per run; false: silent from then on
//   bool done(int i);                  buffer i is free (all start free)
//   void release(int i);               forget a finished buffer (unprepare)
//   void submit(int i, const int16_t* samples, size_t count);  queue buffer i
struct AudioRing {
  std::vector<int16_t> bufs[kAudioBuffers];
  bool opened = false;
  bool ok = false;
};

// Buffers of the ring the device has not finished.
template <class Device>
int audio_ring_queued(const AudioRing& ring, Device& dev) {
  int n = 0;
  for (int i = 0; ring.ok && i < kAudioBuffers; ++i) n += !dev.done(i);
  return n;
}

template <class Device>
void audio_ring_push(AudioRing& ring, Device& dev, const int16_t* samples, int frames) {
  if (frames < 1) return;
  if (!ring.opened) {
    ring.opened = true;
    ring.ok = dev.open();
  }
  if (!ring.ok) return;
  int chosen = -1, queued = 0;
  for (int i = 0; i < kAudioBuffers; ++i) {
    if (dev.done(i)) {
      if (chosen < 0) chosen = i;
    } else {
      ++queued;
    }
  }
  if (chosen < 0 || queued >= kAudioMaxQueued) return;  // behind: drop this frame
  dev.release(chosen);
  std::vector<int16_t>& b = ring.bufs[chosen];
  size_t n = size_t(frames) * 2, lead = queued == 0 ? 2 * n : 0;
  b.resize(lead + n);
  std::memset(b.data(), 0, lead * sizeof(int16_t));
  std::memcpy(b.data() + lead, samples, n * sizeof(int16_t));
  dev.submit(chosen, b.data(), b.size());
}

// The headless stand-in device plays in real time without a sound card. It can
// also write everything it plays to a WAV file (nullptr stops and closes);
// false when the file cannot be made.
bool audio_out_record(const char* path);
// Replaces the stand-in's clock (microseconds); nullptr restores the steady clock.
void audio_out_clock(uint64_t (*now_us)());
