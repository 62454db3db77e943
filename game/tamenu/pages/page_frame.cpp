// The page frame: the frame step that lays the page out once through the
// element draw dispatcher, the pointer targets built from the image maps'
// areas, the link under the pointer, and the pointer layer of every frame,
// which saves and restores the page pixels under the pointer for each
// display field and draws the pointer sprite, the link actions and the
// background picture; with the frame start, the two closing frames and the
// pending image-upload flush of the run of screens.
#include "game/common/engine/prim_buffer.h"
#include "game/hooks/career.h"
#include "game/tamenu/pages/link_box.h"
#include "game/tamenu/pages/page_context.h"
#include "game/tamenu/pages/page_elements.h"
#include "game/tamenu/pages/page_layout.h"
#include "game/tamenu/pages/page_links.h"
#include "game/tamenu/pages/page_pointer.h"
#include "game/tamenu/pages/pointer_layer.h"
#include "runtime/guest.h"
#include "runtime/hooks.h"
#include "runtime/log.h"

namespace {

constexpr uint32_t kPageWidth = 640, kPageHeight = 480;

// The element dispatcher's case table and the labels its words may name.
constexpr uint32_t kKindTable = 0x80054fac;
constexpr uint32_t kKindCases = 6;
enum : uint32_t {
  kCaseText = 0x80024b64,
  kCasePicture = 0x80024b88,
  kCaseLinkStart = 0x80024ba4,
  kCaseTable = 0x80024bb4,
  kCaseRule = 0x80024bd8,
  kCaseOther = 0x80024bec,
};

// The pointer is centred on the item nearest the screen's centre.
constexpr uint32_t kCentreX = 320, kCentreY = 240;

// Pages that show no pointer sprite: the title page and its idle page, and
// four pages of their own.
constexpr uint32_t kIdlePageId = 659;
constexpr uint32_t kNoPointerPages[] = {46, 4, 5, 6};

constexpr uint32_t kTextUpload = 0x8008f2b4;  // the text image's upload record

uint32_t pc(uint32_t field) { return kPageContext + field; }
uint32_t s16(uint32_t v) { return uint32_t(int32_t(int16_t(v))); }

int32_t field_index() { return (lw(kGpuStatusPort) & kGpuOddField) ? 0 : 1; }

// One VRAM-to-VRAM copy packet at the head of the entry.
void copy_packet(uint32_t entry, uint32_t sx, uint32_t sy, uint32_t dx, uint32_t dy, uint32_t w,
                 uint32_t h) {
  uint32_t p = prim_take(kTamenuPrimBuffer, kCopyBytes);
  prim_link(entry, p, kCopyWords);
  sw(p + kCopyCommand, kVramCopy);
  sh(p + kCopySourceX, sx);
  sh(p + kCopySourceY, sy);
  sh(p + kCopyDestX, dx);
  sh(p + kCopyDestY, dy);
  sh(p + kCopyWidth, w);
  sh(p + kCopyHeight, h);
}

// The page pixels under the pointer at (x, y) to field f's save area, or
// back from it: the 17 lines of field f, or one 32 x 32 copy for f = -1.
void patch_copies(CPU* cpu, bool restore, uint32_t resume) {
  uint32_t entry = cpu->a0(), x = cpu->a1(), y = cpu->a2();
  int32_t f = int32_t(cpu->a3());
  if (f < 0) {
    uint32_t ax = lhu(kSaveAreaX), ay = lhu(kSaveAreaY);
    if (restore)
      copy_packet(entry, ax, ay, x, y, kPatchWidth, kPatchLines);
    else
      copy_packet(entry, x, y, ax, ay, kPatchWidth, kPatchLines);
    return;
  }
  uint32_t ax = lhu(kSaveAreaX + 2 * uint32_t(f)), ay = lhu(kSaveAreaY + 2 * uint32_t(f));
  uint32_t top = (y & ~1u) + uint32_t(f);
  for (uint32_t k = 0; k < kPatchFieldLines; ++k) {
    uint32_t line = top + 2 * k, save = ay + uint32_t(f) + 2 * k;
    if (restore)
      copy_packet(entry, ax, save, x, line, kPatchWidth, 1);
    else
      copy_packet(entry, x, line, ax, save, kPatchWidth, 1);
    loop_edge(cpu, 30, resume);
  }
}

}  // namespace

// builds the page's pointer targets from the image maps' areas, each moved
// by its map's origin, and installs the page's item list; v0 = 1
void tamenu_80017990(CPU* cpu) {
  charge(cpu, 10);
  GuestFrame<{.size = 40, .ra_at = 32, .s_at = 24, .s_count = 2}> f(cpu);
  uint32_t areas = CALL(tamenu_80023c74);
  // The list has room for 51 items before the next cell of the executable;
  // a page from the disc with more areas gets the first 51.
  if (areas > kPageItemsRoom) {
    rt_log(0, "page: %u map areas, more than the pointer's %u targets: the rest left out", areas,
           kPageItemsRoom);
    areas = kPageItemsRoom;
  }
  sw(kPageItems + kItemListCount, areas);
  uint32_t i = 0, square = f.sp() + 16;
  for (uint32_t map = lw(pc(kPcMapFirst)); map != 0; map = lw(map + kMapNext)) {
    uint32_t ox = lhu(map + kMapOrigin), oy = lhu(map + kMapOrigin + 2);
    for (uint32_t a = lw(map + kMapAreaFirst); a != 0 && i < areas; a = lw(a + kAreaNext), ++i) {
      loop_edge(cpu, 24, 0x80017990);
      uint32_t it = kPageItems + kItemListItems + kItemBytes * i, v = a + kAreaValues;
      uint32_t shape = lw(a + kAreaShape);
      if (shape == kShapeCircle) {
        CALL_RA(tamenu_80023cc0, kCallRa, square, lw(v + 4), lh(v));
        sh(it + kItemX, lhu(square) + ox);
        sh(it + kItemY, lhu(square + 2) + oy);
        sh(it + kItemW, lhu(square + 4));
        sh(it + kItemH, lhu(square + 6));
      } else if (shape == kShapeRect) {
        sh(it + kItemX, lhu(v) + ox);
        sh(it + kItemY, lhu(v + 2) + oy);
        sh(it + kItemW, lhu(v + 4) - lhu(v));
        sh(it + kItemH, lhu(v + 6) - lhu(v + 2));
      }
    }
  }
  sw(pc(kPcTargetsBuilt), 1);
  CALL_RA(tamenu_80023a70, kCallRa, 0u);
  ret(cpu, 1);
  f.leave();
}

// the pending image-upload flush of the text image
void tamenu_800177f4(CPU* cpu) {
  charge(cpu, 4);
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  CALL_RA(tamenu_80032324, kCallRa, kTextUpload);
  f.leave();
}

// the page frame step: the pen at the top left of the text area, the page's
// elements drawn (each only once), the drawing area the whole page
void tamenu_8001b93c_orig(CPU* cpu) {
  charge(cpu, 12);
  GuestFrame<{.size = 24, .ra_at = 20, .s_at = 16, .s_count = 1}> f(cpu);
  cpu->s(0) = cpu->a0();
  sh(pc(kPcPenX), lhu(pc(kPcLeft)));
  sh(pc(kPcPenY), lhu(pc(kPcTop)));
  CALL_RA(tamenu_80024ae8, kCallRa, cpu->s(0), lw(pc(kPcElements)));
  CALL_RA(tamenu_8001b9bc, kCallRa, cpu->s(0));
  f.leave();
}

void tamenu_8001b93c(CPU* cpu) {
  hook_stub(cpu, hook_ta_page, tamenu_8001b93c_orig, HookGate::kOffInBothModes);
}

// the drawing area of the ordering-table entry a0: the whole page
void tamenu_8001b9bc(CPU* cpu) {
  charge(cpu, 10);
  GuestFrame<{.size = 32, .ra_at = 24}> f(cpu);
  uint32_t rect = f.sp() + 16;
  sh(rect, 0);
  sh(rect + 2, 0);
  sh(rect + 4, kPageWidth);
  sh(rect + 6, kPageHeight);
  CALL_RA(tamenu_80024854, kCallRa, cpu->a0(), rect);
  f.leave();
}

// the two closing frames: drawing finished, the text image flushed, the
// vertical blank, the display environment applied, twice
void tamenu_8001bcfc(CPU* cpu) {
  charge(cpu, 6);
  GuestFrame<{.size = 24, .ra_at = 20, .s_at = 16, .s_count = 1}> f(cpu);
  for (cpu->s(0) = 0; cpu->s(0) < 2; ++cpu->s(0)) {
    CALL_RA(tamenu_8004ae3c, kCallRa, 0u);
    CALL(tamenu_800177f4);
    CALL_RA(tamenu_8004ec50, kCallRa, 0u);
    CALL_RA(tamenu_80032368, kCallRa, 1u);
    loop_edge(cpu, 10, 0x8001bcfc);
  }
  f.leave();
}

// the frame's start in the display buffer a0 chooses, then the screen step
void tamenu_8002394c(CPU* cpu) {
  charge(cpu, 4);
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  CALL_RA(tamenu_80034c3c, kCallRa, cpu->a0());
  CALL(tamenu_80024488);
  f.leave();
}

// installs the PageItemList a0 (0: the page's own) for the pointer
void tamenu_80023a70(CPU* cpu) {
  charge(cpu, 10);
  uint32_t list = cpu->a0() != 0 ? cpu->a0() : kPageItems;
  sw(kPageItemsInForce, list);
  sw(kPointerItemCount, lw(list + kItemListCount));
  sw(kPointerItems, list + kItemListItems);
}

// v0 = the page's own PageItemList
void tamenu_80023abc(CPU* cpu) {
  charge(cpu, 3);
  ret(cpu, kPageItems);
}

// v0 = the number of areas of all the page's image maps
void tamenu_80023c74(CPU* cpu) {
  charge(cpu, 6);
  uint32_t n = 0;
  for (uint32_t map = lw(pc(kPcMapFirst)); map != 0; map = lw(map + kMapNext))
    for (uint32_t a = lw(map + kMapAreaFirst); a != 0; a = lw(a + kAreaNext)) {
      ++n;
      loop_edge(cpu, 4, 0x80023c74);
    }
  ret(cpu, n);
}

// the square around the circle of centre a1 (y << 16 | x) and radius a2
// into the 8 bytes at a0: x - r, y - r, width and height 2r (16-bit)
void tamenu_80023cc0(CPU* cpu) {
  charge(cpu, 20);
  uint32_t out = cpu->a0(), cx = cpu->a1() & 0xffff, cy = cpu->a1() >> 16, r = cpu->a2();
  sh(out, cx - r);
  sh(out + 2, cy - r);
  sh(out + 4, (cx + r) - (cx - r));
  sh(out + 6, (cy + r) - (cy - r));
  ret(cpu, out);
}

// draws the elements of the list a1 (first node, last node) into the
// ordering-table entry a0 by their kinds; the first list finished on a page
// builds the pointer targets and puts the pointer nearest the centre
void tamenu_80024ae8(CPU* cpu) {
  charge(cpu, 10);
  GuestFrame<{.size = 32, .ra_at = 28, .s_at = 16, .s_count = 3}> f(cpu);
  cpu->s(0) = cpu->a0();
  cpu->s(2) = cpu->a1();
  sw(pc(kPcPrevElement), 0);
  for (cpu->s(1) = lw(cpu->s(2) + kListFirst); cpu->s(1) != 0; cpu->s(1) = lw(cpu->s(1) + kNodeNext)) {
    loop_edge(cpu, 14, 0x80024ae8);
    uint32_t node = cpu->s(1), e = lw(node + kNodeElement);
    uint32_t index = lw(e + kElemKind) - kElemText;
    uint32_t target = index < kKindCases ? lw(kKindTable + 4 * index) : uint32_t(kCaseOther);
    switch (target) {
      case kCaseText:
        CALL_RA(tamenu_80028fec, kCallRa, cpu->s(0), node);
        break;
      case kCasePicture:
        CALL_RA(tamenu_800294f8, kCallRa, cpu->s(0), e);
        sw(pc(kPcLastPicture), e);
        break;
      case kCaseLinkStart:
        CALL_RA(tamenu_800297d0, kCallRa, node);
        break;
      case kCaseTable:
        CALL_RA(tamenu_80029810, kCallRa, cpu->s(0), node);
        break;
      case kCaseRule:
        CALL_RA(tamenu_80029c28, kCallRa, cpu->s(0), e);
        break;
      case kCaseOther:
        CALL_RA(tamenu_80029d74, kCallRa, e);
        break;
      default:
        f.leave();
        rt_jump(cpu, target);
        return;
    }
    sw(pc(kPcPrevElement), lw(cpu->s(1) + kNodeElement));
  }
  charge(cpu, 6);
  if (lw(pc(kPcTargetsBuilt)) == 0) {
    CALL(tamenu_80017990);
    CALL_RA(tamenu_80010818, kCallRa, kCentreX, kCentreY);
  }
  f.leave();
}

// the link under the pointer's target: the screens' page link there made
// current, and the name of the page's link box or map area there kept in
// the page context; v0 = 0
void tamenu_80028ce0(CPU* cpu) {
  charge(cpu, 8);
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  uint32_t x = lh(kPointerTargetX), y = lh(kPointerTargetY);
  CALL_RA(tamenu_800184fc, kCallRa, x, y);
  uint32_t name = CALL_RA(tamenu_8002ae14, kCallRa, lh(kPointerTargetX), lh(kPointerTargetY));
  sw(pc(kPcPointedName), name);
  ret(cpu, 0);
  f.leave();
}

// the pointer layer at (a1, a2) into the ordering-table entry a0, a3 the
// layer byte (save and restore the pixels under the pointer), the stack word
// choosing the per-field form: the restore at the old position, the link
// actions, the background picture, the save at the new position and the
// pointer sprite, in the order the GPU runs them
void tamenu_80028d40(CPU* cpu) {
  charge(cpu, 14);
  uint32_t per_field = arg<4>(cpu);
  GuestFrame<{.size = 48, .ra_at = 44, .s_at = 20, .s_count = 5}> f(cpu);
  cpu->s(0) = cpu->a0();
  cpu->s(1) = cpu->a1();
  cpu->s(2) = cpu->a2();
  cpu->s(3) = cpu->a3() & 0xff;
  int32_t field = per_field != 0 ? field_index() : -1;
  cpu->s(4) = uint32_t(field);
  uint32_t slot = field < 0 ? 0 : 2 * uint32_t(field);
  auto save = [&] { CALL_RA(tamenu_8002af50, kCallRa, cpu->s(0), cpu->s(1), cpu->s(2), cpu->s(4)); };
  if (lbu(kPageTimerFired2) == 0 && cpu->s(3) != 0) {
    save();
    sh(kSavedAtX, cpu->s(1));
    sh(kSavedAtX + 2, cpu->s(1));
    sh(kSavedAtY, cpu->s(2));
    sh(kSavedAtY + 2, cpu->s(2));
    f.leave();
    return;
  }
  if (lbu(kPageTimerFired) != 0) {
    uint32_t page = lhu(kPageId);
    bool sprite = page != kTitlePageId && page != kIdlePageId;
    if (sprite) sprite = CALL(tamenu_8001a8a8) == 0;
    for (uint32_t id : kNoPointerPages) sprite = sprite && page != id;
    if (sprite) CALL_RA(tamenu_800242dc, kCallRa, cpu->s(0), cpu->s(1), cpu->s(2));
  }
  if (cpu->s(3) != 0) save();
  CALL_RA(tamenu_80017e78, kCallRa, cpu->s(0));
  if (lbu(kBackgroundShown) != 0) CALL_RA(tamenu_800252d0, kCallRa, 0u, 0u);
  charge(cpu, 10);
  if (lbu(kPageTimerFired) != 0 && cpu->s(3) != 0)
    CALL_RA(tamenu_8002b080, kCallRa, cpu->s(0), lh(kSavedAtX + slot), lh(kSavedAtY + slot), cpu->s(4));
  else
    sb(kPageTimerFired, 1);
  if (cpu->s(3) != 0) {
    sh(kSavedAtX + slot, cpu->s(1));
    sh(kSavedAtY + slot, cpu->s(2));
  }
  f.leave();
}

// records the pointer position (a0, a1) for the field shown (a2 non-zero)
// or for the single slot
void tamenu_80028f94(CPU* cpu) {
  charge(cpu, 12);
  uint32_t slot = cpu->a2() != 0 ? 2 * uint32_t(field_index()) : 0;
  sh(kRecordedX + slot, cpu->a0());
  sh(kRecordedY + slot, cpu->a1());
}

// v0 = the target name of the link box holding (a0, a1), else of the first
// map area holding it, else 0
void tamenu_8002ae14(CPU* cpu) {
  charge(cpu, 10);
  GuestFrame<{.size = 40, .ra_at = 36, .s_at = 16, .s_count = 5}> f(cpu);
  cpu->s(0) = s16(cpu->a0());
  cpu->s(1) = s16(cpu->a1());
  uint32_t found = 0;
  for (cpu->s(2) = lw(pc(kPcBoxFirst)); cpu->s(2) != 0 && found == 0; cpu->s(2) = lw(cpu->s(2) + kBoxNext)) {
    loop_edge(cpu, 12, 0x8002ae14);
    if (CALL_RA(tamenu_8002c7fc, kCallRa, lw(cpu->s(2) + kBoxRect), lw(cpu->s(2) + kBoxSize), cpu->s(0), cpu->s(1)))
      found = cpu->s(2) + kBoxName;
  }
  for (cpu->s(3) = lw(pc(kPcMapFirst)); cpu->s(3) != 0 && found == 0; cpu->s(3) = lw(cpu->s(3) + kMapNext))
    for (cpu->s(4) = lw(cpu->s(3) + kMapAreaFirst); cpu->s(4) != 0 && found == 0;
         cpu->s(4) = lw(cpu->s(4) + kAreaNext)) {
      loop_edge(cpu, 12, 0x8002ae14);
      if (CALL_RA(tamenu_8002c860, kCallRa, cpu->s(4), lw(cpu->s(3) + kMapOrigin), cpu->s(0), cpu->s(1)))
        found = cpu->s(4) + kAreaName;
    }
  ret(cpu, found);
  f.leave();
}

// saves the page pixels under the pointer at (a1, a2) for field a3 (-1: one
// 32 x 32 copy) into that field's save area, copies linked into entry a0
void tamenu_8002af50(CPU* cpu) {
  charge(cpu, 12);
  patch_copies(cpu, false, 0x8002af50);
}

// puts the saved pixels of field a3 back at (a1, a2)
void tamenu_8002b080(CPU* cpu) {
  charge(cpu, 12);
  patch_copies(cpu, true, 0x8002b080);
}
