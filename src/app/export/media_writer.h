// Where exported frames and music go: a video file through FFmpeg's libraries
// or a numbered PNG sequence. Both write under temporary names beside the
// destination and put the result in place only in Finish; a writer destroyed
// before that removes everything it wrote.
#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>

#include "app/headless/frame_pixels.h"

namespace rv3 {

// What a file holds: H.264 and AAC in an MP4, Matroska or QuickTime file,
// VP9 and Opus in a WebM file, or numbered PNG pictures.
enum class OutputKind { Mp4, Matroska, QuickTime, WebM, PngSequence };

// The kind OUT's ending asks for, in any letter case: .mp4, .mkv, .mov,
// .webm, or a pattern with one printf-style frame number (%d, %05d) ending
// in .png. Empty for any other name, with the reason in `error`.
std::optional<OutputKind> OutputKindOf(const std::string& file, std::string& error);

// A PNG sequence's file name for frame `index`: the pattern with its number
// put in (%% stands for a per cent sign).
std::string FrameFileName(const std::string& pattern, long long index);

struct MediaSettings {
  int width = 0, height = 0;
  int fps = 60;
  std::optional<int> quality;  // the encoder's default when unset
  int audioRate = 0;           // 0: no audio stream; else the rate of WriteAudio's samples
};

class MediaWriter {
 public:
  virtual ~MediaWriter() = default;
  // The next frame (they come in order, one per 1/fps seconds); a frame
  // without pixels repeats the previous one. Throws std::runtime_error
  // naming the file on a write or encoder error.
  virtual void WriteFrame(const FramePixels& frame) = 0;
  // Interleaved stereo float samples at the settings' audioRate, following
  // those given before.
  virtual void WriteAudio(const float* samples, size_t frames) = 0;
  // Flushes the encoders, completes the file and renames it into place.
  virtual void Finish() = 0;
  // Bytes written so far (after Finish: the finished size).
  virtual unsigned long long Size() const = 0;
};

// Null with the reason in `error` when the file cannot be started (folder not
// writable, an encoder the libraries lack).
std::unique_ptr<MediaWriter> OpenVideoFile(const std::string& file, OutputKind kind,
                                           const MediaSettings& settings, std::string& error);
std::unique_ptr<MediaWriter> OpenPngSequence(const std::string& pattern, const MediaSettings& settings,
                                             std::string& error);

}  // namespace rv3
