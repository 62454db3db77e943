// The host's side of the services the layers below it call (the run time's,
// the renderer's, the launcher window's, the front end's and the
// enhancements'): which function of the layers above answers each of their
// calls.
#pragma once
#include "enhance/enhance_services.h"
#include "frontend/fe_services.h"
#include "launcher/launcher_services.h"
#include "render/render_host.h"
#include "runtime/services.h"

#include <cstddef>

// What the executable switch clears of the hooks' state, in the order it
// clears it: the track mark (with the widescreen projection and the race
// HUD capture), the extra arcade course, the sky slots, the control patch,
// the restart patch and the custom race, told the executable now resident.
// A table so that a test can watch each reset run through the real switch.
using ExecReset = void (*)(const char* resident);
constexpr size_t kExecResets = 6;
extern ExecReset g_exec_resets[kExecResets];

// The records of the real answers.
RuntimeServices host_runtime_services();
RenderHostServices host_render_services();
LauncherHostServices host_launcher_services();
FrontendHostServices host_frontend_services();
EnhanceHostServices host_enhance_services();
// Puts them in force (g_rt_services, g_render_host, g_launcher_host,
// g_fe_host, g_enhance_host); done once at start-up.
void host_connect_runtime();
