// The timeline panel drawn with ImGui's draw lists. Only what lies in view is
// drawn: entries, grid lines, markers and one waveform column per pixel (the
// envelope is made again only when the view or the peaks change).
#include "app/tweak/timeline_panel.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "core/tweak_transport.h"
#include "imgui.h"

namespace rv3 {
namespace {

constexpr float kRulerHeight = 22;
constexpr float kWaveHeight = 36;
constexpr float kMaxLaneHeight = 20;
constexpr float kMinLaneHeight = 4;
constexpr double kGrabPixels = 5;
constexpr float kMinGridSpacing = 6;   // pixels between grid lines at least
constexpr float kMinTickSpacing = 70;  // pixels between labelled ruler ticks at least
constexpr float kWheelPanPixels = 40;

const ImU32 kBackground = IM_COL32(246, 245, 240, 255);
const ImU32 kRulerBackground = IM_COL32(226, 224, 216, 255);
const ImU32 kTickColour = IM_COL32(90, 90, 90, 255);
const ImU32 kWaveColour = IM_COL32(120, 140, 170, 255);
const ImU32 kBeatColour = IM_COL32(0, 0, 0, 28);
const ImU32 kBarColour = IM_COL32(0, 0, 0, 70);
const ImU32 kMarkerColour = IM_COL32(150, 40, 170, 255);
const ImU32 kPlayHeadColour = IM_COL32(220, 30, 30, 255);
const ImU32 kLoopColour = IM_COL32(60, 160, 60, 45);
const ImU32 kLoopEdgeColour = IM_COL32(40, 130, 40, 255);
const ImU32 kTextColour = IM_COL32(20, 20, 20, 255);

// Every preset its own colour, far from its neighbours' (golden-ratio hues).
ImU32 PresetColour(int preset, float value) {
  float r = 0, g = 0, b = 0;
  ImGui::ColorConvertHSVtoRGB(std::fmod(preset * 0.618034f, 1.0f), 0.42f, value, r, g, b);
  return ImGui::ColorConvertFloat4ToU32(ImVec4(r, g, b, 1));
}

// The smallest ruler step whose ticks lie at least kMinTickSpacing apart.
double TickStepMs(double msPerPixel) {
  static const double kSteps[] = {10,   20,    50,    100,   200,   250,    500,    1000,   2000,
                                  5000, 10000, 15000, 30000, 60000, 120000, 300000, 600000, 1800000};
  for (double step : kSteps)
    if (step / msPerPixel >= kMinTickSpacing) return step;
  return 3600000;
}

std::string TimeLabel(double ms, double step) {
  char text[32];
  const double seconds = ms / 1000;
  if (step < 1000)
    std::snprintf(text, sizeof text, "%.*fs", step < 100 ? 2 : 1, seconds);
  else if (seconds >= 60)
    std::snprintf(text, sizeof text, "%d:%02d", int(seconds) / 60, int(seconds) % 60);
  else
    std::snprintf(text, sizeof text, "%ds", int(seconds));
  return text;
}

std::string MarkerName(const TScene1TimingEvent& event) {
  if (event.Items.empty()) return "event";
  std::string name = event.Items.front().Name;
  if (event.Items.size() > 1) name += " +" + std::to_string(event.Items.size() - 1);
  return name;
}

}  // namespace

TimelinePanel::TimelinePanel(TimelineEditor& editor, const MusicAnalysis& music,
                             std::function<void(std::function<void()>)> later)
    : editor_(editor), music_(music), later_(std::move(later)) {}

void TimelinePanel::Draw(float width, float height) {
  ImGui::BeginChild(
      "##timeline", ImVec2(width, height), true,
      ImGuiWindowFlags_NoScrollbar | ImGuiWindowFlags_NoScrollWithMouse | ImGuiWindowFlags_NoNav);
  const ImGuiIO& io = ImGui::GetIO();
  const bool hovered = ImGui::IsWindowHovered(ImGuiHoveredFlags_ChildWindows);
  if (ImGui::IsMouseClicked(ImGuiMouseButton_Left) || ImGui::IsMouseClicked(ImGuiMouseButton_Right) ||
      ImGui::IsMouseClicked(ImGuiMouseButton_Middle))
    hasKeys_ = hovered;

  DrawToolbar();
  const TimelineBeats beats = music_.Beats();
  const ImVec2 origin = ImGui::GetCursorScreenPos();
  const ImVec2 room = ImGui::GetContentRegionAvail();
  const uint32_t length = editor_.Form.Show.DemoLength;
  if (!fitted_) {
    view_ = FitWhole(length, room.x);
    fitted_ = true;
  } else if (view_.Width != room.x) {
    view_ = Resized(view_, room.x, length);
  }
  const Area ruler{origin.x, origin.y, room.x, kRulerHeight};
  const Area wave{origin.x, origin.y + kRulerHeight, room.x, kWaveHeight};
  const Area lanesArea{origin.x, wave.top + kWaveHeight, room.x,
                       std::max(1.0f, room.y - kRulerHeight - kWaveHeight)};
  // The pointer meets the lanes as the last picture showed them.
  if (lanes_.size() != editor_.Form.Show.SceneSeq.size()) lanes_ = AssignLanes(editor_.Form.Show.SceneSeq);
  HandleRuler(ruler);
  HandleLanes({wave.left, wave.top, wave.width, wave.height + lanesArea.height}, lanes_, laneHeight_, beats);
  if (hovered) HandleZoomAndPan(ruler);
  lanes_ = AssignLanes(editor_.Form.Show.SceneSeq);
  const std::vector<int>& lanes = lanes_;
  const int laneCount = lanes.empty() ? 1 : *std::max_element(lanes.begin(), lanes.end()) + 1;
  const float laneHeight = std::clamp(lanesArea.height / laneCount, kMinLaneHeight, kMaxLaneHeight);
  laneHeight_ = laneHeight;

  ImDrawList* draw = ImGui::GetWindowDrawList();
  draw->PushClipRect(origin, ImVec2(origin.x + room.x, origin.y + room.y), true);
  draw->AddRectFilled(ImVec2(wave.left, wave.top),
                      ImVec2(wave.left + wave.width, lanesArea.top + lanesArea.height), kBackground);
  // The loop range under everything else.
  const TweakView& tv = editor_.View;
  if (tv.Looping() || drawingLoop_) {
    const double from = drawingLoop_ ? loopAnchorMs_ : tv.LoopStart;
    const double to = drawingLoop_ ? view_.ToTime(io.MousePos.x - origin.x) : tv.LoopEnd;
    const float x0 = origin.x + float(view_.ToPixel(std::min(from, to)));
    const float x1 = origin.x + float(view_.ToPixel(std::max(from, to)));
    draw->AddRectFilled(ImVec2(x0, origin.y), ImVec2(x1, origin.y + room.y), kLoopColour);
    draw->AddLine(ImVec2(x0, origin.y), ImVec2(x0, origin.y + room.y), kLoopEdgeColour);
    draw->AddLine(ImVec2(x1, origin.y), ImVec2(x1, origin.y + room.y), kLoopEdgeColour);
  }
  DrawWaveform(draw, wave);
  DrawGrid(draw, {wave.left, wave.top, wave.width, wave.height + lanesArea.height}, beats);
  DrawEntries(draw, lanesArea, lanes, laneHeight);
  DrawMarkers(draw, {lanesArea.left, ruler.top, lanesArea.width, room.y});
  DrawRuler(draw, ruler, beats);
  // The play head over everything.
  const float head = origin.x + float(view_.ToPixel(editor_.Form.Clock.runningTime));
  if (head >= origin.x && head <= origin.x + room.x) {
    draw->AddLine(ImVec2(head, origin.y), ImVec2(head, origin.y + room.y), kPlayHeadColour, 2);
    draw->AddTriangleFilled(ImVec2(head - 5, origin.y), ImVec2(head + 5, origin.y),
                            ImVec2(head, origin.y + 7), kPlayHeadColour);
  }
  draw->PopClipRect();
  ImGui::EndChild();
}

void TimelinePanel::DrawToolbar() {
  TweakView& tv = editor_.View;
  const std::string save = editor_.Unsaved() ? "save sequence *" : "save sequence";
  if (ImGui::Button((save + "##saveSequence").c_str())) Later([this] { editor_.Save(); });
  ImGui::SameLine();
  bool whole = tv.WholeShow;
  if (ImGui::Checkbox("whole show", &whole)) Later([this, whole] { editor_.SetWholeShow(whole); });
  ImGui::SameLine();
  if (ImGui::Button(tv.Paused ? "play" : "pause", ImVec2(52, 0))) Later([this] { editor_.TogglePause(); });
  ImGui::SameLine();
  if (tv.Looping()) {
    ImGui::AlignTextToFramePadding();
    ImGui::Text("loop %.2fs-%.2fs", tv.LoopStart / 1000.0, tv.LoopEnd / 1000.0);
    ImGui::SameLine();
    if (ImGui::SmallButton("clear loop")) Later([this] { editor_.ClearLoop(); });
    ImGui::SameLine();
  }
  const TimelineBeats beats = music_.Beats();
  ImGui::AlignTextToFramePadding();
  if (HasTempo(beats))
    ImGui::Text("%.2f bpm (%s)", beats.Grid.bpm, beats.Corrected ? "corrected" : "detected");
  else
    ImGui::TextDisabled("tempo unknown");
  if (!editor_.Status().empty()) {
    ImGui::SameLine();
    ImGui::TextDisabled("%s", editor_.Status().c_str());
  }
}

void TimelinePanel::DrawRuler(ImDrawList* draw, const Area& area, const TimelineBeats& beats) {
  const ImVec2 a(area.left, area.top), b(area.left + area.width, area.top + area.height);
  draw->AddRectFilled(a, b, kRulerBackground);
  draw->AddLine(ImVec2(a.x, b.y - 1), ImVec2(b.x, b.y - 1), kTickColour);
  // Bars above the seconds where the tempo is known and they are far enough apart.
  if (HasTempo(beats)) {
    const double barPixels = BarMs(beats) / view_.MsPerPixel;
    if (barPixels >= 28) {
      const double origin = BarOriginMs(beats), bar = BarMs(beats);
      for (int64_t n = int64_t(std::floor((view_.StartMs - origin) / bar)); origin + n * bar <= view_.EndMs();
           ++n) {
        const float x = area.left + float(view_.ToPixel(origin + n * bar));
        if (x < area.left) continue;
        draw->AddLine(ImVec2(x, a.y), ImVec2(x, a.y + 5), kBarColour);
        const std::string label = std::to_string(n + 1);
        draw->AddText(ImVec2(x + 2, a.y - 1), kBarColour, label.c_str());
      }
    }
  }
  const double step = TickStepMs(view_.MsPerPixel);
  for (double t = std::ceil(view_.StartMs / step) * step; t <= view_.EndMs(); t += step) {
    const float x = area.left + float(view_.ToPixel(t));
    draw->AddLine(ImVec2(x, b.y - 7), ImVec2(x, b.y), kTickColour);
    const std::string label = TimeLabel(t, step);
    draw->AddText(ImVec2(x + 2, b.y - 15), kTextColour, label.c_str());
  }
}

void TimelinePanel::DrawWaveform(ImDrawList* draw, const Area& area) {
  const std::shared_ptr<const WaveformPeaks> peaks = music_.Peaks();
  if (!peaks || peaks->MsPerColumn <= 0 || peaks->Low.empty()) return;
  const int width = int(area.width);
  if (peaks != envelopePeaks_ || view_.StartMs != envelopeView_.StartMs ||
      view_.MsPerPixel != envelopeView_.MsPerPixel || view_.Width != envelopeView_.Width) {
    envelopePeaks_ = peaks;
    envelopeView_ = view_;
    envelopeLow_.assign(width, 0);
    envelopeHigh_.assign(width, 0);
    const int64_t columns = int64_t(std::min(peaks->Low.size(), peaks->High.size()));
    for (int x = 0; x < width; ++x) {
      const int64_t c0 = std::max<int64_t>(0, int64_t(view_.ToTime(x) / peaks->MsPerColumn));
      const int64_t c1 = std::min<int64_t>(columns, int64_t(view_.ToTime(x + 1) / peaks->MsPerColumn) + 1);
      // Far out, a pixel covers many columns: at most 16 of them are looked at.
      const int64_t stride = std::max<int64_t>(1, (c1 - c0) / 16);
      float low = 0, high = 0;
      for (int64_t c = c0; c < c1; c += stride) {
        low = std::min(low, peaks->Low[c]);
        high = std::max(high, peaks->High[c]);
      }
      envelopeLow_[x] = low;
      envelopeHigh_[x] = high;
    }
  }
  const float middle = area.top + area.height / 2, half = area.height / 2 - 1;
  for (int x = 0; x < int(envelopeLow_.size()); ++x) {
    if (envelopeHigh_[x] <= envelopeLow_[x]) continue;
    draw->AddRectFilled(ImVec2(area.left + x, middle - envelopeHigh_[x] * half),
                        ImVec2(area.left + x + 1, middle - envelopeLow_[x] * half + 1), kWaveColour);
  }
}

void TimelinePanel::DrawGrid(ImDrawList* draw, const Area& area, const TimelineBeats& beats) {
  if (!HasTempo(beats)) return;
  const double beatPixels = beats.Grid.BeatMs() / view_.MsPerPixel;
  const double barPixels = beatPixels * std::max(1, beats.BeatsPerBar);
  // Every beat, or bars only, or every k-th bar: never closer than kMinGridSpacing.
  const bool everyBeat = beatPixels >= kMinGridSpacing;
  const int64_t barStride =
      barPixels >= kMinGridSpacing ? 1 : int64_t(std::ceil(kMinGridSpacing / barPixels));
  const int64_t perBar = std::max(1, beats.BeatsPerBar);
  int64_t n = BeatAtOrBefore(beats, view_.StartMs);
  if (!everyBeat) {  // start on a bar line
    const int64_t offset = ((n - beats.BarStartBeat) % perBar + perBar) % perBar;
    n -= offset;
  }
  const int64_t step = everyBeat ? 1 : perBar * barStride;
  for (; BeatTime(beats, n) <= view_.EndMs(); n += step) {
    const float x = area.left + float(view_.ToPixel(BeatTime(beats, n)));
    if (x < area.left) continue;
    const bool bar = BeatStartsBar(beats, n);
    draw->AddLine(ImVec2(x, area.top), ImVec2(x, area.top + area.height), bar ? kBarColour : kBeatColour);
  }
}

void TimelinePanel::DrawEntries(ImDrawList* draw, const Area& area, const std::vector<int>& lanes,
                                float laneHeight) {
  const auto& entries = editor_.Form.Show.SceneSeq;
  const int edited = editor_.View.EditedEntry;
  const int dragged = editor_.Dragging() ? editor_.Drag().Entry : -1;
  const bool labels = laneHeight >= ImGui::GetFontSize();
  char label[48];
  for (int i = 0; i < int(entries.size()); ++i) {
    const TScene1SeqEntry& e = entries[i];
    const float x0 = area.left + float(view_.ToPixel(e.WindowStart));
    const float x1 = area.left + std::max(float(view_.ToPixel(e.WindowEnd)), x0 - area.left + 1);
    if (x1 < area.left || x0 > area.left + area.width) continue;
    const float y0 = area.top + lanes[i] * laneHeight + 1, y1 = y0 + laneHeight - 2;
    if (y0 > area.top + area.height) continue;
    const ImVec2 a(std::max(x0, area.left - 2), y0), b(std::min(x1, area.left + area.width + 2), y1);
    draw->AddRectFilled(a, b, PresetColour(e.PresetIndex, i == dragged ? 0.75f : 0.93f), 2);
    draw->AddRect(a, b, i == edited ? kPlayHeadColour : IM_COL32(0, 0, 0, 90), 2, 0, i == edited ? 2 : 1);
    if (labels && b.x - a.x > 24) {
      std::snprintf(label, sizeof label, "%d: scene%d", i, int(e.PresetIndex));
      draw->PushClipRect(a, b, true);
      draw->AddText(ImVec2(a.x + 3, y0 + (laneHeight - 2 - ImGui::GetFontSize()) / 2), kTextColour, label);
      draw->PopClipRect();
    }
  }
}

void TimelinePanel::DrawMarkers(ImDrawList* draw, const Area& area) {
  const float top = area.top + kRulerHeight;
  for (const TScene1TimingEvent& event : editor_.Form.Show.TimingEvents) {
    const float x = area.left + float(view_.ToPixel(event.Time));
    if (x < area.left - 200 || x > area.left + area.width) continue;
    draw->AddLine(ImVec2(x, top), ImVec2(x, area.top + area.height), kMarkerColour);
    const std::string name = MarkerName(event);
    draw->AddText(ImVec2(x + 2, top + 1), kMarkerColour, name.c_str());
  }
}

void TimelinePanel::HandleRuler(const Area& area) {
  ImGui::SetCursorScreenPos(ImVec2(area.left, area.top));
  ImGui::InvisibleButton("##ruler", ImVec2(area.width, area.height));
  const ImGuiIO& io = ImGui::GetIO();
  const double length = editor_.Form.Show.DemoLength;
  const double at = std::clamp(view_.ToTime(io.MousePos.x - area.left), 0.0, length);
  if (ImGui::IsItemActivated()) {
    drawingLoop_ = io.KeyShift;
    loopAnchorMs_ = at;
    if (!drawingLoop_) Later([this, at] { editor_.JumpTo(at); });
  } else if (ImGui::IsItemActive() && !drawingLoop_ && io.MouseDelta.x != 0) {
    Later([this, at] { editor_.JumpTo(at); });  // scrubbing
  }
  if (ImGui::IsItemDeactivated() && drawingLoop_) {
    drawingLoop_ = false;
    const auto from = uint32_t(std::lround(loopAnchorMs_)), to = uint32_t(std::lround(at));
    Later([this, from, to] { editor_.SetLoop(from, to); });
  }
}

void TimelinePanel::HandleLanes(const Area& area, const std::vector<int>& lanes, float laneHeight,
                                const TimelineBeats& beats) {
  ImGui::SetCursorScreenPos(ImVec2(area.left, area.top));
  ImGui::InvisibleButton("##lanes", ImVec2(area.width, area.height),
                         ImGuiButtonFlags_MouseButtonLeft | ImGuiButtonFlags_MouseButtonMiddle);
  const ImGuiIO& io = ImGui::GetIO();
  const double x = io.MousePos.x - area.left;
  const double at = view_.ToTime(x);
  if (ImGui::IsItemHovered() && ImGui::IsMouseClicked(ImGuiMouseButton_Left)) {
    // The lanes begin below the waveform.
    const float laneY = io.MousePos.y - area.top - kWaveHeight;
    const int lane = laneY < 0 ? -1 : int(laneY / laneHeight);
    const EntryHit hit = HitEntry(editor_.Form.Show.SceneSeq, lanes, view_, x, lane, kGrabPixels);
    if (hit.Entry >= 0 && ImGui::IsMouseDoubleClicked(ImGuiMouseButton_Left)) {
      const int entry = hit.Entry;
      Later([this, entry] { editor_.OpenEntry(entry); });
    } else if (hit.Entry >= 0) {
      editor_.BeginDrag(hit, at);
    }
  }
  if (editor_.Dragging()) {
    if (ImGui::IsMouseDown(ImGuiMouseButton_Left)) {
      // Beats by default; bars with Shift; free with Alt.
      const SnapMode mode = io.KeyAlt ? SnapMode::Free : io.KeyShift ? SnapMode::Bar : SnapMode::Beat;
      editor_.DragTo(at, beats, mode);
    } else {
      editor_.EndDrag();
    }
  }
  if (ImGui::IsItemActive() && ImGui::IsMouseDragging(ImGuiMouseButton_Middle, 0))
    view_ = Pan(view_, -io.MouseDelta.x, editor_.Form.Show.DemoLength);
}

void TimelinePanel::HandleZoomAndPan(const Area& area) {
  const ImGuiIO& io = ImGui::GetIO();
  const uint32_t length = editor_.Form.Show.DemoLength;
  if (io.MouseWheel != 0 && !io.KeyShift)
    view_ = ZoomAround(view_, io.MousePos.x - area.left, io.MouseWheel, length);
  const float pan = io.KeyShift ? io.MouseWheel : -io.MouseWheelH;
  if (pan != 0) view_ = Pan(view_, -pan * kWheelPanPixels, length);
}

bool TimelinePanel::KeyDown(SDL_Keycode key, Uint16 modifiers) {
  if (!hasKeys_) return false;
  const bool shift = (modifiers & KMOD_SHIFT) != 0, ctrl = (modifiers & KMOD_CTRL) != 0;
  switch (key) {
    case SDLK_SPACE:
      editor_.TogglePause();
      return true;
    case SDLK_LEFT:
    case SDLK_RIGHT: {
      const StepUnit unit = ctrl ? StepUnit::Bar : shift ? StepUnit::Beat : StepUnit::Frame;
      editor_.Step(unit, key == SDLK_RIGHT ? 1 : -1, music_.Beats());
      return true;
    }
    case SDLK_LEFTBRACKET:
      editor_.SetLoopStartHere();
      return true;
    case SDLK_RIGHTBRACKET:
      editor_.SetLoopEndHere();
      return true;
    case SDLK_BACKSPACE:
      editor_.ClearLoop();
      return true;
    case SDLK_s:
      if (!ctrl) return false;
      editor_.Save();
      return true;
    case SDLK_f:
      view_ = FitWhole(editor_.Form.Show.DemoLength, view_.Width);
      return true;
    default:
      return false;
  }
}

}  // namespace rv3
