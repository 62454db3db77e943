// A car's control stream: the pad state of every frame it asks for controls,
// recorded as one entry per change (the fields that changed and how many
// frames followed unchanged), and played back into a control record for a
// replay or the stored-stream car. Streams come back from the memory card,
// so playback never reads past the stream's data, whatever its counts say.
#include "game/common/cards/recording.h"
#include "game/tamain/race/control_record.h"
#include "runtime/guest.h"

namespace {

// The pending values a stream keeps, in the order an entry carries them.
constexpr struct {
  uint32_t flag, at;
} kFields[] = {{kEntryAnalogue, kStreamAnalogue},
               {kEntryBits, kStreamBits},
               {kEntrySteer, kStreamSteer},
               {kEntryPedals, kStreamPedals}};

constexpr uint32_t kOneByte = 0x80, kTwoBytes = 0x4000, kThreeBytes = 0x200000;

// The bytes of the count / 8 that follow an entry byte: 1 to 4, big end
// first, the first byte's high bits saying how many.
uint32_t count_bytes(uint32_t q, uint8_t out[4]) {
  if (q < kOneByte) {
    out[0] = uint8_t(q);
    return 1;
  }
  if (q < kTwoBytes) {
    out[0] = uint8_t(0x80 + (q >> 8)), out[1] = uint8_t(q);
    return 2;
  }
  if (q < kThreeBytes) {
    out[0] = uint8_t(0xC0 + (q >> 16)), out[1] = uint8_t(q >> 8), out[2] = uint8_t(q);
    return 3;
  }
  out[0] = uint8_t(0xE0 + (q >> 24)), out[1] = uint8_t(q >> 16), out[2] = uint8_t(q >> 8), out[3] = uint8_t(q);
  return 4;
}

// One entry read from data offset `at`: its byte, its fields over the
// pending values, its repeat count and the offset after it. False when a
// byte of it would lie past the stream's data.
struct Entry {
  uint32_t byte, values[4], count, next;
};

bool read_entry(uint32_t stream, uint32_t at, Entry& e) {
  bool inside = true;
  auto next = [&]() -> uint32_t {
    if (at >= kStreamDataBytes) {
      inside = false;
      return 0;
    }
    return lbu(stream + kStreamData + at++);
  };
  e.byte = next();
  for (uint32_t i = 0; i < 4; ++i)
    e.values[i] = e.byte & kFields[i].flag ? next() : lbu(stream + kFields[i].at);
  uint32_t q = 0;
  if (e.byte & kEntryLongCount) {
    const uint32_t v = next();
    q = v;
    if (v >= kOneByte) {
      const uint32_t w = ((v & 0x7F) << 8) + next();
      q = w;
      if (w & kTwoBytes) {
        const uint32_t x = ((w << 8) & 0x3FFF00) + next();
        q = x;
        if (x & kThreeBytes) q = ((x << 8) & 0x1FFFFF00) + next();
      }
    }
  }
  e.count = (q << 3) | (e.byte & kEntryRepeatMask);
  e.next = at;
  return inside;
}

}  // namespace

// sets stream a0 (none when 0) up: a1 non-zero to play it back from its
// first entry, 0 to record it afresh
void tamain_8002d38c(CPU* cpu) {
  charge(cpu, 10);
  const uint32_t s = cpu->a0();
  if (s == 0) return;
  if (cpu->a1() != 0) {
    for (const auto& f : kFields) sb(s + f.at, 0);
    sb(s + kStreamFields, 0);
    sh(s + kStreamEnded, 0);
    sh(s + kStreamOffset, 0);
    sw(s + kStreamLeft, lw(s + kStreamFrames));
  } else {
    for (uint32_t at = 0; at < kStreamBytes; at += 4) {
      sw(s + at, 0);
      loop_edge(cpu, 3, 0x8002d38c);
    }
  }
  sw(s + kStreamRepeat, 0xFFFFFFFF);
}

// plays one frame of stream a0 (none when 0) into control record a1: the
// next entry's values when the last entry's repeats are used up. The last
// recorded frame is not played: frames left at 1 (or 0, a stream with no
// frames) end it, as does an entry that would run past the data.
void tamain_8002d3ec(CPU* cpu) {
  charge(cpu, 14);
  const uint32_t s = cpu->a0(), r = cpu->a1();
  if (s == 0 || lhu(s + kStreamEnded) != 0) return;
  const uint32_t left = lw(s + kStreamLeft);
  sw(s + kStreamLeft, left - 1);
  if (left <= 1) {
    sh(s + kStreamEnded, 1);
    sw(s + kStreamRepeat, 0);
    return;
  }
  int32_t n = int32_t(lw(s + kStreamRepeat));
  if (n <= 0) {
    Entry e;
    if (!read_entry(s, lhu(s + kStreamOffset), e)) {
      sh(s + kStreamEnded, 1);
      sw(s + kStreamRepeat, 0);
      return;
    }
    sb(s + kStreamFields, e.byte);
    for (uint32_t i = 0; i < 4; ++i) sb(s + kFields[i].at, e.values[i]);
    sh(s + kStreamOffset, e.next);
    n = int32_t(e.count);
    charge(cpu, 30);
  } else {
    n -= 1;
  }
  sw(s + kStreamRepeat, uint32_t(n));
  const uint32_t p = lbu(s + kStreamPedals);
  sb(r + kCrThrottle, p & 15);
  sb(r + kCrBrake, p >> 4);
  sb(r + kCrAnalogue, lbu(s + kStreamAnalogue));
  sb(r + kCrSteer, lbu(s + kStreamSteer));
  sh(r + kCrBits, (lhu(r + kCrBits) & 0xFF00) | lbu(s + kStreamBits));
}

// writes stream a0's pending entry; a data length past the last full entry's
// room ends the recording
void tamain_8002d570(CPU* cpu) {
  charge(cpu, 20);
  const uint32_t s = cpu->a0();
  const int32_t n = int32_t(lw(s + kStreamRepeat));
  uint8_t bytes[9];
  uint32_t len = 0;
  bytes[len++] = uint8_t((uint32_t(n) & kEntryRepeatMask) | (lbu(s + kStreamFields) & 0xF8) |
                         (n > 7 ? kEntryLongCount : 0));
  for (const auto& f : kFields)
    if (bytes[0] & f.flag) bytes[len++] = uint8_t(lbu(s + f.at));
  if (bytes[0] & kEntryLongCount) len += count_bytes(uint32_t(n) >> 3, bytes + len);
  const uint32_t at = lhu(s + kStreamOffset);
  // Recording starts from a cleared stream, so this always holds; a stream
  // whose offset came from elsewhere is ended rather than written past.
  if (at + len > kStreamDataBytes) {
    sh(s + kStreamEnded, 1);
    return;
  }
  for (uint32_t i = 0; i < len; ++i) sb(s + kStreamData + at + i, bytes[i]);
  charge(cpu, 4 * len);
  const uint32_t end = at + len;
  sh(s + kStreamOffset, end);
  sh(s + kStreamLength, end);
  if (end > kStreamFullAt) sh(s + kStreamEnded, 1);
}

// records the frame of control record a1 into stream a0 (none when 0): an
// unchanged frame only counts as a repeat; a change writes the pending entry
// and starts the next. A pad that is not connected records zeros.
void tamain_8002d69c(CPU* cpu) {
  charge(cpu, 16);
  GuestFrame<{.size = 32, .ra_at = 24, .s_at = 16, .s_count = 2}> f(cpu);
  const uint32_t s = cpu->s(0) = cpu->a0();
  const uint32_t r = cpu->s(1) = cpu->a1();
  if (s == 0 || lhu(s + kStreamEnded) != 0) {
    f.leave();
    return;
  }
  sw(s + kStreamFrames, lw(s + kStreamFrames) + 1);
  uint32_t v[4] = {0, 0, 0, 0};
  if (lbu(r + kCrConnected) != 0) {
    v[0] = lbu(r + kCrAnalogue);
    v[1] = lbu(r + kCrBits);
    v[2] = lbu(r + kCrSteer);
    v[3] = (lbu(r + kCrBrake) & 15) * 16 + (lbu(r + kCrThrottle) & 15);
  }
  uint32_t fields = kEntryAllFields;
  if (int32_t(lw(s + kStreamRepeat)) >= 0) {
    fields = 0;
    for (uint32_t i = 0; i < 4; ++i)
      if (v[i] != lbu(s + kFields[i].at)) fields |= kFields[i].flag;
    if (fields == 0) {
      sw(s + kStreamRepeat, lw(s + kStreamRepeat) + 1);
      f.leave();
      return;
    }
    CALL_RA(tamain_8002d570, kCallRa, s);
  }
  sb(s + kStreamFields, fields);
  for (uint32_t i = 0; i < 4; ++i) sb(s + kFields[i].at, v[i]);
  sw(s + kStreamRepeat, 0);
  f.leave();
}

// ends the recording of stream a0 (none when 0): the pending entry is
// written unless the stream had already ended or holds no frame
void tamain_8002d7e4(CPU* cpu) {
  charge(cpu, 8);
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  const uint32_t s = cpu->a0();
  if (s != 0) {
    const uint32_t ended = lhu(s + kStreamEnded);
    sh(s + kStreamEnded, 1);
    if (ended == 0 && int32_t(lw(s + kStreamRepeat)) >= 0) CALL_RA(tamain_8002d570, kCallRa, s);
  }
  f.leave();
}
