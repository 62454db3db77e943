// Data sectors: reading at single and double speed, the INT1 responses, the
// data FIFO through the request register, register 2 and DMA channel 3, and
// the limit on sectors the game has not acknowledged.
#include "tests/kit/cdrom_test_kit.h"

#include "runtime/cdrom.h"

#include <gtest/gtest.h>

using namespace cdtest;
using Resp = std::vector<uint8_t>;

namespace {

constexpr uint64_t kSector = 451584, kSector2x = 225792;

uint32_t lba_of(const std::vector<uint8_t>& user) {
  return uint32_t(user[0] | user[1] << 8 | user[2] << 16 | uint32_t(user[3]) << 24);
}

class CdStream : public CdromTest {
 protected:
  // ReadN from `lba`, its INT3 acknowledged.
  void start_read(uint32_t lba, uint8_t mode = 0) {
    command(0x0E, {mode});
    setloc(lba);
    send(0x06);
    read_sent = sent_at;
    Delivered d = next();
    ASSERT_EQ(d.code, 3);
    ASSERT_EQ(d.bytes, Resp{0x22});
    ack();
  }
  uint64_t read_sent = 0;
};

TEST_F(CdStream, ReadDeliversSectorsAtSingleAndDoubleSpeed) {
  struct Case {
    uint8_t mode;
    uint64_t first, period;
  };
  for (Case c : {Case{0x00, 2 * kSector, kSector}, Case{0x80, 2 * kSector2x, kSector2x}}) {
    SCOPED_TRACE(int(c.mode));
    cdrom_init();
    start_read(16, c.mode);
    uint64_t last = 0;
    for (uint32_t i = 0; i < 4; ++i) {
      Delivered d = next();
      EXPECT_EQ(d.code, 1);
      EXPECT_EQ(d.bytes, Resp{0x22});
      EXPECT_TRUE(d.irq);
      EXPECT_EQ(d.at - read_sent, c.first + i * c.period);
      if (i) {
        EXPECT_EQ(d.at - last, c.period);
      }
      last = d.at;
      std::vector<uint8_t> got = dma_sector();
      EXPECT_EQ(got, data_user(16 + i));
      ack();
    }
    // GetlocL tells the header of the last sector read.
    Resp l = command(0x10).bytes;
    EXPECT_EQ(Resp(l.begin(), l.begin() + 3), msf(19 + 150));
    command(0x09);
    next();
    ack();
  }
}

TEST_F(CdStream, WholeSectorModeGives2340Bytes) {
  start_read(30, 0x20);
  next();
  std::vector<uint8_t> got = dma_sector(585);
  Bytes raw = data_sector(30);
  EXPECT_EQ(got, std::vector<uint8_t>(raw.begin() + 12, raw.begin() + 12 + 2340));
  EXPECT_FALSE(status() & 0x40) << "FIFO exhausted";
}

TEST_F(CdStream, DataFifoThroughRegisterTwo) {
  start_read(40);
  next();
  EXPECT_FALSE(status() & 0x40) << "nothing requested yet";
  reg_write(3, 0, 0x80);
  EXPECT_TRUE(status() & 0x40);
  Bytes want = data_user(40);
  for (size_t i = 0; i < 2048; ++i) ASSERT_EQ(lbu(0x1F801802), want[i]) << i;
  EXPECT_FALSE(status() & 0x40);
  EXPECT_EQ(lbu(0x1F801802), 0u);
  // Requesting again loads the same sector; bit 7 clear empties the FIFO.
  reg_write(3, 0, 0x80);
  EXPECT_EQ(lbu(0x1F801802), want[0]);
  reg_write(3, 0, 0x00);
  EXPECT_FALSE(status() & 0x40);
  EXPECT_EQ(lbu(0x1F801802), 0u);
}

TEST_F(CdStream, DmaFromAnExhaustedFifoReloadsTheReadySector) {
  start_read(50);
  next();
  EXPECT_EQ(dma_sector(), data_user(50));
  // A further transfer without a request reloads the same sector.
  sw(0x1F8010B0, 0x00110000);
  sw(0x1F8010B4, 0x00010000 | 512);
  sw(0x1F8010B8, 0x11000000);
  EXPECT_EQ(get_bytes(0x80110000, 2048), data_user(50));
  // A transfer longer than the FIFO starts the sector over.
  std::vector<uint8_t> longer = dma_sector(520);
  Bytes want = data_user(50);
  EXPECT_EQ(std::vector<uint8_t>(longer.begin(), longer.begin() + 2048), want);
  EXPECT_EQ(std::vector<uint8_t>(longer.begin() + 2048, longer.end()),
            std::vector<uint8_t>(want.begin(), want.begin() + 32));
}

TEST_F(CdStream, NoReadySectorReadsZeros) {
  EXPECT_EQ(cdrom_dma_read_word(), 0u);
  start_read(60);
  next();
  dma_sector();
  ack();
  // A new read drops the ready sector.
  setloc(70);
  send(0x06);
  next();
  EXPECT_EQ(dma_sector(4), std::vector<uint8_t>(16, 0));
}

TEST_F(CdStream, FifoServesTheDeliveredSectorEvenAfterTheNextIsRead) {
  start_read(80);
  Delivered d = next();
  ASSERT_EQ(d.code, 1);
  // The game is slow: the drive reads sector 81 before it asks for 80.
  run_for(kSector + 100);
  EXPECT_EQ(dma_sector(), data_user(80));
  ack();
  EXPECT_EQ(lba_of(dma_sector()), 80u) << "81 is not delivered before the acknowledge";
  Delivered n = next();
  EXPECT_EQ(n.code, 1);
  EXPECT_EQ(dma_sector(), data_user(81));
}

TEST_F(CdStream, UnacknowledgedSectorsKeepTheNewestEight) {
  command(0x0E, {0x00});
  setloc(100);
  send(0x06);
  Delivered d = next();
  ASSERT_EQ(d.code, 3);  // held: the game does not acknowledge
  // Nine sectors, 100 ... 108, read while the INT3 is held.
  run_to(sent_at + 2 * kSector + 8 * kSector + 10);
  ack();
  std::vector<uint32_t> got;
  for (int i = 0; i < 8; ++i) {
    Delivered s = next();
    ASSERT_EQ(s.code, 1);
    got.push_back(lba_of(dma_sector()));
    ack();
  }
  EXPECT_EQ(got, (std::vector<uint32_t>{101, 102, 103, 104, 105, 106, 107, 108}));
  EXPECT_GT(g_events[EV_CDROM_RESPONSE], g_events[EV_CDROM_SECTOR]) << "nothing else queued";
}

TEST_F(CdStream, FailedReadIsDeliveredAsZeros) {
  start_read(kTotalSectors - 1);
  EXPECT_EQ(next().code, 1);
  ack();
  Delivered past = next();  // sector 340 lies beyond the image
  EXPECT_EQ(past.code, 1);
  EXPECT_EQ(dma_sector(), std::vector<uint8_t>(2048, 0));
}

TEST_F(CdStream, StopEndsTheSectors) {
  start_read(10);
  next();
  ack();
  command(0x08);
  Delivered s = next();
  EXPECT_EQ(s.bytes, Resp{0x00});
  ack();
  EXPECT_EQ(g_events[EV_CDROM_SECTOR], kIdle);
  run_for(10 * kSector);
  EXPECT_EQ(g_events[EV_CDROM_RESPONSE], kIdle);
}

}  // namespace
