/*
 * Plants the card library's tables in guest memory and brings the card up on a newly made image.
 * start_card makes the image and writes the tables before any guest start-up routine runs, since
 * those routines work from them. The interrupt manager is started first and the card events are
 * opened last.
 */
#include "tests/game/taos/taos_card_kit.h"

#include "runtime/memcard.h"

#include "taos_card_kit.routines.h"

#include <filesystem>

namespace taoscard {

void plant_status_copies() {
  constexpr uint32_t kCopies = 0x8004bb34;
  constexpr uint32_t kCopy = 0x800151e8, kKeep = 0x800151ec;  // the poll's two cases in this copy
  const uint32_t copies[6] = {kKeep, kCopy, kCopy, kCopy, kKeep, kCopy};
  for (uint32_t r = 0; r < 6; ++r) sw(kCopies + 4 * r, copies[r]);
}

}  // namespace taoscard

void taoscard::plant_card_data() {
  plant_taos_format_tables(kTaosFormatFlags, kTaosFormatFlags + 0x236F0);
  put_str(kPathFormat, "bu%d%d:%s");
  const uint32_t table[11] = {kIdle, kLow, kLow, kLow, kIdle, kIdle, kHigh, kIdle, kHigh, kLow, kLow};
  for (uint32_t s = 0; s < 11; ++s) sw(kStepTable + 4 * s, table[s]);
  put_str(kListPattern, "*");
  const uint32_t specs[4] = {0x0004, 0x8000, 0x0100, 0x2000};
  // Four specs for each of two classes: k = 5 is in the second class with spec 0x8000.
  for (uint32_t k = 0; k < 8; ++k) {
    sw(kEvents + 12 * k, k < 4 ? 0xF4000001 : 0xF0000011);
    sw(kEvents + 12 * k + 4, specs[k & 3]);
    sw(kEvents + 12 * k + 8, 0x8003a798 + 0x20 * k);  // handler k
  }
}

void TaosCardRunTest::start_card(const std::string& folder) {
  using namespace taoscard;
  namespace fs = std::filesystem;
  fs::path dir = fs::current_path() / "cards" / folder;
  std::error_code ec;
  // An image left by an earlier run would bring its saves along. The error code keeps a missing
  // folder from throwing.
  fs::remove_all(dir, ec);
  fs::create_directories(dir, ec);
  card_path_ = (dir / "card1.mcd").string();
  mc_init(card_path_);

  plant_card_data();
  sw(kIdleCell, kIdleAt);
  idle_.emplace(kIdleAt);

  guest_call(taos_80049d98);       // interrupt manager start
  guest_call(taos_8004084c, {0});  // card BIOS start-up, then the service
  guest_call(taos_800408b8);
  guest_call(taos_8004091c);       // the BIOS card file system
  guest_call(taos_8003a898);       // the eight card events
}
