/*
 * Places packed executables in main RAM, unpacks them and hands control to their entry.
 * load_boot_exe takes the first one from the disc and returns its values to the caller;
 * exec_trampoline takes a later one from a guest buffer, fills g_exec and longjmps to g_exec_jmp.
 * Both copy the text into g_ram, run kvlz_unpack on the start address and call dispatch_select
 * before looking up an address. g_exec_jmp must be set and g_exec_armed true before a switch.
 */
#include "runtime/pgxp.h"
#include "runtime/exec.h"
#include "runtime/bios.h"
#include "runtime/cpu.h"
#include "runtime/disc.h"
#include "runtime/guest.h"
#include "runtime/iso9660.h"
#include "runtime/log.h"
#include "runtime/mem.h"
#include "runtime/services.h"

#include <cstring>
#include <vector>

ExecEntry g_exec;
jmp_buf g_exec_jmp;
bool g_exec_armed = false;

namespace {

constexpr uint32_t kHeaderBytes = 2048;
constexpr uint32_t kRamMask = kRamSize - 1;
constexpr uint32_t kDefaultSp = 0x801FFF00;
const char* const kNotFound = "KVUS_708.13 not found";
const char* const kNotPacked = "KVUS_708.13 is not the packed executable this build expects";
const char* const kNotBuilt = "executable differs from the recompiled build (wrong region or revision?)";

// The last byte is cast so that its shift into bit 31 is unsigned. "KVLZ" reads as 0x5A4C564B.
uint32_t le32(const uint8_t* p) { return p[0] | p[1] << 8 | p[2] << 16 | uint32_t(p[3]) << 24; }

// Reads the packed stream downwards from `in` and writes the output
// downwards from `out`, in main RAM. False when a step would leave it.
bool unpack(uint32_t in, uint32_t out) {
  auto take = [&](uint32_t& v) {
    if (in >= kRamSize) return false;
    v = g_ram[in--];
    return true;
  };
  // The second test matters at in = 0 alone, where in - 1 wraps to 0xFFFFFFFF and ends the loop.
  while (in < out && in - 1 < out) {
    uint32_t flags;
    if (!take(flags)) return false;
    // One flag byte covers eight items, lowest bit first: 0x02 means a literal, a match, then six
    // literals.
    for (int item = 0; item < 8; ++item, flags >>= 1) {
      if (!(flags & 1)) {
        uint32_t v;
        if (!take(v) || out >= kRamSize) return false;
        g_ram[out--] = uint8_t(v);
      } else {
        // A match is a length byte, then one or two offset bytes. Length 0 copies 3 bytes. Offset
        // byte 0x05 stands for itself; 0x85 followed by 0x10 gives 0x510. Offset 0 is the byte
        // written last, at out + 1.
        uint32_t len, b, offset;
        if (!take(len) || !take(b)) return false;
        offset = b;
        if (b & 0x80) {
          uint32_t b2;
          if (!take(b2)) return false;
          offset = (b & 0x7F) << 8 | b2;
        }
        // Byte by byte from above: an overlapping match repeats what it just wrote.
        for (uint32_t k = 0; k < len + 3; ++k) {
          uint32_t from = out + offset + 1;
          if (out >= kRamSize || from >= kRamSize) return false;
          g_ram[out--] = g_ram[from];
        }
      }
      if (!(in < out)) break;
    }
  }
  // A stream that ran off the bottom of RAM was not a stream.
  return in < kRamSize || out >= kRamSize;
}

}  // namespace

// The low halves of the first two instructions form the block's address: 0x3C048001 and 0x34842000
// give 0x80012000. The header is read before unpacking, which may write over it. A failed unpack
// can leave RAM partly overwritten.
uint32_t kvlz_unpack(uint32_t entry, uint32_t* unpacked_size) {
  uint32_t w0 = lw(entry), w1 = lw(entry + 4);
  if (w0 >> 16 != 0x3C04 || w1 >> 16 != 0x3484) return 0;
  uint32_t block = w0 << 16 | (w1 & 0xFFFF);
  if (lw(block) != le32(reinterpret_cast<const uint8_t*>("KVLZ"))) return 0;
  uint32_t out = lw(block + 4) & kRamMask;
  uint32_t size = lw(block + 8);
  uint32_t in = lw(block + 12) & kRamMask;
  uint32_t start = lw(block + 24);
  if (!unpack(in, out)) {
    rt_log(0, "kvlz: block at %08x reaches outside main RAM", block);
    return 0;
  }
  if (unpacked_size) *unpacked_size = size;
  return start;
}

// The four outputs are set on success alone, but main RAM is already changed when the packed block
// or the entry is refused.
const char* load_boot_exe(uint32_t& entry, uint32_t& gp, uint32_t& unpacked_size,
                          const char*& module_name) {
  uint32_t first = 0, file_size = 0;
  // The boot file must fit in main RAM: look at its size before reading it.
  if (!iso_find("KVUS_708.13", &first, &file_size)) return kNotFound;
  if (file_size > kHeaderBytes + kRamSize) return kNotPacked;
  std::vector<uint8_t> file;
  if (!iso_read_file("KVUS_708.13", file) || file.size() < kHeaderBytes ||
      std::memcmp(file.data(), "KV-X EXE", 8))
    return kNotFound;
  const uint8_t* h = file.data();
  uint32_t pc = le32(h + 16), header_gp = le32(h + 20), text = le32(h + 24), text_size = le32(h + 28);
  uint32_t n = uint32_t(file.size()) - kHeaderBytes;
  if (text_size < n) n = text_size;
  uint32_t dst = text & kRamMask;
  // dst is below kRamSize, so this subtraction cannot wrap.
  if (n > kRamSize - dst) return kNotPacked;
  std::memcpy(g_ram + dst, h + kHeaderBytes, n);
  uint32_t size = 0;
  uint32_t start = kvlz_unpack(pc, &size);
  if (!start) return kNotPacked;
  dispatch_select();
  const char* name = nullptr;
  if (!dispatch_lookup(start, &name)) return kNotBuilt;
  entry = start;
  gp = header_gp;
  unpacked_size = size;
  module_name = name;
  return nullptr;
}

const char* disc_boot_problem(const std::string& path) {
  Disc probe;
  if (!probe.open(path)) return kNotFound;
  // The check unpacks into main RAM as the start-up does: keep what was there.
  std::vector<uint8_t> ram(g_ram, g_ram + kRamSize);
  // load_boot_exe reads through g_iso_disc, which must point away from the local probe again
  // before this function returns.
  Disc* was = g_iso_disc;
  g_iso_disc = &probe;
  uint32_t entry = 0, gp = 0, size = 0;
  const char* name = nullptr;
  const char* why = load_boot_exe(entry, gp, size, name);
  g_iso_disc = was;
  std::memcpy(g_ram, ram.data(), kRamSize);
  dispatch_select();
  return why;
}

bool is_exec_trampoline(uint32_t address) {
  // Bits 29 to 31 are ignored, so 0x80010000 and 0xA0010000 name the same code; bits 21 to 28 must
  // be clear.
  if (address & 0x1FE00000) return false;
  static constexpr uint32_t kPrologue[4] = {0x27BDFF58, 0xAFB00098, 0x00808021, 0xAFB1009C};
  for (int i = 0; i < 4; ++i) {
    uint32_t w;
    std::memcpy(&w, g_ram + ((address + 4 * i) & 0x1FFFFC), 4);
    if (w != kPrologue[i]) return false;
  }
  return true;
}

void exec_require_image(uint32_t image, uint32_t text_bytes) {
  if (lw(image) != le32(reinterpret_cast<const uint8_t*>("KV-X")))
    rt_fatal("exec: buffer %08x holds no KV-X EXE", image);
  uint32_t text = lw(image + 24);
  uint32_t src = (image + kHeaderBytes) & kRamMask, dst = text & kRamMask;
  // Subtracting from kRamSize keeps a huge text_bytes from wrapping a sum round to a small,
  // accepted value.
  if (text_bytes > kRamSize - src || text_bytes > kRamSize - dst)
    rt_fatal("exec: image at %08x (%x bytes to %08x) reaches outside main RAM", image, text_bytes,
             text);
}

void exec_enter() {
  exec_enter_registers(&g_cpu);
  rt_log(0, "starting %08x", g_exec.entry);
  rt_call(&g_cpu, g_exec.entry);
}

void exec_trampoline(CPU* cpu) {
  uint32_t image = cpu->a0(), stack = cpu->a1();
  exec_require_image(image, lw(image + 28));
  // Every header field is read before the copy and the clearing below, since either may overwrite
  // the header.
  uint32_t pc = lw(image + 16), gp = lw(image + 20), text = lw(image + 24),
           text_size = lw(image + 28), bss = lw(image + 40), bss_size = lw(image + 44);
  uint32_t src = (image + kHeaderBytes) & kRamMask, dst = text & kRamMask;
  // Source and destination may overlap, hence memmove.
  std::memmove(g_ram + dst, g_ram + src, text_size);
  // Through the memory map, so an isolated cache drops the stores; never
  // more words than main RAM holds.
  uint32_t words = uint32_t((uint64_t(bss_size) + 3) / 4);
  if (words > kRamSize / 4) words = kRamSize / 4;
  for (uint32_t i = 0; i < words; ++i) sw(bss + 4 * i, 0);

  uint32_t size = 0;
  uint32_t entry = kvlz_unpack(pc, &size);
  // Without a packed block the header's own start address is entered.
  if (!entry) entry = pc;
  g_exec = {entry, gp, stack ? stack : kDefaultSp, 1, 0};
  dispatch_select();

  const char* resident = nullptr;
  if (!dispatch_lookup(0x80010000, &resident)) resident = "?";
  pgxp_set_ws_active(false);
  g_rt_services.exec_switched(resident);
  rt_log(0, "exec: %08x+%x stub %08x -> %s entry %08x (%x bytes) gp=%08x sp=%08x", text,
         text_size, pc, resident, entry, size, gp, g_exec.sp);
  if (!g_exec_armed) rt_fatal("exec outside the top-level loop");
  // Drops every native frame down to the setjmp, so no object here may need its destructor run.
  longjmp(g_exec_jmp, 1);
}

void exec_enter_registers(CPU* cpu) {
  std::memset(cpu->r, 0, sizeof cpu->r);
  cpu->in_irq = 0;
  sched_leave_run();
  cpu->gp() = g_exec.gp;
  cpu->sp() = cpu->fp() = g_exec.sp;
  cpu->a0() = g_exec.a0;
  cpu->a1() = g_exec.a1;
  bios_on_exec();
}
