// The two screen savers that FXMAIN's "Screen Saver" item runs: each shows
// its animation until Esc and ends leaving a cleared text screen.
#pragma once

namespace fx {

// REPOSO1: bouncing four-sided figures with fading trails, 320x200 graphics.
void RunReposo1();
// REPOSO2: a flight through a field of stars on the 80x50 text screen.
void RunReposo2();

}  // namespace fx
