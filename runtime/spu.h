// Sound processor: 512 KB sound RAM, 24 ADPCM voices and the per-frame mix.
#pragma once
#include <cstdint>

constexpr uint32_t kSpuRamSize = 512 * 1024;
constexpr int kSpuVoices = 24;

struct SpuVoice {
  uint32_t start_addr;   // sample start, set at key-on
  uint32_t repeat_addr;  // where a loop end jumps to
  uint32_t cur_addr;     // current 16-byte ADPCM block
  bool repeat_set;       // the program wrote the repeat register since key-on
  uint32_t pitch_pos;    // position in the block, 12 fraction bits
  int16_t block_samples[28];
  int16_t s1, s2;        // filter history
  bool decoded;          // block_samples holds the current block
  uint8_t block_flags;   // flag byte of the current block
  uint32_t env_phase;    // 0 off, 1 attack, 2 decay, 3 sustain, 4 release
  int32_t env_level;     // 0 ... 0x7FFF
  int32_t env_count;     // samples until the next envelope step
  int16_t last_out;      // output of the last sample (pitch modulation)
  bool hushed;           // left out of the mix
};

void spu_init();
uint32_t spu_read16(uint32_t offset);
void spu_write16(uint32_t offset, uint32_t value);
void spu_dma_write(uint32_t word);
uint32_t spu_dma_read();

// One vertical blank's worth of sound (736 or 737 stereo pairs), handed to
// the audio output.
void spu_tick_frame();

// Voices keyed on while set stay out of the mix until their next key-on.
void spu_hush(bool on);
// While set no voice reaches the mix; envelopes run on and CD audio plays.
void spu_mute_voices(bool on);

// The mixer itself: renders `frames` stereo pairs into out (2 x frames
// samples) without handing them on. spu_tick_frame runs it once per frame.
void spu_render(int16_t* out, int frames);

// Where the mix takes the CD and XA audio from (the CD-ROM's mixer unless
// replaced, e.g. by a test); nullptr restores it.
using SpuCdSource = void (*)(int16_t* stereo, int frames);
void spu_set_cd_source(SpuCdSource source);

// Inspection: the sound RAM, a voice, and the last frame handed on.
uint8_t* spu_ram();
const SpuVoice& spu_voice(int n);
const int16_t* spu_last_frame(int* frames);
