// The licence after-race screens' capture for the HD pages: the prize
// screen's award, the post-test screen's stamp and the test just driven, the
// records of one test. Each notes what it needs, then runs the game's body.
#include "game/hooks/licence.h"

#include "frontend/ta_screens_state.h"
#include "game/tamain/menus/licence_work.h"
#include "game/tamain/race/licence.h"
#include "runtime/guest.h"

#include <cstring>

namespace {

constexpr size_t kPrizeTextLimit = 40;
constexpr size_t kRecordNameLimit = 12;
constexpr uint32_t kRecordBytes = 28, kRecordTime = 12;
constexpr uint32_t kRecordsSessionArg = 16, kRecordsTableArg = 24;  // stack words of the call
constexpr uint32_t kClasses = 3;

// The award a prize text names; the work record's byte where it names none.
int32_t award_of(const std::string& text, uint32_t award_byte) {
  if (text.find("GOLD") != std::string::npos) return 3;
  if (text.find("SILVER") != std::string::npos) return 2;
  if (text.find("BRONZE") != std::string::npos) return 1;
  return int32_t(award_byte & 3);
}

}  // namespace

void hook_prize(CPU* cpu, NativeFn body) {
  g_prize_text = ta_guest_text(lw(kLicenceWork + kLwAwardText), kPrizeTextLimit);
  g_prize_award = award_of(g_prize_text, lbu(kLicenceWork + kLwAward));
  g_prize_timer = int32_t(lhu(kLicenceWork + kLwPrizeFrame));
  g_prize_seen = ta_now();
  body(cpu);
}

void hook_post_test(CPU* cpu, NativeFn body) {
  g_post_seen = ta_now();
  // The career's test list re-opens on the test just driven.
  uint32_t c = lbu(kLicenceClass), t = lbu(kLicenceTest);
  if (c < kClasses && t < kTestsPerClass) g_lic_test[c] = int32_t(t);
  body(cpu);
}

void hook_records(CPU* cpu, NativeFn body) {
  uint32_t table = ta_guest_word(cpu->sp() + kRecordsTableArg);
  g_records_session = int32_t(ta_guest_word(cpu->sp() + kRecordsSessionArg));
  for (uint32_t i = 0; i < g_records.size(); ++i) {
    uint32_t entry = table + kRecordBytes * i;
    g_records[i].name = ta_guest_text(entry, kRecordNameLimit);
    g_records[i].time = ta_guest_word(entry + kRecordTime);
  }
  g_records_seen = ta_now();
  body(cpu);
}
