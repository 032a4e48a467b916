// The timeline's keys mapped to its actions.
#include "tweak/timeline_keys.h"

namespace rv3 {

TimelineKeyCommand TimelineKeyAction(TimelineKey key, TimelineModifiers modifiers) {
  switch (key) {
    case TimelineKey::Space:
      return {TimelineAction::TogglePause};
    case TimelineKey::Left:
    case TimelineKey::Right: {
      // Ctrl wins over Shift: Ctrl+Shift+Right steps a bar.
      const StepUnit unit = modifiers.Ctrl    ? StepUnit::Bar
                            : modifiers.Shift ? StepUnit::Beat
                                              : StepUnit::Frame;
      return {TimelineAction::Step, unit, key == TimelineKey::Right ? 1 : -1};
    }
    case TimelineKey::LeftBracket:
      return {TimelineAction::SetLoopStartHere};
    case TimelineKey::RightBracket:
      return {TimelineAction::SetLoopEndHere};
    case TimelineKey::Backspace:
      return {TimelineAction::ClearLoop};
    case TimelineKey::S:
      // S without Ctrl yields None, so the key is not taken.
      return modifiers.Ctrl ? TimelineKeyCommand{TimelineAction::Save} : TimelineKeyCommand{};
    case TimelineKey::F:
      return {TimelineAction::FitWhole};
    case TimelineKey::Insert:
      return {TimelineAction::AddEntry};
    case TimelineKey::D:
      return modifiers.Ctrl ? TimelineKeyCommand{TimelineAction::DuplicateEntry} : TimelineKeyCommand{};
    case TimelineKey::Delete:
      return {TimelineAction::DeleteEntry};
  }
  // Reached only for a value outside the listed keys; it yields None.
  return {};
}

SnapMode DragSnapMode(TimelineModifiers modifiers) {
  // Alt wins over Shift: Alt+Shift drags freely.
  return modifiers.Alt ? SnapMode::Free : modifiers.Shift ? SnapMode::Bar : SnapMode::Beat;
}

}  // namespace rv3
