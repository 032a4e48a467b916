// Two rows: tempo box, tap, and the state (or, for a correction, the way back
// to the detected grid); nudges and the beat that starts a bar; a third with
// the live audio input's latency when there is one.
#include "app/tweak/beat_controls.h"

#include <cstdio>
#include <string>

#include "imgui.h"
#include "tweak/typed_number.h"

namespace rv3 {

// The height counts frame rows: two always, plus one for the tempo sources and one for the audio
// input when each is shown. Each row's frame height includes ItemSpacing.y, which is taken back
// once because the last row has nothing after it. The child's padding is added above and below,
// then 2 pixels more. Example: with both rows shown, a frame-with-spacing of 23, a padding of 8
// and a spacing of 4, the height is 23*4 + 16 - 4 + 2 = 106.
float BeatControlsHeight(bool withAudioInput, bool withTempoSources) {
  const ImGuiStyle& s = ImGui::GetStyle();
  return ImGui::GetFrameHeightWithSpacing() * (2 + int(withAudioInput) + int(withTempoSources)) +
         s.WindowPadding.y * 2 - s.ItemSpacing.y + 2;
}

void DrawBeatControls(MusicBeats& beats, BeatControls& controls, float width, uint32_t runningTime,
                      const std::string& audioInput, TempoSources* tempo,
                      const std::function<void(std::function<void()>)>& later,
                      const std::function<void(const std::string&)>& report) {
  // The grid is read once per frame, so every row below shows the same grid. Changes queued
  // through `later` do not reach it until the next frame.
  const TimelineBeats now = beats.Current();
  // Each correction runs through `later`, once the picture is complete, not in the middle of
  // drawing. The inner lambda holds its own copy of `report` because it runs after this call
  // returns. The corrections capture `beats` by reference, so `beats` must outlive the queued
  // work. A non-empty string returned by a change is an error and goes to `report`.
  const auto correct = [&later, &report](std::function<std::string()> change) {
    later([change = std::move(change), report] {
      if (std::string error = change(); !error.empty()) report(error);
    });
  };
  ImGui::BeginChild("beats", ImVec2(width, BeatControlsHeight(!audioInput.empty(), tempo != nullptr)), true,
                    ImGuiWindowFlags_NavFlattened);

  // While the box is being typed in, it keeps the user's text. Otherwise it is refilled every
  // frame from the grid with three decimals, and shows 0.000 when no grid was found.
  if (!controls.typing) {
    char shown[32];
    std::snprintf(shown, sizeof shown, "%.3f", now.Grid.found ? now.Grid.bpm : 0.0);
    controls.typedBpm = shown;
  }
  char buffer[64];
  // ImGui edits a fixed buffer. snprintf truncates text longer than 63 characters instead of
  // overrunning the buffer.
  std::snprintf(buffer, sizeof buffer, "%s", controls.typedBpm.c_str());
  ImGui::SetNextItemWidth(90);
  if (ImGui::InputText("bpm", buffer, sizeof buffer)) controls.typedBpm = buffer;
  // This is read after InputText, so the next frame knows not to overwrite the text the user is
  // still typing.
  controls.typing = ImGui::IsItemActive();
  if (ImGui::IsItemHovered())
    ImGui::SetTooltip("the music's tempo: type it (a decimal comma or point), or tap it");
  // The text is read only once the box is left after an edit. Without this, every keystroke would
  // set a tempo.
  if (ImGui::IsItemDeactivatedAfterEdit()) {
    // Read as the author meant it; text that is no number changes nothing.
    const TypedNumber typed = ReadTypedNumber(controls.typedBpm, false);
    // A successful read clears the note. A refused read keeps the note beside the box until the
    // next edit, and changes nothing.
    controls.problem = typed.Read ? "" : typed.Message;
    if (typed.Read) correct([&beats, bpm = typed.Value] { return beats.SetTempo(bpm); });
  }
  if (!controls.problem.empty()) {
    ImGui::SameLine();
    ImGui::TextColored(ImVec4(1.0f, 0.45f, 0.4f, 1.0f), "%s", controls.problem.c_str());
  }
  ImGui::SameLine();
  if (ImGui::Button("tap")) correct([&beats, runningTime] { return beats.Tap(runningTime); });
  if (ImGui::IsItemHovered())
    ImGui::SetTooltip("click on the beat three times or more while the music plays");
  ImGui::SameLine();
  if (now.Corrected) {
    if (ImGui::Button("corrected: use detected")) correct([&beats] { return beats.UseDetected(); });
  } else {
    ImGui::TextUnformatted(beats.Analysing() ? "analysing the music..."
                           : now.Grid.found  ? "detected"
                                             : "no beat found");
  }

  // Nudges need a grid to move, so they are disabled while none is found. The labels come out as
  // "-10 ms", "-1 ms", "+1 ms", "+10 ms": to_string supplies the minus sign, so only positive
  // values get the "+".
  ImGui::BeginDisabled(!now.Grid.found);
  for (const double ms : {-10.0, -1.0, 1.0, 10.0}) {
    std::string label = ms > 0 ? "+" : "";
    label.append(std::to_string(static_cast<int>(ms))).append(" ms");
    if (ImGui::Button(label.c_str())) correct([&beats, ms] { return beats.Nudge(ms); });
    if (ImGui::IsItemHovered()) ImGui::SetTooltip("moves the beat grid later or earlier");
    ImGui::SameLine();
  }
  ImGui::EndDisabled();
  ImGui::SetNextItemWidth(45);
  // BarStartBeat counts from zero but is shown counting from one. Example: with BeatsPerBar 4 and
  // BarStartBeat 2, the combo shows "3" and lists 1 to 4.
  const std::string bar = std::to_string(now.BarStartBeat + 1);
  if (ImGui::BeginCombo("bar", bar.c_str())) {
    for (int beat = 0; beat < now.BeatsPerBar; ++beat)
      if (ImGui::Selectable(std::to_string(beat + 1).c_str(), beat == now.BarStartBeat))
        correct([&beats, beat] { return beats.SetBarStart(beat); });
    ImGui::EndCombo();
  }
  if (ImGui::IsItemHovered()) ImGui::SetTooltip("the beat that starts a bar");
  if (tempo) {
    // The source index goes through int so the combo can compare it with the loop counter. The
    // choice is queued through `later` without `report`, because Choose hands back no message.
    const int chosen = int(tempo->Chosen());
    ImGui::SetNextItemWidth(ImGui::GetFontSize() * 8);
    if (ImGui::BeginCombo("tempo", std::string(TempoSourceName(TempoSource(chosen))).c_str())) {
      for (int s = 0; s < kTempoSourceCount; ++s)
        if (ImGui::Selectable(std::string(TempoSourceName(TempoSource(s))).c_str(), s == chosen))
          later([tempo, s] { tempo->Choose(TempoSource(s)); });
      ImGui::EndCombo();
    }
    if (ImGui::IsItemHovered()) ImGui::SetTooltip("the one source the live tempo follows (F5 taps)");
    ImGui::SameLine();
    ImGui::TextDisabled("%s", tempo->Line().c_str());
  }
  // This row is drawn only for a live input. BeatControlsHeight counted it in the same case, so it
  // fits the child.
  if (!audioInput.empty()) {
    ImGui::AlignTextToFramePadding();
    ImGui::TextUnformatted(audioInput.c_str());
    if (ImGui::IsItemHovered())
      ImGui::SetTooltip("the reactions follow this input: its buffer and analysis delay the picture");
  }
  ImGui::EndChild();
}

}  // namespace rv3
