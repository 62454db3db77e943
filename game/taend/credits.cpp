// The ending: the credits laid out once from taend's table, the ending movie
// started, and frame by frame the lines scrolled up over the movie at 2
// pixels a frame, held when the end of the list reaches the middle of the
// screen, faded to black and ended. A press of the skip button goes straight
// to the fade. The lines are drawn without clearing the screen: each frame
// blacks out where the same display buffer showed them two frames before.
#include "game/common/engine/order_table.h"
#include "game/common/engine/prim_buffer.h"
#include "game/common/engine/scene_record.h"
#include "game/common/engine/text_state.h"
#include "game/taend/credit_line.h"
#include "game/taend/movie.h"
#include "game/taend/taend_data.h"
#include "runtime/guest.h"
#include "runtime/log.h"

#include <algorithm>

namespace {

// The style tables of taend's data: by kind, the code block run before a
// line, the one run after it, and the line's colour choice.
constexpr uint32_t kBeforeTable = 0x80024f68;
constexpr uint32_t kAfterTable = 0x80024f88;
constexpr uint32_t kColourTable = 0x80024fa8;
constexpr uint32_t kStyledKinds = 8;   // kinds 0-7 have blocks
constexpr uint32_t kColouredKinds = 10;

struct Before {
  uint32_t at, space, size;
};
constexpr Before kBefores[] = {
    {0x800112b4, 240, 3}, {0x800112cc, 70, 3}, {0x800112e4, 14, 3},
    {0x800112fc, 4, 2},   {0x80011314, 84, 3}, {0x80011348, 6, 2},
};
struct After {
  uint32_t at, space;
  bool centred;
};
constexpr After kAfters[] = {
    {0x80011474, 100, false}, {0x80011490, 26, false}, {0x800114ac, 26, true},
    {0x800114d4, 12, false},  {0x800114f0, 12, true},
};
constexpr uint32_t kGapSpace = 78;
constexpr int32_t kRightEdge = 608, kCentre = 320;
constexpr uint32_t kBoxBig = 26, kBoxSmall = 20;

// The colours of this frame's text (0x00BBGGRR), and the colour choice's
// blocks: 0x8001177C + 16 k picks the k-th cell, the last keeps the colour.
constexpr uint32_t kColourRed = 0x80069ed4, kColourBlue = 0x80069ee0;
constexpr uint32_t kColourGrey1 = 0x80069ed0, kColourGrey2 = 0x80069ed8, kColourGrey3 = 0x80069ee4;
constexpr uint32_t kColourBlocks = 0x8001177c, kColourBlockBytes = 16;
constexpr uint32_t kColourCells[] = {kColourRed, kColourBlue, kColourGrey2, kColourGrey3, kColourGrey1};
constexpr uint32_t kKeepColourBlock = 5;

// The drawing layer and its ordering-table entry.
constexpr uint32_t kLayer = 0x80043438;
constexpr uint32_t kLayerOrder = 96;

// Screen geometry of the roll.
constexpr int32_t kScreenBottom = 480;
constexpr int32_t kOffTop = 510;      // a line this far above the scroll is never drawn again
constexpr int32_t kBoxDrop = 4;       // the boxes lie where the lines were two frames before
constexpr int32_t kMiddle = 240;
constexpr uint32_t kHoldFrames = 90;
constexpr int32_t kFadeEnd = 300, kFadeStep = 3;
constexpr int32_t kScrollStep = 2;

// The filler: black text at the bottom edge that keeps the characters a
// frame draws near 509.
constexpr uint32_t kFiller = 0x80024fd0;
constexpr int32_t kFillerBelow = 500, kFillerTarget = 509, kFillerChars = 10;
constexpr uint32_t kFillerX = 0, kFillerY = 464;
constexpr uint32_t kFillerSize = 2;

// The movie picture: a 256 x 160 area stretched over 32..542 x 48..366.
constexpr uint32_t kQuadAt = 32 | 48 << 16, kQuadSize = 510 | 318 << 16;
constexpr uint32_t kQuadUv = 255 | 159 << 16;
constexpr uint32_t kPage0 = 0x320 | 10, kPage1 = 0x320 | 26;
constexpr uint32_t kQuadCommand = 0x01000000, kGrey = 0x010101;
constexpr uint32_t kPolyToggle = 0x2D000000;

// The pad's skip button (newly pressed).
constexpr uint32_t kSkipButton = 0x0008;
constexpr uint32_t kPadPressed = 4;

// Buffers of the movie, in the heap while the credits run.
constexpr uint32_t kStreamBufferBytes = 30240;
constexpr uint32_t kDecodeBytes = 0x40000, kOutputBytes = 0x14000;

// The ending's display: two ordering tables of 96 entries, two 48 KB
// primitive buffers and screen mode 14.
constexpr uint32_t kOrderTable0 = 0x80069b40, kOrderTable1 = 0x80069cc0;
constexpr uint32_t kPrimStart0 = 0x80069f18, kPrimStart1 = 0x80069f1c;
constexpr uint32_t kPrimArea0 = 0x80046760, kPrimArea1 = 0x80052760, kPrimAreaBytes = 0xC000;
constexpr uint32_t kScreenMode = 14;
constexpr uint32_t kFramePeriod = 0x8006a124;
constexpr uint32_t kPadRepeatDelay = 0x80040da8;  // bytes: the delay, then the interval
constexpr uint32_t kDriveMode = 128;
constexpr uint32_t kFontSlot = 15;
constexpr uint32_t kClearRect = 0x80025d44;
constexpr uint32_t kMovieClip = 9;

constexpr uint32_t kLogicAt = 0x8001090c, kExitTestAt = 0x80010958, kDrawAt = 0x800107bc;

uint32_t line_at(uint32_t n) { return kCreditLines + kLineBytes * n; }
int32_t lw_s(uint32_t a) { return int32_t(lw(a)); }

// Text colour of the text state: its 24 bits replaced, the command byte kept.
void set_text_colour(uint32_t colour) {
  const uint32_t c = kTaendTextState + kTextColour;
  sw(c, (lw(c) & 0xFF000000) | (colour & 0x00FFFFFF));
}

}  // namespace

// the picture of the movie as a textured quad into the entry a0: a1 = x | y
// << 16, a2 = width | height << 16, a3 = u offset; at sp + 16 the u and v
// extents, + 20 the texture page, + 24 the palette, + 28 the colour word
// (the command toggle in its top byte)
void taend_800106d8(CPU* cpu) {
  charge(cpu, 50);
  const uint32_t sp = cpu->sp();
  const uint32_t entry = cpu->a0();
  const uint32_t x = cpu->a1() & 0xFFFF, y = cpu->a1() >> 16;
  const uint32_t w = cpu->a2() & 0xFFFF, h = cpu->a2() >> 16;
  const uint32_t u = cpu->a3();
  const uint32_t extents = lw(sp + 16), page = lw(sp + 20), clut = lw(sp + 24), colour = lw(sp + 28);
  const uint32_t ue = extents & 0xFFFF, ve = extents >> 16;
  uint32_t p = prim_take(kTaendPrimBuffer, 40);
  sw(p + 4, colour ^ kPolyToggle);
  const uint32_t vx[4] = {x, x + w, x, x + w}, vy[4] = {y, y, y + h, y + h};
  const uint32_t tu[4] = {u, u + ue, u, u + ue}, tv[4] = {0, 0, ve, ve};
  for (uint32_t i = 0; i < 4; ++i) {
    sh(p + 8 + 8 * i, vx[i]);
    sh(p + 10 + 8 * i, vy[i]);
    sb(p + 12 + 8 * i, tu[i]);
    sb(p + 13 + 8 * i, tv[i]);
  }
  sh(p + 14, clut);
  sh(p + 22, page);
  prim_link(entry, p, 9);
}

// the draw slot: the lines, the movie picture, the erase boxes and the
// roll's step; the exit once the fade is complete
void taend_800107bc(CPU* cpu) {
  charge(cpu, 12);
  GuestFrame<{.size = 48, .ra_at = 40}> f(cpu);
  CALL_RA(taend_800115bc, kCallRa, kLayer);
  int32_t shown = movie_frame_to_show();
  if (shown >= 0) {
    charge(cpu, 30);
    const int32_t fade = lw_s(kCreditFade);
    int32_t rest = std::max(lw_s(kCreditHeight) - lw_s(kCreditScroll) + kMiddle, 0);
    int32_t b;
    if (rest < 64) {
      b = 2 * rest;
    } else {
      int32_t t = lw_s(kTaendMovieFrames);
      if (t < 16)
        b = std::max(8 * t - fade, 0);
      else
        b = fade == 0 ? 128 : std::max(128 - fade, 0);
    }
    CALL_RA(taend_800106d8, kCallRa, lw(kLayer + kSegCurrent), kQuadAt, kQuadSize, 0u, kQuadUv,
            shown == 1 ? kPage1 : kPage0, 0u, kQuadCommand + uint32_t(b) * kGrey);
  }
  CALL_RA(taend_8001184c, kCallRa, kLayer);
  if (lw_s(kCreditFade) >= kFadeEnd) sw(kCreditExit, 1);
  f.leave();
}

// the logic slot: the movie's step, the pad read; the skip button starts the
// fade
void taend_8001090c(CPU* cpu) {
  charge(cpu, 6);
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  CALL(taend_80010580);
  CALL(taend_800161bc);
  uint32_t pad = CALL(taend_800102e8);
  if (lhu(pad + kPadPressed) & kSkipButton) sw(kCreditRoll, 2);
  f.leave();
}

// the exit test: v0 = the exit flag
void taend_80010958(CPU* cpu) {
  charge(cpu, 3);
  ret(cpu, lw(kCreditExit));
}

// waits 60 vertical blanks
void taend_80010968(CPU* cpu) {
  charge(cpu, 4);
  GuestFrame<{.size = 24, .ra_at = 20, .s_at = 16, .s_count = 1}> f(cpu);
  for (cpu->s(0) = 0; cpu->s(0) < 60; ++cpu->s(0)) {
    CALL_RA(taend_80023038, kCallRa, 0u);
    loop_edge(cpu, 4, 0x80010968);
  }
  f.leave();
}

// clears the video memory: the drawing settings put, then the clear
// rectangle filled black four times, a vertical blank after each
void taend_800109c0(CPU* cpu) {
  charge(cpu, 4);
  GuestFrame<{.size = 24, .ra_at = 20, .s_at = 16, .s_count = 1}> f(cpu);
  CALL(taend_80012598);
  for (cpu->s(0) = 0; cpu->s(0) < 4; ++cpu->s(0)) {
    CALL_RA(taend_8001a4ac, kCallRa, kClearRect, 0u, 0u, 0u);
    CALL_RA(taend_80023038, kCallRa, 0u);
    loop_edge(cpu, 4, 0x800109c0);
  }
  f.leave();
}

// the ending: the credits built, the display, the CD and the movie set up,
// the credits run to their end, then everything stopped and freed
void taend_80010a18(CPU* cpu) {
  charge(cpu, 20);
  GuestFrame<{.size = 64, .ra_at = 60, .s_at = 56, .s_count = 1}> f(cpu);
  CALL(taend_80011158);
  sw(kCreditScroll, 0);
  sw(kCreditRoll, 0);
  sw(kCreditFirst, 0);
  sw(kCreditFade, 0);
  sw(kCreditHold, kHoldFrames);
  sb(kPadRepeatDelay, 30);
  sb(kPadRepeatDelay + 1, 10);
  CALL_RA(taend_800125f4, kCallRa, kOrderTable0, kOrderTable1, kLayerOrder);
  sw(kPrimStart0, kPrimArea0);
  sw(kPrimStart1, kPrimArea1);
  sw(kTaendPrimBuffer, kPrimAreaBytes);
  CALL_RA(taend_8001263c, kCallRa, kScreenMode);
  while (CALL(taend_80012a3c) != 0) loop_edge(cpu, 4, 0x80010a18);
  CALL_RA(taend_80012b48, kCallRa, kDriveMode);

  for (uint32_t i = 0; i < 4; ++i)
    sw(kTaendStreamBuffers + 4 * i, CALL_RA(taend_8001d4c0, kCallRa, kStreamBufferBytes));
  sw(kTaendDecodeBuffer, CALL_RA(taend_8001d4c0, kCallRa, kDecodeBytes));
  sw(kTaendOutputBuffer, CALL_RA(taend_8001d4c0, kCallRa, kOutputBytes));
  CALL(taend_800103f8);
  CALL_RA(taend_800104e8, kCallRa, kMovieClip);

  const uint32_t scene = f.sp() + 16;
  for (uint32_t i = 0; i < kSceneSize; i += 4) sw(scene + i, 0);
  sw(scene + kSceneLogic, kLogicAt);
  sw(scene + kSceneExitTest, kExitTestAt);
  sw(scene + kSceneDraw, kDrawAt);

  sw(kFramePeriod, 4);
  sw(kLayer + kSegKey, 0);
  sw(kLayer + kSegCount, kLayerOrder);
  CALL_RA(taend_80012bac, kCallRa, kLayer);

  CALL_RA(taend_80023038, kCallRa, 0u);
  CALL_RA(taend_80012c74, kCallRa, 0u);
  CALL(taend_800109c0);
  CALL_RA(taend_80012c9c, kCallRa, 0u, 0u, 0u, 0u);
  CALL(taend_800102c0);
  CALL_RA(taend_80012ce8, kCallRa, kFontSlot);

  sw(kCreditExit, 0);
  CALL_RA(taend_80010d10, kCallRa, scene);

  CALL(taend_80010680);
  CALL(taend_800106a8);
  CALL_RA(taend_8001d570, kCallRa, lw(kTaendOutputBuffer));
  CALL_RA(taend_8001d570, kCallRa, lw(kTaendDecodeBuffer));
  for (uint32_t i = 0; i < 4; ++i) CALL_RA(taend_8001d570, kCallRa, lw(kTaendStreamBuffers + 4 * i));
  CALL(taend_80010968);
  f.leave();
}

// builds the CreditLine records and the layout's height from the credits
// table: gaps add to the height, each line gets its font, place, width and
// erase box. Only the records that fit before the roll's cells are built.
void taend_80011158(CPU* cpu) {
  charge(cpu, 10);
  GuestFrame<{.size = 40, .ra_at = 32, .s_at = 16, .s_count = 4}> f(cpu);
  sw(kCreditLineCount, 0);
  sw(kCreditHeight, 0);
  const int32_t count = lw_s(kCreditEntryCount);
  for (int32_t i = 0; i < count; ++i) {
    const uint32_t e = kCreditEntries + kCreditEntryBytes * uint32_t(i);
    const uint32_t kind = lw(e + kCreditEntryKind);
    if (kind == kCreditKindEnd) break;
    if (kind == kCreditKindGap) {
      sw(kCreditHeight, lw(kCreditHeight) + kGapSpace);
      loop_edge(cpu, 8, 0x80011158);
      continue;
    }
    const uint32_t n = lw(kCreditLineCount);
    if (n >= kCreditLinesMax) {
      rt_log(0, "credits: more lines than the %u that fit; the rest are left out", kCreditLinesMax);
      break;
    }
    const uint32_t line = cpu->s(0) = line_at(n);
    const uint32_t text = lw(e + kCreditEntryText);
    sw(line + kLineKind, kind);
    sw(line + kLineText, text);
    uint32_t chars = 0;
    for (uint32_t p = text; lbu(p) != 0; ++p) {
      if (lbu(p) != ' ') ++chars;
      loop_edge(cpu, 6, 0x80011158);
    }
    sw(line + kLineChars, chars);

    if (kind < kStyledKinds) {
      const uint32_t at = lw(kBeforeTable + 4 * kind);
      const Before* b = nullptr;
      for (const Before& c : kBefores)
        if (c.at == at) b = &c;
      if (b == nullptr) {
        f.leave();
        rt_jump(cpu, at);
        return;
      }
      sw(kCreditHeight, lw(kCreditHeight) + b->space);
      sw(line + kLineSize, b->size);
    }
    sw(line + kLineBox, lw(line + kLineSize) == 3 ? kBoxBig : kBoxSmall);
    sw(line + kLineY, lw(kCreditHeight));
    const uint32_t width = CALL_RA(taend_800134a0, kCallRa, lw(line + kLineSize), text);
    sw(line + kLineWidth, width);
    sw(line + kLineX, uint32_t(kRightEdge - int32_t(width)));

    if (kind < kStyledKinds) {
      const uint32_t at = lw(kAfterTable + 4 * kind);
      const After* a = nullptr;
      for (const After& c : kAfters)
        if (c.at == at) a = &c;
      if (a == nullptr) {
        f.leave();
        rt_jump(cpu, at);
        return;
      }
      sw(kCreditHeight, lw(kCreditHeight) + a->space);
      if (a->centred) sw(line + kLineX, uint32_t(kCentre - int32_t(width) / 2));
    }
    sw(kCreditLineCount, n + 1);
    loop_edge(cpu, 30, 0x80011158);
  }
  f.leave();
}

// the lines of this frame in the colours of the fade, from the first line
// still near the screen to the last above its bottom, into the layer a0's
// entry; their non-space characters counted
void taend_800115bc(CPU* cpu) {
  charge(cpu, 30);
  GuestFrame<{.size = 40, .ra_at = 32, .s_at = 16, .s_count = 4}> f(cpu);
  cpu->s(1) = cpu->a0();
  const int32_t b = std::max(128 - lw_s(kCreditFade), 0);
  const uint32_t d = uint32_t(80 * b / 128), c = uint32_t(48 * b / 128);
  sw(kColourRed, d | c << 8 | c << 16);
  sw(kColourBlue, c | c << 8 | d << 16);
  sw(kColourGrey1, d | d << 8 | d << 16);
  sw(kColourGrey2, d | d << 8 | d << 16);
  sw(kColourGrey3, d | d << 8 | d << 16);

  const uint32_t lines = lw(kCreditLineCount);
  const int32_t scroll = lw_s(kCreditScroll);
  // Bounded by the list: past its last line there is nothing to skip.
  while (lw(kCreditFirst) < lines && lw_s(line_at(lw(kCreditFirst)) + kLineY) < scroll - kOffTop) {
    sw(kCreditFirst, lw(kCreditFirst) + 1);
    loop_edge(cpu, 8, 0x800115bc);
  }
  sw(kCreditDrawn, 0);
  for (cpu->s(0) = lw(kCreditFirst); cpu->s(0) < lw(kCreditLineCount); ++cpu->s(0)) {
    const uint32_t line = line_at(cpu->s(0));
    const int32_t y = lw_s(line + kLineY) - lw_s(kCreditScroll) + kScreenBottom;
    if (y > kScreenBottom) break;
    CALL_RA(taend_80013330, kCallRa, lw(line + kLineSize));
    const uint32_t kind = lw(line + kLineKind);
    if (kind < kColouredKinds) {
      const uint32_t at = lw(kColourTable + 4 * kind);
      const uint32_t k = (at - kColourBlocks) / kColourBlockBytes;
      if (at < kColourBlocks || (at - kColourBlocks) % kColourBlockBytes != 0 || k > kKeepColourBlock) {
        f.leave();
        rt_jump(cpu, at);
        return;
      }
      if (k != kKeepColourBlock) set_text_colour(lw(kColourCells[k]));
    }
    CALL_RA(taend_800135b0, kCallRa, lw(cpu->s(1) + kSegCurrent), lw(line + kLineX), uint32_t(y),
            lw(line + kLineText));
    sw(kCreditDrawn, lw(kCreditDrawn) + lw(line_at(cpu->s(0)) + kLineChars));
    loop_edge(cpu, 30, 0x800115bc);
  }
  f.leave();
}

// the erase boxes under the lines, the filler text, and the roll's step:
// scroll, hold, fade
void taend_8001184c(CPU* cpu) {
  charge(cpu, 20);
  GuestFrame<{.size = 48, .ra_at = 40, .s_at = 24, .s_count = 3}> f(cpu);
  cpu->s(1) = cpu->a0();
  const uint32_t rect = f.sp() + 16;
  const int32_t first = lw_s(kCreditFirst);
  for (cpu->s(0) = uint32_t(std::max(first - 1, 0)); cpu->s(0) < lw(kCreditLineCount); ++cpu->s(0)) {
    const uint32_t line = line_at(cpu->s(0));
    const int32_t y = lw_s(line + kLineY) - lw_s(kCreditScroll) + kScreenBottom + kBoxDrop;
    if (y > kScreenBottom) break;
    const uint32_t x = lw(line + kLineX);
    sh(rect + 0, x);
    sh(rect + 2, uint32_t(y));
    sh(rect + 4, x + lw(line + kLineWidth) - 1);
    sh(rect + 6, uint32_t(y) + lw(line + kLineBox) - 1);
    CALL_RA(taend_800135f0, kCallRa, lw(cpu->s(1) + kSegCurrent), rect, 0u);
    loop_edge(cpu, 24, 0x8001184c);
  }

  const int32_t drawn = lw_s(kCreditDrawn);
  if (drawn < kFillerBelow) {
    CALL_RA(taend_80013330, kCallRa, kFillerSize);
    set_text_colour(0);
    cpu->s(2) = uint32_t((kFillerTarget - drawn) / kFillerChars);
    for (cpu->s(0) = 0; int32_t(cpu->s(0)) < int32_t(cpu->s(2)); ++cpu->s(0)) {
      CALL_RA(taend_800135b0, kCallRa, lw(cpu->s(1) + kSegCurrent), kFillerX, kFillerY, kFiller);
      loop_edge(cpu, 8, 0x8001184c);
    }
  }

  charge(cpu, 16);
  const int32_t scroll = lw_s(kCreditScroll);
  if (scroll < lw_s(kCreditHeight) + kMiddle) {
    sw(kCreditScroll, uint32_t(scroll + kScrollStep));
  } else if (lw(kCreditRoll) == 0) {
    sw(kCreditRoll, 1);
    sw(kCreditHold, kHoldFrames);
  } else if (lw(kCreditRoll) == 1) {
    sw(kCreditHold, lw(kCreditHold) - 1);
    if (lw(kCreditHold) == 0) sw(kCreditRoll, 2);
  }
  if (lw(kCreditRoll) == 2 && lw_s(kCreditFade) < kFadeEnd) sw(kCreditFade, lw(kCreditFade) + kFadeStep);
  f.leave();
}
