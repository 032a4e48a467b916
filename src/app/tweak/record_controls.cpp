// Drawn with ImGui; every answer goes to the session's takes, so that the
// window holds nothing but whether the question is open.
#include "app/tweak/record_controls.h"

#include <string>

#include "imgui.h"

namespace rv3 {
namespace {

// The text after "##" makes this the popup's ID as well as its title. OpenPopup, IsPopupOpen and
// BeginPopupModal must all use this same string.
constexpr const char* kQuestion = "a recording of this sequence##take";

struct SecondTakeName {
  SecondTake how;
  const char* name;
};
// This order sets both the items of the "next" combo and the buttons of the question.
constexpr SecondTakeName kSecondTakes[] = {
    {SecondTake::KeepBoth, "keep both"},
    {SecondTake::Replace, "replace"},
    {SecondTake::AddTo, "add to it"},
};

// A value that is not listed shows as an empty name.
const char* NameOf(SecondTake how) {
  for (const SecondTakeName& s : kSecondTakes)
    if (s.how == how) return s.name;
  return "";
}

std::string TakeName(int take) { return "take " + std::to_string(take); }

}  // namespace

// Takes are consulted only when starting; stopping a recording always goes straight to `later`.
// Setting `asking` leaves the opening of the popup to DrawTakeQuestion.
void PressRecord(RecordControls& controls, const SessionTakes& takes, bool recording,
                 const std::function<void()>& toggle,
                 const std::function<void(std::function<void()>)>& later) {
  if (!recording && takes.Asks())
    controls.asking = true;
  else
    later(toggle);
}

void DrawRecordControls(RecordControls& controls, SessionTakes& takes, bool recording,
                        const std::function<void()>& toggle,
                        const std::function<void(std::function<void()>)>& later) {
  if (ImGui::Button(recording ? "stop recording (F9)" : "record (F9)"))
    PressRecord(controls, takes, recording, toggle, later);
  const int count = takes.Count();
  // Without any take there is nothing to choose, so the row ends after the button.
  if (count == 0) return;
  ImGui::SameLine();
  ImGui::SetNextItemWidth(ImGui::GetFontSize() * 6);
  const int playing = takes.Playing();
  // Both combos are disabled while a recording runs. Their tooltips still show through
  // AllowWhenDisabled.
  ImGui::BeginDisabled(recording);
  if (ImGui::BeginCombo("plays##take", TakeName(playing).c_str())) {
    for (int take = 1; take <= count; ++take)
      if (ImGui::Selectable(TakeName(take).c_str(), take == playing)) takes.Play(take);
    ImGui::EndCombo();
  }
  if (ImGui::IsItemHovered(ImGuiHoveredFlags_AllowWhenDisabled))
    ImGui::SetTooltip("the take the lane shows and edits");
  ImGui::SameLine();
  ImGui::SetNextItemWidth(ImGui::GetFontSize() * 6);
  if (ImGui::BeginCombo("next##take", NameOf(takes.Second()))) {
    for (const SecondTakeName& s : kSecondTakes)
      if (ImGui::Selectable(s.name, s.how == takes.Second())) takes.Answer(s.how);
    ImGui::EndCombo();
  }
  if (ImGui::IsItemHovered(ImGuiHoveredFlags_AllowWhenDisabled))
    ImGui::SetTooltip("what a recording started over OSC or MIDI does with the take that plays");
  ImGui::EndDisabled();
}

void DrawTakeQuestion(RecordControls& controls, SessionTakes& takes, const std::function<void()>& toggle,
                      const std::function<void(std::function<void()>)>& later) {
  // Drawing goes on while the popup is open even after `asking` was cleared, so that it can be
  // closed below.
  if (!controls.asking && !ImGui::IsPopupOpen(kQuestion)) return;
  // The popup is opened on the first frame of a question. Calling OpenPopup again each frame would
  // be redundant.
  if (controls.asking && !ImGui::IsPopupOpen(kQuestion)) ImGui::OpenPopup(kQuestion);
  ImGui::SetNextWindowPos(ImGui::GetMainViewport()->GetCenter(), ImGuiCond_Appearing, ImVec2(0.5f, 0.5f));
  if (!ImGui::BeginPopupModal(kQuestion, nullptr,
                              ImGuiWindowFlags_AlwaysAutoResize | ImGuiWindowFlags_NoSavedSettings))
    return;
  // `asking` was cleared elsewhere while the modal stayed open, so the modal is closed here.
  if (!controls.asking) {  // cancelled with a key
    ImGui::CloseCurrentPopup();
    ImGui::EndPopup();
    return;
  }
  ImGui::TextUnformatted(("The sequence has a recording; " + TakeName(takes.Playing()) + " plays.").c_str());
  // Cancel leaves `answer` empty, and Answer receives that empty value. Whatever the answer, the
  // toggle is queued only when Answer returns true.
  std::optional<SecondTake> answer;
  bool answered = false;
  for (const SecondTakeName& s : kSecondTakes) {
    // SameLine after every choice keeps "cancel" on the same row as the choices.
    if (ImGui::Button(s.name)) answer = s.how, answered = true;
    ImGui::SameLine();
  }
  if (ImGui::Button("cancel")) answered = true;
  if (answered) {
    if (takes.Answer(answer)) later(toggle);
    controls.asking = false;
    ImGui::CloseCurrentPopup();
  }
  ImGui::EndPopup();
}

}  // namespace rv3
