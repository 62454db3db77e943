// What the renderer asks of the career screens' licence briefs.
#pragma once

// A licence brief's captured text is being held.
bool ta_brief_holding();

// STAND-IN test control, goes with the stand-in: what ta_brief_holding answers. Tests only.
void ta_brief_standin_holding(bool holding);
