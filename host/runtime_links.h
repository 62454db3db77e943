// The host's side of the run time's services: which function of the layers
// above answers each of the run time's calls.
#pragma once
#include "runtime/services.h"

// The record of the real answers.
RuntimeServices host_runtime_services();
// Puts them in force (g_rt_services); done once at start-up.
void host_connect_runtime();
