// The page interpreter: a page script turned into the page on screen (the
// page before it cleared, the records run through the routines the opcode
// table names, the deferred background appended, the links resolved), with
// the small routines every record routine shares: the readers of lengths
// and strings, the allocations, the list append, the text and character
// elements, and the preparation of a dealer page's car list.
#include "game/tamenu/pages/page_context.h"
#include "game/tamenu/pages/page_elements.h"
#include "game/tamenu/pages/page_script.h"
#include "game/tamenu/program/screens.h"
#include "runtime/guest.h"
#include "runtime/log.h"

namespace {

bool g_no_room = false;

// The interpreter's targets that the opcode table may name.
enum : uint32_t {
  kDoNamePair = 0x8001be68,
  kDoLink = 0x8001be7c,
  kDoWordA = 0x8001be90,
  kDoSettings = 0x8001bea0,
  kDoBreak = 0x8001beb4,
  kDoCaption = 0x8001bec8,
  kDoTitle = 0x8001bedc,
  kDoMarker = 0x8001beec,
  kDoWordB = 0x8001befc,
  kDoSkipString = 0x8001bf10,
  kDoValueLists = 0x8001bf24,
  kDoRule = 0x8001bf38,
  kDoPicture = 0x8001bf4c,
  kDoOptions = 0x8001bf60,
  kDoPairA = 0x8001bf70,
  kDoSigned = 0x8001bf80,
  kDoTable = 0x8001bf94,
  kDoCell = 0x8001bfa8,
  kDoHeaderCell = 0x8001bfb8,
  kDoRow = 0x8001bfc8,
  kDoPairB = 0x8001bfd8,
  kDoPairC = 0x8001bfe8,
  kDoMap = 0x8001bff8,
  kDoText = 0x8001c008,
  kDoChar = 0x8001c034,
};

// The dealer-page table's targets: a maker's list of kind 1 or of kind 3
// (ten makers each, 8 bytes apart), the second-hand list, nothing.
constexpr uint32_t kDealerKind1 = 0x80011dc4, kDealerKind3 = 0x80011e20;
constexpr uint32_t kDealerUsed = 0x80011e7c, kDealerNone = 0x80011e88;
constexpr char kMakers[] = "tnhsamlvdc";
constexpr uint32_t kUsedLetter = 'g', kUsedKind = 2;

// The interpreter's frame: the text buffer every text record is read into,
// its length cell, then s0-s5 and ra.
constexpr uint32_t kTextBufferAt = 16, kTextLengthAt = kTextBufferAt + kTextRoom;

}  // namespace

namespace pages {

void no_room(const char* what, uint32_t bytes) {
  if (!g_no_room) rt_log(0, "page: no heap room for %s (%u bytes): the page's records end here", what, bytes);
  g_no_room = true;
}
bool out_of_room() { return g_no_room; }
void clear_no_room() { g_no_room = false; }

uint32_t read_string(CPU* cpu, uint32_t at, uint32_t buffer, uint32_t cell, uint32_t room) {
  charge(cpu, 8);
  uint32_t from = CALL_RA(tamenu_8002ad10, kCallRa, at, cell);
  uint32_t n = lhu(cell), kept = n;
  if (n >= room) {
    kept = room - 1;
    rt_log(0, "page: a string of %u bytes cut to its buffer's %u", n, kept);
  }
  CALL_RA(tamenu_80045974, kCallRa, buffer, from, kept);
  sb(buffer + kept, 0);
  sh(cell, kept);
  return from + n;
}

}  // namespace pages

// prepares the car list of the dealer page a0 (page ids 53 to 110, by the
// executable's dealer-page table)
void tamenu_80011d94(CPU* cpu) {
  charge(cpu, 6);
  uint32_t page = cpu->a0();
  if (page - kDealerFirstPage > kDealerLastPage - kDealerFirstPage) return;
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  uint32_t target = lw(kDealerTable + 4 * (page - kDealerFirstPage));
  uint32_t letter = 0, kind = 0;
  if (target >= kDealerKind1 && target < kDealerKind1 + 80 && (target - kDealerKind1) % 8 == 0) {
    letter = uint8_t(kMakers[(target - kDealerKind1) / 8]);
    kind = 1;
  } else if (target >= kDealerKind3 && target < kDealerKind3 + 80 && (target - kDealerKind3) % 8 == 0) {
    letter = uint8_t(kMakers[(target - kDealerKind3) / 8]);
    kind = 3;
  } else if (target == kDealerUsed) {
    CALL_RA(tamenu_800173ac, kCallRa, kUsedLetter, kUsedKind);
  } else if (target != kDealerNone) {
    f.leave();
    rt_jump(cpu, target);
    return;
  }
  if (kind != 0) CALL_RA(tamenu_80017298, kCallRa, letter, kind);
  f.leave();
}

// builds the dealer car list of the maker letter a0 and the list kind a1
void tamenu_80017298(CPU* cpu) {
  charge(cpu, 6);
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  CALL_RA(tamenu_80011be8, kCallRa, uint32_t(int32_t(int8_t(cpu->a0()))),
          uint32_t(int32_t(int8_t(cpu->a1()))));
  f.leave();
}
TA_COPIES(tamenu_80017298, tamenu_800173ac);

// interprets the page named a0 (0: only the two closing frames)
void tamenu_8001bd48(CPU* cpu) {
  charge(cpu, 10);
  GuestFrame<{.size = kTextLengthAt + 32, .ra_at = kTextLengthAt + 28, .s_at = kTextLengthAt + 4,
              .s_count = 6}>
      f(cpu);
  cpu->s(0) = cpu->a0();
  CALL(tamenu_8001bcfc);
  if (cpu->s(0) == 0) {
    f.leave();
    return;
  }
  pages::clear_no_room();
  CALL(tamenu_80024c70);
  // The table, cell and deferred background of the page before are freed
  // blocks now: a record of this page must not reach them.
  sw(kPageContext + kPcTable, 0);
  sw(kPageContext + kPcCell, 0);
  sw(kPageContext + kPcDeferred, 0);
  CALL_RA(tamenu_80024fa0, kCallRa, 1u);
  CALL(tamenu_80018450);
  if (lw(kPageContext + kPcTargetsBuilt) != 0) CALL(tamenu_80017b40);
  if (lh(kPageId) != kCarTradePageId) {
    CALL(tamenu_800118d0);
    CALL_RA(tamenu_80011d94, kCallRa, lh(kPageId));
  }
  CALL(tamenu_800239d0);
  CALL(tamenu_80025410);
  charge(cpu, 4);
  if (lw(kPageContext + kPcElements) != 0) {
    CALL(tamenu_80023974);
  } else {
    uint32_t list = CALL(tamenu_80025470);
    if (list != 0) {
      sw(list + kListFirst, 0);
      sw(list + kListLast, 0);
    }
    sw(kPageContext + kPcElements, list);
  }
  CALL(tamenu_80024adc);
  cpu->s(1) = lw(kPageContext + kPcElements);
  if (cpu->s(1) != 0) {
    uint32_t base = CALL_RA(tamenu_80023fc0, kCallRa, cpu->s(0));
    cpu->s(2) = base + kScriptRecords;
    cpu->s(3) = base + kPageBufferBytes;
    const uint32_t text = f.sp() + kTextBufferAt, length = f.sp() + kTextLengthAt;
    for (;;) {
      charge(cpu, 8);
      if (cpu->s(2) >= cpu->s(3)) {
        rt_log(0, "page: the records run to the end of the page buffer");
        break;
      }
      uint32_t b = lbu(cpu->s(2));
      if (b == 0) break;
      uint32_t op = b & kRecordOpcode;
      uint32_t target = op >= 1 && op <= kOpcodeCount ? lw(kOpcodeTable + 4 * (op - 1)) : uint32_t(kDoChar);
      uint32_t list = cpu->s(1), at = cpu->s(2), next = 0;
      switch (target) {
        case kDoNamePair: next = CALL_RA(tamenu_800254ac, kCallRa, list, at); break;
        case kDoLink: next = CALL_RA(tamenu_80025574, kCallRa, list, at); break;
        case kDoWordA: next = CALL_RA(tamenu_8002573c, kCallRa, at); break;
        case kDoSettings: next = CALL_RA(tamenu_80025760, kCallRa, list, at); break;
        case kDoBreak: next = CALL_RA(tamenu_800258b4, kCallRa, list, at); break;
        case kDoCaption: next = CALL_RA(tamenu_800258f8, kCallRa, list, at); break;
        case kDoTitle: next = CALL_RA(tamenu_80025984, kCallRa, at); break;
        case kDoMarker: next = CALL_RA(tamenu_800259ec, kCallRa, at); break;
        case kDoWordB: next = CALL_RA(tamenu_80025a0c, kCallRa, list, at); break;
        case kDoSkipString: next = CALL_RA(tamenu_80025a30, kCallRa, list, at); break;
        case kDoValueLists: next = CALL_RA(tamenu_80025aa0, kCallRa, list, at); break;
        case kDoRule: next = CALL_RA(tamenu_80025b28, kCallRa, list, at); break;
        case kDoPicture: next = CALL_RA(tamenu_80025cac, kCallRa, list, at); break;
        case kDoOptions: next = CALL_RA(tamenu_80025eac, kCallRa, at); break;
        case kDoPairA: next = CALL_RA(tamenu_80025f20, kCallRa, at); break;
        case kDoSigned: next = CALL_RA(tamenu_80025f28, kCallRa, list, at); break;
        case kDoTable: next = CALL_RA(tamenu_80025f58, kCallRa, list, at); break;
        case kDoCell: next = CALL_RA(tamenu_800260b0, kCallRa, at); break;
        case kDoHeaderCell: next = CALL_RA(tamenu_80026118, kCallRa, at); break;
        case kDoRow: next = CALL_RA(tamenu_8002618c, kCallRa, at); break;
        case kDoPairB: next = CALL_RA(tamenu_80026220, kCallRa, at); break;
        case kDoPairC: next = CALL_RA(tamenu_80026230, kCallRa, at); break;
        case kDoMap: next = CALL_RA(tamenu_80026240, kCallRa, at); break;
        case kDoText:
          next = CALL_RA(tamenu_800262c4, kCallRa, at + 1, text, length);
          CALL_RA(tamenu_8002633c, kCallRa, list, text, lhu(length));
          break;
        case kDoChar:
          CALL_RA(tamenu_8002643c, kCallRa, list, b);
          next = at + 1;
          break;
        default:
          f.leave();
          rt_jump(cpu, target);
          return;
      }
      cpu->s(2) = next;
      if (pages::out_of_room()) break;
      loop_edge(cpu, 4, 0x8001bd48);
    }
  }
  charge(cpu, 12);
  uint32_t deferred = lw(kPageContext + kPcDeferred);
  if (deferred != 0 && cpu->s(1) != 0) CALL_RA(tamenu_800264d4, kCallRa, cpu->s(1), deferred);
  sb(kPageTimerFired, 0);
  if (lbu(kPageTimerOn) != 0) {
    CALL_RA(tamenu_80026500, kCallRa, 0u, 0u);
    CALL(tamenu_8002651c);
  }
  if (lh(kPageId) == kTitlePageId) sh(kScreenRecord + kScreenIdleFrames, 0);
  CALL(tamenu_80018300);
  CALL(tamenu_80024478);
  f.leave();
}

// holds the pointer input off for the page's first 4 frames
void tamenu_80024478(CPU* cpu) {
  charge(cpu, 3);
  sw(kInputHoldOff, kPageHoldOffFrames);
}

// reads the string at a0 into the buffer a1 (4,096 bytes), its length into
// the 16-bit cell a2; v0 = the position after it
void tamenu_800262c4(CPU* cpu) {
  charge(cpu, 4);
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  uint32_t next = pages::read_string(cpu, cpu->a0(), cpu->a1(), cpu->a2(), kTextRoom);
  ret(cpu, next);
  f.leave();
}

// a text element of the text a1, a2 bytes long, appended in flow to a0;
// inside an open caption the text becomes the current table's caption. Each
// keeps its own copy of the text: the interpreter's buffer is gone once the
// page is made.
void tamenu_8002633c(CPU* cpu) {
  charge(cpu, 10);
  GuestFrame<{.size = 40, .ra_at = 32, .s_at = 16, .s_count = 4}> f(cpu);
  cpu->s(0) = cpu->a0();
  cpu->s(1) = cpu->a1();
  cpu->s(2) = cpu->a2();
  uint32_t flags = lw(kPageContext + kPcFlags);
  if ((flags & (kPageTableOpen | kPageCaptionOpen)) == (kPageTableOpen | kPageCaptionOpen)) {
    uint32_t table = lw(kPageContext + kPcTable);
    if (table == 0) {
      rt_log(0, "page: a caption's text without a table, skipped");
    } else {
      uint32_t n = CALL_RA(tamenu_800458ac, kCallRa, cpu->s(1));
      uint32_t block = CALL_RA(tamenu_8002ad80, kCallRa, n + 1);
      if (block != 0) {
        uint32_t element = lw(table + kNodeElement);
        uint32_t old = lw(element + kTableCaption);
        if (old != 0) CALL_RA(tamenu_8004530c, kCallRa, old);
        CALL_RA(tamenu_800454ec, kCallRa, block, cpu->s(1), n + 1);
        sw(element + kTableCaption, block);
        sh(element + kTableCaptionLength, n);
      }
    }
  } else if ((cpu->s(3) = pages::flow_list(cpu->s(0))) == 0) {
    rt_log(0, "page: a text inside a table before its first cell, skipped");
  } else {
    uint32_t node = CALL(tamenu_8002ad44);
    if (node != 0) {
      uint32_t element = CALL_RA(tamenu_8002ad80, kCallRa, kElemTextBytes + cpu->s(2) + 1);
      if (element == 0) {
        CALL_RA(tamenu_8004530c, kCallRa, node);
      } else {
        charge(cpu, 12);
        sw(element + kElemKind, kElemText);
        sw(element + kElemFlags, 0);
        sw(element + kTextLength, cpu->s(2));
        sw(element + kTextAddress, element + kElemTextBytes);
        CALL_RA(tamenu_800454ec, kCallRa, element + kElemTextBytes, cpu->s(1), cpu->s(2));
        sb(element + kElemTextBytes + cpu->s(2), 0);
        sw(node + kNodeElement, element);
        sw(node + kNodeNext, 0);
        CALL_RA(tamenu_800264d4, kCallRa, cpu->s(3), node);
      }
    }
  }
  f.leave();
}

// a character element of the code a1 & 0xff (kind 0x8008 + code), appended
// in flow to a0
void tamenu_8002643c(CPU* cpu) {
  charge(cpu, 8);
  GuestFrame<{.size = 32, .ra_at = 28, .s_at = 16, .s_count = 3}> f(cpu);
  cpu->s(0) = pages::flow_list(cpu->a0());
  cpu->s(1) = cpu->a1() & 0xff;
  if (cpu->s(0) == 0) {
    rt_log(0, "page: a character inside a table before its first cell, skipped");
  } else {
    cpu->s(2) = CALL(tamenu_8002ad44);
    if (cpu->s(2) != 0) {
      uint32_t element = CALL_RA(tamenu_8002ad80, kCallRa, kCharBytes);
      if (element == 0) {
        CALL_RA(tamenu_8004530c, kCallRa, cpu->s(2));
      } else {
        charge(cpu, 8);
        sw(element + kElemKind, kElemChar + cpu->s(1));
        sw(element + kElemFlags, 0);
        sw(cpu->s(2) + kNodeElement, element);
        sw(cpu->s(2) + kNodeNext, 0);
        CALL_RA(tamenu_800264d4, kCallRa, cpu->s(0), cpu->s(2));
      }
    }
  }
  f.leave();
}

// appends the node a1 to the element list a0
void tamenu_800264d4(CPU* cpu) {
  charge(cpu, 9);
  uint32_t list = cpu->a0(), node = cpu->a1();
  uint32_t last = lw(list + kListLast);
  if (last != 0) {
    sw(last + kNodeNext, node);
    sw(list + kListLast, node);
  } else {
    sw(list + kListFirst, node);
    sw(list + kListLast, node);
  }
}

// the page timer's fired flags: 0x800a7c19 = (a0 != 0), 0x800a7c18 = (a1 != 0)
void tamenu_80026500(CPU* cpu) {
  charge(cpu, 5);
  sb(kPageTimerFired2, cpu->a0() != 0);
  sb(kPageTimerFired, cpu->a1() != 0);
}

// loads the page timer from its start value
void tamenu_8002651c(CPU* cpu) {
  charge(cpu, 4);
  sh(kScreenRecord + kScreenTimer, lhu(kPageTimerStart));
}

// reads a one- or two-byte length at a0 into the 16-bit cell a1; v0 = the
// position after it
void tamenu_8002ad10(CPU* cpu) {
  charge(cpu, 10);
  uint32_t at = cpu->a0(), b0 = lbu(at);
  if ((b0 & 0x80) == 0) {
    sh(cpu->a1(), b0);
    ret(cpu, at + 1);
  } else {
    sh(cpu->a1(), (b0 & 0x7f) << 8 | lbu(at + 1));
    ret(cpu, at + 2);
  }
}

// v0 = a new element node (8 bytes, zeroed), 0 when the heap has no room
void tamenu_8002ad44(CPU* cpu) {
  charge(cpu, 6);
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  uint32_t node = CALL_RA(tamenu_80045398, kCallRa, kNodeBytes);
  if (node == 0) {
    pages::no_room("an element node", kNodeBytes);
  } else {
    sw(node + kNodeElement, 0);
    sw(node + kNodeNext, 0);
  }
  ret(cpu, node);
  f.leave();
}

// v0 = a heap block of a0 bytes, not cleared; 0 when the heap has no room
void tamenu_8002ad80(CPU* cpu) {
  charge(cpu, 4);
  GuestFrame<{.size = 24, .ra_at = 20, .s_at = 16, .s_count = 1}> f(cpu);
  cpu->s(0) = cpu->a0();
  uint32_t block = CALL_RA(tamenu_80045398, kCallRa, cpu->s(0));
  if (block == 0) pages::no_room("a page element", cpu->s(0));
  ret(cpu, block);
  f.leave();
}
