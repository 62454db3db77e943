// Synthetic data of taos's sound driver and sequencer for the tests: its
// tables as the executable's data would hold them, a one-instrument bank
// and a looping sample in sound RAM.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <vector>

// The control table's handlers, in event order: end, loop start, loop end,
// program, volume, pan, tempo.
constexpr uint32_t kTaosSeqHandlers[7] = {0x8003c608, 0x8003c610, 0x8003c640, 0x8003c694,
                                          0x8003c6a8, 0x8003c6e0, 0x8003c6f4};
constexpr uint32_t kTaosControlTable = 0x8004cc50;

// Pitches rising from 0x1000 by 4 a step; pan and volume gains 128 a step;
// the control table naming the handlers in event order.
void put_taos_sound_tables();
// taos's SPU library data: the register cells naming the console's
// registers (the SPU block, DMA channel 4, the DMA control, the bus word),
// the silent block (synthetic bytes), the reverb start 0xE000 and the
// texts; the interrupt manager's DMA channel setter in its table.
void put_taos_spu_cells();
extern const uint8_t kTaosSilentBlock[16];

// Program 0 of one layer on instrument 0: all notes from root 60, sample at
// sound RAM 0x1000, priority 5, centred, full volumes, bend ranges as given.
void put_music_bank(uint32_t bank, uint8_t bend_down = 12, uint8_t bend_up = 2);
// One looping ADPCM block of a constant at sound RAM 0x1000: it plays until
// keyed off.
void put_looping_sample();

// A one-block "SEQG" file at `file`, linked where it lies, of the given
// tracks (each its bytes from its first delta) at tracks + 0x400 x track;
// the given tempo and sequence volume.
void put_seqg_file(uint32_t file, uint32_t tracks,
                   std::initializer_list<std::vector<uint8_t>> bytes, uint32_t tempo = 8000000,
                   uint32_t volume = 16384);
// The loudest sample of the frame the sound processor last handed on.
int32_t loudest_of_last_frame();
