// The tweak window (Form2) as the application's loop sees it: a second SDL
// window beside the show, drawn with Dear ImGui, open only in tweak mode.
#pragma once

#include <SDL.h>

#include <memory>

#include "scene/data_folder_watch.h"
#include "tweak/music_analysis.h"

namespace rv3 {

class TForm1;

class TweakWindow {
 public:
  virtual ~TweakWindow() = default;
  // Takes the events that belong to the tweak window; true when consumed.
  virtual bool HandleEvent(const SDL_Event& event) = 0;
  // Draws the window once and runs its one-second timer; called once per turn
  // of the application's loop, between frames of the show.
  virtual void Update() = 0;
  // What the timeline shows of the music: a worker fills it in tweak mode.
  MusicAnalysis& Music() { return music_; }

 private:
  MusicAnalysis music_;
};

// Creates Form2. In tweak mode its window opens beside the show and watches
// the data folder with `watch` (started before the show's files were read);
// otherwise it closes itself at once and stays unseen.
std::unique_ptr<TweakWindow> CreateTweakWindow(TForm1& form1, DataFolderWatch watch);

}  // namespace rv3
