// What the renderer asks of the career screens' licence briefs.
#pragma once

// A licence brief's captured text is being held.
bool ta_brief_holding();
