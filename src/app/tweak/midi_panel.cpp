// One ImGui section: combos for the choices, a button that starts or cancels
// a learn, and a table of the mappings.
#include "app/tweak/midi_panel.h"

#include <imgui.h>

#include <algorithm>

namespace rv3 {
namespace {

// The order of kTargets is what MidiPanelChoices::Target indexes. Reordering it changes what a
// remembered choice means.
struct TargetChoice {
  const char* name;
  ControlVerb verb;
};
constexpr TargetChoice kTargets[] = {
    {"base value", ControlVerb::SetBase},
    {"oscillator 1", ControlVerb::SetOscillator1},
    {"oscillator 2", ControlVerb::SetOscillator2},
    {"preset", ControlVerb::LoadPreset},
    {"morph", ControlVerb::Morph},
    {"tap", ControlVerb::Tap},
    {"pause", ControlVerb::Pause},
    {"randomise", ControlVerb::Randomise},
    {"whole show", ControlVerb::WholeShow},
    {"step beat", ControlVerb::StepBeat},
    {"step bar", ControlVerb::StepBar},
};
// Form is an index into this list and is cast straight to LearnForm when a learn starts. The
// position of each label is therefore the enum value it stands for.
constexpr const char* kForms[] = {"position", "encoder (twos)", "encoder (offset 64)"};

// The ControlTarget carries only the fields its verb uses. Parameter verbs carry the parameter
// index and load carries the preset. Morph packs the beat count and the bar-or-beat start into its
// double arguments. The two steps get fixed arguments, and every other verb goes by itself.
ControlTarget ChosenTarget(const MidiPanelChoices& c) {
  const ControlVerb verb = kTargets[c.Target].verb;
  switch (verb) {
    case ControlVerb::SetBase:
    case ControlVerb::SetOscillator1:
    case ControlVerb::SetOscillator2:
      return {verb, c.Parameter};
    case ControlVerb::LoadPreset:
      return {verb, c.Preset};
    case ControlVerb::Morph:
      // Example: preset 7, 4 beats and OnBar give {Morph, 7, 4.0, double(MorphStart::NextBar)}.
      return {verb, c.Preset, double(c.Beats), double(c.OnBar ? MorphStart::NextBar : MorphStart::NextBeat)};
    case ControlVerb::StepBeat:
    case ControlVerb::StepBar:
      return {verb, -1, 1.0};
    default:
      return {verb};
  }
}

}  // namespace

void DrawMidiPanel(const MidiPanelParts& p, MidiPanelChoices& c) {
  // The early return comes before PushID, so a collapsed header needs no PopID.
  if (!ImGui::CollapsingHeader("MIDI", ImGuiTreeNodeFlags_DefaultOpen)) return;
  ImGui::PushID("midi");
  ImGui::TextWrapped("%s", p.InputState.c_str());
  ImGui::SetNextItemWidth(ImGui::GetFontSize() * 7);
  // The getter has no captures, so it converts to the plain function pointer that Combo wants. It
  // names its entries from kTargets.
  ImGui::Combo(
      "##target", &c.Target, [](void*, int i, const char** out) { return (*out = kTargets[i].name), true; },
      nullptr, int(std::size(kTargets)));
  ImGui::SameLine();
  const ControlVerb verb = kTargets[c.Target].verb;
  ImGui::SetNextItemWidth(ImGui::GetFontSize() * 12);
  if (FollowsValue(verb)) {
    // Parameter labels come from Borders through Combo's user pointer. The const_cast exists only
    // because that pointer is void*; the getter only reads through it.
    ImGui::Combo(
        "##parameter", &c.Parameter,
        [](void* borders, int i, const char** out) {
          return (*out = (*static_cast<const TScene1ParamBorders*>(borders))[size_t(i)].Label.c_str()), true;
        },
        const_cast<TScene1ParamBorders*>(&p.Borders), kParamCount);
    ImGui::SetNextItemWidth(ImGui::GetFontSize() * 9);
    ImGui::Combo("##form", &c.Form, kForms, int(std::size(kForms)));
  } else if (verb == ControlVerb::LoadPreset || verb == ControlVerb::Morph) {
    ImGui::InputInt("preset", &c.Preset);
    // The typed values are clamped right after their boxes every frame: the preset to 0..999 and
    // the beats to 1..64. A learn therefore never sees a value outside these ranges.
    c.Preset = std::clamp(c.Preset, 0, 999);
    if (verb == ControlVerb::Morph) {
      ImGui::SetNextItemWidth(ImGui::GetFontSize() * 6);
      ImGui::InputInt("beats", &c.Beats);
      c.Beats = std::clamp(c.Beats, 1, 64);
      ImGui::SameLine();
      ImGui::Checkbox("on the next bar", &c.OnBar);
    }
  }
  // While a learn waits for a control, the button cancels it instead. The target is built from the
  // choices only at the moment the learn starts.
  if (p.Controls.Learning()) {
    if (ImGui::Button("cancel learn")) p.Controls.CancelLearn();
  } else if (ImGui::Button("learn")) {
    p.Controls.Learn(ChosenTarget(c), LearnForm(c.Form));
  }
  if (!p.Controls.Notice().empty()) {
    ImGui::SameLine();
    ImGui::TextWrapped("%s", p.Controls.Notice().c_str());
  }
  // The table shows each mapping's source, its target and its takeover state, in the order States
  // returns them.
  if (ImGui::BeginTable("##mappings", 3, ImGuiTableFlags_RowBg | ImGuiTableFlags_SizingStretchProp)) {
    for (const MappingState& m : p.Controls.States()) {
      ImGui::TableNextRow();
      ImGui::TableNextColumn();
      ImGui::TextUnformatted(m.Source.c_str());
      ImGui::TableNextColumn();
      ImGui::TextUnformatted(m.Target.c_str());
      ImGui::TableNextColumn();
      ImGui::TextDisabled("%s", m.Takeover.c_str());
    }
    ImGui::EndTable();
  }
  ImGui::PopID();
}

}  // namespace rv3
