// The timeline panel drawn with ImGui's draw lists. Only what lies in view is
// drawn: entries, grid lines, markers and one waveform column per pixel (the
// envelope is made again only when the view or the peaks change).
#include "app/tweak/timeline_panel.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "imgui.h"
#include "scene/number_text.h"

namespace rv3 {
namespace {

constexpr float kMinGridSpacing = 6;   // pixels between grid lines at least
constexpr float kMinTickSpacing = 70;  // pixels between labelled ruler ticks at least

const ImU32 kBackground = IM_COL32(246, 245, 240, 255);
const ImU32 kRulerBackground = IM_COL32(226, 224, 216, 255);
const ImU32 kTickColour = IM_COL32(90, 90, 90, 255);
const ImU32 kWaveColour = IM_COL32(120, 140, 170, 255);
// Beat and bar lines are translucent black, so they darken whatever lies beneath them without
// hiding it.
const ImU32 kBeatColour = IM_COL32(0, 0, 0, 28);
const ImU32 kBarColour = IM_COL32(0, 0, 0, 70);
const ImU32 kMarkerColour = IM_COL32(150, 40, 170, 255);
const ImU32 kPlayHeadColour = IM_COL32(220, 30, 30, 255);
// The loop range is translucent so that the waveform, entries and markers drawn over it stay
// legible.
const ImU32 kLoopColour = IM_COL32(60, 160, 60, 45);
const ImU32 kLoopEdgeColour = IM_COL32(40, 130, 40, 255);
const ImU32 kTextColour = IM_COL32(20, 20, 20, 255);
const ImU32 kRecordedBackground = IM_COL32(232, 236, 244, 255);
const ImU32 kRecordedMarkColour = IM_COL32(40, 80, 170, 255);
const ImU32 kSelectedMarkColour = IM_COL32(230, 120, 0, 255);
const ImU32 kProblemColour = IM_COL32(200, 25, 25, 255);

// Every preset its own colour, far from its neighbours' (golden-ratio hues).
ImU32 PresetColour(int preset, float value) {
  float r = 0, g = 0, b = 0;
  // Each hue is the preset times 0.618034, wrapped into 0..1. Example: presets 1, 2 and 3 get hues
  // 0.618, 0.236 and 0.854. Saturation is fixed, and the caller chooses the brightness.
  ImGui::ColorConvertHSVtoRGB(std::fmod(preset * 0.618034f, 1.0f), 0.42f, value, r, g, b);
  return ImGui::ColorConvertFloat4ToU32(ImVec4(r, g, b, 1));
}

// The smallest ruler step whose ticks lie at least kMinTickSpacing apart.
double TickStepMs(double msPerPixel) {
  // Example: at 5 ms per pixel, the 250 ms step lies 50 pixels apart and the 500 ms step 100, so
  // 500 is chosen. Beyond the longest step the answer is one hour, even if those ticks lie closer
  // than kMinTickSpacing.
  static const double kSteps[] = {10,   20,    50,    100,   200,   250,    500,    1000,   2000,
                                  5000, 10000, 15000, 30000, 60000, 120000, 300000, 600000, 1800000};
  for (double step : kSteps)
    if (step / msPerPixel >= kMinTickSpacing) return step;
  return 3600000;
}

std::string TimeLabel(double ms, double step) {
  char text[32];
  const double seconds = ms / 1000;
  // Precision follows the step: two decimals below 100 ms, one below a second, whole seconds above
  // that, and m:ss from one minute on. Examples: 1250 ms at step 50 is "1.25s"; 75500 ms at step
  // 5000 is "1:15".
  if (step < 1000)
    std::snprintf(text, sizeof text, "%.*fs", step < 100 ? 2 : 1, seconds);
  else if (seconds >= 60)
    std::snprintf(text, sizeof text, "%d:%02d", int(seconds) / 60, int(seconds) % 60);
  else
    std::snprintf(text, sizeof text, "%ds", int(seconds));
  return text;
}

std::string MarkerName(const TScene1TimingEvent& event) {
  // The first item's name is followed by the count of the others. Example: three items named first
  // "kick" give "kick +2".
  if (event.Items.empty()) return "event";
  std::string name = event.Items.front().Name;
  if (event.Items.size() > 1) name += " +" + std::to_string(event.Items.size() - 1);
  return name;
}

}  // namespace

// The panel keeps references into the session. Timeline() and TimelineControl() are dereferenced
// here, so both must exist when the panel is built.
TimelinePanel::TimelinePanel(TweakSession& session)
    : session_(session),
      editor_(*session.Timeline()),
      input_(*session.TimelineControl()),
      music_(session.Music()) {}

// Every change the panel makes goes through the session's deferred queue. It runs after the
// picture is complete, not while the panel draws.
void TimelinePanel::Later(std::function<void()> action) { session_.Defer(std::move(action)); }

namespace {
TimelineModifiers HeldModifiers(const ImGuiIO& io) { return {io.KeyShift, io.KeyCtrl, io.KeyAlt}; }
}  // namespace

// The order matters. Clicks are noticed first, then the toolbar and entry bar move the cursor, and
// the layout is taken from the room that is left. Input is handled before anything is drawn, and
// drawing goes back to front.
void TimelinePanel::Draw(float width, float height) {
  ImGui::BeginChild(
      "##timeline", ImVec2(width, height), true,
      ImGuiWindowFlags_NoScrollbar | ImGuiWindowFlags_NoScrollWithMouse | ImGuiWindowFlags_NoNav);
  const ImGuiIO& io = ImGui::GetIO();
  const bool hovered = ImGui::IsWindowHovered(ImGuiHoveredFlags_ChildWindows);
  // A click with any button, inside or outside, tells the input whether it landed on the timeline.
  // That decides whether the timeline's keys apply.
  if (ImGui::IsMouseClicked(ImGuiMouseButton_Left) || ImGui::IsMouseClicked(ImGuiMouseButton_Right) ||
      ImGui::IsMouseClicked(ImGuiMouseButton_Middle))
    input_.Clicked(hovered);

  DrawToolbar(session_.TimelineState());
  DrawEntryBar(session_.TimelineState());
  const TimelineBeats beats = music_.Beats();
  const ImVec2 origin = ImGui::GetCursorScreenPos();
  const ImVec2 room = ImGui::GetContentRegionAvail();
  const TimelineLane* lane = session_.Lane();
  const bool showsLane = lane && !lane->File().empty();
  // The recorded row gets height only when a lane with a file is shown; otherwise its height is 0.
  input_.Place(LayoutTimeline(origin.x, origin.y, room.x, room.y, showsLane ? kTimelineRecordedHeight : 0));
  const TimelineLayout& layout = input_.Layout();
  // A layout line is reported only when it differs from the last one, so the log is not written
  // every frame. The start box's rectangle was recorded by DrawEntryBar earlier this frame, and is
  // zeros when no entry is chosen.
  if (report_) {
    char line[320];
    const float* start = startBox_.drawn;
    std::snprintf(line, sizeof line,
                  "timeline layout: ruler %.0f %.0f %.0f %.0f lanes %.0f %.0f %.0f %.0f save %.0f %.0f %.0f "
                  "%.0f start %.0f %.0f %.0f %.0f recorded %.0f %.0f %.0f %.0f",
                  layout.Ruler.left, layout.Ruler.top, layout.Ruler.width, layout.Ruler.height,
                  layout.Lanes.left, layout.Lanes.top, layout.Lanes.width, layout.Lanes.height,
                  saveButton_[0], saveButton_[1], saveButton_[2], saveButton_[3], start[0], start[1],
                  start[2], start[3], layout.Recorded.left, layout.Recorded.top, layout.Recorded.width,
                  layout.Recorded.height);
    if (line != reported_) report_(reported_ = line);
  }
  // The lanes' hit area spans the waveform, the lanes and the recorded row together. A press
  // anywhere below the ruler reaches LanesPressed.
  HandleRuler(layout.Ruler);
  HandleLanes({layout.Wave.left, layout.Wave.top, layout.Wave.width,
               layout.Wave.height + layout.Lanes.height + layout.Recorded.height});
  // Wheel zoom and pan apply only while the pointer is over the panel.
  if (hovered) HandleZoomAndPan();
  input_.LayOutLanes();
  // This picture is taken after the input handlers ran, unlike the one handed to the toolbar and
  // entry bar.
  const TimelinePicture picture = session_.TimelineState();
  const TimelineView& view = input_.View();
  const TimelineArea& wave = layout.Wave;
  const TimelineArea& lanesArea = layout.Lanes;

  ImDrawList* draw = ImGui::GetWindowDrawList();
  // Clipping to the panel's room keeps entries, labels and the play head from spilling outside the
  // child.
  draw->PushClipRect(origin, ImVec2(origin.x + room.x, origin.y + room.y), true);
  draw->AddRectFilled(ImVec2(wave.left, wave.top),
                      ImVec2(wave.left + wave.width, lanesArea.top + lanesArea.height), kBackground);
  // The loop range under everything else.
  if (picture.Looping || input_.DrawingLoop()) {
    // While a loop is being dragged, the range runs from the anchor to the pointer. min and max
    // let the drag go either way.
    const double from = input_.DrawingLoop() ? input_.LoopAnchorMs() : picture.LoopStart;
    const double to = input_.DrawingLoop() ? input_.TimeAt(io.MousePos.x) : picture.LoopEnd;
    const float x0 = origin.x + float(view.ToPixel(std::min(from, to)));
    const float x1 = origin.x + float(view.ToPixel(std::max(from, to)));
    draw->AddRectFilled(ImVec2(x0, origin.y), ImVec2(x1, origin.y + room.y), kLoopColour);
    draw->AddLine(ImVec2(x0, origin.y), ImVec2(x0, origin.y + room.y), kLoopEdgeColour);
    draw->AddLine(ImVec2(x1, origin.y), ImVec2(x1, origin.y + room.y), kLoopEdgeColour);
  }
  // Each layer paints over the previous one: waveform and bands, grid, entries, recorded marks,
  // markers, ruler, and last the play head.
  DrawWaveform(draw, wave);
  DrawGrid(draw, {wave.left, wave.top, wave.width, wave.height + lanesArea.height}, beats);
  DrawEntries(draw, lanesArea, picture);
  if (showsLane) DrawRecorded(draw, layout.Recorded, picture);
  DrawMarkers(draw, {lanesArea.left, layout.Ruler.top, lanesArea.width, room.y}, picture);
  DrawRuler(draw, layout.Ruler, beats);
  // The play head over everything.
  const float head = origin.x + float(view.ToPixel(picture.RunningTime));
  // The play head is drawn only when its time falls within the visible width.
  if (head >= origin.x && head <= origin.x + room.x) {
    draw->AddLine(ImVec2(head, origin.y), ImVec2(head, origin.y + room.y), kPlayHeadColour, 2);
    draw->AddTriangleFilled(ImVec2(head - 5, origin.y), ImVec2(head + 5, origin.y),
                            ImVec2(head, origin.y + 7), kPlayHeadColour);
  }
  draw->PopClipRect();
  // The menu opens after the clip is popped and inside the child, so its popup ID lies in this
  // child's ID stack.
  MarkMenu();
  ImGui::EndChild();
}

// A lane problem replaces the marks entirely and is also shown as a tooltip. A dragged mark is
// drawn at the drag time, not at its stored time. Marks within 2 pixels past either edge still
// draw, so a mark on the edge stays visible.
void TimelinePanel::DrawRecorded(ImDrawList* draw, const TimelineArea& area, const TimelinePicture& picture) {
  const ImVec2 a(area.left, area.top), b(area.left + area.width, area.top + area.height);
  draw->AddRectFilled(a, b, kRecordedBackground);
  draw->AddLine(a, ImVec2(b.x, a.y), kTickColour);
  if (!picture.LaneProblem.empty()) {
    draw->AddText(ImVec2(a.x + 4, a.y + 3), kProblemColour, picture.LaneProblem.c_str());
    if (ImGui::IsMouseHoveringRect(a, b)) ImGui::SetTooltip("%s", picture.LaneProblem.c_str());
    return;
  }
  const std::vector<LaneMark>& marks = *picture.LaneMarks;
  const TimelineView& view = input_.View();
  for (size_t i = 0; i < marks.size(); ++i) {
    const bool dragged = int(i) == picture.DraggedMark;
    const float x = a.x + float(view.ToPixel(dragged ? picture.DragMs : marks[i].Ms));
    if (x < a.x - 2 || x > b.x + 2) continue;
    const bool selected = int(i) == picture.SelectedMark;
    draw->AddLine(ImVec2(x, a.y + 3), ImVec2(x, b.y - 2),
                  selected ? kSelectedMarkColour : kRecordedMarkColour, selected || dragged ? 3.0f : 1.5f);
  }
  const ImGuiIO& io = ImGui::GetIO();
  // The hovered mark is found with the same layout and view as the drawing, so the tooltip names
  // the line under the pointer.
  const int hovered = MarkAtPointer(input_.Layout(), marks, view, io.MousePos.x, io.MousePos.y);
  if (hovered >= 0 && ImGui::IsWindowHovered(ImGuiHoveredFlags_ChildWindows))
    ImGui::SetTooltip("%.3fs %s", marks[size_t(hovered)].Ms / 1000.0, marks[size_t(hovered)].Caption.c_str());
}

// A right click on a mark selects it at once and opens the menu. Its deletion is queued, so the
// marks drawn this frame stay as they are.
void TimelinePanel::MarkMenu() {
  const TimelineLane* lane = session_.Lane();
  if (!lane) return;
  const ImGuiIO& io = ImGui::GetIO();
  if (ImGui::IsMouseClicked(ImGuiMouseButton_Right) &&
      ImGui::IsWindowHovered(ImGuiHoveredFlags_ChildWindows)) {
    const int mark =
        MarkAtPointer(input_.Layout(), lane->Marks(), input_.View(), io.MousePos.x, io.MousePos.y);
    if (mark >= 0) {
      editor_.SelectMark(mark);
      ImGui::OpenPopup("##markMenu");
    }
  }
  if (ImGui::BeginPopup("##markMenu")) {
    if (ImGui::MenuItem("delete event", "Delete")) Later([this] { editor_.DeleteSelectedMark(); });
    ImGui::EndPopup();
  }
}

void TimelinePanel::DrawToolbar(const TimelinePicture& picture) {
  // The "*" shows unsaved changes. The "##saveSequence" ID keeps the button the same item while
  // its label changes.
  const std::string save = picture.Unsaved ? "save sequence *" : "save sequence";
  if (ImGui::Button((save + "##saveSequence").c_str())) Later([this] { editor_.Save(); });
  if (ImGui::IsItemHovered())
    ImGui::SetTooltip("writes the sequence file, changing only what you edited (Ctrl+S)");
  // The button's rectangle is kept for the layout line that Draw reports.
  const ImVec2 saveMin = ImGui::GetItemRectMin(), saveSize = ImGui::GetItemRectSize();
  saveButton_[0] = saveMin.x, saveButton_[1] = saveMin.y, saveButton_[2] = saveSize.x,
  saveButton_[3] = saveSize.y;
  ImGui::SameLine();
  // The checkbox edits a copy; the real change is queued, so this frame draws the state it started
  // with.
  bool whole = picture.WholeShow;
  if (ImGui::Checkbox("whole show", &whole)) Later([this, whole] { editor_.SetWholeShow(whole); });
  if (ImGui::IsItemHovered()) ImGui::SetTooltip("draw every entry of the show, not only the edited preset");
  ImGui::SameLine();
  // The fixed width keeps the button, and everything after it, from shifting when its label
  // switches between play and pause.
  if (ImGui::Button(picture.Paused ? "play" : "pause", ImVec2(52, 0)))
    Later([this] { editor_.TogglePause(); });
  if (ImGui::IsItemHovered()) ImGui::SetTooltip("pause or play the show (Space)");
  ImGui::SameLine();
  if (picture.Looping) {
    ImGui::AlignTextToFramePadding();
    ImGui::Text("loop %.2fs-%.2fs", picture.LoopStart / 1000.0, picture.LoopEnd / 1000.0);
    ImGui::SameLine();
    if (ImGui::SmallButton("clear loop")) Later([this] { editor_.ClearLoop(); });
    if (ImGui::IsItemHovered()) ImGui::SetTooltip("play the whole show again (Backspace)");
    ImGui::SameLine();
  }
  const TimelineBeats beats = music_.Beats();
  ImGui::AlignTextToFramePadding();
  if (HasTempo(beats))
    ImGui::Text("%.2f bpm (%s)", beats.Grid.bpm, beats.Corrected ? "corrected" : "detected");
  else
    ImGui::TextDisabled("tempo unknown");
  // Status is held by pointer and read here without a check, so the picture must always carry one.
  if (!picture.Status->empty()) {
    ImGui::SameLine();
    ImGui::TextDisabled("%s", picture.Status->c_str());
  }
}

void TimelinePanel::DrawEntryBar(const TimelinePicture& picture) {
  if (ImGui::Button("add entry")) Later([this] { session_.AddEntryHere(); });
  if (ImGui::IsItemHovered())
    ImGui::SetTooltip("an entry of the chosen preset at the play head, snapped to the beat (Insert)");
  ImGui::SameLine();
  const auto& entries = *picture.Entries;
  const int edited = picture.EditedEntry;
  // `chosen` checks the edited index against the entries, so the fields below never index outside
  // them.
  const bool chosen = edited >= 0 && edited < int(entries.size());
  ImGui::BeginDisabled(!chosen);
  if (ImGui::Button("duplicate")) Later([this] { session_.DuplicateEntry(); });
  if (ImGui::IsItemHovered(ImGuiHoveredFlags_AllowWhenDisabled))
    ImGui::SetTooltip("a copy of the edited entry right after it (Ctrl+D)");
  ImGui::SameLine();
  if (ImGui::Button("delete")) Later([this] { session_.DeleteEntry(); });
  if (ImGui::IsItemHovered(ImGuiHoveredFlags_AllowWhenDisabled))
    ImGui::SetTooltip("deletes the edited entry (Delete); Ctrl+Z brings it back");
  ImGui::EndDisabled();
  using Field = TimelineEditor::EntryField;
  // Each rectangle is zeroed every frame. A box that is not drawn this frame then reports zeros in
  // the layout line.
  for (TypedBox* box : {&presetBox_, &startBox_, &endBox_})
    std::fill(std::begin(box->drawn), std::end(box->drawn), 0.0f);
  if (chosen) {
    const TScene1SeqEntry& e = entries[edited];
    ImGui::SameLine();
    ImGui::AlignTextToFramePadding();
    ImGui::Text("entry %d: preset", edited);
    ImGui::SameLine();
    TypedNumberBox("##entryPreset", presetBox_, std::to_string(e.PresetIndex), "the entry's preset number",
                   [this](const std::string& t) { return editor_.SetEditedEntryField(Field::Preset, t); });
    ImGui::SameLine();
    ImGui::TextUnformatted("start");
    ImGui::SameLine();
    TypedNumberBox("##entryStart", startBox_, std::to_string(e.WindowStart), "where the entry starts, in ms",
                   [this](const std::string& t) { return editor_.SetEditedEntryField(Field::Start, t); });
    ImGui::SameLine();
    ImGui::TextUnformatted("end");
    ImGui::SameLine();
    TypedNumberBox("##entryEnd", endBox_, std::to_string(e.WindowEnd), "where the entry ends, in ms",
                   [this](const std::string& t) { return editor_.SetEditedEntryField(Field::End, t); });
  }
  DrawMarkBar(picture);
  ImGui::SameLine();
  ImGui::TextUnformatted("go to");
  ImGui::SameLine();
  char now[32];
  std::snprintf(now, sizeof now, "%.3f", picture.RunningTime / 1000.0);
  TypedNumberBox("##jumpTo", jumpBox_, now, "type a time in seconds to jump there",
                 [this](const std::string& t) { return editor_.JumpToTyped(t); });
  // A live-reload error stays in sight here until the file is mended.
  if (!picture.ReloadError.empty()) {
    ImGui::SameLine();
    ImGui::TextColored(ImVec4(0.8f, 0.1f, 0.1f, 1.0f), "%s", picture.ReloadError.c_str());
    if (ImGui::IsItemHovered()) ImGui::SetTooltip("%s", picture.ReloadError.c_str());
  }
}

void TimelinePanel::DrawMarkBar(const TimelinePicture& picture) {
  std::fill(std::begin(markBox_.drawn), std::end(markBox_.drawn), 0.0f);
  // The bar is shown only with a lane and a selected mark, and the mark's value box only when the
  // mark has a value.
  if (!picture.LaneMarks || picture.SelectedMark < 0) return;
  const LaneMark& mark = (*picture.LaneMarks)[size_t(picture.SelectedMark)];
  ImGui::SameLine();
  ImGui::AlignTextToFramePadding();
  ImGui::Text("event %.3fs: %s", mark.Ms / 1000.0, mark.Caption.c_str());
  if (mark.Value) {
    ImGui::SameLine();
    // The value is shown as the shortest fixed text, with at most 6 as ShortestFixedText's second
    // argument.
    TypedNumberBox("##markValue", markBox_, ShortestFixedText(float(*mark.Value), 6),
                   "the event's value; Ctrl+Z takes it back",
                   [this](const std::string& t) { return editor_.SetSelectedMarkValue(t); });
  }
  ImGui::SameLine();
  if (ImGui::SmallButton("delete event")) Later([this] { editor_.DeleteSelectedMark(); });
  if (ImGui::IsItemHovered()) ImGui::SetTooltip("deletes the selected event of the recording (Delete)");
}

void TimelinePanel::TypedNumberBox(const char* id, TypedBox& box, const std::string& current,
                                   const char* tooltip,
                                   std::function<std::string(const std::string&)> apply) {
  // This is the same typing pattern as the tempo box. Between edits the box follows `current`, and
  // while active it keeps the user's text.
  if (!box.typing) box.text = current;
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%s", box.text.c_str());
  ImGui::SetNextItemWidth(70);
  if (ImGui::InputText(id, buffer, sizeof buffer)) box.text = buffer;
  const ImVec2 min = ImGui::GetItemRectMin(), size = ImGui::GetItemRectSize();
  box.drawn[0] = min.x, box.drawn[1] = min.y, box.drawn[2] = size.x, box.drawn[3] = size.y;
  box.typing = ImGui::IsItemActive();
  if (ImGui::IsItemHovered()) ImGui::SetTooltip("%s", tooltip);
  if (ImGui::IsItemDeactivatedAfterEdit())
    Later([&box, apply = std::move(apply), text = box.text] { box.problem = apply(text); });
  if (!box.problem.empty()) {
    ImGui::SameLine();
    ImGui::TextColored(ImVec4(0.8f, 0.1f, 0.1f, 1.0f), "%s", box.problem.c_str());
  }
}

void TimelinePanel::DrawRuler(ImDrawList* draw, const TimelineArea& area, const TimelineBeats& beats) {
  const ImVec2 a(area.left, area.top), b(area.left + area.width, area.top + area.height);
  draw->AddRectFilled(a, b, kRulerBackground);
  draw->AddLine(ImVec2(a.x, b.y - 1), ImVec2(b.x, b.y - 1), kTickColour);
  // Bars above the seconds where the tempo is known and they are far enough apart.
  if (HasTempo(beats)) {
    // Bar numbers are drawn only when bars lie at least 28 pixels apart.
    const double barPixels = BarMs(beats) / input_.View().MsPerPixel;
    if (barPixels >= 28) {
      const double origin = BarOriginMs(beats), bar = BarMs(beats);
      // n starts at the last bar at or before the view's start, and bars left of the area are
      // skipped. Labels are n + 1, so the bar at the origin is "1". Example: origin 500 ms, bar
      // 2000 ms, view start 3000: n = floor(1.25) = 1. The bar at 2500 is skipped and the one at
      // 4500 is labelled "3".
      for (int64_t n = int64_t(std::floor((input_.View().StartMs - origin) / bar));
           origin + n * bar <= input_.View().EndMs(); ++n) {
        const float x = area.left + float(input_.View().ToPixel(origin + n * bar));
        if (x < area.left) continue;
        draw->AddLine(ImVec2(x, a.y), ImVec2(x, a.y + 5), kBarColour);
        const std::string label = std::to_string(n + 1);
        draw->AddText(ImVec2(x + 2, a.y - 1), kBarColour, label.c_str());
      }
    }
  }
  const double step = TickStepMs(input_.View().MsPerPixel);
  // Ticks start at the first multiple of the step at or after the view's start. Example: start
  // 1234 ms with step 500 gives ticks at 1500, 2000 and so on.
  for (double t = std::ceil(input_.View().StartMs / step) * step; t <= input_.View().EndMs(); t += step) {
    const float x = area.left + float(input_.View().ToPixel(t));
    draw->AddLine(ImVec2(x, b.y - 7), ImVec2(x, b.y), kTickColour);
    const std::string label = TimeLabel(t, step);
    draw->AddText(ImVec2(x + 2, b.y - 15), kTextColour, label.c_str());
  }
}

void TimelinePanel::DrawWaveform(ImDrawList* draw, const TimelineArea& area) {
  // The envelope comes from envelope_ for these peaks and this view. There is one column per
  // pixel, scaled to half the waveform's height around its middle.
  const WaveformEnvelope& envelope = envelope_.For(music_.Peaks(), input_.View());
  const float middle = area.top + kTimelineWaveformHeight / 2, half = kTimelineWaveformHeight / 2 - 1;
  for (int x = 0; x < int(envelope.Low.size()); ++x) {
    // An empty column is skipped. The +1 makes even a flat column one pixel tall.
    if (envelope.High[x] <= envelope.Low[x]) continue;
    draw->AddRectFilled(ImVec2(area.left + x, middle - envelope.High[x] * half),
                        ImVec2(area.left + x + 1, middle - envelope.Low[x] * half + 1), kWaveColour);
  }
  DrawBands(draw, {area.left, area.top + kTimelineWaveformHeight, area.width, kTimelineBandsHeight});
}

// One row per band, bass at the bottom, each pixel column as bright as the
// band's level at its time.
void TimelinePanel::DrawBands(ImDrawList* draw, const TimelineArea& area) {
  // Holding a shared_ptr keeps the bands alive while they are drawn, even if the music replaces
  // them. Without bands nothing is drawn.
  const std::shared_ptr<const beats::MusicBands> bands = music_.Bands();
  if (!bands || bands->Frames.empty()) return;
  const float row = area.height / beats::kBandCount;
  for (int x = 0; x < int(area.width); ++x) {
    const beats::BandsFrame& f = beats::BandsAt(*bands, input_.View().ToTime(x));
    for (int b = 0; b < beats::kBandCount; ++b) {
      const float level = f.Level[static_cast<std::size_t>(b)];
      // Levels at or below 0.02 are left dark. The alpha is 40 + 215 * level, so level 1 is fully
      // opaque. Band 0 is the bottom row.
      if (level <= 0.02f) continue;
      const float y1 = area.top + area.height - b * row;
      const ImU32 colour = f.Onset[static_cast<std::size_t>(b)]
                               ? IM_COL32(230, 120, 40, 255)
                               : IM_COL32(60, 110, 170, static_cast<int>(40 + 215 * level));
      draw->AddRectFilled(ImVec2(area.left + x, y1 - row), ImVec2(area.left + x + 1, y1), colour);
    }
  }
}

void TimelinePanel::DrawGrid(ImDrawList* draw, const TimelineArea& area, const TimelineBeats& beats) {
  if (!HasTempo(beats)) return;
  const double beatPixels = beats.Grid.BeatMs() / input_.View().MsPerPixel;
  // A tempo with no beats per bar counts as one beat a bar, so no stride ends up 0.
  const double barPixels = beatPixels * std::max(1, beats.BeatsPerBar);
  // Every beat, or bars only, or every k-th bar: never closer than kMinGridSpacing.
  const bool everyBeat = beatPixels >= kMinGridSpacing;
  const int64_t barStride =
      barPixels >= kMinGridSpacing ? 1 : int64_t(std::ceil(kMinGridSpacing / barPixels));
  const int64_t perBar = std::max(1, beats.BeatsPerBar);
  int64_t n = BeatAtOrBefore(beats, input_.View().StartMs);
  if (!everyBeat) {  // start on a bar line
    // The double modulo keeps the offset in 0..perBar-1 even when n - BarStartBeat is negative.
    // Example: n = -2, BarStartBeat 1, perBar 4: -3 % 4 is -3, +4 is 1, % 4 is 1, so n becomes -3.
    const int64_t offset = ((n - beats.BarStartBeat) % perBar + perBar) % perBar;
    n -= offset;
  }
  const int64_t step = everyBeat ? 1 : perBar * barStride;
  for (; BeatTime(beats, n) <= input_.View().EndMs(); n += step) {
    const float x = area.left + float(input_.View().ToPixel(BeatTime(beats, n)));
    if (x < area.left) continue;
    const bool bar = BeatStartsBar(beats, n);
    draw->AddLine(ImVec2(x, area.top), ImVec2(x, area.top + area.height), bar ? kBarColour : kBeatColour);
  }
}

void TimelinePanel::DrawEntries(ImDrawList* draw, const TimelineArea& area, const TimelinePicture& picture) {
  const auto& entries = *picture.Entries;
  const std::vector<int>& lanes = input_.Lanes();
  // Each entry's row comes from the input's lane assignment, indexed like the entries. The lane
  // height is the input's current one.
  const float laneHeight = input_.LaneHeightNow();
  const int edited = picture.EditedEntry;
  const int dragged = picture.DraggedEntry;
  const bool labels = laneHeight >= ImGui::GetFontSize();
  const auto textWidth = [](const std::string& text) { return ImGui::CalcTextSize(text.c_str()).x; };
  for (int i = 0; i < int(entries.size()); ++i) {
    const TScene1SeqEntry& e = entries[i];
    const float x0 = area.left + float(input_.View().ToPixel(e.WindowStart));
    // An entry is drawn at least one pixel wide, even when it ends at or before its start.
    const float x1 = area.left + std::max(float(input_.View().ToPixel(e.WindowEnd)), x0 - area.left + 1);
    if (x1 < area.left || x0 > area.left + area.width) continue;
    const float y0 = area.top + lanes[i] * laneHeight + 1, y1 = y0 + laneHeight - 2;
    if (y0 > area.top + area.height) continue;
    // The rectangle is clamped to 2 pixels past the area. Its rounded ends then stay out of sight
    // for an entry that runs off the edge.
    const ImVec2 a(std::max(x0, area.left - 2), y0), b(std::min(x1, area.left + area.width + 2), y1);
    // A dragged entry is drawn darker, at brightness 0.75 instead of 0.93. The edited entry gets a
    // 2-pixel red outline.
    draw->AddRectFilled(a, b, PresetColour(e.PresetIndex, i == dragged ? 0.75f : 0.93f), 2);
    draw->AddRect(a, b, i == edited ? kPlayHeadColour : IM_COL32(0, 0, 0, 90), 2, 0, i == edited ? 2 : 1);
    // Labels are drawn only when a lane is at least one font height tall. EntryLabelFor decides
    // whether a label must be clipped to its entry.
    if (labels) {
      const EntryLabel label = EntryLabelFor(i, e.PresetIndex, b.x - a.x, textWidth);
      if (label.ClipToEntry) draw->PushClipRect(a, b, true);
      draw->AddText(ImVec2(a.x + 3, y0 + (laneHeight - 2 - ImGui::GetFontSize()) / 2), kTextColour,
                    label.Text.c_str());
      if (label.ClipToEntry) draw->PopClipRect();
    }
  }
}

void TimelinePanel::DrawMarkers(ImDrawList* draw, const TimelineArea& area, const TimelinePicture& picture) {
  // Marker lines start below the ruler, and their names sit at the top of the lines.
  const float top = area.top + kTimelineRulerHeight;
  for (const TScene1TimingEvent& event : *picture.TimingEvents) {
    const float x = area.left + float(input_.View().ToPixel(event.Time));
    // Markers up to 200 pixels left of the area are still drawn, so the name of a marker just off
    // the left edge shows its end.
    if (x < area.left - 200 || x > area.left + area.width) continue;
    draw->AddLine(ImVec2(x, top), ImVec2(x, area.top + area.height), kMarkerColour);
    const std::string name = MarkerName(event);
    draw->AddText(ImVec2(x + 2, top + 1), kMarkerColour, name.c_str());
  }
}

void TimelinePanel::HandleRuler(const TimelineArea& area) {
  ImGui::SetCursorScreenPos(ImVec2(area.left, area.top));
  ImGui::InvisibleButton("##ruler", ImVec2(area.width, area.height));
  const ImGuiIO& io = ImGui::GetIO();
  // Presses go to RulerPressed with the modifiers held. Drags reach RulerHeld only on frames where
  // the pointer moved sideways, and every release reaches RulerReleased.
  if (ImGui::IsItemActivated())
    input_.RulerPressed(io.MousePos.x, HeldModifiers(io));
  else if (ImGui::IsItemActive() && io.MouseDelta.x != 0)
    input_.RulerHeld(io.MousePos.x);
  if (ImGui::IsItemDeactivated()) input_.RulerReleased(io.MousePos.x);
}

void TimelinePanel::HandleLanes(const TimelineArea& area) {
  ImGui::SetCursorScreenPos(ImVec2(area.left, area.top));
  ImGui::InvisibleButton("##lanes", ImVec2(area.width, area.height),
                         ImGuiButtonFlags_MouseButtonLeft | ImGuiButtonFlags_MouseButtonMiddle);
  const ImGuiIO& io = ImGui::GetIO();
  // Only a left click over the lanes counts as a press, and a double click is flagged.
  if (ImGui::IsItemHovered() && ImGui::IsMouseClicked(ImGuiMouseButton_Left))
    input_.LanesPressed(io.MousePos.x, io.MousePos.y, ImGui::IsMouseDoubleClicked(ImGuiMouseButton_Left));
  // Held and released are sent every frame, hovered or not, so a drag that leaves the lanes still
  // follows the pointer and ends.
  if (ImGui::IsMouseDown(ImGuiMouseButton_Left))
    input_.PointerHeld(io.MousePos.x, HeldModifiers(io));
  else
    input_.PointerReleased();
  // A middle-button drag pans by the negative of the pointer's movement, so the content follows
  // the pointer.
  if (ImGui::IsItemActive() && ImGui::IsMouseDragging(ImGuiMouseButton_Middle, 0))
    input_.PanBy(-io.MouseDelta.x);
}

void TimelinePanel::HandleZoomAndPan() {
  const ImGuiIO& io = ImGui::GetIO();
  // Both wheel axes are forwarded with Shift. Draw calls this only while the panel is hovered.
  input_.Wheel(io.MousePos.x, io.MouseWheel, io.MouseWheelH, io.KeyShift);
}

}  // namespace rv3
