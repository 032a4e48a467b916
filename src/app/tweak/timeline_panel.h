// The timeline panel of the tweak window, drawn with Dear ImGui: a ruler in
// seconds (and bars, where the tempo is known), the music's waveform, the
// beat grid, the sequence entries in lanes, the recording's lane (its events
// as ticks, their captions on hover, a value box and a menu for the selected
// one), the timing events, the loop and the play head. It reads what it draws from the session's
// TimelinePicture and hands the mouse over it to the session's TimelineInput.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "tweak/timeline_picture.h"
#include "tweak/tweak_session.h"
#include "tweak/waveform_envelope.h"

struct ImDrawList;

namespace rv3 {

class TimelinePanel {
 public:
  // The session's timeline (tweak mode); its deferred actions run once the
  // window's picture is complete.
  explicit TimelinePanel(TweakSession& session);
  // Told, in one line, where the panel's parts (the recording's lane last),
  // its save button and the edited entry's start box lie (window pixels) whenever that changes.
  void ReportLayoutTo(std::function<void(const std::string& line)> report) { report_ = std::move(report); }

  // Draws the panel at the cursor of the current ImGui window, `width` by
  // `height` pixels, and hands the mouse over it to the session.
  void Draw(float width, float height);
  bool HasKeys() const { return input_.HasKeys(); }
  const TimelineView& View() const { return input_.View(); }

 private:
  // A number box of the toolbar: shows `current` until typed in; the typed
  // text goes to `apply` when the typing ends, whose answer (why it was
  // refused, or nothing) is shown beside the box.
  struct TypedBox {
    std::string text;
    bool typing = false;
    std::string problem;
    float drawn[4] = {};  // x, y, width, height as last drawn; zero while hidden
  };
  void DrawToolbar(const TimelinePicture& picture);
  void DrawEntryBar(const TimelinePicture& picture);
  void DrawMarkBar(const TimelinePicture& picture);
  void DrawRecorded(ImDrawList* draw, const TimelineArea& area, const TimelinePicture& picture);
  void MarkMenu();
  void TypedNumberBox(const char* id, TypedBox& box, const std::string& current, const char* tooltip,
                      std::function<std::string(const std::string&)> apply);
  void DrawRuler(ImDrawList* draw, const TimelineArea& area, const TimelineBeats& beats);
  void DrawWaveform(ImDrawList* draw, const TimelineArea& area);
  void DrawBands(ImDrawList* draw, const TimelineArea& area);
  void DrawGrid(ImDrawList* draw, const TimelineArea& area, const TimelineBeats& beats);
  void DrawEntries(ImDrawList* draw, const TimelineArea& area, const TimelinePicture& picture);
  void DrawMarkers(ImDrawList* draw, const TimelineArea& area, const TimelinePicture& picture);
  void HandleRuler(const TimelineArea& area);
  void HandleLanes(const TimelineArea& area);
  void HandleZoomAndPan();
  void Later(std::function<void()> action);

  TweakSession& session_;
  TimelineEditor& editor_;  // its commands only; what is drawn comes from the picture
  TimelineInput& input_;
  const MusicAnalysis& music_;
  WaveformEnvelopeCache envelope_;
  std::function<void(const std::string& line)> report_;
  std::string reported_;
  float saveButton_[4] = {};  // x, y, width, height as last drawn
  TypedBox presetBox_, startBox_, endBox_, jumpBox_, markBox_;
};

}  // namespace rv3
