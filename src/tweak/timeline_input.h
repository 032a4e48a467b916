// The author's pointer and keys on the timeline, as the tweak session takes
// them: the view (zoom and pan), the lanes as last laid out, presses, holds
// and releases on the ruler and the lanes, the wheel and the timeline's keys,
// each turned into TimelineEditor actions. Pointer places are the window's
// pixels; the panel's layout says where its parts are. No drawing here.
#pragma once

#include <functional>
#include <vector>

#include "tweak/music_analysis.h"
#include "tweak/timeline_editor.h"
#include "tweak/timeline_keys.h"
#include "tweak/timeline_layout.h"
#include "tweak/timeline_view.h"

namespace rv3 {

class TimelineInput {
 public:
  // `later` runs an action once the window's picture is complete (the actions
  // that change more than the entries' windows); headless, it may run it at once.
  using Later = std::function<void(std::function<void()>)>;
  TimelineInput(TimelineEditor& editor, const MusicAnalysis& music, Later later);

  // Where the panel lies this picture: the whole show is fitted the first
  // time, a new width keeps the zoom.
  void Place(const TimelineLayout& layout);
  // A click anywhere in the tweak window: the timeline has the keys while
  // the last click went to it.
  void Clicked(bool onTimeline) { hasKeys_ = onTimeline; }
  bool HasKeys() const { return hasKeys_; }

  // ---- The ruler: a press jumps there and a hold scrubs; with Shift the
  // press and the release draw the loop. ----
  void RulerPressed(double x, TimelineModifiers modifiers);
  void RulerHeld(double x);
  void RulerReleased(double x);
  bool DrawingLoop() const { return drawingLoop_; }
  double LoopAnchorMs() const { return loopAnchorMs_; }

  // ---- The lanes: a press on an entry begins its drag, a double press opens
  // it; the held pointer moves it (snapping by the modifiers), the release ends
  // the drag. A press on a mark of the recording's lane selects it and drags
  // it the same way; Delete deletes the selected mark before any entry. ----
  void LanesPressed(double x, double y, bool doubleClick);
  void PointerHeld(double x, TimelineModifiers modifiers);
  void PointerReleased();

  // ---- The view ----
  void PanBy(double pixels);
  // A wheel step zooms around the pointer; with Shift, or sideways, it pans.
  void Wheel(double x, double wheel, double wheelSideways, bool shift);

  // A timeline key while the timeline has the keys; true when taken.
  bool KeyDown(TimelineKey key, TimelineModifiers modifiers);

  // The lanes for the picture, after the input of this picture.
  void LayOutLanes();

  const TimelineLayout& Layout() const { return layout_; }
  const TimelineView& View() const { return view_; }
  const std::vector<int>& Lanes() const { return lanes_; }
  float LaneHeightNow() const { return laneHeight_; }
  double TimeAt(double x) const { return PointerTime(layout_, view_, x); }

 private:
  TimelineEditor& editor_;
  const MusicAnalysis& music_;
  Later later_;
  TimelineLayout layout_;
  TimelineView view_;
  bool fitted_ = false;
  std::vector<int> lanes_;  // the entries' lanes as last drawn
  float laneHeight_ = kTimelineMaxLaneHeight;
  bool hasKeys_ = false;
  bool drawingLoop_ = false;
  double loopAnchorMs_ = 0;
};

}  // namespace rv3
