// The high-level BIOS: calls through the A0/B0/C0 vectors, events, the
// exception entry, the per-frame service and the heap.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

struct CPU;

void bios_call(CPU* cpu, uint32_t vector);
bool bios_irq(CPU* cpu);
void bios_vblank(CPU* cpu);
void bios_init();
void bios_on_exec();
void bios_exec_child(CPU* cpu, uint32_t header, uint32_t argc, uint32_t argv);

// Guest memory for the BIOS services, through the usual memory rules.
uint32_t rd32(uint32_t guest);
void read_cstr(std::string& out, uint32_t guest, size_t max);

// One event record, in the BIOS's field order.
struct BiosEvent {
  uint32_t cls, kind, mode, handler, status;
};

enum : uint32_t {
  EVS_CLOSED = 0,
  EVS_DISABLED = 0x1000,
  EVS_ENABLED = 0x2000,
  EVS_READY = 0x4000,
  EVM_CALLBACK = 0x1000,
  EVM_MARK = 0x2000,
};

constexpr int kBiosEvents = 32;
constexpr int kChainLimit = 16;  // nodes walked per guest list, so a looped list cannot hang us

// The BIOS state that lives across calls.
struct BiosState {
  BiosEvent events[kBiosEvents];
  uint32_t int_chain[4];
  uint32_t clear_rcnt_mask;
  bool clear_pad;
  uint32_t custom_exit;
  bool irq_active;
  bool pad_started;
  uint32_t pad_buf[2];
  uint32_t pad_len[2];
  uint32_t card_irq_kind, card_irq_delay, card_pending_hw, card_pending_sw;
  uint32_t rand_state;
};
extern BiosState g_bios;

// Program-start values of everything above, and an empty heap (start-up, tests).
void bios_reset_state();

// The heap the game hands the BIOS with InitHeap. Bookkeeping is host-side:
// guest memory inside the region is never written by the heap.
struct HeapBlock {
  uint32_t addr;  // first byte of the block, header included
  uint32_t size;  // bytes covered, header included
  bool used;
};

void heap_init(uint32_t start, uint32_t size);
uint32_t heap_alloc(uint32_t n);
void heap_free(uint32_t p);
uint32_t heap_block_size(uint32_t p);
int32_t heap_find(uint32_t p);
uint32_t heap_realloc(uint32_t p, uint32_t n);
// The block list in address order (tests, diagnostics).
const HeapBlock* heap_blocks(size_t* count);
void heap_clear();
