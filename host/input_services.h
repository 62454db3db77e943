// What the host frame and window call of the input chain (devices, menus,
// rumble, force feedback).
#pragma once
#include "host/hidpad.h"
#include "host/input.h"
#include "host/wheel.h"
