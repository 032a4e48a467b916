// The video file through FFmpeg's libraries: libswscale turns the frames into
// yuv420p, libswresample the music into the audio encoder's format and rate,
// libavcodec encodes (H.264 and AAC, or VP9 and Opus) and libavformat muxes
// into a hidden file beside OUT that Finish renames over OUT.
extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/audio_fifo.h>
#include <libavutil/channel_layout.h>
#include <libavutil/opt.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <stdexcept>
#include <thread>

#include "app/export/media_writer.h"
#include "core/utf8_path.h"
#include "platform/system/process_info.h"
#include "platform/system/thread_priority.h"

namespace rv3 {
namespace {

namespace fs = std::filesystem;

std::string ErrorText(int code) {
  char text[AV_ERROR_MAX_STRING_SIZE] = {};
  av_strerror(code, text, sizeof text);
  return text;
}

struct CodecContextFree {
  void operator()(AVCodecContext* c) const { avcodec_free_context(&c); }
};
struct FrameFree {
  void operator()(AVFrame* f) const { av_frame_free(&f); }
};
struct PacketFree {
  void operator()(AVPacket* p) const { av_packet_free(&p); }
};
struct SwsFree {
  void operator()(SwsContext* s) const { sws_freeContext(s); }
};
struct SwrFree {
  void operator()(SwrContext* s) const { swr_free(&s); }
};
struct FifoFree {
  void operator()(AVAudioFifo* f) const { av_audio_fifo_free(f); }
};
using CodecContext = std::unique_ptr<AVCodecContext, CodecContextFree>;
using Frame = std::unique_ptr<AVFrame, FrameFree>;

// The muxer and the encoders' names for a kind of file.
struct Formats {
  const char* muxer;
  const char* video;
  const char* videoName;
  const char* audio;
  const char* audioName;
  int defaultQuality;
};

Formats FormatsOf(OutputKind kind) {
  switch (kind) {
    case OutputKind::WebM:
      return {"webm", "libvpx-vp9", "VP9", "libopus", "Opus", 32};
    case OutputKind::Matroska:
      return {"matroska", "libx264", "H.264", "aac", "AAC", 20};
    case OutputKind::QuickTime:
      return {"mov", "libx264", "H.264", "aac", "AAC", 20};
    default:
      return {"mp4", "libx264", "H.264", "aac", "AAC", 20};
  }
}

class VideoFileWriter final : public MediaWriter {
 public:
  VideoFileWriter(std::string file, fs::path partial)
      : file_(std::move(file)), partial_(std::move(partial)) {}

  ~VideoFileWriter() override {
    if (format_) {
      if (format_->pb) avio_closep(&format_->pb);
      avformat_free_context(format_);
    }
    if (!finished_) {
      std::error_code ignored;
      fs::remove(partial_, ignored);
    }
  }

  bool Open(OutputKind kind, const MediaSettings& s, std::string& error) {
    const Formats f = FormatsOf(kind);
    if ((s.width | s.height) & 1) {
      error = "cannot export to " + file_ + ": a video's width and height must be even (yuv420p)";
      return false;
    }
    if (avformat_alloc_output_context2(&format_, nullptr, f.muxer, Utf8Of(partial_).c_str()) < 0 ||
        !format_) {
      error = "cannot export to " + file_ + ": the libraries have no " + f.muxer + " muxer";
      return false;
    }
    const AVCodec* video = avcodec_find_encoder_by_name(f.video);
    if (!video) {
      error = std::string("cannot export to ") + file_ + ": the FFmpeg libraries have no " + f.videoName +
              " encoder (" + f.video + ")";
      return false;
    }
    const AVCodec* audio = nullptr;
    if (s.audioRate > 0 && !(audio = avcodec_find_encoder_by_name(f.audio))) {
      error = std::string("cannot export to ") + file_ + ": the FFmpeg libraries have no " + f.audioName +
              " encoder (" + f.audio + ")";
      return false;
    }
    if (!OpenVideo(video, kind, s, s.quality.value_or(f.defaultQuality), error)) return false;
    if (audio && !OpenAudio(audio, s.audioRate, error)) return false;
    int r = avio_open(&format_->pb, Utf8Of(partial_).c_str(), AVIO_FLAG_WRITE);
    if (r < 0) {
      error = "cannot write " + file_ + ": " + ErrorText(r);
      return false;
    }
    AVDictionary* options = nullptr;
    // The index first, so that players start before the whole file is there.
    if (std::string(f.muxer) != "matroska" && std::string(f.muxer) != "webm")
      av_dict_set(&options, "movflags", "+faststart", 0);
    r = avformat_write_header(format_, &options);
    av_dict_free(&options);
    if (r < 0) {
      error = "cannot write " + file_ + ": " + ErrorText(r);
      return false;
    }
    packet_.reset(av_packet_alloc());
    return true;
  }

  void WriteFrame(const FramePixels& pixels) override {
    if (pixels.bytes.empty()) {  // the previous picture again
      videoFrame_->pts = nextVideoPts_++;
      Encode(video_.get(), videoStream_, videoFrame_.get());
      return;
    }
    const AVPixelFormat source = pixels.format == gfx::D3DFMT_R5G6B5 ? AV_PIX_FMT_RGB565LE : AV_PIX_FMT_BGR0;
    if (!scale_ || pixels.width != uint32_t(video_->width) || pixels.height != uint32_t(video_->height)) {
      if (pixels.width != uint32_t(video_->width) || pixels.height != uint32_t(video_->height))
        throw std::runtime_error("cannot export to " + file_ + ": the frame size changed");
      scale_.reset(sws_getContext(video_->width, video_->height, source, video_->width, video_->height,
                                  AV_PIX_FMT_YUV420P, SWS_BICUBIC | SWS_ACCURATE_RND | SWS_FULL_CHR_H_INT,
                                  nullptr, nullptr, nullptr));
    }
    Check(av_frame_make_writable(videoFrame_.get()));
    const uint8_t* planes[1] = {pixels.bytes.data()};
    const int strides[1] = {int(pixels.pitch)};
    sws_scale(scale_.get(), planes, strides, 0, video_->height, videoFrame_->data, videoFrame_->linesize);
    videoFrame_->pts = nextVideoPts_++;
    Encode(video_.get(), videoStream_, videoFrame_.get());
  }

  void WriteAudio(const float* samples, size_t frames) override {
    if (!audio_) return;
    Resample(reinterpret_cast<const uint8_t*>(samples), int(frames));
    EncodeWholeAudioFrames(false);
  }

  void Finish() override {
    if (audio_) {
      Resample(nullptr, 0);
      EncodeWholeAudioFrames(true);
      Encode(audio_.get(), audioStream_, nullptr);
    }
    Encode(video_.get(), videoStream_, nullptr);
    Check(av_write_trailer(format_));
    Check(avio_closep(&format_->pb));
    std::error_code ec;
    fs::rename(partial_, PathFromUtf8(file_), ec);
    if (ec) throw std::runtime_error("cannot write " + file_ + ": " + ec.message());
    finished_ = true;
    size_ = fs::file_size(PathFromUtf8(file_), ec);
  }

  unsigned long long Size() const override {
    if (finished_) return size_;
    return format_ && format_->pb ? (unsigned long long)avio_tell(format_->pb) : 0;
  }

 private:
  void Check(int r) {
    if (r < 0) throw std::runtime_error("cannot write " + file_ + ": " + ErrorText(r));
  }

  bool OpenVideo(const AVCodec* codec, OutputKind kind, const MediaSettings& s, int quality,
                 std::string& error) {
    videoStream_ = avformat_new_stream(format_, nullptr);
    video_.reset(avcodec_alloc_context3(codec));
    AVCodecContext* c = video_.get();
    c->width = s.width;
    c->height = s.height;
    c->time_base = {1, s.fps};
    c->framerate = {s.fps, 1};
    c->pix_fmt = AV_PIX_FMT_YUV420P;
    // A key frame every two seconds and no frame that refers across one: an
    // export cut at any key frame, or made in pieces, joins by stream copy.
    c->gop_size = 2 * s.fps;
    // One encoder thread a core. x264 would start half as many again, which
    // only adds switching between threads where the renderer shares the
    // cores; one thread in all falls behind where the renderer leaves them
    // free.
    c->thread_count = int(std::max(1u, std::thread::hardware_concurrency()));
    c->flags |= AV_CODEC_FLAG_CLOSED_GOP;
    c->color_range = AVCOL_RANGE_MPEG;
    c->colorspace = AVCOL_SPC_SMPTE170M;
    c->color_primaries = AVCOL_PRI_SMPTE170M;
    c->color_trc = AVCOL_TRC_SMPTE170M;
    if (format_->oformat->flags & AVFMT_GLOBALHEADER) c->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    if (kind != OutputKind::WebM) {
      // x264's fastest preset, so that the export keeps pace with the
      // renderer where both share a few cores, at the cost of larger files;
      // its loop filter is put back (a few percent of the encoder's time) so
      // that block edges do not show.
      av_opt_set(c->priv_data, "preset", "ultrafast", 0);
      av_opt_set(c->priv_data, "deblock", "0:0", 0);
      av_opt_set_int(c->priv_data, "crf", quality, 0);
    } else {
      c->bit_rate = 0;
      av_opt_set_int(c->priv_data, "crf", quality, 0);
      av_opt_set(c->priv_data, "deadline", "realtime", 0);
      av_opt_set_int(c->priv_data, "cpu-used", 8, 0);
      av_opt_set_int(c->priv_data, "row-mt", 1, 0);
    }
    // The encoder starts its worker threads as it opens, and they inherit the
    // opening thread's priority: opened from a lowered thread, all of the
    // encoding gives way to the renderer.
    int r = 0;
    std::thread([&] {
      LowerThisThreadsPriority();
      r = avcodec_open2(c, codec, nullptr);
    }).join();
    if (r < 0 || avcodec_parameters_from_context(videoStream_->codecpar, c) < 0) {
      error = "cannot export to " + file_ + ": the video encoder does not start: " + ErrorText(r);
      return false;
    }
    videoStream_->time_base = c->time_base;
    videoStream_->avg_frame_rate = c->framerate;
    videoFrame_.reset(av_frame_alloc());
    videoFrame_->format = c->pix_fmt;
    videoFrame_->width = c->width;
    videoFrame_->height = c->height;
    if (av_frame_get_buffer(videoFrame_.get(), 0) < 0) {
      error = "cannot export to " + file_ + ": out of memory";
      return false;
    }
    return true;
  }

  bool OpenAudio(const AVCodec* codec, int inputRate, std::string& error) {
    audioStream_ = avformat_new_stream(format_, nullptr);
    audio_.reset(avcodec_alloc_context3(codec));
    AVCodecContext* c = audio_.get();
    // The music's own rate when the encoder takes it, else 48 kHz.
    int rate = 48000;
    for (const int* r = codec->supported_samplerates; r && *r; ++r)
      if (*r == inputRate) rate = inputRate;
    c->sample_rate = rate;
    c->sample_fmt = codec->sample_fmts ? codec->sample_fmts[0] : AV_SAMPLE_FMT_FLTP;
    AVChannelLayout stereo = AV_CHANNEL_LAYOUT_STEREO;
    av_channel_layout_copy(&c->ch_layout, &stereo);
    c->bit_rate = 192000;
    c->time_base = {1, rate};
    if (format_->oformat->flags & AVFMT_GLOBALHEADER) c->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    int r = avcodec_open2(c, codec, nullptr);
    if (r < 0 || avcodec_parameters_from_context(audioStream_->codecpar, c) < 0) {
      error = "cannot export to " + file_ + ": the audio encoder does not start: " + ErrorText(r);
      return false;
    }
    audioStream_->time_base = c->time_base;
    SwrContext* swr = nullptr;
    if (swr_alloc_set_opts2(&swr, &c->ch_layout, c->sample_fmt, rate, &stereo, AV_SAMPLE_FMT_FLT, inputRate,
                            0, nullptr) < 0 ||
        swr_init(swr) < 0) {
      swr_free(&swr);
      error = "cannot export to " + file_ + ": the music cannot be resampled";
      return false;
    }
    resample_.reset(swr);
    fifo_.reset(av_audio_fifo_alloc(c->sample_fmt, 2, 4096));
    audioFrameSize_ = c->frame_size > 0 ? c->frame_size : 1024;
    audioFrame_.reset(av_frame_alloc());
    return true;
  }

  // Converts `frames` input frames (null: what the resampler still holds)
  // into the queue of encoder samples.
  void Resample(const uint8_t* samples, int frames) {
    const int room = swr_get_out_samples(resample_.get(), frames);
    if (room <= 0) return;
    uint8_t** planes = nullptr;
    Check(av_samples_alloc_array_and_samples(&planes, nullptr, 2, room, audio_->sample_fmt, 0));
    const uint8_t* in[1] = {samples};
    const int made = swr_convert(resample_.get(), planes, room, samples ? in : nullptr, frames);
    if (made > 0) av_audio_fifo_write(fifo_.get(), reinterpret_cast<void**>(planes), made);
    av_freep(&planes[0]);
    av_freep(&planes);
    Check(made);
  }

  void EncodeWholeAudioFrames(bool last) {
    while (av_audio_fifo_size(fifo_.get()) >= audioFrameSize_ ||
           (last && av_audio_fifo_size(fifo_.get()) > 0)) {
      const int n = std::min(audioFrameSize_, av_audio_fifo_size(fifo_.get()));
      AVFrame* f = audioFrame_.get();
      av_frame_unref(f);
      f->nb_samples = n;
      f->format = audio_->sample_fmt;
      f->sample_rate = audio_->sample_rate;
      Check(av_channel_layout_copy(&f->ch_layout, &audio_->ch_layout));
      Check(av_frame_get_buffer(f, 0));
      av_audio_fifo_read(fifo_.get(), reinterpret_cast<void**>(f->data), n);
      f->pts = nextAudioPts_;
      nextAudioPts_ += n;
      Encode(audio_.get(), audioStream_, f);
    }
  }

  void Encode(AVCodecContext* c, AVStream* stream, AVFrame* frame) {
    Check(avcodec_send_frame(c, frame));
    for (;;) {
      const int r = avcodec_receive_packet(c, packet_.get());
      if (r == AVERROR(EAGAIN) || r == AVERROR_EOF) return;
      Check(r);
      av_packet_rescale_ts(packet_.get(), c->time_base, stream->time_base);
      packet_->stream_index = stream->index;
      Check(av_interleaved_write_frame(format_, packet_.get()));
    }
  }

  std::string file_;
  fs::path partial_;
  bool finished_ = false;
  unsigned long long size_ = 0;
  AVFormatContext* format_ = nullptr;
  AVStream* videoStream_ = nullptr;
  AVStream* audioStream_ = nullptr;
  CodecContext video_, audio_;
  Frame videoFrame_, audioFrame_;
  std::unique_ptr<AVPacket, PacketFree> packet_;
  std::unique_ptr<SwsContext, SwsFree> scale_;
  std::unique_ptr<SwrContext, SwrFree> resample_;
  std::unique_ptr<AVAudioFifo, FifoFree> fifo_;
  int audioFrameSize_ = 1024;
  int64_t nextVideoPts_ = 0, nextAudioPts_ = 0;
};

}  // namespace

std::unique_ptr<MediaWriter> OpenVideoFile(const std::string& file, OutputKind kind,
                                           const MediaSettings& settings, std::string& error) {
  // The libraries' own chatter would bury the progress line; their errors
  // reach the user as this writer's messages.
  av_log_set_level(AV_LOG_QUIET);
  const fs::path out = PathFromUtf8(file);
  // Hidden, beside OUT, so that the rename stays within one file system.
  std::string name = ".";
  name.append(Utf8Of(out.filename())).append(".rv3-").append(std::to_string(ProcessId())).append(".partial");
  const fs::path partial = out.parent_path() / PathFromUtf8(name);
  auto writer = std::make_unique<VideoFileWriter>(file, partial);
  if (!writer->Open(kind, settings, error)) return nullptr;
  return writer;
}

}  // namespace rv3
