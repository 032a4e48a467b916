// Drawing the launcher with ImGui: black border, the frame in red 245, green
// 205, blue 160, the title in a large bold italic serif, the lists, radio
// buttons, check boxes and the two buttons. The exact positions are ours.
#include "app/launcher/launcher_view.h"

#include <algorithm>
#include <cfloat>
#include <utility>

#include "app/imgui/imgui_sdl_setup.h"
#include "engine/form1.h"
#include "imgui.h"
#include "launcher/launcher_actions.h"
#include "platform/system/font_lookup.h"

namespace rv3 {
namespace {

// This matches SdlHostSettings' default window. Layout pins the ImGui window to it, so every
// position below is a pixel of that client area.
constexpr int kClientWidth = 346, kClientHeight = 229;
// The black margin on each side. The frame runs from 14 to 332 across and from 14 to 215 down.
constexpr int kBorder = 14;
const ImU32 kBlack = IM_COL32(0, 0, 0, 255);
const ImU32 kFrame = IM_COL32(245, 205, 160, 255);
const ImU32 kGroupLine = IM_COL32(160, 120, 80, 255);
// The focus mark: a thin frame around the focused control, black on the
// frame's colour and white around "Start", which sits on black.
const ImU32 kFocusMark = IM_COL32(0, 0, 0, 255);
const ImU32 kFocusMarkOnBlack = IM_COL32(255, 255, 255, 255);

// The style belongs to the context made current in the constructor, so other ImGui contexts keep
// theirs. Zero window padding lets SetCursorPos take client pixels directly. The transparent
// window background leaves the black and frame fills drawn in Layout visible.
void ApplyLauncherStyle() {
  ImGuiStyle& s = ImGui::GetStyle();
  s.WindowPadding = ImVec2(0, 0);
  s.WindowBorderSize = 0;
  s.WindowRounding = 0;
  s.FramePadding = ImVec2(4, 1);
  s.ItemInnerSpacing = ImVec2(4, 2);
  s.FrameBorderSize = 1;
  s.FrameRounding = 0;
  s.PopupBorderSize = 1;
  s.DisabledAlpha = 0.5f;
  ImVec4* c = s.Colors;
  c[ImGuiCol_Text] = ImVec4(0, 0, 0, 1);
  c[ImGuiCol_TextDisabled] = ImVec4(0.45f, 0.45f, 0.45f, 1);
  c[ImGuiCol_WindowBg] = ImVec4(0, 0, 0, 0);
  c[ImGuiCol_PopupBg] = ImVec4(1, 1, 1, 1);
  c[ImGuiCol_Border] = ImVec4(0.35f, 0.35f, 0.35f, 1);
  c[ImGuiCol_FrameBg] = ImVec4(1, 1, 1, 1);
  c[ImGuiCol_FrameBgHovered] = ImVec4(0.93f, 0.95f, 1, 1);
  c[ImGuiCol_FrameBgActive] = ImVec4(0.85f, 0.9f, 1, 1);
  c[ImGuiCol_Button] = ImVec4(0.83f, 0.82f, 0.78f, 1);
  c[ImGuiCol_ButtonHovered] = ImVec4(0.9f, 0.89f, 0.86f, 1);
  c[ImGuiCol_ButtonActive] = ImVec4(0.7f, 0.69f, 0.66f, 1);
  c[ImGuiCol_CheckMark] = ImVec4(0, 0, 0, 1);
  // The header colour is the dark blue behind a list's selected entry; Combo pushes white text for
  // that entry.
  c[ImGuiCol_Header] = ImVec4(0.04f, 0.14f, 0.42f, 1);
  c[ImGuiCol_HeaderHovered] = ImVec4(0.75f, 0.83f, 0.95f, 1);
  c[ImGuiCol_HeaderActive] = ImVec4(0.6f, 0.72f, 0.92f, 1);
  c[ImGuiCol_NavHighlight] = ImVec4(0.2f, 0.2f, 0.2f, 1);
}

}  // namespace

LauncherView::LauncherView(SDL_Window* window, TForm1& form, std::function<bool(int sequence)> recorded)
    : window_(window), form_(form), recorded_(std::move(recorded)) {
  // OpenGL 3.0 is the version the backend's "#version 130" shaders need.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  gl_ = SDL_GL_CreateContext(window_);
  SDL_GL_ResetAttributes();  // the demo's device asks for its own
  // With no GL context, context_ stays null: Ok is false, and HandleEvent and Draw do nothing.
  if (!gl_) return;
  SDL_GL_MakeCurrent(window_, gl_);
  // A swap interval of 1 waits for vertical sync, so each Draw paces the launcher's loop to the
  // display.
  SDL_GL_SetSwapInterval(1);

  imgui_ = std::make_unique<ImGuiOnSdl>(window_, gl_);
  context_ = imgui_->Context();
  // The guard makes the launcher's context current for the style and fonts, and restores the
  // earlier one when the constructor returns.
  ImGuiContextGuard use(context_);
  ImGuiIO& io = ImGui::GetIO();
  ApplyLauncherStyle();

  const std::string controlFile = FindFontFile("Verdana");
  if (!controlFile.empty()) controlFont_ = io.Fonts->AddFontFromFileTTF(controlFile.c_str(), 13.0f);
  // When the Verdana file is missing or fails to load, ImGui's built-in font is used, so
  // controlFont_ is never null past here.
  if (!controlFont_) controlFont_ = io.Fonts->AddFontDefault();
  const std::string titleFile = FindFontFile("Times New Roman:bold:italic");
  if (!titleFile.empty()) titleFont_ = io.Fonts->AddFontFromFileTTF(titleFile.c_str(), 69.0f);
  // Without the serif face the title uses the control font, which Layout sizes by the same fitting
  // rule.
  if (!titleFont_) titleFont_ = controlFont_;
}

LauncherView::~LauncherView() {
  if (context_) {
    // The backends free their OpenGL objects, so the launcher's GL context must be current before
    // imgui_ is destroyed.
    SDL_GL_MakeCurrent(window_, gl_);
    imgui_.reset();
  }
  if (gl_) {
    // The context is released from the window before it is deleted; the demo's device makes its
    // own later.
    SDL_GL_MakeCurrent(window_, nullptr);
    SDL_GL_DeleteContext(gl_);
  }
}

void LauncherView::HandleEvent(const SDL_Event& event) {
  if (!context_) return;
  ImGuiContext* previous = ImGui::GetCurrentContext();
  ImGui::SetCurrentContext(context_);
  // This is read before ImGui sees the event. A key that closes an open list, such as Escape,
  // therefore counts as the list's and does not also act on the launcher.
  const bool popupOpen = ImGui::IsPopupOpen("", ImGuiPopupFlags_AnyPopupId);
  imgui_->ProcessEvent(event);
  ImGui::SetCurrentContext(previous);
  // An open list has the keys to itself.
  if (event.type != SDL_KEYDOWN || popupOpen) return;
  const bool shift = (event.key.keysym.mod & KMOD_SHIFT) != 0;
  LauncherKey key;
  switch (event.key.keysym.sym) {
    case SDLK_TAB:
      key = shift ? LauncherKey::ShiftTab : LauncherKey::Tab;
      break;
    case SDLK_UP:
      key = LauncherKey::Up;
      break;
    case SDLK_DOWN:
      key = LauncherKey::Down;
      break;
    case SDLK_LEFT:
      key = LauncherKey::Left;
      break;
    case SDLK_RIGHT:
      key = LauncherKey::Right;
      break;
    case SDLK_SPACE:
      key = LauncherKey::Space;
      break;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      key = LauncherKey::Enter;
      break;
    case SDLK_ESCAPE:
      key = LauncherKey::Escape;
      break;
    // Any other key is left to ImGui alone.
    default:
      return;
  }
  // The focus moves or acts on TForm1's controls. A start or exit request is kept in action_ until
  // TakeAction.
  switch (focus_.Key(form_, key)) {
    case LauncherRequest::Start:
      action_ = Action::Start;
      break;
    case LauncherRequest::Exit:
      action_ = Action::Exit;
      break;
    case LauncherRequest::None:
      break;
  }
}

void LauncherView::MarkFocus(LauncherControl control, ImU32 markColour) {
  // A click focuses the item before the check, so its mark is drawn in the same frame.
  if (ImGui::IsItemClicked()) focus_.Focus(control);
  if (focus_.Focused() != control) return;
  const ImVec2 min = ImGui::GetItemRectMin(), max = ImGui::GetItemRectMax();
  // The mark sits 2 pixels outside the item's rectangle, clear of the control's own frame border.
  ImGui::GetWindowDrawList()->AddRect(ImVec2(min.x - 2, min.y - 2), ImVec2(max.x + 2, max.y + 2), markColour);
}

// This returns the pending action and resets it to None, so each request is acted on once.
LauncherView::Action LauncherView::TakeAction() { return std::exchange(action_, Action::None); }

void LauncherView::Draw() {
  if (!context_) return;
  // Both the launcher's GL context and its ImGui context are made current for the frame. The
  // earlier ImGui context comes back at the end, leaving other windows' contexts as they were.
  SDL_GL_MakeCurrent(window_, gl_);
  ImGuiContext* previous = ImGui::GetCurrentContext();
  ImGui::SetCurrentContext(context_);
  // The backends start first, since they supply the display size and input that ImGui::NewFrame
  // reads.
  imgui_->NewFrame();
  ImGui::NewFrame();
  Layout();
  imgui_->Render(0, 0, 0);
  SDL_GL_SwapWindow(window_);
  ImGui::SetCurrentContext(previous);
}

void LauncherView::Combo(const char* id, int x, int y, int width, ListControl& list,
                         LauncherControl control) {
  ImGui::SetCursorPos(ImVec2(float(x), float(y)));
  ImGui::SetNextItemWidth(float(width));
  ImGui::BeginDisabled(!list.Enabled);
  // An index out of range, such as -1 for no choice, shows an empty field instead of reading past
  // the list.
  const char* shown = list.ItemIndex >= 0 && size_t(list.ItemIndex) < list.Items.size()
                          ? list.Items[size_t(list.ItemIndex)].c_str()
                          : "";
  if (ImGui::BeginCombo(id, shown)) {
    for (size_t i = 0; i < list.Items.size(); ++i) {
      // Each entry's ID is its index, so entries with the same text stay separate widgets.
      ImGui::PushID(int(i));
      const bool selected = int(i) == list.ItemIndex;
      if (selected) ImGui::PushStyleColor(ImGuiCol_Text, IM_COL32(255, 255, 255, 255));
      if (ImGui::Selectable(list.Items[i].c_str(), selected)) {
        // A pick in the adapter list goes through ChooseAdapter on the form; any other list only
        // stores the new index.
        if (control == LauncherControl::AdapterBox)
          ChooseAdapter(form_, int(i));
        else
          list.ItemIndex = int(i);
      }
      if (selected) ImGui::PopStyleColor();
      ImGui::PopID();
    }
    ImGui::EndCombo();
  }
  ImGui::EndDisabled();
  MarkFocus(control, kFocusMark);
}

void LauncherView::Layout() {
  LauncherControls& c = form_.Controls;
  ImGui::SetNextWindowPos(ImVec2(0, 0));
  ImGui::SetNextWindowSize(ImVec2(float(kClientWidth), float(kClientHeight)));
  // The window has no title, scrolling or saved position; it is pinned at 0,0 with the client
  // size.
  ImGui::Begin("launcher", nullptr,
               ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoSavedSettings |
                   ImGuiWindowFlags_NoBringToFrontOnFocus | ImGuiWindowFlags_NoScrollWithMouse);
  ImDrawList* draw = ImGui::GetWindowDrawList();

  // Black client area with the frame inside the border; "Start" sits on the
  // black, in a notch of the frame.
  const ImVec2 frameMin(kBorder, kBorder), frameMax(kClientWidth - kBorder, kClientHeight - kBorder);
  const ImVec2 notchMin(88, 191);
  draw->AddRectFilled(ImVec2(0, 0), ImVec2(kClientWidth, kClientHeight), kBlack);
  draw->AddRectFilled(frameMin, frameMax, kFrame);
  // The notch spans 88 to 174 across and 191 down to the frame's bottom edge at 215. Start, at
  // 96,195 and 72 by 19, ends at 168,214 inside it.
  draw->AddRectFilled(notchMin, ImVec2(174, frameMax.y), kBlack);

  // label1: the title, black and transparent.
  // The serif face at 69 pixels is a little wider than the frame: it is
  // narrowed just enough to fit.
  const char* title = "glowmillkite.";
  // The room for the title is the frame's inner width less 4: 332 - 14 - 4 = 314 pixels.
  const float frameWidth = frameMax.x - frameMin.x - 4;
  const float fullWidth = titleFont_->CalcTextSizeA(titleFont_->FontSize, FLT_MAX, 0, title).x;
  // The scale is at most 1, so a title narrower than 314 keeps 69 pixels. One that measures 330
  // shrinks to 69 × 314 / 330 ≈ 65.7.
  const float titleSize = titleFont_->FontSize * std::min(1.0f, frameWidth / fullWidth);
  const float titleWidth = titleFont_->CalcTextSizeA(titleSize, FLT_MAX, 0, title).x;
  // The title is centred in the frame; the max with zero stops an overwide title starting left of
  // the frame.
  const float titleX = frameMin.x + std::max(0.0f, (frameMax.x - frameMin.x - titleWidth) / 2);
  // The text starts at y 3, above the frame's top at 14, so the clip cuts whatever lies outside
  // the frame.
  draw->PushClipRect(frameMin, frameMax, true);
  // A smaller size moves the text down by half the height it lost, keeping its middle where the
  // 69-pixel title's would be.
  draw->AddText(titleFont_, titleSize, ImVec2(titleX, 3 + (titleFont_->FontSize - titleSize) / 2), kBlack,
                title);
  draw->PopClipRect();

  ImGui::PushFont(controlFont_);
  Combo("##AdapterBox", 20, 72, 306, c.AdapterBox, LauncherControl::AdapterBox);
  Combo("##SceneSeqBox", 20, 92, 306, c.SceneSeqBox, LauncherControl::SceneSeqBox);

  // Panel1 with RadioGroup1: the display settings.
  draw->AddRect(ImVec2(18, 113), ImVec2(172, 189), kGroupLine);
  ImGui::SetCursorPos(ImVec2(22, 116));
  // The radio button returns true on a click; ChooseFullScreen changes the form, and the new
  // Checked state shows on the next frame.
  if (ImGui::RadioButton(c.FullScreen.Caption.c_str(), c.FullScreen.Checked)) ChooseFullScreen(form_);
  MarkFocus(LauncherControl::FullScreen, kFocusMark);
  Combo("##DisplayBox", 22, 134, 146, c.DisplayBox, LauncherControl::DisplayBox);
  ImGui::SetCursorPos(ImVec2(22, 153));
  if (ImGui::RadioButton(c.Windowed.Caption.c_str(), c.Windowed.Checked)) ChooseWindowed(form_);
  MarkFocus(LauncherControl::Windowed, kFocusMark);
  Combo("##DisplayBoxWindowed", 22, 170, 146, c.DisplayBoxWindowed, LauncherControl::DisplayBoxWindowed);

  // AddOptions: the six option boxes.
  draw->AddRect(ImVec2(176, 113), ImVec2(328, 212), kGroupLine);
  const std::pair<CheckControl*, LauncherControl> boxes[] = {
      {&c.stats, LauncherControl::stats}, {&c.Loop, LauncherControl::Loop},
      {&c.Sound, LauncherControl::Sound}, {&c.leavevol, LauncherControl::leavevol},
      {&c.bbfx, LauncherControl::bbfx},   {&c.CheckCaps, LauncherControl::CheckCaps}};
  // The six boxes use tighter padding and sit 15.5 pixels apart from y 117, the last at 117 + 5 ×
  // 15.5 = 194.5.
  ImGui::PushStyleVar(ImGuiStyleVar_FramePadding, ImVec2(1, 1));
  float y = 117;
  for (const auto& [box, control] : boxes) {
    ImGui::SetCursorPos(ImVec2(181, y));
    ImGui::BeginDisabled(!box->Enabled);
    // The checkbox toggles a copy; ClickCheck decides what the form's control becomes.
    bool checked = box->Checked;
    // The control's address is the ID, so boxes with the same caption do not clash.
    ImGui::PushID(box);
    if (ImGui::Checkbox(box->Caption.c_str(), &checked)) ClickCheck(form_, *box);
    ImGui::PopID();
    ImGui::EndDisabled();
    MarkFocus(control, kFocusMark);
    y += 15.5f;
  }
  ImGui::PopStyleVar();

  // The recording's box sits on the black border under the frame, in white,
  // and only when there is a recording: the dialog is otherwise as it was.
  if (recorded_ && recorded_(c.SceneSeqBox.ItemIndex)) {
    ImGui::SetCursorPos(ImVec2(20, 215));
    ImGui::PushStyleColor(ImGuiCol_Text, IM_COL32(255, 255, 255, 255));
    ImGui::PushStyleVar(ImGuiStyleVar_FramePadding, ImVec2(1, 0));
    bool checked = c.PlayRecording.Checked;
    if (ImGui::Checkbox(c.PlayRecording.Caption.c_str(), &checked)) ClickCheck(form_, c.PlayRecording);
    ImGui::PopStyleVar();
    ImGui::PopStyleColor();
  }

  ImGui::SetCursorPos(ImVec2(22, 194));
  // Both buttons only set action_; the caller runs it through TakeAction after the frame.
  if (ImGui::Button("exit", ImVec2(58, 17))) action_ = Action::Exit;
  MarkFocus(LauncherControl::DemoExit, kFocusMark);
  ImGui::SetCursorPos(ImVec2(96, 195));
  if (ImGui::Button("Start", ImVec2(72, 19))) action_ = Action::Start;
  // The mark is white because Start sits on the black notch.
  MarkFocus(LauncherControl::start, kFocusMarkOnBlack);
  ImGui::PopFont();
  ImGui::End();
}

}  // namespace rv3
