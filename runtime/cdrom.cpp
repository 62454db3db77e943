// The CD-ROM controller's command side: index register, parameter and
// response FIFOs, interrupt enable and flags, the commands with their timed
// responses (delivered one at a time through slot 2) and the volume matrix.
#include "runtime/cdrom.h"
#include "runtime/cdrom_local.h"
#include "runtime/disc.h"
#include "runtime/log.h"
#include "runtime/sched.h"

#include <cstring>
#include <utility>

CdState g_cd;

namespace {

// Cycles before a command's first answer, and before the second one of the slower commands.
constexpr uint64_t kAckDelay = 25000;
constexpr uint64_t kSecondDelay = 120000;

// 0x25 gives 2 x 10 + 5 = 25. Digits above nine are not rejected: 0x1F also gives 25.
uint8_t unbcd(uint8_t b) { return uint8_t((b >> 4) * 10 + (b & 0x0F)); }

// Minutes, seconds and frames of a sector count, in BCD.
void put_msf(std::vector<uint8_t>& out, uint32_t n) {
  // A minute is 60 x 75 = 4,500 sectors: 4,651 becomes 01, 02, 01.
  out.push_back(cdrom_bcd(n / 4500));
  out.push_back(cdrom_bcd((n / 75) % 60));
  out.push_back(cdrom_bcd(n % 75));
}

void stop_streaming() {
  g_cd.playing = g_cd.reading = false;
  sched_cancel(EV_CDROM_SECTOR);
}

// The 8 header and subheader bytes of the sector before cur_lba, as the
// drive last saw them after a seek.
void header_before_cur() {
  // Sector 0 has none before it; then, or when the read fails, the earlier header stays.
  if (g_cd.cur_lba == 0) return;
  uint8_t buf[kCdRaw];
  if (g_disc.read_sector(g_cd.cur_lba - 1, buf)) std::memcpy(g_cd.last_header, buf + 12, 8);
}

// A Setloc target is used once. With none pending the drive carries on from cur_lba.
void take_setloc() {
  if (!g_cd.setloc_pending) return;
  g_cd.cur_lba = g_cd.setloc_lba;
  g_cd.setloc_pending = false;
}

// The status byte is taken when the answer is queued, not when it is delivered, so whether a
// command changes g_cd before or after this call decides what the game reads.
void ack3() { cdrom_queue(3, {cdrom_stat()}, kAckDelay); }

void command(uint8_t cmd, const uint8_t* p, size_t n) {
  bool twice = g_cd.mode & kModeDoubleSpeed;
  switch (cmd) {
    case 0x01:  // Getstat
    case 0x04:  // Forward
    case 0x05:  // Backward
      ack3();
      break;
    case 0x02:  // Setloc
      if (n >= 3) {
        // Disc time runs 150 sectors ahead of the sector number: 00:02:16 is 166, so sector 16.
        // Times below 150 become 0 instead of wrapping round.
        uint32_t sum = unbcd(p[0]) * 4500u + unbcd(p[1]) * 75u + unbcd(p[2]);
        g_cd.setloc_lba = sum < 150 ? 0 : sum - 150;
        g_cd.setloc_pending = true;
      }
      ack3();
      break;
    case 0x03: {  // Play
      cdrom_audio_clear();
      int track = n >= 1 ? unbcd(p[0]) : 0;
      if (track != 0)
        g_cd.cur_lba = g_disc.track_start(track);
      else
        take_setloc();
      // A track number wins over a waiting Setloc, which is dropped here so that a later read does
      // not jump to it.
      g_cd.setloc_pending = false;
      g_cd.playing = true;
      g_cd.reading = false;
      // Position reports come every tenth sector, counted from this Play.
      g_cd.report_count = 0;
      sched_in(EV_CDROM_SECTOR, twice ? kCdSectorCycles2x : kCdSectorCycles);
      ack3();
      break;
    }
    case 0x06:  // ReadN
    case 0x1B:  // ReadS
      take_setloc();
      g_cd.reading = true;
      g_cd.playing = false;
      // Until the next data sector is delivered, a data request finds nothing and leaves the FIFO
      // empty.
      g_cd.sector_ready = false;
      // Needs cur_lba already moved to the target by take_setloc.
      header_before_cur();
      cdrom_xa_reset();
      // The first sector comes after a seek: twice the sector time.
      sched_in(EV_CDROM_SECTOR, twice ? 2 * kCdSectorCycles2x : 2 * kCdSectorCycles);
      ack3();
      break;
    case 0x07:  // MotorOn
    case 0x12:  // SetSession
      ack3();
      cdrom_queue(2, {cdrom_stat()}, kSecondDelay);
      break;
    case 0x08:  // Stop
      stop_streaming();
      ack3();
      // Written out as zero because cdrom_stat always sets the motor bit.
      cdrom_queue(2, {0x00}, kSecondDelay);
      break;
    case 0x09:  // Pause: the first answer still shows what was running
      ack3();
      stop_streaming();
      cdrom_queue(2, {cdrom_stat()}, twice ? 70000 : 140000);
      break;
    case 0x0A:  // Init
      g_cd.mode = 0;
      stop_streaming();
      ack3();
      cdrom_queue(2, {cdrom_stat()}, kSecondDelay);
      break;
    case 0x0B:  // Mute
      g_cd.muted = true;
      ack3();
      break;
    case 0x0C:  // Demute
      g_cd.muted = false;
      ack3();
      break;
    case 0x0D:  // Setfilter
      if (n >= 2) {
        g_cd.filter_file = p[0];
        g_cd.filter_chan = p[1];
      }
      ack3();
      break;
    case 0x0E:  // Setmode
      if (n >= 1) g_cd.mode = p[0];
      ack3();
      break;
    case 0x0F:  // Getparam
      cdrom_queue(3, {cdrom_stat(), g_cd.mode, 0x00, g_cd.filter_file, g_cd.filter_chan}, kAckDelay);
      break;
    case 0x10:  // GetlocL
      cdrom_queue(3, std::vector<uint8_t>(g_cd.last_header, g_cd.last_header + 8), kAckDelay);
      break;
    case 0x11: {  // GetlocP
      int t = cdrom_track_at(g_cd.cur_lba);
      uint32_t start = g_disc.track_start(t);
      uint32_t rel = g_cd.cur_lba >= start ? g_cd.cur_lba - start : 0;
      std::vector<uint8_t> r = {cdrom_bcd(uint32_t(t)), 0x01};
      put_msf(r, rel);
      // With cur_lba 1000 in a track starting at 850, the relative time is 150 sectors (00 02 00)
      // and the absolute one 1,150 (00 15 25).
      put_msf(r, g_cd.cur_lba + 150);
      cdrom_queue(3, std::move(r), kAckDelay);
      break;
    }
    case 0x13:  // GetTN
      cdrom_queue(3, {cdrom_stat(), 0x01, cdrom_bcd(uint32_t(g_disc.track_list().size()))}, kAckDelay);
      break;
    case 0x14: {  // GetTD
      int track = n >= 1 ? unbcd(p[0]) : 0;
      // Track 0 asks for the end of the disc. Only minutes and seconds are answered; the odd
      // frames are dropped.
      uint32_t lba = (track == 0 ? g_disc.sector_count() : g_disc.track_start(track)) + 150;
      cdrom_queue(3, {cdrom_stat(), cdrom_bcd(lba / 4500), cdrom_bcd((lba / 75) % 60)}, kAckDelay);
      break;
    }
    case 0x15:  // SeekL
    case 0x16:  // SeekP
      take_setloc();
      header_before_cur();
      stop_streaming();
      ack3();
      cdrom_queue(2, {cdrom_stat()}, kSecondDelay);
      break;
    case 0x19:  // Test
      if (n >= 1 && p[0] == 0x20)
        cdrom_queue(3, {0x94, 0x09, 0x19, 0xC0}, kAckDelay);
      else
        ack3();
      break;
    case 0x1A:  // GetID
      ack3();
      cdrom_queue(2, {0x02, 0x00, 0x20, 0x00, 'R', 'A', 'V', 'U'}, kSecondDelay);
      break;
    case 0x1C:  // Reset
      g_cd.mode = 0;
      // A sector event still scheduled finds both flags clear and does nothing, nor does it
      // schedule another.
      g_cd.playing = g_cd.reading = false;
      cdrom_queue(3, {0x02}, kAckDelay);
      break;
    case 0x1E:  // ReadTOC
      ack3();
      cdrom_queue(2, {cdrom_stat()}, 480000);
      break;
    default:
      rt_log(0, "unhandled cd command %02x", cmd);
      cdrom_queue(5, {0x03, 0x40}, kAckDelay);
      break;
  }
}

void write_command(uint8_t cmd) {
  uint8_t p[kCdParamFifo];
  size_t n = g_cd.param_count;
  // Parameters are copied out and the FIFO emptied before the command runs, so each command sees
  // only those written since the last one. The count never passes kCdParamFifo, as cdrom_write
  // drops the excess.
  std::memcpy(p, g_cd.params, n);
  g_cd.param_count = 0;
  // Stays set until cdrom_event delivers a response.
  g_cd.busy = true;
  command(cmd, p, n);
}

void acknowledge(uint8_t v) {
  // Bits written as 1 are cleared: with flag 3, writing 1 leaves 2, which still holds back the
  // next response.
  g_cd.iflag &= uint8_t(~v & 0x1F);
  if (v & 0x40) g_cd.param_count = 0;
  if (g_cd.iflag != 0) return;
  // Unread response bytes are lost once the last flag bit goes, so the game has to read them
  // before acknowledging.
  g_cd.resp.clear();
  g_cd.resp_pos = 0;
  // A response that had to wait gets a shortened delay, counted from the acknowledgement: 120,000
  // becomes 31,000 cycles.
  if (!g_cd.pending.empty()) sched_in(EV_CDROM_RESPONSE, g_cd.pending.front().delay / 4 + 1000);
}

void request(uint8_t v) {
  if (v & 0x80) {
    // Reloads only a drained FIFO, so asking again halfway through a sector does not rewind it.
    // Clearing the bit empties the FIFO, and the next request starts from the sector's beginning.
    if (g_cd.fifo_pos >= g_cd.fifo_size) cdrom_load_fifo();
  } else {
    g_cd.fifo_size = g_cd.fifo_pos = 0;
  }
}

}  // namespace

uint8_t cdrom_stat() {
  return uint8_t(0x02 | (g_cd.reading ? 0x20 : 0) | (g_cd.playing ? 0x80 : 0));
}

// Two digits only: 42 gives 0x42, and 100 gives 0x00.
uint8_t cdrom_bcd(uint32_t v) { return uint8_t(((v / 10) % 10) << 4 | (v % 10)); }

int cdrom_track_at(uint32_t lba) {
  int t = 1;
  int count = int(g_disc.track_list().size());
  // Keeps the last match without stopping early, which relies on track starts that rise with the
  // number.
  for (int i = 1; i <= count; ++i)
    if (g_disc.track_start(i) <= lba) t = i;
  return t;
}

void cdrom_queue(uint8_t code, std::vector<uint8_t> bytes, uint64_t delay, std::vector<uint8_t> data) {
  bool first = g_cd.pending.empty();
  g_cd.pending.push_back(CdResponse{code, std::move(bytes), delay, std::move(data)});
  // Only one delivery is scheduled at a time. If others wait or a flag is still up, acknowledge
  // schedules this one when its turn comes.
  if (first && g_cd.iflag == 0) sched_in(EV_CDROM_RESPONSE, delay);
}

void cdrom_init() { g_cd = CdState(); }

uint32_t cdrom_read(uint32_t offset) {
  CdState& c = g_cd;
  switch (offset) {
    case 0:
      // From the low end: index, parameter FIFO empty, room for parameters, response bytes left,
      // data bytes left, busy.
      return uint32_t(c.index_reg | (c.param_count == 0 ? 0x08 : 0) |
                      (c.param_count < kCdParamFifo ? 0x10 : 0) |
                      (c.resp_pos < c.resp.size() ? 0x20 : 0) |
                      (c.fifo_pos < c.fifo_size ? 0x40 : 0) | (c.busy ? 0x80 : 0));
    case 1:
      return c.resp_pos < c.resp.size() ? c.resp[c.resp_pos++] : 0;
    case 2:
      return c.fifo_pos < c.fifo_size ? c.fifo[c.fifo_pos++] : 0;
    case 3:
      // The top three bits read as ones, so flag 3 reads as 0xE3.
      return uint32_t((c.index_reg & 1) ? c.iflag : c.ienable) | 0xE0;
    default:
      return 0;
  }
}

void cdrom_write(uint32_t offset, uint32_t value) {
  CdState& c = g_cd;
  if (offset > 3) return;
  uint8_t v = uint8_t(value);
  // One number for register and index: register 3 with index 1 is 13. The index is masked to 0-3
  // when stored, so no two pairs meet.
  switch (offset * 4 + c.index_reg) {
    case 0: case 1: case 2: case 3:
      c.index_reg = v & 3;
      break;
    case 4: write_command(v); break;
    case 7: c.atv_pending[2] = v; break;
    case 8:
      if (c.param_count < kCdParamFifo) c.params[c.param_count++] = v;
      break;
    case 9: c.ienable = v & 0x1F; break;
    case 10: c.atv_pending[0] = v; break;
    case 11: c.atv_pending[1] = v; break;
    case 12: request(v); break;
    case 13: acknowledge(v); break;
    case 14: c.atv_pending[3] = v; break;
    case 15:
      // The four volumes take effect together, so the mix never uses a half-written set.
      if (v & 0x20) std::memcpy(c.atv, c.atv_pending, sizeof c.atv);
      break;
    default: break;  // register 1 with index 1 or 2, or past the registers
  }
}

void cdrom_event() {
  CdState& c = g_cd;
  // An unacknowledged flag blocks delivery, so a response is not overwritten while the game may
  // still be reading it.
  if (c.pending.empty() || c.iflag != 0) return;
  CdResponse r = std::move(c.pending.front());
  c.pending.pop_front();
  c.resp = std::move(r.bytes);
  c.resp_pos = 0;
  c.iflag = r.code;
  // The sector changes hands only here, at delivery; position reports share code 1 but carry no
  // data and leave it alone.
  if (r.code == 1 && r.data.size() == kCdRaw) {
    std::memcpy(c.sector, r.data.data(), kCdRaw);
    c.sector_ready = true;
  }
  c.busy = false;
  // The flag is set even when the interrupt is masked, so a game that polls sees it and must still
  // acknowledge it. The code is compared as bits: 3 passes if either of the two lowest enable bits
  // is set.
  if (c.ienable & c.iflag) irq_raise(IRQ_CDROM);
}
