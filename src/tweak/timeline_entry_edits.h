// The timeline's edits that add or remove entries of the show's sequence:
// add an entry of a preset at a time, duplicate an entry, delete one. Each is
// a pure function of the sequence that returns the new one; the caller
// stores it and records the old one as one undo step (as a drag's end does),
// and the sequence file's save writes or cuts the entry's block.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/scene_types.h"
#include "tweak/timeline_beats.h"

namespace rv3 {

struct EntryEdit {
  std::vector<TScene1SeqEntry> Entries;  // the sequence after the edit
  int Selected = -1;                     // the new entry, or the one in the deleted one's place; -1 for none
  int Inserted = -1;                     // where an entry was put in, or -1
  int Removed = -1;                      // which entry was taken out, or -1
  std::string Refused;  // not empty: the edit was not made (Entries is the old sequence), and why
};

// A new entry's length without a known tempo: a bar of four one-second beats.
inline constexpr uint32_t kNewEntryWithoutTempoMs = 4000;

// A new entry drawing `preset` from `atMs` snapped by `mode` (kept inside a
// show of `lengthMs`), one bar long (its end on the bar line after a start
// on one), or kNewEntryWithoutTempoMs without a tempo. It runs on the show's
// clock (factor 1, no offset, no modulation) and is drawn last, over the
// others. Refused when the sequence already holds kMaxSeqEntries.
EntryEdit AddEntry(const std::vector<TScene1SeqEntry>& entries, uint8_t preset, double atMs,
                   const TimelineBeats& beats, SnapMode mode, uint32_t lengthMs);

// A copy of entry `entry` placed right after it: in time from its end, as
// long as it, kept inside the show where it can be; in the file right after
// it, so it is drawn in the same place among the layers.
EntryEdit DuplicateEntry(const std::vector<TScene1SeqEntry>& entries, int entry, uint32_t lengthMs);

// Entry `entry` taken out; refused for the show's only entry (a sequence
// without entries does not load).
EntryEdit DeleteEntry(const std::vector<TScene1SeqEntry>& entries, int entry);

// Where the entry that was at `index` before `edit` is now; -1 when it was
// the one deleted (for the edited entry and the selection).
int IndexAfter(const EntryEdit& edit, int index);

}  // namespace rv3
