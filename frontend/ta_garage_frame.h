// The garage pages' share of each career page step.
#pragma once

// Once a page step, after the race pages'.
void ta_garage_frame();
