// What the game benchmarks share: the run of a routine, the interrupt layer,
// the graphics, CD-ROM, sound and controller libraries started on their cells,
// the renderers' and the cars' views, the frame engine and the text rows, each
// on synthetic data. Every bench_game_<area>.cpp builds on them.
#pragma once
#include "host/host_headless.h"
#include "runtime/bios.h"
#include "runtime/cdrom.h"
#include "runtime/cdrom_local.h"
#include "runtime/cpu.h"
#include "runtime/gpu.h"
#include "runtime/gte.h"
#include "runtime/guest.h"
#include "runtime/mem.h"
#include "runtime/renderer.h"
#include "runtime/sched.h"
#include "runtime/services.h"
#include "runtime/sio.h"
#include "runtime/spu.h"
#include "runtime/timers.h"

#include <array>
#include <cstdint>
#include <initializer_list>
#include <utility>
#include <vector>

namespace benchmark {
class State;
}

namespace game_kit {

void run(NativeFn fn, uint32_t a0, uint32_t a1, uint32_t a2);

// The thread's own processor clock, in seconds: on a machine shared with
// builds a wall clock also counts the time the thread waits for a core.
double thread_seconds();
// Puts in the row's label the share of a 60 Hz frame (16.71 ms) that one
// iteration took, as a percentage ("frame 32.4%"): `seconds` over the row's
// iterations.
void frame_share(benchmark::State& state, double seconds);

// The interrupt layer on tamain's cells, with a synthetic manager table and
// two handlers that do nothing.
void no_work(CPU*);

extern const FuncEntry kHandlers[];

// Registers a module of the benchmarks' own routines, once for the program.
void add_module_once(const Module& m);

// A vertical blank without the devices' frame work: the interrupt alone.
void blank_only(uint64_t due);

void start_interrupt_layer();

// A renderer that draws nothing.
class NoDrawing : public Renderer {
 public:
  void triangle(const RVtx*, const RState&) override {}
  void rect(int, int, int, int, const RVtx&, const RState&, bool, bool) override {}
  void line(const RVtx&, const RVtx&, const RState&) override {}
  void fill(int, int, int, int, uint32_t) override {}
  void vram_write(int, int, int, int, const uint16_t*, bool, bool) override {}
  void vram_read(int, int, int, int, uint16_t* out) override { *out = 0; }
  void vram_copy(int, int, int, int, int, int, bool, bool) override {}
  void present(const DisplayInfo&) override {}
  const uint16_t* vram() const override { return pixels_; }

 private:
  uint16_t pixels_[1024 * 512] = {};
};

// The graphics library on tamain's cells (a synthetic driver table of the
// library's routines and the register cells), the manager running and
// nothing drawn, with both settings records and a list of 1,000 flat
// triangles planted.
constexpr uint32_t kGpuTable = 0x80104000, kDrawSetup = 0x80105000, kDisplaySetup = 0x80105100;
constexpr uint32_t kPrims = 0x80120000, kOrderTable = 0x80140000;

void start_graphics_library();

// The CD-ROM library on tamain's cells, the interrupt layer as above, and a
// ready callback that moves the sector's 2,048 bytes as the engine's does.
constexpr uint32_t kSectorDest = 0x80120000;

void move_sector(CPU* cpu);

extern const FuncEntry kCdCallbacks[];

void start_cd_library();

// The SPU library on tamain's cells, started on the interrupt layer above.
void start_spu_library();

// The sound driver on tamain's cells as its start leaves them, with the pitch
// and gain tables planted (synthetic).
void start_sound_driver();

// The 25 note slots of the sequencer state at seq held by the player's
// tracks, and the 24 voices of the table at voices playing for them.
void busy_slots_and_voices(uint32_t seq, uint32_t voices, uint32_t player, uint32_t bank);

// One player whose 25 busy note slots hold all 24 voices, for the ticks.
constexpr uint32_t kTickPlayer = 0x80160000, kTickBank = 0x80170000;
void sound_ticks_view();

// A frame's two tick parts, every voice's registers pending and still
// sounding, the tracks' pan moved by one.
void sound_ticks(uint32_t* pan);

// The model renderers' view (identity rotation, 512 ahead, the four side
// planes) and a synthetic 1,000-primitive part on it (125 of each kind,
// small polygons inside the view).
constexpr uint32_t kRPw = 0x1F800000, kROt = 0x80100000, kRVerts = 0x80108000;
constexpr uint32_t kRPart = 0x8010E000, kRPrims = 0x80110000, kRPackets = 0x80120000;
constexpr uint32_t kRRecordWords[8] = {4, 4, 6, 7, 7, 7, 9, 10};
void render_view();
void render_part();

// The same part as one car's body, its model and camera; the camera tests,
// the palette exchange, the wheels and the second pass stand in empty.
constexpr uint32_t kCModel = 0x801C0000, kCCam = 0x801D0000;

void empty_routine(CPU* cpu);

// Empty stand-ins in call slots for one benchmark, the slots' routines put
// back when it ends: a later row (the wheels) calls the real ones again.
class EmptySlots {
 public:
  explicit EmptySlots(std::initializer_list<NativeFn*> slots) {
    for (NativeFn* slot : slots) saved_.push_back({slot, *slot}), *slot = empty_routine;
  }
  ~EmptySlots() {
    for (auto& [slot, fn] : saved_) *slot = fn;
  }
  EmptySlots(EmptySlots&& other) noexcept : saved_(std::move(other.saved_)) { other.saved_.clear(); }
  EmptySlots(const EmptySlots&) = delete;
  EmptySlots& operator=(const EmptySlots&) = delete;

 private:
  std::vector<std::pair<NativeFn*, NativeFn>> saved_;
};

[[nodiscard]] EmptySlots car_body_view();

// The race's six cars on the car-body view, each drawn by the first car pass.
[[nodiscard]] EmptySlots six_car_view();

// A car's wheels and its second pass, on the renderers' view: the car at
// (0, 0, 3,000), a synthetic sine table, a 24-quad wheel (12 tread and 12
// side quads) for every level, and a flat model of 40 triangles and 60 quads
// under the body.
constexpr uint32_t kWSine = 0x80094280, kWTable = 0x800974b4, kWModel = 0x80130000;
constexpr uint32_t kWSet = 0x80134000, kWFlat = 0x80135000, kWPackets = 0x80140000;
constexpr uint32_t kWWrite = 0x800bfe7c;  // tamain's primitive write pointer

void car_view();

// One car's four wheels, on from the write pointer.
void car_wheels();

void car_second_pass();

// The controller library on tamain's cells (synthetic data: the console's
// port registers, the step table, an empty second port), its driver called
// as the vertical blank calls it.
// An executable's controller library started on its cells with a digital
// pad in the first port.
void start_pad_library_of(const uint8_t* sig, std::initializer_list<std::array<uint32_t, 2>> cells,
                          NativeFn start, uint32_t buffers);

void start_pad_library();

// One vertical blank's driver (tamain's when none is named); the deadline is
// the scheduler's, so the port's events come as the waits poll.
void pad_blank(NativeFn driver);
void pad_blank();

void start_taos_pad_library();

// The frame engine on tamain's records, on the graphics library above, with
// two 32-entry tables and a scene whose only routine is an exit test that
// ends the run when g_frames_left runs out.
constexpr uint32_t kSceneAt = 0x80106000, kTables = 0x80107000, kFramePrims = 0x80108000;
constexpr uint32_t kExitAt = 0x80004000;

extern uint32_t g_frames_left;

void exit_after(CPU* cpu);

extern const FuncEntry kScene[];

void start_frame_engine();

// The model's oval (tests/game/tamain/course/gen_course.py) parsed in the load area.
void start_course_queries();

// The race executable's text on a synthetic font (every printable code
// 8 x 10, no kerning) and synthetic texts; the bodies alone (Preservation),
// so no capture hook runs.
constexpr uint32_t kTxEntry = 0x80140000, kTxPackets = 0x80150000, kTxStrings = 0x80170000;
constexpr uint32_t kTxRows = 0x80160000;

// Returns the preservation mode to put back afterwards.
int32_t start_text();

void text_frame_start();

// taend's low layer on its cells: its manager and dispatcher with two
// callbacks in the vertical-blank slots, and its CD-ROM library with a ready
// callback that moves the sector's 2,048 bytes (the manager table synthetic).
void taend_move_sector(CPU* cpu);

extern const FuncEntry kTaendCdCallbacks[];

void start_taend_interrupt_layer();

// A call slot and the routine it held, to put back.
struct StageSlot {
  NativeFn& slot;
  NativeFn saved;
};

}  // namespace game_kit
