// CD-ROM controller: the four registers, the command set with its timed
// responses, sector streaming, XA-ADPCM and CD audio.
#pragma once
#include <cstddef>
#include <cstdint>

void cdrom_init();
uint32_t cdrom_read(uint32_t offset);
void cdrom_write(uint32_t offset, uint32_t value);
// Scheduler slot 2: delivers the front response.
void cdrom_event();
// Scheduler slot 3: one sector time of reading or playing.
void cdrom_read_event(uint64_t due);
// DMA channel 3: the next word of the data FIFO.
uint32_t cdrom_dma_read_word();
// Fills `frames` stereo pairs from the CD and XA audio queue, through the
// volume matrix (once per frame by the SPU).
void cdrom_audio_mix(int16_t* stereo, int frames);
// Samples (left and right counted apart) waiting in the audio queue.
size_t cdrom_audio_queued();
