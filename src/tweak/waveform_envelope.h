// The music's waveform as the timeline draws it: one low and one high value
// for every pixel column of a view, taken from the peaks of the columns that
// pixel covers. Kept until the view or the peaks change.
#pragma once

#include <memory>
#include <vector>

#include "tweak/music_analysis.h"
#include "tweak/timeline_view.h"

namespace rv3 {

struct WaveformEnvelope {
  std::vector<float> Low;   // per pixel, <= 0
  std::vector<float> High;  // per pixel, >= 0
};

// The envelope of `peaks` over `view`'s width. Far out, where a pixel covers
// many columns, at most 16 of them are looked at.
WaveformEnvelope EnvelopeForView(const WaveformPeaks& peaks, const TimelineView& view);

// The envelope for the view in hand, made again only when the view or the
// peaks changed since the last call.
class WaveformEnvelopeCache {
 public:
  // Empty while there are no peaks.
  const WaveformEnvelope& For(const std::shared_ptr<const WaveformPeaks>& peaks, const TimelineView& view);

 private:
  std::shared_ptr<const WaveformPeaks> peaks_;
  TimelineView view_;
  WaveformEnvelope envelope_;
};

}  // namespace rv3
