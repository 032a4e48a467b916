// Looking keys up in the windows' tables, and naming them for the key help.
#include "app/tweak/window_keys.h"

namespace rv3 {

std::string KeyChordName(KeyChord chord) {
  return std::string(chord.Ctrl ? "Ctrl+" : "") + SDL_GetKeyName(chord.Key);
}

std::optional<ShowWindowAction> ShowWindowKeyOf(SDL_Keycode key) {
  for (const ShowWindowKey& k : kShowWindowKeys)
    if (k.Key == key) return k.Action;
  return std::nullopt;
}

std::optional<TweakWindowAction> TweakWindowKeyOf(SDL_Keycode key, bool ctrl) {
  for (const TweakWindowKey& k : kTweakWindowKeys)
    if (k.Chord.Key == key && (ctrl || !k.Chord.Ctrl)) return k.Action;
  return std::nullopt;
}

std::optional<TimelineKey> TimelineKeyOf(SDL_Keycode key) {
  for (const TimelineKeyBinding& k : kTimelineKeys)
    if (k.Key == key) return k.Timeline;
  return std::nullopt;
}

}  // namespace rv3
