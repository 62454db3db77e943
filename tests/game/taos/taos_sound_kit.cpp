/*
 * Writes the tables, bank, sample and sequence that a test's sound code reads straight into guest
 * memory and sound RAM. The bank's instrument and the sample meet only at sound RAM 0x1000, so a
 * note needs both in place. After frames have run, the peak reader shows whether anything sounded.
 */
#include "tests/game/taos/taos_sound_kit.h"

#include "runtime/guest.h"
#include "runtime/spu.h"
#include "tests/game/taos/taos_kit.h"

#include <algorithm>
#include <cstdlib>

void put_taos_sound_tables() {
  // The three tables abut: 384 halfwords end at 0x8004cf70, and 128 more end at 0x8004d070.
  for (uint32_t i = 0; i < 384; ++i) sh(0x8004cc70 + 2 * i, 0x1000 + 4 * i);
  for (uint32_t i = 0; i < 128; ++i) sh(0x8004d070 + 2 * i, 128 * i);
  for (uint32_t i = 0; i < 128; ++i) sh(0x8004cf70 + 2 * i, 128 * i);
  for (uint32_t i = 0; i < 7; ++i) sw(kTaosControlTable + 4 * i, kTaosSeqHandlers[i]);
}

const uint8_t kTaosSilentBlock[16] = {0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77, 0x88,
                                      0x99, 0xAA, 0xBB, 0xCC, 0xDD, 0xEE, 0xF0, 0x0F};

void put_taos_spu_cells() {
  sw(0x800741cc, 0x1F801C00);  // the SPU block
  sw(0x800741d0, 0x1F8010C0);  // DMA channel 4: address, block, control
  sw(0x800741d4, 0x1F8010C4);
  sw(0x800741d8, 0x1F8010C8);
  sw(0x800741dc, 0x1F8010F0);  // DMA control
  sw(0x800741e0, 0x1F801014);  // the sound bus's memory control
  put_bytes(0x8007420c, kTaosSilentBlock, 16);
  sw(0x800742ac, 0xE000);      // the reverb work area's start
  put_str(0x8004d67c, "spu: %s");
  put_str(0x8004d68c, "reset timeout");
  put_str(0x8004d69c, "busy timeout");
  put_str(0x8004d6b0, "status timeout");
  sw(kTaosTable + 4, 0x8004a984);  // the manager's DMA channel setter
}

void put_music_bank(uint32_t bank, uint8_t bend_down, uint8_t bend_up) {
  // These links are absolute addresses, so the bank works only where it was built.
  sw(bank + 28, bank + 0x40);
  sw(bank + 36, bank + 0x80);
  sw(bank + 0x80, bank + 0x90);
  sb(bank + 0x90, 1);
  sb(bank + 0x91, 64);
  sh(bank + 0x92, 16384);
  sb(bank + 0x94, 0);
  uint32_t r = bank + 0x40;
  for (uint32_t i = 0; i < 20; i += 4) sw(r + i, 0);
  // The sample address counts 8-byte units: 0x1000 is stored as 0x200.
  sh(r + 0, 0x1000 / 8);
  sh(r + 2, 16384);
  sh(r + 4, 60 * 256);
  sb(r + 8, 5);
  sb(r + 9, 64);
  sb(r + 13, 127);
  sb(r + 14, bend_down);
  sb(r + 15, bend_up);
  sh(r + 16, 0x000F);
}

void put_looping_sample() {
  uint8_t* ram = spu_ram();
  ram[0x1000] = 0x00;
  // Loop start, repeat and end flags together make the block its own loop.
  ram[0x1001] = 0x07;
  std::fill(ram + 0x1002, ram + 0x1010, 0x11);
}

void put_seqg_file(uint32_t file, uint32_t tracks,
                   std::initializer_list<std::vector<uint8_t>> bytes, uint32_t tempo,
                   uint32_t volume) {
  for (uint32_t i = 0; i < 16 * 4 + 12 + 72; i += 4) sw(file + i, 0);
  sw(file + 0, 0x47514553);
  sw(file + 4, file);
  sw(file + 8, 1);
  sh(file + 12, volume);
  sw(file + 16, tempo);
  uint32_t t = 0;
  for (const std::vector<uint8_t>& track : bytes) {
    // A track over 0x400 bytes would lose its tail to the next one.
    put_bytes(tracks + 0x400 * t, track.data(), track.size());
    sw(file + 20 + 4 * t, tracks + 0x400 * t);
    ++t;
  }
}

int32_t loudest_of_last_frame() {
  int n = 0;
  const int16_t* out = spu_last_frame(&n);
  int32_t m = 0;
  // Left and right interleave, hence 2 * n values; widening first lets -32,768 count as 32,768.
  for (int i = 0; i < 2 * n; ++i) m = std::max(m, std::abs(int32_t(out[i])));
  return m;
}
