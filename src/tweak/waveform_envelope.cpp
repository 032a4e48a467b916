// The waveform's envelope per pixel.
#include "tweak/waveform_envelope.h"

#include <algorithm>
#include <cstdint>

namespace rv3 {

WaveformEnvelope EnvelopeForView(const WaveformPeaks& peaks, const TimelineView& view) {
  WaveformEnvelope envelope;
  // A non-positive column width returns empty vectors before any division by it.
  if (peaks.MsPerColumn <= 0) return envelope;
  const int width = int(view.Width);
  envelope.Low.assign(width, 0);
  envelope.High.assign(width, 0);
  const int64_t columns = int64_t(std::min(peaks.Low.size(), peaks.High.size()));
  for (int x = 0; x < width; ++x) {
    // Pixel x covers columns c0 up to c1, one past the column holding its end time. With StartMs
    // 0, MsPerPixel 20 and MsPerColumn 5, pixel 0 covers columns 0 to 4.
    const int64_t c0 = std::max<int64_t>(0, int64_t(view.ToTime(x) / peaks.MsPerColumn));
    const int64_t c1 = std::min<int64_t>(columns, int64_t(view.ToTime(x + 1) / peaks.MsPerColumn) + 1);
    // A stride of a sixteenth of the range caps the columns looked at near 16 when zoomed far out.
    const int64_t stride = std::max<int64_t>(1, (c1 - c0) / 16);
    // Starting at 0 keeps Low <= 0 and High >= 0, and a pixel past the last column stays 0.
    float low = 0, high = 0;
    for (int64_t c = c0; c < c1; c += stride) {
      low = std::min(low, peaks.Low[c]);
      high = std::max(high, peaks.High[c]);
    }
    envelope.Low[x] = low;
    envelope.High[x] = high;
  }
  return envelope;
}

const WaveformEnvelope& WaveformEnvelopeCache::For(const std::shared_ptr<const WaveformPeaks>& peaks,
                                                   const TimelineView& view) {
  if (!peaks || peaks->MsPerColumn <= 0 || peaks->Low.empty()) {
    // Dropping the cached pointer forces a rebuild when peaks arrive again.
    peaks_ = nullptr;
    envelope_ = {};
    return envelope_;
  }
  if (peaks != peaks_ || view.StartMs != view_.StartMs || view.MsPerPixel != view_.MsPerPixel ||
      view.Width != view_.Width) {
    peaks_ = peaks;
    view_ = view;
    envelope_ = EnvelopeForView(*peaks, view);
  }
  return envelope_;
}

}  // namespace rv3
