// The key-help panel's list and its drawing.
#include "app/tweak/key_help.h"

#include "imgui.h"

namespace rv3 {

namespace {

struct KeyLine {
  const char* where;
  const char* keys;
  const char* does;
};

constexpr KeyLine kKeys[] = {
    {"show", "Escape", "ends the show"},
    {"show", "Space", "writes the timing figures to the log"},
    {"show", "F2", "shows the hidden tweak window again"},
    {"tweak window", "F1", "shows or hides this list"},
    {"tweak window", "Ctrl+Z, Ctrl+Y", "undo, redo a change of the working preset or of the sequence"},
    {"tweak window", "Escape", "hides the tweak window"},
    {"tweak window", "F10", "ends the program"},
    {"timeline", "Space", "pauses and resumes the show"},
    {"timeline", "Left, Right", "one frame back, forward (with Shift one beat, with Ctrl one bar)"},
    {"timeline", "[ and ], Backspace", "loop start, loop end at the play head; no loop"},
    {"timeline", "Ctrl+S", "saves the sequence file"},
    {"timeline", "F", "fits the whole show into the timeline"},
    {"timeline", "Insert",
     "adds an entry of the chosen preset at the play head (Shift: to the bar, Alt: free)"},
    {"timeline", "Ctrl+D, Delete", "duplicates, deletes the edited entry"},
};

}  // namespace

void DrawKeyHelp(bool* open) {
  if (!*open) return;
  ImGui::SetNextWindowPos(ImGui::GetMainViewport()->GetCenter(), ImGuiCond_Appearing, ImVec2(0.5f, 0.5f));
  if (ImGui::Begin("keys (F1)", open, ImGuiWindowFlags_AlwaysAutoResize | ImGuiWindowFlags_NoSavedSettings)) {
    ImGui::TextUnformatted("The timeline's keys work after a click in the timeline.");
    if (ImGui::BeginTable("##keys", 3, ImGuiTableFlags_RowBg | ImGuiTableFlags_BordersInnerV)) {
      ImGui::TableSetupColumn("where");
      ImGui::TableSetupColumn("key");
      ImGui::TableSetupColumn("does");
      ImGui::TableHeadersRow();
      for (const KeyLine& line : kKeys) {
        ImGui::TableNextRow();
        ImGui::TableNextColumn();
        ImGui::TextUnformatted(line.where);
        ImGui::TableNextColumn();
        ImGui::TextUnformatted(line.keys);
        ImGui::TableNextColumn();
        ImGui::TextUnformatted(line.does);
      }
      ImGui::EndTable();
    }
  }
  ImGui::End();
}

}  // namespace rv3
