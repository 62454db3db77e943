// The host's side of the services the layers below it call (the run time's,
// the renderer's and the launcher window's): which function of the layers
// above answers each of their calls.
#pragma once
#include "launcher/launcher_services.h"
#include "render/render_host.h"
#include "runtime/services.h"

// The records of the real answers.
RuntimeServices host_runtime_services();
RenderHostServices host_render_services();
LauncherHostServices host_launcher_services();
// Puts them in force (g_rt_services, g_render_host, g_launcher_host); done
// once at start-up.
void host_connect_runtime();
