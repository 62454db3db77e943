// The audio output through the Windows wave output: 44,100 Hz 16-bit stereo,
// opened on the first frame and kept open for the run. The device completes
// buffers on its own thread; we only read their done flags, so no lock.
#include "runtime/audio_out.h"

#include "runtime/log.h"

#include <windows.h>
#include <mmsystem.h>

namespace {

struct WaveDevice {
  HWAVEOUT wo = nullptr;
  WAVEHDR hdr[kAudioBuffers] = {};

  bool open() {
    WAVEFORMATEX fmt = {};
    fmt.wFormatTag = WAVE_FORMAT_PCM;
    fmt.nChannels = 2;
    fmt.nSamplesPerSec = kAudioRate;
    fmt.nAvgBytesPerSec = kAudioRate * 4;
    fmt.nBlockAlign = 4;
    fmt.wBitsPerSample = 16;
    for (WAVEHDR& h : hdr) h.dwFlags = WHDR_DONE;
    MMRESULT r = waveOutOpen(&wo, WAVE_MAPPER, &fmt, 0, 0, CALLBACK_NULL);
    if (r != MMSYSERR_NOERROR) {
      // No device: the run goes on silently.
      rt_log(0, "audio: no wave output (error %u), playing silently", unsigned(r));
      wo = nullptr;
      return false;
    }
    return true;
  }

  bool done(int i) {
    // Written by the device's own thread.
    return (*static_cast<volatile DWORD*>(&hdr[i].dwFlags) & WHDR_DONE) != 0;
  }

  void release(int i) {
    if (hdr[i].dwFlags & WHDR_PREPARED) waveOutUnprepareHeader(wo, &hdr[i], sizeof(WAVEHDR));
  }

  void submit(int i, const int16_t* s, size_t count) {
    WAVEHDR& h = hdr[i];
    ZeroMemory(&h, sizeof h);
    h.lpData = reinterpret_cast<LPSTR>(const_cast<int16_t*>(s));
    h.dwBufferLength = DWORD(count * sizeof(int16_t)) & ~DWORD(1);
    if (waveOutPrepareHeader(wo, &h, sizeof h) != MMSYSERR_NOERROR) {
      h.dwFlags = WHDR_DONE;  // never queued: the buffer stays free
      return;
    }
    if (waveOutWrite(wo, &h, sizeof h) != MMSYSERR_NOERROR) h.dwFlags |= WHDR_DONE;
  }
};

AudioRing ring;
WaveDevice dev;

}  // namespace

void host_audio_push(const int16_t* samples, int frames) { audio_ring_push(ring, dev, samples, frames); }
bool host_audio_ok() { return ring.ok; }
int host_audio_queued() { return audio_ring_queued(ring, dev); }
