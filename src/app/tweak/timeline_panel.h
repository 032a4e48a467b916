// The timeline panel of the tweak window, drawn with Dear ImGui: a ruler in
// seconds (and bars, where the tempo is known), the music's waveform, the
// beat grid, the sequence entries in lanes, the timing events, the loop and
// the play head. The author's mouse and keys become TimelineEditor actions.
#pragma once

#include <SDL.h>

#include <functional>
#include <memory>
#include <vector>

#include "tweak/music_analysis.h"
#include "tweak/timeline_editor.h"

struct ImDrawList;

namespace rv3 {

class TimelinePanel {
 public:
  // `later` queues an action to run once the window's picture is complete
  // (editor actions that change more than the entries' windows).
  TimelinePanel(TimelineEditor& editor, const MusicAnalysis& music,
                std::function<void(std::function<void()>)> later);

  // Draws the panel at the cursor of the current ImGui window, `width` by
  // `height` pixels, and takes the mouse over it.
  void Draw(float width, float height);
  // A key pressed in the tweak window: the timeline's keys act while the
  // timeline has the keyboard (the last click went to it). True when taken.
  bool KeyDown(SDL_Keycode key, Uint16 modifiers);
  bool HasKeys() const { return hasKeys_; }
  const TimelineView& View() const { return view_; }

 private:
  struct Area {
    float left, top, width, height;
  };
  void DrawToolbar();
  void DrawRuler(ImDrawList* draw, const Area& area, const TimelineBeats& beats);
  void DrawWaveform(ImDrawList* draw, const Area& area);
  void DrawGrid(ImDrawList* draw, const Area& area, const TimelineBeats& beats);
  void DrawEntries(ImDrawList* draw, const Area& area, const std::vector<int>& lanes, float laneHeight);
  void DrawMarkers(ImDrawList* draw, const Area& area);
  void HandleRuler(const Area& area);
  void HandleLanes(const Area& area, const std::vector<int>& lanes, float laneHeight,
                   const TimelineBeats& beats);
  void HandleZoomAndPan(const Area& area);
  void Later(std::function<void()> action) { later_(std::move(action)); }

  TimelineEditor& editor_;
  const MusicAnalysis& music_;
  std::function<void(std::function<void()>)> later_;
  TimelineView view_;
  std::vector<int> lanes_;  // the entries' lanes as last drawn
  float laneHeight_ = 20;
  bool fitted_ = false;
  bool hasKeys_ = false;
  // A Shift+drag on the ruler: where the loop being drawn began.
  bool drawingLoop_ = false;
  double loopAnchorMs_ = 0;
  // The waveform's envelope per pixel for the view and peaks it was made for.
  std::shared_ptr<const WaveformPeaks> envelopePeaks_;
  TimelineView envelopeView_;
  std::vector<float> envelopeLow_, envelopeHigh_;
};

}  // namespace rv3
