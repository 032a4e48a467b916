// One row of meters, one row per reaction; a number box hands its value on
// when the author leaves it, so that typing is not saved key by key.
#include "app/tweak/reaction_controls.h"

#include <array>
#include <string>

#include "imgui.h"

namespace rv3 {

namespace {

// There is one meter per band and a last one for overall loudness, so the array holds kBandCount +
// 1 names.
constexpr std::array<const char*, beats::kBandCount + 1> kMeterNames{"bass", "low mid", "high mid", "high",
                                                                     "loud"};

void DrawMeters(const beats::BandsFrame& now, float width) {
  // The width is shared among kBandCount + 1 meters, with kBandCount spacings between them.
  // Example: width 400, spacing 8 and four bands give (400 - 32) / 5 = 73.6 pixels each.
  const float each = (width - ImGui::GetStyle().ItemSpacing.x * beats::kBandCount) / (beats::kBandCount + 1);
  for (int b = 0; b <= beats::kBandCount; ++b) {
    // The last slot reads Loudness and never shows an onset. Band meters turn orange on the frame
    // of their onset.
    const float level = b < beats::kBandCount ? now.Level[static_cast<std::size_t>(b)] : now.Loudness;
    const bool onset = b < beats::kBandCount && now.Onset[static_cast<std::size_t>(b)];
    if (b > 0) ImGui::SameLine();
    ImGui::PushStyleColor(ImGuiCol_PlotHistogram,
                          onset ? ImVec4(1.0f, 0.55f, 0.2f, 1.0f) : ImVec4(0.3f, 0.55f, 0.85f, 1.0f));
    ImGui::ProgressBar(level, ImVec2(each, ImGui::GetTextLineHeight()),
                       kMeterNames[static_cast<std::size_t>(b)]);
    ImGui::PopStyleColor();
  }
}

// A number box whose value is handed on when the author leaves it.
void NumberBox(const char* id, float value, float width, const std::function<void(float)>& changed) {
  // ImGui edits a local copy, so `value` never changes mid-edit. The number reaches `changed` only
  // when the box is left after an edit.
  float shown = value;
  ImGui::SetNextItemWidth(width);
  ImGui::InputFloat(id, &shown, 0.0f, 0.0f, "%.2f");
  if (ImGui::IsItemDeactivatedAfterEdit()) changed(shown);
}

}  // namespace

void DrawReactionControls(ReactionEditor& editor, int param, const beats::BandsFrame& now, float width,
                          const std::function<void(std::function<void()>)>& later,
                          const std::function<void(const std::string&)>& report) {
  // Edits queue through `later` as the beat box's corrections do. The queued edits capture
  // `editor` by reference. An error string returned by an edit goes to `report`.
  const auto change = [&later, &report](std::function<std::string()> edit) {
    later([edit = std::move(edit), report] {
      if (std::string error = edit(); !error.empty()) report(error);
    });
  };
  // With no parameter selected there are no reactions. Only the meters and the disabled add button
  // are drawn.
  const std::vector<int> places = param >= 0 ? editor.ReactionsOf(param) : std::vector<int>{};
  const ImGuiStyle& s = ImGui::GetStyle();
  // The meters, two rows a reaction (its source and amount, then its
  // smoothing), and the button that adds one.
  const float rows = 2.0f + 2.0f * static_cast<float>(places.size());
  ImGui::BeginChild("reactions",
                    ImVec2(width, ImGui::GetFrameHeightWithSpacing() * rows + s.WindowPadding.y * 2), true,
                    ImGuiWindowFlags_NavFlattened);
  DrawMeters(now, ImGui::GetContentRegionAvail().x);
  const float box = 62;
  for (int index : places) {
    const Reaction& r = editor.At(index);
    // PushID(index) keeps the "##source", amount and time IDs apart between reactions that share
    // the same labels.
    ImGui::PushID(index);
    ImGui::SetNextItemWidth(110);
    if (ImGui::BeginCombo("##source", std::string(ReactionSourceName(r.Source)).c_str())) {
      for (int k = 0; k < kReactionSourceCount; ++k) {
        const auto source = static_cast<ReactionSource>(k);
        if (ImGui::Selectable(std::string(ReactionSourceName(source)).c_str(), source == r.Source))
          change([&editor, index, source] { return editor.SetSource(index, source); });
      }
      ImGui::EndCombo();
    }
    ImGui::SameLine();
    NumberBox("x##amount", r.Amount, box,
              [&](float v) { change([&editor, index, v] { return editor.SetAmount(index, v); }); });
    if (ImGui::IsItemHovered()) ImGui::SetTooltip("the amount added at the source's loudest");
    ImGui::SameLine();
    // Removal is queued like any other edit. The indices in `places` therefore stay valid for the
    // rest of this frame's loop.
    if (ImGui::SmallButton("remove")) change([&editor, index] { return editor.Remove(index); });
    NumberBox("ms up##attack", r.AttackMs, box,
              [&](float v) { change([&editor, index, v] { return editor.SetAttack(index, v); }); });
    ImGui::SameLine();
    NumberBox("ms down##release", r.ReleaseMs, box,
              [&](float v) { change([&editor, index, v] { return editor.SetRelease(index, v); }); });
    ImGui::PopID();
  }
  // AllowWhenDisabled lets the tooltip explain the button even while no parameter is selected.
  ImGui::BeginDisabled(param < 0);
  if (ImGui::Button("follow the music")) change([&editor, param] { return editor.Add(param); });
  ImGui::EndDisabled();
  if (ImGui::IsItemHovered(ImGuiHoveredFlags_AllowWhenDisabled))
    ImGui::SetTooltip("the selected parameter follows the music's bass; choose another source beside it");
  ImGui::EndChild();
}

}  // namespace rv3
