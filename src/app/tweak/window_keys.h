// The keys of the show's window, the tweak window and its timeline as tables:
// the windows look their keys up here, and the key-help panel (key_help.h)
// is checked against them. What a key then does is the windows' and the
// tweak session's business.
#pragma once

#include <SDL.h>

#include <optional>
#include <string>

#include "tweak/timeline_keys.h"

namespace rv3 {

// A key, and whether Ctrl must be held with it.
struct KeyChord {
  SDL_Keycode Key = SDLK_UNKNOWN;
  bool Ctrl = false;
};

// As the key help writes it: "Ctrl+Z", "F1", "[", "Insert".
std::string KeyChordName(KeyChord chord);

// ---- The show's window ----
// The key that shows the hidden tweak window again (named in --help and in
// the tweak window).
inline constexpr SDL_Keycode kShowTweakWindowKey = SDLK_F2;
// The tap tempo key, the same in both windows (named in --help and the README).
inline constexpr SDL_Keycode kTapTempoKey = SDLK_F5;
// The record key, the same in both windows (named in --help and the README).
inline constexpr SDL_Keycode kRecordKey = SDLK_F9;
enum class ShowWindowAction { EndShow, LogTimings, ShowTweakWindow, TapTempo, Record };
struct ShowWindowKey {
  SDL_Keycode Key;
  ShowWindowAction Action;
};
inline constexpr ShowWindowKey kShowWindowKeys[] = {
    {SDLK_ESCAPE, ShowWindowAction::EndShow},
    {SDLK_SPACE, ShowWindowAction::LogTimings},
    {kShowTweakWindowKey, ShowWindowAction::ShowTweakWindow},
    {kTapTempoKey, ShowWindowAction::TapTempo},
    {kRecordKey, ShowWindowAction::Record},
};
std::optional<ShowWindowAction> ShowWindowKeyOf(SDL_Keycode key);

// ---- The tweak window, wherever its keyboard focus is ----
enum class TweakWindowAction { KeyHelp, Hide, End, Undo, Redo, Record, TapTempo };
struct TweakWindowKey {
  KeyChord Chord;
  TweakWindowAction Action;
};
inline constexpr TweakWindowKey kTweakWindowKeys[] = {
    {{SDLK_F1}, TweakWindowAction::KeyHelp},       {{SDLK_ESCAPE}, TweakWindowAction::Hide},
    {{SDLK_F10}, TweakWindowAction::End},          {{SDLK_z, true}, TweakWindowAction::Undo},
    {{SDLK_y, true}, TweakWindowAction::Redo},     {{kRecordKey}, TweakWindowAction::Record},
    {{kTapTempoKey}, TweakWindowAction::TapTempo},
};
std::optional<TweakWindowAction> TweakWindowKeyOf(SDL_Keycode key, bool ctrl);

// ---- The timeline, once a click gave it the keyboard ----
// Which of the session's timeline keys an SDL key is; the modifiers go to
// TimelineKeyAction with it.
struct TimelineKeyBinding {
  SDL_Keycode Key;
  TimelineKey Timeline;
};
inline constexpr TimelineKeyBinding kTimelineKeys[] = {
    {SDLK_SPACE, TimelineKey::Space},
    {SDLK_LEFT, TimelineKey::Left},
    {SDLK_RIGHT, TimelineKey::Right},
    {SDLK_LEFTBRACKET, TimelineKey::LeftBracket},
    {SDLK_RIGHTBRACKET, TimelineKey::RightBracket},
    {SDLK_BACKSPACE, TimelineKey::Backspace},
    {SDLK_s, TimelineKey::S},
    {SDLK_f, TimelineKey::F},
    {SDLK_INSERT, TimelineKey::Insert},
    {SDLK_d, TimelineKey::D},
    {SDLK_DELETE, TimelineKey::Delete},
};
std::optional<TimelineKey> TimelineKeyOf(SDL_Keycode key);

}  // namespace rv3
