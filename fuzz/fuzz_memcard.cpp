// Fuzzing the memory card: the input's first 1,920 bytes are directory
// frames 1-15 of a card whose data blocks carry a known pattern; the rest is
// a list of file calls, as the game's card library and the autosave make
// them. After each call, a block that did not belong to the file the call
// names (nor was free, for a call that may make room) must be byte for byte
// as it was, and a call on a file whose chain is damaged must fail and
// change nothing. The chain rules here are written apart from the card's.
#include "fuzz/fuzz_kit.h"
#include "runtime/mem.h"
#include "runtime/guest.h"
#include "runtime/memcard.h"
#include "runtime/card_writer.h"

#include <array>

namespace {

constexpr uint32_t kBuf = 0x80100000;
constexpr int kBlocks = 15;

uint32_t le32(const uint8_t* p) { return p[0] | p[1] << 8 | p[2] << 16 | uint32_t(p[3]) << 24; }
const uint8_t* dir(const uint8_t* im, int b) { return im + b * 128; }

std::string name_of(const uint8_t* im, int b) {
  std::string s;
  for (int i = 0; i < 20 && dir(im, b)[10 + i]; ++i) s += char(dir(im, b)[10 + i]);
  return s;
}

int first_of(const uint8_t* im, const std::string& name) {
  for (int b = 1; b <= kBlocks; ++b)
    if (le32(dir(im, b)) == 0x51 && name_of(im, b) == name) return b;
  return 0;
}

// The blocks a chain visits until it ends or meets damage; ok when it ended
// on a link-free block.
struct Walk {
  std::array<bool, kBlocks + 1> in{};
  bool ok = true;
};

Walk walk(const uint8_t* im, int first) {
  Walk w;
  int b = first;
  for (;;) {
    w.in[size_t(b)] = true;
    uint32_t link = dir(im, b)[8] | dir(im, b)[9] << 8;
    if (link == 0xFFFF) return w;
    int next = int(link) + 1;
    if (link > 14 || w.in[size_t(next)]) {
      w.ok = false;
      return w;
    }
    uint32_t type = le32(dir(im, next));
    if (type != 0x52 && type != 0x53) {
      w.ok = false;
      return w;
    }
    b = next;
  }
}

// The file's blocks when its chain is sound and shares no block with
// another file's chain; ok false otherwise.
Walk sound_chain(const uint8_t* im, int first) {
  Walk w = walk(im, first);
  for (int o = 1; o <= kBlocks && w.ok; ++o) {
    if (o == first || le32(dir(im, o)) != 0x51) continue;
    Walk other = walk(im, o);
    for (int b = 1; b <= kBlocks; ++b)
      if (other.in[size_t(b)] && w.in[size_t(b)]) w.ok = false;
  }
  return w;
}

bool block_same(const uint8_t* a, const uint8_t* b, int n) {
  return std::memcmp(dir(a, n), dir(b, n), 128) == 0 &&
         std::memcmp(a + n * kCardBlock, b + n * kCardBlock, kCardBlock) == 0;
}

// Every block outside `allowed`, the header frame and the frames after the
// directory are unchanged. Then the copy `before` takes the allowed blocks
// over, so that it is the card again without copying the whole image per call.
void check_rest(uint8_t* before, const uint8_t* after, const std::array<bool, kBlocks + 1>& allowed) {
  FUZZ_CHECK(std::memcmp(before, after, 128) == 0);
  FUZZ_CHECK(std::memcmp(before + 16 * 128, after + 16 * 128, kCardBlock - 16 * 128) == 0);
  for (int b = 1; b <= kBlocks; ++b) {
    if (!allowed[size_t(b)]) {
      FUZZ_CHECK(block_same(before, after, b));
      continue;
    }
    std::memcpy(before + b * 128, after + b * 128, 128);
    std::memcpy(before + b * kCardBlock, after + b * kCardBlock, kCardBlock);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::begin();
  static bool ram = (mem_init(), true);
  (void)ram;
  constexpr size_t kDirBytes = kBlocks * 128;
  std::string path = fuzz::scratch() + "/card.mcd";
  static bool formatted = [&] {
    std::remove(path.c_str());
    mc_init(path);  // a fresh, formatted card
    return true;
  }();
  (void)formatted;
  // The formatted card with patterned data blocks, made once.
  static const std::vector<uint8_t> blank = [] {
    std::vector<uint8_t> c(mc_image(), mc_image() + kCardSize);
    for (int b = 1; b <= kBlocks; ++b)
      for (uint32_t i = 0; i < kCardBlock; ++i) c[b * kCardBlock + i] = uint8_t(b * 37 + i * 7);
    return c;
  }();
  // Buffers made once: a fresh large block per call is an mmap and page
  // faults under the sanitizer, which would cost more than the calls.
  static std::vector<uint8_t> card(kCardSize), before(kCardSize), got;
  std::memcpy(card.data(), blank.data(), kCardSize);
  std::memcpy(card.data() + 128, data, size < kDirBytes ? size : kDirBytes);
  fuzz::put_file("card.mcd", card);
  mc_init(path);
  FUZZ_CHECK(std::memcmp(mc_image(), card.data(), kCardSize) == 0);

  std::vector<std::string> names{kTaSaveName, "BAKVUS-OTHER"};
  for (int b = 1; b <= kBlocks; ++b)
    if (le32(dir(card.data(), b)) == 0x51 && names.size() < 6) names.push_back(name_of(card.data(), b));
  static bool filled = [] {
    for (uint32_t i = 0; i < 0x10000; ++i) sb(kBuf + i, uint8_t(0xC3 ^ i));
    return true;
  }();
  (void)filled;
  static const std::vector<uint8_t> host = [] {
    std::vector<uint8_t> h(15 * kCardBlock);
    for (size_t i = 0; i < h.size(); ++i) h[i] = uint8_t(0x3C ^ (i * 3));
    return h;
  }();

  struct Open {
    int32_t fd;
    std::string name;
  };
  std::vector<Open> open;
  auto forget = [&open](int32_t fd) {
    std::erase_if(open, [fd](const Open& h) { return h.fd == fd; });
  };
  std::memcpy(before.data(), card.data(), kCardSize);
  for (size_t at = kDirBytes; at + 2 <= size && at < kDirBytes + 64; at += 2) {
    uint8_t op = data[at], arg = data[at + 1];
    const std::string& name = names[arg % names.size()];
    const Open* o = open.empty() ? nullptr : &open[arg % open.size()];
    int first = first_of(before.data(), name);
    Walk own = first ? sound_chain(before.data(), first) : Walk{};
    std::array<bool, kBlocks + 1> allowed{};
    // Calls 0 and 5-7 name a file; 1-4 go through a handle.
    int call = op % 8;
    bool damaged = (call == 0 || call >= 5) && first && !own.ok;
    switch (call) {
      case 0: {  // open, or create with a block count
        bool create = arg & 0x80;
        int32_t fd = mc_open("bu00:" + name, create ? 0x200 | uint32_t((arg >> 4) & 7) << 16 : 0);
        if (create && !first)
          for (int b = 1; b <= kBlocks; ++b) allowed[size_t(b)] = (le32(dir(before.data(), b)) & 0xF0) == 0xA0;
        if (damaged || (!first && !create)) FUZZ_CHECK(fd < 0);
        if (fd >= 0) {
          forget(fd);  // a closed handle's number is given out again
          open.push_back({fd, name});
        }
        break;
      }
      case 1:    // write through a handle
      case 2: {  // read through a handle
        if (!o) continue;
        int f = first_of(before.data(), o->name);
        Walk w = f ? sound_chain(before.data(), f) : Walk{};
        if (f && w.ok) allowed = w.in;
        int32_t n = call == 1 ? mc_write(o->fd, kBuf, uint32_t(arg) * 97) : mc_read(o->fd, kBuf, uint32_t(arg) * 97);
        if (!f || !w.ok) FUZZ_CHECK(n < 0 || call == 2 || arg == 0);
        break;
      }
      case 3:
        if (o) mc_lseek(o->fd, int32_t(arg) * 211, arg & 1 ? 1 : 0);
        break;
      case 4:
        if (o) {
          const int32_t fd = o->fd;
          mc_close(fd);
          forget(fd);
        }
        break;
      case 5: {  // erase
        if (own.ok) allowed = own.in;
        bool ok = mc_erase("bu00:" + name);
        if (damaged || !first) FUZZ_CHECK(!ok);
        break;
      }
      case 6: {  // the autosave's write, which may move the file to make room
        if (first && own.ok) allowed = own.in;
        if (!damaged)
          for (int b = 1; b <= kBlocks; ++b)
            if ((le32(dir(before.data(), b)) & 0xF0) == 0xA0) allowed[size_t(b)] = true;
        bool ok = mc_host_write(name, host.data(), size_t(arg) * 613);
        if (damaged) FUZZ_CHECK(!ok);
        break;
      }
      case 7: {
        bool ok = mc_host_read(name, got);
        if (damaged || !first) FUZZ_CHECK(!ok);
        if (ok) FUZZ_CHECK(got.size() % kCardBlock == 0 && got.size() <= 15 * kCardBlock);
        break;
      }
    }
    if (damaged) FUZZ_CHECK(std::memcmp(before.data(), mc_image(), kCardSize) == 0);
    check_rest(before.data(), mc_image(), allowed);
  }
  for (const Open& f : open) mc_close(f.fd);
  mc_wait_writer_for_tests();  // the host's last write ends before the next input's file is put
  return 0;
}
