// Ctrl+C while the show or the launcher runs: the application's loop ends it
// in order, as closing the window would, and the program exits with the
// status a shell gives a program that SIGINT ended.
#pragma once

namespace rv3 {

inline constexpr int kInterruptedStatus = 130;  // 128 + SIGINT

// Notes SIGINT from now on, in place of SDL's own quit request; a SIGINT
// that the program was started to ignore stays ignored. On Windows, Ctrl+C
// in the console (interrupt_windows.cpp).
void WatchInterrupt();
// True once SIGINT has arrived since WatchInterrupt.
bool Interrupted();

}  // namespace rv3
