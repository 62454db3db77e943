// Image-block uploads: one part (a VramBlock) or a whole ImageBlock, each
// part at its stored rectangle or where the caller puts it. Every part waits
// for the GPU before and after its transfer, so the source may be reused as
// soon as the call returns. The blocks are trusted as the console trusts
// them; the run time's VRAM writes wrap at its edges.
#include "game/common/engine/frame_lib.h"
#include "game/common/engine/image_block.h"
#include "game/common/sdk/gpu/vram_rect.h"
#include "runtime/guest.h"

namespace frame {

// uploads the part a0 at the position a1 (x low, y high) with the size a2
// (width low, height high), each all ones for the part's own; v0 = the
// position used
void upload_part(CPU* cpu, const FrameLib& lib) {
  charge(cpu, 20);
  GuestFrame<{.size = 40, .ra_at = 32, .s_at = 24, .s_count = 2}> f(cpu);
  uint32_t block = cpu->s(1) = cpu->a0();
  uint32_t rect = block + kBlockRect;
  uint32_t pos = cpu->a1(), size = cpu->a2();
  if (pos == kStoredRect) pos = rect_word0(rect);
  if (size == kStoredRect) size = rect_word1(rect);
  cpu->s(0) = pos;
  uint32_t local = f.sp() + 16;
  write_vram_rect(local, pos & 0xFFFF, pos >> 16, size & 0xFFFF, size >> 16);
  lib_call(cpu, lib.gpu_sync, 0);
  lib_call(cpu, lib.upload, f.sp() + 16, cpu->s(1) + kBlockData);
  lib_call(cpu, lib.gpu_sync, 0);
  ret(cpu, cpu->s(0));
  f.leave();
}
TA_LIB_COPIES(frame::upload_part, tamain_800704e0, boot_80011b68, taos_80030398, tamenu_80034ca8);

// uploads the image a0: its colour table, when it has one, at a1 with size
// a2 and its pixels at a3 with the size of the fifth argument, the pixels
// first when the sixth is non-zero; an image without a colour table puts its
// pixels at a3 with their own size. v0 = the position of the last part
void upload_image(CPU* cpu, const FrameLib& lib) {
  charge(cpu, 16);
  uint32_t pixel_size = arg<4>(cpu), order = arg<5>(cpu);
  GuestFrame<{.size = 32, .ra_at = 28, .s_at = 16, .s_count = 3}> f(cpu);
  uint32_t image = cpu->a0();
  if ((lw(image + kImageFlags) & kImageHasColourTable) == 0) {
    lib_call(cpu, lib.upload_part, image + kImageFirstPart, cpu->a3(), kStoredRect);
    f.leave();
    return;
  }
  uint32_t table = image + kImageFirstPart;
  uint32_t pixels = table + lw(table + kBlockLength);
  // The second part's arguments, kept across the first upload.
  if (order == 0) {
    cpu->s(0) = pixels, cpu->s(1) = cpu->a3(), cpu->s(2) = pixel_size;
    lib_call(cpu, lib.upload_part, table, cpu->a1(), cpu->a2());
  } else {
    cpu->s(0) = table, cpu->s(1) = cpu->a1(), cpu->s(2) = cpu->a2();
    lib_call(cpu, lib.upload_part, pixels, cpu->a3(), pixel_size);
  }
  lib_call(cpu, lib.upload_part, cpu->s(0), cpu->s(1), cpu->s(2));
  f.leave();
}
TA_LIB_COPIES(frame::upload_image, tamain_800705d4, boot_80010fe0, taos_8002b9e0, tamenu_8003225c);

}  // namespace frame
