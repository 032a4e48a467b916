// Reading back what the export wrote, as a player would: libavformat opens
// the file, libavcodec decodes every stream, libswscale turns pictures into
// 8-bit RGB; and PNG pictures through libpng.
#pragma once

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libswscale/swscale.h>
}

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "support/png_picture.h"

namespace rv3::testing {

struct DecodedStream {
  AVMediaType type = AVMEDIA_TYPE_UNKNOWN;
  std::string codec;
  double duration = 0;  // seconds, from the stream's own time base
  bool firstPacketKey = false;
  std::vector<RgbPicture> pictures;  // video
  int sampleRate = 0;                // audio
  std::vector<float> left;           // audio: the first channel's samples
};

struct DecodedMedia {
  bool opened = false;
  std::string container;  // the demuxer's names, such as "matroska,webm"
  std::string brand;      // an MP4 or QuickTime file's major brand: "isom", "qt  "
  double duration = 0;    // the container's, seconds
  std::vector<DecodedStream> streams;
};

inline float SampleAt(const AVFrame* f, int channel, int i) {
  switch (f->format) {
    case AV_SAMPLE_FMT_FLTP:
      return reinterpret_cast<const float*>(f->extended_data[channel])[i];
    case AV_SAMPLE_FMT_FLT:
      return reinterpret_cast<const float*>(f->data[0])[i * f->ch_layout.nb_channels + channel];
    case AV_SAMPLE_FMT_S16P:
      return reinterpret_cast<const int16_t*>(f->extended_data[channel])[i] / 32768.0f;
    case AV_SAMPLE_FMT_S16:
      return reinterpret_cast<const int16_t*>(f->data[0])[i * f->ch_layout.nb_channels + channel] / 32768.0f;
    default:
      return NAN;
  }
}

// `demuxer` names the input format when it is not to be guessed: "concat"
// reads a list of files as one, joined by stream copy.
inline DecodedMedia DecodeMedia(const std::string& file, const char* demuxer = nullptr) {
  DecodedMedia m;
  AVFormatContext* format = nullptr;
  AVDictionary* options = nullptr;
  av_dict_set(&options, "safe", "0", 0);
  const int opened = avformat_open_input(
      &format, file.c_str(), demuxer ? av_find_input_format(demuxer) : nullptr, demuxer ? &options : nullptr);
  av_dict_free(&options);
  if (opened < 0) return m;
  avformat_find_stream_info(format, nullptr);
  m.opened = true;
  m.container = format->iformat->name;
  if (const AVDictionaryEntry* brand = av_dict_get(format->metadata, "major_brand", nullptr, 0))
    m.brand = brand->value;
  m.duration = format->duration > 0 ? double(format->duration) / AV_TIME_BASE : 0;
  std::vector<AVCodecContext*> decoders;
  std::vector<bool> seenPacket;
  for (unsigned i = 0; i < format->nb_streams; ++i) {
    AVStream* s = format->streams[i];
    DecodedStream d;
    d.type = s->codecpar->codec_type;
    d.codec = avcodec_get_name(s->codecpar->codec_id);
    if (s->duration > 0) d.duration = double(s->duration) * av_q2d(s->time_base);
    d.sampleRate = s->codecpar->sample_rate;
    m.streams.push_back(d);
    const AVCodec* codec = avcodec_find_decoder(s->codecpar->codec_id);
    AVCodecContext* c = avcodec_alloc_context3(codec);
    avcodec_parameters_to_context(c, s->codecpar);
    avcodec_open2(c, codec, nullptr);
    decoders.push_back(c);
    seenPacket.push_back(false);
  }
  AVPacket* packet = av_packet_alloc();
  AVFrame* frame = av_frame_alloc();
  auto drain = [&](unsigned index) {
    DecodedStream& d = m.streams[index];
    while (avcodec_receive_frame(decoders[index], frame) == 0) {
      if (d.type == AVMEDIA_TYPE_VIDEO) {
        RgbPicture p{frame->width, frame->height,
                     std::vector<uint8_t>(size_t(frame->width) * frame->height * 3)};
        SwsContext* sws = sws_getContext(
            frame->width, frame->height, AVPixelFormat(frame->format), frame->width, frame->height,
            AV_PIX_FMT_RGB24, SWS_BICUBIC | SWS_ACCURATE_RND | SWS_FULL_CHR_H_INT, nullptr, nullptr, nullptr);
        uint8_t* planes[1] = {p.rgb.data()};
        const int strides[1] = {frame->width * 3};
        sws_scale(sws, frame->data, frame->linesize, 0, frame->height, planes, strides);
        sws_freeContext(sws);
        d.pictures.push_back(std::move(p));
      } else if (d.type == AVMEDIA_TYPE_AUDIO) {
        for (int i = 0; i < frame->nb_samples; ++i) d.left.push_back(SampleAt(frame, 0, i));
      }
    }
  };
  while (av_read_frame(format, packet) >= 0) {
    const unsigned i = unsigned(packet->stream_index);
    if (!seenPacket[i]) m.streams[i].firstPacketKey = (packet->flags & AV_PKT_FLAG_KEY) != 0;
    seenPacket[i] = true;
    avcodec_send_packet(decoders[i], packet);
    drain(i);
    av_packet_unref(packet);
  }
  for (unsigned i = 0; i < decoders.size(); ++i) {
    avcodec_send_packet(decoders[i], nullptr);
    drain(i);
    avcodec_free_context(&decoders[i]);
  }
  av_frame_free(&frame);
  av_packet_free(&packet);
  avformat_close_input(&format);
  return m;
}

// Peak signal-to-noise ratio of two pictures of the same size, in dB, on
// their luma (BT.601 weights), as video quality is measured: the colour of
// one-pixel lines is halved in resolution by yuv420p by design.
inline double Psnr(const RgbPicture& a, const RgbPicture& b) {
  if (a.rgb.size() != b.rgb.size() || a.rgb.empty()) return 0;
  auto luma = [](const uint8_t* p) { return 0.299 * p[0] + 0.587 * p[1] + 0.114 * p[2]; };
  double sum = 0;
  for (size_t i = 0; i < a.rgb.size(); i += 3) {
    const double d = luma(&a.rgb[i]) - luma(&b.rgb[i]);
    sum += d * d;
  }
  const double mse = sum / double(a.rgb.size() / 3);
  return mse == 0 ? 99.0 : 10.0 * std::log10(255.0 * 255.0 / mse);
}

}  // namespace rv3::testing
