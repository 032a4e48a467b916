// The tweak window drawn with ImGui in its own SDL window and GL context: the
// parameter tree on the left; editor, tree buttons, info, randomiser, preset
// files and running time on the right; the timeline across the bottom. Every
// input becomes the session's: Form2's controls, its keys (Escape, F10,
// Ctrl+Z, Ctrl+Y) and the timeline's keys and pointer.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <optional>

#include "app/imgui/imgui_sdl_setup.h"
#include "app/tweak/key_help.h"
#include "app/tweak/reaction_controls.h"
#include "app/tweak/tweak_sdl_window.h"
#include "app/tweak/window_keys.h"
#include "app/tweak/window_placement.h"
#include "engine/form1.h"
#include "imgui.h"
#include "imgui_internal.h"
#include "platform/gfx/gl/gl_direct3d.h"
#include "platform/gfx/gl/gl_driver.h"
#include "platform/system/font_lookup.h"

namespace rv3 {
namespace {

// Default client size of the tweak window. Open uses it as is when the display's usable bounds
// cannot be read, and otherwise hands it with the frame borders added to PlaceTweakBesideShow.
constexpr int kWidth = 700, kHeight = 1000;
// Room kept at the bottom of the window for the timeline. Draw uses 0 instead when there is no
// timeline, which is the case when the session is not live.
constexpr float kTimelineHeight = 230;
constexpr int kMinWidth = 560;  // narrower, the controls beside the tree no longer fit
// Width of the tree's column. The beat grid's box and the data folder's box drawn under the tree
// take the same width, so the column stays straight.
constexpr float kTreeWidth = 300;
// Escape hides the window; the show's window brings it back (app_loop.h).
constexpr const char* kHideHint = "Escape hides this window; F2 on the show's window brings it back.";
// With no input, Update redraws only once now - lastDraw_ reaches this value. For example, with
// the last draw at tick 100, ticks 110 and 115 are skipped and tick 116 draws. The unsigned
// subtraction still gives the right gap when the tick counter wraps.
constexpr uint32_t kDrawInterval = 16;  // ms: the window needs no more than about 60 pictures a second

// The GL context current before the window draws, made current again after.
class CurrentContextGuard {
 public:
  // Records the window and context that are current at construction time. The callback is held by
  // reference, so it must outlive the guard; every use here passes parts_.MakeDeviceCurrent.
  explicit CurrentContextGuard(const std::function<void()>& makeDeviceCurrent)
      : makeDeviceCurrent_(makeDeviceCurrent),
        window_(SDL_GL_GetCurrentWindow()),
        context_(SDL_GL_GetCurrentContext()) {}
  // When no context was current at construction, the device's own callback, if any, is run
  // instead, so the tweak window's context is not left current.
  ~CurrentContextGuard() {
    if (context_)
      SDL_GL_MakeCurrent(window_, context_);
    else if (makeDeviceCurrent_)
      makeDeviceCurrent_();
  }

 private:
  const std::function<void()>& makeDeviceCurrent_;
  SDL_Window* window_;
  SDL_GLContext context_;
};

// Light theme with square windows and bordered frames. The window background matches the clear
// colour Draw passes to Render, so no seam shows around the main ImGui window.
void ApplyTweakStyle() {
  ImGuiStyle& s = ImGui::GetStyle();
  ImGui::StyleColorsLight(&s);
  s.WindowRounding = 0;
  s.FrameRounding = 2;
  s.FrameBorderSize = 1;
  s.WindowPadding = ImVec2(8, 8);
  s.ItemSpacing = ImVec2(6, 5);
  s.FramePadding = ImVec2(5, 3);
  s.DisabledAlpha = 0.45f;
  s.Colors[ImGuiCol_WindowBg] = ImVec4(0.92f, 0.91f, 0.88f, 1);
  s.Colors[ImGuiCol_ChildBg] = ImVec4(0, 0, 0, 0);
  s.Colors[ImGuiCol_Header] = ImVec4(0.55f, 0.7f, 0.95f, 1);
  s.Colors[ImGuiCol_HeaderHovered] = ImVec4(0.78f, 0.85f, 0.97f, 1);
  s.Colors[ImGuiCol_HeaderActive] = ImVec4(0.45f, 0.62f, 0.92f, 1);
}

// A framed group with its caption on the top line, as a group box shows it.
void BeginGroupBox(const char* caption, float width, float height) {
  // Flattened: the arrow keys go from control to control across the boxes.
  ImGui::BeginChild(caption, ImVec2(width, height), true, ImGuiWindowFlags_NavFlattened);
  // The caption is the first text line inside the frame; GroupHeight counts it as the "1 +" in its
  // line term.
  ImGui::TextDisabled("%s", caption);
}

void EndGroupBox() { ImGui::EndChild(); }

// The height of a group box holding `rows` rows of controls and `lines` lines
// of text below its caption.
float GroupHeight(int rows, int lines = 0) {
  // The height is T·(1+lines) + F·rows + 2·padding − one item spacing + 2. Here T is the text line
  // height with spacing and F is the frame height with spacing; the last row needs no spacing
  // after it. For example, with T=18, F=24, padding 8 and spacing 5, GroupHeight(5) = 18 + 120 +
  // 16 − 5 + 2 = 151.
  const ImGuiStyle& s = ImGui::GetStyle();
  return ImGui::GetTextLineHeightWithSpacing() * (1 + lines) + ImGui::GetFrameHeightWithSpacing() * rows +
         s.WindowPadding.y * 2 - s.ItemSpacing.y + 2;
}

// Each SDL mask used here covers both the left and the right key, so either Shift, Ctrl or Alt key
// sets its flag.
TimelineModifiers ModifiersOf(Uint16 mod) {
  return {(mod & KMOD_SHIFT) != 0, (mod & KMOD_CTRL) != 0, (mod & KMOD_ALT) != 0};
}

// The part after "##" is hidden but joins the ImGui ID. Two nodes with the same text, such as
// "colors##node3" and "colors##node7", therefore stay separate items.
std::string NodeLabel(const TTreeNode& node, int n) { return node.Text + "##node" + std::to_string(n); }

}  // namespace

SdlTweakWindow::SdlTweakWindow(TweakWindowParts parts) : parts_(std::move(parts)) {}

// Wires the window to a session. The session's deferred actions go into this window's queue, and
// RunActions runs them after a draw. The window opens only if the form is visible at this moment.
// A timeline exists only for a live session.
void SdlTweakWindow::Attach(TweakSession& session) {
  session_ = &session;
  form2_ = &session.Form();
  // Deferral keeps the session from changing the form while ImGui is reading it inside a frame.
  session.SetLater([this](std::function<void()> action) { Later(std::move(action)); });
  if (form2_->Visible) Open();
  if (session.Live()) {
    timeline_ = std::make_unique<TimelinePanel>(session);
    if (parts_.ReportLayout) timeline_->ReportLayoutTo(parts_.ReportLayout);
  }
}

// Close checks each handle before releasing it, so destroying a window that never opened, or
// failed to open, does nothing more.
SdlTweakWindow::~SdlTweakWindow() { Close(); }

void SdlTweakWindow::Open() {
  // Everything below runs with the show's GL context saved; the guard puts it back when Open
  // returns, including on the early failure path.
  CurrentContextGuard restore(parts_.MakeDeviceCurrent);
  int x = SDL_WINDOWPOS_UNDEFINED, y = SDL_WINDOWPOS_UNDEFINED, width = kWidth, height = kHeight;
  // Beside the show, moving the show's window over if that makes room.
  SDL_Window* show = SDL_GL_GetCurrentWindow();  // the device draws the show there
  // A failed display query (negative index) falls back to display 0.
  const int showDisplay = show ? std::max(0, SDL_GetWindowDisplayIndex(show)) : 0;
  SDL_Rect display{};
  // If the usable bounds cannot be read, the window keeps an undefined position and the default
  // size.
  if (SDL_GetDisplayUsableBounds(showDisplay, &display) == 0) {
    // The border sizes stay 0 when there is no show window, so the sizes below are then plain
    // client sizes.
    int top = 0, left = 0, bottom = 0, right = 0;
    WindowRect showRect;
    if (show) {
      SDL_GetWindowBordersSize(show, &top, &left, &bottom, &right);
      SDL_GetWindowPosition(show, &showRect.x, &showRect.y);
      SDL_GetWindowSize(show, &showRect.width, &showRect.height);
      // Turns the client rectangle into the outer frame. For example, a client at (100,50) of
      // 1280x720, with borders of top 30, left 1, right 1 and bottom 1, becomes (99,20) of
      // 1282x751.
      showRect = {showRect.x - left, showRect.y - top, showRect.width + left + right,
                  showRect.height + top + bottom};
    }
    // The tweak window gets a frame like the show's.
    const TweakSize tweak{kWidth + left + right, kHeight + top + bottom, kMinWidth + left + right, 4};
    const WindowPlaces places =
        PlaceTweakBesideShow({display.x, display.y, display.w, display.h}, showRect, tweak);
    // The show is moved only when the placement changed its frame. Adding left and top turns the
    // outer position back into the client position that SDL_SetWindowPosition takes.
    if (show && (places.show.x != showRect.x || places.show.y != showRect.y))
      SDL_SetWindowPosition(show, places.show.x + left, places.show.y + top);
    // The tweak window's outer place is turned back into a client position and size by taking the
    // borders off again.
    x = places.tweak.x + left;
    y = places.tweak.y + top;
    width = places.tweak.width - left - right;
    height = places.tweak.height - top - bottom;
  }
  // A plain OpenGL 3.0 context of our own; the device's settings come back.
  int major = 0, minor = 0, profile = 0;
  // GL attributes are global to SDL and apply to every context created afterwards. The device's
  // values are therefore saved here and written back once this context exists.
  SDL_GL_GetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, &major);
  SDL_GL_GetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, &minor);
  SDL_GL_GetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, &profile);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, 0);
  gfx::PinOpenGLDriver();
  window_ = SDL_CreateWindow(form2_->Caption.c_str(), x, y, width, height,
                             SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_HIDDEN);
  if (window_) gl_ = SDL_GL_CreateContext(window_);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, major);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, minor);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, profile);
  // On failure, Close releases whichever of window and context was made and nulls window_.
  // HandleEvent and Update then ignore this window.
  if (!gl_) {
    std::fprintf(stderr, "rv3: the tweak window cannot draw: %s\n", SDL_GetError());
    Close();
    return;
  }
  // ImGui's GL setup below works on whatever context is current, so this window's context must be
  // current first.
  SDL_GL_MakeCurrent(window_, gl_);
  SDL_GL_SetSwapInterval(0);  // the show's frames must not wait for this window

  // Each ImGui call for this window runs inside an ImGuiContextGuard for this context, so its
  // ImGui state stays separate.
  imgui_ = std::make_unique<ImGuiOnSdl>(window_, gl_);
  ImGuiContextGuard use(imgui_->Context());
  ImGuiIO& io = ImGui::GetIO();
  io.ConfigFlags |= ImGuiConfigFlags_NoMouseCursorChange;  // the show decides about the cursor
  // The arrows move a marked focus over the controls, Space and Enter press
  // the focused one, Tab goes from text box to text box.
  io.ConfigFlags |= ImGuiConfigFlags_NavEnableKeyboard;
  ApplyTweakStyle();
  // The controls use Verdana at 13 px, or ImGui's default font when that file is not found.
  const std::string controlFile = FindFontFile("Verdana");
  if (!controlFile.empty()) controlFont_ = io.Fonts->AddFontFromFileTTF(controlFile.c_str(), 13.0f);
  if (!controlFont_) controlFont_ = io.Fonts->AddFontDefault();
  const std::string treeFile = FindFontFile("Lucida Console,monospace");
  if (!treeFile.empty()) treeFont_ = io.Fonts->AddFontFromFileTTF(treeFile.c_str(), 12.0f);
  // When no monospaced file is found, the tree falls back to the control font. Because
  // AddFontDefault returns a font, neither pointer is left null.
  if (!treeFont_) treeFont_ = controlFont_;
  SDL_ShowWindow(window_);
  // Update compares shown_ with form2_->Visible to show or hide the window later.
  shown_ = true;
}

void SdlTweakWindow::Close() {
  // Tearing down the ImGui backend frees GL objects, so this window's context is made current for
  // it. The guard then restores the show's context. The context is deleted before the window it
  // was made for.
  if (imgui_) {
    CurrentContextGuard restore(parts_.MakeDeviceCurrent);
    SDL_GL_MakeCurrent(window_, gl_);
    imgui_.reset();
  }
  if (gl_) {
    SDL_GL_DeleteContext(gl_);
    gl_ = nullptr;
  }
  if (window_) {
    SDL_DestroyWindow(window_);
    window_ = nullptr;
  }
}

// Messages queue up; DrawMessageBox shows the front one modally and the next one after it is
// answered.
void SdlTweakWindow::ShowMessage(const std::string& text) { messages_.push_back(text); }

// Without a record toggle nothing happens. Without takes the toggle is simply deferred. Otherwise
// the record controls decide, for example by asking about a take, and defer the toggle through the
// same queue.
void SdlTweakWindow::PressRecord() {
  if (!recordToggle_) return;
  if (!takes_) return Later(recordToggle_);
  rv3::PressRecord(recordControls_, *takes_, recording_(), recordToggle_,
                   [this](std::function<void()> action) { Later(std::move(action)); });
}

void SdlTweakWindow::ShowOpenDialog(const std::string& title,
                                    std::function<void(const std::string&)> picked) {
  // The file dialog starts from whatever the preset path box holds at this moment.
  std::string start = form2_->ScenePresetPath.Text;
  dialog_.Open(title, start, std::move(picked));
}

// On error, the error_code overload of current_path gives an empty path, so the result is "".
// Trailing slashes are removed, but a lone "/" is kept; for example, "/home/x/" becomes "/home/x".
std::string SdlTweakWindow::CurrentFolder() {
  std::error_code ec;
  std::string folder = std::filesystem::current_path(ec).string();
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  return folder;
}

// Any open popup counts, including an open combo list or a modal.
bool SdlTweakWindow::DropDownOpen() {
  ImGuiContextGuard use(imgui_->Context());
  return ImGui::IsPopupOpen("", ImGuiPopupFlags_AnyPopupId);
}

// Reflects the last drawn frame: true while an edit box holds the keyboard.
bool SdlTweakWindow::TypingInABox() {
  ImGuiContextGuard use(imgui_->Context());
  return ImGui::GetIO().WantTextInput;
}

// An active InputText keeps its own buffer. Clearing the active ID lets the box show the form's
// text again, for example after undo or redo.
void SdlTweakWindow::DropTextFocus() {
  ImGuiContextGuard use(imgui_->Context());
  ImGui::ClearActiveID();
}

// Returns true when the event belongs to this window and was consumed. Returns false for other
// windows and for unhandled event types, so the caller can pass those on.
bool SdlTweakWindow::HandleEvent(const SDL_Event& event) {
  if (!window_) return false;
  Uint32 id = SDL_GetWindowID(window_);
  Uint32 eventWindow = 0;
  switch (event.type) {
    case SDL_WINDOWEVENT:
      eventWindow = event.window.windowID;
      break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      eventWindow = event.key.windowID;
      break;
    case SDL_TEXTINPUT:
      eventWindow = event.text.windowID;
      break;
    case SDL_TEXTEDITING:
      eventWindow = event.edit.windowID;
      break;
    case SDL_MOUSEMOTION:
      eventWindow = event.motion.windowID;
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      eventWindow = event.button.windowID;
      break;
    case SDL_MOUSEWHEEL:
      eventWindow = event.wheel.windowID;
      break;
    default:
      return false;
  }
  if (eventWindow != id) return false;
  // Any event for this window forces the next Update to draw without waiting for kDrawInterval.
  inputSinceDraw_ = true;
  // The pointer's place as the window's own motion events give it: the
  // global pointer query the ImGui backend makes can lag behind while a
  // button is held (pointer grabbed), which would freeze a drag.
  if (event.type == SDL_MOUSEMOTION) {
    pointer_ = {event.motion.x, event.motion.y};
    // Once set, pointerSeen_ stays set; Draw relies on it to keep a drag going after the pointer
    // leaves the window.
    pointerInside_ = pointerSeen_ = true;
  }
  // After the pointer leaves, Draw still uses its last position while a button is held down.
  if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_LEAVE) pointerInside_ = false;

  // The event is not given to ImGui; Update hides the window once it sees Visible cleared.
  if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_CLOSE) {
    form2_->Visible = false;  // closing hides the window, as Escape does
    return true;
  }
  // Hidden, the window leaves the keys to the show's window (F2 there brings
  // it back), even where the keyboard's focus stayed with it; F10 still ends
  // the program.
  const bool f10 = event.type == SDL_KEYDOWN && event.key.keysym.sym == SDLK_F10;
  // Returning false hands the key back to the caller for the show's window.
  if (!shown_ && !f10 &&
      (event.type == SDL_KEYDOWN || event.type == SDL_KEYUP || event.type == SDL_TEXTINPUT))
    return false;
  if (event.type == SDL_KEYDOWN) {
    const SDL_Keycode key = event.key.keysym.sym;
    const bool ctrl = (event.key.keysym.mod & KMOD_CTRL) != 0;
    // While a modal is open, other keys reach ImGui below. Escape answers, in this order: a queued
    // message, then the take question, then the file dialog. Return answers only a message.
    if (ModalOpen()) {
      // A message box or the dialog has the keys; Escape and Return answer it.
      if (key == SDLK_ESCAPE || ((key == SDLK_RETURN || key == SDLK_KP_ENTER) && !messages_.empty())) {
        if (!messages_.empty())
          messages_.pop_front();
        else if (recordControls_.asking)
          recordControls_.asking = false;
        else
          dialog_.Cancel();
        return true;
      }
    } else if (key == SDLK_ESCAPE && DropDownOpen()) {
      // Escape closes an open drop-down list first (below).
    } else if (const std::optional<TweakWindowAction> action = TweakWindowKeyOf(key, ctrl)) {
      switch (*action) {
        case TweakWindowAction::KeyHelp:
          keyHelp_ = !keyHelp_;
          break;
        case TweakWindowAction::Hide:
          session_->KeyDown(TweakKey::Hide);
          break;
        case TweakWindowAction::End:
          session_->KeyDown(TweakKey::End);
          break;
        case TweakWindowAction::Record:
          PressRecord();
          break;
        case TweakWindowAction::Undo:
        case TweakWindowAction::Redo:
          // Focus is dropped first so an edit box being typed in shows the undone or redone text.
          DropTextFocus();
          session_->KeyDown(*action == TweakWindowAction::Undo ? TweakKey::Undo : TweakKey::Redo);
          break;
        case TweakWindowAction::TapTempo:
          if (tapTempo_) tapTempo_();
          break;
      }
      return true;
    } else if (timeline_ && !DropDownOpen() && !TypingInABox() && TimelineKeyOf(key) &&
               session_->TimelineKeyDown(*TimelineKeyOf(key), ModifiersOf(event.key.keysym.mod))) {
      return true;  // the timeline has the keyboard
    }
  }
  // Everything that remains goes to ImGui under this window's context, and is reported as
  // consumed.
  ImGuiContextGuard use(imgui_->Context());
  imgui_->ProcessEvent(event);
  return true;
}

// The session is polled on every call, even while the window is hidden or missing, so it keeps its
// timing. Drawing is throttled, and actions deferred during the draw run only after it.
void SdlTweakWindow::Update() {
  if (!session_) return;
  const uint32_t now = parts_.Ticks();
  if (session_->Poll(now)) inputSinceDraw_ = true;
  // While parts_.Stopping is set, nothing is shown, hidden or drawn.
  if (!window_ || parts_.Stopping) return;
  // Visibility follows the form: Escape, F2 on the show's window and the close button all change
  // form2_->Visible.
  if (form2_->Visible != shown_) {
    shown_ = form2_->Visible;
    if (shown_)
      SDL_ShowWindow(window_);
    else
      SDL_HideWindow(window_);
  }
  if (!shown_) return;
  if (!inputSinceDraw_ && now - lastDraw_ < kDrawInterval) return;
  inputSinceDraw_ = false;
  lastDraw_ = now;
  Draw();
  // Actions queued by the just-drawn frame change the form. Running them after the draw keeps the
  // frame consistent with what it read.
  RunActions();
}

void SdlTweakWindow::Draw() {
  CurrentContextGuard restore(parts_.MakeDeviceCurrent);
  SDL_GL_MakeCurrent(window_, gl_);
  ImGuiContextGuard use(imgui_->Context());
  imgui_->NewFrame();
  ImGuiIO& io = ImGui::GetIO();
  // The backend's pointer position is replaced by the one from this window's own motion events.
  // This happens while the pointer is inside, or while a button is held after the pointer was
  // seen, so a drag keeps following it outside.
  if (pointerInside_ || (pointerSeen_ && ImGui::IsAnyMouseDown()))
    io.MousePos = ImVec2(float(pointer_.x), float(pointer_.y));
  ImGui::NewFrame();

  // One undecorated ImGui window covers the whole SDL window; every box is a child of it.
  ImGui::SetNextWindowPos(ImVec2(0, 0));
  ImGui::SetNextWindowSize(io.DisplaySize);
  ImGui::Begin("##tweak", nullptr,
               ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoSavedSettings |
                   ImGuiWindowFlags_NoBringToFrontOnFocus);
  const float timelineHeight = timeline_ ? kTimelineHeight : 0;
  // Scrolls when the controls are taller than the room above the timeline
  // (the beat grid's box and the data folder's), rather than cutting them off.
  ImGui::BeginChild("##controls", ImVec2(0, ImGui::GetContentRegionAvail().y - timelineHeight), false,
                    ImGuiWindowFlags_NavFlattened);
  // The tree's column also holds the beat grid's box and the data folder's
  // under the tree, so that every control is in sight at 1280x1024.
  const ImGuiStyle& style = ImGui::GetStyle();
  MusicBeats* beats = session_->Beats();
  const std::string audioInput = parts_.AudioInput ? parts_.AudioInput() : std::string();
  const float beatsHeight = beats ? BeatControlsHeight(!audioInput.empty(), tempoSources_ != nullptr) : 0;
  const float dataHeight = session_->Reload() ? GroupHeight(0, 5) : 0;
  // The room the tree leaves below itself: both optional boxes plus two item spacings.
  const float below = beatsHeight + dataHeight + style.ItemSpacing.y * 2;
  ImGui::BeginGroup();
  ImGui::PushFont(treeFont_);
  // The tree gets what is left, but never less than six text lines. For example, 700 available
  // with 300 reserved gives 400; 250 available gives six lines and makes the controls area scroll.
  DrawTree(std::max(ImGui::GetContentRegionAvail().y - below, ImGui::GetTextLineHeightWithSpacing() * 6));
  ImGui::PopFont();
  if (beats)
    DrawBeatControls(
        *beats, beatControls_, kTreeWidth, form2_->Clock.runningTime, audioInput, tempoSources_,
        [this](std::function<void()> action) { Later(std::move(action)); },
        [this](const std::string& message) { ShowMessage(message); });
  DrawDataFiles(kTreeWidth);
  ImGui::EndGroup();
  ImGui::SameLine();
  ImGui::BeginGroup();
  DrawEditor();
  if (ReactionEditor* reactions = session_->Reactions())
    DrawReactionControls(
        *reactions, form2_->SelectedParam(), session_->BandsNow(), ImGui::GetContentRegionAvail().x,
        [this](std::function<void()> action) { Later(std::move(action)); },
        [this](const std::string& message) { ShowMessage(message); });
  DrawRandomiser();
  DrawFiles();
  if (extraBox_) extraBox_();
  const auto later = [this](std::function<void()> action) { Later(std::move(action)); };
  // With takes, the full record controls are drawn. Without takes, a single button appears whose
  // label follows the recording state.
  if (recordToggle_ && takes_)
    DrawRecordControls(recordControls_, *takes_, recording_(), recordToggle_, later);
  else if (recordToggle_ && ImGui::Button(recording_() ? "stop recording (F9)" : "record (F9)"))
    Later(recordToggle_);
  ImGui::EndGroup();
  ImGui::EndChild();
  // The timeline fills whatever width and height remain below the controls.
  if (timeline_) timeline_->Draw(ImGui::GetContentRegionAvail().x, ImGui::GetContentRegionAvail().y);
  // Key help, the message box, the take question and the dialog are drawn last so they sit above
  // the panels.
  DrawKeyHelp(&keyHelp_);
  DrawMessageBox();
  if (takes_) DrawTakeQuestion(recordControls_, *takes_, recordToggle_, later);
  dialog_.Draw();
  ImGui::End();

  // The clear colour equals the style's window background.
  imgui_->Render(0.92f, 0.91f, 0.88f);
  SDL_GL_SwapWindow(window_);

  // The user's actions run once the picture is complete and the show's
  // context is back: they may change what was drawn, and a fatal stop must
  // not leave a frame half built.
  if (pendingToggle_ >= 0) {
    // The expanded state is read when the action runs, not when the click happened.
    const int n = pendingToggle_;
    Later([this, n] { form2_->UserSetExpanded(n, !form2_->TreeView1.Node(n).Expanded); });
  }
  if (pendingSelect_ >= 0) {
    const int n = pendingSelect_;
    Later([this, n] { form2_->UserSelectNode(n); });
  }
  // -1 means no click is pending; DrawTree sets these during the next frame.
  pendingToggle_ = pendingSelect_ = -1;
}

// The queue is swapped out first. Actions that defer more work then add to a fresh actions_, which
// runs on the next Update, and the list being iterated is never changed.
void SdlTweakWindow::RunActions() {
  std::vector<std::function<void()>> actions;
  // Pending actions make the next Update redraw, so their effects show without waiting for input.
  actions.swap(actions_);
  if (!actions.empty()) inputSinceDraw_ = true;
  for (auto& action : actions) action();
}

// Two levels: top-level categories, each holding leaf parameters. Clicks are only recorded here
// and applied after the frame through the pending fields.
void SdlTweakWindow::DrawTree(float height) {
  const TTreeView& tree = form2_->TreeView1;
  ImGui::BeginChild("TreeView1", ImVec2(kTreeWidth, height), true,
                    ImGuiWindowFlags_HorizontalScrollbar | ImGuiWindowFlags_NavFlattened);
  for (int category : tree.TopLevel()) {
    const TTreeNode& node = tree.Node(category);
    ImGuiTreeNodeFlags flags = ImGuiTreeNodeFlags_OpenOnArrow | ImGuiTreeNodeFlags_OpenOnDoubleClick |
                               ImGuiTreeNodeFlags_SpanAvailWidth;
    if (tree.Selected() == category) flags |= ImGuiTreeNodeFlags_Selected;
    // The form's Expanded flag overrides ImGui's own open state every frame. An arrow click
    // therefore changes nothing until the deferred UserSetExpanded runs.
    ImGui::SetNextItemOpen(node.Expanded, ImGuiCond_Always);
    const bool open = ImGui::TreeNodeEx(NodeLabel(node, category).c_str(), flags);
    // The toggle is tested first because an arrow click also counts as a click; the else stops it
    // from selecting the category as well.
    if (ImGui::IsItemToggledOpen())
      pendingToggle_ = category;
    else if (ImGui::IsItemClicked())
      pendingSelect_ = category;
    // A closed node did no TreePush, so it must skip the TreePop below.
    if (!open) continue;
    for (int child : node.Children) {
      ImGuiTreeNodeFlags leaf =
          ImGuiTreeNodeFlags_Leaf | ImGuiTreeNodeFlags_NoTreePushOnOpen | ImGuiTreeNodeFlags_SpanAvailWidth;
      if (tree.Selected() == child) leaf |= ImGuiTreeNodeFlags_Selected;
      ImGui::TreeNodeEx(NodeLabel(tree.Node(child), child).c_str(), leaf);
      if (ImGui::IsItemClicked()) pendingSelect_ = child;
    }
    ImGui::TreePop();
  }
  ImGui::EndChild();
}

namespace {
// Lives on EditBox's stack for the InputText call only; the callback reaches the form and the box
// through it.
struct EditBinding {
  TForm2* form;
  TEdit* box;
};

// Every change of the text goes to the form at once; what its handler makes
// of the text (a clamp, a "0") shows in the box while the user types.
int EditCallback(ImGuiInputTextCallbackData* data) {
  auto* binding = static_cast<EditBinding*>(data->UserData);
  std::string typed(data->Buf, data->BufTextLen);
  binding->form->UserEditText(*binding->box, typed);
  if (binding->box->Text != typed) {
    data->DeleteChars(0, data->BufTextLen);
    data->InsertChars(0, binding->box->Text.c_str());
  }
  return 0;
}
}  // namespace

// Text longer than 1023 characters is cut to fit the buffer. Edits reach the form at once through
// the callback rather than through the deferred queue used by buttons.
bool SdlTweakWindow::EditBox(const char* id, TEdit& box, float width) {
  char buffer[1024];
  std::snprintf(buffer, sizeof buffer, "%s", box.Text.c_str());
  EditBinding binding{form2_, &box};
  ImGui::BeginDisabled(!box.Enabled);
  // A refused text keeps its box, narrowed, with the reason beside it.
  const bool refused = !box.Problem.empty() && width > 0;
  ImGui::SetNextItemWidth(refused ? width * 0.45f : width);
  bool changed =
      ImGui::InputText(id, buffer, sizeof buffer, ImGuiInputTextFlags_CallbackEdit, EditCallback, &binding);
  if (refused) {
    ImGui::SameLine();
    ImGui::TextColored(ImVec4(1.0f, 0.45f, 0.4f, 1.0f), "%s", box.Problem.c_str());
  }
  ImGui::EndDisabled();
  return changed;
}

bool SdlTweakWindow::Button(TButton& button, float width, bool enabled) {
  ImGui::BeginDisabled(!button.Enabled || !enabled);
  // The button's address makes the ID unique, so two buttons may share a caption.
  std::string label = button.Caption + "##" + std::to_string(reinterpret_cast<uintptr_t>(&button));
  bool clicked = ImGui::Button(label.c_str(), ImVec2(width, 0));
  ImGui::EndDisabled();
  // The button is captured by reference, so it must still exist when the action runs. It is a
  // member of the form. The return value reports the click, not its effect.
  if (clicked) Later([this, &button] { form2_->UserClick(button); });
  return clicked;
}

void SdlTweakWindow::DrawEditor() {
  const float width = ImGui::GetContentRegionAvail().x;
  // The label column is 92 px; boxes take the rest less 24. For example, a width of 380 gives 264.
  const float labelWidth = 92, boxWidth = width - labelWidth - 24;
  BeginGroupBox(form2_->GroupBox1.Caption.c_str(), width, GroupHeight(5));
  ImGui::BeginDisabled(!form2_->GroupBox1.Enabled);
  ImGui::TextUnformatted("osc formular:");
  ImGui::SameLine(labelWidth);
  ImGui::BeginDisabled(!form2_->OscFormular.Enabled);
  ImGui::SetNextItemWidth(boxWidth);
  const int chosen = form2_->OscFormular.ItemIndex;
  // An ItemIndex outside the list, such as -1 for no choice, shows an empty preview.
  const char* preview = chosen >= 0 && chosen < int(form2_->OscFormular.Items.size())
                            ? form2_->OscFormular.Items[chosen].c_str()
                            : "";
  if (ImGui::BeginCombo("##OscFormular", preview)) {
    for (int i = 0; i < int(form2_->OscFormular.Items.size()); ++i)
      if (ImGui::Selectable(form2_->OscFormular.Items[i].c_str(), i == chosen))
        Later([this, i] { form2_->UserChooseFormula(i); });
    ImGui::EndCombo();
  }
  ImGui::EndDisabled();
  ImGui::TextUnformatted("osc value 1:");
  ImGui::SameLine(labelWidth);
  EditBox("##Osc1", form2_->Osc1, boxWidth);
  ImGui::TextUnformatted("osc value 2:");
  ImGui::SameLine(labelWidth);
  EditBox("##Osc2", form2_->Osc2, boxWidth);
  ImGui::TextUnformatted("base:");
  ImGui::SameLine(labelWidth);
  EditBox("##BaseVal", form2_->BaseVal, boxWidth);
  ImGui::SetCursorPosX(labelWidth);
  // Two buttons share the box width less one item spacing. For example, (264 − 6) / 2 = 129.
  const float half = (boxWidth - ImGui::GetStyle().ItemSpacing.x) / 2;
  Button(form2_->BaseValUp, half);
  ImGui::SameLine();
  Button(form2_->BaseValDown, half);
  ImGui::EndDisabled();
  EndGroupBox();

  // The tree buttons with "end" below them, and the info beside.
  const float left = width * 0.48f;
  const float rowHeight = GroupHeight(0, 4);
  ImGui::BeginGroup();
  BeginGroupBox("tree", left, GroupHeight(1));
  // Three equal buttons fill the width minus the two gaps between them.
  const float button = (ImGui::GetContentRegionAvail().x - 2 * ImGui::GetStyle().ItemSpacing.x) / 3;
  Button(form2_->extendall, button);
  ImGui::SameLine();
  Button(form2_->collapsall, button);
  ImGui::SameLine();
  Button(form2_->inversall, button);
  EndGroupBox();
  // Moves the button below the tree box down so its bottom lines up with the info box's, which is
  // rowHeight tall.
  ImGui::SetCursorPosY(ImGui::GetCursorPosY() + rowHeight - GroupHeight(1) -
                       ImGui::GetFrameHeightWithSpacing());
  Button(form2_->Button2, left);
  ImGui::EndGroup();
  ImGui::SameLine();
  BeginGroupBox("info", ImGui::GetContentRegionAvail().x, rowHeight);
  std::string caption = form2_->info.Caption;
  // Lines in the info caption are separated by '\r'; ImGui breaks lines only at '\n'.
  std::replace(caption.begin(), caption.end(), '\r', '\n');
  ImGui::TextUnformatted(caption.c_str());
  EndGroupBox();
}

void SdlTweakWindow::DrawRandomiser() {
  const float width = ImGui::GetContentRegionAvail().x;
  const float listHeight = ImGui::GetFrameHeightWithSpacing() * 4;
  BeginGroupBox("randomize", width, GroupHeight(4) + listHeight + ImGui::GetStyle().ItemSpacing.y);
  TListBox& list = form2_->RandCategories;
  const float listWidth = width * 0.5f;
  // The list is four frame rows tall and half the box wide; the three option buttons fill the
  // other half.
  if (ImGui::BeginListBox("##RandCategories", ImVec2(listWidth, listHeight))) {
    for (int i = 0; i < int(list.Items.size()); ++i) {
      std::string label = list.Items[i] + "##category" + std::to_string(i);
      // A click only queues the toggle; the highlight changes once the form's Selected flag does.
      if (ImGui::Selectable(label.c_str(), list.Selected[i]))
        Later([this, i] { form2_->UserToggleCategory(i); });
    }
    ImGui::EndListBox();
  }
  ImGui::SameLine();
  ImGui::BeginGroup();
  const float small = ImGui::GetContentRegionAvail().x;
  Button(form2_->AllOptionsOn, small);
  Button(form2_->AllOptionsOff, small);
  Button(form2_->AllOptionsInv, small);
  ImGui::EndGroup();

  // Sliders report every drag step, and each step queues a UserSetPosition with that step's value.
  auto percentBar = [&](const char* label, const char* id, TScrollBar& bar) {
    ImGui::TextUnformatted(label);
    ImGui::SameLine(24);
    int position = bar.Position;
    ImGui::SetNextItemWidth(-1);
    ImGui::BeginDisabled(!bar.Enabled);
    if (ImGui::SliderInt(id, &position, bar.Min, bar.Max, "%d%%"))
      Later([this, &bar, position] { form2_->UserSetPosition(bar, position); });
    ImGui::EndDisabled();
  };
  percentBar("p:", "##Possibility", form2_->Possibility);
  percentBar("v:", "##variation", form2_->variation);
  bool randOsc = form2_->RandOsc.Checked;
  // The local copy is thrown away; the tick shown on the next frame comes from the form after the
  // deferred toggle.
  if (ImGui::Checkbox(form2_->RandOsc.Caption.c_str(), &randOsc))
    Later([this] { form2_->UserToggleCheck(form2_->RandOsc); });
  ImGui::SameLine();
  bool skip = form2_->SkipLowFps.Checked;
  if (ImGui::Checkbox(form2_->SkipLowFps.Caption.c_str(), &skip))
    Later([this] { form2_->UserToggleCheck(form2_->SkipLowFps); });
  Button(form2_->Button1, -1);
  EndGroupBox();
}

void SdlTweakWindow::DrawFiles() {
  const float width = ImGui::GetContentRegionAvail().x;
  // One extra row is added when morphing is available.
  BeginGroupBox("file operations", width, GroupHeight(morph_ ? 5 : 4));
  const float labelWidth = 40;
  const float spacing = ImGui::GetStyle().ItemSpacing.x;
  ImGui::TextUnformatted("file:");
  ImGui::SameLine(labelWidth);
  EditBox("##ScenePresetPath", form2_->ScenePresetPath, -1);
  ImGui::SetCursorPosX(labelWidth);
  // The file name box takes 60% of the row; Button4 takes the rest.
  const float fileWidth = ImGui::GetContentRegionAvail().x * 0.6f;
  EditBox("##ScenePresetFile", form2_->ScenePresetFile, fileWidth);
  ImGui::SameLine();
  Button(form2_->Button4, ImGui::GetContentRegionAvail().x);
  ImGui::TextUnformatted("set:");
  ImGui::SameLine(labelWidth);
  const TComboBox& presets = form2_->PresetList;
  const int chosen = presets.ItemIndex;
  // The preset list and Button5 split fileWidth 55/45, with the refresh checkbox after them.
  ImGui::SetNextItemWidth(fileWidth * 0.55f);
  if (ImGui::BeginCombo("##PresetList", chosen >= 0 && chosen < int(presets.Items.size())
                                            ? presets.Items[chosen].c_str()
                                            : "")) {
    for (int i = 0; i < int(presets.Items.size()); ++i)
      if (ImGui::Selectable(presets.Items[i].c_str(), i == chosen))
        Later([this, i] { form2_->UserChoosePreset(i); });
    ImGui::EndCombo();
  }
  ImGui::SameLine();
  Button(form2_->Button5, fileWidth * 0.45f - spacing);
  ImGui::SameLine();
  bool refresh = form2_->Scene1PresetRefresh.Checked;
  if (ImGui::Checkbox(form2_->Scene1PresetRefresh.Caption.c_str(), &refresh))
    Later([this] { form2_->UserToggleCheck(form2_->Scene1PresetRefresh); });
  ImGui::SetCursorPosX(labelWidth);
  const float half = (ImGui::GetContentRegionAvail().x - spacing) / 2;
  Button(form2_->save, half);
  ImGui::SameLine();
  Button(form2_->open, half);
  if (morph_) DrawMorphRow(labelWidth);
  EndGroupBox();

  BeginGroupBox("running time", width, GroupHeight(2));
  TScrollBar& bar = form2_->TimeScale;
  int position = bar.Position;
  ImGui::SetNextItemWidth(-1);
  ImGui::BeginDisabled(!bar.Enabled);
  // Like the percent sliders, every drag step is deferred to the form.
  if (ImGui::SliderInt("##TimeScale", &position, bar.Min, bar.Max, "%d ms"))
    Later([this, &bar, position] { form2_->UserSetPosition(bar, position); });
  ImGui::EndDisabled();
  Button(form2_->TimeReset, ImGui::GetContentRegionAvail().x * 0.6f);
  ImGui::SameLine();
  ImGui::AlignTextToFramePadding();
  ImGui::TextUnformatted(form2_->TimeNow.Caption.c_str());
  EndGroupBox();
}

// The morph command: to the preset chosen here (the list above loads at
// once), over a number of beats from the next beat or bar, linear or eased.
void SdlTweakWindow::DrawMorphRow(float labelWidth) {
  const TComboBox& presets = form2_->PresetList;
  // The choice lives in morphChoice_, across frames, and is only read when the morph button is
  // pressed.
  MorphChoice& c = morphChoice_;
  ImGui::AlignTextToFramePadding();
  ImGui::TextUnformatted("to:");
  ImGui::SameLine(labelWidth);
  ImGui::SetNextItemWidth(ImGui::GetFontSize() * 6);
  if (ImGui::BeginCombo("##MorphPreset",
                        c.Preset < int(presets.Items.size()) ? presets.Items[c.Preset].c_str() : "")) {
    for (int i = 0; i < int(presets.Items.size()); ++i)
      if (ImGui::Selectable(presets.Items[i].c_str(), i == c.Preset)) c.Preset = i;
    ImGui::EndCombo();
  }
  ImGui::SameLine();
  ImGui::SetNextItemWidth(ImGui::GetFontSize() * 2.5f);
  // Step buttons are off (0, 0), so the beat count is typed.
  ImGui::InputInt("beats", &c.Beats, 0, 0);
  ImGui::SameLine();
  bool onBar = c.Start == MorphStart::NextBar;
  if (ImGui::Checkbox("bar", &onBar)) c.Start = onBar ? MorphStart::NextBar : MorphStart::NextBeat;
  if (ImGui::IsItemHovered()) ImGui::SetTooltip("start on the next bar line, else on the next beat");
  ImGui::SameLine();
  bool eased = c.Curve == MorphCurve::Eased;
  if (ImGui::Checkbox("eased", &eased)) c.Curve = eased ? MorphCurve::Eased : MorphCurve::Linear;
  ImGui::SameLine();
  // The choice is copied into the action. An empty result means success, and the tooltip then
  // describes the command; otherwise the tooltip shows the returned problem.
  if (ImGui::Button("morph", ImVec2(-1, 0))) Later([this, c] { morphProblem_ = morph_(c); });
  if (ImGui::IsItemHovered())
    ImGui::SetTooltip("%s", morphProblem_.empty()
                                ? "morphs the working preset to the chosen one (one undo step)"
                                : morphProblem_.c_str());
}

// Live reload: the files that failed to read (the show goes on with what it
// had), the numbers that point at nothing, the last files read again, and
// the offer of the working preset's own file when it changed under the
// author's edits.
void SdlTweakWindow::DrawDataFiles(float width) {
  if (!session_->Reload()) return;
  // The box takes the rest of the column, but never less than a caption plus four lines.
  BeginGroupBox("data folder", width, std::max(ImGui::GetContentRegionAvail().y, GroupHeight(0, 4)));
  // A wrap position of 0 wraps at the box's right edge.
  ImGui::PushTextWrapPos(0);
  if (form2_->OfferedVersion) {
    ImGui::TextUnformatted(
        (form2_->OfferedFile + " changed on disk while the working preset has edits.").c_str());
    const float half = (ImGui::GetContentRegionAvail().x - ImGui::GetStyle().ItemSpacing.x) / 2;
    Button(form2_->TakeFileVersion, half);
    ImGui::SameLine();
    Button(form2_->KeepWorkingPreset, half);
  }
  for (const auto& [file, message] : form2_->ReloadErrors)
    ImGui::TextColored(ImVec4(0.75f, 0.05f, 0.05f, 1), "%s", message.c_str());
  for (const std::string& warning : form2_->DataWarnings)
    ImGui::TextColored(ImVec4(0.7f, 0.45f, 0.0f, 1), "%s", warning.c_str());
  // The reload note, or the default "watching" line, shows only when there are no errors and no
  // pending offer.
  if (form2_->ReloadErrors.empty() && !form2_->OfferedVersion)
    ImGui::TextDisabled(
        "%s", form2_->ReloadNote.empty() ? "watching data/ for changes" : form2_->ReloadNote.c_str());
  ImGui::TextDisabled("%s", kHideHint);
  ImGui::PopTextWrapPos();
  EndGroupBox();
}

void SdlTweakWindow::DrawMessageBox() {
  // The text after "##" keeps the popup's ID apart from any other window titled with the
  // application name.
  const std::string title = std::string(kApplicationTitle) + "##message";
  const char* id = title.c_str();
  // The popup is still drawn when the queue has emptied while it is open, so it can close itself
  // (below).
  if (messages_.empty() && !ImGui::IsPopupOpen(id)) return;
  // Each new front message reopens the popup on the frame after the previous one closed.
  if (!messages_.empty() && !ImGui::IsPopupOpen(id)) ImGui::OpenPopup(id);
  ImGui::SetNextWindowPos(ImGui::GetMainViewport()->GetCenter(), ImGuiCond_Appearing, ImVec2(0.5f, 0.5f));
  if (!ImGui::BeginPopupModal(id, nullptr,
                              ImGuiWindowFlags_AlwaysAutoResize | ImGuiWindowFlags_NoSavedSettings))
    return;
  if (messages_.empty()) {  // answered with a key
    ImGui::CloseCurrentPopup();
    ImGui::EndPopup();
    return;
  }
  // Long messages wrap at 32 font sizes, so the auto-sized box stays readable.
  ImGui::PushTextWrapPos(ImGui::GetFontSize() * 32);
  ImGui::TextUnformatted(messages_.front().c_str());
  ImGui::PopTextWrapPos();
  ImGui::Spacing();
  // OK drops the shown message; any next one appears on a later frame.
  if (ImGui::Button("OK", ImVec2(90, 0))) {
    messages_.pop_front();
    ImGui::CloseCurrentPopup();
  }
  ImGui::EndPopup();
}

}  // namespace rv3
