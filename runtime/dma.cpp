// The DMA controller: transfers run whole, at the moment the game starts them.
#include "runtime/cdrom.h"
#include "runtime/cpu.h"
#include "runtime/gpu.h"
#include "runtime/log.h"
#include "runtime/mdec.h"
#include "runtime/mem.h"
#include "runtime/otsort.h"
#include "runtime/sched.h"
#include "runtime/spu.h"

#include <algorithm>
#include <cstring>

// Counts the linked lists started on channel 2; raised before the list is walked.
uint32_t g_dma_list_no = 0;
// Guest address of the word being passed to gpu_gp0, and 0 outside that call. Block transfers pass
// their address as an argument instead.
uint32_t g_dma_word_addr = 0;

namespace {

struct Channel {
  uint32_t madr, bcr, chcr;
};

Channel dch[7];
uint32_t dpcr = 0x07654321;
uint32_t dicr = 0;
// Set when channel 1 was started before enough decoded words were there; dma_mdec_out_ready then
// tries again.
uint32_t mdec_out_pending = 0;

constexpr uint32_t kStart = 1u << 24, kTrigger = 1u << 28;

// Where a transfer's words live. The BIOS heap reaches into extension RAM, so a
// 24-bit address at 0x800000 or above moves extension-RAM words, wrapping there.
struct Span {
  uint8_t* base;
  uint32_t mask;  // word-aligned offset mask inside the region
  uint32_t guest;  // the region's physical start
};

// The start address picks the region for the whole transfer. Main RAM repeats every 2 MB, so
// 0x200010 lands on offset 0x10.
Span span_of(uint32_t madr) {
  if ((madr & 0xFFFFFF) >= kExtRamBase) return {g_ext_ram, kExtRamSize - 4, kExtRamBase};
  return {g_ram, 0x1FFFFC, 0};
}

uint32_t get_word(const Span& s, uint32_t off) {
  uint32_t v;
  std::memcpy(&v, s.base + (off & s.mask), 4);
  return v;
}

// While the cache is isolated, writes to main RAM are dropped; extension RAM still takes them.
void put_word(const Span& s, uint32_t off, uint32_t v) {
  if (s.base == g_ram && g_isolate_cache) return;
  std::memcpy(s.base + (off & s.mask), &v, 4);
}

// A size of 0 stands for 0x10000 words.
uint32_t block_size(uint32_t bcr) {
  uint32_t n = bcr & 0xFFFF;
  return n ? n : 0x10000;
}

// Bit 31 of dicr from its force, master enable, flags and enables.
uint32_t with_master(uint32_t v) {
  bool on = (v & (1u << 15)) ||
            ((v & (1u << 23)) && (((v >> 24) & 0x7F) & ((v >> 16) & 0x7F)));
  return on ? v | 0x80000000u : v & 0x7FFFFFFFu;
}

// A channel's flag is set only if its enable bit is. The interrupt is raised only when bit 31 goes
// from 0 to 1, so a second completion before the flags are cleared raises none.
void complete(int c) {
  uint32_t before = dicr;
  if (dicr & (1u << (16 + c))) dicr |= 1u << (24 + c);
  dicr = with_master(dicr);
  if (!(before & 0x80000000u) && (dicr & 0x80000000u)) irq_raise(IRQ_DMA);
}

void start_test(int c) {
  uint32_t chcr = dch[c].chcr;
  if (!(chcr & kStart)) return;
  bool sync0 = ((chcr >> 9) & 3) == 0;
  // In mode 0 the start bit alone is not enough, except on channels 3 and 6, which run without the
  // trigger bit.
  if (sync0 && c != 3 && c != 6 && !(chcr & kTrigger)) return;
  dma_run(c);
}

}  // namespace

void dma_init() {
  std::memset(dch, 0, sizeof dch);
  dpcr = 0x07654321;
  dicr = 0;
  mdec_out_pending = 0;
  g_dma_list_no = 0;
  g_dma_word_addr = 0;
}

uint32_t dma_read(uint32_t offset) {
  offset &= 0x7C;
  if (offset < 0x70) {
    // Sixteen bytes a channel: offset 0x28 is channel 2, register 8, its chcr.
    const Channel& ch = dch[offset / 16];
    switch (offset & 15) {
      case 0: return ch.madr;
      case 4: return ch.bcr;
      case 8: return ch.chcr;
      default: return 0;
    }
  }
  if (offset == 0x70) return dpcr;
  if (offset == 0x74) return dicr;
  return 0;
}

void dma_write(uint32_t offset, uint32_t value) {
  offset &= 0x7C;
  if (offset < 0x70) {
    int c = offset / 16;
    Channel& ch = dch[c];
    switch (offset & 15) {
      case 0: ch.madr = value & 0xFFFFFF; break;
      case 4: ch.bcr = value; break;
      case 8:
        // Channel 6 keeps only bits 24, 28 and 30 and has bit 1, the backward step, forced on. The
        // value must be stored before start_test, which reads it from dch.
        ch.chcr = c == 6 ? (value & 0x51000000) | 2 : value;
        start_test(c);
        break;
      default: break;
    }
    return;
  }
  if (offset == 0x70) {
    dpcr = value;
  } else if (offset == 0x74) {
    uint32_t before = dicr;
    // Writing 1 to a flag clears it and 0 keeps it: flags 0x0C000000 with 0x04000000 written leave
    // 0x08000000. Bit 31 is worked out anew, so this write can raise the interrupt too.
    uint32_t flags = (dicr & 0x7F000000) & ~(value & 0x7F000000);
    dicr = with_master(flags | (value & 0x00FF803F));
    if (!(before & 0x80000000u) && (dicr & 0x80000000u)) irq_raise(IRQ_DMA);
  }
}

void dma_run(int c) {
  Channel& ch = dch[c];
  uint32_t mode = (ch.chcr >> 9) & 3;
  if (c == 1) {
    // Outside mode 0 the upper half of bcr counts blocks: 0x00060020 means 6 blocks of 32, or 192
    // words.
    uint32_t need = mode == 0 ? block_size(ch.bcr) : block_size(ch.bcr) * (ch.bcr >> 16);
    if (mdec_out_words() < need) {
      mdec_out_pending = 1;  // stays busy until the decoder has produced enough
      return;
    }
    mdec_out_pending = 0;
  }
  if (c == 2 && mode == 2) {
    ++g_dma_list_no;
    // guest is 0 for main RAM, whose addresses are wrapped to 2 MB; an extension-RAM address keeps
    // its upper bits.
    gpu_dma_list(span_of(ch.madr).guest ? ch.madr & 0xFFFFFC : ch.madr & 0x1FFFFC);
    gpu_list_end();
    ch.madr = 0x00FFFFFF;
    ch.chcr &= ~(kStart | kTrigger);
    complete(c);
    return;
  }
  if (c == 6) {
    uint32_t count = block_size(ch.bcr);
    Span s = span_of(ch.madr);
    uint32_t top = s.base == g_ram ? ch.madr & 0x1FFFFC : (ch.madr & 0xFFFFFC) - kExtRamBase;
    ot_cleared(s.guest + top, count);
    // Fills downward, each word linking to the one below and the last holding the end mark. From
    // 0x1000 with count 3, 0x1000 gets 0x0FFC, 0x0FFC gets 0x0FF8 and 0x0FF8 gets 0x00FFFFFF.
    for (uint32_t i = 0; i < count; ++i) {
      uint32_t at = top - 4 * i;
      uint32_t link = i + 1 == count ? 0x00FFFFFF : s.guest + ((top - 4 * (i + 1)) & s.mask);
      put_word(s, at, link);
    }
    ch.chcr &= ~(kStart | kTrigger);
    complete(c);
    return;
  }
  uint32_t words = mode == 0 ? block_size(ch.bcr) : block_size(ch.bcr) * (ch.bcr >> 16);
  int32_t step = (ch.chcr & 2) ? -4 : 4;
  bool to_device = ch.chcr & 1;
  Span s = span_of(ch.madr);
  uint32_t off = (ch.madr - s.guest) & s.mask;
  if (c == 1 && step > 0) {
    // The decoder's words in runs up to the region's end; a main-RAM
    // destination dropped by the isolated cache still takes them.
    uint32_t buf[1024];
    for (uint32_t i = 0; i < words;) {
      // s.mask + 4 is the region's size. From offset 0x1FFFF8 in main RAM the first run is 2
      // words, and the next starts at 0.
      uint32_t run = std::min({words - i, (s.mask + 4 - off) / 4, uint32_t(sizeof buf / 4)});
      mdec_dma_out_block(buf, run);
      if (!(s.base == g_ram && g_isolate_cache)) std::memcpy(s.base + off, buf, 4 * size_t(run));
      i += run;
      off = (off + 4 * run) & s.mask;
    }
  } else if (c == 2 && to_device && step > 0) {
    // Forward runs up to the region's end, handed over in one piece.
    for (uint32_t i = 0; i < words;) {
      uint32_t run = std::min(words - i, (s.mask + 4 - off) / 4);
      gpu_gp0_block(s.base + off, run, s.guest + off);
      i += run;
      off = (off + 4 * run) & s.mask;
    }
  } else {
    // Word by word, for backward steps and the remaining channels; the offset wraps inside the
    // region after each word.
    for (uint32_t i = 0; i < words; ++i) {
      switch (c) {
        case 0: mdec_dma_in(get_word(s, off)); break;
        case 1: put_word(s, off, mdec_dma_out()); break;
        case 2:
          if (to_device) {
            g_dma_word_addr = s.guest + off;
            gpu_gp0(get_word(s, off));
            g_dma_word_addr = 0;
          } else {
            put_word(s, off, gpu_gpuread());
          }
          break;
        case 3: put_word(s, off, cdrom_dma_read_word()); break;
        case 4:
          if (to_device)
            spu_dma_write(get_word(s, off));
          else
            put_word(s, off, spu_dma_read());
          break;
        default: break;  // channel 5 moves nothing
      }
      off = (off + step) & s.mask;
    }
  }
  // Outside mode 0 the registers show the progress: madr points past the last word moved and the
  // block count is 0, with the block size kept. Mode 0 leaves both as written.
  if (mode != 0) {
    ch.madr = s.guest + off;
    ch.bcr &= 0xFFFF;
  }
  // The busy bits go before complete(), so the channel already reads as idle when the interrupt is
  // raised.
  ch.chcr &= ~(kStart | kTrigger);
  complete(c);
}

// The start bit is checked because the game may have rewritten chcr while the transfer waited.
// dma_run counts the words again and goes on waiting if there are still too few.
void dma_mdec_out_ready() {
  if (mdec_out_pending && (dch[1].chcr & kStart)) dma_run(1);
}
