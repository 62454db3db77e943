// The tuning shop's parts: a bought part fitted to the current car (or only
// marked as owned), the level of a kind-25 part, an item's price and the
// part's display name.
#include "game/common/cars/car_data.h"
#include "game/common/cars/garage_car.h"
#include "game/tamenu/program/career_state.h"
#include "game/tamenu/screens/shop_item.h"
#include "runtime/guest.h"
#include "runtime/log.h"

#include <iterator>

namespace {

constexpr uint32_t kCurrentCar = kTamenuCareer + kCareerCar;  // int16, -1 none

// The fitting's table (kinds 15 to 30) and its cases.
constexpr uint32_t kFitTable = 0x8004fe94, kFitKinds = 16;
enum : uint32_t {
  kFitSlot30 = 0x80014bc8,  // the slot at +30
  kFitSlot16 = 0x80014bec,
  kFitSlot4 = 0x80014c10,
  kFitLevel = 0x80014c34,   // the kind-25 level rule
  kFitRacing = 0x80014cdc,  // the racing modification at +34
  kFitOwnOnly = 0x80014d34,
};
constexpr uint32_t kLevelSlot = 24, kRacingSlot = 34;
constexpr uint32_t kLevelKind = 25, kLevelRecordSize = 20, kLevelByte = 1;

// The price's table (kinds 15 to 35): each case's price word in the record.
constexpr uint32_t kPriceTable = 0x8004ff4c;
struct PriceCase {
  uint32_t at, word;
};
constexpr PriceCase kPriceCases[] = {
    {0x80015458, 16}, {0x8001546c, 60}, {0x80015480, 56}, {0x80015494, 12}, {0x800154a8, 24},
    {0x800154bc, 44}, {0x800154d0, 4},  {0x800154e4, 20}, {0x800154f8, 8},
};
constexpr uint32_t kPriceNone = 0x80015504;

// The name's table (kinds 15 to 35), its formats and fallback.
constexpr uint32_t kNameTable = 0x8004fef4;
constexpr uint32_t kNameFormat = 0x8004fedc, kResultFormat = 0x8004fee4, kFallbackName = 0x8004fed4;
enum NameHow : uint8_t { kCopyText, kCopyTableText, kFormatTwo, kFormatTableText };
struct NameCase {
  uint32_t at;
  NameHow how;
  uint32_t size;   // the kind's record size
  uint32_t text;   // the fixed text (the first argument of a format)
  uint32_t table;  // the name table's first word
  uint32_t field;  // the record's byte that picks the table's text
};
constexpr NameCase kNameCases[] = {
    {0x80014ee0, kCopyTableText, 32, 0, 0x800585cc, 28},
    {0x80014f14, kFormatTwo, 0, 0x800a6dbb, 0x800a737e, 0},
    {0x80014f3c, kCopyText, 0, 0x800a6cad, 0, 0},
    {0x80014f54, kFormatTableText, 72, 0x800a6e07, 0x800585dc, 57},
    {0x80014fa4, kFormatTableText, 20, 0x800a73ff, 0x800585d0, 7},
    {0x80014ff4, kFormatTableText, 20, 0x800a7413, 0x800585d0, 7},
    {0x80015044, kFormatTableText, 68, 0x800a74de, 0x80058590, 52},  // a halfword index
    {0x80015094, kCopyTableText, 20, 0, 0x80058584, 7},
    {0x800150d0, kFormatTableText, 24, 0x800a6dd2, 0x80058574, 9},
    {0x80015120, kFormatTableText, 20, 0x800a734e, 0x800585c8, 7},
    {0x80015170, kFormatTableText, 36, 0x800a736a, 0x800585b0, 22},
    {0x800151c0, kCopyText, 0, 0x800a73ed, 0, 0},
    {0x800151d8, kCopyText, 0, 0x800a6ce7, 0, 0},
    {0x800151f0, kFormatTableText, 32, 0x800a73a2, 0x8005859c, 19},
    {0x80015238, kCopyText, 0, 0x800a6c90, 0, 0},
    {0x80015250, kFormatTableText, 36, 0x800a6dc3, 0x800585bc, 32},
    {0x800152a0, kFormatTableText, 56, 0x800a6df8, 0x800585e8, 30},
    {0x800152f0, kCopyTableText, 20, 0, 0x800585a4, 16},
    {0x8001532c, kCopyText, 0, 0x800a6cc5, 0, 0},
    {0x80015344, kFormatTableText, 20, 0x800a6e3f, 0x800585f8, 7},
    {0x80015394, kCopyText, 0, kFallbackName, 0, 0},
};
constexpr uint32_t kHalfwordIndexCase = 0x80015044;

uint32_t part_section(uint32_t kind) { return car_section(lw(kTamenuCarDataBlock), kind); }

uint32_t current_record() {
  const int32_t car = int16_t(lhu(kCurrentCar));
  return car < 0 ? 0 : kTamenuGarage + kGarageCarSize * uint32_t(car);
}

// The byte and bit of part i in kind k's owned array.
uint32_t owned_byte(CPU* cpu, uint32_t kind, uint32_t i) {
  return CALL_RA(tamenu_80031ec4, kCallRa, kOwnedPartsArea, kind) + (i >> 3);
}
bool owned(CPU* cpu, uint32_t kind, uint32_t i) {
  return (lbu(owned_byte(cpu, kind, i)) >> (i & 7) & 1) != 0;
}
void set_owned(CPU* cpu, uint32_t kind, uint32_t i) {
  const uint32_t at = owned_byte(cpu, kind, i);
  sb(at, lbu(at) | 1u << (i & 7));
}

// The part's data applied to the car, then the part marked as owned.
uint32_t fitting_tail(CPU* cpu, uint32_t record, uint32_t kind, uint32_t i, uint32_t data) {
  CALL_RA(tamenu_80031b98, kCallRa, record, kind, data);
  set_owned(cpu, kind, i);
  return 1;
}

uint32_t guest_length(uint32_t text, uint32_t limit) {
  uint32_t n = 0;
  while (n < limit && lbu(text + n) != 0) ++n;
  return n;
}

// Copies the text at `from` to `to`, at most 127 characters: a longer disc
// text is cut, with a log line, rather than run over the buffer's neighbours.
void copy_bounded(CPU* cpu, uint32_t to, uint32_t from) {
  if (guest_length(from, kPartTextRoom) < kPartTextRoom) {
    CALL_RA(tamenu_80045768, kCallRa, to, from);
    return;
  }
  rt_log(0, "part name: the text at %08x cut to %u characters", from, kPartTextRoom - 1);
  for (uint32_t n = 0; n + 1 < kPartTextRoom; ++n) sb(to + n, lbu(from + n));
  sb(to + kPartTextRoom - 1, 0);
}

// Formats into the 128-byte buffer `to` with text arguments. The result is
// never longer than the format and the arguments together; when they would
// not fit, the longest of them is cut for the call (a zero byte put in and
// taken out again afterwards), with a log line.
void format_bounded(CPU* cpu, uint32_t to, uint32_t format, const uint32_t* args, uint32_t n) {
  uint32_t texts[4] = {format, 0, 0, 0};
  uint32_t lengths[4] = {};
  for (uint32_t i = 0; i < n; ++i) texts[i + 1] = args[i];
  uint32_t total = 0;
  for (uint32_t i = 0; i <= n; ++i) total += lengths[i] = guest_length(texts[i], 0x10000);
  struct Cut {
    uint32_t at, byte;
  } cuts[4];
  uint32_t cut_count = 0;
  if (total >= kPartTextRoom)
    rt_log(0, "part name: the texts of the format at %08x cut to fit %u bytes", format,
           kPartTextRoom);
  while (total >= kPartTextRoom && cut_count < 4) {
    uint32_t longest = 0;
    for (uint32_t i = 1; i <= n; ++i)
      if (lengths[i] > lengths[longest]) longest = i;
    const uint32_t over = total - (kPartTextRoom - 1);
    const uint32_t keep = lengths[longest] > over ? lengths[longest] - over : 0;
    const uint32_t at = texts[longest] + keep;
    cuts[cut_count++] = {at, lbu(at)};
    sb(at, 0);
    total -= lengths[longest] - keep;
    lengths[longest] = keep;
  }
  if (n == 2)
    CALL_RA(tamenu_80045738, kCallRa, to, format, args[0], args[1]);
  else
    CALL_RA(tamenu_80045738, kCallRa, to, format, args[0], args[1], args[2]);
  while (cut_count > 0) {
    --cut_count;
    sb(cuts[cut_count].at, cuts[cut_count].byte);
  }
}

// The text of a catalogue text reference: its list, then the item's text.
uint32_t car_text(CPU* cpu, uint32_t ref) {
  const uint32_t list = lw(lw(part_section(kCarSectionCatalogue) + kCarSectionEnd) +
                           kCarTrailerGroupAt + 4 * (ref >> kCarTextRefGroupShift));
  return CALL_RA(tamenu_80031fd4, kCallRa, list, ref & kCarTextRefTextMask) + 1;
}

}  // namespace

// v0 = the level of kind-25 part a0 (int16): its level byte + 1; 0 for a
// negative index
void tamenu_80014b0c(CPU* cpu) {
  charge(cpu, 14);
  const int32_t index = int16_t(cpu->a0());
  uint32_t level = 0;
  if (index >= 0)
    level = lbu(part_section(kLevelKind) + kCarSectionRecords + kLevelRecordSize * uint32_t(index) +
                kLevelByte) +
            1;
  ret(cpu, level);
}

// fits the part of ShopItem a0 to the current car: v0 1 fitted, 0 a part
// without a slot marked as owned, -1 refused (slot taken, owned, level not
// higher), -2 and -3 refused kind-25 levels, -5 kind 25 over a racing
// modification
void tamenu_80014b64(CPU* cpu) {
  charge(cpu, 20);
  GuestFrame<{.size = 40, .ra_at = 32, .s_at = 16, .s_count = 4}> f(cpu);
  const uint32_t item = cpu->a0();
  const uint32_t kind = lbu(item + kShopItemKind), i = lhu(item + kShopItemIndex),
                 data = lw(item + kShopItemRecord);
  const uint32_t r = current_record();
  uint32_t result = 0;
  uint32_t target = kFitOwnOnly;
  if (kind - kFirstPartKind < kFitKinds) target = lw(kFitTable + 4 * (kind - kFirstPartKind));
  if (r == 0 && target != kFitOwnOnly) {
    // No current car: the shops offer no part then; a fitting would write
    // into the bottom of memory.
    rt_log(0, "part fitting: kind %u with no current car, refused", kind);
    result = uint32_t(-1);
  } else {
    switch (target) {
      case kFitSlot30:
      case kFitSlot16:
      case kFitSlot4: {
        const uint32_t slot = r + (target == kFitSlot30 ? 30 : target == kFitSlot16 ? 16 : 4);
        if (lhu(slot) != 0) {
          result = uint32_t(-1);
          break;
        }
        sh(slot, i + 1);
        result = fitting_tail(cpu, r, kind, i, data);
        break;
      }
      case kFitRacing:
        if (lhu(r + kRacingSlot) != 0) {
          result = uint32_t(-1);
          break;
        }
        sh(r + kRacingSlot, i + 1);
        sh(r + kLevelSlot, 0);
        sh(r + kGarageParts,
           (lhu(r + kGarageParts) & kGarageCarNumberMask) |
               (uint32_t(int32_t(int8_t(lbu(kShopColour)))) << kGarageColourShift & 0xF000));
        result = fitting_tail(cpu, r, kind, i, data);
        break;
      case kFitLevel: {
        const uint32_t fitted = lhu(r + kLevelSlot);
        const int32_t level = int32_t(lbu(data + kLevelByte));
        const int32_t before = int32_t(CALL_RA(tamenu_80014b0c, kCallRa, fitted - 1)) - 1;
        bool fit = false;
        if (lhu(r + kRacingSlot) != 0)
          result = uint32_t(-5);
        else if (fitted != 0) {
          if (level == 2 && before == 0)
            result = uint32_t(-3);
          else if (before < level)
            fit = true;
          else
            result = uint32_t(-1);
        } else if (level == 2)
          result = uint32_t(-3);
        else if (level == 1)
          result = uint32_t(-2);
        else
          fit = true;
        if (fit) {
          sh(r + kLevelSlot, i + 1);
          result = fitting_tail(cpu, r, kind, i, data);
        }
        break;
      }
      case kFitOwnOnly:
        if (owned(cpu, kind, i)) {
          result = uint32_t(-1);
        } else {
          set_owned(cpu, kind, i);
          result = 0;
        }
        break;
      default:
        f.leave();
        rt_jump(cpu, target);
        return;
    }
  }
  f.leave();
  ret(cpu, result);
}

// leaves the name of the part of ShopItem a0 at 0x80080708 and returns in
// v0 0x80080688: with a1 non-zero the name alone, else the name with the
// current car's two texts
void tamenu_80014dc0(CPU* cpu) {
  charge(cpu, 24);
  GuestFrame<{.size = 40, .ra_at = 36, .s_at = 24, .s_count = 3}> f(cpu);
  const uint32_t item = cpu->a0(), bare = cpu->a1();
  const uint32_t kind = lbu(item + kShopItemKind), i = lhu(item + kShopItemIndex);
  const uint32_t g = kTamenuGarage + kGarageCarSize * uint32_t(int32_t(int16_t(lhu(kCurrentCar))));
  const uint32_t car = lhu(g + kGarageParts) & kGarageCarNumberMask;
  const uint32_t rec =
      part_section(kCarSectionCatalogue) + kCarSectionRecords + kCatalogueSize * car;
  const uint32_t a = car_text(cpu, lw(rec + kCatalogueName));
  const uint32_t b = car_text(cpu, lw(rec + kCatalogueSubtitle));
  uint32_t target = kNameCases[std::size(kNameCases) - 1].at;
  if (kind - kFirstPartKind < kPartKinds) target = lw(kNameTable + 4 * (kind - kFirstPartKind));
  const NameCase* c = nullptr;
  for (const NameCase& n : kNameCases)
    if (n.at == target) c = &n;
  if (c == nullptr) {
    f.leave();
    rt_jump(cpu, target);
    return;
  }
  const uint32_t ri = part_section(kind) + kCarSectionRecords + c->size * i;
  const uint32_t pick = target == kHalfwordIndexCase ? lhu(ri + c->field) : lbu(ri + c->field);
  switch (c->how) {
    case kCopyText: copy_bounded(cpu, kPartNameText, c->text); break;
    case kCopyTableText: copy_bounded(cpu, kPartNameText, lw(c->table + 4 * pick)); break;
    case kFormatTwo: {
      const uint32_t args[2] = {c->text, c->table};
      format_bounded(cpu, kPartNameText, kNameFormat, args, 2);
      break;
    }
    case kFormatTableText: {
      const uint32_t args[2] = {c->text, lw(c->table + 4 * pick)};
      format_bounded(cpu, kPartNameText, kNameFormat, args, 2);
      break;
    }
  }
  if (bare != 0) {
    copy_bounded(cpu, kPartResultText, kPartNameText);
  } else {
    const uint32_t args[3] = {kPartNameText, a, b};
    format_bounded(cpu, kPartResultText, kResultFormat, args, 3);
  }
  f.leave();
  ret(cpu, kPartResultText);
}

// v0 = the price of ShopItem a0 (credits x 100), 0 for a kind without one
void tamenu_80015424(CPU* cpu) {
  charge(cpu, 8);
  const uint32_t item = cpu->a0();
  const uint32_t kind = lbu(item + kShopItemKind), data = lw(item + kShopItemRecord);
  uint32_t price = 0;
  if (kind - kFirstPartKind < kPartKinds) {
    const uint32_t target = lw(kPriceTable + 4 * (kind - kFirstPartKind));
    const PriceCase* c = nullptr;
    for (const PriceCase& p : kPriceCases)
      if (p.at == target) c = &p;
    if (c != nullptr)
      price = lw(data + c->word);
    else if (target != kPriceNone) {
      rt_jump(cpu, target);
      return;
    }
  }
  ret(cpu, price);
}

// v0 = the colour value a racing modification's fitting writes
void tamenu_8001c1d4(CPU* cpu) {
  charge(cpu, 3);
  ret(cpu, uint32_t(int32_t(int8_t(lbu(kShopColour)))));
}
