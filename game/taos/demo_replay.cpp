// The demo replay: when the title runs out of time, taos takes the next
// numbered recording out of a save image stored on the disc, checks it,
// unpacks it into the record's recording buffers and launches the race
// executable with it; and the copy of a recording into the second buffer.
// The image is disc data: its links and frame counts are bounded here, so a
// damaged image fails its check instead of running over the buffers.
#include "game/common/cards/card_code.h"
#include "game/taos/taos_data.h"
#include "runtime/guest.h"

namespace {

constexpr uint32_t kDemoName = 0x8004b434;
constexpr uint32_t kEntryFormat = 0x8004b440;
constexpr uint32_t kImageBytes = 0x20000;  // the extracted save follows the image
constexpr uint32_t kLaunchRace = 2;

// The demo save image (a memory-card save image kept as a disc file).
constexpr uint32_t kImageCount = 512;    // byte: entries
constexpr uint32_t kImageEntries = 520;  // 52-byte entries
constexpr uint32_t kImageEntryBytes = 52;
constexpr uint32_t kEntryName = 0;        // zero-terminated
constexpr uint32_t kEntryFrames = 34;     // 16 bits
constexpr uint32_t kEntryCheck = 48;      // word
constexpr uint32_t kImageFrameCount = 1024;
constexpr uint32_t kImageFrames = 6016;  // 128-byte frames
constexpr uint32_t kFrameBytes = 128;

// The extraction's reports (printf formats of taos's data).
constexpr uint32_t kNoEntryFormat = 0x8004b454;
constexpr uint32_t kFoundFormat = 0x8004b46c;
constexpr uint32_t kCopyFormat = 0x8004b47c;
constexpr uint32_t kLinkFormat = 0x8004b488;
constexpr uint32_t kCheckFormat = 0x8004b48c;
constexpr uint32_t kGoodFormat = 0x8004b4a0;
constexpr uint32_t kBadFormat = 0x8004b490;

constexpr uint32_t kRecording2 = kTaosHandover + kHandoverRecording2;

void copy_frame(CPU* cpu, uint32_t to, uint32_t from) {
  if (((to | from) & 3) == 0) {
    for (uint32_t i = 0; i < kFrameBytes; i += 4) sw(to + i, lw(from + i));
  } else {
    for (uint32_t i = 0; i < kFrameBytes; ++i) sb(to + i, lbu(from + i));
  }
  charge(cpu, 8 * 10);
}

}  // namespace

// plays the next numbered demo recording of the disc's save image; comes
// back only when the image lacks it (the counter then starts again at 0)
void taos_800104c0(CPU* cpu) {
  charge(cpu, 8);
  GuestFrame<{.size = 64, .ra_at = 56, .s_at = 48, .s_count = 2}> f(cpu);
  uint32_t name = f.sp() + 16;  // 40 bytes
  cpu->s(0) = CALL_RA(taos_80029de0, kCallRa, kDemoName, kTaosLoadBuffer, 0u, 0u);
  charge(cpu, 4);
  sb(kTaosDemoCount, lbu(kTaosDemoCount) + 1);
  // No image on the disc is the same as an image without the demo.
  uint32_t found = 0;
  if (cpu->s(0) != 0) {
    CALL_RA(taos_80040ea8, kCallRa, name, kEntryFormat, lbu(kTaosDemoCount));
    found = CALL_RA(taos_80011918, kCallRa, cpu->s(0), name, cpu->s(0) + kImageBytes);
  }
  if (found != 0) {
    sb(kTaosRaceMode, kRaceModeDemo);
    CALL_RA(taos_80010450, kCallRa, kLaunchRace);
  } else {
    sb(kTaosDemoCount, 0);
  }
  f.leave();
}

// copies the recording a0 into the record's second recording buffer
void taos_80010e38(CPU* cpu) {
  charge(cpu, 6);
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  uint32_t rec = cpu->a0();
  CALL_RA(taos_80010de4, kCallRa, kRecording2, rec, card::packed_length(rec));
  f.leave();
}

// takes the save named a1 out of the image a0 into a2: its frames gathered
// along the link table and checked against the entry's check value, then
// its recordings unpacked; v0 = 1 when extracted and verified, else 0
void taos_80011918(CPU* cpu) {
  charge(cpu, 12);
  GuestFrame<{.size = 48, .ra_at = 40, .s_at = 16, .s_count = 6}> f(cpu);
  uint32_t image = cpu->a0(), name = cpu->a1(), dst = cpu->a2();
  cpu->s(0) = image;
  cpu->s(1) = name;
  cpu->s(2) = dst;
  uint32_t count = lbu(image + kImageCount);
  uint32_t entry_index = count;
  for (uint32_t i = 0; i < count; ++i) {
    uint32_t entry = cpu->s(0) + kImageEntries + kImageEntryBytes * i;
    if (CALL_RA(taos_80040fb8, kCallRa, cpu->s(1), entry + kEntryName) == 0) {
      entry_index = i;
      break;
    }
    loop_edge(cpu, 8, 0x80011918);
  }
  if (entry_index == count) {
    CALL_RA(taos_8004b328, kCallRa, kNoEntryFormat, cpu->s(1));
    ret(cpu, 0);
    f.leave();
    return;
  }
  cpu->s(3) = entry_index;
  uint32_t entry = cpu->s(0) + kImageEntries + kImageEntryBytes * entry_index;
  CALL_RA(taos_8004b328, kCallRa, kFoundFormat, entry_index, cpu->s(1));
  CALL_RA(taos_8004b328, kCallRa, kCopyFormat);

  // The chain holds the entry's frames and no more (at most the table's
  // 1,024); a longer chain, such as a cycle, or a link outside the table
  // spoils the save.
  uint32_t frames = lhu(entry + kEntryFrames);
  if (frames > kImageFrameCount) frames = kImageFrameCount;
  bool spoilt = false;
  for (uint32_t k = 0;; ++k) {
    uint32_t link = CALL_RA(taos_80013a40, kCallRa, cpu->s(0), cpu->s(3), k);
    CALL_RA(taos_8004b328, kCallRa, kLinkFormat, link);
    if (int32_t(link) < 0) break;
    if (link >= kImageFrameCount || k >= frames) {
      spoilt = true;
      break;
    }
    copy_frame(cpu, cpu->s(2) + kFrameBytes * k, cpu->s(0) + kImageFrames + kFrameBytes * link);
    loop_edge(cpu, 10, 0x80011918);
  }
  CALL_RA(taos_8004b328, kCallRa, kCheckFormat);
  uint32_t bytes = frames * kFrameBytes;
  uint32_t check = CALL_RA(taos_8003ae00, kCallRa, cpu->s(2), bytes);
  entry = cpu->s(0) + kImageEntries + kImageEntryBytes * cpu->s(3);
  if (!spoilt && check == lw(entry + kEntryCheck)) {
    CALL_RA(taos_8004b328, kCallRa, kGoodFormat, check);
    CALL_RA(taos_80010e78, kCallRa, cpu->s(2), bytes);
    ret(cpu, 1);
  } else {
    CALL_RA(taos_8004b328, kCallRa, kBadFormat);
    ret(cpu, 0);
  }
  f.leave();
}

