// The built-in commented default settings file: parsed before the user's file
// so every key it names has a value, and written out verbatim when the file is
// missing. The key lines that carry a comment put its ';' in the 26th column.
#include "settings/config.h"

namespace {

// The raw string opens on the first comment line, so the text has no blank line at its top, and it
// runs to the closing )ini" mark, so quotes and brackets need no escapes. parse_into cuts each
// line at its first ';': no default here can hold one, while a comment may hold '=' or '['. The
// render_width line under [video], for example, gives "video.render_width" the text "2560",
// trailing blanks trimmed. A key given twice in a section keeps its last value. A header must
// start in the first column, because lost_sections tests line[0] of this text.
const char kDefaultText[] = R"ini(; Torvi Ancala Enhanced settings
[game]
; Path to the .cue or .chd of your Torvi Ancala (USA) disc image. Leave empty to
; search next to the exe and up to two folders above it (plus their subfolders).
disc=
arcade_extra_courses=1   ; Arcade courses 9-12: Special Stage Route 11, Autumn Ring Mini, Sunset Coast Road, Test Course
autosave=1               ; write the memory card save as progress is made, with a "Progress saved" card
smart_ai=1               ; opponents spread over the road, brake safer and race you (pass, leave room, defend); 0 = the game's own
unlock_all=1             ; Arcade: every course and every maker's cars open (the memory card save is not changed)
stable_braking=1         ; your car no longer snaps round when you brake or lift off with the wheel turned; 0 = the game's own
interior_view=1          ; the in-car camera (R1 by default) sits in the driver's seat, with a cockpit
interior_x=-0.36         ; its eye point in metres from the car's centre (x right, y up, z forward): the driver's seat
interior_y=1.05
interior_z=-0.35
restart_option=1         ; "Restart" in the in-race pause menu (races, time trials, licence tests)
original_game=0          ; 1 = Preservation Mode: every enhancement off (the game as it was on KV1); 2 = Preservation+:
                         ; the same, but races keep the resolution, 16:9, the whole track and geometry correction
                         ; (the [video] widescreen / full_track / pgxp settings); from the next start

[update]
check=1                  ; look for a newer release at startup (the startup window offers it)

[video]
render_width=2560        ; internal resolution (2560x1440 = 1440p)
render_height=1440
window_width=0           ; 0 = fit to monitor
window_height=0
fullscreen=0             ; F11 toggles borderless fullscreen
widescreen=1             ; 16:9 field of view and presentation
hud=2                    ; widescreen HUD: 1 = 4:3 centred, 2 = pulled to the screen edges, 0 = stretched
hud_style=1              ; race HUD: 1 = redrawn HD HUD, 0 = the game's own 320x240 HUD
pgxp=1                   ; geometry correction (sub-pixel + perspective-correct textures)
texture_filter=1         ; smooth (bilinear) textures on 3D scenery; 0 = sharp KV1 texels
full_track=1             ; 1 = draw the whole track (no pop-in); 0 = game's own draw distance
draw_distance=2.0        ; with full_track=0: multiplier on the game's far clip distance
full_detail_cars=1       ; 1 = cars keep their full-detail model and wheels at any distance
full_mirror=1            ; 1 = the rear-view mirror draws the sky dome and distant hills like the main view
hd_sky=1                 ; HD race skies: hd/sky_*.png in the program's folder, where there are any
hd_hills=1               ; HD distant hills: hd/hill_*.png in the program's folder, where there are any
menu_ssaa=2              ; menu car models: supersampling (anti-aliasing) factor per axis, 1..4; 0 = off
menu_art=1               ; HD front-end art (title items, Arcade menus): hd/<hash>.png in the program's folder

[input]
; controller = rumblor (analog sticks; gas / brake on the right stick, set the game's
;              controller options to "analog") | digital (standard Kivora pad)
controller=rumblor
vibration=100            ; rumble strength in percent (0 = off)
trigger_effects=1        ; Hapticor adaptive triggers: brake and throttle resistance
analog_triggers=1        ; gas and brake each on their own analogue trigger / pedal (both at once works)
; Xbox pads use XInput; Hapticor / Rumblor 4 are read directly (USB or Bluetooth)
; and use the same pad.* names (pad.a = Cross, pad.b = Circle, pad.x = Square,
; pad.y = Triangle, pad.back = Create/Share/touchpad, pad.start = Options).
;
; Bindings: any of
;   pad.a pad.b pad.x pad.y pad.lb pad.rb pad.lt pad.rt pad.back pad.start
;   pad.ls pad.rs pad.dpup pad.dpdown pad.dpleft pad.dpright
;   pad.lx pad.ly pad.rx pad.ry (full axes) or pad.lx- pad.lx+ (half axes)
;   key.<name>: A-Z 0-9 UP DOWN LEFT RIGHT SPACE ENTER SHIFT CTRL ALT TAB BACKSPACE
;               INSERT DELETE HOME END PGUP PGDN F1-F12 NUM0-NUM9 COMMA PERIOD ...
;   wheel.b<n> (wheel button n, from 0), wheel.hat_up / _down / _left / _right,
;   wheel.<axis> or wheel.<axis>+ / - (x y z rx ry rz s0 s1)
; Combine alternatives with |.
;
; --- analog sticks (rumblor mode) ---
steer=pad.lx             ; left stick X
steer_y=pad.ly           ; left stick Y
gas=pad.rt|pad.ry+       ; right stick up (analogue)
brake=pad.lt|pad.ry-     ; right stick down (analogue)
right_x=pad.rx
right_y=pad.ry           ; right stick Y as the game sees it (gas / brake above come on top)
steer_deadzone=0.08
steer_curve=1.0          ; >1 = finer control near centre
trigger_deadzone=0.02
;
; --- buttons ---
d_cross=pad.a|key.Z|wheel.b0
d_circle=pad.b|key.X|wheel.b2
d_square=pad.x|key.A|wheel.b1
d_triangle=pad.y|key.S|wheel.b3
d_l1=pad.lb|key.Q|wheel.b5
d_r1=pad.rb|key.W|wheel.b4
d_l2=key.E               ; triggers drive gas / brake above
d_r2=key.R
d_l3=pad.ls|wheel.b11
d_r3=pad.rs|wheel.b10
d_select=pad.back|key.BACKSPACE|wheel.b8
d_start=pad.start|key.ENTER|wheel.b9
d_up=pad.dpup|key.UP|wheel.hat_up
d_down=pad.dpdown|key.DOWN|wheel.hat_down
d_left=pad.dpleft|key.LEFT|wheel.hat_left
d_right=pad.dpright|key.RIGHT|wheel.hat_right

[wheel]
; Racing wheels (DirectInput: Logitech, Thrustmaster, Fanatec ...). Steering and pedals
; drive the car directly; its buttons are bound in [input] (wheel.b<n>).
enabled=1
device=                  ; empty = first driving controller; else part of its name
steer_axis=x             ; axes: x y z rx ry rz s0 s1 (none = unused)
gas_axis=y
brake_axis=rz
clutch_axis=s0
pedals=auto              ; auto | inverted (released = axis max) | normal
rotation=900             ; the wheel's rotation in degrees, with steer_lock
steer_lock=0             ; >0: degrees of rim travel for full lock (e.g. 540); 0 = whole wheel
invert_steering=0
soft_lock=1              ; with steer_lock: the wheel stops where the car's steering runs out
; force feedback, each in percent (0 = off, up to 200)
ffb=100                  ; overall strength
self_align=100           ; the tyres' pull: cornering weight, lightens as the front slides, counter-steers
collisions=100           ; jolts from hits
road_feel=100            ; kerbs, gravel, bumps and scrapes (vibration)
spring=100               ; castor centring (light; the tyres do most of it)
damper=100               ; weight while the rim turns, most at low speed
friction=100             ; tyre scrub when parked and slow
min_force=0              ; 0-50: lift small forces past a geared wheel's dead zone (Logitech G29 / G920: ~8)
ffb_invert=0             ; 1 if the forces push the wrong way
; (older files: button_<n> = pad.* name still works)
)ini";

}  // namespace

// config_load parses this text before the player's file, so edits here reach existing files too. A
// new [section] makes lost_sections true for a file without it, and the next config_set on the
// loaded file rebuilds it from this text with the player's values written in. A new [input]
// binding that names "wheel." stays in the map beside an older file's bindings and stops
// migrate_wheel_bindings from adding the old buttons and the hat. The typed settings have their
// defaults in kSettings as well, used before loading and when a value is empty, so a default
// changed here has to change there to stay equal.
const std::string& config_default_text() {
  // Built on the first call and then kept, so a caller that runs during another file's static
  // initialisation gets the whole text too. sizeof counts the zero that ends the literal, and the
  // 1 taken off leaves it out: for "a=1\n" sizeof gives 5 and the string holds 4 characters. With
  // the zero kept, a newly created settings file would end in a stray zero byte. This works only
  // while kDefaultText is an array; for a pointer, sizeof would give the pointer's own size and
  // cut the text short.
  static const std::string text(kDefaultText, sizeof kDefaultText - 1);
  // Callers share this one string, so the reference is const and stays good until static objects
  // are destroyed at exit. rebuilt_lines edits lines copied from it, and config_set changes the
  // map and the file, so config_default still answers "2560" for "video.render_width" after the
  // player has chosen another width.
  return text;
}
