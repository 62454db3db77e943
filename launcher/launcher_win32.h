// The launcher window's Windows seams, for the tests that drive the real
// window: the Direct2D factory maker and the updater the offer uses.
#pragma once
#include "launcher/launcher.h"

#include <windows.h>

// Makes the Direct2D factory; null restores D2D1CreateFactory.
using LauncherD2DMaker = HRESULT (*)(REFIID iid, void** factory);
void launcher_set_d2d_maker(LauncherD2DMaker maker);
// The updater of the next run_launcher calls; an empty record restores the build's.
void launcher_set_updater(const launcher::Updater& updater);
// The family the window's text format asked for `wanted` is made with: one
// the system's font collection has (the rule of `launcher::font_family`).
std::wstring launcher_font_family(const std::wstring& wanted);

// Tests: the next EndDraw of the window reports `result` instead of its own
// (D2DERR_RECREATE_TARGET, as after a driver reset); the render targets made
// and the frames drawn to the end so far; the layout's scale now.
void launcher_end_draw_reports_once(HRESULT result);
int launcher_targets_made();
int launcher_frames_drawn();
float launcher_scale();
