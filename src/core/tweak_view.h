// How tweak mode plays the show. By default it draws the working preset alone
// at half the running time, without music; the timeline can switch to the
// whole show, pause the running time and loop a passage. The tweak window
// writes this record; the main loop reads it.
#pragma once

#include <cstdint>

namespace rv3 {

struct TweakView {
  // Every sequence entry at the running time with the music, as a normal run
  // draws them; false: the working preset alone, silent.
  bool WholeShow = false;
  // In the whole-show view, the sequence entry that draws the working preset
  // in place of its stored preset; -1 for none.
  int EditedEntry = -1;
  // The preset the working preset was loaded from: the working preset alone
  // follows that preset's reactions to the music.
  int WorkingPresetSource = 0;
  // The running time stands still, and the music with it.
  bool Paused = false;
  // With LoopEnd > LoopStart the running time wraps inside [LoopStart,
  // LoopEnd), the music with it.
  uint32_t LoopStart = 0;
  uint32_t LoopEnd = 0;

  bool Looping() const { return LoopEnd > LoopStart; }
};

}  // namespace rv3
