// The key-help panel's lines and its drawing.
#include "app/tweak/key_help.h"

#include "imgui.h"

namespace rv3 {

// The table is built once, on the first call, as a function-local static, and handed back by
// reference; the panel and KeysText read it every frame without copying it. Its order is the order
// of the panel's rows. A line may hold several chords, which KeysText joins.
const std::vector<KeyHelpLine>& KeyHelpLines() {
  using W = KeyWindow;
  static const std::vector<KeyHelpLine> lines = {
      {W::Show, {{SDLK_ESCAPE}}, "ends the show"},
      {W::Show, {{SDLK_SPACE}}, "writes the timing figures to the log"},
      {W::Show, {{kShowTweakWindowKey}}, "shows the hidden tweak window again"},
      {W::Show, {{kTapTempoKey}}, "taps the tempo (a show played live)"},
      {W::Show, {{kRecordKey}}, "starts and stops recording the performance (a show played live)"},
      {W::Tweak, {{SDLK_F1}}, "shows or hides this list"},
      {W::Tweak,
       {{SDLK_z, true}, {SDLK_y, true}},
       "undo, redo a change of the working preset or of the sequence"},
      {W::Tweak, {{SDLK_ESCAPE}}, "hides the tweak window"},
      {W::Tweak, {{SDLK_F10}}, "ends the program"},
      {W::Tweak, {{kTapTempoKey}}, "taps the tempo (the beat box's tap source)"},
      {W::Tweak, {{kRecordKey}}, "starts and stops recording the performance (tweak mode)"},
      {W::Timeline, {{SDLK_SPACE}}, "pauses and resumes the show"},
      {W::Timeline,
       {{SDLK_LEFT}, {SDLK_RIGHT}},
       "one frame back, forward (with Shift one beat, with Ctrl one bar)"},
      {W::Timeline, {{SDLK_LEFTBRACKET}, {SDLK_RIGHTBRACKET}}, "loop start, loop end at the play head"},
      {W::Timeline, {{SDLK_BACKSPACE}}, "no loop: the whole show plays again"},
      {W::Timeline, {{SDLK_s, true}}, "saves the sequence file"},
      {W::Timeline, {{SDLK_f}}, "fits the whole show into the timeline"},
      {W::Timeline,
       {{SDLK_INSERT}},
       "adds an entry of the chosen preset at the play head (Shift: to the bar, Alt: free)"},
      {W::Timeline, {{SDLK_d, true}}, "duplicates the edited entry"},
      {W::Timeline, {{SDLK_DELETE}}, "deletes the edited entry"},
  };
  return lines;
}

// The final return covers values outside the three enumerators, which an enum class can still hold
// through a cast. Such a value gets an empty name.
const char* KeyWindowName(KeyWindow where) {
  switch (where) {
    case KeyWindow::Show:
      return "show";
    case KeyWindow::Tweak:
      return "tweak window";
    case KeyWindow::Timeline:
      return "timeline";
  }
  return "";
}

// Chords are joined with ", ", with no separator before the first. A line with no keys gives empty
// text.
std::string KeysText(const KeyHelpLine& line) {
  std::string text;
  for (const KeyChord& chord : line.Keys) text += (text.empty() ? "" : ", ") + KeyChordName(chord);
  return text;
}

// Nothing is drawn while closed, so no window state is kept. The position applies only when the
// window appears: it is centred on the main viewport by the 0.5 pivot, and the user may move it
// afterwards.
void DrawKeyHelp(bool* open) {
  if (!*open) return;
  ImGui::SetNextWindowPos(ImGui::GetMainViewport()->GetCenter(), ImGuiCond_Appearing, ImVec2(0.5f, 0.5f));
  // End is called whether or not Begin returned true, as ImGui requires. When the window is
  // collapsed, only the table is skipped.
  if (ImGui::Begin("keys (F1)", open, ImGuiWindowFlags_AlwaysAutoResize | ImGuiWindowFlags_NoSavedSettings)) {
    ImGui::TextUnformatted("The timeline's keys work after a click in the timeline.");
    // EndTable is called only when BeginTable succeeded. A clipped table is skipped without
    // unbalancing the calls.
    if (ImGui::BeginTable("##keys", 3, ImGuiTableFlags_RowBg | ImGuiTableFlags_BordersInnerV)) {
      ImGui::TableSetupColumn("where");
      ImGui::TableSetupColumn("key");
      ImGui::TableSetupColumn("does");
      ImGui::TableHeadersRow();
      for (const KeyHelpLine& line : KeyHelpLines()) {
        ImGui::TableNextRow();
        ImGui::TableNextColumn();
        ImGui::TextUnformatted(KeyWindowName(line.Where));
        ImGui::TableNextColumn();
        ImGui::TextUnformatted(KeysText(line).c_str());
        ImGui::TableNextColumn();
        ImGui::TextUnformatted(line.Does.c_str());
      }
      ImGui::EndTable();
    }
  }
  ImGui::End();
}

}  // namespace rv3
