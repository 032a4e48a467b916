// The verbs' names, one table for the inputs and the log.
#include "performance/control_action.h"

#include <array>
#include <utility>

namespace rv3 {

namespace {

// Both lookups search this table linearly, so a verb left out of it would be named "?" and no name
// would parse to it.
constexpr std::array<std::pair<ControlVerb, std::string_view>, 17> kVerbNames = {{
    {ControlVerb::SetBase, "SetBase"},
    {ControlVerb::SetOscillator1, "SetOscillator1"},
    {ControlVerb::SetOscillator2, "SetOscillator2"},
    {ControlVerb::SetOscillators, "SetOscillators"},
    {ControlVerb::LoadPreset, "LoadPreset"},
    {ControlVerb::Morph, "Morph"},
    {ControlVerb::Jump, "Jump"},
    {ControlVerb::Pause, "Pause"},
    {ControlVerb::Loop, "Loop"},
    {ControlVerb::Tempo, "Tempo"},
    {ControlVerb::Tap, "Tap"},
    {ControlVerb::StepBeat, "StepBeat"},
    {ControlVerb::StepBar, "StepBar"},
    {ControlVerb::Randomise, "Randomise"},
    {ControlVerb::ClearOverrides, "ClearOverrides"},
    {ControlVerb::WholeShow, "WholeShow"},
    {ControlVerb::Record, "Record"},
}};

}  // namespace

// Any verb not in the table gets "?".
std::string_view ControlVerbName(ControlVerb verb) {
  for (const auto& [v, name] : kVerbNames)
    if (v == verb) return name;
  return "?";
}

// The match is exact and case-sensitive: "setbase" gives nothing.
std::optional<ControlVerb> ControlVerbNamed(std::string_view name) {
  for (const auto& [v, n] : kVerbNames)
    if (n == name) return v;
  return std::nullopt;
}

}  // namespace rv3
