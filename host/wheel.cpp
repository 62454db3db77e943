// Racing wheels through DirectInput 8, and their force feedback.
#include "host/wheel.h"

#include "settings/config.h"
#include "host/input_devices.h"
#include "runtime/log.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace {

// Marks that no scan is planned; wheel_poll tests for this value before it compares next_scan with
// the clock.
constexpr uint64_t kNever = std::numeric_limits<uint64_t>::max();
// Lies far outside the magnitudes and periods that are sent, so the first value after forget_sent
// is always due. Against a magnitude of 0 the difference is 2147483648, which is why the due tests
// subtract in 64 bits.
constexpr int32_t kUnsent = std::numeric_limits<int32_t>::min();

enum Pedal { kGas, kBrake, kClutch, kPedals };

// The one open controller. wheel_init sets the interface and window, scan opens a device and fills
// in the rest, acquire makes its effects, and close_device clears what belongs to the device but
// keeps interface, window and focus.
struct Device {
  bool di = false;  // the DirectInput interface exists
  void* window = nullptr;
  bool open = false;
  std::string name;
  bool has_ffb = false;
  bool effects_made = false;
  bool effect[kEffCount] = {};
  // Which end of a pedal's axis means released. The setting fixes it in scan, or pedal() learns it
  // from the first reading close to an end.
  bool polarity_known[kPedals] = {};
  bool inverted[kPedals] = {};
  uint64_t next_scan = kNever;
  bool focused = true;
};

// The state of the force model between frames. wheel_poll writes the rim position and speed,
// wheel_ffb reads them and keeps the smoothed forces and the values last sent, so the poll belongs
// before the force update in a frame.
struct Model {
  float s = 0;  // smoothed cornering load
  float f = 0;  // smoothed aligning force
  // Two fading shocks: jolt is a signed push added to the steering force, bump the strength of a
  // vibration.
  float jolt = 0, bump = 0;
  int32_t last_impact = 0;
  bool impact_seen = false;
  uint64_t pulse_end = 0;
  float pulse_dir = 0;
  bool pulse = false;
  int32_t sent_constant = kUnsent;
  // Sent conditions are 0 or more, so forget_sent uses -1 here as its "nothing sent" mark.
  float sent_cond[kEffCount] = {};
  int32_t sent_periodic = kUnsent, sent_period = kUnsent;
  float rim = 0, rim_vel = 0;
  float prev_raw = 0;
  uint64_t prev_read = 0;
  bool have_prev = false;
};

Device dev;
Model model;

// Makes the next wheel_ffb send every existing effect again, needed whenever the device may no
// longer hold what was last sent.
void forget_sent() {
  model.sent_constant = kUnsent;
  for (float& c : model.sent_cond) c = -1.0f;
  model.sent_periodic = model.sent_period = kUnsent;
}

void clear_model() {
  model = Model{};
  forget_sent();
}

// A percentage setting as a factor: 100 gives 1, and the limits of 0 and 200 give 0 and 2.
float percent(const char* key) { return float(std::clamp(config_int(key, 100), 0, 200)) / 100.0f; }

std::string lower(std::string s) {
  for (char& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// x y z rx ry rz s0 s1 name the eight axes; anything else none.
int axis_index(const std::string& name) {
  for (int i = 0; i < 8; ++i)
    if (name == kWheelAxisNames[i]) return i;
  return -1;
}

const char* kPedalKey[kPedals] = {"wheel.gas_pedal", "wheel.brake_pedal", "wheel.clutch_pedal"};
const char* kPedalAxis[kPedals] = {"wheel.gas_axis", "wheel.brake_axis", "wheel.clutch_axis"};
const char* kPedalAxisDefault[kPedals] = {"y", "rz", "s0"};

// Acquires the device; with force feedback, makes the effects once per device
// and starts them again (unacquiring stops them).
bool acquire() {
  if (!wheelio_acquire()) return false;
  if (dev.has_ffb && !dev.effects_made) {
    // The autocenter property cannot be changed while a DirectInput device is acquired, so the
    // device is let go for the set-up and taken again before the effects are made.
    wheelio_unacquire();
    wheelio_autocenter_off();
    wheelio_acquire();
    static const WheelEffect order[] = {kEffSpring, kEffDamper, kEffFriction, kEffConstant, kEffPeriodic};
    for (WheelEffect e : order) dev.effect[e] = wheelio_effect_create(e);
    dev.effects_made = true;
    rt_log(0, "wheel: effects%s%s%s%s%s", dev.effect[kEffConstant] ? " constant" : "",
           dev.effect[kEffSpring] ? " spring" : "", dev.effect[kEffDamper] ? " damper" : "",
           dev.effect[kEffFriction] ? " friction" : "", dev.effect[kEffPeriodic] ? " periodic" : "");
  }
  if (dev.has_ffb) {
    for (int e = 0; e < kEffCount; ++e)
      if (dev.effect[e]) wheelio_effect_start(WheelEffect(e));
    forget_sent();
  }
  return true;
}

// Releases the effects before the device they belong to. No new scan is planned here: the next one
// waits for wheel_devices_changed.
void close_device() {
  if (!dev.open) return;
  static const WheelEffect order[] = {kEffConstant, kEffSpring, kEffDamper, kEffFriction, kEffPeriodic};
  for (WheelEffect e : order)
    if (dev.effect[e]) wheelio_effect_release(e);
  clear_model();
  wheelio_close();
  dev.open = false;
  dev.has_ffb = false;
  dev.effects_made = false;
  for (bool& e : dev.effect) e = false;
  dev.name.clear();
  dev.next_scan = kNever;
}

void scan() {
  // Cleared first, so a scan that finds nothing is not repeated each frame.
  dev.next_scan = kNever;
  if (config_int("wheel.enabled", 1) == 0) return;
  std::vector<WheelDevice> list = wheelio_devices();
  std::string pattern = lower(config_str("wheel.device", ""));
  int chosen = -1;
  for (size_t i = 0; i < list.size() && chosen < 0; ++i) {
    // Without a configured name the first device of the one accepted type is taken; with one, the
    // first device whose name contains it, in any letter case and of any type.
    if (pattern.empty() ? list[i].type == 0x16 : lower(list[i].name).find(pattern) != std::string::npos)
      chosen = int(i);
  }
  if (chosen < 0 || !wheelio_open(chosen)) return;
  dev.open = true;
  dev.name = list[size_t(chosen)].name;
  dev.effects_made = false;
  for (bool& e : dev.effect) e = false;
  dev.has_ffb = list[size_t(chosen)].ffb && config_int("wheel.ffb", 100) > 0;
  // If the access that force feedback needs is refused, the wheel is still used for input alone.
  if (!wheelio_cooperate(dev.has_ffb)) {
    dev.has_ffb = false;
    wheelio_cooperate(false);
  }
  wheelio_ranges();
  std::string all = config_str("wheel.pedals", "auto");
  for (int p = 0; p < kPedals; ++p) {
    std::string v = config_str(kPedalKey[p], "");
    if (v.empty()) v = all;
    dev.polarity_known[p] = v == "normal" || v == "inverted";
    dev.inverted[p] = v == "inverted";
  }
  // Must come before acquire: a new device starts with no old forces, rim speed or sent values.
  clear_model();
  rt_log(0, "wheel: %s%s", dev.name.c_str(), dev.has_ffb ? " (force feedback)" : "");
  acquire();
}

float pedal(int p, const WheelState& st) {
  int a = axis_index(config_str(kPedalAxis[p], kPedalAxisDefault[p]));
  if (a < 0) return 0;
  float v = st.axes[a];
  if (!dev.polarity_known[p]) {
    // An axis that has not reported yet can read 0, which tells nothing, so the pedal counts as
    // released until a reading lies near an end. A first reading of +1 is taken as the rest
    // position and sets inverted; then +1 gives 0, 0 gives 0.5 and -1 gives 1.
    if (std::fabs(v) < 0.9f) return 0;
    dev.polarity_known[p] = true;
    dev.inverted[p] = v > 0;
  }
  float out = dev.inverted[p] ? (1 - v) / 2 : (1 + v) / 2;
  return std::clamp(out, 0.0f, 1.0f);
}

float sign(float v) { return v < 0 ? -1.0f : 1.0f; }

}  // namespace

void wheel_init(void* window) {
  dev.window = window;
  dev.next_scan = indev_ms();
  dev.focused = true;
  // With wheels disabled here the interface is not created, and wheel_poll returns at once from
  // then on.
  if (config_int("wheel.enabled", 1) != 0) dev.di = wheelio_create(window);
}

void wheel_set_focus(bool focused) {
  // Only gaining focus needs work here, as acquire also restarts the effects. While focus is lost,
  // wheel_ffb brings its gain to 0 instead.
  bool gained = focused && !dev.focused;
  dev.focused = focused;
  if (gained && dev.open) acquire();
}

// The half second lets a burst of change notices settle, since each one moves the scan further
// back. wheel_poll looks at this time only while no device is open.
void wheel_devices_changed() { dev.next_scan = indev_ms() + 500; }

void wheel_poll(WheelState& out) {
  out = WheelState{};
  if (!dev.di) return;
  if (!dev.open) {
    if (dev.next_scan == kNever || indev_ms() < dev.next_scan) return;
    scan();
    if (!dev.open) return;
  }
  // A failed poll usually means the device was lost to another program. If it cannot be taken
  // back, the wheel is still reported as connected, with neutral controls.
  if (!wheelio_poll()) {
    if (!acquire()) {
      out.connected = 1;
      out.ffb = dev.has_ffb;
      out.name = dev.name;
      return;
    }
    wheelio_poll();
  }
  WheelRaw raw;
  int32_t code = wheelio_state(raw);
  if (code == kDiNotInitialized || code == kDiUnplugged) {
    close_device();
    return;
  }
  if (code != 0) {
    acquire();
    return;
  }
  out.connected = 1;
  out.ffb = dev.has_ffb;
  out.name = dev.name;
  for (int i = 0; i < 8; ++i) out.axes[i] = std::clamp(float(raw.axes[i]) / 10000.0f, -1.0f, 1.0f);

  int sa = axis_index(config_str("wheel.steer_axis", "x"));
  float s = sa < 0 ? 0 : out.axes[sa];
  if (config_int("wheel.invert_steering", 0) != 0) s = -s;
  out.steer_raw = s;
  uint64_t now = indev_ms();
  // Two polls in the same millisecond would divide by zero. For a steady turn the smoothed speed
  // settles at half the axis change per second: 0.01 in every 10 ms is 1 per second and gives 0.5.
  if (model.have_prev && now > model.prev_read) {
    float t = float(now - model.prev_read);
    model.rim_vel = model.rim_vel * 0.7f + ((s - model.prev_raw) * 0.3f * 1000.0f / t) * 0.5f;
  }
  model.prev_raw = s;
  model.prev_read = now;
  model.have_prev = true;
  model.rim = s;

  int rotation = config_int("wheel.rotation", 900), lock = config_int("wheel.steer_lock", 0);
  // With a rotation of 900 and a lock of 540, a reading of 0.3 becomes 0.5, and 0.6 is already
  // full steering.
  out.steer = (rotation > 0 && lock > 0) ? std::clamp(s * float(rotation) / float(lock), -1.0f, 1.0f) : s;

  out.gas = pedal(kGas, out);
  out.brake = pedal(kBrake, out);
  out.clutch = pedal(kClutch, out);
  for (int b = 0; b < 64; ++b)
    if (raw.buttons[b] & 0x80) out.buttons |= uint64_t(1) << b;
  // DirectInput gives the hat in hundredths of a degree, so 9000 becomes 90; a low word of 0xFFFF
  // means centred.
  out.hat = (raw.pov & 0xFFFF) == 0xFFFF ? -1 : int32_t(raw.pov / 100);
}

void wheel_ffb(const WheelFfb& in) {
  if (!dev.open || !dev.has_ffb) return;
  float G = dev.focused ? percent("wheel.ffb") : 0.0f;
  float SA = percent("wheel.self_align"), SP = percent("wheel.spring"), DA = percent("wheel.damper"),
        FR = percent("wheel.friction"), RF = percent("wheel.road_feel"), CO = percent("wheel.collisions");

  float F, P, cs, cd, cf;
  int32_t period;
  if (in.active) {
    // The floor under the speed keeps the divisions below finite, and the slip terms stay 0 up to
    // 1.5, where small sideways motion would give wild angles.
    float v = std::fabs(in.speed), x = std::max(0.5f, v);
    float skid = 0, turn = 0;
    if (v > 1.5f) {
      skid = std::atan2(in.lateral, x);
      turn = in.yaw * 1.25f / x;
    }
    float A = 0.7f * in.front_angle - (skid + turn);
    if (in.speed < -0.5f) A = -0.4f * A;
    // Fades the aligning force in with speed: about 0.46 at a speed of 3, full from 14 on.
    float sf = std::min(v / 3, 1.0f) * std::min(std::sqrt(v / 14), 1.0f);
    float lf = std::clamp(1 - 0.035f * in.load, 0.65f, 1.45f);
    model.s += (in.lat_load - model.s) * 0.25f;
    // Grip loss lightens the cornering part: full up to an angle of 0.11, 0.6 at 0.21, and never
    // under 0.35.
    float d = (std::fabs(A) - 0.11f) * 4;
    float gl = d < 0 ? 1.0f : 1 - std::min(d, 0.65f);
    float a = A / 0.11f;
    // Peaks at 1 when the angle is 0.11 and falls off beyond it, to about 0.45 at twice that, so
    // the wheel goes light as the front tyres slide.
    float trail = a * std::exp((1 - a * a) / 2);
    float target = SA * (std::tanh(model.s / 11) * -0.38f * gl + trail * -0.62f * sf * lf);
    model.f += (target - model.f) * 0.45f;
    F = model.f;

    // The first count seen is only a baseline; otherwise impacts from before control began would
    // shake the wheel.
    if (!model.impact_seen) {
      model.impact_seen = true;
      model.last_impact = in.impact_count;
    } else if (in.impact_count != model.last_impact) {
      model.last_impact = in.impact_count;
      if (in.impact >= 3) {
        // A hit without a clear side pushes against the jolt still fading, so repeated hits
        // alternate. An impact of 7 gives a strength of 0.5, and 12 or more gives 1.
        float dir = std::fabs(in.impact_side) > 0.25f ? sign(in.impact_side) : (model.jolt > 0 ? -1.0f : 1.0f);
        model.jolt = CO * std::clamp((in.impact - 2) / 10, 0.3f, 1.0f) * dir;
      } else {
        model.bump = std::max(model.bump, std::clamp(in.impact / 3, 0.15f, 0.6f));
      }
    }

    float O = std::clamp(0.7f * in.motor_strong + 0.2f * in.motor_weak, 0.0f, 1.0f);
    float R0 = std::clamp((std::fabs(in.roughness) - 6) / 40, 0.0f, 0.5f);
    P = RF * std::max({R0, model.bump, O}) * 0.6f;
    period = model.bump > O ? 33000 : in.motor_strong > in.motor_weak ? 50000 : 25000;

    float k = std::min(v / 45, 1.0f);
    cs = 0.04f + 0.14f * k;
    cd = 0.1f + 0.12f * (1 - k);
    cf = FR * (0.04f + 0.3f * std::max(0.0f, 1 - v / 6));

    F += model.jolt;
    // Fades per call, not per second: a full jolt of 1 drops under 0.01 and is cleared after 21
    // calls.
    model.jolt *= 0.8f;
    model.bump *= 0.85f;
    if (std::fabs(model.jolt) < 0.01f) model.jolt = 0;
    if (model.bump < 0.02f) model.bump = 0;
  } else {
    model.s = model.f = model.jolt = model.bump = 0;
    model.impact_seen = false;
    F = 0;
    P = 0;
    period = 40000;
    cs = 0.1f;
    cd = 0.12f;
    cf = 0;
  }

  int rotation = config_int("wheel.rotation", 900), lock = config_int("wheel.steer_lock", 0);
  // Soft lock: a push back once the rim passes the game's lock. With 540 of 900 degrees it starts
  // at 0.6 and is full at 0.62, sooner if the rim is still moving outward.
  if (lock > 0 && lock < rotation && config_int("wheel.soft_lock", 1) != 0) {
    float L = float(lock) / float(rotation);
    float o = std::fabs(model.rim) - L;
    if (o > 0) {
      float outward = model.rim_vel * sign(model.rim);
      float u = std::max(0.0f, outward) * 0.5f + o / 0.02f;
      float K = std::min(u, 1.0f) * 0.9f * sign(model.rim);
      // Divided by the gain that is multiplied in below, so the stop keeps its strength at any
      // force setting from 5 percent up.
      F -= K / std::max(0.05f, G);
    }
  }

  float gain = G;
  // The test pulse replaces the modelled force, and its gain is at least 0.5, so it can be felt at
  // a low setting or without focus.
  if (model.pulse) {
    if (indev_ms() < model.pulse_end) {
      F = 0.6f * model.pulse_dir;
      gain = std::max(0.5f, G);
    } else {
      model.pulse = false;
    }
  }

  F *= gain;
  F = wheel_lift(F, float(std::clamp(config_int("wheel.min_force", 0), 0, 50)) / 100.0f);

  if (config_int("wheel.ffb_invert", 0) != 0) F = -F;
  // The model works in the steering direction after inversion, so the sign that goes to the device
  // depends on that setting too.
  if (config_int("wheel.invert_steering", 0) == 0) F = -F;
  int32_t mag = int32_t(std::lround(std::clamp(F, -1.0f, 1.0f) * 10000.0f));
  if (dev.effect[kEffConstant] && wheel_constant_due(mag, model.sent_constant)) {
    wheelio_set_constant(mag);
    model.sent_constant = mag;
  }

  // Indexed by WheelEffect, so the order here must follow that enumeration. The friction entry
  // already holds its percentage.
  const float cond[kEffCount] = {0, cs * SP * gain, cd * DA * gain, cf * gain, 0};
  for (WheelEffect e : {kEffSpring, kEffDamper, kEffFriction}) {
    if (!dev.effect[e] || !wheel_condition_due(cond[e], model.sent_cond[e])) continue;
    wheelio_set_condition(e, int32_t(std::clamp(cond[e] * 10000.0f, 0.0f, 10000.0f)));
    model.sent_cond[e] = cond[e];
  }

  int32_t pm = int32_t(std::lround(std::clamp(P * gain, 0.0f, 1.0f) * 10000.0f));
  if (dev.effect[kEffPeriodic] && wheel_periodic_due(pm, model.sent_periodic, period, model.sent_period)) {
    wheelio_set_periodic(pm, period);
    model.sent_periodic = pm;
    model.sent_period = period;
  }
}

bool wheel_constant_due(int32_t magnitude, int32_t last) {
  // Small changes are held back to spare the device, but a return to exactly 0 goes out at once,
  // or a faint force would stay on the rim.
  return std::llabs(int64_t(magnitude) - int64_t(last)) > 29 || (magnitude == 0 && last != 0);
}

bool wheel_condition_due(float value, float last) { return std::fabs(value - last) >= 0.004f; }

bool wheel_periodic_due(int32_t magnitude, int32_t last, int32_t period, int32_t last_period) {
  return std::llabs(int64_t(magnitude) - int64_t(last)) > 59 || (magnitude == 0 && last != 0) ||
         period != last_period;
}

float wheel_lift(float f, float m) {
  // With m at 0.1 a force of 0.5 becomes 0.55. Forces up to 0.003 stay as they are, so a resting
  // wheel does not jump between -m and m.
  if (m > 0 && std::fabs(f) > 0.003f) return sign(f) * ((1 - m) * std::fabs(f) + m);
  return f;
}

void wheel_test_pulse(int direction) {
  model.pulse = true;
  model.pulse_dir = float(direction);
  // A second pulse within the 350 ms starts the time again. Only wheel_ffb plays and ends it.
  model.pulse_end = indev_ms() + 350;
}

void wheel_shutdown() {
  // The device has to be closed before the interface it came from is released.
  close_device();
  if (dev.di) wheelio_release();
  dev.di = false;
}

void wheel_reset_for_tests() {
  dev = Device{};
  clear_model();
}
